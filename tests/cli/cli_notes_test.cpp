// Credit and debit notes, the depreciation statement and the account sale's layout through
// the command line: golden files and the refusals.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/commands.h"
#include "cli/golden_files.h"
#include "data/database.h"
#include "data/money.h"
#include "data/schema.h"
#include "support/notes_books.h"
#include "support/stock_books.h"

using namespace quill;

using quill::test::expectGolden;
using quill::test::goldenPath;

namespace {

using data::Money;

// Exit code and captured streams of one cli::run call; rc holds -1 until run returns.
struct CliRun {
    int rc = -1;
    QString out;
    QString err;
};

// Shared helpers of the notes and account sale tests; each test gets its own m_dir, filled by a
// subclass's SetUp.
class CliNotesTest : public ::testing::Test {
  protected:
    // The flushes move the QTextStream buffers into r.out and r.err before r is returned.
    CliRun run(const QStringList& args) {
        CliRun r;
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        r.rc = cli::run(QStringList{"--data-dir", m_dir.path()} + args, out, err);
        out.flush();
        err.flush();
        return r;
    }
    QString file(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    // Returns empty bytes when the file is missing, which RefusalsWriteNothing relies on not
    // happening.
    QByteArray readAll(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Company 1, year 03-04, report date 15-04-2004, and the output path inside the test's
    // directory.
    QStringList common(const QString& format, const QString& out) const {
        return {"--company",  "1",        "--year", "03-04", "--report-date",
                "15-04-2004", "--format", format,   "--out", file(out)};
    }
    QByteArray report(const QString& code, const QStringList& options, const QString& format,
                      const QString& out) {
        // The test's options come after the common ones.
        const CliRun r = run(QStringList{"report", code} + common(format, out) + options);
        EXPECT_EQ(r.rc, 0) << code.toStdString() << ": " << r.err.toStdString();
        return readAll(out);
    }

    QTemporaryDir m_dir;
};

// The notes and fixed assets of support/notes_books.h.
class NotesBooks : public CliNotesTest {
  protected:
    // Fresh schema and the notes books for each test.
    void SetUp() override {
        data::Database db(data::ConnectionSpec::parse(file("Quill.db")));
        data::ensureSchema(db);
        test::fillNotesBooks(db);
    }
};

}  // namespace

TEST_F(NotesBooks, CreditNote) {
    const QByteArray bytes =
        report("CRNT", {"--code-from", "1", "--code-to", "1"}, "text", "cr.txt");
    expectGolden(bytes, "crnt_1.txt");
    EXPECT_TRUE(bytes.contains("CR.NOTE NO : 0001"));
    EXPECT_TRUE(bytes.contains("12 HILL CART ROAD"));
    EXPECT_TRUE(bytes.contains("SILIGURI - 734001"));
    EXPECT_TRUE(bytes.contains("1550.50"));
    EXPECT_TRUE(bytes.contains("Rupees : One Thousand Five Hundred Fifty And Fifty Paise Only"));
    EXPECT_FALSE(bytes.contains("DEBIT NOTE"));
    // Each note ends with a form feed, so one form feed means note 0001 fills one page.
    EXPECT_EQ(bytes.count('\x0c'), 1);

    // The debit note of the range 1 to 9 (numbers, as 0001 to 0009) is 0002 alone, with its title
    // as the house has it.
    const QByteArray debit =
        report("DBNT", {"--code-from", "1", "--code-to", "9"}, "text", "dr.txt");
    // Debit note 0002 is HILL VIEW ESTATES's, so SHREE TEA HOUSE, the credit note's party, must
    // not appear.
    EXPECT_TRUE(debit.contains(" DEBIT NOTE  "));
    EXPECT_TRUE(debit.contains(" DR.NOTE NO : 0002"));
    EXPECT_TRUE(debit.contains("HILL VIEW ESTATES"));
    EXPECT_FALSE(debit.contains("SHREE TEA HOUSE"));
    // The asset journals 3, 4 and 5 are credit notes too: a page each.
    const QByteArray range =
        report("CRNT", {"--code-from", "1", "--code-to", "9"}, "text", "crs.txt");
    // Four pages: credit note 0001 and the asset journals 3, 4 and 5.
    EXPECT_EQ(range.count('\x0c'), 4);
}

// The workbook takes the notes as lines: a note's heading, its rows and its amount in words.
TEST_F(NotesBooks, CreditNotesInAWorkbook) {
    const CliRun r = run(QStringList{"report", "CRNT", "--code-from", "1", "--code-to", "1"} +
                         common("xlsx", "notes.xlsx"));
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    // The check is skipped, not failed, when the unzip program can't be found.
    if (QStandardPaths::findExecutable("unzip").isEmpty()) GTEST_SKIP() << "unzip is needed";
    QProcess unzip;
    // -p prints the archive member to standard output; an xlsx keeps its text cells in
    // xl/sharedStrings.xml.
    unzip.start("unzip", {"-p", file("notes.xlsx"), "xl/sharedStrings.xml"});
    // Waits at most 30000 ms for unzip to finish.
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QByteArray strings = unzip.readAllStandardOutput();
    EXPECT_TRUE(strings.contains("CR.NOTE NO : 0001  Date : 05-06-2003  SHREE TEA HOUSE, SILIGURI"))
        << strings.constData();
    EXPECT_TRUE(strings.contains("Rate difference on bill S/104"));
    EXPECT_TRUE(strings.contains("Rupees : One Thousand Five Hundred Fifty And Fifty Paise Only"));
}

TEST_F(NotesBooks, DepreciationStatement) {
    const QByteArray text = report("DEPRICIATION", {}, "text", "dep.txt");
    expectGolden(text, "depriciation.txt");
    EXPECT_TRUE(text.contains("DEPRICIATION REPORT FROM 01/04/2003 TO 31/03/2004"));
    const QByteArray csv = report("DEPRICIATION", {}, "csv", "dep.csv");
    // Furniture: 50000 + 20000 - 5000 at 10 %; the vehicle's write-off is no deduction;
    // the building's 2.5 % of 123456.78 rounds to 3086.42; the computers have nothing.
    EXPECT_TRUE(csv.contains(
        "FIXED ASSETS,FURNITURE AND FIXTURES,10.00,50000.00,20000.00,5000.00,6500.00,58500.00,"))
        << csv.constData();
    // 80000 at 15 % is 12000, leaving 68000. The furniture above is 65000 at 10 %, so 6500,
    // leaving 58500.
    EXPECT_TRUE(
        csv.contains("FIXED ASSETS,MOTOR VEHICLE,15.00,80000.00,,,12000.00,68000.00,12000.00"));
    // 123456.78 × 2.5 % is 3086.4195, shown as 3086.42, and 123456.78 − 3086.42 leaves 120370.36.
    EXPECT_TRUE(csv.contains("BUILDINGS,OFFICE BUILDING,2.50,123456.78,,,3086.42,120370.36,"));
    EXPECT_FALSE(csv.contains("COMPUTERS"));
    EXPECT_FALSE(csv.contains("999.00"));
}

TEST_F(NotesBooks, RefusalsWriteNothing) {
    struct Case {
        const char* code;
        QStringList options;
        const char* message;
    };
    // Ranges missing an end or running backwards get the code-range message. A range holding no
    // note of the requested kind gets the nothing-to-print message.
    const Case cases[] = {
        {"CRNT", {"--code-to", "1"}, "Please Enter Proper Code Range..."},
        {"CRNT", {"--code-from", "1"}, "Please Enter Proper Code Range..."},
        {"DBNT", {"--code-from", "5", "--code-to", "3"}, "Please Enter Proper Code Range..."},
        {"CRNT",
         {"--code-from", "2", "--code-to", "2"},
         "There Is Nothing To Print In This Range..."},  // 2 is a debit note
        {"DBNT",
         {"--code-from", "10", "--code-to", "99"},
         "There Is Nothing To Print In This Range..."},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case writes to its own file name, so a file left by one case can't affect another
        // case's check.
        const QString out = QString("refused%1.txt").arg(n++);
        const CliRun r = run(QStringList{"report", c.code} + common("text", out) + c.options);
        EXPECT_EQ(r.rc, 1) << c.code;
        EXPECT_EQ(r.err.trimmed(), c.message) << c.code;
        // A refusal writes no output, neither to the stream nor to a file.
        EXPECT_TRUE(r.out.isEmpty()) << c.code;
        EXPECT_FALSE(QFile::exists(file(out))) << c.code;
    }
}

class AccountSaleBooks : public CliNotesTest {
  protected:
    // Fresh schema and the stock books for each test.
    void SetUp() override {
        data::Database db(data::ConnectionSpec::parse(file("Quill.db")));
        data::ensureSchema(db);
        test::fillStockBooks(db);
    }
};

// Lots of 1,000.00, expenses of 1,500.00 and two additions of 150.00 and 50.00: the sale
// proceeds are -500.00 and the net -300.00, both owed by the consignor.
TEST_F(AccountSaleBooks, LayoutOnTheScreenKeepsTheSigns) {
    {
        // The block closes this Database before the reports run, after changing bill 3 and the
        // account sale's lines.
        data::Database db(data::ConnectionSpec::parse(file("Quill.db")));
        // Only bill 3's first detail line is kept, so its lots total 1000.00.
        db.exec("DELETE FROM Sales_Detl WHERE Co_Code = 1 AND Bill_No = 3 AND sr_no > 1");
        db.exec("UPDATE Sales_Detl SET Rate = ?, Amount = ? WHERE Co_Code = 1 AND Bill_No = 3",
                {Money::parse("11.1111")->toVariant(), Money::fromInt(1000).toVariant()});
        db.exec("DELETE FROM Stok_Aduj_Detl WHERE Co_Code = 1");
        db.exec("DELETE FROM Con_Status_Detl WHERE Co_Code = 1");
        const char* insert =
            "INSERT INTO Con_Status_Detl (Co_Code, Co_Year, Vch_No, Sr_No, Code_Ac, Amount, "
            "Sign, Sign1) VALUES (1, '03-04', 1, ?, ?, ?, ?, ?)";
        // The two "L" lines of 1200 and 300 make the 1500.00 of expenses; the two "A" lines of 150
        // and 50 are the additions.
        db.exec(insert, {1, 3, Money::fromInt(1200).toVariant(), "L", "Y"});
        db.exec(insert, {2, 50, Money::fromInt(300).toVariant(), "L", "N"});
        db.exec(insert, {3, 4, Money::fromInt(150).toVariant(), "A", "N"});
        db.exec(insert, {4, 4, Money::fromInt(50).toVariant(), "A", "N"});
    }
    const QStringList range = {"--code-from", "AS/1", "--code-to", "AS/1"};
    // Sale proceeds are 1000 − 1500 = −500.00, and adding 150 + 50 gives the net of −300.00; the
    // negative amounts are marked Due From You, not printed as positive.
    const QByteArray csv = report("ACSALE", range, "csv", "acsale.csv");
    expectGolden(csv, "acsale_layout.csv");
    EXPECT_TRUE(csv.contains(",Sale Proceeds Rs.,,,,,,,-500.00,Due From You")) << csv.constData();
    EXPECT_TRUE(csv.contains(",Net Proceeds Rs.,,,,,,,-300.00,Due From You"));
    // The printer still gets the text document.
    const QByteArray text = report("ACSALE", range, "text", "acsale.txt");
    EXPECT_TRUE(text.contains("Net Proceeds Rs. :     -300.00  (Due From You)"));
    // The claim is the two additions together: 150 + 50 = 200.00.
    EXPECT_TRUE(text.contains("CLAIM RECEIVED FROM TRANSPORT :      200.00"));
}

TEST_F(AccountSaleBooks, RefusalsWriteNothing) {
    struct Case {
        QStringList options;
        const char* message;
    };
    const Case cases[] = {
        {{"--code-to", "AS/1"}, "Please Enter Proper Code Range..."},
        {{"--code-from", "AS/2", "--code-to", "AS/1"}, "Please Enter Proper Code Range..."},
        {{"--code-from", "ZZ/1", "--code-to", "ZZ/9"},
         "There Is Nothing To Print In This Range..."},
    };
    int n = 0;
    // Every case is tried in both csv and text format.
    for (const Case& c : cases)
        for (const char* format : {"csv", "text"}) {
            // n grows once per format, so each run of a case gets its own file name.
            const QString out = QString("refused%1.%2").arg(n++).arg(format);
            const CliRun r = run(QStringList{"report", "ACSALE"} + common(format, out) + c.options);
            EXPECT_EQ(r.rc, 1) << format;
            EXPECT_EQ(r.err.trimmed(), c.message) << format;
            EXPECT_FALSE(QFile::exists(file(out))) << format;
        }
}
