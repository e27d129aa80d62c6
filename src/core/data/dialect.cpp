#include "data/dialect.h"

namespace quill::data {

void lockRows(Database& db, const QString& table, const QString& where,
              const QVariantList& params) {
    if (db.dialect() != Dialect::PostgreSQL) return;
    db.exec("SELECT 1 FROM " + table + " WHERE " + where + " FOR UPDATE", params);
}

}  // namespace quill::data
