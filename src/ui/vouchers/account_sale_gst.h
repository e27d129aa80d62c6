#pragma once

// The account-sale window of a GST year: the output tax on the house's services (the
// commission and the charges it deducts, gst::accountSaleTaxPreview) beside the total, which
// the consignor receives less that tax.

#include "data/money.h"
#include "vouchers/consignment.h"

class QBoxLayout;
class QLabel;

namespace quill::app {
class Session;
}

namespace quill::ui {

// A year under GST: "GST" and its amount (lbl_Gst) appended to `row`; elsewhere none.
QLabel* setUpAccountSaleGst(app::Session& session, QBoxLayout* row);
// Shows the tax of the account sale typed and returns it (0 with no label, or no tax).
data::Money showAccountSaleGst(app::Session& session, QLabel* label,
                               const vouchers::AccountSale& a);

}  // namespace quill::ui
