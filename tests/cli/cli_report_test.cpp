/*
 * Drives cli::run through the general ledger, bank book and payment voucher reports on books that
 * SetUp creates in a temporary database. Text and CSV output are checked against golden files, and
 * PDF and workbook output are read back with pdftotext and unzip. CliReportTest fills the report
 * books and builds the main-ledger command, which most tests vary by format and output path.
 * CliBooksTest first runs that SetUp and then adds money vouchers to the same books. Each run
 * passes --data-dir so the CLI works on the test's own folder, and collects the exit code and both
 * streams. Further tests check refusals, unwritable and missing folders, with their exit codes,
 * messages and the absence of written files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/commands.h"
#include "cli/golden_files.h"
#include "data/database.h"
#include "data/schema.h"
#include "support/report_books.h"

using namespace quill;

using quill::test::expectGolden;
using quill::test::goldenPath;

namespace {

struct CliRun {
    int rc = -1;
    QString out;
    QString err;
};

// Returns an empty array for a file that cannot be opened.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A tool of the system (pdftotext, unzip) run on a file; its standard output.
QByteArray tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // waitForFinished returns false both on a 30-second timeout and for a program that never
    // started; both give an empty result, so later checks fail instead of hanging.
    if (!p.waitForFinished(30000)) return {};
    return p.readAllStandardOutput();
}

// books keeps what fillReportBooks returns, so that CliBooksTest can hand it on to fillMoneyBooks.
class CliReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data::Database db(data::ConnectionSpec::parse(QDir(m_dir.path()).filePath("Quill.db")));
        data::ensureSchema(db);
        books = test::fillReportBooks(db);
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
    // The branch's "Main" ledger: both accounts of the main code 20, from June.
    QStringList ledger(const QString& format, const QString& out) const {
        // --format and --out come last, so dropping the list's last two entries removes the output
        // file.
        return {"report",     "LEDR",       "--variant", "main",       "--company",
                "1",          "--year",     "03-04",     "--account",  "21",
                "--from",     "01-06-2003", "--to",      "31-03-2004", "--report-date",
                "15-04-2004", "--format",   format,      "--out",      out};
    }

    QTemporaryDir m_dir;
    test::ReportBooks books;
};

}  // namespace

TEST_F(CliReportTest, MainLedgerAsTextMatchesItsGoldenFile) {
    const CliRun r = run(ledger("text", file("ledger.txt")));
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    // The page count in the message agrees with the three form feeds checked below.
    EXPECT_EQ(
        r.out.toStdString(),
        ("Wrote General Ledger Report (3 pages) to " + file("ledger.txt") + "\n").toStdString());
    const QByteArray bytes = readAll(file("ledger.txt"));
    expectGolden(bytes, "ledr_main.txt");
    // The printer's codes: elite pitch first, the company name emphasised, a form feed per page.
    EXPECT_TRUE(bytes.startsWith("\x1b!\x01"));
    // The explicit length is needed because the bytes hold a NUL: 3 bytes of code, 18 of name, 3
    // more of code and 2 of line end make 26. Without it the array would end at the NUL.
    EXPECT_TRUE(bytes.contains(QByteArray("\x1b!\x18PLOVER TEA TRADERS\x1b!\x00\r\n", 26)));
    EXPECT_EQ(bytes.count('\x0c'), 3);
}

TEST_F(CliReportTest, MainLedgerAsCsvMatchesItsGoldenFile) {
    const CliRun r = run(ledger("csv", file("ledger.csv")));
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    expectGolden(readAll(file("ledger.csv")), "ledr_main.csv");

    // Without --out the CSV goes to standard output.
    QStringList args = ledger("csv", QString());
    // Drops the empty path, then --out itself.
    args.removeLast();
    args.removeLast();
    const CliRun stdoutRun = run(args);
    ASSERT_EQ(stdoutRun.rc, 0) << stdoutRun.err.toStdString();
    // Standard output carries, byte for byte, what the file run wrote.
    EXPECT_EQ(stdoutRun.out.toUtf8(), readAll(file("ledger.csv")));
}

// The PDF's pages and the workbook's cells, read back with the system's own tools.
TEST_F(CliReportTest, MainLedgerAsPdfAndWorkbookHoldTheFigures) {
    // Skips rather than fails where either tool is absent.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
        QStandardPaths::findExecutable("unzip").isEmpty())
        GTEST_SKIP() << "pdftotext and unzip are needed (scripts/setup.sh installs them)";

    const CliRun pdf = run(ledger("pdf", file("ledger.pdf")));
    ASSERT_EQ(pdf.rc, 0) << pdf.err.toStdString();
    // Checks the PDF header bytes before handing the file to pdftotext.
    EXPECT_TRUE(readAll(file("ledger.pdf")).startsWith("%PDF-"));
    const QString pages =
        QString::fromUtf8(tool("pdftotext", {"-layout", file("ledger.pdf"), "-"}));
    EXPECT_EQ(pages.count(QChar(0x0c)), 3);  // pdftotext ends each page with a form feed
    // Amounts on the PDF's pages have their digits grouped the Indian way.
    for (const char* text :
         {"PLOVER TEA TRADERS", "LEDGER REPORT FROM 01/06/2003 TO 31/03/2004", "Date :15-04-2004",
          "Page 3", "SHREE TEA HOUSE, SILIGURI", "SHREE TEA HOUSE BRANCH, JALPAIGURI",
          "16,119.75 Dr", "19,762.00 Dr", "Balance c/f", "Balance b/f",
          "C.N. No. 89 Dt. 14-06-2003", "52,854.50", "18,477.50 Dr", "Grand Total"})
        EXPECT_TRUE(pages.contains(QLatin1String(text))) << text;
    EXPECT_FALSE(pages.contains("HILL VIEW"));

    const CliRun xlsx = run(ledger("xlsx", file("ledger.xlsx")));
    ASSERT_EQ(xlsx.rc, 0) << xlsx.err.toStdString();
    // unzip -p writes one member of the workbook's zip archive to standard output.
    const QString sheet =
        QString::fromUtf8(tool("unzip", {"-p", file("ledger.xlsx"), "xl/worksheets/sheet1.xml"}));
    const QString strings =
        QString::fromUtf8(tool("unzip", {"-p", file("ledger.xlsx"), "xl/sharedStrings.xml"}));
    // An empty sheet would make every pattern check below fail for an unrelated reason, so it
    // stops the test first.
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_TRUE(strings.contains("SHREE TEA HOUSE, SILIGURI"));
    EXPECT_TRUE(strings.contains("LEDGER REPORT FROM 01/06/2003 TO 31/03/2004"));
    // Amounts are numbers, not texts: the opening debit, a sale, the group total, the closing
    // balance (a debit, positive) and a credit.
    for (const char* value : {"16119.75", "1592.25", "52854.5", "18477.5", "1229.5"})
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("<c r=\"[A-Z]+[0-9]+\"( s=\"[0-9]+\")?><v>%1</v></c>")
                                   .arg(QRegularExpression::escape(QLatin1String(value))))
                .match(sheet)
                .hasMatch())
            << value;
    // The first detail line's date is a date: a serial number (2003-06-01 is 37773).
    EXPECT_TRUE(sheet.contains("<v>37773</v>"));
    const QString styles =
        QString::fromUtf8(tool("unzip", {"-p", file("ledger.xlsx"), "xl/styles.xml"}));
    // A positive amount shows with Dr, a negative one with Cr, and zero plain.
    EXPECT_TRUE(styles.contains("formatCode=\"0.00&quot; Dr&quot;;0.00&quot; Cr&quot;;0.00\""))
        << styles.toStdString();
    // A debit amount stays a number and shows its digits grouped the Indian way.
    const QRegularExpressionMatch indian =
        QRegularExpression(
            QStringLiteral("<numFmt numFmtId=\"([0-9]+)\" formatCode=\"%1\"")
                .arg(QRegularExpression::escape(
                    "[&gt;=10000000]##\\,##\\,##\\,##0.00;[&gt;=100000]##\\,##\\,##0.00;"
                    "##,##0.00")))
            .match(styles);
    // The three sections group by size: at 10000000 and above as ##,##,##,##0.00, at 100000 and
    // above as ##,##,##0.00, otherwise as ##,##0.00. So 52854.5 shows as 52,854.50 and 1234567 as
    // 12,34,567.00.
    ASSERT_TRUE(indian.hasMatch()) << styles.toStdString();
    // Captures the style index s of the cell holding 52854.5, the group total.
    const QRegularExpressionMatch cell =
        QRegularExpression(
            QStringLiteral("<c r=\"[A-Z]+[0-9]+\" s=\"([0-9]+)\"><v>52854.5</v></c>"))
            .match(sheet);
    ASSERT_TRUE(cell.hasMatch());
    const QString xfs =
        styles.section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0);
    const QStringList xf = xfs.split(QStringLiteral("<xf "));
    const int index = cell.captured(1).toInt() + 1;  // split leaves the list's opening first
    ASSERT_LT(index, xf.size());
    // This relies on numFmtId being the first attribute written in each <xf>; for example, style 0
    // is xf[1].
    EXPECT_TRUE(xf[index].startsWith(QStringLiteral("numFmtId=\"%1\"").arg(indian.captured(1))))
        << xf[index].toStdString();
}

// Exit 1 is a refusal by the report's own checks; exit 2 is a command the CLI cannot place, such
// as an unknown report, or the last case, whose message is left unchecked. Main is accepted like
// the main used elsewhere, while Monthly is no variant of LEDR, and 01-04-2004 lies past the end
// of year 03-04.
TEST_F(CliReportTest, Refusals) {
    struct Case {
        QStringList args;
        int rc;
        const char* err;
    };
    const QStringList common = {"--company", "1", "--year", "03-04", "--format", "text"};
    const std::vector<Case> cases = {
        {QStringList{"report", "LEDR", "--variant", "Main"} + common, 1,
         "Please Select Party...\n"},
        {QStringList{"report", "LEDR", "--variant", "Main", "--account", "20", "--from",
                     "01-04-2004"} +
             common,
         1, "Enter Proper Date...\n"},
        {QStringList{"report", "LEDR", "--variant", "Monthly", "--account", "20"} + common, 1,
         "There is no variant Monthly of the report LEDR\n"},
        {QStringList{"report", "NOSUCH"} + common, 2, "There is no report NOSUCH\n"},
        {QStringList{"report", "LEDR", "--company", "1", "--year", "03-04", "--format", "pdf"}, 2,
         nullptr},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.rc, c.rc) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        if (c.err) {
            EXPECT_EQ(r.err.toStdString(), c.err) << c.args.join(' ').toStdString();
        }
        // None of these refusals writes to standard output.
        EXPECT_TRUE(r.out.isEmpty()) << c.args.join(' ').toStdString();
    }
}

TEST_F(CliReportTest, AFolderThatCannotBeWrittenGetsNoFile) {
    // A plain file where the folder should be, and (for a user the system holds to folder
    // permissions) a read-only folder: a clear message and nothing written.
    const QString plain = file("plain");
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString locked = file("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    // The owner may read and enter the folder but not write to it.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QStringList folders = {plain};
    // The locked folder joins the cases only where the permission really holds; the plain file
    // always does.
    if (!QFileInfo(locked).isWritable()) folders << locked;
    for (const QString& folder : folders) {
        for (const char* format : {"text", "csv", "pdf", "xlsx"}) {
            const QString name = QStringLiteral("ledger.") + format;
            // A path under the plain file names a folder that is really a file.
            const CliRun r = run(ledger(format, folder + "/" + name));
            EXPECT_EQ(r.rc, 1) << format;
            EXPECT_EQ(r.err.toStdString(), ("The folder " + folder + " cannot be written; " + name +
                                            " was not written.\n")
                                               .toStdString());
        }
    }
    // Hidden is included so that a leftover temporary file would be caught as well.
    EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The plain file keeps its zero length.
    EXPECT_EQ(QFileInfo(plain).size(), 0);

    // A folder that does not exist gets its own message, and none of its parents is made.
    const CliRun missing = run(ledger("text", file("no/such/folder/ledger.txt")));
    EXPECT_EQ(missing.rc, 1);
    EXPECT_EQ(missing.err.toStdString(), ("The folder " + file("no/such/folder") +
                                          " does not exist; ledger.txt was not written.\n")
                                             .toStdString());
    EXPECT_FALSE(QFileInfo::exists(file("no")));
}

namespace {

// The books with bank, cash and journal vouchers of April and May 2003.
class CliBooksTest : public CliReportTest {
  protected:
    // The base SetUp runs first, so fillMoneyBooks adds to the books it made and can use its
    // result.
    void SetUp() override {
        CliReportTest::SetUp();
        data::Database db(data::ConnectionSpec::parse(QDir(m_dir.path()).filePath("Quill.db")));
        test::fillMoneyBooks(db, books);
    }
    // April and May 2003, dated 01-06-2003; each test appends its own options.
    QStringList common(const QString& code) const {
        return {"report", code,         "--company", "1",          "--year",        "03-04",
                "--from", "01-04-2003", "--to",      "31-05-2003", "--report-date", "01-06-2003"};
    }
};

}  // namespace

TEST_F(CliBooksTest, TextLedgerMatchesItsGoldenFile) {
    const CliRun r =
        run(common("LEDR") + QStringList{"--variant", "range", "--code-from", "20", "--code-to",
                                         "32", "--format", "text", "--out", file("ledger.txt")});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    const QByteArray bytes = readAll(file("ledger.txt"));
    expectGolden(bytes, "ledr_range.txt");
    EXPECT_TRUE(bytes.startsWith("\x1b!\x01"));
    EXPECT_GE(bytes.count('\x0c'), 1);  // 59 lines a page
}

TEST_F(CliBooksTest, BankBookMatchesItsGoldenFiles) {
    const CliRun text = run(common("BNBK") + QStringList{"--account", "30", "--format", "text",
                                                         "--out", file("bank.txt")});
    ASSERT_EQ(text.rc, 0) << text.err.toStdString();
    expectGolden(readAll(file("bank.txt")), "bnbk.txt");
    const CliRun csv = run(common("BNBK") + QStringList{"--account", "30", "--format", "csv",
                                                        "--out", file("bank.csv")});
    ASSERT_EQ(csv.rc, 0) << csv.err.toStdString();
    expectGolden(readAll(file("bank.csv")), "bnbk.csv");
    // Without the bank: the form's refusal.
    const CliRun none = run(common("BNBK") + QStringList{"--format", "text"});
    EXPECT_EQ(none.rc, 1);
    EXPECT_EQ(none.err.toStdString(), "Please Select Book Account...\n");
}

TEST_F(CliBooksTest, PaymentVoucherPrintMatchesItsGoldenFile) {
    // Payment vouchers 1 to 3 of bank account 30, one copy each.
    const CliRun r = run({"report", "BPMT", "--company", "1", "--year", "03-04", "--account", "30",
                          "--code-from", "1", "--code-to", "3", "--copies", "1", "--format", "text",
                          "--out", file("bpmt.txt")});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    const QByteArray bytes = readAll(file("bpmt.txt"));
    expectGolden(bytes, "bpmt.txt");
    // The literal breaks after \x1b so that C is not read as a further hex digit, and the length 4
    // keeps the trailing NUL.
    EXPECT_TRUE(
        bytes.startsWith(QByteArray("\x1b"
                                    "C\x00\x06",
                                    4)));
    EXPECT_EQ(bytes.count('\x0c'), 3);  // seven entries on two pages, then one of one entry
}
