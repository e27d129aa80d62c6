/*
 * Holds the fixed tables of report codes and their Cmb_Detail variants that the report form works
 * from, and answers lookups on them. Each catalogue entry is built by rep with default flags and
 * then adjusted by the small wrappers around it, so an entry's flags are read from those wrappers.
 * Lookups are linear, exact, case-sensitive scans that return pointers into the static tables,
 * which stay valid for the whole program. reportCodesOpenedBy walks the menu tree to list which of
 * these codes a menu entry reaches.
 */
#include "reports/report_catalogue.h"

#include <array>

#include "app/menu_catalogue.h"

namespace quill::reports {

namespace {

using F = ReportFamily;
using D = DateInputs;

// Short forms for the table below.
constexpr ReportInfo rep(const char* code, const char* heading, F family, D dates) {
    // Field order follows ReportInfo: the from-date is held to the year, dates are checked, files
    // are offered, and the report is not yet available until available() marks it.
    return ReportInfo{code, heading, family, dates, false, true, true, false};
}
// Printed documents and the interest statement go to the screen or the printer only.
constexpr ReportInfo noFile(ReportInfo r) {
    r.offersFiles = false;
    return r;
}
// The combined outstanding reports take a from-date before the year.
constexpr ReportInfo freeFrom(ReportInfo r) {
    r.fromDateFree = true;
    return r;
}
// The outstanding report checks none of its dates.
constexpr ReportInfo uncheckedDates(ReportInfo r) {
    r.checksDates = false;
    // Unchecked dates always bring a free from-date with them, so an entry wrapped here, such as
    // OUTSTAND, has fromDateFree set too.
    return freeFrom(r);
}

// A report that can be produced.
constexpr ReportInfo available(ReportInfo r) {
    // Without this wrapper isAvailable refuses the code even when a definition for it exists.
    r.available = true;
    return r;
}

using V = VariantInputs;
// Variants of one code sit in the order Cmb_Detail lists them. reportVariants keeps this order, so
// moving entries changes the list the form shows. A code absent here is a code of one form.
constexpr std::array kVariants = {
    ReportVariant{"LEDR", "All", V::None, true},
    ReportVariant{"LEDR", "Type", V::AccountType, true},
    ReportVariant{"LEDR", "Range", V::CodeRange, true},
    ReportVariant{"LEDR", "Main", V::Account, true},
    ReportVariant{"OUTSTAND", "Receivable", V::None, true},
    ReportVariant{"OUTSTAND", "Payable", V::None, true},
    ReportVariant{"OUTSTAND", "General", V::None, true},
    ReportVariant{"INTCAL", "Detail", V::None, true},
    ReportVariant{"INTCAL", "Summary", V::None, true},
    ReportVariant{"CONFIRM", "Single", V::None, true},
    ReportVariant{"CONFIRM", "Double", V::None, true},
    ReportVariant{"SALE", "Register", V::None, true},
    ReportVariant{"PURCHASE", "Register", V::None, true},
    ReportVariant{"SALERTN", "Register", V::None, true},
    ReportVariant{"PURCHASERTN", "Register", V::None, true},
    ReportVariant{"STKL", "All", V::None, true},
    ReportVariant{"STKL", "Range", V::ItemRange, true},
    ReportVariant{"STKS", "All", V::None, true},
    ReportVariant{"STKS", "Range", V::ItemRange, true},
    ReportVariant{"GARDWISESUM", "Purchase", V::None, true},
    ReportVariant{"GARDWISESUM", "Consignment", V::None, true},
    ReportVariant{"STKAGE", "Lots", V::None, true},
    ReportVariant{"STKAGE", "Open Consignments", V::None, true},
    // The registers' Detail and Summary: what they ask for follows cmbType (trade_registers.h).
    ReportVariant{"SALE", "Detail ", V::None, true},
    ReportVariant{"SALE", "Summary", V::None, true},
    ReportVariant{"PURCHASE", "Detail ", V::None, true},
    ReportVariant{"PURCHASE", "Summary", V::None, true},
    ReportVariant{"SALERTN", "Detail ", V::None, true},
    ReportVariant{"SALERTN", "Summary", V::None, true},
    ReportVariant{"PURCHASERTN", "Detail ", V::None, true},
    ReportVariant{"PURCHASERTN", "Summary", V::None, true},
};

// Listed in the order of the report menus, which reportCatalogue hands out unchanged. Every entry
// is wrapped in available(), so for a code without variants isAvailable is true, and for a code
// with variants it rests on the variant's own flag. findReport returns the first entry whose code
// matches.
constexpr std::array kCatalogue = {
    // Reports > Masters
    available(rep("GARDEN", "Garden Maseter", F::Masters, D::None)),
    available(rep("GRADE", "Grade Master", F::Masters, D::None)),
    available(rep("ITEM", "Item Master", F::Masters, D::None)),
    available(rep("GROUP", "Group Master", F::Masters, D::None)),
    available(rep("PARTY", "Party Master", F::Masters, D::None)),
    // Reports
    available(rep("SALE", "Sales Register", F::StockAndTrade, D::Range)),
    available(rep("PURCHASE", "Purchase Register", F::StockAndTrade, D::Range)),
    available(rep("SALERTN", "Sales Return Register", F::StockAndTrade, D::Range)),
    available(rep("PURCHASERTN", "Purchase Return Register", F::StockAndTrade, D::Range)),
    available(
        uncheckedDates(rep("OUTSTAND", "Outstanding Report", F::OutstandingAndInterest, D::Range))),
    available(noFile(rep("INTCAL", "Interest Calculation", F::OutstandingAndInterest, D::Range))),
    available(rep("BNBK", "Bank Book Report", F::AccountBooks, D::Range)),
    available(rep("CSBK", "Cash Book Report", F::AccountBooks, D::Range)),
    available(rep("LEDR", "General Ledger Report", F::AccountBooks, D::Range)),
    available(rep("STKL", "Stock Ledger Report", F::StockAndTrade, D::Range)),
    available(
        rep("CONFIRM", "Account Confirmation(Single) Report", F::OutstandingAndInterest, D::Range)),
    available(rep("GENERAL", "Shortage Register", F::StockAndTrade, D::Range)),
    available(rep("IDAILY", "Shortage Daily Register", F::StockAndTrade, D::Range)),
    available(rep("IMONTHLY", "Shortage Monthly Register", F::StockAndTrade, D::Range)),
    available(rep("IYEARLY", "Shortage Yearly Register", F::StockAndTrade, D::Range)),
    available(rep("CTOS", "Consignment to Sale Report", F::StockAndTrade, D::None)),
    available(rep("CONSIGNPEN", "Consignment Pending Report", F::StockAndTrade, D::None)),
    available(rep("ARRIVAL", "Arrival Report", F::StockAndTrade, D::None)),
    available(rep("PTOS", "Purchase to Sale Report", F::StockAndTrade, D::Range)),
    available(rep("GARDWISESUM", "Gardenwise Summary", F::StockAndTrade, D::Range)),
    available(rep("PGWISESUM", "Party-Gardenwise Summary", F::StockAndTrade, D::Range)),
    available(rep("STDEMAGE", "Stock Damage Report", F::StockAndTrade, D::None)),
    available(rep("LOTTRACE", "Lot Trace Report", F::StockAndTrade, D::None)),
    available(rep("STKAGE", "Stock Ageing Report", F::StockAndTrade, D::AsOn)),
    available(rep("BRS", "Bank Reconciliation Statement", F::AccountBooks, D::AsOn)),
    available(rep("GSTR3B", "GSTR-3B Summary", F::StockAndTrade, D::Range)),
    available(rep("GSTR1", "GSTR-1 Outward Supplies", F::StockAndTrade, D::Range)),
    // Sp. Report
    available(noFile(rep("INVOICE", "Invoice", F::Documents, D::None))),
    available(rep("STKS", "Stock Statement Report", F::StockAndTrade, D::Range)),
    available(rep("JVBK", "Journal Voucher Report", F::AccountBooks, D::Range)),
    available(rep("BOOKLIST1", "Cheque Receipt Report", F::AccountBooks, D::Range)),
    available(rep("BOOKLIST2", "Cheque Payment Report", F::AccountBooks, D::Range)),
    available(rep("BOOKLIST3", "Cash Receipt Report", F::AccountBooks, D::Range)),
    available(rep("BOOKLIST4", "Cash Payment Report", F::AccountBooks, D::Range)),
    available(rep("TRBL", "Trial Balance Report", F::FinalStatements, D::AsOn)),
    available(rep("TRAD", "Trading Report", F::FinalStatements, D::AsOn)),
    available(rep("PANDL", "Profit And Loss Report", F::FinalStatements, D::AsOn)),
    available(rep("BLSHT", "Balancesheet Report", F::FinalStatements, D::AsOn)),
    available(rep("SCHED", "Schedule Report", F::FinalStatements, D::AsOn)),
    available(noFile(rep("PRECEIPT", "Print Receipt Report", F::Documents, D::None))),
    available(noFile(rep("ACSALE", "A/C Sale Report", F::Documents, D::None))),
    available(rep("CRNT", "CREDIT NOTE", F::Documents, D::None)),
    available(rep("DBNT", "DEBIT NOTE", F::Documents, D::None)),
    available(noFile(rep("DDLETTER", "Demand Draft Letter Report", F::Documents, D::None))),
    available(rep("CONSIGN", "Consignment Ledger Report", F::StockAndTrade, D::None)),
    available(noFile(rep("BPMT", "Payment Voucher Report", F::AccountBooks, D::None))),
    available(noFile(rep("CPMT", "Payment Voucher Report", F::AccountBooks, D::None))),
    available(noFile(rep("JVCH", "Journal Voucher Report", F::AccountBooks, D::None))),
    available(rep("FFORM", "'F' FROM REPORT", F::Documents, D::None)),
    // Sp. Report > Combine Report
    available(rep("COCLBAL", "Companywise  Closing Balance", F::OutstandingAndInterest, D::AsOn)),
    available(rep("LIMIT", "Credit Limit Wise Balance", F::OutstandingAndInterest, D::AsOn)),
    // Over the limit as on a date (the balances were once taken without one).
    available(rep("COVDTWISE", "Credit Over Limit Report", F::OutstandingAndInterest, D::AsOn)),
    available(freeFrom(
        rep("CODTWISE", "Outstanding Date Wise Report", F::OutstandingAndInterest, D::Range))),
    available(freeFrom(rep("CODUEDWISE", "Outstanding Due Date Wise Report",
                           F::OutstandingAndInterest, D::Range))),
    available(freeFrom(
        rep("COBKWISE", "Outstanding Broker Wise Report", F::OutstandingAndInterest, D::Range))),
    available(freeFrom(rep("CODUEBKWISE", "Outstanding Broker Due Date Wise Report",
                           F::OutstandingAndInterest, D::Range))),
    available(rep("COCACLBAL", "Combine  Cash Report", F::OutstandingAndInterest, D::Range)),
    available(rep("COBACLBAL", "Combine  Bank Report", F::OutstandingAndInterest, D::Range)),
    // Utility
    available(rep("DEPRICIATION", "Depriciation Report", F::Documents, D::None)),
    // The dates of the edit log are those of the changes, not of the books' year.
    available(uncheckedDates(freeFrom(rep("EDITLOG", "Edit Log Report", F::Masters, D::Range)))),
};

// OpenForm entries that open this form count as report entries, and their mode carries the report
// code.
constexpr const char* kReportForm = "FrmTranRep";

// Walks depth-first in child order, so codes come out in menu order. A report entry adds its mode
// and stops, a menu recurses into its children, and any other entry adds nothing. A code reached
// by two entries appears twice.
void collectCodes(const app::MenuEntry& entry, QStringList& codes) {
    if (entry.action == app::MenuAction::OpenForm && entry.formName == kReportForm) {
        codes << entry.mode;
        return;
    }
    if (!entry.isMenu()) return;
    for (const app::MenuEntry* child : app::menuChildren(entry.name)) collectCodes(*child, codes);
}

}  // namespace

// The span views the static array directly, so it stays valid for the program's life.
std::span<const ReportInfo> reportCatalogue() { return kCatalogue; }

// Compares the whole code case-sensitively, so "trbl" finds nothing. The pointer points into the
// static table.
const ReportInfo* findReport(const QString& code) {
    for (const ReportInfo& r : kCatalogue)
        if (code == QLatin1String(r.code)) return &r;
    return nullptr;
}

// Scans all variants and keeps those of the code in table order. An empty vector marks a code of
// one form, and isAvailable relies on that.
std::vector<const ReportVariant*> reportVariants(const QString& code) {
    std::vector<const ReportVariant*> out;
    for (const ReportVariant& v : kVariants)
        if (code == QLatin1String(v.code)) out.push_back(&v);
    return out;
}

// Both code and name must match exactly, case and spaces included.
const ReportVariant* findVariant(const QString& code, const QString& name) {
    for (const ReportVariant& v : kVariants)
        if (code == QLatin1String(v.code) && name == QLatin1String(v.name)) return &v;
    return nullptr;
}

// For example, ("LEDR", "Main") finds the report, sees LEDR's four variants and returns the flag
// of the "Main" entry. ("LEDR", "") is false because no variant has an empty name. ("TRBL",
// anything) returns the report's own flag because TRBL has no variants. An unknown code is false.
bool isAvailable(const QString& code, const QString& variant) {
    const ReportInfo* r = findReport(code);
    if (!r || !r->available) return false;
    if (reportVariants(code).empty()) return true;
    const ReportVariant* v = findVariant(code, variant);
    return v && v->available;
}

// An unknown menu entry gives an empty list.
QStringList reportCodesOpenedBy(const QString& menuEntry) {
    QStringList codes;
    if (const app::MenuEntry* e = app::findMenuEntry(menuEntry)) collectCodes(*e, codes);
    return codes;
}

// Returns an empty string only for a value outside the enumerators.
QString familyName(ReportFamily family) {
    switch (family) {
        case ReportFamily::Masters:
            return QStringLiteral("Masters");
        case ReportFamily::AccountBooks:
            return QStringLiteral("Account books");
        case ReportFamily::FinalStatements:
            return QStringLiteral("Final statements");
        case ReportFamily::OutstandingAndInterest:
            return QStringLiteral("Outstanding and interest");
        case ReportFamily::StockAndTrade:
            return QStringLiteral("Stock and trade");
        case ReportFamily::Documents:
            return QStringLiteral("Documents");
    }
    return {};
}

}  // namespace quill::reports
