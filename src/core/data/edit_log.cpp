#include "data/edit_log.h"

#include <openssl/evp.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlDriver>
#include <algorithm>
#include <cstring>
#include <memory>

#include "data/dialect.h"
#include "data/money.h"
#include "data/schema.h"
#include "data/table_catalogue.h"

namespace quill::data {

namespace {

const QString kGuardMessage = QStringLiteral("The edit log cannot be changed");

// The log's own tables and the work, scratch and derived tables: never logged.
const QStringList& unloggedTables() {
    static const QStringList tables = {"Edit_Log", "Log_Seal",  "Log_Who",  "Schema_Info",
                                       "OutStd",   "Form_Rpt",  "Temp_Sal", "Backup_Log",
                                       "Stok_Bal", "Vch_Series"};
    return tables;
}

// Rows that identify a row of a table without a primary key.
const QHash<QString, QStringList>& keylessTables() {
    static const QHash<QString, QStringList> keys = {
        {"ledr_data", {"Type", "Co_Code", "Co_Year", "Vch_No", "Code_Ac"}},
        {"aduj_data", {"Co_Code", "Co_Year", "Code_Ac", "Vch_No"}},
        {"acct_odetl", {"Co_Code", "Co_Year", "Code_Ac", "Vch_No"}},
        {"cons_detl_part", {"Co_Code", "Co_Year", "Vch_No", "Sr_No"}},
    };
    return keys;
}

// The name a table is shown by: the spelling of the schema's own list when it is there
// (PostgreSQL folds names to lower case).
QString shownTable(const QString& name) {
    for (const QString& t : tableOrder())
        if (t.compare(name, Qt::CaseInsensitive) == 0) return t;
    for (const char* t : {"Vch_Series", "Stok_Bal", "Book_Lock", "Backup_Log"})
        if (name.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return QString(t);
    return name;
}

QStringList primaryKey(Database& db, const QString& table) {
    QStringList keys;
    if (db.dialect() == Dialect::SQLite) {
        for (const QSqlRecord& r :
             db.rows("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk", {table}))
            keys << text(r.value(0));
    } else {
        for (const QSqlRecord& r : db.rows(
                 "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = "
                 "i.indrelid AND a.attnum = ANY(i.indkey) WHERE i.indisprimary AND i.indrelid = "
                 "(SELECT c.oid FROM pg_class c WHERE c.relname = lower(?) AND c.relnamespace = "
                 "current_schema()::regnamespace) ORDER BY array_position(i.indkey::int2[], "
                 "a.attnum)",
                 {table}))
            keys << text(r.value(0));
    }
    if (!keys.isEmpty()) return keys;
    const auto columns = tableColumns(db, table);
    QSet<QString> present;
    for (const auto& c : columns) present.insert(c.name.toLower());
    for (const QString& k : keylessTables().value(table.toLower())) {
        if (!present.contains(k.toLower())) continue;
        for (const auto& c : columns)
            if (c.name.compare(k, Qt::CaseInsensitive) == 0) keys << c.name;
    }
    if (keys.isEmpty())
        for (size_t i = 0; i < columns.size() && i < 3; ++i) keys << columns[i].name;
    return keys;
}

QString findColumn(const std::vector<ColumnInfo>& columns, const QStringList& names) {
    for (const QString& n : names)
        for (const auto& c : columns)
            if (c.name.compare(n, Qt::CaseInsensitive) == 0) return c.name;
    return QString();
}

QString sqlText(QString s) { return "'" + s.replace('\'', "''") + "'"; }

// Monthly total rows of the ledger are derived from the vouchers and rewritten by every save:
// they are left out of the log (see docs/edit-log.md).
bool isLedger(const QString& table) { return table.compare("Ledr_Data", Qt::CaseInsensitive) == 0; }

// --- SQLite: three triggers per table. An insert or a delete writes the row's values as one
// JSON object (json_object, nulls included); a change writes only the changed columns, each as
// [old, new]. The writer is read from Log_Who once per row.

QString sqliteTriggerName(const QString& table, const char* op) {
    return "Log_" + table + "_" + op;
}

QStringList sqliteLogTriggers(Database& db, const QString& table) {
    const auto columns = tableColumns(db, table);
    const QStringList keys = primaryKey(db, table);
    const QString name = shownTable(table);
    const QString co = findColumn(columns, {"Co_Code"});
    const QString year = findColumn(columns, {"Co_Year"});
    const QString vch = findColumn(columns, {"Vch_No", "Bill_No"});
    auto col = [](const QString& row, const QString& c) { return row + "." + quotedColumn(c); };
    auto valuesOf = [&](const QString& row, const QString& op, const QString& changes) {
        QStringList key;
        for (const QString& k : keys)
            key << sqlText(k + "=") + " || COALESCE(" + col(row, k) + ", '')";
        return "INSERT INTO Edit_Log (Changed_At, User_Name, Workstation, Table_Name, Op, "
               "Co_Code, Co_Year, Vch_No, Row_Key, Changes) SELECT strftime('%Y-%m-%d "
               "%H:%M:%f', 'now', 'localtime'), w.User_Name, w.Workstation, " +
               sqlText(name) + ", '" + op + "', " + (co.isEmpty() ? "NULL" : col(row, co)) + ", " +
               (year.isEmpty() ? "NULL" : col(row, year)) + ", " +
               (vch.isEmpty() ? "NULL" : col(row, vch)) + ", " + key.join(" || ', ' || ") + ", " +
               changes + " FROM Log_Who w WHERE w.Id = 1;";
    };
    auto whole = [&](const QString& row) {
        // json_object takes at most 127 arguments: wide tables are built in parts and merged
        // (json_patch leaves out the nulls of the later parts, which the reader skips anyway).
        QStringList objects, parts;
        for (const auto& c : columns) {
            parts << sqlText(c.name) + ", " + col(row, c.name);
            if (parts.size() == 60)
                objects << "json_object(" + parts.join(", ") + ")", parts.clear();
        }
        if (!parts.isEmpty() || objects.isEmpty())
            objects << "json_object(" + parts.join(", ") + ")";
        QString json = objects.front();
        for (qsizetype i = 1; i < objects.size(); ++i)
            json = "json_patch(" + json + ", " + objects[i] + ")";
        return json;
    };
    auto changedItems = [&] {
        QStringList parts;
        for (const auto& c : columns) {
            const QString label = sqlText(",\"" + c.name + "\":[");
            parts << "CASE WHEN " + col("OLD", c.name) + " IS " + col("NEW", c.name) +
                         " THEN '' ELSE " + label + " || json_quote(" + col("OLD", c.name) +
                         ") || ',' || json_quote(" + col("NEW", c.name) + ") || ']' END";
        }
        return "'{' || substr(" + parts.join(" || ") + ", 2) || '}'";
    };
    auto notTotal = [&](const QString& row) {
        if (!isLedger(table)) return QString();
        return " WHEN NOT (COALESCE(" + row + ".Vch_No, -1) = 0 AND " + row + ".Type <> 0 AND " +
               "COALESCE(" + row + ".Key, '') <> '')";
    };
    QStringList changed;
    for (const auto& c : columns) changed << col("OLD", c.name) + " IS NOT " + col("NEW", c.name);
    QString updateWhen = "(" + changed.join(" OR ") + ")";
    if (isLedger(table)) updateWhen += notTotal("NEW").replace(" WHEN ", " AND ");
    const QString t = quotedColumn(table);
    return {
        "CREATE TRIGGER " + sqliteTriggerName(table, "I") + " AFTER INSERT ON " + t +
            notTotal("NEW") + " BEGIN " + valuesOf("NEW", "I", whole("NEW")) + " END",
        "CREATE TRIGGER " + sqliteTriggerName(table, "U") + " AFTER UPDATE ON " + t + " WHEN " +
            updateWhen + " BEGIN " + valuesOf("NEW", "U", changedItems()) + " END",
        "CREATE TRIGGER " + sqliteTriggerName(table, "D") + " AFTER DELETE ON " + t +
            notTotal("OLD") + " BEGIN " + valuesOf("OLD", "D", whole("OLD")) + " END",
    };
}

// --- PostgreSQL: a change is logged by a row trigger (quill_log_row) that finds the changed
// columns with jsonb (arguments: the key columns, '1' for the ledger, whose monthly totals are
// left out, the table's shown name); inserts and deletes by statement triggers, a function per
// table (quill_log_rows_<table>), that log all the rows of a statement in one INSERT from its
// transition table, each row's values as one JSON object.
//
// A session of the program (quill.stage 'on', set with the editor) keeps a transaction's new
// rows in a temporary table of its own (quill_log_new: no WAL, no index) and the database moves
// them into Edit_Log once, sealed, at commit (quill_log_flush, a deferred trigger armed by the
// first row, calls quill_seal). Any other session (a tool writing SQL straight) writes its rows
// into Edit_Log unsealed, as before; they are sealed by the next seal.

const char* const kPgLogColumns =
    "(changed_at, user_name, workstation, table_name, op, co_code, co_year, vch_no, row_key, "
    "changes)";

// Made with the first staged row of a session; armed once per transaction. The tables are
// emptied by the flush, not ON COMMIT (a truncation at every commit would make every statement
// naming them be planned again); they are truncated when the dead rows have grown them.
const char* const kPgStageFunction = R"(CREATE OR REPLACE FUNCTION quill_log_stage()
RETURNS boolean LANGUAGE plpgsql AS $f$
BEGIN
  IF current_setting('quill.armed', true) = '1' THEN RETURN true; END IF;
  IF coalesce(current_setting('quill.stage', true), '') <> 'on' THEN RETURN false; END IF;
  IF to_regclass('pg_temp.quill_log_new') IS NULL THEN
    CREATE TEMP TABLE quill_log_new (seq bigint GENERATED ALWAYS AS IDENTITY,
      changed_at text, user_name text, workstation text, table_name text, op text,
      co_code integer, co_year text, vch_no integer, row_key text, changes text);
    CREATE TEMP TABLE quill_log_armed (x integer);
    CREATE CONSTRAINT TRIGGER quill_log_flush AFTER INSERT ON pg_temp.quill_log_armed
      DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION quill_log_flush();
  ELSIF pg_relation_size('pg_temp.quill_log_new') > 8388608 THEN
    TRUNCATE pg_temp.quill_log_new, pg_temp.quill_log_armed;
  END IF;
  INSERT INTO pg_temp.quill_log_armed VALUES (1);
  PERFORM set_config('quill.armed', '1', true);
  RETURN true;
END $f$)";

const char* const kPgFlushFunction = R"(CREATE OR REPLACE FUNCTION quill_log_flush()
RETURNS trigger LANGUAGE plpgsql AS $f$
BEGIN
  PERFORM set_config('quill.armed', '', true);
  DELETE FROM pg_temp.quill_log_armed;
  PERFORM quill_seal();
  RETURN NULL;
END $f$)";

// One step of the chain: the hash of the previous hash (the state, or `prev` at the first
// row) and the row's sealed text.
const char* const kPgChainStep = R"(CREATE OR REPLACE FUNCTION quill_chain_step(state text,
  prev text, piece text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  RETURN encode(sha256(convert_to(coalesce(state, prev) || piece, 'UTF8')), 'hex');
END $f$)";
const char* const kPgChain =
    "CREATE OR REPLACE AGGREGATE quill_chain(text, text) (SFUNC = quill_chain_step, STYPE = "
    "text)";

QString pgLogRowFunction() {
    const QString values =
        R"(VALUES (to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS.MS'),
          coalesce(nullif(current_setting('quill.user', true), ''), 'sql:' || session_user),
          coalesce(nullif(current_setting('quill.station', true), ''),
                   host(inet_client_addr())),
          TG_ARGV[2], left(TG_OP, 1), (src->>'co_code')::int, src->>'co_year',
          coalesce(src->>'vch_no', src->>'bill_no')::int, keytext,
          coalesce(ch, '{}'::jsonb)::text);)";
    return QString(R"(CREATE OR REPLACE FUNCTION quill_log_row() RETURNS trigger
LANGUAGE plpgsql AS $f$
DECLARE o jsonb; n jsonb; src jsonb; ch jsonb; k text; keytext text := '';
BEGIN
  IF TG_OP <> 'INSERT' THEN o := to_jsonb(OLD); END IF;
  IF TG_OP <> 'DELETE' THEN n := to_jsonb(NEW); END IF;
  src := coalesce(n, o);
  IF TG_ARGV[1] = '1' AND src->>'vch_no' = '0' AND src->>'type' <> '0'
     AND coalesce(src->>'key', '') <> '' THEN RETURN NULL; END IF;
  SELECT jsonb_object_agg(e.key, jsonb_build_array(coalesce(o->e.key, 'null'::jsonb),
         coalesce(n->e.key, 'null'::jsonb))) INTO ch FROM jsonb_each(src) e
   WHERE coalesce(o->e.key, 'null'::jsonb) IS DISTINCT FROM coalesce(n->e.key, 'null'::jsonb);
  IF ch IS NULL AND TG_OP = 'UPDATE' THEN RETURN NULL; END IF;
  FOREACH k IN ARRAY string_to_array(TG_ARGV[0], ',') LOOP
    keytext := keytext || CASE WHEN keytext = '' THEN '' ELSE ', ' END || k || '=' ||
               coalesce(src->>lower(k), '');
  END LOOP;
  IF quill_log_stage() THEN
    INSERT INTO pg_temp.quill_log_new %1
    %2
  ELSE
    INSERT INTO edit_log %1
    %2
  END IF;
  RETURN NULL;
END $f$)")
        .arg(kPgLogColumns, values);
}

QString pgRowsFunctionName(const QString& table) { return "quill_log_rows_" + table.toLower(); }

// The data types of a table's columns (information_schema's names), by lower-case name.
QHash<QString, QString> pgColumnTypes(Database& db, const QString& table) {
    QHash<QString, QString> types;
    for (const QSqlRecord& r :
         db.rows("SELECT column_name, data_type FROM information_schema.columns WHERE "
                 "table_schema = current_schema() AND table_name = lower(?)",
                 {table}))
        types.insert(text(r.value(0)).toLower(), text(r.value(1)));
    return types;
}

// The statement function of one table: its key, company, year and voucher columns named in the
// text and read from the row itself, and the row's values as one JSON object (row_to_json: the
// table's column order, no spaces, as SQLite's json_object writes it), so that a row costs no
// more than its JSON text. A key part reads as the JSON value's text, as the row trigger
// (quill_log_row) reads it: integers and texts as they are, any other type through jsonb.
QString pgLogRowsFunction(Database& db, const QString& table) {
    const auto columns = tableColumns(db, table);
    const QHash<QString, QString> types = pgColumnTypes(db, table);
    auto column = [](const QString& c) { return "r." + quotedColumn(c.toLower()); };
    auto asText = [&](const QString& c) {
        static const QStringList plain = {"integer", "bigint", "smallint", "character varying",
                                          "text"};
        return plain.contains(types.value(c.toLower())) ? column(c) + "::text"
                                                        : "to_jsonb(" + column(c) + ") #>> '{}'";
    };
    auto asInt = [&](const QString& c) {
        return types.value(c.toLower()) == "integer" ? column(c) : "(" + asText(c) + ")::int";
    };
    QStringList key;
    for (const QString& k : primaryKey(db, table))
        key << sqlText(k + "=") + " || coalesce(" + asText(k) + ", '')";
    const QString co = findColumn(columns, {"Co_Code"});
    const QString year = findColumn(columns, {"Co_Year"});
    const QString vch = findColumn(columns, {"Vch_No", "Bill_No"});
    // The rows of the statement's transition table (%1).
    const QString select =
        "SELECT at, who, station, " + sqlText(shownTable(table)) + ", left(TG_OP, 1), " +
        (co.isEmpty() ? "NULL" : asInt(co)) + ", " + (year.isEmpty() ? "NULL" : asText(year)) +
        ", " + (vch.isEmpty() ? "NULL" : asInt(vch)) + ", " +
        (key.isEmpty() ? "''" : key.join(" || ', ' || ")) +
        ", row_to_json(r)::text\n      FROM %1 r" +
        (isLedger(table)
             ? "\n     WHERE NOT coalesce(" + asText("vch_no") + " = '0' AND " + asText("type") +
                   " <> '0' AND coalesce(" + asText("key") + ", '') <> '', false)"
             : QString()) +
        ";";
    auto into = [&](const QString& target, const char* rows) {
        return "INSERT INTO " + target + " " + kPgLogColumns + "\n    " + select.arg(rows);
    };
    return "CREATE OR REPLACE FUNCTION " + pgRowsFunctionName(table) + R"(()
RETURNS trigger LANGUAGE plpgsql AS $f$
DECLARE at text := to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS.MS');
        who text := coalesce(nullif(current_setting('quill.user', true), ''),
                             'sql:' || session_user);
        station text := coalesce(nullif(current_setting('quill.station', true), ''),
                                 host(inet_client_addr()));
        staged boolean := coalesce(current_setting('quill.armed', true), '') = '1'
                          OR quill_log_stage();
BEGIN
  IF TG_OP = 'INSERT' AND staged THEN
    )" + into("pg_temp.quill_log_new", "quill_new") +
           R"(
  ELSIF TG_OP = 'INSERT' THEN
    )" + into("edit_log", "quill_new") +
           R"(
  ELSIF staged THEN
    )" + into("pg_temp.quill_log_new", "quill_old") +
           R"(
  ELSE
    )" + into("edit_log", "quill_old") +
           R"(
  END IF;
  RETURN NULL;
END $f$)";
}

const char* const kPgKeepFunction = R"(CREATE OR REPLACE FUNCTION quill_log_keep() RETURNS trigger
LANGUAGE plpgsql AS $f$
BEGIN
  IF TG_OP = 'UPDATE' AND OLD.hash IS NULL THEN RETURN NEW; END IF;
  RAISE EXCEPTION 'The edit log cannot be changed';
END $f$)";

// Seals on the server, as rowHash does: SHA-256 over the previous hash, the seal number and
// the content columns (NULL as U+2400), joined by U+001F. First the rows in Edit_Log left
// unsealed (a tool's), then the rows this session's transaction staged, moved into Edit_Log
// sealed by one INSERT and then deleted from the stage (a DELETE ... RETURNING feeding the
// INSERT cost more: its rows are kept once more). Log_Seal is taken FOR UPDATE, so sealers
// take turns.
const char* const kPgSealFunction = R"(CREATE OR REPLACE FUNCTION quill_seal() RETURNS void
LANGUAGE plpgsql AS $f$
DECLARE n bigint; prev text; r record; ids bigint[] := '{}'; nos bigint[] := '{}';
        hs text[] := '{}'; nm text := chr(9216); sep text := chr(31); ln bigint; lh text;
BEGIN
  SELECT s.seal_no, coalesce(s.hash, '') INTO n, prev FROM log_seal s WHERE s.id = 1 FOR UPDATE;
  FOR r IN SELECT e.log_id, e.changed_at, e.user_name, e.workstation, e.table_name, e.op,
                  e.co_code, e.co_year, e.vch_no, e.row_key, e.changes
             FROM edit_log e WHERE e.hash IS NULL ORDER BY e.log_id LOOP
    n := n + 1;
    prev := encode(sha256(convert_to(prev || sep || n::text
      || sep || coalesce(r.changed_at, nm) || sep || coalesce(r.user_name, nm)
      || sep || coalesce(r.workstation, nm) || sep || coalesce(r.table_name, nm)
      || sep || coalesce(r.op, nm) || sep || coalesce(r.co_code::text, nm)
      || sep || coalesce(r.co_year, nm) || sep || coalesce(r.vch_no::text, nm)
      || sep || coalesce(r.row_key, nm) || sep || coalesce(r.changes, nm), 'UTF8')), 'hex');
    ids := ids || r.log_id; nos := nos || n; hs := hs || prev;
  END LOOP;
  IF cardinality(ids) > 0 THEN
    UPDATE edit_log e SET seal_no = v.no, hash = v.h FROM unnest(ids, nos, hs) AS v(id, no, h)
     WHERE e.log_id = v.id;
  END IF;
  IF to_regclass('pg_temp.quill_log_new') IS NOT NULL THEN
    WITH numbered AS (SELECT m.*, n + row_number() OVER (ORDER BY m.seq) AS no
                        FROM pg_temp.quill_log_new m),
    sealed AS (SELECT x.*, quill_chain(prev, sep || x.no::text
      || sep || coalesce(x.changed_at, nm) || sep || coalesce(x.user_name, nm)
      || sep || coalesce(x.workstation, nm) || sep || coalesce(x.table_name, nm)
      || sep || coalesce(x.op, nm) || sep || coalesce(x.co_code::text, nm)
      || sep || coalesce(x.co_year, nm) || sep || coalesce(x.vch_no::text, nm)
      || sep || coalesce(x.row_key, nm) || sep || coalesce(x.changes, nm))
      OVER (ORDER BY x.no ROWS UNBOUNDED PRECEDING) AS h FROM numbered x),
    written AS (INSERT INTO edit_log (changed_at, user_name, workstation, table_name, op,
                  co_code, co_year, vch_no, row_key, changes, seal_no, hash)
                SELECT changed_at, user_name, workstation, table_name, op, co_code, co_year,
                       vch_no, row_key, changes, no, h FROM sealed ORDER BY no
                RETURNING seal_no, hash)
    SELECT w.seal_no, w.hash INTO ln, lh FROM written w ORDER BY w.seal_no DESC LIMIT 1;
    DELETE FROM pg_temp.quill_log_new;
    IF ln IS NOT NULL THEN n := ln; prev := lh; END IF;
  END IF;
  UPDATE log_seal SET seal_no = n, hash = prev WHERE id = 1 AND seal_no IS DISTINCT FROM n;
END $f$)";

QString pgTriggerName(const QString& table) { return "log_" + table.toLower(); }

// The WHEN of a table's change trigger: a change that changes nothing, and the ledger's monthly
// totals, are left out before quill_log_row is called (it leaves them out too, by comparing the
// rows through jsonb). The rows are compared whole only when every column's type has the plain
// equality of its value (a column without one would make the comparison fail).
QString pgChangeCondition(Database& db, const QString& table) {
    static const QStringList comparable = {"integer", "bigint", "smallint", "character varying",
                                           "text",    "date",   "boolean",  "numeric"};
    QStringList when;
    const auto types = pgColumnTypes(db, table);
    if (std::all_of(types.begin(), types.end(),
                    [](const QString& t) { return comparable.contains(t); }))
        when << "OLD.* IS DISTINCT FROM NEW.*";
    if (isLedger(table))
        when << "NOT coalesce(NEW.vch_no = 0 AND NEW.type <> 0 AND coalesce(NEW.\"key\", '') <> "
                "'', false)";
    return when.isEmpty() ? QString() : " WHEN (" + when.join(" AND ") + ")";
}

// Row count of the triggers this module makes, by the catalogue.
qint64 presentTriggers(Database& db) {
    if (db.dialect() == Dialect::SQLite)
        return toInt(db.scalar(
            "SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND (name LIKE 'Log\\_%' "
            "ESCAPE '\\')"));
    return toInt(
        db.scalar("SELECT COUNT(*) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid WHERE "
                  "c.relnamespace = current_schema()::regnamespace AND NOT t.tgisinternal AND "
                  "t.tgname LIKE 'log\\_%'"));
}

QString nullMark(const QVariant& v) { return v.isNull() ? QStringLiteral("\u2400") : v.toString(); }

const char* const kContentColumns =
    "Log_Id, Changed_At, User_Name, Workstation, Table_Name, Op, Co_Code, Co_Year, Vch_No, "
    "Row_Key, Changes";

QString rowHash(const QString& previous, qint64 sealNo, const QSqlRecord& r) {
    // Log_Id (column 0) is not sealed: a restore carries the chain into new row numbers.
    QStringList fields{previous, QString::number(sealNo)};
    for (int i = 1; i < 11; ++i) fields << nullMark(r.value(i));
    return QString::fromLatin1(
        QCryptographicHash::hash(fields.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha256)
            .toHex());
}

}  // namespace

void createEditLogTables(Database& db) {
    const bool pg = db.dialect() == Dialect::PostgreSQL;
    db.exec(QString("CREATE TABLE IF NOT EXISTS Edit_Log (Log_Id ") +
            (pg ? "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"
                : "INTEGER PRIMARY KEY AUTOINCREMENT") +
            R"(, Changed_At VARCHAR(23) NOT NULL, User_Name VARCHAR(60), Workstation VARCHAR(100),
            Table_Name VARCHAR(40) NOT NULL, Op VARCHAR(1) NOT NULL, Co_Code INTEGER,
            Co_Year VARCHAR(5), Vch_No INTEGER, Row_Key VARCHAR(255), Changes TEXT,
            Seal_No BIGINT, Hash VARCHAR(64)))");
    db.exec("CREATE INDEX IF NOT EXISTS Edit_Log_Unsealed ON Edit_Log (Log_Id) WHERE Hash IS NULL");
    // Only sealed rows are in the seal's index: a row is entered once, when it is sealed.
    db.exec(
        "CREATE UNIQUE INDEX IF NOT EXISTS Edit_Log_Seal ON Edit_Log (Seal_No) WHERE Seal_No IS "
        "NOT NULL");
    db.exec("CREATE INDEX IF NOT EXISTS Edit_Log_When ON Edit_Log (Changed_At)");
    db.exec("CREATE INDEX IF NOT EXISTS Edit_Log_Voucher ON Edit_Log (Co_Code, Co_Year, Vch_No)");
    db.exec(R"(CREATE TABLE IF NOT EXISTS Log_Seal (Id INTEGER NOT NULL PRIMARY KEY,
            Seal_No BIGINT NOT NULL, Hash VARCHAR(64), Triggers INTEGER NOT NULL DEFAULT 0))");
    if (!db.exists("SELECT 1 FROM Log_Seal WHERE Id = 1"))
        db.exec("INSERT INTO Log_Seal (Id, Seal_No, Hash, Triggers) VALUES (1, 0, '', 0)");
    db.exec(R"(CREATE TABLE IF NOT EXISTS Log_Who (Id INTEGER NOT NULL PRIMARY KEY,
            User_Name VARCHAR(60), Workstation VARCHAR(100)))");
    if (!db.exists("SELECT 1 FROM Log_Who WHERE Id = 1"))
        db.exec("INSERT INTO Log_Who (Id) VALUES (1)");
}

QStringList loggedTables(Database& db) {
    QStringList out;
    for (const QString& t : databaseTables(db)) {
        if (unloggedTables().contains(t, Qt::CaseInsensitive)) continue;
        if (t.startsWith("sqlite_", Qt::CaseInsensitive)) continue;
        if (t.startsWith("Kept_Stock", Qt::CaseInsensitive)) continue;         // a cache
        if (!findColumn(tableColumns(db, t), {"Run_Id"}).isEmpty()) continue;  // a run's rows
        out << t;
    }
    return out;
}

void dropLogTriggers(Database& db) {
    if (db.dialect() == Dialect::SQLite) {
        for (const QSqlRecord& r :
             db.rows("SELECT name FROM sqlite_master WHERE type = 'trigger' AND (name LIKE "
                     "'Log\\_%' ESCAPE '\\')"))
            db.exec("DROP TRIGGER IF EXISTS " + quotedColumn(text(r.value(0))));
        return;
    }
    for (const QSqlRecord& r :
         db.rows("SELECT t.tgname, c.relname FROM pg_trigger t JOIN pg_class c ON c.oid = "
                 "t.tgrelid WHERE c.relnamespace = current_schema()::regnamespace AND NOT "
                 "t.tgisinternal AND t.tgname LIKE 'log\\_%'"))
        db.exec("DROP TRIGGER IF EXISTS " + quotedColumn(text(r.value(0))) + " ON " +
                quotedColumn(text(r.value(1))));
}

void createLogTriggers(Database& db) {
    dropLogTriggers(db);
    const bool pg = db.dialect() == Dialect::PostgreSQL;
    if (pg) {
        db.exec(kPgChainStep);
        db.exec(kPgChain);
        db.exec(kPgSealFunction);
        db.exec(kPgFlushFunction);
        db.exec(kPgStageFunction);
        db.exec(pgLogRowFunction());
        db.exec(kPgKeepFunction);
    }
    for (const QString& table : loggedTables(db)) {
        if (pg) {
            const QString args = sqlText(primaryKey(db, table).join(',')) + ", '" +
                                 (isLedger(table) ? "1" : "0") + "', " + sqlText(shownTable(table));
            const QString on = " ON " + quotedColumn(table);
            db.exec("CREATE TRIGGER " + pgTriggerName(table) + " AFTER UPDATE" + on +
                    " FOR EACH ROW" + pgChangeCondition(db, table) +
                    " EXECUTE FUNCTION quill_log_row(" + args + ")");
            db.exec(pgLogRowsFunction(db, table));
            db.exec("CREATE TRIGGER " + pgTriggerName(table) + "_i AFTER INSERT" + on +
                    " REFERENCING NEW TABLE AS quill_new FOR EACH STATEMENT EXECUTE FUNCTION " +
                    pgRowsFunctionName(table) + "()");
            db.exec("CREATE TRIGGER " + pgTriggerName(table) + "_d AFTER DELETE" + on +
                    " REFERENCING OLD TABLE AS quill_old FOR EACH STATEMENT EXECUTE FUNCTION " +
                    pgRowsFunctionName(table) + "()");
        } else {
            for (const QString& s : sqliteLogTriggers(db, table)) db.exec(s);
        }
    }
    if (pg) {
        db.exec(
            "CREATE TRIGGER log_keep BEFORE UPDATE OR DELETE ON edit_log FOR EACH ROW EXECUTE "
            "FUNCTION quill_log_keep()");
    } else {
        db.exec(
            "CREATE TRIGGER Log_Keep_U BEFORE UPDATE ON Edit_Log WHEN OLD.Hash IS NOT NULL "
            "BEGIN SELECT RAISE(ABORT, 'The edit log cannot be changed'); END");
        db.exec(
            "CREATE TRIGGER Log_Keep_D BEFORE DELETE ON Edit_Log BEGIN SELECT RAISE(ABORT, "
            "'The edit log cannot be changed'); END");
    }
    db.exec("UPDATE Log_Seal SET Triggers = ? WHERE Id = 1", {presentTriggers(db)});
}

bool logTriggersComplete(Database& db) {
    const qint64 made = toInt(db.scalar("SELECT Triggers FROM Log_Seal WHERE Id = 1"));
    return made > 0 && presentTriggers(db) == made;
}

namespace {

// SHA-256 through the crypto library (the processor's SHA instructions where it has them):
// the same digest QCryptographicHash gives, several times faster for the rows of a save.
// The method is fetched once and the context kept per thread (EVP_sha256() with a new context
// fetched the method again for every row); one Sha256 at a time on a thread.
class Sha256 {
  public:
    Sha256() : m_ctx(context()) { EVP_DigestInit_ex2(m_ctx, method(), nullptr); }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void addData(QByteArrayView bytes) {
        EVP_DigestUpdate(m_ctx, bytes.data(), size_t(bytes.size()));
    }
    QByteArray hex() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_DigestFinal_ex(m_ctx, digest, &size);
        return QByteArray(reinterpret_cast<const char*>(digest), int(size)).toHex();
    }

  private:
    static const EVP_MD* method() {
        static EVP_MD* const md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
        return md;
    }
    static EVP_MD_CTX* context() {
        thread_local const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(
            EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        return ctx.get();
    }
    EVP_MD_CTX* m_ctx;
};

// SQLite: values are hashed from the engine's text, as the Qt driver reads them (integers as
// digits, reals in their shortest form, NULL as U+2400).
void addSealText(Sha256& hash, int type, const unsigned char* text, int bytes, double real) {
    static const QByteArray nullMark = QStringLiteral("\u2400").toUtf8();
    switch (type) {
        case SQLITE_NULL:
            hash.addData(nullMark);
            break;
        case SQLITE_FLOAT:
            hash.addData(QVariant(real).toString().toUtf8());
            break;
        default:
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(text), bytes));
    }
}

sqlite3* sqliteConnection(Database& db) {
    const QVariant h = db.handle().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw DbError(DbError::Kind::Connection, "The SQLite connection cannot be reached");
    return *static_cast<sqlite3* const*>(h.constData());
}

// quill_seal_chain(previous hash, last seal number, the ten content columns), a window
// function over the unsealed rows in Log_Id order: each row's seal, as rowHash makes it. Its
// state lives in the engine's own memory for the function (nothing to free).
struct ChainState {
    bool started;
    qint64 sealNo;
    int length;
    char previous[64];
};

void keepPrevious(ChainState& state, const QByteArray& hash) {
    state.length = int(std::min<qsizetype>(hash.size(), sizeof state.previous));
    std::memcpy(state.previous, hash.constData(), size_t(state.length));
}

// One row's seal: the previous hash, the seal number and the content columns from argv[first].
QByteArray sealOf(QByteArrayView previous, qint64 sealNo, int argc, sqlite3_value** argv,
                  int first) {
    Sha256 hash;
    hash.addData(previous);
    hash.addData("\x1f");
    hash.addData(QByteArray::number(sealNo));
    for (int i = first; i < argc; ++i) {
        hash.addData("\x1f");
        const int type = sqlite3_value_type(argv[i]);
        const unsigned char* text = type == SQLITE_NULL ? nullptr : sqlite3_value_text(argv[i]);
        addSealText(hash, type, text, sqlite3_value_bytes(argv[i]),
                    type == SQLITE_FLOAT ? sqlite3_value_double(argv[i]) : 0.0);
    }
    return hash.hex();
}

void chainStep(sqlite3_context* context, int argc, sqlite3_value** argv) {
    auto* state = static_cast<ChainState*>(sqlite3_aggregate_context(context, sizeof(ChainState)));
    if (!state) return sqlite3_result_error_nomem(context);
    if (!state->started) {
        state->started = true;
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        keepPrevious(*state, QByteArray(text ? text : "", sqlite3_value_bytes(argv[0])));
        state->sealNo = sqlite3_value_int64(argv[1]);
    }
    ++state->sealNo;
    keepPrevious(*state, sealOf(QByteArrayView(state->previous, state->length), state->sealNo, argc,
                                argv, 2));
}

// quill_seal_row(previous hash, last seal number, this row's seal number, the ten content
// columns), a plain function called for the staged rows in their order: the chain is kept in
// the connection's state between rows (no window, whose rows are copied into a sorter). A row
// out of turn fails the statement rather than fork the chain.
void sealRow(sqlite3_context* context, int argc, sqlite3_value** argv) {
    auto* state = static_cast<ChainState*>(sqlite3_user_data(context));
    const qint64 sealNo = sqlite3_value_int64(argv[2]);
    if (sealNo == sqlite3_value_int64(argv[1]) + 1) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        keepPrevious(*state, QByteArray(text ? text : "", sqlite3_value_bytes(argv[0])));
    } else if (!state->started || sealNo != state->sealNo + 1) {
        return sqlite3_result_error(context, "quill_seal_row: a row out of turn", -1);
    }
    state->started = true;
    state->sealNo = sealNo;
    keepPrevious(*state,
                 sealOf(QByteArrayView(state->previous, state->length), sealNo, argc, argv, 3));
    sqlite3_result_text(context, state->previous, state->length, SQLITE_TRANSIENT);
}

void chainValue(sqlite3_context* context) {
    const auto* state = static_cast<const ChainState*>(sqlite3_aggregate_context(context, 0));
    if (!state || !state->started) return sqlite3_result_null(context);
    sqlite3_result_text(context, state->previous, state->length, SQLITE_TRANSIENT);
}

void chainInverse(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_error(context, "quill_seal_chain runs from the first row only", -1);
}

// True inside a transaction the program opened (BEGIN ... COMMIT through Database): only then
// are the log's rows staged; a statement on its own writes straight into Edit_Log.
void inTransaction(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_int(context, sqlite3_get_autocommit(sqlite3_context_db_handle(context)) ? 0 : 1);
}

void registerLogFunctions(Database& db) {
    sqlite3* connection = sqliteConnection(db);
    if (sqlite3_create_window_function(connection, "quill_seal_chain", 12, SQLITE_UTF8, nullptr,
                                       chainStep, chainValue, chainValue, chainInverse,
                                       nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(connection, "quill_log_staging", 0, SQLITE_UTF8, nullptr,
                                   inTransaction, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(
            connection, "quill_seal_row", 13, SQLITE_UTF8, new ChainState{}, sealRow, nullptr,
            nullptr, [](void* state) { delete static_cast<ChainState*>(state); }) != SQLITE_OK)
        throw DbError(DbError::Kind::Other, QString::fromUtf8(sqlite3_errmsg(connection)));
}

// The rows staged by this connection's transaction (see stageEditLog), with the same column
// types as Edit_Log, so that a value is hashed as Edit_Log will hold it.
const char* const kStageTable = R"(CREATE TEMP TABLE IF NOT EXISTS quill_log_new (
    Changed_At VARCHAR(23) NOT NULL, User_Name VARCHAR(60), Workstation VARCHAR(100),
    Table_Name VARCHAR(40) NOT NULL, Op VARCHAR(1) NOT NULL, Co_Code INTEGER,
    Co_Year VARCHAR(5), Vch_No INTEGER, Row_Key VARCHAR(255), Changes TEXT))";

// A row the file's triggers (or logEvent) write into Edit_Log during the program's transaction
// is kept in quill_log_new instead (RAISE(IGNORE) drops only this insert into Edit_Log, not the
// statement whose trigger wrote it). Sealed rows (a restored log) go straight in.
const char* const kStageTrigger =
    "CREATE TEMP TRIGGER IF NOT EXISTS quill_log_stage BEFORE INSERT ON main.Edit_Log WHEN "
    "NEW.Hash IS NULL AND quill_log_staging() BEGIN INSERT INTO quill_log_new VALUES "
    "(NEW.Changed_At, NEW.User_Name, NEW.Workstation, NEW.Table_Name, NEW.Op, NEW.Co_Code, "
    "NEW.Co_Year, NEW.Vch_No, NEW.Row_Key, NEW.Changes); SELECT RAISE(IGNORE); END";

bool stagingMade(Database& db) {
    return db.exists(
        "SELECT 1 FROM temp.sqlite_master WHERE type = 'trigger' AND name = 'quill_log_stage'");
}

// Seals the unsealed rows of Edit_Log (a tool's, or the program's own written outside a
// transaction) in one statement on the engine: the chain is computed by quill_seal_chain in
// Log_Id order and written by one UPDATE. Then moves the rows the transaction staged into
// Edit_Log by one INSERT, sealed on the way, so that each is written once.
void sealSqlite(Database& db) {
    stageEditLog(db);  // also registers quill_seal_chain on the connection
    const bool unsealed = db.exists("SELECT 1 FROM Edit_Log WHERE Hash IS NULL");
    // The staged rows are numbered 1, 2, 3, ... as they came (a rollback to a savepoint takes
    // the last ones off, and the flush empties the table).
    const QVariant firstStaged = db.scalar("SELECT min(rowid) FROM temp.quill_log_new");
    const bool staged = !firstStaged.isNull();
    if (!unsealed && !staged) return;
    const std::vector<QSqlRecord> last = db.rows("SELECT Seal_No, Hash FROM Log_Seal WHERE Id = 1");
    const qint64 first = last.empty() ? 0 : toInt(last.front().value(0));
    qint64 sealNo = first;
    QString previous = last.empty() ? QString("") : text(last.front().value(1));
    if (unsealed) {
        sealNo += db.execAffected(
            "UPDATE Edit_Log SET Seal_No = v.no, Hash = v.h FROM (SELECT Log_Id AS id, "
            "CAST(? AS INTEGER) + row_number() OVER w AS no, quill_seal_chain(?, ?, Changed_At, "
            "User_Name, Workstation, Table_Name, Op, Co_Code, Co_Year, Vch_No, Row_Key, Changes) "
            "OVER w AS h FROM Edit_Log WHERE Hash IS NULL WINDOW w AS (ORDER BY Log_Id ROWS "
            "UNBOUNDED PRECEDING)) AS v WHERE Edit_Log.Log_Id = v.id",
            {sealNo, previous, sealNo});
        previous = text(db.scalar("SELECT Hash FROM Edit_Log WHERE Seal_No = ?", {sealNo}));
    }
    if (staged) {
        const qint64 base = sealNo + 1 - toInt(firstStaged);
        sealNo += db.execAffected(
            "INSERT INTO Edit_Log (Changed_At, User_Name, Workstation, Table_Name, Op, Co_Code, "
            "Co_Year, Vch_No, Row_Key, Changes, Seal_No, Hash) SELECT Changed_At, User_Name, "
            "Workstation, Table_Name, Op, Co_Code, Co_Year, Vch_No, Row_Key, Changes, "
            "CAST(? AS INTEGER) + rowid, quill_seal_row(?, ?, CAST(? AS INTEGER) + rowid, "
            "Changed_At, User_Name, Workstation, Table_Name, Op, Co_Code, Co_Year, Vch_No, "
            "Row_Key, Changes) FROM temp.quill_log_new ORDER BY rowid",
            {base, previous, sealNo, base});
        db.exec("DELETE FROM temp.quill_log_new");
    }
    if (sealNo == first) return;
    db.exec(
        "UPDATE Log_Seal SET Seal_No = ?, Hash = (SELECT Hash FROM Edit_Log WHERE Seal_No = ?) "
        "WHERE Id = 1",
        {sealNo, sealNo});
}

}  // namespace

void sealEditLog(Database& db) {
    if (db.dialect() == Dialect::SQLite) return sealSqlite(db);
    if (!db.exists("SELECT 1 FROM Edit_Log WHERE Hash IS NULL")) return;
    // The server seals: one call, no rows read back (quill_seal, made with the triggers).
    db.exec("SELECT quill_seal()");
}

void stageEditLog(Database& db) {
    if (db.dialect() != Dialect::SQLite || stagingMade(db)) return;
    registerLogFunctions(db);
    db.exec(kStageTable);
    db.exec(kStageTrigger);
}

void logEvent(Database& db, const QString& operation, const QVariantMap& parameters) {
    const QJsonObject json = QJsonObject::fromVariantMap(parameters);
    // Server time, as the triggers write it.
    const QString now = db.dialect() == Dialect::SQLite
                            ? "strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')"
                            : "to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS.MS')";
    const QVariant company = parameters.contains("Co_Code")
                                 ? QVariant(parameters.value("Co_Code").toInt())
                                 : QVariant(QMetaType::fromType<int>());
    db.exec(
        "INSERT INTO Edit_Log (Changed_At, User_Name, Workstation, Table_Name, Op, Co_Code, "
        "Row_Key, Changes) VALUES (" +
            now + ", ?, ?, ?, 'E', ?, ?, ?)",
        {db.editorUser(), db.editorWorkstation(), operation, company, operation,
         QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact))});
}

LogVerification verifyEditLog(Database& db) {
    {
        UnitOfWork work(db);  // seals what a tool left unsealed
        sealEditLog(db);
        work.commit();
    }
    LogVerification v;
    QString previous;
    qint64 expected = 0;
    bool stop = false;
    db.each(QString("SELECT ") + kContentColumns +
                ", Seal_No, Hash FROM Edit_Log WHERE Seal_No IS NOT NULL ORDER BY Seal_No",
            {}, [&](const QSqlQuery& q) {
                if (stop) return;
                const QSqlRecord r = q.record();
                const qint64 seal = toInt(r.value(11));
                ++expected;
                if (seal != expected) {
                    v.ok = false;
                    v.badSeal = expected;
                    v.message = QString(
                                    "Edit log row %1 of the chain has been removed (the "
                                    "chain goes on at row %2, Log_Id %3)")
                                    .arg(expected)
                                    .arg(seal)
                                    .arg(toInt(r.value(0)));
                    stop = true;
                    return;
                }
                const QString hash = rowHash(previous, seal, r);
                if (hash != text(r.value(12))) {
                    v.ok = false;
                    v.badSeal = seal;
                    v.badLogId = toInt(r.value(0));
                    v.message = QString("Edit log row %1 (Log_Id %2) has been altered")
                                    .arg(seal)
                                    .arg(v.badLogId);
                    stop = true;
                    return;
                }
                previous = hash;
                ++v.rows;
            });
    if (!v.ok) return v;
    const auto last = db.rows("SELECT Seal_No, Hash FROM Log_Seal WHERE Id = 1");
    const qint64 lastNo = last.empty() ? 0 : toInt(last.front().value(0));
    if (lastNo != v.rows || (lastNo > 0 && text(last.front().value(1)) != previous)) {
        v.ok = false;
        v.badSeal = v.rows + 1;
        v.message = lastNo > v.rows
                        ? QString("Edit log rows %1 to %2 of the chain have been removed")
                              .arg(v.rows + 1)
                              .arg(lastNo)
                        : QString("The seal of the edit log (row %1) has been altered").arg(lastNo);
        return v;
    }
    if (!logTriggersComplete(db)) {
        v.ok = false;
        v.message = "The edit log triggers have been removed or changed";
        return v;
    }
    v.lastHash = previous;
    v.message = QString("Edit log verified: %1 rows, last hash %2").arg(v.rows).arg(previous);
    return v;
}

LogRestore::LogRestore(Database& db) : m_db(db) {
    // The rows this transaction staged count too (SQLite: not yet in Edit_Log).
    m_takeLog = !db.exists("SELECT 1 FROM Edit_Log") &&
                !(db.dialect() == Dialect::SQLite && stagingMade(db) &&
                  db.exists("SELECT 1 FROM temp.quill_log_new"));
    if (db.tableExists("Book_Lock")) db.exec("DELETE FROM Book_Lock");
}

bool LogRestore::holds(const QString& table, const std::vector<ColumnInfo>& columns,
                       const QVariantList& values) {
    if (table.compare("Edit_Log", Qt::CaseInsensitive) == 0) {
        m_log.emplace_back(columns, values);
        return true;
    }
    if (table.compare("Book_Lock", Qt::CaseInsensitive) == 0) {
        m_locks.emplace_back(columns, values);
        return true;
    }
    return false;
}

void LogRestore::finish(const QVariantMap& parameters) {
    auto insert = [&](const QString& table, const auto& row, bool skipId) {
        QStringList names, marks;
        QVariantList values;
        for (size_t i = 0; i < row.first.size() && i < size_t(row.second.size()); ++i) {
            if (skipId && row.first[i].name.compare("Log_Id", Qt::CaseInsensitive) == 0) continue;
            names << quotedColumn(row.first[i].name);
            marks << "?";
            values << row.second[qsizetype(i)];
        }
        m_db.exec("INSERT INTO " + table + " (" + names.join(", ") + ") VALUES (" +
                      marks.join(", ") + ")",
                  values);
    };
    for (const auto& row : m_locks) insert("Book_Lock", row, false);
    QVariantMap event = parameters;
    if (m_takeLog && !m_log.empty()) {
        // The file's chain goes on as it was: its rows keep their seals (the Log_Id is not
        // sealed), and the rows of this restore are sealed after them.
        qint64 last = 0;
        QString hash;
        for (const auto& row : m_log) {
            insert("Edit_Log", row, true);
            for (size_t i = 0; i < row.first.size(); ++i) {
                if (row.first[i].name.compare("Seal_No", Qt::CaseInsensitive) == 0 &&
                    toInt(row.second[qsizetype(i)]) > last) {
                    last = toInt(row.second[qsizetype(i)]);
                    for (size_t j = 0; j < row.first.size(); ++j)
                        if (row.first[j].name.compare("Hash", Qt::CaseInsensitive) == 0)
                            hash = text(row.second[qsizetype(j)]);
                }
            }
        }
        m_db.exec("UPDATE Log_Seal SET Seal_No = ?, Hash = ? WHERE Id = 1", {last, hash});
        event.insert("Log_Rows_Taken", qint64(m_log.size()));
    } else if (!m_log.empty()) {
        event.insert("Log_Rows_Left_In_File", qint64(m_log.size()));
    }
    logEvent(m_db, "Restore", event);
}

QString operationName(const QString& op) {
    if (op == "I") return "Insert";
    if (op == "U") return "Change";
    if (op == "D") return "Delete";
    return "Event";
}

QString shownUser(const QString& user) {
    return user.isEmpty() ? QStringLiteral("(outside the program)") : user;
}

namespace {

// Columns of `table` held as amounts (BIGINT ten-thousandths), in lower case, and the order of
// its columns.
struct TableShape {
    QSet<QString> amounts;
    QStringList order;
};

TableShape shapeOf(Database& db, const QString& table) {
    TableShape s;
    const QString sql = db.dialect() == Dialect::SQLite
                            ? "SELECT name, type FROM pragma_table_info(?) ORDER BY cid"
                            : "SELECT column_name, data_type FROM information_schema.columns WHERE "
                              "table_schema = current_schema() AND table_name = lower(?) ORDER BY "
                              "ordinal_position";
    for (const QSqlRecord& r : db.rows(sql, {table})) {
        const QString name = text(r.value(0)).toLower();
        s.order << name;
        if (text(r.value(1)).compare("bigint", Qt::CaseInsensitive) == 0) s.amounts.insert(name);
    }
    return s;
}

QString shownValue(const QJsonValue& v, bool amount) {
    if (v.isNull() || v.isUndefined()) return QString();
    if (v.isDouble()) {
        const qint64 n = v.toInteger();
        if (!amount) return QString::number(n);
        return Money::fromRaw(n).toString(n % 100 == 0 ? 2 : 4);
    }
    if (v.isString()) return v.toString();
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

}  // namespace

namespace {
// The row key ("Co_Code=1, Co_Year=04-05, Type=B, ...") holds every key part the filter asks of
// its table.
bool holdsVoucherKeys(const LogFilter& f, const QString& table, const QString& rowKey) {
    for (const auto& [t, parts] : f.voucherKeys) {
        if (t.compare(table, Qt::CaseInsensitive) != 0) continue;
        const QStringList have = rowKey.split(QStringLiteral(", "));
        for (const QString& part : parts) {
            const bool found = std::any_of(have.begin(), have.end(), [&](const QString& h) {
                return h.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (!found) return false;
        }
    }
    return true;
}
}  // namespace

std::vector<LogEntry> readEditLog(Database& db, const LogFilter& f) {
    QString where = "1 = 1";
    QVariantList params;
    if (f.from.isValid()) {
        where += " AND Changed_At >= ?";
        params << f.from.toString(Qt::ISODate);
    }
    if (f.to.isValid()) {
        where += " AND Changed_At < ?";
        params << f.to.addDays(1).toString(Qt::ISODate);
    }
    if (!f.user.isEmpty()) {
        where += " AND UPPER(User_Name) = UPPER(?)";
        params << f.user;
    }
    if (!f.table.isEmpty()) {
        where += " AND (UPPER(Table_Name) = UPPER(?) OR Op = 'E')";
        params << f.table;
    }
    if (f.Co_Code != 0) {
        where += " AND (Co_Code = ? OR Co_Code IS NULL)";
        params << f.Co_Code;
    }
    if (!f.voucherTables.isEmpty()) {
        QStringList marks;
        for (const QString& t : f.voucherTables) {
            marks << "UPPER(?)";
            params << t;
        }
        where += " AND UPPER(Table_Name) IN (" + marks.join(", ") +
                 ") AND Co_Code = ? AND Co_Year = ? AND Vch_No = ?";
        params << f.Co_Code << f.Co_Year << f.Vch_No;
    }
    QHash<QString, TableShape> shapes;
    std::vector<LogEntry> out;
    for (const QSqlRecord& r :
         db.rows(QString("SELECT ") + kContentColumns + " FROM Edit_Log WHERE " + where +
                     " ORDER BY CASE WHEN Seal_No IS NULL THEN 1 ELSE 0 END, Seal_No, Log_Id",
                 params)) {
        LogEntry e;
        e.Log_Id = toInt(r.value(0));
        e.Changed_At = text(r.value(1));
        e.User_Name = text(r.value(2));
        e.Workstation = text(r.value(3));
        e.Table_Name = text(r.value(4));
        e.Op = text(r.value(5));
        e.Co_Code = int(toInt(r.value(6)));
        e.Co_Year = text(r.value(7));
        e.Vch_No = toInt(r.value(8));
        e.Row_Key = text(r.value(9));
        if (!holdsVoucherKeys(f, e.Table_Name, e.Row_Key)) continue;
        const QJsonObject changes = QJsonDocument::fromJson(text(r.value(10)).toUtf8()).object();
        if (e.Op == "E") {
            for (auto it = changes.begin(); it != changes.end(); ++it)
                e.changes.push_back({it.key(), QString(), shownValue(it.value(), false)});
        } else {
            auto shape = shapes.find(e.Table_Name);
            if (shape == shapes.end())
                shape = shapes.insert(e.Table_Name, shapeOf(db, e.Table_Name));
            QStringList keys = changes.keys();
            std::sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) {
                return shape->order.indexOf(a.toLower()) < shape->order.indexOf(b.toLower());
            });
            for (const QString& k : keys) {
                const QJsonValue v = changes.value(k);
                // A change holds [old, new]; an insert or a delete the row's values alone
                // (rows written before version 16 hold [null, new] and [old, null]).
                QJsonValue before, after;
                if (v.isArray()) {
                    before = v.toArray().at(0);
                    after = v.toArray().at(1);
                } else if (e.Op == "D") {
                    before = v;
                } else {
                    after = v;
                }
                if (before.isNull() && after.isNull()) continue;
                const bool amount = shape->amounts.contains(k.toLower());
                e.changes.push_back({k, shownValue(before, amount), shownValue(after, amount)});
            }
        }
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace quill::data
