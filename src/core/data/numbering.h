#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <utility>

#include "data/database.h"

namespace quill::data {

// Next code: the single value of `sql` (a MAX over a code column) plus 1, or 1 when NULL.
qint64 Max_code(Database& db, const QString& sql, const QVariantList& params = {});

// Next voucher number after `current` (the highest shown number of a series):
// the prefix before the first digit is kept and the number after it grows by one,
// zero-padded to the width of the tail. NULL/empty gives "0001"; a value without digits
// or a tail longer than 8 characters gives "".
QString nextVoucherNumber(const QVariant& current);

// Next voucher number of a series. `sql` selects the shown numbers (Vch) of the series;
// the highest by numeric value is continued, so a series that outgrows its width
// (9999 -> 10000) keeps counting instead of sticking at the longest text.
QString Max_Vch(Database& db, const QString& sql, const QVariantList& params = {});

// The same without savepoints: `tryInsert` writes the record with a clash on a unique key
// left out (Table::insertUnlessClash) and says whether it was written; after a clash the
// number moves on while `taken` says it exists, else `otherClash` mends the record (moves a
// shown number on) or throws. For the saves of vouchers, where a savepoint and a look-up per
// record would cost three more round trips to the server.
qint64 claimFreeNumber(qint64 proposed, const std::function<bool(qint64)>& taken,
                       const std::function<bool(qint64)>& tryInsert,
                       const std::function<void()>& otherClash);

// The highest of the shown numbers `sql` selects, by the rule of Max_Vch: within one prefix
// the larger number, between prefixes the larger text. NULL when there is none.
QVariant highestVoucherNumber(Database& db, const QString& sql, const QVariantList& params = {});
// Whether `value` goes above `highest` by that rule (any value goes above an empty one).
bool isHigherVoucherNumber(const QString& value, const QString& highest);

// The shown numbers of one kind of voucher in one company and year. Its highest number is kept
// in Vch_Series by the saves, in the transaction that writes the voucher, so that the next
// number is one indexed read instead of a pass over every voucher of the year.
struct VoucherSeries {
    VoucherSeries(QString name_, QString table_, int coCode, QString coYear)
        : name(std::move(name_)),
          table(std::move(table_)),
          Co_Code(coCode),
          Co_Year(std::move(coYear)) {}

    QString name;   // the key of the series: "Purchase", "Sales", ...
    QString table;  // the voucher table; its shown numbers are in Vch
    int Co_Code = 0;
    QString Co_Year;
    // A table that holds several series (the books and sides of Tran_Data): the condition on
    // its rows that picks this one, with its values.
    QString where;
    QVariantList whereParams;
    // Shown numbers that are not part of the series (the year end's own journals).
    QStringList leftOut;
    QString column = QStringLiteral("Vch");  // the column that holds the numbers

    QString scanSql() const;  // every shown number of the series
    QVariantList scanParams() const;
    // Whether `vch` counts in the series (not empty, not left out).
    bool counts(const QString& vch) const { return !vch.isEmpty() && !leftOut.contains(vch); }
};

// Next voucher number of a series, from its kept highest number. The kept number is checked
// against the vouchers: when the number after it is taken (rows written by another program) or
// nothing is kept yet, the series is read whole as above.
QString Max_Vch(Database& db, const VoucherSeries& series);

// The kept highest number of a series (empty when none is kept), without a lock.
QString keptHighest(Database& db, const VoucherSeries& series);

// Inside a save's transaction, before the save draws or checks a number of the series: two
// workstations saving in one series take turns (PostgreSQL row lock; SQLite already holds the
// file), so the second sees the first one's numbers. A series of vouchers that move stock
// first takes the company's stock lock (lockKeptStock), so the two locks are always taken in
// one order. Returns the kept highest number (empty when none is kept yet).
QString lockSeries(Database& db, const VoucherSeries& series);

// After a save or delete has written its voucher: the kept highest number (`kept`, as
// lockSeries returned it) follows it. `removed` is the number a change or delete took away
// (empty for none), `added` the number it wrote.
void keepSeriesHighest(Database& db, const VoucherSeries& series, const QString& kept,
                       const QString& removed, const QString& added);

// How many numbers a save tries before it gives up on a book that keeps clashing.
constexpr int kFreeNumberAttempts = 1000;

// Inserts a record under the first free number from `proposed` on, inside the caller's
// transaction: the number moves on while `taken` says it exists, and also when the insert meets
// a unique-key clash on it (another workstation took it between the look-up and the insert).
// A clash on another unique key goes to `otherClash`, which may mend the record (move a shown
// number on) and so allow one more try, or throw; without it the clash is thrown. Each try
// runs in a savepoint, so a clash undoes only that insert. Returns the number used.
qint64 insertUnderFreeNumber(Database& db, qint64 proposed,
                             const std::function<bool(qint64)>& taken,
                             const std::function<void(qint64)>& insert,
                             const std::function<void()>& otherClash = {});

}  // namespace quill::data
