/*
 * Exercises the Money type end to end: parsing text into an optional figure and the lenient val,
 * formatting at a chosen number of decimals, rounding halves to even or up, the arithmetic
 * operators, and the static product, percentOf and quotient helpers that round an exact result
 * once. A figure is held as raw units of four decimal places, as the int64 extremes passed to
 * fromRaw print as ...477.5807 and -...477.5808. The last test expects MoneyOverflow from each
 * listed operation whose result would not fit, and exact figures right at the edge.
 */
#include "data/money.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using quill::data::Money;

namespace {
// value() throws std::bad_optional_access when parsing fails, so a mistyped literal in a case
// stops the test with an exception instead of comparing some default figure.
Money m(const char* s) { return Money::parse(s).value(); }
}  // namespace

TEST(Money, ParsesAndFormats) {
    struct Case {
        const char* in;
        int decimals;
        const char* out;
    } cases[] = {
        {"0", 2, "0.00"},         {"12", 2, "12.00"},       {"-3.5", 2, "-3.50"},
        {".75", 2, "0.75"},       {"29.0", 1, "29.0"},      {"1.23456", 4, "1.2346"},
        {"0.00005", 4, "0.0000"}, {"0.00015", 4, "0.0002"}, {"+7.1", 2, "7.10"},
    };
    // Figures beyond four places come out rounded half to even: 1.23456 gives 1.2346, 0.00005
    // gives 0.0000 and 0.00015 gives 0.0002. A leading plus sign or a bare point is accepted.
    for (const Case& c : cases) EXPECT_EQ(m(c.in).toString(c.decimals), c.out) << c.in;
    EXPECT_FALSE(Money::parse("").has_value());
    EXPECT_FALSE(Money::parse("1.2.3").has_value());
    EXPECT_FALSE(Money::parse("abc").has_value());
    // val takes the leading number and ignores the rest, so "12abc" gives 12, and it gives a
    // default Money for empty text where parse gives no value at all.
    EXPECT_EQ(Money::val("12abc"), m("12"));
    EXPECT_EQ(Money::val(""), Money());
}

TEST(Money, RoundsHalvesToEven) {
    struct Case {
        const char* in;
        int decimals;
        const char* out;
    } cases[] = {
        {"402.50", 0, "402"}, {"403.50", 0, "404"}, {"-402.50", 0, "-402"},
        {"0.125", 2, "0.12"}, {"0.135", 2, "0.14"}, {"402.37", 0, "402"},
        {"401.94", 0, "402"}, {"2.675", 2, "2.68"}, {"-0.375", 2, "-0.38"},
    };
    // The half goes to the even neighbour: 402.50 gives 402 but 403.50 gives 404, and 0.125 gives
    // 0.12 but 0.135 gives 0.14. 2.675 is held exactly in decimal, so it rounds up to 2.68.
    for (const Case& c : cases)
        EXPECT_EQ(m(c.in).roundHalfEven(c.decimals).toString(c.decimals), c.out) << c.in;
    // Rounding half up takes the same 0.125 to 0.13 instead.
    EXPECT_EQ(m("0.125").roundHalfUp(2).toString(2), "0.13");
}

TEST(Money, MultipliesExactly) {
    EXPECT_EQ((m("38.5") * m("10.00")).toString(2), "385.00");
    EXPECT_EQ((m("29.0") * m("12.00")).toString(2), "348.00");
    // percent(p) is p hundredths of the figure: 348.00 x 2 / 100 = 6.96.
    EXPECT_EQ(m("348.00").percent(m("2")).toString(2), "6.96");
    EXPECT_EQ(m("385.00").percent(m("4")).toString(2), "15.40");
    EXPECT_EQ((m("10") / m("4")).toString(2), "2.50");
    // Dividing by a default Money gives 0.00 rather than throwing.
    EXPECT_EQ((m("1") / Money()).toString(2), "0.00");
    // Large but realistic: 100,000 kg at 99,999.99 per kg.
    EXPECT_EQ((m("100000") * m("99999.99")).toString(2), "9999999000.00");
}

TEST(Money, RoundsExactResultsOnce) {
    struct Case {
        const char *a, *b;
        int decimals;
        const char *product, *percentOf, *quotient;
    } cases[] = {
        // 0.2501 x 0.4999 = 0.12502499: once to cents 0.13; via four decimals (0.1250) 0.12
        {"0.2501", "0.4999", 2, "0.13", "0.00", "0.50"},
        {"29.0", "12.00", 2, "348.00", "3.48", "2.42"},
        {"385.00", "4", 2, "1540.00", "15.40", "96.25"},
        {"17.06", "38.5", 2, "656.81", "6.57", "0.44"},
        {"-0.74", "100", 2, "-74.00", "-0.74", "-0.01"},
        {"1", "0", 2, "0.00", "0.00", "0.00"},
    };
    // Each helper rounds the exact result once to the decimals asked. For example, 17.06 x 38.5 =
    // 656.81, its percent 6.5681 gives 6.57, and 17.06 / 38.5 = 0.4431... gives 0.44. A zero
    // divisor gives 0.00 from all three.
    for (const Case& c : cases) {
        EXPECT_EQ(Money::product(m(c.a), m(c.b), c.decimals).toString(2), c.product) << c.a;
        EXPECT_EQ(Money::percentOf(m(c.a), m(c.b), c.decimals).toString(2), c.percentOf) << c.a;
        EXPECT_EQ(Money::quotient(m(c.a), m(c.b), c.decimals).toString(2), c.quotient) << c.a;
    }
}

TEST(Money, RefusesResultsItCannotHold) {
    // fromRaw takes raw units, so these are the largest and smallest figures a Money can hold.
    const Money max = Money::fromRaw(std::numeric_limits<int64_t>::max());
    const Money min = Money::fromRaw(std::numeric_limits<int64_t>::min());
    struct Case {
        const char* what;
        std::function<Money()> op;
    } cases[] = {
        // 99999999999999.9 kg on 10 chests: once wrapped round into a small positive figure.
        {"kg x chests", [] { return m("99999999999999.9") * int64_t(10); }},
        {"sum", [&] { return max + Money::fromRaw(1); }},
        {"difference", [&] { return min - Money::fromRaw(1); }},
        {"adding to", [&] { return Money(max) += m("0.0001"); }},
        {"taking from", [&] { return Money(min) -= m("0.0001"); }},
        {"negation", [&] { return -min; }},
        {"absolute value", [&] { return min.abs(); }},
        {"whole number", [] { return Money::fromInt(922337203685478); }},
        {"product", [] { return m("99999999999999") * m("99999"); }},
        {"exact product", [] { return Money::product(m("99999999999999"), m("99999"), 2); }},
        {"percentage", [] { return Money::percentOf(m("99999999999999"), m("9999999"), 2); }},
        {"percent", [] { return m("99999999999999").percent(m("9999999")); }},
        {"quotient", [] { return m("99999999999999") / m("0.0001"); }},
        {"exact quotient", [] { return Money::quotient(m("99999999999999"), m("0.0001"), 2); }},
        {"division by -1", [&] { return min / int64_t(-1); }},
        {"rounding up at the top", [&] { return max.roundHalfEven(0); }},
        {"rounding half up at the top", [&] { return max.roundHalfUp(0); }},
    };
    // The exact exception type is required, so a result that wraps round or a different exception
    // fails the case.
    for (const Case& c : cases) EXPECT_THROW(c.op(), quill::data::MoneyOverflow) << c.what;

    // Right at the edge the figures still come out exact.
    EXPECT_EQ((max - Money::fromRaw(1) + Money::fromRaw(1)), max);
    EXPECT_EQ((min + Money::fromRaw(1) - Money::fromRaw(1)), min);
    // 922337203685477 whole units is the largest whole number that fits; 922337203685478 in the
    // list above throws.
    EXPECT_EQ(Money::fromInt(922337203685477).toString(0), "922337203685477");
    EXPECT_EQ(max.toString(4), "922337203685477.5807");
    EXPECT_EQ(min.toString(4), "-922337203685477.5808");
    EXPECT_EQ(max.toString(2), "922337203685477.58");
    // 922337203685 x 1000 = 922337203685000 stays under the bound, so multiplication near the top
    // still comes out exact.
    EXPECT_EQ((m("922337203685") * m("1000")).toString(0), "922337203685000");
    EXPECT_EQ(Money::parse("99999999999999.9999")->toString(4), "99999999999999.9999");
    EXPECT_FALSE(Money::parse("999999999999999").has_value());  // 15 digits: no figure at all
}
