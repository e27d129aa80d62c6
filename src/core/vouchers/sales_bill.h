#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "data/money.h"
#include "data/refusal.h"

namespace quill::vouchers {

// Category of a sales bill: the list index stored in Sales.Category.
enum class SalesCategory : int { Consignment = 0, Resale = 1, OGS = 2, Other = 3 };

// The captions of cmb_Category, in list order.
const QStringList& salesCategoryNames();

// Basis of the brokerage (CmbBrkg): per kg of the bill ("PKG") or per cent of its total
// ("AMT"); None when no basis is chosen.
enum class BrokerageBasis { None, PKG, AMT };

QString brokerageBasisText(BrokerageBasis basis);  // "PKG", "AMT" or ""
BrokerageBasis brokerageBasisFromText(const QString& text);

// One line of a bill: a lot and the chests, shortage and rate sold out of it. The lot's
// fields (codes, names, invoice, kg per chest) are those shown in the grid; Pending is the
// chests of the lot still unsold when it was chosen for the line.
struct SalesLine {
    qint64 Code_It = 0;
    QString It_Code;
    qint64 Code_Gard = 0;
    qint64 Code_Grad = 0;
    QString Gard_Name;
    QString Grad_Name;
    QString Invoice;
    data::Money Per_Chest;  // "Kg"
    int Pkg = 0;            // chests sold
    data::Money Short;      // shortage kg, may be negative
    data::Money Rate;       // per kg
    int Pending = 0;

    bool hasLot() const { return Code_It != 0; }
};

// A sales bill: every column of Sales, and its lines. The amounts (Net_Amt, Disc_Amt,
// Del_Amt, ST_Amt, CST_Amt, Sur_Amt, Round_Off, Bk_Amt, Tot_Amt) are the stored ones when a
// bill is loaded; a save computes them again from the rest.
struct SalesBill {
    int Co_Code = 0;
    QString Co_Year;
    qint64 Bill_No = 0;
    QString Vch;
    QDate Bill_Date;
    qint64 Code_Ac = 0;  // the party
    qint64 Sl_Code = 0;  // the sales account
    QString Chl_No;
    QDate Chl_Date;
    QString Transport;
    int Category = int(SalesCategory::Consignment);
    QString Lr_No;
    QDate Lr_Date;
    int Duedays = 0;
    data::Money Net_Amt;
    data::Money Disc_Prc;
    data::Money Disc_Amt;
    data::Money Del_Per;  // delivery charge per chest
    data::Money Del_Amt;
    data::Money Oth_Chg1;  // other charges
    data::Money ST_Prc;
    data::Money ST_Amt;
    data::Money CST_Prc;
    data::Money CST_Amt;
    data::Money Sur_Prc;
    data::Money Sur_Amt;
    data::Money Oth_Chg2;  // add/less, signed
    data::Money Round_Off;
    qint64 BK_Code = 0;  // the broker
    data::Money Bk_Prc;
    data::Money Bk_Amt;
    QDate Bk_Date;
    QString Brkg_Amt;  // "PKG", "AMT" or ""
    data::Money Tot_Amt;
    // The accounts of the sales parameters 2 to 8 that the bill's parts were posted to
    // (Ac_Parm2 .. Ac_Parm8), indexed by parameter code; a change or delete reverses from them.
    std::array<qint64, 9> Parm_Ac{};
    // A bill of a GST year: its tax by head (CGST, SGST, IGST) and the output-tax accounts they
    // were posted to (kept in Gst_Bill); 0 under the old charges.
    std::array<data::Money, 3> Gst_Amt{};
    std::array<qint64, 3> Gst_Ac{};

    std::vector<SalesLine> lines;

    SalesCategory category() const { return SalesCategory(Category); }
    BrokerageBasis basis() const { return brokerageBasisFromText(Brkg_Amt); }
};

// A refused bill (data::Refusal) names the header box by its objectName ("txt_Vch",
// "dtp_Bill_Date", "Num_Ac_Code", "Num_Sl_Code", "Txt_ST_Prc", ...) or a line's grid column by
// its heading ("Item Code", "Pkg", "Kg", "Short", "Rate", "Grade", "Invoice") with the line's
// index in SalesBill::lines.

}  // namespace quill::vouchers
