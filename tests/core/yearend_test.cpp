// Year end: the closing and opening stock vouchers with their ledger rows, valued at the
// closing date; a second run replaces the first; the journal numbering goes on past them; a
// failure writes nothing.

#include <gtest/gtest.h>

#include <barrier>
#include <map>
#include <thread>

#include "ledger/reposting.h"
#include "support/test_database.h"
#include "vouchers/journal.h"
#include "yearend/year_end.h"
#include "yearend_fixture.h"

using namespace quill;
using data::Money;
using vouchers::StockRate;

namespace {

// One row of Trnj_Data as vouchers() reads it. Code goes into code, Code_Ac into account, Vch_Amt
// into amount and the trimmed Vch_Desc into text.
struct Voucher {
    qint64 Vch_No = 0;
    QDate date;
    int code = 0;
    QString sign;
    int account = 0;
    Money amount;
    QString text;
};

// Each test starts from the fixture company, which is seeded after the base set-up. Through
// withNextYear a subclass decides whether year 05-06, with its purchase and sale, exists.
class YearEnd : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // When the base set-up has skipped the test, the seeding is left out too.
        if (IsSkipped()) return;
        test::yearend::seed(db(), withNextYear());
    }
    virtual bool withNextYear() const { return true; }

    // Rows of one voucher kind, such as STCL or STOP, in one year of company 1. They come in
    // Vch_No order, so index 0 holds the lowest serial.
    std::vector<Voucher> vouchers(const QString& year, const QString& vch) {
        std::vector<Voucher> out;
        for (const QSqlRecord& r :
             db().rows("SELECT Vch_No, Vch_Date, Code, Sign, Code_Ac, Vch_Amt, Vch_Desc FROM "
                       "Trnj_Data WHERE Co_Code = 1 AND Co_Year = ? AND Vch = ? ORDER BY Vch_No",
                       {year, vch}))
            out.push_back({r.value(0).toLongLong(), data::toDate(r.value(1)),
                           int(r.value(2).toLongLong()), data::text(r.value(3)),
                           int(r.value(4).toLongLong()), Money::fromVariant(r.value(5)),
                           data::text(r.value(6)).trimmed()});
        return out;
    }

    // Balance (credit positive) of every account in the ledger of one year, but those at 0.
    std::map<qint64, Money> balances(const QString& year) {
        std::map<qint64, Money> out;
        for (const QSqlRecord& r :
             db().rows("SELECT Code_Ac, SUM(Amt * Sign) FROM Ledr_Data WHERE Co_Code = 1 AND "
                       "Co_Year = ? GROUP BY Code_Ac",
                       {year}))
            if (!Money::fromVariant(r.value(1)).isZero())
                out[r.value(0).toLongLong()] = Money::fromVariant(r.value(1));
        return out;
    }
};

TEST_P(YearEnd, WritesAndPostsBothVouchersAtTheClosingDate) {
    // Expected value at effective rates: lot 1 has (6 × 25.3 − 3) × 120.333 = 17905.55, lot 5 has
    // 20 × 60 = 1200, and lot 2 adds nothing without an effective rate, giving 19105.55. Lot 3 is
    // bought after the closing date and lot 4 is sold out.
    const auto outcome = yearend::runYearEnd(db(), 1, "04-05", StockRate::Effective);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    // Sales of May 2005 do not reduce the stock of 31-03-2005.
    EXPECT_EQ(outcome.value, Money::val("19105.55"));
    EXPECT_TRUE(outcome.nextYearFound);
    EXPECT_EQ(
        outcome.message(),
        "Closing Stock and Opening Stock J.V. Created Sucessfully\n Closing Stock : 19105.55");
    ASSERT_EQ(outcome.stock.withoutRate.size(), 1u);  // lot 2 has no effective rate

    const auto closing = vouchers("04-05", "STCL");
    ASSERT_EQ(closing.size(), 1u);
    // The closing voucher takes the fixed serial kClosingSerial, not the next journal serial.
    EXPECT_EQ(closing[0].Vch_No, yearend::kClosingSerial);
    EXPECT_EQ(closing[0].date, QDate(2005, 3, 31));
    // The closing voucher's Code and Code_Ac are accounts 6 and 7, which the balances below find
    // credited and debited. The opening voucher does the same with 7 and 8.
    EXPECT_EQ(closing[0].code, 6);
    EXPECT_EQ(closing[0].sign, "C");
    EXPECT_EQ(closing[0].account, 7);
    EXPECT_EQ(closing[0].amount, Money::val("19105.55"));
    EXPECT_EQ(closing[0].text, "Closing Stock Transferd");
    const auto opening = vouchers("05-06", "STOP");
    ASSERT_EQ(opening.size(), 1u);
    // The opening voucher is dated the first day of year 05-06, one day after the closing date.
    EXPECT_EQ(opening[0].date, QDate(2005, 4, 1));
    EXPECT_EQ(opening[0].code, 7);
    EXPECT_EQ(opening[0].account, 8);
    EXPECT_EQ(opening[0].amount, Money::val("19105.55"));
    EXPECT_EQ(opening[0].text, "Opening Stock Transferd");

    // Posted at once: account 6 credited and 7 debited in the closing year, 7 credited and 8
    // debited in the next.
    auto closed = balances("04-05");
    EXPECT_EQ(closed[6], Money::val("19105.55"));
    EXPECT_EQ(closed[7], Money::val("-19105.55"));
    auto opened = balances("05-06");
    EXPECT_EQ(opened[7], Money::val("19105.55"));
    EXPECT_EQ(opened[8], Money::val("-19105.55"));

    // The reposting gives the very same ledger.
    ASSERT_TRUE(ledger::repostLedger(db(), 1).ok);
    EXPECT_EQ(balances("04-05"), closed);
    EXPECT_EQ(balances("05-06"), opened);
}

TEST_P(YearEnd, ASecondRunReplacesTheFirst) {
    ASSERT_TRUE(yearend::runYearEnd(db(), 1, "04-05", StockRate::Effective).ok);
    // At master rates the value is (6 × 25.3 − 3) × 100.25 = 14917.20, plus 600 × 150 = 90000 for
    // lot 2, plus 20 × 50 = 1000 for lot 5, giving 105917.20.
    const auto second = yearend::runYearEnd(db(), 1, "04-05", StockRate::Master);
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    EXPECT_EQ(second.value, Money::val("105917.20"));
    ASSERT_EQ(vouchers("04-05", "STCL").size(), 1u);
    ASSERT_EQ(vouchers("05-06", "STOP").size(), 1u);
    EXPECT_EQ(vouchers("05-06", "STOP")[0].amount, Money::val("105917.20"));
    // Four rows means two postings for each of the two vouchers, so the first run's postings were
    // replaced, not added to.
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Ledr_Data WHERE Co_Code = 1")), 4);
    EXPECT_EQ(balances("04-05")[6], Money::val("105917.20"));
    EXPECT_EQ(balances("05-06")[8], Money::val("-105917.20"));

    // The next year's own closing voucher sits beside its opening voucher.
    yearend::YearEndOutcome next = yearend::runYearEnd(db(), 1, "05-06", StockRate::Master);
    ASSERT_TRUE(next.ok) << next.error.toStdString();
    // The fixture has no 06-07 company year, so only the closing voucher is written.
    EXPECT_FALSE(next.nextYearFound);
    EXPECT_EQ(next.message(), "Closing Stock J.V. Created Sucessfully\n Closing Stock : 17635.58");
    ASSERT_EQ(vouchers("05-06", "STCL").size(), 1u);
    // Writing 05-06's closing voucher leaves the STOP voucher that the 04-05 run put into the same
    // year.
    ASSERT_EQ(vouchers("05-06", "STOP").size(), 1u);
}

TEST_P(YearEnd, JournalNumberingGoesOnPastTheStockVouchers) {
    // An ordinary journal numbered 0007 with serial 3, dated inside 04-05, that the numbering must
    // continue from.
    db().exec(
        "INSERT INTO Trnj_Data (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code, Sign, Sr_No, "
        "Code_Ac, Vch_Amt) VALUES (1, '04-05', 3, '0007', ?, 201, 'C', 1, 101, 10000)",
        {data::dateValue(QDate(2005, 1, 5))});
    ASSERT_TRUE(yearend::runYearEnd(db(), 1, "04-05", StockRate::Master).ok);
    // Next number 0008 and serial 4 follow that journal, so the stock vouchers written by the year
    // end do not move the numbering.
    EXPECT_EQ(vouchers::nextJournalNumber(db(), 1, "04-05"), "0008");
    EXPECT_EQ(vouchers::nextJournalSerial(db(), 1, "04-05"), 4);
    // The next year holds only the opening voucher: its numbering starts afresh.
    EXPECT_EQ(vouchers::nextJournalNumber(db(), 1, "05-06"), "0001");
    EXPECT_EQ(vouchers::nextJournalSerial(db(), 1, "05-06"), 1);
    ASSERT_TRUE(yearend::runYearEnd(db(), 1, "05-06", StockRate::Master).ok);
    // The 05-06 closing voucher leaves that year's numbering at 0001 as well.
    EXPECT_EQ(vouchers::nextJournalNumber(db(), 1, "05-06"), "0001");
}

TEST_P(YearEnd, AFailureWritesNothingAndSaysSo) {
    ASSERT_TRUE(yearend::runYearEnd(db(), 1, "04-05", StockRate::Effective).ok);
    const auto before = balances("04-05");
    // The opening voucher of the next year cannot be written (its serial is taken by another
    // voucher): the run must leave the first run's closing voucher and postings as they were.
    db().exec("UPDATE Trnj_Data SET Vch = 'X' WHERE Co_Year = '05-06' AND Vch = 'STOP'");
    const auto failed = yearend::runYearEnd(db(), 1, "04-05", StockRate::Master);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    // The closing voucher still carries the first run's effective amount, not the master amount
    // 105917.20, so nothing of the failed run remains.
    ASSERT_EQ(vouchers("04-05", "STCL").size(), 1u);
    EXPECT_EQ(vouchers("04-05", "STCL")[0].amount, Money::val("19105.55"));
    EXPECT_EQ(balances("04-05"), before);
    // The renamed voucher stays as it was.
    EXPECT_EQ(vouchers("05-06", "X").size(), 1u);

    // Comp_Mast holds no year 09-10 for company 1.
    const auto unknown = yearend::runYearEnd(db(), 1, "09-10", StockRate::Master);
    EXPECT_FALSE(unknown.ok);
}

TEST_P(YearEnd, NoStockWritesVouchersOfZero) {
    // Company 2 has two years but no lots or vouchers.
    db().exec(
        "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) VALUES (2, "
        "'04-05', 'EMPTY', '2004-04-01', '2005-03-31')");
    db().exec(
        "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) VALUES (2, "
        "'05-06', 'EMPTY', '2005-04-01', '2006-03-31')");
    const auto outcome = yearend::runYearEnd(db(), 2, "04-05", StockRate::Effective);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.value.isZero());
    // Both vouchers are written even at zero, one closing row and one opening row.
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Trnj_Data WHERE Co_Code = 2")), 2);
}

// Two workstations run the year end at the same moment, round after round: the runs take
// turns, and the books hold one closing and one opening voucher with their two postings each.
TEST_P(YearEnd, TwoWorkstationsAtOnceLeaveOneSetOfVouchers) {
    constexpr int kRounds = 4;
    // With two parties, both threads leave arrive_and_wait together in each round, so their runs
    // start at the same moment.
    std::barrier sync(2);
    QStringList errors[2];
    // Each thread writes only its own element of errors and done, and both arrays are read only
    // after the joins.
    int done[2] = {0, 0};
    auto work = [&](int who) {
        std::unique_ptr<data::Database> conn;
        try {
            // Each thread opens its own connection. A failure to open is recorded rather than
            // thrown, so the thread still goes through its rounds.
            conn = testDatabase().openAnother();
        } catch (const data::DbError& e) {
            errors[who] << e.message();
        }
        for (int round = 0; round < kRounds; ++round) {
            sync.arrive_and_wait();
            // A thread without a connection still arrives at the barrier in every round before
            // skipping; otherwise the other thread would wait forever.
            if (!conn) continue;
            const auto outcome = yearend::runYearEnd(
                *conn, 1, "04-05", who ? StockRate::Master : StockRate::Effective);
            if (outcome.ok)
                ++done[who];
            else
                errors[who] << outcome.error;
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    EXPECT_EQ(errors[0], QStringList());
    EXPECT_EQ(errors[1], QStringList());
    // Eight successes means every run in every round succeeded, none refused for meeting the
    // other.
    EXPECT_EQ(done[0] + done[1], 2 * kRounds);
    ASSERT_EQ(vouchers("04-05", "STCL").size(), 1u);
    ASSERT_EQ(vouchers("05-06", "STOP").size(), 1u);
    // Equal amounts show the closing and opening vouchers came from the same run, not one from
    // each thread.
    EXPECT_EQ(vouchers("04-05", "STCL")[0].amount, vouchers("05-06", "STOP")[0].amount);
    // Two postings each for one closing and one opening voucher.
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Ledr_Data WHERE Co_Code = 1")), 4);
    EXPECT_EQ(balances("04-05")[6], vouchers("04-05", "STCL")[0].amount);
}

class YearEndWithoutNextYear : public YearEnd {
    // Seeds only year 04-05, without 05-06 or its purchase and sale.
    bool withNextYear() const override { return false; }
};

TEST_P(YearEndWithoutNextYear, WritesOnlyTheClosingVoucher) {
    const auto outcome = yearend::runYearEnd(db(), 1, "04-05", StockRate::Master);
    ASSERT_TRUE(outcome.ok);
    EXPECT_FALSE(outcome.nextYearFound);
    EXPECT_EQ(outcome.message(),
              "Closing Stock J.V. Created Sucessfully\n Closing Stock : 105917.20");
    // One closing voucher with its two postings.
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Trnj_Data")), 1);
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Ledr_Data")), 2);
}

TEST(YearEndNextYear, EachHalfGoesUpByOne) {
    EXPECT_EQ(yearend::nextYear("03-04"), "04-05");
    EXPECT_EQ(yearend::nextYear("09-10"), "10-11");
    // Each half wraps from 99 to 00.
    EXPECT_EQ(yearend::nextYear("98-99"), "99-00");
    // A year not written as two digits, a dash and two digits gives an empty text.
    EXPECT_EQ(yearend::nextYear("2004"), "");
}

QUILL_ON_BOTH_ENGINES(YearEnd);
QUILL_ON_BOTH_ENGINES(YearEndWithoutNextYear);

}  // namespace
