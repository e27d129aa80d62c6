#pragma once

// What Database::read shares between its SQLite walk (row.cpp) and its PostgreSQL walk
// (pg_read.cpp); not for use elsewhere.

#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

namespace quill::data {

class Database;
class DbError;

// Null as the Qt drivers take a bound value: no value, or a null text, bytes, date or time.
bool isNullValue(const QVariant& v);

// Where a Row's values are read: the SQLite statement standing on the row, or a row of the
// batch a PostgreSQL read fetched.
struct EngineRow {
    void* statement = nullptr;    // sqlite3_stmt
    const void* batch = nullptr;  // PGresult
    int index = 0;                // the row's place in the batch
};

namespace pg {

// Rows fetched at a time.
constexpr int kReadBatch = 2000;
// Values the server takes bound to one statement.
constexpr int kMostValues = 65535;

// Database::read on PostgreSQL (see pg_read.cpp). `statementsRun` is the connection's count
// of statements; `error` makes the connection's DbError of a failure.
void read(Database& db, qint64& statementsRun,
          const std::function<DbError(const QSqlError&)>& error, const QString& sql,
          const QVariantList& params, const std::function<void(const EngineRow&)>& row);

// The values of a row of a fetched batch, read as the Qt driver reads them.
bool isNull(const void* batch, int row, int column);
QVariant value(const void* batch, int row, int column);
qint64 integer(const void* batch, int row, int column);
QString text(const void* batch, int row, int column);

}  // namespace pg

}  // namespace quill::data
