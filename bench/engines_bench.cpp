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

class GeneratedBooks {
  public:
    explicit GeneratedBooks(data::Dialect dialect) {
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
    ~GeneratedBooks() {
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

  private:
    QTemporaryDir m_dir;
    QString m_schema;
    QString m_skip;
    std::unique_ptr<data::Database> m_db;
    app::LoginInfo m_login;
};

GeneratedBooks& books(data::Dialect dialect) {
    static GeneratedBooks sqlite(data::Dialect::SQLite);
    if (dialect == data::Dialect::SQLite) return sqlite;
    static GeneratedBooks postgres(data::Dialect::PostgreSQL);
    return postgres;
}

void BM_SavePurchase50LinesOnEngine(benchmark::State& state) {
    GeneratedBooks& b =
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
