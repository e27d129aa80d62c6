/*
 * Adds "stock check" and "stock rebuild". Both commands compare or reset the kept stock balance of
 * each lot against the balance worked out from the vouchers. companyOf turns the arguments into a
 * company code, with 0 meaning every company and -1 meaning bad arguments, which both commands
 * turn into exit code 2. check prints one line per differing lot and returns 1 when any lot
 * differs, so a script can test the result. rebuild reports how many lots it set.
 */
#include "cli/commands.h"
#include "vouchers/stock_balance.h"

namespace quill::cli {

namespace {

// "--company N" or nothing (every company); -1 when the arguments are wrong.
int companyOf(const QStringList& args, QTextStream& err, const char* usage) {
    if (args.isEmpty()) return 0;
    bool ok = false;
    // Only exactly "--company N" is accepted. With any other shape, ok stays false and the usage
    // is printed. "--company 3" gives 3, while "--company x" or "--company -2" gives -1.
    const int company = args.size() == 2 && args[0] == "--company" ? args[1].toInt(&ok) : 0;
    if (!ok || company <= 0) {
        err << "usage: quillmere-cli " << usage << "\n";
        return -1;
    }
    return company;
}

QString describe(const std::optional<vouchers::LotBalance>& b) {
    // "none" means that side has no balance for the lot.
    if (!b) return "none";
    return QString("in %1, out %2, shortage in %3, out %4")
        .arg(b->Chest_In)
        .arg(b->Chest_Out)
        .arg(b->Short_In.toString(1), b->Short_Out.toString(1));
}

int check(CommandContext& ctx) {
    const int company = companyOf(ctx.args, ctx.err, "stock check [--company N]");
    if (company < 0) return 2;
    const auto differences = vouchers::checkStockBalance(ctx.db, company);
    for (const vouchers::StockDifference& d : differences) {
        // The company and lot come from the kept balance, or from the voucher balance when the lot
        // has no kept one.
        const vouchers::LotBalance& lot = d.kept ? *d.kept : *d.fromVouchers;
        ctx.out << "company " << lot.Co_Code << ", lot " << lot.Code_It << ": kept "
                << describe(d.kept) << "; vouchers " << describe(d.fromVouchers) << "\n";
    }
    if (differences.empty()) {
        ctx.out << "The stock balance of every lot agrees with the vouchers\n";
        return 0;
    }
    ctx.out << differences.size() << (differences.size() == 1 ? " lot differs" : " lots differ")
            << "; \"stock rebuild\" sets them from the vouchers\n";
    return 1;
}

int rebuild(CommandContext& ctx) {
    const int company = companyOf(ctx.args, ctx.err, "stock rebuild [--company N]");
    if (company < 0) return 2;
    // The count is the number of lots that were set; the wording switches to "lot was" when it is
    // 1.
    const int mended = vouchers::rebuildStockBalance(ctx.db, company);
    ctx.out << "Rebuilt the stock balance from the vouchers: " << mended
            << (mended == 1 ? " lot was" : " lots were") << " set right\n";
    return 0;
}

}  // namespace

void registerStockCommands() {
    registerCommand("stock check",
                    "stock check [--company N]     compare the stock balance with the vouchers",
                    check);
    registerCommand("stock rebuild",
                    "stock rebuild [--company N]   set the stock balance from the vouchers",
                    rebuild);
}

}  // namespace quill::cli
