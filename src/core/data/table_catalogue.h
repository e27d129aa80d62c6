#pragma once

// What the database itself says about its tables: their names and their columns in the
// order the table holds them, read from the engine's catalogue, so that backup and restore
// carry a table or column added by a later version without a list of their own.

#include <QString>
#include <QStringList>
#include <vector>

#include "data/database.h"

namespace quill::data {

struct ColumnInfo {
    enum class Kind { Integer, Real, Date, Text };
    QString name;  // as the catalogue spells it (PostgreSQL: lower case)
    Kind kind = Kind::Text;
    int width = 0;  // the most characters a text column takes (VARCHAR(n)); 0: no limit
};

// Every table of the books (SQLite: the main file; PostgreSQL: the first schema of the
// search path), by name.
QStringList databaseTables(Database& db);

// The columns of `table` in their order; empty when there is no such table. The name is
// matched without regard to case.
std::vector<ColumnInfo> tableColumns(Database& db, const QString& table);

// A column name ready for SQL text: quoted, so reserved words ("limit", Key) pass.
QString quotedColumn(const QString& name);

}  // namespace quill::data
