// The utility panel's lists: parties over and near their credit limit (the boundaries of the
// two lists), the start-up marker, the outstanding marks, function texts, the dummy group.

#include "app/utility_panel.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/money.h"
#include "support/test_database.h"

using namespace quill;
using data::Money;

namespace {

// Fixture for the database tests; party() adds rows and names() reads results, both through the
// db() the base class provides.
class UtilityPanel : public test::EngineTest {
  protected:
    // A sales party with a credit limit and a ledger row that leaves it owing `owes` (a
    // negative figure is money the house owes the party).
    void party(int code, const char* name, const char* limit, const char* owes, int mcode = 0,
               int type = 2, const char* status = "0", int company = 1) {
        // The account is added only the first time a code is seen. A second call for the same
        // code, as for 303 below, adds just another ledger row, possibly for another company, and
        // keeps the first name, limit and status. An mcode of 0 makes the account its own master.
        if (!db().exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {code}))
            db().exec(
                "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, \"limit\", "
                "Ac_Type, City) VALUES (?, ?, 7, ?, ?, ?, ?, 'KOLKATA')",
                {code, QString(name), QString(status), mcode ? mcode : code,
                 Money::val(limit).toVariant(), type});
        // The amount is stored unsigned, with its side in Sign: a positive figure gets Sign -1 and
        // a negative one Sign 1, so "-400" goes in as 400 with Sign 1. The account code doubles as
        // the voucher number.
        const Money m = Money::val(owes);
        db().exec(
            "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, "
            "Amt, Sign) VALUES (3, ?, '04-05', ?, 'X', '2004-05-01', ?, ?, ?)",
            {company, code, code, m.abs().toVariant(), m.isNegative() ? 1 : -1});
    }

    // Keeps the rows' order, so the comparisons below also check the order of each list.
    static QStringList names(const std::vector<app::CreditLimitRow>& rows) {
        QStringList out;
        for (const auto& r : rows) out << r.Ac_Name;
        return out;
    }
};

// List 0 is neither list, 1 is over the limit and 2 is near it. Owing strictly above the limit is
// over; owing above 85 % of it, up to the limit itself, is near. With a limit of 1000, 1000 is
// near and 850 (exactly 85 %) is not. With a zero limit any positive figure, even 0.01, is over,
// while nothing owed or a credit stays off both lists.
TEST(UtilityPanelLimits, TheBoundariesOfTheTwoLists) {
    struct Case {
        const char* owes;
        const char* limit;
        int list;
    } cases[] = {
        {"1000.01", "1000", 1}, {"1000", "1000", 2}, {"850.01", "1000", 2},
        {"850", "1000", 0},     {"0.01", "0", 1},    {"0", "0", 0},
        {"-50", "0", 0},        {"-50", "1000", 0},  {"849.99", "1000", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::creditLimitList(Money::val(c.owes), Money::val(c.limit)), c.list)
            << c.owes << " of " << c.limit;
}

TEST_P(UtilityPanel, PartiesOverAndNearTheirLimit) {
    EXPECT_FALSE(app::creditLimitLists(db(), 1).anyParty);  // a new database: no party yet
    party(301, "AT LIMIT", "1000", "1000");
    party(302, "AT 85", "1000", "850");
    party(303, "OVER", "1000", "1200.50");
    party(304, "NO LIMIT", "0", "10");
    party(305, "IN CREDIT", "1000", "-400");
    party(306, "JUST ABOVE 85", "1000", "850.01");
    // Status "1" and Ac_Type 3 each keep an account off both lists, even though it owes five times
    // its limit.
    party(307, "CLOSED", "100", "500", 0, 2, "1");
    party(308, "SUPPLIER", "100", "500", 0, 3);
    // A sub-account counts with its master party: 600 + 300 is above 85 % of 1000.
    party(309, "MASTER", "1000", "600");
    party(310, "MASTER GODOWN", "0", "300", 309);
    // Another company's ledger does not count here.
    party(303, "OVER", "1000", "-5000", 0, 2, "0", 2);

    // AT 85 sits exactly on the 85 % mark and IN CREDIT owes nothing, so neither is listed. MASTER
    // GODOWN shows only through its master.
    const auto lists = app::creditLimitLists(db(), 1);
    EXPECT_TRUE(lists.anyParty);
    EXPECT_EQ(names(lists.overLimit), QStringList({"NO LIMIT", "OVER"}));
    EXPECT_EQ(names(lists.nearLimit), QStringList({"AT LIMIT", "JUST ABOVE 85", "MASTER"}));
    // overLimit[1] is OVER; its company-2 credit of 5000 is not netted against the 1200.50.
    EXPECT_EQ(lists.overLimit[1].outstanding, Money::val("1200.50"));
    EXPECT_EQ(lists.overLimit[1].limit, Money::val("1000"));
    EXPECT_EQ(lists.overLimit[1].City, "KOLKATA");
    // MASTER's outstanding is its own 600 plus its sub-account's 300.
    EXPECT_EQ(lists.nearLimit[2].outstanding, Money::val("900"));
}

TEST_P(UtilityPanel, MarksFunctionTextsAndTheDummyGroup) {
    party(301, "RAM", "0", "0");
    party(302, "SHYAM", "0", "0");
    EXPECT_TRUE(app::markedParties(db()).empty());
    // setPartyMarked reports whether the code named an account; 999 was never added, so it returns
    // false.
    EXPECT_TRUE(app::setPartyMarked(db(), 302, true));
    EXPECT_TRUE(app::setPartyMarked(db(), 301, true));
    EXPECT_FALSE(app::setPartyMarked(db(), 999, true));
    ASSERT_EQ(app::markedParties(db()).size(), 2u);
    // RAM comes first although it was marked after SHYAM, so the list is not kept in marking
    // order.
    EXPECT_EQ(app::markedParties(db())[0].Ac_Name, "RAM");
    ASSERT_TRUE(app::findMarkedParty(db(), "SHYAM").has_value());
    EXPECT_TRUE(app::setPartyMarked(db(), 302, false));
    EXPECT_FALSE(app::findMarkedParty(db(), "SHYAM").has_value());

    // With false the list already starts at Fno 3, key text F3, before anything is inserted, so
    // those rows come with the new database.
    const auto keys = app::functionTexts(db(), false);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front().Fno, 3);
    EXPECT_EQ(keys.front().Fkey, "F3");
    db().exec("INSERT INTO Function (Fno, Fkey, FDes) VALUES (101, 'Schedule 1', 'LOANS')");
    // With true exactly the inserted Fno 101 row comes back, so the flag picks a separate set of
    // rows from the false list.
    ASSERT_EQ(app::functionTexts(db(), true).size(), 1u);
    // The description is stored as given, trailing tilde included.
    app::setFunctionDescription(db(), 3, "KOLKATA~");
    EXPECT_EQ(app::functionTexts(db(), false).front().FDes, "KOLKATA~");

    EXPECT_TRUE(app::dummyGroupAccounts(db()).empty());
    // Before this update the dummy group is empty; after setting Gr_Code 999 it holds only 302.
    db().exec("UPDATE Acct_Mast SET Gr_Code = 999 WHERE Code_Ac = 302");
    ASSERT_EQ(app::dummyGroupAccounts(db()).size(), 1u);
    EXPECT_EQ(app::dummyGroupAccounts(db())[0].Code_Ac, 302);
    EXPECT_EQ(app::accountName(db(), 301).value_or(""), "RAM");
    // An unknown code gives no value rather than an empty name.
    EXPECT_FALSE(app::accountName(db(), 12345).has_value());
}

// The presence of the marker file means the list is not wanted, and setting it wanted deletes the
// file. Both calls succeed when the file is already in the state asked for.
TEST(UtilityPanelMarker, AnEmptyFileInSetings) {
    QTemporaryDir dir;
    const data::DataFolder folder(dir.path());
    EXPECT_TRUE(app::outstandingListWanted(folder));  // no Setings folder yet
    ASSERT_TRUE(app::setOutstandingListWanted(folder, false));
    const QFileInfo marker(dir.path() + "/Setings/OstGrdN.Set");
    EXPECT_TRUE(marker.exists());
    EXPECT_EQ(marker.size(), 0);
    EXPECT_FALSE(app::outstandingListWanted(folder));
    ASSERT_TRUE(app::setOutstandingListWanted(folder, false));  // twice is fine
    ASSERT_TRUE(app::setOutstandingListWanted(folder, true));
    EXPECT_TRUE(app::outstandingListWanted(folder));
    EXPECT_TRUE(app::setOutstandingListWanted(folder, true));  // nothing to delete
}

// Instantiates the fixture's TEST_P cases; without an instantiation those tests would not run.
QUILL_ON_BOTH_ENGINES(UtilityPanel);

}  // namespace
