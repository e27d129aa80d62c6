#pragma once

#include <QString>
#include <functional>

#include "reports/report_document.h"
#include "reports/report_files.h"

class QPrinter;
class QWidget;

namespace quill::ui {

// The report's pages as a PDF file, written under a temporary name and moved into place.
// Needs a QGuiApplication (fonts).
quill::reports::FileResult writeReportPdf(const QString& path,
                                          const quill::reports::ReportDocument& document,
                                          const QString& title = QString());

struct PrintOutcome {
    enum class Kind { Printed, Cancelled, Failed };
    Kind kind = Kind::Printed;
    QString error;
};

// Prints the report: the system print dialog opens on `printerName` (the default printer
// when empty) with `copies` chosen; the user may change both. Cancelling the dialog prints
// nothing and gives Cancelled (the caller says "User has Cancelled the Print Job....").
PrintOutcome printReport(const quill::reports::ReportDocument& document, int copies,
                         const QString& printerName, const QString& title, QWidget* parent);

// Paints every page onto a printer already set up (copies included).
bool paintReport(QPrinter& printer, const quill::reports::ReportDocument& document);

// Replaces the print dialog (tests): the function gets the printer as the dialog would and
// returns true to print, false to cancel. An empty function restores the dialog.
using PrintDialogStandIn = std::function<bool(QPrinter& printer)>;
void setPrintDialogStandIn(PrintDialogStandIn standIn);

}  // namespace quill::ui
