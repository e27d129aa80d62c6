#pragma once

// PendingBillPanel: the frame fra_Aduj of the account windows, where a party's bills still
// pending at the opening date are typed: the hint, the grid MSF1 (GridEditor), "Total"
// (lblTAmount), "Balance" (LblBlAmt = opening balance - total) and the buttons "&Add"
// (cmd_adddtl), "D&elete" (cmdDeldtl), "&Ok" (cmdOk) and "&Cancel" (cmdCancel).
//
// FrmAcct's panel ("Opening Detail") has five columns: "Vch. No", "Date" (date picker),
// "Amount", "Days", "Br.Code" (a broker account, checked and looked up). FrmAccth's panel
// ("Adjustment Entry") has three: "Voucher No", "Voucher Date", "Amount"; that window keeps
// no opening bills of its own, so its panel only shows the stored ones (setShowOnly).
//
// "&Ok" closes the cell being edited and runs the checks of masters::checkPendingBills; the
// first fault is shown in an error box and its cell opened; on success closed(true) is
// emitted. "&Cancel" emits closed(false) without checks. The window hides the panel.

#include <QGroupBox>
#include <QString>
#include <vector>

#include "data/money.h"
#include "masters/pending_bills.h"

class QLabel;
class QPushButton;

namespace quill::app {
class Session;
}

namespace quill::ui {

class GridEditor;

class PendingBillPanel : public QGroupBox {
    Q_OBJECT

  public:
    enum class Columns { Five, Three };

    PendingBillPanel(app::Session& session, Columns columns, const QString& title,
                     QWidget* parent = nullptr);

    GridEditor* grid() const { return m_grid; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* totalLabel() const { return m_total; }
    QLabel* balanceLabel() const { return m_balance; }

    // The grid from stored bills (the heading and one blank row when there are none).
    void setBills(const std::vector<masters::PendingBill>& bills);
    // The grid's rows as bills (rows as typed, blank ones included).
    std::vector<masters::PendingBill> bills() const;
    void clear();

    void setOpeningBalance(data::Money amount);
    data::Money openingBalance() const { return m_openingBalance; }
    // Recomputes "Total" and "Balance".
    void updateTotals();

    // Browsing only: the grid takes no keys, "&Add" and "D&elete" are hidden and "&Ok"
    // closes without checks.
    void setShowOnly(bool on);
    bool isShowOnly() const { return m_showOnly; }

    // "&Ok": true (and closed(true)) when the bills pass the checks.
    bool confirm();
    // "&Cancel".
    void dismiss();

  signals:
    void closed(bool confirmed);

  private:
    bool checkBroker(int row, QString& text);
    QString caption() const;

    app::Session& m_session;
    Columns m_columns;
    GridEditor* m_grid;
    QLabel* m_total;
    QLabel* m_balance;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    data::Money m_openingBalance;
    bool m_showOnly = false;
};

}  // namespace quill::ui
