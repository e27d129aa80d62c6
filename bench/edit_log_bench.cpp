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

class LoggedBooks {
  public:
    explicit LoggedBooks(data::Dialect dialect) {
        bench::ensureApp();
        data::ConnectionSpec spec;
        if (dialect == data::Dialect::SQLite) {
            spec = data::ConnectionSpec::parse(m_dir.filePath("Quill.db"));
        } else {
            QString url = qEnvironmentVariable("QUILL_BENCH_PG_URL");
            if (url.isEmpty()) url = qEnvironmentVariable("QUILL_TEST_PG_URL");
            if (url.isEmpty()) {
                m_skip = "no PostgreSQL server: set QUILL_BENCH_PG_URL";
                return;
            }
            spec = data::ConnectionSpec::parse(url);
            m_schema = "bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        }
        m_db = std::make_unique<data::Database>(spec);
        if (!m_schema.isEmpty()) {
            m_db->exec("CREATE SCHEMA " + m_schema);
            m_db->exec("SET search_path TO " + m_schema);
        }
        data::ensureSchema(*m_db);
        vouchers::GeneratorOptions options;
        bool ok = false;
        const int n = qEnvironmentVariableIntValue("QUILL_BENCH_ENGINE_VOUCHERS", &ok);
        options.vouchersPerCompany = ok && n > 0 ? n : 2000;
        options.seed = 2024;
        const auto summary = vouchers::generateTradingHouse(*m_db, options);
        m_db->exec("ANALYZE");
        m_login.Uid = app::LoginInfo::kAdministratorUid;
        m_login.Usr_Name = app::LoginInfo::kAdministratorName;
        if (!app::chooseCompanyYear(*m_db, m_login, summary.companies.front().Co_Code,
                                    summary.companies.front().Co_Year))
            throw std::runtime_error("the generated company is missing");
    }
    ~LoggedBooks() {
        if (!m_db || m_schema.isEmpty()) return;
        try {
            m_db->exec("SET search_path TO public");
            m_db->exec("DROP SCHEMA " + m_schema + " CASCADE");
        } catch (...) {
        }
    }
    const QString& skip() const { return m_skip; }
    data::Database& db() { return *m_db; }
    const app::LoginInfo& login() const { return m_login; }

    // Drops the log triggers for a run without the log; made again afterwards.
    void setLog(bool on) {
        if (on)
            data::createLogTriggers(*m_db);
        else
            data::dropLogTriggers(*m_db);
    }

  private:
    QTemporaryDir m_dir;
    QString m_schema;
    QString m_skip;
    std::unique_ptr<data::Database> m_db;
    app::LoginInfo m_login;
};

LoggedBooks& books(int engine) {
    static LoggedBooks sqlite(data::Dialect::SQLite);
    if (engine == 0) return sqlite;
    static LoggedBooks postgres(data::Dialect::PostgreSQL);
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
                {"invoice", QString("EL%1-%2-%3").arg(run).arg(i).arg(k)},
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
    LoggedBooks& b = books(int(state.range(0)));
    if (!b.skip().isEmpty()) {
        state.SkipWithError(b.skip().toStdString().c_str());
        return;
    }
    const bool log = state.range(1) != 0;
    b.setLog(log);
    bench::savePurchases(state, b.db(), b.login());
    b.setLog(true);
}

void BM_Import2000VouchersLog(benchmark::State& state) {
    LoggedBooks& b = books(int(state.range(0)));
    if (!b.skip().isEmpty()) {
        state.SkipWithError(b.skip().toStdString().c_str());
        return;
    }
    static int run = 0;
    const bool log = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.setLog(log);
        const QByteArray file = importFile(b.db(), b.login(), ++run);
        state.ResumeTiming();
        const auto outcome = vouchers::importVouchers(b.db(), file);
        state.PauseTiming();
        if (!outcome.ok) state.SkipWithError(outcome.error.toStdString().c_str());
        b.setLog(true);
        state.ResumeTiming();
    }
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
