/*
 * Exercises the account master operations against a seeded test database: saving accounts in add
 * and change mode from the full or quick form, the checks that refuse bad input, pending bills,
 * deletion guards and balance queries. Each test builds an AccountEntry through the fixture's
 * entry helper and passes it to saveAccount with the fixture's login. It then reads Acct_Mast,
 * Acct_Opbl, Acct_Odetl and Ledr_Data directly to see what was written. The fixture inserts the
 * company row that the login points at, so every save runs for company 1 and year 04-05. The tests
 * are parameterized and instantiated by the support macro at the end.
 */
#include <gtest/gtest.h>

#include <QSqlRecord>
#include <functional>

#include "masters/accounts.h"
#include "support/test_database.h"

using namespace quill;
using data::Money;
using masters::AccountEntry;
using masters::AccountForm;
using masters::Mode;
using masters::OpeningSign;
using masters::Status;

namespace {

// Seed groups used here: 7 SUNDRY DEBTORS (Assets, details), 8 FIXED ASSETS (Assets,
// depreciation), 14 INDIRECT EXPENSES (Expense, neither). Types: 1 BROKER, 2 SALES PARTY,
// 9 OTHERS.
constexpr int kDebtors = 7;
constexpr int kFixedAssets = 8;
constexpr int kExpenses = 14;
constexpr int kBroker = 1;
constexpr int kSalesParty = 2;
constexpr int kOthers = 9;

// Fixture on top of test::EngineTest, which supplies db() and testDatabase(); each test starts
// from the seeded database plus the company row inserted in SetUp.
class Accounts : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // A skipped engine leaves the database unused, so nothing more is prepared.
        if (IsSkipped()) return;
        // The login and the Comp_Mast row must agree: saves work for company 1, year 04-05, and
        // the opening ledger row is dated one day before Op_Date (2004-03-31).
        login.Co_Code = 1;
        login.Co_Year = "04-05";
        login.Op_Date = QDate(2004, 4, 1);
        login.Cl_Date = QDate(2005, 3, 31);
        // Flag 0 leaves opening balances visible; HiddenOpeningBalanceKeepsWhatIsStored sets it to
        // 1.
        db().exec(
            "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date, Flag) "
            "VALUES (1, '04-05', 'TEST CO', '2004-04-01', '2005-03-31', 0)");
    }

    // Builds an unsaved entry with a freshly proposed code. Because the code is proposed at build
    // time, another connection can take it before the save, which
    // ProposedCodeTakenMeanwhileMovesToTheNextFreeOne relies on. The default zero amount and sign
    // None mean no opening balance is written.
    AccountEntry entry(const QString& name, int group, int type, Money opBal = Money(),
                       OpeningSign sign = OpeningSign::None) {
        AccountEntry e;
        e.account.Code_Ac = masters::proposeAccountCode(db());
        e.account.Ac_Name = name;
        e.account.Gr_Code = group;
        e.account.Ac_Type = type;
        e.Op_Bal = opBal;
        e.Op_Sign = sign;
        return e;
    }

    // Reads the first column of a one-value query as an integer, so besides counts it also reads
    // single stored figures such as Sign, Op_Sign, Br_Code or Mcode.
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return data::toInt(db().scalar(sql, params));
    }
    qint64 opblRows(qint64 code) {
        return count("SELECT COUNT(*) FROM Acct_Opbl WHERE Code_Ac = ?", {code});
    }
    // Counts only the type 0 'Opening Balance' rows, leaving out vouchers posted to the same
    // account.
    qint64 openingRows(qint64 code) {
        return count(
            "SELECT COUNT(*) FROM Ledr_Data WHERE Type = 0 AND Code_Ac = ? AND Description = "
            "'Opening Balance'",
            {code});
    }
    qint64 billRows(qint64 code) {
        return count("SELECT COUNT(*) FROM Acct_Odetl WHERE Code_Ac = ?", {code});
    }

    // Passed to every save and delete; filled in SetUp to match the inserted company row.
    app::LoginInfo login;
};

TEST_P(Accounts, DebitBalanceOfAnAssetsAccountGoesToTheLedgerAndNoSignRemovesIt) {
    // A debit of 500 on a debtors account, a balance-sheet group, so both Acct_Opbl and Ledr_Data
    // get a row.
    auto e = entry("RAM TRADERS", kDebtors, kSalesParty, Money::fromInt(500), OpeningSign::Debit);
    const auto saved = masters::saveAccount(db(), login, Mode::Add, e);
    ASSERT_TRUE(saved.ok()) << saved.message.toStdString();
    const qint64 code = saved.code;

    const auto opbl =
        db().rows("SELECT * FROM Acct_Opbl WHERE Co_Code = 1 AND Code_Ac = ?", {code});
    ASSERT_EQ(opbl.size(), 1u);
    // In Acct_Opbl a debit is stored as Op_Sign 1, while the ledger row below carries Sign -1 for
    // the same debit.
    EXPECT_EQ(data::toInt(opbl[0].value("Op_Sign")), 1);
    EXPECT_EQ(Money::fromVariant(opbl[0].value("Op_Bal")), Money::fromInt(500));
    EXPECT_EQ(data::toInt(opbl[0].value("Gr_Code")), kDebtors);

    const auto rows = db().rows("SELECT * FROM Ledr_Data WHERE Code_Ac = ?", {code});
    ASSERT_EQ(rows.size(), 1u);
    const QSqlRecord& r = rows[0];
    EXPECT_EQ(data::toInt(r.value("Type")), 0);
    EXPECT_EQ(data::toInt(r.value("Co_Code")), 1);
    EXPECT_EQ(data::text(r.value("Co_Year")), "04-05");
    EXPECT_EQ(data::toInt(r.value("Vch_No")), 0);
    EXPECT_EQ(data::text(r.value("Vch")), "");
    // Dated 2004-03-31, one day before login.Op_Date, so the opening row falls before every
    // voucher of the year.
    EXPECT_EQ(data::toDate(r.value("Vch_Date")), QDate(2004, 3, 31));
    EXPECT_EQ(data::text(r.value("Description")), "Opening Balance");
    EXPECT_EQ(Money::fromVariant(r.value("Amt")), Money::fromInt(500));
    EXPECT_EQ(data::toInt(r.value("Sign")), -1);
    EXPECT_EQ(data::toInt(r.value("Cr_Days")), 0);
    EXPECT_EQ(data::toInt(r.value("P_Code")), 0);
    // The opening row has voucher number 0, an empty Vch, no credit days and a null Bill_Date.
    EXPECT_TRUE(r.value("Bill_Date").isNull());

    // A credit of another amount replaces the row.
    e.account.Code_Ac = code;
    e.Op_Bal = Money::fromInt(750);
    e.Op_Sign = OpeningSign::Credit;
    // Change mode rewrites rather than adds: one opening row remains, now a credit of 750.
    ASSERT_TRUE(masters::saveAccount(db(), login, Mode::Change, e).ok());
    EXPECT_EQ(openingRows(code), 1);
    // count reads the Sign value itself here: 1 for the credit.
    EXPECT_EQ(count("SELECT Sign FROM Ledr_Data WHERE Code_Ac = ?", {code}), 1);
    EXPECT_EQ(
        Money::fromVariant(db().scalar("SELECT Amt FROM Ledr_Data WHERE Code_Ac = ?", {code})),
        Money::fromInt(750));
    // A credit is stored as Op_Sign 0 in Acct_Opbl, read through count.
    EXPECT_EQ(count("SELECT Op_Sign FROM Acct_Opbl WHERE Code_Ac = ?", {code}), 0);

    // The sign "" deletes both; so does an amount of 0.
    e.Op_Sign = OpeningSign::None;
    // Sign None with the amount still 750 removes both rows.
    ASSERT_TRUE(masters::saveAccount(db(), login, Mode::Change, e).ok());
    EXPECT_EQ(opblRows(code), 0);
    EXPECT_EQ(openingRows(code), 0);

    // A debit row is restored first so that the zero-amount case below has something to delete.
    e.Op_Sign = OpeningSign::Debit;
    ASSERT_TRUE(masters::saveAccount(db(), login, Mode::Change, e).ok());
    EXPECT_EQ(openingRows(code), 1);
    // A zero amount under a debit sign also removes both rows.
    e.Op_Bal = Money();
    ASSERT_TRUE(masters::saveAccount(db(), login, Mode::Change, e).ok());
    EXPECT_EQ(opblRows(code), 0);
    EXPECT_EQ(openingRows(code), 0);
}

// Every case writes Acct_Opbl, but only groups 7, 8 and 3 get the ledger opening row; the expense,
// sales, purchase and income groups get none.
TEST_P(Accounts, OnlyBalanceSheetGroupsGetALedgerOpeningRow) {
    struct Case {
        int group;
        qint64 ledgerRows;
    } cases[] = {{kDebtors, 1},       {kFixedAssets, 1},   {3 /* capital, Liabilities */, 1},
                 {kExpenses, 0},      {10 /* sales */, 0}, {11 /* purchase */, 0},
                 {13 /* income */, 0}};
    int n = 0;
    for (const Case& c : cases) {
        // Numbered names keep each case's account distinct; each entry gets a fresh code because
        // the previous case has already been saved.
        auto e = entry(QString("ACCOUNT %1").arg(++n), c.group, kOthers, Money::fromInt(500),
                       OpeningSign::Debit);
        const auto saved = masters::saveAccount(db(), login, Mode::Add, e);
        ASSERT_TRUE(saved.ok());
        EXPECT_EQ(opblRows(saved.code), 1) << c.group;
        EXPECT_EQ(openingRows(saved.code), c.ledgerRows) << c.group;
    }
}

// The cases show that the earliest missing field is reported: an empty name wins over an empty
// group, and the group wins over the type.
TEST_P(Accounts, RequiredFieldsAreCheckedInOrder) {
    struct Case {
        QString name;
        int group;
        int type;
        const char* message;
        const char* field;
    } cases[] = {
        {"", 0, 0, "Account Name cannot Be Empty", "Txt_Ac_Name"},
        {"  ", kDebtors, kOthers, "Account Name cannot Be Empty", "Txt_Ac_Name"},
        {"A", 0, 0, "Group Cannot Be Empty", "Txt_Gr_Code"},
        {"A", kDebtors, 0, "Type Cannot Be Empty", "txt_Type"},
        {"A", 12345, kOthers, "Group Cannot Be Empty", "Txt_Gr_Code"},
    };
    // A name of only spaces counts as empty, and group 12345, absent from the seed, gives the same
    // message as group 0. The Acct_Mast count taken here shows that no refused case writes a row.
    const qint64 before = count("SELECT COUNT(*) FROM Acct_Mast");
    for (const Case& c : cases) {
        const auto o = masters::saveAccount(db(), login, Mode::Add, entry(c.name, c.group, c.type));
        EXPECT_EQ(o.kind, Status::Invalid);
        EXPECT_EQ(o.message, c.message);
        EXPECT_EQ(o.field, c.field);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acct_Mast"), before);
}

// Each case spoils one field of a valid party entry and saves it in add and in change mode. The
// Invalid outcome must name the field, and for bills also the row and column. All four tables must
// stay exactly as before.
TEST_P(Accounts, FiguresAndTextsBeyondTheirColumnsAreRefusedAndChangeNothing) {
    // Renders every row of the four tables as text and sorts the list, so any insert, update or
    // delete shows up as a difference whatever the row order.
    auto snapshot = [&] {
        QStringList out;
        for (const char* table : {"Acct_Mast", "Acct_Opbl", "Acct_Odetl", "Ledr_Data"})
            for (const QSqlRecord& r : db().rows(QString("SELECT * FROM %1").arg(table))) {
                QStringList fields;
                for (int i = 0; i < r.count(); ++i) fields << r.value(i).toString();
                out << QString(table) + ": " + fields.join("|");
            }
        out.sort();
        return out;
    };
    // A party with an opening debit of 500.00 in two pending bills.
    auto party = [&] {
        auto e = entry("SALES PARTY ONE", kDebtors, kSalesParty, Money::fromInt(500),
                       OpeningSign::Debit);
        // The two bills total 300 + 200 = 500, matching the opening debit, so the unspoiled entry
        // passes the bill total check.
        e.bills = {{11, QDate(2004, 1, 15), Money::fromInt(300), 30, 0},
                   {12, QDate(2004, 2, 15), Money::fromInt(200), 15, 0}};
        return e;
    };
    const auto saved = masters::saveAccount(db(), login, Mode::Add, party());
    ASSERT_TRUE(saved.ok());
    const QStringList before = snapshot();
    // The money cases step past this raw bound by 100 raw units: the limit case on the credit
    // limit, the opening balance case on Op_Bal and the bill case on the first bill.
    const Money most = Money::fromRaw(99'999'999'999'999'900);
    struct Case {
        const char* what;
        std::function<void(AccountEntry&)> spoil;
        const char* message;
        const char* field;
        int line;
        int column;
    } cases[] = {
        {"due days", [](AccountEntry& e) { e.account.Duedays = 1000; }, "Due Days Is Too Large",
         "txt_Duedays", -1, -1},
        {"pin", [](AccountEntry& e) { e.account.Pin = 99999999; }, "Pin Code Is Too Large",
         "Txt_Pin", -1, -1},
        {"code", [](AccountEntry& e) { e.account.Code_Ac = 3000000000; },
         "Account Code Is Too Large", "Txt_Code_Ac", -1, -1},
        {"main code", [](AccountEntry& e) { e.account.Mcode = 3000000000; },
         "Main Code Is Too Large", "Txt_Mcode", -1, -1},
        {"limit", [&](AccountEntry& e) { e.account.Limit = most + Money::fromRaw(100); },
         "Credit Limit Is Too Large", "Txt_limit", -1, -1},
        {"negative limit", [](AccountEntry& e) { e.account.Limit = Money::fromInt(-1); },
         "Credit Limit Cannot Be Negative", "Txt_limit", -1, -1},
        {"opening balance", [&](AccountEntry& e) { e.Op_Bal = most + Money::fromRaw(100); },
         "Opening Balance Is Too Large", "Txt_Op_Bal", -1, -1},
        {"depreciation", [](AccountEntry& e) { e.account.Dep_Prc = Money::fromInt(100); },
         "Invalid Entry", "Txt_Dep_Prc", -1, -1},
        {"brokerage", [](AccountEntry& e) { e.brokerage = Money::fromInt(100); }, "Invalid Entry",
         "Txt_Br", -1, -1},
        {"NUL in the name",
         [](AccountEntry& e) { e.account.Ac_Name = QString("PARTY") + QChar(0) + "TWO"; },
         "Account Name Holds A Control Character", "Txt_Ac_Name", -1, -1},
        {"tab in an address", [](AccountEntry& e) { e.account.Add1 = "12\tPARK STREET"; },
         "Address Holds A Control Character", "Txt_Add1", -1, -1},
        {"long city", [](AccountEntry& e) { e.account.City = "A CITY OF TWENTY ONE."; },
         "City Is Too Long", "Txt_City", -1, -1},
        {"long mail", [](AccountEntry& e) { e.account.Mail = QString(36, 'm'); },
         "E-Mail Is Too Long", "Txt_Mail", -1, -1},
        {"bill days", [](AccountEntry& e) { e.bills[1].Due_Days = 1000; }, "Days Is Too Large",
         "MSF1", 1, masters::bill_columns::kDays},
        {"bill number", [](AccountEntry& e) { e.bills[0].Vch_No = 3000000000; },
         "Voucher Number Is Too Large", "MSF1", 0, masters::bill_columns::kVchNo},
        {"bill amount",
         [&](AccountEntry& e) {
             // The second bill is set to minus the bound, yet the expected outcome still points at
             // row 0, the first bill.
             e.bills[0].Amount = most + Money::fromRaw(100);
             e.bills[1].Amount = Money() - most;
         },
         "Amount Is Too Large", "MSF1", 0, masters::bill_columns::kAmount},
    };
    for (const Case& c : cases) {
        for (Mode mode : {Mode::Add, Mode::Change}) {
            AccountEntry e = party();
            // In change mode the spoiled entry targets the saved party, so the refusal must also
            // leave that party's existing rows untouched.
            if (mode == Mode::Change) e.account.Code_Ac = saved.code;
            c.spoil(e);
            const auto o = masters::saveAccount(db(), login, mode, e);
            ASSERT_FALSE(o.ok()) << c.what;
            EXPECT_EQ(o.kind, Status::Invalid) << c.what;
            EXPECT_EQ(o.message, c.message) << c.what;
            EXPECT_EQ(o.field, c.field) << c.what;
            EXPECT_EQ(o.line, c.line) << c.what;
            EXPECT_EQ(o.column, c.column) << c.what;
            // The snapshot taken after the first save must match in both modes, proving that a
            // refused save writes nothing.
            EXPECT_EQ(snapshot(), before) << c.what;
        }
    }
}

TEST_P(Accounts, ProposedCodeTakenMeanwhileMovesToTheNextFreeOne) {
    auto e = entry("SHYAM & CO.", kDebtors, kSalesParty);
    const qint64 proposed = e.account.Code_Ac;
    // With the seeded Acct_Mast, 18 is the first code that proposeAccountCode returns.
    EXPECT_EQ(proposed, 18);
    // Another workstation takes the proposed code and the one after it.
    auto other = testDatabase().openAnother();
    other->exec("INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code) VALUES (18, 'OTHER 1', 7)");
    other->exec("INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code) VALUES (19, 'OTHER 2', 7)");
    // Codes 18 and 19 are both taken, so the save moves on to 20 and reports this in its notice;
    // the two lines of the notice are split by a carriage return.
    const auto saved = masters::saveAccount(db(), login, Mode::Add, e);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.code, 20);
    EXPECT_EQ(saved.notice,
              "Your Account Group Code is Entered By Other User\rNow Your Code is Changed as 20");
    EXPECT_EQ(data::text(db().scalar("SELECT Ac_Name FROM Acct_Mast WHERE Code_Ac = 20")),
              "SHYAM & CO.");
    // Mcode is stored equal to the account's own code here.
    EXPECT_EQ(count("SELECT Mcode FROM Acct_Mast WHERE Code_Ac = 20"), 20);

    // Without a clash there is no notice.
    const auto plain =
        masters::saveAccount(db(), login, Mode::Add, entry("NEXT", kDebtors, kOthers));
    // The next proposal follows the code just taken (21). A save that keeps its proposed code
    // returns an empty notice.
    EXPECT_EQ(plain.code, 21);
    EXPECT_TRUE(plain.notice.isEmpty());
}

TEST_P(Accounts, ChangeOfAVanishedAccountIsRefused) {
    auto e = entry("GONE", kDebtors, kOthers);
    // Code 77 is not in the seed, so the change returns NotFound and creates no row.
    e.account.Code_Ac = 77;
    const auto o = masters::saveAccount(db(), login, Mode::Change, e);
    EXPECT_EQ(o.kind, Status::NotFound);
    EXPECT_EQ(o.message, "Your Account Group Code Is Not Found");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acct_Mast WHERE Code_Ac = 77"), 0);
}

TEST_P(Accounts, ReservedCodesCannotBeDeletedNorChangedInTheQuickForm) {
    // Codes 1 to 8 are guarded: deletion returns Protected and keeps the row, the quick form may
    // not change them, and the full form may. Code 9 passes both checks.
    for (qint64 code = 1; code <= 8; ++code) {
        const auto o = masters::deleteAccount(db(), login, code);
        EXPECT_EQ(o.kind, Status::Protected);
        EXPECT_EQ(o.message, "You Can Not Delete This Record");
        EXPECT_TRUE(db().exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {code}));

        EXPECT_EQ(masters::checkAccountChangeable(code, AccountForm::Quick).message,
                  "You Can Not Change This Record");
        EXPECT_TRUE(masters::checkAccountChangeable(code, AccountForm::Full).ok());
    }
    EXPECT_TRUE(masters::checkAccountDeletable(9).ok());
    EXPECT_TRUE(masters::checkAccountChangeable(9, AccountForm::Quick).ok());

    // The quick form's save refuses them too; the full form renames them.
    auto e = entry("FREIGHT INWARD", 12, kOthers);
    e.account.Code_Ac = 3;
    // Code 3 holds FREIGHT in the seed. The quick save is refused before any write, so the name
    // stays FREIGHT; the full form then renames it.
    const auto quick = masters::saveAccount(db(), login, Mode::Change, e, AccountForm::Quick);
    EXPECT_EQ(quick.kind, Status::Protected);
    EXPECT_EQ(data::text(db().scalar("SELECT Ac_Name FROM Acct_Mast WHERE Code_Ac = 3")),
              "FREIGHT");
    ASSERT_TRUE(masters::saveAccount(db(), login, Mode::Change, e, AccountForm::Full).ok());
    EXPECT_EQ(data::text(db().scalar("SELECT Ac_Name FROM Acct_Mast WHERE Code_Ac = 3")),
              "FREIGHT INWARD");
}

// checkPendingBills returns the first fault it meets, row by row, before it compares the bills'
// total with the opening balance. Columns are 0 for the voucher number, 1 for the date and 2 for
// the amount.
TEST_P(Accounts, PendingBillChecksStopAtTheFirstFault) {
    using masters::PendingBill;
    // Bills must be dated before this opening date: 2004-03-31 passes, while 2004-04-01 itself and
    // 2004-05-01 fail with Enter Proper Date.
    const QDate op(2004, 4, 1);
    // good and good2 total 300 + 200 = 500, the opening balance of the passing case.
    const PendingBill good{101, QDate(2004, 2, 10), Money::fromInt(300), 30, 0};
    const PendingBill good2{102, QDate(2004, 3, 31), Money::fromInt(200), 0, 0};
    struct Case {
        std::vector<PendingBill> bills;
        Money opening;
        const char* message;
        int row;
        int column;
    } cases[] = {
        {{good, good2}, Money::fromInt(500), "", -1, -1},
        {{good, {0, QDate(2004, 1, 1), Money::fromInt(200), 0, 0}},
         Money::fromInt(500),
         "Voucher Number Cannot Be Empty",
         1,
         0},
        {{{5, QDate(), Money::fromInt(200), 0, 0}, good},
         Money::fromInt(500),
         "Date Cannot Be Empty",
         0,
         1},
        {{good, {5, op, Money::fromInt(200), 0, 0}},
         Money::fromInt(500),
         "Enter Proper Date",
         1,
         1},
        {{good, {5, QDate(2004, 5, 1), Money::fromInt(200), 0, 0}},
         Money::fromInt(500),
         "Enter Proper Date",
         1,
         1},
        {{good, {5, QDate(2004, 1, 1), Money(), 0, 0}},
         Money::fromInt(500),
         "Amount Cannot Be Empty",
         1,
         2},
        {{good, good2}, Money::fromInt(501), " TotalAmount And Opening Balance Not Equal", -1, 2},
        {{good}, Money::fromInt(500), " TotalAmount And Opening Balance Not Equal", -1, 2},
        // A fault in a row wins over the total.
        {{{0, QDate(), Money(), 0, 0}},
         Money::fromInt(500),
         "Voucher Number Cannot Be Empty",
         0,
         0},
    };
    // A total mismatch carries line -1 and column 2, as no single row is at fault; 501 against
    // 500, and a lone bill of 300 against 500, both end there. An empty message means the check
    // passed.
    for (const Case& c : cases) {
        const auto o = masters::checkPendingBills(c.bills, c.opening, op);
        EXPECT_EQ(o.message, c.message);
        EXPECT_EQ(o.line, c.row) << c.message;
        EXPECT_EQ(o.column, c.column) << c.message;
        EXPECT_EQ(o.ok(), QString(c.message).isEmpty());
    }
    // The balance is the opening figure minus the bills' total: 600 - 500 = 100.
    EXPECT_EQ(masters::pendingBillsTotal({good, good2}), Money::fromInt(500));
    EXPECT_EQ(masters::pendingBillsBalance(Money::fromInt(600), {good, good2}),
              Money::fromInt(100));
}

TEST_P(Accounts, PendingBillsOfAPartyAreWrittenOnlyWhenTheyAddUp) {
    auto e = entry("SALES PARTY ONE", kDebtors, kSalesParty, Money::parse("1250.50").value(),
                   OpeningSign::Debit);
    e.bills = {{11, QDate(2004, 1, 15), Money::parse("1000.25").value(), 30, 0},
               {12, QDate(2004, 2, 20), Money::parse("250.00").value(), 15, 0}};
    // Totals 1250.25: refused, and nothing at all is written.
    const qint64 accounts = count("SELECT COUNT(*) FROM Acct_Mast");
    // 1000.25 + 250.00 = 1250.25, which is 0.25 short of the 1250.50 debit, so the whole save is
    // refused and no table is written.
    auto refused = masters::saveAccount(db(), login, Mode::Add, e);
    EXPECT_EQ(refused.message, " TotalAmount And Opening Balance Not Equal");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acct_Mast"), accounts);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acct_Opbl"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data"), 0);

    // With 250.25 the bills add up to 1250.50 and the save goes through.
    e.bills[1].Amount = Money::parse("250.25").value();
    const auto saved = masters::saveAccount(db(), login, Mode::Add, e);
    ASSERT_TRUE(saved.ok()) << saved.message.toStdString();
    const auto rows =
        db().rows("SELECT * FROM Acct_Odetl WHERE Code_Ac = ? ORDER BY Vch_No", {saved.code});
    ASSERT_EQ(rows.size(), 2u);
    // Bill rows are stored under Co_Year "00-00" rather than the login year, with Op_Sign kept as
    // the text "1" for the debit.
    EXPECT_EQ(data::text(rows[0].value("Co_Year")), "00-00");
    EXPECT_EQ(data::toInt(rows[0].value("Co_Code")), 1);
    EXPECT_EQ(data::toDate(rows[0].value("Vch_Date")), QDate(2004, 1, 15));
    EXPECT_EQ(Money::fromVariant(rows[0].value("Amount")).toString(2), "1000.25");
    EXPECT_EQ(data::toInt(rows[0].value("Due_Days")), 30);
    EXPECT_EQ(data::text(rows[0].value("Op_Sign")), "1");
    EXPECT_EQ(data::toInt(rows[1].value("Vch_No")), 12);

    // loadAccount reads the bills and the opening balance of company 1 back into an entry.
    const auto record = masters::loadAccount(db(), 1, saved.code);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->bills.size(), 2u);
    EXPECT_EQ(record->Op_Sign, OpeningSign::Debit);
    EXPECT_EQ(record->Op_Bal.toString(2), "1250.50");

    // A non-party type keeps no bills; neither does a party without opening balance.
    e.account.Code_Ac = saved.code;
    // Switching to a non-party type deletes the bills. Switching back writes them again from the
    // entry, and dropping the opening sign deletes them once more.
    e.account.Ac_Type = kOthers;
    ASSERT_TRUE(masters::saveAccount(db(), login, Mode::Change, e).ok());
    EXPECT_EQ(billRows(saved.code), 0);
    e.account.Ac_Type = kSalesParty;
    ASSERT_TRUE(masters::saveAccount(db(), login, Mode::Change, e).ok());
    EXPECT_EQ(billRows(saved.code), 2);
    e.Op_Sign = OpeningSign::None;
    ASSERT_TRUE(masters::saveAccount(db(), login, Mode::Change, e).ok());
    EXPECT_EQ(billRows(saved.code), 0);
}

// A bill's Br_Code must name an account saved with the broker type, or be 0 for none.
TEST_P(Accounts, BrokerCodesInBillsMustBeBrokers) {
    auto broker = entry("BROKER ONE", 15, kBroker);
    broker.brokerageBasis = 1;
    broker.brokerage = Money::parse("1.25").value();
    const auto b = masters::saveAccount(db(), login, Mode::Add, broker);
    ASSERT_TRUE(b.ok());
    // Seeded code 2 is not a broker, and listBrokers sees only the account just added.
    EXPECT_TRUE(masters::isBrokerAccount(db(), b.code));
    EXPECT_FALSE(masters::isBrokerAccount(db(), 2));
    ASSERT_EQ(masters::listBrokers(db()).size(), 1u);

    auto e = entry("PARTY", kDebtors, kSalesParty, Money::fromInt(100), OpeningSign::Credit);
    e.bills = {{1, QDate(2004, 1, 1), Money::fromInt(40), 0, b.code},
               {2, QDate(2004, 1, 2), Money::fromInt(60), 0, 2}};
    const auto refused = masters::saveAccount(db(), login, Mode::Add, e);
    EXPECT_EQ(refused.kind, Status::Invalid);
    EXPECT_EQ(refused.line, 1);
    EXPECT_EQ(refused.column, 4);
    e.bills[1].Br_Code = 0;
    const auto saved = masters::saveAccount(db(), login, Mode::Add, e);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(
        count("SELECT Br_Code FROM Acct_Odetl WHERE Code_Ac = ? AND Vch_No = 1", {saved.code}),
        b.code);
    // Under an opening credit the bill rows store Op_Sign 0.
    EXPECT_EQ(
        count("SELECT Op_Sign FROM Acct_Odetl WHERE Code_Ac = ? AND Vch_No = 1", {saved.code}), 0);
}

// Which Acct_Mast columns a save fills depends on the group's detail kind and the account's
// status; each block saves one account and reads its row back.
TEST_P(Accounts, StatusAndGroupDetailDecideTheColumnsWritten) {
    // Detail 1 (details): contact columns; a broker stores its basis and brokerage.
    auto broker = entry("BROKER TWO", 15, kBroker);
    broker.account.Cont_Prsn = "MR A";
    broker.account.City = "kolkata";
    broker.account.ST_No = "ST-1";
    broker.account.Limit = Money::fromInt(10000);
    broker.brokerageBasis = 0;
    broker.brokerage = Money::parse("0.5").value();
    // A full-form broker save stores "PKG" in ST_No in place of the typed S.T. number. It puts the
    // brokerage 0.5 in Dep_Prc and upper-cases City.
    const auto b = masters::saveAccount(db(), login, Mode::Add, broker);
    ASSERT_TRUE(b.ok());
    auto row = db().rows("SELECT * FROM Acct_Mast WHERE Code_Ac = ?", {b.code}).front();
    EXPECT_EQ(data::text(row.value("ST_No")), "PKG");
    EXPECT_EQ(Money::fromVariant(row.value("Dep_Prc")).toString(2), "0.50");
    EXPECT_EQ(data::text(row.value("Cont_Prsn")), "MR A");
    EXPECT_EQ(data::text(row.value("City")), "KOLKATA");
    // Status is stored as text, "0" for the default status, and Mcode takes the account's own
    // code.
    EXPECT_EQ(data::text(row.value("Status")), "0");
    EXPECT_EQ(data::toInt(row.value("Mcode")), b.code);
    EXPECT_EQ(Money::fromVariant(row.value("limit")), Money::fromInt(10000));

    // The quick form keeps the S.T. number box for a broker and leaves Dep_Prc alone.
    broker.account.Code_Ac = b.code;
    // Saving the same entry through the quick form writes the typed ST-1 into ST_No.
    ASSERT_TRUE(masters::saveAccount(db(), login, Mode::Change, broker, AccountForm::Quick).ok());
    EXPECT_EQ(data::text(db().scalar("SELECT ST_No FROM Acct_Mast WHERE Code_Ac = ?", {b.code})),
              "ST-1");

    // Detail 0 (depreciation): Dep_Prc and Pending_Bill 1, no contact columns.
    auto asset = entry("MACHINERY", kFixedAssets, kOthers);
    asset.account.Dep_Prc = Money::fromInt(15);
    asset.account.Cont_Prsn = "IGNORED";
    // The Pending_Bill value of 0 is overridden to 1, and Cont_Prsn is dropped because group 8
    // takes no contact details.
    asset.account.Pending_Bill = 0;
    const auto a = masters::saveAccount(db(), login, Mode::Add, asset);
    ASSERT_TRUE(a.ok());
    row = db().rows("SELECT * FROM Acct_Mast WHERE Code_Ac = ?", {a.code}).front();
    EXPECT_EQ(Money::fromVariant(row.value("Dep_Prc")), Money::fromInt(15));
    EXPECT_EQ(data::toInt(row.value("Pending_Bill")), 1);
    EXPECT_TRUE(row.value("Cont_Prsn").isNull());

    // Detail 2 (neither): Pending_Bill 1 only.
    auto expense = entry("TELEPHONE", kExpenses, kOthers);
    // A depreciation figure on an expense account is not kept, so Dep_Prc stays null.
    expense.account.Dep_Prc = Money::fromInt(15);
    const auto x = masters::saveAccount(db(), login, Mode::Add, expense);
    row = db().rows("SELECT * FROM Acct_Mast WHERE Code_Ac = ?", {x.code}).front();
    EXPECT_TRUE(row.value("Dep_Prc").isNull());
    EXPECT_EQ(data::toInt(row.value("Pending_Bill")), 1);

    // Sub: Mcode = the main account; Others: Mcode and limit stay as they were.
    auto sub = entry("BRANCH", kDebtors, kOthers);
    // A sub account keeps the Mcode it is given, here the broker, and stores status "1".
    sub.account.Status = masters::AccountStatus::Sub;
    sub.account.Mcode = b.code;
    const auto s = masters::saveAccount(db(), login, Mode::Add, sub);
    EXPECT_EQ(count("SELECT Mcode FROM Acct_Mast WHERE Code_Ac = ?", {s.code}), b.code);
    EXPECT_EQ(data::text(db().scalar("SELECT Status FROM Acct_Mast WHERE Code_Ac = ?", {s.code})),
              "1");
    // mainAccountOf follows the sub account's Mcode to the broker and returns that account's
    // fields, including the type name BROKER and its contact person.
    const auto main = masters::mainAccountOf(db(), s.code);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->Mcode, b.code);
    EXPECT_EQ(main->Tr_Name, "BROKER");
    EXPECT_EQ(main->Cont_Prsn, "MR A");

    // Status Others stores "2" but ignores the Mcode 5 and limit 1 passed in, so the row keeps its
    // own code and the earlier 10000.
    broker.account.Status = masters::AccountStatus::Others;
    broker.account.Mcode = 5;
    broker.account.Limit = Money::fromInt(1);
    ASSERT_TRUE(masters::saveAccount(db(), login, Mode::Change, broker).ok());
    row = db().rows("SELECT * FROM Acct_Mast WHERE Code_Ac = ?", {b.code}).front();
    EXPECT_EQ(data::toInt(row.value("Mcode")), b.code);
    EXPECT_EQ(Money::fromVariant(row.value("limit")), Money::fromInt(10000));
    EXPECT_EQ(data::text(row.value("Status")), "2");
}

// Deletion goes ahead only when no voucher uses the account; a refused delete must leave every
// related row in place.
TEST_P(Accounts, DeleteRefusedWhileUsedLeavesEverythingAsItWas) {
    auto e = entry("USED PARTY", kDebtors, kSalesParty, Money::fromInt(100), OpeningSign::Debit);
    e.bills = {{7, QDate(2004, 3, 1), Money::fromInt(100), 0, 0}};
    const auto saved = masters::saveAccount(db(), login, Mode::Add, e);
    ASSERT_TRUE(saved.ok());
    const qint64 code = saved.code;
    // A cash receipt posted to the party.
    db().exec(
        "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, "
        "Description, Amt, "
        "Sign, Key) VALUES (8, 1, '04-05', 1, '0001', '2004-05-01', ?, 'RECEIPT', 50000, 1, 'C')",
        {code});

    // The type 8 receipt is a voucher on the account, so deleteAccount returns Referenced.
    const auto o = masters::deleteAccount(db(), login, code);
    EXPECT_EQ(o.kind, Status::Referenced);
    EXPECT_EQ(o.message, "You can not Delete This Record..........");
    EXPECT_TRUE(db().exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {code}));
    EXPECT_EQ(opblRows(code), 1);
    EXPECT_EQ(openingRows(code), 1);
    EXPECT_EQ(billRows(code), 1);
    // Two ledger rows remain: the opening row and the receipt.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Code_Ac = ?", {code}), 2);
    // A depth of 0 shows the refused delete ended any transaction it opened.
    EXPECT_EQ(db().transactionDepth(), 0);

    // Without the voucher the account goes with its bills, ledger opening row and balances.
    db().exec("DELETE FROM Ledr_Data WHERE Type = 8");
    // With only its own opening row left, the account is deleted together with its Acct_Opbl,
    // opening ledger and bill rows.
    ASSERT_TRUE(masters::deleteAccount(db(), login, code).ok());
    EXPECT_FALSE(db().exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {code}));
    EXPECT_EQ(opblRows(code), 0);
    EXPECT_EQ(openingRows(code), 0);
    EXPECT_EQ(billRows(code), 0);

    // A new account under the same code starts without an opening balance.
    auto reuse = entry("NEW PARTY", kDebtors, kOthers);
    reuse.account.Code_Ac = code;
    // An add under the freed code keeps that code, and loadAccount finds no opening balance
    // carried over from the deleted account.
    ASSERT_EQ(masters::saveAccount(db(), login, Mode::Add, reuse).code, code);
    EXPECT_EQ(masters::loadAccount(db(), 1, code)->Op_Sign, OpeningSign::None);
}

TEST_P(Accounts, DeleteNamesTheOtherCompanyThatStillUsesTheAccount) {
    const auto saved =
        masters::saveAccount(db(), login, Mode::Add, entry("SHARED PARTY", kDebtors, kSalesParty));
    ASSERT_TRUE(saved.ok());
    // An opening row of company 2 on this account; the login works for company 1.
    db().exec(
        "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Vch_Date, Code_Ac, Description, "
        "Amt, Sign) VALUES (0, 2, '04-05', 0, '2004-04-01', ?, 'Opening Balance', 50000, -1)",
        {saved.code});
    const auto o = masters::deleteAccount(db(), login, saved.code);
    EXPECT_EQ(o.kind, Status::Referenced);
    // The refusal message names company 2 after a carriage return, and the account and company 2's
    // ledger row both stay.
    EXPECT_EQ(o.message, "You can not Delete This Record..........\rIt Is Used By Company 2");
    EXPECT_TRUE(db().exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {saved.code}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Code_Ac = ?", {saved.code}), 1);
}

TEST_P(Accounts, QuickFormWritesTheBalanceButNoLedgerRowNorBills) {
    auto e = entry("QUICK PARTY", kDebtors, kSalesParty, Money::fromInt(100), OpeningSign::Debit);
    e.bills = {{7, QDate(2004, 3, 1), Money::fromInt(100), 0, 0}};
    // A quick-form add writes the opening balance to Acct_Opbl only. The entry's bills are not
    // written, and no ledger opening row is made.
    const auto saved = masters::saveAccount(db(), login, Mode::Add, e, AccountForm::Quick);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(opblRows(saved.code), 1);
    EXPECT_EQ(openingRows(saved.code), 0);
    EXPECT_EQ(billRows(saved.code), 0);
}

TEST_P(Accounts, HiddenOpeningBalanceKeepsWhatIsStored) {
    auto e = entry("PARTY", kDebtors, kOthers, Money::fromInt(300), OpeningSign::Credit);
    const auto saved = masters::saveAccount(db(), login, Mode::Add, e);
    ASSERT_TRUE(saved.ok());
    EXPECT_FALSE(masters::openingBalanceHidden(db(), 1, "04-05"));

    // The flag is set only on company 1's 04-05 row, so year 05-06 still reports the balance as
    // not hidden.
    db().exec("UPDATE Comp_Mast SET Flag = 1 WHERE Co_Code = 1 AND Co_Year = '04-05'");
    EXPECT_TRUE(masters::openingBalanceHidden(db(), 1, "04-05"));
    EXPECT_FALSE(masters::openingBalanceHidden(db(), 1, "05-06"));
    e.account.Code_Ac = saved.code;
    // While the balance is hidden, a zero Op_Bal in a change save leaves both stored balance rows
    // as they were, though the rename still goes through.
    e.Op_Bal = Money();
    e.account.Ac_Name = "PARTY RENAMED";
    ASSERT_TRUE(masters::saveAccount(db(), login, Mode::Change, e).ok());
    EXPECT_EQ(opblRows(saved.code), 1);
    EXPECT_EQ(openingRows(saved.code), 1);
    EXPECT_EQ(
        data::text(db().scalar("SELECT Ac_Name FROM Acct_Mast WHERE Code_Ac = ?", {saved.code})),
        "PARTY RENAMED");

    // An add while the balance is hidden writes no Acct_Opbl row, even though the entry carries a
    // credit of 300.
    const auto added = masters::saveAccount(
        db(), login, Mode::Add,
        entry("NEW", kDebtors, kOthers, Money::fromInt(300), OpeningSign::Credit));
    EXPECT_EQ(opblRows(added.code), 0);
}

// accountBalance splits company 1's ledger at login.Op_Date: earlier rows fold into the opening
// figure, and later rows into the credit and debit totals.
TEST_P(Accounts, BalancesBeforeAndSinceTheYearStart) {
    const auto saved = masters::saveAccount(
        db(), login, Mode::Add,
        entry("LEDGER", kDebtors, kOthers, Money::fromInt(500), OpeningSign::Debit));
    const qint64 code = saved.code;
    // Posts a type 7 row; sign 1 is a credit and -1 a debit, the same convention as the opening
    // row's -1 for a debit.
    auto post = [&](const char* date, qint64 amount, int sign) {
        db().exec(
            "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Vch_Date, Code_Ac, Amt, Sign) "
            "VALUES (7, 1, '04-05', 1, ?, ?, ?, ?)",
            {QString(date), code, Money::fromInt(amount).toVariant(), sign});
    };
    post("2004-03-15", 100, 1);    // before the year: credit 100
    post("2004-04-01", 200, 1);    // credit
    post("2004-06-30", 1000, -1);  // debit
    post("2004-07-01", 50, 1);
    // Company 2's row on the same account must not count toward company 1's figures.
    db().exec(
        "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Vch_Date, Code_Ac, Amt, Sign) "
        "VALUES (7, 2, '04-05', 1, '2004-05-01', ?, 99990000, 1)",
        {code});  // another company

    const auto b = masters::accountBalance(db(), 1, login.Op_Date, code);
    EXPECT_EQ(b.Op_Bal, Money::fromInt(-400));  // -500 opening debit + 100 credit
    // Credits since the year start are 200 + 50 = 250; the 2004-04-01 row counts because it falls
    // on Op_Date.
    EXPECT_EQ(b.Credit, Money::fromInt(250));
    EXPECT_EQ(b.Debit, Money::fromInt(1000));
    // Closing equals opening plus credit minus debit: -400 + 250 - 1000 = -1150.
    EXPECT_EQ(b.Cl_Bal, Money::fromInt(-1150));
    // The text forms print magnitudes with two decimals and drop the sign, so -400 prints as
    // 400.00.
    EXPECT_EQ(b.opBalText(), "400.00");
    EXPECT_EQ(b.creditText(), "250.00");
    EXPECT_EQ(b.debitText(), "1000.00");
    EXPECT_EQ(b.clBalText(), "1150.00");

    // Code 9 has no ledger rows, so every figure reads 0.00.
    const auto none = masters::accountBalance(db(), 1, login.Op_Date, 9);
    EXPECT_EQ(none.opBalText(), "0.00");
    EXPECT_EQ(none.clBalText(), "0.00");
}

// Instantiates the parameterized suite through the support macro, once for each database engine it
// covers.
QUILL_ON_BOTH_ENGINES(Accounts);

}  // namespace
