// quillmere-cli year-end and merge go through the same core as the menu.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/commands.h"
#include "core/yearend_fixture.h"
#include "data/database.h"

using namespace quill;

namespace {

// Unlike the other CLI fixtures, this one creates the data directory with the init command and
// only then seeds the year-end books into the Quill.db it made.
class CliYearEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        // ASSERT in SetUp ends the test at once if init fails, since nothing seeded would exist.
        ASSERT_EQ(run({"init"}).first, 0);
        data::Database db(data::ConnectionSpec::parse(QDir(m_dir.path()).filePath("Quill.db")));
        test::yearend::seed(db);
    }
    // Output and error text are joined, so a check finds a message whichever stream it went to.
    std::pair<int, QString> run(const QStringList& args) {
        QString out, err;
        QTextStream o(&out), e(&err);
        const int rc = cli::run(QStringList{"--data-dir", m_dir.path()} + args, o, e);
        o.flush();
        e.flush();
        return {rc, out + err};
    }
    QTemporaryDir m_dir;
};

TEST_F(CliYearEnd, WritesTheStockVouchers) {
    // The runs go in order: the master rate gives a closing stock of 105917.20; running 04-05
    // again without --rate still succeeds and names lot 2 as valued at 0; 05-06 has no next year;
    // 07-08 is refused with 1; a missing year or an unknown rate is an option error with 2.
    auto r = run({"year-end", "--company", "1", "--year", "04-05", "--rate", "master"});
    EXPECT_EQ(r.first, 0) << r.second.toStdString();
    EXPECT_TRUE(r.second.contains(
        "Closing Stock and Opening Stock J.V. Created Sucessfully\n Closing Stock : 105917.20"))
        << r.second.toStdString();
    r = run({"year-end", "--company", "1", "--year", "04-05"});
    EXPECT_EQ(r.first, 0);
    EXPECT_TRUE(r.second.contains("no rate, valued 0: lot 2")) << r.second.toStdString();
    r = run({"year-end", "--company", "1", "--year", "05-06"});
    EXPECT_EQ(r.first, 0);
    EXPECT_TRUE(r.second.contains("New Year Not Found For This Company")) << r.second.toStdString();
    EXPECT_EQ(run({"year-end", "--company", "1", "--year", "07-08"}).first, 1);
    EXPECT_EQ(run({"year-end", "--company", "1"}).first, 2);
    EXPECT_EQ(run({"year-end", "--company", "1", "--year", "04-05", "--rate", "x"}).first, 2);
}

// After the year end the closed year's trial balance counts the closing stock once: accounts 6
// and 7 at the voucher's 105,917.20, not twice over.
TEST_F(CliYearEnd, TheTrialBalanceCountsTheClosingStockOnce) {
    const QString file = QDir(m_dir.path()).filePath("tb.csv");
    const QStringList tb = {"report",  "TRBL",       "--company",    "1",      "--year",   "04-05",
                            "--as-on", "31-03-2005", "--stock-rate", "master", "--format", "csv",
                            "--out",   file};
    auto lines = [&] {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll()).split('\n');
    };
    // The trial balance is checked before the year end and again after it. Both passes must show
    // exactly two CLOSING STOCK lines at 105917.20 and never 211834.40, which is 2 × 105917.20.
    for (const bool ended : {false, true}) {
        if (ended)
            ASSERT_EQ(
                run({"year-end", "--company", "1", "--year", "04-05", "--rate", "master"}).first,
                0);
        const auto r = run(tb);
        ASSERT_EQ(r.first, 0) << r.second.toStdString();
        int stockLines = 0;
        for (const QString& l : lines()) {
            if (l.contains("CLOSING STOCK")) {
                ++stockLines;
                EXPECT_TRUE(l.contains("105917.20")) << l.toStdString();
            }
            EXPECT_FALSE(l.contains("211834.40")) << l.toStdString();
        }
        // Streaming ended shows which pass failed.
        EXPECT_EQ(stockLines, 2) << ended;
    }
}

// The merges run in order: code 5 is refused, merging 201 into itself is refused, 201 into 101
// succeeds, the same merge then fails because 201 is gone, and a missing target code is an option
// error with 2.
TEST_F(CliYearEnd, MergesCodesAndRefuses) {
    auto r = run({"merge", "--company", "1", "5", "201"});
    EXPECT_EQ(r.first, 1);
    EXPECT_TRUE(r.second.contains("You Can Not Merge This Code")) << r.second.toStdString();
    r = run({"merge", "--company", "1", "201", "201"});
    EXPECT_EQ(r.first, 1);
    EXPECT_TRUE(r.second.contains("You Can Not Merge A Code Into Itself"));
    r = run({"merge", "--company", "1", "201", "101"});
    EXPECT_EQ(r.first, 0) << r.second.toStdString();
    EXPECT_TRUE(r.second.contains("Completed")) << r.second.toStdString();
    r = run({"merge", "--company", "1", "201", "101"});
    EXPECT_EQ(r.first, 1);
    EXPECT_TRUE(r.second.contains("Code Not Found"));
    EXPECT_EQ(run({"merge", "--company", "1", "201"}).first, 2);
}

}  // namespace
