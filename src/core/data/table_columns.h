#pragma once

// Table<T>: the columns of one table declared once, with the member of T each one holds, and
// used by insert, update and load alike.
//
//   const data::Table<PurchaseVoucher>& purchaseTable() {
//       static const data::Table<PurchaseVoucher> t{
//           "Purchase",
//           {"Co_Code", "Co_Year", "Vch_No"},          // the key, bound separately
//           {data::column("Vch", &PurchaseVoucher::Vch),
//            data::column("Vch_Date", &PurchaseVoucher::Vch_Date), ...}};
//       return t;
//   }
//   db.exec(purchaseTable().insertSql(), purchaseTable().values(v, {co, year, serial}));
//   purchaseTable().read(record, v);   // a record of selectSql()

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

#include "data/database.h"
#include "data/money.h"

namespace quill::data {

// Rows to insert into one table in few statements: groups of 64, 32, ... 1 rows, each group
// size one prepared statement. `rows` hold the values of `columns` in order.
inline void insertRows(Database& db, const QString& table, const QStringList& columns,
                       const std::vector<QVariantList>& rows) {
    constexpr size_t kMostRows = 64;
    QString marks = "(";
    for (int i = 0; i < columns.size(); ++i) marks += i == 0 ? "?" : ", ?";
    marks += ")";
    const QString head = "INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES ";
    size_t done = 0;
    while (done < rows.size()) {
        size_t group = kMostRows;
        while (group > rows.size() - done) group /= 2;
        QString sql = head;
        QVariantList params;
        for (size_t i = 0; i < group; ++i) {
            sql += i == 0 ? marks : ", " + marks;
            params += rows[done + i];
        }
        db.exec(sql, params);
        done += group;
    }
}

// The marks of an IN list of `values` ("?, ?, ?, ?"). The list is padded to a power of two by
// repeating its last value, so that lists of near sizes share one prepared statement.
inline QString inList(QVariantList& values) {
    int size = 1;
    while (size < values.size()) size *= 2;
    while (!values.isEmpty() && values.size() < size) values << values.last();
    QString marks;
    for (int i = 0; i < values.size(); ++i) marks += i == 0 ? "?" : ", ?";
    return marks;
}

template <class T>
struct Column {
    QString name;
    std::function<QVariant(const T&)> get;
    std::function<void(T&, const QVariant&)> set;
};

// A NULL for an empty code (a code column with a foreign key).
inline QVariant codeOrNull(qint64 code) {
    return code == 0 ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(code);
}

template <class T>
Column<T> column(const QString& name, QString T::*m) {
    return {name, [m](const T& v) { return QVariant(v.*m); },
            [m](T& v, const QVariant& x) { v.*m = text(x); }};
}
template <class T>
Column<T> column(const QString& name, QDate T::*m) {
    return {name, [m](const T& v) { return dateValue(v.*m); },
            [m](T& v, const QVariant& x) { v.*m = toDate(x); }};
}
template <class T>
Column<T> column(const QString& name, Money T::*m) {
    return {name, [m](const T& v) { return (v.*m).toVariant(); },
            [m](T& v, const QVariant& x) { v.*m = Money::fromVariant(x); }};
}
template <class T>
Column<T> column(const QString& name, int T::*m) {
    return {name, [m](const T& v) { return QVariant(v.*m); },
            [m](T& v, const QVariant& x) { v.*m = int(toInt(x)); }};
}
template <class T>
Column<T> column(const QString& name, qint64 T::*m) {
    return {name, [m](const T& v) { return QVariant(v.*m); },
            [m](T& v, const QVariant& x) { v.*m = toInt(x); }};
}
// A code column whose 0 is stored as NULL.
template <class T>
Column<T> codeColumn(const QString& name, qint64 T::*m) {
    return {name, [m](const T& v) { return codeOrNull(v.*m); },
            [m](T& v, const QVariant& x) { v.*m = toInt(x); }};
}

template <class T>
class Table {
  public:
    Table(QString name, QStringList keys, std::vector<Column<T>> columns)
        : m_name(std::move(name)), m_keys(std::move(keys)), m_columns(std::move(columns)) {}

    const QString& name() const { return m_name; }
    const QStringList& keys() const { return m_keys; }

    // INSERT of the key and every column: values(v, key) binds it. With `skipClash` a row that
    // a unique key refuses is left out instead of failing the statement (execAffected tells).
    QString insertSql(bool skipClash = false) const {
        QStringList marks;
        for (int i = 0; i < columnNames().size(); ++i) marks << QStringLiteral("?");
        return "INSERT INTO " + m_name + " (" + columnNames().join(", ") + ") VALUES (" +
               marks.join(", ") + ")" + (skipClash ? " ON CONFLICT DO NOTHING" : "");
    }
    // The key and every column, in the order of insertValues().
    QStringList columnNames() const {
        QStringList names = m_keys;
        for (const Column<T>& c : m_columns) names << c.name;
        return names;
    }
    QVariantList insertValues(const T& v, const QVariantList& key) const {
        QVariantList out = key;
        for (const Column<T>& c : m_columns) out << c.get(v);
        return out;
    }

    // UPDATE of every column of the row with the key: updateValues(v, key) binds it.
    QString updateSql() const {
        QStringList sets;
        for (const Column<T>& c : m_columns) sets << c.name + " = ?";
        return "UPDATE " + m_name + " SET " + sets.join(", ") + " WHERE " + keyCondition();
    }
    QVariantList updateValues(const T& v, const QVariantList& key) const {
        QVariantList out;
        for (const Column<T>& c : m_columns) out << c.get(v);
        return out << key;
    }

    // SELECT of every column; `where` is appended as it stands (the key condition by default).
    QString selectSql(const QString& where = QString()) const {
        QStringList names;
        for (const Column<T>& c : m_columns) names << c.name;
        return "SELECT " + names.join(", ") + " FROM " + m_name + " WHERE " +
               (where.isEmpty() ? keyCondition() : where);
    }
    // Fills v from a record of selectSql().
    void read(const QSqlRecord& r, T& v) const {
        for (int i = 0; i < int(m_columns.size()); ++i) m_columns[size_t(i)].set(v, r.value(i));
    }

    QString deleteSql() const { return "DELETE FROM " + m_name + " WHERE " + keyCondition(); }

    void insert(Database& db, const T& v, const QVariantList& key) const {
        db.exec(insertSql(), insertValues(v, key));
    }
    // False when a unique key refused the row (nothing written, the transaction still usable).
    bool insertUnlessClash(Database& db, const T& v, const QVariantList& key) const {
        return db.execAffected(insertSql(true), insertValues(v, key)) > 0;
    }
    // Many rows in few statements; each entry of `rows` is an insertValues().
    void insertAll(Database& db, const std::vector<QVariantList>& rows) const {
        insertRows(db, m_name, columnNames(), rows);
    }
    int update(Database& db, const T& v, const QVariantList& key) const {
        return db.execAffected(updateSql(), updateValues(v, key));
    }

  private:
    QString keyCondition() const {
        QStringList parts;
        for (const QString& k : m_keys) parts << k + " = ?";
        return parts.join(" AND ");
    }

    QString m_name;
    QStringList m_keys;
    std::vector<Column<T>> m_columns;
};

}  // namespace quill::data
