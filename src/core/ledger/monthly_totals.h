#pragma once

#include <QDate>
#include <QString>

#include "data/database.h"
#include "data/money.h"

namespace quill::ledger {

// The monthly total row of a trade or book account: one row per company, year, kind
// (two letters: PU, SL, CS, SR, PR, CR, CP), account and month, holding the running sum of
// the vouchers' totals and the latest voucher date of the month.
struct MonthlyTotal {
    int Type = 0;  // voucher kind of the row
    int Co_Code = 0;
    QString Co_Year;
    QString letters;     // "PU", "SL", ...
    qint64 Code_Ac = 0;  // the trade or book account
    QDate Vch_Date;      // the voucher's date (its month picks the row)
    int Sign = 1;        // side of the account: +1 credit, -1 debit
};

// letters + account as "0000" + date as "MMyyyy", e.g. "CR" "0012" "032004".
QString monthlyKey(const QString& letters, qint64 account, const QDate& date);

// Adds a voucher's amount to its month's row, creating the row ("Total of " + "MMMM,yyyy")
// when there is none; the row keeps the latest voucher date.
void addToMonthlyTotal(data::Database& db, const MonthlyTotal& total, data::Money amount);

// Takes a voucher's amount out of its month's row; with deleteAtZero a row left at 0 is
// deleted. The row's date becomes `latestLeft`, the latest date of the vouchers it still holds
// (an invalid date leaves it as it is). A missing row is left missing.
void subtractFromMonthlyTotal(data::Database& db, const MonthlyTotal& total, data::Money amount,
                              bool deleteAtZero, const QDate& latestLeft);

}  // namespace quill::ledger
