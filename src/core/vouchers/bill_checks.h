#pragma once

// What the sales bill and the sales return share in their checks: the inputs' precision, the
// accounts, the charges, the totals put into the voucher and the accounts its parts go to.

#include <optional>

#include "data/database.h"
#include "data/refusal.h"
#include "vouchers/sales_bill.h"
#include "vouchers/sales_postings.h"
#include "vouchers/sales_totals.h"

namespace quill::vouchers {

// The percentages and charges at two places, the lines as their cells show them.
void roundBillInputs(SalesBill& bill);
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
