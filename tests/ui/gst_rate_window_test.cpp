// The GST rate table's window, opened from the GST parameters: a new rate from a date typed and
// saved is the rate a later voucher takes; a bad rate is refused on its box and nothing is
// written; a row's rate is changed and the row deleted; Esc closes.

#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "codemasters_support.h"
#include "gst/gst_masters.h"
#include "ui/masters/frm_gst_rate.h"
#include "ui/masters/frm_parame.h"

using namespace quill;
using data::Money;
using ui::FrmGstRate;

namespace {

class GstRateWindow : public test::CodeMasterWindowTest {
  protected:
    static Money m(const char* s) { return Money::parse(s).value(); }
    std::optional<Money> teaRate(const QDate& date) {
        return gst::rateOn(gst::loadRates(db()), gst::kTeaHsn, date);
    }
    static void type(QWidget* box, const QString& text) {
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        settle();
    }
    // Under QUILL_SCREENSHOT_DIR: the window as it is now.
    static void picture(QWidget& w, const char* file) {
        const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QDir(dir).filePath(file)));
    }
    static int rowOf(FrmGstRate& w, const QString& hsn, const QString& from) {
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            if (w.grid()->item(r, FrmGstRate::ColHsn)->text() == hsn &&
                w.grid()->item(r, FrmGstRate::ColFrom)->text() == from)
                return r;
        return -1;
    }
};

}  // namespace

TEST_F(GstRateWindow, TheGstParametersOpenTheRatesWithAltR) {
    ui::FrmParame gstParameters(session(), "GST");
    activate(gstParameters);
    picture(gstParameters, "gst-parameters.png");
    EXPECT_NE(gstParameters.findChild<QPushButton*>("Cmd_Rates"), nullptr);
    // Alt+R opens the rates over the parameters; Esc there comes back to the account box.
    QString opened;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* rates = qobject_cast<FrmGstRate*>(QApplication::activeModalWidget());
        if (!rates || !opened.isEmpty()) return;
        opened = rates->windowTitle();
        QTest::keyClick(rates->grid(), Qt::Key_Escape);
    });
    poll.start(10);
    altKey(gstParameters, Qt::Key_R);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, "GST Rates");
    EXPECT_TRUE(QTest::qWaitFor([] { return focusName() == "TxtPara"; }))
        << focusName().toStdString();
    poll.stop();
    ui::FrmParame sales(session(), "SALE");
    EXPECT_EQ(sales.findChild<QPushButton*>("Cmd_Rates"), nullptr);
}

TEST_F(GstRateWindow, ANewRateFromADateIsTheRateOfLaterVouchers) {
    const QDate from(2025, 9, 22);
    const size_t seeded = gst::loadRates(db()).size();
    ASSERT_EQ(teaRate(from), m("5"));

    FrmGstRate w(session());
    activate(w);
    EXPECT_EQ(w.grid()->rowCount(), int(seeded));
    EXPECT_EQ(focusName(), "MsFlexRate");

    altKey(w, Qt::Key_N);
    ASSERT_TRUE(w.isNew());
    EXPECT_EQ(focusName(), "txt_Hsn");
    type(child<QLineEdit>(w, "txt_Hsn"), "0902");
    EXPECT_EQ(focusName(), "dtp_From_Date");
    auto* date = child<QDateEdit>(w, "dtp_From_Date");
    type(date, "22092025");
    EXPECT_EQ(date->date(), from);
    EXPECT_EQ(focusName(), "txt_Rate");
    type(child<QLineEdit>(w, "txt_Rate"), "120");
    EXPECT_EQ(focusName(), "txt_Description");
    type(child<QLineEdit>(w, "txt_Description"), "tea");
    EXPECT_EQ(focusName(), "Cmd_Save");

    // Enter on Save: 120 % is refused on the rate box, and nothing is written.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(messages.lastText(), "Invalid Entry");
    EXPECT_EQ(focusName(), "txt_Rate");
    EXPECT_EQ(gst::loadRates(db()).size(), seeded);
    EXPECT_EQ(teaRate(from.addDays(1)), m("5"));
    EXPECT_EQ(w.grid()->rowCount(), int(seeded));

    // The box's text is selected: 18 replaces it.
    QTest::keyClicks(QApplication::focusWidget(), "18");
    altKey(w, Qt::Key_S);
    settle();
    EXPECT_EQ(gst::loadRates(db()).size(), seeded + 1);
    EXPECT_EQ(teaRate(from.addDays(-1)), m("5"));
    EXPECT_EQ(teaRate(from.addDays(1)), m("18"));
    ASSERT_EQ(w.grid()->rowCount(), int(seeded + 1));
    const int row = rowOf(w, "0902", "22-09-2025");
    ASSERT_GE(row, 0);
    EXPECT_EQ(w.grid()->currentRow(), row);
    EXPECT_EQ(w.grid()->item(row, FrmGstRate::ColRate)->text(), "18.00");
    EXPECT_EQ(w.grid()->item(row, FrmGstRate::ColDescription)->text(), "TEA");
    EXPECT_EQ(focusName(), "MsFlexRate");
    picture(w, "gst-rates.png");

    // Enter on the row: its rate is changed, its code and date kept.
    QTest::keyClick(w.grid(), Qt::Key_Return);
    settle();
    EXPECT_EQ(focusName(), "txt_Rate");
    EXPECT_TRUE(child<QLineEdit>(w, "txt_Hsn")->isReadOnly());
    QTest::keyClicks(QApplication::focusWidget(), "12.5");
    altKey(w, Qt::Key_S);
    settle();
    EXPECT_EQ(gst::loadRates(db()).size(), seeded + 1);
    EXPECT_EQ(teaRate(from.addDays(1)), m("12.5"));

    // Deleted (Yes to the question): the rate before it is in force again.
    messages.clear();
    altKey(w, Qt::Key_D);
    settle();
    EXPECT_EQ(messages.lastText(), "Delete The Rate Of 0902 From 22-09-2025?");
    EXPECT_EQ(gst::loadRates(db()).size(), seeded);
    EXPECT_EQ(teaRate(from.addDays(1)), m("5"));
    EXPECT_EQ(rowOf(w, "0902", "22-09-2025"), -1);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }));
}
