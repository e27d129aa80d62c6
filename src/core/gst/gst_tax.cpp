/*
 * Computes a document's GST in 128-bit integers. computeTax spreads an adjustment over the lines
 * through shareOf, then taxes each line's taxable value through headOf. Both round once, half to
 * even, to the paisa through divHalfEven. fromWide brings each result back into a Money and throws
 * MoneyOverflow when it no longer fits in 64 bits.
 */
#include "gst/gst_tax.h"

#include <limits>

namespace quill::gst {

using data::Money;

namespace {

// num / den rounded half to even (den > 0).
__int128 divHalfEven(__int128 num, __int128 den) {
    // Integer division truncates toward zero, and the remainder takes num's sign. For example,
    // -7/2 gives q -3 and r -1; twice equals den and q is odd, so q moves away from zero to -4.
    __int128 q = num / den;
    const __int128 r = num % den;
    if (r == 0) return q;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > den || (twice == den && q % 2 != 0)) q += num < 0 ? -1 : 1;
    return q;
}

Money fromWide(__int128 raw) {
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min())
        throw data::MoneyOverflow();
    return Money::fromRaw(int64_t(raw));
}

// Raw units are ten-thousandths; the paisa is 100 of them.
constexpr __int128 kPaisa = 100;

// taxable x rate / divisor / 100, rounded once to the paisa.
Money headOf(Money taxable, Money rate, int divisor) {
    const __int128 exact = __int128(taxable.raw()) * rate.raw();  // scale 10^8
    // The product is divided by the rate's scale, by 100 for per cent, by the divisor (2 for each
    // half of intra-state tax) and by the paisa. The quotient is whole paise, and multiplying by
    // kPaisa returns it to raw units.
    const __int128 den = __int128(Money::kScale) * 100 * divisor * kPaisa;
    return fromWide(divHalfEven(exact, den) * kPaisa);
}

}  // namespace

Supply supplyBetween(const QString& houseState, const QString& placeOfSupply) {
    // An empty state on either side counts as intra-state, so a party with no recorded state is
    // charged CGST and SGST.
    if (houseState.isEmpty() || placeOfSupply.isEmpty() || houseState == placeOfSupply)
        return Supply::IntraState;
    return Supply::InterState;
}

Money shareOf(Money amount, Money part, Money whole) {
    if (whole.isZero()) return Money();
    __int128 num = __int128(amount.raw()) * part.raw();
    __int128 den = __int128(whole.raw()) * kPaisa;
    // divHalfEven needs a positive divisor, so a negative whole flips both signs instead.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return fromWide(divHalfEven(num, den) * kPaisa);
}

TaxTotals computeTax(const std::vector<TaxLineInput>& lines, Money adjustment, Supply supply) {
    TaxTotals t;
    Money whole;
    // last is the last line with a nonzero value. When every line is zero it stays -1, and no line
    // receives any share of the adjustment.
    int last = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        whole += lines[i].value;
        if (!lines[i].value.isZero()) last = int(i);
    }
    Money given;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TaxLineInput& in = lines[i];
        TaxLine line;
        line.hsn = in.hsn;
        line.rate = in.rate;
        Money share;
        // The last valued line takes what the earlier rounded shares left. For example, 10.00
        // spread over three equal lines gives 3.33, 3.33 and 3.34.
        if (int(i) == last)
            share = adjustment - given;
        else if (!in.value.isZero())
            share = shareOf(adjustment, in.value, whole);
        given += share;
        line.taxable = in.value.roundHalfEven(2) + share;
        if (supply == Supply::IntraState) {
            line.cgst = headOf(line.taxable, in.rate, 2);
            line.sgst = line.cgst;
        } else {
            line.igst = headOf(line.taxable, in.rate, 1);
        }
        t.taxable += line.taxable;
        t.cgst += line.cgst;
        t.sgst += line.sgst;
        t.igst += line.igst;
        t.lines.push_back(line);
    }
    return t;
}

}  // namespace quill::gst
