// FrmItem: a lot typed from the keyboard and the stock panel of its movements, the Enter and
// Save checks, the garden and account look-ups (with the account quick-add), Find and Delete.

#include <QLabel>
#include <QTableView>

#include "accounts_fixture.h"
#include "masters/gardens.h"
#include "masters/grades.h"
#include "masters/lots.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/masters/frm_accth.h"
#include "ui/masters/frm_item.h"

using namespace quill;
using test::child;

namespace {

// Gives the focused widget's object name, or an empty string when nothing has focus, so the tests
// can follow the form's Enter-driven focus order by box name.
QString focusName() {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

// Each character is sent on its own to whatever widget holds the focus at that moment, so if a key
// moves the focus, the rest of the text lands in the new box. An empty text with enter left true
// sends only Return, which is how the tests step past a box. settle() then lets queued events run
// before the next check.
void typeHere(const QString& text, bool enter = true) {
    for (QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
    if (enter) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    test::MastersWindowTest::settle();
}

// Every test starts with gardens AMB and MKB and grade BOP. The account quick-add is installed so
// that F2 in the account list can open the account dialog, as SalesAccountByQuickAdd needs.
class ItemWindow : public test::MastersWindowTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(
            masters::saveGarden(db(), masters::Mode::Add, {0, "AMB", "AMBOOTIA TEA ESTATE"}).ok());
        ASSERT_TRUE(masters::saveGarden(db(), masters::Mode::Add, {0, "MKB", "MAKAIBARI"}).ok());
        ASSERT_TRUE(
            masters::saveGrade(db(), masters::Mode::Add, {0, "BOP", "BROKEN ORANGE PEKOE"}).ok());
        ui::installAccountQuickAdd();
    }

    // A lot as FrmItem's Save makes it.
    qint64 addLot(const QString& invoice) {
        // The fields are filled directly, without the form's Enter checks. A failed save is
        // reported with its message, but the test goes on with whatever code the outcome holds.
        masters::LotEntry e;
        e.gardenShortName = "AMB";
        e.gradeCode = "BOP";
        e.Invoice = invoice;
        e.Per_Chest = money("50");
        e.PVch_No = 1;
        e.PVch_Date = QDate(2004, 5, 10);
        e.Rate = money("85.50");
        e.Category = 0;
        e.Sl_Code = 17;
        e.Pr_Code = 16;
        // Saved for company 1 in year 04-05, the same company and year the window tests read back.
        const masters::Outcome o = masters::saveLot(db(), 1, "04-05", masters::Mode::Add, e);
        EXPECT_TRUE(o.ok()) << o.message.toStdString();
        return o.code;
    }

    // Bought: `chests` chests with `shortKg` short (purchase voucher 1).
    void buy(qint64 lot, int chests, const char* shortKg) {
        // Writes one purchase header and one detail row, both voucher 1. The short weight goes in
        // through money() so it is stored like the other amounts.
        db().exec(
            "INSERT INTO Purchase (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, Pr_Code) "
            "VALUES (1, '04-05', 1, '0001', '2004-05-10', 16, 16)");
        db().exec(
            "INSERT INTO Purchase_Detl (Co_Code, Co_Year, Vch_No, sr_no, Code_It, Chest_Qty, "
            "Short_Qty, Rate) VALUES (1, '04-05', 1, 1, ?, ?, ?, ?)",
            {lot, chests, money(shortKg).toVariant(), money("85.5").toVariant()});
    }

    // The sales side of buy(): bill 1 dated 2004-06-01 with one detail row at rate 0, so only the
    // chest and short quantities matter to the stock panel.
    void sell(qint64 lot, int chests, const char* shortKg) {
        db().exec(
            "INSERT INTO Sales (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac, Sl_Code) "
            "VALUES (1, '04-05', 1, '1', '2004-06-01', 17, 17)");
        db().exec(
            "INSERT INTO Sales_Detl (Co_Code, Co_Year, Bill_No, sr_no, Code_It, Chest_Qty, "
            "Short_Qty, Rate) VALUES (1, '04-05', 1, 1, ?, ?, ?, 0)",
            {lot, chests, money(shortKg).toVariant()});
    }

    // Reads one label of the stock panel by its object name.
    QString stock(ui::FrmItem& w, const char* name) { return child<QLabel>(w, name)->text(); }
};

}  // namespace

TEST_F(ItemWindow, LotTypedFromTheKeyboardThenItsStock) {
    ui::MessageRecorder messages;
    ui::FrmItem w(session());
    activate(w);
    EXPECT_EQ(w.windowTitle(), "Item Master");
    // At 15 twips to a pixel, 11600 / 15 = 773.3 and 7205 / 15 = 480.3, both cut down to whole
    // pixels.
    EXPECT_EQ(child<QWidget>(w, "Fra_Item")->size(), QSize(773, 480));  // 11600 x 7205 twips

    w.addRecord();
    settle();
    // With no lot yet saved, the counter shows zero records and the new code is 1.
    EXPECT_EQ(child<QLabel>(w, "lblRecord")->text(), "Record 1(New) of 0");
    EXPECT_EQ(child<QLineEdit>(w, "Txt_Code_It")->text(), "1");
    EXPECT_FALSE(child<QLineEdit>(w, "TxtERate")->isEnabled());
    ASSERT_EQ(focusName(), "TxtGCode");
    // Lower-case short names still find the garden and the grade, as the name labels show.
    typeHere("amb");
    EXPECT_EQ(child<QLabel>(w, "Lbl_GName")->text(), "AMBOOTIA TEA ESTATE");
    ASSERT_EQ(focusName(), "TxtGRCode");
    typeHere("bop");
    EXPECT_EQ(child<QLabel>(w, "Lbl_GRName")->text(), "BROKEN ORANGE PEKOE");
    ASSERT_EQ(focusName(), "TxtInvoiceNo");
    typeHere("1234");
    ASSERT_EQ(focusName(), "TxtPChest");
    typeHere("50");
    // The per-chest weight is redisplayed with one decimal, and that text is what goes into the
    // built item code: garden, grade, invoice and weight joined by dashes.
    EXPECT_EQ(child<QLineEdit>(w, "TxtPChest")->text(), "50.0");
    EXPECT_EQ(child<QLabel>(w, "Lbl_It_Code")->text(), "AMB-BOP-1234-50.0");
    ASSERT_EQ(focusName(), "TxtPVNo");
    typeHere("7");
    ASSERT_EQ(focusName(), "DVch_Date");
    // The date is set straight on the editor; the empty typeHere after it only presses Return to
    // move on.
    child<QDateEdit>(w, "DVch_Date")->setDate(QDate(2004, 5, 10));
    typeHere("");
    ASSERT_EQ(focusName(), "TxtMRate");
    typeHere("85.5");
    // The rate is redisplayed with two decimals.
    EXPECT_EQ(child<QLineEdit>(w, "TxtMRate")->text(), "85.50");
    ASSERT_EQ(focusName(), "TxtOSChest");
    // Four bare Returns walk from TxtOSChest to the category box without entering any opening
    // stock, which is why Op_Chest is false after saving.
    for (int i = 0; i < 4; ++i) typeHere("");  // no opening stock
    ASSERT_EQ(focusName(), "CmbCategory");
    // One step down picks the second category, stored as Category 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // R.D
    typeHere("");
    ASSERT_EQ(focusName(), "TxtSACode");
    typeHere("17");
    EXPECT_EQ(child<QLabel>(w, "Lbl_SAName")->text(), "SALES");
    ASSERT_EQ(focusName(), "TxtPACode");
    typeHere("16");
    EXPECT_EQ(child<QLabel>(w, "Lbl_PAName")->text(), "PURCHASE");
    w.saveRecord();
    settle();
    // On failure, the collected message texts are printed, joined by bars, to show why the save
    // stayed in ADD.
    ASSERT_EQ(w.mode(), "VIEW") << messages.texts().join("|").toStdString();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();

    const auto lot = masters::loadLot(db(), 1, 1);
    ASSERT_TRUE(lot);
    EXPECT_EQ(lot->It_Code, "AMB-BOP-1234-50.0");
    EXPECT_EQ(lot->Gard_Code, "AMB");
    EXPECT_EQ(lot->Grad_Code, "BOP");
    EXPECT_EQ(lot->Invoice, "1234");
    EXPECT_EQ(lot->Per_Chest, money("50"));
    EXPECT_EQ(lot->PVch_No, 7);
    EXPECT_EQ(lot->PVch_Date, QDate(2004, 5, 10));
    // PCo_Year is not typed anywhere; it comes out as the session's year.
    EXPECT_EQ(lot->PCo_Year, "04-05");
    EXPECT_EQ(lot->Rate, money("85.5"));
    EXPECT_EQ(lot->Category, 1);
    EXPECT_EQ(lot->Sl_Code, 17);
    EXPECT_EQ(lot->Pr_Code, 16);
    EXPECT_EQ(lot->Flag, 0);
    EXPECT_FALSE(lot->Op_Chest);
    // Right after saving there are no movements, so the panel shows zero chests and 0.0 kg.
    EXPECT_EQ(stock(w, "lblInChest"), "0");
    EXPECT_EQ(stock(w, "lblClKg"), "0.0");

    // 10 chests of 50.0 kg bought with 3.5 kg short, 4 sold with 1.0 kg short.
    buy(1, 10, "3.5");
    sell(1, 4, "1.0");
    // showLot reloads the lot, which recomputes the panel: in 10 x 50.0 - 3.5 = 496.5 kg, out 4 x
    // 50.0 - 1.0 = 199.0 kg, closing 496.5 - 199.0 = 297.5 kg, and 10 - 4 = 6 chests.
    ASSERT_TRUE(w.showLot(1));
    EXPECT_EQ(stock(w, "lblInKg"), "496.5");
    EXPECT_EQ(stock(w, "lblOutKg"), "199.0");
    EXPECT_EQ(stock(w, "lblClKg"), "297.5");
    EXPECT_EQ(stock(w, "lblInChest"), "10");
    EXPECT_EQ(stock(w, "lblOutChest"), "4");
    EXPECT_EQ(stock(w, "lblClChest"), "6");
    EXPECT_EQ(child<QLabel>(w, "lblRecord")->text(), "Record 1 of 1");
}

TEST_F(ItemWindow, EnterAndSaveChecks) {
    ui::MessageRecorder messages;
    ui::FrmItem w(session());
    activate(w);
    w.addRecord();
    settle();
    typeHere("AMB");
    typeHere("BOP");
    typeHere("");  // an empty invoice is caught on Enter
    EXPECT_EQ(messages.lastText(), "Enter Invoice No");
    EXPECT_EQ(messages.messages().last().title, "Item Master");
    EXPECT_EQ(focusName(), "TxtInvoiceNo");
    // "0" gets past the Enter check on the invoice, which only catches an empty box; Save refuses
    // it later.
    typeHere("0");
    typeHere("");
    EXPECT_EQ(messages.lastText(), "Enter Per Chest");
    EXPECT_EQ(focusName(), "TxtPChest");
    typeHere("48.25");
    EXPECT_EQ(child<QLineEdit>(w, "TxtPChest")->text(), "48.2");  // halves to even
    typeHere("");
    EXPECT_EQ(messages.lastText(), "Enter Purchase Voucher No");
    EXPECT_EQ(focusName(), "TxtPVNo");

    // Save: an invoice of "0" is refused and the invoice box takes the focus.
    messages.clear();
    // Save checks the invoice, then the purchase voucher number, then the sales account. It stops
    // at the first failure, shows one message and puts the focus on that box, while the window
    // stays in ADD and no lot is written.
    w.saveRecord();
    EXPECT_EQ(messages.texts(), QStringList({"Invoice Number Can't Empty or Zero"}));
    EXPECT_EQ(focusName(), "TxtInvoiceNo");
    // setText fills the box without going through its Enter check.
    child<QLineEdit>(w, "TxtInvoiceNo")->setText("A12");
    w.saveRecord();
    EXPECT_EQ(messages.lastText(), "Purchase Voucher Number Can't Empty");
    EXPECT_EQ(focusName(), "TxtPVNo");
    child<QLineEdit>(w, "TxtPVNo")->setText("3");
    w.saveRecord();
    EXPECT_EQ(messages.lastText(), "Sales A/C Code Can't Empty");
    EXPECT_EQ(focusName(), "TxtSACode");
    EXPECT_EQ(w.mode(), "ADD");
    EXPECT_TRUE(masters::lotCodes(db(), 1).empty());

    // Cancel goes back to browsing with nothing written.
    w.cancelRecord();
    EXPECT_EQ(w.mode(), "VIEW");
    EXPECT_TRUE(masters::lotCodes(db(), 1).empty());
}

TEST_F(ItemWindow, GardenLookupAndAnEmptyGardenList) {
    ui::MessageRecorder messages;
    ui::FrmItem w(session());
    activate(w);
    w.addRecord();
    settle();
    // An unknown short name opens the garden list; the chosen garden fills box and name.
    test::whenModalNamed("FrmCodeHelp", [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Select Garden Code");
        QTest::keyClick(d->findChild<QTableView*>("DataGrid1"), Qt::Key_Return);
    });
    typeHere("XYZ");
    // Activating the form again after the list closes puts the keyboard focus back in it for the
    // checks.
    activate(w);
    EXPECT_EQ(child<QLineEdit>(w, "TxtGCode")->text(), "AMB");  // first by name
    EXPECT_EQ(child<QLabel>(w, "Lbl_GName")->text(), "AMBOOTIA TEA ESTATE");
    w.cancelRecord();

    // Without any garden: "There is no Account", and the focus stays.
    db().exec("DELETE FROM Gard_Mast");
    w.addRecord();
    settle();
    typeHere("XYZ");
    EXPECT_EQ(messages.lastText(), "There is no Account");
    EXPECT_EQ(messages.messages().last().title, "Input Error");
    EXPECT_EQ(focusName(), "TxtGCode");
}

TEST_F(ItemWindow, SalesAccountByQuickAdd) {
    ui::MessageRecorder messages;
    ui::FrmItem w(session());
    activate(w);
    w.addRecord();
    settle();
    // Focus is put straight on the sales account box, skipping the earlier fields, which the test
    // leaves empty.
    child<QLineEdit>(w, "TxtSACode")->setFocus();
    // The inner handler is registered from inside the outer one, before F2 is pressed, because F2
    // in the account list opens the account dialog modally on top of it.
    test::whenModalNamed("FrmHelp", [](QWidget* help) {
        test::whenModalNamed("AccountDialog", [](QWidget* d) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            test::typeInto(*d, "Txt_Ac_Name", "PRIVATE SALES");
            test::typeInto(*d, "Txt_Gr_Code", "10");
            test::typeInto(*d, "txt_Type", "OTHERS");
            d->findChild<QPushButton*>("Cmd_Save")->click();
        });
        QTest::keyClick(help->findChild<QTableView*>("DataGrid1"), Qt::Key_F2);
    });
    // The code opens the account list, where the outer handler presses F2 to run the quick-add.
    typeHere("999");
    activate(w);
    // The box and name label take the new account, which the test expects to get code 18.
    EXPECT_EQ(child<QLineEdit>(w, "TxtSACode")->text(), "18");
    EXPECT_EQ(child<QLabel>(w, "Lbl_SAName")->text(), "PRIVATE SALES");
    EXPECT_TRUE(masters::findAccount(db(), 18));
}

TEST_F(ItemWindow, FindAndDelete) {
    ui::MessageRecorder messages;
    // Three lots by invoice; only the first is tied to a purchase voucher, so it is the one Delete
    // must keep.
    const qint64 used = addLot("1001");
    const qint64 free = addLot("1002");
    const qint64 last = addLot("1003");
    buy(used, 5, "0");
    ui::FrmItem w(session());
    activate(w);
    // The window opens on the last lot added.
    EXPECT_EQ(w.currentCode(), last);

    test::whenModalNamed("FrmHelp", [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Select Item Code");
        // Home then Return chooses the top row of the item list, which the test expects to be the
        // 1001 lot.
        QTest::keyClick(d->findChild<QTableView*>("DataGrid1"), Qt::Key_Home);
        QTest::keyClick(d->findChild<QTableView*>("DataGrid1"), Qt::Key_Return);
    });
    w.findRecord();
    EXPECT_EQ(w.currentCode(), used);
    EXPECT_EQ(child<QLabel>(w, "Lbl_It_Code")->text(), "AMB-BOP-1001-50.0");

    // A lot that a voucher holds stays.
    messages.clear();
    w.deleteRecord();
    // The delete question comes first. The second message shows the delete went on to the check
    // that refuses a lot used by a voucher, and that message carries the title Grade Master.
    ASSERT_EQ(messages.messages().size(), 2);
    EXPECT_EQ(messages.messages()[0].text, "Do You Want To Delete From This Item");
    EXPECT_EQ(messages.messages()[0].title, "Item Master");
    EXPECT_EQ(messages.messages()[1].text, "You can not Delete this Record..........");
    EXPECT_EQ(messages.messages()[1].title, "Grade Master");
    EXPECT_TRUE(masters::loadLot(db(), 1, used));

    // A free lot goes, and the next one is shown.
    ASSERT_TRUE(w.showLot(free));
    w.deleteRecord();
    EXPECT_FALSE(masters::loadLot(db(), 1, free));
    // After the middle lot goes, the window moves on to the following lot, and two lots remain.
    EXPECT_EQ(w.currentCode(), last);
    EXPECT_EQ(child<QLabel>(w, "lblRecord")->text(), "Record 2 of 2");
}
