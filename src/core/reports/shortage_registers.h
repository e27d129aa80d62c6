#pragma once

#include "data/database.h"
#include "reports/report_definitions.h"
#include "reports/report_layout.h"
#include "reports/report_request.h"
#include "reports/report_rows.h"

namespace quill::reports {

// The shortage registers read the stock movements of the lots of the company bought (or
// entered) within the dates; a movement in (Sign 1) brings its shortage kg in, a movement out
// charges it out. The item-wise registers keep to the lots of the year within the lot range.

// GENERAL: one line per lot, in purchase date and lot order. Fields: Code_It, Date, Lot,
// Garden, Grade, Invoice, Chests, Kg, Short_In, Short_Out, Short_Bal.
RowSet shortageRegisterRows(data::Database& db, const ReportRequest& r, RowSink* sink = nullptr);
Layout shortageRegisterLayout();

// IDAILY, IMONTHLY, IYEARLY: per lot, one line per day, month or year of its movements.
// Fields: Code_It, Heading, Period_Key, Period, Chests_In, Chests_Out, Short_In, Short_Out.
enum class ShortagePeriod { Day, Month, Year };
RowSet shortagePeriodRows(data::Database& db, const ReportRequest& r, ShortagePeriod period,
                          RowSink* sink = nullptr);
Layout shortagePeriodLayout(const QString& code, ShortagePeriod period);

std::vector<ReportDefinition> shortageRegisterReports();

}  // namespace quill::reports
