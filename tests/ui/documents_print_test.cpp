/*
 * Drives the sales window and the report form against a seeded SQLite stock database, and checks
 * what reaches the print queue, what the text viewer and the layout preview show, and which ranges
 * the report form fills in. The fixture builds the books and copies the company, year and dates
 * into the session's login. It also registers a small shell script in a temporary folder as the
 * print program, so each print leaves the queue's arguments in the file args and the printed bytes
 * in the file printed. Tests read those files and compare them with the same report run directly
 * through runReport, with the printer as its destination.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include "app/session.h"
#include "reports/report_run.h"
#include "reports/text_channel.h"
#include "support/stock_books.h"
#include "support/test_database.h"
#include "ui/forms/messages.h"
#include "ui/reports/frm_tran_rep.h"
#include "ui/reports/output/report_preview.h"
#include "ui/reports/output/text_viewer.h"
#include "ui/vouchers/frm_sales.h"

using namespace quill;

namespace {

struct DocumentsPrint : ::testing::Test {
    // Members are built in declaration order, so the database must stay above the session, which
    // takes its handle and folder.
    test::TestDatabase database{data::Dialect::SQLite};
    app::Session session{database.db(), data::DataFolder(database.folder())};
    test::StockBooks books;
    ui::MessageRecorder messages;
    // Holds the script and the files it writes; QTemporaryDir removes it with the fixture, so one
    // test never reads another test's printout.
    QTemporaryDir dir;

    void SetUp() override {
        books = test::fillStockBooks(database.db());
        app::LoginInfo& l = session.login();
        l.Co_Code = books.Co_Code;
        l.Co_Name = "PLOVER TEA TRADERS";
        l.Co_Year = books.Co_Year;
        l.Op_Date = books.Op_Date;
        l.Cl_Date = books.Cl_Date;
        // The same report date is put on every request built by run(), so the directly run reports
        // match what the windows print.
        l.Report_Date = QDate(2004, 3, 31);
        l.Uid = 1;
        l.Usr_Name = "ADMINISTRATOR";
        // A stand-in for lp that keeps what it is given.
        const QString lp = dir.filePath("lp");
        QFile script(lp);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes each argument on its own line into args. The empty loop leaves `last`
        // set to the final argument, and the file named by it is copied into printed: for `lp -d X
        // /tmp/f`, args holds three lines and printed holds the contents of /tmp/f.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir.filePath("args").toUtf8() +
                     "'\nfor last; do :; done\ncat \"$last\" > '" +
                     dir.filePath("printed").toUtf8() + "'\n");
        script.close();
        // QFile creates the file without the execute bit; without ExeOwner the print program could
        // not be started.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        // TearDown clears both settings, so the path into a removed folder is not left registered
        // after the test.
        reports::setPrintPrograms(lp, {});
    }
    void TearDown() override { reports::setPrintPrograms({}, {}); }

    // Empty while the script has not run yet, which is what the waits below poll on.
    QByteArray printed() const {
        QFile f(dir.filePath("printed"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A request for the whole year of the books, from and to a single code range, aimed at the
    // printer, so its text is what the queue would get.
    reports::ReportRun run(const QString& code, const QString& from, const QString& to) {
        reports::ReportRequest r;
        r.code = code;
        r.Co_Code = books.Co_Code;
        r.Co_Year = books.Co_Year;
        r.codeFrom = from;
        r.codeTo = to;
        r.fromDate = books.Op_Date;
        r.toDate = books.Cl_Date;
        // Only the stock statement takes a variant here; every other code gets an empty one.
        r.variant = code == "STKS" ? "All" : "";
        r.reportDate = QDate(2004, 3, 31);
        r.destination = reports::Destination::Printer;
        return reports::runReport(database.db(), r);
    }
};

}  // namespace

// Print on the sales window sends the bill shown, as its invoice, to the printer; while a bill
// is being entered there is nothing to print.
TEST_F(DocumentsPrint, TheSalesWindowPrintsTheInvoiceOfTheBillShown) {
    ui::FrmSales w(session);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* print = w.findChild<QPushButton*>("CmdPrint");
    ASSERT_NE(print, nullptr);
    // The window opens on a saved bill, and its number is read from the form so that the same
    // invoice can be run directly.
    const QString vch = w.findChild<QLineEdit*>("txt_Vch")->text().trimmed();
    ASSERT_FALSE(vch.isEmpty());
    QTest::mouseClick(print, Qt::LeftButton);
    // Printing goes through the queue program, so the test waits until the script has written
    // printed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !printed().isEmpty(); }));
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join('|').toStdString();
    const reports::ReportRun invoice = run("INVOICE", vch, vch);
    ASSERT_TRUE(invoice.ok());
    // Byte-for-byte equality: the window prints exactly the INVOICE report for that one bill.
    EXPECT_EQ(printed(), invoice.text);
    // A single CREDIT MEMO heading means a single copy was printed.
    EXPECT_EQ(printed().count("CREDIT MEMO"), 1);

    // After Alt+A the form holds a bill being entered, not a saved one, so Print must turn
    // disabled.
    QTest::keyClick(&w, Qt::Key_A, Qt::AltModifier);  // &Add
    ASSERT_TRUE(QTest::qWaitFor([&] { return !print->isEnabled(); }));
}

// The printed invoice, the stock statement and an account sale as the user sees them; their
// pictures go to docs/screenshots when QUILL_SCREENSHOT_DIR names that folder.
TEST_F(DocumentsPrint, DocumentsOnTheScreenAndOnPaper) {
    // When the variable is empty, no folder is made and every picture step below is skipped.
    const QString shots = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    if (!shots.isEmpty()) QDir().mkpath(shots);

    const reports::ReportRun invoice = run("INVOICE", "1", "1");
    ASSERT_TRUE(invoice.ok());
    // The viewer reads the report from the session folder's text report file, so the text is
    // written there first.
    ASSERT_TRUE(reports::writeTextReport(session.folder(), invoice.text).ok);
    {
        ui::TextReportViewer viewer(session.folder().textReportFile(), "Invoice");
        viewer.resize(1000, 900);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        EXPECT_EQ(viewer.pageCount(), 1);
        EXPECT_TRUE(viewer.plainText().contains("CREDIT MEMO"));
        EXPECT_TRUE(viewer.plainText().contains(
            "Rupees : Seventy Four Thousand Five Hundred Fifty Seven Only"));
        // The invoice on a PDF page, as the viewer's page is printed.
        const QString pdf = dir.filePath("invoice.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        {
            // The page as the printer prints it: the whole width of the form on the paper.
            std::unique_ptr<QTextDocument> page(viewer.document()->clone());
            page->setDocumentMargin(0);
            // The painter lives only in this block, so the PDF is finished before pdftotext reads
            // it.
            QPainter painter(&printer);
            const QRectF area = printer.pageRect(QPrinter::DevicePixel);
            const qreal width = page->idealWidth();
            // Fits the form's ideal width to the printable width: an area 9000 device pixels wide
            // and an ideal width of 600 give a scale of 15, and the height drawn is area.height()
            // / 15 in document units.
            const qreal scale = area.width() / width;
            painter.scale(scale, scale);
            page->drawContents(&painter, QRectF(0, 0, width, area.height() / scale));
        }
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        // If pdftotext is missing or takes more than 30 seconds, waitForFinished returns false and
        // the text check is skipped.
        if (text.waitForFinished(30000))
            EXPECT_TRUE(text.readAllStandardOutput().contains("CREDIT MEMO"));
        if (!shots.isEmpty()) {
            ASSERT_TRUE(viewer.grab().save(QDir(shots).filePath("invoice-text-viewer.png")));
            // The output name is given without an extension; with -singlefile, pdftoppm writes a
            // single PNG named after it.
            QProcess::execute("pdftoppm", {"-png", "-r", "70", "-singlefile", pdf,
                                           QDir(shots).filePath("invoice-pdf-page")});
        }
    }

    const reports::ReportRun sale = run("ACSALE", "AS/1", "AS/1");
    ASSERT_TRUE(sale.ok());
    ASSERT_TRUE(reports::writeTextReport(session.folder(), sale.text).ok);
    {
        ui::TextReportViewer viewer(session.folder().textReportFile(), "A/C Sale Report");
        viewer.resize(1000, 900);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        EXPECT_EQ(viewer.pageCount(), 2);  // the sale account and its annexure
        if (!shots.isEmpty())
            ASSERT_TRUE(viewer.grab().save(QDir(shots).filePath("account-sale.png")));
    }

    // Empty from and to codes leave the range open; with the variant "All" set by run(), the whole
    // stock is covered.
    auto statement = run("STKS", QString(), QString());
    ASSERT_TRUE(statement.ok()) << statement.refusal.message.toStdString();
    // The stock statement goes to the screen as a layout.
    ASSERT_TRUE(statement.document);
    ui::ReportPreview preview(statement.document, "Stock Statement Report");
    preview.resize(1100, 800);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    // Unlike the text reports, the stock statement comes back as a layout document, and the
    // preview counts its pages.
    EXPECT_EQ(preview.pageCount(), 1);
    if (!shots.isEmpty()) {
        // The zoom is fixed and events are processed so the grab shows the page laid out at 100%.
        preview.setZoom(100);
        QApplication::processEvents();
        ASSERT_TRUE(preview.grab().save(QDir(shots).filePath("stock-statement.png")));
    }
}

// The report form starts a document code at the last document of its kind and a master list
// at the first and last code of the list.
TEST_F(DocumentsPrint, TheReportFormPresetsTheRanges) {
    // Each case gives the codes and the two name labels the form must preset for one report code.
    struct Case {
        const char* code;
        const char* from;
        const char* to;
        const char* fromName;
        const char* toName;
    };
    for (const Case& c :
         {Case{"INVOICE", "3", "3", "", ""}, Case{"PRECEIPT", "3", "3", "", ""},
          Case{"DDLETTER", "2", "2", "", ""}, Case{"ACSALE", "AS/1", "AS/1", "", ""},
          Case{"GARDEN", "AR", "MK", "ARYA", "MAKAIBARI"},
          Case{"GROUP", "1", "999", "CASH IN HAND", "DUMMY GROUP"},
          Case{"PARTY", "1", "60", "CASH", "STATE BANK OF INDIA"}}) {
        ui::FrmTranRep form(session, c.code);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_TRUE(form.findChild<QWidget*>("Frm_Party")->isVisible()) << c.code;
        EXPECT_FALSE(form.findChild<QWidget*>("Frm_Item")->isVisible()) << c.code;
        EXPECT_EQ(form.findChild<QLineEdit*>("TxtFrom")->text(), c.from) << c.code;
        EXPECT_EQ(form.findChild<QLineEdit*>("TxtTo")->text(), c.to) << c.code;
        // Document codes leave the name labels empty; master lists show the names of the first and
        // last codes.
        EXPECT_EQ(form.findChild<QLabel*>("Label3")->text(), c.fromName) << c.code;
        EXPECT_EQ(form.findChild<QLabel*>("Label4")->text(), c.toName) << c.code;
    }
    ui::FrmTranRep item(session, "ITEM");
    item.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&item));
    EXPECT_TRUE(item.findChild<QWidget*>("Frm_Item")->isVisible());
    // ITEM fills the item range boxes instead of the party ones.
    EXPECT_EQ(item.findChild<QLineEdit*>("Txt_ItemFrom")->text(), "AR/101");
    EXPECT_EQ(item.findChild<QLineEdit*>("Txt_ItemTo")->text(), "MK/12");
    // The stock statement asks for the lots only when a range is chosen.
    ui::FrmTranRep stks(session, "STKS");
    stks.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stks));
    EXPECT_FALSE(stks.findChild<QWidget*>("Frm_Item")->isVisible());
    stks.findChild<QComboBox*>("Cmb_Detail")->setCurrentText("Range");
    EXPECT_TRUE(stks.findChild<QWidget*>("Frm_Item")->isVisible());
}

// Copies chosen on the form are written into the document's text; the queue prints it once.
TEST_F(DocumentsPrint, CopiesOfADocumentAreInItsText) {
    ui::FrmTranRep form(session, "INVOICE");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.findChild<QLineEdit*>("TxtFrom")->setText("1");
    form.findChild<QLineEdit*>("TxtTo")->setText("1");
    // Choosing the printer makes ok() send the document to the queue program.
    form.findChild<QRadioButton*>("OptPrn")->click();
    auto* copies = form.findChild<QListWidget*>("List_Print");
    copies->setCurrentRow(1);
    // Row 1 of the list holds "2", so two copies are asked for.
    ASSERT_EQ(copies->currentItem()->text(), "2");
    form.ok();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !printed().isEmpty(); }));
    // Both copies are in the one file the queue received.
    EXPECT_EQ(printed().count("CREDIT MEMO"), 2);
    QFile args(dir.filePath("args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // The script writes each argument on its own line, so a separate -n argument would show up as
    // a line "-n".
    EXPECT_FALSE(args.readAll().contains("-n\n")) << "the queue is asked for one copy";
}
