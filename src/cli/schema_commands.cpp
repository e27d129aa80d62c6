/*
 * Adds the "init" and "status" commands. init calls ensureSchema and words its message from the
 * schema version the database had before the call. status prints the current schema version and
 * one line for each company year in Comp_Mast. Both commands always return 0.
 */
#include "cli/commands.h"
#include "data/database.h"
#include "data/schema.h"

namespace quill::cli {

namespace {

int init(CommandContext& ctx) {
    const int before = data::ensureSchema(ctx.db);
    // A version of 0 before the call means the database was just created. A lower version means it
    // was upgraded. Anything else, including a version above kSchemaVersion, is reported as up to
    // date.
    if (before == 0)
        ctx.out << "Created the Quillmere database " << ctx.db.spec().display() << " (schema "
                << data::kSchemaVersion << ")\n";
    else if (before < data::kSchemaVersion)
        ctx.out << "Upgraded " << ctx.db.spec().display() << " from schema " << before << " to "
                << data::kSchemaVersion << "\n";
    else
        ctx.out << "The database " << ctx.db.spec().display() << " is up to date (schema "
                << data::kSchemaVersion << ")\n";
    return 0;
}

int status(CommandContext& ctx) {
    ctx.out << "Database: " << ctx.db.spec().display() << "\n";
    ctx.out << "Schema version: " << data::schemaVersion(ctx.db) << "\n";
    const auto rows = ctx.db.rows(
        "SELECT Co_Code, Co_Name, Co_Year, Op_Date, Cl_Date FROM Comp_Mast "
        "ORDER BY Co_Code, Op_Date");
    ctx.out << "Companies: " << rows.size() << (rows.empty() ? "\n" : " (company, year)\n");
    for (const auto& r : rows) {
        // Right-justifying to width 2 lines up codes of one or two digits, so " 7" sits under
        // "12".
        ctx.out << "  " << r.value("Co_Code").toString().rightJustified(2) << "  "
                << data::text(r.value("Co_Name")) << "  " << data::text(r.value("Co_Year")) << "  "
                << data::toDate(r.value("Op_Date")).toString("dd-MM-yyyy") << " to "
                << data::toDate(r.value("Cl_Date")).toString("dd-MM-yyyy") << "\n";
    }
    return 0;
}

}  // namespace

void registerSchemaCommands() {
    registerCommand("init", "init                 create or upgrade the database", init);
    registerCommand("status", "status               schema version, companies and years", status);
}

}  // namespace quill::cli
