#pragma once

#include "data/database.h"
#include "reports/report_definitions.h"
#include "reports/report_layout.h"
#include "reports/report_request.h"
#include "reports/report_rows.h"

namespace quill::reports {

// The consignment reports read the consignments of the company and year whose number lies in
// the voucher range (codeFrom..codeTo). A sale belongs to the consignment whose lot it sold
// (the lot's PCo_Year and PVch_No); a sales return counts as a sale of negative chests. Every
// line names its voucher by the number the user gave it (Vch) and links to it.

// CONSIGN and CTOS pass their rows to `sink` as they read them when one is given.

// CONSIGN, the consignment ledger: per consignment the lots received on its arrival ("Brought
// from" the consignment a Part A/c. carried them out of), then its sales, returns, damage and
// the chests a Part A/c. carried into a new consignment ("Carried to"), by date: received =
// sold + damaged + carried + in hand. A damage's kg is its voucher's (chests' kg + short). Fields:
// Vch_No, Consignment, Date, Particulars, Lot, Chests_In, Chests_Out, Kg, Short, Amount.
RowSet consignmentLedgerRows(data::Database& db, const ReportRequest& r, RowSink* sink = nullptr);
Layout consignmentLedgerLayout();

// ARRIVAL: one line per consignment with the chests, gross kg and shortage of its lots.
// Fields: Vch_No, Sr_No, Date, Consignor, Desp_From, Transport, Cn_No, Cn_Date, Chests, Kg,
// Short, Freight.
RowSet arrivalRows(data::Database& db, const ReportRequest& r);
Layout arrivalLayout();

// CTOS, consignment to sale: per consignment each sale (and return) of its lots. Fields:
// Vch_No, Consignment, Lot, Garden, Grade, Bill_No, Bill_Date, Chests, Short, Net_Kg, Rate,
// Amount.
RowSet consignmentToSaleRows(data::Database& db, const ReportRequest& r, RowSink* sink = nullptr);
Layout consignmentToSaleLayout();

std::vector<ReportDefinition> consignmentReports();

}  // namespace quill::reports
