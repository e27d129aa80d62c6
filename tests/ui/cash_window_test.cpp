// The cash voucher window: the bank window's design on the cash book, with its differences
// (no cheque or draft, a receipt box on receipts only, the cash account kept on Add).

#include <QDateEdit>
#include <QTableView>
#include <QTest>

#include "money_window_fixture.h"
#include "ui/forms/lookup_dialog.h"
#include "ui/vouchers/frm_cash.h"

using namespace quill;
using namespace quill::test;
using data::Money;

namespace {

using CashWindow = MoneyWindow;

}  // namespace

// A cash payment of two parties typed from the keyboard.
TEST_P(MoneyWindowEngines, CashPaymentByKeys) {
    open<ui::FrmCash>(vouchers::kPayment);
    EXPECT_EQ(w->windowTitle(), "Cash Payment");
    EXPECT_FALSE(get<QComboBox>("cmb_Print")->isVisible());
    EXPECT_FALSE(get<QLabel>("lbl_Refno1")->isVisible());
    auto* table = get<QTableWidget>("MSF1");
    ASSERT_EQ(table->columnCount(), 10);
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "Amount");
    for (int c = 4; c <= 9; ++c) EXPECT_TRUE(table->isColumnHidden(c)) << c;

    alt(Qt::Key_A);
    ASSERT_EQ(w->mode(), "ADD");
    EXPECT_EQ(text("txt_Vch"), "0001");
    keys("\n\n1\n");
    EXPECT_EQ(text("lblAc_name"), "CASH");
    ASSERT_EQ(focusName(), "MSF1");
    keys("201\nwages for may\n\n");
    ASSERT_EQ(focusName(), "MSF1");  // straight to the amount
    EXPECT_EQ(grid()->currentColumn(), 2);
    keys("1500\n");
    ASSERT_EQ(focusName(), "cmd_adddtl");
    keys("\n202\n\nvoucher 9\n250.75\n");
    ASSERT_EQ(focusName(), "cmd_adddtl");
    EXPECT_EQ(text("lbl_Tot"), "1,750.75");
    grid()->setCurrentCell(1, 0);
    EXPECT_EQ(text("Ac_desc"), "WAGES FOR MAY");
    picture("cash-payment.png");
    alt(Qt::Key_S);
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    // The cash book had nothing: the payment takes it below nothing, which is told (the
    // voucher is saved all the same).
    EXPECT_EQ(messages.texts(),
              QStringList{"The Voucher Is Saved, But The Cash Balance Of CASH Is Now Negative: "
                          "1,750.75 Cr.\nCheck The Amounts Or Enter The Missing Cash Receipt."});

    const auto stored =
        vouchers::loadCashBank(db(), 1, "04-05", vouchers::kCashBook, vouchers::kPayment, 1);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Cb_Code, kCashAc);
    ASSERT_EQ(stored->rows.size(), 2u);
    EXPECT_EQ(stored->rows[0].Vch_Desc, "WAGES FOR MAY ");
    EXPECT_EQ(stored->rows[0].Print, "");
    EXPECT_EQ(stored->rows[0].Ref_No, 0);
    EXPECT_EQ(stored->rows[0].Chq_No, "");
    EXPECT_EQ(stored->rows[1].Vch_Desc1, "VOUCHER 9");
    EXPECT_EQ(stored->rows[1].Vch_Amt, m("250.75"));

    // Each party debited against the cash account (Key "C"), the cash credited in "CP".
    const auto postings = db().rows(
        "SELECT Code_Ac, Amt, Sign, P_Code FROM Ledr_Data WHERE Type = 8 AND Key = 'C' "
        "ORDER BY Code_Ac");
    ASSERT_EQ(postings.size(), 2u);
    EXPECT_EQ(data::toInt(postings[0].value("Code_Ac")), kBlenders);
    EXPECT_EQ(data::toInt(postings[0].value("Sign")), -1);
    EXPECT_EQ(data::toInt(postings[0].value("P_Code")), kCashAc);
    EXPECT_EQ(Money::fromVariant(postings[1].value("Amt")), m("250.75"));
    EXPECT_EQ(money("SELECT Amt FROM Ledr_Data WHERE Key = 'CP0001052004' AND Sign = 1"),
              m("1750.75"));
}

TEST_F(CashWindow, AddKeepsTheCashAccountOfTheVoucherShown) {
    storeCashBank(vouchers::kCashBook, vouchers::kPayment, "0001", QDate(2004, 6, 2), kPettyCash,
                  {row(kBlenders, "40.00")});
    open<ui::FrmCash>(vouchers::kPayment);
    EXPECT_EQ(text("Txt_Ac_Code"), "31");
    alt(Qt::Key_A);
    EXPECT_EQ(text("txt_Vch"), "0002");
    EXPECT_EQ(text("Txt_Ac_Code"), "31");
    EXPECT_EQ(text("lblAc_name"), "PETTY CASH");
    EXPECT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(cell(1, 0), "");
    EXPECT_EQ(text("lbl_Tot"), "0.00");
}

// Bank and cash receipts share one series of receipt numbers.
TEST_F(CashWindow, ReceiptNumberFollowsTheBankReceipts) {
    auto letter = row(kBlenders, "900.00");
    letter.Print = "Y";
    letter.Ref_No = 5;
    storeCashBank(vouchers::kBankBook, vouchers::kReceipt, "0001", QDate(2004, 4, 8), kStateBank,
                  {letter});
    open<ui::FrmCash>(vouchers::kReceipt);
    EXPECT_EQ(w->windowTitle(), "Cash Receipt");
    EXPECT_TRUE(get<QComboBox>("cmb_Print")->isVisible());
    EXPECT_EQ(text("Label_Ltr"), "Receipt");
    alt(Qt::Key_A);
    keys("\n\n1\n202\n\n\n");
    ASSERT_EQ(focusName(), "cmb_Print");
    keys("y\n");
    EXPECT_EQ(text("lbl_Refno1"), "6");
    ASSERT_EQ(focusName(), "MSF1");
    EXPECT_EQ(grid()->currentColumn(), 2);
    keys("100\n");
    alt(Qt::Key_S);
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(count("SELECT Ref_No FROM Tran_Data WHERE Type = 'C' AND Sign = 'C'"), 6);
}

// A code that is no cash account opens the list of cash accounts; the choice fills the box.
TEST_F(CashWindow, HeaderCodeOutsideTheCashAccountsOpensTheirList) {
    open<ui::FrmCash>(vouchers::kPayment);
    alt(Qt::Key_A);
    int listed = -1;
    QString title;
    test::whenModal([&](QWidget* dialog) {
        auto* lookup = qobject_cast<ui::LookupDialog*>(dialog);
        ASSERT_NE(lookup, nullptr);
        listed = lookup->rowCount();
        title = dialog->windowTitle();
        auto* list = dialog->findChild<QTableView*>("DataGrid1");
        ASSERT_NE(list, nullptr);
        QTest::keyClicks(list, "PETTY");
        QTest::keyClick(list, Qt::Key_Return);
    });
    keys("\n\n601\n");
    ASSERT_TRUE(test::reactivate(w.get()));
    EXPECT_EQ(listed, 2);  // CASH and PETTY CASH
    EXPECT_EQ(title, "Select Account Name");
    EXPECT_EQ(text("Txt_Ac_Code"), "31");
    EXPECT_EQ(text("lblAc_name"), "PETTY CASH");
}

TEST_F(CashWindow, RowWithoutAmountIsRefusedUnderTheTitleCash) {
    open<ui::FrmCash>(vouchers::kPayment);
    alt(Qt::Key_A);
    keys("\n\n1\n201\n\n\n");
    ASSERT_EQ(grid()->currentColumn(), 2);
    alt(Qt::Key_S);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].text, "Amount Cannot Be Empty");
    EXPECT_EQ(messages.messages()[0].title, "Cash");
    EXPECT_EQ(focusName(), "Txt_Flex");
    EXPECT_EQ(grid()->currentColumn(), 2);
    // A zero amount keeps the editor: silently on Enter, with a message when left otherwise.
    messages.clear();
    keys("0\n");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(focusName(), "Txt_Flex");
    get<QLineEdit>("Ac_desc")->setFocus();
    ASSERT_TRUE(test::waitForMessages(messages));
    EXPECT_EQ(messages.texts(), QStringList{"Amount Must Be Enter"});
    EXPECT_EQ(messages.messages()[0].title, "Cash Payment");
    EXPECT_EQ(messages.messages()[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(test::waitForFocus("Txt_Flex"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Tran_Data"), 0);
}

// Delete asks, then takes the voucher, its postings and its share of the monthly total.
TEST_F(CashWindow, DeleteAsksAndRemovesTheVoucher) {
    storeCashBank(vouchers::kCashBook, vouchers::kPayment, "0001", QDate(2004, 6, 2), kCashAc,
                  {row(kBlenders, "40.00")});
    storeCashBank(vouchers::kCashBook, vouchers::kPayment, "0002", QDate(2004, 6, 9), kCashAc,
                  {row(kPackers, "60.00")});
    open<ui::FrmCash>(vouchers::kPayment);
    ASSERT_EQ(text("txt_Vch"), "0002");
    messages.setAnswer(QMessageBox::No);
    alt(Qt::Key_D);
    EXPECT_EQ(messages.texts(), QStringList{"Do You Want To Delete This Record"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Tran_Data"), 2);

    messages.setAnswer(QMessageBox::Yes);
    alt(Qt::Key_D);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Tran_Data"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Code_Ac = ?", {kPackers}), 0);
    EXPECT_EQ(money("SELECT Amt FROM Ledr_Data WHERE Key = 'CP0001062004'"), m("40.00"));
    EXPECT_EQ(text("txt_Vch"), "0001");
    EXPECT_EQ(focusName(), "Cmd_Add");
}
