#pragma once

// How a balance crosses from one year into the next. Accounts of the balance-sheet groups
// (liabilities and assets) carry their rows of earlier years; sales, purchases, income and
// expense accounts start each year at nothing, and what their earlier rows add up to (the
// result of the years before) is brought in as part of the opening of the profit and loss
// account (account 5), the balance-sheet side of that result. So every year's books balance,
// with or without a profit transfer.

#include <QDate>

#include "data/database.h"
#include "data/money.h"

namespace quill::ledger {

// Whether an account of a group of this type (Bsgr_Mast.Gr_Type) carries its balance.
inline bool carriesBalance(int groupType) { return groupType == 1 || groupType == 2; }

// The first day of the company's year that holds `date` (invalid when no year does).
QDate yearStartOf(data::Database& db, int coCode, const QDate& date);

// The result of the years before `yearStart`, credit-positive: every ledger row dated before
// it of an account whose group does not carry its balance.
data::Money earlierResult(data::Database& db, int coCode, const QDate& yearStart);

// What must be added to the plain sum of an account's ledger rows before `fromDate`
// (debit-positive) to give its opening balance in the year of `fromDate`: the rows of earlier
// years taken back out for an account that does not carry, the earlier result brought in for
// the profit and loss account, nothing otherwise.
data::Money openingCorrection(data::Database& db, int coCode, qint64 account,
                              const QDate& fromDate);

// An account's ledger balance before `fromDate` (debit-positive) by the rule above.
data::Money openingBalance(data::Database& db, int coCode, qint64 account, const QDate& fromDate);

}  // namespace quill::ledger
