/*
 * Drives the sales window with real key presses on the offscreen platform, as a clerk would, and
 * checks what it shows and what it writes to an SQLite test database. SetUp stores one company
 * year, a supplier, the party CITY BLENDERS, a broker, and two lots bought on a purchase (kLot1
 * with 10 chests of 20.0 kg and kLot2 with 8 of 25.0 kg). Bills a test needs beforehand are saved
 * with storedBill through the core store before open() builds the window, so that the window loads
 * them as it opens. Dialogs are answered by handlers armed with whenModal before the key that
 * opens them, and the watchdog closes any dialog left open. snapshot() reads every table a save
 * writes, so comparing it before and after a refused save shows that nothing was written.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/session.h"
#include "data/money.h"
#include "support/test_database.h"
#include "ui/app/form_registry.h"
#include "ui/forms/field_checks.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/messages.h"
#include "ui/vouchers/frm_sales.h"
#include "vouchers/purchase_store.h"
#include "vouchers/sales_store.h"
#include "window_test_support.h"

using namespace quill;
using data::Money;
using ui::FrmSales;

namespace {

// The party account: group 7 and 45 due days, which the window copies into Num_Duedays once the
// code is entered.
constexpr int kParty = 201;
// The broker: its ST_No and Dep_Prc, PKG and 0.50, come back as the brokerage basis and rate once
// the broker is chosen.
constexpr int kBroker = 401;
// The sales account the header is keyed to; its name shows as SALES, and its code becomes the
// P_Code of the party's posting.
constexpr int kSalesAccount = 17;
// These It_Code values are the ones the SetUp purchase gives its two lines.
const QString kLot1 = "ABC-BOP-INV1-20.0";  // 10 chests of 20.0 kg
const QString kLot2 = "XYZ-CTC-INV2-25.0";  // 8 chests of 25.0 kg

using test::focusName;
using test::whenModal;

// Types into whatever has the focus, key by key, as a clerk does.
void type(const QString& keys) { test::typeKeys(keys); }
// Sends one key to whichever widget holds the focus at that moment, so a focus check between
// presses shows where the next key lands.
void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(test::focused(), Qt::Key(key), mods);
}
void enter() { press(Qt::Key_Return); }

struct SalesWindow : ::testing::Test {
    // A fresh SQLite database for each test; the session works on it and on its folder.
    test::TestDatabase database{data::Dialect::SQLite};
    app::Session session{database.db(), data::DataFolder(database.folder())};
    // Created only by open(), after the test has stored any bills it needs.
    std::unique_ptr<FrmSales> w;
    // Records each message the window shows, with its title and icon; setAnswer chooses the reply
    // to a question, and without it the Delete test's question lets the delete go ahead.
    ui::MessageRecorder messages;

    data::Database& db() { return database.db(); }

    void SetUp() override {
        // The login names company 1 and the year 01-04-2004 to 31-03-2005; the bill-date messages
        // below quote these two dates.
        app::LoginInfo& l = session.login();
        l.Co_Code = 1;
        l.Co_Name = "TEST TRADERS";
        l.Co_Year = "04-05";
        l.Op_Date = QDate(2004, 4, 1);
        l.Cl_Date = QDate(2005, 3, 31);
        l.Uid = 1;
        l.Usr_Name = "ADMINISTRATOR";
        // Comp_Mast gets the same company, year and dates as the login.
        db().exec(
            "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) VALUES "
            "(1, '04-05', 'TEST TRADERS', ?, ?)",
            {data::dateValue(l.Op_Date), data::dateValue(l.Cl_Date)});
        // Each account gets Mcode equal to its code, Status '0' and the city KOLKATA; Dep_Prc goes
        // in as a Money value.
        auto account = [&](int code, const char* name, int group, int type, const char* stNo,
                           const char* depPrc, int duedays) {
            db().exec(
                "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, "
                "Duedays, ST_No, Dep_Prc, City) VALUES (?, ?, ?, '0', ?, ?, ?, ?, ?, 'KOLKATA')",
                {code, QString(name), group, code, type, duedays, QString(stNo),
                 Money::val(depPrc).toVariant()});
        };
        account(101, "HILL ESTATES", 5, 3, "", "0", 30);
        account(kParty, "CITY BLENDERS", 7, 2, "", "0", 45);
        // Only the broker has a basis and a rate; the other two accounts have an empty ST_No and a
        // zero Dep_Prc.
        account(kBroker, "PRIME BROKERS", 15, 1, "PKG", "0.50", 0);
        // Gardens and grades take codes 1 and 2; buyLongNamedLots adds codes 3 to 5.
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

        // The lots come in on a purchase (category "O.G.S": the house's own lots).
        vouchers::PurchaseVoucher p;
        p.Vch = "0001";
        p.Vch_Date = QDate(2004, 5, 10);
        p.Code_Ac = 101;
        p.Pr_Code = 16;
        p.Category = 1;
        p.Duedays = 30;
        auto line = [](const char* garden, const char* grade, const char* invoice, int pkg,
                       const char* kg, const char* rate) {
            vouchers::PurchaseLine pl;
            pl.Gard_Code = garden;
            pl.Grad_Code = grade;
            pl.Invoice = invoice;
            pl.Pkg = pkg;
            pl.Kg = Money::val(kg);
            pl.Rate = Money::val(rate);
            return pl;
        };
        // 10 chests of 20.0 kg at 10.00 and 8 chests of 25.0 kg at 12.00; these become kLot1 and
        // kLot2, all pending until a bill takes them.
        p.lines = {line("ABC", "BOP", "INV1", 10, "20.0", "10.00"),
                   line("XYZ", "CTC", "INV2", 8, "25.0", "12.00")};
        const auto saved = vouchers::savePurchase(db(), l, p, vouchers::PurchaseMode::Add);
        // Every test needs these lots, so a refused purchase stops here and prints the store's
        // message.
        ASSERT_TRUE(saved.ok()) << saved.error->message.toStdString();
    }

    // A dialog nobody expected would wait for ever: it is closed and the test fails.
    QTimer watchdog;
    // Counts the 50 ms ticks in a row on which a modal dialog was open; 40 of them, about two
    // seconds, fail the test.
    int modalTicks = 0;

    void open() {
        // Connected here rather than in SetUp, so the watchdog runs only in tests that open the
        // window.
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // Any tick without a dialog restarts the count, so a dialog is closed only when it
            // stays open for the whole span.
            modalTicks = modal ? modalTicks + 1 : 0;
            if (modal && modalTicks > 40) {
                ADD_FAILURE() << "unexpected dialog " << modal->windowTitle().toStdString();
                // Closing the dialog lets the code waiting on it go on, so the test fails instead
                // of hanging.
                modal->close();
                modalTicks = 0;
            }
        });
        watchdog.start(50);
        // Built after the data is in place: the window loads the stored bills as it opens and
        // shows the last one.
        w = std::make_unique<FrmSales>(session);
        w->resize(1250, 820);
        // The window must be shown before any key is sent, since keys go to the focused widget.
        ASSERT_TRUE(test::showWindow(w.get()));
    }

    template <typename T = QWidget>
    T* find(const QString& name) const {
        // A missing child is recorded as a failure that names it, and nullptr is returned.
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // A line edit is tried first, then a label; a name that is neither gives an empty string,
    // which a check then compares like any other text.
    QString text(const QString& name) const {
        if (auto* e = w->findChild<QLineEdit*>(name)) return e->text();
        if (auto* l = w->findChild<QLabel*>(name)) return l->text();
        return QString();
    }
    // The window takes the keyboard back once a dialog is gone (the offscreen platform does
    // not hand it back by itself).
    void reactivate() { ASSERT_TRUE(test::reactivate(w.get())); }
    // A button's access key: waits until the button has clicked.
    void altKey(int key) { test::pressAccessKey(w.get(), Qt::Key(key)); }
    // Uses the button's own click(), with no key press.
    void click(const QString& button) { find<QPushButton>(button)->click(); }
    ui::GridEditor* grid() const { return w->grid(); }

    // A bill saved through the core: `lines` of (lot code, chests, rate), "Resale".
    qint64 storedBill(const QString& vch, std::vector<std::tuple<qint64, int, const char*>> lines,
                      int category = 1) {
        // Every stored bill is dated 01-06-2004 for the party, with the sales account, 45 due days
        // and a 1 % discount, and each line has a Per_Chest of 1. The returned Bill_No is the
        // number the store gave the bill, the one shownBillNo reports.
        vouchers::SalesBill b;
        b.Vch = vch;
        b.Bill_Date = QDate(2004, 6, 1);
        b.Code_Ac = kParty;
        b.Sl_Code = kSalesAccount;
        b.Category = category;
        b.Duedays = 45;
        b.Disc_Prc = Money::val("1");
        for (const auto& [code, pkg, rate] : lines) {
            vouchers::SalesLine sl;
            sl.Code_It = code;
            sl.Pkg = pkg;
            sl.Rate = Money::val(rate);
            sl.Grad_Name = "-";
            sl.Invoice = "-";
            sl.Per_Chest = Money::val("1");
            b.lines.push_back(sl);
        }
        const auto r = vouchers::saveSalesBill(db(), session.login(), b, vouchers::SalesMode::Add);
        // A refused save is reported, but the test goes on with whatever Bill_No the result
        // carries.
        EXPECT_TRUE(r.ok()) << (r.error ? r.error->message.toStdString() : "");
        return r.saved.Bill_No;
    }
    // Maps an It_Code such as kLot1 to the Code_It the purchase gave that lot.
    qint64 lotCode(const QString& itCode) {
        return data::toInt(
            db().scalar("SELECT Code_It FROM Item_Mast WHERE It_Code = ?", {itCode}));
    }
    // Reads the first column of the query's first row as a number, for COUNT(*) and single values
    // alike.
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return data::toInt(db().scalar(sql, params));
    }
    // Every row of the tables a sales save writes, as text.
    QStringList snapshot() {
        // Each query has a full ORDER BY, so two snapshots of the same rows compare equal whatever
        // order the engine returns them in.
        QStringList out;
        for (const char* q :
             {"SELECT * FROM Sales ORDER BY Bill_No",
              "SELECT * FROM Sales_Detl ORDER BY Bill_No, sr_no",
              "SELECT * FROM Ledr_Data ORDER BY Type, Vch_No, Code_Ac, Key, Sign, Amt",
              "SELECT * FROM Item_Mast ORDER BY Code_It"})
            for (const QSqlRecord& r : db().rows(q)) {
                QStringList fields;
                // Each row becomes one string of name=value pairs joined by |.
                for (int i = 0; i < r.count(); ++i)
                    fields << r.fieldName(i) + "=" + r.value(i).toString();
                out << fields.join("|");
            }
        return out;
    }

    // Add, then the header up to the grid by keys: party, category (Down from "Resale" is
    // "O.G.S"), challan, L.R., transport and sales account.
    void keyHeader(bool ogs = true) {
        altKey(Qt::Key_A);  // &Add
        // Each ASSERT here pins the focus order; a failure ends only this helper, so the calling
        // test goes on and fails on its own checks.
        ASSERT_EQ(w->mode(), "ADD");
        ASSERT_EQ(focusName(), "txt_Vch");
        enter();  // bill number as offered
        ASSERT_EQ(focusName(), "dtp_Bill_Date");
        enter();
        ASSERT_EQ(focusName(), "Num_Ac_Code");
        // The party's name and its 45 due days are filled in once Enter leaves the code.
        type(QString::number(kParty));
        enter();
        ASSERT_EQ(focusName(), "cmb_Category");
        // Resale is offered first; one Down gives O.G.S, which is stored as Category 2, its place
        // in the list.
        if (ogs) press(Qt::Key_Down);
        enter();
        ASSERT_EQ(focusName(), "txt_Chl_No");
        type("CH-12");
        enter();
        enter();  // challan date: the bill date
        type("LR-9");
        enter();
        enter();  // L.R. date
        // Enter keeps the 45 due days copied from the party.
        ASSERT_EQ(focusName(), "Num_Duedays");
        enter();
        // Typed in lower case; the bill stores it as ROAD.
        type("road");
        enter();
        ASSERT_EQ(focusName(), "Num_Sl_Code");
        type(QString::number(kSalesAccount));
        enter();
        // The focus is now on the grid (MSF1), ready for the first line's item code.
        ASSERT_EQ(focusName(), "MSF1");
    }
    // Three lots with long codes and long garden and grade names, bought on a purchase.
    void buyLongNamedLots() {
        // Garden and grade codes 3 to 5 follow the 1 and 2 from SetUp.
        const char* gardens[][3] = {{"3", "HLM", "HALMARI TEA ESTATE"},
                                    {"4", "MNGL", "MANGALAM TEA ESTATE"},
                                    {"5", "RNGA", "RANGAGORA TEA ESTATE"}};
        for (const auto& g : gardens)
            db().exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (?, ?, ?)",
                      {QString(g[0]).toInt(), QString(g[1]), QString(g[2])});
        const char* grades[][3] = {{"3", "BOPSM", "BROKEN ORANGE PEKOE SMALL"},
                                   {"4", "OF", "ORANGE FANNINGS"},
                                   {"5", "PD", "PEKOE DUST"}};
        for (const auto& g : grades)
            db().exec("INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (?, ?, ?)",
                      {QString(g[0]).toInt(), QString(g[1]), QString(g[2])});
        // Purchase 0002 of 12-07-2004 from the same supplier adds three lots, so the lot list then
        // holds five.
        vouchers::PurchaseVoucher p;
        p.Vch = "0002";
        p.Vch_Date = QDate(2004, 7, 12);
        p.Pbill_No = "DTS/0412";
        p.Code_Ac = 101;
        p.Pr_Code = 16;
        p.Category = 1;
        p.Duedays = 21;
        auto line = [](const char* garden, const char* grade, const char* invoice, int pkg,
                       const char* kg, const char* rate) {
            vouchers::PurchaseLine pl;
            pl.Gard_Code = garden;
            pl.Grad_Code = grade;
            pl.Invoice = invoice;
            pl.Pkg = pkg;
            pl.Kg = Money::val(kg);
            pl.Rate = Money::val(rate);
            return pl;
        };
        // These lots come out as HLM-BOPSM-1107-34.5, MNGL-OF-846-35.0 and RNGA-PD-2291-40.0, the
        // codes the picture test types.
        p.lines = {line("HLM", "BOPSM", "1107", 24, "34.5", "118.50"),
                   line("MNGL", "OF", "846", 18, "35.0", "104.25"),
                   line("RNGA", "PD", "2291", 12, "40.0", "96.80")};
        ASSERT_TRUE(
            vouchers::savePurchase(db(), session.login(), p, vouchers::PurchaseMode::Add).ok());
    }

    // One line typed on the grid: item code, Pkg, Short, Rate.
    void keyLine(const QString& itCode, const QString& pkg, const QString& shortKg,
                 const QString& rate) {
        // The item code and Pkg are each ended by Enter, which moves to the next cell.
        type(itCode);
        enter();
        type(pkg);
        enter();
        if (shortKg.isEmpty())
            enter();  // Enter on a cell opens it as it is; the next Enter moves on
        else
            type(shortKg);
        // After Short, Enter moves to Rate; the Enter after Rate leaves the focus on cmd_adddtl,
        // where one more Enter opens a new row.
        enter();
        type(rate);
        enter();
    }
};

}  // namespace

// Two bills are stored before open(), so the window starts in VIEW on the later one.
TEST_F(SalesWindow, OpensOnTheLastBillWithItsBoxes) {
    storedBill("0001", {{lotCode(kLot1), 2, "10.00"}});
    storedBill("0002", {{lotCode(kLot2), 1, "11.00"}});
    open();
    EXPECT_EQ(w->windowTitle(), "Sales");
    EXPECT_EQ(w->mode(), "VIEW");
    EXPECT_EQ(text("txt_Vch"), "0002");
    EXPECT_EQ(text("Lbl_Record"), "Record 2 of 2");
    // Txt_BillNo is on the form but hidden.
    EXPECT_FALSE(find<QLineEdit>("Txt_BillNo")->isVisible());
    // maxLength of each header and charges box; a box missing from the window fails inside find.
    const QList<std::pair<const char*, int>> lengths = {
        {"txt_Vch", 8},     {"Num_Ac_Code", 6},   {"txt_Chl_No", 15}, {"dtp_Chl_Date", 10},
        {"txt_Lr_No", 20},  {"dtp_Lr_Date", 10},  {"Num_Duedays", 3}, {"txt_Transport", 35},
        {"Num_Sl_Code", 6}, {"Txt_Prc_Less", 5},  {"Txt_Deli", 6},    {"Txt_Oth_Chg", 6},
        {"Txt_ST_Prc", 5},  {"Txt_CST_Prc", 6},   {"Txt_Sur_Chg", 6}, {"Txt_AddLess", 6},
        {"Txt_Broker", 6},  {"Txt_Brokerage", 6}, {"dtp_Brdate", 10}};
    for (const auto& [name, length] : lengths)
        EXPECT_EQ(find<QLineEdit>(name)->maxLength(), length) << name;
    auto* category = find<QComboBox>("cmb_Category");
    // Index 0 is Consignment, 1 Resale and 2 O.G.S; the other tests select the categories by these
    // indexes.
    ASSERT_EQ(category->count(), 4);
    EXPECT_EQ(category->itemText(2), "O.G.S");
    EXPECT_EQ(find<QComboBox>("CmbBrkg")->itemText(1), "AMT");
    auto* t = grid()->table();
    // Of the 15 columns, 0, 1, 2 and 14 are hidden, so Item Code, column 3, is the first one
    // shown.
    EXPECT_EQ(t->columnCount(), 15);
    for (int c : {0, 1, 2, 14}) EXPECT_TRUE(t->isColumnHidden(c)) << c;
    EXPECT_EQ(t->horizontalHeaderItem(3)->text(), "Item Code");
    EXPECT_EQ(w->findChild<QLabel*>("Label_SrNo")->text(), "Sr.No :");
    // Browsing back with PageUp shows the first bill.
    w->findChild<QPushButton*>("Cmd_Add")->setFocus();
    press(Qt::Key_PageUp);
    EXPECT_EQ(text("txt_Vch"), "0001");
    EXPECT_EQ(text("Lbl_Record"), "Record 1 of 2");
    // Grid rows are counted from 1; row 1 of bill 0001 is its kLot1 line.
    EXPECT_EQ(grid()->cell(1, 3), kLot1);
    // Opening and browsing show no message.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" / ").toStdString();
}

TEST_F(SalesWindow, ABillEnteredByKeysIsWrittenWithItsPostings) {
    open();
    keyHeader();
    // These are filled from the party and the sales account once their codes are entered.
    EXPECT_EQ(text("Lbl_Ac_Name"), "CITY BLENDERS");
    EXPECT_EQ(text("Num_Duedays"), "45");
    EXPECT_EQ(text("dtp_Chl_Date"), "31-03-2005");  // the bill date, copied
    EXPECT_EQ(text("Lbl_Sl_Name"), "SALES");

    // 3 chests of 20.0 kg less 1 kg short is 59.0 kg, and at 12 that is 708.00.
    keyLine(kLot1, "3", "1", "12");
    EXPECT_EQ(focusName(), "cmd_adddtl");
    // Enter on cmd_adddtl opens row 2 for the next lot.
    enter();
    EXPECT_EQ(grid()->rowCount(), 2);
    // 2 chests of 25.0 kg with no short, at 15.50, give 775.00, so the goods come to 708.00 +
    // 775.00 = 1,483.00.
    keyLine(kLot2, "2", "", "15.50");
    EXPECT_EQ(focusName(), "cmd_adddtl");
    EXPECT_EQ(grid()->cell(1, FrmSales::ColGarden), "ABC ESTATE");
    EXPECT_EQ(grid()->cell(1, FrmSales::ColNet), "59.0");
    EXPECT_EQ(grid()->cell(1, FrmSales::ColAmount), "708.00");
    EXPECT_EQ(text("Lbl_Net_Amt"), "1,483.00");

    // Tab leaves the grid for the first of the charges boxes.
    press(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "Txt_Prc_Less");
    // 2 % of 1,483.00 is 29.66; the box shows the rate as 2.00.
    type("2");
    enter();
    EXPECT_EQ(text("Txt_Prc_Less"), "2.00");
    EXPECT_EQ(text("Lbl_Disc_Amt"), "29.66");
    enter();  // delivery
    enter();  // other charges
    ASSERT_EQ(focusName(), "Txt_ST_Prc");
    // 4 % on 1,483.00 − 29.66 = 1,453.34 gives 58.13 (58.1336); the surcharge box then offers
    // 10.00, and 10 % of 58.13 is 5.81.
    type("4");
    enter();
    EXPECT_FALSE(find<QLineEdit>("Txt_CST_Prc")->isEnabled());  // a sales-tax % shuts C.S.T.
    ASSERT_EQ(focusName(), "Txt_Sur_Chg");
    EXPECT_EQ(text("Txt_Sur_Chg"), "10.00");
    enter();
    enter();  // add/less
    ASSERT_EQ(focusName(), "Txt_Broker");
    // The broker's name, rate and basis are filled from the account, and the focus moves to the
    // rate.
    type(QString::number(kBroker));
    enter();
    EXPECT_EQ(text("Lbl_Broker_Name"), "PRIME BROKERS");
    EXPECT_EQ(text("Txt_Brokerage"), "0.50");
    EXPECT_EQ(find<QComboBox>("CmbBrkg")->currentText(), "PKG");
    ASSERT_EQ(focusName(), "Txt_Brokerage");
    enter();
    enter();  // basis
    ASSERT_EQ(focusName(), "dtp_Brdate");
    type("31-03-2005");
    enter();
    // Brokerage: 59.0 + 50.0 = 109.0 kg at 0.50 is 54.50. Total: 1,483.00 − 29.66 + 58.13 + 5.81 =
    // 1,517.28, rounded to 1,517.00 by −0.28; the brokerage is not part of it.
    EXPECT_EQ(text("Lbl_Bk_Amt"), "54.50");
    EXPECT_EQ(text("Lbl_Round_Off"), "-0.28");
    EXPECT_EQ(text("Lbl_Tot_Amt"), "1,517.00");
    ASSERT_EQ(focusName(), "Cmd_Save");
    // Enter on Cmd_Save saves the bill.
    enter();

    // A save that goes through shows no message and returns to VIEW on the saved bill.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" / ").toStdString();
    EXPECT_EQ(w->mode(), "VIEW");
    EXPECT_EQ(focusName(), "Cmd_Add");
    EXPECT_EQ(text("Lbl_Record"), "Record 1 of 1");

    const auto sales = db().rows("SELECT * FROM Sales");
    ASSERT_EQ(sales.size(), 1u);
    const QSqlRecord& s = sales.front();
    const qint64 billNo = data::toInt(s.value("Bill_No"));
    EXPECT_EQ(data::text(s.value("Vch")), "0001");
    // The offered bill date, 31-03-2005, is the one stored.
    EXPECT_EQ(data::toDate(s.value("Bill_Date")), QDate(2005, 3, 31));
    EXPECT_EQ(data::toInt(s.value("Code_Ac")), kParty);
    // Category 2 is O.G.S, its index in the list.
    EXPECT_EQ(data::toInt(s.value("Category")), 2);
    EXPECT_EQ(data::text(s.value("Chl_No")), "CH-12");
    // The transport, typed as road, is stored in upper case.
    EXPECT_EQ(data::text(s.value("Transport")), "ROAD");
    EXPECT_EQ(data::toInt(s.value("Duedays")), 45);
    // CST_Amt is 0.00 because the sales-tax % shut the C.S.T. box.
    const QList<std::pair<const char*, const char*>> amounts = {
        {"Net_Amt", "1483.00"}, {"Disc_Prc", "2.00"},   {"Disc_Amt", "29.66"}, {"ST_Prc", "4.00"},
        {"ST_Amt", "58.13"},    {"Sur_Prc", "10.00"},   {"Sur_Amt", "5.81"},   {"CST_Amt", "0.00"},
        {"Round_Off", "-0.28"}, {"Tot_Amt", "1517.00"}, {"Bk_Prc", "0.50"},    {"Bk_Amt", "54.50"}};
    for (const auto& [column, value] : amounts)
        EXPECT_EQ(Money::fromVariant(s.value(column)).toString(2), value) << column;
    EXPECT_EQ(data::toInt(s.value("BK_Code")), kBroker);
    EXPECT_EQ(data::text(s.value("Brkg_Amt")), "PKG");
    EXPECT_EQ(data::toDate(s.value("Bk_Date")), QDate(2005, 3, 31));

    const auto lines =
        db().rows("SELECT * FROM Sales_Detl WHERE Bill_No = ? ORDER BY sr_no", {billNo});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(data::toInt(lines[0].value("Code_It")), lotCode(kLot1));
    EXPECT_EQ(data::toInt(lines[0].value("Chest_Qty")), 3);
    EXPECT_EQ(Money::fromVariant(lines[0].value("Short_Qty")).toString(1), "1.0");
    EXPECT_EQ(Money::fromVariant(lines[0].value("Rate")).toString(2), "12.00");
    EXPECT_EQ(data::toInt(lines[1].value("Code_It")), lotCode(kLot2));
    EXPECT_EQ(data::toInt(lines[1].value("Chest_Qty")), 2);
    EXPECT_EQ(Money::fromVariant(lines[1].value("Rate")).toString(2), "15.50");

    // The party's debit and the broker's credit.
    const auto party = db().rows(
        "SELECT * FROM Ledr_Data WHERE Type = 4 AND Vch_No = ? AND Code_Ac = ?", {billNo, kParty});
    // One posting per account: the party is debited (Sign −1) with the bill total, with 45 credit
    // days, the challan number as Bill_No and the sales account as P_Code.
    ASSERT_EQ(party.size(), 1u);
    EXPECT_EQ(Money::fromVariant(party[0].value("Amt")).toString(2), "1517.00");
    EXPECT_EQ(data::toInt(party[0].value("Sign")), -1);
    EXPECT_EQ(data::toInt(party[0].value("Cr_Days")), 45);
    EXPECT_EQ(data::text(party[0].value("Bill_No")), "CH-12");
    EXPECT_EQ(data::toInt(party[0].value("P_Code")), kSalesAccount);
    const auto broker = db().rows(
        "SELECT * FROM Ledr_Data WHERE Type = 4 AND Vch_No = ? AND Code_Ac = ?", {billNo, kBroker});
    // The broker is credited (Sign 1) with the 54.50 brokerage, under P_Code 14.
    ASSERT_EQ(broker.size(), 1u);
    EXPECT_EQ(Money::fromVariant(broker[0].value("Amt")).toString(2), "54.50");
    EXPECT_EQ(data::toInt(broker[0].value("Sign")), 1);
    EXPECT_EQ(data::toInt(broker[0].value("P_Code")), 14);

    // The goods value in the sales account's month, the charges in theirs.
    const auto sl =
        db().rows("SELECT Amt, Sign, Code_Ac FROM Ledr_Data WHERE Key = 'SL0017032005'");
    // The goods value, 1,483.00, is credited (Sign 1) under its own key.
    ASSERT_EQ(sl.size(), 1u);
    EXPECT_EQ(Money::fromVariant(sl[0].value("Amt")).toString(2), "1483.00");
    EXPECT_EQ(data::toInt(sl[0].value("Sign")), 1);
    // The sales tax of 58.13 has a posting of its own under a second key.
    const auto tax = db().rows("SELECT Amt FROM Ledr_Data WHERE Key = 'SL0009032005'");
    ASSERT_EQ(tax.size(), 1u);
    EXPECT_EQ(Money::fromVariant(tax[0].value("Amt")).toString(2), "58.13");
    // Debits equal credits.
    EXPECT_EQ(
        Money::fromVariant(db().scalar("SELECT CAST(SUM(Sign * Amt) AS BIGINT) FROM Ledr_Data "
                                       "WHERE Type = 4")),
        Money());

    // The saved bill is on screen as stored.
    EXPECT_EQ(text("Lbl_Tot_Amt"), "1,517.00");
    // After the save, the grid holds just the two lines, rows 1 and 2.
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(grid()->cell(2, FrmSales::ColItemCode), kLot2);
}

TEST_F(SalesWindow, PkgAbovePendingIsRefusedInTheEditor) {
    open();
    keyHeader();
    // Nothing is sold yet, so all 10 chests of kLot1 are pending.
    type(kLot1);
    enter();
    ASSERT_EQ(grid()->currentColumn(), int(FrmSales::ColPkg));
    EXPECT_EQ(grid()->cell(1, FrmSales::ColPending), "10");
    EXPECT_EQ(text("Lbl_Pending"), "Pending : 10");
    // 11 is above the 10 pending: the message gives the pending count, and the cell stays open and
    // empty for another number.
    type("11");
    enter();
    EXPECT_EQ(messages.texts(), QStringList{"Pkg Cannot Be More Than Pending (10)"});
    EXPECT_TRUE(grid()->isEditing());
    EXPECT_EQ(focusName(), "Txt_Flex");
    EXPECT_EQ(grid()->editor()->text(), "");  // emptied, the cell keeps the focus
    // 10, all that is pending, is taken, and the cursor moves to Short.
    type("10");
    enter();
    EXPECT_EQ(grid()->cell(1, FrmSales::ColPkg), "10");
    EXPECT_EQ(grid()->currentColumn(), int(FrmSales::ColShort));

    // A second line of the same lot finds nothing left: the lookup lists only the other lot.
    enter();
    enter();  // Short as it is
    type("10");
    enter();  // Rate
    ASSERT_EQ(focusName(), "cmd_adddtl");
    enter();
    ASSERT_EQ(grid()->rowCount(), 2);
    QString listed;
    // Armed before the lot is typed: the handler reads the first listed lot, then leaves the list
    // with Escape.
    whenModal([&listed](QWidget* dialog) {
        auto* list = dialog->findChild<QTableView*>("DataGrid1");
        if (list) listed = list->model()->index(0, 0).data().toString();
        // Escape goes to the list when it is found, otherwise to the dialog.
        QTest::keyClick(list ? static_cast<QWidget*>(list) : dialog, Qt::Key_Escape);
    });
    type(kLot1);
    enter();
    // Row 1 already takes all 10 chests of kLot1, so the full code does not take the lot, and the
    // lookup lists kLot2 first.
    EXPECT_EQ(listed, kLot2);
    EXPECT_TRUE(grid()->isEditing());  // nothing chosen keeps the focus
    // Row 2's Code_It stays empty, so no lot was put on the line.
    EXPECT_EQ(grid()->cell(2, FrmSales::ColCodeIt), "");
}

TEST_F(SalesWindow, ALotNotTypedIsChosenFromTheLookup) {
    open();
    keyHeader();
    // The handler types XYZ into the list and takes the lot it lands on with Return.
    whenModal([](QWidget* dialog) {
        auto* list = dialog->findChild<QTableView*>("DataGrid1");
        ASSERT_NE(list, nullptr);
        QTest::keyClicks(list, "XYZ");
        QTest::keyClick(list, Qt::Key_Return);
    });
    // Q begins no lot code, so Enter opens the lookup.
    type("Q");
    enter();
    // The chosen lot fills the row: grade name, 25.0 kg per chest and all 8 chests pending; the
    // cursor moves to Pkg.
    EXPECT_EQ(grid()->cell(1, FrmSales::ColItemCode), kLot2);
    EXPECT_EQ(grid()->cell(1, FrmSales::ColGrade), "CRUSH TEAR CURL");
    EXPECT_EQ(grid()->cell(1, FrmSales::ColKg), "25.0");
    EXPECT_EQ(grid()->cell(1, FrmSales::ColPending), "8");
    EXPECT_EQ(grid()->currentColumn(), int(FrmSales::ColPkg));
}

TEST_F(SalesWindow, OwnChestsCountAsPendingInChange) {
    storedBill("0001", {{lotCode(kLot1), 7, "10.00"}});  // 3 left
    open();
    // In Change, the stored bill's own 7 chests count as pending again, so the cell shows 3 + 7 =
    // 10.
    click("Cmd_Change");
    ASSERT_EQ(w->mode(), "CHANGE");
    EXPECT_EQ(grid()->cell(1, FrmSales::ColPending), "10");
    grid()->table()->setFocus();
    grid()->setCurrentCell(1, FrmSales::ColPkg);
    // 11 is above the 10 and is refused the same way as in Add.
    type("11");
    enter();
    EXPECT_EQ(messages.texts(), QStringList{"Pkg Cannot Be More Than Pending (10)"});
    EXPECT_EQ(grid()->editor()->text(), "");
    type("10");
    enter();
    EXPECT_EQ(grid()->cell(1, FrmSales::ColPkg), "10");
    messages.clear();
    // The save rewrites the bill: there is still one Sales row, and its line now has 10 chests.
    click("Cmd_Save");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" / ").toStdString();
    EXPECT_EQ(count("SELECT Chest_Qty FROM Sales_Detl"), 10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Sales"), 1);
}

TEST_F(SalesWindow, ARefusedSaveWritesNothing) {
    open();
    keyHeader();
    // 3 chests are typed while 10 are pending.
    keyLine(kLot1, "3", "", "12");
    // Another workstation sells 9 of the 10 chests meanwhile.
    storedBill("0100", {{lotCode(kLot1), 9, "11.00"}});
    // After the other bill, only 10 − 9 = 1 chest is pending; the snapshot is taken once that bill
    // is in.
    const QStringList before = snapshot();
    click("Cmd_Save");
    // The store's own check refuses the 3 chests at save time and names the lot; the window stays
    // in ADD with the Pkg cell open.
    EXPECT_EQ(messages.lastText(), "Lot ABC-BOP-INV1-20.0: Pkg Cannot Be More Than Pending (1)");
    EXPECT_EQ(w->mode(), "ADD");
    EXPECT_TRUE(grid()->isEditing());
    EXPECT_EQ(grid()->currentColumn(), int(FrmSales::ColPkg));
    // Nothing from the refused save reached any table.
    EXPECT_EQ(snapshot(), before);

    // Checks the window makes itself: no party, a Consignment bill without a sales-tax %.
    messages.clear();
    // The open Pkg cell is closed before the party box is emptied.
    grid()->cancelEditor();
    find<QLineEdit>("Num_Ac_Code")->setText("");
    click("Cmd_Save");
    // An empty party is refused with its message, the focus goes to the party box, and again
    // nothing is written.
    EXPECT_EQ(messages.lastText(), "Account Code cannot Be Empty");
    EXPECT_EQ(focusName(), "Num_Ac_Code");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SalesWindow, AConsignmentBillNeedsASalesTaxPercentage) {
    // A lot on consignment, so that the category can be chosen.
    db().exec(
        "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type) "
        "VALUES (501, 'VALLEY ESTATE', 16, '0', 501, 4)");
    // The consignment voucher C1 of 04-05 from account 501, arrived 02-04-2004.
    db().exec(
        "INSERT INTO Consignment (Co_Code, Co_Year, Vch_No, Vch, Arrival_Date, Code_Ac) "
        "VALUES (1, '04-05', 1, 'C1', ?, 501)",
        {data::dateValue(QDate(2004, 4, 2))});
    // Lot 90 (VAL-CTC-CN9-30.0, 30 kg per chest) goes straight into Item_Mast with Category 0 and
    // PVch_No 1.
    db().exec(
        "INSERT INTO Item_Mast (Co_Code, Code_It, It_Code, Code_Gard, Code_Grad, Invoice, "
        "Per_Chest, PCo_Year, PVch_No, Flag, Category, Sl_Code, Pr_Code) "
        "VALUES (1, 90, 'VAL-CTC-CN9-30.0', 2, 2, 'CN9', ?, '04-05', 1, 1, 0, 15, 16)",
        {Money::val("30").toVariant()});
    // Its line on the voucher holds 5 chests, which gives a Consignment bill a lot to take.
    db().exec(
        "INSERT INTO Consignment_Detl (Co_Code, Co_Year, Vch_No, Sr_No, Vch, Code_It, "
        "Chest_Qty, T_Qty) VALUES (1, '04-05', 1, 1, 'C1', 90, 5, 0)");
    open();
    altKey(Qt::Key_A);  // &Add
    auto* category = find<QComboBox>("cmb_Category");
    // Index 0 is Consignment: the sales-tax box opens and the C.S.T. box stays shut.
    category->setCurrentIndex(0);
    EXPECT_TRUE(find<QLineEdit>("Txt_ST_Prc")->isEnabled());
    EXPECT_FALSE(find<QLineEdit>("Txt_CST_Prc")->isEnabled());
    // The party and sales account 15 are set directly, without the keys that fill in their names.
    find<QLineEdit>("Num_Ac_Code")->setText(QString::number(kParty));
    find<QLineEdit>("Num_Sl_Code")->setText("15");
    grid()->table()->setFocus();
    // 2 chests at 20, with the sales-tax % left empty.
    keyLine("VAL-CTC-CN9-30.0", "2", "", "20");
    const QStringList before = snapshot();
    click("Cmd_Save");
    // A Consignment bill with no sales-tax % is refused with a plain message (no icon), the focus
    // goes to that box, and nothing is written.
    EXPECT_EQ(messages.lastText(), "Enter Sales Tax Percentage");
    EXPECT_EQ(messages.messages().last().icon, QMessageBox::NoIcon);
    EXPECT_EQ(focusName(), "Txt_ST_Prc");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SalesWindow, ChangeThenCancelLeavesEveryRow) {
    storedBill("0001", {{lotCode(kLot1), 2, "10.00"}, {lotCode(kLot2), 1, "11.00"}});
    open();
    const QStringList before = snapshot();
    click("Cmd_Change");
    ASSERT_EQ(w->mode(), "CHANGE");
    // Exit is shut while a change is open.
    EXPECT_FALSE(find<QPushButton>("Cmd_Exit")->isEnabled());
    auto* less = find<QLineEdit>("Txt_Prc_Less");
    less->setFocus();
    less->selectAll();
    // Discount 5 and rate 99 are typed but never saved.
    type("5");
    enter();
    grid()->table()->setFocus();
    grid()->setCurrentCell(1, FrmSales::ColRate);
    type("99");
    enter();
    EXPECT_EQ(grid()->cell(1, FrmSales::ColRate), "99.00");
    // Cancel reloads the stored bill: no table has changed, the discount is back to 1.00 and the
    // rate to 10.00, and Exit opens again.
    click("Cmd_Cancel");
    EXPECT_EQ(w->mode(), "VIEW");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(text("Txt_Prc_Less"), "1.00");
    EXPECT_EQ(grid()->cell(1, FrmSales::ColRate), "10.00");
    EXPECT_TRUE(find<QPushButton>("Cmd_Exit")->isEnabled());
}

TEST_F(SalesWindow, DeleteTakesTheBillAndItsPostingsOut) {
    const qint64 kept = storedBill("0001", {{lotCode(kLot1), 2, "10.00"}});
    const qint64 gone = storedBill("0002", {{lotCode(kLot2), 3, "11.00"}});
    open();
    // The window opens on the later bill, the one to delete.
    ASSERT_EQ(w->shownBillNo(), gone);
    // The recorder's reply to the question lets the delete go ahead: the bill, its lines and its
    // Type 4 ledger rows go, and the window moves to the remaining bill.
    click("Cmd_Delete");
    EXPECT_EQ(messages.texts(), QStringList{"Do You Want To Delete This Record"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Sales WHERE Bill_No = ?", {gone}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Sales_Detl WHERE Bill_No = ?", {gone}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Type = 4 AND Vch_No = ?", {gone}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Sales WHERE Bill_No = ?", {kept}), 1);
    EXPECT_EQ(w->shownBillNo(), kept);
    EXPECT_EQ(text("Lbl_Record"), "Record 1 of 1");

    // Answering No keeps the bill.
    messages.setAnswer(QMessageBox::No);
    click("Cmd_Delete");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Sales"), 1);
}

TEST_F(SalesWindow, TheCategoryNeedsPendingLotsOfItsKind) {
    open();
    altKey(Qt::Key_A);  // &Add
    auto* category = find<QComboBox>("cmb_Category");
    category->setFocus();
    category->setCurrentIndex(0);  // "Consignment": no lot is held on consignment
    // Enter checks that the category has pending lots; none are held on consignment, so the
    // message shows and the focus stays on the box.
    enter();
    EXPECT_EQ(messages.lastText(), "No Record Found");
    EXPECT_EQ(focusName(), "cmb_Category");
    EXPECT_FALSE(find<QLineEdit>("Txt_CST_Prc")->isEnabled());
    category->setCurrentIndex(1);  // "Resale": the tax boxes shut and empty
    EXPECT_FALSE(find<QLineEdit>("Txt_ST_Prc")->isEnabled());
    EXPECT_EQ(text("Txt_Sur_Chg"), "");
    // Resale has the SetUp lots, so Enter moves on to the challan number.
    enter();
    EXPECT_EQ(focusName(), "txt_Chl_No");
}

TEST_F(SalesWindow, PercentagesAboveTheLimitAndTheBrokerBox) {
    open();
    keyHeader();
    auto* less = find<QLineEdit>("Txt_Prc_Less");
    less->setFocus();
    // 120 % is above the limit: the message carries the window's title, and the focus stays on the
    // box.
    type("120");
    enter();
    EXPECT_EQ(messages.lastText(), "Invalid Entry");
    EXPECT_EQ(messages.messages().last().title, "Sales");
    EXPECT_EQ(focusName(), "Txt_Prc_Less");
    less->selectAll();
    // 2 is taken and shown with two decimals.
    type("2");
    enter();
    EXPECT_EQ(less->text(), "2.00");

    // Broker 0 shuts the brokerage boxes; a broker opens them with his rate and basis.
    auto* broker = find<QLineEdit>("Txt_Broker");
    broker->setFocus();
    // Broker 0 means no broker, so the rate, basis and date boxes are all shut.
    type("0");
    enter();
    EXPECT_FALSE(find<QLineEdit>("Txt_Brokerage")->isEnabled());
    EXPECT_FALSE(find<QComboBox>("CmbBrkg")->isEnabled());
    EXPECT_FALSE(find<QLineEdit>("dtp_Brdate")->isEnabled());
    broker->setFocus();
    broker->selectAll();
    // A real broker opens them again and puts the focus on the rate.
    type(QString::number(kBroker));
    enter();
    EXPECT_TRUE(find<QLineEdit>("dtp_Brdate")->isEnabled());
    EXPECT_EQ(focusName(), "Txt_Brokerage");
    // A typed date that is no date keeps the focus.
    auto* date = find<QLineEdit>("dtp_Brdate");
    date->setFocus();
    // 31-02-2005 is no date, so the focus stays in the box.
    type("31-02-2005");
    enter();
    EXPECT_EQ(focusName(), "dtp_Brdate");
    date->selectAll();
    // 1/3/2005 is read as day 1, month 3 and shown as 01-03-2005; Enter then goes to Save.
    type("1/3/2005");
    enter();
    EXPECT_EQ(date->text(), "01-03-2005");
    EXPECT_EQ(focusName(), "Cmd_Save");
}

// A bill with a broker and charges typed on a small but real set of books; its picture goes
// to docs/screenshots when QUILL_SCREENSHOT_DIR names that folder.
TEST_F(SalesWindow, PictureOfABillWithABrokerAndCharges) {
    // Long account names and cities, so the picture shows how the window fits them.
    db().exec(
        "UPDATE Acct_Mast SET Ac_Name = 'DOOARS TEA SUPPLY CO.', City = 'JALPAIGURI' WHERE Code_Ac "
        "= 101");
    db().exec(
        "UPDATE Acct_Mast SET Ac_Name = 'BRAHMAPUTRA BLENDERS PVT. LTD.', City = 'GUWAHATI' WHERE "
        "Code_Ac = ?",
        {kParty});
    // The broker's rate drops to 0.35, with the basis still PKG.
    db().exec(
        "UPDATE Acct_Mast SET Ac_Name = 'EASTERN PRODUCE BROKERS', ST_No = 'PKG', Dep_Prc = ? "
        "WHERE Code_Ac = ?",
        {Money::val("0.35").toVariant(), kBroker});
    // Three more lots with long codes and names; the bill uses these, not the SetUp lots.
    buyLongNamedLots();

    open();
    // A lower window for the picture.
    w->resize(1250, 700);
    altKey(Qt::Key_A);
    ASSERT_EQ(focusName(), "txt_Vch");
    // The same header as keyHeader, by keys but without its focus checks: party, O.G.S, challan
    // CH-2231, L.R. WB-73-4410, transport and sales account.
    enter();
    enter();
    type(QString::number(kParty));
    enter();
    press(Qt::Key_Down);  // "O.G.S"
    enter();
    type("CH-2231");
    enter();
    enter();
    type("WB-73-4410");
    enter();
    enter();
    enter();
    type("north bengal roadways");
    enter();
    type(QString::number(kSalesAccount));
    enter();
    // 10 × 34.5 = 345.0 less 1.5 is 343.5 kg, which at 132.50 is 45,513.75; 8 × 35.0 = 280.0 kg at
    // 121.75 is 34,090.00; 6 × 40.0 = 240.0 less 0.8 is 239.2 kg, which at 109.00 is 26,072.80.
    // The goods come to 1,05,676.55 on 24 chests.
    keyLine("HLM-BOPSM-1107-34.5", "10", "1.5", "132.50");
    enter();
    keyLine("MNGL-OF-846-35.0", "8", "", "121.75");
    enter();
    keyLine("RNGA-PD-2291-40.0", "6", "0.8", "109.00");
    press(Qt::Key_Tab);
    // A 1.5 % discount, 1,585.15.
    type("1.5");
    enter();
    // Delivery at 12 a chest: 24 × 12 = 288.00.
    type("12");
    enter();
    // Other charges of 250.
    type("250");
    enter();
    // Sales tax of 4 % on 1,05,676.55 − 1,585.15 + 288.00 + 250.00 = 1,04,629.40 is 4,185.18, and
    // the 10 % surcharge on it is 418.52.
    type("4");
    enter();
    enter();  // surcharge 10 %
    enter();  // add/less
    type(QString::number(kBroker));
    enter();
    // The broker's rate and basis are kept as offered.
    enter();
    enter();
    type("31-03-2005");
    enter();
    ASSERT_EQ(focusName(), "Cmd_Save");
    EXPECT_EQ(text("Lbl_Tot_Pkg"), "24");
    // Amounts are grouped by three digits, then by two above the thousands, as in 1,05,676.55.
    EXPECT_EQ(text("Lbl_Net_Amt"), "1,05,676.55");
    EXPECT_EQ(text("Lbl_Disc_Amt"), "1,585.15");
    EXPECT_EQ(text("Lbl_Del_Amt"), "288.00");
    EXPECT_EQ(text("Lbl_ST_Amt"), "4,185.18");
    EXPECT_EQ(text("Lbl_Sur_Amt"), "418.52");
    // 1,04,629.40 + 4,185.18 + 418.52 = 1,09,233.10, which is rounded to 1,09,233.00 by −0.10.
    EXPECT_EQ(text("Lbl_Round_Off"), "-0.10");
    EXPECT_EQ(text("Lbl_Tot_Amt"), "1,09,233.00");
    EXPECT_EQ(text("Lbl_Bk_Amt"), "301.94");  // 862.7 kg at 0.35, half to even
    w->grid()->table()->setFocus();
    // The cursor goes to row 2's Rate for the picture; waitFor lets the grid reach that column
    // before the grab.
    w->grid()->setCurrentCell(2, FrmSales::ColRate);
    ASSERT_TRUE(test::waitFor([&] { return w->grid()->currentColumn() == FrmSales::ColRate; }));
    const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    // The picture is saved only when QUILL_SCREENSHOT_DIR is set, and the folder is created if
    // needed.
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        ASSERT_TRUE(w->grab().save(QDir(dir).filePath("sales.png")));
    }
    // The bill must still save: the window goes to VIEW, three detail rows are written, and no
    // message shows.
    click("Cmd_Save");
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Sales_Detl"), 3);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
}

// The form registry builds the window by name without open(), so the watchdog does not run here;
// with no bill stored, the record label reads No Record Exist.
TEST_F(SalesWindow, TheTransactionMenuEntryOpensTheWindow) {
    const ui::FormFactory factory = ui::findForm("FrmSales");
    ASSERT_TRUE(factory);
    // The unique_ptr owns the window, which is created with no parent.
    std::unique_ptr<QWidget> opened(factory(session, ui::FormRequest{"FrmSales", {}, {}}, nullptr));
    ASSERT_NE(qobject_cast<FrmSales*>(opened.get()), nullptr);
    EXPECT_EQ(opened->windowTitle(), "Sales");
    EXPECT_EQ(opened->findChild<QLabel*>("Lbl_Record")->text(), "No Record Exist");
}

TEST_F(SalesWindow, FindShowsTheChosenBill) {
    storedBill("0001", {{lotCode(kLot1), 2, "10.00"}});
    const qint64 second = storedBill("0002", {{lotCode(kLot2), 1, "11.00"}});
    storedBill("0003", {{lotCode(kLot2), 1, "12.00"}});
    open();
    QStringList headings;
    QString firstDate;
    // The handler reads the five headings and the first row's date, then types 0002 and takes that
    // bill with Return.
    whenModal([&](QWidget* dialog) {
        auto* list = dialog->findChild<QTableView*>("DataGrid1");
        ASSERT_NE(list, nullptr);
        for (int c = 0; c < 5; ++c)
            headings << list->model()->headerData(c, Qt::Horizontal).toString();
        firstDate = list->model()->index(0, 3).data().toString();
        QTest::keyClicks(list, "0002");
        QTest::keyClick(list, Qt::Key_Return);
    });
    click("Cmd_Find");
    EXPECT_EQ(headings, (QStringList{"Inv No", "Ac Name", "City", "Inv Date", "Amount"}));
    // Dates show as dd-MM-yyyy; every stored bill is dated 01-06-2004.
    EXPECT_EQ(firstDate, "01-06-2004");
    // The chosen bill is shown with its place among the three.
    EXPECT_EQ(w->shownBillNo(), second);
    EXPECT_EQ(text("Lbl_Record"), "Record 2 of 3");
    // First and Last browse to the ends.
    click("Cmd_First");
    EXPECT_EQ(text("txt_Vch"), "0001");
    click("Cmd_Last");
    EXPECT_EQ(text("txt_Vch"), "0003");
}

TEST_F(SalesWindow, ATakenBillNumberIsRefused) {
    storedBill("0001", {{lotCode(kLot1), 2, "10.00"}});
    open();
    altKey(Qt::Key_A);
    // Add offers the number after 0001, and the record label counts the new bill past the one
    // stored.
    EXPECT_EQ(text("txt_Vch"), "0002");
    EXPECT_EQ(text("Lbl_Record"), "Record 2(New) of 1");
    find<QLineEdit>("txt_Vch")->selectAll();
    // 0001 is taken, so it is refused as a duplicate and the focus stays.
    type("0001");
    enter();
    EXPECT_EQ(messages.texts(), QStringList{"Duplicate Entry"});
    EXPECT_EQ(focusName(), "txt_Vch");
    // A bill date outside the year keeps the focus as well.
    find<QLineEdit>("txt_Vch")->selectAll();
    type("0002");
    enter();
    ASSERT_EQ(focusName(), "dtp_Bill_Date");
    // 02-04-2005 lies after the year's end, 31-03-2005, so Enter keeps the focus.
    find<QDateEdit>("dtp_Bill_Date")->setDate(QDate(2005, 4, 2));
    enter();
    EXPECT_EQ(focusName(), "dtp_Bill_Date");
    // Cancel after Add shows the last bill again.
    click("Cmd_Cancel");
    EXPECT_EQ(w->mode(), "VIEW");
    // Cancel drops the new bill and shows 0001, the last stored bill.
    EXPECT_EQ(text("txt_Vch"), "0001");
}

// A bill date outside the year says so, keeps the focus and can be typed again.
TEST_F(SalesWindow, ARefusedBillDateSaysSoAndIsTypedAgain) {
    open();
    altKey(Qt::Key_A);
    enter();
    ASSERT_EQ(focusName(), "dtp_Bill_Date");
    auto* date = find<QDateEdit>("dtp_Bill_Date");
    // Digits typed into the date box are read as day, month and year: 02042005 is 2 April 2005,
    // after the year's end.
    type("02042005");
    enter();
    EXPECT_EQ(date->date(), QDate(2005, 4, 2));
    // The message gives the year's bounds from the login.
    EXPECT_EQ(messages.texts(),
              QStringList{"Bill Date Must Be Within The Year 01-04-2004 To 31-03-2005"});
    EXPECT_EQ(focusName(), "dtp_Bill_Date");
    // 1 June 2004 is taken: the focus moves on and no second message comes.
    type("01062004");
    enter();
    EXPECT_EQ(date->date(), QDate(2004, 6, 1));
    EXPECT_EQ(focusName(), "Num_Ac_Code");
    EXPECT_EQ(messages.texts().size(), 1);
    // The challan date copies the accepted bill date.
    EXPECT_EQ(text("dtp_Chl_Date"), "01-06-2004");
}

TEST_F(SalesWindow, AnUnknownPartyLeftByTabOpensTheLookup) {
    open();
    altKey(Qt::Key_A);
    auto* party = find<QLineEdit>("Num_Ac_Code");
    party->setFocus();
    // 999 is no account.
    type("999");
    // Nothing chosen: the focus comes back to the party.
    QString title;
    // Armed before Tab: the handler notes the dialog's title and closes the dialog with Escape.
    whenModal([&title](QWidget* dialog) {
        title = dialog->windowTitle();
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
    });
    // Tab out of an unknown code opens the party lookup.
    press(Qt::Key_Tab);
    // Waits until the handler has run and the dialog is gone before the focus is checked.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !title.isEmpty() && QApplication::activeModalWidget() == nullptr; }));
    reactivate();
    EXPECT_EQ(title, "Select Sales Party");
    EXPECT_EQ(focusName(), "Num_Ac_Code");
    // The sales party chosen from the list fills the code, the name and the due days.
    whenModal([](QWidget* dialog) {
        auto* list = dialog->findChild<QTableView*>("DataGrid1");
        ASSERT_NE(list, nullptr);
        // Return takes the list's first row, which here is CITY BLENDERS.
        QTest::keyClick(list, Qt::Key_Return);
    });
    // Enter on the still unknown 999 opens the lookup again.
    enter();
    reactivate();
    EXPECT_EQ(party->text(), QString::number(kParty));
    EXPECT_EQ(text("Lbl_Ac_Name"), "CITY BLENDERS");
    EXPECT_EQ(text("Num_Duedays"), "45");
    // Choosing the party moves on to the category.
    EXPECT_EQ(focusName(), "cmb_Category");
}

TEST_F(SalesWindow, F1PicksTheBroker) {
    open();
    altKey(Qt::Key_A);
    find<QLineEdit>("Txt_Broker")->setFocus();
    QString title;
    // The handler notes the title and takes the first row, here PRIME BROKERS.
    whenModal([&title](QWidget* dialog) {
        title = dialog->windowTitle();
        auto* list = dialog->findChild<QTableView*>("DataGrid1");
        ASSERT_NE(list, nullptr);
        QTest::keyClick(list, Qt::Key_Return);
    });
    // F1 on the broker box opens the broker lookup.
    press(Qt::Key_F1);
    reactivate();
    EXPECT_EQ(title, "Select Broker");
    EXPECT_EQ(text("Txt_Broker"), QString::number(kBroker));
    EXPECT_EQ(text("Lbl_Broker_Name"), "PRIME BROKERS");
    EXPECT_EQ(text("Txt_Brokerage"), "0.50");
    EXPECT_EQ(find<QComboBox>("CmbBrkg")->currentText(), "PKG");
    // The chosen broker fills in code, name, rate and basis, and the focus moves to the rate.
    EXPECT_EQ(focusName(), "Txt_Brokerage");
}

TEST_F(SalesWindow, ABillOfAConsignmentClosedByAnAccountSaleStays) {
    db().exec(
        "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type) "
        "VALUES (501, 'VALLEY ESTATE', 16, '0', 501, 4)");
    db().exec(
        "INSERT INTO Consignment (Co_Code, Co_Year, Vch_No, Vch, Arrival_Date, Code_Ac) "
        "VALUES (1, '04-05', 1, 'C1', ?, 501)",
        {data::dateValue(QDate(2004, 4, 2))});
    // The consignment's Con_Status row starts with an empty Ac_No.
    db().exec(
        "INSERT INTO Con_Status (Co_Code, Co_Year, Vch_No, Vch, Ac_No) VALUES (1, '04-05', 1, "
        "'C1', '')");
    db().exec(
        "INSERT INTO Item_Mast (Co_Code, Code_It, It_Code, Code_Gard, Code_Grad, Invoice, "
        "Per_Chest, PCo_Year, PVch_No, Flag, Category, Sl_Code, Pr_Code) "
        "VALUES (1, 90, 'VAL-CTC-CN9-30.0', 2, 2, 'CN9', ?, '04-05', 1, 1, 0, 15, 16)",
        {Money::val("30").toVariant()});
    db().exec(
        "INSERT INTO Consignment_Detl (Co_Code, Co_Year, Vch_No, Sr_No, Vch, Code_It, "
        "Chest_Qty, T_Qty) VALUES (1, '04-05', 1, 1, 'C1', 90, 5, 0)");
    vouchers::SalesBill b;
    b.Vch = "0001";
    b.Bill_Date = QDate(2004, 6, 1);
    b.Code_Ac = kParty;
    b.Sl_Code = 15;
    // Category 0 is Consignment, with the 4 % sales tax such a bill needs: 2 of the 5 chests of
    // lot 90, at 20.
    b.Category = 0;
    b.ST_Prc = Money::val("4");
    vouchers::SalesLine l;
    l.Code_It = 90;
    l.Pkg = 2;
    l.Rate = Money::val("20");
    l.Grad_Name = "-";
    l.Invoice = "-";
    l.Per_Chest = Money::val("30");
    b.lines = {l};
    ASSERT_TRUE(vouchers::saveSalesBill(db(), session.login(), b, vouchers::SalesMode::Add).ok());
    // Con_Status gets a non-empty Ac_No only after the bill is saved; it is the one change before
    // the delete.
    db().exec("UPDATE Con_Status SET Ac_No = 'AS/1'");
    open();
    const QStringList before = snapshot();
    // Delete asks first, then refuses even though the answer lets it go ahead: nothing changes,
    // and bill 0001 stays on screen.
    click("Cmd_Delete");
    EXPECT_EQ(messages.texts(),
              (QStringList{"Do You Want To Delete This Record", "You Can`t Delete This Record"}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(text("txt_Vch"), "0001");
}

// More chests than the lot has pending: the window says how many are pending and keeps the
// clerk on the cell, whether he leaves it by Enter or by Tab; a second line of the same lot
// counts the first line's chests as sold.
TEST_F(SalesWindow, ChestsAbovePendingSayHowManyArePending) {
    open();
    keyHeader();
    // A newline in the typed text ends the cell as Enter does, and a tab as Tab does.
    type(kLot1 + "\n");
    ASSERT_EQ(grid()->currentColumn(), int(FrmSales::ColPkg));
    // 12 left by Tab: the message comes and the focus goes back to the cell editor, and the waits
    // let both happen before the checks.
    type("12\t");
    ASSERT_TRUE(test::waitForMessages(messages));
    ASSERT_TRUE(test::waitForFocus("Txt_Flex"));
    EXPECT_EQ(messages.texts(), QStringList{"Pkg Cannot Be More Than Pending (10)"});
    EXPECT_EQ(messages.messages().last().title, "Sales");
    EXPECT_EQ(grid()->currentColumn(), int(FrmSales::ColPkg));
    EXPECT_EQ(grid()->editor()->text(), "");
    // 4 is taken.
    type("4\n");
    EXPECT_EQ(grid()->cell(1, FrmSales::ColPkg), "4");
    type("\n\n12\n");  // Short as it is, Rate
    ASSERT_TRUE(test::waitForFocus("cmd_adddtl"));
    // Enter on cmd_adddtl opens row 2.
    type("\n");
    ASSERT_TRUE(test::waitForRows(grid(), 2));

    type(kLot1 + "\n");
    // Row 1's 4 chests are counted: 10 − 4 = 6 pending.
    EXPECT_EQ(text("Lbl_Pending"), "Pending : 6");
    messages.clear();
    type("7\n");
    // 7 is refused with the count 6.
    EXPECT_EQ(messages.texts(), QStringList{"Pkg Cannot Be More Than Pending (6)"});
    EXPECT_EQ(focusName(), "Txt_Flex");
    type("6\n");
    EXPECT_EQ(grid()->cell(2, FrmSales::ColPkg), "6");
    EXPECT_EQ(grid()->currentColumn(), int(FrmSales::ColShort));
    // Since clear(), only the second refusal has been shown.
    EXPECT_EQ(messages.texts().size(), 1);
}

// The lot list shows whole lot codes and garden and grade names: every column is at least as
// wide as its texts, and the dialog shows every column without scrolling.
TEST_F(SalesWindow, TheLotListShowsWholeCodesAndNames) {
    buyLongNamedLots();
    open();
    keyHeader();
    // Texts wider than their columns are collected here; a non-empty list fails the test and names
    // them.
    QStringList cut;
    bool allShown = false;
    int rows = 0;
    test::whenModal([&](QWidget* dialog) {
        auto* list = dialog->findChild<QTableView*>("DataGrid1");
        if (list) {
            const QAbstractItemModel* m = list->model();
            // Five rows: the two SetUp lots and the three long-named ones.
            rows = m->rowCount();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c) {
                    const QString shown = m->index(r, c).data().toString();
                    // A column counts as wide enough when it has at least 6 pixels beyond the
                    // text's width in the list's font.
                    if (list->columnWidth(c) < list->fontMetrics().horizontalAdvance(shown) + 6)
                        cut << shown;
                }
            // Polls until the columns together fit in the list's visible width; a wait that runs
            // out leaves allShown false.
            allShown = test::waitFor([&] {
                int width = 0;
                for (int c = 0; c < m->columnCount(); ++c) width += list->columnWidth(c);
                return width <= list->viewport()->width();
            });
        }
        QTest::keyClick(list ? static_cast<QWidget*>(list) : dialog, Qt::Key_Escape);
    });
    // Q opens the lookup, and Escape then leaves it with nothing chosen.
    type("Q\n");
    reactivate();
    EXPECT_EQ(rows, 5);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(" | ").toStdString();
    EXPECT_TRUE(allShown);
    EXPECT_TRUE(grid()->isEditing());  // nothing chosen keeps the focus on the cell
}

// A broker and a brokerage without a brokerage date: the bill's date is the brokerage's, and
// the broker is credited.
TEST_F(SalesWindow, ABrokerageWithoutItsDateTakesTheBillDate) {
    open();
    keyHeader();
    keyLine(kLot1, "3", "", "12");  // 60.0 kg
    ASSERT_EQ(focusName(), "cmd_adddtl");
    // Tab leaves the grid for the charges.
    type("\t");
    ASSERT_EQ(focusName(), "Txt_Prc_Less");
    type("\n\n\n");  // % Less., Delivery, Other Charges
    ASSERT_EQ(focusName(), "Txt_ST_Prc");
    type("\n\n\n\n");  // Sales Tax %, C.S.T. %, Surcharge %, Add/Less
    ASSERT_EQ(focusName(), "Txt_Broker");
    type(QString::number(kBroker) + "\n");
    ASSERT_EQ(focusName(), "Txt_Brokerage");
    type("\n\n");  // the broker's rate and basis
    ASSERT_EQ(focusName(), "dtp_Brdate");
    // The brokerage date box starts empty.
    EXPECT_EQ(text("dtp_Brdate"), "");
    type("\n");
    ASSERT_EQ(focusName(), "Cmd_Save");
    type("\n");
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    // After the save, the empty date shows the bill date, 31-03-2005.
    EXPECT_EQ(text("dtp_Brdate"), "31-03-2005");

    const auto sales = db().rows("SELECT Bill_No, Bill_Date, Bk_Date, Bk_Amt FROM Sales");
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(data::toDate(sales[0].value("Bk_Date")), QDate(2005, 3, 31));
    EXPECT_EQ(data::toDate(sales[0].value("Bk_Date")), data::toDate(sales[0].value("Bill_Date")));
    // 60.0 kg at the broker's 0.50 is 30.00, and the same amount is credited to the broker.
    EXPECT_EQ(Money::fromVariant(sales[0].value("Bk_Amt")).toString(2), "30.00");
    const auto broker =
        db().rows("SELECT Amt, Sign FROM Ledr_Data WHERE Type = 4 AND Vch_No = ? AND Code_Ac = ?",
                  {sales[0].value("Bill_No"), kBroker});
    ASSERT_EQ(broker.size(), 1u);
    EXPECT_EQ(Money::fromVariant(broker[0].value("Amt")).toString(2), "30.00");
    EXPECT_EQ(data::toInt(broker[0].value("Sign")), 1);
}

// A bill date outside the year left by Tab, or with &Save pressed on it, says so once and
// stays to be typed again; nothing is saved.
TEST_F(SalesWindow, ARefusedBillDateLeftByTabOrSaveIsTypedAgain) {
    open();
    altKey(Qt::Key_A);
    type("\n");
    ASSERT_EQ(focusName(), "dtp_Bill_Date");
    const QString refused = "Bill Date Must Be Within The Year 01-04-2004 To 31-03-2005";
    // 02-04-2005 is refused when left by Tab too, with the same message.
    type("02042005\t");
    ASSERT_TRUE(test::waitForMessages(messages));
    ASSERT_TRUE(test::waitForFocus("dtp_Bill_Date"));
    EXPECT_EQ(messages.texts(), QStringList{refused});
    // A date inside the year, left by Tab, is taken.
    type("01062004\t");
    ASSERT_TRUE(test::waitForFocus("Num_Ac_Code"));
    EXPECT_EQ(find<QDateEdit>("dtp_Bill_Date")->date(), QDate(2004, 6, 1));

    find<QDateEdit>("dtp_Bill_Date")->setFocus();
    ui::focusBox(find<QDateEdit>("dtp_Bill_Date"));
    // 05-04-2005 is typed, then &Save is pressed while the box still holds it: refused with the
    // same message, still in ADD, and nothing saved.
    type("05042005");
    altKey(Qt::Key_S);  // &Save
    ASSERT_TRUE(test::waitForFocus("dtp_Bill_Date"));
    EXPECT_EQ(messages.texts(), (QStringList{refused, refused}));
    EXPECT_EQ(w->mode(), "ADD");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Sales"), 0);
    // 30 March 2005 is taken by Enter, and no third message comes.
    type("30032005\n");
    EXPECT_EQ(find<QDateEdit>("dtp_Bill_Date")->date(), QDate(2005, 3, 30));
    EXPECT_EQ(focusName(), "Num_Ac_Code");
    EXPECT_EQ(messages.texts().size(), 2);
}

// A stored bill whose date no longer lies within the year (the year's dates were changed):
// Save is refused by the core with its message, and the date box takes the date again.
TEST_F(SalesWindow, ABillDateOutsideTheYearRefusedBySaveIsTypedAgain) {
    const qint64 billNo = storedBill("0001", {{lotCode(kLot1), 2, "10.00"}});  // 01-06-2004
    open();
    // The year's start moves to 01-07-2004 after the window opened, so the stored bill of
    // 01-06-2004 lies outside it.
    session.login().Op_Date = QDate(2004, 7, 1);
    altKey(Qt::Key_G);  // Chan&ge
    ASSERT_EQ(w->mode(), "CHANGE");
    // The store refuses the save with its own wording, and the focus goes to the bill date.
    altKey(Qt::Key_S);  // &Save
    ASSERT_TRUE(test::waitForFocus("dtp_Bill_Date"));
    EXPECT_EQ(messages.texts(), QStringList{"Bill Date Is Not Within The Year"});
    EXPECT_EQ(w->mode(), "CHANGE");
    // 15 July 2004 lies inside the changed year.
    type("15072004\n");
    ASSERT_EQ(focusName(), "Num_Ac_Code");
    // The second save goes through and stores the typed date; the first refusal stays the only
    // message.
    altKey(Qt::Key_S);
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(data::toDate(db().scalar("SELECT Bill_Date FROM Sales WHERE Bill_No = ?", {billNo})),
              QDate(2004, 7, 15));
    EXPECT_EQ(messages.texts().size(), 1);
}

// The lot cell: what was typed opens the lookup at it, and a code that only one lot begins
// with is taken at once (no list, so the next Enter cannot pick another lot).
TEST_F(SalesWindow, ALotTypedInPartIsTakenWhenItIsTheOnlyOne) {
    open();
    keyHeader();
    // Lower-case xy begins only kLot2, so Enter takes that lot without a list.
    type("xy");
    enter();
    EXPECT_EQ(grid()->cell(1, FrmSales::ColItemCode), kLot2);
    EXPECT_EQ(grid()->cell(1, FrmSales::ColKg), "25.0");
    EXPECT_EQ(grid()->currentColumn(), int(FrmSales::ColPkg));
    // No message is shown.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
}
