/*
 * Builds the account-type master on top of CodeMasterForm. The list is filled from
 * masters::listAccountTypes, each row keyed by its Tr_Code, and the single name box mirrors
 * whichever row is current. Add clears the box and enters entry mode. Save hands the remembered
 * code and the typed name to masters::saveAccountType and redisplays according to the returned
 * status. The name is checked whenever focus leaves the box, deletion goes through
 * masters::deleteAccountType, and the form registers itself under "FrmType" while static objects
 * are initialised, so the registry can build it by name.
 */
#include "ui/masters/frm_type.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "app/session.h"
#include "masters/account_types.h"
#include "ui/app/form_registry.h"
#include "ui/forms/busy_cursor.h"

namespace quill::ui {

using masters::Mode;
using masters::Status;
namespace type_texts = masters::type_texts;

FrmType::FrmType(app::Session& session, QWidget* parent)
    : CodeMasterForm(session, type_texts::kCaption, QStringLiteral("Account Type"),
                     CodeSearch::NumberPrefix, 800, 3000, parent) {
    setObjectName(QStringLiteral("FrmType"));
    m_name = new QLineEdit(entryBox());
    m_name->setObjectName(QStringLiteral("Txt_Name"));
    m_name->setMaxLength(50);
    m_name->setMinimumWidth(twipsToPixels(4200));
    addField(QStringLiteral("Name"), m_name);
    addStandardButtons();
    // Runs checkName each time focus leaves the name box.
    checkOnLeave(m_name, [this] { return checkName(); });

    showFirstInView();
}

// Each row carries the numeric key, the code as text for the list, and the name.
std::vector<CodeRow> FrmType::loadRows() {
    std::vector<CodeRow> rows;
    for (const masters::AccountType& t : masters::listAccountTypes(db()))
        rows.push_back({t.Tr_Code, QString::number(t.Tr_Code), t.Tr_Name});
    return rows;
}

void FrmType::showCurrent() {
    const std::optional<CodeRow> row = list()->current();
    // With no current row, as on an empty list, the code falls back to 0 and the box is blanked.
    m_code = row ? row->key : 0;
    m_shownName = row ? row->name : QString();
    m_name->setText(m_shownName);
}

bool FrmType::checkName() {
    // In Add mode 0 is passed as the code, because the new type has no code yet; in change mode
    // the shown type's code goes with the name.
    return passes(masters::checkAccountTypeName(db(), mode() == kAdd ? 0 : m_code, m_name->text()));
}

void FrmType::add() {
    m_name->clear();
    enterEntryMode(kAdd);
    m_name->setFocus(Qt::OtherFocusReason);
}

void FrmType::save() {
    // Nothing is saved while the name's leave check has just refused, or outside Add/Change entry.
    if (leaveJustRefused() || !isEntryMode()) return;
    const Mode mode = this->mode() == kAdd ? Mode::Add : Mode::Change;
    masters::Outcome o;
    {
        // The busy cursor is scoped to the save alone, so it is restored before any message box
        // below.
        BusyCursor wait;
        o = masters::saveAccountType(db(), mode, {m_code, m_name->text()});
    }
    switch (o.kind) {
        // Success: the list is reloaded in view mode and focus goes to Add, ready for the next
        // type.
        case Status::None:
            reshowInView();
            button(StandardButton::Add)->setFocus(Qt::OtherFocusReason);
            return;
        // A rejected name keeps the entry open, with focus back on the box.
        case Status::Invalid:
            showOutcome(o);
            focusQuietly(m_name);
            return;
        // The row no longer exists, so the last stored type is shown instead.
        case Status::NotFound:
            showOutcome(o);
            showLastInView();
            return;
        default:
            // The change is dropped and the stored row shown again.
            showOutcome(o);
            reshowInView();
            return;
    }
}

QString FrmType::deleteQuestion() const { return type_texts::kConfirmDelete; }

masters::Outcome FrmType::deleteRecord(qint64 key) { return masters::deleteAccountType(db(), key); }

// Returning true consumes the key; the list's search box keeps its own Up handling.
bool FrmType::previewKey(QWidget* receiver, QKeyEvent* event) {
    // Up in a text box goes back to the previous control.
    if (event->key() == Qt::Key_Up && event->modifiers() == Qt::NoModifier &&
        qobject_cast<QLineEdit*>(receiver) && receiver != list()->searchBox()) {
        focusPreviousChild();
        return true;
    }
    return false;
}

namespace {
// Evaluated during static initialisation; the value itself is never read.
const bool registered =
    registerForm(QStringLiteral("FrmType"),
                 [](app::Session& session, const FormRequest&, QWidget* parent) -> QWidget* {
                     return new FrmType(session, parent);
                 });
}  // namespace

}  // namespace quill::ui
