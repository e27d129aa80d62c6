#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "data/money.h"

namespace quill::reports {

// The kinds of value a report row carries.
enum class ValueType { None, Text, Money, Date, Count };

// One typed value of a report row: a text, an amount, a date or a count.
class Value {
  public:
    Value() = default;
    static Value text(const QString& t);
    static Value money(data::Money m);
    static Value date(const QDate& d);  // an invalid date is no value
    static Value count(qint64 n);

    ValueType type() const { return m_type; }
    bool isNone() const { return m_type == ValueType::None; }
    // No value, an empty text or an invalid date.
    bool isEmpty() const;

    QString asText() const { return m_type == ValueType::Text ? m_text : QString(); }
    data::Money asMoney() const {
        return m_type == ValueType::Money ? data::Money::fromRaw(m_number) : data::Money();
    }
    QDate asDate() const {
        return m_type == ValueType::Date ? QDate::fromJulianDay(m_number) : QDate();
    }
    qint64 asCount() const { return m_type == ValueType::Count ? m_number : 0; }

    bool operator==(const Value& other) const;

  private:
    // A report holds many values: one number (an amount's units, a date's day or a count) and
    // a text, 40 bytes in all.
    ValueType m_type = ValueType::None;
    qint64 m_number = 0;
    QString m_text;
};

// What a line of a report stands for, so a window can open it: an account over a span of
// dates (its ledger), or one voucher.
struct RowLink {
    enum class Kind { None, Account, Voucher };
    Kind kind = Kind::None;
    // Account
    qint64 Code_Ac = 0;
    QDate fromDate;
    QDate toDate;
    // Voucher: its ledger kind (Ledr_Data.Type), year, serial and shown number
    int Type = 0;
    QString Co_Year;
    qint64 Vch_No = 0;
    QString Vch;
    // A bank or cash voucher (Type 8) also names its book ("B", "C") and side ("C" receipt,
    // "D" payment), since each book and side numbers its vouchers apart.
    QString Book;
    QString Side;

    static RowLink account(qint64 code, const QDate& from, const QDate& to);
    static RowLink voucher(int type, const QString& year, qint64 serial, const QString& shown);
    static RowLink cashBank(const QString& book, const QString& side, const QString& year,
                            qint64 serial, const QString& shown);
    bool isNone() const { return kind == Kind::None; }
    bool operator==(const RowLink& other) const = default;
};

// The kind a link to a stock-damage voucher carries: the damage writes no ledger rows of its
// own, so it has no Ledr_Data.Type; the number follows the ledger's kinds.
inline constexpr int kStockDamageLink = 9;

class RowSink;

// One row of a record source: one value per field of its set, and its link.
struct ReportRow {
    std::vector<Value> values;
    RowLink link;       // what the line stands for (a voucher)
    RowLink groupLink;  // what the group this row opens stands for (its account), if any
};

// What a record source returns: the names of its fields and its rows in report order.
struct RowSet {
    QStringList fields;
    std::vector<ReportRow> rows;

    // Position of a field, or -1.
    int index(const QString& field) const { return fields.indexOf(field); }
    // Adds a row whose values follow `fields`.
    ReportRow& add(std::vector<Value> values, RowLink link = {});

    // A long source may pass its rows on as it reads them (ReportContext::rowSink): each row
    // goes to the sink when the next is added, so `rows` holds only the last one, which the
    // run takes with the set returned. A source that sorts or revisits its rows keeps them.
    void streamTo(RowSink* sink) { m_sink = sink; }

  private:
    RowSink* m_sink = nullptr;
};

// Takes the rows of a source one by one, in report order (the report's document).
class RowSink {
  public:
    virtual ~RowSink() = default;
    virtual void take(const QStringList& fields, ReportRow&& row) = 0;
};

}  // namespace quill::reports
