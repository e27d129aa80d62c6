// CashBankForm: the letter of a row. Receipts may carry a receipt letter whose number continues
// the company's and year's series of both books; a bank payment's letter is a demand draft,
// entered in the panel Frame3.

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>

#include "app/session.h"
#include "ui/forms/field_checks.h"
#include "ui/forms/messages.h"
#include "ui/vouchers/cash_bank_form.h"
#include "ui/vouchers/voucher_parts.h"

namespace quill::ui {

namespace {

// The letter box lists these two in this order, so index 0 means Yes and 1 means No; rowShown and
// previewKey set the box by those indexes, while chooseLetter compares its text with kYes.
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

// Both the main Return key and the keypad Enter count as Enter.
bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// A sunken, read-only value box whose fixed width is given in twips and turned into pixels.
QLabel* valueLabel(const QString& name, int widthTwips, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    l->setFixedWidth(twipsToPixels(widthTwips));
    return l;
}

}  // namespace

// Lays out the letter row (side-grid row 0) and the draft rows (rows 1 and 2) in m_frame2, showing
// each set only when the variant asks for it, then builds the hidden Frame3 panel whose Ok button
// runs acceptDraft.
void CashBankForm::buildLetters() {
    QWidget* side = m_frame2;
    m_letterCaption = rightCaption(m_v.letterCaption, side);
    m_letterCaption->setObjectName(QStringLiteral("Label_Ltr"));
    m_letter = new QComboBox(side);
    m_letter->setObjectName(QStringLiteral("cmb_Print"));
    m_letter->addItems({kYes, kNo});
    m_letter->setFixedWidth(twipsToPixels(1000));
    m_refNoCaption = rightCaption(QStringLiteral("No"), side);
    m_refNo = valueLabel(QStringLiteral("lbl_Refno1"), 900, side);
    m_sideGrid->addWidget(m_letterCaption, 0, 0);
    m_sideGrid->addWidget(m_letter, 0, 1);
    m_sideGrid->addWidget(m_refNoCaption, 0, 2);
    m_sideGrid->addWidget(m_refNo, 0, 3);
    // The letter controls are built for every variant but show only when m_v.letterBox is set; the
    // casts give the list one element type.
    for (QWidget* w : {static_cast<QWidget*>(m_letterCaption), static_cast<QWidget*>(m_letter),
                       static_cast<QWidget*>(m_refNoCaption), static_cast<QWidget*>(m_refNo)})
        w->setVisible(m_v.letterBox);

    // The draft of the row shown, and the panel that enters it.
    m_draftNo = valueLabel(QStringLiteral("lbl_draft2"), 1300, side);
    m_at = valueLabel(QStringLiteral("lbl_At"), 2100, side);
    m_bank = valueLabel(QStringLiteral("lbl_Bank"), 4400, side);
    auto* draftCaption = rightCaption(QStringLiteral("Draft No"), side);
    auto* atCaption = rightCaption(QStringLiteral("At"), side);
    auto* bankCaption = rightCaption(QStringLiteral("Bank"), side);
    m_sideGrid->addWidget(draftCaption, 1, 0);
    m_sideGrid->addWidget(m_draftNo, 1, 1);
    m_sideGrid->addWidget(atCaption, 1, 2);
    m_sideGrid->addWidget(m_at, 1, 3);
    m_sideGrid->addWidget(bankCaption, 2, 0);
    m_sideGrid->addWidget(m_bank, 2, 1, 1, 3);
    // The draft row widgets show only where the variant has a draft panel.
    for (QWidget* w : {static_cast<QWidget*>(m_draftNo), static_cast<QWidget*>(m_at),
                       static_cast<QWidget*>(m_bank), static_cast<QWidget*>(draftCaption),
                       static_cast<QWidget*>(atCaption), static_cast<QWidget*>(bankCaption)})
        w->setVisible(m_v.draftPanel);

    // A raised panel laid over the grid while it is open.
    m_frame3 = new QFrame(m_frame2);
    m_frame3->setObjectName(QStringLiteral("Frame3"));
    m_frame3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_frame3->setLineWidth(2);
    auto* panel = new QGridLayout(m_frame3);
    panel->setContentsMargins(12, 8, 12, 10);
    panel->setHorizontalSpacing(8);
    panel->setVerticalSpacing(6);
    auto* title = new QLabel(QStringLiteral("Demand Draft"), m_frame3);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    panel->addWidget(title, 0, 0, 1, 2);
    m_panelRefNo = valueLabel(QStringLiteral("lbl_RefNo"), 900, m_frame3);
    m_panelDraft = twipsBox(QStringLiteral("txt_draft1"), 8, 1300, m_frame3);
    // The draft number takes only digits; the pattern is \d*, so an empty text is also accepted.
    m_panelDraft->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_panelDraft));
    m_panelBank = twipsBox(QStringLiteral("txt_Bank"), 50, 4400, m_frame3);
    m_panelAt = twipsBox(QStringLiteral("txt_At"), 30, 3000, m_frame3);
    m_panelOk = new QPushButton(QStringLiteral("&Ok"), m_frame3);
    m_panelOk->setObjectName(QStringLiteral("Cmd_Back"));
    m_panelOk->setAutoDefault(false);
    panel->addWidget(rightCaption(QStringLiteral("No"), m_frame3), 1, 0);
    panel->addWidget(m_panelRefNo, 1, 1, Qt::AlignLeft);
    panel->addWidget(rightCaption(QStringLiteral("Draft No"), m_frame3), 2, 0);
    panel->addWidget(m_panelDraft, 2, 1, Qt::AlignLeft);
    panel->addWidget(rightCaption(QStringLiteral("Bank"), m_frame3), 3, 0);
    panel->addWidget(m_panelBank, 3, 1);
    panel->addWidget(rightCaption(QStringLiteral("At"), m_frame3), 4, 0);
    panel->addWidget(m_panelAt, 4, 1, Qt::AlignLeft);
    panel->addWidget(m_panelOk, 5, 1, Qt::AlignRight);
    // The panel paints its own background so the grid beneath does not show through.
    m_frame3->setAutoFillBackground(true);
    // Sized to its contents once here; openDraftPanel places it by this size, and it stays hidden
    // until then.
    m_frame3->adjustSize();
    m_frame3->hide();
    connect(m_panelOk, &QPushButton::clicked, this, &CashBankForm::acceptDraft);
}

// Clears only the side labels; the row's cells keep their values.
void CashBankForm::clearLetterLabels() {
    for (QLabel* l : {m_refNo, m_draftNo, m_bank, m_at}) l->clear();
}

// The letter labels and the box follow the row shown.
void CashBankForm::rowShown(int row) {
    const GridEditor* g = grid();
    const MoneyColumns& c = roles();
    // Rows are numbered from 1; a row outside 1..rowCount, such as 0 when the grid is empty, shows
    // No and blank labels.
    const bool has = row >= 1 && row <= g->rowCount();
    const bool letter = has && g->cell(row, c.print) == QLatin1String("Y");
    if (m_v.letterBox) m_letter->setCurrentIndex(letter ? 0 : 1);
    const qint64 number = has ? g->integer(row, c.refNo) : 0;
    // A zero reference number shows as blank even when the row has a letter.
    m_refNo->setText(letter && number != 0 ? QString::number(number) : QString());
    if (m_v.draftPanel) {
        m_bank->setText(letter ? g->cell(row, c.bankName) : QString());
        m_at->setText(letter ? g->cell(row, c.atPlace) : QString());
        m_draftNo->setText(letter ? g->cell(row, c.ddNo) : QString());
    }
}

// After the narrations: the letter box where it shows, else the grid.
void CashBankForm::narrationsDone(int row) {
    // A disabled letter box goes on to the base step, as a hidden one does.
    if (m_v.letterBox && m_letter->isEnabled()) {
        m_letter->setFocus(Qt::OtherFocusReason);
        return;
    }
    CashBankBase::narrationsDone(row);
}

// Calls the base narrationsDone directly, past this class's override, so focus is not sent back to
// the letter box after a choice.
void CashBankForm::goToCheque(int row) { CashBankBase::narrationsDone(row); }

// Collects the non-zero reference numbers already on this voucher's rows and passes them, with the
// login's company and year and the side, to nextLetterNumber.
int CashBankForm::drawLetterNumber(const QString& side) {
    const app::LoginInfo& login = session().login();
    std::vector<int> onVoucher;
    for (int r = 1; r <= grid()->rowCount(); ++r) {
        const int n = int(grid()->integer(r, roles().refNo));
        if (n != 0) onVoucher.push_back(n);
    }
    return vouchers::nextLetterNumber(session().db(), login.Co_Code, login.Co_Year, side,
                                      onVoucher);
}

// Acts only while entering and only where the letter box shows. No marks the row N, clears the
// labels and moves on; Yes opens the draft panel on a payment form, else keeps or draws the row's
// number and marks the row Y.
void CashBankForm::chooseLetter() {
    if (!isEntryMode() || !m_v.letterBox) return;
    GridEditor* g = grid();
    const MoneyColumns& c = roles();
    // Keeps the row within 1..rowCount, so a current row of 0 becomes 1.
    const int row = qBound(1, g->currentRow(), g->rowCount());
    if (m_letter->currentText() != kYes) {
        g->setCellText(row, c.print, QStringLiteral("N"));
        clearLetterLabels();
        goToCheque(row);
        return;
    }
    if (m_v.draftPanel) {
        openDraftPanel(row);
        return;
    }
    // A row that already has a number keeps it, so choosing Yes again does not draw another; when
    // coreCall returns false the row is left unchanged and focus stays.
    qint64 number = g->integer(row, c.refNo);
    if (number == 0 && !coreCall(this, caption(), [&] { number = drawLetterNumber(m_v.sign); }))
        return;
    g->setCellText(row, c.print, QStringLiteral("Y"));
    g->setCellText(row, c.refNo, QString::number(number));
    m_refNo->setText(QString::number(number));
    goToCheque(row);
}

// A row without a number draws one and starts with empty boxes; a row with a number refills the
// boxes from its cells, so reopening edits the earlier draft.
void CashBankForm::openDraftPanel(int row) {
    const GridEditor* g = grid();
    const MoneyColumns& c = roles();
    qint64 number = g->integer(row, c.refNo);
    if (number == 0) {
        // If the draw fails the panel does not open.
        if (!coreCall(this, caption(), [&] { number = drawLetterNumber(m_v.sign); })) return;
        m_panelDraft->clear();
        m_panelBank->clear();
        m_panelAt->clear();
    } else {
        m_panelDraft->setText(g->cell(row, c.ddNo));
        m_panelBank->setText(g->cell(row, c.bankName));
        m_panelAt->setText(g->cell(row, c.atPlace));
    }
    m_panelRefNo->setText(QString::number(number));
    // acceptDraft writes to this remembered row, not to the grid's current row.
    m_draftRow = row;
    // Over the right-hand part of the grid.
    const QTableWidget* table = g->table();
    // Placed 24 pixels in from the table's right edge and 12 above its bottom, never less than 4
    // from the top, then mapped into m_frame2's coordinates. For a 800x300 table and a 400x200
    // panel: (800-400-24, max(4, 300-200-12)) = (376, 88).
    const QPoint at =
        table->mapTo(m_frame2, QPoint(table->width() - m_frame3->width() - 24,
                                      qMax(4, table->height() - m_frame3->height() - 12)));
    m_frame3->move(at);
    m_frame3->show();
    // Raised so the panel sits above the grid it overlaps.
    m_frame3->raise();
    m_frame3->setEnabled(true);
    focusBox(m_panelDraft);
}

// Ignored unless the panel is open and its row still exists in the grid.
void CashBankForm::acceptDraft() {
    if (!m_frame3->isVisible() || m_draftRow < 1 || m_draftRow > grid()->rowCount()) return;
    GridEditor* g = grid();
    const MoneyColumns& c = roles();
    // The row is copied first because closeDraftPanel resets m_draftRow to 0.
    const int row = m_draftRow;
    g->setCellText(row, c.print, QStringLiteral("Y"));
    g->setCellText(row, c.refNo, m_panelRefNo->text());
    g->setCellText(row, c.bankName, m_panelBank->text().trimmed());
    g->setCellText(row, c.atPlace, m_panelAt->text().trimmed());
    // Bank, place and draft number are stored trimmed; the number comes from the panel label as
    // drawn or reloaded.
    g->setCellText(row, c.ddNo, m_panelDraft->text().trimmed());
    closeDraftPanel();
    rowShown(row);
    goToCheque(row);
}

// Returns early when the panel has not been built. Resetting m_draftRow to 0 makes a later
// acceptDraft do nothing.
void CashBankForm::closeDraftPanel() {
    if (!m_frame3) return;
    m_panelRefNo->clear();
    m_panelDraft->clear();
    m_panelBank->clear();
    m_panelAt->clear();
    m_frame3->hide();
    m_draftRow = 0;
}

// Enter or Right in the letter box chooses; Left goes back to the narration.
bool CashBankForm::previewKey(QWidget* receiver, QKeyEvent* event) {
    // Only keys without Control, Alt or Shift, while entering and not while filling, are handled
    // here; all others go to the base.
    if (receiver == m_letter && isEntryMode() && !isFilling() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
        if (isEnter(event) || event->key() == Qt::Key_Right) {
            chooseLetter();
            return true;
        }
        if (event->key() == Qt::Key_Left) {
            focusBox(m_desc1);
            return true;
        }
        // A typed Y or N picks its answer at once.
        const QString typed = event->text().toUpper();
        if (typed == QLatin1String("Y") || typed == QLatin1String("N")) {
            // Only moves the box; the choice itself is made by Enter or Right.
            m_letter->setCurrentIndex(typed == QLatin1String("Y") ? 0 : 1);
            return true;
        }
    }
    return CashBankBase::previewKey(receiver, event);
}

}  // namespace quill::ui
