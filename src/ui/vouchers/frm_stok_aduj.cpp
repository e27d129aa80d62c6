/*
 * Builds the Stock Damage voucher window on the shared stock-voucher round. The header holds the
 * voucher number, date and category, the source voucher code with its hidden number, and a
 * reference number and date; below sit an amount panel and a Print button. checkSource resolves
 * the typed source and fills the hidden number, which the round's lot source then reads. Each box
 * is bound to a StockDamage field, and the category of the last voucher shown or saved is offered
 * for the next one.
 */
#include "ui/vouchers/frm_stok_aduj.h"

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
#include "ui/app/form_registry.h"
#include "ui/forms/amounts.h"
#include "ui/forms/field_checks.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/reports/window_printing.h"
#include "ui/vouchers/voucher_parts.h"

namespace quill::ui {

using data::Money;

namespace {

// Registered during static initialisation under the class name; the constructor's void cast only
// references it.
const bool registered = registerWindow<FrmStok_Aduj>(QStringLiteral("FrmStok_Aduj"));

}  // namespace

namespace vs = vouchers;

FrmStok_Aduj::FrmStok_Aduj(app::Session& session, QWidget* parent)
    : StockVoucherRound(session, parent, QStringLiteral("FrmStok_Aduj"),
                        QStringLiteral("Stock Damage"),
                        {.list = &vs::listDamages,
                         .load = &vs::loadDamage,
                         .nextNo = &vs::nextDamageVchNo,
                         .nextVch = &vs::nextDamageVch,
                         .save = &vs::saveDamage,
                         .remove = &vs::deleteDamage,
                         .listsParty = false,
                         .quietLoad = true}) {
    (void)registered;
    QGroupBox* header = buildHeader(QStringLiteral("txt_Vchno"), QStringLiteral("Vch Date"),
                                    vouchers::damageCategoryNames(), txt_Vchno, txt_Vch,
                                    dtp_Vch_Date, cmb_Category);
    // The extra boxes go on row 1 of the header's grid layout, at columns 0, 2 and 4.
    auto* g = qobject_cast<QGridLayout*>(header->layout());
    txt_Con = addBox(g, 1, 0, QStringLiteral("Tran No"), QStringLiteral("txt_Con"), 8, 1200);
    // The hidden box holds the source voucher's number. It is bound to Con_Vchno, filled by
    // checkSource and read by the lot source.
    txt_Convch = new QLineEdit(header);
    txt_Convch->setObjectName(QStringLiteral("txt_Convch"));
    txt_Convch->hide();
    txt_Ref_No = addBox(g, 1, 2, QStringLiteral("Lr No"), QStringLiteral("txt_Ref_No"), 20, 2000);
    Txt_Ref_Date =
        addBox(g, 1, 4, QStringLiteral("Date"), QStringLiteral("Txt_Ref_Date"), 10, 1200);
    // Column 6 takes the spare width, so the boxes stay packed on the left.
    g->setColumnStretch(6, 1);

    auto* bottom = new QWidget(this);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("Amount"), bottom));
    Lbl_Amount = new QLabel(bottom);
    Lbl_Amount->setObjectName(QStringLiteral("Lbl_Amount"));
    // The width is given in twips and converted to pixels.
    Lbl_Amount->setMinimumWidth(twipsToPixels(1500));
    Lbl_Amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Lbl_Amount->setFrameShape(QFrame::Panel);
    Lbl_Amount->setFrameShadow(QFrame::Sunken);
    row->addWidget(Lbl_Amount);
    // Print (after E&xit): the voucher shown, as the stock-damage report, to the printer.
    m_print = new QPushButton(QStringLiteral("Print"), this);
    m_print->setObjectName(QStringLiteral("CmdPrint"));
    m_print->setAutoDefault(false);
    buildFrame(header, bottom, {m_print});
    connect(m_print, &QPushButton::clicked, this, [this] {
        // In entry mode a click does nothing. The voucher code is passed only when a voucher is
        // shown; otherwise an empty code is passed.
        if (isEntryMode()) return;
        printDamageVoucher(m_session, this, caption(),
                           currentSerial() != 0 ? txt_Vch->text().trimmed() : QString());
    });
    checks()->add(txt_Con, [this] { return checkSource(); });

    using D = vouchers::StockDamage;
    bindNumber(txt_Vchno, &D::Vch_No);
    bindText(txt_Vch, &D::Vch);
    bindDate(dtp_Vch_Date, &D::Vch_Date);
    bindIndex(cmb_Category, &D::Category);
    bindText(txt_Con, &D::Con_Vch);
    bindNumber(txt_Convch, &D::Con_Vchno);
    bindText(txt_Ref_No, &D::Ref_No);
    // The reference date is bound as text because its box is a plain line edit.
    bindDateText(Txt_Ref_Date, &D::Ref_Date);
    setNumberBoxes(txt_Vchno, txt_Vch);
    StockRound round;
    // Category index 0 selects consignment sources, and the hidden source number reads as 0 while
    // that box is blank.
    round.lots = [this] {
        const app::LoginInfo& login = m_session.login();
        return vouchers::damageLots(m_session.db(), login.Co_Code, login.Co_Year,
                                    cmb_Category->currentIndex() == 0,
                                    txt_Convch->text().toLongLong(), ownSerial());
    };
    round.shortageAdds = true;
    // The amount label shows the net the round passes in, put through wholeAmountHalfUp.
    round.totals = [this](Money net) {
        Lbl_Amount->setText(amountText(vouchers::wholeAmountHalfUp(net)));
    };
    round.fresh = [this] {
        // The category is remembered only if a voucher was on screen, before clearForNew resets
        // the boxes.
        if (currentSerial() != 0) m_lastCategory = cmb_Category->currentIndex();
        clearForNew();
        dtp_Vch_Date->setDate(dateInYear(m_session.login(), today()));
        cmb_Category->setCurrentIndex(m_lastCategory);
        Txt_Ref_Date->clear();
    };
    // Saving also updates the category offered next.
    round.saved = [this] { m_lastCategory = cmb_Category->currentIndex(); };
    // The widget list sets the entry order, from voucher code through reference date to the grid
    // and its add button.
    startRound(std::move(round),
               {txt_Vch, dtp_Vch_Date, cmb_Category, txt_Con, txt_Ref_No, Txt_Ref_Date,
                grid()->table(), grid()->addButton()},
               QStringLiteral("Vch"));
}

void FrmStok_Aduj::modeSwitched() {
    // Print is usable only outside entry mode; the null check covers a mode switch before the
    // button exists.
    if (m_print) m_print->setEnabled(!isEntryMode());
}

// The source voucher typed is sought among the category's; not found, the find dialog lists
// them, and nothing chosen keeps the focus.
bool FrmStok_Aduj::checkSource() {
    const QString typed = txt_Con->text().trimmed();
    // An empty source is accepted only while saving; otherwise it is rejected.
    if (typed.isEmpty()) return isSaving();
    const app::LoginInfo& login = m_session.login();
    const bool consignment = cmb_Category->currentIndex() == 0;
    std::vector<vouchers::DamageSource> sources;
    // The source list is read through coreCall, and if that call fails the box is rejected.
    if (!coreCall(this, caption(), [&] {
            sources =
                vouchers::damageSources(m_session.db(), login.Co_Code, login.Co_Year, consignment);
        }))
        return false;
    const vouchers::DamageSource* found = nullptr;
    // The match ignores case; if codes repeat, the last match wins.
    for (const auto& s : sources)
        if (s.Vch.compare(typed, Qt::CaseInsensitive) == 0) found = &s;
    if (!found) {
        FindRequest request;
        // Each row carries the date both as text and as a raw date; the Amount column is left
        // empty.
        for (const auto& s : sources)
            request.rows.push_back(lookupRow({{QStringLiteral("Vch"), s.Vch},
                                              {QStringLiteral("Ac_Name"), s.Ac_Name},
                                              {QStringLiteral("City"), s.City},
                                              {QStringLiteral("Vch_date"), dateText(s.date)},
                                              {QStringLiteral("Amount"), QString()},
                                              {QStringLiteral("Vchdate"), s.date}}));
        request.Col_Fld1 = QStringLiteral("Vch");
        request.Col_Fld2 = QStringLiteral("Ac_Name");
        request.Col_Fld3 = QStringLiteral("City");
        request.Col_Fld4 = QStringLiteral("Vch_date");
        request.Col_Fld5 = QStringLiteral("Amount");
        request.Col_Fld6 = QStringLiteral("Vchdate");
        const FindResult chosen = showFind(this, request);
        if (!chosen.chosen()) return false;
        // The chosen code is matched exactly, case included, against the listed sources.
        for (const auto& s : sources)
            if (s.Vch == chosen.Find_Vch) found = &s;
        if (!found) return false;
    }
    // The four boxes are set between beginFilling and endFilling, so they count as a fill rather
    // than as typing.
    beginFilling();
    txt_Con->setText(found->Vch);
    txt_Convch->setText(QString::number(found->Vch_No));
    txt_Ref_No->setText(found->Ref_No);
    Txt_Ref_Date->setText(dateText(found->Ref_Date));
    endFilling();
    return true;
}

}  // namespace quill::ui
