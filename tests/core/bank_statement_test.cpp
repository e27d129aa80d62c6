/*
 * Checks how bank statements are read. The amount and date parsers are run on tables of texts.
 * importStatement is then run on each engine through the three shipped profiles, covering
 * duplicate lines on reimport, files refused with their line and column, and profiles saved,
 * checked and guessed from a sample file. The fixture fills report and money books and imports
 * into bank kBank. csv writes a small statement into the test database's folder, and stored counts
 * every Bank_Stmt row, so a refused import must leave it at zero.
 */
#include "vouchers/bank_statement.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/bank_books.h"
#include "support/report_books.h"
#include "support/test_database.h"

using namespace quill;
using data::Money;
using vouchers::BankProfile;
using vouchers::StatementImport;

namespace {

QString fixture(const char* name) { return test::bankFixture(name); }

TEST(BankAmounts, AsBanksWriteThem) {
    const struct {
        const char* text;
        // A null value marks text the parser must refuse.
        const char* value;  // nullptr: not an amount
    } cases[] = {
        {"1,50,000.00", "150000"}, {"-250.5", "-250.5"},        {"(250.50)", "-250.5"},
        {"1,000.00 Cr", "1000"},   {"1,000.00Dr", "-1000"},     {"+12", "12"},
        {"12O.00", nullptr},       {"12.00.00", nullptr},       {"ABC", nullptr},
        {"1.23456", nullptr},      {"\u20B9 2,500.00", "2500"},
    };
    // Accepted forms, traced: Indian grouping 1,50,000.00 gives 150000, and parentheses or a
    // trailing Dr make an amount negative while Cr keeps it positive, with or without a space. A
    // leading rupee sign is dropped. A letter O for a zero, a second point, or five decimals give
    // no amount.
    for (const auto& c : cases) {
        const auto m = vouchers::parseBankAmount(c.text);
        if (!c.value) {
            EXPECT_FALSE(m) << c.text;
            continue;
        }
        ASSERT_TRUE(m) << c.text;
        EXPECT_EQ(*m, Money::val(c.value)) << c.text;
    }
    // Blank text gives no amount but sets the flag, so a caller can tell an empty cell from a bad
    // one.
    bool empty = false;
    EXPECT_FALSE(vouchers::parseBankAmount("  ", &empty));
    EXPECT_TRUE(empty);
}

TEST(BankDates, InTheFormatsBanksUse) {
    const struct {
        const char* text;
        const char* format;
        QDate date;
    } cases[] = {
        {"15 Jan 2024", "dd MMM yyyy", {2024, 1, 15}},
        {"15 JAN 2024", "dd MMM yyyy", {2024, 1, 15}},
        {"15/01/24", "dd/MM/yy", {2024, 1, 15}},
        {"15-01-2024", "dd-MM-yyyy", {2024, 1, 15}},
        {"2024-01-15", "yyyy-MM-dd", {2024, 1, 15}},
        {"2024-01-15", "dd/MM/yy", {2024, 1, 15}},
        {"45306", "dd-MM-yyyy", {2024, 1, 15}},
        {"31 Feb 2024", "dd MMM yyyy", {}},
        {"15.01.2024", "dd-MM-yyyy", {}},
    };
    // Month names match in any case, ISO text is read even when the format says dd/MM/yy, and a
    // bare number also yields the case's date. A 31st of February gives an invalid date, and dots
    // where the format has dashes are refused.
    for (const auto& c : cases)
        EXPECT_EQ(vouchers::parseBankDate(c.text, c.format), c.date) << c.text;
}

class BankStatementImport : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // A skipped engine returns before any books are filled.
        if (IsSkipped()) return;
        books = test::fillReportBooks(db(), 4);
        test::fillMoneyBooks(db(), books);
    }
    BankProfile profile(int code) { return *vouchers::bankProfile(db(), code); }
    StatementImport import(const QString& path, int code) {
        return vouchers::importStatement(db(), 1, kBank, path, profile(code));
    }
    qint64 stored() { return data::toInt(db().scalar("SELECT COUNT(*) FROM Bank_Stmt")); }
    // A CSV of the first profile's columns with `lines` below its header.
    QString csv(const QString& name, const QString& lines,
                const QString& header =
                    "Txn Date,Value Date,Description,Ref No./Cheque No.,Debit,Credit,Balance") {
        const QString path = testDatabase().folder() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((header + "\n" + lines).toUtf8());
        return path;
    }

    static constexpr qint64 kBank = test::MoneyBooks::kBank;
    test::ReportBooks books;
};

TEST_P(BankStatementImport, EachShippedProfileReadsItsBanksFile) {
    const struct {
        const char* file;
        int profile;
    } files[] = {{"sbi_debit_credit.csv", 1}, {"sbi_signed.xlsx", 2}, {"sbi_drcr.xls", 3}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        db().exec("DELETE FROM Bank_Stmt");
        // Each file goes through its own profile, codes 1 to 3, and all must give the same 13
        // lines. The first line's 30000.50 deposit brings the balance to 80000.50, so the opening
        // balance was 50000.00. The thirteen amounts sum to -3910.00, ending at 46090.00, and
        // withdrawals come out negative, as -5200.25 shows.
        const StatementImport r = import(fixture(f.file), f.profile);
        ASSERT_TRUE(r.ok) << r.fault.text().toStdString();
        EXPECT_EQ(r.read, 13);
        EXPECT_EQ(r.added, 13);
        const auto lines = vouchers::statementLines(db(), 1, kBank, {}, {});
        ASSERT_EQ(lines.size(), 13u);
        EXPECT_EQ(lines[0].Tr_Date, QDate(2003, 4, 7));
        EXPECT_EQ(lines[0].Amt, Money::val("30000.50"));
        EXPECT_EQ(lines[0].Balance, Money::val("80000.50"));
        EXPECT_EQ(lines[6].Ref_No, "400104");
        EXPECT_EQ(lines[6].Amt, Money::val("-5200.25"));
        EXPECT_EQ(lines[9].Narration, "CHG: SMS ALERT CHARGES");
        EXPECT_EQ(lines[12].Balance, Money::val("46090.00"));
        Money sum;
        for (const auto& l : lines) sum += l.Amt;
        EXPECT_EQ(sum, Money::val("-3910.00"));
    }
}

TEST_P(BankStatementImport, ReimportAddsNothingAndAnOverlapOnlyItsNewLines) {
    ASSERT_TRUE(import(fixture("sbi_debit_credit.csv"), 1).ok);
    // The same statement read from another format is recognised line for line: all 13 are already
    // held and none is added.
    const StatementImport again = import(fixture("sbi_drcr.xls"), 3);
    ASSERT_TRUE(again.ok) << again.fault.text().toStdString();
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.already, 13);
    // The last two lines of May and a new one; two identical charges of one day are two lines.
    const StatementImport overlap =
        import(csv("june.csv",
                   "13 May 2003,,CHQ RETURN 400101,,\"2,500.00\",,\"58,090.00\"\n"
                   "22 May 2003,,TO CHQ 400108,400108,\"12,000.00\",,\"46,090.00\"\n"
                   "02 Jun 2003,,CHG: ATM,,10.00,,\"46,080.00\"\n"
                   "02 Jun 2003,,CHG: ATM,,10.00,,\"46,070.00\"\n"),
               1);
    // The two May lines are already stored. The two identical ATM charges of one day, whose
    // balances differ, are both added: 13 + 2 = 15 lines.
    ASSERT_TRUE(overlap.ok) << overlap.fault.text().toStdString();
    EXPECT_EQ(overlap.added, 2);
    EXPECT_EQ(overlap.already, 2);
    EXPECT_EQ(stored(), 15);
}

TEST_P(BankStatementImport, AFaultyFileIsRefusedWithItsLineAndColumnAndNothingIsWritten) {
    const QString good = "07 Apr 2003,,BY CLEARING,,,\"30,000.50\",\"80,000.50\"\n";
    const struct {
        const char* name;
        QString header;
        QString lines;
        int line;
        const char* column;
        const char* says;
    } cases[] = {
        {"wrong_columns.csv",
         "Txn Date,Value Date,Description,Ref No./Cheque No.,Withdrawal,Credit,Balance", good, 1,
         "Debit", "not in the header row"},
        {"bad_date.csv",
         {},
         good + "31 Apr 2003,,TO CHQ,1,10.00,,\"80,490.50\"\n",
         3,
         "Txn Date",
         "\"31 Apr 2003\" is not a date written dd MMM yyyy"},
        {"broken_balance.csv",
         {},
         good + "08 Apr 2003,,TO CHQ,1,10.00,,\"80,500.50\"\n",
         3,
         "Balance",
         "the balance 80500.50 does not follow from 80000.50 on line 2"},
        {"text_amount.csv",
         {},
         good + "08 Apr 2003,,TO CHQ,1,1O.00,,\"80,490.50\"\n",
         3,
         "Debit",
         "\"1O.00\" is not an amount"},
        {"both_sides.csv",
         {},
         good + "08 Apr 2003,,TO CHQ,1,10.00,5.00,\"80,490.50\"\n",
         3,
         "Debit",
         "both a withdrawal and a deposit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StatementImport r = c.header.isEmpty() ? import(csv(c.name, c.lines), 1)
                                                     : import(csv(c.name, c.lines, c.header), 1);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.fault.line, c.line);
        EXPECT_EQ(r.fault.column, c.column);
        EXPECT_TRUE(r.fault.message.contains(c.says)) << r.fault.message.toStdString();
        EXPECT_TRUE(r.fault.text().startsWith(QString(c.name) + ", line "))
            << r.fault.text().toStdString();
        EXPECT_EQ(stored(), 0);
    }
    // A spreadsheet that is not one.
    const StatementImport notXlsx = import(csv("statement.xlsx", good), 2);
    EXPECT_FALSE(notXlsx.ok);
    EXPECT_TRUE(notXlsx.fault.message.contains(".xlsx")) << notXlsx.fault.text().toStdString();
    const StatementImport notXls = import(csv("statement.xls", good), 3);
    EXPECT_FALSE(notXls.ok);
    EXPECT_TRUE(notXls.fault.message.contains(".xls")) << notXls.fault.text().toStdString();
    EXPECT_EQ(stored(), 0);
}

TEST_P(BankStatementImport, AProfileIsAddedAndChecked) {
    BankProfile p;
    p.Prof_Name = "hdfc bank";
    p.Date_Col = "Date";
    p.Date_Format = "dd/MM/yy";
    p.Amount_Kind = vouchers::AmountKind::DebitCredit;
    p.Debit_Col = "Withdrawal Amt.";
    // With debit-and-credit amounts both columns are needed, so a blank credit column is refused.
    EXPECT_EQ(vouchers::saveBankProfile(db(), p), "Debit And Credit Columns Blank Not Valid");
    p.Credit_Col = "Deposit Amt.";
    EXPECT_EQ(vouchers::saveBankProfile(db(), p), "");
    // The saved profile takes the code after the three shipped ones, and lookup by name finds it
    // written in another case.
    EXPECT_EQ(p.Prof_Code, 4);
    EXPECT_EQ(vouchers::bankProfileNamed(db(), "HDFC Bank")->Credit_Col, "Deposit Amt.");
    BankProfile twin = p;
    // With its code cleared, the same profile saves as a new one, and the repeated name is
    // refused.
    twin.Prof_Code = 0;
    EXPECT_EQ(vouchers::saveBankProfile(db(), twin), "Duplicate Entry");
}

// A new profile from a bank's sample file: its header found and its columns guessed.
TEST_P(BankStatementImport, ANewProfileIsGuessedFromASampleFile) {
    const QString path =
        csv("hdfc.csv", "01/04/03,NEFT CR,UTR123,01/04/03,,\"1,000.00\",\"51,000.00\"\n",
            "Date,Narration,Chq./Ref.No.,Value Dt,Withdrawal Amt.,Deposit "
            "Amt.,Closing Balance");
    int row = -1;
    vouchers::StatementFault fault;
    // sampleHeader reports the header's row index through row, counted from 0. guessProfile then
    // maps the header texts to the profile's columns.
    const QStringList header = vouchers::sampleHeader(path, row, fault);
    EXPECT_EQ(row, 0);
    BankProfile p = vouchers::guessProfile(header);
    EXPECT_EQ(p.Date_Col, "Date");
    EXPECT_EQ(p.Narr_Col, "Narration");
    EXPECT_EQ(p.Ref_Col, "Chq./Ref.No.");
    EXPECT_EQ(p.Value_Col, "Value Dt");
    EXPECT_EQ(p.Amount_Kind, vouchers::AmountKind::DebitCredit);
    EXPECT_EQ(p.Debit_Col, "Withdrawal Amt.");
    EXPECT_EQ(p.Credit_Col, "Deposit Amt.");
    EXPECT_EQ(p.Balance_Col, "Closing Balance");
    // Name and date format are not guessed, so they are set before saving. The guessed profile
    // then imports its sample's one line.
    p.Prof_Name = "HDFC BANK";
    p.Date_Format = "dd/MM/yy";
    ASSERT_EQ(vouchers::saveBankProfile(db(), p), "");
    const StatementImport r = import(path, p.Prof_Code);
    ASSERT_TRUE(r.ok) << r.fault.text().toStdString();
    EXPECT_EQ(r.added, 1);
    // The shipped statements' headers are found below the bank's particulars.
    vouchers::sampleHeader(fixture("sbi_drcr.xls"), row, fault);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(vouchers::guessProfile(vouchers::sampleHeader(fixture("sbi_drcr.xls"), row, fault))
                  .Amount_Kind,
              vouchers::AmountKind::DrCr);
}

QUILL_ON_BOTH_ENGINES(BankStatementImport);

}  // namespace
