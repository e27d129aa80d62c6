#include <QFile>
#include <QGuiApplication>
#include <QIODevice>

#include "app/companies.h"
#include "cli/commands.h"
#include "reports/report_catalogue.h"
#include "reports/report_files.h"
#include "reports/report_run.h"
#include "reports/text_renderer.h"
#include "ui/reports/output/report_print.h"

namespace quill::cli {

namespace {

using reports::ReportRequest;

const QString kUsage = QStringLiteral(
    "report CODE [OPTIONS] --format text|csv|pdf|xlsx [--out FILE]   produce a report "
    "(docs/reports.md)");
const QString kOptions = QStringLiteral(
    "options: --variant NAME, --company N --year YY-YY, --from DATE --to DATE or --as-on DATE,\n"
    "         --account N, --type N, --code-from N --code-to N, --report-date DATE,\n"
    "         --copies N (printed documents), --item-from CODE --item-to CODE,\n"
    "         --rate Effective|Master, --source Purc|Consig|All,\n"
    "         --kind RD|OGS|All (stock statement)\n"
    "         (dates dd-mm-yyyy or yyyy-mm-dd)");

QDate parseDate(const QString& text) {
    for (const char* f : {"dd-MM-yyyy", "yyyy-MM-dd", "dd/MM/yyyy"}) {
        const QDate d = QDate::fromString(text.trimmed(), QLatin1String(f));
        if (d.isValid()) return d;
    }
    return {};
}

struct Options {
    QString code;
    QString format;
    QString out;
    QString company;
    QString year;
    QString variant;
    QString from, to, asOn, reportDate;
    QString account, type, codeFrom, codeTo;
    QString copies;
    QString itemFrom, itemTo, rate, source, kind;
};

// Reads the options; returns an error text, empty when they are in order.
QString parse(const QStringList& args, Options& o) {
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
                                                          {"--copies", &Options::copies},
                                                          {"--item-from", &Options::itemFrom},
                                                          {"--item-to", &Options::itemTo},
                                                          {"--rate", &Options::rate},
                                                          {"--source", &Options::source},
                                                          {"--kind", &Options::kind}};
    for (int i = 0; i < args.size(); ++i) {
        QString a = args[i];
        QString value;
        bool hasValue = false;
        if (a.startsWith("--") && a.contains('=')) {
            value = a.section('=', 1);
            a = a.section('=', 0, 0);
            hasValue = true;
        }
        const auto it = valued.find(a);
        if (it == valued.end()) {
            if (a.startsWith("--")) return "Unknown option " + a;
            if (!o.code.isEmpty()) return "Only one report code may be given";
            o.code = a.toUpper();
            continue;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) return "The option " + a + " needs a value";
            value = args[++i];
        }
        o.*(it->second) = value;
    }
    if (o.code.isEmpty()) return "Name the report code";
    if (o.format.isEmpty()) return "Choose the output with --format text|csv|pdf|xlsx";
    if (!QStringList{"text", "csv", "pdf", "xlsx"}.contains(o.format))
        return "Unknown format " + o.format + "; use text, csv, pdf or xlsx";
    if ((o.format == "pdf" || o.format == "xlsx") && o.out.isEmpty())
        return "The " + o.format + " output needs --out FILE";
    return {};
}

// The company and year: as given, or the only one of the books.
QString chooseCompany(CommandContext& ctx, const Options& o, ReportRequest& r) {
    if (!o.company.isEmpty() || !o.year.isEmpty()) {
        bool ok = false;
        r.Co_Code = o.company.toInt(&ok);
        if (!ok || r.Co_Code <= 0) return "Give the company as --company N";
        r.Co_Year = o.year.trimmed();
        if (r.Co_Year.isEmpty()) return "Give the year as --year YY-YY";
        return {};
    }
    const auto rows =
        ctx.db.rows("SELECT Co_Code, Co_Year FROM Comp_Mast ORDER BY Co_Code, Op_Date");
    if (rows.size() != 1)
        return "Choose the company and year with --company N --year YY-YY (see quillmere-cli "
               "status)";
    r.Co_Code = int(data::toInt(rows.front().value(0)));
    r.Co_Year = data::text(rows.front().value(1)).trimmed();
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
    if (!o.asOn.isEmpty()) {
        if (QString e = date(o.asOn, "--as-on", r.fromDate); !e.isEmpty()) return e;
        r.toDate = r.fromDate;
    }
    r.reportDate = QDate::currentDate();
    if (QString e = date(o.reportDate, "--report-date", r.reportDate); !e.isEmpty()) return e;

    const auto variants = reports::reportVariants(r.code);
    r.variant = o.variant;
    // A variant is matched without regard to case ("main" is "Main").
    for (const reports::ReportVariant* v : variants)
        if (o.variant.compare(QLatin1String(v->name), Qt::CaseInsensitive) == 0)
            r.variant = QLatin1String(v->name);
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
    r.itemFrom = o.itemFrom.toUpper();
    r.itemTo = o.itemTo.toUpper();
    r.rateFlag = o.rate;
    if (!o.source.isEmpty()) r.stockSource = o.source;
    if (!o.kind.isEmpty()) r.stockKind = o.kind;
    r.destination =
        o.format == "xlsx" ? reports::Destination::ExcelFile : reports::Destination::TextFile;
    // A printed document offers no file: its text is what goes to the printer.
    if (o.format == "text" && !info.offersFiles) r.destination = reports::Destination::Printer;
    r.copies = 1;
    if (!o.copies.isEmpty()) {
        bool ok = false;
        r.copies = o.copies.toInt(&ok);
        if (!ok) return "Bad number for --copies: " + o.copies;
    }
    r.filePath = o.out.isEmpty() ? QStringLiteral("-") : o.out;
    return {};
}

// Bytes to standard output as they are.
void writeOut(CommandContext& ctx, const QByteArray& bytes, bool latin1) {
    ctx.out.flush();
    if (QIODevice* device = ctx.out.device()) {
        device->write(bytes);
        return;
    }
    ctx.out << (latin1 ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes));
}

int reportCommand(CommandContext& ctx) {
    Options o;
    if (const QString e = parse(ctx.args, o); !e.isEmpty()) {
        ctx.err << e << "\nusage: quillmere-cli " << kUsage << "\n" << kOptions << "\n";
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
    const reports::ReportRun run = reports::runReport(ctx.db, r);
    if (!run.ok()) {
        ctx.err << run.refusal.message.trimmed() << "\n";
        return run.notAvailable ? 3 : 1;
    }

    reports::FileResult written;
    if (o.format == "text" || o.format == "csv") {
        const bool text = o.format == "text";
        if (!text && !run.document) {
            ctx.err << run.heading << " has no CSV form\n";
            return 1;
        }
        const QByteArray bytes = text ? reports::textOf(run) : reports::renderCsv(*run.document);
        if (o.out.isEmpty()) {
            writeOut(ctx, bytes, text);
            return 0;
        }
        written = reports::writeReportFile(o.out, bytes);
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
        ctx.out << " (" << pages << (pages == 1 ? " page)" : " pages)");
    }
    ctx.out << " to " << o.out << "\n";
    return 0;
}

}  // namespace

bool wantsGraphics(const QStringList& args) {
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
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (!wantsGraphics(args)) return std::make_unique<QCoreApplication>(argc, argv);
    // PDF pages are painted with the graphical libraries, which need no screen for it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

void registerReportCommand() { registerCommand("report", kUsage, reportCommand); }

}  // namespace quill::cli
