/*
 * Adds `import openings`, which loads a UTF-8 CSV of opening balances and pending bills into one
 * company year through masters::importOpenings. It also adds `year add`, which creates a further
 * year of a company between two dates through app::addYear. Both read their flags by hand, exit 2
 * on a usage fault, 1 when the work is refused or fails and 0 on success.
 */
#include <QFile>
#include <QStringConverter>

#include "app/company_years.h"
#include "cli/commands.h"
#include "data/database.h"
#include "masters/openings_import.h"

namespace quill::cli {

namespace {

const char* kOpeningsUsage =
    "usage: quillmere-cli import openings --company N --year YY-YY FILE.csv";
const char* kYearUsage = "usage: quillmere-cli year add --company N --from DATE --to DATE";

// A date as YYYY-MM-DD or as the windows show it, DD-MM-YYYY.
QDate dateArgument(const QString& text) {
    // The ISO form is tried first, then the windows' form, so both "2024-04-01" and "01-04-2024"
    // are read.
    QDate d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid()) d = QDate::fromString(text, "dd-MM-yyyy");
    return d;
}

int importOpeningsCommand(CommandContext& ctx) {
    int company = 0;
    QString year, path;
    for (int i = 0; i < ctx.args.size(); ++i) {
        const QString& a = ctx.args[i];
        const bool hasValue = i + 1 < ctx.args.size();
        if (a == "--company" && hasValue) {
            // toInt without a check gives 0 for a non-number, which the company <= 0 test below
            // then refuses.
            company = ctx.args[++i].toInt();
        } else if (a == "--year" && hasValue) {
            year = ctx.args[++i];
        } else if (!a.startsWith("--") && path.isEmpty()) {
            path = a;
        } else {
            ctx.err << "Unknown option: " << a << "\n" << kOpeningsUsage << "\n";
            return 2;
        }
    }
    if (company <= 0 || year.isEmpty() || path.isEmpty()) {
        ctx.err << kOpeningsUsage << "\n";
        return 2;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ctx.err << "Cannot read " << path << ": " << file.errorString() << "\n";
        return 1;
    }
    // The whole file is decoded at once, and invalid UTF-8 is refused before the import starts.
    auto decode = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decode(file.readAll());
    if (decode.hasError()) {
        ctx.err << path << ": the file is not UTF-8 text\n";
        return 1;
    }
    const masters::OpeningsImport result = masters::importOpenings(ctx.db, company, year, text);
    if (!result.ok) {
        for (const masters::CsvProblem& p : result.problems) {
            ctx.err << path;
            if (p.line > 0) ctx.err << ":" << p.line;
            ctx.err << ": " << p.reason << "\n";
        }
        ctx.err << "Nothing was imported: " << result.problems.size()
                << (result.problems.size() == 1 ? " fault" : " faults") << " in " << path << "\n";
        return 1;
    }
    // The counts pick singular or plural, as in "1 opening balance and 3 pending bills".
    ctx.out << "Imported " << result.balances
            << (result.balances == 1 ? " opening balance" : " opening balances") << " and "
            << result.bills << (result.bills == 1 ? " pending bill" : " pending bills") << " from "
            << path << "\n";
    return 0;
}

int yearAddCommand(CommandContext& ctx) {
    int company = 0;
    QDate from, to;
    for (int i = 0; i < ctx.args.size(); ++i) {
        const QString& a = ctx.args[i];
        const bool hasValue = i + 1 < ctx.args.size();
        if (a == "--company" && hasValue) {
            company = ctx.args[++i].toInt();
        } else if ((a == "--from" || a == "--to") && hasValue) {
            // Each date is checked as it is read. A repeated --from or --to overwrites the earlier
            // one.
            const QDate d = dateArgument(ctx.args[++i]);
            if (!d.isValid()) {
                ctx.err << a << ": not a date (YYYY-MM-DD or DD-MM-YYYY): " << ctx.args[i] << "\n";
                return 2;
            }
            (a == "--from" ? from : to) = d;
        } else {
            ctx.err << "Unknown option: " << a << "\n" << kYearUsage << "\n";
            return 2;
        }
    }
    if (company <= 0 || !from.isValid() || !to.isValid()) {
        ctx.err << kYearUsage << "\n";
        return 2;
    }
    app::Company written;
    // A refusal from addYear is printed as it is. On success, `written` holds the new year's code,
    // year and name for the message.
    if (const auto refusal = app::addYear(ctx.db, company, from, to, written)) {
        ctx.err << refusal->message << "\n";
        return 1;
    }
    ctx.out << "Created year " << written.Co_Year << " of company " << written.Co_Code << " ("
            << written.Co_Name.trimmed() << "), " << from.toString("dd-MM-yyyy") << " to "
            << to.toString("dd-MM-yyyy") << "\n";
    return 0;
}

}  // namespace

void registerOpeningsCommands() {
    registerCommand("import openings",
                    "import openings --company N --year YY-YY FILE.csv   opening balances and "
                    "pending bills (one transaction)",
                    importOpeningsCommand);
    registerCommand("year add",
                    "year add --company N --from DATE --to DATE   create a further year, as "
                    "Create Year does",
                    yearAddCommand);
}

}  // namespace quill::cli
