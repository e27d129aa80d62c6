#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "data/database.h"

namespace quill::data {
// Test names and messages show the engine by name.
inline void PrintTo(Dialect dialect, std::ostream* os) {
    *os << (dialect == Dialect::SQLite ? "SQLite" : "PostgreSQL");
}
}  // namespace quill::data

namespace quill::test {

// A fresh database with the full schema and seed rows, on either engine.
// SQLite: a file in a temporary folder. PostgreSQL: a new schema on the server named by
// QUILL_TEST_PG_URL (set by the test script); without it the test is skipped.
class TestDatabase {
  public:
    explicit TestDatabase(data::Dialect dialect);
    ~TestDatabase();

    bool available() const { return m_db != nullptr; }
    QString skipReason() const { return m_skipReason; }
    data::Database& db() { return *m_db; }
    QString folder() const { return m_dir.path(); }
    // A second, independent connection to the same database (for concurrency tests).
    std::unique_ptr<data::Database> openAnother() const;

  private:
    QTemporaryDir m_dir;
    data::ConnectionSpec m_spec;
    QString m_schema;
    QString m_skipReason;
    std::unique_ptr<data::Database> m_db;
};

// Base for tests that run once per engine: TEST_P(MyTest, ...) with db().
class EngineTest : public ::testing::TestWithParam<data::Dialect> {
  protected:
    void SetUp() override;
    void TearDown() override;
    data::Database& db() { return m_test->db(); }
    TestDatabase& testDatabase() { return *m_test; }

  private:
    std::unique_ptr<TestDatabase> m_test;
};

// PostgreSQL: waits (up to 30 s) until another connection waits for the one of `pid` (its
// pg_backend_pid()), as `watcher`, a third connection, sees it.
bool anotherWaitsFor(data::Database& watcher, const QVariant& pid);

std::string engineName(const ::testing::TestParamInfo<data::Dialect>& info);

}  // namespace quill::test

// Runs a TEST_P suite derived from EngineTest on SQLite and PostgreSQL.
#define QUILL_ON_BOTH_ENGINES(Suite)                                                       \
    INSTANTIATE_TEST_SUITE_P(                                                              \
        Engines, Suite,                                                                    \
        ::testing::Values(quill::data::Dialect::SQLite, quill::data::Dialect::PostgreSQL), \
        quill::test::engineName)
