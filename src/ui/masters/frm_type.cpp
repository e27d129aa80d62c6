#include "ui/masters/frm_type.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "app/session.h"
#include "masters/account_types.h"
#include "ui/app/form_registry.h"
#include "ui/data/messages.h"

namespace quill::ui {

using masters::Mode;
using masters::Status;
namespace texts = masters::texts;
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
    addButtons({StandardButton::Add, StandardButton::Change, StandardButton::Save,
                StandardButton::Cancel, StandardButton::Delete, StandardButton::Exit});
    setMenuOnClose(QStringLiteral("M1"));

    connect(button(StandardButton::Add), &QPushButton::clicked, this, &FrmType::add);
    connect(button(StandardButton::Change), &QPushButton::clicked, this, &FrmType::change);
    connect(button(StandardButton::Save), &QPushButton::clicked, this, &FrmType::save);
    connect(button(StandardButton::Cancel), &QPushButton::clicked, this, &FrmType::cancel);
    connect(button(StandardButton::Delete), &QPushButton::clicked, this, &FrmType::remove);
    connect(list(), &CodeList::currentRowChanged, this, [this] {
        if (isViewMode()) showCurrent();
    });
    connect(list(), &CodeList::changeRequested, this, [this] {
        if (isViewMode()) change();
    });
    checkOnLeave(m_name, [this] { return checkName(); });

    reloadList(0);
    showCurrent();
    enterViewMode();
}

std::vector<CodeRow> FrmType::loadRows() {
    std::vector<CodeRow> rows;
    for (const masters::AccountType& t : masters::listAccountTypes(db()))
        rows.push_back({t.Tr_Code, QString::number(t.Tr_Code), t.Tr_Name});
    return rows;
}

void FrmType::showCurrent() {
    const std::optional<CodeRow> row = list()->current();
    m_code = row ? row->key : 0;
    m_shownName = row ? row->name : QString();
    m_name->setText(m_shownName);
}

bool FrmType::checkName() {
    const masters::Outcome o =
        masters::checkAccountTypeName(db(), mode() == kAdd ? 0 : m_code, m_name->text());
    if (o.ok()) return true;
    inform(o.message);
    return false;
}

void FrmType::add() {
    m_name->clear();
    enterEntryMode(kAdd);
    m_name->setFocus(Qt::OtherFocusReason);
}

void FrmType::change() {
    if (!list()->current()) {
        inform(texts::kNotOnProperRecordChange);
        return;
    }
    enterEntryMode(kChange);
    m_name->setFocus(Qt::OtherFocusReason);
    m_name->selectAll();
}

void FrmType::save() {
    if (leaveJustRefused() || !isEntryMode()) return;
    const Mode mode = this->mode() == kAdd ? Mode::Add : Mode::Change;
    masters::Outcome o;
    {
        WaitCursorScope wait;
        o = masters::saveAccountType(db(), mode, {m_code, m_name->text()});
    }
    switch (o.status) {
        case Status::Ok:
            reloadList(m_code);
            showCurrent();
            enterViewMode();
            button(StandardButton::Add)->setFocus(Qt::OtherFocusReason);
            return;
        case Status::Invalid:
            showOutcome(o);
            focusQuietly(m_name);
            return;
        case Status::NotFound:
            showOutcome(o);
            reloadList(0, true);
            list()->selectLast();
            showCurrent();
            enterViewMode();
            return;
        default:
            // The change is dropped and the stored row shown again.
            showOutcome(o);
            reloadList(m_code);
            showCurrent();
            enterViewMode();
            return;
    }
}

void FrmType::cancel() {
    reloadList(m_code);
    showCurrent();
    enterViewMode();
    button(StandardButton::Add)->setFocus(Qt::OtherFocusReason);
}

void FrmType::remove() {
    const std::optional<CodeRow> row = list()->current();
    if (!row) {
        inform(texts::kNotOnProperRecordDelete);
        return;
    }
    if (!Messages::question(this, caption(), type_texts::kConfirmDelete)) return;
    const int position = list()->currentRow();
    const masters::Outcome o = masters::deleteAccountType(db(), row->key);
    if (!o.ok()) {
        showOutcome(o);
        reloadList(row->key);
        showCurrent();
        return;
    }
    reloadList(0);
    list()->setCurrentRow(position);  // the row that followed, or the last one
    showCurrent();
}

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
const bool registered =
    registerForm(QStringLiteral("FrmType"),
                 [](app::Session& session, const FormRequest&, QWidget* parent) -> QWidget* {
                     return new FrmType(session, parent);
                 });
}  // namespace

}  // namespace quill::ui
