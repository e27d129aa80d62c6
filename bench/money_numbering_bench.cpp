// The next shown number of a bank book and side and of the journals, as Add shows it, on
// company 1 of the benchmark books (2,500 bank receipts of 5,056 rows; 2,500 journals).

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "data/numbering.h"
#include "vouchers/cash_bank.h"
#include "vouchers/journal.h"

using namespace quill;

namespace {

bench::BenchDatabase& books() {
    bench::ensureApp();
    static bench::BenchDatabase db;
    return db;
}

// The kept series are written by the saves: books written before they existed get theirs with
// the first save of each, as here (a voucher saved and deleted again).
void keepTheSeries() {
    static bool kept = false;
    if (kept) return;
    kept = true;
    data::Database& db = books().db();
    const app::LoginInfo login = books().login(1);
    vouchers::CashBankVoucher v;
    v.Vch = vouchers::nextCashBankNumber(db, 1, login.Co_Year, "B", "C");
    v.Vch_Date = login.Cl_Date;
    v.Cb_Code = data::toInt(db.scalar("SELECT MIN(Code_Ac) FROM Acct_Mast WHERE Ac_Type = 6"));
    vouchers::CashBankRow row;
    row.Code_Ac = data::toInt(db.scalar("SELECT MIN(Code_Ac) FROM Acct_Mast WHERE Ac_Type = 2"));
    row.Vch_Amt = data::Money::fromInt(10);
    v.rows.push_back(row);
    const auto bank = vouchers::saveCashBank(db, login, v, vouchers::CashBankMode::Add);
    if (bank.ok()) vouchers::deleteCashBank(db, login, "B", "C", bank.saved.Vch_No);
    vouchers::JournalVoucher j;
    j.Vch = vouchers::nextJournalNumber(db, 1, login.Co_Year);
    j.Vch_Date = login.Cl_Date;
    j.Code = row.Code_Ac;
    j.rows.push_back({v.Cb_Code, {}, data::Money::fromInt(10), "", ""});
    const auto journal = vouchers::saveJournal(db, login, j, vouchers::JournalMode::Add);
    if (journal.ok()) vouchers::deleteJournal(db, login, journal.saved.Vch_No);
}

QString year() { return books().login(1).Co_Year; }

void BM_NextBankReceiptNumber(benchmark::State& state) {
    keepTheSeries();
    data::Database& db = books().db();
    const QString y = year();
    for (auto _ : state) benchmark::DoNotOptimize(vouchers::nextCashBankNumber(db, 1, y, "B", "C"));
}

// Before the kept series: every number of the book and side read and split.
void BM_NextBankReceiptNumberScan(benchmark::State& state) {
    data::Database& db = books().db();
    const QString y = year();
    for (auto _ : state)
        benchmark::DoNotOptimize(data::Max_Vch(db,
                                               "SELECT DISTINCT Vch FROM Tran_Data WHERE Co_Code = "
                                               "? AND Co_Year = ? AND Type = ? AND Sign = ?",
                                               {1, y, "B", "C"}));
}

// Bare: the text maximum of the book and side's numbers, from their index.
void BM_NextBankReceiptNumberBare(benchmark::State& state) {
    bench::BareStatement q(books().db(),
                           "SELECT MAX(Vch) FROM Tran_Data WHERE Co_Code = ? AND Co_Year = ? AND "
                           "Type = ? AND Sign = ?");
    const QString y = year();
    for (auto _ : state) q.run({1, y, "B", "C"});
}

void BM_NextJournalNumber(benchmark::State& state) {
    keepTheSeries();
    data::Database& db = books().db();
    const QString y = year();
    for (auto _ : state) benchmark::DoNotOptimize(vouchers::nextJournalNumber(db, 1, y));
}

void BM_NextJournalNumberBare(benchmark::State& state) {
    bench::BareStatement q(books().db(),
                           "SELECT MAX(Vch) FROM Trnj_Data WHERE Co_Code = ? AND Co_Year = ?");
    const QString y = year();
    for (auto _ : state) q.run({1, y});
}

}  // namespace

BENCHMARK(BM_NextBankReceiptNumber)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_NextBankReceiptNumberScan)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_NextBankReceiptNumberBare)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_NextJournalNumber)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_NextJournalNumberBare)->Unit(benchmark::kMicrosecond)->UseRealTime();
