/*
 * Entry point: makes the application object, then runs the arguments after the program name with
 * stdout and stderr streams.
 */
#include <QCoreApplication>
#include <QTextStream>

#include "cli/commands.h"

int main(int argc, char** argv) {
    const auto app = quill::cli::makeApplication(argc, argv);
    QCoreApplication::setApplicationName("quillmere-cli");
    QTextStream out(stdout);
    QTextStream err(stderr);
    return quill::cli::run(QCoreApplication::arguments().mid(1), out, err);
}
