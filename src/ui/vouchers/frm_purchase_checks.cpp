// FrmPurchase: the checks run when a header box or a grid cell is left.

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "app/session.h"
#include "data/seed.h"
#include "masters/accounts.h"
#include "masters/gardens.h"
#include "masters/grades.h"
#include "ui/forms/field_checks.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/vouchers/frm_purchase.h"
#include "ui/vouchers/voucher_parts.h"

namespace quill::ui {

namespace pc = purchase_col;

// ---- header checks ----

bool FrmPurchase::checkVoucherNumber() {
    const QString vch = m_h.txt_Vch->text().trimmed();
    if (vch.isEmpty()) return false;
    return numberFreeInYear(this, caption(), m_session, &vouchers::purchaseNumberTaken, vch,
                            mode() == kChange ? changeSerial() : -1);
}

bool FrmPurchase::checkVoucherDate() {
    updateDueDate();
    return checkDateInYear(this, m_h.dtp_Vch_Date, m_session.login(),
                           QStringLiteral("Voucher Date"));
}

bool FrmPurchase::checkParty() {
    const qint64 code = m_h.Num_Ac_Code->text().toLongLong();
    try {
        if (code != 0 && vouchers::isPurchaseParty(m_session.db(), code)) {
            m_h.Lbl_AcName->setText(accountName(code));
            takePartyDueDays(code);
            return true;
        }
    } catch (const data::DbError& e) {
        Messages::warning(this, caption(), e.message());
        return false;
    }
    const HelpResult r =
        showHelp(this, m_session, QStringLiteral("FIXACCT"), data::reserved::kTypePurchaseParty);
    if (r.Help_Code == 0) return false;
    m_h.Num_Ac_Code->setText(QString::number(r.Help_Code));
    m_h.Lbl_AcName->setText(r.Help_Text);
    takePartyDueDays(r.Help_Code);
    return true;
}

void FrmPurchase::takePartyDueDays(qint64 code) {
    if (code == m_appliedParty) return;
    m_appliedParty = code;
    if (const auto account = masters::findAccount(m_session.db(), code))
        m_h.Num_Duedays->setText(QString::number(account->Duedays));
}

bool FrmPurchase::checkPurchaseAccount() {
    const qint64 code = m_h.Num_Pr_Code->text().toLongLong();
    const auto account = accountOrChosen(this, m_session, code, QStringLiteral("ACCOUNT"));
    if (!account) return false;
    if (account->Help_Code != code) m_h.Num_Pr_Code->setText(QString::number(account->Help_Code));
    m_h.Lbl_PrName->setText(account->Help_Text);
    return true;
}

namespace {

// A new lot's garden or grade cell: empty clears its code (`codeColumn`) and the name beside the
// grid; else the master's record, found or added or chosen (`orNew`), gives the cell its short
// name (`shortName`), the code column its code (`code`) and the label its name (`name`).
template <class M, class Code>
bool lotMasterCell(QWidget* window, app::Session& session, GridEditor* grid, QLabel* nameLabel,
                   int row, QString& text, int codeColumn,
                   std::optional<M> (*orNew)(QWidget*, app::Session&, const QString&),
                   QString M::*shortName, Code M::*code, QString M::*name) {
    const QString typed = text.trimmed().toUpper();
    std::optional<M> found;
    if (!typed.isEmpty() && !(found = orNew(window, session, typed))) return false;
    if (found) text = (*found).*shortName;
    grid->setCellText(row, codeColumn, found ? QString::number((*found).*code) : QString());
    nameLabel->setText(found ? (*found).*name : QString());
    return true;
}

}  // namespace

// The garden cell: the short name as the master stores it, its code into column 1. Not
// found: the garden master's quick-add (Yes) or the garden list (No).
bool FrmPurchase::checkGarden(int row, QString& text) {
    using masters::Garden;
    return lotMasterCell(this, m_session, grid(), m_gardName, row, text, pc::Code_Gard,
                         &gardenOrNew, &Garden::Gard_Code, &Garden::Code_Gard, &Garden::Gard_Name);
}

bool FrmPurchase::checkGrade(int row, QString& text) {
    using masters::Grade;
    return lotMasterCell(this, m_session, grid(), m_gradName, row, text, pc::Code_Grad, &gradeOrNew,
                         &Grade::Grad_Code, &Grade::Code_Grad, &Grade::Grad_Name);
}

}  // namespace quill::ui
