/*
 * Works out the GST figures a voucher window shows before a save. It runs the save's own
 * preparation on a copy of the voucher and reads back the tax heads and totals. Each function
 * first returns nothing outside a GST year. It then repeats the save's steps in the save's order.
 * It turns a refusal or a money overflow into an empty result, so a voucher that is not yet
 * complete shows no tax instead of an error. The vouchers are taken by value, so the caller's
 * voucher keeps what was typed.
 */
#include "gst/gst_preview.h"

#include "gst/gst_documents.h"
#include "gst/gst_masters.h"
#include "gst/gst_purchases.h"
#include "vouchers/bill_checks.h"
#include "vouchers/sales_totals.h"
#include "vouchers/stock_lines.h"

namespace quill::gst {

std::optional<GstSalesTotals> salesTaxPreview(data::Database& db, const app::LoginInfo& login,
                                              vouchers::SalesBill bill) {
    const GstYear year = yearTax(db, login.Co_Code, login.Co_Year);
    if (!year.gst) return std::nullopt;
    // Zeroes ST_Prc, CST_Prc and Sur_Prc so computeSalesTotals works out the goods without the old
    // charges, which a GST year does not use.
    bill.ST_Prc = bill.CST_Prc = bill.Sur_Prc = data::Money();
    try {
        const vouchers::SalesTotals goods = vouchers::computeSalesTotals(bill);
        GstParty party = loadParty(db, bill.Code_Ac);
        // A party with no state counts as in the house's state, so supplyBetween sees an
        // intra-state supply and the tax falls on CGST and SGST.
        const QString place = party.State.isEmpty() ? year.State : party.State;
        return computeGstSalesTotals(bill, goods, salesTaxLines(db, bill, goods),
                                     supplyBetween(year.State, place));
    } catch (const data::Refused&) {
        return std::nullopt;
    } catch (const data::MoneyOverflow&) {
        return std::nullopt;
    }
}

std::optional<PurchaseTaxPreview> purchaseTaxPreview(data::Database& db,
                                                     const app::LoginInfo& login,
                                                     vouchers::PurchaseVoucher v) {
    if (!isGstYear(db, login.Co_Code, login.Co_Year)) return std::nullopt;
    try {
        // Writes Gst_Amt, Net_Amt and Tot_Amt on the copy `v`, or throws the refusal caught below.
        preparePurchaseTax(db, login, v);
        PurchaseTaxPreview p;
        p.tax.cgst = v.Gst_Amt[0];
        p.tax.sgst = v.Gst_Amt[1];
        p.tax.igst = v.Gst_Amt[2];
        // The taxable value is what is left of the total once the tax and the typed round-off are
        // taken out: Tot_Amt 1050.40, inputTax() 50.00 and Round_Off 0.40 give 1000.00.
        p.tax.taxable = v.Tot_Amt - v.inputTax() - v.Round_Off;
        p.total = v.Tot_Amt;
        return p;
    } catch (const data::Refused&) {
        return std::nullopt;
    } catch (const data::MoneyOverflow&) {
        return std::nullopt;
    }
}

std::optional<GstSalesTotals> salesReturnTaxPreview(data::Database& db, const app::LoginInfo& login,
                                                    vouchers::SalesReturn r) {
    if (!isGstYear(db, login.Co_Code, login.Co_Year)) return std::nullopt;
    // As the return's save prepares it.
    r.Brkg_Amt = QStringLiteral("PKG");
    // The order follows the save: category rules, then rounded inputs, then only the lines with a
    // lot. The totals below therefore cover just the lines the save keeps.
    vouchers::applyCategoryRules(r);
    vouchers::roundBillInputs(r);
    vouchers::stock::keepLinesWithLot(r.lines);
    try {
        const vouchers::SalesTotals goods = vouchers::computeSalesReturnTotals(r);
        // An amount too large for the totals shows no tax, the same as a refusal.
        if (goods.tooLarge) return std::nullopt;
        // Must run before prepareReturnTax and before Round_Off, Tot_Amt and Bk_Amt are read into
        // the result.
        vouchers::settleBillTotals(r, goods);
        const auto doc = prepareReturnTax(db, login, r, goods);
        if (!doc) return std::nullopt;
        GstSalesTotals t;
        t.tax = doc->tax;
        t.supply = doc->supply;
        t.roundOff = r.Round_Off;
        t.total = r.Tot_Amt;
        t.brokerage = r.Bk_Amt;
        return t;
    } catch (const data::Refused&) {
        return std::nullopt;
    } catch (const data::MoneyOverflow&) {
        return std::nullopt;
    }
}

std::optional<PurchaseTaxPreview> purchaseReturnTaxPreview(data::Database& db,
                                                           const app::LoginInfo& login,
                                                           vouchers::PurchaseReturn r) {
    if (!isGstYear(db, login.Co_Code, login.Co_Year)) return std::nullopt;
    // As the return's save prepares it.
    for (data::Money& m : r.Oth_Amt) m = m.roundHalfEven(2);
    vouchers::stock::roundLines(r.lines);
    vouchers::stock::keepLinesWithLot(r.lines);
    try {
        preparePurchaseReturnTax(db, login, r);
        PurchaseTaxPreview p;
        p.tax.cgst = r.Gst_Amt[0];
        p.tax.sgst = r.Gst_Amt[1];
        p.tax.igst = r.Gst_Amt[2];
        p.tax.taxable = r.Tot_Amt - r.inputTax();
        p.total = r.Tot_Amt;
        return p;
    } catch (const data::Refused&) {
        return std::nullopt;
    } catch (const data::MoneyOverflow&) {
        return std::nullopt;
    }
}

}  // namespace quill::gst
