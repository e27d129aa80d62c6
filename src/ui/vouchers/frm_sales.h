#pragma once

// FrmSales: the sales bill window, a VoucherForm. It shows and browses the year's bills and
// gathers a bill while it is entered; numbering, totals, the pending lots, checks, save and
// delete are the sales core's (vouchers/sales_store.h, sales_pending.h), each save or delete
// one transaction there. Nothing is held open while the user types: Change takes effect only
// on Save, so Cancel simply shows the stored bill again.
//
// Parts: frm_sales.cpp (layout, the bill in and out of the boxes, totals), frm_sales_checks.cpp
// (the header, broker and grid checks), sales_parts.cpp (the boxes and the grid's columns).

#include <optional>
#include <vector>

#include "ui/forms/voucher_form.h"
#include "ui/vouchers/gst_strip.h"
#include "ui/vouchers/sales_parts.h"
#include "vouchers/sales_bill.h"
#include "vouchers/sales_pending.h"

class QLabel;
class QPushButton;
class QLineEdit;

namespace quill::app {
class Session;
}

namespace quill::ui {

class GridTotalsBar;

class FrmSales : public VoucherForm, public SalesColumns {
    Q_OBJECT

  public:
    explicit FrmSales(app::Session& session, QWidget* parent = nullptr);

    // The bill on screen: its serial, 0 when none is shown.
    qint64 shownBillNo() const { return currentSerial(); }
    // The bill as the boxes and the grid hold it now.
    vouchers::SalesBill gatherBill() const;
    // A year under GST: writes the shown bill's tax invoice as an A4 PDF in the data folder
    // (the PDF button) and names it in the status bar; its path, or empty when it could not.
    QString writeInvoicePdf();

  protected:
    std::vector<VoucherEntry> listVouchers() override;
    bool showVoucher(qint64 serial) override;
    void showNoVoucher() override;
    bool prepareAdd() override;
    bool prepareChange() override;
    void modeSwitched() override;
    VoucherSaved saveToCore(bool adding) override;
    void tellRefusal(const data::Refusal& refusal) override;
    bool previewKey(QWidget* receiver, QKeyEvent* event) override;

  private:
    void buildWindow();
    void buildGrid();
    void connectReactions();
    void setTabOrderChain();

    // Checks (frm_sales_checks.cpp).
    void buildChecks();
    bool checkVch();
    bool checkBillDate();
    bool checkParty();
    bool checkCategory();
    bool checkTypedDate(QLineEdit* box);
    bool checkSalesAccount();
    bool checkPercent(QLineEdit* box);
    bool checkSalesTax();
    bool checkAmountBox(QLineEdit* box);
    bool checkBroker();
    void brokerHelp();
    bool checkItemCode(int row, QString& text);
    bool checkPkg(int row, QString& text);
    vouchers::BillInHand billInHand(int exceptRow) const;

    void setParty(qint64 code, const QString& name, std::optional<int> duedays);
    // Broker 0 clears and disables the brokerage boxes; a broker fills them from its account.
    void applyBroker(qint64 code, bool takeRates);
    void setBrokerageEnabled(bool on);
    void applyCategoryRules(bool emptyBoxes);
    void copyBillDate();

    // The bill in and out of the boxes, totals.
    void loadLines(const std::vector<vouchers::SalesLine>& lines);
    void fillLine(int row, const vouchers::SalesLine& line);
    std::vector<vouchers::SalesLine> gatherLines() const;
    void computeTotals();
    void updateDueDate();
    void showCurrentPending();
    QString accountName(qint64 code) const;

    app::Session& m_session;
    SalesHeaderBoxes m_h;
    SalesChargeBoxes m_c;
    SalesBrokerBoxes m_k;
    SalesTotalBoxes m_t;
    SalesGridStrip m_strip;
    bool m_gstYear = false;  // the year is under GST: the strip shows the tax, old boxes hidden
    GstStrip m_gst;
    QLabel* m_pending = nullptr;
    QPushButton* m_print = nullptr;  // CmdPrint
    QPushButton* m_pdf = nullptr;    // CmdPdf, a year under GST

    QString m_enteredVch;   // the number when Add or Change began
    QString m_proposedVch;  // the number Add offered
    qint64 m_appliedBroker = 0;
    qint64 m_appliedParty = 0;
    std::vector<vouchers::LotTaken> m_storedLots;  // Change: the stored bill's lines
    int m_lastCategory = -1;                       // remembered for the next Add
    bool m_chlDateTyped = false;
    bool m_lrDateTyped = false;
};

}  // namespace quill::ui
