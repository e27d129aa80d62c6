#include <QCoreApplication>
#include <QTextStream>

#include "cli/commands.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("quillmere-cli");
    QTextStream out(stdout);
    QTextStream err(stderr);
    return quill::cli::run(app.arguments().mid(1), out, err);
}
