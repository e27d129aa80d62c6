#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "vouchers/purchase.h"

namespace quill::vouchers {

enum class PurchaseMode { Add, Change };

// The box or grid cell a refused save points at.
enum class PurchaseField {
    None,
    VoucherNumber,      // txt_Vch
    VoucherDate,        // dtp_Vch_Date
    PartyBillNo,        // TxtPbill_No
    Party,              // Num_Ac_Code
    PurchaseAccount,    // Num_Pr_Code
    Category,           // cmb_Category
    Challan,            // txt_Chl_No
    LorryReceipt,       // txt_Lr_No
    Transport,          // txt_Transport
    ChargeDescription,  // txt_Oth_Desc1..5 (line = charge index 0..4)
    Lines,              // the grid as a whole
    Garden,             // grid cells of line `line`
    Grade,
    Invoice,
    Pkg,
    Kg,
    Rate,
};

struct PurchaseError {
    QString message;  // the text to show
    PurchaseField field = PurchaseField::None;
    int line = -1;          // index into PurchaseVoucher::lines (or the charge index)
    bool database = false;  // the database refused or failed (everything was rolled back)
};

struct PurchaseSaveResult {
    std::optional<PurchaseError> error;
    qint64 proposedVch_No = 0;  // the serial the save started from
    PurchaseVoucher saved;      // as stored: serial, totals and the lot code of every line

    bool ok() const { return !error.has_value(); }
    bool serialMoved() const { return ok() && proposedVch_No != saved.Vch_No; }
    // "Voucher No " + old + " is already Entered " + "\r" + "It's Replace By " + new
    QString serialMovedMessage() const;
};

// The date a new voucher starts with: today when it lies within the year, else the year's last day.
QDate defaultPurchaseDate(const app::LoginInfo& login, const QDate& today);

// Next internal serial and next shown number of the company and year.
qint64 nextPurchaseSerial(data::Database& db, int Co_Code, const QString& Co_Year);
QString nextPurchaseNumber(data::Database& db, int Co_Code, const QString& Co_Year);

// Writes the voucher in one transaction: header, the party's credit row, the purchase
// account's "PU" monthly total, one lot per line with its effective rate, and the lines.
// Add: `v.Vch_No` is the proposed serial (0: the next one); a serial taken meanwhile moves to
// the next free one. Change: `v.Vch_No` names the stored voucher; its old total is taken out of
// its old monthly row inside the same transaction. Company and year come from `login`.
// Nothing is written when a check refuses or the database fails.
PurchaseSaveResult savePurchase(data::Database& db, const app::LoginInfo& login,
                                const PurchaseVoucher& v, PurchaseMode mode);

// Deletes the voucher, its postings, lines and lots in one transaction. A lot still used by
// another voucher (a sale) makes it refuse with "You Can`t Delete This Record", changing nothing.
std::optional<PurchaseError> deletePurchase(data::Database& db, const app::LoginInfo& login,
                                            qint64 Vch_No);

// The stored voucher with its lines (lot, garden and grade data filled in), or none.
std::optional<PurchaseVoucher> loadPurchase(data::Database& db, int Co_Code, const QString& Co_Year,
                                            qint64 Vch_No);

struct PurchaseListEntry {
    qint64 Vch_No = 0;
    QString Vch;
    QDate Vch_Date;
    qint64 Code_Ac = 0;
    QString Ac_Name;
    QString City;
    Money Tot_Amt;
};
// The vouchers of the year in browsing order (by shown number), with the find list's columns.
std::vector<PurchaseListEntry> listPurchases(data::Database& db, int Co_Code,
                                             const QString& Co_Year);

// True when another voucher of the year (not `exceptVch_No`) has the shown number.
bool purchaseNumberTaken(data::Database& db, int Co_Code, const QString& Co_Year,
                         const QString& Vch, qint64 exceptVch_No = 0);

// True when the account exists and is a purchase party (account type 3).
bool isPurchaseParty(data::Database& db, qint64 Code_Ac);

// The accounts new lots receive: Sl_Code (parameter 12) and Pr_Code (parameter 11); 0 when unset.
struct PurchaseLotAccounts {
    qint64 Sl_Code = 0;
    qint64 Pr_Code = 0;
};
PurchaseLotAccounts purchaseLotAccounts(data::Database& db);

}  // namespace quill::vouchers
