#pragma once

#include <QDate>
#include <vector>

#include "data/money.h"
#include "reports/report_definitions.h"

namespace quill::reports {

// Interest for `days` days on a balance at a whole per cent a year of `perDays` days:
// |balance| x days x rate / (100 x perDays), to 2 decimals, halves to even.
data::Money interestFor(data::Money balance, qint64 days, int ratePercent, int perDays);

// INTCAL "Detail" and "Summary", text reports of interest on running balances.
std::vector<ReportDefinition> interestReports();

}  // namespace quill::reports
