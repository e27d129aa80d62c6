/*
 * Declares the Stock Damage window, a stock-voucher round over StockDamage records. It holds the
 * header boxes bound to the record, a source check, and a Print button enabled only outside entry
 * mode. m_lastCategory starts at 1 and is offered for each fresh voucher.
 */
#pragma once

#include "ui/vouchers/stock_voucher_form.h"

class QComboBox;
class QDateEdit;
class QPushButton;

namespace quill::ui {

// "Stock Damage": damaged chests of the lots of a purchase or consignment voucher.
class FrmStok_Aduj : public StockVoucherRound<vouchers::StockDamage> {
    Q_OBJECT

  public:
    explicit FrmStok_Aduj(app::Session& session, QWidget* parent = nullptr);

  protected:
    void modeSwitched() override;

  private:
    bool checkSource();

    QLineEdit* txt_Vchno = nullptr;
    QLineEdit* txt_Vch = nullptr;
    QDateEdit* dtp_Vch_Date = nullptr;
    QComboBox* cmb_Category = nullptr;
    QLineEdit* txt_Con = nullptr;
    QLineEdit* txt_Convch = nullptr;
    QLineEdit* txt_Ref_No = nullptr;
    QLineEdit* Txt_Ref_Date = nullptr;
    QLabel* Lbl_Amount = nullptr;
    QPushButton* m_print = nullptr;  // CmdPrint
    int m_lastCategory = 1;
};

}  // namespace quill::ui
