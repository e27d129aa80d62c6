/*
 * Checks the form register, which lists every form number of a series between two numbers and
 * shows where a form was issued. FormRegisterTest fills the stock books and adds further
 * consignments with their forms through `issue`. `range` builds the FFORM request.
 * formRegisterRows then gives one row per number, with a blank party and zero amount for numbers
 * not issued. The tests also check that the run leaves no rows of its own in Form_Rpt and leaves
 * other runs' rows alone, and which ranges checkFormRange refuses.
 */
#include "reports/form_register.h"

#include <gtest/gtest.h>

#include "reports/report_run.h"
#include "support/stock_books.h"
#include "support/test_database.h"

using namespace quill;

namespace {

class FormRegisterTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // Stops before filling when the base setup failed or the engine is skipped.
        if (HasFatalFailure() || IsSkipped()) return;
        books = test::fillStockBooks(db());
    }
    // A further account sale of consignment `vch` (a copy of consignment 1) with form `form`.
    void issue(int vch, const QString& form) {
        db().exec(
            "INSERT INTO Consignment (Co_Code, Co_Year, Vch_No, Vch, Code_Ac, "
            "Arrival_Date) VALUES (1, '03-04', ?, ?, 40, '2003-09-01')",
            {vch, QString::number(vch)});
        db().exec(
            "INSERT INTO Con_Status (Co_Code, Co_Year, Vch_No, Ac_No, Form_No, Form_Date) "
            "VALUES (1, '03-04', ?, ?, ?, '2003-09-02')",
            {vch, QString("AS/%1").arg(vch), form});
    }
    reports::ReportRequest range(const char* from, const char* to) {
        reports::ReportRequest r;
        r.code = "FFORM";
        r.Co_Code = books.Co_Code;
        r.Co_Year = books.Co_Year;
        r.itemFrom = from;
        r.itemTo = to;
        return r;
    }
    test::StockBooks books;
};

// Formats each row as serial, form number, party and amount, taken from columns 0, 1, 3 and 5,
// with the amount to two places.
QStringList rowsOf(const reports::RowSet& set) {
    QStringList out;
    for (const auto& row : set.rows)
        out << QString("%1 %2 %3 %4")
                   .arg(row.values[0].asCount())
                   .arg(row.values[1].asText(), row.values[3].asText(),
                        row.values[5].asMoney().toString(2));
    return out;
}

}  // namespace

// Form numbers are compared as numbers: ABC 100 lies between ABC 99 and ABC 101, and
// "ABC 0101" is form 101.
TEST_P(FormRegisterTest, FormNumbersAreComparedAsNumbers) {
    issue(2, "ABC 0101");
    issue(3, "XYZ 100");  // another series
    const auto set = reports::formRegisterRows(db(), range("ABC 99", "ABC 101"));
    // ABC 99 was not issued and is listed blank. ABC 0101 is listed as number 101 under the text
    // it was entered with. The XYZ form falls outside the series.
    EXPECT_EQ(rowsOf(set), QStringList({"1 ABC 99  0.00", "2 ABC 100 HIMALAYAN GROWERS 130500.00",
                                        "3 ABC 0101 HILL VIEW ESTATES 0.00"}));
    // Nothing of the run is left in the work table.
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Form_Rpt")), 0);
}

TEST_P(FormRegisterTest, ASeriesWithOneFormIssuedListsTheOthersBlank) {
    issue(2, "DEF 102");
    const auto set = reports::formRegisterRows(db(), range("DEF 101", "DEF 103"));
    EXPECT_EQ(rowsOf(set), QStringList({"1 DEF 101  0.00", "2 DEF 102 HILL VIEW ESTATES 0.00",
                                        "3 DEF 103  0.00"}));
}

// Another workstation's rows in the work table are neither shown nor deleted.
TEST_P(FormRegisterTest, TheWorkTableBelongsToOneRun) {
    // A row of another run, under Run_Id 'other', already holds ABC 100.
    db().exec(
        "INSERT INTO Form_Rpt (Run_Id, Sr_No, Form_No, Amount) VALUES ('other', 1, "
        "'ABC 100', 0)");
    const auto set = reports::formRegisterRows(db(), range("ABC 100", "ABC 100"));
    EXPECT_EQ(set.rows.size(), 1u);
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Form_Rpt WHERE Run_Id = 'other'")), 1);
}

TEST_P(FormRegisterTest, RangesThatAreRefused) {
    // An empty from, a from without the space, a to below the from, a to in another series, and an
    // empty to are each refused with kChooseCodes.
    for (const auto& [from, to, box] : {std::tuple{"", "ABC 1", "Txt_ItemFrom"},
                                        {"ABC1", "ABC 2", "Txt_ItemFrom"},
                                        {"ABC 5", "ABC 4", "Txt_ItemTo"},
                                        {"ABC 1", "XYZ 2", "Txt_ItemTo"},
                                        {"ABC 1", "", "Txt_ItemTo"}}) {
        const auto refusal = reports::checkFormRange(range(from, to));
        EXPECT_EQ(refusal.message, reports::report_texts::kChooseCodes) << from << to;
        EXPECT_EQ(refusal.field, box) << from << to;
    }
    // A range within one series in rising order passes.
    EXPECT_FALSE(reports::checkFormRange(range("ABC 99", "ABC 101")).refused());
}

QUILL_ON_BOTH_ENGINES(FormRegisterTest);
