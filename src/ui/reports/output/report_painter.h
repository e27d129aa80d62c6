#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPointF>
#include <QRectF>

#include "reports/report_document.h"

class QPainter;

namespace quill::ui {

using quill::reports::ReportDocument;

// The paper of a report: A4, upright unless its layout is landscape.
QPageSize::PageSizeId reportPaper();
QPageLayout::Orientation reportOrientation(const ReportDocument& document);
// The paper's size in millimetres.
QSizeF paperSizeMm(const ReportDocument& document);

// Paints one page of a report onto `paper` (the whole sheet, in the painter's device
// units): the page heading and the page's lines on the same grid of lines as the text
// report, the columns sharing the width in the proportions of their character widths.
// `selectedLine` (an index into the page's lines) is drawn highlighted.
void paintReportPage(QPainter& painter, const ReportDocument& document, int pageIndex,
                     const QRectF& paper, int selectedLine = -1);

// The index of the page line under `point` (same units as `paper`), or -1.
int reportLineAt(const ReportDocument& document, int pageIndex, const QRectF& paper,
                 const QPointF& point);

// Where a page line is painted on `paper`.
QRectF reportLineRect(const ReportDocument& document, const QRectF& paper, int line);

}  // namespace quill::ui
