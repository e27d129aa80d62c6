#pragma once

#include "ui/vouchers/stock_voucher_form.h"

class QComboBox;
class QDateEdit;
class QPushButton;

namespace quill::ui {

// "Stock Damage": damaged chests of the lots of a purchase or consignment voucher.
class FrmStok_Aduj : public StockVoucherForm {
    Q_OBJECT

  public:
    explicit FrmStok_Aduj(app::Session& session, QWidget* parent = nullptr);

  protected:
    std::vector<VoucherEntry> listVouchers() override;
    bool showVoucher(qint64 serial) override;
    bool prepareAdd() override;
    VoucherSaved saveToCore(bool adding) override;
    data::Refusal deleteInCore(qint64 serial) override;
    std::vector<vouchers::StockLot> offeredLots(int row) override;
    bool shortageAdds() const override { return true; }
    void totalsChanged(data::Money netAmount) override;
    void modeSwitched() override;

  private:
    bool checkSource();
    vouchers::StockDamage gather() const;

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
    QString m_proposedVch;
    int m_lastCategory = 1;
};

}  // namespace quill::ui
