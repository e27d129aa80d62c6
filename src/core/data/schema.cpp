#include "data/schema.h"

#include "data/numbering.h"
#include "data/schema_sql.h"
#include "data/seed.h"
#include "data/stock_tables.h"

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
                                       "Vch_Series",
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

// The shown-number series whose highest number the saves keep in Vch_Series.
const char* const kNumberedTables[] = {"Purchase", "Sales"};

// Version 3: the stock balance of every lot (Stok_Bal, kept by triggers of the stock tables and
// filled here from the vouchers), the highest shown number of each purchase and sales series
// (Vch_Series), an index for finding a lot by its code without regard to case and one for
// listing lots in code order. Each step may meet what it makes already there.
void upgradeTo3(Database& db) {
    // SQLite keeps the rows in the key's b-tree itself (one search per lot, not two).
    db.exec(QString(R"(CREATE TABLE IF NOT EXISTS Stok_Bal (
            Co_Code INTEGER NOT NULL, Code_It INTEGER NOT NULL,
            Chest_In BIGINT NOT NULL DEFAULT 0, Chest_Out BIGINT NOT NULL DEFAULT 0,
            Short_In BIGINT NOT NULL DEFAULT 0, Short_Out BIGINT NOT NULL DEFAULT 0,
            PRIMARY KEY (Co_Code, Code_It)))") +
            (db.dialect() == Dialect::SQLite ? " WITHOUT ROWID" : ""));
    dropStockTriggers(db);
    db.exec("DELETE FROM Stok_Bal");
    db.exec("INSERT INTO Stok_Bal (Co_Code, Code_It, Chest_In, Chest_Out, Short_In, Short_Out) " +
            stockFromVouchersSql(false));
    createStockTriggers(db);

    db.exec(R"(CREATE TABLE IF NOT EXISTS Vch_Series (
            Series VARCHAR(40) NOT NULL, Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL,
            Vch VARCHAR(8), PRIMARY KEY (Series, Co_Code, Co_Year)))");
    db.exec("DELETE FROM Vch_Series");
    for (const char* table : kNumberedTables) {
        for (const QSqlRecord& r :
             db.rows(QString("SELECT DISTINCT Co_Code, Co_Year FROM %1").arg(table))) {
            const VoucherSeries series{table, table, int(toInt(r.value(0))), text(r.value(1))};
            const QVariant highest =
                highestVoucherNumber(db, series.scanSql(), series.scanParams());
            if (highest.isNull()) continue;
            db.exec("INSERT INTO Vch_Series (Series, Co_Code, Co_Year, Vch) VALUES (?, ?, ?, ?)",
                    {series.name, series.Co_Code, series.Co_Year, highest});
        }
    }

    db.exec(
        "CREATE INDEX IF NOT EXISTS Item_Mast_ItCode_Upper ON Item_Mast (Co_Code, "
        "UPPER(It_Code))");
    // The lot list (lots of a category) walks this index in code order (It_Code, then
    // Code_It) and finds there every column it shows, without sorting and without reading the
    // lots themselves. It holds only lots with a category, so that a query that names no
    // category (one lot by its key, the lots of a bill) is never tempted to walk it.
    db.exec("DROP INDEX IF EXISTS Item_Mast_ItCode");
    db.exec(
        "CREATE INDEX Item_Mast_ItCode ON Item_Mast (Co_Code, It_Code, Code_It, Category, "
        "Invoice, Per_Chest, Code_Gard, Code_Grad) WHERE Category IS NOT NULL");
}

// Version 10: the rows of the 'F' form register's work table (Form_Rpt) belong to one run, so
// two workstations printing the register never see or delete each other's rows.
void upgradeTo10(Database& db) {
    const QVariant found =
        db.dialect() == Dialect::SQLite
            ? db.scalar("SELECT COUNT(*) FROM pragma_table_info('Form_Rpt') WHERE name = 'Run_Id'")
            : db.scalar("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = "
                        "current_schema() AND table_name = 'form_rpt' AND column_name = 'run_id'");
    if (toInt(found) == 0) db.exec("ALTER TABLE Form_Rpt ADD COLUMN Run_Id VARCHAR(40)");
    db.exec("CREATE INDEX IF NOT EXISTS Form_Rpt_Run ON Form_Rpt (Run_Id, Sr_No)");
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
        seedDatabase(db);
    }
    if (found < 2) upgradeTo2(db);
    if (found < 3) upgradeTo3(db);
    if (found < 10) upgradeTo10(db);
    createViews(db);
    db.exec("INSERT INTO Schema_Info (Version) VALUES (?)", {kSchemaVersion});
    work.commit();
    return found;
}

}  // namespace quill::data
