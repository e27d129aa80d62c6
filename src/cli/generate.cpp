/*
 * Adds the `generate` command, which fills the database with synthetic trading books through
 * vouchers::generateTradingHouse. It reads each option into GeneratorOptions with bounds checks
 * and hooks a progress callback that writes to standard error. At the end it prints a summary of
 * the parties, masters and per-company voucher counts to standard output.
 */
#include <QElapsedTimer>

#include "cli/commands.h"
#include "data/database.h"
#include "vouchers/generator.h"

namespace quill::cli {

namespace {

// readNumber advances `i` past the value it reads and refuses anything below `min`. For example,
// "--vouchers -1" is refused against a minimum of 0, and a flag with no value after it is refused
// too.
bool readNumber(const QStringList& args, int& i, const QString& name, qint64 min, qint64& value,
                QTextStream& err) {
    if (i + 1 >= args.size()) {
        err << name << " needs a value\n";
        return false;
    }
    bool ok = false;
    value = args[++i].toLongLong(&ok);
    if (!ok || value < min) {
        err << name << " needs a whole number of at least " << min << ", not " << args[i] << "\n";
        return false;
    }
    return true;
}

int generate(CommandContext& ctx) {
    vouchers::GeneratorOptions options;
    for (int i = 0; i < ctx.args.size(); ++i) {
        const QString& a = ctx.args[i];
        qint64 value = 0;
        if (a == "--companies") {
            if (!readNumber(ctx.args, i, a, 1, value, ctx.err)) return 2;
            options.companies = int(value);
        } else if (a == "--vouchers") {
            if (!readNumber(ctx.args, i, a, 0, value, ctx.err)) return 2;
            options.vouchersPerCompany = int(value);
        } else if (a == "--years") {
            if (!readNumber(ctx.args, i, a, 1, value, ctx.err)) return 2;
            // The year count has an upper bound as well: --years 51 is refused.
            if (value > 50) {
                ctx.err << "--years needs a whole number of at most 50, not " << value << "\n";
                return 2;
            }
            options.years = int(value);
        } else if (a == "--seed") {
            if (!readNumber(ctx.args, i, a, 0, value, ctx.err)) return 2;
            // The seed is at least 0 here, so the cast to quint64 keeps its value. It is echoed in
            // the summary.
            options.seed = quint64(value);
        } else if (a == "--gst") {
            options.gst = true;
        } else if (a == "--year") {
            // The opening year must be 1990 or later.
            if (!readNumber(ctx.args, i, a, 1990, value, ctx.err)) return 2;
            options.openingYear = int(value);
        } else {
            ctx.err
                << "Unknown option: " << a << "\n"
                << "usage: generate [--companies N] [--vouchers N] [--years N] [--seed S] [--year "
                   "YYYY] [--gst]\n";
            return 2;
        }
    }
    QElapsedTimer clock;
    clock.start();
    qint64 lastShown = 0;
    // Progress is printed at most once every 2000 ms, but the final call where done equals total
    // always prints. The '\r' reuses one line, and the flush is needed because no newline follows.
    // The lambda captures by reference, so it is only valid while generateTradingHouse runs.
    options.progress = [&](qint64 done, qint64 total) {
        if (clock.elapsed() - lastShown < 2000 && done != total) return;
        lastShown = clock.elapsed();
        ctx.err << "  " << done << " of " << total << " vouchers\r";
        ctx.err.flush();
    };
    const auto summary = vouchers::generateTradingHouse(ctx.db, options);
    // The newline ends the '\r' progress line so later error output starts on a fresh line.
    ctx.err << "\n";
    ctx.out << "Generated into " << ctx.db.spec().display() << " (seed " << options.seed << ", "
            << clock.elapsed() / 1000.0 << " s)\n"
            << "  parties: " << summary.purchaseParties << " purchase, " << summary.salesParties
            << " sales, " << summary.brokers << " brokers; " << summary.gardens << " gardens, "
            << summary.grades << " grades\n";
    for (const auto& c : summary.companies)
        ctx.out << "  company " << c.Co_Code << " year " << c.Co_Year << ": " << c.purchases
                << " purchases (" << c.lots << " lots), " << c.sales << " sales bills, "
                << c.moneyVouchers << " bank, cash and journal vouchers, " << c.consignments
                << " consignments with their account sales\n";
    return 0;
}

}  // namespace

void registerGenerateCommand() {
    registerCommand(
        "generate",
        "generate [--companies N] [--vouchers N] [--years N] [--seed S] [--year YYYY] [--gst]  "
        "synthetic books (with --years N each year closed by the year end; --gst: under the goods "
        "and services tax)",
        generate);
}

}  // namespace quill::cli
