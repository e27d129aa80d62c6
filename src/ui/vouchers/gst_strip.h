#pragma once

// The goods and services tax in the voucher windows of a GST year: a strip of the taxable
// value and the tax by head beside the totals, and the old tax boxes hidden.

#include "data/database.h"
#include "gst/gst_tax.h"

namespace quill::app {
class Session;
}

class QGroupBox;
class QLabel;
class QWidget;

namespace quill::ui {

struct GstStrip {
    QGroupBox* box = nullptr;  // Fra_Gst
    QLabel* Lbl_Taxable = nullptr;
    QLabel* Lbl_CGST = nullptr;
    QLabel* Lbl_SGST = nullptr;
    QLabel* Lbl_IGST = nullptr;
};
GstStrip buildGstStrip(QWidget* parent);
// The tax shown; none clears the strip.
void showGstStrip(const GstStrip& s, const gst::TaxTotals* tax);

// The tax a core preview of the voucher as typed works out (`preview()`: an optional whose value
// has the TaxTotals `tax`) shown in the strip, and handed back; a database failure shows and
// gives none.
template <class Preview>
auto showTaxPreview(const GstStrip& s, Preview preview) -> decltype(preview()) {
    decltype(preview()) tax;
    try {
        tax = preview();
    } catch (const data::DbError&) {
    }
    showGstStrip(s, tax ? &tax->tax : nullptr);
    return tax;
}

// The signed-in year is under GST; a failure to read it counts as the old charges.
bool signedInYearIsGst(app::Session& session);

// Hides a box of a group's grid, with the caption before it and the amount after it on its row.
void hideWithItsRow(QWidget* box);

}  // namespace quill::ui
