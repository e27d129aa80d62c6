#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "data/money.h"

namespace quill::vouchers {

using data::Money;

// Category of a purchase: the list index of "R.D", "O.G.S", "Other". The lots of the voucher
// take index + 1 (0 is the consignment category of Item_Mast).
const QStringList& purchaseCategoryNames();
constexpr int kPurchaseChargeCount = 5;

// One grid line: a lot bought. Code_It is 0 until the line has a lot of its own.
struct PurchaseLine {
    qint64 Code_It = 0;
    qint64 Code_Gard = 0;
    QString Gard_Code;  // garden short name
    qint64 Code_Grad = 0;
    QString Grad_Code;  // grade code
    QString Invoice;
    int Pkg = 0;        // chests
    Money Kg;           // net kg per chest
    Money Short;        // shortage kg
    Money Rate;         // per kg
    QString Gard_Name;  // names for display; filled when a voucher is loaded
    QString Grad_Name;

    // A line without a garden is neither checked nor saved.
    bool hasGarden() const { return Code_Gard != 0 || !Gard_Code.trimmed().isEmpty(); }
};

// A purchase voucher: every column of Purchase plus its lines. Net_Amt and Tot_Amt are
// recomputed from the lines, charges and round-off when the voucher is saved.
struct PurchaseVoucher {
    int Co_Code = 0;
    QString Co_Year;
    qint64 Vch_No = 0;  // internal serial
    QString Vch;        // shown number
    QDate Vch_Date;
    QString Pbill_No;
    qint64 Code_Ac = 0;  // the party (a purchase party)
    qint64 Pr_Code = 0;  // the purchase account debited
    QString Chl_No;
    QDate Chl_Date;
    QString Transport;
    int Category = 0;  // 0 "R.D", 1 "O.G.S", 2 "Other"
    QString Lr_No;
    QDate Lr_Date;
    int Duedays = 0;
    Money Net_Amt;
    std::array<QString, kPurchaseChargeCount> Oth_Desc;  // Oth_Desc1 .. Oth_Desc5
    std::array<Money, kPurchaseChargeCount> Oth_Amt;     // Oth_Amt1 .. Oth_Amt5
    Money Round_Off;
    Money Tot_Amt;
    std::vector<PurchaseLine> lines;
    // A voucher of a GST year: its input tax by head (CGST, SGST, IGST), part of Tot_Amt, and
    // the input-tax accounts it went to (kept in Gst_Bill); 0 under the old charges.
    std::array<Money, 3> Gst_Amt{};
    std::array<qint64, 3> Gst_Ac{};
    Money inputTax() const { return Gst_Amt[0] + Gst_Amt[1] + Gst_Amt[2]; }

    QDate dueDate() const { return Vch_Date.isValid() ? Vch_Date.addDays(Duedays) : QDate(); }
};

// ---- Totals (shared by the window and the save) ----

struct PurchaseLineTotals {
    Money totalKg;  // Pkg x Kg, one decimal
    Money net;      // Total Kg - Short, one decimal
    Money amount;   // Net x Rate, two decimals, halves to even
    // The amount is beyond what an amount may be (data::range::kAmount) or beyond the
    // arithmetic itself; every figure is then 0.
    bool tooLarge = false;
};
PurchaseLineTotals purchaseLineTotals(const PurchaseLine& line);

struct PurchaseTotals {
    std::vector<PurchaseLineTotals>
        lines;  // one per voucher line (zero for lines without a garden)
    qint64 pkg = 0;
    Money totalKg;
    Money shortKg;
    Money netKg;
    Money netAmount;  // Net_Amt
    Money charges;    // Oth_Amt1 .. Oth_Amt5
    Money total;      // net amount + charges + round-off (Tot_Amt)
    // A line amount, the net amount, the charges or the total is beyond what an amount may be
    // (data::range::kAmount) or beyond the arithmetic itself; every figure is then 0.
    bool tooLarge = false;
};
// Sums over the lines that have a garden; the total includes the voucher's Round_Off. Never
// throws: figures the arithmetic cannot hold give tooLarge.
PurchaseTotals purchaseTotals(const PurchaseVoucher& v);

// The percentage written in a charge description: the number just before the first "%"
// ("4%", "Sales Tax 4 %", "VAT 12.5%"). None when there is no "%".
std::optional<Money> chargePercent(const QString& description);

// Base of charge `index` (0-based): Sales Tax on the net amount, Surcharge on the Sales Tax
// amount, the others on the net amount plus the charges before them.
Money chargeBase(int index, Money netAmount,
                 const std::array<Money, kPurchaseChargeCount>& amounts);

// The amount of charge `index` after its description was left. With "%" in the description the
// amount is that percentage of its base (two decimals, halves to even); without it the first two
// charges become 0.00 and the others keep `typed`. Charges 3 to 5 are computed from "%" only
// when `addMode` (in Change they keep what was typed). A percentage whose amount is beyond
// what an amount may be (data::range::kAmount) gives 0.00.
Money chargeOnLeave(int index, const QString& description, Money typed, Money netAmount,
                    const std::array<Money, kPurchaseChargeCount>& amounts, bool addMode);
// The same, but none where chargeOnLeave gives 0.00 for an amount too large.
std::optional<Money> chargeIfHeld(int index, const QString& description, Money typed,
                                  Money netAmount,
                                  const std::array<Money, kPurchaseChargeCount>& amounts,
                                  bool addMode);

// Runs chargeOnLeave over the five charges in order (as leaving each description would).
void applyChargeRules(PurchaseVoucher& v, bool addMode);

// Round-off that brings `totalBeforeRoundOff` to a whole number: the total rounded to 0 decimals
// minus the total rounded to 2 decimals (halves to even), e.g. 401.94 -> 0.06, 402.50 -> -0.50.
Money proposeRoundOff(Money totalBeforeRoundOff);

// Effective rate of a lot: line rate + Round(extra cost / total net kg of the voucher, 2), with
// extra cost = total - net amount (the charges and the round-off, each counted once).
Money effectiveRate(Money lineRate, Money total, Money netAmount, Money totalNetKg);

// Lot display code: garden short name + "-" + grade code + "-" + invoice + "-" + Kg "#0.0".
QString lotDisplayCode(const QString& gardCode, const QString& gradCode, const QString& invoice,
                       Money kg);

}  // namespace quill::vouchers
