// Saves of large vouchers on books of bench::kBackgroundVouchers vouchers, and the pending-lot
// look-up of the sales bill over bench::kPendingLots lots. SQLite, through the real core calls.

#include <benchmark/benchmark.h>

#include <stdexcept>

#include "bench_support.h"
#include "vouchers/purchase_store.h"
#include "vouchers/sales_pending.h"
#include "vouchers/sales_store.h"
#include "vouchers/sales_totals.h"

using namespace quill;
using data::Money;

namespace {

// Lines per saved voucher, and the number of pending lots the sales bill takes.
constexpr int kLines = 50;

// One set of benchmark books for every benchmark in this file, built on first use;
// bench::savePurchases is handed its database too.
bench::BenchDatabase& shared() {
    static bench::BenchDatabase books;
    return books;
}

// Lowest account code of the given Ac_Type, with the type bound as a parameter.
qint64 firstAccountOfType(data::Database& db, int type) {
    return data::toInt(db.scalar("SELECT MIN(Code_Ac) FROM Acct_Mast WHERE Ac_Type = ?", {type}));
}

// Builds the 50-line purchase once. Lines cycle through gardens and grades by index modulo their
// counts, so pairs repeat when the masters are short.
vouchers::PurchaseVoucher fiftyLinePurchase(data::Database& db) {
    vouchers::PurchaseVoucher v;
    v.Vch_Date = QDate(2024, 12, 15);
    v.Code_Ac = firstAccountOfType(db, 3);
    v.Pr_Code = 16;
    v.Pbill_No = "BENCH";
    v.Duedays = 30;
    const auto gardens = db.rows("SELECT Code_Gard, Gard_Code FROM Gard_Mast ORDER BY Code_Gard");
    const auto grades = db.rows("SELECT Code_Grad, Grad_Code FROM Grad_Mast ORDER BY Code_Grad");
    for (int i = 0; i < kLines; ++i) {
        vouchers::PurchaseLine l;
        const QSqlRecord& g = gardens[size_t(i) % gardens.size()];
        const QSqlRecord& r = grades[size_t(i) % grades.size()];
        l.Code_Gard = data::toInt(g.value(0));
        l.Gard_Code = data::text(g.value(1));
        l.Code_Grad = data::toInt(r.value(0));
        l.Grad_Code = data::text(r.value(1));
        l.Invoice = QString("B%1").arg(i + 1);
        l.Pkg = 10 + i % 40;
        l.Kg = Money::fromRaw((200 + i * 5) * 1000LL);
        l.Short = Money::fromRaw((i % 4) * 5000LL);
        l.Rate = Money::fromRaw((15000 + i * 123) * 100LL);
        v.lines.push_back(l);
    }
    v.Oth_Desc = {"4%", "10%", "", "", ""};
    // Charges are applied first because the round-off is proposed from the totals computed after
    // them.
    vouchers::applyChargeRules(v, true);
    v.Round_Off = vouchers::proposeRoundOff(vouchers::purchaseTotals(v).total);
    return v;
}

}  // namespace

// Times Add saves of the same purchase under new codes on the given database, deleting each one
// outside the timing. It also records how many statements the last save ran and, on PostgreSQL,
// the server CPU spent in saves, averaged per iteration.
void bench::savePurchases(benchmark::State& state, data::Database& db,
                          const app::LoginInfo& login) {
    vouchers::PurchaseVoucher v = fiftyLinePurchase(db);
    int n = 0;
    qint64 statements = 0;
    double serverCpu = 0;
    for (auto _ : state) {
        v.Vch = QString("BP%1").arg(++n);
        v.Vch_No = 0;
        const qint64 before = db.statementsRun();
        const double serverBefore = bench::serverCpuSeconds(db);
        const auto r = vouchers::savePurchase(db, login, v, vouchers::PurchaseMode::Add);
        state.PauseTiming();
        // Accumulated across iterations, whereas statements below is overwritten and so reports
        // the last save alone.
        serverCpu += bench::serverCpuSeconds(db) - serverBefore;
        statements = db.statementsRun() - before;
        if (!r.ok())
            state.SkipWithError(r.error->message.toStdString().c_str());
        else if (vouchers::deletePurchase(db, login, r.saved.Vch_No))
            state.SkipWithError("delete failed");
        state.ResumeTiming();
    }
    state.counters["statements"] = double(statements);
    if (db.dialect() == data::Dialect::PostgreSQL)
        state.counters["server_cpu_ms"] =
            benchmark::Counter(serverCpu * 1000, benchmark::Counter::kAvgIterations);
    // Purchase plus Sales headers after the loop: the size of the books the saves ran on.
    state.counters["vouchers"] = double(data::toInt(
        db.scalar("SELECT (SELECT COUNT(*) FROM Purchase) + (SELECT COUNT(*) FROM Sales)")));
}

namespace {

void BM_SavePurchase50Lines(benchmark::State& state) {
    bench::savePurchases(state, shared().db(), shared().login(1));
}

// Builds a 50-line Resale bill from the first pending lots, one package of each at rate 200 with
// no shortage. It then times Add saves, deleting each outside the timing as for purchases.
void BM_SaveSalesBill50Lines(benchmark::State& state) {
    data::Database& db = shared().db();
    const app::LoginInfo login = shared().login(1);
    vouchers::SalesBill bill;
    bill.Bill_Date = QDate(2025, 3, 20);
    bill.Code_Ac = firstAccountOfType(db, 2);
    bill.Sl_Code = 17;
    bill.Category = int(vouchers::SalesCategory::Resale);
    bill.Chl_No = "BENCH";
    bill.Chl_Date = bill.Bill_Date;
    bill.Disc_Prc = Money::fromInt(1);
    bill.BK_Code = firstAccountOfType(db, 1);
    bill.Brkg_Amt = "PKG";
    bill.Bk_Prc = Money::val("0.50");
    bill.Bk_Date = bill.Bill_Date;
    for (const vouchers::PendingLot& lot :
         vouchers::pendingLots(db, login.Co_Code, vouchers::SalesCategory::Resale)) {
        vouchers::SalesLine l = lot.toLine();
        l.Pkg = 1;
        l.Short = {};
        l.Rate = Money::fromInt(200);
        bill.lines.push_back(l);
        // Stops at 50 lines; fewer lots in stock means the run is skipped before any save.
        if (int(bill.lines.size()) == kLines) break;
    }
    if (int(bill.lines.size()) < kLines) {
        state.SkipWithError("not enough lots in stock");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        bill.Vch = QString("BS%1").arg(++n);
        // Cleared each time, like Vch_No for purchases, so the Add does not carry the previous
        // save's number.
        bill.Bill_No = 0;
        const auto r = vouchers::saveSalesBill(db, login, bill, vouchers::SalesMode::Add);
        state.PauseTiming();
        if (!r.ok())
            state.SkipWithError(r.error->message.toStdString().c_str());
        else if (vouchers::deleteSalesBill(db, login, r.saved.Bill_No))
            state.SkipWithError("delete failed");
        state.ResumeTiming();
    }
}

// The item lookup's list: company 2 (about 20,000 lots, all in stock) or company 1 (the lots
// the background books left in stock).
void BM_PendingLots(benchmark::State& state) {
    data::Database& db = shared().db();
    // The company comes from the argument: 2 and then 1, as registered below.
    const int company = int(state.range(0));
    size_t lots = 0;
    for (auto _ : state) {
        const auto list = vouchers::pendingLots(db, company, vouchers::SalesCategory::Resale);
        lots = list.size();
        // Passing the data pointer keeps the list from being optimised away; the counter keeps the
        // last list's size.
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["lots"] = double(lots);
}

// Bare: one GROUP BY over the stock balance of the company, the pending lots' rows read.
void BM_PendingLotsBareGroupBy(benchmark::State& state) {
    bench::BareStatement q(shared().db(),
                           "SELECT Code_It, SUM(Chest_In), SUM(Chest_Out), "
                           "SUM(Short_In - Short_Out) FROM Stok_Bal WHERE Co_Code = ? "
                           "GROUP BY Code_It HAVING SUM(Chest_In) > SUM(Chest_Out)");
    int lots = 0;
    // The counter takes the count that run returns on the last iteration.
    for (auto _ : state) lots = q.run({int(state.range(0))});
    state.counters["lots"] = double(lots);
}

// Bare: the list itself in the core's statements (the lots with their balances in code order,
// and the gardens and grades), every value read.
const char* const kPendingListSql =
    "SELECT i.Code_It, i.It_Code, i.Invoice, i.Per_Chest, p.Chest_In, p.Chest_Out, "
    "p.Short_In - p.Short_Out, i.Code_Gard, i.Code_Grad FROM Item_Mast i "
    "JOIN Stok_Bal p ON p.Co_Code = i.Co_Code AND p.Code_It = i.Code_It "
    "WHERE i.Co_Code = ? AND i.Category <> 0 AND p.Chest_In > p.Chest_Out";

void BM_PendingLotsBareList(benchmark::State& state) {
    data::Database& db = shared().db();
    // The shared SQL gets the core's order appended: by lot code, then by item code.
    bench::BareStatement list(db, QString(kPendingListSql) + " ORDER BY i.It_Code, i.Code_It");
    bench::BareStatement gardens(db, "SELECT Code_Gard, Gard_Code, Gard_Name FROM Gard_Mast");
    bench::BareStatement grades(db, "SELECT Code_Grad, Grad_Code, Grad_Name FROM Grad_Mast");
    int lots = 0;
    for (auto _ : state) {
        // Gardens and grades are read on each iteration together with the list, as the list's
        // statements are.
        gardens.run();
        grades.run();
        lots = list.run({int(state.range(0))});
    }
    state.counters["lots"] = double(lots);
}

// The newest lot of company 2 that a Resale bill may still sell: a purchased lot (not a
// consignment's, Category 0) with chests in stock. The very newest lot may be neither.
QString lastLotCode(data::Database& db) {
    // Newest by Code_It among the lots that pass the same filter as the pending list, for company
    // 2 only.
    return data::text(
        db.scalar("SELECT i.It_Code FROM Item_Mast i JOIN Stok_Bal p ON p.Co_Code = i.Co_Code AND "
                  "p.Code_It = i.Code_It WHERE i.Co_Code = 2 AND i.Category <> 0 AND "
                  "p.Chest_In > p.Chest_Out ORDER BY i.Code_It DESC LIMIT 1"));
}

void BM_FindPendingLot(benchmark::State& state) {
    data::Database& db = shared().db();
    const QString itCode = lastLotCode(db).toLower();  // found without regard to case
    for (auto _ : state) {
        // Company 2 is fixed, matching lastLotCode; a miss skips the run.
        const auto lot = vouchers::findPendingLot(db, 2, vouchers::SalesCategory::Resale, itCode);
        if (!lot) state.SkipWithError("lot not found");
        benchmark::DoNotOptimize(lot);
    }
}

// Bare: the same lot by its exact code.
void BM_FindPendingLotBare(benchmark::State& state) {
    data::Database& db = shared().db();
    const QString itCode = lastLotCode(db);
    bench::BareStatement q(
        db,
        "SELECT i.Co_Code, i.Code_It, i.It_Code, i.Code_Gard, a.Gard_Code, a.Gard_Name, "
        "i.Code_Grad, b.Grad_Code, b.Grad_Name, i.Invoice, i.Per_Chest, p.Chest_In, p.Chest_Out, "
        "p.Short_In - p.Short_Out FROM Item_Mast i "
        "JOIN Stok_Bal p ON p.Co_Code = i.Co_Code AND p.Code_It = i.Code_It "
        "JOIN Gard_Mast a ON a.Code_Gard = i.Code_Gard "
        "JOIN Grad_Mast b ON b.Code_Grad = i.Code_Grad "
        "WHERE i.Co_Code = ? AND i.Category <> 0 AND p.Chest_In > p.Chest_Out AND i.It_Code = ?");
    // Exactly one row is expected for the exact code; any other count is treated as a miss.
    for (auto _ : state)
        if (q.run({2, itCode}) != 1) state.SkipWithError("lot not found");
}

void BM_NextPurchaseNumber(benchmark::State& state) {
    data::Database& db = shared().db();
    // Company 1 and year 24-25 are fixed for every iteration, the same pair as the bare statement
    // below.
    for (auto _ : state) benchmark::DoNotOptimize(vouchers::nextPurchaseNumber(db, 1, "24-25"));
}

// Bare: the text maximum of the year's numbers, from their index.
void BM_NextPurchaseNumberBare(benchmark::State& state) {
    bench::BareStatement q(shared().db(),
                           "SELECT MAX(Vch) FROM Purchase WHERE Co_Code = ? AND Co_Year = ?");
    for (auto _ : state) q.run({1, "24-25"});
}

}  // namespace

// Timed on the wall clock, so time spent outside this thread's CPU counts too.
BENCHMARK(BM_SavePurchase50Lines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveSalesBill50Lines)->Unit(benchmark::kMillisecond)->UseRealTime();
// Each pending-lot benchmark runs for company 2 first, then company 1.
BENCHMARK(BM_PendingLots)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PendingLotsBareGroupBy)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PendingLotsBareList)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindPendingLot)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FindPendingLotBare)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_NextPurchaseNumber)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_NextPurchaseNumberBare)->Unit(benchmark::kMicrosecond)->UseRealTime();
