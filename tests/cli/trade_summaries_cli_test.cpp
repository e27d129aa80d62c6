/*
 * Runs the purchase-to-sale, gardenwise and partywise garden summaries through the command line on
 * the stock books, comparing text and CSV output with golden files, and checks how bad option sets
 * are refused. report fixes company 1, year 03-04, the whole year's dates and the report date,
 * writes to a file named after the code and format, and appends the caller's options last. run
 * passes raw arguments untouched, which the refusal test uses to build incomplete commands.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/commands.h"
#include "cli/golden_files.h"
#include "data/database.h"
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

// The stock books (tests/support/stock_books.h): company 1 bought lots 1-3 on purchases 1 and
// 2, holds lot 4 from the item master and ten consigned lots; company 2 repeats lot 1 (ZZ/1,
// MAKAIBARI) and sells it on its bill 1 to party 30.
class TradeSummariesCliTest : public ::testing::Test {
  protected:
    // Each test starts on a new database file holding the schema and the stock books.
    void SetUp() override {
        data::Database db(data::ConnectionSpec::parse(QDir(m_dir.path()).filePath("Quill.db")));
        data::ensureSchema(db);
        test::fillStockBooks(db);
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
    // Company 1, 03-04, over the year; the report's bytes.
    QByteArray report(const QString& code, const QStringList& options, const QString& format) {
        // The code and format name the output file, so each report written in a test has its own
        // file.
        const QString out = QDir(m_dir.path()).filePath(code + "." + format);
        const CliRun r =
            run(QStringList{"report", code, "--company", "1", "--year", "03-04", "--from",
                            "01-04-2003", "--to", "31-03-2004", "--report-date", "15-04-2004",
                            "--format", format, "--out", out} +
                options);
        EXPECT_EQ(r.rc, 0) << code.toStdString() << ": " << r.err.toStdString();
        QFile f(out);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(TradeSummariesCliTest, PurchaseToSaleText) {
    const QByteArray bytes = report("PTOS", {"--code-from", "1", "--code-to", "2"}, "text");
    expectGolden(bytes, "ptos.txt");
    EXPECT_TRUE(bytes.contains("Purchase to Sale From 01/04/2003 TO 31/03/2004"));
    // Company 2's purchase 1 (lot ZZ/1) is not company 1's.
    EXPECT_FALSE(bytes.contains("ZZ/1"));
    EXPECT_FALSE(bytes.contains("X/1"));
}

TEST_F(TradeSummariesCliTest, GardenSummaryText) {
    // The first call gives only --all-gardens, and its golden file is the purchase one; the second
    // asks for the consignment detail of garden CT as CSV.
    const QByteArray purchase = report("GARDWISESUM", {"--all-gardens"}, "text");
    expectGolden(purchase, "gardwisesum_purchase.txt");
    EXPECT_TRUE(purchase.contains("Gardenwise Summary"));
    const QByteArray consignment =
        report("GARDWISESUM", {"--detail", "Consignment", "--garden", "CT"}, "csv");
    expectGolden(consignment, "gardwisesum_consignment_ct.csv");
}

TEST_F(TradeSummariesCliTest, PartyGardenSummaryCsv) {
    const QByteArray all =
        report("PGWISESUM", {"--code-from", "30", "--code-to", "31", "--all-gardens"}, "csv");
    expectGolden(all, "pgwisesum_all.csv");
    // A single garden is checked only by its heading, with no golden file.
    const QByteArray one =
        report("PGWISESUM", {"--code-from", "30", "--code-to", "31", "--garden", "MK"}, "text");
    EXPECT_TRUE(one.contains("Partywise Summary For 01/04/2003"));
}

TEST_F(TradeSummariesCliTest, RefusalsAndWrongOptions) {
    // base ends with "--code-from", so each call supplies that value first.
    const QStringList base = {"report", "PGWISESUM", "--company", "1",          "--year",
                              "03-04",  "--format",  "csv",       "--code-from"};
    // A valid range with no garden chosen is refused with 1; a reversed range is refused even with
    // --all-gardens.
    CliRun r = run(base + QStringList{"30", "--code-to", "31"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.err.contains("Please Select Garden...")) << r.err.toStdString();
    r = run(base + QStringList{"31", "--code-to", "30", "--all-gardens"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.err.contains("Please Enter Proper Code Range...")) << r.err.toStdString();
    r = run(base + QStringList{"30", "--code-to", "31", "--garden", "XX"});
    EXPECT_EQ(r.rc, 2);
    EXPECT_TRUE(r.err.contains("There is no garden XX")) << r.err.toStdString();
    // An unknown garden, or a named garden together with --all-gardens, is an option error with 2;
    // the second case's message is not checked.
    r = run(base + QStringList{"30", "--code-to", "31", "--garden", "AR", "--all-gardens"});
    EXPECT_EQ(r.rc, 2);
    // The purchase-to-sale report refuses a reversed code range with 1, like the other reports.
    r = run({"report", "PTOS", "--company", "1", "--year", "03-04", "--format", "csv",
             "--code-from", "2", "--code-to", "1"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.err.contains("Please Enter Proper Code Range...")) << r.err.toStdString();
}
