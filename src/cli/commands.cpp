/*
 * Keeps the registry of sub-commands and runs one command line. On first use, commands() fills the
 * registry from each file's register function. run then parses the common options, picks the
 * longest matching command name, and opens the database from the command line or from settings. It
 * ensures the schema and calls the command with a context. Usage errors return 2, while database
 * and other errors return 1.
 */
#include "cli/commands.h"

#include "data/database.h"
#include "data/paths.h"
#include "data/schema.h"

namespace quill::cli {

namespace {

std::map<QString, CommandInfo>& registry() {
    // A function-local static exists before the first registerCommand call, whatever order the
    // static objects are initialized in.
    static std::map<QString, CommandInfo> r;
    return r;
}

}  // namespace

std::map<QString, CommandInfo>& commands() {
    // The lambda runs once, on the first call, because the static is initialized only once.
    static const bool builtIn = [] {
        registerSchemaCommands();
        registerCsvCommands();
        registerVoucherImportCommand();
        registerGenerateCommand();
        registerRepostCommand();
        registerReportCommand();
        registerStockCommands();
        registerYearEndCommands();
        registerBackupCommands();
        registerOpeningsCommands();
        registerDeleteCommand();
        registerGstCommands();
        registerBankCommands();
        registerAuditCommands();
        return true;
    }();
    (void)builtIn;
    return registry();
}

bool registerCommand(const QString& name, const QString& usage, Command run) {
    // Registering a name that already exists replaces the earlier entry.
    registry()[name] = CommandInfo{usage, std::move(run)};
    return true;
}

namespace {

void printUsage(QTextStream& err) {
    err << "usage: quillmere-cli [--data-dir DIR] [--database URL] COMMAND [ARGS]\n"
        << "commands:\n";
    // std::map keeps the names sorted, so the usage lines come out in name order.
    for (const auto& [name, info] : commands()) err << "  " << info.usage << "\n";
    err.flush();
}

}  // namespace

int run(const QStringList& args, QTextStream& out, QTextStream& err) {
    const auto options = data::CommonOptions::parse(args);
    if (!options.error.isEmpty()) {
        err << options.error << "\n";
        return 2;
    }
    if (options.rest.isEmpty() || options.rest.first() == "--help" ||
        options.rest.first() == "help") {
        printUsage(err);
        // No command at all is a usage error (2), while an explicit help request succeeds (0).
        return options.rest.isEmpty() ? 2 : 0;
    }
    QString name = options.rest.first();
    int argsFrom = 1;
    // A command may be registered with its first word of arguments ("import vouchers"); that
    // registration wins over the plain name.
    if (options.rest.size() > 1 && commands().count(name + " " + options.rest[1])) {
        name += " " + options.rest[1];
        argsFrom = 2;
    }
    auto it = commands().find(name);
    if (it == commands().end()) {
        err << "Unknown command: " << name << "\n";
        printUsage(err);
        return 2;
    }
    const auto folder = data::DataFolder::resolve(options.dataDir);
    QString error;
    // The data folder is created only when no --database URL is given.
    if (options.databaseUrl.isEmpty() && !folder.ensure(&error)) {
        err << error << "\n";
        return 1;
    }
    data::Settings settings(folder);
    const QString url =
        options.databaseUrl.isEmpty() ? settings.databaseUrl() : options.databaseUrl;
    try {
        data::Database db(data::ConnectionSpec::parse(url, settings.databasePassword()));
        // Reading a database never creates one; every other command works on a new one.
        if (name == "status" && data::schemaVersion(db) == 0) {
            err << "The database " << db.spec().display()
                << " has no Quillmere schema; run quillmere-cli init first\n";
            return 1;
        }
        // init and status skip ensureSchema; every other command first brings the schema up to
        // date.
        if (name != "init" && name != "status") data::ensureSchema(db);
        CommandContext ctx{db, folder, options.rest.mid(argsFrom), out, err};
        const int rc = it->second.run(ctx);
        out.flush();
        err.flush();
        return rc;
    } catch (const data::DbError& e) {
        err << "Database error: " << e.message() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "Error: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace quill::cli
