/*
 * Checks the account type, group, garden and grade masters against a seeded test database, once
 * for each engine the fixture is instantiated for. Each test drives the masters functions the way
 * a form would: single-field check helpers, then save in Add or Change mode, then find, list and
 * delete. It compares the returned message, kind, code and notice with exact strings. Successful
 * saves are read back to show what was stored, such as trimmed upper-case names and derived
 * columns. Refusals are followed by a find to show the row is unchanged.
 */
#include <gtest/gtest.h>

#include "masters/account_types.h"
#include "masters/gardens.h"
#include "masters/grades.h"
#include "masters/groups.h"
#include "support/test_database.h"

using namespace quill;
using masters::Mode;
using masters::Status;

namespace {

// Fixture over test::EngineTest, whose db() is the connection every test here uses.
class CodeMasters : public test::EngineTest {
  protected:
    // Runs a one-value query through data::toInt, so a COUNT(*) result compares directly with an
    // integer literal.
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return data::toInt(db().scalar(sql, params));
    }
};

TEST_P(CodeMasters, AccountTypesAreUniqueByName) {
    // Nine seeded types; the first type added below comes back as code 10.
    EXPECT_EQ(masters::listAccountTypes(db()).size(), 9u);
    // Names are trimmed before checking, so a lone space counts as blank and " broker " matches
    // the existing BROKER row without regard to case.
    EXPECT_EQ(masters::checkAccountTypeName(db(), 0, " ").message,
              "Item Group Name Blank Not Valid");
    EXPECT_EQ(masters::checkAccountTypeName(db(), 0, " broker ").message,
              "Item Group Already Exists");
    // Code 1 is the row already named BROKER, so passing it as the own code leaves it out of the
    // duplicate search; this is how Change can keep a name.
    EXPECT_TRUE(masters::checkAccountTypeName(db(), 1, "broker").ok());  // its own name

    // Save runs its own blank and duplicate checks, with messages that differ from the check
    // helper's.
    EXPECT_EQ(masters::saveAccountType(db(), Mode::Add, {0, ""}).message, "Name Is Empty");
    EXPECT_EQ(masters::saveAccountType(db(), Mode::Add, {0, "Sarafi"}).message,
              "Type Master Already Entered");
    // Surrounding spaces are trimmed and the name is stored in upper case; the result carries the
    // assigned code.
    const auto added = masters::saveAccountType(db(), Mode::Add, {0, "  TRANSPORTER "});
    ASSERT_TRUE(added.ok());
    EXPECT_EQ(added.code, 10);
    EXPECT_EQ(masters::findAccountType(db(), 10)->Tr_Name, "TRANSPORTER");
    EXPECT_EQ(masters::findAccountTypeByName(db(), "TRANSPORTER")->Tr_Code, 10);

    // Change also checks duplicates, but only against other rows: CASH belongs to another type.
    EXPECT_EQ(masters::saveAccountType(db(), Mode::Change, {10, "CASH"}).message,
              "Type Master Already Entered");
    EXPECT_TRUE(masters::saveAccountType(db(), Mode::Change, {10, "CARRIER"}).ok());
    // A Change on a code with no row is refused rather than inserted.
    EXPECT_EQ(masters::saveAccountType(db(), Mode::Change, {55, "X"}).message, "Type Is Not Found");

    // Seed accounts use type 9 (OTHERS): the engine refuses and nothing changes.
    const auto refused = masters::deleteAccountType(db(), 9);
    // Referenced means other rows still use the type; the find afterwards shows the row is kept.
    EXPECT_EQ(refused.kind, Status::Referenced);
    EXPECT_EQ(refused.message, "You can not Delete this Record..........");
    EXPECT_TRUE(masters::findAccountType(db(), 9).has_value());
    EXPECT_TRUE(masters::deleteAccountType(db(), 10).ok());
    EXPECT_FALSE(masters::findAccountType(db(), 10).has_value());
}

TEST_P(CodeMasters, GroupsOneTwoAndTheDummyGroupAreProtected) {
    const auto groups = masters::listGroups(db());
    // listGroups leaves out the dummy group 999, although findGroup can still load it in the loop
    // below.
    for (const auto& g : groups) EXPECT_NE(g.Gr_Code, 999);
    EXPECT_EQ(groups.size(), 17u);
    // The proposal 18 is also the code the second connection takes in
    // GroupCodeTakenMeanwhileMovesOn.
    EXPECT_EQ(masters::proposeGroupCode(db()), 18);

    // Codes 1, 2 and 999 are refused by code alone: the check helpers take no database, and delete
    // and Change give the same messages.
    for (qint64 code : {1, 2, 999}) {
        EXPECT_EQ(masters::checkGroupChangeable(code).message, "You Can Not Change This Record");
        EXPECT_EQ(masters::checkGroupDeletable(code).message, "You Can Not Delete This Record");
        const auto del = masters::deleteGroup(db(), code);
        EXPECT_EQ(del.kind, Status::Protected);
        EXPECT_EQ(del.message, "You Can Not Delete This Record");
        // Each protected code needs a row in the seed for this dereference to be valid.
        masters::Group g = *masters::findGroup(db(), code);
        const QString name = g.Gr_Name;
        g.Gr_Name = "RENAMED";
        EXPECT_EQ(masters::saveGroup(db(), Mode::Change, g).message,
                  "You Can Not Change This Record");
        // Reading back shows the refused Change left the stored name as it was.
        EXPECT_EQ(masters::findGroup(db(), code)->Gr_Name, name);
    }
    // Group 3 shows that the protection is limited to those three codes.
    EXPECT_TRUE(masters::checkGroupChangeable(3).ok());
}

TEST_P(CodeMasters, GroupSaveChecksAndStoredColumns) {
    masters::Group g;
    g.Gr_Code = 0;
    g.Gr_Name = "X";
    // In Add mode, code 0 counts as empty and is checked before the name.
    EXPECT_EQ(masters::saveGroup(db(), Mode::Add, g).message, "Code Is Empty");
    g.Gr_Code = masters::proposeGroupCode(db());
    g.Gr_Name = " ";
    EXPECT_EQ(masters::saveGroup(db(), Mode::Add, g).message, "Name Is Empty");
    // The duplicate match ignores case, as the checks that follow show for the seeded group 7.
    g.Gr_Name = "sundry debtors";
    EXPECT_EQ(masters::saveGroup(db(), Mode::Add, g).message, "Duplicate Entry");
    EXPECT_EQ(masters::checkGroupName(db(), 0, "Sundry Debtors").message, "Duplicate Entry");
    EXPECT_EQ(masters::checkGroupName(db(), 0, "").message, "Group  Name Blank Not Valid");
    // Passing group 7 as its own code clears the duplicate on its own name.
    EXPECT_TRUE(masters::checkGroupName(db(), 7, "SUNDRY DEBTORS").ok());
    // The schedule-number check needs no database and rejects blank text.
    EXPECT_EQ(masters::checkScheduleNo("").message, "Schedule No. Blank Not Valid");

    // "No" schedule stores Schedule 1 and no number; an empty under-group is the own code.
    g.Gr_Name = "loans and advances";
    g.Gr_Type = 2;
    g.Schedule = 1;
    g.Schedule_No = "C";
    g.Gr_Under = 0;
    g.Gr_Detail = 0;
    const auto saved = masters::saveGroup(db(), Mode::Add, g);
    ASSERT_TRUE(saved.ok());
    // An empty notice means the proposed code was still free and was kept.
    EXPECT_TRUE(saved.notice.isEmpty());
    auto stored = *masters::findGroup(db(), saved.code);
    EXPECT_EQ(stored.Gr_Name, "LOANS AND ADVANCES");
    EXPECT_EQ(stored.Schedule, 1);
    EXPECT_EQ(stored.Schedule_No, "");
    EXPECT_EQ(stored.Gr_Under, saved.code);
    EXPECT_EQ(stored.Gr_Type, 2);
    EXPECT_EQ(stored.Gr_Detail, 0);

    // With Schedule 0 the number is kept, so D is stored; a real parent 9 stays as given.
    stored.Schedule = 0;
    stored.Schedule_No = "D";
    stored.Gr_Under = 9;
    ASSERT_TRUE(masters::saveGroup(db(), Mode::Change, stored).ok());
    stored = *masters::findGroup(db(), saved.code);
    EXPECT_EQ(stored.Schedule_No, "D");
    EXPECT_EQ(stored.Gr_Under, 9);

    // Code 500 has no row, so Change refuses it instead of inserting.
    stored.Gr_Code = 500;
    EXPECT_EQ(masters::saveGroup(db(), Mode::Change, stored).message,
              "Your Department Group Code Is Not Found");
}

TEST_P(CodeMasters, GroupCodeTakenMeanwhileMovesOn) {
    masters::Group g;
    g.Gr_Code = masters::proposeGroupCode(db());
    g.Gr_Name = "MY GROUP";
    g.Gr_Under = g.Gr_Code;  // the form puts the own code into the under-group box
    // openAnother gives a second connection; its insert takes code 18 before the save on db()
    // runs.
    auto other = testDatabase().openAnother();
    other->exec("INSERT INTO Bsgr_Mast (Gr_Code, Gr_Name, Gr_Type) VALUES (18, 'THEIR GROUP', 1)");
    const auto saved = masters::saveGroup(db(), Mode::Add, g);
    ASSERT_TRUE(saved.ok());
    // Save steps to the next free code, 19, and reports the move in the notice, with \r between
    // its two lines.
    EXPECT_EQ(saved.code, 19);
    EXPECT_EQ(
        saved.notice,
        "Your Department Group Code is Entered By Other User\rNow Your Code is Changed as 19");
    // An under-group equal to the old own code moves with it: it became 19 rather than pointing at
    // the other user's group 18.
    EXPECT_EQ(masters::findGroup(db(), 19)->Gr_Under, 19);
    // The other connection's row is left untouched.
    EXPECT_EQ(masters::findGroup(db(), 18)->Gr_Name, "THEIR GROUP");
}

TEST_P(CodeMasters, GroupInUseCannotBeDeleted) {
    // Group 7 holds no seed account; an account placed in it blocks the delete.
    db().exec("INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code) VALUES (50, 'PARTY', 7)");
    const auto refused = masters::deleteGroup(db(), 7);
    EXPECT_EQ(refused.kind, Status::Referenced);
    EXPECT_EQ(refused.message, "You can not Delete This Record..........");
    EXPECT_TRUE(masters::findGroup(db(), 7).has_value());
    // Removing the account frees the group, so the same delete now succeeds.
    db().exec("DELETE FROM Acct_Mast WHERE Code_Ac = 50");
    EXPECT_TRUE(masters::deleteGroup(db(), 7).ok());
    EXPECT_FALSE(masters::findGroup(db(), 7).has_value());
}

TEST_P(CodeMasters, GardensAreUniqueByShortNameAndName) {
    using masters::Garden;
    // Each case pairs a garden (code, short name, name) with the message that Add must give.
    struct Case {
        Garden garden;
        const char* message;
    } refusals[] = {
        {{0, "", ""}, "Short Name Is Empty"},  // the later check wins
        {{0, "AB", ""}, "Name Is Empty"},
        {{0, "", "X"}, "Short Name Is Empty"},
        {{0, "ABCDE", "X"}, "Invalid Entry"},
    };
    for (const Case& c : refusals)
        EXPECT_EQ(masters::saveGarden(db(), Mode::Add, c.garden).message, c.message);

    // The first garden gets code 1 in the empty garden table; both names are trimmed and
    // upper-cased.
    const auto first = masters::saveGarden(db(), Mode::Add, {0, " amb ", "ambootia"});
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.code, 1);
    EXPECT_EQ(masters::findGarden(db(), 1)->Gard_Code, "AMB");
    EXPECT_EQ(masters::findGarden(db(), 1)->Gard_Name, "AMBOOTIA");
    // Lookup by short name ignores case.
    EXPECT_EQ(masters::findGardenByShortName(db(), "amb")->Code_Gard, 1);

    // Both names must be unique: a new short name with an existing full name is refused, and so is
    // the reverse.
    EXPECT_EQ(masters::saveGarden(db(), Mode::Add, {0, "AMB2", "AMBOOTIA"}).message,
              "Garden Master Already Entered");
    EXPECT_EQ(masters::saveGarden(db(), Mode::Add, {0, "AMB", "OTHER"}).message,
              "Garden's Short Name Already Exists");
    EXPECT_EQ(masters::checkGardenShortName(db(), 0, "").message,
              "Garden's Short Name Blank Not Valid");
    EXPECT_EQ(masters::checkGardenShortName(db(), 0, "amb").message,
              "Garden's Short Name Already Exists");
    EXPECT_EQ(masters::checkGardenName(db(), 0, "").message, "Garden Name Blank Not Valid");
    EXPECT_EQ(masters::checkGardenName(db(), 0, "Ambootia").message, "Garden Already Exists");
    // Own code 1 excludes that row, so the garden's own name passes.
    EXPECT_TRUE(masters::checkGardenName(db(), 1, "Ambootia").ok());

    ASSERT_TRUE(masters::saveGarden(db(), Mode::Add, {0, "CAS", "CASTLETON"}).ok());
    EXPECT_TRUE(masters::saveGarden(db(), Mode::Change, {1, "AMB", "AMBOOTIA TEA"}).ok());
    // A Change on a missing garden code gives the same message text as account types.
    EXPECT_EQ(masters::saveGarden(db(), Mode::Change, {9, "ZZ", "ZZ"}).message,
              "Type Is Not Found");
    EXPECT_EQ(masters::listGardens(db()).size(), 2u);

    // An item row using garden 2 (CASTLETON) blocks its delete; garden 1 has no item and can be
    // deleted.
    db().exec("INSERT INTO Item_Mast (Co_Code, Code_It, Code_Gard) VALUES (1, 1, 2)");
    const auto refused = masters::deleteGarden(db(), 2);
    EXPECT_EQ(refused.message, "You can not Delete this Record..........");
    EXPECT_TRUE(masters::findGarden(db(), 2).has_value());
    EXPECT_TRUE(masters::deleteGarden(db(), 1).ok());
}

TEST_P(CodeMasters, GradesAreUniqueAndMadeOfGradeCharacters) {
    using masters::Grade;
    // Grade text allows letters, spaces, parentheses and hyphens in either case; a digit fails it.
    EXPECT_FALSE(masters::isGradeText("BOP (SUP)-1"));
    EXPECT_TRUE(masters::isGradeText("bop (SUP)-"));
    // A code that is too long, a digit in the code and a digit in the name all give Invalid Entry.
    struct Case {
        Grade grade;
        const char* message;
    } refusals[] = {
        {{1, "", "X"}, "Code Is Empty"},
        {{1, "BOP", " "}, "Name Is Empty"},
        {{1, "BOPSUPERFINE", "X"}, "Invalid Entry"},
        {{1, "BOP1", "X"}, "Invalid Entry"},
        {{1, "BOP", "BROKEN 1"}, "Invalid Entry"},
    };
    for (const Case& c : refusals)
        EXPECT_EQ(masters::saveGrade(db(), Mode::Add, c.grade).message, c.message);
    // None of the refused saves wrote a row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Grad_Mast"), 0);

    // An empty grade table proposes code 1.
    EXPECT_EQ(masters::proposeGradeCode(db()), 1);
    const auto bop = masters::saveGrade(db(), Mode::Add, {1, " bop ", "broken orange pekoe"});
    ASSERT_TRUE(bop.ok());
    EXPECT_EQ(masters::findGrade(db(), 1)->Grad_Code, "BOP");
    EXPECT_EQ(masters::findGrade(db(), 1)->Grad_Name, "BROKEN ORANGE PEKOE");
    EXPECT_EQ(masters::findGradeByCode(db(), "bop")->Code_Grad, 1);

    EXPECT_EQ(masters::saveGrade(db(), Mode::Add, {2, "BOP", "AGAIN"}).message, "Duplicate Entry");
    EXPECT_EQ(masters::checkGradeCode(db(), 0, "bop").message, "Duplicate Entry");
    EXPECT_TRUE(masters::checkGradeCode(db(), 1, "BOP").ok());
    EXPECT_EQ(masters::checkGradeCode(db(), 0, " ").message, "Grade Code Blank Not Valid");
    EXPECT_EQ(masters::checkGradeName("").message, "Grade Name Blank Not Valid");

    // Another user took the proposed code 2 (and 3) meanwhile.
    const qint64 proposed = masters::proposeGradeCode(db());
    auto other = testDatabase().openAnother();
    other->exec("INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (2, 'FOP', 'F')");
    other->exec("INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (3, 'PD', 'P')");
    // The proposal here is 2; codes 2 and 3 are both taken, so save steps past both to 4.
    const auto moved = masters::saveGrade(db(), Mode::Add, {proposed, "BOPSM", "SMALL"});
    ASSERT_TRUE(moved.ok());
    EXPECT_EQ(moved.code, 4);
    EXPECT_EQ(moved.notice,
              "Your Grade Group Code is Entered By Other User\rNow Your Code is Changed as 4");

    EXPECT_TRUE(masters::saveGrade(db(), Mode::Change, {4, "BOPSM", "BOP SMALL"}).ok());
    // Change checks the short code against other rows, and FOP is grade 2.
    EXPECT_EQ(masters::saveGrade(db(), Mode::Change, {4, "FOP", "X"}).message, "Duplicate Entry");
    EXPECT_EQ(masters::saveGrade(db(), Mode::Change, {40, "ZZ", "X"}).message,
              "Your Grade Group Code Is Not Found");

    // Grade 4 is used by an item; grade 3 (PD) is not, and after it goes BOP, FOP and BOPSM
    // remain.
    db().exec("INSERT INTO Item_Mast (Co_Code, Code_It, Code_Grad) VALUES (1, 1, 4)");
    const auto refused = masters::deleteGrade(db(), 4);
    EXPECT_EQ(refused.kind, Status::Referenced);
    EXPECT_EQ(refused.message, "You can not Delete This Record..........");
    EXPECT_TRUE(masters::findGrade(db(), 4).has_value());
    EXPECT_TRUE(masters::deleteGrade(db(), 3).ok());
    EXPECT_EQ(masters::listGrades(db()).size(), 3u);
}

// Instantiates every TEST_P of the fixture for both database engines.
QUILL_ON_BOTH_ENGINES(CodeMasters);

}  // namespace
