// The bank voucher window driven by keys: receipts with their letters, payments with their
// drafts, the rows and postings read back through the core.

#include <QDateEdit>
#include <QGroupBox>
#include <QTableView>
#include <QTest>

#include "money_window_fixture.h"
#include "ui/app/form_registry.h"
#include "ui/vouchers/frm_bank.h"

using namespace quill;
using namespace quill::test;
using data::Money;

namespace {

using BankWindow = MoneyWindow;

}  // namespace

// Tests of the bank voucher window driven through its keys and menu, each checked against what the
// core stores. Each test opens the window on the receipt or payment side, presses access keys such
// as Alt+A, Alt+S, Alt+G, Alt+C and Alt+I, and types key strings that move focus from field to
// field. The fixture's helpers handle most of the work: `messages` records every message box and
// answers it, `grid()` drives the detail grid, and `db()`, `count`, `money` and `snapshot` read
// back `Tran_Data` and `Ledr_Data`. This macro runs the first test once per database engine; the
// `BankWindow` tests run once.
QUILL_ON_BOTH_ENGINES(MoneyWindowEngines);

// A receipt of two parties, each with a receipt letter, typed from the keyboard.
TEST_P(MoneyWindowEngines, BankReceiptOfTwoPartiesWithLetters) {
    // A cash receipt of the year already holds letter 1: the bank's letters follow it.
    auto earlier = row(kPackers, "100.00");
    // The letter is set on the cash book, so this checks that bank receipts continue the same
    // letter series.
    earlier.Print = "Y";
    earlier.Ref_No = 1;
    storeCashBank(vouchers::kCashBook, vouchers::kReceipt, "0001", QDate(2004, 4, 20), kCashAc,
                  {earlier});
    open<ui::FrmBank>(vouchers::kReceipt);
    EXPECT_EQ(w->windowTitle(), "Bank Receipt  ");
    EXPECT_EQ(text("Label_Ltr"), "Receipt");
    EXPECT_FALSE(get<QLabel>("lbl_Bank")->isVisible());
    alt(Qt::Key_A);
    ASSERT_EQ(w->mode(), "ADD");
    EXPECT_EQ(focusName(), "txt_Vch");
    EXPECT_EQ(text("txt_Vch"), "0001");
    // Voucher number 1 is shown even though a cash receipt exists, because each book keeps its own
    // voucher numbers.
    EXPECT_EQ(text("txt_Vchno"), "1");
    EXPECT_EQ(get<QDateEdit>("DVch_Date")->date(), QDate(2004, 5, 10));
    EXPECT_EQ(text("cmb_Print"), "No");

    // The first two Enters pass the voucher box and the date, then 601 is entered as the bank
    // code.
    keys("\n\n601\n");
    EXPECT_EQ(text("lblAc_name"), "STATE BANK OF INDIA");
    ASSERT_EQ(focusName(), "MSF1");
    keys("201\n");
    EXPECT_EQ(cell(1, 1), "CITY BLENDERS");
    ASSERT_EQ(focusName(), "Ac_desc");
    // Each narration line ends with Enter, and the second Enter moves the focus to the letter box.
    keys("chq received\nagainst bill 17\n");
    ASSERT_EQ(focusName(), "cmb_Print");
    keys("y\n");
    // The stored cash receipt holds letter 1, so this row's letter is 1 + 1 = 2.
    EXPECT_EQ(text("lbl_Refno1"), "2");
    ASSERT_EQ(focusName(), "MSF1");
    EXPECT_EQ(grid()->currentColumn(), 2);
    // The cheque number comes before the amount, and after the amount the focus goes to the
    // add-line button.
    keys("004512\n25000\n");
    ASSERT_EQ(focusName(), "cmd_adddtl");
    EXPECT_EQ(text("lbl_Tot"), "25,000.00");

    // The second party: no narration, no cheque; its letter skips the one on the first row.
    keys("\n");
    EXPECT_EQ(text("LblCount"), "2 of 2");
    EXPECT_EQ(text("Ac_desc"), "");
    // For the second party, the empty Enters skip both narrations and later the cheque number, and
    // "y" asks for a letter.
    keys("202\n\n\ny\n\n\n12500.5\n");
    ASSERT_EQ(focusName(), "cmd_adddtl");
    // The first row already holds letter 2, so this row takes 3, and the total becomes 25000 +
    // 12500.50 = 37500.50.
    EXPECT_EQ(text("lbl_Refno1"), "3");
    EXPECT_EQ(text("lbl_Tot"), "37,500.50");
    // The row's hidden columns carry the letter answer "Y" and letter 3 next to the shown code,
    // name, cheque and amount.
    EXPECT_EQ(grid()->rows().value(1), (QStringList{"202", "HILL PACKERS", "", "12500.50", "0.00",
                                                    "2", "202", "Y", "3", "", "", "", "", ""}));
    grid()->setCurrentCell(1, 0);  // the first party's narrations and letter under the grid
    EXPECT_EQ(text("Ac_desc"), "CHQ RECEIVED");
    EXPECT_EQ(text("lbl_Refno1"), "2");
    picture("bank-receipt.png");
    alt(Qt::Key_S);
    // The recorded messages are streamed on failure, so a refused save shows its reason.
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(focusName(), "Cmd_Add");

    // This reads voucher 1 of the bank receipts back through the core, not through the window.
    const auto stored =
        vouchers::loadCashBank(db(), 1, "04-05", vouchers::kBankBook, vouchers::kReceipt, 1);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Vch, "0001");
    EXPECT_EQ(stored->Vch_Date, QDate(2004, 5, 10));
    EXPECT_EQ(stored->Cb_Code, kStateBank);
    ASSERT_EQ(stored->rows.size(), 2u);
    const vouchers::CashBankRow& first = stored->rows[0];
    EXPECT_EQ(first.Code_Ac, kBlenders);
    EXPECT_EQ(first.Chq_No, "004512");
    EXPECT_EQ(first.Vch_Amt, m("25000"));
    EXPECT_EQ(first.Vch_Desc, "CHQ RECEIVED ");
    EXPECT_EQ(first.Vch_Desc1, "AGAINST BILL 17");
    EXPECT_EQ(first.Print, "Y");
    EXPECT_EQ(first.Ref_No, 2);
    const vouchers::CashBankRow& second = stored->rows[1];
    EXPECT_EQ(second.Code_Ac, kPackers);
    EXPECT_EQ(second.Chq_No, "");
    EXPECT_EQ(second.Vch_Amt, m("12500.50"));
    EXPECT_EQ(second.Ref_No, 3);

    // One credit per party against the bank, the bank's share in its "CR" row of May.
    const auto postings = db().rows(
        "SELECT Code_Ac, Amt, Sign, P_Code, Key, Description, Description1 FROM Ledr_Data "
        "WHERE Type = 8 AND Vch_No = 1 AND Key = 'B' ORDER BY Code_Ac");
    // The query keeps only the party postings, keyed 'B'. There is one per row, ordered by account
    // code.
    ASSERT_EQ(postings.size(), 2u);
    EXPECT_EQ(data::toInt(postings[0].value("Code_Ac")), kBlenders);
    EXPECT_EQ(Money::fromVariant(postings[0].value("Amt")), m("25000"));
    // Each party posting has Sign 1 and names the bank in P_Code. The bank's side is the single
    // Sign -1 row below.
    EXPECT_EQ(data::toInt(postings[0].value("Sign")), 1);
    EXPECT_EQ(data::toInt(postings[0].value("P_Code")), kStateBank);
    EXPECT_EQ(data::text(postings[0].value("Description")), "CHQ RECEIVED");
    EXPECT_EQ(data::text(postings[0].value("Description1")), "AGAINST BILL 17");
    EXPECT_EQ(Money::fromVariant(postings[1].value("Amt")), m("12500.50"));
    // The monthly row holds the sum of both parties: 25000 + 12500.50 = 37500.50.
    EXPECT_EQ(money("SELECT Amt FROM Ledr_Data WHERE Key = 'CR0601052004' AND Sign = -1"),
              m("37500.50"));

    // The saved voucher is shown as stored, its first row's narrations under the grid.
    EXPECT_EQ(text("txt_Vch"), "0001");
    EXPECT_EQ(text("lbl_Tot"), "37,500.50");
    EXPECT_EQ(text("Ac_desc"), "CHQ RECEIVED");
    EXPECT_EQ(text("ac_desc2"), "AGAINST BILL 17");
    EXPECT_EQ(text("cmb_Print"), "Yes");
    EXPECT_EQ(text("lbl_Refno1"), "2");
    // Row 2 is the party without narration, so the boxes under the grid empty and its letter 3
    // shows.
    grid()->setCurrentCell(2, 0);
    EXPECT_EQ(text("Ac_desc"), "");
    EXPECT_EQ(text("lbl_Refno1"), "3");
    EXPECT_EQ(text("LblCount"), "2 of 2");
}

// A payment row with a draft letter goes through the panel Frame3; a row answered No keeps
// no letter.
TEST_F(BankWindow, PaymentDraftThroughThePanel) {
    open<ui::FrmBank>(vouchers::kPayment);
    EXPECT_EQ(w->windowTitle(), "Bank Payment  ");
    EXPECT_EQ(text("Label_Ltr"), "Ltr :");
    // The draft panel belongs to the payment side. It starts hidden and opens only when the letter
    // is answered Yes.
    auto* panel = get<QFrame>("Frame3");
    EXPECT_FALSE(panel->isVisible());
    alt(Qt::Key_A);
    // These keys enter the bank 602, then party 201, one narration line and an empty second one,
    // which lands on the letter box.
    keys("\n\n602\n201\nadvance\n\n");
    ASSERT_EQ(focusName(), "cmb_Print");
    keys("y\n");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(text("lbl_RefNo"), "1");
    ASSERT_EQ(focusName(), "txt_draft1");
    keys("778812\nunited bank\nsiliguri\n");
    ASSERT_EQ(focusName(), "Cmd_Back");
    // Enter on the back button closes the panel and copies its draft number, bank and place into
    // the labels under the grid.
    keys("\n");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(text("lbl_draft2"), "778812");
    EXPECT_EQ(text("lbl_Bank"), "UNITED BANK");
    EXPECT_EQ(text("lbl_At"), "SILIGURI");
    ASSERT_EQ(focusName(), "MSF1");
    // Cheque and amount for row 1, then a new row for 202 whose letter is answered "n", so the
    // panel stays shut.
    keys("\n\n5000\n\n202\n\n\nn\n");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(text("lbl_Bank"), "");
    keys("0099\n750\n");
    ASSERT_EQ(focusName(), "cmd_adddtl");
    alt(Qt::Key_S);
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();

    const auto rows = db().rows(
        "SELECT Print, Ref_No, Bank_Name, Pay_At, DD_No, Chq_No, Vch_Amt FROM Tran_Data "
        "WHERE Type = 'B' AND Sign = 'D' ORDER BY Sr_No");
    // Rows come back in Sr_No order, so row 0 is the draft row and row 1 is the cheque row.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(data::text(rows[0].value("Print")), "Y");
    EXPECT_EQ(data::toInt(rows[0].value("Ref_No")), 1);
    EXPECT_EQ(data::text(rows[0].value("Bank_Name")), "UNITED BANK");
    EXPECT_EQ(data::text(rows[0].value("Pay_At")), "SILIGURI");
    EXPECT_EQ(data::text(rows[0].value("DD_No")), "778812");
    EXPECT_EQ(data::text(rows[1].value("Print")), "N");
    EXPECT_EQ(data::toInt(rows[1].value("Ref_No")), 0);
    // A row answered No stores letter 0 and leaves the bank name null rather than empty.
    EXPECT_TRUE(rows[1].value("Bank_Name").isNull());
    EXPECT_EQ(data::text(rows[1].value("Chq_No")), "0099");
    EXPECT_EQ(money("SELECT Amt FROM Ledr_Data WHERE Key = 'CP0602052004' AND Sign = 1"),
              m("5750"));
    EXPECT_EQ(text("lbl_Bank"), "UNITED BANK");  // row 1 shown
}

// Save refusals: the message, its title and where the focus lands; nothing is written.
TEST_F(BankWindow, SaveRefusalsSayWhyAndFocusTheField) {
    // Each case lists the keys typed after Add, the single message expected with its title and
    // icon, and the field (and grid cell) that should receive focus.
    struct Case {
        QString typed;  // after Add, from txt_Vch
        QString message;
        QString title;
        QMessageBox::Icon icon;
        QString focus;
        int row;
        int column;
    };
    // The cases go step by step: no bank code, then a bank with no line, then a line with no
    // amount. The first refusal uses the window's caption as its title; the others use "Bank".
    const QList<Case> cases = {
        {"", "Bank Code cannot Be Empty", "Bank Receipt  ", QMessageBox::Information, "Txt_Ac_Code",
         0, 0},
        {"\n\n601\n", " Atleast one Item must be entered ", "Bank", QMessageBox::Critical, "MSF1",
         1, 0},
        {"\n\n601\n201\n\n\n\n", " Amount Cannot Be Empty", "Bank", QMessageBox::Information,
         "Txt_Flex", 1, 3},
    };
    open<ui::FrmBank>(vouchers::kReceipt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        alt(Qt::Key_A);
        ASSERT_EQ(w->mode(), "ADD");
        keys(c.typed);
        // Messages from the typing are dropped, so only the refusal from Save is counted.
        messages.clear();
        alt(Qt::Key_S);
        ASSERT_EQ(messages.messages().size(), 1) << messages.texts().join(" | ").toStdString();
        EXPECT_EQ(messages.messages()[0].text, c.message);
        EXPECT_EQ(messages.messages()[0].title, c.title);
        EXPECT_EQ(messages.messages()[0].icon, c.icon);
        EXPECT_EQ(w->mode(), "ADD");
        EXPECT_EQ(focusName(), c.focus);
        // The bank-code refusal puts the focus outside the grid, so no grid cell is checked for
        // it.
        if (c.focus != "Txt_Ac_Code") {
            EXPECT_EQ(grid()->currentRow(), c.row);
            EXPECT_EQ(grid()->currentColumn(), c.column);
        }
        // A refused save must write nothing to either table.
        EXPECT_EQ(count("SELECT COUNT(*) FROM Tran_Data"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data"), 0);
        // Any editor left open by the refusal is closed before Cancel, so the next case starts
        // again from view mode.
        grid()->cancelEditor();
        alt(Qt::Key_C);
        ASSERT_EQ(w->mode(), "VIEW");
    }
}

// Change touches nothing until Save: Cancel shows the stored voucher again and every row of
// the books is as it was.
TEST_F(BankWindow, CancelAfterChangeLeavesEveryRow) {
    auto first = row(kBlenders, "1200.00", "FIRST", "000111");
    first.Print = "Y";
    first.Ref_No = 4;
    storeCashBank(vouchers::kBankBook, vouchers::kReceipt, "0001", QDate(2004, 6, 2), kStateBank,
                  {first, row(kPackers, "300.00", "SECOND")});
    // The rows of the books are taken before the window opens, so the comparison after Cancel
    // covers every change the window could make.
    const QStringList before = snapshot();
    open<ui::FrmBank>(vouchers::kReceipt);
    ASSERT_EQ(text("txt_Vch"), "0001");
    EXPECT_EQ(text("lbl_Tot"), "1,500.00");

    alt(Qt::Key_G);
    ASSERT_EQ(w->mode(), "CHANGE");
    keys("\n\n602\n");
    EXPECT_EQ(text("lblAc_name"), "UNITED BANK");
    grid()->setCurrentCell(1, 3);
    keys("999\n");
    // Replacing 1200 with 999 leaves 999 + 300 = 1299.
    EXPECT_EQ(text("lbl_Tot"), "1,299.00");
    grid()->setCurrentCell(2, 0);
    get<QLineEdit>("Ac_desc")->setFocus();
    keys("changed");
    // Column 11 holds the first narration, and the typed text is added to the stored "SECOND".
    EXPECT_EQ(cell(2, 11), "SECONDCHANGED");
    grid()->setCurrentCell(1, 0);
    messages.clear();
    grid()->deleteDetail();
    // The row count drops from 2 to 1, so the recorded answer to the delete question let it go
    // through.
    EXPECT_EQ(grid()->rowCount(), 1);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].text, "Do You Want To Delete Record");
    EXPECT_EQ(messages.messages()[0].title, "Bank");
    EXPECT_EQ(cell(1, 11), "SECONDCHANGED");  // the row below moved up whole

    alt(Qt::Key_C);
    EXPECT_EQ(w->mode(), "VIEW");
    // Cancel must leave every row of the books as it was before the window opened.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(text("Txt_Ac_Code"), "601");
    EXPECT_EQ(text("lblAc_name"), "STATE BANK OF INDIA");
    ASSERT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(cell(1, 3), "1200.00");
    EXPECT_EQ(cell(1, 2), "000111");
    EXPECT_EQ(text("Ac_desc"), "FIRST");
    EXPECT_EQ(text("lbl_Refno1"), "4");
    EXPECT_EQ(cell(2, 11), "SECOND");
    EXPECT_EQ(text("lbl_Tot"), "1,500.00");
}

// With the company's Fifo flag off only the last row's account may be changed.
TEST_F(BankWindow, FifoFlagDecidesWhichAccountCellsOpen) {
    storeCashBank(vouchers::kBankBook, vouchers::kReceipt, "0001", QDate(2004, 6, 2), kStateBank,
                  {row(kBlenders, "1200.00"), row(kPackers, "300.00")});
    struct Case {
        bool fifo;
        int row;
        bool opens;
    };
    // The four cases cover Fifo on and off for both stored rows. Only row 1 with Fifo off stays
    // closed, since row 2 is the last row.
    for (const Case c :
         {Case{true, 1, true}, Case{true, 2, true}, Case{false, 1, false}, Case{false, 2, true}}) {
        SCOPED_TRACE(QString("Fifo %1, row %2").arg(c.fifo).arg(c.row).toStdString());
        // The flag is set before the window opens each time, because the window is opened again
        // for every case.
        session().login().Fifo = c.fifo;
        open<ui::FrmBank>(vouchers::kReceipt);
        alt(Qt::Key_G);
        grid()->table()->setFocus();
        grid()->setCurrentCell(c.row, 0);
        keys("\n");
        // Enter and then a typed key on the account column (column 0) must both follow the flag,
        // so the test checks it after each.
        EXPECT_EQ(grid()->isEditing(), c.opens);
        keys("2");
        EXPECT_EQ(grid()->isEditing(), c.opens);
        // Other cells of the row open either way.
        grid()->cancelEditor();
        grid()->table()->setFocus();
        // Column 3, the amount, opens for every case.
        grid()->setCurrentCell(c.row, 3);
        keys("5");
        EXPECT_TRUE(grid()->isEditing());
        grid()->cancelEditor();
        alt(Qt::Key_C);
    }
}

// The menu entries hand the side over: receipt or payment, bank or cash, and the journal.
TEST_F(BankWindow, MenuEntriesOpenTheirWindows) {
    struct Case {
        QString form;
        QString mode;
        QString caption;
    };
    for (const Case& c :
         {Case{"FrmBank", "CB", "Bank Receipt  "}, Case{"FrmBank", "DB", "Bank Payment  "},
          Case{"FrmCash", "CC", "Cash Receipt"}, Case{"FrmCash", "DC", "Cash Payment"},
          Case{"FrmJv", "", "Journal Voucher"}}) {
        const ui::FormFactory factory = ui::findForm(c.form);
        ASSERT_TRUE(bool(factory)) << c.form.toStdString();
        // The factory receives the form name and the mode string from the case, and the window is
        // owned here so it is freed each time.
        std::unique_ptr<QWidget> window(factory(session(), {c.form, c.mode, QString()}, nullptr));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName(), c.form);
        EXPECT_EQ(window->windowTitle(), c.caption);
        // The body has the design's fixed size: 11765 x 7205 twips.
        auto* body = window->findChild<QWidget*>("Fra_Body");
        ASSERT_NE(body, nullptr);
        // At 15 twips per pixel, 11765 / 15 gives about 784 and 7205 / 15 gives about 480.
        EXPECT_EQ(body->size(), QSize(784, 480));
    }
}

// A number typed on Add that another voucher of the book and side has is a duplicate.
TEST_F(BankWindow, TypedNumberOfAnotherVoucherIsADuplicate) {
    storeCashBank(vouchers::kBankBook, vouchers::kReceipt, "0001", QDate(2004, 6, 2), kStateBank,
                  {row(kBlenders, "10.00")});
    // The same number on the payment side is no duplicate.
    storeCashBank(vouchers::kBankBook, vouchers::kPayment, "0007", QDate(2004, 6, 2), kStateBank,
                  {row(kBlenders, "10.00")});
    open<ui::FrmBank>(vouchers::kReceipt);
    alt(Qt::Key_A);
    // The receipt side holds only 0001, so Add suggests 0002, and the payment 0007 plays no part.
    EXPECT_EQ(text("txt_Vch"), "0002");
    keys("0001\n");
    EXPECT_EQ(messages.texts(), QStringList{"Duplicate Entry"});
    EXPECT_EQ(messages.messages().value(0).title, "Bank Receipt  ");
    EXPECT_EQ(focusName(), "txt_Vch");
    messages.clear();
    keys("0007\n");
    EXPECT_TRUE(messages.texts().isEmpty());
    // No message appears and the focus moves on to the date, so the number was accepted.
    EXPECT_EQ(focusName(), "DVch_Date");
}

// F&ind lists every party row of the year's vouchers; the one chosen is shown.
TEST_F(BankWindow, FindListsEveryPartyRowAndShowsTheChoice) {
    storeCashBank(vouchers::kBankBook, vouchers::kReceipt, "0001", QDate(2004, 6, 2), kStateBank,
                  {row(kBlenders, "10.00"), row(kPackers, "20.00")});
    storeCashBank(vouchers::kBankBook, vouchers::kReceipt, "0002", QDate(2004, 6, 3), kCityBank,
                  {row(kPackers, "30.00")});
    open<ui::FrmBank>(vouchers::kReceipt);
    ASSERT_EQ(text("txt_Vch"), "0002");
    int listed = -1;
    // The handler is set up before Alt+I, because the lookup is modal and blocks until it is
    // answered.
    test::whenModal([&](QWidget* dialog) {
        auto* list = dialog->findChild<QTableView*>("DataGrid1");
        ASSERT_NE(list, nullptr);
        // Voucher 0001 has two party rows and 0002 has one, so the list shows 3 rows.
        listed = list->model()->rowCount();
        QTest::keyClicks(list, "0001");
        QTest::keyClick(list, Qt::Key_Return);
    });
    alt(Qt::Key_I);
    // The window is activated again once the modal list has closed, so the checks read a window
    // that has focus.
    ASSERT_TRUE(test::reactivate(w.get()));
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(text("txt_Vch"), "0001");
    EXPECT_EQ(text("lblAc_name"), "STATE BANK OF INDIA");
    // The voucher chosen is 0001, whose two rows total 10 + 20 = 30.
    EXPECT_EQ(text("lbl_Tot"), "30.00");
}
