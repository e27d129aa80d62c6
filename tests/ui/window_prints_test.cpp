// The Print buttons of the bank and cash receipts, the stock damage and the account sale: what
// reaches the printer (a stand-in for lp keeps it) is the document the core writes for the
// voucher shown.

#include <QFile>
#include <QTemporaryDir>

#include "money_window_fixture.h"
#include "reports/account_books.h"
#include "reports/receipt_by_voucher.h"
#include "reports/report_run.h"
#include "reports/text_channel.h"
#include "support/stock_books.h"
#include "ui/vouchers/frm_bank.h"
#include "ui/vouchers/frm_cash.h"
#include "ui/vouchers/frm_con_status.h"
#include "ui/vouchers/frm_stok_aduj.h"

using namespace quill;
using namespace quill::test;

namespace {

const QString kNoRecord = "Not On Proper Record Print Not Possible";
const QString kAsk = "Do You Want To Print The Voucher ?";

// Stand-ins for lp and lpstat: one printer "EPSON_LX"; lp keeps the file it is given, or, when
// told, is interrupted before the queue takes the job.
struct PrintQueue {
    QTemporaryDir dir;
    PrintQueue() {
        write("lp", "for last; do :; done\ncat \"$last\" > '" + dir.filePath("data") + "'\n");
        write("lpstat", "echo 'EPSON_LX accepting requests since Mon 01 Jan 2024'\n");
        reports::setPrintPrograms(dir.filePath("lp"), dir.filePath("lpstat"));
    }
    ~PrintQueue() { reports::setPrintPrograms({}, {}); }
    void write(const QString& name, const QString& body) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\n" + body).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    void interrupt() { write("lp", "kill -TERM $$\n"); }
    QByteArray printed() const {
        QFile f(dir.filePath("data"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

void clickPrint(QWidget* w) {
    auto* print = w->findChild<QPushButton*>("CmdPrint");
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(waitFor([&] { return print->isVisible() && print->isEnabled(); }));
    QTest::mouseClick(print, Qt::LeftButton);
}

vouchers::CashBankRow receiptRow(qint64 account, const char* amount, const char* letter,
                                 const char* narration = "AGAINST BILLS") {
    vouchers::CashBankRow r;
    r.Code_Ac = account;
    r.Vch_Amt = data::Money::val(amount);
    r.Vch_Desc = narration;
    r.Vch_Desc1 = "10-05-2004";
    r.Chq_No = "445566";
    r.Print = letter;
    return r;
}

}  // namespace

// ---- bank and cash receipts ----

// Without a voucher there is nothing to print: said in a box titled with the caption, no
// question asked.
TEST_F(MoneyWindow, ReceiptPrintWithoutAVoucherIsRefused) {
    for (const QString& book : {vouchers::kBankBook, vouchers::kCashBook}) {
        PrintQueue queue;
        if (book == vouchers::kBankBook)
            open<ui::FrmBank>(vouchers::kReceipt);
        else
            open<ui::FrmCash>(vouchers::kReceipt);
        messages.clear();
        clickPrint(w.get());
        ASSERT_EQ(messages.texts(), QStringList{kNoRecord}) << book.toStdString();
        EXPECT_EQ(messages.messages().front().title, w->windowTitle());
        EXPECT_EQ(messages.messages().front().icon, QMessageBox::Information);
        EXPECT_TRUE(queue.printed().isEmpty());
    }
}

// Print on a bank receipt asks; No sends nothing, Yes sends the money receipts of this voucher
// only (not those of another voucher, nor its row not marked for a receipt).
TEST_F(MoneyWindow, BankReceiptPrintSendsTheReceiptsOfTheVoucherShown) {
    PrintQueue queue;
    storeCashBank(vouchers::kBankBook, vouchers::kReceipt, "6", QDate(2004, 5, 2), kStateBank,
                  {receiptRow(kPackers, "900.00", "Y")});
    const qint64 serial =
        storeCashBank(vouchers::kBankBook, vouchers::kReceipt, "7", QDate(2004, 5, 3), kStateBank,
                      {receiptRow(kBlenders, "1500.00", "Y"), receiptRow(kEstates, "20.00", "N")});
    open<ui::FrmBank>(vouchers::kReceipt);
    ASSERT_EQ(text("txt_Vch"), "7");

    messages.setAnswer(QMessageBox::No);
    messages.clear();
    clickPrint(w.get());
    ASSERT_EQ(messages.texts(), QStringList{kAsk});
    EXPECT_EQ(messages.messages().front().buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(queue.printed().isEmpty());

    messages.setAnswer(QMessageBox::Yes);
    messages.clear();
    clickPrint(w.get());
    ASSERT_TRUE(waitFor([&] { return !queue.printed().isEmpty(); }));
    EXPECT_EQ(messages.texts(), QStringList{kAsk});
    const reports::VoucherReceipts expected = reports::voucherReceipts(
        db(), {login().Co_Code, login().Co_Year, vouchers::kBankBook, kStateBank, serial});
    ASSERT_TRUE(expected.ok());
    EXPECT_EQ(queue.printed(), expected.text);
    EXPECT_EQ(queue.printed().count("MONEY RECEIPT"), 1);
    EXPECT_TRUE(queue.printed().contains("Received with thanks from CITY BLENDERS,KOLKATA."));
    EXPECT_TRUE(queue.printed().contains("No :2"));  // voucher 6 holds receipt 1
    EXPECT_FALSE(queue.printed().contains("HILL PACKERS"));
    EXPECT_FALSE(queue.printed().contains("HILL ESTATES"));
}

// A cash receipt prints every receipt of its rows, each on its own form.
TEST_F(MoneyWindow, CashReceiptPrintSendsTheReceiptsOfTheVoucherShown) {
    PrintQueue queue;
    const qint64 serial =
        storeCashBank(vouchers::kCashBook, vouchers::kReceipt, "3", QDate(2004, 5, 4), kPettyCash,
                      {receiptRow(kBlenders, "100.00", "Y"), receiptRow(kPackers, "250.50", "Y")});
    open<ui::FrmCash>(vouchers::kReceipt);
    messages.clear();
    clickPrint(w.get());
    ASSERT_TRUE(waitFor([&] { return !queue.printed().isEmpty(); }));
    EXPECT_EQ(messages.texts(), QStringList{kAsk});
    const reports::VoucherReceipts expected = reports::voucherReceipts(
        db(), {login().Co_Code, login().Co_Year, vouchers::kCashBook, kPettyCash, serial});
    ASSERT_TRUE(expected.ok());
    EXPECT_EQ(queue.printed(), expected.text);
    EXPECT_EQ(queue.printed().count("MONEY RECEIPT"), 2);
    EXPECT_TRUE(queue.printed().contains("HILL PACKERS,SILIGURI. a sum of Rupees Two Hundred\r\n"));
    EXPECT_TRUE(queue.printed().contains("Fifty And Fifty Paise Only on Account."));
}

// A receipt voucher none of whose rows is marked for a receipt says so and sends nothing; a
// job interrupted before the queue took it says the printing was cancelled.
TEST_F(MoneyWindow, ReceiptPrintWithNothingToPrintOrCancelled) {
    PrintQueue queue;
    storeCashBank(vouchers::kCashBook, vouchers::kReceipt, "3", QDate(2004, 5, 4), kPettyCash,
                  {receiptRow(kBlenders, "100.00", "N")});
    open<ui::FrmCash>(vouchers::kReceipt);
    messages.clear();
    clickPrint(w.get());
    ASSERT_EQ(messages.texts(), QStringList({kAsk, reports::kNoReceiptInVoucher}));
    EXPECT_EQ(messages.messages().last().title, "Cash Receipt");
    EXPECT_TRUE(queue.printed().isEmpty());

    storeCashBank(vouchers::kCashBook, vouchers::kReceipt, "4", QDate(2004, 5, 5), kPettyCash,
                  {receiptRow(kBlenders, "100.00", "Y")});
    open<ui::FrmCash>(vouchers::kReceipt);
    ASSERT_EQ(text("txt_Vch"), "4");
    queue.interrupt();
    messages.clear();
    clickPrint(w.get());
    ASSERT_EQ(messages.texts(), QStringList({kAsk, "User Cancelled the printing"}));
    EXPECT_TRUE(queue.printed().isEmpty());
}

// ---- stock damage and account sale ----

namespace {

struct StockWindowPrints : ::testing::Test {
    test::TestDatabase database{data::Dialect::SQLite};
    app::Session session{database.db(), data::DataFolder(database.folder())};
    test::StockBooks books;
    ui::MessageRecorder messages;
    PrintQueue queue;
    std::unique_ptr<ui::VoucherForm> w;

    void SetUp() override {
        books = test::fillStockBooks(database.db());
        app::LoginInfo& l = session.login();
        l.Co_Code = books.Co_Code;
        l.Co_Name = "PLOVER TEA TRADERS";
        l.Co_Year = books.Co_Year;
        l.Op_Date = books.Op_Date;
        l.Cl_Date = books.Cl_Date;
        l.Report_Date = QDate(2004, 3, 31);
        l.Uid = 1;
        l.Usr_Name = "ADMINISTRATOR";
    }
    template <class Window>
    void open() {
        w = std::make_unique<Window>(session);
        ASSERT_TRUE(showWindow(w.get()));
    }
    // The report `code` of the document `number`, as the report form prints it.
    QByteArray document(const QString& code, const QString& number) {
        const reports::ReportRequest r = reports::voucherPrintRequest(
            code, books.Co_Code, books.Co_Year, 0, number, QDate(2004, 3, 31));
        const reports::ReportRun run = reports::runReport(database.db(), r);
        EXPECT_TRUE(run.ok()) << run.refusal.message.toStdString();
        return reports::textOf(run);
    }
    // Print answered No, then Yes: what reached the printer.
    QByteArray printNoThenYes() {
        messages.setAnswer(QMessageBox::No);
        messages.clear();
        clickPrint(w.get());
        EXPECT_EQ(messages.texts(), QStringList{kAsk});
        EXPECT_TRUE(queue.printed().isEmpty());
        messages.setAnswer(QMessageBox::Yes);
        messages.clear();
        clickPrint(w.get());
        EXPECT_TRUE(waitFor([&] { return !queue.printed().isEmpty(); }));
        EXPECT_EQ(messages.texts(), QStringList{kAsk});
        return queue.printed();
    }
};

}  // namespace

TEST_F(StockWindowPrints, StockDamagePrintSendsTheVoucherShown) {
    open<ui::FrmStok_Aduj>();
    ASSERT_EQ(w->findChild<QLineEdit*>("txt_Vch")->text(), "1");
    const QByteArray printed = printNoThenYes();
    EXPECT_EQ(printed, document("STDEMAGE", "1"));
    EXPECT_TRUE(printed.contains("Stock Damage Report"));
    EXPECT_TRUE(printed.contains("Vch No. 1"));

    // While a voucher is entered there is nothing to print.
    w->addVoucher();
    EXPECT_FALSE(w->findChild<QPushButton*>("CmdPrint")->isEnabled());
}

TEST_F(StockWindowPrints, AccountSalePrintSendsTheSaleAccountShown) {
    open<ui::FrmCon_Status>();
    ASSERT_EQ(w->findChild<QLineEdit*>("txt_acno")->text(), "AS/1");
    const QByteArray printed = printNoThenYes();
    EXPECT_EQ(printed, document("ACSALE", "AS/1"));
    // The statement and the annexure of its ten lots.
    EXPECT_EQ(printed.count("SALE ACCOUNT"), 1);
    EXPECT_EQ(printed.count("Sale Account No.: AS/1 Dt.: 15-08-2003"), 2);
    EXPECT_TRUE(printed.contains("Encl. Annexure"));
}

// No voucher of the year, or an account sale not yet made: nothing to print.
TEST_F(StockWindowPrints, PrintWithoutAVoucherIsRefused) {
    database.db().exec("UPDATE Con_Status SET Ac_No = '' WHERE Co_Code = 1");
    struct Case {
        const char* window;
        int company;
    };
    for (const Case c :
         {Case{"FrmStok_Aduj", 2}, Case{"FrmCon_Status", 2}, Case{"FrmCon_Status", 1}}) {
        session.login().Co_Code = c.company;
        if (QString(c.window) == "FrmStok_Aduj")
            open<ui::FrmStok_Aduj>();
        else
            open<ui::FrmCon_Status>();
        messages.clear();
        clickPrint(w.get());
        ASSERT_EQ(messages.texts(), QStringList{kNoRecord}) << c.window << " " << c.company;
        EXPECT_EQ(messages.messages().front().title, w->windowTitle());
        EXPECT_TRUE(queue.printed().isEmpty());
    }
}
