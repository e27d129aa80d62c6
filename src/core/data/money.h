#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace quill::data {

// Thrown by a Money operation whose exact result a 64-bit count of ten-thousandths cannot
// hold: the value is refused, never wrapped round.
class MoneyOverflow : public std::overflow_error {
  public:
    MoneyOverflow() : std::overflow_error("the amount is too large for the arithmetic") {}
};

namespace money_detail {
[[noreturn]] void overflowed();
}  // namespace money_detail

// Fixed-point decimal: a 64-bit count of ten-thousandths. Used for amounts, rates,
// percentages and weights so that every sum is exact. Rounding is always explicit. Every
// operation that could leave the 64-bit range throws MoneyOverflow instead.
class Money {
  public:
    static constexpr int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t raw) { return Money(raw); }
    static constexpr Money fromInt(int64_t whole) {
        int64_t raw = 0;
        if (__builtin_mul_overflow(whole, kScale, &raw)) money_detail::overflowed();
        return Money(raw);
    }
    // Parses "123", "-12.5", "0.0075", " 7.30 ". More than four decimals are rounded half-even.
    static std::optional<Money> parse(const QString& text);
    // Parse, treating empty or invalid text as zero (as a text box value is read).
    static Money val(const QString& text);
    static Money fromVariant(const QVariant& v);  // integer column holding raw units; null = 0

    constexpr int64_t raw() const { return m_raw; }
    QVariant toVariant() const { return QVariant::fromValue<qlonglong>(m_raw); }
    bool isZero() const { return m_raw == 0; }
    bool isNegative() const { return m_raw < 0; }
    Money abs() const { return m_raw < 0 ? -*this : *this; }

    // Round to the given number of decimals (0..4), halves to the even digit.
    Money roundHalfEven(int decimals = 2) const;
    // Round to the given number of decimals, halves away from zero.
    Money roundHalfUp(int decimals = 2) const;

    // Exact product rounded half-even to four decimals (e.g. kg x rate).
    Money operator*(Money other) const;
    Money operator*(int64_t factor) const {
        int64_t raw = 0;
        if (__builtin_mul_overflow(m_raw, factor, &raw)) money_detail::overflowed();
        return Money(raw);
    }
    // Quotient rounded half-even to four decimals. Division by zero gives zero.
    Money operator/(Money other) const;
    Money operator/(int64_t divisor) const;
    // this x percent / 100, exact then rounded half-even to four decimals.
    Money percent(Money pct) const;

    // Exact a x b, a x pct / 100 and a / b, each rounded once, half-even, to `decimals`
    // (0..4), so no value is rounded twice. A quotient by zero is zero.
    static Money product(Money a, Money b, int decimals);
    static Money percentOf(Money a, Money pct, int decimals);
    static Money quotient(Money a, Money b, int decimals);

    Money operator+(Money o) const {
        int64_t raw = 0;
        if (__builtin_add_overflow(m_raw, o.m_raw, &raw)) money_detail::overflowed();
        return Money(raw);
    }
    Money operator-(Money o) const {
        int64_t raw = 0;
        if (__builtin_sub_overflow(m_raw, o.m_raw, &raw)) money_detail::overflowed();
        return Money(raw);
    }
    Money operator-() const { return Money() - *this; }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    auto operator<=>(const Money&) const = default;

    // Fixed number of decimals, no grouping: "#####0.00" is toString(2), "####0.0" is toString(1).
    QString toString(int decimals = 2) const;
    // Whole part (truncated toward zero).
    int64_t wholePart() const { return m_raw / kScale; }
    double toDouble() const { return double(m_raw) / kScale; }

  private:
    constexpr explicit Money(int64_t raw) : m_raw(raw) {}
    int64_t m_raw = 0;
};

}  // namespace quill::data
