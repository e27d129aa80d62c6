/*
 * Keeps the per-lot stock balance in Stok_Bal through database triggers built as SQL text.
 * stockTables() is the one list of line tables that move chests, with a sign of in or out. Both
 * trigger builders and the recount query stockFromVouchersSql walk that list. createStockTriggers
 * drops and recreates the triggers for the current dialect: SQLite row triggers, or PostgreSQL
 * plpgsql functions run by statement triggers. Trigger names always come from triggerName, so
 * dropStockTriggers finds what either builder made.
 */
#include "data/stock_tables.h"

namespace quill::data {

// Built once on first call. Sign +1 tables feed Chest_In and Short_In, and -1 tables feed
// Chest_Out and Short_Out. Consignment_Detl and Cons_Detl_Part keep their shortage in T_Qty.
const std::vector<StockTable>& stockTables() {
    static const std::vector<StockTable> tables = {
        {"Purchase_Detl", "Chest_Qty", "Short_Qty", 1, "Purchase", "Vch_No", "Vch_Date"},
        {"Consignment_Detl", "Chest_Qty", "T_Qty", 1, "Consignment", "Vch_No", "Arrival_Date"},
        {"Sales_Return_Detl", "Chest_Qty", "Short_Qty", 1, "Sales_Return", "Bill_No", "Bill_Date"},
        {"Sales_Detl", "Chest_Qty", "Short_Qty", -1, "Sales", "Bill_No", "Bill_Date"},
        {"Purchase_Return_Detl", "Chest_Qty", "Short_Qty", -1, "Purchase_Return", "Vch_No",
         "Vch_Date"},
        {"Stok_Aduj_Detl", "Chest_Qty", "Short_Qty", -1, "Stok_Aduj", "Vch_No", "Vch_Date"},
        // Chests a Part A/c. carried out of a lot into a new consignment.
        {"Cons_Detl_Part", "Chest_Qty", "T_Qty", -1, QString(), QString(), "Vch_Date"},
    };
    return tables;
}

namespace {

// Any sign not above zero selects the Out columns.
QString chestColumn(int sign) { return sign > 0 ? "Chest_In" : "Chest_Out"; }
QString shortColumn(int sign) { return sign > 0 ? "Short_In" : "Short_Out"; }

// Opening chests and shortage of a lot of the item master; `row` is NEW, OLD or an alias.
QString openingChests(const QString& row) {
    // Only lots with Flag 0 bring an opening, and a null opening counts as 0.
    return "CASE WHEN " + row + ".Flag = 0 THEN COALESCE(" + row + ".Op_Chest, 0) ELSE 0 END";
}
QString openingShort(const QString& row) {
    return "CASE WHEN " + row + ".Flag = 0 THEN COALESCE(" + row + ".OP_Short, 0) ELSE 0 END";
}

// For example, ("Sales_Detl", "Ins") gives "Sales_Detl_Stok_Ins". An empty event gives the prefix
// "Sales_Detl_Stok_".
QString triggerName(const QString& table, const char* event) { return table + "_Stok_" + event; }

// The suffixes dropStockTriggers tries for every table.
const char* const kEvents[] = {"Ins", "Del", "Upd"};

// SQLite: row triggers, one statement per row.
QStringList sqliteTriggers() {
    QStringList out;
    // Creates the lot's balance row on its first movement. Otherwise it adds the new amounts to
    // the stored ones, where `excluded` is the row the INSERT proposed.
    auto upsert = [](const QString& chest, const QString& shortKg, const QString& chests,
                     const QString& kg, const QString& row) {
        return "INSERT INTO Stok_Bal (Co_Code, Code_It, " + chest + ", " + shortKg + ") VALUES (" +
               row + ".Co_Code, " + row + ".Code_It, " + chests + ", " + kg +
               ") ON CONFLICT (Co_Code, Code_It) DO UPDATE SET " + chest + " = " + chest +
               " + excluded." + chest + ", " + shortKg + " = " + shortKg + " + excluded." +
               shortKg + ";";
    };
    // Only touches an existing row of the OLD lot; with no row, nothing changes.
    auto subtract = [](const QString& chest, const QString& shortKg, const QString& chests,
                       const QString& kg) {
        return "UPDATE Stok_Bal SET " + chest + " = " + chest + " - (" + chests + "), " + shortKg +
               " = " + shortKg + " - (" + kg +
               ") WHERE Co_Code = OLD.Co_Code AND Code_It = OLD.Code_It;";
    };
    for (const StockTable& t : stockTables()) {
        const QString c = chestColumn(t.sign), s = shortColumn(t.sign);
        auto chests = [&](const QString& row) {
            return "COALESCE(" + row + "." + t.chests + ", 0)";
        };
        auto kg = [&](const QString& row) { return "COALESCE(" + row + "." + t.shortKg + ", 0)"; };
        out << "CREATE TRIGGER " + triggerName(t.table, "Ins") + " AFTER INSERT ON " + t.table +
                   " BEGIN " + upsert(c, s, chests("NEW"), kg("NEW"), "NEW") + " END";
        out << "CREATE TRIGGER " + triggerName(t.table, "Del") + " AFTER DELETE ON " + t.table +
                   " BEGIN " + subtract(c, s, chests("OLD"), kg("OLD")) + " END";
        // Fires only when the lot keys or quantity columns change. It takes the old amounts off
        // the old lot and then adds the new ones to the new lot. A sales line going from 5 to 3
        // chests changes Chest_Out by -5 then +3, a net -2. A line moved between lots is handled
        // too.
        out << "CREATE TRIGGER " + triggerName(t.table, "Upd") + " AFTER UPDATE OF Co_Code, " +
                   "Code_It, " + t.chests + ", " + t.shortKg + " ON " + t.table + " BEGIN " +
                   subtract(c, s, chests("OLD"), kg("OLD")) + " " +
                   upsert(c, s, chests("NEW"), kg("NEW"), "NEW") + " END";
    }
    // Every lot has its row from the start; a lot of the item master brings its opening stock.
    out << "CREATE TRIGGER " + triggerName("Item_Mast", "Ins") +
               " AFTER INSERT ON Item_Mast BEGIN " +
               upsert("Chest_In", "Short_In", openingChests("NEW"), openingShort("NEW"), "NEW") +
               " END";
    // Removes the whole balance row, including the movements the vouchers added.
    out << "CREATE TRIGGER " + triggerName("Item_Mast", "Del") +
               " AFTER DELETE ON Item_Mast BEGIN DELETE FROM Stok_Bal WHERE Co_Code = "
               "OLD.Co_Code AND Code_It = OLD.Code_It; END";
    // Takes off the old opening first. If the lot's keys changed, it drops the old row, then adds
    // the new opening under the new keys. Op_Chest going from 10 to 12 gives Chest_In -10 then
    // +12.
    out << "CREATE TRIGGER " + triggerName("Item_Mast", "Upd") +
               " AFTER UPDATE OF Co_Code, Code_It, Flag, Op_Chest, OP_Short ON Item_Mast BEGIN " +
               subtract("Chest_In", "Short_In", openingChests("OLD"), openingShort("OLD")) +
               " DELETE FROM Stok_Bal WHERE Co_Code = OLD.Co_Code AND Code_It = OLD.Code_It AND "
               "(OLD.Co_Code <> NEW.Co_Code OR OLD.Code_It <> NEW.Code_It); " +
               upsert("Chest_In", "Short_In", openingChests("NEW"), openingShort("NEW"), "NEW") +
               " END";
    return out;
}

// PostgreSQL: statement triggers over the transition tables, so that a statement writing many
// lines adds them to the balances in one step.
QStringList postgresTriggers() {
    QStringList out;
    // Adds the (signed) rows of `moves` (Co_Code, Code_It, c, s) to the balances, lot by lot in
    // ascending order so that two transactions never wait for each other crosswise.
    auto add = [](const QString& chest, const QString& shortKg, const QString& moves,
                  const QString& having) {
        // Sums the moves per lot into one row each. CAST to BIGINT keeps a single column type for
        // the summed values. `having` lets a caller skip lots whose net change is zero.
        return "INSERT INTO Stok_Bal AS b (Co_Code, Code_It, " + chest + ", " + shortKg +
               ") SELECT Co_Code, Code_It, CAST(SUM(c) AS BIGINT), CAST(SUM(s) AS BIGINT) FROM (" +
               moves + ") m GROUP BY Co_Code, Code_It " + having +
               " ORDER BY Co_Code, Code_It ON CONFLICT (Co_Code, Code_It) DO UPDATE SET " + chest +
               " = b." + chest + " + EXCLUDED." + chest + ", " + shortKg + " = b." + shortKg +
               " + EXCLUDED." + shortKg + ";";
    };
    for (const StockTable& t : stockTables()) {
        const QString c = chestColumn(t.sign), s = shortColumn(t.sign);
        // For example, "stok_bal_sales_detl", one function per table.
        const QString function = "stok_bal_" + t.table.toLower();
        // `sign` is "-" to negate the old rows, or "" for the new rows.
        auto rows = [&](const char* from, const char* sign) {
            return QString(
                       "SELECT Co_Code, Code_It, %1COALESCE(%2, 0) AS c, %1COALESCE(%3, 0) AS s "
                       "FROM %4")
                .arg(sign, t.chests, t.shortKg, from);
        };
        // An update adds the new rows plus the negated old rows, so only the net change reaches
        // each lot. RETURN NULL is the usual return for an AFTER trigger, whose result is ignored.
        out << "CREATE OR REPLACE FUNCTION " + function +
                   "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                   "IF TG_OP = 'INSERT' THEN " +
                   add(c, s, rows("new_rows", ""), "") + " ELSIF TG_OP = 'DELETE' THEN " +
                   add(c, s, rows("old_rows", "-"), "") + " ELSE " +
                   add(c, s, rows("new_rows", "") + " UNION ALL " + rows("old_rows", "-"), "") +
                   " END IF; RETURN NULL; END $$";
        // The prefix "<table>_Stok_" makes the trigger names <table>_Stok_Ins, _Del and _Upd, the
        // names dropStockTriggers removes.
        out << statementTriggers(t.table, triggerName(t.table, ""), function);
    }
    // The sign wraps the whole CASE, so "-" negates an old opening.
    auto opening = [](const char* from, const char* sign) {
        return QString("SELECT r.Co_Code, r.Code_It, %1(%2) AS c, %1(%3) AS s FROM %4 r")
            .arg(sign, openingChests("r"), openingShort("r"), from);
    };
    // On update, lots with new keys first get an empty row, because the HAVING below skips a lot
    // whose net opening change is zero and would leave it with no row. Then the net opening
    // changes are added, and rows of keys that no longer exist are deleted.
    out << "CREATE OR REPLACE FUNCTION stok_bal_item_mast() RETURNS trigger LANGUAGE plpgsql AS "
           "$$ BEGIN "
           "IF TG_OP = 'INSERT' THEN " +
               add("Chest_In", "Short_In", opening("new_rows", ""), "") +
               " ELSIF TG_OP = 'DELETE' THEN "
               "DELETE FROM Stok_Bal b USING old_rows o WHERE b.Co_Code = o.Co_Code AND "
               "b.Code_It = o.Code_It; "
               "ELSE "
               // A lot whose code changed gets its row; the openings that changed move.
               "INSERT INTO Stok_Bal (Co_Code, Code_It) SELECT n.Co_Code, n.Code_It FROM "
               "new_rows n WHERE NOT EXISTS (SELECT 1 FROM old_rows o WHERE o.Co_Code = "
               "n.Co_Code AND o.Code_It = n.Code_It) ORDER BY 1, 2 ON CONFLICT DO NOTHING; " +
               add("Chest_In", "Short_In",
                   opening("new_rows", "") + " UNION ALL " + opening("old_rows", "-"),
                   "HAVING SUM(c) <> 0 OR SUM(s) <> 0") +
               " DELETE FROM Stok_Bal b USING old_rows o WHERE b.Co_Code = o.Co_Code AND "
               "b.Code_It = o.Code_It AND NOT EXISTS (SELECT 1 FROM new_rows n WHERE n.Co_Code = "
               "o.Co_Code AND n.Code_It = o.Code_It); "
               "END IF; RETURN NULL; END $$";
    out << statementTriggers("Item_Mast", triggerName("Item_Mast", ""), "stok_bal_item_mast");
    return out;
}

// Item_Mast first, then every stock table: every table that carries stock triggers.
QStringList stockTableNames() {
    QStringList names = {"Item_Mast"};
    for (const StockTable& t : stockTables()) names << t.table;
    return names;
}

}  // namespace

// Recounts balances without the triggers. Each stock table gives its quantities in the in or out
// columns by sign, with zeros in the others. The union is summed per lot and left-joined to
// Item_Mast, so a lot with no movement still shows its opening. Lots absent from Item_Mast are
// left out.
QString stockFromVouchersSql(bool oneCompany) {
    // One placeholder per stock table part; the final Item_Mast filter adds one more.
    const QString where = oneCompany ? " WHERE Co_Code = ?" : QString();
    QStringList moves;
    for (const StockTable& t : stockTables()) {
        const QString chests = "COALESCE(" + t.chests + ", 0)";
        const QString kg = "COALESCE(" + t.shortKg + ", 0)";
        moves << "SELECT Co_Code, Code_It, " + (t.sign > 0 ? chests : "0") + " AS ci, " +
                     (t.sign > 0 ? "0" : chests) + " AS co, " + (t.sign > 0 ? kg : "0") +
                     " AS si, " + (t.sign > 0 ? "0" : kg) + " AS so FROM " + t.table + where;
    }
    return "SELECT i.Co_Code, i.Code_It, "
           "CAST(" +
           openingChests("i") +
           " + COALESCE(m.ci, 0) AS BIGINT) AS Chest_In, "
           "CAST(COALESCE(m.co, 0) AS BIGINT) AS Chest_Out, "
           "CAST(" +
           openingShort("i") +
           " + COALESCE(m.si, 0) AS BIGINT) AS Short_In, "
           "CAST(COALESCE(m.so, 0) AS BIGINT) AS Short_Out "
           "FROM Item_Mast i LEFT JOIN (SELECT Co_Code, Code_It, SUM(ci) AS ci, SUM(co) AS co, "
           "SUM(si) AS si, SUM(so) AS so FROM (" +
           moves.join(" UNION ALL ") +
           ") u GROUP BY Co_Code, Code_It) m ON m.Co_Code = i.Co_Code AND m.Code_It = i.Code_It" +
           (oneCompany ? " WHERE i.Co_Code = ?" : QString());
}

// Gives one value per stock table part plus one for the Item_Mast filter, hence <=. With seven
// tables that is 8 values.
QVariantList stockFromVouchersParams(int coCode) {
    QVariantList params;
    for (size_t i = 0; i <= stockTables().size(); ++i) params << coCode;
    return params;
}

// PostgreSQL's DROP TRIGGER needs the table name, while SQLite trigger names are unique in the
// schema. The plpgsql functions stay, and CREATE OR REPLACE rewrites them.
void dropStockTriggers(Database& db) {
    const bool postgres = db.dialect() == Dialect::PostgreSQL;
    for (const QString& table : stockTableNames())
        for (const char* event : kEvents)
            db.exec("DROP TRIGGER IF EXISTS " + triggerName(table, event) +
                    (postgres ? " ON " + table : QString()));
}

// Ins sees only new_rows and Del only old_rows, so `function` must read just the transition tables
// that TG_OP provides.
QStringList statementTriggers(const QString& table, const QString& prefix,
                              const QString& function) {
    const QString run = " FOR EACH STATEMENT EXECUTE FUNCTION " + function + "()";
    return {"CREATE TRIGGER " + prefix + "Ins AFTER INSERT ON " + table +
                " REFERENCING NEW TABLE AS new_rows" + run,
            "CREATE TRIGGER " + prefix + "Del AFTER DELETE ON " + table +
                " REFERENCING OLD TABLE AS old_rows" + run,
            "CREATE TRIGGER " + prefix + "Upd AFTER UPDATE ON " + table +
                " REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows" + run};
}

// Dropping first lets this run again on a database that already has the triggers, since CREATE
// TRIGGER fails on an existing name. Stok_Bal itself is not recounted here.
void createStockTriggers(Database& db) {
    dropStockTriggers(db);
    const QStringList statements =
        db.dialect() == Dialect::PostgreSQL ? postgresTriggers() : sqliteTriggers();
    for (const QString& statement : statements) db.exec(statement);
}

}  // namespace quill::data
