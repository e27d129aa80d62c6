// The trial balance and the balance sheet of company 1 of the benchmark books, from the request
// to the first page laid out (what the preview needs to open), beside the bare GROUP BY that
// sums the same figures per account. The closing stock is typed, as the form's TxtClos holds
// it; valuing the stock is measured on its own, and with the statements that value it
// themselves (no typed stock: one valuation per run, counted).

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "reports/final_statements.h"
#include "reports/report_run.h"
#include "vouchers/stock_valuation.h"

namespace {

using namespace quill;

reports::ReportRequest request(const app::LoginInfo& login, const QString& code) {
    reports::ReportRequest r;
    r.code = code;
    r.Co_Code = login.Co_Code;
    r.Co_Year = login.Co_Year;
    r.fromDate = r.toDate = login.Cl_Date;
    r.reportDate = login.Cl_Date;
    r.statements.closingStock = data::Money::fromInt(1000000);
    r.statements.shares = {{5, data::Money::fromInt(100)}};
    return r;
}

void firstPage(benchmark::State& state, const QString& code, bool groupWise) {
    bench::BenchDatabase b;
    const app::LoginInfo login = b.login(1);
    reports::ReportRequest r = request(login, code);
    r.statements.groupWise = groupWise;
    for (auto _ : state) {
        const reports::ReportRun run = reports::runReport(b.db(), r);
        if (!run.ok()) state.SkipWithError(run.refusal.message.toStdString().c_str());
        benchmark::DoNotOptimize(run.document->page(0));
        state.counters["lines"] = double(run.document->rows().rows.size());
    }
}

void BM_TrialBalanceFirstPage(benchmark::State& state) {
    firstPage(state, "TRBL", state.range(0) != 0);
}
BENCHMARK(BM_TrialBalanceFirstPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BalanceSheetFirstPage(benchmark::State& state) { firstPage(state, "BLSHT", false); }
BENCHMARK(BM_BalanceSheetFirstPage)->Unit(benchmark::kMillisecond);

// The floor: the year's opening, credits and debits per account in one GROUP BY.
void BM_TrialBalanceBareGroupBy(benchmark::State& state) {
    bench::BenchDatabase b;
    const app::LoginInfo login = b.login(1);
    bench::BareStatement bare(
        b.db(),
        "SELECT Code_Ac, SUM(CASE WHEN Vch_Date < ? THEN Sign * Amt ELSE 0 END), "
        "SUM(CASE WHEN Vch_Date >= ? AND Sign = 1 THEN Amt ELSE 0 END), "
        "SUM(CASE WHEN Vch_Date >= ? AND Sign = -1 THEN Amt ELSE 0 END) FROM Ledr_Data "
        "WHERE Co_Code = ? AND Vch_Date <= ? GROUP BY Code_Ac");
    const QVariant op = data::dateValue(login.Op_Date);
    for (auto _ : state)
        state.counters["accounts"] =
            bare.run({op, op, op, login.Co_Code, data::dateValue(login.Cl_Date)});
}
BENCHMARK(BM_TrialBalanceBareGroupBy)->Unit(benchmark::kMillisecond);

void BM_ClosingStockValuation(benchmark::State& state) {
    bench::BenchDatabase b;
    const app::LoginInfo login = b.login(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(reports::valueClosingStock(b.db(), login.Co_Code, login.Cl_Date,
                                                            reports::StockRateChoice::Effective));
}
BENCHMARK(BM_ClosingStockValuation)->Unit(benchmark::kMillisecond);

// TRBL and BLSHT (the latter as the form and the command line run it, with the profit
// transfer) valuing the closing stock themselves, or with the stock typed (`typed`, as the
// form runs once it has valued the stock); "valuations" and "sums" (of the ledger per
// account) count those of one run.
void runFirstPage(benchmark::State& state, const QString& code, bool typed) {
    bench::BenchDatabase b;
    const app::LoginInfo login = b.login(1);
    reports::ReportRequest r = request(login, code);
    if (!typed) r.statements.closingStock.reset();
    r.statements.stockRate = reports::StockRateChoice::Effective;
    quint64 valuations = 0;
    quint64 sums = 0;
    for (auto _ : state) {
        const quint64 before = vouchers::stockValuationCount();
        const quint64 sumsBefore = reports::accountFiguresCount();
        const reports::ReportRun run = code == QLatin1String("BLSHT")
                                           ? reports::runBalanceSheet(b.db(), r)
                                           : reports::runReport(b.db(), r);
        if (!run.ok()) state.SkipWithError(run.refusal.message.toStdString().c_str());
        benchmark::DoNotOptimize(run.document->page(0));
        valuations = vouchers::stockValuationCount() - before;
        sums = reports::accountFiguresCount() - sumsBefore;
    }
    state.counters["valuations"] = double(valuations);
    state.counters["sums"] = double(sums);
}
void valuedFirstPage(benchmark::State& state, const QString& code) {
    runFirstPage(state, code, false);
}

void BM_TrialBalanceValuedFirstPage(benchmark::State& state) { valuedFirstPage(state, "TRBL"); }
BENCHMARK(BM_TrialBalanceValuedFirstPage)->Unit(benchmark::kMillisecond);

void BM_BalanceSheetValuedFirstPage(benchmark::State& state) { valuedFirstPage(state, "BLSHT"); }
BENCHMARK(BM_BalanceSheetValuedFirstPage)->Unit(benchmark::kMillisecond);

// BLSHT with its profit transfer and the stock typed: what OK runs once the form has valued it.
void BM_BalanceSheetTransferFirstPage(benchmark::State& state) {
    runFirstPage(state, "BLSHT", true);
}
BENCHMARK(BM_BalanceSheetTransferFirstPage)->Unit(benchmark::kMillisecond);

// TRAD and PANDL (stock typed): rows and headings' gross and net from one sum.
void BM_TradingFirstPage(benchmark::State& state) { runFirstPage(state, "TRAD", true); }
BENCHMARK(BM_TradingFirstPage)->Unit(benchmark::kMillisecond);
void BM_ProfitAndLossFirstPage(benchmark::State& state) { runFirstPage(state, "PANDL", true); }
BENCHMARK(BM_ProfitAndLossFirstPage)->Unit(benchmark::kMillisecond);

}  // namespace
