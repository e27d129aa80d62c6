// The 50-line purchase save, and the stock statement's run to its first page, on books of the
// same size on both engines: SQLite in a temporary folder, PostgreSQL on the server named by
// QUILL_BENCH_PG_URL or QUILL_TEST_PG_URL (in a schema of its own, dropped afterwards). The books
// are QUILL_BENCH_ENGINE_VOUCHERS vouchers (default 2,000) made by the data generator through the
// real saves.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QUuid>
#include <memory>
#include <stdexcept>

#include "app/companies.h"
#include "bench_support.h"
#include "data/schema.h"
#include "reports/report_document.h"
#include "reports/report_run.h"
#include "vouchers/generator.h"
#include "vouchers/stock_valuation.h"

using namespace quill;

namespace {

bench::GeneratedBooks& books(data::Dialect dialect) {
    static bench::GeneratedBooks sqlite(data::Dialect::SQLite);
    if (dialect == data::Dialect::SQLite) return sqlite;
    static bench::GeneratedBooks postgres(data::Dialect::PostgreSQL);
    return postgres;
}

void BM_SavePurchase50LinesOnEngine(benchmark::State& state) {
    bench::GeneratedBooks& b =
        books(state.range(0) == 0 ? data::Dialect::SQLite : data::Dialect::PostgreSQL);
    if (!b.skip().isEmpty()) {
        state.SkipWithError(b.skip().toStdString().c_str());
        return;
    }
    bench::savePurchases(state, b.db(), b.login());
}

// The stock statement of the year as the report form asks it for the screen (firstPageFirst),
// from the request to its first page laid out. With `changed`, before each run (outside the
// timing) a sale of the year changes a line's shortage, so that its triggers mark the kept
// closing stock as a clerk's save does; without, the valuation stays kept.
void BM_StockStatementFirstPageOnEngine(benchmark::State& state) {
    bench::GeneratedBooks& b =
        books(state.range(0) == 0 ? data::Dialect::SQLite : data::Dialect::PostgreSQL);
    if (!b.skip().isEmpty()) {
        state.SkipWithError(b.skip().toStdString().c_str());
        return;
    }
    const bool changed = state.range(1) == 1;
    data::Database& db = b.db();
    const app::LoginInfo& login = b.login();
    reports::ReportRequest r;
    r.code = QStringLiteral("STKS");
    r.variant = QStringLiteral("All");
    r.Co_Code = login.Co_Code;
    r.Co_Year = login.Co_Year;
    r.fromDate = login.Op_Date;
    r.toDate = login.Cl_Date;
    r.reportDate = login.Cl_Date;
    r.firstPageFirst = true;
    const auto lines = db.rows(
        "SELECT d.Co_Year, d.Bill_No, d.sr_no FROM Sales_Detl d JOIN Sales h ON h.Co_Code = "
        "d.Co_Code AND h.Co_Year = d.Co_Year AND h.Bill_No = d.Bill_No WHERE d.Co_Code = ? AND "
        "h.Bill_Date >= ? AND h.Bill_Date <= ? ORDER BY d.Bill_No, d.sr_no LIMIT 1",
        {login.Co_Code, data::dateValue(login.Op_Date), data::dateValue(login.Cl_Date)});
    if (lines.empty()) {
        state.SkipWithError("no sale of the year");
        return;
    }
    vouchers::valueStock(db, login.Co_Code, login.Cl_Date,
                         vouchers::StockRate::MasterElseEffective);
    const quint64 fresh = vouchers::freshStockValuationCount();
    qint64 kg = 10000;  // 1 kg, then back
    double serverCpu = 0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (changed) {
            db.exec(
                "UPDATE Sales_Detl SET Short_Qty = COALESCE(Short_Qty, 0) + ? WHERE Co_Code = ? "
                "AND "
                "Co_Year = ? AND Bill_No = ? AND sr_no = ?",
                {kg, login.Co_Code, lines[0].value(0), lines[0].value(1), lines[0].value(2)});
            kg = -kg;
        }
        const double serverBefore = bench::serverCpuSeconds(db);
        state.ResumeTiming();
        auto run = reports::runReport(db, r);
        state.PauseTiming();
        serverCpu += bench::serverCpuSeconds(db) - serverBefore;
        if (!run.document || !run.document->hasPage(0)) {
            state.SkipWithError("no first page");
            break;
        }
        rows = run.document->rowCount();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["fresh"] = benchmark::Counter(
        double(vouchers::freshStockValuationCount() - fresh), benchmark::Counter::kAvgIterations);
    if (db.dialect() == data::Dialect::PostgreSQL)
        state.counters["server_cpu_ms"] =
            benchmark::Counter(serverCpu * 1000, benchmark::Counter::kAvgIterations);
}

}  // namespace

// Arg 0: SQLite, 1: PostgreSQL.
BENCHMARK(BM_SavePurchase50LinesOnEngine)
    ->ArgName("postgres")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Args: the engine (0 SQLite, 1 PostgreSQL); whether a stock change comes before each run.
BENCHMARK(BM_StockStatementFirstPageOnEngine)
    ->ArgNames({"postgres", "changed"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
