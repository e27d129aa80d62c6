#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "app/login_info.h"
#include "data/database.h"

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

}  // namespace quill::bench
