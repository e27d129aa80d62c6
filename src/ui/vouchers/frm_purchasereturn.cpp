/*
 * Builds the Purchase Return window on StockVoucherRound. The constructor lays out a header of
 * party, due, challan, L.R., transport and return-account boxes, and a charges box of five
 * description and amount pairs with a total and a GST strip. It then binds each box to a field of
 * vouchers::PurchaseReturn, so the base can load a return into the boxes and gather one back. The
 * list, load, numbering, save and delete calls handed to the base all come from the vouchers
 * namespace. A StockRound then supplies the lots on offer, the totals shown after edits, how a
 * fresh voucher starts and what a save remembers, before startRound begins with the Enter chain.
 */
#include "ui/vouchers/frm_purchasereturn.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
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

namespace quill::ui {

using data::Money;

namespace {

// Registers the form under its name at static initialisation; the constructor's (void)registered
// keeps the variable in use.
const bool registered = registerWindow<FrmPurchasereturn>(QStringLiteral("FrmPurchasereturn"));

}  // namespace

namespace vs = vouchers;

FrmPurchasereturn::FrmPurchasereturn(app::Session& session, QWidget* parent)
    : StockVoucherRound(session, parent, QStringLiteral("FrmPurchasereturn"),
                        QStringLiteral("Purchase Return"),
                        {.list = &vs::listPurchaseReturns,
                         .load = &vs::loadPurchaseReturn,
                         .nextNo = &vs::nextPurchaseReturnNo,
                         .nextVch = &vs::nextPurchaseReturnVch,
                         .save = &vs::savePurchaseReturn,
                         .remove = &vs::deletePurchaseReturn}) {
    (void)registered;
    QGroupBox* header = buildHeader(QStringLiteral("Txt_VchNo"), QStringLiteral("Vch  Date"),
                                    vouchers::purchaseReturnCategoryNames(), Txt_VchNo, txt_Vch,
                                    dtp_Vch_Date, cmb_Category);
    // The rows added below go into the header's own grid, from row 1 down.
    auto* g = qobject_cast<QGridLayout*>(header->layout());
    Txt_Ac_Code =
        addBox(g, 1, 0, QStringLiteral("Party Code"), QStringLiteral("Txt_Ac_Code"), 6, 900);
    Lbl_Ac_Name = new QLabel(header);
    Lbl_Ac_Name->setObjectName(QStringLiteral("Lbl_Ac_Name"));
    // The party name spans two columns from column 2, beside the code box.
    g->addWidget(Lbl_Ac_Name, 1, 2, 1, 2);
    txt_Duedays =
        addBox(g, 1, 4, QStringLiteral("Due Days"), QStringLiteral("txt_Duedays"), 3, 600);
    // The due date is never typed: the due lambda below sets it from the voucher date plus the due
    // days.
    dtp_Rec_Date = addDate(g, 1, 6, QStringLiteral("Due Date"), QStringLiteral("dtp_Rec_Date"));
    dtp_Rec_Date->setEnabled(false);
    txt_Chl_No =
        addBox(g, 2, 0, QStringLiteral("Purc Vch No"), QStringLiteral("txt_Chl_No"), 15, 1500);
    dtp_Chl_Date = addDate(g, 2, 2, QStringLiteral("Date"), QStringLiteral("dtp_Chl_Date"));
    txt_Lr_No = addBox(g, 2, 4, QStringLiteral("Lr No"), QStringLiteral("txt_Lr_No"), 20, 1500);
    dtp_Lr_Date = addDate(g, 2, 6, QStringLiteral("Date"), QStringLiteral("dtp_Lr_Date"));
    txt_Transport =
        addBox(g, 3, 0, QStringLiteral("Transport"), QStringLiteral("txt_Transport"), 35, 2500);
    Txt_Pr_Code =
        addBox(g, 3, 4, QStringLiteral("Pu.Rt. Code"), QStringLiteral("Txt_Pr_Code"), 6, 900);
    // Only column 8 stretches, so the boxes in columns 0 to 7 keep their width as the window
    // grows.
    g->setColumnStretch(8, 1);

    auto* charges = new QGroupBox(this);
    charges->setObjectName(QStringLiteral("Fra_Charges"));
    auto* c = new QGridLayout(charges);
    for (int i = 0; i < 5; ++i) {
        // The five pairs fill three rows of the left block and then two of the right. For example,
        // i = 4 gives r = 1 and col = 4, with its amount at column 6. This leaves row 2 at column
        // 4 free for the total.
        const int r = i % 3, col = (i / 3) * 4;
        txt_Oth_Desc[i] = addBox(c, r, col, QStringLiteral("Description %1").arg(i + 1),
                                 QStringLiteral("txt_Oth_Desc%1").arg(i + 1), 30, 2200);
        TxtOth_Amt[i] = addBox(c, r, col + 2, QStringLiteral("Amount"),
                               QStringLiteral("TxtOth_Amt%1").arg(i + 1), 13, 1300);
        takesAmounts(TxtOth_Amt[i], true);
        // textEdited fires only on typing and not on setText, so loading a voucher does not
        // recompute the totals once per box.
        connect(TxtOth_Amt[i], &QLineEdit::textEdited, this, [this] { computeTotals(); });
    }
    c->addWidget(new QLabel(QStringLiteral("Total Amount"), charges), 2, 4);
    Lbl_Tot_Amt = new QLabel(charges);
    Lbl_Tot_Amt->setObjectName(QStringLiteral("Lbl_Tot_Amt"));
    Lbl_Tot_Amt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Lbl_Tot_Amt->setFrameShape(QFrame::Panel);
    Lbl_Tot_Amt->setFrameShadow(QFrame::Sunken);
    c->addWidget(Lbl_Tot_Amt, 2, 5, 1, 2);
    // m_gst is kept for showPurchaseReturnGst, which the totals step calls after each change.
    m_gst = setUpPurchaseReturnGst(m_session, charges, txt_Oth_Desc, TxtOth_Amt);
    buildFrame(header, charges);

    // textChanged also fires when a loaded voucher sets the code, so its name shows while
    // browsing; a code that is not a number reads as 0.
    connect(Txt_Ac_Code, &QLineEdit::textChanged, this,
            [this] { Lbl_Ac_Name->setText(accountName(Txt_Ac_Code->text().toLongLong())); });
    // Example: voucher date 10 March and 30 due days gives 9 April. Empty or non-numeric days read
    // as 0, which leaves the due date equal to the voucher date.
    auto due = [this] {
        dtp_Rec_Date->setDate(dtp_Vch_Date->date().addDays(txt_Duedays->text().toInt()));
    };
    // Both signals recompute the due date, so changing either the days or the voucher date keeps
    // it in step.
    connect(txt_Duedays, &QLineEdit::textChanged, this, due);
    connect(dtp_Vch_Date, &QDateEdit::dateChanged, this, due);
    checks()->add(Txt_Ac_Code, [this] {
        return checkAccount(Txt_Ac_Code, Lbl_Ac_Name, data::reserved::kTypePurchaseParty,
                            QStringLiteral("FIXACCT"));
    });

    using R = vs::PurchaseReturn;
    // Each binding maps a box to a field of the return; the base uses these maps both to show a
    // loaded return and to gather one for saving.
    bindNumber(Txt_VchNo, &R::Vch_No);
    bindText(txt_Vch, &R::Vch);
    bindDate(dtp_Vch_Date, &R::Vch_Date);
    bindNumber(Txt_Ac_Code, &R::Code_Ac);
    bindText(txt_Chl_No, &R::Chl_No);
    bindDate(dtp_Chl_Date, &R::Chl_Date);
    bindText(txt_Lr_No, &R::Lr_No);
    bindDate(dtp_Lr_Date, &R::Lr_Date);
    bindIndex(cmb_Category, &R::Category);
    bindNumber(txt_Duedays, &R::Duedays);
    bindText(txt_Transport, &R::Transport);
    // The account the return was posted to, as the return keeps it.
    bindNumber(Txt_Pr_Code, &R::Pr_Code, /*blankZero=*/true);
    // Each lambda captures its own i and returns a reference to that element, so the binding can
    // read and write the array slot.
    for (int i = 0; i < 5; ++i) {
        bindText(
            txt_Oth_Desc[i], [i](auto& r) -> auto& { return r.Oth_Desc[i]; });
        bindAmount(
            TxtOth_Amt[i], [i](auto& r) -> auto& { return r.Oth_Amt[i]; });
    }
    setNumberBoxes(Txt_VchNo, txt_Vch);
    StockRound round;
    // Lots are looked up for the signed-in company and year, with the voucher's own serial passed
    // along.
    round.lots = [this] {
        const app::LoginInfo& login = m_session.login();
        return vs::purchaseReturnLots(m_session.db(), login.Co_Code, login.Co_Year, ownSerial());
    };
    // The Money argument is ignored; the total is recomputed from a fresh gather() and then the
    // GST strip is refreshed from another.
    round.totals = [this](Money) {
        Lbl_Tot_Amt->setText(amountText(vs::computePurchaseReturnTotals(gather()).total));
        showPurchaseReturnGst(m_session, m_gst, gather(), Lbl_Tot_Amt);
    };
    // The "Pu.Rt. Code" stays; the category chosen last is offered.
    round.fresh = [this] {
        // The return code and both dates are read before clearForNew, because clearing empties the
        // boxes they come from.
        const app::LoginInfo& login = m_session.login();
        const QString pr = Txt_Pr_Code->text();
        const QDate chl = dtp_Chl_Date->date(), lr = dtp_Lr_Date->date();
        clearForNew();
        Txt_Pr_Code->setText(pr);
        dtp_Vch_Date->setDate(dateInYear(login, today()));
        // The challan and L.R. dates stay as they are once they hold a date of the year.
        dtp_Chl_Date->setDate(chl >= login.Op_Date ? chl : dtp_Vch_Date->date());
        dtp_Lr_Date->setDate(lr >= login.Op_Date ? lr : dtp_Vch_Date->date());
        cmb_Category->setCurrentIndex(m_lastCategory);
        Lbl_Ac_Name->clear();
    };
    // Only a save updates the category remembered for the next fresh voucher.
    round.saved = [this] { m_lastCategory = cmb_Category->currentIndex(); };
    QList<QWidget*> chain = {
        txt_Vch,      dtp_Vch_Date,    Txt_Ac_Code,        cmb_Category, txt_Chl_No,
        dtp_Chl_Date, txt_Lr_No,       dtp_Lr_Date,        txt_Duedays,  txt_Transport,
        Txt_Pr_Code,  grid()->table(), grid()->addButton()};
    // After the grid and its add button, Enter visits the five description and amount pairs in
    // turn, then Save.
    for (int i = 0; i < 5; ++i) chain << txt_Oth_Desc[i] << TxtOth_Amt[i];
    chain << button(StandardButton::Save);
    startRound(std::move(round), chain, QStringLiteral("Vch"));
}

}  // namespace quill::ui
