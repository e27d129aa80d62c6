// Ledger reposting of company 1 of the benchmark books, and its floor: writing the same rows
// again with one bare INSERT ... SELECT (after the same DELETE), on the same database.

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "ledger/reposting.h"

using namespace quill;

namespace {

bench::BenchDatabase& books() {
    static bench::BenchDatabase b;
    return b;
}

void BM_RepostLedgerCompany1(benchmark::State& state) {
    data::Database& db = books().db();
    qint64 rows = 0;
    for (auto _ : state) {
        const auto outcome = ledger::repostLedger(db, 1);
        if (!outcome.ok) state.SkipWithError(outcome.error.toStdString().c_str());
        rows = outcome.rows;
    }
    state.counters["rows"] = double(rows);
}

// The least that rewriting the company's ledger can cost: delete its rows and insert a copy of
// them (kept in a temporary table) in one statement, in one transaction.
void BM_InsertSelectFloor(benchmark::State& state) {
    data::Database& db = books().db();
    db.exec("DROP TABLE IF EXISTS temp.Ledr_Copy");
    db.exec("CREATE TEMP TABLE Ledr_Copy AS SELECT * FROM Ledr_Data WHERE Co_Code = 1");
    const qint64 rows = data::toInt(db.scalar("SELECT COUNT(*) FROM Ledr_Copy"));
    for (auto _ : state) {
        data::UnitOfWork work(db);
        db.exec("DELETE FROM Ledr_Data WHERE Co_Code = 1");
        db.exec("INSERT INTO Ledr_Data SELECT * FROM Ledr_Copy");
        work.commit();
    }
    db.exec("DROP TABLE temp.Ledr_Copy");
    state.counters["rows"] = double(rows);
}

}  // namespace

BENCHMARK(BM_InsertSelectFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepostLedgerCompany1)->Unit(benchmark::kMillisecond)->UseRealTime();
