/*
 * Tests how the receipts of one cash or bank voucher are picked and written. SetUp seeds two
 * companies for 04-05, two book accounts and two parties, then Tran_Data rows that each differ
 * from the chosen voucher in one key: voucher, book, book account, company, year, sign, print flag
 * or receipt number. voucherReceiptRows yields the selected rows, and voucherReceipts yields the
 * printed text, which must equal what the PRECEIPT report prints for the same receipt numbers.
 */
#include "reports/receipt_by_voucher.h"

#include <gtest/gtest.h>

#include "data/money.h"
#include "reports/report_run.h"
#include "support/test_database.h"

using namespace quill;
using data::Money;

namespace {

class ReceiptByVoucherTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // A skipped engine has no database to seed, so SetUp stops here.
        if (IsSkipped()) return;
        for (int co : {1, 2})
            db().exec(
                "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Co_City, Op_Date, Cl_Date) "
                "VALUES (?, '04-05', ?, 'SILIGURI', ?, ?)",
                {co, co == 1 ? "TEST TRADERS" : "OTHER TRADERS", data::dateValue(QDate(2004, 4, 1)),
                 data::dateValue(QDate(2005, 3, 31))});
        // Accounts 601 and 602 serve as book accounts (Cb_Code) in the rows below, 201 and 202 as
        // the parties.
        account(601, "STATE BANK OF INDIA", 6);
        account(602, "UNITED BANK", 6);
        account(201, "CITY BLENDERS", 2);
        account(202, "HILL PACKERS", 2);
        // Bank receipt 1 of the State Bank: a receipt, a row given no number, one not to be
        // printed.
        row(1, "04-05", "B", "C", 601, 1, 1, 201, "1500.00", "Y", 7);
        row(1, "04-05", "B", "C", 601, 1, 2, 202, "200.00", "Y", 0);
        row(1, "04-05", "B", "C", 601, 1, 3, 202, "300.00", "N", 0);
        // Another voucher, a row of the same number under another bank, the cash book's
        // receipt 1 (one row without a number), another company, another year, a payment.
        row(1, "04-05", "B", "C", 601, 2, 1, 201, "400.00", "Y", 8);
        row(1, "04-05", "B", "C", 602, 1, 4, 201, "1000.00", "Y", 10);
        row(1, "04-05", "C", "C", 1, 1, 1, 201, "600.00", "Y", 9);
        row(1, "04-05", "C", "C", 1, 1, 2, 202, "700.00", "Y", 0);
        row(2, "04-05", "B", "C", 601, 1, 1, 201, "800.00", "Y", 7);
        row(1, "03-04", "B", "C", 601, 1, 1, 201, "1100.00", "Y", 7);
        row(1, "04-05", "B", "D", 601, 1, 1, 201, "900.00", "Y", 7);
    }
    void account(int code, const char* name, int type) {
        db().exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, City) "
            "VALUES (?, ?, 7, '0', ?, ?, 'SILIGURI')",
            {code, QString(name), code, type});
    }
    // Every row shares cheque number 445566, the same description and the date 10-05-2004; Vch is
    // the voucher number as text, and refNo fills Ref_No, where 0 is a row given no receipt
    // number.
    void row(int co, const char* year, const char* book, const char* sign, int bookAccount,
             int vchNo, int srNo, int party, const char* amount, const char* print, int refNo) {
        db().exec(
            "INSERT INTO Tran_Data (Co_Code, Co_Year, Type, Sign, Cb_Code, Vch_No, Vch, "
            "Vch_Date, Sr_No, Code_Ac, Chq_No, Vch_Amt, Vch_Desc, Vch_Desc1, Print, Ref_No) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '445566', ?, 'AGAINST BILLS', '10-05-2004', "
            "?, ?)",
            {co, QString(year), QString(book), QString(sign), bookAccount, vchNo,
             QString::number(vchNo), data::dateValue(QDate(2004, 5, 10)), srNo, party,
             Money::val(amount).toVariant(), QString(print), refNo});
    }
    // Returns the amounts of the rows selected for v in the order voucherReceiptRows gives them,
    // so the cases check order as well as membership.
    QStringList amounts(const reports::ReceiptVoucher& v) {
        QStringList out;
        for (const QSqlRecord& r : reports::voucherReceiptRows(db(), v))
            out << Money::fromVariant(r.value("Vch_Amt")).toString(2);
        return out;
    }
};

}  // namespace

// Only the rows of the one voucher are its receipts: not another voucher's, another book's or
// book account's, another company's or year's, nor a payment's; a bank row without a receipt
// number is left out, a cash row is not.
TEST_P(ReceiptByVoucherTest, SelectsOnlyTheVouchersOwnReceipts) {
    struct Case {
        const char* what;
        reports::ReceiptVoucher voucher;
        QStringList amounts;
    };
    // Voucher keys are company, year, book type, book account and voucher number. The cash book's
    // voucher 1 yields both of its rows, the unnumbered one included, while the bank voucher
    // yields only its numbered, printable row.
    const std::vector<Case> cases = {
        {"the bank receipt", {1, "04-05", "B", 601, 1}, {"1500.00"}},
        {"another voucher", {1, "04-05", "B", 601, 2}, {"400.00"}},
        {"another bank account", {1, "04-05", "B", 602, 1}, {"1000.00"}},
        {"the cash book", {1, "04-05", "C", 1, 1}, {"600.00", "700.00"}},
        {"the bank in the cash book", {1, "04-05", "C", 601, 1}, {}},
        {"another company", {2, "04-05", "B", 601, 1}, {"800.00"}},
        {"another year", {1, "03-04", "B", 601, 1}, {"1100.00"}},
        {"a voucher that is not there", {1, "04-05", "B", 601, 9}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(amounts(c.voucher), c.amounts) << c.what;
}

// The voucher's receipts are written as the receipt document writes them for their numbers.
TEST_P(ReceiptByVoucherTest, WritesTheReceiptDocumentOfTheVoucher) {
    // The bank voucher's one printable, numbered receipt is number 7, so a PRECEIPT run over codes
    // 7 to 7 for the same company and year must produce identical text.
    const reports::VoucherReceipts bank = reports::voucherReceipts(db(), {1, "04-05", "B", 601, 1});
    ASSERT_TRUE(bank.ok()) << bank.refusal.message.toStdString();
    EXPECT_EQ(bank.count, 1);
    reports::ReportRequest range;
    range.code = "PRECEIPT";
    range.Co_Code = 1;
    range.Co_Year = "04-05";
    range.codeFrom = "7";
    range.codeTo = "7";
    range.destination = reports::Destination::Printer;
    range.copies = 1;
    range.reportDate = QDate(2005, 3, 31);
    const reports::ReportRun run = reports::runReport(db(), range);
    ASSERT_TRUE(run.ok()) << run.refusal.message.toStdString();
    EXPECT_EQ(bank.text, run.text);
    EXPECT_EQ(bank.text.count("MONEY RECEIPT"), 1);
    // The bank receipt carries the cheque number and date from its row; the cash receipts below
    // have no cheque line.
    EXPECT_TRUE(bank.text.contains("by chq./DD No.445566 On 10-05-2004 on Account."));

    const reports::VoucherReceipts cash = reports::voucherReceipts(db(), {1, "04-05", "C", 1, 1});
    ASSERT_TRUE(cash.ok());
    EXPECT_EQ(cash.text.count("MONEY RECEIPT"), 2);
    EXPECT_FALSE(cash.text.contains("by chq./DD No."));
}

TEST_P(ReceiptByVoucherTest, RefusesAVoucherWithNothingToPrint) {
    // Cash voucher 3 holds only a row marked not to print, so it has nothing to print.
    row(1, "04-05", "C", "C", 1, 3, 1, 201, "50.00", "N", 0);
    const reports::VoucherReceipts none = reports::voucherReceipts(db(), {1, "04-05", "C", 1, 3});
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.refusal.message, reports::kNoReceiptInVoucher);
    EXPECT_TRUE(none.text.isEmpty());
    // Comp_Mast has no row for 03-04, so this voucher is refused with the company message.
    const reports::VoucherReceipts noYear =
        reports::voucherReceipts(db(), {1, "03-04", "B", 601, 1});
    EXPECT_EQ(noYear.refusal.message, reports::report_texts::kChooseCompany);
}

// Instantiates the TEST_P cases above; without it they would not run.
QUILL_ON_BOTH_ENGINES(ReceiptByVoucherTest);
