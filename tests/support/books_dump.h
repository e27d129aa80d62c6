#pragma once

#include <QMap>
#include <QStringList>

#include "data/database.h"

namespace quill::test {

// Every row of every table of the books (those a backup holds, and the stock balance) as
// engine-neutral texts, sorted per table: for comparing two sets of books row by row.
QMap<QString, QStringList> dumpBooks(data::Database& db);

// Adds rows of every voucher kind the generator does not make (returns, damage, consignment,
// opening details, work tables) and rows whose texts hold "~", "#$", quotes, characters just
// outside the control ranges, non-ASCII letters, and Null next to empty texts. Needs a generated
// company with lots.
void addAwkwardRows(data::Database& db);

}  // namespace quill::test
