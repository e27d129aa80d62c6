#pragma once

#include <QDateTime>
#include <QStringList>

#include "app/login_info.h"
#include "data/database.h"

namespace quill::app {

namespace startup_texts {
inline const QString kTitle = QStringLiteral("Notice");
inline const QString kBuiltInPassword = QStringLiteral(
    "The database server was reached with the built-in password, which every copy of the "
    "program knows.\nGive the program's database login a password of its own and keep it in "
    "each workstation's password file (~/.pgpass); see docs/office-server.md.");
}  // namespace startup_texts

// What the start-up tells the signed-in user once the main window is up: that the last good
// daily backup is more than two days old (to every user), and that the server was reached with
// the built-in password (to the administrator). Empty when there is nothing to tell.
QStringList startUpNotices(data::Database& db, const LoginInfo& login,
                           const QDateTime& now = QDateTime::currentDateTimeUtc());

// The database the program works on, for the status bar: "quill on server:5432" for
// PostgreSQL (marked when the built-in password opened it), the file for SQLite.
QString databaseShown(const data::ConnectionSpec& spec);

}  // namespace quill::app
