#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "data/money.h"

namespace quill::gst {

// Within the state the tax is split into CGST and SGST; across states it is IGST.
enum class Supply { IntraState, InterState };

// Intra-state when the place of supply is the house's own state (or either is unknown).
Supply supplyBetween(const QString& houseState, const QString& placeOfSupply);

// One line of a document as the tax sees it: its value before the document's adjustments,
// its HSN (or SAC) code and the rate in force for that code on the document's date.
struct TaxLineInput {
    data::Money value;
    QString hsn;
    data::Money rate;  // per cent, e.g. 5.00
};

struct TaxLine {
    QString hsn;
    data::Money rate;
    data::Money taxable;
    data::Money cgst;
    data::Money sgst;
    data::Money igst;
    data::Money tax() const { return cgst + sgst + igst; }
};

struct TaxTotals {
    std::vector<TaxLine> lines;  // one per input line
    data::Money taxable;
    data::Money cgst;
    data::Money sgst;
    data::Money igst;
    data::Money tax() const { return cgst + sgst + igst; }
};

// The tax of a document, exact to the paisa:
//  a line's taxable value = its value + its share of `adjustment` (discount taken off, charges
//  that belong to the value added), the share in proportion to the line values, rounded to
//  the paisa, the last line with a value taking what the rounding leaves so the shares add up
//  to the adjustment exactly;
//  intra-state: CGST = SGST = taxable x (rate / 2) / 100; inter-state: IGST = taxable x rate /
//  100; each head of each line worked from the exact product in 128 bits and rounded once,
//  half to even, to the paisa; the document's heads are the sums of its lines'.
// Throws data::MoneyOverflow for figures beyond the arithmetic.
TaxTotals computeTax(const std::vector<TaxLineInput>& lines, data::Money adjustment, Supply supply);

// `amount` x part / whole rounded once, half to even, to the paisa (0 when whole is 0).
data::Money shareOf(data::Money amount, data::Money part, data::Money whole);

}  // namespace quill::gst
