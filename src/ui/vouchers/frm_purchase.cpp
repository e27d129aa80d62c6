/*
 * Builds and drives the purchase voucher window: header boxes, a lot grid with its totals and a
 * garden/grade names row, the charges box and, in a GST year, a tax strip. The VoucherForm
 * overrides carry a voucher between the core and the boxes: showVoucher fills every box from a
 * loaded voucher, prepareAdd asks the core for the next serial and number, gather reads the boxes
 * back into a PurchaseVoucher, and saveToCore hands that to the core. computeTotals, the grid's
 * callback, recomputes line and voucher totals from gather's snapshot and, when the net amount
 * moves during entry, recomputes percentage charges and a following round-off. Focus events seen
 * in eventFilter drive the charge and round-off boxes, while members carry the offered number, the
 * party last applied, the last category, the net last shown and whether the round-off follows.
 */
#include "ui/vouchers/frm_purchase.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "gst/gst_masters.h"
#include "gst/gst_preview.h"
#include "masters/accounts.h"
#include "masters/gardens.h"
#include "masters/grades.h"
#include "ui/app/form_registry.h"
#include "ui/forms/amounts.h"
#include "ui/forms/field_checks.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/grid_totals_bar.h"
#include "ui/forms/messages.h"
#include "ui/vouchers/voucher_parts.h"

namespace quill::ui {

using data::Money;
using data::Refusal;
namespace pc = purchase_col;

namespace {

// Registers the window under its name at start-up; the constructor's (void) use keeps the variable
// referenced.
const bool registered = registerWindow<FrmPurchase>(QStringLiteral("FrmPurchase"));

}  // namespace

FrmPurchase::FrmPurchase(app::Session& session, QWidget* parent)
    : VoucherForm(session, parent), m_session(session) {
    (void)registered;
    setCoreDelete(&vouchers::deletePurchase);
    setObjectName(QStringLiteral("FrmPurchase"));
    setWindowTitle(QStringLiteral("Purchase"));
    // The boxes must exist before the checks, the tab chain and the first box refer to them.
    buildWindow();
    buildChecks();
    setTabOrderChain();
    setFirstBox(m_h.txt_Vch);
    setFindColumns({QStringLiteral("Vch"), QStringLiteral("Ac_Name"), QStringLiteral("City"),
                    QStringLiteral("Vch_date"), QStringLiteral("Amount"),
                    QStringLiteral("Vchdate")});
    setReturnMenu(QStringLiteral("M2"));
    startBrowsing();
}

// ---- building ----

void FrmPurchase::buildWindow() {
    // A shown voucher is read in disabled boxes: keep their text dark enough to read.
    setStyleSheet(
        styleSheet() +
        QStringLiteral(" QLineEdit:disabled, QAbstractSpinBox:disabled, QComboBox:disabled"
                       " { color: rgb(64, 64, 64); }"));

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(10, 8, 10, 8);
    main->setSpacing(8);

    m_h = buildPurchaseHeader(this);
    main->addWidget(m_h.box);

    // The lines, their totals and the names of the current line's garden and grade.
    auto* linesBox = new QGroupBox(QStringLiteral("Item Detail"), this);
    linesBox->setObjectName(QStringLiteral("Fra_Grid"));
    auto* linesLayout = new QVBoxLayout(linesBox);
    auto* grid = new GridEditor(linesBox);
    setLinesGrid(grid);
    // The lot grid gets the garden and grade cell checks, computeTotals as its callback, and five
    // totals labels, each tied to a column with its object name and width and written into
    // m_totPkg and the other total members.
    setUpLotGrid(
        grid,
        purchaseGridColumns([this](int row, QString& text) { return checkGarden(row, text); },
                            [this](int row, QString& text) { return checkGrade(row, text); }),
        [this] { computeTotals(); }, 8,
        {{pc::Pkg, QStringLiteral("Lbl_TotPkg"), widest::kChestsTenths, &m_totPkg},
         {pc::TotalKg, QStringLiteral("Lbl_TotKg"), widest::kKg, &m_totKg},
         {pc::Short, QStringLiteral("Lbl_TotShort"), widest::kKg, &m_totShort},
         {pc::Net, QStringLiteral("Lbl_TotNet"), widest::kKg, &m_totNet},
         {pc::Amount, QStringLiteral("Lbl_NetAmt"), widest::kAmount, &m_netAmt}});
    QTableWidget* table = grid->table();
    // The grid has a fixed width, and the names row below is later made exactly as wide.
    table->setFixedWidth(purchaseGridWidth(table));

    auto* names = new QWidget(grid);
    auto* namesLayout = new QHBoxLayout(names);
    namesLayout->setContentsMargins(0, 0, 0, 0);
    auto nameLabel = [&](const QString& caption, const QString& objectName) {
        auto* c = new QLabel(caption, names);
        auto* l = new QLabel(names);
        l->setObjectName(objectName);
        l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        l->setMinimumWidth(twipsToPixels(3000));
        namesLayout->addWidget(c);
        namesLayout->addWidget(l, 1);
        return l;
    };
    m_gardName = nameLabel(QStringLiteral("Garden Name"), QStringLiteral("Lbl_GardName"));
    namesLayout->addSpacing(12);
    m_gradName = nameLabel(QStringLiteral("Grade Name"), QStringLiteral("Lbl_GradName"));
    names->setFixedWidth(table->width());

    // The names row goes at index 2 of the grid's own vertical layout, and only when that layout
    // is a QVBoxLayout.
    if (auto* gridLayout = qobject_cast<QVBoxLayout*>(grid->layout()))
        gridLayout->insertWidget(2, names);
    linesLayout->addWidget(grid);

    m_c = buildPurchaseCharges(this);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(10);
    middle->addWidget(linesBox);
    middle->addWidget(m_c.box, 0, Qt::AlignTop);
    // A year under GST: the input tax by head beside the charges; no sales tax or surcharge.
    m_gstYear = signedInYearIsGst(m_session);
    if (m_gstYear) {
        m_gst = buildGstStrip(this);
        middle->addWidget(m_gst.box, 0, Qt::AlignTop);
        // Only the first two charge rows are hidden; the remaining ones stay in use.
        for (int i = 0; i < 2; ++i) hideWithItsRow(m_c.desc[size_t(i)]);
    }
    middle->addStretch(1);
    main->addLayout(middle, 1);

    // Browsing.
    const BrowseRow nav = buildBrowseRow(this);
    main->addLayout(nav.layout);
    setBrowseControls(nav.scan, nav.position);
    main->addLayout(buildEntryButtons(this));

    // Moving to another cell shows the garden and grade names of that row.
    connect(grid, &GridEditor::currentCellChanged, this,
            [this](int row, int) { showLineNames(row); });
    connect(m_h.cmb_Category, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The category is remembered only when changed during entry and not while filling, and
        // never as -1; prepareAdd starts the next voucher with it.
        if (isEntryMode() && !isFilling() && index >= 0) m_lastCategory = index;
    });
    // The due date follows both the voucher date and the due days box.
    connect(m_h.dtp_Vch_Date, &QDateEdit::dateChanged, this, [this] { updateDueDate(); });
    connect(m_h.Num_Duedays, &QLineEdit::textChanged, this, [this] { updateDueDate(); });
}

void FrmPurchase::buildChecks() {
    checks()->add(m_h.txt_Vch, [this] { return checkVoucherNumber(); });
    checks()->add(m_h.dtp_Vch_Date, [this] { return checkVoucherDate(); });
    checks()->add(m_h.Num_Ac_Code, [this] { return checkParty(); });
    checks()->add(m_h.Num_Pr_Code, [this] { return checkPurchaseAccount(); });
}

// Enter visits the header in the design's order, then the lines, then the charges; from
// the detail "&Add" button Tab goes on to the charges, and Enter from the round-off lands
// on "&Save".
void FrmPurchase::setTabOrderChain() {
    QList<QWidget*> chain = {m_h.txt_Vch,       m_h.dtp_Vch_Date, m_h.TxtPbill_No,
                             m_h.Num_Ac_Code,   m_h.txt_Chl_No,   m_h.dtp_Chl_Date,
                             m_h.txt_Lr_No,     m_h.dtp_Lr_Date,  m_h.Num_Pr_Code,
                             m_h.cmb_Category,  m_h.Num_Duedays,  m_h.dtp_Rec_Date,
                             m_h.txt_Transport, grid()->table(),  grid()->addButton()};
    // Each charge contributes its description, then its amount, in charge order.
    for (int i = 0; i < vouchers::kPurchaseChargeCount; ++i)
        chain << m_c.desc[size_t(i)] << m_c.amount[size_t(i)];
    chain << m_c.TxtRound << button(StandardButton::Save) << button(StandardButton::Cancel)
          << grid()->deleteButton() << button(StandardButton::Add) << button(StandardButton::Change)
          << button(StandardButton::Delete) << button(StandardButton::Find)
          << button(StandardButton::Exit) << button(StandardButton::First) << scrollBar()
          << button(StandardButton::Last);
    // Each control is linked to the next one; the last control gets no successor here.
    for (int i = 0; i + 1 < chain.size(); ++i) setTabOrder(chain[i], chain[i + 1]);
}

// ---- the voucher in and out of the boxes ----

std::vector<VoucherEntry> FrmPurchase::listVouchers() {
    const app::LoginInfo& login = m_session.login();
    std::vector<VoucherEntry> out;
    for (const vouchers::PurchaseListEntry& e :
         vouchers::listPurchases(m_session.db(), login.Co_Code, login.Co_Year))
        out.push_back({e.Vch_No, e.Vch, e.Vch_Date, e.Ac_Name, e.City, e.Tot_Amt});
    return out;
}

bool FrmPurchase::showVoucher(qint64 serial) {
    std::optional<vouchers::PurchaseVoucher> found;
    // A voucher that loadOfYear does not return leaves every box as it was.
    if (!loadOfYear(this, caption(), m_session, found, &vouchers::loadPurchase, serial))
        return false;
    const vouchers::PurchaseVoucher& v = *found;

    m_h.txt_Vchno->setText(QString::number(v.Vch_No));
    m_h.txt_Vch->setText(v.Vch);
    m_h.dtp_Vch_Date->setDate(v.Vch_Date);
    m_h.TxtPbill_No->setText(v.Pbill_No);
    // A zero party or purchase account shows an empty box rather than "0".
    m_h.Num_Ac_Code->setText(v.Code_Ac ? QString::number(v.Code_Ac) : QString());
    // Recording the stored party means leaving its box unchanged does not replace the stored due
    // days, since takePartyDueDays skips the party it applied last.
    m_appliedParty = v.Code_Ac;
    m_h.Lbl_AcName->setText(accountName(v.Code_Ac));
    m_h.txt_Chl_No->setText(v.Chl_No);
    // An invalid Chl_Date or Lr_Date shows the voucher date instead.
    m_h.dtp_Chl_Date->setDate(v.Chl_Date.isValid() ? v.Chl_Date : v.Vch_Date);
    m_h.txt_Lr_No->setText(v.Lr_No);
    m_h.dtp_Lr_Date->setDate(v.Lr_Date.isValid() ? v.Lr_Date : v.Vch_Date);
    m_h.Num_Pr_Code->setText(v.Pr_Code ? QString::number(v.Pr_Code) : QString());
    m_h.Lbl_PrName->setText(accountName(v.Pr_Code));
    // A category outside the combo's range leaves it with no selection (index -1).
    m_h.cmb_Category->setCurrentIndex(
        v.Category >= 0 && v.Category < m_h.cmb_Category->count() ? v.Category : -1);
    m_h.Num_Duedays->setText(QString::number(v.Duedays));
    m_h.txt_Transport->setText(v.Transport);
    for (int i = 0; i < vouchers::kPurchaseChargeCount; ++i) {
        m_c.desc[size_t(i)]->setText(v.Oth_Desc[size_t(i)]);
        m_c.amount[size_t(i)]->setText(v.Oth_Amt[size_t(i)].toString(2));
    }
    m_c.TxtRound->setText(v.Round_Off.toString(2));
    // The due date is derived again once both the date and the due days are in.
    updateDueDate();

    QList<QStringList> rows;
    // Each row starts with the lot cells, then Short to one decimal, a zero cell, Rate to two
    // decimals and another zero cell.
    for (const vouchers::PurchaseLine& l : v.lines)
        rows << lotRowStart(l.Code_It, l.Code_Gard, l.Code_Grad, l.Gard_Code, l.Grad_Code,
                            l.Invoice, l.Pkg, l.Kg) +
                    QStringList{l.Short.toString(1), QStringLiteral("0"), l.Rate.toString(2),
                                QStringLiteral("0")};
    loadGridRows(grid(), rows);
    // computeTotals then writes each row's total kg, net and amount, plus the totals labels.
    computeTotals();
    showLineNames(1);
    return true;
}

void FrmPurchase::showNoVoucher() {
    m_h.Lbl_AcName->clear();
    m_h.Lbl_PrName->clear();
    m_gardName->clear();
    m_gradName->clear();
    // No voucher: the dates show the day a new one would start with.
    const QDate date = vouchers::defaultPurchaseDate(m_session.login(), today());
    for (QDateEdit* d : {m_h.dtp_Vch_Date, m_h.dtp_Chl_Date, m_h.dtp_Lr_Date}) d->setDate(date);
    updateDueDate();
    computeTotals();
}

QString FrmPurchase::accountName(qint64 code) const { return storedAccountName(m_session, code); }

bool FrmPurchase::prepareAdd() {
    // Cleared so the party chosen for the new voucher always brings its due days.
    m_appliedParty = 0;
    const app::LoginInfo& login = m_session.login();
    // Read before ClearScreen, so the purchase account shown can carry over to the new voucher.
    const QString prCode = m_h.Num_Pr_Code->text();
    qint64 serial = 0;
    QString number;
    vouchers::PurchaseLotAccounts parameters;
    if (!coreCall(this, caption(), [&] {
            serial = vouchers::nextPurchaseSerial(m_session.db(), login.Co_Code, login.Co_Year);
            number = vouchers::nextPurchaseNumber(m_session.db(), login.Co_Code, login.Co_Year);
            m_proposedVch = number;
            // The lot parameters are read only when there is no purchase account to carry over.
            if (prCode.isEmpty()) parameters = vouchers::purchaseLotAccounts(m_session.db());
        }))
        return false;

    ClearScreen();
    // The purchase account stays from the voucher shown; the first time it is the one the
    // parameters give new lots.
    const qint64 pr = prCode.isEmpty() ? parameters.Pr_Code : prCode.toLongLong();
    m_h.Num_Pr_Code->setText(pr ? QString::number(pr) : QString());
    m_h.Lbl_PrName->setText(accountName(pr));
    m_h.txt_Vchno->setText(QString::number(serial));
    m_h.txt_Vch->setText(number);
    m_h.Lbl_AcName->clear();
    m_gardName->clear();
    m_gradName->clear();

    const QDate date = vouchers::defaultPurchaseDate(login, today());
    m_h.dtp_Vch_Date->setDate(date);
    m_h.dtp_Chl_Date->setDate(date);
    m_h.dtp_Lr_Date->setDate(date);
    // The first voucher starts on category 0, later ones on the last category chosen or saved.
    m_h.cmb_Category->setCurrentIndex(m_lastCategory);
    // On Add the round-off does not follow the net amount until its box is entered.
    m_roundOffFollows = false;
    updateDueDate();
    computeTotals();
    return true;
}

bool FrmPurchase::prepareChange() {
    // The stored voucher's round-off went through its box when it was saved.
    m_roundOffFollows = true;
    return true;
}

void FrmPurchase::modeSwitched() {
    // The due date box is never editable during entry; updateDueDate keeps it.
    if (isEntryMode()) m_h.dtp_Rec_Date->setEnabled(false);
}

VoucherSaved FrmPurchase::saveToCore(bool adding) {
    const vouchers::PurchaseVoucher v = gather();
    const vouchers::PurchaseSaveResult result = vouchers::savePurchase(
        m_session.db(), m_session.login(), v,
        adding ? vouchers::PurchaseMode::Add : vouchers::PurchaseMode::Change,
        adding ? m_proposedVch : QString());
    // Only a successful save updates the category the next Add starts with.
    if (result.ok()) m_lastCategory = v.Category;
    return savedFrom(result, result.saved.Vch_No);
}

vouchers::PurchaseVoucher FrmPurchase::gather() const {
    vouchers::PurchaseVoucher v;
    const app::LoginInfo& login = m_session.login();
    v.Co_Code = login.Co_Code;
    v.Co_Year = login.Co_Year;
    // Numeric boxes that do not parse give 0.
    v.Vch_No = m_h.txt_Vchno->text().toLongLong();
    v.Vch = m_h.txt_Vch->text().trimmed();
    v.Vch_Date = m_h.dtp_Vch_Date->date();
    v.Pbill_No = m_h.TxtPbill_No->text().trimmed();
    v.Code_Ac = m_h.Num_Ac_Code->text().toLongLong();
    v.Pr_Code = m_h.Num_Pr_Code->text().toLongLong();
    v.Chl_No = m_h.txt_Chl_No->text().trimmed();
    v.Chl_Date = m_h.dtp_Chl_Date->date();
    v.Transport = m_h.txt_Transport->text().trimmed();
    v.Category = m_h.cmb_Category->currentIndex();
    v.Lr_No = m_h.txt_Lr_No->text().trimmed();
    v.Lr_Date = m_h.dtp_Lr_Date->date();
    v.Duedays = m_h.Num_Duedays->text().toInt();
    for (int i = 0; i < vouchers::kPurchaseChargeCount; ++i) {
        v.Oth_Desc[size_t(i)] = m_c.desc[size_t(i)]->text().trimmed();
        // Amounts go through typedAmount, the same parsing formatAmountBox uses.
        v.Oth_Amt[size_t(i)] = typedAmount(m_c.amount[size_t(i)]->text());
    }
    v.Round_Off = typedAmount(m_c.TxtRound->text());
    const GridEditor* g = grid();
    // One line per grid row, rows numbered from 1, so v.lines[r - 1] matches grid row r in
    // computeTotals.
    for (int r = 1; r <= g->rowCount(); ++r) {
        vouchers::PurchaseLine l;
        l.Code_It = g->integer(r, pc::Code_It);
        l.Code_Gard = g->integer(r, pc::Code_Gard);
        l.Code_Grad = g->integer(r, pc::Code_Grad);
        l.Gard_Code = g->cell(r, pc::Garden).trimmed();
        l.Grad_Code = g->cell(r, pc::Grade).trimmed();
        l.Invoice = g->cell(r, pc::Invoice).trimmed();
        l.Pkg = int(g->integer(r, pc::Pkg));
        l.Kg = g->money(r, pc::Kg);
        l.Short = g->money(r, pc::Short);
        l.Rate = g->money(r, pc::Rate);
        v.lines.push_back(l);
    }
    return v;
}

// ---- totals, charges, round-off ----

// The charge boxes react when they are left (a description computes its amount, an amount is
// formatted) and the round-off proposes itself when it is entered. (The window sees the
// focus events of its controls through RecordForm's application-wide filter.)
bool FrmPurchase::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only focus changes during entry and outside filling are acted on, so loading a voucher never
    // rewrites charges.
    if ((type == QEvent::FocusOut || type == QEvent::FocusIn) && isEntryMode() && !isFilling()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost or gained by switching windows or opening a popup is ignored, so neither
        // reformats a box or re-proposes the round-off.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (type == QEvent::FocusIn) {
                if (watched == m_c.TxtRound) enterRoundOff();
            } else {
                for (int i = 0; i < vouchers::kPurchaseChargeCount; ++i) {
                    if (watched == m_c.desc[size_t(i)]) leaveChargeDescription(i);
                    if (watched == m_c.amount[size_t(i)]) formatAmountBox(m_c.amount[size_t(i)]);
                }
                if (watched == m_c.TxtRound) formatAmountBox(m_c.TxtRound);
            }
        }
    }
    // The event is always passed on to VoucherForm; nothing here consumes it.
    return VoucherForm::eventFilter(watched, event);
}

// When the net amount changes while a voucher is entered, the charges written as a
// percentage are computed again on it (in their order, each on its base), and a round-off
// that was proposed is proposed again, as leaving their boxes would do.
void FrmPurchase::followNetAmount(vouchers::PurchaseVoucher& v) {
    const Money net = vouchers::purchaseTotals(v).netAmount;
    const bool adding = mode() == kAdd;
    for (int i = 0; i < vouchers::kPurchaseChargeCount; ++i) {
        const size_t k = size_t(i);
        // Only charges whose description chargePercent accepts are recomputed; the other amounts
        // stay.
        if (!vouchers::chargePercent(v.Oth_Desc[k])) continue;
        // Each charge receives v.Oth_Amt with the earlier charges already recomputed, so later
        // charges see the earlier ones' new values.
        v.Oth_Amt[k] =
            vouchers::chargeOnLeave(i, v.Oth_Desc[k], v.Oth_Amt[k], net, v.Oth_Amt, adding);
        m_c.amount[k]->setText(v.Oth_Amt[k].toString(2));
    }
    if (m_roundOffFollows) {
        // The round-off is proposed on the total with the charges just recomputed and without the
        // old round-off.
        v.Round_Off = vouchers::proposeRoundOff(totalWithoutRoundOff(v));
        m_c.TxtRound->setText(v.Round_Off.toString(2));
    }
}

void FrmPurchase::computeTotals() {
    vouchers::PurchaseVoucher v = gather();
    vouchers::PurchaseTotals t = vouchers::purchaseTotals(v);
    // Charges follow only when the net amount differs from the one last shown; m_shownNet is
    // updated even while filling, so a loaded voucher sets the baseline without recomputing its
    // charges.
    if (isEntryMode() && !isFilling() && t.netAmount != m_shownNet) {
        followNetAmount(v);
        // Totals are taken again because the charges and round-off in v have changed.
        t = vouchers::purchaseTotals(v);
    }
    m_shownNet = t.netAmount;
    GridEditor* g = grid();
    for (int r = 1; r <= g->rowCount(); ++r) {
        const vouchers::PurchaseLineTotals lt =
            vouchers::purchaseLineTotals(v.lines[size_t(r - 1)]);
        g->setMoney(r, pc::TotalKg, lt.totalKg);
        g->setMoney(r, pc::Net, lt.net);
        g->setMoney(r, pc::Amount, lt.amount);
    }
    m_totPkg->setText(Money::fromInt(t.pkg).toString(1));
    m_totKg->setText(t.totalKg.toString(1));
    m_totShort->setText(t.shortKg.toString(1));
    m_totNet->setText(t.netKg.toString(1));
    m_netAmt->setText(amountText(t.netAmount));
    m_c.Lbl_TotAmt->setText(amountText(t.total));
    // Outside a GST year the total label keeps purchaseTotals' total.
    if (!m_gstYear) return;
    std::optional<gst::PurchaseTaxPreview> tax;
    // A database error here is dropped: the strip is shown without tax and the total label keeps
    // the total without tax.
    try {
        tax = gst::purchaseTaxPreview(m_session.db(), m_session.login(), v);
    } catch (const data::DbError&) {
    }
    showGstStrip(m_gst, tax ? &tax->tax : nullptr);
    if (tax) m_c.Lbl_TotAmt->setText(amountText(tax->total));
}

void FrmPurchase::leaveChargeDescription(int index) {
    const vouchers::PurchaseVoucher v = gather();
    const Money net = vouchers::purchaseTotals(v).netAmount;
    // The mode is passed as whether the voucher is being added.
    const Money amount = vouchers::chargeOnLeave(
        index, v.Oth_Desc[size_t(index)], v.Oth_Amt[size_t(index)], net, v.Oth_Amt, mode() == kAdd);
    m_c.amount[size_t(index)]->setText(amount.toString(2));
    // computeTotals follows, which may also recompute percentage charges if the net has moved.
    computeTotals();
}

// The voucher's total before its round-off; in a GST year with the input tax.
Money FrmPurchase::totalWithoutRoundOff(vouchers::PurchaseVoucher v) {
    // v is a copy, so zeroing Round_Off here leaves the caller's voucher untouched.
    v.Round_Off = Money();
    if (m_gstYear) {
        try {
            // No preview or a database error falls back to the total without tax.
            if (const auto tax = gst::purchaseTaxPreview(m_session.db(), m_session.login(), v))
                return tax->total;
        } catch (const data::DbError&) {
        }
    }
    return vouchers::purchaseTotals(v).total;
}

void FrmPurchase::enterRoundOff() {
    vouchers::PurchaseVoucher v = gather();
    const Money before = totalWithoutRoundOff(v);
    const Money proposal = vouchers::proposeRoundOff(before);
    m_c.TxtRound->setText(proposal.toString(2));
    // The total label is set directly from the total before round-off plus the proposal, without a
    // full computeTotals.
    m_c.Lbl_TotAmt->setText(amountText(before + proposal));
    // From now on, net changes re-propose the round-off.
    m_roundOffFollows = true;
}

void FrmPurchase::formatAmountBox(QLineEdit* box) {
    // The typed text is parsed and shown with two decimals; the totals are then recomputed.
    box->setText(typedAmount(box->text()).toString(2));
    computeTotals();
}

void FrmPurchase::updateDueDate() {
    // Due days of 30 give the voucher date plus 30 days; text that is not a number counts as 0,
    // giving the voucher date itself.
    m_h.dtp_Rec_Date->setDate(m_h.dtp_Vch_Date->date().addDays(m_h.Num_Duedays->text().toInt()));
}

void FrmPurchase::showLineNames(int row) {
    QString garden, grade;
    const qint64 gardenCode = grid()->integer(row, pc::Code_Gard);
    const qint64 gradeCode = grid()->integer(row, pc::Code_Grad);
    // A code of 0 is not looked up, and a database error leaves both names empty.
    try {
        if (gardenCode != 0)
            if (auto g = masters::findGarden(m_session.db(), gardenCode)) garden = g->Gard_Name;
        if (gradeCode != 0)
            if (auto g = masters::findGrade(m_session.db(), gradeCode)) grade = g->Grad_Name;
    } catch (const data::DbError&) {
    }
    m_gardName->setText(garden);
    m_gradName->setText(grade);
}

}  // namespace quill::ui
