/*
 * Drives the garden master window with keys and button clicks, then checks the window's fields,
 * the stored Gard_Mast rows through the masters lookups, and the message boxes caught by the
 * fixture's messages recorder. Each test seeds rows with addGarden, builds a window on the
 * fixture's session and activates it before typing, so focus checks see real focus. After each
 * Return that may move focus, settle is called before focusName or the recorder is read. A failed
 * message check prints every caught text joined by "|".
 */
#include <QLineEdit>
#include <QPushButton>

#include "app_test_support.h"
#include "codemasters_support.h"
#include "masters/gardens.h"
#include "ui/masters/frm_gard.h"

using namespace quill;
using ui::FrmGard;

namespace {

// Adds only a seeding helper to the shared code-master fixture; the database, session, recorder
// and key helpers come from the base.
class GardenMasterWindow : public test::CodeMasterWindowTest {
  protected:
    // Writes straight into the table with a code the test picks, so the window's next proposed
    // code follows from it: seeding code 1 makes the window's add take code 2.
    void addGarden(qint64 code, const QString& shortName, const QString& name) {
        db().exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (?, ?, ?)",
                  {code, shortName, name});
    }
};

}  // namespace

TEST_F(GardenMasterWindow, AddChangeAndDeleteWithTheKeyboard) {
    addGarden(1, "AM", "AMGOORIE");
    FrmGard w(session());
    EXPECT_EQ(w.windowTitle(), "Garden Master");
    activate(w);
    auto* shortName = child<QLineEdit>(w, "Txt_Gard_Code");
    auto* name = child<QLineEdit>(w, "Txt_Gard_Name");
    EXPECT_EQ(shortName->maxLength(), 4);
    EXPECT_EQ(name->maxLength(), 50);
    EXPECT_EQ(shortName->text(), "AM");
    EXPECT_EQ(name->text(), "AMGOORIE");

    // Alt+A puts the window in add mode, which empties the short name box and focuses it.
    altKey(w, Qt::Key_A);
    EXPECT_EQ(focusName(), "Txt_Gard_Code");
    EXPECT_EQ(shortName->text(), "");
    // Typed in lower case; the stored row holds "GVLY", so the window upper-cases what it saves.
    QTest::keyClicks(shortName, "gvly");
    QTest::keyClick(shortName, Qt::Key_Return);
    settle();
    EXPECT_EQ(focusName(), "Txt_Gard_Name");
    QTest::keyClicks(name, "green valley");
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    EXPECT_EQ(focusName(), "Cmd_Save");
    // Return on the focused Save button saves, just as a click would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    EXPECT_EQ(w.mode(), "VIEW");
    const auto added = masters::findGardenByShortName(db(), "GVLY");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Code_Gard, 2);
    EXPECT_EQ(added->Gard_Name, "GREEN VALLEY");
    EXPECT_EQ(w.list()->rowCount(), 2);

    // Change works on the list's current row, so the new garden must be selected first.
    ASSERT_TRUE(w.list()->selectKey(2));
    altKey(w, Qt::Key_G);
    EXPECT_EQ(w.mode(), "CHANGE");
    EXPECT_EQ(focusName(), "Txt_Gard_Code");
    QTest::keyClick(shortName, Qt::Key_Return);  // its own short name is accepted
    settle();
    // The box ends as "GREEN VALLEY TEA", not the old name with the text appended, so the typing
    // replaced the box's contents.
    QTest::keyClicks(name, "green valley tea");
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    EXPECT_EQ(masters::findGarden(db(), 2)->Gard_Name, "GREEN VALLEY TEA");
    EXPECT_EQ(w.list()->current()->key, 2);

    // The recorder answers the delete question so that the delete goes ahead, as the next check
    // shows; the window then shows the garden that remains.
    altKey(w, Qt::Key_D);
    EXPECT_EQ(messages.texts(), QStringList{"Do You Wan't To Delete This Record"})
        << messages.texts().join("|").toStdString();
    EXPECT_FALSE(masters::findGarden(db(), 2));
    EXPECT_EQ(name->text(), "AMGOORIE");
}

TEST_F(GardenMasterWindow, RefusedEntriesKeepTheFocus) {
    addGarden(1, "AM", "AMGOORIE");
    FrmGard w(session());
    activate(w);
    auto* shortName = child<QLineEdit>(w, "Txt_Gard_Code");
    auto* name = child<QLineEdit>(w, "Txt_Gard_Name");
    // Add mode is needed so that the short name and name checks run on Return.
    child<QPushButton>(w, "Cmd_Add")->click();

    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* message;
        // Each case expects exactly one message, titled "Garden Master", and the focus kept in the
        // refused box.
        const char* valid;  // left in the box afterwards, so that it may be left
    } cases[] = {
        {shortName, "", "Garden's Short Name Blank Not Valid", "NEW"},
        {shortName, "am", "Garden's Short Name Already Exists", "NEW"},
        {name, "", "Garden Name Blank Not Valid", "NEW GARDEN"},
        {name, "amgoorie", "Garden Already Exists", "NEW GARDEN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        messages.clear();
        c.box->setFocus();
        c.box->clear();
        QTest::keyClicks(c.box, c.typed);
        QTest::keyClick(c.box, Qt::Key_Return);
        settle();
        ASSERT_EQ(messages.texts(), QStringList{c.message})
            << messages.texts().join("|").toStdString();
        EXPECT_EQ(messages.messages().first().title, "Garden Master");
        EXPECT_EQ(QApplication::focusWidget(), c.box);
        // The valid text lets the next case move focus out of this box without the same refusal
        // firing again.
        c.box->setText(c.valid);
    }
    // Save: both empty gives the later check's text.
    messages.clear();
    shortName->clear();
    name->clear();
    child<QPushButton>(w, "Cmd_Save")->click();
    EXPECT_EQ(messages.texts(), QStringList{"Short Name Is Empty"})
        << messages.texts().join("|").toStdString();
    // The refused save adds no row: only the seeded garden is listed.
    EXPECT_EQ(masters::listGardens(db()).size(), 1u);
}

TEST_F(GardenMasterWindow, AGardenWithLotsIsNotDeleted) {
    addGarden(1, "AM", "AMGOORIE");
    // The lot refers to garden 1, and that link makes the delete refuse after the question is
    // answered.
    addLot(1, 1, QVariant(), 17, 16);
    FrmGard w(session());
    activate(w);
    child<QPushButton>(w, "Cmd_Delete")->click();
    ASSERT_EQ(messages.texts(), (QStringList{"Do You Wan't To Delete This Record",
                                             "You can not Delete this Record.........."}))
        << messages.texts().join("|").toStdString();
    EXPECT_TRUE(masters::findGarden(db(), 1));
    EXPECT_EQ(child<QLineEdit>(w, "Txt_Gard_Name")->text(), "AMGOORIE");
}

TEST_F(GardenMasterWindow, QuickAddHandsTheNewGardenBack) {
    addGarden(1, "AM", "AMGOORIE");
    QString shownShortName;
    QString focused;
    // The callback runs once the modal quick-add window opens. It must be registered before
    // quickAdd, which only returns after that window closes.
    test::whenModal([&](QWidget* w) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // Values are captured inside the callback because the window no longer exists once
        // quickAdd returns.
        shownShortName = w->findChild<QLineEdit*>("Txt_Gard_Code")->text();
        focused = focusName();
        auto* name = w->findChild<QLineEdit*>("Txt_Gard_Name");
        QTest::keyClicks(name, "singlijan");
        QTest::keyClick(name, Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // The "sj" passed in is shown upper-cased, and focus starts on the name, which skips the given
    // short name.
    const std::optional<ui::NewGarden> created = FrmGard::quickAdd(nullptr, session(), "sj");
    EXPECT_EQ(shownShortName, "SJ");
    EXPECT_EQ(focused, "Txt_Gard_Name");
    ASSERT_TRUE(created);
    // Code 2 is the next code after the seeded garden 1.
    EXPECT_EQ(created->Code_Gard, 2);
    EXPECT_EQ(created->Gard_Code, "SJ");
    EXPECT_EQ(created->Gard_Name, "SINGLIJAN");
    EXPECT_EQ(masters::findGardenByShortName(db(), "SJ")->Gard_Name, "SINGLIJAN");

    // Cancel returns nothing and adds nothing.
    test::whenModal([](QWidget* w) { w->findChild<QPushButton*>("Cmd_Cancel")->click(); });
    EXPECT_FALSE(FrmGard::quickAdd(nullptr, session(), "XY"));
    EXPECT_FALSE(masters::findGardenByShortName(db(), "XY"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

TEST_F(GardenMasterWindow, ChangeAndDeleteNeedARow) {
    FrmGard w(session());
    activate(w);
    EXPECT_EQ(w.list()->rowCount(), 0);
    // With no rows both buttons refuse, each with its own message, and the window stays in view
    // mode.
    child<QPushButton>(w, "Cmd_Change")->click();
    child<QPushButton>(w, "Cmd_Delete")->click();
    EXPECT_EQ(messages.texts(), (QStringList{"Not On Proper Record\nChange Not Possible",
                                             "Not On Proper Record\nDelete Not Possible"}))
        << messages.texts().join("|").toStdString();
    EXPECT_EQ(messages.messages().first().title, "Garden Master");
    EXPECT_EQ(w.mode(), "VIEW");
    // Typing in an empty list finds nothing.
    w.list()->view()->setFocus();
    // A typed digit in an empty list neither builds search text nor selects a row, so the current
    // row stays -1.
    QTest::keyClick(w.list()->view(), Qt::Key_1);
    EXPECT_EQ(w.list()->searchText(), "");
    EXPECT_EQ(w.list()->currentRow(), -1);
}
