#include <QDir>

#include "cli/commands.h"
#include "data/database.h"
#include "ledger/backup.h"

namespace quill::cli {

namespace {

int backup(CommandContext& ctx) {
    if (ctx.args.size() != 1) {
        ctx.err << "usage: quillmere-cli backup FOLDER\n";
        return 2;
    }
    try {
        const auto s = ledger::writeBackup(ctx.db, ctx.args[0]);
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
                    "backup FOLDER                 write FOLDER/Quill.ini, a backup of the books",
                    backup);
    registerCommand("restore",
                    "restore FOLDER                replace the books by FOLDER/Quill.ini", restore);
}

}  // namespace quill::cli
