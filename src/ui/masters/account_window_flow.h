#pragma once

// AccountWindowFlow: what both account windows (FrmAcct and FrmAccth) do alike around their
// AccountEditor and ScrollBrowser: switching between view and entry mode, browsing the chart
// of accounts, and the Change, Save, Cancel, Delete and Find flows. The window keeps its own
// steps around them (the balances, the quick-add hand-back) and shows a record itself
// through the display function it passes in.

#include <QString>
#include <functional>
#include <optional>

#include "masters/accounts.h"

namespace quill::app {
class Session;
}

namespace quill::ui {

class AccountEditor;
class RecordForm;
class ScrollBrowser;

class AccountWindowFlow {
  public:
    AccountWindowFlow(app::Session& session, RecordForm& form, AccountEditor& editor,
                      ScrollBrowser& browser, masters::AccountForm kind,
                      std::function<void(qint64)> display);

    qint64 currentCode() const;
    // Moves to an account in view mode (reloading the codes when it is not listed yet).
    bool showAccount(qint64 code);
    void reloadCodes(qint64 code);
    void toViewMode(qint64 code);
    void toEntryMode(const QString& mode);

    // Add: entry mode, "Record N(New) of M".
    void beginAdd();
    // "Chan&ge" on the shown account, unless there is none or it is protected.
    void change();
    // Save's checks and the core save. The saved outcome (its notice already shown), or
    // nothing when it was refused (the window then back in the mode that fits).
    std::optional<masters::Outcome> save();
    // Cancel: back to the changed account, or to the one shown before Add.
    void cancel();
    // Delete of the shown account after the question `confirm`; then on to the next one.
    void remove(const QString& confirm);
    // Find through the "ACCOUNT" lookup.
    void find();

  private:
    app::Session& m_session;
    RecordForm& m_form;
    AccountEditor& m_editor;
    ScrollBrowser& m_browser;
    masters::AccountForm m_kind;
    std::function<void(qint64)> m_display;
    qint64 m_codeBeforeEntry = 0;
};

}  // namespace quill::ui
