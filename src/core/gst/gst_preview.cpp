#include "gst/gst_preview.h"

#include "gst/gst_documents.h"
#include "gst/gst_masters.h"
#include "gst/gst_purchases.h"
#include "vouchers/sales_totals.h"

namespace quill::gst {

std::optional<GstSalesTotals> salesTaxPreview(data::Database& db, const app::LoginInfo& login,
                                              vouchers::SalesBill bill) {
    const GstYear year = yearTax(db, login.Co_Code, login.Co_Year);
    if (!year.gst) return std::nullopt;
    bill.ST_Prc = bill.CST_Prc = bill.Sur_Prc = data::Money();
    try {
        const vouchers::SalesTotals goods = vouchers::computeSalesTotals(bill);
        GstParty party = loadParty(db, bill.Code_Ac);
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
        preparePurchaseTax(db, login, v);
        PurchaseTaxPreview p;
        p.tax.cgst = v.Gst_Amt[0];
        p.tax.sgst = v.Gst_Amt[1];
        p.tax.igst = v.Gst_Amt[2];
        p.tax.taxable = v.Tot_Amt - v.inputTax() - v.Round_Off;
        p.total = v.Tot_Amt;
        return p;
    } catch (const data::Refused&) {
        return std::nullopt;
    } catch (const data::MoneyOverflow&) {
        return std::nullopt;
    }
}

}  // namespace quill::gst
