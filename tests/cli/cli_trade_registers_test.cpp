// The Detail and Summary choices of the trade registers through the command line, on the
// stock books of tests/support/stock_books.h.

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

// One command-line run: the exit code and the full text of both streams; rc starts at -1 so a run
// that never sets it cannot pass as success.
struct CliRun {
    int rc = -1;
    QString out;
    QString err;
};

class CliTradeRegistersTest : public ::testing::Test {
  protected:
    // Each test gets its own database file under a new temporary directory; the Database object
    // goes out of scope at the end of SetUp, and cli::run opens the same Quill.db again through
    // --data-dir.
    void SetUp() override {
        data::Database db(data::ConnectionSpec::parse(QDir(m_dir.path()).filePath("Quill.db")));
        data::ensureSchema(db);
        test::fillStockBooks(db);
    }
    // The caller's options come right after "report", so the report code must be their first item;
    // company 1, year 03-04, the report date, text format and the output file are appended after
    // them.
    CliRun run(const QStringList& options) {
        CliRun r;
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        r.rc = cli::run(QStringList{"--data-dir", m_dir.path(), "report"} + options +
                            QStringList{"--company", "1", "--year", "03-04", "--report-date",
                                        "15-04-2004", "--format", "text", "--out", file()},
                        out, err);
        // QTextStream buffers its writes, so both streams are flushed before the strings are read.
        out.flush();
        err.flush();
        return r;
    }
    // The text of a register of company 1, 03-04.
    QByteArray report(const QStringList& options) {
        // An unwritten or unreadable file gives empty bytes, so the golden comparison fails
        // instead of the test crashing.
        const CliRun r = run(options);
        EXPECT_EQ(r.rc, 0) << r.err.toStdString();
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every run in a test writes the same file name; the refusal cases never read it.
    QString file() const { return QDir(m_dir.path()).filePath("register.txt"); }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(CliTradeRegistersTest, SalesDetailPartyWise) {
    const QByteArray bytes =
        report({"SALE", "--variant", "detail", "--choice", "party wise", "--code-from", "30",
                "--code-to", "31", "--from", "01-06-2003", "--to", "30-06-2003"});
    expectGolden(bytes, "sale_detail_party.txt");
    // The party choice takes every bill of the parties, whatever the dates.
    EXPECT_TRUE(bytes.contains("Sale Detail Report (Party Wise) From 01/06/2003 TO 30/06/2003"));
    // Both dates lie outside the June range asked for, so their presence shows the dates do not
    // filter this choice.
    EXPECT_TRUE(bytes.contains("15-05-2003"));
    EXPECT_TRUE(bytes.contains("10-07-2003"));
    EXPECT_FALSE(bytes.contains("ZZ/1"));  // company 2's bill on lot number 1
}

// The variant and choice appear in different cases across these tests ("Summary", "detail", "Item
// Wise", "party wise"), and each test expects them to be accepted.
TEST_F(CliTradeRegistersTest, SalesSummaryItemWise) {
    const QByteArray bytes = report({"SALE", "--variant", "Summary", "--choice", "Item Wise",
                                     "--item-from", "AR/101", "--item-to", "CT/301"});
    expectGolden(bytes, "sale_summary_item.txt");
    // No --from or --to is given, yet the heading starts at 01/04/2003; only the start of the
    // heading is checked.
    EXPECT_TRUE(bytes.contains("Sale Summary Report (Item Wise) From 01/04/2003 TO"));
}

TEST_F(CliTradeRegistersTest, PurchaseDetailDateWise) {
    const QByteArray bytes = report({"PURCHASE", "--variant", "detail", "--choice", "Date Wise",
                                     "--from", "01-04-2003", "--to", "31-03-2004"});
    expectGolden(bytes, "purchase_detail_date.txt");
    EXPECT_TRUE(bytes.contains("Purchase Detail Report (Date Wise) From 01/04/2003 TO 31/03/2004"));
}

TEST_F(CliTradeRegistersTest, PurchaseReturnSummaryCategoryWise) {
    const QByteArray bytes =
        report({"PURCHASERTN", "--variant", "summary", "--choice", "category wise", "--from",
                "01-04-2003", "--to", "31-03-2004", "--code-from", "99", "--code-to", "1"});
    expectGolden(bytes, "purchasertn_summary_category.txt");
    // The category choice ignores the party range, even a reversed one.
    EXPECT_TRUE(bytes.contains("OGS"));
}

// Each case checks the exit code and the whole error text, trailing newline included. A missing
// party range and a reversed one (31 to 30) give the same message, and so do the reversed item
// codes CT/55 to AR/101. A choice the report does not have is named back in the message.
TEST_F(CliTradeRegistersTest, Refusals) {
    struct Case {
        QStringList options;
        int rc;
        const char* err;
    };
    const std::vector<Case> cases = {
        {{"SALE", "--variant", "detail", "--choice", "party wise"},
         1,
         "Please Enter Proper Code Range...\n"},
        {{"SALE", "--variant", "detail", "--choice", "party wise", "--code-from", "31", "--code-to",
          "30"},
         1,
         "Please Enter Proper Code Range...\n"},
        {{"SALE", "--variant", "summary", "--choice", "item wise", "--item-from", "CT/55",
          "--item-to", "AR/101"},
         1,
         "Please Enter Proper Code Range...\n"},
        {{"PURCHASE", "--variant", "detail", "--choice", "broker wise", "--code-from", "50",
          "--code-to", "50"},
         1,
         "There is no choice broker wise of the report PURCHASE (Detail)\n"},
    };
    // The joined options are printed on failure to show which case broke.
    for (const Case& c : cases) {
        const CliRun r = run(c.options);
        EXPECT_EQ(r.rc, c.rc) << c.options.join(' ').toStdString();
        EXPECT_EQ(r.err.toStdString(), c.err) << c.options.join(' ').toStdString();
    }
}
