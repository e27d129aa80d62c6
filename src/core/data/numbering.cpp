/*
 * Finds the next code or voucher number and claims it when others may want it too. A voucher
 * number is a text prefix followed by digits, and the next number keeps the prefix and the digit
 * width. A series keeps its highest number in Vch_Series: Max_Vch reads it and falls back to
 * scanning the vouchers, lockSeries locks that row on PostgreSQL, and keepSeriesHighest updates it
 * after a save. claimFreeNumber and insertUnderFreeNumber retry an insert on a later number when
 * the one proposed is taken.
 */
#include "data/numbering.h"

#include "data/kept_stock.h"

namespace quill::data {

namespace {

struct SplitNumber {
    QString prefix;
    QString tail;
    bool valid = false;
};

// Splits at the first ASCII digit, so "PB0012" becomes prefix "PB" and tail "0012". A text with no
// digit, or a tail longer than eight characters, is not valid.
SplitNumber split(const QString& value) {
    SplitNumber s;
    int first = -1;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] >= '0' && value[i] <= '9') {
            first = i;
            break;
        }
    }
    if (first < 0) return s;
    s.prefix = value.left(first);
    s.tail = value.mid(first);
    s.valid = s.tail.size() >= 1 && s.tail.size() <= 8;
    return s;
}

// Reads digits up to the first other character, so "12A" gives 12.
qint64 leadingNumber(const QString& tail) {
    qint64 n = 0;
    for (QChar c : tail) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

}  // namespace

qint64 Max_code(Database& db, const QString& sql, const QVariantList& params) {
    const QVariant v = db.scalar(sql, params);
    // An empty table, where MAX is null, gives 1.
    if (!v.isValid() || v.isNull()) return 1;
    return v.toLongLong() + 1;
}

QString nextVoucherNumber(const QVariant& current) {
    // For example, "PB0099" gives "PB0100" and "9999" gives "10000", since rightJustified only
    // pads. An invalid number gives an empty string.
    if (!current.isValid() || current.isNull() || current.toString().isEmpty()) return "0001";
    const SplitNumber s = split(current.toString());
    if (!s.valid) return QString();
    const qint64 next = leadingNumber(s.tail) + 1;
    return s.prefix + QString::number(next).rightJustified(int(s.tail.size()), '0');
}

qint64 claimFreeNumber(qint64 proposed, const std::function<bool(qint64)>& taken,
                       const std::function<bool(qint64)>& tryInsert,
                       const std::function<void()>& otherClash) {
    qint64 number = proposed < 1 ? 1 : proposed;
    // Each round tries the insert first. When it fails, a taken number moves on by one, and any
    // other clash goes to otherClash before the same number is retried. After kFreeNumberAttempts
    // further failures it throws.
    for (int attempt = 0;; ++attempt) {
        if (tryInsert(number)) return number;
        if (attempt >= kFreeNumberAttempts)
            throw DbError(
                DbError::Kind::Unique,
                "No free number found after " + QString::number(kFreeNumberAttempts) + " tries");
        if (taken(number))
            ++number;
        else
            otherClash();
    }
}

bool isHigherVoucherNumber(const QString& value, const QString& highest) {
    if (value.isEmpty()) return false;
    if (highest.isEmpty()) return true;
    const SplitNumber s = split(value);
    const SplitNumber b = split(highest);
    // Different prefixes compare as text. The same prefix compares numbers, so "PB10" is above
    // "PB9", and an invalid tail counts as -1.
    if (s.prefix != b.prefix) return value > highest;
    return (s.valid ? leadingNumber(s.tail) : -1) > (b.valid ? leadingNumber(b.tail) : -1);
}

QVariant highestVoucherNumber(Database& db, const QString& sql, const QVariantList& params) {
    QString best;
    // Every row is compared in code, since plain text order would put "9" above "10".
    db.each(sql, params, [&](const QSqlQuery& q) {
        const QString value = text(q.value(0));
        if (isHigherVoucherNumber(value, best)) best = value;
    });
    return best.isEmpty() ? QVariant() : QVariant(best);
}

QString Max_Vch(Database& db, const QString& sql, const QVariantList& params) {
    return nextVoucherNumber(highestVoucherNumber(db, sql, params));
}

namespace {

// The rows of the series: "WHERE Co_Code = ? AND Co_Year = ?" and its own conditions.
QString seriesRows(const VoucherSeries& s) {
    QString sql = " FROM " + s.table + " WHERE Co_Code = ? AND Co_Year = ?";
    if (!s.where.isEmpty()) sql += " AND " + s.where;
    if (!s.leftOut.isEmpty()) {
        QStringList marks;
        // One placeholder per left-out number, matching scanParams, which appends them in the same
        // order after whereParams.
        for (qsizetype i = 0; i < s.leftOut.size(); ++i) marks << "?";
        sql += " AND " + s.column + " NOT IN (" + marks.join(", ") + ")";
    }
    return sql;
}

}  // namespace

QString VoucherSeries::scanSql() const { return "SELECT " + column + seriesRows(*this); }

QVariantList VoucherSeries::scanParams() const {
    QVariantList params{Co_Code, Co_Year};
    params << whereParams;
    for (const QString& vch : leftOut) params << vch;
    return params;
}

namespace {

const char* const kKept =
    "SELECT Vch FROM Vch_Series WHERE Series = ? AND Co_Code = ? AND Co_Year = ?";

QVariantList seriesKey(const VoucherSeries& s) { return {s.name, s.Co_Code, s.Co_Year}; }

bool numberTaken(Database& db, const VoucherSeries& s, const QString& vch) {
    QVariantList params = s.scanParams();
    params << vch;
    return db.exists("SELECT 1" + seriesRows(s) + " AND " + s.column + " = ?", params);
}

void storeHighest(Database& db, const VoucherSeries& s, const QVariant& highest) {
    // A null highest is stored as a null of string type.
    const QVariant value = highest.isNull() ? QVariant(QMetaType::fromType<QString>()) : highest;
    // Updates first and inserts only when no row was there.
    if (db.execAffected(
            "UPDATE Vch_Series SET Vch = ? WHERE Series = ? AND Co_Code = ? AND Co_Year = ?",
            {value, s.name, s.Co_Code, s.Co_Year}) == 0)
        db.exec("INSERT INTO Vch_Series (Series, Co_Code, Co_Year, Vch) VALUES (?, ?, ?, ?)",
                {s.name, s.Co_Code, s.Co_Year, value});
}

}  // namespace

QString Max_Vch(Database& db, const VoucherSeries& series) {
    const QString kept = text(db.scalar(kKept, seriesKey(series)));
    if (!kept.isEmpty()) {
        const QString next = nextVoucherNumber(kept);
        // The kept highest is used only while its successor is still free in the voucher table;
        // otherwise the whole series is scanned.
        if (next.isEmpty() || !numberTaken(db, series, next)) return next;
    }
    return Max_Vch(db, series.scanSql(), series.scanParams());
}

QString keptHighest(Database& db, const VoucherSeries& series) {
    return text(db.scalar(kKept, seriesKey(series)));
}

QString lockSeries(Database& db, const VoucherSeries& series) {
    // SQLite holds the file for one writer, so reading the row is enough.
    if (db.dialect() != Dialect::PostgreSQL) return text(db.scalar(kKept, seriesKey(series)));
    // The stock lock comes before the series, in every transaction (data/kept_stock.h).
    if (movesStock(series.table)) lockKeptStock(db, series.Co_Code);
    const QString lock = QString(kKept) + " FOR UPDATE";
    auto rows = db.rows(lock, seriesKey(series));
    if (rows.empty()) {
        // The first voucher of the series: make the row to lock (another workstation may be
        // making it at the same moment).
        db.exec(
            "INSERT INTO Vch_Series (Series, Co_Code, Co_Year, Vch) VALUES (?, ?, ?, NULL) "
            "ON CONFLICT DO NOTHING",
            seriesKey(series));
        rows = db.rows(lock, seriesKey(series));
    }
    return rows.empty() ? QString() : text(rows.front().value(0));
}

void keepSeriesHighest(Database& db, const VoucherSeries& series, const QString& kept,
                       const QString& removed, const QString& added) {
    // Only numbers the series counts take part, so a save that keeps its number has gone equal to
    // come and changes nothing.
    const QString gone = series.counts(removed) ? removed : QString();
    const QString come = series.counts(added) ? added : QString();
    if (gone == come) return;
    // Removing the kept highest, or having none kept, needs a rescan. A higher added number is
    // stored directly; anything else leaves the row as it is.
    if (kept.isEmpty() || (!gone.isEmpty() && gone == kept)) {
        storeHighest(db, series, highestVoucherNumber(db, series.scanSql(), series.scanParams()));
    } else if (isHigherVoucherNumber(come, kept)) {
        storeHighest(db, series, come);
    }
}

qint64 insertUnderFreeNumber(Database& db, qint64 proposed,
                             const std::function<bool(qint64)>& taken,
                             const std::function<void(qint64)>& insert,
                             const std::function<void()>& otherClash) {
    qint64 number = proposed < 1 ? 1 : proposed;
    for (int attempt = 0;; ++attempt) {
        while (taken(number)) ++number;
        try {
            UnitOfWork savepoint(db);
            insert(number);
            savepoint.commit();
            return number;
        } catch (const DbError& e) {
            // Only a unique clash is retried, and only up to kFreeNumberAttempts times. Without
            // otherClash, a clash on a number that is free is rethrown.
            if (e.kind() != DbError::Kind::Unique || attempt >= kFreeNumberAttempts) throw;
            if (taken(number)) {
                ++number;
            } else if (otherClash) {
                otherClash();
            } else {
                throw;
            }
        }
    }
}

}  // namespace quill::data
