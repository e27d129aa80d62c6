/*
 * Builds and drives the sales bill window on VoucherForm. The constructor lays out header, lines
 * grid, charge, broker and total boxes, adding a GST strip and PDF button in a GST year, then
 * wires the checks, the reactions and the Enter order before starting to browse. The base calls
 * the overrides here: listVouchers and showVoucher to browse, prepareAdd and prepareChange to
 * begin entry, saveToCore to store through vouchers::saveSalesBill, and tellRefusal to report what
 * that store refused. gatherBill turns the boxes and grid into a SalesBill, and computeTotals,
 * prepareChange and saveToCore each start from it. prepareAdd resets the remembered numbers,
 * applied codes and typed-date flags, while prepareChange sets them from the bill on screen.
 */
#include "ui/vouchers/frm_sales.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/companies.h"
#include "app/session.h"
#include "gst/gst_masters.h"
#include "gst/gst_preview.h"
#include "gst/tax_invoice_data.h"
#include "masters/accounts.h"
#include "ui/app/form_registry.h"
#include "ui/forms/amounts.h"
#include "ui/forms/field_checks.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/grid_totals_bar.h"
#include "ui/forms/messages.h"
#include "ui/forms/written_files.h"
#include "ui/reports/document_printing.h"
#include "ui/reports/output/tax_invoice_pdf.h"
#include "ui/vouchers/return_gst.h"
#include "ui/vouchers/voucher_parts.h"
#include "vouchers/purchase_store.h"
#include "vouchers/sales_store.h"
#include "vouchers/sales_totals.h"

namespace quill::ui {

using data::Money;
using data::Refusal;
using vouchers::SalesBill;
using vouchers::SalesLine;

namespace {

const bool registered = registerWindow<FrmSales>(QStringLiteral("FrmSales"));

}  // namespace

// buildWindow comes first because it installs the lines grid that buildGrid reads through grid().
// setTabOrderChain comes after both, since it names their widgets and m_print.
FrmSales::FrmSales(app::Session& session, QWidget* parent)
    : VoucherForm(session, parent), m_session(session) {
    (void)registered;
    setCoreDelete(&vouchers::deleteSalesBill);
    setObjectName(QStringLiteral("FrmSales"));
    setWindowTitle(QStringLiteral("Sales"));
    buildWindow();
    buildGrid();
    buildChecks();
    connectReactions();
    setTabOrderChain();
    setFirstBox(m_h.txt_Vch);
    // These columns are what Find offers for searching the year's bills.
    setFindColumns({QStringLiteral("Inv_No"), QStringLiteral("Ac_Name"), QStringLiteral("City"),
                    QStringLiteral("Inv_Date"), QStringLiteral("Amount"),
                    QStringLiteral("Billdate")});
    setNoVoucherText(QStringLiteral("No Record Exist"));
    setReturnMenu(QStringLiteral("M2"));
    startBrowsing();
    // A new bill starts with the category of the bill shown last.
    if (currentSerial() != 0) m_lastCategory = m_h.cmb_Category->currentIndex();
}

QString FrmSales::writeInvoicePdf() {
    // Returns empty with no message while a bill is being entered or none is shown.
    if (isEntryMode() || currentSerial() == 0) return QString();
    const QString vch = m_h.txt_Vch->text().trimmed();
    QString error;
    QString path;
    try {
        const auto co =
            app::loadCompany(m_session.db(), m_session.login().Co_Code, m_session.login().Co_Year);
        // A missing company and a bill without tax invoice data both end in the same "no GST"
        // warning.
        const auto invoice =
            co ? gst::loadTaxInvoice(m_session.db(), *co, currentSerial()) : std::nullopt;
        if (!invoice) {
            error = QStringLiteral("This Bill Carries No GST");
        } else {
            // The '/' is replaced across the whole name, so a number such as "S/12" gives
            // "TaxInvoice-S-12.pdf" inside the data folder instead of a subfolder path.
            path = QDir(m_session.folder().dir())
                       .filePath(QString("TaxInvoice-%1.pdf").arg(vch).replace('/', '-'));
            const reports::FileResult written = writeTaxInvoicePdf(path, *invoice);
            if (!written.ok) error = written.error;
        }
    } catch (const data::DbError& e) {
        error = e.message();
    }
    // Any error, whether from the database, the lookup or the writer, is warned about and yields
    // an empty path; only success announces and returns the path.
    if (!error.isEmpty()) {
        Messages::warning(this, caption(), error);
        return QString();
    }
    announceWrittenFile(path);
    return path;
}

// ---- building ----

void FrmSales::buildWindow() {
    // A bill being browsed stays readable in its disabled boxes.
    setStyleSheet(
        styleSheet() +
        QStringLiteral(" QLineEdit:disabled, QComboBox:disabled, QAbstractSpinBox:disabled,"
                       " QTableWidget:disabled { color: rgb(40, 40, 40); }"));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(10, 8, 10, 8);
    lay->setSpacing(8);
    m_h = buildSalesHeader(this);
    lay->addWidget(m_h.box);

    // The grid is given a minimum height; at layout stretch 1 it also takes any extra height.
    auto* grid = new GridEditor(this);
    grid->setMinimumHeight(twipsToPixels(2600));
    setLinesGrid(grid);
    lay->addWidget(grid, 1);

    m_c = buildSalesCharges(this);
    m_k = buildSalesBroker(this);
    m_t = buildSalesTotal(this);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    // The charge, broker and total boxes share the row's width in the ratio 5 : 4 : 2.
    bottom->addWidget(m_c.box, 5);
    bottom->addWidget(m_k.box, 4);
    bottom->addWidget(m_t.box, 2);
    lay->addLayout(bottom);
    // A year under GST: the tax by head beside the bill amount; no sales tax, C.S.T. or
    // surcharge.
    m_gstYear = signedInYearIsGst(m_session);
    if (m_gstYear) {
        m_gst = buildGstStrip(this);
        // Index 2 places the GST strip between the broker box and the total box.
        bottom->insertWidget(2, m_gst.box, 2);
        for (QWidget* w : {m_c.Txt_ST_Prc, m_c.Txt_CST_Prc, m_c.Txt_Sur_Chg}) hideWithItsRow(w);
    }

    // The buttons, then browsing.
    // Print: the bill shown, as its invoice, to the printer.
    m_print = new QPushButton(QStringLiteral("Print"), this);
    m_print->setObjectName(QStringLiteral("CmdPrint"));
    m_print->setAutoDefault(false);
    connect(m_print, &QPushButton::clicked, this, [this] {
        // The button does nothing while a bill is being entered or when none is shown; the shown
        // number is passed twice to printDocument.
        if (isEntryMode() || currentSerial() == 0) return;
        const QString vch = m_h.txt_Vch->text().trimmed();
        printDocument(m_session, this, caption(), QStringLiteral("INVOICE"), vch, vch);
    });
    QList<QPushButton*> own{m_print};
    // A year under GST: the tax invoice of the bill shown as an A4 PDF in the data folder.
    if (m_gstYear) {
        m_pdf = new QPushButton(QStringLiteral("PDF"), this);
        m_pdf->setObjectName(QStringLiteral("CmdPdf"));
        m_pdf->setAutoDefault(false);
        connect(m_pdf, &QPushButton::clicked, this, [this] { writeInvoicePdf(); });
        own.append(m_pdf);
    }
    const ButtonRow buttons = buildButtonRow(this, own);
    lay->addWidget(buttons.widget);
    setBrowseControls(buttons.scan, buttons.position);
}

void FrmSales::buildGrid() {
    GridEditor* g = grid();
    m_strip = setUpSalesGrid(
        g, [this](int row, QString& text) { return checkItemCode(row, text); },
        [this](int row, QString& text) { return checkPkg(row, text); }, [this] { computeTotals(); },
        QStringLiteral("Sr.No :"));

    m_pending = new QLabel(g);
    m_pending->setObjectName(QStringLiteral("Lbl_Pending"));
    // count() - 1 puts the pending label just before the bar's last widget.
    g->buttonBar()->insertWidget(g->buttonBar()->count() - 1, m_pending);
    connect(g, &GridEditor::currentCellChanged, this, [this] { showCurrentPending(); });
}

// What follows the boxes as they are typed: the totals, the due date, the tax boxes of the
// category, and whether the challan and L.R. dates were typed.
void FrmSales::connectReactions() {
    // Every charge box and the brokerage rate recompute the totals on each typed change.
    for (QLineEdit* b : {m_c.Txt_Prc_Less, m_c.Txt_Deli, m_c.Txt_Oth_Chg, m_c.Txt_ST_Prc,
                         m_c.Txt_CST_Prc, m_c.Txt_Sur_Chg, m_c.Txt_AddLess, m_k.Txt_Brokerage})
        connect(b, &QLineEdit::textEdited, this, [this] { computeTotals(); });
    // A typed sales-tax % also reapplies the category's rules, but without emptying boxes.
    connect(m_c.Txt_ST_Prc, &QLineEdit::textEdited, this, [this] { applyCategoryRules(false); });
    // The basis combo is skipped while a bill is being filled into the boxes, so loading does not
    // recompute halfway through.
    connect(m_k.CmbBrkg, &QComboBox::currentIndexChanged, this, [this] {
        if (!isFilling()) computeTotals();
    });
    // Only an entry the user makes reapplies the category rules, and that path empties the boxes
    // the category does not use.
    connect(m_h.cmb_Category, &QComboBox::currentIndexChanged, this, [this] {
        if (isFilling() || !isEntryMode()) return;
        applyCategoryRules(true);
        computeTotals();
    });
    // The flags are cleared by prepareAdd and set by prepareChange; only typing sets them in
    // between.
    connect(m_h.dtp_Chl_Date, &QLineEdit::textEdited, this, [this] { m_chlDateTyped = true; });
    connect(m_h.dtp_Lr_Date, &QLineEdit::textEdited, this, [this] { m_lrDateTyped = true; });
    connect(m_h.Num_Duedays, &QLineEdit::textChanged, this, [this] { updateDueDate(); });
    connect(m_h.dtp_Bill_Date, &QDateEdit::dateChanged, this, [this] { updateDueDate(); });
}

// Enter visits the header in the design's order, then the lines, then the charges and the
// brokerage; from the detail "&Add" button Tab goes on to the charges, and Enter from the
// brokerage date lands on "&Save".
void FrmSales::setTabOrderChain() {
    using B = StandardButton;
    const QList<QWidget*> chain = {m_h.txt_Vch,         m_h.dtp_Bill_Date, m_h.Num_Ac_Code,
                                   m_h.cmb_Category,    m_h.txt_Chl_No,    m_h.dtp_Chl_Date,
                                   m_h.txt_Lr_No,       m_h.dtp_Lr_Date,   m_h.Num_Duedays,
                                   m_h.txt_Transport,   m_h.Num_Sl_Code,   grid()->table(),
                                   grid()->addButton(), m_c.Txt_Prc_Less,  m_c.Txt_Deli,
                                   m_c.Txt_Oth_Chg,     m_c.Txt_ST_Prc,    m_c.Txt_CST_Prc,
                                   m_c.Txt_Sur_Chg,     m_c.Txt_AddLess,   m_k.Txt_Broker,
                                   m_k.Txt_Brokerage,   m_k.CmbBrkg,       m_k.dtp_Brdate,
                                   button(B::Save),     button(B::Cancel), grid()->deleteButton(),
                                   button(B::Add),      button(B::Change), button(B::Delete),
                                   button(B::Find),     button(B::Exit),   m_print,
                                   button(B::First),    scrollBar(),       button(B::Last)};
    // Each widget is chained to the one before it, so Tab follows the list from the voucher number
    // through to Last.
    for (int i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// ---- the bill in and out of the boxes ----

std::vector<VoucherEntry> FrmSales::listVouchers() {
    const app::LoginInfo& login = m_session.login();
    std::vector<VoucherEntry> out;
    // Each listed bill becomes one browse entry of number, voucher, date, party, city and amount.
    for (const vouchers::SalesListEntry& e :
         vouchers::listSalesBills(m_session.db(), login.Co_Code, login.Co_Year))
        out.push_back({e.Bill_No, e.Vch, e.Bill_Date, e.Ac_Name, e.City, e.Tot_Amt});
    return out;
}

QString FrmSales::accountName(qint64 code) const {
    // Codes of zero or below return empty without a lookup; an unknown code is empty as well.
    if (code <= 0) return QString();
    if (auto a = masters::findAccount(m_session.db(), code)) return a->Ac_Name;
    return QString();
}

bool FrmSales::showVoucher(qint64 serial) {
    std::optional<SalesBill> found;
    // loadOfYear reports its own failure, and the bill on screen stays as it was.
    if (!loadOfYear(this, caption(), m_session, found, &vouchers::loadSalesBill, serial))
        return false;
    const SalesBill& bill = *found;
    try {
        showSalesHeader(m_h, bill);
        m_h.Lbl_Ac_Name->setText(accountName(bill.Code_Ac));
        const QString slName = accountName(bill.Sl_Code);
        // An empty name, whether for code 0 or an unknown code, is shown as not found.
        m_h.Lbl_Sl_Name->setText(slName.isEmpty() ? QStringLiteral("### Not Found ###") : slName);
        showSalesCharges(m_c, bill);
        if (bill.BK_Code > 0) {
            m_k.Txt_Broker->setText(QString::number(bill.BK_Code));
            m_k.Lbl_Broker_Name->setText(accountName(bill.BK_Code));
            m_k.Txt_Brokerage->setText(bill.Bk_Prc.toString(2));
            // The basis index follows gatherBill's mapping: no brokerage amount gives -1 (nothing
            // chosen), AMT gives 1, and anything else gives 0 (PKG).
            const bool withBasis = !bill.Bk_Amt.isZero();
            m_k.CmbBrkg->setCurrentIndex(!withBasis                                      ? -1
                                         : bill.basis() == vouchers::BrokerageBasis::AMT ? 1
                                                                                         : 0);
            m_k.dtp_Brdate->setText(dateText(bill.Bk_Date));
        } else {
            m_k.Txt_Broker->setText(QStringLiteral("0"));
            m_k.Lbl_Broker_Name->clear();
            m_k.Txt_Brokerage->clear();
            m_k.CmbBrkg->setCurrentIndex(-1);
            m_k.dtp_Brdate->clear();
        }
    } catch (const data::DbError& e) {
        Messages::warning(this, caption(), e.message());
    }
    updateDueDate();
    loadLines(bill.lines);
    computeTotals();
    return true;
}

void FrmSales::showNoVoucher() {
    for (QLabel* l : {m_h.Lbl_Ac_Name, m_h.Lbl_Sl_Name, m_k.Lbl_Broker_Name, m_c.Lbl_Disc_Amt,
                      m_c.Lbl_Del_Amt, m_c.Lbl_ST_Amt, m_c.Lbl_CST_Amt, m_c.Lbl_Sur_Amt,
                      m_t.Lbl_Round_Off, m_t.Lbl_Tot_Amt, m_t.Lbl_Goods, m_k.Lbl_Bk_Amt})
        l->clear();
    grid()->reset();
    computeTotals();
}

bool FrmSales::prepareAdd() {
    const app::LoginInfo& login = m_session.login();
    qint64 billNo = 0;
    QString vch;
    // The sales account stays from the bill shown; the first bill takes the parameters'.
    QString slCode = m_h.Num_Sl_Code->text();
    QString slName = m_h.Lbl_Sl_Name->text();
    // The numbers and the parameter account are fetched before anything is cleared, so a failure
    // leaves the shown bill untouched.
    if (!coreCall(this, caption(), [&] {
            billNo = vouchers::nextSalesBillNo(m_session.db(), login.Co_Code, login.Co_Year);
            vch = vouchers::nextSalesVch(m_session.db(), login.Co_Code, login.Co_Year);
            if (slCode.trimmed().isEmpty()) {
                const qint64 parameter = vouchers::purchaseLotAccounts(m_session.db()).Sl_Code;
                // The parameter's sales account is taken only if that account exists; otherwise
                // the box stays empty.
                if (const auto account = masters::findAccount(m_session.db(), parameter)) {
                    slCode = QString::number(parameter);
                    slName = account->Ac_Name;
                }
            }
        }))
        return false;
    ClearScreen();
    showNoVoucher();
    m_h.Num_Sl_Code->setText(slCode);
    m_h.Lbl_Sl_Name->setText(slName);
    m_h.Txt_BillNo->setText(QString::number(billNo));
    m_h.txt_Vch->setText(vch);
    // m_proposedVch is what saveToCore passes on Add.
    m_proposedVch = vch;
    m_enteredVch = vch;
    m_storedLots.clear();
    m_appliedBroker = 0;
    m_appliedParty = 0;
    m_chlDateTyped = false;
    m_lrDateTyped = false;
    const QDate date = vouchers::defaultSalesBillDate(login, today());
    m_h.dtp_Bill_Date->setDate(date);
    m_h.dtp_Chl_Date->setText(dateText(date));
    m_h.dtp_Lr_Date->setText(dateText(date));
    // m_lastCategory starts at -1, so the first bill of a session takes Resale.
    m_h.cmb_Category->setCurrentIndex(m_lastCategory >= 0 ? m_lastCategory
                                                          : int(vouchers::SalesCategory::Resale));
    // A GST year leaves the surcharge blank, since its box is hidden there.
    m_c.Txt_Sur_Chg->setText(m_gstYear ? QString()
                                       : vouchers::kDefaultSurchargePercent.toString(2));
    updateDueDate();
    computeTotals();
    return true;
}

bool FrmSales::prepareChange() {
    SalesBill bill = gatherBill();
    // Both calls run in one coreCall; if either fails, Change does not begin.
    if (!coreCall(this, caption(), [&] {
            m_storedLots =
                vouchers::storedBillLots(m_session.db(), bill.Co_Code, bill.Co_Year, bill.Bill_No);
            vouchers::setChangePending(m_session.db(), bill);
        }))
        return false;
    // Each line's Pending, as the bill holds it after setChangePending, goes into grid row i + 1
    // (data rows start at 1), bounded by both the line count and the row count.
    for (size_t i = 0; i < bill.lines.size() && int(i) < grid()->rowCount(); ++i)
        grid()->setCell(int(i) + 1, ColPending, QString::number(bill.lines[i].Pending));
    m_enteredVch = m_h.txt_Vch->text().trimmed();
    m_proposedVch.clear();
    m_appliedBroker = bill.BK_Code;
    m_appliedParty = bill.Code_Ac;
    // A stored bill's challan and L.R. dates count as already typed.
    m_chlDateTyped = true;
    m_lrDateTyped = true;
    return true;
}

void FrmSales::modeSwitched() {
    // m_pdf exists only in a GST year, so both buttons are null-checked; each is usable only while
    // browsing.
    if (m_print) m_print->setEnabled(!isEntryMode());
    if (m_pdf) m_pdf->setEnabled(!isEntryMode());
    if (isEntryMode()) {
        // Add empties the boxes the category does not use, while Change keeps the stored values.
        applyCategoryRules(mode() == kAdd);
        setBrokerageEnabled(m_k.Txt_Broker->text().toLongLong() > 0);
    }
    showCurrentPending();
}

VoucherSaved FrmSales::saveToCore(bool adding) {
    SalesBill bill = gatherBill();
    // A brokerage without its date is the bill's.
    if (bill.BK_Code > 0 && !bill.Bk_Prc.isZero() && !bill.Bk_Date.isValid()) {
        bill.Bk_Date = bill.Bill_Date;
        m_k.dtp_Brdate->setText(dateText(bill.Bk_Date));
    }
    const vouchers::SalesSaveResult result =
        vouchers::saveSalesBill(m_session.db(), m_session.login(), bill,
                                adding ? vouchers::SalesMode::Add : vouchers::SalesMode::Change,
                                adding ? m_proposedVch : QString());
    // The category is remembered only when the save succeeded.
    if (result.ok()) m_lastCategory = result.saved.Category;
    return savedFrom(result, result.saved.Bill_No);
}

// A bill without lines is told in an error box; a Consignment bill without a sales-tax % in a
// plain one, and its box is emptied.
void FrmSales::tellRefusal(const Refusal& refusal) {
    // Both the field name and the exact message text must match, spaces included.
    if (refusal.field == m_c.Txt_ST_Prc->objectName() &&
        refusal.message == QLatin1String("Enter Sales Tax Percentage")) {
        Messages::plain(this, caption(), refusal.message);
        m_c.Txt_ST_Prc->clear();
        return;
    }
    if (refusal.message == QLatin1String(" Atleast one Item must be entered ")) {
        Messages::critical(this, caption(), refusal.message);
        return;
    }
    VoucherForm::tellRefusal(refusal);
}

SalesBill FrmSales::gatherBill() const {
    const app::LoginInfo& login = m_session.login();
    SalesBill b;
    b.Co_Code = login.Co_Code;
    b.Co_Year = login.Co_Year;
    gatherSalesHeader(m_h, b);
    gatherSalesCharges(m_c, b);
    gatherSalesBroker(m_k, b);
    // Combo index 0 gives PKG, 1 gives AMT, and no selection gives empty. The basis is set only
    // when a broker is named.
    if (b.BK_Code > 0)
        b.Brkg_Amt = m_k.CmbBrkg->currentIndex() == 0   ? QStringLiteral("PKG")
                     : m_k.CmbBrkg->currentIndex() == 1 ? QStringLiteral("AMT")
                                                        : QString();
    b.lines = gatherLines();
    return b;
}

// ---- lines and totals ----

std::vector<SalesLine> FrmSales::gatherLines() const { return salesGridLines(grid()); }

void FrmSales::fillLine(int row, const SalesLine& line) {
    fillSalesGridLot(grid(), row, line);
    // A short weight is shown only when it is above zero.
    if (line.Short > Money()) grid()->setMoney(row, ColShort, line.Short);
}

void FrmSales::loadLines(const std::vector<SalesLine>& lines) { loadSalesGridLines(grid(), lines); }

void FrmSales::computeTotals() {
    // Signals can fire while the window is still being built; until buildGrid creates the strip's
    // bar, nothing is computed.
    if (!m_strip.bar) return;
    const SalesBill bill = gatherBill();
    const vouchers::SalesTotals t = vouchers::computeSalesTotals(bill);
    GridEditor* g = grid();
    // Computed line i is written to grid row i + 1, for only as many rows as both sides have.
    for (size_t i = 0; i < t.lines.size() && int(i) < g->rowCount(); ++i) {
        const int r = int(i) + 1;
        g->setMoney(r, ColTotalKg, t.lines[i].totalKg);
        g->setMoney(r, ColNet, t.lines[i].net);
        g->setMoney(r, ColAmount, t.lines[i].amount);
    }
    showSalesGridTotals(m_strip, t.chests, t.totalKg, t.shortKg, t.netKg, t.netAmount);
    showSalesTotals(m_c, m_t, t);
    m_k.Lbl_Bk_Amt->setText(bill.BK_Code > 0 && bill.basis() != vouchers::BrokerageBasis::None
                                ? amountText(t.brokerage)
                                : QString());
    // Outside a GST year, the totals above are final.
    if (!m_gstYear) return;
    const auto tax = showTaxPreview(
        m_gst, [&] { return gst::salesTaxPreview(m_session.db(), m_session.login(), bill); });
    // With no tax preview, the non-GST totals already shown stay; with one, the GST totals and its
    // brokerage replace them.
    if (!tax) return;
    showSalesGstTotals(m_t, *tax);
    if (bill.BK_Code > 0 && bill.basis() != vouchers::BrokerageBasis::None)
        m_k.Lbl_Bk_Amt->setText(amountText(tax->brokerage));
}

void FrmSales::updateDueDate() {
    // Example: a bill date of 1 May and 15 due days shows 16 May. An invalid bill date blanks the
    // due date, and non-numeric days read as 0.
    const QDate date = m_h.dtp_Bill_Date->date();
    m_h.dtp_Rec_Date->setText(
        date.isValid() ? dateText(date.addDays(m_h.Num_Duedays->text().toInt())) : QString());
}

void FrmSales::showCurrentPending() {
    const int row = grid()->currentRow();
    // The label is cleared on no data row, a row without an item code, or in view mode.
    if (row < 1 || grid()->integer(row, ColCodeIt) == 0 || isViewMode()) {
        m_pending->clear();
        return;
    }
    m_pending->setText(QStringLiteral("Pending : %1").arg(grid()->integer(row, ColPending)));
}

}  // namespace quill::ui
