/*
 * Checks the three consignment reports (the consignment ledger, consignment-to-sale and arrival)
 * against stock books that a fixture fills, once on each database engine. Each test builds a
 * ReportRequest for the fixture's company, year and dates, and calls a row function directly. It
 * turns the rows into text with cell and linesOf, or sums a column with total.
 * addOtherCompanyConsignment adds a second company whose lot shares code 5 with the first
 * company's, so every report must filter by company. The last test goes through runReport to check
 * titles, and that a missing or reversed code range is refused.
 */
#include "reports/consignment_reports.h"

#include <gtest/gtest.h>

#include "reports/report_run.h"
#include "support/stock_books.h"
#include "support/test_database.h"

using namespace quill;

namespace {

using data::Money;

// Turns a decimal literal into the Money variant that exec binds as a parameter. For example,
// m("450") binds a Tot_Qty of 450 kg.
QVariant m(const char* amount) { return Money::parse(QString::fromLatin1(amount))->toVariant(); }

class ConsignmentReportsTest : public test::EngineTest {
  protected:
    // Base setup may fail or skip the test when an engine is not available; returning early keeps
    // fillStockBooks from writing to a database that is not there.
    void SetUp() override {
        test::EngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        books = test::fillStockBooks(db());
    }
    // Requests cover the whole year of the stock books, from opening to closing date, and are
    // dated at the close. The code range defaults to "1" to "1", the fixture's first consignment.
    reports::ReportRequest request(const char* code, const char* from = "1", const char* to = "1") {
        reports::ReportRequest r;
        r.code = code;
        r.Co_Code = books.Co_Code;
        r.Co_Year = books.Co_Year;
        r.fromDate = books.Op_Date;
        r.toDate = books.Cl_Date;
        r.reportDate = books.Cl_Date;
        r.codeFrom = from;
        r.codeTo = to;
        return r;
    }
    // A second company whose consignment 1 brings a lot numbered as company 1's first
    // consigned lot (5): no report of company 1 may show it.
    void addOtherCompanyConsignment() {
        // Same year and same lot Code_It 5 as company 1's first consigned lot, so only Co_Code
        // tells the rows apart. The lot's It_Code "ZZ/5" is what the tests search for in the
        // output.
        const int co2 = books.Co_Code + 1;
        const QString y = books.Co_Year;
        db().exec(
            "INSERT INTO Item_Mast (Co_Code, Code_It, It_Code, Code_Gard, Code_Grad, Invoice, "
            "Per_Chest, PCo_Year, PVch_No, PVch_Date, Rate, Eff_Rate, Op_Chest, OP_Short, Flag, "
            "Category) VALUES (?, 5, 'ZZ/5', 1, 1, '900', ?, ?, 1, ?, ?, ?, 0, ?, 1, 0)",
            {co2, m("50"), y, data::dateValue(QDate(2003, 5, 1)), m("0"), m("0"), m("0")});
        // Consignment 1 of the second company: 9 chests, 450 kg, freight 99, arriving before
        // company 1's sale.
        db().exec(
            "INSERT INTO Consignment (Co_Code, Co_Year, Vch_No, Vch, Arrival_Date, Code_Ac, "
            "Tot_Chest, Tot_Qty, Freight) VALUES (?, ?, 1, '1', ?, 42, 9, ?, ?)",
            {co2, y, data::dateValue(QDate(2003, 5, 1)), m("450"), m("99")});
        db().exec(
            "INSERT INTO Consignment_Detl (Co_Code, Co_Year, Vch_No, Sr_No, Vch, Code_It, "
            "Chest_Qty, T_Qty) VALUES (?, ?, 1, 1, '1', 5, 9, ?)",
            {co2, y, m("0")});
        // Bill 3 of the second company, dated on the same day as company 1's bill 3, selling 2
        // chests of lot 5. A report that joined only on bill number or lot would pick it up.
        db().exec(
            "INSERT INTO Sales (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac, Sl_Code, "
            "BK_Code, Duedays, Category) VALUES (?, ?, 3, '3', ?, 30, 17, 0, 30, 1)",
            {co2, y, data::dateValue(QDate(2003, 7, 10))});
        db().exec(
            "INSERT INTO Sales_Detl (Co_Code, Co_Year, Bill_No, sr_no, Code_It, Chest_Qty, "
            "Short_Qty, Rate, Amount) VALUES (?, ?, 3, 1, 5, 2, ?, ?, ?)",
            {co2, y, m("0"), m("10"), m("1000")});
    }
    // Filled in SetUp; supplies the company code, year and the opening and closing dates for every
    // request.
    test::StockBooks books;
};

// Looks the column up by name in the RowSet and formats it as the assertions expect. Date fields
// become dd-MM-yyyy and the named text fields stay as text. Everything else is Money, with 2
// decimals for Amount, Rate and Freight and 1 decimal otherwise. So Chests_In 4 prints "4.0" and
// Amount 9000 prints "9000.00".
QString cell(const reports::RowSet& set, const reports::ReportRow& row, const QString& f) {
    const auto& v = row.values[size_t(set.index(f))];
    if (f == QLatin1String("Date") || f == QLatin1String("Bill_Date") ||
        f == QLatin1String("Cn_Date"))
        return v.asDate().toString("dd-MM-yyyy");
    if (f == QLatin1String("Particulars") || f == QLatin1String("Lot") ||
        f == QLatin1String("Bill_No") || f == QLatin1String("Sr_No") ||
        f == QLatin1String("Consignor") || f == QLatin1String("Cn_No") ||
        f == QLatin1String("Consignment"))
        return v.asText();
    return v.asMoney().toString(f == QLatin1String("Amount") || f == QLatin1String("Rate") ||
                                        f == QLatin1String("Freight")
                                    ? 2
                                    : 1);
}

// One space-joined line per row, in the order the report returned them, so the assertions also
// check row order.
QStringList linesOf(const reports::RowSet& set, const QStringList& fields) {
    QStringList out;
    for (const auto& row : set.rows) {
        QStringList cells;
        for (const QString& f : fields) cells << cell(set, row, f);
        out << cells.join(' ');
    }
    return out;
}

// Sums one column as Money over all rows, starting from a default Money; the Kg total below relies
// on receipts and sales sharing one column.
Money total(const reports::RowSet& set, const char* field) {
    Money sum;
    for (const auto& row : set.rows) sum += row.values[size_t(set.index(field))].asMoney();
    return sum;
}

}  // namespace

// Consignment 1 brought ten lots of 4 chests (30 kg each, 0.5 kg short a lot); bill 3 sold 3
// chests of each at 100, 110, ... 190 a kg; damage 1 took one chest of CT/300.
TEST_P(ConsignmentReportsTest, LedgerReceivesThenSellsAndDamages) {
    // Added first so that each assertion below also proves the second company's lot is left out.
    addOtherCompanyConsignment();
    const auto set = consignmentLedgerRows(db(), request("CONSIGN"));
    const QStringList fields = {"Date",       "Particulars", "Lot",   "Chests_In",
                                "Chests_Out", "Kg",          "Short", "Amount"};
    const QStringList lines = linesOf(set, fields);
    // 21 lines: ten receipts, then ten sale lines of bill 3, then the one damage.
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[0], "20-05-2003 Received CT/300 4.0 0.0 119.5 0.5 0.00");
    EXPECT_EQ(lines[9], "20-05-2003 Received CT/309 4.0 0.0 119.5 0.5 0.00");
    // 3 chests of 30 kg give 90 kg; at 100 a kg that is 9000. The last lot CT/309 sells at 190, so
    // 90 x 190 = 17100.
    EXPECT_EQ(lines[10], "10-07-2003 Sale Bill 3 CT/300 0.0 3.0 90.0 0.0 9000.00");
    EXPECT_EQ(lines[19], "10-07-2003 Sale Bill 3 CT/309 0.0 3.0 90.0 0.0 17100.00");
    EXPECT_EQ(lines[20], "01-08-2003 Damage 1 CT/300 0.0 1.0 30.0 0.0 3000.00");
    EXPECT_EQ(cell(set, set.rows[0], "Consignment"),
              "Consignment 1  Dt. 20-05-2003  HIMALAYAN GROWERS");
    // 1195 kg in; 900 sold and 30 damaged; 130500 + 3000.
    EXPECT_EQ(total(set, "Chests_In").toString(0), "40");
    // 30 chests sold plus the 1 damaged chest.
    EXPECT_EQ(total(set, "Chests_Out").toString(0), "31");
    // Receipts and issues are added together here: 10 x 119.5 = 1195, plus 900 sold, plus 30
    // damaged, gives 2125.
    EXPECT_EQ(total(set, "Kg").toString(1), "2125.0");
    // 90 kg x (100 + 110 + ... + 190) = 90 x 1450 = 130500; the damage adds 3000.
    EXPECT_EQ(total(set, "Amount").toString(2), "133500.00");
    EXPECT_FALSE(lines.join('\n').contains("ZZ/5"));
}

// A return of a consigned lot is a sale of negative chests in both reports.
TEST_P(ConsignmentReportsTest, ConsignmentToSaleCountsReturnsBack) {
    // The second company is present here too, so neither report may count its bill 3.
    addOtherCompanyConsignment();
    const int co = books.Co_Code;
    const QString y = books.Co_Year;
    db().exec(
        "INSERT INTO Sales_Return (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac, Sl_Code, "
        "BK_Code, Net_Amt, Tot_Amt) VALUES (?, ?, 2, '2', ?, 30, 17, 0, ?, ?)",
        {co, y, data::dateValue(QDate(2003, 7, 20)), m("3300"), m("3300")});
    // Lot 6 appears as CT/301 in the output: one chest back at 110 gives -30 kg and -3300.
    db().exec(
        "INSERT INTO Sales_Return_Detl (Co_Code, Co_Year, Bill_No, sr_no, Code_It, Chest_Qty, "
        "Short_Qty, Rate, Amount) VALUES (?, ?, 2, 1, 6, 1, ?, ?, ?)",
        {co, y, m("0"), m("110"), m("3300")});

    const auto set = consignmentToSaleRows(db(), request("CTOS"));
    const QStringList lines = linesOf(
        set, {"Lot", "Bill_No", "Bill_Date", "Chests", "Short", "Net_Kg", "Rate", "Amount"});
    // Ten sale lines of bill 3, then the return as its own line after them.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], "CT/300 3 10-07-2003 3.0 0.0 90.0 100.00 9000.00");
    EXPECT_EQ(lines[1], "CT/301 3 10-07-2003 3.0 0.0 90.0 110.00 9900.00");
    EXPECT_EQ(lines[10], "CT/301 2 20-07-2003 -1.0 0.0 -30.0 110.00 -3300.00");
    // 30 - 1 = 29 chests; 900 - 30 = 870 kg; 130500 - 3300 = 127200.
    EXPECT_EQ(total(set, "Chests").toString(0), "29");
    EXPECT_EQ(total(set, "Net_Kg").toString(1), "870.0");
    EXPECT_EQ(total(set, "Amount").toString(2), "127200.00");

    // The ledger of the same books shows the return on the issue side with a negative count.
    const QStringList ledger =
        linesOf(consignmentLedgerRows(db(), request("CONSIGN")), {"Particulars", "Chests_Out"});
    EXPECT_TRUE(ledger.contains("Sales Return 2 -1.0"));
}

// One line per consignment in the range: the chests, gross kg and shortage of its lots (ten
// lots of 4 chests of 30 kg, 0.5 kg short each) and its freight.
TEST_P(ConsignmentReportsTest, ArrivalListsTheConsignmentsInTheRange) {
    addOtherCompanyConsignment();
    const QStringList fields = {"Sr_No",  "Date", "Consignor", "Cn_No",
                                "Chests", "Kg",   "Short",     "Freight"};
    // One line for consignment 1. It has 10 lots x 4 chests = 40 chests, 40 x 30 = 1200 gross kg
    // and 10 x 0.5 = 5.0 kg short; the 1500 freight comes from the stock books. The second
    // company's consignment 1 is not listed.
    EXPECT_EQ(linesOf(arrivalRows(db(), request("ARRIVAL")), fields),
              QStringList{"1 20-05-2003 HIMALAYAN GROWERS NB/889 40.0 1200.0 5.0 1500.00"});
    // No consignment numbered 2 to 9 exists, so the range gives no rows.
    EXPECT_TRUE(arrivalRows(db(), request("ARRIVAL", "2", "9")).rows.empty());
}

// Through the report engine: the titles, and a range without a start is refused.
TEST_P(ConsignmentReportsTest, ReportsRunWithTheirTitles) {
    // The CONSIGN title repeats the start exactly as typed ("01"); CTOS has an empty title.
    const std::pair<const char*, const char*> titles[] = {
        {"CONSIGN", "Consignment Ledger From 01 TO 1"},
        {"ARRIVAL", "Arrival Report For Sr. No. 1 To Sr. No.1"},
        {"CTOS", ""}};
    for (const auto& [code, title] : titles) {
        // Start "01" and end "1" name the same consignment, so every report must run and return
        // rows.
        const auto run = reports::runReport(db(), request(code, "01", "1"));
        ASSERT_TRUE(run.ok()) << code << ": " << run.refusal.message.toStdString();
        ASSERT_TRUE(run.document) << code;
        EXPECT_FALSE(run.document->rows().rows.empty()) << code;
        EXPECT_EQ(run.document->formulas().Title, title) << code;
        // An empty start is refused, and so is a start ("2") past the end ("1"); both are checked
        // for each report code.
        EXPECT_FALSE(reports::runReport(db(), request(code, "", "1")).ok()) << code;
        EXPECT_FALSE(reports::runReport(db(), request(code, "2", "1")).ok()) << code;
    }
}

// Instantiates the parameterised suite once per database engine.
QUILL_ON_BOTH_ENGINES(ConsignmentReportsTest);
