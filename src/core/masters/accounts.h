#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "data/money.h"
#include "masters/outcome.h"
#include "masters/pending_bills.h"

namespace quill::masters {

// Acct_Mast.Status: the list index of "Main", "Sub", "Others".
enum class AccountStatus : int { Main = 0, Sub = 1, Others = 2 };
// Acct_Opbl.Op_Sign: the list index of "Credit", "Debit", "".
enum class OpeningSign : int { Credit = 0, Debit = 1, None = 2 };

// One Acct_Mast row. Null columns read as empty / 0.
struct Account {
    qint64 Code_Ac = 0;
    QString Ac_Name;
    qint64 Gr_Code = 0;
    AccountStatus Status = AccountStatus::Main;
    qint64 Mcode = 0;
    data::Money Limit;
    qint64 Ac_Type = 0;
    QString Ledger;  // TDS number
    QString Cont_Prsn;
    int Duedays = 0;
    QString ST_No;  // S.T. number; "PKG"/"AMT" for a broker
    QString CST_No;
    QString PAN_No;
    int Pending_Bill = 0;  // 0 "Yes", 1 "No"
    QString Add1, Add2, Add3, City;
    qint64 Pin = 0;
    QString Phone, PhoneR, Fax, Mail, Mobile;
    data::Money Dep_Prc;  // depreciation %, or brokerage % for a broker
    QString Prnt, Show_Out;
};

// An account as FrmAcct shows it: the row, its group and type, the company's opening
// balance and opening pending bills.
struct AccountRecord {
    Account account;
    QString Gr_Name;
    int Gr_Type = 0;
    int Gr_Detail = 2;
    QString Tr_Name;
    QString mainName;         // name of Mcode's account
    int brokerageBasis = -1;  // CmbBrkg for a broker: 0 "PKG", 1 "AMT", -1 none
    data::Money Op_Bal;       // "0.00" without a row
    OpeningSign Op_Sign = OpeningSign::None;
    std::vector<PendingBill> bills;
};

// What the window gathers on Save.
struct AccountEntry {
    // The boxes: Code_Ac is the proposed code on Add; ST_No is the S.T. number box; Dep_Prc
    // the depreciation box; Mcode the main code (Sub); Limit the credit limit (Main).
    Account account;
    int brokerageBasis = -1;  // CmbBrkg: 0 "On Kg" -> "PKG", 1 "On Amount" -> "AMT", -1 -> ""
    data::Money brokerage;    // Txt_Br
    data::Money Op_Bal;       // Txt_Op_Bal
    OpeningSign Op_Sign = OpeningSign::Credit;  // Cmbsign
    std::vector<PendingBill> bills;             // the grid MSF1 (rows with Vch_No 0 are skipped)
};

// FrmAcct is the full editor; FrmAccth the fixed-size variant (quick-add and the
// outstanding list) that writes no ledger row and no pending bills.
enum class AccountForm { Full, Quick };

namespace account_texts {
inline const QString kCaption = QStringLiteral("Account Master");
inline const QString kProtectedTitle = QStringLiteral("Account Type");
inline const QString kNameEmpty = QStringLiteral("Account Name cannot Be Empty");
inline const QString kGroupEmpty = QStringLiteral("Group Cannot Be Empty");
inline const QString kTypeEmpty = QStringLiteral("Type Cannot Be Empty");
inline const QString kNameBlank = QStringLiteral("Account Name Blank Not Valid");  // FrmAccth
inline const QString kNotFound = QStringLiteral("Your Account Group Code Is Not Found");
inline const QString kRenumberSubject = QStringLiteral("Account Group Code");
inline const QString kCannotChange = QStringLiteral("You can not Change This Record..........");
inline const QString kDeleteRefused = QStringLiteral("You can not Delete This Record..........");
inline const QString kConfirmDelete = QStringLiteral("Do You Want To Delete This Account");
inline const QString kConfirmDeleteQuick = QStringLiteral("Do You Want To Delete  This Account");
inline const QString kOpeningBalance = QStringLiteral("Opening Balance");
inline const QString kPendingBillsFrame = QStringLiteral("Opening Detail");
inline const QString kPendingBillsFrameQuick = QStringLiteral("Adjustment Entry");
}  // namespace account_texts

// Codes 1 to 8 are the system's own accounts.
bool isReservedAccount(qint64 code);
// Type names that change the form: "BROKER", and the party types that carry pending bills.
bool isBrokerType(const QString& typeName);
bool isPartyType(const QString& typeName);
// "BROKER" basis: 0 -> "PKG", 1 -> "AMT", otherwise ""; and back.
QString brokerageBasisText(int basis);
int brokerageBasisIndex(const QString& stNo);
// The Pin box ("digits and space") as the number stored.
qint64 pinValue(const QString& text);

std::vector<qint64> accountCodes(data::Database& db);  // browsing order
qint64 proposeAccountCode(data::Database& db);         // Max_code over Code_Ac
std::optional<Account> findAccount(data::Database& db, qint64 code);
std::optional<AccountRecord> loadAccount(data::Database& db, int coCode, qint64 code);

// The brokers (Ac_Type 1) that the pending-bill grid accepts.
struct AccountName {
    qint64 Code_Ac = 0;
    QString Ac_Name;
};
std::vector<AccountName> listBrokers(data::Database& db);
bool isBrokerAccount(data::Database& db, qint64 code);

// Choosing a main code for a Sub account in Add mode: the chosen account's main account,
// whose code, name, type and contact details the new account takes.
struct MainAccountInfo {
    qint64 Mcode = 0;
    QString mainName;
    qint64 Ac_Type = 0;
    QString Tr_Name;
    QString Cont_Prsn, Add1, Add2, Add3, City;
    qint64 Pin = 0;
    QString Phone, PhoneR, Fax, Mail, Mobile;
};
std::optional<MainAccountInfo> mainAccountOf(data::Database& db, qint64 chosenCode);

// When the company-year row has Flag 1 its opening balances are not entered: the window
// hides the balance and sign, and the pending-bill panel never opens.
bool openingBalanceHidden(data::Database& db, int coCode, const QString& coYear);

// Chan&ge / &Delete pressed: FrmAccth refuses to change codes 1 to 8 ("You Can Not Change
// This Record"); neither window deletes them ("You Can Not Delete This Record").
Outcome checkAccountChangeable(qint64 code, AccountForm form);
Outcome checkAccountDeletable(qint64 code);

// Save, everything in one transaction: the account row, the company's opening balance
// (Acct_Opbl), its ledger opening row (full form, Liabilities and Assets groups only) and
// the opening pending bills (full form, party types). See accounts.cpp for the rules.
Outcome saveAccount(data::Database& db, const app::LoginInfo& login, Mode mode,
                    const AccountEntry& entry, AccountForm form = AccountForm::Full);

// Delete in one transaction: the opening pending bills, the ledger opening row (full form),
// the opening balances and the account. Codes 1 to 8 are Protected; an account that
// vouchers or the ledger still use: "You can not Delete This Record.........." with nothing
// changed.
Outcome deleteAccount(data::Database& db, const app::LoginInfo& login, qint64 code,
                      AccountForm form = AccountForm::Full);

// "Op Bal Info": the ledger of the account in the company: balance before the year start,
// credits and debits since, closing balance (credit positive, as Sign x Amt sums).
struct AccountBalance {
    data::Money Op_Bal;
    data::Money Credit;
    data::Money Debit;
    data::Money Cl_Bal;
    // As shown: balances times -1 (debit positive), credits and debits as absolute values.
    QString opBalText() const { return (-Op_Bal).toString(2); }
    QString creditText() const { return Credit.abs().toString(2); }
    QString debitText() const { return Debit.abs().toString(2); }
    QString clBalText() const { return (-Cl_Bal).toString(2); }
};
AccountBalance accountBalance(data::Database& db, int coCode, const QDate& opDate, qint64 code);

}  // namespace quill::masters
