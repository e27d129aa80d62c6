/*
 * Adds the `report` command. The arguments pass through stages in a fixed order: takeMonthOption
 * rewrites --month, takeFinalStatementOptions and takeGardenOptions remove their own options, and
 * parse reads the rest into the raw strings of Options. fillRequest checks those strings and
 * builds a ReportRequest with the company, dates, variant, outstanding, edit-log and stock choices
 * and the destination; applyGardenOptions then adds the garden choices. The request is run,
 * through runBalanceSheet for BLSHT, and the result is rendered as text, CSV, XLSX or PDF to
 * standard output or a file. makeApplication uses wantsGraphics to start a QGuiApplication only
 * when a PDF will be painted.
 */
#include <QFile>
#include <QGuiApplication>
#include <QIODevice>

#include "app/companies.h"
#include "cli/commands.h"
#include "cli/final_statement_options.h"
#include "cli/garden_options.h"
#include "data/voucher_history.h"
#include "reports/final_statements.h"
#include "reports/outstanding_reports.h"
#include "reports/report_catalogue.h"
#include "reports/report_files.h"
#include "reports/report_run.h"
#include "reports/text_renderer.h"
#include "reports/trade_registers.h"
#include "ui/reports/output/report_print.h"

namespace quill::cli {

namespace {

using reports::ReportRequest;

// The same text is registered as the command's help.
const QString kUsage = QStringLiteral(
    "report CODE [OPTIONS] --format text|csv|pdf|xlsx [--out FILE]   produce a report "
    "(docs/reports.md)");
const QString kOptions = QStringLiteral(
    "options: --variant NAME, --company N --year YY-YY, --from DATE --to DATE or --as-on DATE,\n"
    "         --account N, --type N, --code-from N --code-to N, --report-date DATE\n"
    "         --choice NAME (Datewise, Partywise, ..., All, Type, Select), --due-days A,B,C,D,E,\n"
    "         --date-on D|B, --broker Y|N, --party N, --above-limit Y|N, --free-days N,\n"
    "         --credit-rate R, --debit-rate R, --per-days N,\n"
    "         --copies N (printed documents), --item-from CODE --item-to CODE,\n"
    "         --rate Effective|Master, --source Purc|Consig|All,\n"
    "         --kind RD|OGS|All (stock statement),\n"
    "         --age-days A,B,C,D --open-days N (stock ageing),\n"
    "         --user NAME --table NAME, --voucher BOOK --vch-no N (EDITLOG, the edit log;\n"
    "         BOOK: Purchase, Sales, Bank Receipt, ...: the whole history of one voucher),\n"
    "         --month MM-YYYY with --company N (a month's report: GSTR3B, GSTR1),\n"
    "         registers: --variant detail|summary --choice \"Party Wise\" (cmbType's texts)\n"
    "         (dates dd-mm-yyyy or yyyy-mm-dd)");

// The trimmed text is tried in three formats, so "01-04-2024", "2024-04-01" and "01/04/2024" all
// give 1 April 2024. An empty QDate means none matched.
QDate parseDate(const QString& text) {
    for (const char* f : {"dd-MM-yyyy", "yyyy-MM-dd", "dd/MM/yyyy"}) {
        const QDate d = QDate::fromString(text.trimmed(), QLatin1String(f));
        if (d.isValid()) return d;
    }
    return {};
}

// Every field holds the option's text as given. The numbers, dates and letters are checked later,
// in fillRequest and fillOutstanding.
struct Options {
    QString code;
    QString format;
    QString out;
    QString company;
    QString year;
    QString variant;
    QString from, to, asOn, reportDate;
    QString account, type, codeFrom, codeTo;
    // The outstanding, credit-limit, confirmation and interest choices.
    QString choice, dueDays, dateOn, broker, party, aboveLimit;
    QString freeDays, creditRate, debitRate, perDays;
    QString copies;
    QString itemFrom, itemTo, rate, source, kind;
    QString ageDays, openDays;  // stock ageing
    QString user, table;        // the edit log
    QString voucher, vchNo;     // the edit log of one voucher
};

// Reads the options; returns an error text, empty when they are in order.
QString parse(const QStringList& args, Options& o) {
    // Mapping each option to a member pointer lets one loop store any valued option through
    // o.*(pointer).
    const std::map<QString, QString Options::*> valued = {{"--format", &Options::format},
                                                          {"--out", &Options::out},
                                                          {"--company", &Options::company},
                                                          {"--year", &Options::year},
                                                          {"--variant", &Options::variant},
                                                          {"--from", &Options::from},
                                                          {"--to", &Options::to},
                                                          {"--as-on", &Options::asOn},
                                                          {"--account", &Options::account},
                                                          {"--type", &Options::type},
                                                          {"--code-from", &Options::codeFrom},
                                                          {"--code-to", &Options::codeTo},
                                                          {"--report-date", &Options::reportDate},
                                                          {"--choice", &Options::choice},
                                                          {"--due-days", &Options::dueDays},
                                                          {"--date-on", &Options::dateOn},
                                                          {"--broker", &Options::broker},
                                                          {"--party", &Options::party},
                                                          {"--above-limit", &Options::aboveLimit},
                                                          {"--free-days", &Options::freeDays},
                                                          {"--credit-rate", &Options::creditRate},
                                                          {"--debit-rate", &Options::debitRate},
                                                          {"--per-days", &Options::perDays},
                                                          {"--copies", &Options::copies},

                                                          {"--item-from", &Options::itemFrom},
                                                          {"--item-to", &Options::itemTo},
                                                          {"--rate", &Options::rate},
                                                          {"--source", &Options::source},
                                                          {"--kind", &Options::kind},
                                                          {"--age-days", &Options::ageDays},
                                                          {"--open-days", &Options::openDays},
                                                          {"--user", &Options::user},
                                                          {"--table", &Options::table},
                                                          {"--voucher", &Options::voucher},
                                                          {"--vch-no", &Options::vchNo}};
    for (int i = 0; i < args.size(); ++i) {
        QString a = args[i];
        QString value;
        bool hasValue = false;
        // In the "--name=value" form the split is at the first '=', so the value may itself
        // contain '='.
        if (a.startsWith("--") && a.contains('=')) {
            value = a.section('=', 1);
            a = a.section('=', 0, 0);
            hasValue = true;
        }
        const auto it = valued.find(a);
        if (it == valued.end()) {
            // Any option still unknown here was not taken by the earlier stages either, so it is
            // refused. A bare word is the report code, upper-cased, and a second bare word is
            // refused.
            if (a.startsWith("--")) return "Unknown option " + a;
            if (!o.code.isEmpty()) return "Only one report code may be given";
            o.code = a.toUpper();
            continue;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) return "The option " + a + " needs a value";
            value = args[++i];
        }
        // A repeated option keeps its last value.
        o.*(it->second) = value;
    }
    if (o.code.isEmpty()) return "Name the report code";
    if (o.format.isEmpty()) return "Choose the output with --format text|csv|pdf|xlsx";
    if (!QStringList{"text", "csv", "pdf", "xlsx"}.contains(o.format))
        return "Unknown format " + o.format + "; use text, csv, pdf or xlsx";
    // Text and CSV may go to standard output, but PDF and XLSX are binary files and need --out.
    if ((o.format == "pdf" || o.format == "xlsx") && o.out.isEmpty())
        return "The " + o.format + " output needs --out FILE";
    return {};
}

// The company and year: as given, or the only one of the books.
QString chooseCompany(CommandContext& ctx, const Options& o, ReportRequest& r) {
    // Giving either --company or --year requires both.
    if (!o.company.isEmpty() || !o.year.isEmpty()) {
        bool ok = false;
        r.Co_Code = o.company.toInt(&ok);
        if (!ok || r.Co_Code <= 0) return "Give the company as --company N";
        r.Co_Year = o.year.trimmed();
        if (r.Co_Year.isEmpty()) return "Give the year as --year YY-YY";
        return {};
    }
    // With neither given, the books must hold exactly one company year. Zero rows or several rows
    // ask the user to choose.
    const auto rows =
        ctx.db.rows("SELECT Co_Code, Co_Year FROM Comp_Mast ORDER BY Co_Code, Op_Date");
    if (rows.size() != 1)
        return "Choose the company and year with --company N --year YY-YY (see quillmere-cli "
               "status)";
    r.Co_Code = int(data::toInt(rows.front().value(0)));
    r.Co_Year = data::text(rows.front().value(1)).trimmed();
    return {};
}

// The second choice (matched without regard to case), ageing limits, broker, party and
// interest boxes.
QString fillOutstanding(const Options& o, ReportRequest& r) {
    reports::OutstandingOptions& out = r.outstanding;
    // The choice starts as typed and is replaced by the report's own spelling when it matches
    // case-insensitively, so "partywise" becomes "Partywise".
    out.type = o.choice;
    for (const QString& c : reports::outstandingChoices(r.code, reports::effectiveVariant(r)))
        if (o.choice.compare(c, Qt::CaseInsensitive) == 0) out.type = c;
    if (!o.dueDays.isEmpty()) {
        const QStringList parts = o.dueDays.split(',');
        // Exactly five parts are needed, and the loop stops at the first one that does not parse.
        // "30,60,90" is refused.
        bool ok = parts.size() == 5;
        for (int i = 0; ok && i < 5; ++i) out.dueDays[size_t(i)] = parts[i].trimmed().toInt(&ok);
        if (!ok) return "Give --due-days as five numbers: 30,60,90,120,150";
    }
    if (!o.dateOn.isEmpty()) {
        const QString d = o.dateOn.trimmed().toUpper();
        if (d != "D" && d != "B") return "Give --date-on as D (due date) or B (bill date)";
        // Only the letter is kept: 'D' for the due date, 'B' for the bill date.
        out.dateOn = d.front();
    }
    // An empty option leaves `into` at its default. Otherwise only Y or N is accepted, in either
    // case.
    auto yes = [](const QString& text, const char* option, bool& into) -> QString {
        if (text.isEmpty()) return {};
        const QString t = text.trimmed().toUpper();
        if (t != "Y" && t != "N") return QStringLiteral("Give %1 as Y or N").arg(option);
        into = t == "Y";
        return {};
    };
    if (QString e = yes(o.broker, "--broker", out.withBroker); !e.isEmpty()) return e;
    if (QString e = yes(o.aboveLimit, "--above-limit", out.aboveLimit); !e.isEmpty()) return e;
    if (!o.party.isEmpty()) {
        bool ok = false;
        // This runs after fillRequest has stored --account in r.account, so --party overrides it
        // and also turns off all parties.
        r.account = o.party.toLongLong(&ok);
        if (!ok) return "Bad number for --party: " + o.party;
        out.allParties = false;
    }
    // The interest values are passed on as text without checks here.
    if (!o.freeDays.isEmpty()) out.freeDays = o.freeDays;
    if (!o.creditRate.isEmpty()) out.creditRate = o.creditRate;
    if (!o.debitRate.isEmpty()) out.debitRate = o.debitRate;
    if (!o.perDays.isEmpty()) out.perDays = o.perDays;
    return {};
}

QString fillRequest(CommandContext& ctx, const Options& o, const reports::ReportInfo& info,
                    ReportRequest& r) {
    r.code = o.code;
    if (const QString e = chooseCompany(ctx, o, r); !e.isEmpty()) return e;
    const auto company = app::loadCompany(ctx.db, r.Co_Code, r.Co_Year);
    if (!company)
        return QStringLiteral("There is no company %1 in the year %2")
            .arg(r.Co_Code)
            .arg(r.Co_Year);

    // The defaults come from the report's info, the company year's opening and closing dates and
    // today. --from, --to and --as-on below override them.
    const reports::ReportDates dates =
        reports::defaultDates(info, company->Op_Date, company->Cl_Date, QDate::currentDate());
    r.fromDate = dates.fromDate;
    r.toDate = dates.toDate;
    auto date = [](const QString& text, const char* option, QDate& into) -> QString {
        if (text.isEmpty()) return {};
        into = parseDate(text);
        return into.isValid() ? QString() : QStringLiteral("Bad date for %1: %2").arg(option, text);
    };
    if (QString e = date(o.from, "--from", r.fromDate); !e.isEmpty()) return e;
    if (QString e = date(o.to, "--to", r.toDate); !e.isEmpty()) return e;
    // --as-on is handled after --from and --to, so it wins and sets both ends to the one date.
    if (!o.asOn.isEmpty()) {
        if (QString e = date(o.asOn, "--as-on", r.fromDate); !e.isEmpty()) return e;
        r.toDate = r.fromDate;
    }
    // The report date is today unless --report-date gives another.
    r.reportDate = QDate::currentDate();
    if (QString e = date(o.reportDate, "--report-date", r.reportDate); !e.isEmpty()) return e;

    const auto variants = reports::reportVariants(r.code);
    r.variant = o.variant;
    // A variant is matched without regard to case ("main" is "Main").
    for (const reports::ReportVariant* v : variants)
        if (o.variant.trimmed().compare(QLatin1String(v->name).trimmed(), Qt::CaseInsensitive) == 0)
            r.variant = QLatin1String(v->name);
    // The effective variant is what fillOutstanding and registerChoices see below.
    r.variant = reports::effectiveVariant(r);

    auto number = [](const QString& text, const char* option, qint64& into) -> QString {
        if (text.isEmpty()) return {};
        bool ok = false;
        into = text.toLongLong(&ok);
        return ok ? QString() : QStringLiteral("Bad number for %1: %2").arg(option, text);
    };
    if (QString e = number(o.account, "--account", r.account); !e.isEmpty()) return e;
    if (QString e = number(o.type, "--type", r.accountType); !e.isEmpty()) return e;
    r.codeFrom = o.codeFrom;
    r.codeTo = o.codeTo;
    r.logUser = o.user;
    r.logTable = o.table;
    // Either edit-log voucher option needs both. The book must be known and the number must come
    // out positive.
    if (!o.voucher.isEmpty() || !o.vchNo.isEmpty()) {
        const data::VoucherBook* book = data::findVoucherBook(o.voucher);
        if (!book) {
            QStringList names;
            for (const data::VoucherBook& b : data::voucherBooks()) names << b.name;
            // The message lists every known book, joined by '|'.
            return "Give the voucher's book as --voucher " + names.join("|");
        }
        r.logVoucher = book->name;
        if (QString e = number(o.vchNo, "--vch-no", r.logVchNo); !e.isEmpty()) return e;
        if (r.logVchNo <= 0) return QStringLiteral("Give the voucher's number as --vch-no N");
    }
    if (QString e = fillOutstanding(o, r); !e.isEmpty()) return e;
    // The registers' second choice ("party wise" is "Party Wise"); an unknown one is refused.
    r.registerChoice = o.choice;
    // This is matched like the outstanding choice, using the register's list for the chosen
    // variant.
    for (const QString& c : reports::registerChoices(r.code, r.variant))
        if (o.choice.trimmed().compare(c, Qt::CaseInsensitive) == 0) r.registerChoice = c;
    if (!o.copies.isEmpty()) {
        qint64 copies = 0;
        if (QString e = number(o.copies, "--copies", copies); !e.isEmpty()) return e;
        r.copies = int(copies);
    }
    // This sets the default destination only. The printed-document and screen rules below override
    // it, so their order matters.
    r.destination =
        o.format == "xlsx" ? reports::Destination::ExcelFile : reports::Destination::TextFile;
    // A printed document offers no file: its text is what the printer is sent.
    if (o.format == "text" && !info.offersFiles) r.destination = reports::Destination::Printer;
    // Item codes are compared upper-cased.
    r.itemFrom = o.itemFrom.toUpper();
    r.itemTo = o.itemTo.toUpper();
    r.rateFlag = o.rate;
    if (!o.source.isEmpty()) r.stockSource = o.source;
    if (!o.kind.isEmpty()) r.stockKind = o.kind;
    if (!o.ageDays.isEmpty()) {
        const QStringList parts = o.ageDays.split(',');
        // Four numbers are required, strictly rising, with the first not negative. "30,60,90,180"
        // passes; "30,30,90,180" and "-1,60,90,180" are refused.
        bool ok = parts.size() == 4;
        for (int i = 0; ok && i < 4; ++i) r.ageDays[size_t(i)] = parts[i].trimmed().toInt(&ok);
        for (int i = 1; ok && i < 4; ++i) ok = r.ageDays[size_t(i)] > r.ageDays[size_t(i - 1)];
        if (!ok || r.ageDays[0] < 0) return "Give --age-days as four rising numbers: 30,60,90,180";
    }
    if (!o.openDays.isEmpty()) {
        bool ok = false;
        r.openDays = o.openDays.trimmed().toInt(&ok);
        // Open days must be a whole number of 0 or more.
        if (!ok || r.openDays < 0) return "Bad number for --open-days: " + o.openDays;
    }
    // "-" stands for standard output when no --out is given.
    r.filePath = o.out.isEmpty() ? QStringLiteral("-") : o.out;
    // A report for the screen and the printer only (the interest statement) gives its text
    // as the screen would show it; a printed document its printed bytes.
    if (!info.offersFiles && o.format == "text" && info.family != reports::ReportFamily::Documents)
        r.destination = reports::Destination::Screen;
    // Its CSV and PDF are of what the screen shows (the account sale's layout).
    if (!info.offersFiles && (o.format == "csv" || o.format == "pdf"))
        r.destination = reports::Destination::Screen;
    return {};
}

// Bytes to standard output as they are.
void writeOut(CommandContext& ctx, const QByteArray& bytes, bool latin1) {
    // The stream is flushed first so text it buffered appears before the raw bytes.
    ctx.out.flush();
    if (QIODevice* device = ctx.out.device()) {
        // Bytes are written to the device unchanged. Without a device, the stream's string gets
        // them decoded as Latin-1 for text output or as UTF-8 for CSV.
        device->write(bytes);
        return;
    }
    ctx.out << (latin1 ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes));
}

int reportCommand(CommandContext& ctx) {
    Options o;
    QStringList args = ctx.args;
    reports::FinalStatementOptions statements;
    // The month stage runs first because the --year, --from, --to and --format it adds are read by
    // parse. Each later stage runs only while no error has been found.
    QString error = takeMonthOption(ctx.db, args);
    if (error.isEmpty()) error = takeFinalStatementOptions(args, statements);
    GardenOptions gardens;
    if (error.isEmpty()) error = takeGardenOptions(args, gardens);
    if (error.isEmpty()) error = parse(args, o);
    if (!error.isEmpty()) {
        ctx.err << error << "\nusage: quillmere-cli " << kUsage << "\n"
                << kOptions << "\n"
                << kFinalStatementOptionsHelp << "\n"
                << kGardenOptionsHelp << "\n";
        return 2;
    }
    const reports::ReportInfo* info = reports::findReport(o.code);
    if (!info) {
        ctx.err << "There is no report " << o.code << "\n";
        return 2;
    }
    ReportRequest r;
    if (const QString e = fillRequest(ctx, o, *info, r); !e.isEmpty()) {
        ctx.err << e << "\n";
        return 2;
    }
    // Gardens are applied after the request is filled, so a garden overrides the all-parties
    // setting made before.
    if (const QString e = applyGardenOptions(ctx.db, gardens, r); !e.isEmpty()) {
        ctx.err << e << "\n";
        return 2;
    }
    r.statements = statements;
    // The balance sheet replaces the profit transfer by its shares, as the form does.
    const reports::ReportRun run = r.code == QLatin1String("BLSHT")
                                       ? reports::runBalanceSheet(ctx.db, r)
                                       : reports::runReport(ctx.db, r);
    if (!run.ok()) {
        // A refusal without a message names the box to mend (the ageing limits).
        ctx.err << (run.refusal.message.trimmed().isEmpty() ? run.refusal.field + " is not in order"
                                                            : run.refusal.message.trimmed())
                << "\n";
        // Exit 3 separates a report that is not available from one that failed (exit 1).
        return run.notAvailable ? 3 : 1;
    }

    // The notice goes to standard error so standard output carries only the report.
    if (!run.notice.isEmpty()) ctx.err << run.noticeTitle << ": " << run.notice << "\n";

    reports::FileResult written;
    if (o.format == "text" || o.format == "csv") {
        const bool text = o.format == "text";
        // CSV is rendered from the run's document, so a run with only text cannot be given as CSV.
        if (!text && !run.document) {
            ctx.err << run.heading << " has no CSV form\n";
            return 1;
        }
        // Without --out, the whole rendering is written to standard output and no "Wrote" line
        // follows.
        if (o.out.isEmpty()) {
            writeOut(ctx, text ? reports::textOf(run) : reports::renderCsv(*run.document), text);
            return 0;
        }
        // A text-only run has its text written as one piece.
        if (text && !run.document) {
            written = reports::writeReportFile(o.out, run.text);
        } else {
            // A long report goes to its file part by part as it is made.
            const reports::ReportDocument& document = *run.document;
            // The renderer passes bytes to the sink as it produces them, so the report is not held
            // in full before writing.
            written = reports::writeReportFile(o.out, [&](const reports::ByteSink& sink) {
                return text ? reports::renderText(document, sink)
                            : reports::renderCsv(document, sink);
            });
        }
    } else if (!run.document) {
        ctx.err << run.heading << " is a text report; use --format text\n";
        return 1;
    } else if (o.format == "xlsx") {
        written = reports::writeXlsx(o.out, *run.document);
    } else {
        written = ui::writeReportPdf(o.out, *run.document, run.heading);
    }
    if (!written.ok) {
        ctx.err << written.error << "\n";
        return 1;
    }
    ctx.out << "Wrote " << run.heading;
    if (run.document) {
        const int pages = run.document->pageCount();
        // The page count chooses "page" or "pages": 1 gives "(1 page)".
        ctx.out << " (" << pages << (pages == 1 ? " page)" : " pages)");
    }
    ctx.out << " to " << o.out << "\n";
    return 0;
}

}  // namespace

// Graphics are needed for "gst invoice" and for a report with --format pdf in either spelling.
// Only arguments after the word "report" are searched.
bool wantsGraphics(const QStringList& args) {
    // The tax invoice's PDF.
    if (const int gst = args.indexOf(QStringLiteral("gst"));
        gst >= 0 && gst + 1 < args.size() && args[gst + 1] == QLatin1String("invoice"))
        return true;
    const int at = args.indexOf(QStringLiteral("report"));
    if (at < 0) return false;
    for (int i = at + 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--format=pdf")) return true;
        if (args[i] == QLatin1String("--format") && i + 1 < args.size() && args[i + 1] == "pdf")
            return true;
    }
    return false;
}

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    QStringList args;
    // The program's own name is skipped, and arguments are decoded with the local 8-bit encoding.
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    // Runs that paint no PDF use the plain QCoreApplication.
    if (!wantsGraphics(args)) return std::make_unique<QCoreApplication>(argc, argv);
    // PDF pages are painted with the graphical libraries, which need no screen for it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

void registerReportCommand() { registerCommand("report", kUsage, reportCommand); }

}  // namespace quill::cli
