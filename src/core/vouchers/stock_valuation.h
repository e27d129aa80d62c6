#pragma once

// The value of the chests in hand on a given date, lot by lot: what the year end carries into
// the next year and what the final statements show as closing stock.

#include <QDate>
#include <QString>
#include <vector>

#include "data/database.h"
#include "data/money.h"

namespace quill::vouchers {

// Which rate of the lot values it: the master rate when the lot has one, else the effective
// rate; the effective (sales) rate; or the master rate.
enum class StockRate { MasterElseEffective, Effective, Master };

// One lot with chests in hand on the date.
struct StockValuationLot {
    qint64 Code_It = 0;
    QString It_Code;
    qint64 chests = 0;  // chests in hand
    data::Money kg;     // chests x kg per chest, less the shortage when positive
    data::Money rate;   // the rate used (zero when the lot has none)
    data::Money value;  // kg x rate, rounded to 2 decimals (for display)
    bool operator==(const StockValuationLot&) const = default;
};

struct StockValuation {
    // Sum of kg x rate over the lots, rounded once to 2 decimals.
    data::Money value;
    std::vector<StockValuationLot> lots;         // every lot with chests in hand, by Code_It
    std::vector<StockValuationLot> withoutRate;  // those of them valued 0 for want of a rate
};

// Values the stock of `company` counting only the movements (opening lots included) dated on or
// before `asOf`; a movement without a date counts. The lots of every year of the company count.
StockValuation valueStock(data::Database& db, int company, const QDate& asOf, StockRate rate);

}  // namespace quill::vouchers
