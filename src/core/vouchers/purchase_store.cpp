/*
 * Saves, loads and deletes purchase vouchers by declaring one VoucherKind (purchaseKind) that
 * runVoucher and deleteVoucher drive. Its prepare step runs the checks that need no database. Its
 * check step validates the party and purchase account, resolves each line's garden and grade,
 * recomputes Net_Amt and Tot_Amt, and prepares GST. Headers go to "Purchase" and lines to
 * "Purchase_Detl" through two lazily built static tables. Every garden line brings a lot in, with
 * a rate that spreads the extra cost over net kg. Postings credit the party and add the total less
 * input tax to the purchase account's "PU" row, and unposting takes the same amount back out.
 */
#include "vouchers/purchase_store.h"

#include <algorithm>
#include <map>
#include <set>

#include "data/dialect.h"
#include "data/input_ranges.h"
#include "data/numbering.h"
#include "data/seed.h"
#include "data/table_columns.h"
#include "gst/gst_purchases.h"
#include "ledger/monthly_totals.h"
#include "ledger/posting.h"
#include "ledger/voucher_posting.h"
#include "vouchers/master_codes.h"
#include "vouchers/voucher_kernel.h"
#include "vouchers/voucher_kind.h"
#include "vouchers/voucher_parts.h"

namespace quill::vouchers {

using data::UnitOfWork;
namespace range = data::range;

namespace {

namespace field {
// Field names are 1-based: index 0 gives "txt_Oth_Desc1".
QString chargeDescription(int index) { return QString("txt_Oth_Desc%1").arg(index + 1); }
QString chargeAmount(int index) { return QString("TxtOth_Amt%1").arg(index + 1); }
}  // namespace field

const data::Table<PurchaseVoucher>& headerTable() {
    using V = PurchaseVoucher;
    // Built once, on the first call; the columns run from key fields through dispatch, charges,
    // round-off and total.
    static const data::Table<V> table = [] {
        std::vector<data::Column<V>> c = {
            data::column("Vch", &V::Vch), data::column("Vch_Date", &V::Vch_Date),
            data::column("Pbill_No", &V::Pbill_No), data::column("Code_Ac", &V::Code_Ac),
            data::column("Pr_Code", &V::Pr_Code)};
        addDispatchColumns(c);
        addChargeColumns(c, kPurchaseChargeCount, false);
        c.push_back(data::column("Round_Off", &V::Round_Off));
        c.push_back(data::column("Tot_Amt", &V::Tot_Amt));
        // The key is Co_Code, Co_Year, Vch_No; voucherKey must list the same values in the same
        // order, since it feeds both tables' deletes and inserts.
        return data::Table<V>("Purchase", {"Co_Code", "Co_Year", "Vch_No"}, std::move(c));
    }();
    return table;
}

const data::Table<LotLineRow>& detailTable() {
    static const data::Table<LotLineRow> table = lotLineTable("Purchase_Detl", "Vch_No");
    return table;
}

QVariantList voucherKey(const PurchaseVoucher& v) { return {v.Co_Code, v.Co_Year, v.Vch_No}; }

// addPostings and removePostings both use this row, so a change subtracts from exactly the row it
// once added to.
ledger::MonthlyTotal purchaseTotalRow(const PurchaseVoucher& v) {
    return monthlyRow(ledger::kPurchase, v.Co_Code, v.Co_Year, "PU", v.Pr_Code, v.Vch_Date,
                      ledger::kDebit);
}

// Checks that need no database, in the order the form reports them.
void checkHeader(const app::LoginInfo& login, const PurchaseVoucher& v) {
    // The empty case is checked before the length so it gets its own message.
    if (v.Vch.trimmed().isEmpty()) refuse("Voucher No. cannot Be Empty", "txt_Vch");
    data::checkText(v.Vch.trimmed(), 8, "Voucher No.", "txt_Vch");
    checkVoucherDate(login, v.Vch_Date, "dtp_Vch_Date");
    if (v.Code_Ac == 0) refuse("Account Code cannot Be Empty", "Num_Ac_Code");
    if (v.Pr_Code == 0) refuse("Purchase Code cannot Be Empty", "Num_Pr_Code");
    // Category indexes purchaseCategoryNames (0 to 2); lots later store it as Category + 1.
    if (v.Category < 0 || v.Category >= purchaseCategoryNames().size())
        refuse("Category cannot Be Empty", "cmb_Category");
    data::checkText(v.Pbill_No, 15, "Purc Bill No", "TxtPbill_No");
    data::checkText(v.Chl_No, 15, "Challan No.", "txt_Chl_No");
    data::checkText(v.Lr_No, 20, "L.R. No.", "txt_Lr_No");
    data::checkRange(v.Duedays, range::kDueDays, "Due Days", "Num_Duedays");
    data::checkText(v.Transport, 35, "Transport", "txt_Transport");
    for (int i = 0; i < kPurchaseChargeCount; ++i) {
        data::checkText(v.Oth_Desc[size_t(i)], 30, "Description", field::chargeDescription(i));
        data::checkRange(v.Oth_Amt[size_t(i)], range::kAmount, "Amount", field::chargeAmount(i));
    }
    data::checkRange(v.Round_Off, range::kAmount, "Rounding", "TxtRound");
}

// Every figure of a line within its range before anything is computed from it; the line must
// leave some net kg.
void checkLines(const PurchaseVoucher& v) {
    // Only lines with a garden are checked; the others are treated as blank.
    checkFilledLines(v.lines, &PurchaseLine::hasGarden, [](const PurchaseLine& l, int i) {
        data::checkText(l.Gard_Code.trimmed(), 4, "Garden", "Garden", i);
        // A grade passes when either its code or its typed grade is given.
        if (l.Code_Grad == 0 && l.Grad_Code.trimmed().isEmpty())
            refuse("Grade Code Be Empty", "Grade", i);
        data::checkText(l.Grad_Code.trimmed(), 8, "Grade", "Grade", i);
        checkNewLotLine(l.Invoice, l.Pkg, l.Kg, i);
        data::checkRange(l.Short, range::kPurchaseShort, "Short", "Short", i);
        if (l.Rate <= Money()) refuse("Rate Cannot Be Empty", "Rate", i);
        data::checkRange(l.Rate, range::kRate, "Rate", "Rate", i);
        // Net is round(Kg × Pkg, 1) − Short: Kg 25.0, Pkg 4, Short 100.0 gives 0 and is refused.
        // This also keeps the voucher's total net kg above zero for effectiveRate.
        if (purchaseLineTotals(l).net <= Money()) refuse("Net Kg Must Be More Than 0", "Short", i);
    });
}

// The party's credit and the purchase account's share of its "PU" monthly row.
void addPostings(const PurchaseVoucher& v, ledger::VoucherPosting& posting) {
    ledger::PostingRow party =
        voucherRow(ledger::kPurchase, v.Co_Code, v.Co_Year, v.Vch_No, v.Vch, v.Vch_Date, v.Code_Ac,
                   "Purchase", v.Tot_Amt, ledger::kCredit, v.Pr_Code);
    party.Description1 = party.Key = QString();  // a purchase leaves them empty
    party.Cr_Days = v.Duedays;
    party.Bill_No = v.Pbill_No;
    party.Bill_Date = v.Vch_Date;
    posting.row(party);
    // Input tax is kept out of the purchase row: Tot_Amt 1180 with 180 input tax adds 1000; the
    // tax is posted separately below.
    posting.monthly(purchaseTotalRow(v), v.Tot_Amt - v.inputTax());
    gst::postInputTax(gst::kPurchase, v.Co_Code, v.Co_Year, v.Vch_Date, v.Gst_Amt, v.Gst_Ac,
                      posting);
}

void removePostings(Database& db, const PurchaseVoucher& stored) {
    // Works from the stored voucher's values, not the new ones, so a change reverses exactly what
    // was posted before.
    ledger::deleteVoucherPostings(db, stored.Co_Code, stored.Co_Year, ledger::kPurchase,
                                  stored.Vch_No, ledger::kCredit);
    // The last argument is looked up among the other purchases of the same purchase account and
    // month, excluding this voucher.
    ledger::subtractFromMonthlyTotal(
        db, purchaseTotalRow(stored), stored.Tot_Amt - stored.inputTax(), true,
        latestOtherInMonth(db, "Purchase", "Vch_No", "Pr_Code", stored.Co_Code, stored.Co_Year,
                           stored.Pr_Code, stored.Vch_Date, stored.Vch_No));
    gst::unpostInputTax(db, gst::kPurchase, stored.Co_Code, stored.Co_Year, stored.Vch_No,
                        stored.Vch_Date, stored.Gst_Amt, stored.Gst_Ac);
}

// Each line's garden and grade from the masters (read at once).
void resolveLines(Database& db, PurchaseVoucher& v) {
    // The garden and grade lookups are collected first and preloaded together; takeGarden and
    // takeGrade then resolve each line.
    MasterCodes masters(db);
    std::vector<std::pair<qint64, QString>> gardens, grades;
    for (const PurchaseLine& l : v.lines)
        if (l.hasGarden()) {
            gardens.push_back({l.Code_Gard, l.Gard_Code});
            grades.push_back({l.Code_Grad, l.Grad_Code});
        }
    masters.preload(gardens, grades);
    for (int i = 0; i < int(v.lines.size()); ++i) {
        PurchaseLine& l = v.lines[size_t(i)];
        // Every line's invoice is trimmed, even on lines without a garden, before any lot code is
        // built from it.
        l.Invoice = l.Invoice.trimmed();
        if (!l.hasGarden()) continue;
        masters.takeGarden(l.Code_Gard, l.Gard_Code, "Garden", i);
        masters.takeGrade(l.Code_Grad, l.Grad_Code, "Grade", i);
    }
}

// The lines that bring lots in, with their lots' shown codes.
std::vector<LotInLine> lotsOf(const PurchaseVoucher& v) {
    std::vector<LotInLine> out;
    for (int i = 0; i < int(v.lines.size()); ++i) {
        const PurchaseLine& l = v.lines[size_t(i)];
        // A line with no garden that still holds a lot is included with index -1 and 0 packages,
        // so the stored-lot check sees that lot emptied.
        if (l.hasGarden() || l.Code_It != 0)
            out.push_back({l.hasGarden() ? i : -1, l.Code_It, l.hasGarden() ? l.Pkg : 0,
                           lotDisplayCode(l.Gard_Code, l.Grad_Code, l.Invoice, l.Kg)});
    }
    return out;
}

// Each line's lot: a line of the stored voucher keeps its lot (rewritten), a new line gets a
// new one.
std::vector<std::pair<NewLot, qint64*>> newLots(VoucherStep<PurchaseVoucher>& s,
                                                PurchaseVoucher& v) {
    const PurchaseTotals totals = purchaseTotals(v);
    const PurchaseLotAccounts accounts = purchaseLotAccounts(s.db);
    std::vector<std::pair<NewLot, qint64*>> lots;
    for (PurchaseLine& l : v.lines) {
        if (!l.hasGarden()) continue;
        // The extra cost spreads evenly per net kg: Net_Amt 10000, Tot_Amt less input tax 10500
        // and 100 net kg add 5.00, so a rate of 100 becomes 105. It relies on Net_Amt and Tot_Amt
        // as the check step set them.
        const Money rate = effectiveRate(l.Rate, v.Tot_Amt - v.inputTax(), v.Net_Amt, totals.netKg);
        // The pointer to the line's Code_It lets the caller write the created lot's code back into
        // the line; it stays valid only while v.lines is not resized.
        lots.push_back({{lotDisplayCode(l.Gard_Code, l.Grad_Code, l.Invoice, l.Kg), l.Code_Gard,
                         l.Code_Grad, l.Invoice, l.Kg, v.Co_Year, v.Vch_No, v.Vch_Date, rate, rate,
                         l.Pkg, l.Short, 1, v.Category + 1, accounts.Sl_Code, accounts.Pr_Code},
                        &l.Code_It});
    }
    return lots;
}

void writeDetails(VoucherStep<PurchaseVoucher>& s, const PurchaseVoucher& v) {
    s.what = "Writing the voucher lines";
    const PurchaseTotals totals = purchaseTotals(v);
    // A change deletes every stored line first; all lines are then written again.
    if (!s.adding()) s.db.exec(detailTable().deleteSql(), voucherKey(v));
    std::vector<QVariantList> rows;
    int sr = 0;
    for (int i = 0; i < int(v.lines.size()); ++i) {
        const PurchaseLine& l = v.lines[size_t(i)];
        if (!l.hasGarden()) continue;
        // Sr numbers count only garden lines (1, 2, …), while totals.lines is indexed by the full
        // line position, since purchaseTotals keeps one entry per line.
        const LotLineRow row{++sr,    l.Code_It, l.Pkg,
                             l.Short, l.Rate,    totals.lines[size_t(i)].amount};
        rows.push_back(detailTable().insertValues(row, voucherKey(v)));
    }
    detailTable().insertAll(s.db, rows);
}

// A purchase: its lines bring new lots in; the party is credited and the purchase account's
// "PU" row debited.
const VoucherKind<PurchaseVoucher>& purchaseKind() {
    using P = PurchaseVoucher;
    using Step = VoucherStep<P>;
    static const VoucherKind<P> kind = [] {
        VoucherKind<P> k;
        k.headed(headerTable(), &P::Vch_No, &P::Vch, &loadPurchase);
        k.vchField = "txt_Vch";
        k.claimOnInsert = true;
        k.overflowField = "MSF1";
        k.notFound = Refusal::of(Refusal::Kind::NotFound, "Not On Proper Record");
        k.prepare = [](Step& s, P& v) {
            checkHeader(s.login, v);
            checkLines(v);
        };
        // resolveLines must come before lotsOf, because lot codes use the resolved garden and
        // grade. The totals are then recomputed here, replacing whatever the caller sent.
        k.check = [](Step& s, P& v) {
            if (!isPurchaseParty(s.db, v.Code_Ac))
                refuse("Party Code Is Not A Purchase Party", "Num_Ac_Code");
            if (!s.db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {v.Pr_Code}))
                refuse("Purchase Code Not Found", "Num_Pr_Code");
            resolveLines(s.db, v);
            if (s.stored)
                checkStoredLotsKept(s.db, v.Co_Code, lotsOf(v), lotsOf(*s.stored), "Pkg", "MSF1");
            const PurchaseTotals totals = purchaseTotals(v);
            if (totals.tooLarge) refuse("Total Amount Is Too Large", "MSF1");
            v.Net_Amt = totals.netAmount;
            v.Tot_Amt = totals.total;
            gst::preparePurchaseTax(s.db, s.login, v);
        };
        k.updateHeader = [](Step& s, const P& v) {
            // The savepoint limits a failed update to this step. A unique-key clash becomes a
            // Duplicate refusal on the voucher number; any other error propagates.
            try {
                UnitOfWork savepoint(s.db);
                headerTable().update(s.db, v, voucherKey(v));
                savepoint.commit();
            } catch (const DbError& e) {
                if (e.kind() == DbError::Kind::Unique)
                    refuse(Refusal::of(Refusal::Kind::Duplicate, "Duplicate Entry", "txt_Vch"));
                throw;
            }
        };
        bringsLotsIn(k, &lotsOf, &newLots, &writeDetails, "Purchase_Detl", true,
                     "Removing the lots of removed lines");
        k.unpost = [](Step& s, const P& stored) { removePostings(s.db, stored); };
        k.post = [](Step&, const P& v, ledger::VoucherPosting& p) { addPostings(v, p); };
        k.own = [](Step& s, const P& v) {
            // When deleting, no voucher is passed, so only the serial identifies whose tax to
            // keep.
            gst::keepPurchaseTax(s.db, s.login, s.deleting() ? nullptr : &v, v.Vch_No);
        };
        return k;
    }();
    return kind;
}

}  // namespace

PurchaseSaveResult savePurchase(Database& db, const app::LoginInfo& login, const PurchaseVoucher& v,
                                PurchaseMode mode, const QString& proposedVch) {
    const auto out = runVoucher(db, login, purchaseKind(), addOrChange(mode), v, proposedVch);
    // The proposed serial is reported only for a successful save, else 0.
    return {out.error, out.ok() ? out.proposedSerial : 0, out.saved, out.notices};
}

std::optional<Refusal> deletePurchase(Database& db, const app::LoginInfo& login, qint64 Vch_No) {
    return deleteVoucher(db, login, purchaseKind(), Vch_No);
}

std::optional<PurchaseVoucher> loadPurchase(Database& db, int Co_Code, const QString& Co_Year,
                                            qint64 Vch_No) {
    // The three extra columns are read at positions 1 to 3, in the order they are listed.
    auto v = loadWithLots<PurchaseVoucher, PurchaseLine>(
        db, headerTable(), &PurchaseVoucher::Vch_No, &PurchaseVoucher::lines, "Purchase_Detl",
        "d.Chest_Qty, d.Short_Qty, d.Rate", "sr_no", Co_Code, Co_Year, Vch_No,
        [](PurchaseVoucher&, PurchaseLine& l, const QSqlRecord& r) {
            l.Pkg = int(data::toInt(r.value(1)));
            l.Short = Money::fromVariant(r.value(2));
            l.Rate = Money::fromVariant(r.value(3));
        });
    // GST details are read only when the voucher was found.
    if (v) gst::readPurchaseTax(db, *v);
    return v;
}

bool isPurchaseParty(Database& db, qint64 Code_Ac) {
    return db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ? AND Ac_Type = ?",
                     {Code_Ac, data::reserved::kTypePurchaseParty});
}

PurchaseLotAccounts purchaseLotAccounts(Database& db) {
    const LotAccounts a = lotAccounts(db, 12);
    return {a.Sl_Code, a.Pr_Code};
}

}  // namespace quill::vouchers
