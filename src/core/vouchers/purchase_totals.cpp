/*
 * Computes a purchase's figures: each line's kg, net and amount, the voucher totals, percentage
 * charges, a proposed round-off, each lot's effective rate and its display code. Money overflow
 * and amounts outside range::kAmount both collapse into a tooLarge result with zero figures rather
 * than an exception.
 */
#include "data/input_ranges.h"
#include "vouchers/purchase.h"

namespace quill::vouchers {

namespace range = data::range;

const QStringList& purchaseCategoryNames() {
    static const QStringList names = {"R.D", "O.G.S", "Other"};
    return names;
}

namespace {
PurchaseLineTotals tooLargeLine() {
    PurchaseLineTotals t;
    t.tooLarge = true;
    return t;
}
}  // namespace

PurchaseLineTotals purchaseLineTotals(const PurchaseLine& line) {
    PurchaseLineTotals t;
    try {
        // For example, Kg 24.5 and Pkg 10 give 245.0; Short 1.5 leaves a net of 243.5; a rate of
        // 150.00 makes 36525.00.
        t.totalKg = (line.Kg * line.Pkg).roundHalfEven(1);
        t.net = (t.totalKg - line.Short).roundHalfEven(1);
        t.amount = Money::product(t.net, line.Rate, 2);
    } catch (const data::MoneyOverflow&) {
        return tooLargeLine();
    }
    if (!range::kAmount.contains(t.amount)) return tooLargeLine();
    return t;
}

PurchaseTotals purchaseTotals(const PurchaseVoucher& v) {
    PurchaseTotals t;
    t.lines.reserve(v.lines.size());
    bool tooLarge = false;
    try {
        for (const PurchaseLine& line : v.lines) {
            if (!line.hasGarden()) {
                // The empty entry keeps t.lines aligned with v.lines, so callers can index it by
                // line position.
                t.lines.push_back({});
                continue;
            }
            const PurchaseLineTotals lt = purchaseLineTotals(line);
            t.lines.push_back(lt);
            tooLarge = tooLarge || lt.tooLarge;
            t.pkg += line.Pkg;
            t.totalKg += lt.totalKg;
            t.shortKg += line.Short;
            t.netKg += lt.net;
            t.netAmount += lt.amount;
        }
        for (Money amount : v.Oth_Amt) t.charges += amount;
        t.total = t.netAmount + t.charges + v.Round_Off;
    } catch (const data::MoneyOverflow&) {
        tooLarge = true;
    }
    // The sums are range-checked too, since lines that each fit can still add up past the limit.
    for (Money m : {t.netAmount, t.charges, t.total})
        tooLarge = tooLarge || !range::kAmount.contains(m);
    if (tooLarge) {
        // A fresh result replaces the partial sums; its lines are sized to v.lines so indexing by
        // line still works.
        PurchaseTotals none;
        none.lines.resize(v.lines.size());
        none.tooLarge = true;
        return none;
    }
    return t;
}

// Reads the number just before the first '%', skipping spaces and allowing one dot: "Tax 4.5 %"
// yields 4.5.
std::optional<Money> chargePercent(const QString& description) {
    const int percent = description.indexOf('%');
    if (percent < 0) return std::nullopt;
    int end = percent;
    while (end > 0 && description[end - 1] == ' ') --end;
    int start = end;
    bool dot = false;
    while (start > 0) {
        const QChar c = description[start - 1];
        if (c.isDigit()) {
            --start;
        } else if (c == '.' && !dot) {
            dot = true;
            --start;
        } else {
            break;
        }
    }
    return Money::val(description.mid(start, end - start));
}

Money chargeBase(int index, Money netAmount,
                 const std::array<Money, kPurchaseChargeCount>& amounts) {
    // Charge 1 is based on charge 0 alone. Every other charge is based on net plus all earlier
    // charges, so index 3 uses net + amounts[0..2].
    if (index == 1) return amounts[0];  // Surcharge: on the Sales Tax
    Money base = netAmount;
    for (int i = 0; i < index && i < kPurchaseChargeCount; ++i) base += amounts[i];
    return base;
}

std::optional<Money> chargeIfHeld(int index, const QString& description, Money typed,
                                  Money netAmount,
                                  const std::array<Money, kPurchaseChargeCount>& amounts,
                                  bool addMode) {
    // Charges 0 and 1 are always computed; later ones only in add mode. Without a percent, charges
    // 0 and 1 become zero and the rest keep the typed value. An amount out of range gives none,
    // which chargeOnLeave turns into 0.
    const bool computed = index < 2 || addMode;
    const std::optional<Money> pct = chargePercent(description);
    if (!pct && index < 2) return Money();
    if (!pct || !computed) return typed;
    try {
        const Money amount = Money::percentOf(chargeBase(index, netAmount, amounts), *pct, 2);
        if (range::kAmount.contains(amount)) return amount;
    } catch (const data::MoneyOverflow&) {
    }
    return std::nullopt;
}

Money chargeOnLeave(int index, const QString& description, Money typed, Money netAmount,
                    const std::array<Money, kPurchaseChargeCount>& amounts, bool addMode) {
    return chargeIfHeld(index, description, typed, netAmount, amounts, addMode).value_or(Money());
}

void applyChargeRules(PurchaseVoucher& v, bool addMode) {
    const Money net = purchaseTotals(v).netAmount;
    // v.Oth_Amt is updated in place, so each later charge's base already uses the recomputed
    // earlier charges.
    for (int i = 0; i < kPurchaseChargeCount; ++i)
        v.Oth_Amt[i] = chargeOnLeave(i, v.Oth_Desc[i], v.Oth_Amt[i], net, v.Oth_Amt, addMode);
}

// For example, 1234.567 gives 1235 − 1234.57 = 0.43.
Money proposeRoundOff(Money totalBeforeRoundOff) {
    return (totalBeforeRoundOff.roundHalfEven(0) - totalBeforeRoundOff.roundHalfEven(2))
        .roundHalfEven(2);
}

Money effectiveRate(Money lineRate, Money total, Money netAmount, Money totalNetKg) {
    const Money extraCost = total - netAmount;
    return lineRate + Money::quotient(extraCost, totalNetKg, 2);
}

// Kg is shown to one decimal, e.g. 25 kg gives "…-25.0".
QString lotDisplayCode(const QString& gardCode, const QString& gradCode, const QString& invoice,
                       Money kg) {
    return gardCode + "-" + gradCode + "-" + invoice + "-" + kg.toString(1);
}

}  // namespace quill::vouchers
