/*
 * Writes a report document out as a PDF file or sends it to a printer. Both paths paint each page
 * with paintReportPage onto a zero-margin page whose size comes from reportPaper and whose
 * orientation comes from reportOrientation. writeReportPdf goes through QSaveFile, so the file at
 * the path is replaced only when the commit succeeds. printReport sets up a QPrinter, asks the
 * print dialog or the function installed by setPrintDialogStandIn, and then hands the printer to
 * paintReport. The installed function sits in one function-local static that every call shares.
 */
#include "ui/reports/output/report_print.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

#include "ui/reports/output/report_painter.h"

namespace quill::ui {

using quill::reports::FileResult;
using quill::reports::ReportDocument;

namespace {

// Built on first use and kept for the life of the program; it stays empty, and the real dialog is
// used, until setPrintDialogStandIn stores a function.
PrintDialogStandIn& standIn() {
    static PrintDialogStandIn s;
    return s;
}

// Zero margins mean paintReportPage gets the whole sheet as its rectangle, so any white border has
// to come from the page painting itself.
QPageLayout pageLayout(const ReportDocument& d) {
    return QPageLayout(QPageSize(reportPaper()), reportOrientation(d), QMarginsF(0, 0, 0, 0));
}

}  // namespace

void setPrintDialogStandIn(PrintDialogStandIn s) { standIn() = std::move(s); }

FileResult writeReportPdf(const QString& path, const ReportDocument& d, const QString& title) {
    // QPdfWriter needs fonts, and fonts need a QGuiApplication; under a plain QCoreApplication, or
    // none at all, this fails before the file is touched.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return FileResult::failed(QStringLiteral("PDF output needs the graphical libraries"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::failed(quill::reports::cannotWriteText(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        // At 300 dpi, writer.width() and height() are device pixels, about 2480 × 3508 for an A4
        // sheet.
        writer.setResolution(300);
        writer.setPageLayout(pageLayout(d));
        writer.setTitle(title.isEmpty() ? d.formulas().Title : title);
        writer.setCreator(QStringLiteral("Quillmere"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            // Discards the temporary file, so a file already at the path is left unchanged.
            file.cancelWriting();
            return FileResult::failed(
                quill::reports::cannotWriteText(path, QStringLiteral("cannot start the PDF")));
        }
        const QRectF paper(0, 0, writer.width(), writer.height());
        const int pages = d.pageCount();
        for (int p = 0; p < pages; ++p) {
            // A page break goes only between pages, so the PDF does not open with a blank page.
            if (p > 0) writer.newPage();
            paintReportPage(painter, d, p, paper);
        }
        painter.end();
    }
    // The writer and painter have already been destroyed at the closing brace, so the PDF is
    // complete before commit moves it into place.
    if (!file.commit())
        return FileResult::failed(quill::reports::cannotWriteText(path, file.errorString()));
    return {};
}

bool paintReport(QPrinter& printer, const ReportDocument& d) {
    // Full-page mode puts the coordinate origin at the paper corner rather than at the printable
    // area, which matches the zero-margin layout.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF sheet(0, 0, paper.width(), paper.height());
    // A printer that cannot make copies itself gets the pages that many times.
    const int rounds = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    const int pages = d.pageCount();
    // The first flag carries across rounds, so every page except the very first starts a new
    // sheet: 2 rounds of 3 pages give 6 sheets and 5 newPage calls.
    bool first = true;
    for (int r = 0; r < rounds; ++r) {
        for (int p = 0; p < pages; ++p) {
            if (!first) printer.newPage();
            first = false;
            paintReportPage(painter, d, p, sheet);
        }
    }
    // The result of end() is returned, so a job that could not be finished reports false.
    return painter.end();
}

PrintOutcome printReport(const ReportDocument& d, int copies, const QString& printerName,
                         const QString& title, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty()) printer.setPrinterName(printerName);
    printer.setPageLayout(pageLayout(d));
    // Copy counts of zero or less become 1.
    printer.setCopyCount(qMax(1, copies));
    printer.setDocName(title.isEmpty() ? d.formulas().Title : title);
    bool accepted = false;
    // An installed function replaces the dialog and alone decides whether anything prints.
    if (standIn()) {
        accepted = standIn()(printer);
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // A cancelled print carries no message text.
    if (!accepted) return {PrintOutcome::Kind::Cancelled, {}};
    if (!paintReport(printer, d))
        return {PrintOutcome::Kind::Failed, QStringLiteral("The printer could not be started")};
    // A default PrintOutcome means Printed with an empty error.
    return {};
}

}  // namespace quill::ui
