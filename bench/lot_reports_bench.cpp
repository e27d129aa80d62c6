// The lot and consignment reports of company 1 of the benchmark books over everything (every
// lot, consignment and party of the year), each from the request to its document made and
// its first page laid out, beside the bare SQL that computes the same figures: one statement
// prepared once, values bound, every value of every row read by position.
//
//   LOTTRACE   every movement of every lot, with the running chests and kg in hand
//   PGWISESUM  the sales per party and garden: bills, chests, net kg and amount
//   ITEM       the item master list
//   CONSIGN    the consignment ledger: every movement of the consignments' chests
//   CTOS       consignment to sale: the sales and returns of the consignments' lots

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "reports/report_document.h"
#include "reports/report_run.h"

namespace {

using namespace quill;

struct Books {
    bench::BenchDatabase base;
    app::LoginInfo login = base.login(1);
    QString firstLot, lastLot;                  // every lot of the company
    QString firstConsignment, lastConsignment;  // every consignment of the year

    Books() {
        data::Database& db = base.db();
        const auto lots = db.rows(
            "SELECT MIN(It_Code), MAX(It_Code) FROM Item_Mast WHERE Co_Code = ?", {login.Co_Code});
        firstLot = data::text(lots.front().value(0));
        lastLot = data::text(lots.front().value(1));
        const auto consignments =
            db.rows("SELECT MIN(Vch), MAX(Vch) FROM Consignment WHERE Co_Code = ? AND Co_Year = ?",
                    {login.Co_Code, login.Co_Year});
        firstConsignment = data::text(consignments.front().value(0));
        lastConsignment = data::text(consignments.front().value(1));
    }
    reports::ReportRequest request(const QString& code) const {
        reports::ReportRequest r;
        r.code = code;
        r.Co_Code = login.Co_Code;
        r.Co_Year = login.Co_Year;
        r.fromDate = login.Op_Date;
        r.toDate = login.Cl_Date;
        r.reportDate = login.Cl_Date;
        r.itemFrom = firstLot;
        r.itemTo = lastLot;
        if (code == QLatin1String("PGWISESUM")) {
            r.codeFrom = QStringLiteral("1");
            r.codeTo = QStringLiteral("99999");
            r.allParties = true;
        } else {
            r.codeFrom = firstConsignment;
            r.codeTo = lastConsignment;
        }
        return r;
    }
};

Books& books() {
    static Books b;
    return b;
}

void wholeReport(benchmark::State& state, const QString& code) {
    Books& b = books();
    const reports::ReportRequest r = b.request(code);
    for (auto _ : state) {
        const reports::ReportRun run = reports::runReport(b.base.db(), r);
        if (!run.document) {
            state.SkipWithError(run.refusal.message.toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(run.document->page(0));
        state.counters["lines"] = double(run.document->lineCount());
    }
}

void BM_LotTrace(benchmark::State& state) { wholeReport(state, "LOTTRACE"); }
BENCHMARK(BM_LotTrace)->Unit(benchmark::kMillisecond);

// The same figures bare: every movement of the company's lots in one UNION ALL (the Part A/c.
// that brought a lot in found by one GROUP BY), each with its lot, party, garden, grade and
// the voucher that brought the lot in, in the report's order; the chests and kg in hand kept
// lot by lot.
void BM_LotTrace_Bare(benchmark::State& state) {
    Books& b = books();
    bench::BareStatement sql(
        b.base.db(),
        "SELECT x.Code_It, x.Typ, x.Sign, x.V_Date, x.V_Year, x.V_No, x.V_Vch, x.Chests, "
        "x.Short, x.Other, a.Ac_Name, i.It_Code, i.Per_Chest, i.Invoice, g.Gard_Name, "
        "d.Grad_Name, oc.Vch, op.Vch FROM ("
        "SELECT Co_Code, Code_It, 'OP' AS Typ, 1 AS Sign, PVch_Date AS V_Date, PCo_Year AS "
        "V_Year, 0 AS V_No, '' AS V_Vch, 0 AS Party_Ac, COALESCE(Op_Chest, 0) AS Chests, "
        "COALESCE(OP_Short, 0) AS Short, '' AS Other FROM Item_Mast WHERE Flag = 0 "
        "UNION ALL SELECT d.Co_Code, d.Code_It, 'PU', 1, h.Vch_Date, h.Co_Year, h.Vch_No, h.Vch, "
        "h.Code_Ac, d.Chest_Qty, COALESCE(d.Short_Qty, 0), '' FROM Purchase_Detl d JOIN "
        "Purchase h ON h.Co_Code = d.Co_Code AND h.Co_Year = d.Co_Year AND h.Vch_No = d.Vch_No "
        "UNION ALL SELECT d.Co_Code, d.Code_It, 'CN', 1, h.Arrival_Date, h.Co_Year, h.Vch_No, "
        "h.Vch, h.Code_Ac, d.Chest_Qty, COALESCE(d.T_Qty, 0), COALESCE(o.Vch, '') FROM "
        "Consignment_Detl d JOIN Consignment h ON h.Co_Code = d.Co_Code AND h.Co_Year = "
        "d.Co_Year AND h.Vch_No = d.Vch_No LEFT JOIN (SELECT Co_Code, New_Code_It, MIN(Vch) AS "
        "Vch FROM Cons_Detl_Part GROUP BY Co_Code, New_Code_It) o ON o.Co_Code = d.Co_Code AND "
        "o.New_Code_It = d.Code_It "
        "UNION ALL SELECT d.Co_Code, d.Code_It, 'SR', 1, h.Bill_Date, h.Co_Year, h.Bill_No, "
        "h.Vch, h.Code_Ac, d.Chest_Qty, COALESCE(d.Short_Qty, 0), '' FROM Sales_Return_Detl d "
        "JOIN Sales_Return h ON h.Co_Code = d.Co_Code AND h.Co_Year = d.Co_Year AND h.Bill_No = "
        "d.Bill_No "
        "UNION ALL SELECT d.Co_Code, d.Code_It, 'SL', -1, h.Bill_Date, h.Co_Year, h.Bill_No, "
        "h.Vch, h.Code_Ac, d.Chest_Qty, COALESCE(d.Short_Qty, 0), '' FROM Sales_Detl d JOIN "
        "Sales h ON h.Co_Code = d.Co_Code AND h.Co_Year = d.Co_Year AND h.Bill_No = d.Bill_No "
        "UNION ALL SELECT d.Co_Code, d.Code_It, 'PR', -1, h.Vch_Date, h.Co_Year, h.Vch_No, "
        "h.Vch, h.Code_Ac, d.Chest_Qty, COALESCE(d.Short_Qty, 0), '' FROM Purchase_Return_Detl "
        "d JOIN Purchase_Return h ON h.Co_Code = d.Co_Code AND h.Co_Year = d.Co_Year AND "
        "h.Vch_No = d.Vch_No "
        "UNION ALL SELECT d.Co_Code, d.Code_It, 'SD', -1, h.Vch_Date, h.Co_Year, h.Vch_No, "
        "h.Vch, 0, d.Chest_Qty, COALESCE(d.Short_Qty, 0), COALESCE(h.Con_Vch, '') FROM "
        "Stok_Aduj_Detl d JOIN Stok_Aduj h ON h.Co_Code = d.Co_Code AND h.Co_Year = d.Co_Year "
        "AND h.Vch_No = d.Vch_No "
        "UNION ALL SELECT p.Co_Code, p.Code_It, 'PA', -1, p.Vch_Date, p.Co_Year, p.Vch_No, "
        "COALESCE(NULLIF(s.Ac_No, ''), p.Vch), p.Code_Ac, p.Chest_Qty, COALESCE(p.T_Qty, 0), "
        "COALESCE(n.Vch, '') FROM Cons_Detl_Part p LEFT JOIN Con_Status s ON s.Co_Code = "
        "p.Co_Code AND s.Co_Year = p.Co_Year AND s.Vch_No = p.Vch_No LEFT JOIN Item_Mast m ON "
        "m.Co_Code = p.Co_Code AND m.Code_It = p.New_Code_It LEFT JOIN Consignment n ON "
        "n.Co_Code = m.Co_Code AND n.Co_Year = m.PCo_Year AND n.Vch_No = m.PVch_No"
        ") x JOIN Item_Mast i ON i.Co_Code = x.Co_Code AND i.Code_It = x.Code_It "
        "LEFT JOIN Acct_Mast a ON a.Code_Ac = x.Party_Ac "
        "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
        "LEFT JOIN Grad_Mast d ON d.Code_Grad = i.Code_Grad "
        "LEFT JOIN Consignment oc ON i.Category = 0 AND oc.Co_Code = i.Co_Code AND oc.Co_Year = "
        "i.PCo_Year AND oc.Vch_No = i.PVch_No "
        "LEFT JOIN Purchase op ON i.Category <> 0 AND op.Co_Code = i.Co_Code AND op.Co_Year = "
        "i.PCo_Year AND op.Vch_No = i.PVch_No "
        "WHERE x.Co_Code = ? AND i.It_Code >= ? AND i.It_Code <= ? "
        "ORDER BY i.It_Code, i.PVch_Date, x.Code_It, x.V_Date, x.Sign DESC, x.Typ, x.V_Vch");
    int rows = 0;
    for (auto _ : state) {
        qint64 lot = -1, chests = 0, kg = 0;
        rows = sql.run({b.login.Co_Code, b.firstLot, b.lastLot}, [&](const QSqlQuery& q) {
            if (q.value(0).toLongLong() != lot) {
                lot = q.value(0).toLongLong();
                chests = 0;
            }
            chests += q.value(2).toLongLong() * q.value(7).toLongLong();
            kg += q.value(12).toLongLong() * chests;
        });
        benchmark::DoNotOptimize(kg);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_LotTrace_Bare)->Unit(benchmark::kMillisecond);

void BM_PartyGardenSummary(benchmark::State& state) { wholeReport(state, "PGWISESUM"); }
BENCHMARK(BM_PartyGardenSummary)->Unit(benchmark::kMillisecond);

// The same figures bare: one GROUP BY of the year's sale lines by party and garden, the bills
// counted once each.
void BM_PartyGardenSummary_Bare(benchmark::State& state) {
    Books& b = books();
    bench::BareStatement sql(
        b.base.db(),
        "SELECT h.Code_Ac, a.Ac_Name, a.City, g.Gard_Name, COUNT(DISTINCT h.Co_Code || '/' || "
        "h.Co_Year || '/' || h.Bill_No), SUM(s.Chest_Qty), SUM(i.Per_Chest * s.Chest_Qty - "
        "COALESCE(s.Short_Qty, 0)), SUM(s.Amount) FROM Sales h JOIN Sales_Detl s ON s.Co_Code = "
        "h.Co_Code AND s.Co_Year = h.Co_Year AND s.Bill_No = h.Bill_No JOIN Item_Mast i ON "
        "i.Co_Code = s.Co_Code AND i.Code_It = s.Code_It LEFT JOIN Acct_Mast a ON a.Code_Ac = "
        "h.Code_Ac LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard WHERE h.Code_Ac >= ? AND "
        "h.Code_Ac <= ? AND h.Bill_Date >= ? AND h.Bill_Date <= ? GROUP BY h.Code_Ac, "
        "a.Ac_Name, a.City, g.Gard_Name ORDER BY h.Code_Ac, g.Gard_Name");
    int rows = 0;
    for (auto _ : state)
        rows =
            sql.run({1, 99999, data::dateValue(b.login.Op_Date), data::dateValue(b.login.Cl_Date)});
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PartyGardenSummary_Bare)->Unit(benchmark::kMillisecond);

void BM_ItemList(benchmark::State& state) { wholeReport(state, "ITEM"); }
BENCHMARK(BM_ItemList)->Unit(benchmark::kMillisecond);

// The same list bare: the company's lots in the range with their garden and grade names.
void BM_ItemList_Bare(benchmark::State& state) {
    Books& b = books();
    bench::BareStatement sql(
        b.base.db(),
        "SELECT i.It_Code, g.Gard_Name, d.Grad_Name, i.Invoice, i.Per_Chest, i.PVch_Date, "
        "i.Category, i.Rate FROM Item_Mast i LEFT JOIN Gard_Mast g ON g.Code_Gard = "
        "i.Code_Gard LEFT JOIN Grad_Mast d ON d.Code_Grad = i.Code_Grad WHERE i.Co_Code = ? "
        "AND i.It_Code >= ? AND i.It_Code <= ? ORDER BY i.It_Code, i.Code_It");
    int rows = 0;
    for (auto _ : state) rows = sql.run({b.login.Co_Code, b.firstLot, b.lastLot});
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ItemList_Bare)->Unit(benchmark::kMillisecond);

void BM_ConsignmentLedger(benchmark::State& state) { wholeReport(state, "CONSIGN"); }
BENCHMARK(BM_ConsignmentLedger)->Unit(benchmark::kMillisecond);

// The consignments of the range and the movements of their chests, bare: the lots received
// (with the Part A/c. that brought each in, one GROUP BY), the sales, returns and damage of
// their lots, and the Part A/c. that carried chests out (with the consignment they went
// into), each with its lot, garden and grade, in the ledger's order.
QString consignmentMovements(bool everyKind) {
    // The consignments of the range (k), joined in each branch.
    const QString k =
        " JOIN Consignment k ON k.Co_Code = ? AND k.Co_Year = ? AND k.Vch >= ? AND k.Vch <= ? ";
    const QString lots = k +
                         "JOIN Item_Mast i ON i.Co_Code = k.Co_Code AND i.PCo_Year = k.Co_Year AND "
                         "i.PVch_No = k.Vch_No AND i.Category = 0 ";
    const QString sales =
        "SELECT k.Vch_No AS H_No, k.Vch AS H_Vch, k.Arrival_Date AS H_Date, k.Code_Ac AS H_Ac, "
        "s.Co_Code, 1 AS Kind, b.Co_Year AS V_Year, b.Bill_No AS V_No, b.Vch AS V_Vch, "
        "b.Bill_Date AS V_Date, s.Code_It, s.Chest_Qty AS Chests, s.Short_Qty AS Short, s.Rate, "
        "s.Amount, s.sr_no AS Sr, NULL AS Other FROM Sales_Detl s" +
        lots +
        "AND i.Code_It = s.Code_It JOIN Sales b ON b.Co_Code = s.Co_Code AND b.Co_Year = "
        "s.Co_Year AND b.Bill_No = s.Bill_No WHERE s.Co_Code = k.Co_Code "
        "UNION ALL SELECT k.Vch_No, k.Vch, k.Arrival_Date, k.Code_Ac, s.Co_Code, 2, b.Co_Year, "
        "b.Bill_No, b.Vch, b.Bill_Date, s.Code_It, s.Chest_Qty, s.Short_Qty, s.Rate, s.Amount, "
        "s.sr_no, NULL FROM Sales_Return_Detl s" +
        lots +
        "AND i.Code_It = s.Code_It JOIN Sales_Return b ON b.Co_Code = s.Co_Code AND b.Co_Year = "
        "s.Co_Year AND b.Bill_No = s.Bill_No WHERE s.Co_Code = k.Co_Code";
    const QString others =
        " UNION ALL SELECT k.Vch_No, k.Vch, k.Arrival_Date, k.Code_Ac, s.Co_Code, 0, s.Co_Year, "
        "s.Vch_No, k.Vch, k.Arrival_Date, s.Code_It, s.Chest_Qty, s.T_Qty, 0, 0, s.Sr_No, o.Vch "
        "FROM Consignment_Detl s" +
        k +
        "AND s.Co_Code = k.Co_Code AND s.Co_Year = k.Co_Year AND s.Vch_No = k.Vch_No LEFT JOIN "
        "(SELECT Co_Code, New_Code_It, MIN(Vch) AS Vch FROM Cons_Detl_Part GROUP BY Co_Code, "
        "New_Code_It) o ON o.Co_Code = s.Co_Code AND o.New_Code_It = s.Code_It "
        "UNION ALL SELECT k.Vch_No, k.Vch, k.Arrival_Date, k.Code_Ac, s.Co_Code, 3, b.Co_Year, "
        "b.Vch_No, b.Vch, b.Vch_Date, s.Code_It, s.Chest_Qty, s.Short_Qty, s.Rate, s.Amount, "
        "s.sr_no, NULL FROM Stok_Aduj_Detl s" +
        lots +
        "AND i.Code_It = s.Code_It JOIN Stok_Aduj b ON b.Co_Code = s.Co_Code AND b.Co_Year = "
        "s.Co_Year AND b.Vch_No = s.Vch_No WHERE s.Co_Code = k.Co_Code "
        "UNION ALL SELECT k.Vch_No, k.Vch, k.Arrival_Date, k.Code_Ac, s.Co_Code, 4, s.Co_Year, "
        "s.Vch_No, s.Vch, s.Vch_Date, s.Code_It, s.Chest_Qty, s.T_Qty, 0, 0, s.Sr_No, n.Vch FROM "
        "Cons_Detl_Part s" +
        k +
        "AND s.Co_Code = k.Co_Code AND s.Co_Year = k.Co_Year AND s.Vch_No = k.Vch_No LEFT JOIN "
        "Item_Mast m ON m.Co_Code = s.Co_Code AND m.Code_It = s.New_Code_It LEFT JOIN "
        "Consignment n ON n.Co_Code = m.Co_Code AND n.Co_Year = m.PCo_Year AND n.Vch_No = "
        "m.PVch_No";
    return "SELECT x.H_No, x.H_Vch, x.H_Date, a.Ac_Name, x.Kind, x.V_Year, x.V_No, x.V_Vch, "
           "x.V_Date, x.Chests, x.Short, x.Rate, x.Amount, x.Other, i.It_Code, i.Per_Chest, "
           "g.Gard_Name, d.Grad_Name FROM (" +
           sales + (everyKind ? others : QString()) +
           ") x JOIN Item_Mast i ON i.Co_Code = x.Co_Code AND i.Code_It = x.Code_It LEFT JOIN "
           "Acct_Mast a ON a.Code_Ac = x.H_Ac LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
           "LEFT JOIN Grad_Mast d ON d.Code_Grad = i.Code_Grad ORDER BY x.H_No, CASE WHEN "
           "x.Kind = 0 THEN 0 ELSE 1 END, x.V_Date, x.Kind, x.V_Vch, x.Sr, i.It_Code";
}

// Reads the movements, summing the chests in and out and the net kg.
void bareMovements(benchmark::State& state, bool everyKind) {
    Books& b = books();
    bench::BareStatement sql(b.base.db(), consignmentMovements(everyKind));
    int rows = 0;
    for (auto _ : state) {
        qint64 in = 0, out = 0, kg = 0;
        QVariantList params;
        for (int branch = 0; branch < (everyKind ? 5 : 2); ++branch)
            params << b.login.Co_Code << b.login.Co_Year << b.firstConsignment << b.lastConsignment;
        rows = sql.run(params, [&](const QSqlQuery& q) {
            const qint64 n = q.value(9).toLongLong();
            (q.value(4).toInt() == 0 ? in : out) += n;
            kg += q.value(15).toLongLong() * n - q.value(10).toLongLong();
        });
        benchmark::DoNotOptimize(in - out + kg);
    }
    state.counters["rows"] = rows;
}

void BM_ConsignmentLedger_Bare(benchmark::State& state) { bareMovements(state, true); }
BENCHMARK(BM_ConsignmentLedger_Bare)->Unit(benchmark::kMillisecond);

void BM_ConsignmentToSale(benchmark::State& state) { wholeReport(state, "CTOS"); }
BENCHMARK(BM_ConsignmentToSale)->Unit(benchmark::kMillisecond);

void BM_ConsignmentToSale_Bare(benchmark::State& state) { bareMovements(state, false); }
BENCHMARK(BM_ConsignmentToSale_Bare)->Unit(benchmark::kMillisecond);

}  // namespace
