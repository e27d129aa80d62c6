/*
 * Builds SQL text fragments whose spelling differs between engines. PostgreSQL gets its own form,
 * and any other dialect gets SQLite's date, strftime and printf. Operands are pasted in as given,
 * so callers pass SQL text (a column or an expression), not values.
 */
#include "data/sql_expressions.h"

namespace quill::data::sql_expr {

QString dayBefore(Dialect dialect, const QString& date) {
    // In PostgreSQL, a date minus an integer is the date that many days earlier.
    if (dialect == Dialect::PostgreSQL) return "(" + date + " - 1)";
    return "date(" + date + ", '-1 day')";
}

QString monthOfYear(Dialect dialect, const QString& date) {
    if (dialect == Dialect::PostgreSQL) return "to_char(" + date + ", 'MMYYYY')";
    return "strftime('%m%Y', " + date + ")";
}

QString monthNameAndYear(Dialect dialect, const QString& date) {
    if (dialect == Dialect::PostgreSQL) return "to_char(" + date + ", 'FMMonth,YYYY')";
    static const char* const names[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
    // SQLite's strftime has no month-name format, so a CASE maps '01' to '12' onto the names. The
    // arg call pads the month to two digits.
    QString sql = "(CASE strftime('%m', " + date + ")";
    for (int month = 1; month <= 12; ++month)
        sql += QString(" WHEN '%1' THEN '%2'").arg(month, 2, 10, QChar('0')).arg(names[month - 1]);
    return sql + " END || ',' || strftime('%Y', " + date + "))";
}

QString zeroPadded(Dialect dialect, const QString& number, int width) {
    if (dialect == Dialect::PostgreSQL) {
        const QString text = "CAST(" + number + " AS TEXT)";
        // GREATEST keeps longer numbers whole, because lpad cuts text down to the width. For 12345
        // at width 4, the width becomes 5 and nothing is cut.
        return QString("lpad(%1, GREATEST(%2, length(%1)), '0')").arg(text).arg(width);
    }
    return "printf('%0" + QString::number(width) + "d', " + number + ")";
}

void lockTableAgainstWriters(Database& db, const QString& table) {
    // Does nothing on SQLite.
    if (db.dialect() == Dialect::PostgreSQL) db.exec("LOCK TABLE " + table + " IN EXCLUSIVE MODE");
}

}  // namespace quill::data::sql_expr
