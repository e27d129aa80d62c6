/*
 * Unit tests for the sales arithmetic, run on bills in memory with no database:
 * computeSalesTotals, the exact rounding helpers, the category rules for the tax boxes, percentage
 * checks and the default bill date. m() parses a decimal Money, and line() builds a one-lot line.
 * goodsWorth makes a bill whose goods come to exactly a chosen amount, so the round-off can be
 * tested on its own.
 */
#include "vouchers/sales_totals.h"

#include <gtest/gtest.h>

#include "vouchers/sales_store.h"

using namespace quill;
using data::Money;
using vouchers::BrokerageBasis;
using vouchers::SalesBill;
using vouchers::SalesCategory;
using vouchers::SalesLine;

namespace {

Money m(const char* text) { return Money::val(text); }

SalesLine line(int pkg, const char* kg, const char* shortKg, const char* rate) {
    SalesLine l;
    // Fixed at 1, as no lot is looked up here.
    l.Code_It = 1;
    l.Pkg = pkg;
    l.Per_Chest = m(kg);
    l.Short = m(shortKg);
    l.Rate = m(rate);
    return l;
}

// A bill whose goods come to exactly `net` (one line of 1 chest of 1.0 kg at that rate).
SalesBill goodsWorth(const char* net) {
    SalesBill b;
    // Category Other disables the sales-tax box, and no C.S.T. is set, so only the goods reach the
    // total.
    b.Category = int(SalesCategory::Other);
    b.lines = {line(1, "1.0", "0", net)};
    return b;
}

}  // namespace

TEST(SalesTotals, LineOfThreeChests) {
    SalesBill b;
    b.lines = {line(3, "10.0", "1.0", "12.00")};
    b.Disc_Prc = m("2");
    const auto t = vouchers::computeSalesTotals(b);
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_EQ(t.lines[0].totalKg.toString(1), "30.0");
    EXPECT_EQ(t.lines[0].net.toString(1), "29.0");
    EXPECT_EQ(t.lines[0].amount.toString(2), "348.00");
    EXPECT_EQ(t.netAmount.toString(2), "348.00");
    EXPECT_EQ(t.discount.toString(2), "6.96");
    // Chests and net kg add up over the lines for the brokerage bases.
    EXPECT_EQ(t.chests, 3);
    EXPECT_EQ(t.netKg.toString(1), "29.0");
    // 348.00 - 6.96 = 341.04: rounded down to 341.
    EXPECT_EQ(t.roundOff.toString(2), "-0.04");
    EXPECT_EQ(t.total.toString(2), "341.00");
}

// The total is the nearest whole amount with halves to even: 402.50 goes down to 402, 403.50 up to
// 404, and 0.49 down to 0.
TEST(SalesTotals, RoundOffMakesTheTotalWhole) {
    const struct {
        const char* before;
        const char* roundOff;
        const char* total;
    } cases[] = {
        {"402.37", "-0.37", "402.00"}, {"402.50", "-0.50", "402.00"}, {"403.50", "0.50", "404.00"},
        {"401.94", "0.06", "402.00"},  {"402.00", "0.00", "402.00"},  {"0.49", "-0.49", "0.00"},
    };
    for (const auto& c : cases) {
        const auto t = vouchers::computeSalesTotals(goodsWorth(c.before));
        EXPECT_EQ(t.beforeRoundOff.toString(2), c.before);
        EXPECT_EQ(t.roundOff.toString(2), c.roundOff) << c.before;
        EXPECT_EQ(t.total.toString(2), c.total) << c.before;
        // The total must carry no fraction.
        EXPECT_EQ(t.total, t.total.roundHalfEven(0)) << c.before;
    }
}

// PKG multiplies the net kg, 29.0, by 0.50. AMT takes 1 % of the rounded total 402.00 = 4.02. None
// gives 0.
TEST(SalesTotals, Brokerage) {
    const struct {
        BrokerageBasis basis;
        const char* rate;
        const char* brokerage;
    } cases[] = {
        {BrokerageBasis::PKG, "0.50", "14.50"},  // on 29.0 kg
        {BrokerageBasis::AMT, "1", "4.02"},      // on a total of 402.00
        {BrokerageBasis::None, "1", "0.00"},
    };
    for (const auto& c : cases) {
        SalesBill b;
        b.Category = int(SalesCategory::Other);
        // 29.0 kg at 12.00 = 348.00; add 54.00 other charges: 402.00.
        b.lines = {line(3, "10.0", "1.0", "12.00")};
        b.Oth_Chg1 = m("54");
        // The basis is kept on the bill as text, like the "PKG" stored by the save tests.
        b.Brkg_Amt = vouchers::brokerageBasisText(c.basis);
        b.Bk_Prc = m(c.rate);
        const auto t = vouchers::computeSalesTotals(b);
        EXPECT_EQ(t.total.toString(2), "402.00");
        EXPECT_EQ(t.brokerage.toString(2), c.brokerage) << c.rate;
    }
}

TEST(SalesTotals, TaxesInTheirOrder) {
    // net 1000.00; 2 % less 20.00; delivery 2.50 x 4 chests = 10.00; other charges 5.00;
    // then the tax boxes on 995.00.
    const struct {
        const char* st;
        const char* cst;
        const char* sur;
        const char* salesTax;
        const char* cstAmt;
        const char* surcharge;
        const char* beforeRound;
    } cases[] = {
        // Sales tax 4 %: C.S.T. stays 0 whatever its box holds; surcharge 10 % of the tax.
        {"4", "3", "10", "39.80", "0.00", "3.98", "1038.78"},
        // No sales tax: C.S.T. on the total after discount, delivery and other charges.
        {"0", "3", "10", "0.00", "29.85", "0.00", "1024.85"},
        {"", "2.5", "", "0.00", "24.88", "0.00", "1019.88"},  // 24.875 -> 24.88 (half to even)
        {"12.5", "", "15", "124.38", "0.00", "18.66", "1138.04"},
    };
    for (const auto& c : cases) {
        SalesBill b;
        // OGS enables both boxes, so whether C.S.T. is charged depends only on whether sales tax
        // is given.
        b.Category = int(SalesCategory::OGS);
        b.lines = {line(4, "25.0", "0", "10.00")};
        b.Disc_Prc = m("2");
        b.Del_Per = m("2.50");
        b.Oth_Chg1 = m("5");
        // An empty text yields zero, as the third case relies on.
        b.ST_Prc = m(c.st);
        b.CST_Prc = m(c.cst);
        b.Sur_Prc = m(c.sur);
        const auto t = vouchers::computeSalesTotals(b);
        EXPECT_EQ(t.netAmount.toString(2), "1000.00");
        EXPECT_EQ(t.discount.toString(2), "20.00");
        EXPECT_EQ(t.delivery.toString(2), "10.00");
        EXPECT_EQ(t.salesTax.toString(2), c.salesTax) << c.st;
        EXPECT_EQ(t.cst.toString(2), c.cstAmt) << c.st << "/" << c.cst;
        EXPECT_EQ(t.surcharge.toString(2), c.surcharge) << c.st;
        EXPECT_EQ(t.beforeRoundOff.toString(2), c.beforeRound) << c.st;
        // Whatever the taxes, the total is always the pre-rounding figure plus the round-off.
        EXPECT_EQ(t.total, t.beforeRoundOff + t.roundOff);
    }
}

TEST(SalesTotals, NegativeShortAndAddLess) {
    SalesBill b;
    b.Category = int(SalesCategory::Other);
    // 2 x 20.0 = 40.0 kg, 0.5 kg over: net 40.5 at 7.33 = 296.865 -> 296.86 (half to even).
    b.lines = {line(2, "20.0", "-0.5", "7.33"), line(1, "15.0", "0.3", "9.99")};
    b.Oth_Chg2 = m("-10.25");
    const auto t = vouchers::computeSalesTotals(b);
    EXPECT_EQ(t.lines[0].net.toString(1), "40.5");
    EXPECT_EQ(t.lines[0].amount.toString(2), "296.86");
    // 14.7 x 9.99 = 146.853 -> 146.85
    EXPECT_EQ(t.lines[1].amount.toString(2), "146.85");
    // 296.86 + 146.85 = 443.71. The -0.5 and 0.3 shortages sum to -0.2. After the -10.25 add/less,
    // 433.46 rounds to 433.
    EXPECT_EQ(t.netAmount.toString(2), "443.71");
    EXPECT_EQ(t.shortKg.toString(1), "-0.2");
    EXPECT_EQ(t.beforeRoundOff.toString(2), "433.46");
    EXPECT_EQ(t.roundOff.toString(2), "-0.46");
    EXPECT_EQ(t.total.toString(2), "433.00");
}

TEST(SalesTotals, ExactRoundingHasNoDoubleRounding) {
    // 0.125 exactly is a half: to even gives 0.12; 0.12501 rounds up.
    EXPECT_EQ(vouchers::exactPercent(m("12.5"), m("1"), 2).toString(2), "0.12");
    EXPECT_EQ(vouchers::exactPercent(m("12.501"), m("1"), 2).toString(2), "0.13");
    // 1.0049 x 1.0049 = 1.00982401 -> 1.01; a four-decimal step first would also give 1.01,
    // but 0.0149 x 1.0049 = 0.01497301 must stay 0.01 (rounding to 0.0150 first gives 0.02).
    EXPECT_EQ(vouchers::exactProduct(m("0.0149"), m("1.0049"), 2).toString(2), "0.01");
}

// Consignment requires sales tax, Resale and Other clear it, and only OGS and Other keep C.S.T.
// applyCategoryRules zeroes each box its category disables.
TEST(SalesTotals, CategoryRules) {
    const struct {
        SalesCategory category;
        bool stEnabled, stEmptied, stRequired, cstEnabled, cstEmptied;
    } cases[] = {
        {SalesCategory::Consignment, true, false, true, false, true},
        {SalesCategory::Resale, false, true, false, false, true},
        {SalesCategory::OGS, true, false, false, true, true},
        {SalesCategory::Other, false, true, false, true, false},
    };
    for (const auto& c : cases) {
        const auto r = vouchers::salesCategoryRules(c.category);
        EXPECT_EQ(r.salesTaxEnabled, c.stEnabled) << int(c.category);
        EXPECT_EQ(r.salesTaxEmptied, c.stEmptied) << int(c.category);
        EXPECT_EQ(r.salesTaxRequired, c.stRequired) << int(c.category);
        EXPECT_EQ(r.cstEnabled, c.cstEnabled) << int(c.category);
        EXPECT_EQ(r.cstEmptied, c.cstEmptied) << int(c.category);

        SalesBill b;
        b.Category = int(c.category);
        b.ST_Prc = m("4");
        b.Sur_Prc = m("10");
        b.CST_Prc = m("2");
        vouchers::applyCategoryRules(b);
        EXPECT_EQ(b.ST_Prc.isZero(), !c.stEnabled) << int(c.category);
        // The surcharge follows the sales-tax box: it is cleared whenever sales tax is.
        EXPECT_EQ(b.Sur_Prc.isZero(), !c.stEnabled) << int(c.category);
        EXPECT_EQ(b.CST_Prc.isZero(), !c.cstEnabled) << int(c.category);
    }
    // Names are listed in category order, so Consignment is index 0, matching the category 0 used
    // for consignment bills.
    EXPECT_EQ(vouchers::salesCategoryNames(),
              QStringList({"Consignment", "Resale", "O.G.S", "Other"}));
}

// A valid percentage runs from 0 to 99.99, with no more than two decimals.
TEST(SalesTotals, Percentages) {
    EXPECT_TRUE(vouchers::isValidPercent(m("0")));
    EXPECT_TRUE(vouchers::isValidPercent(m("99.99")));
    EXPECT_FALSE(vouchers::isValidPercent(m("100")));
    EXPECT_FALSE(vouchers::isValidPercent(m("99.991")));
    EXPECT_FALSE(vouchers::isValidPercent(m("-1")));

    SalesBill b;
    // A fresh bill has every percentage at zero and passes.
    EXPECT_FALSE(vouchers::checkPercentages(b).has_value());
    b.Sur_Prc = m("150");
    // A refusal names the window field of the offending box.
    auto e = vouchers::checkPercentages(b);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message, "Invalid Entry");
    EXPECT_EQ(e->field, "Txt_Sur_Chg");
    b.Sur_Prc = m("10");
    b.Bk_Prc = m("100");
    e = vouchers::checkPercentages(b);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->field, "Txt_Brokerage");
}

TEST(SalesTotals, NewBillDate) {
    app::LoginInfo login;
    login.Op_Date = QDate(2004, 4, 1);
    login.Cl_Date = QDate(2005, 3, 31);
    // A date inside the login year is kept. One outside it, before or after, falls back to the
    // year's closing date Cl_Date.
    EXPECT_EQ(vouchers::defaultSalesBillDate(login, QDate(2004, 9, 9)), QDate(2004, 9, 9));
    EXPECT_EQ(vouchers::defaultSalesBillDate(login, QDate(2005, 3, 31)), QDate(2005, 3, 31));
    EXPECT_EQ(vouchers::defaultSalesBillDate(login, QDate(2007, 1, 2)), QDate(2005, 3, 31));
    EXPECT_EQ(vouchers::defaultSalesBillDate(login, QDate(2004, 3, 31)), QDate(2005, 3, 31));
}
