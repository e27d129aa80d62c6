#pragma once

#include <QDate>
#include <QString>

#include "data/refusal.h"

namespace quill::app {
struct LoginInfo;
}

namespace quill::reports {

struct ReportInfo;

// Where a report goes: the choices of the "Output On" frame.
enum class Destination {
    Screen,     // OptScr: the preview
    Printer,    // OptPrn: `copies` copies
    TextFile,   // OptTxt: `filePath`
    ExcelFile,  // OptExecl: `filePath`
};

// Everything a report run is asked for, whoever asks: the report form, a voucher window's
// Print button or the command-line tool. For an as-on report `fromDate` is the as-on date
// and `toDate` is not read.
struct ReportRequest {
    QString code;  // Report_Code
    int Co_Code = 0;
    QString Co_Year;
    QDate fromDate;
    QDate toDate;
    Destination destination = Destination::Screen;
    int copies = 1;
    QString filePath;
    QString variant;         // Cmb_Detail, for a code that has variants (reportVariants)
    qint64 account = 0;      // the account chosen by name (Help_Type), e.g. LEDR "Main"
    qint64 accountType = 0;  // the account type chosen by name, LEDR "Type"
    QString codeFrom;        // TxtFrom
    QString codeTo;          // TxtTo
    QDate reportDate;        // Login_Info.Report_Date; today when not set
    QString itemFrom;        // Txt_ItemFrom: lot codes (It_Code), or 'F' form numbers
    QString itemTo;          // Txt_ItemTo
    QString rateFlag;        // stock statement: "Effective", "Master" or empty
    QString stockSource = QStringLiteral("All");  // stock statement: "Purc", "Consig", "All"
    QString stockKind = QStringLiteral("All");    // stock statement with "Purc": "RD", "OGS", "All"
};

namespace report_texts {
inline const QString kEnterProperDate = QStringLiteral("Enter Proper Date...");
inline const QString kYearNotProper =
    QStringLiteral("Programme Is Terminated \nComapny's Opening And Closing Date Is Not Proper");
inline const QString kChooseCompany = QStringLiteral("Please Select Company And Year...");
inline const QString kEnterTargetFile = QStringLiteral("Please Enter Target File...");
inline const QString kSelectCopies = QStringLiteral("Please Select Print Copies...");
inline const QString kNoFileOutput = QStringLiteral("This Report Can Not Be Written To A File...");
inline const QString kPrintCancelled = QStringLiteral("User has Cancelled the Print Job....");
inline const QString kChooseParty = QStringLiteral("Please Select Party...");
inline const QString kChooseLedgerType = QStringLiteral("Please Select Ledger Type...");
inline const QString kChooseCodes = QStringLiteral("Please Enter Proper Code Range...");
}  // namespace report_texts

// The dates the report form starts with, for a year from `opDate` to `clDate`: from the
// first day of the year to today (the last day once the year is over); as-on today, except
// trading and profit and loss, which are as on the last day.
struct ReportDates {
    QDate fromDate;
    QDate toDate;
};
ReportDates defaultDates(const ReportInfo& report, const QDate& opDate, const QDate& clDate,
                         const QDate& today);

// A request for the signed-in company and year with the default dates, to the screen.
ReportRequest defaultRequest(const ReportInfo& report, const app::LoginInfo& login,
                             const QDate& today);

// True when the year's last day is not before its first (a report cannot be run otherwise;
// report_texts::kYearNotProper says why).
bool yearIsProper(const QDate& opDate, const QDate& clDate);

// The one check of a request before a report runs, for the year from `opDate` to `clDate`.
// A refusal names the control to return to (DTP_Fdate, DTP_Tdate, Txt_File, List_Print,
// OptScr) in `field`. The dates must lie within the year (a free from-date excepted) and the
// from-date must not be after the to-date.
data::Refusal checkReportRequest(const ReportRequest& request, const QDate& opDate,
                                 const QDate& clDate);

// The variant a request runs: its own, or the code's first (Cmb_Detail starts there); empty
// for a code without variants.
QString effectiveVariant(const ReportRequest& request);

// "<heading> is not available yet."; with a variant "<heading> (<variant>) is not available yet."
QString notAvailableText(const ReportInfo& report, const QString& variant = QString());

}  // namespace quill::reports
