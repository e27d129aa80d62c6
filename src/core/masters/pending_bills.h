#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "data/money.h"
#include "masters/outcome.h"

namespace quill::masters {

// One opening pending bill of a party (Acct_Odetl), a row of the grid MSF1.
struct PendingBill {
    qint64 Vch_No = 0;   // col 0 "Vch. No"
    QDate Vch_Date;      // col 1 "Date"
    data::Money Amount;  // col 2 "Amount"
    int Due_Days = 0;    // col 3 "Days"
    qint64 Br_Code = 0;  // col 4 "Br.Code", a broker account or 0
};

namespace bill_columns {
constexpr int kVchNo = 0;
constexpr int kDate = 1;
constexpr int kAmount = 2;
constexpr int kDays = 3;
constexpr int kBroker = 4;
}  // namespace bill_columns

namespace bill_texts {
inline const QString kVchNoEmpty = QStringLiteral("Voucher Number Cannot Be Empty");
inline const QString kDateEmpty = QStringLiteral("Date Cannot Be Empty");
inline const QString kDateNotProper = QStringLiteral("Enter Proper Date");
inline const QString kAmountEmpty = QStringLiteral("Amount Cannot Be Empty");
inline const QString kTotalNotEqual = QStringLiteral(" TotalAmount And Opening Balance Not Equal");
inline const QString kConfirmDeleteRow = QStringLiteral("Do You Want To Delete Record");
inline const QString kHint = QStringLiteral(
    "Enter your previouse Bill No., Bill Date and Pending Amount of perticular bill");
}  // namespace bill_texts

// "Total" under the grid, and "Balance" = opening balance - total.
data::Money pendingBillsTotal(const std::vector<PendingBill>& bills);
data::Money pendingBillsBalance(data::Money openingBalance, const std::vector<PendingBill>& bills);

// The checks of "&Ok": every row in order, the first fault with its text, row (0-based data
// row) and column: no voucher number, no date, a date not before the year's opening date,
// no amount, a number, amount or days beyond what its column holds ("Amount Is Too Large",
// data/input_ranges.h); then the total must equal the opening balance (row -1, column Amount).
Outcome checkPendingBills(const std::vector<PendingBill>& bills, data::Money openingBalance,
                          const QDate& opDate);

}  // namespace quill::masters
