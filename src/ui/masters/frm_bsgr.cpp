/*
 * Implements the account group master on CodeMasterForm: it builds the group entry boxes, loads
 * the group list, fills the boxes from the current row and turns them back into a Group for
 * saving. The base class runs the list, the modes and the standard buttons, and calls back into
 * this file through the overrides for showing, adding, saving, the change and delete gates and key
 * handling. m_shown is the state these share: the group last shown, with Gr_Code 0 meaning none.
 * That group is the key used in Change and supplies the fallback type and detail when a combo has
 * no selection.
 */
#include "ui/masters/frm_bsgr.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "app/session.h"
#include "ui/app/form_registry.h"
#include "ui/forms/busy_cursor.h"

namespace quill::ui {

using masters::Mode;
using masters::Status;
namespace texts = masters::texts;
namespace group_texts = masters::group_texts;

namespace {

// Width is given in twips and converted to pixels.
QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength, int widthTwips) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    e->setFixedWidth(twipsToPixels(widthTwips));
    return e;
}

QComboBox* comboBox(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setFixedWidth(twipsToPixels(2200));
    return c;
}

// Accepts both the main Return key and the keypad Enter key.
bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace

FrmBsgr::FrmBsgr(app::Session& session, QWidget* parent)
    : CodeMasterForm(session, group_texts::kCaption, QStringLiteral("Account Group"),
                     CodeSearch::NumberExact, 800, 3000, parent) {
    setObjectName(QStringLiteral("FrmBsgr"));
    QWidget* box = entryBox();

    // The code cannot be typed: add() fills it from proposeGroupCode and showCurrent from the
    // stored group.
    m_code = lineEdit(box, "Txt_Gr_Code", 5, 900);
    m_code->setReadOnly(true);
    m_code->setFocusPolicy(Qt::NoFocus);
    m_code->setAlignment(Qt::AlignRight);
    addField(QStringLiteral("Group Code"), m_code);

    m_name = lineEdit(box, "txt_Gr_Name", 50, 4200);
    addField(QStringLiteral("Group Name"), m_name);

    m_type = comboBox(box, "Cmbtype", masters::groupTypeNames());
    addField(QStringLiteral("Group Type"), m_type);

    // Holds up to 4 digits; the validator also accepts an empty box, which means no under group.
    m_under = lineEdit(box, "TxtUGroup", 4, 900);
    m_under->setAlignment(Qt::AlignRight);
    m_under->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_under));
    m_underName = new QLineEdit(box);
    m_underName->setObjectName(QStringLiteral("TxtUName"));
    m_underName->setReadOnly(true);
    m_underName->setFocusPolicy(Qt::NoFocus);
    addField(QStringLiteral("Under Group"), m_under, m_underName);

    auto* schedule = new QGroupBox(QStringLiteral("Schedule"), box);
    m_yes = new QRadioButton(QStringLiteral("Yes"), schedule);
    m_yes->setObjectName(QStringLiteral("Opt1"));
    m_no = new QRadioButton(QStringLiteral("No"), schedule);
    m_no->setObjectName(QStringLiteral("opt2"));
    m_scheduleNo = lineEdit(schedule, "Txt_Schedule_No", 1, 500);
    m_scheduleNo->setAlignment(Qt::AlignCenter);
    auto* scheduleNoLabel = new QLabel(QStringLiteral("Schedule No."), schedule);
    scheduleNoLabel->setBuddy(m_scheduleNo);
    auto* scheduleLine = new QHBoxLayout(schedule);
    scheduleLine->setContentsMargins(10, 6, 10, 8);
    scheduleLine->setSpacing(12);
    scheduleLine->addWidget(m_yes);
    scheduleLine->addWidget(m_no);
    scheduleLine->addSpacing(18);
    scheduleLine->addWidget(scheduleNoLabel);
    scheduleLine->addWidget(m_scheduleNo);
    scheduleLine->addStretch(1);
    // The schedule box takes a new row of the entry grid and spans both of its columns.
    entryGrid()->addWidget(schedule, entryGrid()->rowCount(), 0, 1, 2);

    m_detail = comboBox(box, "cmbdetail", masters::groupDetailNames());
    addField(QStringLiteral("Group Info."), m_detail);

    addStandardButtons();
    // Either radio button changing re-runs scheduleChosen, which enables or clears the number box.
    connect(m_yes, &QRadioButton::toggled, this, [this] { scheduleChosen(); });
    connect(m_no, &QRadioButton::toggled, this, [this] { scheduleChosen(); });
    checkOnLeave(m_name, [this] { return checkName(); });
    checkOnLeave(m_scheduleNo, [this] { return checkScheduleNo(); });
    // Leaving the under-group box fills it from the group's own code, and this check always
    // passes.
    checkOnLeave(m_under, [this] {
        fillUnderGroup();
        return true;
    });

    // The read-only code and under-name boxes are left out of the tab chain.
    setTabOrder(m_name, m_type);
    setTabOrder(m_type, m_under);
    setTabOrder(m_under, m_yes);
    setTabOrder(m_yes, m_no);
    setTabOrder(m_no, m_scheduleNo);
    setTabOrder(m_scheduleNo, m_detail);

    showFirstInView();
}

std::vector<CodeRow> FrmBsgr::loadRows() {
    std::vector<CodeRow> rows;
    // Each row's key is Gr_Code, and its code column shows the same number as text.
    for (const masters::Group& g : masters::listGroups(db()))
        rows.push_back({g.Gr_Code, QString::number(g.Gr_Code), g.Gr_Name});
    return rows;
}

void FrmBsgr::showCurrent() {
    const std::optional<CodeRow> row = list()->current();
    std::optional<masters::Group> g;
    if (row) {
        try {
            g = masters::findGroup(db(), row->key);
        } catch (const data::DbError& e) {
            warn(e.message());
        }
    }
    if (!g) {
        m_shown = masters::Group{};
        m_shown.Gr_Code = 0;
        m_code->clear();
        m_name->clear();
        // Index -1 leaves the combo with no selection, so entered() falls back to the m_shown
        // values.
        m_type->setCurrentIndex(-1);
        m_under->clear();
        m_underName->clear();
        m_scheduleNo->clear();
        m_detail->setCurrentIndex(-1);
        return;
    }
    m_shown = *g;
    m_code->setText(QString::number(g->Gr_Code));
    m_name->setText(g->Gr_Name);
    // Gr_Type counts from 1 and the combo from 0; for example, type 1 selects index 0.
    m_type->setCurrentIndex(g->Gr_Type - 1);
    m_under->setText(g->Gr_Under == 0 ? QString() : QString::number(g->Gr_Under));
    QString underName;
    // A group placed under itself shows its own name without a second lookup.
    if (g->Gr_Under == g->Gr_Code) {
        underName = g->Gr_Name;
    } else if (g->Gr_Under != 0) {
        // A failed parent lookup is ignored, and the under-group name stays blank.
        try {
            if (const auto parent = masters::findGroup(db(), g->Gr_Under))
                underName = parent->Gr_Name;
        } catch (const data::DbError&) {
        }
    }
    m_underName->setText(underName);
    // Schedule 0 means Yes, matching entered(); the schedule number is shown only for Yes.
    if (g->Schedule == 0) {
        m_yes->setChecked(true);
        m_scheduleNo->setText(g->Schedule_No);
    } else {
        m_no->setChecked(true);
        m_scheduleNo->clear();
    }
    m_detail->setCurrentIndex(g->Gr_Detail);
    // Sets the number box's enabled state for the newly shown group.
    scheduleChosen();
}

void FrmBsgr::scheduleChosen() {
    const bool yes = m_yes->isChecked();
    // The number box is open only for Yes in entry mode. Choosing No while entering also clears
    // it, but in view mode the shown number is left alone.
    m_scheduleNo->setEnabled(yes && isEntryMode());
    if (!yes && isEntryMode()) m_scheduleNo->clear();
}

void FrmBsgr::fillUnderGroup() {
    // A blank box stays blank. Any number typed is replaced by the group's own code and name; for
    // example, 12 typed while on group 35 becomes 35.
    if (m_under->text().trimmed().isEmpty()) return;
    // The under-group box takes the group's own code and name.
    m_under->setText(m_code->text());
    m_underName->setText(m_name->text().trimmed());
}

bool FrmBsgr::checkName() {
    return passes(
        masters::checkGroupName(db(), mode() == kAdd ? 0 : m_shown.Gr_Code, m_name->text()));
}

bool FrmBsgr::checkScheduleNo() {
    // With No chosen there is no schedule number to check.
    if (!m_yes->isChecked()) return true;
    return passes(masters::checkScheduleNo(m_scheduleNo->text()));
}

masters::Group FrmBsgr::entered() const {
    masters::Group g;
    // An empty or non-numeric code gives 0.
    g.Gr_Code = m_code->text().trimmed().toLongLong();
    g.Gr_Name = m_name->text();
    // Type is the index plus 1, so index 2 stores type 3. With no selection, the shown group's
    // type is kept.
    g.Gr_Type = m_type->currentIndex() >= 0 ? m_type->currentIndex() + 1 : m_shown.Gr_Type;
    g.Gr_Under = m_under->text().trimmed().toLongLong();
    // Yes is stored as 0 and No as 1, the reverse of the button order.
    g.Schedule = m_yes->isChecked() ? 0 : 1;
    g.Schedule_No = m_scheduleNo->text();
    g.Gr_Detail = m_detail->currentIndex() >= 0 ? m_detail->currentIndex() : m_shown.Gr_Detail;
    return g;
}

void FrmBsgr::add() {
    ClearScreen();
    qint64 proposed = 0;
    try {
        // If no code can be proposed, the form stays out of entry mode with cleared boxes.
        proposed = masters::proposeGroupCode(db());
    } catch (const data::DbError& e) {
        warn(e.message());
        return;
    }
    m_code->setText(QString::number(proposed));
    // A new group starts as liabilities, with detail index 1 and schedule No.
    m_type->setCurrentIndex(masters::kGroupTypeLiabilities - 1);
    m_detail->setCurrentIndex(1);
    m_no->setChecked(true);
    enterEntryMode(kAdd);
    m_name->setFocus(Qt::OtherFocusReason);
}

bool FrmBsgr::changeAllowed() {
    // Gr_Code 0 means no group is shown, so there is nothing to change.
    if (m_shown.Gr_Code == 0) {
        inform(texts::kNotOnProperRecordChange);
        return false;
    }
    // Changeability is judged from the code alone; a refusal is shown under the protected title.
    const masters::Outcome o = masters::checkGroupChangeable(m_shown.Gr_Code);
    if (!o.ok()) {
        showOutcome(o, group_texts::kProtectedTitle);
        return false;
    }
    return true;
}

void FrmBsgr::save() {
    // Does nothing if a leave check just refused its box or the form is not entering a record.
    if (leaveJustRefused() || !isEntryMode()) return;
    const Mode mode = this->mode() == kAdd ? Mode::Add : Mode::Change;
    masters::Outcome o;
    {
        // The busy cursor lasts only for the database call and is gone before any message box
        // appears.
        BusyCursor wait;
        o = masters::saveGroup(db(), mode, entered());
    }
    switch (o.kind) {
        case Status::None:
            if (!o.notice.isEmpty()) warn(o.notice);
            // After a successful save the form returns to view on the list's last row, with the
            // focus on Add.
            showLastInView();
            button(StandardButton::Add)->setFocus(Qt::OtherFocusReason);
            return;
        case Status::Invalid: {
            showOutcome(o);
            // o.field is the object name of the box at fault. The focus falls back to the name box
            // when no box matches, or the box is disabled (such as the schedule number under No)
            // or cannot take focus (such as the code).
            QWidget* field = o.field.isEmpty() ? nullptr : findChild<QWidget*>(o.field);
            if (!field || !field->isEnabled() || field->focusPolicy() == Qt::NoFocus)
                field = m_name;
            focusQuietly(field);
            return;
        }
        case Status::Protected:
            showOutcome(o, group_texts::kProtectedTitle);
            // A protected group cannot be saved, so the entry is abandoned.
            cancel();
            return;
        case Status::NotFound:
            showOutcome(o);
            // The record is gone, so the view moves to the last row instead of the missing one.
            showLastInView();
            return;
        default:
            showOutcome(o);
            reshowInView();
            return;
    }
}

bool FrmBsgr::deleteAllowed(qint64 key) {
    const masters::Outcome allowed = masters::checkGroupDeletable(key);
    if (allowed.ok()) return true;
    showOutcome(allowed, group_texts::kProtectedTitle);
    return false;
}

QString FrmBsgr::deleteQuestion() const { return group_texts::kConfirmDelete; }

masters::Outcome FrmBsgr::deleteRecord(qint64 key) { return masters::deleteGroup(db(), key); }

void FrmBsgr::showDeleteRefusal(const masters::Outcome& outcome) {
    showOutcome(outcome, QString(), true);
}

// Returning true consumes the key, so the base class does not handle it.
bool FrmBsgr::previewKey(QWidget* receiver, QKeyEvent* event) {
    // Enter on "Yes" goes to the schedule number, on "No" past it.
    if ((receiver == m_yes || receiver == m_no) && isEnter(event) && isEntryMode()) {
        // Yes leads to the schedule number with its text selected for overwriting; No skips to the
        // detail combo.
        QWidget* next = m_yes->isChecked() ? static_cast<QWidget*>(m_scheduleNo) : m_detail;
        next->setFocus(Qt::TabFocusReason);
        if (next == m_scheduleNo) m_scheduleNo->selectAll();
        return true;
    }
    // Enter in a filled under-group box takes the group itself and moves to "No".
    if (receiver == m_under && isEnter(event) && !m_under->text().trimmed().isEmpty()) {
        fillUnderGroup();
        m_no->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

namespace {
const bool registered =
    registerForm(QStringLiteral("FrmBsgr"),
                 [](app::Session& session, const FormRequest&, QWidget* parent) -> QWidget* {
                     return new FrmBsgr(session, parent);
                 });
}  // namespace

}  // namespace quill::ui
