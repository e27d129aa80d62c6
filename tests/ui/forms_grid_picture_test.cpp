// Renders the test windows with filled grids and an open editor, so their look can be
// checked by eye: QUILL_FORMS_PICTURES=/some/folder writes the PNGs there.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFocusEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "forms_grid_support.h"

using namespace quill;

namespace {

// Writes nothing unless QUILL_FORMS_PICTURES is set; the folder is made if missing, and a failed
// save is a fatal failure that returns from this helper only, not from the test.
void save(QWidget& w, const QString& name) {
    const QString dir = qEnvironmentVariable("QUILL_FORMS_PICTURES");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    ASSERT_TRUE(w.grab().save(QDir(dir).filePath(name)));
}

}  // namespace

TEST(FormsGridPicture, PurchaseGridWithAnOpenEditor) {
    test::PurchaseLikeForm f;
    f.resize(900, 360);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ui::GridEditor* g = f.grid;
    g->loadRows(
        {{"101", "7", "3", "AB", "BOP", "INV1", "2", "20.0", "0", "1.5", "0", "10.00", "0"},
         {"102", "8", "4", "CD", "FOP", "INV22", "12", "35.5", "0", "0", "0", "120.25", "0"},
         {"", "", "", "", "", "", "0", "0", "0", "0", "0", "0", "0"}});
    // runTotals calls the form's totals callback: row 1 gives 2 × 20.0 = 40.0 kg, less 1.5 short =
    // 38.5 net, × 10.00 = 385.00 in column 12.
    g->runTotals();
    g->table()->setFocus();
    // Grid rows count from 1, so grid row 2 is the table's row 1; that is why the editor is
    // compared with item(1, 11) and shows row 2's rate.
    g->setCurrentCell(2, 11);
    QTest::keyClick(g->table(), Qt::Key_Return);
    ASSERT_TRUE(g->isEditing());
    // The short wait lets the event loop place and paint the editor before its geometry is read
    // and the window grabbed.
    QTest::qWait(20);
    // The open editor shows exactly the cell's text at the cell's place.
    const QRect cell = g->table()->visualItemRect(g->table()->item(1, 11));
    EXPECT_EQ(g->editor()->geometry(), cell);
    EXPECT_EQ(g->editor()->text(), "120.25");
    EXPECT_EQ(g->cell(1, 12), "385.00");
    save(f, "purchase_grid.png");
}

TEST(FormsGridPicture, PendingBillGridWithTheDatePicker) {
    test::PendingBillForm f;
    f.resize(520, 260);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ui::GridEditor* g = f.grid;
    g->loadRows({{"12", "15-03-2004", "1500", "30", "4"}, {"13", "01-04-2004", "250.5", "0", "0"}});
    g->table()->setFocus();
    // Column 1 is of the Date kind, so Return opens the date editor over the cell instead of the
    // line editor.
    g->setCurrentCell(2, 1);
    QTest::keyClick(g->table(), Qt::Key_Return);
    ASSERT_TRUE(g->dateEditor()->isVisible());
    EXPECT_EQ(g->dateEditor()->geometry(), g->table()->visualItemRect(g->table()->item(1, 1)));
    QTest::qWait(20);
    save(f, "pending_bill_grid.png");
}
