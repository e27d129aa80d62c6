/*
 * Drives the user-creation wizard, the password-change window and the rights editor mostly by
 * keystrokes, as a user would, then reads the database and signs in to check what was written. The
 * fixture seeds an administrator, two company codes (code 2 in two years) and the menu master, and
 * logs in as the administrator before each test. The helpers find named child widgets, tick tree
 * nodes with the keyboard and read the first column of a query. The message recorder answers each
 * message box the windows raise, so the tests read back the texts and icons shown instead of
 * blocking.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "app/menu_rights.h"
#include "app/passwords.h"
#include "app/user_admin.h"
#include "app/users.h"
#include "ui/app/frm_comprights.h"
#include "ui/app/frm_user.h"
#include "ui/app/rights_trees.h"
#include "ui/app_test_support.h"

using namespace quill;

namespace {

class UserWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        f.addUser(1, "ADMIN", "ADMINISTRATOR");
        f.addCompany(1, "FIRST TRADERS", "03-04");
        f.addCompany(2, "SECOND TRADERS", "03-04");
        // Code 2 is added again for a second year; the wizard test expects still only two company
        // nodes, so the tree groups years under one code.
        f.addCompany(2, "SECOND TRADERS", "04-05");
        app::seedMenuMast(f.db());
        f.session.login().Uid = 1;
        f.session.login().Usr_Name = "ADMINISTRATOR";
    }
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void; a missing widget is reported by its name and null is returned.
    template <class T>
    T* child(QWidget* w, const QString& name) {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // Moves the tree's cursor to the node and ticks it with the space bar.
    void tickByKeys(QTreeWidget* tree, const QString& key) {
        // The tree must already hold focus, which also checks that the window moved focus there;
        // the ASSERTs here end only this helper, not the test.
        ASSERT_TRUE(test::waitFor([&] { return tree->hasFocus(); }));
        QTreeWidgetItem* target = ui::findNode(tree, key);
        ASSERT_NE(target, nullptr) << key.toStdString();
        // Starts from the first row and walks down; the cap of 200 presses stops the loop if the
        // node can never become current, and the next ASSERT then fails.
        QTest::keyClick(tree, Qt::Key_Home);
        for (int i = 0; i < 200 && tree->currentItem() != target; ++i)
            QTest::keyClick(tree, Qt::Key_Down);
        ASSERT_EQ(tree->currentItem(), target);
        QTest::keyClick(tree, Qt::Key_Space);
        // Space toggles, so this helper is meant only for nodes that are not yet ticked.
        ASSERT_EQ(target->checkState(0), Qt::Checked) << key.toStdString();
    }
    // Binds `uid` as the query's only parameter and returns column 0 of each row as text, in the
    // query's order.
    QStringList rows(const QString& sql, int uid) {
        QStringList out;
        for (const QSqlRecord& r : f.db().rows(sql, {uid})) out << data::text(r.value(0));
        return out;
    }

    test::SessionFixture f;
    // Answers every message box with Ok and keeps each request for the checks.
    ui::MessageRecorder messages{QMessageBox::Ok};
};

TEST_F(UserWindows, CreateUserByKeysAndTheNewUserSignsInWithExactlyThoseRights) {
    ui::Frm_User w(f.session, ui::Frm_User::Mode::Create);
    ASSERT_TRUE(test::showWindow(&w));
    EXPECT_EQ(w.windowTitle(), "User Creation");
    EXPECT_FALSE(child<QPushButton>(&w, "Cmd_Back")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&w, "Cmd_Select")->isVisible());
    ASSERT_TRUE(test::waitForFocus("TxtUser"));

    // Leaving the id empty, then an id that exists.
    test::typeKeys("\n");
    ASSERT_TRUE(test::waitForMessages(messages));
    EXPECT_EQ(messages.lastText(), "Please Enter User Login Name");
    ASSERT_TRUE(test::waitForFocus("TxtUser"));
    // "admin" clashes with the seeded "ADMIN", so the duplicate check ignores case.
    test::typeKeys("admin\n");
    ASSERT_TRUE(test::waitForMessages(messages, 2));
    EXPECT_EQ(messages.lastText(), "Duplicate User Name");
    EXPECT_EQ(messages.messages().last().icon, QMessageBox::Critical);
    ASSERT_TRUE(test::waitForFocus("TxtUser"));
    // Selects the rejected name so the next keys replace it instead of appending.
    child<QLineEdit>(&w, "TxtUser")->selectAll();
    test::typeKeys("clerk2\n");
    ASSERT_TRUE(test::waitForFocus("TxtUserName"));
    test::typeKeys("Ram/ Das7\n");
    // The name box drops the '/' and the '7' typed here, leaving "Ram Das".
    EXPECT_EQ(child<QLineEdit>(&w, "TxtUserName")->text(), "Ram Das");
    ASSERT_TRUE(test::waitForFocus("TxtPassword"));
    test::typeKeys("secret\n");
    // The password box turns what is typed into capitals.
    EXPECT_EQ(child<QLineEdit>(&w, "TxtPassword")->text(), "SECRET");
    ASSERT_TRUE(test::waitForFocus("TxtConpsph"));
    test::typeKeys("secrex\n");
    ASSERT_TRUE(test::waitForMessages(messages, 3));
    EXPECT_EQ(messages.lastText(), "Invalid password, try again!");
    // A mismatched confirmation is cleared so it can be typed again.
    EXPECT_TRUE(child<QLineEdit>(&w, "TxtConpsph")->text().isEmpty());
    test::typeKeys("secret\n");
    ASSERT_TRUE(test::waitForFocus("Cmd_Next"));

    // Space presses the focused button.
    test::typeKeys(" ");  // Next
    ASSERT_EQ(w.page(), 1);
    EXPECT_EQ(w.windowTitle(), "Quillmere Step 2 of 3 of User Creation");
    auto* companies = child<QTreeWidget>(&w, "Tv_comp");
    EXPECT_EQ(companies->topLevelItemCount(), 2);  // one node per company code
    // Company nodes are keyed "C" plus the company code, so "C2" is the company seeded in two
    // years.
    tickByKeys(companies, "C2");
    test::typeKeys("\n");
    ASSERT_TRUE(test::waitForFocus("Cmd_Next"));
    test::typeKeys(" ");
    ASSERT_EQ(w.page(), 2);
    EXPECT_EQ(child<QPushButton>(&w, "Cmd_Next")->text(), "&Finish");
    auto* menus = child<QTreeWidget>(&w, "Tv");
    for (const char* id : {"M1", "M101", "M2", "M201"}) tickByKeys(menus, id);
    // Enter moves focus to the button, then space presses Finish.
    test::typeKeys("\n ");
    ASSERT_EQ(w.page(), 3);
    EXPECT_EQ(child<QPushButton>(&w, "Cmd_Next")->text(), "Close");
    EXPECT_FALSE(child<QPushButton>(&w, "Cmd_Cancel")->isVisible());
    // Nothing is written before Close.
    EXPECT_FALSE(app::userExists(f.db(), "clerk2"));
    ASSERT_TRUE(test::waitForFocus("Cmd_Next"));
    test::typeKeys(" ");
    // The new user gets uid 2, the next after the seeded administrator.
    ASSERT_EQ(w.createdUid(), 2);
    EXPECT_FALSE(w.isVisible());

    // The new user signs in (the password in any case) and has exactly those rights.
    app::SignIn signIn(f.db());
    // Both the login name and the password are typed in other cases than stored, and sign-in still
    // accepts them.
    ASSERT_EQ(signIn.attempt("CLERK2", "Secret"), app::SignIn::Result::Accepted);
    EXPECT_EQ(signIn.user()->usr, "clerk2");
    EXPECT_EQ(signIn.user()->usrName, "Ram Das");
    // One row for code 2 even though that company has two years.
    EXPECT_EQ(rows("SELECT Co_Code FROM COMP_RIGHTS WHERE uid = ?", 2), QStringList{"2"});
    EXPECT_EQ(rows("SELECT Menuid FROM Menu_Rights WHERE uid = ? ORDER BY Menuid", 2),
              (QStringList{"M1", "M101", "M2", "M201"}));
    app::LoginInfo login;
    login.Uid = 2;
    login.Usr_Name = "Ram Das";
    const QSet<QString> enabled = app::enabledMenuEntries(f.db(), login);
    EXPECT_TRUE(enabled.contains("M101"));
    EXPECT_TRUE(enabled.contains("M201"));
    // Entries not ticked in the wizard stay disabled at sign-in.
    EXPECT_FALSE(enabled.contains("M102"));
    EXPECT_FALSE(enabled.contains("M3"));
    EXPECT_FALSE(enabled.contains("M501"));
}

TEST_F(UserWindows, NextComparesThePasswordsEvenWhenTheConfirmationIsNotLeft) {
    ui::Frm_User w(f.session, ui::Frm_User::Mode::Create);
    ASSERT_TRUE(test::showWindow(&w));
    test::typeKeys("clerk3\nRam\nabc\n");
    ASSERT_TRUE(test::waitForFocus("TxtConpsph"));
    // No Enter here, so the confirmation box is never left before Alt+N presses Next.
    test::typeKeys("abd");
    test::pressAccessKey(&w, Qt::Key_N);
    ASSERT_TRUE(test::waitForMessages(messages));
    EXPECT_EQ(messages.lastText(), "Invalid password, try again!");
    // The mismatch keeps the wizard on its first page.
    EXPECT_EQ(w.page(), 0);
    ASSERT_TRUE(test::waitForFocus("TxtConpsph"));
}

TEST_F(UserWindows, ChangePasswordByKeys) {
    f.addUser(2, "CLERK", "A CLERK", "secret");
    f.session.login().Uid = 2;
    f.session.login().Usr_Name = "A CLERK";
    // Change mode works on the signed-in user, here uid 2 rather than the administrator.
    ui::Frm_User w(f.session, ui::Frm_User::Mode::Change);
    ASSERT_TRUE(test::showWindow(&w));
    EXPECT_EQ(w.windowTitle(), "Change Password");
    EXPECT_EQ(child<QLabel>(&w, "lblTitle")->text(), "Change Password For User A CLERK");
    ASSERT_TRUE(test::waitForFocus("Txt_OldPass"));
    test::typeKeys("wrong\n");
    ASSERT_TRUE(test::waitForMessages(messages));
    EXPECT_EQ(messages.lastText(), "Password is Incorrect");
    ASSERT_TRUE(test::waitForFocus("Txt_OldPass"));
    // The sign-in rule: the old password is accepted in any case.
    child<QLineEdit>(&w, "Txt_OldPass")->selectAll();
    test::typeKeys("SeCrEt\nNew Pass\nNew Pas\n");
    ASSERT_TRUE(test::waitForMessages(messages, 2));
    // The old password passed, and the two new entries differ by one letter.
    EXPECT_EQ(messages.lastText(), "Password D'nt Match");
    test::typeKeys("\bNew Pass\n");
    ASSERT_TRUE(test::waitForFocus("Cmd_Save"));
    test::typeKeys(" ");
    // Saving moves to the closing page, where Cancel becomes Close.
    EXPECT_EQ(w.page(), 5);
    EXPECT_EQ(child<QPushButton>(&w, "Cmd_Cnl")->text(), "Close");
    EXPECT_FALSE(child<QPushButton>(&w, "Cmd_Save")->isVisible());
    const auto user = app::findUser(f.db(), "CLERK");
    // The lower-case check passes, so the stored password is matched without case, as at sign-in.
    EXPECT_TRUE(app::passwordMatches(user->pwd, "new pass"));
    EXPECT_FALSE(app::passwordMatches(user->pwd, "secret"));
}

TEST_F(UserWindows, RightsEditorByKeys) {
    f.addUser(2, "CLERK", "A CLERK", "secret");
    // Rights to a Masters entry without the Masters menu, and to the first company.
    f.grant(2, {"M101", "M2", "M201"});
    f.db().exec("INSERT INTO COMP_RIGHTS (uid, Co_Code, Opn) VALUES (2, 1, 'Y')");
    ui::frmComprights w(f.session);
    ASSERT_TRUE(test::showWindow(&w));
    auto* grant = child<QPushButton>(&w, "CmdGrant");
    auto* companies = child<QTreeWidget>(&w, "Tv_comp");
    auto* menus = child<QTreeWidget>(&w, "Tv");
    // Nothing can be granted and no menu ticked until a user is chosen.
    EXPECT_FALSE(grant->isEnabled());
    EXPECT_FALSE(menus->isEnabled());
    // Focus may be reported by the widget named Dc_usrid or by the combo found through `child`, so
    // either is accepted.
    ASSERT_TRUE(test::waitForFocus("Dc_usrid") ||
                test::waitFor([&] { return child<QComboBox>(&w, "Dc_usrid")->hasFocus(); }));

    // Enter with no user picked is refused.
    test::typeKeys("\n");
    ASSERT_TRUE(test::waitForMessages(messages));
    EXPECT_EQ(messages.lastText(), "Select User");
    test::typeKeys("CLERK\n");
    ASSERT_TRUE(w.userChosen());
    EXPECT_EQ(child<QLabel>(&w, "Labusr_Name")->text(), "A CLERK");
    // The COMP_RIGHTS row for company 1 shows as the ticked "C1" node.
    EXPECT_EQ(ui::tickedKeys(companies), QStringList{"C1"});
    // Without the Masters menu its entry is not ticked; the others are.
    EXPECT_EQ(ui::tickedKeys(menus), (QStringList{"M2", "M201"}));
    tickByKeys(companies, "C2");
    // The menus tree is focused by hand because tickByKeys waits for its tree to hold focus.
    companies->clearFocus();
    menus->setFocus();
    tickByKeys(menus, "M1");
    tickByKeys(menus, "M102");
    // Unticking a menu unticks its entries.
    tickByKeys(menus, "M202");
    // From M202 two presses up pass M201 and land on M2; unticking M2 clears M201 and M202 as
    // well.
    QTest::keyClick(menus, Qt::Key_Up);
    QTest::keyClick(menus, Qt::Key_Up);
    ASSERT_EQ(ui::nodeKey(menus->currentItem()), "M2");
    QTest::keyClick(menus, Qt::Key_Space);
    EXPECT_EQ(ui::tickedKeys(menus), (QStringList{"M1", "M102"}));
    // Ticks M2 again, then M201, which the untick above cleared.
    tickByKeys(menus, "M2");
    tickByKeys(menus, "M201");
    grant->setFocus();
    // Space presses Grant, which writes the rights and clears the chosen user.
    test::typeKeys(" ");
    EXPECT_FALSE(w.userChosen());
    EXPECT_EQ(rows("SELECT Co_Code FROM COMP_RIGHTS WHERE uid = ? ORDER BY Co_Code", 2),
              (QStringList{"1", "2"}));
    const QStringList granted{"M1", "M102", "M2", "M201"};
    EXPECT_EQ(rows("SELECT Menuid FROM Menu_Rights WHERE uid = ? ORDER BY Menuid", 2), granted);

    // Grant again: the same rows, not doubled.
    test::typeKeys("CLERK\n");
    // The user is chosen again and granted a second time with nothing changed.
    ASSERT_TRUE(w.userChosen());
    w.grant();
    EXPECT_EQ(rows("SELECT Menuid FROM Menu_Rights WHERE uid = ? ORDER BY Menuid", 2), granted);

    // The user signs in with exactly those rights.
    app::LoginInfo login;
    login.Uid = 2;
    login.Usr_Name = "A CLERK";
    const QSet<QString> enabled = app::enabledMenuEntries(f.db(), login);
    for (const QString& id : granted) EXPECT_TRUE(enabled.contains(id)) << id.toStdString();
    // M101 was granted before this edit but not ticked now, so it is gone.
    EXPECT_FALSE(enabled.contains("M101"));

    // Revoke All leaves him nothing.
    test::typeKeys("CLERK\n");
    ASSERT_TRUE(w.userChosen());
    // Revoke All removes both the company rows and the menu rows of the chosen user.
    child<QPushButton>(&w, "CmdRevAll")->click();
    EXPECT_TRUE(rows("SELECT Co_Code FROM COMP_RIGHTS WHERE uid = ?", 2).isEmpty());
    EXPECT_TRUE(rows("SELECT Menuid FROM Menu_Rights WHERE uid = ?", 2).isEmpty());
}

}  // namespace
