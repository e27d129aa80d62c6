/*
 * Builds the widgets of the purchase voucher window and the column table of its lot grid, apart
 * from the window's behaviour. The header and charges builders return structs of widget pointers
 * parented to a named group box, and the window reads and writes its boxes through those fields.
 * lotGridColumns serves both the purchase and the sales grid, and each wrapper checks its column
 * count against its own column enum. setUpLotGrid installs the columns, the totals callback and a
 * sums bar on a GridEditor, while lotRowStart and purchaseGridWidth help fill and size that grid.
 */
#include "ui/vouchers/purchase_parts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/forms/amounts.h"
#include "ui/forms/grid_totals_bar.h"
#include "ui/forms/record_form.h"
#include "ui/vouchers/voucher_parts.h"

namespace quill::ui {

namespace {

// All the header's date boxes share this format, so every date shows in one day-month-year layout.
const QString kDateFormat = QStringLiteral("dd-MM-yyyy");

QDateEdit* dateBox(const QString& name, QWidget* parent) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat(kDateFormat);
    d->setCalendarPopup(true);
    // 1650 twips converted to pixels, the same fixed width the category combo gets.
    d->setFixedWidth(twipsToPixels(1650));
    return d;
}

// The name shown beside a code box.
QLabel* nameLabel(const QString& name, QWidget* parent) {
    QLabel* l = sunkenName(name, parent, 3600);
    // Text interaction is off, so the mouse can neither select nor focus the name shown.
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

// A code box with its name label on one line.
QWidget* codeWithName(QLineEdit* code, QLabel* name, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* lay = new QHBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);
    // Both boxes are reparented into the row widget, so they are owned and deleted with it.
    code->setParent(w);
    name->setParent(w);
    lay->addWidget(code);
    // Stretch 1 gives the name the row's spare width while the code box keeps its own size.
    lay->addWidget(name, 1);
    return w;
}

// Amounts: digits, grouping commas, one point and a leading "-".
void amountBox(QLineEdit* e) {
    takesAmounts(e, true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace

PurchaseHeaderBoxes buildPurchaseHeader(QWidget* parent) {
    PurchaseHeaderBoxes h;
    QWidget* b = h.box =
        namedGroup(QStringLiteral("Purchase Detail"), QStringLiteral("Fra_Header"), parent);

    h.txt_Vchno = new QLineEdit(b);
    h.txt_Vchno->setObjectName(QStringLiteral("txt_Vchno"));
    // It is never added to the grid, so it has no place on screen, but the window can still set
    // and read its text.
    h.txt_Vchno->hide();
    h.txt_Vch = twipsBox(QStringLiteral("txt_Vch"), 8, 1400, b);
    h.dtp_Vch_Date = dateBox(QStringLiteral("dtp_Vch_Date"), b);
    h.TxtPbill_No = twipsBox(QStringLiteral("TxtPbill_No"), 15, 2100, b);
    h.Num_Ac_Code = twipsBox(QStringLiteral("Num_Ac_Code"), 6, 1000, b);
    h.Num_Ac_Code->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h.Lbl_AcName = nameLabel(QStringLiteral("Lbl_AcName"), b);
    h.txt_Chl_No = twipsBox(QStringLiteral("txt_Chl_No"), 15, 2100, b);
    h.dtp_Chl_Date = dateBox(QStringLiteral("dtp_Chl_Date"), b);
    h.txt_Lr_No = twipsBox(QStringLiteral("txt_Lr_No"), 20, 2100, b);
    h.dtp_Lr_Date = dateBox(QStringLiteral("dtp_Lr_Date"), b);
    h.Num_Pr_Code = twipsBox(QStringLiteral("Num_Pr_Code"), 6, 1000, b);
    h.Num_Pr_Code->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h.Lbl_PrName = nameLabel(QStringLiteral("Lbl_PrName"), b);
    h.cmb_Category = new QComboBox(b);
    h.cmb_Category->setObjectName(QStringLiteral("cmb_Category"));
    h.cmb_Category->addItems(vouchers::purchaseCategoryNames());
    h.cmb_Category->setFixedWidth(twipsToPixels(1650));
    h.Num_Duedays = twipsBox(QStringLiteral("Num_Duedays"), 3, 700, b);
    h.Num_Duedays->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h.dtp_Rec_Date = dateBox(QStringLiteral("dtp_Rec_Date"), b);
    // The due date is not typed, so the calendar popup and the spin buttons are turned off.
    h.dtp_Rec_Date->setCalendarPopup(false);
    h.dtp_Rec_Date->setButtonSymbols(QAbstractSpinBox::NoButtons);
    h.txt_Transport = twipsBox(QStringLiteral("txt_Transport"), 35, 3600, b);

    QGridLayout* g = groupGrid(h.box);
    // Each logical column takes two grid columns, the caption at col*2 and the box at col*2+1. For
    // field(0, 2, ...) the caption goes to grid column 4 and the box to 5. A span of 3 on column 0
    // runs the box over grid columns 1 to 3, covering the slots of logical column 1 on that row.
    auto field = [&](int row, int col, const QString& text, QWidget* w, int span = 1) {
        g->addWidget(rightCaption(text, b), row, col * 2);
        g->addWidget(w, row, col * 2 + 1, 1, span, Qt::AlignLeft | Qt::AlignVCenter);
    };
    field(0, 0, QStringLiteral("Voucher No."), h.txt_Vch);
    field(0, 1, QStringLiteral("Vch  Date"), h.dtp_Vch_Date);
    field(0, 2, QStringLiteral("Purc Bill No"), h.TxtPbill_No);
    // The party code and its name share one widget spanning three grid columns, so row 1 has no
    // middle field.
    field(1, 0, QStringLiteral("Party Code"), codeWithName(h.Num_Ac_Code, h.Lbl_AcName, b), 3);
    field(1, 2, QStringLiteral("Category"), h.cmb_Category);
    field(2, 0, QStringLiteral("Challan No."), h.txt_Chl_No);
    field(2, 1, QStringLiteral("Date"), h.dtp_Chl_Date);
    field(2, 2, QStringLiteral("Due Days"), h.Num_Duedays);
    field(3, 0, QStringLiteral("L.R. No."), h.txt_Lr_No);
    field(3, 1, QStringLiteral("Date"), h.dtp_Lr_Date);
    field(3, 2, QStringLiteral("Due Date"), h.dtp_Rec_Date);
    field(4, 0, QStringLiteral("Purc. Code"), codeWithName(h.Num_Pr_Code, h.Lbl_PrName, b), 3);
    field(4, 2, QStringLiteral("Transport"), h.txt_Transport);
    // Grid column 6, past the last box, takes the spare width so the fields stay packed to the
    // left.
    g->setColumnStretch(6, 1);
    return h;
}

PurchaseChargeBoxes buildPurchaseCharges(QWidget* parent) {
    PurchaseChargeBoxes c;
    c.box = namedGroup(QStringLiteral("Other Charges"), QStringLiteral("Fra_Charges"), parent);
    QGridLayout* g = groupGrid(c.box);
    const QString captions[] = {QStringLiteral("Sales Tax"), QStringLiteral("Surcharge"),
                                QStringLiteral("Description 3"), QStringLiteral("Description 4"),
                                QStringLiteral("Description 5")};
    // Charge i gets its caption, description box and amount box on grid row i, with object names
    // numbered i+1 (txt_Oth_Desc1, TxtOth_Amt1, and so on). The captions table holds five entries,
    // indexed by i.
    for (int i = 0; i < vouchers::kPurchaseChargeCount; ++i) {
        c.desc[size_t(i)] = twipsBox(QStringLiteral("txt_Oth_Desc%1").arg(i + 1), 30, 2600, c.box);
        c.amount[size_t(i)] = twipsBox(QStringLiteral("TxtOth_Amt%1").arg(i + 1), 13, 1500, c.box);
        amountBox(c.amount[size_t(i)]);
        g->addWidget(rightCaption(captions[i], c.box), i, 0);
        g->addWidget(c.desc[size_t(i)], i, 1);
        g->addWidget(c.amount[size_t(i)], i, 2);
    }
    // The rows after the charges follow the charge count: rounding on roundRow, the rule below it,
    // the total after that, then a stretch row. With five charges these are rows 5, 6, 7 and 8.
    const int roundRow = vouchers::kPurchaseChargeCount;
    c.TxtRound = twipsBox(QStringLiteral("TxtRound"), 13, 1500, c.box);
    amountBox(c.TxtRound);
    // The rounding caption spans the caption and description columns because rounding has no
    // description box.
    g->addWidget(rightCaption(QStringLiteral("Rounding"), c.box), roundRow, 0, 1, 2);
    g->addWidget(c.TxtRound, roundRow, 2);

    auto* line = new QFrame(c.box);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    g->addWidget(line, roundRow + 1, 0, 1, 3);

    auto* totalCaption = rightCaption(QStringLiteral("Total Amount"), c.box);
    totalCaption->setObjectName(QStringLiteral("Label_TotAmt"));
    QFont bold = totalCaption->font();
    bold.setBold(true);
    totalCaption->setFont(bold);
    // Shows "0.00" until the window writes a total.
    c.Lbl_TotAmt = new QLabel(QStringLiteral("0.00"), c.box);
    c.Lbl_TotAmt->setObjectName(QStringLiteral("Lbl_TotAmt"));
    c.Lbl_TotAmt->setFont(bold);
    c.Lbl_TotAmt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.Lbl_TotAmt->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    c.Lbl_TotAmt->setFixedWidth(twipsToPixels(1500));
    g->addWidget(totalCaption, roundRow + 2, 0, 1, 2);
    g->addWidget(c.Lbl_TotAmt, roundRow + 2, 2);
    // The spare height goes below the total, keeping the rows at the top of the group.
    g->setRowStretch(roundRow + 3, 1);
    return c;
}

std::vector<GridColumn> lotGridColumns(LotGrid grid, LotChecks checks) {
    using G = GridColumn;
    using K = GridColumn::Kind;
    // In the purchase grid the clerk types a new lot's details. In the sales grid the clerk types
    // only the item code, pkg, short and rate, and the lot's details are only shown.
    const bool bought = grid == LotGrid::Purchase;
    // Both grids start with three hidden code columns, matching the first three purchase_col
    // values.
    std::vector<GridColumn> c = {G::code("Code_It"), G::code("Code_Grad"), G::code("Code_Grad")};
    if (bought) {
        c.push_back(G::typed("Garden ", 1100, 4).upper().needed().checkedBy(checks.garden));
        c.push_back(G::typed("Grade ", 1000, 8).upper().needed().checkedBy(checks.grade));
        c.push_back(G::typed("Invoice", 1000, 10).upper().needed());
        c.push_back(G::typed("Pkg", 500, 3, K::Integer).needed());
        // steps(2) moves Enter from Kg to Short, past the worked-out Total Kg. The later steps(2)
        // on Short likewise skips Net to reach Rate.
        c.push_back(G::typed("Kg", 600, 4, K::Decimal, 1).steps(2).needed());
    } else {
        // Enter goes from the item code to the pkg, from there to the short and the rate.
        c.push_back(
            G::typed("Item Code", 2300, 25).upper().steps(4).needed().checkedBy(checks.itemCode));
        c.push_back(G::shown("Garden", 2400));
        c.push_back(G::shown("Grade", 1500));
        c.push_back(G::shown("Invoice", 1100));
        // steps(3) moves Enter from Pkg over Kg and Total Kg to Short.
        c.push_back(G::typed("Pkg", 650, 3, K::Integer).steps(3).needed().checkedBy(checks.pkg));
        c.push_back(G::figures("Kg", 750, 1));
    }
    // Total Kg, Net and Rate share this width: 1000 in the purchase grid and 1050 in the sales
    // grid.
    const int wide = bought ? 1000 : 1050;  // total kg, net and rate
    c.push_back(G::figures("Total Kg", wide, 1));
    // Only the sales grid lets Short go negative, through SignedDecimal. The width is 900 for
    // purchase and 850 for sales, both with one decimal.
    c.push_back(G::typed("Short", bought ? 900 : 850, 5, bought ? K::Decimal : K::SignedDecimal, 1)
                    .steps(2));
    c.push_back(G::figures("Net", wide, 1));
    c.push_back(G::typed("Rate", wide, bought ? 10 : 12, K::Decimal).needed());
    c.push_back(G::figures("Amount", bought ? 1400 : 1500, 2).money());
    // Only the sales grid gets the trailing Pending column, so it has one column more than the
    // purchase grid.
    if (!bought) c.push_back(G::code("Pending", K::Integer));
    return c;
}

std::vector<GridColumn> purchaseGridColumns(GridColumn::Check garden, GridColumn::Check grade) {
    std::vector<GridColumn> c =
        lotGridColumns(LotGrid::Purchase, {.garden = std::move(garden), .grade = std::move(grade)});
    // Debug builds check that the purchase grid has exactly the thirteen columns purchase_col
    // names from Code_It to Amount, since cells are addressed by those values.
    Q_ASSERT(c.size() == size_t(purchase_col::Count));
    return c;
}

GridTotalsBar* setUpLotGrid(GridEditor* grid, std::vector<GridColumn> columns,
                            std::function<void()> totals, int rowsShown,
                            const std::vector<LotSum>& sums) {
    grid->setColumns(std::move(columns));
    grid->setTotals(std::move(totals));
    QTableWidget* table = grid->table();
    // Tall enough for rowsShown rows plus the heading and 4 pixels. With 22-pixel rows, a 24-pixel
    // heading and rowsShown 10, that is 220 + 24 + 4 = 248.
    table->setMinimumHeight(table->verticalHeader()->defaultSectionSize() * rowsShown +
                            table->horizontalHeader()->sizeHint().height() + 4);
    // The sums widen their columns to hold their largest values; the grid follows.
    auto* bar = new GridTotalsBar(table, grid);
    // The "Total :" caption goes in the column numbered purchase_col::Invoice.
    bar->addLabel(purchase_col::Invoice, QStringLiteral("Label_Total"))
        ->setText(QStringLiteral("Total :"));
    for (const LotSum& s : sums)
        *s.label = bar->addTotal(s.column, s.name, GridTotalsBar::Look::Plain, s.widest);
    if (auto* gridLayout = qobject_cast<QVBoxLayout*>(grid->layout()))
        gridLayout->insertWidget(1, bar);
    return bar;
}

QStringList lotRowStart(qint64 Code_It, qint64 Code_Gard, qint64 Code_Grad, const QString& garden,
                        const QString& grade, const QString& invoice, int pkg, data::Money kg) {
    // Nine cells in column order from Code_It to Total Kg. kg keeps one decimal (24.5 kg gives
    // "24.5"), and Total Kg starts as "0".
    return {QString::number(Code_It),
            QString::number(Code_Gard),
            QString::number(Code_Grad),
            garden,
            grade,
            invoice,
            QString::number(pkg),
            kg.toString(1),
            QStringLiteral("0")};
}

int purchaseGridWidth(const QTableWidget* table) {
    // Both frame edges plus the vertical scroll bar's width, then each visible column. With a
    // 1-pixel frame, a 17-pixel scroll bar and visible columns of 100 and 200, the width is 2 + 17
    // + 300 = 319.
    int width = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < table->columnCount(); ++c)
        if (!table->isColumnHidden(c)) width += table->columnWidth(c);
    return width;
}

}  // namespace quill::ui
