/*
 * Adds "import vouchers", which reads one JSON file and passes its whole contents to
 * importVouchers. The user is told that nothing was imported when the import fails. On success the
 * command prints the importer's report lines and then a one-line summary of counts per voucher
 * kind. The exit code is 2 for a wrong argument count, 1 for an unreadable file or a failed
 * import, and 0 otherwise.
 */
#include "vouchers/voucher_import.h"

#include <QFile>

#include "cli/commands.h"

namespace quill::cli {

namespace {

int importVouchersCommand(CommandContext& ctx) {
    // Exactly one argument, the file path, is accepted.
    if (ctx.args.size() != 1) {
        ctx.err << "usage: quillmere-cli import vouchers FILE.json\n";
        return 2;
    }
    const QString path = ctx.args[0];
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ctx.err << "Cannot read " << path << ": " << file.errorString() << "\n";
        return 1;
    }
    const vouchers::ImportOutcome result = vouchers::importVouchers(ctx.db, file.readAll());
    if (!result.ok) {
        ctx.err << path << ": " << result.error << "\n"
                << "Nothing was imported from " << path << "\n";
        return 1;
    }
    // The report lines come before the summary line.
    for (const QString& line : result.report) ctx.out << line << "\n";
    ctx.out << "Imported " << result.purchases
            << (result.purchases == 1 ? " purchase" : " purchases") << " and " << result.sales
            << (result.sales == 1 ? " sales bill" : " sales bills");
    // The money and stock counts are added only when they are nonzero. For 2 purchases, 1 sale and
    // nothing else, the line is "Imported 2 purchases and 1 sales bill from f.json".
    if (result.moneyVouchers > 0)
        ctx.out << " and " << result.moneyVouchers
                << (result.moneyVouchers == 1 ? " bank, cash or journal voucher"
                                              : " bank, cash and journal vouchers");
    if (result.stockVouchers > 0)
        ctx.out << " and " << result.stockVouchers
                << (result.stockVouchers == 1 ? " stock damage or return"
                                              : " stock damages and returns");
    ctx.out << " from " << path << "\n";
    return 0;
}

}  // namespace

void registerVoucherImportCommand() {
    registerCommand("import vouchers",
                    "import vouchers FILE.json   post purchases, sales bills, bank, cash and "
                    "journal vouchers (one transaction)",
                    importVouchersCommand);
}

}  // namespace quill::cli
