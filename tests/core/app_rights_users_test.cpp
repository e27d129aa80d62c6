/*
 * Checks which menu entries a signed-in user may use, how the first administrator and the first
 * company right are created, and how sign-in treats passwords and repeated refusals. Helpers
 * insert users, Menu_Rights rows and companies directly by SQL, so each test sets out its own
 * starting books. Passwords are stored through hashPassword. Every test runs on each engine
 * through the EngineTest fixture.
 */
#include <gtest/gtest.h>

#include "app/menu_catalogue.h"
#include "app/menu_rights.h"
#include "app/passwords.h"
#include "app/users.h"
#include "support/test_database.h"

using namespace quill;

namespace {

// Fills only Uid and Usr_Name. Both matter: uid 1 counts as the administrator only under the exact
// name "ADMINISTRATOR".
app::LoginInfo userLogin(int uid, const QString& name) {
    app::LoginInfo l;
    l.Uid = uid;
    l.Usr_Name = name;
    return l;
}

// Inserts an active user, State 'Y', with the password stored as hashPassword returns it. An
// omitted password is hashed as an empty text.
void addUser(data::Database& db, int uid, const QString& usr, const QString& name,
             const QString& password = {}) {
    db.exec("INSERT INTO usermast (uid, usr, USR_NAME, pwd, State) VALUES (?, ?, ?, ?, 'Y')",
            {uid, usr, name, app::hashPassword(password)});
}

// Each id becomes one Menu_Rights row with all_rht 'Y'. coid defaults to 1; the first test shows
// that rows under another coid are not counted.
void grant(data::Database& db, int uid, const QStringList& ids, int coid = 1) {
    for (const QString& id : ids)
        db.exec("INSERT INTO Menu_Rights (Menuid, uid, coid, all_rht) VALUES (?, ?, ?, 'Y')",
                {id, uid, coid});
}

// Every company gets the same opening and closing dates and Fifo 'Y'. A code may repeat under
// another year, which FirstCompanyRightIsGivenOnce relies on.
void addCompany(data::Database& db, int code, const QString& name, const QString& year) {
    db.exec(
        "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date, Fifo) "
        "VALUES (?, ?, ?, ?, ?, 'Y')",
        {code, year, name, data::dateValue(QDate(2003, 4, 1)),
         data::dateValue(QDate(2004, 3, 31))});
}

}  // namespace

class AppRights : public test::EngineTest {};

// With no rights rows under coid 1, a user gets only the Security menu M5 and its entries, less
// M501 and M507, which stay with the administrator. Even the exit entry M8 stays off.
TEST_P(AppRights, UserWithoutRowsGetsOnlySecurityWithoutAdministration) {
    addUser(db(), 2, "CLERK", "A CLERK");
    grant(db(), 2, {"M1", "M101"}, 2);  // rows under another coid do not count
    const auto on = app::enabledMenuEntries(db(), userLogin(2, "A CLERK"));
    for (const auto& e : app::menuCatalogue()) {
        if (e.isSeparator()) continue;
        const bool expected = e.name.startsWith("M5") && e.name != "M501" && e.name != "M507";
        EXPECT_EQ(on.contains(e.name), expected) << e.name.toStdString();
    }
    EXPECT_FALSE(on.contains("M8"));
}

// Granted ids are enabled as given, yet M501 and M507 are still withheld. The rest of the M5 group
// is added without rows, M8 appears once rights exist, and every separator is on.
TEST_P(AppRights, UserWithRowsGetsExactlyTheGrantedEntries) {
    addUser(db(), 2, "CLERK", "A CLERK");
    grant(
        db(), 2,
        {"M1", "M101", "M104", "M2", "M210", "M3", "M313", "M31302", "m4", "M612", "M501", "M507"});
    grant(db(), 3, {"M102"});  // another user's right
    const auto on = app::enabledMenuEntries(db(), userLogin(2, "A CLERK"));
    const QStringList expectedOn = {"M1",   "M101",   "M104", "M2",   "M210", "M3",
                                    "M313", "M31302", "m4",   "M612", "M5",   "M502",
                                    "M503", "M504",   "M505", "M506", "M8"};
    for (const auto& e : app::menuCatalogue()) {
        if (e.isSeparator()) {
            EXPECT_TRUE(on.contains(e.name)) << e.name.toStdString();
            continue;
        }
        EXPECT_EQ(on.contains(e.name), expectedOn.contains(e.name)) << e.name.toStdString();
    }
    // Granted without its menu: enabled as stored, reachable only through M6.
    EXPECT_TRUE(on.contains("M612"));
    EXPECT_FALSE(on.contains("M6"));
}

// The administrator needs both uid 1 and the upper-case name. With "Administrator", uid 1 gets
// what a user without rows gets: M502 but neither M1 nor M501.
TEST_P(AppRights, AdministratorGetsEverything) {
    const auto on = app::enabledMenuEntries(db(), userLogin(1, "ADMINISTRATOR"));
    EXPECT_EQ(on.size(), qsizetype(app::menuCatalogue().size()));
    EXPECT_TRUE(on.contains("M501"));
    EXPECT_TRUE(on.contains("M507"));
    EXPECT_TRUE(on.contains("M8"));
    // Uid 1 with another name is an ordinary user.
    const auto other = app::enabledMenuEntries(db(), userLogin(1, "Administrator"));
    EXPECT_FALSE(other.contains("M1"));
    EXPECT_FALSE(other.contains("M501"));
    EXPECT_TRUE(other.contains("M502"));
}

// Granting every non-separator entry still leaves exactly M501 and M507 off, so the enabled set is
// the whole catalogue less two.
TEST_P(AppRights, AdministrationStaysWithTheAdministrator) {
    addUser(db(), 2, "CLERK", "A CLERK");
    QStringList everything;
    for (const auto& e : app::menuCatalogue())
        if (!e.isSeparator()) everything << e.name;
    grant(db(), 2, everything);
    const auto on = app::enabledMenuEntries(db(), userLogin(2, "A CLERK"));
    EXPECT_FALSE(on.contains("M501"));
    EXPECT_FALSE(on.contains("M507"));
    EXPECT_EQ(on.size(), qsizetype(app::menuCatalogue().size()) - 2);
}

QUILL_ON_BOTH_ENGINES(AppRights);

class AppUsers : public test::EngineTest {};

// The first call inserts and returns true; the second finds the row and returns false. The stored
// pwd is empty text, and SignIn accepts the empty password for ADMIN.
TEST_P(AppUsers, AdministratorIsCreatedOnceOnAnEmptyTable) {
    ASSERT_FALSE(app::hasUsers(db()));
    EXPECT_TRUE(app::ensureAdministrator(db()));
    EXPECT_FALSE(app::ensureAdministrator(db()));
    const auto rows = db().rows("SELECT uid, usr, USR_NAME, pwd, State FROM usermast");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(data::toInt(rows[0].value("uid")), 1);
    EXPECT_EQ(data::text(rows[0].value("usr")), "ADMIN");
    EXPECT_EQ(data::text(rows[0].value("USR_NAME")), "ADMINISTRATOR");
    EXPECT_EQ(data::text(rows[0].value("pwd")), "");
    EXPECT_EQ(data::text(rows[0].value("State")), "Y");

    app::SignIn signIn(db());
    EXPECT_EQ(signIn.attempt("ADMIN", ""), app::SignIn::Result::Accepted);
    ASSERT_TRUE(signIn.user().has_value());
    EXPECT_EQ(signIn.user()->uid, 1);
    EXPECT_EQ(signIn.user()->usrName, "ADMINISTRATOR");
}

// Any existing user, even one whose uid is not 1, stops the administrator row from being created.
TEST_P(AppUsers, NoAdministratorWhenUsersExist) {
    addUser(db(), 5, "CLERK", "A CLERK");
    EXPECT_FALSE(app::ensureAdministrator(db()));
    EXPECT_FALSE(app::findUser(db(), "ADMIN").has_value());
}

// The hash was made from lower-case "secret", yet both cases match, so the comparison is on
// upper-cased text. User names are found in either case, and a name holding a quote simply finds
// no row.
TEST_P(AppUsers, PasswordsCompareInUpperCase) {
    addUser(db(), 2, "CLERK", "A CLERK", "secret");  // changed later as typed, lower case
    const auto user = app::findUser(db(), "CLERK");
    ASSERT_TRUE(user.has_value());
    EXPECT_TRUE(app::checkPassword(*user, "SECRET"));
    EXPECT_TRUE(app::checkPassword(*user, "secret"));
    EXPECT_FALSE(app::checkPassword(*user, "SECRE"));
    EXPECT_FALSE(app::checkPassword(*user, ""));
    EXPECT_TRUE(app::findUser(db(), "clerk").has_value());
    EXPECT_FALSE(app::findUser(db(), "CLERK2").has_value());
    EXPECT_FALSE(app::findUser(db(), "C'LERK").has_value());
}

// Only refusals of a known user count. Two Refused and two UnknownUser leave refusals() at 2, and
// the third refusal returns TooManyRefusals with no user set. The count belongs to the SignIn
// object, so a new one starts again from zero.
TEST_P(AppUsers, ThirdRefusalEndsAndUnknownUsersDoNotCount) {
    addUser(db(), 2, "CLERK", "A CLERK", "SECRET");
    using R = app::SignIn::Result;
    app::SignIn s(db());
    EXPECT_EQ(s.attempt("CLERK", "X"), R::Refused);
    EXPECT_EQ(s.attempt("NOBODY", "X"), R::UnknownUser);
    EXPECT_EQ(s.attempt("CLERK", ""), R::Refused);
    EXPECT_EQ(s.attempt("NOBODY", ""), R::UnknownUser);
    EXPECT_EQ(s.refusals(), 2);
    EXPECT_EQ(s.attempt("CLERK", "Y"), R::TooManyRefusals);
    EXPECT_FALSE(s.user().has_value());

    app::SignIn again(db());
    EXPECT_EQ(again.attempt("CLERK", "X"), R::Refused);
    EXPECT_EQ(again.attempt("CLERK", "SECRET"), R::Accepted);
    EXPECT_EQ(again.user()->uid, 2);
}

// grantFirstCompany returns false while there are no companies. Otherwise it gives uid 1 one
// COMP_RIGHTS row with Opn 'Y' for Co_Code 2, the lowest code here although it was inserted
// second. A second call adds nothing.
TEST_P(AppUsers, FirstCompanyRightIsGivenOnce) {
    EXPECT_FALSE(app::hasCompanies(db()));
    EXPECT_FALSE(app::grantFirstCompany(db(), 1));
    addCompany(db(), 3, "THIRD", "03-04");
    addCompany(db(), 2, "SECOND", "03-04");
    addCompany(db(), 2, "SECOND", "04-05");
    EXPECT_TRUE(app::hasCompanies(db()));
    EXPECT_TRUE(app::grantFirstCompany(db(), 1));
    EXPECT_FALSE(app::grantFirstCompany(db(), 1));
    const auto rows = db().rows("SELECT uid, Co_Code, Opn FROM COMP_RIGHTS");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(data::toInt(rows[0].value("uid")), 1);
    EXPECT_EQ(data::toInt(rows[0].value("Co_Code")), 2);
    EXPECT_EQ(data::text(rows[0].value("Opn")), "Y");
}

QUILL_ON_BOTH_ENGINES(AppUsers);
