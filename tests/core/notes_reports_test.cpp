/*
 * Tests the notes reports on the books from test::fillNotesBooks, and the account sale on
 * test::fillStockBooks. depreciationRows gives the year's depreciation schedule as a RowSet, read
 * by column name. runReport turns a ReportRequest into either text, with a form feed ending each
 * page, or a row document with formulas, depending on the destination. Credit and debit notes are
 * chosen by a kind code and a range of note numbers, and a journal saved through saveJournal
 * becomes a note that runs over two pages. Each fixture is a parameterised test registered with
 * QUILL_ON_BOTH_ENGINES.
 */
#include "reports/notes_reports.h"

#include <gtest/gtest.h>

#include "reports/report_run.h"
#include "reports/stock_reports.h"
#include "support/notes_books.h"
#include "support/stock_books.h"
#include "support/test_database.h"
#include "vouchers/journal.h"

using namespace quill;

namespace {

using data::Money;

// Dereferences the parsed optional directly; every literal passed here is a valid amount.
Money money(const char* text) { return *Money::parse(QLatin1String(text)); }

// Covers the whole year from Op_Date to Cl_Date, with the report dated at the close. from and to
// bound the note numbers as given: "1" and "3" select notes 0001 to 0003.
reports::ReportRequest request(const test::ReportBooks& b, const char* code, const char* from,
                               const char* to) {
    reports::ReportRequest r;
    r.code = code;
    r.Co_Code = b.Co_Code;
    r.Co_Year = b.Co_Year;
    r.fromDate = b.Op_Date;
    r.toDate = b.Cl_Date;
    r.reportDate = b.Cl_Date;
    r.codeFrom = from;
    r.codeTo = to;
    return r;
}

class NotesReportsTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // The books are filled only when the base SetUp neither failed fatally nor skipped the
        // test.
        if (HasFatalFailure() || IsSkipped()) return;
        books = test::fillNotesBooks(db());
    }
    test::ReportBooks books;
};

// The statement worked by hand: furniture 50000 + 20000 - 5000 at 10 %; the vehicle's write-off
// is shown, not deducted; 2.5 % of 123456.78 is 3086.4195, 3086.42; the computers have nothing.
TEST_P(NotesReportsTest, DepreciationOfTheYear) {
    // Rows cover the year from the opening to the closing date.
    const reports::RowSet set =
        reports::depreciationRows(db(), books.Co_Code, books.Op_Date, books.Cl_Date);
    struct Line {
        const char* group;
        const char* account;
        const char* rate;
        const char* opening;
        const char* additions;
        const char* deductions;
        const char* depreciation;
        const char* closing;
        const char* posted;
    };
    // The three rows must come in this order. Each closing is the opening plus additions, less
    // deductions and the year's depreciation: 123456.78 - 3086.42 = 120370.36, 65000 - 6500 =
    // 58500 and 80000 - 12000 = 68000.
    const Line expected[] = {
        {"BUILDINGS", "OFFICE BUILDING", "2.5", "123456.78", "0", "0", "3086.42", "120370.36", "0"},
        {"FIXED ASSETS", "FURNITURE AND FIXTURES", "10", "50000", "20000", "5000", "6500", "58500",
         "0"},
        {"FIXED ASSETS", "MOTOR VEHICLE", "15", "80000", "0", "0", "12000", "68000", "12000"},
    };
    ASSERT_EQ(set.rows.size(), std::size(expected));
    for (size_t i = 0; i < set.rows.size(); ++i) {
        const auto& v = set.rows[i].values;
        const Line& e = expected[i];
        EXPECT_EQ(v[size_t(set.index("Group"))].asText(), e.group);
        EXPECT_EQ(v[size_t(set.index("Account"))].asText(), e.account);
        // The seven amounts are read from consecutive columns starting at Rate, so the RowSet must
        // keep Rate through the posted figure side by side and in this order.
        int f = set.index("Rate");
        for (const char* amount :
             {e.rate, e.opening, e.additions, e.deductions, e.depreciation, e.closing, e.posted})
            EXPECT_EQ(v[size_t(f++)].asMoney(), money(amount)) << e.account << " " << f;
    }
    // The line opens the account's ledger for the year.
    EXPECT_EQ(set.rows[1].link, reports::RowLink::account(40, books.Op_Date, books.Cl_Date));
}

TEST_P(NotesReportsTest, NotesOfTheirKindAndRange) {
    // lastNote reads per kind: credit and debit notes are numbered apart, so CRNT and DBNT give
    // different last numbers.
    EXPECT_EQ(reports::lastNote(db(), "CRNT", books.Co_Code, books.Co_Year), "0005");
    EXPECT_EQ(reports::lastNote(db(), "DBNT", books.Co_Code, books.Co_Year), "0002");

    // With no destination set, the run comes back as text.
    const reports::ReportRun credit = reports::runReport(db(), request(books, "CRNT", "1", "3"));
    ASSERT_TRUE(credit.ok()) << credit.refusal.message.toStdString();
    ASSERT_TRUE(credit.isText);
    EXPECT_EQ(credit.text.count('\x0c'), 2);  // 0001 and 0003; 0002 is a debit note
    EXPECT_TRUE(credit.text.contains("CR.NOTE NO : 0003"));
    EXPECT_FALSE(credit.text.contains("NO : 0002"));

    reports::ReportRequest sheet = request(books, "DBNT", "2", "2");
    // An Excel file destination returns a row document in place of text. It has one row per note,
    // holding the heading line, the amount and the amount in words.
    sheet.destination = reports::Destination::ExcelFile;
    sheet.filePath = "notes.xlsx";
    const reports::ReportRun debit = reports::runReport(db(), sheet);
    ASSERT_TRUE(debit.ok()) << debit.refusal.message.toStdString();
    ASSERT_TRUE(debit.document);
    const reports::RowSet& rows = debit.document->rows();
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0].values[size_t(rows.index("Note"))].asText(),
              "DR.NOTE NO : 0002  Date : 09-06-2003  HILL VIEW ESTATES, DARJEELING");
    EXPECT_EQ(rows.rows[0].values[size_t(rows.index("Amount"))].asMoney(), money("400"));
    EXPECT_EQ(rows.rows[0].values[size_t(rows.index("Words"))].asText(),
              "Rupees : Four Hundred Only");
    // The document's formulas carry the title and the label printed before each note number.
    EXPECT_EQ(debit.document->formulas().Title, "DEBIT NOTE");
    EXPECT_EQ(debit.document->formulas().value("Note"), " DR.NOTE NO : ");
}

// A note of 20 rows, each with two narrations, runs on to a second page under its heading
// again; its total and words come once, at the end.
TEST_P(NotesReportsTest, ALongNoteRunsOnToTheNextPage) {
    // saveJournal takes a login for the company year; here it is the administrator.
    app::LoginInfo login;
    login.Uid = app::LoginInfo::kAdministratorUid;
    login.Usr_Name = app::LoginInfo::kAdministratorName;
    login.Co_Code = books.Co_Code;
    login.Co_Year = books.Co_Year;
    login.Op_Date = books.Op_Date;
    login.Cl_Date = books.Cl_Date;
    vouchers::JournalVoucher v;
    v.Co_Code = books.Co_Code;
    v.Co_Year = books.Co_Year;
    v.Vch_Date = QDate(2003, 10, 1);
    v.Code = 20;
    v.Sign = "C";
    v.Vch = "CN/30";
    // Twenty rows of 1 to 20 make 210.00, printed at the end as Two Hundred Ten. Two description
    // lines per row push the note past one page.
    for (int i = 1; i <= 20; ++i) {
        vouchers::JournalRow r;
        r.Code_Ac = 12;
        r.Vch_Amt = Money::fromInt(i);
        r.Vch_Desc = QString("Allowance %1").arg(i);
        r.Vch_Desc1 = "Second line";
        v.rows.push_back(r);
    }
    ASSERT_TRUE(vouchers::saveJournal(db(), login, v, vouchers::JournalMode::Add).ok());
    // The note is selected by its voucher text, CN/30, given at both ends of the range.
    const reports::ReportRun run =
        reports::runReport(db(), request(books, "CRNT", "CN/30", "CN/30"));
    ASSERT_TRUE(run.ok()) << run.refusal.message.toStdString();
    const QList<QByteArray> pages = run.text.split('\x0c');
    ASSERT_EQ(pages.size(), 3);  // two pages and nothing after the last form feed
    // The first page ends with a continuation mark and no total; the second repeats the note
    // heading before the remaining rows.
    EXPECT_TRUE(pages[0].contains("Continued..."));
    EXPECT_FALSE(pages[0].contains("Total"));
    EXPECT_TRUE(pages[1].contains("CR.NOTE NO : CN/30"));
    EXPECT_TRUE(pages[1].contains("Allowance 20"));
    EXPECT_TRUE(pages[1].contains("Rupees : Two Hundred Ten Only"));
    // Lines end in CR LF, so counting them bounds the first page at 60 lines.
    EXPECT_LE(pages[0].count("\r\n"), 60);
}

QUILL_ON_BOTH_ENGINES(NotesReportsTest);

class AccountSaleLayoutTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        books = test::fillStockBooks(db());
    }
    test::StockBooks books;
};

// The account sale of the stock books: ten lots, a damage claim, two expenses and two additions.
TEST_P(AccountSaleLayoutTest, ScreenIsALayoutAndThePrinterTheText) {
    // One account sale, AS/1, is chosen at both ends of the range; with no destination the run is
    // a row document for the screen.
    reports::ReportRequest r;
    r.code = "ACSALE";
    r.Co_Code = books.Co_Code;
    r.Co_Year = books.Co_Year;
    r.fromDate = books.Op_Date;
    r.toDate = books.Cl_Date;
    r.codeFrom = "AS/1";
    r.codeTo = "AS/1";
    const reports::ReportRun screen = reports::runReport(db(), r);
    ASSERT_TRUE(screen.ok()) << screen.refusal.message.toStdString();
    ASSERT_TRUE(screen.document);
    const reports::RowSet& rows = screen.document->rows();
    ASSERT_EQ(rows.rows.size(), 17u);  // 11 lots, 2 expenses, 2 additions, 2 proceeds
    const int particulars = rows.index("Particulars");
    const int amount = rows.index("Amount");
    const int proceeds = rows.index("Proceeds");
    // Amount is summed over all 17 rows, the two proceeds lines included, and must still equal the
    // net proceeds held in the last row's Proceeds column.
    Money sum;
    for (const auto& row : rows.rows) sum += row.values[size_t(amount)].asMoney();
    const auto& net = rows.rows.back().values;
    EXPECT_EQ(net[size_t(particulars)].asText(), "Net Proceeds Rs.");
    EXPECT_EQ(net[size_t(proceeds)].asMoney(), money("131075.50"));
    EXPECT_EQ(sum, money("131075.50"));  // lots less expenses plus additions
    // This layout leaves the Cdate formula empty.
    EXPECT_TRUE(screen.document->formulas().Cdate.isEmpty());

    // The same request sent to the printer returns text, with the net figure on its labelled line.
    r.destination = reports::Destination::Printer;
    const reports::ReportRun printer = reports::runReport(db(), r);
    ASSERT_TRUE(printer.ok());
    EXPECT_TRUE(printer.isText);
    EXPECT_TRUE(printer.text.contains("Net Proceeds Rs. :   131075.50"));
}

QUILL_ON_BOTH_ENGINES(AccountSaleLayoutTest);

}  // namespace
