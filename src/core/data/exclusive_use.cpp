/*
 * On PostgreSQL, tracks which workstations have a set of books open through one advisory lock,
 * keyed by a fixed number and the schema's hash. Each connection announces its name and holds the
 * lock shared for its session. An operation that needs the books alone tries the lock exclusively
 * for its transaction. When that fails, the shared holders are listed by name and address in the
 * error. On SQLite the lock functions do nothing.
 */
#include "data/exclusive_use.h"

namespace quill::data {

namespace {
// The advisory lock of one set of books: a fixed number and the schema's hash.
const char* const kKey = "1366649196, hashtext(current_schema())";
}  // namespace

void announceWorkstation(Database& db, const QString& who) {
    if (db.dialect() != Dialect::PostgreSQL) return;
    // The name is cut to 60 characters and set for the whole session, not just the current
    // transaction.
    db.scalar("SELECT set_config('application_name', ?, false)", {who.left(60)});
    // Held shared until the connection closes, so any number of workstations can share the books
    // while an exclusive try fails.
    db.scalar(QString("SELECT pg_advisory_lock_shared(%1)").arg(kKey));
}

QStringList otherWorkstations(Database& db) {
    QStringList who;
    if (db.dialect() != Dialect::PostgreSQL) return who;
    for (const QSqlRecord& r : db.rows(
             "SELECT DISTINCT a.application_name, a.client_addr::text FROM pg_locks l "
             "JOIN pg_stat_activity a ON a.pid = l.pid "
             "WHERE l.locktype = 'advisory' AND l.granted AND l.pid <> pg_backend_pid() "
             "AND l.classid::bigint = 1366649196 AND l.objsubid = 2 "
             "AND l.objid::bigint = (hashtext(current_schema())::bigint & 4294967295) "
             "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
             "ORDER BY 1")) {
        QString name = text(r.value(0));
        if (name.isEmpty()) name = "a workstation";
        const QString address = text(r.value(1));
        // The text of client_addr carries a netmask suffix such as /32, which is cut off here.
        if (!address.isEmpty()) name += " (" + address.section('/', 0, 0) + ")";
        who << name;
    }
    return who;
}

void readSnapshot(Database& db) {
    if (db.dialect() == Dialect::PostgreSQL && db.transactionDepth() == 1)
        db.exec("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
}

QString booksInUseMessage(const QStringList& who) {
    return "The books are in use on another workstation: " + who.join(", ") +
           ". This needs the books to itself; ask them to close the program first.";
}

void takeBooksAlone(Database& db, const QStringList& tables) {
    if (db.dialect() != Dialect::PostgreSQL) return;
    // The lock is transaction-level, so it is released at commit or rollback. It fails while any
    // other session holds the shared lock.
    const bool alone =
        db.scalar(QString("SELECT pg_try_advisory_xact_lock(%1)").arg(kKey)).toBool();
    if (!alone) {
        QStringList who = otherWorkstations(db);
        if (who.isEmpty()) who << "a restore or renumbering under way";
        throw DbError(DbError::Kind::Busy, booksInUseMessage(who));
    }
    if (!tables.isEmpty()) db.exec("LOCK TABLE " + tables.join(", ") + " IN ACCESS EXCLUSIVE MODE");
}

}  // namespace quill::data
