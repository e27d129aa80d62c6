/*
 * Tests the main MDI window: its menu bar is built from the menu catalogue, menu rights are
 * applied per user, and it shows the caption and status panels and asks before the program ends.
 * The tests also cover how menu entries open forms. Forms are supplied through FormOverride
 * factories, so the tests can see each request and choose a plain widget, a modal dialog or a
 * modeless dialog. MainWindowTest signs a user in and then makes the window, because makeWindow
 * applies the rights at once. MainWindowKeys adds a company and keeps a shown, active window, so
 * it can check how Alt letters are shared between a form's buttons and the menu bar, and how focus
 * comes back to a window the user returns to.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/menu_catalogue.h"
#include "ui/app/main_status_bar.h"
#include "ui/app/mdi_main.h"
#include "ui/app_test_support.h"
#include "ui/forms/messages.h"

using namespace quill;
using quill::ui::FormRequest;
using quill::ui::MDIMain;

namespace {

// A year dialog as the menu opens it: modeless, says when a company was chosen.
class FakeYearDialog : public QDialog {
    Q_OBJECT
  public:
    using QDialog::QDialog;
  signals:
    // Emitted by the test after it changes the login's company, so that the window refreshes its
    // caption.
    void companyChosen();
    // Emitted by the test to make the window request the program's end without asking.
    void programMustEnd();
};

// Holds the session fixture and the message recorder; each test signs in first and only then makes
// the window.
class MainWindowTest : public ::testing::Test {
  protected:
    // Sets only the user id and name on the session's login; it must come before makeWindow, which
    // applies the menu rights once.
    void signInAs(int uid, const QString& name) {
        f.session.login().Uid = uid;
        f.session.login().Usr_Name = name;
    }
    std::unique_ptr<MDIMain> makeWindow() {
        auto w = std::make_unique<MDIMain>(f.session);
        w->applyMenuRights();
        return w;
    }
    // Names of the enabled non-separator entries in catalogue order, so the tests compare them as
    // ordered lists.
    QStringList enabledEntries(const MDIMain& w) {
        QStringList on;
        for (const auto& e : app::menuCatalogue())
            if (!e.isSeparator() && w.isEntryEnabled(e.name)) on << e.name;
        return on;
    }

    test::SessionFixture f;
    ui::MessageRecorder recorder;
};

}  // namespace

// Every catalogue entry must have an action of its name, with the catalogue caption, or a
// separator action for a separator; entries that are menus must also have a QMenu of that name.
TEST_F(MainWindowTest, BuildsTheMenuBarFromTheCatalogue) {
    signInAs(1, "ADMINISTRATOR");
    auto w = makeWindow();
    for (const auto& e : app::menuCatalogue()) {
        QAction* a = w->findChild<QAction*>(e.name);
        ASSERT_NE(a, nullptr) << e.name.toStdString();
        if (!e.isSeparator()) {
            EXPECT_EQ(a->text(), e.caption) << e.name.toStdString();
        } else {
            EXPECT_TRUE(a->isSeparator());
        }
        if (e.isMenu()) {
            EXPECT_NE(w->findChild<QMenu*>(e.name), nullptr) << e.name.toStdString();
        }
    }
    // The F11 shortcut is on M609.
    EXPECT_EQ(w->findChild<QAction*>("M609")->shortcut(), QKeySequence(Qt::Key_F11));
    // Menu order of the Masters menu, separator included.
    QStringList masters;
    for (QAction* a : w->findChild<QMenu*>("M1")->actions()) masters << a->objectName();
    // M107 sits between M103 and M104, so the Masters menu follows its own order, not the numbers.
    EXPECT_EQ(masters, QStringList({"M101", "M102", "M103", "M107", "M104", "M105", "M106"}));
    EXPECT_EQ(w->findChild<QMenu*>("M313")->menuAction()->text(), "S&hortage");
    // The menu list is seeded on the first start.
    EXPECT_EQ(data::toInt(f.db().scalar("SELECT COUNT(*) FROM MenuMast")), 121);
    EXPECT_NE(w->findChild<QStatusBar*>("StatusBar1"), nullptr);
}

TEST_F(MainWindowTest, AdministratorHasEveryEntry) {
    signInAs(1, "ADMINISTRATOR");
    // The administrator gets every entry whatever rows are granted to him, even a grant of M1
    // alone.
    f.grant(1, {"M1"});  // rows of his do not matter
    auto w = makeWindow();
    for (const auto& e : app::menuCatalogue())
        EXPECT_TRUE(w->isEntryEnabled(e.name)) << e.name.toStdString();
}

TEST_F(MainWindowTest, UserWithoutRightsHasOnlyTheSecurityMenu) {
    f.addUser(2, "CLERK", "A CLERK");
    signInAs(2, "A CLERK");
    auto w = makeWindow();
    // A user with no grants gets only M5 and M502 to M506; Exit (M8) stays off, and so does the
    // Masters menu.
    EXPECT_EQ(enabledEntries(*w), QStringList({"M5", "M502", "M503", "M504", "M505", "M506"}));
    EXPECT_FALSE(w->findChild<QMenu*>("M1")->menuAction()->isEnabled());
    EXPECT_FALSE(w->findChild<QAction*>("M8")->isEnabled());
}

TEST_F(MainWindowTest, UserWithRightsHasThemPlusSecurityAndExit) {
    f.addUser(2, "CLERK", "A CLERK");
    // Granted M507 does not appear among the enabled entries, while M5 with M502 to M506 and Exit
    // M8 come on without being granted.
    f.grant(2, {"M1", "M104", "M105", "M6", "M609", "M507"});
    signInAs(2, "A CLERK");
    auto w = makeWindow();
    EXPECT_EQ(enabledEntries(*w), QStringList({"M1", "M104", "M105", "M5", "M502", "M503", "M504",
                                               "M505", "M506", "M6", "M609", "M8"}));
}

TEST_F(MainWindowTest, CaptionAndStatusPanels) {
    signInAs(1, "ADMINISTRATOR");
    auto w = makeWindow();
    // With no company in the login the title is empty.
    EXPECT_EQ(w->windowTitle(), "");
    f.session.login().Co_Code = 1;
    f.session.login().Co_Name = "ASSAM TRADERS";
    f.session.login().Co_Year = "03-04";
    w->refreshCaption();
    // The caption is the company name with its year in brackets and no space between.
    EXPECT_EQ(w->windowTitle(), "ASSAM TRADERS(03-04)");
    // The time 15:07 shows as 03:07 with more text after it, so only the start of the panel is
    // compared.
    w->showSignedIn(QDateTime(QDate(2004, 2, 9), QTime(15, 7)));
    auto* bar = w->statusPanels();
    EXPECT_EQ(bar->panel(1)->text(), "User : ADMINISTRATOR");
    // The login date panel uses day-month-year with dashes.
    EXPECT_EQ(bar->panel(2)->text(), "Login Date : 09-02-2004");
    EXPECT_TRUE(bar->panel(3)->text().startsWith("Login Time : 03:07 "))
        << bar->panel(3)->text().toStdString();
    EXPECT_NE(w->findChild<QWidget*>("Panel8"), nullptr);
    EXPECT_NE(w->findChild<QWidget*>("Panel9"), nullptr);
}

TEST_F(MainWindowTest, ClosingByTheFrameAsks) {
    signInAs(1, "ADMINISTRATOR");
    auto w = makeWindow();
    f.session.login().Co_Code = 1;
    f.session.login().Co_Name = "ASSAM TRADERS";
    f.session.login().Co_Year = "03-04";
    w->refreshCaption();
    w->show();
    QSignalSpy ended(w.get(), &MDIMain::programEndRequested);

    // With the answer No, close() is refused, the window stays visible, and programEndRequested is
    // not emitted.
    recorder.setAnswer(QMessageBox::No);
    EXPECT_FALSE(w->close());
    ASSERT_EQ(recorder.messages().size(), 1);
    const auto& q = recorder.messages()[0];
    EXPECT_EQ(q.text, "Do You really want to exit the Application?");
    // The question's title is the window caption.
    EXPECT_EQ(q.title, "ASSAM TRADERS(03-04)");
    EXPECT_EQ(q.icon, QMessageBox::Question);
    EXPECT_EQ(q.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ended.count(), 0);

    recorder.setAnswer(QMessageBox::Yes);
    // With Yes the window closes and programEndRequested is emitted exactly once.
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(MainWindowTest, ExitMenuAsksFirst) {
    signInAs(1, "ADMINISTRATOR");
    auto w = makeWindow();
    w->show();
    QSignalSpy ended(w.get(), &MDIMain::programEndRequested);
    // No: the program goes on.
    recorder.setAnswer(QMessageBox::No);
    // The Exit entry asks the same question as closing by the frame and acts the same way on each
    // answer.
    w->findChild<QAction*>("M8")->trigger();
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.lastText(), "Do You really want to exit the Application?");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ended.count(), 0);
    // Yes: it ends.
    recorder.setAnswer(QMessageBox::Yes);
    w->findChild<QAction*>("M8")->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(MainWindowTest, UnregisteredWindowIsNotAvailableYet) {
    signInAs(1, "ADMINISTRATOR");
    // Overrides with an empty factory leave these forms with nothing to open, so their entries
    // only say they are not available.
    test::FormOverride none("FrmAcct", {});
    test::FormOverride none2("FrmTranRep", {});
    test::FormOverride none3("LedgerReposting", {});
    auto w = makeWindow();
    w->findChild<QAction*>("M101")->trigger();
    w->findChild<QAction*>("M40602")->trigger();
    w->findChild<QAction*>("M615")->trigger();
    ASSERT_EQ(recorder.messages().size(), 3);
    // Each of these notices is an information box titled "Quillmere", and no sub-window is made.
    EXPECT_EQ(recorder.messages()[0].title, "Quillmere");
    EXPECT_EQ(recorder.messages()[0].icon, QMessageBox::Information);
    EXPECT_EQ(recorder.texts(),
              QStringList({"Ledger is not available yet.", "Profit & Loss is not available yet.",
                           "Ledger Reposting is not available yet."}));
    EXPECT_TRUE(w->mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, RegisteredWindowOpensMaximisedWithItsModeAndCaption) {
    signInAs(1, "ADMINISTRATOR");
    QList<FormRequest> requests;
    // The factory checks it gets the fixture's session, records each request, and returns a widget
    // whose own title the window replaces.
    test::FormOverride shortForm("Frmshort",
                                 [&](app::Session& s, const FormRequest& r, QWidget* p) {
                                     EXPECT_EQ(&s, &f.session);
                                     requests << r;
                                     auto* w = new QWidget(p);
                                     w->setWindowTitle("Utility");
                                     return w;
                                 });
    auto w = makeWindow();
    w->show();
    w->findChild<QAction*>("M605")->trigger();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].formName, "Frmshort");
    EXPECT_EQ(requests[0].mode, "FUNCTION");
    // The caption keeps its leading space and also becomes the widget's title.
    EXPECT_EQ(requests[0].caption, " Function Key");
    ASSERT_EQ(w->mdiArea()->subWindowList().size(), 1);
    QMdiSubWindow* sub = w->mdiArea()->subWindowList()[0];
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->widget()->windowTitle(), " Function Key");

    // The same entry again brings the open window forward; another mode opens another.
    w->findChild<QAction*>("M605")->trigger();
    EXPECT_EQ(requests.size(), 1);
    w->findChild<QAction*>("M609")->trigger();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].mode, "REPORTDATE");
    EXPECT_EQ(requests[1].caption, " Report Date");
    EXPECT_EQ(w->mdiArea()->subWindowList().size(), 2);

    // A window that closes itself leaves the MDI area.
    sub->widget()->close();
    // The sub-window goes through deferred deletion, so posted deletes are run before the list is
    // counted.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(w->mdiArea()->subWindowList().size(), 1);
}

TEST_F(MainWindowTest, DialogsRunModallyAndStockVouchersAreCounted) {
    signInAs(1, "ADMINISTRATOR");
    QString seenMode;
    bool wasModal = false;
    // A factory that returns a QDialog gets it run modally; whenModal accepts it so the trigger
    // returns, and no sub-window is left.
    test::FormOverride bank("FrmBank", [&](app::Session&, const FormRequest& r, QWidget* p) {
        seenMode = r.mode;
        return new QDialog(p);
    });
    test::FormOverride purchase("FrmPurchase", [](app::Session&, const FormRequest&, QWidget* p) {
        return new QWidget(p);
    });
    auto w = makeWindow();
    w->show();
    test::whenModal([&](QWidget* modal) {
        wasModal = qobject_cast<QDialog*>(modal) != nullptr;
        static_cast<QDialog*>(modal)->accept();
    });
    w->findChild<QAction*>("M205")->trigger();
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(seenMode, "DB");
    EXPECT_TRUE(w->mdiArea()->subWindowList().isEmpty());

    // M202 opens FrmPurchase as a sub-window that counts as an open stock voucher, both on the
    // window and through ui::stockVouchersOpen().
    EXPECT_EQ(w->stockVouchersOpen(), 0);
    w->findChild<QAction*>("M202")->trigger();
    EXPECT_EQ(w->stockVouchersOpen(), 1);
    EXPECT_EQ(ui::stockVouchersOpen(), 1);
    // Closing all sub-windows and running the deferred deletes brings the count back to zero.
    w->mdiArea()->closeAllSubWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->stockVouchersOpen(), 0);
}

TEST_F(MainWindowTest, ShowOutstandingNextTimeDeletesTheMarker) {
    signInAs(1, "ADMINISTRATOR");
    auto w = makeWindow();
    // M613 deletes this marker file; a second trigger, with the file already gone, raises no
    // message.
    const QString marker = f.session.folder().markerFile("OstGrdN.Set");
    ASSERT_TRUE(f.session.folder().ensure());
    {
        QFile file(marker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    w->findChild<QAction*>("M613")->trigger();
    EXPECT_FALSE(QFile::exists(marker));
    w->findChild<QAction*>("M613")->trigger();  // already gone: nothing to say
    EXPECT_TRUE(recorder.messages().isEmpty());
}

TEST_F(MainWindowTest, ChangeCompanyIsModelessAndRefreshesTheCaption) {
    signInAs(1, "ADMINISTRATOR");
    // QPointer lets the test see whether the dialog was deleted; the factory stores each dialog it
    // makes here.
    QPointer<FakeYearDialog> year;
    test::FormOverride fake("FrmYear", [&](app::Session&, const FormRequest&, QWidget* p) {
        year = new FakeYearDialog(p);
        return year.data();
    });
    auto w = makeWindow();
    w->show();
    w->findChild<QAction*>("M505")->trigger();
    ASSERT_TRUE(year);
    EXPECT_TRUE(year->isVisible());
    // The dialog is modeless: shown, not modal, and with no modal widget active.
    EXPECT_FALSE(year->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    f.session.login().Co_Code = 2;
    f.session.login().Co_Name = "DOOARS TEA";
    f.session.login().Co_Year = "04-05";
    // The login is changed first, because the caption is rebuilt from it when companyChosen
    // arrives.
    year->hide();
    emit year->companyChosen();
    EXPECT_EQ(w->windowTitle(), "DOOARS TEA(04-05)");

    // Opening it again shows the same dialog.
    FakeYearDialog* first = year;
    w->findChild<QAction*>("M505")->trigger();
    EXPECT_EQ(year.data(), first);
    EXPECT_TRUE(year->isVisible());

    // No company left to work in: the program ends without asking.
    QSignalSpy ended(w.get(), &MDIMain::programEndRequested);
    // programMustEnd leads straight to programEndRequested with no question asked.
    emit year->programMustEnd();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(recorder.messages().isEmpty());
}

TEST_F(MainWindowTest, ReportMenusSetTheMenuGroup) {
    signInAs(1, "ADMINISTRATOR");
    auto w = makeWindow();
    // Showing a report menu sets the menu group to that menu's caption, which both the window and
    // ui::menuGroup() report.
    emit w->findChild<QMenu*>("m4")->aboutToShow();
    EXPECT_EQ(w->menuGroup(), "&Sp. Report");
    emit w->findChild<QMenu*>("M3")->aboutToShow();
    EXPECT_EQ(ui::menuGroup(), "&Reports");
}

namespace {

// The main window with a company open, shown and active.
class MainWindowKeys : public MainWindowTest {
  protected:
    // The company row and the login are set before the window is made, and the window must be
    // active before keys go to it.
    void SetUp() override {
        signInAs(1, "ADMINISTRATOR");
        f.addCompany(1, "ASSAM TRADERS", "03-04");
        f.session.login().Co_Code = 1;
        f.session.login().Co_Name = "ASSAM TRADERS";
        f.session.login().Co_Year = "03-04";
        w = makeWindow();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // Popups and sub-windows are closed so that no menu or form is left over for the next test.
    void TearDown() override {
        if (!w) return;
        closePopups();
        w->mdiArea()->closeAllSubWindows();
        // A closed master drops the Masters menu open a moment later.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        closePopups();
    }
    // Names the focus widget together with its form, the ancestor right under a QMdiSubWindow, for
    // failure messages.
    static std::string focusName() {
        QWidget* f = QApplication::focusWidget();
        QWidget* form = f;
        while (form && form->parentWidget() && !qobject_cast<QMdiSubWindow*>(form->parentWidget()))
            form = form->parentWidget();
        return f ? f->objectName().toStdString() + " of " + form->objectName().toStdString()
                 : std::string("no focus");
    }
    // Alt and a letter, pressed where the keyboard is.
    void altKey(Qt::Key key) {
        // With nothing focused, the key goes to the main window.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
        QTest::keyClick(target, key, Qt::AltModifier);
    }
    QMenu* openMenu() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    void closePopups() {
        while (QWidget* p = QApplication::activePopupWidget()) p->close();
        // Also clears the menu bar's highlighted entry, so a half-open menu bar does not take the
        // next key.
        w->menuBar()->setActiveAction(nullptr);
    }
    // Triggers the entry, then waits until the active sub-window holds a form of that object name
    // that owns the focus; on timeout the expectation fails and the last widget seen is returned,
    // which may be null or another form.
    QWidget* openEntry(const QString& entry, const QString& formName) {
        w->findChild<QAction*>(entry)->trigger();
        QWidget* form = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            QMdiSubWindow* sub = w->mdiArea()->activeSubWindow();
            form = sub ? sub->widget() : nullptr;
            return form && form->objectName() == formName &&
                   form->isAncestorOf(QApplication::focusWidget());
        })) << formName.toStdString();
        return form;
    }

    std::unique_ptr<MDIMain> w;
};

}  // namespace

TEST_F(MainWindowKeys, AccessKeysOfARecordWindowWinOverTheMenuBar) {
    // One grade already stored, so a save shows up as the count going from 1 to 2.
    f.db().exec("INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (1, 'BOP', 'BOP')");
    QWidget* grade = openEntry("M105", "FrmGrad");
    ASSERT_NE(grade, nullptr);
    closePopups();
    auto* code = grade->findChild<QLineEdit*>("Txt_Grad_Code");
    auto* name = grade->findChild<QLineEdit*>("Txt_Grad_Name");

    // Alt+A reaches the form's Add button and puts the focus on the code box.
    altKey(Qt::Key_A);  // Add: no menu of that letter
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == code; }));
    QTest::keyClicks(code, "fng");
    name->setFocus();
    QTest::keyClicks(name, "fannings");
    // Alt+S saves the new grade, opens no menu, leaves no menu bar entry active and raises no
    // message.
    altKey(Qt::Key_S);  // Save, not the "Sp. Report" menu
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return data::toInt(f.db().scalar("SELECT COUNT(*) FROM Grad_Mast")) == 2; }));
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(w->menuBar()->activeAction(), nullptr);
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join("|").toStdString();

    // Alt+H presses the form's Help button, which changes its text to "&Help <<".
    altKey(Qt::Key_H);  // the window's "&Help >>", not the Help menu
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return grade->findChild<QPushButton*>("Cmd_Help")->text() == "&Help <<"; }));
    EXPECT_EQ(openMenu(), nullptr);

    // A letter that no button of the window has still opens its menu.
    altKey(Qt::Key_M);
    EXPECT_TRUE(QTest::qWaitFor([&] { return openMenu() == w->entryMenu("M1"); }));
}

TEST_F(MainWindowKeys, WithoutAWindowOfTheirOwnTheLettersOpenTheMenus) {
    // With no sub-window open, Alt+M opens the Masters menu M1 and Alt+S opens m4.
    altKey(Qt::Key_M);
    EXPECT_TRUE(QTest::qWaitFor([&] { return openMenu() == w->entryMenu("M1"); }));
    closePopups();
    altKey(Qt::Key_S);
    EXPECT_TRUE(QTest::qWaitFor([&] { return openMenu() == w->entryMenu("m4"); }));
    closePopups();

    // A button that is disabled leaves its letter to the menu: Save while browsing.
    QWidget* grade = openEntry("M105", "FrmGrad");
    ASSERT_NE(grade, nullptr);
    closePopups();
    // While browsing, Save is disabled, so Alt+S goes on to the m4 menu.
    ASSERT_FALSE(grade->findChild<QPushButton*>("Cmd_Save")->isEnabled());
    altKey(Qt::Key_S);
    EXPECT_TRUE(QTest::qWaitFor([&] { return openMenu() == w->entryMenu("m4"); }));
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join("|").toStdString();
}

TEST_F(MainWindowKeys, ReturningToAnOpenWindowGivesBackItsFocus) {
    f.db().exec("INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (1, 'BOP', 'BOP')");
    QWidget* grade = openEntry("M105", "FrmGrad");
    ASSERT_NE(grade, nullptr);
    closePopups();
    // The focus is put on Change so the test can check it comes back there later.
    QWidget* change = grade->findChild<QPushButton*>("Cmd_Change");
    change->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == change; }));

    QWidget* garden = openEntry("M104", "FrmGard");
    ASSERT_NE(garden, nullptr);
    closePopups();
    // The garden form's focus is kept to check that returning restores it.
    QWidget* gardenFocus = QApplication::focusWidget();
    ASSERT_TRUE(garden->isAncestorOf(gardenFocus)) << focusName();

    // Back through the menu, as the user goes: Alt+M, then "G&rade Master".
    altKey(Qt::Key_M);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openMenu() == w->entryMenu("M1"); }));
    // R picks "G&rade Master" in the open menu, which brings the grade form forward with the focus
    // back on Change.
    QTest::keyClick(openMenu(), Qt::Key_R);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return w->mdiArea()->activeSubWindow() &&
               w->mdiArea()->activeSubWindow()->widget() == grade;
    }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == change; }))
        << focusName();

    // With the mouse, to the garden master.
    QMenuBar* bar = w->menuBar();
    // Clicks the Masters title in the menu bar, then the garden master entry in its menu.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(w->entryAction("M1")).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return openMenu() == w->entryMenu("M1"); }));
    QMenu* masters = openMenu();
    QTest::mouseClick(masters, Qt::LeftButton, {},
                      masters->actionGeometry(w->entryAction("M104")).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == gardenFocus; }))
        << focusName();

    // The entry of the window in front.
    w->entryAction("M104")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == gardenFocus; }))
        << focusName();
    EXPECT_EQ(w->mdiArea()->subWindowList().size(), 2);
}

#include "main_window_test.moc"
