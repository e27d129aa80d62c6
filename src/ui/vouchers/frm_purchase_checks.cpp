// FrmPurchase: the checks run when a header box or a grid cell is left.

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "app/menu_rights.h"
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
#include "ui/vouchers/purchase_quick_add.h"

namespace quill::ui {

namespace pc = purchase_col;

namespace {

// A garden or grade code not in its master: the code named, the list offered first (No, the
// default), adding it to the master on Yes.
QString notFoundAddNew(const char* kind, const QString& code) {
    return QStringLiteral(
               "%1 \"%2\" Is Not In The %1 Master.\nNo: Choose From The List.\n"
               "Yes: Add \"%2\" As A New %1.")
        .arg(QLatin1String(kind), code);
}

}  // namespace

// ---- header checks ----

bool FrmPurchase::checkVoucherNumber() {
    const QString vch = m_h.txt_Vch->text().trimmed();
    if (vch.isEmpty()) return false;
    const app::LoginInfo& login = m_session.login();
    try {
        if (vouchers::purchaseNumberTaken(m_session.db(), login.Co_Code, login.Co_Year, vch,
                                          mode() == kChange ? changeSerial() : -1)) {
            Messages::information(this, caption(), QStringLiteral("Duplicate Entry"));
            return false;
        }
    } catch (const data::DbError& e) {
        Messages::warning(this, caption(), e.message());
        return false;
    }
    return true;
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
    try {
        if (code != 0 && masters::findAccount(m_session.db(), code)) {
            m_h.Lbl_PrName->setText(accountName(code));
            return true;
        }
    } catch (const data::DbError& e) {
        Messages::warning(this, caption(), e.message());
        return false;
    }
    const HelpResult r = showHelp(this, m_session, QStringLiteral("ACCOUNT"));
    if (r.Help_Code == 0) return false;
    m_h.Num_Pr_Code->setText(QString::number(r.Help_Code));
    m_h.Lbl_PrName->setText(r.Help_Text);
    return true;
}

bool FrmPurchase::mayOpenMenuEntry(const QString& entry) const {
    return app::mayUseEntry(m_session.db(), m_session.login(), entry);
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
    std::optional<masters::Garden> garden;
    try {
        garden = masters::findGardenByShortName(m_session.db(), typed);
    } catch (const data::DbError& e) {
        Messages::warning(this, caption(), e.message());
        return false;
    }
    if (!garden) {
        if (Messages::question(this, caption(), notFoundAddNew("Garden", typed), QMessageBox::No)) {
            if (mayOpenMenuEntry(QStringLiteral("M104"))) {
                garden = quickAddGarden(this, m_session, typed);
                window()->activateWindow();  // back from the master's window
            }
        } else {
            const HelpResult r = showCodeHelp(this, m_session, QStringLiteral("GARDEN"), typed);
            if (r.Help_Code != 0) garden = masters::Garden{r.Help_Code, r.Help_Text2, r.Help_Text};
        }
        if (!garden) return false;
    }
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
    std::optional<masters::Grade> grade;
    try {
        grade = masters::findGradeByCode(m_session.db(), typed);
    } catch (const data::DbError& e) {
        Messages::warning(this, caption(), e.message());
        return false;
    }
    if (!grade) {
        if (Messages::question(this, caption(), notFoundAddNew("Grade", typed), QMessageBox::No)) {
            if (mayOpenMenuEntry(QStringLiteral("M105"))) {
                grade = quickAddGrade(this, m_session, typed);
                window()->activateWindow();
            }
        } else {
            const HelpResult r = showCodeHelp(this, m_session, QStringLiteral("GRADE"), typed);
            if (r.Help_Code != 0) grade = masters::Grade{r.Help_Code, r.Help_Text2, r.Help_Text};
        }
        if (!grade) return false;
    }
    text = grade->Grad_Code;
    grid()->setCellText(row, pc::Code_Grad, QString::number(grade->Code_Grad));
    m_gradName->setText(grade->Grad_Name);
    return true;
}

}  // namespace quill::ui
