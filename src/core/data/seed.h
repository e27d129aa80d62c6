#pragma once

#include "data/database.h"

namespace quill::data {

// The rows a new database needs before anyone can work: account types, the fixed groups
// and a working chart of groups, the reserved accounts 1 to 8 and the parameter accounts,
// the parameter rows, the function-key rows and the backup table order.
void seedDatabase(Database& db);

// Reserved account codes and the account types recognised by code.
namespace reserved {
constexpr int kCashAccount = 1;
constexpr int kRoundOffAccount = 2;
constexpr int kFreightAccount = 3;
constexpr int kClaimAccount = 4;
constexpr int kProfitTransferAccount = 5;
constexpr int kClosingStockTradingAccount = 6;
constexpr int kClosingStockAccount = 7;
constexpr int kOpeningStockAccount = 8;
constexpr int kLastReservedAccount = 8;

constexpr int kCashGroup = 1;
constexpr int kBankGroup = 2;
constexpr int kDummyGroup = 999;

constexpr int kTypeBroker = 1;
constexpr int kTypeSalesParty = 2;
constexpr int kTypePurchaseParty = 3;
constexpr int kTypeConsignor = 4;
constexpr int kTypeCash = 5;
constexpr int kTypeBank = 6;
}  // namespace reserved

}  // namespace quill::data
