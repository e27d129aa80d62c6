/*
 * Checks and totals the opening pending bills of a party typed into the MSF1 grid; each refusal
 * carries the row and column of the faulty cell so the window can focus it.
 */
#include "masters/pending_bills.h"

#include "data/input_ranges.h"

namespace quill::masters {

namespace {
Outcome fault(const QString& message, int row, int column) {
    Outcome o = Outcome::refuse(Status::Invalid, message, "MSF1");
    o.line = row;
    o.column = column;
    return o;
}
}  // namespace

data::Money pendingBillsTotal(const std::vector<PendingBill>& bills) {
    data::Money total;
    for (const PendingBill& b : bills) total += b.Amount;
    return total;
}

// An opening balance of 1000 with bills of 400 and 350 leaves a balance of 250.
data::Money pendingBillsBalance(data::Money openingBalance, const std::vector<PendingBill>& bills) {
    return openingBalance - pendingBillsTotal(bills);
}

Outcome checkPendingBills(const std::vector<PendingBill>& bills, data::Money openingBalance,
                          const QDate& opDate) {
    for (int row = 0; row < int(bills.size()); ++row) {
        const PendingBill& b = bills[size_t(row)];
        if (b.Vch_No == 0) return fault(bill_texts::kVchNoEmpty, row, bill_columns::kVchNo);
        if (!b.Vch_Date.isValid()) return fault(bill_texts::kDateEmpty, row, bill_columns::kDate);
        // A bill must predate the year's opening date: a bill dated on the opening date is
        // refused, one a day earlier passes.
        if (b.Vch_Date >= opDate)
            return fault(bill_texts::kDateNotProper, row, bill_columns::kDate);
        if (b.Amount.isZero()) return fault(bill_texts::kAmountEmpty, row, bill_columns::kAmount);
        // Figures within what their columns hold.
        if (auto e = data::outOfRange(b.Vch_No, data::range::kInteger, "Voucher Number", ""))
            return fault(e->message, row, bill_columns::kVchNo);
        if (auto e = data::outOfRange(b.Amount, data::range::kAmount, "Amount", ""))
            return fault(e->message, row, bill_columns::kAmount);
        if (auto e = data::outOfRange(b.Due_Days, data::range::kDueDays, "Days", ""))
            return fault(e->message, row, bill_columns::kDays);
    }
    // Both sides are rounded to 2 places half-even before comparing; an empty list totals zero, so
    // it passes only when the opening balance rounds to zero.
    if (pendingBillsTotal(bills).roundHalfEven(2) != openingBalance.roundHalfEven(2))
        return fault(bill_texts::kTotalNotEqual, -1, bill_columns::kAmount);
    return Outcome::success(0);
}

}  // namespace quill::masters
