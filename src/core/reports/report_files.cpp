/*
 * Turns a report document into CSV bytes and writes report files through QSaveFile, so a file
 * appears under its name only once it is complete. The CSV is made whole or as a stream. renderCsv
 * with a sink formats each detail line straight into a byte buffer and hands the buffer over once
 * about a megabyte has built up; the whole-array form gathers those parts. The streaming
 * writeReportFile takes such a producer, and a false from it or a short write cancels the file.
 * The put* helpers write what csvValue and the CSV field rules give without building a QString for
 * each value.
 */
#include "reports/report_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <charconv>
#include <cstring>

#include "masters/csv.h"
#include "reports/report_document.h"

namespace quill::reports {

namespace {

// The CSV text of one value under a column's rules. A Date is always ISO yyyy-MM-dd, whatever the
// column's dateFormat. A Money amount is blank when blankZero is set and it rounds to zero at the
// column's decimals; otherwise it has exactly that many decimals.
QString csvValue(const Column& column, const Value& v) {
    switch (v.type()) {
        case ValueType::None:
            return {};
        case ValueType::Text:
            return v.asText();
        case ValueType::Date:
            return v.asDate().toString(Qt::ISODate);
        case ValueType::Count:
            return QString::number(v.asCount());
        case ValueType::Money:
            if (column.blankZero && v.asMoney().roundHalfEven(column.decimals).isZero()) return {};
            return v.asMoney().toString(column.decimals);
    }
    return {};
}

// A CSV record: empty values are written as nothing, others quoted where they need it.
QString csvLine(const QStringList& values) {
    QStringList fields;
    for (const QString& v : values) fields << masters::csv::field(v, v.isEmpty());
    return masters::csv::line(fields);
}

}  // namespace

// Checks the target's folder first. A missing folder, or one that is not a directory or not
// writable, is reported as such and the system's reason is dropped. Only a folder that looks
// writable falls through to the reason. Paths are shown in native separators.
QString cannotWriteText(const QString& path, const QString& reason) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists())
        return QStringLiteral("The folder %1 does not exist; %2 was not written.")
            .arg(QDir::toNativeSeparators(folder.absoluteFilePath()), file.fileName());
    if (!folder.isDir() || !folder.isWritable())
        return QStringLiteral("The folder %1 cannot be written; %2 was not written.")
            .arg(QDir::toNativeSeparators(folder.absoluteFilePath()), file.fileName());
    return QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

// The open, the write and the commit can each fail; each failure gives a failed result with the
// folder-aware message.
FileResult writeReportFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::failed(cannotWriteText(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        // The reason is read before cancelWriting, which sets an error of its own, so the message
        // names the write's own failure.
        const QString reason = file.errorString();
        file.cancelWriting();
        return FileResult::failed(cannotWriteText(path, reason));
    }
    // commit renames the temporary file over path, so an earlier file there is replaced only at
    // this step.
    if (!file.commit()) return FileResult::failed(cannotWriteText(path, file.errorString()));
    return {};
}

FileResult writeReportFile(const QString& path,
                           const std::function<bool(const ByteSink&)>& produce) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::failed(cannotWriteText(path, file.errorString()));
    // The sink returns false on a short write so produce can stop. Only produce's own result is
    // checked, so a producer must pass the sink's false on.
    const bool written =
        produce([&file](const QByteArray& bytes) { return file.write(bytes) == bytes.size(); });
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return FileResult::failed(cannotWriteText(path, reason));
    }
    if (!file.commit()) return FileResult::failed(cannotWriteText(path, file.errorString()));
    return {};
}

QByteArray renderCsv(const ReportDocument& d) {
    QByteArray all;
    // This sink never refuses, so the streamed form cannot stop early and its result is not
    // needed.
    renderCsv(d, [&all](const QByteArray& part) {
        all += part;
        return true;
    });
    return all;
}

namespace {

// A CSV field as csvLine writes it, appended in UTF-8: a text with a comma, quote, line break
// or a space at either end quoted (quotes doubled); nothing for an empty one.
void putField(QByteArray& out, const QString& v) {
    if (!v.isEmpty()) out += masters::csv::field(v, false).toUtf8();
}

// The same for a text of one byte a character (Latin-1), without making a string.
void putLatin1Field(QByteArray& out, const char* text, qsizetype size) {
    if (size == 0) return;
    const auto at = [&](qsizetype i) { return uchar(text[i]); };
    // The ends are tested with QChar::isSpace on the Latin-1 code point, so a tab or a non-break
    // space (0xA0) at either end also makes the field quoted.
    bool quote = QChar(char16_t(at(0))).isSpace() || QChar(char16_t(at(size - 1))).isSpace();
    bool ascii = true;
    for (qsizetype i = 0; i < size; ++i) {
        const uchar c = at(i);
        if (c == ',' || c == '"' || c == '\n' || c == '\r') quote = true;
        if (c >= 0x80) ascii = false;
    }
    if (quote) out += '"';
    if (ascii && !quote) {
        out.append(text, size);
    } else {
        for (qsizetype i = 0; i < size; ++i) {
            const uchar c = at(i);
            if (c == '"') out += '"';
            if (c < 0x80) {
                out += char(c);
            } else {
                // A Latin-1 byte from 0x80 up becomes two UTF-8 bytes: 0xE9 gives 0xC3 (0xC0 | 3)
                // and 0xA9 (0x80 | 0x29).
                out += char(0xc0 | (c >> 6));
                out += char(0x80 | (c & 0x3f));
            }
        }
    }
    if (quote) out += '"';
}

// Writes value as exactly width digits, filled from the right and zero-padded; higher digits are
// dropped. width is at most 4 and value must not be negative: year 987 with width 4 gives 0987.
void putDigits(QByteArray& out, int value, int width) {
    char digits[4];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = char('0' + value % 10);
        value /= 10;
    }
    out.append(digits, width);
}

// An amount as Money::toString writes it (rounded half to even in 128 bits, so that the
// largest print as well), without making a string.
void putMoney(QByteArray& out, qint64 raw, int decimals) {
    // unit is ten to the power (4 - decimals), which is 100 at 2 decimals; the clamp keeps unit at
    // 1 or more.
    decimals = std::clamp(decimals, 0, 4);
    qint64 unit = 1;
    for (int i = decimals; i < 4; ++i) unit *= 10;
    __int128 q = __int128(raw) / unit;
    const __int128 r = __int128(raw) % unit;
    if (r != 0) {
        const __int128 twice = (r < 0 ? -r : r) * 2;
        // Rounds away from zero when more than half a unit remains, or when exactly half remains
        // and q is odd. Raw 12345 at 2 decimals gives q 123, r 45; 90 < 100, so q stays 123. Raw
        // 12350 is an exact half with 123 odd, so it becomes 124; 12250 stays 122; -12350 becomes
        // -124.
        if (twice > unit || (twice == unit && q % 2 != 0)) q += raw < 0 ? -1 : 1;
    }
    const __int128 rounded = q * unit;
    const __int128 magnitude = rounded < 0 ? -rounded : rounded;
    // 32 bytes hold a sign, the up to 20 digits of a 64-bit whole part, the point and 4 decimals.
    char text[32];
    char* p = text;
    if (rounded < 0) *p++ = '-';
    p = std::to_chars(p, text + sizeof text, quint64(magnitude / data::Money::kScale)).ptr;
    if (decimals > 0) {
        *p++ = '.';
        // The digits after the point are the remainder below kScale divided by unit, zero-padded
        // to decimals: a value of 5 at 2 decimals is written 05.
        quint64 frac = quint64((magnitude % data::Money::kScale) / unit);
        for (int i = decimals - 1; i >= 0; --i) {
            p[i] = char('0' + frac % 10);
            frac /= 10;
        }
        p += decimals;
    }
    out.append(text, p - text);
}

// A kept value as csvValue writes it, formatted in place.
void putValue(QByteArray& out, const Column& column, const ValueView& v) {
    switch (v.type) {
        case ValueType::None:
            return;
        case ValueType::Text:
            // latin1 texts hold one byte a character. Other texts hold size UTF-16 units, which
            // are copied into a QString.
            if (v.latin1) {
                putLatin1Field(out, v.text, v.size);
            } else {
                QString text(v.size, Qt::Uninitialized);
                std::memcpy(text.data(), v.text, size_t(v.size) * sizeof(QChar));
                putField(out, text);
            }
            return;
        case ValueType::Date: {
            // number is a Julian day. A valid date in years 1 to 9999 is written digit by digit.
            // Any other goes through QDate::toString, which gives an empty text for an invalid
            // date, so nothing is written.
            const QDate date = QDate::fromJulianDay(v.number);
            int year = 0, month = 0, day = 0;
            date.getDate(&year, &month, &day);
            if (!date.isValid() || year < 1 || year > 9999) {
                putField(out, date.toString(Qt::ISODate));
                return;
            }
            putDigits(out, year, 4);
            out += '-';
            putDigits(out, month, 2);
            out += '-';
            putDigits(out, day, 2);
            return;
        }
        case ValueType::Count: {
            char text[24];
            out.append(text, std::to_chars(text, text + sizeof text, v.number).ptr - text);
            return;
        }
        case ValueType::Money: {
            const data::Money amount = data::Money::fromRaw(v.number);
            if (column.blankZero && amount.roundHalfEven(column.decimals).isZero()) return;
            putMoney(out, v.number, column.decimals);
            return;
        }
    }
}

}  // namespace

// Only detail lines become records; totals, balances and other kinds of line are skipped. A group
// heading sets the heading field that the following detail lines repeat. A false from sink ends
// the rendering with false.
bool renderCsv(const ReportDocument& d, const ByteSink& sink) {
    constexpr qsizetype kPart = 1 << 20;
    const Layout& l = d.layout();
    // The header has a caption for each group level with a heading field, then the columns'
    // captions, then the notes'; every record keeps that order.
    QStringList header;
    std::vector<int> headingLevels;
    for (size_t g = 0; g < l.groups.size(); ++g) {
        if (l.groups[g].headingField.isEmpty()) continue;
        headingLevels.push_back(int(g));
        header << l.groups[g].caption;
    }
    for (const Column& c : l.columns) header << c.caption;
    for (const NoteLine& n : l.notes) header << n.caption;
    QByteArray out = csvLine(header).toUtf8();
    // The extra 64 KiB leaves room for the line that crosses kPart.
    out.reserve(kPart + (1 << 16));

    // The field of each column, as the document reads it (none: the running balance).
    std::vector<int> columnFields;
    for (const Column& c : l.columns)
        columnFields.push_back(c.field == kBalanceField ? -1 : d.fieldIndex(c.field));
    std::vector<int> noteFields;
    // A negative index gives an empty note field.
    for (const NoteLine& n : l.notes) noteFields.push_back(d.fieldIndex(n.field));
    const Column plain;
    // Each level's heading as its field is written, made once per group.
    std::vector<QByteArray> headings(l.groups.size());
    std::vector<ValueView> values;
    for (int i = 0; i < d.lineCount(); ++i) {
        const LineKind kind = d.lineKind(i);
        if (kind == LineKind::GroupHeading) {
            const DocLine line = d.line(i);
            // A heading's value is written as every value is (a date as yyyy-MM-dd), so no
            // report's headings can differ from its columns.
            QByteArray& heading = headings[size_t(line.level)];
            heading.clear();
            putField(heading,
                     line.cells.empty() ? line.text : csvValue(Column{}, line.cells.front()));
            continue;
        }
        if (kind != LineKind::Detail) continue;
        d.rowViews(d.lineRow(i), values);
        bool first = true;
        auto comma = [&] {
            if (!first) out += ',';
            first = false;
        };
        for (int g : headingLevels) {
            comma();
            out += headings[size_t(g)];
        }
        for (size_t c = 0; c < l.columns.size(); ++c) {
            comma();
            const int f = columnFields[c];
            if (f < 0) {
                // The balance is wrapped as a Money view so it takes the column's decimals and its
                // blank-zero rule.
                ValueView balance;
                balance.type = ValueType::Money;
                balance.number = d.lineBalance(i).raw();
                putValue(out, l.columns[c], balance);
            } else {
                putValue(out, l.columns[c], values[size_t(f)]);
            }
        }
        for (const int f : noteFields) {
            comma();
            if (f >= 0) putValue(out, plain, values[size_t(f)]);
        }
        out += '\n';
        if (out.size() >= kPart) {
            if (!sink(out)) return false;
            out.clear();
        }
    }
    // Sends what is left after the last flush. An empty buffer sends nothing and gives true.
    return out.isEmpty() || sink(out);
}

}  // namespace quill::reports
