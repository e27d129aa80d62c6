#pragma once

#include <QDate>
#include <QString>

#include "data/database.h"
#include "reports/report_definitions.h"
#include "reports/report_layout.h"
#include "reports/report_request.h"
#include "reports/report_rows.h"

namespace quill::reports {

// The voucher a stock movement (Stok_Move.Vch_Type: PU, CN, SR, SL, PR, SD, PA) stands for;
// none for a lot's opening chests.
RowLink stockMoveLink(const QString& type, const QString& year, qint64 serial, const QString& vch);

// LOTTRACE, a lot's whole life: for the company's lots whose code lies in the item range
// (itemFrom..itemTo, as texts; a lot a Part A/c. carried on keeps its code, so both lots come),
// every movement in any year: the purchase, arrival or opening chests, each sale with its buyer,
// each return, damage and purchase return, the Part A/c. that carried chests on ("Carried to"
// the new consignment) or brought them ("Brought from" the old one), with the running chests
// and kg (chests x kg per chest) in hand. Each line links to its voucher. Fields: Code_It, Lot,
// Date, Particulars, Vch, Party, In, Out, Kg, Short, Chests_Bal, Kg_Bal. The rows go to `sink`
// as they are read when one is given.
RowSet lotTraceRows(data::Database& db, const ReportRequest& r, RowSink* sink = nullptr);
Layout lotTraceLayout();

// STKAGE, stock ageing as on a date (fromDate): the lots in hand, each in the slot of its age
// (days since its purchase or arrival; a lot carried on by a Part A/c. counts from the arrival
// of the lot it came from), slots up to each of r.ageDays and over the last. Chests, kg, rate
// and value are the stock statement's as on that date (stockStatementRows), so the totals are
// its totals. Fields: Slot, Slot_Name, Code_It, Lot, Garden, Grade, Since, Days, Chests, Kg,
// Rate, Value.
RowSet stockAgeingRows(data::Database& db, const ReportRequest& r);
Layout stockAgeingLayout();

// STKAGE "Open Consignments": the consignments with chests still in hand on the date whose
// arrival (the first arrival of chests a Part A/c. carried on) is more than r.openDays days
// before it. Fields: Vch_No, Consignment, Arrival, Since, Consignor, Days, Received, Chests,
// Kg, Value.
RowSet openConsignmentRows(data::Database& db, const ReportRequest& r);
Layout openConsignmentLayout();

// The slot captions of the limits ("0 - 30 Days", ..., "Over 180 Days").
QStringList ageSlotNames(const std::array<int, 4>& limits);

std::vector<ReportDefinition> lotReports();

}  // namespace quill::reports
