/*
 * Checks the shortage register reports against stock books filled in SetUp. The general register
 * gives one row per lot (shortageRegisterRows). The item-wise registers group by day, month or
 * year (shortagePeriodRows). runReport must produce a titled document for each of the four codes.
 * linesOf turns rows into text lines, so each case compares a whole report as a list of strings.
 */
#include "reports/shortage_registers.h"

#include <gtest/gtest.h>

#include "reports/report_run.h"
#include "support/stock_books.h"
#include "support/test_database.h"

using namespace quill;

namespace {

class ShortageRegistersTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // Stops before filling the books when the base setup failed fatally or skipped the engine.
        if (HasFatalFailure() || IsSkipped()) return;
        // books supplies the company, year and year dates that request() and the tests use.
        books = test::fillStockBooks(db());
    }
    // The report date is set to the end of the range, and empty item bounds are the default.
    reports::ReportRequest request(const char* code, QDate from, QDate to,
                                   const char* itemFrom = "", const char* itemTo = "") {
        reports::ReportRequest r;
        r.code = code;
        r.Co_Code = books.Co_Code;
        r.Co_Year = books.Co_Year;
        r.fromDate = from;
        r.toDate = to;
        r.reportDate = to;
        r.itemFrom = itemFrom;
        r.itemTo = itemTo;
        return r;
    }
    test::StockBooks books;
};

// Each line as text: texts as they are, dates dd-MM-yyyy, amounts with one decimal.
QStringList linesOf(const reports::RowSet& set, const QStringList& fields) {
    QStringList out;
    for (const auto& row : set.rows) {
        QStringList cells;
        for (const QString& f : fields) {
            // Cells are looked up by name, so the field list decides the cell order, not the row
            // set's column order.
            const auto& v = row.values[size_t(set.index(f))];
            // The type test comes first because the daily register's Period holds a date. It
            // prints as 10-04-2003, while the monthly and yearly Periods fall to the text branch.
            // Other fields print as money with one decimal, so 21 chests become 21.0.
            if (f == QLatin1String("Date") || v.type() == reports::ValueType::Date)
                cells << v.asDate().toString("dd-MM-yyyy");
            else if (f == QLatin1String("Lot") || f == QLatin1String("Period"))
                cells << v.asText();
            else
                cells << v.asMoney().toString(1);
        }
        // Cells are joined by single spaces, so the expected strings must match that spacing
        // exactly.
        out << cells.join(' ');
    }
    return out;
}

// Columns compared for the general register, in output order.
const QStringList kGeneralFields = {"Date",     "Lot",       "Chests",   "Kg",
                                    "Short_In", "Short_Out", "Short_Bal"};
// Columns compared for the item-wise registers.
const QStringList kPeriodFields = {"Period", "Chests_In", "Chests_Out", "Short_In", "Short_Out"};

}  // namespace

// One line per lot of the company by purchase date: the chests taken in with their gross kg,
// the shortage taken in (purchase, consignment) and charged out (sales). Company 2's lot ZZ/1
// (bought 12-04-2003) is not counted.
TEST_P(ShortageRegistersTest, GeneralRegisterPerLot) {
    struct Case {
        QDate from, to;
        QStringList lines;
    };
    // The cases are: a range spanning three lots on two dates, early April with one lot, a single
    // day with ten lots CT/300 to CT/309, and June to March with none. Short_Bal is in minus out:
    // AR/101 gives 2.0 minus 0.5, which is 1.5.
    const std::vector<Case> cases = {
        {{2003, 4, 10},
         {2003, 5, 2},
         {"10-04-2003 AR/101 21.0 630.0 2.0 0.5 1.5", "10-04-2003 CT/55 10.0 250.0 0.0 0.0 0.0",
          "02-05-2003 MK/12 15.0 480.0 1.5 0.0 1.5"}},
        {{2003, 4, 1}, {2003, 4, 9}, {"01-04-2003 AR/7 8.0 240.0 0.0 0.0 0.0"}},
        {{2003, 5, 20},
         {2003, 5, 20},
         {"20-05-2003 CT/300 4.0 120.0 0.5 0.0 0.5", "20-05-2003 CT/301 4.0 120.0 0.5 0.0 0.5",
          "20-05-2003 CT/302 4.0 120.0 0.5 0.0 0.5", "20-05-2003 CT/303 4.0 120.0 0.5 0.0 0.5",
          "20-05-2003 CT/304 4.0 120.0 0.5 0.0 0.5", "20-05-2003 CT/305 4.0 120.0 0.5 0.0 0.5",
          "20-05-2003 CT/306 4.0 120.0 0.5 0.0 0.5", "20-05-2003 CT/307 4.0 120.0 0.5 0.0 0.5",
          "20-05-2003 CT/308 4.0 120.0 0.5 0.0 0.5", "20-05-2003 CT/309 4.0 120.0 0.5 0.0 0.5"}},
        {{2003, 6, 1}, {2004, 3, 31}, {}},
    };
    for (const Case& c : cases) {
        const auto set = reports::shortageRegisterRows(db(), request("GENERAL", c.from, c.to));
        // The failure message names the case by its start date.
        EXPECT_EQ(linesOf(set, kGeneralFields), c.lines) << c.from.toString().toStdString();
    }
}

// The item-wise registers: per lot of the year within the lot range, the chests and shortage
// in and out per day, month or year of the movements.
TEST_P(ShortageRegistersTest, ItemWiseRegistersPerPeriod) {
    struct Case {
        const char* code;
        reports::ShortagePeriod period;
        QStringList lines;
    };
    // Daily lines merge by period: June's two days become Jun 2003 with 1.0 in and 2.0 out. The
    // year adds everything up: 20 + 1 = 21 chests in, 8 + 2 = 10 out, 2.0 shortage in and 0.5 out.
    const std::vector<Case> cases = {
        {"IDAILY",
         reports::ShortagePeriod::Day,
         {"10-04-2003 20.0 0.0 2.0 0.0", "15-05-2003 0.0 8.0 0.0 0.5", "20-06-2003 0.0 2.0 0.0 0.0",
          "25-06-2003 1.0 0.0 0.0 0.0"}},
        {"IMONTHLY",
         reports::ShortagePeriod::Month,
         {"Apr 2003 20.0 0.0 2.0 0.0", "May 2003 0.0 8.0 0.0 0.5", "Jun 2003 1.0 2.0 0.0 0.0"}},
        {"IYEARLY", reports::ShortagePeriod::Year, {"03-04 21.0 10.0 2.0 0.5"}},
    };
    for (const Case& c : cases) {
        const auto set = reports::shortagePeriodRows(
            db(), request(c.code, books.Op_Date, books.Cl_Date, "AR/101", "AR/101"), c.period);
        EXPECT_EQ(linesOf(set, kPeriodFields), c.lines) << c.code;
        // Every row carries 1 in its first column and the lot's description text in its second.
        for (const auto& row : set.rows) {
            EXPECT_EQ(row.values[0].asCount(), 1);
            EXPECT_EQ(row.values[1].asText(), "AR/101  ARYA BOP  Inv. 101");
        }
    }

    // A wider range takes both AR lots, in purchase date order; lots of another year none.
    auto wide = request("IYEARLY", books.Op_Date, books.Cl_Date, "AR", "AR/999");
    const auto both = reports::shortagePeriodRows(db(), wide, reports::ShortagePeriod::Year);
    ASSERT_EQ(both.rows.size(), 2u);
    // The first row is AR/7, bought 01-04-2003 before AR/101; its 8.0 chests in match its general
    // register line.
    EXPECT_EQ(both.rows[0].values[0].asCount(), 4);
    EXPECT_EQ(linesOf(both, kPeriodFields),
              (QStringList{"03-04 8.0 3.0 0.0 0.0", "03-04 21.0 10.0 2.0 0.5"}));
    // The same range under year 04-05 must give no rows, since only lots of the request year are
    // taken.
    wide.Co_Year = "04-05";
    EXPECT_TRUE(
        reports::shortagePeriodRows(db(), wide, reports::ShortagePeriod::Year).rows.empty());
}

// Through the report engine: the codes run, with their titles.
TEST_P(ShortageRegistersTest, RegistersRunWithTheirTitles) {
    // Each title embeds the fixture's year dates as dd/MM/yyyy.
    const std::pair<const char*, const char*> titles[] = {
        {"GENERAL", "Shortage Register From 01/04/2003 TO 31/03/2004"},
        {"IDAILY", "Shortage Daily Register From 01/04/2003 TO 31/03/2004"},
        {"IMONTHLY", "Shortage Monthly Register From 01/04/2003 TO 31/03/2004"},
        {"IYEARLY", "Shortage Yearly Register From 01/04/2003 TO 31/03/2004"}};
    for (const auto& [code, title] : titles) {
        const auto run = reports::runReport(
            db(), request(code, books.Op_Date, books.Cl_Date, "AR/101", "MK/12"));
        // On refusal the message is printed with the code; the ASSERT ends the test at the first
        // failing code.
        ASSERT_TRUE(run.ok()) << code << ": " << run.refusal.message.toStdString();
        // The document must exist before its rows and formulas are read.
        ASSERT_TRUE(run.document) << code;
        EXPECT_FALSE(run.document->rows().rows.empty()) << code;
        EXPECT_EQ(run.document->formulas().Title, title);
    }
}

// Runs every test of the fixture on both engines.
QUILL_ON_BOTH_ENGINES(ShortageRegistersTest);
