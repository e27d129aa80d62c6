/*
 * Tests the group master window against the group rows the fixture's database already holds, since
 * no groups are seeded here. The add test walks a group through every box by keyboard: name, type,
 * under-group, the Yes/No schedule choice, schedule number and detail. It then changes and deletes
 * that group. Other tests cover the fixed groups 1 and 2, a group still used by accounts, name
 * refusals, the code taken by another user and type-ahead by code. Each window is activated before
 * typing, and settle runs after a Return that may move focus.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "codemasters_support.h"
#include "masters/groups.h"
#include "ui/masters/frm_bsgr.h"

using namespace quill;
using ui::FrmBsgr;

namespace {

// No helpers are added: every group used here already exists in the fixture's database.
class GroupMasterWindow : public test::CodeMasterWindowTest {};

}  // namespace

TEST_F(GroupMasterWindow, AddChangeAndDeleteWithTheKeyboard) {
    FrmBsgr w(session());
    EXPECT_EQ(w.windowTitle(), "Group Master");
    activate(w);
    auto* code = child<QLineEdit>(w, "Txt_Gr_Code");
    auto* name = child<QLineEdit>(w, "txt_Gr_Name");
    auto* type = child<QComboBox>(w, "Cmbtype");
    auto* under = child<QLineEdit>(w, "TxtUGroup");
    auto* underName = child<QLineEdit>(w, "TxtUName");
    auto* yes = child<QRadioButton>(w, "Opt1");
    auto* no = child<QRadioButton>(w, "opt2");
    auto* scheduleNo = child<QLineEdit>(w, "Txt_Schedule_No");
    auto* detail = child<QComboBox>(w, "cmbdetail");
    // The maximum lengths bound the code at 5, the name at 50, the under-group at 4 and the
    // schedule number at 1 character.
    EXPECT_EQ(code->maxLength(), 5);
    EXPECT_EQ(name->maxLength(), 50);
    EXPECT_EQ(under->maxLength(), 4);
    EXPECT_EQ(scheduleNo->maxLength(), 1);
    EXPECT_EQ(type->count(), 6);
    EXPECT_EQ(detail->itemText(0), "Depriciation");
    // 999 is never listed.
    EXPECT_EQ(w.list()->model()->rowOfKey(999), -1);
    // The first listed group, code 1, is shown when the window opens.
    EXPECT_EQ(code->text(), "1");

    altKey(w, Qt::Key_A);
    EXPECT_EQ(w.mode(), "ADD");
    // Add proposes code 18, one past 17, which is the last listed group, as the delete at the end
    // shows.
    EXPECT_EQ(code->text(), "18");
    EXPECT_EQ(type->currentText(), "Liabilities");
    EXPECT_EQ(detail->currentText(), "Details");
    // In add mode the code is filled in for the user, so focus goes straight to the name.
    EXPECT_EQ(focusName(), "txt_Gr_Name");
    QTest::keyClicks(name, "tea stock");
    EXPECT_EQ(name->text(), "TEA STOCK");
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    EXPECT_EQ(focusName(), "Cmbtype");
    // Down moves the type from its default "Liabilities" to "Assets", which is saved as Gr_Type 2.
    QTest::keyClick(type, Qt::Key_Down);
    EXPECT_EQ(type->currentText(), "Assets");
    QTest::keyClick(type, Qt::Key_Return);
    EXPECT_EQ(focusName(), "TxtUGroup");
    // The "x" is refused, so only "5" reaches the box.
    QTest::keyClicks(under, "x5");  // digits only
    EXPECT_EQ(under->text(), "5");
    QTest::keyClick(under, Qt::Key_Return);
    settle();
    // The under-group boxes take the group itself; the focus moves to "No".
    EXPECT_EQ(under->text(), "18");
    EXPECT_EQ(underName->text(), "TEA STOCK");
    EXPECT_EQ(focusName(), "opt2");
    // The schedule number is disabled while "No" is chosen.
    EXPECT_FALSE(scheduleNo->isEnabled());
    // The Left arrow moves the choice from "No" to "Yes", and that enables the schedule number.
    QTest::keyClick(no, Qt::Key_Left);  // the arrow chooses "Yes"
    EXPECT_TRUE(yes->isChecked());
    EXPECT_TRUE(scheduleNo->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(focusName(), "Txt_Schedule_No");
    QTest::keyClick(scheduleNo, Qt::Key_Return);  // blank is refused
    settle();
    EXPECT_EQ(messages.texts(), QStringList{"Schedule No. Blank Not Valid"})
        << messages.texts().join("|").toStdString();
    EXPECT_EQ(focusName(), "Txt_Schedule_No");
    messages.clear();
    // The lower-case "b" is stored as "B".
    QTest::keyClicks(scheduleNo, "b");
    QTest::keyClick(scheduleNo, Qt::Key_Return);
    settle();
    EXPECT_EQ(focusName(), "cmbdetail");
    QTest::keyClick(detail, Qt::Key_Return);
    EXPECT_EQ(focusName(), "Cmd_Save");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    EXPECT_EQ(w.mode(), "VIEW");

    auto saved = masters::findGroup(db(), 18);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Gr_Name, "TEA STOCK");
    EXPECT_EQ(saved->Gr_Type, 2);
    EXPECT_EQ(saved->Gr_Under, 18);
    // Choosing "Yes" is stored as Schedule 0 and "No" as Schedule 1, as the change below shows.
    EXPECT_EQ(saved->Schedule, 0);
    EXPECT_EQ(saved->Schedule_No, "B");
    // "Details", the default detail, is stored as Gr_Detail 1.
    EXPECT_EQ(saved->Gr_Detail, 1);
    // The last row is shown.
    EXPECT_EQ(w.list()->current()->key, 18);
    EXPECT_EQ(code->text(), "18");

    // Change to "No": the schedule number goes.
    w.list()->view()->setFocus();
    // Return on a list row opens that row in change mode with focus on the name.
    QTest::keyClick(w.list()->view(), Qt::Key_Return);
    EXPECT_EQ(w.mode(), "CHANGE");
    EXPECT_EQ(focusName(), "txt_Gr_Name");
    // Choosing "No" disables the schedule number, and the save stores it empty.
    no->setChecked(true);
    EXPECT_FALSE(scheduleNo->isEnabled());
    child<QPushButton>(w, "Cmd_Save")->click();
    saved = masters::findGroup(db(), 18);
    EXPECT_EQ(saved->Schedule, 1);
    EXPECT_EQ(saved->Schedule_No, "");

    // Delete.
    ASSERT_TRUE(w.list()->selectKey(18));
    altKey(w, Qt::Key_D);
    EXPECT_EQ(messages.texts(), QStringList{"Do You Want To Delete This Record"})
        << messages.texts().join("|").toStdString();
    EXPECT_FALSE(masters::findGroup(db(), 18));
    // With no row after 18, the current row falls back to the previous one, 17.
    EXPECT_EQ(w.list()->current()->key, 17);  // none follows: the last one
}

TEST_F(GroupMasterWindow, FixedGroupsAreNotChangedOrDeleted) {
    FrmBsgr w(session());
    activate(w);
    // Groups 1 and 2 refuse both Change and Delete. The window stays in view mode, and both
    // refusals are titled "Account Type".
    for (qint64 code : {1, 2}) {
        SCOPED_TRACE(code);
        messages.clear();
        ASSERT_TRUE(w.list()->selectKey(code));
        child<QPushButton>(w, "Cmd_Change")->click();
        EXPECT_EQ(w.mode(), "VIEW");
        child<QPushButton>(w, "Cmd_Delete")->click();
        ASSERT_EQ(messages.texts(),
                  (QStringList{"You Can Not Change This Record", "You Can Not Delete This Record"}))
            << messages.texts().join("|").toStdString();
        EXPECT_EQ(messages.messages()[0].title, "Account Type");
        EXPECT_EQ(messages.messages()[1].title, "Account Type");
        EXPECT_TRUE(masters::findGroup(db(), code));
    }
}

TEST_F(GroupMasterWindow, AGroupInUseIsNotDeleted) {
    FrmBsgr w(session());
    activate(w);
    const auto before = masters::findGroup(db(), 3);
    // Accounts still belong to group 3, and that link is what makes the delete refuse.
    ASSERT_TRUE(before);  // the profit and loss account is in it
    const qint64 accounts =
        db().scalar("SELECT COUNT(*) FROM Acct_Mast WHERE Gr_Code = 3").toLongLong();
    ASSERT_GT(accounts, 0);
    ASSERT_TRUE(w.list()->selectKey(3));
    child<QPushButton>(w, "Cmd_Delete")->click();
    ASSERT_EQ(messages.texts(), (QStringList{"Do You Want To Delete This Record",
                                             "You can not Delete This Record.........."}))
        << messages.texts().join("|").toStdString();
    // The refusal uses a critical icon, and neither the group nor its accounts change.
    EXPECT_EQ(messages.messages().last().icon, QMessageBox::Critical);
    EXPECT_EQ(messages.messages().last().title, "Group Master");
    EXPECT_TRUE(masters::findGroup(db(), 3));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Acct_Mast WHERE Gr_Code = 3").toLongLong(),
              accounts);
    // After the refusal the list keeps group 3 current and its name still shows.
    EXPECT_EQ(w.list()->current()->key, 3);
    EXPECT_EQ(child<QLineEdit>(w, "txt_Gr_Name")->text(), before->Gr_Name);
}

TEST_F(GroupMasterWindow, NameChecksAndTheCodeTakenByAnotherUser) {
    FrmBsgr w(session());
    activate(w);
    auto* name = child<QLineEdit>(w, "txt_Gr_Name");
    const QString taken = masters::findGroup(db(), 5)->Gr_Name;

    child<QPushButton>(w, "Cmd_Add")->click();
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    EXPECT_EQ(messages.texts(), QStringList{"Group  Name Blank Not Valid"})
        << messages.texts().join("|").toStdString();
    EXPECT_EQ(focusName(), "txt_Gr_Name");
    messages.clear();
    // The name is typed in lower case but the box raises it, so it matches group 5's stored name
    // and is refused as a duplicate.
    QTest::keyClicks(name, taken.toLower());
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    EXPECT_EQ(messages.texts(), QStringList{"Duplicate Entry"})
        << messages.texts().join("|").toStdString();
    EXPECT_EQ(focusName(), "txt_Gr_Name");

    // Another workstation takes the proposed code 18 meanwhile.
    messages.clear();
    name->setText("NEW GROUP");
    // The window proposed 18 on Add. Inserting 18 now makes the save move to the next free code.
    db().exec(
        "INSERT INTO Bsgr_Mast (Gr_Code, Gr_Name, Gr_Type, Gr_Under, Schedule, Schedule_No, "
        "Gr_Detail) "
        "VALUES (18, 'OTHER USER', 1, 18, 1, '', 1)");
    child<QPushButton>(w, "Cmd_Save")->click();
    ASSERT_EQ(
        messages.texts(),
        QStringList{
            "Your Department Group Code is Entered By Other User\rNow Your Code is Changed as 19"})
        << messages.texts().join("|").toStdString();
    EXPECT_EQ(messages.messages().first().icon, QMessageBox::Warning);
    EXPECT_EQ(masters::findGroup(db(), 19)->Gr_Name, "NEW GROUP");
    // The under-group was the group itself, so it moves with the code from 18 to 19.
    EXPECT_EQ(masters::findGroup(db(), 19)->Gr_Under, 19);
    EXPECT_EQ(w.mode(), "VIEW");
    EXPECT_EQ(w.list()->current()->key, 19);
}

TEST_F(GroupMasterWindow, TypingACodeFindsThatGroupOnly) {
    FrmBsgr w(session());
    activate(w);
    auto* view = w.list()->view();
    view->setFocus();
    // Typing builds the code: "1" finds group 1 and "12" finds group 12.
    QTest::keyClick(view, Qt::Key_1);
    EXPECT_EQ(w.list()->current()->key, 1);
    QTest::keyClick(view, Qt::Key_2);
    EXPECT_EQ(w.list()->current()->key, 12);
    EXPECT_EQ(child<QLineEdit>(w, "Txt_Gr_Code")->text(), "12");
    QTest::keyClick(view, Qt::Key_5);  // there is no group 125
    // A digit that matches no code is dropped, so both the search text and the row stay at 12.
    EXPECT_EQ(w.list()->searchText(), "12");
    EXPECT_EQ(w.list()->current()->key, 12);
}
