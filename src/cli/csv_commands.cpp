/*
 * Adds the `import` and `export` commands, which move master rows between the database and CSV
 * files. Each handler checks its arguments and the table name, then hands the work to
 * masters::importCsv or masters::exportCsv and turns their result into messages. Import reads the
 * whole file and decodes it as UTF-8 before anything reaches the database. Export writes to
 * standard output when no file is named. Both return 2 for a usage fault, 1 for a failure and 0 on
 * success.
 */
#include <QFile>
#include <QStringConverter>

#include "cli/commands.h"
#include "masters/csv_transfer.h"

namespace quill::cli {

namespace {

// This text is only shown in usage and error messages. The check itself uses masters::csvTables(),
// so a table added there must be added here by hand.
const QString kTables = "accounts|types|groups|gardens|grades";

bool knownTable(CommandContext& ctx, const QString& what) {
    if (masters::csvTables().contains(what)) return true;
    ctx.err << "Unknown table " << what << "; use one of " << kTables << "\n";
    return false;
}

int importCommand(CommandContext& ctx) {
    if (ctx.args.size() != 2) {
        ctx.err << "usage: quillmere-cli import " << kTables << " FILE.csv\n";
        return 2;
    }
    const QString what = ctx.args[0];
    const QString path = ctx.args[1];
    if (!knownTable(ctx, what)) return 2;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ctx.err << "Cannot read " << path << ": " << file.errorString() << "\n";
        return 1;
    }
    const QByteArray bytes = file.readAll();
    // The decoder converts the whole byte array in one call. Its error flag then tells whether any
    // byte sequence was invalid, and in that case the file is refused before importCsv runs.
    auto decode = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    if (decode.hasError()) {
        ctx.err << path << ": the file is not UTF-8 text\n";
        return 1;
    }
    const masters::CsvImport result = masters::importCsv(ctx.db, what, text);
    // Each problem is printed as path:line: reason, followed by a count. For example, two problems
    // end with "2 faults in FILE".
    if (!result.ok) {
        for (const masters::CsvProblem& p : result.problems)
            ctx.err << path << ":" << p.line << ": " << p.reason << "\n";
        ctx.err << "Nothing was imported: " << result.problems.size()
                << (result.problems.size() == 1 ? " fault" : " faults") << " in " << path << "\n";
        return 1;
    }
    ctx.out << "Imported " << result.inserted << " " << what;
    // Rows the import found already present are counted apart from the inserted ones and shown
    // only when there are any.
    if (result.unchanged > 0) ctx.out << " (" << result.unchanged << " already present)";
    ctx.out << " from " << path << "\n";
    return 0;
}

int exportCommand(CommandContext& ctx) {
    // The table is required and the file is optional, so one or two arguments are accepted.
    if (ctx.args.isEmpty() || ctx.args.size() > 2) {
        ctx.err << "usage: quillmere-cli export " << kTables << " [FILE.csv]\n";
        return 2;
    }
    const QString what = ctx.args[0];
    if (!knownTable(ctx, what)) return 2;
    const masters::CsvExport result = masters::exportCsv(ctx.db, what);
    if (!result.ok) {
        ctx.err << result.error << "\n";
        return 1;
    }
    // With no file named, the CSV text goes to standard output unchanged and no success line is
    // added to it.
    if (ctx.args.size() == 1) {
        ctx.out << result.text;
        return 0;
    }
    const QString path = ctx.args[1];
    QFile file(path);
    // Truncate makes a shorter export replace the old file fully. write returns -1 on failure,
    // which is caught by the < 0 test.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(result.text.toUtf8()) < 0) {
        ctx.err << "Cannot write " << path << ": " << file.errorString() << "\n";
        return 1;
    }
    // Closing flushes the buffered bytes to the file before the success line is printed.
    file.close();
    ctx.out << "Exported " << result.rows << " " << what << " to " << path << "\n";
    return 0;
}

}  // namespace

void registerCsvCommands() {
    registerCommand("import", "import " + kTables + " FILE.csv   add master rows from a CSV file",
                    importCommand);
    registerCommand(
        "export",
        "export " + kTables + " [FILE.csv] write master rows as CSV (stdout without FILE)",
        exportCommand);
}

}  // namespace quill::cli
