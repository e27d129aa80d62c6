#include <gtest/gtest.h>

#include "reports/account_books.h"
#include "reports/amount_words.h"
#include "reports/report_run.h"
#include "support/report_books.h"
#include "support/test_database.h"
#include "vouchers/cash_bank.h"

using namespace quill;
using data::Money;
using reports::RowLink;
using reports::RowSet;
using test::MoneyBooks;
using test::ReportBooks;

namespace {

class ReportsBooksTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        books = test::fillReportBooks(db(), 8);
        test::fillMoneyBooks(db(), books);
    }
    // An account's ledger balance up to a date, straight from the ledger (debit positive).
    Money ledgerBalance(qint64 code, const QDate& upTo) {
        return Money::fromVariant(db().scalar(
            "SELECT COALESCE(SUM(CASE WHEN Sign = -1 THEN Amt ELSE -Amt END), 0) FROM Ledr_Data "
            "WHERE Co_Code = ? AND Code_Ac = ? AND Vch_Date <= ?",
            {books.Co_Code, code, data::dateValue(upTo)}));
    }
    // The book's closing balance: its opening line and every line after it.
    static Money closing(const RowSet& s) {
        Money m;
        for (const auto& r : s.rows)
            m += r.values[size_t(s.index("Receipt"))].asMoney() -
                 r.values[size_t(s.index("Payment"))].asMoney();
        return m;
    }
    reports::ReportRequest request(const QString& code) const {
        reports::ReportRequest r;
        r.code = code;
        r.Co_Code = books.Co_Code;
        r.Co_Year = books.Co_Year;
        r.fromDate = books.Op_Date;
        r.toDate = QDate(2003, 5, 31);
        r.reportDate = QDate(2003, 6, 1);
        r.destination = reports::Destination::Printer;
        return r;
    }

    ReportBooks books;
};

}  // namespace

// The view holds every money row of a book: its own vouchers, journals on either side and
// the vouchers of other books that name it as the party.
TEST_P(ReportsBooksTest, TranViewHoldsEveryMoneyRowOfABook) {
    struct Case {
        int src;
        int rows;
        Money sum;  // Sign1 * Vch_Amt
    };
    const std::vector<Case> cases = {
        {1, 2 + 7 + 1 + 1,
         Money::fromRaw(250000000 + 50005000 + 180000000) -
             Money::fromRaw(10000000 * 28 + 2500 * 7) - Money::fromInt(12000)},
        {2, 1, -Money::fromInt(150)},
        {3, 1, -Money::fromInt(2500)},
        {4, 2, -Money::fromInt(8000) + Money::fromInt(10000)},
    };
    for (const Case& c : cases) {
        const auto rows = db().rows(
            "SELECT COUNT(*), SUM(Sign1 * Vch_Amt) FROM TRAN WHERE Co_Code = ? AND Cb_Code = ? "
            "AND Src = ?",
            {books.Co_Code, MoneyBooks::kBank, c.src});
        EXPECT_EQ(data::toInt(rows.front().value(0)), c.rows) << c.src;
        EXPECT_EQ(Money::fromVariant(rows.front().value(1)), c.sum) << c.src;
    }
    // The columns of the books: the other account, narration and letter columns.
    const auto returned = db().rows(
        "SELECT Code_Ac, Desc1, Ref_No, Bank_Name, Pay_At, Type FROM TRAN WHERE Co_Code = ? AND "
        "Cb_Code = ? AND Src = 3",
        {books.Co_Code, MoneyBooks::kBank});
    EXPECT_EQ(data::toInt(returned.front().value("Code_Ac")), ReportBooks::kOther);
    EXPECT_EQ(data::text(returned.front().value("Desc1")).trimmed(), "Cheque 400101 returned");
    EXPECT_EQ(data::toInt(returned.front().value("Ref_No")), 0);
    EXPECT_EQ(data::toInt(returned.front().value("Type")), 7);
}

// The book's opening and closing agree with the book account's ledger, for every month
// boundary, for both banks and the cash account.
TEST_P(ReportsBooksTest, BookBalancesEqualTheLedgerBalances) {
    for (const qint64 book : {MoneyBooks::kBank, MoneyBooks::kBank2, MoneyBooks::kCash}) {
        for (const QDate& from : {QDate(2003, 4, 1), QDate(2003, 4, 16), QDate(2003, 5, 1)}) {
            const QDate to(2003, 5, 31);
            EXPECT_EQ(reports::moneyBookOpening(db(), books.Co_Code, books.Co_Year, book, from),
                      ledgerBalance(book, from.addDays(-1)))
                << book << " " << from.toString().toStdString();
            const RowSet s =
                reports::moneyBookRows(db(), books.Co_Code, books.Co_Year, book, from, to);
            EXPECT_EQ(closing(s), ledgerBalance(book, to)) << book;
        }
    }
    // The bank's own figures: 50000 opening, and in April and May every kind of row.
    const RowSet s = reports::moneyBookRows(db(), books.Co_Code, books.Co_Year, MoneyBooks::kBank,
                                            books.Op_Date, QDate(2003, 5, 31));
    ASSERT_EQ(s.rows.size(), 1u + 11u + 1u + 1u + 2u);
    EXPECT_EQ(s.rows[0].values[size_t(s.index("Receipt"))].asMoney(), Money::fromInt(50000));
    EXPECT_EQ(closing(s), Money::fromRaw(500000000 + 250000000 + 50005000 + 180000000 - 280017500 -
                                         120000000 - 1500000 - 25000000 - 80000000 + 100000000));
    // Lines link to their vouchers: a bank payment by book and side, a journal by serial.
    bool payment = false, journal = false;
    for (const auto& r : s.rows) {
        if (r.link.Book == "B" && r.link.Side == "D") payment = true;
        if (r.link.kind == RowLink::Kind::Voucher && r.link.Type == 7) journal = true;
    }
    EXPECT_TRUE(payment);
    EXPECT_TRUE(journal);
}

// A cash receipt and a cash payment of one day carry the same number (each side keeps its own
// series) and the same row number: the book lists the receipt first on both engines, so the
// running balance of its lines is the same everywhere.
TEST_P(ReportsBooksTest, ReceiptBeforePaymentOfTheSameNumber) {
    app::LoginInfo admin;
    admin.Uid = app::LoginInfo::kAdministratorUid;
    admin.Usr_Name = app::LoginInfo::kAdministratorName;
    admin.Co_Code = books.Co_Code;
    admin.Co_Year = books.Co_Year;
    admin.Op_Date = books.Op_Date;
    admin.Cl_Date = books.Cl_Date;
    const QDate day(2003, 5, 20);
    // The payment is saved first, so the order of the rows in the table is not the answer.
    for (const QString& sign : {vouchers::kPayment, vouchers::kReceipt}) {
        vouchers::CashBankVoucher v;
        v.Co_Code = books.Co_Code;
        v.Co_Year = books.Co_Year;
        v.Type = vouchers::kCashBook;
        v.Sign = sign;
        v.Vch_Date = day;
        v.Cb_Code = MoneyBooks::kCash;
        v.Vch = "0009";
        vouchers::CashBankRow r;
        r.Code_Ac = 3;
        r.Vch_Amt = Money::fromInt(sign == vouchers::kReceipt ? 500 : 300);
        r.Vch_Desc = sign == vouchers::kReceipt ? "Sale of gunny" : "Cartage";
        v.rows = {r};
        const auto saved = vouchers::saveCashBank(db(), admin, v, vouchers::CashBankMode::Add);
        ASSERT_TRUE(saved.ok()) << saved.error->message.toStdString();
    }
    const RowSet s =
        reports::moneyBookRows(db(), books.Co_Code, books.Co_Year, MoneyBooks::kCash, day, day);
    ASSERT_EQ(s.rows.size(), 3u);  // the opening line and the two vouchers
    auto cell = [&](size_t row, const char* field) {
        return s.rows[row].values[size_t(s.index(field))];
    };
    EXPECT_EQ(cell(1, "Vch").asText(), "0009");
    EXPECT_EQ(cell(1, "Receipt").asMoney(), Money::fromInt(500));
    EXPECT_EQ(cell(2, "Vch").asText(), "0009");
    EXPECT_EQ(cell(2, "Payment").asMoney(), Money::fromInt(300));
}

TEST_P(ReportsBooksTest, BookListsAndJournalBookSelectTheirRows) {
    struct Case {
        const char* code;
        size_t lines;
        const char* title;
    };
    const std::vector<Case> cases = {
        {"BOOKLIST1", 3, "BANK RECEIPT LIST 01/04/2003 TO 31/05/2003"},
        {"BOOKLIST2", 9, "BANK PAYMENT LIST 01/04/2003 TO 31/05/2003"},
        {"BOOKLIST3", 1, "CASH RECEIPT LIST 01/04/2003 TO 31/05/2003"},
        {"BOOKLIST4", 2, "CASH PAYMENT LIST 01/04/2003 TO 31/05/2003"},
        {"JVBK", 4, "Journal Book From 01/04/2003 TO 31/05/2003"},
    };
    for (const Case& c : cases) {
        const reports::ReportRun run = reports::runReport(db(), request(c.code));
        ASSERT_TRUE(run.ok()) << c.code << run.refusal.message.toStdString();
        ASSERT_TRUE(run.document);
        EXPECT_EQ(run.document->rows().rows.size(), c.lines) << c.code;
        EXPECT_EQ(run.document->formulas().Title, c.title) << c.code;
    }
}

TEST_P(ReportsBooksTest, TextLedgerFollowsThePrintedBook) {
    reports::ReportRequest r = request("LEDR");
    r.variant = "Range";
    r.codeFrom = "30";
    r.codeTo = "32";
    r.fromDate = QDate(2003, 5, 1);
    const reports::ReportRun run = reports::runReport(db(), r);
    ASSERT_TRUE(run.ok()) << run.refusal.message.toStdString();
    const QString t = QString::fromLatin1(run.text);
    EXPECT_TRUE(run.text.startsWith("\x1b!\x01"));
    EXPECT_TRUE(t.contains("Ledger Report From 01-05-2003 to 31-05-2003"));
    EXPECT_TRUE(t.contains("\x1b!\x18STATE BANK OF INDIA,KOLKATA\x1b!\x01"));
    // BANK CHARGES has only an April row: heading, opening balance and totals.
    EXPECT_TRUE(
        t.contains("01-05-2003 Opening Balance                                  150.00 Dr\r\n"))
        << t.toStdString();
    EXPECT_TRUE(t.contains(
        "           Transaction Total :                              150.00          0.00\r\n"));
    EXPECT_FALSE(run.text.contains('\x0c'));  // one page

    // Type: the bank accounts (type 6); All: every account, on pages with form feeds.
    r.variant = "Type";
    r.accountType = 6;
    const QString banks = QString::fromLatin1(reports::runReport(db(), r).text);
    EXPECT_TRUE(banks.contains("UCO BANK"));
    EXPECT_FALSE(banks.contains("BANK CHARGES"));
    r.variant = "All";
    const reports::ReportRun all = reports::runReport(db(), r);
    EXPECT_TRUE(all.text.contains("SHREE TEA HOUSE"));
    EXPECT_GE(all.text.count('\x0c'), 1);
    // Nothing selected.
    r.variant = "Range";
    r.codeFrom = "700";
    r.codeTo = "800";
    EXPECT_EQ(reports::runReport(db(), r).refusal.message, "No Record To Print");
}

// An account whose debits and credits are equal gets no closing line, but its totals.
TEST_P(ReportsBooksTest, BalancedLedgerPrintsNoClosingLine) {
    reports::ReportRequest r = request("LEDR");
    r.variant = "Range";
    r.codeFrom = r.codeTo = "1";  // CASH: 8000 in, 1950 out... then a balancing payment
    db().exec("UPDATE Ledr_Data SET Amt = ? WHERE Co_Code = ? AND Code_Ac = 1 AND Sign = 1",
              {qint64(data::Money::fromInt(8000).raw()), books.Co_Code});
    const QString t = QString::fromLatin1(reports::runReport(db(), r).text);
    EXPECT_TRUE(t.contains("Transaction Total")) << t.toStdString();
    EXPECT_FALSE(t.contains("Closing Balance"));
}

TEST_P(ReportsBooksTest, PaymentVoucherSpansPagesAndCopies) {
    reports::ReportRequest r = request("BPMT");
    r.account = MoneyBooks::kBank;
    r.codeFrom = "1";
    r.codeTo = "1";
    r.copies = 2;
    const reports::ReportRun run = reports::runReport(db(), r);
    ASSERT_TRUE(run.ok()) << run.refusal.message.toStdString();
    EXPECT_TRUE(
        run.text.startsWith(QByteArray("\x1b"
                                       "C\x00\x06",
                                       4)));
    // Seven entries: two pages a copy, the total carried from the first to the second.
    EXPECT_EQ(run.text.count('\x0c'), 4);
    EXPECT_EQ(run.text.count("B/F ..."), 2);
    EXPECT_EQ(run.text.count("C/F ..."), 2);
    EXPECT_EQ(run.text.count("BANK PAYMENT VOUCHER"), 4);
    EXPECT_TRUE(run.text.contains("             TOTAL :  |      28001.75       28001.75 |"));

    // Missing inputs and an empty range.
    struct Case {
        const char* code;
        qint64 account;
        const char* from;
        const char* to;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"BPMT", 0, "1", "1", "Please Select Book Account..."},
        {"CPMT", MoneyBooks::kCash, "", "1", "Please Enter Proper Voucher Range..."},
        {"BPMT", MoneyBooks::kBank, "7", "9", "No record found to print"},
        {"JVCH", 0, "5", "9", "No record found to print"},
        {"BNBK", 0, "", "", "Please Select Book Account..."},
    };
    for (const Case& c : cases) {
        reports::ReportRequest q = request(c.code);
        q.account = c.account;
        q.codeFrom = c.from;
        q.codeTo = c.to;
        EXPECT_EQ(reports::runReport(db(), q).refusal.message, c.message) << c.code;
    }
}

TEST_P(ReportsBooksTest, CashAndJournalVouchersPrint) {
    reports::ReportRequest r = request("CPMT");
    r.account = MoneyBooks::kCash;
    r.codeFrom = r.codeTo = "1";
    const QString cash = QString::fromLatin1(reports::runReport(db(), r).text);
    EXPECT_TRUE(cash.contains("| To: CASH")) << cash.toStdString();
    EXPECT_TRUE(cash.contains("Rupees :  One Thousand Nine Hundred Fifty Only."));
    r = request("JVCH");
    r.codeFrom = "1";
    r.codeTo = "2";
    const QString jv = QString::fromLatin1(reports::runReport(db(), r).text);
    EXPECT_EQ(jv.count("JOURNAL VOUCHER"), 2);
    EXPECT_TRUE(jv.contains("NET VOUCHER AMOUNT :  |"));
    EXPECT_TRUE(jv.contains("Dept. Head"));
}

TEST(AmountInWords, ShortForm) {
    const std::vector<std::pair<qint64, const char*>> cases = {
        {0, ""},
        {10000, " One Only"},
        {120000, " Twelve Only"},
        {19500000, " One Thousand Nine Hundred Fifty Only"},
        {123456789, " Twelve Thousand Three Hundred Fourty Five And sixty Eight Paise Only"},
        {1234567890000,
         " Twelve Crores Thirty Four Lacs Fifty Six Thousand Seven Hundred Eighty "
         "Nine Only"},
        {1000000000, " One Lacs Only"},
        {500, " Five Paise Only"},
    };
    // The vouchers print each word after a space: " Rupees :  " + the words.
    for (const auto& [raw, words] : cases) {
        const QString got = reports::amountInWordsShort(Money::fromRaw(raw));
        EXPECT_EQ(got.isEmpty() ? std::string() : " " + got.toStdString(), words) << raw;
    }
}

QUILL_ON_BOTH_ENGINES(ReportsBooksTest);
