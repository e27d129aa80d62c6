// quillmere-cli import openings and year add go through the same core as the windows.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/company_years.h"
#include "cli/commands.h"
#include "data/database.h"
#include "support/books_dump.h"

using namespace quill;

namespace {

// Each test gets its own temporary data folder, made by the CLI's init command and then given,
// through the core, a company whose one year runs 01-04-2004 to 31-03-2005, plus two accounts; the
// tests address these as company 1, year 04-05.
class CliOpenings : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_EQ(run({"init"}).first, 0);
        data::Database db(spec());
        app::Company co;
        co.Co_Name = "OLD LEAF";
        co.Co_City = "KOLKATA";
        co.Fifo = "Y";
        co.Op_Date = QDate(2004, 4, 1);
        co.Cl_Date = QDate(2005, 3, 31);
        app::LoginInfo admin;
        // The test takes a false result as a successful save.
        ASSERT_FALSE(app::saveNewCompany(db, co, admin, true));
        // 101 and 103 are the accounts the CSV rows name; no account 999 exists, which the last
        // row of bad.csv relies on.
        db.exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Ac_Type) VALUES "
            "(101, 'RAM TRADERS', 7, 2), (103, 'FURNITURE', 8, 9)");
    }
    data::ConnectionSpec spec() const {
        return data::ConnectionSpec::parse(QDir(m_dir.path()).filePath("Quill.db"));
    }
    // Standard output and error are flushed and joined, output first, so one expected text covers
    // both streams.
    std::pair<int, QString> run(const QStringList& args) {
        QString out, err;
        QTextStream o(&out), e(&err);
        const int rc = cli::run(QStringList{"--data-dir", m_dir.path()} + args, o, e);
        o.flush();
        e.flush();
        return {rc, out + err};
    }
    // EXPECT, not ASSERT, because gtest's ASSERT macros only compile in functions that return
    // void.
    QString file(const QString& name, const QString& text) {
        const QString path = QDir(m_dir.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return path;
    }
    // A new connection per call, so each dump reads the file as the last CLI run left it.
    QMap<QString, QStringList> books() {
        data::Database db(spec());
        return test::dumpBooks(db);
    }
    QTemporaryDir m_dir;
};

const char* kHeader = "Code_Ac,Op_Bal,Op_Sign,Vch_No,Vch_Date,Amount,Due_Days,Br_Code\n";

TEST_F(CliOpenings, ImportsOpeningsOrNothing) {
    // Account 101's bills add up to 3000.00 + 2000.00 = 5000.00, its Dr balance; 103 has no bills.
    // That gives 2 balances and 2 bills.
    const QString good = file("openings.csv", QString(kHeader) +
                                                  "101,5000.00,Dr,,,,,\n"
                                                  "101,,,17,2004-02-10,3000.00,30,\n"
                                                  "101,,,23,2004-03-05,2000.00,30,\n"
                                                  "103,80000.00,Dr,,,,,\n");
    const QString bad = file("bad.csv", QString(kHeader) +
                                            "101,5000.00,Dr,,,,,\n"
                                            "101,,,17,2004-02-10,3000.00,30,\n"
                                            "103,8O000.00,Dr,,,,,\n"
                                            "999,1.00,Cr,,,,,\n");
    const auto before = books();
    auto r = run({"import", "openings", "--company", "1", "--year", "04-05", bad});
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(r.second, bad +
                            ":2: Op_Bal: the pending bills of account 101 add up to 3000.00, "
                            "not 5000.00\n" +
                            bad + ":4: Op_Bal: not an amount: \"8O000.00\"\n" + bad +
                            ":5: Code_Ac: no account 999\n"
                            "Nothing was imported: 3 faults in " +
                            bad + "\n");
    // A missing company year is one fault for the whole file, so it carries no line number.
    r = run({"import", "openings", "--company", "1", "--year", "09-10", good});
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(r.second, good +
                            ": --company 1 --year 09-10: there is no such company year\n"
                            "Nothing was imported: 1 fault in " +
                            good + "\n");
    // Neither refusal changed the books: an import is all or nothing.
    EXPECT_EQ(books(), before);

    r = run({"import", "openings", "--company", "1", "--year", "04-05", good});
    EXPECT_EQ(r.first, 0) << r.second.toStdString();
    EXPECT_EQ(r.second, "Imported 2 opening balances and 2 pending bills from " + good + "\n");
    EXPECT_NE(books(), before);
    // Leaving out --year or the file gives exit 2, not the exit 1 of data faults.
    EXPECT_EQ(run({"import", "openings", "--company", "1", good}).first, 2);
    EXPECT_EQ(run({"import", "openings", "--company", "1", "--year", "04-05"}).first, 2);
}

TEST_F(CliOpenings, AddsAYearOrSaysWhyNot) {
    // Dates go in as YYYY-MM-DD and come back as DD-MM-YYYY.
    auto r = run({"year", "add", "--company", "1", "--from", "2005-04-01", "--to", "2006-03-31"});
    EXPECT_EQ(r.first, 0) << r.second.toStdString();
    EXPECT_EQ(r.second, "Created year 05-06 of company 1 (OLD LEAF), 01-04-2005 to 31-03-2006\n");
    const auto before = books();
    // Exit 1 is a refusal by the core; exit 2 is an unparsable date or a missing option.
    // DD-MM-YYYY input is accepted too, and the third case spans thirteen months.
    struct Case {
        QStringList args;
        int rc;
        const char* said;
    } cases[] = {
        {{"--company", "1", "--from", "2005-04-01", "--to", "2006-03-31"},
         1,
         "Can not create duplicate year\n"},
        {{"--company", "1", "--from", "01-01-2006", "--to", "31-12-2006"},
         1,
         "The Dates Overlap The Year 05-06\n"},
        {{"--company", "1", "--from", "2006-04-01", "--to", "2007-04-30"},
         1,
         "Enter a proper year\n"},
        {{"--company", "7", "--from", "2006-04-01", "--to", "2007-03-31"},
         1,
         "Company Not Found\n"},
        {{"--company", "1", "--from", "2006-13-01", "--to", "2007-03-31"},
         2,
         "--from: not a date (YYYY-MM-DD or DD-MM-YYYY): 2006-13-01\n"},
        {{"--company", "1", "--from", "2006-04-01"},
         2,
         "usage: quillmere-cli year add --company N --from DATE --to DATE\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        r = run(QStringList{"year", "add"} + c.args);
        EXPECT_EQ(r.first, c.rc);
        EXPECT_EQ(r.second, c.said);
    }
    // The books match the dump taken after 05-06 was made, so no refused case wrote anything.
    EXPECT_EQ(books(), before);
}

}  // namespace
