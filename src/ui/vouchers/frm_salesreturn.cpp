/*
 * Builds the Sales Return voucher window on the shared stock-voucher round. It reuses the sales
 * bill's header, charge, broker and total boxes, gives them the return's own object names and
 * captions, and adds a GST strip. The constructor wires three things: charge edits recompute the
 * totals, code boxes refresh the shown names, and checks guard the account and broker codes. It
 * then binds the boxes to a SalesReturn record both ways. Last, it starts the round with the
 * returnable-lot source, the totals display, the reset for a fresh voucher and the order in which
 * the entry widgets are visited.
 */
#include "ui/vouchers/frm_salesreturn.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "app/session.h"
#include "data/seed.h"
#include "ui/app/form_registry.h"
#include "ui/forms/amounts.h"
#include "ui/forms/field_checks.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/messages.h"
#include "ui/vouchers/return_gst.h"
#include "ui/vouchers/voucher_parts.h"
#include "vouchers/sales_store.h"
#include "vouchers/sales_totals.h"

namespace quill::ui {

using data::Money;

namespace {

// Evaluated during static initialisation, so the window is registered under its class name before
// any code asks the registry for it; the constructor's void cast only references the constant.
const bool registered = registerWindow<FrmSalesreturn>(QStringLiteral("FrmSalesreturn"));

}  // namespace

namespace vs = vouchers;

// The base round is given the sales-return list, load, numbering, save and delete functions, and
// calls these for its record handling.
FrmSalesreturn::FrmSalesreturn(app::Session& session, QWidget* parent)
    : StockVoucherRound(session, parent, QStringLiteral("FrmSalesreturn"),
                        QStringLiteral("Sales Return"),
                        {.list = &vs::listSalesReturns,
                         .load = &vs::loadSalesReturn,
                         .nextNo = &vs::nextSalesReturnNo,
                         .nextVch = &vs::nextSalesReturnVch,
                         .save = &vs::saveSalesReturn,
                         .remove = &vs::deleteSalesReturn}) {
    (void)registered;
    m_h = buildSalesHeader(this);
    // The return's own names and captions where they differ from the bill's.
    m_h.Num_Ac_Code->setObjectName(QStringLiteral("Txt_Ac_Code"));
    m_h.Num_Duedays->setObjectName(QStringLiteral("txt_Duedays"));
    m_h.Num_Sl_Code->setObjectName(QStringLiteral("Txt_Sl_Code"));
    // The bill-number box stays in the form, hidden, because it is still handed to setNumberBoxes
    // and its value travels through the bound header.
    m_h.Txt_BillNo->hide();
    m_h.box->setTitle(QStringLiteral("Return"));
    // Labels are matched on their exact text, spaces included ("Bill  Date" has two, "Dispatch "
    // ends in one), so a header caption spelt any other way keeps the sales wording.
    const QHash<QString, QString> captions = {
        {"BillNo", "Vch No"},  {"Bill  Date", "Vch Date"}, {"Challan No.", "Sales Bill No"},
        {"L.R. No.", "Lr No"}, {"Dispatch ", "Transport"}, {"Sales Code", "Sl.Ret. Code"}};
    for (QLabel* l : m_h.box->findChildren<QLabel*>())
        if (captions.contains(l->text())) l->setText(captions.value(l->text()));
    m_c = buildSalesCharges(this);
    m_k = buildSalesBroker(this);
    // The basis combo is hidden because the gather step always writes "PKG" as the brokerage
    // basis.
    m_k.CmbBrkg->hide();
    m_t = buildSalesTotal(this);
    auto* bottom = new QWidget(this);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    // Charges, broker and totals share the row in the ratio 5 : 4 : 2.
    row->addWidget(m_c.box, 5);
    row->addWidget(m_k.box, 4);
    row->addWidget(m_t.box, 2);
    // The GST strip is set up with the same row and the charge boxes, so it lays itself out beside
    // them.
    m_gst = setUpSalesReturnGst(m_session, row, m_c);
    buildFrame(m_h.box, bottom);

    // textEdited fires only on user edits, not on setText, so filling these boxes from a loaded
    // record does not recompute the totals once per box.
    for (QLineEdit* b : {m_c.Txt_Prc_Less, m_c.Txt_Deli, m_c.Txt_Oth_Chg, m_c.Txt_ST_Prc,
                         m_c.Txt_CST_Prc, m_c.Txt_Sur_Chg, m_c.Txt_AddLess, m_k.Txt_Brokerage})
        connect(b, &QLineEdit::textEdited, this, [this] { computeTotals(); });
    // textChanged also fires on setText, so the shown names follow both typing and a loaded
    // record.
    for (QLineEdit* b : {m_h.Num_Ac_Code, m_h.Num_Sl_Code, m_k.Txt_Broker})
        connect(b, &QLineEdit::textChanged, this, [this] { showNames(); });
    // Only while adding, and not during a fill, the challan and LR dates copy the new bill date; a
    // loaded or changed voucher keeps its own dates.
    connect(m_h.dtp_Bill_Date, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!isFilling() && mode() == kAdd) {
            m_h.dtp_Chl_Date->setText(dateText(d));
            m_h.dtp_Lr_Date->setText(dateText(d));
        }
    });
    // The party code is checked as an account of the reserved sales-party type with "FIXACCT"; the
    // sales-return code below accepts any type (0) with "ACCOUNT".
    checks()->add(m_h.Num_Ac_Code, [this] {
        return checkAccount(m_h.Num_Ac_Code, m_h.Lbl_Ac_Name, data::reserved::kTypeSalesParty,
                            QStringLiteral("FIXACCT"));
    });
    checks()->add(m_h.Num_Sl_Code, [this] {
        return checkAccount(m_h.Num_Sl_Code, m_h.Lbl_Sl_Name, 0, QStringLiteral("ACCOUNT"));
    });
    // A broker of 0 has no brokerage; another code must be an account.
    checks()->add(m_k.Txt_Broker, [this] {
        // A blank, non-numeric, zero or negative broker code reads as no broker. The brokerage
        // boxes are cleared and the totals recomputed so no brokerage is left in them, and the box
        // is accepted.
        if (m_k.Txt_Broker->text().toLongLong() <= 0) {
            m_k.Lbl_Broker_Name->clear();
            m_k.Txt_Brokerage->clear();
            m_k.dtp_Brdate->clear();
            computeTotals();
            return true;
        }
        return checkAccount(m_k.Txt_Broker, m_k.Lbl_Broker_Name, 0, QStringLiteral("ACCOUNT"));
    });

    // The first function shows a stored return in the boxes; the second writes the boxes back into
    // a return before saving or totalling.
    bind(
        [this](const vs::SalesReturn& r) {
            showSalesHeader(m_h, r);
            // The receipt date is derived as bill date plus due days, e.g. 10-01-yyyy with 30 days
            // shows 09-02-yyyy.
            m_h.dtp_Rec_Date->setText(dateText(r.Bill_Date.addDays(r.Duedays)));
            showSalesCharges(m_c, r);
            m_k.Txt_Broker->setText(QString::number(r.BK_Code));
            // The brokerage percent is shown only for a positive broker code; otherwise the box is
            // left empty.
            m_k.Txt_Brokerage->setText(r.BK_Code > 0 ? r.Bk_Prc.toString(2) : QString());
            m_k.dtp_Brdate->setText(dateText(r.Bk_Date));
            showNames();
        },
        [this](vs::SalesReturn& b) {
            gatherSalesHeader(m_h, b);
            gatherSalesCharges(m_c, b);
            gatherSalesBroker(m_k, b);
            // The basis is always stored as "PKG", matching the hidden combo.
            b.Brkg_Amt = QStringLiteral("PKG");
        });
    setNumberBoxes(m_h.Txt_BillNo, m_h.txt_Vch);
    StockRound round;
    // Lots come from returnableLots for the company, year and selected category, with the current
    // voucher's ownSerial passed along; an unselected combo (-1) is clamped to the first category.
    round.lots = [this] {
        const app::LoginInfo& login = m_session.login();
        return vs::returnableLots(m_session.db(), login.Co_Code,
                                  vs::SalesCategory(qMax(0, m_h.cmb_Category->currentIndex())),
                                  ownSerial(), login.Co_Year);
    };
    // The Money the round passes is ignored. Totals are recomputed from a fresh gather(), and
    // gather() is called a second time for the GST strip.
    round.totals = [this](Money) {
        const vs::SalesTotals t = vs::computeSalesReturnTotals(gather());
        showSalesTotals(m_c, m_t, t);
        // The brokerage amount is shown only for a positive broker code.
        m_k.Lbl_Bk_Amt->setText(m_k.Txt_Broker->text().toLongLong() > 0 ? amountText(t.brokerage)
                                                                        : QString());
        showSalesReturnGst(m_session, m_gst, gather(), m_t, m_k);
    };
    // The sales-return account stays in its box; the category of the last return is offered.
    round.fresh = [this] {
        // The sales-return code and the category are read before clearForNew wipes the boxes, then
        // put back after it. When no voucher was on screen (serial 0), Resale is offered instead
        // of the previous category.
        const QString sl = m_h.Num_Sl_Code->text();
        const int category = currentSerial() != 0 ? m_h.cmb_Category->currentIndex()
                                                  : int(vs::SalesCategory::Resale);
        clearForNew();
        m_h.Num_Sl_Code->setText(sl);
        // The default date is shared by the bill, challan and LR date boxes of the new voucher.
        const QDate date = vs::defaultSalesBillDate(m_session.login(), today());
        m_h.dtp_Bill_Date->setDate(date);
        m_h.dtp_Chl_Date->setText(dateText(date));
        m_h.dtp_Lr_Date->setText(dateText(date));
        m_h.cmb_Category->setCurrentIndex(category);
        // Broker "0" is the value the broker check accepts as no brokerage.
        m_k.Txt_Broker->setText(QStringLiteral("0"));
        showNames();
    };
    // The widget list sets the entry order, from voucher code through header, grid, charges and
    // broker to Save.
    startRound(
        std::move(round),
        {m_h.txt_Vch,         m_h.dtp_Bill_Date, m_h.Num_Ac_Code, m_h.cmb_Category,
         m_h.txt_Chl_No,      m_h.dtp_Chl_Date,  m_h.txt_Lr_No,   m_h.dtp_Lr_Date,
         m_h.Num_Duedays,     m_h.txt_Transport, m_h.Num_Sl_Code, grid()->table(),
         grid()->addButton(), m_c.Txt_Prc_Less,  m_c.Txt_Deli,    m_c.Txt_Oth_Chg,
         m_c.Txt_ST_Prc,      m_c.Txt_CST_Prc,   m_c.Txt_Sur_Chg, m_c.Txt_AddLess,
         m_k.Txt_Broker,      m_k.Txt_Brokerage, m_k.dtp_Brdate,  button(StandardButton::Save)},
        QStringLiteral("Bill"));
}

// Each name is looked up from the number in its code box. Only the sales-return code marks a
// positive but unknown code with "### Not Found ###"; the party and broker labels show whatever
// accountName returns.
void FrmSalesreturn::showNames() {
    m_h.Lbl_Ac_Name->setText(accountName(m_h.Num_Ac_Code->text().toLongLong()));
    const qint64 sl = m_h.Num_Sl_Code->text().toLongLong();
    const QString slName = accountName(sl);
    m_h.Lbl_Sl_Name->setText(sl > 0 && slName.isEmpty() ? QStringLiteral("### Not Found ###")
                                                        : slName);
    m_k.Lbl_Broker_Name->setText(accountName(m_k.Txt_Broker->text().toLongLong()));
}

}  // namespace quill::ui
