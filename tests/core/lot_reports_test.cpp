#include "reports/lot_reports.h"

#include <gtest/gtest.h>

#include "ledger/posting.h"
#include "reports/consignment_reports.h"
#include "reports/report_run.h"
#include "reports/shortage_registers.h"
#include "reports/stock_reports.h"
#include "reports/trade_summaries.h"
#include "support/lot_books.h"
#include "support/test_database.h"
#include "vouchers/generator.h"

using namespace quill;

namespace {

using data::Money;
using reports::RowSet;
using reports::ValueType;

class LotReportsTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        books = test::fillLotBooks(db());
    }
    reports::ReportRequest request(const char* code) {
        reports::ReportRequest r;
        r.code = code;
        r.Co_Code = books.login.Co_Code;
        r.Co_Year = books.login.Co_Year;
        r.fromDate = books.login.Op_Date;
        r.toDate = books.login.Cl_Date;
        r.reportDate = books.login.Cl_Date;
        return r;
    }
    reports::ReportRequest consignments(const char* code, const char* from = "CN01",
                                        const char* to = "CN02") {
        auto r = request(code);
        r.codeFrom = from;
        r.codeTo = to;
        return r;
    }
    test::LotBooks books;
};

// A value as the tests compare it: texts as they are, dates dd-MM-yyyy, counts as numbers,
// amounts with the decimals given (one unless the field is an amount of money).
QString cell(const RowSet& set, const reports::ReportRow& row, const QString& f) {
    const auto& v = row.values[size_t(set.index(f))];
    switch (v.type()) {
        case ValueType::None:
            return QStringLiteral("-");
        case ValueType::Text:
            return v.asText();
        case ValueType::Date:
            return v.asDate().toString("dd-MM-yyyy");
        case ValueType::Count:
            return QString::number(v.asCount());
        case ValueType::Money: {
            const bool rupees = f == QLatin1String("Amount") || f == QLatin1String("Value") ||
                                f == QLatin1String("Rate");
            const bool whole = f.startsWith(QLatin1String("Chests")) || f == "In" || f == "Out" ||
                               f == "Received" || f == "Bought" || f == "Pending" || f == "Lots";
            return v.asMoney().toString(rupees ? 2 : whole ? 0 : 1);
        }
    }
    return {};
}

// Lines as one text, so that a failure prints them.
std::string text(const QStringList& lines) { return lines.join('\n').toStdString(); }

QStringList linesOf(const RowSet& set, const QStringList& fields) {
    QStringList out;
    for (const auto& row : set.rows) {
        QStringList cells;
        for (const QString& f : fields) cells << cell(set, row, f);
        out << cells.join(' ');
    }
    return out;
}

Money total(const RowSet& set, const char* field) {
    Money sum;
    for (const auto& row : set.rows) sum += row.values[size_t(set.index(field))].asMoney();
    return sum;
}

}  // namespace

// CN01 brought 17 chests: 12 sold (S2 6 + 3, S3 2 + 1), 1 damaged (D1, 20.0 kg + 0.5 short)
// and 4 carried by AS/1 into CN02, which sold 1 (S4). Every voucher by the user's number.
TEST_P(LotReportsTest, ConsignmentLedgerShowsTheCarryAndTheVouchersNumbers) {
    const auto set = reports::consignmentLedgerRows(db(), consignments("CONSIGN"));
    const QStringList lines =
        linesOf(set, {"Date", "Particulars", "Chests_In", "Chests_Out", "Kg", "Short", "Amount"});
    EXPECT_EQ(lines, (QStringList{
                         "10-04-2004 Received 10 0 199.5 0.5 0.00",
                         "10-04-2004 Received 7 0 139.0 1.0 0.00",
                         "22-04-2004 Sale Bill S2 0 6 120.0 0.0 14400.00",
                         "22-04-2004 Sale Bill S2 0 3 60.0 0.0 6600.00",
                         "28-04-2004 Damage D1 0 1 20.5 0.5 1230.00",
                         "02-05-2004 Sale Bill S3 0 2 40.0 0.0 5000.00",
                         "02-05-2004 Sale Bill S3 0 1 20.0 0.0 2300.00",
                         "10-05-2004 Carried to CN02 0 2 39.5 0.5 0.00",
                         "10-05-2004 Carried to CN02 0 2 39.5 0.5 0.00",
                         "11-05-2004 Brought from CN01 2 0 39.5 0.5 0.00",
                         "11-05-2004 Brought from CN01 2 0 39.5 0.5 0.00",
                         "20-05-2004 Sale Bill S4 0 1 20.0 0.0 2600.00",
                     }))
        << lines.join('\n').toStdString();
    // Each line opens its voucher: the sale S2 by its serial and number.
    EXPECT_EQ(set.rows[2].link.Type, ledger::kSales);
    EXPECT_EQ(set.rows[2].link.Vch, "S2");
    EXPECT_EQ(set.rows[4].link.Type, reports::kStockDamageLink);
    EXPECT_EQ(set.rows[7].link.Type, ledger::kConsignmentSale);

    // Received = sold + damaged + carried + in hand, per consignment.
    RowSet cn01 = reports::consignmentLedgerRows(db(), consignments("CONSIGN", "CN01", "CN01"));
    EXPECT_EQ(total(cn01, "Chests_In").toString(0), "17");
    EXPECT_EQ(total(cn01, "Chests_Out").toString(0), "17");
    auto pending = reports::runReport(db(), consignments("CONSIGNPEN", "CN01", "CN01"));
    ASSERT_TRUE(pending.ok());
    EXPECT_EQ(total(pending.document->rows(), "Pending").toString(0), "0");
}

TEST_P(LotReportsTest, ConsignmentToSaleShowsTheBillsNumbers) {
    const auto set = reports::consignmentToSaleRows(db(), consignments("CTOS"));
    EXPECT_EQ(linesOf(set, {"Bill_No", "Bill_Date", "Chests", "Amount"}),
              (QStringList{"S2 22-04-2004 6 14400.00", "S2 22-04-2004 3 6600.00",
                           "S3 02-05-2004 2 5000.00", "S3 02-05-2004 1 2300.00",
                           "S4 20-05-2004 1 2600.00"}));
}

// A Part A/c. of the year before (03-04) carried 3 chests of an old lot into lot Z of this
// year's CN03; the old consignment had the serial this year's CN01 has. CN03 received Z
// "Brought from" the old consignment, and the old Part A/c. is no movement of CN01.
TEST_P(LotReportsTest, ALotCarriedFromTheYearBefore) {
    const QString year = books.login.Co_Year;
    const qint64 co = books.login.Co_Code;
    const qint64 cn01 = data::toInt(db().scalar(
        "SELECT Vch_No FROM Consignment WHERE Co_Code = ? AND Co_Year = ? AND Vch = 'CN01'",
        {co, year}));
    const qint64 consignor = data::toInt(db().scalar(
        "SELECT Code_Ac FROM Consignment WHERE Co_Code = ? AND Co_Year = ? AND Vch = 'CN01'",
        {co, year}));
    const QVariant twenty = Money::parse(QStringLiteral("20.0"))->toVariant();
    const QVariant zero = Money().toVariant();
    const char* lot =
        "INSERT INTO Item_Mast (Co_Code, Code_It, It_Code, Code_Gard, Code_Grad, Invoice, "
        "Per_Chest, PCo_Year, PVch_No, PVch_Date, Rate, Eff_Rate, Op_Chest, OP_Short, Flag, "
        "Category) VALUES (?, ?, ?, 1, 1, ?, ?, ?, ?, ?, ?, ?, 0, ?, 1, 0)";
    db().exec(lot, {co, 9001, "OLD-9", "900", twenty, "03-04", cn01,
                    data::dateValue(QDate(2003, 12, 1)), zero, zero, zero});
    db().exec(lot, {co, 9002, "ZED-9", "900", twenty, year, 90, data::dateValue(QDate(2004, 6, 1)),
                    zero, zero, zero});
    db().exec(
        "INSERT INTO Consignment (Co_Code, Co_Year, Vch_No, Vch, Arrival_Date, Code_Ac, "
        "Tot_Chest, Tot_Qty, Freight) VALUES (?, ?, 90, 'CN03', ?, ?, 3, ?, ?)",
        {co, year, data::dateValue(QDate(2004, 6, 1)), consignor,
         Money::parse(QStringLiteral("60.0"))->toVariant(), zero});
    db().exec(
        "INSERT INTO Consignment_Detl (Co_Code, Co_Year, Vch_No, Sr_No, Vch, Code_It, "
        "Chest_Qty, T_Qty) VALUES (?, ?, 90, 1, 'CN03', 9002, 3, ?)",
        {co, year, zero});
    db().exec(
        "INSERT INTO Cons_Detl_Part (Co_Code, Co_Year, Vch_No, Sr_No, Vch, Vch_Date, Code_It, "
        "Chest_Qty, T_Qty, Code_Ac, New_Code_It) VALUES (?, '03-04', ?, 1, 'CN00', ?, 9001, 3, "
        "?, ?, 9002)",
        {co, cn01, data::dateValue(QDate(2004, 3, 20)), zero, consignor});

    const auto cn03 = reports::consignmentLedgerRows(db(), consignments("CONSIGN", "CN03", "CN03"));
    EXPECT_EQ(linesOf(cn03, {"Date", "Particulars", "Lot", "Chests_In", "Chests_Out", "Kg"}),
              QStringList{"01-06-2004 Brought from CN00 ZED-9 3 0 60.0"});
    // CN01 as before: 17 received, 17 out, no line of the old lot.
    const auto cn01Lines =
        reports::consignmentLedgerRows(db(), consignments("CONSIGN", "CN01", "CN01"));
    EXPECT_EQ(total(cn01Lines, "Chests_In").toString(0), "17");
    EXPECT_EQ(total(cn01Lines, "Chests_Out").toString(0), "17");
    const QStringList lots = linesOf(cn01Lines, {"Lot"});
    EXPECT_FALSE(lots.contains(QStringLiteral("OLD-9"))) << text(lots);
    EXPECT_TRUE(
        reports::consignmentToSaleRows(db(), consignments("CTOS", "CN03", "CN03")).rows.empty());

    auto r = request("LOTTRACE");
    r.itemFrom = r.itemTo = "ZED-9";
    const QStringList trace =
        linesOf(reports::lotTraceRows(db(), r), {"Date", "Particulars", "Vch", "In", "Kg_Bal"});
    EXPECT_EQ(trace, QStringList{"01-06-2004 Brought from CN00 CN03 3 60.0"}) << text(trace);
}

// The carried chests were received once, with the lots they came from.
TEST_P(LotReportsTest, GardenSummaryCountsTheCarriedChestsOnce) {
    auto r = request("GARDWISESUM");
    r.variant = "Consignment";
    r.allParties = true;
    const auto set = reports::gardenSummaryRows(db(), r);
    EXPECT_EQ(linesOf(set, {"Garden", "Lots", "Chests", "Net_Kg"}),
              QStringList{"VALLEY 2 17 338.5"});
    // A carried lot of a lot outside the dates counts as received in them.
    r.fromDate = QDate(2004, 5, 1);
    EXPECT_EQ(linesOf(reports::gardenSummaryRows(db(), r), {"Garden", "Lots", "Chests"}),
              QStringList{"VALLEY 2 4"});
}

// X came with 0.5 kg short, Y with 1.0; D1 charged 0.5 of Y's; the 0.5 of X and 0.5 of Y still
// uncharged went on with the chests into X2 and Y2: counted once, under X and Y.
TEST_P(LotReportsTest, ShortageRegisterCountsTheCarriedShortageOnce) {
    auto r = request("GENERAL");
    const auto set = reports::shortageRegisterRows(db(), r);
    const QStringList lines = linesOf(set, {"Lot", "Chests", "Short_In", "Short_Out", "Short_Bal"});
    EXPECT_TRUE(lines.contains("VAL-CTC-V201-20.0 10 0.5 0.0 0.5"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("VAL-BOP-V202-20.0 7 1.0 0.5 0.5"))
        << lines.join('\n').toStdString();
    EXPECT_EQ(set.rows.size(), 6u) << lines.join('\n').toStdString();
    // The balance is the shortage still in the lots.
    const Money inLots = Money::fromVariant(db().scalar(
        "SELECT SUM(ShortQty) FROM Pending_Item WHERE Co_Code = ?", {books.login.Co_Code}));
    EXPECT_EQ(total(set, "Short_Bal"), inLots);
    EXPECT_EQ(total(set, "Short_In").toString(1), "2.5");
}

TEST_P(LotReportsTest, DamageOfABoughtLotIsHeadedByItsPurchase) {
    auto r = consignments("STDEMAGE", "D1", "D2");
    const auto run = reports::runReport(db(), r);
    ASSERT_TRUE(run.ok()) << run.refusal.message.toStdString();
    const RowSet& set = run.document->rows();
    ASSERT_EQ(set.rows.size(), 2u);
    EXPECT_TRUE(cell(set, set.rows[0], "Voucher").contains("  Consignment CN01"));
    EXPECT_TRUE(cell(set, set.rows[1], "Voucher").contains("  Purchase P1"))
        << cell(set, set.rows[1], "Voucher").toStdString();
    EXPECT_FALSE(cell(set, set.rows[1], "Voucher").contains("Consignment"));
    EXPECT_EQ(set.rows[1].link.Type, reports::kStockDamageLink);
}

// Lot X and the lot X2 it became: every movement, the running chests and kg, and the link from
// one to the other.
TEST_P(LotReportsTest, LotTraceFollowsALotIntoTheLotItBecame) {
    auto r = request("LOTTRACE");
    r.itemFrom = "VAL-CTC-V201-20.0";
    r.itemTo = r.itemFrom;
    const auto set = reports::lotTraceRows(db(), r);
    const QStringList lines = linesOf(
        set, {"Date", "Particulars", "Vch", "Party", "In", "Out", "Kg", "Chests_Bal", "Kg_Bal"});
    EXPECT_EQ(lines, (QStringList{
                         "10-04-2004 Arrival CN01 VALLEY ESTATE 10 0 200.0 10 200.0",
                         "22-04-2004 Sale S2 HILL PACKERS 0 6 120.0 4 80.0",
                         "02-05-2004 Sale S3 CITY BLENDERS 0 2 40.0 2 40.0",
                         "10-05-2004 Carried to CN02 AS/1 VALLEY ESTATE 0 2 40.0 0 0.0",
                         "11-05-2004 Brought from CN01 CN02 VALLEY ESTATE 2 0 40.0 2 40.0",
                         "20-05-2004 Sale S4 HILL PACKERS 0 1 20.0 1 20.0",
                     }))
        << lines.join('\n').toStdString();
    EXPECT_NE(cell(set, set.rows[0], "Code_It"), cell(set, set.rows[4], "Code_It"));
    EXPECT_EQ(set.rows[3].link.Type, ledger::kConsignmentSale);
    EXPECT_EQ(set.rows[4].link.Type, ledger::kConsignment);
    EXPECT_EQ(set.rows[4].link.Vch, "CN02");

    // A bought lot: purchase, sale, return, purchase return.
    r.itemFrom = r.itemTo = "ABC-BOP-A101-25.0";
    const QStringList a =
        linesOf(reports::lotTraceRows(db(), r), {"Particulars", "Vch", "In", "Out", "Chests_Bal"});
    EXPECT_EQ(a, (QStringList{"Purchase P1 10 0 10", "Sale S1 0 4 6", "Sales Return SR1 1 0 7",
                              "Purchase Return PR1 0 1 6"}))
        << a.join('\n').toStdString();

    // The range is checked.
    r.itemFrom.clear();
    const auto refused = reports::runReport(db(), r);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.refusal.message, "Please Enter Proper Code Range...");
}

// The stock ledger names the consignment a Part A/c. carried a lot's chests into, and the one
// the new lot's chests came from; its lines open their vouchers.
TEST_P(LotReportsTest, StockLedgerShowsTheCarry) {
    auto r = request("STKL");
    r.variant = "Range";
    r.itemFrom = r.itemTo = "VAL-CTC-V201-20.0";
    const auto set = reports::stockLedgerRows(db(), r);
    const QStringList lines = linesOf(set, {"Date", "Particulars", "Vch", "In", "Out"});
    EXPECT_EQ(lines,
              (QStringList{"10-04-2004 Consignment CN01 10 0", "22-04-2004 Sales S2 0 6",
                           "02-05-2004 Sales S3 0 2", "10-05-2004 Carried to CN02 CN01 0 2",
                           "11-05-2004 Brought from CN01 CN02 2 0", "20-05-2004 Sales S4 0 1"}))
        << text(lines);
    EXPECT_EQ(set.rows[1].link.Type, ledger::kSales);
    EXPECT_EQ(set.rows[1].link.Vch, "S2");
    EXPECT_EQ(set.rows[3].link.Type, ledger::kConsignmentSale);
}

// A sale and a purchase return of one lot on one day under the same number: by voucher
// ("PR1" before "S1") on every engine, whichever was written first, so the running balance of
// the two lines is the same on both.
TEST_P(LotReportsTest, StockLedgerOrdersADaysMovementsOfOneNumberByVoucher) {
    const QString year = books.login.Co_Year;
    auto number = [&](const char* sql) { return db().scalar(sql, {year}).toLongLong(); };
    // PR1 returns a chest of A; S1 sold four of A on 20-04-2004.
    ASSERT_EQ(number("SELECT Vch_No FROM Purchase_Return WHERE Co_Code = 1 AND Co_Year = ? AND "
                     "Vch = 'PR1'"),
              number("SELECT Bill_No FROM Sales WHERE Co_Code = 1 AND Co_Year = ? AND Vch = 'S1'"));
    db().exec(
        "UPDATE Purchase_Return SET Vch_Date = ? WHERE Co_Code = 1 AND Co_Year = ? AND "
        "Vch = 'PR1'",
        {data::dateValue(QDate(2004, 4, 20)), year});
    auto r = request("STKL");
    r.variant = "Range";
    r.itemFrom = r.itemTo =
        db().scalar("SELECT It_Code FROM Item_Mast WHERE Co_Code = 1 AND Code_It = ?", {books.lotA})
            .toString();
    const QStringList lines =
        linesOf(reports::stockLedgerRows(db(), r), {"Date", "Particulars", "Vch", "In", "Out"});
    ASSERT_GE(lines.size(), 3) << text(lines);
    EXPECT_EQ(lines.mid(1, 2),
              (QStringList{"20-04-2004 Purchase Return PR1 0 1", "20-04-2004 Sales S1 0 4"}))
        << text(lines);
}

// A lot on two lines of one sale: the fewer chests first on every engine, whichever line was
// written first, so the running balance of the two lines is the same on both.
TEST_P(LotReportsTest, LotTraceOrdersALotsLinesOfOneVoucherByChests) {
    const QString year = books.login.Co_Year;
    const QVariant s1 = db().scalar(
        "SELECT Bill_No FROM Sales WHERE Co_Code = 1 AND Co_Year = ? AND Vch = 'S1'", {year});
    // S1 sold four chests of A on its first line; a third line sells one more.
    db().exec(
        "INSERT INTO Sales_Detl (Co_Code, Co_Year, Bill_No, sr_no, Code_It, Chest_Qty, "
        "Short_Qty, Rate, Amount) VALUES (1, ?, ?, 3, ?, 1, 0, 0, 0)",
        {year, s1, books.lotA});
    auto r = request("LOTTRACE");
    r.itemFrom = r.itemTo =
        db().scalar("SELECT It_Code FROM Item_Mast WHERE Co_Code = 1 AND Code_It = ?", {books.lotA})
            .toString();
    const QStringList lines =
        linesOf(reports::lotTraceRows(db(), r), {"Date", "Vch", "Out", "Chests_Bal"});
    ASSERT_GE(lines.size(), 3) << text(lines);
    EXPECT_EQ(lines.mid(1, 2), (QStringList{"20-04-2004 S1 1 9", "20-04-2004 S1 4 5"}))
        << text(lines);
}

// On 31-07-2004: F (20-07) 11 days, E (15-06) 46, X2 and Y2 (carried; CN01 arrived 10-04) 112,
// A and B (05-04) 117.
TEST_P(LotReportsTest, StockAgeingSlotsTheLotsInHand) {
    auto r = request("STKAGE");
    r.variant = "Lots";
    r.fromDate = QDate(2004, 7, 31);
    const auto set = reports::stockAgeingRows(db(), r);
    const QStringList lines = linesOf(set, {"Slot_Name", "Lot", "Since", "Days", "Chests"});
    EXPECT_EQ(lines, (QStringList{
                         "0 - 30 Days ABC-CTC-A104-25.0 20-07-2004 11 8",
                         "31 - 60 Days ABC-BOP-A103-40.0 15-06-2004 46 5",
                         "91 - 180 Days ABC-BOP-A101-25.0 05-04-2004 117 6",
                         "91 - 180 Days ABC-CTC-A102-30.0 05-04-2004 117 3",
                         "91 - 180 Days VAL-BOP-V202-20.0 10-04-2004 112 2",
                         "91 - 180 Days VAL-CTC-V201-20.0 10-04-2004 112 1",
                     }))
        << lines.join('\n').toStdString();

    // Open consignments: CN02 holds 3 chests since CN01's arrival.
    r.variant = "Open Consignments";
    r.openDays = 100;
    EXPECT_EQ(linesOf(reports::openConsignmentRows(db(), r),
                      {"Consignment", "Arrival", "Since", "Days", "Received", "Chests"}),
              QStringList{"CN02 11-05-2004 10-04-2004 112 4 3"});
    r.openDays = 112;
    EXPECT_TRUE(reports::openConsignmentRows(db(), r).rows.empty());

    // Slot limits must rise: the refusal names the box that does not.
    r.variant = "Lots";
    r.ageDays = {30, 60, 60, 180};
    const auto refused = reports::runReport(db(), r);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.refusal.message, "Please Enter Proper Age Slots...");
    EXPECT_EQ(refused.refusal.field, "TAgeDay3");
}

QUILL_ON_BOTH_ENGINES(LotReportsTest);

// On generated books with every kind of stock voucher and Part A/c.: the lot trace ends each lot
// with its closing chests of the stock statement, and the ageing's totals are the statement's.
class LotReportsGenerated : public test::EngineTest {};

TEST_P(LotReportsGenerated, TotalsEqualTheStockStatements) {
    vouchers::GeneratorOptions options;
    options.vouchersPerCompany = 160;
    options.seed = 11;
    const auto co = vouchers::generateTradingHouse(db(), options).companies.front();
    ASSERT_GT(co.consignments, 0);

    reports::ReportRequest r;
    r.Co_Code = co.Co_Code;
    r.Co_Year = co.Co_Year;
    r.fromDate = co.Op_Date;
    r.toDate = co.Cl_Date;
    r.code = "STKS";
    r.variant = "All";
    const RowSet statement = reports::stockStatementRows(db(), r);

    r.code = "LOTTRACE";
    r.itemFrom = "0";
    r.itemTo = "ZZZZZZZZ";
    const RowSet trace = reports::lotTraceRows(db(), r);
    std::map<qint64, Money> last;
    for (const auto& row : trace.rows)
        last[row.values[size_t(trace.index("Code_It"))].asCount()] =
            row.values[size_t(trace.index("Chests_Bal"))].asMoney();
    Money traced, stated;
    for (const auto& [code, chests] : last) traced += chests;
    for (const auto& row : statement.rows) {
        const qint64 code = row.values[size_t(statement.index("Code_It"))].asCount();
        const Money closing = row.values[size_t(statement.index("Closing"))].asMoney();
        stated += closing;
        EXPECT_EQ(last[code], closing) << code;
    }
    EXPECT_EQ(traced, stated);
    EXPECT_EQ(total(trace, "In") - total(trace, "Out"), stated);

    r.code = "STKAGE";
    r.variant = "Lots";
    r.fromDate = co.Cl_Date;
    const RowSet ageing = reports::stockAgeingRows(db(), r);
    EXPECT_EQ(total(ageing, "Chests"), total(statement, "Closing"));
    EXPECT_EQ(total(ageing, "Kg"), total(statement, "Closing_Kg"));
    EXPECT_EQ(total(ageing, "Value"), total(statement, "Value"));
    EXPECT_FALSE(ageing.rows.empty());

    // Per consignment: received = sold + damaged + carried + in hand.
    r.code = "CONSIGN";
    r.codeFrom = "0";
    r.codeTo = "ZZZZZZZZ";
    const RowSet ledger = reports::consignmentLedgerRows(db(), r);
    r.code = "CONSIGNPEN";
    const auto pending = reports::runReport(db(), r);
    ASSERT_TRUE(pending.ok());
    EXPECT_EQ(total(ledger, "Chests_In") - total(ledger, "Chests_Out"),
              total(pending.document->rows(), "Pending"));
}

QUILL_ON_BOTH_ENGINES(LotReportsGenerated);
