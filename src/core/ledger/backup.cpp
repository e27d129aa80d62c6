#include "ledger/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <optional>

#include "data/exclusive_use.h"
#include "data/schema.h"
#include "data/stock_tables.h"

namespace quill::ledger {

BackupError::BackupError(const QString& message, qint64 line)
    : std::runtime_error(message.toStdString()), m_message(message), m_line(line) {}

namespace {

// The encoding: a character of code c (32 to 125) is written as the byte 2c, so every byte of
// a plain data line is even, never CR or LF, and "BOF"/"EOF" ("O" is odd) cannot occur in it.
// What that cannot carry goes into odd bytes, which a line encoded by the plain rule never
// holds: an empty text (as opposed to a Null, "#$") and any other character by its code.
constexpr int kFactor = 2;
constexpr char kSeparator = char(2 * '~');
constexpr char kEmptyText = char(0xC1);
constexpr char kEscapeStart = char(0xC3);
constexpr char kEscapeEnd = char(0xC5);
const QByteArray kNullField = QByteArray() + char(2 * '#') + char(2 * '$');

const QString kMarker = QStringLiteral("Table_Names=");
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Tables whose content follows from the others; emptied and rebuilt by a restore.
const QStringList kDerived = {"Stok_Bal", "Vch_Series"};
const QString kSchemaTable = QStringLiteral("Schema_Info");

bool plain(char16_t c) { return c >= 32 && c <= 125; }

void encodeChar(QByteArray& out, char16_t c) {
    if (plain(c)) {
        out += char(c * kFactor);
        return;
    }
    out += kEscapeStart;
    for (const QChar h : QString::number(c, 16).toUpper()) out += char(h.unicode() * kFactor);
    out += kEscapeEnd;
}

void encodeField(QByteArray& out, const std::optional<QString>& field, bool textColumn) {
    if (!field) {
        out += kNullField;
    } else if (field->isEmpty() && textColumn) {
        out += kEmptyText;
    } else {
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

QString dateText(const QDate& d) {
    return QString("%1-%2-%3")
        .arg(d.day(), 2, 10, QChar('0'))
        .arg(QString::fromLatin1(kMonths[d.month() - 1]))
        .arg(d.year(), 4, 10, QChar('0'));
}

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

    const QHash<QString, KnownTable> known = knownTables(db, backupTables(db));
    BackupSummary summary;
    summary.file = path;
    QSet<QString> seen;  // blocks met, lower case
    QStringList listed;  // the file's TableSequence rows
    bool sequenceBlock = false;
    const KnownTable* current = nullptr;
    QString currentName;
    qint64 lineNumber = 0;
    const QString notBackup = QDir::toNativeSeparators(path) + " is not a backup file";

    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        ++lineNumber;
        if (!line.endsWith('\n')) {
            throw BackupError(
                QString("The backup file is cut short: line %1 has no end").arg(lineNumber),
                lineNumber);
        }
        line.chop(1);
        if (line.endsWith('\r')) line.chop(1);

        const bool begins = line.contains("BOF");
        const bool ends = line.contains("EOF");
        if (begins || ends) {
            const QString text = QString::fromLatin1(line);
            const QString tag = begins ? "BOF" : "EOF";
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
                if (seen.contains(name.toLower()))
                    throw BackupError(
                        QString("Line %1: table %2 comes twice").arg(lineNumber).arg(name),
                        lineNumber);
                seen.insert(name.toLower());
                current = &it.value();
                currentName = name;
                if (current->name.compare("TableSequence", Qt::CaseInsensitive) == 0)
                    sequenceBlock = true;
                if (!current->derived) ++summary.tables;
            } else {
                if (!current || name.compare(currentName, Qt::CaseInsensitive) != 0)
                    throw BackupError(QString("Line %1 ends table %2, which has not started")
                                          .arg(lineNumber)
                                          .arg(name),
                                      lineNumber);
                current = nullptr;
            }
            continue;
        }

        if (!current) {
            if (lineNumber == 1 || seen.isEmpty()) throw BackupError(notBackup, lineNumber);
            throw BackupError(QString("Line %1 lies outside any table").arg(lineNumber),
                              lineNumber);
        }
        const QStringList fields = decodeLine(line, lineNumber);
        if (current->name == kSchemaTable) {
            const int version = fields.value(0).toInt();
            summary.schemaVersion = version;
            if (version > data::kSchemaVersion)
                throw BackupError(QString("The backup was written by a newer version of the "
                                          "program (schema %1; this program knows %2)")
                                      .arg(version)
                                      .arg(data::kSchemaVersion),
                                  lineNumber);
            continue;
        }
        if (current->derived) continue;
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
        for (qsizetype i = 0; i < fields.size(); ++i) {
            QString why;
            const auto value = bindValue(fields[i], current->columns[size_t(i)].kind, &why);
            if (!value)
                throw BackupError(QString("Line %1: field %2 of table %3 (%4): %5")
                                      .arg(lineNumber)
                                      .arg(i + 1)
                                      .arg(current->name, current->columns[size_t(i)].name, why),
                                  lineNumber);
            r.values << *value;
        }
        if (current->name.compare("TableSequence", Qt::CaseInsensitive) == 0)
            listed << fields.value(0);
        ++summary.rows;
        if (row) row(r);
    }

    if (lineNumber == 0) throw BackupError(notBackup);
    if (current)
        throw BackupError(
            QString("The backup file is cut short: table %1 has no end").arg(currentName),
            lineNumber);
    if (!sequenceBlock)
        throw BackupError(
            "The backup file is cut short or not complete: it holds no "
            "TableSequence block",
            lineNumber);
    for (const QString& t : std::as_const(listed))
        if (!seen.contains(t.toLower()))
            throw BackupError(QString("The backup file is cut short: table %1 is missing").arg(t),
                              lineNumber);
    return summary;
}

}  // namespace

QStringList backupTables(data::Database& db) {
    QStringList tables;
    QSet<QString> taken;
    const QStringList present = data::databaseTables(db);
    QSet<QString> existing;
    for (const QString& t : present) existing.insert(t.toLower());
    auto skip = [&](const QString& t) {
        return t.compare(kSchemaTable, Qt::CaseInsensitive) == 0 ||
               t.compare("Backup_Log", Qt::CaseInsensitive) == 0 ||  // the server's, not books'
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

QByteArray encodeRow(const QVariantList& values, const std::vector<data::ColumnInfo>& columns) {
    QByteArray out;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const auto kind = columns[size_t(i)].kind;
        encodeField(out, fieldText(values[i], kind), kind == data::ColumnInfo::Kind::Text);
    }
    return out;
}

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
            if (!raw.isEmpty()) throw bad(i);
            empty = true;
            raw += b;
            continue;
        }
        if (b == kEscapeStart) {
            qsizetype j = i + 1;
            QString hex;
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
        if (quint8(b) % 2 != 0 || empty) throw bad(i);
        field += QChar(quint8(b) / kFactor);
        raw += b;
    }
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
    data::UnitOfWork read(db);  // one consistent read; nothing is written
    data::readSnapshot(db);
    const QStringList tables = backupTables(db);
    if (tables.isEmpty()) throw BackupError(backup_texts::kNoData);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw BackupError("Cannot write to the folder " + QDir::toNativeSeparators(folder) + ": " +
                          file.errorString());

    qint64 total = 0;
    for (const QString& t : tables) total += data::toInt(db.scalar("SELECT COUNT(*) FROM " + t));
    qint64 done = 0;
    if (progress) progress(0, total);

    auto marker = [&](const QString& name, const char* tag) {
        file.write((kMarker + name + tag).toLatin1() + "\r\n");
    };
    marker(kSchemaTable, "BOF");
    file.write(encodeRow({summary.schemaVersion}, {{"Version", data::ColumnInfo::Kind::Integer}}) +
               "\r\n");
    marker(kSchemaTable, "EOF");

    for (const QString& t : tables) {
        const std::vector<data::ColumnInfo> columns = data::tableColumns(db, t);
        marker(t, "BOF");
        if (t.compare("TableSequence", Qt::CaseInsensitive) == 0) {
            // The list of what this file holds, so that a restore sees when one is missing.
            int order = 0;
            for (const QString& name : tables) {
                QVariantList values{name, ++order};
                for (size_t i = 2; i < columns.size(); ++i) values << QVariant();
                file.write(encodeRow(values, columns) + "\r\n");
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
                file.write(encodeRow(values, columns) + "\r\n");
                ++done;
                ++summary.rows;
                if (progress && done % 500 == 0) progress(done, total);
            });
        }
        marker(t, "EOF");
        ++summary.tables;
    }
    if (!file.commit())
        throw BackupError("Cannot write to the folder " + QDir::toNativeSeparators(folder) + ": " +
                          file.errorString());
    if (progress) progress(total, total);
    return summary;
}

BackupSummary checkBackup(data::Database& db, const QString& folder) {
    return scanFile(db, folder, {});
}

BackupSummary restoreBackup(data::Database& db, const QString& folder,
                            const BackupProgress& progress) {
    const BackupSummary checked = checkBackup(db, folder);
    const QStringList tables = backupTables(db);
    qint64 line = 0;
    try {
        data::UnitOfWork work(db);
        QStringList all = tables;
        for (const QString& t : kDerived)
            if (data::databaseTables(db).contains(t, Qt::CaseInsensitive)) all << t;
        data::takeBooksAlone(db, all);
        data::dropStockTriggers(db);
        for (auto it = all.crbegin(); it != all.crend(); ++it) db.exec("DELETE FROM " + *it);

        QHash<QString, QString> inserts;  // table and field count -> statement
        qint64 done = 0;
        if (progress) progress(0, checked.rows);
        scanFile(db, folder, [&](const FileRow& r) {
            line = r.line;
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
        line = 0;
        db.exec(
            "INSERT INTO Stok_Bal (Co_Code, Code_It, Chest_In, Chest_Out, Short_In, Short_Out) " +
            data::stockFromVouchersSql(false));
        data::createStockTriggers(db);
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
