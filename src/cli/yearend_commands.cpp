/*
 * Adds "year-end" and "merge". yearEnd parses the company, the year and the stock rate, which
 * defaults to Effective, and then calls runYearEnd. It prints the result's message and warns on
 * the error stream about each lot valued at 0 for lack of a rate. merge parses a company and two
 * account codes, checks that the company exists and calls mergeCodes. Exit codes are 2 for bad
 * arguments, 1 for a refused or failed operation and 0 for success.
 */
#include "app/code_merge.h"
#include "app/companies.h"
#include "cli/commands.h"
#include "data/database.h"
#include "yearend/year_end.h"

namespace quill::cli {

namespace {

const char* kYearEndUsage = "usage: year-end --company N --year YY-YY [--rate effective|master]";
const char* kMergeUsage = "usage: merge --company N FROM INTO";

int yearEnd(CommandContext& ctx) {
    int company = 0;
    QString year;
    auto rate = vouchers::StockRate::Effective;
    for (int i = 0; i < ctx.args.size(); ++i) {
        const QString& a = ctx.args[i];
        const bool hasValue = i + 1 < ctx.args.size();
        if (a == "--company" && hasValue) {
            // A non-numeric value gives 0 here, which the company <= 0 test after the loop
            // rejects.
            company = ctx.args[++i].toInt();
        } else if (a == "--year" && hasValue) {
            year = ctx.args[++i];
        } else if (a == "--rate" && hasValue) {
            // The comparison ignores case, so "MASTER" also selects Master.
            const QString r = ctx.args[++i].toLower();
            if (r == "master") {
                rate = vouchers::StockRate::Master;
            } else if (r != "effective") {
                ctx.err << "--rate is effective or master, not " << ctx.args[i] << "\n";
                return 2;
            }
        } else {
            ctx.err << "Unknown option: " << a << "\n" << kYearEndUsage << "\n";
            return 2;
        }
    }
    // The year is checked only for being non-empty; runYearEnd receives it as typed.
    if (company <= 0 || year.isEmpty()) {
        ctx.err << kYearEndUsage << "\n";
        return 2;
    }
    const auto outcome = yearend::runYearEnd(ctx.db, company, year, rate);
    if (!outcome.ok) {
        ctx.err << "The year end was not written; nothing has changed.\n" << outcome.error << "\n";
        return 1;
    }
    if (!outcome.nextYearFound) ctx.out << yearend::texts::kNoNextYear << "\n";
    ctx.out << outcome.message() << "\n";
    // Lots without a rate are warnings only; the exit code stays 0.
    for (const auto& lot : outcome.stock.withoutRate)
        ctx.err << "  no rate, valued 0: lot " << lot.Code_It << " " << lot.It_Code.trimmed()
                << " (" << lot.chests << " chests)\n";
    return 0;
}

int merge(CommandContext& ctx) {
    int company = 0;
    QStringList codes;
    for (int i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] == "--company" && i + 1 < ctx.args.size()) {
            company = ctx.args[++i].toInt();
        } else if (!ctx.args[i].startsWith("--")) {
            codes << ctx.args[i];
        } else {
            ctx.err << "Unknown option: " << ctx.args[i] << "\n" << kMergeUsage << "\n";
            return 2;
        }
    }
    bool fromOk = false, intoOk = false;
    // value() returns an empty string for a missing entry, so toLongLong clears the ok flag rather
    // than reading out of range.
    const qint64 from = codes.value(0).toLongLong(&fromOk);
    const qint64 into = codes.value(1).toLongLong(&intoOk);
    if (company <= 0 || codes.size() != 2 || !fromOk || !intoOk) {
        ctx.err << kMergeUsage << "\n";
        return 2;
    }
    // The company is only checked to exist. mergeCodes takes just the two codes and acts on every
    // company.
    if (!app::companyExists(ctx.db, company)) {
        ctx.err << "There is no company " << company << "\n";
        return 2;
    }
    const auto outcome = app::mergeCodes(ctx.db, from, into);
    if (outcome.refusal) {
        // onExisting tells which code the refusal is about: from when true, into otherwise.
        ctx.err << outcome.refusal->message << " (" << (outcome.refusal->onExisting ? from : into)
                << ")\n";
        return 1;
    }
    if (!outcome.ok) {
        ctx.err << outcome.error << "\n";
        return 1;
    }
    ctx.out << app::merge_texts::kDone << ": " << from << " merged into " << into << "\n";
    return 0;
}

}  // namespace

void registerYearEndCommands() {
    registerCommand("year-end",
                    "year-end --company N --year YY-YY [--rate effective|master]  carry the "
                    "closing stock into the next year",
                    yearEnd);
    registerCommand("merge", "merge --company N FROM INTO  merge one account code into another",
                    merge);
}

}  // namespace quill::cli
