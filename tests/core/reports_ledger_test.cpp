/*
 * Checks the main-code ledger report against books filled by a shared fixture. ledgerMainRows must
 * return an opening row followed by the voucher rows for each account under one main code.
 * runReport must check a ledger request, then lay it out as a paged document with its headings, or
 * refuse it naming a form field. SetUp fills the books before every test, and balanceBefore
 * recomputes an opening balance straight from Ledr_Data, so the report's figure is checked against
 * the raw rows and not only against a fixed number.
 */
#include <gtest/gtest.h>

#include "reports/account_books.h"
#include "reports/report_run.h"
#include "support/report_books.h"
#include "support/test_database.h"

using namespace quill;
using data::Money;
using reports::RowLink;
using reports::RowSet;

namespace {

// The cases are TEST_P, so the suite runs once per engine instantiated at the end; SetUp returns
// early when the engine test is skipped, and then the books are never filled.
class ReportsLedgerTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        // books keeps the company code and dates the fixture used; the tests pass these to the
        // report calls instead of repeating them.
        books = test::fillReportBooks(db());
    }
    // What a row says, by field name.
    static QString text(const RowSet& s, size_t row, const char* field) {
        // Looks the column up by field name on every call, so the assertions do not depend on the
        // order of columns in the row set.
        return s.rows[row].values[size_t(s.index(field))].asText();
    }
    static Money money(const RowSet& s, size_t row, const char* field) {
        return s.rows[row].values[size_t(s.index(field))].asMoney();
    }
    static qint64 account(const RowSet& s, size_t row) {
        return s.rows[row].values[size_t(s.index("Code_Ac"))].asCount();
    }
    // The balance of an account before a date, summed straight from the ledger (debit positive).
    Money balanceBefore(qint64 code, const QDate& date) {
        // Sign -1 counts as a debit and adds Amt, any other sign subtracts it, giving
        // debit-positive balances; COALESCE turns an account with no earlier rows into zero
        // instead of NULL.
        return Money::fromVariant(db().scalar(
            "SELECT COALESCE(SUM(CASE WHEN Sign = -1 THEN Amt ELSE -Amt END), 0) FROM Ledr_Data "
            "WHERE Co_Code = ? AND Code_Ac = ? AND Vch_Date < ?",
            {books.Co_Code, code, data::dateValue(date)}));
    }

    test::ReportBooks books;
    // Every ledger run here starts on 1 June 2003, so rows dated before it fold into each
    // account's opening balance.
    const QDate from{2003, 6, 1};
};

}  // namespace

TEST_P(ReportsLedgerTest, MainLedgerReadsTheAccountsOfOneMainCode) {
    // The branch code kBranch is passed, yet the main account's rows come first, so the report
    // works from the main code of whatever account it is given.
    const RowSet s = reports::ledgerMainRows(db(), books.Co_Code, test::ReportBooks::kBranch, from,
                                             books.Cl_Date);
    // Account 20 then its branch 21; nothing of 22, of company 2 or after the to-date.
    ASSERT_EQ(s.rows.size(), 1u + 54u + 1u + 3u);
    for (size_t i = 0; i < 55; ++i) EXPECT_EQ(account(s, i), test::ReportBooks::kMain) << i;
    for (size_t i = 55; i < s.rows.size(); ++i)
        EXPECT_EQ(account(s, i), test::ReportBooks::kBranch);
    for (size_t i = 0; i < s.rows.size(); ++i) {
        EXPECT_NE(money(s, i, "Debit"), Money::fromInt(888));
        EXPECT_NE(money(s, i, "Debit"), Money::fromInt(777));
    }

    // Each account opens with the balance of its rows before the from-date.
    EXPECT_EQ(text(s, 0, "Particulars"), "Opening Balance");
    EXPECT_EQ(s.rows[0].values[size_t(s.index("Date"))].asDate(), from);
    // The opening is checked against the sum recomputed from Ledr_Data and also against a fixed
    // figure, so a change in either the report or balanceBefore shows up.
    EXPECT_EQ(money(s, 0, "Debit"), balanceBefore(test::ReportBooks::kMain, from));
    EXPECT_EQ(money(s, 0, "Debit"), *Money::parse("16119.75"));
    EXPECT_TRUE(money(s, 0, "Credit").isZero());
    EXPECT_EQ(text(s, 0, "Account"), "SHREE TEA HOUSE, SILIGURI");
    // groupLink opens the account over the report's own range; link opens it with no start date up
    // to 31 May 2003, the day before from, which is exactly the span the opening balance summed.
    EXPECT_EQ(s.rows[0].groupLink, RowLink::account(test::ReportBooks::kMain, from, books.Cl_Date));
    EXPECT_EQ(s.rows[0].link, RowLink::account(test::ReportBooks::kMain, {}, QDate(2003, 5, 31)));
    EXPECT_EQ(money(s, 55, "Debit"), Money::fromInt(42000));
    EXPECT_EQ(text(s, 55, "Account"), "SHREE TEA HOUSE BRANCH, JALPAIGURI");

    // Particulars name the other account ("To" a debit, "By" a credit), or carry the
    // description when there is none; narrations as each kind of voucher has them.
    struct Line {
        size_t row;
        const char* date;
        const char* particulars;
        const char* vch;
        const char* debit;
        const char* credit;
        const char* narration;
        const char* narration1;
    };
    const Line lines[] = {
        {1, "04-06-2003", "To SALES", "S/116", "1592.25", "0.00", "D.O. No. D/516", ""},
        {2, "08-06-2003", "By CASH", "C/217", "0.00", "1229.50", "Received with thanks", ""},
        {3, "12-06-2003", "By DISCOUNT AND OTHER CHARGES", "J/318", "0.00", "168.00",
         "Discount allowed", "Against bill S/116"},
        {4, "16-06-2003", "To FREIGHT", "CN/419", "75.00", "0.00", "C.N. No. 89 Dt. 14-06-2003",
         ""},
        {58, "02-12-2003", "Rate difference", "J/903", "0.00", "25.00", "", ""},
    };
    // SCOPED_TRACE tags any failure inside the loop with the row number of the case.
    for (const Line& l : lines) {
        SCOPED_TRACE(l.row);
        EXPECT_EQ(s.rows[l.row].values[size_t(s.index("Date"))].asDate().toString("dd-MM-yyyy"),
                  l.date);
        EXPECT_EQ(text(s, l.row, "Particulars"), l.particulars);
        EXPECT_EQ(text(s, l.row, "Vch"), l.vch);
        // toString(2) gives two decimals, so the empty side of a row reads "0.00" rather than "0".
        EXPECT_EQ(money(s, l.row, "Debit").toString(2), l.debit);
        EXPECT_EQ(money(s, l.row, "Credit").toString(2), l.credit);
        EXPECT_EQ(text(s, l.row, "Narration"), l.narration);
        EXPECT_EQ(text(s, l.row, "Narration1"), l.narration1);
    }
    EXPECT_EQ(s.rows[1].link, RowLink::voucher(4, "03-04", 116, "S/116"));

    // The main account itself gives the same ledger; another main account only its own rows.
    EXPECT_EQ(
        reports::ledgerMainRows(db(), books.Co_Code, test::ReportBooks::kMain, from, books.Cl_Date)
            .rows.size(),
        s.rows.size());
    const RowSet other = reports::ledgerMainRows(db(), books.Co_Code, test::ReportBooks::kOther,
                                                 books.Op_Date, books.Cl_Date);
    ASSERT_EQ(other.rows.size(), 1u);
    EXPECT_EQ(money(other, 0, "Debit"), Money::fromInt(999));
}

TEST_P(ReportsLedgerTest, RunChecksTheRequestAndLaysTheLedgerOut) {
    reports::ReportRequest r;
    r.code = "LEDR";
    r.variant = "Main";
    r.Co_Code = books.Co_Code;
    r.Co_Year = books.Co_Year;
    r.fromDate = from;
    r.toDate = books.Cl_Date;
    r.account = test::ReportBooks::kMain;
    // reportDate feeds only the printed date formula, shown below as 15-04-2004.
    r.reportDate = QDate(2004, 4, 15);

    const reports::ReportRun run = reports::runReport(db(), r);
    ASSERT_TRUE(run.ok()) << run.refusal.message.toStdString();
    ASSERT_NE(run.document, nullptr);
    EXPECT_EQ(run.heading, "General Ledger Report");
    EXPECT_EQ(run.document->formulas().co_name, "PLOVER TEA TRADERS");
    // The title spells fromDate and toDate as dd/MM/yyyy, while E_DATE carries the to-date as
    // yyyy,MM,dd.
    EXPECT_EQ(run.document->formulas().Title, "LEDGER REPORT FROM 01/06/2003 TO 31/03/2004");
    EXPECT_EQ(run.document->formulas().Cdate, "Date :15-04-2004");
    EXPECT_EQ(run.document->formulas().value("E_DATE"), "2004,03,31");
    EXPECT_EQ(run.document->pageCount(), 3);

    reports::ReportRequest late = r;
    // A to-date a month past Cl_Date is refused by the date check, which names the to-date picker;
    // notAvailable stays false because the report itself exists.
    late.toDate = QDate(2004, 4, 30);
    const reports::ReportRun refused = reports::runReport(db(), late);
    EXPECT_FALSE(refused.notAvailable);
    EXPECT_EQ(refused.refusal.message, "Enter Proper Date...");
    EXPECT_EQ(refused.refusal.field, "DTP_Tdate");

    reports::ReportRequest noCompany = r;
    // A year with no company behind it is refused with the company-and-year prompt before any
    // dates are looked at.
    noCompany.Co_Year = "05-06";
    EXPECT_EQ(reports::runReport(db(), noCompany).refusal.message,
              "Please Select Company And Year...");
}

// Registers the TEST_P cases of the suite; without an instantiation gtest runs none of them.
QUILL_ON_BOTH_ENGINES(ReportsLedgerTest);
