/*
 * Tests the report form on the lot books, driving it by keys as a user would and checking what it
 * builds. SetUp fills the books into the fixture's database and signs in with their login. open()
 * then builds the form for one report code and waits until it is exposed and holds the focus. Each
 * test reads the form's request(), calls ok(), and checks the recorder's messages and the output,
 * which is either the preview window or a text file in the database folder. get() finds a child by
 * name, and key() presses a key wherever the focus is.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "support/lot_books.h"
#include "ui/app_test_support.h"
#include "ui/forms/messages.h"
#include "ui/reports/frm_tran_rep.h"
#include "ui/reports/output/report_preview.h"

using namespace quill;
using quill::ui::FrmTranRep;

namespace {

// The report form on the lot books (tests/support/lot_books.h).
class LotReportsForm : public ::testing::Test {
  protected:
    void SetUp() override {
        // The books come back with their own login, which replaces the session's login whole
        // before the report date is set on it.
        books = test::fillLotBooks(f.db());
        app::LoginInfo& login = f.session.login();
        login = books.login;
        // A fixed report date keeps dated output from following the clock.
        login.Report_Date = QDate(2004, 7, 31);
    }
    FrmTranRep* open(const QString& code) {
        form = std::make_unique<FrmTranRep>(f.session, code);
        form->resize(900, 1000);
        form->show();
        form->activateWindow();  // under a display without a window manager too
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // key() and focusName() both work through the focus widget, so opening waits until the
        // form has put the focus somewhere.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }));
        return form.get();
    }
    template <class T>
    T* get(const char* name) {
        T* child = form->findChild<T*>(name);
        // EXPECT rather than ASSERT, so a missing child is reported by its name and comes back
        // null without stopping the helper.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static QString focusName() {
        // An empty name when nothing has focus, so a comparison simply fails instead of
        // dereferencing null.
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // Keys go wherever the focus is, so the tests follow the form's own focus moves instead of
    // choosing a target.
    static void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    bool focusReaches(const char* name) {
        // Focus can move through queued events, so this polls and gives false if the name never
        // comes within qWaitFor's timeout.
        return QTest::qWaitFor([&] { return focusName() == QLatin1String(name); });
    }
    QByteArray readFile(const QString& name) const {
        // Output file names are taken relative to the database folder, so "ageing.txt" is read
        // from that folder.
        QFile file(QDir(f.database.folder()).filePath(name));
        // A missing or unreadable file gives an empty array, so the contains() checks that follow
        // fail.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static ui::ReportPreview* preview() {
        ui::ReportPreview* found = nullptr;
        // The preview is its own top-level window, so every top-level widget is searched until a
        // visible ReportPreview appears; on timeout the result stays null.
        QTest::qWaitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<ui::ReportPreview*>(w); p && p->isVisible()) found = p;
            return found != nullptr;
        });
        return found;
    }

    test::SessionFixture f;
    test::LotBooks books;
    // Collects the messages the form raises; after a good ok() the tests expect it to be empty.
    ui::MessageRecorder recorder;
    // The form is held here so it lives across the test's steps and is destroyed with the fixture.
    std::unique_ptr<FrmTranRep> form;
};

}  // namespace

// LOTTRACE asks a lot range (preset to the first and last lot) and shows the lot's life on the
// screen; its picture goes to docs/screenshots when QUILL_SCREENSHOT_DIR names that folder.
TEST_F(LotReportsForm, LotTraceFromTheFormToThePreview) {
    open("LOTTRACE");
    EXPECT_TRUE(get<QWidget>("Frm_Item")->isVisible());
    EXPECT_FALSE(get<QWidget>("Frm_Date")->isVisible());
    EXPECT_FALSE(get<QWidget>("Frm_Party")->isVisible());
    auto* from = get<QLineEdit>("Txt_ItemFrom");
    auto* to = get<QLineEdit>("Txt_ItemTo");
    // The range is preset from the first lot to the last lot in the books.
    EXPECT_EQ(from->text(), "ABC-BOP-A101-25.0");
    EXPECT_EQ(to->text(), "VAL-CTC-V201-20.0");

    // By keys: the lot typed in both boxes, Enter on to the output.
    ASSERT_TRUE(focusReaches("Txt_ItemFrom"));
    from->selectAll();
    // Typed in lower case; the request below holds it in upper case.
    QTest::keyClicks(from, "val-ctc-v201-20.0");
    key(Qt::Key_Return);
    ASSERT_TRUE(focusReaches("Txt_ItemTo"));
    to->selectAll();
    QTest::keyClicks(to, "VAL-CTC-V201-20.0");
    key(Qt::Key_Return);
    ASSERT_TRUE(focusReaches("OptScr"));
    // Read only once the focus has reached OptScr, after Enter has left both boxes.
    const reports::ReportRequest r = form->request();
    EXPECT_EQ(r.itemFrom, "VAL-CTC-V201-20.0");
    EXPECT_EQ(r.itemTo, "VAL-CTC-V201-20.0");

    form->ok();
    EXPECT_TRUE(recorder.messages().isEmpty()) << recorder.lastText().toStdString();
    ui::ReportPreview* p = preview();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->document().formulas().Title,
              "Lot Trace From VAL-CTC-V201-20.0 TO VAL-CTC-V201-20.0");
    // The trace of this single lot gives six rows.
    EXPECT_EQ(p->document().rows().rows.size(), 6u);
    const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        // Size and zoom are fixed so the screenshot comes out the same on every run.
        p->showNormal();
        p->resize(1260, 600);
        p->setZoom(90);
        QApplication::processEvents();
        EXPECT_TRUE(p->grab().save(QDir(dir).filePath("lot-trace.png")));
    }
    p->close();
    // Deleted so that the preview window does not outlive the test.
    delete p;
}

// STKAGE: the as-on date, the slot limits and the open days by keys, into the report written;
// limits that do not rise are refused with the focus on the box.
TEST_F(LotReportsForm, StockAgeingBoxesByKeys) {
    open("STKAGE");
    auto* frame = get<QGroupBox>("Frm_AgeDays");
    EXPECT_TRUE(frame->isVisible());
    auto* detail = get<QComboBox>("Cmb_Detail");
    // The detail choice offers exactly two kinds: lots or open consignments.
    EXPECT_EQ(detail->count(), 2);
    EXPECT_EQ(detail->itemText(0), "Lots");
    EXPECT_EQ(detail->itemText(1), "Open Consignments");
    QStringList limits;
    for (const char* name : {"TAgeDay1", "TAgeDay2", "TAgeDay3", "TAgeDay4", "TOpenDays"})
        limits << get<QLineEdit>(name)->text();
    // The four slot limits start at 30, 60, 90 and 180 days, and the open days at 90.
    EXPECT_EQ(limits, (QStringList{"30", "60", "90", "180", "90"}));
    EXPECT_FALSE(get<QWidget>("DTP_Tdate")->isVisible());

    ASSERT_TRUE(focusReaches("Cmb_Detail"));
    key(Qt::Key_Return);
    ASSERT_TRUE(focusReaches("DTP_Fdate"));
    key(Qt::Key_Return);
    ASSERT_TRUE(focusReaches("TAgeDay1"));
    get<QLineEdit>("TAgeDay1")->selectAll();
    // The letter is refused, so "15x" leaves "15".
    QTest::keyClicks(QApplication::focusWidget(), "15x");  // digits only
    EXPECT_EQ(get<QLineEdit>("TAgeDay1")->text(), "15");
    // Enter walks the focus through the remaining limits, the open days and the rate choice, in
    // this order.
    for (const char* next : {"TAgeDay2", "TAgeDay3", "TAgeDay4", "TOpenDays", "CmbSingle"}) {
        key(Qt::Key_Return);
        ASSERT_TRUE(focusReaches(next)) << next;
    }
    key(Qt::Key_Down);  // Effective
    key(Qt::Key_Return);
    ASSERT_TRUE(focusReaches("OptScr"));
    if (const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QApplication::processEvents();
        EXPECT_TRUE(form->grab().save(QDir(dir).filePath("stock-ageing-form.png")));
    }

    reports::ReportRequest r = form->request();
    // Only the first limit changed, so the request holds 15, 60, 90, 180.
    EXPECT_EQ(r.ageDays, (std::array<int, 4>{15, 60, 90, 180}));
    EXPECT_EQ(r.openDays, 90);
    EXPECT_EQ(r.rateFlag, "Effective");
    get<QRadioButton>("OptTxt")->setChecked(true);
    get<QLineEdit>("Txt_File")->setText("ageing.txt");
    // The as-on date is set through the widget's "date" property, so the heading below reads
    // 31/07/2004.
    get<QWidget>("DTP_Fdate")->setProperty("date", QDate(2004, 7, 31));
    form->ok();
    EXPECT_TRUE(recorder.messages().isEmpty()) << recorder.lastText().toStdString();
    const QByteArray text = readFile("ageing.txt");
    EXPECT_TRUE(text.contains("Stock Ageing As On 31/07/2004"));
    // Each slot runs from the limit before it plus one up to its own limit: with 15 and 60 the
    // first two slots are 0 - 15 and 16 - 60.
    EXPECT_TRUE(text.contains("0 - 15 Days"));
    EXPECT_TRUE(text.contains("16 - 60 Days"));

    // With limits 15, 60, 50, 180 the third falls below the second, so ok() refuses them and puts
    // the focus back on that box.
    get<QLineEdit>("TAgeDay3")->setText("50");
    form->ok();
    EXPECT_EQ(recorder.texts().last(), "Please Enter Proper Age Slots...");
    ASSERT_TRUE(focusReaches("TAgeDay3"));
}
