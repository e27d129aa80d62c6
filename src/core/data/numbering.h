#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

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
