/*
 * Drives the report form and its outputs through the main MDI window by keys, as a user would,
 * against books filled with bank, cash and journal vouchers. The fixture fills the books, logs in
 * as user 1 with the books' company, year and dates, and shows the main window with its menu
 * rights applied. Each test opens a report from a menu entry and waits for the focus to reach the
 * form's first box before typing. Messages the forms raise go to the recorder, so an empty
 * recorder after OK means every check passed. Teardown closes the preview windows before the MDI
 * sub-windows.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "reports/report_document.h"
#include "support/report_books.h"
#include "ui/app/mdi_main.h"
#include "ui/app_test_support.h"
#include "ui/forms/messages.h"
#include "ui/forms/voucher_form.h"
#include "ui/reports/frm_tran_rep.h"
#include "ui/reports/output/report_preview.h"

using namespace quill;
using quill::ui::FrmTranRep;
using quill::ui::MDIMain;
using quill::ui::ReportPreview;

namespace {

// Gives an empty name when nothing has the focus, so comparing it with a widget name fails instead
// of dereferencing null.
QString focusName() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// The books with bank, cash and journal vouchers; the report form driven by keys.
class ReportBooksFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The money books are filled from the returned report books, so this call must come first.
        books = test::fillReportBooks(f.db(), 8);
        test::fillMoneyBooks(f.db(), books);
        app::LoginInfo& login = f.session.login();
        login.Uid = 1;
        login.Usr_Name = "ADMINISTRATOR";
        login.Co_Code = books.Co_Code;
        login.Co_Name = "PLOVER TEA TRADERS";
        login.Co_Year = books.Co_Year;
        login.Op_Date = books.Op_Date;
        login.Cl_Date = books.Cl_Date;
        login.Report_Date = QDate(2003, 6, 1);
        w = std::make_unique<MDIMain>(f.session);
        w->applyMenuRights();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void TearDown() override {
        // Previews are top-level windows outside the MDI area, so closing the sub-windows alone
        // would leave them open for the next test.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<ReportPreview*>(t)) t->close();
        if (w) w->mdiArea()->closeAllSubWindows();
    }
    // Emits the menu's aboutToShow as opening it by hand would, triggers the entry, then polls
    // until the active sub-window holds a visible FrmTranRep with the focus in `first`. Returns
    // null if that never happens within qWaitFor's timeout, so callers assert on it.
    FrmTranRep* open(const char* menu, const char* entry, const QString& first) {
        emit w->findChild<QMenu*>(menu)->aboutToShow();
        w->findChild<QAction*>(entry)->trigger();
        FrmTranRep* form = nullptr;
        const bool up = QTest::qWaitFor([&] {
            QMdiSubWindow* sub = w->mdiArea()->activeSubWindow();
            form = sub ? qobject_cast<FrmTranRep*>(sub->widget()) : nullptr;
            return form && form->isVisible() && focusName() == first;
        });
        return up ? form : nullptr;
    }
    // key and type send to whatever widget has the focus, so they follow the form's own focus
    // moves from box to box.
    static void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    static void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // OK is pressed with Return on the focused button rather than clicked, so the keyboard path
    // through the form is the one run.
    void pressOk(FrmTranRep* form) {
        auto* ok = form->findChild<QPushButton*>("CmdOk");
        ok->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(ok, Qt::Key_Return);
    }
    // Returns the first visible preview among the top-level widgets, or null while none is shown.
    static ReportPreview* shownPreview() {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<ReportPreview*>(t); p && p->isVisible()) return p;
        return nullptr;
    }

    test::SessionFixture f;
    test::ReportBooks books;
    // Collects the texts of the messages the forms raise; tests clear it before a step whose
    // messages they check.
    ui::MessageRecorder recorder;
    std::unique_ptr<MDIMain> w;
};

}  // namespace

// The bank book: the bank chosen by name in Cmb_Detail, the dates typed; its payment line
// opens the payment in the bank window.
TEST_F(ReportBooksFormTest, BankBookByKeysOpensItsVouchers) {
    // The bank book's form starts in Cmb_Detail, the bank box.
    FrmTranRep* form = open("M3", "M308", "Cmb_Detail");
    ASSERT_NE(form, nullptr);
    auto* bank = form->findChild<QComboBox*>("Cmb_Detail");
    EXPECT_EQ(bank->count(), 2);  // the two banks, by name
    EXPECT_EQ(bank->currentText(), "STATE BANK OF INDIA");
    // Return in the bank box moves to the from-date; Return there keeps it and moves to the
    // to-date, where 31052003 is typed as ddMMyyyy, giving the 31/05/2003 in the title below.
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), "DTP_Fdate");
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), "DTP_Tdate");
    type("31052003");
    key(Qt::Key_Return);
    // The account is taken from the bank chosen by name before OK is pressed.
    EXPECT_EQ(form->request().account, test::MoneyBooks::kBank);
    // Pictures for the documentation when QUILL_SCREENSHOT_DIR names a folder.
    const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        ASSERT_TRUE(w->grab().save(QDir(dir).filePath("report-form-bank-book.png")));
    }
    pressOk(form);
    // On failure the recorded texts are joined with '|' so every message shows in the output.
    ASSERT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();
    ReportPreview* preview = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (preview = shownPreview()) != nullptr; }));
    EXPECT_EQ(preview->document().formulas().Title, "BANK BOOK FROM 01/04/2003 TO 31/05/2003");
    EXPECT_EQ(preview->document().formulas().value("Acctopbl"), "-50000.00");
    if (!dir.isEmpty()) {
        preview->resize(1100, 800);
        QCoreApplication::processEvents();
        ASSERT_TRUE(preview->grab().save(QDir(dir).filePath("bank-book-preview.png")));
    }

    // The first line of the payment of seven rows (voucher 0001 of the bank payments).
    const reports::Page page = preview->document().page(0);
    int line = 0;
    while (line < int(page.lines.size()) && page.lines[size_t(line)].link.Side != "D") ++line;
    ASSERT_LT(line, int(page.lines.size()));
    ASSERT_TRUE(preview->selectLine(0, line));
    // Return on the chosen line opens its voucher in an MDI window named FrmBank.
    QTest::keyClick(preview, Qt::Key_Return);
    ui::VoucherForm* voucher = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QMdiSubWindow* sub : w->mdiArea()->subWindowList())
            if (sub->widget()->objectName() == "FrmBank")
                voucher = qobject_cast<ui::VoucherForm*>(sub->widget());
        return voucher != nullptr;
    }));
    EXPECT_EQ(voucher->windowTitle(), "Bank Payment  ");
    EXPECT_EQ(voucher->findChild<QLineEdit*>("txt_Vch")->text(), "0001");
    EXPECT_EQ(voucher->grid()->rowCount(), 7);
}

// The voucher print from its menu entry: the book and the numbers are asked for.
TEST_F(ReportBooksFormTest, VoucherPrintAsksForTheBookAndTheNumbers) {
    // The voucher print starts in Cmb_Detail, the book box.
    FrmTranRep* form = open("m4", "M41501", "Cmb_Detail");
    ASSERT_NE(form, nullptr);
    // Only the party frame is shown: the voucher print asks for no dates and offers no text file.
    EXPECT_TRUE(form->findChild<QWidget*>("Frm_Party")->isVisible());
    EXPECT_FALSE(form->findChild<QWidget*>("Frm_Date")->isVisible());
    EXPECT_FALSE(form->findChild<QWidget*>("OptTxt")->isVisible());
    pressOk(form);
    // OK with an empty range is refused and the focus goes to the range's first box.
    EXPECT_EQ(recorder.texts(), QStringList({"Please Enter Proper Voucher Range..."}));
    EXPECT_EQ(focusName(), "TxtFrom");
    type("1");
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), "TxtTo");
    type("3");
    // Cleared so the next check sees only what the second OK raises.
    recorder.clear();
    pressOk(form);
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();
    QWidget* viewer = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == "FrmTextReport" && t->isVisible()) viewer = t;
        return viewer != nullptr;
    }));
    viewer->close();
    // The viewer shows the text report written to the data folder; the file is read after the
    // viewer is closed.
    QFile report(f.session.folder().textReportFile());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_EQ(report.readAll().count("BANK PAYMENT VOUCHER"), 3);  // two pages and one
}

// The multiple ledger: accounts marked by Enter after a typed search, printed to the screen.
TEST_F(ReportBooksFormTest, MultipleLedgerPrintsTheMarkedAccounts) {
    // Opened by hand because this form is not a FrmTranRep, which open() waits for.
    emit w->findChild<QMenu*>("M3")->aboutToShow();
    w->findChild<QAction*>("M321")->trigger();
    QWidget* form = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QMdiSubWindow* sub = w->mdiArea()->activeSubWindow();
        form = sub ? sub->widget() : nullptr;
        return form && form->objectName() == "FrmMLedger" && form->isVisible();
    }));
    EXPECT_EQ(form->windowTitle(), "Multiple Ledger Print");
    auto* grid = form->findChild<QTableWidget*>("DG1");
    ASSERT_NE(grid, nullptr);
    grid->setFocus(Qt::OtherFocusReason);
    // Typing into the grid fills the search box in capitals and moves the current row to the first
    // account that matches.
    QTest::keyClicks(grid, "hill");
    EXPECT_EQ(form->findChild<QLineEdit*>("Text1")->text(), "HILL");
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text(), "HILL VIEW ESTATES");
    // Return marks the current account with "Y" in the fourth column.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->item(grid->currentRow(), 3)->text(), "Y");
    QTest::keyClick(grid, Qt::Key_Right);  // clears the search
    EXPECT_TRUE(form->findChild<QLineEdit*>("Text1")->text().isEmpty());
    // The cursor goes back to the first column before the next search, where the first one was
    // typed.
    grid->setCurrentCell(grid->currentRow(), 0);
    QTest::keyClicks(grid, "uco");
    QTest::keyClick(grid, Qt::Key_Return);
    form->findChild<QPushButton*>("Cmd_Ok")->click();
    QWidget* viewer = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == "FrmTextReport" && t->isVisible()) viewer = t;
        return viewer != nullptr;
    }));
    viewer->close();
    QFile report(f.session.folder().textReportFile());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    EXPECT_TRUE(text.contains("HILL VIEW ESTATES,DARJEELING"));
    EXPECT_TRUE(text.contains("UCO BANK,SILIGURI"));
    // An account left unmarked is not printed.
    EXPECT_FALSE(text.contains("SHREE TEA HOUSE,"));
    // Nothing marked: nothing to print.
    form->findChild<QPushButton*>("Cmd_UnSelAll")->click();
    recorder.clear();
    form->findChild<QPushButton*>("Cmd_Ok")->click();
    EXPECT_EQ(recorder.texts(), QStringList({"No Record To Print"}));
}
