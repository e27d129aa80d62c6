/*
 * Tests that the report catalogue agrees with the menu catalogue and the report definitions. Each
 * code the menus open through the report form appears once, in menu order, with a heading, and is
 * marked available exactly when a definition exists for it or for one of its variants. Further
 * cases pin the heading, family, date inputs and file option of chosen codes, the exact-case
 * lookup, the codes each menu entry opens and the family names. They use plain TEST with no
 * database fixture.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "app/menu_catalogue.h"
#include "reports/report_catalogue.h"
#include "reports/report_definitions.h"

using namespace quill;
using quill::reports::DateInputs;
using quill::reports::ReportFamily;

TEST(ReportsCatalogue, HoldsEveryCodeTheMenusOpenOnce) {
    QStringList menuCodes;
    // Menu entries that open FrmTranRep carry the report code in their mode, so this collects the
    // menus' report codes in order, duplicates included.
    for (const auto& e : app::menuCatalogue())
        if (e.action == app::MenuAction::OpenForm && e.formName == "FrmTranRep")
            menuCodes << e.mode;
    EXPECT_EQ(menuCodes.size(), 65);

    QStringList catalogue;
    QSet<QString> seen;
    // The seen set rejects a repeated code; together with the final list equality it also shows
    // that no menu entry opens the same code twice.
    for (const auto& r : reports::reportCatalogue()) {
        const QString code = QLatin1String(r.code);
        EXPECT_FALSE(seen.contains(code)) << r.code;
        seen.insert(code);
        catalogue << code;
        EXPECT_FALSE(QString(r.heading).isEmpty()) << r.code;
        // A code is available exactly when a definition produces it (or one of its variants).
        bool defined = reports::findDefinition(code) != nullptr;
        // Each variant's own flag must match a lookup by code and variant name, and any available
        // variant makes the whole code available even without a base definition.
        for (const reports::ReportVariant* v : reports::reportVariants(code)) {
            EXPECT_EQ(v->available, reports::findDefinition(code, v->name) != nullptr)
                << r.code << " " << v->name;
            defined = defined || v->available;
        }
        // For example, a code with no base definition and one available variant must have
        // available true; one with neither must have it false.
        EXPECT_EQ(r.available, defined) << r.code;
    }
    // Same codes, in menu order.
    EXPECT_EQ(catalogue, menuCodes);
}

TEST(ReportsCatalogue, KeepsHeadingsFamiliesAndInputs) {
    struct Case {
        const char* code;
        const char* heading;
        ReportFamily family;
        DateInputs dates;
        bool fromFree;
        bool checksDates;
        bool files;
    };
    // Fields in order: code, heading, family, date inputs, whether the from date is free, whether
    // dates are checked, and whether file output is offered; headings are compared verbatim.
    const Case cases[] = {
        {"GARDEN", "Garden Maseter", ReportFamily::Masters, DateInputs::None, false, true, true},
        {"PARTY", "Party Master", ReportFamily::Masters, DateInputs::None, false, true, true},
        {"SALE", "Sales Register", ReportFamily::StockAndTrade, DateInputs::Range, false, true,
         true},
        {"OUTSTAND", "Outstanding Report", ReportFamily::OutstandingAndInterest, DateInputs::Range,
         true, false, true},
        {"INTCAL", "Interest Calculation", ReportFamily::OutstandingAndInterest, DateInputs::Range,
         false, true, false},
        {"LEDR", "General Ledger Report", ReportFamily::AccountBooks, DateInputs::Range, false,
         true, true},
        {"INVOICE", "Invoice", ReportFamily::Documents, DateInputs::None, false, true, false},
        {"TRBL", "Trial Balance Report", ReportFamily::FinalStatements, DateInputs::AsOn, false,
         true, true},
        {"PANDL", "Profit And Loss Report", ReportFamily::FinalStatements, DateInputs::AsOn, false,
         true, true},
        {"COCLBAL", "Companywise  Closing Balance", ReportFamily::OutstandingAndInterest,
         DateInputs::AsOn, false, true, true},
        {"CODUEBKWISE", "Outstanding Broker Due Date Wise Report",
         ReportFamily::OutstandingAndInterest, DateInputs::Range, true, true, true},
        // Over the limit as on a date.
        {"COVDTWISE", "Credit Over Limit Report", ReportFamily::OutstandingAndInterest,
         DateInputs::AsOn, false, true, true},
        {"BPMT", "Payment Voucher Report", ReportFamily::AccountBooks, DateInputs::None, false,
         true, false},
        {"FFORM", "'F' FROM REPORT", ReportFamily::Documents, DateInputs::None, false, true, true},
        {"DEPRICIATION", "Depriciation Report", ReportFamily::Documents, DateInputs::None, false,
         true, true},
    };
    for (const Case& c : cases) {
        const reports::ReportInfo* r = reports::findReport(c.code);
        ASSERT_NE(r, nullptr) << c.code;
        EXPECT_STREQ(r->heading, c.heading) << c.code;
        EXPECT_EQ(r->family, c.family) << c.code;
        EXPECT_EQ(r->dates, c.dates) << c.code;
        EXPECT_EQ(r->fromDateFree, c.fromFree) << c.code;
        EXPECT_EQ(r->checksDates, c.checksDates) << c.code;
        EXPECT_EQ(r->offersFiles, c.files) << c.code;
    }
    // Exactly these go to the screen or the printer only.
    QStringList screenOrPrinter;
    // Sorted before the comparison because the catalogue itself is in menu order, not
    // alphabetical.
    for (const auto& r : reports::reportCatalogue())
        if (!r.offersFiles) screenOrPrinter << r.code;
    screenOrPrinter.sort();
    EXPECT_EQ(screenOrPrinter, QStringList({"ACSALE", "BPMT", "CPMT", "DDLETTER", "INTCAL",
                                            "INVOICE", "JVCH", "PRECEIPT"}));
}

TEST(ReportsCatalogue, FindsByExactCodeOnly) {
    // Lookup is by exact code: lowercase, empty and form names all give null.
    EXPECT_NE(reports::findReport("TRBL"), nullptr);
    EXPECT_EQ(reports::findReport("trbl"), nullptr);
    EXPECT_EQ(reports::findReport(""), nullptr);
    EXPECT_EQ(reports::findReport("FrmTranRep"), nullptr);
}

TEST(ReportsCatalogue, GivesTheCodesAMenuEntryOpens) {
    struct Case {
        const char* entry;
        QStringList codes;
    };
    const Case cases[] = {
        {"M30101", {"GARDEN"}},
        {"M610", {"DEPRICIATION"}},
        {"M313", {"GENERAL", "IDAILY", "IMONTHLY", "IYEARLY"}},
        {"M301", {"GARDEN", "GRADE", "ITEM", "GROUP", "PARTY"}},
        {"M415", {"BPMT", "CPMT", "JVCH"}},
        {"M406", {"TRAD", "PANDL", "BLSHT"}},
        {"M321", {}},    // Multiple Ledger has its own window
        {"M101", {}},    // a master window
        {"M30104", {}},  // a separator
        {"M99", {}},
    };
    // A leaf entry gives its one code, a menu entry gives all its child codes in order, and
    // windows of their own, separators and unknown ids give an empty list.
    for (const Case& c : cases)
        EXPECT_EQ(reports::reportCodesOpenedBy(c.entry), c.codes) << c.entry;
    // The two report menus and the Utility menu together open the whole catalogue.
    const QStringList all = reports::reportCodesOpenedBy("M3") +
                            reports::reportCodesOpenedBy("m4") + reports::reportCodesOpenedBy("M6");
    // Only the counts are compared, so this checks that the three menus together open as many
    // codes as the catalogue holds.
    EXPECT_EQ(all.size(), int(reports::reportCatalogue().size()));
}

TEST(ReportsCatalogue, NamesEveryFamily) {
    QSet<QString> names;
    // Set equality means exactly these six names occur and each of them is used by at least one
    // report.
    for (const auto& r : reports::reportCatalogue()) names.insert(reports::familyName(r.family));
    EXPECT_EQ(names, QSet<QString>({"Masters", "Account books", "Final statements",
                                    "Outstanding and interest", "Stock and trade", "Documents"}));
}
