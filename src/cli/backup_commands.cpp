/*
 * Provides the backup and restore commands. backup with no --keep option writes one backup into
 * FOLDER. With any --keep option it runs the daily backup into a dated subfolder, checks it by
 * restoring it, and removes older backups by the keep rule. restore replaces the books from a
 * folder. Backup and database errors are caught and reported with exit 1; usage errors give 2.
 */
#include <QDir>

#include "cli/commands.h"
#include "data/database.h"
#include "ledger/backup.h"
#include "ledger/backup_rotation.h"

namespace quill::cli {

namespace {

const char* const kBackupUsage =
    "usage: quillmere-cli backup [--keep-daily N] [--keep-monthly N] FOLDER\n";

// The options of a daily backup: --keep-daily N (default 30), --keep-monthly N (default 12).
// False, with the usage told, when an option or its value is wrong.
bool parseKeepRule(CommandContext& ctx, ledger::KeepRule* keep, bool* daily, QString* folder) {
    *daily = false;
    // Words that are not --keep options are collected in order, and exactly one must remain as the
    // folder.
    QStringList rest;
    for (int i = 0; i < ctx.args.size(); ++i) {
        const QString& a = ctx.args[i];
        if (a != "--keep-daily" && a != "--keep-monthly") {
            rest << a;
            continue;
        }
        bool ok = false;
        // A missing value leaves ok false, so a trailing "--keep-daily" is refused rather than
        // read as 0.
        const int n = i + 1 < ctx.args.size() ? ctx.args[++i].toInt(&ok) : 0;
        // --keep-daily must be at least 1 while --keep-monthly may be 0, and both are capped at
        // 10000: "--keep-monthly 0" is accepted, "--keep-daily 0" is refused.
        const int least = a == "--keep-daily" ? 1 : 0;
        if (!ok || n < least || n > 10000) {
            ctx.err << "The option " << a << " needs a whole number of at least " << least << "\n"
                    << kBackupUsage;
            return false;
        }
        (a == "--keep-daily" ? keep->daily : keep->monthly) = n;
        *daily = true;
    }
    // A leftover word starting with "--" is an unknown option, so it is refused rather than taken
    // as the folder name.
    if (rest.size() != 1 || rest[0].startsWith("--")) {
        ctx.err << kBackupUsage;
        return false;
    }
    *folder = rest[0];
    return true;
}

// The daily backup: a dated folder, checked by restoring it, the run recorded, the keep rule
// applied. Non-zero when the new backup is not good.
int dailyBackup(CommandContext& ctx, const QString& root, const ledger::KeepRule& keep) {
    const auto r = ledger::runDailyBackup(ctx.db, root, keep, QDate::currentDate());
    ctx.out << ledger::backup_texts::kBackupDone << ": " << QDir::toNativeSeparators(r.written.file)
            << " (" << r.written.tables << " tables, " << r.written.rows << " rows)\n";
    if (r.good)
        ctx.out << "Checked: restored into a scratch database, every row came back\n";
    else
        ctx.err << "The new backup is damaged: " << r.fault << "\n";
    // Counts only the good backups that the rule kept, for the summary line.
    int good = 0;
    for (const auto& b : r.backups) {
        if (b.good) {
            if (b.kept) ++good;
        } else if (b.folder != ledger::datedFolder(root, QDate::currentDate())) {
            ctx.err << "Damaged backup: " << QDir::toNativeSeparators(b.folder) << ": " << b.fault
                    << "\n";
        }
    }
    for (const QString& f : r.removed) ctx.out << "Removed " << QDir::toNativeSeparators(f) << "\n";
    ctx.out << "Good backups kept: " << good << " (at most " << keep.daily << " daily and "
            << keep.monthly << " monthly)\n";
    // The exit code depends only on the new backup; damaged older backups are reported but still
    // give 0.
    return r.good ? 0 : 1;
}

int backup(CommandContext& ctx) {
    ledger::KeepRule keep;
    bool daily = false;
    QString folder;
    if (!parseKeepRule(ctx, &keep, &daily, &folder)) return 2;
    try {
        // Exceptions thrown inside dailyBackup are caught by the same handlers below.
        if (daily) return dailyBackup(ctx, folder, keep);
        const auto s = ledger::writeBackup(ctx.db, folder);
        ctx.out << ledger::backup_texts::kBackupDone << ": " << QDir::toNativeSeparators(s.file)
                << " (" << s.tables << " tables, " << s.rows << " rows)\n";
        return 0;
    } catch (const ledger::BackupError& e) {
        ctx.err << e.message() << "\n";
    } catch (const data::DbError& e) {
        ctx.err << ledger::backup_texts::kFailed << ": " << e.message() << "\n";
    }
    return 1;
}

int restore(CommandContext& ctx) {
    if (ctx.args.size() != 1) {
        ctx.err << "usage: quillmere-cli restore FOLDER\n";
        return 2;
    }
    try {
        const auto s = ledger::restoreBackup(ctx.db, ctx.args[0]);
        ctx.out << ledger::backup_texts::kRestoreDone << ": " << QDir::toNativeSeparators(s.file)
                << " (" << s.tables << " tables, " << s.rows << " rows)\n";
        // A restore that could not be verified is still a success (exit 0); only the note is
        // added.
        if (!s.verified) ctx.out << ledger::backup_texts::kNotVerified << "\n";
        return 0;
    } catch (const ledger::BackupError& e) {
        ctx.err << e.message() << "\nNothing was changed.\n";
    } catch (const data::DbError& e) {
        ctx.err << ledger::backup_texts::kFailed << ": " << e.message()
                << "\nNothing was changed.\n";
    }
    return 1;
}

}  // namespace

void registerBackupCommands() {
    registerCommand("backup",
                    "backup [--keep-daily N --keep-monthly N] FOLDER  write FOLDER/Quill.ini; with "
                    "--keep-*: the checked daily backup FOLDER/yyyy-MM-dd, older ones removed",
                    backup);
    registerCommand("restore",
                    "restore FOLDER                replace the books by FOLDER/Quill.ini", restore);
}

}  // namespace quill::cli
