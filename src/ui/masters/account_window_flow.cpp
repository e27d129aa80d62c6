/*
 * Carries out the account windows' shared flows by keeping the RecordForm's mode, the
 * ScrollBrowser's list of codes and the AccountEditor's boxes in step. Entering Add or Change
 * remembers the browsed code in m_codeBeforeEntry, so Cancel and some refused saves can return to
 * it. Going back to view mode closes the pending-bill panel and reloads the codes from the
 * database, placing the browser on the given code. Save and Delete run their core calls under a
 * wait cursor and report refusals through message boxes.
 */
#include "ui/masters/account_window_flow.h"

#include "app/session.h"
#include "gst/gst_master_saves.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/forms/record_form.h"
#include "ui/forms/scroll_browser.h"
#include "ui/masters/account_editor.h"

namespace quill::ui {

namespace at = masters::account_texts;

AccountWindowFlow::AccountWindowFlow(app::Session& session, RecordForm& form, AccountEditor& editor,
                                     ScrollBrowser& browser, masters::AccountForm kind,
                                     std::function<void(qint64)> display)
    : m_session(session),
      m_form(form),
      m_editor(editor),
      m_browser(browser),
      m_kind(kind),
      m_display(std::move(display)) {}

qint64 AccountWindowFlow::currentCode() const { return m_browser.currentCode(); }

// Works only in view mode. A code missing from the browser's list triggers a full reload, and
// success then means the browser actually sits on that code.
bool AccountWindowFlow::showAccount(qint64 code) {
    if (!m_form.isViewMode()) return false;
    if (m_browser.moveToCode(code)) return true;
    reloadCodes(code);
    return currentCode() == code;
}

void AccountWindowFlow::reloadCodes(qint64 code) {
    m_browser.setCodes(masters::accountCodes(m_session.db()), code);
}

// The panel closes before the form switches its controls. fixStates has to follow ViewMode so the
// read-only balance boxes keep their fixed state. The reload comes last so the browser lands on
// the requested code.
void AccountWindowFlow::toViewMode(qint64 code) {
    m_editor.closePanel();
    m_form.setMode(RecordForm::kView);
    m_form.ViewMode();
    m_browser.setActive(true);
    m_editor.fixStates();
    reloadCodes(code);
}

void AccountWindowFlow::toEntryMode(const QString& mode) {
    // This is taken while the browser still shows the account, so Cancel after Add and some
    // refused saves can go back to it.
    m_codeBeforeEntry = currentCode();
    m_form.setMode(mode);
    m_form.AddMode();
    m_browser.setActive(false);
    m_editor.fixStates();
}

void AccountWindowFlow::beginAdd() {
    toEntryMode(RecordForm::kAdd);
    m_browser.showNewPosition();
}

void AccountWindowFlow::change() {
    const qint64 code = currentCode();
    // A current code of 0 means no account is shown.
    if (code == 0) {
        Messages::information(&m_form, m_form.caption(), masters::texts::kNotOnProperRecordChange);
        return;
    }
    const masters::Outcome allowed = masters::checkAccountChangeable(code, m_kind);
    if (!allowed.ok()) {
        Messages::information(&m_form, at::kProtectedTitle, allowed.message);
        return;
    }
    toEntryMode(RecordForm::kChange);
    m_editor.startChange();
}

std::optional<masters::Outcome> AccountWindowFlow::save() {
    // A failed check has already set the focus on the box at fault, so the core is never called.
    if (!m_editor.checkBeforeSave()) return std::nullopt;
    const masters::Mode mode =
        m_form.mode() == RecordForm::kAdd ? masters::Mode::Add : masters::Mode::Change;
    masters::Outcome outcome;
    {
        BusyCursor busy;
        // A party comes back only in a GST year. It selects the GST-aware save, which also gets
        // today's date; otherwise the plain saveAccount runs.
        const auto party = m_editor.gstEntry();
        outcome = party ? gst::saveAccountWithGst(m_session.db(), m_session.login(), mode,
                                                  m_editor.entry(), m_kind, *party,
                                                  m_editor.serviceEntry(), QDate::currentDate())
                        : masters::saveAccount(m_session.db(), m_session.login(), mode,
                                               m_editor.entry(), m_kind);
    }
    if (!outcome.ok()) {
        m_editor.showRefusal(outcome);
        // Invalid stays in entry mode so the user can correct the box the refusal focused.
        // NotFound goes to view mode on code 0. Any other refusal returns to the account shown
        // before entry.
        switch (outcome.kind) {
            case masters::Status::Invalid:
                break;
            case masters::Status::NotFound:
                toViewMode(0);  // the last account
                break;
            default:
                toViewMode(m_codeBeforeEntry);
                break;
        }
        return std::nullopt;
    }
    if (!outcome.notice.isEmpty()) Messages::warning(&m_form, m_form.caption(), outcome.notice);
    return outcome;
}

void AccountWindowFlow::cancel() {
    // In Change the code box still holds the edited account's fixed code, so view mode returns to
    // it. After Add the unsaved code is dropped and the earlier account is shown again.
    const qint64 code = m_form.mode() == RecordForm::kChange ? m_editor.code() : m_codeBeforeEntry;
    toViewMode(code);
}

void AccountWindowFlow::remove(const QString& confirm) {
    const qint64 code = currentCode();
    if (code == 0) {
        Messages::information(&m_form, m_form.caption(), masters::texts::kNotOnProperRecordDelete);
        return;
    }
    const masters::Outcome allowed = masters::checkAccountDeletable(code);
    if (!allowed.ok()) {
        Messages::information(&m_form, at::kProtectedTitle, allowed.message);
        return;
    }
    // The question defaults to No, so pressing Enter keeps the account.
    if (!Messages::question(&m_form, m_form.caption(), confirm, QMessageBox::No)) return;
    masters::Outcome outcome;
    {
        BusyCursor busy;
        outcome = masters::deleteAccount(m_session.db(), m_session.login(), code, m_kind);
    }
    if (!outcome.ok()) {
        Messages::warning(&m_form, m_form.caption(), outcome.message);
        // After a failed delete, the window's own display function redraws the account, which is
        // still stored.
        m_display(code);
        return;
    }
    // On to the next account, or the last one when none follows.
    reloadCodes(m_browser.codeAfter(code));
}

void AccountWindowFlow::find() {
    // A Help_Code of 0 means nothing was chosen. showAccount also does nothing outside view mode.
    const HelpResult chosen = showHelp(&m_form, m_session, "ACCOUNT");
    if (chosen.Help_Code != 0) showAccount(chosen.Help_Code);
}

}  // namespace quill::ui
