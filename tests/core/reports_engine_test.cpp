/*
 * Tests the report engine with GoogleTest. It covers fixed-width cell and number formatting, the
 * printer byte stream of TextWriter, and ReportDocument, which turns a layout, heading formulas
 * and a row set into lines and pages. It also checks the document's text and CSV renderings, the
 * catalogue and request checks, and output file paths. Raw printing is tested through small shell
 * scripts put in place of lp and lpstat, and the SQLite cache guard for long reads is tested last.
 * Most document tests share bookLayout, bookRows and heading, so their expected totals and
 * balances follow from bookRows' pattern of 10.00 debits and 4.00 credits.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <limits>

#include "masters/csv.h"
#include "reports/long_read.h"
#include "reports/report_catalogue.h"
#include "reports/report_definitions.h"
#include "reports/report_document.h"
#include "reports/report_files.h"
#include "reports/report_run.h"
#include "reports/resolved_report.h"
#include "reports/text_channel.h"
#include "reports/text_renderer.h"
#include "reports/text_writer.h"

using namespace quill;
using data::Money;
using reports::Align;
using reports::Column;
using reports::DocLine;
using reports::LineKind;
using reports::ReportDocument;
using reports::Value;
namespace text = quill::reports::text;

namespace {

// The parse result is dereferenced directly, so every literal passed here must be one that
// Money::parse accepts.
Money m(const char* s) { return *Money::parse(QLatin1String(s)); }

// A ledger-like layout over fields Key, Name, Date, Text, Dr, Cr, Note.
reports::Layout bookLayout(int linesPerPage) {
    // The five columns have widths 10, 12, 9, 9 and 11, with single spaces between them. Together
    // they make the 55-character rule seen in TextAndCsvOfOnePage.
    reports::Layout l;
    l.code = "TEST";
    Column dr{"Dr", "Debit", 9, Align::Right};
    dr.total = true;
    dr.blankZero = true;
    // Copying dr carries total and blankZero over to the credit column, so only its field and
    // caption need changing.
    Column cr = dr;
    cr.field = "Cr";
    cr.caption = "Credit";
    // The balance column reads the running balance rather than a row field, and it shows the sign
    // as Dr or Cr.
    Column bal{reports::kBalanceField, "Balance", 11, Align::Right};
    bal.drCr = true;
    l.columns = {Column{"Date", "Date", 10}, Column{"Text", "Particulars", 12}, dr, cr, bal};
    l.notes = {reports::NoteLine{"Note", "Note", 1, 0}};
    reports::GroupLevel g;
    g.keyField = "Key";
    g.headingField = "Name";
    g.caption = "Account";
    g.totalLabel = "Total";
    g.closingLabel = "Closing";
    l.groups = {g};
    // The running balance adds Dr and subtracts Cr and starts again in each group. Over bookRows'
    // four rows it goes 10, 20, 30, 26.
    l.balance = reports::RunningBalance{"Dr", "Cr", 0};
    // Total, Closing and Grand Total are written in column 1, Particulars, as the rendered text
    // shows at the 12th character.
    l.labelColumn = 1;
    l.reportTotalLabel = "Grand Total";
    l.linesPerPage = linesPerPage;
    return l;
}

// `n` rows for each of `accounts`: debits of 10.00 with a note on every third.
reports::RowSet bookRows(int accounts, int n) {
    // The field names must line up with the order of the values given to add below.
    reports::RowSet set;
    set.fields = {"Key", "Name", "Date", "Text", "Dr", "Cr", "Note"};
    for (int a = 1; a <= accounts; ++a) {
        for (int i = 0; i < n; ++i) {
            // Every fourth row (i = 3, 7, 11, ...) is a credit of 4.00 and every other row a debit
            // of 10.00. Four rows therefore end at 10 + 10 + 10 - 4 = 26 Dr, with totals
            // 30.00/4.00.
            const bool credit = i % 4 == 3;
            // The voucher number 100 * a + i keeps each row's link distinct across accounts while
            // n stays under 100.
            auto& row = set.add(
                {Value::count(a), Value::text(QString("ACCOUNT %1").arg(a)),
                 Value::date(QDate(2003, 4, 1).addDays(i)), Value::text(QString("Line %1").arg(i)),
                 Value::money(credit ? Money() : m("10")), Value::money(credit ? m("4") : Money()),
                 Value::text(i % 3 == 0 ? QString("note %1").arg(i) : QString())},
                reports::RowLink::voucher(7, "03-04", 100 * a + i, "J"));
            // Only an account's first row carries the group link. The document puts it on that
            // group's heading line.
            if (i == 0) row.groupLink = reports::RowLink::account(a, {}, {});
        }
    }
    return set;
}

// Cdate is printed as given, on the left of the line that carries the page number.
reports::Formulas heading() {
    reports::Formulas f;
    f.co_name = "PLOVER TEA TRADERS";
    f.co_Add1 = "14 MISSION ROW";
    f.co_Add2 = "KOLKATA";
    f.Title = "TEST BOOK";
    f.Cdate = "Date :15-04-2004";
    return f;
}

}  // namespace

// text::number rounds to the given decimals and right-aligns in the width. An amount that does not
// fit becomes hashes, four right-aligned in width 8 and three in width 3. text::cell cuts text
// longer than the width whatever the alignment.
TEST(ReportsText, ColumnFormatting) {
    struct Case {
        QString got;
        QString want;
    };
    // 7.5 at 0 decimals gives 8 and 2.345 gives 2.34, both rounding half to the even digit.
    // Centring AB in 5 leaves 3 spaces, 2 on the left and 1 on the right. Width 0 gives an empty
    // cell.
    const Case cases[] = {
        {text::number(m("1234.5"), 2, 10), "   1234.50"},
        {text::number(m("-12.5"), 2, 8), "  -12.50"},
        {text::number(m("0"), 2, 6), "  0.00"},
        {text::number(m("2.345"), 2, 6), "  2.34"},  // halves to the even digit
        {text::number(m("7.5"), 0, 3), "  8"},
        {text::number(m("123456.78"), 2, 9), "123456.78"},  // exactly fits
        {text::number(m("123456.78"), 2, 8), "    ####"},   // does not fit
        {text::number(m("123456.78"), 2, 3), "###"},
        {text::cell("ABCDEFG", 4, Align::Left), "ABCD"},
        {text::cell("AB", 5, Align::Left), "AB   "},
        {text::cell("AB", 5, Align::Right), "   AB"},
        {text::cell("AB", 5, Align::Centre), "  AB "},  // the odd space on the left
        {text::cell("AB", 6, Align::Centre), "  AB  "},
        {text::cell("ABCDEFG", 4, Align::Centre), "ABCD"},
        {text::cell("X", 0, Align::Left), ""},
    };
    // Comparing std::string values makes gtest print both texts on a failure.
    for (const Case& c : cases) EXPECT_EQ(c.got.toStdString(), c.want.toStdString());
}

TEST(ReportsText, WriterBytes) {
    text::TextWriter w;
    // raw passes its bytes straight through without starting or counting a line.
    w.raw(text::kElite);
    w.companyHeading("ACME", "ROAD 1", "CITY");
    // The three heading lines plus the blank line after them make four.
    EXPECT_EQ(w.lineCount(), 4);
    // The second argument is the indent: TITLE comes out after two spaces.
    w.heading("TITLE", 2);
    // é becomes the single Latin-1 byte 0xE9. The euro sign, which has no Latin-1 byte, becomes
    // '?'.
    w.line(QString::fromUtf8("Café €5"));
    w.formFeed();
    // A form feed starts a new page, so the line count falls back to zero.
    EXPECT_EQ(w.lineCount(), 0);
    // The literal is split after each hex escape that is followed by a hex letter, as in \x18
    // before ACME. Otherwise C++ would read those letters into the escape. The length 12 counts
    // only the bytes before the NUL, which is appended on its own.
    const QByteArray want =
        QByteArray(
            "\x1b!\x01\x1b!\x18"
            "ACME\x1b!",
            12) +
        QByteArray(1, '\0') +
        "\r\nROAD 1\r\nCITY\r\n\r\n  \x1b!\x18TITLE\x1b!\x01\r\nCaf\xe9 ?5\r\n\x0c";
    // Comparing hex dumps keeps the control bytes readable when the test fails.
    EXPECT_EQ(w.bytes().toHex(' ').toStdString(), want.toHex(' ').toStdString());
    // The C after \x1b is split off for the same hex-escape reason. The length 4 keeps the
    // embedded zero byte.
    EXPECT_EQ(text::pageLengthInches(6), QByteArray("\x1b"
                                                    "C\x00\x06",
                                                    4));

    // Centred company heading: the odd space on the left, the codes inside the indent.
    text::TextWriter c;
    // In width 7, AB leaves 5 spaces, 3 of them on the left, and the codes come after those
    // spaces. XYZ leaves 4, so 2. The empty third line still ends in a line break, followed by the
    // blank line.
    c.companyHeading("AB", "XYZ", "", 7);
    EXPECT_TRUE(
        c.bytes().startsWith(QByteArray("   \x1b!\x18"
                                        "AB",
                                        8)));
    EXPECT_TRUE(c.bytes().contains("\r\n  XYZ\r\n\r\n\r\n"));
}

// Groups, notes, totals and the balance, laid out once: the lines in report order.
TEST(ReportsDocument, LinesOfGroupsNotesTotalsAndBalance) {
    // Two accounts of four rows each. Each group is tagged by the kind of each of its lines so the
    // whole order can be compared as one string.
    const ReportDocument d(bookLayout(60), heading(), bookRows(2, 4));
    QStringList kinds;
    for (const DocLine& l : d.lines()) {
        switch (l.kind) {
            case LineKind::GroupHeading:
                kinds << "H:" + l.text;
                break;
            case LineKind::Detail:
                // Cell 1 is Particulars and cell 4 the running balance, shown as Dr or Cr.
                kinds << "D:" + d.cellText(l, 1) + " " + d.cellText(l, 4);
                break;
            case LineKind::Note:
                kinds << "N:" + l.text;
                break;
            case LineKind::TotalRule:
                kinds << "rule";
                break;
            case LineKind::GroupTotal:
                // Cells 2 and 3 are the Debit and Credit totals.
                kinds << "T:" + d.cellText(l, 2) + "/" + d.cellText(l, 3);
                break;
            case LineKind::GroupClosing:
                kinds << "C:" + d.cellText(l, 4);
                break;
            case LineKind::ReportTotal:
                kinds << "G:" + d.cellText(l, 2) + "/" + d.cellText(l, 3);
                break;
            case LineKind::Blank:
                kinds << "-";
                break;
            // Any unexpected kind shows as "?" and so fails the comparison.
            default:
                kinds << "?";
                break;
        }
    }
    // Each group gives its heading, then details with each note right after its detail, a rule,
    // its total, its closing balance and a blank line. The report rule and grand total follow:
    // debits 30 + 30 = 60, credits 4 + 4 = 8.
    const QStringList want = {"H:ACCOUNT 1",
                              "D:Line 0 10.00 Dr",
                              "N:note 0",
                              "D:Line 1 20.00 Dr",
                              "D:Line 2 30.00 Dr",
                              "D:Line 3 26.00 Dr",
                              "N:note 3",
                              "rule",
                              "T:30.00/4.00",
                              "C:26.00 Dr",
                              "-",
                              "H:ACCOUNT 2",
                              "D:Line 0 10.00 Dr",
                              "N:note 0",
                              "D:Line 1 20.00 Dr",
                              "D:Line 2 30.00 Dr",
                              "D:Line 3 26.00 Dr",
                              "N:note 3",
                              "rule",
                              "T:30.00/4.00",
                              "C:26.00 Dr",
                              "-",
                              "rule",
                              "G:60.00/8.00"};
    EXPECT_EQ(kinds.join(" | ").toStdString(), want.join(" | ").toStdString());
    // The heading stands for the group's account, a detail for its voucher.
    EXPECT_EQ(d.lines()[0].link, reports::RowLink::account(1, {}, {}));
    EXPECT_EQ(d.lines()[1].link, reports::RowLink::voucher(7, "03-04", 100, "J"));

    // One group: no grand total repeating it.
    const ReportDocument one(bookLayout(60), heading(), bookRows(1, 4));
    // With a single group, the last line is the group's own blank or closing, never a ReportTotal.
    EXPECT_NE(one.lines().back().kind, LineKind::ReportTotal);
    // Nothing to show: one page with its heading only.
    const ReportDocument empty(bookLayout(60), heading(), bookRows(0, 0));
    // Even with no rows, the document has one page, which has no body lines.
    EXPECT_EQ(empty.pageCount(), 1);
    EXPECT_TRUE(empty.page(0).lines.empty());
}

// A page that breaks inside a group ends with "Balance c/f" and the next starts with the
// group's heading and "Balance b/f" of the same amount; a detail keeps its notes; no page
// ends on a heading; every line of the report is on exactly one page.
TEST(ReportsDocument, PagesCarryTheBalanceForward) {
    // Several page lengths make the breaks fall at different places in the 3 x 23 = 69 rows.
    for (int linesPerPage : {14, 15, 16, 17, 20, 23}) {
        const ReportDocument d(bookLayout(linesPerPage), heading(), bookRows(3, 23));
        // Each page body holds the page length minus the fixed heading lines.
        const int body = linesPerPage - ReportDocument::kHeadingLines;
        int counted = 0;
        // carried and carrying keep the c/f amount of the page before, for checking the next
        // page's b/f.
        Money carried;
        bool carrying = false;
        for (int p = 0; p < d.pageCount(); ++p) {
            const reports::Page page = d.page(p);
            SCOPED_TRACE(QString("%1 lines, page %2").arg(linesPerPage).arg(p + 1).toStdString());
            ASSERT_FALSE(page.lines.empty());
            EXPECT_LE(int(page.lines.size()), body);
            EXPECT_EQ(page.number, p + 1);
            size_t first = 0;
            // A page that follows a c/f line must open with the group heading and a b/f line. The
            // b/f must hold the carried amount both as its balance and in cell 4, the Balance
            // column.
            if (carrying) {
                ASSERT_GE(page.lines.size(), 2u);
                EXPECT_EQ(page.lines[0].kind, LineKind::GroupHeading);
                EXPECT_EQ(page.lines[1].kind, LineKind::BroughtForward);
                EXPECT_EQ(page.lines[1].text, "Balance b/f");
                EXPECT_EQ(page.lines[1].balance, carried);
                EXPECT_EQ(page.lines[1].cells[4], Value::money(carried));
                first = 2;
            } else {
                // A fresh page never opens on a note, so a note stays on its detail's page.
                EXPECT_NE(page.lines[0].kind, LineKind::Note);
            }
            const DocLine& last = page.lines.back();
            carrying = last.kind == LineKind::CarriedForward;
            if (carrying) {
                EXPECT_EQ(last.text, "Balance c/f");
                carried = last.balance;
                // The c/f amount is the balance of the line just above it.
                EXPECT_EQ(page.lines[page.lines.size() - 2].balance, carried);
            }
            // The c/f line is left out of the range checked and counted below.
            const size_t end = page.lines.size() - (carrying ? 1 : 0);
            EXPECT_NE(page.lines[end - 1].kind, LineKind::GroupHeading);
            // Starting after the repeated heading and the b/f line means each line of the report
            // is counted once. Blank lines are not counted on either side.
            for (size_t i = first; i < end; ++i) {
                EXPECT_NE(page.lines[i].kind, LineKind::CarriedForward);
                EXPECT_NE(page.lines[i].kind, LineKind::BroughtForward);
                if (page.lines[i].kind != LineKind::Blank) ++counted;
            }
        }
        // The last page never ends by carrying a balance on.
        EXPECT_FALSE(carrying);
        int nonBlank = 0;
        for (const DocLine& l : d.lines())
            if (l.kind != LineKind::Blank) ++nonBlank;
        EXPECT_EQ(counted, nonBlank) << linesPerPage;
        // Pages are numbered from 0 here, so pageCount itself is one past the last page.
        EXPECT_FALSE(d.hasPage(d.pageCount()));
    }
}

TEST(ReportsDocument, TextAndCsvOfOnePage) {
    // Forty lines per page leave room for both rows, so the whole report is one page.
    reports::Layout l = bookLayout(40);
    const ReportDocument d(l, heading(), bookRows(1, 2));
    const QByteArray t = reports::renderText(d);
    // The expected text holds, in order: the centred company lines, the title, the date on the
    // left, Page 1 at the right edge of the 55-character width, and the ruled captions. Next come
    // the group heading in the same codes as the title, the details, and the note under
    // Particulars. The total rule sits under Debit and Credit only. The Credit total prints 0.00
    // although blankZero empties zero cells in the details.
    const QString want = QStringLiteral(
                             "\x1b!\x01                   \x1b!\x18PLOVER TEA TRADERS\x1b!%1\r\n"
                             "                     14 MISSION ROW\r\n"
                             "                        KOLKATA\r\n"
                             "\r\n"
                             "                       \x1b!\x18TEST BOOK\x1b!\x01\r\n"
                             "Date :15-04-2004                                 Page 1\r\n"
                             "-------------------------------------------------------\r\n"
                             "Date       Particulars      Debit    Credit     Balance\r\n"
                             "-------------------------------------------------------\r\n"
                             "\x1b!\x18"
                             "ACCOUNT 1\x1b!\x01\r\n"
                             "01-04-2003 Line 0           10.00              10.00 Dr\r\n"
                             "           note 0\r\n"
                             "02-04-2003 Line 1           10.00              20.00 Dr\r\n"
                             "                        --------- ---------\r\n"
                             "           Total            20.00      0.00\r\n"
                             "           Closing                             20.00 Dr\r\n"
                             "\r\n\x0c")
                             .arg(QChar(0));
    // The expected QString is turned to Latin-1 bytes to compare with the rendered bytes.
    EXPECT_EQ(t.toHex(' ').toStdString(), want.toLatin1().toHex(' ').toStdString());

    // The CSV leads with the group caption as an Account column and ends with the note field.
    // Dates are ISO, the blanked zero credit is empty, and the balance has no Dr or Cr.
    EXPECT_EQ(reports::renderCsv(d).toStdString(),
              "Account,Date,Particulars,Debit,Credit,Balance,Note\n"
              "ACCOUNT 1,2003-04-01,Line 0,10.00,,10.00,note 0\n"
              "ACCOUNT 1,2003-04-02,Line 1,10.00,,20.00,\n");
}

// Every kind of value as a CSV field: texts quoted where they hold a comma, quote, line break or
// a space at either end (also one beyond ASCII), in UTF-8 whether every character fits one byte
// or not; amounts with their column's decimals (a blanked zero written as nothing), counts and
// dates; the same bytes as each value's text made by masters::csv::field.
TEST(ReportsDocument, CsvFieldsOfEveryKind) {
    // This m hides the file's helper of the same name inside this test. It is a zero amount made
    // from raw 0.
    const Money m = Money::fromRaw(0);
    struct Case {
        Value value;
        int decimals = 2;
        bool blankZero = false;
        std::string field;
    };
    // A year beyond four digits: the expected field is taken from QDate's own ISO text rather than
    // written out.
    const QDate far(12000, 1, 2);
    // Raw amounts are ten-thousandths, as the int64 maximum at 4 decimals shows. -12345650 is
    // -1234.5650, which rounds half to even to -1234.56. -40 rounds to 0.00 and is written without
    // a sign. With blankZero, 40 and 50 round to zero and come out empty, while 150 is 0.0150 and
    // rounds up to 0.02.
    const std::vector<Case> cases = {
        {Value::text("PLAIN"), 2, false, "PLAIN"},
        {Value::text("A,B"), 2, false, "\"A,B\""},
        {Value::text("SAY \"HI\""), 2, false, "\"SAY \"\"HI\"\"\""},
        {Value::text(" LEAD"), 2, false, "\" LEAD\""},
        {Value::text("TRAIL "), 2, false, "\"TRAIL \""},
        {Value::text("LINE\nBREAK"), 2, false, "\"LINE\nBREAK\""},
        {Value::text("CR\rX"), 2, false, "\"CR\rX\""},
        {Value::text(QString::fromUtf8("CAF\u00c9")), 2, false, "CAF\xc3\x89"},
        {Value::text(QString::fromUtf8("\u00dcN, \u00ef")), 2, false, "\"\xc3\x9cN, \xc3\xaf\""},
        {Value::text(QString::fromUtf8("\u00a0NBSP")), 2, false, "\"\xc2\xa0NBSP\""},
        {Value::text(QString::fromUtf8("\u20b9 100")), 2, false, "\xe2\x82\xb9 100"},
        {Value::text(QString::fromUtf8("\u20b9, \"X\"")), 2, false, "\"\xe2\x82\xb9, \"\"X\"\"\""},
        {Value::text(""), 2, false, ""},
        {Value(), 2, false, ""},
        {Value::money(Money::fromRaw(-12345650)), 2, false, "-1234.56"},
        {Value::money(Money::fromRaw(-40)), 2, false, "0.00"},
        {Value::money(Money::fromRaw(40)), 2, true, ""},
        {Value::money(m), 2, true, ""},
        {Value::money(Money::fromRaw(50)), 2, true, ""},
        {Value::money(Money::fromRaw(150)), 2, true, "0.02"},
        {Value::money(Money::fromRaw(295000)), 1, false, "29.5"},
        {Value::money(Money::fromRaw(std::numeric_limits<int64_t>::max())), 4, false,
         "922337203685477.5807"},
        {Value::count(-42), 2, false, "-42"},
        {Value::count(std::numeric_limits<qint64>::min()), 2, false, "-9223372036854775808"},
        {Value::date(QDate(2024, 2, 29)), 2, false, "2024-02-29"},
        {Value::date(QDate(5, 6, 7)), 2, false, "0005-06-07"},
        {Value::date(far), 2, false, far.toString(Qt::ISODate).toStdString()},
    };
    // Each case gets its own column, F0, F1 and so on, with the case's decimals and blankZero, so
    // the whole table becomes one CSV row.
    reports::Layout l;
    reports::RowSet rows;
    std::vector<Value> values;
    std::string want;
    for (size_t i = 0; i < cases.size(); ++i) {
        const QString field = QString("F%1").arg(i);
        Column c{field, field, 10, Align::Left};
        c.decimals = cases[i].decimals;
        c.blankZero = cases[i].blankZero;
        l.columns.push_back(c);
        rows.fields << field;
        values.push_back(cases[i].value);
        // The expected row is the cases' fields joined by commas.
        want += (i ? "," : "") + cases[i].field;
    }
    rows.add(values);
    // Heading formulas are left empty because only the CSV is checked.
    const ReportDocument d(l, {}, std::move(rows));
    const QByteArray csv = reports::renderCsv(d);
    // The first CSV line is the caption header, so the comparison starts after it.
    const QByteArray body = csv.mid(csv.indexOf('\n') + 1);
    EXPECT_EQ(body.toStdString(), want + "\n");
    // Field by field, as the text of each value quoted by the rule of master files.
    for (size_t i = 0; i < cases.size(); ++i) {
        const Value& v = cases[i].value;
        // This builds the text each value would have before quoting. A money case whose expected
        // field is empty (a blanked zero) maps to an empty text, as does an empty Value. That
        // empty text is compared directly rather than passed through masters::csv::field.
        const QString text = v.type() == reports::ValueType::Text    ? v.asText()
                             : v.type() == reports::ValueType::Count ? QString::number(v.asCount())
                             : v.type() == reports::ValueType::Date
                                 ? v.asDate().toString(Qt::ISODate)
                             : v.type() == reports::ValueType::Money && !cases[i].field.empty()
                                 ? v.asMoney().toString(cases[i].decimals)
                                 : QString();
        EXPECT_EQ(text.isEmpty() ? std::string() : masters::csv::field(text).toUtf8().toStdString(),
                  cases[i].field)
            << i;
    }
}

TEST(ReportsDocument, CellTexts) {
    Column plain{"x", "x", 10, Align::Right};
    Column drCr = plain;
    drCr.drCr = true;
    Column blank = plain;
    blank.blankZero = true;
    Column date{"d", "d", 10};
    date.dateFormat = "dd/MM/yyyy";
    // A plain money column keeps the minus sign and pads to 2 decimals.
    EXPECT_EQ(ReportDocument::cellText(plain, Value::money(m("-5.5"))), "-5.50");
    EXPECT_EQ(ReportDocument::cellText(drCr, Value::money(m("5.5"))), "5.50 Dr");
    EXPECT_EQ(ReportDocument::cellText(drCr, Value::money(m("-5.5"))), "5.50 Cr");
    // 0.001 rounds to 0.00, and a zero shows neither Dr nor Cr.
    EXPECT_EQ(ReportDocument::cellText(drCr, Value::money(m("0.001"))), "0.00");
    EXPECT_EQ(ReportDocument::cellText(blank, Value::money(m("0"))), "");
    // Only a zero is blanked: 0.01 still shows.
    EXPECT_EQ(ReportDocument::cellText(blank, Value::money(m("0.01"))), "0.01");
    EXPECT_EQ(ReportDocument::cellText(date, Value::date(QDate(2004, 3, 31))), "31/03/2004");
    EXPECT_EQ(ReportDocument::cellText(plain, Value::count(42)), "42");
    // An empty Value gives an empty cell whatever the column.
    EXPECT_EQ(ReportDocument::cellText(plain, Value()), "");
}

TEST(ReportsCatalogue, LedgerVariants) {
    QStringList names;
    // The variants come back in catalogue order, each as a pointer into it.
    for (const reports::ReportVariant* v : reports::reportVariants("LEDR")) {
        names << QLatin1String(v->name);
        EXPECT_TRUE(v->available) << v->name;
    }
    EXPECT_EQ(names, QStringList({"All", "Type", "Range", "Main"}));
    EXPECT_TRUE(reports::isAvailable("LEDR", "Main"));
    EXPECT_TRUE(reports::isAvailable("LEDR", "All"));
    // Monthly is not one of the variants reportVariants lists, so it is not available.
    EXPECT_FALSE(reports::isAvailable("LEDR", "Monthly"));
    EXPECT_FALSE(reports::isAvailable("NOSUCH"));
    // A code with no variants is still available as a whole report.
    EXPECT_TRUE(reports::reportVariants("GARDEN").empty());
    EXPECT_TRUE(reports::isAvailable("GARDEN"));
    // Every definition is a code (and variant) of the catalogue.
    for (const reports::ReportDefinition& d : reports::reportDefinitions()) {
        ASSERT_NE(reports::findReport(d.code), nullptr) << d.code.toStdString();
        if (!d.variant.isEmpty()) {
            EXPECT_NE(reports::findVariant(d.code, d.variant), nullptr) << d.variant.toStdString();
        }
        // A definition is either a text report or has both a layout and a row source.
        EXPECT_TRUE(d.isText() || (d.layout && d.rows)) << d.code.toStdString();
    }
}

// A request resolved once: the catalogue entry, the variant it runs (the first when none is
// asked) and its definition; availability as the catalogue says it, for every code.
TEST(ReportsCatalogue, ARequestIsResolvedOnce) {
    struct Case {
        const char* code;
        const char* variant;
        bool found;
        const char* runs;  // the variant it runs
        bool available;
    };
    // An empty variant runs the first one, All. Monthly is found but not available. GARDEN runs no
    // named variant. An unknown code, and the lowercase trbl, resolve to no catalogue entry.
    const Case cases[] = {
        {"LEDR", "", true, "All", true},
        {"LEDR", "Main", true, "Main", true},
        {"LEDR", "Monthly", true, "Monthly", false},
        {"GARDEN", "", true, "", true},
        {"NOSUCH", "", false, "", false},
        {"trbl", "", false, "", false},
    };
    for (const Case& c : cases) {
        reports::ReportRequest r;
        r.code = QLatin1String(c.code);
        r.variant = QLatin1String(c.variant);
        const reports::ResolvedReport resolved = reports::resolveReport(r);
        SCOPED_TRACE(std::string(c.code) + " " + c.variant);
        EXPECT_EQ(resolved.info != nullptr, c.found);
        EXPECT_EQ(resolved.variantName, QLatin1String(c.runs));
        EXPECT_EQ(resolved.available(), c.available);
        // Any definition found must match the requested code and the variant actually run.
        if (resolved.definition) {
            EXPECT_EQ(resolved.definition->code, r.code);
            EXPECT_EQ(resolved.definition->variant, resolved.variantName);
        }
    }
    // The same answer as the catalogue's own checks, for every code and variant.
    for (const reports::ReportInfo& info : reports::reportCatalogue()) {
        // The list starts with an empty name so that the no-variant request is checked for every
        // code too.
        QStringList names = {QString()};
        for (const reports::ReportVariant* v : reports::reportVariants(info.code))
            names << QLatin1String(v->name);
        for (const QString& name : names) {
            reports::ReportRequest r;
            r.code = QLatin1String(info.code);
            r.variant = name;
            const reports::ResolvedReport resolved = reports::resolveReport(r);
            EXPECT_EQ(resolved.info, &info);
            EXPECT_EQ(resolved.variantName, reports::effectiveVariant(r));
            // A request is available only when the catalogue allows the variant and a definition
            // exists for it.
            EXPECT_EQ(resolved.available(),
                      reports::isAvailable(r.code, resolved.variantName) &&
                          reports::findDefinition(r.code, resolved.variantName) != nullptr)
                << info.code << " " << name.toStdString();
        }
    }
}

TEST(ReportsRequest, TheInputsOfAVariant) {
    namespace texts = reports::report_texts;
    // Each request covers the financial year 2003-04 for company 1, differing only in the variant
    // and the inputs set afterwards.
    auto request = [](const QString& variant) {
        reports::ReportRequest r;
        r.code = "LEDR";
        r.Co_Code = 1;
        r.Co_Year = "03-04";
        r.fromDate = QDate(2003, 4, 1);
        r.toDate = QDate(2004, 3, 31);
        r.variant = variant;
        return r;
    };
    struct Case {
        const char* name;
        reports::ReportRequest request;
        QString message;
        QString field;
    };
    reports::ReportRequest main = request("Main");
    reports::ReportRequest mainWithAccount = main;
    mainWithAccount.account = 20;
    reports::ReportRequest type = request("Type");
    reports::ReportRequest typeChosen = type;
    typeChosen.accountType = 2;
    reports::ReportRequest range = request("Range");
    // From 20 to 10 runs backwards and is refused at TxtTo.
    range.codeFrom = "20";
    range.codeTo = "10";
    reports::ReportRequest rangeOk = range;
    rangeOk.codeTo = "30";
    reports::ReportRequest rangeNoFrom = rangeOk;
    // A code of a single space counts as no start and is refused at TxtFrom.
    rangeNoFrom.codeFrom = " ";
    // Each case gives the expected refusal message and the input field it points at. An empty
    // message and field mean the request passes. Variant names are matched by case, so main is
    // refused at Cmb_Detail.
    const Case cases[] = {
        {"no variant: the first, All", request(""), {}, {}},
        {"All", request("All"), {}, {}},
        {"Main without an account", main, texts::kChooseParty, "TxtType"},
        {"Main with one", mainWithAccount, {}, {}},
        {"Type without a type", type, texts::kChooseLedgerType, "TxtType"},
        {"Type with one", typeChosen, {}, {}},
        {"Range upside down", range, texts::kChooseCodes, "TxtTo"},
        {"Range without a start", rangeNoFrom, texts::kChooseCodes, "TxtFrom"},
        {"Range in order", rangeOk, {}, {}},
        {"a variant the code has not", request("main"),
         "There is no variant main of the report LEDR", "Cmb_Detail"},
    };
    for (const Case& c : cases) {
        // The two dates passed are the bounds of the year the request is checked against.
        const data::Refusal r =
            reports::checkReportRequest(c.request, QDate(2003, 4, 1), QDate(2004, 3, 31));
        EXPECT_EQ(r.message.toStdString(), c.message.toStdString()) << c.name;
        EXPECT_EQ(r.field.toStdString(), c.field.toStdString()) << c.name;
    }
    EXPECT_EQ(reports::effectiveVariant(request("")), "All");
    // The not-available text joins the catalogue's report title and the variant name.
    EXPECT_EQ(reports::notAvailableText(*reports::findReport("LEDR"), "All"),
              "General Ledger Report (All) is not available yet.");
}

TEST(ReportsFiles, TargetFilePath) {
    using reports::Destination;
    const QString folder = "/data/Quill";
    // A relative name is placed in the data folder.
    EXPECT_EQ(reports::targetFilePath("ledger.txt", Destination::TextFile, folder),
              "/data/Quill/ledger.txt");
    // Surrounding spaces are trimmed and an absolute path is kept as it is.
    EXPECT_EQ(reports::targetFilePath(" /tmp/ledger ", Destination::TextFile, folder),
              "/tmp/ledger");
    // An Excel target without an extension gains .xlsx.
    EXPECT_EQ(reports::targetFilePath("/tmp/ledger", Destination::ExcelFile, folder),
              "/tmp/ledger.xlsx");
    // An existing extension is kept even in capitals, and the relative path still goes under the
    // folder.
    EXPECT_EQ(reports::targetFilePath("out/book.XLS", Destination::ExcelFile, folder),
              "/data/Quill/out/book.XLS");
    // An empty name gives no path.
    EXPECT_EQ(reports::targetFilePath("", Destination::ExcelFile, folder), "");
}

// Printing a text report hands the file to lp unchanged, with an argument list.
TEST(ReportsTextChannel, PrintsTheFileThroughTheQueue) {
    QTemporaryDir dir;
    const QString log = dir.filePath("lp.log");
    const QString lp = dir.filePath("lp");
    const QString lpstat = dir.filePath("lpstat");
    // Writes an executable shell script. The ASSERT inside the lambda ends only the lambda, not
    // the test.
    auto script = [](const QString& path, const QByteArray& body) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    };
    // The lp script logs each argument on its own line. It then appends the file named by its
    // seventh argument, the path after -d, the printer, -o raw, -n and the count, to a .data log.
    // The test therefore sees both the argument list and the bytes handed over.
    script(lp, "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log.toUtf8() +
                   "'; done\ncat \"$7\" >> '" + log.toUtf8() + ".data'\n");
    // lpstat lists two printers in its usual one-line-per-printer form.
    script(lpstat,
           "echo 'EPSON_LX accepting requests since Mon 01 Jan 2024'\n"
           "echo 'Office-Laser accepting requests since Mon 01 Jan 2024'\n");
    // The print functions use these scripts until the defaults are restored at the end of the
    // test.
    reports::setPrintPrograms(lp, lpstat);

    const data::DataFolder folder(dir.path());
    // The length 23 is given explicitly. The line holds shell command syntax, which must arrive at
    // lp as plain file bytes, never run.
    const QByteArray bytes(
        "\x1b!\x01"
        "LINE; $(rm -rf /)\r\n\x0c",
        23);
    ASSERT_TRUE(reports::writeTextReport(folder, bytes).ok);
    EXPECT_EQ(QFile(folder.textReportFile()).size(), bytes.size());
    // The job goes to EPSON_LX as raw data, two copies, through the file just written.
    const reports::RawPrintResult r = reports::printRaw(folder.textReportFile(), "EPSON_LX", 2);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    QFile args(log);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts),
              QStringList({"-d", "EPSON_LX", "-o", "raw", "-n", "2", folder.textReportFile()}));
    QFile data(log + ".data");
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    EXPECT_EQ(data.readAll(), bytes);
    // Each printer name is the first word of an lpstat line.
    EXPECT_EQ(reports::rawPrinters(), QStringList({"EPSON_LX", "Office-Laser"}));

    // A queue that refuses the job says why.
    script(lp, "echo 'lp: The printer or class does not exist.' >&2\nexit 1\n");
    // lp now writes to stderr and exits 1. The result carries a fixed prefix followed by lp's
    // message.
    const reports::RawPrintResult refused = reports::printRaw(folder.textReportFile(), "NONE", 1);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error,
              "The printer did not take the report: lp: The printer or class does "
              "not exist.");
    // Restoring the default programs keeps later tests from running scripts in this temporary
    // folder, which goes away with it.
    reports::setPrintPrograms({}, {});
}

// A source that passes its rows on as it reads them gives the document it would give when
// returning them whole: the same lines, pages, rows, text and CSV; the set it returns holds
// only its last row.
TEST(ReportsDocument, StreamedRowsGiveTheSameDocument) {
    // Sizes from a single row up to 40 accounts, all at 20 lines per page.
    for (const auto& [accounts, n] : {std::pair{1, 1}, std::pair{3, 23}, std::pair{40, 7}}) {
        SCOPED_TRACE(QString("%1 accounts x %2 rows").arg(accounts).arg(n).toStdString());
        const reports::RowSet whole = bookRows(accounts, n);
        const ReportDocument kept(bookLayout(20), heading(), whole);

        // The document starts without rows and is fed as the set adds them.
        ReportDocument streamed(bookLayout(20), heading());
        reports::RowSet set;
        // Streaming is set up before any row is added, so every row reaches the document.
        set.streamTo(&streamed);
        set.fields = whole.fields;
        for (const reports::ReportRow& row : whole.rows)
            set.add(row.values, row.link).groupLink = row.groupLink;
        // While streaming, the set keeps only the row added last.
        ASSERT_EQ(set.rows.size(), 1u);
        EXPECT_EQ(set.rows[0].values, whole.rows.back().values);
        // finish hands over the remaining set and completes the lines and pages.
        streamed.finish(std::move(set));

        ASSERT_EQ(streamed.lineCount(), kept.lineCount());
        for (int i = 0; i < kept.lineCount(); ++i) {
            const DocLine a = kept.line(i), b = streamed.line(i);
            EXPECT_EQ(a.kind, b.kind) << i;
            EXPECT_EQ(a.level, b.level) << i;
            EXPECT_EQ(a.text, b.text) << i;
            EXPECT_EQ(a.cells, b.cells) << i;
            EXPECT_EQ(a.link, b.link) << i;
            EXPECT_EQ(a.row, b.row) << i;
            EXPECT_EQ(a.balance, b.balance) << i;
        }
        // The streamed document still gives back every row's values and links by index.
        ASSERT_EQ(streamed.rowCount(), int(whole.rows.size()));
        for (int r = 0; r < streamed.rowCount(); ++r) {
            EXPECT_EQ(streamed.rowValues(r), whole.rows[size_t(r)].values) << r;
            EXPECT_EQ(streamed.rowLink(r), whole.rows[size_t(r)].link) << r;
            EXPECT_EQ(streamed.rowGroupLink(r), whole.rows[size_t(r)].groupLink) << r;
        }
        EXPECT_EQ(streamed.pageCount(), kept.pageCount());
        EXPECT_EQ(reports::renderText(streamed), reports::renderText(kept));
        EXPECT_EQ(reports::renderCsv(streamed), reports::renderCsv(kept));
    }
}

// Packed values come back as they went in: texts beyond Latin-1, empty texts, no value,
// amounts at their limits, dates and counts.
TEST(ReportsDocument, PackedValuesComeBackWhole) {
    reports::RowSet set;
    set.fields = {"A", "B", "C", "D", "E", "F", "G"};
    // Non-Latin-1 text, an empty text and an empty Value must stay three distinct values, and both
    // int64 extremes must survive.
    set.add({Value::text(QString::fromUtf8("चाय ₹ 12")), Value::text(QString()), Value(),
             Value::money(Money::fromRaw(std::numeric_limits<qint64>::max())),
             Value::money(Money::fromRaw(std::numeric_limits<qint64>::min())),
             Value::date(QDate(1899, 12, 31)), Value::count(-7)});
    // Latin-1 text with é, an invalid date, a zero amount and a count of 0. The last text has
    // 70000 characters, more than a 16-bit length can hold.
    set.add({Value::text("plain"), Value::text(QString::fromLatin1("caf\xe9")),
             Value::date(QDate()), Value::money(Money()), Value::count(0), Value(),
             Value::text(QString(70000, QLatin1Char('x')))});
    // The copy keeps the expected rows, independent of the set given to the document.
    const reports::RowSet copy = set;
    // An empty layout: only row storage is checked, not lines.
    const ReportDocument d(reports::Layout{}, heading(), set);
    ASSERT_EQ(d.rowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(d.rowValues(r), copy.rows[size_t(r)].values) << r;
        for (int f = 0; f < 7; ++f)
            EXPECT_EQ(d.rowValue(r, f), copy.rows[size_t(r)].values[size_t(f)]) << r << f;
    }
    EXPECT_EQ(d.rows().rows.size(), 2u);
}

// A long text the row before has in the same field is kept once and read back whole, by value
// and by view: runs of one heading over more than one block of rows, headings beyond
// Latin-1, short texts, a text the row two back had, and a field that is no text between.
TEST(ReportsDocument, RepeatedTextsComeBackWhole) {
    reports::RowSet set;
    set.fields = {"Key", "Head", "Short", "Other"};
    const int n = 12000;
    for (int i = 0; i < n; ++i) {
        // lot changes every two rows, so each heading appears twice in a row. 12000 rows make 6000
        // headings of more than 160 characters.
        const int lot = i / 2;  // a new heading every two rows: over a megabyte of headings
        // Every fifth heading begins with non-Latin-1 text, and the rest are Latin-1.
        const QString head = (lot % 5 == 0 ? QString::fromUtf8("चाय बागान ") : QString("Estate ")) +
                             QString(150, QLatin1Char('a' + lot % 26)) + QString::number(lot);
        // Other is a count where i % 7 == 3 and otherwise one of two texts chosen by i % 3. A text
        // can therefore match the row two back while a count sits between.
        const Value other = i % 7 == 3   ? Value::count(i)
                            : i % 3 == 0 ? Value::text("Sale to Bharat Traders")
                                         : Value::text("Purchase from Ram And Sons");
        set.add(
            {Value::count(lot), Value::text(head), Value::text(i % 4 < 2 ? "Sale" : "SL"), other});
    }
    const reports::RowSet copy = set;
    ReportDocument d(reports::Layout{}, heading());
    reports::RowSet streamed;
    streamed.streamTo(&d);
    streamed.fields = set.fields;
    // Rows are added without links, through streaming into the document.
    for (const reports::ReportRow& row : set.rows) streamed.add(row.values);
    d.finish(std::move(streamed));
    ASSERT_EQ(d.rowCount(), n);
    std::vector<reports::ValueView> views;
    for (int r = 0; r < n; ++r) {
        const std::vector<Value>& want = copy.rows[size_t(r)].values;
        ASSERT_EQ(d.rowValues(r), want) << r;
        ASSERT_EQ(d.rowValue(r, 3), want[3]) << r;
        // rowViews refills the same vector for each row, one view per field.
        d.rowViews(r, views);
        ASSERT_EQ(views.size(), 4u);
        for (int f : {1, 2, 3}) {
            if (want[size_t(f)].type() != reports::ValueType::Text) continue;
            const reports::ValueView& v = views[size_t(f)];
            ASSERT_EQ(v.type, reports::ValueType::Text) << r << " " << f;
            // The view's text is bytes when latin1 is set and UTF-16 units otherwise, with size
            // counting characters in both cases.
            const QString got = v.latin1 ? QString::fromLatin1(v.text, v.size)
                                         : QString(reinterpret_cast<const QChar*>(v.text), v.size);
            ASSERT_EQ(got, want[size_t(f)].asText()) << r << " " << f;
        }
    }
}

// Packed links come back as they went in, each kind, texts beyond Latin-1 and invalid dates
// among them, and a link repeated on the next row is the same link; a document of more lines
// than one block holds gives each line back in order.
TEST(ReportsDocument, PackedLinksAndManyLinesComeBackWhole) {
    // One link of each kind, with a non-Latin-1 bill text, invalid dates, and an empty link.
    std::vector<reports::RowLink> links = {
        reports::RowLink::account(42, QDate(2024, 4, 1), QDate(2025, 3, 31)),
        reports::RowLink::voucher(4, "24-25", 9001, QString::fromUtf8("बिल/7")),
        reports::RowLink::cashBank("B", "C", "24-25", 12, "BR12"),
        reports::RowLink::account(7, QDate(), QDate()),
        {}};
    reports::RowSet set;
    set.fields = {"Code_Ac", "Amount"};
    // Forty thousand rows make more lines than one block of the document holds.
    const int n = 40000;  // lines over more than one block of the document
    for (int i = 0; i < n; ++i) {
        // Each link is used for three rows in a row. A voucher's number rises by i / 3, so each
        // triple differs from the last.
        reports::RowLink link = links[size_t(i / 3) % links.size()];  // each kept thrice
        if (link.kind == reports::RowLink::Kind::Voucher) link.Vch_No += i / 3;
        // The group link changes every 100 rows, independent of the row link.
        set.add({Value::count(i / 100), Value::money(Money::fromInt(i))}, link).groupLink =
            links[size_t(i / 100) % links.size()];
    }
    const reports::RowSet copy = set;
    reports::Layout l;
    // With no groups, each row gives exactly one line, so line r comes from row r.
    l.columns = {reports::Column{"Amount", "Amount", 12, reports::Align::Right}};
    const ReportDocument d(l, heading(), set);
    ASSERT_EQ(d.rowCount(), n);
    ASSERT_EQ(d.lineCount(), n);
    for (int r = 0; r < n; ++r) {
        ASSERT_EQ(d.rowLink(r), copy.rows[size_t(r)].link) << r;
        ASSERT_EQ(d.rowGroupLink(r), copy.rows[size_t(r)].groupLink) << r;
        const DocLine line = d.line(r);
        ASSERT_EQ(line.row, r);
        ASSERT_EQ(line.link, copy.rows[size_t(r)].link) << r;
        ASSERT_EQ(line.cells, std::vector<Value>{Value::money(Money::fromInt(r))}) << r;
    }
}

// A long read's small cache is small only while it lives, nested or not, and the cache is
// then what it was, whatever that was.
TEST(ReportsLongRead, SmallCacheGivesTheCacheBack) {
    QTemporaryDir dir;
    data::Database db(data::ConnectionSpec::parse(dir.filePath("Quill.db")));
    // A negative SQLite cache_size is in KiB and a positive one is in pages.
    auto cache = [&db] { return db.scalar("PRAGMA cache_size").toLongLong(); };
    const qint64 opened = cache();
    // Opening the database sets 65536 KiB.
    EXPECT_EQ(opened, -65536);
    {
        // While a SmallCache lives, the cache is 8192 KiB.
        reports::SmallCache small(db);
        EXPECT_EQ(cache(), -8192);
        {
            // A nested guard leaves the small size as it is. When it ends it must not restore the
            // cache while the outer guard still lives.
            reports::SmallCache inner(db);
            EXPECT_EQ(cache(), -8192);
        }
        EXPECT_EQ(cache(), -8192);
    }
    EXPECT_EQ(cache(), opened);
    // A positive size in pages must come back as it was, not as a KiB figure.
    db.exec("PRAGMA cache_size = 500");  // pages, not KiB
    { reports::SmallCache small(db); }
    EXPECT_EQ(cache(), 500);
}
