#pragma once

#include "reports/report_rows.h"

namespace quill::app {
class Session;
}

namespace quill::ui {

class ReportPreview;

// What a line of a report on screen opens: a voucher in its own window (purchase, sales,
// bank, cash, journal), shown at that voucher; an account's ledger for the link's dates in
// a new preview (which opens its own lines the same way). A voucher of another year, or of
// a kind without a window, is told in a box titled "Reports".
void openReportLink(app::Session& session, ReportPreview* from, const reports::RowLink& link);

// Lets the preview's double-click and Enter open what its lines stand for.
void connectReportLinks(app::Session& session, ReportPreview* preview);

}  // namespace quill::ui
