// The purchase and sales windows of a year under GST, driven by keys: the input and output tax
// by head in the strip beside the totals, the old sales tax, C.S.T. and surcharge boxes hidden.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

#include "app/session.h"
#include "gst/gst_documents.h"
#include "gst/gst_masters.h"
#include "gst/gstr1.h"
#include "support/test_database.h"
#include "ui/forms/messages.h"
#include "ui/forms/written_files.h"
#include "ui/reports/frm_tran_rep.h"
#include "ui/vouchers/frm_purchase.h"
#include "ui/vouchers/frm_purchasereturn.h"
#include "ui/vouchers/frm_sales.h"
#include "ui/vouchers/frm_salesreturn.h"
#include "vouchers/purchase_store.h"
#include "vouchers/sales_store.h"
#include "vouchers/stock_vouchers.h"
#include "window_test_support.h"

using namespace quill;
using data::Money;

namespace {

// Account 101 is saved with this GSTIN under state "19", the same state the year is given below,
// so its purchases split the tax into CGST and SGST.
constexpr const char* kIntraGstin = "19AAACH1234K1ZP";
// Account 202 is saved with this GSTIN under state "33", unlike the year's "19", so its bills and
// credit notes carry IGST and no CGST or SGST.
constexpr const char* kInterGstin = "33AAACH7409R1Z8";

// Each test gets a fresh SQLite database, a session over it and its data folder, and a
// MessageRecorder that catches the messages the windows show, which the tests join into their
// failure output.
struct GstWindows : ::testing::Test {
    test::TestDatabase database{data::Dialect::SQLite};
    // The session is built from database, so database must stay declared before it.
    app::Session session{database.db(), data::DataFolder(database.folder())};
    ui::MessageRecorder messages;

    data::Database& db() { return database.db(); }

    // The login names company 1, year 04-05, from 1 April 2004 to 31 March 2005; every voucher
    // below is dated inside that year.
    void SetUp() override {
        app::LoginInfo& l = session.login();
        l.Co_Code = 1;
        l.Co_Name = "TEST TRADERS";
        l.Co_Year = "04-05";
        l.Op_Date = QDate(2004, 4, 1);
        l.Cl_Date = QDate(2005, 3, 31);
        l.Uid = 1;
        l.Usr_Name = "ADMINISTRATOR";
        // The company row repeats the login's code, year, name and dates.
        db().exec(
            "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) VALUES "
            "(1, '04-05', 'TEST TRADERS', ?, ?)",
            {data::dateValue(l.Op_Date), data::dateValue(l.Cl_Date)});
        // Mcode is set to the account's own code; every account gets 30 due days and the same
        // city.
        auto account = [&](int code, const char* name, int group, int type) {
            db().exec(
                "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, "
                "Duedays, City) VALUES (?, ?, ?, '0', ?, ?, 30, 'KOLKATA')",
                {code, QString(name), group, code, type});
        };
        // 101 is the account the purchase below is made from, 202 the account the sale is made to.
        account(101, "HILL ESTATES", 5, 3);
        account(202, "HILL PACKERS", 7, 2);
        // Gardens ABC and XYZ and grades BOP and CTC are the codes the purchase lines are typed
        // with.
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
        // A 5 % rate for HSN 0902 from the year's first day; this check and those below expect
        // each save to return a false value.
        ASSERT_FALSE(gst::saveRate(db(), {"0902", QDate(2004, 4, 1), Money::val("5"), "TEA"}));
        // Only the year's tax setting is written inside this unit of work, committed before the
        // parties are saved.
        data::UnitOfWork work(db());
        // Year 04-05 of company 1 is set under GST with state "19", the state that decides intra-
        // or inter-state for each party.
        ASSERT_FALSE(gst::setYearTax(db(), 1, "04-05", {true, "19"}));
        work.commit();
        ASSERT_FALSE(gst::saveParty(db(), {101, kIntraGstin, "19"}));
        ASSERT_FALSE(gst::saveParty(db(), {202, kInterGstin, "33"}));
    }

    // A purchase of 20 chests of 25.0 kg at 100.00 on 10 May 2004 from the supplier of the
    // house's state: its lot, 0 if refused.
    qint64 buyOneLot() {
        // Pr_Code 16 is the same code the purchase return types into Txt_Pr_Code.
        vouchers::PurchaseVoucher p;
        p.Vch = "0001";
        p.Vch_Date = QDate(2004, 5, 10);
        p.Code_Ac = 101;
        p.Pr_Code = 16;
        p.Category = 1;
        vouchers::PurchaseLine pl;
        pl.Gard_Code = "ABC";
        pl.Grad_Code = "BOP";
        pl.Invoice = "INV1";
        pl.Pkg = 20;
        pl.Kg = Money::val("25.0");
        pl.Rate = Money::val("100");
        p.lines = {pl};
        // A refused purchase is reported with its own message, and 0 is returned so that callers
        // stop.
        const auto bought =
            vouchers::savePurchase(db(), session.login(), p, vouchers::PurchaseMode::Add);
        if (!bought.ok()) {
            ADD_FAILURE() << bought.error->message.toStdString();
            return 0;
        }
        // The lot is the Code_It of the first saved line; the sale and both returns refer to it.
        return bought.saved.lines[0].Code_It;
    }

    // The purchase and the sale of its 20 chests on 1 June 2004 to the buyer of another state.
    bool sellOneBill() {
        // The sale needs the lot's stock, so the purchase is saved first.
        const qint64 lot = buyOneLot();
        if (lot == 0) return false;

        // 20 chests of 25.0 kg at 123.45 = 61,725.00, 1 % less 617.25: taxable 61,107.75; IGST
        // 3,055.3875 -> 3,055.39; 64,163.14, round-off -0.14: 64,163.00.
        vouchers::SalesBill b;
        // Sl_Code 17 is the code the sales return types into Txt_Sl_Code.
        b.Vch = "0001";
        b.Bill_Date = QDate(2004, 6, 1);
        b.Code_Ac = 202;
        b.Sl_Code = 17;
        b.Category = 1;
        b.Duedays = 30;
        b.Disc_Prc = Money::val("1");
        vouchers::SalesLine sl;
        sl.Code_It = lot;
        sl.Pkg = 20;
        sl.Rate = Money::val("123.45");
        sl.Per_Chest = Money::val("25.0");
        sl.Grad_Name = "-";
        sl.Invoice = "-";
        b.lines = {sl};
        const auto sold =
            vouchers::saveSalesBill(db(), session.login(), b, vouchers::SalesMode::Add);
        if (!sold.ok()) {
            ADD_FAILURE() << sold.error->message.toStdString();
            return false;
        }
        // True only when the stored total is the 64,163.00 worked above, so a change in tax or
        // rounding stops every test that sells this bill at its ASSERT.
        return sold.saved.Tot_Amt == Money::val("64163");
    }

    template <class W>
    bool show(W* w) {
        // Every window is resized to 1250 by 820 before it is shown, so the pictures share one
        // size.
        w->resize(1250, 820);
        return test::showWindow(w);
    }
    // A label is tried first, then a line edit; a name that is neither fails the test and gives an
    // empty string.
    static QString text(QWidget* w, const char* name) {
        if (auto* l = w->findChild<QLabel*>(name)) return l->text();
        if (auto* e = w->findChild<QLineEdit*>(name)) return e->text();
        ADD_FAILURE() << "no box " << name;
        return {};
    }
    // Nothing is written unless QUILL_SCREENSHOT_DIR is set; pending events are processed so the
    // grab shows the latest values.
    static void picture(QWidget* w, const char* file) {
        const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QDir(dir).filePath(file)));
    }
};

// The purchase of the hand-worked input-tax case (gst_purchases_test.cpp), typed: the first
// two charges (sales tax, surcharge) are not on screen, freight and packing go into the
// taxable value, the round-off brings the total with the tax to a whole rupee.
TEST_F(GstWindows, APurchaseTypedShowsItsInputTaxAndSavesIt) {
    auto w = std::make_unique<ui::FrmPurchase>(session);
    // The date the window takes as today is fixed to 10 May 2004, inside the year.
    w->setToday(QDate(2004, 5, 10));
    ASSERT_TRUE(show(w.get()));
    // Charge rows 1 and 2 are hidden under GST; isVisibleTo checks against the window itself.
    for (const char* hidden : {"txt_Oth_Desc1", "TxtOth_Amt1", "txt_Oth_Desc2", "TxtOth_Amt2"})
        EXPECT_FALSE(w->findChild<QWidget*>(hidden)->isVisibleTo(w.get())) << hidden;
    EXPECT_TRUE(w->findChild<QWidget*>("Fra_Gst")->isVisible());

    // Alt+A puts the window in ADD mode; the keys that follow then fill the header box by box, an
    // empty line keeping a box's value.
    test::pressAccessKey(w.get(), Qt::Key_A);
    ASSERT_EQ(w->mode(), "ADD");
    test::typeKeys("\n\nhb-77\n101\n");
    test::typeKeys("ch-9\n\nlr-123\n\n\n\n30\nroad\n");
    // After the header the focus must be in the grid MSF1, or the line keys would land in the
    // wrong boxes.
    ASSERT_EQ(test::focusName(), "MSF1");
    // First line: garden abc, grade bop, invoice inv1, 20 chests, 25 kg, then 1.5 and 123.45.
    test::typeKeys("abc\nbop\ninv1\n20\n25\n1.5\n123.45\n");
    test::typeKeys("\n");
    // Second line: xyz, ctc, inv2, 10 chests, 30 kg, two boxes left as they are, 150.10.
    test::typeKeys("xyz\nctc\ninv2\n10\n30\n\n\n150.10\n");
    // Amounts are shown with Indian digit grouping, 1,06,569.82 being 106,569.82.
    EXPECT_EQ(text(w.get(), "Lbl_NetAmt"), "1,06,569.82");
    // Before the charges: 1,538.4955 -> 1,538.50 and 1,125.75 a head.
    EXPECT_EQ(text(w.get(), "Lbl_CGST"), "2,664.25");
    // The supplier is of the year's state, so SGST equals CGST.
    EXPECT_EQ(text(w.get(), "Lbl_SGST"), "2,664.25");

    // Tab leaves the grid for the third charge row, the first on screen.
    test::typeKeys("\t");
    EXPECT_EQ(test::focusName(), "txt_Oth_Desc3");
    // Freight 250 and packing 60.50 join the taxable value: 106,569.82 + 310.50 = 106,880.32; CGST
    // 2.5 % is 2,672.008, so 2,672.01, the same for SGST; 106,880.32 + 5,344.02 = 112,224.34, so
    // the round-off is -0.34 and the total 1,12,224.00.
    test::typeKeys("freight\n250\npacking\n60.50\n\n\n");
    EXPECT_EQ(test::focusName(), "TxtRound");
    EXPECT_EQ(text(w.get(), "TxtRound"), "-0.34");
    EXPECT_EQ(text(w.get(), "Lbl_Taxable"), "1,06,880.32");
    EXPECT_EQ(text(w.get(), "Lbl_CGST"), "2,672.01");
    EXPECT_EQ(text(w.get(), "Lbl_IGST"), "0.00");
    EXPECT_EQ(text(w.get(), "Lbl_TotAmt"), "1,12,224.00");
    picture(w.get(), "gst-purchase.png");
    // Enter on the round-off moves to Save, and Enter there saves; VIEW mode means the save went
    // through, otherwise the messages are printed.
    test::typeKeys("\n");
    EXPECT_EQ(test::focusName(), "Cmd_Save");
    test::typeKeys("\n");
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();

    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Tot_Amt FROM Purchase")),
              Money::val("112224"));
    // The stored tax of purchase number 1 of company 1, year 04-05, must agree with the screen.
    const auto tax = gst::loadDocumentTax(db(), 1, "04-05", gst::kPurchase, 1);
    ASSERT_TRUE(tax.has_value());
    EXPECT_EQ(tax->tax.cgst, Money::val("2672.01"));
    EXPECT_EQ(tax->tax.taxable, Money::val("106880.32"));
    // Shown again as stored.
    EXPECT_EQ(text(w.get(), "Lbl_TotAmt"), "1,12,224.00");
    EXPECT_EQ(text(w.get(), "Lbl_SGST"), "2,672.01");
}

// A bill to a buyer of another state shows IGST; the sales tax, C.S.T. and surcharge boxes are
// not on screen.
TEST_F(GstWindows, ASalesBillShowsItsTaxByHead) {
    // The bill is saved through the store, not typed; the window opened afterwards is expected to
    // show it with no key pressed.
    ASSERT_TRUE(sellOneBill());

    auto w = std::make_unique<ui::FrmSales>(session);
    ASSERT_TRUE(show(w.get()));
    // The sales tax, C.S.T. and surcharge boxes are not on screen under GST.
    for (const char* hidden : {"Txt_ST_Prc", "Lbl_ST_Amt", "Txt_CST_Prc", "Txt_Sur_Chg"})
        EXPECT_FALSE(w->findChild<QWidget*>(hidden)->isVisibleTo(w.get())) << hidden;
    EXPECT_EQ(text(w.get(), "Lbl_Taxable"), "61,107.75");
    // The buyer is of another state, so the whole tax is IGST and CGST stays 0.00.
    EXPECT_EQ(text(w.get(), "Lbl_IGST"), "3,055.39");
    EXPECT_EQ(text(w.get(), "Lbl_CGST"), "0.00");
    EXPECT_EQ(text(w.get(), "Lbl_Round_Off"), "-0.14");
    EXPECT_EQ(text(w.get(), "Lbl_Tot_Amt"), "64,163.00");
    picture(w.get(), "gst-sales.png");

    // The PDF button writes the bill's tax invoice (A4) into the data folder.
    auto* pdfButton = w->findChild<QPushButton*>("CmdPdf");
    ASSERT_NE(pdfButton, nullptr);
    EXPECT_TRUE(pdfButton->isEnabled());
    // A shown bill number is needed for the PDF, which is named after the bill.
    EXPECT_NE(w->shownBillNo(), 0);
    pdfButton->click();
    // The file is expected in the data folder, named after voucher 0001.
    const QString path = QDir(database.folder()).filePath("TaxInvoice-0001.pdf");
    QFile pdf(path);
    // On failure the path, every message and the last written file's text are printed.
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly))
        << path.toStdString() << messages.texts().join(" | ").toStdString()
        << ui::lastWrittenFileText().toStdString();
    // Only the first five bytes are checked, the header every PDF begins with.
    EXPECT_EQ(pdf.read(5), QByteArray("%PDF-"));
    // The PDF is written with no message at all, error or confirmation.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
}

// The GSTR-1 report form of a GST year: its JSON button, reached by Tab from OK and pressed
// with Return, writes the month's portal file into the data folder and names it; dates over
// two months are refused.
TEST_F(GstWindows, TheGstr1FormWritesTheMonthsJson) {
    ASSERT_TRUE(sellOneBill());
    auto form = std::make_unique<ui::FrmTranRep>(session, "GSTR1");
    ASSERT_TRUE(show(form.get()));
    auto* from = form->findChild<QDateEdit*>("DTP_Fdate");
    auto* to = form->findChild<QDateEdit*>("DTP_Tdate");
    auto* ok = form->findChild<QPushButton*>("CmdOk");
    auto* json = form->findChild<QPushButton*>("CmdJson");
    ASSERT_TRUE(from && to && ok && json);
    EXPECT_TRUE(json->isVisible());
    // 1 June to 31 July spans two months, which the JSON button must refuse.
    from->setDate(QDate(2004, 6, 1));
    to->setDate(QDate(2004, 7, 31));
    picture(form.get(), "gst-gstr1-form.png");

    // Focus is set on OK and Tab must then reach the JSON button, so the tab order puts JSON right
    // after OK.
    ok->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ok->hasFocus(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return json->hasFocus(); }));
    QTest::keyClick(json, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return messages.texts().size() == 1; }));
    EXPECT_EQ(messages.texts().front(),
              "The GSTR-1 File Holds One Month: From And To Dates Must Be In One Month");
    // The file name takes the month and year of the From date; after the refusal it must not
    // exist.
    const QString path = QDir(database.folder()).filePath("GSTR1-062004.json");
    EXPECT_FALSE(QFile::exists(path));

    // With both dates in June the same key now writes the file.
    to->setDate(QDate(2004, 6, 30));
    json->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return json->hasFocus(); }));
    QTest::keyClick(json, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return messages.texts().size() == 2; }));
    // The message names the path with the platform's separators.
    EXPECT_EQ(messages.texts().back(),
              "GSTR-1 Of 06-2004 Written To " + QDir::toNativeSeparators(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The bytes written must be exactly gstr1 for company 1 and the month starting 1 June, as
    // QJsonDocument::toJson formats it.
    EXPECT_EQ(written, QJsonDocument(gst::gstr1(db(), 1, QDate(2004, 6, 1))).toJson());
    const QJsonObject j = QJsonDocument::fromJson(written).object();
    EXPECT_EQ(j["fp"].toString(), "062004");
    // The first invoice of the first b2b entry is the one bill sold, number 0001, at its rounded
    // total.
    const QJsonObject inv = j["b2b"].toArray().at(0).toObject()["inv"].toArray().at(0).toObject();
    EXPECT_EQ(inv["inum"].toString(), "0001");
    EXPECT_EQ(inv["val"].toDouble(), 64163.0);
}

// The credit note of the bill to the buyer of another state, typed: no sales tax, C.S.T. or
// surcharge boxes; the strip shows the IGST it reverses and the total is the one saved, before
// and after the save. 4 chests of 25.0 kg at 123.45 = 12,345.00, 1 % less 123.45: taxable
// 12,221.55, IGST 611.0775 -> 611.08; 12,832.63, round-off 0.37: 12,833.00.
TEST_F(GstWindows, ASalesReturnTypedShowsTheTaxItReversesAndSavesThatTotal) {
    ASSERT_TRUE(sellOneBill());
    auto w = std::make_unique<ui::FrmSalesreturn>(session);
    // The credit note is dated 10 June 2004, after the bill of 1 June.
    w->setToday(QDate(2004, 6, 10));
    ASSERT_TRUE(show(w.get()));
    for (const char* hidden : {"Txt_ST_Prc", "Lbl_ST_Amt", "Txt_CST_Prc", "Txt_Sur_Chg"})
        EXPECT_FALSE(w->findChild<QWidget*>(hidden)->isVisibleTo(w.get())) << hidden;
    EXPECT_TRUE(w->findChild<QWidget*>("Fra_Gst")->isVisible());

    test::pressAccessKey(w.get(), Qt::Key_A);
    ASSERT_EQ(w->mode(), "ADD");
    ASSERT_EQ(test::focusName(), "txt_Vch");
    // Account 202, the buyer, and 0001, the bill the note is against, are typed into the header.
    test::typeKeys("\n\n202\n\n0001");
    test::typeKeys("\n\n\n\n\n\n");
    // The header ends on Txt_Sl_Code, where 17, the bill's Sl_Code, is typed.
    ASSERT_EQ(test::focusName(), "Txt_Sl_Code");
    test::typeKeys("17\n");
    ASSERT_EQ(test::focusName(), "MSF1");
    // The lot is typed as its garden, grade, invoice and weight per chest as bought, then 4
    // chests, 0 and the rate 123.45.
    test::typeKeys("ABC-BOP-INV1-25.0\n4\n0\n123.45\n");
    ASSERT_EQ(test::focusName(), "cmd_adddtl") << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(text(w.get(), "Lbl_Taxable"), "12,345.00");
    // 617.25 is 5 % of 12,345.00, before the 1 % discount is typed.
    EXPECT_EQ(text(w.get(), "Lbl_IGST"), "617.25");  // before the discount
    test::typeKeys("\t");
    ASSERT_EQ(test::focusName(), "Txt_Prc_Less");
    test::typeKeys("1\n");
    EXPECT_EQ(text(w.get(), "Lbl_Taxable"), "12,221.55");
    EXPECT_EQ(text(w.get(), "Lbl_IGST"), "611.08");
    EXPECT_EQ(text(w.get(), "Lbl_CGST"), "0.00");
    EXPECT_EQ(text(w.get(), "Lbl_Round_Off"), "0.37");
    EXPECT_EQ(text(w.get(), "Lbl_Tot_Amt"), "12,833.00");
    picture(w.get(), "gst-sales-return.png");
    // Alt+S saves; VIEW mode shows the save went through.
    test::pressAccessKey(w.get(), Qt::Key_S);
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();

    // The stored total is the rounded one shown on screen.
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Tot_Amt FROM Sales_Return")),
              Money::val("12833"));
    const auto tax = gst::loadDocumentTax(db(), 1, "04-05", gst::kSalesReturn, 1);
    ASSERT_TRUE(tax.has_value());
    EXPECT_EQ(tax->tax.igst, Money::val("611.08"));
    EXPECT_EQ(tax->tax.taxable, Money::val("12221.55"));
    // Shown again as stored.
    EXPECT_EQ(text(w.get(), "Lbl_Tot_Amt"), "12,833.00");
    EXPECT_EQ(text(w.get(), "Lbl_IGST"), "611.08");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
}

// A return to the supplier of the house's state, typed: the first two charges (sales tax,
// surcharge) are not on screen, freight goes into the taxable value. 4 chests of 25.0 kg at
// 101.15 = 10,115.00, freight 20.55: taxable 10,135.55, CGST = SGST = 253.38875 -> 253.39;
// total 10,642.33.
TEST_F(GstWindows, APurchaseReturnTypedShowsTheInputTaxAndSavesThatTotal) {
    // Only the purchase is needed here; nothing is sold.
    ASSERT_NE(buyOneLot(), 0);
    auto w = std::make_unique<ui::FrmPurchasereturn>(session);
    w->setToday(QDate(2004, 6, 10));
    ASSERT_TRUE(show(w.get()));
    for (const char* hidden : {"txt_Oth_Desc1", "TxtOth_Amt1", "txt_Oth_Desc2", "TxtOth_Amt2"})
        EXPECT_FALSE(w->findChild<QWidget*>(hidden)->isVisibleTo(w.get())) << hidden;
    EXPECT_TRUE(w->findChild<QWidget*>("Fra_Gst")->isVisible());

    test::pressAccessKey(w.get(), Qt::Key_A);
    ASSERT_EQ(w->mode(), "ADD");
    ASSERT_EQ(test::focusName(), "txt_Vch");
    test::typeKeys("\n\n101\n\n0001");
    test::typeKeys("\n\n\n\n\n\n");
    // The header ends on Txt_Pr_Code, where 16, the purchase's Pr_Code, is typed.
    ASSERT_EQ(test::focusName(), "Txt_Pr_Code");
    test::typeKeys("16\n");
    ASSERT_EQ(test::focusName(), "MSF1");
    test::typeKeys("ABC-BOP-INV1-25.0\n4\n0\n101.15\n");
    ASSERT_EQ(test::focusName(), "cmd_adddtl") << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(text(w.get(), "Lbl_Taxable"), "10,115.00");
    // 2.5 % of 10,115.00 is 252.875, shown as 252.88.
    EXPECT_EQ(text(w.get(), "Lbl_CGST"), "252.88");  // 252.875 before the freight
    test::typeKeys("\t");
    ASSERT_EQ(test::focusName(), "txt_Oth_Desc3");
    // Freight 20.55 raises the taxable value to 10,135.55 and each head to 253.39.
    test::typeKeys("freight\n20.55\n");
    EXPECT_EQ(text(w.get(), "Lbl_Taxable"), "10,135.55");
    EXPECT_EQ(text(w.get(), "Lbl_CGST"), "253.39");
    EXPECT_EQ(text(w.get(), "Lbl_SGST"), "253.39");
    EXPECT_EQ(text(w.get(), "Lbl_IGST"), "0.00");
    // 10,135.55 + 2 × 253.39 = 10,642.33; the total keeps its paise.
    EXPECT_EQ(text(w.get(), "Lbl_Tot_Amt"), "10,642.33");
    picture(w.get(), "gst-purchase-return.png");
    test::pressAccessKey(w.get(), Qt::Key_S);
    ASSERT_EQ(w->mode(), "VIEW") << messages.texts().join(" | ").toStdString();

    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Tot_Amt FROM Purchase_Return")),
              Money::val("10642.33"));
    const auto tax = gst::loadDocumentTax(db(), 1, "04-05", gst::kPurchaseReturn, 1);
    ASSERT_TRUE(tax.has_value());
    EXPECT_EQ(tax->tax.cgst, Money::val("253.39"));
    EXPECT_EQ(tax->tax.taxable, Money::val("10135.55"));
    EXPECT_EQ(text(w.get(), "Lbl_Tot_Amt"), "10,642.33");
    EXPECT_EQ(text(w.get(), "Lbl_SGST"), "253.39");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
}

}  // namespace
