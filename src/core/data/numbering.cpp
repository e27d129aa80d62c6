#include "data/numbering.h"

namespace quill::data {

namespace {

struct SplitNumber {
    QString prefix;
    QString tail;
    bool valid = false;
};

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
    if (!v.isValid() || v.isNull()) return 1;
    return v.toLongLong() + 1;
}

QString nextVoucherNumber(const QVariant& current) {
    if (!current.isValid() || current.isNull() || current.toString().isEmpty()) return "0001";
    const SplitNumber s = split(current.toString());
    if (!s.valid) return QString();
    const qint64 next = leadingNumber(s.tail) + 1;
    return s.prefix + QString::number(next).rightJustified(int(s.tail.size()), '0');
}

QString Max_Vch(Database& db, const QString& sql, const QVariantList& params) {
    QSqlQuery q = db.exec(sql, params);
    // The highest by (prefix, numeric value); the text maximum decides between prefixes.
    QString best;
    qint64 bestNumber = -1;
    bool any = false;
    while (q.next()) {
        const QVariant v = q.value(0);
        if (v.isNull()) continue;
        const QString value = v.toString();
        if (value.isEmpty()) continue;
        const SplitNumber s = split(value);
        const qint64 n = s.valid ? leadingNumber(s.tail) : -1;
        if (!any) {
            best = value;
            bestNumber = n;
            any = true;
            continue;
        }
        const SplitNumber b = split(best);
        if (s.prefix == b.prefix ? n > bestNumber : value > best) {
            best = value;
            bestNumber = n;
        }
    }
    return nextVoucherNumber(any ? QVariant(best) : QVariant());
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
