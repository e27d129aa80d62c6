/*
 * Builds and runs the consignment entry window: a header with party, transport, freight, claim,
 * reserve, garden and dates sits over a lot grid whose shortage columns follow the purchase grid's
 * lot columns. The constructor builds the widgets, then attaches a check to each field, then
 * starts browsing from the number box. The checks depend on that order because they use the boxes
 * built first. showVoucher fills the boxes from a loaded consignment, prepareAdd clears them and
 * proposes a serial and a number, and saveToCore sends what gather reads back to the core.
 * computeTotals keeps each row's derived kilograms and the strip of column totals in step with the
 * grid.
 */
#include "ui/vouchers/frm_consignment.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "masters/accounts.h"
#include "masters/gardens.h"
#include "masters/grades.h"
#include "ui/app/form_registry.h"
#include "ui/app/mdi_main.h"
#include "ui/forms/amounts.h"
#include "ui/forms/field_checks.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/grid_totals_bar.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/vouchers/frm_con_status.h"
#include "ui/vouchers/purchase_parts.h"
#include "ui/vouchers/voucher_parts.h"

namespace quill::ui {

using data::Money;
using data::Refusal;
namespace cc = consignment_col;

namespace {

// Account codes put into an empty code box when a non-zero freight or claim amount is entered (see
// checkAmount).
constexpr qint64 kFreightAccount = 3;
constexpr qint64 kClaimAccount = 4;

// Runs at static initialisation so the window can be opened by its name; the constructor touches
// it so the variable counts as used.
const bool registered = registerWindow<FrmConsignmaent>(QStringLiteral("FrmConsignmaent"));

// Wraps twipsBox with a validator that accepts digits only, or, with amount set, digits with at
// most one point. For example "12.50" is accepted and "1a" is refused. Amount boxes are also
// right-aligned.
QLineEdit* digitsBox(const QString& name, int maxLength, int widthTwips, QWidget* parent,
                     bool amount = false) {
    QLineEdit* e = twipsBox(name, maxLength, widthTwips, parent);
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(amount ? QStringLiteral("\\d*\\.?\\d*") : QStringLiteral("\\d*")), e));
    if (amount) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

// The purchase grid's lot columns up to "Total Kg" (the garden is the header's), then the
// shortages of the consignment.
std::vector<GridColumn> columns(GridColumn::Check grade, GridColumn::Check shortage) {
    using K = GridColumn::Kind;
    // The shortage columns are numbered from the purchase grid's TotalKg, so the two layouts must
    // agree up to that column or every later index would be off.
    static_assert(cc::TotalKg == purchase_col::TotalKg);
    // Resizing to Count keeps the purchase definitions for the shared lot columns and adds slots
    // for the five shortage columns, which are filled in below.
    std::vector<GridColumn> c = purchaseGridColumns(nullptr, std::move(grade));
    c.resize(cc::Count);
    using G = GridColumn;
    // The garden is typed once in the header and copied into rows, so this column only shows a
    // code.
    c[cc::Garden] = G::code("Garden");
    c[cc::Grade].heading = "Grade";
    // Both shortage columns run the shortage callback when the user leaves them. That callback
    // keeps "Total Short Kg" equal to their sum.
    c[cc::Sample] = G::typed("Smpl Short", 900, 5, K::Decimal, 1).steps(2).checkedBy(shortage);
    c[cc::AfterSample] = G::figures("Total Kg", 1000, 1).refusedAs("After Sample");
    c[cc::Transport] = G::typed("Tnsprt Short", 1300, 3, K::Integer).checkedBy(shortage);
    c[cc::TotalShort] = G::typed("Total Short Kg", 1200, 4, K::Decimal, 1);
    c[cc::Net] = G::figures("Net Kg", 1500, 1);
    return c;
}

}  // namespace

// The base class receives deleteConsignment as the delete action for this window.
FrmConsignmaent::FrmConsignmaent(app::Session& session, QWidget* parent)
    : ConsignmentForm(session, parent, QStringLiteral("FrmConsignmaent"),
                      QStringLiteral("Consignment"), &vouchers::deleteConsignment) {
    (void)registered;
    // buildChecks attaches checks to the boxes that buildWindow creates, so it must run second.
    buildWindow();
    buildChecks();
    startConsignments(txt_Vch);
}

// Lays out the header, the grid and the entry buttons, then sets the tab order.
void FrmConsignmaent::buildWindow() {
    // Top line: account sale, browsing.
    QVBoxLayout* main = buildTop(QStringLiteral("Acc&ount Sale"), QStringLiteral("Cmd_AccountSale"),
                                 QStringLiteral("FrmCon_Status"), QStringLiteral("M213"));

    // Header.
    auto* header = new QGroupBox(QStringLiteral("Consignment Detail"), this);
    header->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(header);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);
    // Holds the internal serial that gather and the save read. It stays hidden because the user
    // works with the voucher number in txt_Vch.
    txt_Vchno = twipsBox("txt_Vchno", 10, 800, header);
    txt_Vchno->setVisible(false);
    txt_Vch = twipsBox("txt_Vch", 8, 1300, header);
    Txt_Ac_Code = digitsBox("Txt_Ac_Code", 6, 900, header);
    Lbl_AcName = sunkenName("Lbl_AcName", header, 3600);
    txt_Desp_From = twipsBox("txt_Desp_From", 35, 3600, header);
    txt_Transport = twipsBox("txt_Transport", 50, 4500, header);
    txt_Freight = digitsBox("txt_Freight", 10, 1300, header, true);
    // Freight, claim and reserve are money boxes, so they are registered as amount boxes in
    // addition to their validator.
    takesAmounts(txt_Freight);
    txt_fr_code = digitsBox("txt_fr_code", 6, 800, header);
    Lbl_FrName = sunkenName("Lbl_FrName", header, 2400);
    txt_Claim = digitsBox("txt_Claim", 10, 1300, header, true);
    takesAmounts(txt_Claim);
    txt_cl_code = digitsBox("txt_cl_code", 6, 800, header);
    Lbl_ClName = sunkenName("Lbl_ClName", header, 2400);
    txt_Reserve_Amt = digitsBox("txt_Reserve_Amt", 10, 1300, header, true);
    takesAmounts(txt_Reserve_Amt);
    txt_Sample = twipsBox("txt_Sample", 20, 2400, header);
    txt_Gard_Code = twipsBox("txt_Gard_Code", 4, 900, header);
    Lbl_GardName = sunkenName("Lbl_GardName", header, 3000);
    dtp_Arrival_Date = twipsBox("dtp_Arrival_Date", 10, 1300, header);
    txt_Ref_No = twipsBox("txt_Ref_No", 15, 1800, header);
    dtp_Ref_Date = twipsBox("dtp_Ref_Date", 10, 1300, header);
    txt_Desp_To = twipsBox("txt_Desp_To", 35, 3600, header);
    txt_Cn_No = twipsBox("txt_Cn_No", 20, 1800, header);
    dtp_Cn_Date = twipsBox("dtp_Cn_Date", 10, 1300, header);
    dtp_Bill_Date = twipsBox("dtp_Bill_Date", 10, 1300, header);
    dtp_Rec_Date = twipsBox("dtp_Rec_Date", 10, 1300, header);
    txt_Tot_Chest = digitsBox("txt_Tot_Chest", 4, 800, header);
    txt_Tot_Qty = digitsBox("txt_Tot_Qty", 8, 1200, header, true);

    int r = 0;
    // Adds one grid row with a right-aligned caption and widget in columns 0 and 1, plus an
    // optional second pair in columns 2 and 3. Passing a null widget leaves the right half empty.
    auto line = [&](const QString& left, QWidget* l, const QString& right, QWidget* rw) {
        g->addWidget(rightCaption(left, header), r, 0);
        g->addWidget(l, r, 1);
        if (rw) {
            g->addWidget(rightCaption(right, header), r, 2);
            g->addWidget(rw, r, 3);
        }
        ++r;
    };
    line("Con Tran No", txt_Vch, "Arrival  Date", dtp_Arrival_Date);
    line(
        "Party Code", sideBySide(header, {Txt_Ac_Code, Lbl_AcName}), "Ref No",
        sideBySide(header, {txt_Ref_No, new QLabel(QStringLiteral("Date"), header), dtp_Ref_Date}));
    line("Dispatch From", txt_Desp_From, "Dispatch To", txt_Desp_To);
    line("Transport", txt_Transport, "CN No",
         sideBySide(header, {txt_Cn_No, new QLabel(QStringLiteral("Date"), header), dtp_Cn_Date}));
    line("Freight", sideBySide(header, {txt_Freight, txt_fr_code, Lbl_FrName}), "Paid On",
         dtp_Bill_Date);
    line("Claim", sideBySide(header, {txt_Claim, txt_cl_code, Lbl_ClName}), "Revd On",
         dtp_Rec_Date);
    line(
        "Res Amt", txt_Reserve_Amt, "Chest",
        sideBySide(header, {txt_Tot_Chest, new QLabel(QStringLiteral("Kg"), header), txt_Tot_Qty}));
    line("Sample", txt_Sample, QString(), nullptr);
    line("Garden ", sideBySide(header, {txt_Gard_Code, Lbl_GardName}), QString(), nullptr);
    // The empty fifth column takes the extra width, so the caption pairs stay packed to the left.
    g->setColumnStretch(4, 1);
    main->addWidget(header);

    // Rows.
    auto* rows = new QGroupBox(QStringLiteral("Item Detail"), this);
    rows->setObjectName(QStringLiteral("Frame3"));
    auto* rowsLayout = new QVBoxLayout(rows);
    auto* grid = new GridEditor(rows);
    setLinesGrid(grid);
    setUpLotGrid(grid,
                 columns([this](int row, QString& text) { return checkGrade(row, text); },
                         [this](int row, QString& text) {
                             // Leaving a shortage sums both into "Total Short Kg".
                             const int col = this->grid()->currentColumn();
                             // The value being typed is not in the cell yet, so the current
                             // column's figure comes from text and the other one comes from the
                             // grid. For example, typing 2.5 in Sample while Transport holds 3
                             // sets Total Short Kg to 5.5.
                             const Money sample = col == cc::Sample
                                                      ? Money::val(text)
                                                      : this->grid()->money(row, cc::Sample);
                             const Money transport = col == cc::Transport
                                                         ? Money::val(text)
                                                         : this->grid()->money(row, cc::Transport);
                             this->grid()->setMoney(row, cc::TotalShort, sample + transport);
                             return true;
                         }),
                 [this] { computeTotals(); }, 6,
                 {{cc::Pkg, QStringLiteral("lbl_Pkg"), widest::kChests, &lbl_Pkg},
                  {cc::TotalKg, QStringLiteral("lbl_TotKg"), widest::kKg, &lbl_TotKg},
                  {cc::Sample, QStringLiteral("lbl_Smpl"), widest::kKg, &lbl_Smpl},
                  {cc::AfterSample, QStringLiteral("lbl_AfterSmpl"), widest::kKg, &lbl_AfterSmpl},
                  {cc::Transport, QStringLiteral("lbl_Tnsprt"), widest::kKg, &lbl_Tnsprt},
                  {cc::TotalShort, QStringLiteral("lbl_TotShort"), widest::kKg, &lbl_TotShort},
                  {cc::Net, QStringLiteral("lbl_Net"), widest::kKg, &lbl_Net}});
    grid->setKeyColumn(cc::Grade);
    grid->rowCounterCaption()->setText(QStringLiteral("Sr. No :"));
    QTableWidget* table = grid->table();
    rowsLayout->addWidget(grid);
    auto* remarks = new QHBoxLayout;
    txt_Remarks = twipsBox("txt_Remarks", 100, 9000, rows);
    remarks->addWidget(new QLabel(QStringLiteral("Remarks"), rows));
    remarks->addWidget(txt_Remarks);
    remarks->addStretch(1);
    rowsLayout->addLayout(remarks);
    main->addWidget(rows, 1);

    main->addLayout(buildEntryButtons(this));

    // Tab order runs down the header in the order the fields are read, then to the grid, the add
    // button, the remarks and Save.
    QList<QWidget*> chain = {txt_Vch,
                             dtp_Arrival_Date,
                             Txt_Ac_Code,
                             txt_Ref_No,
                             dtp_Ref_Date,
                             txt_Desp_From,
                             txt_Desp_To,
                             txt_Transport,
                             txt_Cn_No,
                             dtp_Cn_Date,
                             txt_Freight,
                             txt_fr_code,
                             dtp_Bill_Date,
                             txt_Claim,
                             txt_cl_code,
                             dtp_Rec_Date,
                             txt_Reserve_Amt,
                             txt_Tot_Chest,
                             txt_Tot_Qty,
                             txt_Sample,
                             txt_Gard_Code,
                             table,
                             grid->addButton(),
                             txt_Remarks,
                             button(StandardButton::Save)};
    chainTabOrder(chain);
}

void FrmConsignmaent::buildChecks() {
    // Each check runs when its box is left. A false result keeps the user in the box.
    checks()->add(txt_Vch, [this] { return checkNumber(); });
    checks()->add(Txt_Ac_Code, [this] { return checkConsignor(); });
    checks()->add(txt_Freight, [this] {
        return checkAmount(txt_Freight, txt_fr_code, Lbl_FrName, kFreightAccount);
    });
    checks()->add(txt_fr_code,
                  [this] { return checkAccount(txt_Freight, txt_fr_code, Lbl_FrName); });
    checks()->add(txt_Claim, [this] {
        return checkAmount(txt_Claim, txt_cl_code, Lbl_ClName, kClaimAccount);
    });
    checks()->add(txt_cl_code, [this] { return checkAccount(txt_Claim, txt_cl_code, Lbl_ClName); });
    checks()->add(txt_Reserve_Amt, [this] {
        // Rewrites whatever was typed as an amount with two decimals, so "150" becomes "150.00".
        // The field is never refused.
        txt_Reserve_Amt->setText(typedAmount(txt_Reserve_Amt->text()).toString(2));
        return true;
    });
    for (QLineEdit* d : {dtp_Arrival_Date, dtp_Ref_Date, dtp_Cn_Date, dtp_Bill_Date, dtp_Rec_Date})
        checks()->add(d, [this, d] { return checkDate(d); });
    checks()->add(txt_Gard_Code, [this] { return checkGarden(); });
}

// ---- the consignment in and out of the boxes ----

bool FrmConsignmaent::showVoucher(qint64 serial) {
    std::optional<vouchers::Consignment> found;
    // loadOfYear fills found. When it fails, the method returns false and the boxes are left as
    // they were.
    if (!loadOfYear(this, caption(), m_session, found, &vouchers::loadConsignment, serial))
        return false;
    const vouchers::Consignment& c = *found;
    txt_Vchno->setText(QString::number(c.Vch_No));
    txt_Vch->setText(c.Vch);
    // A zero account code shows as an empty box rather than "0". The same applies to the freight
    // and claim codes below.
    Txt_Ac_Code->setText(c.Code_Ac ? QString::number(c.Code_Ac) : QString());
    Lbl_AcName->setText(accountName(c.Code_Ac));
    txt_Desp_From->setText(c.Desp_From);
    txt_Desp_To->setText(c.Desp_To);
    txt_Transport->setText(c.Transport);
    txt_Freight->setText(c.Freight.toString(2));
    txt_fr_code->setText(c.Fr_Codeac ? QString::number(c.Fr_Codeac) : QString());
    Lbl_FrName->setText(accountName(c.Fr_Codeac));
    txt_Claim->setText(c.Claim.toString(2));
    txt_cl_code->setText(c.Cl_Codeac ? QString::number(c.Cl_Codeac) : QString());
    Lbl_ClName->setText(accountName(c.Cl_Codeac));
    txt_Reserve_Amt->setText(c.Reserve_Amt.toString(2));
    txt_Sample->setText(c.Sample);
    txt_Gard_Code->setText(c.Gard_Code);
    Lbl_GardName->setText(c.Gard_Name);
    dtp_Arrival_Date->setText(dateText(c.Arrival_Date));
    txt_Ref_No->setText(c.Ref_No);
    dtp_Ref_Date->setText(dateText(c.Ref_Date));
    txt_Cn_No->setText(c.Cn_No);
    dtp_Cn_Date->setText(dateText(c.Cn_Date));
    dtp_Bill_Date->setText(dateText(c.Bill_Date));
    dtp_Rec_Date->setText(dateText(c.Rec_Date));
    txt_Tot_Chest->setText(QString::number(c.Tot_Chest));
    txt_Tot_Qty->setText(c.Tot_Qty.toString(1));
    txt_Remarks->setText(c.Remarks);
    QList<QStringList> rows;
    for (const vouchers::ConsignmentRow& r : c.rows)
        rows << lotRowStart(r.Code_It, c.Code_Gard, r.Code_Grad, c.Gard_Code, r.Grad_Code,
                            r.Invoice, r.Pkg, r.Kg) +
                    QStringList{r.Smpl_Sort.toString(1), QStringLiteral("0"),
                                QString::number(r.TChest_Qty), r.T_Qty.toString(1),
                                QStringLiteral("0")};
    loadGridRows(grid(), rows);
    computeTotals();
    return true;
}

// Clears the name labels and the receiving place, which are not reset by the code shown here, then
// recomputes the totals strip from whatever rows the grid holds.
void FrmConsignmaent::showNoVoucher() {
    for (QLabel* l : {Lbl_AcName, Lbl_FrName, Lbl_ClName, Lbl_GardName}) l->clear();
    txt_Desp_To->clear();
    computeTotals();
}

QString FrmConsignmaent::accountName(qint64 code) const {
    return storedAccountName(m_session, code);
}

bool FrmConsignmaent::prepareAdd() {
    const app::LoginInfo& login = m_session.login();
    qint64 serial = 0;
    // The serial and the proposed number come from the core in one call. If that call fails, the
    // method returns before the screen is cleared, so the user's work is kept.
    if (!coreCall(this, caption(), [&] {
            serial = vouchers::nextConsignmentSerial(m_session.db(), login.Co_Code, login.Co_Year);
            m_proposedVch =
                vouchers::nextConsignmentNumber(m_session.db(), login.Co_Code, login.Co_Year);
        }))
        return false;
    // The name labels are cleared separately because they are labels, not entry boxes.
    ClearScreen();
    for (QLabel* l : {Lbl_AcName, Lbl_FrName, Lbl_ClName, Lbl_GardName}) l->clear();
    txt_Vchno->setText(QString::number(serial));
    txt_Vch->setText(m_proposedVch);
    // A new consignment starts with the default receiving place and with zero amounts, which
    // checkAmount and checkAccount accept without an account code.
    txt_Desp_To->setText(vouchers::consignmentReceivingPlace());
    for (QLineEdit* e : {txt_Freight, txt_Claim, txt_Reserve_Amt})
        e->setText(QStringLiteral("0.00"));
    computeTotals();
    return true;
}

// Nothing needs to be prepared before a change, so a change is always allowed to start.
bool FrmConsignmaent::prepareChange() { return true; }

VoucherSaved FrmConsignmaent::saveToCore(bool adding) {
    // Only an add hands over the number proposed in prepareAdd. A change passes an empty string
    // and keeps the voucher's existing number.
    const vouchers::ConsignmentSaveResult result = vouchers::saveConsignment(
        m_session.db(), m_session.login(), gather(),
        adding ? vouchers::ConsignmentMode::Add : vouchers::ConsignmentMode::Change,
        adding ? m_proposedVch : QString());
    return savedFrom(result, result.saved.Vch_No);
}

// Empty number boxes read as 0 because toLongLong returns 0 for empty text.
vouchers::Consignment FrmConsignmaent::gather() const {
    vouchers::Consignment c;
    c.Co_Code = m_session.login().Co_Code;
    c.Co_Year = m_session.login().Co_Year;
    c.Vch_No = txt_Vchno->text().toLongLong();
    c.Vch = txt_Vch->text().trimmed();
    c.Code_Ac = Txt_Ac_Code->text().toLongLong();
    c.Desp_From = txt_Desp_From->text().trimmed();
    c.Desp_To = txt_Desp_To->text().trimmed();
    c.Transport = txt_Transport->text().trimmed();
    c.Freight = typedAmount(txt_Freight->text());
    c.Fr_Codeac = txt_fr_code->text().toLongLong();
    c.Claim = typedAmount(txt_Claim->text());
    c.Cl_Codeac = txt_cl_code->text().toLongLong();
    c.Reserve_Amt = typedAmount(txt_Reserve_Amt->text());
    c.Sample = txt_Sample->text().trimmed();
    c.Gard_Code = txt_Gard_Code->text().trimmed();
    c.Arrival_Date = typedDate(dtp_Arrival_Date->text());
    c.Ref_No = txt_Ref_No->text().trimmed();
    c.Ref_Date = typedDate(dtp_Ref_Date->text());
    c.Cn_No = txt_Cn_No->text().trimmed();
    c.Cn_Date = typedDate(dtp_Cn_Date->text());
    c.Bill_Date = typedDate(dtp_Bill_Date->text());
    c.Rec_Date = typedDate(dtp_Rec_Date->text());
    c.Tot_Chest = txt_Tot_Chest->text().toInt();
    c.Tot_Qty = Money::val(txt_Tot_Qty->text());
    c.Remarks = txt_Remarks->text().trimmed();
    const GridEditor* g = grid();
    // Grid rows are numbered from 1. Total Kg, After Sample and Net are not read, because the core
    // can derive them again from the row's other figures.
    for (int r = 1; r <= g->rowCount(); ++r) {
        vouchers::ConsignmentRow row;
        row.Code_It = g->integer(r, cc::Code_It);
        row.Code_Grad = g->integer(r, cc::Code_Grad);
        row.Grad_Code = g->cell(r, cc::Grade).trimmed();
        row.Invoice = g->cell(r, cc::Invoice).trimmed();
        row.Pkg = int(g->integer(r, cc::Pkg));
        row.Kg = g->money(r, cc::Kg);
        row.Smpl_Sort = g->money(r, cc::Sample);
        // The integer transport shortage is stored as TChest_Qty, and Total Short Kg is stored as
        // T_Qty.
        row.TChest_Qty = int(g->integer(r, cc::Transport));
        row.T_Qty = g->money(r, cc::TotalShort);
        c.rows.push_back(row);
    }
    return c;
}

// Each row is rebuilt with only the figures the core needs, and consignmentRowTotals derives Total
// Kg, After Sample and Net. Those results are written back into the row and added to the running
// sums.
void FrmConsignmaent::computeTotals() {
    GridEditor* g = grid();
    int pkg = 0, transport = 0;
    Money total, sample, after, shortKg, net;
    for (int r = 1; r <= g->rowCount(); ++r) {
        vouchers::ConsignmentRow row;
        row.Pkg = int(g->integer(r, cc::Pkg));
        row.Kg = g->money(r, cc::Kg);
        row.Smpl_Sort = g->money(r, cc::Sample);
        row.T_Qty = g->money(r, cc::TotalShort);
        const vouchers::ConsignmentRowTotals t = vouchers::consignmentRowTotals(row);
        g->setMoney(r, cc::TotalKg, t.totalKg);
        g->setMoney(r, cc::AfterSample, t.afterSample);
        g->setMoney(r, cc::Net, t.netKg);
        pkg += row.Pkg;
        // The transport shortage is summed straight from the grid because the row totals do not
        // use it.
        transport += int(g->integer(r, cc::Transport));
        total += t.totalKg;
        sample += row.Smpl_Sort;
        after += t.afterSample;
        shortKg += row.T_Qty;
        net += t.netKg;
    }
    lbl_Pkg->setText(QString::number(pkg));
    lbl_TotKg->setText(total.toString(1));
    lbl_Smpl->setText(sample.toString(1));
    lbl_AfterSmpl->setText(after.toString(1));
    lbl_Tnsprt->setText(QString::number(transport));
    lbl_TotShort->setText(shortKg.toString(1));
    lbl_Net->setText(net.toString(1));
}

// ---- checks ----

bool FrmConsignmaent::checkNumber() {
    const QString vch = txt_Vch->text().trimmed();
    // An empty number passes here. Otherwise the number must be free in the year. In change mode
    // the voucher's own serial is excluded, so keeping its current number is not refused.
    if (vch.isEmpty()) return true;
    return numberFreeInYear(this, caption(), m_session, &vouchers::consignmentNumberTaken, vch,
                            mode() == kChange ? changeSerial() : -1);
}

bool FrmConsignmaent::checkConsignor() {
    const qint64 code = Txt_Ac_Code->text().toLongLong();
    // A blank consignor is let through while the form is being saved.
    if (isSaving() && code == 0) return true;
    const auto account =
        accountOrChosen(this, m_session, code, QStringLiteral("FIXACCT"), 4, /*anyType=*/true);
    // If the user picks nothing, the field passes only when the box was empty. A typed code that
    // matches no account keeps the user in the box.
    if (!account) return code == 0;
    // The code picked in the lookup replaces the typed code.
    if (account->Help_Code != code) Txt_Ac_Code->setText(QString::number(account->Help_Code));
    Lbl_AcName->setText(account->Help_Text);
    return true;
}

bool FrmConsignmaent::checkAmount(QLineEdit* amount, QLineEdit* account, QLabel* name,
                                  qint64 defaultAccount) {
    const Money value = typedAmount(amount->text());
    amount->setText(value.toString(2));
    // A zero amount needs no account, so its code and name are cleared. A non-zero amount with an
    // empty code gets the default account: typing 150 in Freight with no code gives "150.00" and
    // kFreightAccount with its name.
    if (value.isZero()) {
        account->clear();
        name->clear();
    } else if (account->text().trimmed().isEmpty()) {
        account->setText(QString::number(defaultAccount));
        name->setText(accountName(defaultAccount));
    }
    return true;
}

bool FrmConsignmaent::checkAccount(QLineEdit* amount, QLineEdit* account, QLabel* name) {
    // A zero amount makes the code box pass and clears it, which matches checkAmount.
    if (typedAmount(amount->text()).isZero()) {
        account->clear();
        name->clear();
        return true;
    }
    const qint64 code = account->text().toLongLong();
    // A non-zero amount needs an account. If the user leaves the lookup without choosing one, the
    // box is refused.
    const auto chosen = accountOrChosen(this, m_session, code, QStringLiteral("ACCOUNT"));
    if (!chosen) return false;
    if (chosen->Help_Code != code) account->setText(QString::number(chosen->Help_Code));
    name->setText(chosen->Help_Text);
    return true;
}

bool FrmConsignmaent::checkDate(QLineEdit* box) {
    // Dates are optional. A typed date must be valid, and it is rewritten in the standard display
    // form.
    if (box->text().trimmed().isEmpty()) return true;
    const QDate d = typedDate(box->text());
    if (!d.isValid()) return false;
    box->setText(dateText(d));
    return true;
}

bool FrmConsignmaent::checkGarden() {
    // Garden codes are compared in upper case. gardenOrNew either finds the garden or offers to
    // create it, and returns nothing if the user declines.
    const QString typed = txt_Gard_Code->text().trimmed().toUpper();
    if (typed.isEmpty()) return true;
    const std::optional<masters::Garden> garden = gardenOrNew(this, m_session, typed);
    if (!garden) return false;
    txt_Gard_Code->setText(garden->Gard_Code);
    Lbl_GardName->setText(garden->Gard_Name);
    GridEditor* g = grid();
    // Only rows that have a grade are lots, so only they receive the garden's code and internal
    // key. Blank rows are left untouched.
    for (int r = 1; r <= g->rowCount(); ++r)
        if (!g->cell(r, cc::Grade).trimmed().isEmpty()) {
            g->setCellText(r, cc::Code_Gard, QString::number(garden->Code_Gard));
            g->setCellText(r, cc::Garden, garden->Gard_Code);
        }
    return true;
}

bool FrmConsignmaent::checkGrade(int row, QString& text) {
    const QString typed = text.trimmed().toUpper();
    // Clearing a grade also clears the row's hidden grade key, so a blank row keeps no stale key.
    if (typed.isEmpty()) {
        grid()->setCellText(row, cc::Code_Grad, QString());
        return true;
    }
    const std::optional<masters::Grade> grade = gradeOrNew(this, m_session, typed);
    if (!grade) return false;
    // The stored grade code replaces what was typed. The row's visible garden column is copied
    // from the header box.
    text = grade->Grad_Code;
    grid()->setCellText(row, cc::Code_Grad, QString::number(grade->Code_Grad));
    grid()->setCellText(row, cc::Garden, txt_Gard_Code->text().trimmed());
    return true;
}

}  // namespace quill::ui
