/*
 * Runs the company dialog that adds a company, changes the open one, or creates a new year. It has
 * four tabbed pages of fields, a finish page, and Back, Next and Finish buttons. All page moves go
 * through showPage, which enables only the current tab and records m_page; tabChanged and next
 * refuse to leave the first page while the company name is empty. An event filter on every box
 * makes Enter move to the next field, upper-cases the name, restricts the Y/N boxes and replays
 * stored function-key strokes. finish gathers the fields and the tax choice, saves them in one
 * call, and on success shows the finish page and emits companySaved.
 */
#include "ui/app/frm_comp.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/company_years.h"
#include "app/function_keys.h"
#include "app/session.h"
#include "gst/gst_master_saves.h"
#include "gst/gstin.h"
#include "ui/app/form_registry.h"
#include "ui/forms/focus_colour.h"
#include "ui/forms/messages.h"
#include "ui/masters/side_picture.h"

namespace quill::ui {

namespace {

// Converts twips to pixels at 15 per pixel, rounded to nearest: 1600 gives (1600 + 7) / 15 = 107,
// where plain division would give 106.
constexpr int px(int twips) { return (twips + 7) / 15; }

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

const QString kCaption = QStringLiteral("Company Creation");

// Fields of each page in the order Enter visits them.
const QStringList kPageFields[] = {
    {"Co_Name", "Op_Date", "Cl_Date"},
    {"Co_Add1", "Co_Add2", "Co_Add3", "Co_City", "Co_Pin", "Ho_Add1", "Ho_Add2", "Ho_Add3",
     "Ho_City", "Ho_Pin"},
    {"Co_Phone", "Co_Phone1", "Co_Fax", "Co_Mail", "Co_Web"},
    {"CST_No", "GST_No", "Co_Logo", "Pan_No", "Tds_No", "Fifo", "Bal_Bf", "Sal_Int"},
};

// The Y/N boxes: one letter, Y or N, typed in upper case.
bool isYesNoBox(const QString& name) { return name == "Fifo" || name == "Bal_Bf"; }

}  // namespace

FrmComp::FrmComp(app::Session& session, app::CompanyMode mode, QWidget* parent)
    : QDialog(parent), m_session(session), m_mode(mode), m_today(QDate::currentDate()) {
    setObjectName("frmcomp");
    setWindowTitle(kCaption);
    setFixedSize(px(8550), px(6210));
    const QColor focus = focusColor();
    // Only line edits and date edits get the focus colour, through the dialog's style sheet.
    setStyleSheet(QString("QLineEdit:focus, QDateEdit:focus { background-color: rgb(%1, %2, %3); }")
                      .arg(focus.red())
                      .arg(focus.green())
                      .arg(focus.blue()));
    // Must run before the mode branches below, which use m_code, m_title, m_boxes and the date
    // edits it creates.
    buildPages();

    if (m_mode == app::CompanyMode::Add) {
        try {
            // If the next code cannot be read, the form proposes 1.
            m_code->setText(QString::number(app::nextCompanyCode(m_session.db())));
        } catch (const data::DbError&) {
            m_code->setText("1");
        }
        presetDates();
    } else {
        // Outside Add the balances-brought-forward row is hidden, so moveOn skips it.
        for (QWidget* w : m_balBfRow) w->hide();
        setWindowTitle("Change Information");
        m_title->setText("Change Information");
        loadCurrent();
    }
    // Year mode has already run the else branch, loading the open company's fields. Here it
    // renames the dialog, hides Back and Next, disables every text box and replaces the loaded
    // dates with the new year's.
    if (m_mode == app::CompanyMode::Year) {
        setWindowTitle("Create Year");
        m_title->setText("Create Year");
        m_back->hide();
        m_nextButton->hide();
        for (QLineEdit* b : std::as_const(m_boxes)) b->setEnabled(false);
        presetDates();
    }

    // Year mode starts on the opening date because its text boxes are disabled; the other modes
    // start on the company name.
    showPage(0, 0,
             m_mode == app::CompanyMode::Year ? static_cast<QWidget*>(m_opDate)
                                              : static_cast<QWidget*>(box("Co_Name")));
    if (m_mode != app::CompanyMode::Year) box("Co_Name")->selectAll();
}

// --- building ----------------------------------------------------------------------------

QLineEdit* FrmComp::addBox(const QString& column, int width) {
    auto* b = new QLineEdit(this);
    b->setObjectName(column);
    b->setMaxLength(width);
    // Every box passes its keys and focus changes through eventFilter.
    b->installEventFilter(this);
    // gather and loadCurrent find boxes by the company's column names, so each box must be stored
    // under its column.
    m_boxes.insert(column, b);
    return b;
}

void FrmComp::buildPages() {
    m_picture =
        new SidePicture(m_session.folder().reportsDir() + "/CmpCreate.dll", "Company", this);
    m_picture->setObjectName("Image1");
    m_picture->setFixedWidth(px(2100));

    m_title = new QLabel(kCaption, this);
    m_title->setObjectName("lblTitle");
    QFont big = m_title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    m_title->setFont(big);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("SSTab1");
    m_pages[0] = buildCompanyPage();
    m_pages[1] = buildAddressPage();
    m_pages[2] = buildContactPage();
    m_pages[3] = buildSaleTaxPage();
    const char* tabNames[] = {"Company Detail", "Address", "Contact", "Sale Tax"};
    for (int i = 0; i < 4; ++i) m_tabs->addTab(m_pages[i], tabNames[i]);
    // A tab clicked by the user goes through tabChanged, which can refuse the move.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { tabChanged(index); });

    // The finish page.
    auto* done = new QWidget(this);
    done->setObjectName("Fra_Finish");
    auto* doneLayout = new QVBoxLayout(done);
    m_congrat = new QLabel(done);
    m_congrat->setObjectName("Img_Congrat");
    m_congrat->setAlignment(Qt::AlignCenter);
    const QPixmap congrat(m_session.folder().reportsDir() + "/Congrat.dll");
    // When the picture cannot be loaded, the label stays empty and only the texts show.
    if (!congrat.isNull())
        m_congrat->setPixmap(
            congrat.scaled(px(5600), px(2400), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    doneLayout->addStretch(1);
    doneLayout->addWidget(m_congrat);
    const char* finishTexts[] = {"Congratulations", "Company Created ", "Sucessfully"};
    QFont finishFont = font();
    finishFont.setBold(true);
    finishFont.setPointSizeF(finishFont.pointSizeF() * 1.6);
    for (int i = 0; i < 3; ++i) {
        m_finish[i] = new QLabel(finishTexts[i], done);
        m_finish[i]->setObjectName(QString("lblFinish%1").arg(i + 1));
        m_finish[i]->setAlignment(Qt::AlignCenter);
        m_finish[i]->setFont(finishFont);
        doneLayout->addWidget(m_finish[i]);
    }
    doneLayout->addStretch(1);

    // Index 0 holds the tabbed pages and index 1 the finish page, which showFinishPage selects.
    m_body = new QStackedWidget(this);
    m_body->addWidget(m_tabs);
    m_body->addWidget(done);

    m_back = new QPushButton("< &Back", this);
    m_back->setObjectName("cmdBack");
    m_nextButton = new QPushButton("&Next >", this);
    m_nextButton->setObjectName("cmdNext");
    m_finishButton = new QPushButton("&Finish", this);
    m_finishButton->setObjectName("cmdFinish");
    for (QPushButton* b : {m_back, m_nextButton, m_finishButton}) {
        // autoDefault is off so Enter in a box never clicks a button; the filter lets Enter on a
        // focused button click that button.
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    connect(m_back, &QPushButton::clicked, this, [this] { back(); });
    connect(m_nextButton, &QPushButton::clicked, this, [this] { next(); });
    connect(m_finishButton, &QPushButton::clicked, this, [this] { finish(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_nextButton);
    buttons->addSpacing(px(200));
    buttons->addWidget(m_finishButton);

    auto* right = new QVBoxLayout;
    right->addWidget(m_title);
    right->addWidget(m_body, 1);
    right->addLayout(buttons);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(px(120), px(120), px(120), px(120));
    outer->addWidget(m_picture);
    outer->addLayout(right, 1);

    setTabOrder(m_back, m_nextButton);
    setTabOrder(m_nextButton, m_finishButton);
}

QWidget* FrmComp::buildCompanyPage() {
    auto* page = new QWidget(this);
    page->setObjectName("Fra_Company");
    auto* form = new QFormLayout(page);
    form->setContentsMargins(px(240), px(300), px(240), px(240));
    form->setVerticalSpacing(px(180));
    form->addRow("Company Name", addBox("Co_Name", 50));

    m_opDate = new QDateEdit(page);
    m_opDate->setObjectName("Op_Date");
    m_clDate = new QDateEdit(page);
    m_clDate->setObjectName("Cl_Date");
    // The date edits are filtered too: Enter moves on, and leaving the opening date recomputes the
    // closing date.
    for (QDateEdit* d : {m_opDate, m_clDate}) {
        d->setDisplayFormat("dd-MM-yyyy");
        d->setCalendarPopup(true);
        d->setMinimumWidth(px(1600));
        d->installEventFilter(this);
    }
    auto* opRow = new QHBoxLayout;
    opRow->addWidget(m_opDate);
    opRow->addStretch(1);
    auto* clRow = new QHBoxLayout;
    clRow->addWidget(m_clDate);
    clRow->addStretch(1);
    form->addRow("Opening Date", opRow);
    form->addRow("Closing Date", clRow);

    // A new company or year chooses its tax: GST is proposed for a new company, a new year
    // takes the choice of the year open; Change Information shows the open year's, which
    // changes where its bills allow.
    {
        m_tax = new QComboBox(page);
        m_tax->setObjectName("cmb_Tax");
        m_tax->addItems({"GST", "Old Charges"});
        m_state = new QComboBox(page);
        m_state->setObjectName("cmb_State");
        for (const gst::GstState& st : gst::gstStates())
            m_state->addItem(st.code + " " + st.name, st.code);
        gst::GstYear proposed{true, QStringLiteral("19")};
        // Only Change and Year read the open year's tax; a database error there falls back to a
        // value-initialised GstYear.
        if (m_mode != app::CompanyMode::Add) {
            try {
                proposed = gst::proposedYearTax(m_session.db(), m_session.login().Co_Code,
                                                m_session.login().Co_Year);
            } catch (const data::DbError&) {
                proposed = {};
            }
        }
        m_tax->setCurrentIndex(proposed.gst ? 0 : 1);
        // findData gives -1 for an unknown code, and qMax then selects the first state; an empty
        // state looks up "19".
        m_state->setCurrentIndex(qMax(
            0,
            m_state->findData(proposed.State.isEmpty() ? QStringLiteral("19") : proposed.State)));
        // The state is editable only while GST is chosen, and the connection below keeps it that
        // way.
        m_state->setEnabled(proposed.gst);
        connect(m_tax, &QComboBox::currentIndexChanged, this,
                [this](int index) { m_state->setEnabled(index == 0); });
        auto* taxRow = new QHBoxLayout;
        taxRow->addWidget(m_tax);
        taxRow->addSpacing(px(240));
        auto* stateCaption = new QLabel("State", page);
        stateCaption->setBuddy(m_state);
        taxRow->addWidget(stateCaption);
        taxRow->addWidget(m_state, 1);
        form->addRow("Tax", taxRow);
    }

    m_code = new QLineEdit(page);
    m_code->setObjectName("Co_Code");
    // The hidden code box carries the company code into gather.
    m_code->hide();
    return page;
}

QWidget* FrmComp::buildAddressPage() {
    auto* page = new QWidget(this);
    page->setObjectName("Fra_Address");
    auto* layout = new QVBoxLayout(page);
    m_address = new QStackedWidget(page);
    m_address->setObjectName("Stk_Address");
    const char* prefixes[] = {"Co", "Ho"};
    const char* titles[] = {"Office Address", "Head Office Address"};
    const int pinWidths[] = {6, 7};
    // Both address groups share one stacked widget, so the Address tab shows one at a time and
    // next and back step between them.
    for (int i = 0; i < 2; ++i) {
        auto* group = new QGroupBox(titles[i], m_address);
        group->setObjectName(i == 0 ? "Fra_CoAddress" : "Fra_HoAddress");
        auto* form = new QFormLayout(group);
        form->setVerticalSpacing(px(90));
        const QString p = prefixes[i];
        form->addRow("Address", addBox(p + "_Add1", 40));
        form->addRow("", addBox(p + "_Add2", 40));
        form->addRow("", addBox(p + "_Add3", 40));
        form->addRow("City", addBox(p + "_City", 20));
        QLineEdit* pin = addBox(p + "_Pin", pinWidths[i]);
        pin->setMaximumWidth(px(1200));
        form->addRow("Pin", pin);
        m_address->addWidget(group);
    }
    layout->addWidget(m_address);
    return page;
}

QWidget* FrmComp::buildContactPage() {
    auto* page = new QWidget(this);
    page->setObjectName("Fra_Contact");
    auto* form = new QFormLayout(page);
    form->setContentsMargins(px(240), px(300), px(240), px(240));
    form->setVerticalSpacing(px(120));
    form->addRow("Phone(Off)", addBox("Co_Phone", 40));
    form->addRow("Phone(Res)", addBox("Co_Phone1", 40));
    form->addRow("Fax", addBox("Co_Fax", 40));
    form->addRow("Email", addBox("Co_Mail", 35));
    form->addRow("Web Site", addBox("Co_Web", 40));
    return page;
}

QWidget* FrmComp::buildSaleTaxPage() {
    auto* page = new QWidget(this);
    page->setObjectName("Fra_SaleTax");
    auto* form = new QFormLayout(page);
    form->setContentsMargins(px(240), px(200), px(240), px(200));
    form->setVerticalSpacing(px(60));
    form->addRow("CST No.", addBox("CST_No", 40));
    form->addRow("GST No.", addBox("GST_No", 40));
    form->addRow("Logo", addBox("Co_Logo", 50));
    form->addRow("Permenent IT No.", addBox("Pan_No", 30));
    form->addRow("T.D.S A/C No", addBox("Tds_No", 30));
    QLineEdit* fifo = addBox("Fifo", 1);
    fifo->setMaximumWidth(px(500));
    auto* fifoRow = new QHBoxLayout;
    fifoRow->addWidget(fifo);
    auto* hint = new QLabel("Y/N", page);
    hint->setObjectName("lblFifoHint");
    fifoRow->addWidget(hint);
    fifoRow->addStretch(1);
    form->addRow("Out standig By Fifo Method ?", fifoRow);
    // A new company only: whether it starts with balances brought forward from books kept
    // before (its first year then takes opening balances) or as a new business.
    m_balBf = new QLineEdit("N", page);
    m_balBf->setObjectName("Bal_Bf");
    m_balBf->setMaxLength(1);
    m_balBf->setMaximumWidth(px(500));
    m_balBf->installEventFilter(this);
    auto* balRow = new QHBoxLayout;
    balRow->addWidget(m_balBf);
    auto* balHint = new QLabel("Y/N", page);
    balHint->setObjectName("lblBalBfHint");
    balRow->addWidget(balHint);
    balRow->addStretch(1);
    m_balBfLabel = new QLabel("Balances Brought Forward ?", page);
    m_balBfLabel->setObjectName("lblBalBf");
    form->addRow(m_balBfLabel, balRow);
    // These three widgets are hidden together outside Add mode.
    m_balBfRow = {m_balBf, balHint, m_balBfLabel};
    QLineEdit* initial = addBox("Sal_Int", 6);
    initial->setMaximumWidth(px(1200));
    form->addRow("Sales Initial", initial);
    return page;
}

// --- loading -----------------------------------------------------------------------------

void FrmComp::loadCurrent() {
    const app::LoginInfo& login = m_session.login();
    std::optional<app::Company> current;
    try {
        // On a read error the form keeps the values it was built with.
        current = app::loadCompany(m_session.db(), login.Co_Code, login.Co_Year);
    } catch (const data::DbError&) {
        current.reset();
    }
    if (!current) return;
    for (const auto& col : app::Company::textColumns())
        if (QLineEdit* b = box(col.name)) b->setText((*current).*col.field);
    m_code->setText(QString::number(current->Co_Code));
    m_opDate->setDate(current->Op_Date);
    m_clDate->setDate(current->Cl_Date);
}

void FrmComp::presetDates() {
    // Change keeps the dates loaded from the open year.
    if (m_mode == app::CompanyMode::Change) return;
    const app::YearDates dates =
        m_mode == app::CompanyMode::Year ? app::yearModeDates(m_today) : app::addModeDates(m_today);
    m_opDate->setDate(dates.Op_Date);
    m_clDate->setDate(dates.Cl_Date);
}

void FrmComp::setToday(const QDate& today) {
    m_today = today;
    presetDates();
}

app::Company FrmComp::gather() const {
    app::Company c;
    for (const auto& col : app::Company::textColumns())
        if (QLineEdit* b = box(col.name)) c.*col.field = b->text();
    // An empty or non-numeric code becomes 0.
    c.Co_Code = m_code->text().toInt();
    c.Op_Date = m_opDate->date();
    c.Cl_Date = m_clDate->date();
    return c;
}

// --- navigation --------------------------------------------------------------------------

int FrmComp::addressSubPage() const { return m_address->currentIndex(); }

void FrmComp::showPage(int page, int sub, QWidget* focus) {
    m_page = page;
    // m_switching makes tabChanged ignore the currentChanged signal that this call raises.
    m_switching = true;
    m_tabs->setCurrentIndex(page);
    m_switching = false;
    // Only the current page is enabled, so Tab cannot reach fields on other pages.
    for (int i = 0; i < 4; ++i) m_pages[i]->setEnabled(i == page);
    // `sub` matters only on the address page.
    if (page == 1) m_address->setCurrentIndex(sub);
    // Back is off on the first page and Next on the last.
    m_back->setEnabled(page > 0);
    m_nextButton->setEnabled(page < 3);
    if (focus) {
        focus->setFocus(Qt::OtherFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(focus)) line->selectAll();
    }
}

void FrmComp::tabChanged(int index) {
    if (m_switching) return;
    // Moving to any tab other than the first with an empty name is refused, and refuseEmptyName
    // itself returns to page 0.
    if (index != 0 && refuseEmptyName()) return;
    showPage(index, m_address->currentIndex(), nullptr);
}

void FrmComp::next() {
    if (m_page == 0 && refuseEmptyName()) return;
    switch (m_page) {
        case 0:
            showPage(1, 0, box("Co_Add1"));
            break;
        case 1:
            // From the office address Next goes to the head-office address, and from there to the
            // contact page.
            if (m_address->currentIndex() == 0)
                showPage(1, 1, box("Ho_Add1"));
            else
                showPage(2, 0, box("Co_Phone"));
            break;
        case 2:
            showPage(3, 0, box("CST_No"));
            break;
        default:
            break;
    }
}

void FrmComp::back() {
    switch (m_page) {
        case 1:
            // Back walks the same order in reverse, through both address groups.
            if (m_address->currentIndex() == 1)
                showPage(1, 0, box("Co_Add1"));
            else
                showPage(0, 0, box("Co_Name"));
            break;
        case 2:
            showPage(1, 1, box("Ho_Add1"));
            break;
        case 3:
            showPage(2, 0, box("Co_Phone"));
            break;
        default:
            break;
    }
}

bool FrmComp::refuseEmptyName() {
    // Year mode's name is loaded and its box disabled, and after a save nothing is refused.
    if (m_mode == app::CompanyMode::Year || m_done) return false;
    if (!box("Co_Name")->text().trimmed().isEmpty()) return false;
    if (!m_nameRefused) {
        // One refusal for one move, however many events the move causes.
        m_nameRefused = true;
        // The flag clears on the next event-loop turn, so a focus-out and a tab change caused by
        // one move show a single message.
        QTimer::singleShot(0, this, [this] { m_nameRefused = false; });
        Messages::information(this, kCaption, "Company Name Must Required");
    }
    showPage(0, m_address->currentIndex(), box("Co_Name"));
    // Focus is set again after the current move finishes, since that move may still place focus
    // elsewhere.
    QTimer::singleShot(0, this, [this] {
        if (!m_done && m_page == 0) box("Co_Name")->setFocus(Qt::OtherFocusReason);
    });
    return true;
}

void FrmComp::moveOn(QWidget* from) {
    const QString name = from->objectName();
    QWidget* target = nullptr;
    // The last field of a page goes to Next; in Year mode Next is hidden, so the closing date goes
    // to Finish.
    if (name == "Co_Pin" || name == "Ho_Pin" || name == "Co_Web") {
        target = m_nextButton;
    } else if (name == "Cl_Date") {
        target = m_mode == app::CompanyMode::Year ? m_finishButton : m_nextButton;
    } else if (name == "Sal_Int") {
        target = m_finishButton;
    } else {
        // Otherwise the target is the next shown field of the same page list; the last field of a
        // list gets no target here.
        for (const QStringList& fields : kPageFields) {
            const int i = int(fields.indexOf(name));
            if (i < 0) continue;
            // The next field shown (Bal_Bf is hidden but for a new company).
            for (int j = i + 1; j < fields.size(); ++j) {
                const QString nextName = fields[j];
                // The dates and Bal_Bf are not in m_boxes, so they are named here directly.
                QWidget* w = nextName == "Op_Date"   ? static_cast<QWidget*>(m_opDate)
                             : nextName == "Cl_Date" ? static_cast<QWidget*>(m_clDate)
                             : nextName == "Bal_Bf"  ? static_cast<QWidget*>(m_balBf)
                                                     : static_cast<QWidget*>(box(nextName));
                if (w && w->isHidden()) continue;
                target = w;
                break;
            }
            break;
        }
    }
    // Without a target, or when it is disabled (as in Year mode) or not visible, Qt's own focus
    // chain decides.
    if (!target || !target->isEnabled() || !target->isVisible()) {
        focusNextChild();
        return;
    }
    target->setFocus(Qt::TabFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(target)) line->selectAll();
    if (auto* date = qobject_cast<QDateEdit*>(target)) date->selectAll();
}

// --- keys --------------------------------------------------------------------------------

bool FrmComp::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return QDialog::eventFilter(watched, event);

    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to another window or to a popup such as the calendar does not count as
        // leaving.
        const bool leaving =
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (leaving && watched == m_opDate)
            m_clDate->setDate(app::closingDateFor(m_opDate->date()));
        if (leaving && watched == box("Co_Name")) {
            QWidget* next = QApplication::focusWidget();
            // The name is checked only when focus moves to another widget inside this dialog, not
            // when it leaves the dialog.
            if (next && next != widget && isAncestorOf(next)) refuseEmptyName();
        }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);

    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        askExit();
        return true;
    }
    // functionNumber gives 0 for keys that are not function keys.
    if (const int fno = app::functionNumber(key->key(), key->modifiers()); fno != 0) {
        playFunctionKey(fno);
        return true;
    }
    // Enter clicks a focused button; other keys on a button are left to it.
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        if (isEnter(key->key())) {
            button->click();
            return true;
        }
        return false;
    }
    // Enter in any other watched widget moves on and is consumed.
    if (isEnter(key->key())) {
        moveOn(widget);
        return true;
    }
    const QString text = key->text();
    // Keys held with Control or Alt are not treated as typing.
    const bool printable = !text.isEmpty() && text.at(0).isPrint() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable && watched == box("Co_Name")) {
        // The name is upper-cased as typed, inserted at the cursor.
        box("Co_Name")->insert(text.toUpper());
        return true;
    }
    if (printable && isYesNoBox(widget->objectName())) {
        const QString upper = text.left(1).toUpper();
        // In a Y/N box every printable key is swallowed; only Y or N get through, replacing the
        // whole text, so typing "y" gives "Y".
        if (upper == "Y" || upper == "N") static_cast<QLineEdit*>(widget)->setText(upper);
        return true;
    }
    return false;
}

// Handles Escape and function keys that reach the dialog without passing a filtered widget.
void FrmComp::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        askExit();
        return;
    }
    if (const int fno = app::functionNumber(event->key(), event->modifiers()); fno != 0) {
        playFunctionKey(fno);
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmComp::askExit() {
    if (Messages::question(this, windowTitle(), "Do you want to Exit", QMessageBox::Yes))
        done(m_done ? QDialog::Accepted : QDialog::Rejected);
}

void FrmComp::playFunctionKey(int fno) {
    // m_playing stops a replayed stroke that is itself a function key from starting a nested
    // replay.
    if (m_playing > 0) return;
    std::optional<QString> keys;
    try {
        keys = app::functionKeyText(m_session.db(), fno);
    } catch (const data::DbError&) {
        return;
    }
    if (!keys || keys->isEmpty()) return;
    const auto strokes = app::parseSendKeys(*keys);
    if (!strokes) return;
    ++m_playing;
    for (const app::KeyStroke& s : *strokes) {
        // Each stroke goes to whatever widget has focus at that moment, since earlier strokes may
        // move it; replay stops once focus leaves the dialog.
        QPointer<QWidget> target = QApplication::focusWidget();
        if (!target || !isAncestorOf(target)) break;
        QKeyEvent press(QEvent::KeyPress, s.key, s.modifiers, s.text);
        QCoreApplication::sendEvent(target, &press);
        // The QPointer goes null if the press destroyed the target, and the release is then
        // skipped.
        if (!target) continue;
        QKeyEvent release(QEvent::KeyRelease, s.key, s.modifiers, s.text);
        QCoreApplication::sendEvent(target, &release);
    }
    --m_playing;
}

// --- finish ------------------------------------------------------------------------------

void FrmComp::finish() {
    // After a save the button reads "Close" and only closes.
    if (m_done) {
        done(QDialog::Accepted);
        return;
    }
    if (refuseEmptyName()) return;
    app::Company company = gather();
    std::optional<gst::GstYear> choice;
    if (m_tax) choice = gst::GstYear{m_tax->currentIndex() == 0, m_state->currentData().toString()};
    // Without GST no state is saved.
    if (choice && !choice->gst) choice->State.clear();
    const auto error = gst::saveCompanyWithTax(m_session.db(), m_mode, company, m_session.login(),
                                               m_balBf->text() == "Y", choice);
    if (error) {
        Messages::information(this, windowTitle(), error->message);
        // The refused field decides which page opens and which widget takes focus.
        if (error->field == "Op_Date") {
            m_opDate->setEnabled(true);
            showPage(0, m_address->currentIndex(), m_opDate);
        } else if (error->field == "Fifo") {
            showPage(3, m_address->currentIndex(), box("Fifo"));
        } else if (error->field == "cmb_State") {
            showPage(0, m_address->currentIndex(), m_state);
        } else if (error->field == "cmb_Tax") {
            showPage(0, m_address->currentIndex(), m_tax);
        } else if (error->field == "GST_No") {
            showPage(3, m_address->currentIndex(), box("GST_No"));
        } else if (error->field == "Co_Name") {
            showPage(0, m_address->currentIndex(), box("Co_Name"));
        }
        return;
    }
    // m_saved keeps what was written.
    m_saved = company;
    m_code->setText(QString::number(company.Co_Code));
    // A change updates the session's Fifo flag so the open login follows the saved value.
    if (m_mode == app::CompanyMode::Change) m_session.login().Fifo = box("Fifo")->text() == "Y";
    m_done = true;
    showFinishPage();
    emit companySaved();
}

void FrmComp::showFinishPage() {
    // The middle finish line reads differently for Change and Year.
    if (m_mode == app::CompanyMode::Change) m_finish[1]->setText("Information Changed");
    if (m_mode == app::CompanyMode::Year) m_finish[1]->setText("Create Year");
    m_body->setCurrentIndex(1);
    m_back->hide();
    m_nextButton->hide();
    m_finishButton->setText("Close");
    m_finishButton->setFocus(Qt::OtherFocusReason);
}

namespace {
const bool registered = registerForm(
    "frmcomp", [](app::Session& session, const FormRequest& request, QWidget* parent) -> QWidget* {
        return new FrmComp(session, app::companyModeFromText(request.mode), parent);
    });
}  // namespace

}  // namespace quill::ui
