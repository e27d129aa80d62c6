// Laying out a long ledger: the rows of a busy account for a year, its first page (what the
// preview needs to open), every page counted, and the whole text report.

#include <benchmark/benchmark.h>

#include "reports/account_books.h"
#include "reports/report_document.h"
#include "reports/text_renderer.h"

namespace {

using namespace quill;

reports::RowSet ledgerRows(int rows) {
    reports::RowSet set;
    set.fields = {"Code_Ac", "Account", "Date",      "Particulars", "Vch",
                  "Debit",   "Credit",  "Narration", "Narration1"};
    for (int i = 0; i < rows; ++i) {
        const bool debit = i % 3 != 0;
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
        state.counters["pages"] = d.pageCount();
    }
}
BENCHMARK(BM_LedgerAllPages)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_LedgerText(benchmark::State& state) {
    const reports::RowSet rows = ledgerRows(int(state.range(0)));
    const reports::ReportDocument d(reports::ledgerMainLayout(), {}, rows);
    for (auto _ : state) benchmark::DoNotOptimize(reports::renderText(d));
}
BENCHMARK(BM_LedgerText)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
