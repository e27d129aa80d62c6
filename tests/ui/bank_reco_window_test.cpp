/*
 * Drives the bank reconciliation window by keys, over ready-made books and an imported
 * debit-and-credit statement for bank account 30. SetUp logs in, shows and activates the window,
 * sets the from-date, types the bank code and waits until the statement grid holds 13 lines and
 * has the focus. Helpers find statement lines and book rows by amount in the window's view. They
 * also count distinct match numbers in Bank_Match, which tells the tests when a key action has
 * been written, and save screenshots only when asked to. The tests match lines, make a charge
 * voucher, unmatch, and build an import profile from a sample CSV.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/session.h"
#include "support/bank_books.h"
#include "ui/app_test_support.h"
#include "ui/forms/messages.h"
#include "ui/vouchers/frm_bank_reco.h"

using namespace quill;
using quill::ui::FrmBankReco;

namespace {

// The money books with the debit-and-credit statement of their bank 30, reconciled by keys.
class BankRecoWindow : public ::testing::Test {
  protected:
    // The login is replaced wholesale by bankLogin before the company name and report date are
    // set. The window is built only after this, from the finished session.
    void SetUp() override {
        books = test::fillBankBooks(f.db());
        test::importBankStatement(f.db(), "sbi_debit_credit.csv");
        app::LoginInfo& login = f.session.login();
        login = test::bankLogin(books);
        login.Co_Name = "PLOVER TEA TRADERS";
        login.Report_Date = QDate(2003, 5, 31);
        w = std::make_unique<FrmBankReco>(f.session);
        w->show();
        // The window must be exposed and then active, because the key clicks and hasFocus waits
        // below need keyboard focus.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        lines = w->findChild<QTableWidget*>("Grd_Stmt");
        rows = w->findChild<QTableWidget*>("Grd_Book");
        auto* bank = w->findChild<QLineEdit*>("Txt_Ac_Code");
        // The from-date is set before Return is pressed on the bank code, because that Return is
        // what loads the 13 statement lines.
        w->findChild<QDateEdit*>("DTP_Fdate")->setDate(QDate(2003, 4, 1));
        bank->setFocus();
        QTest::keyClicks(bank, "30");
        QTest::keyClick(bank, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return lines->rowCount() == 13; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return lines->hasFocus(); }));
    }
    void TearDown() override { w.reset(); }

    // Moves the current row of a grid to `row` by the arrow keys.
    void goTo(QTableWidget* grid, int row) {
        // The row is moved one key at a time, so the window sees each change of current row as it
        // would from a clerk.
        grid->setFocus();
        while (grid->currentRow() > row) QTest::keyClick(grid, Qt::Key_Up);
        while (grid->currentRow() < row) QTest::keyClick(grid, Qt::Key_Down);
    }
    // Returns the first view line whose amount equals the given text, used as the grid row, or -1
    // if there is none. rowOf does the same for book rows.
    int lineOf(const char* amount) {
        for (int i = 0; i < int(w->view().lines.size()); ++i)
            if (w->view().lines[size_t(i)].line.Amt == data::Money::val(amount)) return i;
        return -1;
    }
    int rowOf(const char* amount) {
        for (int i = 0; i < int(w->view().rows.size()); ++i)
            if (w->view().rows[size_t(i)].Amt == data::Money::val(amount)) return i;
        return -1;
    }
    // Distinct Match_No values are counted, so a match covering several rows counts once. The
    // tests poll this number because key actions write to the database.
    qint64 matches() {
        return data::toInt(f.db().scalar("SELECT COUNT(DISTINCT Match_No) FROM Bank_Match"));
    }
    // Does nothing unless QUILL_SCREENSHOT_DIR is set, and creates that folder when it is missing.
    void picture(const QString& file) {
        const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        EXPECT_TRUE(w->grab().save(QDir(dir).filePath(file)));
    }

    test::SessionFixture f;
    test::ReportBooks books;
    std::unique_ptr<FrmBankReco> w;
    QTableWidget* lines = nullptr;
    QTableWidget* rows = nullptr;
};

TEST_F(BankRecoWindow, AcceptMatchByHandMakeAChargeVoucherAndUnmatch) {
    ui::MessageRecorder messages;
    // Enter accepts the proposal of the deposit: the two receipts of voucher 0001.
    goTo(lines, lineOf("30000.50"));
    EXPECT_EQ(lines->item(lineOf("30000.50"), 4)->text(), "30,000.50");
    EXPECT_TRUE(w->findChild<QLabel*>("Lbl_Why")->text().contains("the 2 rows of voucher 0001"));
    QTest::keyClick(lines, Qt::Key_Return);
    // Once the deposit is matched, its book row of 25000.00 drops out of the book rows, and column
    // 5 of the line starts with "Matched: ".
    ASSERT_TRUE(QTest::qWaitFor([&] { return matches() == 1; }));
    EXPECT_TRUE(lines->item(lineOf("30000.50"), 5)->text().startsWith("Matched: "));
    EXPECT_EQ(rowOf("25000.00"), -1);
    goTo(lines, lineOf("-8000.00"));
    picture("bank-reconciliation.png");

    // By hand: the service charge against the journal, marked with Space on both sides.
    goTo(lines, lineOf("-150.00"));
    // Space marks the statement line, Tab moves to the book grid, Space marks the journal row, and
    // Alt+M writes them as match 2 with the reason "by hand".
    QTest::keyClick(lines, Qt::Key_Space);
    QTest::keyClick(lines, Qt::Key_Tab);
    ASSERT_TRUE(rows->hasFocus());
    goTo(rows, rowOf("-150.00"));
    QTest::keyClick(rows, Qt::Key_Space);
    QTest::keyClick(w.get(), Qt::Key_M, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return matches() == 2; }));
    EXPECT_EQ(data::text(f.db().scalar("SELECT MAX(Reason) FROM Bank_Match WHERE Match_No = 2")),
              "by hand");
    EXPECT_EQ(data::toDate(f.db().scalar("SELECT Clr_Date FROM Trnj_Data WHERE Code = 30")),
              QDate(2003, 4, 29));

    // The SMS charge becomes a bank payment to BANK CHARGES.
    goTo(lines, lineOf("-59.00"));
    // The dialog is answered by keys once it is up.
    std::function<void()> answer = [&] {
        // Alt+N opens the dialog modally, and keyClick does not return until it closes. This
        // callback therefore runs inside the dialog's event loop, retrying every 20 ms until the
        // dialog is up.
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) {
            QTimer::singleShot(20, answer);
            return;
        }
        auto* account = dialog->findChild<QLineEdit*>("Txt_Ac_Code");
        QTest::keyClicks(account, QString::number(test::MoneyBooks::kCharges));
        EXPECT_EQ(dialog->findChild<QLabel*>("lblAc_name")->text(), "BANK CHARGES");
        // Enter goes on to the narration and to "&Save"; Space presses it.
        QTest::keyClick(account, Qt::Key_Return);
        QTest::keyClick(dialog->findChild<QLineEdit*>("Ac_desc"), Qt::Key_Return);
        QTest::keyClick(dialog->findChild<QPushButton*>("Cmd_Save"), Qt::Key_Space);
        // Never left blocking the test.
        QPointer<QWidget> open = dialog;
        // If the dialog is still open 3 seconds later, it is rejected. The QPointer avoids
        // touching a dialog that has already been deleted.
        QTimer::singleShot(3000, [open] {
            if (open && open->isVisible()) static_cast<QDialog*>(open.data())->reject();
        });
    };
    // The answer is scheduled before Alt+N is pressed, because after that press the test itself is
    // blocked inside the modal dialog.
    QTimer::singleShot(20, answer);
    QTest::keyClick(w.get(), Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return matches() == 3; }));
    // Exactly one bank payment row must exist for account 30: debit sign, the charges account,
    // 59.00, with both the voucher and clear dates on 2003-04-30.
    EXPECT_EQ(data::toInt(f.db().scalar(
                  "SELECT COUNT(*) FROM Tran_Data WHERE Cb_Code = 30 AND Sign = 'D' AND Code_Ac = "
                  "? AND Vch_Amt = ? AND Vch_Date = '2003-04-30' AND Clr_Date = '2003-04-30'",
                  {test::MoneyBooks::kCharges, data::Money::val("59.00").toVariant()})),
              1);
    EXPECT_TRUE(lines->item(lineOf("-59.00"), 5)->text().startsWith("Matched: new voucher "));

    // Delete unmatches the deposit again: its receipts are uncleared once more.
    goTo(lines, lineOf("30000.50"));
    // Delete asks to unmatch, and the recorder keeps the question. The match count returns to 2,
    // the 25000.00 book row comes back, and cheque 123456 has no clear date again.
    QTest::keyClick(lines, Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return matches() == 2; }));
    EXPECT_EQ(messages.lastText(), "Do You Want To Unmatch This Line");
    EXPECT_NE(rowOf("25000.00"), -1);
    EXPECT_FALSE(
        f.db().exists("SELECT 1 FROM Tran_Data WHERE Chq_No = '123456' AND Clr_Date IS "
                      "NOT NULL"));
}

// A new profile from a sample file: the guessed columns kept, a name typed, saved by keys.
TEST_F(BankRecoWindow, ANewProfileFromASampleFile) {
    ui::MessageRecorder messages;
    const QString path = f.database.folder() + "/hdfc.csv";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bank name line and the blank line before the header are the two rows that the saved
    // profile must skip (Skip_Rows 2).
    file.write(
        "HDFC BANK LTD\n\nDate,Narration,Chq./Ref.No.,Value Dt,Withdrawal Amt.,Deposit "
        "Amt.,Closing Balance\n01/06/03,NEFT CR,UTR123,01/06/03,,\"1,000.00\",\"47,090.00\"\n");
    file.close();
    ui::FrmBankProfile dialog(f.session, w.get());
    ASSERT_TRUE(dialog.loadSample(path));
    dialog.show();
    // Both column choices are guessed from the header row by loadSample; nothing is picked by
    // hand.
    EXPECT_EQ(dialog.findChild<QComboBox*>("Cmb_Debit")->currentText(), "Withdrawal Amt.");
    EXPECT_EQ(dialog.findChild<QComboBox*>("Cmb_Ref")->currentText(), "Chq./Ref.No.");
    auto* format = dialog.findChild<QComboBox*>("Cmb_Format");
    // The date format is chosen by hand because the sample has two-digit years such as 01/06/03.
    format->setCurrentIndex(format->findText("dd/MM/yy"));
    auto* name = dialog.findChild<QLineEdit*>("Txt_Name");
    // The name is typed in lower case, yet the profile is later found as "HDFC BANK".
    QTest::keyClicks(name, "hdfc bank");
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(dialog.findChild<QPushButton*>("Cmd_Save"), Qt::Key_Space);
    // A zero code means the save failed, and the last message is printed to show why.
    ASSERT_NE(dialog.savedCode(), 0) << messages.lastText().toStdString();
    const auto p = vouchers::bankProfileNamed(f.db(), "HDFC BANK");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Skip_Rows, 2);
    // Importing the same file through the new profile adds its single data line and names the
    // profile in the message.
    w->importFile(path);
    EXPECT_EQ(messages.lastText(), "1 lines added, 0 imported before (profile HDFC BANK)");
}

}  // namespace
