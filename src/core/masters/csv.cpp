/*
 * Reads and writes comma-separated text. parse walks the text one character at a time, building
 * Records of Fields and counting lines so that each record and any error carries the line it
 * starts on. It stops at the first malformed field and returns the records read so far together
 * with the error. field and line go the other way, and field quotes a text only where an unquoted
 * one would not read back the same or would read as NULL.
 */
#include "masters/csv.h"

namespace quill::masters::csv {

Document parse(const QString& input) {
    Document doc;
    QString text = input;
    // The byte-order mark is dropped before scanning so it never becomes part of the first field.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    while (i < n) {
        Record rec;
        rec.line = line;
        // An empty line is no record.
        if (text[i] == '\n' || text[i] == '\r') {
            // CR LF is skipped as one line break; a lone CR or LF is skipped as one.
            i += (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
            ++line;
            continue;
        }
        for (;;) {
            Field f;
            if (i < n && text[i] == '"') {
                f.quoted = true;
                ++i;
                bool closed = false;
                while (i < n) {
                    const QChar c = text[i];
                    if (c == '"') {
                        // A doubled quote inside quotes is one literal quote: "a""b" reads as a"b.
                        if (i + 1 < n && text[i + 1] == '"') {
                            f.text += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    // Line breaks inside quotes stay in the text but still advance line, so later
                    // records report where they really start.
                    if (c == '\n') ++line;
                    f.text += c;
                    ++i;
                }
                if (!closed) {
                    doc.error = "a quoted field is not closed";
                    // The error names the record's first line, since the open quote ran to the end
                    // of the text.
                    doc.errorLine = rec.line;
                    return doc;
                }
                // Only a comma or a line end may follow a closing quote, so "ab"c is rejected.
                if (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    doc.error = "text follows a closing quote";
                    doc.errorLine = line;
                    return doc;
                }
            } else {
                while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    if (text[i] == '"') {
                        doc.error = "a quote inside a field that does not start with a quote";
                        doc.errorLine = line;
                        return doc;
                    }
                    f.text += text[i];
                    ++i;
                }
            }
            // A field is kept even when empty, so a,b, gives three fields and the last is NULL.
            rec.fields.push_back(f);
            if (i < n && text[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        // End of the record: CR LF, LF, a lone CR, or the end of the text.
        if (i < n && text[i] == '\r') ++i;
        if (i < n && text[i] == '\n') ++i;
        ++line;
        doc.records.push_back(std::move(rec));
    }
    return doc;
}

QString field(const QString& text, bool isNull) {
    if (isNull) return QString();
    // Empty text is quoted so that it reads back as an empty text rather than NULL.
    const bool quote = text.isEmpty() || text.contains(',') || text.contains('"') ||
                       text.contains('\n') || text.contains('\r') || text.front().isSpace() ||
                       text.back().isSpace();
    if (!quote) return text;
    QString out = text;
    out.replace("\"", "\"\"");
    return '"' + out + '"';
}

// Nothing is quoted here, so each entry should already come from field().
QString line(const QStringList& fields) { return fields.join(',') + '\n'; }

}  // namespace quill::masters::csv
