// The import of a file of 2,000 vouchers without numbers (purchases, and sales bills whose lines
// name their lots by code or by lot number) into a private copy of the benchmark books
// (company 1), as "quillmere-cli import vouchers" does; and, measured against it, the bare
// inserts of the rows the import wrote (one prepared INSERT per table, one transaction).

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

#include "bench_support.h"
#include "vouchers/sales_pending.h"
#include "vouchers/voucher_import.h"

using namespace quill;

namespace {

constexpr int kImported = 2000;

// What the benchmark books hold before the import: the highest keys of company 1.
struct Before {
    qint64 purchase = 0;
    qint64 sales = 0;
    qint64 lot = 0;
};

Before highestKeys(data::Database& db) {
    Before b;
    b.purchase = data::toInt(
        db.scalar("SELECT MAX(Vch_No) FROM Purchase WHERE Co_Code = 1 AND Co_Year = '24-25'"));
    b.sales = data::toInt(
        db.scalar("SELECT MAX(Bill_No) FROM Sales WHERE Co_Code = 1 AND Co_Year = '24-25'"));
    b.lot = data::toInt(db.scalar("SELECT MAX(Code_It) FROM Item_Mast WHERE Co_Code = 1"));
    return b;
}

// Half purchases of three lines, half sales bills of three lines taking one chest each,
// alternately, no numbers given: a bill's first line takes a lot the file bought just before
// (by its lot number), the others lots already in stock (by code and by lot number) while the
// books have them.
QByteArray importFile(data::Database& db) {
    const auto parties = db.rows(
        "SELECT Code_Ac, Ac_Type FROM Acct_Mast WHERE Ac_Type IN (2, 3) "
        "ORDER BY Code_Ac");
    std::vector<qint64> suppliers, buyers;
    for (const auto& r : parties)
        (data::toInt(r.value(1)) == 3 ? suppliers : buyers).push_back(data::toInt(r.value(0)));
    const auto gardens = db.rows("SELECT Gard_Code FROM Gard_Mast ORDER BY Code_Gard");
    const auto grades = db.rows("SELECT Grad_Code FROM Grad_Mast ORDER BY Code_Grad");
    const std::vector<vouchers::PendingLot> lots =
        vouchers::pendingLots(db, 1, vouchers::SalesCategory::Resale);
    size_t nextLot = 0;
    QStringList bought;  // lot numbers of the file's own purchases, one chest taken each

    QJsonArray list;
    for (int i = 0; i < kImported; ++i) {
        QJsonObject v;
        v["date"] = QString("2025-03-%1").arg(1 + i % 28, 2, 10, QChar('0'));
        QJsonArray lines;
        if (i % 2 == 0) {
            v["kind"] = "purchase";
            v["party"] = suppliers[size_t(i) % suppliers.size()];
            for (int k = 0; k < 3; ++k) {
                const QString garden = data::text(gardens[size_t(i + k) % gardens.size()].value(0));
                const QString grade =
                    data::text(grades[size_t(i + 2 * k) % grades.size()].value(0));
                const QString invoice = QString("IM%1-%2").arg(i).arg(k);
                lines.append(QJsonObject{{"garden", garden},
                                         {"grade", grade},
                                         {"invoice", invoice},
                                         {"pkg", 10 + k},
                                         {"kg", "25.0"},
                                         {"rate", "150.00"}});
                bought << garden + "-" + grade + "-" + invoice + "-25.0";
            }
        } else {
            v["kind"] = "sales";
            v["party"] = buyers[size_t(i) % buyers.size()];
            for (int k = 0; k < 3; ++k) {
                QJsonObject line{{"pkg", 1}, {"rate", "180.00"}};
                if (k > 0 && nextLot < lots.size()) {
                    const vouchers::PendingLot& lot = lots[nextLot++];
                    if (k == 1)
                        line["lot_code"] = lot.Code_It;
                    else
                        line["lot"] = lot.It_Code;
                } else {
                    line["lot"] = bought.takeFirst();
                }
                lines.append(line);
            }
        }
        v["lines"] = lines;
        list.append(v);
    }
    return QJsonDocument(QJsonObject{{"company", 1}, {"year", "24-25"}, {"vouchers", list}})
        .toJson(QJsonDocument::Compact);
}

void BM_ImportVouchers(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        bench::BenchDatabase books;
        const QByteArray file = importFile(books.db());
        state.ResumeTiming();
        const auto outcome = vouchers::importVouchers(books.db(), file);
        state.PauseTiming();
        if (!outcome.ok) state.SkipWithError(outcome.error.toStdString().c_str());
        state.ResumeTiming();
    }
    state.counters["vouchers"] = kImported;
    state.counters["per_voucher"] = benchmark::Counter(
        kImported, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The rows the import wrote, inserted as they stand into another copy of the books.
void BM_ImportVouchersBare(benchmark::State& state) {
    std::vector<bench::TableRows> written;
    {
        bench::BenchDatabase books;
        const Before b = highestKeys(books.db());
        const auto outcome = vouchers::importVouchers(books.db(), importFile(books.db()));
        if (!outcome.ok) {
            state.SkipWithError(outcome.error.toStdString().c_str());
            return;
        }
        data::Database& db = books.db();
        const QString year = "Co_Code = 1 AND Co_Year = '24-25' AND ";
        written.push_back(bench::readRows(db, "Item_Mast", "Co_Code = 1 AND Code_It > ?", {b.lot}));
        written.push_back(bench::readRows(db, "Purchase", year + "Vch_No > ?", {b.purchase}));
        written.push_back(bench::readRows(db, "Purchase_Detl", year + "Vch_No > ?", {b.purchase}));
        written.push_back(bench::readRows(db, "Sales", year + "Bill_No > ?", {b.sales}));
        written.push_back(bench::readRows(db, "Sales_Detl", year + "Bill_No > ?", {b.sales}));
        written.push_back(bench::readRows(
            db, "Ledr_Data", year + "((Type = 3 AND Vch_No > ?) OR (Type = 4 AND Vch_No > ?))",
            {b.purchase, b.sales}));
    }
    qint64 rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::BenchDatabase books;
        std::vector<std::unique_ptr<bench::BareInsert>> inserts;
        for (const auto& t : written)
            inserts.push_back(std::make_unique<bench::BareInsert>(books.db(), t));
        state.ResumeTiming();
        books.db().begin();
        rows = 0;
        for (size_t i = 0; i < written.size(); ++i) {
            inserts[i]->insertAll(written[i]);
            rows += qint64(written[i].rows.size());
        }
        books.db().commit();
    }
    state.counters["rows"] = double(rows);
    state.counters["per_voucher"] = benchmark::Counter(
        kImported, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ImportVouchers)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportVouchersBare)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
