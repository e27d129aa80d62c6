/*
 * Checks the final statements (trial balance, trading, profit and loss, balance sheet, schedules
 * and the T-shaped printout) against small hand-made books and against generated books.
 * FinalStatementsTest refills the final books before each test and compares totals, named lines
 * and links with amounts worked out by hand. TShapeTest empties the ledger and posts its own
 * journal pairs, so every printed figure comes from those postings. FinalStatementsGenerated
 * checks that the trial balance agrees with each ledger and that the sheet balances after the
 * profit transfer. It also counts stock valuations and ledger sums per run. Each fixture is
 * registered on both database engines at the end.
 */
#include "reports/final_statements.h"

#include <gtest/gtest.h>

#include "ledger/posting.h"
#include "reports/account_books.h"
#include "reports/report_definitions.h"
#include "reports/report_run.h"
#include "support/final_books.h"
#include "support/test_database.h"
#include "vouchers/generator.h"
#include "vouchers/stock_valuation.h"

using namespace quill;
using data::Money;
using reports::FinalStatementOptions;
using reports::RowSet;

namespace {

// Builds the Money value of a decimal literal, so the expectations read as the amounts written in
// the books.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// Fills the final books again before each test. When the engine is skipped, SetUp returns before
// filling, so `books` keeps its default values.
class FinalStatementsTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        books = test::fillFinalBooks(db());
    }
    // Both accessors find the column by name through RowSet::index, so a test does not depend on
    // the order of the columns.
    static Money money(const RowSet& s, size_t row, const char* field) {
        return s.rows[row].values[size_t(s.index(field))].asMoney();
    }
    static QString text(const RowSet& s, size_t row, const char* field) {
        return s.rows[row].values[size_t(s.index(field))].asText();
    }
    // Sums one column over every row. The tests use it to check that the Debit and Credit sides of
    // a statement agree.
    static Money total(const RowSet& s, const char* field) {
        Money sum;
        for (size_t r = 0; r < s.rows.size(); ++r) sum += money(s, r, field);
        return sum;
    }
    // The amount of the line named `name` in a statement, on its side ("Debit" or "Credit").
    static Money line(const RowSet& s, const QString& name, const char* side) {
        for (size_t r = 0; r < s.rows.size(); ++r)
            if (text(s, r, "Particulars") == name) return money(s, r, side);
        // -1 marks a line that is not there. No expected amount in these tests is negative, so a
        // missing line always fails the comparison.
        return Money::fromInt(-1);
    }
    // fromDate and toDate are both the closing date, so each request reports the books as they
    // stand at the year's end.
    reports::ReportRequest request(const QString& code) {
        reports::ReportRequest r;
        r.code = code;
        r.Co_Code = books.Co_Code;
        r.Co_Year = books.Co_Year;
        r.fromDate = r.toDate = books.Cl_Date;
        r.reportDate = QDate(2004, 4, 15);
        return r;
    }
    test::FinalBooks books;
};

// The worked numbers for stock 0 are gross = 65000 - 41500 + 0 = 23500.00 and net = 23500 +
// 1250.50 - 7234.25 = 17516.25.
TEST_P(FinalStatementsTest, TotalsFollowTheGroupTypes) {
    const auto figures = reports::accountFigures(db(), books.Co_Code, books.Op_Date, books.Cl_Date);
    struct Case {
        const char* stock;
        const char* gross;
        const char* net;
    };
    // With stock 2500.555, gross is 26000.555 and net is 20016.805. toString(2) rounds them to
    // 26000.56 and 20016.81, so the unrounded stock reaches both totals.
    for (const Case& c :
         {Case{"0", "23500.00", "17516.25"}, Case{"2500.555", "26000.56", "20016.81"}}) {
        const reports::FinalTotals t = reports::finalTotals(figures, m(c.stock));
        EXPECT_EQ(t.sales, m("65000"));
        EXPECT_EQ(t.purchases, m("41500"));
        EXPECT_EQ(t.income, m("1250.50"));
        EXPECT_EQ(t.expenses, m("7234.25"));
        EXPECT_EQ(t.gross().toString(2), c.gross) << c.stock;
        EXPECT_EQ(t.net().toString(2), c.net) << c.stock;
    }
}

// Six combinations of doubleSide, groupWise and closingOnly. The opening-and-closing single-side
// variant keeps its closing figures in the ClDebit and ClCredit columns, and every other variant
// uses Debit and Credit.
TEST_P(FinalStatementsTest, TrialBalanceVariantsAgreeAndLinkToTheLedger) {
    struct Case {
        bool doubleSide, groupWise, closingOnly;
        const char* debit;
        const char* credit;
    };
    for (const Case& c :
         {Case{false, false, true, "Debit", "Credit"}, Case{false, true, true, "Debit", "Credit"},
          Case{false, false, false, "ClDebit", "ClCredit"},
          Case{false, true, false, "Debit", "Credit"}, Case{true, false, true, "Debit", "Credit"},
          Case{true, true, true, "Debit", "Credit"}}) {
        FinalStatementOptions o;
        o.doubleSide = c.doubleSide;
        o.groupWise = c.groupWise;
        o.closingOnly = c.closingOnly;
        const RowSet tb = reports::trialBalanceRows(db(), books.Co_Code, books.Op_Date,
                                                    books.Cl_Date, o, m("1000"));
        ASSERT_FALSE(tb.rows.empty());
        EXPECT_EQ(total(tb, c.debit), total(tb, c.credit))
            << c.doubleSide << c.groupWise << c.closingOnly;
        // Only the single-side account-wise variants are checked against the hand total, which
        // includes the closing stock of 1000.00 passed in.
        if (!c.doubleSide && !c.groupWise) {
            EXPECT_EQ(total(tb, c.debit), m("167250.50"));  // the closing stock 1000.00 included
        }
        // Unless the statement is both double-sided and group-wise, its first row links to an
        // account ledger over the whole year.
        if (!c.doubleSide || !c.groupWise) {
            EXPECT_EQ(tb.rows.front().link.kind, reports::RowLink::Kind::Account);
            EXPECT_EQ(tb.rows.front().link.fromDate, books.Op_Date);
            EXPECT_EQ(tb.rows.front().link.toDate, books.Cl_Date);
        }
    }
}

TEST_P(FinalStatementsTest, TradingAndProfitAndLossCarryTheirBalances) {
    // Gross profit is 65000 + 2000 - 41500 = 25500. The PURCHASE line shows 40000, while
    // finalTotals counts 41500 as purchases.
    const RowSet trad =
        reports::tradingRows(db(), books.Co_Code, books.Op_Date, books.Cl_Date, m("2000"));
    EXPECT_EQ(line(trad, "SALES", "Credit"), m("65000"));
    EXPECT_EQ(line(trad, "PURCHASE", "Debit"), m("40000"));
    EXPECT_EQ(line(trad, "CLOSING STOCK", "Credit"), m("2000"));
    EXPECT_EQ(line(trad, "GROSS PROFIT", "Debit"), m("25500"));
    EXPECT_EQ(total(trad, "Debit"), total(trad, "Credit"));

    const RowSet pl =
        reports::profitAndLossRows(db(), books.Co_Code, books.Op_Date, books.Cl_Date, m("2000"));
    EXPECT_EQ(line(pl, "GROSS PROFIT", "Credit"), m("25500"));
    // The group shown as one line carries its schedule number.
    EXPECT_EQ(line(pl, QString("ADMINISTRATIVE EXPENSES").leftJustified(40) + " SCH A", "Debit"),
              m("1234.25"));
    // Net profit is 25500 + 1250.50 - 7234.25 = 19516.25, which balances the two sides.
    EXPECT_EQ(line(pl, "NET PROFIT", "Debit"), m("19516.25"));
    EXPECT_EQ(total(pl, "Debit"), total(pl, "Credit"));
}

TEST_P(FinalStatementsTest, NoSalesNoPurchasesGrossIsTheClosingStock) {
    // Deletes every posting on either side of accounts 3, 16 and 17. With them gone, gross is 0 -
    // 0 + 750.25, the closing stock alone.
    db().exec("DELETE FROM Ledr_Data WHERE Code_Ac IN (3, 16, 17) OR P_Code IN (3, 16, 17)");
    const auto figures = reports::accountFigures(db(), books.Co_Code, books.Op_Date, books.Cl_Date);
    EXPECT_EQ(reports::finalTotals(figures, m("750.25")).gross(), m("750.25"));
}

TEST_P(FinalStatementsTest, ALossIsTransferredAsCreditsAndTheSheetBalances) {
    // Bad debts of 20000.00 turn the profit of 17516.25 into a loss of 2483.75.
    test::addFinalAccount(db(), books, 40, "BAD DEBTS", 14);
    // A journal pair of 20000: the debit goes to the new bad-debts account and the credit goes to
    // the buyer.
    ledger::PostingRow r;
    r.Type = ledger::kJournal;
    r.Co_Code = books.Co_Code;
    r.Co_Year = books.Co_Year;
    r.Vch_No = 500;
    r.Vch = "J/500";
    r.Vch_Date = QDate(2003, 6, 1);
    r.Amt = m("20000");
    r.Code_Ac = 40;
    r.Sign = ledger::kDebit;
    ledger::insertPosting(db(), r);
    r.Code_Ac = test::FinalBooks::kBuyer;
    r.Sign = ledger::kCredit;
    ledger::insertPosting(db(), r);

    reports::ReportRequest req = request("BLSHT");
    // With closing stock zero the net is 17516.25 - 20000 = -2483.75, and each 50% share is
    // -1241.875.
    req.statements.closingStock = Money();
    req.statements.shares = {{test::FinalBooks::kPartnerA, m("50")},
                             {test::FinalBooks::kPartnerB, m("50")}};
    const reports::ReportRun run = reports::runBalanceSheet(db(), req);
    ASSERT_TRUE(run.ok()) << run.refusal.message.toStdString();
    // The profit transfer is read back from the rows the run wrote under voucher TJV.
    const auto rows = db().rows(
        "SELECT Sign, Sr_No, Code_Ac, Vch_Amt, Vch_Desc FROM Trnj_Data WHERE Vch = 'TJV' "
        "ORDER BY Sr_No");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(data::text(rows[0].value(0)), "C");
    EXPECT_EQ(Money::fromVariant(rows[0].value(3)), m("1241.88"));  // half of 2483.75
    EXPECT_EQ(data::text(rows[0].value(4)), "50.00 % Profit Transfer");
    // After the transfer the sheet, taken with no closing stock, must still balance.
    const RowSet sheet =
        reports::balanceSheetRows(db(), books.Co_Code, books.Op_Date, books.Cl_Date, Money());
    EXPECT_EQ(total(sheet, "Debit"), total(sheet, "Credit"));
}

TEST_P(FinalStatementsTest, SharesOf60And40WriteTwoRowsAndSkipAZeroRow) {
    reports::ReportRequest req = request("BLSHT");
    // 17516.25 + 483.75 = 18000.00. The 60 : 40 split gives 10800.00 and 7200.00, and the zero
    // share {0, Money()} writes no row.
    req.statements.closingStock = m("483.75");  // a net profit of 18000.00
    req.statements.shares = {{test::FinalBooks::kPartnerA, m("60")},
                             {test::FinalBooks::kPartnerB, m("40")},
                             {0, Money()}};
    for (int run = 0; run < 2; ++run) {  // a second run replaces the first transfer
        const reports::ReportRun r = reports::runBalanceSheet(db(), req);
        ASSERT_TRUE(r.ok()) << r.refusal.message.toStdString();
    }
    // Two rows after two runs means the second run replaced the first transfer and did not add to
    // it. Sr_No runs 1 and 2 with the zero share left out.
    const auto rows = db().rows(
        "SELECT Sr_No, Code_Ac, Vch_Amt, Sign, Vch_No, Code FROM Trnj_Data "
        "WHERE Vch = 'TJV' ORDER BY Sr_No");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(data::toInt(rows[0].value(0)), 1);
    EXPECT_EQ(data::toInt(rows[1].value(0)), 2);
    EXPECT_EQ(Money::fromVariant(rows[0].value(2)), m("10800"));
    EXPECT_EQ(Money::fromVariant(rows[1].value(2)), m("7200"));
    EXPECT_EQ(data::text(rows[0].value(3)), "D");
    EXPECT_EQ(data::toInt(rows[0].value(4)), 9999);
    EXPECT_EQ(data::toInt(rows[0].value(5)), 5);
    // Four ledger rows carry the two transfer rows.
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Ledr_Data WHERE Vch = 'TJV'")), 4);

    // After the transfer the profit stands in the partners' capital and the sheet balances.
    const RowSet sheet =
        reports::balanceSheetRows(db(), books.Co_Code, books.Op_Date, books.Cl_Date, m("483.75"));
    EXPECT_EQ(total(sheet, "Debit"), total(sheet, "Credit"));
    // 60800 - 10800 = 50000, partner A's capital before the transfer. The profit and loss line is
    // left at zero.
    EXPECT_EQ(line(sheet, "RAM PRASAD CAPITAL", "Debit"), m("60800"));
    EXPECT_EQ(line(sheet, "PROFIT AND LOSS A/C", "Debit"), Money());
}

// The balance sheet of a run that replaces the profit transfer is the sheet of the books as
// they stand after it (the run works it out from one sum of the ledger instead of summing
// again): each case replaces the transfer of the one before.
TEST_P(FinalStatementsTest, TheSheetOfATransferRunIsTheSheetOfTheBooksAfterIt) {
    // Group 3, with no postings, so a share to it starts the account's ledger from nothing.
    test::addFinalAccount(db(), books, 41, "NEW PARTNER CAPITAL", 3);  // no rows of its own
    struct Case {
        const char* what;
        QDate asOn;
        std::vector<reports::ProfitShare> shares;
        const char* stock;
        bool tShape;
        int transferRows;  // in the ledger after the run
    };
    // A date before the year's end, so the transfer being replaced is dated after the statement
    // date.
    const QDate may(2003, 5, 31);
    const qint64 a = test::FinalBooks::kPartnerA, b = test::FinalBooks::kPartnerB;
    const Case cases[] = {
        {"60 : 40 at the year's end",
         books.Cl_Date,
         {{a, m("60")}, {b, m("40")}},
         "483.75",
         false,
         4},
        {"an earlier date: the transfer replaced lies after it",
         may,
         {{a, m("50")}, {b, m("50")}},
         "100",
         false,
         4},
        {"to an account without rows of its own", books.Cl_Date, {{41, m("100")}}, "0", false, 2},
        {"that account's only rows replaced", books.Cl_Date, {{a, m("100")}}, "0", false, 2},
        {"a share to an expense account moves the result",
         books.Cl_Date,
         {{test::FinalBooks::kRent, m("30")}, {a, m("70")}},
         "250.50",
         false,
         4},
        {"T shape", books.Cl_Date, {{a, m("33.33")}, {b, m("66.67")}}, "12345.67", true, 4},
        {"T shape, earlier", may, {{b, m("100")}}, "0", true, 2},
    };
    // The cases run in order on the same books, so each run replaces the transfer the case before
    // wrote.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reports::ReportRequest req = request("BLSHT");
        req.fromDate = req.toDate = c.asOn;
        req.statements.closingStock = m(c.stock);
        req.statements.shares = c.shares;
        req.statements.tShape = c.tShape;
        // Counts calls to accountFigures, so the check can require exactly one ledger sum per run,
        // whether or not shares are written.
        const quint64 sums = reports::accountFiguresCount();
        const reports::ReportRun run = reports::runBalanceSheet(db(), req);
        ASSERT_TRUE(run.ok()) << run.refusal.message.toStdString();
        EXPECT_EQ(reports::accountFiguresCount() - sums, 1u);
        EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Ledr_Data WHERE Vch = 'TJV'")),
                  c.transferRows);
        // The same request run again reads the books as the transfer left them.
        const reports::ReportRun fresh = reports::runReport(db(), req);
        ASSERT_TRUE(fresh.ok()) << fresh.refusal.message.toStdString();
        // The printed text must match. T-shaped runs are compared only as text.
        EXPECT_EQ(reports::textOf(run), reports::textOf(fresh));
        if (c.tShape) continue;
        // Rows and links of the run must equal those of a fresh run, and the sheet must balance.
        const RowSet& got = run.document->rows();
        const RowSet& want = fresh.document->rows();
        ASSERT_EQ(got.rows.size(), want.rows.size());
        for (size_t r = 0; r < got.rows.size(); ++r) {
            EXPECT_EQ(got.rows[r].values, want.rows[r].values) << "row " << r;
            EXPECT_EQ(got.rows[r].link, want.rows[r].link) << "row " << r;
        }
        EXPECT_EQ(total(got, "Debit"), total(got, "Credit"));
    }
}

TEST_P(FinalStatementsTest, SharesMustTotal100) {
    using reports::ProfitShare;
    struct Case {
        std::vector<ProfitShare> shares;
        bool ok;
    };
    // 60 + 40 passes. A total of 90, a total of 110, 100 with a zero share, and no shares at all
    // are each refused.
    const std::vector<Case> cases = {
        {{{30, m("60")}, {31, m("40")}}, true},
        {{{30, m("60")}, {31, m("30")}}, false},
        {{{30, m("60")}, {31, m("50")}}, false},
        {{{30, m("100")}, {31, Money()}}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        const data::Refusal r = reports::checkProfitShares(c.shares);
        EXPECT_EQ(!r.refused(), c.ok);
        // Every refusal points at the TxtClos field.
        if (r.refused()) EXPECT_EQ(r.field, "TxtClos");
    }
    reports::ReportRequest req = request("BLSHT");
    // A single 50% share is refused with kSharesNot100 before any TJV row is written.
    req.statements.shares = {{30, m("50")}};
    EXPECT_EQ(reports::runBalanceSheet(db(), req).refusal.message, reports::kSharesNot100);
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Trnj_Data WHERE Vch = 'TJV'")), 0);
}

TEST_P(FinalStatementsTest, UngroupedAccountsStopTheFinalAccountsAndAreNamed) {
    // Group 999 leaves account 41 outside the groups the statements use.
    test::addFinalAccount(db(), books, 41, "NEW PARTY", 999);
    // Trading, profit and loss and the balance sheet each refuse, naming the account as code and
    // name.
    for (const char* code : {"TRAD", "PANDL", "BLSHT"}) {
        reports::ReportRequest req = request(code);
        req.statements.shares = {{30, m("100")}};
        const reports::ReportRun run = reports::runReport(db(), req);
        ASSERT_FALSE(run.ok()) << code;
        EXPECT_TRUE(run.refusal.message.contains("41 NEW PARTY")) << code;
    }
    // The trial balance still runs with the ungrouped account.
    EXPECT_TRUE(reports::runReport(db(), request("TRBL")).ok());
}

TEST_P(FinalStatementsTest, ScheduleRangeIsComparedAsText) {
    struct Case {
        const char* from;
        const char* to;
        int rows;
    };
    // Schedules are selected by text comparison of their codes: A to C gives two rows, B to B one,
    // and C to Z none.
    for (const Case& c : {Case{"A", "C", 2}, Case{"B", "B", 1}, Case{"C", "Z", 0}}) {
        const RowSet s =
            reports::scheduleRows(db(), books.Co_Code, books.Op_Date, books.Cl_Date, c.from, c.to);
        EXPECT_EQ(int(s.rows.size()), c.rows) << c.from << c.to;
    }
    // A missing from-schedule is refused on the TxtFSched field, and a missing to-schedule with
    // kEnterToSchedule.
    reports::ReportRequest req = request("SCHED");
    req.statements.scheduleTo = "C";
    EXPECT_EQ(reports::runReport(db(), req).refusal.field, "TxtFSched");
    req.statements.scheduleFrom = "A";
    req.statements.scheduleTo.clear();
    EXPECT_EQ(reports::runReport(db(), req).refusal.message, reports::kEnterToSchedule);
}

// The T-shaped statements on books of the test's own making.
class TShapeTest : public test::EngineTest {
  protected:
    // Deletes every ledger row after filling the books, so the statements show only what the test
    // posts.
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        books = test::fillFinalBooks(db());
        db().exec("DELETE FROM Ledr_Data");
    }
    // Posts one journal voucher as a debit and a credit row of the same amount. `serial` gives
    // each pair its own voucher number.
    void post(qint64 debit, qint64 credit, const char* amount) {
        ledger::PostingRow r;
        r.Type = ledger::kJournal;
        r.Co_Code = books.Co_Code;
        r.Co_Year = books.Co_Year;
        r.Vch_No = ++serial;
        r.Vch = QString("J/%1").arg(serial);
        r.Vch_Date = QDate(2003, 7, 1);
        r.Amt = m(amount);
        r.Code_Ac = debit;
        r.Sign = ledger::kDebit;
        ledger::insertPosting(db(), r);
        r.Code_Ac = credit;
        r.Sign = ledger::kCredit;
        ledger::insertPosting(db(), r);
    }
    QByteArray statements(int copies, const char* stock = "0") {
        // Prints the T-shaped statements `copies` times with a fixed company heading, valuing the
        // closing stock at `stock`.
        return reports::tShapeStatements(db(), books.Co_Code, "PLOVER TEA TRADERS",
                                         "14 MISSION ROW", "KOLKATA 700001", books.Op_Date,
                                         books.Cl_Date, m(stock), copies);
    }
    static QList<QByteArray> lines(const QByteArray& text) { return text.split('\n'); }
    // The line holding `text`, without its line end.
    static QByteArray lineWith(const QByteArray& text, const QByteArray& what, int nth = 0) {
        for (const QByteArray& l : lines(text))
            if (l.contains(what) && nth-- == 0) return l.trimmed();
        return {};
    }
    test::FinalBooks books;
    int serial = 0;
};

TEST_P(TShapeTest, AGrossProfitBelowTheExpensesIsANetLossOnTheIncomeSide) {
    // Sales of 100 credited to account 17 and rent of 150 debited, so the expenses exceed the
    // gross profit by 50.
    post(test::FinalBooks::kBuyer, 17, "100");  // sales 100
    post(test::FinalBooks::kRent, 1, "150");    // expenses 150
    const QByteArray t = statements(1);
    // The profit and loss account: GROSS PROFIT and NET LOSS on the income side, 150.00 a side.
    const QByteArray gross = lineWith(t, "GROSS PROFIT", 1);
    EXPECT_EQ(gross.simplified(), "OFFICE RENT 150.00 GROSS PROFIT 100.00");
    EXPECT_EQ(lineWith(t, "NET LOSS").simplified(), "NET LOSS 50.00");
    // The income side starts after 6 + 48 + 15 + 3 characters.
    for (const QByteArray& l : lines(t))
        if (l.contains("NET LOSS")) EXPECT_EQ(l.indexOf("NET LOSS"), 72);
    // The second line holding 150.00 is the totals line, with 150.00 under each side.
    const QByteArray totals = lineWith(t, "150.00", 1);
    EXPECT_EQ(totals.simplified(), "150.00 150.00");
}

TEST_P(TShapeTest, TwoCopiesHoldTheStatementsTwice) {
    post(test::FinalBooks::kBuyer, 17, "100");
    const QByteArray one = statements(1);
    const QByteArray two = statements(2);
    // The second copy repeats the first except for the first three bytes.
    EXPECT_EQ(two, one + one.mid(3));  // the second copy starts with the company block
    EXPECT_EQ(two.count("\x1b!\x20PLOVER TEA TRADERS"), 2);
    // Two copies give two form feeds.
    EXPECT_EQ(two.count('\x0c'), 2);
}

TEST_P(TShapeTest, ALongTradingAccountRepeatsItsHeadingsOnTheNextPage) {
    // Sixty sales accounts in group 10, each credited 10, make a trading account longer than one
    // page.
    for (int i = 0; i < 60; ++i) {
        test::addFinalAccount(db(), books, 100 + i, QString("SALES ACCOUNT %1").arg(i), 10);
        post(test::FinalBooks::kBuyer, 100 + i, "10");
    }
    const QByteArray t = statements(1);
    const QList<QByteArray> pages = t.split('\x0c');
    // At least three pieces separated by form feeds.
    ASSERT_GE(pages.size(), 3);
    // 49 rows on the first page (the count from 8 to 56), then a form feed, the company block
    // and the trading heading again.
    EXPECT_TRUE(pages[0].contains("SALES ACCOUNT 48"));
    EXPECT_FALSE(pages[0].contains("SALES ACCOUNT 49"));
    EXPECT_TRUE(pages[1].startsWith("      \x1b!\x20PLOVER TEA TRADERS"));
    EXPECT_TRUE(pages[1].contains("TRADING ACCOUNT FOR THE YEAR ENDED 31-03-2004"));
    EXPECT_TRUE(pages[1].contains("SALES ACCOUNT 49"));
}

// Books made by the generator: the trial balance agrees with itself and with every ledger, and
// the balance sheet balances once the profit is transferred.
class FinalStatementsGenerated : public test::EngineTest {};

// A fixed seed makes the generated books the same on every run.
TEST_P(FinalStatementsGenerated, BooksAgree) {
    vouchers::GeneratorOptions options;
    options.vouchersPerCompany = 60;
    options.seed = 7;
    const auto summary = vouchers::generateTradingHouse(db(), options);
    const vouchers::GeneratedCompany& c = summary.companies.front();

    FinalStatementOptions o;
    const RowSet tb = reports::trialBalanceRows(db(), c.Co_Code, c.Op_Date, c.Cl_Date, o, Money());
    ASSERT_GT(tb.rows.size(), 5u);
    Money debit, credit;
    for (const auto& row : tb.rows) {
        debit += row.values[size_t(tb.index("Debit"))].asMoney();
        credit += row.values[size_t(tb.index("Credit"))].asMoney();
    }
    EXPECT_EQ(debit, credit);
    EXPECT_GT(debit, Money());

    // Each account's ledger, from the year's first day, closes on its trial-balance line.
    for (const auto& row : tb.rows) {
        const qint64 code = row.values[size_t(tb.index("Code_Ac"))].asCount();
        const Money line = row.values[size_t(tb.index("Debit"))].asMoney() -
                           row.values[size_t(tb.index("Credit"))].asMoney();
        const RowSet ledger = reports::ledgerMainRows(db(), c.Co_Code, code, c.Op_Date, c.Cl_Date);
        Money closing;
        for (const auto& l : ledger.rows) {
            // Only rows carrying the account's own code are summed.
            if (l.values[size_t(ledger.index("Code_Ac"))].asCount() != code) continue;
            closing += l.values[size_t(ledger.index("Debit"))].asMoney() -
                       l.values[size_t(ledger.index("Credit"))].asMoney();
        }
        EXPECT_EQ(closing, line) << "account " << code;
    }

    // Without a typed closing stock the trial balance values the chests in hand at the chosen
    // rate, and shows it on the closing-stock account.
    for (const auto rate :
         {reports::StockRateChoice::Effective, reports::StockRateChoice::MasterElseEffective}) {
        reports::ReportRequest req;
        req.code = "TRBL";
        req.Co_Code = c.Co_Code;
        req.Co_Year = c.Co_Year;
        req.fromDate = req.toDate = c.Cl_Date;
        req.statements.stockRate = rate;
        // The expected valuation uses the matching stock rate, rounded half-even to the paisa.
        const Money valued = vouchers::valueStock(db(), c.Co_Code, c.Cl_Date,
                                                  rate == reports::StockRateChoice::Effective
                                                      ? vouchers::StockRate::Effective
                                                      : vouchers::StockRate::MasterElseEffective)
                                 .value.roundHalfEven(2);
        EXPECT_GT(valued, Money());
        const reports::ReportRun run = reports::runReport(db(), req);
        ASSERT_TRUE(run.ok());
        // The Cl_Value formula holds the valued stock to two places.
        EXPECT_EQ(run.document->formulas().value("Cl_Value"), valued.toString(2));
        const RowSet with = reports::trialBalanceRows(db(), c.Co_Code, c.Op_Date, c.Cl_Date, o,
                                                      reports::closingStockOf(db(), req));
        bool shown = false;
        // The closing-stock figure must appear as the Debit of account 7.
        for (const auto& row : with.rows)
            if (row.values[size_t(with.index("Code_Ac"))].asCount() == 7)
                shown = row.values[size_t(with.index("Debit"))].asMoney() == valued;
        EXPECT_TRUE(shown);
    }

    // Only the company's codes and dates are copied, so the partner capital accounts can be added
    // to the generated books in group 3.
    test::FinalBooks partners;
    partners.Co_Code = c.Co_Code;
    partners.Co_Year = c.Co_Year;
    partners.Op_Date = c.Op_Date;
    partners.Cl_Date = c.Cl_Date;
    test::addFinalAccount(db(), partners, 9001, "PARTNER ONE CAPITAL", 3);
    test::addFinalAccount(db(), partners, 9002, "PARTNER TWO CAPITAL", 3);
    reports::ReportRequest req;
    req.code = "BLSHT";
    req.Co_Code = c.Co_Code;
    req.Co_Year = c.Co_Year;
    req.fromDate = req.toDate = c.Cl_Date;
    req.statements.closingStock = m("12345.67");
    // 33.33 + 66.67 = 100, so the shares pass the check.
    req.statements.shares = {{9001, m("33.33")}, {9002, m("66.67")}};
    const reports::ReportRun run = reports::runBalanceSheet(db(), req);
    ASSERT_TRUE(run.ok()) << run.refusal.message.toStdString();
    const RowSet sheet =
        reports::balanceSheetRows(db(), c.Co_Code, c.Op_Date, c.Cl_Date, m("12345.67"));
    Money liabilities, assets;
    for (const auto& row : sheet.rows) {
        liabilities += row.values[size_t(sheet.index("Debit"))].asMoney();
        assets += row.values[size_t(sheet.index("Credit"))].asMoney();
    }
    EXPECT_EQ(liabilities, assets);
    // The profit and loss account is emptied into the partners' (to the paisa of rounding).
    const auto figures = reports::accountFigures(db(), c.Co_Code, c.Op_Date, c.Cl_Date);
    const Money net = reports::finalTotals(figures, m("12345.67")).net();
    Money transferred;
    for (const auto& f : figures)
        if (f.Code_Ac == 9001 || f.Code_Ac == 9002) transferred += f.closing();
    // Each share is rounded to the paisa, so the transferred total may differ from the net by up
    // to 0.01.
    EXPECT_LE((transferred - net).abs(), m("0.01")) << net.toString(2).toStdString();
}

// One run of a final statement values the closing stock once and sums the ledger once: its
// rows, its formulas and the balance sheet's profit transfer share them. Each run values it
// afresh, and a typed closing stock needs none.
TEST_P(FinalStatementsGenerated, OneRunValuesTheStockOnce) {
    vouchers::GeneratorOptions options;
    options.vouchersPerCompany = 60;
    options.seed = 7;
    const auto summary = vouchers::generateTradingHouse(db(), options);
    const vouchers::GeneratedCompany& c = summary.companies.front();
    test::FinalBooks partners;
    partners.Co_Code = c.Co_Code;
    partners.Co_Year = c.Co_Year;
    partners.Op_Date = c.Op_Date;
    partners.Cl_Date = c.Cl_Date;
    test::addFinalAccount(db(), partners, 9001, "PARTNER ONE CAPITAL", 3);
    test::addFinalAccount(db(), partners, 9002, "PARTNER TWO CAPITAL", 3);
    const Money valued = reports::valueClosingStock(db(), c.Co_Code, c.Cl_Date,
                                                    reports::StockRateChoice::MasterElseEffective);
    ASSERT_GT(valued, Money());

    struct Case {
        const char* code;
        bool doubleSide;
        bool groupWise;
        bool typed;
        quint64 valuations;
    };
    // Every untyped run values the stock exactly once, and a typed closing stock needs no
    // valuation.
    const Case cases[] = {
        {"TRBL", false, false, false, 1},  {"TRBL", true, false, false, 1},
        {"TRBL", false, true, false, 1},   {"TRAD", false, false, false, 1},
        {"PANDL", false, false, false, 1}, {"BLSHT", false, false, false, 1},
        {"BLSHT", true, false, false, 1},  {"TRBL", false, false, true, 0},
        {"BLSHT", false, false, true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.code) + (k.doubleSide ? " double" : "") +
                     (k.groupWise ? " groups" : "") + (k.typed ? " typed" : ""));
        reports::ReportRequest req;
        req.code = k.code;
        req.Co_Code = c.Co_Code;
        req.Co_Year = c.Co_Year;
        req.fromDate = req.toDate = c.Cl_Date;
        req.reportDate = QDate(2004, 4, 15);
        req.statements.doubleSide = k.doubleSide;
        // closingOnly follows doubleSide, so the double-sided cases report closing figures only.
        req.statements.closingOnly = k.doubleSide;
        req.statements.groupWise = k.groupWise;
        if (k.typed) req.statements.closingStock = m("12345.67");
        req.statements.shares = {{9001, m("60")}, {9002, m("40")}};
        // Both counters are read before the run, and only the growth during it is compared.
        const quint64 before = vouchers::stockValuationCount();
        const quint64 sums = reports::accountFiguresCount();
        const reports::ReportRun run = req.code == "BLSHT" ? reports::runBalanceSheet(db(), req)
                                                           : reports::runReport(db(), req);
        ASSERT_TRUE(run.ok()) << run.refusal.message.toStdString();
        EXPECT_EQ(vouchers::stockValuationCount() - before, k.valuations);
        // The ledger is summed once too: for the rows, the headings' figures and the transfer.
        EXPECT_EQ(reports::accountFiguresCount() - sums, 1u);
        // For a trial balance, Cl_Value is the typed stock when one was given, and otherwise the
        // valuation.
        if (req.code == "TRBL")
            EXPECT_EQ(run.document->formulas().value("Cl_Value"),
                      (k.typed ? m("12345.67") : valued).toString(2));
    }
}

// Each fixture runs once per database engine.
QUILL_ON_BOTH_ENGINES(FinalStatementsTest);
QUILL_ON_BOTH_ENGINES(FinalStatementsGenerated);
QUILL_ON_BOTH_ENGINES(TShapeTest);

}  // namespace
