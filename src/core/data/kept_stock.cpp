/*
 * Builds and installs the triggers that mark kept stock valuations stale, together with the tables
 * and the lock that go with them. markedTables lists each table whose rows move stock: the item
 * master's openings, every stock table, and the header of each stock table that has one. The
 * SQLite and PostgreSQL builders turn that list into trigger SQL. Each trigger bumps the company's
 * Kept_Stock_Gen count and sets Valid to 0 on kept valuations dated on or after the changed row.
 * createKeptStockTriggers drops by the same list before creating, so it can run again.
 */
#include "data/kept_stock.h"

#include "data/stock_tables.h"

namespace quill::data {

namespace {

// A table whose rows move stock, as the triggers see it: which rows move chests or shortage
// (`moves`, of a row alias) and from which date (`date`, a column of the row or of its header).
struct MarkedTable {
    QString table;
    // %1 stands for the row alias (NEW, OLD, r, n or o). It is empty for a header, so every insert
    // or delete of a header marks.
    QString moves;   // condition on "%1", the row
    QString header;  // the header the date is read from, or empty
    // The column that, with Co_Code and Co_Year, joins a line to its header.
    QString number;
    // A column of the row itself when header is empty, else a column of the header.
    QString date;
    QStringList updateColumns;  // the columns whose change moves stock
};

// COALESCE counts a null as zero, so only a row with chests or shortage other than zero matches.
QString rowMoves(const StockTable& t) {
    return "(COALESCE(%1." + t.chests + ", 0) <> 0 OR COALESCE(%1." + t.shortKg + ", 0) <> 0)";
}

// An item master row counts only when its Flag is 0 and it has an opening chest or shortage.
const QString kOpening =
    "(%1.Flag = 0 AND (COALESCE(%1.Op_Chest, 0) <> 0 OR COALESCE(%1.OP_Short, 0) <> 0))";

std::vector<MarkedTable> markedTables() {
    std::vector<MarkedTable> out;
    out.push_back({"Item_Mast",
                   kOpening,
                   {},
                   {},
                   "PVch_Date",
                   {"Co_Code", "Code_It", "Flag", "Op_Chest", "OP_Short", "PVch_Date"}});
    for (const StockTable& t : stockTables()) {
        QStringList columns = {"Co_Code", "Code_It", t.chests, t.shortKg};
        // A line without a header is dated by its own column. A line with a header is dated by
        // that header, so a change of Co_Year or number moves it to another header's date and must
        // fire.
        if (t.header.isEmpty())
            columns << t.date;
        else
            columns << "Co_Year" << t.number;
        out.push_back({t.table, rowMoves(t), t.header, t.number, t.date, columns});
    }
    // A header's date dates its lines; a header that comes or goes brings its lines in or out.
    for (const StockTable& t : stockTables()) {
        if (t.header.isEmpty()) continue;
        // For a header, a change of its key or date moves its lines; its update columns are
        // Co_Code, Co_Year, number and date.
        out.push_back(
            {t.header, QString(), {}, {}, t.date, {"Co_Code", "Co_Year", t.number, t.date}});
    }
    return out;
}

QString triggerName(const QString& table, const char* event) { return table + "_Kept_" + event; }

const char* const kEvents[] = {"Ins", "Del", "Upd"};

// SQLite: bump the company's count (the lock a keeper holds), then mark the kept valuations on
// or after the row's date as not valid.
QString sqliteMark(const MarkedTable& t, const QString& row) {
    QString dated;
    if (t.header.isEmpty()) {
        // A null date marks every kept valuation; otherwise only those with As_On on or after the
        // row's date are marked.
        dated = row + "." + t.date + " IS NULL OR " + row + "." + t.date + " <= Kept_Stock.As_On";
    } else {
        // A line's date is its header's. A line whose header row is missing matches nothing, so it
        // marks nothing.
        dated = "EXISTS (SELECT 1 FROM " + t.header + " h WHERE h.Co_Code = " + row +
                ".Co_Code AND h.Co_Year = " + row + ".Co_Year AND h." + t.number + " = " + row +
                "." + t.number + " AND (h." + t.date + " IS NULL OR h." + t.date +
                " <= Kept_Stock.As_On))";
    }
    // The upsert creates the company's Gen row on its first change and counts it up on each change
    // after that.
    return "INSERT INTO Kept_Stock_Gen (Co_Code, Gen) VALUES (" + row +
           ".Co_Code, 1) ON CONFLICT (Co_Code) DO UPDATE SET Gen = Gen + 1; "
           "UPDATE Kept_Stock SET Valid = 0 WHERE Co_Code = " +
           row + ".Co_Code AND Valid = 1 AND (" + dated + ");";
}

QStringList sqliteTriggers() {
    QStringList out;
    for (const MarkedTable& t : markedTables()) {
        auto when = [&](const QString& row) {
            return t.moves.isEmpty() ? QString() : " WHEN " + t.moves.arg(row);
        };
        out << "CREATE TRIGGER " + triggerName(t.table, "Ins") + " AFTER INSERT ON " + t.table +
                   when("NEW") + " BEGIN " + sqliteMark(t, "NEW") + " END";
        out << "CREATE TRIGGER " + triggerName(t.table, "Del") + " AFTER DELETE ON " + t.table +
                   when("OLD") + " BEGIN " + sqliteMark(t, "OLD") + " END";
        // The update fires when the row moved stock either before or after, so setting chests back
        // to zero still marks.
        const QString either = t.moves.isEmpty()
                                   ? QString()
                                   : " WHEN " + t.moves.arg("OLD") + " OR " + t.moves.arg("NEW");
        // AFTER UPDATE OF fires only for the listed columns. Both the old and the new row are
        // marked, so moving a row to another date or company marks both sides.
        out << "CREATE TRIGGER " + triggerName(t.table, "Upd") + " AFTER UPDATE OF " +
                   t.updateColumns.join(", ") + " ON " + t.table + either + " BEGIN " +
                   sqliteMark(t, "OLD") + " " + sqliteMark(t, "NEW") + " END";
    }
    return out;
}

// PostgreSQL: statement triggers over the transition tables. `dated` lists (Co_Code, d) of
// every row that moves stock, d its date.
QString postgresMark(const QString& dated) {
    // DISTINCT keeps one upsert per company, since PostgreSQL refuses an ON CONFLICT DO UPDATE
    // that touches the same row twice in one statement. ORDER BY 1 takes the Gen rows in company
    // order.
    return "INSERT INTO Kept_Stock_Gen AS g (Co_Code, Gen) SELECT DISTINCT Co_Code, 1 FROM (" +
           dated +
           ") m ORDER BY 1 ON CONFLICT (Co_Code) DO UPDATE SET Gen = g.Gen + 1; "
           "UPDATE Kept_Stock k SET Valid = 0 FROM (" +
           dated +
           ") m WHERE k.Co_Code = m.Co_Code AND k.Valid = 1 AND (m.d IS NULL OR m.d <= "
           "k.As_On);";
}

QStringList postgresTriggers() {
    QStringList out;
    for (const MarkedTable& t : markedTables()) {
        // The rows of a transition table that move stock, with their dates.
        auto dated = [&](const QString& from) {
            // r is the alias of the transition table's row, and the moves condition is put on it.
            const QString where = t.moves.isEmpty() ? QString() : " WHERE " + t.moves.arg("r");
            if (t.header.isEmpty())
                return "SELECT r.Co_Code, r." + t.date + " AS d FROM " + from + " r" + where;
            return "SELECT r.Co_Code, h." + t.date + " AS d FROM " + from + " r JOIN " + t.header +
                   " h ON h.Co_Code = r.Co_Code AND h.Co_Year = r.Co_Year AND h." + t.number +
                   " = r." + t.number + where;
        };
        QString updated;
        // For the item master and the headers, an update marks only the rows whose tracked columns
        // changed, not every row the statement touched.
        if (t.table == QLatin1String("Item_Mast") || t.moves.isEmpty()) {
            // Item master and headers: only the rows whose stock columns changed.
            const QStringList keys = t.table == QLatin1String("Item_Mast")
                                         ? QStringList{"Co_Code", "Code_It"}
                                         : QStringList{"Co_Code", "Co_Year", t.updateColumns[2]};
            auto changed = [&](const QString& a, const QString& b) {
                QStringList on, left, right;
                for (const QString& k : keys) on << b + "." + k + " = " + a + "." + k;
                for (const QString& c : t.updateColumns) {
                    left << a + "." + c;
                    right << b + "." + c;
                }
                // Each side is left-joined to the other on the keys. A row counts when it has no
                // partner (its key changed) or when its tracked columns differ. Running the query
                // both ways marks by both the new and the old date.
                QString sql = "SELECT " + a + ".Co_Code, " + a + "." + t.date + " AS d FROM " +
                              (a == "n" ? "new_rows" : "old_rows") + " " + a + " LEFT JOIN " +
                              (a == "n" ? "old_rows" : "new_rows") + " " + b + " ON " +
                              on.join(" AND ") + " WHERE (" + b + "." + keys.last() +
                              " IS NULL OR (" + left.join(", ") + ") IS DISTINCT FROM (" +
                              right.join(", ") + "))";
                // Applies the item master's Flag and opening test to this side's own row.
                if (!t.moves.isEmpty()) sql += " AND " + t.moves.arg(a);
                return sql;
            };
            updated = changed("n", "o") + " UNION ALL " + changed("o", "n");
        } else {
            // For a stock table, every old and new row that moves stock marks by its date, whether
            // or not the update changed it.
            updated = dated("new_rows") + " UNION ALL " + dated("old_rows");
        }
        const QString function = "kept_" + t.table.toLower();
        // One plpgsql function per table branches on TG_OP. Its RETURN NULL is ignored for AFTER
        // statement triggers.
        out << "CREATE OR REPLACE FUNCTION " + function +
                   "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF TG_OP = 'INSERT' THEN " +
                   postgresMark(dated("new_rows")) + " ELSIF TG_OP = 'DELETE' THEN " +
                   postgresMark(dated("old_rows")) + " ELSE " + postgresMark(updated) +
                   " END IF; RETURN NULL; END $$";
        out << statementTriggers(t.table, triggerName(t.table, ""), function);
    }
    return out;
}

}  // namespace

const QStringList& keptStockTables() {
    static const QStringList tables = {"Kept_Stock_Lot", "Kept_Stock", "Kept_Stock_Gen"};
    return tables;
}

bool movesStock(const QString& table) {
    // The match ignores case. The list is built again on each call.
    for (const MarkedTable& t : markedTables())
        if (t.table.compare(table, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void lockKeptStock(Database& db, int Co_Code) {
    // SQLite holds the whole file for one writer, so there is nothing to lock.
    if (db.dialect() != Dialect::PostgreSQL) return;
    // FOR UPDATE holds the existing row until the transaction ends.
    if (db.exists("SELECT Gen FROM Kept_Stock_Gen WHERE Co_Code = ? FOR UPDATE", {Co_Code})) return;
    // The company's first stock change: make the row (another connection may be making it).
    db.exec(
        "INSERT INTO Kept_Stock_Gen (Co_Code, Gen) VALUES (?, 0) ON CONFLICT (Co_Code) DO "
        "UPDATE SET Gen = Kept_Stock_Gen.Gen",
        {Co_Code});
}

void upgradeTo15(Database& db) {
    // IF NOT EXISTS lets the upgrade run on books that already hold the tables.
    db.exec(R"(CREATE TABLE IF NOT EXISTS Kept_Stock_Gen (
            Co_Code INTEGER NOT NULL PRIMARY KEY, Gen BIGINT NOT NULL))");
    db.exec(R"(CREATE TABLE IF NOT EXISTS Kept_Stock (
            Co_Code INTEGER NOT NULL, As_On DATE NOT NULL, Valid INTEGER NOT NULL,
            Kept_No BIGINT NOT NULL, PRIMARY KEY (Co_Code, As_On)))");
    db.exec(R"(CREATE TABLE IF NOT EXISTS Kept_Stock_Lot (
            Co_Code INTEGER NOT NULL, As_On DATE NOT NULL, Code_It INTEGER NOT NULL,
            Chests BIGINT NOT NULL, Short_Kg BIGINT NOT NULL,
            PRIMARY KEY (Co_Code, As_On, Code_It)))");
    createKeptStockTriggers(db);
}

void dropKeptStockTriggers(Database& db) {
    const bool postgres = db.dialect() == Dialect::PostgreSQL;
    for (const MarkedTable& t : markedTables())
        for (const char* event : kEvents)
            db.exec("DROP TRIGGER IF EXISTS " + triggerName(t.table, event) +
                    (postgres ? " ON " + t.table : QString()));
}

void createKeptStockTriggers(Database& db) {
    // Dropping first makes the call repeatable, since CREATE TRIGGER fails when the name already
    // exists.
    dropKeptStockTriggers(db);
    const QStringList statements =
        db.dialect() == Dialect::PostgreSQL ? postgresTriggers() : sqliteTriggers();
    for (const QString& statement : statements) db.exec(statement);
}

}  // namespace quill::data
