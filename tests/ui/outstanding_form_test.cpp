/*
 * Drives the outstanding, credit-limit and interest report forms through the main window's menus
 * and keys, and checks the preview or text viewer that each one produces. signIn fills the
 * outstanding books, sets the login for one company, and builds and shows the main window with its
 * menu rights applied, so it must come before open. open fires the Reports menu's aboutToShow
 * before triggering an entry, then waits until the report form is the active MDI sub-window with
 * focus on Cmb_Detail. Results are found as top-level windows by object name. TearDown deletes the
 * preview and viewer windows and closes the sub-windows so that none of them outlast the test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "support/outstanding_books.h"
#include "ui/accounts_fixture.h"
#include "ui/app/mdi_main.h"
#include "ui/app_test_support.h"
#include "ui/forms/messages.h"
#include "ui/reports/frm_tran_rep.h"
#include "ui/reports/output/report_preview.h"
#include "ui/reports/output/text_viewer.h"

using namespace quill;
using quill::ui::FrmTranRep;
using quill::ui::MDIMain;

namespace {

template <class T>
T* topLevel(const char* name) {
    // Matches on object name and visibility before casting, so a visible widget of another type
    // with that name gives null rather than the search going on.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return qobject_cast<T*>(w);
    return nullptr;
}

QString focusName() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

class OutstandingFormTest : public ::testing::Test {
  protected:
    void signIn(int company, const QString& name) {
        // The books are filled on every call, so each test signs in once; the ASSERT at the end
        // only returns from this helper, and the test itself goes on.
        books = test::fillOutstandingBooks(f.db());
        app::LoginInfo& login = f.session.login();
        login.Uid = 1;
        login.Usr_Name = "ADMINISTRATOR";
        login.Co_Code = company;
        login.Co_Name = name;
        login.Co_Year = books.Co_Year;
        login.Op_Date = books.Op_Date;
        login.Cl_Date = books.Cl_Date;
        // Report date 1 October 2003, the day after books.asOn.
        login.Report_Date = QDate(2003, 10, 1);
        w = std::make_unique<MDIMain>(f.session);
        w->applyMenuRights();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void TearDown() override {
        // Pointers are collected first and deleted afterwards, because deleting while iterating
        // topLevelWidgets would change the list; a QPointer already cleared gives null, and
        // deleting null does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<ui::ReportPreview*>(t) || qobject_cast<ui::TextReportViewer*>(t))
                windows << t;
        for (const QPointer<QWidget>& t : windows) delete t.data();
        // w is null when a test never signed in.
        if (w) w->mdiArea()->closeAllSubWindows();
    }
    FrmTranRep* open(const char* entry) {
        // The menu's aboutToShow is emitted by hand, as opening the menu would, before its entry's
        // action is triggered.
        emit w->findChild<QMenu*>("M3")->aboutToShow();
        w->findChild<QAction*>(entry)->trigger();
        FrmTranRep* form = nullptr;
        const bool up = QTest::qWaitFor([&] {
            QMdiSubWindow* sub = w->mdiArea()->activeSubWindow();
            form = sub ? qobject_cast<FrmTranRep*>(sub->widget()) : nullptr;
            return form && form->isVisible() && focusName() == "Cmb_Detail";
        });
        // Null when, within the wait, no report form becomes active with focus on Cmb_Detail.
        return up ? form : nullptr;
    }
    template <class T>
    T* get(FrmTranRep* form, const char* name) {
        T* child = form->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void pressOk(FrmTranRep* form) {
        auto* ok = get<QPushButton>(form, "CmdOk");
        // OK is reached by focus and Return rather than a mouse click, so the form's key handling
        // is exercised.
        ok->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(ok, Qt::Key_Return);
    }
    static void retype(QLineEdit* box, const QString& text) {
        box->setFocus(Qt::OtherFocusReason);
        // Select-all before typing makes the keys replace the box's text instead of adding to it.
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    test::SessionFixture f;
    test::OutstandingBooks books;
    ui::MessageRecorder recorder;
    std::unique_ptr<MDIMain> w;
};

}  // namespace

// Receivable ageing chosen with the keys: its heading, dates and party range preset, the limits
// checked without a message, then the report on the screen.
TEST_F(OutstandingFormTest, ReceivableAgeingFromTheForm) {
    signIn(1, "PLOVER TEA TRADERS");
    FrmTranRep* form = open("M306");
    ASSERT_NE(form, nullptr);
    auto* detail = get<QComboBox>(form, "Cmb_Detail");
    auto* type = get<QComboBox>(form, "cmbType");
    EXPECT_EQ(detail->currentText(), "Receivable");
    EXPECT_TRUE(type->isVisible());
    EXPECT_EQ(type->currentText(), "Datewise");
    EXPECT_EQ(get<QLabel>(form, "Lbl_RptHead")->text(), "Receivable Outstanding Date Wise Report");
    EXPECT_EQ(get<QDateEdit>(form, "DTP_Fdate")->date(), QDate(2002, 4, 1));  // 365 days before
    type->setFocus(Qt::OtherFocusReason);
    // End picks the last ageing type, "Agening", which changes the heading and brings up the
    // due-day and as-on frames.
    QTest::keyClick(type, Qt::Key_End);
    ASSERT_EQ(type->currentText(), "Agening");
    EXPECT_EQ(get<QLabel>(form, "Lbl_RptHead")->text(),
              "Receivable Outstanding Agening Wise Report");
    EXPECT_TRUE(get<QWidget>(form, "Frm_DueDays")->isVisible());
    EXPECT_TRUE(get<QWidget>(form, "Frm_Dton")->isVisible());
    // Choosing ageing resets the from date to the books' opening date and presets the party range
    // 30 to 33 with the first party's name.
    EXPECT_EQ(get<QDateEdit>(form, "DTP_Fdate")->date(), books.Op_Date);
    EXPECT_EQ(get<QLineEdit>(form, "TxtFrom")->text(), "30");
    EXPECT_EQ(get<QLabel>(form, "Label3")->text(), "ASHA TEA CO");
    EXPECT_EQ(get<QLineEdit>(form, "TxtTo")->text(), "33");

    auto* from = get<QDateEdit>(form, "DTP_Fdate");
    from->setFocus(Qt::OtherFocusReason);
    // The digits fill day, month and year in turn: 30/09/2003, the books' as-on date.
    QTest::keyClicks(from, "30092003");
    ASSERT_EQ(from->date(), books.asOn);

    // Limits that do not rise: no message, the focus on the box out of order.
    retype(get<QLineEdit>(form, "TDuDay3"), "60");
    pressOk(form);
    EXPECT_TRUE(recorder.messages().isEmpty()) << recorder.texts().join('|').toStdString();
    EXPECT_EQ(focusName(), "TDuDay3");
    retype(get<QLineEdit>(form, "TDuDay3"), "90");

    // A picture of the whole main window is taken only when the screenshot folder is named.
    const QString shots = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        ASSERT_TRUE(w->grab().save(QDir(shots).filePath("outstanding-form.png")));
    }
    pressOk(form);
    ui::ReportPreview* preview = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (preview = topLevel<ui::ReportPreview>("FrmReportPreview")); }));
    EXPECT_EQ(preview->document().formulas().Title,
              "Receivable Outstanding Report (Agening Wise) As On 30-09-2003");
    // The ageing report lists three rows for the preset party range.
    EXPECT_EQ(preview->document().rows().rows.size(), 3u);
    const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        preview->showNormal();
        preview->resize(1240, 600);
        preview->setZoom(90);
        QApplication::processEvents();
        QDir().mkpath(dir);
        ASSERT_TRUE(preview->grab().save(QDir(dir).filePath("outstanding-ageing.png")));
    }
}

// Credit limit: one party by name once "All Party" is unticked; none chosen is refused.
TEST_F(OutstandingFormTest, CreditLimitOfOneParty) {
    signIn(1, "PLOVER TEA TRADERS");
    // The credit-limit entry sits under menu "m4", and its form opens with focus on DTP_Fdate
    // rather than Cmb_Detail, so open() cannot be used.
    emit w->findChild<QMenu*>("m4")->aboutToShow();
    w->findChild<QAction*>("M41702")->trigger();
    FrmTranRep* form = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QMdiSubWindow* sub = w->mdiArea()->activeSubWindow();
        form = sub ? qobject_cast<FrmTranRep*>(sub->widget()) : nullptr;
        return form && form->isVisible() && focusName() == "DTP_Fdate";
    }));
    ASSERT_EQ(form->reportCode(), "LIMIT");
    auto* all = get<QCheckBox>(form, "Check_All");
    auto* party = get<QLineEdit>(form, "TxtType1");
    EXPECT_TRUE(all->isChecked());
    EXPECT_FALSE(party->isEnabled());
    all->setFocus(Qt::OtherFocusReason);
    // Space unticks "All Party", which enables the party box.
    QTest::keyClick(all, Qt::Key_Space);
    ASSERT_TRUE(party->isEnabled());
    // No party: the sale-party list opens; left with Esc, the focus stays in the box.
    test::whenModalNamed("FrmHelp", [](QWidget* help) {
        QTest::keyClick(help->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    pressOk(form);
    EXPECT_TRUE(QTest::qWaitFor([] { return focusName() == "TxtType1"; }))
        << focusName().toStdString();
    // Lower-case text is accepted and shown as the stored name, resolving to account 30 with
    // allParties off.
    QTest::keyClicks(party, "asha tea co");
    pressOk(form);
    EXPECT_EQ(party->text(), "ASHA TEA CO");
    const reports::ReportRequest r = form->request();
    EXPECT_EQ(r.account, 30);
    EXPECT_FALSE(r.outstanding.allParties);
    ui::ReportPreview* preview = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (preview = topLevel<ui::ReportPreview>("FrmReportPreview")); }));
    EXPECT_EQ(preview->document().rows().rows.size(), 1u);
}

// The interest summary from the form: the boxes checked, then the text on the screen.
TEST_F(OutstandingFormTest, InterestSummaryFromTheForm) {
    signIn(3, "CEDAR TEA AGENCY");
    FrmTranRep* form = open("M307");
    ASSERT_NE(form, nullptr);
    auto* detail = get<QComboBox>(form, "Cmb_Detail");
    // End on Cmb_Detail picks its last choice, Summary, which brings up the interest frame.
    QTest::keyClick(detail, Qt::Key_End);
    ASSERT_EQ(detail->currentText(), "Summary");
    EXPECT_EQ(get<QLabel>(form, "Lbl_RptHead")->text(), "Interest Calculation Summary Report");
    EXPECT_TRUE(get<QWidget>(form, "FrmInt")->isVisible());
    auto* type = get<QComboBox>(form, "cmbType");
    type->setFocus(Qt::OtherFocusReason);
    // "Select" on cmbType shows the party frame, so the range 60 to 63 can be typed.
    QTest::keyClick(type, Qt::Key_End);
    ASSERT_EQ(type->currentText(), "Select");
    EXPECT_TRUE(get<QWidget>(form, "Frm_Party")->isVisible());
    retype(get<QLineEdit>(form, "TxtFrom"), "60");
    retype(get<QLineEdit>(form, "TxtTo"), "63");
    auto* to = get<QDateEdit>(form, "DTP_Tdate");
    to->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(to, "30042003");
    retype(get<QLineEdit>(form, "TxtDrrate"), "21");
    retype(get<QLineEdit>(form, "TxtCrrate"), "12");

    // "Per Days" of 0 would divide by nothing.
    retype(get<QLineEdit>(form, "TxtDays"), "0");
    pressOk(form);
    ASSERT_EQ(recorder.texts(), QStringList({"Please Enter Days For Interest Calculation..."}));
    EXPECT_EQ(focusName(), "TxtDays");
    // The recorder is cleared so that the later empty-messages check sees only the second press.
    recorder.clear();
    retype(get<QLineEdit>(form, "TxtDays"), "365");

    pressOk(form);
    ui::TextReportViewer* viewer = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (viewer = topLevel<ui::TextReportViewer>("FrmTextReport")); }));
    // The summary goes to the text viewer, with no message along the way.
    EXPECT_TRUE(recorder.messages().isEmpty()) << recorder.texts().join('|').toStdString();
    const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        viewer->showNormal();
        viewer->resize(1000, 520);
        QApplication::processEvents();
        QDir().mkpath(dir);
        ASSERT_TRUE(viewer->grab().save(QDir(dir).filePath("interest-summary.png")));
    }
}
