/*
 * Builds the sales bill window's group boxes and moves data between them and a SalesBill. Each
 * build function returns a struct of widget pointers parented to a named group. The show functions
 * copy a bill or its worked totals into those boxes and the gather functions read them back, so
 * the two must stay field for field in step. The grid helpers tie the sales column table from
 * lotGridColumns to the SalesColumns indices, fill and read grid rows, and add the sums bar
 * beneath the grid.
 */
#include "ui/vouchers/sales_parts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/forms/amounts.h"
#include "ui/forms/grid_totals_bar.h"
#include "ui/vouchers/purchase_parts.h"
#include "ui/vouchers/voucher_parts.h"
#include "vouchers/sales_bill.h"

namespace quill::ui {

namespace {

QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// Label, then the boxes of one field side by side.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> parts, bool stretch = true) {
    return sideBySide(parent, parts, 4, stretch);
}

// A box wide enough for `widthChars` digits.
QLineEdit* box(const QString& name, int maxLength, int widthChars, QWidget* parent) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setMaxLength(maxLength);
    // The width is widthChars copies of '8' in the box's font plus 14 pixels, so a 7-wide box fits
    // "8888888". maxLength separately limits what can be typed.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QString(widthChars, QChar('8'))) + 14);
    return b;
}

// A number box: right-aligned, digits with one point (and a leading "-" when signed).
QLineEdit* numberBox(const QString& name, int maxLength, QWidget* parent, bool withSign = false) {
    QLineEdit* b = box(name, maxLength, 7, parent);
    b->setAlignment(Qt::AlignRight);
    // Both patterns accept partial text while typing, such as "", "12." or ".5", and the signed
    // one also accepts "-". Anything beyond digits, one point and a leading sign is refused.
    b->setValidator(new QRegularExpressionValidator(
        QRegularExpression(withSign ? QStringLiteral("-?\\d*\\.?\\d*")
                                    : QStringLiteral("\\d*\\.?\\d*")),
        b));
    return b;
}

QLabel* amountLabel(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    // Wide enough for an amount like 888888888.88 in the label's font, plus 12 pixels for the
    // frame.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("888888888.88")) + 12);
    return l;
}

QLabel* nameLabel(const QString& name, int minChars, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    // The minimum is half the width of minChars 'M's plus 12 pixels. For 40, that is half the
    // width of forty M's. Expanding lets the label take the row's spare width.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(minChars, QChar('M'))) / 2 + 12);
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return l;
}

}  // namespace

SalesHeaderBoxes buildSalesHeader(QWidget* parent) {
    SalesHeaderBoxes h;
    QWidget* b = h.box = namedGroup(QStringLiteral("Bill"), QStringLiteral("Fra_Header"), parent);

    h.Txt_BillNo = new QLineEdit(b);
    h.Txt_BillNo->setObjectName(QStringLiteral("Txt_BillNo"));
    // Never laid out; it carries Bill_No from showSalesHeader to gatherSalesHeader.
    h.Txt_BillNo->hide();
    h.txt_Vch = box(QStringLiteral("txt_Vch"), 8, 9, b);
    h.dtp_Bill_Date = new QDateEdit(b);
    h.dtp_Bill_Date->setObjectName(QStringLiteral("dtp_Bill_Date"));
    h.dtp_Bill_Date->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    h.dtp_Bill_Date->setCalendarPopup(true);
    h.dtp_Bill_Date->setFixedWidth(
        h.dtp_Bill_Date->fontMetrics().horizontalAdvance(QStringLiteral("88-88-88888")) + 40);
    h.Num_Ac_Code = box(QStringLiteral("Num_Ac_Code"), 6, 7, b);
    h.Lbl_Ac_Name = nameLabel(QStringLiteral("Lbl_Ac_Name"), 40, b);
    h.cmb_Category = new QComboBox(b);
    h.cmb_Category->setObjectName(QStringLiteral("cmb_Category"));
    h.cmb_Category->setMinimumWidth(
        h.cmb_Category->fontMetrics().horizontalAdvance(QStringLiteral("Consignment")) + 40);
    h.cmb_Category->addItems(vouchers::salesCategoryNames());
    h.txt_Chl_No = box(QStringLiteral("txt_Chl_No"), 15, 14, b);
    // Unlike the bill date, the challan, L.R. and due dates are plain text boxes, written with
    // dateText and read back with shownDate.
    h.dtp_Chl_Date = box(QStringLiteral("dtp_Chl_Date"), 10, 10, b);
    h.txt_Lr_No = box(QStringLiteral("txt_Lr_No"), 20, 14, b);
    h.dtp_Lr_Date = box(QStringLiteral("dtp_Lr_Date"), 10, 10, b);
    h.Num_Duedays = box(QStringLiteral("Num_Duedays"), 3, 4, b);
    h.dtp_Rec_Date = box(QStringLiteral("dtp_Rec_Date"), 10, 10, b);
    // The due date is only shown, so it is read-only and focus skips it.
    h.dtp_Rec_Date->setReadOnly(true);
    h.dtp_Rec_Date->setFocusPolicy(Qt::NoFocus);
    h.txt_Transport = box(QStringLiteral("txt_Transport"), 35, 30, b);
    // The fixed width from box() becomes a minimum and the maximum is lifted, so the box can widen
    // across its three-column span.
    h.txt_Transport->setMinimumWidth(h.txt_Transport->width());
    h.txt_Transport->setMaximumWidth(QWIDGETSIZE_MAX);
    h.Num_Sl_Code = box(QStringLiteral("Num_Sl_Code"), 6, 7, b);
    h.Lbl_Sl_Name = nameLabel(QStringLiteral("Lbl_Sl_Name"), 30, b);

    // Captions sit in grid columns 0, 2 and 4 and boxes in 1, 3 and 5, over four rows: bill,
    // party, challan and dispatch.
    QGridLayout* g = groupGrid(h.box, 10);
    g->addWidget(caption(QStringLiteral("BillNo"), b), 0, 0);
    g->addWidget(row(b, {h.txt_Vch}), 0, 1);
    g->addWidget(caption(QStringLiteral("Bill  Date"), b), 0, 2);
    g->addWidget(row(b, {h.dtp_Bill_Date}), 0, 3);
    g->addWidget(caption(QStringLiteral("Category"), b), 0, 4);
    g->addWidget(row(b, {h.cmb_Category}), 0, 5);

    g->addWidget(caption(QStringLiteral("Party Code"), b), 1, 0);
    // The party code and name span grid columns 1 to 3, covering that row's middle caption slot.
    g->addWidget(row(b, {h.Num_Ac_Code, h.Lbl_Ac_Name}, false), 1, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("Due Days"), b), 1, 4);
    g->addWidget(row(b, {h.Num_Duedays, caption(QStringLiteral("Due Date"), b), h.dtp_Rec_Date}), 1,
                 5);

    g->addWidget(caption(QStringLiteral("Challan No."), b), 2, 0);
    g->addWidget(row(b, {h.txt_Chl_No}), 2, 1);
    g->addWidget(caption(QStringLiteral("Date"), b), 2, 2);
    g->addWidget(row(b, {h.dtp_Chl_Date}), 2, 3);
    g->addWidget(caption(QStringLiteral("L.R. No."), b), 2, 4);
    g->addWidget(row(b, {h.txt_Lr_No, caption(QStringLiteral("Date"), b), h.dtp_Lr_Date}), 2, 5);

    g->addWidget(caption(QStringLiteral("Dispatch "), b), 3, 0);
    g->addWidget(row(b, {h.txt_Transport}, false), 3, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("Sales Code"), b), 3, 4);
    g->addWidget(row(b, {h.Num_Sl_Code, h.Lbl_Sl_Name}, false), 3, 5);

    // Spare width goes to columns 3 and 5 in a 1:2 ratio.
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 2);
    return h;
}

void showSalesHeader(const SalesHeaderBoxes& h, const vouchers::SalesBill& bill) {
    h.Txt_BillNo->setText(QString::number(bill.Bill_No));
    h.txt_Vch->setText(bill.Vch);
    h.dtp_Bill_Date->setDate(bill.Bill_Date);
    h.Num_Ac_Code->setText(QString::number(bill.Code_Ac));
    // The category is stored as the combo's row index, so salesCategoryNames must list the
    // categories in the order their numbers run.
    h.cmb_Category->setCurrentIndex(bill.Category);
    h.txt_Chl_No->setText(bill.Chl_No);
    h.dtp_Chl_Date->setText(dateText(bill.Chl_Date));
    h.txt_Lr_No->setText(bill.Lr_No);
    h.dtp_Lr_Date->setText(dateText(bill.Lr_Date));
    h.Num_Duedays->setText(QString::number(bill.Duedays));
    h.txt_Transport->setText(bill.Transport);
    h.Num_Sl_Code->setText(QString::number(bill.Sl_Code));
}

void gatherSalesHeader(const SalesHeaderBoxes& h, vouchers::SalesBill& bill) {
    // toLongLong and toInt give 0 for empty or non-numeric text. Every text field except the date
    // boxes is trimmed.
    bill.Bill_No = h.Txt_BillNo->text().toLongLong();
    bill.Vch = h.txt_Vch->text().trimmed();
    bill.Bill_Date = h.dtp_Bill_Date->date();
    bill.Code_Ac = h.Num_Ac_Code->text().toLongLong();
    bill.Sl_Code = h.Num_Sl_Code->text().toLongLong();
    bill.Chl_No = h.txt_Chl_No->text().trimmed();
    bill.Chl_Date = shownDate(h.dtp_Chl_Date);
    bill.Transport = h.txt_Transport->text().trimmed();
    bill.Category = h.cmb_Category->currentIndex();
    bill.Lr_No = h.txt_Lr_No->text().trimmed();
    bill.Lr_Date = shownDate(h.dtp_Lr_Date);
    bill.Duedays = h.Num_Duedays->text().toInt();
}

void gatherSalesBroker(const SalesBrokerBoxes& k, vouchers::SalesBill& bill) {
    bill.BK_Code = k.Txt_Broker->text().toLongLong();
    // The rate and date are read only when a broker code is given. With no broker, the bill keeps
    // whatever it already held in Bk_Prc and Bk_Date.
    if (bill.BK_Code > 0) {
        bill.Bk_Prc = data::Money::val(k.Txt_Brokerage->text());
        bill.Bk_Date = shownDate(k.dtp_Brdate);
    }
}

SalesChargeBoxes buildSalesCharges(QWidget* parent) {
    SalesChargeBoxes c;
    QWidget* b = c.box =
        namedGroup(QStringLiteral("Charges"), QStringLiteral("Fra_Charges"), parent);

    // The left block (% less, delivery, other charges, add/less) fills grid columns 0 to 2. The
    // right block (sales tax, C.S.T., surcharge) fills columns 4 to 6.
    c.Txt_Prc_Less = numberBox(QStringLiteral("Txt_Prc_Less"), 5, b);
    c.Lbl_Disc_Amt = amountLabel(QStringLiteral("Lbl_Disc_Amt"), b);
    c.Txt_Deli = numberBox(QStringLiteral("Txt_Deli"), 6, b);
    c.Lbl_Del_Amt = amountLabel(QStringLiteral("Lbl_Del_Amt"), b);
    c.Txt_Oth_Chg = numberBox(QStringLiteral("Txt_Oth_Chg"), 6, b);
    // Add/Less is the only signed box, so it alone accepts a leading "-".
    c.Txt_AddLess = numberBox(QStringLiteral("Txt_AddLess"), 6, b, true);
    c.Txt_ST_Prc = numberBox(QStringLiteral("Txt_ST_Prc"), 5, b);
    c.Lbl_ST_Amt = amountLabel(QStringLiteral("Lbl_ST_Amt"), b);
    c.Txt_CST_Prc = numberBox(QStringLiteral("Txt_CST_Prc"), 6, b);
    c.Lbl_CST_Amt = amountLabel(QStringLiteral("Lbl_CST_Amt"), b);
    c.Txt_Sur_Chg = numberBox(QStringLiteral("Txt_Sur_Chg"), 6, b);
    c.Lbl_Sur_Amt = amountLabel(QStringLiteral("Lbl_Sur_Amt"), b);

    QGridLayout* g = groupGrid(c.box);
    g->addWidget(caption(QStringLiteral("% Less."), b), 0, 0);
    g->addWidget(c.Txt_Prc_Less, 0, 1);
    g->addWidget(c.Lbl_Disc_Amt, 0, 2);
    g->addWidget(caption(QStringLiteral("Delivery (Rs.)"), b), 1, 0);
    g->addWidget(c.Txt_Deli, 1, 1);
    g->addWidget(c.Lbl_Del_Amt, 1, 2);
    g->addWidget(caption(QStringLiteral("Add Other Charges"), b), 2, 0);
    g->addWidget(c.Txt_Oth_Chg, 2, 1);
    g->addWidget(caption(QStringLiteral("Add/Less"), b), 3, 0);
    g->addWidget(c.Txt_AddLess, 3, 1);

    // Column 3 stays empty as an 18-pixel gap between the two blocks, while column 7 and row 4
    // take the spare room.
    g->setColumnMinimumWidth(3, 18);
    g->addWidget(caption(QStringLiteral("Sales Tax %"), b), 0, 4);
    g->addWidget(c.Txt_ST_Prc, 0, 5);
    g->addWidget(c.Lbl_ST_Amt, 0, 6);
    g->addWidget(caption(QStringLiteral("C.S.T. %"), b), 1, 4);
    g->addWidget(c.Txt_CST_Prc, 1, 5);
    g->addWidget(c.Lbl_CST_Amt, 1, 6);
    g->addWidget(caption(QStringLiteral("Surcharge %"), b), 2, 4);
    g->addWidget(c.Txt_Sur_Chg, 2, 5);
    g->addWidget(c.Lbl_Sur_Amt, 2, 6);
    g->setColumnStretch(7, 1);
    g->setRowStretch(4, 1);
    return c;
}

SalesBrokerBoxes buildSalesBroker(QWidget* parent) {
    SalesBrokerBoxes k;
    QWidget* b = k.box =
        namedGroup(QStringLiteral("Brokerage"), QStringLiteral("Fra_Broker"), parent);

    k.Txt_Broker = box(QStringLiteral("Txt_Broker"), 6, 7, b);
    k.Txt_Broker->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), k.Txt_Broker));
    k.Lbl_Broker_Name = nameLabel(QStringLiteral("Lbl_Broker_Name"), 26, b);
    k.Txt_Brokerage = numberBox(QStringLiteral("Txt_Brokerage"), 6, b);
    k.CmbBrkg = new QComboBox(b);
    k.CmbBrkg->setObjectName(QStringLiteral("CmbBrkg"));
    // Two choices: PKG at index 0 and AMT at index 1.
    k.CmbBrkg->addItems({QStringLiteral("PKG"), QStringLiteral("AMT")});
    k.Lbl_Bk_Amt = amountLabel(QStringLiteral("Lbl_Bk_Amt"), b);
    k.dtp_Brdate = box(QStringLiteral("dtp_Brdate"), 10, 10, b);

    QGridLayout* g = groupGrid(k.box);
    g->addWidget(caption(QStringLiteral("Broker (F1)"), b), 0, 0);
    g->addWidget(row(b, {k.Txt_Broker, k.Lbl_Broker_Name}, false), 0, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("Brokerage "), b), 1, 0);
    g->addWidget(row(b, {k.Txt_Brokerage, k.CmbBrkg}), 1, 1);
    g->addWidget(caption(QStringLiteral("Amount"), b), 1, 2);
    g->addWidget(k.Lbl_Bk_Amt, 1, 3);
    g->addWidget(caption(QStringLiteral("Date"), b), 2, 0);
    g->addWidget(row(b, {k.dtp_Brdate}), 2, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(3, 1);
    return k;
}

SalesTotalBoxes buildSalesTotal(QWidget* parent) {
    SalesTotalBoxes t;
    QWidget* b = t.box =
        namedGroup(QStringLiteral("Bill Amount"), QStringLiteral("Fra_Total"), parent);
    t.Lbl_Goods = amountLabel(QStringLiteral("Lbl_Goods"), b);
    t.Lbl_Round_Off = amountLabel(QStringLiteral("Lbl_Round_Off"), b);
    t.Lbl_Tot_Amt = amountLabel(QStringLiteral("Lbl_Tot_Amt"), b);
    QFont big = t.Lbl_Tot_Amt->font();
    big.setBold(true);
    // The total shows bold at 1.35 times the base size. Its minimum width is measured in that font
    // as "88888888.88" plus 16 pixels.
    big.setPointSizeF(big.pointSizeF() * 1.35);
    t.Lbl_Tot_Amt->setFont(big);
    t.Lbl_Tot_Amt->setMinimumWidth(
        QFontMetrics(big).horizontalAdvance(QStringLiteral("88888888.88")) + 16);
    t.Lbl_Tot_Amt->setStyleSheet(QStringLiteral(
        "QLabel { background-color: white; color: rgb(0, 0, 128); padding: 2px 4px; }"));

    QGridLayout* g = groupGrid(t.box);
    g->addWidget(caption(QStringLiteral("Goods Value"), b), 0, 0);
    g->addWidget(t.Lbl_Goods, 0, 1);
    g->addWidget(caption(QStringLiteral("Round Off"), b), 1, 0);
    g->addWidget(t.Lbl_Round_Off, 1, 1);
    QLabel* total = caption(QStringLiteral("Total Amount"), b);
    QFont bold = total->font();
    bold.setBold(true);
    total->setFont(bold);
    g->addWidget(total, 2, 0);
    g->addWidget(t.Lbl_Tot_Amt, 2, 1);
    g->setRowStretch(3, 1);
    return t;
}

std::vector<GridColumn> salesGridColumns(GridColumn::Check itemCode, GridColumn::Check pkg) {
    using S = SalesColumns;
    // The steps in lotGridColumns move Enter by fixed counts: item code +4 to Pkg, Pkg +3 to
    // Short, and Short +2 to Rate. The build fails if SalesColumns spaces those columns
    // differently.
    static_assert(S::ColPkg - S::ColItemCode == 4 && S::ColShort - S::ColPkg == 3 &&
                  S::ColRate - S::ColShort == 2);
    std::vector<GridColumn> c =
        lotGridColumns(LotGrid::Sales, {.itemCode = std::move(itemCode), .pkg = std::move(pkg)});
    // lotGridColumns gives fifteen sales columns, and debug builds check that
    // SalesColumns::ColumnCount matches.
    Q_ASSERT(c.size() == size_t(S::ColumnCount));
    return c;
}

void showSalesCharges(const SalesChargeBoxes& c, const vouchers::SalesBill& bill) {
    c.Txt_Prc_Less->setText(bill.Disc_Prc.toString(2));
    c.Txt_Deli->setText(bill.Del_Per.toString(2));
    c.Txt_Oth_Chg->setText(bill.Oth_Chg1.toString(2));
    c.Txt_ST_Prc->setText(bill.ST_Prc.toString(2));
    // The C.S.T. rate shows only when the sales tax rate is zero; otherwise its box is left blank.
    c.Txt_CST_Prc->setText(bill.ST_Prc.isZero() ? bill.CST_Prc.toString(2) : QString());
    c.Txt_Sur_Chg->setText(bill.Sur_Prc.toString(2));
    c.Txt_AddLess->setText(bill.Oth_Chg2.toString(2));
}

void gatherSalesCharges(const SalesChargeBoxes& c, vouchers::SalesBill& bill) {
    using data::Money;
    bill.Disc_Prc = Money::val(c.Txt_Prc_Less->text());
    bill.Del_Per = Money::val(c.Txt_Deli->text());
    bill.Oth_Chg1 = Money::val(c.Txt_Oth_Chg->text());
    bill.ST_Prc = Money::val(c.Txt_ST_Prc->text());
    bill.CST_Prc = Money::val(c.Txt_CST_Prc->text());
    bill.Sur_Prc = Money::val(c.Txt_Sur_Chg->text());
    bill.Oth_Chg2 = Money::val(c.Txt_AddLess->text());
}

void showSalesTotals(const SalesChargeBoxes& c, const SalesTotalBoxes& t,
                     const vouchers::SalesTotals& totals) {
    // Goods value, round-off and total go to the total group. The discount, delivery and tax
    // amounts go beside their rates in the charges group.
    t.Lbl_Goods->setText(amountText(totals.netAmount));
    c.Lbl_Disc_Amt->setText(amountText(totals.discount));
    c.Lbl_Del_Amt->setText(amountText(totals.delivery));
    c.Lbl_ST_Amt->setText(amountText(totals.salesTax));
    c.Lbl_CST_Amt->setText(amountText(totals.cst));
    c.Lbl_Sur_Amt->setText(amountText(totals.surcharge));
    t.Lbl_Round_Off->setText(amountText(totals.roundOff));
    t.Lbl_Tot_Amt->setText(amountText(totals.total));
}

std::vector<vouchers::SalesLine> salesGridLines(const GridEditor* g) {
    using S = SalesColumns;
    std::vector<vouchers::SalesLine> lines;
    // Rows are read from 1 through rowCount(), giving one SalesLine per row in grid order. Codes
    // and counts come from integer() and weights and rate from money().
    for (int r = 1; r <= g->rowCount(); ++r) {
        vouchers::SalesLine l;
        l.Code_It = g->integer(r, S::ColCodeIt);
        l.Code_Gard = g->integer(r, S::ColCodeGard);
        l.Code_Grad = g->integer(r, S::ColCodeGrad);
        // Only the item code is trimmed; the names and the invoice are copied as shown.
        l.It_Code = g->cell(r, S::ColItemCode).trimmed();
        l.Gard_Name = g->cell(r, S::ColGarden);
        l.Grad_Name = g->cell(r, S::ColGrade);
        l.Invoice = g->cell(r, S::ColInvoice);
        l.Pkg = int(g->integer(r, S::ColPkg));
        l.Per_Chest = g->money(r, S::ColKg);
        l.Short = g->money(r, S::ColShort);
        l.Rate = g->money(r, S::ColRate);
        l.Pending = int(g->integer(r, S::ColPending));
        lines.push_back(l);
    }
    return lines;
}

void loadSalesGridLines(GridEditor* grid, const std::vector<vouchers::SalesLine>& lines) {
    using S = SalesColumns;
    QList<QStringList> rows;
    for (const vouchers::SalesLine& l : lines) {
        QStringList r;
        // Every cell starts blank, so the worked-out columns (Total Kg, Net, Amount) load empty
        // until the totals run.
        for (int c = 0; c < S::ColumnCount; ++c) r << QString();
        r[S::ColCodeIt] = QString::number(l.Code_It);
        r[S::ColCodeGard] = QString::number(l.Code_Gard);
        r[S::ColCodeGrad] = QString::number(l.Code_Grad);
        r[S::ColItemCode] = l.It_Code;
        r[S::ColGarden] = l.Gard_Name;
        r[S::ColGrade] = l.Grad_Name;
        r[S::ColInvoice] = l.Invoice;
        r[S::ColPkg] = QString::number(l.Pkg);
        // Kg per chest and short keep one decimal and the rate keeps two, e.g. "24.5", "-0.5" and
        // "312.00".
        r[S::ColKg] = l.Per_Chest.toString(1);
        r[S::ColShort] = l.Short.toString(1);
        r[S::ColRate] = l.Rate.toString(2);
        r[S::ColPending] = QString::number(l.Pending);
        rows << r;
    }
    loadGridRows(grid, rows);
}

SalesGridStrip setUpSalesGrid(GridEditor* g, GridColumn::Check itemCode, GridColumn::Check pkg,
                              std::function<void()> totals, const QString& srCaption) {
    using S = SalesColumns;
    g->setColumns(salesGridColumns(std::move(itemCode), std::move(pkg)));
    // The names take the room the window gives.
    QHeaderView* heading = g->table()->horizontalHeader();
    // Garden and grade stretch to take the width the window gives, while the other columns keep
    // their widths.
    heading->setSectionResizeMode(S::ColGarden, QHeaderView::Stretch);
    heading->setSectionResizeMode(S::ColGrade, QHeaderView::Stretch);
    g->setTotals(std::move(totals));
    // Relabels the serial-number heading only when the grid has a child named Label_SrNo.
    if (auto* sr = g->findChild<QLabel*>(QStringLiteral("Label_SrNo"))) sr->setText(srCaption);

    // Sums under their columns, between the grid and its buttons.
    SalesGridStrip s = addSalesSums(g->table(), g, QStringLiteral("Total"),
                                    {QStringLiteral("Lbl_Tot_Pkg"), QStringLiteral("Lbl_Tot_Kg"),
                                     QStringLiteral("Lbl_Tot_Short"), QStringLiteral("Lbl_Tot_Net"),
                                     QStringLiteral("Lbl_Net_Amt")});
    // Index 1 in the grid's vertical layout puts the bar after its first item. A grid with any
    // other layout gets no bar placed.
    if (auto* lay = qobject_cast<QVBoxLayout*>(g->layout())) lay->insertWidget(1, s.bar);
    return s;
}

SalesGridStrip addSalesSums(QTableWidget* table, QWidget* parent, const QString& caption,
                            const std::array<QString, 5>& names, int offset) {
    using S = SalesColumns;
    using Look = GridTotalsBar::Look;
    SalesGridStrip s;
    s.bar = new GridTotalsBar(table, parent);
    s.bar->setObjectName(QStringLiteral("Fra_Sums"));
    // offset shifts every sum left by that many columns, for a table laid out like the sales grid
    // without its first offset columns. The caption shares the Pkg column.
    s.bar->addCaption(S::ColPkg - offset, caption);
    // Each widest string sets how much room its column must keep for the sum to fit.
    s.pkg = s.bar->addTotal(S::ColPkg - offset, names[0], Look::Framed, widest::kChests);
    s.kg = s.bar->addTotal(S::ColTotalKg - offset, names[1], Look::Framed, widest::kKg);
    s.shortKg = s.bar->addTotal(S::ColShort - offset, names[2], Look::Framed, widest::kSignedKg);
    s.net = s.bar->addTotal(S::ColNet - offset, names[3], Look::Framed, widest::kKg);
    s.amount = s.bar->addTotal(S::ColAmount - offset, names[4], Look::Framed, widest::kAmount);
    return s;
}

void showSalesGridTotals(const SalesGridStrip& strip, int chests, data::Money totalKg,
                         data::Money shortKg, data::Money netKg, data::Money amount) {
    strip.pkg->setText(QString::number(chests));
    // Weights show one decimal, and the amount goes through amountText like the other money
    // totals.
    strip.kg->setText(totalKg.toString(1));
    strip.shortKg->setText(shortKg.toString(1));
    strip.net->setText(netKg.toString(1));
    strip.amount->setText(amountText(amount));
}

bool ownLotTypedAgain(const GridEditor* g, int row, const QString& typed, QString& text) {
    using S = SalesColumns;
    // A row whose Code_It is 0 holds no lot yet, so no typed text can match it.
    if (g->integer(row, S::ColCodeIt) == 0 ||
        typed.compare(g->cell(row, S::ColItemCode).trimmed(), Qt::CaseInsensitive) != 0)
        return false;
    // Text gets the stored cell untrimmed. Typing "abc" on a row holding " ABC" returns true with
    // text " ABC".
    text = g->cell(row, S::ColItemCode);
    return true;
}

void fillSalesGridLot(GridEditor* g, int row, const vouchers::SalesLine& lot) {
    using S = SalesColumns;
    g->setCellText(row, S::ColCodeIt, QString::number(lot.Code_It));
    g->setCellText(row, S::ColCodeGard, QString::number(lot.Code_Gard));
    g->setCellText(row, S::ColCodeGrad, QString::number(lot.Code_Grad));
    g->setCellText(row, S::ColItemCode, lot.It_Code);
    g->setCellText(row, S::ColGarden, lot.Gard_Name);
    g->setCellText(row, S::ColGrade, lot.Grad_Name);
    g->setCellText(row, S::ColInvoice, lot.Invoice);
    // Pkg, Short and Rate are left as they are for the clerk to type, and Kg per chest is set
    // through setMoney.
    g->setMoney(row, S::ColKg, lot.Per_Chest);
    g->setCellText(row, S::ColPending, QString::number(lot.Pending));
}

}  // namespace quill::ui
