// The 50-line purchase save on books of the same size on both engines: SQLite in a temporary
// folder, PostgreSQL on the server named by QUILL_BENCH_PG_URL or QUILL_TEST_PG_URL (in a schema
// of its own, dropped afterwards). The books are QUILL_BENCH_ENGINE_VOUCHERS vouchers (default
// 2,000) made by the data generator through the real saves.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QUuid>
#include <memory>
#include <stdexcept>

#include "app/companies.h"
#include "bench_support.h"
#include "data/schema.h"
#include "vouchers/generator.h"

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

}  // namespace

// Arg 0: SQLite, 1: PostgreSQL.
BENCHMARK(BM_SavePurchase50LinesOnEngine)
    ->ArgName("postgres")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
