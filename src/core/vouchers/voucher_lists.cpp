// The numbers, browse lists and lot lookups of the voucher kinds, as the windows ask for them:
// the next serial and shown number of a kind's series, whether a shown number is taken, the
// vouchers of the year with their parties and the lots a line may take. The saves are the
// kinds' (the *_store.cpp files).

#include <QSqlRecord>
#include <algorithm>

#include "data/dialect.h"
#include "data/numbering.h"
#include "vouchers/cash_bank.h"
#include "vouchers/consignment.h"
#include "vouchers/journal.h"
#include "vouchers/purchase_store.h"
#include "vouchers/sales_store.h"
#include "vouchers/stock_lines.h"
#include "vouchers/stock_vouchers.h"
#include "vouchers/voucher_kernel.h"

namespace quill::vouchers {

using data::Database;

namespace {

// The next shown number of the series named as its table.
QString nextNumberIn(Database& db, const QString& table, int Co_Code, const QString& Co_Year) {
    return data::Max_Vch(db, data::VoucherSeries(table, table, Co_Code, Co_Year));
}

// The year's vouchers of a table with a party, as entries of another list's type.
template <class Entry>
std::vector<Entry> listAs(Database& db, const QString& table, const QString& serialColumn,
                          const QString& dateColumn, int Co_Code, const QString& Co_Year) {
    // Each StockListEntry is copied into Entry by brace initialisation, so Entry's first seven
    // members must take serial, Vch, date, Code_Ac, Ac_Name, City and amount in that order.
    std::vector<Entry> out;
    for (const StockListEntry& e :
         stock::listWithParty(db, table, serialColumn, dateColumn, Co_Code, Co_Year))
        out.push_back({e.serial, e.Vch, e.date, e.Code_Ac, e.Ac_Name, e.City, e.amount});
    return out;
}

// The rows of the year's vouchers of `table` (and `where`) with their accounts, as the find
// lists show them: serial, number, account name and city, date and amount.
template <class Row>
std::vector<Row> findRows(Database& db, const QString& table, const QString& where,
                          const QVariantList& params) {
    // `where` is appended after the company and year filter, so it must begin with " AND", and its
    // placeholders follow those two in `params`. The inner join leaves out vouchers whose Code_Ac
    // has no Acct_Mast row. Each table row gives one result, so a voucher stored as several Sr_No
    // rows appears once per row. Row is brace-initialised from an int, three texts, a date and a
    // Money.
    std::vector<Row> out;
    for (const QSqlRecord& r :
         db.rows("SELECT a.Vch_No, a.Vch, b.Ac_Name, b.City, a.Vch_Date, a.Vch_Amt FROM " + table +
                     " a JOIN Acct_Mast b ON b.Code_Ac = a.Code_Ac WHERE a.Co_Code = ? AND "
                     "a.Co_Year = ?" +
                     where + " ORDER BY a.Vch, a.Vch_No, a.Sr_No",
                 params))
        out.push_back({data::toInt(r.value(0)), data::text(r.value(1)), data::text(r.value(2)),
                       data::text(r.value(3)), data::toDate(r.value(4)),
                       data::Money::fromVariant(r.value(5))});
    return out;
}

}  // namespace

// ---- journal

qint64 nextJournalSerial(Database& db, int Co_Code, const QString& Co_Year) {
    // The three Vch values kYearEndJournal, kClosingStockJournal and kOpeningStockJournal are left
    // out of the maximum, so those journals' serials do not move the series of the other journals.
    return data::Max_code(
        db,
        "SELECT MAX(Vch_No) FROM Trnj_Data WHERE Co_Code = ? AND Co_Year = ? AND Vch NOT IN "
        "(?, ?, ?)",
        {Co_Code, Co_Year, kYearEndJournal, kClosingStockJournal, kOpeningStockJournal});
}
bool journalNumberTaken(Database& db, int Co_Code, const QString& Co_Year, const QString& Vch,
                        qint64 exceptVch_No) {
    return vchTakenIn(db, "Trnj_Data", "Vch_No", Co_Code, Co_Year, Vch, exceptVch_No);
}
// Trnj_Data holds several rows per voucher. Grouping by Vch_No gives one entry per voucher. Where
// a voucher's rows differ, MIN picks the smallest value, so Code and Sign come from a single row
// only when the rows agree.
std::vector<JournalListEntry> listJournals(Database& db, int Co_Code, const QString& Co_Year) {
    std::vector<JournalListEntry> out;
    for (const QSqlRecord& r :
         db.rows("SELECT Vch_No, MIN(Vch), MIN(Vch_Date), MIN(Code), MIN(Sign) FROM Trnj_Data "
                 "WHERE Co_Code = ? AND Co_Year = ? GROUP BY Vch_No ORDER BY MIN(Vch), Vch_No",
                 {Co_Code, Co_Year}))
        out.push_back({data::toInt(r.value(0)), data::text(r.value(1)), data::toDate(r.value(2)),
                       data::toInt(r.value(3)), data::text(r.value(4))});
    return out;
}
std::vector<JournalFindRow> journalFindRows(Database& db, int Co_Code, const QString& Co_Year) {
    // No extra condition is passed, so every row of every journal of the year is listed, one line
    // per Trnj_Data row.
    return findRows<JournalFindRow>(db, "Trnj_Data", QString(), {Co_Code, Co_Year});
}

// ---- bank and cash

qint64 nextCashBankSerial(Database& db, int Co_Code, const QString& Co_Year, const QString& book,
                          const QString& sign) {
    // The maximum is taken only over rows with the same Type and Sign, so each book and direction
    // keeps its own serial series.
    return data::Max_code(db,
                          "SELECT MAX(Vch_No) FROM Tran_Data WHERE Co_Code = ? AND Co_Year = ? "
                          "AND Type = ? AND Sign = ?",
                          {Co_Code, Co_Year, book, sign});
}
bool cashBankNumberTaken(Database& db, int Co_Code, const QString& Co_Year, const QString& book,
                         const QString& sign, const QString& Vch, qint64 exceptVch_No) {
    // Only the given Vch is trimmed; the stored column is compared as it is. Rows with serial
    // exceptVch_No are ignored, so saving an edited voucher again under its own number does not
    // count as taken.
    return db.exists(
        "SELECT 1 FROM Tran_Data WHERE Co_Code = ? AND Co_Year = ? AND Type = ? AND Sign = ? "
        "AND Vch = ? AND Vch_No <> ?",
        {Co_Code, Co_Year, book, sign, Vch.trimmed(), exceptVch_No});
}
std::vector<CashBankListEntry> listCashBank(Database& db, int Co_Code, const QString& Co_Year,
                                            const QString& book, const QString& sign) {
    std::vector<CashBankListEntry> out;
    // One entry per serial, grouped as in the journal list; Cb_Code is the smallest among the
    // voucher's rows.
    for (const QSqlRecord& r :
         db.rows("SELECT Vch_No, MIN(Vch), MIN(Vch_Date), MIN(Cb_Code) FROM Tran_Data WHERE "
                 "Co_Code = ? AND Co_Year = ? AND Type = ? AND Sign = ? GROUP BY Vch_No "
                 "ORDER BY MIN(Vch), Vch_No",
                 {Co_Code, Co_Year, book, sign}))
        out.push_back({data::toInt(r.value(0)), data::text(r.value(1)), data::toDate(r.value(2)),
                       data::toInt(r.value(3))});
    return out;
}
std::vector<CashBankFindRow> cashBankFindRows(Database& db, int Co_Code, const QString& Co_Year,
                                              const QString& book, const QString& sign) {
    // The two extra placeholders of the condition take `book` and `sign`, after the company and
    // year.
    return findRows<CashBankFindRow>(db, "Tran_Data", " AND a.Type = ? AND a.Sign = ?",
                                     {Co_Code, Co_Year, book, sign});
}

// ---- purchase

QDate defaultPurchaseDate(const app::LoginInfo& login, const QDate& today) {
    // Today is kept when it lies within Op_Date to Cl_Date, both ends included. Any day before the
    // opening or after the closing date gives Cl_Date.
    return today >= login.Op_Date && today <= login.Cl_Date ? today : login.Cl_Date;
}
qint64 nextPurchaseSerial(Database& db, int Co_Code, const QString& Co_Year) {
    // Purchases number their serials in Vch_No; sales and sales returns use Bill_No instead.
    return nextSerialIn(db, "Purchase", "Vch_No", Co_Code, Co_Year);
}
QString nextPurchaseNumber(Database& db, int Co_Code, const QString& Co_Year) {
    return nextNumberIn(db, "Purchase", Co_Code, Co_Year);
}
bool purchaseNumberTaken(Database& db, int Co_Code, const QString& Co_Year, const QString& Vch,
                         qint64 exceptVch_No) {
    return vchTakenIn(db, "Purchase", "Vch_No", Co_Code, Co_Year, Vch, exceptVch_No);
}
std::vector<PurchaseListEntry> listPurchases(Database& db, int Co_Code, const QString& Co_Year) {
    return listAs<PurchaseListEntry>(db, "Purchase", "Vch_No", "Vch_Date", Co_Code, Co_Year);
}

// ---- consignment

qint64 nextConsignmentSerial(Database& db, int Co_Code, const QString& Co_Year) {
    return nextSerialIn(db, "Consignment", "Vch_No", Co_Code, Co_Year);
}
QString nextConsignmentNumber(Database& db, int Co_Code, const QString& Co_Year) {
    return nextNumberIn(db, "Consignment", Co_Code, Co_Year);
}
bool consignmentNumberTaken(Database& db, int Co_Code, const QString& Co_Year, const QString& Vch,
                            qint64 exceptVch_No) {
    return vchTakenIn(db, "Consignment", "Vch_No", Co_Code, Co_Year, Vch, exceptVch_No);
}

// ---- sales bill

QDate defaultSalesBillDate(const app::LoginInfo& login, const QDate& today) {
    // Unlike the purchase default, today is replaced by Cl_Date only when both year dates are
    // valid; if either is invalid, today is returned unchanged.
    if (login.Op_Date.isValid() && login.Cl_Date.isValid() &&
        (today < login.Op_Date || today > login.Cl_Date))
        return login.Cl_Date;
    return today;
}
qint64 nextSalesBillNo(Database& db, int Co_Code, const QString& Co_Year) {
    return nextSerialIn(db, "Sales", "Bill_No", Co_Code, Co_Year);
}
QString nextSalesVch(Database& db, int Co_Code, const QString& Co_Year) {
    return nextNumberIn(db, "Sales", Co_Code, Co_Year);
}
bool salesVchTaken(Database& db, int Co_Code, const QString& Co_Year, const QString& Vch,
                   qint64 exceptBill_No) {
    return vchTakenIn(db, "Sales", "Bill_No", Co_Code, Co_Year, Vch, exceptBill_No);
}
std::vector<SalesListEntry> listSalesBills(Database& db, int Co_Code, const QString& Co_Year) {
    // Sales keeps its serial in Bill_No and its date in Bill_Date, so those columns are named for
    // the party list.
    return listAs<SalesListEntry>(db, "Sales", "Bill_No", "Bill_Date", Co_Code, Co_Year);
}

// ---- sales return

qint64 nextSalesReturnNo(Database& db, int Co_Code, const QString& Co_Year) {
    return nextSerialIn(db, "Sales_Return", "Bill_No", Co_Code, Co_Year);
}
QString nextSalesReturnVch(Database& db, int Co_Code, const QString& Co_Year) {
    return nextNumberIn(db, "Sales_Return", Co_Code, Co_Year);
}
bool salesReturnVchTaken(Database& db, int Co_Code, const QString& Co_Year, const QString& Vch,
                         qint64 exceptBill_No) {
    return vchTakenIn(db, "Sales_Return", "Bill_No", Co_Code, Co_Year, Vch, exceptBill_No);
}
std::vector<StockListEntry> listSalesReturns(Database& db, int Co_Code, const QString& Co_Year) {
    // Returned as StockListEntry directly, with no copy into another entry type.
    return stock::listWithParty(db, "Sales_Return", "Bill_No", "Bill_Date", Co_Code, Co_Year);
}

// ---- purchase return

qint64 nextPurchaseReturnNo(Database& db, int Co_Code, const QString& Co_Year) {
    return nextSerialIn(db, "Purchase_Return", "Vch_No", Co_Code, Co_Year);
}
QString nextPurchaseReturnVch(Database& db, int Co_Code, const QString& Co_Year) {
    return nextNumberIn(db, "Purchase_Return", Co_Code, Co_Year);
}
bool purchaseReturnVchTaken(Database& db, int Co_Code, const QString& Co_Year, const QString& Vch,
                            qint64 exceptVch_No) {
    return vchTakenIn(db, "Purchase_Return", "Vch_No", Co_Code, Co_Year, Vch, exceptVch_No);
}
std::vector<StockListEntry> listPurchaseReturns(Database& db, int Co_Code, const QString& Co_Year) {
    return stock::listWithParty(db, "Purchase_Return", "Vch_No", "Vch_Date", Co_Code, Co_Year);
}

// ---- stock damage

qint64 nextDamageVchNo(Database& db, int Co_Code, const QString& Co_Year) {
    return nextSerialIn(db, "Stok_Aduj", "Vch_No", Co_Code, Co_Year);
}
QString nextDamageVch(Database& db, int Co_Code, const QString& Co_Year) {
    return nextNumberIn(db, "Stok_Aduj", Co_Code, Co_Year);
}
bool damageVchTaken(Database& db, int Co_Code, const QString& Co_Year, const QString& Vch,
                    qint64 exceptVch_No) {
    return vchTakenIn(db, "Stok_Aduj", "Vch_No", Co_Code, Co_Year, Vch, exceptVch_No);
}

// ---- purchase return: the house's own lots

std::vector<StockLot> purchaseReturnLots(data::Database& db, int Co_Code, const QString& Co_Year,
                                         qint64 exceptVch_No) {
    // When a stored return is being edited (serial above zero), its own chests per lot are
    // gathered from its detail lines. A new return passes an empty map.
    std::map<qint64, int> own;
    if (exceptVch_No > 0)
        own = stock::chestsByLot(stock::loadLines(db, "Purchase_Return_Detl", "Vch_No",
                                                  {Co_Code, Co_Year, exceptVch_No}));
    // The balance query takes every lot of the company with a nonzero Category, whatever the year,
    // since only Co_Code is bound. The damage lot query selects the same eleven columns in the
    // same order.
    return stock::lotsWithPending(
        db,
        "SELECT i.Code_It, i.It_Code, i.Code_Gard, g.Gard_Name, i.Code_Grad, r.Grad_Name, "
        "i.Invoice, i.Per_Chest, b.Chest_In, b.Chest_Out, b.Short_In - b.Short_Out "
        "FROM Stok_Bal b JOIN Item_Mast i ON i.Co_Code = b.Co_Code AND i.Code_It = b.Code_It "
        "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
        "LEFT JOIN Grad_Mast r ON r.Code_Grad = i.Code_Grad "
        "WHERE b.Co_Code = ? AND i.Category <> 0 ORDER BY i.It_Code",
        {Co_Code}, own);
}

// ---- stock damage: its sources and their lots

std::vector<DamageSource> damageSources(data::Database& db, int Co_Code, const QString& Co_Year,
                                        bool consignment) {
    std::vector<DamageSource> out;
    // Consignment sources give Cn_No as the reference and Cn_Date as both the voucher and
    // reference date. Purchase sources give their Vch_Date, Lr_No and Lr_Date. The left join keeps
    // sources without an account row, leaving their name and city empty.
    const QString sql =
        consignment ? "SELECT a.Vch_No, a.Vch, a.Cn_Date, a.Code_Ac, b.Ac_Name, b.City, a.Cn_No, "
                      "a.Cn_Date FROM Consignment a LEFT JOIN Acct_Mast b ON b.Code_Ac = a.Code_Ac "
                      "WHERE a.Co_Code = ? AND a.Co_Year = ? ORDER BY a.Vch"
                    : "SELECT a.Vch_No, a.Vch, a.Vch_Date, a.Code_Ac, b.Ac_Name, b.City, a.Lr_No, "
                      "a.Lr_Date FROM Purchase a LEFT JOIN Acct_Mast b ON b.Code_Ac = a.Code_Ac "
                      "WHERE a.Co_Code = ? AND a.Co_Year = ? ORDER BY a.Vch";
    db.each(sql, {Co_Code, Co_Year}, [&](const QSqlQuery& q) {
        DamageSource s;
        s.Vch_No = data::toInt(q.value(0));
        s.Vch = data::text(q.value(1));
        s.date = data::toDate(q.value(2));
        s.Code_Ac = data::toInt(q.value(3));
        s.Ac_Name = data::text(q.value(4));
        s.City = data::text(q.value(5));
        s.Ref_No = data::text(q.value(6));
        s.Ref_Date = data::toDate(q.value(7));
        out.push_back(s);
    });
    return out;
}

std::vector<StockLot> damageLots(data::Database& db, int Co_Code, const QString& Co_Year,
                                 bool consignment, qint64 sourceVch_No, qint64 exceptVch_No) {
    // As with purchase returns, the chests a stored damage voucher already holds per lot are
    // gathered only when exceptVch_No is above zero.
    std::map<qint64, int> own;
    if (exceptVch_No > 0)
        own = stock::chestsByLot(
            stock::loadLines(db, "Stok_Aduj_Detl", "Vch_No", {Co_Code, Co_Year, exceptVch_No}));
    // Only lots on the lines of the one source voucher are offered. DISTINCT lists a lot used on
    // several lines once. The inner join to Stok_Bal drops lots with no balance row. Consignment
    // lines keep lots of Category 0, purchase lines those of any other Category.
    return stock::lotsWithPending(
        db,
        QString("SELECT DISTINCT i.Code_It, i.It_Code, i.Code_Gard, g.Gard_Name, "
                "i.Code_Grad, r.Grad_Name, i.Invoice, i.Per_Chest, b.Chest_In, b.Chest_Out, "
                "b.Short_In - b.Short_Out FROM %1 c "
                "JOIN Item_Mast i ON i.Co_Code = c.Co_Code AND i.Code_It = c.Code_It "
                "JOIN Stok_Bal b ON b.Co_Code = i.Co_Code AND b.Code_It = i.Code_It "
                "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
                "LEFT JOIN Grad_Mast r ON r.Code_Grad = i.Code_Grad "
                "WHERE c.Co_Code = ? AND c.Co_Year = ? AND c.Vch_No = ? AND i.Category %2 "
                "ORDER BY i.It_Code")
            .arg(consignment ? "Consignment_Detl" : "Purchase_Detl", consignment ? "= 0" : "<> 0"),
        {Co_Code, Co_Year, sourceVch_No}, own);
}

// The amount is the sum of the voucher's detail Amounts, cast to BIGINT in SQL and then rounded to
// a whole amount half up. No account is read, so the party fields of each entry keep their
// defaults.
std::vector<StockListEntry> listDamages(data::Database& db, int Co_Code, const QString& Co_Year) {
    std::vector<StockListEntry> out;
    db.each(
        "SELECT a.Vch_No, a.Vch, a.Vch_Date, (SELECT CAST(SUM(d.Amount) AS BIGINT) FROM "
        "Stok_Aduj_Detl d WHERE d.Co_Code = a.Co_Code AND d.Co_Year = a.Co_Year AND "
        "d.Vch_No = a.Vch_No) FROM Stok_Aduj a WHERE a.Co_Code = ? AND a.Co_Year = ? "
        "ORDER BY a.Vch, a.Vch_No",
        {Co_Code, Co_Year}, [&](const QSqlQuery& q) {
            StockListEntry e;
            e.serial = data::toInt(q.value(0));
            e.Vch = data::text(q.value(1));
            e.date = data::toDate(q.value(2));
            e.amount = wholeAmountHalfUp(Money::fromVariant(q.value(3)));
            out.push_back(e);
        });
    return out;
}

// ---- consignments and their account sales

std::vector<ConsignmentListEntry> listConsignments(Database& db, int Co_Code,
                                                   const QString& Co_Year) {
    // Ac_No comes from the voucher's Con_Status row through a left join, and Sold is the sum of
    // Chest_Qty over its Cstatus rows. Values are read by column name.
    std::vector<ConsignmentListEntry> out;
    for (const QSqlRecord& r : db.rows(
             "SELECT c.Vch_No, c.Vch, c.Cn_Date, a.Ac_Name, a.City, s.Ac_No, s.Tot_Chest, "
             "(SELECT SUM(x.Chest_Qty) FROM Cstatus x WHERE x.Co_Code = c.Co_Code AND "
             "x.Co_Year = c.Co_Year AND x.Vch_No = c.Vch_No) AS Sold "
             "FROM Consignment c LEFT JOIN Acct_Mast a ON a.Code_Ac = c.Code_Ac "
             "LEFT JOIN Con_Status s ON s.Co_Code = c.Co_Code AND s.Co_Year = c.Co_Year AND "
             "s.Vch_No = c.Vch_No WHERE c.Co_Code = ? AND c.Co_Year = ? ORDER BY c.Vch, c.Vch_No",
             {Co_Code, Co_Year})) {
        ConsignmentListEntry e;
        e.Vch_No = data::toInt(r.value("Vch_No"));
        e.Vch = data::text(r.value("Vch"));
        e.Cn_Date = data::toDate(r.value("Cn_Date"));
        e.Ac_Name = data::text(r.value("Ac_Name"));
        e.City = data::text(r.value("City"));
        e.Ac_No = data::text(r.value("Ac_No"));
        // A consignment without an account sale number is labelled as fully sold when its sold
        // chests equal Tot_Chest. For example, Tot_Chest 40 with Cstatus rows of 25 and 15 gives
        // the label. With no Cstatus rows, Sold is NULL and the label is not set.
        if (e.Ac_No.isEmpty() && !r.value("Sold").isNull() &&
            data::toInt(r.value("Sold")) == data::toInt(r.value("Tot_Chest")))
            e.Ac_No = "All Item Sold";
        out.push_back(e);
    }
    return out;
}

// Lists the serials of the year's consignments that have a Con_Status row.
std::vector<qint64> listAccountSales(Database& db, int Co_Code, const QString& Co_Year) {
    std::vector<qint64> out;
    for (const QSqlRecord& r :
         db.rows("SELECT Vch_No FROM Con_Status WHERE Co_Code = ? AND Co_Year = ? ORDER BY Vch_No",
                 {Co_Code, Co_Year}))
        out.push_back(data::toInt(r.value(0)));
    return out;
}

// Ac1 is the run of non-digits before the first digit, and No is the first run of digits. Ac2
// counts every character from the first digit to the end, not just the digits. "AS0042" gives
// "AS", 4 and 42. "AS12X" gives "AS", 3 and 12. "ABC" gives "ABC", 0 and 0.
AccountSaleNumber accountSaleSeries(const QString& Ac_No) {
    AccountSaleNumber n;
    n.Ac_No = Ac_No.trimmed();
    int first = 0;
    while (first < n.Ac_No.size() && !n.Ac_No[first].isDigit()) ++first;
    n.Ac1 = n.Ac_No.left(first);
    int end = first;
    while (end < n.Ac_No.size() && n.Ac_No[end].isDigit()) ++end;
    n.Ac2 = int(n.Ac_No.size()) - first;
    n.No = end > first ? n.Ac_No.mid(first, end - first).toInt() : 0;
    return n;
}

// Takes the year's row with the highest No among those with a non-empty Ac_No, adds one, and pads
// it with zeros to Ac2 digits, clamped to 1 through 7. For example, "AS", 4 and 42 give "AS0043".
// The width is a minimum only: No 10000 with width 4 gives "AS10000". With no such row, the
// default-built number is returned unchanged.
AccountSaleNumber nextAccountSaleNumber(Database& db, int Co_Code, const QString& Co_Year) {
    AccountSaleNumber n;
    const auto rows = db.rows(
        "SELECT Ac1, Ac2, No FROM Con_Status WHERE Co_Code = ? AND Co_Year = ? AND "
        "COALESCE(Ac_No, '') <> '' AND COALESCE(No, 0) <> 0 ORDER BY No DESC LIMIT 1",
        {Co_Code, Co_Year});
    if (rows.empty()) return n;
    n.Ac1 = data::text(rows.front().value(0));
    n.Ac2 = std::clamp(int(data::toInt(rows.front().value(1))), 1, 7);
    n.No = int(data::toInt(rows.front().value(2))) + 1;
    n.Ac_No = n.Ac1 + QString("%1").arg(n.No, n.Ac2, 10, QChar('0'));
    return n;
}

// When the year has no number yet, the prefix and width come from another year of the company.
// That year is the one with the latest Comp_Mast Op_Date, taking its highest No, and numbering
// starts again at 1, so "AS0123" last year proposes "AS0001". Years without a Comp_Mast row are
// skipped by the inner join. With no earlier number at all, the result is "0001".
QString proposedAccountSaleNumber(Database& db, int Co_Code, const QString& Co_Year) {
    const AccountSaleNumber next = nextAccountSaleNumber(db, Co_Code, Co_Year);
    if (!next.Ac_No.isEmpty()) return next.Ac_No;
    QString prefix;
    int digits = 4;
    const auto rows = db.rows(
        "SELECT s.Ac1, s.Ac2 FROM Con_Status s JOIN Comp_Mast c ON c.Co_Code = s.Co_Code AND "
        "c.Co_Year = s.Co_Year WHERE s.Co_Code = ? AND s.Co_Year <> ? AND "
        "COALESCE(s.Ac_No, '') <> '' AND COALESCE(s.No, 0) <> 0 ORDER BY c.Op_Date DESC, "
        "s.No DESC LIMIT 1",
        {Co_Code, Co_Year});
    if (!rows.empty()) {
        prefix = data::text(rows.front().value(0));
        digits = std::clamp(int(data::toInt(rows.front().value(1))), 1, 7);
    }
    return prefix + QString("%1").arg(1, digits, 10, QChar('0'));
}

}  // namespace quill::vouchers
