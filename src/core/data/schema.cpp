#include "data/schema.h"

#include "data/schema_sql.h"
#include "data/seed.h"

namespace quill::data {

const QStringList& tableOrder() {
    static const QStringList order = {
        "Comp_Mast",    "usermast",          "COMP_RIGHTS",     "MenuMast",
        "Menu_Rights",  "Function",          "TableSequence",   "Acct_Type",
        "Bsgr_Mast",    "Acct_Mast",         "Acct_Opbl",       "Acct_Odetl",
        "Parm_Parm",    "Gard_Mast",         "Grad_Mast",       "Item_Mast",
        "Purchase",     "Purchase_Detl",     "Sales",           "Sales_Detl",
        "Sales_Return", "Sales_Return_Detl", "Purchase_Return", "Purchase_Return_Detl",
        "Stok_Aduj",    "Stok_Aduj_Detl",    "Consignment",     "Consignment_Detl",
        "Con_Status",   "Con_Status_Detl",   "Cons_Detl_Part",  "Tran_Data",
        "Trnj_Data",    "Ledr_Data",         "Aduj_Data",       "Temp_Sal",
        "OutStd",       "Form_Rpt"};
    return order;
}

const QStringList& companyTables() {
    // Lines before their headers and every row that refers to a lot before Item_Mast.
    static const QStringList tables = {"Ledr_Data",
                                       "Trnj_Data",
                                       "Tran_Data",
                                       "Stok_Aduj_Detl",
                                       "Stok_Aduj",
                                       "Sales_Return_Detl",
                                       "Sales_Return",
                                       "Sales_Detl",
                                       "Sales",
                                       "Purchase_Return_Detl",
                                       "Purchase_Return",
                                       "Purchase_Detl",
                                       "Purchase",
                                       "Con_Status_Detl",
                                       "Con_Status",
                                       "Cons_Detl_Part",
                                       "Consignment_Detl",
                                       "Consignment",
                                       "Aduj_Data",
                                       "Acct_Odetl",
                                       "Acct_Opbl",
                                       "Temp_Sal",
                                       "OutStd",
                                       "COMP_RIGHTS",
                                       "Item_Mast",
                                       "Comp_Mast"};
    return tables;
}

int schemaVersion(Database& db) {
    if (!db.tableExists("Schema_Info")) return 0;
    return int(toInt(db.scalar("SELECT MAX(Version) FROM Schema_Info")));
}

void createViews(Database& db) {
    for (const QString& name : sql::viewNames()) db.exec("DROP VIEW IF EXISTS " + name);
    for (const QString& statement : sql::viewStatements()) db.exec(statement);
}

namespace {

// Version 2: a sales bill keeps the accounts of the sales parameters its parts were posted to,
// filled for the stored bills from today's parameters; a company's name need no longer differ
// from other companies' in the same year text (only a new company's name is checked).
void upgradeTo2(Database& db) {
    for (int code = 2; code <= 8; ++code) {
        const QString column = QString("Ac_Parm%1").arg(code);
        db.exec("ALTER TABLE Sales ADD COLUMN " + column + " INTEGER");
        db.exec("UPDATE Sales SET " + column +
                    " = (SELECT NULLIF(Code_Ac, 0) FROM Parm_Parm WHERE Code = ?)",
                {code});
    }
    db.exec("DROP INDEX IF EXISTS Comp_Mast_Name");
}

}  // namespace

int ensureSchema(Database& db) {
    const int found = schemaVersion(db);
    if (found == kSchemaVersion) return found;
    if (found > kSchemaVersion)
        throw DbError(DbError::Kind::Other,
                      QString("The database was written by a newer version of the program "
                              "(schema %1; this program knows %2)")
                          .arg(found)
                          .arg(kSchemaVersion));
    UnitOfWork work(db);
    if (found == 0) {
        for (const QString& statement : sql::tableStatements()) db.exec(statement);
        createViews(db);
        seedDatabase(db);
    }
    if (found < 2) upgradeTo2(db);
    db.exec("INSERT INTO Schema_Info (Version) VALUES (?)", {kSchemaVersion});
    work.commit();
    return found;
}

}  // namespace quill::data
