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
#include <algorithm>
#include <functional>
#include <vector>

#include "data/database.h"
#include "data/money.h"

namespace quill::data {

// Rows to insert into one table in few statements: up to 64 rows a statement, each count of
// rows one prepared statement. `rows` hold the values of `columns` in order. With `skipClash`
// rows that a unique key refuses are left out; returns the rows written.
inline int insertRows(Database& db, const QString& table, const QStringList& columns,
                      const std::vector<QVariantList>& rows, bool skipClash = false) {
    constexpr size_t kMostRows = 64;
    QString marks = "(";
    for (int i = 0; i < columns.size(); ++i) marks += i == 0 ? "?" : ", ?";
    marks += ")";
    const QString head = "INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES ";
    size_t done = 0;
    int written = 0;
    while (done < rows.size()) {
        const size_t group = std::min(kMostRows, rows.size() - done);
        QString sql = head;
        QVariantList params;
        for (size_t i = 0; i < group; ++i) {
            sql += i == 0 ? marks : ", " + marks;
            params += rows[done + i];
        }
        if (skipClash)
            written += db.execAffected(sql + " ON CONFLICT DO NOTHING", params);
        else {
            db.exec(sql, params);
            written += int(group);
        }
        done += group;
    }
    return written;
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
        : m_name(std::move(name)), m_keys(std::move(keys)), m_columns(std::move(columns)) {
        // The statements are written once, here.
        m_columnNames = m_keys;
        QStringList names, sets, keyParts, marks;
        for (const Column<T>& c : m_columns) {
            m_columnNames << c.name;
            names << c.name;
            sets << c.name + " = ?";
        }
        for (const QString& k : m_keys) keyParts << k + " = ?";
        for (int i = 0; i < m_columnNames.size(); ++i) marks << QStringLiteral("?");
        m_keyCondition = keyParts.join(" AND ");
        m_insertSql = "INSERT INTO " + m_name + " (" + m_columnNames.join(", ") + ") VALUES (" +
                      marks.join(", ") + ")";
        m_updateSql = "UPDATE " + m_name + " SET " + sets.join(", ") + " WHERE " + m_keyCondition;
        m_selectHead = "SELECT " + names.join(", ") + " FROM " + m_name + " WHERE ";
        m_deleteSql = "DELETE FROM " + m_name + " WHERE " + m_keyCondition;
    }

    // The table with only the columns named (in that order): a save that writes part of a row.
    Table only(const QStringList& names) const {
        std::vector<Column<T>> kept;
        for (const QString& n : names)
            for (const Column<T>& c : m_columns)
                if (c.name == n) kept.push_back(c);
        return Table(m_name, m_keys, std::move(kept));
    }

    const QString& name() const { return m_name; }
    const QStringList& keys() const { return m_keys; }

    // INSERT of the key and every column: values(v, key) binds it. With `skipClash` a row that
    // a unique key refuses is left out instead of failing the statement (execAffected tells).
    QString insertSql(bool skipClash = false) const {
        return skipClash ? m_insertSql + " ON CONFLICT DO NOTHING" : m_insertSql;
    }
    // The key and every column, in the order of insertValues().
    const QStringList& columnNames() const { return m_columnNames; }
    QVariantList insertValues(const T& v, const QVariantList& key) const {
        QVariantList out = key;
        out.reserve(m_columnNames.size());
        for (const Column<T>& c : m_columns) out << c.get(v);
        return out;
    }

    // UPDATE of every column of the row with the key: updateValues(v, key) binds it.
    const QString& updateSql() const { return m_updateSql; }
    QVariantList updateValues(const T& v, const QVariantList& key) const {
        QVariantList out;
        out.reserve(m_columnNames.size());
        for (const Column<T>& c : m_columns) out << c.get(v);
        return out << key;
    }

    // SELECT of every column; `where` is appended as it stands (the key condition by default).
    QString selectSql(const QString& where = QString()) const {
        return m_selectHead + (where.isEmpty() ? m_keyCondition : where);
    }
    // Fills v from a record of selectSql().
    void read(const QSqlRecord& r, T& v) const {
        for (int i = 0; i < int(m_columns.size()); ++i) m_columns[size_t(i)].set(v, r.value(i));
    }

    const QString& deleteSql() const { return m_deleteSql; }

    void insert(Database& db, const T& v, const QVariantList& key) const {
        db.exec(m_insertSql, insertValues(v, key));
    }
    // False when a unique key refused the row (nothing written, the transaction still usable).
    bool insertUnlessClash(Database& db, const T& v, const QVariantList& key) const {
        return db.execAffected(insertSql(true), insertValues(v, key)) > 0;
    }
    // Many rows in few statements; each entry of `rows` is an insertValues(). With `skipClash`
    // rows a unique key refuses are left out; returns the rows written.
    int insertAll(Database& db, const std::vector<QVariantList>& rows,
                  bool skipClash = false) const {
        return insertRows(db, m_name, m_columnNames, rows, skipClash);
    }
    int update(Database& db, const T& v, const QVariantList& key) const {
        return db.execAffected(m_updateSql, updateValues(v, key));
    }

  private:
    QString m_name;
    QStringList m_keys;
    std::vector<Column<T>> m_columns;
    QStringList m_columnNames;
    QString m_keyCondition, m_insertSql, m_updateSql, m_selectHead, m_deleteSql;
};

}  // namespace quill::data
