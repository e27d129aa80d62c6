// Laying out a long ledger: the rows of a busy account for a year, its first page (what the
// preview needs to open), every page counted, and the whole text report; and writing a long
// receivable ageing as CSV.

#include <benchmark/benchmark.h>

#include "reports/account_books.h"
#include "reports/report_document.h"
#include "reports/report_files.h"
#include "reports/text_renderer.h"

namespace {

using namespace quill;

// Builds a synthetic ledger of `rows` rows. The account code steps every 5,000 rows (20,000 rows
// give codes 20 to 23), dates cycle through 365 days from 1 April 2003, and each row links to
// voucher i + 1.
reports::RowSet ledgerRows(int rows) {
    reports::RowSet set;
    set.fields = {"Code_Ac", "Account", "Date",      "Particulars", "Vch",
                  "Debit",   "Credit",  "Narration", "Narration1"};
    for (int i = 0; i < rows; ++i) {
        // Two rows in three are debits: i = 0, 3, 6 are credits and the rest debits. The amount
        // sits in one column and the other gets an empty Money.
        const bool debit = i % 3 != 0;
        // The raw amount grows by 3,700 a row: row 2 gives 10,000,000 + 7,400 = 10,007,400.
        const data::Money amount = data::Money::fromRaw(10000000 + 3700 * i);
        set.add({reports::Value::count(20 + i / 5000), reports::Value::text("SHREE TEA HOUSE"),
                 reports::Value::date(QDate(2003, 4, 1).addDays(i % 365)),
                 reports::Value::text(debit ? "To SALES" : "By CASH"),
                 reports::Value::text(QString::number(i)),
                 reports::Value::money(debit ? amount : data::Money()),
                 reports::Value::money(debit ? data::Money() : amount),
                 reports::Value::text(i % 2 ? "D.O. No. D/1" : ""), reports::Value()},
                reports::RowLink::voucher(4, "03-04", i + 1, QString::number(i)));
    }
    return set;
}

void BM_LedgerFirstPage(benchmark::State& state) {
    // Rows are built before the loop, so only the document's construction and its first page are
    // timed.
    const reports::RowSet rows = ledgerRows(int(state.range(0)));
    for (auto _ : state) {
        reports::ReportDocument d(reports::ledgerMainLayout(), {}, rows);
        benchmark::DoNotOptimize(d.page(0));
    }
}
BENCHMARK(BM_LedgerFirstPage)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_LedgerAllPages(benchmark::State& state) {
    const reports::RowSet rows = ledgerRows(int(state.range(0)));
    for (auto _ : state) {
        reports::ReportDocument d(reports::ledgerMainLayout(), {}, rows);
        // pageCount lays out every page; the counter keeps the last iteration's count.
        state.counters["pages"] = d.pageCount();
    }
}
BENCHMARK(BM_LedgerAllPages)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_LedgerText(benchmark::State& state) {
    const reports::RowSet rows = ledgerRows(int(state.range(0)));
    // Built once outside the loop, so the timing covers only the text rendering.
    const reports::ReportDocument d(reports::ledgerMainLayout(), {}, rows);
    for (auto _ : state) benchmark::DoNotOptimize(reports::renderText(d));
}
BENCHMARK(BM_LedgerText)->Arg(20000)->Unit(benchmark::kMillisecond);

// A receivable ageing as OUTSTAND lays it out: bills grouped by party under the party's
// heading, the pending amount in one of six slots (the others blank).
reports::ReportDocument ageingDocument(int rows) {
    // Bills are grouped by Code_Ac under the Party text, with a Total line per party.
    reports::Layout l;
    l.code = "OUTSTAND";
    reports::GroupLevel party;
    party.keyField = "Code_Ac";
    party.headingField = "Party";
    party.caption = "Party";
    party.totalLabel = "Total";
    l.groups.push_back(party);
    // Every column is 12 wide with its field as both name and caption; total is set on each column
    // whose decimals is 2.
    auto column = [](const char* field, reports::Align align, int decimals, bool blankZero) {
        reports::Column c{field, field, 12, align};
        c.decimals = decimals;
        c.total = decimals == 2;
        c.blankZero = blankZero;
        return c;
    };
    l.columns = {column("Bill_No", reports::Align::Left, 2, false),
                 column("Bill_Date", reports::Align::Left, 2, false),
                 column("Due_Date", reports::Align::Left, 2, false),
                 column("Days", reports::Align::Right, 0, false),
                 column("Pend_Amt", reports::Align::Right, 2, false)};
    // The six slot columns are blank where zero, so each row shows its amount only in its own
    // slot.
    for (int i = 1; i <= 6; ++i)
        l.columns.push_back(
            column(qPrintable(QString("Slot%1").arg(i)), reports::Align::Right, 2, true));
    reports::RowSet set;
    set.fields = {"Code_Ac", "Party", "Bill_No", "Bill_Date", "Due_Date", "Days", "Pend_Amt",
                  "Slot1",   "Slot2", "Slot3",   "Slot4",     "Slot5",    "Slot6"};
    for (int i = 0; i < rows; ++i) {
        // A hundred bills go to each party: 54,000 rows give parties 1000 to 1539.
        const int code = 1000 + i / 100;
        const QDate billed = QDate(2024, 4, 1).addDays(i % 365);
        // Age in days to 31 March 2025: i = 0 is billed 1 April 2024, 364 days; i = 364 is billed
        // 31 March 2025, 0 days.
        const qint64 days = billed.daysTo(QDate(2025, 3, 31));
        const data::Money pending = data::Money::fromRaw(1234500 + 3700 * i);
        std::vector<reports::Value> values = {
            reports::Value::count(code),
            reports::Value::text(QString("PARTY %1, KOLKATA").arg(code)),
            reports::Value::text(QString("S%1").arg(i)),
            reports::Value::date(billed),
            reports::Value::date(billed.addDays(30)),
            reports::Value::count(days),
            reports::Value::money(pending)};
        // Up to 30 days goes to slot 0, up to 60 to 1, up to 90 to 2, up to 120 to 3, and beyond
        // that to 4. Index 5 is never chosen, so Slot6 is zero on every row.
        const int slot = days <= 30 ? 0 : days <= 60 ? 1 : days <= 90 ? 2 : days <= 120 ? 3 : 4;
        for (int s = 0; s < 6; ++s)
            values.push_back(reports::Value::money(s == slot ? pending : data::Money()));
        set.add(std::move(values), reports::RowLink::account(code, QDate(), QDate(2025, 3, 31)));
    }
    return reports::ReportDocument(l, {}, std::move(set));
}

// The whole CSV file of the ageing, given to a sink that keeps nothing.
void BM_AgeingCsv(benchmark::State& state) {
    const reports::ReportDocument d = ageingDocument(int(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        // Reset on each iteration so the counter reports the size of one whole file, not a sum
        // over iterations.
        bytes = 0;
        reports::renderCsv(d, [&](const QByteArray& part) {
            bytes += part.size();
            return true;
        });
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_AgeingCsv)->Arg(54000)->Unit(benchmark::kMillisecond);

}  // namespace
