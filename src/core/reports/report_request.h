#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

#include "data/refusal.h"
#include "reports/final_options.h"
#include "reports/outstanding_options.h"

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
    // The screen: a long report may come with its first page laid out and the rest still to
    // be read (ReportRun::rest); every other run reads it whole.
    bool firstPageFirst = false;
    int copies = 1;
    QString filePath;
    QString variant;         // Cmb_Detail, for a code that has variants (reportVariants)
    qint64 account = 0;      // the account chosen by name (Help_Type), e.g. LEDR "Main";
                             // the book account (Gdb_Code) of BNBK, CSBK, BPMT and CPMT
    qint64 accountType = 0;  // the account type chosen by name, LEDR "Type"
    QString codeFrom;        // TxtFrom (voucher numbers for BPMT, CPMT, JVCH)
    QString codeTo;          // TxtTo
    QDate reportDate;        // Login_Info.Report_Date; today when not set
    // The outstanding, credit-limit, confirmation and interest choices.
    OutstandingOptions outstanding;

    FinalStatementOptions statements;  // TRBL, TRAD, PANDL, BLSHT, SCHED

    // Further boxes of the form, for the codes that show them (report_frames.h).
    QString itemFrom;                             // Txt_ItemFrom
    QString itemTo;                               // Txt_ItemTo
    QString freeDays;                             // Txt_Idays, interest
    QString creditRate;                           // TxtCrrate
    QString debitRate;                            // TxtDrrate
    QString perDays;                              // TxtDays
    QStringList dueDays;                          // TDuDay1 .. TDuDay5 (ageing limits)
    QString dateOn;                               // Cmb_Dateon: "D" due date, "B" bill date
    bool broker = false;                          // Chk_Broker
    bool allParties = false;                      // Check_All
    bool aboveLimit = false;                      // Check_Cr
    QString partyName;                            // TxtType1
    QString rateFlag;                             // stock statement: "Effective", "Master" or empty
    QString stockSource = QStringLiteral("All");  // stock statement: "Purc", "Consig", "All"
    QString stockKind = QStringLiteral("All");    // stock statement with "Purc": "RD", "OGS", "All"
    // Stock ageing (STKAGE): the upper limits in days of its first four slots, and the days
    // after which an open consignment is listed.
    std::array<int, 4> ageDays{30, 60, 90, 180};
    int openDays = 90;
    // cmbType of the trade registers' Detail and Summary ("Party Wise", ...; trade_registers.h);
    // empty: the first choice.
    QString registerChoice;
    // The edit log (EDITLOG): one user's or one table's changes; empty: all.
    QString logUser;
    QString logTable;
    // One voucher's history: its book (data/voucher_history.h) and number in the company-year.
    QString logVoucher;
    qint64 logVchNo = 0;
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
inline const QString kEnterFreeDays = QStringLiteral("Enter Days...");
inline const QString kEnterCreditRate = QStringLiteral("Enter Credit Rete...");
inline const QString kEnterDebitRate = QStringLiteral("Enter Debit Rate...");
inline const QString kEnterInterestDays =
    QStringLiteral("Please Enter Days For Interest Calculation...");
inline const QString kChooseGarden = QStringLiteral("Please Select Garden...");
inline const QString kChooseBook = QStringLiteral("Please Select Book Account...");
inline const QString kChooseVouchers = QStringLiteral("Please Enter Proper Voucher Range...");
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

// The ageing limits the form starts with (TDuDay1 .. TDuDay5).
inline const QStringList kDefaultDueDays = {"30", "60", "90", "120", "150"};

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
