// FrmSales: the header, charge and brokerage boxes and their rules.

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "app/session.h"
#include "data/database.h"
#include "masters/accounts.h"
#include "ui/forms/field_checks.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/vouchers/frm_sales.h"
#include "vouchers/sales_totals.h"

namespace quill::ui {

using data::Money;
using vouchers::SalesBill;
using vouchers::SalesCategory;

namespace {

// Every date this form writes back (challan, L.R., brokerage and due dates, and the bill date
// copied in Add) uses this one form, so a re-read box always parses on its first four-digit
// pattern.
const QString kDateFormat = QStringLiteral("dd-MM-yyyy");

// Return on the main keyboard and Enter on the keypad both count, so either key moves on from a
// box.
bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// A date typed into a challan, lorry-receipt or brokerage date box: "dd-MM-yyyy" and the
// usual shorter forms; null when the text is no date.
QDate typedDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return QDate();
    // Four-digit forms are tried first. QDate::fromString must match the whole text, so "5-3-24"
    // fails every one of them and only then reaches the two-digit list.
    static const char* const fourDigit[] = {"dd-MM-yyyy", "d-M-yyyy", "dd/MM/yyyy", "d/M/yyyy",
                                            "dd.MM.yyyy", "d.M.yyyy", "ddMMyyyy"};
    for (const char* f : fourDigit) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    static const char* const twoDigit[] = {"dd-MM-yy", "d-M-yy", "dd/MM/yy", "d/M/yy", "ddMMyy"};
    for (const char* f : twoDigit) {
        QDate d = QDate::fromString(t, QString::fromLatin1(f));
        // Qt reads "yy" as 1900–1999, so "5-3-24" gives 1924, which is below 1950 and becomes
        // 2024, while "5-3-75" stays 1975.
        if (d.isValid()) return d.year() < 1950 ? d.addYears(100) : d;
    }
    return QDate();
}

// "####0.00" of a box's value; an empty box stays empty.
QString amountText(const QString& text) {
    // Text that is only whitespace also stays empty; anything else is parsed by Money::val and
    // written with two decimals, e.g. "5" becomes "5.00".
    if (text.trimmed().isEmpty()) return QString();
    return Money::val(text).toString(2);
}

// Cancel and Exit are known by object name only; a null focus widget is neither.
bool isCancelOrExit(const QWidget* w) {
    if (!w) return false;
    const QString n = w->objectName();
    return n == QLatin1String("Cmd_Cancel") || n == QLatin1String("Cmd_Exit");
}

}  // namespace

// ---- wiring ----------------------------------------------------------------------------

void FrmSales::setUpFieldRules() {
    // The pattern must match the whole text, so a charge box takes "12.5" or "" but not "-1" or
    // "1.2.3". Only the add/less box may start with a minus, and the broker code takes digits
    // only. Each validator is shared by its boxes and parented to the form.
    auto* decimal = new QRegularExpressionValidator(QRegularExpression("\\d*\\.?\\d*"), this);
    auto* signedDecimal =
        new QRegularExpressionValidator(QRegularExpression("-?\\d*\\.?\\d*"), this);
    auto* digits = new QRegularExpressionValidator(QRegularExpression("\\d*"), this);
    for (QLineEdit* b : {m_prcLess, m_deli, m_othChg, m_stPrc, m_cstPrc, m_surChg, m_brokerage})
        b->setValidator(decimal);
    m_addLess->setValidator(signedDecimal);
    m_broker->setValidator(digits);
    // The broker and brokerage date boxes choose their next box in enterOnField (the broker's
    // rate, then Save).
    excludeFromEnterAsTab(m_broker);
    excludeFromEnterAsTab(m_brDate);

    // Each check is stored under its box. The bool passed is true for Enter, and every check here
    // ignores it.
    watch(m_vch, [this](bool) { return checkVch(); });
    watch(m_billDate, [this](bool) { return checkBillDate(); });
    watch(m_acCode, [this](bool) { return checkParty(); });
    watch(m_category, [this](bool) { return checkCategory(); });
    watch(m_chlDate, [this](bool) { return checkTypedDate(m_chlDate); });
    watch(m_lrDate, [this](bool) { return checkTypedDate(m_lrDate); });
    // The due-days box never refuses; it only recomputes the due date.
    watch(m_dueDays, [this](bool) {
        updateDueDate();
        return true;
    });
    watch(m_slCode, [this](bool) { return checkSalesAccount(); });
    watch(m_prcLess, [this](bool) { return checkPercent(m_prcLess); });
    watch(m_deli, [this](bool) { return checkAmountBox(m_deli); });
    watch(m_othChg, [this](bool) { return checkAmountBox(m_othChg); });
    watch(m_stPrc, [this](bool) { return checkSalesTax(); });
    watch(m_cstPrc, [this](bool) { return checkAmountBox(m_cstPrc); });
    watch(m_surChg, [this](bool) { return checkPercent(m_surChg); });
    watch(m_addLess, [this](bool) { return checkAmountBox(m_addLess); });
    watch(m_broker, [this](bool) { return checkBroker(); });
    watch(m_brokerage, [this](bool) { return checkPercent(m_brokerage); });
    watch(m_brDate, [this](bool) { return checkTypedDate(m_brDate); });

    // textEdited fires only on user typing, not on setText, so only a hand-typed challan or L.R.
    // date stops copyBillDate from overwriting it.
    connect(m_chlDate, &QLineEdit::textEdited, this, [this] { m_chlDateTyped = true; });
    connect(m_lrDate, &QLineEdit::textEdited, this, [this] { m_lrDateTyped = true; });
    connect(m_dueDays, &QLineEdit::textEdited, this, [this] { updateDueDate(); });
    // dateChanged also fires on setDate, so during showBill this would compute with the previous
    // bill's due days; showBill calls updateDueDate itself once the due days are in.
    connect(m_billDate, &QDateEdit::dateChanged, this, [this] {
        if (!m_filling) updateDueDate();
    });
    // A new category in entry empties the tax boxes it shuts and recomputes totals. This is
    // skipped while filling, because showBill sets the stored tax values itself.
    connect(m_category, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling || !isEntryMode()) return;
        applyCategoryRules(true);
        computeTotals();
    });
    // The CST box opens only while the sales tax is zero, so typing a sales-tax % opens or shuts
    // it as the user types.
    connect(m_stPrc, &QLineEdit::textEdited, this, [this] { applyCategoryRules(false); });
    connect(m_brkgBasis, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling) computeTotals();
    });
    // The totals follow every charge as it is typed.
    for (QLineEdit* b :
         {m_prcLess, m_deli, m_othChg, m_stPrc, m_cstPrc, m_surChg, m_addLess, m_brokerage})
        connect(b, &QLineEdit::textEdited, this, [this] { computeTotals(); });
}

// Inserting a box that is already watched replaces its earlier check.
void FrmSales::watch(QWidget* box, FieldCheck check) { m_checks.insert(box, std::move(check)); }

bool FrmSales::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        auto* w = qobject_cast<QWidget*>(watched);
        // A date box's own line edit stands for the date box.
        if (w && !m_checks.contains(w) && w->parentWidget() && m_checks.contains(w->parentWidget()))
            w = w->parentWidget();
        if (w && m_checks.contains(w)) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A focus loss from switching windows or from opening a popup (a combo list or menu)
            // is not leaving the box, so nothing is checked.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                fieldLeft(w);
        }
    }
    // The filter only observes; every event is passed on.
    return RecordForm::eventFilter(watched, event);
}

// Leaving a box by Tab or a click: its check runs once the focus has moved, and a refusal
// brings the focus back. Leaving for Cancel or Exit, or for another window, checks nothing.
void FrmSales::fieldLeft(QWidget* box) {
    // enterOnField marks the box before moving focus, so the focus-out caused by that move is
    // swallowed once instead of running the check a second time.
    if (m_checkedByEnter == box) {
        m_checkedByEnter = nullptr;
        return;
    }
    // Nothing is checked while the form loads, while showBill fills it, during another check (its
    // message boxes and lists take focus), outside entry, or on a disabled box.
    if (!m_loaded || m_filling || m_checking || !isEntryMode() || !box->isEnabled()) return;
    QWidget* to = QApplication::focusWidget();
    // Focus that goes to a widget outside this form, such as another window or dialog, skips the
    // check.
    if (isCancelOrExit(to) || (to && !isAncestorOf(to))) return;
    QPointer<QWidget> guard(box);
    const int action = m_action;
    // The check waits until the focus change has finished. The QPointer becomes null if the box is
    // destroyed, and a change in m_action meanwhile means a button began another action, so the
    // wait ends.
    QTimer::singleShot(0, this, [this, guard, action] {
        // A button pressed meanwhile (Save checks everything itself) ends the wait.
        if (!guard || action != m_action || !isEntryMode() || m_checking || !guard->isEnabled())
            return;
        QWidget* now = QApplication::focusWidget();
        // If focus came back to the box itself, there is nothing to check.
        if (isCancelOrExit(now) || now == guard) return;
        if (runFieldCheck(guard, false)) return;
        focusBox(guard);
    });
}

// A box with no check passes. m_checking stays set during the call so that focus-outs caused by
// the check's own dialogs start no nested check.
bool FrmSales::runFieldCheck(QWidget* box, bool byEnter) {
    const auto it = m_checks.constFind(box);
    if (it == m_checks.constEnd()) return true;
    m_checking = true;
    bool ok = false;
    try {
        ok = it.value()(byEnter);
    } catch (const data::DbError& e) {
        m_checking = false;
        Messages::warning(this, caption(), dbErrorText(e));
        return false;
    }
    m_checking = false;
    return ok;
}

// Enter on a box: its check, then the next box (the category goes on to the challan, the
// broker to its rate, the brokerage date to Save).
bool FrmSales::enterOnField(QWidget* box) {
    // A refusal keeps the focus on the box if it is enabled. Enter is consumed either way.
    if (!runFieldCheck(box, true)) {
        if (box->isEnabled()) focusBox(box);
        return true;
    }
    m_checkedByEnter = box;
    QWidget* target = nullptr;
    // After the category comes the challan number, after the broker its rate (only when brokerage
    // is open), and after the brokerage date Save. Any other box, or a disabled target, goes to
    // focusNextControl.
    if (box == m_category) target = m_chlNo;
    if (box == m_broker && m_brokerage->isEnabled()) target = m_brokerage;
    if (box == m_brDate) target = button(StandardButton::Save);
    if (target && target->isEnabled()) {
        target->setFocus(Qt::TabFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(target)) e->selectAll();
    } else {
        focusNextControl();
    }
    m_checkedByEnter = nullptr;
    return true;
}

bool FrmSales::previewKey(QWidget* receiver, QKeyEvent* event) {
    // Returning false leaves the key to normal handling; only key presses in entry mode on a
    // watched box, or a date box's inner edit, are taken.
    if (!isEntryMode() || event->type() != QEvent::KeyPress) return false;
    QWidget* box = receiver;
    if (box && !m_checks.contains(box) && box->parentWidget() &&
        m_checks.contains(box->parentWidget()))
        box = box->parentWidget();
    if (!box || !m_checks.contains(box)) return false;
    if (box == m_broker && event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        brokerHelp();
        return true;
    }
    // Enter with Ctrl or Alt is left alone; Shift still counts.
    if (isEnter(event) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return enterOnField(box);
    return false;
}

// ---- the checks --------------------------------------------------------------------------

bool FrmSales::checkVch() {
    const QString vch = m_vch->text().trimmed();
    // An empty bill number is refused, with no message.
    if (vch.isEmpty()) return false;
    // A number equal to m_enteredVch passes without a database lookup.
    if (vch == m_enteredVch) return true;
    const app::LoginInfo& login = session()->login();
    // In Change, the shown bill's number is passed so the bill being changed does not count as
    // taking its own voucher number; in Add, 0 is passed.
    if (vouchers::salesVchTaken(session()->db(), login.Co_Code, login.Co_Year, vch,
                                mode() == kChange ? shownBillNo() : 0)) {
        Messages::information(this, caption(), "Duplicate Entry");
        return false;
    }
    return true;
}

QDate FrmSales::billDate() const { return m_billDate->date(); }

bool FrmSales::checkBillDate() {
    // Only a date inside the login's year is copied on and used for the due date.
    if (!checkDateInYear(this, m_billDate, session()->login(), QStringLiteral("Bill Date")))
        return false;
    copyBillDate();
    updateDueDate();
    return true;
}

void FrmSales::copyBillDate() {
    // Change keeps the stored challan and L.R. dates.
    if (mode() != kAdd) return;
    const QString text = billDate().toString(kDateFormat);
    if (!m_chlDateTyped) m_chlDate->setText(text);
    if (!m_lrDateTyped) m_lrDate->setText(text);
}

void FrmSales::updateDueDate() {
    // Text that is not a number reads as 0 days, so the due date equals the bill date. Worked
    // example: a bill of 28-02-2024 with 30 days gives 29-03-2024. An invalid bill date empties
    // the box.
    const int days = m_dueDays->text().toInt();
    m_recDate->setText(billDate().isValid() ? billDate().addDays(days).toString(kDateFormat)
                                            : QString());
}

void FrmSales::setParty(qint64 code, const QString& name, std::optional<int> duedays) {
    m_acCode->setText(QString::number(code));
    m_acName->setText(name);
    // Due days are taken from the account only when the party differs from the one last applied,
    // so leaving the box again with the same party keeps days typed by hand.
    if (code != m_appliedParty && duedays) {
        m_dueDays->setText(QString::number(*duedays));
        updateDueDate();
    }
    m_appliedParty = code;
}

bool FrmSales::checkParty() {
    const qint64 code = m_acCode->text().toLongLong();
    if (code > 0) {
        const auto account = masters::findAccount(session()->db(), code);
        // Only an account of type 2 is taken as the party; a zero, unknown or other-type code
        // opens the FIXACCT list of type 2.
        if (account && account->Ac_Type == 2) {
            setParty(code, account->Ac_Name, account->Duedays);
            return true;
        }
    }
    const HelpResult help = showHelp(this, *session(), "FIXACCT", 2);
    // Closing the list without a choice, or choosing code 0, refuses.
    if (!help.chosen() || help.Help_Code == 0) return false;
    // The account is read again for its due days; if it is not found, the due days stay as they
    // are.
    const auto account = masters::findAccount(session()->db(), help.Help_Code);
    setParty(help.Help_Code, help.Help_Text,
             account ? std::optional<int>(account->Duedays) : std::nullopt);
    return true;
}

bool FrmSales::checkCategory() {
    const int index = m_category->currentIndex();
    // With no category chosen, the box is refused.
    if (index < 0) return false;
    m_lastCategory = index;
    // In Add, a category with no pending lots for the company is refused.
    if (mode() == kAdd && !vouchers::hasPendingLots(session()->db(), session()->login().Co_Code,
                                                    SalesCategory(index))) {
        Messages::information(this, caption(), "No Record Found");
        return false;
    }
    return true;
}

bool FrmSales::checkTypedDate(QLineEdit* box) {
    // A blank date box passes and is emptied. Otherwise the date is rewritten, e.g. "5/3/24"
    // becomes "05-03-2024"; unreadable text refuses with no message.
    if (box->text().trimmed().isEmpty()) {
        box->clear();
        return true;
    }
    const QDate d = typedDate(box->text());
    if (!d.isValid()) return false;
    box->setText(d.toString(kDateFormat));
    return true;
}

void FrmSales::setSalesAccount(qint64 code, const QString& name) {
    m_slCode->setText(QString::number(code));
    m_slName->setText(name);
}

bool FrmSales::checkSalesAccount() {
    const qint64 code = m_slCode->text().toLongLong();
    // Any existing account may be the sales account, since no type is tested; otherwise the
    // ACCOUNT list opens.
    if (code > 0) {
        if (const auto account = masters::findAccount(session()->db(), code)) {
            setSalesAccount(code, account->Ac_Name);
            return true;
        }
    }
    const HelpResult help = showHelp(this, *session(), "ACCOUNT");
    if (!help.chosen() || help.Help_Code == 0) return false;
    setSalesAccount(help.Help_Code, help.Help_Text);
    return true;
}

bool FrmSales::checkPercent(QLineEdit* box) {
    // isValidPercent decides the allowed range. A refused value shows "Invalid Entry"; an accepted
    // one is rewritten with two decimals and the totals are recomputed.
    if (!vouchers::isValidPercent(Money::val(box->text()))) {
        Messages::information(this, kCaption, "Invalid Entry");
        return false;
    }
    box->setText(amountText(box->text()));
    computeTotals();
    return true;
}

bool FrmSales::checkSalesTax() {
    if (!checkPercent(m_stPrc)) return false;
    // The rules run without emptying, so the CST box opens or shuts by whether the sales tax is
    // now zero.
    applyCategoryRules(false);
    // A Consignment bill refuses a zero sales-tax %.
    if (m_category->currentIndex() == int(SalesCategory::Consignment) &&
        Money::val(m_stPrc->text()).isZero())
        return false;
    return true;
}

bool FrmSales::checkAmountBox(QLineEdit* box) {
    // Amount boxes never refuse; they are only reformatted and totalled.
    box->setText(amountText(box->text()));
    computeTotals();
    return true;
}

// ---- broker ------------------------------------------------------------------------------

void FrmSales::setBrokerageEnabled(bool on) {
    // Even with a broker, the brokerage boxes are enabled only in entry mode.
    const bool enable = on && isEntryMode();
    for (QWidget* w : {static_cast<QWidget*>(m_brokerage), static_cast<QWidget*>(m_brkgBasis),
                       static_cast<QWidget*>(m_brDate)})
        w->setEnabled(enable);
}

void FrmSales::applyBroker(qint64 code, bool takeRates) {
    std::optional<masters::Account> account;
    if (code > 0) account = masters::findAccount(session()->db(), code);
    // With no broker account (code 0, negative or not found), the box shows "0" or the code, the
    // name, rate and amount are emptied, the boxes are shut and no broker counts as applied. The
    // basis combo is left as it is.
    if (!account) {
        m_broker->setText(code > 0 ? QString::number(code) : QString("0"));
        m_brokerName->clear();
        m_brokerage->clear();
        m_bkAmt->clear();
        setBrokerageEnabled(false);
        m_appliedBroker = 0;
        computeTotals();
        return;
    }
    m_broker->setText(QString::number(code));
    m_brokerName->setText(account->Ac_Name);
    // The rate comes from the account's Dep_Prc and the basis from its ST_No text: PKG selects
    // index 0, AMT index 1, anything else no basis.
    if (takeRates) {
        m_brokerage->setText(account->Dep_Prc.toString(2));
        switch (vouchers::brokerageBasisFromText(account->ST_No.trimmed())) {
            case vouchers::BrokerageBasis::PKG:
                m_brkgBasis->setCurrentIndex(0);
                break;
            case vouchers::BrokerageBasis::AMT:
                m_brkgBasis->setCurrentIndex(1);
                break;
            case vouchers::BrokerageBasis::None:
                m_brkgBasis->setCurrentIndex(-1);
                break;
        }
    }
    setBrokerageEnabled(true);
    m_appliedBroker = code;
    computeTotals();
}

bool FrmSales::checkBroker() {
    const qint64 code = m_broker->text().toLongLong();
    if (code <= 0) {
        // A zero or empty code clears the broker and passes.
        applyBroker(0, true);
        return true;
    }
    if (masters::findAccount(session()->db(), code)) {
        // Rates are taken only when the broker changes. With broker 15 applied, leaving 15 again
        // keeps a hand-typed rate; typing 16 takes 16's rate.
        applyBroker(code, code != m_appliedBroker);
        return true;
    }
    const HelpResult help = showHelp(this, *session(), "ACCOUNT");
    if (!help.chosen() || help.Help_Code == 0) return false;
    applyBroker(help.Help_Code, true);
    return true;
}

void FrmSales::brokerHelp() {
    // The FIXACCT list of type 1 opens, and the focus goes back to the broker box whether or not a
    // broker is chosen.
    const HelpResult help = showHelp(this, *session(), "FIXACCT", 1);
    m_broker->setFocus(Qt::OtherFocusReason);
    if (!help.chosen() || help.Help_Code == 0) return;
    applyBroker(help.Help_Code, true);
    // The broker is already applied, so the focus-out caused by moving to the rate is marked to be
    // swallowed; the mark is cleared afterwards.
    m_checkedByEnter = m_broker;
    m_brokerage->setFocus(Qt::TabFocusReason);
    m_brokerage->selectAll();
    m_checkedByEnter = nullptr;
}

// ---- category ----------------------------------------------------------------------------

void FrmSales::applyCategoryRules(bool emptyBoxes) {
    const int index = m_category->currentIndex();
    const bool entry = isEntryMode();
    // Without a category, all three tax boxes are shut but keep their text.
    if (index < 0) {
        for (QLineEdit* b : {m_stPrc, m_surChg, m_cstPrc}) b->setEnabled(false);
        return;
    }
    const auto rules = vouchers::salesCategoryRules(SalesCategory(index));
    // A category that empties sales tax also empties the surcharge. Otherwise, in Add, a category
    // with sales tax starts an empty surcharge at the default.
    if (emptyBoxes && rules.salesTaxEmptied) {
        m_stPrc->clear();
        m_surChg->clear();
    } else if (emptyBoxes && rules.salesTaxEnabled && mode() == kAdd &&
               m_surChg->text().isEmpty()) {
        m_surChg->setText(vouchers::kDefaultSurchargePercent.toString(2));
    }
    if (emptyBoxes && rules.cstEmptied) m_cstPrc->clear();
    m_stPrc->setEnabled(entry && rules.salesTaxEnabled);
    m_surChg->setEnabled(entry && rules.salesTaxEnabled);
    // CST opens only while sales tax is zero, so an entered bill carries one or the other.
    m_cstPrc->setEnabled(entry && rules.cstEnabled && Money::val(m_stPrc->text()).isZero());
}

// ---- showing a bill ------------------------------------------------------------------------

void FrmSales::showBill(const SalesBill& bill) {
    // While filling, focus-out, dateChanged and index-change handlers and the grid checks do
    // nothing, so no check or total runs on a half-loaded bill. Both are restored at the end.
    m_filling = true;
    m_grid->setChecksEnabled(false);
    data::Database& db = session()->db();
    auto dateText = [](const QDate& d) {
        return d.isValid() ? d.toString(kDateFormat) : QString();
    };
    // nameOf gives nothing for codes of 0 or below and for codes with no account.
    auto nameOf = [&db](qint64 code) -> std::optional<QString> {
        if (code <= 0) return std::nullopt;
        const auto account = masters::findAccount(db, code);
        return account ? std::optional<QString>(account->Ac_Name) : std::nullopt;
    };

    m_shown = bill;
    m_billNo->setText(QString::number(bill.Bill_No));
    m_vch->setText(bill.Vch);
    m_billDate->setDate(bill.Bill_Date);
    m_acCode->setText(QString::number(bill.Code_Ac));
    m_acName->setText(nameOf(bill.Code_Ac).value_or(QString()));
    m_category->setCurrentIndex(bill.Category);
    m_chlNo->setText(bill.Chl_No);
    m_chlDate->setText(dateText(bill.Chl_Date));
    m_lrNo->setText(bill.Lr_No);
    m_lrDate->setText(dateText(bill.Lr_Date));
    m_dueDays->setText(QString::number(bill.Duedays));
    updateDueDate();
    m_transport->setText(bill.Transport);
    m_slCode->setText(QString::number(bill.Sl_Code));
    // A missing sales account shows a marker, while a missing party or broker shows an empty name.
    m_slName->setText(nameOf(bill.Sl_Code).value_or("### Not Found ###"));
    m_prcLess->setText(bill.Disc_Prc.toString(2));
    m_deli->setText(bill.Del_Per.toString(2));
    m_othChg->setText(bill.Oth_Chg1.toString(2));
    m_stPrc->setText(bill.ST_Prc.toString(2));
    // CST is shown only when the stored sales tax is zero, in step with applyCategoryRules.
    m_cstPrc->setText(bill.ST_Prc.isZero() ? bill.CST_Prc.toString(2) : QString());
    m_surChg->setText(bill.Sur_Prc.toString(2));
    m_addLess->setText(bill.Oth_Chg2.toString(2));
    if (bill.BK_Code > 0) {
        m_broker->setText(QString::number(bill.BK_Code));
        m_brokerName->setText(nameOf(bill.BK_Code).value_or(QString()));
        m_brokerage->setText(bill.Bk_Prc.toString(2));
        // A basis is shown only when the stored brokerage amount is not zero: AMT selects 1, any
        // other basis 0, and no amount means none.
        const bool withBasis = !bill.Bk_Amt.isZero();
        m_brkgBasis->setCurrentIndex(!withBasis                                      ? -1
                                     : bill.basis() == vouchers::BrokerageBasis::AMT ? 1
                                                                                     : 0);
        m_brDate->setText(dateText(bill.Bk_Date));
    } else {
        // With no broker, the box shows "0" and the brokerage boxes are emptied.
        m_broker->setText("0");
        m_brokerName->clear();
        m_brokerage->clear();
        m_brkgBasis->setCurrentIndex(-1);
        m_brDate->clear();
    }
    // Lines are loaded first because the totals are computed from them.
    loadLines(bill.lines);
    computeTotals();
    updateRecordLabel();
    m_grid->setChecksEnabled(true);
    m_filling = false;
    // A bill with no lines is still shown; it is reported only after filling ends, and the record
    // label is replaced.
    if (bill.lines.empty()) {
        Messages::information(this, caption(), "Record Not Found In Detail Table");
        m_record->setText("No Record Exist");
    }
}

}  // namespace quill::ui
