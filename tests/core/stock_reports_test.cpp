#include "reports/stock_reports.h"

#include <gtest/gtest.h>

#include <map>

#include "data/stock_tables.h"
#include "ledger/posting.h"
#include "reports/report_run.h"
#include "support/test_database.h"
#include "vouchers/generator.h"
#include "vouchers/stock_valuation.h"

using namespace quill;
using data::Money;

namespace {

class StockReportsTest : public test::EngineTest {
  protected:
    vouchers::GeneratedCompany generate() {
        vouchers::GeneratorOptions options;
        options.companies = 2;
        options.vouchersPerCompany = 120;
        options.seed = 14;
        options.openingYear = 2003;
        options.moneyVouchersPerCompany = 0;
        return vouchers::generateTradingHouse(db(), options).companies.front();
    }
    reports::ReportRequest request(const vouchers::GeneratedCompany& co, const QString& code,
                                   const QString& variant) {
        reports::ReportRequest r;
        r.code = code;
        r.variant = variant;
        r.Co_Code = co.Co_Code;
        r.Co_Year = co.Co_Year;
        r.fromDate = co.Op_Date;
        r.toDate = co.Cl_Date;
        r.reportDate = co.Cl_Date;
        return r;
    }
};

Money column(const reports::RowSet& set, const reports::ReportRow& row, const char* field) {
    return row.values[size_t(set.index(QLatin1String(field)))].asMoney();
}

}  // namespace

// On generated books the stock statement's closing chests per lot are the pending chests.
TEST_P(StockReportsTest, StockStatementClosesOnThePendingChests) {
    const auto co = generate();
    const auto set = reports::stockStatementRows(db(), request(co, "STKS", "All"));
    ASSERT_GT(set.rows.size(), 10u);
    std::map<qint64, qint64> pending;
    for (const QSqlRecord& r :
         db().rows("SELECT Code_It, Tot_Qty - Tot_Sal_Qty FROM Pending_Item WHERE Co_Code = ?",
                   {co.Co_Code}))
        pending[data::toInt(r.value(0))] = data::toInt(r.value(1));
    qint64 sold = 0;
    for (const auto& row : set.rows) {
        const qint64 lot = row.values[0].asCount();
        EXPECT_EQ(column(set, row, "Closing").wholePart(), pending[lot]) << lot;
        EXPECT_EQ((column(set, row, "Opening") + column(set, row, "In") - column(set, row, "Out")),
                  column(set, row, "Closing"))
            << lot;
        sold += column(set, row, "Out").wholePart();
        pending.erase(lot);
    }
    for (const auto& [lot, chests] : pending) EXPECT_EQ(chests, 0) << "lot " << lot << " missing";
    // Every chest that left a lot in the year (sold, damaged, returned to the supplier,
    // carried forward) is an out of the statement.
    qint64 wentOut = 0;
    for (const data::StockTable& t : data::stockTables())
        if (t.sign < 0)
            wentOut += data::toInt(
                db().scalar(QString("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE Co_Code = ?")
                                .arg(t.chests, t.table),
                            {co.Co_Code}));
    EXPECT_EQ(sold, wentOut);

    // Half-way through the year the closing chests are those of the movements to that day.
    auto mid = request(co, "STKS", "All");
    mid.toDate = co.Op_Date.addMonths(6);
    const auto half = reports::stockStatementRows(db(), mid);
    for (const auto& row : half.rows) {
        const qint64 lot = row.values[0].asCount();
        EXPECT_EQ(column(half, row, "Closing").wholePart(),
                  data::toInt(db().scalar("SELECT COALESCE(SUM(Sign * Chest_Qty), 0) FROM "
                                          "Stok_Data WHERE Co_Code = ? AND Code_It = ? AND "
                                          "Vch_Date <= ?",
                                          {co.Co_Code, lot, data::dateValue(mid.toDate)})))
            << lot;
    }
}

// The registers' totals are the vouchers' totals, and no line of another company is counted.
TEST_P(StockReportsTest, RegisterTotalsAreTheVoucherTotals) {
    const auto co = generate();
    struct Case {
        const char* code;
        const char* sumSql;
        const char* chestSql;
        int voucherType;  // what a line opens
    };
    const Case cases[] = {
        {"SALE", "SELECT SUM(Tot_Amt) FROM Sales WHERE Co_Code = ? AND Co_Year = ?",
         "SELECT SUM(Chest_Qty) FROM Sales_Detl WHERE Co_Code = ? AND Co_Year = ?", ledger::kSales},
        {"PURCHASE", "SELECT SUM(Tot_Amt) FROM Purchase WHERE Co_Code = ? AND Co_Year = ?",
         "SELECT SUM(Chest_Qty) FROM Purchase_Detl WHERE Co_Code = ? AND Co_Year = ?",
         ledger::kPurchase},
    };
    for (const Case& c : cases) {
        const auto run = reports::runReport(db(), request(co, c.code, "Register"));
        ASSERT_TRUE(run.ok()) << run.refusal.message.toStdString();
        ASSERT_TRUE(run.document);
        Money total;
        Money chests;
        const auto& rows = run.document->rows();
        for (const auto& row : rows.rows) {
            total += column(rows, row, "Total");
            chests += column(rows, row, "Chests");
            EXPECT_EQ(row.link.Type, c.voucherType) << c.code;
        }
        EXPECT_EQ(total, Money::fromVariant(db().scalar(c.sumSql, {co.Co_Code, co.Co_Year})))
            << c.code;
        EXPECT_EQ(chests.wholePart(),
                  data::toInt(db().scalar(c.chestSql, {co.Co_Code, co.Co_Year})))
            << c.code;
        EXPECT_GT(rows.rows.size(), 10u);
    }
}

// The GROUP list starts with the lowest and highest group number, so every group is in it
// (by name the first and last would leave out groups numbered outside them).
TEST_P(StockReportsTest, MasterListsStartWithTheirWholeRange) {
    db().exec(
        "INSERT INTO Bsgr_Mast (Gr_Code, Gr_Name, Gr_Type, Gr_Under) VALUES "
        "(1000, 'AAA FIRST BY NAME', 1, 1)");
    const auto group = reports::masterRangePreset(db(), "GROUP", 1);
    EXPECT_EQ(group.from, "1");
    EXPECT_EQ(group.to, "1000");
    EXPECT_EQ(group.toName, "AAA FIRST BY NAME");
    db().exec(
        "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (7, 'ZZ', 'AAA'), "
        "(8, 'BB', 'ZZZ')");
    const auto garden = reports::masterRangePreset(db(), "GARDEN", 1);
    EXPECT_EQ(garden.from, "BB");
    EXPECT_EQ(garden.to, "ZZ");
}

QUILL_ON_BOTH_ENGINES(StockReportsTest);

// The painted stock statement has room for a whole lot code and grade name; the text keeps
// its columns, so its line stays as wide as before.
TEST(StockStatementLayout, LotAndGradeShowWholeOnThePaintedPages) {
    const reports::Layout l = reports::stockStatementLayout();
    EXPECT_EQ(l.width(), 107);
    const int lot = l.columnIndex("It_Code");
    const int grade = l.columnIndex("Grade");
    EXPECT_EQ(l.columns[size_t(lot)].width, 10);
    EXPECT_EQ(l.columns[size_t(grade)].width, 7);
    EXPECT_GE(l.columns[size_t(lot)].paintedWidth(), QString("VAL-CTC-V-1107-32.5").size());
    EXPECT_GE(l.columns[size_t(grade)].paintedWidth(), QString("BROKEN ORANGE PEKOE").size());
    EXPECT_EQ(l.paintedWidth(), l.width() + 10 + 15 + 1 + 1);
    EXPECT_EQ(l.paintedStart(grade), 20 + 1 + 12 + 1);
    EXPECT_EQ(l.paintedStart(grade + 1) - l.paintedStart(grade), 22 + 1);
}

namespace {

// The rows a source passes on, kept.
class KeptRows : public reports::RowSink {
  public:
    std::vector<reports::ReportRow> rows;
    void take(const QStringList&, reports::ReportRow&& row) override {
        rows.push_back(std::move(row));
    }
};

// The text of the first few pages of a document.
QStringList pageTexts(const reports::ReportDocument& d, int pages) {
    QStringList out;
    for (int p = 0; p < pages && d.hasPage(p); ++p)
        for (const reports::DocLine& line : d.page(p).lines) {
            QString text;
            for (int c = 0; c < int(line.cells.size()); ++c) text += d.cellText(line, c) + '|';
            out << QString::number(p) + ':' + text;
        }
    return out;
}

}  // namespace

// The statement read a part at a time (the screen) is the statement read whole, line for line,
// whatever the parts' size: lots of one code in two gardens across a part's end, a period in
// which nothing moved, a lot range, a kind of lot, the effective rate, and a stock change that
// marks the kept valuation between two parts.
TEST_P(StockReportsTest, StatementInPartsIsTheWholeStatement) {
    const auto co = generate();
    // Three lots of one code in different gardens, among the first lots in code order.
    const auto lots = db().rows(
        "SELECT Code_It FROM Item_Mast WHERE Co_Code = ? ORDER BY It_Code, Code_It LIMIT 5",
        {co.Co_Code});
    ASSERT_EQ(lots.size(), 5u);
    const auto gardens = db().rows("SELECT Code_Gard FROM Gard_Mast ORDER BY Code_Gard LIMIT 3");
    ASSERT_EQ(gardens.size(), 3u);
    for (size_t i = 1; i < 4; ++i)
        db().exec(
            "UPDATE Item_Mast SET It_Code = ?, Code_Gard = ? WHERE Co_Code = ? AND "
            "Code_It = ?",
            {QStringLiteral("AA-SAME"), gardens[i - 1].value(0), co.Co_Code, lots[i].value(0)});
    // A day of the year on which no stock moved.
    QDate still = co.Op_Date.addDays(1);
    while (db().exists("SELECT 1 FROM Stok_Move WHERE Co_Code = ? AND Vch_Date = ?",
                       {co.Co_Code, data::dateValue(still)}))
        still = still.addDays(1);
    ASSERT_LT(still, co.Cl_Date);

    struct Case {
        const char* name;
        std::function<void(reports::ReportRequest&)> set;
    };
    const auto codes = db().rows(
        "SELECT It_Code FROM Item_Mast WHERE Co_Code = ? ORDER BY It_Code, Code_It", {co.Co_Code});
    const Case cases[] = {
        {"whole year", [](reports::ReportRequest&) {}},
        {"no movement",
         [&](reports::ReportRequest& r) {
             r.fromDate = still;
             r.toDate = still;
         }},
        {"half year", [&](reports::ReportRequest& r) { r.toDate = co.Op_Date.addMonths(6); }},
        {"lot range",
         [&](reports::ReportRequest& r) {
             r.variant = "Range";
             r.itemFrom = data::text(codes[2].value(0));
             r.itemTo = data::text(codes[codes.size() / 2].value(0));
         }},
        {"purchase RD, effective rate",
         [](reports::ReportRequest& r) {
             r.stockSource = "Purc";
             r.stockKind = "RD";
             r.rateFlag = "Effective";
         }},
    };
    for (const Case& c : cases) {
        auto r = request(co, "STKS", "All");
        c.set(r);
        const reports::RowSet whole = reports::stockStatementRows(db(), r);
        ASSERT_FALSE(whole.rows.empty()) << c.name;
        for (const int lotsPerPart : {2, 7, 100000}) {
            auto parts = reports::StockStatementParts::open(db(), r);
            ASSERT_TRUE(parts) << c.name;
            KeptRows got;
            int read = 0;
            while (parts->read(got, lotsPerPart)) {
                // The kept valuation marked between two parts (as a stock change marks it) is
                // kept again.
                if (++read == 3) db().exec("UPDATE Kept_Stock SET Valid = 0");
            }
            EXPECT_FALSE(parts->read(got, lotsPerPart));
            ASSERT_EQ(got.rows.size(), whole.rows.size()) << c.name << " by " << lotsPerPart;
            for (size_t i = 0; i < got.rows.size(); ++i)
                ASSERT_EQ(got.rows[i].values, whole.rows[i].values)
                    << c.name << " by " << lotsPerPart << ", row " << i;
        }
    }

    // The run for the screen comes with its first page and the rest to read: its pages, read
    // before and after the rest, are those of the whole run, and so is its text.
    auto r = request(co, "STKS", "All");
    const auto wholeRun = reports::runReport(db(), r);
    ASSERT_TRUE(wholeRun.ok());
    r.firstPageFirst = true;
    const auto screen = reports::runReport(db(), r);
    ASSERT_TRUE(screen.ok());
    ASSERT_TRUE(screen.rest) << "the statement came whole";
    EXPECT_FALSE(screen.document->finished());
    EXPECT_LT(screen.document->rowCount(), wholeRun.document->rowCount());
    const int early = screen.document->pageCount();
    ASSERT_GE(early, 1);
    EXPECT_EQ(pageTexts(*screen.document, early), pageTexts(*wholeRun.document, early));
    screen.rest->readAll();
    EXPECT_TRUE(screen.rest->done());
    EXPECT_TRUE(screen.document->finished());
    EXPECT_EQ(screen.document->pageCount(), wholeRun.document->pageCount());
    EXPECT_EQ(reports::textOf(screen), reports::textOf(wholeRun));
}

// After a stock voucher changes a lot, the kept valuation is marked and the parts value only
// their own lots (no valuation of every lot): the lines are still those of the whole statement,
// whether the changed lot lies in the first part or a later one, and whether the change comes
// before the first part or between two parts. The kept valuation stays marked until the next
// whole valuation keeps it again, which reads as a fresh one.
TEST_P(StockReportsTest, StatementInPartsAfterAStockChangeValuesOnlyItsParts) {
    const auto co = generate();
    const auto r = request(co, "STKS", "All");
    constexpr int kLotsPerPart = 7;
    // Each lot's place in the statement's order of lots, which the parts walk.
    std::map<qint64, int> place;
    for (const QSqlRecord& lot :
         db().rows("SELECT Code_It FROM Item_Mast WHERE Co_Code = ? ORDER BY It_Code, Code_It",
                   {co.Co_Code}))
        place.emplace(data::toInt(lot.value(0)), int(place.size()));
    // The closing chests of each lot on the statement.
    auto closingOf = [&](const reports::RowSet& set) {
        std::map<qint64, qint64> out;
        for (const auto& row : set.rows)
            out[row.values[0].asCount()] = column(set, row, "Closing").raw() / Money::kScale;
        return out;
    };
    // A line of a sale of the year of a lot within [from, to) of that order (with chests in
    // hand at the year's end when `inHand`): Co_Year, Bill_No, sr_no, Code_It.
    auto saleLine = [&](int from, int to, const std::map<qint64, qint64>& closing, bool inHand) {
        for (const QSqlRecord& line : db().rows(
                 "SELECT d.Co_Year, d.Bill_No, d.sr_no, d.Code_It FROM Sales_Detl d JOIN Sales h "
                 "ON h.Co_Code = d.Co_Code AND h.Co_Year = d.Co_Year AND h.Bill_No = d.Bill_No "
                 "WHERE d.Co_Code = ? AND h.Bill_Date >= ? AND h.Bill_Date <= ? AND "
                 "d.Chest_Qty > 0 ORDER BY d.Co_Year, d.Bill_No, d.sr_no",
                 {co.Co_Code, data::dateValue(co.Op_Date), data::dateValue(co.Cl_Date)})) {
            const qint64 lot = data::toInt(line.value(3));
            const int at = place.at(lot);
            const auto held = closing.find(lot);
            if (at >= from && at < to && (!inHand || (held != closing.end() && held->second > 0)))
                return line;
        }
        return QSqlRecord();
    };

    struct Case {
        const char* name;
        int from, to;       // where the changed lot lies in the order of lots
        bool lastChests;    // the sale takes the lot's last chests (else one chest less)
        bool betweenParts;  // the change comes after the first part is read
    };
    const Case cases[] = {
        {"one chest less, first part", 0, kLotsPerPart, false, false},
        {"last chests, a later part", 2 * kLotsPerPart, int(place.size()), true, false},
        {"one chest less, a later part, between parts", 2 * kLotsPerPart, int(place.size()), false,
         true},
    };
    for (const Case& c : cases) {
        const reports::RowSet before = reports::stockStatementRows(db(), r);  // kept now
        ASSERT_TRUE(vouchers::stockValuationKept(db(), co.Co_Code, r.toDate)) << c.name;
        const auto closing = closingOf(before);
        const QSqlRecord line = saleLine(c.from, c.to, closing, c.lastChests);
        ASSERT_FALSE(line.isEmpty()) << c.name << ": no such sale";
        const qint64 lot = data::toInt(line.value(3));
        const qint64 change = c.lastChests ? closing.at(lot) : -1;
        const qint64 closed = closing.count(lot) ? closing.at(lot) : 0;
        auto changeSale = [&] {
            db().exec(
                "UPDATE Sales_Detl SET Chest_Qty = Chest_Qty + ?, Short_Qty = COALESCE(Short_Qty, "
                "0) + ? WHERE Co_Code = ? AND Co_Year = ? AND Bill_No = ? AND sr_no = ?",
                {change, 1250, co.Co_Code, line.value(0), line.value(1), line.value(2)});
        };

        const quint64 fresh = vouchers::freshStockValuationCount();
        auto parts = reports::StockStatementParts::open(db(), r);
        ASSERT_TRUE(parts) << c.name;
        KeptRows got;
        if (c.betweenParts) ASSERT_TRUE(parts->read(got, kLotsPerPart)) << c.name;
        changeSale();
        EXPECT_FALSE(vouchers::stockValuationKept(db(), co.Co_Code, r.toDate)) << c.name;
        while (parts->read(got, kLotsPerPart)) {
        }
        EXPECT_EQ(vouchers::freshStockValuationCount(), fresh)
            << c.name << ": the parts valued every lot";
        EXPECT_FALSE(vouchers::stockValuationKept(db(), co.Co_Code, r.toDate)) << c.name;

        const reports::RowSet whole = reports::stockStatementRows(db(), r);
        EXPECT_EQ(vouchers::freshStockValuationCount(), fresh + 1) << c.name;
        EXPECT_EQ(closingOf(whole).at(lot), closed - change) << c.name;
        ASSERT_EQ(got.rows.size(), whole.rows.size()) << c.name;
        for (size_t i = 0; i < got.rows.size(); ++i)
            ASSERT_EQ(got.rows[i].values, whole.rows[i].values) << c.name << ", row " << i;

        // Kept again by the whole statement, the valuation reads as a fresh one; the lots in
        // hand summed a part at a time are its lots.
        ASSERT_TRUE(vouchers::stockValuationKept(db(), co.Co_Code, r.toDate)) << c.name;
        const auto kept = vouchers::valueStock(db(), co.Co_Code, r.toDate,
                                               vouchers::StockRate::MasterElseEffective);
        std::vector<qint64> every;
        for (const auto& [code, at] : place) every.push_back(code);
        const auto summed = vouchers::lotsInHand(db(), co.Co_Code, r.toDate, every);
        ASSERT_EQ(summed.size(), kept.lots.size()) << c.name;
        for (const vouchers::StockValuationLot& held : kept.lots)
            EXPECT_EQ(summed.at(held.Code_It).chests, held.chests) << c.name;
        db().exec("UPDATE Kept_Stock SET Valid = 0");
        const auto afresh = vouchers::valueStock(db(), co.Co_Code, r.toDate,
                                                 vouchers::StockRate::MasterElseEffective);
        EXPECT_EQ(kept.lots, afresh.lots) << c.name;
        EXPECT_EQ(kept.value, afresh.value) << c.name;
    }

    // The screen's run after a change: its first page comes without a valuation of every lot,
    // and its text is the whole run's.
    db().exec("UPDATE Sales_Detl SET Short_Qty = COALESCE(Short_Qty, 0) + 500 WHERE Co_Code = ?",
              {co.Co_Code});
    auto screenRequest = r;
    screenRequest.firstPageFirst = true;
    const quint64 fresh = vouchers::freshStockValuationCount();
    const auto screen = reports::runReport(db(), screenRequest);
    ASSERT_TRUE(screen.ok());
    ASSERT_TRUE(screen.rest);
    EXPECT_EQ(vouchers::freshStockValuationCount(), fresh);
    const QByteArray screenText = reports::textOf(screen);
    EXPECT_EQ(vouchers::freshStockValuationCount(), fresh);
    const auto wholeRun = reports::runReport(db(), r);
    ASSERT_TRUE(wholeRun.ok());
    EXPECT_EQ(screenText, reports::textOf(wholeRun));
}
