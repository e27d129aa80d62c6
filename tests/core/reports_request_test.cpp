/*
 * Tests request checking and defaults for the report catalogue without a database.
 * checkReportRequest is fed requests against a fixed year of 1 April 2003 to 31 March 2004, and it
 * must accept each one or refuse it with a message and the form field to focus. defaultDates and
 * defaultRequest must produce dates and requests that the same check then accepts. Each report's
 * catalogue entry decides how its dates, book account, voucher range, party or garden choice and
 * output are checked, so every catalogue code is walked once.
 */
#include <gtest/gtest.h>

#include "app/login_info.h"
#include "reports/report_catalogue.h"
#include "reports/report_frames.h"
#include "reports/report_request.h"

using namespace quill;
using quill::data::Refusal;
using quill::reports::Destination;
using quill::reports::ReportRequest;
namespace texts = quill::reports::report_texts;

namespace {

const QDate kOp(2003, 4, 1);
const QDate kCl(2004, 3, 31);

// Builds company 1, year 03-04, on screen with one copy unless told otherwise, so each case
// changes only the field it is about.
ReportRequest request(const char* code, QDate from, QDate to,
                      Destination destination = Destination::Screen, int copies = 1,
                      const QString& file = {}) {
    ReportRequest r;
    r.code = code;
    r.Co_Code = 1;
    r.Co_Year = "03-04";
    r.fromDate = from;
    r.toDate = to;
    r.destination = destination;
    r.copies = copies;
    r.filePath = file;
    return r;
}

}  // namespace

TEST(ReportsRequest, OneCheckForEveryCaller) {
    struct Case {
        const char* name;
        ReportRequest request;
        QString message;  // empty: accepted
        QString field;
    };
    // A null QDate stands for a date the user never entered.
    const QDate none;
    // Date refusals focus DTP_Fdate unless only the to-date is wrong: a to-date before the
    // from-date, a from-date before 1 April 2003 and a missing from-date all point at the from
    // picker, a to-date after 31 March 2004 at the to picker. CODTWISE and COBKWISE accept a
    // from-date outside the year but still need it on or before the to-date; OUTSTAND checks no
    // dates, TRBL and BLSHT only the as-on from-date, GARDEN none.
    const Case cases[] = {
        {"range within the year", request("LEDR", QDate(2003, 5, 1), QDate(2003, 6, 30)), {}, {}},
        {"one day", request("LEDR", QDate(2003, 5, 1), QDate(2003, 5, 1)), {}, {}},
        {"whole year", request("SALE", kOp, kCl), {}, {}},
        {"to before from", request("LEDR", QDate(2003, 6, 2), QDate(2003, 6, 1)),
         texts::kEnterProperDate, "DTP_Fdate"},
        {"from before the year", request("LEDR", QDate(2003, 3, 31), QDate(2003, 6, 1)),
         texts::kEnterProperDate, "DTP_Fdate"},
        {"to after the year", request("JVBK", QDate(2003, 4, 1), QDate(2004, 4, 1)),
         texts::kEnterProperDate, "DTP_Tdate"},
        {"no from-date", request("LEDR", none, QDate(2003, 6, 1)), texts::kEnterProperDate,
         "DTP_Fdate"},
        {"free from-date before the year", request("CODTWISE", QDate(2001, 1, 1), kCl), {}, {}},
        {"free from-date after the to-date",
         request("COBKWISE", QDate(2003, 9, 2), QDate(2003, 9, 1)), texts::kEnterProperDate,
         "DTP_Fdate"},
        {"outstanding checks no dates",
         request("OUTSTAND", QDate(2005, 1, 1), QDate(2001, 1, 1)),
         {},
         {}},
        {"as-on within the year, no to-date", request("TRBL", kCl, none), {}, {}},
        {"as-on after the year", request("BLSHT", QDate(2004, 4, 1), QDate(2004, 4, 1)),
         texts::kEnterProperDate, "DTP_Fdate"},
        {"no dates asked", request("GARDEN", none, none), {}, {}},
        {"text file",
         request("LEDR", kOp, kCl, Destination::TextFile, 1, "/tmp/ledger.txt"),
         {},
         {}},
        {"text file without a name", request("LEDR", kOp, kCl, Destination::TextFile, 1, ""),
         texts::kEnterTargetFile, "Txt_File"},
        {"excel file named by blanks", request("STKS", kOp, kCl, Destination::ExcelFile, 1, "  "),
         texts::kEnterTargetFile, "Txt_File"},
        {"a document to a file", request("INVOICE", none, none, Destination::TextFile, 1, "/tmp/x"),
         texts::kNoFileOutput, "OptScr"},
        {"printer, three copies", request("LEDR", kOp, kCl, Destination::Printer, 3), {}, {}},
        {"printer, no copies", request("LEDR", kOp, kCl, Destination::Printer, 0),
         texts::kSelectCopies, "List_Print"},
        {"screen reads no copies", request("LEDR", kOp, kCl, Destination::Screen, 0), {}, {}},
        {"dates before the output", request("LEDR", kCl, kOp, Destination::TextFile, 1, ""),
         texts::kEnterProperDate, "DTP_Fdate"},
    };
    // Output rules in the table: a text or Excel file needs a name that is not all blanks, INVOICE
    // may go to no file at all (OptScr), and a printer needs at least one copy while the screen
    // ignores copies; the last case shows a date refusal comes before a missing file name.
    for (const Case& c : cases) {
        const Refusal r = reports::checkReportRequest(c.request, kOp, kCl);
        EXPECT_EQ(r.refused(), !c.message.isEmpty()) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        EXPECT_EQ(r.field, c.field) << c.name;
        if (r.refused()) {
            // Every refusal caused by a form value is Invalid, unlike the NotFound given for an
            // unknown report code.
            EXPECT_EQ(r.kind, Refusal::Kind::Invalid) << c.name;
        }
    }
}

TEST(ReportsRequest, RefusesAnUnknownCodeNoCompanyAndAnImproperYear) {
    ReportRequest r = request("NOSUCH", kOp, kCl);
    Refusal refusal = reports::checkReportRequest(r, kOp, kCl);
    // An unknown code is refused as NotFound, with the code itself in the message.
    EXPECT_EQ(refusal.kind, Refusal::Kind::NotFound);
    EXPECT_EQ(refusal.message, "There is no report NOSUCH");

    r = request("LEDR", kOp, kCl);
    // Co_Code 0 and an empty Co_Year both count as no company chosen.
    r.Co_Code = 0;
    EXPECT_EQ(reports::checkReportRequest(r, kOp, kCl).message, texts::kChooseCompany);
    r = request("LEDR", kOp, kCl);
    r.Co_Year.clear();
    EXPECT_EQ(reports::checkReportRequest(r, kOp, kCl).message, texts::kChooseCompany);

    r = request("GARDEN", {}, {});
    // Opening and closing are swapped here; GARDEN asks for no dates yet is still refused, so the
    // year check does not depend on the report's dates.
    EXPECT_EQ(reports::checkReportRequest(r, kCl, kOp).message, texts::kYearNotProper);
    EXPECT_EQ(texts::kYearNotProper,
              "Programme Is Terminated \nComapny's Opening And Closing Date Is Not Proper");
    // Equal opening and closing dates pass; opening after closing, or a null opening, fail.
    EXPECT_TRUE(reports::yearIsProper(kOp, kOp));
    EXPECT_FALSE(reports::yearIsProper(kCl, kOp));
    EXPECT_FALSE(reports::yearIsProper({}, kCl));
}

TEST(ReportsRequest, DefaultDates) {
    struct Case {
        const char* code;
        QDate today;
        QDate from;
        QDate to;
    };
    // Period reports start at the year's opening and end on today held inside the year: 15 Sep
    // 2003 stays, 1 Jan 2005 falls back to 31 Mar 2004, and 1 Jan 2003 rises to 1 Apr 2003. TRBL
    // puts both dates on today, while BLSHT, TRAD and PANDL put both on the closing date whatever
    // today is.
    const Case cases[] = {
        {"LEDR", QDate(2003, 9, 15), kOp, QDate(2003, 9, 15)},
        {"LEDR", QDate(2005, 1, 1), kOp, kCl},  // the year is over
        {"LEDR", QDate(2003, 1, 1), kOp, kOp},  // the year has not begun
        {"TRBL", QDate(2003, 9, 15), QDate(2003, 9, 15), QDate(2003, 9, 15)},
        {"BLSHT", QDate(2006, 9, 15), kCl, kCl},
        {"TRAD", QDate(2003, 9, 15), kCl, kCl},
        {"PANDL", QDate(2003, 9, 15), kCl, kCl},
    };
    for (const Case& c : cases) {
        const auto dates = reports::defaultDates(*reports::findReport(c.code), kOp, kCl, c.today);
        EXPECT_EQ(dates.fromDate, c.from) << c.code << " " << c.today.toString().toStdString();
        EXPECT_EQ(dates.toDate, c.to) << c.code << " " << c.today.toString().toStdString();
    }

    app::LoginInfo login;
    login.Co_Code = 3;
    login.Co_Year = "03-04";
    login.Op_Date = kOp;
    login.Cl_Date = kCl;
    // defaultRequest takes company and year from the login and its dates from defaultDates with
    // today as 1 July 2003; destination and copies fall back to screen and one.
    const ReportRequest r =
        reports::defaultRequest(*reports::findReport("SALE"), login, QDate(2003, 7, 1));
    EXPECT_EQ(r.code, "SALE");
    EXPECT_EQ(r.Co_Code, 3);
    EXPECT_EQ(r.Co_Year, "03-04");
    EXPECT_EQ(r.fromDate, kOp);
    EXPECT_EQ(r.toDate, QDate(2003, 7, 1));
    EXPECT_EQ(r.destination, Destination::Screen);
    EXPECT_EQ(r.copies, 1);
    // Every default request passes the check, once the books and voucher prints have the
    // book account and voucher numbers that only the user can choose (refused without them).
    for (const auto& info : reports::reportCatalogue()) {
        ReportRequest d = reports::defaultRequest(info, login, QDate(2003, 7, 1));
        const QString code = QLatin1String(info.code);
        const bool book = QStringList{"BNBK", "CSBK", "BPMT", "CPMT", "BRS"}.contains(code);
        const bool vouchers = QStringList{"BPMT", "CPMT", "JVCH"}.contains(code);
        // BPMT and CPMT are in both lists: the book account is checked first, so it is set before
        // the voucher-range message can appear.
        if (book) {
            EXPECT_EQ(reports::checkReportRequest(d, kOp, kCl).message,
                      "Please Select Book Account...")
                << info.code;
            d.account = 1;
        }
        if (vouchers) {
            EXPECT_EQ(reports::checkReportRequest(d, kOp, kCl).message,
                      "Please Enter Proper Voucher Range...")
                << info.code;
            d.codeFrom = d.codeTo = "1";
        }
        // reportFrames tells whether the report's form has a party or garden choice; with neither
        // chosen the refusal focuses TxtType1.
        if (reports::reportFrames(code).partyOrGarden) {
            EXPECT_EQ(reports::checkReportRequest(d, kOp, kCl).field, "TxtType1") << info.code;
            d.allParties = true;  // "All Party" / "All Garden"
        }
        // Once the user-only choices are filled in, no default request is refused for anything
        // else.
        EXPECT_FALSE(reports::checkReportRequest(d, kOp, kCl).refused()) << info.code;
    }
}

TEST(ReportsRequest, SaysWhatIsNotAvailable) {
    // The message is the report's heading followed by " is not available yet.".
    EXPECT_EQ(reports::notAvailableText(*reports::findReport("TRBL")),
              "Trial Balance Report is not available yet.");
}
