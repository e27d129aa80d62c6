/*
 * Tests RecordForm's shared behaviour through TestForm, a window holding one box of each kind and
 * every standard button. The checks cover the names and captions that createButton gives and which
 * widgets AddMode and ViewMode enable. They also cover the mode text and its signal, ClearScreen,
 * Enter moving focus like Tab, upper-casing and digit-only Num_ boxes. The rest cover navigation
 * and Escape keys, function keys that type text stored in the Function table, the focus colour and
 * the free helpers. Tests that send keys call showActive first, since focus and key delivery need
 * an active window.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "app/session.h"
#include "data/database.h"
#include "support/test_database.h"
#include "ui/forms/messages.h"
#include "ui/forms/record_form.h"

using namespace quill;
using ui::RecordForm;
using SB = RecordForm::StandardButton;

namespace {

// A small record window: a few boxes of each kind and every standard button.
class TestForm : public RecordForm {
  public:
    // The layout is made first because add() places each box in layout(); the boxes are created in
    // the order Enter is expected to move through them.
    explicit TestForm(app::Session* session = nullptr) : RecordForm(session) {
        setWindowTitle("Test Master");
        auto* lay = new QVBoxLayout(this);
        name = add<QLineEdit>("Txt_Name");
        mail = add<QLineEdit>("Txt_Mail");
        code = add<QLineEdit>("Num_Ac_Code");
        grid = add<QLineEdit>("TXT_GRID");
        date = add<QDateEdit>("dtp_Vch_Date");
        combo = add<QComboBox>("Cmb_Status");
        combo->addItems({"Main", "Sub", "Others"});
        table = add<QTableView>("DataGrid1");
        table->setModel(new QStandardItemModel(2, 2, table));
        // All eleven standard buttons are made, so every caption and every mode switch can be
        // checked.
        for (SB b : {SB::Add, SB::Change, SB::Delete, SB::Save, SB::Cancel, SB::Find, SB::Exit,
                     SB::First, SB::Previous, SB::Next, SB::Last})
            lay->addWidget(createButton(b));
        lay->addWidget(createScrollBar());
        // Mail keeps what is typed, as TypedLettersBecomeUpperCase checks.
        excludeFromUpperCase(mail);
        connect(button(SB::Next), &QPushButton::clicked, this, [this] { ++nextClicks; });
        connect(button(SB::First), &QPushButton::clicked, this, [this] { ++firstClicks; });
    }

    // Parents the widget to the form and names it. The form and the tests find controls by these
    // names, and names such as Num_Ac_Code and TXT_GRID change how the form treats them.
    template <class W>
    W* add(const char* objectName) {
        auto* w = new W(this);
        w->setObjectName(objectName);
        layout()->addWidget(w);
        return w;
    }

    QLineEdit *name, *mail, *code, *grid;
    QDateEdit* date;
    QComboBox* combo;
    QTableView* table;
    int nextClicks = 0;
    int firstClicks = 0;
};

// A fatal assertion here ends only this helper; the calling test goes on.
void showActive(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// A missing child is reported with its name but still returned as null, so a caller that needs it
// must check it, as the captions test does with ASSERT_NE.
template <class W>
W* byName(QWidget& form, const char* name) {
    W* w = form.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

}  // namespace

TEST(FormsRecordForm, StandardButtonsHaveTheirNamesAndCaptions) {
    TestForm f;
    struct Case {
        const char* name;
        const char* caption;
    } cases[] = {{"Cmd_Add", "&Add"},   {"Cmd_Change", "Chan&ge"}, {"Cmd_Delete", "&Delete"},
                 {"Cmd_Save", "&Save"}, {"Cmd_Cancel", "&Cancel"}, {"Cmd_Find", "F&ind"},
                 {"Cmd_Exit", "E&xit"}, {"Cmd_First", "&First"},   {"Cmd_Previous", "&Previous"},
                 {"Cmd_Next", "&Next"}, {"Cmd_Last", "&Last"}};
    for (const Case& c : cases) {
        auto* b = byName<QPushButton>(f, c.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), c.caption);
    }
    EXPECT_NE(byName<QScrollBar>(f, "Hsc_Scan"), nullptr);
}

TEST(FormsRecordForm, AddModeAndViewMode) {
    TestForm f;
    f.AddMode();
    for (const char* off : {"Cmd_Add", "Cmd_Change", "Cmd_Exit", "Cmd_First", "Cmd_Previous",
                            "Cmd_Last", "Cmd_Next", "Cmd_Delete", "Cmd_Find"})
        EXPECT_FALSE(byName<QWidget>(f, off)->isEnabled()) << off;
    EXPECT_FALSE(byName<QWidget>(f, "Hsc_Scan")->isEnabled());
    EXPECT_FALSE(f.table->isEnabled());
    EXPECT_TRUE(f.table->horizontalHeader()->isEnabledTo(f.table));  // a part, not a data grid
    for (const char* on :
         {"Cmd_Save", "Cmd_Cancel", "Txt_Name", "Num_Ac_Code", "dtp_Vch_Date", "Cmb_Status"})
        EXPECT_TRUE(byName<QWidget>(f, on)->isEnabled()) << on;

    f.ViewMode();
    for (const char* off :
         {"Cmd_Save", "Cmd_Cancel", "Txt_Name", "Num_Ac_Code", "dtp_Vch_Date", "Cmb_Status"})
        EXPECT_FALSE(byName<QWidget>(f, off)->isEnabled()) << off;
    for (const char* on : {"Cmd_Add", "Cmd_Change", "Cmd_Exit", "Cmd_First", "Cmd_Previous",
                           "Cmd_Last", "Cmd_Next", "Cmd_Delete", "Cmd_Find", "Hsc_Scan"})
        EXPECT_TRUE(byName<QWidget>(f, on)->isEnabled()) << on;
    EXPECT_TRUE(f.table->isEnabled());
}

TEST(FormsRecordForm, ModeText) {
    TestForm f;
    // A new form starts in view mode; each setMode then emits modeChanged with that mode's text.
    EXPECT_EQ(f.mode(), "VIEW");
    QStringList seen;
    QObject::connect(&f, &RecordForm::modeChanged, [&](const QString& m) { seen << m; });
    f.setMode(RecordForm::kAdd);
    EXPECT_TRUE(f.isEntryMode());
    f.setMode(RecordForm::kView);
    EXPECT_TRUE(f.isViewMode());
    EXPECT_EQ(seen, (QStringList{"ADD", "VIEW"}));
}

TEST(FormsRecordForm, ClearScreenKeepsTxtGrid) {
    TestForm f;
    f.name->setText("A");
    f.code->setText("12");
    f.grid->setText("keep");
    f.combo->setCurrentIndex(2);
    // Text boxes are emptied and combos unselected, but the box named TXT_GRID keeps its text.
    f.ClearScreen();
    EXPECT_EQ(f.name->text(), "");
    EXPECT_EQ(f.code->text(), "");
    EXPECT_EQ(f.grid->text(), "keep");
    EXPECT_EQ(f.combo->currentIndex(), -1);
}

TEST(FormsRecordForm, EnterMovesOnAndSelectsTheText) {
    TestForm f;
    f.AddMode();
    showActive(f);
    f.mail->setText("old@mail");
    f.name->setFocus();
    // Return and keypad Enter both act like Tab, and the box reached has its whole text selected.
    QTest::keyClick(f.name, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.mail);
    EXPECT_EQ(f.mail->selectedText(), "old@mail");
    QTest::keyClick(f.mail, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), f.code);

    // A date box passes Enter on too.
    f.date->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.combo);
    f.code->setFocus();

    // A disabled control is passed over.
    f.grid->setEnabled(false);
    QTest::keyClick(f.code, Qt::Key_Return);
    // The check is only that focus skipped the disabled box, not where it landed.
    EXPECT_NE(QApplication::focusWidget(), f.grid);

    // A control that takes Enter itself keeps the focus.
    f.excludeFromEnterAsTab(f.name);
    f.name->setFocus();
    QTest::keyClick(f.name, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.name);
}

TEST(FormsRecordForm, EnterOnAButtonPressesIt) {
    TestForm f;
    f.ViewMode();
    showActive(f);
    f.button(SB::Next)->setFocus();
    // Return on a button clicks it once and leaves the focus on it instead of moving on.
    QTest::keyClick(f.button(SB::Next), Qt::Key_Return);
    EXPECT_EQ(f.nextClicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), f.button(SB::Next));
}

TEST(FormsRecordForm, TypedLettersBecomeUpperCase) {
    TestForm f;
    f.AddMode();
    showActive(f);
    QTest::keyClicks(f.name, "tea co. 1");
    EXPECT_EQ(f.name->text(), "TEA CO. 1");
    QTest::keyClicks(f.mail, "a@b.in");
    EXPECT_EQ(f.mail->text(), "a@b.in");
    f.setUpperCase(false);
    f.name->clear();
    QTest::keyClicks(f.name, "tea");
    EXPECT_EQ(f.name->text(), "tea");
}

TEST(FormsRecordForm, NumBoxesTakeDigitsAndBackspaceOnly) {
    TestForm f;
    f.AddMode();
    showActive(f);
    // Only digits survive in a Num_ box, so "1a2.-3 x" becomes "123"; Backspace still deletes.
    QTest::keyClicks(f.code, "1a2.-3 x");
    EXPECT_EQ(f.code->text(), "123");
    QTest::keyClick(f.code, Qt::Key_Backspace);
    EXPECT_EQ(f.code->text(), "12");
}

TEST(FormsRecordForm, NavigationKeysRunTheEnabledButtons) {
    TestForm f;
    // Navigation keys are off unless set. PageDown then runs Next and Home runs First, each only
    // while that button is enabled.
    f.setNavigationKeys(true);
    f.ViewMode();
    showActive(f);
    f.button(SB::Add)->setFocus();
    QTest::keyClick(f.button(SB::Add), Qt::Key_PageDown);
    QTest::keyClick(f.button(SB::Add), Qt::Key_Home);
    EXPECT_EQ(f.nextClicks, 1);
    EXPECT_EQ(f.firstClicks, 1);

    f.button(SB::Next)->setEnabled(false);
    QTest::keyClick(f.button(SB::Add), Qt::Key_PageDown);
    EXPECT_EQ(f.nextClicks, 1);

    // Not while the scroll bar has the focus.
    f.scrollBar()->setFocus();
    QTest::keyClick(f.scrollBar(), Qt::Key_Home);
    EXPECT_EQ(f.firstClicks, 1);
}

TEST(FormsRecordForm, EscapePressesExit) {
    TestForm f;
    f.ViewMode();
    showActive(f);
    f.button(SB::Add)->setFocus();
    // Escape runs Exit, which hides the form.
    QTest::keyClick(f.button(SB::Add), Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

TEST(FormsRecordForm, FunctionKeysPlayTheStoredText) {
    test::TestDatabase t(data::Dialect::SQLite);
    ASSERT_TRUE(t.available());
    app::Session session(t.db(), data::DataFolder(t.folder()));
    // Shift+F3 plays the text stored under 13 and plain F3 the one under 3. In "bill{TAB}x+y",
    // {TAB} moves to the next box and + shifts the next letter, so the name box gets BILL and the
    // mail box, which keeps its case, gets xY.
    t.db().exec("UPDATE Function SET FDes = ? WHERE Fno = ?", {"bill{TAB}x+y", 13});
    t.db().exec("UPDATE Function SET FDes = ? WHERE Fno = ?", {"NO", 3});

    TestForm f(&session);
    f.AddMode();
    showActive(f);
    f.name->setFocus();
    QTest::keyClick(f.name, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(f.name->text(), "BILL");
    EXPECT_EQ(f.mail->text(), "xY");
    EXPECT_EQ(QApplication::focusWidget(), f.mail);

    // Ctrl+F3 and a key without a text do nothing.
    f.name->setFocus();
    QTest::keyClick(f.name, Qt::Key_F3, Qt::ControlModifier);
    QTest::keyClick(f.name, Qt::Key_F4);
    EXPECT_EQ(f.name->text(), "BILL");
    // Plain F3 types NO at the cursor, after BILL.
    QTest::keyClick(f.name, Qt::Key_F3);
    EXPECT_EQ(f.name->text(), "BILLNO");
}

TEST(FormsRecordForm, FocusedControlIsPainted) {
    TestForm f;
    f.AddMode();
    showActive(f);
    f.name->setFocus();
    const QImage focused = f.name->grab().toImage();
    const QImage other = f.mail->grab().toImage();
    // The middle pixel is sampled because it lies inside the box, away from its frame.
    const QPoint mid(focused.width() / 2, focused.height() / 2);
    EXPECT_EQ(focused.pixelColor(mid), QColor(187, 175, 243));
    EXPECT_NE(other.pixelColor(mid), QColor(187, 175, 243));
}

TEST(FormsRecordForm, Helpers) {
    EXPECT_EQ(ui::positionText(3, 10), "Record 3 of 10");
    EXPECT_EQ(ui::newPositionText(10), "Record 11(New) of 10");
    // Here twipsToPixels divides by 15: 1500 gives 100, and 1100 gives 73.3, shown as 73.
    EXPECT_EQ(ui::twipsToPixels(1500), 100);
    EXPECT_EQ(ui::twipsToPixels(1100), 73);
    EXPECT_EQ(ui::twipsToPixels(0), 0);
    const data::DbError fk(data::DbError::Kind::ForeignKey, "FOREIGN KEY constraint failed");
    const data::DbError other(data::DbError::Kind::Busy, "database is locked");
    // A foreign-key refusal gets a fixed text unless one is passed; any other kind of error shows
    // the database's own text.
    EXPECT_EQ(ui::refusalText(fk), "You Can`t Delete This Record");
    EXPECT_EQ(ui::refusalText(fk, "You can not Delete This Record.........."),
              "You can not Delete This Record..........");
    EXPECT_EQ(ui::refusalText(other), "database is locked");

    TestForm f;
    // The recorder captures messages while it exists; showRefusal titles its message with the
    // window's title.
    ui::MessageRecorder rec;
    ui::showRefusal(&f, fk);
    ASSERT_EQ(rec.messages().size(), 1);
    EXPECT_EQ(rec.messages()[0].title, "Test Master");
    EXPECT_EQ(rec.messages()[0].text, "You Can`t Delete This Record");
}
