#include <QFile>
#include <QTemporaryDir>

#include "money_window_fixture.h"
#include "reports/text_channel.h"
#include "ui/vouchers/frm_bank.h"
#include "ui/vouchers/frm_jv.h"

using namespace quill;
using namespace quill::test;

namespace {

// Stand-ins for lp and lpstat: one printer "EPSON_LX"; lp keeps its arguments and the file.
struct PrintQueue {
    QTemporaryDir dir;
    PrintQueue() {
        write("lp", "printf '%s\\n' \"$@\" > '" + dir.filePath("args") + "'\ncat \"$5\" > '" +
                        dir.filePath("data") + "'\n");
        write("lpstat", "echo 'EPSON_LX accepting requests since Mon 01 Jan 2024'\n");
        reports::setPrintPrograms(dir.filePath("lp"), dir.filePath("lpstat"));
    }
    ~PrintQueue() { reports::setPrintPrograms({}, {}); }
    void write(const QString& name, const QString& body) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(("#!/bin/sh\n" + body).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    QByteArray printed() const {
        QFile f(dir.filePath("data"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString args() const {
        QFile f(dir.filePath("args"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

}  // namespace

// Print on a bank payment asks, then sends the payment voucher to the printer unchanged,
// without showing the report form.
TEST_F(MoneyWindow, BankPaymentPrintSendsTheVoucherToThePrinter) {
    PrintQueue queue;
    storeCashBank(vouchers::kBankBook, vouchers::kPayment, "7", QDate(2004, 5, 3), kStateBank,
                  {row(kEstates, "1500.00", "Advance for lots", "445566")});
    open<ui::FrmBank>(vouchers::kPayment);
    auto* print = get<QPushButton>("CmdPrint");
    ASSERT_TRUE(print->isEnabled());
    messages.clear();
    print->click();
    ASSERT_EQ(messages.texts(), QStringList{"Do You Want To Print The Voucher ?"});
    const QByteArray bytes = queue.printed();
    EXPECT_TRUE(
        bytes.startsWith(QByteArray("\x1b"
                                    "C\x00\x06",
                                    4)));
    EXPECT_TRUE(bytes.contains("BANK PAYMENT VOUCHER"));
    EXPECT_TRUE(bytes.contains("Chq No : 445566 Advance for lots"));
    EXPECT_TRUE(bytes.contains("|STATE BANK OF INDIA"));
    EXPECT_TRUE(queue.args().contains("EPSON_LX"));
    for (QWidget* t : QApplication::topLevelWidgets())
        EXPECT_FALSE(t->isVisible() && t->objectName() == "FrmTranRep");

    // No: nothing printed.
    QFile::remove(queue.dir.filePath("data"));
    messages.setAnswer(QMessageBox::No);
    print->click();
    EXPECT_TRUE(queue.printed().isEmpty());
}

TEST_F(MoneyWindow, PrintInAddModeOrWithoutVoucherPrintsNothing) {
    PrintQueue queue;
    open<ui::FrmJv>();
    auto* print = get<QPushButton>("CmdPrint");
    messages.clear();
    print->click();
    EXPECT_EQ(messages.lastText(), "Not On Proper Record Print Not Possible");
    EXPECT_TRUE(queue.printed().isEmpty());
    w->addVoucher();
    EXPECT_FALSE(print->isEnabled());
}

// A receipt's Print does not send the voucher number as a receipt range: it prints the receipts
// of the voucher's own rows, and a voucher none of whose rows has a receipt says so and prints
// nothing (window_prints_test.cpp prints them).
TEST_F(MoneyWindow, ReceiptPrintOfAVoucherWithoutReceiptsPrintsNothing) {
    PrintQueue queue;
    storeCashBank(vouchers::kBankBook, vouchers::kReceipt, "7", QDate(2004, 5, 3), kStateBank,
                  {row(kEstates, "1500.00", "Payment of bills", "445566")});
    open<ui::FrmBank>(vouchers::kReceipt);
    auto* print = get<QPushButton>("CmdPrint");
    ASSERT_TRUE(print->isEnabled());
    messages.clear();
    print->click();
    EXPECT_EQ(messages.texts(), QStringList({"Do You Want To Print The Voucher ?",
                                             "There Is No Receipt To Print In This Voucher..."}));
    EXPECT_TRUE(queue.printed().isEmpty());
}
