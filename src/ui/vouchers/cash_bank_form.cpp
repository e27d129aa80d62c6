/*
 * Connects the bank and cash voucher windows to the menu and to the core. Registration maps
 * "FrmBank" and "FrmCash" to factories that pick the side from the menu's mode. cashBankVariant
 * derives every caption, flag and grid column from the book and side, and the constructor builds
 * the window from that variant in a fixed order. Vouchers pass to the core through gather() and
 * come back into the grid through showVoucher(), with column roles placing each field. Add draws
 * the serial and the number from the core before clearing the window, and a save on the cash book
 * may add a balance notice.
 */
#include "ui/vouchers/cash_bank_form.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/session.h"
#include "masters/accounts.h"
#include "ui/app/form_registry.h"
#include "ui/forms/amounts.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/vouchers/voucher_parts.h"

namespace quill::ui {

using data::Money;
using data::Refusal;

namespace {

// The menu's mode text is Vch_Sign followed by Vch_Book ("CB", "DC").
template <class W>
bool registerBookWindow(const QString& formName) {
    // The factory looks only at the mode's first letter: vouchers::kPayment opens a payment
    // window, and any other letter opens a receipt.
    return registerForm(
        formName,
        [](app::Session& session, const FormRequest& request, QWidget* parent) -> QWidget* {
            const bool payment = request.mode.left(1) == vouchers::kPayment;
            return new W(session, payment ? vouchers::kPayment : vouchers::kReceipt, parent);
        });
}

// This runs during static initialisation, and the constructor's `(void)registered` refers to it.
// Because of `&&`, FrmCash is registered only when FrmBank's registration returned true.
const bool registered = registerBookWindow<FrmBank>(QStringLiteral("FrmBank")) &&
                        registerBookWindow<FrmCash>(QStringLiteral("FrmCash"));

}  // namespace

CashBankVariant cashBankVariant(const QString& book, const QString& sign) {
    const bool bank = book == vouchers::kBankBook;
    const bool receipt = sign == vouchers::kReceipt;
    // A cash payment is numbered as a voucher, the others as transactions.
    const bool transaction = bank || receipt;
    CashBankVariant v;
    v.formName = bank ? QStringLiteral("FrmBank") : QStringLiteral("FrmCash");
    v.book = bank ? vouchers::kBankBook : vouchers::kCashBook;
    v.sign = receipt ? vouchers::kReceipt : vouchers::kPayment;
    v.caption = QString(bank ? "Bank %1  " : "Cash %1").arg(receipt ? "Receipt" : "Payment");
    v.headerHelpMode = bank ? QStringLiteral("ACCOUNTBANK") : QStringLiteral("ACCOUNTCASH");
    // The letter box appears for both bank sides and for cash receipts, so a cash payment has
    // none.
    v.letterBox = bank || receipt;
    v.draftPanel = bank && !receipt;
    // "Ltr :" goes only with the draft panel, which exists only on bank payments. Bank receipts
    // and cash receipts are both captioned "Receipt".
    v.letterCaption = v.draftPanel ? QStringLiteral("Ltr :") : QStringLiteral("Receipt");
    v.keepsAccountOnAdd = !bank;

    MoneyLayout& l = v.layout;
    l.numberCaption = transaction ? QStringLiteral("Tran No") : QStringLiteral("Vch No");
    l.dateCaption = transaction ? QStringLiteral("Tran Date") : QStringLiteral("Vch Date");
    l.linesTitle = bank ? QStringLiteral("Bank") : QStringLiteral("Cash");
    // For example, a bank window gets "Bank Code" and a cash window gets "Cash Code".
    l.accountCaption = l.linesTitle + QStringLiteral(" Code");
    // moneyRoles finds columns by these exact headings, so the bank grid's "Yes/No" and the cash
    // grid's "Yes No" must match what it looks for. Cash has no "Bank Name", "At Place" or "DD
    // No", so those roles stay -1.
    l.columns =
        bank
            ? accountLineColumns(true, {"Sr No", "Code_Ac", "Yes/No", "Ref No", "Bank Name",
                                        "At Place", "Desc1", "Desc2", "DD No"})
            : accountLineColumns(false, {"Sr No", "Code_Ac", "Yes No", "Ref No", "Desc1", "Desc2"});
    return v;
}

CashBankForm::CashBankForm(app::Session& session, CashBankVariant variant, QWidget* parent)
    : CashBankBase(session, parent), m_v(std::move(variant)) {
    (void)registered;
    setObjectName(m_v.formName);
    // The lambda captures book and sign by value, so deleting a voucher needs only the serial and
    // the login.
    setCoreDelete([book = m_v.book, sign = m_v.sign](data::Database& db,
                                                     const app::LoginInfo& login, qint64 serial) {
        return vouchers::deleteCashBank(db, login, book, sign, serial);
    });
    setWindowTitle(m_v.caption);
    // The order matters. build() creates the base controls and the places buildLetters() fills.
    // finishBuilding() then fixes the tab order, and browsing starts only after that.
    build(m_v.layout);
    buildLetters();
    QList<QWidget*> afterNarrations;
    if (m_v.letterBox) afterNarrations << m_letter;
    // The draft panel's fields come after the letter box in the tab order, and only on bank
    // payments.
    if (m_v.draftPanel) afterNarrations << m_panelDraft << m_panelBank << m_panelAt << m_panelOk;
    finishBuilding({}, afterNarrations);
    startBrowsing();
}

CashBankForm::~CashBankForm() = default;

bool CashBankForm::headerAccepts(const masters::Account& account) const {
    return account.Ac_Type == vouchers::bookAccountType(m_v.book);
}

bool CashBankForm::numberTaken(const QString& vch, qint64 exceptSerial) {
    const app::LoginInfo& login = session().login();
    return vouchers::cashBankNumberTaken(session().db(), login.Co_Code, login.Co_Year, m_v.book,
                                         m_v.sign, vch, exceptSerial);
}

// ---- the voucher in and out of the window ----

std::vector<VoucherEntry> CashBankForm::listVouchers() {
    const app::LoginInfo& login = session().login();
    std::vector<VoucherEntry> out;
    for (const vouchers::CashBankListEntry& e :
         vouchers::listCashBank(session().db(), login.Co_Code, login.Co_Year, m_v.book, m_v.sign))
        out.push_back({e.Vch_No, e.Vch, e.Vch_Date, QString(), QString(), Money()});
    return out;
}

std::vector<QSqlRecord> CashBankForm::findRows() const {
    const app::LoginInfo& login = session().login();
    std::vector<vouchers::CashBankFindRow> found;
    // findRows is const, but coreCall is handed a non-const pointer. If the call fails, `found`
    // stays empty and no rows are returned.
    coreCall(const_cast<CashBankForm*>(this), caption(), [&] {
        found = vouchers::cashBankFindRows(session().db(), login.Co_Code, login.Co_Year, m_v.book,
                                           m_v.sign);
    });
    return moneyFindRows(found);
}

bool CashBankForm::showVoucher(qint64 serial) {
    std::optional<vouchers::CashBankVoucher> found;
    // When the load fails, the method returns false before anything in the window changes.
    if (!loadOfYear(this, caption(), session(), found, &vouchers::loadCashBank, m_v.book, m_v.sign,
                    serial))
        return false;
    const vouchers::CashBankVoucher& v = *found;
    closeDraftPanel();
    showHeader(v.Vch_No, v.Vch, v.Vch_Date, v.Cb_Code);

    const MoneyColumns& c = roles();
    const int columns = grid()->columnCount();
    QList<QStringList> rows;
    for (size_t i = 0; i < v.rows.size(); ++i) {
        const vouchers::CashBankRow& r = v.rows[i];
        QStringList values;
        // Each row starts with one empty string per grid column. Columns without a role therefore
        // stay blank, and put() skips roles of -1.
        for (int k = 0; k < columns; ++k) values << QString();
        auto put = [&](int column, const QString& text) {
            if (column >= 0) values[column] = text;
        };
        put(c.account, QString::number(r.Code_Ac));
        put(c.name, r.Ac_Name);
        put(c.cheque, r.Chq_No);
        put(c.amount, r.Vch_Amt.toString(2));
        put(c.adjusted, QStringLiteral("0"));
        // Serial numbers are rebuilt from the row's position: the first row is 1, the second 2,
        // and so on.
        put(c.serial, QString::number(i + 1));
        put(c.chosen, QString::number(r.Code_Ac));
        put(c.print, r.Print);
        put(c.refNo, QString::number(r.Ref_No));
        put(c.bankName, r.Bank_Name);
        put(c.atPlace, r.Pay_At);
        // Only the first narration is trimmed; Vch_Desc1 goes in as stored.
        put(c.desc1, r.Vch_Desc.trimmed());
        put(c.desc2, r.Vch_Desc1);
        put(c.ddNo, r.DD_No);
        rows << values;
    }
    showRows(rows);
    return true;
}

void CashBankForm::showNoVoucher() {
    closeDraftPanel();
    CashBankBase::showNoVoucher();
}

bool CashBankForm::prepareAdd() {
    const app::LoginInfo& login = session().login();
    qint64 serial = 0;
    QString number;
    // The serial and the number are drawn together. If either call fails, Add stops with the
    // window untouched.
    if (!coreCall(this, caption(), [&] {
            serial = vouchers::nextCashBankSerial(session().db(), login.Co_Code, login.Co_Year,
                                                  m_v.book, m_v.sign);
            number = vouchers::nextCashBankNumber(session().db(), login.Co_Code, login.Co_Year,
                                                  m_v.book, m_v.sign);
        }))
        return false;
    m_proposedVch = number;
    // The header account is read before ClearScreen wipes it and is restored afterwards. A cash
    // window keeps its account, while a bank window gets 0.
    const qint64 kept = m_v.keepsAccountOnAdd ? headerAccount() : 0;
    ClearScreen();
    closeDraftPanel();
    setHeaderAccount(kept);
    clearForAdd(serial, number);
    if (m_v.letterBox) m_letter->setCurrentIndex(1);  // "No"
    return true;
}

QString CashBankForm::printCode() const {
    // Receipts print as PRECEIPT on both books. Payments print as BPMT on the bank book and CPMT
    // on the cash book.
    if (m_v.sign == vouchers::kReceipt) return QStringLiteral("PRECEIPT");
    return m_v.book == vouchers::kBankBook ? QStringLiteral("BPMT") : QStringLiteral("CPMT");
}

void CashBankForm::modeSwitched() {
    CashBankBase::modeSwitched();
    // Leaving entry mode closes any open draft panel.
    if (!isEntryMode()) closeDraftPanel();
}

VoucherSaved CashBankForm::saveToCore(bool adding) {
    const vouchers::CashBankSaveResult result = vouchers::saveCashBank(
        session().db(), session().login(), gather(),
        adding ? vouchers::CashBankMode::Add : vouchers::CashBankMode::Change,
        adding ? m_proposedVch : QString());
    VoucherSaved saved = savedFrom(result, result.saved.Vch_No);
    // The balance check runs only after a successful save on the cash book.
    if (!result.ok() || m_v.book != vouchers::kCashBook) return saved;
    // A cash book that goes below nothing is told; the voucher stays saved.
    const app::LoginInfo& login = session().login();
    // The closing balance is taken as of the login's Op_Date.
    const data::Money balance =
        masters::accountBalance(session().db(), login.Co_Code, login.Op_Date, result.saved.Cb_Code)
            .Cl_Bal;
    // A positive Cl_Bal is treated as credit. For example, a closing balance of 500 produces the
    // notice naming 500 Cr.
    if (balance > data::Money()) {  // a credit balance: less than no cash
        // If the account cannot be found, the notice shows the cash account's code instead of its
        // name.
        const auto account = masters::findAccount(session().db(), result.saved.Cb_Code);
        saved.notices << QStringLiteral(
                             "The Voucher Is Saved, But The Cash Balance Of %1 "
                             "Is Now Negative: %2 Cr.\nCheck The Amounts Or "
                             "Enter The Missing Cash Receipt.")
                             .arg(account ? account->Ac_Name.trimmed()
                                          : QString::number(result.saved.Cb_Code),
                                  amountText(balance));
    }
    return saved;
}

vouchers::CashBankVoucher CashBankForm::gather() const {
    vouchers::CashBankVoucher v;
    gatherNumbers(v);
    v.Type = m_v.book;
    v.Sign = m_v.sign;
    v.Cb_Code = headerAccount();
    const GridEditor* g = grid();
    const MoneyColumns& c = roles();
    auto text = [g](int row, int column) { return column >= 0 ? g->cell(row, column) : QString(); };
    // Grid rows are numbered from 1 through rowCount(), inclusive.
    for (int r = 1; r <= g->rowCount(); ++r) {
        vouchers::CashBankRow row;
        // A code cell that is not numeric becomes 0 through toLongLong.
        row.Code_Ac = text(r, c.account).trimmed().toLongLong();
        row.Ac_Name = text(r, c.name);
        row.Chq_No = text(r, c.cheque).trimmed();
        row.Vch_Amt = g->money(r, c.amount);
        row.Vch_Desc = text(r, c.desc1);
        row.Vch_Desc1 = text(r, c.desc2);
        row.Print = text(r, c.print);
        // An empty reference number becomes 0.
        row.Ref_No = text(r, c.refNo).toInt();
        row.Bank_Name = text(r, c.bankName);
        row.Pay_At = text(r, c.atPlace);
        row.DD_No = text(r, c.ddNo);
        v.rows.push_back(row);
    }
    return v;
}

}  // namespace quill::ui
