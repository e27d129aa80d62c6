/*
 * Tests user administration on both engines. It checks the menu tree built from MenuMast rows, and
 * user creation with its company and menu rights. It also checks the password check and the
 * password change.
 */
#include "app/user_admin.h"

#include <gtest/gtest.h>

#include "app/passwords.h"
#include "data/refusal.h"
#include "support/test_database.h"

using namespace quill;

namespace {

class UserAdmin : public test::EngineTest {};

TEST_P(UserAdmin, MenuTreeHangsIdsUnderTheirPrefixAndSkipsOddLengths) {
    // Roots have an empty parent. M1X is dropped for its odd length, and M9901 is dropped because
    // no M99 exists. The twelve-character id is also left out of the expected tree.
    const char* rows[][2] = {
        {"M1", "Masters"}, {"M101", "Ledger"},  {"M10101", "Deep"},        {"M1X", "Odd"},
        {"M2", "Trans"},   {"M9901", "Orphan"}, {"M10101010101", "Twelve"}};
    for (const auto& r : rows)
        db().exec("INSERT INTO MenuMast (Menuid, Menu_Name) VALUES (?, ?)",
                  {QString(r[0]), QString(r[1])});
    QStringList shown;
    for (const app::MenuNode& n : app::menuNodes(db())) shown << n.Menuid + "<" + n.parent;
    EXPECT_EQ(shown, (QStringList{"M1<", "M101<M1", "M10101<M101", "M2<"}));
}

TEST_P(UserAdmin, CreateUserNumbersFromTheHighestAndRefusesTakenIds) {
    db().exec(
        "INSERT INTO usermast (uid, usr, USR_NAME, pwd) VALUES (1, 'ADMIN', 'ADMINISTRATOR', '')");
    // Company 2 and menu M2 are each given twice, yet only two rows of each kind are expected. The
    // new uid is 2, one above the highest existing uid of 1.
    app::NewUser u{"clerk", "A Clerk", "PASS", {2, 1, 2}, {"M2", "M1", "M2"}};
    EXPECT_EQ(app::createUser(db(), u), 2);
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM COMP_RIGHTS WHERE uid = 2")), 2);
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Menu_Rights WHERE uid = 2")), 2);
    // Only the case differs from the stored "clerk", yet the name is refused as a duplicate.
    u.usr = "CLERK";
    try {
        app::createUser(db(), u);
        ADD_FAILURE();
    } catch (const data::Refused& r) {
        EXPECT_EQ(r.refusal.message, "Duplicate User Name");
    }
    // The password was given as "PASS" and is accepted as "pass", so the check ignores case.
    EXPECT_EQ(app::checkOldPassword(db(), 2, "pass"), app::PasswordCheck::Ok);
    EXPECT_EQ(app::checkOldPassword(db(), 9, "pass"), app::PasswordCheck::NoSingleUser);
    EXPECT_EQ(app::changePassword(db(), 2, "pass", "new", "new"), app::PasswordChange::Stored);
    EXPECT_EQ(app::changePassword(db(), 2, "pass", "x", "x"), app::PasswordChange::OldIncorrect);
    // The old password "NEW" matches the stored "new", but the two new entries differ.
    EXPECT_EQ(app::changePassword(db(), 2, "NEW", "x", "y"), app::PasswordChange::Mismatch);
}

QUILL_ON_BOTH_ENGINES(UserAdmin);

}  // namespace
