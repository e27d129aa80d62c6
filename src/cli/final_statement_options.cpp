/*
 * Takes the final statements' options out of an argument list and sets them on a
 * FinalStatementOptions, leaving every other argument in order for the later parsers. Each option
 * is accepted as "--name value" or "--name=value". The first bad value stops the loop and returns
 * its message with `args` untouched. yesNo handles the options that take one of two letters.
 */
#include "cli/final_statement_options.h"

#include <map>

namespace quill::cli {

namespace {

// yesNo compares the trimmed, upper-cased value with the two letters and sets `into`; an empty
// return means accepted. For example, "--side d" becomes "D" and sets doubleSide to true. On a bad
// value `into` is left unchanged and the message names both choices.
QString yesNo(const QString& value, const char* option, bool& into, const char* yes,
              const char* no) {
    const QString v = value.trimmed().toUpper();
    if (v == QLatin1String(yes)) {
        into = true;
        return {};
    }
    if (v == QLatin1String(no)) {
        into = false;
        return {};
    }
    return QStringLiteral("Bad value for %1: %2 (use %3 or %4)").arg(option, value, yes, no);
}

}  // namespace

QString takeFinalStatementOptions(QStringList& args, reports::FinalStatementOptions& o) {
    static const QStringList names = {"--side",       "--group-wise",    "--closing-only",
                                      "--stock-rate", "--closing-stock", "--shape",
                                      "--shares",     "--schedule-from", "--schedule-to"};
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        QString a = args[i];
        QString value;
        // The split is at the first '=', and section(1) keeps any later '=' inside the value.
        if (a.startsWith("--") && a.contains('=')) {
            value = a.section('=', 1);
            a = a.section('=', 0, 0);
        } else if (names.contains(a)) {
            if (i + 1 >= args.size()) return "The option " + a + " needs a value";
            value = args[++i];
        }
        // Unrecognised arguments, including "--other=x", are kept in their original text for the
        // later parsers.
        if (!names.contains(a)) {
            rest << args[i];
            continue;
        }
        QString e;
        if (a == "--side") {
            e = yesNo(value, "--side", o.doubleSide, "D", "S");
        } else if (a == "--group-wise") {
            e = yesNo(value, "--group-wise", o.groupWise, "Y", "N");
        } else if (a == "--closing-only") {
            e = yesNo(value, "--closing-only", o.closingOnly, "Y", "N");
        } else if (a == "--shape") {
            e = yesNo(value, "--shape", o.tShape, "T", "I");
        } else if (a == "--stock-rate") {
            // "rate" selects MasterElseEffective, while "effective" and "master" select their
            // single sources.
            const QString v = value.trimmed().toLower();
            if (v == "rate")
                o.stockRate = reports::StockRateChoice::MasterElseEffective;
            else if (v == "effective")
                o.stockRate = reports::StockRateChoice::Effective;
            else if (v == "master")
                o.stockRate = reports::StockRateChoice::Master;
            else
                e = "Bad value for --stock-rate: " + value + " (use rate, effective or master)";
        } else if (a == "--closing-stock") {
            // A negative or unparsable amount is refused. The accepted one is rounded half-even to
            // two places, so 10.005 becomes 10.00.
            const auto m = data::Money::parse(value);
            if (!m || m->isNegative())
                e = "Bad amount for --closing-stock: " + value;
            else
                o.closingStock = m->roundHalfEven(2);
        } else if (a == "--shares") {
            // Clearing first makes a repeated --shares replace the earlier list. "101:60,102:40"
            // gives account 101 at 60 and account 102 at 40, and empty parts between commas are
            // skipped.
            o.shares.clear();
            for (const QString& part : value.split(',', Qt::SkipEmptyParts)) {
                bool ok = false;
                reports::ProfitShare s;
                s.Code_Ac = part.section(':', 0, 0).trimmed().toLongLong(&ok);
                const auto pct = data::Money::parse(part.section(':', 1));
                // A part needs a number before ':', a parsable percent after it and the ':'
                // itself; otherwise the whole option is refused.
                if (!ok || !pct || !part.contains(':')) {
                    e = "Bad share for --shares: " + part + " (use CODE:PERCENT)";
                    break;
                }
                s.percent = pct->roundHalfEven(2);
                o.shares.push_back(s);
            }
        } else if (a == "--schedule-from") {
            // The schedule bounds are only upper-cased here and not checked against any master.
            o.scheduleFrom = value.trimmed().toUpper();
        } else if (a == "--schedule-to") {
            o.scheduleTo = value.trimmed().toUpper();
        }
        if (!e.isEmpty()) return e;
    }
    // The caller's list is replaced only once every option has been accepted.
    args = rest;
    return {};
}

}  // namespace quill::cli
