// Bank reconciliation from the command line: import a bank's statement, and show (or accept)
// the proposed matches of its lines to the bank book.

#include <QFileInfo>

#include "cli/commands.h"
#include "data/paths.h"
#include "vouchers/bank_reco.h"
#include "vouchers/bank_statement.h"

namespace quill::cli {

namespace {

// "--name VALUE" options and the rest, in order.
struct BankOptions {
    // Zero means "not given"; every command refuses a company of 0 or below.
    int company = 0;
    qint64 bank = 0;
    QString profile;
    QDate from, to;
    // -1 means "not given", so reconcile falls back to the setting; 0 is a real value.
    int days = -1;
    bool accept = false;
    QString addText;
    qint64 account = 0;
    qint64 deleteRule = 0;
    // Every word that is not a known option, including an unknown "--name", ends up here; each
    // command checks how many it expects.
    QStringList rest;
    QString error;
};

// Walks the arguments once, and each known option consumes its value through the value lambda. A
// bad value sets error but parsing goes on, so callers must test error first.
BankOptions parseBankOptions(const QStringList& args) {
    BankOptions o;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        // Advances i past the value, so the loop does not read that value again as an option.
        auto value = [&]() -> QString {
            // A missing value records the error and returns an empty string, which then fails
            // toInt or the date parse as well.
            if (i + 1 >= args.size()) {
                o.error = a + " needs a value";
                return {};
            }
            return args[++i];
        };
        bool ok = true;
        if (a == "--company")
            o.company = value().toInt(&ok);
        else if (a == "--bank")
            o.bank = value().toLongLong(&ok);
        else if (a == "--profile")
            o.profile = value();
        else if (a == "--days")
            o.days = value().toInt(&ok);
        else if (a == "--from" || a == "--to") {
            // Accepts dd-MM-yyyy first, then ISO; "01-04-2024" and "2024-04-01" give the same
            // date.
            const QString t = value();
            QDate d = QDate::fromString(t, "dd-MM-yyyy");
            if (!d.isValid()) d = QDate::fromString(t, Qt::ISODate);
            ok = d.isValid();
            (a == "--from" ? o.from : o.to) = d;
        } else if (a == "--accept")
            o.accept = true;
        else if (a == "--add")
            o.addText = value();
        else if (a == "--account")
            o.account = value().toLongLong(&ok);
        else if (a == "--delete")
            o.deleteRule = value().toLongLong(&ok);
        else
            o.rest << a;
        // Keeps only the first error, so a missing value is not overwritten by the "Bad value"
        // that follows from it.
        if (!ok && o.error.isEmpty()) o.error = "Bad value for " + a;
    }
    return o;
}

int importStatementCommand(CommandContext& ctx) {
    const char* usage =
        "usage: quillmere-cli import statement --company N --bank CODE [--profile NAME] FILE\n";
    const BankOptions o = parseBankOptions(ctx.args);
    // The file is the single word left over; a second word, or none, is a usage error.
    if (!o.error.isEmpty() || o.company <= 0 || o.bank <= 0 || o.rest.size() != 1) {
        if (!o.error.isEmpty()) ctx.err << o.error << "\n";
        ctx.err << usage;
        return 2;
    }
    const QString path = o.rest[0];
    std::optional<vouchers::BankProfile> profile;
    if (!o.profile.isEmpty()) {
        bool number = false;
        // A numeric --profile such as "3" is looked up by code, and anything else by name.
        const int code = o.profile.toInt(&number);
        profile = number ? vouchers::bankProfile(ctx.db, code)
                         : vouchers::bankProfileNamed(ctx.db, o.profile);
        if (!profile) {
            ctx.err << "There is no bank column profile " << o.profile << "\n";
            return 2;
        }
    } else {
        // Without --profile, a profile is chosen by the file's columns; if none fits, exit 1 and
        // nothing is imported.
        profile = vouchers::profileForFile(ctx.db, path);
        if (!profile) {
            ctx.err << QFileInfo(path).fileName()
                    << ": no bank column profile finds its columns; name one with --profile\n"
                    << "Nothing was imported from " << path << "\n";
            return 1;
        }
    }
    const auto r = vouchers::importStatement(ctx.db, o.company, o.bank, path, *profile);
    // An import fault ends with exit 1 and the statement that nothing was imported.
    if (!r.ok) {
        ctx.err << r.fault.text() << "\n"
                << "Nothing was imported from " << path << "\n";
        return 1;
    }
    ctx.out << "Read " << r.read << (r.read == 1 ? " line" : " lines") << " of "
            << QFileInfo(path).fileName() << " through the profile " << profile->Prof_Name << ": "
            << r.added << " added, " << r.already << " imported before\n";
    return 0;
}

int reconcileCommand(CommandContext& ctx) {
    const char* usage =
        "usage: quillmere-cli reconcile --company N --bank CODE [--from DATE] [--to DATE] "
        "[--days N] [--accept]\n";
    const BankOptions o = parseBankOptions(ctx.args);
    if (!o.error.isEmpty() || o.company <= 0 || o.bank <= 0 || !o.rest.isEmpty()) {
        if (!o.error.isEmpty()) ctx.err << o.error << "\n";
        ctx.err << usage;
        return 2;
    }
    vouchers::MatchOptions options;
    // --days given on the command line overrides the matching window from the settings file.
    options.days = o.days >= 0 ? o.days : vouchers::matchDaysSetting(ctx.folder.settingsFile());
    const auto view = vouchers::loadReco(ctx.db, o.company, o.bank, o.from, o.to, options);
    QHash<qint64, vouchers::StatementLine> lines;
    // Indexes the statement lines by Line_Id, because proposals name lines by id.
    for (const auto& l : view.lines) lines.insert(l.line.Line_Id, l.line);
    int accepted = 0;
    for (const vouchers::Proposal& p : view.proposals) {
        QStringList left, right;
        for (qint64 id : p.lines)
            left << lines[id].Tr_Date.toString("dd-MM-yyyy") + " " + lines[id].Amt.toString(2);
        std::vector<vouchers::BookRow> rows;
        // p.rows are indexes into view.rows; the chosen rows are copied out for matchLines.
        for (size_t i : p.rows) {
            rows.push_back(view.rows[i]);
            right << "voucher " + view.rows[i].Vch + " " +
                         view.rows[i].Vch_Date.toString("dd-MM-yyyy") + " " +
                         view.rows[i].Amt.toString(2);
        }
        // A Rule proposal offers a new voucher rather than existing book rows, and it is only
        // printed, never accepted here.
        if (p.kind == vouchers::ProposalKind::Rule) right << "a new voucher";
        ctx.out << left.join(", ") << " = " << right.join(", ") << ": " << p.reason << "\n";
        // With --accept, each non-Rule proposal is matched in turn; a failed match is not counted.
        if (o.accept && p.kind != vouchers::ProposalKind::Rule) {
            const auto m = vouchers::matchLines(ctx.db, o.company, o.bank, p.lines, rows, p.reason);
            if (m.ok()) ++accepted;
        }
    }
    int open = 0;
    // Counts lines whose Match_No is 0 in the view loaded before any acceptance, hence "before" in
    // the summary.
    for (const auto& l : view.lines) open += l.Match_No == 0;
    ctx.out << view.proposals.size() << " proposals; " << open << " of " << view.lines.size()
            << " statement lines unmatched before";
    if (o.accept) ctx.out << "; " << accepted << " matches accepted";
    ctx.out << "\n";
    return 0;
}

// The narration rules that propose an account for a statement line: listed, added, deleted.
int bankRulesCommand(CommandContext& ctx) {
    const char* usage =
        "usage: quillmere-cli bank rules --company N [--bank CODE] "
        "[--add TEXT --account CODE | --delete RULE]\n";
    const BankOptions o = parseBankOptions(ctx.args);
    // Whether --add was given is decided by isNull, not by the length of the text.
    const bool adding = !o.addText.isNull();
    // --add needs a positive --account and cannot be combined with --delete; with neither option,
    // the rules are only listed.
    if (!o.error.isEmpty() || o.company <= 0 || !o.rest.isEmpty() ||
        (adding && (o.account <= 0 || o.deleteRule > 0))) {
        if (!o.error.isEmpty()) ctx.err << o.error << "\n";
        ctx.err << usage;
        return 2;
    }
    if (adding) {
        vouchers::BankRule rule;
        rule.Cb_Code = o.bank;
        rule.Narr_Text = o.addText;
        rule.Code_Ac = o.account;
        const QString refused = vouchers::addBankRule(ctx.db, o.company, rule);
        if (!refused.isEmpty()) {
            ctx.err << refused << "\n";
            return 1;
        }
        ctx.out << "Rule " << rule.Rule_No << " added\n";
    } else if (o.deleteRule > 0) {
        vouchers::deleteBankRule(ctx.db, o.company, o.deleteRule);
        ctx.out << "Rule " << o.deleteRule << " deleted\n";
    }
    // Lists the rules after any change, for the company and for the bank when one is given; a
    // Cb_Code of 0 is shown as "every bank".
    for (const vouchers::BankRule& r : vouchers::bankRules(ctx.db, o.company, o.bank))
        ctx.out << r.Rule_No << "  " << (r.Cb_Code ? QString::number(r.Cb_Code) : "every bank")
                << "  \"" << r.Narr_Text << "\" -> " << r.Code_Ac << " " << r.Ac_Name << "\n";
    return 0;
}

}  // namespace

// The two-word names take precedence over a one-word command with the same first word when a call
// is dispatched.
void registerBankCommands() {
    registerCommand("import statement",
                    "import statement --company N --bank CODE [--profile NAME] FILE   a bank's "
                    "statement (.csv, .xlsx, .xls)",
                    importStatementCommand);
    registerCommand("reconcile",
                    "reconcile --company N --bank CODE [--from D] [--to D] [--days N] [--accept]"
                    "   proposed matches of the statement to the bank book",
                    reconcileCommand);
    registerCommand("bank rules",
                    "bank rules --company N [--bank CODE] [--add TEXT --account CODE | --delete "
                    "RULE]   the narration rules that propose an account",
                    bankRulesCommand);
}

}  // namespace quill::cli
