#include "reports/report_definitions.h"

namespace quill::reports {

std::vector<ReportDefinition> stockReports() { return {}; }

}  // namespace quill::reports
