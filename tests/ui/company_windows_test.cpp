/*
 * Tests the company windows against a fresh SQLite database with user 1 logged in and no company
 * chosen. FrmComp is a four-tab wizard with a Back/Next/Finish flow; depending on its mode it adds
 * a company, changes the current one, or creates the next year. FrmYear is the dialog that puts a
 * chosen company code and year into the session login, and it follows the user's company rights.
 * Tests set up data through app::saveCompany and usermast inserts, then drive the windows with
 * QTest keys and clicks. They check pages, focus, button states, messages captured by a local
 * MessageRecorder, and what app::loadCompany reads back. setToday fixes the date the windows use
 * for their presets.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include "app/companies.h"
#include "app/session.h"
#include "masters/accounts.h"
#include "support/test_database.h"
#include "ui/app/form_registry.h"
#include "ui/app/frm_comp.h"
#include "ui/app/frm_year.h"
#include "ui/forms/messages.h"

using namespace quill;
using ui::FrmComp;
using ui::FrmYear;

namespace {

// Unlike the code master fixture, the login has no company code or year here. Co_Code stays 0
// until FrmYear or chooseCompanyYear fills it in.
class CompanyWindows : public ::testing::Test {
  protected:
    CompanyWindows()
        : m_db(data::Dialect::SQLite), m_folder(m_db.folder()), m_session(m_db.db(), m_folder) {
        m_session.login().Uid = 1;
        m_session.login().Usr_Name = "ADMINISTRATOR";
    }

    app::Session& session() { return m_session; }
    data::Database& db() { return m_db.db(); }

    // Saves a company in Add mode, with its closing date taken from app::closingDateFor. A copy of
    // the login is passed in, and the test fails unless saveCompany's result is false or empty.
    void addCompany(const QString& name, const QDate& op) {
        app::Company c;
        c.Co_Name = name;
        c.Co_City = "KOLKATA";
        c.Fifo = "Y";
        c.Op_Date = op;
        c.Cl_Date = app::closingDateFor(op);
        app::LoginInfo admin = m_session.login();
        ASSERT_FALSE(app::saveCompany(db(), app::CompanyMode::Add, c, admin));
    }

    static void activate(QWidget& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    test::TestDatabase m_db;
    data::DataFolder m_folder;
    app::Session m_session;
};

// Looks up a named child of the given type. A missing child is reported as a test failure but
// still returns null, so the test carries on.
template <typename T>
T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

}  // namespace

TEST_F(CompanyWindows, WizardPresetsAndNavigation) {
    ui::MessageRecorder messages;
    FrmComp w(session(), app::CompanyMode::Add);
    // A fixed date of 10 Feb 2004 lies before April, so the preset dates cover the year that began
    // on 1 Apr 2003 and ends on 31 Mar 2004.
    w.setToday(QDate(2004, 2, 10));
    EXPECT_EQ(w.windowTitle(), "Company Creation");
    EXPECT_EQ(w.size(), QSize(570, 414));
    EXPECT_EQ(child<QDateEdit>(w, "Op_Date")->date(), QDate(2003, 4, 1));
    EXPECT_EQ(child<QDateEdit>(w, "Cl_Date")->date(), QDate(2004, 3, 31));
    // The database is empty, so the first company is offered code 1.
    EXPECT_EQ(child<QLineEdit>(w, "Co_Code")->text(), "1");
    EXPECT_EQ(child<QLineEdit>(w, "Co_Name")->maxLength(), 50);
    EXPECT_EQ(child<QLineEdit>(w, "Ho_Pin")->maxLength(), 7);
    EXPECT_EQ(child<QLineEdit>(w, "Co_Mail")->maxLength(), 35);
    activate(w);

    auto* back = child<QPushButton>(w, "cmdBack");
    auto* next = child<QPushButton>(w, "cmdNext");
    auto* name = child<QLineEdit>(w, "Co_Name");
    EXPECT_EQ(QApplication::focusWidget(), name);
    QTest::keyClicks(name, "quill traders");
    EXPECT_EQ(name->text(), "QUILL TRADERS");
    EXPECT_FALSE(back->isEnabled());
    EXPECT_TRUE(next->isEnabled());

    // Each step names the button to click, the expected tab and address sub-page, the control that
    // should have focus, and whether Back and Next are enabled. On tab 1, Next first moves from
    // the office sub-page to the head office sub-page before going to tab 2. Next is disabled on
    // the last tab, 3.
    struct Step {
        QPushButton* button;
        int page, sub;
        const char* focus;
        bool backOn, nextOn;
    } steps[] = {
        {next, 1, 0, "Co_Add1", true, true},  {next, 1, 1, "Ho_Add1", true, true},
        {next, 2, 0, "Co_Phone", true, true}, {next, 3, 0, "CST_No", true, false},
        {back, 2, 0, "Co_Phone", true, true}, {back, 1, 1, "Ho_Add1", true, true},
        {back, 1, 0, "Co_Add1", true, true},  {back, 0, 0, "Co_Name", false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.focus);
        QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_EQ(w.page(), s.page);
        if (s.page == 1) {
            EXPECT_EQ(w.addressSubPage(), s.sub);
        }
        EXPECT_EQ(QApplication::focusWidget()->objectName(), s.focus);
        EXPECT_EQ(back->isEnabled(), s.backOn);
        EXPECT_EQ(next->isEnabled(), s.nextOn);
        // The current tab must stay enabled, so its fields can be typed into after each move.
        EXPECT_TRUE(child<QTabWidget>(w, "SSTab1")->currentWidget()->isEnabled());
    }
    // A tab click sets Back and Next the same way.
    child<QTabWidget>(w, "SSTab1")->setCurrentIndex(3);
    EXPECT_EQ(w.page(), 3);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(CompanyWindows, WizardKeys) {
    ui::MessageRecorder messages;
    FrmComp w(session(), app::CompanyMode::Add);
    w.setToday(QDate(2004, 6, 15));
    activate(w);
    auto* name = child<QLineEdit>(w, "Co_Name");
    auto* op = child<QDateEdit>(w, "Op_Date");
    QTest::keyClicks(name, "leaf house");
    // Enter moves the focus along: name, then opening date, then closing date, then Next. Enter on
    // Next clicks it.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), op);
    QTest::keyClick(op, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Cl_Date");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "cmdNext");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // clicks Next
    EXPECT_EQ(w.page(), 1);
    QTest::keyClicks(QApplication::focusWidget(), "12 MISSION ROW");
    // Four Enters from the first address line pass through the rest of the office address and
    // reach Co_Pin.
    for (int i = 0; i < 4; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Co_Pin");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "cmdNext");

    // Fifo takes Y and N only, in upper case.
    auto* fifo = child<QLineEdit>(w, "Fifo");
    child<QTabWidget>(w, "SSTab1")->setCurrentIndex(3);
    fifo->setFocus();
    // Both x and 7 are dropped. Backspace then removes the Y so that the lower-case n can be
    // typed, and it is stored as N.
    QTest::keyClicks(fifo, "x7");
    EXPECT_EQ(fifo->text(), "");
    QTest::keyClick(fifo, Qt::Key_Y);
    EXPECT_EQ(fifo->text(), "Y");
    QTest::keyClick(fifo, Qt::Key_Backspace);
    QTest::keyClicks(fifo, "n");
    EXPECT_EQ(fifo->text(), "N");

    // Leaving the opening date sets the closing date.
    child<QTabWidget>(w, "SSTab1")->setCurrentIndex(0);
    op->setFocus();
    // The closing date is only worked out once the focus leaves the opening date. 19 Jul 2006
    // falls in the year that began in April 2006, so the closing date becomes 31 Mar 2007.
    op->setDate(QDate(2006, 7, 19));
    name->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(child<QDateEdit>(w, "Cl_Date")->date(), QDate(2007, 3, 31));

    // Esc asks first.
    messages.setAnswer(QMessageBox::No);
    QTest::keyClick(name, Qt::Key_Escape);
    ASSERT_EQ(messages.texts(), QStringList{"Do you want to Exit"});
    EXPECT_EQ(messages.messages().last().title, "Company Creation");
    EXPECT_TRUE(w.isVisible());
    messages.setAnswer(QMessageBox::Yes);
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST_F(CompanyWindows, WizardRefusesAnEmptyName) {
    ui::MessageRecorder messages;
    FrmComp w(session(), app::CompanyMode::Add);
    activate(w);
    QTest::mouseClick(child<QPushButton>(w, "cmdNext"), Qt::LeftButton);
    // processEvents lets any queued work run before the message list is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.texts(), QStringList{"Company Name Must Required"});
    EXPECT_EQ(messages.messages()[0].title, "Company Creation");
    EXPECT_EQ(messages.messages()[0].icon, QMessageBox::Information);
    EXPECT_EQ(w.page(), 0);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Co_Name");
}

TEST_F(CompanyWindows, WizardFinishChecksInOrderThenSaves) {
    ui::MessageRecorder messages;
    FrmComp w(session(), app::CompanyMode::Add);
    activate(w);
    auto* op = child<QDateEdit>(w, "Op_Date");
    auto* cl = child<QDateEdit>(w, "Cl_Date");
    auto* finish = child<QPushButton>(w, "cmdFinish");
    QTest::keyClicks(child<QLineEdit>(w, "Co_Name"), "QUILL TRADERS");
    child<QLineEdit>(w, "Co_City")->setText("KOLKATA");

    // The checks run in a fixed order, dates first. A closing date equal to the opening date is
    // refused. A closing date more than a year after the opening date gets the year message. Only
    // when the dates are valid is the empty Fifo reported, and that sends the wizard to tab 3.
    struct Case {
        QDate op, cl;
        const char* fifo;
        const char* message;
        int page;
        const char* focus;
    } cases[] = {
        {QDate(2004, 4, 1), QDate(2004, 4, 1), "",
         "Closing Date Cannot Be Greater Then Opening Date", 0, "Op_Date"},
        {QDate(2004, 4, 1), QDate(2005, 4, 2), "", "Enter a proper year", 0, "Op_Date"},
        {QDate(2004, 4, 1), QDate(2005, 3, 31), "", "Enter Y Or N In The Fifo Box", 3, "Fifo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        messages.clear();
        op->setDate(c.op);
        cl->setDate(c.cl);
        child<QLineEdit>(w, "Fifo")->setText(c.fifo);
        finish->click();
        ASSERT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(messages.messages()[0].title, "Company Creation");
        EXPECT_EQ(w.page(), c.page);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
        EXPECT_FALSE(w.finished());
    }
    // None of the refused attempts stored a row.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Comp_Mast").toInt(), 0);

    messages.clear();
    child<QLineEdit>(w, "Fifo")->setText("Y");
    finish->click();
    EXPECT_TRUE(messages.texts().isEmpty());
    // After a successful Finish the wizard stays open. It shows the finish labels, hides Next and
    // renames Finish to Close, and a second click closes it as Accepted.
    EXPECT_TRUE(w.finished());
    EXPECT_EQ(finish->text(), "Close");
    EXPECT_EQ(child<QLabel>(w, "lblFinish1")->text(), "Congratulations");
    EXPECT_EQ(child<QLabel>(w, "lblFinish2")->text(), "Company Created ");
    EXPECT_EQ(child<QLabel>(w, "lblFinish3")->text(), "Sucessfully");
    EXPECT_FALSE(child<QPushButton>(w, "cmdNext")->isVisible());
    // The dates from 1 Apr 2004 to 31 Mar 2005 are stored as year 04-05 of company 1. Bal_Bf was
    // left at N, so Flag is 1.
    const auto saved = app::loadCompany(db(), 1, "04-05");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Co_Name, "QUILL TRADERS");
    EXPECT_EQ(saved->Co_City, "KOLKATA");
    EXPECT_EQ(saved->Flag, 1);
    finish->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);

    // The same name in the same year again.
    FrmComp again(session(), app::CompanyMode::Add);
    activate(again);
    QTest::keyClicks(child<QLineEdit>(again, "Co_Name"), "QUILL TRADERS");
    child<QDateEdit>(again, "Op_Date")->setDate(QDate(2004, 4, 1));
    child<QDateEdit>(again, "Cl_Date")->setDate(QDate(2005, 3, 31));
    child<QLineEdit>(again, "Fifo")->setText("N");
    child<QTabWidget>(again, "SSTab1")->setCurrentIndex(3);
    messages.clear();
    child<QPushButton>(again, "cmdFinish")->click();
    // A duplicate name is refused only at Finish. The wizard returns to tab 0 with the whole name
    // selected, so it can be typed over.
    EXPECT_EQ(messages.texts(), QStringList{"Can not create duplicate company"});
    EXPECT_EQ(again.page(), 0);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Co_Name");
    EXPECT_EQ(child<QLineEdit>(again, "Co_Name")->selectedText(), "QUILL TRADERS");
}

// A new company answers "Balances Brought Forward ?" on the Sale Tax page, by keys only: "Y"
// leaves its first year without Flag 1, so the Account Master takes opening balances there;
// "N" (as the box begins) is a new business, as before. The page goes to docs/screenshots
// when QUILL_SCREENSHOT_DIR names that folder.
TEST_F(CompanyWindows, WizardAsksWhetherBalancesAreBroughtForward) {
    // The first case types y into Bal_Bf. The second leaves it at its starting N, which hides the
    // opening balances.
    struct Case {
        const char* name;
        const char* answer;  // typed into Bal_Bf; empty: left as it begins
        bool hidden;         // the first year's opening balances hidden
    } cases[] = {{"OLD LEAF", "y", false}, {"NEW LEAF", "", true}};
    // Each pass adds a new company, so code counts up to the code the wizard should have given it:
    // 1, then 2.
    int code = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::MessageRecorder messages;
        FrmComp w(session(), app::CompanyMode::Add);
        w.setToday(QDate(2004, 6, 15));
        activate(w);
        auto focused = [] {
            QWidget* f = QApplication::focusWidget();
            return f ? f->objectName() : QString();
        };
        auto enter = [](int times = 1) {
            for (int i = 0; i < times; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        QTest::keyClicks(QApplication::focusWidget(), c.name);
        enter(3);  // Op_Date, Cl_Date, Next
        ASSERT_EQ(focused(), "cmdNext");
        enter();  // office address
        QTest::keyClicks(QApplication::focusWidget(), "12 MISSION ROW");
        enter(5);  // to Next
        enter();   // head office address
        enter(6);  // to Next, then contact
        // qWaitFor is used because the page change that follows Enter on Next may not have
        // happened yet.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.page() == 2; }));
        enter(5);  // to Next
        enter();   // sale tax
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.page() == 3; }));
        ASSERT_EQ(focused(), "CST_No");
        enter(5);
        ASSERT_EQ(focused(), "Fifo");
        // Fifo must get Y here, otherwise Finish would stop on the Fifo message.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y);
        enter();
        ASSERT_EQ(focused(), "Bal_Bf");
        auto* balBf = child<QLineEdit>(w, "Bal_Bf");
        EXPECT_EQ(balBf->text(), "N");
        EXPECT_EQ(child<QLabel>(w, "lblBalBf")->text(), "Balances Brought Forward ?");
        // Only Y and N, in upper case.
        QTest::keyClicks(balBf, QString("x7") + c.answer);
        EXPECT_EQ(balBf->text(), *c.answer ? "Y" : "N");
        if (*c.answer) {
            const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
            if (!dir.isEmpty()) {
                QDir().mkpath(dir);
                ASSERT_TRUE(w.grab().save(QDir(dir).filePath("company-wizard-balances.png")));
            }
        }
        enter();
        ASSERT_EQ(focused(), "Sal_Int");
        enter();
        ASSERT_EQ(focused(), "cmdFinish");
        enter();  // Finish
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.finished(); }));
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
        ++code;
        const auto saved = app::loadCompany(db(), code, "04-05");
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->Co_Name, c.name);
        // Flag 1 and hidden opening balances go together. Y gives 0 and not hidden, and N gives 1
        // and hidden.
        EXPECT_EQ(saved->Flag, c.hidden ? 1 : 0);
        EXPECT_EQ(masters::openingBalanceHidden(db(), code, "04-05"), c.hidden);
    }

    // Changing a company or creating a year does not ask.
    ASSERT_TRUE(app::chooseCompanyYear(db(), session().login(), 1, "04-05"));
    for (auto mode : {app::CompanyMode::Change, app::CompanyMode::Year}) {
        FrmComp w(session(), mode);
        activate(w);
        EXPECT_TRUE(child<QLineEdit>(w, "Bal_Bf")->isHidden());
        EXPECT_TRUE(child<QLabel>(w, "lblBalBf")->isHidden());
    }
}

TEST_F(CompanyWindows, YearModeCopiesTheCompanyAndRefusesADuplicate) {
    // Year mode copies the current company and only lets the dates be edited. Its own year's dates
    // are refused as a duplicate, while the next year's dates save 05-06 with the copied city and
    // Fifo.
    addCompany("QUILL TRADERS", QDate(2004, 4, 1));
    ASSERT_TRUE(app::chooseCompanyYear(db(), session().login(), 1, "04-05"));
    ui::MessageRecorder messages;
    FrmComp w(session(), app::CompanyMode::Year);
    w.setToday(QDate(2004, 6, 1));
    activate(w);
    EXPECT_EQ(w.windowTitle(), "Create Year");
    EXPECT_FALSE(child<QPushButton>(w, "cmdNext")->isVisible());
    EXPECT_FALSE(child<QPushButton>(w, "cmdBack")->isVisible());
    EXPECT_FALSE(child<QLineEdit>(w, "Co_Name")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(w, "Co_Name")->text(), "QUILL TRADERS");
    EXPECT_EQ(child<QDateEdit>(w, "Op_Date")->date(), QDate(2004, 4, 1));
    EXPECT_EQ(child<QDateEdit>(w, "Cl_Date")->date(), QDate(2005, 3, 31));
    child<QPushButton>(w, "cmdFinish")->click();
    EXPECT_EQ(messages.texts(), QStringList{"Can not create duplicate year"});
    EXPECT_EQ(messages.messages()[0].title, "Create Year");

    messages.clear();
    child<QDateEdit>(w, "Op_Date")->setDate(QDate(2005, 4, 1));
    child<QDateEdit>(w, "Cl_Date")->setDate(QDate(2006, 3, 31));
    child<QPushButton>(w, "cmdFinish")->click();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(child<QLabel>(w, "lblFinish2")->text(), "Create Year");
    const auto year = app::loadCompany(db(), 1, "05-06");
    ASSERT_TRUE(year);
    EXPECT_EQ(year->Co_City, "KOLKATA");
    EXPECT_EQ(year->Fifo, "Y");
}

TEST_F(CompanyWindows, ChangeModeSetsFifo) {
    addCompany("QUILL TRADERS", QDate(2004, 4, 1));
    ASSERT_TRUE(app::chooseCompanyYear(db(), session().login(), 1, "04-05"));
    // The company was saved with Fifo Y, so the login's Fifo flag is true. Changing Fifo to N
    // clears the flag in the session as well as in the database.
    ASSERT_TRUE(session().login().Fifo);
    ui::MessageRecorder messages;
    // The factory found under the lower-case name builds FrmComp, and the CHANGE mode string gives
    // the Change Information window.
    auto factory = ui::findForm("frmcomp");
    ASSERT_TRUE(factory);
    std::unique_ptr<QWidget> widget(factory(session(), {"frmcomp", "CHANGE", ""}, nullptr));
    auto* w = qobject_cast<FrmComp*>(widget.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Change Information");
    EXPECT_EQ(w->box("Co_City")->text(), "KOLKATA");
    w->box("Co_City")->setText("SILIGURI");
    w->box("Fifo")->setText("N");
    // finish is called directly, with no clicks, and it saves at once because every field is
    // already valid.
    w->finish();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(w->findChild<QLabel*>("lblFinish2")->text(), "Information Changed");
    EXPECT_FALSE(session().login().Fifo);
    EXPECT_EQ(app::loadCompany(db(), 1, "04-05")->Co_City, "SILIGURI");
}

TEST_F(CompanyWindows, YearDialogPresetAndRefusals) {
    addCompany("QUILL TRADERS", QDate(2004, 4, 1));
    ui::MessageRecorder messages;
    FrmYear y(session());
    // On 10 Feb 2004 the year box starts at 03-04, the year that is still open on that date.
    y.setToday(QDate(2004, 2, 10));
    activate(y);
    auto* year = child<QLineEdit>(y, "TxtYear");
    auto* code = child<QLineEdit>(y, "TxtCoCode");
    auto* ok = child<QPushButton>(y, "CmdOk");
    EXPECT_EQ(y.windowTitle(), "Select Company Year");
    EXPECT_EQ(year->text(), "03-04");

    // Typing overwrites, one character after the other.
    year->setFocus();
    // With the first character selected, each typed character replaces the one under the cursor,
    // so "04-05" overwrites "03-04" exactly.
    year->setSelection(0, 1);
    QTest::keyClicks(year, "04-05");
    EXPECT_EQ(year->text(), "04-05");

    // The code box keeps digits only, so "a1b" becomes 1.
    QTest::keyClicks(code, "a1b");
    EXPECT_EQ(code->text(), "1");

    code->clear();
    ok->click();
    EXPECT_EQ(messages.texts(), QStringList{"Company Code Can't Empty"});
    EXPECT_EQ(messages.messages()[0].title, "Select Company Year");
    messages.clear();
    code->setText("1");
    year->clear();
    ok->click();
    EXPECT_EQ(messages.texts(), QStringList{"Company Year Can't Empty"});
    EXPECT_TRUE(y.isVisible());
}

TEST_F(CompanyWindows, YearDialogFollowsTheRights) {
    addCompany("QUILL TRADERS", QDate(2004, 4, 1));
    // Adds user 2 with no company rights. OK then refuses with a Critical message, clears both
    // boxes, emits no companyChosen, and leaves the login without a company.
    db().exec("INSERT INTO usermast (uid, usr, USR_NAME, State) VALUES (2, 'CLERK', 'CLERK', 'Y')");
    session().login().Uid = 2;
    session().login().Usr_Name = "CLERK";
    ui::MessageRecorder messages;
    FrmYear y(session());
    QSignalSpy chosen(&y, &FrmYear::companyChosen);
    activate(y);
    auto* year = child<QLineEdit>(y, "TxtYear");
    auto* code = child<QLineEdit>(y, "TxtCoCode");
    year->setText("04-05");
    code->setText("1");
    child<QPushButton>(y, "CmdOk")->click();
    ASSERT_EQ(messages.texts(),
              QStringList{"Select Proper Year\n\nThere is no company that you may open."});
    EXPECT_EQ(messages.messages()[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(year->text().isEmpty());
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(session().login().Co_Code, 0);

    // Once user 2 has the right to company 1, the same entry is accepted. companyChosen fires once
    // and the login gets the code, name and year.
    app::grantCompanyRight(db(), 2, 1);
    messages.clear();
    year->setText("04-05");
    code->setText("1");
    child<QPushButton>(y, "CmdOk")->click();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(y.result(), QDialog::Accepted);
    EXPECT_EQ(session().login().Co_Code, 1);
    EXPECT_EQ(session().login().Co_Name, "QUILL TRADERS");
    EXPECT_EQ(session().login().Co_Year, "04-05");
}

TEST_F(CompanyWindows, YearDialogShowsTheYearsThereAreForAYearThatIsNot) {
    addCompany("QUILL TRADERS", QDate(2004, 4, 1));  // code 1
    addCompany("LEAF HOUSE", QDate(2004, 4, 1));     // code 2
    app::LoginInfo current = session().login();
    current.Co_Code = 1;
    current.Co_Year = "04-05";
    app::Company next;
    next.Op_Date = QDate(2005, 4, 1);
    next.Cl_Date = QDate(2006, 3, 31);
    // Saves year 05-06 for company 1 through a copy of the login, so company 1 has two years and
    // company 2 has one.
    ASSERT_FALSE(app::saveCompany(db(), app::CompanyMode::Year, next, current));
    db().exec("INSERT INTO usermast (uid, usr, USR_NAME, State) VALUES (2, 'CLERK', 'CLERK', 'Y')");
    app::grantCompanyRight(db(), 2, 2);

    struct Case {
        int uid;
        const char* code;
        const char* year;
        QString text;
    };
    // Each case gives the user, the typed code and year, and the full refusal text. For a company
    // the user may open, the text lists that company's years. For one the user may not open, it
    // lists every company and year the user may open.
    const Case cases[] = {
        {1, "1", "07-08", "Select Proper Year\n\nYears of QUILL TRADERS: 04-05, 05-06"},
        {2, "2", "05-06", "Select Proper Year\n\nYears of LEAF HOUSE: 04-05"},
        // A company he may not open: what he may.
        {2, "1", "04-05",
         "Select Proper Year\n\nCompanies and years that you may open:\n2  LEAF HOUSE: 04-05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        session().login().Uid = c.uid;
        session().login().Usr_Name = c.uid == 1 ? "ADMINISTRATOR" : "CLERK";
        ui::MessageRecorder messages;
        FrmYear y(session());
        QSignalSpy chosen(&y, &FrmYear::companyChosen);
        activate(y);
        auto* year = child<QLineEdit>(y, "TxtYear");
        auto* code = child<QLineEdit>(y, "TxtCoCode");
        year->setFocus();
        year->setSelection(0, 1);
        QTest::keyClicks(year, c.year);
        QTest::keyClick(year, Qt::Key_Return);
        // The focus move after Enter may be queued, so the test waits for it instead of checking
        // at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == code; }));
        QTest::keyClicks(code, c.code);
        QTest::keyClick(code, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QApplication::focusWidget() == child<QPushButton>(y, "CmdOk"); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(messages.texts(), QStringList{c.text});
        EXPECT_EQ(messages.messages()[0].icon, QMessageBox::Critical);
        EXPECT_EQ(messages.messages()[0].title, "Select Company Year");
        EXPECT_EQ(chosen.count(), 0);
        EXPECT_TRUE(y.isVisible());
        EXPECT_TRUE(year->text().isEmpty());
        EXPECT_TRUE(code->text().isEmpty());
        // After a refusal the focus returns to the year box, ready for a new entry.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == year; }));
    }
    EXPECT_EQ(session().login().Co_Code, 0);
}

TEST_F(CompanyWindows, YearDialogOpensTheLookupForAnUnknownCode) {
    addCompany("QUILL TRADERS", QDate(2004, 4, 1));
    ui::MessageRecorder messages;
    FrmYear y(session());
    QStringList askedYears;
    qint64 answer = 0;
    // The lookup is replaced by one that records the year it was asked for and answers with answer
    // as Help_Code. While answer is 0, nothing is chosen.
    y.setCompanyLookup([&](QWidget*, const QString& year) {
        askedYears << year;
        ui::HelpResult r;
        r.Help_Code = answer;
        return r;
    });
    activate(y);
    auto* year = child<QLineEdit>(y, "TxtYear");
    auto* code = child<QLineEdit>(y, "TxtCoCode");
    year->setText("04-05");
    code->setFocus();
    QTest::keyClicks(code, "7");
    // An unknown code opens the lookup with the year typed so far. Because nothing is chosen, the
    // code box keeps the focus.
    QTest::keyClick(code, Qt::Key_Return);  // nothing chosen: the focus stays
    EXPECT_EQ(askedYears, QStringList{"04-05"});
    EXPECT_EQ(QApplication::focusWidget(), code);
    answer = 1;
    QTest::keyClicks(code, "9");
    // This time the lookup answers 1, so the code box takes 1 and the focus moves on to OK.
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(code->text(), "1");
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "CmdOk");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(y.result(), QDialog::Accepted);
    EXPECT_EQ(session().login().Co_Code, 1);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(CompanyWindows, WizardPlaysFunctionKeyTexts) {
    // Stores texts for two function numbers. {ENTER} in a stored text presses Enter after the
    // letters are typed.
    db().exec("UPDATE Function SET FDes = ? WHERE Fno = 3", {"tea{ENTER}"});
    db().exec("UPDATE Function SET FDes = ? WHERE Fno = 14", {"Kolkata"});
    ui::MessageRecorder messages;
    FrmComp w(session(), app::CompanyMode::Add);
    activate(w);
    auto* name = child<QLineEdit>(w, "Co_Name");
    // The text goes through the name box's capitals rule, so tea becomes TEA. Its {ENTER} then
    // moves the focus on to Op_Date.
    QTest::keyClick(name, Qt::Key_F3);  // typed through the name box's own rules
    EXPECT_EQ(name->text(), "TEA");
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "Op_Date");
    // next() moves to the address tab without a click, so the city box can take focus.
    w.next();
    auto* city = child<QLineEdit>(w, "Co_City");
    city->setFocus();
    // The city box keeps the case of the played text exactly.
    QTest::keyClick(city, Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(city->text(), "Kolkata");
    EXPECT_TRUE(messages.texts().isEmpty());
}
