#pragma once

#include <vector>

#include "data/database.h"
#include "reports/report_definitions.h"
#include "reports/report_request.h"
#include "reports/report_rows.h"

namespace quill::gst {

// GSTR3B, the monthly summary return for the request's dates (a month): outward taxable
// supplies (the sales bills), less the credit notes (sales returns), net (3.1 a); the
// inter-state supplies to unregistered buyers among them (3.2); the input tax of the purchases
// less that of the purchase returns (4); and the tax payable by head (6.1). Each line: the
// taxable value and the IGST, CGST and SGST. Read from the tax the documents were saved with
// (Gst_Bill), so that it agrees with the sales and purchase registers of the month.
// Fields: Particulars, Taxable, IGST, CGST, SGST.
reports::RowSet gstr3bRows(data::Database& db, const reports::ReportRequest& r);

// GSTR1, the month's outward supplies as the portal's JSON holds them (gstr1.h), for the
// request's dates: the sections b2b, b2cl, b2cs, cdnr, hsn (b2b and b2c) and doc_issue, each
// document or summary line by rate, each section with its total; then the net outward supplies
// (b2b + b2cl + b2cs - cdnr), which the HSN summary's totals equal. Fields: Particulars
// (section, GSTIN, supply type or HSN), Number, Date, POS, Rate, Qty, Value, Taxable, IGST,
// CGST, SGST.
reports::RowSet gstr1Rows(data::Database& db, const reports::ReportRequest& r);

std::vector<reports::ReportDefinition> gstReports();

}  // namespace quill::gst
