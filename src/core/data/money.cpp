/*
 * Implements Money's arithmetic. Every product, quotient and rounding is worked in 128-bit
 * integers on the raw count of ten-thousandths, rounded once, then narrowed back to 64 bits;
 * narrowing throws MoneyOverflow when the result does not fit. Two dividers round halves to even
 * and halves away from zero. parse and val read decimal text into the same count, and toString
 * writes it back.
 */
#include "data/money.h"

#include <limits>

namespace quill::data {

namespace money_detail {
void overflowed() { throw MoneyOverflow(); }
}  // namespace money_detail

namespace {

// The 128-bit intermediate as a Money count, refused when it does not fit in 64 bits.
int64_t narrow(__int128 value) {
    if (value > std::numeric_limits<int64_t>::max() || value < std::numeric_limits<int64_t>::min())
        money_detail::overflowed();
    return int64_t(value);
}

// Receives at most 18 here (parse's fraction digits), so the power fits in 64 bits.
int64_t pow10(int n) {
    int64_t r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

// Divide with rounding half to even.
__int128 divHalfEven(__int128 num, __int128 den) {
    // Moving the sign onto the numerator leaves the remainder with the sign of the result.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r == 0) return q;
    __int128 twice = (r < 0 ? -r : r) * 2;
    bool neg = num < 0;
    // For example, 25/10 gives q 2 and r 5, so twice equals den; q is even and stays 2. 35/10
    // gives 4. -25/10 truncates to -2 and stays -2.
    if (twice > den || (twice == den && (q % 2 != 0))) q += neg ? -1 : 1;
    return q;
}

__int128 divHalfUp(__int128 num, __int128 den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r == 0) return q;
    __int128 twice = (r < 0 ? -r : r) * 2;
    // For example, 25/10 gives 3 and -25/10 gives -3.
    if (twice >= den) q += num < 0 ? -1 : 1;
    return q;
}

}  // namespace

std::optional<Money> Money::parse(const QString& text) {
    QString s = text.trimmed();
    if (s.isEmpty()) return std::nullopt;
    bool neg = false;
    if (s.startsWith('-') || s.startsWith('+')) {
        neg = s.startsWith('-');
        s = s.mid(1);
    }
    // A lone sign is refused.
    if (s.isEmpty()) return std::nullopt;
    int dot = s.indexOf('.');
    QString whole = dot < 0 ? s : s.left(dot);
    QString frac = dot < 0 ? QString() : s.mid(dot + 1);
    // A lone "." is refused, but "5." and ".5" are read.
    if (whole.isEmpty() && frac.isEmpty()) return std::nullopt;
    for (QChar c : whole)
        if (!c.isDigit()) return std::nullopt;
    for (QChar c : frac)
        if (!c.isDigit()) return std::nullopt;
    // Up to 14 whole digits keeps toLongLong in range and w times kScale inside 64 bits.
    if (whole.size() > 14) return std::nullopt;
    __int128 w = whole.isEmpty() ? 0 : whole.toLongLong();
    // Keep up to 18 fraction digits, then round to four.
    QString f = frac.left(18);
    __int128 fnum = f.isEmpty() ? 0 : f.toLongLong();
    __int128 fden = pow10(int(f.size()));
    // For example, "0.00755" gives fnum 755 and fden 100000, so 7,550,000 / 100,000 = 75.5 rounds
    // half-even to raw 76.
    __int128 raw = w * kScale + divHalfEven(fnum * kScale, fden);
    return Money(narrow(neg ? -raw : raw));
}

Money Money::val(const QString& text) {
    // Like a text box's numeric value: leading number only, anything else is zero.
    QString s = text.trimmed();
    int end = 0;
    // For example, " 12.5kg" reads 12.5, "1.2.3" reads 1.2, and "abc" reads 0.
    if (end < s.size() && (s[end] == '-' || s[end] == '+')) ++end;
    bool dot = false;
    while (end < s.size() && (s[end].isDigit() || (s[end] == '.' && !dot))) {
        if (s[end] == '.') dot = true;
        ++end;
    }
    return parse(s.left(end)).value_or(Money());
}

Money Money::fromVariant(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return Money();
    // The variant holds the raw count, not a decimal value.
    return Money(v.toLongLong());
}

Money Money::roundHalfEven(int decimals) const {
    if (decimals >= 4) return *this;
    int64_t unit = pow10(4 - decimals);
    // For example, raw 12345 (1.2345) to 2 decimals uses unit 100: 123.45 rounds to 123, giving
    // raw 12300.
    return Money(narrow(divHalfEven(m_raw, unit) * unit));
}

Money Money::roundHalfUp(int decimals) const {
    if (decimals >= 4) return *this;
    int64_t unit = pow10(4 - decimals);
    return Money(narrow(divHalfUp(m_raw, unit) * unit));
}

Money Money::operator*(Money other) const {
    // The raw product carries eight decimals, and dividing by kScale brings it back to four.
    return Money(narrow(divHalfEven(__int128(m_raw) * other.m_raw, kScale)));
}

Money Money::operator/(Money other) const {
    if (other.m_raw == 0) return Money();
    return Money(narrow(divHalfEven(__int128(m_raw) * kScale, other.m_raw)));
}

Money Money::operator/(int64_t divisor) const {
    if (divisor == 0) return Money();
    return Money(narrow(divHalfEven(m_raw, divisor)));
}

Money Money::percent(Money pct) const {
    // For example, 200 at 12.5%: 2,000,000 × 125,000 / 1,000,000 = 250,000, which is 25.0000.
    return Money(narrow(divHalfEven(__int128(m_raw) * pct.m_raw, __int128(kScale) * 100)));
}

namespace {
// An exact value in raw units times 10^extraDigits, rounded half-even to `decimals`.
Money roundExact(__int128 value, int extraDigits, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    // A product carries eight decimals, so decimals 2 drops 4 + 2 = 6 digits and then scales back
    // by 100.
    const int drop = extraDigits + (4 - decimals);
    return Money::fromRaw(narrow(divHalfEven(value, pow10(drop)) * pow10(4 - decimals)));
}
}  // namespace

Money Money::product(Money a, Money b, int decimals) {
    return roundExact(__int128(a.m_raw) * b.m_raw, 4, decimals);
}

Money Money::percentOf(Money a, Money pct, int decimals) {
    return roundExact(__int128(a.m_raw) * pct.m_raw, 6, decimals);
}

Money Money::quotient(Money a, Money b, int decimals) {
    if (b.m_raw == 0) return Money();
    // a / b in raw units is a.raw * 10^4 / b.raw; keep four more digits to round once.
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    const int64_t unit = pow10(4 - decimals);
    // For example, 1/3 at 2 decimals: 10,000 × 10,000 / (10,000 × 3 × 100) rounds 33.33 to 33,
    // times 100 gives raw 3300, which is 0.33.
    return Money(narrow(divHalfEven(__int128(a.m_raw) * kScale, __int128(b.m_raw) * unit) * unit));
}

QString Money::toString(int decimals) const {
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    const int64_t unit = pow10(4 - decimals);
    // Rounded in 128 bits, so that the largest counts print as well.
    __int128 r = divHalfEven(m_raw, unit) * unit;
    __int128 v = r < 0 ? -r : r;
    const int64_t whole = int64_t(v / kScale);
    // For example, raw -12345 at 2 decimals gives r -12300, whole 1, frac 23, and prints "-1.23".
    // A value that rounds to zero prints with no minus sign.
    const int64_t frac = int64_t((v % kScale) / unit);
    QString s = QString::number(whole);
    if (decimals > 0) s += '.' + QString::number(frac).rightJustified(decimals, '0');
    if (r < 0) s.prepend('-');
    return s;
}

}  // namespace quill::data
