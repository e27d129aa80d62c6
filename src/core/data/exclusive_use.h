#pragma once

// Work that needs the books to itself (restore, renumbering). On PostgreSQL every signed-in
// workstation holds a shared lock on its books (an advisory lock keyed on the schema) and
// names itself in its connection; the work takes the same lock exclusively for its
// transaction, so it cannot start while anyone is signed in and nobody signs in while it runs.
// On SQLite the write transaction already holds the file.

#include <QString>
#include <QStringList>

#include "data/database.h"

namespace quill::data {

// At sign-in: names the workstation ("ADMIN on office-2") and holds the shared lock for as long
// as the connection lives. Waits while a restore or renumbering runs.
void announceWorkstation(Database& db, const QString& who);

// The other workstations signed in to these books (their names), without the caller.
QStringList otherWorkstations(Database& db);

// Inside the caller's transaction: takes the books exclusively until it ends, and keeps every
// listed table from being read or written by others meanwhile. Throws DbError (Kind::Busy)
// naming the workstations signed in, when there are any.
void takeBooksAlone(Database& db, const QStringList& tables = {});

// First thing in a new transaction: every read of it sees the books as they were when it began
// (PostgreSQL REPEATABLE READ; SQLite's transaction reads one state of the file already).
void readSnapshot(Database& db);

// The refusal text when others are signed in.
QString booksInUseMessage(const QStringList& who);

}  // namespace quill::data
