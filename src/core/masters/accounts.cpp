/*
 * Maintains the account master and each company's opening figures for an account. saveAccount
 * checks the entry for names, group, type, widths and ranges. Then, inside one unit of work, it
 * inserts or finds the Acct_Mast row, updates its columns by group detail and status, and passes
 * the opening amount, sign and pending bills to writeOpening, which keeps Acct_Opbl, the ledger
 * opening row and Acct_Odetl in step. loadAccount gathers the same pieces back for a form.
 * deleteAccount refuses reserved codes and accounts used in another company's ledger, and
 * accountBalance reads ledger totals around a date.
 */
#include "masters/accounts.h"

#include <QStringList>

#include "data/input_ranges.h"
#include "data/numbering.h"
#include "data/seed.h"
#include "ledger/posting.h"
#include "masters/account_types.h"
#include "masters/groups.h"
#include "masters/openings_import.h"

namespace quill::masters {

namespace {

// Turns a null QString into an empty one, so the text columns written from it receive an empty
// string rather than NULL.
QString nonNull(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

Account fromRecord(const QSqlRecord& r) {
    Account a;
    a.Code_Ac = data::toInt(r.value("Code_Ac"));
    a.Ac_Name = data::text(r.value("Ac_Name"));
    a.Gr_Code = data::toInt(r.value("Gr_Code"));
    // Status is stored as text: "1" reads as Sub, "2" as Others, and anything else, including
    // empty or non-numeric text (toInt gives 0), reads as Main.
    const int status = data::text(r.value("Status")).toInt();
    a.Status = status == 1   ? AccountStatus::Sub
               : status == 2 ? AccountStatus::Others
                             : AccountStatus::Main;
    a.Mcode = data::toInt(r.value("Mcode"));
    a.Limit = data::Money::fromVariant(r.value("limit"));
    a.Ac_Type = data::toInt(r.value("Ac_Type"));
    a.Ledger = data::text(r.value("Ledger"));
    a.Cont_Prsn = data::text(r.value("Cont_Prsn"));
    a.Duedays = int(data::toInt(r.value("Duedays")));
    a.ST_No = data::text(r.value("ST_No"));
    a.CST_No = data::text(r.value("CST_No"));
    a.PAN_No = data::text(r.value("PAN_No"));
    a.Pending_Bill = int(data::toInt(r.value("Pending_Bill")));
    a.Add1 = data::text(r.value("Add1"));
    a.Add2 = data::text(r.value("Add2"));
    a.Add3 = data::text(r.value("Add3"));
    a.City = data::text(r.value("City"));
    a.Pin = data::toInt(r.value("Pin"));
    a.Phone = data::text(r.value("Phone"));
    a.PhoneR = data::text(r.value("PhoneR"));
    a.Fax = data::text(r.value("Fax"));
    a.Mail = data::text(r.value("Mail"));
    a.Mobile = data::text(r.value("Mobile"));
    a.Dep_Prc = data::Money::fromVariant(r.value("Dep_Prc"));
    a.Prnt = data::text(r.value("Prnt"));
    a.Show_Out = data::text(r.value("Show_Out"));
    return a;
}

bool accountExists(data::Database& db, qint64 code) {
    return db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {code});
}

std::vector<PendingBill> storedBills(data::Database& db, int coCode, qint64 code) {
    std::vector<PendingBill> out;
    // Ordered by date and then by number, so a form shows the company's opening bills oldest
    // first.
    const auto rows = db.rows(
        "SELECT Vch_No, Vch_Date, Amount, Due_Days, Br_Code FROM Acct_Odetl WHERE Co_Code = ? AND "
        "Code_Ac = ? "
        "ORDER BY Vch_Date, Vch_No",
        {coCode, code});
    for (const auto& r : rows) {
        PendingBill b;
        b.Vch_No = data::toInt(r.value("Vch_No"));
        b.Vch_Date = data::toDate(r.value("Vch_Date"));
        b.Amount = data::Money::fromVariant(r.value("Amount"));
        b.Due_Days = int(data::toInt(r.value("Due_Days")));
        b.Br_Code = data::toInt(r.value("Br_Code"));
        out.push_back(b);
    }
    return out;
}

// The company's Acct_Opbl row: amount and sign; none gives 0 and no sign.
std::pair<data::Money, OpeningSign> storedOpening(data::Database& db, int coCode, qint64 code) {
    const auto rows = db.rows(
        "SELECT Op_Bal, Op_Sign FROM Acct_Opbl WHERE Co_Code = ? AND Code_Ac = ?", {coCode, code});
    if (rows.empty()) return {data::Money(), OpeningSign::None};
    // Op_Sign 0 reads as credit, 1 as debit and any other value as no sign. writeOpening stores
    // int(opSign), which this reading turns back into the same sign only when Credit is 0 and
    // Debit is 1.
    const int sign = int(data::toInt(rows.front().value("Op_Sign")));
    return {data::Money::fromVariant(rows.front().value("Op_Bal")), sign == 0 ? OpeningSign::Credit
                                                                    : sign == 1
                                                                        ? OpeningSign::Debit
                                                                        : OpeningSign::None};
}

// Every text and figure of the entry within what its column holds, before anything is read or
// written: the first fault, with the box it came from.
std::optional<Outcome> checkEntry(const AccountEntry& entry) {
    namespace range = data::range;
    const Account& a = entry.account;
    // Copies a data::Refusal into the Refusal base of an Outcome, so a fault from badText or
    // outOfRange keeps its message and field; the Outcome's other members stay at their defaults.
    auto refused = [](const data::Refusal& r) {
        Outcome o;
        static_cast<data::Refusal&>(o) = r;
        return o;
    };
    // Names are stored trimmed and upper case, the other texts as given.
    const QString name = upperTrimmed(a.Ac_Name);
    const QString city = upperTrimmed(a.City);
    const struct {
        const QString& value;
        int width;
        const char* caption;
        const char* field;
    } texts[] = {
        {name, 50, "Account Name", "Txt_Ac_Name"},
        {a.ST_No, 40, "S.T. No.", "Txt_ST_No"},
        {a.CST_No, 40, "C.S.T. No.", "Txt_CST_No"},
        {a.PAN_No, 30, "PAN No.", "Txt_Pan_No"},
        {a.Ledger, 30, "Tds No", "Txt_Ledger"},
        {a.Cont_Prsn, 50, "Contact Person", "Txt_Cont_Person"},
        {a.Add1, 35, "Address", "Txt_Add1"},
        {a.Add2, 35, "Address", "Txt_Add2"},
        {a.Add3, 35, "Address", "Txt_Add3"},
        {city, 20, "City", "Txt_City"},
        {a.Phone, 40, "Phone (O)", "Txt_Phone"},
        {a.PhoneR, 40, "Phone (R)", "TxtPR"},
        {a.Fax, 40, "Fax", "Txt_Fax"},
        {a.Mail, 35, "E-Mail", "Txt_Mail"},
        {a.Mobile, 30, "Mobile", "Txt_Mobile"},
        {a.Prnt, 1, "Print", ""},
        {a.Show_Out, 1, "Show Outstanding", ""},
    };
    // Texts are checked in table order and the first fault wins, so the name is reported before
    // any address or phone box.
    for (const auto& t : texts)
        if (auto e = data::badText(t.value, t.width, t.caption, t.field)) return refused(*e);
    const struct {
        qint64 value;
        data::WholeRange range;
        const char* caption;
        const char* field;
    } wholes[] = {
        {a.Code_Ac, range::kInteger, "Account Code", "Txt_Code_Ac"},
        {a.Mcode, range::kInteger, "Main Code", "Txt_Mcode"},
        {a.Duedays, range::kDueDays, "Due Days", "txt_Duedays"},
        {a.Pin, range::kPin, "Pin Code", "Txt_Pin"},
    };
    // Whole numbers are checked after the texts: Code_Ac and Mcode share the integer range, while
    // Duedays and Pin each have their own.
    for (const auto& w : wholes)
        if (auto e = data::outOfRange(w.value, w.range, w.caption, w.field)) return refused(*e);
    if (auto e = data::outOfRange(a.Limit, range::kPositiveAmount, "Credit Limit", "Txt_limit"))
        return refused(*e);
    if (auto e =
            data::outOfRange(entry.Op_Bal, range::kPositiveAmount, "Opening Balance", "Txt_Op_Bal"))
        return refused(*e);
    // A bad percentage gets the generic invalid-entry text rather than a range message, pointing
    // at the depreciation box; the brokerage check below does the same for the brokerage box.
    if (!range::kPercent.contains(a.Dep_Prc))
        return Outcome::refuse(Status::Invalid, texts::kInvalidEntry, "Txt_Dep_Prc");
    if (!range::kPercent.contains(entry.brokerage))
        return Outcome::refuse(Status::Invalid, texts::kInvalidEntry, "Txt_Br");
    return std::nullopt;
}

// Matches only the row writeOpening writes (opening type, this company, this account and the
// opening description), so the account's other ledger rows stay.
void deleteOpeningRow(data::Database& db, int coCode, qint64 code) {
    db.exec(
        "DELETE FROM Ledr_Data WHERE Co_Code = ? AND Type = ? AND Code_Ac = ? AND Description = ?",
        {coCode, int(ledger::kOpeningBalance), code, account_texts::kOpeningBalance});
}

}  // namespace

bool isReservedAccount(qint64 code) {
    // Codes 0 and below are never reserved; codes 1 up to kLastReservedAccount inclusive are.
    return code >= 1 && code <= data::reserved::kLastReservedAccount;
}

// Compares the exact type name, case and spaces included, against the fixed vocabulary.
bool isBrokerType(const QString& typeName) { return typeName == type_names::kBroker; }

bool isPartyType(const QString& typeName) {
    return typeName == type_names::kPurchaseParty || typeName == type_names::kSalesParty ||
           typeName == type_names::kFixSarafi || typeName == type_names::kSarafi;
}

// The inverse of brokerageBasisIndex: 0 is PKG, 1 is AMT and any other basis gives empty text;
// saveAccount stores the result in a broker's ST_No.
QString brokerageBasisText(int basis) {
    if (basis == 0) return QStringLiteral("PKG");
    if (basis == 1) return QStringLiteral("AMT");
    return QStringLiteral("");
}

int brokerageBasisIndex(const QString& stNo) {
    if (stNo == QLatin1String("PKG")) return 0;
    if (stNo == QLatin1String("AMT")) return 1;
    return -1;
}

// Keeps only the digits, and at most the first 18 of them so the value fits a qint64: "12-34 5"
// gives 12345, and text with no digits gives 0.
qint64 pinValue(const QString& text) {
    QString digits;
    for (QChar c : text)
        if (c.isDigit()) digits += c;
    return digits.left(18).toLongLong();
}

std::vector<qint64> accountCodes(data::Database& db) {
    std::vector<qint64> out;
    for (const auto& r : db.rows("SELECT Code_Ac FROM Acct_Mast ORDER BY Code_Ac"))
        out.push_back(data::toInt(r.value(0)));
    return out;
}

qint64 proposeAccountCode(data::Database& db) {
    // The starting proposal for Add; saveAccount uses it when no positive code was typed.
    return data::Max_code(db, "SELECT MAX(Code_Ac) FROM Acct_Mast");
}

std::optional<Account> findAccount(data::Database& db, qint64 code) {
    const auto rows = db.rows("SELECT * FROM Acct_Mast WHERE Code_Ac = ?", {code});
    if (rows.empty()) return std::nullopt;
    return fromRecord(rows.front());
}

std::optional<AccountRecord> loadAccount(data::Database& db, int coCode, qint64 code) {
    const auto account = findAccount(db, code);
    if (!account) return std::nullopt;
    AccountRecord rec;
    rec.account = *account;
    // A missing group or type leaves the record's group and type fields at their defaults instead
    // of failing the load.
    if (const auto group = findGroup(db, account->Gr_Code)) {
        rec.Gr_Name = group->Gr_Name;
        rec.Gr_Type = group->Gr_Type;
        rec.Gr_Detail = group->Gr_Detail;
    }
    if (const auto type = findAccountType(db, account->Ac_Type)) rec.Tr_Name = type->Tr_Name;
    // The main account's name is read through Mcode whatever the status.
    rec.mainName =
        data::text(db.scalar("SELECT Ac_Name FROM Acct_Mast WHERE Code_Ac = ?", {account->Mcode}));
    // ST_No is read as a brokerage basis only for a broker; for other types it stays ordinary
    // text.
    if (isBrokerType(rec.Tr_Name)) rec.brokerageBasis = brokerageBasisIndex(account->ST_No);
    std::tie(rec.Op_Bal, rec.Op_Sign) = storedOpening(db, coCode, code);
    rec.bills = storedBills(db, coCode, code);
    return rec;
}

std::vector<AccountName> listBrokers(data::Database& db) {
    std::vector<AccountName> out;
    // Filters on the reserved broker type code, whereas isBrokerType tests the type name.
    for (const auto& r :
         db.rows("SELECT Code_Ac, Ac_Name FROM Acct_Mast WHERE Ac_Type = ? ORDER BY Code_Ac",
                 {data::reserved::kTypeBroker}))
        out.push_back({data::toInt(r.value("Code_Ac")), data::text(r.value("Ac_Name"))});
    return out;
}

bool isBrokerAccount(data::Database& db, qint64 code) {
    return db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ? AND Ac_Type = ?",
                     {code, data::reserved::kTypeBroker});
}

std::optional<MainAccountInfo> mainAccountOf(data::Database& db, qint64 chosenCode) {
    // The inner joins return nothing when the chosen account is missing, when its Mcode names no
    // account, or when the main account's type is absent from Acct_Type.
    const auto rows = db.rows(
        "SELECT a.Mcode, m.Ac_Name, m.Ac_Type, t.Tr_Name, m.Cont_Prsn, m.Add1, m.Add2, m.Add3, "
        "m.City, m.Pin, "
        "m.Phone, m.PhoneR, m.Fax, m.Mail, m.Mobile FROM Acct_Mast a "
        "JOIN Acct_Mast m ON m.Code_Ac = a.Mcode JOIN Acct_Type t ON t.Tr_Code = m.Ac_Type WHERE "
        "a.Code_Ac = ?",
        {chosenCode});
    if (rows.empty()) return std::nullopt;
    const QSqlRecord& r = rows.front();
    MainAccountInfo m;
    m.Mcode = data::toInt(r.value("Mcode"));
    m.mainName = data::text(r.value("Ac_Name"));
    m.Ac_Type = data::toInt(r.value("Ac_Type"));
    m.Tr_Name = data::text(r.value("Tr_Name"));
    m.Cont_Prsn = data::text(r.value("Cont_Prsn"));
    m.Add1 = data::text(r.value("Add1"));
    m.Add2 = data::text(r.value("Add2"));
    m.Add3 = data::text(r.value("Add3"));
    m.City = data::text(r.value("City"));
    m.Pin = data::toInt(r.value("Pin"));
    m.Phone = data::text(r.value("Phone"));
    m.PhoneR = data::text(r.value("PhoneR"));
    m.Fax = data::text(r.value("Fax"));
    m.Mail = data::text(r.value("Mail"));
    m.Mobile = data::text(r.value("Mobile"));
    return m;
}

bool openingBalanceHidden(data::Database& db, int coCode, const QString& coYear) {
    // A Flag of 1 on the company year hides opening balances; saveAccount then keeps the stored
    // figures instead of the typed ones.
    return data::toInt(db.scalar("SELECT Flag FROM Comp_Mast WHERE Co_Code = ? AND Co_Year = ?",
                                 {coCode, coYear})) == 1;
}

Outcome checkAccountChangeable(qint64 code, AccountForm form) {
    // Only the quick form protects reserved codes from change; the full form may change them.
    if (form == AccountForm::Quick && isReservedAccount(code))
        return Outcome::refuse(Status::Protected, texts::kCannotChangeRecord);
    return Outcome::success(code);
}

Outcome checkAccountDeletable(qint64 code) {
    if (isReservedAccount(code))
        return Outcome::refuse(Status::Protected, texts::kCannotDeleteRecord);
    return Outcome::success(code);
}

namespace {

// The company's opening balance of one account: amount 0 or no sign deletes Acct_Opbl and
// (full form) the ledger opening row; otherwise Acct_Opbl is written and, in the full form,
// the ledger opening row replaced for Liabilities and Assets groups. Full form: the pending
// bills are rewritten, kept only when `writeBills`.
void writeOpening(data::Database& db, const app::LoginInfo& login, qint64 code, qint64 grCode,
                  int grType, bool writeBills, data::Money opBal, OpeningSign opSign,
                  const std::vector<PendingBill>& bills, bool full) {
    // A zero amount with a sign and an amount without a sign both count as no opening.
    const bool hasOpening = !opBal.isZero() && opSign != OpeningSign::None;
    // Opening balance of the company.
    if (!hasOpening) {
        db.exec("DELETE FROM Acct_Opbl WHERE Co_Code = ? AND Code_Ac = ?", {login.Co_Code, code});
        if (full) deleteOpeningRow(db, login.Co_Code, code);
    } else {
        const QVariantList opbl = {grCode, opBal.toVariant(), int(opSign), login.Co_Code, code};
        // Updates first and inserts only when no row matched, so this path never adds a second
        // Acct_Opbl row for the same company and account.
        if (db.execAffected("UPDATE Acct_Opbl SET Gr_Code = ?, Op_Bal = ?, Op_Sign = ? WHERE "
                            "Co_Code = ? AND "
                            "Code_Ac = ?",
                            opbl) == 0)
            db.exec(
                "INSERT INTO Acct_Opbl (Gr_Code, Op_Bal, Op_Sign, Co_Code, Code_Ac) VALUES (?, "
                "?, ?, ?, ?)",
                opbl);
        if (full) {
            // The old opening row is removed even when the group is not Liabilities or Assets, so
            // moving an account to another group type drops its ledger opening.
            deleteOpeningRow(db, login.Co_Code, code);
            if (grType == kGroupTypeLiabilities || grType == kGroupTypeAssets) {
                ledger::PostingRow row;
                row.Type = ledger::kOpeningBalance;
                row.Co_Code = login.Co_Code;
                row.Co_Year = login.Co_Year;
                row.Vch_No = 0;
                row.Vch = "";
                // Dated the day before the year's opening date, so balances taken from that date
                // count it as opening: accountBalance given the same opDate adds it to Op_Bal.
                row.Vch_Date = login.Op_Date.addDays(-1);
                row.Code_Ac = code;
                row.Description = account_texts::kOpeningBalance;
                row.Description1 = "";
                row.Amt = opBal;
                row.Sign = opSign == OpeningSign::Credit ? ledger::kCredit : ledger::kDebit;
                row.Cr_Days = 0;
                row.Bill_No = "";
                row.P_Code = 0;
                ledger::insertPosting(db, row);
            }
        }
    }

    // Opening pending bills of the company.
    if (full) {
        // All of the company's bills for the account are deleted first, so when writeBills is
        // false the account ends with none.
        db.exec("DELETE FROM Acct_Odetl WHERE Co_Code = ? AND Code_Ac = ?", {login.Co_Code, code});
        if (writeBills) {
            for (const PendingBill& b : bills) {
                // A bill with voucher number 0 is a blank line and is not written.
                if (b.Vch_No == 0) continue;
                // Each bill takes the account's opening sign, stored as the text of its number.
                db.exec(
                    "INSERT INTO Acct_Odetl (Co_Code, Co_Year, Code_Ac, Vch_No, Vch_Date, "
                    "Due_Days, Br_Code, "
                    "Amount, Op_Sign) VALUES (?, '00-00', ?, ?, ?, ?, ?, ?, ?)",
                    {login.Co_Code, code, b.Vch_No, data::dateValue(b.Vch_Date), b.Due_Days,
                     b.Br_Code, b.Amount.toVariant(), QString::number(int(opSign))});
            }
        }
    }
}

}  // namespace

void writeAccountOpening(data::Database& db, const app::LoginInfo& login, qint64 code,
                         data::Money opBal, OpeningSign opSign,
                         const std::vector<PendingBill>& bills) {
    // Writes the opening as the full form does. An unknown code writes nothing, and a missing
    // group counts as type 0, which gets no ledger opening row.
    const auto account = findAccount(db, code);
    if (!account) return;
    const auto group = findGroup(db, account->Gr_Code);
    const auto type = findAccountType(db, account->Ac_Type);
    const bool hasOpening = !opBal.isZero() && opSign != OpeningSign::None;
    // Bills are kept only for party types with an opening, the same rule saveAccount applies.
    const bool party = type && isPartyType(type->Tr_Name);
    writeOpening(db, login, code, account->Gr_Code, group ? group->Gr_Type : 0, party && hasOpening,
                 opBal, opSign, bills, true);
}

// Save rules:
// - Checks: name, group, type (in that order); FrmAccth refuses to change codes 1 to 8.
// - Add: from the proposed code, the first free one (with the renumbering notice).
// - Status: Main writes Mcode = own code and the limit; Sub writes Mcode; Others neither.
// - Group detail 1 writes the tax, contact and address columns (ST_No is "PKG"/"AMT"/"" for
//   a broker in the full form); 0 writes the depreciation and Pending_Bill 1; 2 Pending_Bill 1.
//   A broker's Dep_Prc is the brokerage % (full form).
// - Opening balance of the company: amount 0 or no sign deletes Acct_Opbl and the ledger
//   opening row; otherwise Acct_Opbl is written and, in the full form, the ledger opening row
//   is replaced, for Liabilities and Assets groups only. Where the year's opening balances
//   are hidden the stored ones are kept.
// - Full form: the company's pending bills are rewritten; they are kept only for party types
//   with an opening balance, and must pass the "&Ok" checks and name brokers.
Outcome saveAccount(data::Database& db, const app::LoginInfo& login, Mode mode,
                    const AccountEntry& entry, AccountForm form) {
    const Account& a = entry.account;
    const QString name = upperTrimmed(a.Ac_Name);
    // The three required fields are checked in this order before anything else, so an empty name
    // is reported even when the group and type are also missing.
    if (name.isEmpty())
        return Outcome::refuse(Status::Invalid, account_texts::kNameEmpty, "Txt_Ac_Name");
    if (a.Gr_Code == 0)
        return Outcome::refuse(Status::Invalid, account_texts::kGroupEmpty, "Txt_Gr_Code");
    if (a.Ac_Type == 0)
        return Outcome::refuse(Status::Invalid, account_texts::kTypeEmpty, "txt_Type");
    if (mode == Mode::Change) {
        Outcome changeable = checkAccountChangeable(a.Code_Ac, form);
        if (!changeable.ok()) return changeable;
    }
    // Widths and ranges are checked before the unit of work opens, so a bad entry reads nothing
    // from the database.
    if (auto refused = checkEntry(entry)) return *refused;
    const bool full = form == AccountForm::Full;
    try {
        data::UnitOfWork work(db);
        const auto group = findGroup(db, a.Gr_Code);
        // A group or type code that names no row gets the same text as an empty one.
        if (!group)
            return Outcome::refuse(Status::Invalid, account_texts::kGroupEmpty, "Txt_Gr_Code");
        const auto type = findAccountType(db, a.Ac_Type);
        if (!type) return Outcome::refuse(Status::Invalid, account_texts::kTypeEmpty, "txt_Type");
        const bool broker = isBrokerType(type->Tr_Name);

        // The opening figures: as typed, or the stored ones where the year hides them.
        data::Money opBal = entry.Op_Bal;
        OpeningSign opSign = entry.Op_Sign;
        std::vector<PendingBill> bills = entry.bills;
        const bool hidden = openingBalanceHidden(db, login.Co_Code, login.Co_Year);
        if (hidden) {
            // Where the year hides openings, Change keeps what is stored and Add gets none,
            // whatever the form held.
            std::tie(opBal, opSign) = mode == Mode::Change
                                          ? storedOpening(db, login.Co_Code, a.Code_Ac)
                                          : std::pair{data::Money(), OpeningSign::None};
            bills = mode == Mode::Change ? storedBills(db, login.Co_Code, a.Code_Ac)
                                         : std::vector<PendingBill>{};
        }
        const bool hasOpening = !opBal.isZero() && opSign != OpeningSign::None;
        const bool writeBills = full && isPartyType(type->Tr_Name) && hasOpening;
        bool anyBill = false;
        // Blank bill lines (voucher number 0) do not count; when none is filled in, the bill
        // checks are skipped.
        for (const PendingBill& b : bills) anyBill = anyBill || b.Vch_No != 0;
        // Stored bills are not checked again when the year hides openings.
        if (writeBills && anyBill && !hidden) {
            Outcome checked = checkPendingBills(bills, opBal, login.Op_Date);
            if (!checked.ok()) return checked;
            // Each bill's broker, when given, must be an account of the broker type. The refusal
            // carries the row and the broker column so the grid can point at the cell.
            for (int row = 0; row < int(bills.size()); ++row) {
                const qint64 br = bills[size_t(row)].Br_Code;
                if (br != 0 && !isBrokerAccount(db, br)) {
                    Outcome o = Outcome::refuse(Status::Invalid, texts::kInvalidEntry, "MSF1");
                    o.line = row;
                    o.column = bill_columns::kBroker;
                    return o;
                }
            }
        }

        qint64 code = a.Code_Ac;
        QString notice;
        if (mode == Mode::Add) {
            // A positive typed code is tried first; otherwise the proposal from proposeAccountCode
            // is used.
            const qint64 proposed = a.Code_Ac > 0 ? a.Code_Ac : proposeAccountCode(db);
            // Inserts only the code, name and group; the update below, which both modes share,
            // writes every other column.
            code = data::insertUnderFreeNumber(
                db, proposed, [&](qint64 c) { return accountExists(db, c); },
                [&](qint64 c) {
                    db.exec("INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code) VALUES (?, ?, ?)",
                            {c, name, a.Gr_Code});
                });
            // The notice tells the user which code was actually taken when the proposal was
            // already in use.
            if (code != proposed) notice = renumberNotice(account_texts::kRenumberSubject, code);
        } else if (!accountExists(db, code)) {
            return Outcome::refuse(Status::NotFound, account_texts::kNotFound);
        }

        QStringList columns;
        QVariantList values;
        // Setting a column twice keeps its first position but the last value. For a broker in the
        // full form under a detail-0 group, Dep_Prc is first the depreciation and is then replaced
        // by the brokerage.
        auto set = [&](const QString& column, const QVariant& value) {
            const int at = int(columns.indexOf(column));
            if (at >= 0) {
                values[at] = value;
            } else {
                columns << column;
                values << value;
            }
        };
        set("Ac_Name", name);
        set("Gr_Code", a.Gr_Code);
        set("Status", QString::number(int(a.Status)));
        set("Ac_Type", a.Ac_Type);
        if (a.Status == AccountStatus::Main) {
            set("Mcode", code);
            set("\"limit\"", a.Limit.toVariant());
        } else if (a.Status == AccountStatus::Sub) {
            set("Mcode", a.Mcode);
        }
        if (group->Gr_Detail == 1) {
            set("Ledger", nonNull(a.Ledger));
            set("Cont_Prsn", nonNull(a.Cont_Prsn));
            set("Duedays", a.Duedays);
            set("ST_No",
                broker && full ? brokerageBasisText(entry.brokerageBasis) : nonNull(a.ST_No));
            set("CST_No", nonNull(a.CST_No));
            set("PAN_No", nonNull(a.PAN_No));
            set("Pending_Bill", a.Pending_Bill);
            set("Add1", nonNull(a.Add1));
            set("Add2", nonNull(a.Add2));
            set("Add3", nonNull(a.Add3));
            set("City", nonNull(upperTrimmed(a.City)));
            set("Pin", a.Pin);
            set("Phone", nonNull(a.Phone));
            set("PhoneR", nonNull(a.PhoneR));
            set("Fax", nonNull(a.Fax));
            set("Mail", nonNull(a.Mail));
            set("Mobile", nonNull(a.Mobile));
        } else if (group->Gr_Detail == 0) {
            set("Dep_Prc", a.Dep_Prc.toVariant());
            set("Pending_Bill", 1);
        } else {
            set("Pending_Bill", 1);
        }
        if (broker && full) set("Dep_Prc", entry.brokerage.toVariant());
        QStringList assignments;
        for (const QString& c : columns) assignments << c + " = ?";
        // The code is appended last so that it binds to the WHERE placeholder after all the column
        // values.
        values << code;
        db.exec("UPDATE Acct_Mast SET " + assignments.join(", ") + " WHERE Code_Ac = ?", values);

        // Runs after the update and inside the same unit of work, so nothing is committed unless
        // the opening and bills are written too.
        writeOpening(db, login, code, a.Gr_Code, group->Gr_Type, writeBills, opBal, opSign, bills,
                     full);
        work.commit();
        return Outcome::success(code, notice);
    } catch (const data::DbError& e) {
        // Engine errors become a refusal through saveFailure, carrying the cannot-change text.
        return saveFailure(e, account_texts::kCannotChange);
    }
}

Outcome deleteAccount(data::Database& db, const app::LoginInfo& login, qint64 code,
                      AccountForm form) {
    // Reserved codes are refused in both forms, unlike a change, which is refused only in the
    // quick form.
    Outcome deletable = checkAccountDeletable(code);
    if (!deletable.ok()) return deletable;
    try {
        data::UnitOfWork work(db);
        if (!accountExists(db, code))
            return Outcome::refuse(Status::NotFound, texts::kNotOnProperRecordDelete);
        // Rows of another company (its opening balance or its vouchers) keep the account:
        // say which company, since nothing on this company's screens shows them.
        const QVariant other =
            db.scalar("SELECT MIN(Co_Code) FROM Ledr_Data WHERE Code_Ac = ? AND Co_Code <> ?",
                      {code, login.Co_Code});
        // MIN picks the lowest other company code, so the message names one company even when
        // several use the account.
        if (!other.isNull() && other.isValid())
            return Outcome::refuse(
                Status::Referenced,
                account_texts::kDeleteRefused + "\r" + "It Is Used By Company " + other.toString());
        // Only the full form clears bills and this company's ledger opening row; the bills go for
        // every company, since this delete has no company filter.
        if (form == AccountForm::Full) {
            db.exec("DELETE FROM Acct_Odetl WHERE Code_Ac = ?", {code});
            deleteOpeningRow(db, login.Co_Code, code);
        }
        // The opening balances go with the account: a later account under the same code
        // must not inherit them.
        db.exec("DELETE FROM Acct_Opbl WHERE Code_Ac = ?", {code});
        // The master row goes last, after the rows that name its code.
        db.exec("DELETE FROM Acct_Mast WHERE Code_Ac = ?", {code});
        work.commit();
        return Outcome::success(code);
    } catch (const data::DbError& e) {
        return deleteFailure(e, account_texts::kDeleteRefused);
    }
}

AccountBalance accountBalance(data::Database& db, int coCode, const QDate& opDate, qint64 code) {
    // One date value is bound three times: rows before it count toward the opening, and rows on or
    // after it are split by sign.
    const QVariant d = data::dateValue(opDate);
    // Sign 1 is summed as credit and -1 as debit. The opening is the credit-positive net of all
    // earlier rows, and COALESCE turns an account with no rows into zeros.
    const auto rows = db.rows(
        "SELECT CAST(COALESCE(SUM(CASE WHEN Vch_Date < ? THEN Sign * Amt ELSE 0 END), 0) AS "
        "BIGINT) AS Op_Bal, "
        "CAST(COALESCE(SUM(CASE WHEN Vch_Date >= ? AND Sign = 1 THEN Amt ELSE 0 END), 0) AS "
        "BIGINT) AS Credit, "
        "CAST(COALESCE(SUM(CASE WHEN Vch_Date >= ? AND Sign = -1 THEN Amt ELSE 0 END), 0) AS "
        "BIGINT) AS Debit "
        "FROM Ledr_Data WHERE Co_Code = ? AND Code_Ac = ?",
        {d, d, d, coCode, code});
    AccountBalance b;
    if (!rows.empty()) {
        b.Op_Bal = data::Money::fromVariant(rows.front().value("Op_Bal"));
        b.Credit = data::Money::fromVariant(rows.front().value("Credit"));
        b.Debit = data::Money::fromVariant(rows.front().value("Debit"));
    }
    // The closing balance stays credit-positive: an opening of 50 with 30 credit and 100 debit
    // closes at -20, a debit balance of 20.
    b.Cl_Bal = b.Op_Bal + b.Credit - b.Debit;
    return b;
}

}  // namespace quill::masters
