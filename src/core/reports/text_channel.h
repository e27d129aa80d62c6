#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "data/paths.h"
#include "reports/report_files.h"

namespace quill::reports {

// The text report channel: a text report is written to the data folder's text-report file
// (Report.txt); Screen shows that file in the text viewer, Printer sends its bytes unchanged
// to the printer through the system queue.

FileResult writeTextReport(const data::DataFolder& folder, const QByteArray& bytes);

struct RawPrintResult {
    bool ok = true;
    QString error;
    bool cancelled = false;  // the job was stopped before the queue took it (lp interrupted)
};

// `lp -d PRINTER -o raw [-n COPIES] FILE`, started with an argument list (no shell); waits
// for lp to take the job.
RawPrintResult printRaw(const QString& file, const QString& printer, int copies);

// The printers of the system queue, as `lpstat -a` lists them.
QStringList rawPrinters();

// The programs used for the two commands above ("lp" and "lpstat" by default); tests put
// stand-ins of their own here.
void setPrintPrograms(const QString& lp, const QString& lpstat);

}  // namespace quill::reports
