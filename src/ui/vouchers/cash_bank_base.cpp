/*
 * Builds and drives the window shared by cash and bank vouchers. It holds a header with the
 * voucher number, date and account, a grid of account lines with two narrations and a total, and
 * the browse, edit and print buttons. moneyRoles finds each column by its heading, so a derived
 * window describes its grid with a MoneyLayout and this code reaches columns by role, not by
 * position. build must run first. finishBuilding then sets the tab order, taking any boxes the
 * derived window added. Header and cell checks look accounts up in the masters and fall back to
 * the account help list when a code is not found.
 */
#include "ui/vouchers/cash_bank_base.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "masters/accounts.h"
#include "ui/forms/amounts.h"
#include "ui/forms/field_checks.h"
#include "ui/forms/grid_totals_bar.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/reports/voucher_printing.h"
#include "ui/reports/window_printing.h"
#include "ui/vouchers/voucher_parts.h"

namespace quill::ui {

// Columns of an account line: code and name, a cheque number only in the cheque layout, the
// amount, the read-only adjusted amount, then hidden columns named by `hidden`. The cheque layout
// narrows the other columns to make room, so the visible widths sum to 9800 with a cheque column
// and 9600 without one.
std::vector<GridColumn> accountLineColumns(bool cheque, std::initializer_list<const char*> hidden) {
    using K = GridColumn::Kind;
    const int amountWidth = cheque ? 1400 : 1600;
    std::vector<GridColumn> c = {
        {.heading = "A/c Code",
         .width = cheque ? 700 : 1000,
         .editable = true,
         .maxLength = 6,
         .digitsOnly = true},
        {.heading = "A/C Name", .width = cheque ? 4900 : 5400},
    };
    if (cheque)
        c.push_back({.heading = "Chq No",
                     .width = 1400,
                     .editable = true,
                     .maxLength = 8,
                     .alignment = Qt::AlignRight,
                     .digitsOnly = true});
    c.push_back({.heading = "Amount",
                 .width = amountWidth,
                 .editable = true,
                 .kind = K::Decimal,
                 .maxLength = 12,
                 .amount = true});
    c.push_back({.heading = "Adj Amt", .width = amountWidth, .kind = K::Decimal, .amount = true});
    // Hidden columns carry only a heading, which moneyRoles uses to find them.
    for (const char* heading : hidden) c.push_back({.heading = heading, .hidden = true});
    return c;
}

// Gives each role the index of the column whose heading matches. A role with no matching column
// keeps its initial value (narrationsDone treats a negative cheque role as absent). Both "Yes/No"
// and "Yes No" map to print, and when two columns match one role the later index wins.
MoneyColumns moneyRoles(const std::vector<GridColumn>& columns) {
    using M = MoneyColumns;
    static const std::pair<const char*, int M::*> kRoles[] = {
        {"A/c Code", &M::account}, {"A/C Name", &M::name},      {"Chq No", &M::cheque},
        {"Amount", &M::amount},    {"Adj Amt", &M::adjusted},   {"Sr No", &M::serial},
        {"Code_Ac", &M::chosen},   {"Yes/No", &M::print},       {"Yes No", &M::print},
        {"Ref No", &M::refNo},     {"Bank Name", &M::bankName}, {"At Place", &M::atPlace},
        {"Desc1", &M::desc1},      {"Desc2", &M::desc2},        {"DD No", &M::ddNo}};
    MoneyColumns roles;
    for (size_t i = 0; i < columns.size(); ++i)
        for (const auto& [heading, role] : kRoles)
            if (columns[i].heading == QLatin1String(heading)) roles.*role = int(i);
    return roles;
}

using data::Money;

namespace {

// Shown as the name when a nonzero code is not in the masters or the lookup fails.
const QString kAccountMissing = QStringLiteral("### Not Found ###");

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// Width the grid needs to show its visible columns without a horizontal scroll bar.
int gridWidth(const QTableWidget* table) {
    // Starts with the frame on both sides plus room for a vertical scroll bar, so a scroll bar
    // appearing as rows are added does not cover a column.
    int width = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < table->columnCount(); ++c)
        if (!table->isColumnHidden(c)) width += table->columnWidth(c);
    return width;
}

}  // namespace

CashBankBase::CashBankBase(app::Session& session, QWidget* parent)
    : VoucherForm(session, parent), m_session(session) {}

CashBankBase::~CashBankBase() = default;

// ---- building ----

void CashBankBase::build(const MoneyLayout& layout) {
    // Roles must be known before the column hooks below index columns by them. The layout must
    // contain "A/c Code" and "Amount" headings, otherwise columns.at throws.
    m_roles = moneyRoles(layout.columns);
    // A shown voucher is read in disabled boxes: keep their text dark enough to read.
    setStyleSheet(styleSheet() + QStringLiteral(" QLineEdit:disabled, QAbstractSpinBox:disabled,"
                                                " QComboBox:disabled { color: rgb(64, 64, 64); }"));

    // Everything lies on one panel of the window's fixed size, centred in the window.
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("Fra_Body"));
    // The body has a fixed size and the window cannot shrink below it; a larger window just
    // centres it.
    body->setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(body, 0, Qt::AlignCenter);
    setMinimumSize(body->size());

    auto* main = new QVBoxLayout(body);
    main->setContentsMargins(8, 4, 8, 6);
    main->setSpacing(4);

    // ---- the header and the browsing buttons beside it ----
    m_frame1 = new QGroupBox(body);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_headerGrid = new QGridLayout(m_frame1);
    m_headerGrid->setContentsMargins(8, 4, 8, 4);
    m_headerGrid->setHorizontalSpacing(8);
    m_headerGrid->setVerticalSpacing(4);

    m_txtVchno = new QLineEdit(m_frame1);
    m_txtVchno->setObjectName(QStringLiteral("txt_Vchno"));
    // txt_Vchno holds the voucher's serial and stays hidden; the number the user types is txt_Vch.
    m_txtVchno->hide();
    m_txtVch = new QLineEdit(m_frame1);
    m_txtVch->setObjectName(QStringLiteral("txt_Vch"));
    m_txtVch->setMaxLength(8);
    m_txtVch->setFixedWidth(twipsToPixels(1300));
    m_date = new QDateEdit(m_frame1);
    m_date->setObjectName(QStringLiteral("DVch_Date"));
    m_date->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    m_date->setCalendarPopup(true);
    m_date->setFixedWidth(twipsToPixels(1650));
    m_acCode = new QLineEdit(m_frame1);
    m_acCode->setObjectName(QStringLiteral("Txt_Ac_Code"));
    m_acCode->setMaxLength(6);
    m_acCode->setFixedWidth(twipsToPixels(1000));
    m_acCode->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only digits, and at most six of them, as in the grid's account column.
    m_acCode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_acCode));
    m_acName = new QLabel(m_frame1);
    m_acName->setObjectName(QStringLiteral("lblAc_name"));
    m_acName->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_acName->setFixedWidth(twipsToPixels(4600));

    m_headerGrid->addWidget(rightCaption(layout.numberCaption, m_frame1), 0, 0);
    m_headerGrid->addWidget(m_txtVch, 0, 1);
    m_headerGrid->addWidget(rightCaption(layout.dateCaption, m_frame1), 0, 2);
    m_headerGrid->addWidget(m_date, 0, 3, Qt::AlignLeft);
    auto* account = new QHBoxLayout;
    account->setSpacing(6);
    account->addWidget(m_acCode);
    account->addWidget(m_acName);
    m_headerGrid->addWidget(rightCaption(layout.accountCaption, m_frame1), 1, 0);
    m_headerGrid->addLayout(account, 1, 1, 1, 3, Qt::AlignLeft);
    // The stretch on a column past the used ones keeps the header fields packed to the left.
    m_headerGrid->setColumnStretch(6, 1);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(m_frame1, 1);
    auto* nav = new QGridLayout;
    nav->setSpacing(4);
    nav->addWidget(createButton(StandardButton::First, body), 0, 0);
    nav->addWidget(createButton(StandardButton::Previous, body), 0, 1);
    nav->addWidget(createButton(StandardButton::Next, body), 1, 0);
    nav->addWidget(createButton(StandardButton::Last, body), 1, 1);
    top->addLayout(nav);
    main->addLayout(top);

    // ---- the rows ----
    m_frame2 = new QGroupBox(body);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    auto* detail = new QVBoxLayout(m_frame2);
    detail->setContentsMargins(8, 4, 8, 4);
    detail->setSpacing(4);

    auto* grid = new GridEditor(m_frame2);
    std::vector<GridColumn> columns = layout.columns;
    GridColumn& accountColumn = columns.at(size_t(m_roles.account));
    // Account cell: checked against the masters, editable only where mayEditAccount allows, and
    // Enter after it goes to the first narration rather than to the next cell.
    accountColumn.check = [this](int row, QString& text) { return checkAccountCell(row, text); };
    accountColumn.mayEdit = [this](int row) { return mayEditAccount(row); };
    accountColumn.onEnter = [this](int) {
        focusBox(m_desc1);
        return true;
    };
    GridColumn& amountColumn = columns.at(size_t(m_roles.amount));
    amountColumn.check = [this](int row, QString& text) { return checkAmountCell(row, text); };
    // After an amount, Enter moves the current cell back to the account column and focuses the
    // grid's Add button, so the next line starts from Add.
    amountColumn.onEnter = [this](int row) {
        this->grid()->setCurrentCell(row, m_roles.account);
        this->grid()->addButton()->setFocus(Qt::OtherFocusReason);
        return true;
    };
    grid->setColumns(std::move(columns));
    grid->setKeyColumn(m_roles.account);
    grid->setTotals([this] { computeTotal(); });
    setLinesGrid(grid);
    if (!layout.linesTitle.isEmpty()) setLinesTitle(layout.linesTitle);
    QTableWidget* table = grid->table();
    // Tall enough for six rows plus the header.
    table->setMinimumHeight(table->verticalHeader()->defaultSectionSize() * 6 +
                            table->horizontalHeader()->sizeHint().height() + 4);
    grid->rowCounterCaption()->setText(QStringLiteral("Sr. No :"));
    grid->rowCounter()->setObjectName(QStringLiteral("LblCount"));

    auto* totals = new GridTotalsBar(table, grid);
    totals->addCaption(m_roles.amount, QStringLiteral("Total"));
    m_total = totals->addTotal(m_roles.amount, QStringLiteral("lbl_Tot"),
                               GridTotalsBar::Look::Framed, widest::kAmount);
    // Fixed at the width of the visible columns so no horizontal scroll bar is needed.
    table->setFixedWidth(gridWidth(table));
    m_total->setText(QStringLiteral("0.00"));

    // The narrations of the current row, and the window's own boxes beside them.
    auto* notes = new QWidget(grid);
    auto* notesLayout = new QHBoxLayout(notes);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    notesLayout->setSpacing(10);
    auto* narrations = new QVBoxLayout;
    narrations->setSpacing(4);
    m_desc1 = new QLineEdit(notes);
    m_desc1->setObjectName(QStringLiteral("Ac_desc"));
    m_desc1->setMaxLength(layout.narration1Length);
    m_desc2 = new QLineEdit(notes);
    m_desc2->setObjectName(QStringLiteral("ac_desc2"));
    m_desc2->setMaxLength(layout.narration2Length);
    for (QLineEdit* box : {m_desc1, m_desc2}) {
        box->setFixedWidth(twipsToPixels(5800));
        narrations->addWidget(box);
    }
    // The narration boxes are bound to the Desc1 and Desc2 columns of the current row.
    grid->bindRowBox(m_desc1, m_roles.desc1);
    grid->bindRowBox(m_desc2, m_roles.desc2);
    notesLayout->addLayout(narrations);
    // Left empty here for the window's own boxes beside the narrations.
    m_sideGrid = new QGridLayout;
    m_sideGrid->setHorizontalSpacing(6);
    m_sideGrid->setVerticalSpacing(4);
    notesLayout->addLayout(m_sideGrid);
    notesLayout->addStretch(1);

    if (auto* gridLayout = qobject_cast<QVBoxLayout*>(grid->layout())) {
        // Positions 1 and 2 put the totals and the notes directly after the grid's first item in
        // its vertical layout.
        gridLayout->insertWidget(1, totals);
        gridLayout->insertWidget(2, notes);
    }
    detail->addWidget(grid, 1);
    main->addWidget(m_frame2, 1);

    // ---- the buttons ----
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch(1);
    for (StandardButton b :
         {StandardButton::Add, StandardButton::Change, StandardButton::Save, StandardButton::Cancel,
          StandardButton::Delete, StandardButton::Find, StandardButton::Exit})
        buttons->addWidget(createButton(b, body));
    m_print = new QPushButton(QStringLiteral("Print"), body);
    m_print->setObjectName(QStringLiteral("CmdPrint"));
    m_print->setAutoDefault(false);
    // Print takes the Exit button's width.
    m_print->setMinimumWidth(button(StandardButton::Exit)->minimumWidth());
    connect(m_print, &QPushButton::clicked, this, &CashBankBase::printShownVoucher);
    buttons->addWidget(m_print);
    buttons->addStretch(1);
    main->addLayout(buttons);
    setBrowseControls(nullptr, nullptr);

    // The number must be free, the date inside the signed-in year, and the account accepted by the
    // header rule or picked from help.
    checks()->add(m_txtVch, [this] { return checkNumber(); });
    checks()->add(m_date, [this] { return checkDate(); });
    checks()->add(m_acCode, [this] { return checkHeaderAccount(); });

    connect(grid, &GridEditor::currentCellChanged, this, [this](int row, int) {
        // Rows are numbered from 1; a move to row 0 or below shows nothing.
        if (row >= 1) rowShown(row);
    });
    setFirstBox(m_txtVch);
    setFindColumns({QStringLiteral("Vch"), QStringLiteral("Ac_Name"), QStringLiteral("City"),
                    QStringLiteral("Vch_date"), QStringLiteral("Amount"),
                    QStringLiteral("Vchdate")});
    setReturnMenu(QStringLiteral("M2"));
}

void CashBankBase::finishBuilding(const QList<QWidget*>& headerExtras,
                                  const QList<QWidget*>& afterNarrations) {
    // Tab order follows the screen: the header, any extra header boxes, the table, the narrations,
    // the extra boxes after them, the grid buttons, then the command buttons with Print right
    // after Exit and the browse buttons last.
    QList<QWidget*> chain = {m_txtVch, m_date, m_acCode};
    chain << headerExtras << grid()->table() << m_desc1 << m_desc2 << afterNarrations
          << grid()->addButton() << grid()->deleteButton();
    for (StandardButton b :
         {StandardButton::Save, StandardButton::Cancel, StandardButton::Add, StandardButton::Change,
          StandardButton::Delete, StandardButton::Find, StandardButton::Exit, StandardButton::First,
          StandardButton::Previous, StandardButton::Next, StandardButton::Last}) {
        chain << button(b);
        if (b == StandardButton::Exit) chain << m_print;
    }
    // Chains each widget to the next, so every widget in the list must already exist when this
    // runs.
    for (int i = 0; i + 1 < chain.size(); ++i) setTabOrder(chain[i], chain[i + 1]);
}

// ---- showing ----

QString CashBankBase::accountName(qint64 code) const {
    // Code 0 means no account, so the name stays empty rather than showing the not-found text.
    if (code == 0) return QString();
    try {
        // A database error is swallowed and shown as not found, the same as a missing code.
        if (auto a = masters::findAccount(m_session.db(), code)) return a->Ac_Name;
    } catch (const data::DbError&) {
    }
    return kAccountMissing;
}

// Empty or non-numeric text gives 0.
qint64 CashBankBase::headerAccount() const { return m_acCode->text().trimmed().toLongLong(); }

void CashBankBase::setHeaderAccount(qint64 code) {
    // 0 clears the box instead of showing "0".
    m_acCode->setText(code ? QString::number(code) : QString());
    m_acName->setText(accountName(code));
}

void CashBankBase::showHeader(qint64 serial, const QString& vch, const QDate& date,
                              qint64 account) {
    m_txtVchno->setText(QString::number(serial));
    m_txtVch->setText(vch);
    m_date->setDate(date);
    setHeaderAccount(account);
}

void CashBankBase::showRows(const QList<QStringList>& rows) {
    loadGridRows(grid(), rows);
    computeTotal();
    // Shows the current row, or row 1 when no row is current.
    if (grid()->rowCount() > 0) rowShown(qMax(1, grid()->currentRow()));
}

void CashBankBase::clearForAdd(qint64 serial, const QString& vch) {
    const app::LoginInfo& login = m_session.login();
    m_txtVchno->setText(QString::number(serial));
    m_txtVch->setText(vch);
    const QDate t = today();
    // Today when it falls inside the signed-in year, otherwise the year's closing date; entering
    // after the year has closed, or before it opens, dates the voucher on the year's last day.
    m_date->setDate(t >= login.Op_Date && t <= login.Cl_Date ? t : login.Cl_Date);
    // A header account already typed is kept for the new voucher; only an empty code also clears
    // the name.
    if (headerAccount() == 0) m_acName->clear();
    computeTotal();
    rowShown(1);
}

// With no voucher to show, the date resets as for a new voucher and the header name is cleared
// even if a code remains.
void CashBankBase::showNoVoucher() {
    const app::LoginInfo& login = m_session.login();
    const QDate t = today();
    m_date->setDate(t >= login.Op_Date && t <= login.Cl_Date ? t : login.Cl_Date);
    m_acName->clear();
    computeTotal();
    rowShown(1);
}

// Printing is offered only while browsing saved vouchers, not while adding or changing one.
void CashBankBase::modeSwitched() { m_print->setEnabled(!isEntryMode()); }

void CashBankBase::printShownVoucher() {
    if (isEntryMode()) return;
    // With no current voucher (serial 0) the number passed is empty.
    const QString vch = currentSerial() != 0 ? m_txtVch->text().trimmed() : QString();
    // A receipt prints the money receipts of its own rows (by voucher, not by receipt number).
    if (printCode() == QLatin1String("PRECEIPT")) {
        printVoucherReceipts(m_session, this, caption(), bookType(), printBook(), currentSerial());
        return;
    }
    printVoucher(m_session, this, caption(), printCode(), printBook(), vch);
}

// Sums the amount column into the total box. Each adjusted amount is written back through
// setMoney, so that cell holds the value as setMoney sets it.
void CashBankBase::computeTotal() {
    Money sum;
    for (int r = 1; r <= grid()->rowCount(); ++r) {
        sum += grid()->money(r, m_roles.amount);
        grid()->setMoney(r, m_roles.adjusted, grid()->money(r, m_roles.adjusted));
    }
    m_total->setText(amountText(sum));
}

void CashBankBase::focusCell(int row, int column) {
    GridEditor* g = grid();
    // An empty grid has no cell to focus. Otherwise the row is clamped to 1..rowCount, so row 9 on
    // a 4-row grid goes to row 4.
    if (g->rowCount() == 0) return;
    g->table()->setFocus(Qt::OtherFocusReason);
    g->setCurrentCell(qBound(1, row, g->rowCount()), column);
}

void CashBankBase::narrationsDone(int row) {
    // After the narrations comes the cheque number when the layout has one, otherwise the amount.
    focusCell(row, m_roles.cheque >= 0 ? m_roles.cheque : m_roles.amount);
}

// ---- keys ----

bool CashBankBase::previewKey(QWidget* receiver, QKeyEvent* event) {
    // Narration keys are taken over only in entry mode, not while the grid is being filled, and
    // only without Ctrl, Alt or Shift; all other keys go to the base handling.
    if (isEntryMode() && !isFilling() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
        if (receiver == m_desc1 || receiver == m_desc2)
            if (narrationKey(static_cast<QLineEdit*>(receiver), event)) return true;
    }
    return VoucherForm::previewKey(receiver, event);
}

// Enter and the arrows at the ends of the text move between the narrations and the grid.
bool CashBankBase::narrationKey(QLineEdit* box, QKeyEvent* e) {
    // The row the narrations belong to, taken as 1 when no row is current.
    const int row = qMax(1, grid()->currentRow());
    // With text selected neither end counts, so the arrows keep their usual selecting and caret
    // movement.
    const bool atEnd = !box->hasSelectedText() && box->cursorPosition() == box->text().size();
    const bool atStart = !box->hasSelectedText() && box->cursorPosition() == 0;
    // Enter always moves on; Right moves on only with the caret at the end of the text.
    const bool forward = isEnter(e) || (e->key() == Qt::Key_Right && atEnd);
    if (forward) {
        if (box == m_desc1)
            focusBox(m_desc2);
        else
            narrationsDone(row);
        return true;
    }
    // Left at the start steps back: from the first narration to the row's account cell, from the
    // second narration to the first.
    if (e->key() == Qt::Key_Left && atStart) {
        if (box == m_desc1)
            focusCell(row, m_roles.account);
        else
            focusBox(m_desc1);
        return true;
    }
    // Other keys are left to the box itself.
    return false;
}

// ---- checks ----

bool CashBankBase::checkNumber() {
    const QString vch = m_txtVch->text().trimmed();
    // An empty number fails without a message.
    if (vch.isEmpty()) return false;
    // In change mode the voucher's own serial is passed so that keeping its number is not a clash;
    // otherwise -1 is passed.
    return numberFree(this, caption(),
                      [&] { return numberTaken(vch, mode() == kChange ? changeSerial() : -1); });
}

bool CashBankBase::checkDate() {
    return checkDateInYear(this, m_date, m_session.login(), QStringLiteral("Voucher Date"));
}

bool CashBankBase::checkHeaderAccount() {
    // A nonzero code that is found and passes headerAccepts is taken as typed; a zero, unknown or
    // refused code opens the help list in the header's mode.
    const qint64 code = headerAccount();
    try {
        if (code != 0) {
            const auto account = masters::findAccount(m_session.db(), code);
            if (account && headerAccepts(*account)) {
                m_acName->setText(account->Ac_Name);
                return true;
            }
        }
    } catch (const data::DbError& e) {
        // A database error fails the check with its message and does not open help.
        Messages::warning(this, caption(), e.message());
        return false;
    }
    const HelpResult r = showHelp(this, m_session, headerHelpMode());
    // A help code of 0 (closed without a choice) fails the check.
    if (r.Help_Code == 0) return false;
    m_acCode->setText(QString::number(r.Help_Code));
    m_acName->setText(r.Help_Text);
    return true;
}

bool CashBankBase::mayEditAccount(int row) const {
    // With Fifo set, every line's account may be edited; otherwise only the last row, and only
    // while its adjusted amount is zero.
    if (m_session.login().Fifo) return true;
    return grid()->money(row, m_roles.adjusted).isZero() && row == grid()->rowCount();
}

// The account cell: a known code, or the one chosen (or added with F2) in the account list.
bool CashBankBase::checkAccountCell(int row, QString& text) {
    // Zero or non-numeric text skips the lookup and goes straight to the help list.
    const qint64 typed = text.trimmed().toLongLong();
    std::optional<masters::Account> found;
    // When coreCall reports failure the check fails and the cell keeps the text as typed.
    if (!coreCall(this, caption(), [&] {
            if (typed != 0) found = masters::findAccount(m_session.db(), typed);
        }))
        return false;
    qint64 code = 0;
    QString name;
    if (found) {
        code = found->Code_Ac;
        name = found->Ac_Name;
    } else {
        const HelpResult r = showHelp(this, m_session, QStringLiteral("ACCOUNT"));
        if (r.Help_Code == 0) return false;
        code = r.Help_Code;
        name = r.Help_Text;
    }
    GridEditor* g = grid();
    // The cell text becomes the code of the account found or chosen, so typed "0042" is rewritten
    // as "42" when that account is found.
    text = QString::number(code);
    g->setCellText(row, m_roles.name, name);
    // The hidden Code_Ac column keeps the chosen code.
    g->setCellText(row, m_roles.chosen, QString::number(code));
    // Serials run on from the row above: row 1 gets 1, and a row after one with serial 3 gets 4.
    const qint64 serial = row <= 1 ? 1 : g->integer(row - 1, m_roles.serial) + 1;
    g->setCellText(row, m_roles.serial, QString::number(serial));
    return true;
}

bool CashBankBase::checkAmountCell(int, QString& text) {
    // Any nonzero amount passes, negative ones included.
    if (!Money::val(text).isZero()) return true;
    // Enter keeps the editor silently; leaving it in another way says why.
    if (!grid()->checkingOnEnter())
        Messages::critical(this, caption(), QStringLiteral("Amount Must Be Enter"));
    return false;
}

}  // namespace quill::ui
