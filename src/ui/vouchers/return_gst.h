#pragma once

// The goods and services tax in the return windows of a GST year: the sales return and the
// purchase return show the strip of the tax they reverse beside their totals, their old tax
// boxes hidden, and the total the save will store (gst::salesReturnTaxPreview,
// gst::purchaseReturnTaxPreview work it out as the save does).

#include "gst/gst_sales.h"
#include "ui/vouchers/gst_strip.h"
#include "ui/vouchers/sales_parts.h"
#include "vouchers/stock_vouchers.h"

class QBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace quill::ui {

// The round-off and the total with the tax of a sales bill or return in their boxes.
void showSalesGstTotals(const SalesTotalBoxes& t, const gst::GstSalesTotals& tax);

// A sales return of a GST year: the strip goes into `row` before the totals (its last item);
// the sales tax, C.S.T. and surcharge boxes are hidden. Elsewhere: a strip without a box.
GstStrip setUpSalesReturnGst(app::Session& session, QBoxLayout* row, const SalesChargeBoxes& c);
// The tax of the return typed, with its round-off, total and brokerage in their boxes.
void showSalesReturnGst(app::Session& session, const GstStrip& strip,
                        const vouchers::SalesReturn& r, const SalesTotalBoxes& t,
                        const SalesBrokerBoxes& k);

// A purchase return of a GST year: the strip goes at the right of the charges' grid; the first
// two charges (sales tax, surcharge) are hidden.
GstStrip setUpPurchaseReturnGst(app::Session& session, QGroupBox* charges,
                                QLineEdit* const (&desc)[5], QLineEdit* const (&amounts)[5]);
// The input tax of the return typed, and its total with the tax in `total`.
void showPurchaseReturnGst(app::Session& session, const GstStrip& strip,
                           const vouchers::PurchaseReturn& r, QLabel* total);

}  // namespace quill::ui
