/*
 * Drives the login dialog by keys and buttons against a SQLite session holding two users: ADMIN,
 * added with an empty password, and CLERK, whose password is "secret". Each test gets a fresh
 * fixture in which the users are inserted, the dialog is shown and made active, and its four
 * controls are found by object name. Messages the dialog raises are collected by the recorder, so
 * tests check their text, title and icon. What a sign-in decided is read from the dialog's outcome
 * and result and from the session's login record.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ui/app/frm_login.h"
#include "ui/app_test_support.h"
#include "ui/forms/messages.h"

using namespace quill;
using quill::ui::frmLogin;

namespace {

class AppLogin : public ::testing::Test {
  protected:
    // A fatal ASSERT here makes gtest skip the test body, so a renamed control fails the test at
    // once and no null pointer is ever used.
    void SetUp() override {
        f.addUser(1, "ADMIN", "ADMINISTRATOR");
        f.addUser(2, "CLERK", "A CLERK", "secret");
        dialog = std::make_unique<frmLogin>(f.session);
        dialog->show();
        // Key events and the hasFocus checks in the tests depend on the dialog being the active
        // window, so the test waits until it is.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        user = dialog->findChild<QLineEdit*>("txtUserName");
        password = dialog->findChild<QLineEdit*>("txtPassword");
        ok = dialog->findChild<QPushButton*>("cmdOK");
        cancel = dialog->findChild<QPushButton*>("cmdCancel");
        ASSERT_TRUE(user && password && ok && cancel);
    }

    // The box is cleared before typing so each call starts fresh. keyClicks sends real key events,
    // so the dialog's upper-casing applies just as it does for a clerk.
    void typeUser(const QString& text) {
        user->setFocus();
        user->clear();
        QTest::keyClicks(user, text);
    }
    // Only the password box is cleared, because typeUser already clears the user box. OK is
    // pressed with click(), not by the keyboard.
    void signIn(const QString& usr, const QString& pwd) {
        typeUser(usr);
        password->clear();
        QTest::keyClicks(password, pwd);
        ok->click();
    }

    test::SessionFixture f;
    ui::MessageRecorder recorder;
    std::unique_ptr<frmLogin> dialog;
    QLineEdit* user = nullptr;
    QLineEdit* password = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

}  // namespace

TEST_F(AppLogin, StartsWithAdminAndUpperCasesEveryKey) {
    EXPECT_EQ(dialog->windowTitle(), "User Authentication");
    EXPECT_EQ(user->text(), "ADMIN");
    EXPECT_EQ(user->maxLength(), 50);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    typeUser("clerk1");
    EXPECT_EQ(user->text(), "CLERK1");
    password->setFocus();
    QTest::keyClicks(password, "abc");
    EXPECT_EQ(password->text(), "ABC");
    // The password is built at its end wherever the caret is; Backspace drops the last one.
    QTest::keyClick(password, Qt::Key_Home);
    QTest::keyClicks(password, "d");
    EXPECT_EQ(password->text(), "ABCD");
    QTest::keyClick(password, Qt::Key_Backspace);
    QTest::keyClick(password, Qt::Key_Backspace);
    EXPECT_EQ(password->text(), "AB");
    // Sixty keys are typed after "AB", but the length stops at 50, so only 48 of the x's are
    // taken. That is the same cap as the user box.
    QTest::keyClicks(password, QString(60, 'x'));
    EXPECT_EQ(password->text().size(), 50);
}

// Enter on an empty user box keeps the focus there. With a name typed, Enter moves the focus on to
// the password box and then to OK. The outcome stays Pending until Enter is pressed on OK, which
// signs ADMIN in with the empty password.
TEST_F(AppLogin, EnterMovesThroughTheBoxes) {
    typeUser("");
    QTest::keyClick(user, Qt::Key_Return);
    EXPECT_TRUE(user->hasFocus());
    QTest::keyClicks(user, "admin");
    QTest::keyClick(user, Qt::Key_Return);
    EXPECT_TRUE(password->hasFocus());
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_TRUE(ok->hasFocus());
    EXPECT_EQ(dialog->outcome(), frmLogin::Outcome::Pending);
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(dialog->outcome(), frmLogin::Outcome::SignedIn);
}

// Tab out of an unknown name raises an Information message titled "User Authentication", empties
// the box and keeps the focus there. processEvents lets any queued handling finish before the
// recorder is read.
TEST_F(AppLogin, LeavingAnUnknownUserSaysInvalidUser) {
    typeUser("nobody");
    QTest::keyClick(user, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].text, "Invalid User");
    EXPECT_EQ(recorder.messages()[0].title, "User Authentication");
    EXPECT_EQ(recorder.messages()[0].icon, QMessageBox::Information);
    EXPECT_EQ(user->text(), "");
    EXPECT_TRUE(user->hasFocus());

    // The recorder is cleared so that the known user is checked against zero messages. A valid
    // name passes the focus on to the password box.
    recorder.clear();
    typeUser("clerk");
    QTest::keyClick(user, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(recorder.messages().isEmpty());
    EXPECT_TRUE(password->hasFocus());
}

TEST_F(AppLogin, AdminWithEmptyPasswordSignsIn) {
    signIn("ADMIN", "");
    EXPECT_TRUE(recorder.messages().isEmpty());
    EXPECT_EQ(dialog->outcome(), frmLogin::Outcome::SignedIn);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(f.session.login().Uid, 1);
    EXPECT_EQ(f.session.login().Usr_Name, "ADMINISTRATOR");
    EXPECT_TRUE(f.session.login().isAdministrator());
}

// The box turns "secret" into "SECRET", yet the password stored from "secret" still lets the user
// in, so the comparison ignores case.
TEST_F(AppLogin, PasswordTypedInAnyCaseIsAccepted) {
    signIn("clerk", "secret");
    EXPECT_EQ(dialog->outcome(), frmLogin::Outcome::SignedIn);
    EXPECT_EQ(f.session.login().Uid, 2);
    EXPECT_EQ(f.session.login().Usr_Name, "A CLERK");
}

// The refusals are counted as follows: a wrong password (1); an unknown name, which gives a
// Critical message and is not counted; a wrong password again (2), after which the dialog is still
// Pending and visible; then an empty password (3), which ends with TooManyRefusals. At that point
// the dialog is rejected and hidden, and Uid stays 0.
TEST_F(AppLogin, ThreeRefusalsEndAndUnknownUsersDoNotCount) {
    signIn("CLERK", "wrong");
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].text, "Access denied");
    EXPECT_EQ(recorder.messages()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(recorder.messages()[0].title, "User Authentication");
    EXPECT_EQ(password->text(), "");
    EXPECT_TRUE(password->hasFocus());

    recorder.clear();
    user->setFocus();
    user->clear();
    QTest::keyClicks(user, "NOBODY");
    // OK is clicked without a password so that only the unknown-name check is reached. The name
    // box is then emptied.
    ok->click();
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].text, "Not a Valid User Name");
    EXPECT_EQ(recorder.messages()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(user->text(), "");

    signIn("CLERK", "wrong");
    EXPECT_EQ(dialog->outcome(), frmLogin::Outcome::Pending);
    EXPECT_TRUE(dialog->isVisible());
    recorder.clear();
    signIn("CLERK", "");
    EXPECT_EQ(recorder.texts(), QStringList({"Access denied"}));
    EXPECT_EQ(dialog->outcome(), frmLogin::Outcome::TooManyRefusals);
    EXPECT_TRUE(dialog->endsProgram());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(f.session.login().Uid, 0);
}

// Cancel gives the Cancelled outcome, ends the program and raises no message. Escape from the
// password box leads to the same outcome.
TEST_F(AppLogin, CancelEnds) {
    cancel->click();
    EXPECT_EQ(dialog->outcome(), frmLogin::Outcome::Cancelled);
    EXPECT_TRUE(dialog->endsProgram());
    EXPECT_TRUE(recorder.messages().isEmpty());
}

TEST_F(AppLogin, EscapeCancels) {
    password->setFocus();
    QTest::keyClick(password, Qt::Key_Escape);
    EXPECT_EQ(dialog->outcome(), frmLogin::Outcome::Cancelled);
}
