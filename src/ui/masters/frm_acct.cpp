/*
 * Runs the Account Master window: a side picture, the AccountEditor, a browse row of First, scroll
 * bar, Last and a position label, and the button row. The AccountWindowFlow in m_flow carries out
 * add, change, save, cancel, delete and find, and the ScrollBrowser moves between accounts; both
 * report the account to show through display(), which fills the editor only in view mode. Each
 * button handler first checks the mode, so a click in the wrong mode does nothing. Ledger balances
 * are shown as of the login's operating date and read again when the window is activated.
 */
#include "ui/masters/frm_acct.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/session.h"
#include "masters/accounts.h"
#include "ui/app/form_registry.h"
#include "ui/app/mdi_main.h"
#include "ui/forms/scroll_browser.h"
#include "ui/masters/account_editor.h"
#include "ui/masters/side_picture.h"

namespace quill::ui {

namespace at = masters::account_texts;

FrmAcct::FrmAcct(app::Session& session, QWidget* parent)
    : RecordForm(&session, parent), m_session(session) {
    setObjectName("FrmAcct");
    setWindowTitle(at::kCaption);
    // The navigation keys reach navigate(), which hands them to the browser.
    setNavigationKeys(true);

    auto* picture = new SidePicture(session.folder().reportsDir() + "/LedgrM.dll", "Ledger", this);
    picture->setFixedWidth(twipsToPixels(1700));
    m_editor = new AccountEditor(session, this, AccountEditor::Variant::Full, this);

    auto* add = createButton(StandardButton::Add);
    auto* change = createButton(StandardButton::Change);
    auto* save = createButton(StandardButton::Save);
    auto* cancel = createButton(StandardButton::Cancel);
    auto* del = createButton(StandardButton::Delete);
    auto* find = createButton(StandardButton::Find);
    auto* exit = createButton(StandardButton::Exit);
    auto* first = createButton(StandardButton::First);
    first->setText("|<");
    first->setToolTip("First account");
    auto* scroll = createScrollBar();
    auto* last = createButton(StandardButton::Last);
    last->setText(">|");
    last->setToolTip("Last account");
    // The First and Last buttons show only their short symbols, so they get a narrow fixed width.
    for (QPushButton* b : {first, last}) b->setFixedWidth(twipsToPixels(600));
    m_position = new QLabel(this);
    m_position->setObjectName("lblRecord");
    m_position->setMinimumWidth(twipsToPixels(2200));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    for (QPushButton* b : {add, change, save, cancel, del, find, exit}) {
        b->setMinimumWidth(twipsToPixels(1150));
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    auto* browse = new QHBoxLayout;
    browse->setSpacing(4);
    browse->addWidget(first);
    browse->addWidget(scroll, 1);
    browse->addWidget(last);
    browse->addSpacing(10);
    browse->addWidget(m_position);

    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    column->addWidget(m_editor, 1);
    column->addLayout(browse);
    column->addLayout(buttons);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(10, 10, 10, 10);
    lay->setSpacing(10);
    lay->addWidget(picture);
    lay->addLayout(column, 1);

    // The two null entries leave those places of the browser's control set empty.
    m_browser = new ScrollBrowser({scroll, m_position, first, nullptr, nullptr, last}, this);
    connect(m_browser, &ScrollBrowser::currentChanged, this,
            [this](qint64 code) { display(code); });
    // m_flow is an optional so it can be built here, after the editor and the browser it refers to
    // exist.
    m_flow.emplace(session, *this, *m_editor, *m_browser, masters::AccountForm::Full,
                   [this](qint64 code) { display(code); });
    connect(add, &QPushButton::clicked, this, &FrmAcct::addRecord);
    connect(change, &QPushButton::clicked, this, &FrmAcct::changeRecord);
    connect(save, &QPushButton::clicked, this, &FrmAcct::saveRecord);
    connect(cancel, &QPushButton::clicked, this, &FrmAcct::cancelRecord);
    connect(del, &QPushButton::clicked, this, &FrmAcct::deleteRecord);
    connect(find, &QPushButton::clicked, this, &FrmAcct::findRecord);
    connect(m_editor, &AccountEditor::panelOpened, this, [this] { panelToggled(true); });
    connect(m_editor, &AccountEditor::panelClosed, this, [this] { panelToggled(false); });

    const app::LoginInfo& login = session.login();
    // Whether the opening balance is hidden depends on the login's company and year.
    m_editor->setOpeningHidden(
        masters::openingBalanceHidden(session.db(), login.Co_Code, login.Co_Year));
    // The last account is shown first.
    m_flow->toViewMode(0);
}

qint64 FrmAcct::currentCode() const { return m_flow->currentCode(); }

bool FrmAcct::showAccount(qint64 code) { return m_flow->showAccount(code); }

void FrmAcct::display(qint64 code) {
    if (!isViewMode()) return;
    const app::LoginInfo& login = m_session.login();
    // Code 0 skips the lookup and goes straight to the empty editor.
    const auto record =
        code ? masters::loadAccount(m_session.db(), login.Co_Code, code) : std::nullopt;
    if (!record) {
        m_editor->showNothing();
        m_editor->clearBalance();
        return;
    }
    m_editor->showRecord(*record);
    m_editor->showBalance(
        masters::accountBalance(m_session.db(), login.Co_Code, login.Op_Date, code));
}

void FrmAcct::panelToggled(bool open) {
    // While the pending bills are typed the record cannot be left.
    scrollBar()->setEnabled(!open && isViewMode());
    button(StandardButton::First)->setEnabled(!open && isViewMode());
    button(StandardButton::Last)->setEnabled(!open && isViewMode());
    // When the panel closes in view mode, the browser sets the state of its buttons again for the
    // current position.
    if (!open && isViewMode()) m_browser->updateButtons();
}

void FrmAcct::exitForm() {
    RecordForm::exitForm();
    // Back to the Masters menu.
    dropMainMenuOpen("M1");
}

bool FrmAcct::navigate(Navigate where) {
    // Moving is allowed only in view mode with at least one account; otherwise false is returned
    // and nothing moves.
    if (!isViewMode() || m_browser->count() == 0) return false;
    m_browser->go(where);
    return true;
}

bool FrmAcct::event(QEvent* e) {
    // Coming back to the window: the balances may have moved meanwhile.
    if (e->type() == QEvent::WindowActivate) {
        // The first activation is skipped, since the balance was just shown when the window
        // opened; later ones read it again for the shown account.
        if (m_activatedOnce && isViewMode() && currentCode() != 0) {
            const app::LoginInfo& login = m_session.login();
            m_editor->showBalance(masters::accountBalance(m_session.db(), login.Co_Code,
                                                          login.Op_Date, currentCode()));
        }
        m_activatedOnce = true;
    }
    // The event is passed on whether or not the balance was refreshed.
    return RecordForm::event(e);
}

// ---- the buttons ----

void FrmAcct::addRecord() {
    if (!isViewMode()) return;
    m_flow->beginAdd();
    m_editor->clearBalance();
    // The new account starts with a proposed code and no balance.
    m_editor->startAdd(masters::proposeAccountCode(m_session.db()));
}

void FrmAcct::changeRecord() {
    if (isViewMode()) m_flow->change();
}

void FrmAcct::saveRecord() {
    if (!isEntryMode()) return;
    const auto outcome = m_flow->save();
    // An empty result means the save was refused, and the window stays in entry mode.
    if (!outcome) return;
    m_flow->toViewMode(outcome->code);
    // After a save the focus goes to Add, ready for the next account.
    button(StandardButton::Add)->setFocus();
}

void FrmAcct::cancelRecord() {
    if (isEntryMode()) m_flow->cancel();
}

void FrmAcct::deleteRecord() {
    if (isViewMode()) m_flow->remove(at::kConfirmDelete);
}

void FrmAcct::findRecord() {
    if (isViewMode()) m_flow->find();
}

namespace {
// Registers the window under "FrmAcct" when the program starts; the result is kept in a variable
// so the call runs.
const bool registered = registerForm(
    "FrmAcct", [](app::Session& session, const FormRequest&, QWidget* parent) -> QWidget* {
        return new FrmAcct(session, parent);
    });
}  // namespace

}  // namespace quill::ui
