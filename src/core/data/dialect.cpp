/*
 * Takes PostgreSQL locks that last until the current transaction ends; with any other dialect both
 * functions return without running SQL.
 */
#include "data/dialect.h"

namespace quill::data {

void lockRows(Database& db, const QString& table, const QString& where,
              const QVariantList& params) {
    if (db.dialect() != Dialect::PostgreSQL) return;
    // The rows read are discarded: the query runs only for the row locks it takes.
    db.rows("SELECT 1 FROM " + table + " WHERE " + where + " FOR UPDATE", params);
}

void lockTableForRebuild(Database& db, const QString& table) {
    if (db.dialect() != Dialect::PostgreSQL) return;
    db.exec("LOCK TABLE " + table + " IN SHARE ROW EXCLUSIVE MODE");
}

}  // namespace quill::data
