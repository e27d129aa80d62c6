/*
 * Keeps per-company book locks. Book_Lock holds one Lock_Upto date per company, and triggers on
 * every existing voucher table in datedTables refuse an insert, update or delete of a row dated on
 * or before that date. On SQLite the triggers are generated SQL with each company's message
 * written in, so they are remade whenever a lock date changes. On PostgreSQL one row trigger per
 * table calls quill_lock_check, which reads book_lock at run time. createLockTriggers always drops
 * before creating, and setLockDate validates, writes, logs and remakes the triggers in one unit of
 * work.
 */
#include "data/book_lock.h"

#include <QStringList>

#include "data/edit_log.h"
#include "data/table_catalogue.h"

namespace quill::data {

namespace {

// A voucher table and where its date is: a column of its own or, for lines, of the header
// joined on Co_Code, Co_Year and `number`.
struct DatedTable {
    QString table;
    QString date;
    // This is empty when the table carries its own date, and number is then empty too.
    QString header;
    QString number;
};

// Only tables that exist in the database get triggers; a missing one is skipped, not treated as an
// error.
const std::vector<DatedTable>& datedTables() {
    static const std::vector<DatedTable> tables = {
        {"Purchase", "Vch_Date", {}, {}},
        {"Purchase_Detl", "Vch_Date", "Purchase", "Vch_No"},
        {"Sales", "Bill_Date", {}, {}},
        {"Sales_Detl", "Bill_Date", "Sales", "Bill_No"},
        {"Sales_Return", "Bill_Date", {}, {}},
        {"Sales_Return_Detl", "Bill_Date", "Sales_Return", "Bill_No"},
        {"Purchase_Return", "Vch_Date", {}, {}},
        {"Purchase_Return_Detl", "Vch_Date", "Purchase_Return", "Vch_No"},
        {"Stok_Aduj", "Vch_Date", {}, {}},
        {"Stok_Aduj_Detl", "Vch_Date", "Stok_Aduj", "Vch_No"},
        {"Consignment", "Arrival_Date", {}, {}},
        {"Consignment_Detl", "Arrival_Date", "Consignment", "Vch_No"},
        {"Con_Status", "Ac_Date", {}, {}},
        {"Con_Status_Detl", "Ac_Date", "Con_Status", "Vch_No"},
        {"Cons_Detl_Part", "Vch_Date", {}, {}},
        {"Tran_Data", "Vch_Date", {}, {}},
        {"Trnj_Data", "Vch_Date", {}, {}},
        {"Aduj_Data", "Vch_Date", {}, {}},
        {"Ledr_Data", "Vch_Date", {}, {}},
    };
    return tables;
}

bool isLedger(const QString& t) { return t.compare("Ledr_Data", Qt::CaseInsensitive) == 0; }

// Monthly total rows of the ledger are derived from the vouchers: reposting rebuilds them
// whole, so they are not locked.
QString notTotal(const QString& row) {
    // COALESCE makes a row with no Vch_No count as a voucher, and likewise a row with no Key. Only
    // rows with number 0, a non-zero Type and a Key are left unlocked.
    return " AND NOT (COALESCE(" + row + ".Vch_No, -1) = 0 AND " + row + ".Type <> 0 AND " +
           "COALESCE(" + row + ".Key, '') <> '')";
}

QString sqliteDate(const DatedTable& t, const QString& row) {
    if (t.header.isEmpty()) return row + "." + t.date;
    // For NEW on Sales_Detl this gives (SELECT h.Bill_Date FROM Sales h WHERE h.Co_Code =
    // NEW.Co_Code AND h.Co_Year = NEW.Co_Year AND h.Bill_No = NEW.Bill_No). A line without a
    // header gets NULL and is not locked.
    return "(SELECT h." + t.date + " FROM " + t.header + " h WHERE h.Co_Code = " + row +
           ".Co_Code AND h.Co_Year = " + row + ".Co_Year AND h." + t.number + " = " + row + "." +
           t.number + ")";
}

QString sqliteLocked(const DatedTable& t, const QString& row) {
    // A company with no Book_Lock row compares against NULL, so the condition is not true and the
    // row passes. The outer brackets keep the ledger's AND NOT on its own side of an OR.
    return "(" + sqliteDate(t, row) +
           " <= (SELECT Lock_Upto FROM Book_Lock WHERE Co_Code = " + row + ".Co_Code)" +
           (isLedger(t.table) ? notTotal(row) : QString()) + ")";
}

// The bank's clearing date is the bank's fact, not the voucher's: reconciling a row of a locked
// period is let through, so only the other columns' changes are checked.
constexpr const char* kClearingDate = "Clr_Date";

QString sqliteUpdateOf(Database& db, const QString& table) {
    QStringList others;
    bool clearing = false;
    for (const QSqlRecord& r :
         db.rows("SELECT name FROM pragma_table_info(?) ORDER BY cid", {table})) {
        const QString name = r.value(0).toString();
        if (name.compare(kClearingDate, Qt::CaseInsensitive) == 0)
            clearing = true;
        else
            others << name;
    }
    // With Clr_Date present, the trigger becomes UPDATE OF the other columns, so an UPDATE whose
    // SET names only Clr_Date does not fire it. A table without that column fires on any update.
    return clearing ? " OF " + others.join(", ") : QString();
}

QStringList sqliteTriggers(Database& db) {
    // The message names the company's date: one RAISE per locked company (made again whenever a
    // lock date changes), and the bare words for a date set behind the program's back.
    QString raises;
    for (const QSqlRecord& r : db.rows("SELECT Co_Code, Lock_Upto FROM Book_Lock ORDER BY Co_Code"))
        raises += QString(" SELECT RAISE(ABORT, '%1') WHERE %2 IN (ROWS);")
                      .arg(lockedMessage(toDate(r.value(1))))
                      .arg(toInt(r.value(0)));
    // This is reached only when no company line matched, as for a lock row added without remaking
    // the triggers.
    raises += " SELECT RAISE(ABORT, 'Books Are Locked Up To');";
    QStringList out;
    for (const DatedTable& t : datedTables()) {
        if (!db.tableExists(t.table)) continue;
        auto body = [&](const QString& rows) {
            // The replacement is made on a copy, so raises keeps its placeholder for each table
            // and trigger.
            return " BEGIN" + QString(raises).replace("ROWS", rows) + " END";
        };
        out << "CREATE TRIGGER Lock_" + t.table + "_I BEFORE INSERT ON " + t.table + " WHEN " +
                   sqliteLocked(t, "NEW") + body("NEW.Co_Code");
        // Both the new and the old row are tested, so moving a row into or out of a locked period
        // is refused.
        out << "CREATE TRIGGER Lock_" + t.table + "_U BEFORE UPDATE" + sqliteUpdateOf(db, t.table) +
                   " ON " + t.table + " WHEN " + sqliteLocked(t, "NEW") + " OR " +
                   sqliteLocked(t, "OLD") + body("NEW.Co_Code, OLD.Co_Code");
        out << "CREATE TRIGGER Lock_" + t.table + "_D BEFORE DELETE ON " + t.table + " WHEN " +
                   sqliteLocked(t, "OLD") + body("OLD.Co_Code");
    }
    return out;
}

const char* const kPgCheck = R"(CREATE OR REPLACE FUNCTION quill_lock_check(j jsonb, dcol text,
    htab text, ncol text, ledger text) RETURNS void LANGUAGE plpgsql AS $f$
DECLARE lk date; d date;
BEGIN
  SELECT lock_upto INTO lk FROM book_lock WHERE co_code = (j->>'co_code')::int;
  IF lk IS NULL THEN RETURN; END IF;
  IF ledger = '1' AND j->>'vch_no' = '0' AND j->>'type' <> '0'
     AND coalesce(j->>'key', '') <> '' THEN RETURN; END IF;
  IF coalesce(htab, '') = '' THEN
    d := (j->>dcol)::date;
  ELSE
    EXECUTE format('SELECT %I FROM %I WHERE co_code = $1 AND co_year = $2 AND %I = $3',
                   dcol, htab, ncol)
      INTO d USING (j->>'co_code')::int, j->>'co_year', (j->>ncol)::int;
  END IF;
  IF d <= lk THEN
    RAISE EXCEPTION 'Books Are Locked Up To %', to_char(lk, 'DD-MM-YYYY');
  END IF;
END $f$)";

// An update that changes only clr_date passes. Otherwise the old row is checked unless inserting
// and the new row unless deleting, and returning OLD lets a delete go ahead.
const char* const kPgRow = R"(CREATE OR REPLACE FUNCTION quill_lock_row() RETURNS trigger
LANGUAGE plpgsql AS $f$
BEGIN
  IF TG_OP = 'UPDATE' AND to_jsonb(NEW) - 'clr_date' = to_jsonb(OLD) - 'clr_date' THEN
    RETURN NEW;
  END IF;
  IF TG_OP <> 'INSERT' THEN
    PERFORM quill_lock_check(to_jsonb(OLD), TG_ARGV[0], TG_ARGV[1], TG_ARGV[2], TG_ARGV[3]);
  END IF;
  IF TG_OP <> 'DELETE' THEN
    PERFORM quill_lock_check(to_jsonb(NEW), TG_ARGV[0], TG_ARGV[1], TG_ARGV[2], TG_ARGV[3]);
  END IF;
  IF TG_OP = 'DELETE' THEN RETURN OLD; END IF;
  RETURN NEW;
END $f$)";

void dropLockTriggers(Database& db) {
    for (const DatedTable& t : datedTables()) {
        // SQLite drops a trigger by name alone, so every table is tried; PostgreSQL needs the
        // table, so only existing tables are tried.
        if (db.dialect() == Dialect::SQLite) {
            for (const char* op : {"_I", "_U", "_D"})
                db.exec("DROP TRIGGER IF EXISTS Lock_" + t.table + op);
        } else if (db.tableExists(t.table)) {
            db.exec("DROP TRIGGER IF EXISTS lock_" + t.table.toLower() + " ON " + t.table);
        }
    }
}

}  // namespace

QString lockedMessage(const QDate& upto) {
    // This uses the same day-month-year form as the to_char in the PostgreSQL message.
    return "Books Are Locked Up To " + upto.toString("dd-MM-yyyy");
}

void createBookLockTable(Database& db) {
    db.exec(R"(CREATE TABLE IF NOT EXISTS Book_Lock (Co_Code INTEGER NOT NULL PRIMARY KEY,
            Lock_Upto DATE NOT NULL))");
}

void createLockTriggers(Database& db) {
    // Dropping first makes repeated calls replace the triggers rather than collide with them; the
    // PostgreSQL functions use CREATE OR REPLACE for the same reason.
    dropLockTriggers(db);
    if (db.dialect() == Dialect::SQLite) {
        for (const QString& s : sqliteTriggers(db)) db.exec(s);
        return;
    }
    db.exec(kPgCheck);
    db.exec(kPgRow);
    for (const DatedTable& t : datedTables()) {
        if (!db.tableExists(t.table)) continue;
        db.exec(QString("CREATE TRIGGER lock_%1 BEFORE INSERT OR UPDATE OR DELETE ON %2 FOR EACH "
                        "ROW EXECUTE FUNCTION quill_lock_row('%3', '%4', '%5', '%6')")
                    .arg(t.table.toLower(), t.table, t.date.toLower(), t.header.toLower(),
                         t.number.toLower(), isLedger(t.table) ? "1" : "0"));
    }
}

QDate lockDate(Database& db, int Co_Code) {
    // With no table there is no lock yet.
    if (!db.tableExists("Book_Lock")) return QDate();
    return toDate(db.scalar("SELECT Lock_Upto FROM Book_Lock WHERE Co_Code = ?", {Co_Code}));
}

std::optional<QString> setLockDate(Database& db, const LockChange& change) {
    UnitOfWork work(db);
    const QDate old = lockDate(db, change.Co_Code);
    // Back means an earlier date or removing a lock, and with no lock so far nothing counts as
    // back. Moving forward needs no administrator and no reason.
    const bool back = old.isValid() && (!change.upto.isValid() || change.upto < old);
    if (back && !change.administrator)
        return QString("Only The Administrator Can Move The Lock Date Back");
    // The checks run in this order, and each returns its message before anything is written.
    if (back && change.reason.trimmed().isEmpty())
        return QString("Give The Reason For Moving The Lock Date Back");
    if (!db.exists("SELECT 1 FROM Comp_Mast WHERE Co_Code = ?", {change.Co_Code}))
        return QString("Company %1 Does Not Exist").arg(change.Co_Code);
    if (change.upto.isValid()) {
        if (old.isValid())
            db.exec("UPDATE Book_Lock SET Lock_Upto = ? WHERE Co_Code = ?",
                    {dateValue(change.upto), change.Co_Code});
        else
            db.exec("INSERT INTO Book_Lock (Co_Code, Lock_Upto) VALUES (?, ?)",
                    {change.Co_Code, dateValue(change.upto)});
    } else {
        db.exec("DELETE FROM Book_Lock WHERE Co_Code = ?", {change.Co_Code});
    }
    QVariantMap event{
        {"Co_Code", change.Co_Code},
        {"From", old.isValid() ? old.toString("dd-MM-yyyy") : QString()},
        {"To", change.upto.isValid() ? change.upto.toString("dd-MM-yyyy") : QString()}};
    if (!change.reason.trimmed().isEmpty()) event.insert("Reason", change.reason.trimmed());
    logEvent(db, back ? "Lock Date Moved Back" : "Lock Date", event);
    // The triggers are remade inside the same transaction, so the new messages commit together
    // with the date.
    if (db.dialect() == Dialect::SQLite) createLockTriggers(db);  // the messages name the date
    work.commit();
    return std::nullopt;
}

}  // namespace quill::data
