#pragma once

#include <QStringList>

#include "data/database.h"

namespace quill::data {

// Version of the schema this program writes; stored in Schema_Info.
constexpr int kSchemaVersion = 20;

// Creates the tables, views and seed rows on an empty database, or upgrades an older one.
// Safe to call on every start. Returns the version found before (0 for a new database).
int ensureSchema(Database& db);
int schemaVersion(Database& db);

// Every table, in the order backup and restore visit them (the TableSequence rows).
const QStringList& tableOrder();

// Tables that hold rows of one company (deleted with the company), in delete order.
const QStringList& companyTables();

// Recreates the named queries; used by the schema and after restores.
void createViews(Database& db);

}  // namespace quill::data
