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

QByteArray renderCsv(const ReportDocument& d) {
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
    QString out = csvLine(header);

    std::vector<QString> headings(l.groups.size());
    const RowSet& rows = d.rows();
    for (const DocLine& line : d.lines()) {
        if (line.kind == LineKind::GroupHeading) {
            // A heading's value is written as every value is (a date as yyyy-MM-dd), so no
            // report's headings can differ from its columns.
            headings[size_t(line.level)] =
                line.cells.empty() ? line.text : csvValue(Column{}, line.cells.front());
            continue;
        }
        if (line.kind != LineKind::Detail) continue;
        QStringList fields;
        for (int g : headingLevels) fields << headings[size_t(g)];
        for (size_t c = 0; c < l.columns.size(); ++c)
            fields << (c < line.cells.size() ? csvValue(l.columns[c], line.cells[c]) : QString());
        const ReportRow& row = rows.rows[size_t(line.row)];
        for (const NoteLine& n : l.notes) {
            const int f = rows.index(n.field);
            fields << (f >= 0 && size_t(f) < row.values.size()
                           ? csvValue(Column{}, row.values[size_t(f)])
                           : QString());
        }
        out += csvLine(fields);
    }
    return out.toUtf8();
}

}  // namespace quill::reports
