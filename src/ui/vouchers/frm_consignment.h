/*
 * Declares the consignment entry window and the column numbers of its lot grid. The columns up to
 * Total Kg reuse the purchase grid's numbering, and five shortage columns follow, so code shared
 * with purchases addresses the same cells. The window overrides the base form's show, prepare and
 * save steps, while its private checks keep each header field and grade valid as it is left.
 */
#pragma once

// FrmConsignmaent: the consignment window, a VoucherForm. It shows and browses the year's
// consignments and gathers one while it is entered; checks, lots, the account-sale record,
// postings, save and delete are the consignment core's (vouchers/consignment.h).

#include <map>
#include <vector>

#include "ui/vouchers/consignment_form.h"
#include "ui/vouchers/purchase_parts.h"
#include "ui/vouchers/voucher_parts.h"
#include "vouchers/consignment.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quill::app {
class Session;
}

namespace quill::ui {

// The lot columns up to "Total Kg" are the purchase grid's; the shortages follow.
namespace consignment_col {
using purchase_col::Code_Gard, purchase_col::Code_Grad, purchase_col::Code_It;
using purchase_col::Garden, purchase_col::Grade, purchase_col::Invoice;
using purchase_col::Kg, purchase_col::Pkg, purchase_col::TotalKg;
// Sample takes the first index after TotalKg. Count is the total number of columns, and the column
// builder resizes its list to it.
enum : int { Sample = TotalKg + 1, AfterSample, Transport, TotalShort, Net, Count };
}  // namespace consignment_col

class FrmConsignmaent : public ConsignmentForm {
    Q_OBJECT

  public:
    // Builds the window, attaches the field checks and starts browsing the year's consignments.
    explicit FrmConsignmaent(app::Session& session, QWidget* parent = nullptr);

    // Reads the boxes and grid into a consignment. Empty code boxes become 0, and the derived
    // kilogram columns are not read.
    vouchers::Consignment gather() const;

  protected:
    bool showVoucher(qint64 serial) override;
    void showNoVoucher() override;
    bool prepareAdd() override;
    // Always returns true, so a change starts with nothing to set up.
    bool prepareChange() override;
    VoucherSaved saveToCore(bool adding) override;

  private:
    void buildWindow();
    void buildChecks();
    void computeTotals();
    QString accountName(qint64 code) const;

    bool checkNumber();
    bool checkConsignor();
    bool checkAmount(QLineEdit* amount, QLineEdit* account, QLabel* name, qint64 defaultAccount);
    bool checkAccount(QLineEdit* amount, QLineEdit* account, QLabel* name);
    bool checkDate(QLineEdit* box);
    bool checkGarden();
    bool checkGrade(int row, QString& text);

    QLineEdit* txt_Vchno = nullptr;
    QLineEdit* txt_Vch = nullptr;
    QLineEdit* Txt_Ac_Code = nullptr;
    QLabel* Lbl_AcName = nullptr;
    QLineEdit* txt_Desp_From = nullptr;
    QLineEdit* txt_Transport = nullptr;
    QLineEdit* txt_Freight = nullptr;
    QLineEdit* txt_fr_code = nullptr;
    QLabel* Lbl_FrName = nullptr;
    QLineEdit* txt_Claim = nullptr;
    QLineEdit* txt_cl_code = nullptr;
    QLabel* Lbl_ClName = nullptr;
    QLineEdit* txt_Reserve_Amt = nullptr;
    QLineEdit* txt_Sample = nullptr;
    QLineEdit* txt_Gard_Code = nullptr;
    QLabel* Lbl_GardName = nullptr;
    QLineEdit* dtp_Arrival_Date = nullptr;
    QLineEdit* txt_Ref_No = nullptr;
    QLineEdit* dtp_Ref_Date = nullptr;
    QLineEdit* txt_Desp_To = nullptr;
    QLineEdit* txt_Cn_No = nullptr;
    QLineEdit* dtp_Cn_Date = nullptr;
    QLineEdit* dtp_Bill_Date = nullptr;
    QLineEdit* dtp_Rec_Date = nullptr;
    QLineEdit* txt_Tot_Chest = nullptr;
    QLineEdit* txt_Tot_Qty = nullptr;
    QLineEdit* txt_Remarks = nullptr;
    QLabel* lbl_Pkg = nullptr;
    QLabel* lbl_TotKg = nullptr;
    QLabel* lbl_Smpl = nullptr;
    QLabel* lbl_AfterSmpl = nullptr;
    QLabel* lbl_Tnsprt = nullptr;
    QLabel* lbl_TotShort = nullptr;
    QLabel* lbl_Net = nullptr;
    // The number proposed by prepareAdd. saveToCore hands it to the core only when adding.
    QString m_proposedVch;
};

}  // namespace quill::ui
