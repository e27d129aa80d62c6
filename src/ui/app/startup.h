#pragma once

class QApplication;

namespace quill::ui {

// Opens the database, signs a user in, chooses company and year and runs the main window.
// Returns the program's exit code.
int runProgram(QApplication& app);

}  // namespace quill::ui
