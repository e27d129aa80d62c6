// The sources of the ledger rebuild: one SELECT per kind of posting, each giving back what
// the save of that voucher posts (src/core/vouchers/*, docs/posting.md).

#include <QHash>
#include <stdexcept>

#include "data/sql_expressions.h"
#include "ledger/reposting.h"
#include "ledger/reposting_sql.h"

namespace quill::ledger {

namespace {

using data::Dialect;
namespace ex = data::sql_expr;

// A numbers table of n rows (column `Side`), crossed with a voucher to write each voucher's
// postings, or its parts, from one scan.
QString sides(int n) {
    QString sql = "(SELECT 1 AS Side";
    for (int i = 2; i <= n; ++i) sql += QString(" UNION ALL SELECT %1").arg(i);
    return sql + ")";
}

// ---- Opening balances ----

// One row per account with an opening balance of the company whose group is Liabilities (1) or
// Assets (2), dated the day before its year opens. The year is that of the account's opening
// row before the rebuild (kept as Type kKeptOpening), else the company's first year.
QString openingBalances(Dialect d) {
    return "SELECT 0 AS Type, o.Co_Code, y.Co_Year, 0 AS Vch_No, '' AS Vch, " +
           ex::dayBefore(d, "y.Op_Date") +
           " AS Vch_Date, o.Code_Ac, 'Opening Balance' AS Description, '' AS Description1, "
           "o.Op_Bal AS Amt, CASE WHEN o.Op_Sign = 0 THEN 1 ELSE -1 END AS Sign, 0 AS Cr_Days, "
           "'' AS Bill_No, CAST(NULL AS DATE) AS Bill_Date, 0 AS P_Code, "
           "CAST(NULL AS VARCHAR(20)) AS Key "
           "FROM Acct_Opbl o "
           "JOIN Acct_Mast a ON a.Code_Ac = o.Code_Ac "
           "JOIN Bsgr_Mast g ON g.Gr_Code = a.Gr_Code "
           "JOIN Comp_Mast y ON y.Co_Code = o.Co_Code AND y.Co_Year = COALESCE("
           "(SELECT MIN(k.Co_Year) FROM Ledr_Data k JOIN Comp_Mast ky "
           "ON ky.Co_Code = k.Co_Code AND ky.Co_Year = k.Co_Year "
           "WHERE k.Co_Code = o.Co_Code AND k.Type = " +
           QString::number(kKeptOpening) +
           " AND k.Code_Ac = o.Code_Ac), "
           "(SELECT f.Co_Year FROM Comp_Mast f WHERE f.Co_Code = o.Co_Code "
           "ORDER BY f.Op_Date, f.Co_Year LIMIT 1)) "
           "WHERE o.Co_Code = ? AND g.Gr_Type IN (1, 2) AND COALESCE(o.Op_Bal, 0) <> 0 "
           "AND o.Op_Sign IN (0, 1)";
}

// ---- Bank and cash ----

// Party rows of one book ("C" cash, "B" bank) and side ("C" receipt +1, "D" payment -1),
// Key = the book.
QString cashBankParties(const char* book, const char* side) {
    const QString sign = QString(side) == "C" ? "1" : "-1";
    return "SELECT 8 AS Type, t.Co_Code, t.Co_Year, t.Vch_No, t.Vch, t.Vch_Date, t.Code_Ac, "
           "TRIM(t.Vch_Desc) AS Description, TRIM(t.Vch_Desc1) AS Description1, "
           "t.Vch_Amt AS Amt, " +
           sign +
           " AS Sign, 0 AS Cr_Days, CAST(NULL AS VARCHAR(20)) AS Bill_No, "
           "CAST(NULL AS DATE) AS Bill_Date, t.Cb_Code AS P_Code, t.Type AS Key "
           "FROM Tran_Data t WHERE t.Co_Code = ? AND t.Type = '" +
           book + "' AND t.Sign = '" + side + "'";
}

// The book account's share of its monthly row, per party row of both books: payments ("D")
// credit the book (+1, "CP"), receipts ("C") debit it (-1, "CR").
QString cashBankLines(const char* side) {
    const QString sign = QString(side) == "C" ? "-1" : "1";
    return "SELECT 8 AS Type, t.Co_Code, t.Co_Year, t.Vch_Date AS Vch_Date1, "
           "t.Cb_Code AS Code_Ac1, t.Vch_Amt AS Amt1, " +
           sign + " AS Sign1 FROM Tran_Data t WHERE t.Co_Code = ? AND t.Sign = '" + side + "'";
}

// ---- Journal vouchers ----

// Each row posts twice: the header account (Code) on the header's side, with the row's account
// as contra, and the row's account on the other side with the header account as contra.
QString journalSide(bool headerSide) {
    const QString headerSign = "CASE WHEN j.Sign = 'C' THEN 1 ELSE -1 END";
    return QString(
               "SELECT 7 AS Type, j.Co_Code, j.Co_Year, j.Vch_No, j.Vch, j.Vch_Date, %1 AS "
               "Code_Ac, "
               "TRIM(j.Vch_Desc) AS Description, TRIM(j.Vch_Desc1) AS Description1, "
               "j.Vch_Amt AS Amt, %2 AS Sign, 0 AS Cr_Days, CAST(NULL AS VARCHAR(20)) AS Bill_No, "
               "CAST(NULL AS DATE) AS Bill_Date, %3 AS P_Code, CAST(NULL AS VARCHAR(20)) AS Key "
               "FROM Trnj_Data j WHERE j.Co_Code = ?")
        .arg(headerSide ? "j.Code" : "j.Code_Ac", headerSide ? headerSign : "-(" + headerSign + ")",
             headerSide ? "j.Code_Ac" : "j.Code");
}

// ---- Purchases ----

QString purchaseSuppliers() {
    return "SELECT 3 AS Type, p.Co_Code, p.Co_Year, p.Vch_No, p.Vch, p.Vch_Date, p.Code_Ac, "
           "'Purchase' AS Description, CAST(NULL AS VARCHAR(100)) AS Description1, "
           "COALESCE(p.Tot_Amt, 0) AS Amt, 1 AS Sign, COALESCE(p.Duedays, 0) AS Cr_Days, "
           "p.Pbill_No AS Bill_No, p.Vch_Date AS Bill_Date, COALESCE(p.Pr_Code, 0) AS P_Code, "
           "CAST(NULL AS VARCHAR(20)) AS Key FROM Purchase p WHERE p.Co_Code = ?";
}

// The input tax a document of kind `vchType` of a GST year keeps in Gst_Bill (`h`: the
// document's alias, `serial` its serial column); 0 for the others.
QString inputTaxOf(const char* h, const char* vchType) {
    return QString(
               "COALESCE((SELECT COALESCE(g.CGST, 0) + COALESCE(g.SGST, 0) + "
               "COALESCE(g.IGST, 0) FROM Gst_Bill g WHERE g.Co_Code = %1.Co_Code AND "
               "g.Co_Year = %1.Co_Year AND g.Vch_Type = '%2' AND g.Vch_No = %1.Vch_No), 0)")
        .arg(h, vchType);
}

// The voucher's total (Tot_Amt) less its input tax on its purchase account, debit.
QString purchaseLines() {
    return "SELECT 3 AS Type, p.Co_Code, p.Co_Year, p.Vch_Date AS Vch_Date1, "
           "p.Pr_Code AS Code_Ac1, p.Tot_Amt - " +
           inputTaxOf("p", "PU") +
           " AS Amt1, -1 AS Sign1 FROM Purchase p "
           "WHERE p.Co_Code = ? AND COALESCE(p.Tot_Amt, 0) <> 0";
}

// ---- Sales bills ----

// A brokerage is posted when the bill names a broker, a brokerage date and a brokerage > 0.
const char* kBrokerPosted = "s.BK_Code > 0 AND s.Bk_Date IS NOT NULL AND s.Bk_Amt > 0";

// The buyer's row (Sign -1, or +1 for a bill whose total is below 0) and the broker's credit.
QString salesParty(bool broker) {
    if (!broker)
        return "SELECT 4 AS Type, s.Co_Code, s.Co_Year, s.Bill_No AS Vch_No, s.Vch, "
               "s.Bill_Date AS Vch_Date, s.Code_Ac, 'Sales' AS Description, '' AS Description1, "
               "ABS(COALESCE(s.Tot_Amt, 0)) AS Amt, "
               "CASE WHEN s.Tot_Amt < 0 THEN 1 ELSE -1 END AS Sign, "
               "COALESCE(s.Duedays, 0) AS Cr_Days, s.Chl_No AS Bill_No, s.Chl_Date AS Bill_Date, "
               "COALESCE(s.Sl_Code, 0) AS P_Code, '' AS Key FROM Sales s WHERE s.Co_Code = ?";
    return QString(
               "SELECT 4 AS Type, s.Co_Code, s.Co_Year, s.Bill_No AS Vch_No, s.Vch, "
               "s.Bill_Date AS Vch_Date, s.BK_Code AS Code_Ac, 'Sales' AS Description, "
               "'' AS Description1, s.Bk_Amt AS Amt, 1 AS Sign, COALESCE(s.Duedays, 0) AS Cr_Days, "
               "s.Chl_No AS Bill_No, s.Chl_Date AS Bill_Date, COALESCE(s.Ac_Parm8, 0) AS P_Code, "
               "'' AS Key FROM Sales s WHERE s.Co_Code = ? AND ") +
           kBrokerPosted;
}

// The parts of a bill (or return) `h`, signed (credit positive): 1 the goods value on its sales
// account, 2 round-off, 3 sales tax, 4 surcharge, 5 delivery, 6 other charges + add/less -
// discount, 7 C.S.T., 8 the brokerage (debited; `brokerPosted` says when there is one).
QString partAmount(const QString& brokerPosted) {
    return "CASE n.Side WHEN 1 THEN COALESCE(s.Net_Amt, 0) WHEN 2 THEN COALESCE(s.Round_Off, 0) "
           "WHEN 3 THEN COALESCE(s.ST_Amt, 0) WHEN 4 THEN COALESCE(s.Sur_Amt, 0) "
           "WHEN 5 THEN COALESCE(s.Del_Amt, 0) "
           "WHEN 6 THEN COALESCE(s.Oth_Chg1, 0) + COALESCE(s.Oth_Chg2, 0) - COALESCE(s.Disc_Amt, "
           "0) "
           "WHEN 7 THEN COALESCE(s.CST_Amt, 0) "
           "ELSE CASE WHEN " +
           brokerPosted + " THEN -s.Bk_Amt ELSE 0 END END";
}

// Lines of the bills' parts. A credit part goes to the account's "SL" row (+1), a debit part
// to its "SD" row (-1), each as a positive amount; parts of 0 are left out. `goods` picks the
// goods value (L_Sal_Cr_Itm) or the charges (Led_SlChg). The accounts are those the bill was
// posted to (Sales.Ac_Parm2 .. Ac_Parm8).
QString salesParts(bool goods) {
    const QString account =
        "CASE n.Side WHEN 1 THEN s.Sl_Code WHEN 2 THEN s.Ac_Parm2 WHEN 3 THEN s.Ac_Parm3 "
        "WHEN 4 THEN s.Ac_Parm4 WHEN 5 THEN s.Ac_Parm5 WHEN 6 THEN s.Ac_Parm6 "
        "WHEN 7 THEN s.Ac_Parm7 ELSE s.Ac_Parm8 END";
    return "SELECT 4 AS Type, x.Co_Code, x.Co_Year, x.Vch_Date1, x.Code_Ac1, ABS(x.Part) AS Amt1, "
           "CASE WHEN x.Part > 0 THEN 1 ELSE -1 END AS Sign1 FROM ("
           "SELECT s.Co_Code, s.Co_Year, s.Bill_Date AS Vch_Date1, " +
           account + " AS Code_Ac1, " + partAmount(kBrokerPosted) +
           " AS Part FROM Sales s CROSS JOIN " + sides(8) + " n WHERE s.Co_Code = ? AND n.Side " +
           (goods ? "= 1" : "> 1") + ") x WHERE x.Part <> 0";
}

// The goods and services tax of the documents of GST years (Gst_Bill) of kind `vchType`, each
// head on the account it was posted to: a positive tax on the `positive` side (+1 credit,
// -1 debit), a negative one on the other. Three company parameters.
QString gstParts(const char* vchType, int type, int positive) {
    QString sql;
    for (const char* head : {"CGST", "SGST", "IGST"})
        sql += QString(
                   " UNION ALL SELECT %1, g.Co_Code, g.Co_Year, g.Vch_Date, g.Ac_%2, ABS(g.%2), "
                   "CASE WHEN g.%2 > 0 THEN %3 ELSE %4 END FROM Gst_Bill g WHERE g.Co_Code = ? "
                   "AND g.Vch_Type = '%5' AND COALESCE(g.%2, 0) <> 0")
                   .arg(type)
                   .arg(head)
                   .arg(positive)
                   .arg(-positive)
                   .arg(vchType);
    return sql;
}

// ---- Sales returns ----

QString returnParty(bool broker) {
    if (!broker)
        return "SELECT 6 AS Type, s.Co_Code, s.Co_Year, s.Bill_No AS Vch_No, s.Vch, "
               "s.Bill_Date AS Vch_Date, s.Code_Ac, 'Sales Return' AS Description, "
               "'' AS Description1, ABS(COALESCE(s.Tot_Amt, 0)) AS Amt, "
               "CASE WHEN s.Tot_Amt < 0 THEN -1 ELSE 1 END AS Sign, "
               "COALESCE(s.Duedays, 0) AS Cr_Days, s.Chl_No AS Bill_No, s.Chl_Date AS Bill_Date, "
               "COALESCE(s.Sl_Code, 0) AS P_Code, '' AS Key FROM Sales_Return s "
               "WHERE s.Co_Code = ?";
    return QString(
               "SELECT 6 AS Type, s.Co_Code, s.Co_Year, s.Bill_No AS Vch_No, s.Vch, "
               "s.Bill_Date AS Vch_Date, s.BK_Code AS Code_Ac, 'Sales Return' AS Description, "
               "'' AS Description1, s.Bk_Amt AS Amt, -1 AS Sign, "
               "COALESCE(s.Duedays, 0) AS Cr_Days, s.Chl_No AS Bill_No, s.Chl_Date AS Bill_Date, "
               "COALESCE((SELECT Code_Ac FROM Parm_Parm WHERE Code = 8), 0) AS P_Code, '' AS Key "
               "FROM Sales_Return s WHERE s.Co_Code = ? AND ") +
           kBrokerPosted;
}

// The sales-return lines of consigned lots whose consignment names its consignor, with a value
// above 0: each debits the consignor and credits the return's account on its "RC" row.
const char* kConsignedReturnLines =
    "FROM Sales_Return_Detl d "
    "JOIN Sales_Return s ON s.Co_Code = d.Co_Code AND s.Co_Year = d.Co_Year "
    "AND s.Bill_No = d.Bill_No "
    "JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = d.Code_It "
    "JOIN Consignment c ON c.Co_Code = d.Co_Code AND c.Co_Year = i.PCo_Year "
    "AND c.Vch_No = i.PVch_No "
    "WHERE d.Co_Code = ? AND i.Category = 0 AND COALESCE(c.Code_Ac, 0) <> 0 AND d.Amount > 0";

// A return's parts, the reverse of a bill's, on the accounts the parameters name: a debit part
// on the account's "SR" row (-1), a credit part (the brokerage, a net discount, a rounding
// down) on its "RC" row (+1).
QString returnParts() {
    QString account = "CASE n.Side WHEN 1 THEN s.Sl_Code";
    for (int code = 2; code <= 8; ++code)
        account +=
            QString(" WHEN %1 THEN (SELECT Code_Ac FROM Parm_Parm WHERE Code = %1)").arg(code);
    account += " END";
    return "SELECT 6 AS Type, x.Co_Code, x.Co_Year, x.Vch_Date1, x.Code_Ac1, ABS(x.Part) AS Amt1, "
           "CASE WHEN x.Part > 0 THEN -1 ELSE 1 END AS Sign1 FROM ("
           "SELECT s.Co_Code, s.Co_Year, s.Bill_Date AS Vch_Date1, " +
           account + " AS Code_Ac1, " + partAmount(kBrokerPosted) +
           " AS Part FROM Sales_Return s CROSS JOIN " + sides(8) +
           " n WHERE s.Co_Code = ?) x WHERE x.Part <> 0 UNION ALL "
           "SELECT 6, s.Co_Code, s.Co_Year, s.Bill_Date, s.Sl_Code, d.Amount, 1 " +
           kConsignedReturnLines;
}

// ---- Consignments ----

// The sales-bill lines of consigned lots (lot Category 0) whose consignment names its
// consignor, with a value above 0.
const char* kConsignedLines =
    "FROM Sales_Detl d "
    "JOIN Sales s ON s.Co_Code = d.Co_Code AND s.Co_Year = d.Co_Year AND s.Bill_No = d.Bill_No "
    "JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = d.Code_It "
    "JOIN Consignment c ON c.Co_Code = d.Co_Code AND c.Co_Year = i.PCo_Year "
    "AND c.Vch_No = i.PVch_No "
    "WHERE d.Co_Code = ? AND i.Category = 0 AND COALESCE(c.Code_Ac, 0) <> 0 AND d.Amount > 0";

// Consignment (Type 1): with an arrival date, a freight credits the freight account and debits
// the consignor; a claim credits the consignor and debits the claim account. Account sale
// (Type 2): each hand-entered line of an account sale with a date and an amount above 0 — a
// deduction ("L") debits the consignor and credits the line's account, an addition ("A") the
// reverse. Sales of consigned lots (Type 2): per line, the consignor's credit in the
// consignment's year, Key "CON_SAL" + bill number.
QString consignments(Dialect d) {
    const QString freight =
        "SELECT 1 AS Type, c.Co_Code, c.Co_Year, c.Vch_No, c.Vch, c.Arrival_Date AS Vch_Date, "
        "CASE n.Side WHEN 1 THEN c.Fr_Codeac WHEN 2 THEN c.Code_Ac WHEN 3 THEN c.Code_Ac "
        "ELSE c.Cl_Codeac END AS Code_Ac, 'Consignment' AS Description, '' AS Description1, "
        "CASE WHEN n.Side <= 2 THEN c.Freight ELSE c.Claim END AS Amt, "
        "CASE WHEN n.Side IN (1, 3) THEN 1 ELSE -1 END AS Sign, 0 AS Cr_Days, "
        "c.Cn_No AS Bill_No, c.Cn_Date AS Bill_Date, "
        "CASE n.Side WHEN 1 THEN c.Code_Ac WHEN 2 THEN c.Fr_Codeac WHEN 3 THEN c.Cl_Codeac "
        "ELSE c.Code_Ac END AS P_Code, '' AS Key "
        "FROM Consignment c CROSS JOIN " +
        sides(4) +
        " n WHERE c.Co_Code = ? AND c.Arrival_Date IS NOT NULL AND "
        "CASE WHEN n.Side <= 2 THEN COALESCE(c.Freight, 0) ELSE COALESCE(c.Claim, 0) END <> 0";
    const QString accountSale =
        "SELECT 2, s.Co_Code, s.Co_Year, s.Vch_No, c.Vch, s.Ac_Date, "
        "CASE n.Side WHEN 1 THEN c.Code_Ac ELSE l.Code_Ac END, 'Consignment', '', l.Amount, "
        "CASE WHEN (n.Side = 1 AND l.Sign = 'A') OR (n.Side = 2 AND l.Sign = 'L') THEN 1 "
        "ELSE -1 END, 0, s.Ac_No, s.Ac_Date, "
        "CASE n.Side WHEN 1 THEN l.Code_Ac ELSE c.Code_Ac END, '' "
        "FROM Con_Status_Detl l "
        "JOIN Con_Status s ON s.Co_Code = l.Co_Code AND s.Co_Year = l.Co_Year "
        "AND s.Vch_No = l.Vch_No "
        "JOIN Consignment c ON c.Co_Code = l.Co_Code AND c.Co_Year = l.Co_Year "
        "AND c.Vch_No = l.Vch_No CROSS JOIN " +
        sides(2) +
        " n WHERE l.Co_Code = ? AND COALESCE(l.Sign1, '') <> 'Y' AND l.Sign IN ('L', 'A') "
        "AND COALESCE(l.Code_Ac, 0) <> 0 AND l.Amount > 0 AND s.Ac_Date IS NOT NULL";
    const QString consignors =
        "SELECT 2, d.Co_Code, c.Co_Year, c.Vch_No, c.Vch, s.Bill_Date, "
        "c.Code_Ac, 'Consignment', '', d.Amount, 1, 0, '', "
        "CAST(NULL AS DATE), s.Sl_Code, 'CON_SAL' || " +
        ex::zeroPadded(d, "s.Bill_No", 6) + " " + kConsignedLines;
    const QString returns =
        "SELECT 2, d.Co_Code, c.Co_Year, c.Vch_No, c.Vch, s.Bill_Date, "
        "c.Code_Ac, 'Consignment', '', d.Amount, -1, 0, '', "
        "CAST(NULL AS DATE), s.Sl_Code, 'CON_SRT' || " +
        ex::zeroPadded(d, "s.Bill_No", 6) + " " + kConsignedReturnLines;
    // The output tax of the house's services on an account sale of a GST year (Gst_Bill "AS"):
    // the consignor debited each head, its output account credited.
    const QString head = "CASE h.Side WHEN 1 THEN g.%1CGST WHEN 2 THEN g.%1SGST ELSE g.%1IGST END";
    const QString account = head.arg("Ac_"), amount = "COALESCE(" + head.arg("") + ", 0)";
    const QString serviceTax =
        "SELECT 2, g.Co_Code, g.Co_Year, g.Vch_No, c.Vch, g.Vch_Date, "
        "CASE n.Side WHEN 1 THEN c.Code_Ac ELSE " +
        account + " END, 'Consignment', '', " + amount +
        ", CASE n.Side WHEN 1 THEN -1 ELSE 1 END, 0, g.Vch, g.Vch_Date, "
        "CASE n.Side WHEN 1 THEN " +
        account +
        " ELSE c.Code_Ac END, '' FROM Gst_Bill g "
        "JOIN Consignment c ON c.Co_Code = g.Co_Code AND c.Co_Year = g.Co_Year "
        "AND c.Vch_No = g.Vch_No CROSS JOIN " +
        sides(2) + " n CROSS JOIN " + sides(3) +
        " h WHERE g.Co_Code = ? AND g.Vch_Type = 'AS' AND " + amount + " <> 0";
    return freight + " UNION ALL " + accountSale + " UNION ALL " + consignors + " UNION ALL " +
           returns + " UNION ALL " + serviceTax;
}

// What consignors were credited, debited to the sales account's "CS" row of the bill's month.
QString consignedLines() {
    return QString(
               "SELECT 2 AS Type, s.Co_Code, s.Co_Year, s.Bill_Date AS Vch_Date1, "
               "s.Sl_Code AS Code_Ac1, d.Amount AS Amt1, -1 AS Sign1 ") +
           kConsignedLines;
}

// ---- Purchase returns ----

// The purchase-return account of a return: the one it keeps (Pr_Code), else its supplier row's
// contra before the rebuild (kept as Type kKeptPurchaseReturn), else the purchase account of
// parameter 11.
QString purchaseReturnAccount() {
    return "COALESCE(NULLIF(r.Pr_Code, 0), (SELECT MAX(k.P_Code) FROM Ledr_Data k WHERE k.Co_Code "
           "= r.Co_Code "
           "AND k.Co_Year = r.Co_Year AND k.Type = " +
           QString::number(kKeptPurchaseReturn) +
           " AND k.Vch_No = r.Vch_No), (SELECT Code_Ac FROM Parm_Parm WHERE Code = 11))";
}

QString purchaseReturnSuppliers() {
    return "SELECT 5 AS Type, r.Co_Code, r.Co_Year, r.Vch_No, r.Vch, r.Vch_Date, r.Code_Ac, "
           "'Purchase Return' AS Description, '' AS Description1, COALESCE(r.Tot_Amt, 0) AS Amt, "
           "-1 AS Sign, COALESCE(r.Duedays, 0) AS Cr_Days, r.Chl_No AS Bill_No, "
           "r.Vch_Date AS Bill_Date, " +
           purchaseReturnAccount() +
           " AS P_Code, '' AS Key FROM Purchase_Return r "
           "WHERE r.Co_Code = ?";
}

QString purchaseReturnLines() {
    return "SELECT 5 AS Type, r.Co_Code, r.Co_Year, r.Vch_Date AS Vch_Date1, " +
           purchaseReturnAccount() + " AS Code_Ac1, r.Tot_Amt - " + inputTaxOf("r", "PR") +
           " AS Amt1, 1 AS Sign1 FROM Purchase_Return r "
           "WHERE r.Co_Code = ? AND COALESCE(r.Tot_Amt, 0) <> 0";
}

}  // namespace

SourceQuery sourceQuery(const QString& name, Dialect d) {
    using namespace source;
    const QHash<QString, std::function<SourceQuery()>> sources = {
        {L_Op_Bal, [d] { return SourceQuery{openingBalances(d)}; }},
        {L_Csbk_1CC, [] { return SourceQuery{cashBankParties("C", "C")}; }},
        {L_Csbk_1CB, [] { return SourceQuery{cashBankParties("B", "C")}; }},
        {L_Csbk_1DC, [] { return SourceQuery{cashBankParties("C", "D")}; }},
        {L_Csbk_1DB, [] { return SourceQuery{cashBankParties("B", "D")}; }},
        {L_Csbk_2C, [] { return SourceQuery{cashBankLines("D")}; }},
        {L_Csbk_2D, [] { return SourceQuery{cashBankLines("C")}; }},
        {L_Jv_1, [] { return SourceQuery{journalSide(true)}; }},
        {L_Jv_2, [] { return SourceQuery{journalSide(false)}; }},
        {L_Pur_Cr, [] { return SourceQuery{purchaseSuppliers()}; }},
        {L_Pur_Dr_Itm,
         [] {
             return SourceQuery{purchaseLines() + gstParts("PU", 3, -1), 4};
         }},
        {L_Sal_Dr, [] { return SourceQuery{salesParty(false)}; }},
        {Led_SlChg,
         [] {
             return SourceQuery{salesParts(false) + gstParts("SL", 4, 1), 4};
         }},
        {L_Sal_Cr_Itm, [] { return SourceQuery{salesParts(true)}; }},
        {L_Bkr_Cr, [] { return SourceQuery{salesParty(true)}; }},
        {L_Srt_Cr, [] { return SourceQuery{returnParty(false)}; }},
        {L_Bkr_Dr, [] { return SourceQuery{returnParty(true)}; }},
        {Led_SrChg,
         [] {
             return SourceQuery{returnParts() + gstParts("SR", 6, -1), 5};
         }},
        {Led_Con,
         [d] {
             return SourceQuery{consignments(d), 5};
         }},
        {L_Con_Dr_Itm, [] { return SourceQuery{consignedLines()}; }},
        {L_Prt_Dr, [] { return SourceQuery{purchaseReturnSuppliers()}; }},
        {L_Prt_Cr_Itm,
         [] {
             return SourceQuery{purchaseReturnLines() + gstParts("PR", 5, 1), 4};
         }},
    };
    const auto it = sources.find(name);
    if (it == sources.end()) throw std::invalid_argument("no ledger source " + name.toStdString());
    return it.value()();
}

}  // namespace quill::ledger
