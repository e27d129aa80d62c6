#include "reports/stock_reports.h"

#include <gtest/gtest.h>

#include <map>

#include "data/stock_tables.h"
#include "ledger/posting.h"
#include "reports/report_run.h"
#include "support/test_database.h"
#include "vouchers/generator.h"

using namespace quill;
using data::Money;

namespace {

class StockReportsTest : public test::EngineTest {
  protected:
    vouchers::GeneratedCompany generate() {
        vouchers::GeneratorOptions options;
        options.companies = 2;
        options.vouchersPerCompany = 120;
        options.seed = 14;
        options.openingYear = 2003;
        options.moneyVouchersPerCompany = 0;
        return vouchers::generateTradingHouse(db(), options).companies.front();
    }
    reports::ReportRequest request(const vouchers::GeneratedCompany& co, const QString& code,
                                   const QString& variant) {
        reports::ReportRequest r;
        r.code = code;
        r.variant = variant;
        r.Co_Code = co.Co_Code;
        r.Co_Year = co.Co_Year;
        r.fromDate = co.Op_Date;
        r.toDate = co.Cl_Date;
        r.reportDate = co.Cl_Date;
        return r;
    }
};

Money column(const reports::RowSet& set, const reports::ReportRow& row, const char* field) {
    return row.values[size_t(set.index(QLatin1String(field)))].asMoney();
}

}  // namespace

// On generated books the stock statement's closing chests per lot are the pending chests.
TEST_P(StockReportsTest, StockStatementClosesOnThePendingChests) {
    const auto co = generate();
    const auto set = reports::stockStatementRows(db(), request(co, "STKS", "All"));
    ASSERT_GT(set.rows.size(), 10u);
    std::map<qint64, qint64> pending;
    for (const QSqlRecord& r :
         db().rows("SELECT Code_It, Tot_Qty - Tot_Sal_Qty FROM Pending_Item WHERE Co_Code = ?",
                   {co.Co_Code}))
        pending[data::toInt(r.value(0))] = data::toInt(r.value(1));
    qint64 sold = 0;
    for (const auto& row : set.rows) {
        const qint64 lot = row.values[0].asCount();
        EXPECT_EQ(column(set, row, "Closing").wholePart(), pending[lot]) << lot;
        EXPECT_EQ((column(set, row, "Opening") + column(set, row, "In") - column(set, row, "Out")),
                  column(set, row, "Closing"))
            << lot;
        sold += column(set, row, "Out").wholePart();
        pending.erase(lot);
    }
    for (const auto& [lot, chests] : pending) EXPECT_EQ(chests, 0) << "lot " << lot << " missing";
    // Every chest that left a lot in the year (sold, damaged, returned to the supplier,
    // carried forward) is an out of the statement.
    qint64 wentOut = 0;
    for (const data::StockTable& t : data::stockTables())
        if (t.sign < 0)
            wentOut += data::toInt(
                db().scalar(QString("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE Co_Code = ?")
                                .arg(t.chests, t.table),
                            {co.Co_Code}));
    EXPECT_EQ(sold, wentOut);

    // Half-way through the year the closing chests are those of the movements to that day.
    auto mid = request(co, "STKS", "All");
    mid.toDate = co.Op_Date.addMonths(6);
    const auto half = reports::stockStatementRows(db(), mid);
    for (const auto& row : half.rows) {
        const qint64 lot = row.values[0].asCount();
        EXPECT_EQ(column(half, row, "Closing").wholePart(),
                  data::toInt(db().scalar("SELECT COALESCE(SUM(Sign * Chest_Qty), 0) FROM "
                                          "Stok_Data WHERE Co_Code = ? AND Code_It = ? AND "
                                          "Vch_Date <= ?",
                                          {co.Co_Code, lot, data::dateValue(mid.toDate)})))
            << lot;
    }
}

// The registers' totals are the vouchers' totals, and no line of another company is counted.
TEST_P(StockReportsTest, RegisterTotalsAreTheVoucherTotals) {
    const auto co = generate();
    struct Case {
        const char* code;
        const char* sumSql;
        const char* chestSql;
        int voucherType;  // what a line opens
    };
    const Case cases[] = {
        {"SALE", "SELECT SUM(Tot_Amt) FROM Sales WHERE Co_Code = ? AND Co_Year = ?",
         "SELECT SUM(Chest_Qty) FROM Sales_Detl WHERE Co_Code = ? AND Co_Year = ?", ledger::kSales},
        {"PURCHASE", "SELECT SUM(Tot_Amt) FROM Purchase WHERE Co_Code = ? AND Co_Year = ?",
         "SELECT SUM(Chest_Qty) FROM Purchase_Detl WHERE Co_Code = ? AND Co_Year = ?",
         ledger::kPurchase},
    };
    for (const Case& c : cases) {
        const auto run = reports::runReport(db(), request(co, c.code, "Register"));
        ASSERT_TRUE(run.ok()) << run.refusal.message.toStdString();
        ASSERT_TRUE(run.document);
        Money total;
        Money chests;
        const auto& rows = run.document->rows();
        for (const auto& row : rows.rows) {
            total += column(rows, row, "Total");
            chests += column(rows, row, "Chests");
            EXPECT_EQ(row.link.Type, c.voucherType) << c.code;
        }
        EXPECT_EQ(total, Money::fromVariant(db().scalar(c.sumSql, {co.Co_Code, co.Co_Year})))
            << c.code;
        EXPECT_EQ(chests.wholePart(),
                  data::toInt(db().scalar(c.chestSql, {co.Co_Code, co.Co_Year})))
            << c.code;
        EXPECT_GT(rows.rows.size(), 10u);
    }
}

// The GROUP list starts with the lowest and highest group number, so every group is in it
// (by name the first and last would leave out groups numbered outside them).
TEST_P(StockReportsTest, MasterListsStartWithTheirWholeRange) {
    db().exec(
        "INSERT INTO Bsgr_Mast (Gr_Code, Gr_Name, Gr_Type, Gr_Under) VALUES "
        "(1000, 'AAA FIRST BY NAME', 1, 1)");
    const auto group = reports::masterRangePreset(db(), "GROUP", 1);
    EXPECT_EQ(group.from, "1");
    EXPECT_EQ(group.to, "1000");
    EXPECT_EQ(group.toName, "AAA FIRST BY NAME");
    db().exec(
        "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (7, 'ZZ', 'AAA'), "
        "(8, 'BB', 'ZZZ')");
    const auto garden = reports::masterRangePreset(db(), "GARDEN", 1);
    EXPECT_EQ(garden.from, "BB");
    EXPECT_EQ(garden.to, "ZZ");
}

QUILL_ON_BOTH_ENGINES(StockReportsTest);

// The painted stock statement has room for a whole lot code and grade name; the text keeps
// its columns, so its line stays as wide as before.
TEST(StockStatementLayout, LotAndGradeShowWholeOnThePaintedPages) {
    const reports::Layout l = reports::stockStatementLayout();
    EXPECT_EQ(l.width(), 107);
    const int lot = l.columnIndex("It_Code");
    const int grade = l.columnIndex("Grade");
    EXPECT_EQ(l.columns[size_t(lot)].width, 10);
    EXPECT_EQ(l.columns[size_t(grade)].width, 7);
    EXPECT_GE(l.columns[size_t(lot)].paintedWidth(), QString("VAL-CTC-V-1107-32.5").size());
    EXPECT_GE(l.columns[size_t(grade)].paintedWidth(), QString("BROKEN ORANGE PEKOE").size());
    EXPECT_EQ(l.paintedWidth(), l.width() + 10 + 15 + 1 + 1);
    EXPECT_EQ(l.paintedStart(grade), 20 + 1 + 12 + 1);
    EXPECT_EQ(l.paintedStart(grade + 1) - l.paintedStart(grade), 22 + 1);
}
