// The value of the stock in hand on a date: only movements up to the date count; each rate
// choice; lots without a rate are listed; a lot with nothing in hand is left out.

#include "vouchers/stock_valuation.h"

#include <gtest/gtest.h>

#include <tuple>

#include "reports/report_request.h"
#include "reports/stock_reports.h"
#include "support/test_database.h"
#include "yearend_fixture.h"

using namespace quill;
using data::Money;
using vouchers::StockRate;

namespace {

class StockValuation : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        test::yearend::seed(db());
    }
};

TEST_P(StockValuation, CountsOnlyMovementsUpToTheDate) {
    // 31-03-2005: lot 1 has 6 chests (148.8 kg), lot 2 20 chests (600 kg), lot 5 2 chests
    // (20 kg, the negative shortage is not added); lot 3 is not bought yet, lot 4 is sold out.
    const auto v = vouchers::valueStock(db(), 1, QDate(2005, 3, 31), StockRate::Effective);
    ASSERT_EQ(v.lots.size(), 3u);
    EXPECT_EQ(v.lots[0].Code_It, 1);
    EXPECT_EQ(v.lots[0].chests, 6);
    EXPECT_EQ(v.lots[0].kg, Money::val("148.8"));
    EXPECT_EQ(v.lots[0].rate, Money::val("120.333"));
    EXPECT_EQ(v.lots[1].Code_It, 2);
    EXPECT_EQ(v.lots[1].chests, 20);
    EXPECT_EQ(v.lots[1].kg, Money::val("600"));
    EXPECT_EQ(v.lots[2].Code_It, 5);
    EXPECT_EQ(v.lots[2].kg, Money::val("20"));
    // 148.8 x 120.333 = 17905.5504; 600 x 0; 20 x 60 = 1200: 19105.5504 rounds to 19105.55.
    EXPECT_EQ(v.value, Money::val("19105.55"));
    ASSERT_EQ(v.withoutRate.size(), 1u);
    EXPECT_EQ(v.withoutRate[0].Code_It, 2);
    EXPECT_TRUE(v.withoutRate[0].value.isZero());
}

TEST_P(StockValuation, RateChoices) {
    struct Case {
        StockRate rate;
        const char* value;
        size_t withoutRate;
    };
    // master: 148.8 x 100.25 = 14917.20, 600 x 150 = 90000, 20 x 50 = 1000.
    for (const Case& c :
         {Case{StockRate::Master, "105917.20", 0}, Case{StockRate::Effective, "19105.55", 1},
          Case{StockRate::MasterElseEffective, "105917.20", 0}}) {
        const auto v = vouchers::valueStock(db(), 1, QDate(2005, 3, 31), c.rate);
        EXPECT_EQ(v.value, Money::val(c.value)) << int(c.rate);
        EXPECT_EQ(v.withoutRate.size(), c.withoutRate) << int(c.rate);
    }
    // A lot without a master rate falls back to its effective rate.
    db().exec("UPDATE Item_Mast SET Rate = 0 WHERE Code_It = 1");
    EXPECT_EQ(
        vouchers::valueStock(db(), 1, QDate(2005, 3, 31), StockRate::MasterElseEffective).value,
        Money::val("108905.55"));
}

TEST_P(StockValuation, LaterDatesCountLaterMovements) {
    // 31-05-2005: lot 1 has 1 chest (25.3 - 3 kg), lot 2 none, lot 3 8 chests, lot 5 2 chests.
    const auto v = vouchers::valueStock(db(), 1, QDate(2005, 5, 31), StockRate::Master);
    ASSERT_EQ(v.lots.size(), 3u);
    EXPECT_EQ(v.lots[0].kg, Money::val("22.3"));
    EXPECT_EQ(v.lots[1].Code_It, 3);
    EXPECT_EQ(v.lots[1].kg, Money::val("160"));
    // 22.3 x 100.25 = 2235.575 -> 2235.58 (once); 160 x 90 = 14400; 20 x 50 = 1000.
    EXPECT_EQ(v.value, Money::val("17635.58"));
    // Before anything moved only the opening lots count.
    const auto first = vouchers::valueStock(db(), 1, QDate(2004, 4, 1), StockRate::Master);
    ASSERT_EQ(first.lots.size(), 3u);
    EXPECT_EQ(first.lots[0].chests, 10);
    EXPECT_EQ(first.lots[1].Code_It, 4);
}

// Consignments and sales returns bring chests in, purchase returns and damage take them out,
// each counted by the date of its voucher.
TEST_P(StockValuation, EveryStockTableCountsByItsDate) {
    auto& d = db();
    const QVariant before = data::dateValue(QDate(2005, 3, 1));
    const QVariant after = data::dateValue(QDate(2005, 4, 20));
    test::yearend::addLot(d, 6, "10", "100", "100", 1, 0, "0", QDate(2005, 1, 1));
    for (const auto& [serial, date, chests] :
         {std::tuple{1, before, 7}, std::tuple{2, after, 50}}) {
        d.exec(
            "INSERT INTO Consignment (Co_Code, Co_Year, Vch_No, Vch, Arrival_Date, Code_Ac) "
            "VALUES (1, '04-05', ?, ?, ?, 101)",
            {serial, QString("C%1").arg(serial), date});
        d.exec(
            "INSERT INTO Consignment_Detl (Co_Code, Co_Year, Vch_No, Sr_No, Code_It, "
            "Chest_Qty, T_Qty) VALUES (1, '04-05', ?, 1, 6, ?, 0)",
            {serial, chests});
    }
    d.exec(
        "INSERT INTO Sales_Return (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac) VALUES "
        "(1, '04-05', 1, 'R1', ?, 201)",
        {before});
    d.exec(
        "INSERT INTO Sales_Return_Detl (Co_Code, Co_Year, Bill_No, sr_no, Code_It, Chest_Qty, "
        "Short_Qty) VALUES (1, '04-05', 1, 1, 6, 2, 0)");
    d.exec(
        "INSERT INTO Purchase_Return (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac) "
        "VALUES (1, '04-05', 1, 'PR1', ?, 101)",
        {after});
    d.exec(
        "INSERT INTO Purchase_Return_Detl (Co_Code, Co_Year, Vch_No, sr_no, Code_It, "
        "Chest_Qty, Short_Qty) VALUES (1, '04-05', 1, 1, 6, 3, 0)");
    d.exec(
        "INSERT INTO Stok_Aduj (Co_Code, Co_Year, Vch_No, Vch, Vch_Date) VALUES (1, '04-05', "
        "1, 'D1', ?)",
        {before});
    d.exec(
        "INSERT INTO Stok_Aduj_Detl (Co_Code, Co_Year, Vch_No, sr_no, Code_It, Chest_Qty, "
        "Short_Qty) VALUES (1, '04-05', 1, 1, 6, 1, ?)",
        {Money::val("2.5").toVariant()});
    auto lot6 = [&](QDate asOf) {
        for (const auto& lot : vouchers::valueStock(d, 1, asOf, StockRate::Master).lots)
            if (lot.Code_It == 6) return lot;
        return vouchers::StockValuationLot{};
    };
    // 7 + 2 - 1 = 8 chests; the damage's 2.5 kg shortage goes out, leaving -2.5 (not taken off).
    EXPECT_EQ(lot6(QDate(2005, 3, 31)).chests, 8);
    EXPECT_EQ(lot6(QDate(2005, 3, 31)).kg, Money::val("80"));
    // 8 + 50 - 3 = 55 chests.
    EXPECT_EQ(lot6(QDate(2005, 4, 30)).chests, 55);
}

// The stock statement values its lots through the valuation: for every rate choice its total is
// the valuation's, the kg of a lot is less the shortage still in it, and a lot without a master
// rate is valued at its effective rate under the default choice.
TEST_P(StockValuation, TheStockStatementAddsUpToTheValuation) {
    db().exec("UPDATE Item_Mast SET Rate = 0 WHERE Code_It = 1");
    const struct {
        const char* flag;
        StockRate rate;
        const char* value;
    } cases[] = {{"", StockRate::MasterElseEffective, "108905.55"},
                 {"Effective", StockRate::Effective, "19105.55"},
                 {"Master", StockRate::Master, "91000.00"}};
    for (const auto& c : cases) {
        reports::ReportRequest r;
        r.code = "STKS";
        r.Co_Code = 1;
        r.Co_Year = "04-05";
        r.fromDate = QDate(2004, 4, 1);
        r.toDate = QDate(2005, 3, 31);
        r.rateFlag = c.flag;
        const reports::RowSet s = reports::stockStatementRows(db(), r);
        Money total;
        for (const auto& row : s.rows) {
            total += row.values[size_t(s.index("Value"))].asMoney();
            if (row.values[size_t(s.index("Code_It"))].asCount() == 1)
                EXPECT_EQ(row.values[size_t(s.index("Closing_Kg"))].asMoney(), Money::val("148.8"));
        }
        EXPECT_EQ(total, Money::val(c.value)) << c.flag;
        EXPECT_EQ(total, vouchers::valueStock(db(), 1, r.toDate, c.rate).value) << c.flag;
    }
}

TEST_P(StockValuation, NoStockIsZero) {
    const auto v = vouchers::valueStock(db(), 2, QDate(2005, 3, 31), StockRate::Master);
    EXPECT_TRUE(v.lots.empty());
    EXPECT_TRUE(v.value.isZero());
}

QUILL_ON_BOTH_ENGINES(StockValuation);

}  // namespace
