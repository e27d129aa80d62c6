#include "ui/reports/document_printing.h"

#include <QPrinterInfo>

#include "app/session.h"
#include "reports/report_run.h"
#include "reports/text_channel.h"
#include "ui/forms/messages.h"

namespace quill::ui {

bool printDocument(app::Session& session, QWidget* window, const QString& caption,
                   const QString& code, const QString& from, const QString& to) {
    const app::LoginInfo& login = session.login();
    reports::ReportRequest r;
    r.code = code;
    r.Co_Code = login.Co_Code;
    r.Co_Year = login.Co_Year;
    r.codeFrom = from;
    r.codeTo = to;
    r.destination = reports::Destination::Printer;
    r.copies = 1;
    r.reportDate = login.Report_Date;
    const reports::ReportRun run = reports::runReport(session.db(), r);
    if (!run.ok()) {
        Messages::information(window, caption, run.refusal.message);
        return false;
    }
    const reports::FileResult written = reports::writeTextReport(session.folder(), run.text);
    if (!written.ok) {
        Messages::information(window, caption, written.error);
        return false;
    }
    const reports::RawPrintResult printed =
        reports::printRaw(session.folder().textReportFile(), QPrinterInfo::defaultPrinterName(), 1);
    if (!printed.ok) {
        Messages::information(window, caption, printed.error);
        return false;
    }
    return true;
}

}  // namespace quill::ui
