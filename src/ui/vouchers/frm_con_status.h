#pragma once

// FrmCon_Status: the account-sale window, a VoucherForm over the account sales of the year (one
// per consignment). It shows the sales of the consignment's lots, takes the deductions ("Less")
// and additions ("Add"), numbers the account sale (Add, or Part A/c. for a part-sold
// consignment) and deletes it back to open; everything is the core's (vouchers/consignment.h).

#include <map>
#include <vector>

#include "ui/vouchers/consignment_form.h"
#include "ui/vouchers/sales_parts.h"
#include "ui/vouchers/voucher_parts.h"
#include "vouchers/consignment.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace quill::app {
class Session;
}

namespace quill::ui {

class GridEditor;

class FrmCon_Status : public ConsignmentForm {
    Q_OBJECT

  public:
    explicit FrmCon_Status(app::Session& session, QWidget* parent = nullptr);

    vouchers::AccountSale gather() const;
    // "Part A/c.": as Add, for a consignment not all sold.
    void partAccount();
    bool completeShown() const;

  protected:
    bool showVoucher(qint64 serial) override;
    void showNoVoucher() override;
    bool prepareAdd() override;
    void modeSwitched() override;
    VoucherSaved saveToCore(bool adding) override;

  private:
    void buildWindow();
    GridEditor* lineGrid(const QString& table, const QString& add, const QString& addCaption,
                         const QString& remove);
    void removeLine(GridEditor* grid);
    void proposeDeductionAccount();
    bool checkLineAccount(GridEditor* grid, int row, QString& text);
    void computeTotals();
    void tick();

    std::optional<vouchers::AccountSale> m_shown;
    bool m_part = false;
    QLineEdit* txt_Vchno = nullptr;
    QLineEdit* txt_Vch = nullptr;
    QLineEdit* txt_acno = nullptr;
    QLineEdit* dtp_acDate = nullptr;
    QLineEdit* txt_Reserve_Amt = nullptr;
    QLabel* Lbl_GardName = nullptr;
    QLineEdit* txt_Tot_Chest = nullptr;
    QLineEdit* txt_Tot_Qty = nullptr;
    QTableWidget* MsfD = nullptr;
    GridEditor* m_less = nullptr;
    GridEditor* m_add = nullptr;
    QLineEdit* txt_Form_No = nullptr;
    QLineEdit* txt_Form_Date = nullptr;
    QLabel* lbl_Total = nullptr;
    QLabel* lbl_Gst = nullptr;  // a year under GST: the tax on the house's services
    QLabel* lbl_Complete = nullptr;
    SalesGridStrip m_sums;  // under MsfD
    QPushButton* Cmd_Part = nullptr;
    QPushButton* Cmd_Print = nullptr;  // CmdPrint
    QTimer* m_timer = nullptr;
    bool m_blinkOn = true;
};

}  // namespace quill::ui
