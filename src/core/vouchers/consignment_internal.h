#pragma once

// What the consignment and its account sale share inside the stores.

#include "data/numbering.h"
#include "ledger/voucher_posting.h"
#include "vouchers/consignment.h"
#include "vouchers/stock_vouchers.h"
#include "vouchers/voucher_parts.h"

namespace quill::vouchers {

// The accounts a freight and a claim (kClaimAccount) go to when none is named.
constexpr qint64 kFreightAccount = 3;

LotAccounts consignmentLotAccounts(data::Database& db);

data::VoucherSeries consignmentSeries(int Co_Code, const QString& Co_Year);
bool accountSaleMade(data::Database& db, int Co_Code, const QString& Co_Year, qint64 Vch_No);
// Freight and claim (Type 1), posted only when the consignment has an arrival date.
ledger::VoucherPosting consignmentPosting(const Consignment& c);

}  // namespace quill::vouchers
