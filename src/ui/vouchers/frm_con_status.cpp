/*
 * Account sale of a consignment. The constructor builds the window and starts a 500 ms timer that
 * drives the "Complete" label. showVoucher fills the header, the read-only sales grid MsfD and the
 * Less and Add line grids from a loaded AccountSale. gather reads the typed fields and the line
 * grids back into an AccountSale, and computeTotals, tick and saveToCore all work from it.
 * partAccount sets m_part before adding; prepareAdd and saveToCore then read it to treat the add
 * as a part account. Line rows flagged "Y" are automatic, and the typed-row rules and removeLine
 * keep them from being edited or deleted.
 */
#include "ui/vouchers/frm_con_status.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/session.h"
#include "masters/accounts.h"
#include "ui/app/form_registry.h"
#include "ui/app/mdi_main.h"
#include "ui/forms/amounts.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/grid_totals_bar.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/reports/window_printing.h"
#include "ui/vouchers/account_sale_gst.h"
#include "ui/vouchers/frm_consignment.h"
#include "ui/vouchers/voucher_parts.h"
#include "vouchers/sales_postings.h"

namespace quill::ui {

using data::Money;
using data::Refusal;

namespace {

const QString kNotOnRecord = QStringLiteral("Not On Proper Record");
const QString kAlreadyDone = QStringLiteral("Account Sale Already Done for This Consignment Stock");

// The constructor names this variable, so the registration counts as used.
const bool registered = registerWindow<FrmCon_Status>(QStringLiteral("FrmCon_Status"));

namespace line_col {
// Column indexes of the Less and Add grids. The Flag column holds "Y" for an automatic row.
constexpr int Code = 0;
constexpr int Name = 1;
constexpr int Amount = 2;
constexpr int Flag = 3;
}  // namespace line_col

// A sunken, right-aligned label for a total, at least 1100 twips wide.
QLabel* total(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(twipsToPixels(1100));
    return l;
}

}  // namespace

FrmCon_Status::FrmCon_Status(app::Session& session, QWidget* parent)
    : ConsignmentForm(session, parent, QStringLiteral("FrmCon_Status"), QStringLiteral("A/C Sales"),
                      &vouchers::deleteAccountSale) {
    (void)registered;
    buildWindow();
    m_timer = new QTimer(this);
    // The timer runs every 500 ms. tick toggles the label on each timeout, so a blinking
    // "Complete" takes one second per on/off cycle.
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, [this] { tick(); });
    m_timer->start();
    startConsignments(txt_acno, /*bySerial=*/true);
}

// Builds one four-column line grid, used for both Less and Add. Rows run from 1 to rowCount.
GridEditor* FrmCon_Status::lineGrid(const QString& table, const QString& add,
                                    const QString& addCaption, const QString& remove) {
    using K = GridColumn::Kind;
    auto* grid = new GridEditor(this);
    std::vector<GridColumn> c(4);
    using G = GridColumn;
    // An automatic row (Sign1 "Y") keeps its account and its amount.
    auto typedRow = [grid](int row) {
        // A row is typed, and so editable, unless its Flag cell is exactly "Y".
        return grid->cell(row, line_col::Flag) != QStringLiteral("Y");
    };
    // The Code column is 1500 twips wide and takes up to 6 digits. checkLineAccount checks and
    // completes it.
    c[line_col::Code] = G::typed("Code", 1500, 6)
                            .steps(2)
                            .needed()
                            .checkedBy([this, grid](int row, QString& text) {
                                return checkLineAccount(grid, row, text);
                            })
                            .digits()
                            .editableWhen(typedRow);
    c[line_col::Name] = G::shown("Name", 3800);
    c[line_col::Amount] = G::typed("Amount", 1500, 12, K::Decimal).money().editableWhen(typedRow);
    c[line_col::Flag] = G::code("Sign1");
    grid->setColumns(c);
    grid->setKeyColumn(line_col::Name);
    grid->table()->setObjectName(table);
    grid->table()->horizontalHeader()->setVisible(false);
    grid->addButton()->setObjectName(add);
    grid->addButton()->setText(addCaption);
    grid->deleteButton()->setObjectName(remove);
    grid->deleteButton()->setText(QStringLiteral("Delete"));
    grid->rowCounter()->setVisible(false);
    grid->rowCounterCaption()->setVisible(false);
    grid->setTotals([this] { computeTotals(); });
    // Drops the grid's own delete handler, so that removeLine can refuse an automatic row before
    // anything is deleted.
    disconnect(grid->deleteButton(), &QPushButton::clicked, grid, nullptr);
    connect(grid->deleteButton(), &QPushButton::clicked, this, [this, grid] { removeLine(grid); });
    // The table is kept tall enough for three default rows plus 4 pixels.
    grid->table()->setMinimumHeight(grid->table()->verticalHeader()->defaultSectionSize() * 3 + 4);
    return grid;
}

void FrmCon_Status::buildWindow() {
    QVBoxLayout* main = buildTop(QStringLiteral("Co&nsignment"), QStringLiteral("Cmd_Consignment"),
                                 QStringLiteral("FrmConsignmaent"), QStringLiteral("M212"),
                                 QStringLiteral("A/c Sales"));

    auto* header = new QGroupBox(this);
    header->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(header);
    txt_Vchno = twipsBox("txt_Vchno", 10, 800, header);
    txt_Vchno->setVisible(false);
    txt_Vch = twipsBox("txt_Vch", 8, 1300, header);
    txt_acno = twipsBox("txt_acno", 8, 1300, header);
    dtp_acDate = twipsBox("dtp_acDate", 10, 1300, header);
    txt_Reserve_Amt = twipsBox("txt_Reserve_Amt", 10, 1300, header);
    txt_Reserve_Amt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The reserve is only shown, as grouped amount text, so it gets the amount length.
    txt_Reserve_Amt->setMaxLength(kAmountTextLength);  // shown only, grouped
    Lbl_GardName = sunkenName(QStringLiteral("Lbl_GardName"), header);
    txt_Tot_Chest = twipsBox("txt_Tot_Chest", 4, 800, header);
    txt_Tot_Qty = twipsBox("txt_Tot_Qty", 8, 1200, header);
    lbl_Complete = new QLabel(QStringLiteral("Complete"), header);
    lbl_Complete->setObjectName(QStringLiteral("lbl_Complete"));
    // Large bold "Complete" label, 8 points above the default size. It starts hidden and only tick
    // shows it.
    QFont large = lbl_Complete->font();
    large.setPointSize(large.pointSize() + 8);
    large.setBold(true);
    lbl_Complete->setFont(large);
    lbl_Complete->setStyleSheet(QStringLiteral("color: rgb(200, 160, 0);"));
    lbl_Complete->setVisible(false);
    g->addWidget(rightCaption(QStringLiteral("Con Tran No"), header), 0, 0);
    g->addWidget(txt_Vch, 0, 1);
    g->addWidget(rightCaption(QStringLiteral("A/c Sale No"), header), 0, 2);
    g->addWidget(txt_acno, 0, 3);
    g->addWidget(rightCaption(QStringLiteral("A/c Sale Date"), header), 0, 4);
    g->addWidget(dtp_acDate, 0, 5);
    g->addWidget(lbl_Complete, 0, 6, 2, 1, Qt::AlignCenter);
    g->addWidget(rightCaption(QStringLiteral("Reserve Amount"), header), 1, 0);
    g->addWidget(txt_Reserve_Amt, 1, 1);
    g->addWidget(rightCaption(QStringLiteral("Garden"), header), 1, 2);
    g->addWidget(Lbl_GardName, 1, 3, 1, 3);
    g->addWidget(rightCaption(QStringLiteral("Chest"), header), 2, 0);
    g->addWidget(txt_Tot_Chest, 2, 1);
    g->addWidget(rightCaption(QStringLiteral("Kg"), header), 2, 2);
    g->addWidget(txt_Tot_Qty, 2, 3);
    // The stretch goes to the empty column 7, which keeps the header fields packed to the left.
    g->setColumnStretch(7, 1);
    main->addWidget(header);

    // The sales of the consignment's lots.
    MsfD = new QTableWidget(0, 11, this);
    // Eleven read-only columns. Each width gets 400 twips added, so the item code column is 2200 +
    // 400 = 2600 twips.
    MsfD->setObjectName(QStringLiteral("MsfD"));
    MsfD->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MsfD->verticalHeader()->setVisible(false);
    const QStringList headings = {"Item Code", "Garden", "Grade", "Invoice", "Pkg",   "Kg",
                                  "Total Kg",  "Short",  "Net",   "Rate",    "Amount"};
    const int widths[] = {2200, 1100, 1000, 900, 500, 600, 900, 700, 1100, 760, 1200};
    MsfD->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < 11; ++c) MsfD->setColumnWidth(c, twipsToPixels(widths[c] + 400));
    main->addWidget(MsfD, 1);
    // The sums under their columns, as under the sales grid (MsfD starts at its item code).
    m_sums = addSalesSums(
        MsfD, this, QStringLiteral("Total :"),
        {QStringLiteral("lbl_Pkg"), QStringLiteral("lbl_TotKg"), QStringLiteral("lbl_Short"),
         QStringLiteral("lbl_Net"), QStringLiteral("lbl_Amount")},
        SalesColumns::ColItemCode);
    // The sums bar lines its labels up under MsfD's columns, counting from the item code column.
    main->addWidget(m_sums.bar);

    // Deductions and additions.
    auto* lines = new QGroupBox(this);
    lines->setObjectName(QStringLiteral("Frame2"));
    auto* lg = new QHBoxLayout(lines);
    m_less = lineGrid(QStringLiteral("MSF1"), QStringLiteral("Cmd_Less"), QStringLiteral("&Less"),
                      QStringLiteral("cmd_Ldelete"));
    // A new account sale's first own deduction proposes the brokerage account of the sales
    // parameters; typing a code replaces it.
    disconnect(m_less->addButton(), &QPushButton::clicked, m_less, nullptr);
    // The Less grid's own add handler was disconnected above. This one adds the row first, so that
    // proposeDeductionAccount sees the new empty last row.
    connect(m_less->addButton(), &QPushButton::clicked, this, [this] {
        m_less->addDetail();
        proposeDeductionAccount();
    });
    m_add = lineGrid(QStringLiteral("MSF2"), QStringLiteral("cmd_Ad1"), QStringLiteral("&Add"),
                     QStringLiteral("cmd_Adelete"));
    m_add->editor()->setObjectName(QStringLiteral("Txt_Flex2"));
    setLinesGrid(m_less);
    lg->addWidget(m_less);
    lg->addWidget(m_add);
    main->addWidget(lines);

    auto* bottom = new QHBoxLayout;
    txt_Form_No = twipsBox("txt_Form_No", 30, 2500, this);
    txt_Form_Date = twipsBox("txt_Form_Date", 10, 1300, this);
    lbl_Total = total("lbl_Total", this);
    lbl_Total->setMinimumWidth(twipsToPixels(1600));
    bottom->addWidget(new QLabel(QStringLiteral("Form No"), this));
    bottom->addWidget(txt_Form_No);
    bottom->addWidget(new QLabel(QStringLiteral("Form  Date"), this));
    bottom->addWidget(txt_Form_Date);
    bottom->addStretch(1);
    // The GST label sits in the bottom row. computeTotals subtracts the amount it shows from the
    // total.
    lbl_Gst = setUpAccountSaleGst(m_session, bottom);
    bottom->addWidget(new QLabel(QStringLiteral("Total"), this));
    bottom->addWidget(lbl_Total);
    main->addLayout(bottom);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto addButton = [&](QPushButton* b) {
        b->setMinimumWidth(twipsToPixels(1300));
        buttons->addWidget(b);
    };
    addButton(createButton(StandardButton::Add));
    addButton(createButton(StandardButton::Change));
    Cmd_Part = new QPushButton(QStringLiteral("Part A/c."), this);
    Cmd_Part->setObjectName(QStringLiteral("Cmd_Part"));
    connect(Cmd_Part, &QPushButton::clicked, this, [this] { partAccount(); });
    addButton(Cmd_Part);
    // The buttons are laid out in this order after Add, Change and Part A/c.
    for (StandardButton b : {StandardButton::Save, StandardButton::Cancel, StandardButton::Delete,
                             StandardButton::Find, StandardButton::Exit})
        addButton(createButton(b));
    // Print: the account sale shown, as its sale account statement, to the printer.
    Cmd_Print = new QPushButton(QStringLiteral("Print"), this);
    Cmd_Print->setObjectName(QStringLiteral("CmdPrint"));
    Cmd_Print->setAutoDefault(false);
    connect(Cmd_Print, &QPushButton::clicked, this, [this] {
        // Printing works only in view mode. With no record shown it passes an empty account sale
        // number.
        if (!isViewMode()) return;
        printAccountSale(m_session, this, caption(), m_shown ? m_shown->Ac_No : QString());
    });
    addButton(Cmd_Print);
    buttons->addStretch(1);
    main->addLayout(buttons);

    // Tab order runs through the editable fields and ends on Save.
    QList<QWidget*> chain = {txt_acno,
                             dtp_acDate,
                             m_less->table(),
                             m_less->addButton(),
                             m_add->table(),
                             m_add->addButton(),
                             txt_Form_No,
                             txt_Form_Date,
                             button(StandardButton::Save)};
    chainTabOrder(chain);
}

// ---- records ----

bool FrmCon_Status::showVoucher(qint64 serial) {
    // If loading fails, the method returns false and leaves every field as it was.
    if (!loadOfYear(this, caption(), m_session, m_shown, &vouchers::loadAccountSale, serial))
        return false;
    const vouchers::AccountSale& a = *m_shown;
    txt_Vchno->setText(QString::number(a.Vch_No));
    txt_Vch->setText(a.Vch);
    txt_acno->setText(a.Ac_No);
    dtp_acDate->setText(dateText(a.Ac_Date));
    txt_Reserve_Amt->setText(amountText(a.Reserve_Amt));
    Lbl_GardName->setText(a.Gard_Name);
    txt_Tot_Chest->setText(QString::number(a.Tot_Chest));
    // Kilograms are shown with one decimal.
    txt_Tot_Qty->setText(a.Tot_Qty.toString(1));
    txt_Form_No->setText(a.Form_No);
    txt_Form_Date->setText(dateText(a.Form_Date));

    MsfD->setRowCount(0);
    for (const vouchers::AccountSaleSale& s : a.sales) {
        const int r = MsfD->rowCount();
        MsfD->insertRow(r);
        QStringList cells = {s.It_Code,
                             s.Gard_Code,
                             s.Grad_Code,
                             s.Invoice,
                             QString::number(s.Chest_Qty),
                             s.Per_Chest.toString(1),
                             s.totalKg().toString(1)};
        // A type-0 row is a normal sale with short, net, rate and amount. Any other type fills
        // those four cells with the words of "Claim Received From Transporter" and is drawn in
        // bold.
        if (s.type == 0)
            cells << s.Short_Qty.toString(1) << s.net().toString(1) << s.Rate.toString(2)
                  << amountText(s.Amount);
        else
            cells << QStringLiteral("Claim ") << QStringLiteral("Received ")
                  << QStringLiteral("From ") << QStringLiteral("Transporter ");
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The four code and text columns are left-aligned and the numbers right-aligned.
            item->setTextAlignment(c < 4 ? Qt::AlignLeft | Qt::AlignVCenter
                                         : Qt::AlignRight | Qt::AlignVCenter);
            if (s.type != 0) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            MsfD->setItem(r, c, item);
        }
    }
    // An empty line list resets the grid instead of loading zero rows.
    auto fill = [](GridEditor* grid, const std::vector<vouchers::AccountSaleLine>& lines) {
        QList<QStringList> rows;
        for (const vouchers::AccountSaleLine& l : lines)
            rows << QStringList{QString::number(l.Code_Ac), l.Ac_Name, l.Amount.toString(2),
                                l.automatic ? QStringLiteral("Y") : QString()};
        if (rows.isEmpty())
            grid->reset();
        else
            grid->loadRows(rows);
    };
    fill(m_less, a.less);
    fill(m_add, a.add);
    computeTotals();
    return true;
}

// Forgets the shown record and clears the sales grid, the garden name and the Add grid before
// recomputing the totals.
void FrmCon_Status::showNoVoucher() {
    m_shown.reset();
    MsfD->setRowCount(0);
    Lbl_GardName->clear();
    m_add->reset();
    computeTotals();
}

// Reads the label's current visibility, which tick sets.
bool FrmCon_Status::completeShown() const { return lbl_Complete->isVisible(); }

void FrmCon_Status::partAccount() {
    if (!isViewMode()) return;
    // m_part is set before addVoucher, so that prepareAdd and saveToCore treat this add as a part
    // account. If the add was refused and entry mode never started, the flag is cleared again.
    m_part = true;
    addVoucher();
    if (!isEntryMode()) m_part = false;
}

void FrmCon_Status::proposeDeductionAccount() {
    // Runs only in Add mode. The new row is the last one.
    if (mode() != kAdd) return;
    const int row = m_less->rowCount();
    // Any other non-automatic row with a non-zero code stops the proposal. For example, with row 1
    // automatic and row 2 new and blank, row 2 gets the proposal; a typed code 1234 in row 1 would
    // stop it.
    for (int r = 1; r <= m_less->rowCount(); ++r)
        if (r != row && m_less->cell(r, line_col::Flag) != QStringLiteral("Y") &&
            m_less->integer(r, line_col::Code) != 0)
            return;
    // Nothing is proposed when there are no rows or the last row already has a code.
    if (row < 1 || !m_less->cell(row, line_col::Code).trimmed().isEmpty()) return;
    try {
        // Entry 8 of the sales parameters is the brokerage account. 0 means none, and an account
        // that cannot be found leaves the row blank.
        const qint64 brokerage = vouchers::readSalesParameters(m_session.db())[8];
        if (brokerage == 0) return;
        if (const auto account = masters::findAccount(m_session.db(), brokerage)) {
            m_less->setCell(row, line_col::Code, QString::number(brokerage));
            m_less->setCell(row, line_col::Name, account->Ac_Name);
        }
    } catch (const data::DbError& e) {
        Messages::warning(this, caption(), e.message());
    }
}

bool FrmCon_Status::prepareAdd() {
    // m_part is read once here, so all four checks below judge the same value.
    const bool part = m_part;
    if (!m_shown) {
        Messages::information(this, caption(), kNotOnRecord);
        return false;
    }
    const bool complete = vouchers::accountSaleComplete(*m_shown);
    // A full account sale needs every chest sold, and a part account needs some still unsold. Both
    // need a consignment that has no account sale number yet.
    if (!part && !complete) {
        Messages::plain(this, caption(), QStringLiteral("Consignment Stock Not Completed"));
        return false;
    }
    if (part && complete) {
        Messages::information(
            this, caption(),
            QStringLiteral("Consignment Stock Is Completed Part A/c. Not Possible"));
        return false;
    }
    if (!m_shown->Ac_No.isEmpty()) {
        Messages::information(this, caption(), kAlreadyDone);
        return false;
    }
    const app::LoginInfo& login = m_session.login();
    // coreCall wraps the number lookup. A failure stops the add before the date is proposed.
    if (!coreCall(this, caption(), [&] {
            txt_acno->setText(
                vouchers::proposedAccountSaleNumber(m_session.db(), login.Co_Code, login.Co_Year));
        }))
        return false;
    // The proposed date is today, brought into the login's year by dateInYear.
    dtp_acDate->setText(dateText(dateInYear(login, today())));
    return true;
}

void FrmCon_Status::modeSwitched() {
    // Leaving entry mode always ends a part account.
    if (!isEntryMode()) m_part = false;
    for (QLineEdit* e : {txt_Vch, txt_Reserve_Amt, txt_Tot_Chest, txt_Tot_Qty})
        e->setEnabled(false);
    const bool numbered = m_shown && !m_shown->Ac_No.isEmpty();
    // When changing a consignment that has no account sale number yet, the number and date stay
    // disabled.
    if (mode() == kChange && !numbered) {
        txt_acno->setEnabled(false);
        dtp_acDate->setEnabled(false);
    }
    MsfD->setEnabled(true);
    Cmd_Part->setEnabled(isViewMode());
    ConsignmentForm::modeSwitched();
    // The Print button's state is set after the base class's mode switch, and only in view mode is
    // it enabled.
    Cmd_Print->setEnabled(isViewMode());
}

VoucherSaved FrmCon_Status::saveToCore(bool adding) {
    // Changing an existing record gives Change. Adding gives Part when partAccount started the
    // add, and Add otherwise.
    const vouchers::AccountSaleMode mode = !adding  ? vouchers::AccountSaleMode::Change
                                           : m_part ? vouchers::AccountSaleMode::Part
                                                    : vouchers::AccountSaleMode::Add;
    const auto result =
        vouchers::saveAccountSale(m_session.db(), m_session.login(), gather(), mode);
    return savedFrom(result, result.saved.Vch_No);
}

// Starts from a copy of the shown record, so the sales and the other loaded fields carry through
// unchanged.
vouchers::AccountSale FrmCon_Status::gather() const {
    vouchers::AccountSale a;
    if (m_shown) a = *m_shown;
    a.Ac_No = txt_acno->text().trimmed();
    a.Ac_Date = typedDate(dtp_acDate->text());
    a.Form_No = txt_Form_No->text().trimmed();
    a.Form_Date = typedDate(txt_Form_Date->text());
    auto read = [](const GridEditor* grid) {
        std::vector<vouchers::AccountSaleLine> out;
        for (int r = 1; r <= grid->rowCount(); ++r) {
            vouchers::AccountSaleLine l;
            l.Code_Ac = grid->integer(r, line_col::Code);
            l.Ac_Name = grid->cell(r, line_col::Name);
            l.Amount = grid->money(r, line_col::Amount);
            l.automatic = grid->cell(r, line_col::Flag) == QStringLiteral("Y");
            // Rows whose code reads as 0, such as a blank new row, are dropped.
            if (l.Code_Ac != 0) out.push_back(l);
        }
        return out;
    };
    a.less = read(m_less);
    a.add = read(m_add);
    return a;
}

// ---- lines ----

bool FrmCon_Status::checkLineAccount(GridEditor* grid, int row, QString& text) {
    // Text that is not a number reads as 0. accountOrChosen can return a different account the
    // user chose, and the cell text is then replaced with that account's code.
    const qint64 code = text.trimmed().toLongLong();
    const auto account = accountOrChosen(this, m_session, code, QStringLiteral("ACCOUNT"));
    if (!account) return false;
    if (account->Help_Code != code) text = QString::number(account->Help_Code);
    grid->setCellText(row, line_col::Name, account->Help_Text);
    return true;
}

void FrmCon_Status::removeLine(GridEditor* grid) {
    // With no current row, the last row is the one deleted.
    int row = grid->currentRow();
    if (row < 1) row = grid->rowCount();
    if (row >= 1 && grid->cell(row, line_col::Flag) == QStringLiteral("Y")) {
        Messages::critical(this, caption(),
                           QStringLiteral("You can not Delete This Record.........."));
        return;
    }
    grid->deleteDetail();
    // Focus returns to the Less grid's add button, even after a delete in the Add grid.
    m_less->addButton()->setFocus(Qt::OtherFocusReason);
}

void FrmCon_Status::computeTotals() {
    vouchers::AccountSale a = gather();
    // With nothing shown the sales are left out, so only the typed lines count toward the totals.
    if (!m_shown) a.sales.clear();
    const vouchers::AccountSaleTotals t = vouchers::accountSaleTotals(a);
    showSalesGridTotals(m_sums, t.chests, t.totalKg, t.shortKg, t.netKg, t.amount);
    // The total shown is the computed total minus the GST that showAccountSaleGst displays.
    lbl_Total->setText(amountText(t.total - showAccountSaleGst(m_session, lbl_Gst, a)));
}

// "Complete": hidden until every chest is sold; then steady when the total meets the reserve
// (or there is no reserve and the account sale is numbered), else blinking.
void FrmCon_Status::tick() {
    // The label is hidden until the shown record's chests are all sold. A steady record shows it
    // without blinking; otherwise m_blinkOn flips on each timer tick.
    if (!m_shown || !vouchers::accountSaleComplete(*m_shown)) {
        lbl_Complete->setVisible(false);
        return;
    }
    vouchers::AccountSale a = gather();
    if (vouchers::accountSaleSteady(a)) {
        lbl_Complete->setVisible(true);
        return;
    }
    m_blinkOn = !m_blinkOn;
    lbl_Complete->setVisible(m_blinkOn);
}

}  // namespace quill::ui
