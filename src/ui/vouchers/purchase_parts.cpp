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

const QString kDateFormat = QStringLiteral("dd-MM-yyyy");

QDateEdit* dateBox(const QString& name, QWidget* parent) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat(kDateFormat);
    d->setCalendarPopup(true);
    d->setFixedWidth(twipsToPixels(1650));
    return d;
}

// The name shown beside a code box.
QLabel* nameLabel(const QString& name, QWidget* parent) {
    QLabel* l = sunkenName(name, parent, 3600);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

// A code box with its name label on one line.
QWidget* codeWithName(QLineEdit* code, QLabel* name, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* lay = new QHBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);
    code->setParent(w);
    name->setParent(w);
    lay->addWidget(code);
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
    h.box = new QGroupBox(QStringLiteral("Purchase Detail"), parent);
    h.box->setObjectName(QStringLiteral("Fra_Header"));
    QWidget* b = h.box;

    h.txt_Vchno = new QLineEdit(b);
    h.txt_Vchno->setObjectName(QStringLiteral("txt_Vchno"));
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
    h.dtp_Rec_Date->setCalendarPopup(false);
    h.dtp_Rec_Date->setButtonSymbols(QAbstractSpinBox::NoButtons);
    h.txt_Transport = twipsBox(QStringLiteral("txt_Transport"), 35, 3600, b);

    auto* g = new QGridLayout(h.box);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    auto field = [&](int row, int col, const QString& text, QWidget* w, int span = 1) {
        g->addWidget(rightCaption(text, b), row, col * 2);
        g->addWidget(w, row, col * 2 + 1, 1, span, Qt::AlignLeft | Qt::AlignVCenter);
    };
    field(0, 0, QStringLiteral("Voucher No."), h.txt_Vch);
    field(0, 1, QStringLiteral("Vch  Date"), h.dtp_Vch_Date);
    field(0, 2, QStringLiteral("Purc Bill No"), h.TxtPbill_No);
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
    g->setColumnStretch(6, 1);
    return h;
}

PurchaseChargeBoxes buildPurchaseCharges(QWidget* parent) {
    PurchaseChargeBoxes c;
    c.box = new QGroupBox(QStringLiteral("Other Charges"), parent);
    c.box->setObjectName(QStringLiteral("Fra_Charges"));
    auto* g = new QGridLayout(c.box);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    const QString captions[] = {QStringLiteral("Sales Tax"), QStringLiteral("Surcharge"),
                                QStringLiteral("Description 3"), QStringLiteral("Description 4"),
                                QStringLiteral("Description 5")};
    for (int i = 0; i < vouchers::kPurchaseChargeCount; ++i) {
        c.desc[size_t(i)] = twipsBox(QStringLiteral("txt_Oth_Desc%1").arg(i + 1), 30, 2600, c.box);
        c.amount[size_t(i)] = twipsBox(QStringLiteral("TxtOth_Amt%1").arg(i + 1), 13, 1500, c.box);
        amountBox(c.amount[size_t(i)]);
        g->addWidget(rightCaption(captions[i], c.box), i, 0);
        g->addWidget(c.desc[size_t(i)], i, 1);
        g->addWidget(c.amount[size_t(i)], i, 2);
    }
    const int roundRow = vouchers::kPurchaseChargeCount;
    c.TxtRound = twipsBox(QStringLiteral("TxtRound"), 13, 1500, c.box);
    amountBox(c.TxtRound);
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
    c.Lbl_TotAmt = new QLabel(QStringLiteral("0.00"), c.box);
    c.Lbl_TotAmt->setObjectName(QStringLiteral("Lbl_TotAmt"));
    c.Lbl_TotAmt->setFont(bold);
    c.Lbl_TotAmt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.Lbl_TotAmt->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    c.Lbl_TotAmt->setFixedWidth(twipsToPixels(1500));
    g->addWidget(totalCaption, roundRow + 2, 0, 1, 2);
    g->addWidget(c.Lbl_TotAmt, roundRow + 2, 2);
    g->setRowStretch(roundRow + 3, 1);
    return c;
}

std::vector<GridColumn> purchaseGridColumns(GridColumn::Check garden, GridColumn::Check grade) {
    using K = GridColumn::Kind;
    namespace pc = purchase_col;
    std::vector<GridColumn> c(pc::Count);
    c[pc::Code_It] = {.heading = "Code_It", .width = 0, .hidden = true, .kind = K::Text};
    c[pc::Code_Gard] = {.heading = "Code_Grad", .width = 0, .hidden = true, .kind = K::Text};
    c[pc::Code_Grad] = {.heading = "Code_Grad", .width = 0, .hidden = true, .kind = K::Text};
    c[pc::Garden] = {.heading = "Garden ",
                     .width = 1100,
                     .editable = true,
                     .maxLength = 4,
                     .upperCase = true,
                     .required = true,
                     .check = std::move(garden)};
    c[pc::Grade] = {.heading = "Grade ",
                    .width = 1000,
                    .editable = true,
                    .maxLength = 8,
                    .upperCase = true,
                    .required = true,
                    .check = std::move(grade)};
    c[pc::Invoice] = {.heading = "Invoice",
                      .width = 1000,
                      .editable = true,
                      .maxLength = 10,
                      .upperCase = true,
                      .required = true};
    c[pc::Pkg] = {.heading = "Pkg",
                  .width = 500,
                  .editable = true,
                  .kind = K::Integer,
                  .maxLength = 3,
                  .required = true};
    c[pc::Kg] = {.heading = "Kg",
                 .width = 600,
                 .editable = true,
                 .kind = K::Decimal,
                 .maxLength = 4,
                 .decimals = 1,
                 .enterStep = 2,
                 .required = true};
    c[pc::TotalKg] = {.heading = "Total Kg", .width = 1000, .kind = K::Decimal, .decimals = 1};
    c[pc::Short] = {.heading = "Short",
                    .width = 900,
                    .editable = true,
                    .kind = K::Decimal,
                    .maxLength = 5,
                    .decimals = 1,
                    .enterStep = 2};
    c[pc::Net] = {.heading = "Net", .width = 1000, .kind = K::Decimal, .decimals = 1};
    c[pc::Rate] = {.heading = "Rate",
                   .width = 1000,
                   .editable = true,
                   .kind = K::Decimal,
                   .maxLength = 10,
                   .decimals = 2,
                   .required = true};
    c[pc::Amount] = {
        .heading = "Amount", .width = 1400, .kind = K::Decimal, .decimals = 2, .amount = true};
    return c;
}

GridTotalsBar* setUpLotGrid(GridEditor* grid, std::vector<GridColumn> columns,
                            std::function<void()> totals, int rowsShown,
                            const std::vector<LotSum>& sums) {
    grid->setColumns(std::move(columns));
    grid->setTotals(std::move(totals));
    QTableWidget* table = grid->table();
    table->setMinimumHeight(table->verticalHeader()->defaultSectionSize() * rowsShown +
                            table->horizontalHeader()->sizeHint().height() + 4);
    // The sums widen their columns to hold their largest values; the grid follows.
    auto* bar = new GridTotalsBar(table, grid);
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
    int width = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < table->columnCount(); ++c)
        if (!table->isColumnHidden(c)) width += table->columnWidth(c);
    return width;
}

}  // namespace quill::ui
