#include "ui/app/startup.h"

#include <QApplication>
#include <QMessageBox>

#include "data/database.h"
#include "data/paths.h"
#include "data/schema.h"

namespace quill::ui {

int runProgram(QApplication& app) {
    const auto options = data::CommonOptions::parse(app.arguments().mid(1));
    const auto folder = data::DataFolder::resolve(options.dataDir);
    QString error;
    if (!options.error.isEmpty() || !folder.ensure(&error)) {
        QMessageBox::critical(nullptr, "Quillmere", options.error.isEmpty() ? error : options.error);
        return 2;
    }
    data::Settings settings(folder);
    const QString url = options.databaseUrl.isEmpty() ? settings.databaseUrl() : options.databaseUrl;
    try {
        data::Database db(data::ConnectionSpec::parse(url, settings.databasePassword()));
        data::ensureSchema(db);
    } catch (const data::DbError& e) {
        QMessageBox::critical(nullptr, "Quillmere", e.message());
        return 1;
    }
    return 0;
}

}  // namespace quill::ui
