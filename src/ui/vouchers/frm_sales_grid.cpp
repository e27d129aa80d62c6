// FrmSales: the lines of the bill, the pending-lot lookup and the totals.

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "data/database.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/grid_totals_bar.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/vouchers/frm_sales.h"
#include "vouchers/sales_totals.h"

namespace quill::ui {

using data::Money;
using vouchers::SalesBill;
using vouchers::SalesLine;

namespace {

// The short name of a lot's category in the item lookup's "Type" column.
QString lotTypeText(int itemCategory) {
    // Maps the stored category number to the text shown in the item help; 0, 1 and 2 have their
    // own names (1 gives "R.D"), and any other value, negative ones included, shows "OTHER".
    switch (itemCategory) {
        case 0:
            return QStringLiteral("CON");
        case 1:
            return QStringLiteral("R.D");
        case 2:
            return QStringLiteral("O.G.S");
        default:
            return QStringLiteral("OTHER");
    }
}

}  // namespace

// Describes every column in one vector indexed by the column constants, hands it to the grid, then
// adds the totals bar and the pending label and wires the pending display to cell moves.
void FrmSales::setUpGrid() {
    using K = GridColumn::Kind;
    // Sized to ColumnCount so each slot can be assigned by its constant; a column left unassigned
    // keeps the default description.
    std::vector<GridColumn> c(ColumnCount);
    // The hidden code columns carry the lot's ids for gatherLines; a non-zero Code_It marks a row
    // that was filled from a lot.
    c[ColCodeIt] = {.heading = "Code_It", .hidden = true};
    c[ColCodeGard] = {.heading = "Code_Grad", .hidden = true};
    c[ColCodeGrad] = {.heading = "Code_Grad", .hidden = true};
    // The Enter step is a distance between column constants, so Enter jumps from the item code
    // straight to Pkg past the read-only garden, grade and invoice columns. checkItemCode may
    // rewrite the text it is given.
    c[ColItemCode] = {.heading = "Item Code",
                      .width = 2300,
                      .editable = true,
                      .maxLength = 25,
                      .upperCase = true,
                      .enterStep = ColPkg - ColItemCode,
                      .required = true,
                      .check = [this](int row, QString& text) { return checkItemCode(row, text); }};
    c[ColGarden] = {.heading = "Garden", .width = 2400};
    c[ColGrade] = {.heading = "Grade", .width = 1500};
    c[ColInvoice] = {.heading = "Invoice", .width = 1100};
    // At most three digits, and checkPkg keeps the count between 1 and the line's pending
    // quantity; Enter then moves on to Short.
    c[ColPkg] = {.heading = "Pkg",
                 .width = 650,
                 .editable = true,
                 .kind = K::Integer,
                 .maxLength = 3,
                 .enterStep = ColShort - ColPkg,
                 .required = true,
                 .check = [this](int row, QString& text) { return checkPkg(row, text); }};
    c[ColKg] = {.heading = "Kg", .width = 750, .kind = K::Decimal, .decimals = 1};
    c[ColTotalKg] = {.heading = "Total Kg", .width = 1050, .kind = K::Decimal, .decimals = 1};
    // Signed, so a short may be entered as a negative figure; it is not required, and Enter moves
    // on to Rate.
    c[ColShort] = {.heading = "Short",
                   .width = 850,
                   .editable = true,
                   .kind = K::SignedDecimal,
                   .maxLength = 5,
                   .decimals = 1,
                   .enterStep = ColRate - ColShort};
    c[ColNet] = {.heading = "Net", .width = 1050, .kind = K::Decimal, .decimals = 1};
    // Rate is required but has no check function and no Enter step of its own.
    c[ColRate] = {.heading = "Rate",
                  .width = 1050,
                  .editable = true,
                  .kind = K::Decimal,
                  .maxLength = 12,
                  .decimals = 2,
                  .required = true};
    c[ColAmount] = {.heading = "Amount", .width = 1500, .kind = K::Decimal, .decimals = 2};
    // Pending is hidden with width 0. fillLine and loadLines write it, and checkPkg and the
    // pending label read it.
    c[ColPending] = {.heading = "Pending", .width = 0, .hidden = true, .kind = K::Integer};
    m_grid->setColumns(c);
    // The names take the room the window gives.
    m_grid->table()->horizontalHeader()->setSectionResizeMode(ColGarden, QHeaderView::Stretch);
    m_grid->table()->horizontalHeader()->setSectionResizeMode(ColGrade, QHeaderView::Stretch);
    // The grid calls computeTotals whenever it needs its sums refreshed.
    m_grid->setTotals([this] { computeTotals(); });

    // The label is renamed only if the grid has one with that object name.
    if (auto* sr = m_grid->findChild<QLabel*>("Label_SrNo")) sr->setText("Sr.No :");

    // Sums under their columns, between the grid and its buttons.
    m_totalsBar = new GridTotalsBar(m_grid->table(), m_grid);
    m_totalsBar->setObjectName("Fra_Sums");
    m_totalsBar->addCaption(ColPkg, "Total");
    m_totalsBar->addTotal(ColPkg, "Lbl_Tot_Pkg");
    m_totalsBar->addTotal(ColTotalKg, "Lbl_Tot_Kg");
    m_totalsBar->addTotal(ColShort, "Lbl_Tot_Short");
    m_totalsBar->addTotal(ColNet, "Lbl_Tot_Net");
    m_totalsBar->addTotal(ColAmount, "Lbl_Net_Amt");
    // The bar goes in just below the table only when the grid's layout is a QVBoxLayout; otherwise
    // it is not placed in any layout.
    if (auto* lay = qobject_cast<QVBoxLayout*>(m_grid->layout())) lay->insertWidget(1, m_totalsBar);

    m_pending = new QLabel(m_grid);
    m_pending->setObjectName("Lbl_Pending");
    // The pending label is inserted before the last item of the button bar.
    m_grid->buttonBar()->insertWidget(m_grid->buttonBar()->count() - 1, m_pending);
    // The pending label follows the current row on every cell move.
    connect(m_grid, &GridEditor::currentCellChanged, this, [this] { showCurrentPending(); });
}

// Maps a field name to its grid column. Pkg, Short and Rate have their own columns, and any other
// name, including unknown ones, gives the item-code column.
int FrmSales::gridColumnOf(const QString& field) const {
    if (field == QLatin1String("Pkg")) return ColPkg;
    if (field == QLatin1String("Short")) return ColShort;
    if (field == QLatin1String("Rate")) return ColRate;
    return ColItemCode;
}

void FrmSales::showCurrentPending() {
    const int row = m_grid->currentRow();
    // Rows are numbered from 1, so a row below 1 means no current row. The label is also cleared
    // for a row with no lot (Code_It 0) and in view mode.
    if (row < 1 || m_grid->integer(row, ColCodeIt) == 0 || isViewMode()) {
        m_pending->clear();
        return;
    }
    m_pending->setText(QString("Pending : %1").arg(m_grid->integer(row, ColPending)));
}

// ---- lines -----------------------------------------------------------------------------

std::vector<SalesLine> FrmSales::gatherLines() const {
    // Every row from 1 to rowCount becomes a line, unfilled rows included, in grid order. Line i
    // therefore belongs to row i+1, which computeTotals and billInHand rely on.
    std::vector<SalesLine> lines;
    for (int r = 1; r <= m_grid->rowCount(); ++r) {
        SalesLine l;
        l.Code_It = m_grid->integer(r, ColCodeIt);
        l.Code_Gard = m_grid->integer(r, ColCodeGard);
        l.Code_Grad = m_grid->integer(r, ColCodeGrad);
        // Only the item code is trimmed; the names and invoice are taken as they appear in the
        // grid.
        l.It_Code = m_grid->cell(r, ColItemCode).trimmed();
        l.Gard_Name = m_grid->cell(r, ColGarden);
        l.Grad_Name = m_grid->cell(r, ColGrade);
        l.Invoice = m_grid->cell(r, ColInvoice);
        l.Pkg = int(m_grid->integer(r, ColPkg));
        l.Per_Chest = m_grid->money(r, ColKg);
        l.Short = m_grid->money(r, ColShort);
        l.Rate = m_grid->money(r, ColRate);
        l.Pending = int(m_grid->integer(r, ColPending));
        lines.push_back(l);
    }
    return lines;
}

// Writes the lot's codes, names, invoice, weight per chest and pending count, but leaves Pkg and
// Rate untouched. Short is written only when the lot's short is above zero; otherwise the cell
// keeps what it had.
void FrmSales::fillLine(int row, const SalesLine& line) {
    m_grid->setCellText(row, ColCodeIt, QString::number(line.Code_It));
    m_grid->setCellText(row, ColCodeGard, QString::number(line.Code_Gard));
    m_grid->setCellText(row, ColCodeGrad, QString::number(line.Code_Grad));
    m_grid->setCellText(row, ColItemCode, line.It_Code);
    m_grid->setCellText(row, ColGarden, line.Gard_Name);
    m_grid->setCellText(row, ColGrade, line.Grad_Name);
    m_grid->setCellText(row, ColInvoice, line.Invoice);
    m_grid->setMoney(row, ColKg, line.Per_Chest);
    m_grid->setMoney(row, ColPending, Money::fromInt(line.Pending));
    if (line.Short > Money()) m_grid->setMoney(row, ColShort, line.Short);
}

// Builds one string row per line with an empty cell for every column not set here. Total Kg, Net
// and Amount start empty until the totals run.
void FrmSales::loadLines(const std::vector<SalesLine>& lines) {
    QList<QStringList> rows;
    for (const SalesLine& l : lines) {
        QStringList r;
        for (int c = 0; c < ColumnCount; ++c) r << QString();
        r[ColCodeIt] = QString::number(l.Code_It);
        r[ColCodeGard] = QString::number(l.Code_Gard);
        r[ColCodeGrad] = QString::number(l.Code_Grad);
        r[ColItemCode] = l.It_Code;
        r[ColGarden] = l.Gard_Name;
        r[ColGrade] = l.Grad_Name;
        r[ColInvoice] = l.Invoice;
        r[ColPkg] = QString::number(l.Pkg);
        r[ColKg] = l.Per_Chest.toString(1);
        // Short and Kg are formatted to one decimal and Rate to two, matching the decimals
        // declared for those columns.
        r[ColShort] = l.Short.toString(1);
        r[ColRate] = l.Rate.toString(2);
        r[ColPending] = QString::number(l.Pending);
        rows << r;
    }
    // An empty list clears the grid through removeAllRows instead of loading no rows.
    if (rows.isEmpty())
        m_grid->removeAllRows();
    else
        m_grid->loadRows(rows);
}

// Collects the lots already taken on the bill, leaving out exceptRow (numbered from 1, e.g. row 3
// drops lines[2]) so the row being edited does not count its own lot against itself. An
// out-of-range row drops nothing. In change mode the lots of the stored bill are passed as well.
vouchers::BillInHand FrmSales::billInHand(int exceptRow) const {
    std::vector<SalesLine> lines = gatherLines();
    if (exceptRow >= 1 && exceptRow <= int(lines.size()))
        lines.erase(lines.begin() + (exceptRow - 1));
    vouchers::BillInHand hand;
    hand.onBill = vouchers::lotsTaken(lines);
    if (mode() == kChange) hand.storedBill = m_storedLots;
    return hand;
}

// Returns true to accept the cell, after rewriting text to the code to store. Empty input is
// rejected and retyping the row's own lot keeps the cell. Otherwise an exact lookup runs, falling
// back to a help list of every pending lot and a second lookup of the code chosen there. A
// database error shows a warning and rejects the cell.
bool FrmSales::checkItemCode(int row, QString& text) {
    const QString typed = text.trimmed().toUpper();
    if (typed.isEmpty()) return false;
    // The line's own lot typed again stays as it is.
    if (m_grid->integer(row, ColCodeIt) != 0 &&
        typed.compare(m_grid->cell(row, ColItemCode).trimmed(), Qt::CaseInsensitive) == 0) {
        text = m_grid->cell(row, ColItemCode);
        return true;
    }
    const int coCode = session()->login().Co_Code;
    // An unselected category (index -1) is clamped to 0.
    const auto category = vouchers::SalesCategory(qMax(0, m_category->currentIndex()));
    // The row being checked is excluded so its current lot is not counted as already taken.
    const vouchers::BillInHand hand = billInHand(row);
    data::Database& db = session()->db();
    std::optional<vouchers::PendingLot> lot;
    try {
        lot = vouchers::findPendingLot(db, coCode, category, typed, hand);
        if (!lot) {
            std::vector<QSqlRecord> rows;
            for (const vouchers::PendingLot& p : vouchers::pendingLots(db, coCode, category, hand))
                rows.push_back(lookupRow({{"It_Code", p.It_Code},
                                          {"Gard_Name", p.Gard_Name},
                                          {"Grad_Name", p.Grad_Name},
                                          {"Type", lotTypeText(p.Category)},
                                          {"Tot_Qty", p.Tot_Qty},
                                          {"Pend_Qty", p.Pend_Qty},
                                          {"Code_It", p.Code_It},
                                          {"Invoice", p.Invoice}}));
            // Closing the help without a choice rejects the cell.
            const ItemHelpResult help = showItemHelp(this, std::move(rows));
            if (!help.chosen()) return false;
            lot = vouchers::findPendingLot(db, coCode, category, help.Help_Text, hand);
        }
    } catch (const data::DbError& e) {
        Messages::warning(this, caption(), dbErrorText(e));
        return false;
    }
    // The chosen code can still fail to match, and then the cell is rejected.
    if (!lot) return false;
    // Fills the row first, then hands back the lot's own code as the cell text and refreshes the
    // pending label for the newly filled row.
    fillLine(row, lot->toLine());
    text = lot->It_Code;
    showCurrentPending();
    return true;
}

bool FrmSales::checkPkg(int row, QString& text) {
    // Only the whole part counts. With pending 12, "5" passes, while "0" and "13" are rejected and
    // the editor is cleared; a row with no lot has pending 0, so any count is rejected.
    const qint64 pkg = Money::val(text).wholePart();
    const qint64 pending = m_grid->integer(row, ColPending);
    if (pkg <= 0 || pkg > pending) {
        m_grid->editor()->clear();
        return false;
    }
    return true;
}

// ---- the bill and its totals ----------------------------------------------------------

SalesBill FrmSales::gatherBill() const {
    // Reads every header and charge box, plus the grid lines, into a SalesBill; computeTotals uses
    // it to compute the totals.
    const app::LoginInfo& login = session()->login();
    // Dates in text boxes are read as dd-MM-yyyy; any other text gives an invalid QDate.
    auto dateOf = [](const QLineEdit* box) {
        return QDate::fromString(box->text().trimmed(), QStringLiteral("dd-MM-yyyy"));
    };
    SalesBill b;
    b.Co_Code = login.Co_Code;
    b.Co_Year = login.Co_Year;
    // toLongLong and toInt give 0 for blank or non-numeric text.
    b.Bill_No = m_billNo->text().toLongLong();
    b.Vch = m_vch->text().trimmed();
    b.Bill_Date = m_billDate->date();
    b.Code_Ac = m_acCode->text().toLongLong();
    b.Sl_Code = m_slCode->text().toLongLong();
    b.Chl_No = m_chlNo->text().trimmed();
    b.Chl_Date = dateOf(m_chlDate);
    b.Transport = m_transport->text().trimmed();
    b.Category = m_category->currentIndex();
    b.Lr_No = m_lrNo->text().trimmed();
    b.Lr_Date = dateOf(m_lrDate);
    b.Duedays = m_dueDays->text().toInt();
    b.Disc_Prc = Money::val(m_prcLess->text());
    b.Del_Per = Money::val(m_deli->text());
    b.Oth_Chg1 = Money::val(m_othChg->text());
    b.ST_Prc = Money::val(m_stPrc->text());
    b.CST_Prc = Money::val(m_cstPrc->text());
    b.Sur_Prc = Money::val(m_surChg->text());
    b.Oth_Chg2 = Money::val(m_addLess->text());
    b.BK_Code = m_broker->text().toLongLong();
    // Brokerage percent, date and basis are filled only for a positive broker code; otherwise they
    // keep SalesBill's defaults.
    if (b.BK_Code > 0) {
        b.Bk_Prc = Money::val(m_brokerage->text());
        b.Bk_Date = dateOf(m_brDate);
        // Basis index 0 gives "PKG", 1 gives "AMT", and any other index, -1 included, gives an
        // empty basis.
        b.Brkg_Amt = m_brkgBasis->currentIndex() == 0   ? QStringLiteral("PKG")
                     : m_brkgBasis->currentIndex() == 1 ? QStringLiteral("AMT")
                                                        : QString();
    }
    b.lines = gatherLines();
    return b;
}

void FrmSales::computeTotals() {
    // Returns early until setUpGrid has made both the grid and the totals bar.
    if (!m_grid || !m_totalsBar) return;
    const SalesBill bill = gatherBill();
    const vouchers::SalesTotals t = vouchers::computeSalesTotals(bill);
    // Line i is written to row i+1, stopping at whichever of the lines or the rows runs out first.
    for (size_t i = 0; i < t.lines.size() && int(i) < m_grid->rowCount(); ++i) {
        const int r = int(i) + 1;
        m_grid->setMoney(r, ColTotalKg, t.lines[i].totalKg);
        m_grid->setMoney(r, ColNet, t.lines[i].net);
        m_grid->setMoney(r, ColAmount, t.lines[i].amount);
    }
    // Labels are found by the object names given in setUpGrid; a name that is not found is
    // skipped.
    auto set = [this](const char* name, const QString& text) {
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name))) l->setText(text);
    };
    set("Lbl_Tot_Pkg", QString::number(t.chests));
    set("Lbl_Tot_Kg", t.totalKg.toString(1));
    set("Lbl_Tot_Short", t.shortKg.toString(1));
    set("Lbl_Tot_Net", t.netKg.toString(1));
    set("Lbl_Net_Amt", t.netAmount.toString(2));
    // The header totals show the same net amount as the grid's amount total, followed by each
    // charge, the round-off and the bill total.
    m_goods->setText(t.netAmount.toString(2));
    m_discAmt->setText(t.discount.toString(2));
    m_delAmt->setText(t.delivery.toString(2));
    m_stAmt->setText(t.salesTax.toString(2));
    m_cstAmt->setText(t.cst.toString(2));
    m_surAmt->setText(t.surcharge.toString(2));
    m_roundOff->setText(t.roundOff.toString(2));
    m_totAmt->setText(t.total.toString(2));
    // The brokerage amount shows only when there is a broker and a basis other than None;
    // otherwise the box is emptied.
    m_bkAmt->setText(bill.BK_Code > 0 && bill.basis() != vouchers::BrokerageBasis::None
                         ? t.brokerage.toString(2)
                         : QString());
}

}  // namespace quill::ui
