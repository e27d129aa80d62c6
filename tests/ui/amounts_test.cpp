// Amounts on the screen: grouped in the Indian manner wherever a window shows one, taken back
// exact to the paisa whether the clerk types the commas or not.

#include "ui/forms/amounts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include "ui/forms/grid_editor.h"
#include "ui/forms/record_form.h"
#include "ui/window_test_support.h"

using namespace quill;
using data::Money;

namespace {

Money m(const char* text) { return *Money::parse(text); }

// Types into whatever has the focus, key by key, as a clerk does.
void typeKeys(const QString& keys) {
    for (QChar c : keys) QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

TEST(ScreenAmounts, ShownGroupedAndReadBackExact) {
    const struct {
        const char* value;
        const char* shown;
    } cases[] = {
        {"0", "0.00"},
        {"999.99", "999.99"},
        {"1000", "1,000.00"},
        {"709871.25", "7,09,871.25"},
        {"-1750.75", "-1,750.75"},
        {"-0.05", "-0.05"},
        {"999999999.99", "99,99,99,999.99"},
        {"-999999999.99", "-99,99,99,999.99"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::amountText(m(c.value)), c.shown) << c.value;
        EXPECT_EQ(ui::typedAmount(c.shown), m(c.value)) << c.shown;
        EXPECT_EQ(ui::typedAmount(c.value), m(c.value)) << c.value;
        EXPECT_EQ(ui::groupedAmount(m(c.value).toString(2)), c.shown) << c.value;
    }
    // Commas wherever the clerk put them; an empty or stray text is nothing.
    EXPECT_EQ(ui::typedAmount("12,34,5.6"), m("12345.60"));
    EXPECT_EQ(ui::typedAmount(""), Money());
    EXPECT_EQ(ui::groupedAmount(""), QString());
}

TEST(ScreenAmounts, AnAmountBoxTakesCommasOrNone) {
    QLineEdit box;
    box.setMaxLength(13);
    ui::takesAmounts(&box, true);
    EXPECT_EQ(box.maxLength(), 13);
    for (const char* typed : {"1,23,456.75", "123456.75", "-1,750.75", "1750"}) {
        box.clear();
        QTest::keyClicks(&box, typed);
        EXPECT_EQ(box.text(), typed);
    }
    box.clear();
    QTest::keyClicks(&box, "12a3");
    EXPECT_EQ(box.text(), "123");
    QLineEdit plain;
    ui::takesAmounts(&plain);
    QTest::keyClicks(&plain, "-5");
    EXPECT_EQ(plain.text(), "5");
}

class AmountGridForm : public ui::RecordForm {
  public:
    AmountGridForm() : ui::RecordForm(nullptr) {
        using K = ui::GridColumn::Kind;
        auto* lay = new QVBoxLayout(this);
        grid = new ui::GridEditor(this);
        lay->addWidget(grid);
        std::vector<ui::GridColumn> c(3);
        c[0] = {.heading = "Code", .hidden = true};
        c[1] = {.heading = "Amount",
                .width = 1600,
                .editable = true,
                .kind = K::Decimal,
                .maxLength = 12,
                .amount = true};
        c[2] = {.heading = "Kg", .width = 900, .editable = true, .kind = K::Decimal, .decimals = 1};
        grid->setColumns(c);
    }
    ui::GridEditor* grid;
};

TEST(ScreenAmounts, AnAmountCellShowsGroupedAndTakesWhatIsTyped) {
    AmountGridForm f;
    f.resize(600, 300);
    ASSERT_TRUE(test::showWindow(&f));
    ui::GridEditor* g = f.grid;
    QTableWidget* t = g->table();
    for (const char* typed : {"1,23,456.75", "123456.75", "12,3456.75"}) {
        t->setFocus();
        g->setCurrentCell(1, 1);
        typeKeys(typed);
        ASSERT_TRUE(g->isEditing()) << typed;
        EXPECT_EQ(g->editor()->text(), typed);
        QTest::keyClick(g->editor(), Qt::Key_Return);
        ASSERT_FALSE(g->isEditing()) << typed;
        // The cell keeps the plain figure; the screen shows it grouped.
        EXPECT_EQ(g->cell(1, 1), "123456.75") << typed;
        EXPECT_EQ(g->money(1, 1), m("123456.75")) << typed;
        EXPECT_EQ(g->shownText(1, 1), "1,23,456.75") << typed;
    }
    // Reopened, the editor holds the plain figure to type over.
    t->setFocus();
    g->setCurrentCell(1, 1);
    QTest::keyClick(t, Qt::Key_Return);
    ASSERT_TRUE(g->isEditing());
    EXPECT_EQ(g->editor()->text(), "123456.75");
    // Twelve characters besides the commas: the commas cost no digit.
    g->editor()->selectAll();
    typeKeys("99,99,99,999.999");
    EXPECT_EQ(g->editor()->text(), "99,99,99,999.99");
    QTest::keyClick(g->editor(), Qt::Key_Return);
    EXPECT_EQ(g->money(1, 1), m("999999999.99"));
    EXPECT_EQ(g->shownText(1, 1), "99,99,99,999.99");
    // A column that is not money shows its plain text and takes no commas.
    g->setCell(1, 2, "1234.5");
    EXPECT_EQ(g->shownText(1, 2), "1234.5");
}

}  // namespace
