#pragma once

#include <array>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "data/money.h"
#include "ledger/voucher_posting.h"
#include "vouchers/sales_bill.h"

namespace quill::vouchers {

// The accounts of the sales parameters 2 to 8 (Parm_Parm.Code_Ac; 0 when not set):
// 2 round-off, 3 sales tax, 4 surcharge, 5 delivery, 6 discount and other charges,
// 7 C.S.T., 8 brokerage.
struct SalesParameterAccounts {
    std::array<qint64, 9> account{};  // indexed by parameter code
    qint64 operator[](int code) const { return account.at(size_t(code)); }
};
SalesParameterAccounts readSalesParameters(data::Database& db);
// The accounts a stored bill's parts were posted to (SalesBill::Parm_Ac).
SalesParameterAccounts postedAccounts(const SalesBill& bill);

// One share of a bill in the monthly total rows: the account and the amount, signed
// (+ credit, - debit). code 0 is the goods value on the sales account, 2 to 8 the parameter
// whose account takes the part.
struct SalesBillPart {
    int code = 0;
    qint64 Code_Ac = 0;
    data::Money amount;
};

// Whether the bill credits its broker: a broker, a brokerage date and a brokerage above 0.
bool brokerIsPosted(const SalesBill& bill);

// The bill's parts from its stored amounts, so that the debits and credits it posts are
// equal: goods value Net_Amt, 2 Round_Off, 3 ST_Amt, 4 Sur_Amt, 5 Del_Amt,
// 6 Oth_Chg1 + Oth_Chg2 - Disc_Amt, 7 CST_Amt (credits when positive), and 8 the brokerage
// credited to the broker, debited. Parts of 0 are left out.
std::vector<SalesBillPart> salesBillParts(const SalesBill& bill,
                                          const SalesParameterAccounts& parameters);

// Key letters of the sales monthly totals: credits "SL", debits "SD" (a negative part, such
// as a bill's net discount or a rounding down, and the brokerage); consigned-lot sales "CS".
inline constexpr const char* kSalesCreditLetters = "SL";
inline constexpr const char* kSalesDebitLetters = "SD";
inline constexpr const char* kConsignedSalesLetters = "CS";

// Key of the consignor rows of a bill: "CON_SAL" + Bill_No as "000000".
QString consignorKey(qint64 billNo);
// Key of the consignor rows of a sales return: "CON_SRT" + Bill_No as "000000".
QString consignorReturnKey(qint64 billNo);

// Takes a stored bill out of the ledger, from the accounts it was posted to: its party, broker
// and consignor rows, its parts of the "SL"/"SD" rows and its consigned value of the "CS" row
// (rows left at 0 deleted; the others keep the latest date of the bills they still hold).
void removeSalesPostings(data::Database& db, const app::LoginInfo& login, const SalesBill& stored);

// Posts a bill whose amounts are worked out and whose lines are saved, to the accounts of
// bill.Parm_Ac: the party's debit, the broker's credit, the parts in the monthly totals, and
// for each line of a consigned lot the consignor's credit with the consigned value debited to
// the "CS" row. Refuses (data::Refused) a bill whose debits and credits differ.
void writeSalesPostings(data::Database& db, const app::LoginInfo& login, const SalesBill& bill,
                        const std::vector<data::Money>& lineAmounts);
// The same rows gathered into `posting` (the save posts them with the bill's other rows).
void addSalesPostings(data::Database& db, const app::LoginInfo& login, const SalesBill& bill,
                      const std::vector<data::Money>& lineAmounts, ledger::VoucherPosting& posting);

}  // namespace quill::vouchers
