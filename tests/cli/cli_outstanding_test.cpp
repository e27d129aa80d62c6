/*
 * Runs the CLI's outstanding-balance reports (interest calculation, ledger, ageing, credit limit
 * and CODTWISE) against books that SetUp builds in a fresh temporary database, and compares their
 * output with golden files through expectGolden. Each run prefixes --data-dir so the CLI opens
 * that same database, and captures the exit code and both streams in a CliRun. Reports given --out
 * are read back from the temporary folder with file(); CSV reports without --out are taken from
 * standard output. Tests that alter the books do so through their own Database object, whose scope
 * ends before the CLI runs.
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
#include "support/outstanding_books.h"

using namespace quill;

using quill::test::expectGolden;
using quill::test::goldenPath;

namespace {

struct CliRun {
    int rc = -1;
    QString out;
    QString err;
};

class CliOutstandingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The schema goes in first, then the fixture's rows; this Database object lives only
        // through SetUp.
        data::Database db(data::ConnectionSpec::parse(QDir(m_dir.path()).filePath("Quill.db")));
        data::ensureSchema(db);
        test::fillOutstandingBooks(db);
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
    // An absent file reads as empty, so an isEmpty check passes whether the report wrote an empty
    // file or none at all.
    QByteArray file(const QString& name) const {
        QFile f(QDir(m_dir.path()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    // Company 3, April 2003, accounts 60 to 63, 21 % on debits and 12 % on credits; callers supply
    // the variant and the output path. The strings 60 and 63 each appear once in the list, which
    // lets a test find and replace them by value.
    QStringList interest(const char* variant, const QString& out) const {
        return {
            "report",       "INTCAL", "--variant",     variant,      "--company",     "3",
            "--year",       "03-04",  "--from",        "01-04-2003", "--to",          "30-04-2003",
            "--choice",     "select", "--code-from",   "60",         "--code-to",     "63",
            "--debit-rate", "21",     "--credit-rate", "12",         "--report-date", "02-05-2003",
            "--format",     "text",   "--out",         out};
    }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(CliOutstandingTest, InterestDetailAndSummaryMatchTheirGoldenFiles) {
    CliRun r = run(interest("detail", path("interest.txt")));
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    const QByteArray detail = file("interest.txt");
    expectGolden(detail, "intcal_detail.txt");
    // The debit column at 21 %, the credit column at 12 %, under their own headings.
    EXPECT_TRUE(detail.contains("Dr. 21%    Cr. 12%"));
    EXPECT_TRUE(detail.contains("  Total Debit  Interest              :          138.08 Dr."));
    EXPECT_TRUE(detail.contains("  Total Credit Interest              :           49.32 Cr."));
    // A page breaks after a row once more than 55 lines are counted; the last page ends too.
    EXPECT_EQ(detail.count('\x0c'), 2);

    r = run(interest("summary", path("summary.txt")));
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    expectGolden(file("summary.txt"), "intcal_summary.txt");
}

// Balances of a crore and more (every amount of the books times 99,999: 10,000.00 becomes
// 99,99,90,000.00) show in full in both interest layouts and in the text ledger: no "####".
TEST_F(CliOutstandingTest, CroreSizedBalancesShowInFull) {
    {
        data::Database db(data::ConnectionSpec::parse(path("Quill.db")));
        // Every ledger amount is multiplied in place; the braces end this Database object before
        // the CLI opens the same file.
        db.exec("UPDATE Ledr_Data SET Amt = Amt * 99999");
    }
    const QStringList ledger = {"report",        "LEDR",
                                "--variant",     "range",
                                "--company",     "3",
                                "--year",        "03-04",
                                "--from",        "01-04-2003",
                                "--to",          "30-04-2003",
                                "--code-from",   "60",
                                "--code-to",     "63",
                                "--report-date", "02-05-2003",
                                "--format",      "text",
                                "--out",         path("ledger.txt")};
    // The summary's expected figure is 6,000.00 × 99,999 = 599,994,000.00; the other two are
    // 10,000.00 × 99,999 = 999,990,000.00.
    const struct {
        const char* name;
        QStringList args;
        const char* amount;  // the crore-sized closing balance, in full
    } cases[] = {
        {"interest.txt", interest("detail", path("interest.txt")), "999990000.00 Dr."},
        {"summary.txt", interest("summary", path("summary.txt")), "599994000.00 Dr"},
        {"ledger.txt", ledger, "999990000.00 Dr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = run(c.args);
        ASSERT_EQ(r.rc, 0) << r.err.toStdString();
        const QByteArray text = file(c.name);
        EXPECT_FALSE(text.isEmpty());
        // Any single '#' fails the case, not only a run of four.
        EXPECT_FALSE(text.contains('#')) << text.toStdString();
        EXPECT_TRUE(text.contains(c.amount)) << text.toStdString();
    }
}

TEST_F(CliOutstandingTest, InterestWithNothingDueSaysNoRecordFound) {
    QStringList args = interest("detail", path("none.txt"));
    // Moves both ends of the account range to 40.
    args[args.indexOf("60")] = "40";
    args[args.indexOf("63")] = "40";
    const CliRun r = run(args);
    // No data is not an error: the exit code is 0 and the message goes to standard error.
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.err, "Interest Report: No Record Found\n");
    EXPECT_TRUE(file("none.txt").isEmpty());
}

TEST_F(CliOutstandingTest, AgeingAsTextMatchesItsGoldenFile) {
    const CliRun r =
        run({"report",  "OUTSTAND",        "--variant",  "receivable",       "--choice",
             "agening", "--company",       "1",          "--year",           "03-04",
             "--as-on", "30-09-2003",      "--due-days", "30,60,90,120,150", "--date-on",
             "D",       "--report-date",   "01-10-2003", "--format",         "text",
             "--out",   path("ageing.txt")});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    expectGolden(file("ageing.txt"), "outstand_ageing.txt");

    // Two equal due-day limits (30, 30) break the rising order; the message names TDuDay2 as it
    // stands.
    const CliRun bad =
        run({"report", "OUTSTAND", "--variant", "receivable", "--choice", "agening", "--company",
             "1", "--year", "03-04", "--due-days", "30,30,60,90,120", "--format", "text"});
    EXPECT_EQ(bad.rc, 1);
    EXPECT_EQ(bad.err, "TDuDay2 is not in order\n");
}

TEST_F(CliOutstandingTest, CreditLimitAndCombinedReportsAsCsv) {
    CliRun r = run({"report", "LIMIT", "--company", "1", "--year", "03-04", "--as-on", "30-09-2003",
                    "--above-limit", "Y", "--format", "csv"});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    // Without --out the CSV comes on standard output, and its UTF-8 bytes are what is compared.
    expectGolden(r.out.toUtf8(), "limit_above.csv");
    r = run({"report", "CODTWISE", "--company", "1", "--year", "03-04", "--from", "01-01-2003",
             "--to", "30-09-2003", "--broker", "Y", "--format", "csv"});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    expectGolden(r.out.toUtf8(), "codtwise.csv");
}
