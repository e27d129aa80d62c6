/*
 * Builds the typed values and links that report rows carry, and adds rows to a row set. Value
 * keeps one number for amounts (their raw units), dates (their Julian day) and counts, and a text
 * for text; its type decides which of the two is read, compared and judged empty. RowSet::add pads
 * the values to the set's fields and, when the set streams, hands the previous row to the sink
 * before it stores the new one.
 */
#include "reports/report_rows.h"

namespace quill::reports {

Value Value::text(const QString& t) {
    Value v;
    v.m_type = ValueType::Text;
    v.m_text = t;
    return v;
}

Value Value::money(data::Money m) {
    Value v;
    v.m_type = ValueType::Money;
    v.m_number = m.raw();
    return v;
}

Value Value::date(const QDate& d) {
    Value v;
    // An invalid date gives a None value, so isEmpty reports it empty and asDate gives an invalid
    // date.
    if (!d.isValid()) return v;
    v.m_type = ValueType::Date;
    v.m_number = d.toJulianDay();
    return v;
}

Value Value::count(qint64 n) {
    Value v;
    v.m_type = ValueType::Count;
    v.m_number = n;
    return v;
}

bool Value::isEmpty() const {
    switch (m_type) {
        case ValueType::None:
            return true;
        case ValueType::Text:
            return m_text.isEmpty();
        case ValueType::Date:
        case ValueType::Money:
        case ValueType::Count:
            return false;
    }
    // Reached only by a type value outside the listed kinds, which then counts as empty.
    return true;
}

bool Value::operator==(const Value& o) const {
    // Values of different types are never equal, even an amount and a count that hold the same
    // number.
    if (m_type != o.m_type) return false;
    switch (m_type) {
        case ValueType::None:
            return true;
        case ValueType::Text:
            return m_text == o.m_text;
        case ValueType::Money:
        case ValueType::Date:
        case ValueType::Count:
            return m_number == o.m_number;
    }
    return false;
}

RowLink RowLink::account(qint64 code, const QDate& from, const QDate& to) {
    RowLink l;
    l.kind = Kind::Account;
    l.Code_Ac = code;
    l.fromDate = from;
    l.toDate = to;
    return l;
}

RowLink RowLink::voucher(int type, const QString& year, qint64 serial, const QString& shown) {
    RowLink l;
    l.kind = Kind::Voucher;
    l.Type = type;
    l.Co_Year = year;
    l.Vch_No = serial;
    l.Vch = shown;
    return l;
}

RowLink RowLink::cashBank(const QString& book, const QString& side, const QString& year,
                          qint64 serial, const QString& shown) {
    // A cash or bank link is a voucher link of Type 8 that also carries its book and side.
    RowLink l = voucher(8, year, serial, shown);
    l.Book = book;
    l.Side = side;
    return l;
}

ReportRow& RowSet::add(std::vector<Value> values, RowLink link) {
    // Pads with None values, or drops extra values, so each row holds exactly one value per field.
    values.resize(size_t(fields.size()));
    // The sink gets the previous row only when the next one arrives. So rows holds at most one row
    // while streaming, and the last one stays for the caller to take with the set.
    if (m_sink && !rows.empty()) {
        m_sink->take(fields, std::move(rows.back()));
        rows.clear();
    }
    rows.push_back(ReportRow{std::move(values), std::move(link), {}});
    return rows.back();
}

}  // namespace quill::reports
