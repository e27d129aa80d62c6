#pragma once

#include "ui/vouchers/gst_strip.h"
#include "ui/vouchers/sales_parts.h"
#include "ui/vouchers/stock_voucher_form.h"

namespace quill::ui {

// "Sales Return": the sales bill in reverse, chests back from a buyer.
class FrmSalesreturn : public StockVoucherForm {
    Q_OBJECT

  public:
    explicit FrmSalesreturn(app::Session& session, QWidget* parent = nullptr);

  protected:
    std::vector<VoucherEntry> listVouchers() override;
    bool showVoucher(qint64 serial) override;
    bool prepareAdd() override;
    VoucherSaved saveToCore(bool adding) override;
    data::Refusal deleteInCore(qint64 serial) override;
    std::vector<vouchers::StockLot> offeredLots(int row) override;
    void totalsChanged(data::Money netAmount) override;

  private:
    vouchers::SalesReturn gather() const;
    void showNames();

    SalesHeaderBoxes m_h;
    SalesChargeBoxes m_c;
    SalesBrokerBoxes m_k;
    SalesTotalBoxes m_t;
    GstStrip m_gst;  // a year under GST: the tax the return reverses
    QString m_proposedVch;
};

}  // namespace quill::ui
