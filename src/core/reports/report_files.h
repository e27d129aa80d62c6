#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace quill::reports {

class ReportDocument;

// The outcome of writing a report file. A file is written under a temporary name in its
// folder and moved into place only when it is complete, so a failure leaves nothing half
// written (and an earlier file of that name as it was).
struct FileResult {
    bool ok = true;
    QString error;  // the message to show when not ok
    static FileResult failed(const QString& message) { return {false, message}; }
};

// Why `path` cannot be written: its folder is missing or read-only, or the system's reason.
QString cannotWriteText(const QString& path, const QString& reason);

FileResult writeReportFile(const QString& path, const QByteArray& bytes);

// Takes the bytes of a report part by part as they are made; false stops the writing.
using ByteSink = std::function<bool(const QByteArray&)>;
// Writes a file whose bytes `produce` gives to its sink part by part, so a long report is
// never held whole (the same temporary name and move into place).
FileResult writeReportFile(const QString& path,
                           const std::function<bool(const ByteSink&)>& produce);

// The report as CSV: one record per detail line, UTF-8, lines ending in LF (see
// docs/reports.md).
QByteArray renderCsv(const ReportDocument& document);
// The same, given to `sink` about a megabyte at a time.
bool renderCsv(const ReportDocument& document, const ByteSink& sink);

// The report as an .xlsx workbook: headings, captions, groups, detail lines and totals,
// amounts and dates as numbers with number formats.
FileResult writeXlsx(const QString& path, const ReportDocument& document);

}  // namespace quill::reports
