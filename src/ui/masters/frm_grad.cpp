/*
 * Implements the grade master on CodeMasterForm, where the grade code and name take only a
 * restricted set of characters, enforced by a validator and by previewKey. When the signed-in year
 * is under GST it adds an HSN box and a rate label that updates as the HSN is typed, and the HSN
 * is saved with the grade. A help panel can be toggled, and this grows or shrinks the fixed-size
 * window and its MDI frame. m_gradeKey is the shown grade's key for checks and Change, and
 * m_proposed is the key fetched by add() for a new grade. The static quickAdd runs the form
 * modally, pre-filled with the typed code.
 */
#include "ui/masters/frm_grad.h"

#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "app/session.h"
#include "gst/gst_master_saves.h"
#include "masters/grades.h"
#include "ui/app/form_registry.h"
#include "ui/app/mdi_main.h"
#include "ui/app/window_runner.h"
#include "ui/forms/busy_cursor.h"
#include "ui/vouchers/gst_strip.h"

namespace quill::ui {

using masters::Mode;
using masters::Status;
namespace texts = masters::texts;
namespace grade_texts = masters::grade_texts;

namespace {

// Sizes are in twips. Showing help adds 1035 twips (7275 - 6240), and a GST year adds the 420-twip
// HSN row.
constexpr int kWidth = 11370;
constexpr int kHeight = 6240;
constexpr int kHeightWithHelp = 7275;
constexpr int kHsnRow = 420;  // the HSN row of a GST year

QLineEdit* gradeBox(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    // Digits and other symbols are rejected here; previewKey also drops those keystrokes before
    // they reach the box.
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z ()\\-]*")), e));
    return e;
}

}  // namespace

FrmGrad::FrmGrad(app::Session& session, QWidget* parent)
    : CodeMasterForm(session, grade_texts::kCaption, QStringLiteral("Grade"),
                     CodeSearch::TextPrefix, 800, 2800, parent) {
    setObjectName(QStringLiteral("FrmGrad"));
    m_code = gradeBox(entryBox(), "Txt_Grad_Code", masters::kGradeCodeMax);
    m_code->setFixedWidth(twipsToPixels(1400));
    addField(QStringLiteral("Grade Code"), m_code);
    m_name = gradeBox(entryBox(), "Txt_Grad_Name", masters::kGradeNameMax);
    m_name->setMinimumWidth(twipsToPixels(3600));
    addField(QStringLiteral("Grade Name"), m_name);
    // A year under GST: the HSN code (the rate is the rate table's).
    if (signedInYearIsGst(session)) {
        m_hsn = new QLineEdit(entryBox());
        m_hsn->setObjectName(QStringLiteral("txt_Hsn"));
        m_hsn->setMaxLength(8);
        m_hsn->setFixedWidth(twipsToPixels(1400));
        m_hsn->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_hsn));
        m_rate = new QLabel(entryBox());
        m_rate->setObjectName(QStringLiteral("Lbl_Rate"));
        addField(QStringLiteral("HSN Code"), m_hsn, m_rate);
        // The rate label is refreshed on every change to the HSN text.
        connect(m_hsn, &QLineEdit::textChanged, this, [this] { showRate(); });
    }

    addStandardButtons();
    m_help = new QPushButton(QStringLiteral("&Help >>"), this);
    m_help->setObjectName(QStringLiteral("Cmd_Help"));
    // Without auto-default, pressing Enter in a box does not press the help button.
    m_help->setAutoDefault(false);
    m_help->setMinimumWidth(twipsToPixels(1100));
    // The help button sits under the others, on the right.
    auto* helpRow = new QHBoxLayout;
    helpRow->addStretch(1);
    helpRow->addWidget(m_help);
    formLayout()->addLayout(helpRow);

    m_helpPanel = new QFrame(this);
    m_helpPanel->setObjectName(QStringLiteral("Fra_Help"));
    m_helpPanel->setFrameShape(QFrame::StyledPanel);
    auto* helpText = new QLabel(
        QStringLiteral(
            "Grade code (up to 8) and grade name take letters, space, \"(\", \")\" and \"-\"; "
            "letters are put in capitals.\nType in the list to find a grade by the column you "
            "are on; Enter on a grade changes it."),
        m_helpPanel);
    helpText->setWordWrap(true);
    auto* helpLayout = new QVBoxLayout(m_helpPanel);
    helpLayout->setContentsMargins(10, 6, 10, 6);
    helpLayout->addWidget(helpText);
    // The panel plus the layout's spacing adds exactly the extra help height to the window.
    m_helpPanel->setFixedHeight(twipsToPixels(kHeightWithHelp - kHeight) - formLayout()->spacing());
    m_helpPanel->hide();
    formLayout()->addWidget(m_helpPanel);

    // For example, a GST year gives 6240 + 420 = 6660 twips of height with help hidden.
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight + (m_hsn ? kHsnRow : 0)));

    connect(m_help, &QPushButton::clicked, this, &FrmGrad::toggleHelp);
    checkOnLeave(m_code, [this] { return checkCode(); });
    checkOnLeave(m_name, [this] { return checkName(); });
    if (m_hsn) checkOnLeave(m_hsn, [this] { return checkHsn(); });

    showFirstInView();
}

std::vector<CodeRow> FrmGrad::loadRows() {
    std::vector<CodeRow> rows;
    for (const masters::Grade& g : masters::listGrades(db()))
        rows.push_back({g.Code_Grad, g.Grad_Code, g.Grad_Name});
    return rows;
}

void FrmGrad::showCurrent() {
    const std::optional<CodeRow> row = list()->current();
    // The code and name come from the list row itself; only the HSN needs a database read.
    m_gradeKey = row ? row->key : 0;
    m_code->setText(row ? row->code : QString());
    m_name->setText(row ? row->name : QString());
    if (!m_hsn) return;
    try {
        m_hsn->setText(row ? gst::gradeHsn(db(), row->key) : QString());
    } catch (const data::DbError&) {
        m_hsn->clear();
    }
}

void FrmGrad::showRate() {
    try {
        // The rate is looked up for today's date, and a database error clears the label.
        m_rate->setText(gst::rateText(db(), m_hsn->text(), QDate::currentDate()));
    } catch (const data::DbError&) {
        m_rate->clear();
    }
}

// The HSN must have a rate in the table today.
bool FrmGrad::checkHsn() {
    return passes(gst::checkHsnBox(db(), m_hsn->text(), QDate::currentDate()));
}

// Each mode change re-enables the help button.
void FrmGrad::modeEntered() { m_help->setEnabled(true); }

// isVisibleTo answers for the panel's own state, so it is correct even before the form is shown.
bool FrmGrad::helpShown() const { return m_helpPanel->isVisibleTo(this); }

void FrmGrad::toggleHelp() {
    const bool show = !helpShown();
    m_help->setText(show ? QStringLiteral("&Help <<") : QStringLiteral("&Help >>"));
    m_helpPanel->setVisible(show);
    // For example, showing help in a GST year sets the height to 7275 + 420 = 7695 twips.
    setFixedHeight(twipsToPixels((show ? kHeightWithHelp : kHeight) + (m_hsn ? kHsnRow : 0)));
    // In the main window the frame follows the window's new height.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && !frame->isMaximized())
        frame->resize(frame->minimumSizeHint());
}

bool FrmGrad::checkCode() {
    // In Add the key passed is 0; otherwise it is the shown grade's key.
    return passes(masters::checkGradeCode(db(), mode() == kAdd ? 0 : m_gradeKey, m_code->text()));
}

bool FrmGrad::checkName() { return passes(masters::checkGradeName(m_name->text())); }

void FrmGrad::add() {
    // The key is fetched before anything is cleared, so a failure leaves the shown grade in place
    // and the form in view mode.
    try {
        m_proposed = masters::proposeGradeCode(db());
    } catch (const data::DbError& e) {
        warn(e.message());
        return;
    }
    m_code->clear();
    m_name->clear();
    if (m_hsn) m_hsn->setText(gst::kTeaHsn);
    enterEntryMode(kAdd);
    // A quick add starts with the filtered typed code in the code box and the focus on the name.
    if (isQuickAdd()) {
        m_code->setText(m_newGradeText);
        m_gradeDone = true;
        focusBox(m_name);
        return;
    }
    focusBox(m_code);
}

void FrmGrad::save() {
    if (leaveJustRefused() || !isEntryMode()) return;
    const Mode mode = this->mode() == kAdd ? Mode::Add : Mode::Change;
    // Add saves under the key fetched in add(); Change saves under the shown grade's key.
    const masters::Grade entered{mode == Mode::Add ? m_proposed : m_gradeKey, m_code->text(),
                                 m_name->text()};
    masters::Outcome o;
    {
        BusyCursor wait;
        // In a GST year the grade and its HSN are saved in one call, dated today.
        o = m_hsn ? gst::saveGradeWithHsn(db(), mode, entered, m_hsn->text(), QDate::currentDate())
                  : masters::saveGrade(db(), mode, entered);
    }
    switch (o.kind) {
        case Status::None:
            if (!o.notice.isEmpty()) warn(o.notice);
            if (isQuickAdd()) {
                m_created = NewGrade{o.code, masters::upperTrimmed(entered.Grad_Code),
                                     masters::upperTrimmed(entered.Grad_Name)};
                exitForm();
                return;
            }
            showLastInView();
            button(StandardButton::Add)->setFocus(Qt::OtherFocusReason);
            return;
        case Status::Invalid:
            showOutcome(o);
            // The focus goes to the HSN box if it was at fault, to the name box for an empty name,
            // and otherwise to the code.
            focusQuietly(o.field == QStringLiteral("txt_Hsn") ? m_hsn
                         : o.message == texts::kNameIsEmpty   ? m_name
                                                              : m_code);
            return;
        case Status::NotFound:
            showOutcome(o);
            showLastInView();
            return;
        default:
            showOutcome(o);
            reshowInView();
            return;
    }
}

QString FrmGrad::deleteQuestion() const { return grade_texts::kConfirmDelete; }

masters::Outcome FrmGrad::deleteRecord(qint64 key) { return masters::deleteGrade(db(), key); }

bool FrmGrad::previewKey(QWidget* receiver, QKeyEvent* event) {
    if (receiver != m_code && receiver != m_name) return false;  // the HSN box: its validator
    // Ctrl and Alt combinations pass through, so shortcuts keep working.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const QString text = event->text();
    for (QChar c : text) {
        if (c.unicode() < 32 || c.unicode() == 127) continue;  // Backspace, Enter and the like
        // One character that isGradeCharacter refuses drops the whole keystroke.
        if (!masters::isGradeCharacter(c)) return true;
    }
    return false;
}

void FrmGrad::showEvent(QShowEvent* event) {
    CodeMasterForm::showEvent(event);
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Placement happens only once, and only when the form sits in an MDI frame.
    if (!frame || m_placed) return;
    m_placed = true;
    // A window of fixed size: not maximised like the others, but placed a little left of
    // the middle of the main window and above it.
    QTimer::singleShot(0, frame, [frame] {
        frame->showNormal();
        frame->resize(frame->minimumSizeHint());
        const QWidget* area = frame->parentWidget();
        if (!area) return;
        const int x = (area->width() - frame->width()) / 2 - twipsToPixels(20);
        const int y = (area->height() - frame->height()) / 2 - twipsToPixels(900);
        // The frame is centred, moved 20 twips left and 900 twips up, and kept at or below the
        // area's top-left corner.
        frame->move(qMax(0, x), qMax(0, y));
    });
}

bool FrmGrad::dropsMenuOnClose() const {
    // Also requires stockVouchersOpen() to report 0.
    return CodeMasterForm::dropsMenuOnClose() && stockVouchersOpen() == 0;
}

std::optional<NewGrade> FrmGrad::quickAdd(QWidget* parent, app::Session& session,
                                          const QString& typedCode) {
    auto* w = new FrmGrad(session, parent);
    w->setQuickAdd(true);
    QString code;
    // Only grade characters of the upper-trimmed typed text are kept, cut to the code's maximum
    // length.
    for (QChar c : masters::upperTrimmed(typedCode))
        if (masters::isGradeCharacter(c)) code += c;
    w->m_newGradeText = code.left(masters::kGradeCodeMax);
    // m_newGradeText is set before add(), which puts it in the code box.
    w->add();
    execWindow(w);
    // Copied out before the window is deleted.
    const std::optional<NewGrade> created = w->m_created;
    delete w;
    return created;
}

namespace {
const bool registered =
    registerForm(QStringLiteral("FrmGrad"),
                 [](app::Session& session, const FormRequest&, QWidget* parent) -> QWidget* {
                     return new FrmGrad(session, parent);
                 });
}  // namespace

}  // namespace quill::ui
