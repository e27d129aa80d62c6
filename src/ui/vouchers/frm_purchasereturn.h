#pragma once

#include "ui/vouchers/gst_strip.h"
#include "ui/vouchers/stock_voucher_form.h"

class QComboBox;
class QDateEdit;

namespace quill::ui {

// "Purchase Return": chests of the house's own lots back to their supplier.
class FrmPurchasereturn : public StockVoucherRound<vouchers::PurchaseReturn> {
    Q_OBJECT

  public:
    explicit FrmPurchasereturn(app::Session& session, QWidget* parent = nullptr);

  private:
    QLineEdit* Txt_VchNo = nullptr;
    QLineEdit* txt_Vch = nullptr;
    QDateEdit* dtp_Vch_Date = nullptr;
    QLineEdit* Txt_Ac_Code = nullptr;
    QLabel* Lbl_Ac_Name = nullptr;
    QLineEdit* txt_Chl_No = nullptr;
    QDateEdit* dtp_Chl_Date = nullptr;
    QLineEdit* txt_Lr_No = nullptr;
    QDateEdit* dtp_Lr_Date = nullptr;
    QComboBox* cmb_Category = nullptr;
    QLineEdit* txt_Duedays = nullptr;
    QDateEdit* dtp_Rec_Date = nullptr;
    QLineEdit* txt_Transport = nullptr;
    QLineEdit* Txt_Pr_Code = nullptr;
    QLineEdit* txt_Oth_Desc[5] = {};
    QLineEdit* TxtOth_Amt[5] = {};
    QLabel* Lbl_Tot_Amt = nullptr;
    GstStrip m_gst;  // a year under GST: the input tax the return gives back
    int m_lastCategory = 0;
};

}  // namespace quill::ui
