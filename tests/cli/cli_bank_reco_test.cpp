/*
 * Tests the tool's statement import, reconciliation, BRS report and narration rules. Before every
 * test the fixture fills a fresh Quill.db with the bank books from tests/support. Each test then
 * calls the tool through run, with --data-dir set to that folder. importFile always targets
 * company 1 and bank 30. brs writes the reconciliation statement as on 31-05-2003 in a given
 * format and returns its bytes. Reconcile only proposes matches and records them with --accept, so
 * the report test accepts first.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/commands.h"
#include "cli/golden_files.h"
#include "data/database.h"
#include "data/schema.h"
#include "support/bank_books.h"

using namespace quill;

using quill::test::expectGolden;

namespace {

struct CliRun {
    int rc = -1;
    QString out;
    QString err;
};

// The money books (tests/support/bank_books.h) and the statements of their bank 30.
class CliBankRecoTest : public ::testing::Test {
  protected:
    // SetUp writes straight into the file, and its Database object is gone before any test runs
    // the tool.
    void SetUp() override {
        data::Database db(data::ConnectionSpec::parse(QDir(m_dir.path()).filePath("Quill.db")));
        data::ensureSchema(db);
        test::fillBankBooks(db);
    }
    CliRun run(const QStringList& args) {
        CliRun r;
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        r.rc = cli::run(QStringList{"--data-dir", m_dir.path()} + args, out, err);
        out.flush();
        err.flush();
        return r;
    }
    CliRun importFile(const QString& file) {
        return run(
            {"import", "statement", "--company", "1", "--bank", "30", test::bankFixture(file)});
    }
    // The report goes into the data folder under a name taken from the format. A file that cannot
    // be opened gives empty bytes, which the callers' checks then fail on.
    QByteArray brs(const QString& format) {
        const QString out = QDir(m_dir.path()).filePath("BRS." + format);
        const CliRun r =
            run({"report", "BRS", "--company", "1", "--year", "03-04", "--account", "30", "--as-on",
                 "31-05-2003", "--report-date", "31-05-2003", "--format", format, "--out", out});
        EXPECT_EQ(r.rc, 0) << r.err.toStdString();
        QFile f(out);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir m_dir;
};

}  // namespace

// The same 13 statement lines come in three file layouts. After the CSV adds them, the XLS and
// XLSX add none, so lines already imported are recognised whatever the layout.
TEST_F(CliBankRecoTest, ImportsEachBanksFileByTheProfileItsHeaderFits) {
    CliRun r = importFile("sbi_debit_credit.csv");
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              "Read 13 lines of sbi_debit_credit.csv through the profile DEBIT AND CREDIT "
              "COLUMNS: 13 added, 0 imported before\n");
    r = importFile("sbi_drcr.xls");
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              "Read 13 lines of sbi_drcr.xls through the profile AMOUNT WITH DR/CR: 0 added, 13 "
              "imported before\n");
    r = importFile("sbi_signed.xlsx");
    EXPECT_TRUE(r.out.contains("SIGNED AMOUNT: 0 added, 13 imported before"))
        << r.out.toStdString();
}

TEST_F(CliBankRecoTest, AFaultyFileIsRefusedAndNothingImported) {
    const QString path = QDir(m_dir.path()).filePath("bad.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "Txn Date,Value Date,Description,Ref No./Cheque No.,Debit,Credit,Balance\n"
        "07 Apr 2003,,BY CLEARING,,,\"30,000.50\",\"80,000.50\"\n"
        "08 Apr 2003,,TO CHQ,1,TEN,,\"80,490.50\"\n");
    f.close();
    const CliRun r = run({"import", "statement", "--company", "1", "--bank", "30", path});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err,
              "bad.csv, line 3, column \"Debit\": \"TEN\" is not an amount\nNothing was "
              "imported from " +
                  path + "\n");
}

// Every proposal accepted: the BRS as on 31-05-2003 leaves the planted differences, and its
// bank balance is the statement's, 46,090.00.
TEST_F(CliBankRecoTest, TheReconciliationStatementAgreesWithTheBank) {
    ASSERT_EQ(importFile("sbi_debit_credit.csv").rc, 0);
    // Without --accept, reconcile only lists proposals, and its count line reports all 13 lines
    // still unmatched.
    const CliRun shown = run({"reconcile", "--company", "1", "--bank", "30"});
    EXPECT_TRUE(
        shown.out.contains("07-04-2003 30000.50 = voucher 0001 05-04-2003 25000.00, "
                           "voucher 0001 05-04-2003 5000.50: the 2 rows of voucher 0001 "
                           "add up to it"))
        << shown.out.toStdString();
    EXPECT_TRUE(shown.out.contains("11 proposals; 13 of 13 statement lines unmatched before"))
        << shown.out.toStdString();
    const CliRun accepted = run({"reconcile", "--company", "1", "--bank", "30", "--accept"});
    EXPECT_TRUE(accepted.out.contains("11 matches accepted")) << accepted.out.toStdString();
    // The text and CSV forms are also compared with golden files. 46090.00 is the bank's balance
    // and 57348.75 the books' balance on the same day.
    const QByteArray text = brs("text");
    expectGolden(text, "brs.txt");
    EXPECT_TRUE(text.contains("Balance as per bank statement on 31-05-2003")) << text.toStdString();
    EXPECT_FALSE(text.contains("Difference"));
    const QByteArray csv = brs("csv");
    expectGolden(csv, "brs.csv");
    EXPECT_TRUE(csv.contains("Balance as per bank,,46090.00")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("Balance as per books on 31-05-2003,,57348.75")) << csv.toStdString();
    // The xlsx and pdf forms are checked only for being non-empty and for the PDF header.
    EXPECT_FALSE(brs("xlsx").isEmpty());
    EXPECT_TRUE(brs("pdf").startsWith("%PDF"));
}

// The narration rules a user keeps: added, shown with their account, proposing a voucher for the
// bank's own charge, and deleted; a rule to an unknown account is refused.
TEST_F(CliBankRecoTest, KeepsTheNarrationRulesThatProposeAnAccount) {
    ASSERT_EQ(importFile("sbi_debit_credit.csv").rc, 0);
    // Account 999 does not exist, so the rule is refused with return code 1.
    CliRun r = run({"bank", "rules", "--company", "1", "--add", "XYZ", "--account", "999"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "Account Not Found\n");
    r = run({"bank", "rules", "--company", "1", "--add", "CHG:", "--account", "32"});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("Rule 1 added\n1  every bank  \"CHG:\" -> 32 "))
        << r.out.toStdString();
    // With the "CHG:" rule to account 32, reconcile proposes a new voucher for the bank's charge
    // line. After the rule is deleted, that proposal is gone.
    const CliRun shown = run({"reconcile", "--company", "1", "--bank", "30"});
    EXPECT_TRUE(shown.out.contains("a new voucher: narration holds \"CHG:\""))
        << shown.out.toStdString();
    r = run({"bank", "rules", "--company", "1", "--delete", "1"});
    EXPECT_EQ(r.out, "Rule 1 deleted\n");
    EXPECT_FALSE(
        run({"reconcile", "--company", "1", "--bank", "30"}).out.contains("a new voucher"));
}
