#include "reports/report_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "masters/csv.h"
#include "reports/report_document.h"

namespace quill::reports {

namespace {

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

FileResult writeReportFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::failed(cannotWriteText(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return FileResult::failed(cannotWriteText(path, reason));
    }
    if (!file.commit()) return FileResult::failed(cannotWriteText(path, file.errorString()));
    return {};
}

FileResult writeReportFile(const QString& path,
                           const std::function<bool(const ByteSink&)>& produce) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::failed(cannotWriteText(path, file.errorString()));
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
    renderCsv(d, [&all](const QByteArray& part) {
        all += part;
        return true;
    });
    return all;
}

bool renderCsv(const ReportDocument& d, const ByteSink& sink) {
    constexpr qsizetype kPart = 1 << 20;
    const Layout& l = d.layout();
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

    std::vector<int> noteFields;
    for (const NoteLine& n : l.notes) noteFields.push_back(d.fieldIndex(n.field));
    std::vector<QString> headings(l.groups.size());
    QString record;
    for (int i = 0; i < d.lineCount(); ++i) {
        const LineKind kind = d.lineKind(i);
        if (kind != LineKind::GroupHeading && kind != LineKind::Detail) continue;
        const DocLine line = d.line(i);
        if (line.kind == LineKind::GroupHeading) {
            // A heading's value is written as every value is (a date as yyyy-MM-dd), so no
            // report's headings can differ from its columns.
            headings[size_t(line.level)] =
                line.cells.empty() ? line.text : csvValue(Column{}, line.cells.front());
            continue;
        }
        if (line.kind != LineKind::Detail) continue;
        // The record is made in one buffer kept from line to line, as csvLine makes it.
        record.resize(0);
        bool first = true;
        auto put = [&](const QString& v) {
            if (!first) record += u',';
            first = false;
            if (!v.isEmpty()) record += masters::csv::field(v, false);
        };
        for (int g : headingLevels) put(headings[size_t(g)]);
        for (size_t c = 0; c < l.columns.size(); ++c)
            put(c < line.cells.size() ? csvValue(l.columns[c], line.cells[c]) : QString());
        for (const int f : noteFields)
            put(f >= 0 ? csvValue(Column{}, d.rowValue(line.row, f)) : QString());
        record += u'\n';
        out += record.toUtf8();
        if (out.size() >= kPart) {
            if (!sink(out)) return false;
            out.clear();
        }
    }
    return out.isEmpty() || sink(out);
}

}  // namespace quill::reports
