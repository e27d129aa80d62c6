// The totals under every voucher grid show their largest values whole: a caption never covers
// a digit, and no total runs into the next.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "ui/app/form_registry.h"
#include "ui/app_test_support.h"
#include "ui/forms/grid_totals_bar.h"
#include "ui/forms/messages.h"

using namespace quill;

namespace {

// One voucher form as registered, the mode passed in its FormRequest, and the total labels to
// fill.
struct Strip {
    const char* form;
    const char* mode;
    // Each total of the strip with the longest text it must show.
    std::vector<std::pair<const char*, QString>> totals;
};

std::vector<Strip> strips() {
    using namespace ui::widest;
    // The five totals shared by the stock windows; the short total is checked with a leading
    // minus, one character wider than the widest kg value.
    const std::vector<std::pair<const char*, QString>> stock = {{"Lbl_Tot_Pkg", kChests},
                                                                {"Lbl_Tot_Kg", kKg},
                                                                {"Lbl_Tot_Short", "-" + kKg},
                                                                {"Lbl_Tot_Net", kKg},
                                                                {"Lbl_Net_Amt", kAmount}};
    return {
        {"FrmPurchase",
         "",
         {{"Lbl_TotPkg", "281.0"},
          {"Lbl_TotPkg", kChestsTenths},
          {"Lbl_TotKg", kKg},
          {"Lbl_TotShort", kKg},
          {"Lbl_TotNet", kKg},
          {"Lbl_NetAmt", kAmount}}},
        {"FrmSales", "", stock},
        {"FrmSalesreturn", "", stock},
        {"FrmPurchasereturn", "", stock},
        {"FrmStok_Aduj", "", stock},
        {"FrmConsignmaent",
         "",
         {{"lbl_Pkg", kChests},
          {"lbl_TotKg", kKg},
          {"lbl_Smpl", kKg},
          {"lbl_AfterSmpl", kKg},
          {"lbl_Tnsprt", kKg},
          {"lbl_TotShort", kKg},
          {"lbl_Net", kKg}}},
        {"FrmCash", "CC", {{"lbl_Tot", kAmount}}},
        {"FrmCash", "DC", {{"lbl_Tot", kAmount}}},
        {"FrmBank", "CB", {{"lbl_Tot", kAmount}}},
        {"FrmBank", "DB", {{"lbl_Tot", kAmount}}},
        {"FrmJv", "", {{"lbl_Tot", kAmount}}},
    };
}

// Every form opens on the same company and login, set up before any window is built.
struct TotalStrips : ::testing::Test {
    test::SessionFixture f;
    ui::MessageRecorder messages;

    void SetUp() override {
        f.addCompany(1, "TEST TRADERS", "03-04");
        app::LoginInfo& l = f.session.login();
        l.Co_Code = 1;
        l.Co_Name = "TEST TRADERS";
        l.Co_Year = "03-04";
        l.Op_Date = QDate(2003, 4, 1);
        l.Cl_Date = QDate(2004, 3, 31);
        l.Uid = 1;
        l.Usr_Name = "ADMINISTRATOR";
        l.Fifo = true;
    }
};

// The label's text, drawn in its font, fits inside the label; the label lies in the strip.
void expectWhole(const QLabel* label, const QString& where) {
    // The advance of the text in the label's own font must fit the label's contents width, so no
    // digit is clipped.
    const QFontMetrics fm(label->font());
    EXPECT_GE(label->contentsRect().width(), fm.horizontalAdvance(label->text()))
        << where.toStdString() << " shows " << label->text().toStdString();
    // The label's left edge, in its parent's coordinates, must not lie left of the strip.
    EXPECT_GE(label->geometry().left(), 0) << where.toStdString();
}

TEST_F(TotalStrips, EveryTotalShowsItsLargestValueWhole) {
    for (const Strip& s : strips()) {
        // Used in every failure message so each report names the form and mode that failed.
        const QString where = QString("%1 %2").arg(s.form, s.mode);
        const ui::FormFactory make = ui::findForm(s.form);
        ASSERT_TRUE(make) << s.form;
        std::unique_ptr<QWidget> w(make(f.session, {s.form, s.mode, {}}, nullptr));
        ASSERT_TRUE(w) << s.form;
        // A fixed window size gives every form the same room, so the check does not depend on the
        // default size.
        w->resize(1000, 700);
        ASSERT_TRUE(test::showWindow(w.get())) << s.form;
        for (const auto& [name, text] : s.totals) {
            auto* label = w->findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr) << where.toStdString() << " " << name;
            // All widest texts are set before any check, so the totals are tested at their widest
            // at the same time.
            label->setText(text);
        }
        // Every total at its widest at once: each whole, none over another or over a caption.
        auto* bar = w->findChild<ui::GridTotalsBar*>();
        ASSERT_NE(bar, nullptr) << s.form;
        // Pending events are handled first so the new texts and sizes have reached the widgets
        // before relayout places them.
        QApplication::processEvents();
        bar->relayout();
        std::vector<const QLabel*> shown;
        for (const auto& [name, text] : s.totals) {
            auto* label = w->findChild<QLabel*>(name);
            expectWhole(label, where + " " + name);
            // A label named twice in the list is kept once in shown, so the overlap check does not
            // test it twice.
            if (std::find(shown.begin(), shown.end(), label) == shown.end()) shown.push_back(label);
        }
        // Every visible label in the bar, captions included, must not overlap any total; a total
        // is not compared with itself.
        for (const QLabel* other : bar->findChildren<QLabel*>()) {
            for (const QLabel* total : shown) {
                if (other == total || !other->isVisible()) continue;
                EXPECT_FALSE(other->geometry().intersects(total->geometry()))
                    << where.toStdString() << ": " << other->objectName().toStdString() << " \""
                    << other->text().toStdString() << "\" over "
                    << total->objectName().toStdString();
            }
        }
        // The columns under the totals are in view: the grid needs no sideways scrolling.
        auto* table = w->findChild<QTableWidget*>("MSF1");
        ASSERT_NE(table, nullptr) << s.form;
        for (const auto& [name, text] : s.totals) {
            auto* label = w->findChild<QLabel*>(name);
            // Each total's right edge, in window coordinates, must not pass the right edge of the
            // grid's viewport plus 2 pixels, so the columns under the totals are visible without
            // horizontal scrolling.
            EXPECT_LE(label->mapTo(w.get(), QPoint(label->width(), 0)).x(),
                      table->mapTo(w.get(), QPoint(table->viewport()->width() + 2, 0)).x())
                << where.toStdString() << " " << name;
        }
    }
}

}  // namespace
