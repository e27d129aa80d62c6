#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "data/database.h"
#include "data/refusal.h"
#include "reports/report_document.h"
#include "reports/report_files.h"
#include "reports/report_request.h"

namespace quill::reports {

struct RowParts;

// The rows of a run still to be read after its first page (ReportRequest::firstPageFirst): a
// part at a time into the run's document, which the last part finishes. Whatever needs the
// whole document (its page count, totals, printing, files) reads the rest first.
class ReportRest {
  public:
    ReportRest(std::shared_ptr<ReportDocument> document, RowParts parts);
    ~ReportRest();
    bool done() const { return m_done; }
    // Reads the next part; false once the document is whole.
    bool readPart();
    void readAll();

  private:
    std::shared_ptr<ReportDocument> m_document;
    std::unique_ptr<RowParts> m_parts;
    bool m_done = false;
};

// One run of a report: a refusal (the request's check, or a report that is not there yet),
// or the laid-out document of a layout report, or the bytes of a text report.
struct ReportRun {
    data::Refusal refusal;
    bool notAvailable = false;  // refused because the report is not produced yet
    QString heading;            // the code's heading (window captions)
    std::shared_ptr<const ReportDocument> document;
    std::shared_ptr<ReportRest> rest;  // the rows still to be read into `document`, if any
    QByteArray text;
    bool isText = false;
    QString noticeTitle;  // a message the report leaves (an information box), or empty
    QString notice;
    bool copiesInText = false;  // the text holds every copy: the printer queue is asked for one

    bool ok() const { return !refusal.refused(); }
};

struct ReportRunMemo;

// Checks the request against its company-year (checkReportRequest) and produces the report:
// reads its rows and lays them out, or writes its text. Nothing is written to the books.
// `memo` shares what the caller already worked out for the same run; none: the run keeps its
// own.
ReportRun runReport(data::Database& db, const ReportRequest& request,
                    ReportRunMemo* memo = nullptr);

// The text a run gives: a text report's own bytes, or the text rendering of its layout.
QByteArray textOf(const ReportRun& run);

// Writes a run to the request's file: Text File takes the text, Excel File the workbook.
// A text report has no workbook.
FileResult writeRunToFile(const ReportRun& run, Destination destination, const QString& path);

// The file a form's "Target File" names: a name without a folder goes to `folder`; an
// Excel file without an extension gets ".xlsx".
QString targetFilePath(const QString& typed, Destination destination, const QString& folder);

}  // namespace quill::reports
