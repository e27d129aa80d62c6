/*
 * Tests the outstanding reports over the books from test::fillOutstandingBooks. These cover FIFO
 * settlement of receivable bills as on a date (partywise, datewise, promptwise, brokerwise and
 * ageing), combined reports across companies, credit limits, companywise balances, confirmations,
 * ledger listings without FIFO, payables and the interest report's text. Rows are compared as
 * strings built by the rows() helper from named fields. Settlement goes through the OutStd work
 * table, where each OutstandingRun writes under its own Run_Id and clears its rows. Tests check
 * that workRows() is back to zero, and two tests run reports at once on a second connection.
 * interestFor and wholeRate are also tested without a database.
 */
#include <gtest/gtest.h>

#include <barrier>
#include <thread>

#include "reports/interest_report.h"
#include "reports/outstanding_fifo.h"
#include "reports/outstanding_reports.h"
#include "reports/report_run.h"
#include "support/outstanding_books.h"
#include "support/test_database.h"

using namespace quill;
using data::Money;
using reports::ReportRequest;

namespace {

class Outstanding : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        // Each test starts from the same outstanding books.
        books = test::fillOutstandingBooks(db());
    }
    // fromDate serves as the as-on date, which tests move to see the settlement on other days.
    // toDate starts on the same day, and reportDate is fixed at 01-10-2003.
    ReportRequest request(const QString& code, const QString& variant, const QString& type,
                          int company = 1) const {
        ReportRequest r;
        r.code = code;
        r.variant = variant;
        r.outstanding.type = type;
        r.Co_Code = company;
        r.Co_Year = books.Co_Year;
        r.fromDate = books.asOn;
        r.toDate = books.asOn;
        r.reportDate = QDate(2003, 10, 1);
        return r;
    }
    // The report's rows, one text per row: the named fields joined by "|".
    QStringList rows(const ReportRequest& r, const QStringList& fields) {
        const reports::ReportRun run = reports::runReport(db(), r);
        EXPECT_TRUE(run.ok()) << run.refusal.message.toStdString();
        // A run without a document, refused or text only, gives no rows.
        if (!run.document) return {};
        const reports::RowSet& set = run.document->rows();
        QStringList out;
        for (const reports::ReportRow& row : set.rows) {
            QStringList cells;
            for (const QString& f : fields) {
                const int i = set.index(f);
                EXPECT_GE(i, 0) << f.toStdString();
                // A missing field is already reported by EXPECT_GE; skipping it keeps the index
                // out of values.
                if (i < 0) continue;
                const reports::Value& v = row.values[size_t(i)];
                // Money is shown at two places, dates as dd-MM-yy and counts as plain numbers;
                // anything else is read as text.
                switch (v.type()) {
                    case reports::ValueType::Money:
                        cells << v.asMoney().toString(2);
                        break;
                    case reports::ValueType::Date:
                        cells << v.asDate().toString("dd-MM-yy");
                        break;
                    case reports::ValueType::Count:
                        cells << QString::number(v.asCount());
                        break;
                    default:
                        cells << v.asText();
                }
            }
            out << cells.join('|');
        }
        return out;
    }
    // Counts the rows of every run in the work table, so it is zero only once all runs have
    // cleared theirs.
    int workRows() { return int(data::toInt(db().scalar("SELECT COUNT(*) FROM OutStd"))); }

    test::OutstandingBooks books;
};

const QStringList kBill = {"Co_Code",  "Bill_No",  "Bill_Date", "Due_Date",
                           "Bill_Amt", "Pend_Amt", "Days",      "Bk_Code"};

}  // namespace

// Payments of 6800.00 up to 30-09-2003 (cash 2500, bank 3000, journal 500, return 1000, less a
// journal debit of 200) settle both opening bills (3500) and 3300 of S/1. The cash of 15-10
// is after the as-on date and settles nothing.
TEST_P(Outstanding, FifoPartywiseAsOnSettlesOnlyWithPaymentsUpToTheAsOnDate) {
    // Days counts from the bill date to the as-on date 30-09-2003. S/1 of 10-04 gives 20 + 31 + 30
    // + 31 + 31 + 30 = 173.
    ReportRequest r = request("OUTSTAND", "Receivable", "Partywise");
    EXPECT_EQ(rows(r, kBill), QStringList({"1|S/1|10-04-03|10-05-03|5000.00|1700.00|173|40",
                                           "1|S/2|15-05-03|30-05-03|3000.00|3000.00|138|0",
                                           "1|S/3|20-06-03|04-08-03|4000.00|4000.00|102|40"}));
    // As on 31-12-2003 the cash of 15-10 (3000) is in: S/1 settled, S/2 left with 1700.
    r.fromDate = QDate(2003, 12, 31);
    EXPECT_EQ(rows(r, {"Bill_No", "Pend_Amt"}), QStringList({"S/2|1700.00", "S/3|4000.00"}));
    // As on 31-03-2003 only the opening bills, nothing paid.
    r.fromDate = QDate(2003, 3, 31);
    EXPECT_EQ(rows(r, {"Bill_No", "Bill_Date", "Pend_Amt", "Bk_Code"}),
              QStringList({"11|10-02-03|1500.00|40", "12|05-03-03|2000.00|0"}));
    // The run's rows are gone once the report is read.
    EXPECT_EQ(workRows(), 0);
}

TEST_P(Outstanding, FifoDatewisePromptwiseAndBrokerwise) {
    ReportRequest r = request("OUTSTAND", "Receivable", "Datewise");
    // Datewise keeps bills dated from 01-05 to the as-on date, so S/1 of 10-04 drops out.
    r.fromDate = QDate(2003, 5, 1);
    r.toDate = books.asOn;
    EXPECT_EQ(rows(r, {"Bill_No", "Pend_Amt"}), QStringList({"S/2|3000.00", "S/3|4000.00"}));
    r.outstanding.type = "Promptwise";
    r.fromDate = QDate(2003, 4, 1);
    // Promptwise counts Days from the due date: S/2, due 30-05, is 1 + 30 + 31 + 31 + 30 = 123
    // days before 30-09.
    EXPECT_EQ(rows(r, {"Bill_No", "Due_Date", "Days"}),
              QStringList({"S/1|10-05-03|143", "S/2|30-05-03|123", "S/3|04-08-03|57"}));
    r.outstanding.type = "Brokerwise";
    r.codeFrom = "40";
    r.codeTo = "40";
    // With broker 40 at both ends, only S/1 and S/3, which carry broker 40, remain.
    EXPECT_EQ(rows(r, {"Bk_Code", "Broker", "Bill_No"}),
              QStringList({"40|RAM BROKER|S/1", "40|RAM BROKER|S/3"}));
}

TEST_P(Outstanding, AgeingPutsEachBillInItsSlot) {
    // Each bill's pending amount goes into one of six slots, and the other five show 0.00.
    ReportRequest r = request("OUTSTAND", "Receivable", "Agening");
    const QStringList ageSlots = {"Bill_No", "Days",  "Slot1", "Slot2",
                                  "Slot3",   "Slot4", "Slot5", "Slot6"};
    // By due date: 143 and 123 days are in 121-150, 57 days in 31-60.
    EXPECT_EQ(rows(r, ageSlots), QStringList({"S/1|143|0.00|0.00|0.00|0.00|1700.00|0.00",
                                              "S/2|123|0.00|0.00|0.00|0.00|3000.00|0.00",
                                              "S/3|57|0.00|4000.00|0.00|0.00|0.00|0.00"}));
    // By bill date: 173 days above 150, 138 in 121-150, 102 in 91-120.
    r.outstanding.dateOn = QLatin1Char('B');
    EXPECT_EQ(rows(r, ageSlots), QStringList({"S/1|173|0.00|0.00|0.00|0.00|0.00|1700.00",
                                              "S/2|138|0.00|0.00|0.00|0.00|3000.00|0.00",
                                              "S/3|102|0.00|0.00|0.00|4000.00|0.00|0.00"}));
    const reports::ReportRun run = reports::runReport(db(), r);
    ASSERT_TRUE(run.ok());
    // The title names the variant, the type and the as-on date. Abv_Day labels the last slot, and
    // On_Date passes on the chosen date basis.
    EXPECT_EQ(run.document->formulas().Title,
              "Receivable Outstanding Report (Agening Wise) As On 30-09-2003");
    EXPECT_EQ(run.document->formulas().value("Abv_Day"), " Above 150");
    EXPECT_EQ(run.document->formulas().value("On_Date"), "B");
}

TEST_P(Outstanding, AgeingLimitsMustRiseStrictlyForReceivablesAndPayables) {
    struct Case {
        std::array<int, 5> limits;
        const char* field;  // nullptr: accepted
    };
    // Limits must be 0 or more and rise strictly. A repeat (30, 30) is refused at the second
    // limit, a fall (120, 110) at the fifth, and -1 at the first, while 0 to 4 in steps of one is
    // accepted.
    const std::vector<Case> cases = {{{30, 30, 60, 90, 120}, "TDuDay2"},
                                     {{30, 60, 90, 120, 110}, "TDuDay5"},
                                     {{-1, 60, 90, 120, 150}, "TDuDay1"},
                                     {{0, 1, 2, 3, 4}, nullptr}};
    for (const char* variant : {"Receivable", "Payable"}) {
        for (const Case& c : cases) {
            ReportRequest r = request("OUTSTAND", variant, "Agening");
            r.outstanding.dueDays = c.limits;
            const reports::ReportRun run = reports::runReport(db(), r);
            if (!c.field) {
                EXPECT_TRUE(run.ok()) << variant;
                continue;
            }
            EXPECT_FALSE(run.ok()) << variant << " " << c.field;
            // The refusal names the first offending box and carries no message.
            EXPECT_EQ(run.refusal.field, c.field) << variant;
            EXPECT_TRUE(run.refusal.message.isEmpty());
        }
    }
}

TEST_P(Outstanding, ShowOutPartiesAndOverpaidPartiesAreNotListed) {
    ReportRequest r = request("OUTSTAND", "Receivable", "Partywise");
    r.codeFrom = "31";
    r.codeTo = "32";
    // 32 closes 500.00 Cr, overpaid, as the limit test shows; neither party gives a row.
    EXPECT_TRUE(rows(r, kBill).isEmpty());
    // Without FIFO (company 3 keeps none) the ledger's rows are listed as they stand.
}

// Across companies every company is settled once (company 1 has two years), each with its own
// payments; without "Broker" only the bills without a broker.
TEST_P(Outstanding, CombinedReportsListEachBillOnce) {
    ReportRequest r = request("CODTWISE", QString(), QString());
    // Here fromDate opens the bill range while Days still count to 30-09, so company 2's S/1 of
    // 01-08 gives 60.
    r.fromDate = QDate(2003, 1, 1);
    r.outstanding.withBroker = true;
    EXPECT_EQ(rows(r, kBill), QStringList({"1|S/1|10-04-03|10-05-03|5000.00|1700.00|173|40",
                                           "1|S/2|15-05-03|30-05-03|3000.00|3000.00|138|0",
                                           "1|S/3|20-06-03|04-08-03|4000.00|4000.00|102|40",
                                           "2|S/1|01-08-03|31-08-03|2500.00|1500.00|60|40",
                                           "2|S/2|01-09-03|01-09-03|500.00|500.00|29|0"}));
    r.outstanding.withBroker = false;
    // Without withBroker, only bills with broker 0 remain, one from each company.
    EXPECT_EQ(rows(r, {"Co_Code", "Bill_No", "Bk_Code"}), QStringList({"1|S/2|0", "2|S/2|0"}));
    r.code = "CODUEDWISE";
    // CODUEDWISE selects by due date from 01-08. That keeps S/3 (due 04-08) of company 1 and both
    // bills of company 2.
    r.fromDate = QDate(2003, 8, 1);
    r.outstanding.withBroker = true;
    EXPECT_EQ(rows(r, {"Co_Code", "Bill_No", "Due_Date"}),
              QStringList({"1|S/3|04-08-03", "2|S/1|31-08-03", "2|S/2|01-09-03"}));
    r.code = "COBKWISE";
    r.codeFrom = "40";
    r.codeTo = "40";
    EXPECT_EQ(rows(r, {"Co_Code", "Bill_No"}), QStringList({"1|S/1", "1|S/3", "2|S/1"}));
    EXPECT_EQ(workRows(), 0);
}

// Two workstations on one server: each run reads and deletes only its own rows.
TEST_P(Outstanding, TwoRunsAtOnceKeepTheirOwnRows) {
    // A second connection stands for the other workstation.
    auto other = testDatabase().openAnother();
    reports::OutstandingRun first(db());
    reports::OutstandingRun second(*other);
    // settleReceivables returns the rows written: three bills for company 1, and five with 0 for
    // every company, matching the combined list above.
    EXPECT_EQ(first.settleReceivables(1, books.asOn), 3);
    EXPECT_EQ(second.settleReceivables(0, books.asOn), 5);
    auto count = [&](const reports::OutstandingRun& run) {
        return data::toInt(db().scalar("SELECT COUNT(*) FROM OutStd WHERE Run_Id = ?", {run.id()}));
    };
    EXPECT_EQ(count(first), 3);
    EXPECT_EQ(count(second), 5);
    // Settling again empties only its own rows first.
    EXPECT_EQ(first.settleReceivables(2, books.asOn), 2);
    EXPECT_EQ(count(first), 2);
    EXPECT_EQ(count(second), 5);
    // A report run meanwhile leaves both as they are.
    EXPECT_EQ(rows(request("OUTSTAND", "Receivable", "Partywise"), {"Bill_No"}).size(), 3);
    // clear deletes only the second run's rows.
    second.clear();
    EXPECT_EQ(count(first), 2);
    EXPECT_EQ(count(second), 0);
}

// The settlement a report reads (kept in memory) holds the rows a committed run writes, in
// company and party order, for one company and for every company; nothing is written.
TEST_P(Outstanding, SettledInMemoryAsWritten) {
    // Company 0 means every company, as settleReceivables(0) returning five rows shows.
    for (const int company : {1, 2, 0}) {
        SCOPED_TRACE(company);
        reports::OutstandingRun run(db());
        const int written = run.settleReceivables(company, books.asOn);
        QStringList stored;
        for (const QSqlRecord& r :
             db().rows("SELECT Co_Code, Code_Ac, Bill_No, Bill_Date, Due_Date, Bill_Amt, Pend_Amt, "
                       "Bk_Code FROM OutStd WHERE Run_Id = ? ORDER BY Co_Code, Code_Ac, Bill_Date, "
                       "Bill_No",
                       {run.id()}))
            stored << QStringList{data::text(r.value(0)),
                                  data::text(r.value(1)),
                                  data::text(r.value(2)).trimmed(),
                                  data::toDate(r.value(3)).toString(Qt::ISODate),
                                  data::toDate(r.value(4)).toString(Qt::ISODate),
                                  Money::fromVariant(r.value(5)).toString(2),
                                  Money::fromVariant(r.value(6)).toString(2),
                                  QString::number(data::toInt(r.value(7)))}
                          .join('|');
        // Clearing before the in-memory pass makes workRows() count only other runs' rows, and the
        // pass must not change that count.
        run.clear();
        const int before = workRows();
        QStringList kept;
        std::pair<int, qint64> last{0, 0};
        for (const reports::SettledBill& b :
             reports::settledReceivables(db(), company, books.asOn)) {
            // std::pair compares company first, then party, so this checks the order in which
            // settledReceivables returns bills.
            EXPECT_LE(last, std::make_pair(b.Co_Code, b.party));  // company and party order
            last = {b.Co_Code, b.party};
            kept << QStringList{QString::number(b.Co_Code),
                                QString::number(b.party),
                                b.billNo,
                                b.billDate.toString(Qt::ISODate),
                                b.dueDate.toString(Qt::ISODate),
                                b.amount.toString(2),
                                b.pending.toString(2),
                                QString::number(b.broker)}
                        .join('|');
        }
        EXPECT_EQ(workRows(), before);
        EXPECT_EQ(kept.size(), written);
        // Both lists are sorted, so only the set of rows has to match, not the query's order.
        std::sort(kept.begin(), kept.end());
        std::sort(stored.begin(), stored.end());
        EXPECT_EQ(kept, stored);
    }
    EXPECT_EQ(workRows(), 0);
}

// Two workstations preparing outstanding at the same moment, each on its own connection: every
// report each one reads holds exactly its own bills, whatever the other settles or deletes.
TEST_P(Outstanding, TwoWorkstationsAtTheSameMoment) {
    // A std::barrier of two makes each round start on both threads together.
    constexpr int kRounds = 8;
    std::barrier sync(2);
    struct Outcome {
        QStringList errors;
        int wrong = 0;
    } outcome[2];
    const ReportRequest partywise = request("OUTSTAND", "Receivable", "Partywise");
    ReportRequest combined = request("CODTWISE", QString(), QString());
    combined.fromDate = QDate(2003, 1, 1);
    combined.outstanding.withBroker = true;
    auto work = [&](int who) {
        // Each thread opens its own connection. Failures are collected in outcome, so no exception
        // leaves the thread, where std::terminate would end the program.
        std::unique_ptr<data::Database> conn;
        try {
            conn = testDatabase().openAnother();
        } catch (const data::DbError& e) {
            outcome[who].errors << e.message();
        }
        for (int round = 0; round < kRounds; ++round) {
            sync.arrive_and_wait();  // both start their run together
            // A thread without a connection still arrives at the barrier each round, so the other
            // thread is never left waiting.
            if (!conn) continue;
            try {
                const reports::ReportRun run =
                    reports::runReport(*conn, who == 0 ? partywise : combined);
                // The partywise report has three bills and the combined report five; a run that
                // read the other's rows would count differently.
                const size_t want = who == 0 ? 3u : 5u;
                if (!run.ok() || !run.document || run.document->rows().rows.size() != want)
                    ++outcome[who].wrong;
            } catch (const std::exception& e) {
                outcome[who].errors << QString::fromUtf8(e.what());
            }
        }
    };
    std::thread a(work, 0);
    std::thread b(work, 1);
    a.join();
    b.join();
    // Read only after both joins, so neither thread still writes outcome.
    for (const Outcome& o : outcome) {
        EXPECT_TRUE(o.errors.isEmpty()) << o.errors.join("; ").toStdString();
        EXPECT_EQ(o.wrong, 0);
    }
    EXPECT_EQ(workRows(), 0);
}

// Balances as on 30-09-2003 over every company, from the year's first day (01-04-2003):
// ASHA TEA CO with its branch: opening 3500.00 Dr, debits 12000 + 200 + 2500 + 500 = 15200.00,
// credits 2500 + 3000 + 500 + 1000 + 1000 = 8000.00, closing 10700.00 Dr, 700.00 over its
// limit of 10000.00; the cash of 15-10 is not in it. BINA STORES 800.00 Dr with no limit;
// CHAND & SONS 500.00 Cr.
TEST_P(Outstanding, CreditLimitAsOnItsDate) {
    const QStringList fields = {"Code_Ac", "Limit",   "Opening", "Debit",
                                "Credit",  "Closing", "Excess"};
    ReportRequest r = request("LIMIT", QString(), QString());
    // A party without a limit shows its whole debit closing as excess, and a credit closing shows
    // none.
    EXPECT_EQ(rows(r, fields), QStringList({"30|10000.00|3500.00|15200.00|8000.00|10700.00|700.00",
                                            "31|0.00|0.00|800.00|0.00|800.00|800.00",
                                            "32|0.00|0.00|1000.00|1500.00|-500.00|0.00"}));
    // aboveLimit keeps only parties with an excess above zero.
    r.outstanding.aboveLimit = true;
    EXPECT_EQ(rows(r, {"Code_Ac", "Excess"}), QStringList({"30|700.00", "31|800.00"}));
    // With allParties false, account 30 is listed alone.
    r.outstanding.allParties = false;
    r.account = 30;
    EXPECT_EQ(rows(r, {"Code_Ac", "Closing"}), QStringList({"30|10700.00"}));
    // On 31-10-2003 the cash of 15-10 brings it under its limit.
    r.code = "COVDTWISE";
    r.fromDate = QDate(2003, 10, 31);
    // On 31-10 party 30 closes 10700.00 - 3000.00 = 7700.00, under its limit, so only 31 remains.
    EXPECT_EQ(rows(r, {"Code_Ac", "Closing", "Excess"}), QStringList({"31|800.00|800.00"}));
    // One party not chosen.
    r.code = "LIMIT";
    r.account = 0;
    // allParties false with no account is refused, naming the TxtType1 box.
    const reports::ReportRun refused = reports::runReport(db(), r);
    EXPECT_EQ(refused.refusal.message, "Please Select Party...");
    EXPECT_EQ(refused.refusal.field, "TxtType1");
}

TEST_P(Outstanding, CompanywiseClosingBalancesAndCashAndBank) {
    ReportRequest r = request("COCLBAL", QString(), QString());
    const QStringList fields = {"Code_Ac", "Co_Code", "Closing"};
    // Closing balances are per party and company: 30 holds 8700.00 in company 1 and 1500.00 in
    // company 2.
    EXPECT_EQ(rows(r, fields), QStringList({"30|1|8700.00", "30|2|1500.00", "31|1|800.00",
                                            "32|1|-500.00", "33|2|500.00"}));
    // Above the limit: 30 (10200.00 over both companies against 10000.00), 31 and 33 (no limit).
    r.outstanding.aboveLimit = true;
    // Under aboveLimit the credit balance of 32 drops out.
    EXPECT_EQ(rows(r, fields),
              QStringList({"30|1|8700.00", "30|2|1500.00", "31|1|800.00", "33|2|500.00"}));
    r = request("COCACLBAL", QString(), QString());
    // The cash and bank closings are taken from the year's opening date.
    r.fromDate = books.Op_Date;
    EXPECT_EQ(rows(r, {"Code_Ac", "Co_Code", "Debit", "Closing"}),
              QStringList({"1|1|2500.00|2500.00", "1|2|1000.00|1000.00"}));
    r.code = "COBACLBAL";
    EXPECT_EQ(rows(r, {"Code_Ac", "Co_Code", "Closing"}), QStringList({"70|1|4500.00"}));
}

TEST_P(Outstanding, ConfirmationSingleAndDouble) {
    ReportRequest r = request("CONFIRM", "Single", "Type");
    // The single confirmation lists the closing of each party of account type 2.
    r.accountType = 2;
    r.fromDate = books.Op_Date;
    EXPECT_EQ(rows(r, {"Code_Ac", "Closing"}),
              QStringList({"30|8700.00", "31|800.00", "32|-500.00"}));
    r.variant = "Double";
    r.outstanding.type = "Select";
    r.codeFrom = "32";
    r.codeTo = "32";
    // The double confirmation of party 32 from 01-06 lists its entries, with debits and credits in
    // separate columns.
    r.fromDate = QDate(2003, 6, 1);
    EXPECT_EQ(rows(r, {"Date", "Vch", "Debit", "Credit"}),
              QStringList({"01-07-03|S/4|1000.00|0.00", "05-07-03|B/2|0.00|1500.00"}));
    const reports::ReportRun run = reports::runReport(db(), r);
    ASSERT_TRUE(run.ok());
    // The period formula prints both dates as dd/MM/yyyy, joined by TO.
    EXPECT_EQ(run.document->formulas().value("period"), "01/06/2003 TO 30/09/2003");
    // "Type" without a type.
    r.outstanding.type = "Type";
    r.accountType = 0;
    // The "Type" selection without an account type is refused with a message.
    EXPECT_EQ(reports::runReport(db(), r).refusal.message, "Please Select Ledger Type...");
}

TEST_P(Outstanding, APartyWithoutBillsOrACompanyWithoutSalesGivesAnEmptyReport) {
    ReportRequest r = request("OUTSTAND", "Receivable", "Datewise", 3);
    r.fromDate = books.Op_Date;
    const reports::ReportRun run = reports::runReport(db(), r);
    ASSERT_TRUE(run.ok());
    EXPECT_TRUE(run.document->rows().rows.empty());
    // Even with no rows, the document has at least one page.
    EXPECT_GE(run.document->pageCount(), 1);
    r = request("OUTSTAND", "Receivable", "Partywise");
    // Code 40 alone as the party range gives no bills.
    r.codeFrom = "40";
    r.codeTo = "40";
    EXPECT_TRUE(rows(r, kBill).isEmpty());
}

// Without FIFO the ledger's rows are listed bill by bill as they stand (a debit positive), the
// outstanding mark left aside; their sum is the party's balance.
TEST_P(Outstanding, WithoutFifoTheLedgerRowsAreListed) {
    // Setting Fifo to 'N' for company 1 makes the report list ledger rows.
    db().exec("UPDATE Comp_Mast SET Fifo = 'N' WHERE Co_Code = 1");
    ReportRequest r = request("OUTSTAND", "Receivable", "Partywise");
    r.codeFrom = "30";
    r.codeTo = "31";
    const QStringList lines = rows(r, {"Code_Ac", "Bill_No", "Pend_Amt"});
    EXPECT_EQ(lines.size(), 11) << lines.join(' ').toStdString();
    Money party30;
    // Section 2 is Pend_Amt. The rows of 30 add up to 8700.00, the same as its company 1 closing
    // in the companywise test.
    for (const QString& l : lines)
        if (l.startsWith("30|")) party30 += Money::val(l.section('|', 2));
    EXPECT_EQ(party30, Money::fromInt(8700));
    EXPECT_TRUE(lines.contains("30|11|1500.00"));
    EXPECT_TRUE(lines.contains("30|C/1|-2500.00"));
    EXPECT_FALSE(lines.contains("30|C/2|-3000.00"));  // after the as-on date
    EXPECT_TRUE(lines.contains("31|S/5|800.00"));
}

// Payables with a credit positive; the general balances of a type.
TEST_P(Outstanding, PayablesAndGeneralBalances) {
    // For payables a credit is positive and a debit negative, so 60's S/60 shows -10000.00.
    ReportRequest r = request("OUTSTAND", "Payable", "Partywise", 3);
    r.fromDate = QDate(2003, 4, 30);
    r.codeFrom = "60";
    r.codeTo = "61";
    EXPECT_EQ(rows(r, {"Code_Ac", "Bill_No", "Pend_Amt"}),
              QStringList({"61|B/61|5000.00", "60|S/60|-10000.00", "60|B/60|4000.00"}));
    r = request("OUTSTAND", "General", "Type", 3);
    r.accountType = 3;
    r.fromDate = QDate(2003, 4, 1);
    r.toDate = QDate(2003, 4, 30);
    // The general balances show a credit as negative. For 60: 0.00 + 10000.00 - 4000.00 = 6000.00.
    EXPECT_EQ(rows(r, {"Code_Ac", "Opening", "Debit", "Credit", "Closing"}),
              QStringList({"60|0.00|10000.00|4000.00|6000.00", "61|-5000.00|0.00|0.00|-5000.00",
                           "62|1000.00|0.00|0.00|1000.00", "63|2000.00|0.00|0.00|2000.00"}));
}

QUILL_ON_BOTH_ENGINES(Outstanding);

// ---- Interest -----------------------------------------------------------------------------------

TEST(Interest, ForDaysAtAWholeRateHalvesToEven) {
    struct Case {
        const char* balance;
        qint64 days;
        int rate;
        int perDays;
        const char* interest;
    };
    // Interest is balance x days x rate / (perDays x 100), taken on the size of the balance and
    // rounded half to even. 10000 x 30 x 21 / 36500 = 172.602 gives 172.60, and -10000 at 12 %
    // gives 98.63 without its sign. 1.50 for a year at 1 % is 0.015, to 0.02, while 2.50 is 0.025,
    // also to 0.02. Zero days or a perDays of 0 give 0.00.
    const std::vector<Case> cases = {
        {"10000", 30, 21, 365, "172.60"}, {"-10000", 30, 12, 365, "98.63"},
        {"1000", 30, 18, 365, "14.79"},   {"1.50", 365, 1, 365, "0.02"},
        {"2.50", 365, 1, 365, "0.02"},    {"1000", 0, 18, 365, "0.00"},
        {"1000", 30, 18, 0, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            reports::interestFor(Money::val(c.balance), c.days, c.rate, c.perDays).toString(2),
            c.interest)
            << c.balance << " " << c.days;
}

TEST(Interest, RatesAreWholePercents) {
    // Rates round to whole percents, half to even: 18.50 gives 18, 17.50 gives 18 and 18.51 gives
    // 19. Empty or unreadable text gives -1.
    EXPECT_EQ(reports::wholeRate("18.50"), 18);
    EXPECT_EQ(reports::wholeRate("17.50"), 18);
    EXPECT_EQ(reports::wholeRate("18.51"), 19);
    EXPECT_EQ(reports::wholeRate("21"), 21);
    EXPECT_EQ(reports::wholeRate(""), -1);
    EXPECT_EQ(reports::wholeRate("x"), -1);
}

// ---- Interest worked by hand
// ---------------------------------------------------------------------

namespace {

class InterestReport : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        books = test::fillOutstandingBooks(db());
    }
    // Company 3, April 2003, debit 21 %, credit 12 %, a year of 365 days.
    ReportRequest request(const QString& variant, const QString& from, const QString& to) const {
        ReportRequest r;
        r.code = "INTCAL";
        r.variant = variant;
        r.Co_Code = 3;
        r.Co_Year = books.Co_Year;
        r.fromDate = QDate(2003, 4, 1);
        r.toDate = QDate(2003, 4, 30);
        r.reportDate = QDate(2003, 5, 2);
        // With "Select", codeFrom and codeTo choose the parties by code range.
        r.outstanding.type = "Select";
        r.codeFrom = from;
        r.codeTo = to;
        r.outstanding.debitRate = "21";
        r.outstanding.creditRate = "12";
        return r;
    }
    // The summary line of an account: name, debits, credits, closing, the two interests, each
    // amount 13 wide (99,99,99,999.99 in full).
    static QByteArray line(const char* name, const char* debit, const char* credit,
                           const char* closing, const char* side, const char* drInt,
                           const char* crInt) {
        // The name is left-justified in 30 columns and each amount right-justified in 13; the side
        // mark sits between the closing and the interests.
        auto n = [](const char* v) { return QString(v).rightJustified(13); };
        return (QString(name).leftJustified(30) + n(debit) + n(credit) + n(closing) + side +
                n(drInt) + n(crInt))
            .toLatin1();
    }
    // Returns the run's text, which is empty when nothing is printed.
    QByteArray text(const ReportRequest& r) {
        const reports::ReportRun run = reports::runReport(db(), r);
        EXPECT_TRUE(run.ok()) << run.refusal.message.toStdString();
        return run.text;
    }
    test::OutstandingBooks books;
};

}  // namespace

TEST_P(InterestReport, EachBalanceAtItsOwnRateForTheDaysInsideThePeriod) {
    const QByteArray summary = text(request("Summary", "60", "63"));
    // 60: 10000.00 Dr for 15 days (86.30), 6000.00 Dr for 15 days (51.78) at 21 %.
    EXPECT_TRUE(summary.contains(
        line("DEBIT PARTY", "10000.00", "4000.00", "6000.00", " Dr ", "138.08", "0.00")))
        << summary.toStdString();
    // 61: 5000.00 Cr brought in, no movement in April: 30 days at 12 % (49.32), not the 59
    // days since it fell due.
    EXPECT_TRUE(summary.contains(
        line("CREDIT PARTY", "0.00", "5000.00", "5000.00", " Cr ", "0.00", "49.32")));
    // 62: 1000.00 Dr due 20-03 (no credit days, no free days): 30 days at 21 %.
    EXPECT_TRUE(summary.contains(
        line("FREE DAYS PARTY", "1000.00", "0.00", "1000.00", " Dr ", "17.26", "0.00")));
    // 63: the opening balance 2000.00 Dr earns its interest too: 30 days at 21 %.
    EXPECT_TRUE(summary.contains(
        line("OPENING PARTY", "2000.00", "0.00", "2000.00", " Dr ", "34.52", "0.00")));
    // The totals add the debit interests, 138.08 + 17.26 + 34.52 = 189.86, and the one credit
    // interest, 49.32.
    EXPECT_TRUE(summary.contains("T O T A L : "));
    EXPECT_TRUE(summary.contains(QByteArray("       189.86        49.32")));
}

TEST_P(InterestReport, FreeDaysForRowsWithoutCreditDaysAndTheBoxesChecked) {
    ReportRequest r = request("Summary", "62", "62");
    // 1000.00 for 22 days at 21 % is 462000 / 36500 = 12.657, so 12.66.
    r.outstanding.freeDays = "20";
    // Due 09-04: 22 days to the day after 30-04.
    EXPECT_TRUE(text(r).contains(
        line("FREE DAYS PARTY", "1000.00", "0.00", "1000.00", " Dr ", "12.66", "0.00")));

    struct Case {
        const char* field;
        // A pointer to a member of OutstandingOptions, so each case blanks one box of an otherwise
        // valid request.
        QString reports::OutstandingOptions::*box;
        const char* value;
        const char* message;
    };
    // Blank or space-only rates, an empty free-days box, and an empty or 0 per-days box are each
    // refused with that box's name and message.
    const std::vector<Case> cases = {
        {"Txt_Idays", &reports::OutstandingOptions::freeDays, "", "Enter Days..."},
        {"TxtCrrate", &reports::OutstandingOptions::creditRate, "", "Enter Credit Rete..."},
        {"TxtDrrate", &reports::OutstandingOptions::debitRate, " ", "Enter Debit Rate..."},
        {"TxtDays", &reports::OutstandingOptions::perDays, "",
         "Please Enter Days For Interest Calculation..."},
        {"TxtDays", &reports::OutstandingOptions::perDays, "0",
         "Please Enter Days For Interest Calculation..."},
    };
    for (const Case& c : cases) {
        ReportRequest bad = request("Detail", "60", "63");
        bad.outstanding.*(c.box) = c.value;
        const reports::ReportRun run = reports::runReport(db(), bad);
        EXPECT_EQ(run.refusal.message, c.message) << c.field;
        EXPECT_EQ(run.refusal.field, c.field);
    }
}

// A bank and a cash voucher both numbered 3 on one day, and a credit of the same number: the
// rows come in the party ledger's order (debits first, the smaller amount first), whatever
// order they were written in, so the running closing amount is the same on every engine.
TEST_P(InterestReport, RowsOfOneDayAndNumberInTheLedgersOrder) {
    db().exec(
        "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, Duedays) "
        "VALUES (64, 'TIE PARTY', 5, '0', 0, 3, 0)");
    struct Row {
        int sign;
        const char* amount;
        const char* key;
    };
    // The rows are written in J, B, C order, the sign 1 row first and the larger sign -1 row next,
    // which differs from the order expected in print.
    for (const Row& row :
         {Row{1, "1000.00", "J"}, Row{-1, "44987.19", "B"}, Row{-1, "5861.13", "C"}})
        db().exec(
            "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, "
            "Description, Amt, Sign, Cr_Days, P_Code, Key) "
            "VALUES (8, 3, '03-04', 3, '0003', ?, 64, '', ?, ?, 0, 0, ?)",
            {data::dateValue(QDate(2003, 4, 10)), Money::val(row.amount).toVariant(), row.sign,
             row.key});
    const QString text = QString::fromLatin1(this->text(request("Detail", "64", "64")));
    auto n = [](const char* v) { return QString(v).rightJustified(13); };
    // Each line starts with the voucher number and the date twice.
    const QString head = QStringLiteral("0003     10-04-03 10-04-03 ");
    const QString blank(13, ' ');
    // The running closing is 5861.13, then + 44987.19 = 50848.32, then - 1000.00 = 49848.32, all
    // Dr.
    const QStringList lines = {
        head + n("5861.13") + ' ' + blank + ' ' + n("5861.13") + " Dr.",
        head + n("44987.19") + ' ' + blank + ' ' + n("50848.32") + " Dr.",
        head + blank + ' ' + n("1000.00") + ' ' + n("49848.32") + " Dr.",
    };
    // Each line must be found after the one before; a missing line gives -1 from indexOf and fails
    // the check.
    qsizetype at = -1;
    for (const QString& l : lines) {
        const qsizetype next = text.indexOf(l);
        EXPECT_GT(next, at) << l.toStdString() << "\n" << text.toStdString();
        at = next;
    }
}

TEST_P(InterestReport, NothingDueInTheSelectionSaysNoRecordFound) {
    // Code 40 has nothing due in April.
    ReportRequest r = request("Detail", "40", "40");
    reports::ReportRun run = reports::runReport(db(), r);
    ASSERT_TRUE(run.ok());
    EXPECT_TRUE(run.text.isEmpty());
    EXPECT_EQ(run.notice, "No Record Found");
    EXPECT_EQ(run.noticeTitle, "Interest Report");
    // The summary is empty without a message.
    r.variant = "Summary";
    run = reports::runReport(db(), r);
    EXPECT_TRUE(run.text.isEmpty());
    EXPECT_TRUE(run.notice.isEmpty());
    // A row due only after the to-date prints nothing: 62 with 60 free days falls due in May.
    r = request("Detail", "62", "62");
    r.outstanding.freeDays = "60";
    EXPECT_EQ(reports::runReport(db(), r).notice, "No Record Found");
}

QUILL_ON_BOTH_ENGINES(InterestReport);
