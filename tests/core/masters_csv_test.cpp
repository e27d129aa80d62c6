/*
 * Tests the CSV reader and writer in masters::csv, and the master import and export built on them.
 * The plain tests parse quotes, embedded commas and line breaks, a leading byte order mark and
 * blank lines. They also check that written fields read back, keeping apart an empty quoted field
 * and a null one. The engine tests export every table csvTables names, import into an emptied
 * second database and compare the exports. They then feed faulty files and check that the whole
 * file is refused, that each fault is listed with its line, and that no table changes.
 */
#include <gtest/gtest.h>

#include "masters/account_types.h"
#include "masters/accounts.h"
#include "masters/csv.h"
#include "masters/csv_transfer.h"
#include "masters/gardens.h"
#include "masters/grades.h"
#include "masters/groups.h"
#include "support/test_database.h"

using namespace quill;
namespace csv = masters::csv;

namespace {

TEST(Csv, ParsesQuotesCommasLineBreaksAndNulls) {
    // Starts with U+FEFF, which the parser skips so the first header field reads as A.
    const QString text = QString(QChar(0xFEFF)) +
                         "A,B,C\r\n"
                         "1,\"x, y\",\"say \"\"hi\"\"\"\r\n"
                         "\n"
                         "2,\"two\nlines\",\r\n"
                         "3,\"\",plain text \n";
    const auto doc = csv::parse(text);
    ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
    ASSERT_EQ(doc.records.size(), 4u);
    EXPECT_EQ(doc.records[0].fields[0].text, "A");
    EXPECT_EQ(doc.records[1].fields[1].text, "x, y");
    EXPECT_EQ(doc.records[1].fields[2].text, "say \"hi\"");
    EXPECT_EQ(doc.records[2].line, 4);
    EXPECT_EQ(doc.records[2].fields[1].text, "two\nlines");
    // An unquoted empty last field is null, while the quoted "" of the next record is an empty
    // string.
    EXPECT_TRUE(doc.records[2].fields[2].isNull());
    EXPECT_EQ(doc.records[3].line, 6);
    EXPECT_FALSE(doc.records[3].fields[1].isNull());
    EXPECT_EQ(doc.records[3].fields[1].text, "");
    // Unquoted text keeps its trailing space.
    EXPECT_EQ(doc.records[3].fields[2].text, "plain text ");

    struct Bad {
        const char* text;
        int line;
    } bad[] = {{"A,B\n1,\"open\n", 2}, {"A,B\n1,\"x\"y\n", 2}, {"A,B\n\n1,x\"y\n", 3}};
    for (const Bad& b : bad) {
        const auto d = csv::parse(b.text);
        EXPECT_FALSE(d.error.isEmpty()) << b.text;
        EXPECT_EQ(d.errorLine, b.line) << b.text;
    }
}

TEST(Csv, WritesFieldsThatReadBack) {
    // Values that need quoting (comma, quote, line break, leading space, empty string) alongside
    // ones that do not.
    const QStringList values = {"plain", "a,b", "q\"uote", "line\nbreak", " lead", "", "1250.50"};
    QStringList fields;
    for (const QString& v : values) fields << csv::field(v);
    // The true flag writes a null field as nothing at all, which is why the line ends in a comma.
    fields << csv::field(QString(), true);
    // Quotes are added only where the text needs them; the empty string is written as "" to keep
    // it apart from null.
    EXPECT_EQ(csv::line(fields),
              "plain,\"a,b\",\"q\"\"uote\",\"line\nbreak\",\" lead\",\"\",1250.50,\n");
    const auto doc = csv::parse(csv::line(fields));
    ASSERT_EQ(doc.records.size(), 1u);
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(doc.records[0].fields[size_t(i)].text, values[i]);
    EXPECT_FALSE(doc.records[0].fields[5].isNull());
    // Index 5 is the empty string and 7 the null field; reading back keeps the difference.
    EXPECT_TRUE(doc.records[0].fields[7].isNull());
}

class CsvTransfer : public test::EngineTest {
  protected:
    // Takes any database, not only db(), so the source and target row counts can be compared.
    qint64 count(data::Database& d, const QString& table) {
        return data::toInt(d.scalar("SELECT COUNT(*) FROM " + table));
    }
    // Every master row, for comparing two databases.
    std::map<QString, QString> exports(data::Database& d) {
        // Keyed by table name so the two maps compare entry by entry.
        std::map<QString, QString> out;
        for (const QString& what : masters::csvTables())
            out[what] = masters::exportCsv(d, what).text;
        return out;
    }
};

TEST_P(CsvTransfer, ExportThenImportIntoAnEmptyDatabaseGivesTheSameRows) {
    using masters::Mode;
    // saveAccount needs login details: company 1, its year and the opening date.
    app::LoginInfo login;
    login.Co_Code = 1;
    login.Co_Year = "04-05";
    login.Op_Date = QDate(2004, 4, 1);
    ASSERT_TRUE(masters::saveAccountType(db(), Mode::Add, {0, "TRANSPORTER"}).ok());
    masters::Group group;
    group.Gr_Code = masters::proposeGroupCode(db());
    // A comma and quotes in the name exercise quoting on both export and import.
    group.Gr_Name = "LOANS, \"SECURED\"";
    group.Gr_Type = 1;
    group.Schedule = 0;
    group.Schedule_No = "B";
    ASSERT_TRUE(masters::saveGroup(db(), Mode::Add, group).ok());
    masters::AccountEntry e;
    e.account.Code_Ac = masters::proposeAccountCode(db());
    e.account.Ac_Name = "SHAH & SONS, KOLKATA";
    e.account.Gr_Code = 7;
    // Type 10 is the TRANSPORTER type just added, so importing accounts needs the types loaded
    // first.
    e.account.Ac_Type = 10;
    e.account.Limit = data::Money::parse("1250.50").value();
    e.account.Add1 = "12, \"PARK\" STREET";
    e.account.Add2 = " FLOOR 2, BLOCK B";
    e.account.Pin = 700001;
    ASSERT_TRUE(masters::saveAccount(db(), login, Mode::Add, e).ok());
    // Code 0 makes this save take a new code, 19, which the update below relies on.
    e.account.Code_Ac = 0;
    e.account.Ac_Name = "SHAH BRANCH";
    e.account.Status = masters::AccountStatus::Sub;
    // The sub account points at main account 18, the one just saved.
    e.account.Mcode = 18;
    e.account.Gr_Code = 14;  // no contact columns: they stay NULL
    ASSERT_TRUE(masters::saveAccount(db(), login, Mode::Add, e).ok());
    // Dep_Prc is set directly with four decimals to show that export writes all of them.
    db().exec("UPDATE Acct_Mast SET Dep_Prc = ? WHERE Code_Ac = 19",
              {data::Money::parse("12.3456").value().toVariant()});
    ASSERT_TRUE(masters::saveGarden(db(), Mode::Add, {0, "AMB", "AMBOOTIA"}).ok());
    ASSERT_TRUE(masters::saveGrade(db(), Mode::Add, {1, "BOP(S)", "BROKEN - SMALL"}).ok());
    const auto before = exports(db());
    // The export quotes the name holding a comma and writes Limit with two decimals.
    EXPECT_TRUE(before.at("accounts").contains("18,\"SHAH & SONS, KOLKATA\",7,0,18,1250.50,10,"));
    EXPECT_TRUE(before.at("accounts").contains(",12.3456,"));

    // A second database on the same engine; its master tables are emptied so the import starts
    // from nothing.
    test::TestDatabase other(GetParam());
    ASSERT_TRUE(other.available());
    data::Database& empty = other.db();
    for (const char* table : {"Parm_Parm", "Acct_Mast", "Bsgr_Mast", "Acct_Type"})
        empty.exec(QString("DELETE FROM ") + table);
    // The order matters: types and groups come before accounts, whose rows name type 10, group 14
    // and main account 18.
    for (const char* what : {"types", "groups", "accounts", "gardens", "grades"}) {
        const auto result = masters::importCsv(empty, what, before.at(what));
        ASSERT_TRUE(result.ok) << what << ": "
                               << (result.problems.empty()
                                       ? ""
                                       : result.problems.front().reason.toStdString());
        // unchanged 0 means every row went in as new.
        EXPECT_EQ(result.unchanged, 0);
    }
    const auto after = exports(empty);
    for (const auto& [what, text] : before)
        EXPECT_EQ(after.at(what).toStdString(), text.toStdString()) << what.toStdString();
    EXPECT_EQ(count(empty, "Acct_Mast"), count(db(), "Acct_Mast"));
    // The contact column left unset on the source stays null after the round trip.
    EXPECT_TRUE(empty.scalar("SELECT Cont_Prsn FROM Acct_Mast WHERE Code_Ac = 19").isNull());
    // The leading space survives export and import.
    EXPECT_EQ(data::text(empty.scalar("SELECT Add2 FROM Acct_Mast WHERE Code_Ac = 18")),
              " FLOOR 2, BLOCK B");
    EXPECT_EQ(data::text(empty.scalar("SELECT Add1 FROM Acct_Mast WHERE Code_Ac = 1")), "");

    // The same file again finds every row already there.
    const auto again = masters::importCsv(db(), "accounts", before.at("accounts"));
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.inserted, 0);
    EXPECT_EQ(again.unchanged, int(count(db(), "Acct_Mast")));
}

TEST_P(CsvTransfer, ABadFileIsRefusedWholeWithEveryFault) {
    const QString file =
        "Code_Ac,Ac_Name,Gr_Code,Ac_Type,Limit,City\n"
        "30,GOOD ONE,7,2,100.5,KOLKATA\n"                                             // 2
        "31,BAD NUMBER,seven,2,,\n"                                                   // 3
        "32,UNKNOWN GROUP,55,2,,\n"                                                   // 4
        "33,UNKNOWN TYPE,7,42,,\n"                                                    // 5
        "30,DUPLICATE IN FILE,7,2,,\n"                                                // 6
        "2,CLASH WITH DATABASE,7,2,,\n"                                               // 7
        "34,\"A NAME THAT IS FAR TOO LONG FOR THE NAME COLUMN OF ACCOUNTS\",7,2,,\n"  // 8
        "35,BAD AMOUNT,7,2,12.3.4,\n"                                                 // 9
        "36,\"MULTI\nLINE\",7,2,,\n"                                                  // 10-11
        "37,TOO FEW FIELDS,7\n"                                                       // 12
        "38,,7,2,,\n"                                                                 // 13
        "39,LONG CITY,7,2,,\"A CITY WITH A VERY LONG NAME\"\n";                       // 14
    // Taken before the import to show that not even the good line is inserted.
    const qint64 accounts = count(db(), "Acct_Mast");
    const auto result = masters::importCsv(db(), "accounts", file);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.inserted, 0);
    // Problems come in line order, one per faulty record; the field count 6 comes from the header,
    // and the multi-line record is reported at its first line, 10.
    struct Expected {
        int line;
        const char* reason;
    } expected[] = {
        {3, "bad number in Gr_Code: \"seven\""},
        {4, "unknown group code 55"},
        {5, "unknown type code 42"},
        {6, "duplicate Code_Ac 30 (also on line 2)"},
        {7, "Code_Ac 2 already exists in the database with other values"},
        {8, "Ac_Name is longer than 50 characters"},
        {9, "bad amount in Limit: \"12.3.4\""},
        {10, "Ac_Name holds the control character U+000A"},  // a name is one line
        {12, "expected 6 fields, found 3"},
        {13, "Ac_Name is empty"},
        {14, "City is longer than 20 characters"},
    };
    ASSERT_EQ(result.problems.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(result.problems[i].line, expected[i].line);
        EXPECT_EQ(result.problems[i].reason, expected[i].reason);
    }
    EXPECT_EQ(count(db(), "Acct_Mast"), accounts);
    EXPECT_FALSE(db().exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = 30"));
}

TEST_P(CsvTransfer, HeadersAndTableRules) {
    // Each case must give at least one problem; only the first reason is compared.
    struct Case {
        const char* what;
        const char* file;
        const char* reason;
    } cases[] = {
        {"types", "Tr_Code,Tr_Nam\n10,X\n",
         "wrong header: unknown column \"Tr_Nam\"; the columns of types are Tr_Code,Tr_Name"},
        {"types", "Tr_Code\n10\n", "wrong header: the required column Tr_Name is missing"},
        {"types", "Tr_Code,Tr_Name,TR_CODE\n", "wrong header: column Tr_Code is named twice"},
        {"types", "", "the file is empty; the first line must name the columns"},
        {"types", "Tr_Code,Tr_Name\n10,broker\n",
         "Tr_Name \"BROKER\" already exists in the database under Tr_Code 1"},
        {"types", "Tr_Code,Tr_Name\n10,NEW\n11,new\n",
         "duplicate Tr_Name \"NEW\" (also on line 2)"},
        {"types", "Tr_Code,Tr_Name\n0,ZERO\n", "Tr_Code must be a positive whole number"},
        {"groups", "Gr_Code,Gr_Name,Gr_Type\n30,X,7\n", "Gr_Type must be from 1 to 6"},
        {"groups", "Gr_Code,Gr_Name,Gr_Type,Gr_Under\n30,X,1,77\n",
         "unknown group code 77 in Gr_Under"},
        {"gardens", "Code_Gard,Gard_Code,Gard_Name\n1,ABCDE,X\n",
         "Gard_Code is longer than 4 characters"},
        {"grades", "Code_Grad,Grad_Code,Grad_Name\n1,BOP1,X\n",
         "Grad_Code may hold only letters, space, ( ) and -"},
        {"accounts", "Code_Ac,Ac_Name,Gr_Code,Ac_Type,Status\n40,X,7,2,5\n",
         "Status must be 0 (main), 1 (sub) or 2 (other)"},
        {"accounts", "Code_Ac,Ac_Name,Gr_Code,Ac_Type,Mcode\n40,X,7,2,41\n",
         "unknown main account code 41"},
        {"stock", "A\n",
         "unknown table stock; use one of accounts, types, groups, gardens, grades"},
    };
    for (const Case& c : cases) {
        const auto result = masters::importCsv(db(), c.what, c.file);
        EXPECT_FALSE(result.ok) << c.file;
        ASSERT_FALSE(result.problems.empty()) << c.file;
        EXPECT_EQ(result.problems.front().reason, c.reason) << c.file;
    }
    // The refused type files left the nine seed types as they were.
    EXPECT_EQ(count(db(), "Acct_Type"), 9);

    // A group without a parent is its own parent; a sub account may name a main account of
    // the same file; columns come in any order and may be left out.
    ASSERT_TRUE(masters::importCsv(db(), "groups", "Gr_Name,Gr_Code,Gr_Type\nNEW GROUP,30,2\n").ok);
    // Gr_Under was left out, so the group becomes its own parent, 30.
    EXPECT_EQ(masters::findGroup(db(), 30)->Gr_Under, 30);
    // Sub account 41 names main account 40, which comes later in the same file, and the import
    // still accepts it.
    const auto accounts = masters::importCsv(
        db(), "accounts",
        "Code_Ac,Ac_Name,Gr_Code,Ac_Type,Status,Mcode\n41,SUB,30,2,1,40\n40,MAIN,30,2,0,40\n");
    EXPECT_TRUE(accounts.ok);
    EXPECT_EQ(accounts.inserted, 2);
}

TEST_P(CsvTransfer, FiguresBeyondTheirColumnsAndControlCharactersAreRefused) {
    // Shared header start; each case appends one more column and its value.
    const QString accounts = "Code_Ac,Ac_Name,Gr_Code,Ac_Type,";
    struct Case {
        const char* what;
        QString file;
        int line;
        const char* reason;
    } cases[] = {
        // 3e9 written out: once stored as it stood.
        {"accounts", accounts + "Duedays\n40,X,7,2,3000000000\n", 2,
         "Duedays must be from 0 to 999"},
        {"accounts", accounts + "Duedays\n40,X,7,2,-1\n", 2, "Duedays must be from 0 to 999"},
        {"accounts", accounts + "Pin\n40,X,7,2,99999999\n", 2, "Pin must be from 0 to 9999999"},
        {"accounts", accounts + "Mcode\n40,X,7,2,2147483648\n", 2,
         "Mcode must be from 0 to 2147483647"},
        {"accounts", "Code_Ac,Ac_Name,Gr_Code,Ac_Type\n2147483648,X,7,2\n", 2,
         "Code_Ac must be from 1 to 2147483647"},
        {"accounts", accounts + "Limit\n40,X,7,2,10000000000000\n", 2,
         "Limit must be from 0.00 to 9999999999999.99"},
        {"accounts", accounts + "Limit\n40,X,7,2,-5\n", 2,
         "Limit must be from 0.00 to 9999999999999.99"},
        {"accounts", accounts + "Dep_Prc\n40,X,7,2,100\n", 2, "Dep_Prc must be from 0.00 to 99.99"},
        {"accounts", accounts + "City\n40,X,7,2,\"KOL\tKATA\"\n", 2,
         "City holds the control character U+0009"},
        {"accounts", "Code_Ac,Ac_Name,Gr_Code,Ac_Type\n40,\"A" + QString(QChar(0)) + "B\",7,2\n", 2,
         "Ac_Name holds the control character U+0000"},
        {"groups", "Gr_Code,Gr_Name,Gr_Type,Gr_Under\n30,X,1,99999999999\n", 2,
         "Gr_Under must be from 0 to 2147483647"},
        {"gardens", "Code_Gard,Gard_Code,Gard_Name\n1,AB,\"ESTATE\x1b\"\n", 2,
         "Gard_Name holds the control character U+001B"},
        {"types", "Tr_Code,Tr_Name\n5000000000,X\n", 2, "Tr_Code must be from 1 to 2147483647"},
    };
    // Every table's export is taken before the cases and compared after each refusal to show
    // nothing was written.
    const QStringList before = [&] {
        QStringList all;
        for (const QString& what : masters::csvTables()) all << masters::exportCsv(db(), what).text;
        return all;
    }();
    for (const Case& c : cases) {
        const auto result = masters::importCsv(db(), c.what, c.file);
        EXPECT_FALSE(result.ok) << c.reason;
        ASSERT_EQ(result.problems.size(), 1u) << c.reason;
        EXPECT_EQ(result.problems.front().line, c.line) << c.reason;
        EXPECT_EQ(result.problems.front().reason, c.reason);
        QStringList after;
        for (const QString& what : masters::csvTables())
            after << masters::exportCsv(db(), what).text;
        EXPECT_EQ(after, before) << c.reason;
    }
    // The edges themselves are taken.
    const auto edges = masters::importCsv(
        db(), "accounts",
        accounts +
            "Duedays,Pin,Limit,Dep_Prc\n2147483647,EDGE,7,2,999,9999999,9999999999999.99,"
            "99.99\n");
    EXPECT_TRUE(edges.ok) << (edges.problems.empty() ? "" : edges.problems[0].reason.toStdString());
}

// Instantiates every CsvTransfer TEST_P for both database engines.
QUILL_ON_BOTH_ENGINES(CsvTransfer);

}  // namespace
