#pragma once

// FrmAccth: the account record in a fixed-size dialog (11100 x 7300 twips), without the
// balance boxes and the brokerage controls, browsed with "&First", "&Previous", "&Next" and
// "&Last". It serves two callers:
// - the account quick-add of the lookups (F2 in an account list, see ui/forms/lookup.h): the
//   dialog starts Add by itself; Save hands the new account back (New_Ac_Code, New_Ac_Name)
//   and closes; Cancel closes with nothing;
// - the outstanding list, through the window registry with FormRequest.mode "EDIT:<code>":
//   the dialog opens on that account in Change mode and closes itself after a successful
//   Save.
// Registered as "FrmAccth"; the factory returns an AccountDialog (a QDialog) that the caller
// runs modally.

#include <QDialog>
#include <optional>

#include "ui/forms/lookup.h"
#include "ui/forms/record_form.h"
#include "ui/masters/account_window_flow.h"

class QLabel;

namespace quill::app {
class Session;
}

namespace quill::ui {

class AccountEditor;
class ScrollBrowser;

class FrmAccth : public RecordForm {
    Q_OBJECT

  public:
    enum class Purpose { Browse, QuickAdd, EditFromList };

    FrmAccth(app::Session& session, Purpose purpose, qint64 editCode = 0,
             QWidget* parent = nullptr);

    Purpose purpose() const { return m_purpose; }
    AccountEditor* editor() const { return m_editor; }
    ScrollBrowser* browser() const { return m_browser; }
    qint64 currentCode() const;
    bool showAccount(qint64 code);
    // The account created by a quick-add Save; nothing after Cancel.
    std::optional<NewAccount> newAccount() const { return m_newAccount; }

    void addRecord();
    void changeRecord();
    void saveRecord();
    void cancelRecord();
    void deleteRecord();
    void findRecord();

  signals:
    // The dialog should close: accepted after a quick-add or list Save, rejected otherwise.
    void closeRequested(bool accepted);

  protected:
    void exitForm() override;

  private:
    void display(qint64 code);
    void startEditFromList(qint64 code);

    app::Session& m_session;
    Purpose m_purpose;
    AccountEditor* m_editor;
    ScrollBrowser* m_browser;
    QLabel* m_position;
    std::optional<AccountWindowFlow> m_flow;
    std::optional<NewAccount> m_newAccount;
};

// The dialog around FrmAccth: fixed size, placed a little above and left of the centre.
// Esc does nothing while a record is being entered; closing the frame then cancels it.
class AccountDialog : public QDialog {
    Q_OBJECT

  public:
    AccountDialog(app::Session& session, FrmAccth::Purpose purpose, qint64 editCode = 0,
                  QWidget* parent = nullptr);
    FrmAccth* form() const { return m_form; }

    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    FrmAccth* m_form;
};

// Runs the quick-add dialog (the function registered with setAccountQuickAdd at start-up).
std::optional<NewAccount> runAccountQuickAdd(QWidget* parent, app::Session& session);
// Registers it again (tests that replaced it).
void installAccountQuickAdd();

}  // namespace quill::ui
