#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "ui/accounts_fixture.h"
#include "ui/app_test_support.h"
#include "ui/forms/messages.h"
#include "ui/reports/frm_tran_rep.h"

using namespace quill;
using quill::ui::FrmTranRep;

namespace {

QVariant d(int month, int day) { return data::dateValue(QDate(2003, month, day)); }

// The report form of company 1 in 03-04, with a few vouchers, gardens and lots of its own and
// of company 2.
class ReportLookupsForm : public ::testing::Test {
  protected:
    void SetUp() override {
        app::LoginInfo& login = f.session.login();
        login.Uid = 1;
        login.Usr_Name = "ADMINISTRATOR";
        login.Co_Code = 1;
        login.Co_Name = "PLOVER TEA TRADERS";
        login.Co_Year = "03-04";
        login.Op_Date = QDate(2003, 4, 1);
        login.Cl_Date = QDate(2004, 3, 31);
        f.addCompany(1, "PLOVER TEA TRADERS", "03-04");
        data::Database& db = f.db();
        db.exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Ac_Type, City) VALUES (902, "
            "'ASSAM GARDENS', (SELECT MIN(Gr_Code) FROM Bsgr_Mast), 4, 'JORHAT'), (903, "
            "'DOOARS ESTATES', (SELECT MIN(Gr_Code) FROM Bsgr_Mast), 4, 'JALPAIGURI')");
        db.exec(
            "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (1, 'HAL', "
            "'HALMARI'), (2, 'AMB', 'AMBARI'), (3, 'MK', 'MAKAIBARI')");
        db.exec(
            "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (1, 'BOP', "
            "'BROKEN ORANGE PEKOE')");
        const struct {
            int co, code;
            const char* itCode;
        } lots[] = {{1, 1, "HAL/20"}, {1, 2, "AMB/3"}, {2, 1, "ZZZ/9"}};
        for (const auto& l : lots)
            db.exec(
                "INSERT INTO Item_Mast (Co_Code, Code_It, It_Code, Code_Gard, Code_Grad, "
                "PCo_Year, Category, Op_Chest, Flag) VALUES (?, ?, ?, 1, 1, '03-04', 1, 6, 0)",
                {l.co, l.code, l.itCode});
        const struct {
            int co, serial;
            const char* vch;
            int party;
        } consignments[] = {{1, 1, "C/1", 902}, {1, 2, "C/2", 903}, {2, 1, "X/1", 902}};
        for (const auto& c : consignments)
            db.exec(
                "INSERT INTO Consignment (Co_Code, Co_Year, Vch_No, Vch, Arrival_Date, Code_Ac) "
                "VALUES (?, '03-04', ?, ?, ?, ?)",
                {c.co, c.serial, c.vch, d(6, c.serial), c.party});
        // Payments of the bank 904: voucher 0001 of its own, 0002 of another bank (905), and a
        // receipt.
        db.exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Ac_Type, City) VALUES (904, "
            "'STATE BANK', (SELECT MIN(Gr_Code) FROM Bsgr_Mast), 6, 'SILIGURI'), (905, "
            "'UCO BANK', (SELECT MIN(Gr_Code) FROM Bsgr_Mast), 6, 'SILIGURI')");
        const struct {
            int book, serial;
            const char *vch, *sign;
        } money[] = {{904, 1, "0001", "D"}, {905, 2, "0002", "D"}, {904, 1, "0001", "C"}};
        for (const auto& m : money)
            db.exec(
                "INSERT INTO Tran_Data (Co_Code, Co_Year, Type, Sign, Cb_Code, Vch_No, Vch, "
                "Vch_Date, Sr_No, Code_Ac, Vch_Amt) VALUES (1, '03-04', 'B', ?, ?, ?, ?, ?, 1, "
                "903, 10000)",
                {m.sign, m.book, m.serial, m.vch, d(9, m.serial)});
        db.exec(
            "INSERT INTO Con_Status (Co_Code, Co_Year, Vch_No, Vch, Ac_No) VALUES (1, '03-04', "
            "1, 'C/1', 'AS/1')");
    }

    FrmTranRep* open(const QString& code) {
        form = std::make_unique<FrmTranRep>(f.session, code);
        form->resize(900, 900);
        if (!test::showWindow(form.get())) return nullptr;
        if (!test::waitFor([] { return QApplication::focusWidget() != nullptr; })) return nullptr;
        return form.get();
    }
    QLineEdit* box(const char* name) { return form->findChild<QLineEdit*>(name); }
    // Types `text` over the box's text and presses Enter, as the user does.
    void typeAndEnter(const char* name, const QString& text) {
        QLineEdit* b = box(name);
        ASSERT_NE(b, nullptr) << name;
        b->setFocus(Qt::OtherFocusReason);
        b->selectAll();
        QTest::keyClicks(b, text);
        QTest::keyClick(b, Qt::Key_Return);
    }

    test::SessionFixture f;
    ui::MessageRecorder recorder;
    std::unique_ptr<FrmTranRep> form;
};

}  // namespace

// An unknown code + Enter opens the box's list (the company's own rows only); the row chosen
// fills the box (its name beside it for a master) and the focus moves on.
TEST_F(ReportLookupsForm, AnUnknownCodeOpensItsListAndTheChoiceFillsTheBox) {
    const struct {
        const char* code;
        const char* box;
        const char* dialog;
        int rows;  // rows the list shows
        int down;  // Down keys before Enter
        const char* chosen;
        const char* name;  // Label3 after the choice
        const char* next;
    } cases[] = {
        {"CONSIGN", "TxtFrom", "FrmFind", 2, 1, "C/2", "", "TxtTo"},
        {"ARRIVAL", "TxtTo", "FrmFind", 2, 0, "C/1", nullptr, "OptScr"},
        {"GARDEN", "TxtFrom", "FrmCodeHelp", 3, 0, "AMB", "AMBARI", "TxtTo"},
        {"BPMT", "TxtFrom", "FrmFind", 1, 0, "0001", "", "TxtTo"},  // Cmb_Detail: STATE BANK
        {"ITEM", "Txt_ItemFrom", "FrmItemHelp", 2, 1, "HAL/20", nullptr, "Txt_ItemTo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_NE(open(c.code), nullptr);
        int listed = -1;
        QString title;
        test::whenModalNamed(c.dialog, [&](QWidget* dialog) {
            auto* grid = dialog->findChild<QTableView*>("DataGrid1");
            listed = grid->model()->rowCount();
            title = dialog->windowTitle();
            for (int i = 0; i < c.down; ++i) QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, Qt::Key_Return);
        });
        typeAndEnter(c.box, "NONE");
        ASSERT_TRUE(test::waitFor([&] { return box(c.box)->text() == c.chosen; }))
            << box(c.box)->text().toStdString();
        EXPECT_EQ(listed, c.rows);
        EXPECT_FALSE(title.isEmpty());
        if (c.name) EXPECT_EQ(form->findChild<QLabel*>("Label3")->text(), c.name);
        EXPECT_TRUE(test::reactivate(form.get()));
        EXPECT_TRUE(test::waitForFocus(c.next)) << test::focusName().toStdString();
        EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();
    }
}

// Esc in a list chooses nothing: the typed code stays and so does the focus.
TEST_F(ReportLookupsForm, EscInTheListLeavesTheFocusInTheBox) {
    for (const char* code : {"CTOS", "GRADE", "STKL"}) {
        SCOPED_TRACE(code);
        ASSERT_NE(open(code), nullptr);
        const bool lots = QLatin1String(code) == QLatin1String("STKL");
        if (lots) form->findChild<QComboBox*>("Cmb_Detail")->setCurrentText("Range");
        const char* name = lots ? "Txt_ItemTo" : "TxtFrom";
        bool listShown = false;
        test::whenModal([&](QWidget* dialog) {
            listShown = true;
            QTest::keyClick(dialog->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
        });
        typeAndEnter(name, "NONE");
        ASSERT_TRUE(test::reactivate(form.get()));
        EXPECT_TRUE(listShown);
        EXPECT_TRUE(test::waitForFocus(name)) << test::focusName().toStdString();
        EXPECT_EQ(box(name)->text(), "NONE");
    }
    // No damage voucher in the year: the empty list is told, and the focus stays too.
    ASSERT_NE(open("STDEMAGE"), nullptr);
    typeAndEnter("TxtFrom", "NONE");
    EXPECT_EQ(recorder.texts(), QStringList({"No. Record Found In This List"}));
    EXPECT_EQ(recorder.messages()[0].title, "Help List");
    EXPECT_TRUE(test::waitForFocus("TxtFrom"));
}

// A code that is found moves on without a list, put back as kept; a receipt number of 0 is
// refused without a list.
TEST_F(ReportLookupsForm, AKnownCodeMovesOnAndANoughtReceiptStays) {
    ASSERT_NE(open("GARDEN"), nullptr);
    typeAndEnter("TxtTo", "hal");
    EXPECT_TRUE(test::waitForFocus("OptScr")) << test::focusName().toStdString();
    EXPECT_EQ(box("TxtTo")->text(), "HAL");
    EXPECT_EQ(form->findChild<QLabel*>("Label4")->text(), "HALMARI");

    ASSERT_NE(open("CTOS"), nullptr);
    typeAndEnter("TxtFrom", "c/2");
    EXPECT_TRUE(test::waitForFocus("TxtTo"));
    EXPECT_EQ(box("TxtFrom")->text(), "C/2");

    ASSERT_NE(open("PRECEIPT"), nullptr);
    typeAndEnter("TxtFrom", "0");
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(test::focusName(), "TxtFrom");
    typeAndEnter("TxtFrom", "7");
    EXPECT_TRUE(test::waitForFocus("TxtTo"));
    EXPECT_TRUE(recorder.texts().isEmpty());
}

// OK opens no list: a code found is put back as kept, one not found goes to the report's
// own checks (a range may end past the last voucher).
TEST_F(ReportLookupsForm, OkOpensNoList) {
    ASSERT_NE(open("CONSIGNPEN"), nullptr);
    box("TxtFrom")->setText("c/2");
    box("TxtTo")->setText("C/9");
    bool listShown = false;
    QTimer* waiting = test::whenModalNamed("FrmFind", [&](QWidget* dialog) {
        listShown = true;
        QTest::keyClick(dialog->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    form->findChild<QWidget*>("CmdOk")->setFocus(Qt::OtherFocusReason);
    form->ok();
    delete waiting;
    EXPECT_FALSE(listShown);
    EXPECT_EQ(box("TxtFrom")->text(), "C/2");
    EXPECT_EQ(box("TxtTo")->text(), "C/9");
}

// The consignment list over the form; its picture goes to docs/screenshots when
// QUILL_SCREENSHOT_DIR names that folder.
TEST_F(ReportLookupsForm, ScreenshotOfTheConsignmentList) {
    const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "QUILL_SCREENSHOT_DIR is not set";
    ASSERT_NE(open("CONSIGN"), nullptr);
    form->resize(1000, 760);
    bool saved = false;
    test::whenModalNamed("FrmFind", [&](QWidget* dialog) {
        QTest::keyClick(dialog->findChild<QTableView*>("DataGrid1"), Qt::Key_Down);
        QPixmap picture = form->grab();
        QPainter painter(&picture);
        const QPixmap list = dialog->grab();
        // The list with a plain frame and title bar, as a window manager draws them.
        const int bar = 26, x = (picture.width() - list.width()) / 2, y = 150;
        const QRect frame(x - 1, y - bar - 1, list.width() + 1, list.height() + bar + 1);
        painter.fillRect(frame, QColor(60, 80, 130));
        painter.setPen(Qt::white);
        painter.drawText(QRect(x + 8, y - bar, list.width() - 16, bar),
                         Qt::AlignVCenter | Qt::AlignLeft, dialog->windowTitle());
        painter.drawPixmap(x, y, list);
        painter.setPen(QColor(60, 80, 130));
        painter.drawRect(frame);
        painter.end();
        saved = picture.save(QDir(dir).filePath("report-form-lookup.png"));
        QTest::keyClick(dialog->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
    });
    typeAndEnter("TxtFrom", "C/");
    EXPECT_TRUE(saved);
}
