#pragma once

#include <QString>

#include "data/database.h"

// SQL expressions whose text differs between the engines, for statements that compute in the
// database (INSERT ... SELECT). Each takes the SQL text of its operand and returns SQL text.
namespace quill::data::sql_expr {

// The day before a date column or expression.
QString dayBefore(Dialect dialect, const QString& date);
// A date as "MMyyyy" (the month part of a monthly total key): 2004-03-15 -> "032004".
QString monthOfYear(Dialect dialect, const QString& date);
// A date as "MMMM,yyyy" with the English month name: 2004-03-15 -> "March,2004".
QString monthNameAndYear(Dialect dialect, const QString& date);
// A whole number written with at least `width` digits, zeros in front: 12 -> "0012".
QString zeroPadded(Dialect dialect, const QString& number, int width);

// Keeps other connections from writing `table` until the transaction ends; they may still
// read it. SQLite's write transaction holds the whole file already.
void lockTableAgainstWriters(Database& db, const QString& table);

}  // namespace quill::data::sql_expr
