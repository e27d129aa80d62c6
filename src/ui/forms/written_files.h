#pragma once

#include <QString>

namespace quill::ui {

// Every file the program writes for the user (a PDF, a spreadsheet, a CSV or text report) is
// named with its full path in the main window's status bar: "File written: C:\...\Rep.pdf".
void announceWrittenFile(const QString& path);
// The last text announced (for tests; also kept when there is no main window).
QString lastWrittenFileText();

}  // namespace quill::ui
