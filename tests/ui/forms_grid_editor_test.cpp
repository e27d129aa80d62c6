/*
 * Exercises the GridEditor inside two test forms, where typing on a cell opens a floating editor
 * (Txt_Flex) and Enter writes it back. The tests cover Enter stepping over hidden and computed
 * columns to the next line or the Add button, column checks that hold the focus when they fail,
 * and required and number-only columns. Add and Delete, cancel and view modes, and a date column
 * with a picker are covered too. The grid's rows are 1-based while the table's items are 0-based:
 * the grid's cell(1, 5) is the table's item(0, 5). Each test gets a fresh, shown and active form
 * from its fixture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "forms_grid_support.h"

using namespace quill;
using test::PendingBillForm;
using test::PurchaseLikeForm;

namespace {

// Types into whatever has the focus, key by key, as a user does.
void typeKeys(const QString& keys) {
    // Each character is a separate key click, so the editor's per-key filtering sees every key on
    // its own.
    for (QChar c : keys) QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

// The window must be active, because the key helpers send to the focused widget and a widget only
// holds the focus in the active window.
void showActive(QWidget& w) {
    w.resize(1000, 400);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Builds one 13-column line whose values differ in every column, so a line moved or swapped by a
// delete shows in the comparison. For example, line("AB", 1) has 101, 1 and 51 in the hidden
// columns, "AB" in column 3, "INV1" in column 5, 1 in column 6, 20.0 Kg, 1.5 Short and 1.00 in
// column 11.
QStringList line(const QString& garden, int code) {
    // Every column distinct, hidden ones included.
    return {QString::number(100 + code),
            QString::number(code),
            QString::number(code + 50),
            garden,
            "BOP",
            "INV" + QString::number(code),
            QString::number(code),
            "20.0",
            "0",
            "1.5",
            "0",
            QString::number(code) + ".00",
            "0"};
}

struct FormsGridEditor : ::testing::Test {
    // g and t borrow pointers into the form f, which outlives them for the whole test.
    void SetUp() override {
        showActive(f);
        g = f.grid;
        t = g->table();
    }
    // Focuses the grid on a cell.
    void at(int row, int col) {
        // The table takes the focus first, so keys clicked on t reach the grid's key handling.
        t->setFocus();
        g->setCurrentCell(row, col);
    }
    QWidget* focus() const { return QApplication::focusWidget(); }

    PurchaseLikeForm f;
    ui::GridEditor* g = nullptr;
    QTableWidget* t = nullptr;
};

}  // namespace

TEST_F(FormsGridEditor, ComponentParts) {
    EXPECT_EQ(t->objectName(), "MSF1");
    EXPECT_EQ(g->editor()->objectName(), "Txt_Flex");
    EXPECT_EQ(f.findChild<QPushButton*>("cmd_adddtl")->text(), "&Add");
    EXPECT_EQ(f.findChild<QPushButton*>("cmdDeldtl")->text(), "&Delete");
    EXPECT_EQ(f.findChild<QLabel*>("Label_SrNo")->text(), "Sr No :");
    EXPECT_EQ(t->horizontalHeaderItem(3)->text(), "Garden ");
    // Columns 0 to 2 hold codes and stay hidden.
    for (int c : {0, 1, 2}) EXPECT_TRUE(t->isColumnHidden(c));
    // The width is given in twips and converted to pixels.
    EXPECT_EQ(t->columnWidth(12), ui::twipsToPixels(1400));
    // A blank line: "" in text and code columns, "0" in number columns.
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->rows().value(0),
              (QStringList{"", "", "", "", "", "", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(g->rowCounter()->text(), "1 of 1");
}

TEST_F(FormsGridEditor, TypingOnACellReplacesIt) {
    // Typing a key on a cell starts a new edit: the key replaces the old 5 rather than being added
    // to it.
    g->setCell(1, 6, "5");
    at(1, 6);
    QTest::keyClick(t, Qt::Key_3);
    ASSERT_TRUE(g->isEditing());
    EXPECT_TRUE(g->editor()->isVisible());
    EXPECT_EQ(focus(), g->editor());
    EXPECT_EQ(g->editor()->text(), "3");
    QTest::keyClick(g->editor(), Qt::Key_Return);
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->cell(1, 6), "3");
    // Enter writes the cell and moves on to the next column, returning the focus to the table.
    EXPECT_EQ(g->currentColumn(), 7);
    EXPECT_EQ(focus(), t);
}

TEST_F(FormsGridEditor, EnterOpensTheEditorWithTheOldValue) {
    g->setCell(1, 7, "20");
    // The Kg column formats the whole number 20 with one decimal.
    EXPECT_EQ(g->cell(1, 7), "20.0");
    at(1, 7);
    QTest::keyClick(t, Qt::Key_Return);
    ASSERT_TRUE(g->isEditing());
    EXPECT_EQ(g->editor()->text(), "20.0");
    // Kg steps over the computed Total Kg to Short.
    QTest::keyClick(g->editor(), Qt::Key_Return);
    EXPECT_EQ(g->currentColumn(), 9);
    EXPECT_EQ(g->cell(1, 7), "20.0");
}

TEST_F(FormsGridEditor, EditorSitsOverTheCell) {
    at(1, 5);
    QTest::keyClick(t, Qt::Key_X);
    const QRect cell = t->visualItemRect(t->item(0, 5));
    // The editor is placed in the table's viewport over the current cell's rectangle. That cell is
    // table row 0, which is grid row 1.
    EXPECT_EQ(g->editor()->geometry(), cell);
    EXPECT_EQ(g->editor()->parentWidget(), t->viewport());
    EXPECT_EQ(g->editor()->text(), "X");  // upper-cased
}

TEST_F(FormsGridEditor, ComputedAndHiddenColumnsGetNoEditor) {
    // Column 8 is computed, so neither a digit nor Enter opens an editor there.
    at(1, 8);
    QTest::keyClick(t, Qt::Key_5);
    QTest::keyClick(t, Qt::Key_Return);
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->cell(1, 8), "0");
    g->setCurrentCell(1, 0);
    // A hidden column cannot stay current; the grid moves on to column 3, the first visible
    // editable column, after the event is handled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return g->currentColumn() == 3; }));
}

TEST_F(FormsGridEditor, EnterOnTheLastEditableColumn) {
    g->loadRows({line("AB", 1), line("CD", 2)});
    // Not the last line: the next line's first editable column.
    at(1, 11);
    // Column 11 is the last editable column of a line; Enter there writes "12.00" and moves to the
    // next line's column 3.
    typeKeys("12");
    QTest::keyClick(g->editor(), Qt::Key_Return);
    EXPECT_EQ(g->cell(1, 11), "12.00");
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(g->currentColumn(), 3);
    EXPECT_EQ(focus(), t);
    // The last line: written back, the detail Add button gets the focus, no row is added.
    at(2, 11);
    typeKeys("7.5");
    QTest::keyClick(g->editor(), Qt::Key_Return);
    EXPECT_EQ(g->cell(2, 11), "7.50");
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(focus(), g->addButton());
    EXPECT_EQ(g->currentColumn(), 3);
    // 2 x 20.0 - 1.5 = 38.5 kg at 7.50 = 288.75; line 1: 1 x 20.0 - 1.5 at 12.00 = 222.00
    EXPECT_EQ(g->cell(2, 12), "288.75");
    // The form's total sums column 12 over all lines: 222.00 + 288.75 = 510.75.
    EXPECT_EQ(f.total->text(), "510.75");
    // Enter there presses Add: a new line, ready for its garden.
    QTest::keyClick(g->addButton(), Qt::Key_Return);
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->currentRow(), 3);
    EXPECT_EQ(g->currentColumn(), 3);
    EXPECT_EQ(focus(), t);
}

// Add only appends when the last line has something in it. On the form's single blank line it just
// moves to column 3 of that line.
TEST_F(FormsGridEditor, AddReusesAnEmptyLastLine) {
    ui::MessageRecorder rec;
    g->addButton()->click();
    EXPECT_EQ(g->rowCount(), 1);
    EXPECT_EQ(focus(), t);
    EXPECT_EQ(g->currentColumn(), 3);
    // Fill the garden: the check fills the hidden code column 1.
    at(1, 3);
    typeKeys("ab");
    QTest::keyClick(g->editor(), Qt::Key_Return);
    EXPECT_EQ(g->cell(1, 3), "AB");
    // Filling the garden also fills the hidden code column 1, with the code the form's lookup
    // gives for "AB".
    EXPECT_EQ(g->cell(1, 1), "7");
    g->addButton()->click();
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(g->rowCounter()->text(), "2 of 2");
    g->addButton()->click();
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_TRUE(rec.messages().isEmpty());
}

TEST_F(FormsGridEditor, DeletingTheMiddleLineKeepsTheOthersWhole) {
    const QStringList one = line("AB", 1), two = line("CD", 2), three = line("AB", 3);
    g->loadRows({one, two, three});
    g->runTotals();
    const QList<QStringList> loaded = g->rows();
    // The recorder answers the confirmation, first with No, so the first Delete keeps all three
    // lines.
    ui::MessageRecorder rec(QMessageBox::No);
    at(2, 4);
    g->deleteButton()->click();
    EXPECT_EQ(g->rowCount(), 3);
    rec.setAnswer(QMessageBox::Yes);
    at(2, 4);
    const int runs = f.totalRuns;
    g->deleteButton()->click();
    ASSERT_EQ(rec.messages().size(), 2);
    EXPECT_EQ(rec.messages()[1].text, "Do You Want To Delete Record");
    EXPECT_EQ(rec.messages()[1].title, "Purchase");
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->rows()[0], loaded[0]);
    EXPECT_EQ(g->rows()[1], loaded[2]);
    EXPECT_EQ(focus(), g->addButton());
    // The totals run again after the delete.
    EXPECT_GT(f.totalRuns, runs);
    // The only line is blanked, never removed.
    g->loadRows({one});
    at(1, 3);
    g->deleteButton()->click();
    ASSERT_EQ(g->rowCount(), 1);
    // (the totals have run over the blank line)
    EXPECT_EQ(g->rows()[0],
              (QStringList{"", "", "", "", "", "", "0", "0", "0.0", "0", "0.0", "0", "0.00"}));
}

TEST_F(FormsGridEditor, AFailingCheckKeepsTheFocus) {
    ui::MessageRecorder rec;
    at(1, 3);
    typeKeys("ZZ");
    QTest::keyClick(g->editor(), Qt::Key_Return);
    // An unknown garden is refused: the editor stays open, the cell stays empty and the column
    // does not change.
    EXPECT_EQ(rec.lastText(), "Record Does Not Found");
    EXPECT_TRUE(g->isEditing());
    EXPECT_EQ(focus(), g->editor());
    EXPECT_EQ(g->cell(1, 3), "");
    EXPECT_EQ(g->currentColumn(), 3);

    // Leaving for another control: refused too, the focus comes back.
    f.other->setFocus();
    // Moving the focus elsewhere is refused as well; the editor takes the focus back after the
    // event.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focus() == g->editor(); }));
    EXPECT_TRUE(g->isEditing());
    EXPECT_EQ(g->cell(1, 3), "");

    // Save's "close the cell" reports the refusal.
    EXPECT_FALSE(g->closeEditor());

    g->editor()->clear();
    typeKeys("cd");
    QTest::keyClick(g->editor(), Qt::Key_Return);
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->cell(1, 3), "CD");
    // The accepted garden fills the hidden code column 1 and moves on to column 4.
    EXPECT_EQ(g->cell(1, 1), "8");
    EXPECT_EQ(g->currentColumn(), 4);
}

TEST_F(FormsGridEditor, LeavingForAnotherControlWritesTheCellBack) {
    at(1, 5);
    typeKeys("inv9");
    f.other->setFocus();
    // Leaving for a control without the skip mark checks the cell and writes it back, upper-cased.
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->cell(1, 5), "INV9");
    EXPECT_FALSE(g->editor()->isVisible());
    // A save check reopens a faulty cell with its text.
    g->editCell(1, 5);
    EXPECT_TRUE(g->isEditing());
    EXPECT_EQ(focus(), g->editor());
    EXPECT_EQ(g->editor()->text(), "INV9");
    EXPECT_TRUE(g->closeEditor());
    EXPECT_EQ(g->cell(1, 5), "INV9");
}

TEST_F(FormsGridEditor, CancelDropsTheEditUnchecked) {
    ui::MessageRecorder rec;
    at(1, 3);
    typeKeys("ZZ");
    // Moving the focus to Cancel drops the typed "ZZ" without checking it and without any message.
    f.button(ui::RecordForm::StandardButton::Cancel)->setFocus();
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->cell(1, 3), "");
    EXPECT_TRUE(rec.messages().isEmpty());
    // A control marked to skip checks does the same.
    f.other->setProperty("quillSkipsChecks", true);
    at(1, 3);
    typeKeys("ZZ");
    f.other->setFocus();
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->cell(1, 3), "");
    EXPECT_TRUE(rec.messages().isEmpty());
}

TEST_F(FormsGridEditor, RequiredColumnsKeepTheFocus) {
    // A required text column: Enter on an empty editor stays.
    at(1, 5);
    QTest::keyClick(t, Qt::Key_Return);
    QTest::keyClick(g->editor(), Qt::Key_Return);
    // An empty required text column keeps the editor open in column 5.
    EXPECT_TRUE(g->isEditing());
    EXPECT_EQ(g->currentColumn(), 5);
    // cancelEditor ends the edit so the next case starts clean.
    g->cancelEditor();
    // A required number: Enter on 0 empties the editor and stays.
    at(1, 6);
    QTest::keyClick(t, Qt::Key_0);
    QTest::keyClick(g->editor(), Qt::Key_Return);
    EXPECT_TRUE(g->isEditing());
    EXPECT_EQ(g->editor()->text(), "");
    EXPECT_EQ(focus(), g->editor());
    // ... and may not be left at 0.
    f.other->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return focus() == g->editor(); }));
    QTest::keyClick(g->editor(), Qt::Key_4);
    QTest::keyClick(g->editor(), Qt::Key_Return);
    // The number column is written back as typed, with no decimals.
    EXPECT_EQ(g->cell(1, 6), "4");
    // Short is not required: 0 goes through.
    at(1, 9);
    QTest::keyClick(t, Qt::Key_0);
    QTest::keyClick(g->editor(), Qt::Key_Return);
    EXPECT_EQ(g->cell(1, 9), "0.0");
    // Short takes 0, written as "0.0". Enter then steps over column 10 to column 11.
    EXPECT_EQ(g->currentColumn(), 11);
}

TEST_F(FormsGridEditor, NumberColumnsFilterKeys) {
    at(1, 7);
    typeKeys("1.2.3");
    // The Kg column accepts only the first decimal point.
    EXPECT_EQ(g->editor()->text(), "1.23");
    g->cancelEditor();
    at(1, 6);
    typeKeys("1.a-2");
    // Column 6 accepts digits only, with no point and no minus.
    EXPECT_EQ(g->editor()->text(), "12");
    g->cancelEditor();
    at(1, 11);
    typeKeys("-5");
    // Column 11 refuses a leading minus.
    EXPECT_EQ(g->editor()->text(), "5");
    g->cancelEditor();
    // Max length.
    at(1, 6);
    typeKeys("12345");
    // Column 6 accepts at most three characters.
    EXPECT_EQ(g->editor()->text(), "123");
}

TEST_F(FormsGridEditor, ViewModeIgnoresKeys) {
    f.setMode(ui::RecordForm::kView);
    // In view mode the grid may be enabled for browsing, yet keys still open no editor.
    t->setEnabled(true);  // the window enables the grid for browsing
    at(1, 6);
    QTest::keyClick(t, Qt::Key_5);
    QTest::keyClick(t, Qt::Key_Return);
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->cell(1, 6), "0");
}

TEST_F(FormsGridEditor, WindowModesSwitchTheGrid) {
    f.ViewMode();
    // View mode disables both the table and the Add button.
    EXPECT_FALSE(t->isEnabled());
    EXPECT_FALSE(g->addButton()->isEnabled());
    f.AddMode();
    EXPECT_TRUE(t->isEnabled());
    EXPECT_TRUE(t->horizontalHeader()->isEnabled());
    EXPECT_TRUE(g->deleteButton()->isEnabled());
    g->loadRows({line("AB", 1), line("CD", 2)});
    f.ClearScreen();
    // Clearing the screen leaves one blank line: "" in text columns and "0" in number columns.
    EXPECT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->cell(1, 3), "");
    EXPECT_EQ(g->cell(1, 6), "0");
}

// Uses a pending-bill form, whose column 1 is a date edited with a picker instead of the text
// editor. Its column 2 is a signed amount.
TEST(FormsGridDate, DateColumnUsesThePicker) {
    PendingBillForm f;
    f.resize(700, 300);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ui::GridEditor* g = f.grid;
    EXPECT_EQ(g->deleteButton()->text(), "D&elete");
    g->table()->setFocus();
    g->setCurrentCell(1, 0);
    typeKeys("12");
    QTest::keyClick(g->editor(), Qt::Key_Return);
    EXPECT_EQ(g->cell(1, 0), "12");
    ASSERT_EQ(g->currentColumn(), 1);
    g->setCell(1, 1, "15-03-2004");
    QTest::keyClick(g->table(), Qt::Key_Return);
    ASSERT_TRUE(g->isEditing());
    ASSERT_TRUE(g->dateEditor()->isVisible());
    // The picker opens on the cell's dd-MM-yyyy text and sits over the cell, just as the text
    // editor does.
    EXPECT_EQ(g->dateEditor()->date(), QDate(2004, 3, 15));
    EXPECT_EQ(g->dateEditor()->geometry(), g->table()->visualItemRect(g->table()->item(0, 1)));
    g->dateEditor()->setDate(QDate(2004, 3, 16));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(g->isEditing());
    // The picked date is written back in the same dd-MM-yyyy form. date() reads it back as a
    // QDate.
    EXPECT_EQ(g->cell(1, 1), "16-03-2004");
    EXPECT_EQ(g->date(1, 1), QDate(2004, 3, 16));
    EXPECT_EQ(g->currentColumn(), 2);
    // A signed amount column takes a leading "-".
    typeKeys("-12.5");
    EXPECT_EQ(g->editor()->text(), "-12.5");
    QTest::keyClick(g->editor(), Qt::Key_Return);
    EXPECT_EQ(g->cell(1, 2), "-12.50");
    // money() parses the cell; for example "-12.50" gives -12.5.
    EXPECT_EQ(g->money(1, 2), data::Money::parse("-12.5").value());
    // Add appends only once the date (column 1) is filled.
    g->addButton()->click();
    // The first line's date is filled, so Add appends a second line.
    EXPECT_EQ(g->rowCount(), 2);
}
