// FrmAccth: the account quick-add behind F2 in the account lookups, the one-account Change
// that the outstanding list asks for, and the dialog's own browsing and texts.

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTableWidget>

#include "accounts_fixture.h"
#include "ui/app/form_registry.h"
#include "ui/app/window_runner.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/masters/account_editor.h"
#include "ui/masters/frm_accth.h"

using namespace quill;
using test::child;

namespace {

// Fixture that installs the account quick-add before each test, so both F2 in an account lookup
// and accountQuickAdd() open the AccountDialog.
class AccountDialogTest : public test::MastersWindowTest {
  protected:
    void SetUp() override { ui::installAccountQuickAdd(); }

    // In the quick-add dialog: a new sales party.
    static void createParty(QWidget* dialog, const QString& name) {
        // Because this is a void helper, a failed ASSERT here returns only from the helper, not
        // from the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        auto* form = dialog->findChild<ui::FrmAccth*>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->mode(), "ADD");  // Add started by itself
        // The focus arrives with the window's activation, which may come a moment later.
        auto* nameBox = dialog->findChild<QLineEdit*>("Txt_Ac_Name");
        // Waits up to 2000 ms for the name box to take the focus before typing into it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == nameBox; }, 2000));
        // Lower-case names are stored in capitals, as the tests read them back. Group 7 with the
        // type "SALES PARTY" gives account type 2.
        test::typeInto(*dialog, "Txt_Ac_Name", name);
        test::typeInto(*dialog, "Txt_Gr_Code", "7");
        test::typeInto(*dialog, "txt_Type", "SALES PARTY");
        dialog->findChild<QPushButton*>("Cmd_Save")->click();
    }
};

}  // namespace

TEST_F(AccountDialogTest, F2InAnAccountListCreatesTheAccountAndHandsItBack) {
    ui::MessageRecorder messages;
    // This takes code 18, so the quick-add below receives 19.
    addAccount("ASSAM TEA HOUSE", 7, 2);  // 18: the party list is not empty
    QWidget caller;
    activate(caller);
    // The lookup is modal and blocks showHelp, so its steps are queued in advance. The handler for
    // the quick-add dialog is queued inside, before F2 opens that dialog.
    test::whenModalNamed("FrmHelp", [](QWidget* help) {
        EXPECT_EQ(help->windowTitle(), "Select Sales Party");
        test::whenModalNamed("AccountDialog",
                             [](QWidget* d) { createParty(d, "north bengal tea co"); });
        QTest::keyClick(help->findChild<QTableView*>("DataGrid1"), Qt::Key_F2);
    });
    // "FIXACCT" with 2 opens the sales-party list whose title is checked above. The result carries
    // the new code and name and is flagged as new.
    const ui::HelpResult r = ui::showHelp(&caller, session(), "FIXACCT", 2);
    EXPECT_TRUE(r.Help_New);
    EXPECT_EQ(r.Help_Code, 19);
    EXPECT_EQ(r.Help_Text, "NORTH BENGAL TEA CO");
    const auto a = masters::findAccount(db(), 19);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Ac_Name, "NORTH BENGAL TEA CO");
    // Type 2 comes from the "SALES PARTY" text typed in createParty.
    EXPECT_EQ(a->Ac_Type, 2);
    EXPECT_EQ(a->Gr_Code, 7);
    // The quick-add writes no ledger row of its own.
    EXPECT_FALSE(db().exists("SELECT 1 FROM Ledr_Data WHERE Code_Ac = 19"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

TEST_F(AccountDialogTest, CancelledQuickAddHandsBackNothing) {
    ui::MessageRecorder messages;
    QWidget caller;
    activate(caller);
    test::whenModalNamed("FrmHelp", [](QWidget* help) {
        test::whenModalNamed("AccountDialog", [](QWidget* d) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            test::typeInto(*d, "Txt_Ac_Name", "HALF TYPED");
            // Cancel with a half-typed name writes nothing, and the lookup then closes with no
            // choice.
            d->findChild<QPushButton*>("Cmd_Cancel")->click();
        });
        QTest::keyClick(help->findChild<QTableView*>("DataGrid1"), Qt::Key_F2);
    });
    const ui::HelpResult r = ui::showHelp(&caller, session(), "ACCOUNT");
    EXPECT_FALSE(r.chosen());
    EXPECT_FALSE(r.Help_New);
    // Only the 17 seed accounts remain.
    EXPECT_EQ(masters::accountCodes(db()).size(), 17u);
}

TEST_F(AccountDialogTest, QuickAddDirectly) {
    ui::MessageRecorder messages;
    test::whenModalNamed("AccountDialog", [](QWidget* d) { createParty(d, "DOOARS TRADING CO"); });
    // accountQuickAdd() returns the installed handler, called here with no parent widget. It hands
    // back the new code and name, or nothing when no account was added; 18 is the first code after
    // the seed accounts.
    const auto added = ui::accountQuickAdd()(nullptr, session());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->New_Ac_Code, 18);
    EXPECT_EQ(added->New_Ac_Name, "DOOARS TRADING CO");

    // A blank name is refused with the dialog's own text.
    test::whenModalNamed("AccountDialog", [](QWidget* d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        // With the name box empty, Cancel makes the dialog show its own refusal text, and the
        // handler returns an empty result.
        test::typeInto(*d, "Txt_Ac_Name", "");
        d->findChild<QPushButton*>("Cmd_Cancel")->click();
    });
    EXPECT_FALSE(ui::accountQuickAdd()(nullptr, session()));
    EXPECT_TRUE(messages.texts().contains("Account Name Blank Not Valid"));
}

TEST_F(AccountDialogTest, OutstandingListOpensOneAccountInChangeMode) {
    ui::MessageRecorder messages;
    const qint64 party = addAccount("ASSAM TEA HOUSE", 7, 2);
    // The outstanding list's request is the form name "FrmAccth" with the argument "EDIT:"
    // followed by the account code.
    std::unique_ptr<QWidget> w(
        ui::createWindow(session(), {"FrmAccth", "EDIT:" + QString::number(party), {}}, nullptr));
    auto* dialog = qobject_cast<QDialog*>(w.get());
    ASSERT_NE(dialog, nullptr);
    // At 15 twips per pixel, 11100 / 15 = 740 and 7300 / 15 ≈ 486.7, which rounds to 487.
    EXPECT_EQ(dialog->size(), QSize(740, 487));  // 11100 x 7300 twips
    EXPECT_EQ(dialog->windowTitle(), "Account Master");
    auto* form = dialog->findChild<ui::FrmAccth*>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->mode(), "CHANGE");
    EXPECT_EQ(form->currentCode(), party);
    // No balance boxes and no brokerage controls here.
    EXPECT_EQ(dialog->findChild<QLineEdit*>("TxtCl_Bal"), nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit*>("Txt_Br"), nullptr);
    activate(*dialog);
    test::typeInto(*dialog, "Txt_Ac_Name", "ASSAM TEA CORPORATION");
    test::typeInto(*dialog, "Txt_City", "GUWAHATI");
    // Saving in this mode writes the change and closes the dialog as accepted.
    form->saveRecord();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const auto a = masters::findAccount(db(), party);
    EXPECT_EQ(a->Ac_Name, "ASSAM TEA CORPORATION");
    EXPECT_EQ(a->City, "GUWAHATI");

    // A reserved account cannot be changed here.
    std::unique_ptr<QWidget> reserved(
        ui::createWindow(session(), {"FrmAccth", "EDIT:3", {}}, nullptr));
    auto* second = reserved->findChild<ui::FrmAccth*>();
    EXPECT_EQ(second->mode(), "VIEW");
    EXPECT_EQ(messages.lastText(), "You Can Not Change This Record");
    EXPECT_EQ(messages.messages().last().title, "Account Type");
}

TEST_F(AccountDialogTest, BrowsingAndDeletingInTheDialog) {
    ui::MessageRecorder messages;
    // A debit opening balance of 500 makes this the account with a posted opening, which the
    // dialog later refuses to delete.
    const qint64 posted = addAccount("ASSAM TEA HOUSE", 7, 2, "500", masters::OpeningSign::Debit);
    const qint64 party = addAccount("DOOARS TRADING CO", 7, 2);
    // Browse opens on the newest account, so Next and Last start disabled.
    ui::AccountDialog d(session(), ui::FrmAccth::Purpose::Browse);
    activate(d);
    ui::FrmAccth* f = d.form();
    auto* first = child<QPushButton>(d, "Cmd_First");
    auto* previous = child<QPushButton>(d, "Cmd_Previous");
    auto* next = child<QPushButton>(d, "Cmd_Next");
    auto* last = child<QPushButton>(d, "Cmd_Last");
    EXPECT_EQ(f->currentCode(), party);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(last->isEnabled());
    first->click();
    EXPECT_EQ(f->currentCode(), 1);
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    next->click();
    next->click();
    EXPECT_EQ(f->currentCode(), 3);
    previous->click();
    EXPECT_EQ(f->currentCode(), 2);
    last->click();
    EXPECT_EQ(f->currentCode(), party);

    // The confirmation is answered by the recorder. The account goes, and the dialog moves to the
    // previous account, the one with the posted opening.
    f->deleteRecord();
    EXPECT_EQ(messages.lastText(), "Do You Want To Delete  This Account");
    EXPECT_FALSE(masters::findAccount(db(), party));
    EXPECT_EQ(f->currentCode(), posted);
    // This dialog leaves the ledger alone: an account with a posted opening balance stays.
    f->deleteRecord();
    // Compares the last two messages: the confirmation and then the refusal.
    EXPECT_EQ(messages.texts().mid(messages.texts().size() - 2),
              QStringList({"Do You Want To Delete  This Account",
                           "You can not Delete This Record.........."}));
    EXPECT_TRUE(masters::findAccount(db(), posted));
    // Account 1 is reserved, so both delete and change are refused and the mode stays VIEW.
    first->click();
    f->deleteRecord();
    EXPECT_EQ(messages.lastText(), "You Can Not Delete This Record");
    f->changeRecord();
    EXPECT_EQ(messages.lastText(), "You Can Not Change This Record");
    EXPECT_EQ(messages.messages().last().title, "Account Type");
    EXPECT_EQ(f->mode(), "VIEW");
}

TEST_F(AccountDialogTest, AdjustmentEntryShowsTheStoredBills) {
    ui::MessageRecorder messages;
    // Two bills, 1,000 + 500 = 1,500, which equals the debit opening balance.
    const qint64 party = addAccount("ASSAM TEA HOUSE", 7, 2, "1500", masters::OpeningSign::Debit,
                                    {{501, QDate(2004, 3, 1), money("1000"), 15, 0},
                                     {502, QDate(2004, 3, 9), money("500"), 15, 0}});
    // EditFromList opens the dialog on the given account.
    ui::AccountDialog d(session(), ui::FrmAccth::Purpose::EditFromList, party);
    activate(d);
    // Enter on the Type box opens the read-only adjustment panel listing the stored bills.
    d.form()->editor()->focusBox("txt_Type");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    auto* panel = child<QGroupBox>(d, "fra_Aduj");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->title(), "Adjustment Entry");
    auto* grid = child<QTableWidget>(d, "MSF1");
    ASSERT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Voucher No");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Voucher Date");
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Amount");
    // 1500 twips / 15 = 100 pixels.
    EXPECT_EQ(grid->columnWidth(0), 100);  // 1500 twips
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 0)->text(), "502");
    EXPECT_EQ(grid->item(1, 2)->text(), "500.00");
    // Only shown: no rows are added or deleted here, and "&Ok" simply closes.
    EXPECT_FALSE(child<QPushButton>(d, "cmd_adddtl")->isVisible());
    child<QPushButton>(d, "cmdOk")->click();
    settle();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(messages.texts().isEmpty());
    // Saving after the panel has closed leaves the two stored rows in Acct_Odetl.
    d.form()->saveRecord();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Acct_Odetl WHERE Code_Ac = ?", {party}).toInt(), 2);
}
