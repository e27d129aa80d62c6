/*
 * Tests the trade registers of sales, sales returns, purchases and purchase returns. The first
 * test needs no database: it checks which choices each kind and variant offers, and what each
 * choice resolves to (heading, title, code range and whether it takes dates). The other two run on
 * both engines. One checks row counts, chests and amounts against the stock books. The other
 * checks whole-year register totals against sums read straight from the voucher tables of
 * generated books. The fixture's `request` builds each report request, and `sumOf` totals a column
 * of the rows returned.
 */
#include "reports/trade_registers.h"

#include <gtest/gtest.h>

#include "reports/report_definitions.h"
#include "reports/report_run.h"
#include "support/stock_books.h"
#include "support/test_database.h"
#include "vouchers/generator.h"

using namespace quill;
using data::Money;
using reports::register_variants::kDetail;
using reports::register_variants::kSummary;

namespace {

class TradeRegistersTest : public test::EngineTest {
  protected:
    // Sets only the kind, variant, choice, company, year and period; the code and item ranges are
    // left for the caller. The report date copies `to`, so each register is dated at the end of
    // its period.
    static reports::ReportRequest request(const QString& code, const QString& variant,
                                          const QString& choice, int coCode, const QString& coYear,
                                          const QDate& from, const QDate& to) {
        reports::ReportRequest r;
        r.code = code;
        r.variant = variant;
        r.registerChoice = choice;
        r.Co_Code = coCode;
        r.Co_Year = coYear;
        r.fromDate = from;
        r.toDate = to;
        r.reportDate = to;
        return r;
    }
};

// Looks up the column once by name, then adds each row's value as Money. An empty row set gives a
// default-constructed Money, which the cases expecting "0" compare against.
Money sumOf(const reports::RowSet& set, const char* field) {
    Money total;
    const int at = set.index(QLatin1String(field));
    for (const auto& row : set.rows) total += row.values[size_t(at)].asMoney();
    return total;
}

}  // namespace

// The choices of each kind, and what they ask for.
TEST(TradeRegisterChoices, FollowTheKind) {
    // Sale detail offers Broker Wise. Purchase return detail does not.
    EXPECT_EQ(reports::registerChoices("SALE", kDetail),
              QStringList({"Date Wise", "Party Wise", "Item Wise", "Broker Wise",
                           "Date Wise + Party Wise", "Date Wise + Item Wise"}));
    EXPECT_EQ(reports::registerChoices("PURCHASERTN", kDetail),
              QStringList({"Date Wise", "Party Wise", "Item Wise", "Date Wise + Party Wise",
                           "Date Wise + Item Wise"}));
    // The summary variant drops plain Date Wise and adds Category Wise.
    EXPECT_EQ(reports::registerChoices("SALERTN", kSummary),
              QStringList({"Party Wise", "Item Wise", "Category Wise", "Date Wise + Party Wise",
                           "Date Wise + Item Wise"}));
    // Only the variant constants are recognised, so other variant texts yield no choices at all.
    EXPECT_TRUE(reports::registerChoices("SALE", "Register").isEmpty());
    EXPECT_TRUE(reports::registerChoices("SALE", "Detail").isEmpty());  // the form's text only

    // The form a choice should resolve to: its heading, its title, which kind of code range it
    // filters, and whether it takes the date period.
    struct Case {
        const char* code;
        QString variant;
        const char* choice;
        const char* heading;
        const char* title;
        reports::RegisterRange range;
        bool dates;
    };
    using R = reports::RegisterRange;
    // Titles are compared as exact strings, so each kind's spelling must match character for
    // character. Headings and titles differ for the same choice.
    const Case cases[] = {
        {"SALE", kSummary, "Item Wise", "Sale Summary Item Wise Report",
         "Sale Summary Report (Item Wise)", R::Items, false},
        {"PURCHASERTN", kDetail, "Party Wise", "Purchase Return Party Wise Report",
         "Purchse Return Detail Report (Party Wise)", R::Parties, false},
        {"SALERTN", kSummary, "Date Wise + Party Wise",
         "Sales Return Summary Date & Party Wise Report",
         "Sales Return Summary Report (Party+Date Wise)", R::Parties, true},
        {"SALE", kDetail, "Broker Wise", "Sale Broker Wise Report",
         "Sale Detail Report (Broker Wise)", R::Brokers, true},
        {"PURCHASE", kDetail, "Date Wise", "Purchase Date Wise Report",
         "Purchase Detail Report (Date Wise)", R::None, true},
        {"PURCHASE", kDetail, "Date Wise + Item Wise", "Purchase Date & Item Wise Report",
         "Purchse Detail Report (Item+Date Wise)", R::Items, true},
        {"PURCHASE", kSummary, "Party Wise", "Purchase Summary Party Wise Report",
         "Purchase Summary Report (Party Wise)", R::Parties, false},
        {"PURCHASERTN", kSummary, "Party Wise", "Purchase Return Summary Party Wise Report",
         "Purchase_Return Summary Report (Party Wise)", R::Parties, false},
        {"PURCHASERTN", kDetail, "Date Wise", "Purchase Return Date Wise Report",
         "Purchase_Return Detail Report (Date Wise)", R::None, true},
        {"SALERTN", kSummary, "Category Wise", "Sales Return Summary Category Wise Report",
         "Sales Return Summary Report (Category Wise)", R::None, true},
    };
    for (const Case& c : cases) {
        const auto f = reports::registerChoiceForm(c.code, c.variant, c.choice);
        // A missing form stops this case before it is dereferenced, and the message names the code
        // and choice.
        ASSERT_TRUE(f) << c.code << " " << c.choice;
        EXPECT_EQ(f->heading, c.heading);
        EXPECT_EQ(f->title, c.title);
        EXPECT_EQ(f->range, c.range) << c.heading;
        EXPECT_EQ(f->byDates, c.dates) << c.heading;
    }
    // Purchases have no Broker Wise choice, so the form lookup comes back empty.
    EXPECT_FALSE(reports::registerChoiceForm("PURCHASE", kDetail, "Broker Wise"));
    // An empty choice falls back to Party Wise.
    EXPECT_EQ(reports::registerChoiceForm("SALE", kSummary, "")->choice, "Party Wise");
}

// Each choice selects what it names: dates only where it takes them, ranges of party codes of
// the register's party type, of brokers or of lots; never a line of the other company.
TEST_P(TradeRegistersTest, EachChoiceSelectsItsVouchers) {
    // Fills the stock books and keeps company 1's code and year. The cases must never pick up
    // lines of company 2.
    const test::StockBooks b = test::fillStockBooks(db());
    struct Case {
        const char* code;
        QString variant;
        const char* choice;
        QDate from, to;
        const char* codeFrom;
        const char* codeTo;
        const char* itemFrom;
        const char* itemTo;
        // Expected results: the number of rows, the whole chests summed over them, and the amount
        // as decimal text for Money::parse.
        int rows;
        qint64 chests;
        const char* amount;
    };
    // Two windows: June to July, and April to June 30.
    const QDate jun(2003, 6, 1), jul(2003, 7, 31), apr(2003, 4, 1), end(2003, 6, 30);
    // Worked totals: bill 1 holds 17 chests, bill 2 holds 5 and bill 3 holds 30. So Date Wise over
    // June and July gives 5 + 30 = 35. Party 30's bills 1 and 3 give 17 + 30 = 47. Category Wise
    // from April to June gives 17 + 5 = 22.
    const Case cases[] = {
        // Bills 2 (20-06, 5 chests) and 3 (10-07, 30 chests).
        {"SALE", kDetail, "Date Wise", jun, jul, "", "", "", "", 12, 35, "146700"},
        // Party 30's bills 1 and 3, whatever the dates.
        {"SALE", kDetail, "Party Wise", jun, jul, "30", "30", "", "", 13, 47, "201090"},
        // Lots AR/101 and AR/7 on bills 1 and 2, whatever the dates.
        {"SALE", kDetail, "Item Wise", jun, jul, "", "", "AR/101", "AR/7", 3, 13, "44940"},
        // Broker 50 within April to June: bill 1.
        {"SALE", kDetail, "Broker Wise", apr, end, "50", "50", "", "", 3, 17, "70590"},
        {"SALE", kDetail, "Date Wise + Party Wise", jun, jul, "30", "30", "", "", 10, 30, "130500"},
        {"SALE", kDetail, "Date Wise + Item Wise", jun, jul, "", "", "AR/101", "AR/7", 2, 5,
         "16200"},
        // Purchase parties are not sale parties.
        {"SALE", kDetail, "Party Wise", apr, jul, "40", "41", "", "", 0, 0, "0"},
        {"SALE", kSummary, "Party Wise", jun, jul, "31", "31", "", "", 1, 5, "16200"},
        {"SALE", kSummary, "Item Wise", jun, jul, "", "", "AR/101", "AR/101", 1, 10, "35940"},
        // Category Wise takes the dates and ignores the ranges: bills 1 and 2 (RD and OGS lots).
        {"SALE", kSummary, "Category Wise", apr, end, "31", "31", "ZZ/1", "ZZ/1", 2, 22, "86790"},
        {"SALE", kSummary, "Date Wise + Party Wise", apr, end, "30", "31", "", "", 2, 22, "86790"},
        // AR/7 lies between AR/101 and CT/55 (lot codes compare as texts); MK/12 does not.
        {"SALE", kSummary, "Date Wise + Item Wise", apr, end, "", "", "AR/101", "CT/55", 4, 17,
         "65990"},
        {"SALERTN", kDetail, "Date Wise", apr, end, "", "", "", "", 1, 1, "3600"},
        {"PURCHASE", kDetail, "Party Wise", jun, jul, "41", "41", "", "", 1, 15, "45457.50"},
        {"PURCHASE", kDetail, "Party Wise", apr, jul, "30", "31", "", "", 0, 0, "0"},
        {"PURCHASE", kSummary, "Category Wise", apr, apr.addDays(20), "", "", "", "", 1, 30,
         "85340"},
        {"PURCHASERTN", kSummary, "Item Wise", jun, jul, "", "", "MK/12", "MK/12", 1, 2, "6080"},
    };
    for (const Case& c : cases) {
        reports::ReportRequest r =
            request(c.code, c.variant, c.choice, b.Co_Code, b.Co_Year, c.from, c.to);
        // Ranges are set on every case; the choices that ignore them must give the same rows
        // either way.
        r.codeFrom = c.codeFrom;
        r.codeTo = c.codeTo;
        r.itemFrom = c.itemFrom;
        r.itemTo = c.itemTo;
        const std::string what = std::string(c.code) + " " + c.variant.toStdString() + c.choice;
        // The detail variant reads registerDetailRows and every other variant reads
        // registerSummaryRows, bypassing the report engine.
        const auto set = c.variant == kDetail ? reports::registerDetailRows(db(), r)
                                              : reports::registerSummaryRows(db(), r);
        EXPECT_EQ(int(set.rows.size()), c.rows) << what;
        // The chest sum is a Money, so only its whole part is compared with the count.
        EXPECT_EQ(sumOf(set, "Chests").wholePart(), c.chests) << what;
        EXPECT_EQ(sumOf(set, "Amount"), *Money::parse(c.amount)) << what;
    }
}

// On generated books every choice over the whole year and every code adds up to the vouchers'
// lines: chests, nett kg and amounts.
TEST_P(TradeRegistersTest, TotalsAreTheVoucherTotals) {
    // A fixed seed gives the same books on every run. Money vouchers are turned off, and only the
    // first of the two companies is checked.
    vouchers::GeneratorOptions options;
    options.companies = 2;
    options.vouchersPerCompany = 120;
    options.seed = 21;
    options.openingYear = 2003;
    options.moneyVouchersPerCompany = 0;
    const auto co = vouchers::generateTradingHouse(db(), options).companies.front();
    struct Kind {
        const char* code;
        const char* header;
        const char* detail;
        const char* serial;
    };
    // Each kind names its header table, its detail table and the serial column that joins the two.
    const Kind kinds[] = {{"SALE", "Sales", "Sales_Detl", "Bill_No"},
                          {"SALERTN", "Sales_Return", "Sales_Return_Detl", "Bill_No"},
                          {"PURCHASE", "Purchase", "Purchase_Detl", "Vch_No"},
                          {"PURCHASERTN", "Purchase_Return", "Purchase_Return_Detl", "Vch_No"}};
    for (const Kind& k : kinds) {
        // Joins each header to its lines on company, year and serial, and each line to its item
        // for the per-chest weight. The same FROM clause feeds all three sums, so they count the
        // same lines.
        const QString lines =
            QStringLiteral(
                " FROM %1 h JOIN %2 d ON d.Co_Code = h.Co_Code AND d.Co_Year = "
                "h.Co_Year AND d.%3 = h.%3 JOIN Item_Mast i ON i.Co_Code = "
                "d.Co_Code AND i.Code_It = d.Code_It WHERE h.Co_Code = ? AND "
                "h.Co_Year = ?")
                .arg(QLatin1String(k.header), QLatin1String(k.detail), QLatin1String(k.serial));
        const QVariantList params{co.Co_Code, co.Co_Year};
        const qint64 chests =
            data::toInt(db().scalar("SELECT COALESCE(SUM(d.Chest_Qty), 0)" + lines, params));
        const Money amount =
            Money::fromVariant(db().scalar("SELECT COALESCE(SUM(d.Amount), 0)" + lines, params));
        // Net kg is chests times per-chest weight, less the short quantity, with a missing short
        // taken as 0. For example, 10 chests of 30 kg with 2 short gives 298.
        const Money kg = Money::fromVariant(db().scalar(
            "SELECT COALESCE(SUM(d.Chest_Qty * i.Per_Chest - COALESCE(d.Short_Qty, 0)), 0)" + lines,
            params));
        // Without lines of this kind, every total would be zero and the comparisons below would
        // pass vacuously.
        ASSERT_GT(chests, 0) << k.code;
        for (const QString& variant : {kDetail, kSummary}) {
            // Walks every choice of both variants, so a new choice is covered automatically.
            for (const QString& choice : reports::registerChoices(k.code, variant)) {
                const std::string what =
                    std::string(k.code) + " " + variant.toStdString() + choice.toStdString();
                reports::ReportRequest r = request(k.code, variant, choice, co.Co_Code, co.Co_Year,
                                                   co.Op_Date, co.Cl_Date);
                // The test expects these wide ranges to take in every party, broker and lot code
                // of the generated books.
                r.codeFrom = QStringLiteral("0");  // 0: bills without a broker
                r.codeTo = QStringLiteral("999999");
                r.itemFrom = QStringLiteral("0");
                r.itemTo = QStringLiteral("ZZZZZZZZZZ");
                // Goes through the report engine, so refusals and the built document are checked
                // as well as the rows.
                const auto run = reports::runReport(db(), r);
                ASSERT_TRUE(run.ok()) << what << run.refusal.message.toStdString();
                ASSERT_TRUE(run.document) << what;
                const auto& set = run.document->rows();
                EXPECT_EQ(sumOf(set, "Chests").wholePart(), chests) << what;
                EXPECT_EQ(sumOf(set, "Kg"), kg) << what;
                EXPECT_EQ(sumOf(set, "Amount"), amount) << what;
            }
        }
    }
}

QUILL_ON_BOTH_ENGINES(TradeRegistersTest);
