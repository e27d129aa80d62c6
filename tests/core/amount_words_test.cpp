/*
 * Checks the function that spells an amount out in words, in a long and a short form, and the
 * function that prints it with Indian digit grouping. Each test runs over a table of amounts
 * parsed from text. The long and short spellings name large units differently and spell some words
 * differently, so each case carries both expected strings. An empty short form means the short
 * spelling gives nothing for an amount that rounds to zero.
 */
#include "reports/amount_words.h"

#include <gtest/gtest.h>

using quill::data::Money;
using namespace quill::reports;

namespace {

// Dereferences the parsed optional directly, so every literal in the tables below has to be one
// that parses.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

struct WordsCase {
    const char* amount;
    const char* longForm;
    const char* shortForm;
};

}  // namespace

// Traced for 12345678901: the long form splits it into 12 Arab, 34 Crore, 56 Lacs, 78 Thousand and
// 901. The short form never moves past crores, so the same part reads 1234 Crores.
TEST(AmountWords, LongAndShortFormsOfEachSize) {
    const WordsCase cases[] = {
        {"0", "Zero Only", ""},
        {"0.004", "Zero Only", ""},  // rounds to nothing
        {"0.50", "Fifty Paise Only", "Fifty Paise Only"},
        {"0.05", "Five Paise Only", "Five Paise Only"},
        {"12", "Tweleve Only", "Twelve Only"},
        {"40", "Fourty Only", "Fourty Only"},
        {"66", "Sixty Six Only", "sixty Six Only"},
        {"100.50", "One Hundred And Fifty Paise Only", "One Hundred And Fifty Paise Only"},
        {"1000", "One Thousand Only", "One Thousand Only"},
        {"100000", "One Lacs Only", "One Lacs Only"},
        {"1234567.89",
         "Tweleve Lacs Thirty Four Thousand Five Hundred Sixty Seven And Eighty Nine Paise Only",
         "Twelve Lacs Thirty Four Thousand Five Hundred sixty Seven And Eighty Nine Paise Only"},
        {"10000000", "One Crore Only", "One Crores Only"},
        {"1000000000", "One Arab Only", "One Hundred Crores Only"},
        {"12345678901",
         "Tweleve Arab Thirty Four Crore Fifty Six Lacs Seventy Eight Thousand "
         "Nine Hundred One Only",
         "One Thousand Two Hundred Thirty Four Crores Fifty Six Lacs Seventy Eight Thousand Nine "
         "Hundred One Only"},
        {"1000000000000", "One Thousand Arab Only", "One Lacs Crores Only"},
        {"-250.75", "Minus Two Hundred Fifty And Seventy Five Paise Only",
         "Minus Two Hundred Fifty And Seventy Five Paise Only"},
        {"19.995", "Twenty Only", "Twenty Only"},  // paise rounded half away from zero
    };
    for (const WordsCase& c : cases) {
        EXPECT_EQ(amountInWordsLong(m(c.amount)).toStdString(), c.longForm) << c.amount;
        EXPECT_EQ(amountInWordsShort(m(c.amount)).toStdString(), c.shortForm) << c.amount;
    }
}

// Takes the last three integer digits as one group and the rest in pairs, so 1234567 becomes
// 12,34,567. Every expected text has two decimals, and a minus sign leads the digits.
TEST(AmountWords, IndianGrouping) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0.00"},
        {"999.5", "999.50"},
        {"1234", "1,234.00"},
        {"12345", "12,345.00"},
        {"123456", "1,23,456.00"},
        {"1234567", "12,34,567.00"},
        {"12345678", "1,23,45,678.00"},
        {"123456789", "12,34,56,789.00"},
        {"1234567890", "1,23,45,67,890.00"},
        {"-1234.5", "-1,234.50"},
    };
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(indianGrouped(m(amount)).toStdString(), text) << amount;
}
