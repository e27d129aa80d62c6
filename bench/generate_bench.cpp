// "quillmere-cli generate": QUILL_BENCH_GENERATE vouchers (default 100,000) saved one by one
// through the real saves into a new SQLite database; and, measured against it, the bare
// inserts of the same rows: each voucher's header, lines, lots and ledger rows in a
// transaction of its own with one prepared INSERT per table, into a new database of the same
// schema (the monthly total rows and the masters written beforehand, outside the timing).

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>

#include "bench_support.h"
#include "data/schema.h"
#include "vouchers/generator.h"

using namespace quill;

namespace {

int generated() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("QUILL_BENCH_GENERATE", &ok);
    return ok && n > 0 ? n : 100000;
}

vouchers::GeneratorOptions options() {
    vouchers::GeneratorOptions o;
    o.vouchersPerCompany = generated();
    o.seed = 7;
    return o;
}

std::unique_ptr<data::Database> emptyBooks(const QTemporaryDir& dir) {
    auto db =
        std::make_unique<data::Database>(data::ConnectionSpec::parse(dir.filePath("Quill.db")));
    data::ensureSchema(*db);
    return db;
}

void BM_Generate(benchmark::State& state) {
    bench::ensureApp();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = emptyBooks(dir);
        state.ResumeTiming();
        vouchers::generateTradingHouse(*db, options());
    }
    state.counters["vouchers"] = generated();
}

// One voucher's rows in every table, as the bare replay writes them.
struct VoucherRows {
    std::vector<std::pair<size_t, QVariantList>> rows;  // table index, row
};

void BM_GenerateBare(benchmark::State& state) {
    bench::ensureApp();
    // The books the generator makes, read back table by table.
    QTemporaryDir source;
    auto from = emptyBooks(source);
    const qint64 seeded = data::toInt(from->scalar("SELECT MAX(Code_Ac) FROM Acct_Mast"));
    vouchers::generateTradingHouse(*from, options());
    const QStringList masters = {"Comp_Mast", "Acct_Mast", "Gard_Mast", "Grad_Mast"};
    std::vector<bench::TableRows> before;  // written outside the timing
    for (const QString& t : masters)
        before.push_back(bench::readRows(*from, t, t == "Acct_Mast" ? "Code_Ac > ?" : "",
                                         t == "Acct_Mast" ? QVariantList{seeded} : QVariantList{}));
    before.push_back(bench::readRows(*from, "Ledr_Data", "Vch_No = 0"));

    std::vector<bench::TableRows> tables = {bench::readRows(*from, "Purchase"),
                                            bench::readRows(*from, "Item_Mast"),
                                            bench::readRows(*from, "Purchase_Detl"),
                                            bench::readRows(*from, "Sales"),
                                            bench::readRows(*from, "Sales_Detl"),
                                            bench::readRows(*from, "Ledr_Data", "Vch_No <> 0")};
    // Group the rows by voucher: (date, kind, serial); kind 0 purchase, 1 sales bill.
    auto column = [](const bench::TableRows& t, const char* name) {
        for (int i = 0; i < t.columns.size(); ++i)
            if (t.columns[i].compare(QString(name), Qt::CaseInsensitive) == 0) return i;
        throw std::runtime_error(std::string("no column ") + name);
    };
    std::map<std::tuple<QString, int, qint64>, VoucherRows> vouchers;
    std::map<std::pair<int, qint64>, QString> dateOf;  // (kind, serial) -> date
    const int pDate = column(tables[0], "Vch_Date"), pNo = column(tables[0], "Vch_No");
    for (const auto& r : tables[0].rows) dateOf[{0, r[pNo].toLongLong()}] = r[pDate].toString();
    const int sDate = column(tables[3], "Bill_Date"), sNo = column(tables[3], "Bill_No");
    for (const auto& r : tables[3].rows) dateOf[{1, r[sNo].toLongLong()}] = r[sDate].toString();
    auto add = [&](size_t table, int kind, qint64 serial, const QVariantList& row) {
        vouchers[{dateOf[{kind, serial}], kind, serial}].rows.emplace_back(table, row);
    };
    for (size_t t = 0; t < tables.size(); ++t) {
        const bench::TableRows& rows = tables[t];
        for (const QVariantList& r : rows.rows) {
            if (rows.table == "Item_Mast") {
                add(t, 0, r[column(rows, "PVch_No")].toLongLong(), r);
            } else if (rows.table == "Ledr_Data") {
                add(t, r[column(rows, "Type")].toInt() == 3 ? 0 : 1,
                    r[column(rows, "Vch_No")].toLongLong(), r);
            } else if (rows.table.startsWith("Purchase")) {
                add(t, 0, r[column(rows, "Vch_No")].toLongLong(), r);
            } else {
                add(t, 1, r[column(rows, "Bill_No")].toLongLong(), r);
            }
        }
    }

    qint64 written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto to = emptyBooks(dir);
        to->begin();
        for (const auto& t : before) bench::BareInsert(*to, t).insertAll(t);
        to->commit();
        std::vector<std::unique_ptr<bench::BareInsert>> inserts;
        for (const auto& t : tables) inserts.push_back(std::make_unique<bench::BareInsert>(*to, t));
        state.ResumeTiming();
        written = 0;
        for (const auto& [key, voucher] : vouchers) {
            to->begin();
            for (const auto& [table, row] : voucher.rows) inserts[table]->insert(row);
            to->commit();
            written += qint64(voucher.rows.size());
        }
    }
    state.counters["vouchers"] = double(vouchers.size());
    state.counters["rows"] = double(written);
}

}  // namespace

BENCHMARK(BM_Generate)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GenerateBare)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
