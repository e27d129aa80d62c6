/*
 * Runs lot and consignment reports through the command line against the books that fillLotBooks
 * writes into a fresh schema for each test. SetUp builds the database in the test's own temporary
 * directory, and run() points cli::run at that directory. report() supplies company 1, year 04-05,
 * report date 31-07-2004, the format and an output path named after the code, then returns the
 * file's bytes. Each test compares those bytes with golden files and looks for lines that carry
 * the lots' figures. It also checks the exit codes and messages of refused requests.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/commands.h"
#include "cli/golden_files.h"
#include "data/database.h"
#include "data/schema.h"
#include "support/lot_books.h"

using namespace quill;

using quill::test::expectGolden;
using quill::test::goldenPath;

namespace {

// Exit code and captured streams of one cli::run call; rc holds -1 until run returns.
struct CliRun {
    int rc = -1;
    QString out;
    QString err;
};

// The lot books (tests/support/lot_books.h): CN01 of 17 chests sold, damaged and carried by
// the Part A/c. AS/1 into CN02; bought lots of P1, P2 and P3 sold, returned and damaged.
class CliLotReportsTest : public ::testing::Test {
  protected:
    // m_dir is created with the fixture, so each test gets new books and no test sees another's
    // reports.
    void SetUp() override {
        data::Database db(data::ConnectionSpec::parse(QDir(m_dir.path()).filePath("Quill.db")));
        data::ensureSchema(db);
        test::fillLotBooks(db);
    }
    // The flushes move the QTextStream buffers into r.out and r.err before r is returned.
    CliRun run(const QStringList& args) {
        CliRun r;
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        r.rc = cli::run(QStringList{"--data-dir", m_dir.path()} + args, out, err);
        out.flush();
        err.flush();
        return r;
    }
    // Company 1, 04-05; the report's bytes.
    QByteArray report(const QString& code, const QStringList& options, const QString& format) {
        // The file is named code.format, so a second report of the same code and format in one
        // test overwrites the first.
        const QString out = QDir(m_dir.path()).filePath(code + "." + format);
        const CliRun r =
            run(QStringList{"report", code, "--company", "1", "--year", "04-05", "--report-date",
                            "31-07-2004", "--format", format, "--out", out} +
                options);
        EXPECT_EQ(r.rc, 0) << code.toStdString() << ": " << r.err.toStdString();
        QFile f(out);
        // An unopenable file gives empty bytes, so the caller's contains() checks fail instead of
        // crashing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir m_dir;
};

}  // namespace

// CN01: 17 received = 12 sold + 1 damaged (20.5 kg, as its voucher) + 4 carried to CN02; the
// bills by their own numbers.
TEST_F(CliLotReportsTest, ConsignmentLedgerAndConsignmentToSale) {
    // Both consignments are in range, so CN01's carry out and CN02's receipt appear in the same
    // ledger.
    const QStringList both = {"--code-from", "CN01", "--code-to", "CN02"};
    const QByteArray ledger = report("CONSIGN", both, "csv");
    expectGolden(ledger, "consign_carry.csv");
    EXPECT_TRUE(ledger.contains(",Carried to CN02,"));
    EXPECT_TRUE(ledger.contains(",Damage D1,VAL-BOP-V202-20.0,,1,20.5,0.5,1230.00"));
    const QByteArray toSale = report("CTOS", both, "text");
    expectGolden(toSale, "ctos_numbers.txt");
    EXPECT_TRUE(toSale.contains(" S2 "));
    // The garden-wise summary for the whole year must show VALLEY with its 17 chests.
    EXPECT_TRUE(report("GARDWISESUM",
                       {"--detail", "Consignment", "--all-gardens", "--from", "01-04-2004", "--to",
                        "31-03-2005"},
                       "csv")
                    .contains("VALLEY,VAL,2,17,338.5,"));
}

TEST_F(CliLotReportsTest, DamageOfABoughtLot) {
    // Damage D2 is of a bought lot, so it is shown against Purchase P1 and never as a consignment.
    const QByteArray damage = report("STDEMAGE", {"--code-from", "D2", "--code-to", "D2"}, "text");
    expectGolden(damage, "stdemage_purchase.txt");
    EXPECT_TRUE(damage.contains("  Purchase P1"));
    EXPECT_FALSE(damage.contains("Consignment"));
}

// Every CSV writes its dates yyyy-MM-dd, the Date Wise register's day headings too.
TEST_F(CliLotReportsTest, CsvDatesAreOneFormat) {
    const QByteArray detail = report("SALE",
                                     {"--variant", "detail", "--choice", "Date Wise", "--from",
                                      "01-04-2004", "--to", "31-05-2004"},
                                     "csv");
    expectGolden(detail, "sale_detail_date.csv");
    EXPECT_TRUE(detail.contains("\n2004-04-20,S1,CITY BLENDERS,"));
    // No field is a date written otherwise (a heading's text may name a date in its words).
    const QRegularExpression dmy(QStringLiteral("(^|[\\n,])\\d\\d[-/]\\d\\d[-/]\\d{4}($|[\\n,])"));
    // dmy matches only a whole field (bounded by line start, newline or comma) in dd-mm-yyyy or
    // dd/mm/yyyy form, so a date named inside heading words is allowed.
    EXPECT_FALSE(QString::fromUtf8(detail).contains(dmy));
    const std::pair<const char*, QStringList> others[] = {
        {"LOTTRACE", {"--item-from", "A", "--item-to", "Z"}},
        {"STKAGE", {"--as-on", "31-07-2004"}},
        {"IDAILY",
         {"--item-from", "A", "--item-to", "Z", "--from", "01-04-2004", "--to", "31-07-2004"}},
        {"CONSIGN", {"--code-from", "CN01", "--code-to", "CN02"}}};
    for (const auto& [code, options] : others) {
        const QByteArray csv = report(code, options, "csv");
        // More than two newlines ensures the CSV has data rows, so an empty or header-only file
        // can't pass the date check vacuously.
        EXPECT_GT(csv.count('\n'), 2) << code;
        EXPECT_FALSE(QString::fromUtf8(csv).contains(dmy)) << code << "\n" << csv.toStdString();
    }
}

// A lot's life: X (CN01) and the lot X2 (CN02) it became; through every output.
TEST_F(CliLotReportsTest, LotTrace) {
    const QStringList x = {"--item-from", "VAL-CTC-V201-20.0", "--item-to", "VAL-CTC-V201-20.0"};
    const QByteArray text = report("LOTTRACE", x, "text");
    expectGolden(text, "lottrace_x.txt");
    EXPECT_TRUE(text.contains("Lot Trace From VAL-CTC-V201-20.0 TO VAL-CTC-V201-20.0"));
    EXPECT_TRUE(text.contains("Carried to CN02"));
    EXPECT_TRUE(text.contains("Brought from CN01"));
    EXPECT_TRUE(text.contains("20.0 Kg/Chest  Consignment CN02"));
    expectGolden(report("LOTTRACE", {"--item-from", "A", "--item-to", "Z"}, "csv"),
                 "lottrace_all.csv");
    // PDF output starts with "%PDF", and xlsx, being a zip archive, starts with "PK".
    EXPECT_TRUE(report("LOTTRACE", x, "pdf").startsWith("%PDF"));
    EXPECT_TRUE(report("LOTTRACE", x, "xlsx").startsWith("PK"));
    // Without an item range the report is refused with exit code 1 and exactly this message.
    const CliRun refused =
        run({"report", "LOTTRACE", "--company", "1", "--year", "04-05", "--format", "csv"});
    EXPECT_EQ(refused.rc, 1);
    EXPECT_EQ(refused.err.toStdString(), "Please Enter Proper Code Range...\n");
}

TEST_F(CliLotReportsTest, StockAgeing) {
    const QByteArray lots =
        report("STKAGE", {"--as-on", "31-07-2004", "--rate", "Effective"}, "text");
    expectGolden(lots, "stkage_lots.txt");
    EXPECT_TRUE(lots.contains("Stock Ageing As On 31/07/2004"));
    EXPECT_TRUE(lots.contains("91 - 180 Days"));
    // With custom age slots 15,45,100,200 the CSV is pinned by its own golden file.
    expectGolden(report("STKAGE", {"--as-on", "31-07-2004", "--age-days", "15,45,100,200"}, "csv"),
                 "stkage_slots.csv");
    const QByteArray open = report(
        "STKAGE", {"--variant", "open consignments", "--as-on", "31-07-2004", "--open-days", "100"},
        "csv");
    expectGolden(open, "stkage_open.csv");
    EXPECT_TRUE(open.contains("CN02,2004-05-11,2004-04-10,VALLEY ESTATE,112,4,3,"));
    EXPECT_TRUE(report("STKAGE", {"--as-on", "31-07-2004"}, "pdf").startsWith("%PDF"));
    EXPECT_TRUE(report("STKAGE", {"--as-on", "31-07-2004"}, "xlsx").startsWith("PK"));
    // The slot list 30,20,90,180 is refused with a nonzero code and an error naming --age-days.
    const CliRun bad = run({"report", "STKAGE", "--company", "1", "--year", "04-05", "--format",
                            "csv", "--age-days", "30,20,90,180"});
    EXPECT_NE(bad.rc, 0);
    EXPECT_NE(bad.err.indexOf("--age-days"), -1) << bad.err.toStdString();
}
