/*
 * Writes, checks and restores a backup of the whole books as one text file of table blocks, each
 * line an encoded row. writeBackup reads every backup table inside one unit of work into a
 * temporary file, hashing as it goes, then atomically writes the final file. That file holds a
 * Schema_Info block with the version and SHA-256 digest, followed by the table content. scanFile
 * walks a file line by line and checks markers, encoding, field types, text rules, completeness
 * against TableSequence and the digest. checkBackup runs scanFile alone; restoreBackup runs it
 * once to check, then again inside a transaction to insert rows into emptied tables, rebuilding
 * stock and checking balances before it commits.
 */
#include "ledger/backup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <optional>

#include "data/book_lock.h"
#include "data/edit_log.h"
#include "data/exclusive_use.h"
#include "data/input_ranges.h"
#include "data/kept_stock.h"
#include "data/schema.h"
#include "data/stock_tables.h"
#include "data/text_rules.h"
#include "vouchers/stock_balance.h"

namespace quill::ledger {

// Keeps the message both as a QString and for what(), with the file line it concerns as the caller
// gives it.
BackupError::BackupError(const QString& message, qint64 line)
    : std::runtime_error(message.toStdString()), m_message(message), m_line(line) {}

namespace {

// The encoding: a character of code c (32 to 125) is written as the byte 2c, so every byte of
// a plain data line is even, never CR or LF, and "BOF"/"EOF" ("O" is odd) cannot occur in it.
// What that cannot carry goes into odd bytes, which a line encoded by the plain rule never
// holds: an empty text (as opposed to a Null, "#$") and any other character by its code.
constexpr int kFactor = 2;
// The separator is '~' doubled; plain characters reach at most byte 250, so this byte never occurs
// inside a field.
constexpr char kSeparator = char(2 * '~');
// These markers are odd bytes, which the plain rule never writes, so they cannot be confused with
// data.
constexpr char kEmptyText = char(0xC1);
constexpr char kEscapeStart = char(0xC3);
constexpr char kEscapeEnd = char(0xC5);
// A Null is the plain encoding of "#$"; a real text "#$" is written differently (see encodeField)
// so the two stay apart.
const QByteArray kNullField = QByteArray() + char(2 * '#') + char(2 * '$');

// Block lines read "Table_Names=<table>BOF" and "Table_Names=<table>EOF".
const QString kMarker = QStringLiteral("Table_Names=");
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Tables whose content follows from the others; emptied and rebuilt by a restore.
const QStringList kDerived = {"Stok_Bal", "Vch_Series", "Kept_Stock_Lot", "Kept_Stock",
                              "Kept_Stock_Gen"};
const QString kSchemaTable = QStringLiteral("Schema_Info");

// The digest of a backup: SHA-256 of the schema version in decimal digits and CR LF, followed
// by every byte of the file after the Schema_Info block. It is written as the second field of
// the Schema_Info row (64 hex digits), which a reader of the earlier format passes over.
constexpr qsizetype kDigestLength = 64;

// For schema version 7 this is the three bytes "7\r\n", hashed before the tables by both writer
// and reader.
QByteArray digestStart(int version) { return QByteArray::number(version) + "\r\n"; }

// Only lower-case hex is accepted, as toHex writes it.
bool isDigestText(const QString& s) {
    if (s.size() != kDigestLength) return false;
    for (const QChar c : s)
        if (!c.isDigit() && !(c >= u'a' && c <= u'f')) return false;
    return true;
}

// '~' (126), control characters and anything beyond ASCII fall outside this range and are escaped.
bool plain(char16_t c) { return c >= 32 && c <= 125; }

// 'A' (65) becomes byte 130; a character outside the range becomes the escape start, its
// upper-case hex code with each digit doubled like a plain character, and the escape end.
void encodeChar(QByteArray& out, char16_t c) {
    if (plain(c)) {
        out += char(c * kFactor);
        return;
    }
    out += kEscapeStart;
    for (const QChar h : QString::number(c, 16).toUpper()) out += char(h.unicode() * kFactor);
    out += kEscapeEnd;
}

// An empty text in a text column gets its own marker; an empty value in any other column writes no
// bytes, and decodeLine reads that back as Null.
void encodeField(QByteArray& out, const std::optional<QString>& field, bool textColumn) {
    if (!field) {
        out += kNullField;
    } else if (field->isEmpty() && textColumn) {
        out += kEmptyText;
    } else {
        // The '#' that opens a literal "#$" is escaped as its hex code 23, so the field's bytes
        // differ from the Null marker while decoding to the same text.
        const bool nullLike = *field == "#$";
        for (qsizetype i = 0; i < field->size(); ++i) {
            const char16_t c = field->at(i).unicode();
            if (nullLike && i == 0)
                out += kEscapeStart + QByteArray(1, char('2' * kFactor)) +
                       QByteArray(1, char('3' * kFactor)) + kEscapeEnd;
            else
                encodeChar(out, c);
        }
    }
    out += kSeparator;
}

// Day in two digits, English month abbreviation, four-digit year, joined with hyphens, which
// parseDate reads back.
QString dateText(const QDate& d) {
    return QString("%1-%2-%3")
        .arg(d.day(), 2, 10, QChar('0'))
        .arg(QString::fromLatin1(kMonths[d.month() - 1]))
        .arg(d.year(), 4, 10, QChar('0'));
}

// Accepts this file's day-month-year form with any case of month, or an ISO date optionally
// followed by a space or 'T' and anything after it. A day-month-year text that names no valid day
// gives nothing and does not fall through to ISO.
std::optional<QDate> parseDate(const QString& s) {
    static const QRegularExpression re(R"(^(\d{1,2})-([A-Za-z]{3})-(\d{4})$)");
    const auto m = re.match(s);
    if (m.hasMatch()) {
        for (int i = 0; i < 12; ++i) {
            if (m.captured(2).compare(QString::fromLatin1(kMonths[i]), Qt::CaseInsensitive) != 0)
                continue;
            const QDate d(m.captured(3).toInt(), i + 1, m.captured(1).toInt());
            if (d.isValid()) return d;
        }
        return std::nullopt;
    }
    const QDate iso = QDate::fromString(s.left(10), Qt::ISODate);
    if (iso.isValid() && (s.size() == 10 || s.at(10) == ' ' || s.at(10) == 'T')) return iso;
    return std::nullopt;
}

// Null gives nothing (written as the Null marker). Reals keep 17 significant digits so the number
// survives the round trip. An integer or date that does not convert falls back to the value's
// plain text.
std::optional<QString> fieldText(const QVariant& v, data::ColumnInfo::Kind kind) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    switch (kind) {
        case data::ColumnInfo::Kind::Integer: {
            bool ok = false;
            const qint64 n = v.toLongLong(&ok);
            if (ok) return QString::number(n);
            break;
        }
        case data::ColumnInfo::Kind::Real:
            return QString::number(v.toDouble(), 'g', 17);
        case data::ColumnInfo::Kind::Date: {
            const QDate d = data::toDate(v);
            if (d.isValid()) return dateText(d);
            break;
        }
        case data::ColumnInfo::Kind::Text:
            break;
    }
    return v.toString();
}

// A field text as the value bound for a column, or an explanation why it does not fit.
std::optional<QVariant> bindValue(const QString& field, data::ColumnInfo::Kind kind, QString* why) {
    using Kind = data::ColumnInfo::Kind;
    // A Null field binds as a null of the column's type; why is set only when a value does not
    // fit.
    if (field.isNull()) {
        switch (kind) {
            case Kind::Integer:
                return QVariant(QMetaType::fromType<qlonglong>());
            case Kind::Real:
                return QVariant(QMetaType::fromType<double>());
            default:
                return QVariant(QMetaType::fromType<QString>());
        }
    }
    bool ok = true;
    switch (kind) {
        case Kind::Integer: {
            const qlonglong n = field.toLongLong(&ok);
            if (ok) return QVariant(n);
            *why = "\"" + field + "\" is not a whole number";
            return std::nullopt;
        }
        case Kind::Real: {
            const double d = field.toDouble(&ok);
            if (ok) return QVariant(d);
            *why = "\"" + field + "\" is not a number";
            return std::nullopt;
        }
        case Kind::Date: {
            const auto d = parseDate(field);
            if (d) return data::dateValue(*d);
            *why = "\"" + field + "\" is not a date";
            return std::nullopt;
        }
        case Kind::Text:
            return QVariant(field);
    }
    return std::nullopt;
}

QString backupPath(const QString& folder) { return QDir(folder).filePath(backup_texts::kFileName); }

struct KnownTable {
    QString name;  // as the backup writes it
    std::vector<data::ColumnInfo> columns;
    bool derived = false;
};

// Keys are lower case so block names match without regard to case. Derived tables and Schema_Info
// are known but flagged derived, so their blocks are accepted and their rows never restored.
QHash<QString, KnownTable> knownTables(data::Database& db, const QStringList& tables) {
    QHash<QString, KnownTable> known;
    for (const QString& t : tables) known.insert(t.toLower(), {t, data::tableColumns(db, t)});
    for (const QString& t : kDerived) known.insert(t.toLower(), {t, {}, true});
    known.insert(kSchemaTable.toLower(),
                 {kSchemaTable, data::tableColumns(db, kSchemaTable), true});
    return known;
}

// One row of the file, ready to bind.
struct FileRow {
    // Points into the table map owned by scanFile; valid only during the row callback.
    const KnownTable* table = nullptr;
    QVariantList values;
    qint64 line = 0;
};

// Walks the whole file and checks it; calls `row` for every row of a table that is restored.
BackupSummary scanFile(data::Database& db, const QString& folder,
                       const std::function<void(const FileRow&)>& row) {
    const QString path = backupPath(folder);
    if (!QFileInfo(folder).isDir())
        throw BackupError("The folder " + QDir::toNativeSeparators(folder) + " does not exist");
    QFile file(path);
    if (!file.exists()) throw BackupError(backup_texts::kNotFound);
    if (!file.open(QIODevice::ReadOnly))
        throw BackupError("Cannot read " + QDir::toNativeSeparators(path) + ": " +
                          file.errorString());

    // The tables come from the open database, so every block must name a table these books have.
    const QHash<QString, KnownTable> known = knownTables(db, backupTables(db));
    BackupSummary summary;
    summary.file = path;
    QSet<QString> seen;  // blocks met, lower case
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QString digest;           // the one the file carries, if any
    bool hashing = false;     // past the Schema_Info block of a file with a digest
    qint64 schemaBegins = 0;  // line of the Schema_Info block's start
    qint64 tableRow = 0;      // rows of the current table so far
    QStringList listed;       // the file's TableSequence rows
    bool sequenceBlock = false;
    const KnownTable* current = nullptr;
    QString currentName;
    qint64 lineNumber = 0;
    const QString notBackup = QDir::toNativeSeparators(path) + " is not a backup file";

    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        ++lineNumber;
        // Hashing adds each raw line with its line end; it is switched on at the Schema_Info EOF,
        // after that line is hashed, so the hash covers exactly the bytes the writer hashed.
        if (hashing) hash.addData(line);
        // A final line without a newline means the file was cut.
        if (!line.endsWith('\n')) {
            throw BackupError(
                QString("The backup file is cut short: line %1 has no end").arg(lineNumber),
                lineNumber);
        }
        line.chop(1);
        if (line.endsWith('\r')) line.chop(1);

        // Every byte of an encoded line is even and 'O' is odd, so "BOF" or "EOF" can only appear
        // on a marker line.
        const bool begins = line.contains("BOF");
        const bool ends = line.contains("EOF");
        if (begins || ends) {
            const QString text = QString::fromLatin1(line);
            const QString tag = begins ? "BOF" : "EOF";
            // A marker must start with the prefix, end with its tag, and not hold both tags.
            if (!text.startsWith(kMarker) || !text.endsWith(tag) || (begins && ends))
                throw BackupError(QString("Line %1 is not a table marker").arg(lineNumber),
                                  lineNumber);
            const QString name = text.mid(kMarker.size(), text.indexOf(tag) - kMarker.size());
            if (begins) {
                if (current)
                    throw BackupError(QString("Line %1 starts table %2 before table %3 ends")
                                          .arg(lineNumber)
                                          .arg(name, currentName),
                                      lineNumber);
                const auto it = known.constFind(name.toLower());
                if (it == known.constEnd())
                    throw BackupError(QString("Line %1: these books have no table %2 (a backup "
                                              "of other books or of a newer version)")
                                          .arg(lineNumber)
                                          .arg(name),
                                      lineNumber);
                // A second block for the same table, in any case, is rejected.
                if (seen.contains(name.toLower()))
                    throw BackupError(
                        QString("Line %1: table %2 comes twice").arg(lineNumber).arg(name),
                        lineNumber);
                seen.insert(name.toLower());
                current = &it.value();
                currentName = name;
                tableRow = 0;
                if (current->name == kSchemaTable) schemaBegins = lineNumber;
                if (current->name.compare("TableSequence", Qt::CaseInsensitive) == 0)
                    sequenceBlock = true;
                // The table count in the summary counts only restorable tables.
                if (!current->derived) ++summary.tables;
            } else {
                if (!current || name.compare(currentName, Qt::CaseInsensitive) != 0)
                    throw BackupError(QString("Line %1 ends table %2, which has not started")
                                          .arg(lineNumber)
                                          .arg(name),
                                      lineNumber);
                // Hashing starts only if the Schema_Info block carried a digest; older files are
                // read without it.
                if (current->name == kSchemaTable && !digest.isEmpty()) hashing = true;
                current = nullptr;
            }
            continue;
        }

        if (!current) {
            // Data before any block, or on the first line, means the file is not a backup at all.
            if (lineNumber == 1 || seen.isEmpty()) throw BackupError(notBackup, lineNumber);
            throw BackupError(QString("Line %1 lies outside any table").arg(lineNumber),
                              lineNumber);
        }
        const QStringList fields = decodeLine(line, lineNumber);
        if (current->name == kSchemaTable) {
            bool whole = false;
            const int version = fields.value(0).toInt(&whole);
            // The version must be a whole number of at least 1, and only one Schema_Info row is
            // allowed.
            if (!whole || version < 1 || summary.schemaVersion != 0)
                throw BackupError(QString("Line %1: the schema version of the backup is not "
                                          "readable; the file is damaged")
                                      .arg(lineNumber),
                                  lineNumber);
            summary.schemaVersion = version;
            if (fields.size() > 1) {
                // Only a file that begins with its Schema_Info block is covered whole.
                if (!isDigestText(fields[1]) || fields.size() > 2 || schemaBegins != 1)
                    throw BackupError(QString("Line %1: the digest of the backup is not "
                                              "readable; the file is damaged")
                                          .arg(lineNumber),
                                      lineNumber);
                digest = fields[1];
                // The reader seeds its hash the same way writeBackup does.
                hash.addData(digestStart(version));
            }
            // Older versions are accepted; only a newer one is refused.
            if (version > data::kSchemaVersion)
                throw BackupError(QString("The backup was written by a newer version of the "
                                          "program (schema %1; this program knows %2)")
                                      .arg(version)
                                      .arg(data::kSchemaVersion),
                                  lineNumber);
            continue;
        }
        // Rows of derived tables are still decoded, so bad bytes are caught, but they are not
        // bound.
        if (current->derived) continue;
        // Fewer fields than columns are allowed (the rest are left out of the insert); more are
        // not.
        if (fields.size() > qsizetype(current->columns.size()))
            throw BackupError(QString("Line %1: table %2 has %3 fields, the line holds %4")
                                  .arg(lineNumber)
                                  .arg(current->name)
                                  .arg(current->columns.size())
                                  .arg(fields.size()),
                              lineNumber);
        FileRow r;
        r.table = current;
        r.line = lineNumber;
        // Counted per table, for the row number in the text error below.
        ++tableRow;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const data::ColumnInfo& column = current->columns[size_t(i)];
            QString why;
            const auto value = bindValue(fields[i], column.kind, &why);
            if (!value)
                throw BackupError(QString("Line %1: field %2 of table %3 (%4): %5")
                                      .arg(lineNumber)
                                      .arg(i + 1)
                                      .arg(current->name, column.name, why),
                                  lineNumber);
            // A text is held to what every import and window holds it to, on either engine:
            // no control character, no more characters than its column takes.
            if (column.kind == data::ColumnInfo::Kind::Text && !fields[i].isNull() &&
                data::badText(fields[i], column.width > 0 ? column.width : INT_MAX, column.name,
                              column.name)) {
                const qsizetype control = data::controlCharacterAt(fields[i]);
                const QString fault =
                    control >= 0 ? QString("holds a control character (code %1) at position %2")
                                       .arg(fields[i].at(control).unicode())
                                       .arg(control + 1)
                                 : QString("is %1 characters long; the column takes %2")
                                       .arg(fields[i].size())
                                       .arg(column.width);
                throw BackupError(QString("Line %1: table %2, row %3, column %4: the text %5")
                                      .arg(lineNumber)
                                      .arg(current->name)
                                      .arg(tableRow)
                                      .arg(column.name, fault),
                                  lineNumber);
            }
            r.values << *value;
        }
        // The first field of each TableSequence row names a table the file should hold.
        if (current->name.compare("TableSequence", Qt::CaseInsensitive) == 0)
            listed << fields.value(0);
        ++summary.rows;
        // Only rows of restorable tables reach the callback; checkBackup passes none.
        if (row) row(r);
    }

    // An empty file is not a backup.
    if (lineNumber == 0) throw BackupError(notBackup);
    if (current)
        throw BackupError(
            QString("The backup file is cut short: table %1 has no end").arg(currentName),
            lineNumber);
    // Every backup written here has a TableSequence block, so a file without one is taken as
    // incomplete.
    if (!sequenceBlock)
        throw BackupError(
            "The backup file is cut short or not complete: it holds no "
            "TableSequence block",
            lineNumber);
    // Each table listed must have a block; blocks not listed are still allowed.
    for (const QString& t : std::as_const(listed))
        if (!seen.contains(t.toLower()))
            throw BackupError(QString("The backup file is cut short: table %1 is missing").arg(t),
                              lineNumber);
    // A file without a digest passes with verified left false; one whose hash differs is refused.
    if (!digest.isEmpty()) {
        if (QString::fromLatin1(hash.result().toHex()) != digest)
            throw BackupError(backup_texts::kDamaged);
        summary.verified = true;
    }
    return summary;
}

// Names the Ledr_Data Type values for the balance messages; any other value is "other".
const char* voucherKindName(qint64 type) {
    switch (type) {
        case 1:
            return "consignment freight and claim";
        case 2:
            return "consigned-lot and account sales";
        case 3:
            return "purchase";
        case 4:
            return "sales";
        case 5:
            return "purchase return";
        case 6:
            return "sales return";
        case 7:
            return "journal";
        case 8:
            return "cash and bank";
        default:
            return "other";
    }
}

// The restored books must agree with themselves before they are kept: the postings of each kind
// of voucher (its own rows and its shares of the monthly totals) and of each journal voucher
// sum to nothing, and the stock balance is what the vouchers give.
void checkRestoredBooks(data::Database& db) {
    // Turns a raw summed amount into text with two decimals.
    const auto amount = [](qint64 raw) { return data::Money::fromRaw(raw).toString(2); };
    // The loop throws on the first unbalanced journal voucher, so only that one is reported.
    for (const QSqlRecord& r :
         db.rows("SELECT Co_Code, Co_Year, Vch_No, SUM(Sign * Amt) FROM Ledr_Data WHERE Type = 7 "
                 "GROUP BY Co_Code, Co_Year, Vch_No HAVING SUM(Sign * Amt) <> 0 "
                 "ORDER BY Co_Code, Co_Year, Vch_No"))
        throw BackupError(QString("The backup does not balance: journal voucher %1 of company "
                                  "%2, year %3 is off by %4.")
                              .arg(data::toInt(r.value(2)))
                              .arg(data::toInt(r.value(0)))
                              .arg(data::text(r.value(1)), amount(data::toInt(r.value(3)))));
    // Checked per company, year and voucher type across every posting with a positive Type; again
    // only the first failure is reported.
    for (const QSqlRecord& r :
         db.rows("SELECT Co_Code, Co_Year, Type, SUM(Sign * Amt) FROM Ledr_Data WHERE Type > 0 "
                 "GROUP BY Co_Code, Co_Year, Type HAVING SUM(Sign * Amt) <> 0 "
                 "ORDER BY Co_Code, Co_Year, Type"))
        throw BackupError(QString("The backup does not balance: the %1 postings of company %2, "
                                  "year %3 are off by %4.")
                              .arg(QString::fromLatin1(voucherKindName(data::toInt(r.value(2)))))
                              .arg(data::toInt(r.value(0)))
                              .arg(data::text(r.value(1)), amount(data::toInt(r.value(3)))));
    // Reports the first differing lot, taken from whichever side has it, and how many lots differ.
    const auto differences = vouchers::checkStockBalance(db);
    if (!differences.empty()) {
        const auto& d = differences.front();
        const qint64 lot = d.kept ? d.kept->Code_It : d.fromVouchers->Code_It;
        throw BackupError(QString("The stock balance of lot %1 does not agree with its vouchers "
                                  "(%2 lots differ).")
                              .arg(lot)
                              .arg(differences.size()));
    }
}

}  // namespace

// TableSequence's own order comes first (by sr_no, keeping only existing, non-skipped names), then
// every other database table. The taken set keeps each table once, whatever its case. Schema_Info,
// the log tables named here and derived tables are never backed up.
QStringList backupTables(data::Database& db) {
    QStringList tables;
    QSet<QString> taken;
    const QStringList present = data::databaseTables(db);
    QSet<QString> existing;
    for (const QString& t : present) existing.insert(t.toLower());
    auto skip = [&](const QString& t) {
        return t.compare(kSchemaTable, Qt::CaseInsensitive) == 0 ||
               t.compare("Backup_Log", Qt::CaseInsensitive) == 0 ||  // the server's, not books'
               t.compare("Log_Seal", Qt::CaseInsensitive) == 0 ||    // the log's last seal
               t.compare("Log_Who", Qt::CaseInsensitive) == 0 ||     // a transaction's writer
               kDerived.contains(t, Qt::CaseInsensitive) || taken.contains(t.toLower());
    };
    if (existing.contains("tablesequence")) {
        for (const QSqlRecord& r :
             db.rows("SELECT Table_Name FROM TableSequence ORDER BY sr_no, Table_Name")) {
            const QString t = data::text(r.value(0)).trimmed();
            if (t.isEmpty() || skip(t) || !existing.contains(t.toLower())) continue;
            tables << t;
            taken.insert(t.toLower());
        }
    }
    for (const QString& t : present) {
        if (skip(t)) continue;
        tables << t;
        taken.insert(t.toLower());
    }
    return tables;
}

// values and columns are matched by index, so columns must hold at least as many entries as
// values.
QByteArray encodeRow(const QVariantList& values, const std::vector<data::ColumnInfo>& columns) {
    QByteArray out;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const auto kind = columns[size_t(i)].kind;
        encodeField(out, fieldText(values[i], kind), kind == data::ColumnInfo::Kind::Text);
    }
    return out;
}

// Reverses encodeField: each field ends at a separator, and raw keeps the field's bytes so that a
// Null marker can be told from an escaped "#$".
QStringList decodeLine(const QByteArray& line, qint64 lineNumber) {
    QStringList fields;
    QString field;
    QByteArray raw;  // the field's bytes, to tell "#$" (Null) from an escaped "#$"
    bool empty = false;
    auto bad = [&](qsizetype at) {
        return BackupError(QString("Line %1 is not a backup line (byte %2 at position %3)")
                               .arg(lineNumber)
                               .arg(quint8(line[at]))
                               .arg(at + 1),
                           lineNumber);
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char b = line[i];
        if (b == kSeparator) {
            // Only the exact Null bytes give Null; an escaped "#$" has other bytes and stays text.
            if (raw == kNullField)
                fields << QString();
            else if (empty || !field.isEmpty())
                fields << (field.isEmpty() ? QString("") : field);
            else
                fields << QString();  // an empty field: read as the Part reads it, Null
            field.clear();
            raw.clear();
            empty = false;
            continue;
        }
        if (b == kEmptyText) {
            // The empty-text marker must stand alone in its field.
            if (!raw.isEmpty()) throw bad(i);
            empty = true;
            raw += b;
            continue;
        }
        if (b == kEscapeStart) {
            qsizetype j = i + 1;
            QString hex;
            // Escape digits must be even bytes; the code must be non-empty hex of at most FFFF and
            // be closed by the escape end.
            while (j < line.size() && line[j] != kEscapeEnd) {
                if (quint8(line[j]) % 2 != 0) throw bad(j);
                hex += QChar(quint8(line[j]) / kFactor);
                ++j;
            }
            bool ok = false;
            const uint code = hex.toUInt(&ok, 16);
            if (j >= line.size() || !ok || code > 0xFFFF || hex.isEmpty()) throw bad(i);
            field += QChar(char16_t(code));
            raw += line.mid(i, j - i + 1);
            i = j;
            continue;
        }
        // Outside an escape, an odd byte or any character after the empty-text marker is an error.
        if (quint8(b) % 2 != 0 || empty) throw bad(i);
        field += QChar(quint8(b) / kFactor);
        raw += b;
    }
    // Bytes after the last separator mean the line was cut.
    if (!raw.isEmpty())
        throw BackupError(
            QString("Line %1 is not a backup line (its last field has no end)").arg(lineNumber),
            lineNumber);
    return fields;
}

BackupSummary writeBackup(data::Database& db, const QString& folder,
                          const BackupProgress& progress) {
    const QFileInfo dir(folder);
    if (folder.isEmpty() || !dir.isDir())
        throw BackupError("The folder " + QDir::toNativeSeparators(folder) + " does not exist");
    const QString path = backupPath(folder);

    BackupSummary summary;
    summary.file = path;
    summary.schemaVersion = data::schemaVersion(db);
    // One unit of work, so all tables are read from the same state.
    data::UnitOfWork read(db);  // one consistent read; nothing is written
    data::readSnapshot(db);
    const QStringList tables = backupTables(db);
    if (tables.isEmpty()) throw BackupError(backup_texts::kNoData);

    const auto cannotWrite = [&folder](const QFileDevice& f) {
        return BackupError("Cannot write to the folder " + QDir::toNativeSeparators(folder) + ": " +
                           f.errorString());
    };
    // The tables go to a temporary file (readable by its owner only) while their digest is
    // taken; the backup is then the Schema_Info block with the digest, and that content.
    QTemporaryFile file(QDir(folder).filePath(backup_texts::kFileName + ".XXXXXX"));
    if (!file.open()) throw cannotWrite(file);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Seeded with the version line; every byte written to the temporary file is hashed, which is
    // exactly what scanFile hashes after the Schema_Info block.
    hash.addData(digestStart(summary.schemaVersion));
    const auto write = [&file, &hash](const QByteArray& bytes) {
        file.write(bytes);
        hash.addData(bytes);
    };

    qint64 total = 0;
    // Used only for progress reports.
    for (const QString& t : tables) total += data::toInt(db.scalar("SELECT COUNT(*) FROM " + t));
    qint64 done = 0;
    if (progress) progress(0, total);

    auto marker = [&](const QString& name, const char* tag) {
        write((kMarker + name + tag).toLatin1() + "\r\n");
    };

    for (const QString& t : tables) {
        const std::vector<data::ColumnInfo> columns = data::tableColumns(db, t);
        marker(t, "BOF");
        // Rows come from the tables actually backed up, numbered from 1, with any further columns
        // Null. done advances by the stored row count, because that is what total counted.
        if (t.compare("TableSequence", Qt::CaseInsensitive) == 0) {
            // The list of what this file holds, so that a restore sees when one is missing.
            int order = 0;
            for (const QString& name : tables) {
                QVariantList values{name, ++order};
                for (size_t i = 2; i < columns.size(); ++i) values << QVariant();
                write(encodeRow(values, columns) + "\r\n");
            }
            const qint64 stored = data::toInt(db.scalar("SELECT COUNT(*) FROM TableSequence"));
            done += stored;
            summary.rows += order;
        } else {
            QStringList names;
            for (const auto& c : columns) names << data::quotedColumn(c.name);
            db.each("SELECT " + names.join(", ") + " FROM " + t, {}, [&](const QSqlQuery& q) {
                QVariantList values;
                values.reserve(qsizetype(columns.size()));
                for (int i = 0; i < int(columns.size()); ++i) values << q.value(i);
                write(encodeRow(values, columns) + "\r\n");
                ++done;
                ++summary.rows;
                // Progress is reported every 500 rows.
                if (progress && done % 500 == 0) progress(done, total);
            });
        }
        marker(t, "EOF");
        ++summary.tables;
    }
    // The temporary file is rewound so its content can be copied after the header.
    if (!file.flush() || file.error() != QFileDevice::NoError || !file.seek(0))
        throw cannotWrite(file);

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) throw cannotWrite(out);
    // The books and the password hashes: for the owner's eyes only, as the database is.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write((kMarker + kSchemaTable + "BOF").toLatin1() + "\r\n");
    out.write(encodeRow({summary.schemaVersion, QString::fromLatin1(hash.result().toHex())},
                        {{"Version", data::ColumnInfo::Kind::Integer},
                         {"Digest", data::ColumnInfo::Kind::Text}}) +
              "\r\n");
    out.write((kMarker + kSchemaTable + "EOF").toLatin1() + "\r\n");
    // Copied in 1 MiB chunks; a short or empty read or write stops the backup.
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) throw cannotWrite(out);
    }
    // QSaveFile replaces the target only on a successful commit; an earlier failure leaves any
    // existing file as it was.
    if (!out.commit()) throw cannotWrite(out);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    summary.verified = true;
    if (progress) progress(total, total);
    return summary;
}

BackupSummary checkBackup(data::Database& db, const QString& folder) {
    return scanFile(db, folder, {});
}

BackupSummary restoreBackup(data::Database& db, const QString& folder,
                            const BackupProgress& progress) {
    // The whole file is checked before anything is touched, so it is read twice.
    BackupSummary checked = checkBackup(db, folder);
    const QStringList tables = backupTables(db);
    // Holds the file line being inserted, so a database error can be tied to it.
    qint64 line = 0;
    try {
        data::UnitOfWork work(db);
        QStringList all = tables;
        for (const QString& t : kDerived)
            if (data::databaseTables(db).contains(t, Qt::CaseInsensitive)) all << t;
        data::takeBooksAlone(db, all);
        // The stock triggers are dropped before rows are deleted and inserted, and created again
        // only after Stok_Bal is rebuilt.
        data::dropStockTriggers(db);
        data::dropKeptStockTriggers(db);
        // Edit_Log is taken with the others but left out of the deletion.
        all.removeIf(
            [](const QString& t) { return t.compare("Edit_Log", Qt::CaseInsensitive) == 0; });
        data::LogRestore log(db);  // the log stays; lock dates come back after the vouchers
        // Tables are emptied in reverse order of the backup list.
        for (auto it = all.crbegin(); it != all.crend(); ++it) db.exec("DELETE FROM " + *it);

        // Statements are cached per table and field count, because a short row inserts fewer
        // columns.
        QHash<QString, QString> inserts;  // table and field count -> statement
        qint64 done = 0;
        if (progress) progress(0, checked.rows);
        scanFile(db, folder, [&](const FileRow& r) {
            line = r.line;
            // Rows that the log restore holds are not inserted here.
            if (log.holds(r.table->name, r.table->columns, r.values)) return;
            const QString key = r.table->name + '/' + QString::number(r.values.size());
            auto it = inserts.find(key);
            if (it == inserts.end()) {
                QStringList names, marks;
                for (qsizetype i = 0; i < r.values.size(); ++i) {
                    names << data::quotedColumn(r.table->columns[size_t(i)].name);
                    marks << "?";
                }
                it = inserts.insert(key, "INSERT INTO " + r.table->name + " (" + names.join(", ") +
                                             ") VALUES (" + marks.join(", ") + ")");
            }
            db.exec(*it, r.values);
            ++done;
            if (progress && done % 500 == 0) progress(done, checked.rows);
        });
        // Reset so that later failures are not blamed on a line of the file.
        line = 0;
        // Stok_Bal is rebuilt from the restored vouchers rather than read from the file.
        db.exec(
            "INSERT INTO Stok_Bal (Co_Code, Code_It, Chest_In, Chest_Out, Short_In, Short_Out) " +
            data::stockFromVouchersSql(false));
        data::createStockTriggers(db);
        data::createKeptStockTriggers(db);
        log.finish({{"File", QDir::toNativeSeparators(checked.file)}, {"Rows", checked.rows}});
        checked.logRows = log.fileRows();
        data::createLockTriggers(db);
        // The books are checked after the lock triggers are back; a throw here leaves the work
        // uncommitted.
        checkRestoredBooks(db);
        work.commit();
        if (progress) progress(checked.rows, checked.rows);
    } catch (const data::DbError& e) {
        if (line > 0)
            throw BackupError(QString("Line %1 cannot be restored: %2").arg(line).arg(e.message()),
                              line);
        throw BackupError(e.message());
    }
    return checked;
}

}  // namespace quill::ledger
