#include "data/money.h"

#include <gtest/gtest.h>

using quill::data::Money;

namespace {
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
    for (const Case& c : cases) EXPECT_EQ(m(c.in).toString(c.decimals), c.out) << c.in;
    EXPECT_FALSE(Money::parse("").has_value());
    EXPECT_FALSE(Money::parse("1.2.3").has_value());
    EXPECT_FALSE(Money::parse("abc").has_value());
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
    for (const Case& c : cases)
        EXPECT_EQ(m(c.in).roundHalfEven(c.decimals).toString(c.decimals), c.out) << c.in;
    EXPECT_EQ(m("0.125").roundHalfUp(2).toString(2), "0.13");
}

TEST(Money, MultipliesExactly) {
    EXPECT_EQ((m("38.5") * m("10.00")).toString(2), "385.00");
    EXPECT_EQ((m("29.0") * m("12.00")).toString(2), "348.00");
    EXPECT_EQ(m("348.00").percent(m("2")).toString(2), "6.96");
    EXPECT_EQ(m("385.00").percent(m("4")).toString(2), "15.40");
    EXPECT_EQ((m("10") / m("4")).toString(2), "2.50");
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
    for (const Case& c : cases) {
        EXPECT_EQ(Money::product(m(c.a), m(c.b), c.decimals).toString(2), c.product) << c.a;
        EXPECT_EQ(Money::percentOf(m(c.a), m(c.b), c.decimals).toString(2), c.percentOf) << c.a;
        EXPECT_EQ(Money::quotient(m(c.a), m(c.b), c.decimals).toString(2), c.quotient) << c.a;
    }
}
