// FrmAcct driven from the keyboard: a new account and the rows its Save writes, a sales
// party with its pending bills through the "Opening Detail" panel, the status, main-code
// and broker rules, browsing, and the reserved accounts.

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>

#include "accounts_fixture.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/messages.h"
#include "ui/masters/account_editor.h"
#include "ui/masters/frm_acct.h"
#include "ui/masters/pending_bill_panel.h"

using namespace quill;
using masters::OpeningSign;
using test::child;

namespace {

// Object name of the widget that has the keyboard focus, or an empty string when none has it, so a
// test can see where Enter moved the focus.
QString focusName() {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

// Types into whatever has the focus, key by key (a key on a grid opens its cell editor,
// which then takes the next ones), then Enter.
void typeHere(const QString& text, bool enter = true) {
    // The focus is looked up again for every character, and this is what lets the later keys reach
    // a cell editor that opened mid-way. One call with the whole string would send every key to
    // the grid.
    for (QChar c : text) {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        QTest::keyClicks(f, QString(c));
    }
    // With enter false only the characters are sent and the focus stays put; Enter is what moves
    // these forms on to the next box.
    if (enter) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Runs the queued events, such as focus moves and panels opening, before the caller checks
    // anything.
    test::MastersWindowTest::settle();
}

// Sends one key to the focused widget, for example Key_Down on a combo box to pick the next item,
// and then settles.
void key(int k) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
    test::MastersWindowTest::settle();
}

class AccountWindow : public test::MastersWindowTest {
  protected:
    // Shorthand for reading one value from a query when checking stored rows.
    QVariant value(const QString& sql, const QVariantList& params = {}) {
        return db().scalar(sql, params);
    }
};

}  // namespace

TEST_F(AccountWindow, NewAccountFromTheKeyboard) {
    ui::MessageRecorder messages;
    ui::FrmAcct w(session());
    activate(w);
    EXPECT_EQ(w.windowTitle(), "Account Master");
    EXPECT_EQ(child<QLabel>(w, "lblRecord")->text(), "Record 17 of 17");  // the seed accounts

    // A mnemonic animates the button's click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);  // &Add
    // The click behind the mnemonic arrives late, so the test waits for the mode instead of
    // checking it at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.mode() == "ADD"; }));
    ASSERT_EQ(w.mode(), "ADD");
    // Add proposes the next code after the 17 seed accounts and marks it as new in the record
    // label.
    EXPECT_EQ(child<QLineEdit>(w, "Txt_Code_Ac")->text(), "18");
    EXPECT_EQ(child<QLabel>(w, "lblRecord")->text(), "Record 18(New) of 17");
    // Exit is disabled while a record is being added.
    EXPECT_FALSE(child<QPushButton>(w, "Cmd_Exit")->isEnabled());
    ASSERT_EQ(focusName(), "Txt_Ac_Name");

    // The name is raised to capitals when the box is left.
    typeHere("ganga traders & co.");
    EXPECT_EQ(child<QLineEdit>(w, "Txt_Ac_Name")->text(), "GANGA TRADERS & CO.");
    ASSERT_EQ(focusName(), "Txt_Gr_Code");
    typeHere("7");
    EXPECT_EQ(child<QLabel>(w, "Lbl_Gr_Name")->text(), "SUNDRY DEBTORS");
    ASSERT_EQ(focusName(), "Cmbstatus");
    // Enter leaves the status combo on its first item, Main.
    typeHere("");                         // Main
    ASSERT_EQ(focusName(), "Txt_limit");  // the main code is hidden for a main account
    typeHere("50000");
    // Money boxes are shown with two decimals once they are left.
    EXPECT_EQ(child<QLineEdit>(w, "Txt_limit")->text(), "50000.00");
    ASSERT_EQ(focusName(), "Txt_Op_Bal");
    typeHere("1500");
    EXPECT_EQ(child<QLineEdit>(w, "Txt_Op_Bal")->text(), "1500.00");
    ASSERT_EQ(focusName(), "Cmbsign");
    // The sign combo starts on Credit, as NoOpeningBalanceMeansNoSign shows, and Down moves it to
    // Debit.
    key(Qt::Key_Down);  // Debit
    typeHere("");
    ASSERT_EQ(focusName(), "txt_Type");
    typeHere("others");
    EXPECT_EQ(child<QLineEdit>(w, "txt_Type")->text(), "OTHERS");
    ASSERT_EQ(focusName(), "txt_Duedays");
    typeHere("30");
    // After the due days, Enter moves to the sales-tax number box, which is stored in capitals.
    typeHere("wb/st/123");
    // OTHERS is not a party type, so the pending-bill panel stays closed.
    EXPECT_FALSE(w.editor()->panel()->isVisible());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);  // &Save
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.mode() == "VIEW"; }));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    ASSERT_EQ(w.mode(), "VIEW");
    EXPECT_EQ(w.currentCode(), 18);
    EXPECT_EQ(child<QLabel>(w, "lblRecord")->text(), "Record 18 of 18");

    const auto a = masters::findAccount(db(), 18);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Ac_Name, "GANGA TRADERS & CO.");
    EXPECT_EQ(a->Gr_Code, 7);
    EXPECT_EQ(a->Status, masters::AccountStatus::Main);
    // A main account is its own main code: Mcode equals its own code, 18.
    EXPECT_EQ(a->Mcode, 18);
    EXPECT_EQ(a->Limit, money("50000"));
    // The type OTHERS is stored as account type 9.
    EXPECT_EQ(a->Ac_Type, 9);
    EXPECT_EQ(a->Duedays, 30);
    EXPECT_EQ(a->ST_No, "WB/ST/123");
    EXPECT_EQ(data::Money::fromVariant(
                  value("SELECT Op_Bal FROM Acct_Opbl WHERE Co_Code = 1 AND Code_Ac = 18")),
              money("1500"));
    // The debit opening is stored as Op_Sign 1 in Acct_Opbl, while the ledger row below carries
    // Sign -1.
    EXPECT_EQ(value("SELECT Op_Sign FROM Acct_Opbl WHERE Co_Code = 1 AND Code_Ac = 18").toInt(), 1);
    // An Assets group: the opening balance is posted, a debit dated the day before the year.
    const auto rows = db().rows(
        "SELECT Type, Amt, Sign, Vch_Date, Description FROM Ledr_Data WHERE Code_Ac = 18");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("Type").toInt(), 0);
    EXPECT_EQ(data::Money::fromVariant(rows[0].value("Amt")), money("1500"));
    EXPECT_EQ(rows[0].value("Sign").toInt(), -1);
    EXPECT_EQ(data::toDate(rows[0].value("Vch_Date")), QDate(2004, 3, 31));
    // The balances panel reads the ledger.
    EXPECT_EQ(child<QLineEdit>(w, "TxtOp_Bal")->text(), "1,500.00");
    EXPECT_EQ(child<QLineEdit>(w, "TxtCl_Bal")->text(), "1,500.00");
}

// Each save stops at the first empty required field, in the order name, group, type, and each
// refusal has its own message under the title "Account Master".
TEST_F(AccountWindow, SaveChecksComeInOrder) {
    ui::MessageRecorder messages;
    ui::FrmAcct w(session());
    activate(w);
    w.addRecord();
    settle();
    // A blank name cannot be left.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(focusName(), "Txt_Ac_Name");

    child<QLineEdit>(w, "Txt_Ac_Name")->setText("");
    w.saveRecord();
    child<QLineEdit>(w, "Txt_Ac_Name")->setText("NEW PARTY");
    w.saveRecord();
    child<QLineEdit>(w, "Txt_Gr_Code")->setText("7");
    w.saveRecord();
    // Three saves give three different messages, because each save gets one field further than the
    // last.
    EXPECT_EQ(messages.texts(), QStringList({"Account Name cannot Be Empty",
                                             "Group Cannot Be Empty", "Type Cannot Be Empty"}));
    EXPECT_EQ(messages.messages().last().title, "Account Master");
    // The last refusal puts the focus on the field that is missing.
    EXPECT_EQ(focusName(), "txt_Type");
    EXPECT_EQ(w.mode(), "ADD");
    // Nothing was written, so code 18 is still free.
    EXPECT_FALSE(masters::findAccount(db(), 18));
}

TEST_F(AccountWindow, SalesPartyWithItsPendingBills) {
    ui::MessageRecorder messages;
    const qint64 broker = addAccount("RAJ KUMAR & SONS", 15, 1);  // 18
    ui::FrmAcct w(session());
    activate(w);
    w.addRecord();
    settle();
    typeHere("assam tea house");
    typeHere("7");
    typeHere("");  // Main
    // The status is left on Main and the credit limit is left empty, which reads back as 0.00.
    typeHere("");  // no credit limit
    EXPECT_EQ(child<QLineEdit>(w, "Txt_limit")->text(), "0.00");
    typeHere("25750.50");
    key(Qt::Key_Down);  // Debit
    typeHere("");
    ASSERT_EQ(focusName(), "txt_Type");
    typeHere("sales party");

    // Leaving a party type with an opening balance opens the pending-bill panel.
    ui::PendingBillPanel* panel = w.editor()->panel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->title(), "Opening Detail");
    // While the panel is open, the details frame is hidden and the scroll bar and the general
    // frame are disabled, so the record can be neither left nor edited elsewhere.
    EXPECT_FALSE(child<QWidget>(w, "Fra_AcDetail")->isVisible());
    EXPECT_FALSE(child<QScrollBar>(w, "Hsc_Scan")->isEnabled());
    EXPECT_FALSE(child<QWidget>(w, "Fra_General")->isEnabled());
    ui::GridEditor* grid = panel->grid();
    ASSERT_EQ(focusName(), "MSF1");
    // Nothing has been entered yet, so the whole opening balance remains to be spread.
    EXPECT_EQ(child<QLabel>(w, "LblBlAmt")->text(), "25,750.50");

    // First bill: typing on the grid opens the cell's editor; Enter on the date cell opens
    // the date picker.
    typeHere("1012");
    // Enter after the voucher number moves on to column 1, the date.
    ASSERT_EQ(grid->currentColumn(), 1);
    typeHere("", true);
    ASSERT_TRUE(grid->dateEditor()->isVisible());
    grid->dateEditor()->setDate(QDate(2004, 2, 12));
    typeHere("");
    ASSERT_EQ(focusName(), "MSF1");
    // After the date, the focus is back on the grid at column 2, the amount.
    ASSERT_EQ(grid->currentColumn(), 2);
    typeHere("15000");  // Amount
    typeHere("30");     // Days
    // Not a broker: the broker list opens, and its only row is taken.
    test::whenModalNamed("FrmHelp", [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Select Broker");
        QTest::keyClick(d->findChild<QTableView*>("DataGrid1"), Qt::Key_Return);
    });
    // Account 17 is a seed account and not a broker, so the broker list opens. The queued handler
    // takes its single row, the broker added as code 18.
    typeHere("17");
    activate(w);  // back from the lookup
    // This grid counts rows from 1, so cell(1, 4) is the first bill's broker column.
    EXPECT_EQ(grid->cell(1, 4), QString::number(broker));
    ASSERT_EQ(focusName(), "cmd_adddtl");  // after the last cell of the last row
    typeHere("");                          // "&Add": a new row
    ASSERT_EQ(grid->rowCount(), 2);
    typeHere("1047");
    typeHere("");
    grid->dateEditor()->setDate(QDate(2004, 4, 1));  // not before the year's start
    typeHere("");
    typeHere("10000");
    typeHere("45");
    typeHere("0");
    // 15,000.00 + 10,000.00 = 25,000.00 has been entered, and 25,750.50 − 25,000.00 = 750.50 is
    // left.
    EXPECT_EQ(child<QLabel>(w, "lblTAmount")->text(), "25,000.00");
    EXPECT_EQ(child<QLabel>(w, "LblBlAmt")->text(), "750.50");

    // "&Ok" refuses the date, then the total, each time opening the faulty cell.
    child<QPushButton>(w, "cmdOk")->click();
    settle();
    EXPECT_EQ(messages.lastText(), "Enter Proper Date");
    EXPECT_EQ(messages.messages().last().icon, QMessageBox::Critical);
    EXPECT_TRUE(grid->dateEditor()->isVisible());
    // The refusal is a critical box, and row 2, the bill with the refused date, is reopened in the
    // date picker.
    EXPECT_EQ(grid->currentRow(), 2);
    grid->dateEditor()->setDate(QDate(2004, 3, 18));
    child<QPushButton>(w, "cmdOk")->click();
    settle();
    // With the date accepted, the totals are checked next: 25,000.00 against 25,750.50. The amount
    // cell, column 2, is left open for editing.
    EXPECT_EQ(messages.lastText(), " TotalAmount And Opening Balance Not Equal");
    ASSERT_TRUE(panel->isVisible());
    ASSERT_TRUE(grid->isEditing());
    EXPECT_EQ(grid->currentColumn(), 2);
    grid->editor()->selectAll();
    // 15,000.00 + 10,750.50 = 25,750.50, which leaves nothing to spread.
    typeHere("10750.50");
    EXPECT_EQ(child<QLabel>(w, "LblBlAmt")->text(), "0.00");
    // Counts the messages so far, to prove that the accepting Ok adds none.
    const int refusals = int(messages.messages().size());
    child<QPushButton>(w, "cmdOk")->click();
    settle();
    EXPECT_EQ(messages.messages().size(), refusals);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(child<QWidget>(w, "Fra_AcDetail")->isVisible());
    // Closing the panel brings back the details frame and moves the focus to the due days.
    EXPECT_EQ(focusName(), "txt_Duedays");

    w.saveRecord();
    settle();
    ASSERT_EQ(w.mode(), "VIEW") << messages.texts().join("|").toStdString();
    const qint64 code = w.currentCode();
    const auto bills = db().rows(
        "SELECT Co_Year, Vch_No, Vch_Date, Amount, Due_Days, Br_Code, Op_Sign FROM Acct_Odetl "
        "WHERE Co_Code = 1 AND Code_Ac = ? ORDER BY Vch_No",
        {code});
    ASSERT_EQ(bills.size(), 2u);
    // The stored opening bills carry the year "00-00" and Op_Sign "1", the same value Acct_Opbl
    // holds for a debit.
    EXPECT_EQ(bills[0].value("Co_Year").toString(), "00-00");
    EXPECT_EQ(bills[0].value("Vch_No").toInt(), 1012);
    EXPECT_EQ(data::toDate(bills[0].value("Vch_Date")), QDate(2004, 2, 12));
    EXPECT_EQ(data::Money::fromVariant(bills[0].value("Amount")), money("15000"));
    EXPECT_EQ(bills[0].value("Due_Days").toInt(), 30);
    EXPECT_EQ(bills[0].value("Br_Code").toLongLong(), broker);
    EXPECT_EQ(bills[0].value("Op_Sign").toString(), "1");
    EXPECT_EQ(bills[1].value("Vch_No").toInt(), 1047);
    EXPECT_EQ(data::Money::fromVariant(bills[1].value("Amount")), money("10750.50"));
    // The second bill has no broker, stored as 0.
    EXPECT_EQ(bills[1].value("Br_Code").toInt(), 0);

    // Shown again, the panel's grid holds the stored bills.
    EXPECT_EQ(grid->rowCount(), 2);
    // Rows count from 1 here: cell(2, 2) is the amount of the second bill.
    EXPECT_EQ(grid->cell(2, 2), "10750.50");
}

TEST_F(AccountWindow, SubAccountTakesItsMainAccountsTypeAndContacts) {
    ui::MessageRecorder messages;
    const qint64 main = addAccount("ASSAM TEA HOUSE", 7, 2);
    // The main account's contact fields are set directly, so the check below can see them copied
    // into the sub account.
    db().exec(
        "UPDATE Acct_Mast SET Cont_Prsn = 'S. K. BARUA', Add1 = '14 BRABOURNE ROAD', "
        "Phone = '033 2210 4455' WHERE Code_Ac = ?",
        {main});
    ui::FrmAcct w(session());
    activate(w);
    w.addRecord();
    settle();
    typeHere("assam tea house (siliguri)");
    typeHere("7");
    ASSERT_EQ(focusName(), "Cmbstatus");
    // With the status on Main, the main-code box is hidden and the credit limit is shown.
    EXPECT_FALSE(child<QLineEdit>(w, "Txt_Mcode")->isVisible());
    EXPECT_TRUE(child<QLineEdit>(w, "Txt_limit")->isVisible());
    // Choosing "Sub" shows the main code and hides the credit limit.
    child<QComboBox>(w, "Cmbstatus")->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which in Qt fires only on a user choice, so the
    // test emits it by hand to run the form's handler.
    emit child<QComboBox>(w, "Cmbstatus")->activated(1);
    EXPECT_TRUE(child<QLineEdit>(w, "Txt_Mcode")->isVisible());
    EXPECT_FALSE(child<QLineEdit>(w, "Txt_limit")->isVisible());
    typeHere("");
    ASSERT_EQ(focusName(), "Txt_Mcode");
    // A known main code fills in its name and copies its type and contact fields into the new
    // account.
    typeHere(QString::number(main));
    EXPECT_EQ(child<QLabel>(w, "Lbl_Mname")->text(), "ASSAM TEA HOUSE");
    EXPECT_EQ(child<QLineEdit>(w, "txt_Type")->text(), "SALES PARTY");
    EXPECT_EQ(child<QLineEdit>(w, "Txt_Cont_Person")->text(), "S. K. BARUA");
    EXPECT_EQ(child<QLineEdit>(w, "Txt_Add1")->text(), "14 BRABOURNE ROAD");
    EXPECT_EQ(child<QLineEdit>(w, "Txt_Phone")->text(), "033 2210 4455");
    w.saveRecord();
    settle();
    ASSERT_EQ(w.mode(), "VIEW") << messages.texts().join("|").toStdString();
    const auto sub = masters::findAccount(db(), w.currentCode());
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->Status, masters::AccountStatus::Sub);
    EXPECT_EQ(sub->Mcode, main);
    // Type 2, sales party, is copied from the main account.
    EXPECT_EQ(sub->Ac_Type, 2);
    EXPECT_EQ(sub->Cont_Prsn, "S. K. BARUA");

    // An unknown main code opens the account list; choosing nothing keeps the focus there.
    w.addRecord();
    settle();
    typeHere("BRANCH");
    typeHere("7");
    child<QComboBox>(w, "Cmbstatus")->setCurrentIndex(1);
    emit child<QComboBox>(w, "Cmbstatus")->activated(1);
    typeHere("");
    // Escape closes the list without a choice.
    test::whenModalNamed("FrmHelp", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); });
    // 999 names no account, so the list opens.
    typeHere("999");
    activate(w);
    settle();
    EXPECT_EQ(focusName(), "Txt_Mcode");
    // Save right after does not ask again for the same code: it stays on the box.
    child<QLineEdit>(w, "txt_Type")->setText("SALES PARTY");
    // Counts how many times the list opens during the save.
    int asked = 0;
    QPointer<QTimer> watch = test::whenModalNamed("FrmHelp", [&asked](QWidget* d) {
        ++asked;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    w.saveRecord();
    settle();
    // Deleting the timer ends the watch so it cannot answer a later dialog. The QPointer is null
    // if the timer is already gone, and deleting null does nothing.
    delete watch;
    // The save is refused and stays in ADD on the main-code box without opening the list a second
    // time.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(w.mode(), "ADD");
    EXPECT_EQ(focusName(), "Txt_Mcode");
}

TEST_F(AccountWindow, NoOpeningBalanceMeansNoSign) {
    ui::MessageRecorder messages;
    ui::FrmAcct w(session());
    activate(w);
    w.addRecord();
    settle();
    EXPECT_EQ(child<QComboBox>(w, "Cmbsign")->currentText(), "Credit");
    typeHere("CASH AT OFFICE");
    // Group 1, then two empty Enters accept the Main status and an empty limit.
    typeHere("1");
    typeHere("");
    typeHere("");
    ASSERT_EQ(focusName(), "Txt_Op_Bal");
    typeHere("");  // an empty balance reads 0.00 ...
    EXPECT_EQ(child<QLineEdit>(w, "Txt_Op_Bal")->text(), "0.00");
    ASSERT_EQ(focusName(), "Cmbsign");
    // Index 2 is the blank item of the sign combo.
    EXPECT_EQ(child<QComboBox>(w, "Cmbsign")->currentIndex(), 2);  // ... and takes no sign
    EXPECT_EQ(child<QComboBox>(w, "Cmbsign")->currentText(), "");
}

TEST_F(AccountWindow, BrokerTakesBrokerageInPlaceOfDueDays) {
    ui::MessageRecorder messages;
    ui::FrmAcct w(session());
    activate(w);
    w.addRecord();
    settle();
    typeHere("raj kumar & sons");
    // Group 15, then four empty Enters pass the status, the limit, the opening balance and the
    // sign.
    typeHere("15");
    typeHere("");
    typeHere("");
    typeHere("");
    typeHere("");
    ASSERT_EQ(focusName(), "txt_Type");
    EXPECT_TRUE(child<QLineEdit>(w, "txt_Duedays")->isVisible());
    EXPECT_FALSE(child<QLineEdit>(w, "Txt_Br")->isVisible());
    // The broker type swaps the due days and sales-tax boxes for the brokerage rate and its basis.
    typeHere("broker");
    EXPECT_FALSE(child<QLineEdit>(w, "txt_Duedays")->isVisible());
    EXPECT_FALSE(child<QLineEdit>(w, "Txt_ST_No")->isVisible());
    EXPECT_TRUE(child<QLineEdit>(w, "Txt_Br")->isVisible());
    EXPECT_TRUE(child<QComboBox>(w, "CmbBrkg")->isVisible());
    ASSERT_EQ(focusName(), "Txt_Br");
    // 120 is refused as "Invalid Entry", and the focus stays on the box so the entry can be
    // corrected.
    typeHere("120");
    EXPECT_EQ(messages.lastText(), "Invalid Entry");
    EXPECT_EQ(messages.messages().last().title, "Account Master");
    EXPECT_EQ(focusName(), "Txt_Br");
    child<QLineEdit>(w, "Txt_Br")->clear();
    typeHere("1.5");
    EXPECT_EQ(child<QLineEdit>(w, "Txt_Br")->text(), "1.50");
    ASSERT_EQ(focusName(), "CmbBrkg");
    key(Qt::Key_Down);  // On Amount
    w.saveRecord();
    settle();
    ASSERT_EQ(w.mode(), "VIEW") << messages.texts().join("|").toStdString();
    const auto broker = masters::findAccount(db(), w.currentCode());
    ASSERT_TRUE(broker);
    // The basis is stored in ST_No as "AMT", the rate in Dep_Prc, and a broker has account type 1.
    EXPECT_EQ(broker->ST_No, "AMT");
    EXPECT_EQ(broker->Dep_Prc, money("1.5"));
    EXPECT_EQ(broker->Ac_Type, 1);
    // Shown again: the basis and the brokerage.
    EXPECT_EQ(child<QComboBox>(w, "CmbBrkg")->currentText(), "On Amount");
    EXPECT_EQ(child<QLineEdit>(w, "Txt_Br")->text(), "1.50");
}

TEST_F(AccountWindow, GroupDetailDecidesTheFrames) {
    ui::MessageRecorder messages;
    ui::FrmAcct w(session());
    activate(w);
    // Each case gives a group code and whether the detail, contact and description frames are then
    // shown.
    struct Case {
        const char* group;
        bool detail, contact, description;
    } cases[] = {{"8", false, false, true},     // FIXED ASSETS: Depriciation
                 {"7", true, true, false},      // SUNDRY DEBTORS: Details
                 {"10", false, false, false}};  // SALES ACCOUNTS: Others
    w.addRecord();
    settle();
    typeHere("FURNITURE");
    for (const Case& c : cases) {
        // The focus is put on the group box first, so that Enter leaves that box and runs its
        // check.
        child<QLineEdit>(w, "Txt_Gr_Code")->setFocus();
        child<QLineEdit>(w, "Txt_Gr_Code")->setText(c.group);
        typeHere("");
        EXPECT_EQ(child<QWidget>(w, "Fra_AcDetail")->isVisible(), c.detail) << c.group;
        EXPECT_EQ(child<QWidget>(w, "Fra_Contact")->isVisible(), c.contact) << c.group;
        EXPECT_EQ(child<QWidget>(w, "Fra_Desc")->isVisible(), c.description) << c.group;
    }
    // An unknown group opens the group list; its choice fills the box and the name.
    child<QLineEdit>(w, "Txt_Gr_Code")->setFocus();
    child<QLineEdit>(w, "Txt_Gr_Code")->setText("77");
    test::whenModalNamed("FrmHelp", [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Select Group Code");
        QTest::keyClick(d->findChild<QTableView*>("DataGrid1"), Qt::Key_Return);
    });
    typeHere("");
    activate(w);
    // The first row of the group list replaces 77 and fills in the group name.
    EXPECT_NE(child<QLineEdit>(w, "Txt_Gr_Code")->text(), "77");
    EXPECT_FALSE(child<QLabel>(w, "Lbl_Gr_Name")->text().isEmpty());
}

TEST_F(AccountWindow, BrowsingByKeysScrollBarAndButtons) {
    ui::MessageRecorder messages;
    ui::FrmAcct w(session());
    activate(w);
    QScrollBar* scroll = child<QScrollBar>(w, "Hsc_Scan");
    // The scroll bar spans the seed codes 1 to 17 and starts on the last.
    EXPECT_EQ(scroll->minimum(), 1);
    EXPECT_EQ(scroll->maximum(), 17);
    EXPECT_EQ(scroll->value(), 17);
    EXPECT_EQ(child<QLineEdit>(w, "Txt_Ac_Name")->text(), "SALES");
    EXPECT_FALSE(child<QPushButton>(w, "Cmd_Last")->isEnabled());
    // The keys go to the focused button: PageUp and PageDown step one record, and Home and End go
    // to the first and last.
    child<QPushButton>(w, "Cmd_Add")->setFocus();
    key(Qt::Key_PageUp);
    EXPECT_EQ(w.currentCode(), 16);
    EXPECT_EQ(child<QLabel>(w, "lblRecord")->text(), "Record 16 of 17");
    key(Qt::Key_Home);
    EXPECT_EQ(child<QLineEdit>(w, "Txt_Ac_Name")->text(), "CASH");
    EXPECT_FALSE(child<QPushButton>(w, "Cmd_First")->isEnabled());
    key(Qt::Key_PageDown);
    EXPECT_EQ(w.currentCode(), 2);
    key(Qt::Key_End);
    EXPECT_EQ(w.currentCode(), 17);
    // Moving the scroll bar alone shows account 5.
    scroll->setValue(5);
    EXPECT_EQ(child<QLineEdit>(w, "Txt_Ac_Name")->text(), "PROFIT AND LOSS A/C");
    child<QPushButton>(w, "Cmd_Last")->click();
    EXPECT_EQ(w.currentCode(), 17);
    child<QPushButton>(w, "Cmd_First")->click();
    EXPECT_EQ(w.currentCode(), 1);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(AccountWindow, ChangeKeepsTheCodeAndCancelRestores) {
    ui::MessageRecorder messages;
    const qint64 code = addAccount("ASSAM TEA HOUSE", 7, 2);
    ui::FrmAcct w(session());
    activate(w);
    // For both the reserved seed account 5 and a new account, Change leaves the code box disabled.
    for (qint64 c : {qint64(5), code}) {
        ASSERT_TRUE(w.showAccount(c));
        w.changeRecord();
        EXPECT_EQ(w.mode(), "CHANGE");
        EXPECT_FALSE(child<QLineEdit>(w, "Txt_Code_Ac")->isEnabled()) << c;
        w.cancelRecord();
    }
    w.changeRecord();
    typeHere("ASSAM TEA CORPORATION");
    // Cancel puts back the stored name.
    w.cancelRecord();
    EXPECT_EQ(w.mode(), "VIEW");
    EXPECT_EQ(child<QLineEdit>(w, "Txt_Ac_Name")->text(), "ASSAM TEA HOUSE");
    w.changeRecord();
    child<QLineEdit>(w, "Txt_Ac_Name")->setText("ASSAM TEA CORPORATION");
    w.saveRecord();
    EXPECT_EQ(masters::findAccount(db(), code)->Ac_Name, "ASSAM TEA CORPORATION");
    // Saving a change keeps the same code.
    EXPECT_EQ(w.currentCode(), code);
}

TEST_F(AccountWindow, ReservedAccountsAreNotDeleted) {
    ui::MessageRecorder messages;
    ui::FrmAcct w(session());
    activate(w);
    // Seed accounts 1, 5 and 8 are refused with a single message and no confirmation.
    for (qint64 code : {1, 5, 8}) {
        messages.clear();
        ASSERT_TRUE(w.showAccount(code));
        child<QPushButton>(w, "Cmd_Delete")->click();
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.lastText(), "You Can Not Delete This Record");
        EXPECT_EQ(messages.messages().last().title, "Account Type");
        EXPECT_TRUE(masters::findAccount(db(), code)) << code;
    }
    // A parameter account that the parameters still name: the database refuses, and the
    // window says so in its own words.
    messages.clear();
    // Account 9 is confirmed first, then refused by the database, and the window stays on it.
    ASSERT_TRUE(w.showAccount(9));
    child<QPushButton>(w, "Cmd_Delete")->click();
    EXPECT_EQ(messages.texts(), QStringList({"Do You Want To Delete This Account",
                                             "You can not Delete This Record.........."}));
    EXPECT_TRUE(masters::findAccount(db(), 9));
    EXPECT_EQ(w.currentCode(), 9);

    // A free account goes, with its opening balance, and the next one is shown.
    const qint64 a = addAccount("FIRST PARTY", 7, 2, "100", OpeningSign::Debit);
    const qint64 b = addAccount("SECOND PARTY", 7, 2);
    ASSERT_TRUE(w.showAccount(a));
    // Answering No keeps the account.
    messages.setAnswer(QMessageBox::No);
    child<QPushButton>(w, "Cmd_Delete")->click();
    EXPECT_TRUE(masters::findAccount(db(), a));
    messages.setAnswer(QMessageBox::Yes);
    child<QPushButton>(w, "Cmd_Delete")->click();
    EXPECT_FALSE(masters::findAccount(db(), a));
    EXPECT_FALSE(db().exists("SELECT 1 FROM Ledr_Data WHERE Code_Ac = ?", {a}));
    // After the delete, the window shows the next account, b.
    EXPECT_EQ(w.currentCode(), b);
}

TEST_F(AccountWindow, YearWithoutOpeningBalances) {
    ui::MessageRecorder messages;
    // Flag = 1 in the company master hides the opening-balance box and the sign combo.
    db().exec("UPDATE Comp_Mast SET Flag = 1");
    const qint64 party = addAccount("ASSAM TEA HOUSE", 7, 2);
    ui::FrmAcct w(session());
    activate(w);
    EXPECT_FALSE(child<QLineEdit>(w, "Txt_Op_Bal")->isVisible());
    EXPECT_FALSE(child<QComboBox>(w, "Cmbsign")->isVisible());
    ASSERT_TRUE(w.showAccount(party));
    w.changeRecord();
    child<QLineEdit>(w, "Txt_Op_Bal")->setText("500.00");  // not shown, so never taken
    child<QLineEdit>(w, "txt_Type")->setFocus();
    // Enter on the Type box opens no panel, because no balance is taken.
    typeHere("");
    EXPECT_FALSE(w.editor()->panel()->isVisible());
    w.saveRecord();
    EXPECT_EQ(w.mode(), "VIEW");
    // No opening-balance row is written for the account.
    EXPECT_FALSE(db().exists("SELECT 1 FROM Acct_Opbl WHERE Code_Ac = ?", {party}));
}

TEST_F(AccountWindow, SaveRefusesBillsThatDoNotAddUp) {
    ui::MessageRecorder messages;
    // One bill of 1,000, equal to the opening balance of 1,000.
    const qint64 party = addAccount("ASSAM TEA HOUSE", 7, 2, "1000", OpeningSign::Debit,
                                    {{501, QDate(2004, 3, 1), money("1000"), 15, 0}});
    ui::FrmAcct w(session());
    activate(w);
    ASSERT_TRUE(w.showAccount(party));
    w.changeRecord();
    child<QLineEdit>(w, "txt_Type")->setFocus();
    typeHere("");
    ui::GridEditor* grid = w.editor()->panel()->grid();
    ASSERT_TRUE(w.editor()->panel()->isVisible());
    ASSERT_EQ(grid->rowCount(), 1);
    // Opens the amount cell of the first bill, which is row 1 in this grid.
    grid->editCell(1, 2);
    grid->editor()->selectAll();
    typeHere("900");
    w.saveRecord();
    settle();
    // Save repeats the panel's check: 900 differs from 1,000, so the record stays in CHANGE with
    // the amount cell open, and the stored bill keeps 1,000.
    EXPECT_EQ(messages.lastText(), " TotalAmount And Opening Balance Not Equal");
    EXPECT_EQ(w.mode(), "CHANGE");
    EXPECT_TRUE(grid->isEditing());
    EXPECT_EQ(grid->currentColumn(), 2);
    EXPECT_EQ(data::Money::fromVariant(
                  db().scalar("SELECT Amount FROM Acct_Odetl WHERE Code_Ac = ?", {party})),
              money("1000"));
}

// The Type box: a name that one account type alone begins ("BRO") is taken at once, as the
// master stores it, without the list.
TEST_F(AccountWindow, TypeBoxTakesTheOneTypeTheTextBegins) {
    ui::MessageRecorder messages;
    const qint64 party = addAccount("ASSAM TEA HOUSE", 7, 2);
    ui::FrmAcct w(session());
    activate(w);
    ASSERT_TRUE(w.showAccount(party));
    w.changeRecord();
    auto* type = child<QLineEdit>(w, "txt_Type");
    type->setFocus();
    // The whole stored type is selected so that the typed text replaces it.
    type->selectAll();
    typeHere("bro");
    EXPECT_EQ(type->text(), "BROKER");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
}
