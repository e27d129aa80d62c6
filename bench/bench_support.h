#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"

namespace benchmark {
class State;
}

namespace quill::bench {

// Qt loads the SQL drivers only with an application object.
void ensureApp();

// Company 1 holds the background books (kBackgroundVouchers purchases and sales bills),
// company 2 only purchases, leaving about kPendingLots lots in stock.
constexpr int kBackgroundVouchers = 100000;
constexpr int kPendingLots = 20000;

// The cached base database (SQLite), built on first use into $QUILL_BENCH_DIR (default
// /tmp/quill-bench) and reused by later runs. QUILL_BENCH_VOUCHERS overrides the size.
QString baseDatabase();
int backgroundVouchers();

// The CPU time (seconds) the server's process serving this connection has used so far, read
// from /proc when the PostgreSQL server runs on this machine; 0 for SQLite (the work is the
// program's own) or when it cannot be read.
double serverCpuSeconds(data::Database& db);

// Saves (and deletes again, outside the timing) a 50-line purchase with charges per iteration.
// On PostgreSQL the counter server_cpu_ms is the server's CPU time of a save.
void savePurchases(benchmark::State& state, data::Database& db, const app::LoginInfo& login);

// A statement prepared once on the connection and run with bound values, every value of
// every row read by position: the bare SQL that a core call is measured against.
class BareStatement {
  public:
    BareStatement(data::Database& db, const QString& sql);
    // Runs the statement; returns the number of rows read.
    int run(const QVariantList& params = {});
    // The same, and `row` is given each row after its values were read (by position).
    int run(const QVariantList& params, const std::function<void(const QSqlQuery&)>& row);

  private:
    QString m_sql;
    QSqlQuery m_query;
};

// Rows of one table with their column names, read to be inserted again by a bare replay.
struct TableRows {
    QString table;
    QStringList columns;
    std::vector<QVariantList> rows;
};
TableRows readRows(data::Database& db, const QString& table, const QString& where = QString(),
                   const QVariantList& params = {});

// One prepared INSERT of a table's columns, run row by row.
class BareInsert {
  public:
    BareInsert(data::Database& db, const TableRows& rows);
    void insert(const QVariantList& row);
    void insertAll(const TableRows& rows) {
        for (const QVariantList& row : rows.rows) insert(row);
    }

  private:
    QSqlQuery m_query;
};

// A private copy of the base database for one benchmark, removed afterwards.
class BenchDatabase {
  public:
    BenchDatabase();
    data::Database& db() { return *m_db; }
    app::LoginInfo login(int coCode);

  private:
    QTemporaryDir m_dir;
    std::unique_ptr<data::Database> m_db;
};

// Generated books of QUILL_BENCH_ENGINE_VOUCHERS vouchers (default 2,000) on one engine: SQLite
// in a temporary folder, PostgreSQL on the server named by QUILL_BENCH_PG_URL or
// QUILL_TEST_PG_URL, in a schema of its own dropped afterwards. skip() says why there are none.
class GeneratedBooks {
  public:
    explicit GeneratedBooks(data::Dialect dialect);
    ~GeneratedBooks();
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

}  // namespace quill::bench
