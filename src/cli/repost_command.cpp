/*
 * Adds a "repost" command that rebuilds one company's ledger from its vouchers. chooseCompany
 * takes the company from --company N; with no option it takes the single entry that
 * openableCompanyYears returns when asked as the administrator. repost then runs the ledger
 * reposting with a callback that prints each step to the error stream. At the end it prints the
 * row count and the elapsed seconds. The exit code is 2 when no company can be chosen, 1 when
 * reposting fails and 0 on success.
 */
#include <QElapsedTimer>

#include "app/companies.h"
#include "cli/commands.h"
#include "data/database.h"
#include "ledger/reposting.h"

namespace quill::cli {

namespace {

const char* kUsage = "usage: repost [--company N]";

// The company to rebuild: --company N, or the only company of the database.
bool chooseCompany(CommandContext& ctx, int& company) {
    company = 0;
    for (int i = 0; i < ctx.args.size(); ++i) {
        bool ok = false;
        // A trailing "--company" with no value falls to the unknown-option branch, because the
        // bounds test fails.
        if (ctx.args[i] == "--company" && i + 1 < ctx.args.size()) {
            company = ctx.args[++i].toInt(&ok);
            // Only a positive integer moves on to the next argument. "--company x" or "--company
            // 0" falls through to the message and returns false.
            if (ok && company > 0) continue;
            ctx.err << "--company needs a company code, not " << ctx.args[i] << "\n";
        } else {
            ctx.err << "Unknown option: " << ctx.args[i] << "\n" << kUsage << "\n";
        }
        return false;
    }
    // The list is fetched even when a company is named, but it is used only when no --company was
    // given. With exactly one entry, that entry's Co_Code is chosen.
    app::LoginInfo administrator;
    administrator.Uid = app::LoginInfo::kAdministratorUid;
    administrator.Usr_Name = app::LoginInfo::kAdministratorName;
    const auto companies = app::openableCompanyYears(ctx.db, administrator);
    if (company != 0) {
        if (app::companyExists(ctx.db, company)) return true;
        ctx.err << "There is no company " << company << "\n";
        return false;
    }
    if (companies.size() == 1) {
        company = companies.front().Co_Code;
        return true;
    }
    ctx.err << (companies.empty() ? "The database has no company\n"
                                  : "The database has several companies: name one with "
                                    "--company N\n");
    return false;
}

int repost(CommandContext& ctx) {
    int company = 0;
    if (!chooseCompany(ctx, company)) return 2;
    QElapsedTimer clock;
    clock.start();
    const auto outcome =
        ledger::repostLedger(ctx.db, company, [&](int step, int steps, const QString& what) {
            ctx.err << "  step " << step << " of " << steps << ": " << what << "\n";
            // The flush makes each step appear while reposting is still running, not only once it
            // has finished.
            ctx.err.flush();
        });
    if (!outcome.ok) {
        ctx.err << ledger::reposting_texts::failure(outcome.error) << "\n";
        return 1;
    }
    ctx.out << ledger::reposting_texts::kDone << "\n";
    if (!ledger::lockNote(outcome).isEmpty()) ctx.out << ledger::lockNote(outcome) << "\n";
    // elapsed() is in milliseconds, so 2350 ms prints as 2.35 s.
    ctx.out << "  company " << company << ": " << outcome.rows << " ledger rows ("
            << clock.elapsed() / 1000.0 << " s)\n";
    return 0;
}

}  // namespace

void registerRepostCommand() {
    registerCommand("repost", "repost [--company N]  rebuild a company's ledger from its vouchers",
                    repost);
}

}  // namespace quill::cli
