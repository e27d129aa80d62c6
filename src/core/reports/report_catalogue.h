#pragma once

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

namespace quill::reports {

// The family a report belongs to: one row source per family.
enum class ReportFamily {
    Masters,                 // lists of gardens, grades, lots, groups, accounts
    AccountBooks,            // cash, bank, journal and general ledger books, voucher prints
    FinalStatements,         // trial balance, trading, profit and loss, balance sheet
    OutstandingAndInterest,  // outstanding, interest, confirmation, combined balances
    StockAndTrade,           // registers, stock ledger and statement, shortage, consignment
    Documents,               // invoice, receipt, notes, letters, depreciation
};

// Which dates the report form asks for.
enum class DateInputs {
    None,   // no dates: a code or document range only
    Range,  // DTP_Fdate to DTP_Tdate
    AsOn,   // DTP_Fdate alone, labelled "As On Date"
};

// One report code of the report form.
struct ReportInfo {
    const char* code;     // Report_Code, as the menus set it ("GARDEN", "TRBL", ...)
    const char* heading;  // Lbl_RptHead and the report's title
    ReportFamily family;
    DateInputs dates;
    bool fromDateFree;  // the from-date may lie before the year (combined outstanding)
    bool checksDates;   // OK checks the dates (all but OUTSTAND)
    bool offersFiles;   // Text File and Excel File may be chosen
    bool available;     // the report (for a code with variants: one of them) can be produced yet
};

// What a variant of a code asks for beyond the dates.
enum class VariantInputs {
    None,
    Account,      // one account chosen by name (TxtType, "Select Party")
    AccountType,  // an account type chosen by name (TxtType, "Select Ledger Type")
    CodeRange,    // a from and to account code (TxtFrom, TxtTo)
    ItemRange,    // a from and to lot code (Txt_ItemFrom, Txt_ItemTo)
};

// One entry of Cmb_Detail for a code that has variants.
struct ReportVariant {
    const char* code;  // Report_Code
    const char* name;  // as Cmb_Detail lists it ("All", "Main")
    VariantInputs inputs;
    bool available;  // this variant can be produced yet
};

// The variants of a code, in Cmb_Detail order; none for a code of one form.
std::vector<const ReportVariant*> reportVariants(const QString& code);
// The variant of that name (exact), or nullptr.
const ReportVariant* findVariant(const QString& code, const QString& name);
// True when the request's code, and its variant where it has variants, can be produced.
bool isAvailable(const QString& code, const QString& variant = QString());

// Every report code, in the order of the report menus.
std::span<const ReportInfo> reportCatalogue();

// The report of that code (exact, upper case), or nullptr.
const ReportInfo* findReport(const QString& code);

// The report codes a menu entry opens: its own for a report entry, those of every entry
// beneath it for a menu ("M313" gives GENERAL, IDAILY, IMONTHLY, IYEARLY), in menu order.
QStringList reportCodesOpenedBy(const QString& menuEntry);

// Name of a family as the documentation writes it ("Account books").
QString familyName(ReportFamily family);

}  // namespace quill::reports
