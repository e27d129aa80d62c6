#pragma once

#include <optional>

#include "app/login_info.h"
#include "data/database.h"
#include "gst/gst_documents.h"
#include "ledger/voucher_posting.h"
#include "vouchers/consignment.h"

namespace quill::gst {

// Output tax on the house's services to a consignor: the commission and the other charges an
// account sale deducts.
//
// In a year under GST each hand-entered deduction ("Less") of an account sale with a date and
// an amount above 0 is a service of the house when its account's SAC (Gst_Service: the
// account's own row, else the row of account 0, the default, 996111 commission agents'
// services) is not empty; its rate is the table's for that SAC on the account sale's date.
// The consignment's automatic lines (freight, claim) and the additions carry no tax. The
// consignor of the house's state (or with no state given) is charged CGST + SGST, one of
// another state IGST, each head of each line rounded once, half to even (computeTax). The
// consignor is debited each head, its output account credited (Type 2 rows beside the
// account sale's own); the tax is kept in Gst_Bill / Gst_Detl as kind "AS" under the
// consignment's Vch_No, numbered by the account sale (Vch = Ac_No). Under the old charges
// nothing changes.
inline const QString kAccountSale = QStringLiteral("AS");

// The default SAC of the house's services (Gst_Service, Code_Ac 0) until it is changed.
inline const QString kCommissionSac = QStringLiteral("996111");

// The SAC an account's deductions render: its own, else the default; empty: no tax.
QString serviceSac(data::Database& db, qint64 Code_Ac);
// Sets an account's SAC (Code_Ac 0: the default); an empty code: the account's lines carry no
// tax. Refused on "txt_Sac": a code that is not 4, 6 or 8 digits, one without a rate on
// `date` ("No GST Rate For This SAC Code").
std::optional<data::Refusal> saveServiceSac(data::Database& db, qint64 Code_Ac, const QString& sac,
                                            const QDate& date);
// Back to the default.
void removeServiceSac(data::Database& db, qint64 Code_Ac);

// What an account's deductions on an account sale carry, as its master shows it: the default
// SAC, its own, or no tax (a cost passed on at cost).
struct ServiceChoice {
    enum class Kind { Default, Own, NoTax };
    Kind kind = Kind::Default;
    QString sac;  // Own
};
ServiceChoice accountServiceChoice(data::Database& db, qint64 Code_Ac);
// Refused on "txt_Sac" as saveServiceSac refuses, and an Own choice without a code.
std::optional<data::Refusal> saveServiceChoice(data::Database& db, qint64 Code_Ac,
                                               const ServiceChoice& choice, const QDate& date);

// The tax of an account sale of consignor `consignor`, for its save after the record's checks;
// none in a year under the old charges or without a date. Refuses the consignor's GST data that
// fails its check (no field) and a SAC without a rate on the date ("No GST Rate For This SAC
// Code", "MSF1", the line).
std::optional<DocumentTax> accountSaleTax(data::Database& db, const app::LoginInfo& login,
                                          const vouchers::AccountSale& a, qint64 consignor);

// After the lines are written: keeps the tax, or removes it (none, or the account sale
// cleared).
void keepAccountSaleTax(data::Database& db, const app::LoginInfo& login,
                        const std::optional<DocumentTax>& tax, qint64 Vch_No);

// The consignor's debit and the output account's credit of each head, as the account sale's
// own lines are posted (consignment number `Vch`).
void postAccountSaleTax(const DocumentTax& tax, const vouchers::AccountSale& a, qint64 consignor,
                        const QString& Vch, ledger::VoucherPosting& posting);

// The tax an account sale was saved with, by head ("CGST", "SGST", "IGST"), the heads above 0:
// further deductions on its statement. None under the old charges.
std::vector<std::pair<QString, data::Money>> accountSaleTaxHeads(data::Database& db, int Co_Code,
                                                                 const QString& Co_Year,
                                                                 qint64 Vch_No);

// What the account-sale window shows: the tax of the account sale as typed (none as
// accountSaleTax, or when it cannot be worked out yet).
std::optional<TaxTotals> accountSaleTaxPreview(data::Database& db, const app::LoginInfo& login,
                                               const vouchers::AccountSale& a);

}  // namespace quill::gst
