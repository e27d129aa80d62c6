#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "data/money.h"

namespace quill::data {

// One row of a statement walked by Database::read, its values by position. On SQLite the
// values are taken from the engine's row as they are asked for; on PostgreSQL from the Qt
// driver's. Each reads a value as the helpers of database.h read the driver's QVariant.
class Row {
  public:
    bool isNull(int column) const;
    qint64 integer(int column) const;  // NULL reads as 0
    QString text(int column) const;    // NULL reads as ""
    Money money(int column) const;     // an integer column of raw units; NULL reads as 0
    QVariant value(int column) const;  // as the Qt driver gives it (NULL: an invalid QVariant)

  private:
    friend class Database;
    explicit Row(const QSqlQuery* query) : m_query(query) {}
    explicit Row(void* engineRow) : m_engineRow(engineRow) {}

    const QSqlQuery* m_query = nullptr;
    void* m_engineRow = nullptr;  // the SQLite statement standing on the row
};

}  // namespace quill::data
