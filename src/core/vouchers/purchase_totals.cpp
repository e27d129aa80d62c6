#include "vouchers/purchase.h"

namespace quill::vouchers {

const QStringList& purchaseCategoryNames() {
    static const QStringList names = {"R.D", "O.G.S", "Other"};
    return names;
}

PurchaseLineTotals purchaseLineTotals(const PurchaseLine& line) {
    PurchaseLineTotals t;
    t.totalKg = (line.Kg * line.Pkg).roundHalfEven(1);
    t.net = (t.totalKg - line.Short).roundHalfEven(1);
    t.amount = Money::product(t.net, line.Rate, 2);
    return t;
}

PurchaseTotals purchaseTotals(const PurchaseVoucher& v) {
    PurchaseTotals t;
    t.lines.reserve(v.lines.size());
    for (const PurchaseLine& line : v.lines) {
        if (!line.hasGarden()) {
            t.lines.push_back({});
            continue;
        }
        const PurchaseLineTotals lt = purchaseLineTotals(line);
        t.lines.push_back(lt);
        t.pkg += line.Pkg;
        t.totalKg += lt.totalKg;
        t.shortKg += line.Short;
        t.netKg += lt.net;
        t.netAmount += lt.amount;
    }
    for (Money amount : v.Oth_Amt) t.charges += amount;
    t.total = t.netAmount + t.charges + v.Round_Off;
    return t;
}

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
    if (index == 1) return amounts[0];  // Surcharge: on the Sales Tax
    Money base = netAmount;
    for (int i = 0; i < index && i < kPurchaseChargeCount; ++i) base += amounts[i];
    return base;
}

Money chargeOnLeave(int index, const QString& description, Money typed, Money netAmount,
                    const std::array<Money, kPurchaseChargeCount>& amounts, bool addMode) {
    const bool computed = index < 2 || addMode;
    const std::optional<Money> pct = chargePercent(description);
    if (pct && computed) return Money::percentOf(chargeBase(index, netAmount, amounts), *pct, 2);
    if (!pct && index < 2) return Money();
    return typed;
}

void applyChargeRules(PurchaseVoucher& v, bool addMode) {
    const Money net = purchaseTotals(v).netAmount;
    for (int i = 0; i < kPurchaseChargeCount; ++i)
        v.Oth_Amt[i] = chargeOnLeave(i, v.Oth_Desc[i], v.Oth_Amt[i], net, v.Oth_Amt, addMode);
}

Money proposeRoundOff(Money totalBeforeRoundOff) {
    return (totalBeforeRoundOff.roundHalfEven(0) - totalBeforeRoundOff.roundHalfEven(2))
        .roundHalfEven(2);
}

Money effectiveRate(Money lineRate, Money total, Money netAmount, Money totalNetKg) {
    const Money extraCost = total - netAmount;
    return lineRate + Money::quotient(extraCost, totalNetKg, 2);
}

QString lotDisplayCode(const QString& gardCode, const QString& gradCode, const QString& invoice,
                       Money kg) {
    return gardCode + "-" + gradCode + "-" + invoice + "-" + kg.toString(1);
}

}  // namespace quill::vouchers
