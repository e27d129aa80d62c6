/*
 * Checks the sample-data generator generateTradingHouse on each engine. It fills companies,
 * masters and vouchers from GeneratorOptions and returns a summary per company, which the tests
 * compare with counts read back from the tables. dump flattens the main tables in key order so
 * that two databases can be compared row by row. The checks cover balanced books, no oversold lot,
 * dates inside the year, repeatability by seed, adding companies on a second run, a run with no
 * vouchers and several years closed one after another.
 */
#include "vouchers/generator.h"

#include <gtest/gtest.h>

#include "data/money.h"
#include "support/test_database.h"
#include "vouchers/stock_balance.h"

using namespace quill;

namespace {

class Generator : public test::EngineTest {};

// Each table is read in the order of the key columns paired with it. Every value becomes text cut
// to ten characters, or NULL, giving one line per row prefixed by the table name.
QStringList dump(data::Database& db) {
    QStringList out;
    const char* tables[][2] = {{"Comp_Mast", "Co_Code"},
                               {"Purchase", "Co_Code, Vch_No"},
                               {"Purchase_Detl", "Co_Code, Vch_No, sr_no"},
                               {"Item_Mast", "Co_Code, Code_It"},
                               {"Sales", "Co_Code, Bill_No"},
                               {"Sales_Detl", "Co_Code, Bill_No, sr_no"},
                               {"Ledr_Data", "Co_Code, Type, Vch_No, Sign, Key, Code_Ac, Amt"}};
    for (const auto& t : tables)
        for (const QSqlRecord& r :
             db.rows(QString("SELECT * FROM %1 ORDER BY %2").arg(t[0], t[1]))) {
            QStringList values;
            for (int i = 0; i < r.count(); ++i)
                values << (r.value(i).isNull() ? "NULL" : r.value(i).toString().left(10));
            out << QString(t[0]) + ":" + values.join('|');
        }
    return out;
}

TEST_P(Generator, SameSeedSameBooksAndEveryCompanyBalances) {
    vouchers::GeneratorOptions options;
    options.companies = 2;
    options.vouchersPerCompany = 40;
    options.seed = 42;
    qint64 lastProgress = 0;
    // The callback must run once per voucher, with done rising by one each time up to 2 companies
    // times 40 vouchers, 80.
    options.progress = [&](qint64 done, qint64 total) {
        EXPECT_EQ(done, lastProgress + 1);
        EXPECT_EQ(total, 80);
        lastProgress = done;
    };
    const auto summary = vouchers::generateTradingHouse(db(), options);
    EXPECT_EQ(lastProgress, 80);
    ASSERT_EQ(summary.companies.size(), 2u);
    for (const auto& c : summary.companies) {
        EXPECT_EQ(c.Co_Year, "24-25");
        EXPECT_EQ(c.purchases + c.sales, 40);
        // A tenth as many bank, cash and journal vouchers: 4, one of them a journal.
        EXPECT_EQ(c.moneyVouchers, 4);
        // Three distinct Type, Sign and Vch_No keys in Tran_Data and one voucher number in
        // Trnj_Data make up the four money vouchers.
        EXPECT_EQ(
            data::toInt(db().scalar(
                "SELECT COUNT(DISTINCT Type || Sign || Vch_No) FROM Tran_Data WHERE Co_Code = ?",
                {c.Co_Code})),
            3);
        EXPECT_EQ(
            data::toInt(db().scalar(
                "SELECT COUNT(DISTINCT Vch_No) FROM Trnj_Data WHERE Co_Code = ?", {c.Co_Code})),
            1);
        EXPECT_GT(c.sales, 5);
        EXPECT_EQ(data::toInt(
                      db().scalar("SELECT COUNT(*) FROM Purchase WHERE Co_Code = ?", {c.Co_Code})),
                  c.purchases);
        EXPECT_EQ(
            data::toInt(db().scalar(
                "SELECT COUNT(*) FROM Sales WHERE Co_Code = ? AND Category <> 0", {c.Co_Code})),
            c.sales);
        // Lots are the Item_Mast rows whose Category is not 0. The Category 0 rows are the
        // consigned chests checked further down.
        EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Item_Mast WHERE Co_Code = ? AND "
                                          "Category <> 0",
                                          {c.Co_Code})),
                  c.lots);
        // Consignments: two, one settled whole and one by a Part A/c. whose new consignment is
        // sold out and settled; every account sale numbered, every consigned chest gone.
        EXPECT_EQ(c.consignments, 3);
        EXPECT_EQ(
            data::toInt(db().scalar(
                "SELECT COUNT(*) FROM Con_Status WHERE Co_Code = ? AND Ac_No <> ''", {c.Co_Code})),
            3);
        EXPECT_EQ(
            data::toInt(db().scalar(
                "SELECT COUNT(*) FROM Con_Status WHERE Co_Code = ? AND Flag = 'P'", {c.Co_Code})),
            1);
        EXPECT_GT(data::toInt(db().scalar("SELECT COUNT(*) FROM Cons_Detl_Part WHERE Co_Code = ?",
                                          {c.Co_Code})),
                  0);
        // Tot_Qty less Tot_Sal_Qty, summed over the Category 0 items, must come to nothing, so no
        // consigned chest is left unsold.
        EXPECT_EQ(data::toInt(db().scalar(
                      "SELECT COALESCE(SUM(p.Tot_Qty - p.Tot_Sal_Qty), 0) FROM Pending_Item p "
                      "JOIN Item_Mast i ON i.Co_Code = p.Co_Code AND i.Code_It = p.Code_It "
                      "WHERE p.Co_Code = ? AND i.Category = 0",
                      {c.Co_Code})),
                  0);
        // Debits equal credits, no lot is oversold, every date lies in the year.
        EXPECT_TRUE(
            data::Money::fromVariant(
                db().scalar("SELECT COALESCE(SUM(Sign * Amt), 0) FROM Ledr_Data WHERE Co_Code = ?",
                            {c.Co_Code}))
                .isZero());
        EXPECT_EQ(
            data::toInt(db().scalar(
                "SELECT COUNT(*) FROM Pending_Item WHERE Co_Code = ? AND Tot_Sal_Qty > Tot_Qty",
                {c.Co_Code})),
            0);
        EXPECT_EQ(data::toInt(db().scalar(
                      "SELECT COUNT(*) FROM Ledr_Data WHERE Co_Code = ? AND "
                      "(Vch_Date < ? OR Vch_Date > ?)",
                      {c.Co_Code, data::dateValue(c.Op_Date), data::dateValue(c.Cl_Date)})),
                  0);
    }
    EXPECT_TRUE(vouchers::checkStockBalance(db()).empty());
    // These master counts are totals for the run, not per company.
    EXPECT_EQ(summary.purchaseParties, 25);
    EXPECT_EQ(summary.gardens, 40);
    EXPECT_EQ(summary.grades, 14);

    test::TestDatabase again(GetParam());
    ASSERT_TRUE(again.available());
    // The callback is cleared first. Otherwise the lambda would see done start again at 1 while
    // lastProgress still holds 80, and it would fail.
    options.progress = nullptr;
    vouchers::generateTradingHouse(again.db(), options);
    // The same seed on a fresh database of the same engine must give the very same rows.
    EXPECT_EQ(dump(again.db()), dump(db()));

    // Another seed gives other books; a second run adds companies after the existing ones and
    // reuses the gardens and grades.
    test::TestDatabase other(GetParam());
    options.seed = 43;
    vouchers::generateTradingHouse(other.db(), options);
    EXPECT_NE(dump(other.db()), dump(db()));
    // One more company goes into the first database. Its Co_Code 3 follows the two already there,
    // and Gard_Mast stays at 40, so no garden is added.
    options.companies = 1;
    const auto more = vouchers::generateTradingHouse(db(), options);
    ASSERT_EQ(more.companies.size(), 1u);
    EXPECT_EQ(more.companies[0].Co_Code, 3);
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Gard_Mast")), 40);
}

// --vouchers 0 makes the company and its masters, and no voucher of any kind.
TEST_P(Generator, NoVouchersMakesNone) {
    vouchers::GeneratorOptions options;
    options.vouchersPerCompany = 0;
    // With the default options one company is made.
    const auto summary = vouchers::generateTradingHouse(db(), options);
    ASSERT_EQ(summary.companies.size(), 1u);
    EXPECT_EQ(summary.companies[0].consignments, 0);
    // Item_Mast is among the empty tables, so no lot exists without a voucher.
    for (const char* table :
         {"Ledr_Data", "Purchase", "Sales", "Consignment", "Tran_Data", "Trnj_Data", "Item_Mast",
          "Stok_Aduj", "Sales_Return", "Purchase_Return"})
        EXPECT_EQ(data::toInt(db().scalar(QString("SELECT COUNT(*) FROM %1").arg(table))), 0)
            << table;
}

// --years 3: three years a company, made by Create Year, each closed by the year end; the
// stock carries over and is sold in the later years; the cash account never goes below
// nothing on any day.
TEST_P(Generator, YearsAreClosedByTheYearEndAndCashStaysInHand) {
    vouchers::GeneratorOptions options;
    options.vouchersPerCompany = 40;
    options.years = 3;
    options.seed = 5;
    const auto summary = vouchers::generateTradingHouse(db(), options);
    // With years set to 3, one company yields three summary entries, one per year, opening 1 April
    // 2024, 2025 and 2026.
    ASSERT_EQ(summary.companies.size(), 3u);
    const QStringList years = {"24-25", "25-26", "26-27"};
    for (int y = 0; y < 3; ++y) {
        const auto& c = summary.companies[size_t(y)];
        EXPECT_EQ(c.Co_Year, years[y]);
        EXPECT_EQ(c.Op_Date, QDate(2024 + y, 4, 1));
        EXPECT_EQ(c.purchases + c.sales, 40);
        EXPECT_GT(c.sales, 5);
        // Counts the Trnj_Data rows of one Vch kind in this year. STCL is expected once every
        // year, and STOP in every year but the first.
        auto count = [&](const char* vch) {
            return data::toInt(
                db().scalar("SELECT COUNT(*) FROM Trnj_Data WHERE Co_Code = ? AND Co_Year = ? "
                            "AND Vch = ?",
                            {c.Co_Code, c.Co_Year, QString(vch)}));
        };
        EXPECT_EQ(count("STCL"), 1) << y;
        EXPECT_EQ(count("STOP"), y == 0 ? 0 : 1) << y;
    }
    EXPECT_TRUE(vouchers::checkStockBalance(db()).empty());
    data::Money cash;
    // Account 1 is summed per day over all rows, in date order. Cash is the negative of the
    // running Sign * Amt total: it must never fall below zero and must end above zero.
    for (const QSqlRecord& r : db().rows(
             "SELECT Vch_Date, SUM(Sign * Amt) FROM Ledr_Data WHERE Code_Ac = 1 GROUP BY Vch_Date "
             "ORDER BY Vch_Date")) {
        cash -= data::Money::fromVariant(r.value(1));
        EXPECT_FALSE(cash.isNegative()) << data::toDate(r.value(0)).toString().toStdString();
    }
    EXPECT_GT(cash, data::Money());
}

}  // namespace

QUILL_ON_BOTH_ENGINES(Generator);
