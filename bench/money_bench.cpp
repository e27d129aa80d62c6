/*
 * Times one Add save of a bank receipt with 50 buyer rows on shared benchmark books. The voucher
 * is built once from the books' lowest bank account and first 50 buyers. Each iteration gives it a
 * new code, clears its number and saves it. It then deletes it with the timing paused, so every
 * save meets books of the same size.
 */
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "data/money.h"
#include "vouchers/cash_bank.h"

using namespace quill;
using data::Money;

namespace {

// A 50-row bank receipt saved on the benchmark books, then deleted outside the timing.
void BM_SaveBankReceipt50Rows(benchmark::State& state) {
    bench::ensureApp();
    // Static, so the books are built once however many times the benchmark runs.
    static bench::BenchDatabase books;
    data::Database& db = books.db();
    const app::LoginInfo login = books.login(1);
    vouchers::CashBankVoucher v;
    v.Type = vouchers::kBankBook;
    v.Sign = vouchers::kReceipt;
    v.Vch_Date = QDate(login.Cl_Date.year(), 3, 20);
    v.Cb_Code = data::toInt(db.scalar("SELECT MIN(Code_Ac) FROM Acct_Mast WHERE Ac_Type = 6"));
    const auto buyers =
        db.rows("SELECT Code_Ac FROM Acct_Mast WHERE Ac_Type = 2 ORDER BY Code_Ac LIMIT 50");
    for (const auto& b : buyers) {
        vouchers::CashBankRow row;
        row.Code_Ac = data::toInt(b.value(0));
        row.Vch_Amt = Money::fromInt(1250);
        row.Chq_No = "123456";
        row.Vch_Desc = "AGAINST BILLS";
        v.rows.push_back(row);
    }
    // No bank or no buyer means no valid voucher to save, so the run is skipped before any timing.
    if (v.Cb_Code == 0 || v.rows.empty()) {
        state.SkipWithError("the books have no bank or no buyers");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        v.Vch = QString("BR%1").arg(++n);
        v.Vch_No = 0;
        const auto r = vouchers::saveCashBank(db, login, v, vouchers::CashBankMode::Add);
        state.PauseTiming();
        if (!r.ok())
            state.SkipWithError(r.error->message.toStdString().c_str());
        else if (vouchers::deleteCashBank(db, login, v.Type, v.Sign, r.saved.Vch_No))
            state.SkipWithError("delete failed");
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_SaveBankReceipt50Rows)->Unit(benchmark::kMillisecond)->UseRealTime();
