/*
 * printDocument builds a printer request for the logged-in company and year with one copy, runs
 * it, writes its text to the folder's text report file and sends that file raw to the default
 * printer. Refusals and errors are shown as information and give false; only a print the printer
 * took gives true. When printing fails without having been cancelled, offerScreenOrPdf lets the
 * user view the written text on screen, or runs the request again for the screen and saves the
 * resulting document as a PDF; it returns false in every case.
 */
#include "ui/reports/document_printing.h"

#include <QDir>
#include <QPrinterInfo>

#include "app/session.h"
#include "reports/report_run.h"
#include "reports/text_channel.h"
#include "ui/forms/messages.h"
#include "ui/forms/written_files.h"
#include "ui/reports/output/report_print.h"
#include "ui/reports/output/text_viewer.h"

namespace quill::ui {

namespace {

// No printer took the document (`why`): it goes on the screen, or as a PDF file into the data
// folder, named with its path.
bool offerScreenOrPdf(app::Session& session, QWidget* window, const QString& caption,
                      reports::ReportRequest r, const QString& why) {
    // Yes is the default button, so Enter chooses the screen.
    const auto answer = Messages::show(
        window, {QMessageBox::Question, caption,
                 QStringLiteral("It Could Not Be Printed: No Printer Took It.\n%1\n\nYes: Show "
                                "It On The Screen.\nNo: Save It As A PDF File.\nCancel: Leave "
                                "It.")
                     .arg(why.trimmed()),
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes});
    if (answer == QMessageBox::Yes) {
        // The viewer shows the text file printDocument has just written; nothing was printed, so
        // the result stays false.
        auto* viewer = new TextReportViewer(session.folder().textReportFile(), caption,
                                            window ? window->window() : nullptr);
        viewer->showMaximized();
        return false;
    }
    // Cancel, or closing the box, leaves the document unprinted.
    if (answer != QMessageBox::No) return false;
    // The same request is run again with the Screen destination; a run that carries no document
    // gets the "No PDF" message.
    r.destination = reports::Destination::Screen;
    const reports::ReportRun run = reports::runReport(session.db(), r);
    if (!run.ok() || !run.document) {
        Messages::information(
            window, caption,
            run.ok() ? QStringLiteral("No PDF Of This Document") : run.refusal.message);
        return false;
    }
    // Slashes are replaced so a document number cannot create subfolders: code "SB" with codeFrom
    // " 12/A " gives "SB-12-A.pdf".
    const QString name = QString("%1-%2.pdf").arg(r.code, r.codeFrom.trimmed()).replace('/', '-');
    const QString path = QDir(session.folder().dir()).filePath(name);
    const reports::FileResult saved = writeReportPdf(path, *run.document, caption);
    if (!saved.ok) {
        Messages::information(window, caption, saved.error);
        return false;
    }
    announceWrittenFile(path);
    Messages::information(window, caption,
                          QStringLiteral("Saved As %1").arg(QDir::toNativeSeparators(path)));
    return false;
}

}  // namespace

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
    // printRaw reads the file written just above, so that write must succeed first; one copy goes
    // to the system's default printer.
    const reports::RawPrintResult printed =
        reports::printRaw(session.folder().textReportFile(), QPrinterInfo::defaultPrinterName(), 1);
    // No printer took it: the screen or a PDF instead.
    if (!printed.ok && !printed.cancelled)
        return offerScreenOrPdf(session, window, caption, r, printed.error);
    // A cancelled print is not offered the screen or PDF; its message is shown instead.
    if (!printed.ok) {
        Messages::information(window, caption, printed.error);
        return false;
    }
    return true;
}

}  // namespace quill::ui
