// The purchase window driven as a clerk drives it: keys into real widgets found by name,
// message boxes answered by the recorder, rows read back from a real SQLite database. The
// steps wait for what the clerk would see (window_test_support.h), never for a fixed time.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "app/session.h"
#include "app_test_support.h"
#include "support/test_database.h"
#include "ui/app/form_registry.h"
#include "ui/app/mdi_main.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/messages.h"
#include "ui/vouchers/frm_purchase.h"
#include "vouchers/purchase_store.h"
#include "window_test_support.h"

using namespace quill;
using data::Money;

namespace {

// Shared state and helpers, mixed into both gtest fixtures below so each fixture's SetUp can
// choose the database. Each test builds the database and session in prepare(), then creates the
// window with open(), so every test starts from the same seeded year.
class PurchaseWindowBase {
  protected:
    // Owns the per-test database. When its engine is not available, the session and window are
    // never created.
    std::unique_ptr<test::TestDatabase> database;
    // The session bound to this database. seed() fills its login, so it has to exist before seed()
    // runs and before open() builds the window from it.
    std::unique_ptr<app::Session> sessionPtr;
    // Answers each message box the window shows with the answer given to setAnswer and keeps the
    // boxes in the order they appeared. Tests read texts() and call clear() between steps.
    ui::MessageRecorder messages;
    // The window under test, null until open(). Owning it here ends its life with the fixture.
    std::unique_ptr<ui::FrmPurchase> w;

    data::Database& db() { return database->db(); }
    app::Session& session() { return *sessionPtr; }

    // False when the engine is not at hand (the test is then skipped).
    bool prepare(data::Dialect dialect) {
        // The database object is created before the availability check, so
        // PurchaseWindowEngines::SetUp can still read skipReason() from it when the engine is
        // missing.
        database = std::make_unique<test::TestDatabase>(dialect);
        if (!database->available()) return false;
        sessionPtr =
            std::make_unique<app::Session>(database->db(), data::DataFolder(database->folder()));
        // Seeding needs both the database and the session's login, so it runs only after both
        // exist.
        seed();
        return true;
    }

    // Seeds one company whose year runs from 1 April 2004 to 31 March 2005, logged in as user 1,
    // with three accounts, two gardens and two grades. The refused-date tests quote these year
    // bounds back in their message.
    void seed() {
        // Filled through a reference, so the window reads these values from the session when it
        // opens.
        app::LoginInfo& login = session().login();
        login.Co_Code = 1;
        login.Co_Name = "TEST TRADERS";
        login.Co_Year = "04-05";
        login.Op_Date = QDate(2004, 4, 1);
        login.Cl_Date = QDate(2005, 3, 31);
        login.Uid = 1;
        login.Usr_Name = "ADMINISTRATOR";
        db().exec(
            "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) VALUES (1, "
            "'04-05', "
            "'TEST TRADERS', ?, ?)",
            {data::dateValue(login.Op_Date), data::dateValue(login.Cl_Date)});
        // Each account's Mcode equals its code and its due days are 30. Accounts 101 and 102 share
        // group 5 and type 3. Account 201 is used below only as the buyer on a sales bill.
        auto account = [&](int code, const char* name, int group, int type, const char* city) {
            db().exec(
                "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, "
                "Duedays, City) "
                "VALUES (?, ?, ?, '0', ?, ?, 30, ?)",
                {code, QString(name), group, code, type, QString(city)});
        };
        account(101, "HILL ESTATES", 5, 3, "SILIGURI");
        account(102, "RIVER GARDENS", 5, 3, "JORHAT");
        account(201, "CITY BLENDERS", 7, 2, "KOLKATA");
        db().exec(
            "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (1, 'ABC', 'ABC "
            "ESTATE')");
        db().exec(
            "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (2, 'XYZ', 'XYZ "
            "GARDEN')");
        db().exec(
            "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (1, 'BOP', 'BROKEN "
            "ORANGE PEKOE')");
        db().exec(
            "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (2, 'CTC', 'CRUSH TEAR "
            "CURL')");
    }

    void open() {
        // The window's today is pinned to 10 May 2004, inside the seeded year, so Add proposes
        // that date for dtp_Vch_Date and dtp_Lr_Date.
        w = std::make_unique<ui::FrmPurchase>(session());
        w->setToday(QDate(2004, 5, 10));
        w->resize(1200, 760);
        ASSERT_TRUE(test::showWindow(w.get()));
    }

    template <class T = QWidget>
    T* get(const QString& name) {
        // Looks up a child of the window by object name and type. A missing widget, or one of
        // another type, records a failure naming it but still returns null, so callers that use
        // the result guard it with ASSERT_NE where it matters.
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString text(const QString& name) {
        // The label is tried before the line edit. A name that matches neither is a failure and
        // yields an empty string.
        if (auto* l = w->findChild<QLabel*>(name)) return l->text();
        if (auto* e = w->findChild<QLineEdit*>(name)) return e->text();
        ADD_FAILURE() << "no box " << name.toStdString();
        return {};
    }
    QWidget* focus() const { return test::focused(); }
    QString focusName() const { return test::focusName(); }

    // Types into whatever has the focus, key by key; "\n" is Enter, "\t" is Tab.
    void keys(const QString& typed) { test::typeKeys(typed); }
    // A button's access key: waits until the button has clicked.
    void alt(Qt::Key key) { test::pressAccessKey(w.get(), key); }

    qint64 count(const QString& table) {
        // The table name is pasted into the SQL, so only the fixed table names used by these tests
        // belong here.
        return data::toInt(db().scalar("SELECT COUNT(*) FROM " + table));
    }
    Money money(const QString& sql, const QVariantList& params = {}) {
        // Reads the first value of a query as Money, so stored amounts are compared exactly and
        // not as formatted text.
        return Money::fromVariant(db().scalar(sql, params));
    }

    // Every row of the tables a purchase writes, as text, to compare before and after.
    QStringList snapshot() {
        QStringList out;
        // Each row is flattened to "Table: field=value, ..." and the whole list is sorted. Two
        // snapshots are therefore equal when the four tables hold the same rows, whatever order
        // the engine returns them in.
        for (const char* table : {"Purchase", "Purchase_Detl", "Item_Mast", "Ledr_Data"}) {
            for (const QSqlRecord& r : db().rows(QString("SELECT * FROM %1").arg(table))) {
                QStringList values;
                for (int i = 0; i < r.count(); ++i)
                    values << r.fieldName(i) + "=" + r.value(i).toString();
                out << QString(table) + ": " + values.join(", ");
            }
        }
        out.sort();
        return out;
    }

    // A stored voucher written through the core, as another session would have.
    qint64 storeVoucher(const QString& vch, QDate date, qint64 party,
                        std::vector<vouchers::PurchaseLine> lines) {
        // Only the fields these tests rely on are set. Pr_Code 16 is the purchase account the
        // window also proposes, and the bill number follows the voucher text, so "0001" gives
        // "B-0001".
        vouchers::PurchaseVoucher v;
        v.Vch = vch;
        v.Vch_Date = date;
        v.Pbill_No = "B-" + vch;
        v.Code_Ac = party;
        v.Pr_Code = 16;
        v.Duedays = 15;
        v.Chl_Date = date;
        v.Lr_Date = date;
        v.lines = std::move(lines);
        // Saves in Add mode through the same core the window calls. A failed save is reported with
        // the core's message, and the serial the core stored is returned.
        const auto result =
            vouchers::savePurchase(db(), session().login(), v, vouchers::PurchaseMode::Add);
        EXPECT_TRUE(result.ok()) << (result.error ? result.error->message.toStdString() : "");
        return result.saved.Vch_No;
    }
    static vouchers::PurchaseLine line(const char* garden, const char* grade, const char* invoice,
                                       int pkg, const char* kg, const char* shortKg,
                                       const char* rate) {
        // Builds a line from text so that every amount goes through Money::val. For example,
        // line("ABC","BOP","A1",10,"25.0","0.5","80.00") is 10 x 25.0 - 0.5 = 249.5 kg at 80.00,
        // which is 19960.00.
        vouchers::PurchaseLine l;
        l.Gard_Code = garden;
        l.Grad_Code = grade;
        l.Invoice = invoice;
        l.Pkg = pkg;
        l.Kg = Money::val(kg);
        l.Short = Money::val(shortKg);
        l.Rate = Money::val(rate);
        return l;
    }
};

// Most cases run on the embedded engine.
struct PurchaseWindow : PurchaseWindowBase, ::testing::Test {
    // This fixture asserts rather than skips, so an SQLite engine that is not at hand fails these
    // tests.
    void SetUp() override { ASSERT_TRUE(prepare(data::Dialect::SQLite)); }
};

// The whole round of entering, saving, browsing and finding runs on both engines.
struct PurchaseWindowEngines : PurchaseWindowBase, ::testing::TestWithParam<data::Dialect> {
    void SetUp() override {
        // An engine that is not at hand skips the case with the database's own reason instead of
        // failing it.
        if (!prepare(GetParam())) GTEST_SKIP() << database->skipReason().toStdString();
    }
};

}  // namespace

// Instantiates PurchaseWindowEngines so each TEST_P runs once for every dialect the macro supplies
// as GetParam().
QUILL_ON_BOTH_ENGINES(PurchaseWindowEngines);

TEST_F(PurchaseWindow, OpensEmptyWithEveryBox) {
    open();
    EXPECT_EQ(w->windowTitle(), "Purchase");
    EXPECT_EQ(w->mode(), "VIEW");
    // Each box's maximum length is checked. All of them start disabled, because VIEW mode allows
    // no typing.
    const QList<QPair<QString, int>> boxes = {
        {"txt_Vch", 8},        {"TxtPbill_No", 15},   {"Num_Ac_Code", 6},  {"txt_Chl_No", 15},
        {"txt_Lr_No", 20},     {"Num_Pr_Code", 6},    {"Num_Duedays", 3},  {"txt_Transport", 35},
        {"txt_Oth_Desc1", 30}, {"txt_Oth_Desc5", 30}, {"TxtOth_Amt1", 13}, {"TxtOth_Amt5", 13},
        {"TxtRound", 13}};
    for (const auto& [name, length] : boxes) {
        auto* box = get<QLineEdit>(name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->maxLength(), length) << name.toStdString();
        EXPECT_FALSE(box->isEnabled()) << name.toStdString();
    }
    // txt_Vchno holds the numeric serial behind txt_Vch and stays hidden. text() ignores
    // visibility, so the Add test can still read it.
    EXPECT_FALSE(get<QLineEdit>("txt_Vchno")->isVisible());
    // Calling get() alone checks that each date editor exists under its name.
    for (const char* date : {"dtp_Vch_Date", "dtp_Chl_Date", "dtp_Lr_Date", "dtp_Rec_Date"})
        get<QDateEdit>(date);
    auto* category = get<QComboBox>("cmb_Category");
    // There are three categories, with "O.G.S" at index 1. The three-lot test shows Add reusing
    // the category of the voucher saved last.
    ASSERT_EQ(category->count(), 3);
    EXPECT_EQ(category->itemText(1), "O.G.S");
    auto* grid = get<QTableWidget>("MSF1");
    // The first three columns are hidden. The Add test's row shows them as the line serial (blank
    // until saved) and the garden and grade ids. They are followed by garden, grade, invoice, Pkg,
    // Kg, gross kg, short, net kg, rate and amount.
    ASSERT_EQ(grid->columnCount(), 13);
    for (int c : {0, 1, 2}) EXPECT_TRUE(grid->isColumnHidden(c));
    EXPECT_EQ(grid->horizontalHeaderItem(12)->text(), "Amount");
    // With no voucher stored, the scan label counts 0 of 0.
    EXPECT_EQ(text("Lbl_ScanCode"), "Record 0 of 0");
    EXPECT_TRUE(get<QPushButton>("Cmd_Add")->isEnabled());
    EXPECT_FALSE(get<QPushButton>("Cmd_Save")->isEnabled());
    EXPECT_FALSE(get<QPushButton>("cmd_adddtl")->isEnabled());

    // Change, Delete and Find on an empty year say so.
    get<QPushButton>("Cmd_Change")->click();
    // The recorder answers each box as it is shown, so the three texts arrive in click order.
    get<QPushButton>("Cmd_Delete")->click();
    get<QPushButton>("Cmd_Find")->click();
    EXPECT_EQ(messages.texts(),
              (QStringList{"Not On Proper Record", "Not On Proper Record", "No Record Found"}));
}

// A whole voucher by keyboard: two lots, a 4% sales tax, the proposed round-off, Save.
TEST_P(PurchaseWindowEngines, VoucherEnteredByKeysIsSaved) {
    open();
    // alt() returns only after Add has run, so the mode check that follows sees ADD.
    alt(Qt::Key_A);
    ASSERT_EQ(w->mode(), "ADD");
    EXPECT_EQ(focusName(), "txt_Vch");
    // With nothing stored, the proposed serial is 1, shown padded as "0001". The scan label counts
    // the new record as 1 of the 0 stored.
    EXPECT_EQ(text("txt_Vch"), "0001");
    EXPECT_EQ(text("txt_Vchno"), "1");
    EXPECT_EQ(text("Lbl_ScanCode"), "Record 1(New) of 0");
    EXPECT_EQ(get<QDateEdit>("dtp_Vch_Date")->date(), QDate(2004, 5, 10));
    EXPECT_EQ(get<QDateEdit>("dtp_Lr_Date")->date(), QDate(2004, 5, 10));
    EXPECT_EQ(text("Num_Pr_Code"), "16");  // the purchase account of the parameters
    EXPECT_EQ(text("Lbl_PrName"), "PURCHASE");
    // The receipt date is computed from the voucher date and due days, never typed.
    EXPECT_FALSE(get<QDateEdit>("dtp_Rec_Date")->isEnabled());
    // Exit stays off while a voucher is being entered.
    EXPECT_FALSE(get<QPushButton>("Cmd_Exit")->isEnabled());

    // Enter moves from box to box. An empty Enter keeps the proposal, here the voucher number and
    // date. Typed text is stored in capitals, so "hb-77" shows as "HB-77".
    keys("\n\nhb-77\n101\n");
    EXPECT_EQ(text("TxtPbill_No"), "HB-77");
    EXPECT_EQ(text("Lbl_AcName"), "HILL ESTATES");
    EXPECT_EQ(focusName(), "txt_Chl_No");
    keys("ch-9\n\nlr-123\n\n\n");
    EXPECT_EQ(focusName(), "cmb_Category");
    // 30 due days from 10 May 2004 give 9 June 2004: 21 days to 31 May, then 9 more.
    keys("\n30\n");
    EXPECT_EQ(get<QDateEdit>("dtp_Rec_Date")->date(), QDate(2004, 6, 9));
    EXPECT_EQ(focusName(), "txt_Transport");
    keys("road\n");
    // Leaving the transport box puts the focus in the grid on its first editable cell, the garden.
    EXPECT_EQ(focusName(), "MSF1");

    // Line 1: garden, grade, invoice, Pkg, Kg, Short, Rate.
    keys("abc\n");
    // The garden name label follows the code typed in the grid cell.
    EXPECT_EQ(text("Lbl_GardName"), "ABC ESTATE");
    // The keys give grade, invoice, Pkg 2, Kg 20, Short 1.5 and Rate 10. After the rate the focus
    // goes to the detail Add button.
    keys("bop\ninv1\n2\n20\n1.5\n10\n");
    EXPECT_EQ(focusName(), "cmd_adddtl");
    ui::GridEditor* g = w->grid();
    // rows() is zero-based while cell() counts lines from 1. Gross kg is 2 x 20.0 = 40.0, net is
    // 40.0 - 1.5 = 38.5, and 38.5 x 10.00 = 385.00. Column 0 stays blank until the save numbers
    // the lines.
    EXPECT_EQ(g->rows().value(0), (QStringList{"", "1", "1", "ABC", "BOP", "INV1", "2", "20.0",
                                               "40.0", "1.5", "38.5", "10.00", "385.00"}));
    // Line 2 after the detail "&Add"; no shortage (Enter opens the cell, Enter leaves it).
    keys("\n");
    // Enter on the focused detail button appends the second line.
    EXPECT_EQ(g->rowCount(), 2);
    // 5 x 50 = 250.0 kg with no short, at 12.37, comes to 3092.50.
    keys("xyz\nctc\ninv2\n5\n50\n\n\n12.37\n");
    EXPECT_EQ(g->cell(2, 12), "3092.50");
    // Totals over both lines: 2 + 5 packages, 40.0 + 250.0 kg, 1.5 short, 288.5 net, and 385.00 +
    // 3092.50 = 3,477.50 with group separators.
    EXPECT_EQ(text("Lbl_TotPkg"), "7.0");
    EXPECT_EQ(text("Lbl_TotKg"), "290.0");
    EXPECT_EQ(text("Lbl_TotShort"), "1.5");
    EXPECT_EQ(text("Lbl_TotNet"), "288.5");
    EXPECT_EQ(text("Lbl_NetAmt"), "3,477.50");

    // Charges: Tab from the detail button; 4% of the net amount.
    keys("\t");
    EXPECT_EQ(focusName(), "txt_Oth_Desc1");
    // A description ending in "%" makes its amount that share of the net: 4% of 3477.50 is 139.10,
    // so the total becomes 3,616.60.
    keys("4%\n");
    EXPECT_EQ(text("TxtOth_Amt1"), "139.10");
    EXPECT_EQ(text("Lbl_TotAmt"), "3,616.60");
    // Nine Enters step past the remaining descriptions and amounts to the round-off box.
    keys("\n\n\n\n\n\n\n\n\n");
    EXPECT_EQ(focusName(), "TxtRound");
    // The proposed round-off lifts 3616.60 to the whole 3617.00.
    EXPECT_EQ(text("TxtRound"), "0.40");
    EXPECT_EQ(text("Lbl_TotAmt"), "3,617.00");
    // Enter leaves the round-off for Save, and the next Enter presses it.
    keys("\n");
    EXPECT_EQ(focusName(), "Cmd_Save");
    keys("\n");

    // A successful save returns to VIEW with no box shown. On failure the recorded texts are
    // printed, and they usually name the refusal.
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(focusName(), "Cmd_Add");
    EXPECT_EQ(text("Lbl_ScanCode"), "Record 1 of 1");

    const auto header = db().rows("SELECT * FROM Purchase");
    ASSERT_EQ(header.size(), 1u);
    const QSqlRecord& h = header.front();
    EXPECT_EQ(h.value("Vch").toString(), "0001");
    EXPECT_EQ(data::toInt(h.value("Vch_No")), 1);
    EXPECT_EQ(data::toDate(h.value("Vch_Date")), QDate(2004, 5, 10));
    EXPECT_EQ(h.value("Pbill_No").toString(), "HB-77");
    EXPECT_EQ(data::toInt(h.value("Code_Ac")), 101);
    EXPECT_EQ(data::toInt(h.value("Pr_Code")), 16);
    EXPECT_EQ(h.value("Chl_No").toString(), "CH-9");
    EXPECT_EQ(h.value("Lr_No").toString(), "LR-123");
    EXPECT_EQ(h.value("Transport").toString(), "ROAD");
    EXPECT_EQ(data::toInt(h.value("Category")), 0);
    EXPECT_EQ(data::toInt(h.value("Duedays")), 30);
    EXPECT_EQ(h.value("Oth_Desc1").toString(), "4%");
    EXPECT_EQ(Money::fromVariant(h.value("Oth_Amt1")), Money::val("139.10"));
    EXPECT_EQ(Money::fromVariant(h.value("Net_Amt")), Money::val("3477.50"));
    EXPECT_EQ(Money::fromVariant(h.value("Round_Off")), Money::val("0.40"));
    EXPECT_EQ(Money::fromVariant(h.value("Tot_Amt")), Money::val("3617.00"));

    // Two lines are stored, numbered 1 and 2 in sr_no.
    const auto details = db().rows(
        "SELECT sr_no, Code_It, Chest_Qty, Short_Qty, Rate FROM Purchase_Detl ORDER BY sr_no");
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(data::toInt(details[0].value("Chest_Qty")), 2);
    EXPECT_EQ(Money::fromVariant(details[0].value("Short_Qty")), Money::val("1.5"));
    EXPECT_EQ(data::toInt(details[1].value("sr_no")), 2);
    EXPECT_EQ(Money::fromVariant(details[1].value("Rate")), Money::val("12.37"));

    // Lots with the effective rate: extra cost 139.10 + 0.40 over 288.5 kg = 0.48 a kg.
    const auto lots = db().rows("SELECT * FROM Item_Mast ORDER BY Code_It");
    ASSERT_EQ(lots.size(), 2u);
    EXPECT_EQ(lots[0].value("It_Code").toString(), "ABC-BOP-INV1-20.0");
    // The extra cost per kg is added to each line's rate: 10.00 + 0.48 = 10.48, and 12.37 + 0.48 =
    // 12.85.
    EXPECT_EQ(Money::fromVariant(lots[0].value("Eff_Rate")), Money::val("10.48"));
    EXPECT_EQ(Money::fromVariant(lots[1].value("Eff_Rate")), Money::val("12.85"));
    // The second lot opens with its line's 5 packages and points back to voucher serial 1.
    EXPECT_EQ(data::toInt(lots[1].value("Op_Chest")), 5);
    EXPECT_EQ(data::toInt(lots[1].value("Category")), 1);
    EXPECT_EQ(data::toInt(lots[1].value("PVch_No")), 1);
    EXPECT_EQ(data::toInt(lots[1].value("Sl_Code")), 17);

    // The party's credit and the purchase account's monthly debit.
    EXPECT_EQ(money("SELECT Amt FROM Ledr_Data WHERE Code_Ac = 101 AND Sign = 1 AND Vch_No = 1 AND "
                    "Type = 3"),
              Money::val("3617.00"));
    // The purchase account 16 is debited (Sign -1) in a row found by its key. The Delete test
    // shows two June vouchers sharing one such row, so the row sums the month and does not belong
    // to a single voucher.
    EXPECT_EQ(
        money(
            "SELECT Amt FROM Ledr_Data WHERE Key = 'PU0016052004' AND Sign = -1 AND Code_Ac = 16"),
        Money::val("3617.00"));
    // Only these two ledger rows are written. The charges and the round-off add no rows of their
    // own.
    EXPECT_EQ(count("Ledr_Data"), 2);

    // The saved voucher is shown as stored.
    EXPECT_EQ(text("Lbl_AcName"), "HILL ESTATES");
    EXPECT_EQ(text("Lbl_TotAmt"), "3,617.00");
    // After the save, the shown lines carry the serials the save gave them.
    EXPECT_EQ(g->cell(1, 0), "1");
    EXPECT_EQ(g->cell(2, 0), "2");
}

TEST_F(PurchaseWindow, ChargesAndRoundOffFollowTheirDescriptions) {
    open();
    alt(Qt::Key_A);
    // The focus goes straight to the grid, skipping the header boxes.
    get<QTableWidget>("MSF1")->setFocus();
    // 2 x 20 - 1.5 = 38.5 kg at 10 comes to 385.00.
    keys("abc\nbop\ninv1\n2\n20\n1.5\n10\n");
    EXPECT_EQ(text("Lbl_NetAmt"), "385.00");
    // Tab leads from the detail button to the first charge description.
    keys("\t4%\n");
    // 4% of 385.00 is 15.40.
    EXPECT_EQ(text("TxtOth_Amt1"), "15.40");
    keys("\n10%\n");  // the surcharge is on the sales tax
    // The 10% is taken on 15.40, not on the net, giving 1.54. The total is 385.00 + 15.40 + 1.54 =
    // 401.94.
    EXPECT_EQ(text("TxtOth_Amt2"), "1.54");
    EXPECT_EQ(text("Lbl_TotAmt"), "401.94");
    keys("\n\n");  // a third charge without "%" keeps what is typed
    // The typed 25 stays as 25.00, bringing the total to 426.94.
    keys("25\n");
    EXPECT_EQ(text("TxtOth_Amt3"), "25.00");
    EXPECT_EQ(text("Lbl_TotAmt"), "426.94");
    get<QLineEdit>("TxtOth_Amt3")->setFocus();
    // Five backspaces clear "25.00", and Enter leaves the box as 0.00, which returns the total to
    // 401.94.
    keys("\b\b\b\b\b\n");  // emptied again
    EXPECT_EQ(text("TxtOth_Amt3"), "0.00");
    get<QLineEdit>("TxtRound")->setFocus();
    // Entering the round-off box proposes the value. processEvents lets the focus handling run
    // first. 402.00 - 401.94 = 0.06.
    QCoreApplication::processEvents();
    EXPECT_EQ(text("TxtRound"), "0.06");
    EXPECT_EQ(text("Lbl_TotAmt"), "402.00");
    // Any signed amount may replace the proposal.
    get<QLineEdit>("TxtRound")->selectAll();
    // A typed round-off is kept: 401.94 - 1.94 = 400.00.
    keys("-1.94\n");
    EXPECT_EQ(text("TxtRound"), "-1.94");
    EXPECT_EQ(text("Lbl_TotAmt"), "400.00");
    // A sales tax without "%" becomes 0.00.
    get<QLineEdit>("txt_Oth_Desc1")->setFocus();
    get<QLineEdit>("txt_Oth_Desc1")->selectAll();
    // Only the description decides: "vat" has no "%", so its amount becomes 0.00.
    keys("vat\n");
    EXPECT_EQ(text("TxtOth_Amt1"), "0.00");
}

TEST_F(PurchaseWindow, SaveWithoutAPartyIsRefusedAndWritesNothing) {
    open();
    alt(Qt::Key_A);
    get<QTableWidget>("MSF1")->setFocus();
    // The line is complete with short 0, but the header still has no party.
    keys("abc\nbop\ninv1\n2\n20\n0\n10\n");
    // The refusal box carries the window's title, and the focus goes to the box it names.
    alt(Qt::Key_S);
    EXPECT_EQ(messages.texts(), QStringList{"Account Code cannot Be Empty"});
    EXPECT_EQ(messages.messages().value(0).title, "Purchase");
    EXPECT_EQ(w->mode(), "ADD");
    EXPECT_EQ(focusName(), "Num_Ac_Code");
    // Nothing reaches any of the four tables.
    for (const char* table : {"Purchase", "Purchase_Detl", "Item_Mast", "Ledr_Data"})
        EXPECT_EQ(count(table), 0) << table;

    // A line without Kg: the cell is opened for it.
    messages.clear();
    // The party is now given; only the line is left at fault.
    keys("101\n");
    w->grid()->setCellText(1, 7, "0");
    alt(Qt::Key_S);
    EXPECT_EQ(messages.texts(), QStringList{"Kg Cannot Be Empty"});
    // The refusal opens the cell editor, Txt_Flex, on the Kg column, so the value can be typed at
    // once.
    EXPECT_TRUE(w->grid()->isEditing());
    EXPECT_EQ(focusName(), "Txt_Flex");
    EXPECT_EQ(w->grid()->currentColumn(), 7);
    EXPECT_EQ(count("Purchase"), 0);
}

TEST_F(PurchaseWindow, ChangeThenCancelLeavesEveryRow) {
    // Voucher 0002 holds 4 x 30.0 = 120 kg at 95.50 = 11460.00, plus 3 x 20.0 - 1 = 59 kg at 70 =
    // 4130.00, for a total of 15,590.00.
    storeVoucher("0001", QDate(2004, 6, 2), 101,
                 {line("ABC", "BOP", "A1", 10, "25.0", "0.5", "80.00")});
    storeVoucher("0002", QDate(2004, 6, 20), 102,
                 {line("XYZ", "CTC", "B7", 4, "30.0", "0", "95.50"),
                  line("ABC", "CTC", "B8", 3, "20.0", "1", "70")});
    // Taken before the window opens, so it holds exactly what the store wrote.
    const QStringList before = snapshot();
    open();
    // The window opens on the last stored voucher.
    EXPECT_EQ(text("Lbl_ScanCode"), "Record 2 of 2");
    EXPECT_EQ(text("txt_Vch"), "0002");
    EXPECT_EQ(text("Lbl_TotAmt"), "15,590.00");

    // Alt+G is Change.
    alt(Qt::Key_G);
    ASSERT_EQ(w->mode(), "CHANGE");
    EXPECT_EQ(focusName(), "txt_Vch");
    // Three Enters pass the voucher, date and bill boxes to reach the party, where 102 is replaced
    // by 101.
    keys("\n\n\n101\n");
    EXPECT_EQ(text("Lbl_AcName"), "HILL ESTATES");
    auto* grid = get<QTableWidget>("MSF1");
    grid->setFocus();
    w->grid()->setCurrentCell(1, 6);
    keys("9\n");
    w->grid()->setCurrentCell(2, 3);
    w->grid()->deleteDetail();
    EXPECT_EQ(w->grid()->rowCount(), 1);
    get<QLineEdit>("txt_Oth_Desc1")->setFocus();
    keys("5%\n");
    EXPECT_NE(text("Lbl_TotAmt"), "15590.00");

    // Cancel drops every edit. The tables match the earlier snapshot row for row, and 0002 is
    // shown again as stored: party 102, two lines and Pkg 4.
    alt(Qt::Key_C);
    EXPECT_EQ(w->mode(), "VIEW");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(text("Num_Ac_Code"), "102");
    EXPECT_EQ(text("Lbl_AcName"), "RIVER GARDENS");
    EXPECT_EQ(w->grid()->rowCount(), 2);
    EXPECT_EQ(w->grid()->cell(1, 6), "4");
    EXPECT_EQ(text("Lbl_TotAmt"), "15,590.00");
    EXPECT_EQ(text("Lbl_ScanCode"), "Record 2 of 2");
}

TEST_F(PurchaseWindow, ChangeSavesTheNewValues) {
    storeVoucher("0001", QDate(2004, 6, 2), 101,
                 {line("ABC", "BOP", "A1", 10, "25.0", "0.5", "80.00")});
    open();
    alt(Qt::Key_G);
    w->grid()->table()->setFocus();
    w->grid()->setCurrentCell(1, 6);
    // 12 packages replace 10 on the only voucher's line.
    keys("12\n");
    alt(Qt::Key_S);
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    // 12 x 25.0 - 0.5 = 299.5 kg at 80.00.
    EXPECT_EQ(money("SELECT Tot_Amt FROM Purchase WHERE Vch_No = 1"), Money::val("23960.00"));
    // This June purchase-account row holds the new total alone, because 0001 is the only voucher
    // stored.
    EXPECT_EQ(money("SELECT Amt FROM Ledr_Data WHERE Key = 'PU0016062004'"),
              Money::val("23960.00"));
    // The lot is updated in place: its opening chests follow the new Pkg and no second lot
    // appears.
    EXPECT_EQ(data::toInt(db().scalar("SELECT Op_Chest FROM Item_Mast WHERE Code_It = 1")), 12);
    EXPECT_EQ(count("Item_Mast"), 1);
}

TEST_F(PurchaseWindow, DeleteAsksAndRemovesTheVoucher) {
    // Voucher 0001 is worth 19960.00 and 0002 is worth 4 x 30.0 = 120 kg at 95.50 = 11460.00, both
    // in June.
    storeVoucher("0001", QDate(2004, 6, 2), 101,
                 {line("ABC", "BOP", "A1", 10, "25.0", "0.5", "80.00")});
    storeVoucher("0002", QDate(2004, 6, 20), 102,
                 {line("XYZ", "CTC", "B7", 4, "30.0", "0", "95.50")});
    open();
    ASSERT_EQ(text("txt_Vch"), "0002");

    // Answered No, the question leaves both vouchers in place.
    messages.setAnswer(QMessageBox::No);
    alt(Qt::Key_D);
    EXPECT_EQ(messages.texts(), QStringList{"Do You Want To Delete This Record"});
    EXPECT_EQ(count("Purchase"), 2);

    // Answered Yes, 0002 goes with its line, its lot and party 102's ledger row. The shared June
    // purchase-account row drops to 0001's 19960.00.
    messages.setAnswer(QMessageBox::Yes);
    messages.clear();
    alt(Qt::Key_D);
    EXPECT_EQ(messages.texts(), QStringList{"Do You Want To Delete This Record"});
    EXPECT_EQ(count("Purchase"), 1);
    EXPECT_EQ(count("Purchase_Detl"), 1);
    EXPECT_EQ(count("Item_Mast"), 1);
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Ledr_Data WHERE Code_Ac = 102")), 0);
    EXPECT_EQ(money("SELECT Amt FROM Ledr_Data WHERE Key = 'PU0016062004'"),
              Money::val("19960.00"));
    // The window then shows the only voucher left.
    EXPECT_EQ(text("txt_Vch"), "0001");
    EXPECT_EQ(text("Lbl_ScanCode"), "Record 1 of 1");
}

TEST_F(PurchaseWindow, DeleteOfAVoucherWhoseLotWasSoldIsRefused) {
    storeVoucher("0001", QDate(2004, 6, 2), 101,
                 {line("ABC", "BOP", "A1", 10, "25.0", "0.5", "80.00")});
    // A sales bill draws 2 chests from lot 1, the only lot, which belongs to voucher 0001.
    db().exec(
        "INSERT INTO Sales (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac) VALUES (1, "
        "'04-05', 1, 'S001', ?, 201)",
        {data::dateValue(QDate(2004, 7, 1))});
    db().exec(
        "INSERT INTO Sales_Detl (Co_Code, Co_Year, Bill_No, sr_no, Code_It, Chest_Qty) VALUES (1, "
        "'04-05', 1, 1, 1, 2)");
    const QStringList before = snapshot();
    open();
    // The recorder answers the question Yes, as cmdDeldtl also relies on below. The sold-lot check
    // then refuses, and no row changes.
    get<QPushButton>("Cmd_Delete")->click();
    EXPECT_EQ(messages.texts(),
              (QStringList{"Do You Want To Delete This Record", "You Can`t Delete This Record"}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(text("txt_Vch"), "0001");
}

TEST_P(PurchaseWindowEngines, BrowsingByKeysAndScrollBar) {
    // Creates vouchers "0001" to "0003" dated 1 to 3 June, each with i packages of 20.0 kg.
    for (int i = 1; i <= 3; ++i)
        storeVoucher(QString("000%1").arg(i), QDate(2004, 6, i), 101,
                     {line("ABC", "BOP", "A", i, "20.0", "0", "10")});
    open();
    EXPECT_EQ(text("txt_Vch"), "0003");
    EXPECT_FALSE(get<QTableWidget>("MSF1")->isEnabled());  // until the user browses
    // Browsing keys go to whatever has the focus: Home goes to the first voucher, PageDown to the
    // next, End to the last and PageUp to the previous.
    get<QPushButton>("Cmd_Add")->setFocus();
    QTest::keyClick(focus(), Qt::Key_Home);
    EXPECT_EQ(text("txt_Vch"), "0001");
    EXPECT_EQ(text("Lbl_ScanCode"), "Record 1 of 3");
    EXPECT_TRUE(get<QTableWidget>("MSF1")->isEnabled());
    QTest::keyClick(focus(), Qt::Key_PageDown);
    EXPECT_EQ(text("txt_Vch"), "0002");
    // Voucher 0002 was stored with 2 packages.
    EXPECT_EQ(w->grid()->cell(1, 6), "2");
    QTest::keyClick(focus(), Qt::Key_End);
    EXPECT_EQ(text("Lbl_ScanCode"), "Record 3 of 3");
    QTest::keyClick(focus(), Qt::Key_PageUp);
    EXPECT_EQ(text("txt_Vch"), "0002");
    // The scroll bar's value is the record position, counted from 1.
    get<QScrollBar>("Hsc_Scan")->setValue(1);
    EXPECT_EQ(text("txt_Vch"), "0001");
    get<QPushButton>("Cmd_Last")->click();
    EXPECT_EQ(text("txt_Vch"), "0003");
    // Looking through the lines shows each line's garden and grade.
    EXPECT_EQ(text("Lbl_GardName"), "ABC ESTATE");
    EXPECT_EQ(text("Lbl_GradName"), "BROKEN ORANGE PEKOE");

    // Find: the voucher list, sorted by number; choosing shows the voucher.
    test::whenModal([](QWidget* dialog) {
        // This handler is registered before the click, so it runs when Find opens its modal list.
        // Typing "0002" into DataGrid1 and pressing Return chooses that voucher.
        auto* list = dialog->findChild<QTableView*>("DataGrid1");
        ASSERT_NE(list, nullptr);
        QTest::keyClicks(list, "0002");
        QTest::keyClick(list, Qt::Key_Return);
    });
    get<QPushButton>("Cmd_Find")->click();
    EXPECT_EQ(text("txt_Vch"), "0002");
    EXPECT_EQ(text("Lbl_ScanCode"), "Record 2 of 3");
}

TEST_F(PurchaseWindow, UnknownGardenOffersTheListOnNo) {
    open();
    alt(Qt::Key_A);
    get<QTableWidget>("MSF1")->setFocus();
    // Answering No opens the garden list instead of the master form. The handler picks XYZ from
    // that list.
    messages.setAnswer(QMessageBox::No);
    test::whenModal([](QWidget* dialog) {
        auto* list = dialog->findChild<QTableView*>("DataGrid1");
        ASSERT_NE(list, nullptr);
        QTest::keyClicks(list, "XYZ");
        QTest::keyClick(list, Qt::Key_Return);
    });
    // The typed "qq" is quoted in capitals in the question.
    keys("qq\n");
    EXPECT_EQ(messages.texts(),
              QStringList{"Garden \"QQ\" Is Not In The Garden Master.\nNo: Choose From The "
                          "List.\nYes: Add \"QQ\" As A New Garden."});
    // The chosen garden fills its code and its hidden id, Code_Gard 2, and the cursor moves on to
    // the grade in column 4.
    EXPECT_EQ(w->grid()->cell(1, 3), "XYZ");
    EXPECT_EQ(w->grid()->cell(1, 1), "2");
    EXPECT_EQ(w->grid()->currentColumn(), 4);
    EXPECT_EQ(text("Lbl_GardName"), "XYZ GARDEN");
}

TEST_F(PurchaseWindow, DuplicateVoucherNumberKeepsTheFocus) {
    storeVoucher("0007", QDate(2004, 6, 2), 101,
                 {line("ABC", "BOP", "A1", 1, "25.0", "0", "80.00")});
    open();
    alt(Qt::Key_A);
    // The proposal counts on from the highest stored voucher, so 0007 gives 0008.
    EXPECT_EQ(text("txt_Vch"), "0008");
    // An existing number is refused, and the focus stays in the box.
    keys("0007\n");
    EXPECT_EQ(messages.texts(), QStringList{"Duplicate Entry"});
    EXPECT_EQ(focusName(), "txt_Vch");
    // Outside the year the date keeps the focus too.
    get<QLineEdit>("txt_Vch")->selectAll();
    // selectAll makes the typed text replace the box. 0009 is free, so Enter moves on to the date.
    keys("0009\n");
    EXPECT_EQ(focusName(), "dtp_Vch_Date");
    // setDate bypasses the keys. Enter then checks 2 April 2005, which is past the year's close on
    // 31 March 2005.
    get<QDateEdit>("dtp_Vch_Date")->setDate(QDate(2005, 4, 2));
    messages.clear();
    keys("\n");
    EXPECT_EQ(messages.texts(),
              QStringList{"Voucher Date Must Be Within The Year 01-04-2004 To 31-03-2005"});
    EXPECT_EQ(focusName(), "dtp_Vch_Date");
    // Cancel after Add shows the last voucher again.
    alt(Qt::Key_C);
    // Cancel reloads the last stored voucher, 0007.
    EXPECT_EQ(w->mode(), "VIEW");
    EXPECT_EQ(text("txt_Vch"), "0007");
}

// A purchase of three lots typed on a small but real set of books; the picture of it goes
// to docs/screenshots when QUILL_SCREENSHOT_DIR names that folder.
TEST_F(PurchaseWindow, PictureOfAVoucherOfThreeLots) {
    db().exec(
        "UPDATE Acct_Mast SET Ac_Name = 'DOOARS TEA SUPPLY CO.', City = 'JALPAIGURI' WHERE Code_Ac "
        "= 101");
    db().exec(
        "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (3, 'HLM', 'HALMARI TEA "
        "ESTATE')");
    db().exec(
        "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (4, 'MNGL', 'MANGALAM TEA "
        "ESTATE')");
    db().exec(
        "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (5, 'RNGA', 'RANGAGORA TEA "
        "ESTATE')");
    db().exec(
        "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (3, 'BOPSM', 'BROKEN "
        "ORANGE PEKOE SMALL')");
    db().exec(
        "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (4, 'OF', 'ORANGE "
        "FANNINGS')");
    db().exec(
        "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (5, 'PD', 'PEKOE DUST')");
    // The stored 0001 makes the typed voucher 0002, which is what the total check after the save
    // looks up.
    storeVoucher("0001", QDate(2004, 5, 3), 102,
                 {line("ABC", "CTC", "A-118", 20, "32.0", "2.5", "86.40")});
    open();
    w->resize(1180, 700);
    alt(Qt::Key_A);
    // Accepts the proposed number and date, then types the bill, party 101, the boxes up to the
    // category, "o" for O.G.S, and 21 due days.
    keys("\n\nDTS/0412\n101\nCH-2231\n\nWB-73-4410\n\n\no\n21\n");
    keys("north bengal roadways\n");
    // 24 x 34.5 = 828.0 - 1.2 = 826.8 kg at 118.50 comes to 97975.80. The final Enter on the
    // detail button adds the next line.
    keys("hlm\nbopsm\n1107\n24\n34.5\n1.2\n118.50\n\n");
    // 18 x 35 = 630.0 kg, no short, at 104.25 comes to 65677.50.
    keys("mngl\nof\n846\n18\n35\n\n\n104.25\n\n");
    // 12 x 40 = 480.0 - 0.8 = 479.2 kg at 96.80 comes to 46386.56. There is no trailing Enter, so
    // no fourth line is added.
    keys("rnga\npd\n2291\n12\n40\n0.8\n96.80\n");
    // The charges are 4%, 10% on that, and freight 850, followed by Enters to reach the round-off.
    keys("\t4%\n\n10%\n\nfreight\n850\n\n\n\n\n");
    ASSERT_EQ(focusName(), "TxtRound");
    EXPECT_EQ(text("Lbl_TotPkg"), "54.0");
    // The net is 97975.80 + 65677.50 + 46386.56 = 210039.86, shown with Indian grouping. 4% of it
    // is 8401.59, and 10% of that is 840.16.
    EXPECT_EQ(text("Lbl_NetAmt"), "2,10,039.86");
    EXPECT_EQ(text("TxtOth_Amt1"), "8401.59");
    EXPECT_EQ(text("TxtOth_Amt2"), "840.16");
    // 210039.86 + 8401.59 + 840.16 + 850.00 = 220131.61, so the round-off is 0.39.
    EXPECT_EQ(text("TxtRound"), "0.39");
    EXPECT_EQ(text("Lbl_TotAmt"), "2,20,132.00");
    w->grid()->table()->setFocus();
    w->grid()->setCurrentCell(2, 4);
    ASSERT_TRUE(test::waitFor([&] { return text("Lbl_GradName") == "ORANGE FANNINGS"; }));
    // The picture is saved only when QUILL_SCREENSHOT_DIR is set. mkpath creates the folder if it
    // is absent.
    const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        ASSERT_TRUE(w->grab().save(QDir(dir).filePath("purchase.png")));
    }
    get<QPushButton>("Cmd_Save")->click();
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    // Four lots: one from the stored 0001 and three from the typed voucher.
    EXPECT_EQ(count("Item_Mast"), 4);
    EXPECT_EQ(money("SELECT Tot_Amt FROM Purchase WHERE Vch = '0002'"), Money::val("220132.00"));
    // The next voucher starts with the category of this one.
    alt(Qt::Key_A);
    // The new voucher takes its category from the one just saved.
    EXPECT_EQ(get<QComboBox>("cmb_Category")->currentText(), "O.G.S");
    EXPECT_EQ(text("txt_Vch"), "0003");
    // Cancel then shows 0002, the last stored voucher.
    alt(Qt::Key_C);
    EXPECT_EQ(text("txt_Vch"), "0002");
}

// An unknown garden or grade answered Yes runs the master's quick-add: the new record
// fills the cell and the line moves on.
TEST_F(PurchaseWindow, UnknownGardenAndGradeAreAddedOnYes) {
    open();
    alt(Qt::Key_A);
    get<QTableWidget>("MSF1")->setFocus();
    // The recorder answers the unknown-garden question Yes, which opens FrmGard modally with the
    // short code taken from the typed text. The handler names the garden and saves it.
    test::whenModal([](QWidget* master) {
        ASSERT_EQ(master->objectName(), "FrmGard");
        auto* shortName = master->findChild<QLineEdit*>("Txt_Gard_Code");
        auto* name = master->findChild<QLineEdit*>("Txt_Gard_Name");
        ASSERT_TRUE(shortName && name);
        EXPECT_EQ(shortName->text(), "NSE");
        QTest::keyClicks(name, "NORTH STAR ESTATE");
        master->findChild<QPushButton*>("Cmd_Save")->click();
    });
    keys("nse\n");
    // The test waits until the purchase window is active again after the master form closes.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(messages.texts(),
              QStringList{"Garden \"NSE\" Is Not In The Garden Master.\nNo: Choose From The "
                          "List.\nYes: Add \"NSE\" As A New Garden."});
    // The new garden's id is read back from the table rather than assumed, then expected in hidden
    // column 1.
    const qint64 garden =
        data::toInt(db().scalar("SELECT Code_Gard FROM Gard_Mast WHERE Gard_Code = 'NSE'"));
    ASSERT_NE(garden, 0);
    EXPECT_EQ(w->grid()->cell(1, 3), "NSE");
    EXPECT_EQ(w->grid()->cell(1, 1), QString::number(garden));
    EXPECT_EQ(w->grid()->currentColumn(), 4);
    EXPECT_EQ(text("Lbl_GardName"), "NORTH STAR ESTATE");

    // Grades work the same way through FrmGrad: the new id lands in column 2 and the cursor moves
    // to the invoice in column 5.
    test::whenModal([](QWidget* master) {
        ASSERT_EQ(master->objectName(), "FrmGrad");
        auto* name = master->findChild<QLineEdit*>("Txt_Grad_Name");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(master->findChild<QLineEdit*>("Txt_Grad_Code")->text(), "GFBOP");
        QTest::keyClicks(name, "GOLDEN FLOWERY BOP");
        master->findChild<QPushButton*>("Cmd_Save")->click();
    });
    keys("gfbop\n");
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const qint64 grade =
        data::toInt(db().scalar("SELECT Code_Grad FROM Grad_Mast WHERE Grad_Code = 'GFBOP'"));
    ASSERT_NE(grade, 0);
    EXPECT_EQ(w->grid()->cell(1, 4), "GFBOP");
    EXPECT_EQ(w->grid()->cell(1, 2), QString::number(grade));
    EXPECT_EQ(w->grid()->currentColumn(), 5);
    EXPECT_EQ(text("Lbl_GradName"), "GOLDEN FLOWERY BOP");
}

// A user without the garden master's menu entry cannot add one from here: the cell keeps
// the focus and nothing is written.
TEST_F(PurchaseWindow, QuickAddNeedsTheMasterMenuRight) {
    // User 2 gets a rights row only for M202, the entry that opens this window. With no right to
    // the garden master, the Yes answer adds nothing.
    session().login().Uid = 2;
    session().login().Usr_Name = "CLERK";
    db().exec("INSERT INTO Menu_Rights (Menuid, uid, coid, all_rht) VALUES ('M202', 2, 1, 'Y')");
    open();
    alt(Qt::Key_A);
    get<QTableWidget>("MSF1")->setFocus();
    keys("nse\n");
    EXPECT_EQ(messages.texts(),
              QStringList{"Garden \"NSE\" Is Not In The Garden Master.\nNo: Choose From The "
                          "List.\nYes: Add \"NSE\" As A New Garden."});
    // Still the two seeded gardens, and the editor stays open on the garden column.
    EXPECT_EQ(count("Gard_Mast"), 2);
    EXPECT_TRUE(w->grid()->isEditing());
    EXPECT_EQ(focusName(), "Txt_Flex");
    EXPECT_EQ(w->grid()->currentColumn(), 3);
}

TEST_F(PurchaseWindow, TheTransactionMenuOpensIt) {
    // Looks the factory up by form name. An unregistered name yields a factory that tests false.
    const ui::FormFactory factory = ui::findForm("FrmPurchase");
    ASSERT_TRUE(factory);
    // The factory gets the session, a three-string entry led by the form name, and no parent, so
    // the unique_ptr is the widget's only owner.
    std::unique_ptr<QWidget> opened(
        factory(session(), {"FrmPurchase", QString(), QString()}, nullptr));
    // qobject_cast yields null unless the factory built an FrmPurchase.
    auto* purchase = qobject_cast<ui::FrmPurchase*>(opened.get());
    ASSERT_NE(purchase, nullptr);
    EXPECT_EQ(purchase->windowTitle(), "Purchase");
    EXPECT_EQ(purchase->mode(), "VIEW");
}

// Another workstation took the proposed serial while this one typed: the voucher moves to
// the next free serial and the user is told.
TEST_F(PurchaseWindow, ATakenSerialMovesOnAndSaysSo) {
    open();
    alt(Qt::Key_A);
    // Add has proposed serial 1. The voucher "0100" stored next, as by another session, takes
    // serial 1 first.
    EXPECT_EQ(text("txt_Vchno"), "1");
    storeVoucher("0100", QDate(2004, 5, 2), 102,
                 {line("XYZ", "CTC", "B7", 4, "30.0", "0", "95.50")});
    keys("\n\n\n101\n");
    get<QTableWidget>("MSF1")->setFocus();
    keys("abc\nbop\ninv1\n2\n20\n0\n10\n");
    alt(Qt::Key_S);
    // The message joins its two parts with "\r". The save goes through under serial 2 while the
    // shown number stays 0001.
    EXPECT_EQ(messages.texts(), QStringList{"Voucher No 1 is already Entered \rIt's Replace By 2"});
    ASSERT_EQ(w->mode(), "VIEW");
    EXPECT_EQ(data::toInt(db().scalar("SELECT Vch_No FROM Purchase WHERE Vch = '0001'")), 2);
    EXPECT_EQ(text("txt_Vch"), "0001");
    EXPECT_EQ(text("Lbl_ScanCode"), "Record 1 of 2");  // browsing is by the shown number
}

TEST_F(PurchaseWindow, AVoucherWithoutLinesSaysSo) {
    // A header written with no Purchase_Detl rows at all.
    db().exec(
        "INSERT INTO Purchase (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, Pr_Code, Tot_Amt) "
        "VALUES (1, '04-05', 1, '0001', ?, 101, 16, 0)",
        {data::dateValue(QDate(2004, 5, 2))});
    open();
    // Opening on it reports the missing lines. The header's party and purchase-account names still
    // show, and the grid stays empty.
    EXPECT_EQ(messages.texts(), QStringList{"Record Not Found In Detail Table"});
    EXPECT_EQ(text("Lbl_ScanCode"), "No Record Exist");
    EXPECT_EQ(w->grid()->rowCount(), 0);
    EXPECT_EQ(text("Lbl_AcName"), "HILL ESTATES");
    EXPECT_EQ(text("Lbl_PrName"), "PURCHASE");
}

// Transaction > Purchase opens the window as a maximised child of the main window, counted
// among the open stock vouchers until it closes.
TEST_F(PurchaseWindow, OpensFromTheTransactionMenu) {
    ui::MDIMain main(session());
    // Rights are applied for the seeded user 1 before the window is shown.
    main.applyMenuRights();
    main.resize(1280, 860);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // M202 opens the purchase window as the active MDI subwindow.
    main.runEntry("M202");
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto* purchase = qobject_cast<ui::FrmPurchase*>(sub->widget());
    ASSERT_NE(purchase, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(main.stockVouchersOpen(), 1);
    // Opening it again brings the same window forward.
    main.runEntry("M202");
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);
    // Exit closes the window, but the deletion is not immediate, so a QPointer and waitFor observe
    // it.
    purchase->findChild<QPushButton*>("Cmd_Exit")->click();
    // The window and its frame go once closed, and the count follows.
    QPointer<ui::FrmPurchase> gone(purchase);
    EXPECT_TRUE(test::waitFor([&] { return gone.isNull(); }));
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(main.stockVouchersOpen(), 0);
}

// The charges written as a percentage and a proposed round-off follow the net amount: in
// Change, fewer chests on a line give a smaller sales tax and surcharge, and the total is
// rounded again; a charge typed as an amount stays.
TEST_F(PurchaseWindow, ChargesFollowTheNetAmountInChange) {
    // Built by hand to carry charges. The net is 19960.00, 4% is 798.40, 10% of that is 79.84, and
    // freight is 850, which sums to 21688.24. A round-off of -0.24 makes it 21,688.00.
    vouchers::PurchaseVoucher v;
    v.Vch = "0001";
    v.Vch_Date = QDate(2004, 6, 2);
    v.Code_Ac = 101;
    v.Pr_Code = 16;
    v.Chl_Date = v.Lr_Date = v.Vch_Date;
    v.lines = {line("ABC", "BOP", "A1", 10, "25.0", "0.5", "80.00")};  // 19960.00
    // The descriptions and amounts each fill five slots, with the unused ones empty.
    v.Oth_Desc = {"4%", "10%", "FREIGHT", "", ""};
    v.Oth_Amt = {Money::val("798.40"), Money::val("79.84"), Money::val("850"), Money(), Money()};
    v.Round_Off = Money::val("-0.24");
    ASSERT_TRUE(
        vouchers::savePurchase(db(), session().login(), v, vouchers::PurchaseMode::Add).ok());
    open();
    ASSERT_EQ(text("Lbl_TotAmt"), "21,688.00");

    alt(Qt::Key_G);
    ASSERT_EQ(w->mode(), "CHANGE");
    w->grid()->table()->setFocus();
    w->grid()->setCurrentCell(1, 6);
    keys("8\n");  // 8 x 25.0 - 0.5 = 199.5 kg at 80.00 = 15960.00
    EXPECT_EQ(text("Lbl_NetAmt"), "15,960.00");
    // 4% of 15960.00 is 638.40 and 10% of that is 63.84. The freight was typed as an amount, so it
    // stays 850.00.
    EXPECT_EQ(text("TxtOth_Amt1"), "638.40");
    EXPECT_EQ(text("TxtOth_Amt2"), "63.84");
    EXPECT_EQ(text("TxtOth_Amt3"), "850.00");
    // The round-off is proposed again: 15960.00 + 638.40 + 63.84 + 850.00 = 17512.24, so -0.24
    // gives 17,512.00.
    EXPECT_EQ(text("TxtRound"), "-0.24");
    EXPECT_EQ(text("Lbl_TotAmt"), "17,512.00");

    alt(Qt::Key_S);
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    const QSqlRecord h = db().rows("SELECT * FROM Purchase").front();
    EXPECT_EQ(Money::fromVariant(h.value("Oth_Amt1")), Money::val("638.40"));
    EXPECT_EQ(Money::fromVariant(h.value("Oth_Amt2")), Money::val("63.84"));
    EXPECT_EQ(Money::fromVariant(h.value("Oth_Amt3")), Money::val("850"));
    EXPECT_EQ(Money::fromVariant(h.value("Round_Off")), Money::val("-0.24"));
    EXPECT_EQ(Money::fromVariant(h.value("Tot_Amt")), Money::val("17512.00"));
    // Both the party's credit and the June purchase-account row carry the new total.
    EXPECT_EQ(money("SELECT Amt FROM Ledr_Data WHERE Code_Ac = 101 AND Sign = 1"),
              Money::val("17512.00"));
    EXPECT_EQ(money("SELECT Amt FROM Ledr_Data WHERE Key = 'PU0016062004'"),
              Money::val("17512.00"));
}

// In Add the same: a line deleted after the charges and the round-off were filled in leaves
// them computed on what is left.
TEST_F(PurchaseWindow, ChargesFollowTheNetAmountInAdd) {
    open();
    alt(Qt::Key_A);
    get<QTableWidget>("MSF1")->setFocus();
    keys("abc\nbop\ninv1\n2\n20\n1.5\n10\n");  // 385.00
    keys("\n");
    keys("xyz\nctc\ninv2\n1\n10\n\n\n10\n");  // 100.00
    EXPECT_EQ(text("Lbl_NetAmt"), "485.00");
    keys("\t4%\n\n10%\n");
    // 4% of 485.00 is 19.40 and 10% of that is 1.94. The total of 506.34 gets a proposed round-off
    // of -0.34.
    EXPECT_EQ(text("TxtOth_Amt1"), "19.40");
    EXPECT_EQ(text("TxtOth_Amt2"), "1.94");
    get<QLineEdit>("TxtRound")->setFocus();
    ASSERT_EQ(text("TxtRound"), "-0.34");
    EXPECT_EQ(text("Lbl_TotAmt"), "506.00");

    w->grid()->setCurrentCell(2, 3);
    get<QPushButton>("cmdDeldtl")->click();  // the recorder answers Yes
    ASSERT_EQ(w->grid()->rowCount(), 1);
    // Recomputed on the 385.00 that remains: 15.40 and 1.54 give 401.94, rounded up by 0.06.
    EXPECT_EQ(text("Lbl_NetAmt"), "385.00");
    EXPECT_EQ(text("TxtOth_Amt1"), "15.40");
    EXPECT_EQ(text("TxtOth_Amt2"), "1.54");
    EXPECT_EQ(text("TxtRound"), "0.06");
    EXPECT_EQ(text("Lbl_TotAmt"), "402.00");
}

// A voucher date outside the year is refused with a message, by Enter and by Tab alike, and
// the date can then be typed again.
TEST_F(PurchaseWindow, ARefusedDateIsTypedAgain) {
    open();
    alt(Qt::Key_A);
    // Enter moves from the voucher number to its date.
    keys("\n");
    ASSERT_EQ(focusName(), "dtp_Vch_Date");
    auto* date = get<QDateEdit>("dtp_Vch_Date");
    const QString refused = "Voucher Date Must Be Within The Year 01-04-2004 To 31-03-2005";

    // The date is typed as day, month and year, so "02042005" is 2 April 2005, which is after the
    // year closes.
    keys("02042005\n");
    EXPECT_EQ(date->date(), QDate(2005, 4, 2));
    EXPECT_EQ(messages.texts(), QStringList{refused});
    EXPECT_EQ(focusName(), "dtp_Vch_Date");
    // 10 June 2004 is accepted, the focus moves to the bill number, and no second box appears.
    keys("10062004\n");
    EXPECT_EQ(date->date(), QDate(2004, 6, 10));
    EXPECT_EQ(focusName(), "TxtPbill_No");
    EXPECT_EQ(messages.texts().size(), 1);

    // Left by Tab: the message, then the focus comes back to the date to be typed again.
    messages.clear();
    date->setFocus();
    ASSERT_TRUE(test::waitForFocus("dtp_Vch_Date"));
    // Leaving by Tab can show the box only after the key, so the test waits for the message and
    // then for the focus to come back.
    keys("15042005\t");
    ASSERT_TRUE(test::waitForMessages(messages));
    EXPECT_EQ(messages.texts(), QStringList{refused});
    ASSERT_TRUE(test::waitForFocus("dtp_Vch_Date"));
    keys("15042004\n");
    EXPECT_EQ(date->date(), QDate(2004, 4, 15));
    EXPECT_EQ(focusName(), "TxtPbill_No");
    EXPECT_EQ(messages.texts().size(), 1);
    // The receipt date follows the accepted voucher date and here equals it.
    EXPECT_EQ(get<QDateEdit>("dtp_Rec_Date")->date(), QDate(2004, 4, 15));
}

// A party code left by Tab is checked as it is left: an unknown code opens the list of
// purchase parties; nothing chosen brings the focus back, a choice fills the code and name.
TEST_F(PurchaseWindow, AnUnknownPartyLeftByTabOpensTheLookup) {
    open();
    alt(Qt::Key_A);
    auto* party = get<QLineEdit>("Num_Ac_Code");
    party->setFocus();
    // No account has code 999.
    keys("999");
    QString title;
    // The handler records the lookup's title and presses Escape so that nothing is chosen.
    test::whenModal([&title](QWidget* dialog) {
        title = dialog->windowTitle();
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
    });
    // Tab leaves the code and opens the lookup. reactivate waits for the window to come back once
    // the dialog closes.
    keys("\t");
    ASSERT_TRUE(test::reactivate(w.get()));
    EXPECT_EQ(title, "Select Purchase Party");
    ASSERT_TRUE(test::waitForFocus("Num_Ac_Code"));
    // Escape keeps the typed code and returns the focus to the box.
    EXPECT_EQ(party->text(), "999");

    // The second Tab opens the lookup again. "RIVER" picks RIVER GARDENS, so code 102 and its name
    // fill in with no box shown.
    test::whenModal([](QWidget* dialog) {
        auto* list = dialog->findChild<QTableView*>("DataGrid1");
        ASSERT_NE(list, nullptr);
        QTest::keyClicks(list, "RIVER");
        QTest::keyClick(list, Qt::Key_Return);
    });
    keys("\t");
    ASSERT_TRUE(test::reactivate(w.get()));
    EXPECT_EQ(party->text(), "102");
    EXPECT_EQ(text("Lbl_AcName"), "RIVER GARDENS");
    EXPECT_TRUE(test::waitForFocus("txt_Chl_No"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Where a refused save sends the user: the box or the grid cell the core names, told in the
// box the refusal calls for.
TEST_F(PurchaseWindow, ARefusedSaveFocusesWhatItNames) {
    // Each case builds the lines, then saves and expects the refusal text, its icon, the focused
    // widget and the grid cell.
    struct Case {
        const char* name;
        std::function<void(ui::GridEditor*)> lines;
        QString message;
        QMessageBox::Icon icon;
        QString focus;
        int column;
    };
    const std::vector<Case> cases = {
        {"no line", [](ui::GridEditor*) {}, " Atleast one Item must be entered ",
         QMessageBox::Critical, "MSF1", 3},
        {"a line without grade",
         [](ui::GridEditor* g) {
             // The line is left without its grade id (column 2) and grade (column 4).
             g->setCellText(1, 1, "1");
             g->setCellText(1, 3, "ABC");
             g->setCellText(1, 5, "INV1");
             g->setCellText(1, 6, "2");
             g->setCellText(1, 7, "20.0");
             g->setCellText(1, 11, "10.00");
         },
         "Grade Code Be Empty", QMessageBox::Information, "Txt_Flex", 4},
    };
    // The window opens once. Each case starts with Add and ends with Cancel, so the next case
    // begins from VIEW.
    open();
    for (const Case& c : cases) {
        // Failures inside the loop are labelled with the case name.
        SCOPED_TRACE(c.name);
        alt(Qt::Key_A);
        // Party 101 is given, so only the lines can be at fault.
        get<QLineEdit>("Num_Ac_Code")->setFocus();
        keys("101\n");
        c.lines(w->grid());
        messages.clear();
        alt(Qt::Key_S);
        ASSERT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(messages.messages().front().icon, c.icon);
        EXPECT_EQ(w->mode(), "ADD");
        EXPECT_EQ(focusName(), c.focus);
        EXPECT_EQ(w->grid()->currentRow(), 1);
        EXPECT_EQ(w->grid()->currentColumn(), c.column);
        EXPECT_EQ(count("Purchase"), 0);
        // Cancel returns to VIEW, which the next Add needs.
        alt(Qt::Key_C);
        ASSERT_EQ(w->mode(), "VIEW");
    }
}
