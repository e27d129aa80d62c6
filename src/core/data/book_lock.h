#pragma once

// Lock dates: per company, "books locked up to" a date (Book_Lock). The database refuses any
// insert, change or delete of a voucher row dated on or before it (triggers on both engines,
// created at the end of every schema upgrade), with "Books Are Locked Up To dd-mm-yyyy";
// DbError::Kind::Locked carries that message to the windows and the command-line tool.

#include <QDate>
#include <QString>
#include <optional>

#include "data/database.h"

namespace quill::data {

// "Books Are Locked Up To dd-mm-yyyy".
QString lockedMessage(const QDate& upto);

// Creates Book_Lock when missing (schema upgrade 11).
void createBookLockTable(Database& db);

// Drops and creates the lock triggers of every voucher table there is.
void createLockTriggers(Database& db);

// The company's lock date; null when its books are not locked.
QDate lockDate(Database& db, int Co_Code);

struct LockChange {
    int Co_Code = 0;
    QDate upto;      // null: unlock
    QString reason;  // needed to move the date back
    bool administrator = false;
};

// Sets the company's lock date in one transaction and writes a "Lock Date" event row (the
// old and new dates and the reason). Moving the date back (or removing it) needs the
// administrator and a reason. Returns the refusal's text, or nothing when done.
std::optional<QString> setLockDate(Database& db, const LockChange& change);

}  // namespace quill::data
