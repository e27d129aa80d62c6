#pragma once

#include <optional>
#include <vector>

#include "data/money.h"
#include "vouchers/sales_bill.h"

namespace quill::vouchers {

struct SalesLineTotals {
    data::Money totalKg;  // Pkg x Kg, "###0.0"
    data::Money net;      // Total Kg - Short, "###0.0"
    data::Money amount;   // Rate x Net, "###0.00"
};

// Everything the bill's totals show, in the order they are worked out.
struct SalesTotals {
    std::vector<SalesLineTotals> lines;  // one per SalesBill::lines entry
    int chests = 0;                      // sum of Pkg
    data::Money totalKg;
    data::Money shortKg;
    data::Money netKg;
    data::Money netAmount;     // Net_Amt: sum of the line amounts
    data::Money discount;      // Disc_Amt
    data::Money delivery;      // Del_Amt
    data::Money otherCharges;  // Oth_Chg1
    data::Money salesTax;      // ST_Amt
    data::Money cst;           // CST_Amt, 0 when a sales-tax % is given
    data::Money surcharge;     // Sur_Amt
    data::Money addLess;       // Oth_Chg2
    data::Money beforeRoundOff;
    data::Money roundOff;   // Round_Off
    data::Money total;      // Tot_Amt, always whole
    data::Money brokerage;  // 0 when no basis is chosen
    // An amount is beyond what an amount may be (data::range::kAmount) or beyond the arithmetic
    // itself; every figure is then 0 (the lines keep their count).
    bool tooLarge = false;
};

// The bill's totals, exact to the paisa:
//  per line Total Kg = Pkg x Kg, Net = Total Kg - Short, Amount = Rate x Net (2 decimals);
//  net amount; less discount = net amount x % / 100; plus delivery = Delivery(Rs.) x chests
//  and other charges; plus sales tax = total x ST % / 100; plus C.S.T. = total x CST % / 100
//  only when no sales-tax % is given; plus surcharge = sales tax x Sur % / 100; plus
//  add/less; round-off = total rounded to a whole number - total, so the total is whole;
//  brokerage "PKG" = net kg x rate, "AMT" = total x rate / 100.
// Every rounding is half to even. Inputs are taken at the precision their boxes show: kg
// and shortage one decimal, rates, percentages and charges two. Never throws: figures the
// arithmetic cannot hold give tooLarge.
SalesTotals computeSalesTotals(const SalesBill& bill);

// Writes the computed amounts into the bill's amount columns (Net_Amt ... Tot_Amt).
void applyTotals(SalesBill& bill, const SalesTotals& totals);

// Which tax boxes a category allows (choosing and leaving cmb_Category).
struct SalesCategoryRules {
    bool salesTaxEnabled = false;  // Txt_ST_Prc and Txt_Sur_Chg
    bool salesTaxEmptied = false;
    bool salesTaxRequired = false;
    bool cstEnabled = false;  // Txt_CST_Prc
    bool cstEmptied = false;
};
SalesCategoryRules salesCategoryRules(SalesCategory category);

// Empties the boxes the bill's category empties (ST %, Sur %, CST %).
void applyCategoryRules(SalesBill& bill);

// The surcharge % a new bill starts with where its category takes sales tax.
inline const data::Money kDefaultSurchargePercent = data::Money::fromRaw(100000);

// "% Less.", sales-tax %, C.S.T. %, surcharge % and the brokerage rate take 0 to 99.99.
bool isValidPercent(data::Money value);

// The first percentage of the bill that is out of range ("Invalid Entry"), if any.
std::optional<data::Refusal> checkPercentages(const SalesBill& bill);

// Rounding of the bill: whole total rounded half to even minus the total at two decimals.
data::Money roundOffFor(data::Money total);

// A value rounded half to even to `decimals` straight from the exact product a x b, and
// from a x pct / 100 (no intermediate rounding).
data::Money exactProduct(data::Money a, data::Money b, int decimals);
data::Money exactPercent(data::Money a, data::Money pct, int decimals);

}  // namespace quill::vouchers
