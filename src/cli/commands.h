#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <map>
#include <memory>

namespace quill::data {
class Database;
class DataFolder;
}  // namespace quill::data

namespace quill::cli {

// One sub-command: receives the arguments after its name and an open, current database.
struct CommandContext {
    data::Database& db;
    const data::DataFolder& folder;
    QStringList args;
    QTextStream& out;
    QTextStream& err;
};
using Command = std::function<int(CommandContext&)>;

struct CommandInfo {
    QString usage;
    Command run;
};

// Every command of the tool, by name; the first call registers the tool's own commands. A
// name of two words ("import vouchers") is a sub-command: it takes the call whose first two
// words match, and the one-word command of the same first word keeps every other call.
std::map<QString, CommandInfo>& commands();
bool registerCommand(const QString& name, const QString& usage, Command run);

// The tool's commands, one function per file that holds them.
void registerSchemaCommands();        // init, status
void registerCsvCommands();           // import, export (CSV master files)
void registerVoucherImportCommand();  // import vouchers
void registerGenerateCommand();       // generate
void registerRepostCommand();         // repost
void registerReportCommand();         // report
void registerStockCommands();         // stock check, stock rebuild
void registerYearEndCommands();       // year-end, merge
void registerBackupCommands();        // backup, restore
void registerOpeningsCommands();      // import openings, year add
void registerDeleteCommand();         // delete
void registerGstCommands();           // gst gstr1
void registerBankCommands();          // import statement, reconcile
void registerAuditCommands();         // audit verify, lock

// `--month MM-YYYY` (with --company N) becomes the year of the company holding the month, the
// month's first and last day, and the text format unless another is given. An error text, or
// empty (also when no --month is given).
QString takeMonthOption(data::Database& db, QStringList& args);

// The application object of a run: a graphical one (without a screen) for a report to PDF.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv);
bool wantsGraphics(const QStringList& args);

// Runs one command line (the arguments after the program name) and returns its exit code.
int run(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace quill::cli
