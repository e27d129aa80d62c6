#pragma once

#include <QString>
#include <QVariantList>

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

}  // namespace quill::data
