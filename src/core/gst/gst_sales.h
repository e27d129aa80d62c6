#pragma once

#include <vector>

#include "gst/gst_tax.h"
#include "vouchers/sales_bill.h"
#include "vouchers/sales_totals.h"

namespace quill::gst {

// The totals of a sales bill of a GST year, after the goods' totals (vouchers::SalesTotals,
// whose old sales tax, C.S.T. and surcharge are 0 here):
//  taxable adjustment = delivery + other charges - discount (they belong to the value of the
//  supply), shared over the lines by computeTax; tax by head per computeTax;
//  total before round-off = net amount + adjustment + tax + add/less (add/less stays outside
//  the taxable value, as the round-off does); round-off = the total rounded to a whole rupee,
//  half to even, minus the total; brokerage "PKG" = net kg x rate, "AMT" = taxable value x
//  rate / 100, each rounded once to the paisa.
struct GstSalesTotals {
    TaxTotals tax;
    Supply supply = Supply::IntraState;
    data::Money adjustment;
    data::Money beforeRoundOff;
    data::Money roundOff;
    data::Money total;
    data::Money brokerage;
};

// `lines`: one per bill line, its amount (the goods' totals), HSN and rate.
GstSalesTotals computeGstSalesTotals(const vouchers::SalesBill& bill,
                                     const vouchers::SalesTotals& goods,
                                     const std::vector<TaxLineInput>& lines, Supply supply);

// Writes the bill's amounts from the GST totals: Round_Off, Bk_Amt, Tot_Amt and the tax by head
// (Gst_Amt); the old tax percentages and amounts become 0.
void applyGstTotals(vouchers::SalesBill& bill, const GstSalesTotals& totals);

}  // namespace quill::gst
