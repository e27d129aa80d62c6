/*
 * Tests the parameter window, which lists the parameters of one type (sales, purchase or GST) in a
 * grid. An editor box is placed over each row's account code in turn. The helpers read the stored
 * parameter accounts and the lots' account columns, so the tests can check that saving a changed
 * purchase or sales account also moves the lots that used the old one. Other tests cover how the
 * editor moves between rows, the unknown-code lookup and the save question on Escape. Lots are
 * seeded through addLot, whose fourth, fifth and sixth arguments are the Sl_Code, the Pr_Code and
 * a category, as the asserts show.
 */
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "app/menu_rights.h"
#include "app_test_support.h"
#include "codemasters_support.h"
#include "gst/gst_masters.h"
#include "ui/forms/record_form.h"
#include "ui/masters/frm_parame.h"

using namespace quill;
using ui::FrmParame;

namespace {

class ParameterWindow : public test::CodeMasterWindowTest {
  protected:
    // Reads the account stored for one parameter code in Parm_Parm.
    qint64 parameterAccount(int code) {
        return db().scalar("SELECT Code_Ac FROM Parm_Parm WHERE Code = ?", {code}).toLongLong();
    }
    // The column name is put into the SQL text with arg because bound values cannot name a column.
    // Only the lot number is bound, and company 1 is fixed.
    qint64 lotColumn(int codeIt, const char* column) {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM Item_Mast WHERE Co_Code = 1 AND Code_It = ?")
                        .arg(column),
                    {codeIt})
            .toLongLong();
    }
    // A missing grid item gives an empty string instead of a null pointer, so comparisons stay
    // valid.
    static QString cell(FrmParame& w, int row, int column) {
        auto* item = w.grid()->item(row, column);
        return item ? item->text() : QString();
    }
};

}  // namespace

TEST_F(ParameterWindow, ShowsTheParametersOfItsType) {
    FrmParame sales(session(), "SALE");
    EXPECT_EQ(sales.windowTitle(), "Sales Parameters");
    EXPECT_EQ(sales.grid()->objectName(), "MsFlexPara");
    // The sales grid has seven rows; its last row is parameter 8, with account 14, "BROKERAGE".
    EXPECT_EQ(sales.grid()->rowCount(), 7);
    EXPECT_EQ(cell(sales, 0, FrmParame::ColDescription), "ROUND OFF");
    EXPECT_EQ(cell(sales, 6, FrmParame::ColCode), "8");
    EXPECT_EQ(cell(sales, 6, FrmParame::ColAcCode), "14");
    EXPECT_EQ(cell(sales, 6, FrmParame::ColAcName), "BROKERAGE");
    // The Code and Code_Ac columns are hidden but keep their headings, so five headings are
    // counted.
    EXPECT_TRUE(sales.grid()->isColumnHidden(FrmParame::ColCode));
    EXPECT_TRUE(sales.grid()->isColumnHidden(FrmParame::ColCodeAc));
    QStringList headings;
    for (int c = 0; c < sales.grid()->columnCount(); ++c)
        headings << sales.grid()->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headings, (QStringList{"Code", "Code_Ac", "Description", "AC Code", "Account Name"}));

    FrmParame purchase(session(), "PURCHASE");
    EXPECT_EQ(purchase.windowTitle(), "Purchase Parameter");
    EXPECT_EQ(purchase.size(), QSize(ui::twipsToPixels(8000), ui::twipsToPixels(4800)));
    // The purchase grid holds parameters 10, 11 and 12 in that order; row 1 is parameter 11,
    // "PURCHASE".
    ASSERT_EQ(purchase.grid()->rowCount(), 3);
    EXPECT_EQ(cell(purchase, 1, FrmParame::ColCode), "11");
    EXPECT_EQ(cell(purchase, 1, FrmParame::ColAcName), "PURCHASE");
}

TEST_F(ParameterWindow, ChangingThePurchaseAccountMovesTheLots) {
    addLot(1, QVariant(), QVariant(), 17, 16, 1);
    addLot(2, QVariant(), QVariant(), 15, 16, 0);
    // This lot's Pr_Code is 12, not parameter 11's old account 16, so the change leaves it alone.
    addLot(3, QVariant(), QVariant(), 17, 12, 1);  // another purchase account stays
    FrmParame w(session(), "PURCHASE");
    activate(w);
    auto* editor = w.editor();
    EXPECT_EQ(editor->objectName(), "TxtPara");
    EXPECT_EQ(editor->maxLength(), 5);
    // The box opens over row 1's "AC Code" with its text selected.
    ASSERT_TRUE(w.isEditing());
    EXPECT_EQ(w.editRow(), 0);
    EXPECT_EQ(focusName(), "TxtPara");
    EXPECT_EQ(editor->selectedText(), "15");
    EXPECT_EQ(editor->geometry(),
              w.grid()->visualItemRect(w.grid()->item(0, FrmParame::ColAcCode)));

    // Enter on an unchanged code moves to the next row's box.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(w.editRow(), 1);
    EXPECT_EQ(editor->selectedText(), "16");
    // The typed "5" replaces the selected "16". Return fills in account 5's name and moves the
    // editor to row 2.
    QTest::keyClicks(editor, "5");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(cell(w, 1, FrmParame::ColAcCode), "5");
    EXPECT_EQ(cell(w, 1, FrmParame::ColAcName), "PROFIT AND LOSS A/C");
    EXPECT_EQ(w.editRow(), 2);

    altKey(w, Qt::Key_S);
    ASSERT_EQ(messages.texts(), QStringList{"Record Save Sucessfully"})
        << messages.texts().join("|").toStdString();
    EXPECT_EQ(messages.messages().first().title, "Purchase Parameter");
    EXPECT_EQ(messages.messages().first().icon, QMessageBox::Information);
    EXPECT_FALSE(child<QPushButton>(w, "Cmd_Save")->isEnabled());
    // After the save the Save button is disabled and the mode reads "SAVE".
    EXPECT_EQ(w.mode(), "SAVE");

    EXPECT_EQ(parameterAccount(11), 5);
    EXPECT_EQ(parameterAccount(10), 15);
    EXPECT_EQ(parameterAccount(12), 17);
    // Lots 1 and 2 both had Pr_Code 16, so both move to 5 whatever their category. Their Sl_Code
    // values are left alone.
    EXPECT_EQ(lotColumn(1, "Pr_Code"), 5);
    EXPECT_EQ(lotColumn(2, "Pr_Code"), 5);
    EXPECT_EQ(lotColumn(3, "Pr_Code"), 12);
    EXPECT_EQ(lotColumn(1, "Sl_Code"), 17);
    EXPECT_EQ(lotColumn(2, "Sl_Code"), 15);

    // Esc after Save closes without the question.
    messages.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ParameterWindow, SalesAccountsMoveByCategory) {
    addLot(1, QVariant(), QVariant(), 17, 16, 0);
    addLot(2, QVariant(), QVariant(), 17, 16, 1);
    addLot(3, QVariant(), QVariant(), 15, 16, 0);
    addLot(4, QVariant(), QVariant(), 15, 16, 2);
    FrmParame w(session(), "PURCHASE");
    activate(w);
    auto* editor = w.editor();
    // The editor starts on row 0, parameter 10, with 15 selected, so typing "3" replaces it.
    QTest::keyClicks(editor, "3");  // parameter 10: lots of category 0 only
    QTest::keyClick(editor, Qt::Key_Return);
    // Down moves from row 1, where Return left the editor, to row 2.
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(w.editRow(), 2);
    QTest::keyClicks(editor, "4");  // parameter 12: the other lots
    // Up leaves row 2 and commits the typed "4", filling in its name.
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(cell(w, 2, FrmParame::ColAcName), "CLAIM");
    child<QPushButton>(w, "Cmd_Save")->click();
    EXPECT_EQ(parameterAccount(10), 3);
    EXPECT_EQ(parameterAccount(12), 4);
    EXPECT_EQ(lotColumn(1, "Sl_Code"), 17);  // category 0, but 17 is parameter 12's
    EXPECT_EQ(lotColumn(2, "Sl_Code"), 4);
    // Lot 3 (Sl_Code 15, category 0) moves to 3. Lot 2 (Sl_Code 17, category 1) moves to 4. The
    // others keep their codes.
    EXPECT_EQ(lotColumn(3, "Sl_Code"), 3);
    EXPECT_EQ(lotColumn(4, "Sl_Code"), 15);  // not category 0, but 15 is parameter 10's
}

TEST_F(ParameterWindow, EscapeAsksToSaveWhileNothingIsSaved) {
    addLot(1, QVariant(), QVariant(), 17, 16, 0);
    {
        FrmParame w(session(), "PURCHASE");
        activate(w);
        QTest::keyClick(w.editor(), Qt::Key_Down);
        QTest::keyClicks(w.editor(), "9");
        QTest::keyClick(w.editor(), Qt::Key_Return);
        // The answer is set before Escape because the question is asked while Escape is handled.
        messages.setAnswer(QMessageBox::No);
        QTest::keyClick(w.editor(), Qt::Key_Escape);
        ASSERT_EQ(messages.texts(), QStringList{"Would you like to save"})
            << messages.texts().join("|").toStdString();
        EXPECT_EQ(messages.messages().first().title, "Purchase Parameter");
        EXPECT_FALSE(w.isVisible());
        // After "No" the window closes and parameter 11 keeps its old account, 16.
        EXPECT_EQ(parameterAccount(11), 16);
    }
    messages.clear();
    {
        FrmParame w(session(), "PURCHASE");
        activate(w);
        QTest::keyClick(w.editor(), Qt::Key_Down);
        QTest::keyClicks(w.editor(), "9");
        QTest::keyClick(w.editor(), Qt::Key_Return);
        messages.setAnswer(QMessageBox::Yes);
        QTest::keyClick(w.editor(), Qt::Key_Escape);
        EXPECT_EQ(messages.texts(),
                  (QStringList{"Would you like to save", "Record Save Sucessfully"}))
            << messages.texts().join("|").toStdString();
        EXPECT_EQ(parameterAccount(11), 9);
        // After "Yes" the save runs with its usual message. Parameter 11 and the lot using its old
        // account both move to 9.
        EXPECT_EQ(lotColumn(1, "Pr_Code"), 9);
    }
    // Exit closes without asking.
    messages.clear();
    FrmParame w(session(), "SALE");
    activate(w);
    // Exit closes even an unchanged window without asking.
    child<QPushButton>(w, "Cmd_Exit")->click();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ParameterWindow, AnUnknownCodeOpensTheAccountLookup) {
    FrmParame w(session(), "SALE");
    activate(w);
    auto* editor = w.editor();
    QString lookupTitle;
    test::whenModal([&](QWidget* dialog) {
        lookupTitle = dialog->windowTitle();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // A code with no account behind it opens the account lookup when Return is pressed.
    QTest::keyClicks(editor, "999");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(lookupTitle, "Select Account Name");
    // Nothing chosen: the box stays open on its row.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.editRow(), 0);
    EXPECT_EQ(focusName(), "TxtPara");
    // Escaping the lookup leaves the cell's old code, 2, in place.
    EXPECT_EQ(cell(w, 0, FrmParame::ColAcCode), "2");

    // A choice fills the code and the name.
    test::whenModal([](QWidget* dialog) {
        auto* text = dialog->findChild<QLineEdit*>("Text1");
        QTest::keyClicks(dialog->findChild<QWidget*>("DataGrid1"), "CLA");
        Q_UNUSED(text);
        // Return in the lookup grid after typing "CLA" picks that account. The editor still holds
        // "999", so its Return opens the lookup again.
        QTest::keyClick(dialog->findChild<QWidget*>("DataGrid1"), Qt::Key_Return);
    });
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(cell(w, 0, FrmParame::ColAcCode), "4");
    EXPECT_EQ(cell(w, 0, FrmParame::ColAcName), "CLAIM");
    EXPECT_EQ(w.editRow(), 1);
    // An empty box stays open on Enter.
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(w.editRow(), 1);
}

// Utility > GST Parameter (M617): the output and input tax accounts (parameters 13-18), typed
// as the other parameters are; an account once set is the one the GST saves post to.
TEST_F(ParameterWindow, TheGstParametersAreTheTaxAccounts) {
    // Exactly one menu entry opens this window with the "GST" type.
    EXPECT_EQ(app::entriesOpening("FrmParame", "GST"), QStringList{"M617"});
    FrmParame w(session(), "GST");
    EXPECT_EQ(w.windowTitle(), "GST Parameters");
    activate(w);
    ASSERT_EQ(w.grid()->rowCount(), 6);
    QStringList names;
    for (int r = 0; r < 6; ++r) names << cell(w, r, FrmParame::ColDescription);
    EXPECT_EQ(names, (QStringList{"OUTPUT CGST", "OUTPUT SGST", "OUTPUT IGST", "INPUT CGST",
                                  "INPUT SGST", "INPUT IGST"}));
    // The GST rows start at parameter 13.
    EXPECT_EQ(cell(w, 0, FrmParame::ColCode), "13");
    // No account yet: the box of row 1 opens empty; an account typed there is kept.
    ASSERT_TRUE(w.isEditing());
    EXPECT_EQ(w.editRow(), 0);
    QTest::keyClicks(w.editor(), "9");
    QTest::keyClick(w.editor(), Qt::Key_Return);
    EXPECT_EQ(cell(w, 0, FrmParame::ColAcName), "SALES TAX");
    EXPECT_EQ(w.editRow(), 1);
    // A screenshot is saved only when the environment variable names a folder.
    if (const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR"); !dir.isEmpty())
        EXPECT_TRUE(w.grab().save(QDir(dir).filePath("gst-parameters.png")));
    altKey(w, Qt::Key_S);
    ASSERT_EQ(messages.texts(), QStringList{"Record Save Sucessfully"})
        << messages.texts().join("|").toStdString();
    EXPECT_EQ(messages.messages().first().title, "GST Parameters");
    EXPECT_EQ(parameterAccount(13), 9);
    // Parameter 14 was never given an account and is stored as 0.
    EXPECT_EQ(parameterAccount(14), 0);
    // The first output tax account read by the GST code is the 9 saved here.
    EXPECT_EQ(gst::outputAccounts(db())[0], 9);
}
