#pragma once

// FrmPurchase: the purchase voucher window, a VoucherForm. It shows and browses the year's
// purchases and gathers a voucher while it is entered; numbering, totals, checks, save and
// delete are the purchase core's (vouchers/purchase_store.h), each save or delete one
// transaction there. Nothing is held open while the user types: Change takes effect only on
// Save, so Cancel simply shows the stored voucher again.
//
// Parts: frm_purchase.cpp (layout, the voucher in and out of the boxes, totals and charges),
// frm_purchase_checks.cpp (the header and grid checks), purchase_parts.cpp (the boxes).

#include <QDate>
#include <vector>

#include "ui/forms/voucher_form.h"
#include "ui/vouchers/gst_strip.h"
#include "ui/vouchers/purchase_parts.h"
#include "vouchers/purchase_store.h"

class QLabel;

namespace quill::app {
class Session;
}

namespace quill::ui {

class GridTotalsBar;

class FrmPurchase : public VoucherForm {
    Q_OBJECT

  public:
    explicit FrmPurchase(app::Session& session, QWidget* parent = nullptr);

    // What the window holds now, as the core takes it.
    vouchers::PurchaseVoucher gather() const;

  protected:
    std::vector<VoucherEntry> listVouchers() override;
    bool showVoucher(qint64 serial) override;
    void showNoVoucher() override;
    bool prepareAdd() override;
    bool prepareChange() override;
    void modeSwitched() override;
    VoucherSaved saveToCore(bool adding) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildWindow();
    // A party newly chosen brings its due days (a stored voucher keeps its own).
    void takePartyDueDays(qint64 code);
    void buildChecks();
    void setTabOrderChain();

    // Field checks (frm_purchase_checks.cpp).
    bool checkVoucherNumber();
    bool checkVoucherDate();
    bool checkParty();
    bool checkPurchaseAccount();
    bool checkGarden(int row, QString& text);
    bool checkGrade(int row, QString& text);

    // Charges, round-off and totals.
    void leaveChargeDescription(int index);
    void enterRoundOff();
    data::Money totalWithoutRoundOff(vouchers::PurchaseVoucher v);
    void followNetAmount(vouchers::PurchaseVoucher& v);
    void formatAmountBox(QLineEdit* box);
    void computeTotals();
    void updateDueDate();
    void showLineNames(int row);
    QString accountName(qint64 code) const;

    app::Session& m_session;
    PurchaseHeaderBoxes m_h;
    PurchaseChargeBoxes m_c;
    bool m_gstYear = false;  // the year is under GST: the strip shows the input tax
    GstStrip m_gst;
    QLabel* m_totPkg = nullptr;
    QLabel* m_totKg = nullptr;
    QLabel* m_totShort = nullptr;
    QLabel* m_totNet = nullptr;
    QLabel* m_netAmt = nullptr;
    QLabel* m_gardName = nullptr;
    QLabel* m_gradName = nullptr;

    QString m_proposedVch;           // the number Add offered
    qint64 m_appliedParty = 0;       // the party whose due days the box took last
    int m_lastCategory = 0;          // the category chosen on the previous voucher
    data::Money m_shownNet;          // the net amount the charges were last computed on
    bool m_roundOffFollows = false;  // the round-off box was visited: it follows the net amount
};

}  // namespace quill::ui
