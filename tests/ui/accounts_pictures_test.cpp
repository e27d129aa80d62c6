// Pictures of the account and item windows with realistic data, for the user guide and for
// checking their look by eye: QUILL_FORMS_PICTURES=/some/folder writes the PNGs there. The
// tests also check that what the pictures show is what the data says.

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableWidget>

#include "accounts_fixture.h"
#include "ledger/posting.h"
#include "masters/gardens.h"
#include "masters/grades.h"
#include "masters/lots.h"
#include "ui/app/mdi_main.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/messages.h"
#include "ui/masters/account_editor.h"
#include "ui/masters/frm_acct.h"
#include "ui/masters/frm_accth.h"
#include "ui/masters/frm_item.h"
#include "ui/masters/pending_bill_panel.h"

using namespace quill;
using masters::OpeningSign;
using test::child;

namespace {

// Fixture that adds one fully filled sales party on top of the seed accounts, so the picture tests
// show the windows with more than the bare seed data.
class AccountPictures : public test::MastersWindowTest {
  protected:
    // A broker and a sales party with two bills pending at the year's start, and a few
    // postings of the year.
    qint64 salesParty() {
        // The broker is added first so that the first pending bill can name its code; the two
        // numbers after the name are the group code and the account type.
        const qint64 broker = addAccount("RAJ KUMAR & SONS", 15, 1);
        // The two bills add up to the opening balance, 15,000.00 + 10,750.50 = 25,750.50, so the
        // pending-bill panel later shows nothing left to spread. The last field of each bill is
        // its broker code, 0 when there is none.
        std::vector<masters::PendingBill> bills = {
            {1012, QDate(2004, 2, 12), money("15000.00"), 30, broker},
            {1047, QDate(2004, 3, 18), money("10750.50"), 45, 0}};
        const qint64 party =
            addAccount("ASSAM TEA HOUSE", 7, 2, "25750.50", OpeningSign::Debit, bills);
        // The contact, address and tax fields are written straight into the table because
        // addAccount takes none of them; the credit limit is bound as a money value.
        db().exec(
            "UPDATE Acct_Mast SET Cont_Prsn = 'S. K. BARUA', Add1 = '14 BRABOURNE ROAD', "
            "Add2 = 'SECOND FLOOR', City = 'KOLKATA', Pin = 700001, Phone = '033 2210 4455', "
            "Mobile = '98300 12345', Mail = 'accounts@assamtea.example', Duedays = 30, "
            "ST_No = 'WB/ST/30417', PAN_No = 'AAACA1234K', \"limit\" = ? WHERE Code_Ac = ?",
            {money("200000").toVariant(), party});
        // One sale, a debit of 48,200.00, and below it one receipt, a credit of 30,000.00. With
        // the debit opening of 25,750.50, the closing balance works out to 25,750.50 + 48,200.00 −
        // 30,000.00 = 43,950.50.
        ledger::PostingRow sale;
        sale.Type = ledger::kSales;
        sale.Co_Code = 1;
        sale.Co_Year = "04-05";
        sale.Vch_No = 1;
        sale.Vch = "0001";
        sale.Vch_Date = QDate(2004, 5, 6);
        sale.Code_Ac = party;
        sale.Description = "Sales";
        sale.Amt = money("48200.00");
        sale.Sign = ledger::kDebit;
        ledger::insertPosting(db(), sale);
        // The receipt starts as a copy of the sale, so company, year, voucher number and account
        // stay the same and only type, voucher, date, amount and sign differ.
        ledger::PostingRow receipt = sale;
        receipt.Type = ledger::kCashBank;
        receipt.Vch = "R001";
        receipt.Vch_Date = QDate(2004, 6, 2);
        receipt.Amt = money("30000.00");
        receipt.Sign = ledger::kCredit;
        ledger::insertPosting(db(), receipt);
        return party;
    }
};

}  // namespace

TEST_F(AccountPictures, AccountMasterWithThePendingBillPanel) {
    // Records every message box the windows raise, so the last check can require that none came
    // up.
    ui::MessageRecorder messages;
    const qint64 party = salesParty();
    ui::FrmAcct w(session());
    w.resize(1000, 640);
    activate(w);
    // View mode shows the ledger totals built up in salesParty: opening 25,750.50, credit
    // 30,000.00, debit 48,200.00 and closing 43,950.50, all with thousands separators.
    ASSERT_TRUE(w.showAccount(party));
    EXPECT_EQ(child<QLineEdit>(w, "TxtOp_Bal")->text(), "25,750.50");
    EXPECT_EQ(child<QLineEdit>(w, "TxtCredit")->text(), "30,000.00");
    EXPECT_EQ(child<QLineEdit>(w, "TxtDebit")->text(), "48,200.00");
    EXPECT_EQ(child<QLineEdit>(w, "TxtCl_Bal")->text(), "43,950.50");
    test::MastersWindowTest::picture(w, "account-master-view.png");

    // Change, then Enter on the Type box with nothing typed, keeps the stored sales-party type.
    // Leaving that box while there is an opening balance opens the pending-bill panel holding the
    // two stored bills.
    child<QPushButton>(w, "Cmd_Change")->click();
    test::typeInto(w, "txt_Type", "");
    settle();
    ui::PendingBillPanel* panel = w.editor()->panel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->grid()->rowCount(), 2);
    EXPECT_EQ(child<QLabel>(w, "lblTAmount")->text(), "25,750.50");
    // The stored bills cover the whole opening balance, so the remaining amount is zero.
    EXPECT_EQ(child<QLabel>(w, "LblBlAmt")->text(), "0.00");
    // QTableWidget counts rows from zero, so this selects the amount cell of the second bill for
    // the picture.
    panel->grid()->table()->setCurrentCell(1, 2);
    test::MastersWindowTest::picture(w, "account-master.png");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

TEST_F(AccountPictures, QuickAddDialog) {
    ui::MessageRecorder messages;
    salesParty();
    // The dialog is built directly rather than through a lookup. Typing group code 7 fills in the
    // group name label that the picture shows.
    ui::AccountDialog d(session(), ui::FrmAccth::Purpose::QuickAdd);
    activate(d);
    test::typeInto(d, "Txt_Ac_Name", "NORTH BENGAL TEA CO");
    test::typeInto(d, "Txt_Gr_Code", "7");
    test::MastersWindowTest::picture(d, "account-quick-add.png");
    EXPECT_EQ(child<QLabel>(d, "Lbl_Gr_Name")->text(), "SUNDRY DEBTORS");
}

TEST_F(AccountPictures, ItemMasterWithItsStock) {
    ui::MessageRecorder messages;
    // Two gardens and two grades, so each lot below can name its garden by short name and its
    // grade by code.
    ASSERT_TRUE(
        masters::saveGarden(db(), masters::Mode::Add, {0, "AMB", "AMBOOTIA TEA ESTATE"}).ok());
    ASSERT_TRUE(
        masters::saveGrade(db(), masters::Mode::Add, {0, "BOP", "BROKEN ORANGE PEKOE"}).ok());
    ASSERT_TRUE(masters::saveGarden(db(), masters::Mode::Add, {0, "MKB", "MAKAIBARI"}).ok());
    ASSERT_TRUE(
        masters::saveGrade(db(), masters::Mode::Add, {0, "FOP", "FLOWERY ORANGE PEKOE"}).ok());
    // Two older lots, then the one shown: 10 chests of 50.0 kg bought with 3.5 kg short,
    // 4 of them sold with 1.0 kg short.
    auto lot = [&](const char* garden, const char* grade, const char* invoice,
                   const char* perChest) {
        // Each lot goes through saveLot, which returns the new item code. Seed accounts 17 and 16
        // are used as its sales and purchase codes.
        masters::LotEntry e;
        e.gardenShortName = garden;
        e.gradeCode = grade;
        e.Invoice = invoice;
        e.Per_Chest = money(perChest);
        e.PVch_No = 1;
        e.PVch_Date = QDate(2004, 5, 10);
        e.Rate = money("85.50");
        e.Category = 1;
        e.Sl_Code = 17;
        e.Pr_Code = 16;
        const masters::Outcome o = masters::saveLot(db(), 1, "04-05", masters::Mode::Add, e);
        EXPECT_TRUE(o.ok()) << o.message.toStdString();
        return o.code;
    };
    // The two older lots come first, so the shown lot is the last record and the window opens on
    // it as "Record 3 of 3".
    lot("MKB", "FOP", "0871", "32.5");
    lot("AMB", "FOP", "1198", "45.0");
    const qint64 shown = lot("AMB", "BOP", "1234", "50");
    // The effective rate is written straight to the item row so that the check below can see 87.25
    // in its box.
    db().exec("UPDATE Item_Mast SET Eff_Rate = ? WHERE Code_It = ?",
              {money("87.25").toVariant(), shown});
    // A purchase of 10 chests with 3.5 kg short and a sale of 4 chests with 1.0 kg short, written
    // straight into the voucher and detail tables.
    db().exec(
        "INSERT INTO Purchase (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, Pr_Code) "
        "VALUES (1, '04-05', 1, '0001', '2004-05-10', 16, 16)");
    db().exec(
        "INSERT INTO Purchase_Detl (Co_Code, Co_Year, Vch_No, sr_no, Code_It, Chest_Qty, "
        "Short_Qty, Rate) VALUES (1, '04-05', 1, 1, ?, 10, ?, ?)",
        {shown, money("3.5").toVariant(), money("85.5").toVariant()});
    db().exec(
        "INSERT INTO Sales (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac, Sl_Code) "
        "VALUES (1, '04-05', 1, '1', '2004-06-01', 17, 17)");
    db().exec(
        "INSERT INTO Sales_Detl (Co_Code, Co_Year, Bill_No, sr_no, Code_It, Chest_Qty, "
        "Short_Qty, Rate) VALUES (1, '04-05', 1, 1, ?, 4, ?, 0)",
        {shown, money("1.0").toVariant()});
    ui::FrmItem w(session());
    activate(w);
    EXPECT_EQ(w.currentCode(), shown);
    EXPECT_EQ(child<QLabel>(w, "lblRecord")->text(), "Record 3 of 3");
    EXPECT_EQ(child<QLineEdit>(w, "TxtERate")->text(), "87.25");
    // Stock in is 10 × 50.0 = 500 kg less 3.5 kg short, which is 496.5 kg. Stock out is 4 × 50.0 =
    // 200 kg less 1.0 kg short, which is 199 kg. That leaves 496.5 − 199 = 297.5 kg, and 10 − 4 =
    // 6 chests.
    EXPECT_EQ(child<QLabel>(w, "lblClKg")->text(), "297.5");
    EXPECT_EQ(child<QLabel>(w, "lblClChest")->text(), "6");
    test::MastersWindowTest::picture(w, "item-master.png");
}

TEST_F(AccountPictures, MastersMenuOpensTheWindows) {
    ui::MessageRecorder messages;
    salesParty();
    ui::MDIMain main(session());
    // The menu rights are applied before any entry is run.
    main.applyMenuRights();
    main.resize(1100, 760);
    activate(main);
    // The ledger entry opens the account master maximized, on the newest account: the party that
    // salesParty added after its broker.
    main.runEntry("M101");  // Masters > Ledger
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto* acct = qobject_cast<ui::FrmAcct*>(sub->widget());
    ASSERT_NE(acct, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(child<QLineEdit>(*acct, "Txt_Ac_Name")->text(), "ASSAM TEA HOUSE");
    test::MastersWindowTest::picture(main, "main-account-master.png");

    // The item master opens as a second sub-window and becomes the active one.
    main.runEntry("M106");  // Masters > Item Master
    sub = main.mdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto* item = qobject_cast<ui::FrmItem*>(sub->widget());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->windowTitle(), "Item Master");
    test::MastersWindowTest::picture(main, "main-item-master.png");

    // Exit closes the window.
    child<QPushButton>(*item, "Cmd_Exit")->click();
    settle();
    // Exit closes only the item window, so the account master opened first is still there.
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);
}
