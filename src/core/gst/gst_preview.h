#pragma once

#include <optional>

#include "app/login_info.h"
#include "data/database.h"
#include "gst/gst_sales.h"
#include "gst/gst_tax.h"
#include "vouchers/purchase.h"
#include "vouchers/sales_bill.h"
#include "vouchers/stock_vouchers.h"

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

// A sales return: the tax it reverses (the bill it names, as the save's prepareReturnTax), its
// round-off, total and brokerage; the lines without a lot left out as the save leaves them.
std::optional<GstSalesTotals> salesReturnTaxPreview(data::Database& db, const app::LoginInfo& login,
                                                    vouchers::SalesReturn r);

// A purchase return: the input tax it gives back and Tot_Amt with it
// (preparePurchaseReturnTax); `tax.taxable` is the goods and charges.
std::optional<PurchaseTaxPreview> purchaseReturnTaxPreview(data::Database& db,
                                                           const app::LoginInfo& login,
                                                           vouchers::PurchaseReturn r);

}  // namespace quill::gst
