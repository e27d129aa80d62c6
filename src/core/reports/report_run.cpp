/*
 * Runs a report request into either a plain text or a laid-out document, and writes a run to a
 * text or Excel file. runReport resolves the report, loads the company-year, checks the request
 * and the report's availability, and then asks the definition for text or builds a ReportDocument.
 * That document takes rows through the row sink as the source reads them. With firstPageFirst and
 * a parts reader, only enough parts are read to lay out the first page, and a ReportRest keeps the
 * rest. textOf and writeRunToFile read that rest in full before they use the document.
 */
#include "reports/report_run.h"

#include <QDir>
#include <QFileInfo>

#include "app/companies.h"
#include "reports/report_catalogue.h"
#include "reports/report_definitions.h"
#include "reports/resolved_report.h"
#include "reports/text_renderer.h"

namespace quill::reports {

ReportRun runReport(data::Database& db, const ReportRequest& request, ReportRunMemo* memo) {
    ReportRun run;
    const ResolvedReport report = resolveReport(request);
    const ReportInfo* info = report.info;
    if (!info) {
        run.refusal = data::Refusal::of(data::Refusal::Kind::NotFound,
                                        QStringLiteral("There is no report ") + request.code);
        return run;
    }
    run.heading = QLatin1String(info->heading);
    // A company code of 0 or less skips the load and is refused as no company chosen.
    const auto company = request.Co_Code > 0
                             ? app::loadCompany(db, request.Co_Code, request.Co_Year.trimmed())
                             : std::nullopt;
    if (!company) {
        run.refusal = data::Refusal::invalid(report_texts::kChooseCompany);
        return run;
    }
    // The request is checked against the loaded company's own first and last days.
    run.refusal = checkReportRequest(report, request, company->Op_Date, company->Cl_Date);
    if (run.refusal.refused()) return run;

    // An unavailable report sets both the notAvailable flag and a refusal carrying the "not
    // available yet" text.
    if (!report.available()) {
        run.notAvailable = true;
        run.refusal = data::Refusal::invalid(notAvailableText(*info, report.variantName));
        return run;
    }
    const ReportDefinition* def = report.definition;

    // When the caller passes no memo, a memo local to this run is used, so nothing carries over to
    // later runs.
    ReportRunMemo ownMemo;
    const ReportContext ctx{
        db, request, *company, &run.noticeTitle, &run.notice, memo ? memo : &ownMemo};
    if (def->check) {
        run.refusal = def->check(ctx);
        if (run.refusal.refused()) return run;
    }
    // textFor, when present, decides per request whether the output is text; otherwise the
    // definition's fixed kind decides.
    if (def->textFor ? def->textFor(ctx) : def->isText()) {
        run.isText = true;
        run.copiesInText = def->copiesInText;
        run.text = def->text(ctx);
        // A report that said why it is empty (its notice) leaves an empty text, not a refusal.
        if (run.text.isEmpty() && run.notice.isEmpty())
            run.refusal = data::Refusal::invalid(
                def->emptyText.isEmpty() ? QStringLiteral("No Record To Print") : def->emptyText);
        return run;
    }
    Formulas f;
    f.co_name = company->Co_Name;
    f.co_Add1 = company->Co_Add1;
    f.co_Add2 = company->Co_Add2;
    f.Title = QLatin1String(info->heading);
    const QDate reportDate =
        request.reportDate.isValid() ? request.reportDate : QDate::currentDate();
    f.Cdate = QStringLiteral("Date :") + reportDate.toString(QStringLiteral("dd-MM-yyyy"));
    if (def->formulas) def->formulas(ctx, f);
    Layout layout = def->layoutFor ? def->layoutFor(ctx) : def->layout();
    // The document lays out rows as the source passes them on; the rest come with the set.
    auto document = std::make_shared<ReportDocument>(std::move(layout), std::move(f));
    ReportContext rowsCtx = ctx;
    // The document is the row sink, so a streaming source lays out rows as it reads them.
    rowsCtx.rowSink = document.get();
    if (request.firstPageFirst && def->parts) {
        if (RowParts parts = def->parts(rowsCtx)) {
            // The first page is laid out before the run returns; the rest come as asked.
            auto rest = std::make_shared<ReportRest>(document, std::move(parts));
            // Parts are read until page 0 exists or they run out. A run that finished on the way
            // keeps no rest.
            while (!document->hasPage(0) && rest->readPart()) {
            }
            if (!rest->done()) run.rest = std::move(rest);
            run.document = std::move(document);
            return run;
        }
    }
    document->finish(def->rows(rowsCtx));
    run.document = std::move(document);
    return run;
}

ReportRest::ReportRest(std::shared_ptr<ReportDocument> document, RowParts parts)
    : m_document(std::move(document)), m_parts(std::make_unique<RowParts>(std::move(parts))) {}

ReportRest::~ReportRest() = default;

bool ReportRest::readPart() {
    if (m_done) return false;
    // After the last part, finishing with an empty set of the same fields closes the document, and
    // the parts are released.
    if (m_parts->read(*m_document)) return true;
    RowSet none;
    none.fields = m_parts->fields;
    m_document->finish(std::move(none));
    m_done = true;
    m_parts.reset();
    return false;
}

void ReportRest::readAll() {
    while (readPart()) {
    }
}

QByteArray textOf(const ReportRun& run) {
    if (run.rest) run.rest->readAll();
    if (run.isText) return run.text;
    return run.document ? renderText(*run.document) : QByteArray();
}

FileResult writeRunToFile(const ReportRun& run, Destination destination, const QString& path) {
    if (run.rest) run.rest->readAll();
    if (destination == Destination::ExcelFile) {
        if (!run.document) return FileResult::failed(report_texts::kNoFileOutput);
        return writeXlsx(path, *run.document);
    }
    // Text runs, and runs without a document, write the whole text at once. Documents are rendered
    // straight into the file's sink.
    if (run.isText || !run.document) return writeReportFile(path, textOf(run));
    const ReportDocument& document = *run.document;
    return writeReportFile(
        path, [&document](const ByteSink& sink) { return renderText(document, sink); });
}

QString targetFilePath(const QString& typed, Destination destination, const QString& folder) {
    QString path = typed.trimmed();
    if (path.isEmpty()) return path;
    // A relative path is joined to the folder. An Excel path with no suffix gets ".xlsx", so
    // "stock" becomes "<folder>/stock.xlsx". Blank input returns an empty path.
    if (QFileInfo(path).isRelative()) path = QDir(folder).filePath(path);
    if (destination == Destination::ExcelFile && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xlsx");
    return QDir::cleanPath(path);
}

}  // namespace quill::reports
