#pragma once

#include <optional>

#include "app/login_info.h"
#include "data/database.h"
#include "gst/gst_documents.h"
#include "ledger/voucher_posting.h"
#include "vouchers/purchase.h"
#include "vouchers/stock_vouchers.h"

namespace quill::gst {

// Input tax: the GST a supplier charged on a purchase, and what a purchase return gives back.
//
// In a year under GST the first two charges of the voucher (the old sales tax and surcharge)
// are not used: they become 0 with no description. The others (freight, packing, ...) belong
// to the value of the supply: they are shared over the lines as the sales bill's charges are
// (computeTax). Each line's HSN is its grade's, its rate the table's on the voucher's date (a
// return: on the date of the purchase it names). The supplier in the house's state (or with
// no state given) charges CGST + SGST, one of another state IGST.
//   Tot_Amt = net amount + charges + tax + round-off (the round-off stays as typed);
//   postings: the supplier's side is the whole Tot_Amt; the purchase (return) account's
//   monthly row takes Tot_Amt - tax, each head its input-tax account's row of the same kind
//   ("PU" debit, "PR" credit). Under the old charges nothing changes.

// For the purchase save's checks, after its lines and totals are worked out. In a GST year:
// clears the old charges, works out the tax, sets Net_Amt, Tot_Amt, Gst_Amt and Gst_Ac.
// Refuses a supplier whose GST data fails its check ("Num_Ac_Code"), a line whose grade's HSN
// has no rate on the date ("No GST Rate For This HSN Code", column "Grade"), a total beyond
// the money range ("Total Amount Is Too Large", "MSF1"). Elsewhere: Gst_Amt and Gst_Ac 0.
void preparePurchaseTax(data::Database& db, const app::LoginInfo& login,
                        vouchers::PurchaseVoucher& v);

// The same for a purchase return. A return naming by its challan number (Chl_No) a purchase
// of a GST year reverses that purchase's tax on the goods it gives back: the supplier's GSTIN
// and state as the purchase kept them, the rates on the purchase's date. One naming none takes
// the supplier's data and its own date's rates. Refusals on "Txt_Ac_Code" and "Item Code".
void preparePurchaseReturnTax(data::Database& db, const app::LoginInfo& login,
                              vouchers::PurchaseReturn& r);

// After the voucher is written (its serial and number known): keeps its tax in Gst_Bill and
// Gst_Detl, or removes it (a voucher without tax, or a delete: `v` null).
void keepPurchaseTax(data::Database& db, const app::LoginInfo& login,
                     const vouchers::PurchaseVoucher* v, qint64 Vch_No);
void keepPurchaseReturnTax(data::Database& db, const app::LoginInfo& login,
                           const vouchers::PurchaseReturn* r, qint64 Vch_No);

// Fills a loaded voucher's Gst_Amt and Gst_Ac from its stored tax.
void readPurchaseTax(data::Database& db, vouchers::PurchaseVoucher& v);
void readPurchaseReturnTax(data::Database& db, vouchers::PurchaseReturn& r);

// The heads as shares of their input accounts' monthly rows ("PU" debit for kPurchase, "PR"
// credit for kPurchaseReturn), and the reverse for a stored voucher.
void postInputTax(const QString& Vch_Type, int Co_Code, const QString& Co_Year, const QDate& date,
                  const std::array<data::Money, 3>& amounts, const TaxAccounts& accounts,
                  ledger::VoucherPosting& posting);
void unpostInputTax(data::Database& db, const QString& Vch_Type, int Co_Code,
                    const QString& Co_Year, qint64 Vch_No, const QDate& date,
                    const std::array<data::Money, 3>& amounts, const TaxAccounts& accounts);

}  // namespace quill::gst
