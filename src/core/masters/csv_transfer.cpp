/*
 * Moves five master tables between the database and CSV text, in both directions. A static list of
 * column descriptions drives both ways: each column has a kind, a length limit, whether it is
 * required, whether it is a name, and an allowed range. Export reads every row in code order and
 * writes each field by its kind. Import parses the text, checks the header, converts and checks
 * each record, applies table rules, and checks codes and unique names against the file and the
 * database. Only when no problem was found does it insert the new rows in one unit of work with a
 * log event.
 */
#include "masters/csv_transfer.h"

#include <QRegularExpression>
#include <QSet>
#include <map>
#include <optional>

#include "data/edit_log.h"
#include "data/input_ranges.h"
#include "data/money.h"
#include "data/text_rules.h"
#include "masters/csv.h"
#include "masters/grades.h"

namespace quill::masters {

namespace {

// The kind decides how a field is read and written. Integer is a whole number, Amount is Money
// held by its raw value, and Text is a string.
enum class Kind { Integer, Amount, Text };

namespace range = data::range;

// One column of a master and its checks. A maxLength of 0 means no limit. The whole range applies
// only to Integer columns and the money range only to Amount columns.
struct Column {
    QString name;
    Kind kind = Kind::Text;
    int maxLength = 0;       // texts
    bool required = false;   // a value must be given
    bool upperName = false;  // a name: stored trimmed and upper case
    data::WholeRange whole = range::kInteger;
    data::MoneyRange money = range::kAmount;
    // Limit is quoted because it is an SQL keyword; the match ignores case. Every other name is
    // used as it stands.
    QString sql() const {
        return name.compare("Limit", Qt::CaseInsensitive) == 0 ? "\"limit\"" : name;
    }
};

// The name in what is the one callers pass. The order of columns is both the export order and the
// order of the SELECT and the INSERT.
struct Table {
    QString what;
    QString table;
    std::vector<Column> columns;  // the first is the code
    QStringList unique;           // further columns unique in the table (case-insensitive)
};

// These helpers fill the Column fields by position; fields that are not passed keep their
// defaults.
Column integer(const char* name, bool required = false, data::WholeRange whole = range::kInteger) {
    return {name, Kind::Integer, 0, required, false, whole};
}
// The code of a table (its first column).
Column code(const char* name) { return integer(name, true, range::kCode); }
// Amount columns are never required.
Column amount(const char* name, data::MoneyRange money) {
    return {name, Kind::Amount, 0, false, false, range::kInteger, money};
}
Column textColumn(const char* name, int max, bool required = false) {
    return {name, Kind::Text, max, required, false};
}
// A name column differs from a text column only by upperName, so import trims it and makes it
// upper case.
Column nameColumn(const char* name, int max, bool required = false) {
    return {name, Kind::Text, max, required, true};
}

// Built once, on the first call. csvTables keeps its own list of the same names, so a new table
// needs an entry in both places.
const std::vector<Table>& tables() {
    static const std::vector<Table> all = {
        {"accounts",
         "Acct_Mast",
         {code("Code_Ac"),
          nameColumn("Ac_Name", 50, true),
          integer("Gr_Code", true),
          textColumn("Status", 1),
          integer("Mcode"),
          amount("Limit", range::kPositiveAmount),
          integer("Ac_Type", true),
          textColumn("Ledger", 30),
          textColumn("Cont_Prsn", 50),
          integer("Duedays", false, range::kDueDays),
          textColumn("ST_No", 40),
          textColumn("CST_No", 40),
          textColumn("PAN_No", 30),
          integer("Pending_Bill"),
          textColumn("Add1", 35),
          textColumn("Add2", 35),
          textColumn("Add3", 35),
          nameColumn("City", 20),
          integer("Pin", false, range::kPin),
          textColumn("Phone", 40),
          textColumn("PhoneR", 40),
          textColumn("Fax", 40),
          textColumn("Mail", 35),
          textColumn("Mobile", 30),
          amount("Dep_Prc", range::kPercent),
          textColumn("Prnt", 1),
          textColumn("Show_Out", 1)},
         {}},
        {"types", "Acct_Type", {code("Tr_Code"), nameColumn("Tr_Name", 50, true)}, {"Tr_Name"}},
        {"groups",
         "Bsgr_Mast",
         {code("Gr_Code"), nameColumn("Gr_Name", 50, true), integer("Gr_Type", true),
          integer("Gr_Under"), integer("Schedule"), textColumn("Schedule_No", 1),
          integer("Gr_Detail")},
         {"Gr_Name"}},
        {"gardens",
         "Gard_Mast",
         {code("Code_Gard"), nameColumn("Gard_Code", 4, true), nameColumn("Gard_Name", 50, true)},
         {"Gard_Code", "Gard_Name"}},
        {"grades",
         "Grad_Mast",
         {code("Code_Grad"), nameColumn("Grad_Code", 8, true), nameColumn("Grad_Name", 50)},
         {"Grad_Code"}},
    };
    return all;
}

// Linear search with an exact, case-sensitive match; an unknown name gives nullptr.
const Table* findTable(const QString& what) {
    for (const Table& t : tables())
        if (t.what == what) return &t;
    return nullptr;
}

// The match ignores case, and -1 means no such column.
int columnIndex(const Table& t, const QString& name) {
    for (size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// Amounts as decimal text: at least two decimals, more only where the value has them.
QString decimalText(data::Money m) {
    // Trailing zeros are chopped while more than two decimals remain. For example, 12.5000 becomes
    // 12.500 and then 12.50, where it stops with three characters from the point; 3.1250 becomes
    // 3.125.
    QString s = m.toString(4);
    while (s.endsWith('0') && s.indexOf('.') >= 0 && s.size() - s.indexOf('.') > 3) s.chop(1);
    return s;
}

// A value as stored: null, a whole number (codes, counts and raw amounts) or a text.
QVariant storedValue(const Column& c, const QVariant& v) {
    // A missing value becomes an invalid QVariant, which export and sameValue both treat as
    // absent.
    if (v.isNull() || !v.isValid()) return QVariant();
    if (c.kind == Kind::Text) return v.toString();
    // Integers and amounts both become qlonglong. Amounts hold their raw Money value, the same
    // form import builds with m->raw(), so the two compare equal.
    return QVariant::fromValue<qlonglong>(v.toLongLong());
}

// Two absent values are equal, and one absent value against a present one is different. If either
// side is a string, the texts are compared, so 5 and "5" are equal. An empty text is never equal
// to a null.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isValid() != b.isValid()) return false;
    if (!a.isValid()) return true;
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return a.toLongLong() == b.toLongLong();
}

using Row = std::vector<QVariant>;

// Keyed by code, the first column, so iteration runs in ascending code order. A null code reads as
// 0.
std::map<qint64, Row> databaseRows(data::Database& db, const Table& t) {
    QStringList names;
    for (const Column& c : t.columns) names << c.sql();
    std::map<qint64, Row> out;
    for (const auto& r : db.rows("SELECT " + names.join(", ") + " FROM " + t.table)) {
        Row row;
        for (size_t i = 0; i < t.columns.size(); ++i)
            row.push_back(storedValue(t.columns[i], r.value(int(i))));
        out[row[0].toLongLong()] = row;
    }
    return out;
}

// Collects the first column of each result row.
QSet<qint64> codes(data::Database& db, const QString& sql) {
    QSet<qint64> out;
    for (const auto& r : db.rows(sql)) out.insert(data::toInt(r.value(0)));
    return out;
}

}  // namespace

// These must be the same names as the whats in tables().
const QStringList& csvTables() {
    static const QStringList names = {"accounts", "types", "groups", "gardens", "grades"};
    return names;
}

// An unknown table gives an empty list.
QStringList csvColumns(const QString& what) {
    QStringList names;
    if (const Table* t = findTable(what))
        for (const Column& c : t->columns) names << c.name;
    return names;
}

CsvExport exportCsv(data::Database& db, const QString& what) {
    CsvExport out;
    const Table* t = findTable(what);
    if (!t) {
        out.error = "unknown table " + what + "; use one of " + csvTables().join(", ");
        return out;
    }
    out.text = csv::line(csvColumns(what));
    for (const auto& [code, row] : databaseRows(db, *t)) {
        QStringList fields;
        for (size_t i = 0; i < t->columns.size(); ++i) {
            const QVariant& v = row[i];
            const Column& c = t->columns[i];
            // A missing value goes to csv::field with the flag set, and texts go without it.
            // Import tells a null field apart from an empty text (field.isNull). Numbers are
            // written bare.
            if (!v.isValid())
                fields << csv::field(QString(), true);
            else if (c.kind == Kind::Amount)
                fields << decimalText(data::Money::fromRaw(v.toLongLong()));
            else if (c.kind == Kind::Integer)
                fields << QString::number(v.toLongLong());
            else
                fields << csv::field(v.toString());
        }
        out.text += csv::line(fields);
        ++out.rows;
    }
    // Succeeds even when the table has no rows; the output is then the header alone.
    out.ok = true;
    return out;
}

CsvImport importCsv(data::Database& db, const QString& what, const QString& text) {
    CsvImport result;
    // Problems are collected, not thrown, so that one pass can report every fault in the file.
    auto problem = [&](int line, const QString& reason) {
        result.problems.push_back({line, reason});
    };
    const Table* t = findTable(what);
    if (!t) {
        problem(0, "unknown table " + what + "; use one of " + csvTables().join(", "));
        return result;
    }
    // A parse error stops the import at once, on the line the parser gives.
    const csv::Document doc = csv::parse(text);
    if (!doc.error.isEmpty()) {
        problem(doc.errorLine, doc.error);
        return result;
    }
    if (doc.records.empty()) {
        problem(1, "the file is empty; the first line must name the columns");
        return result;
    }

    // Header: known columns, each once, the required ones present.
    const csv::Record& header = doc.records.front();
    // An unknown name stores -1 here, but headerOk is then false and no record is read.
    std::vector<int> fieldColumn;  // field position -> column index
    std::vector<bool> present(t->columns.size(), false);
    bool headerOk = true;
    for (const csv::Field& f : header.fields) {
        // Header names are trimmed and matched without case, so " code_ac" finds Code_Ac.
        const int at = columnIndex(*t, f.text.trimmed());
        if (at < 0) {
            problem(header.line, "wrong header: unknown column \"" + f.text +
                                     "\"; the columns of " + what + " are " +
                                     csvColumns(what).join(","));
            headerOk = false;
        } else if (present[size_t(at)]) {
            problem(header.line,
                    "wrong header: column " + t->columns[size_t(at)].name + " is named twice");
            headerOk = false;
        } else {
            present[size_t(at)] = true;
        }
        fieldColumn.push_back(at);
    }
    // The code column is built as required, so a header without it fails here.
    for (size_t i = 0; i < t->columns.size(); ++i)
        if (t->columns[i].required && !present[i]) {
            problem(header.line,
                    "wrong header: the required column " + t->columns[i].name + " is missing");
            headerOk = false;
        }
    // The header is checked in full before stopping, so all of its faults are listed together.
    if (!headerOk) return result;

    // The stored rows are read once; they serve the code conflicts, the Mcode and Gr_Under
    // references and the unique names.
    const std::map<qint64, Row> existing = databaseRows(db, *t);
    // Keys are trimmed and upper case. When two stored rows share a key, the one with the higher
    // code is kept.
    std::map<QString, std::map<QString, qint64>> existingUnique;  // column -> UPPER(value) -> code
    for (const QString& u : t->unique) {
        const int at = columnIndex(*t, u);
        for (const auto& [code, row] : existing)
            if (row[size_t(at)].isValid())
                existingUnique[u][row[size_t(at)].toString().trimmed().toUpper()] = code;
    }
    // Only accounts need these codes; for other tables the sets stay empty and unused.
    QSet<qint64> groupCodes, typeCodes;
    if (what == "accounts") {
        groupCodes = codes(db, "SELECT Gr_Code FROM Bsgr_Mast");
        typeCodes = codes(db, "SELECT Tr_Code FROM Acct_Type");
    }
    // Codes of the file, for the references inside it.
    QSet<qint64> fileCodes;
    // A first pass gathers every code in the file, so Mcode and Gr_Under may refer to a row
    // further down. A code that cannot be read counts as 0. The bound on fieldColumn guards
    // records that are longer than the header.
    for (size_t r = 1; r < doc.records.size(); ++r) {
        const auto& fields = doc.records[r].fields;
        for (size_t f = 0; f < fields.size() && f < fieldColumn.size(); ++f)
            if (fieldColumn[f] == 0) fileCodes.insert(fields[f].text.trimmed().toLongLong());
    }

    // These remember the first line of each code and each unique key, so that later copies can
    // name it.
    std::map<qint64, int> codeLines;
    std::map<QString, std::map<QString, int>> uniqueLines;
    // The line is kept so that a database refusal during the insert can name its record.
    struct Pending {
        int line;
        Row row;
    };
    std::vector<Pending> toInsert;

    for (size_t r = 1; r < doc.records.size(); ++r) {
        const csv::Record& rec = doc.records[r];
        // Comparing the problem count with this value later tells whether this record added any
        // problems.
        const size_t before = result.problems.size();
        auto bad = [&](const QString& reason) { problem(rec.line, reason); };
        // A record with the wrong field count gets no further checks.
        if (rec.fields.size() != header.fields.size()) {
            bad(QString("expected %1 fields, found %2")
                    .arg(header.fields.size())
                    .arg(rec.fields.size()));
            continue;
        }
        // The row is indexed by column, not by field position. Columns the header does not name
        // stay null.
        Row row(t->columns.size());
        // Marks columns that were already refused, so the required check does not also call them
        // empty.
        std::vector<bool> unreadable(t->columns.size(), false);
        for (size_t f = 0; f < rec.fields.size(); ++f) {
            const Column& c = t->columns[size_t(fieldColumn[f])];
            const csv::Field& field = rec.fields[f];
            QVariant& value = row[size_t(fieldColumn[f])];
            auto refuse = [&](const QString& reason) {
                bad(reason);
                unreadable[size_t(fieldColumn[f])] = true;
            };
            if (c.kind == Kind::Text) {
                if (field.isNull()) continue;
                // Name columns are trimmed and made upper case; other texts keep their spaces. The
                // length limit is applied after this step.
                QString s = c.upperName ? field.text.trimmed().toUpper() : field.text;
                if (s.isNull()) s = QStringLiteral("");  // an empty text, not a missing value
                if (c.maxLength > 0 && s.size() > c.maxLength) {
                    refuse(QString("%1 is longer than %2 characters").arg(c.name).arg(c.maxLength));
                    continue;
                }
                // The message gives the code point as four upper-case hex digits; a tab, for
                // example, shows as U+0009.
                if (const qsizetype at = data::controlCharacterAt(s); at >= 0) {
                    refuse(QString("%1 holds the control character U+%2")
                               .arg(c.name)
                               .arg(QString::number(s[at].unicode(), 16)
                                        .toUpper()
                                        .rightJustified(4, '0')));
                    continue;
                }
                value = s;
                continue;
            }
            // Numeric fields are trimmed, and a blank one stays null.
            const QString s = field.text.trimmed();
            if (s.isEmpty()) continue;
            if (c.kind == Kind::Integer) {
                // At most 15 digits with an optional minus sign, so toLongLong cannot overflow. A
                // plus sign, separators and decimals are refused.
                static const QRegularExpression whole("^-?[0-9]{1,15}$");
                if (!whole.match(s).hasMatch()) {
                    refuse(QString("bad number in %1: \"%2\"").arg(c.name, field.text));
                    continue;
                }
                const qint64 number = s.toLongLong();
                // A code below 1 is reported by the table rules below.
                const bool isCode = fieldColumn[f] == 0;
                // The code skips the lower bound, so a code of 0 passes here and then gets the
                // message at the positive-number check. The upper bound still applies to it.
                if (number > c.whole.high || (number < c.whole.low && !isCode)) {
                    refuse(QString("%1 must be %2").arg(c.name, data::rangeText(c.whole)));
                    continue;
                }
                value = QVariant::fromValue<qlonglong>(number);
            } else {
                // A leading plus is refused even when Money::parse would accept it.
                const auto m = data::Money::parse(s);
                if (!m || s.startsWith('+')) {
                    refuse(QString("bad amount in %1: \"%2\"").arg(c.name, field.text));
                    continue;
                }
                if (!c.money.contains(*m)) {
                    refuse(QString("%1 must be %2").arg(c.name, data::rangeText(c.money, 2)));
                    continue;
                }
                value = QVariant::fromValue<qlonglong>(m->raw());
            }
        }
        // Missing, or blank after trimming for a text, counts as empty. Columns refused above are
        // skipped.
        for (size_t i = 0; i < t->columns.size(); ++i) {
            const Column& c = t->columns[i];
            if (!c.required || unreadable[i]) continue;
            if (!row[i].isValid() ||
                (c.kind == Kind::Text && row[i].toString().trimmed().isEmpty()))
                bad(c.name + " is empty");
        }
        // A record with any conversion fault skips the table rules, so they never see a half-read
        // row.
        if (result.problems.size() != before) continue;

        auto value = [&](const QString& name) { return row[size_t(columnIndex(*t, name))]; };
        const qint64 code = row[0].toLongLong();
        const QString codeName = t->columns[0].name;
        // The check is recorded and the record goes on to its remaining checks.
        if (code <= 0) bad(QString("%1 must be a positive whole number").arg(codeName));

        // Table rules.
        auto inRange = [&](const char* name, qint64 low, qint64 high) {
            const QVariant v = value(name);
            if (v.isValid() && (v.toLongLong() < low || v.toLongLong() > high))
                bad(QString("%1 must be from %2 to %3").arg(name).arg(low).arg(high));
        };
        if (what == "accounts") {
            // Group and type must already be in the database, not in this file, so groups and
            // types must be imported before accounts.
            const qint64 group = value("Gr_Code").toLongLong();
            if (!groupCodes.contains(group)) bad(QString("unknown group code %1").arg(group));
            const qint64 type = value("Ac_Type").toLongLong();
            if (!typeCodes.contains(type)) bad(QString("unknown type code %1").arg(type));
            // Status is compared as exact text.
            const QVariant status = value("Status");
            if (status.isValid() && !QStringList{"0", "1", "2"}.contains(status.toString()))
                bad("Status must be 0 (main), 1 (sub) or 2 (other)");
            // An Mcode of 0 or the record's own code needs no target. Any other Mcode must be in
            // the database or in this file.
            const QVariant main = value("Mcode");
            if (main.isValid() && main.toLongLong() != 0 && main.toLongLong() != code &&
                !existing.count(main.toLongLong()) && !fileCodes.contains(main.toLongLong()))
                bad(QString("unknown main account code %1").arg(main.toLongLong()));
            inRange("Pending_Bill", 0, 1);
        } else if (what == "groups") {
            // As the group master stores it: no parent group is the group itself.
            QVariant& parent = row[size_t(columnIndex(*t, "Gr_Under"))];
            if (!parent.isValid() || parent.toLongLong() == 0)
                parent = QVariant::fromValue<qlonglong>(code);
            inRange("Gr_Type", 1, 6);
            inRange("Schedule", 0, 1);
            inRange("Gr_Detail", 0, 2);
            // After the step above, Gr_Under is never missing or 0, so only the existence test can
            // fail.
            const QVariant under = value("Gr_Under");
            if (under.isValid() && under.toLongLong() != 0 && under.toLongLong() != code &&
                !existing.count(under.toLongLong()) && !fileCodes.contains(under.toLongLong()))
                bad(QString("unknown group code %1 in Gr_Under").arg(under.toLongLong()));
        } else if (what == "grades") {
            // Name columns are already upper case here, and the test is the same one the grade
            // master uses when it saves.
            for (const char* name : {"Grad_Code", "Grad_Name"})
                if (value(name).isValid() && !isGradeText(value(name).toString()))
                    bad(QString("%1 may hold only letters, space, ( ) and -").arg(name));
        }

        // Codes and unique names: once in the file, and new to the database unless the
        // database holds the very same row.
        if (const auto seen = codeLines.find(code); seen != codeLines.end())
            bad(QString("duplicate %1 %2 (also on line %3)")
                    .arg(codeName)
                    .arg(code)
                    .arg(seen->second));
        else
            codeLines[code] = rec.line;
        // A code that is already stored counts as the same only when every column is equal by
        // sameValue. Any difference is a fault; rows are never updated.
        bool same = false;
        if (const auto it = existing.find(code); it != existing.end()) {
            same = true;
            for (size_t i = 0; i < row.size(); ++i) same = same && sameValue(row[i], it->second[i]);
            if (!same)
                bad(QString("%1 %2 already exists in the database with other values")
                        .arg(codeName)
                        .arg(code));
        }
        // Unique keys are compared trimmed and upper case, both within the file and against stored
        // rows. A stored row with the same code is not a conflict.
        for (const QString& u : t->unique) {
            const QVariant v = value(u);
            if (!v.isValid()) continue;
            const QString key = v.toString().trimmed().toUpper();
            auto& lines = uniqueLines[u];
            if (const auto seen = lines.find(key); seen != lines.end())
                bad(QString("duplicate %1 \"%2\" (also on line %3)")
                        .arg(u, v.toString())
                        .arg(seen->second));
            else
                lines[key] = rec.line;
            const auto& taken = existingUnique[u];
            if (const auto other = taken.find(key); other != taken.end() && other->second != code)
                bad(QString("%1 \"%2\" already exists in the database under %3 %4")
                        .arg(u, v.toString(), codeName)
                        .arg(other->second));
        }
        // A record with any problem is neither counted nor queued.
        if (result.problems.size() != before) continue;
        if (same)
            ++result.unchanged;
        else
            toInsert.push_back({rec.line, row});
    }
    // With any problem nothing is written, inserted stays 0, and unchanged is reset so the counts
    // reflect no work.
    if (!result.problems.empty()) {
        result.unchanged = 0;
        return result;
    }

    // Every column is listed in table order, so the positions of the placeholders match the
    // positions in Row.
    QStringList names, marks;
    for (const Column& c : t->columns) {
        names << c.sql();
        marks << "?";
    }
    const QString sql =
        "INSERT INTO " + t->table + " (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")";
    // Names the record whose insert failed. It stays 0 when the failure comes before the first
    // insert, for example in the log event.
    int line = 0;
    try {
        // Commit comes only after every row is inserted; a DbError skips it.
        data::UnitOfWork work(db);
        // The log event is written inside the same unit of work, even when there are no rows to
        // insert.
        data::logEvent(db, "Import Masters", {{"Table", t->table}, {"Rows", int(toInsert.size())}});
        for (const Pending& p : toInsert) {
            line = p.line;
            db.exec(sql, QVariantList(p.row.begin(), p.row.end()));
        }
        work.commit();
    } catch (const data::DbError& e) {
        problem(line, "the database refused the row: " + e.message());
        result.unchanged = 0;
        return result;
    }
    // unchanged keeps the count of identical rows that were found.
    result.inserted = int(toInsert.size());
    result.ok = true;
    return result;
}

}  // namespace quill::masters
