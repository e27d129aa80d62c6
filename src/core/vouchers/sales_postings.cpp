/*
 * Posts a sales bill to the ledger and takes those postings back out. addSalesPostings debits the
 * party with the bill total and credits the broker. It adds each nonzero part of the bill to a
 * monthly total row, and credits the consignor of every consigned lot sold with a matching debit
 * on the consigned-sales row. removeSalesPostings reverses this from the bill as stored: it sums
 * and deletes the consignor rows, deletes the bill's own rows and subtracts each part from its
 * monthly row. Both sides build the parts through salesBillParts with the accounts saved in the
 * bill (Parm_Ac), so a removal undoes the same accounts the write used.
 */
#include "vouchers/sales_postings.h"

#include <QSqlRecord>

#include "ledger/monthly_totals.h"
#include "ledger/posting.h"
#include "ledger/voucher_posting.h"
#include "vouchers/sales_store.h"

namespace quill::vouchers {

using data::Money;

namespace {

// Fills the fields every monthly total row shares; the letters and the sign pick which row of the
// account is meant.
ledger::MonthlyTotal totalRow(const app::LoginInfo& login, int type, const char* letters,
                              qint64 account, const QDate& date, int sign) {
    ledger::MonthlyTotal t;
    t.Type = type;
    t.Co_Code = login.Co_Code;
    t.Co_Year = login.Co_Year;
    t.letters = letters;
    t.Code_Ac = account;
    t.Vch_Date = date;
    t.Sign = sign;
    return t;
}

// A credit part goes to the account's "SL" row, a debit part to its "SD" row, so that every
// row only ever holds amounts of its own side.
ledger::MonthlyTotal partRow(const app::LoginInfo& login, const SalesBillPart& part,
                             const QDate& date) {
    // A zero amount would count as credit, but salesBillParts drops zero parts before they get
    // here. For example, a Round_Off of -0.40 goes to the debit row as 0.40, since callers pass
    // the absolute amount.
    const bool credit = !part.amount.isNegative();
    return totalRow(login, ledger::kSales, credit ? kSalesCreditLetters : kSalesDebitLetters,
                    part.Code_Ac, date, credit ? ledger::kCredit : ledger::kDebit);
}

ledger::MonthlyTotal consignedRow(const app::LoginInfo& login, qint64 salesAccount,
                                  const QDate& date) {
    return totalRow(login, ledger::kConsignmentSale, kConsignedSalesLetters, salesAccount, date,
                    ledger::kDebit);
}

// The consignor rows of a bill carry the consignment's year and number, so they are found
// by the bill's key and a date within the bill's year.
QString consignorRowsCondition(const app::LoginInfo& login, const SalesBill& bill,
                               QVariantList* params) {
    *params << login.Co_Code << int(ledger::kConsignmentSale) << consignorKey(bill.Bill_No);
    // With both year dates known, a consignor row is matched anywhere in the year; otherwise only
    // on the bill date itself. The parameters are appended in the order of the placeholders
    // returned.
    if (login.Op_Date.isValid() && login.Cl_Date.isValid()) {
        *params << data::dateValue(login.Op_Date) << data::dateValue(login.Cl_Date);
        return "Co_Code = ? AND Type = ? AND Key = ? AND Vch_Date >= ? AND Vch_Date <= ?";
    }
    *params << data::dateValue(bill.Bill_Date);
    return "Co_Code = ? AND Type = ? AND Key = ? AND Vch_Date = ?";
}

QDate monthStart(const QDate& d) { return QDate(d.year(), d.month(), 1); }

// The latest date of the other bills of the month that have a part on the row of `part`.
QDate latestOtherBill(data::Database& db, const app::LoginInfo& login, const SalesBill& stored,
                      const SalesBillPart& part) {
    // The month runs from its first day to the day before the next month's first day, which covers
    // months of any length.
    const QDate first = monthStart(stored.Bill_Date);
    std::vector<qint64> bills;
    db.each(
        "SELECT Bill_No FROM Sales WHERE Co_Code = ? AND Co_Year = ? AND Bill_Date >= ? AND "
        "Bill_Date <= ? AND Bill_No <> ? ORDER BY Bill_Date DESC, Bill_No DESC",
        {login.Co_Code, login.Co_Year, data::dateValue(first),
         data::dateValue(first.addMonths(1).addDays(-1)), stored.Bill_No},
        [&](const QSqlQuery& q) { bills.push_back(data::toInt(q.value(0))); });
    // Bills come newest first, so the first one with a part of the same account and side gives the
    // latest date. Its parts are rebuilt from its own posted accounts, and an invalid date is
    // returned when none matches.
    for (qint64 billNo : bills) {
        const auto other = loadSalesBillHeader(db, login.Co_Code, login.Co_Year, billNo);
        if (!other) continue;
        for (const SalesBillPart& p : salesBillParts(*other, postedAccounts(*other)))
            if (p.Code_Ac == part.Code_Ac && p.amount.isNegative() == part.amount.isNegative())
                return other->Bill_Date;
    }
    return QDate();
}

// The latest date of the other bills of the month that sold consigned lots on the account.
QDate latestOtherConsignedSale(data::Database& db, const app::LoginInfo& login,
                               const SalesBill& stored) {
    const QDate first = monthStart(stored.Bill_Date);
    // The LIKE keeps only consignor rows of sales (return keys start "CON_SRT"), and the key test
    // leaves out this bill's own rows.
    return data::toDate(db.scalar(
        "SELECT MAX(Vch_Date) FROM Ledr_Data WHERE Co_Code = ? AND Type = ? AND P_Code = ? AND "
        "Key LIKE 'CON_SAL%' AND Key <> ? AND Vch_Date >= ? AND Vch_Date <= ?",
        {login.Co_Code, int(ledger::kConsignmentSale), stored.Sl_Code, consignorKey(stored.Bill_No),
         data::dateValue(first), data::dateValue(first.addMonths(1).addDays(-1))}));
}

}  // namespace

// The WHERE keeps codes within 2 to 8, which index the nine-slot array; a parameter with no row
// stays at account 0.
SalesParameterAccounts readSalesParameters(data::Database& db) {
    SalesParameterAccounts p;
    for (const QSqlRecord& r :
         db.rows("SELECT Code, Code_Ac FROM Parm_Parm WHERE Code >= 2 AND Code <= 8"))
        p.account.at(size_t(data::toInt(r.value("Code")))) = data::toInt(r.value("Code_Ac"));
    return p;
}

// The accounts saved with the bill, not the current parameters, so a reversal hits exactly the
// accounts the bill was posted to.
SalesParameterAccounts postedAccounts(const SalesBill& bill) {
    SalesParameterAccounts p;
    p.account = bill.Parm_Ac;
    return p;
}

bool brokerIsPosted(const SalesBill& bill) {
    // The broker is posted only with a broker code, a valid brokerage date and an amount above
    // zero.
    return bill.BK_Code > 0 && bill.Bk_Date.isValid() && bill.Bk_Amt > Money();
}

std::vector<SalesBillPart> salesBillParts(const SalesBill& bill,
                                          const SalesParameterAccounts& parameters) {
    // Brokerage enters as a negative part, so it lands on the debit row. Part 6 nets the charges:
    // Oth_Chg1 50, Oth_Chg2 -10 and Disc_Amt 100 give -60, a debit. The GST heads take codes 13 to
    // 15 with their own accounts.
    const Money brokerage = brokerIsPosted(bill) ? bill.Bk_Amt : Money();
    const SalesBillPart all[] = {
        {0, bill.Sl_Code, bill.Net_Amt},
        {2, parameters[2], bill.Round_Off},
        {3, parameters[3], bill.ST_Amt},
        {4, parameters[4], bill.Sur_Amt},
        {5, parameters[5], bill.Del_Amt},
        {6, parameters[6], bill.Oth_Chg1 + bill.Oth_Chg2 - bill.Disc_Amt},
        {7, parameters[7], bill.CST_Amt},
        {8, parameters[8], -brokerage},
        {13, bill.Gst_Ac[0], bill.Gst_Amt[0]},
        {14, bill.Gst_Ac[1], bill.Gst_Amt[1]},
        {15, bill.Gst_Ac[2], bill.Gst_Amt[2]},
    };
    // Zero parts are left out, so no monthly row is touched for them.
    std::vector<SalesBillPart> parts;
    for (const SalesBillPart& p : all)
        if (!p.amount.isZero()) parts.push_back(p);
    return parts;
}

QString consignorKey(qint64 billNo) {
    // Bill 42 gives "CON_SAL000042"; numbers longer than six digits are kept whole.
    return "CON_SAL" + QString::number(billNo).rightJustified(6, '0');
}

QString consignorReturnKey(qint64 billNo) {
    return "CON_SRT" + QString::number(billNo).rightJustified(6, '0');
}

void removeSalesPostings(data::Database& db, const app::LoginInfo& login, const SalesBill& stored) {
    QVariantList params;
    const QString consignor = consignorRowsCondition(login, stored, &params);
    // What the bill credited its consignors is what it debited to the "CS" row.
    const Money consigned = Money::fromVariant(db.scalar(
        "SELECT CAST(SUM(Sign * Amt) AS BIGINT) FROM Ledr_Data WHERE " + consignor, params));
    // The consigned sum has to be read before this delete removes the rows it comes from.
    db.exec("DELETE FROM Ledr_Data WHERE " + consignor, params);
    // The bill's party and broker rows, found by its type and voucher number.
    db.exec("DELETE FROM Ledr_Data WHERE Co_Code = ? AND Co_Year = ? AND Type = ? AND Vch_No = ?",
            {login.Co_Code, login.Co_Year, int(ledger::kSales), stored.Bill_No});

    for (const SalesBillPart& part : salesBillParts(stored, postedAccounts(stored))) {
        // Parts without an account are skipped. The amount is passed as its absolute value because
        // partRow already chose the side.
        if (part.Code_Ac == 0) continue;
        ledger::subtractFromMonthlyTotal(db, partRow(login, part, stored.Bill_Date),
                                         part.amount.abs(), true,
                                         latestOtherBill(db, login, stored, part));
    }
    // The consigned-sales row is only reduced when consignor rows were actually found.
    if (!consigned.isZero())
        ledger::subtractFromMonthlyTotal(db, consignedRow(login, stored.Sl_Code, stored.Bill_Date),
                                         consigned, true,
                                         latestOtherConsignedSale(db, login, stored));
}

// Rows and monthly amounts are gathered first and written in one post call.
void writeSalesPostings(data::Database& db, const app::LoginInfo& login, const SalesBill& bill,
                        const std::vector<Money>& lineAmounts) {
    ledger::VoucherPosting posting;
    addSalesPostings(db, login, bill, lineAmounts, posting);
    posting.post(db);
}

void addSalesPostings(data::Database& db, const app::LoginInfo& login, const SalesBill& bill,
                      const std::vector<Money>& lineAmounts, ledger::VoucherPosting& posting) {
    // Relies on the bill's Parm_Ac, so the caller has to fill it before posting.
    const SalesParameterAccounts parameters = postedAccounts(bill);
    ledger::PostingRow party;
    party.Type = ledger::kSales;
    party.Co_Code = login.Co_Code;
    party.Co_Year = login.Co_Year;
    party.Vch_No = bill.Bill_No;
    party.Vch = bill.Vch;
    party.Vch_Date = bill.Bill_Date;
    party.Code_Ac = bill.Code_Ac;
    party.Description = "Sales";
    party.Description1 = "";
    party.Amt = bill.Tot_Amt.abs();
    // A negative total credits the party with its absolute value.
    party.Sign = bill.Tot_Amt.isNegative() ? ledger::kCredit : ledger::kDebit;
    party.Cr_Days = bill.Duedays;
    party.Bill_No = bill.Chl_No;
    party.Bill_Date = bill.Chl_Date;
    party.P_Code = bill.Sl_Code;
    party.Key = "";
    posting.row(party);

    if (brokerIsPosted(bill)) {
        // A copy of the party row, so it shares the voucher, date, challan and due days; only the
        // account, amount, side and P_Code differ.
        ledger::PostingRow broker = party;
        broker.Code_Ac = bill.BK_Code;
        broker.Amt = bill.Bk_Amt;
        broker.Sign = ledger::kCredit;
        broker.P_Code = parameters[8];
        posting.row(broker);
    }

    for (const SalesBillPart& part : salesBillParts(bill, parameters))
        posting.monthly(partRow(login, part, bill.Bill_Date), part.amount.abs());

    Money consigned;
    // lineAmounts is matched to lines by index, and the loop stops at the shorter of the two.
    for (size_t i = 0; i < bill.lines.size() && i < lineAmounts.size(); ++i) {
        const SalesLine& line = bill.lines[i];
        const Money amount = lineAmounts[i];
        // Lines without a lot, or with a zero or negative amount, credit no consignor.
        if (!line.hasLot() || amount <= Money()) continue;
        const auto lot = db.rows(
            "SELECT Category, PCo_Year, PVch_No FROM Item_Mast WHERE Co_Code = ? AND Code_It = ?",
            {login.Co_Code, line.Code_It});
        // Only lots of category 0 (consignment) go on. PCo_Year and PVch_No name the consignment
        // voucher the lot came in on.
        if (lot.empty() || lot.front().value("Category").isNull() ||
            data::toInt(lot.front().value("Category")) != 0)
            continue;
        const auto consignment = db.rows(
            "SELECT Co_Year, Vch_No, Vch, Code_Ac FROM Consignment "
            "WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
            {login.Co_Code, data::text(lot.front().value("PCo_Year")),
             data::toInt(lot.front().value("PVch_No"))});
        // Exactly one consignment with a party account is needed; any other result skips the line.
        if (consignment.size() != 1 || data::toInt(consignment.front().value("Code_Ac")) == 0)
            continue;
        const QSqlRecord& c = consignment.front();
        ledger::PostingRow row;
        row.Type = ledger::kConsignmentSale;
        row.Co_Code = login.Co_Code;
        // The row carries the consignment's year and number but the bill's date and consignor key.
        // That is how consignorRowsCondition finds it again.
        row.Co_Year = data::text(c.value("Co_Year"));
        row.Vch_No = data::toInt(c.value("Vch_No"));
        row.Vch = data::text(c.value("Vch"));
        row.Vch_Date = bill.Bill_Date;
        row.Code_Ac = data::toInt(c.value("Code_Ac"));
        row.Description = "Consignment";
        row.Description1 = "";
        row.Amt = amount;
        row.Sign = ledger::kCredit;
        row.Cr_Days = 0;
        row.Bill_No = "";
        row.P_Code = bill.Sl_Code;
        row.Key = consignorKey(bill.Bill_No);
        posting.row(row);
        consigned += amount;
    }
    // The debit here equals the total credited to consignors, which is the sum removeSalesPostings
    // reads back.
    posting.monthly(consignedRow(login, bill.Sl_Code, bill.Bill_Date), consigned);
}

}  // namespace quill::vouchers
