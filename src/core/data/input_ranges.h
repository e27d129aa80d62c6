#pragma once

#include <QString>
#include <optional>

#include "data/money.h"
#include "data/refusal.h"

namespace quill::data {

// The figures an input may take: what its column holds (INTEGER is 32 bits on PostgreSQL;
// amounts, rates and weights are BIGINT ten-thousandths) and what the arithmetic of a voucher
// carries. docs/input-ranges.md gives the reasoning.
struct WholeRange {
    qint64 low = 0;
    qint64 high = 0;
    constexpr bool contains(qint64 v) const { return v >= low && v <= high; }
};

struct MoneyRange {
    Money low;
    Money high;
    constexpr bool contains(Money v) const { return v >= low && v <= high; }
};

namespace range {

inline constexpr qint64 kIntegerMax = 2147483647;

// Codes of accounts, gardens, grades, lots, companies.
inline constexpr WholeRange kCode{1, kIntegerMax};
// Any other INTEGER column (0 where a code may be left out).
inline constexpr WholeRange kInteger{0, kIntegerMax};
// Chests on one voucher line.
inline constexpr WholeRange kChests{1, 999};
// Credit days of a bill or an account.
inline constexpr WholeRange kDueDays{0, 999};
// Pin code of an address.
inline constexpr WholeRange kPin{0, 9999999};

// Net kg per chest.
inline constexpr MoneyRange kKg{Money(), Money::fromRaw(99'999'000)};  // 9999.9
// Shortage of a purchase line, and of a sales line (where it may be negative).
inline constexpr MoneyRange kPurchaseShort{Money(), Money::fromRaw(999'999'000)};  // 99999.9
inline constexpr MoneyRange kSalesShort{Money::fromRaw(-999'999'000), Money::fromRaw(999'999'000)};
// Rate per kg.
inline constexpr MoneyRange kRate{Money(), Money::fromRaw(999'999'900)};  // 99999.99
// Percentages of discount, taxes, surcharge, brokerage, depreciation.
inline constexpr MoneyRange kPercent{Money(), Money::fromRaw(999'900)};  // 99.99
// Every amount a voucher or an account stores, signed or not: 9,999,999,999,999.99 at most.
inline constexpr Money kAmountMax = Money::fromRaw(99'999'999'999'999'900);
inline constexpr MoneyRange kAmount{Money::fromRaw(-kAmountMax.raw()), kAmountMax};
inline constexpr MoneyRange kPositiveAmount{Money(), kAmountMax};

}  // namespace range

// The refusal of a value outside its range: caption + " Is Too Large" above it; below it
// caption + " Cannot Be Negative" when the range starts at 0, else " Is Too Small".
std::optional<Refusal> outOfRange(Money value, const MoneyRange& r, const QString& caption,
                                  const QString& field, int line = -1);
std::optional<Refusal> outOfRange(qint64 value, const WholeRange& r, const QString& caption,
                                  const QString& field, int line = -1);

// The same refusal thrown (inside a save that catches Refused).
void checkRange(Money value, const MoneyRange& r, const QString& caption, const QString& field,
                int line = -1);
void checkRange(qint64 value, const WholeRange& r, const QString& caption, const QString& field,
                int line = -1);

// Refuses a text longer than its column or holding a control character:
// caption + " Is Too Long", caption + " Holds A Control Character".
std::optional<Refusal> badText(const QString& value, int width, const QString& caption,
                               const QString& field, int line = -1);
void checkText(const QString& value, int width, const QString& caption, const QString& field,
               int line = -1);

// "from LOW to HIGH" as a file format's fault message writes a range.
QString rangeText(const WholeRange& r);
QString rangeText(const MoneyRange& r, int decimals);

}  // namespace quill::data
