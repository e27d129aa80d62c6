/*
 * Runs the checks a sales bill and a sales return share, and puts their totals into the voucher.
 * prepareBill applies the category's rules and rounds the inputs before the caller's `check` runs,
 * so the check sees percentages and charges at two places. It then keeps only the lines with a
 * lot. The other functions refuse on missing accounts or out-of-range charges, settle the totals
 * and check each part's account.
 */
#include "vouchers/bill_checks.h"

#include <tuple>

#include "data/input_ranges.h"
#include "gst/gst_documents.h"
#include "vouchers/sales_store.h"
#include "vouchers/stock_lines.h"
#include "vouchers/voucher_parts.h"

namespace quill::vouchers {

using data::Money;

void roundBillInputs(SalesBill& bill) {
    for (Money* m : {&bill.Disc_Prc, &bill.Del_Per, &bill.Oth_Chg1, &bill.ST_Prc, &bill.CST_Prc,
                     &bill.Sur_Prc, &bill.Oth_Chg2, &bill.Bk_Prc})
        *m = m->roundHalfEven(2);
    stock::roundLines(bill.lines);
}

std::vector<int> prepareBill(data::Database& db, const app::LoginInfo& login, SalesBill& bill,
                             BillCheck check) {
    applyCategoryRules(bill);
    roundBillInputs(bill);
    // The caller's check is told whether the login's company and year fall under GST; its first
    // refusal stops the bill through data::refuse.
    if (auto e = check(bill, login, gst::isGstYear(db, login.Co_Code, login.Co_Year)))
        data::refuse(*e);
    // Lines without a lot are neither checked nor saved.
    return stock::keepLinesWithLot(bill.lines);
}

void checkBillAccounts(data::Database& db, const SalesBill& bill, const QString& partyField,
                       const data::Refusal& noAccount) {
    if (!isSalesParty(db, bill.Code_Ac)) data::refuse("Party Is Not A Sales Party", partyField);
    if (!accountExists(db, bill.Sl_Code)) data::refuse(noAccount);
    if (bill.BK_Code != 0 && !accountExists(db, bill.BK_Code))
        data::refuse("Broker Not Found", "Txt_Broker");
}

std::optional<data::Refusal> checkBillCharges(const SalesBill& bill, bool gstYear) {
    namespace range = data::range;
    // The percentage is rounded before the zero test, so a value such as 0.004 counts as missing
    // even if the inputs were never rounded.
    if (!gstYear && bill.category() == SalesCategory::Consignment &&
        bill.ST_Prc.roundHalfEven(2).isZero())
        return data::Refusal::invalid("Enter Sales Tax Percentage", "Txt_ST_Prc");
    if (auto e = checkPercentages(bill)) return e;
    // Delivery, other charges and add/less are checked in that order, and the first one out of
    // range is returned. Only add/less uses the general amount range instead of the positive one.
    for (const auto& [value, r, caption, field] :
         {std::tuple{bill.Del_Per, range::kPositiveAmount, "Delivery", "Txt_Deli"},
          std::tuple{bill.Oth_Chg1, range::kPositiveAmount, "Other Charges", "Txt_Oth_Chg"},
          std::tuple{bill.Oth_Chg2, range::kAmount, "Add/Less", "Txt_AddLess"}})
        if (auto e = data::outOfRange(value, r, caption, field)) return e;
    return std::nullopt;
}

void settleBillTotals(SalesBill& bill, const SalesTotals& totals) {
    applyTotals(bill, totals);
    if (!bill.ST_Prc.isZero()) {
        bill.CST_Prc = Money();
        bill.CST_Amt = Money();
    }
    // The date is filled before the brokerage test, so a bill that then loses its brokerage ends
    // with no date at all.
    if (!bill.Bk_Date.isValid()) bill.Bk_Date = bill.Bill_Date;
    // Brokerage is rounded to whole units, half to even. 0.50 becomes 0 and the brokerage is
    // cleared; 1.50 becomes 2 and it stays.
    if (bill.BK_Code <= 0 || totals.brokerage.roundHalfEven(0).isZero()) {
        bill.Bk_Prc = Money();
        bill.Bk_Amt = Money();
        bill.Bk_Date = QDate();
    }
}

void checkPartAccounts(data::Database& db, const SalesBill& bill,
                       const SalesParameterAccounts& parameters, const QString& field) {
    for (const SalesBillPart& part : salesBillParts(bill, parameters))
        if (!accountExists(db, part.Code_Ac))
            data::refuse(QString("Sales Parameter %1 Has No Account").arg(part.code), field);
}

}  // namespace quill::vouchers
