// The account books on the generated books: one party's general ledger for the year and the
// cash book for a month, each from the request to its first page laid out (what the preview
// shows first), side by side with the bare SQL that computes the same figures.

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "ledger/posting.h"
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

// The same figures bare: the ledger's statement for each account of the party's main code,
// every value of every row read, the opening summed from the rows before the year and the
// year's debits and credits from the rest.
void BM_PartyLedgerYear_Bare(benchmark::State& state) {
    Books& b = books();
    data::Database& db = b.base.db();
    std::vector<qint64> accounts;
    const qint64 mcode =
        data::toInt(db.scalar("SELECT Mcode FROM Acct_Mast WHERE Code_Ac = ?", {b.party}));
    if (mcode > 0)
        for (const QSqlRecord& r :
             db.rows("SELECT Code_Ac FROM Acct_Mast WHERE Mcode = ? ORDER BY Code_Ac", {mcode}))
            accounts.push_back(data::toInt(r.value(0)));
    if (accounts.empty()) accounts.push_back(b.party);
    bench::BareStatement sql(
        db,
        "SELECT L.Code_Ac, A.Ac_Name, A.City, L.Vch_Date, L.Vch_No, L.Vch, L.Type, "
        "L.Co_Year, L.Sign, L.Amt, P.Ac_Name AS P_Name, L.Description, L.Description1, "
        "L.Bill_No, L.Bill_Date, L.Key "
        "FROM Ledr_Data L JOIN Acct_Mast A ON A.Code_Ac = L.Code_Ac "
        "LEFT JOIN Acct_Mast P ON P.Code_Ac = L.P_Code "
        "WHERE L.Co_Code = ? AND L.Code_Ac = ? AND L.Vch_Date <= ? "
        "ORDER BY L.Vch_Date, L.Vch_No, L.Type, L.Sign, L.Vch, L.Amt");
    int rows = 0;
    for (auto _ : state) {
        qint64 opening = 0, debit = 0, credit = 0;
        rows = 0;
        for (const qint64 account : accounts)
            rows += sql.run({b.login.Co_Code, account, data::dateValue(b.login.Cl_Date)},
                            [&](const QSqlQuery& q) {
                                const qint64 amt = q.value(9).toLongLong();
                                const bool dr = q.value(8).toInt() == ledger::kDebit;
                                if (data::toDate(q.value(3)) < b.login.Op_Date)
                                    opening += dr ? amt : -amt;
                                else
                                    (dr ? debit : credit) += amt;
                            });
        benchmark::DoNotOptimize(opening + debit + credit);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PartyLedgerYear_Bare)->Unit(benchmark::kMillisecond);

void BM_CashBookMonth(benchmark::State& state) {
    const Books& b = books();
    firstPage(state, b.request("CSBK", b.book, b.monthFrom, b.monthTo));
}
BENCHMARK(BM_CashBookMonth)->Unit(benchmark::kMillisecond);

// The same figures bare: the opening (every row before the month, and the opening entry)
// and the month's rows with the other party's name, every value read, receipts and payments
// summed.
void BM_CashBookMonth_Bare(benchmark::State& state) {
    Books& b = books();
    bench::BareStatement opening(
        b.base.db(),
        "SELECT SUM(Sign1 * Vch_Amt) FROM TRAN WHERE Co_Code = ? AND Cb_Code = ? "
        "AND Vch_Date < ? AND (Type = 8 OR Co_Year = ?)");
    bench::BareStatement entry(
        b.base.db(), "SELECT Op_Bal, Op_Sign FROM Acct_Opbl WHERE Co_Code = ? AND Code_Ac = ?");
    bench::BareStatement month(
        b.base.db(),
        "SELECT T.Src, T.Co_Year, T.Book, T.Sign, T.Vch_No, T.Vch, T.Vch_Date, T.Sign1, "
        "T.Chq_No, T.Vch_Amt, T.Vch_Desc, T.Vch_Desc1, P.Ac_Name AS P_Name "
        "FROM TRAN T LEFT JOIN Acct_Mast P ON P.Code_Ac = T.Code_Ac "
        "WHERE T.Co_Code = ? AND T.Cb_Code = ? AND T.Vch_Date >= ? AND T.Vch_Date <= ? "
        "AND (T.Type = 8 OR T.Co_Year = ?) "
        "ORDER BY T.Vch_Date, T.Src, T.Vch, T.Vch_No, T.Sr_No");
    for (auto _ : state) {
        qint64 in = 0, out = 0;
        opening.run({b.login.Co_Code, b.book, data::dateValue(b.monthFrom), b.login.Co_Year});
        entry.run({b.login.Co_Code, b.book});
        month.run({b.login.Co_Code, b.book, data::dateValue(b.monthFrom),
                   data::dateValue(b.monthTo), b.login.Co_Year},
                  [&](const QSqlQuery& q) {
                      (q.value(7).toInt() > 0 ? in : out) += q.value(9).toLongLong();
                  });
        benchmark::DoNotOptimize(in - out);
    }
}
BENCHMARK(BM_CashBookMonth_Bare)->Unit(benchmark::kMillisecond);

}  // namespace
