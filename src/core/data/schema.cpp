#include "data/schema.h"

#include <QSqlRecord>

#include "data/book_lock.h"
#include "data/edit_log.h"
#include "data/kept_stock.h"
#include "data/money.h"
#include "data/numbering.h"
#include "data/schema_gst.h"
#include "data/schema_sql.h"
#include "data/seed.h"
#include "data/stock_tables.h"

namespace quill::data {

const QStringList& tableOrder() {
    static const QStringList order = {
        "Comp_Mast", "usermast", "COMP_RIGHTS", "MenuMast", "Menu_Rights", "Function",
        "TableSequence", "Acct_Type", "Bsgr_Mast", "Acct_Mast", "Acct_Opbl", "Acct_Odetl",
        "Parm_Parm", "Gard_Mast", "Grad_Mast", "Item_Mast", "Purchase", "Purchase_Detl", "Sales",
        "Sales_Detl", "Sales_Return", "Sales_Return_Detl", "Purchase_Return",
        "Purchase_Return_Detl", "Stok_Aduj", "Stok_Aduj_Detl", "Consignment", "Consignment_Detl",
        "Con_Status", "Con_Status_Detl", "Cons_Detl_Part", "Tran_Data", "Trnj_Data", "Ledr_Data",
        "Aduj_Data", "Temp_Sal", "OutStd", "Form_Rpt",
        // Goods and services tax (schema 12)
        "Gst_Rate", "Gst_Year", "Gst_Party", "Gst_Grade", "Gst_Bill", "Gst_Detl",
        "Gst_Service",  // version 17
        // Bank reconciliation (version 13)
        "Bank_Profile", "Bank_Rule", "Bank_Stmt", "Bank_Match",
        // After every voucher, so that a restore writes the lock dates last.
        "Book_Lock", "Edit_Log"};
    return order;
}

const QStringList& companyTables() {
    // The lock date first (the vouchers of a locked period are refused otherwise), lines
    // before their headers and every row that refers to a lot before Item_Mast; the kept
    // closing stock last (the deletes before it mark it through triggers).
    static const QStringList tables = {"Book_Lock",
                                       "Bank_Match",
                                       "Bank_Stmt",
                                       "Bank_Rule",
                                       "Ledr_Data",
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
                                       "Gst_Detl",
                                       "Gst_Bill",
                                       "Gst_Year",
                                       "Comp_Mast",
                                       "Kept_Stock_Lot",
                                       "Kept_Stock",
                                       "Kept_Stock_Gen"};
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

// Adds a column unless a step that was interrupted or an older build added it already.
void addColumnIfMissing(Database& db, const QString& table, const QString& column,
                        const QString& type) {
    if (db.dialect() == Dialect::PostgreSQL)
        db.exec(QString("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS %2 %3").arg(table, column, type));
    else if (!db.handle().record(table).contains(column))
        db.exec(QString("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type));
}

// Version 4: the outstanding work table belongs to one run (Run_Id): a run writes, reads and
// deletes only its own rows, so workstations preparing outstanding at once keep apart. Rows
// left from before belong to no run and go.
void upgradeTo4(Database& db) {
    db.exec("DELETE FROM OutStd");
    addColumnIfMissing(db, "OutStd", "Run_Id", "VARCHAR(40)");
    db.exec("CREATE INDEX IF NOT EXISTS OutStd_Run ON OutStd (Run_Id, Code_Ac)");
}

// Version 5: a purchase return keeps the purchase-return account it was posted to (Pr_Code),
// filled for the stored returns from their supplier row's contra account. The step may meet its
// column already there.
void upgradeTo5(Database& db) {
    addColumnIfMissing(db, "Purchase_Return", "Pr_Code", "INTEGER");
    db.exec(
        "UPDATE Purchase_Return SET Pr_Code = (SELECT MAX(l.P_Code) FROM Ledr_Data l WHERE "
        "l.Co_Code = Purchase_Return.Co_Code AND l.Co_Year = Purchase_Return.Co_Year AND "
        "l.Type = 5 AND l.Sign = -1 AND l.Vch_No = Purchase_Return.Vch_No AND l.P_Code <> 0)");
}

// Version 6: a Part A/c. takes the chests it carries forward out of the old lots: Cons_Detl_Part
// becomes a stock table (triggers, and the balances set again from the vouchers) and notes the
// lot each row carried the chests into (New_Code_It). TChest_Qty holds chests and transport
// shortages, whole numbers: the columns become INTEGER and old values lose the fixed-point
// scale they were written with.
void upgradeTo6(Database& db) {
    // New_Code_It comes with the whole columns: a database that has it was converted already.
    const bool converted =
        db.dialect() == Dialect::PostgreSQL
            ? db.exists(
                  "SELECT 1 FROM information_schema.columns WHERE table_schema = "
                  "current_schema() AND table_name = 'cons_detl_part' AND column_name = "
                  "'new_code_it'")
            : db.exists(
                  "SELECT 1 FROM pragma_table_info('Cons_Detl_Part') WHERE lower(name) = "
                  "'new_code_it'");
    if (converted) {
        createStockTriggers(db);
        return;
    }
    db.exec("ALTER TABLE Cons_Detl_Part ADD COLUMN New_Code_It INTEGER");
    for (const char* table : {"Consignment_Detl", "Cons_Detl_Part"}) {
        const QString t = table;
        db.exec("ALTER TABLE " + t + " RENAME COLUMN TChest_Qty TO TChest_Old");
        db.exec("ALTER TABLE " + t + " ADD COLUMN TChest_Qty INTEGER");
        db.exec(QString("UPDATE " + t + " SET TChest_Qty = CAST(TChest_Old / %1 AS INTEGER)")
                    .arg(Money::kScale));
        db.exec("ALTER TABLE " + t + " DROP COLUMN TChest_Old");
    }
    dropStockTriggers(db);
    db.exec("DELETE FROM Stok_Bal");
    db.exec("INSERT INTO Stok_Bal (Co_Code, Code_It, Chest_In, Chest_Out, Short_In, Short_Out) " +
            stockFromVouchersSql(false));
    createStockTriggers(db);
}

// Version 7: rows of the 'F' form register's work table carry the run that wrote them, so two
// workstations filling it at once never see each other's rows.
void upgradeTo7(Database& db) {
    addColumnIfMissing(db, "Form_Rpt", "Run_Id", "VARCHAR(40)");
    db.exec("CREATE INDEX IF NOT EXISTS Form_Rpt_Run ON Form_Rpt (Run_Id, Sr_No)");
}

// Version 8: the bank and cash books read every money row that moves a book account (the view
// TRAN, made again by createViews): these indexes find a book's journal rows on either side
// and the vouchers of other books where it is the party.
void upgradeTo8(Database& db) {
    db.exec("CREATE INDEX IF NOT EXISTS Tran_Data_Party ON Tran_Data (Co_Code, Code_Ac, Vch_Date)");
    db.exec("CREATE INDEX IF NOT EXISTS Trnj_Data_Main ON Trnj_Data (Co_Code, Code, Vch_Date)");
    db.exec("CREATE INDEX IF NOT EXISTS Trnj_Data_Row ON Trnj_Data (Co_Code, Code_Ac, Vch_Date)");
}

// Version 9: the runs of the daily backup (Backup_Log), so that every workstation can tell how
// old the last checked backup is. The log is about the server, not the books: backups leave it
// out and restores leave it alone.
void upgradeTo9(Database& db) {
    db.exec(R"(CREATE TABLE IF NOT EXISTS Backup_Log (
            Run_At VARCHAR(20) NOT NULL, Good INTEGER NOT NULL, Folder VARCHAR(255),
            Message VARCHAR(255)))");
    db.exec("CREATE INDEX IF NOT EXISTS Backup_Log_Run ON Backup_Log (Good, Run_At)");
}

// Version 10: the lot trace and stock ageing reports join the menu list of books whose list was
// filled by an earlier program, so that their rights can be granted.
void upgradeTo10(Database& db) {
    if (!db.exists("SELECT Menuid FROM MenuMast")) return;
    for (const auto& [id, name] : {std::pair{"M322", "Lot Trace"}, {"M323", "Stock Ageing"}}) {
        if (db.exists("SELECT Menuid FROM MenuMast WHERE Menuid = ?", {id})) continue;
        db.exec(
            "INSERT INTO MenuMast (Menuid, Menu_Name, Tag, Seq, No, Obj, Seq_No) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {id, name, "bv", "wer", 1, "we", 1});
    }
}

// Version 11: the edit log (Edit_Log, sealed by the program; Log_Seal, the chain's last row;
// Log_Who, the writer of the SQLite transaction under way) and the companies' lock dates
// (Book_Lock). The triggers that write the log and keep the lock dates are made at the end of
// every upgrade from the tables there are then (createLogTriggers, createLockTriggers).
void upgradeTo11(Database& db) {
    createEditLogTables(db);
    createBookLockTable(db);
    // Backups list the new tables after all others.
    if (db.exists("SELECT 1 FROM TableSequence")) {
        for (const char* t : {"Book_Lock", "Edit_Log"}) {
            if (db.exists("SELECT 1 FROM TableSequence WHERE Table_Name = ?", {t})) continue;
            db.exec(
                "INSERT INTO TableSequence (Table_Name, sr_no) SELECT ?, MAX(sr_no) + 1 FROM "
                "TableSequence",
                {t});
        }
    }
    // The edit log's report joins a menu list filled by an earlier program (see version 10).
    if (db.exists("SELECT Menuid FROM MenuMast") &&
        !db.exists("SELECT Menuid FROM MenuMast WHERE Menuid = 'M616'"))
        db.exec(
            "INSERT INTO MenuMast (Menuid, Menu_Name, Tag, Seq, No, Obj, Seq_No) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {"M616", "Edit Log", "bv", "wer", 1, "we", 1});
}

// Version 13: bank reconciliation. The bank's statement lines (Bank_Stmt), the column profiles
// that read a bank's files (Bank_Profile, three shipped), the narration rules that propose an
// account (Bank_Rule), the matches of statement lines to book rows (Bank_Match), and the date
// the bank cleared a bank or journal row (Clr_Date). See vouchers/bank_statement.h.
void upgradeTo13(Database& db) {
    addColumnIfMissing(db, "Tran_Data", "Clr_Date", "DATE");
    addColumnIfMissing(db, "Trnj_Data", "Clr_Date", "DATE");
    db.exec(R"(CREATE TABLE IF NOT EXISTS Bank_Profile (
            Prof_Code INTEGER NOT NULL PRIMARY KEY, Prof_Name VARCHAR(40) NOT NULL,
            Skip_Rows INTEGER NOT NULL, Date_Col VARCHAR(40) NOT NULL,
            Date_Format VARCHAR(20) NOT NULL, Narr_Col VARCHAR(40), Ref_Col VARCHAR(40),
            Value_Col VARCHAR(40), Amount_Kind INTEGER NOT NULL, Debit_Col VARCHAR(40),
            Credit_Col VARCHAR(40), Amount_Col VARCHAR(40), DrCr_Col VARCHAR(40),
            Balance_Col VARCHAR(40)))");
    db.exec("CREATE UNIQUE INDEX IF NOT EXISTS Bank_Profile_Name ON Bank_Profile (Prof_Name)");
    db.exec(R"(CREATE TABLE IF NOT EXISTS Bank_Stmt (
            Line_Id INTEGER NOT NULL PRIMARY KEY, Co_Code INTEGER NOT NULL,
            Code_Ac INTEGER NOT NULL REFERENCES Acct_Mast (Code_Ac), Tr_Date DATE NOT NULL,
            Value_Date DATE, Narration VARCHAR(250), Ref_No VARCHAR(40), Amt BIGINT NOT NULL,
            Balance BIGINT, Line_Key VARCHAR(400) NOT NULL, File_Name VARCHAR(255),
            File_Line INTEGER, Imp_Date DATE))");
    db.exec(
        "CREATE UNIQUE INDEX IF NOT EXISTS Bank_Stmt_Key ON Bank_Stmt (Co_Code, Code_Ac, "
        "Line_Key)");
    db.exec("CREATE INDEX IF NOT EXISTS Bank_Stmt_Date ON Bank_Stmt (Co_Code, Code_Ac, Tr_Date)");
    db.exec(R"(CREATE TABLE IF NOT EXISTS Bank_Rule (
            Rule_No INTEGER NOT NULL PRIMARY KEY, Co_Code INTEGER NOT NULL,
            Cb_Code INTEGER NOT NULL, Narr_Text VARCHAR(40) NOT NULL,
            Code_Ac INTEGER NOT NULL REFERENCES Acct_Mast (Code_Ac)))");
    // One match joins statement lines (Line_Id) and book rows (Tbl "T" Tran_Data, "J"
    // Trnj_Data, with the row's key), one row each, under one Match_No.
    db.exec(R"(CREATE TABLE IF NOT EXISTS Bank_Match (
            Match_No INTEGER NOT NULL, Co_Code INTEGER NOT NULL, Cb_Code INTEGER NOT NULL,
            Line_Id INTEGER, Tbl VARCHAR(1), Co_Year VARCHAR(5), Type VARCHAR(1),
            Sign VARCHAR(1), Vch_No INTEGER, Sr_No INTEGER, Reason VARCHAR(100)))");
    db.exec("CREATE INDEX IF NOT EXISTS Bank_Match_No ON Bank_Match (Co_Code, Cb_Code, Match_No)");
    db.exec("CREATE INDEX IF NOT EXISTS Bank_Match_Line ON Bank_Match (Line_Id)");
    db.exec("CREATE INDEX IF NOT EXISTS Tran_Data_Cheque ON Tran_Data (Co_Code, Cb_Code, Chq_No)");
    // The shipped profiles: debit and credit columns, one signed amount, an amount with Dr/Cr.
    const QVariantList profiles[] = {
        {1, "DEBIT AND CREDIT COLUMNS", 0, "Txn Date", "dd MMM yyyy", "Description",
         "Ref No./Cheque No.", "Value Date", 0, "Debit", "Credit", QVariant(), QVariant(),
         "Balance"},
        {2, "SIGNED AMOUNT", 0, "Date", "dd/MM/yy", "Narration", "Chq./Ref.No.", "Value Dt", 1,
         QVariant(), QVariant(), "Amount", QVariant(), "Closing Balance"},
        {3, "AMOUNT WITH DR/CR", 0, "Tran Date", "dd-MM-yyyy", "Particulars", "Chq No", QVariant(),
         2, QVariant(), QVariant(), "Amount", "Dr/Cr", "Balance"}};
    for (const QVariantList& p : profiles) {
        if (db.exists("SELECT 1 FROM Bank_Profile WHERE Prof_Code = ?", {p[0]})) continue;
        db.exec(
            "INSERT INTO Bank_Profile (Prof_Code, Prof_Name, Skip_Rows, Date_Col, Date_Format, "
            "Narr_Col, Ref_Col, Value_Col, Amount_Kind, Debit_Col, Credit_Col, Amount_Col, "
            "DrCr_Col, Balance_Col) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            p);
    }
    if (db.tableExists("TableSequence")) {
        int order = int(toInt(db.scalar("SELECT MAX(sr_no) FROM TableSequence")));
        for (const char* t : {"Bank_Profile", "Bank_Rule", "Bank_Stmt", "Bank_Match"})
            if (!db.exists("SELECT 1 FROM TableSequence WHERE Table_Name = ?", {QString(t)}))
                db.exec("INSERT INTO TableSequence (Table_Name, sr_no) VALUES (?, ?)",
                        {QString(t), ++order});
    }
    // The reconciliation window and its statement join a menu list filled earlier.
    if (db.exists("SELECT Menuid FROM MenuMast")) {
        for (const auto& [id, name] : {std::pair{"M219", "Bank Reconciliation"},
                                       {"M324", "Bank Reconciliation Statement"}}) {
            if (db.exists("SELECT Menuid FROM MenuMast WHERE Menuid = ?", {QString(id)})) continue;
            db.exec(
                "INSERT INTO MenuMast (Menuid, Menu_Name, Tag, Seq, No, Obj, Seq_No) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {QString(id), QString(name), "bv", "wer", 1, "we", 1});
        }
    }
}

// The log and lock triggers, made from the live catalogue after every upgrade step, so that a
// table or column a later step adds is logged without a step of its own.
void createBookTriggers(Database& db) {
    createLogTriggers(db);
    createLockTriggers(db);
}

}  // namespace

int ensureSchema(Database& db) {
    const int found = schemaVersion(db);
    if (found == kSchemaVersion) {
        // A log trigger dropped behind the program's back is made again, and says so.
        if (!logTriggersComplete(db)) {
            UnitOfWork work(db);
            createBookTriggers(db);
            logEvent(db, "Log Triggers Restored", {});
            work.commit();
        }
        return found;
    }
    if (found > kSchemaVersion)
        throw DbError(DbError::Kind::Other,
                      QString("The database was written by a newer version of the program "
                              "(schema %1; this program knows %2)")
                          .arg(found)
                          .arg(kSchemaVersion));
    UnitOfWork work(db);
    // Upgrade steps may change the tables the triggers name: they run without them and the
    // triggers are made again at the end.
    if (found > 0) dropLogTriggers(db);
    if (found == 0) {
        for (const QString& statement : sql::tableStatements()) db.exec(statement);
        seedDatabase(db);
    }
    if (found < 2) upgradeTo2(db);
    if (found < 3) upgradeTo3(db);
    if (found < 4) upgradeTo4(db);
    if (found < 5) upgradeTo5(db);
    if (found < 6) upgradeTo6(db);
    if (found < 7) upgradeTo7(db);
    if (found < 8) upgradeTo8(db);
    if (found < 9) upgradeTo9(db);
    if (found < 10) upgradeTo10(db);
    if (found < 11) upgradeTo11(db);
    if (found < 12) upgradeToGst(db);
    if (found < 13) upgradeTo13(db);
    if (found < 14) upgradeTo14(db);
    if (found < 15) upgradeTo15(db);
    // Version 16: the edit log's triggers in their faster form (an insert or delete logged as
    // one JSON object of the row's values; on PostgreSQL by statement triggers) and the seal
    // computed in the engine (quill_seal). The triggers are made below, as after every upgrade,
    // and rows written before read and verify as they were; the seal's index leaves out the
    // unsealed rows.
    if (found < 16) {
        db.exec("DROP INDEX IF EXISTS Edit_Log_Seal");
        db.exec(
            "CREATE UNIQUE INDEX Edit_Log_Seal ON Edit_Log (Seal_No) WHERE Seal_No IS NOT NULL");
    }
    if (found < 17) upgradeTo17(db);
    // Version 18: the lots of a company in code order (It_Code, then Code_It), so that the
    // stock statement on screen reads its lots a part at a time after the last lot shown,
    // without sorting every lot (Item_Mast_ItCode holds only lots with a category). Only a
    // query that asks for lots with a code can walk it: one that reads every lot of the
    // company (the whole statement) sorts them, which costs less than reading each lot from
    // the table in code order.
    if (found < 18)
        db.exec(
            "CREATE INDEX IF NOT EXISTS Item_Mast_Code_Order ON Item_Mast (Co_Code, It_Code, "
            "Code_It) WHERE It_Code IS NOT NULL");
    // Version 19: on PostgreSQL the log triggers of a session of the program keep the
    // transaction's new rows in a temporary table, and the database moves them into Edit_Log
    // once, sealed, at commit (quill_log_stage, quill_log_flush, quill_seal), and inserts and
    // deletes are logged by a function per table. Nothing to convert: the functions and
    // triggers are made below, as after every upgrade; the shared function goes.
    if (found < 19 && db.dialect() == Dialect::PostgreSQL)
        db.exec("DROP FUNCTION IF EXISTS quill_log_rows()");
    // Version 20: on PostgreSQL the statement functions of the log read the key, company, year
    // and voucher from the row itself and write its values with row_to_json (the table's column
    // order, as SQLite writes them) instead of through jsonb; the seal reads the staged rows
    // without DELETE ... RETURNING; the change trigger's WHEN leaves out a change of nothing
    // and of the ledger's monthly totals. Nothing to convert: rows written before read and
    // verify as they were; the functions and triggers are made below.
    createViews(db);
    createBookTriggers(db);
    if (found > 0) logEvent(db, "Schema Upgrade", {{"From", found}, {"To", kSchemaVersion}});
    db.exec("INSERT INTO Schema_Info (Version) VALUES (?)", {kSchemaVersion});
    work.commit();
    return found;
}

}  // namespace quill::data
