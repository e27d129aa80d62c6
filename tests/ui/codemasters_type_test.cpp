/*
 * Tests the Type Master window (FrmType) against a SQLite test database that already holds nine
 * account types, starting with BROKER. The tests cover adding, changing and deleting with the
 * keyboard, the names that are refused and the message each refusal shows, type-ahead search and
 * sorting in the list, and building each code master window by name from the form registry. Each
 * test creates the window with the shared fixture's session and activates it. It then drives the
 * window with QTest and checks the mode string, the focused control's name, and the texts captured
 * by the fixture's MessageRecorder. Rows are read back through masters::findAccountType.
 */
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "codemasters_support.h"
#include "masters/account_types.h"
#include "ui/app/form_registry.h"
#include "ui/masters/frm_type.h"

using namespace quill;
using ui::FrmType;

namespace {

class TypeMasterWindow : public test::CodeMasterWindowTest {
  protected:
    // Returns the stored name for the code, or an empty string when no type has that code. This
    // lets tests check both saved changes and deletions.
    QString typeName(qint64 code) {
        const auto t = masters::findAccountType(db(), code);
        return t ? t->Tr_Name : QString();
    }
};

}  // namespace

TEST_F(TypeMasterWindow, AddChangeAndDeleteWithTheKeyboard) {
    FrmType w(session());
    EXPECT_EQ(w.windowTitle(), "Type Master");
    activate(w);
    auto* name = child<QLineEdit>(w, "Txt_Name");
    auto* list = w.list();
    EXPECT_EQ(name->maxLength(), 50);
    // In VIEW mode the first row is shown, and the name box and Save stay disabled until Add or
    // Change is used.
    EXPECT_EQ(list->rowCount(), 9);
    EXPECT_EQ(name->text(), "BROKER");
    EXPECT_FALSE(name->isEnabled());
    EXPECT_FALSE(child<QPushButton>(w, "Cmd_Save")->isEnabled());

    // Add: Alt+A, the name typed in capitals, Enter to Save, Enter saves.
    altKey(w, Qt::Key_A);
    // While editing, the list and Exit are disabled, so the row cannot change and the window
    // cannot close in the middle of an edit.
    EXPECT_EQ(w.mode(), "ADD");
    EXPECT_EQ(focusName(), "Txt_Name");
    EXPECT_FALSE(list->view()->isEnabled());
    EXPECT_FALSE(child<QPushButton>(w, "Cmd_Exit")->isEnabled());
    QTest::keyClicks(name, "commission agent");
    // The name box turns typed letters into capitals.
    EXPECT_EQ(name->text(), "COMMISSION AGENT");
    // Enter checks the name and then moves the focus to Save. settle is needed because that focus
    // move is queued.
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    EXPECT_EQ(focusName(), "Cmd_Save");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.mode(), "VIEW");
    // The new type is stored under code 10, after the nine seeded codes, and the list grows to ten
    // rows.
    EXPECT_EQ(typeName(10), "COMMISSION AGENT");
    EXPECT_EQ(list->rowCount(), 10);
    EXPECT_EQ(focusName(), "Cmd_Add");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();

    // Change: Enter on the row in the list.
    ASSERT_TRUE(list->selectKey(10));
    EXPECT_EQ(name->text(), "COMMISSION AGENT");
    list->view()->setFocus();
    QTest::keyClick(list->view(), Qt::Key_Return);
    EXPECT_EQ(w.mode(), "CHANGE");
    EXPECT_EQ(focusName(), "Txt_Name");
    // On entering CHANGE the whole name is selected, so typing "agent" replaces it and the box
    // ends up holding AGENT.
    EXPECT_EQ(name->selectedText(), "COMMISSION AGENT");
    QTest::keyClicks(name, "agent");
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    // The focus is now on Save, so Enter saves the change and the window returns to VIEW.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.mode(), "VIEW");
    EXPECT_EQ(typeName(10), "AGENT");
    EXPECT_EQ(list->current()->name, "AGENT");

    // Delete, answering the question.
    altKey(w, Qt::Key_D);
    ASSERT_EQ(messages.texts(), QStringList{"Do You Wan't To Delete This Record"})
        << messages.texts().join("|").toStdString();
    EXPECT_EQ(messages.messages().last().title, "Type Master");
    EXPECT_FALSE(masters::findAccountType(db(), 10));
    EXPECT_EQ(list->rowCount(), 9);
    EXPECT_EQ(name->text(), list->current()->name);
}

TEST_F(TypeMasterWindow, RefusedNamesKeepTheFocus) {
    FrmType w(session());
    activate(w);
    auto* name = child<QLineEdit>(w, "Txt_Name");

    // Each case holds the typed text and the single message expected. The third case shows that
    // the duplicate check ignores case and surrounding spaces, because "  sales party " clashes
    // with the seeded SALES PARTY.
    struct Case {
        const char* typed;
        const char* message;
    } cases[] = {
        {"", "Item Group Name Blank Not Valid"},
        {"broker", "Item Group Already Exists"},
        {"  sales party ", "Item Group Already Exists"},
    };
    // Alt+A is pressed only once. Every refused name must leave the window in ADD mode with the
    // focus kept in the name box.
    altKey(w, Qt::Key_A);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        name->clear();
        QTest::keyClicks(name, c.typed);
        QTest::keyClick(name, Qt::Key_Return);
        settle();
        ASSERT_EQ(messages.texts(), QStringList{c.message})
            << messages.texts().join("|").toStdString();
        EXPECT_EQ(messages.messages().first().title, "Type Master");
        EXPECT_EQ(focusName(), "Txt_Name");
        EXPECT_EQ(w.mode(), "ADD");
    }
    // Save itself refuses an empty name.
    messages.clear();
    // With an empty box, Save shows its own message, which is different from the one the Enter
    // check shows. Nothing is stored, so the count stays at nine.
    name->clear();
    child<QPushButton>(w, "Cmd_Save")->click();
    EXPECT_EQ(messages.texts(), QStringList{"Name Is Empty"})
        << messages.texts().join("|").toStdString();
    EXPECT_EQ(w.mode(), "ADD");
    EXPECT_EQ(masters::listAccountTypes(db()).size(), 9u);

    // Cancel goes back to the row shown before, without a check.
    messages.clear();
    child<QPushButton>(w, "Cmd_Cancel")->click();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(w.mode(), "VIEW");
    EXPECT_EQ(name->text(), "BROKER");
}

TEST_F(TypeMasterWindow, ChangeKeepsItsOwnNameAndRefusesAnother) {
    FrmType w(session());
    activate(w);
    auto* name = child<QLineEdit>(w, "Txt_Name");
    // Code 4 is the seeded CONSIGNOR type, the name checked at the end.
    ASSERT_TRUE(w.list()->selectKey(4));
    child<QPushButton>(w, "Cmd_Change")->click();
    QTest::keyClick(name, Qt::Key_Return);  // its own name is accepted
    settle();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(focusName(), "Cmd_Save");
    // Up in the name box goes back to the control before it (the list is off: the last
    // usable button).
    name->setFocus();
    // The list is disabled while changing, so Up skips past it to Cancel.
    QTest::keyClick(name, Qt::Key_Up);
    EXPECT_EQ(focusName(), "Cmd_Cancel");
    name->setFocus();
    // CASH already belongs to another type, so both the Enter check and Save refuse it, and the
    // stored name stays CONSIGNOR.
    name->setText("CASH");
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    EXPECT_EQ(messages.texts(), QStringList{"Item Group Already Exists"})
        << messages.texts().join("|").toStdString();
    EXPECT_EQ(focusName(), "Txt_Name");
    messages.clear();
    child<QPushButton>(w, "Cmd_Save")->click();
    EXPECT_EQ(messages.texts(), QStringList{"Type Master Already Entered"})
        << messages.texts().join("|").toStdString();
    EXPECT_EQ(typeName(4), "CONSIGNOR");
}

TEST_F(TypeMasterWindow, ATypeInUseIsNotDeleted) {
    FrmType w(session());
    activate(w);
    // Delete first asks the question, and only after the Yes answer does it find the type in use.
    // The second message then refuses, and the row and the name box stay on OTHERS.
    ASSERT_TRUE(w.list()->selectKey(9));  // OTHERS: the seeded accounts use it
    child<QPushButton>(w, "Cmd_Delete")->click();
    ASSERT_EQ(messages.texts(), (QStringList{"Do You Wan't To Delete This Record",
                                             "You can not Delete this Record.........."}))
        << messages.texts().join("|").toStdString();
    EXPECT_EQ(messages.messages().last().title, "Type Master");
    EXPECT_EQ(typeName(9), "OTHERS");
    EXPECT_EQ(w.list()->current()->key, 9);
    EXPECT_EQ(child<QLineEdit>(w, "Txt_Name")->text(), "OTHERS");

    // Answering No deletes nothing either.
    messages.clear();
    // With the answer set to No, only the question is shown and the type is kept.
    messages.setAnswer(QMessageBox::No);
    ASSERT_TRUE(w.list()->selectKey(8));
    child<QPushButton>(w, "Cmd_Delete")->click();
    EXPECT_EQ(messages.texts(), QStringList{"Do You Wan't To Delete This Record"})
        << messages.texts().join("|").toStdString();
    EXPECT_EQ(typeName(8), "SARAFI");
}

TEST_F(TypeMasterWindow, TypingInTheListSearches) {
    FrmType w(session());
    activate(w);
    auto* list = w.list();
    auto* view = list->view();
    auto* name = child<QLineEdit>(w, "Txt_Name");
    view->setFocus();

    // Name column: three letters find the first name beginning with them; a fourth that
    // matches nothing is dropped and the row stays.
    view->setCurrentIndex(list->model()->index(0, 1));
    QTest::keyClicks(view, "sal");
    EXPECT_EQ(list->searchText(), "SAL");
    EXPECT_EQ(list->current()->name, "SALES PARTY");
    EXPECT_EQ(name->text(), "SALES PARTY");
    // No name starts with SALX, so the X is dropped and the search text stays SAL. The Text1 box
    // mirrors the search text.
    QTest::keyClick(view, Qt::Key_X);
    EXPECT_EQ(list->searchText(), "SAL");
    EXPECT_EQ(list->current()->name, "SALES PARTY");
    EXPECT_EQ(child<QLineEdit>(w, "Text1")->text(), "SAL");
    // The list is in name order while searching by name.
    EXPECT_EQ(test::CodeMasterWindowTest::listNames(list).first(), "BANK");
    // Backspace shortens the search text to SA, and the next letter, R, then finds SARAFI.
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(list->searchText(), "SA");
    QTest::keyClick(view, Qt::Key_R);
    EXPECT_EQ(list->current()->name, "SARAFI");

    // Code column: the search text starts again and the list goes back to code order.
    view->setCurrentIndex(list->model()->index(list->currentRow(), 0));
    QTest::keyClick(view, Qt::Key_7);
    EXPECT_EQ(list->searchText(), "7");
    EXPECT_EQ(list->current()->key, 7);
    EXPECT_EQ(name->text(), "FIX SARAFI");
    QTest::keyClick(view, Qt::Key_1);  // no code begins with 71
    EXPECT_EQ(list->searchText(), "7");
    EXPECT_EQ(list->current()->key, 7);
    // Searching by code puts the list back in code order, with BROKER first.
    EXPECT_EQ(test::CodeMasterWindowTest::listNames(list).first(), "BROKER");

    // A heading click sorts by that column and moves one row up.
    list->sortByHeading(1);
    EXPECT_EQ(test::CodeMasterWindowTest::listNames(list).first(), "BANK");
    EXPECT_EQ(list->current()->name, "CONSIGNOR");  // FIX SARAFI's row less one
    EXPECT_EQ(list->currentColumn(), 1);
}

TEST_F(TypeMasterWindow, TheMenuOpensTheWindowsByTheirNames) {
    // Each entry gives the name looked up in the registry, the mode passed in, the expected window
    // title, and whether the window is a QDialog. FrmParame becomes the sales or the purchase
    // dialog depending on its mode.
    const struct {
        const char* form;
        const char* mode;
        const char* caption;
        bool dialog;
    } forms[] = {
        {"FrmType", "", "Type Master", false},
        {"FrmBsgr", "", "Group Master", false},
        {"FrmGard", "", "Garden Master", false},
        {"FrmGrad", "", "Grade Master", false},
        {"FrmParame", "SALE", "Sales Parameters", true},
        {"FrmParame", "PURCHASE", "Purchase Parameter", true},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        // findForm returns an empty factory for an unknown name, which is what the ASSERT_TRUE
        // checks.
        const ui::FormFactory factory = ui::findForm(f.form);
        ASSERT_TRUE(factory);
        // The factory receives the session, the form name, the mode and an empty third value, with
        // no parent window. The unique_ptr deletes each window before the next loop pass.
        std::unique_ptr<QWidget> w(factory(session(), {f.form, f.mode, QString()}, nullptr));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), f.caption);
        EXPECT_EQ(qobject_cast<QDialog*>(w.get()) != nullptr, f.dialog);
    }
}
