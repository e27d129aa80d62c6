// Opening balances and pending bills from a CSV file (quillmere-cli import openings).

#include "masters/openings_import.h"

#include <gtest/gtest.h>

#include "masters/accounts.h"
#include "support/books_dump.h"
#include "support/test_database.h"

using namespace quill;
using data::Money;
using masters::OpeningSign;

namespace {

// Seed groups: 7 SUNDRY DEBTORS (Assets), 8 FIXED ASSETS (Assets), 14 INDIRECT EXPENSES
// (Expense), 15 BROKERS. Types: 1 BROKER, 2 SALES PARTY, 3 PURCHASE PARTY, 9 OTHERS.
class OpeningsImport : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // Only a skipped test returns early here, before the companies and accounts are written.
        if (IsSkipped()) return;
        // Company 1 moved onto the books with balances brought forward (Flag empty), with a
        // second year; company 2 is a new business (Flag 1).
        db().exec(
            "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date, Flag) VALUES "
            "(1, '04-05', 'OLD LEAF', '2004-04-01', '2005-03-31', NULL), "
            "(1, '05-06', 'OLD LEAF', '2005-04-01', '2006-03-31', NULL), "
            "(2, '04-05', 'NEW LEAF', '2004-04-01', '2005-03-31', 1)");
        // 101 and 102 are parties in SUNDRY DEBTORS, 103 is in FIXED ASSETS, 104 in INDIRECT
        // EXPENSES, and 201 is the broker. The refusals below show that bills hang only on party
        // accounts and name only a broker account.
        db().exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Ac_Type) VALUES "
            "(101, 'RAM TRADERS', 7, 2), (102, 'SHYAM & CO', 7, 3), (103, 'FURNITURE', 8, 9), "
            "(104, 'RENT', 14, 9), (201, 'GOPAL BROKER', 15, 1)");
        // The login serves the Account Master's Save in the first test, in company 1's first year.
        login.Co_Code = 1;
        login.Co_Year = "04-05";
        login.Op_Date = QDate(2004, 4, 1);
        login.Cl_Date = QDate(2005, 3, 31);
    }

    // Joins the problems as "line: reason" lines for the assertion messages.
    QString problems(const masters::OpeningsImport& r) {
        QStringList out;
        for (const auto& p : r.problems) out << QString("%1: %2").arg(p.line).arg(p.reason);
        return out.join("\n");
    }

    // The opening rows only: the balances, their bills and the ledger.
    QMap<QString, QStringList> openings() {
        // Keeps only the three tables an opening writes, matched without case so the names match
        // whatever case the dump uses. The count check makes a missing table fail the test rather
        // than shrink the comparison.
        QMap<QString, QStringList> out;
        const auto all = test::dumpBooks(db());
        for (auto it = all.begin(); it != all.end(); ++it)
            for (const char* t : {"Acct_Opbl", "Acct_Odetl", "Ledr_Data"})
                if (it.key().compare(t, Qt::CaseInsensitive) == 0) out.insert(it.key(), it.value());
        EXPECT_EQ(out.size(), 3);
        return out;
    }

    app::LoginInfo login;
};

// A line is either a balance, with Code_Ac, Op_Bal and Op_Sign, or a pending bill of that account.
// A bill line leaves the balance fields empty and fills Vch_No, Vch_Date, Amount, Due_Days and
// Br_Code.
const QString kHeader = "Code_Ac,Op_Bal,Op_Sign,Vch_No,Vch_Date,Amount,Due_Days,Br_Code\n";
// Each party's bills add up to its balance: 3000.00 + 2000.00 = 5000.00 for 101, and 1250.50 for
// 102. Op_Sign is matched without case, so "cr" reads as Credit.
const QString kGood = kHeader +
                      "101,5000.00,Dr,,,,,\n"
                      "101,,,17,2004-02-10,3000.00,30,201\n"
                      "101,,,23,2004-03-05,2000.00,,\n"
                      "102,1250.50,cr,,,,,\n"
                      "102,,,9,2003-12-01,1250.50,45,0\n"
                      "103,80000.00,Dr,,,,,\n"
                      "104,600.00,Dr,,,,,\n";

}  // namespace

// The file writes exactly what the Account Master's Save writes for the same figures: the
// balances, the ledger opening rows of the Assets accounts only and the pending bills.
TEST_P(OpeningsImport, WritesWhatTheAccountMasterWrites) {
    // On failure, result.problems carries the reasons, shown in the message.
    const auto result = masters::importOpenings(db(), 1, "04-05", kGood);
    ASSERT_TRUE(result.ok) << problems(result).toStdString();
    EXPECT_EQ(result.balances, 4);
    EXPECT_EQ(result.bills, 3);
    // Type 0 ledger rows are written for the three Assets accounts 101, 102 and 103, but not for
    // 104, which is in Expense.
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Ledr_Data WHERE Type = 0")), 3);
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Acct_Odetl WHERE Code_Ac = 101")), 2);
    const auto rec = masters::loadAccount(db(), 1, 101);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->Op_Sign, OpeningSign::Debit);
    EXPECT_EQ(rec->Op_Bal, Money::fromInt(5000));
    ASSERT_EQ(rec->bills.size(), 2u);
    EXPECT_EQ(rec->bills[0].Vch_No, 17);
    EXPECT_EQ(rec->bills[0].Br_Code, 201);
    EXPECT_EQ(rec->bills[0].Due_Days, 30);
    const auto imported = openings();

    // The same figures through the window's Save.
    for (const char* table : {"Acct_Opbl", "Acct_Odetl", "Ledr_Data"})
        db().exec(QString("DELETE FROM %1").arg(table));
    // The entries repeat kGood, with the empty Due_Days and Br_Code of bill 23 given as 0.
    struct Entry {
        qint64 code;
        Money amount;
        OpeningSign sign;
        std::vector<masters::PendingBill> bills;
    } entries[] = {
        {101,
         Money::fromInt(5000),
         OpeningSign::Debit,
         {{17, QDate(2004, 2, 10), Money::fromInt(3000), 30, 201},
          {23, QDate(2004, 3, 5), Money::fromInt(2000), 0, 0}}},
        {102,
         Money::parse("1250.50").value(),
         OpeningSign::Credit,
         {{9, QDate(2003, 12, 1), Money::parse("1250.50").value(), 45, 0}}},
        {103, Money::fromInt(80000), OpeningSign::Debit, {}},
        {104, Money::fromInt(600), OpeningSign::Debit, {}},
    };
    // Each account is found, given its balance and bills, and saved in Change mode, as the Account
    // Master saves an existing account.
    for (const Entry& e : entries) {
        const auto account = masters::findAccount(db(), e.code);
        ASSERT_TRUE(account);
        masters::AccountEntry entry;
        entry.account = *account;
        entry.Op_Bal = e.amount;
        entry.Op_Sign = e.sign;
        entry.bills = e.bills;
        const auto saved = masters::saveAccount(db(), login, masters::Mode::Change, entry);
        ASSERT_TRUE(saved.ok()) << saved.message.toStdString();
    }
    EXPECT_EQ(openings(), imported);

    // Importing again replaces (no second row); a balance of 0.00 removes one.
    ASSERT_TRUE(masters::importOpenings(db(), 1, "04-05", kGood).ok);
    // A second import of the same file leaves the same rows, so an import replaces an account's
    // openings rather than adding to them.
    EXPECT_EQ(openings(), imported);
    // A zero balance needs no sign, and importing it for 103 removes both its balance row and its
    // ledger opening row.
    const auto cleared = masters::importOpenings(db(), 1, "04-05", kHeader + "103,0.00,,,,,,\n");
    ASSERT_TRUE(cleared.ok) << problems(cleared).toStdString();
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Acct_Opbl WHERE Code_Ac = 103")), 0);
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Ledr_Data WHERE Code_Ac = 103")), 0);
}

// Each fault names its line and field, and nothing at all is written.
TEST_P(OpeningsImport, BadInputIsRefusedWithNothingWritten) {
    // One balance is imported first so the snapshot holds rows; each refused import must leave
    // them untouched.
    ASSERT_TRUE(masters::importOpenings(db(), 1, "04-05", kHeader + "104,10.00,Cr,,,,,\n").ok);
    const auto before = test::dumpBooks(db());
    struct Case {
        int company;
        const char* year;
        QString text;
        int line;
        const char* reason;
    } cases[] = {
        {1, "04-05", kGood + "999,100.00,Dr,,,,,\n", 9, "Code_Ac: no account 999"},
        {1, "04-05", kGood + "10x,100.00,Dr,,,,,\n", 9, "Code_Ac: not a whole number"},
        {1, "04-05", kHeader + "101,5000.00,Dr,,,,,\n101,,,17,2004-02-10,4000.00,30,201\n", 2,
         "Op_Bal: the pending bills of account 101 add up to 4000.00, not 5000.00"},
        {1, "04-05", kGood + "103,10.00,Cr,,,,,\n", 9,
         "Code_Ac: account 103 is given twice (also on line 7)"},
        {1, "04-05", kGood + "201,12x.00,Dr,,,,,\n", 9, "Op_Bal: not an amount: \"12x.00\""},
        {1, "04-05", kGood + "201,1.005,Dr,,,,,\n", 9, "Op_Bal: not an amount"},
        {1, "04-05", kGood + "201,-5.00,Dr,,,,,\n", 9, "Op_Bal: must be from 0.00"},
        {1, "04-05", kGood + "201,5.00,,,,,,\n", 9, "Op_Sign: is empty"},
        {1, "04-05", kGood + "201,5.00,Dx,,,,,\n", 9, "Op_Sign: must be Dr or Cr"},
        {1, "04-05", kHeader + "101,10.00,Dr,,,,,\n101,,,5,2004-01-01,ten,,\n", 3,
         "Amount: not an amount: \"ten\""},
        {1, "04-05", kHeader + "101,10.00,Dr,,,,,\n101,,,5,2004-04-01,10.00,,\n", 3,
         "Vch_Date: 2004-04-01 is not before the year's opening date 2004-04-01"},
        {1, "04-05", kHeader + "101,10.00,Dr,,,,,\n101,,,5,01-01-2004,10.00,,\n", 3,
         "Vch_Date: not a date"},
        {1, "04-05", kHeader + "101,10.00,Dr,,,,,\n101,,,,2004-01-01,10.00,,\n", 3,
         "Vch_No: is empty"},
        {1, "04-05", kHeader + "101,10.00,Dr,,,,,\n101,,,5,2004-01-01,10.00,1000,\n", 3,
         "Due_Days: must be from 0 to 999"},
        {1, "04-05", kHeader + "101,10.00,Dr,,,,,\n101,,,5,2004-01-01,10.00,,104\n", 3,
         "Br_Code: 104 is not a broker account"},
        {1, "04-05", kHeader + "103,10.00,Dr,,,,,\n103,,,5,2004-01-01,10.00,,\n", 3,
         "Code_Ac: account 103 is not a party"},
        {1, "04-05", kHeader + "101,,,5,2004-01-01,10.00,,\n", 2,
         "Code_Ac: the balance of account 101 is not in the file"},
        {1, "04-05", kHeader + "101,10.00,Dr,5,2004-01-01,10.00,,\n", 2, "Vch_No: a line holds"},
        {1, "04-05", kHeader + "101,10.00,Dr,,,\n", 2, "expected 8 fields, found 6"},
        {1, "04-05", "Code_Ac,Op_Bal,Op_Sign,Side\n", 1, "wrong header: unknown column \"Side\""},
        {9, "04-05", kGood, 0, "--company 9 --year 04-05: there is no such company year"},
        {1, "07-08", kGood, 0, "--company 1 --year 07-08: there is no such company year"},
        {2, "04-05", kGood, 0, "company 2 began as a new business"},
        {1, "05-06", kGood, 0, "the company's first year, 04-05"},
    };
    // Each case runs alone against the same books. Exactly one problem must come back, at the
    // expected line, and the books must be as before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto result = masters::importOpenings(db(), c.company, c.year, c.text);
        EXPECT_FALSE(result.ok);
        ASSERT_EQ(result.problems.size(), 1u) << problems(result).toStdString();
        EXPECT_EQ(result.problems[0].line, c.line);
        // Only part of the reason is matched, so "Op_Bal: not an amount" passes whatever follows
        // it.
        EXPECT_TRUE(result.problems[0].reason.contains(c.reason))
            << result.problems[0].reason.toStdString();
        // Comparing the whole dump shows that a refused file writes nothing, not even the good
        // lines before the bad one.
        EXPECT_EQ(test::dumpBooks(db()), before);
    }
}

QUILL_ON_BOTH_ENGINES(OpeningsImport);
