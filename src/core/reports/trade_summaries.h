#pragma once

#include <optional>
#include <vector>

#include "data/database.h"
#include "reports/report_definitions.h"
#include "reports/report_inputs.h"
#include "reports/report_layout.h"
#include "reports/report_request.h"
#include "reports/report_rows.h"

namespace quill::reports {

// PTOS, purchase to sale: the purchases of the company and year dated within the dates whose
// number (Vch, texts as typed) lies in codeFrom..codeTo; under each purchase its lots, and for
// each lot everything that took chests out of it or brought them back, by date: each sale,
// sales return (negative chests and amount), stock damage and purchase return, each under its
// own number and linked to its voucher, with the chests still in stock (the lot's stock
// balance), so that bought - out = pending. Fields: Vch_No, Purchase, Lot, Garden, Grade,
// Bought, Particulars, Bill_No, Bill_Date, Party, Chests, Net_Kg, Rate, Amount, Pending. The
// lot's own fields stand on its first line only. (Bought lots are never carried on by a Part
// A/c.; a consigned lot's carry shows in CONSIGN, STKL and LOTTRACE.)
RowSet purchaseToSaleRows(data::Database& db, const ReportRequest& r, RowSink* sink = nullptr);
Layout purchaseToSaleLayout();

// GARDWISESUM: the lots of the company whose purchase date (PVch_Date) lies within the dates,
// consignment lots (Category 0) for the variant "Consignment", the others for "Purchase",
// summed per garden: lots, chests received (purchase and consignment lines, the opening chests
// of a lot entered in the item master), net kg and value (net kg at the lot's rate by the stock
// valuation's rule: rateFlag, by default the master rate, else the effective rate). One garden
// (partyName, the garden's name) or every garden (allParties). Fields: Code_Gard, Garden,
// Gard_Code, Lots, Chests, Net_Kg, Value.
RowSet gardenSummaryRows(data::Database& db, const ReportRequest& r);
Layout gardenSummaryLayout();

// PGWISESUM: the sales bills of the parties codeFrom..codeTo (account codes) dated within the
// dates, summed per party and garden: bills, chests, net kg and amount. For one garden the
// bills of the request's company only; with allParties ("All Garden") the bills of every
// company. Each sale line is read with its own company's lot. Fields: Code_Ac, Party, Garden,
// Bills, Chests, Net_Kg, Amount.
RowSet partyGardenSummaryRows(data::Database& db, const ReportRequest& r);
Layout partyGardenSummaryLayout();

// The garden of that exact name, or of that short code (Gard_Code), with its number.
std::optional<NamedCode> gardenByName(data::Database& db, const QString& name);
std::optional<NamedCode> gardenByCode(data::Database& db, const QString& gardCode);

std::vector<ReportDefinition> tradeSummaryReports();

}  // namespace quill::reports
