#include "reports/trade_summaries.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ledger/posting.h"
#include "reports/report_run.h"
#include "reports/stock_reports.h"
#include "support/stock_books.h"
#include "support/test_database.h"

using namespace quill;

namespace {

// The stock books (tests/support/stock_books.h): company 1 bought AR/101 (ARYA) and CT/55
// (CASTLETON) on purchase 1 and MK/12 (MAKAIBARI) on purchase 2, holds AR/7 (ARYA) from the
// item master and ten consigned lots of the three gardens; company 2 repeats lot number 1 as
// ZZ/1 (MAKAIBARI, 40 kg a chest) and sells one chest of it to party 30 on its bill 1.
class TradeSummariesTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        books = test::fillStockBooks(db());
    }
    reports::ReportRequest request(const char* code) const {
        reports::ReportRequest r;
        r.code = code;
        r.Co_Code = books.Co_Code;
        r.Co_Year = books.Co_Year;
        r.fromDate = books.Op_Date;
        r.toDate = books.Cl_Date;
        r.reportDate = books.Cl_Date;
        return r;
    }
    test::StockBooks books;
};

// The rows as "field field ..." lines; a field a line leaves empty is left out.
QStringList linesOf(const reports::RowSet& set, const QStringList& fields) {
    QStringList out;
    for (const auto& row : set.rows) {
        QStringList cells;
        for (const QString& f : fields) {
            const reports::Value& v = row.values[size_t(set.index(f))];
            if (v.isNone()) continue;
            cells << (v.type() == reports::ValueType::Text ? v.asText() : v.asMoney().toString(1));
        }
        out << cells.join(' ');
    }
    return out;
}

}  // namespace

// One garden or every garden, purchase or consignment lots, within the lots' purchase dates.
TEST_P(TradeSummariesTest, GardenSummarySelections) {
    struct Case {
        const char* variant;
        const char* garden;  // empty: "All Garden"
        QDate from;
        QStringList lines;  // garden, lots, chests, net kg
    };
    const QDate year = books.Op_Date;
    const Case cases[] = {
        {"Purchase",
         "",
         year,
         {"ARYA 2.0 28.0 838.0", "CASTLETON 1.0 10.0 250.0", "MAKAIBARI 1.0 15.0 478.5"}},
        {"Purchase", "ARYA", year, {"ARYA 2.0 28.0 838.0"}},
        {"Purchase", "", QDate(2003, 5, 1), {"MAKAIBARI 1.0 15.0 478.5"}},
        {"Consignment",
         "",
         year,
         {"ARYA 4.0 16.0 478.0", "CASTLETON 3.0 12.0 358.5", "MAKAIBARI 3.0 12.0 358.5"}},
        {"Consignment", "MAKAIBARI", year, {"MAKAIBARI 3.0 12.0 358.5"}},
        {"Consignment", "ARYA", QDate(2003, 6, 1), {}},
    };
    for (const Case& c : cases) {
        reports::ReportRequest r = request("GARDWISESUM");
        r.variant = c.variant;
        r.fromDate = c.from;
        r.allParties = QString(c.garden).isEmpty();
        r.partyName = c.garden;
        EXPECT_EQ(
            linesOf(reports::gardenSummaryRows(db(), r), {"Garden", "Lots", "Chests", "Net_Kg"}),
            c.lines)
            << c.variant << " " << c.garden;
    }
}

// "All Garden" takes the bills of every company, each line with its own company's lot; one
// garden keeps to the request's company.
TEST_P(TradeSummariesTest, PartyGardenSummarySelections) {
    struct Case {
        int company;  // 0: company 1, 1: company 2
        const char* garden;
        const char* from;
        const char* to;
        QStringList lines;  // party, garden, bills, chests, net kg
    };
    const Case cases[] = {
        {0,
         "",
         "30",
         "31",
         {"SHREE TEA HOUSE, SILIGURI ARYA 2.0 20.0 599.5",
          "SHREE TEA HOUSE, SILIGURI CASTLETON 2.0 13.0 370.0",
          "SHREE TEA HOUSE, SILIGURI MAKAIBARI 3.0 15.0 470.0",
          "DOOARS TEA MART, JALPAIGURI ARYA 1.0 5.0 150.0"}},
        {0, "MAKAIBARI", "30", "31", {"SHREE TEA HOUSE, SILIGURI MAKAIBARI 2.0 14.0 430.0"}},
        {1, "MAKAIBARI", "30", "31", {"SHREE TEA HOUSE, SILIGURI MAKAIBARI 1.0 1.0 40.0"}},
        {1, "ARYA", "30", "31", {}},
        {1, "", "31", "31", {"DOOARS TEA MART, JALPAIGURI ARYA 1.0 5.0 150.0"}},
    };
    for (const Case& c : cases) {
        reports::ReportRequest r = request("PGWISESUM");
        r.Co_Code = books.Co_Code + c.company;
        r.codeFrom = c.from;
        r.codeTo = c.to;
        r.allParties = QString(c.garden).isEmpty();
        r.partyName = c.garden;
        EXPECT_EQ(linesOf(reports::partyGardenSummaryRows(db(), r),
                          {"Party", "Garden", "Bills", "Chests", "Net_Kg"}),
                  c.lines)
            << c.company << " " << c.garden;
    }
}

// The stock statement's kind of purchase lot counts only with "Purc".
TEST_P(TradeSummariesTest, StockStatementKindOnlyWithPurchaseLots) {
    auto lots = [&](const char* source, const char* kind) {
        reports::ReportRequest r = request("STKS");
        r.variant = "All";
        r.stockSource = source;
        r.stockKind = kind;
        QStringList codes;
        const auto set = reports::stockStatementRows(db(), r);
        for (const auto& row : set.rows) codes << row.values[size_t(set.index("It_Code"))].asText();
        return codes;
    };
    const QStringList consigned = lots("Consig", "All");
    EXPECT_EQ(consigned.size(), 10);
    for (const char* kind : {"RD", "OGS"}) EXPECT_EQ(lots("Consig", kind), consigned) << kind;
    EXPECT_EQ(lots("Purc", "RD"), (QStringList{"AR/101", "AR/7", "CT/55"}));
    EXPECT_EQ(lots("Purc", "OGS"), QStringList{"MK/12"});
    EXPECT_EQ(lots("Purc", "All"), (QStringList{"AR/101", "AR/7", "CT/55", "MK/12"}));
    EXPECT_EQ(lots("All", "RD").size(), 14);
}

// Purchase to sale: each lot with its sales and what is left of it; company 2's lot of the
// same number stays out.
TEST_P(TradeSummariesTest, PurchaseToSaleLotsAndTheirSales) {
    reports::ReportRequest r = request("PTOS");
    r.codeFrom = "1";
    r.codeTo = "1";
    EXPECT_EQ(
        linesOf(reports::purchaseToSaleRows(db(), r),
                {"Lot", "Bought", "Party", "Chests", "Net_Kg", "Pending"}),
        (QStringList{"AR/101 20.0 SHREE TEA HOUSE 8.0 239.5 11.0", "DOOARS TEA MART 2.0 60.0",
                     "DOOARS TEA MART -1.0 -30.0", "CT/55 10.0 SHREE TEA HOUSE 4.0 100.0 6.0"}));
    // The sales return comes back beside the sales, under its own number: 20 - 8 - 2 + 1 = 11.
    const auto set = reports::purchaseToSaleRows(db(), r);
    ASSERT_EQ(set.rows.size(), 4u);
    EXPECT_EQ(set.rows[2].values[size_t(set.index("Particulars"))].asText(), "Sales Return");
    EXPECT_EQ(set.rows[2].link.Type, ledger::kSalesReturn);
    r.fromDate = QDate(2003, 4, 11);  // purchase 1 is of the 10th
    EXPECT_TRUE(reports::purchaseToSaleRows(db(), r).rows.empty());
}

// Passed on as read, the rows and links are those kept whole: lots sold, returned, and not
// sold at all at the start, middle and end of the list.
TEST_P(TradeSummariesTest, PurchaseToSaleStreamedAsKept) {
    reports::ReportRequest r = request("PTOS");
    r.codeFrom = "0";
    r.codeTo = "ZZZZ";
    struct Kept : reports::RowSink {
        std::vector<reports::ReportRow> rows;
        void take(const QStringList&, reports::ReportRow&& row) override {
            rows.push_back(std::move(row));
        }
    };
    // The lines as "lot particulars pending", each checked streamed against kept.
    auto lines = [&] {
        const reports::RowSet kept = reports::purchaseToSaleRows(db(), r);
        Kept sink;
        reports::RowSet last = reports::purchaseToSaleRows(db(), r, &sink);
        EXPECT_EQ(last.fields, kept.fields);
        for (reports::ReportRow& row : last.rows) sink.rows.push_back(std::move(row));
        EXPECT_EQ(sink.rows.size(), kept.rows.size());
        for (size_t i = 0; i < std::min(kept.rows.size(), sink.rows.size()); ++i) {
            EXPECT_TRUE(sink.rows[i].values == kept.rows[i].values) << i;
            EXPECT_EQ(sink.rows[i].link, kept.rows[i].link) << i;
        }
        return linesOf(kept, {"Lot", "Particulars", "Pending"});
    };
    EXPECT_EQ(lines(), (QStringList{"AR/101 Sale 11.0", "Sale", "Sales Return", "CT/55 Sale 6.0",
                                    "MK/12 Pur. Return 8.0", "Sale"}));
    auto unsell = [&](const char* lot) {
        for (const char* table : {"Sales_Detl", "Sales_Return_Detl", "Purchase_Return_Detl"})
            db().exec(QStringLiteral("DELETE FROM %1 WHERE Code_It IN (SELECT Code_It FROM "
                                     "Item_Mast WHERE It_Code = ?)")
                          .arg(QLatin1String(table)),
                      {QString::fromLatin1(lot)});
    };
    unsell("CT/55");  // the last lot of purchase 1, before the sold MK/12
    unsell("MK/12");  // the last lot of all
    const QStringList middleAndEnd = lines();
    ASSERT_EQ(middleAndEnd.size(), 5);
    EXPECT_TRUE(middleAndEnd[3].startsWith("CT/55 ")) << middleAndEnd[3].toStdString();
    EXPECT_TRUE(middleAndEnd[4].startsWith("MK/12 ")) << middleAndEnd[4].toStdString();
    unsell("AR/101");  // no sales at all
    const QStringList none = lines();
    ASSERT_EQ(none.size(), 3);
    EXPECT_TRUE(none[0].startsWith("AR/101 ")) << none[0].toStdString();
}

// Through the report engine: titles, and the refusals of the form.
TEST_P(TradeSummariesTest, RunsAndRefusals) {
    reports::ReportRequest r = request("PGWISESUM");
    r.codeFrom = "30";
    r.codeTo = "31";
    auto refusal = [&](const reports::ReportRequest& q) {
        const auto run = reports::runReport(db(), q);
        return run.ok() ? QString() : run.refusal.message + "@" + run.refusal.field;
    };
    EXPECT_EQ(refusal(r), "Please Select Garden...@TxtType1");
    r.partyName = "NO SUCH GARDEN";
    EXPECT_EQ(refusal(r), "Please Select Garden...@TxtType1");
    r.partyName = "ARYA";
    EXPECT_EQ(refusal(r), "");
    r.codeTo = "29";
    EXPECT_EQ(refusal(r), "Please Enter Proper Code Range...@TxtTo");
    r.codeFrom = "";
    EXPECT_EQ(refusal(r), "Please Enter Proper Code Range...@TxtFrom");

    reports::ReportRequest g = request("GARDWISESUM");
    EXPECT_EQ(refusal(g), "Please Select Garden...@TxtType1");
    g.allParties = true;
    g.variant = "Consignment";
    const auto run = reports::runReport(db(), g);
    ASSERT_TRUE(run.ok() && run.document);
    EXPECT_EQ(run.document->formulas().Title, "Gardenwise Summary");

    reports::ReportRequest p = request("PTOS");
    EXPECT_EQ(refusal(p), "Please Enter Proper Code Range...@TxtFrom");
    p.codeFrom = "2";
    p.codeTo = "1";
    EXPECT_EQ(refusal(p), "Please Enter Proper Code Range...@TxtTo");
    p.codeFrom = "1";
    p.codeTo = "2";
    const auto ptos = reports::runReport(db(), p);
    ASSERT_TRUE(ptos.ok() && ptos.document);
    EXPECT_EQ(ptos.document->formulas().Title, "Purchase to Sale From 01/04/2003 TO 31/03/2004");

    r.codeFrom = "30";
    r.codeTo = "31";
    r.fromDate = QDate(2003, 5, 1);
    const auto pg = reports::runReport(db(), r);
    ASSERT_TRUE(pg.ok() && pg.document);
    EXPECT_EQ(pg.document->formulas().Title, "Partywise Summary For 01/05/2003");
}

QUILL_ON_BOTH_ENGINES(TradeSummariesTest);
