/*
 * Works out opening balances across the year boundary. yearStartOf finds the year that holds a
 * date, and earlierResult sums the non-carrying accounts before that year. openingCorrection
 * combines the two for one account, and openingBalance adds that correction to the plain sum of
 * the account's rows.
 */
#include "ledger/year_balances.h"

#include "data/seed.h"

namespace quill::ledger {

using data::Money;

QDate yearStartOf(data::Database& db, int coCode, const QDate& date) {
    // Takes the latest opening date on or before `date`: with years opening on days A and B, A
    // before B, a date between them gives A.
    const QVariant v =
        db.scalar("SELECT MAX(Op_Date) FROM Comp_Mast WHERE Co_Code = ? AND Op_Date <= ?",
                  {coCode, data::dateValue(date)});
    return v.isNull() ? QDate() : data::toDate(v);
}

Money earlierResult(data::Database& db, int coCode, const QDate& yearStart) {
    if (!yearStart.isValid()) return Money();
    // The left joins and COALESCE make a row whose account or group is missing count as group type
    // 0, so it falls into the result.
    return Money::fromVariant(
        db.scalar("SELECT SUM(L.Sign * L.Amt) FROM Ledr_Data L "
                  "LEFT JOIN Acct_Mast A ON A.Code_Ac = L.Code_Ac "
                  "LEFT JOIN Bsgr_Mast B ON B.Gr_Code = A.Gr_Code "
                  "WHERE L.Co_Code = ? AND L.Vch_Date < ? AND COALESCE(B.Gr_Type, 0) NOT IN (1, 2)",
                  {coCode, data::dateValue(yearStart)}));
}

Money openingCorrection(data::Database& db, int coCode, qint64 account, const QDate& fromDate) {
    const QDate start = yearStartOf(db, coCode, fromDate);
    if (!start.isValid()) return Money();
    const int type = int(data::toInt(
        db.scalar("SELECT B.Gr_Type FROM Acct_Mast A JOIN Bsgr_Mast B ON B.Gr_Code = A.Gr_Code "
                  "WHERE A.Code_Ac = ?",
                  {account})));
    // Returns the credit-positive sum of the rows before the year start. Example: an expense
    // account with a credit-positive sum of -100 gets +100 from the debit-positive plain sum and
    // -100 here, so it opens at 0.
    if (!carriesBalance(type))
        return Money::fromVariant(
            db.scalar("SELECT SUM(Sign * Amt) FROM Ledr_Data WHERE Co_Code = ? AND Code_Ac = ? "
                      "AND Vch_Date < ?",
                      {coCode, account, data::dateValue(start)}));
    if (account == data::reserved::kProfitTransferAccount) return -earlierResult(db, coCode, start);
    return Money();
}

Money openingBalance(data::Database& db, int coCode, qint64 account, const QDate& fromDate) {
    const Money credit = Money::fromVariant(
        db.scalar("SELECT SUM(Sign * Amt) FROM Ledr_Data WHERE Co_Code = ? AND Code_Ac = ? AND "
                  "Vch_Date < ?",
                  {coCode, account, data::dateValue(fromDate)}));
    return -credit + openingCorrection(db, coCode, account, fromDate);
}

}  // namespace quill::ledger
