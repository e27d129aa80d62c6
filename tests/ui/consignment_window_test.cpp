// The consignment and account-sale windows driven by keys, with rows read back from a real
// SQLite database; pictures of both go to QUILL_SCREENSHOT_DIR when it is set.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/session.h"
#include "gst/gst_account_sales.h"
#include "gst/gst_masters.h"
#include "support/test_database.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/messages.h"
#include "ui/vouchers/frm_con_status.h"
#include "ui/vouchers/frm_consignment.h"
#include "vouchers/consignment.h"
#include "vouchers/sales_store.h"
#include "window_test_support.h"

using namespace quill;
using data::Money;

namespace {

class ConsignmentWindows : public ::testing::Test {
  protected:
    // Created anew for every test; the session is built on its database, so it is created first.
    std::unique_ptr<test::TestDatabase> database;
    std::unique_ptr<app::Session> sessionPtr;
    // Collects the texts of messages the windows raise, so tests can assert on them or require
    // that there were none.
    ui::MessageRecorder messages;

    data::Database& db() { return database->db(); }
    app::Session& session() { return *sessionPtr; }

    // Each test starts with a login for company 1, year 04-05, a Comp_Mast row matching it,
    // consignor 501, buyer 201, garden VAL (code 2) and grades BOP (1) and CTC (2).
    void SetUp() override {
        database = std::make_unique<test::TestDatabase>(data::Dialect::SQLite);
        ASSERT_TRUE(database->available());
        sessionPtr =
            std::make_unique<app::Session>(database->db(), data::DataFolder(database->folder()));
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
            "'04-05', 'TEST TRADERS', ?, ?)",
            {data::dateValue(login.Op_Date), data::dateValue(login.Cl_Date)});
        // Each account gets Mcode equal to its code, status '0' and 30 due days.
        auto account = [&](int code, const char* name, int group, int type, const char* city) {
            db().exec(
                "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, "
                "Duedays, City) VALUES (?, ?, ?, '0', ?, ?, 30, ?)",
                {code, QString(name), group, code, type, QString(city)});
        };
        account(501, "VALLEY TEA ESTATE", 16, 4, "DIBRUGARH");
        account(201, "CITY BLENDERS", 7, 2, "KOLKATA");
        db().exec(
            "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (2, 'VAL', 'VALLEY "
            "TEA ESTATE')");
        db().exec(
            "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (1, 'BOP', 'BROKEN "
            "ORANGE PEKOE')");
        db().exec(
            "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (2, 'CTC', 'CRUSH "
            "TEAR CURL')");
    }

    // A missing child records a failure but still returns nullptr, so the test goes on.
    template <class T = QWidget>
    T* get(QWidget* w, const QString& name) {
        T* found = w->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // A label is tried before a line edit, so if both share a name the label's text is returned.
    QString text(QWidget* w, const QString& name) {
        if (auto* l = w->findChild<QLabel*>(name)) return l->text();
        if (auto* e = w->findChild<QLineEdit*>(name)) return e->text();
        ADD_FAILURE() << "no box " << name.toStdString();
        return {};
    }
    // Reads the first column of a query's first row as an integer, for counts, sums and codes.
    qint64 value(const QString& sql, const QVariantList& params = {}) {
        return data::toInt(db().scalar(sql, params));
    }
    // Screenshots are skipped quietly when QUILL_SCREENSHOT_DIR is unset; when it is set, a failed
    // save stops the test.
    void picture(QWidget* w, const QString& name) {
        const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        ASSERT_TRUE(w->grab().save(QDir(dir).filePath(name)));
    }

    // Consignment 1 through the core and all its chests sold on a consignment bill.
    void storeSoldConsignment() {
        vouchers::Consignment c;
        c.Vch = "0001";
        c.Arrival_Date = QDate(2004, 4, 10);
        c.Code_Ac = 501;
        c.Desp_From = "DIBRUGARH";
        c.Desp_To = vouchers::consignmentReceivingPlace();
        c.Transport = "ASSAM ROADWAYS";
        c.Cn_No = "AR-5521";
        c.Cn_Date = QDate(2004, 4, 4);
        c.Freight = Money::val("1450");
        c.Claim = Money::val("320");
        c.Gard_Code = "VAL";
        vouchers::ConsignmentRow a;
        a.Grad_Code = "CTC";
        a.Invoice = "V-1107";
        a.Pkg = 20;
        a.Kg = Money::val("32.5");
        a.T_Qty = Money::val("4.5");
        // The second row copies the first and then overrides every field that differs, clearing
        // T_Qty.
        vouchers::ConsignmentRow b = a;
        b.Grad_Code = "BOP";
        b.Invoice = "V-1108";
        b.Pkg = 12;
        b.Kg = Money::val("30");
        b.T_Qty = Money();
        c.rows = {a, b};
        const auto saved =
            vouchers::saveConsignment(db(), session().login(), c, vouchers::ConsignmentMode::Add);
        ASSERT_TRUE(saved.ok()) << saved.error->message.toStdString();
        vouchers::SalesBill bill;
        bill.Vch = "S0001";
        bill.Bill_Date = QDate(2004, 5, 12);
        bill.Code_Ac = 201;
        bill.Sl_Code = 17;
        bill.Category = 0;
        bill.ST_Prc = Money::val("4");
        bill.Chl_Date = bill.Bill_Date;
        for (int i = 0; i < 2; ++i) {
            // The rows come from the saved result, which carries the Code_It and Code_Grad that
            // the input rows never set.
            const auto& row = saved.saved.rows[size_t(i)];
            vouchers::SalesLine l;
            l.Code_It = row.Code_It;
            // For the first row this gives VAL-CTC-V-1107-32.5, the code the account-sale window
            // lists.
            l.It_Code = "VAL-" + row.Grad_Code + "-" + row.Invoice + "-" + row.Kg.toString(1);
            l.Code_Gard = saved.saved.Code_Gard;
            l.Code_Grad = row.Code_Grad;
            l.Invoice = row.Invoice;
            l.Gard_Name = "VALLEY TEA ESTATE";
            l.Grad_Name = row.Grad_Code == "CTC" ? "CRUSH TEAR CURL" : "BROKEN ORANGE PEKOE";
            l.Pkg = row.Pkg;
            l.Per_Chest = row.Kg;
            // The rates make line values of 650 kg × 142.50 = 92,625.00 and 360 kg × 128.00 =
            // 46,080.00.
            l.Rate = Money::val(i == 0 ? "142.50" : "128.00");
            bill.lines.push_back(l);
        }
        const auto sold =
            vouchers::saveSalesBill(db(), session().login(), bill, vouchers::SalesMode::Add);
        ASSERT_TRUE(sold.ok()) << "[" << sold.error->message.toStdString() << "] "
                               << sold.error->field.toStdString();
    }
};

}  // namespace

// Each window test builds on the fixture's fresh SQLite database, so the consignment number, the
// record count and the row counts below all start from zero.
TEST_F(ConsignmentWindows, AConsignmentEnteredByKeysIsSaved) {
    auto w = std::make_unique<ui::FrmConsignmaent>(session());
    w->setToday(QDate(2004, 4, 12));
    w->resize(1200, 760);
    ASSERT_TRUE(test::showWindow(w.get()));
    EXPECT_EQ(w->windowTitle(), "Consignment");
    // No consignment exists yet, so the scan label shows zero of zero before any key is pressed.
    EXPECT_EQ(text(w.get(), "Lbl_ScanCode"), "Record 0 of 0");
    auto* grid = get<QTableWidget>(w.get(), "MSF1");
    ASSERT_EQ(grid->columnCount(), 14);
    EXPECT_EQ(grid->horizontalHeaderItem(12)->text(), "Total Short Kg");
    // The lookup serves only as an existence check: get records a failure when the button is
    // missing, and the returned pointer is ignored.
    get<QPushButton>(w.get(), "Cmd_AccountSale");

    // Alt+A starts a new record: the window proposes number 0001, puts the cursor in the number
    // box and fills the despatch-to place from the receiving place the core library reports.
    test::pressAccessKey(w.get(), Qt::Key_A);
    ASSERT_EQ(w->mode(), "ADD");
    EXPECT_EQ(test::focusName(), "txt_Vch");
    EXPECT_EQ(text(w.get(), "txt_Vch"), "0001");
    EXPECT_EQ(text(w.get(), "txt_Desp_To"), vouchers::consignmentReceivingPlace());
    // Enter keeps the proposed number, then date 10-04-2004 and account 501 are typed, which
    // brings up the consignor's name from Acct_Mast.
    test::typeKeys("\n10-04-2004\n501\n");
    EXPECT_EQ(text(w.get(), "Lbl_AcName"), "VALLEY TEA ESTATE");
    test::typeKeys("ve/77\n\ndibrugarh\n\nassam roadways\nar-5521\n04042004\n");
    // The note date was typed as 04042004 with no separators and is shown back as 04-04-2004.
    EXPECT_EQ(text(w.get(), "dtp_Cn_Date"), "04-04-2004");
    EXPECT_EQ(test::focusName(), "txt_Freight");
    test::typeKeys("1450\n");
    // Freight is reformatted to two decimals once Enter leaves the box.
    EXPECT_EQ(text(w.get(), "txt_Freight"), "1450.00");
    EXPECT_EQ(text(w.get(), "txt_fr_code"), "3");
    test::typeKeys("\n\n320\n\n\n\n32\n");
    EXPECT_EQ(text(w.get(), "txt_cl_code"), "4");
    // The 1006 typed here equals the net weight the two grid lines later add up to, checked
    // against lbl_Net below.
    test::typeKeys("1006\n\nval\n");
    EXPECT_EQ(text(w.get(), "Lbl_GardName"), "VALLEY TEA ESTATE");
    ASSERT_EQ(test::focusName(), "MSF1");
    // Enter opens a filled cell and Enter leaves it: "Total Short Kg" is filled by the
    // shortages.
    test::typeKeys("ctc\nv-1107\n20\n32.5\n2\n2\n\n\n");
    EXPECT_EQ(test::focusName(), "cmd_adddtl");
    ui::GridEditor* g = w->grid();
    // Column 13 is the line's net: 20 chests of 32.5 kg give 650.0, less the 4.0 in column 12,
    // which leaves 646.0.
    EXPECT_EQ(g->cell(1, 12), "4.0");
    EXPECT_EQ(g->cell(1, 13), "646.0");
    // The second line, 12 BOP chests of 30 kg, has no shortage, so its net is the full 360.0.
    test::typeKeys("\nbop\nv-1108\n12\n30\n\n\n\n\n\n\n");
    EXPECT_EQ(test::focusName(), "cmd_adddtl");
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(text(w.get(), "lbl_Pkg"), "32");
    // Packages 20 + 12 = 32 and net 646.0 + 360.0 = 1006.0.
    EXPECT_EQ(text(w.get(), "lbl_Net"), "1006.0");
    test::pressAccessKey(w.get(), Qt::Key_S);
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    // A save that raises any message counts as a failure, even when the mode has changed back to
    // VIEW.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(text(w.get(), "Lbl_ScanCode"), "Record 1 of 1");

    EXPECT_EQ(value("SELECT COUNT(*) FROM Consignment WHERE Vch = '0001' AND Code_Ac = 501"), 1);
    // One item master row is expected for each consignment line, tagged with purchase voucher 1.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Item_Mast WHERE Category = 0 AND PVch_No = 1"), 2);
    EXPECT_EQ(value("SELECT SUM(Chest_Qty) FROM Consignment_Detl"), 32);
    EXPECT_EQ(value("SELECT TChest_Qty FROM Consignment_Detl WHERE Sr_No = 1"), 2);
    EXPECT_EQ(value("SELECT Tot_Chest FROM Con_Status WHERE Vch_No = 1"), 32);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Con_Status_Detl WHERE Sign1 = 'Y'"), 2);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Ledr_Data WHERE Type = 1"), 4);
    // Nothing has been sold at this point, so all 32 chests are still pending.
    EXPECT_EQ(value("SELECT SUM(Tot_Qty - Tot_Sal_Qty) FROM Pending_Item"), 32);
    picture(w.get(), "consignment.png");

    // Delete asks and takes it all away.
    messages.clear();
    test::pressAccessKey(w.get(), Qt::Key_D);
    EXPECT_EQ(messages.lastText(), "Do You Want To Delete This Record");
    EXPECT_EQ(value("SELECT COUNT(*) FROM Consignment"), 0);
    // Deletion also removes the two item masters that saving the consignment created.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Item_Mast"), 0);
}

// The account sale is made against the consignment that storeSoldConsignment has stored and fully
// billed.
TEST_F(ConsignmentWindows, AnAccountSaleMadeByKeysAndDeleted) {
    storeSoldConsignment();
    auto w = std::make_unique<ui::FrmCon_Status>(session());
    w->setToday(QDate(2004, 5, 20));
    w->resize(1200, 760);
    ASSERT_TRUE(test::showWindow(w.get()));
    EXPECT_EQ(w->windowTitle(), "A/C Sales");
    auto* sales = get<QTableWidget>(w.get(), "MsfD");
    ASSERT_EQ(sales->rowCount(), 2);
    // The first line's item code is the one storeSoldConsignment built from garden, grade, invoice
    // and weight per chest.
    EXPECT_EQ(sales->item(0, 0)->text(), "VAL-CTC-V-1107-32.5");
    // The line value is 20 × 32.5 kg × 142.50 = 92,625.00, shown with the Indian digit grouping
    // the window uses.
    EXPECT_EQ(sales->item(0, 10)->text(), "92,625.00");
    // The total adds 92,625.00 and 12 × 30 × 128.00 = 46,080.00 to give 1,38,705.00; less 1,450.00
    // freight and plus 320.00 claim this is 1,37,575.00.
    EXPECT_EQ(text(w.get(), "lbl_Pkg"), "32");
    // 1450 freight less, 320 claim added.
    EXPECT_EQ(text(w.get(), "lbl_Total"), "1,37,575.00");
    // Keys are sent only once the window reports its completion state as shown, so the steps below
    // do not race its loading.
    ASSERT_TRUE(test::waitFor([&] { return w->completeShown(); }));

    test::pressAccessKey(w.get(), Qt::Key_A);
    ASSERT_EQ(w->mode(), "ADD") << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(test::focusName(), "txt_acno");
    // The account-sale date defaults to the date given through setToday.
    EXPECT_EQ(text(w.get(), "dtp_acDate"), "20-05-2004");
    // The number is typed in lower case and is stored as AS0120, as the query after the save
    // shows.
    test::typeKeys("as0120\n\n");
    ASSERT_EQ(test::focusName(), "MSF1");
    // A deduction: brokerage 14, 1850.
    get<QPushButton>(w.get(), "Cmd_Less")->setFocus();
    test::typeKeys("\n");
    ASSERT_TRUE(test::waitForFocus("MSF1"));
    // Account 14 and amount 1850 are entered as the deduction.
    test::typeKeys("14\n1850\n");
    // 1,37,575.00 less the 1,850.00 deduction gives 1,35,725.00.
    EXPECT_EQ(text(w.get(), "lbl_Total"), "1,35,725.00");
    test::pressAccessKey(w.get(), Qt::Key_S);
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(data::text(db().scalar("SELECT Ac_No FROM Con_Status WHERE Vch_No = 1")), "AS0120");
    // Only the deduction's two ledger rows have an empty key.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Ledr_Data WHERE Type = 2 AND COALESCE(Key, '') = ''"), 2);
    EXPECT_EQ(value("SELECT Sr_No FROM Con_Status_Detl WHERE Code_Ac = 14"), 2);
    picture(w.get(), "account-sale.png");

    // An automatic line cannot be deleted here.
    w->findChild<QPushButton*>("Cmd_Change")->click();
    ASSERT_EQ(w->mode(), "CHANGE");
    // Grid row 1 is the first line, as cell(1, …) was in the consignment test, so this selects the
    // automatic line.
    w->grid()->setCurrentCell(1, 0);
    get<QPushButton>(w.get(), "cmd_Ldelete")->click();
    // The refusal message comes asynchronously, so the test waits until one message has been
    // recorded.
    ASSERT_TRUE(test::waitForMessages(messages, 1));
    EXPECT_EQ(messages.lastText(), "You can not Delete This Record..........");
    test::pressAccessKey(w.get(), Qt::Key_C);
    ASSERT_EQ(w->mode(), "VIEW");

    messages.clear();
    test::pressAccessKey(w.get(), Qt::Key_D);
    EXPECT_EQ(messages.lastText(), "Do You Want To Delete This Record");
    // Deleting the account sale empties Ac_No but leaves the Con_Status row itself, since the
    // query still reads a value.
    EXPECT_EQ(data::text(db().scalar("SELECT Ac_No FROM Con_Status WHERE Vch_No = 1")), "");
    EXPECT_EQ(value("SELECT COUNT(*) FROM Ledr_Data WHERE Type = 2 AND COALESCE(Key, '') = ''"), 0);
    // The ledger rows keyed CON_SAL are untouched by this delete; only the account sale's own rows
    // with an empty key are removed.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Ledr_Data WHERE Key LIKE 'CON_SAL%'"), 2);
}

// In a year under GST the brokerage deducted is a service of the house (commission agents'
// services by default, 18 %): the consignor of the house's state is charged CGST = SGST =
// 9 % of 1,850.00 = 166.50, shown beside the total and taken off it: 1,37,575.00 - 1,850.00 -
// 333.00 = 1,35,392.00. The save keeps and posts that tax.
TEST_F(ConsignmentWindows, AnAccountSaleOfAGstYearShowsTheTaxOnTheServices) {
    // saveRate returns a false value when it succeeds, which is why each call is asserted false;
    // both rates apply from the first day of the year.
    ASSERT_FALSE(gst::saveRate(db(), {"0902", QDate(2004, 4, 1), Money::val("5"), "TEA"}));
    ASSERT_FALSE(gst::saveRate(db(), {"996111", QDate(2004, 4, 1), Money::val("18"), "AGENTS"}));
    {
        // The year's tax setting is written inside a unit of work and committed before any window
        // reads it.
        data::UnitOfWork work(db());
        ASSERT_FALSE(gst::setYearTax(db(), 1, "04-05", {true, "19"}));
        work.commit();
    }
    storeSoldConsignment();
    auto w = std::make_unique<ui::FrmCon_Status>(session());
    w->setToday(QDate(2004, 5, 20));
    w->resize(1200, 760);
    ASSERT_TRUE(test::showWindow(w.get()));
    // No deduction has been entered yet, so there is no tax.
    EXPECT_EQ(text(w.get(), "lbl_Gst"), "0.00");
    EXPECT_EQ(text(w.get(), "lbl_Total"), "1,37,575.00");

    test::pressAccessKey(w.get(), Qt::Key_A);
    ASSERT_EQ(w->mode(), "ADD") << messages.texts().join(" | ").toStdString();
    test::typeKeys("as0120\n\n");
    get<QPushButton>(w.get(), "Cmd_Less")->setFocus();
    test::typeKeys("\n");
    ASSERT_TRUE(test::waitForFocus("MSF1"));
    test::typeKeys("14\n1850\n");
    // 333.00 is CGST 166.50 plus SGST 166.50.
    EXPECT_EQ(text(w.get(), "lbl_Gst"), "333.00");
    EXPECT_EQ(text(w.get(), "lbl_Total"), "1,35,392.00");
    picture(w.get(), "gst-account-sale.png");
    test::pressAccessKey(w.get(), Qt::Key_S);
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(text(w.get(), "lbl_Gst"), "333.00");
    EXPECT_EQ(text(w.get(), "lbl_Total"), "1,35,392.00");
    // The tax is read back for document 1 of the account-sale kind, which is separate from what
    // the labels show.
    const auto tax = gst::loadDocumentTax(db(), 1, "04-05", gst::kAccountSale, 1);
    ASSERT_TRUE(tax.has_value());
    EXPECT_EQ(tax->tax.cgst, Money::val("166.50"));
    EXPECT_EQ(tax->tax.sgst, Money::val("166.50"));
    // The brokerage's two rows and the consignor's debit and the account's credit of each head.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Ledr_Data WHERE Type = 2 AND COALESCE(Key, '') = ''"), 6);
    // The signed amounts of every ledger row, including the consignment and sales-bill postings,
    // must net to zero.
    EXPECT_EQ(value("SELECT CAST(SUM(Sign * Amt) AS BIGINT) FROM Ledr_Data"), 0);
}

// The year's first account sale proposes number 1 in the company's latest earlier series
// ("0001" when there is none); Enter keeps it and Save starts the year's series from it.
TEST_F(ConsignmentWindows, TheFirstAccountSaleOfAYearProposesItsNumberAndBrokerage) {
    storeSoldConsignment();
    // Before an earlier year exists, the proposal falls back to 0001.
    EXPECT_EQ(vouchers::proposedAccountSaleNumber(db(), 1, "04-05"), "0001");
    // An earlier year 03-04 is added, whose account sale CA057 is stored as prefix CA, Ac2 3 and
    // No 57.
    db().exec(
        "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) VALUES (1, "
        "'03-04', 'TEST TRADERS', ?, ?)",
        {data::dateValue(QDate(2003, 4, 1)), data::dateValue(QDate(2004, 3, 31))});
    db().exec(
        "INSERT INTO Con_Status (Co_Code, Co_Year, Vch_No, Vch, Ac_No, Ac1, Ac2, No) VALUES (1, "
        "'03-04', 7, '0007', 'CA057', 'CA', 3, 57)");

    auto w = std::make_unique<ui::FrmCon_Status>(session());
    w->setToday(QDate(2004, 5, 20));
    ASSERT_TRUE(test::showWindow(w.get()));
    test::pressAccessKey(w.get(), Qt::Key_A);
    ASSERT_EQ(w->mode(), "ADD") << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(test::focusName(), "txt_acno");
    // The proposal keeps the earlier series' prefix, restarts at number 1 and is written with
    // three digits.
    EXPECT_EQ(text(w.get(), "txt_acno"), "CA001");
    // Enter twice keeps the proposed number and the date.
    test::typeKeys("\n\n");
    ASSERT_EQ(test::focusName(), "MSF1");
    // The first own deduction proposes the brokerage account of the sales parameters.
    const qint64 brokerage = value("SELECT Code_Ac FROM Parm_Parm WHERE Code = 8");
    ASSERT_NE(brokerage, 0);
    get<QPushButton>(w.get(), "Cmd_Less")->setFocus();
    test::typeKeys("\n");
    ASSERT_TRUE(test::waitForFocus("MSF1"));
    auto* less = get<QTableWidget>(w.get(), "MSF1");
    const int last = less->rowCount() - 1;
    // The new deduction line is the grid's last row: column 0 holds the account code and column 1
    // its name.
    EXPECT_EQ(less->item(last, 0)->text(), QString::number(brokerage));
    EXPECT_EQ(
        less->item(last, 1)->text(),
        data::text(db().scalar("SELECT Ac_Name FROM Acct_Mast WHERE Code_Ac = ?", {brokerage})));
    // Enter twice accepts the proposed code and name, and then the amount 1850 is typed.
    test::typeKeys("\n\n1850\n");
    // This is the same 1,37,575.00 less 1,850.00 as in the test without tax.
    EXPECT_EQ(text(w.get(), "lbl_Total"), "1,35,725.00");
    test::pressAccessKey(w.get(), Qt::Key_S);
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();
    const QString where = " FROM Con_Status WHERE Co_Year = '04-05' AND Vch_No = 1";
    EXPECT_EQ(data::text(db().scalar("SELECT Ac_No" + where)), "CA001");
    EXPECT_EQ(data::text(db().scalar("SELECT Ac1" + where)), "CA");
    // The saved number carries Ac1 and Ac2 over from the earlier series and starts its counter at
    // 1.
    EXPECT_EQ(value("SELECT Ac2" + where), 3);
    EXPECT_EQ(value("SELECT No" + where), 1);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Amount FROM Con_Status_Detl WHERE Co_Year = "
                                             "'04-05' AND Code_Ac = ?",
                                             {brokerage}))
                  .toString(2),
              "1850.00");
    // The year's next account sale continues its own series.
    EXPECT_EQ(vouchers::proposedAccountSaleNumber(db(), 1, "04-05"), "CA002");
}

// The consignment's 32 chests were all billed by storeSoldConsignment, so no stock is left for a
// part account.
TEST_F(ConsignmentWindows, PartAccountOfASoldOutConsignmentIsRefused) {
    storeSoldConsignment();
    auto w = std::make_unique<ui::FrmCon_Status>(session());
    w->setToday(QDate(2004, 5, 20));
    ASSERT_TRUE(test::showWindow(w.get()));
    get<QPushButton>(w.get(), "Cmd_Part")->click();
    ASSERT_TRUE(test::waitForMessages(messages, 1));
    EXPECT_EQ(messages.lastText(), "Consignment Stock Is Completed Part A/c. Not Possible");
    // After the refusal the window stays in VIEW, and the button captions below show that no other
    // state was entered.
    EXPECT_EQ(w->mode(), "VIEW");
    EXPECT_EQ(get<QPushButton>(w.get(), "Cmd_Consignment")->text(), "Co&nsignment");
    EXPECT_EQ(get<QPushButton>(w.get(), "Cmd_Less")->text(), "&Less");
    EXPECT_EQ(get<QPushButton>(w.get(), "cmd_Ad1")->text(), "&Add");
    // The completion label only has to exist.
    get<QLabel>(w.get(), "lbl_Complete");
}
