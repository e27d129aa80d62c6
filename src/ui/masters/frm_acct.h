#pragma once

// FrmAcct "Account Master": the chart of accounts, an MDI child opened from Masters > Ledger.
// Browse (Hsc_Scan, Cmd_First/Cmd_Last, "Record N of M", PageUp/PageDown/Home/End), Add,
// Change, Save, Cancel, Delete and Find over Acct_Mast, with the company's opening balance,
// its pending bills (the "Opening Detail" panel) and the account's ledger balances.
// Everything a Save or Delete writes goes through masters::saveAccount/deleteAccount.

#include <optional>

#include "ui/forms/record_form.h"
#include "ui/masters/account_window_flow.h"

class QLabel;

namespace quill::app {
class Session;
}

namespace quill::ui {

class AccountEditor;
class ScrollBrowser;

class FrmAcct : public RecordForm {
    Q_OBJECT

  public:
    explicit FrmAcct(app::Session& session, QWidget* parent = nullptr);

    AccountEditor* editor() const { return m_editor; }
    ScrollBrowser* browser() const { return m_browser; }
    // The account shown (0 when none).
    qint64 currentCode() const;
    // Shows an account in view mode; false when it does not exist.
    bool showAccount(qint64 code);

    // The buttons' actions.
    void addRecord();
    void changeRecord();
    void saveRecord();
    void cancelRecord();
    void deleteRecord();
    void findRecord();

  protected:
    bool navigate(Navigate where) override;
    void exitForm() override;
    bool event(QEvent* event) override;

  private:
    void display(qint64 code);
    void panelToggled(bool open);

    app::Session& m_session;
    AccountEditor* m_editor;
    ScrollBrowser* m_browser;
    QLabel* m_position;
    std::optional<AccountWindowFlow> m_flow;
    bool m_activatedOnce = false;
};

}  // namespace quill::ui
