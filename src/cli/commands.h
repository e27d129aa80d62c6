#pragma once

#include <QStringList>
#include <QTextStream>
#include <functional>
#include <map>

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

// Registry filled by each command's file (see registerCommand). A name of two words
// ("import vouchers") is a sub-command: it takes the call whose first two words match, and the
// one-word command of the same first word keeps every other call.
std::map<QString, CommandInfo>& commands();
bool registerCommand(const QString& name, const QString& usage, Command run);

int run(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace quill::cli
