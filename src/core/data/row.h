#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "data/money.h"

namespace quill::data {

// One row of a statement walked by Database::read, its values by position, taken from the
// engine's row as they are asked for (on PostgreSQL from the batch the read fetched, see
// pg_read.cpp). Each reads a value as the helpers of database.h read the driver's QVariant.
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
    void* m_engineRow = nullptr;  // where the values are (EngineRow, data/engine_read.h)
};

}  // namespace quill::data
