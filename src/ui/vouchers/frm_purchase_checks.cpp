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

// The garden cell: the short name as the master stores it, its code into column 1. Not
// found: the garden master's quick-add (Yes) or the garden list (No).
bool FrmPurchase::checkGarden(int row, QString& text) {
    const QString typed = text.trimmed().toUpper();
    if (typed.isEmpty()) {
        grid()->setCellText(row, pc::Code_Gard, QString());
        m_gardName->clear();
        return true;
    }
    const std::optional<masters::Garden> garden = gardenOrNew(this, m_session, typed);
    if (!garden) return false;
    text = garden->Gard_Code;
    grid()->setCellText(row, pc::Code_Gard, QString::number(garden->Code_Gard));
    m_gardName->setText(garden->Gard_Name);
    return true;
}

bool FrmPurchase::checkGrade(int row, QString& text) {
    const QString typed = text.trimmed().toUpper();
    if (typed.isEmpty()) {
        grid()->setCellText(row, pc::Code_Grad, QString());
        m_gradName->clear();
        return true;
    }
    const std::optional<masters::Grade> grade = gradeOrNew(this, m_session, typed);
    if (!grade) return false;
    text = grade->Grad_Code;
    grid()->setCellText(row, pc::Code_Grad, QString::number(grade->Code_Grad));
    m_gradName->setText(grade->Grad_Name);
    return true;
}

}  // namespace quill::ui
