/*
 * Supplies the benchmarks with databases and bare SQL baselines. A base SQLite database is
 * generated once through BulkSink into a cache folder, under a name holding the voucher count and
 * schema version. It is written under a ".building" name and renamed only when complete.
 * BenchDatabase gives each benchmark a private copy of that file, while GeneratedBooks makes
 * smaller books on SQLite or in a PostgreSQL schema of its own. BareStatement and BareInsert
 * prepare once and rebind per run, reading every column by position.
 */
#include "bench_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>
#include <cstdio>
#include <stdexcept>

#include "app/companies.h"
#include "data/numbering.h"
#include "data/schema.h"
#include "vouchers/generator.h"
#include "vouchers/purchase_store.h"
#include "vouchers/sales_postings.h"
#include "vouchers/sales_store.h"
#include "vouchers/sales_totals.h"

namespace quill::bench {

namespace {

// tick counts purchases and sales together, so a commit falls after every 5,000 vouchers of either
// kind.
constexpr int kCommitEvery = 5000;

// Background volume: purchases through the real save (inside a long transaction, so each one
// is a savepoint), sales bills written straight (header, lines, postings), because the real
// sales save reads the pending stock of each lot and would take hours on this volume. The
// benchmarks themselves measure the real saves.
class BulkSink : public vouchers::VoucherSink {
  public:
    explicit BulkSink(data::Database& db) : m_db(db) {
        m_parameters = vouchers::readSalesParameters(db);
        // One transaction stays open for the whole build. It is closed and reopened by tick and
        // companyDone, and closed finally by finish.
        m_db.begin();
    }
    ~BulkSink() override {
        // If a save throws, the batch since the last commit is rolled back here; batches committed
        // earlier stay.
        if (m_db.transactionDepth() > 0) m_db.rollback();
    }

    vouchers::PurchaseVoucher addPurchase(data::Database& db, const app::LoginInfo& login,
                                          const vouchers::PurchaseVoucher& v) override {
        const auto r = vouchers::savePurchase(db, login, v, vouchers::PurchaseMode::Add);
        // A failed save aborts the whole build, so the ".building" file is never renamed into the
        // cache.
        if (!r.ok()) throw std::runtime_error(r.error->message.toStdString());
        tick();
        return r.saved;
    }

    vouchers::SalesBill addSales(data::Database& db, const app::LoginInfo& login,
                                 const vouchers::SalesBill& in) override {
        vouchers::SalesBill b = in;
        b.Co_Code = login.Co_Code;
        b.Co_Year = login.Co_Year;
        // Totals are computed on the copy with the login's company and year, then written back
        // onto it before the rows are written.
        const vouchers::SalesTotals totals = vouchers::computeSalesTotals(b);
        vouchers::applyTotals(b, totals);
        if (!vouchers::brokerIsPosted(b)) {
            b.Bk_Amt = {};
            b.Bk_Date = {};
        }
        b.Parm_Ac = m_parameters.account;
        vouchers::writeSalesBillRows(db, b, totals);
        std::vector<data::Money> amounts;
        // One amount per bill line, in the order of totals.lines, for the postings.
        for (const auto& line : totals.lines) amounts.push_back(line.amount);
        vouchers::writeSalesPostings(db, login, b, amounts);
        const data::VoucherSeries series{"Sales", "Sales", b.Co_Code, b.Co_Year};
        // Raises the series' highest number to this bill's Vch, so later real saves number after
        // the generated bills.
        data::keepSeriesHighest(db, series, data::lockSeries(db, series), QString(), b.Vch);
        tick();
        return b;
    }

    void companyDone(data::Database&, const app::LoginInfo&) override {
        // Each company ends on a commit and the next one starts a fresh transaction.
        m_db.commit();
        m_db.begin();
    }

    // Leaves no transaction open, so the destructor has nothing to roll back.
    void finish() { m_db.commit(); }

  private:
    void tick() {
        // Example: the 5,000th voucher makes m_count 5000, and 5000 % 5000 == 0 commits; the
        // 5,001st returns at once.
        if (++m_count % kCommitEvery != 0) return;
        m_db.commit();
        m_db.begin();
    }

    data::Database& m_db;
    vouchers::SalesParameterAccounts m_parameters;
    qint64 m_count = 0;
};

QString benchFolder() {
    // QUILL_BENCH_DIR overrides the folder; mkpath creates it if it is missing.
    const QString dir = qEnvironmentVariable("QUILL_BENCH_DIR", "/tmp/quill-bench");
    QDir().mkpath(dir);
    return dir;
}

void build(const QString& path) {
    // Clears a file and its WAL and SHM sidecars left by an interrupted build, so generation
    // starts on empty books.
    QFile::remove(path);
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    data::Database db(data::ConnectionSpec::parse(path));
    data::ensureSchema(db);
    QElapsedTimer clock;
    clock.start();
    auto progress = [&](qint64 done, qint64 total) {
        // Prints every 5,000th voucher and the last one; the carriage return redraws the same
        // terminal line.
        if (done % 5000 == 0 || done == total)
            std::fprintf(stderr, "  building the benchmark books: %lld of %lld vouchers (%.0f s)\r",
                         static_cast<long long>(done), static_cast<long long>(total),
                         clock.elapsed() / 1000.0);
    };
    {
        BulkSink sink(db);
        vouchers::GeneratorOptions background;
        background.vouchersPerCompany = backgroundVouchers();
        // Fixed seeds make a rebuild generate the same books.
        background.seed = 2024;
        background.sink = &sink;
        background.progress = progress;
        vouchers::generateTradingHouse(db, background);

        vouchers::GeneratorOptions stock;  // company 2: lots in stock, nothing sold
        // 20,000 / 4 = 5,000 purchase vouchers with at most 7 lines each and no sales.
        stock.vouchersPerCompany = kPendingLots / 4;
        stock.maxLines = 7;
        stock.salesPercent = 0;
        stock.seed = 2025;
        stock.sink = &sink;
        stock.progress = progress;
        vouchers::generateTradingHouse(db, stock);
        sink.finish();
    }
    // Folds the WAL into the main file, so that file alone holds the books when it is renamed and
    // copied; ANALYZE stores planner statistics in it.
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    db.exec("ANALYZE");
    std::fprintf(stderr, "\n  built %s in %.0f s\n", qPrintable(path), clock.elapsed() / 1000.0);
}

}  // namespace

void ensureApp() {
    // Returns when an application object already exists, for example one made by the program's
    // main.
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "quill_bench";
    static char* argv[] = {name, nullptr};
    // argc and argv are static because QCoreApplication needs them to stay valid for its whole
    // lifetime.
    static QCoreApplication app(argc, argv);
}

double serverCpuSeconds(data::Database& db) {
    if (db.dialect() != data::Dialect::PostgreSQL) return 0;
    // The backend pid is asked once per connection and kept by the Database's address, so later
    // calls only read the file.
    static QHash<const data::Database*, qint64> backends;
    auto pid = backends.find(&db);
    if (pid == backends.end())
        pid = backends.insert(&db, data::toInt(db.scalar("SELECT pg_backend_pid()")));
    // The first figure of schedstat: nanoseconds on the processor.
    QFile stat(QString("/proc/%1/schedstat").arg(*pid));
    // Fails when the server runs on another machine, giving 0.
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    // Example: a first figure of 2500000000 nanoseconds gives 2.5 s; callers take the difference
    // of two readings.
    return stat.readLine().split(' ').value(0).toDouble() / 1e9;
}

int backgroundVouchers() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("QUILL_BENCH_VOUCHERS", &ok);
    // An unset, non-numeric, zero or negative value falls back to kBackgroundVouchers.
    return ok && n > 0 ? n : kBackgroundVouchers;
}

QString baseDatabase() {
    ensureApp();
    // The path is worked out, and the database built if needed, once per process. A different
    // voucher count or schema version names a different file, so a stale cache is never reused.
    static const QString path = [] {
        const QString file =
            benchFolder() +
            QString("/base-%1-v%2.db").arg(backgroundVouchers()).arg(data::kSchemaVersion);
        if (!QFileInfo::exists(file)) {
            const QString building = file + ".building";
            build(building);
            QFile::remove(building + "-wal");
            QFile::remove(building + "-shm");
            // The final name appears only after a complete build, so a later run never opens a
            // half-built cache.
            if (!QFile::rename(building, file))
                throw std::runtime_error("cannot store " + file.toStdString());
        }
        return file;
    }();
    return path;
}

BenchDatabase::BenchDatabase() {
    const QString base = baseDatabase();
    const QString copy = m_dir.filePath("Quill.db");
    // Benchmark writes go to the copy in the temporary folder and never touch the cached base.
    if (!QFile::copy(base, copy)) throw std::runtime_error("cannot copy the benchmark database");
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // m_db is declared after m_dir, so the connection is destroyed before the temporary folder is
    // removed.
    m_db = std::make_unique<data::Database>(data::ConnectionSpec::parse(copy));
}

BareStatement::BareStatement(data::Database& db, const QString& sql)
    : m_sql(sql), m_query(db.handle()) {
    // On SQLite the query reads forward only and does not keep the rows it has passed.
    m_query.setForwardOnly(db.dialect() == data::Dialect::SQLite);
    if (!m_query.prepare(sql)) throw std::runtime_error("cannot prepare " + sql.toStdString());
}

int BareStatement::run(const QVariantList& params) { return run(params, nullptr); }

int BareStatement::run(const QVariantList& params,
                       const std::function<void(const QSqlQuery&)>& row) {
    // Values bind by position, so params must follow the placeholders in order.
    for (int i = 0; i < params.size(); ++i) m_query.bindValue(i, params[i]);
    if (!m_query.exec()) throw std::runtime_error("cannot run " + m_sql.toStdString());
    int rows = 0;
    const int columns = m_query.record().count();
    while (m_query.next()) {
        // Every value is fetched even when unused, so the baseline pays the full cost of reading
        // each row.
        for (int c = 0; c < columns; ++c) m_query.value(c);
        if (row) row(m_query);
        ++rows;
    }
    // Releases the result set before the next run of the same prepared statement.
    m_query.finish();
    return rows;
}

TableRows readRows(data::Database& db, const QString& table, const QString& where,
                   const QVariantList& params) {
    TableRows out;
    out.table = table;
    for (const QSqlRecord& r :
         db.rows("SELECT * FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where),
                 params)) {
        // Column names come from the first row, so an empty result leaves both columns and rows
        // empty.
        if (out.columns.isEmpty())
            for (int i = 0; i < r.count(); ++i) out.columns << r.fieldName(i);
        QVariantList row;
        for (int i = 0; i < r.count(); ++i) row << r.value(i);
        out.rows.push_back(row);
    }
    return out;
}

BareInsert::BareInsert(data::Database& db, const TableRows& rows) : m_query(db.handle()) {
    QStringList names, marks;
    for (const QString& c : rows.columns) {
        // Each name is quoted, so a column named after a keyword still works.
        names << "\"" + c + "\"";  // "limit" is a keyword
        marks << "?";
    }
    const QString sql = "INSERT INTO " + rows.table + " (" + names.join(", ") + ") VALUES (" +
                        marks.join(", ") + ")";
    if (!m_query.prepare(sql)) throw std::runtime_error("cannot prepare " + sql.toStdString());
}

void BareInsert::insert(const QVariantList& row) {
    // Values bind in the order of the columns given to the constructor.
    for (int i = 0; i < row.size(); ++i) m_query.bindValue(i, row[i]);
    if (!m_query.exec())
        throw std::runtime_error("bare insert failed: " + m_query.lastError().text().toStdString());
}

app::LoginInfo BenchDatabase::login(int coCode) {
    app::LoginInfo login;
    login.Uid = app::LoginInfo::kAdministratorUid;
    login.Usr_Name = app::LoginInfo::kAdministratorName;
    // Logs in as the administrator into the 2024 year of the company; a missing company throws.
    if (!app::chooseCompanyYear(*m_db, login, coCode, vouchers::companyYear(2024)))
        throw std::runtime_error("the benchmark company is missing");
    return login;
}

GeneratedBooks::GeneratedBooks(data::Dialect dialect) {
    bench::ensureApp();
    data::ConnectionSpec spec;
    if (dialect == data::Dialect::SQLite) {
        spec = data::ConnectionSpec::parse(m_dir.filePath("Quill.db"));
    } else {
        QString url = qEnvironmentVariable("QUILL_BENCH_PG_URL");
        if (url.isEmpty()) url = qEnvironmentVariable("QUILL_TEST_PG_URL");
        // Without a server URL only m_skip is set and m_db stays empty, so callers must check
        // skip() before db().
        if (url.isEmpty()) {
            m_skip = "no PostgreSQL server: set QUILL_BENCH_PG_URL";
            return;
        }
        spec = data::ConnectionSpec::parse(url);
        // A random 12-character suffix keeps each run's schema apart from other runs on the same
        // server.
        m_schema = "bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    }
    m_db = std::make_unique<data::Database>(spec);
    if (!m_schema.isEmpty()) {
        m_db->exec("CREATE SCHEMA " + m_schema);
        // The search path sends ensureSchema, the generator and every later query into the new
        // schema.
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
    // The login picks the first company the generator reports.
    if (!app::chooseCompanyYear(*m_db, m_login, summary.companies.front().Co_Code,
                                summary.companies.front().Co_Year))
        throw std::runtime_error("the generated company is missing");
}

GeneratedBooks::~GeneratedBooks() {
    // Skipped books and SQLite have nothing to drop; the temporary folder goes with m_dir.
    if (!m_db || m_schema.isEmpty()) return;
    try {
        m_db->exec("SET search_path TO public");
        // Errors are swallowed, because an exception leaving a destructor would end the program.
        m_db->exec("DROP SCHEMA " + m_schema + " CASCADE");
    } catch (...) {
    }
}

}  // namespace quill::bench
