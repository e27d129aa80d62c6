// The report windows on the benchmark books, offscreen: the report form's own opening (built,
// shown and painted) and, from OK, the first page of the preview painted, for the statements a
// clerk opens most. The form's OK runs as the clerk presses it (its checks, the run, the
// preview); the party's ledger and the cash book, which need an account chosen through the
// form's help, run their request as OK does (the run, then the preview).
//
//   QT_QPA_PLATFORM=offscreen build/quill_window_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

#include "../bench_support.h"
#include "app/session.h"
#include "data/kept_stock.h"
#include "data/paths.h"
#include "data/schema.h"
#include "reports/report_document.h"
#include "reports/report_run.h"
#include "ui/forms/messages.h"
#include "ui/reports/frm_tran_rep.h"
#include "ui/reports/output/report_preview.h"
#include "vouchers/stock_valuation.h"

namespace {

using namespace quill;

struct Books {
    bench::BenchDatabase base;
    QTemporaryDir folderDir;
    data::DataFolder folder{folderDir.path()};
    app::Session session{base.db(), folder};
    qint64 party = 0;   // the sales party with the most ledger rows
    qint64 book = 0;    // the cash account with the most money rows
    QVariantList sale;  // a line of a sale of the year: Co_Code, Co_Year, Bill_No, sr_no
    qint64 shortKg = 10000;

    Books() {
        session.login() = base.login(1);
        data::Database& db = base.db();
        data::ensureSchema(db);  // books built by an earlier schema
        // QUILL_BENCH_NO_KEPT_STOCK=1: the books as before schema 15, every valuation fresh.
        if (qEnvironmentVariableIntValue("QUILL_BENCH_NO_KEPT_STOCK") == 1) {
            data::dropKeptStockTriggers(db);
            for (const QString& t : data::keptStockTables()) db.exec("DROP TABLE " + t);
        }
        const int co = session.login().Co_Code;
        party = data::toInt(db.scalar(
            "SELECT L.Code_Ac FROM Ledr_Data L JOIN Acct_Mast A ON A.Code_Ac = L.Code_Ac "
            "WHERE L.Co_Code = ? AND A.Ac_Type = 2 GROUP BY L.Code_Ac ORDER BY COUNT(*) DESC "
            "LIMIT 1",
            {co}));
        book = data::toInt(db.scalar(
            "SELECT T.Cb_Code FROM TRAN T JOIN Acct_Mast A ON A.Code_Ac = T.Cb_Code "
            "WHERE T.Co_Code = ? AND A.Ac_Type = 5 GROUP BY T.Cb_Code ORDER BY COUNT(*) DESC "
            "LIMIT 1",
            {co}));
        const app::LoginInfo& login = session.login();
        for (const QSqlRecord& line :
             db.rows("SELECT d.Co_Year, d.Bill_No, d.sr_no FROM Sales_Detl d JOIN Sales h ON "
                     "h.Co_Code = d.Co_Code AND h.Co_Year = d.Co_Year AND h.Bill_No = d.Bill_No "
                     "WHERE d.Co_Code = ? AND h.Bill_Date >= ? AND h.Bill_Date <= ? ORDER BY "
                     "d.Bill_No, d.sr_no LIMIT 1",
                     {co, data::dateValue(login.Op_Date), data::dateValue(login.Cl_Date)}))
            sale = {co, line.value(0), line.value(1), line.value(2)};
    }

    // A clerk's change of a sale of the year: a line's shortage, 1 kg more, then back. Its
    // triggers mark the kept closing stock.
    void changeStock() {
        if (sale.isEmpty()) {
            base.db().exec("UPDATE Kept_Stock SET Valid = 0");
            return;
        }
        base.db().exec(
            "UPDATE Sales_Detl SET Short_Qty = COALESCE(Short_Qty, 0) + ? WHERE Co_Code = ? AND "
            "Co_Year = ? AND Bill_No = ? AND sr_no = ?",
            QVariantList{shortKg} + sale);
        shortKg = -shortKg;
    }
};

Books& books() {
    static Books b;
    return b;
}

// Notes when a widget has been painted.
class PaintWatch : public QObject {
  public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }
};

template <class Done>
bool spin(Done done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 120000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

ui::ReportPreview* previewOf(QWidget* owner) {
    const auto found = owner->findChildren<ui::ReportPreview*>();
    return found.isEmpty() ? nullptr : found.front();
}

// Waits for the preview to paint its first page; true when it did.
bool firstPagePainted(QWidget* owner) {
    return spin([owner] {
        ui::ReportPreview* p = previewOf(owner);
        return p && p->paintedPages() >= 1;
    });
}

void closePreviews(QWidget* owner) {
    for (ui::ReportPreview* p : owner->findChildren<ui::ReportPreview*>()) delete p;
    QApplication::processEvents();
}

// Sets the form's controls for the benchmark: the receivable ageing's type, the balance
// sheet's profit transfer (all of it to account 5, a capital account of these books).
void prepare(ui::FrmTranRep& form, const QString& code) {
    if (code == QLatin1String("BLSHT")) {
        if (auto* grid = form.findChild<QTableWidget*>("MSF1")) {
            grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("5")));
            grid->setItem(0, 2, new QTableWidgetItem(QStringLiteral("100.00")));
        }
    }
    if (code == QLatin1String("OUTSTAND")) {
        if (auto* type = form.findChild<QComboBox*>("cmbType"))
            type->setCurrentIndex(type->count() - 1);  // Agening
    }
}

void BM_ReportFormOpen(benchmark::State& state, const char* code) {
    Books& b = books();
    ui::MessageRecorder recorder;
    for (auto _ : state) {
        auto* form = new ui::FrmTranRep(b.session, QString::fromLatin1(code));
        PaintWatch watch;
        form->installEventFilter(&watch);
        form->resize(1000, 700);
        form->show();
        if (!spin([&] { return watch.painted; })) state.SkipWithError("the form was not painted");
        state.PauseTiming();
        form->removeEventFilter(&watch);
        delete form;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["messages"] = recorder.messages().size();
}

// `comeToStock`: the final statements' stock is valued on the form first (the focus comes to
// the rate choice, as the keyboard path through the form goes), outside the timing.
// `stockChanged`: before each OK a sale of the year changes (Books::changeStock), outside the
// timing, so that the kept closing stock is marked before every run: the trial balance and
// balance sheet value the stock and keep it again; the stock statement values the lots of
// the part it reads.
void okToFirstPage(benchmark::State& state, const char* code, bool comeToStock,
                   bool stockChanged = false) {
    Books& b = books();
    ui::MessageRecorder recorder;
    auto form = std::make_unique<ui::FrmTranRep>(b.session, QString::fromLatin1(code));
    form->resize(1000, 700);
    form->show();
    spin([&] { return form->isVisible(); });
    QApplication::processEvents();
    prepare(*form, QString::fromLatin1(code));
    if (comeToStock) {
        if (auto* eff = form->findChild<QComboBox*>("cmb_Eff")) {
            eff->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
        }
    }
    const quint64 fresh = vouchers::freshStockValuationCount();
    for (auto _ : state) {
        if (stockChanged && !qEnvironmentVariableIsSet("QUILL_BENCH_NO_KEPT_STOCK")) {
            state.PauseTiming();
            b.changeStock();
            state.ResumeTiming();
        }
        form->ok();
        if (!firstPagePainted(form.get())) {
            state.SkipWithError(recorder.lastText().toStdString().c_str());
            break;
        }
        state.PauseTiming();
        state.counters["rows"] = previewOf(form.get())->document().rowCount();
        closePreviews(form.get());
        state.ResumeTiming();
    }
    state.counters["messages"] = recorder.messages().size();
    state.counters["fresh"] = benchmark::Counter(
        double(vouchers::freshStockValuationCount() - fresh), benchmark::Counter::kAvgIterations);
}

void BM_OkToFirstPage(benchmark::State& state, const char* code) {
    okToFirstPage(state, code, false);
}
void BM_OkToFirstPageStockValuedOnForm(benchmark::State& state, const char* code) {
    okToFirstPage(state, code, true);
}
void BM_OkToFirstPageAfterStockChange(benchmark::State& state, const char* code) {
    okToFirstPage(state, code, false, true);
}

// The run as OK makes it, then the preview as OK opens it.
void BM_RunToFirstPage(benchmark::State& state, const char* code) {
    Books& b = books();
    const app::LoginInfo& login = b.session.login();
    reports::ReportRequest r;
    r.code = QString::fromLatin1(code);
    r.variant = r.code == QLatin1String("LEDR") ? QStringLiteral("Main") : QString();
    r.Co_Code = login.Co_Code;
    r.Co_Year = login.Co_Year;
    r.account = r.code == QLatin1String("LEDR") ? b.party : b.book;
    r.fromDate = login.Op_Date;
    r.toDate = login.Cl_Date;
    QWidget owner;
    for (auto _ : state) {
        const reports::ReportRun run = reports::runReport(b.session.db(), r);
        if (!run.document) {
            state.SkipWithError(run.refusal.message.toStdString().c_str());
            break;
        }
        auto* preview = new ui::ReportPreview(run.document, QString::fromLatin1(code), &owner);
        preview->showMaximized();
        if (!firstPagePainted(&owner)) {
            state.SkipWithError("no page painted");
            break;
        }
        state.PauseTiming();
        state.counters["rows"] = run.document->rowCount();
        closePreviews(&owner);
        state.ResumeTiming();
    }
}

BENCHMARK_CAPTURE(BM_ReportFormOpen, TRBL, "TRBL")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReportFormOpen, BLSHT, "BLSHT")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReportFormOpen, LEDR, "LEDR")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReportFormOpen, CSBK, "CSBK")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReportFormOpen, STKS, "STKS")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReportFormOpen, OUTSTAND, "OUTSTAND")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OkToFirstPage, TRBL, "TRBL")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OkToFirstPage, BLSHT, "BLSHT")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OkToFirstPageStockValuedOnForm, TRBL, "TRBL")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OkToFirstPageStockValuedOnForm, BLSHT, "BLSHT")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OkToFirstPage, STKS, "STKS")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OkToFirstPageAfterStockChange, TRBL, "TRBL")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OkToFirstPageAfterStockChange, BLSHT, "BLSHT")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OkToFirstPageAfterStockChange, STKS, "STKS")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OkToFirstPage, OUTSTAND, "OUTSTAND")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RunToFirstPage, LEDR, "LEDR")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RunToFirstPage, CSBK, "CSBK")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
