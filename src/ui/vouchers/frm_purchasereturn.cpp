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

const bool registered = registerWindow<FrmPurchasereturn>(QStringLiteral("FrmPurchasereturn"));

}  // namespace

FrmPurchasereturn::FrmPurchasereturn(app::Session& session, QWidget* parent)
    : StockVoucherForm(session, parent) {
    (void)registered;
    setObjectName(QStringLiteral("FrmPurchasereturn"));
    setWindowTitle(QStringLiteral("Purchase Return"));

    QGroupBox* header = buildHeader(QStringLiteral("Txt_VchNo"), QStringLiteral("Vch  Date"),
                                    vouchers::purchaseReturnCategoryNames(), Txt_VchNo, txt_Vch,
                                    dtp_Vch_Date, cmb_Category);
    auto* g = qobject_cast<QGridLayout*>(header->layout());
    Txt_Ac_Code =
        addBox(g, 1, 0, QStringLiteral("Party Code"), QStringLiteral("Txt_Ac_Code"), 6, 900);
    Lbl_Ac_Name = new QLabel(header);
    Lbl_Ac_Name->setObjectName(QStringLiteral("Lbl_Ac_Name"));
    g->addWidget(Lbl_Ac_Name, 1, 2, 1, 2);
    txt_Duedays =
        addBox(g, 1, 4, QStringLiteral("Due Days"), QStringLiteral("txt_Duedays"), 3, 600);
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
    g->setColumnStretch(8, 1);

    auto* charges = new QGroupBox(this);
    charges->setObjectName(QStringLiteral("Fra_Charges"));
    auto* c = new QGridLayout(charges);
    for (int i = 0; i < 5; ++i) {
        const int r = i % 3, col = (i / 3) * 4;
        txt_Oth_Desc[i] = addBox(c, r, col, QStringLiteral("Description %1").arg(i + 1),
                                 QStringLiteral("txt_Oth_Desc%1").arg(i + 1), 30, 2200);
        TxtOth_Amt[i] = addBox(c, r, col + 2, QStringLiteral("Amount"),
                               QStringLiteral("TxtOth_Amt%1").arg(i + 1), 13, 1300);
        takesAmounts(TxtOth_Amt[i], true);
        connect(TxtOth_Amt[i], &QLineEdit::textEdited, this, [this] { computeTotals(); });
    }
    c->addWidget(new QLabel(QStringLiteral("Total Amount"), charges), 2, 4);
    Lbl_Tot_Amt = new QLabel(charges);
    Lbl_Tot_Amt->setObjectName(QStringLiteral("Lbl_Tot_Amt"));
    Lbl_Tot_Amt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Lbl_Tot_Amt->setFrameShape(QFrame::Panel);
    Lbl_Tot_Amt->setFrameShadow(QFrame::Sunken);
    c->addWidget(Lbl_Tot_Amt, 2, 5, 1, 2);
    m_gst = setUpPurchaseReturnGst(m_session, charges, txt_Oth_Desc, TxtOth_Amt);
    buildFrame(header, charges);

    connect(Txt_Ac_Code, &QLineEdit::textChanged, this,
            [this] { Lbl_Ac_Name->setText(accountName(Txt_Ac_Code->text().toLongLong())); });
    auto due = [this] {
        dtp_Rec_Date->setDate(dtp_Vch_Date->date().addDays(txt_Duedays->text().toInt()));
    };
    connect(txt_Duedays, &QLineEdit::textChanged, this, due);
    connect(dtp_Vch_Date, &QDateEdit::dateChanged, this, due);
    checks()->add(Txt_Ac_Code, [this] {
        return checkAccount(Txt_Ac_Code, Lbl_Ac_Name, data::reserved::kTypePurchaseParty,
                            QStringLiteral("FIXACCT"));
    });
    QList<QWidget*> chain = {
        txt_Vch,      dtp_Vch_Date,    Txt_Ac_Code,        cmb_Category, txt_Chl_No,
        dtp_Chl_Date, txt_Lr_No,       dtp_Lr_Date,        txt_Duedays,  txt_Transport,
        Txt_Pr_Code,  grid()->table(), grid()->addButton()};
    for (int i = 0; i < 5; ++i) chain << txt_Oth_Desc[i] << TxtOth_Amt[i];
    chain << button(StandardButton::Save);
    for (int i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
    setFirstBox(txt_Vch);
    setFindColumns({QStringLiteral("Vch"), QStringLiteral("Ac_Name"), QStringLiteral("City"),
                    QStringLiteral("Vch_date"), QStringLiteral("Amount"),
                    QStringLiteral("Vchdate")});
    setNoVoucherText(QStringLiteral("No Record Exist"));
    setReturnMenu(QStringLiteral("M2"));
    startBrowsing();
}

std::vector<VoucherEntry> FrmPurchasereturn::listVouchers() {
    const app::LoginInfo& login = m_session.login();
    return browseEntries(
        vouchers::listPurchaseReturns(m_session.db(), login.Co_Code, login.Co_Year));
}

bool FrmPurchasereturn::showVoucher(qint64 serial) {
    const app::LoginInfo& login = m_session.login();
    std::optional<vouchers::PurchaseReturn> r;
    if (!coreCall(this, caption(),
                  [&] {
                      r = vouchers::loadPurchaseReturn(m_session.db(), login.Co_Code, login.Co_Year,
                                                       serial);
                  }) ||
        !r)
        return false;
    Txt_VchNo->setText(QString::number(r->Vch_No));
    txt_Vch->setText(r->Vch);
    dtp_Vch_Date->setDate(r->Vch_Date);
    Txt_Ac_Code->setText(QString::number(r->Code_Ac));
    txt_Chl_No->setText(r->Chl_No);
    if (r->Chl_Date.isValid()) dtp_Chl_Date->setDate(r->Chl_Date);
    txt_Lr_No->setText(r->Lr_No);
    if (r->Lr_Date.isValid()) dtp_Lr_Date->setDate(r->Lr_Date);
    cmb_Category->setCurrentIndex(r->Category);
    txt_Duedays->setText(QString::number(r->Duedays));
    txt_Transport->setText(r->Transport);
    // The account the return was posted to, as the return keeps it.
    Txt_Pr_Code->setText(r->Pr_Code > 0 ? QString::number(r->Pr_Code) : QString());
    for (int i = 0; i < 5; ++i) {
        txt_Oth_Desc[i]->setText(r->Oth_Desc[i]);
        TxtOth_Amt[i]->setText(r->Oth_Amt[i].isZero() ? QString() : r->Oth_Amt[i].toString(2));
    }
    loadLines(r->lines);
    computeTotals();
    return true;
}

bool FrmPurchasereturn::prepareAdd() {
    const app::LoginInfo& login = m_session.login();
    qint64 serial = 0;
    QString vch;
    if (!coreCall(this, caption(), [&] {
            serial = vouchers::nextPurchaseReturnNo(m_session.db(), login.Co_Code, login.Co_Year);
            vch = vouchers::nextPurchaseReturnVch(m_session.db(), login.Co_Code, login.Co_Year);
        }))
        return false;
    // The "Pu.Rt. Code" stays; the category chosen last is offered.
    const QString pr = Txt_Pr_Code->text();
    const QDate chl = dtp_Chl_Date->date(), lr = dtp_Lr_Date->date();
    ClearScreen();
    showNoVoucher();
    Txt_Pr_Code->setText(pr);
    Txt_VchNo->setText(QString::number(serial));
    txt_Vch->setText(vch);
    m_proposedVch = vch;
    dtp_Vch_Date->setDate(dateInYear(login, today()));
    // The challan and L.R. dates stay as they are once they hold a date of the year.
    dtp_Chl_Date->setDate(chl >= login.Op_Date ? chl : dtp_Vch_Date->date());
    dtp_Lr_Date->setDate(lr >= login.Op_Date ? lr : dtp_Vch_Date->date());
    cmb_Category->setCurrentIndex(m_lastCategory);
    Lbl_Ac_Name->clear();
    return true;
}

std::vector<vouchers::StockLot> FrmPurchasereturn::offeredLots(int row) {
    const app::LoginInfo& login = m_session.login();
    auto lots =
        vouchers::purchaseReturnLots(m_session.db(), login.Co_Code, login.Co_Year, ownSerial());
    return lessOtherLines(std::move(lots), row);
}

void FrmPurchasereturn::totalsChanged(Money) {
    Lbl_Tot_Amt->setText(amountText(vouchers::computePurchaseReturnTotals(gather()).total));
    showPurchaseReturnGst(m_session, m_gst, gather(), Lbl_Tot_Amt);
}

vouchers::PurchaseReturn FrmPurchasereturn::gather() const {
    vouchers::PurchaseReturn r;
    r.Vch_No = Txt_VchNo->text().toLongLong();
    r.Vch = txt_Vch->text().trimmed();
    r.Vch_Date = dtp_Vch_Date->date();
    r.Code_Ac = Txt_Ac_Code->text().toLongLong();
    r.Pr_Code = Txt_Pr_Code->text().toLongLong();
    r.Chl_No = txt_Chl_No->text().trimmed();
    r.Chl_Date = dtp_Chl_Date->date();
    r.Lr_No = txt_Lr_No->text().trimmed();
    r.Lr_Date = dtp_Lr_Date->date();
    r.Category = cmb_Category->currentIndex();
    r.Duedays = txt_Duedays->text().toInt();
    r.Transport = txt_Transport->text().trimmed();
    for (int i = 0; i < 5; ++i) {
        r.Oth_Desc[i] = txt_Oth_Desc[i]->text().trimmed();
        r.Oth_Amt[i] = typedAmount(TxtOth_Amt[i]->text());
    }
    r.lines = gatherLines();
    return r;
}

VoucherSaved FrmPurchasereturn::saveToCore(bool adding) {
    const auto result = vouchers::savePurchaseReturn(
        m_session.db(), m_session.login(), gather(),
        adding ? vouchers::StockMode::Add : vouchers::StockMode::Change,
        adding ? m_proposedVch : QString());
    if (result.ok()) m_lastCategory = cmb_Category->currentIndex();
    return savedFrom(result, result.serial);
}

data::Refusal FrmPurchasereturn::deleteInCore(qint64 serial) {
    return vouchers::deletePurchaseReturn(m_session.db(), m_session.login(), serial)
        .value_or(data::Refusal());
}

}  // namespace quill::ui
