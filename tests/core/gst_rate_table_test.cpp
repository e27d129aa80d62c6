// The rate table kept row by row: a new rate from a date takes over from that date, bad rows are
// refused naming their box with nothing written, a deleted row gives way to the one before it.

#include <gtest/gtest.h>

#include "gst/gst_masters.h"
#include "support/test_database.h"

using namespace quill;
using data::Money;

namespace {

Money m(const char* s) { return Money::parse(s).value(); }

class GstRateTable : public test::EngineTest {
  protected:
    std::optional<Money> rate(const char* hsn, const QDate& date) {
        return gst::rateOn(gst::loadRates(db()), hsn, date);
    }
    qint64 logged() {
        return data::toInt(
            db().scalar("SELECT COUNT(*) FROM Edit_Log WHERE Table_Name = 'Gst_Rate'"));
    }
};

TEST_P(GstRateTable, ANewRateFromADateTakesOverAndItsDeletionGivesWay) {
    const QDate from(2025, 9, 22);
    ASSERT_EQ(rate("090240", from), m("5"));
    const qint64 logBefore = logged();
    ASSERT_FALSE(gst::saveRate(db(), {"0902", from, m("18"), "TEA"}));
    EXPECT_EQ(logged(), logBefore + 1);  // the edit log's triggers record the row
    EXPECT_EQ(rate("090240", from.addDays(-1)), m("5"));
    EXPECT_EQ(rate("090240", from), m("18"));
    // The same code and date again changes the row, not adds one.
    const size_t rows = gst::loadRates(db()).size();
    ASSERT_FALSE(gst::saveRate(db(), {"0902", from, m("12.5"), "TEA, NEW RATE"}));
    EXPECT_EQ(gst::loadRates(db()).size(), rows);
    EXPECT_EQ(rate("090240", from.addYears(1)), m("12.5"));

    const qint64 logBeforeDelete = logged();
    ASSERT_FALSE(gst::deleteRate(db(), "0902", from));
    EXPECT_EQ(logged(), logBeforeDelete + 1);
    EXPECT_EQ(rate("090240", from), m("5"));
    EXPECT_EQ(gst::loadRates(db()).size(), rows - 1);
    const auto gone = gst::deleteRate(db(), "0902", from);
    ASSERT_TRUE(gone.has_value());
    EXPECT_EQ(gone->kind, data::Refusal::Kind::NotFound);
    EXPECT_EQ(gst::loadRates(db()).size(), rows - 1);
}

TEST_P(GstRateTable, BadRowsAreRefusedNamingTheirBoxAndNothingIsWritten) {
    const QDate from(2025, 9, 22);
    const struct {
        gst::GstRate row;
        const char* field;
        const char* message;
    } cases[] = {
        {{"09024", from, m("5"), "TEA"}, "txt_Hsn", "HSN Code Must Be 4, 6 Or 8 Digits"},
        {{"09A2", from, m("5"), "TEA"}, "txt_Hsn", "HSN Code Must Be 4, 6 Or 8 Digits"},
        {{"0902", QDate(), m("5"), "TEA"}, "dtp_From_Date", "Invalid Date"},
        {{"0902", from, m("120"), "TEA"}, "txt_Rate", "Invalid Entry"},
        {{"0902", from, m("100"), "TEA"}, "txt_Rate", "Invalid Entry"},
        {{"0902", from, m("-1"), "TEA"}, "txt_Rate", "Invalid Entry"},
    };
    const size_t rows = gst::loadRates(db()).size();
    for (const auto& c : cases) {
        const auto refusal = gst::saveRate(db(), c.row);
        ASSERT_TRUE(refusal.has_value()) << c.row.Hsn.toStdString();
        EXPECT_EQ(refusal->field, c.field);
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(gst::loadRates(db()).size(), rows);
        EXPECT_EQ(rate("090240", from), m("5"));
    }
    // The edges are taken.
    ASSERT_FALSE(gst::saveRate(db(), {"0902", from, m("99.99"), "TEA"}));
    ASSERT_FALSE(gst::saveRate(db(), {"0902", from.addDays(1), m("0"), "TEA"}));
    EXPECT_EQ(rate("090240", from), m("99.99"));
    EXPECT_EQ(rate("090240", from.addDays(1)), m("0"));
}

}  // namespace

QUILL_ON_BOTH_ENGINES(GstRateTable);
