// The account books on the generated books: one party's general ledger for the year and the
// cash book for a month, each from the request to its first page laid out (what the preview
// shows first), side by side with the bare SQL GROUP BY that sums the same rows.

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "reports/report_document.h"
#include "reports/report_run.h"

namespace {

using namespace quill;

struct Books {
    bench::BenchDatabase base;
    app::LoginInfo login = base.login(1);
    qint64 party = 0;  // the sales party with the most ledger rows
    qint64 book = 0;   // the cash account with the most money rows
    QDate monthFrom, monthTo;

    Books() {
        data::Database& db = base.db();
        party = data::toInt(db.scalar(
            "SELECT L.Code_Ac FROM Ledr_Data L JOIN Acct_Mast A ON A.Code_Ac = L.Code_Ac "
            "WHERE L.Co_Code = ? AND A.Ac_Type = 2 GROUP BY L.Code_Ac ORDER BY COUNT(*) DESC "
            "LIMIT 1",
            {login.Co_Code}));
        book = data::toInt(db.scalar(
            "SELECT T.Cb_Code FROM TRAN T JOIN Acct_Mast A ON A.Code_Ac = T.Cb_Code "
            "WHERE T.Co_Code = ? AND A.Ac_Type = 5 GROUP BY T.Cb_Code ORDER BY COUNT(*) DESC "
            "LIMIT 1",
            {login.Co_Code}));
        // The busiest month of the book.
        const QDate busiest = data::toDate(
            db.scalar("SELECT MIN(Vch_Date) FROM TRAN WHERE Co_Code = ? AND Cb_Code = ?",
                      {login.Co_Code, book}));
        monthFrom = QDate(busiest.year(), busiest.month(), 1);
        int most = -1;
        for (QDate m = login.Op_Date; m <= login.Cl_Date; m = m.addMonths(1)) {
            const int n = int(data::toInt(db.scalar(
                "SELECT COUNT(*) FROM TRAN WHERE Co_Code = ? AND Cb_Code = ? AND Vch_Date >= ? "
                "AND Vch_Date < ?",
                {login.Co_Code, book, data::dateValue(m), data::dateValue(m.addMonths(1))})));
            if (n > most) {
                most = n;
                monthFrom = m;
            }
        }
        monthTo = monthFrom.addMonths(1).addDays(-1);
    }
    reports::ReportRequest request(const QString& code, qint64 account, const QDate& from,
                                   const QDate& to) const {
        reports::ReportRequest r;
        r.code = code;
        r.variant = code == QLatin1String("LEDR") ? QStringLiteral("Main") : QString();
        r.Co_Code = login.Co_Code;
        r.Co_Year = login.Co_Year;
        r.account = account;
        r.fromDate = from;
        r.toDate = to;
        return r;
    }
};

Books& books() {
    static Books b;
    return b;
}

void firstPage(benchmark::State& state, const reports::ReportRequest& r) {
    data::Database& db = books().base.db();
    for (auto _ : state) {
        const reports::ReportRun run = reports::runReport(db, r);
        if (!run.document) state.SkipWithError(run.refusal.message.toStdString().c_str());
        benchmark::DoNotOptimize(run.document->page(0));
        state.counters["rows"] = double(run.document->rows().rows.size());
    }
}

void BM_PartyLedgerYear(benchmark::State& state) {
    const Books& b = books();
    firstPage(state, b.request("LEDR", b.party, b.login.Op_Date, b.login.Cl_Date));
}
BENCHMARK(BM_PartyLedgerYear)->Unit(benchmark::kMillisecond);

void BM_PartyLedgerYear_BareGroupBy(benchmark::State& state) {
    Books& b = books();
    bench::BareStatement sql(
        b.base.db(),
        "SELECT Sign, SUM(Amt), COUNT(*) FROM Ledr_Data WHERE Co_Code = ? AND Code_Ac = ? "
        "AND Vch_Date <= ? GROUP BY Sign");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            sql.run({b.login.Co_Code, b.party, data::dateValue(b.login.Cl_Date)}));
}
BENCHMARK(BM_PartyLedgerYear_BareGroupBy)->Unit(benchmark::kMillisecond);

void BM_CashBookMonth(benchmark::State& state) {
    const Books& b = books();
    firstPage(state, b.request("CSBK", b.book, b.monthFrom, b.monthTo));
}
BENCHMARK(BM_CashBookMonth)->Unit(benchmark::kMillisecond);

void BM_CashBookMonth_BareGroupBy(benchmark::State& state) {
    Books& b = books();
    // The opening (every row before the month) and the month's receipts and payments.
    bench::BareStatement sql(
        b.base.db(),
        "SELECT Vch_Date >= ?, Sign1, SUM(Vch_Amt), COUNT(*) FROM TRAN WHERE Co_Code = ? "
        "AND Cb_Code = ? AND Vch_Date <= ? AND (Type = 8 OR Co_Year = ?) "
        "GROUP BY Vch_Date >= ?, Sign1");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            sql.run({data::dateValue(b.monthFrom), b.login.Co_Code, b.book,
                     data::dateValue(b.monthTo), b.login.Co_Year, data::dateValue(b.monthFrom)}));
}
BENCHMARK(BM_CashBookMonth_BareGroupBy)->Unit(benchmark::kMillisecond);

}  // namespace
