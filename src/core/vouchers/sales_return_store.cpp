/*
 * Saves, loads and deletes sales returns, which bring sold lots back into stock. A return uses the
 * sales bill's header columns, totals and parts, with the brokerage basis forced to "PKG" on
 * loading, preparing and totalling. returnKind() adapts the shared stock voucher kind;
 * saveSalesReturn and deleteSalesReturn run it. On save it prepares the form, checks the return
 * against the books (challan, closed lots, returnable chests, totals, tax, part accounts), writes
 * the lines and tax, and posts the party, broker, monthly part rows and consignor rows.
 * removePostings and addPostings both read the return's detail lines from Sales_Return_Detl to
 * find consigned value, so those lines must be in the table while either runs.
 */
#include <QSqlRecord>

#include "data/dialect.h"
#include "data/input_ranges.h"
#include "data/numbering.h"
#include "data/table_columns.h"
#include "gst/gst_documents.h"
#include "ledger/monthly_totals.h"
#include "ledger/posting.h"
#include "ledger/voucher_posting.h"
#include "vouchers/bill_checks.h"
#include "vouchers/sales_postings.h"
#include "vouchers/sales_store.h"
#include "vouchers/stock_lines.h"
#include "vouchers/stock_vouchers.h"
#include "vouchers/voucher_kernel.h"
#include "vouchers/voucher_parts.h"

namespace quill::vouchers {

using data::Money;
using Kind = data::Refusal::Kind;
namespace range = data::range;

namespace {

// The return header table, built once: the sales header columns keyed by company, year and bill
// number, without the sales bill's Brkg_Amt and Ac_Parm columns.
const data::Table<SalesReturn>& headerTable() {
    static const data::Table<SalesReturn> table("Sales_Return", {"Co_Code", "Co_Year", "Bill_No"},
                                                salesHeaderColumns());
    return table;
}

std::optional<SalesReturn> loadHeader(data::Database& db, int Co_Code, const QString& Co_Year,
                                      qint64 Bill_No) {
    // Calls the generic table loader (a different overload); this one then fixes the basis and
    // reads the return's GST figures.
    auto r = loadHeader(db, headerTable(), &SalesReturn::Bill_No, Co_Code, Co_Year, Bill_No);
    if (!r) return r;
    r->Brkg_Amt = "PKG";
    gst::readSalesTax(db, *r, gst::kSalesReturn);
    return r;
}

// A return posts the other way from a bill: a part that is not negative goes to the debit row and
// letters, a negative part to the credit row. Parts of 0 count as debits here.
ledger::MonthlyTotal partRow(const app::LoginInfo& login, const SalesBillPart& part,
                             const QDate& date) {
    const bool debit = !part.amount.isNegative();
    return monthlyRow(ledger::kSalesReturn, login.Co_Code, login.Co_Year,
                      debit ? kSalesReturnDebitLetters : kSalesReturnCreditLetters, part.Code_Ac,
                      date, debit ? ledger::kDebit : ledger::kCredit);
}

// The stored lines of a return that bring back consigned lots whose consignment names its
// consignor: each debits the consignor (the account sale loses the line) and credits the
// return's account on its "RC" row.
struct ConsignedLine {
    QString Co_Year;  // the consignment's
    qint64 Vch_No = 0;
    QString Vch;
    qint64 consignor = 0;
    Money amount;
};
std::vector<ConsignedLine> consignedLines(data::Database& db, int Co_Code, const QString& Co_Year,
                                          qint64 Bill_No) {
    std::vector<ConsignedLine> out;
    db.each(
        "SELECT c.Co_Year, c.Vch_No, c.Vch, c.Code_Ac, d.Amount FROM Sales_Return_Detl d "
        "JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = d.Code_It "
        "JOIN Consignment c ON c.Co_Code = d.Co_Code AND c.Co_Year = i.PCo_Year "
        "AND c.Vch_No = i.PVch_No WHERE d.Co_Code = ? AND d.Co_Year = ? AND d.Bill_No = ? "
        "AND i.Category = 0 AND COALESCE(c.Code_Ac, 0) <> 0 AND d.Amount > 0 ORDER BY d.sr_no",
        {Co_Code, Co_Year, Bill_No}, [&](const QSqlQuery& q) {
            // Columns in SELECT order: consignment year, number, voucher text, consignor account,
            // line amount.
            out.push_back({data::text(q.value(0)), data::toInt(q.value(1)), data::text(q.value(2)),
                           data::toInt(q.value(3)), Money::fromVariant(q.value(4))});
        });
    return out;
}

// The parts of a return on the monthly rows: those of a bill, and the consigned lines' value
// as a credit of the return's account.
std::vector<SalesBillPart> returnParts(data::Database& db, const SalesReturn& r,
                                       const SalesParameterAccounts& parameters) {
    std::vector<SalesBillPart> parts = salesBillParts(r, parameters);
    Money consigned;
    for (const ConsignedLine& l : consignedLines(db, r.Co_Code, r.Co_Year, r.Bill_No))
        consigned += l.amount;
    // Negated so that partRow puts it on the credit row. Example: consigned lines of 500 and 300
    // give a part of -800 on Sl_Code, credited 800.
    if (!consigned.isZero()) parts.push_back({0, r.Sl_Code, -consigned});
    return parts;
}

// The consignor rows of a return carry the consignment's year and number; found by the
// return's key within its year.
QString consignorRows(const app::LoginInfo& login, qint64 Bill_No, QVariantList* params) {
    *params << login.Co_Code << int(ledger::kConsignmentSale) << consignorReturnKey(Bill_No)
            << data::dateValue(login.Op_Date) << data::dateValue(login.Cl_Date);
    return "Co_Code = ? AND Type = ? AND Key = ? AND Vch_Date >= ? AND Vch_Date <= ?";
}

// The latest date of the month's other returns that have a part on the row of `part`.
QDate latestOther(data::Database& db, const app::LoginInfo& login, const SalesReturn& stored,
                  const SalesBillPart& part, const SalesParameterAccounts& parameters) {
    // The month of the stored return, from its first to its last day
    // (first.addMonths(1).addDays(-1)).
    const QDate first(stored.Bill_Date.year(), stored.Bill_Date.month(), 1);
    std::vector<qint64> others;
    db.each(
        "SELECT Bill_No FROM Sales_Return WHERE Co_Code = ? AND Co_Year = ? AND Bill_Date >= ? "
        "AND Bill_Date <= ? AND Bill_No <> ? ORDER BY Bill_Date DESC, Bill_No DESC",
        {login.Co_Code, login.Co_Year, data::dateValue(first),
         data::dateValue(first.addMonths(1).addDays(-1)), stored.Bill_No},
        [&](const QSqlQuery& q) { others.push_back(data::toInt(q.value(0))); });
    // Others are scanned newest first, so the first return with a part on the same account and
    // sign gives the latest date. Every other return of the month may be loaded once for each part
    // being removed.
    for (qint64 no : others) {
        const auto other = loadHeader(db, login.Co_Code, login.Co_Year, no);
        if (!other) continue;
        for (const SalesBillPart& p : returnParts(db, *other, parameters))
            if (p.Code_Ac == part.Code_Ac && p.amount.isNegative() == part.amount.isNegative())
                return other->Bill_Date;
    }
    // An invalid date when no other return of the month holds that row.
    return QDate();
}

// Takes a stored return out of the ledger; its monthly rows stay, at 0 too.
void removePostings(data::Database& db, const app::LoginInfo& login, const SalesReturn& stored) {
    // Party and broker rows: they carry the return's type and its Bill_No as Vch_No in the login
    // year.
    db.exec("DELETE FROM Ledr_Data WHERE Co_Code = ? AND Co_Year = ? AND Type = ? AND Vch_No = ?",
            {login.Co_Code, login.Co_Year, int(ledger::kSalesReturn), stored.Bill_No});
    QVariantList params;
    const QString consignor = consignorRows(login, stored.Bill_No, &params);
    // Consignor rows, found by the return's key within the year's dates.
    db.exec("DELETE FROM Ledr_Data WHERE " + consignor, params);
    // Parts come from the parameter accounts as read now, and the consigned part from the detail
    // lines still stored, so this must run before the lines are deleted.
    const SalesParameterAccounts parameters = readSalesParameters(db);
    for (const SalesBillPart& part : returnParts(db, stored, parameters)) {
        // A part whose parameter has no account was never posted to a row.
        if (part.Code_Ac == 0) continue;
        ledger::subtractFromMonthlyTotal(db, partRow(login, part, stored.Bill_Date),
                                         part.amount.abs(), false,
                                         latestOther(db, login, stored, part, parameters));
    }
}

// Gathers every ledger row of the return into `posting`; nothing is written here.
void addPostings(data::Database& db, const app::LoginInfo& login, const SalesReturn& r,
                 ledger::VoucherPosting& posting) {
    const SalesParameterAccounts parameters = readSalesParameters(db);
    // The party row carries the total's size; a negative total turns the party's credit into a
    // debit.
    ledger::PostingRow party =
        voucherRow(ledger::kSalesReturn, login.Co_Code, login.Co_Year, r.Bill_No, r.Vch,
                   r.Bill_Date, r.Code_Ac, "Sales Return", r.Tot_Amt.abs(),
                   r.Tot_Amt.isNegative() ? ledger::kDebit : ledger::kCredit, r.Sl_Code);
    party.Cr_Days = r.Duedays;
    party.Bill_No = r.Chl_No;
    party.Bill_Date = r.Chl_Date;
    posting.row(party);
    if (brokerIsPosted(r)) {
        // A copy of the party row, so date, voucher and challan fields match; only account,
        // amount, sign and the brokerage account differ.
        ledger::PostingRow broker = party;
        broker.Code_Ac = r.BK_Code;
        broker.Amt = r.Bk_Amt;
        broker.Sign = ledger::kDebit;
        broker.P_Code = parameters[8];
        posting.row(broker);
    }
    // Parts are posted by size; partRow picks the row and side from the sign.
    for (const SalesBillPart& part : returnParts(db, r, parameters))
        posting.monthly(partRow(login, part, r.Bill_Date), part.amount.abs());
    for (const ConsignedLine& l : consignedLines(db, r.Co_Code, r.Co_Year, r.Bill_No)) {
        // Each consigned line debits its consignor under the consignment's own year and number,
        // not the return's.
        ledger::PostingRow row = voucherRow(ledger::kConsignmentSale, login.Co_Code, l.Co_Year,
                                            l.Vch_No, l.Vch, r.Bill_Date, l.consignor,
                                            "Consignment", l.amount, ledger::kDebit, r.Sl_Code);
        row.Bill_No = "";
        // The key is what removePostings finds these rows by.
        row.Key = consignorReturnKey(r.Bill_No);
        posting.row(row);
    }
}

// Checks of the form alone, in order, returning the first refusal with the field it names; nothing
// is read from the database.
std::optional<data::Refusal> checkReturn(const SalesReturn& r, const app::LoginInfo& login,
                                         bool gstYear) {
    if (r.Vch.trimmed().isEmpty())
        return data::Refusal::invalid("Vch No Cannot Be Empty", "txt_Vch");
    if (auto e = outsideYear(login, r.Bill_Date, "dtp_Bill_Date")) return e;
    // Category must index salesCategoryNames().
    if (r.Category < 0 || r.Category >= salesCategoryNames().size())
        return data::Refusal::invalid("Invalid Entry", "cmb_Category");
    if (r.Code_Ac == 0)
        return data::Refusal::invalid("Account Code cannot Be Empty", "Txt_Ac_Code");
    if (r.Sl_Code == 0)
        return data::Refusal::invalid("Sl.Ret. Code cannot Be Empty", "Txt_Sl_Code");
    if (auto e = badDispatchText(r, "Vch No", "Sales Bill No", "Lr No")) return e;
    if (auto e = data::outOfRange(r.Duedays, range::kDueDays, "Due Days", "txt_Duedays")) return e;
    if (auto e = stock::checkLines(r.lines, true)) return e;
    return checkBillCharges(r, gstYear);
}

// A stored return of a lot whose consignment an account sale has closed stays as it is.
std::optional<data::Refusal> closedLots(data::Database& db, const app::LoginInfo& login,
                                        const SalesReturn& stored) {
    // Returns the first line whose lot an account sale has closed, naming that account sale.
    for (const SalesLine& l : stored.lines) {
        const QString acNo = closingAccountSale(db, login.Co_Code, l.Code_It);
        if (!acNo.isEmpty())
            return data::Refusal::of(Kind::Referenced, accountSaleDoneMessage(l.It_Code, acNo),
                                     "txt_Vch");
    }
    return std::nullopt;
}

// Chests of each lot that may come back: sold less already returned (`except`'s own given
// back).
std::map<qint64, qint64> returnable(data::Database& db, int Co_Code, const std::set<qint64>& codes,
                                    qint64 exceptBill_No, const QString& Co_Year) {
    // Chests are counted over all years of the company. Example: 10 sold, 3 back on other returns
    // gives 7; the result may be below 0. With exceptBill_No 0, as for a new return, no return is
    // excluded, unless one has Bill_No 0.
    std::map<qint64, qint64> out;
    for (qint64 code : codes) {
        const qint64 sold = data::toInt(db.scalar(
            "SELECT COALESCE(SUM(Chest_Qty), 0) FROM Sales_Detl WHERE Co_Code = ? AND Code_It = ?",
            {Co_Code, code}));
        const qint64 back = data::toInt(db.scalar(
            "SELECT COALESCE(SUM(Chest_Qty), 0) FROM Sales_Return_Detl WHERE Co_Code = ? AND "
            "Code_It = ? AND NOT (Co_Year = ? AND Bill_No = ?)",
            {Co_Code, code, Co_Year, exceptBill_No}));
        out[code] = sold - back;
    }
    return out;
}

}  // namespace

SalesTotals computeSalesReturnTotals(const SalesReturn& r) {
    // Totals are worked out on a copy with the "PKG" basis, whatever basis the given return
    // carries.
    SalesReturn copy = r;
    copy.Brkg_Amt = "PKG";
    return computeSalesTotals(copy);
}

// Lots of the category for the return's lot list, each with Pend_Qty set to the chests that may
// still come back.
std::vector<StockLot> returnableLots(data::Database& db, int Co_Code, SalesCategory category,
                                     qint64 exceptBill_No, const QString& Co_Year) {
    std::vector<StockLot> out;
    std::set<qint64> codes;
    // Consignment lots are those of Category 0, all others those of any other category. The left
    // joins keep lots that have no stock balance, garden or grade row.
    db.each(QString("SELECT i.Code_It, i.It_Code, i.Code_Gard, g.Gard_Name, i.Code_Grad, "
                    "r.Grad_Name, i.Invoice, i.Per_Chest, b.Chest_In, b.Chest_Out FROM Item_Mast i "
                    "LEFT JOIN Stok_Bal b ON b.Co_Code = i.Co_Code AND b.Code_It = i.Code_It "
                    "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
                    "LEFT JOIN Grad_Mast r ON r.Code_Grad = i.Code_Grad "
                    "WHERE i.Co_Code = ? AND i.Category %1 ORDER BY i.It_Code")
                .arg(category == SalesCategory::Consignment ? "= 0" : "<> 0"),
            {Co_Code}, [&](const QSqlQuery& q) {
                const StockLot l = stock::stockLotFrom(q);
                out.push_back(l);
                codes.insert(l.Code_It);
            });
    const auto back = returnable(db, Co_Code, codes, exceptBill_No, Co_Year);
    // at() finds every code, since each listed lot's code went into the set passed to returnable.
    for (StockLot& l : out) l.Pend_Qty = int(back.at(l.Code_It));
    return out;
}

std::optional<SalesReturn> loadSalesReturn(data::Database& db, int Co_Code, const QString& Co_Year,
                                           qint64 Bill_No) {
    // Header first; lines load only when the header exists, or else the empty optional is
    // returned.
    auto r = loadHeader(db, Co_Code, Co_Year, Bill_No);
    if (r)
        r->lines =
            stock::loadLines(db, "Sales_Return_Detl", "Bill_No", {Co_Code, Co_Year, Bill_No});
    return r;
}

namespace {

// What the return's checks work out: its tax in a GST year.
using ReturnTax = std::optional<gst::DocumentTax>;

// The return against the books: its accounts, its challan, its lots (sold, not yet back, of
// the return's category), its totals and its tax.
void checkInBooks(VoucherStep<SalesReturn, ReturnTax>& s, SalesReturn& r) {
    data::Database& db = s.db;
    const app::LoginInfo& login = s.login;
    // Order matters: the accounts and challan are checked before lots are taken, and lots before
    // totals, because the totals and tax use the lines as taken.
    checkBillAccounts(db, r, "Txt_Ac_Code",
                      data::Refusal::invalid("Sl.Ret. Code Not Found", "Txt_Sl_Code"));
    if (!challanFound(db, "Sales", login.Co_Code, login.Co_Year, r.Chl_No))
        data::refuse("Sales Bill Not Found", "txt_Chl_No");

    // On a change, a stored return with a lot closed by an account sale is refused before anything
    // else of it is checked.
    if (s.stored)
        if (auto e = closedLots(db, login, *s.stored)) data::refuse(*e);
    const std::set<qint64> codes = stock::lotCodes(r.lines);
    const auto lots = stock::readLots(db, login.Co_Code, codes);
    const bool consignment = r.category() == SalesCategory::Consignment;
    stock::LotRule rule;
    rule.notFound = "Item Not Found";
    rule.fits = [&](const stock::Lot& lot) {
        // A lot fits only if its category is set and its consigned state matches the return's
        // category.
        return !lot.Category.isNull() && lot.consigned() == consignment;
    };
    rule.checkLine = [&](const SalesLine& l, int at) {
        if (consignment) {
            const QString acNo = closingAccountSale(db, login.Co_Code, l.Code_It);
            if (!acNo.isEmpty())
                data::refuse(data::Refusal::of(
                    Kind::Referenced, accountSaleDoneMessage(l.It_Code, acNo), "Item Code", at));
        }
        // Net kg here uses the line's values unrounded.
        if (l.Per_Chest * int64_t(l.Pkg) - l.Short <= Money())
            data::refuse("Net Kg Must Be More Than 0", "Short", at);
    };
    // The count shown never goes below 0, though `left` may.
    rule.tooMany = [](const QString& it, qint64 left) {
        return QString("Lot %1: Pkg Cannot Be More Than Sold (%2)")
            .arg(it)
            .arg(std::max<qint64>(left, 0));
    };
    // The stored return's own chests are left out of the count of chests already returned, so a
    // change can keep them. A new return passes 0.
    stock::takeFromLots(
        r.lines, s.lineAt, lots,
        returnable(db, login.Co_Code, codes, s.stored ? r.Bill_No : 0, login.Co_Year), rule);

    // The same "PKG" totals that computeSalesReturnTotals gives elsewhere, so the checked and
    // saved figures agree.
    const SalesTotals totals = computeSalesReturnTotals(r);
    if (totals.tooLarge) data::refuse("Total Amount Is Too Large", "Item Code");
    settleBillTotals(r, totals);
    // The tax is kept in the step for writeLines; outside a GST year it may be empty.
    s.figures = gst::prepareReturnTax(db, login, r, totals);
    checkPartAccounts(db, r, readSalesParameters(db), "Txt_Sl_Code");
}

// Chests that came back may have been sold again: a change may not bring back fewer, a delete
// none of those.
void checkStockLeft(VoucherStep<SalesReturn, ReturnTax>& s, const SalesReturn& r) {
    // On delete no chests of the return may have been sold on since; the message gives how many
    // were.
    if (s.deleting()) {
        stock::refuseBelowZero(s.db, s.login.Co_Code, stock::lotCodes(r.lines),
                               [](const QString& itCode, qint64 below, qint64) {
                                   return data::Refusal::of(
                                       Kind::Referenced,
                                       QString("Lot %1: %2 Chests Of This Return Already Sold, "
                                               "You Can`t Delete This Record")
                                           .arg(itCode)
                                           .arg(below),
                                       "txt_Vch");
                               });
        return;
    }
    // The stored return's lots are included too, so a lot dropped from the return is checked as
    // well.
    std::set<qint64> touched = stock::lotCodes(r.lines);
    if (s.stored)
        for (qint64 c : stock::lotCodes(s.stored->lines)) touched.insert(c);
    const auto now = stock::chestsByLot(r.lines);
    stock::refuseBelowZero(
        s.db, s.login.Co_Code, touched, [&](const QString& itCode, qint64 below, qint64 code) {
            const auto it = now.find(code);
            // The least the line may keep is its chests now plus the shortfall. Example: 5 chests
            // on the return and 2 below zero gives 7.
            const qint64 least = (it == now.end() ? 0 : it->second) + below;
            return data::Refusal::invalid(QString("Lot %1: Chests Already Sold, Pkg Cannot Be Less "
                                                  "Than %2")
                                              .arg(itCode)
                                              .arg(least),
                                          "Pkg");
        });
}

// A sales return: lots sold come back in; the party is credited, the broker debited and the
// bill's parts go to the "SR" and "RC" rows.
const VoucherKind<SalesReturn, ReturnTax>& returnKind() {
    using R = SalesReturn;
    using Step = VoucherStep<R, ReturnTax>;
    // Built once from the common stock kind over Sales_Return_Detl; the handlers below replace or
    // wrap its steps.
    static const VoucherKind<R, ReturnTax> kind = [] {
        auto k = stock::stockKind<R, ReturnTax>(headerTable(), &R::Bill_No, &loadSalesReturn,
                                                "Sales_Return_Detl", &computeSalesReturnTotals);
        k.prepare = [](Step& s, R& r) {
            // Set before prepareBill so that the form checks and later totals see the "PKG" basis.
            r.Brkg_Amt = "PKG";
            s.lineAt = prepareBill(s.db, s.login, r, &checkReturn);
        };
        k.check = [](Step& s, R& r) { checkInBooks(s, r); };
        k.checkDelete = [](Step& s, const R& stored) {
            if (auto e = closedLots(s.db, s.login, stored)) data::refuse(*e);
        };
        // Wraps the kind's own line writer: lines first, then the GST tax worked out in
        // checkInBooks.
        k.writeLines = [lines = k.writeLines](Step& s, R& r) {
            lines(s, r);
            if (s.figures) gst::writeDocumentTax(s.db, s.login, *s.figures, r.Bill_No, r.Vch);
        };
        // The reverse order of writeLines: the tax goes before the lines.
        k.deleteLines = [lines = k.deleteLines](Step& s, const R& stored) {
            gst::removeDocumentTax(s.db, s.login, gst::kSalesReturn, stored.Bill_No);
            lines(s, stored);
        };
        k.checkStock = [](Step& s, const R& r) { checkStockLeft(s, r); };
        k.unpost = [](Step& s, const R& stored) { removePostings(s.db, s.login, stored); };
        k.post = [](Step& s, const R& r, ledger::VoucherPosting& p) {
            addPostings(s.db, s.login, r, p);
        };
        return k;
    }();
    return kind;
}

}  // namespace

StockSaveResult saveSalesReturn(data::Database& db, const app::LoginInfo& login,
                                const SalesReturn& r, StockMode mode, const QString& proposedVch) {
    // `mode` chooses add or change; the shared stock save runs the kind's steps.
    return stock::saveStockVoucher(db, login, returnKind(), mode, r, proposedVch);
}

std::optional<data::Refusal> deleteSalesReturn(data::Database& db, const app::LoginInfo& login,
                                               qint64 Bill_No) {
    // Takes the return's number in the login's company and year; the kind's delete checks run
    // before anything is removed.
    return stock::deleteStockVoucher(db, login, returnKind(), Bill_No);
}

}  // namespace quill::vouchers
