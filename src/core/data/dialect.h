#pragma once

#include <QString>
#include <QVariantList>

#include "data/database.h"

namespace quill::data {

// Locks the rows a save is about to rewrite, so that two workstations changing the same
// voucher or lot take turns: SELECT ... FOR UPDATE on PostgreSQL; SQLite already holds the
// whole file for the transaction. `where` is bound with `params`.
void lockRows(Database& db, const QString& table, const QString& where, const QVariantList& params);

// Keeps other workstations from writing `table` until the transaction ends, while they may
// still read it (PostgreSQL SHARE ROW EXCLUSIVE; SQLite holds the file already).
void lockTableForRebuild(Database& db, const QString& table);

}  // namespace quill::data
