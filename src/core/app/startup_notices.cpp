/*
 * Builds the start-up notices and the status-bar label for the database from the connection spec.
 * The notices come in a fixed order, with the backup age first.
 */
#include "app/startup_notices.h"

#include <QFileInfo>

#include "ledger/backup_rotation.h"

namespace quill::app {

QStringList startUpNotices(data::Database& db, const LoginInfo& login, const QDateTime& now) {
    QStringList notices;
    const QString backup = ledger::backupAgeNotice(db, now);
    if (!backup.isEmpty()) notices << backup;
    if (login.isAdministrator() && db.spec().usesBuiltInPassword())
        notices << startup_texts::kBuiltInPassword;
    return notices;
}

QString databaseShown(const data::ConnectionSpec& spec) {
    if (spec.dialect == data::Dialect::SQLite) return QFileInfo(spec.path).absoluteFilePath();
    // A host that starts with '/' is a socket directory, so the server is local.
    const QString server = spec.host.startsWith('/') ? QString("this machine") : spec.host;
    // The port fills %3 after the two strings, giving for example "quill on db1:5432".
    QString shown = QString("%1 on %2:%3").arg(spec.database, server).arg(spec.port);
    if (spec.usesBuiltInPassword()) shown += " (built-in password)";
    return shown;
}

}  // namespace quill::app
