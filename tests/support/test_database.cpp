/*
 * Gives each test a fresh database on SQLite or PostgreSQL. SQLite uses a file in the object's
 * temporary folder; PostgreSQL uses a new, uniquely named schema that the destructor drops.
 * EngineTest builds one per test from its parameter and skips the test when no database could be
 * prepared.
 */
#include "support/test_database.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QUuid>

#include "data/schema.h"

namespace quill::test {

namespace {
data::ConnectionSpec postgresSpec(QString* schema) {
    const QString url = qEnvironmentVariable("QUILL_TEST_PG_URL");
    if (url.isEmpty()) return {};
    *schema = "t_" + QUuid::createUuid().toString(QUuid::Id128).left(16);
    return data::ConnectionSpec::parse(url);
}
}  // namespace

TestDatabase::TestDatabase(data::Dialect dialect) {
    if (dialect == data::Dialect::SQLite) {
        m_spec = data::ConnectionSpec::parse(m_dir.filePath("Quill.db"));
    } else {
        m_spec = postgresSpec(&m_schema);
        if (m_schema.isEmpty()) {
            m_skipReason = "PostgreSQL not available: QUILL_TEST_PG_URL is not set";
            return;
        }
    }
    try {
        m_db = std::make_unique<data::Database>(m_spec);
        if (!m_schema.isEmpty()) {
            m_db->exec("CREATE SCHEMA " + m_schema);
            m_db->exec("SET search_path TO " + m_schema);
        }
        data::ensureSchema(*m_db);
    } catch (const data::DbError& e) {
        m_db.reset();
        m_skipReason = "Cannot prepare the test database: " + e.message();
        // On SQLite the error is rethrown and fails the test. On PostgreSQL it only leaves the
        // skip reason, so available() is false and SetUp skips the test.
        if (dialect == data::Dialect::SQLite) throw;
    }
}

TestDatabase::~TestDatabase() {
    if (m_db && !m_schema.isEmpty()) {
        try {
            // The search path is moved off the schema before it is dropped. Errors are swallowed
            // because a destructor must not throw.
            m_db->exec("SET search_path TO public");
            m_db->exec("DROP SCHEMA " + m_schema + " CASCADE");
        } catch (...) {
        }
    }
    m_db.reset();
}

std::unique_ptr<data::Database> TestDatabase::openAnother() const {
    auto other = std::make_unique<data::Database>(m_spec);
    // The search path belongs to each connection, so the new one must set it again.
    if (!m_schema.isEmpty()) other->exec("SET search_path TO " + m_schema);
    return other;
}

void EngineTest::SetUp() {
    m_test = std::make_unique<TestDatabase>(GetParam());
    if (!m_test->available()) GTEST_SKIP() << m_test->skipReason().toStdString();
}

void EngineTest::TearDown() { m_test.reset(); }

bool anotherWaitsFor(data::Database& watcher, const QVariant& pid) {
    QElapsedTimer clock;
    clock.start();
    // Polls without pausing until some backend lists pid among its blockers, or until 30000 ms
    // have passed.
    while (clock.elapsed() < 30000)
        if (watcher.exists("SELECT 1 FROM pg_stat_activity WHERE CAST(? AS INTEGER) = ANY "
                           "(pg_blocking_pids(pid))",
                           {pid}))
            return true;
    return false;
}

std::string engineName(const ::testing::TestParamInfo<data::Dialect>& info) {
    return info.param == data::Dialect::SQLite ? "SQLite" : "PostgreSQL";
}

}  // namespace quill::test
