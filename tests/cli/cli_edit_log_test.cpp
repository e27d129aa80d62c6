/*
 * Tests the edit log through the tool: the EDITLOG report and its filters, audit verify on the
 * sealed log, the lock date that blocks imports, and the reason needed to move that date back.
 * SetUp writes a company, an account and a purchase by plain SQL, then changes and deletes them.
 * It then gives each Edit_Log row still without a Hash a fixed time, user and workstation, so the
 * golden files match on every run. report runs EDITLOG for company 1, year 04-05, with a fixed
 * report date and returns the bytes of the written file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/commands.h"
#include "cli/golden_files.h"
#include "data/book_lock.h"
#include "data/database.h"
#include "data/edit_log.h"
#include "data/schema.h"

using namespace quill;

using quill::test::expectGolden;

namespace {

struct CliRun {
    int rc = -1;
    QString out;
    QString err;
};

// Company 1 "TEST TRADERS" 04-05; a purchase written, changed and deleted by SQL as a tool
// would (rows the program seals later), their times set while they are still unsealed so that
// the report's bytes stay the same from day to day.
class CliEditLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data::Database db(data::ConnectionSpec::parse(path()));
        data::ensureSchema(db);
        db.exec(
            "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) VALUES (1, "
            "'04-05', 'TEST TRADERS', '2004-04-01', '2005-03-31')");
        db.exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type) VALUES "
            "(101, 'HILL ESTATES', 5, '0', 101, 3)");
        db.exec(
            "INSERT INTO Purchase (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Pbill_No, Code_Ac, "
            "Tot_Amt) VALUES (1, '04-05', 1, '0001', '2004-05-10', 'HB-77', 101, 4020000)");
        // The stored totals 4020000 and 4820000 show in the report as 402.00 and 482.00.
        db.exec("UPDATE Purchase SET Tot_Amt = 4820000, Pbill_No = 'HB-78' WHERE Vch_No = 1");
        db.exec("UPDATE Acct_Mast SET City = 'SILIGURI' WHERE Code_Ac = 101");
        db.exec("DELETE FROM Purchase WHERE Vch_No = 1");
        // Rows get 10:00, 10:01 and so on in Log_Id order. A braced list is evaluated left to
        // right, so minute has already been incremented when it is compared. The third row (10:02)
        // therefore gets RAVI and every other row gets ASHA.
        int minute = 0;
        for (const QSqlRecord& r : db.rows("SELECT Log_Id FROM Edit_Log WHERE Hash IS NULL "
                                           "ORDER BY Log_Id"))
            db.exec(
                "UPDATE Edit_Log SET Changed_At = ?, User_Name = ?, Workstation = ? WHERE "
                "Log_Id = ?",
                {QString("2004-05-10 10:%1:00.000").arg(minute++, 2, 10, QChar('0')),
                 minute == 3 ? "RAVI" : "ASHA", "DESK-1", r.value(0)});
    }
    QString path() const { return QDir(m_dir.path()).filePath("Quill.db"); }
    CliRun run(const QStringList& args) {
        CliRun r;
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        r.rc = cli::run(QStringList{"--data-dir", m_dir.path()} + args, out, err);
        out.flush();
        err.flush();
        return r;
    }
    // The extra options follow the fixed arguments. An unreadable output file gives empty bytes.
    QByteArray report(const QStringList& options, const QString& format) {
        const QString out = QDir(m_dir.path()).filePath("EDITLOG." + format);
        const CliRun r =
            run(QStringList{"report", "EDITLOG", "--company", "1", "--year", "04-05",
                            "--report-date", "31-05-2004", "--format", format, "--out", out} +
                options);
        EXPECT_EQ(r.rc, 0) << r.err.toStdString();
        QFile f(out);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(CliEditLogTest, ReportShowsEveryChangeOldAndNew) {
    // Every row is stamped 10-05-2004, so this one-day window takes the whole log.
    const QByteArray all = report({"--from", "10-05-2004", "--to", "10-05-2004"}, "text");
    expectGolden(all, "editlog.txt");
    EXPECT_TRUE(all.contains("Tot_Amt")) << all.toStdString();
    EXPECT_TRUE(all.contains("402.00"));
    EXPECT_TRUE(all.contains("482.00"));
    const QByteArray csv =
        report({"--from", "10-05-2004", "--to", "10-05-2004", "--table", "Acct_Mast"}, "csv");
    expectGolden(csv, "editlog_table.csv");
    EXPECT_TRUE(csv.contains("SILIGURI"));
    EXPECT_FALSE(csv.contains("HB-77"));
    const QByteArray ravi =
        report({"--from", "10-05-2004", "--to", "10-05-2004", "--user", "ravi"}, "csv");
    EXPECT_TRUE(ravi.contains("RAVI"));
    EXPECT_FALSE(ravi.contains("ASHA"));
    // Another day: nothing.
    EXPECT_FALSE(report({"--from", "11-05-2004", "--to", "11-05-2004"}, "csv").contains("ASHA"));
}

TEST_F(CliEditLogTest, AuditVerifyPassesThenNamesTheAlteredRow) {
    const CliRun good = run({"audit", "verify"});
    EXPECT_EQ(good.rc, 0) << good.err.toStdString();
    EXPECT_TRUE(good.out.startsWith("Edit log verified: ")) << good.out.toStdString();
    {
        data::Database db(data::ConnectionSpec::parse(path()));
        // Log_Keep_U is dropped before seal 4's Changes are rewritten. verify then answers with
        // code 1 and names row 4.
        db.exec("DROP TRIGGER Log_Keep_U");
        db.exec(
            "UPDATE Edit_Log SET Changes = REPLACE(Changes, '4820000', '4020001') WHERE "
            "Seal_No = 4");
    }
    const CliRun bad = run({"audit", "verify"});
    EXPECT_EQ(bad.rc, 1);
    EXPECT_TRUE(bad.err.contains("Edit log row 4 ")) << bad.err.toStdString();
    EXPECT_TRUE(bad.err.contains("altered"));
}

TEST_F(CliEditLogTest, LockRefusesTheImportAndMovingBackNeedsAReason) {
    // With the books locked up to 31-05-2004, a journal dated 20-05-2004 must be refused.
    CliRun r = run({"lock", "--company", "1", "--upto", "31-05-2004"});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Books Are Locked Up To 31-05-2004 (company 1)\n");

    const QString file = QDir(m_dir.path()).filePath("vouchers.json");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"company": 1, "year": "04-05", "vouchers": [{"kind": "journal",
        "date": "2004-05-20", "account": 101, "side": "Debit", "rows": [{"account": 1,
        "amount": "10.00"}]}]})");
    f.close();
    const CliRun imported = run({"import", "vouchers", file});
    EXPECT_NE(imported.rc, 0);
    EXPECT_TRUE((imported.out + imported.err).contains("Books Are Locked Up To 31-05-2004"))
        << imported.err.toStdString();
    {
        data::Database db(data::ConnectionSpec::parse(path()));
        // No Trnj_Data row means no part of the refused import was written.
        EXPECT_FALSE(db.exists("SELECT 1 FROM Trnj_Data"));
    }

    // Moving the lock date earlier without --reason gives code 1. With a reason it succeeds and
    // leaves an Op 'E' row in Edit_Log holding the reason.
    r = run({"lock", "--company", "1", "--upto", "30-04-2004"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "Give The Reason For Moving The Lock Date Back\n");
    r = run({"lock", "--company", "1", "--upto", "30-04-2004", "--reason", "bill typed twice"});
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    data::Database db(data::ConnectionSpec::parse(path()));
    EXPECT_EQ(data::lockDate(db, 1), QDate(2004, 4, 30));
    EXPECT_TRUE(
        db.exists("SELECT 1 FROM Edit_Log WHERE Op = 'E' AND Table_Name = ? AND Changes "
                  "LIKE ?",
                  {"Lock Date Moved Back", "%bill typed twice%"}));
}

TEST_F(CliEditLogTest, ReportOfOneVoucherTakesItsHistoryOnly) {
    // The voucher filter keeps the purchase's whole history, old bill number and new amount alike,
    // but not the account's change.
    const QByteArray purchase = report(
        {"--from", "10-05-2004", "--to", "10-05-2004", "--voucher", "purchase", "--vch-no", "1"},
        "csv");
    EXPECT_TRUE(purchase.contains("HB-77")) << purchase.toStdString();
    EXPECT_TRUE(purchase.contains("482.00"));
    EXPECT_FALSE(purchase.contains("SILIGURI"));  // the account's change is not the voucher's
    // "Purchase" is accepted as well as "purchase", since report expects code 0. Voucher 2 has no
    // history, so HB-77 is absent.
    EXPECT_FALSE(report({"--from", "10-05-2004", "--to", "10-05-2004", "--voucher", "Purchase",
                         "--vch-no", "2"},
                        "csv")
                     .contains("HB-77"));

    // An unknown voucher kind is refused with the list of kinds, and a kind without --vch-no is
    // refused too.
    const CliRun unknown = run({"report", "EDITLOG", "--company", "1", "--year", "04-05",
                                "--voucher", "Invoice", "--vch-no", "1", "--format", "csv"});
    EXPECT_NE(unknown.rc, 0);
    EXPECT_TRUE(unknown.err.contains("--voucher Purchase|")) << unknown.err.toStdString();
    const CliRun noNumber = run({"report", "EDITLOG", "--company", "1", "--year", "04-05",
                                 "--voucher", "Purchase", "--format", "csv"});
    EXPECT_NE(noNumber.rc, 0);
    EXPECT_TRUE(noNumber.err.contains("--vch-no")) << noNumber.err.toStdString();
}
