#pragma once

// EDITLOG: the edit log over a date range, for one user or table when asked: every change with
// its old and new value per column, one line per column (data/edit_log.h).

#include <vector>

#include "reports/report_definitions.h"

namespace quill::reports {

RowSet editLogRows(data::Database& db, const ReportRequest& r);
Layout editLogLayout();
std::vector<ReportDefinition> editLogReports();

}  // namespace quill::reports
