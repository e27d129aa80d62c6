/*
 * Builds the frame where a party's pending bills are typed: a hint, a GridEditor with five or
 * three columns, Total and Balance figures, and Ok and Cancel buttons. Stored bills come in
 * through setBills, which loads them as text rows with the grid's checks switched off. bills()
 * reads every grid row back. updateTotals recomputes both figures from that list and the opening
 * balance after loads, clears, balance changes and the grid's own totals callback. confirm commits
 * the open cell, runs masters::checkPendingBills against the login's Op_Date, and either opens the
 * faulty cell or emits closed(true); dismiss cancels the edit and emits closed(false).
 */
#include "ui/masters/pending_bill_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "masters/accounts.h"
#include "ui/forms/amounts.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/forms/record_form.h"

namespace quill::ui {

namespace bc = masters::bill_columns;

namespace {

// A bold, right-aligned, sunken figure label that starts at "0.00" and is at least 1500 twips
// wide.
QLabel* figure(const QString& name, QWidget* parent) {
    auto* l = new QLabel("0.00", parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(twipsToPixels(1500));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

PendingBillPanel::PendingBillPanel(app::Session& session, Columns columns, const QString& title,
                                   QWidget* parent)
    : QGroupBox(title, parent), m_session(session), m_columns(columns) {
    setObjectName("fra_Aduj");
    using K = GridColumn::Kind;

    auto* hint = new QLabel(masters::bill_texts::kHint, this);
    hint->setObjectName("Label_Hint");
    hint->setWordWrap(true);
    QFont small = hint->font();
    small.setItalic(true);
    hint->setFont(small);

    m_grid = new GridEditor(this);
    m_grid->deleteButton()->setText("D&elete");
    std::vector<GridColumn> c;
    // The bc constants index straight into c, so in the three-column case kVchNo, kDate and
    // kAmount must all be below 3, and their order must match the text rows built in setBills.
    if (columns == Columns::Five) {
        c.resize(5);
        c[bc::kVchNo] = {.heading = "Vch. No",
                         .width = 900,
                         .editable = true,
                         .kind = K::Integer,
                         .maxLength = 5,
                         .alignment = Qt::AlignLeft,
                         .required = true};
        c[bc::kDate] = {.heading = "Date", .width = 1200, .editable = true, .kind = K::Date};
        c[bc::kAmount] = {.heading = "Amount",
                          .width = 1500,
                          .editable = true,
                          .kind = K::Decimal,
                          .maxLength = 12,
                          .required = true,
                          .amount = true};
        c[bc::kDays] = {
            .heading = "Days", .width = 800, .editable = true, .kind = K::Integer, .maxLength = 3};
        // The check may rewrite the typed text with a code chosen in the lookup (see checkBroker).
        c[bc::kBroker] = {
            .heading = "Br.Code",
            .width = 800,
            .editable = true,
            .kind = K::Integer,
            .maxLength = 4,
            .alignment = Qt::AlignLeft,
            .check = [this](int row, QString& text) { return checkBroker(row, text); }};
    } else {
        c.resize(3);
        c[bc::kVchNo] = {.heading = "Voucher No",
                         .width = 1500,
                         .editable = true,
                         .kind = K::Integer,
                         .maxLength = 5,
                         .alignment = Qt::AlignLeft,
                         .required = true};
        c[bc::kDate] = {
            .heading = "Voucher Date", .width = 1500, .editable = true, .kind = K::Date};
        c[bc::kAmount] = {.heading = "Amount",
                          .width = 1500,
                          .editable = true,
                          .kind = K::Decimal,
                          .maxLength = 12,
                          .required = true,
                          .amount = true};
    }
    m_grid->setColumns(c);
    m_grid->setKeyColumn(bc::kDate);
    // The grid calls back here to refresh Total and Balance.
    m_grid->setTotals([this] { updateTotals(); });
    QTableWidget* table = m_grid->table();
    int width = 0;
    // The minimum width fits every column's twip width plus the frame; the minimum height fits
    // five rows under the header.
    for (const GridColumn& col : c) width += twipsToPixels(col.width);
    table->setMinimumWidth(width + table->frameWidth() * 2 + 18);
    table->setMinimumHeight(table->verticalHeader()->defaultSectionSize() * 5 +
                            table->horizontalHeader()->sizeHint().height() + 4);
    table->horizontalHeader()->setStretchLastSection(true);

    auto* totalCaption = new QLabel("Total", this);
    totalCaption->setObjectName("Label_Total");
    m_total = figure("lblTAmount", this);
    auto* balanceCaption = new QLabel("Balance", this);
    balanceCaption->setObjectName("Label_Balance");
    m_balance = figure("LblBlAmt", this);

    m_ok = new QPushButton("&Ok", this);
    m_ok->setObjectName("cmdOk");
    m_ok->setAutoDefault(false);
    m_cancel = new QPushButton("&Cancel", this);
    m_cancel->setObjectName("cmdCancel");
    m_cancel->setAutoDefault(false);
    m_cancel->setProperty("quillSkipsChecks", true);

    auto* lay = new QVBoxLayout(this);
    lay->setSpacing(6);
    lay->addWidget(hint);
    lay->addWidget(m_grid, 1);
    auto* figures = new QGridLayout;
    figures->setHorizontalSpacing(8);
    figures->addWidget(totalCaption, 0, 0);
    figures->addWidget(m_total, 0, 1);
    figures->addWidget(balanceCaption, 0, 3);
    figures->addWidget(m_balance, 0, 4);
    figures->setColumnStretch(2, 1);
    lay->addLayout(figures);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    lay->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { dismiss(); });
    // Shows the figures for the still-empty grid straight away.
    updateTotals();
}

// Error boxes take the caption of the nearest enclosing RecordForm, or else the top window's
// title.
QString PendingBillPanel::caption() const {
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* form = qobject_cast<RecordForm*>(p)) return form->caption();
    return window()->windowTitle();
}

void PendingBillPanel::setBills(const std::vector<masters::PendingBill>& bills) {
    // No bills resets the grid rather than loading an empty list.
    if (bills.empty()) {
        clear();
        return;
    }
    QList<QStringList> rows;
    for (const masters::PendingBill& b : bills) {
        // Cells follow column order: number, date as dd-MM-yyyy (blank when invalid), amount with
        // two decimals, then days and broker for five columns.
        QStringList row{QString::number(b.Vch_No),
                        b.Vch_Date.isValid() ? b.Vch_Date.toString("dd-MM-yyyy") : QString(),
                        b.Amount.toString(2)};
        if (m_columns == Columns::Five)
            row << QString::number(b.Due_Days) << QString::number(b.Br_Code);
        rows << row;
    }
    // Checks are off during the load, so stored values do not trigger column checks such as
    // checkBroker's account lookup; they are switched back on for typing.
    m_grid->setChecksEnabled(false);
    m_grid->loadRows(rows);
    m_grid->setChecksEnabled(true);
    updateTotals();
}

std::vector<masters::PendingBill> PendingBillPanel::bills() const {
    std::vector<masters::PendingBill> out;
    // Grid rows are 1-based and every row is read, blank ones included; with three columns
    // Due_Days and Br_Code keep PendingBill's defaults.
    for (int r = 1; r <= m_grid->rowCount(); ++r) {
        masters::PendingBill b;
        b.Vch_No = m_grid->integer(r, bc::kVchNo);
        b.Vch_Date = m_grid->date(r, bc::kDate);
        b.Amount = m_grid->money(r, bc::kAmount);
        if (m_columns == Columns::Five) {
            b.Due_Days = int(m_grid->integer(r, bc::kDays));
            b.Br_Code = m_grid->integer(r, bc::kBroker);
        }
        out.push_back(b);
    }
    return out;
}

void PendingBillPanel::clear() {
    m_grid->reset();
    updateTotals();
}

void PendingBillPanel::setOpeningBalance(data::Money amount) {
    m_openingBalance = amount;
    updateTotals();
}

// Rereads every row on each call, so the figures always reflect the grid as it stands.
void PendingBillPanel::updateTotals() {
    const auto list = bills();
    m_total->setText(amountText(masters::pendingBillsTotal(list)));
    m_balance->setText(amountText(masters::pendingBillsBalance(m_openingBalance, list)));
}

void PendingBillPanel::setShowOnly(bool on) {
    m_showOnly = on;
    m_grid->setViewMode(on);
    m_grid->addButton()->setVisible(!on);
    m_grid->deleteButton()->setVisible(!on);
}

// The text is parsed as money and only its whole part is kept. A code of 0 (no broker) or an
// existing broker account is accepted. Anything else opens the FIXACCT lookup: a Help_Code of 0
// means nothing was chosen and the cell is refused; otherwise the chosen code replaces the text,
// e.g. "57" becomes the code picked in the lookup.
bool PendingBillPanel::checkBroker(int, QString& text) {
    const qint64 code = data::Money::val(text).wholePart();
    if (code == 0 || masters::isBrokerAccount(m_session.db(), code)) return true;
    const HelpResult chosen = showHelp(this, m_session, "FIXACCT", 1);
    if (chosen.Help_Code == 0) return false;
    text = QString::number(chosen.Help_Code);
    return true;
}

bool PendingBillPanel::confirm() {
    // Browsing only: closes at once, with no checks.
    if (m_showOnly) {
        emit closed(true);
        return true;
    }
    // A cell whose own check refuses keeps the panel open.
    if (!m_grid->closeEditor()) return false;
    // Totals are refreshed after the last cell is committed, so the checks and the figures see the
    // same rows.
    updateTotals();
    const masters::Outcome checked =
        masters::checkPendingBills(bills(), m_openingBalance, m_session.login().Op_Date);
    if (!checked.ok()) {
        Messages::critical(this, caption(), checked.message);
        const int row = checked.line >= 0 ? checked.line + 1 : qMax(1, m_grid->currentRow());
        m_grid->editCell(row, checked.column >= 0 ? checked.column : bc::kAmount);
        return false;
    }
    emit closed(true);
    return true;
}

// Only the cell being edited is cancelled; the figures are then recomputed from the rows that
// remain.
void PendingBillPanel::dismiss() {
    m_grid->cancelEditor();
    updateTotals();
    emit closed(false);
}

}  // namespace quill::ui
