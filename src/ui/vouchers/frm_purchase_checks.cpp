// FrmPurchase: the checks run when a box or a grid cell is left, and where a refused save
// sends the user.

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

#include "app/menu_rights.h"
#include "app/session.h"
#include "data/seed.h"
#include "masters/accounts.h"
#include "masters/gardens.h"
#include "masters/grades.h"
#include "ui/data/grid_editor.h"
#include "ui/data/lookup.h"
#include "ui/data/messages.h"
#include "ui/vouchers/frm_purchase.h"
#include "ui/vouchers/purchase_quick_add.h"

namespace quill::ui {

namespace pc = purchase_col;

namespace {

const QString kNotFoundAddNew =
    QStringLiteral("Record Does Not Found,Do You Want To Add New Record");

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace

// ---- field checks ----

FrmPurchase::FieldCheck* FrmPurchase::fieldCheck(QWidget* w) {
    for (QWidget* p = w; p && p != this; p = p->parentWidget())
        for (FieldCheck& fc : m_checks)
            if (fc.widget == p) return &fc;
    return nullptr;
}

QString FrmPurchase::fieldValue(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* d = qobject_cast<QDateEdit*>(w)) return d->date().toString(Qt::ISODate);
    return QString();
}

void FrmPurchase::markChecksValid() {
    for (FieldCheck& fc : m_checks) fc.validated = fieldValue(fc.widget);
}

bool FrmPurchase::runPendingChecks() {
    for (FieldCheck& fc : m_checks) {
        const QString value = fieldValue(fc.widget);
        if (value == fc.validated) continue;
        if (!fc.check()) {
            fc.widget->setFocus(Qt::OtherFocusReason);
            return false;
        }
        fc.validated = fieldValue(fc.widget);
    }
    return true;
}

void FrmPurchase::runDeferredCheck(QWidget* w) {
    if (!w || !isEntryMode() || !m_loaded || QApplication::activeModalWidget()) return;
    FieldCheck* fc = fieldCheck(w);
    if (!fc || fieldValue(w) == fc->validated || w->hasFocus()) return;
    if (QWidget* now = QApplication::focusWidget()) {
        const QString name = now->objectName();
        if (name == QLatin1String("Cmd_Cancel") || name == QLatin1String("Cmd_Exit")) return;
    }
    if (fc->check())
        fc->validated = fieldValue(w);
    else
        w->setFocus(Qt::OtherFocusReason);
}

bool FrmPurchase::previewKey(QWidget* receiver, QKeyEvent* event) {
    if (!isEntryMode() || !m_loaded || !isEnter(event) ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    FieldCheck* fc = fieldCheck(receiver);
    if (!fc) return false;
    if (fc->check()) {
        fc->validated = fieldValue(fc->widget);
        focusNextControl();
    }
    return true;
}

bool FrmPurchase::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::FocusOut || type == QEvent::FocusIn) && m_loaded && isEntryMode()) {
        auto* w = qobject_cast<QWidget*>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool real = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (w && real && isAncestorOf(w)) {
            if (type == QEvent::FocusIn) {
                if (w == m_c.TxtRound) enterRoundOff();
            } else {
                for (int i = 0; i < vouchers::kPurchaseChargeCount; ++i) {
                    if (w == m_c.desc[size_t(i)]) leaveChargeDescription(i);
                    if (w == m_c.amount[size_t(i)]) formatAmountBox(m_c.amount[size_t(i)]);
                }
                if (w == m_c.TxtRound) formatAmountBox(m_c.TxtRound);
                if (FieldCheck* fc = fieldCheck(w);
                    fc && fc->widget == w && fieldValue(w) != fc->validated) {
                    QPointer<QWidget> guard(w);
                    QTimer::singleShot(0, this, [this, guard] { runDeferredCheck(guard); });
                }
            }
        }
    }
    return RecordForm::eventFilter(watched, event);
}

bool FrmPurchase::checkVoucherNumber() {
    const QString vch = m_h.txt_Vch->text().trimmed();
    if (vch.isEmpty()) return false;
    const app::LoginInfo& login = m_session.login();
    try {
        if (vouchers::purchaseNumberTaken(m_session.db(), login.Co_Code, login.Co_Year, vch,
                                          mode() == kChange ? m_changeSerial : -1)) {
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
    const app::LoginInfo& login = m_session.login();
    const QDate d = m_h.dtp_Vch_Date->date();
    updateDueDate();
    if (d >= login.Op_Date && d <= login.Cl_Date) return true;
    Messages::information(this, caption(),
                          QStringLiteral("Voucher Date Must Be Within The Year %1 To %2")
                              .arg(login.Op_Date.toString(QStringLiteral("dd-MM-yyyy")),
                                   login.Cl_Date.toString(QStringLiteral("dd-MM-yyyy"))));
    return false;
}

bool FrmPurchase::checkParty() {
    const qint64 code = m_h.Num_Ac_Code->text().toLongLong();
    try {
        if (code != 0 && vouchers::isPurchaseParty(m_session.db(), code)) {
            m_h.Lbl_AcName->setText(accountName(code));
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
    return true;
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
    const app::LoginInfo& login = m_session.login();
    if (login.isAdministrator()) return true;
    try {
        return app::enabledMenuEntries(m_session.db(), login).contains(entry);
    } catch (const data::DbError&) {
        return false;
    }
}

// The garden cell: the short name as the master stores it, its code into column 1. Not
// found: the garden master's quick-add (Yes) or the garden list (No).
bool FrmPurchase::checkGarden(int row, QString& text) {
    const QString typed = text.trimmed().toUpper();
    if (typed.isEmpty()) {
        m_grid->setCellText(row, pc::Code_Gard, QString());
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
        if (Messages::question(this, caption(), kNotFoundAddNew)) {
            if (mayOpenMenuEntry(QStringLiteral("M104"))) {
                garden = quickAddGarden(this, m_session, typed);
                window()->activateWindow();  // back from the master's window
            }
        } else {
            const HelpResult r = showCodeHelp(this, m_session, QStringLiteral("GARDEN"));
            if (r.Help_Code != 0) garden = masters::Garden{r.Help_Code, r.Help_Text2, r.Help_Text};
        }
        if (!garden) return false;
    }
    text = garden->Gard_Code;
    m_grid->setCellText(row, pc::Code_Gard, QString::number(garden->Code_Gard));
    m_gardName->setText(garden->Gard_Name);
    return true;
}

bool FrmPurchase::checkGrade(int row, QString& text) {
    const QString typed = text.trimmed().toUpper();
    if (typed.isEmpty()) {
        m_grid->setCellText(row, pc::Code_Grad, QString());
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
        if (Messages::question(this, caption(), kNotFoundAddNew)) {
            if (mayOpenMenuEntry(QStringLiteral("M105"))) {
                grade = quickAddGrade(this, m_session, typed);
                window()->activateWindow();
            }
        } else {
            const HelpResult r = showCodeHelp(this, m_session, QStringLiteral("GRADE"));
            if (r.Help_Code != 0) grade = masters::Grade{r.Help_Code, r.Help_Text2, r.Help_Text};
        }
        if (!grade) return false;
    }
    text = grade->Grad_Code;
    m_grid->setCellText(row, pc::Code_Grad, QString::number(grade->Code_Grad));
    m_gradName->setText(grade->Grad_Name);
    return true;
}

// ---- refused saves ----

void FrmPurchase::reportError(const data::Refusal& error) {
    if (error.fromDatabase())
        Messages::warning(this, caption(), error.message);
    else if (error.field == "MSF1")
        Messages::critical(this, caption(), error.message);
    else
        Messages::information(this, caption(), error.message);
}

void FrmPurchase::focusError(const data::Refusal& error) {
    const std::pair<const char*, int> cells[] = {{"Garden", pc::Garden},   {"Grade", pc::Grade},
                                                 {"Invoice", pc::Invoice}, {"Pkg", pc::Pkg},
                                                 {"Kg", pc::Kg},           {"Rate", pc::Rate}};
    for (const auto& [name, column] : cells)
        if (error.field == name) {
            const int row = qBound(1, error.line + 1, qMax(1, m_grid->rowCount()));
            m_grid->editCell(row, column);
            return;
        }
    if (error.field == "MSF1") {
        if (m_grid->rowCount() == 0) m_grid->reset();
        m_grid->table()->setFocus(Qt::OtherFocusReason);
        m_grid->setCurrentCell(1, pc::Garden);
        return;
    }
    if (error.field.isEmpty()) return;
    if (auto* w = findChild<QWidget*>(error.field)) {
        w->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    }
}

}  // namespace quill::ui
