/*
 * Tests the GST helpers: GSTIN checks that name the cause of each fault, the rate in force for an
 * HSN code (chosen by the longest matching code prefix and the latest date on or before the sale),
 * the sharing of a bill's adjustment over its lines with each tax head rounded once, and
 * sales-bill totals that add tax before the round-off. Every figure is worked by hand and compared
 * as exact Money, so a change in rounding or sharing shows up as a paisa of difference.
 */
#include "gst/gst_tax.h"

#include <gtest/gtest.h>

#include "gst/gst_masters.h"
#include "gst/gst_sales.h"
#include "gst/gstin.h"

namespace quill::gst {
namespace {

using data::Money;

// Calls value() on the parse result, so a literal that fails to parse stops the test with an
// exception.
Money m(const char* s) { return Money::parse(s).value(); }

TEST(Gstin, CheckCharacterAndFaultsNameTheirCause) {
    // The function takes the first 14 characters and returns the 15th; the three good GSTINs in
    // the cases below end with exactly these characters.
    EXPECT_EQ(gstinCheckCharacter("27AAPFU0939F1Z"), QChar('V'));
    EXPECT_EQ(gstinCheckCharacter("19AABCT1332L1Z"), QChar('B'));
    EXPECT_EQ(gstinCheckCharacter("33AAACH7409R1Z"), QChar('8'));
    const struct {
        const char* gstin;
        const char* fault;  // "" for a good one
    } cases[] = {
        {"27AAPFU0939F1ZV", ""},
        {"19AABCT1332L1ZB", ""},
        {"33AAACH7409R1Z8", ""},
        {"19AABCT1332L1ZC", "GSTIN Check Character Is Wrong"},
        {"19AABCT1332L1Z", "GSTIN Must Have 15 Characters"},
        {"19AABCT1332L1ZBX", "GSTIN Must Have 15 Characters"},
        {"99AABCT1332L1ZB", "GSTIN State Code Is Not A State"},
        {"25AABCT1332L1ZB", "GSTIN State Code Is Not A State"},
        {"19AAB1T1332L1ZB", "GSTIN Does Not Hold A PAN"},
        {"19AABCT133LL1ZB", "GSTIN Does Not Hold A PAN"},
        {"19AABCT1332L0ZB", "GSTIN Registration Number Cannot Be 0"},
        {"19aabct1332l1zb", "GSTIN Takes Only Capital Letters And Digits"},
    };
    for (const auto& c : cases) {
        const auto fault = gstinFault(c.gstin);
        // An empty expected fault means gstinFault must return no value; any other fault must
        // match word for word, and a failure prints the GSTIN.
        EXPECT_EQ(fault.value_or(""), QString(c.fault)) << c.gstin;
    }
    // The state must be the party's.
    const auto other = checkGstin("19AABCT1332L1ZB", "txt_Gstin", "33");
    // The GSTIN is valid, but its state code 19 differs from the party's 33, so the fault names
    // the field passed in.
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->field, "txt_Gstin");
    EXPECT_EQ(other->message, "GSTIN Does Not Belong To The State");
    // An empty GSTIN yields no fault, even with a state given.
    EXPECT_FALSE(checkGstin("", "txt_Gstin", "33").has_value());
    EXPECT_EQ(stateName("19"), "WEST BENGAL");
}

TEST(GstRates, RateInForceByLongestCodeAndLatestDate) {
    const std::vector<GstRate> rates = {
        {"0902", QDate(2017, 7, 1), m("5"), "TEA"},
        {"0902", QDate(2025, 4, 1), m("12"), "TEA"},
        {"090240", QDate(2017, 7, 1), m("0"), "GREEN TEA"},
        {"9961", QDate(2017, 7, 1), m("18"), "SERVICES"},
    };
    const struct {
        const char* hsn;
        QDate date;
        const char* rate;  // nullptr: none
    } cases[] = {
        {"0902", QDate(2018, 1, 1), "5"},      {"09023010", QDate(2025, 3, 31), "5"},
        {"09023010", QDate(2025, 4, 1), "12"}, {"09024020", QDate(2019, 1, 1), "0"},
        {"0902", QDate(2017, 6, 30), nullptr}, {"996111", QDate(2020, 1, 1), "18"},
        {"1001", QDate(2020, 1, 1), nullptr},
    };
    for (const auto& c : cases) {
        // Trace: 09023010 on 2025-03-31 matches only the 0902 rows, and the 2025-04-01 row is not
        // yet in force, so the rate is 5. 09024020 matches 090240 at 0, which beats the shorter
        // 0902. 1001 matches nothing.
        const auto rate = rateOn(rates, c.hsn, c.date);
        if (!c.rate)
            EXPECT_FALSE(rate.has_value()) << c.hsn;
        else
            EXPECT_EQ(rate.value_or(m("-1")), m(c.rate)) << c.hsn;
    }
    // The checks run in order: empty, then digit shape, then rate lookup. Each fault carries the
    // field txt_Hsn.
    EXPECT_EQ(checkGradeHsn(rates, "", QDate(2020, 1, 1))->message, "HSN Code Cannot Be Empty");
    EXPECT_EQ(checkGradeHsn(rates, "09A2", QDate(2020, 1, 1))->message,
              "HSN Code Must Be 4, 6 Or 8 Digits");
    EXPECT_EQ(checkGradeHsn(rates, "1001", QDate(2020, 1, 1))->message,
              "No GST Rate For This HSN Code");
    EXPECT_EQ(checkGradeHsn(rates, "1001", QDate(2020, 1, 1))->field, "txt_Hsn");
    EXPECT_FALSE(checkGradeHsn(rates, "09023010", QDate(2020, 1, 1)).has_value());
}

// Worked by hand: lines 12,345.67 and 7,654.33 (20,000.00); discount 200.00, delivery 60.00 and
// other charges 40.00 make an adjustment of -100.00, shared -61.73 (12,345.67 / 20,000 of it,
// rounded) and -38.27 (the rest); taxable 12,283.94 and 7,616.06.
TEST(GstTax, HeadsOfEachLineRoundedOnceFromTheExactProduct) {
    // Both lines carry 5 %. An intra-state supply splits this into CGST and SGST at 2.5 % each, so
    // 12,283.94 x 2.5 % = 307.0985, which rounds to 307.10.
    const std::vector<TaxLineInput> lines = {{m("12345.67"), "0902", m("5")},
                                             {m("7654.33"), "0902", m("5")}};
    const TaxTotals intra = computeTax(lines, m("-100"), Supply::IntraState);
    ASSERT_EQ(intra.lines.size(), 2u);
    EXPECT_EQ(intra.lines[0].taxable, m("12283.94"));
    EXPECT_EQ(intra.lines[1].taxable, m("7616.06"));
    EXPECT_EQ(intra.lines[0].cgst, m("307.10"));  // 307.0985
    EXPECT_EQ(intra.lines[0].sgst, m("307.10"));
    EXPECT_EQ(intra.lines[1].cgst, m("190.40"));  // 190.4015
    // The totals are sums of the rounded line heads: 307.10 + 190.40 = 497.50 per head, and
    // 12,283.94 + 7,616.06 = 19,900.
    EXPECT_EQ(intra.taxable, m("19900"));
    EXPECT_EQ(intra.cgst, m("497.50"));
    EXPECT_EQ(intra.sgst, m("497.50"));
    EXPECT_EQ(intra.igst, Money());

    const TaxTotals inter = computeTax(lines, m("-100"), Supply::InterState);
    EXPECT_EQ(inter.lines[0].igst, m("614.20"));  // 614.197
    EXPECT_EQ(inter.lines[1].igst, m("380.80"));  // 380.803
    // 614.20 + 380.80 = 995.00, the same tax as the two intra-state heads together.
    EXPECT_EQ(inter.igst, m("995.00"));
    EXPECT_EQ(inter.cgst, Money());

    // Halves go to the even paisa: 10,000.50 x 5 % = 500.025, x 2.5 % = 250.0125.
    const struct {
        const char* value;
        Supply supply;
        const char* head;
    } halves[] = {{"10000.50", Supply::InterState, "500.02"},
                  {"10000.70", Supply::InterState, "500.04"},  // 500.035
                  {"10000.50", Supply::IntraState, "250.01"},
                  {"-10000.50", Supply::InterState, "-500.02"}};
    for (const auto& c : halves) {
        // An empty Money as the adjustment shares nothing, so the taxable value is the line value
        // itself.
        const TaxTotals t = computeTax({{m(c.value), "0902", m("5")}}, Money(), c.supply);
        // 500.035 rounds up to the even 500.04. The negative half -500.025 goes to -500.02, the
        // same magnitude as the positive case.
        EXPECT_EQ(c.supply == Supply::InterState ? t.igst : t.cgst, m(c.head)) << c.value;
    }
    // Shares add up to the adjustment whatever the rounding.
    const TaxTotals thirds =
        computeTax({{m("1"), "0902", m("5")}, {m("1"), "0902", m("5")}, {m("1"), "0902", m("5")}},
                   m("1"), Supply::IntraState);
    // Trace: the first two lines get the rounded share 0.33 each and the last line the rest, 0.34.
    // The last line is therefore 1.34 and the total exactly 4.
    EXPECT_EQ(thirds.taxable, m("4"));
    EXPECT_EQ(thirds.lines[2].taxable, m("1.34"));
    // Beyond 64 bits of paise it is refused, never wrapped.
    EXPECT_THROW(computeTax({{Money::fromRaw(INT64_MAX / 2), "0902", m("99")},
                             {Money::fromRaw(INT64_MAX / 2), "0902", m("99")}},
                            Money::fromRaw(INT64_MAX / 2), Supply::InterState),
                 data::MoneyOverflow);
    // Equal state codes give an intra-state supply; different codes give an inter-state one.
    EXPECT_EQ(supplyBetween("19", "19"), Supply::IntraState);
    EXPECT_EQ(supplyBetween("19", "33"), Supply::InterState);
}

TEST(GstTax, SalesBillTotalsAddTaxBeforeTheRoundOff) {
    vouchers::SalesBill bill;
    bill.Bk_Prc = m("1");
    bill.Brkg_Amt = "AMT";
    vouchers::SalesTotals goods;
    goods.netAmount = m("20000");
    goods.discount = m("200");
    goods.delivery = m("60");
    goods.otherCharges = m("40");
    goods.addLess = m("0.37");
    goods.netKg = m("400");
    const std::vector<TaxLineInput> lines = {{m("12345.67"), "0902", m("5")},
                                             {m("7654.33"), "0902", m("5")}};
    const GstSalesTotals t = computeGstSalesTotals(bill, goods, lines, Supply::IntraState);
    // Discount 200 is subtracted and delivery 60 and other charges 40 are added: -200 + 60 + 40 =
    // -100.
    EXPECT_EQ(t.adjustment, m("-100"));
    EXPECT_EQ(t.beforeRoundOff, m("20895.37"));  // 19,900 + 995 + 0.37
    // The round-off brings 20,895.37 to whole rupees.
    EXPECT_EQ(t.roundOff, m("-0.37"));
    EXPECT_EQ(t.total, m("20895"));
    // With Brkg_Amt "AMT" and Bk_Prc 1: 1 % of 19,900 = 199.
    EXPECT_EQ(t.brokerage, m("199"));  // 1 % of the taxable value
    bill.Brkg_Amt = "PKG";
    // With "PKG" the brokerage comes to 400, which equals netKg 400 times the rate of 1.
    EXPECT_EQ(computeGstSalesTotals(bill, goods, lines, Supply::IntraState).brokerage, m("400"));
}

}  // namespace
}  // namespace quill::gst
