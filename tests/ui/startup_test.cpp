/*
 * Tests the startup sequence of StartUp: opening or creating the database in a data folder,
 * creating the administrator on first run, the splash, signing in, the main window, making sure a
 * company exists and choosing a year. test::FormOverride replaces the registered company form and
 * year dialog with factories that act without a user. test::whenModal registers a callback that
 * gets the modal widget once one is up, so it must be called before the step that opens the
 * dialog. ui::MessageRecorder captures each message box so tests check its title, text and icon.
 * FullStartWithANewCompany calls the steps in the order a full start needs: showSplash,
 * createAdministrator, signIn, showMainWindow, ensureCompany, chooseYear, finish.
 */
#include "ui/app/startup.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/session.h"
#include "ui/app/frm_login.h"
#include "ui/app/frm_splash.h"
#include "ui/app/mdi_main.h"
#include "ui/app_test_support.h"
#include "ui/forms/messages.h"

using namespace quill;
using quill::ui::FormRequest;
using quill::ui::StartUp;

namespace {

// Fills the sign-in dialog once it is up and presses OK.
void signInWhenAsked(const QString& usr, const QString& pwd) {
    // The lambda copies usr and pwd because it runs later, inside the sign-in dialog, after this
    // function has returned.
    test::whenModal([usr, pwd](QWidget* modal) {
        auto* user = modal->findChild<QLineEdit*>("txtUserName");
        auto* password = modal->findChild<QLineEdit*>("txtPassword");
        // An ASSERT inside the lambda only returns from the lambda, so a missing field fails the
        // test but leaves the dialog open without OK pressed.
        ASSERT_TRUE(user && password);
        user->setText(usr);
        password->setText(pwd);
        // Clicking OK with both fields filled lets signIn go on with the typed name and password.
        modal->findChild<QPushButton*>("cmdOK")->click();
    });
}

// A company form that writes a company when `create` is set, and a year dialog that
// chooses the first company.
ui::FormFactory companyForm(bool create) {
    // The expectation checks that StartUp asks for the company form in ADD mode. The returned
    // dialog is not shown here; the queued callback acts once StartUp runs it modally. The session
    // is captured by reference, so it must outlive the dialog.
    return [create](app::Session& s, const FormRequest& r, QWidget* p) -> QWidget* {
        EXPECT_EQ(r.mode, "ADD");
        auto* d = new QDialog(p);
        test::whenModal([create, &s](QWidget* modal) {
            if (create)
                s.db().exec(
                    "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) "
                    "VALUES (1, '03-04', 'ASSAM TRADERS', ?, ?)",
                    {data::dateValue(QDate(2003, 4, 1)), data::dateValue(QDate(2004, 3, 31))});
            // The result matches whether a company row was written: Accepted after the insert,
            // Rejected when nothing was created.
            static_cast<QDialog*>(modal)->done(create ? QDialog::Accepted : QDialog::Rejected);
        });
        return d;
    };
}

// Choosing writes the company's code, name and year straight into the session login; chooseYear
// then builds the main window title from them, which FullStartWithANewCompany checks as "ASSAM
// TRADERS(03-04)". Not choosing leaves the login unchanged and rejects.
ui::FormFactory yearDialog(bool choose) {
    return [choose](app::Session& s, const FormRequest&, QWidget* p) -> QWidget* {
        auto* d = new QDialog(p);
        test::whenModal([choose, &s](QWidget* modal) {
            if (choose) {
                s.login().Co_Code = 1;
                s.login().Co_Name = "ASSAM TRADERS";
                s.login().Co_Year = "03-04";
            }
            static_cast<QDialog*>(modal)->done(choose ? QDialog::Accepted : QDialog::Rejected);
        });
        return d;
    };
}

}  // namespace

// On a fresh database the first call creates the administrator and shows one information message.
// The second call finds the administrator there, returns false and adds no message, so the count
// stays at 1.
TEST(StartupTest, FirstRunCreatesTheAdministratorAndSaysSo) {
    test::SessionFixture f;
    ui::MessageRecorder recorder;
    StartUp s(f.db(), f.session.folder());
    EXPECT_TRUE(s.createAdministrator());
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].title, "Quillmere");
    EXPECT_EQ(recorder.messages()[0].text,
              "Program For Running First Time\nYour user name is Admin");
    EXPECT_EQ(recorder.messages()[0].icon, QMessageBox::Information);
    EXPECT_FALSE(s.createAdministrator());
    EXPECT_EQ(recorder.messages().size(), 1);
}

// The database path lies under folders that do not exist in the temporary directory. openDatabase
// fails, leaves no session, sets exit code 1 and shows one critical message.
TEST(StartupTest, DatabaseThatCannotBeOpenedEndsInOrder) {
    QTemporaryDir dir;
    ui::MessageRecorder recorder;
    StartUp s({"--data-dir", dir.path(), "--database", dir.path() + "/missing/folder/Quill.db"});
    EXPECT_FALSE(s.openDatabase());
    EXPECT_EQ(s.exitCode(), 1);
    EXPECT_EQ(s.session(), nullptr);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(recorder.messages()[0].title, "Quillmere");
    EXPECT_TRUE(recorder.messages()[0].text.contains("could not be opened"));
}

// The first StartUp lives in its own block so it creates the folder and database and is destroyed,
// closing its files, before the permissions change.
TEST(StartupTest, AReadOnlyDataFolderIsNamedAndLeftReadOnly) {
    QTemporaryDir dir;
    const QString books = dir.path() + "/books";
    {
        StartUp first({"--data-dir", books});
        ASSERT_TRUE(first.openDatabase());
    }
    // Owner read and execute without write: the folder can be listed and entered but nothing can
    // be created in it.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    ASSERT_TRUE(QFile::setPermissions(books, readOnly));
    ui::MessageRecorder recorder;
    StartUp s({"--data-dir", books});
    EXPECT_FALSE(s.openDatabase());
    EXPECT_EQ(s.exitCode(), 1);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(recorder.messages()[0].text.contains("The folder " + books +
                                                     " of the database file Quill.db is read-only"))
        << recorder.messages()[0].text.toStdString();
    // Only the owner bits are compared, so group and other bits set by the system do not matter;
    // the folder must still lack write permission after the failed open.
    EXPECT_EQ(QFile::permissions(books) &
                  (QFileDevice::WriteOwner | QFileDevice::ReadOwner | QFileDevice::ExeOwner),
              readOnly);
    // Write permission is given back so QTemporaryDir can delete the folder when it goes out of
    // scope.
    QFile::setPermissions(books, readOnly | QFileDevice::WriteOwner);  // for the clean-up
}

// An empty folder gets a new Quill.db and a session whose report date is today, with no message.
// Without a splash picture the splash still opens at its fixed 484 by 332 size and shows no
// message.
TEST(StartupTest, OpensANewDataFolder) {
    QTemporaryDir dir;
    ui::MessageRecorder recorder;
    StartUp s({"--data-dir", dir.path()});
    ASSERT_TRUE(s.openDatabase());
    EXPECT_TRUE(QFile::exists(dir.path() + "/Quill.db"));
    ASSERT_NE(s.session(), nullptr);
    EXPECT_EQ(s.session()->login().Report_Date, QDate::currentDate());
    EXPECT_TRUE(recorder.messages().isEmpty());
    s.showSplash();
    EXPECT_FALSE(s.splash()->hasPicture());  // no Reports/splash.dll: drawn panel, no message
    EXPECT_EQ(s.splash()->size(), QSize(484, 332));
    EXPECT_TRUE(recorder.messages().isEmpty());
}

// The picture is found by its content: a PNG saved under the name splash.dll is accepted, and the
// splash keeps its fixed size and has no frame.
TEST(StartupTest, SplashTakesAnyPictureFormatFromSplashDll) {
    QTemporaryDir dir;
    const data::DataFolder folder(dir.path());
    ASSERT_TRUE(folder.ensure());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(folder.reportsDir() + "/splash.dll", "PNG"));
    ui::FrmSplash splash(folder);
    EXPECT_TRUE(splash.hasPicture());
    EXPECT_EQ(splash.size(), QSize(484, 332));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));

    // Overwriting the same file with text that is no image makes a new splash report no picture
    // instead of failing.
    QFile broken(folder.reportsDir() + "/splash.dll");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    EXPECT_FALSE(ui::FrmSplash(folder).hasPicture());
}

// A full start on an empty database. The administrator is created with an empty password, so
// "ADMIN" and "" sign in. The main window hides the splash, enables menu entry M507 for the
// administrator and has an empty title until a year is chosen.
TEST(StartupTest, FullStartWithANewCompany) {
    test::SessionFixture f;
    ui::MessageRecorder recorder;
    test::FormOverride comp("frmcomp", companyForm(true));
    test::FormOverride year("FrmYear", yearDialog(true));
    StartUp s(f.db(), f.session.folder());
    s.showSplash();
    EXPECT_TRUE(s.createAdministrator());
    signInWhenAsked("ADMIN", "");
    ASSERT_TRUE(s.signIn());
    EXPECT_TRUE(s.session()->login().isAdministrator());
    s.showMainWindow();
    EXPECT_FALSE(s.splash()->isVisible());
    EXPECT_TRUE(s.mainWindow()->isVisible());
    EXPECT_TRUE(s.mainWindow()->isEntryEnabled("M507"));
    EXPECT_EQ(s.mainWindow()->windowTitle(), "");

    // With no company yet, ensureCompany opens the overridden company form, which writes company
    // 1; afterwards exactly one COMP_RIGHTS row gives user 1 rights on company 1.
    ASSERT_TRUE(s.ensureCompany());
    const auto rights = f.db().rows("SELECT uid, Co_Code, Opn FROM COMP_RIGHTS");
    ASSERT_EQ(rights.size(), 1u);
    EXPECT_EQ(data::toInt(rights[0].value("uid")), 1);
    EXPECT_EQ(data::toInt(rights[0].value("Co_Code")), 1);

    ASSERT_TRUE(s.chooseYear());
    EXPECT_EQ(s.mainWindow()->windowTitle(), "ASSAM TRADERS(03-04)");
    s.finish();
    // Across the whole start only the first-run message was shown.
    EXPECT_EQ(recorder.texts(),
              QStringList({"Program For Running First Time\nYour user name is Admin"}));
}

// Runs twice: once with a company form that is cancelled and once with no form registered at all
// (an empty FormFactory). Both end with the same critical message and no rights row. The login is
// filled directly, skipping signIn. The recorder is cleared each round, and each round's
// FormOverride ends with the loop body.
TEST(StartupTest, NoCompanyEndsTheProgram) {
    test::SessionFixture f;
    ui::MessageRecorder recorder;
    f.addUser(1, "ADMIN", "ADMINISTRATOR");
    for (bool registered : {true, false}) {
        recorder.clear();
        test::FormOverride comp("frmcomp", registered ? companyForm(false) : ui::FormFactory());
        StartUp s(f.db(), f.session.folder());
        s.session()->login().Uid = 1;
        s.session()->login().Usr_Name = "ADMINISTRATOR";
        s.showMainWindow();
        EXPECT_FALSE(s.ensureCompany());
        ASSERT_EQ(recorder.messages().size(), 1);
        EXPECT_EQ(recorder.messages()[0].title, "No Company Found");
        EXPECT_EQ(recorder.messages()[0].text, "No Company Found\nProgramme Will Be Terminated");
        EXPECT_EQ(recorder.messages()[0].icon, QMessageBox::Critical);
        EXPECT_FALSE(f.db().exists("SELECT uid FROM COMP_RIGHTS"));
    }
}

// A company already exists: ensureCompany succeeds without opening the company form (the override
// fails the test if it is called) and writes no rights row.
TEST(StartupTest, ExistingCompanyGivesNoNewRight) {
    test::SessionFixture f;
    ui::MessageRecorder recorder;
    f.addUser(1, "ADMIN", "ADMINISTRATOR");
    f.addCompany(4, "ASSAM TRADERS", "03-04");
    test::FormOverride comp("frmcomp", [](app::Session&, const FormRequest&, QWidget*) -> QWidget* {
        ADD_FAILURE() << "the company form must not open";
        return nullptr;
    });
    StartUp s(f.db(), f.session.folder());
    s.session()->login().Uid = 1;
    EXPECT_TRUE(s.ensureCompany());
    EXPECT_FALSE(f.db().exists("SELECT uid FROM COMP_RIGHTS"));
    EXPECT_TRUE(recorder.messages().isEmpty());
}

// chooseYear fails when the year dialog is rejected and again when an empty factory is registered
// for FrmYear.
TEST(StartupTest, CancelledYearChoiceEnds) {
    test::SessionFixture f;
    ui::MessageRecorder recorder;
    test::FormOverride year("FrmYear", yearDialog(false));
    StartUp s(f.db(), f.session.folder());
    EXPECT_FALSE(s.chooseYear());
    test::FormOverride none("FrmYear", {});
    EXPECT_FALSE(s.chooseYear());
}

// The user has password "KEY". A cancelled sign-in dialog returns false. Then three wrong
// passwords each give "Access denied", signIn returns false after the third, and the login keeps
// Uid 0.
TEST(StartupTest, SignInCancelledOrRefusedEnds) {
    test::SessionFixture f;
    ui::MessageRecorder recorder;
    f.addUser(1, "ADMIN", "ADMINISTRATOR", "KEY");
    StartUp s(f.db(), f.session.folder());
    test::whenModal([](QWidget* modal) { modal->findChild<QPushButton*>("cmdCancel")->click(); });
    EXPECT_FALSE(s.signIn());

    // Three refused passwords.
    std::function<void(int)> refuse = [&refuse](int left) {
        test::whenModal([left, &refuse](QWidget* modal) {
            modal->findChild<QLineEdit*>("txtPassword")->setText("WRONG");
            // The handler for the next prompt is registered before clicking OK, because the click
            // leads to that prompt; refuse(3) therefore covers three prompts, each registering the
            // next until left reaches 1.
            if (left > 1) refuse(left - 1);
            modal->findChild<QPushButton*>("cmdOK")->click();
        });
    };
    refuse(3);
    EXPECT_FALSE(s.signIn());
    EXPECT_EQ(recorder.texts(), QStringList({"Access denied", "Access denied", "Access denied"}));
    EXPECT_EQ(s.session()->login().Uid, 0);
}
