/*
 * Exercises the lookup dialogs on a SQLite test database. The fixture logs in as user 1 in company
 * 1, year 04-05, and adds six accounts, codes 101 to 106, in one city. The account list is tested
 * for its layout by mode, for incremental search typed into the grid and mirrored in a search box,
 * for column choice by heading click, and for Esc. It is also tested for the closing balance
 * label, the F2 quick-add hook and company deletion. The garden code list, the item list and the
 * find list are tested on rows handed in by the caller. Messages are caught by MessageRecorder
 * rather than shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/companies.h"
#include "app/session.h"
#include "support/test_database.h"
#include "ui/forms/frm_code_help.h"
#include "ui/forms/frm_find.h"
#include "ui/forms/frm_help.h"
#include "ui/forms/frm_item_help.h"
#include "ui/forms/messages.h"

using namespace quill;

namespace {

class LookupDialogs : public ::testing::Test {
  protected:
    // The members are initialised in declaration order, database then folder then session. The
    // initialiser list relies on that, since the folder and the session are built from the
    // database.
    LookupDialogs()
        : m_db(data::Dialect::SQLite), m_folder(m_db.folder()), m_session(m_db.db(), m_folder) {
        m_session.login().Uid = 1;
        m_session.login().Usr_Name = "ADMINISTRATOR";
        m_session.login().Co_Code = 1;
        m_session.login().Co_Year = "04-05";
        int code = 101;
        // Codes go in list order: ZEN TEA 101, ABRAHAM 102, ACME 103, ABC TRADERS 104, BETA 105,
        // ABBOT & CO 106. The tests rely on ACME being 103 and ABRAHAM 102.
        for (const char* name : {"ZEN TEA", "ABRAHAM", "ACME", "ABC TRADERS", "BETA", "ABBOT & CO"})
            addAccount(code++, name, 2, "SILIGURI");
    }

    void addAccount(int code, const QString& name, int type, const QString& city) {
        // Every account gets Gr_Code 7.
        m_db.db().exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Ac_Type, City) VALUES (?, ?, 7, ?, "
            "?)",
            {code, name, type, city});
    }

    static void activate(QWidget& w) {
        w.show();
        w.activateWindow();
        // A failed wait ends only this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    static QString currentName(ui::LookupDialog& d, const QString& field = "Ac_Name") {
        return d.model()->text(d.currentRow(), field);
    }

    app::Session& session() { return m_session; }
    data::Database& db() { return m_db.db(); }

    test::TestDatabase m_db;
    data::DataFolder m_folder;
    app::Session m_session;
};

}  // namespace

TEST_F(LookupDialogs, AccountListLayout) {
    ui::FrmHelp d(session(), "ACCOUNT");
    EXPECT_EQ(d.windowTitle(), "Select Account Name");
    auto* grid = d.findChild<QTableView*>("DataGrid1");
    ASSERT_NE(grid, nullptr);
    const QStringList headings = {"Name", "Place", "Code", "Type"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString(),
                  headings[i]);
        EXPECT_FALSE(grid->isColumnHidden(i));
    }
    // 4100 twips at 15 to a pixel: 273.
    EXPECT_EQ(grid->columnWidth(0), 4100 / 15);
    EXPECT_EQ(d.findChild<QLabel*>("Lbl_Hint")->text(), "Press F2 Key To Add A New Account");
    EXPECT_EQ(d.findChild<QLabel*>("Lbl_BalCaption")->text(), "Closing Balance");

    ui::FrmHelp groups(session(), "GROUP");
    EXPECT_EQ(groups.windowTitle(), "Select Group Code");
    auto* groupGrid = groups.findChild<QTableView*>("DataGrid1");
    // The group list hides the place and type columns and has no balance label.
    EXPECT_TRUE(groupGrid->isColumnHidden(1));
    EXPECT_TRUE(groupGrid->isColumnHidden(3));
    EXPECT_EQ(groups.findChild<QLabel*>("Lbl_Hint")->text(), "");
    EXPECT_EQ(groups.findChild<QLabel*>("Lbl_BalCaption"), nullptr);

    ui::FrmHelp brokers(session(), "FIXACCT", 1);
    EXPECT_EQ(brokers.windowTitle(), "Select Broker");
    // The number picks the caption: 1 gives broker, 2 gives sales party, and 9 falls to the plain
    // Party caption.
    EXPECT_EQ(ui::FrmHelp::captionFor("FIXACCT", 2), "Select Sales Party");
    EXPECT_EQ(ui::FrmHelp::captionFor("FIXACCT", 9), "Select Party");
}

TEST_F(LookupDialogs, TypingSearchesTheNameColumn) {
    ui::FrmHelp d(session(), "ACCOUNT");
    activate(d);
    auto* grid = d.findChild<QTableView*>("DataGrid1");
    auto* text1 = d.findChild<QLineEdit*>("Text1");
    ASSERT_NE(text1, nullptr);

    // Keys typed on the grid build the search text in Text1 and move to the first matching name.
    // Of the A names, ABBOT & CO sorts ahead of ABC TRADERS and ABRAHAM.
    QTest::keyClicks(grid, "ab");
    EXPECT_EQ(text1->text(), "ab");
    EXPECT_EQ(currentName(d), "ABBOT & CO");  // the first name beginning with AB
    QTest::keyClick(grid, Qt::Key_Q);         // nothing continues "ABQ": refused
    EXPECT_EQ(text1->text(), "ab");
    EXPECT_EQ(currentName(d), "ABBOT & CO");
    QTest::keyClick(grid, Qt::Key_R);
    EXPECT_EQ(currentName(d), "ABRAHAM");
    // Backspace drops the last character and searches again from the shorter text.
    QTest::keyClick(grid, Qt::Key_Backspace);
    EXPECT_EQ(text1->text(), "ab");
    EXPECT_EQ(currentName(d), "ABBOT & CO");
    QTest::keyClick(grid, Qt::Key_Right);  // moving empties the typed text
    EXPECT_EQ(text1->text(), "");

    // One character that begins no name: the first name after it, or the last row.
    QTest::keyClick(grid, Qt::Key_Y);
    // No name begins with Y, so the current row moves to the first name that sorts after it, ZEN
    // TEA, and the y is kept. A tilde sorts after every letter, so it lands on the last row.
    EXPECT_EQ(currentName(d), "ZEN TEA");
    EXPECT_EQ(text1->text(), "y");
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClick(grid, Qt::Key_AsciiTilde, Qt::NoModifier);
    EXPECT_EQ(d.currentRow(), d.rowCount() - 1);

    // Enter chooses.
    QTest::keyClick(grid, Qt::Key_Backspace);
    // Enter hides the dialog and hands back the chosen name and code, with Help_New false since
    // nothing was added.
    QTest::keyClicks(grid, "acm");
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result().Help_Text, "ACME");
    EXPECT_EQ(d.result().Help_Code, 103);
    EXPECT_FALSE(d.result().Help_New);
}

TEST_F(LookupDialogs, CodeColumnAndHeadingSort) {
    ui::FrmHelp d(session(), "ACCOUNT");
    activate(d);
    auto* grid = d.findChild<QTableView*>("DataGrid1");
    // Clicking the code heading sorts by code and makes the search match codes. Code 1 comes
    // first, so the database holds accounts besides the six added here. Typing 10 lands on code
    // 10, then 104 on ABC TRADERS.
    d.headingClicked(2);
    EXPECT_EQ(d.model()->value(0, "Code_Ac").toInt(), 1);  // sorted by code
    QTest::keyClicks(grid, "10");
    EXPECT_EQ(d.model()->value(d.currentRow(), "Code_Ac").toInt(), 10);
    QTest::keyClick(grid, Qt::Key_4);
    EXPECT_EQ(d.model()->value(d.currentRow(), "Code_Ac").toInt(), 104);
    QTest::keyClick(grid, Qt::Key_9);  // no code reaches 1049: refused
    EXPECT_EQ(d.searchBox()->text(), "104");
    EXPECT_EQ(d.model()->value(d.currentRow(), "Code_Ac").toInt(), 104);

    // The type column searches the account types.
    d.headingClicked(3);
    QTest::keyClicks(grid, "sal");
    EXPECT_EQ(d.model()->text(d.currentRow(), "Tr_Name"), "SALES PARTY");
    // The place column does not search.
    d.headingClicked(1);
    QTest::keyClick(grid, Qt::Key_S);
    EXPECT_EQ(d.searchBox()->text(), "");
}

TEST_F(LookupDialogs, EscReturnsNothing) {
    ui::FrmHelp d(session(), "ACCOUNT");
    activate(d);
    auto* grid = d.findChild<QTableView*>("DataGrid1");
    QTest::keyClicks(grid, "be");
    // Esc hides the dialog with no code, no text and nothing chosen, even with a search typed.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result().Help_Code, 0);
    EXPECT_TRUE(d.result().Help_Text.isEmpty());
    EXPECT_FALSE(d.result().chosen());
}

TEST_F(LookupDialogs, ClosingBalanceFollowsTheCurrentRow) {
    // Amounts are raw with four implied decimals: 1'250'000 is 125.00 and 250'000 is 25.00, so
    // ABRAHAM shows 125.00 - 25.00 = 100.00. Only company 1's rows count, so ACME, whose row
    // belongs to company 2, shows 0.00.
    auto post = [&](int co, int account, qint64 raw, int sign) {
        db().exec(
            "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Code_Ac, Amt, Sign) "
            "VALUES (8, ?, '04-05', 1, ?, ?, ?)",
            {co, account, raw, sign});
    };
    post(1, 102, 1'250'000, -1);  // ABRAHAM owes 125.00
    post(1, 102, 250'000, 1);     // and paid 25.00
    post(2, 103, 990'000, -1);    // another company's row
    ui::FrmHelp d(session(), "ACCOUNT");
    activate(d);
    auto* grid = d.findChild<QTableView*>("DataGrid1");
    auto* balance = d.findChild<QLabel*>("Lbl_Balance");
    QTest::keyClicks(grid, "abr");
    EXPECT_EQ(balance->text(), "100.00");
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(currentName(d), "ACME");
    EXPECT_EQ(balance->text(), "0.00");
}

TEST_F(LookupDialogs, F2AsksForTheQuickAdd) {
    // The account master registers its quick-add at start-up; put it back afterwards.
    const ui::AccountQuickAdd registered = ui::accountQuickAdd();
    // The registered hook is saved above and restored at the end, so later tests see it again.
    ui::setAccountQuickAdd({});
    ui::FrmHelp none(session(), "ACCOUNT");
    activate(none);
    QTest::keyClick(none.findChild<QTableView*>("DataGrid1"), Qt::Key_F2);
    EXPECT_TRUE(none.isVisible());  // nothing registered: F2 does nothing

    // Once a hook is set, F2 closes the list and raises quickAddRequested. The test checks only
    // those two effects, not the account the hook returns.
    ui::setAccountQuickAdd([](QWidget*, app::Session&) {
        return std::optional<ui::NewAccount>(ui::NewAccount{200, "NEW PARTY"});
    });
    ui::FrmHelp d(session(), "FIXACCT", 2);
    activate(d);
    QTest::keyClick(d.findChild<QTableView*>("DataGrid1"), Qt::Key_F2);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.quickAddRequested());
    ui::setAccountQuickAdd(registered);
}

TEST_F(LookupDialogs, CompanyListDeletesForTheAdministratorOnly) {
    app::LoginInfo admin = session().login();
    for (const char* name : {"QUILL TRADERS", "LEAF HOUSE"}) {
        app::Company c;
        c.Co_Name = name;
        c.Fifo = "Y";
        c.Op_Date = QDate(2004, 4, 1);
        c.Cl_Date = QDate(2005, 3, 31);
        // The save is expected to return a false value when it succeeds.
        ASSERT_FALSE(app::saveCompany(db(), app::CompanyMode::Add, c, admin));
    }
    // A ledger row of company 2, so deleting that company must also clear its postings.
    db().exec(
        "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Code_Ac, Amt, Sign) "
        "VALUES (8, 2, '04-05', 1, 1, 100, 1)");
    // The recorder answers No until told otherwise.
    ui::MessageRecorder messages(QMessageBox::No);

    ui::FrmHelp d(session(), "COMPANY", 0, "04-05");
    EXPECT_EQ(d.windowTitle(), "Select Your Company");
    // 7245 twips at 15 to a pixel: 483.
    EXPECT_EQ(d.width(), 7245 / 15);
    EXPECT_EQ(d.findChild<QLabel*>("Lbl_Hint")->text(), "Ctrl+Del To Delete Company");
    auto* welcome = d.findChild<QLabel*>("Lbl_Welcome3");
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->text(), "Quillmere");
    EXPECT_EQ(d.findChild<QLabel*>("Lbl_Welcome1")->text(), "Wel Come");
    activate(d);
    auto* grid = d.findChild<QTableView*>("DataGrid1");
    ASSERT_EQ(d.rowCount(), 2);
    // LEAF HOUSE is the current row, and deleting it is what removes the company 2 rows checked
    // below.
    EXPECT_EQ(currentName(d, "coname"), "LEAF HOUSE");

    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);  // answered No
    ASSERT_EQ(messages.texts(), QStringList{"Are You Sure To Delete This Company"});
    const auto& question = messages.messages()[0];
    EXPECT_EQ(question.title, "Delete Company");
    EXPECT_EQ(question.icon, QMessageBox::Critical);
    // The question defaults to No.
    EXPECT_EQ(question.defaultButton, QMessageBox::No);
    EXPECT_EQ(d.rowCount(), 2);

    messages.setAnswer(QMessageBox::Yes);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(d.rowCount(), 1);
    EXPECT_FALSE(db().exists("SELECT 1 FROM Comp_Mast WHERE Co_Code = 2"));
    EXPECT_FALSE(db().exists("SELECT 1 FROM Ledr_Data WHERE Co_Code = 2"));
    // After a successful delete, the list stays open with the remaining company.
    EXPECT_TRUE(d.isVisible());

    // Nobody else may delete.
    session().login().Uid = 2;
    // A user with Uid 2 is refused with a message and the row stays.
    session().login().Usr_Name = "CLERK";
    messages.clear();
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(messages.texts(), QStringList{"Only The Administrator Can Delete A Company"});
    EXPECT_EQ(d.rowCount(), 1);

    // Deleting the last company: the program must end.
    session().login().Uid = 1;
    // Back as the administrator, deleting the only company left empties the list and closes it
    // with endProgram set. It also clears the session's company code, because that company was the
    // open one.
    session().login().Usr_Name = "ADMINISTRATOR";
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(d.rowCount(), 0);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.result().endProgram);
    EXPECT_FALSE(d.result().chosen());
    EXPECT_EQ(session().login().Co_Code, 0);  // the open company went too
}

TEST_F(LookupDialogs, EmptyListsAndUnknownModes) {
    ui::MessageRecorder messages;
    // No lots in the company: the list says so and nothing is chosen.
    const ui::HelpResult items = ui::showHelp(nullptr, session(), "ITEM");
    // A mode with no rows shows a message under the list's own title and returns nothing chosen.
    // An unknown mode returns nothing without any message.
    EXPECT_FALSE(items.chosen());
    EXPECT_EQ(messages.texts(), QStringList{"No. Record Found In This List"});
    EXPECT_EQ(messages.messages()[0].title, "Select Item Code");
    messages.clear();
    EXPECT_FALSE(ui::showHelp(nullptr, session(), "NOTHING").chosen());
    EXPECT_FALSE(ui::showCodeHelp(nullptr, session(), "NOTHING").chosen());
    EXPECT_TRUE(messages.texts().isEmpty());

    // OK on an empty list.
    ui::FrmCodeHelp gardens(session(), "GARDEN");
    // Pressing OK on the empty garden list says so instead of returning a row.
    ASSERT_EQ(gardens.rowCount(), 0);
    gardens.findChild<QPushButton*>("CmdOk")->click();
    EXPECT_EQ(messages.texts(), QStringList{"Record Not Found"});
}

TEST_F(LookupDialogs, GardenListHandsBackTheShortCode) {
    db().exec(
        "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (1, 'MK', 'MAKAIBARI')");
    db().exec(
        "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (2, 'CA', 'CASTLETON')");
    db().exec(
        "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (3, 'MG', 'MARGARETS "
        "HOPE')");
    // The three gardens are MK, CA and MG. Typing searches the name column until a heading click
    // says otherwise.
    ui::FrmCodeHelp d(session(), "GARDEN");
    EXPECT_EQ(d.windowTitle(), "Select Garden Code");
    activate(d);
    auto* grid = d.findChild<QTableView*>("DataGrid1");
    QTest::keyClicks(grid, "mar");
    EXPECT_EQ(currentName(d, "Gard_Name"), "MARGARETS HOPE");
    QTest::keyClick(grid, Qt::Key_Down);  // every arrow empties the text here
    EXPECT_EQ(d.searchBox()->text(), "");
    QTest::keyClick(grid, Qt::Key_Z);  // no one-character fallback in this list
    EXPECT_EQ(d.searchBox()->text(), "");
    // Heading 1 switches the search to the short code column, so mk finds MAKAIBARI. The result
    // carries the name, the short code and Code_Gard.
    d.headingClicked(1);
    QTest::keyClicks(grid, "mk");
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(d.result().Help_Text, "MAKAIBARI");
    EXPECT_EQ(d.result().Help_Text2, "MK");
    EXPECT_EQ(d.result().Help_Code, 1);
}

TEST_F(LookupDialogs, ItemListAndFindList) {
    // The lots and the vouchers come from the caller (the core's lists), as rows.
    auto lot = [](const char* itCode) {
        // lookupRow builds one list row from field and value pairs; the dialogs show these rows
        // without reading the database.
        return ui::lookupRow({{"It_Code", itCode},
                              {"Gard_Name", ""},
                              {"Grad_Name", ""},
                              {"Type", "P"},
                              {"Tot_Qty", 10},
                              {"Pend_Qty", 4}});
    };
    ui::FrmItemHelp items({lot("CA/SFTGFOP/7"), lot("MK/FTGFOP/101")});
    EXPECT_EQ(items.windowTitle(), "Find Record");
    activate(items);
    auto* itemGrid = items.findChild<QTableView*>("DataGrid1");
    QTest::keyClick(itemGrid, Qt::Key_Z);  // one character: the last row
    EXPECT_EQ(currentName(items, "It_Code"), "MK/FTGFOP/101");
    QTest::keyClick(itemGrid, Qt::Key_Return);
    EXPECT_EQ(items.result().Help_Text, "MK/FTGFOP/101");

    // The date goes in twice, as display text and as a date value in Vchdate.
    auto voucher = [](const char* vch, const char* name, QDate date, qint64 amount) {
        return ui::lookupRow({{"Vch", vch},
                              {"Ac_Name", name},
                              {"City", "SILIGURI"},
                              {"Vch_date", date.toString("dd-MM-yyyy")},
                              {"Amount", amount},
                              {"Vchdate", date}});
    };
    ui::FindRequest request;
    request.rows = {voucher("0001", "ABRAHAM", QDate(2004, 5, 2), 1234500),
                    voucher("0002", "ABC TRADERS", QDate(2004, 4, 20), 990000)};
    request.Col_Fld1 = "Vch";
    request.Col_Fld2 = "Ac_Name";
    request.Col_Fld3 = "City";
    request.Col_Fld4 = "Vch_date";
    request.Col_Fld5 = "Amount";
    request.Col_Fld6 = "Vchdate";
    // Amount is listed as money, so its raw 1234500 is shown as 123.45.
    request.moneyFields = {"Amount"};
    ui::FrmFind find(request);
    EXPECT_EQ(find.windowTitle(), "Help List");
    // The heading for Vch_date shows the underscore as a space.
    EXPECT_EQ(find.model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Vch date");
    EXPECT_EQ(find.model()->text(0, "Amount"), "123.45");
    activate(find);
    auto* grid = find.findChild<QTableView*>("DataGrid1");
    // Heading 1 is Ac_Name, so abc searches names and stops on ABC TRADERS, voucher 0002.
    find.headingClicked(1);  // by name
    QTest::keyClicks(grid, "abc");
    EXPECT_EQ(currentName(find), "ABC TRADERS");
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(find.result().Find_Vch, "0002");
    EXPECT_EQ(find.result().Help_Text, "ABC TRADERS");

    // A second dialog on the same request; Esc returns nothing chosen.
    ui::FrmFind esc(request);
    activate(esc);
    QTest::keyClick(esc.findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    EXPECT_FALSE(esc.result().chosen());
}
