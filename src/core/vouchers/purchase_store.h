#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "data/refusal.h"
#include "vouchers/purchase.h"

namespace quill::vouchers {

enum class PurchaseMode { Add, Change };

// A refused save or delete names the box to focus by its objectName ("txt_Vch", "dtp_Vch_Date",
// "TxtPbill_No", "Num_Ac_Code", "Num_Pr_Code", "cmb_Category", "txt_Chl_No", "txt_Lr_No",
// "txt_Transport", "txt_Oth_Desc1".."txt_Oth_Desc5"), the grid as a whole ("MSF1") or a grid
// cell by its column ("Garden", "Grade", "Invoice", "Pkg", "Kg", "Rate") and line.
struct PurchaseSaveResult {
    std::optional<data::Refusal> error;
    qint64 proposedVch_No = 0;  // the serial the save started from
    PurchaseVoucher saved;      // as stored: serial, totals and the lot code of every line
    // "Voucher No " + old + " is already Entered " + "\r" + "It's Replace By " + new, for a
    // serial and for a proposed voucher number that another workstation took meanwhile.
    QStringList notices;

    bool ok() const { return !error.has_value(); }
    bool serialMoved() const { return ok() && proposedVch_No != saved.Vch_No; }
};

// The date a new voucher starts with: today when it lies within the year, else the year's last day.
QDate defaultPurchaseDate(const app::LoginInfo& login, const QDate& today);

// Next internal serial and next shown number of the company and year.
qint64 nextPurchaseSerial(data::Database& db, int Co_Code, const QString& Co_Year);
QString nextPurchaseNumber(data::Database& db, int Co_Code, const QString& Co_Year);

// Writes the voucher in one transaction: header, the party's credit row, the purchase
// account's "PU" monthly total, one lot per line with its effective rate, and the lines.
// Add: `v.Vch_No` is the proposed serial (0: the next one); a serial taken meanwhile moves to
// the next free one. When v.Vch is `proposedVch` (the number Add offered) and another voucher
// took it meanwhile, it moves to the next free number as well; a typed number that is taken is
// refused ("Duplicate Entry"). Change: `v.Vch_No` names the stored voucher; its old total is taken
// out of its old monthly row inside the same transaction; it is refused when it would leave a lot
// with fewer chests than sales and other vouchers already took out of it. Company and year come
// from `login`. Nothing is written when a check refuses or the database fails.
PurchaseSaveResult savePurchase(data::Database& db, const app::LoginInfo& login,
                                const PurchaseVoucher& v, PurchaseMode mode,
                                const QString& proposedVch = QString());

// Deletes the voucher, its postings, lines and lots in one transaction. A lot still used by
// another voucher (a sale) makes it refuse with "You Can`t Delete This Record", changing nothing.
std::optional<data::Refusal> deletePurchase(data::Database& db, const app::LoginInfo& login,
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
