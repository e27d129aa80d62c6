// FrmSales: the checks run when a header, charge or broker box or a grid cell is left, and
// the rules of the category and the broker.

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "app/session.h"
#include "data/seed.h"
#include "masters/accounts.h"
#include "ui/forms/field_checks.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/vouchers/frm_sales.h"
#include "ui/vouchers/voucher_parts.h"
#include "vouchers/sales_store.h"
#include "vouchers/sales_totals.h"

namespace quill::ui {

using data::Money;
using vouchers::SalesCategory;

namespace {

const QString kDateFormat = QStringLiteral("dd-MM-yyyy");

// A date typed into a challan, lorry-receipt or brokerage date box: "dd-MM-yyyy" and the
// usual shorter forms; null when the text is no date.
QDate typedBoxDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return QDate();
    static const char* const fourDigit[] = {"dd-MM-yyyy", "d-M-yyyy", "dd/MM/yyyy", "d/M/yyyy",
                                            "dd.MM.yyyy", "d.M.yyyy", "ddMMyyyy"};
    for (const char* f : fourDigit) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    static const char* const twoDigit[] = {"dd-MM-yy", "d-M-yy", "dd/MM/yy", "d/M/yy", "ddMMyy"};
    for (const char* f : twoDigit) {
        QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d.year() < 1950 ? d.addYears(100) : d;
    }
    return QDate();
}

// "####0.00" of a box's value; an empty box stays empty.
QString amountText(const QString& text) {
    if (text.trimmed().isEmpty()) return QString();
    return Money::val(text).toString(2);
}

// The short name of a lot's category in the item lookup's "Type" column.
QString lotTypeText(int itemCategory) {
    switch (itemCategory) {
        case 0:
            return QStringLiteral("CON");
        case 1:
            return QStringLiteral("R.D");
        case 2:
            return QStringLiteral("O.G.S");
        default:
            return QStringLiteral("OTHER");
    }
}

}  // namespace

void FrmSales::buildChecks() {
    // A database failure in a check is told and keeps the focus on the box.
    auto add = [this](QWidget* box, std::function<bool()> check) {
        checks()->add(box, [this, check = std::move(check)] {
            try {
                return check();
            } catch (const data::DbError& e) {
                Messages::warning(this, caption(), e.message());
                return false;
            }
        });
    };
    add(m_h.txt_Vch, [this] { return checkVch(); });
    add(m_h.dtp_Bill_Date, [this] { return checkBillDate(); });
    add(m_h.Num_Ac_Code, [this] { return checkParty(); });
    add(m_h.cmb_Category, [this] { return checkCategory(); });
    add(m_h.dtp_Chl_Date, [this] { return checkTypedDate(m_h.dtp_Chl_Date); });
    add(m_h.dtp_Lr_Date, [this] { return checkTypedDate(m_h.dtp_Lr_Date); });
    add(m_h.Num_Sl_Code, [this] { return checkSalesAccount(); });
    add(m_c.Txt_Prc_Less, [this] { return checkPercent(m_c.Txt_Prc_Less); });
    add(m_c.Txt_Deli, [this] { return checkAmountBox(m_c.Txt_Deli); });
    add(m_c.Txt_Oth_Chg, [this] { return checkAmountBox(m_c.Txt_Oth_Chg); });
    add(m_c.Txt_ST_Prc, [this] { return checkSalesTax(); });
    add(m_c.Txt_CST_Prc, [this] { return checkAmountBox(m_c.Txt_CST_Prc); });
    add(m_c.Txt_Sur_Chg, [this] { return checkPercent(m_c.Txt_Sur_Chg); });
    add(m_c.Txt_AddLess, [this] { return checkAmountBox(m_c.Txt_AddLess); });
    add(m_k.Txt_Broker, [this] { return checkBroker(); });
    add(m_k.Txt_Brokerage, [this] { return checkPercent(m_k.Txt_Brokerage); });
    add(m_k.dtp_Brdate, [this] { return checkTypedDate(m_k.dtp_Brdate); });
}

// F1 on the broker box lists the brokers.
bool FrmSales::previewKey(QWidget* receiver, QKeyEvent* event) {
    if (isEntryMode() && event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier &&
        checks()->boxOf(receiver) == m_k.Txt_Broker) {
        brokerHelp();
        return true;
    }
    return VoucherForm::previewKey(receiver, event);
}

// ---- header ----

bool FrmSales::checkVch() {
    const QString vch = m_h.txt_Vch->text().trimmed();
    if (vch.isEmpty()) return isSaving();  // Save says "Bill No Cannot Be Empty"
    if (vch == m_enteredVch) return true;
    return numberFreeInYear(this, caption(), m_session, &vouchers::salesVchTaken, vch,
                            changeSerial());
}

bool FrmSales::checkBillDate() {
    updateDueDate();
    if (!checkDateInYear(this, m_h.dtp_Bill_Date, m_session.login(), QStringLiteral("Bill Date")))
        return false;
    copyBillDate();
    return true;
}

// Add: the bill date goes on into the challan and L.R. dates unless they were typed.
void FrmSales::copyBillDate() {
    if (mode() != kAdd) return;
    const QString text = m_h.dtp_Bill_Date->date().toString(kDateFormat);
    if (!m_chlDateTyped) m_h.dtp_Chl_Date->setText(text);
    if (!m_lrDateTyped) m_h.dtp_Lr_Date->setText(text);
}

void FrmSales::setParty(qint64 code, const QString& name, std::optional<int> duedays) {
    m_h.Num_Ac_Code->setText(QString::number(code));
    m_h.Lbl_Ac_Name->setText(name);
    if (code != m_appliedParty && duedays) m_h.Num_Duedays->setText(QString::number(*duedays));
    m_appliedParty = code;
}

bool FrmSales::checkParty() {
    const qint64 code = m_h.Num_Ac_Code->text().toLongLong();
    if (code > 0) {
        const auto account = masters::findAccount(m_session.db(), code);
        if (account && account->Ac_Type == data::reserved::kTypeSalesParty) {
            setParty(code, account->Ac_Name, account->Duedays);
            return true;
        }
    } else if (isSaving()) {
        m_h.Lbl_Ac_Name->clear();
        return true;  // Save says "Account Code cannot Be Empty"
    }
    const HelpResult help =
        showHelp(this, m_session, QStringLiteral("FIXACCT"), data::reserved::kTypeSalesParty);
    if (help.Help_Code == 0) return false;
    const auto account = masters::findAccount(m_session.db(), help.Help_Code);
    setParty(help.Help_Code, help.Help_Text,
             account ? std::optional<int>(account->Duedays) : std::nullopt);
    return true;
}

bool FrmSales::checkCategory() {
    const int index = m_h.cmb_Category->currentIndex();
    if (index < 0) return false;
    m_lastCategory = index;
    if (mode() == kAdd && !vouchers::hasPendingLots(m_session.db(), m_session.login().Co_Code,
                                                    SalesCategory(index))) {
        Messages::information(this, caption(), QStringLiteral("No Record Found"));
        return false;
    }
    return true;
}

bool FrmSales::checkTypedDate(QLineEdit* box) {
    if (box->text().trimmed().isEmpty()) {
        box->clear();
        return true;
    }
    const QDate d = typedBoxDate(box->text());
    if (!d.isValid()) return false;
    box->setText(d.toString(kDateFormat));
    return true;
}

bool FrmSales::checkSalesAccount() {
    const qint64 code = m_h.Num_Sl_Code->text().toLongLong();
    if (code > 0) {
        if (const auto account = masters::findAccount(m_session.db(), code)) {
            m_h.Lbl_Sl_Name->setText(account->Ac_Name);
            return true;
        }
    } else if (isSaving()) {
        m_h.Lbl_Sl_Name->clear();
        return true;  // Save says "Sales Code cannot Be Empty"
    }
    const HelpResult help = showHelp(this, m_session, QStringLiteral("ACCOUNT"));
    if (help.Help_Code == 0) return false;
    m_h.Num_Sl_Code->setText(QString::number(help.Help_Code));
    m_h.Lbl_Sl_Name->setText(help.Help_Text);
    return true;
}

// ---- charges ----

bool FrmSales::checkPercent(QLineEdit* box) {
    if (!vouchers::isValidPercent(Money::val(box->text()))) {
        Messages::information(this, caption(), QStringLiteral("Invalid Entry"));
        return false;
    }
    box->setText(amountText(box->text()));
    computeTotals();
    return true;
}

bool FrmSales::checkSalesTax() {
    if (!checkPercent(m_c.Txt_ST_Prc)) return false;
    applyCategoryRules(false);
    // A Consignment bill needs its sales-tax % (Save says so).
    return isSaving() || m_h.cmb_Category->currentIndex() != int(SalesCategory::Consignment) ||
           !Money::val(m_c.Txt_ST_Prc->text()).isZero();
}

bool FrmSales::checkAmountBox(QLineEdit* box) {
    box->setText(amountText(box->text()));
    computeTotals();
    return true;
}

// Which tax boxes the category allows; emptyBoxes empties those it shuts (and a new bill's
// surcharge starts at the default when the box opens).
void FrmSales::applyCategoryRules(bool emptyBoxes) {
    const int index = m_h.cmb_Category->currentIndex();
    const bool entry = isEntryMode();
    if (index < 0) {
        for (QLineEdit* b : {m_c.Txt_ST_Prc, m_c.Txt_Sur_Chg, m_c.Txt_CST_Prc})
            b->setEnabled(false);
        return;
    }
    const auto rules = vouchers::salesCategoryRules(SalesCategory(index));
    if (emptyBoxes && rules.salesTaxEmptied) {
        m_c.Txt_ST_Prc->clear();
        m_c.Txt_Sur_Chg->clear();
    } else if (emptyBoxes && rules.salesTaxEnabled && mode() == kAdd &&
               m_c.Txt_Sur_Chg->text().isEmpty()) {
        m_c.Txt_Sur_Chg->setText(vouchers::kDefaultSurchargePercent.toString(2));
    }
    if (emptyBoxes && rules.cstEmptied) m_c.Txt_CST_Prc->clear();
    m_c.Txt_ST_Prc->setEnabled(entry && rules.salesTaxEnabled);
    m_c.Txt_Sur_Chg->setEnabled(entry && rules.salesTaxEnabled);
    m_c.Txt_CST_Prc->setEnabled(entry && rules.cstEnabled &&
                                Money::val(m_c.Txt_ST_Prc->text()).isZero());
}

// ---- broker ----

void FrmSales::setBrokerageEnabled(bool on) {
    const bool enable = on && isEntryMode();
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_k.Txt_Brokerage, m_k.CmbBrkg, m_k.dtp_Brdate})
        w->setEnabled(enable);
}

void FrmSales::applyBroker(qint64 code, bool takeRates) {
    std::optional<masters::Account> account;
    if (code > 0) account = masters::findAccount(m_session.db(), code);
    if (!account) {
        m_k.Txt_Broker->setText(code > 0 ? QString::number(code) : QStringLiteral("0"));
        m_k.Lbl_Broker_Name->clear();
        m_k.Txt_Brokerage->clear();
        m_k.Lbl_Bk_Amt->clear();
        setBrokerageEnabled(false);
        m_appliedBroker = 0;
        computeTotals();
        return;
    }
    m_k.Txt_Broker->setText(QString::number(code));
    m_k.Lbl_Broker_Name->setText(account->Ac_Name);
    if (takeRates) {
        m_k.Txt_Brokerage->setText(account->Dep_Prc.toString(2));
        switch (vouchers::brokerageBasisFromText(account->ST_No.trimmed())) {
            case vouchers::BrokerageBasis::PKG:
                m_k.CmbBrkg->setCurrentIndex(0);
                break;
            case vouchers::BrokerageBasis::AMT:
                m_k.CmbBrkg->setCurrentIndex(1);
                break;
            case vouchers::BrokerageBasis::None:
                m_k.CmbBrkg->setCurrentIndex(-1);
                break;
        }
    }
    setBrokerageEnabled(true);
    m_appliedBroker = code;
    computeTotals();
}

// A broker's rate and basis are taken from his account when the broker changes; a code not
// in the accounts opens the account list.
bool FrmSales::checkBroker() {
    const qint64 code = m_k.Txt_Broker->text().toLongLong();
    if (code <= 0) {
        applyBroker(0, true);
        return true;
    }
    if (masters::findAccount(m_session.db(), code)) {
        applyBroker(code, code != m_appliedBroker);
        return true;
    }
    const HelpResult help = showHelp(this, m_session, QStringLiteral("ACCOUNT"));
    if (help.Help_Code == 0) return false;
    applyBroker(help.Help_Code, true);
    return true;
}

void FrmSales::brokerHelp() {
    HelpResult help;
    try {
        help = showHelp(this, m_session, QStringLiteral("FIXACCT"), data::reserved::kTypeBroker);
        m_k.Txt_Broker->setFocus(Qt::OtherFocusReason);
        if (help.Help_Code == 0) return;
        applyBroker(help.Help_Code, true);
    } catch (const data::DbError& e) {
        Messages::warning(this, caption(), e.message());
        return;
    }
    // The broker is taken: the check has nothing left to do when the box is left.
    checks()->run(m_k.Txt_Broker);
    m_k.Txt_Brokerage->setFocus(Qt::TabFocusReason);
    m_k.Txt_Brokerage->selectAll();
}

// ---- grid ----

// The pending chests count the lines already on the bill (but `exceptRow`) as sold, and in
// Change the stored bill's own chests as pending again.
vouchers::BillInHand FrmSales::billInHand(int exceptRow) const {
    std::vector<vouchers::SalesLine> lines = gatherLines();
    if (exceptRow >= 1 && exceptRow <= int(lines.size()))
        lines.erase(lines.begin() + (exceptRow - 1));
    vouchers::BillInHand hand;
    hand.onBill = vouchers::lotsTaken(lines);
    if (mode() == kChange) hand.storedBill = m_storedLots;
    return hand;
}

// The lot typed is sought among the pending lots of the bill's kind; not found, the lot list
// opens over them, and nothing chosen keeps the focus.
bool FrmSales::checkItemCode(int row, QString& text) {
    const QString typed = text.trimmed().toUpper();
    if (typed.isEmpty()) return false;
    if (ownLotTypedAgain(grid(), row, typed, text)) return true;
    const int coCode = m_session.login().Co_Code;
    const auto category = SalesCategory(qMax(0, m_h.cmb_Category->currentIndex()));
    const vouchers::BillInHand hand = billInHand(row);
    data::Database& db = m_session.db();
    std::optional<vouchers::PendingLot> lot;
    try {
        lot = vouchers::findPendingLot(db, coCode, category, typed, hand);
        if (!lot) {
            std::vector<QSqlRecord> rows;
            for (const vouchers::PendingLot& p : vouchers::pendingLots(db, coCode, category, hand))
                rows.push_back(lotHelpRow(p, lotTypeText(p.Category)));
            const ItemHelpResult help = showItemHelp(this, std::move(rows), typed);
            if (!help.chosen()) return false;
            lot = vouchers::findPendingLot(db, coCode, category, help.Help_Text, hand);
        }
    } catch (const data::DbError& e) {
        Messages::warning(this, caption(), e.message());
        return false;
    }
    if (!lot) return false;
    fillLine(row, lot->toLine());
    text = lot->It_Code;
    showCurrentPending();
    return true;
}

// More chests than the line's lot has pending are refused with the pending count; the cell
// is emptied for the chests to be typed again.
bool FrmSales::checkPkg(int row, QString& text) {
    const int pkg = int(Money::val(text).wholePart());
    const int pending = int(grid()->integer(row, ColPending));
    if (const auto refused = vouchers::checkChests(pkg, pending)) {
        if (pkg > 0) Messages::information(this, caption(), refused->message);
        grid()->editor()->clear();
        return false;
    }
    return true;
}

}  // namespace quill::ui
