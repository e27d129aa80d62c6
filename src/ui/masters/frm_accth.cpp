/*
 * Builds the account record window on a RecordForm, wraps it in a fixed-size modal QDialog, and
 * registers two ways to open it: a quick-add function for the lookups and a "FrmAccth" factory for
 * the window registry. The form lays out a picture with browse buttons on the left and the
 * AccountEditor with its action buttons on the right. The ScrollBrowser and AccountWindowFlow move
 * through records and call display() to show them; each button handler first checks view or entry
 * mode and then hands the work to the flow. The Purpose given at construction decides what Save
 * and Cancel do, and closeRequested is how the form tells the dialog to accept or reject.
 */
#include "ui/masters/frm_accth.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/menu_rights.h"
#include "app/session.h"
#include "masters/accounts.h"
#include "ui/app/form_registry.h"
#include "ui/forms/messages.h"
#include "ui/forms/scroll_browser.h"
#include "ui/masters/account_editor.h"
#include "ui/masters/side_picture.h"

namespace quill::ui {

namespace at = masters::account_texts;

namespace {

constexpr int kWidthTwips = 11100;
constexpr int kHeightTwips = 7300;

}  // namespace

FrmAccth::FrmAccth(app::Session& session, Purpose purpose, qint64 editCode, QWidget* parent)
    : RecordForm(&session, parent), m_session(session), m_purpose(purpose) {
    setObjectName("FrmAccth");
    setWindowTitle(at::kCaption);
    setNavigationKeys(true);

    // The picture's source is a file in the session's reports folder.
    auto* picture = new SidePicture(session.folder().reportsDir() + "/LedgrM.dll", "Ledger", this);
    m_editor = new AccountEditor(session, this, AccountEditor::Variant::Quick, this);

    auto* add = createButton(StandardButton::Add);
    auto* change = createButton(StandardButton::Change);
    auto* save = createButton(StandardButton::Save);
    auto* cancel = createButton(StandardButton::Cancel);
    auto* del = createButton(StandardButton::Delete);
    auto* find = createButton(StandardButton::Find);
    auto* exit = createButton(StandardButton::Exit);
    auto* first = createButton(StandardButton::First);
    auto* previous = createButton(StandardButton::Previous);
    auto* next = createButton(StandardButton::Next);
    auto* last = createButton(StandardButton::Last);
    // Handed to the ScrollBrowser below together with the four browse buttons.
    m_position = new QLabel(this);
    m_position->setObjectName("lblRecord");
    m_position->setAlignment(Qt::AlignCenter);
    m_position->setWordWrap(true);

    // Left: the picture with the browse buttons under it; right: the record and its buttons.
    auto* side = new QVBoxLayout;
    side->setSpacing(4);
    side->addWidget(picture, 1);
    side->addWidget(m_position);
    for (QPushButton* b : {first, previous, next, last}) side->addWidget(b);
    auto* sideBox = new QWidget(this);
    sideBox->setLayout(side);
    side->setContentsMargins(0, 0, 0, 0);
    // The side column has a fixed width; the picture takes all spare height because of its stretch
    // of 1.
    sideBox->setFixedWidth(twipsToPixels(1350));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    for (QPushButton* b : {add, change, save, cancel, del, find, exit}) buttons->addWidget(b);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(m_editor, 1);
    column->addLayout(buttons);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    lay->setSpacing(8);
    lay->addWidget(sideBox);
    lay->addLayout(column, 1);

    // Moving through records emits currentChanged, and display() then shows that code in the
    // editor.
    m_browser = new ScrollBrowser({nullptr, m_position, first, previous, next, last}, this);
    connect(m_browser, &ScrollBrowser::currentChanged, this,
            [this](qint64 code) { display(code); });
    // The flow is held in an optional so it can be built here, after the editor and browser it
    // takes references to exist; it redisplays records through the same display() lambda.
    m_flow.emplace(session, *this, *m_editor, *m_browser, masters::AccountForm::Quick,
                   [this](qint64 code) { display(code); });
    connect(add, &QPushButton::clicked, this, &FrmAccth::addRecord);
    connect(change, &QPushButton::clicked, this, &FrmAccth::changeRecord);
    connect(save, &QPushButton::clicked, this, &FrmAccth::saveRecord);
    connect(cancel, &QPushButton::clicked, this, &FrmAccth::cancelRecord);
    connect(del, &QPushButton::clicked, this, &FrmAccth::deleteRecord);
    connect(find, &QPushButton::clicked, this, &FrmAccth::findRecord);

    const app::LoginInfo& login = session.login();
    m_editor->setOpeningHidden(
        masters::openingBalanceHidden(session.db(), login.Co_Code, login.Co_Year));
    // Starts in view mode with no record (code 0); this must come before the purpose steps,
    // because addRecord and changeRecord do nothing outside view mode.
    m_flow->toViewMode(0);
    if (purpose == Purpose::QuickAdd) addRecord();
    if (purpose == Purpose::EditFromList) startEditFromList(editCode);
}

qint64 FrmAccth::currentCode() const { return m_flow->currentCode(); }

bool FrmAccth::showAccount(qint64 code) { return m_flow->showAccount(code); }

// Ignored while a record is being entered, so browsing cannot overwrite typed text. Code 0 skips
// the database, and a code with no stored account also shows an empty editor.
void FrmAccth::display(qint64 code) {
    if (!isViewMode()) return;
    const auto record =
        code ? masters::loadAccount(m_session.db(), m_session.login().Co_Code, code) : std::nullopt;
    if (record)
        m_editor->showRecord(*record);
    else
        m_editor->showNothing();
}

void FrmAccth::startEditFromList(qint64 code) {
    // Code 0 comes from a request with no number after "EDIT:" or one that does not parse; the
    // form then stays in view mode with the message.
    if (code == 0 || !showAccount(code)) {
        Messages::information(this, caption(), masters::texts::kNotOnProperRecordChange);
        return;
    }
    changeRecord();
}

void FrmAccth::exitForm() {
    // The dialog rejects on this signal; a form with no parent widget closes itself instead.
    emit closeRequested(false);
    if (!parentWidget()) close();
}

// ---- the buttons ----

void FrmAccth::addRecord() {
    if (!isViewMode()) return;
    m_flow->beginAdd();
    // The editor starts from a code proposed from the database.
    m_editor->startAdd(masters::proposeAccountCode(m_session.db()));
}

void FrmAccth::changeRecord() {
    if (isViewMode()) m_flow->change();
}

void FrmAccth::saveRecord() {
    if (!isEntryMode()) return;
    const auto outcome = m_flow->save();
    // An empty outcome means the save did not go through, and the form stays in entry mode.
    if (!outcome) return;
    // Read before returning to view mode, while the editor still holds the entered text.
    const QString name = m_editor->name();
    m_flow->toViewMode(outcome->code);
    if (m_purpose == Purpose::QuickAdd) {
        // Kept for runAccountQuickAdd, which reads it after the dialog closes.
        m_newAccount = NewAccount{outcome->code, name};
        emit closeRequested(true);
    } else if (m_purpose == Purpose::EditFromList) {
        emit closeRequested(true);
    } else {
        button(StandardButton::Add)->setFocus();
    }
}

void FrmAccth::cancelRecord() {
    if (!isEntryMode()) return;
    // Outside QuickAdd, the dialog stays open in view mode after Cancel.
    m_flow->cancel();
    if (m_purpose == Purpose::QuickAdd) {
        m_newAccount.reset();
        emit closeRequested(false);
    }
}

void FrmAccth::deleteRecord() {
    // Delete asks with the quick variant's confirmation text.
    if (isViewMode()) m_flow->remove(at::kConfirmDeleteQuick);
}

void FrmAccth::findRecord() {
    if (isViewMode()) m_flow->find();
}

// ---- the dialog ----

AccountDialog::AccountDialog(app::Session& session, FrmAccth::Purpose purpose, qint64 editCode,
                             QWidget* parent)
    : QDialog(parent) {
    setObjectName("AccountDialog");
    m_form = new FrmAccth(session, purpose, editCode, this);
    setWindowTitle(m_form->windowTitle());
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_form);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    // A rejection goes straight to the base-class reject, skipping the override below.
    connect(m_form, &FrmAccth::closeRequested, this, [this](bool accepted) {
        if (accepted)
            accept();
        else
            QDialog::reject();
    });
}

// In QuickAdd, cancelRecord emits closeRequested(false), which already rejects and hides the
// dialog; the visibility test then stops a second reject. In the other purposes the dialog is
// still visible after the cancel, and the base reject closes it.
void AccountDialog::reject() {
    // Closing the frame while a record is entered drops it.
    if (m_form->isEntryMode()) {
        m_form->cancelRecord();
        if (!isVisible()) return;
    }
    QDialog::reject();
}

void AccountDialog::keyPressEvent(QKeyEvent* event) {
    // Swallowing Esc keeps QDialog's default Esc-to-reject from dropping a record that is being
    // entered.
    if (event->key() == Qt::Key_Escape && m_form->isEntryMode()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AccountDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A record being entered starts at its name.
    if (m_form->isEntryMode()) m_form->editor()->focusBox("Txt_Ac_Name");
    // Centred, 120 twips left of the centre and 900 twips above it.
    QRect area;
    // Centres on the parent's top-level window, or on the screen's available area when there is no
    // parent.
    if (QWidget* p = parentWidget())
        area = p->window()->frameGeometry();
    else if (const QScreen* s = screen())
        area = s->availableGeometry();
    // With no area found, the dialog keeps the position Qt gave it.
    if (area.isEmpty()) return;
    // For example, if the area's centre is (640, 400) and 120 and 900 twips convert to 8 and 60
    // pixels, the target centre is (632, 340). A 740 x 480 dialog is then moved to (262, 100).
    const QPoint centre = area.center() - QPoint(twipsToPixels(120), twipsToPixels(900));
    move(centre - QPoint(width() / 2, height() / 2));
}

// Returns nothing when the user lacks the right to open "FrmAccth" or closes the dialog without
// saving. Otherwise it returns the code and name stored by saveRecord.
std::optional<NewAccount> runAccountQuickAdd(QWidget* parent, app::Session& session) {
    // The account master's right, whoever asks (the account list checks it before closing).
    if (!app::mayOpenWindow(session.db(), session.login(), "FrmAccth", QString()))
        return std::nullopt;
    AccountDialog dialog(session, FrmAccth::Purpose::QuickAdd, 0, parent);
    dialog.exec();
    // The form is a child of the stack dialog, so its result is copied out before both are
    // destroyed.
    return dialog.form()->newAccount();
}

void installAccountQuickAdd() { setAccountQuickAdd(&runAccountQuickAdd); }

namespace {

// Runs when the program loads, so the lookups have the quick-add before any window opens.
const bool quickAddInstalled = [] {
    installAccountQuickAdd();
    return true;
}();

const bool registered = registerForm(
    "FrmAccth", [](app::Session& session, const FormRequest& request, QWidget* parent) -> QWidget* {
        qint64 code = 0;
        FrmAccth::Purpose purpose = FrmAccth::Purpose::Browse;
        // The mode is matched without regard to case. For example, "edit: 1234 " gives mid(5) = "
        // 1234 ", which trims to 1234; any other mode opens the dialog for browsing.
        if (request.mode.startsWith(QLatin1String("EDIT:"), Qt::CaseInsensitive)) {
            purpose = FrmAccth::Purpose::EditFromList;
            code = request.mode.mid(5).trimmed().toLongLong();
        }
        return new AccountDialog(session, purpose, code, parent);
    });

}  // namespace

}  // namespace quill::ui
