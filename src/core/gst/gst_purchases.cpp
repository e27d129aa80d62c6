/*
 * Works out, stores, reads back and posts the input tax of purchases and purchase returns.
 * purchaseTax and purchaseReturnTax each build a DocumentTax through the shared inputTax, from the
 * voucher's lines, the party or the purchase a return names, and the rate table. The prepare
 * functions put that document's heads and total on the voucher before the save. The keep functions
 * write or remove its stored rows once the voucher has a number, and the read functions refill the
 * heads from what was stored. postInputTax and unpostInputTax move the nonzero heads into and out
 * of the input accounts' monthly rows.
 */
#include "gst/gst_purchases.h"

#include <QSqlRecord>

#include "data/input_ranges.h"
#include "ledger/monthly_totals.h"
#include "ledger/posting.h"

namespace quill::gst {

using data::Money;

namespace {

// The old sales tax and surcharge of a voucher of a GST year: none.
template <class Descriptions, class Amounts>
void clearOldCharges(Descriptions& desc, Amounts& amounts) {
    // Slots 0 and 1 are the old sales tax and surcharge; the rest of the charges are left as they
    // are.
    for (int i = 0; i < 2; ++i) {
        desc[i].clear();
        amounts[i] = Money();
    }
}

template <class Amounts>
Money chargesInValue(const Amounts& amounts) {
    Money sum;
    for (int i = 2; i < vouchers::kPurchaseChargeCount; ++i) sum += amounts[i].roundHalfEven(2);
    return sum;
}

// One line as the input tax sees it: its place on the form, amount, net kg and grade.
struct InputLine {
    // The line's index in the voucher's own lines, so that a refusal points at the right row of
    // the form.
    int at = 0;
    Money value;
    Money netKg;
    qint64 Code_Grad = 0;
};

// The tax of a document whose supplier data and place are settled.
DocumentTax inputTax(data::Database& db, DocumentTax doc, const std::vector<InputLine>& lines,
                     Money adjustment, const QString& house, const QDate& rateDate,
                     const QString& gradeField) {
    // The rate table is loaded once per document and searched for each line's HSN on rateDate.
    const std::vector<GstRate> rates = loadRates(db);
    std::vector<TaxLineInput> in;
    for (const InputLine& l : lines) {
        TaxLineInput t;
        t.value = l.value;
        t.hsn = gradeHsn(db, l.Code_Grad);
        const auto rate = rateOn(rates, t.hsn, rateDate);
        // One line without a rate refuses the whole document, naming the gradeField column and row
        // `at`.
        if (!rate)
            data::refuse(data::Refusal::invalid("No GST Rate For This HSN Code", gradeField, l.at));
        t.rate = *rate;
        in.push_back(t);
        // Quantities are pushed in step with `in`, so the two stay in the same line order.
        doc.quantities.push_back(l.netKg);
    }
    // The caller must set doc.State before this call: it is what decides between intra-state and
    // inter-state supply.
    doc.supply = supplyBetween(house, doc.State);
    doc.tax = computeTax(in, adjustment, doc.supply);
    doc.accounts = inputAccounts(db);
    const Money heads[] = {doc.tax.cgst, doc.tax.sgst, doc.tax.igst};
    for (int i = 0; i < 3; ++i)
        if (heads[i].isZero()) doc.accounts[size_t(i)] = 0;
    return doc;
}

std::optional<DocumentTax> purchaseTax(data::Database& db, const app::LoginInfo& login,
                                       const vouchers::PurchaseVoucher& v) {
    const GstYear year = yearTax(db, login.Co_Code, login.Co_Year);
    if (!year.gst) return std::nullopt;
    const GstParty party = loadParty(db, v.Code_Ac);
    if (auto e = checkParty(party)) data::refuse(e->message, "Num_Ac_Code");
    const vouchers::PurchaseTotals totals = vouchers::purchaseTotals(v);
    std::vector<InputLine> lines;
    for (int i = 0; i < int(v.lines.size()); ++i) {
        const vouchers::PurchaseLine& l = v.lines[size_t(i)];
        // A line without a garden is left out of the tax. totals.lines is indexed by the same i as
        // v.lines.
        if (!l.hasGarden()) continue;
        const vouchers::PurchaseLineTotals& t = totals.lines[size_t(i)];
        lines.push_back({i, t.amount, t.net, l.Code_Grad});
    }
    DocumentTax doc;
    doc.Vch_Type = kPurchase;
    doc.Vch_Date = v.Vch_Date;
    doc.Code_Ac = v.Code_Ac;
    doc.Gstin = party.Gstin;
    doc.State = party.State.isEmpty() ? year.State : party.State;
    doc = inputTax(db, doc, lines, chargesInValue(v.Oth_Amt), year.State, v.Vch_Date, "Grade");
    // The document's total is the voucher's own total plus the three heads.
    doc.total = totals.total + doc.tax.tax();
    return doc;
}

std::optional<DocumentTax> purchaseReturnTax(data::Database& db, const app::LoginInfo& login,
                                             const vouchers::PurchaseReturn& r) {
    const GstYear year = yearTax(db, login.Co_Code, login.Co_Year);
    if (!year.gst) return std::nullopt;
    DocumentTax doc;
    doc.Vch_Type = kPurchaseReturn;
    doc.Vch_Date = r.Vch_Date;
    doc.Code_Ac = r.Code_Ac;
    QDate rateDate = r.Vch_Date;
    // A blank challan number skips the lookup. Otherwise the latest stored purchase with that
    // number dated on or before the return comes first: with purchases "P12" on the 3rd and the
    // 20th, a return dated the 15th finds the one of the 3rd.
    const auto bill =
        r.Chl_No.trimmed().isEmpty()
            ? std::vector<QSqlRecord>()
            : db.rows(
                  "SELECT Vch_No, Vch_Date, Gstin, State FROM Gst_Bill WHERE Co_Code = ? AND "
                  "Vch_Type = ? AND Vch = ? AND Vch_Date <= ? ORDER BY Vch_Date DESC",
                  {login.Co_Code, kPurchase, r.Chl_No.trimmed(), data::dateValue(r.Vch_Date)});
    if (!bill.empty()) {
        // The purchase found gives the reference, the rate date, and the GSTIN and state it was
        // stored with, whatever the party's master now holds.
        doc.Ref_No = data::toInt(bill.front().value(0));
        rateDate = data::toDate(bill.front().value(1));
        doc.Gstin = data::text(bill.front().value(2));
        doc.State = data::text(bill.front().value(3));
    } else {
        const GstParty party = loadParty(db, r.Code_Ac);
        // The party's GST data is checked only when no purchase is found.
        if (auto e = checkParty(party)) data::refuse(e->message, "Txt_Ac_Code");
        doc.Gstin = party.Gstin;
        doc.State = party.State.isEmpty() ? year.State : party.State;
    }
    const vouchers::PurchaseReturnTotals totals = vouchers::computePurchaseReturnTotals(r);
    std::vector<InputLine> lines;
    for (int i = 0; i < int(r.lines.size()); ++i) {
        const vouchers::SalesLine& l = r.lines[size_t(i)];
        // Only the lines with a lot are taxed, matching the lines the preview keeps.
        if (!l.hasLot()) continue;
        const vouchers::SalesLineTotals& t = totals.lines[size_t(i)];
        lines.push_back({i, t.amount, t.net, l.Code_Grad});
    }
    doc = inputTax(db, doc, lines, chargesInValue(r.Oth_Amt), year.State, rateDate, "Item Code");
    doc.total = totals.total + doc.tax.tax();
    return doc;
}

// Puts a document's heads and accounts on the voucher.
template <class V>
void applyHeads(V& v, const std::optional<DocumentTax>& doc) {
    // Both head arrays are cleared first, so a voucher with no document ends with zero heads and
    // accounts.
    v.Gst_Amt = {};
    v.Gst_Ac = {};
    if (!doc) return;
    v.Gst_Amt = {doc->tax.cgst, doc->tax.sgst, doc->tax.igst};
    v.Gst_Ac = doc->accounts;
}

void keep(data::Database& db, const app::LoginInfo& login, const QString& Vch_Type,
          std::optional<DocumentTax> doc, qint64 Vch_No, const QString& Vch) {
    // An empty document removes whatever tax was stored under Vch_No; this covers a delete as well
    // as a voucher that has no tax.
    if (doc)
        writeDocumentTax(db, login, *doc, Vch_No, Vch);
    else
        removeDocumentTax(db, login, Vch_Type, Vch_No);
}

template <class V>
void readHeads(data::Database& db, V& v, const QString& Vch_Type) {
    // A voucher with no stored document is left with zero heads and accounts.
    v.Gst_Amt = {};
    v.Gst_Ac = {};
    const auto doc = loadDocumentTax(db, v.Co_Code, v.Co_Year, Vch_Type, v.Vch_No);
    if (!doc) return;
    v.Gst_Amt = {doc->tax.cgst, doc->tax.sgst, doc->tax.igst};
    v.Gst_Ac = doc->accounts;
}

ledger::MonthlyTotal inputRow(const QString& Vch_Type, int Co_Code, const QString& Co_Year,
                              qint64 account, const QDate& date) {
    // The voucher kind chooses both the monthly row's type and its side: a purchase is a debit, a
    // purchase return a credit.
    const bool purchase = Vch_Type == kPurchase;
    ledger::MonthlyTotal t;
    t.Type = purchase ? ledger::kPurchase : ledger::kPurchaseReturn;
    t.Co_Code = Co_Code;
    t.Co_Year = Co_Year;
    t.letters = Vch_Type;
    t.Code_Ac = account;
    t.Vch_Date = date;
    t.Sign = purchase ? ledger::kDebit : ledger::kCredit;
    return t;
}

}  // namespace

void preparePurchaseTax(data::Database& db, const app::LoginInfo& login,
                        vouchers::PurchaseVoucher& v) {
    // The old charges are cleared before purchaseTax, so the totals it and the lines below work
    // out leave them out.
    if (isGstYear(db, login.Co_Code, login.Co_Year)) clearOldCharges(v.Oth_Desc, v.Oth_Amt);
    const auto doc = purchaseTax(db, login, v);
    applyHeads(v, doc);
    if (!doc) return;
    const vouchers::PurchaseTotals totals = vouchers::purchaseTotals(v);
    // Either the voucher's totals overflowing or a tax-inclusive total outside kAmount refuses on
    // "MSF1".
    if (totals.tooLarge || !data::range::kAmount.contains(doc->total))
        data::refuse("Total Amount Is Too Large", "MSF1");
    v.Net_Amt = totals.netAmount;
    v.Tot_Amt = doc->total;
}

void preparePurchaseReturnTax(data::Database& db, const app::LoginInfo& login,
                              vouchers::PurchaseReturn& r) {
    if (isGstYear(db, login.Co_Code, login.Co_Year)) clearOldCharges(r.Oth_Desc, r.Oth_Amt);
    const auto doc = purchaseReturnTax(db, login, r);
    applyHeads(r, doc);
    if (!doc) return;
    // Net_Amt is worked out again after the old charges were cleared.
    r.Net_Amt = vouchers::computePurchaseReturnTotals(r).netAmount;
    r.Tot_Amt = doc->total;
    // The total with tax must lie in kPositiveAmount; otherwise the save is refused on "Item
    // Code".
    if (auto e =
            data::outOfRange(r.Tot_Amt, data::range::kPositiveAmount, "Total Amount", "Item Code"))
        data::refuse(*e);
}

void keepPurchaseTax(data::Database& db, const app::LoginInfo& login,
                     const vouchers::PurchaseVoucher* v, qint64 Vch_No) {
    // A null voucher yields no document, so keep removes the stored tax; Vch is then empty.
    keep(db, login, kPurchase, v ? purchaseTax(db, login, *v) : std::nullopt, Vch_No,
         v ? v->Vch : QString());
}

void keepPurchaseReturnTax(data::Database& db, const app::LoginInfo& login,
                           const vouchers::PurchaseReturn* r, qint64 Vch_No) {
    keep(db, login, kPurchaseReturn, r ? purchaseReturnTax(db, login, *r) : std::nullopt, Vch_No,
         r ? r->Vch : QString());
}

void readPurchaseTax(data::Database& db, vouchers::PurchaseVoucher& v) {
    readHeads(db, v, kPurchase);
}

void readPurchaseReturnTax(data::Database& db, vouchers::PurchaseReturn& r) {
    readHeads(db, r, kPurchaseReturn);
}

void postInputTax(const QString& Vch_Type, int Co_Code, const QString& Co_Year, const QDate& date,
                  const std::array<Money, 3>& amounts, const TaxAccounts& accounts,
                  ledger::VoucherPosting& posting) {
    // Heads of zero add nothing to the monthly rows.
    for (size_t i = 0; i < 3; ++i)
        if (!amounts[i].isZero())
            posting.monthly(inputRow(Vch_Type, Co_Code, Co_Year, accounts[i], date), amounts[i]);
}

void unpostInputTax(data::Database& db, const QString& Vch_Type, int Co_Code,
                    const QString& Co_Year, qint64 Vch_No, const QDate& date,
                    const std::array<Money, 3>& amounts, const TaxAccounts& accounts) {
    // The query looks only within the voucher's month: a voucher dated the 17th of a 30-day month
    // searches from the 1st to the 30th.
    const QDate first(date.year(), date.month(), 1);
    const char* columns[] = {"Ac_CGST", "Ac_SGST", "Ac_IGST"};
    for (size_t i = 0; i < 3; ++i) {
        // A zero head was never posted, and a zero account was never stored, so both are skipped.
        if (amounts[i].isZero() || accounts[i] == 0) continue;
        // The latest of the other documents of the kind the account's row still holds.
        const QDate latest = data::toDate(db.scalar(
            QString("SELECT MAX(Vch_Date) FROM Gst_Bill WHERE Co_Code = ? AND Co_Year = ? AND "
                    "Vch_Type = ? AND %1 = ? AND Vch_Date >= ? AND Vch_Date <= ? AND Vch_No <> ?")
                .arg(columns[i]),
            {Co_Code, Co_Year, Vch_Type, accounts[i], data::dateValue(first),
             data::dateValue(first.addMonths(1).addDays(-1)), Vch_No}));
        // `latest` is the last date the row still holds from the other documents of the same kind
        // and account in that month.
        ledger::subtractFromMonthlyTotal(db,
                                         inputRow(Vch_Type, Co_Code, Co_Year, accounts[i], date),
                                         amounts[i], Vch_Type == kPurchase, latest);
    }
}

}  // namespace quill::gst
