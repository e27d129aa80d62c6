#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/menu_catalogue.h"
#include "reports/report_catalogue.h"
#include "reports/report_frames.h"
#include "reports/stock_reports.h"
#include "ui/app/mdi_main.h"
#include "ui/app_test_support.h"
#include "ui/forms/messages.h"
#include "ui/reports/frm_tran_rep.h"

using namespace quill;
using quill::ui::FrmTranRep;
using quill::ui::MDIMain;

namespace {

class ReportFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app::LoginInfo& login = f.session.login();
        login.Uid = 1;
        login.Usr_Name = "ADMINISTRATOR";
        login.Co_Code = 1;
        login.Co_Name = "PLOVER TEA TRADERS";
        login.Co_Year = "03-04";
        login.Op_Date = QDate(2003, 4, 1);
        login.Cl_Date = QDate(2004, 3, 31);
        w = std::make_unique<MDIMain>(f.session);
        w->applyMenuRights();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void TearDown() override {
        if (w) w->mdiArea()->closeAllSubWindows();
    }

    // Chooses the menu entry and waits for the report form to have the focus in `first`.
    FrmTranRep* open(const QString& entry, const QString& first) {
        w->findChild<QAction*>(entry)->trigger();
        FrmTranRep* form = nullptr;
        const bool up = QTest::qWaitFor([&] {
            QMdiSubWindow* sub = w->mdiArea()->activeSubWindow();
            form = sub ? qobject_cast<FrmTranRep*>(sub->widget()) : nullptr;
            return form && form->isVisible() && QApplication::focusWidget() &&
                   QApplication::focusWidget()->objectName() == first;
        });
        return up ? form : nullptr;
    }
    template <class T>
    T* get(FrmTranRep* form, const char* name) {
        T* child = form->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static QString focusName() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // Types a date into the date box that has the focus (its day selected), as the user does.
    static void typeDate(QDateEdit* box, const QDate& date) {
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClicks(box, date.toString("ddMMyyyy"));
    }

    test::SessionFixture f;
    ui::MessageRecorder recorder;
    std::unique_ptr<MDIMain> w;
};

}  // namespace

// The shortage register from its menu entry: the common frame, OK's checks, and the text file
// it writes.
TEST_F(ReportFormTest, ShortageRegisterFromItsMenuEntryChecksAndWritesItsFile) {
    f.addCompany(1, "PLOVER TEA TRADERS", "03-04");
    emit w->findChild<QMenu*>("M3")->aboutToShow();
    FrmTranRep* form = open("M31301", "DTP_Fdate");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Reports");
    EXPECT_TRUE(w->mdiArea()->activeSubWindow()->isMaximized());
    EXPECT_EQ(get<QLabel>(form, "Lbl_RptHead")->text(), "Shortage Register");
    auto* from = get<QDateEdit>(form, "DTP_Fdate");
    auto* to = get<QDateEdit>(form, "DTP_Tdate");
    EXPECT_EQ(from->displayFormat(), "dd-MM-yyyy");
    EXPECT_EQ(from->date(), QDate(2003, 4, 1));
    EXPECT_EQ(to->date(), QDate(2004, 3, 31));  // today is past the year
    EXPECT_TRUE(to->isVisible());
    for (const char* name : {"OptScr", "OptPrn", "OptTxt", "OptExecl"})
        EXPECT_TRUE(get<QRadioButton>(form, name)->isVisible()) << name;
    EXPECT_TRUE(get<QRadioButton>(form, "OptScr")->isChecked());
    EXPECT_FALSE(get<QLineEdit>(form, "Txt_File")->isVisible());
    EXPECT_FALSE(get<QListWidget>(form, "List_Print")->isVisible());

    // A to-date before the from-date is refused and the focus goes back to the from-date.
    typeDate(from, QDate(2003, 10, 1));
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_EQ(focusName(), "DTP_Tdate");
    typeDate(to, QDate(2003, 9, 30));
    ASSERT_EQ(from->date(), QDate(2003, 10, 1));
    ASSERT_EQ(to->date(), QDate(2003, 9, 30));
    auto* ok = get<QPushButton>(form, "CmdOk");
    ok->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(ok, Qt::Key_Return);
    ASSERT_EQ(recorder.texts(), QStringList({"Enter Proper Date..."}));
    EXPECT_EQ(recorder.messages()[0].title, "Reports");
    EXPECT_EQ(recorder.messages()[0].icon, QMessageBox::Information);
    EXPECT_EQ(focusName(), "DTP_Fdate");

    // The dates keep within the year: one typed past its end is taken back to its last day.
    QTest::keyClick(from, Qt::Key_Return);
    typeDate(to, QDate(2004, 5, 15));
    EXPECT_EQ(to->date(), QDate(2004, 5, 15));
    QTest::keyClick(to, Qt::Key_Return);
    EXPECT_EQ(to->date(), QDate(2004, 3, 31));

    // A text file needs its name; the name keeps its letters as typed.
    auto* textFile = get<QRadioButton>(form, "OptTxt");
    textFile->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(textFile, Qt::Key_Space);
    ASSERT_TRUE(textFile->isChecked());
    EXPECT_TRUE(get<QLineEdit>(form, "Txt_File")->isVisible());
    recorder.clear();
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(recorder.texts(), QStringList({"Please Enter Target File..."}));
    EXPECT_EQ(focusName(), "Txt_File");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("Shortage.txt");
    QTest::keyClicks(QApplication::focusWidget(), target);
    EXPECT_EQ(form->request().filePath, target);

    // Everything in order: the register is written to the file, and the form stays.
    recorder.clear();
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(recorder.texts(), QStringList());
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("Shortage Register From 01/10/2003 TO 31/03/2004"));
    const reports::ReportRequest r = form->request();
    EXPECT_EQ(r.code, "GENERAL");
    EXPECT_EQ(r.Co_Code, 1);
    EXPECT_EQ(r.Co_Year, "03-04");
    EXPECT_EQ(r.fromDate, QDate(2003, 10, 1));
    EXPECT_EQ(r.toDate, QDate(2004, 3, 31));
    EXPECT_EQ(r.destination, reports::Destination::TextFile);
    EXPECT_EQ(w->mdiArea()->subWindowList().size(), 1);

    // Cancel closes it and drops the Reports menu open again.
    QTest::keyClick(get<QPushButton>(form, "Cmd_Cancel"), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->mdiArea()->subWindowList().isEmpty(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() != nullptr; }));
    EXPECT_EQ(QApplication::activePopupWidget()->objectName(), "M3");
    QApplication::activePopupWidget()->close();
}

TEST_F(ReportFormTest, PrinterCopiesGrowPastTenAndScreenResetsThem) {
    FrmTranRep* form = open("M403", "DTP_Fdate");  // Journal Voucher Book
    ASSERT_NE(form, nullptr);
    auto* printer = get<QRadioButton>(form, "OptPrn");
    printer->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(printer, Qt::Key_Space);
    auto* copies = get<QListWidget>(form, "List_Print");
    ASSERT_TRUE(copies->isVisible());
    EXPECT_FALSE(get<QLineEdit>(form, "Txt_File")->isVisible());
    EXPECT_EQ(copies->count(), 10);
    copies->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(copies, Qt::Key_End);
    EXPECT_EQ(form->request().copies, 10);
    QTest::keyClick(copies, Qt::Key_Down);
    EXPECT_EQ(copies->count(), 11);
    EXPECT_EQ(form->request().copies, 11);
    EXPECT_EQ(form->request().destination, reports::Destination::Printer);

    auto* screen = get<QRadioButton>(form, "OptScr");
    screen->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(screen, Qt::Key_Space);
    EXPECT_FALSE(copies->isVisible());
    EXPECT_EQ(form->request().copies, 1);

    // Esc leaves without any check.
    QTest::keyClick(screen, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->mdiArea()->subWindowList().isEmpty(); }));
    EXPECT_TRUE(recorder.messages().isEmpty());
}

// Every menu entry of a report opens the form with its heading and the dates it needs.
TEST_F(ReportFormTest, EveryReportEntryOpensTheFormWithItsHeading) {
    int opened = 0;
    for (const auto& e : app::menuCatalogue()) {
        if (e.formName != "FrmTranRep") continue;
        // The Edit Log window takes the form's place for its code (edit_log_window_test).
        if (e.mode == "EDITLOG") continue;
        const reports::ReportInfo* info = reports::findReport(e.mode);
        ASSERT_NE(info, nullptr) << e.name.toStdString();
        // The user came through the entry's top-level menu.
        QString top = e.name;
        while (!app::findMenuEntry(top)->parent.isEmpty()) top = app::findMenuEntry(top)->parent;
        emit w->findChild<QMenu*>(top)->aboutToShow();
        const bool dates = info->dates != reports::DateInputs::None;
        const reports::ReportFrames frames = reports::reportFrames(e.mode);
        const bool variants = !reports::reportVariants(e.mode).empty() || frames.bookAccount;
        const bool range = frames.codeRange || frames.documentRange;
        const char* first = variants           ? "Cmb_Detail"
                            : dates            ? "DTP_Fdate"
                            : range            ? "TxtFrom"
                            : frames.itemRange ? "Txt_ItemFrom"
                                               : "OptScr";
        FrmTranRep* form = open(e.name, first);
        ASSERT_NE(form, nullptr) << e.name.toStdString();
        EXPECT_EQ(form->reportCode(), e.mode);
        // The outstanding report's first variant ("Receivable", "Datewise") sets its heading.
        const QString code = QLatin1String(info->code);
        EXPECT_EQ(get<QLabel>(form, "Lbl_RptHead")->text(),
                  code == "OUTSTAND" ? QStringLiteral("Receivable Outstanding Date Wise Report")
                                     : QLatin1String(info->heading));
        EXPECT_EQ(get<QWidget>(form, "Frm_Date")->isVisible(), dates) << info->code;
        EXPECT_EQ(get<QWidget>(form, "Frm_Type")->isVisible(), variants) << info->code;
        EXPECT_FALSE(get<QWidget>(form, "FrmOption")->isVisible()) << info->code;
        // The broker reports ask a broker range; document, account and list codes theirs; lots
        // and forms theirs. The outstanding and interest codes have a panel of their own, the
        // other codes the frames their code asks for.
        const reports::CodeRange codes = reports::codeRangeOf(e.mode);
        EXPECT_EQ(get<QWidget>(form, "Frm_Party")->isVisible(),
                  range || code == "COBKWISE" || code == "CODUEBKWISE" ||
                      (codes != reports::CodeRange::None && codes != reports::CodeRange::Items))
            << info->code;
        const auto shown = [&](const char* name) {
            const auto* widget = form->findChild<QWidget*>(QLatin1String(name));
            return widget && widget->isVisible();
        };
        EXPECT_EQ(shown("Frm_Item"), codes == reports::CodeRange::Items) << info->code;
        if (info->family != reports::ReportFamily::OutstandingAndInterest) {
            EXPECT_EQ(shown("Frm_credit"), frames.partyOrGarden) << info->code;
            EXPECT_EQ(shown("Check_Cr"), frames.aboveLimit) << info->code;
            EXPECT_EQ(shown("FrmInt"), frames.interest) << info->code;
            EXPECT_EQ(shown("Frm_DueDays"), frames.dueDays) << info->code;
            EXPECT_EQ(shown("Frm_Dton"), frames.dueDays) << info->code;
            EXPECT_EQ(shown("Chk_Broker"), frames.broker) << info->code;
        }
        const bool asOn = info->dates == reports::DateInputs::AsOn;
        EXPECT_EQ(get<QDateEdit>(form, "DTP_Tdate")->isVisible(), dates && !asOn) << info->code;
        EXPECT_EQ(get<QRadioButton>(form, "OptTxt")->isVisible(), info->offersFiles) << info->code;
        EXPECT_EQ(get<QRadioButton>(form, "OptExecl")->isVisible(), info->offersFiles)
            << info->code;
        QTest::keyClick(get<QPushButton>(form, "Cmd_Cancel"), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->mdiArea()->subWindowList().isEmpty(); }));
        // Closing drops the menu the report came from open again; shut it before the next.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() != nullptr; }))
            << e.name.toStdString();
        EXPECT_EQ(QApplication::activePopupWidget()->objectName(), top) << e.name.toStdString();
        QApplication::activePopupWidget()->close();
        ++opened;
    }
    EXPECT_EQ(opened, 64);  // the 65 report entries but the Edit Log's, which has its own window
    EXPECT_TRUE(recorder.messages().isEmpty());
}

TEST_F(ReportFormTest, AYearEndingBeforeItBeginsEndsTheProgram) {
    f.session.login().Cl_Date = QDate(2003, 3, 31);
    QSignalSpy ended(w.get(), &MDIMain::programEndRequested);
    w->findChild<QAction*>("M405")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }));
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(recorder.lastText(),
              "Programme Is Terminated \nComapny's Opening And Closing Date Is Not Proper");
    EXPECT_TRUE(w->mdiArea()->subWindowList().isEmpty());
}
