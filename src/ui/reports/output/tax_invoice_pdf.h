#pragma once

#include <QString>

#include "gst/tax_invoice_data.h"
#include "reports/report_files.h"

namespace quill::ui {

// The tax invoice as a PDF for a laser printer (A4, portrait), as buyers receive it by e-mail:
// the house and the buyer with their GSTINs and states, invoice number and date, place of
// supply, per line the goods, HSN, chests, net kg, rate, taxable value, rate and tax by head,
// the totals, the total and the tax in words, and the signature. Needs a QGuiApplication.
reports::FileResult writeTaxInvoicePdf(const QString& path, const gst::TaxInvoice& invoice);

}  // namespace quill::ui
