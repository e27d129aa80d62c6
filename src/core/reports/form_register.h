#pragma once

#include <QString>
#include <optional>

#include "data/database.h"
#include "data/refusal.h"
#include "reports/report_layout.h"
#include "reports/report_request.h"
#include "reports/report_rows.h"

namespace quill::reports {

// An 'F' form number: a three-character series, a space and a number ("ABC 101"). The number
// is compared as a number, so "ABC 0101" is form 101 of the series and ABC 100 lies between
// ABC 99 and ABC 101.
struct FormNumber {
    QString series;
    qint64 number = 0;
};
std::optional<FormNumber> parseFormNumber(const QString& text);

// The form range of Txt_ItemFrom/Txt_ItemTo: both of one series, the first not above the last.
data::Refusal checkFormRange(const ReportRequest& r);

// The 'F' form register (FFORM): every number of the range in turn, a blank row for a number
// not issued, one row per form issued under it (date, party, city, amount of the sale
// account). The rows pass through the work table Form_Rpt under an id of this run alone.
// Fields: Sr_No, Form_No, Issue_Date, Issue_To, Place, Amount.
RowSet formRegisterRows(data::Database& db, const ReportRequest& r);
Layout formRegisterLayout();

}  // namespace quill::reports
