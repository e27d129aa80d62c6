/*
 * Creates the Qt application and returns runProgram's result as the process exit code.
 */
#include <QApplication>

#include "ui/app/startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return quill::ui::runProgram(app);
}
