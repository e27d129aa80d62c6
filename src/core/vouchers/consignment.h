#pragma once

// Consignments (chests a consignor sends to be sold on his behalf) and their account sales.
// See docs/consignment.md.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "data/money.h"
#include "data/refusal.h"

namespace quill::vouchers {

using data::Money;

// One row of a consignment: one lot.
struct ConsignmentRow {
    qint64 Code_It = 0;  // the lot; 0 for a row that gets a new lot
    qint64 Code_Grad = 0;
    QString Grad_Code;
    QString Invoice;
    int Pkg = 0;         // chests (Chest_Qty)
    Money Kg;            // kg per chest (Per_Chest)
    Money Smpl_Sort;     // sample shortage kg
    int TChest_Qty = 0;  // transport shortage
    Money T_Qty;         // total shortage kg

    bool hasGrade() const { return Code_Grad != 0 || !Grad_Code.trimmed().isEmpty(); }
};

struct ConsignmentRowTotals {
    Money totalKg;      // Pkg x Kg
    Money afterSample;  // total kg - sample shortage
    Money netKg;        // total kg - total shortage
};
ConsignmentRowTotals consignmentRowTotals(const ConsignmentRow& r);

struct Consignment {
    int Co_Code = 0;
    QString Co_Year;
    qint64 Vch_No = 0;
    QString Vch;
    QDate Arrival_Date;
    QDate Rp_Date;
    qint64 Code_Ac = 0;  // the consignor
    QString Ref_No;
    QDate Ref_Date;
    QString Desp_From;
    QString Desp_To;
    QString Transport;
    QString Cn_No;
    QDate Cn_Date;
    Money Freight;
    qint64 Fr_Codeac = 0;
    QDate Bill_Date;  // freight paid on
    Money Claim;
    qint64 Cl_Codeac = 0;
    QDate Rec_Date;  // claim received on
    Money Reserve_Amt;
    QString Sample;
    int Tot_Chest = 0;  // declared totals
    Money Tot_Qty;
    QString Remarks;
    // The garden of every row (header "Garden").
    qint64 Code_Gard = 0;
    QString Gard_Code;
    QString Gard_Name;
    std::vector<ConsignmentRow> rows;
};

// "Dispatch To" of a new consignment: the house's own receiving place.
QString consignmentReceivingPlace();

enum class ConsignmentMode { Add, Change };

// A refusal names the box by its objectName ("txt_Vch", "Txt_Ac_Code", "txt_Gard_Code",
// "txt_fr_code", "txt_cl_code", "dtp_Arrival_Date", ...), the grid ("MSF1") or a row cell by
// its column ("Grade", "Invoice", "Pkg", "Kg", "Smpl Short", "Total Short Kg") and line.
struct ConsignmentSaveResult {
    std::optional<data::Refusal> error;
    Consignment saved;
    QStringList notices;
    bool ok() const { return !error.has_value(); }
};

qint64 nextConsignmentSerial(data::Database& db, int Co_Code, const QString& Co_Year);
QString nextConsignmentNumber(data::Database& db, int Co_Code, const QString& Co_Year);

// Writes the consignment in one transaction: header, one lot per row (Category 0), the rows,
// its account-sale record (Con_Status, with the automatic freight "L" and claim "A" lines) and,
// with an arrival date, the freight and claim postings (Type 1). Change is refused once the
// account sale is made, and when a lot would keep fewer chests than already went out of it.
ConsignmentSaveResult saveConsignment(data::Database& db, const app::LoginInfo& login,
                                      const Consignment& c, ConsignmentMode mode,
                                      const QString& proposedVch = QString());

// Deletes the consignment with its lots, account-sale record and postings, in one transaction;
// refused ("You Can`t Delete This Record") when a lot has chests out or the account sale is made.
std::optional<data::Refusal> deleteConsignment(data::Database& db, const app::LoginInfo& login,
                                               qint64 Vch_No);

std::optional<Consignment> loadConsignment(data::Database& db, int Co_Code, const QString& Co_Year,
                                           qint64 Vch_No);

struct ConsignmentListEntry {
    qint64 Vch_No = 0;
    QString Vch;
    QDate Cn_Date;
    QString Ac_Name;
    QString City;
    QString Ac_No;  // the account-sale number, "All Item Sold", or empty
};
// The consignments of the year in browsing order (by Vch), with the find list's columns.
std::vector<ConsignmentListEntry> listConsignments(data::Database& db, int Co_Code,
                                                   const QString& Co_Year);

bool consignmentNumberTaken(data::Database& db, int Co_Code, const QString& Co_Year,
                            const QString& Vch, qint64 exceptVch_No = 0);

// ---- Account sales ----

struct AccountSaleLine {
    qint64 Code_Ac = 0;
    QString Ac_Name;
    Money Amount;
    bool automatic = false;  // the consignment's freight or claim line (Sign1 "Y")
};

// A sale of one of the consignment's lots (type 0; a return shows with negative chests) or a
// damage claim (type 1).
struct AccountSaleSale {
    int type = 0;
    qint64 Code_It = 0;
    QString It_Code;
    QString Gard_Code;
    QString Grad_Code;
    QString Invoice;
    int Chest_Qty = 0;
    Money Per_Chest;
    Money Short_Qty;
    Money Rate;
    Money Amount;  // the bill line's amount (0 on a claim row)
    Money totalKg() const { return Per_Chest * Chest_Qty; }
    Money net() const { return totalKg() - Short_Qty; }
};

struct AccountSale {
    int Co_Code = 0;
    QString Co_Year;
    qint64 Vch_No = 0;  // the consignment's
    QString Vch;
    QString Ac_No;
    QDate Ac_Date;
    QString Ac1;
    int Ac2 = 0;
    int No = 0;
    QString Form_No;
    QDate Form_Date;
    Money Reserve_Amt;
    int Tot_Chest = 0;
    Money Tot_Qty;
    QString Flag;  // "P": made with Part A/c.
    QString Gard_Name;
    std::vector<AccountSaleLine> less;
    std::vector<AccountSaleLine> add;
    std::vector<AccountSaleSale> sales;
};

struct AccountSaleTotals {
    int chests = 0;
    Money totalKg, shortKg, netKg, amount;
    Money total;  // amount - deductions + additions
};
AccountSaleTotals accountSaleTotals(const AccountSale& a);

// All chests of the consignment sold (returns put back, damage counts as gone).
bool accountSaleComplete(const AccountSale& a);
// "Complete" shown steady (the total meets the reserve, or no reserve and a number given);
// otherwise it blinks while complete.
bool accountSaleSteady(const AccountSale& a);

std::optional<AccountSale> loadAccountSale(data::Database& db, int Co_Code, const QString& Co_Year,
                                           qint64 Vch_No);
// The account sales of the year (one per consignment), by Vch_No.
std::vector<qint64> listAccountSales(data::Database& db, int Co_Code, const QString& Co_Year);

struct AccountSaleNumber {
    QString Ac_No;  // empty when the year has no numbered account sale yet
    QString Ac1;
    int Ac2 = 0;
    int No = 0;
};
AccountSaleNumber nextAccountSaleNumber(data::Database& db, int Co_Code, const QString& Co_Year);
// The number the account-sale window proposes: the next of the year's series; for the year's
// first account sale number 1 in the prefix and width of the company's latest series of an
// earlier year, or "0001" when there is none (Save takes the series from the number kept).
QString proposedAccountSaleNumber(data::Database& db, int Co_Code, const QString& Co_Year);
// The series of a typed number: prefix before the first digit, digits, their value.
AccountSaleNumber accountSaleSeries(const QString& Ac_No);

enum class AccountSaleMode { Add, Part, Change };

struct AccountSaleSaveResult {
    std::optional<data::Refusal> error;
    AccountSale saved;
    // Part A/c.: the consignment the unsold chests went into.
    QString newCo_Year;
    qint64 newVch_No = 0;
    bool ok() const { return !error.has_value(); }
};

// Add numbers a complete account sale; Part numbers a part-sold one and carries the unsold
// chests of each lot into a new consignment dated the day after; Change rewrites the lines.
// The hand-entered lines with an amount above 0 are posted (Type 2) when a date is given.
// Refusals name "txt_acno", "dtp_acDate", "MSF1"/"MSF2" (line), or none (the record).
AccountSaleSaveResult saveAccountSale(data::Database& db, const app::LoginInfo& login,
                                      const AccountSale& a, AccountSaleMode mode);

// Back to open: the number, the hand-entered lines and their postings go; the record, the
// automatic lines, the consignment and the sales bills' postings stay. A Part A/c. is undone as
// well (the new consignment and its lots go, the chests come back) unless the new consignment's
// lots were used.
std::optional<data::Refusal> deleteAccountSale(data::Database& db, const app::LoginInfo& login,
                                               qint64 Vch_No);

}  // namespace quill::vouchers
