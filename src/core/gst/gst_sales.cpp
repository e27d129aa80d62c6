/*
 * Works out the totals of a GST-year sales bill from its goods' totals and its tax lines, then
 * writes them onto the bill. computeGstSalesTotals builds the result without touching the bill,
 * and applyGstTotals copies it into the bill's stored amounts.
 */
#include "gst/gst_sales.h"

namespace quill::gst {

using data::Money;

GstSalesTotals computeGstSalesTotals(const vouchers::SalesBill& bill,
                                     const vouchers::SalesTotals& goods,
                                     const std::vector<TaxLineInput>& lines, Supply supply) {
    GstSalesTotals t;
    t.supply = supply;
    t.adjustment = goods.delivery + goods.otherCharges - goods.discount;
    t.tax = computeTax(lines, t.adjustment, supply);
    t.beforeRoundOff = goods.netAmount + t.adjustment + t.tax.tax() + goods.addLess;
    t.roundOff = vouchers::roundOffFor(t.beforeRoundOff);
    t.total = t.beforeRoundOff + t.roundOff;
    // The rate is rounded half to even to the paisa before either basis uses it. For example,
    // 0.125 becomes 0.12, so PKG brokerage on 1000 net kg is 120.00.
    const Money rate = bill.Bk_Prc.roundHalfEven(2);
    switch (bill.basis()) {
        case vouchers::BrokerageBasis::PKG:
            t.brokerage = Money::product(goods.netKg, rate, 2);
            break;
        case vouchers::BrokerageBasis::AMT:
            // AMT brokerage is a percentage of the tax's taxable value, so the delivery, other
            // charges and discount are included in its base.
            t.brokerage = Money::percentOf(t.tax.taxable, rate, 2);
            break;
        case vouchers::BrokerageBasis::None:
            break;
    }
    return t;
}

void applyGstTotals(vouchers::SalesBill& bill, const GstSalesTotals& t) {
    bill.ST_Prc = bill.ST_Amt = Money();
    bill.CST_Prc = bill.CST_Amt = Money();
    bill.Sur_Prc = bill.Sur_Amt = Money();
    bill.Round_Off = t.roundOff;
    bill.Bk_Amt = t.brokerage;
    bill.Tot_Amt = t.total;
    bill.Gst_Amt = {t.tax.cgst, t.tax.sgst, t.tax.igst};
}

}  // namespace quill::gst
