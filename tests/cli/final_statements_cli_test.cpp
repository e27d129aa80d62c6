/*
 * Checks the final statements (trial balance, trading account, profit and loss, balance sheet and
 * schedules) through the command line's report command, comparing each output with a golden file
 * in text, CSV, PDF or workbook form. SetUp builds a fresh database in a temporary directory with
 * the schema and the final books. run appends a fixed report date to every report and captures
 * both streams. produce adds an --out path, expects exit 0 and hands back the written file's bytes
 * for expectGolden or for the external tools that read the PDF and the workbook back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/commands.h"
#include "cli/golden_files.h"
#include "data/database.h"
#include "data/schema.h"
#include "support/final_books.h"

using namespace quill;

using quill::test::expectGolden;
using quill::test::goldenPath;

namespace {

class FinalStatementsCli : public ::testing::Test {
  protected:
    void SetUp() override {
        data::Database db(data::ConnectionSpec::parse(QDir(m_dir.path()).filePath("Quill.db")));
        data::ensureSchema(db);
        books = test::fillFinalBooks(db);
    }
    // Same shape as the CLI result used by the other test files: exit code plus the captured
    // output and error text.
    struct Run {
        int rc = -1;
        QString out;
        QString err;
    };
    Run run(const QStringList& args) {
        Run r;
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        r.rc = cli::run(QStringList{"--data-dir", m_dir.path(), "report"} + args +
                            QStringList{"--report-date", "15-04-2004"},
                        out, err);
        out.flush();
        err.flush();
        return r;
    }
    // The file is named inside the temporary directory; the bytes come back empty when it could
    // not be opened.
    QByteArray produce(const QStringList& args, const QString& name) {
        const QString path = QDir(m_dir.path()).filePath(name);
        const Run r = run(args + QStringList{"--out", path});
        EXPECT_EQ(r.rc, 0) << r.err.toStdString();
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir m_dir;
    // The books that fillFinalBooks returns, kept for the life of each test.
    test::FinalBooks books;
};

TEST_F(FinalStatementsCli, TrialBalanceTextAndCsvMatchTheirGoldenFiles) {
    // The same trial balance is produced three ways: group-wise text, plain CSV, and CSV with
    // --closing-only N, kept as the movements golden file.
    const QStringList tb = {"TRBL", "--as-on", "31-03-2004", "--closing-stock", "2500.50"};
    expectGolden(produce(tb + QStringList{"--group-wise", "Y", "--format", "text"}, "trbl.txt"),
                 "trbl_groupwise.txt");
    expectGolden(produce(tb + QStringList{"--format", "csv"}, "trbl.csv"), "trbl.csv");
    expectGolden(produce(tb + QStringList{"--closing-only", "N", "--format", "csv"}, "trbl2.csv"),
                 "trbl_movements.csv");
}

TEST_F(FinalStatementsCli, TShapedBalanceSheetMatchesItsGoldenFile) {
    // The --shares value lists account:percent pairs; 60 + 40 makes the 100 that the refusal cases
    // require.
    const QByteArray bytes =
        produce({"BLSHT", "--as-on", "31-03-2004", "--shape", "T", "--closing-stock", "2500.50",
                 "--shares", "30:60,31:40", "--format", "text"},
                "blsht.txt");
    expectGolden(bytes, "blsht_t_shape.txt");
    // The text output carries printer control bytes and CR LF line endings, so its opening line is
    // checked byte for byte.
    EXPECT_TRUE(bytes.startsWith("\x1b!\x01      \x1b!\x20PLOVER TEA TRADERS\x1b!\x00\r\n"));
    // The trading account heading must appear exactly once in the T-shaped sheet.
    EXPECT_EQ(bytes.count("TRADING ACCOUNT FOR THE YEAR ENDED 31-03-2004"), 1);
}

TEST_F(FinalStatementsCli, StatementsAsCsvMatchTheirGoldenFiles) {
    const QStringList common = {"--as-on", "31-03-2004", "--closing-stock",
                                "2500.50", "--format",   "csv"};
    expectGolden(produce(QStringList{"TRAD"} + common, "trad.csv"), "trad.csv");
    expectGolden(produce(QStringList{"PANDL"} + common, "pandl.csv"), "pandl.csv");
    expectGolden(produce(QStringList{"BLSHT", "--shares", "30:60,31:40"} + common, "blsht.csv"),
                 "blsht_i_shape.csv");
    expectGolden(
        produce(QStringList{"SCHED", "--schedule-from", "A", "--schedule-to", "C"} + common,
                "sched.csv"),
        "sched.csv");
    // The trial balance with --side D goes to its own golden file.
    expectGolden(produce({"TRBL", "--as-on", "31-03-2004", "--closing-stock", "2500.50", "--side",
                          "D", "--format", "csv"},
                         "trbl_double.csv"),
                 "trbl_double.csv");
}

// The trial balance as PDF and as a workbook, read back with the system's tools.
TEST_F(FinalStatementsCli, TrialBalancePdfAndWorkbookReadBack) {
    const QStringList tb = {"TRBL",    "--as-on",      "31-03-2004", "--closing-stock",
                            "2500.50", "--group-wise", "Y"};
    const QString pdf = QDir(m_dir.path()).filePath("tb.pdf");
    // produce writes to the same path held in pdf, so a non-empty result means pdftotext has a
    // file to read.
    ASSERT_FALSE(produce(tb + QStringList{"--format", "pdf"}, "tb.pdf").isEmpty());
    QProcess text;
    // -layout keeps the page's columns and "-" sends the text to standard output; if the tool
    // cannot run, the wait fails and the ASSERT stops the test.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(page.contains("TRIAL BALANCE AS ON 31/03/2004")) << page.toStdString();
    EXPECT_TRUE(page.contains("RAM PRASAD CAPITAL"));
    // Both totals, the closing stock included, grouped the Indian way on the page.
    EXPECT_TRUE(page.contains("1,68,751.00"));

    const QString book = QDir(m_dir.path()).filePath("tb.xlsx");
    ASSERT_FALSE(produce(tb + QStringList{"--format", "xlsx"}, "tb.xlsx").isEmpty());
    QProcess unzip;
    // A workbook is a zip archive; unzip -p prints the first sheet's XML, where cell values are
    // stored as plain numbers without grouping.
    unzip.start("unzip", {"-p", book, "xl/worksheets/sheet1.xml"});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QByteArray sheet = unzip.readAllStandardOutput();
    // Only the first 400 bytes of the sheet are printed on failure.
    EXPECT_TRUE(sheet.contains("<v>72750.5</v>")) << sheet.left(400).toStdString();
}

TEST_F(FinalStatementsCli, RefusalsAndWrongOptions) {
    struct Case {
        QStringList args;
        int rc;
        const char* err;
    };
    // Bad option values exit with 2 and refusals with 1; an unknown account in --shares counts as
    // a refusal, a share without a percent as a bad value. Messages are matched with contains, so
    // text around them does not matter.
    const std::vector<Case> cases = {
        {{"BLSHT", "--shares", "30:60", "--format", "text"}, 1, "The profit shares must total 100"},
        {{"TRBL", "--side", "X", "--format", "text"}, 2, "Bad value for --side"},
        {{"SCHED", "--schedule-to", "B", "--format", "text"},
         1,
         "Please Enter the From Value of Schedule...."},
        {{"BLSHT", "--shares", "30:60,31", "--format", "text"}, 2, "Bad share for --shares"},
        {{"BLSHT", "--shares", "30:60,777:40", "--format", "text"}, 1, "Account 777 Not Found"},
    };
    for (const Case& c : cases) {
        const Run r = run(c.args);
        EXPECT_EQ(r.rc, c.rc) << c.args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.err))) << r.err.toStdString();
    }
}

}  // namespace
