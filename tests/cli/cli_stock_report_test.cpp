/*
 * Exercises the CLI's stock and trading reports (invoices, money receipts, draft letters, stock
 * statements and ledgers, registers, master lists, account sales, shortage and consignment
 * reports) on books that SetUp builds in a temporary database. The report helper runs one report
 * of company 1, year 03-04, into a file in that folder and returns its bytes. Tests compare those
 * bytes with golden files or search them for particular lines and printer codes. Several tests
 * first change the books through their own Database object, scoped to end before the report runs,
 * to set up long names, a missing party, a twenty-line invoice or a sale that owes. Refusals are
 * checked for exit code, message and an empty standard output.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/commands.h"
#include "cli/golden_files.h"
#include "data/database.h"
#include "data/money.h"
#include "data/schema.h"
#include "support/stock_books.h"

using namespace quill;

using quill::test::expectGolden;
using quill::test::goldenPath;

namespace {

struct CliRun {
    int rc = -1;
    QString out;
    QString err;
};

class CliStockReportTest : public ::testing::Test {
  protected:
    // Each test starts from its own freshly filled database, so the edits some tests make stay
    // with that test.
    void SetUp() override {
        data::Database db(data::ConnectionSpec::parse(QDir(m_dir.path()).filePath("Quill.db")));
        data::ensureSchema(db);
        books = test::fillStockBooks(db);
    }
    CliRun run(const QStringList& args) {
        CliRun r;
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        r.rc = cli::run(QStringList{"--data-dir", m_dir.path()} + args, out, err);
        out.flush();
        err.flush();
        return r;
    }
    QString file(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    // Takes a name inside the temporary folder, not a full path, and returns empty when the file
    // cannot be opened.
    QByteArray readAll(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs a report of company 1, 03-04, into `out` and returns its bytes.
    QByteArray report(const QString& code, const QStringList& options, const QString& format,
                      const QString& out) {
        // The extra options go after --out, following the fixed ones.
        const CliRun r =
            run(QStringList{"report", code, "--company", "1", "--year", "03-04", "--report-date",
                            "15-04-2004", "--format", format, "--out", file(out)} +
                options);
        // EXPECT, not ASSERT, since ASSERT only works in void functions; a failed run still
        // returns whatever the file holds, often nothing.
        EXPECT_EQ(r.rc, 0) << code.toStdString() << ": " << r.err.toStdString();
        return readAll(out);
    }

    QTemporaryDir m_dir;
    test::StockBooks books;
};

}  // namespace

// Bill 1 alone: the golden file fixes the whole layout, and the checks below pick out the heading,
// the printer codes around the company name, the amount in words and the tax line.
TEST_F(CliStockReportTest, InvoiceWithEveryChargeAndABroker) {
    const QByteArray bytes =
        report("INVOICE", {"--code-from", "1", "--code-to", "1"}, "text", "invoice.txt");
    expectGolden(bytes, "invoice_1.txt");
    EXPECT_TRUE(bytes.contains("CREDIT MEMO"));
    // The literal breaks after each \x1b so the next letter is not read as a hex digit. The length
    // is 4 + 20 + 4 = 28 bytes, which keeps the final NUL.
    EXPECT_TRUE(
        bytes.contains(QByteArray("\x1bW\x01\x1b"
                                  "EPLOVER TEA TRADERS\x1b"
                                  "F\x1bW\x00",
                                  28)));
    EXPECT_TRUE(bytes.contains("Rupees : Seventy Four Thousand Five Hundred Fifty Seven Only"));
    EXPECT_TRUE(bytes.contains("Sales Tax.  4.00%"));
    EXPECT_FALSE(bytes.contains("Resale"));
    // One invoice, one form feed.
    EXPECT_EQ(bytes.count('\x0c'), 1);
}

// A long garden or grade name is cut short of the next column, never run into it.
TEST_F(CliStockReportTest, InvoiceKeepsASpaceAfterLongGardenAndGradeNames) {
    {
        // A 10-character grade and a 20-character garden name, both longer than their columns.
        data::Database db(data::ConnectionSpec::parse(file("Quill.db")));
        db.exec("UPDATE Grad_Mast SET Grad_Name = 'PEKOE DUST' WHERE Code_Grad = 1");
        db.exec("UPDATE Gard_Mast SET Gard_Name = 'ARYATEAESTATELIMITED' WHERE Gard_Name = 'ARYA'");
    }
    const QByteArray bytes =
        report("INVOICE", {"--code-from", "1", "--code-to", "1"}, "text", "invoice.txt");
    // The garden is cut to its first 13 letters and the grade to PEKOE, each followed by a space.
    // The row's figures stay as they were: 240.0 − 0.5 = 239.5, and 239.5 × 120.00 = 28740.00.
    const QByteArray expected =
        "    ARYATEAESTATE PEKOE  101         8   30.0   240.0    0.5   "
        "239.5 120.00    28740.00";
    // Either line ending is accepted.
    EXPECT_TRUE(bytes.contains(expected + "\r\n") || bytes.contains(expected + "\n"))
        << bytes.toStdString();
}

TEST_F(CliStockReportTest, ResaleInvoiceAndARangeOfTwo) {
    const QByteArray bytes =
        report("INVOICE", {"--code-from", "1", "--code-to", "2"}, "text", "invoices.txt");
    // Two invoices, each ending in a form feed; Resale comes from bill 2, since bill 1 printed
    // alone has none.
    EXPECT_EQ(bytes.count('\x0c'), 2);
    EXPECT_EQ(bytes.count("CREDIT MEMO"), 2);
    EXPECT_TRUE(bytes.contains("Resale"));
    EXPECT_TRUE(bytes.contains("Rupees : Sixteen Thousand Two Hundred Only"));
    // Company 2's bill 1 (lot ZZ/1, invoice 999) is not company 1's.
    EXPECT_FALSE(bytes.contains("999"));
}

TEST_F(CliStockReportTest, MoneyReceiptsAndDraftLetters) {
    const QByteArray receipts =
        report("PRECEIPT", {"--code-from", "1", "--code-to", "3"}, "text", "receipts.txt");
    expectGolden(receipts, "preceipt_1_3.txt");
    EXPECT_TRUE(
        receipts.startsWith(QByteArray("\x1b"
                                       "C\x00\x06",
                                       4)));
    EXPECT_EQ(receipts.count("MONEY RECEIPT"), 2);  // receipt 3 is not to be printed
    EXPECT_TRUE(receipts.contains("Thousand Only by chq./DD No.123456 On 24-05-2003 on Account."));

    const QByteArray letters =
        report("DDLETTER", {"--code-from", "1", "--code-to", "2"}, "text", "letters.txt");
    expectGolden(letters, "ddletter_1_2.txt");
    // The amount is grouped in lakhs, as 12,34,567.00.
    EXPECT_TRUE(letters.contains("for Rs.12,34,567.00/-(Rupees Twelve Lacs\r\n"));
    EXPECT_TRUE(letters.contains("No. ......... Dtd.02-06-2003 for Rs.950.00/-"));
}

// Every refusal here exits 1 with a message and prints nothing on standard output. The cases are
// an empty range, no range, a start of zero, a receipt not to be printed, a reversed range and an
// invoice asked for as a workbook.
TEST_F(CliStockReportTest, DocumentRefusals) {
    struct Case {
        QStringList args;
        int rc;
        const char* err;
    };
    const QStringList common = {"--company", "1", "--year", "03-04", "--format", "text"};
    const std::vector<Case> cases = {
        {QStringList{"report", "INVOICE", "--code-from", "7", "--code-to", "9"} + common, 1,
         "There Is Nothing To Print In This Range...\n"},
        {QStringList{"report", "INVOICE"} + common, 1, "Please Enter Proper Code Range...\n"},
        {QStringList{"report", "PRECEIPT", "--code-from", "0", "--code-to", "2"} + common, 1,
         "Please Enter Proper Code Range...\n"},
        {QStringList{"report", "PRECEIPT", "--code-from", "3", "--code-to", "3"} + common, 1,
         "There Is Nothing To Print In This Range...\n"},
        {QStringList{"report", "DDLETTER", "--code-from", "2", "--code-to", "1"} + common, 1,
         "Please Enter Proper Code Range...\n"},
        {QStringList{"report", "INVOICE", "--code-from", "1", "--code-to", "1", "--company", "1",
                     "--year", "03-04", "--format", "xlsx", "--out", "x.xlsx"},
         1, "This Report Can Not Be Written To A File...\n"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.rc, c.rc) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.err.toStdString(), c.err) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.args.join(' ').toStdString();
    }
}

// Bill 1 is sound and bill 2 names a missing party, yet no file appears: the whole range is
// checked before writing starts.
TEST_F(CliStockReportTest, APartyThatIsGoneStopsTheInvoiceBeforeAnythingIsWritten) {
    {
        data::Database db(data::ConnectionSpec::parse(file("Quill.db")));
        db.exec("PRAGMA foreign_keys = OFF");  // a party removed by another tool
        // Bill 2 now names party 99, for which the report finds no party.
        db.exec("UPDATE Sales SET Code_Ac = 99 WHERE Co_Code = 1 AND Bill_No = 2");
    }
    const CliRun r = run({"report", "INVOICE", "--company", "1", "--year", "03-04", "--code-from",
                          "1", "--code-to", "2", "--format", "text", "--out", file("inv.txt")});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err.toStdString(), "Party Code Not Found\n");
    EXPECT_FALSE(QFileInfo::exists(file("inv.txt")));
}

TEST_F(CliStockReportTest, AnInvoiceOfTwentyLinesContinuesAfterItsNineteenth) {
    {
        data::Database db(data::ConnectionSpec::parse(file("Quill.db")));
        // Bill 9 gets twenty detail lines of item 4, all at zero quantity and rate, so only the
        // line count matters.
        db.exec(
            "INSERT INTO Sales (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac, Sl_Code, "
            "Duedays, Tot_Amt) VALUES (1, '03-04', 9, '9', '2003-09-01', 31, 17, 0, 0)");
        for (int i = 1; i <= 20; ++i)
            db.exec(
                "INSERT INTO Sales_Detl (Co_Code, Co_Year, Bill_No, sr_no, Code_It, Chest_Qty, "
                "Short_Qty, Rate) VALUES (1, '03-04', 9, ?, 4, 0, 0, 0)",
                {i});
    }
    const QByteArray bytes =
        report("INVOICE", {"--code-from", "9", "--code-to", "9"}, "text", "long.txt");
    // The first page ends with the Continue line and a form feed, and its index splits the bytes
    // into the two pages.
    const qsizetype at = bytes.indexOf("    Continue......\r\n\x0c");
    ASSERT_GT(at, 0);
    const QByteArray firstPage = bytes.left(at);
    // Each of the twenty detail rows starts with this text: 19 before the break and 1 after.
    EXPECT_EQ(firstPage.count("    ARYA          CTC    7"), 19);
    EXPECT_EQ(bytes.mid(at).count("    ARYA          CTC    7"), 1);
    EXPECT_EQ(bytes.count('\x0c'), 2);
    // Zero quantities and rates make the total zero.
    EXPECT_TRUE(bytes.contains("Rupees : Zero Only"));
}

// The PDF's stock statement shows a long lot code and grade name whole; the text cuts them
// at its fixed columns.
TEST_F(CliStockReportTest, StockStatementPdfShowsLongLotCodesAndGradesWhole) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext is needed (scripts/setup.sh installs it)";
    {
        data::Database db(data::ConnectionSpec::parse(file("Quill.db")));
        // A 19-character lot code and a 19-character grade name, both longer than the text
        // columns.
        db.exec("UPDATE Item_Mast SET It_Code = 'VAL-CTC-V-1107-32.5' WHERE It_Code = 'AR/101'");
        db.exec("UPDATE Grad_Mast SET Grad_Name = 'BROKEN ORANGE PEKOE' WHERE Code_Grad = 1");
    }
    const QStringList year = {"--from", "01-04-2003", "--to", "31-03-2004"};
    ASSERT_TRUE(report("STKS", year, "pdf", "stks.pdf").startsWith("%PDF-"));
    // When QUILL_SCREENSHOT_DIR is set, the PDF is also copied there; otherwise nothing happens.
    const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) QFile::copy(file("stks.pdf"), QDir(dir).filePath("stks.pdf"));
    QProcess p;
    p.start("pdftotext", {"-layout", file("stks.pdf"), "-"});
    // ASSERT here, since the pages are read right after.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString pages = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(pages.contains("VAL-CTC-V-1107-32.5")) << pages.toStdString();
    EXPECT_TRUE(pages.contains("BROKEN ORANGE PEKOE")) << pages.toStdString();
    const QByteArray text = report("STKS", year, "text", "stks.txt");
    // The text layout cuts the lot code to its first 10 characters and the grade to BROKEN.
    EXPECT_TRUE(text.contains("VAL-CTC-V- ARYA         BROKEN  101"));
}

TEST_F(CliStockReportTest, StockStatementAndLedger) {
    const QStringList year = {"--from", "01-04-2003", "--to", "31-03-2004"};
    const QByteArray text = report("STKS", year, "text", "stks.txt");
    expectGolden(text, "stks_all.txt");
    EXPECT_TRUE(text.contains("STOCK STATEMENT FROM  01/04/2003 TO 31/03/2004"));
    expectGolden(report("STKS", year, "csv", "stks.csv"), "stks_all.csv");
    // Consignment lots only, valued at the effective rate; purchased RD lots to 31 May.
    expectGolden(report("STKS", year + QStringList{"--source", "Consig", "--kind", "RD"}, "csv",
                        "stks_consig.csv"),
                 "stks_consig.csv");
    expectGolden(report("STKS",
                        {"--from", "01-05-2003", "--to", "31-05-2003", "--source", "Purc", "--kind",
                         "RD", "--rate", "Effective"},
                        "csv", "stks_rd.csv"),
                 "stks_purc_rd_may.csv");
    expectGolden(report("STKL",
                        year + QStringList{"--variant", "range", "--item-from", "AR/101",
                                           "--item-to", "CT/55"},
                        "csv", "stkl.csv"),
                 "stkl_range.csv");
}

TEST_F(CliStockReportTest, RegistersAndMasterLists) {
    const QStringList year = {"--from", "01-04-2003", "--to", "31-03-2004"};
    // Registers for the whole year; the text forms also have their headings checked.
    const QByteArray sales = report("SALE", year, "text", "sale.txt");
    expectGolden(sales, "sale_register.txt");
    expectGolden(report("SALE", year, "csv", "sale.csv"), "sale_register.csv");
    expectGolden(report("PURCHASE", year, "csv", "purchase.csv"), "purchase_register.csv");
    const QByteArray returns = report("SALERTN", year, "text", "salertn.txt");
    expectGolden(returns, "salertn_register.txt");
    EXPECT_TRUE(returns.contains("Sales Return Register Report From 01/04/2003 TO 31/03/2004"));
    expectGolden(report("PURCHASERTN", year, "csv", "purrtn.csv"), "purchasertn_register.csv");
    const QByteArray damage =
        report("STDEMAGE", {"--code-from", "1", "--code-to", "1"}, "text", "damage.txt");
    expectGolden(damage, "stdemage.txt");
    EXPECT_TRUE(damage.contains("2ND FLOOR KOLKATA - 700001"));
    expectGolden(report("CONSIGNPEN", {"--code-from", "1", "--code-to", "1"}, "csv", "pen.csv"),
                 "consignpen.csv");
    // Garden codes are text, so the range runs from AR to MK.
    expectGolden(report("GARDEN", {"--code-from", "AR", "--code-to", "MK"}, "csv", "g.csv"),
                 "garden.csv");
    expectGolden(report("GROUP", {"--code-from", "1", "--code-to", "999"}, "csv", "gr.csv"),
                 "group.csv");
    expectGolden(report("PARTY", {"--code-from", "30", "--code-to", "60"}, "csv", "p.csv"),
                 "party.csv");
    expectGolden(report("ITEM", {"--item-from", "A", "--item-to", "Z"}, "csv", "i.csv"),
                 "item.csv");
}

TEST_F(CliStockReportTest, AccountSaleWithAnAnnexure) {
    const QByteArray bytes =
        report("ACSALE", {"--code-from", "AS/1", "--code-to", "AS/1"}, "text", "acsale.txt");
    expectGolden(bytes, "acsale_annexure.txt");
    EXPECT_EQ(bytes.count('\x0c'), 2);  // the sale account and its annexure
    EXPECT_TRUE(bytes.contains("Encl. Annexure"));
    EXPECT_TRUE(bytes.contains("CLAIM RECEIVED FROM TRANSPORTER"));
    // Every addition is added: 3000.00 and 250.00.
    EXPECT_TRUE(bytes.contains("CLAIM RECEIVED FROM TRANSPORT :     3250.00"));
}

// Lots of 1,000 and expenses of 1,200: the consignor owes 200, and the statement says so.
TEST_F(CliStockReportTest, AnAccountSaleThatOwesKeepsItsSign) {
    {
        data::Database db(data::ConnectionSpec::parse(file("Quill.db")));
        // Bill 3 keeps only its first detail line.
        db.exec("DELETE FROM Sales_Detl WHERE Co_Code = 1 AND Bill_No = 3 AND sr_no > 1");
        // Amount is stored as 1000.00 beside the rate 11.1111; the expected −200.00 is 1000.00 −
        // 1200.00.
        db.exec(
            "UPDATE Sales_Detl SET Rate = ?, Amount = ? WHERE Co_Code = 1 AND Bill_No = 3",
            {data::Money::parse("11.1111")->toVariant(), data::Money::fromInt(1000).toVariant()});
        // Clears company 1's stock adjustment and status details, so that the single 1200.00
        // charge inserted below is the only expense.
        db.exec("DELETE FROM Stok_Aduj_Detl WHERE Co_Code = 1");
        db.exec("DELETE FROM Con_Status_Detl WHERE Co_Code = 1");
        db.exec(
            "INSERT INTO Con_Status_Detl (Co_Code, Co_Year, Vch_No, Sr_No, Code_Ac, Amount, "
            "Sign, Sign1) VALUES (1, '03-04', 1, 1, 3, ?, 'L', 'Y')",
            {data::Money::parse("1200")->toVariant()});
    }
    const QByteArray bytes =
        report("ACSALE", {"--code-from", "AS/1", "--code-to", "AS/1"}, "text", "owes.txt");
    // The sign stays on both proceeds lines, and Due From You follows the amount in words too.
    EXPECT_TRUE(bytes.contains("Sale Proceeds Rs. :     -200.00  (Due From You)"))
        << bytes.constData();
    EXPECT_TRUE(bytes.contains("Net Proceeds Rs. :     -200.00  (Due From You)"));
    EXPECT_TRUE(bytes.contains("Rupees : Two Hundred Only (Due From You)"));
    // No annexure is announced for this sale.
    EXPECT_FALSE(bytes.contains("Encl. Annexure"));
}

TEST_F(CliStockReportTest, ShortageRegisters) {
    const QStringList year = {"--from", "01-04-2003", "--to", "31-03-2004"};
    const QByteArray general = report("GENERAL", year, "csv", "general.csv");
    expectGolden(general, "shortage_general.csv");
    EXPECT_FALSE(general.contains("ZZ/1"));  // company 2's lot
    const QByteArray monthly =
        report("IMONTHLY", year + QStringList{"--item-from", "AR/101", "--item-to", "AR/101"},
               "text", "monthly.txt");
    EXPECT_TRUE(monthly.contains("Shortage Monthly Register From 01/04/2003 TO 31/03/2004"));
    EXPECT_TRUE(monthly.contains("AR/101  ARYA BOP  Inv. 101"));
    EXPECT_FALSE(monthly.contains("CT/55"));
}

TEST_F(CliStockReportTest, ConsignmentReports) {
    // Consignment 1 alone in each report.
    const QStringList one = {"--code-from", "1", "--code-to", "1"};
    expectGolden(report("CONSIGN", one, "csv", "consign.csv"), "consign_ledger.csv");
    const QByteArray arrival = report("ARRIVAL", one, "text", "arrival.txt");
    EXPECT_TRUE(arrival.contains("Arrival Report For Sr. No. 1 To Sr. No.1"));
    EXPECT_TRUE(arrival.contains("NORTH BENGAL CARRIERS"));
    const QByteArray toSale = report("CTOS", one, "text", "ctos.txt");
    EXPECT_TRUE(toSale.contains("Consignment 1  Dt. 20-05-2003  HIMALAYAN GROWERS"));
    EXPECT_TRUE(toSale.contains("130500.00"));
}
