#pragma once

// The stock balance of the lots (Stok_Bal): read one lot, compare the balances with the
// vouchers, and rebuild them from the vouchers. The balance is written by the database itself
// as voucher lines are written (see data/stock_tables.h).

#include <optional>
#include <vector>

#include "data/database.h"
#include "data/money.h"

namespace quill::vouchers {

struct LotBalance {
    int Co_Code = 0;
    qint64 Code_It = 0;
    qint64 Chest_In = 0;   // chests taken in (opening, purchases, consignments, sales returns)
    qint64 Chest_Out = 0;  // chests gone out (sales, purchase returns, damage)
    data::Money Short_In;  // shortage kg taken in
    data::Money Short_Out;
    qint64 pending() const { return Chest_In - Chest_Out; }
    bool operator==(const LotBalance&) const = default;
};

// The kept balance of one lot, or none when the company has no such lot.
std::optional<LotBalance> lotBalance(data::Database& db, int coCode, qint64 codeIt);

// A lot whose kept balance differs from what its vouchers give (either may be missing).
struct StockDifference {
    std::optional<LotBalance> kept;
    std::optional<LotBalance> fromVouchers;
};

// Every lot of the company (0: of every company) whose kept balance differs from its vouchers.
std::vector<StockDifference> checkStockBalance(data::Database& db, int coCode = 0);

// Replaces the kept balances of the company (0: of every company) by what the vouchers give, in
// one transaction; other workstations wait meanwhile. Returns how many lots differed.
int rebuildStockBalance(data::Database& db, int coCode = 0);

}  // namespace quill::vouchers
