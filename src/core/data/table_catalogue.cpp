#include "data/table_catalogue.h"

namespace quill::data {

namespace {

// Tests run in order, so "DATETIME" and "TIMESTAMP" are Date and "BIGINT" is Integer. An empty or
// unknown type falls to Text.
ColumnInfo::Kind kindOf(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.contains("INT") || t == "SERIAL" || t == "BIGSERIAL") return ColumnInfo::Kind::Integer;
    if (t.contains("DATE") || t.contains("TIME")) return ColumnInfo::Kind::Date;
    if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB") || t.contains("NUMERIC") ||
        t.contains("DECIMAL"))
        return ColumnInfo::Kind::Real;
    return ColumnInfo::Kind::Text;
}

// n of a declared "VARCHAR(n)" or "CHAR(n)"; 0 when the type has no length.
int widthOf(const QString& declared) {
    const qsizetype open = declared.indexOf('(');
    const qsizetype close = declared.indexOf(')', open + 1);
    if (open < 0 || close < 0 || !declared.left(open).contains("CHAR", Qt::CaseInsensitive))
        return 0;
    bool ok = false;
    const int n = declared.mid(open + 1, close - open - 1).trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

}  // namespace

QStringList databaseTables(Database& db) {
    QStringList names;
    const QString sql =
        db.dialect() == Dialect::SQLite
            ? "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
              "ORDER BY name"
            : "SELECT table_name FROM information_schema.tables WHERE table_schema = "
              "current_schema() AND table_type = 'BASE TABLE' ORDER BY table_name";
    for (const QSqlRecord& r : db.rows(sql)) names << text(r.value(0));
    return names;
}

std::vector<ColumnInfo> tableColumns(Database& db, const QString& table) {
    std::vector<ColumnInfo> columns;
    // Finds the stored spelling of the name case-insensitively first. An unknown table returns no
    // columns.
    if (db.dialect() == Dialect::SQLite) {
        const QVariant name = db.scalar(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND LOWER(name) = LOWER(?)",
            {table});
        if (!name.isValid()) return columns;
        // pragma_table_info takes the table name as a bound value.
        for (const QSqlRecord& r :
             db.rows("SELECT name, type FROM pragma_table_info(?) ORDER BY cid", {name}))
            columns.push_back(
                {text(r.value(0)), kindOf(text(r.value(1))), widthOf(text(r.value(1)))});
    } else {
        // Matches the lower-cased name, the form PostgreSQL stores for unquoted identifiers.
        // character_maximum_length is null for non-character types, which gives width 0.
        for (const QSqlRecord& r :
             db.rows("SELECT column_name, data_type, character_maximum_length "
                     "FROM information_schema.columns "
                     "WHERE table_schema = current_schema() AND table_name = LOWER(?) "
                     "ORDER BY ordinal_position",
                     {table}))
            columns.push_back({text(r.value(0)), kindOf(text(r.value(1))),
                               r.value(2).isNull() ? 0 : int(toInt(r.value(2)))});
    }
    return columns;
}

// Doubles inner quotes and wraps the name, so ab"c becomes "ab""c".
QString quotedColumn(const QString& name) {
    QString n = name;
    n.replace('"', "\"\"");
    return '"' + n + '"';
}

}  // namespace quill::data
