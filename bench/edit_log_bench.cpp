// The edit log's cost: the 50-line purchase save and the import of 2,000 vouchers (purchases
// of three lines) with the log triggers and the sealing at commit, beside the same work with
// the log triggers dropped, on both engines. SQLite in a temporary folder, PostgreSQL on the
// server named by QUILL_BENCH_PG_URL or QUILL_TEST_PG_URL (a schema of its own). The books are
// QUILL_BENCH_ENGINE_VOUCHERS vouchers (default 2,000) made by the data generator.

#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>
#include <stdexcept>

#include "app/companies.h"
#include "bench_support.h"
#include "data/edit_log.h"
#include "data/schema.h"
#include "vouchers/generator.h"
#include "vouchers/voucher_import.h"

using namespace quill;

namespace {

// Drops the log triggers for a run without the log; made again afterwards.
void setLog(data::Database& db, bool on) {
    if (on)
        data::createLogTriggers(db);
    else
        data::dropLogTriggers(db);
}

bench::GeneratedBooks& books(int engine) {
    static bench::GeneratedBooks sqlite(data::Dialect::SQLite);
    if (engine == 0) return sqlite;
    static bench::GeneratedBooks postgres(data::Dialect::PostgreSQL);
    return postgres;
}

// 2,000 purchases of three new lots each, without numbers, spread over the year's first month.
QByteArray importFile(data::Database& db, const app::LoginInfo& login, int run) {
    const auto suppliers =
        db.rows("SELECT Code_Ac FROM Acct_Mast WHERE Ac_Type = 3 ORDER BY Code_Ac");
    const auto gardens = db.rows("SELECT Gard_Code FROM Gard_Mast ORDER BY Code_Gard");
    const auto grades = db.rows("SELECT Grad_Code FROM Grad_Mast ORDER BY Code_Grad");
    QJsonArray list;
    for (int i = 0; i < 2000; ++i) {
        QJsonArray lines;
        for (int k = 0; k < 3; ++k)
            lines.append(QJsonObject{
                {"garden", data::text(gardens[size_t(i + k) % gardens.size()].value(0))},
                {"grade", data::text(grades[size_t(i + 2 * k) % grades.size()].value(0))},
                {"invoice", QString("E%1-%2-%3").arg(run).arg(i).arg(k)},  // at most 10 characters
                {"pkg", 10 + k},
                {"kg", "25.0"},
                {"rate", "150.00"}});
        list.append(
            QJsonObject{{"kind", "purchase"},
                        {"date", login.Op_Date.addDays(i % 28).toString(Qt::ISODate)},
                        {"party", data::toInt(suppliers[size_t(i) % suppliers.size()].value(0))},
                        {"lines", lines}});
    }
    return QJsonDocument(
               QJsonObject{{"company", login.Co_Code}, {"year", login.Co_Year}, {"vouchers", list}})
        .toJson(QJsonDocument::Compact);
}

// Arg 0: engine (0 SQLite, 1 PostgreSQL); arg 1: log (0 without, 1 with).
void BM_SavePurchase50LinesLog(benchmark::State& state) {
    bench::GeneratedBooks& b = books(int(state.range(0)));
    if (!b.skip().isEmpty()) {
        state.SkipWithError(b.skip().toStdString().c_str());
        return;
    }
    const bool log = state.range(1) != 0;
    setLog(b.db(), log);
    bench::savePurchases(state, b.db(), b.login());
    setLog(b.db(), true);
}

void BM_Import2000VouchersLog(benchmark::State& state) {
    bench::GeneratedBooks& b = books(int(state.range(0)));
    if (!b.skip().isEmpty()) {
        state.SkipWithError(b.skip().toStdString().c_str());
        return;
    }
    static int run = 0;
    const bool log = state.range(1) != 0;
    double serverCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setLog(b.db(), log);
        const QByteArray file = importFile(b.db(), b.login(), ++run);
        const double serverBefore = bench::serverCpuSeconds(b.db());
        state.ResumeTiming();
        const auto outcome = vouchers::importVouchers(b.db(), file);
        state.PauseTiming();
        serverCpu += bench::serverCpuSeconds(b.db()) - serverBefore;
        setLog(b.db(), true);
        if (!outcome.ok) {
            state.SkipWithError(outcome.error.toStdString().c_str());
            break;
        }
        state.ResumeTiming();
    }
    if (b.db().dialect() == data::Dialect::PostgreSQL)
        state.counters["server_cpu_ms"] =
            benchmark::Counter(serverCpu * 1000, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_SavePurchase50LinesLog)
    ->ArgNames({"postgres", "log"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Import2000VouchersLog)
    ->ArgNames({"postgres", "log"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
