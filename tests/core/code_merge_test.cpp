// Merging account codes: every reference moves, opening balances add up, the trial balance
// stays as it was and no row names the old code; the refusals change nothing.

#include "app/code_merge.h"

#include <gtest/gtest.h>

#include <map>

#include "data/money.h"
#include "ledger/reposting.h"
#include "support/test_database.h"

using namespace quill;
using data::Money;

namespace {

// The code merged away. The setup gives it a debit opening balance, an opening bill, a receipt, a
// purchase, a consignment party row, Show_Out 'Y', a sub-account whose Mcode points at it, and a
// place on both sides of a journal, so many of the columns rowsNaming checks have a row to move.
constexpr int kOld = 301;    // the code keyed twice
constexpr int kNew = 302;    // the code kept
// Its Mcode is kOld, so after the merge that Mcode must read kNew.
constexpr int kSub = 303;    // a sub-account of the old code
// Takes part in the journal with kOld but is never merged; its ledger total must come out
// unchanged.
constexpr int kOther = 304;  // a party not merged

// Turns decimal text such as "250.50" into the Money variant that amount columns are bound with.
QVariant money(const char* text) { return Money::val(text).toVariant(); }
// Wraps a calendar date with data::dateValue so it can be bound as a query parameter.
QVariant date(int y, int m, int d) { return data::dateValue(QDate(y, m, d)); }

// Builds company 1, year 04-05, with four accounts and their vouchers, then reposts the ledger so
// each test can compare ledger totals per account before and after a merge.
class CodeMerge : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // When the base SetUp skipped this engine, nothing is inserted.
        if (IsSkipped()) return;
        auto& d = db();
        d.exec(
            "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) VALUES (1, "
            "'04-05', 'HILL TRADERS', ?, ?)",
            {date(2004, 4, 1), date(2005, 3, 31)});
        // Every account is in group 7 with type 2. Only kOld gets Show_Out 'Y' and the others get
        // NULL, so the merge test can see the mark arrive on kNew.
        auto account = [&](int code, const char* name, int mcode) {
            d.exec(
                "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, "
                "City, Show_Out) VALUES (?, ?, 7, '0', ?, 2, 'KOLKATA', ?)",
                {code, QString(name), mcode, code == kOld ? QVariant("Y") : QVariant()});
        };
        account(kOld, "RAM TRADERS", kOld);
        account(kNew, "RAM TRADERS KOLKATA", kNew);
        account(kSub, "RAM TRADERS GODOWN", kOld);
        account(kOther, "SHYAM STORES", kOther);
        // Opening balances: the old code owes 1000, the new one is owed 300.
        d.exec(
            "INSERT INTO Acct_Opbl (Co_Code, Code_Ac, Gr_Code, Op_Bal, Op_Sign) VALUES (1, ?, "
            "7, ?, 1)",
            {kOld, money("1000")});
        // Sign 0 here against sign 1 for kOld, so merging has to net two opposite balances into
        // one row.
        d.exec(
            "INSERT INTO Acct_Opbl (Co_Code, Code_Ac, Gr_Code, Op_Bal, Op_Sign) VALUES (1, ?, "
            "7, ?, 0)",
            {kNew, money("300")});
        // The third opening row; the refusal test expects the count to stay at 3.
        d.exec(
            "INSERT INTO Acct_Opbl (Co_Code, Code_Ac, Gr_Code, Op_Bal, Op_Sign) VALUES (1, ?, "
            "7, ?, 1)",
            {kOther, money("50")});
        // Opening bills.
        for (int code : {kOld, kNew})
            d.exec(
                "INSERT INTO Acct_Odetl (Co_Code, Co_Year, Code_Ac, Vch_No, Vch_Date, "
                "Due_Days, Amount, Op_Sign) VALUES (1, '04-05', ?, ?, ?, 30, ?, '1')",
                {code, code, date(2004, 3, 1), money("100")});
        // Cash receipts from both codes and a journal between the old code and another party.
        int serial = 1;
        // One cash receipt each for kOld, kNew and kSub: voucher numbers 1 to 3, texts "0001" to
        // "0003", dated 1 to 3 May. The comma operator runs ++serial after each insert as part of
        // the same statement.
        for (int code : {kOld, kNew, kSub})
            d.exec(
                "INSERT INTO Tran_Data (Co_Code, Co_Year, Type, Sign, Cb_Code, Vch_No, Vch, "
                "Vch_Date, Sr_No, Code_Ac, Vch_Amt, Vch_Desc) VALUES (1, '04-05', 'C', 'C', "
                "1, ?, ?, ?, 1, ?, ?, 'RECEIVED')",
                {serial, QString("000%1").arg(serial), date(2004, 5, serial), code,
                 money("250.50")}),
                ++serial;
        // Journal 1 names kOld in its Code column and journal 2 names it in Code_Ac, so both
        // journal columns have a row to move.
        d.exec(
            "INSERT INTO Trnj_Data (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code, Sign, "
            "Sr_No, Code_Ac, Vch_Amt, Vch_Desc) VALUES (1, '04-05', 1, '0001', ?, ?, 'C', 1, "
            "?, ?, 'TRANSFER')",
            {date(2004, 6, 1), kOld, kOther, money("75")});
        d.exec(
            "INSERT INTO Trnj_Data (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code, Sign, "
            "Sr_No, Code_Ac, Vch_Amt, Vch_Desc) VALUES (1, '04-05', 2, '0002', ?, ?, 'D', 1, "
            "?, ?, 'TRANSFER')",
            {date(2004, 6, 2), kNew, kOld, money("20")});
        d.exec(
            "INSERT INTO Purchase (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, Pr_Code, "
            "Tot_Amt) VALUES (1, '04-05', 1, 'P1', ?, ?, 16, ?)",
            {date(2004, 7, 1), kOld, money("500")});
        // This sale already belongs to kNew, so the merge leaves it where it is.
        d.exec(
            "INSERT INTO Sales (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac, Sl_Code, "
            "Tot_Amt) VALUES (1, '04-05', 1, 'S1', ?, ?, 17, ?)",
            {date(2004, 7, 2), kNew, money("800")});
        // A consignment party row naming kOld, with item code 0.
        d.exec(
            "INSERT INTO Cons_Detl_Part (Co_Code, Co_Year, Vch_No, Sr_No, Code_It, Code_Ac) VALUES "
            "(1, "
            "'04-05', 1, 1, 0, ?)",
            {kOld});
        // Reposting fills Ledr_Data for company 1. The count check makes sure kOld really has
        // ledger rows for the merge to move.
        ASSERT_TRUE(ledger::repostLedger(d, 1).ok);
        ASSERT_GT(data::toInt(d.scalar("SELECT COUNT(*) FROM Ledr_Data WHERE Code_Ac = ?", {kOld})),
                  0);
    }

    // Sum of the ledger per account (credit positive).
    std::map<qint64, Money> trialBalance() {
        // Keyed by account code; each value is SUM(Amt * Sign) over that account's ledger rows.
        std::map<qint64, Money> out;
        for (const QSqlRecord& r :
             db().rows("SELECT Code_Ac, SUM(Amt * Sign) FROM Ledr_Data GROUP BY Code_Ac"))
            out[r.value(0).toLongLong()] = Money::fromVariant(r.value(1));
        return out;
    }

    // Every (table, column) holding an account code whose rows name `code`.
    QStringList rowsNaming(qint64 code) {
        // Pairs of table and column. Each pair is formatted into the query text, and only the code
        // is bound as a parameter.
        const char* columns[][2] = {
            {"Trnj_Data", "Code"},          {"Trnj_Data", "Code_Ac"},
            {"Tran_Data", "Cb_Code"},       {"Tran_Data", "Code_Ac"},
            {"Sales", "Code_Ac"},           {"Sales", "Sl_Code"},
            {"Sales", "BK_Code"},           {"Sales_Return", "Code_Ac"},
            {"Sales_Return", "Sl_Code"},    {"Sales_Return", "BK_Code"},
            {"Purchase", "Code_Ac"},        {"Purchase", "Pr_Code"},
            {"Purchase_Return", "Code_Ac"}, {"Parm_Parm", "Code_Ac"},
            {"Item_Mast", "Sl_Code"},       {"Item_Mast", "Pr_Code"},
            {"Consignment", "Code_Ac"},     {"Consignment", "Fr_Codeac"},
            {"Consignment", "Cl_Codeac"},   {"Con_Status_Detl", "Code_Ac"},
            {"Cons_Detl_Part", "Code_Ac"},  {"Aduj_Data", "Code_Ac"},
            {"Acct_Odetl", "Code_Ac"},      {"Acct_Opbl", "Code_Ac"},
            {"Ledr_Data", "Code_Ac"},       {"Ledr_Data", "P_Code"},
            {"Acct_Mast", "Code_Ac"},       {"Acct_Mast", "Mcode"},
        };
        QStringList out;
        for (const auto& c : columns)
            if (db().exists(QString("SELECT 1 FROM %1 WHERE %2 = ?").arg(c[0], c[1]), {code}))
                out << QString("%1.%2").arg(c[0], c[1]);
        return out;
    }
};

TEST_P(CodeMerge, MovesEveryReferenceAndKeepsTheTrialBalance) {
    const auto before = trialBalance();
    const auto outcome = app::mergeCodes(db(), kOld, kNew);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_FALSE(outcome.refusal.has_value());

    // An empty list means no listed column still holds the old code.
    EXPECT_EQ(rowsNaming(kOld), QStringList());
    auto after = trialBalance();
    // after is not const, so the [] lookups below insert a zero entry for a missing code instead
    // of throwing.
    EXPECT_EQ(after.count(kOld), 0u);
    // before.at throws if either code had no ledger rows; the setup gives both of them rows.
    EXPECT_EQ(after[kNew], before.at(kOld) + before.at(kNew));
    for (const auto& [code, balance] : before)
        if (code != kOld && code != kNew) {
            EXPECT_EQ(after[code], balance) << code;
        }
    // The grand total must match as well, so a merge can only move amounts between accounts, never
    // create or drop them.
    Money totalBefore, totalAfter;
    for (const auto& [code, balance] : before) totalBefore += balance;
    for (const auto& [code, balance] : after) totalAfter += balance;
    EXPECT_EQ(totalAfter, totalBefore);

    // Opening balances added: 300 credit and 1000 debit give 700 debit.
    const auto opening = db().rows(
        "SELECT Op_Bal, Op_Sign FROM Acct_Opbl WHERE Co_Code = 1 AND Code_Ac = ?", {kNew});
    // The two opening rows have become one.
    ASSERT_EQ(opening.size(), 1u);
    // 1000 at sign 1 and 300 at sign 0 net to 1000 − 300 = 700, and the larger side's sign, 1, is
    // kept.
    EXPECT_EQ(Money::fromVariant(opening[0].value(0)), Money::val("700"));
    EXPECT_EQ(data::toInt(opening[0].value(1)), 1);
    // Both opening bills, the sub-account and the mark now belong to the new code.
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Acct_Odetl WHERE Code_Ac = ?", {kNew})),
              2);
    EXPECT_EQ(data::toInt(db().scalar("SELECT Mcode FROM Acct_Mast WHERE Code_Ac = ?", {kSub})),
              kNew);
    EXPECT_EQ(data::text(db().scalar("SELECT Show_Out FROM Acct_Mast WHERE Code_Ac = ?", {kNew})),
              "Y");
}

TEST_P(CodeMerge, RefusalsChangeNothing) {
    // onExisting tells which code the refusal is about: true for the code merged away, false for
    // the code kept.
    struct Case {
        qint64 from, into;
        const char* message;
        bool onExisting;
    } cases[] = {
        {0, kNew, "Code IS Not Empty", true},
        {5, kNew, "You Can Not Merge This Code", true},
        {kOld, 0, "Code IS Not Empty", false},
        {kOld, 8, "You Can Not Merge This Code", false},
        {kOld, kOld, "You Can Not Merge A Code Into Itself", false},
        {999, kNew, "Code Not Found", true},
        {kOld, 998, "Code Not Found", false},
    };
    // Taken once before all seven attempts; each refusal must leave the ledger as it found it.
    const auto before = trialBalance();
    for (const Case& c : cases) {
        const auto outcome = app::mergeCodes(db(), c.from, c.into);
        EXPECT_FALSE(outcome.ok) << c.from << " " << c.into;
        ASSERT_TRUE(outcome.refusal.has_value()) << c.from << " " << c.into;
        EXPECT_EQ(outcome.refusal->message, c.message) << c.from << " " << c.into;
        EXPECT_EQ(outcome.refusal->onExisting, c.onExisting) << c.from << " " << c.into;
    }
    EXPECT_EQ(trialBalance(), before);
    // The old code is still in the master, and all three opening rows remain.
    EXPECT_TRUE(db().exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {kOld}));
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Acct_Opbl")), 3);
}

// Instantiates the parameterised CodeMerge tests; without it no TEST_P here would run.
QUILL_ON_BOTH_ENGINES(CodeMerge);

}  // namespace
