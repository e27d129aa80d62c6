/*
 * Stores purchase returns: the header goes in Purchase_Return and the lots sent back go in
 * Purchase_Return_Detl as SalesLine rows. returnKind adapts the generic stock-voucher kind.
 * Prepare rounds and validates the entry. Check confirms the party, the purchase-return account
 * and the challan, then takes the lots and computes the totals and the input tax. Posting debits
 * the supplier with the total and adds the total less input tax to the account's monthly "PR"
 * credit row. Unposting reverses that with the stored voucher's figures, so a change or delete
 * first removes exactly what the earlier save posted.
 */
#include <QSqlRecord>

#include "data/dialect.h"
#include "data/input_ranges.h"
#include "data/numbering.h"
#include "data/table_columns.h"
#include "gst/gst_purchases.h"
#include "ledger/monthly_totals.h"
#include "ledger/posting.h"
#include "ledger/voucher_posting.h"
#include "vouchers/stock_lines.h"
#include "vouchers/stock_vouchers.h"
#include "vouchers/voucher_kernel.h"
#include "vouchers/voucher_parts.h"

namespace quill::vouchers {

using data::Money;
using Kind = data::Refusal::Kind;
namespace range = data::range;

const QStringList& purchaseReturnCategoryNames() {
    static const QStringList names = {"Resale", "O.G.S", "Other"};
    return names;
}

PurchaseReturnTotals computePurchaseReturnTotals(const PurchaseReturn& r) {
    PurchaseReturnTotals t;
    for (const SalesLine& l : r.lines) {
        SalesLineTotals lt;
        if (l.hasLot()) {
            // The kg per chest is rounded to one decimal before it is multiplied. For example,
            // 30.25 becomes 30.2 (halves to even), and 4 chests make 120.8. A shortage of 0.8
            // leaves 120.0 net, and a rate of 150.00 gives 18000.00.
            lt.totalKg = l.Per_Chest.roundHalfEven(1) * int64_t(l.Pkg);
            lt.net = lt.totalKg - l.Short.roundHalfEven(1);
            lt.amount = exactProduct(l.Rate.roundHalfEven(2), lt.net, 2);
            t.chests += l.Pkg;
            t.totalKg += lt.totalKg;
            t.shortKg += l.Short.roundHalfEven(1);
            t.netKg += lt.net;
            t.netAmount += lt.amount;
        }
        // A line without a lot still gets an entry, all zero, so t.lines stays index for index
        // with r.lines.
        t.lines.push_back(lt);
    }
    t.total = t.netAmount;
    // The total is the net amount plus each of the charges, each rounded to two decimals; a return
    // has no round-off.
    for (const Money& m : r.Oth_Amt) t.total += m.roundHalfEven(2);
    return t;
}

namespace {

const data::Table<PurchaseReturn>& headerTable() {
    using R = PurchaseReturn;
    // Built once: the head columns, the dispatch columns, Tot_Amt and five charge columns, keyed
    // by Co_Code, Co_Year and Vch_No.
    static const data::Table<R> table = [] {
        std::vector<data::Column<R>> c = {
            data::column("Vch", &R::Vch), data::column("Vch_Date", &R::Vch_Date),
            data::column("Code_Ac", &R::Code_Ac), data::codeColumn("Pr_Code", &R::Pr_Code)};
        addDispatchColumns(c);
        c.push_back(data::column("Tot_Amt", &R::Tot_Amt));
        addChargeColumns(c, 5, true);
        return data::Table<R>("Purchase_Return", {"Co_Code", "Co_Year", "Vch_No"}, std::move(c));
    }();
    return table;
}

ledger::MonthlyTotal totalRow(const app::LoginInfo& login, qint64 account, const QDate& date) {
    // The monthly "PR" row of the account for the voucher's month, on the credit side.
    return monthlyRow(ledger::kPurchaseReturn, login.Co_Code, login.Co_Year, "PR", account, date,
                      ledger::kCredit);
}

void removePostings(data::Database& db, const app::LoginInfo& login, const PurchaseReturn& stored) {
    ledger::deleteVoucherPostings(db, login.Co_Code, login.Co_Year, ledger::kPurchaseReturn,
                                  stored.Vch_No, ledger::kDebit);
    // A voucher with no purchase-return account or a zero total leaves its monthly total and input
    // tax untouched; only its voucher postings are deleted.
    if (stored.Pr_Code == 0 || stored.Tot_Amt.isZero()) return;
    // Finds the latest date of any other return with a non-zero total on the same account in the
    // same month, leaving out this voucher. The subtraction receives that date.
    const QDate latest =
        latestOtherInMonth(db, "Purchase_Return", "Vch_No", "Pr_Code", login.Co_Code, login.Co_Year,
                           stored.Pr_Code, stored.Vch_Date, stored.Vch_No, " AND Tot_Amt <> 0");
    // Subtracts the same figure addPostings added (Tot_Amt less input tax), so a re-save nets to
    // the new amount.
    ledger::subtractFromMonthlyTotal(db, totalRow(login, stored.Pr_Code, stored.Vch_Date),
                                     stored.Tot_Amt - stored.inputTax(), false, latest);
    gst::unpostInputTax(db, gst::kPurchaseReturn, login.Co_Code, login.Co_Year, stored.Vch_No,
                        stored.Vch_Date, stored.Gst_Amt, stored.Gst_Ac);
}

void addPostings(const app::LoginInfo& login, const PurchaseReturn& r,
                 ledger::VoucherPosting& posting) {
    // The supplier row carries the whole total as a debit, with the purchase-return account as
    // contra. The challan number serves as its bill number and the voucher date as its bill date.
    ledger::PostingRow supplier =
        voucherRow(ledger::kPurchaseReturn, login.Co_Code, login.Co_Year, r.Vch_No, r.Vch,
                   r.Vch_Date, r.Code_Ac, "Purchase Return", r.Tot_Amt, ledger::kDebit, r.Pr_Code);
    supplier.Cr_Days = r.Duedays;
    supplier.Bill_No = r.Chl_No;
    supplier.Bill_Date = r.Vch_Date;
    posting.row(supplier);
    posting.monthly(totalRow(login, r.Pr_Code, r.Vch_Date), r.Tot_Amt - r.inputTax());
    gst::postInputTax(gst::kPurchaseReturn, login.Co_Code, login.Co_Year, r.Vch_Date, r.Gst_Amt,
                      r.Gst_Ac, posting);
}

std::optional<data::Refusal> checkReturn(const PurchaseReturn& r, const app::LoginInfo& login) {
    // Checks run in a fixed order and only the first failure is returned, so the field named is
    // always the earliest one wrong.
    if (r.Vch.trimmed().isEmpty())
        return data::Refusal::invalid("Vch No Cannot Be Empty", "txt_Vch");
    if (auto e = outsideYear(login, r.Vch_Date, "dtp_Vch_Date")) return e;
    if (r.Code_Ac == 0)
        return data::Refusal::invalid("Account Code cannot Be Empty", "Txt_Ac_Code");
    if (r.Pr_Code == 0) return data::Refusal::invalid("Pu.Rt. Code cannot Be Empty", "Txt_Pr_Code");
    // Category must index purchaseReturnCategoryNames, which means 0, 1 or 2.
    if (r.Category < 0 || r.Category >= purchaseReturnCategoryNames().size())
        return data::Refusal::invalid("Invalid Entry", "cmb_Category");
    if (auto e = badDispatchText(r, "Vch No", "Purc Vch No", "Lr No")) return e;
    for (int i = 0; i < 5; ++i) {
        if (auto e = data::badText(r.Oth_Desc[i], 30, "Description",
                                   QString("txt_Oth_Desc%1").arg(i + 1)))
            return e;
        if (auto e = data::outOfRange(r.Oth_Amt[i], range::kAmount, "Amount",
                                      QString("TxtOth_Amt%1").arg(i + 1)))
            return e;
    }
    if (auto e = data::outOfRange(r.Duedays, range::kDueDays, "Due Days", "txt_Duedays")) return e;
    // The lines are checked last, only after every header field has passed.
    return stock::checkLines(r.lines, true);
}

}  // namespace

std::optional<PurchaseReturn> loadPurchaseReturn(data::Database& db, int Co_Code,
                                                 const QString& Co_Year, qint64 Vch_No) {
    auto r = stock::loadWithLines(db, headerTable(), &PurchaseReturn::Vch_No,
                                  "Purchase_Return_Detl", Co_Code, Co_Year, Vch_No);
    // Tax is read only when the header was found.
    if (r) gst::readPurchaseReturnTax(db, *r);
    return r;
}

namespace {

// A return to the supplier: the house's own lots out, the supplier debited and the return's
// total credited on the purchase-return account's "PR" row.
const VoucherKind<PurchaseReturn>& returnKind() {
    using R = PurchaseReturn;
    using Step = VoucherStep<R>;
    static const VoucherKind<R> kind = [] {
        auto k = stock::stockKind<R, std::monostate>(headerTable(), &R::Vch_No, &loadPurchaseReturn,
                                                     "Purchase_Return_Detl",
                                                     &computePurchaseReturnTotals);
        k.prepare = [](Step& s, R& r) {
            // Charges and lines are rounded before checkReturn, so the range checks see the
            // rounded figures that are stored.
            for (Money& m : r.Oth_Amt) m = m.roundHalfEven(2);
            stock::roundLines(r.lines);
            if (auto e = checkReturn(r, s.login)) data::refuse(*e);
            // Lines without a lot are dropped only after the checks; s.lineAt keeps what
            // keepLinesWithLot returns.
            s.lineAt = stock::keepLinesWithLot(r.lines);
        };
        k.check = [](Step& s, R& r) {
            const QVariant type =
                s.db.scalar("SELECT Ac_Type FROM Acct_Mast WHERE Code_Ac = ?", {r.Code_Ac});
            // The party must exist with Ac_Type 3; a missing or null type is refused like any
            // other.
            if (!type.isValid() || type.isNull() || data::toInt(type) != 3)
                data::refuse("Party Is Not A Purchase Party", "Txt_Ac_Code");
            if (!accountExists(s.db, r.Pr_Code))
                data::refuse("Pu.Rt. Code Not Found", "Txt_Pr_Code");
            // The challan number must match a Purchase voucher of the same company and year.
            if (!challanFound(s.db, "Purchase", s.login.Co_Code, s.login.Co_Year, r.Chl_No))
                data::refuse("Purchase Voucher Not Found", "txt_Chl_No");
            stock::LotRule rule;
            // A lot can be returned only if it has a category and is not consigned.
            rule.fits = [](const stock::Lot& lot) {
                return !lot.Category.isNull() && !lot.consigned();
            };
            stock::takePending(s, r, rule);
            // Totals are computed after takePending, from the lines as it left them. The GST step
            // then works on the voucher with those totals set.
            const PurchaseReturnTotals totals = computePurchaseReturnTotals(r);
            r.Net_Amt = totals.netAmount;
            r.Tot_Amt = totals.total;
            gst::preparePurchaseReturnTax(s.db, s.login, r);
            // The total must lie in the positive amount range and must not be zero; both refusals
            // point at "Item Code".
            if (auto e = data::outOfRange(r.Tot_Amt, range::kPositiveAmount, "Total Amount",
                                          "Item Code"))
                data::refuse(*e);
            if (r.Tot_Amt.isZero()) data::refuse("Total Amount Must Be More Than 0", "Item Code");
        };
        k.checkStock = [](Step& s, const R& r) {
            // Stock going below zero is checked only when saving, not when deleting.
            if (!s.deleting()) stock::refuseTakenBelowZero(s.db, s.login.Co_Code, r.lines);
        };
        k.unpost = [](Step& s, const R& stored) { removePostings(s.db, s.login, stored); };
        k.post = [](Step& s, const R& r, ledger::VoucherPosting& p) { addPostings(s.login, r, p); };
        k.own = [](Step& s, const R& r) {
            // On delete the return is passed as nullptr; otherwise the saved voucher is passed.
            gst::keepPurchaseReturnTax(s.db, s.login, s.deleting() ? nullptr : &r, r.Vch_No);
        };
        return k;
    }();
    return kind;
}

}  // namespace

StockSaveResult savePurchaseReturn(data::Database& db, const app::LoginInfo& login,
                                   const PurchaseReturn& r, StockMode mode,
                                   const QString& proposedVch) {
    return stock::saveStockVoucher(db, login, returnKind(), mode, r, proposedVch);
}

std::optional<data::Refusal> deletePurchaseReturn(data::Database& db, const app::LoginInfo& login,
                                                  qint64 Vch_No) {
    return stock::deleteStockVoucher(db, login, returnKind(), Vch_No);
}

}  // namespace quill::vouchers
