#pragma once

#include <QByteArray>
#include <optional>

#include "app/companies.h"
#include "data/database.h"

namespace quill::gst {

// The printed sales bill of a GST year: a "TAX INVOICE" for the dot-matrix printer (80
// columns, the program's printer codes), with what the law asks: the house's name, address,
// GSTIN and state; the buyer's name, address, GSTIN (or "UNREGISTERED") and state; invoice
// number and date; place of supply; per line the goods, HSN, chests, net kg, rate and taxable
// value; per HSN and rate the taxable value and the tax by head; discount and charges, the
// round-off and the total in figures and words. Nothing for a bill without tax data (a bill of
// a year under the old charges keeps its credit memo).
std::optional<QByteArray> taxInvoiceText(data::Database& db, const app::Company& co,
                                         qint64 Bill_No);

}  // namespace quill::gst
