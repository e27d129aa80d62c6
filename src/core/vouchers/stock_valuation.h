#pragma once

// The value of the chests in hand on a given date, lot by lot: what the year end carries into
// the next year and what the final statements show as closing stock.

#include <QDate>
#include <QString>
#include <map>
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

// The rate of a lot by the choice: its master rate (Rate), its effective rate (Eff_Srate), or
// the master rate when it has one, else the effective rate.
data::Money lotRate(data::Money master, data::Money effective, StockRate rate);
// The kg of chests of a lot: chests x kg per chest, less the shortage still in the lot when
// it is positive.
data::Money lotKg(data::Money perChest, qint64 chests, data::Money shortKg);
// A lot's value: kg x rate to 2 decimals (half to even).
data::Money lotValue(data::Money kg, data::Money rate);

// Which rate a report's rate choice names: "Effective", "Master" (by their first letter), else
// the master rate when the lot has one, else the effective rate.
StockRate stockRateOf(const QString& choice);

struct StockValuation {
    // Sum of the lots' values (each kg x rate to 2 decimals): what the stock statement adds up.
    data::Money value;
    std::vector<StockValuationLot> lots;         // every lot with chests in hand, by Code_It
    std::vector<StockValuationLot> withoutRate;  // those of them valued 0 for want of a rate
};

// Values the stock of `company` counting only the movements (opening lots included) dated on or
// before `asOf`; a movement without a date counts. The lots of every year of the company count.
// The lots' chests and shortage on the date are kept (data/kept_stock.h) and read again by the
// next valuation of that date until a stock change on or before it; books that cannot be
// written are valued without keeping.
StockValuation valueStock(data::Database& db, int company, const QDate& asOf, StockRate rate);

// Whether the valuation of `company` on `asOf` is kept and still valid: its lots in hand are
// then the rows of Kept_Stock_Lot of that company and date (Chests, Short_Kg), valued as
// valueStock values them (lotKg, lotRate, lotValue).
bool stockValuationKept(data::Database& db, int company, const QDate& asOf);

// The chests and shortage kg on `asOf` of some lots of `company` (by Code_It), summed as
// valueStock sums every lot: those of them with chests in hand, valued as a kept lot is
// (lotKg, lotRate, lotValue). Reads a part of the lots when the kept valuation is not valid.
// The list is bound padded to `listLength` lots, so that lists of one length share one
// prepared statement.
struct LotInHand {
    qint64 chests = 0;
    data::Money shortKg;
    bool operator==(const LotInHand&) const = default;
};
std::map<qint64, LotInHand> lotsInHand(data::Database& db, int company, const QDate& asOf,
                                       const std::vector<qint64>& lots, size_t listLength = 0);

// How many valuations (valueStock) this process has run: tests and benchmarks count them.
quint64 stockValuationCount();
// How many of them summed the movements (the rest read a kept valuation).
quint64 freshStockValuationCount();

}  // namespace quill::vouchers
