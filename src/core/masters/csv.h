#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace quill::masters::csv {

// One field as read: its text and whether it was quoted. An unquoted empty field is a
// missing value (NULL); a quoted empty field ("") is an empty text.
struct Field {
    QString text;
    bool quoted = false;
    bool isNull() const { return !quoted && text.isEmpty(); }
};

// One record and the line of the file it starts on (1-based).
struct Record {
    int line = 0;
    std::vector<Field> fields;
};

struct Document {
    std::vector<Record> records;
    QString error;  // empty when the text was well formed
    int errorLine = 0;
};

// Comma-separated values: fields in double quotes may hold commas, quotes (doubled) and
// line breaks; lines end in LF or CR LF; a leading byte-order mark and empty lines are
// skipped.
Document parse(const QString& text);

// One field as written: NULL is nothing, an empty text is "", a text with a comma, quote,
// line break or leading/trailing space is quoted.
QString field(const QString& text, bool isNull = false);
// A line of fields, ended by "\n".
QString line(const QStringList& fields);

}  // namespace quill::masters::csv
