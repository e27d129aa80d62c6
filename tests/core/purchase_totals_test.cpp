/*
 * Checks the purchase voucher arithmetic against worked figures: per-line weights and amounts,
 * voucher totals, percentages read from charge descriptions, the chain of charges they drive, the
 * proposed round-off, the effective rate per kilogram and the lot display code. Money values are
 * built from decimal text through m and compared as fixed-decimal strings, so a rounding change
 * shows up as a one-digit mismatch. Amounts that land on half a cent are expected to go to the
 * even digit throughout.
 */
#include <gtest/gtest.h>

#include "vouchers/purchase.h"

using namespace quill;
using data::Money;
using vouchers::PurchaseLine;
using vouchers::PurchaseVoucher;

namespace {

// Parses decimal text into Money so the expected figures read as written.
Money m(const char* text) { return Money::val(text); }

// Gives the line garden and grade code 1; a garden code is what makes purchaseTotals count a line,
// as the voucher test shows with a default-constructed line.
PurchaseLine line(int pkg, const char* kg, const char* shortKg, const char* rate) {
    PurchaseLine l;
    l.Code_Gard = 1;
    l.Code_Grad = 1;
    l.Invoice = "1";
    l.Pkg = pkg;
    l.Kg = m(kg);
    l.Short = m(shortKg);
    l.Rate = m(rate);
    return l;
}

}  // namespace

// Total kg is packages times kg per package, the short is taken off once, and the amount is net kg
// times rate: 2 × 20.0 = 40.0, less 1.5 = 38.5, × 10.00 = 385.00. A short equal to the whole
// weight leaves net and amount at zero.
TEST(PurchaseTotals, LineTotals) {
    struct Case {
        int pkg;
        const char *kg, *shortKg, *rate, *totalKg, *net, *amount;
    } cases[] = {
        {2, "20.0", "1.5", "10.00", "40.0", "38.5", "385.00"},
        {3, "10.0", "1.0", "12.00", "30.0", "29.0", "348.00"},
        {1, "0.5", "0", "0.05", "0.5", "0.5", "0.02"},  // 0.025 -> even
        {1, "1.5", "0", "0.05", "1.5", "1.5", "0.08"},  // 0.075 -> even
        {20, "25.4", "0", "123.45", "508.0", "508.0", "62712.60"},
        {1, "30.0", "30.0", "99.00", "30.0", "0.0", "0.00"},
    };
    for (const Case& c : cases) {
        const auto t = vouchers::purchaseLineTotals(line(c.pkg, c.kg, c.shortKg, c.rate));
        EXPECT_EQ(t.totalKg.toString(1), c.totalKg) << c.kg;
        EXPECT_EQ(t.net.toString(1), c.net) << c.kg;
        EXPECT_EQ(t.amount.toString(2), c.amount) << c.kg;
        // The amount must already carry at most two decimals, so rounding it again to two places
        // changes nothing.
        EXPECT_EQ(t.amount, t.amount.roundHalfEven(2));
    }
}

TEST(PurchaseTotals, VoucherSumsOnlyLinesWithAGarden) {
    PurchaseVoucher v;
    v.lines = {line(2, "20.0", "1.5", "10.00"), line(3, "10.0", "1.0", "12.00"), PurchaseLine{}};
    v.lines[2].Pkg = 9;  // typed into a line without a garden: not counted
    v.lines[2].Kg = m("9");
    v.lines[2].Rate = m("9");
    v.Oth_Amt = {m("15.40"), m("1.54"), Money(), Money(), m("-2.00")};
    v.Round_Off = m("0.06");
    // Packages 2 + 3 = 5, kg 40 + 30 = 70.0, short 1.5 + 1.0 = 2.5, net amount 385.00 + 348.00 =
    // 733.00; charges 15.40 + 1.54 − 2.00 = 14.94, and 733.00 + 14.94 + 0.06 round-off = 748.00.
    const auto t = vouchers::purchaseTotals(v);
    EXPECT_EQ(t.pkg, 5);
    EXPECT_EQ(t.totalKg.toString(1), "70.0");
    EXPECT_EQ(t.shortKg.toString(1), "2.5");
    EXPECT_EQ(t.netKg.toString(1), "67.5");
    EXPECT_EQ(t.netAmount.toString(2), "733.00");
    EXPECT_EQ(t.charges.toString(2), "14.94");
    EXPECT_EQ(t.total.toString(2), "748.00");
    ASSERT_EQ(t.lines.size(), 3u);
    // The uncounted line still gets an entry, with a zero amount even though 9 × 9 kg at 9 would
    // give 729.00.
    EXPECT_TRUE(t.lines[2].amount.isZero());
}

// The percentage is the number before the first "%", with spaces and a leading dot allowed; a bare
// "%" gives zero and text with no "%" gives none.
TEST(PurchaseTotals, ChargePercent) {
    struct Case {
        const char* text;
        const char* pct;  // nullptr: no percentage
    } cases[] = {
        {"4%", "4"}, {"Sales Tax 4 %", "4"}, {"VAT 12.5%", "12.5"}, {"Freight", nullptr},
        {"%", "0"},  {"", nullptr},          {"10% on 4%", "10"},   {"Cess .5%", "0.5"},
    };
    for (const Case& c : cases) {
        const auto p = vouchers::chargePercent(c.text);
        if (!c.pct) {
            EXPECT_FALSE(p.has_value()) << c.text;
        } else {
            ASSERT_TRUE(p.has_value()) << c.text;
            EXPECT_EQ(*p, m(c.pct)) << c.text;
        }
    }
}

// Percent charges chain: the first is taken on the net amount, the second on the first charge, and
// each later one on the net amount plus every charge before it, so 2% of 385.00 + 15.40 + 1.54 =
// 401.94 is 8.0388, shown as 8.04.
TEST(PurchaseTotals, ChargesFollowTheirDescriptions) {
    PurchaseVoucher v;
    v.lines = {line(2, "20.0", "1.5", "10.00")};  // net amount 385.00
    v.Oth_Desc = {"4%", "10%", "2%", "Hamali", "1%"};
    v.Oth_Amt = {Money(), Money(), Money(), m("5.00"), Money()};
    vouchers::applyChargeRules(v, true);
    EXPECT_EQ(v.Oth_Amt[0].toString(2), "15.40");  // 4% of 385.00
    EXPECT_EQ(v.Oth_Amt[1].toString(2), "1.54");   // 10% of the sales tax
    EXPECT_EQ(v.Oth_Amt[2].toString(2), "8.04");   // 2% of 401.94
    EXPECT_EQ(v.Oth_Amt[3].toString(2), "5.00");   // no "%": kept as typed
    EXPECT_EQ(v.Oth_Amt[4].toString(2), "4.15");   // 1% of 414.98 (4.1498)

    // Without "%" the first two charges are cleared; in Change the further charges keep their
    // amounts.
    PurchaseVoucher c = v;
    c.Oth_Desc = {"Sales Tax", "Surcharge", "3%", "Hamali", "1%"};
    c.Oth_Amt = {m("9.00"), m("9.00"), m("7.77"), m("5.00"), m("1.11")};
    // With false, the charges from the third on keep their typed amounts even though their
    // descriptions carry a percentage.
    vouchers::applyChargeRules(c, false);
    EXPECT_EQ(c.Oth_Amt[0].toString(2), "0.00");
    EXPECT_EQ(c.Oth_Amt[1].toString(2), "0.00");
    EXPECT_EQ(c.Oth_Amt[2].toString(2), "7.77");
    EXPECT_EQ(c.Oth_Amt[4].toString(2), "1.11");
    // The same in Add computes them.
    c.Oth_Amt = {m("9.00"), m("9.00"), m("7.77"), m("5.00"), m("1.11")};
    // With true the first two are still cleared, so 3% falls on 385.00 alone and the last 1% on
    // 385.00 + 11.55 + 5.00 = 401.55, giving 4.0155, which becomes 4.02.
    vouchers::applyChargeRules(c, true);
    EXPECT_EQ(c.Oth_Amt[2].toString(2), "11.55");  // 3% of 385.00
    EXPECT_EQ(c.Oth_Amt[4].toString(2), "4.02");   // 1% of 401.55

    // Halves of a cent go to the even digit: 4% of 0.625 ... 15.625 -> 15.62.
    std::array<Money, 5> none{};
    // Index 0 is the first charge, so the 4% falls on the passed net amount: 15.625 goes down to
    // 15.62, while 15.635 below goes up to 15.64, both to the even cent.
    EXPECT_EQ(vouchers::chargeOnLeave(0, "4%", Money(), m("390.625"), none, true).toString(2),
              "15.62");
    EXPECT_EQ(vouchers::chargeOnLeave(0, "4%", Money(), m("390.875"), none, true).toString(2),
              "15.64");
}

// The proposal brings the total to the nearest whole unit, halves going to the even one: 402.50 is
// taken down by 0.50, 403.50 raised by 0.50, and -12.30 raised by 0.30 to -12.
TEST(PurchaseTotals, RoundOffProposal) {
    struct Case {
        const char *total, *roundOff;
    } cases[] = {
        {"401.94", "0.06"}, {"402.37", "-0.37"}, {"402.50", "-0.50"}, {"403.50", "0.50"},
        {"402.00", "0.00"}, {"401.945", "0.06"}, {"0.49", "-0.49"},   {"-12.30", "0.30"},
    };
    for (const Case& c : cases) {
        const Money r = vouchers::proposeRoundOff(m(c.total));
        EXPECT_EQ(r.toString(2), c.roundOff) << c.total;
    }
    // Net 385.00 + 15.40 + 1.54 = 401.94; the proposal makes it 402.00.
    PurchaseVoucher v;
    v.lines = {line(2, "20.0", "1.5", "10.00")};
    v.Oth_Amt = {m("15.40"), m("1.54"), Money(), Money(), Money()};
    v.Round_Off = vouchers::proposeRoundOff(vouchers::purchaseTotals(v).total);
    EXPECT_EQ(v.Round_Off.toString(2), "0.06");
    EXPECT_EQ(vouchers::purchaseTotals(v).total.toString(2), "402.00");
}

TEST(PurchaseTotals, EffectiveRate) {
    struct Case {
        const char *rate, *total, *net, *netKg, *eff;
    } cases[] = {
        // extra 402.00 - 385.00 = 17.00 (charges and round-off once) over 38.5 kg = 0.4416
        {"10.00", "402.00", "385.00", "38.5", "10.44"},
        {"10.00", "385.00", "385.00", "38.5", "10.00"},
        // a round-off that counted twice would give 3.99 here: 400 - 400.74 = -0.74 over 100 kg
        {"4.00", "400.00", "400.74", "100.0", "3.99"},
        {"4.00", "400.00", "400.37", "100.0", "4.00"},
        // exactly half a cent goes to even: 0.125 -> 0.12, 0.135 -> 0.14
        {"1.00", "112.50", "100.00", "100.0", "1.12"},
        {"1.00", "113.50", "100.00", "100.0", "1.14"},
        {"5.00", "10.00", "0.00", "0.0", "5.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vouchers::effectiveRate(m(c.rate), m(c.total), m(c.net), m(c.netKg)).toString(2),
                  c.eff)
            << c.total << " " << c.net;
}

// The parts are joined with hyphens and the kg is written with one decimal, so 20 becomes 20.0.
TEST(PurchaseTotals, LotDisplayCode) {
    EXPECT_EQ(vouchers::lotDisplayCode("ABC", "BOP", "123", m("20")), "ABC-BOP-123-20.0");
    EXPECT_EQ(vouchers::lotDisplayCode("X", "CTC-1", "A/7", m("5.5")), "X-CTC-1-A/7-5.5");
    EXPECT_EQ(vouchers::purchaseCategoryNames(), QStringList({"R.D", "O.G.S", "Other"}));
}
