#pragma once

#include "ui/vouchers/gst_strip.h"
#include "ui/vouchers/sales_parts.h"
#include "ui/vouchers/stock_voucher_form.h"

namespace quill::ui {

// "Sales Return": the sales bill in reverse, chests back from a buyer.
class FrmSalesreturn : public StockVoucherRound<vouchers::SalesReturn> {
    Q_OBJECT

  public:
    explicit FrmSalesreturn(app::Session& session, QWidget* parent = nullptr);

  private:
    void showNames();

    SalesHeaderBoxes m_h;
    SalesChargeBoxes m_c;
    SalesBrokerBoxes m_k;
    SalesTotalBoxes m_t;
    GstStrip m_gst;  // a year under GST: the tax the return reverses
};

}  // namespace quill::ui
