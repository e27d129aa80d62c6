/*
 * Keeps the last "File written" text in a file-scope string and shows it for thirty seconds in the
 * main window's status bar when one exists.
 */
#include "ui/forms/written_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

#include "ui/app/mdi_main.h"

namespace quill::ui {

namespace {
QString g_last;
}

void announceWrittenFile(const QString& path) {
    g_last = QStringLiteral("File written: %1")
                 .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    if (MDIMain* main = mainWindow()) main->statusBar()->showMessage(g_last, 30000);
}

QString lastWrittenFileText() { return g_last; }

}  // namespace quill::ui
