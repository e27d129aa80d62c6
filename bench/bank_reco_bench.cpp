// Bank reconciliation: proposing matches for a statement of 5,000 lines against a year's bank
// book of 20,000 rows (reading both and proposing, as the window opens), beside the bare
// indexed join of the lines to the rows on reference and amount.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "bench_support.h"
#include "data/schema.h"
#include "vouchers/bank_reco.h"

namespace {

using namespace quill;

constexpr int kRows = 20000;
constexpr int kLines = 5000;
// Account code of the BANK row inserted below; the book rows carry it as Cb_Code and the statement
// lines as Code_Ac.
constexpr qint64 kBank = 30;
const QDate kStart(2004, 4, 1);

// A year of bank vouchers of two rows each, and a statement that presents most of them: by
// cheque (3,000 lines), by amount only (1,400), deposits of a whole voucher (400), and 200
// charges the books do not hold.
class RecoBooks {
  public:
    RecoBooks() {
        bench::ensureApp();
        m_db = std::make_unique<data::Database>(
            data::ConnectionSpec::parse(m_dir.filePath("Quill.db")));
        data::Database& db = *m_db;
        data::ensureSchema(db);
        data::UnitOfWork work(db);
        db.exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Ac_Type) VALUES (30, 'BANK', 2, 6)");
        db.exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Ac_Type) VALUES (20, 'PARTY', 7, "
            "2)");
        // Two rows per voucher: rows 0 and 1 form voucher 1, rows 2 and 3 voucher 2, so both rows
        // of a voucher share a date and a receipt flag; every third voucher is a receipt.
        for (int i = 0; i < kRows; ++i) {
            const int vch = i / 2 + 1;
            const bool receipt = vch % 3 == 0;
            const QDate date = kStart.addDays((i / 2) % 360);
            // Example: i = 1 gives (1000 + 7919) * 100 = 891,900. For i below 20,000, i * 7919
            // stays under 160 million, inside an int.
            const qint64 amount = (1000 + (i * 7919) % 900000) * 100;  // raw ten-thousandths
            // Only payments carry a cheque number, 100000 + i, which the cheque lines of the
            // statement quote back as their reference.
            db.exec(
                "INSERT INTO Tran_Data (Co_Code, Co_Year, Type, Sign, Cb_Code, Vch_No, Vch, "
                "Vch_Date, Sr_No, Code_Ac, Chq_No, Vch_Amt) VALUES (1, '04-05', 'B', ?, 30, ?, ?, "
                "?, ?, 20, ?, ?)",
                {receipt ? "C" : "D", vch, QString::number(vch), data::dateValue(date), i % 2 + 1,
                 receipt ? QString() : QString::number(100000 + i), amount});
            // Kept so that the statement below is derived from the same dates and amounts.
            m_rows.push_back({i, vch, receipt, date, amount});
        }
        int line = 0;
        // The line count is raised before the insert, so Line_Id and Line_Key run from 1 to
        // kLines.
        auto add = [&](QDate date, qint64 amount, const QString& ref) {
            ++line;
            db.exec(
                "INSERT INTO Bank_Stmt (Line_Id, Co_Code, Code_Ac, Tr_Date, Narration, Ref_No, "
                "Amt, "
                "Line_Key) VALUES (?, 1, 30, ?, 'LINE', ?, ?, ?)",
                {line, data::dateValue(date), ref, amount, QString::number(line)});
        };
        // The limits compare against the number of lines written so far, not per kind: a deposit
        // is taken only while fewer than 400 lines exist, a cheque line while fewer than 3,400,
        // and the loop stops at 4,800 to leave 200 for charges.
        for (size_t i = 0; i < m_rows.size() && line < kLines - 200; ++i) {
            const auto& r = m_rows[i];
            // Payments leave the bank, so their lines are negative while the book amount stays
            // positive.
            const qint64 signedAmount = r.receipt ? r.amount : -r.amount;
            // Row i is even, so row i + 1 is the second row of the same receipt voucher; it is
            // folded into this line and then skipped by ++i.
            if (r.receipt && i % 2 == 0 && line < 400) {  // a deposit of both rows
                add(r.date.addDays(1), signedAmount + m_rows[i + 1].amount, QString());
                ++i;
            } else if (!r.receipt && line < 3400) {
                add(r.date.addDays(4), signedAmount, QString::number(100000 + r.i));
            } else if (i % 3 == 1) {
                add(r.date.addDays(2), signedAmount, QString());
            }
        }
        while (line < kLines) add(kStart.addDays(line % 360), -(59 + line) * 10000, QString());
        // All 25,000 inserts land in this one commit.
        work.commit();
    }
    data::Database& db() { return *m_db; }

  private:
    struct Row {
        int i;
        int vch;
        bool receipt;
        QDate date;
        qint64 amount;
    };
    QTemporaryDir m_dir;
    std::unique_ptr<data::Database> m_db;
    std::vector<Row> m_rows;
};

RecoBooks& books() {
    // Built once, on the first call from either benchmark and before its timing loop, then shared
    // by both.
    static RecoBooks b;
    return b;
}

void BM_BankRecoPropose(benchmark::State& state) {
    data::Database& db = books().db();
    size_t proposals = 0;
    for (auto _ : state) {
        // The range covers every line: book dates reach day 359, and the latest line date is 359 +
        // 4 = 363.
        const auto view = vouchers::loadReco(db, 1, kBank, kStart, kStart.addDays(364));
        proposals = view.proposals.size();
        benchmark::DoNotOptimize(proposals);
    }
    // Set once after the loop, so proposals holds the count of the last iteration.
    state.counters["lines"] = kLines;
    state.counters["rows"] = kRows;
    state.counters["proposals"] = double(proposals);
}

void BM_BankRecoBareJoin(benchmark::State& state) {
    data::Database& db = books().db();
    // Joins on company, bank, reference and amount only; ABS lets the negative payment lines meet
    // their positive Vch_Amt.
    bench::BareStatement join(
        db,
        "SELECT s.Line_Id, t.Vch_No, t.Sr_No FROM Bank_Stmt s JOIN Tran_Data t ON t.Co_Code = "
        "s.Co_Code AND t.Cb_Code = s.Code_Ac AND t.Chq_No = s.Ref_No AND t.Vch_Amt = ABS(s.Amt) "
        "WHERE s.Co_Code = ? AND s.Code_Ac = ?");
    int found = 0;
    // run returns the number of rows read, here the matched pairs.
    for (auto _ : state) found = join.run({1, kBank});
    state.counters["pairs"] = found;
}

}  // namespace

BENCHMARK(BM_BankRecoPropose)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BankRecoBareJoin)->Unit(benchmark::kMillisecond)->UseRealTime();
