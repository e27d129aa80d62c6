#pragma once

// What the sales bill and the sales return share in their checks: the inputs' precision, the
// accounts, the charges, the totals put into the voucher and the accounts its parts go to.

#include <optional>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "data/refusal.h"
#include "vouchers/sales_bill.h"
#include "vouchers/sales_postings.h"
#include "vouchers/sales_totals.h"

namespace quill::vouchers {

// The percentages and charges at two places, the lines as their cells show them.
void roundBillInputs(SalesBill& bill);
// A bill or return before the transaction: its category's rules, its inputs rounded, `check`
// (told whether the login's year is under GST) refusing; the lines with a lot kept. Returns
// each kept line's place on the voucher.
using BillCheck = std::optional<data::Refusal> (*)(const SalesBill&, const app::LoginInfo&, bool);
std::vector<int> prepareBill(data::Database& db, const app::LoginInfo& login, SalesBill& bill,
                             BillCheck check);
// The party must be a sales party (refused on `partyField`), the sales or return account must
// exist (else `noAccount`) and a broker named must exist.
void checkBillAccounts(data::Database& db, const SalesBill& bill, const QString& partyField,
                       const data::Refusal& noAccount);
// A consignment bill outside a GST year needs its sales-tax percentage; the percentages,
// delivery, other charges and add/less must be in range.
std::optional<data::Refusal> checkBillCharges(const SalesBill& bill, bool gstYear);
// Puts the totals into the voucher: no C.S.T. beside a sales tax; a brokerage is always posted
// (without a date it takes the voucher's) unless there is no broker or nothing to pay him.
void settleBillTotals(SalesBill& bill, const SalesTotals& totals);
// Every part of the voucher goes to an account: "Sales Parameter <n> Has No Account".
void checkPartAccounts(data::Database& db, const SalesBill& bill,
                       const SalesParameterAccounts& parameters, const QString& field);

}  // namespace quill::vouchers
