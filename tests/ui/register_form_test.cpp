// The trade registers' Detail and Summary choices on the report form, driven by keys.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/session.h"
#include "support/stock_books.h"
#include "support/test_database.h"
#include "ui/forms/messages.h"
#include "ui/reports/frm_tran_rep.h"

using namespace quill;

namespace {

// Members are built in declaration order, so the database exists before the session takes its
// connection and folder. The recorder is read at the end of a test to check that the form raised
// no message, and the temporary folder holds the written report and is removed with the fixture.
struct RegisterForm : ::testing::Test {
    test::TestDatabase database{data::Dialect::SQLite};
    app::Session session{database.db(), data::DataFolder(database.folder())};
    test::StockBooks books;
    ui::MessageRecorder messages;
    QTemporaryDir dir;

    void SetUp() override {
        // The stock books fill the database first, and their company, year and dates go into the
        // login before any form is built in the test body.
        books = test::fillStockBooks(database.db());
        app::LoginInfo& l = session.login();
        l.Co_Code = books.Co_Code;
        l.Co_Name = "PLOVER TEA TRADERS";
        l.Co_Year = books.Co_Year;
        l.Op_Date = books.Op_Date;
        l.Cl_Date = books.Cl_Date;
        l.Report_Date = QDate(2004, 3, 31);
        l.Uid = 1;
        l.Usr_Name = "ADMINISTRATOR";
    }
    template <class T>
    static T* get(QWidget& form, const char* name) {
        // EXPECT rather than ASSERT, since gtest's fatal assertions need a void function; a
        // missing widget is reported under its object name.
        T* w = form.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

}  // namespace

// Summary, then Item Wise: the heading names the choice, the lot range replaces the party
// range, and OK writes the summary of those lots.
TEST_F(RegisterForm, SummaryItemWiseAsksForLots) {
    ui::FrmTranRep form(session, "SALE");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* detail = get<QComboBox>(form, "Cmb_Detail");
    auto* type = get<QComboBox>(form, "cmbType");
    auto* heading = get<QLabel>(form, "Lbl_RptHead");
    auto* parties = get<QWidget>(form, "Frm_Party");
    auto* items = get<QWidget>(form, "Frm_Item");
    // The form gives the first focus to the Detail box, and that focus arrives through the event
    // loop after the window shows, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return detail->hasFocus(); }));
    EXPECT_EQ(detail->currentText(), "Register");
    EXPECT_FALSE(type->isVisible());
    EXPECT_EQ(heading->text(), "Sales Register");

    // The item text really ends in a space, and the later setCurrentText calls must match it
    // exactly.
    QTest::keyClick(detail, Qt::Key_Down);  // "Detail "
    QTest::keyClick(detail, Qt::Key_Down);  // "Summary"
    // The second choice shows only once Summary is chosen; under Register it stays hidden.
    ASSERT_TRUE(QTest::qWaitFor([&] { return type->isVisible(); }));
    EXPECT_EQ(detail->currentText(), "Summary");
    EXPECT_EQ(type->count(), 5);
    EXPECT_EQ(type->currentText(), "Party Wise");
    EXPECT_EQ(heading->text(), "Sale Summary Party Wise Report");
    EXPECT_TRUE(parties->isVisible());
    EXPECT_FALSE(items->isVisible());
    // The sale parties' range.
    EXPECT_EQ(get<QLineEdit>(form, "TxtFrom")->text(), "30");
    EXPECT_EQ(get<QLineEdit>(form, "TxtTo")->text(), "31");
    EXPECT_EQ(get<QLabel>(form, "Label4")->text(), "DOOARS TEA MART");

    // Return on the Detail box moves the focus to the choice box rather than submitting the form.
    QTest::keyClick(detail, Qt::Key_Return);  // on to the choice
    ASSERT_TRUE(QTest::qWaitFor([&] { return type->hasFocus(); }));
    QTest::keyClick(type, Qt::Key_Down);
    // Down from Party Wise to Item Wise swaps the party frame for the lot frame, so the test waits
    // for the lot frame.
    ASSERT_TRUE(QTest::qWaitFor([&] { return items->isVisible(); }));
    EXPECT_EQ(type->currentText(), "Item Wise");
    EXPECT_EQ(heading->text(), "Sale Summary Item Wise Report");
    EXPECT_FALSE(parties->isVisible());
    // The lot range opens on the first stock lot.
    EXPECT_EQ(get<QLineEdit>(form, "Txt_ItemFrom")->text(), "AR/101");
    QTest::keyClick(type, Qt::Key_Return);  // on to the dates
    ASSERT_TRUE(QTest::qWaitFor([&] { return get<QWidget>(form, "DTP_Fdate")->hasFocus(); }));

    // The request takes the text of both boxes, which is why the variant reads Summary and not the
    // heading.
    const reports::ReportRequest r = form.request();
    EXPECT_EQ(r.variant, "Summary");
    EXPECT_EQ(r.registerChoice, "Item Wise");

    const QString shots = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    if (!shots.isEmpty()) ASSERT_TRUE(form.grab().save(QDir(shots).filePath("register-form.png")));

    auto* to = get<QLineEdit>(form, "Txt_ItemTo");
    // selectAll makes the typed text replace the prefilled lot code.
    to->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return to->hasFocus(); }));
    to->selectAll();
    QTest::keyClicks(to, "ar/7");
    // Lowercase keys come out as capitals in the box.
    EXPECT_EQ(to->text(), "AR/7");
    // OptTxt sends the report to the file named in Txt_File, here inside the temporary folder.
    get<QRadioButton>(form, "OptTxt")->click();
    const QString path = dir.filePath("summary.txt");
    get<QLineEdit>(form, "Txt_File")->setText(path);
    form.ok();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The file's heading differs from the label's and gives its start date as day/month/year; the
    // end date is not checked.
    EXPECT_TRUE(text.contains("Sale Summary Report (Item Wise) From 01/04/2003 TO "))
        << text.data();
    EXPECT_TRUE(text.contains("AR/101"));
    // As text, AR/101 sorts before AR/7 because '1' < '7', so both ends print while CT/55 lies
    // outside.
    EXPECT_TRUE(text.contains("AR/7"));
    EXPECT_FALSE(text.contains("CT/55"));
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.texts().join('|').toStdString();
}

// A choice of dates and parties keeps one ampersand in its heading; the Register asks for no
// range; Broker Wise asks for brokers; the purchase returns' party range holds purchase
// parties, and Enter in a code box names its party.
TEST_F(RegisterForm, PartyRangeOfPurchaseParties) {
    ui::FrmTranRep form(session, "SALERTN");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    get<QComboBox>(form, "Cmb_Detail")->setCurrentText("Summary");
    // The '+' in the choice becomes a single '&' in the heading.
    get<QComboBox>(form, "cmbType")->setCurrentText("Date Wise + Party Wise");
    EXPECT_EQ(get<QLabel>(form, "Lbl_RptHead")->text(),
              "Sales Return Summary Date & Party Wise Report");
    // Back to the Register: no second choice, no range.
    get<QComboBox>(form, "Cmb_Detail")->setCurrentText("Register");
    EXPECT_FALSE(get<QWidget>(form, "cmbType")->isVisible());
    EXPECT_FALSE(get<QWidget>(form, "Frm_Party")->isVisible());
    EXPECT_EQ(get<QLabel>(form, "Lbl_RptHead")->text(), "Sales Return Register");

    // A broker range for the sales' Broker Wise detail.
    ui::FrmTranRep sales(session, "SALE");
    sales.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sales));
    get<QComboBox>(sales, "Cmb_Detail")->setCurrentText("Detail ");
    get<QComboBox>(sales, "cmbType")->setCurrentText("Broker Wise");
    EXPECT_EQ(get<QLabel>(sales, "Lbl_RptHead")->text(), "Sale Broker Wise Report");
    // The Broker Wise range opens on broker 50, whose name shows in Label4.
    EXPECT_EQ(get<QLineEdit>(sales, "TxtFrom")->text(), "50");
    EXPECT_EQ(get<QLabel>(sales, "Label4")->text(), "J. THOMAS & CO");

    ui::FrmTranRep purchase(session, "PURCHASERTN");
    purchase.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&purchase));
    get<QComboBox>(purchase, "Cmb_Detail")->setCurrentText("Detail ");
    auto* type = get<QComboBox>(purchase, "cmbType");
    // Purchase returns offer no Broker Wise choice, so findText returns -1.
    EXPECT_EQ(type->findText("Broker Wise"), -1);
    type->setCurrentText("Party Wise");
    EXPECT_EQ(get<QLabel>(purchase, "Lbl_RptHead")->text(), "Purchase Return Party Wise Report");
    auto* from = get<QLineEdit>(purchase, "TxtFrom");
    // Purchase parties 40 and 41 fill this range, not the sale parties 30 and 31.
    EXPECT_EQ(from->text(), "40");
    EXPECT_EQ(get<QLineEdit>(purchase, "TxtTo")->text(), "41");
    from->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return from->hasFocus(); }));
    from->selectAll();
    // Typing 41 over 40 and pressing Return looks up the code, moves the focus on, and shows the
    // From party's name in Label3.
    QTest::keyClicks(from, "41");
    QTest::keyClick(from, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !from->hasFocus(); }));
    EXPECT_EQ(get<QLabel>(purchase, "Label3")->text(), "GREEN VALLEY TEA CO");
}
