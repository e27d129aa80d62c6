/*
 * Builds the SQL and parameters behind the sales bill's lookup lists. salesLotQuery counts each
 * lot's pending chests net of the bill being edited. salesFindRequest lists the year's bills for
 * the find dialog.
 */
#include "ui/vouchers/sales_lists.h"

#include <map>

namespace quill::ui {

// Same mapping as the CASE in salesLotQuery's SELECT, so the two must change together.
QString salesLotTypeText(int itemCategory) {
    switch (itemCategory) {
        case 0:
            return QStringLiteral("CON");
        case 1:
            return QStringLiteral("R.D");
        case 2:
            return QStringLiteral("O.G.S");
        default:
            return QStringLiteral("OTHER");
    }
}

SalesLotQuery salesLotQuery(int coCode, vouchers::SalesCategory category,
                            const vouchers::BillInHand& bill) {
    // Chests the bill in hand takes from (+) or gives back to (-) each lot.
    std::map<qint64, qint64> taken;
    // Example: lot 7 on the bill with 5 chests and on the stored bill with 3 gives taken[7] = 2,
    // so 2 more chests count as taken from it.
    for (const vouchers::LotTaken& t : bill.onBill) taken[t.Code_It] += t.chests;
    for (const vouchers::LotTaken& t : bill.storedBill) taken[t.Code_It] -= t.chests;

    QString adjust = QStringLiteral("0");
    QVariantList adjustParams;
    for (const auto& [code, chests] : taken) {
        // A lot whose net change is zero adds no WHEN branch. If every lot nets to zero, adjust
        // stays "0" and no parameters are bound for it.
        if (chests == 0) continue;
        if (adjustParams.isEmpty()) adjust = QStringLiteral("CASE p.Code_It");
        adjust += QStringLiteral(" WHEN CAST(? AS BIGINT) THEN CAST(? AS BIGINT)");
        adjustParams << code << chests;
    }
    if (!adjustParams.isEmpty()) adjust += QStringLiteral(" ELSE 0 END");
    // For lot 7 above, this reads (p.Tot_Qty - p.Tot_Sal_Qty - CASE p.Code_It WHEN CAST(? AS
    // BIGINT) THEN CAST(? AS BIGINT) ELSE 0 END) with parameters 7 and 2.
    const QString pending = "(p.Tot_Qty - p.Tot_Sal_Qty - " + adjust + ")";

    SalesLotQuery q;
    q.sql =
        "SELECT i.It_Code, a.Gard_Name, b.Grad_Name, "
        "CASE i.Category WHEN 0 THEN 'CON' WHEN 1 THEN 'R.D' WHEN 2 THEN 'O.G.S' "
        "ELSE 'OTHER' END AS Type, "
        "p.Tot_Qty, " +
        pending +
        " AS Pend_Qty, p.Code_It, i.Invoice "
        "FROM Pending_Item p "
        "JOIN Item_Mast i ON i.Co_Code = p.Co_Code AND i.Code_It = p.Code_It "
        "JOIN Gard_Mast a ON a.Code_Gard = i.Code_Gard "
        "JOIN Grad_Mast b ON b.Code_Grad = i.Code_Grad "
        "WHERE p.Co_Code = ?" +
        (category == vouchers::SalesCategory::Consignment ? QString(" AND i.Category = 0")
                                                          : QString(" AND i.Category <> 0")) +
        " AND " + pending + " > 0 ORDER BY i.It_Code, p.Code_It";
    // The pending expression appears twice, in the SELECT and in the WHERE, with the Co_Code
    // placeholder between them. Its parameters are therefore bound before and after coCode: 7, 2,
    // coCode, 7, 2.
    q.params = adjustParams;
    q.params << coCode;
    q.params += adjustParams;
    return q;
}

FindRequest salesFindRequest(data::Dialect dialect, int coCode, const QString& coYear) {
    // PostgreSQL formats the date with to_char and any other dialect with strftime. Billdate keeps
    // the raw date so the list can sort by it.
    const QString date = dialect == data::Dialect::PostgreSQL
                             ? QStringLiteral("to_char(a.Bill_Date, 'DD-MM-YYYY')")
                             : QStringLiteral("strftime('%d-%m-%Y', a.Bill_Date)");
    FindRequest request;
    request.Query_Text = "SELECT a.Vch AS Inv_No, b.Ac_Name, b.City, " + date +
                         " AS Inv_Date, a.Tot_Amt AS Amount, a.Bill_No, a.Code_Ac, "
                         "a.Bill_Date AS Billdate FROM Sales a "
                         "JOIN Acct_Mast b ON b.Code_Ac = a.Code_Ac "
                         "WHERE a.Co_Code = ? AND a.Co_Year = ? ORDER BY a.Vch, a.Bill_No";
    request.params = {coCode, coYear};
    request.Col_Fld1 = "Inv_No";
    request.Col_Fld2 = "Ac_Name";
    request.Col_Fld3 = "City";
    request.Col_Fld4 = "Inv_Date";
    request.Col_Fld5 = "Amount";
    request.Col_Fld6 = "Billdate";
    request.moneyFields = {"Amount"};
    return request;
}

}  // namespace quill::ui
