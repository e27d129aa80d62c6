/*
 * Runs the report form's outputs, the screen preview, the printer, text and Excel files, and the
 * text viewer with raw printing, against the filled report books. The fixture logs in with the
 * books' company, year and dates and shows the main window; openMainLedger walks the General
 * Ledger form by keys to a fixed state with the focus on OK. Tests then pick a destination with
 * choose and run it with pressOk, reading the results from the preview, the written file or the
 * recorder. Some tests install a print dialog hook or print programs; teardown clears both and
 * deletes leftover previews and text viewers, so later tests start without them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "reports/account_books.h"
#include "reports/report_document.h"
#include "reports/text_channel.h"
#include "reports/text_writer.h"
#include "support/report_books.h"
#include "ui/accounts_fixture.h"
#include "ui/app/mdi_main.h"
#include "ui/app_test_support.h"
#include "ui/forms/messages.h"
#include "ui/reports/frm_tran_rep.h"
#include "ui/reports/output/report_preview.h"
#include "ui/reports/output/report_print.h"
#include "ui/reports/output/text_viewer.h"

using namespace quill;
using quill::reports::RowLink;
using quill::ui::FrmTranRep;
using quill::ui::MDIMain;
using quill::ui::ReportPreview;

namespace {

// Returns the first visible top-level widget with that object name cast to T, or null if none is
// visible or the cast fails.
template <class T>
T* topLevel(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return qobject_cast<T*>(w);
    return nullptr;
}

// Gives an empty name when nothing has the focus, so comparing it with a widget name fails instead
// of dereferencing null.
QString focusName() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

class ReportOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        books = test::fillReportBooks(f.db());
        app::LoginInfo& login = f.session.login();
        login.Uid = 1;
        login.Usr_Name = "ADMINISTRATOR";
        login.Co_Code = books.Co_Code;
        login.Co_Name = "PLOVER TEA TRADERS";
        login.Co_Year = books.Co_Year;
        login.Op_Date = books.Op_Date;
        login.Cl_Date = books.Cl_Date;
        login.Report_Date = QDate(2004, 4, 15);
        w = std::make_unique<MDIMain>(f.session);
        w->applyMenuRights();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void TearDown() override {
        // The windows are gathered first and held by QPointer, so one that is deleted along with
        // another becomes null instead of dangling; deleting a null pointer does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<ReportPreview*>(t) || qobject_cast<ui::TextReportViewer*>(t))
                windows << t;
        for (const QPointer<QWidget>& t : windows) delete t.data();
        // Clears the print dialog hook and the print programs a test may have set, so later tests
        // use the defaults.
        ui::setPrintDialogStandIn({});
        reports::setPrintPrograms({}, {});
        if (w) w->mdiArea()->closeAllSubWindows();
    }

    // The General Ledger from its menu entry, "Main" chosen with the keys, the branch typed
    // by name, the dates from June to the year's end; the focus left on OK.
    FrmTranRep* openMainLedger() {
        emit w->findChild<QMenu*>("M3")->aboutToShow();
        w->findChild<QAction*>("M310")->trigger();
        FrmTranRep* form = nullptr;
        const bool up = QTest::qWaitFor([&] {
            QMdiSubWindow* sub = w->mdiArea()->activeSubWindow();
            form = sub ? qobject_cast<FrmTranRep*>(sub->widget()) : nullptr;
            return form && form->isVisible() && focusName() == "Cmb_Detail";
        });
        // Returns null if the form never takes the focus in Cmb_Detail within the wait.
        if (!up) return nullptr;
        auto* detail = form->findChild<QComboBox*>("Cmb_Detail");
        // "All" comes first; End picks the last entry, "Main", and only then is FrmOption shown.
        EXPECT_EQ(detail->currentText(), "All");
        EXPECT_FALSE(form->findChild<QWidget*>("FrmOption")->isVisible());
        QTest::keyClick(detail, Qt::Key_End);
        EXPECT_EQ(detail->currentText(), "Main");
        EXPECT_TRUE(form->findChild<QWidget*>("FrmOption")->isVisible());
        QTest::keyClick(detail, Qt::Key_Return);
        EXPECT_EQ(focusName(), "DTP_Fdate");
        // Typed as ddMMyyyy: 01062003 becomes 01/06/2003, the from-date in the ledger title.
        QTest::keyClicks(QApplication::focusWidget(), "01062003");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focusName(), "DTP_Tdate");
        // Return leaves the to-date at the year's end, 31/03/2004 in the title.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focusName(), "TxtType");
        // The branch is typed by name in lower case; Return resolves it to the branch account and
        // moves on to OptScr.
        QTest::keyClicks(QApplication::focusWidget(), "shree tea house branch");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focusName(), "OptScr");
        EXPECT_EQ(form->chosenAccount(), test::ReportBooks::kBranch);
        // Only the focus is left on OK; the caller chooses the output and presses it.
        form->findChild<QPushButton*>("CmdOk")->setFocus(Qt::OtherFocusReason);
        return form;
    }
    // Space on the focused radio button checks it; the assertion stops the test if the key did not
    // reach it.
    void choose(FrmTranRep* form, const char* option) {
        auto* b = form->findChild<QRadioButton*>(option);
        b->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(b, Qt::Key_Space);
        ASSERT_TRUE(b->isChecked());
    }
    void pressOk(FrmTranRep* form) {
        auto* ok = form->findChild<QPushButton*>("CmdOk");
        ok->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(ok, Qt::Key_Return);
    }

    test::SessionFixture f;
    test::ReportBooks books;
    ui::MessageRecorder recorder;
    std::unique_ptr<MDIMain> w;
};

}  // namespace

// Screen: the preview opens on the ledger's first page; the keys page through, zoom, choose a
// line and open what it stands for; Esc closes it. Its picture goes to docs/screenshots when
// QUILL_SCREENSHOT_DIR names that folder.
TEST_F(ReportOutputTest, MainLedgerOnTheScreen) {
    FrmTranRep* form = openMainLedger();
    ASSERT_NE(form, nullptr);
    const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        ASSERT_TRUE(w->grab().save(QDir(dir).filePath("report-form.png")));
    }
    pressOk(form);
    ReportPreview* preview = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (preview = topLevel<ReportPreview>("FrmReportPreview")); }));
    EXPECT_TRUE(recorder.messages().isEmpty()) << recorder.texts().join('|').toStdString();
    EXPECT_EQ(preview->windowTitle(), "General Ledger Report");
    EXPECT_TRUE(preview->isMaximized());
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
    // Pages are counted from one in the label but from zero in currentPage.
    EXPECT_EQ(preview->pageCount(), 3);
    auto* page = preview->findChild<QLabel*>("lblPage");
    EXPECT_EQ(page->text(), "Page 1 of 3");
    EXPECT_EQ(preview->document().formulas().Title, "LEDGER REPORT FROM 01/06/2003 TO 31/03/2004");

    if (!dir.isEmpty()) {
        preview->showNormal();
        preview->resize(1000, 760);
        // The picture is taken at 100% zoom in a normal window of fixed size; showMaximized
        // afterwards puts the preview back as the key steps below expect it.
        preview->setZoom(100);
        // The foot of the first page ("Balance c/f") over the head of the second ("b/f").
        preview->goToPage(1);
        QScrollBar* bar = preview->findChild<QScrollArea*>("PreviewPages")->verticalScrollBar();
        // Scrolling 330 pixels up from the start of the second page brings the foot of the first
        // into view.
        bar->setValue(bar->value() - 330);
        QApplication::processEvents();
        QDir().mkpath(dir);
        ASSERT_TRUE(preview->grab().save(QDir(dir).filePath("report-preview.png")));
        preview->showMaximized();
    }

    // PageDown moves from page 0 to page 1, shown as "Page 2 of 3"; Ctrl+End and Ctrl+Home go to
    // the last and first pages.
    QTest::keyClick(preview, Qt::Key_PageDown);
    EXPECT_EQ(preview->currentPage(), 1);
    EXPECT_EQ(page->text(), "Page 2 of 3");
    QTest::keyClick(preview, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(preview->currentPage(), 2);
    QTest::keyClick(preview, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(preview->currentPage(), 0);
    // Plus zooms one step from 100 to 125 and Minus steps back.
    QTest::keyClick(preview, Qt::Key_Plus);
    EXPECT_EQ(preview->zoom(), 125);
    QTest::keyClick(preview, Qt::Key_Minus);
    EXPECT_EQ(preview->zoom(), 100);

    // Down chooses the lines that stand for something; Enter opens them.
    QSignalSpy opened(preview, &ReportPreview::linkActivated);
    QTest::keyClick(preview, Qt::Key_Down);  // the account's heading
    EXPECT_EQ(preview->selectedLine(), 0);
    QTest::keyClick(preview, Qt::Key_Return);
    // The heading opens that account's own ledger over the same dates; Esc goes back.
    ReportPreview* ledger = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<ReportPreview*>(t); p && p != preview && p->isVisible())
                ledger = p;
        return ledger != nullptr;
    }));
    EXPECT_EQ(ledger->document().formulas().Title, "LEDGER REPORT FROM 01/06/2003 TO 31/03/2004");
    // Every row of the opened ledger belongs to the main account, the first value of each row.
    for (const auto& row : ledger->document().rows().rows)
        EXPECT_EQ(row.values.front().asCount(), test::ReportBooks::kMain);
    QTest::keyClick(ledger, Qt::Key_Escape);
    // Waits until just the first preview is left visible after Esc closed the account's ledger.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        int shown = 0;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<ReportPreview*>(t) && t->isVisible()) ++shown;
        return shown == 1;
    }));
    // The first preview is activated again so the next keys reach it and not the closed ledger.
    preview->activateWindow();
    QTest::keyClick(preview, Qt::Key_Down);  // its opening balance
    QTest::keyClick(preview, Qt::Key_Down);  // the first sale
    // The keypad Enter opens a line as Return does; together with the heading that makes two links
    // emitted.
    QTest::keyClick(preview, Qt::Key_Enter);
    ASSERT_EQ(opened.count(), 2);
    // The heading's link carries the account with the preview's dates: 01/06/2003 to the year's
    // closing date.
    EXPECT_EQ(opened[0][0].value<RowLink>(),
              RowLink::account(test::ReportBooks::kMain, QDate(2003, 6, 1), books.Cl_Date));
    EXPECT_EQ(opened[1][0].value<RowLink>(), RowLink::voucher(4, "03-04", 116, "S/116"));
    // A double-click on a line does the same.
    EXPECT_TRUE(preview->selectLine(0, 4));
    EXPECT_TRUE(preview->activateSelected());
    EXPECT_EQ(opened.count(), 3);
    EXPECT_EQ(opened[2][0].value<RowLink>(), RowLink::cashBank("", "C", "03-04", 217, "C/217"));
    // The sale and the receipt opened in their own windows beside the form.
    QStringList windows;
    for (QMdiSubWindow* sub : w->mdiArea()->subWindowList()) windows << sub->widget()->objectName();
    // Sorted so the order the windows were opened in does not matter.
    windows.sort();
    EXPECT_EQ(windows, QStringList({"FrmBank", "FrmSales", "FrmTranRep"}));

    QTest::keyClick(preview, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return !topLevel<ReportPreview>("FrmReportPreview"); }));
    // The form stays for another run.
    EXPECT_EQ(w->mdiArea()->subWindowList().size(), 3);
}

// A ledger of hundreds of pages opens at once: only the pages in view are painted.
TEST_F(ReportOutputTest, ALongLedgerPaintsOnlyThePagesInView) {
    reports::RowSet rows;
    rows.fields = {"Code_Ac", "Account", "Date",      "Particulars", "Vch",
                   "Debit",   "Credit",  "Narration", "Narration1"};
    // 26000 rows of one account, the dates cycling through 365 days from 01/04/2003 (row 365 is
    // again 01/04/2003), each linked to its own voucher, numbered from 1.
    for (int i = 0; i < 26000; ++i)
        rows.add({reports::Value::count(20), reports::Value::text("SHREE TEA HOUSE"),
                  reports::Value::date(QDate(2003, 4, 1).addDays(i % 365)),
                  reports::Value::text("To SALES"), reports::Value::text(QString::number(i)),
                  reports::Value::money(data::Money::fromInt(i)),
                  reports::Value::money(data::Money()), reports::Value(), reports::Value()},
                 RowLink::voucher(4, "03-04", i + 1, QString::number(i)));
    auto document = std::make_shared<reports::ReportDocument>(reports::ledgerMainLayout(),
                                                              reports::Formulas{}, std::move(rows));
    auto* preview = new ReportPreview(document, "General Ledger Report");
    preview->resize(900, 700);
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    // Waits for the first paint before counting, since painting happens only after the window is
    // exposed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->paintedPages() > 0; }));
    // Hundreds of pages are laid out, yet no more than three are painted: only those in view.
    EXPECT_GE(preview->pageCount(), 500);
    EXPECT_LE(preview->paintedPages(), 3);
    // Jumping to page 420 paints the pages there without painting the ones in between, keeping the
    // total at six or fewer.
    preview->goToPage(420);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->paintedPages() > 1; }));
    EXPECT_EQ(preview->currentPage(), 420);
    EXPECT_LE(preview->paintedPages(), 6);
    delete preview;
}

// Printer: the print dialog comes with the copies chosen; cancelling it prints nothing and
// says so; accepting it prints every page.
TEST_F(ReportOutputTest, MainLedgerToThePrinter) {
    FrmTranRep* form = openMainLedger();
    ASSERT_NE(form, nullptr);
    choose(form, "OptPrn");
    auto* copies = form->findChild<QListWidget*>("List_Print");
    // Row 2 of the copies list is three copies, the count the print dialog hook checks below.
    copies->setCurrentRow(2);

    int asked = 0;
    // A hook returning false stands for the user cancelling the print dialog; it counts how often
    // it is asked.
    ui::setPrintDialogStandIn([&](QPrinter& printer) {
        ++asked;
        EXPECT_EQ(printer.copyCount(), 3);
        return false;
    });
    pressOk(form);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(recorder.texts(), QStringList({"User has Cancelled the Print Job...."}));
    EXPECT_EQ(recorder.messages()[0].title, "Reports");
    EXPECT_EQ(recorder.messages()[0].icon, QMessageBox::Information);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("printed.pdf");
    // This hook accepts the dialog and sends one copy to a PDF file, so the printed pages can be
    // counted.
    ui::setPrintDialogStandIn([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setCopyCount(1);
        return true;
    });
    recorder.clear();
    pressOk(form);
    EXPECT_TRUE(recorder.messages().isEmpty()) << recorder.texts().join('|').toStdString();
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Counts page objects by the four bytes that can follow "/Type /Page", which leaves out "/Type
    // /Pages"; three pages, the same as the preview shows.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                  bytes.count("/Type /Page ") + bytes.count("/Type /Page>"),
              3);
}

// Text File and Excel File write the file named in Target File (a bare name goes to the data
// folder); a folder that cannot be written says so and leaves nothing behind.
TEST_F(ReportOutputTest, MainLedgerToTextAndExcelFiles) {
    FrmTranRep* form = openMainLedger();
    ASSERT_NE(form, nullptr);
    choose(form, "OptTxt");
    auto* target = form->findChild<QLineEdit*>("Txt_File");
    target->setFocus(Qt::OtherFocusReason);
    // A bare name with no folder is written to the session's data folder.
    QTest::keyClicks(target, "Ledger.txt");
    pressOk(form);
    EXPECT_TRUE(recorder.messages().isEmpty()) << recorder.texts().join('|').toStdString();
    const QString textFile = QDir(f.session.folder().dir()).filePath("Ledger.txt");
    QFile golden(QStringLiteral(QUILL_SOURCE_DIR "/tests/golden/reports/ledr_main.txt"));
    QFile written(textFile);
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The same bytes as the command-line tool's golden file: one engine for both.
    EXPECT_EQ(written.readAll(), golden.readAll());

    choose(form, "OptExecl");
    target->setFocus(Qt::OtherFocusReason);
    // Selecting the text first makes the typed name replace the old one instead of being added to
    // it.
    target->selectAll();
    // Given without an extension, the name is written as Ledger.xlsx.
    QTest::keyClicks(target, "Ledger");
    pressOk(form);
    EXPECT_TRUE(recorder.messages().isEmpty()) << recorder.texts().join('|').toStdString();
    QFile workbook(QDir(f.session.folder().dir()).filePath("Ledger.xlsx"));
    ASSERT_TRUE(workbook.open(QIODevice::ReadOnly));
    // An xlsx workbook is a zip archive, and zip files begin with "PK".
    EXPECT_TRUE(workbook.readAll().startsWith("PK"));

    target->setFocus(Qt::OtherFocusReason);
    target->selectAll();
    QTest::keyClicks(target, textFile + "/Ledger.xlsx");  // a file where a folder should be
    pressOk(form);
    // The message names the folder that cannot be written and the file that was not written.
    EXPECT_EQ(recorder.texts(), QStringList({"The folder " + textFile +
                                             " cannot be written; Ledger.xlsx was not written."}));
}

// A name that is not found opens the sales-party list; Esc there leaves the focus in the box,
// a chosen party is taken over.
TEST_F(ReportOutputTest, APartyNotFoundIsLookedUp) {
    emit w->findChild<QMenu*>("M3")->aboutToShow();
    w->findChild<QAction*>("M310")->trigger();
    FrmTranRep* form = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QMdiSubWindow* sub = w->mdiArea()->activeSubWindow();
        form = sub ? qobject_cast<FrmTranRep*>(sub->widget()) : nullptr;
        // Only the focus in Cmb_Detail is waited for; visibility is not checked here.
        return form && focusName() == "Cmb_Detail";
    }));
    // End picks "Main", which shows the party name box, TxtType.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    auto* name = form->findChild<QLineEdit*>("TxtType");
    name->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(name, "shree");

    // The action is set up before Return because the help list is modal and would block the key
    // click until it closes; Esc in its grid closes it with nothing chosen.
    test::whenModalNamed("FrmHelp", [](QWidget* help) {
        QTest::keyClick(help->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([] { return focusName() == "TxtType"; }))
        << focusName().toStdString();
    // A cancelled lookup leaves no account chosen.
    EXPECT_EQ(form->chosenAccount(), 0);

    // OK with no party chosen is refused.
    name->clear();
    pressOk(form);
    EXPECT_EQ(recorder.texts(), QStringList({"Please Select Party..."}));
    EXPECT_TRUE(QTest::qWaitFor([] { return focusName() == "TxtType"; }))
        << focusName().toStdString();

    QTest::keyClicks(name, "shree");
    // Return in the help grid takes its current row, SHREE TEA HOUSE, the main account.
    test::whenModalNamed("FrmHelp", [](QWidget* help) {
        QTest::keyClick(help->findChild<QTableView*>("DataGrid1"), Qt::Key_Return);
    });
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(name->text(), "SHREE TEA HOUSE");
    EXPECT_EQ(form->chosenAccount(), test::ReportBooks::kMain);
    EXPECT_TRUE(QTest::qWaitFor([] { return focusName() == "OptScr"; }))
        << focusName().toStdString();

    // "All" is a text report: the ledger of every account in the text viewer.
    recorder.clear();
    auto* detail = form->findChild<QComboBox*>("Cmb_Detail");
    // Index 0 is "All", which goes to the text viewer instead of the preview.
    detail->setCurrentIndex(0);
    pressOk(form);
    EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();
    auto* viewer = topLevel<ui::TextReportViewer>("FrmTextReport");
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->plainText().contains("HILL VIEW ESTATES,DARJEELING"));
    viewer->close();
}

// The text channel: the viewer shows the printer's emphasis and page breaks, and Print hands
// the data folder's text report to the queue unchanged.
TEST_F(ReportOutputTest, TextViewerShowsEmphasisAndPagesAndPrintsRaw) {
    // The writer collects printer bytes: the elite code, a company heading, a line, and a form
    // feed ending each page.
    reports::text::TextWriter t;
    t.raw(reports::text::kElite);
    t.companyHeading("PLOVER TEA TRADERS", "14 MISSION ROW", "KOLKATA");
    t.line("first page");
    t.formFeed();
    t.heading("SECOND PAGE");
    t.raw(reports::text::kCondensed);
    t.line("small print");
    t.formFeed();
    // The bytes are saved as the data folder's text report file, which the viewer below opens.
    ASSERT_TRUE(reports::writeTextReport(f.session.folder(), t.bytes()).ok);

    QTemporaryDir dir;
    const QString lp = dir.filePath("lp");
    {
        // A shell script used as the print program: it writes its arguments one per line into args
        // and copies its fifth argument, the report file, into data.
        QFile script(lp);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir.filePath("args").toUtf8() +
                     "'\ncat \"$5\" > '" + dir.filePath("data").toUtf8() + "'\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    // The script becomes the print program that printRaw runs.
    reports::setPrintPrograms(lp, {});

    auto* viewer = new ui::TextReportViewer(f.session.folder().textReportFile(), "Ledger");
    viewer->setPrinter("EPSON_LX", 1);
    viewer->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    // Each form feed ends a page, so the two give two pages.
    EXPECT_EQ(viewer->pageCount(), 2);
    EXPECT_TRUE(viewer->plainText().startsWith(
        "PLOVER TEA TRADERS\n14 MISSION ROW\nKOLKATA\n\nfirst page"));
    EXPECT_TRUE(viewer->plainText().contains("SECOND PAGE\nsmall print"));
    // The emphasised name is bold, the address not; condensed print is narrower.
    const QTextBlock first = viewer->document()->firstBlock();
    // The first block is the company name, which the heading prints emphasised.
    EXPECT_TRUE(first.begin().fragment().charFormat().font().bold());
    EXPECT_FALSE(first.next().begin().fragment().charFormat().font().bold());
    const QTextBlock small = viewer->document()->findBlock(viewer->plainText().indexOf("small"));
    // Condensed print is shown with a stretch under 100, narrower than normal text.
    EXPECT_LT(small.begin().fragment().charFormat().font().stretch(), 100);
    // Page 1 counted from zero shows as "Page 2 of 2".
    viewer->goToPage(1);
    EXPECT_EQ(viewer->currentPage(), 1);
    EXPECT_EQ(viewer->findChild<QLabel*>("lblPage")->text(), "Page 2 of 2");

    EXPECT_TRUE(viewer->printRaw());
    QFile args(dir.filePath("args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // The script's trailing newline leaves an empty last part, which SkipEmptyParts drops; the
    // fifth argument is the report file, the one the script copied.
    EXPECT_EQ(QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts),
              QStringList({"-d", "EPSON_LX", "-o", "raw", f.session.folder().textReportFile()}));
    QFile data(dir.filePath("data"));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    // The queue gets the writer's bytes unchanged, printer codes included.
    EXPECT_EQ(data.readAll(), t.bytes());

    // Esc in the text box closes the viewer.
    QTest::keyClick(viewer->findChild<QWidget*>("TxtReport"), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return !topLevel<ui::TextReportViewer>("FrmTextReport"); }));
}
