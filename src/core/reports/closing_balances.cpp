/*
 * Sums ledger rows into per-account and per-main-code balances, with the dates passed as query
 * parameters. Each query selects its columns in the order fromRow reads them, so a query and
 * fromRow must change together.
 */
#include "reports/closing_balances.h"

namespace quill::reports {

namespace {

// withCompany is true only for the per-account query, whose first column is Co_Code. Per-main-code
// balances keep Co_Code at 0.
ClosingBalance fromRow(const data::Row& r, bool withCompany) {
    ClosingBalance b;
    int i = 0;
    if (withCompany) b.Co_Code = int(r.integer(i++));
    b.code = r.integer(i++);
    b.Op_Bal = r.money(i++);
    b.Credit = r.money(i++);
    b.Debit = r.money(i++);
    return b;
}

}  // namespace

std::vector<ClosingBalance> accountClosingBalances(data::Database& db, int coCode,
                                                   const QDate& opDate, const QDate& asOn) {
    const QVariant op = data::dateValue(opDate);
    const QVariant to = data::dateValue(asOn);
    // Rows with Sign 1 count as credit. Op_Bal takes only rows of groups with Gr_Type 1 or 2. The
    // LEFT JOIN gives an account without a group a null Gr_Type, so that account opens at zero.
    QString sql =
        "SELECT L.Co_Code, L.Code_Ac, "
        "COALESCE(SUM(CASE WHEN L.Vch_Date < ? AND B.Gr_Type IN (1, 2) "
        "THEN CASE WHEN L.Sign = 1 THEN L.Amt ELSE -L.Amt END ELSE 0 END), 0), "
        "COALESCE(SUM(CASE WHEN L.Vch_Date >= ? AND L.Vch_Date <= ? AND L.Sign = 1 "
        "THEN L.Amt ELSE 0 END), 0), "
        "COALESCE(SUM(CASE WHEN L.Vch_Date >= ? AND L.Vch_Date <= ? AND L.Sign = -1 "
        "THEN L.Amt ELSE 0 END), 0) "
        "FROM Ledr_Data L JOIN Acct_Mast A ON A.Code_Ac = L.Code_Ac "
        "LEFT JOIN Bsgr_Mast B ON B.Gr_Code = A.Gr_Code ";
    // Placeholder order: opDate for the opening, then opDate and asOn for credits, then opDate and
    // asOn for debits.
    QVariantList params = {op, op, to, op, to};
    if (coCode > 0) {
        sql += "WHERE L.Co_Code = ? ";
        params << coCode;
    }
    sql += "GROUP BY L.Co_Code, L.Code_Ac ORDER BY L.Co_Code, L.Code_Ac";
    std::vector<ClosingBalance> out;
    db.read(sql, params, [&](const data::Row& r) { out.push_back(fromRow(r, true)); });
    return out;
}

// There is no upper date and no company bound: every row from `from` on counts as movement.
std::vector<ClosingBalance> mainCodeClosingBalances(data::Database& db, const QDate& from) {
    const QVariant d = data::dateValue(from);
    std::vector<ClosingBalance> out;
    db.read(
        "SELECT A.Mcode, "
        "COALESCE(SUM(CASE WHEN L.Vch_Date < ? "
        "THEN CASE WHEN L.Sign = 1 THEN L.Amt ELSE -L.Amt END ELSE 0 END), 0), "
        "COALESCE(SUM(CASE WHEN L.Vch_Date >= ? AND L.Sign = 1 THEN L.Amt ELSE 0 END), 0), "
        "COALESCE(SUM(CASE WHEN L.Vch_Date >= ? AND L.Sign = -1 THEN L.Amt ELSE 0 END), 0) "
        "FROM Ledr_Data L JOIN Acct_Mast A ON A.Code_Ac = L.Code_Ac "
        "GROUP BY A.Mcode ORDER BY A.Mcode",
        {d, d, d}, [&](const data::Row& r) { out.push_back(fromRow(r, false)); });
    return out;
}

}  // namespace quill::reports
