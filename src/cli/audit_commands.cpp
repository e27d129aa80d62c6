/*
 * Defines the two administrative commands, audit verify and lock, and registerAuditCommands hands
 * them to the command registry. Each command reads its options from the context's arguments and
 * calls the data layer. It then writes the result to out or err and returns an exit code: 0 on
 * success, 1 when the data layer refuses or finds a fault, 2 on wrong usage.
 */
#include <QDate>

#include "app/companies.h"
#include "cli/commands.h"
#include "data/book_lock.h"
#include "data/database.h"
#include "data/edit_log.h"

namespace quill::cli {

namespace {

// audit verify: walks the edit log's hash chain; exit code 1 names the first row altered or
// removed.
int auditVerify(CommandContext& ctx) {
    // Any argument at all is a usage error (exit 2), and the log is not read.
    if (!ctx.args.isEmpty()) {
        ctx.err << "usage: audit verify\n";
        return 2;
    }
    const data::LogVerification v = data::verifyEditLog(ctx.db);
    (v.ok ? ctx.out : ctx.err) << v.message << "\n";
    return v.ok ? 0 : 1;
}

const char* kLockUsage = "usage: lock --company N --upto DD-MM-YYYY|none [--reason TEXT]";

// Tries the three formats in turn and returns the first valid date, or an invalid QDate when none
// parses; for example "2024-03-31" fails dd-MM-yyyy and then matches yyyy-MM-dd.
QDate lockDateArgument(const QString& text) {
    for (const char* f : {"dd-MM-yyyy", "yyyy-MM-dd", "dd/MM/yyyy"}) {
        const QDate d = QDate::fromString(text, f);
        if (d.isValid()) return d;
    }
    return QDate();
}

// lock: sets a company's "books locked up to" date. The tool is the administrator's: moving
// the date back (or "none") needs --reason, and is logged.
int lock(CommandContext& ctx) {
    data::LockChange change;
    change.administrator = true;
    bool haveDate = false;
    // Every option takes a value, so an option in the last position is a usage error.
    for (int i = 0; i < ctx.args.size(); ++i) {
        const QString& a = ctx.args[i];
        if (i + 1 >= ctx.args.size()) {
            ctx.err << kLockUsage << "\n";
            return 2;
        }
        const QString value = ctx.args[++i];
        if (a == "--company") {
            change.Co_Code = value.toInt();
        } else if (a == "--upto") {
            haveDate = true;
            // "none" leaves upto as an invalid QDate, which the rest of lock reads as "not
            // locked".
            if (value.compare("none", Qt::CaseInsensitive) != 0) {
                change.upto = lockDateArgument(value);
                if (!change.upto.isValid()) {
                    ctx.err << "--upto needs a date (DD-MM-YYYY) or none, not " << value << "\n";
                    return 2;
                }
            }
        } else if (a == "--reason") {
            change.reason = value;
        } else {
            ctx.err << "Unknown option: " << a << "\n" << kLockUsage << "\n";
            return 2;
        }
    }
    // A missing or non-numeric --company leaves the code at 0 or below; --upto must be given even
    // when its value is none.
    if (change.Co_Code <= 0 || !haveDate) {
        ctx.err << kLockUsage << "\n";
        return 2;
    }
    // setLockDate returns a text only when it refuses the change; that text goes to err with exit
    // 1.
    if (const auto refused = data::setLockDate(ctx.db, change)) {
        ctx.err << *refused << "\n";
        return 1;
    }
    if (change.upto.isValid())
        ctx.out << data::lockedMessage(change.upto) << " (company " << change.Co_Code << ")\n";
    else
        ctx.out << "The books of company " << change.Co_Code << " are not locked\n";
    return 0;
}

}  // namespace

void registerAuditCommands() {
    registerCommand("audit verify", "audit verify  check the edit log's chain of hashes",
                    auditVerify);
    registerCommand("lock",
                    "lock --company N --upto DD-MM-YYYY|none [--reason TEXT]  lock a company's "
                    "books up to a date",
                    lock);
}

}  // namespace quill::cli
