/*
 * Drives the stock damage, sales return and purchase return windows by keystrokes and checks focus
 * order, computed cells and totals, saved rows, lot balances and ledger postings. The StockWindows
 * fixture builds one company with a supplier and a buyer, two gardens and two grades, a purchase
 * of two lots and a sale of 5 chests from the first lot, so lot 1 starts with 5 chests pending and
 * lot 2 with 8. open<Window>() starts a watchdog against dialogs left open, then shows the window
 * on a fixed today date. The last two tests check that the form registry opens each window and
 * that a buyer typed as supplier opens the supplier list.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/session.h"
#include "data/money.h"
#include "support/test_database.h"
#include "ui/app/form_registry.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/messages.h"
#include "ui/vouchers/frm_purchasereturn.h"
#include "ui/vouchers/frm_salesreturn.h"
#include "ui/vouchers/frm_stok_aduj.h"
#include "vouchers/purchase_store.h"
#include "vouchers/sales_store.h"
#include "vouchers/stock_balance.h"
#include "window_test_support.h"

using namespace quill;
using data::Money;
using test::focusName;

namespace {

// These are the item codes the purchase's two lines are stored under; lotCode looks them up in
// Item_Mast.
const QString kLot1 = "ABC-BOP-INV1-20.0";  // 10 chests of 20.0 kg
const QString kLot2 = "XYZ-CTC-INV2-25.0";  // 8 chests of 25.0 kg

// type, press and enter all send keys to whatever widget has focus, so each test depends on focus
// being where the previous key left it.
void type(const QString& keys) { test::typeKeys(keys); }
void press(int key) { QTest::keyClick(test::focused(), Qt::Key(key)); }
void enter() { press(Qt::Key_Return); }

// Each test gets a new database, session and window; w stays null until open() is called.
struct StockWindows : ::testing::Test {
    test::TestDatabase database{data::Dialect::SQLite};
    app::Session session{database.db(), data::DataFolder(database.folder())};
    std::unique_ptr<ui::VoucherForm> w;
    ui::MessageRecorder messages;
    QTimer watchdog;
    // Counts consecutive 50 ms watchdog ticks during which a modal widget is up; it falls back to
    // 0 on any tick without one.
    int modalTicks = 0;
    data::Database& db() { return database.db(); }

    void SetUp() override {
        app::LoginInfo& l = session.login();
        l.Co_Code = 1;
        l.Co_Name = "TEST TRADERS";
        l.Co_Year = "04-05";
        l.Op_Date = QDate(2004, 4, 1);
        l.Cl_Date = QDate(2005, 3, 31);
        l.Uid = 1;
        l.Usr_Name = "ADMINISTRATOR";
        db().exec(
            "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) VALUES "
            "(1, '04-05', 'TEST TRADERS', ?, ?)",
            {data::dateValue(l.Op_Date), data::dateValue(l.Cl_Date)});
        // Mcode is set to the account code. 101 with Ac_Type 3 is the purchase's supplier and 201
        // with Ac_Type 2 the sale's buyer, which the last test relies on.
        auto account = [&](int code, const char* name, int group, int type) {
            db().exec(
                "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, "
                "Duedays, City) VALUES (?, ?, ?, '0', ?, ?, 30, 'KOLKATA')",
                {code, QString(name), group, code, type});
        };
        account(101, "HILL ESTATES", 5, 3);
        account(201, "CITY BLENDERS", 7, 2);
        db().exec(
            "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (1, 'ABC', "
            "'ABC ESTATE')");
        db().exec(
            "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (2, 'XYZ', "
            "'XYZ GARDEN')");
        db().exec(
            "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (1, 'BOP', "
            "'BROKEN ORANGE PEKOE')");
        db().exec(
            "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (2, 'CTC', "
            "'CRUSH TEAR CURL')");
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
        // Lot 1 is 10 chests of 20.0 kg at 10.00, lot 2 is 8 chests of 25.0 kg at 12.00.
        p.lines = {line("ABC", "BOP", "INV1", 10, "20.0", "10.00"),
                   line("XYZ", "CTC", "INV2", 8, "25.0", "12.00")};
        // The first lot came 2.0 kg short: a damage may charge that much.
        p.lines[0].Short = Money::val("2.0");
        ASSERT_TRUE(vouchers::savePurchase(db(), l, p, vouchers::PurchaseMode::Add).ok());
        // 5 chests of the first lot sold on bill "S1".
        vouchers::SalesBill b;
        b.Vch = "S1";
        b.Bill_Date = QDate(2004, 5, 20);
        b.Code_Ac = 201;
        b.Sl_Code = 17;
        b.Category = 1;
        b.Chl_Date = b.Bill_Date;
        vouchers::SalesLine sl;
        // The sale names lot 1 by its Item_Mast code, which exists only after savePurchase above
        // has succeeded.
        sl.Code_It = lotCode(kLot1);
        sl.Pkg = 5;
        sl.Rate = Money::val("12.00");
        sl.Grad_Name = "-";
        sl.Invoice = "-";
        sl.Per_Chest = Money::val("1");
        b.lines = {sl};
        const auto r = vouchers::saveSalesBill(db(), l, b, vouchers::SalesMode::Add);
        // On failure the store's error message is printed so the cause is visible.
        ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    }

    // The watchdog fails the test and closes any modal widget that stays up for more than 40
    // ticks, about two seconds; tests expecting a dialog close it sooner through whenModal. The
    // fixed today date falls inside the company year, and the size keeps the grid columns in view.
    template <class Window>
    void open() {
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            modalTicks = modal ? modalTicks + 1 : 0;
            if (modal && modalTicks > 40) {
                ADD_FAILURE() << "unexpected dialog " << modal->windowTitle().toStdString();
                modal->close();
                modalTicks = 0;
            }
        });
        watchdog.start(50);
        w = std::make_unique<Window>(session);
        w->setToday(QDate(2004, 6, 15));
        w->resize(1250, 820);
        ASSERT_TRUE(test::showWindow(w.get()));
    }
    qint64 lotCode(const QString& itCode) {
        return data::toInt(
            db().scalar("SELECT Code_It FROM Item_Mast WHERE It_Code = ?", {itCode}));
    }
    // The result of lotBalance is dereferenced without a check, so the lot must exist.
    qint64 pending(const QString& itCode) {
        return vouchers::lotBalance(db(), 1, lotCode(itCode))->pending();
    }
    // Returns the first column of the first row as a number, so it serves for COUNT queries and
    // for reading a single stored value.
    qint64 count(const QString& sql) { return data::toInt(db().scalar(sql)); }
    // Looks for a line edit of that name first, then a label; returns an empty string when neither
    // exists.
    QString text(const QString& name) const {
        if (auto* e = w->findChild<QLineEdit*>(name)) return e->text();
        if (auto* l = w->findChild<QLabel*>(name)) return l->text();
        return QString();
    }
    void altKey(int key) { test::pressAccessKey(w.get(), Qt::Key(key)); }
    // A grid line is entered in the order item code, chests, short kg, rate, each followed by
    // Return to move to the next cell.
    void keyLine(const QString& itCode, const QString& pkg, const QString& shortKg,
                 const QString& rate) {
        type(itCode);
        enter();
        type(pkg);
        enter();
        type(shortKg);
        enter();
        type(rate);
        enter();
    }
    // Saves a picture of the window only when QUILL_SCREENSHOT_DIR is set; otherwise it does
    // nothing.
    void screenshot(const char* file) {
        const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        ASSERT_TRUE(w->grab().save(QDir(dir).filePath(file)));
    }
};

}  // namespace

// Alt+A starts a new voucher and Alt+S saves it. The line's net 41.5 kg at rate 100 gives an
// amount of 4150.00, shown in the total label with grouping as 4,150.00. After saving, lot 1 has
// 10 - 5 - 2 = 3 chests pending.
TEST_F(StockWindows, ADamageEnteredByKeysTakesTheChestsOut) {
    open<ui::FrmStok_Aduj>();
    EXPECT_EQ(w->windowTitle(), "Stock Damage");
    EXPECT_EQ(text("Lbl_Record"), "No Record Exist");
    altKey(Qt::Key_A);
    ASSERT_EQ(w->mode(), "ADD");
    ASSERT_EQ(focusName(), "txt_Vch");
    enter();
    ASSERT_EQ(focusName(), "dtp_Vch_Date");
    enter();
    ASSERT_EQ(focusName(), "cmb_Category");
    enter();  // "Resale": a purchase is the source
    ASSERT_EQ(focusName(), "txt_Con");
    type("0001");
    enter();
    EXPECT_EQ(text("txt_Convch"), "1");
    ASSERT_EQ(focusName(), "txt_Ref_No");
    enter();
    enter();
    ASSERT_EQ(focusName(), "MSF1");
    keyLine(kLot1, "2", "1.5", "100");
    ASSERT_EQ(focusName(), "cmd_adddtl");
    EXPECT_EQ(w->grid()->cell(1, ui::SalesColumns::ColNet), "41.5");
    EXPECT_EQ(w->grid()->cell(1, ui::SalesColumns::ColAmount), "4150.00");
    EXPECT_EQ(text("Lbl_Amount"), "4,150.00");
    screenshot("stock-damage.png");
    altKey(Qt::Key_S);
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Stok_Aduj_Detl"), 1);
    EXPECT_EQ(pending(kLot1), 3);  // 10 in, 5 sold, 2 damaged
    EXPECT_EQ(text("Lbl_Record"), "Record 1 of 1");
    // Change: the line's own chests count as pending again (3 left + 2).
    altKey(Qt::Key_G);
    ASSERT_EQ(w->mode(), "CHANGE");
    EXPECT_EQ(w->grid()->cell(1, ui::SalesColumns::ColPending), "5");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
}

// Lot 1 has only 5 chests pending, so entering 6 chests is refused with a message naming the lot
// and the pending count; the test waits until the recorder holds a message.
TEST_F(StockWindows, MoreChestsThanPendingAreRefusedNamingTheLot) {
    open<ui::FrmStok_Aduj>();
    altKey(Qt::Key_A);
    enter();
    enter();
    enter();
    type("0001");
    enter();
    enter();
    enter();
    ASSERT_EQ(focusName(), "MSF1");
    type(kLot1);
    enter();
    type("6");
    enter();
    ASSERT_TRUE(test::waitForMessages(messages));
    EXPECT_EQ(messages.lastText(), "Lot ABC-BOP-INV1-20.0: Pkg Cannot Be More Than Pending (5)");
}

// A return against bill S1 from the buyer: 3 chests of 20.0 kg less 1 kg short is 59.0 kg, at
// 12.00 that is 708.00. The returned chests bring lot 1 back from 5 to 8 pending.
TEST_F(StockWindows, ASalesReturnEnteredByKeysCreditsTheParty) {
    open<ui::FrmSalesreturn>();
    EXPECT_EQ(w->windowTitle(), "Sales Return");
    altKey(Qt::Key_A);
    ASSERT_EQ(focusName(), "txt_Vch");
    enter();
    ASSERT_EQ(focusName(), "dtp_Bill_Date");
    enter();
    ASSERT_EQ(focusName(), "Txt_Ac_Code");
    type("201");
    enter();
    EXPECT_EQ(text("Lbl_Ac_Name"), "CITY BLENDERS");
    ASSERT_EQ(focusName(), "cmb_Category");
    enter();
    ASSERT_EQ(focusName(), "txt_Chl_No");
    type("S1");
    // Six Returns pass the fields between the challan number and the salesman code, which this
    // test leaves at their defaults.
    for (int i = 0; i < 6; ++i) enter();
    ASSERT_EQ(focusName(), "Txt_Sl_Code");
    type("17");
    enter();
    ASSERT_EQ(focusName(), "MSF1");
    keyLine(kLot1, "3", "1", "12");
    EXPECT_EQ(text("Lbl_Tot_Amt"), "708.00");  // 59.0 kg at 12.00
    screenshot("sales-return.png");
    altKey(Qt::Key_S);
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(pending(kLot1), 8);
    // Amounts are stored as Money raw values, so the expected amount is converted the same way
    // before comparing.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Type = 6 AND Code_Ac = 201 AND Sign = 1 "
                    "AND Amt = " +
                    QString::number(Money::val("708").raw())),
              1);
    // The signed sum of every ledger row is 0, so the purchase, the sale and the return are all
    // posted in balance.
    EXPECT_EQ(count("SELECT CAST(SUM(Sign * Amt) AS BIGINT) FROM Ledr_Data"), 0);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
}

TEST_F(StockWindows, APurchaseReturnEnteredByKeysDebitsTheSupplier) {
    open<ui::FrmPurchasereturn>();
    EXPECT_EQ(w->windowTitle(), "Purchase Return");
    altKey(Qt::Key_A);
    ASSERT_EQ(focusName(), "txt_Vch");
    enter();
    enter();
    ASSERT_EQ(focusName(), "Txt_Ac_Code");
    type("101");
    enter();
    EXPECT_EQ(text("Lbl_Ac_Name"), "HILL ESTATES");
    enter();  // category
    ASSERT_EQ(focusName(), "txt_Chl_No");
    type("0001");
    for (int i = 0; i < 6; ++i) enter();
    ASSERT_EQ(focusName(), "Txt_Pr_Code");
    type("16");
    enter();
    ASSERT_EQ(focusName(), "MSF1");
    keyLine(kLot2, "2", "0.5", "10");
    EXPECT_EQ(text("Lbl_Tot_Amt"), "495.00");  // 49.5 kg at 10.00
    screenshot("purchase-return.png");
    altKey(Qt::Key_S);
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(pending(kLot2), 6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Type = 5 AND Code_Ac = 101 AND Sign = -1 "
                    "AND Amt = " +
                    QString::number(Money::val("495").raw()) + " AND P_Code = 16"),
              1);
    // count() returns the single value read, so this compares the saved Pr_Code, not a number of
    // rows.
    EXPECT_EQ(count("SELECT Pr_Code FROM Purchase_Return"), 16);
    EXPECT_EQ(text("Txt_Pr_Code"), "16");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
}

// Each window is found in the form registry by its object name and built with an empty mode and no
// parent; the window's own object name and title must match.
TEST_F(StockWindows, TheTransactionMenuEntriesOpenTheWindows) {
    for (const auto& [name, title] :
         {std::pair{"FrmStok_Aduj", "Stock Damage"}, std::pair{"FrmSalesreturn", "Sales Return"},
          std::pair{"FrmPurchasereturn", "Purchase Return"}}) {
        const ui::FormFactory factory = ui::findForm(name);
        ASSERT_TRUE(bool(factory)) << name;
        std::unique_ptr<QWidget> window(factory(session, {name, QString(), QString()}, nullptr));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName(), name);
        EXPECT_EQ(window->windowTitle(), title);
    }
}

// 201 is the buyer, so typing it in the supplier box and pressing Return opens a list dialog
// instead of accepting it. The handler records the list's title and closes it without a choice.
TEST_F(StockWindows, ABuyerTypedAsTheSupplierOpensTheSupplierList) {
    open<ui::FrmPurchasereturn>();
    altKey(Qt::Key_A);
    enter();
    enter();
    ASSERT_EQ(focusName(), "Txt_Ac_Code");
    type("201");
    QString listTitle;
    test::whenModal([&listTitle](QWidget* dialog) {
        listTitle = dialog->windowTitle();
        dialog->close();
    });
    enter();
    ASSERT_TRUE(test::waitFor([&] { return !listTitle.isEmpty(); }));
    // The window is made active again after the closed list so the focus check sees its focus
    // widget.
    test::reactivate(w.get());
    // Nothing chosen: the focus stays in the party box.
    EXPECT_TRUE(test::waitForFocus("Txt_Ac_Code"));
    EXPECT_EQ(w->mode(), "ADD");
}
