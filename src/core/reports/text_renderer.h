#pragma once

#include <QByteArray>
#include <QString>

#include "reports/report_document.h"
#include "reports/report_files.h"

namespace quill::reports {

// The text report of any layout, as the dot-matrix printer takes it: ESC "!" 1 first, on
// every page the company heading (name emphasised), the title as a heading (ESC "!" 24 ...
// ESC "!" 1), the report date and page number, the column captions between rules, then the
// page's lines; each page ends with a form feed. Lines end in CR LF, without trailing spaces.
QByteArray renderText(const ReportDocument& document);
// The same, given to `sink` a few pages at a time.
bool renderText(const ReportDocument& document, const ByteSink& sink);

// One line of a page as plain text (no control codes), the columns in their widths: amounts
// right-aligned or "####" when they do not fit, texts cut to their width.
QString plainTextLine(const ReportDocument& document, const DocLine& line);
// The column captions, aligned as their columns.
QString captionLine(const Layout& layout);

}  // namespace quill::reports
