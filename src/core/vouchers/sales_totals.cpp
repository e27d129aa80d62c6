/*
 * Works out a sales bill's figures from its lines, rates and percentages, and holds the small
 * rules around them: category names, brokerage basis text, which tax boxes a category keeps, and
 * percentage range checks. computeSalesTotals runs the arithmetic in salesTotals and turns any
 * overflow or out-of-range amount into a zeroed result flagged tooLarge. applyTotals then copies
 * the figures into the bill's amount columns. Inputs are first cut to the decimals their boxes
 * show, and each rounding is half to even.
 */
#include "vouchers/sales_totals.h"

#include "data/input_ranges.h"

namespace quill::vouchers {

using data::Money;

namespace {

Money r1(Money m) { return m.roundHalfEven(1); }
Money r2(Money m) { return m.roundHalfEven(2); }

}  // namespace

const QStringList& salesCategoryNames() {
    static const QStringList names = {"Consignment", "Resale", "O.G.S", "Other"};
    return names;
}

QString brokerageBasisText(BrokerageBasis basis) {
    switch (basis) {
        case BrokerageBasis::PKG:
            return "PKG";
        case BrokerageBasis::AMT:
            return "AMT";
        case BrokerageBasis::None:
            break;
    }
    return QString();
}

// Trims and upper-cases first, so " pkg " reads as PKG; anything else, empty text included, is
// None.
BrokerageBasis brokerageBasisFromText(const QString& text) {
    const QString t = text.trimmed().toUpper();
    if (t == "PKG") return BrokerageBasis::PKG;
    if (t == "AMT") return BrokerageBasis::AMT;
    return BrokerageBasis::None;
}

Money exactProduct(Money a, Money b, int decimals) { return Money::product(a, b, decimals); }

Money exactPercent(Money a, Money pct, int decimals) { return Money::percentOf(a, pct, decimals); }

// Half to even on the whole rupee: 1234.56 gives 1235 - 1234.56 = 0.44, while 1234.50 gives 1234 -
// 1234.50 = -0.50, so adding the result to the total always leaves it whole.
Money roundOffFor(Money total) { return total.roundHalfEven(0) - r2(total); }

namespace {

SalesTotals salesTotals(const SalesBill& bill) {
    SalesTotals t;
    t.lines.reserve(bill.lines.size());
    for (const SalesLine& line : bill.lines) {
        SalesLineTotals lt;
        // Kg per chest is cut to one decimal before multiplying: 25.04 kg on 10 chests gives 25.0
        // x 10 = 250.0. Shortage is cut the same way, so 1.25 becomes 1.2 and the net is 248.8.
        lt.totalKg = r1(r1(line.Per_Chest) * int64_t(line.Pkg));
        lt.net = r1(lt.totalKg - r1(line.Short));
        lt.amount = exactProduct(r2(line.Rate), lt.net, 2);
        t.lines.push_back(lt);
        t.chests += line.Pkg;
        t.totalKg += lt.totalKg;
        t.shortKg += r1(line.Short);
        t.netKg += lt.net;
        t.netAmount += lt.amount;
    }

    Money total = t.netAmount;
    if (!r2(bill.Disc_Prc).isZero()) {
        t.discount = exactPercent(t.netAmount, r2(bill.Disc_Prc), 2);
        total -= t.discount;
    }
    t.delivery = exactProduct(r2(bill.Del_Per), Money::fromInt(t.chests), 2);
    t.otherCharges = r2(bill.Oth_Chg1);
    total += t.delivery + t.otherCharges;

    // Sales tax is taken on the discounted total plus delivery and other charges. C.S.T. is added
    // only when no sales-tax % is given. The surcharge is a % of the sales tax alone, not of the
    // running total.
    t.salesTax = exactPercent(total, r2(bill.ST_Prc), 2);
    total += t.salesTax;
    if (r2(bill.ST_Prc).isZero()) {
        t.cst = exactPercent(total, r2(bill.CST_Prc), 2);
        total += t.cst;
    }
    t.surcharge = exactPercent(t.salesTax, r2(bill.Sur_Prc), 2);
    total += t.surcharge;
    t.addLess = r2(bill.Oth_Chg2);
    total += t.addLess;

    t.beforeRoundOff = total;
    t.roundOff = roundOffFor(total);
    t.total = total + t.roundOff;

    // Brokerage is worked out after the rounded total and is never added into it. PKG multiplies
    // net kg by the rate; AMT takes the rate as a % of the whole total.
    switch (bill.basis()) {
        case BrokerageBasis::PKG:
            t.brokerage = exactProduct(t.netKg, r2(bill.Bk_Prc), 2);
            break;
        case BrokerageBasis::AMT:
            t.brokerage = exactPercent(t.total, r2(bill.Bk_Prc), 2);
            break;
        case BrokerageBasis::None:
            break;
    }
    return t;
}

}  // namespace

SalesTotals computeSalesTotals(const SalesBill& bill) {
    try {
        SalesTotals t = salesTotals(bill);
        // Only amounts are range-checked, not chests or kg sums. A failed check and a
        // MoneyOverflow both fall through to the zeroed result, whose lines are resized so callers
        // can still index them by bill line.
        bool held = true;
        for (const SalesLineTotals& l : t.lines)
            held = held && data::range::kAmount.contains(l.amount);
        for (Money m : {t.netAmount, t.discount, t.delivery, t.otherCharges, t.salesTax, t.cst,
                        t.surcharge, t.addLess, t.beforeRoundOff, t.total, t.brokerage})
            held = held && data::range::kAmount.contains(m);
        if (held) return t;
    } catch (const data::MoneyOverflow&) {
    }
    SalesTotals none;
    none.lines.resize(bill.lines.size());
    none.tooLarge = true;
    return none;
}

void applyTotals(SalesBill& bill, const SalesTotals& t) {
    bill.Net_Amt = t.netAmount;
    bill.Disc_Amt = t.discount;
    bill.Del_Amt = t.delivery;
    bill.ST_Amt = t.salesTax;
    bill.CST_Amt = t.cst;
    bill.Sur_Amt = t.surcharge;
    bill.Round_Off = t.roundOff;
    bill.Bk_Amt = t.brokerage;
    bill.Tot_Amt = t.total;
}

SalesCategoryRules salesCategoryRules(SalesCategory category) {
    SalesCategoryRules r;
    switch (category) {
        case SalesCategory::Consignment:
            r.salesTaxEnabled = true;
            r.salesTaxRequired = true;
            r.cstEmptied = true;
            break;
        case SalesCategory::Resale:
            r.salesTaxEmptied = true;
            r.cstEmptied = true;
            break;
        case SalesCategory::OGS:
            r.salesTaxEnabled = true;
            r.cstEnabled = true;
            r.cstEmptied = true;
            break;
        case SalesCategory::Other:
            r.salesTaxEmptied = true;
            r.cstEnabled = true;
            break;
    }
    return r;
}

// Only the two Enabled flags are read here; a category without sales tax also loses its surcharge
// %.
void applyCategoryRules(SalesBill& bill) {
    const SalesCategoryRules r = salesCategoryRules(bill.category());
    if (!r.salesTaxEnabled) {
        bill.ST_Prc = Money();
        bill.Sur_Prc = Money();
    }
    if (!r.cstEnabled) bill.CST_Prc = Money();
}

bool isValidPercent(Money value) { return !value.isNegative() && value <= Money::fromRaw(999900); }

// Boxes are checked in this order, and the first one out of range is named by its form field.
std::optional<data::Refusal> checkPercentages(const SalesBill& bill) {
    const struct {
        Money value;
        const char* field;
    } boxes[] = {{bill.Disc_Prc, "Txt_Prc_Less"},
                 {bill.ST_Prc, "Txt_ST_Prc"},
                 {bill.CST_Prc, "Txt_CST_Prc"},
                 {bill.Sur_Prc, "Txt_Sur_Chg"},
                 {bill.Bk_Prc, "Txt_Brokerage"}};
    for (const auto& box : boxes)
        if (!isValidPercent(box.value)) return data::Refusal::invalid("Invalid Entry", box.field);
    return std::nullopt;
}

}  // namespace quill::vouchers
