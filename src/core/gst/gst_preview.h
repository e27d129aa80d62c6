#pragma once

#include <optional>

#include "app/login_info.h"
#include "data/database.h"
#include "gst/gst_sales.h"
#include "gst/gst_tax.h"
#include "vouchers/purchase.h"
#include "vouchers/sales_bill.h"

namespace quill::gst {

// What a voucher window shows of the tax while a voucher is entered; the save works it out
// again. None in a year under the old charges, and none while the voucher cannot be taxed
// yet (a party whose GST data fails its check, a grade whose HSN has no rate on the date).

// A sales bill: its tax by head, round-off, total and brokerage (gst_sales.h).
std::optional<GstSalesTotals> salesTaxPreview(data::Database& db, const app::LoginInfo& login,
                                              vouchers::SalesBill bill);

// A purchase: its input tax by head; `total` is Tot_Amt with the tax (the typed round-off in).
struct PurchaseTaxPreview {
    TaxTotals tax;
    data::Money total;
};
std::optional<PurchaseTaxPreview> purchaseTaxPreview(data::Database& db,
                                                     const app::LoginInfo& login,
                                                     vouchers::PurchaseVoucher v);

}  // namespace quill::gst
