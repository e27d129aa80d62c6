#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "data/money.h"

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

    std::vector<SalesLine> lines;

    SalesCategory category() const { return SalesCategory(Category); }
    BrokerageBasis basis() const { return brokerageBasisFromText(Brkg_Amt); }
};

// A refused bill: what is wrong and where. line is the index in SalesBill::lines (-1 for the
// header); field is the grid column heading for a line ("Item Code", "Pkg", "Kg", "Short",
// "Rate", "Grade", "Invoice") or the object name of the header box ("txt_Vch",
// "dtp_Bill_Date", "Num_Ac_Code", "Num_Sl_Code", "Txt_ST_Prc", ...).
struct SalesError {
    enum class Kind {
        NoParty,              // "Account Code cannot Be Empty"
        NotSalesParty,        // the party is not a sales party (type 2)
        NoItem,               // " Atleast one Item must be entered "
        NoGrade,              // "Grade Code Be Empty"
        NoInvoice,            // "Invoice Be Empty"
        NoPkg,                // "Pkg Cannot Be Empty"
        NoKg,                 // "Kg Cannot Be Empty"
        NoRate,               // rate 0
        NoNetKg,              // net kg not above 0
        AbovePending,         // more chests than the lot has pending
        LotNotOffered,        // the lot is unknown or not of the bill's kind
        NoSalesTax,           // "Enter Sales Tax Percentage" (Consignment)
        InvalidPercent,       // "Invalid Entry"
        InvalidCategory,      // a category outside the list
        NoBillNumber,         // empty bill number
        DuplicateBillNumber,  // "Duplicate Entry"
        DateOutsideYear,      // bill date outside the year
        NoSalesAccount,       // sales account empty or unknown
        UnknownBroker,        // broker code not an account
        NoParameterAccount,   // a charge of the bill has no account in the parameters
        NotFound,             // "Not On Proper Record"
        CannotDelete,         // "You Can`t Delete This Record"
    };
    Kind kind = Kind::NoParty;
    QString message;
    int line = -1;
    QString field;
};

}  // namespace quill::vouchers
