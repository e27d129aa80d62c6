#pragma once

// The stock vouchers beside purchase and sales: stock damage (Stok_Aduj), sales returns
// (Sales_Return) and purchase returns (Purchase_Return). Their lines pick existing lots and
// move their chests (data::stockTables(): damage and purchase returns out, sales returns in);
// each save runs in one transaction through the voucher kernel and posts through
// ledger::VoucherPosting, and no save or delete leaves a lot with fewer chests than have gone
// out of it.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "data/money.h"
#include "data/refusal.h"
#include "vouchers/sales_bill.h"
#include "vouchers/sales_totals.h"

namespace quill::vouchers {

enum class StockMode { Add, Change };

// What a save of a stock voucher hands back.
struct StockSaveResult {
    std::optional<data::Refusal> error;
    qint64 serial = 0;  // the voucher as saved
    QString Vch;
    QStringList notices;  // a serial or a proposed number that moved on
    bool ok() const { return !error.has_value(); }
};

// One voucher of the year as the windows browse and find it.
struct StockListEntry {
    qint64 serial = 0;
    QString Vch;
    QDate date;
    qint64 Code_Ac = 0;
    QString Ac_Name;
    QString City;
    data::Money amount;
};

// A lot a line may take, as the item lookup lists it.
struct StockLot {
    qint64 Code_It = 0;
    QString It_Code;
    qint64 Code_Gard = 0;
    QString Gard_Name;
    qint64 Code_Grad = 0;
    QString Grad_Name;
    QString Invoice;
    data::Money Per_Chest;
    int Tot_Qty = 0;      // chests in
    int Tot_Sal_Qty = 0;  // chests out
    int Pend_Qty = 0;     // what a line may take (see each voucher)
    data::Money ShortQty;
    SalesLine toLine() const;
};

// A line for the lot `Code_It` of the company (codes, names, invoice, kg), none when there is
// no such lot.
std::optional<SalesLine> stockLotLine(data::Database& db, int Co_Code, qint64 Code_It);

// Chests of one lot a voucher would take beyond what it has: "Lot <code>: Pkg Cannot Be More
// Than Pending (<n>)".
QString morethanPendingMessage(const QString& itCode, int pending);

// The lots whose chests gone out exceed their chests in (a stock that went below zero), in
// the company (0: every company): for the stock reports and the tests.
std::vector<qint64> lotsBelowZero(data::Database& db, int Co_Code = 0);

// ---------------------------------------------------------------- stock damage

// Category of a damage: its source is a consignment voucher for Consignment, a purchase
// voucher otherwise.
const QStringList& damageCategoryNames();  // "Consignment", "Resale", "O.G.S", "Other"

struct StockDamage {
    int Co_Code = 0;
    QString Co_Year;
    qint64 Vch_No = 0;
    QString Vch;
    QDate Vch_Date;
    int Category = 1;
    QString Con_Vch;       // the source voucher's number
    qint64 Con_Vchno = 0;  // and serial
    QString Ref_No;        // its consignment note or lorry receipt
    QDate Ref_Date;
    std::vector<SalesLine> lines;  // Short is added to the kg
    bool consignment() const { return Category == 0; }
};

struct DamageLineTotals {
    data::Money totalKg, net, amount;
};
struct DamageTotals {
    std::vector<DamageLineTotals> lines;
    int chests = 0;
    data::Money totalKg, shortKg, netKg, amount;
    data::Money voucherAmount;  // the amount rounded to a whole number, halves upwards
};
// Per line Total Kg = Pkg x Kg, Net = Total Kg + Short, Amount = Rate x Net (2 decimals).
DamageTotals computeDamageTotals(const StockDamage& d);
// A whole number, halves upwards (1234.50 -> 1235, 1234.49 -> 1234).
data::Money wholeAmountHalfUp(data::Money amount);

// A source voucher of a damage (consignment or purchase of the year).
struct DamageSource {
    qint64 Vch_No = 0;
    QString Vch;
    QDate date;
    qint64 Code_Ac = 0;
    QString Ac_Name;
    QString City;
    QString Ref_No;  // Cn_No or Lr_No
    QDate Ref_Date;  // Cn_Date or Lr_Date
};
std::vector<DamageSource> damageSources(data::Database& db, int Co_Code, const QString& Co_Year,
                                        bool consignment);
// The source's lots with chests pending (Pend_Qty), those of `exceptVch_No` given back.
std::vector<StockLot> damageLots(data::Database& db, int Co_Code, const QString& Co_Year,
                                 bool consignment, qint64 sourceVch_No, qint64 exceptVch_No = 0);

qint64 nextDamageVchNo(data::Database& db, int Co_Code, const QString& Co_Year);
QString nextDamageVch(data::Database& db, int Co_Code, const QString& Co_Year);
bool damageVchTaken(data::Database& db, int Co_Code, const QString& Co_Year, const QString& Vch,
                    qint64 exceptVch_No = 0);
std::vector<StockListEntry> listDamages(data::Database& db, int Co_Code, const QString& Co_Year);
std::optional<StockDamage> loadDamage(data::Database& db, int Co_Code, const QString& Co_Year,
                                      qint64 Vch_No);

// Saves a damage: header and lines; for a consignment the damage's value is added to the
// consignment's claim (the sum of its damages, on the claim account 4, posted again with its
// freight) and to line 1001 of its account sale. Refused when a lot's consignment is closed by
// an account sale, and when its shortage would take the lot's uncharged shortage below zero. Add:
// d.Vch_No is the proposed serial (0: the next); `proposedVch` as for the sales bill.
StockSaveResult saveDamage(data::Database& db, const app::LoginInfo& login, const StockDamage& d,
                           StockMode mode, const QString& proposedVch = QString());
// Deletes a damage ("You Can`t Delete This Record" when one of its lots belongs to a
// consignment an account sale has closed). A consignment damage takes its amount back out of
// the consignment's claim and the consignor's credit.
std::optional<data::Refusal> deleteDamage(data::Database& db, const app::LoginInfo& login,
                                          qint64 Vch_No);

// The claim account of a consignment damage.
inline constexpr qint64 kClaimAccount = 4;
// Writes the ledger rows of a consignment's freight and claim (Type 1) again from its header:
// with an arrival date, a freight credits the freight account and debits the consignor, a claim
// credits the consignor and debits the claim account ("Consignment", Bill_No/Bill_Date = its
// CN number and date), as the ledger rebuild gives them. The consignment save calls it too.
void postConsignmentCharges(data::Database& db, int Co_Code, const QString& Co_Year, qint64 Vch_No);

// ---------------------------------------------------------------- sales return

// A sales return is a sales bill in reverse: the header of SalesBill (its Brkg_Amt always
// "PKG": the brokerage is a rate per kg; Parm_Ac unused), its own tables and postings.
using SalesReturn = SalesBill;

// Lots a return line may take, of the return's category (consignment lots for a Consignment
// return, the house's own lots otherwise), whether in stock or not. Pend_Qty is what may come
// back: the chests sales bills took out of the lot less those other returns brought back
// (`exceptBill_No`'s own given back).
std::vector<StockLot> returnableLots(data::Database& db, int Co_Code, SalesCategory category,
                                     qint64 exceptBill_No = 0, const QString& Co_Year = QString());

qint64 nextSalesReturnNo(data::Database& db, int Co_Code, const QString& Co_Year);
QString nextSalesReturnVch(data::Database& db, int Co_Code, const QString& Co_Year);
bool salesReturnVchTaken(data::Database& db, int Co_Code, const QString& Co_Year,
                         const QString& Vch, qint64 exceptBill_No = 0);
std::vector<StockListEntry> listSalesReturns(data::Database& db, int Co_Code,
                                             const QString& Co_Year);
std::optional<SalesReturn> loadSalesReturn(data::Database& db, int Co_Code, const QString& Co_Year,
                                           qint64 Bill_No);
// The totals of a return (those of a bill; the brokerage per kg).
SalesTotals computeSalesReturnTotals(const SalesReturn& r);

// Saves a return: header, lines, the party's credit, the broker's debit, and the parts on the
// monthly rows of the accounts the sales parameters name: a part above 0 (the goods value on
// the sales-return account, a charge) on the account's "SR" row (debit), a part below 0 (the
// brokerage, a net discount, a rounding down) on its "RC" row (credit), so that every return
// balances. Change takes the stored return out first (rows kept, at 0 too).
StockSaveResult saveSalesReturn(data::Database& db, const app::LoginInfo& login,
                                const SalesReturn& r, StockMode mode,
                                const QString& proposedVch = QString());
std::optional<data::Refusal> deleteSalesReturn(data::Database& db, const app::LoginInfo& login,
                                               qint64 Bill_No);

inline constexpr const char* kSalesReturnDebitLetters = "SR";
inline constexpr const char* kSalesReturnCreditLetters = "RC";

// ---------------------------------------------------------------- purchase return

const QStringList& purchaseReturnCategoryNames();  // "Resale", "O.G.S", "Other"

struct PurchaseReturn {
    int Co_Code = 0;
    QString Co_Year;
    qint64 Vch_No = 0;
    QString Vch;
    QDate Vch_Date;
    qint64 Code_Ac = 0;  // the supplier
    qint64 Pr_Code = 0;  // the purchase-return account
    QString Chl_No;      // the returned purchase's number
    QDate Chl_Date;
    QString Lr_No;
    QDate Lr_Date;
    int Category = 0;  // 0 "Resale", 1 "O.G.S", 2 "Other"
    int Duedays = 0;
    QString Transport;
    QString Oth_Desc[5];
    data::Money Oth_Amt[5];
    data::Money Net_Amt;
    data::Money Tot_Amt;
    std::vector<SalesLine> lines;
    // A return of a GST year: the input tax it reverses by head (CGST, SGST, IGST), part of
    // Tot_Amt, and the input-tax accounts (kept in Gst_Bill); 0 under the old charges.
    std::array<data::Money, 3> Gst_Amt{};
    std::array<qint64, 3> Gst_Ac{};
    data::Money inputTax() const { return Gst_Amt[0] + Gst_Amt[1] + Gst_Amt[2]; }
};

struct PurchaseReturnTotals {
    std::vector<SalesLineTotals> lines;
    int chests = 0;
    data::Money totalKg, shortKg, netKg, netAmount, total;
};
// Per line Total Kg = Pkg x Kg, Net = Total Kg - Short, Amount = Rate x Net; total = net
// amount + the five charges.
PurchaseReturnTotals computePurchaseReturnTotals(const PurchaseReturn& r);

// The house's own lots with chests pending, those of `exceptVch_No` given back.
std::vector<StockLot> purchaseReturnLots(data::Database& db, int Co_Code,
                                         const QString& Co_Year = QString(),
                                         qint64 exceptVch_No = 0);

qint64 nextPurchaseReturnNo(data::Database& db, int Co_Code, const QString& Co_Year);
QString nextPurchaseReturnVch(data::Database& db, int Co_Code, const QString& Co_Year);
bool purchaseReturnVchTaken(data::Database& db, int Co_Code, const QString& Co_Year,
                            const QString& Vch, qint64 exceptVch_No = 0);
std::vector<StockListEntry> listPurchaseReturns(data::Database& db, int Co_Code,
                                                const QString& Co_Year);
std::optional<PurchaseReturn> loadPurchaseReturn(data::Database& db, int Co_Code,
                                                 const QString& Co_Year, qint64 Vch_No);

// Saves a return: header (with the purchase-return account), lines, the supplier's debit and
// the return's total on the account's "PR" row (credit). Change takes the stored return out of
// the row of its stored account and month (kept at 0).
StockSaveResult savePurchaseReturn(data::Database& db, const app::LoginInfo& login,
                                   const PurchaseReturn& r, StockMode mode,
                                   const QString& proposedVch = QString());
std::optional<data::Refusal> deletePurchaseReturn(data::Database& db, const app::LoginInfo& login,
                                                  qint64 Vch_No);

}  // namespace quill::vouchers
