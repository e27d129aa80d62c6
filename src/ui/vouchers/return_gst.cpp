/*
 * Puts the GST strip into the sales-return and purchase-return windows and refreshes it as the
 * return changes. Outside a GST year each setUp function returns a strip with a null box, which
 * makes the matching show function return at once. The show functions run the tax preview through
 * showTaxPreview and copy its totals into the window's boxes.
 */
#include "ui/vouchers/return_gst.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "app/session.h"
#include "gst/gst_preview.h"
#include "ui/forms/amounts.h"

namespace quill::ui {

void showSalesGstTotals(const SalesTotalBoxes& t, const gst::GstSalesTotals& tax) {
    t.Lbl_Round_Off->setText(amountText(tax.roundOff));
    t.Lbl_Tot_Amt->setText(amountText(tax.total));
}

GstStrip setUpSalesReturnGst(app::Session& session, QBoxLayout* row, const SalesChargeBoxes& c) {
    if (!signedInYearIsGst(session)) return {};
    GstStrip s = buildGstStrip(row->parentWidget());
    // Inserts the strip before the row's last item, and qMax keeps an empty row at index 0.
    // Stretch 2 gives the strip the larger share of width.
    row->insertWidget(qMax(0, row->count() - 1), s.box, 2);
    for (QWidget* w : {static_cast<QWidget*>(c.Txt_ST_Prc), static_cast<QWidget*>(c.Txt_CST_Prc),
                       static_cast<QWidget*>(c.Txt_Sur_Chg)})
        hideWithItsRow(w);
    return s;
}

void showSalesReturnGst(app::Session& session, const GstStrip& strip,
                        const vouchers::SalesReturn& r, const SalesTotalBoxes& t,
                        const SalesBrokerBoxes& k) {
    if (!strip.box) return;
    const auto tax = showTaxPreview(
        strip, [&] { return gst::salesReturnTaxPreview(session.db(), session.login(), r); });
    // A failed preview has already blanked the strip, and the old totals are left as they were.
    if (!tax) return;
    showSalesGstTotals(t, *tax);
    // The brokerage is shown only when the return names a broker.
    if (r.BK_Code > 0) k.Lbl_Bk_Amt->setText(amountText(tax->brokerage));
}

GstStrip setUpPurchaseReturnGst(app::Session& session, QGroupBox* charges,
                                QLineEdit* const (&desc)[5], QLineEdit* const (&amounts)[5]) {
    if (!signedInYearIsGst(session)) return {};
    GstStrip s = buildGstStrip(charges);
    if (auto* grid = qobject_cast<QGridLayout*>(charges->layout()))
        grid->addWidget(s.box, 0, grid->columnCount(), grid->rowCount(), 1);
    for (int i = 0; i < 2; ++i) {
        hideWithItsRow(desc[i]);
        amounts[i]->hide();
    }
    return s;
}

void showPurchaseReturnGst(app::Session& session, const GstStrip& strip,
                           const vouchers::PurchaseReturn& r, QLabel* total) {
    if (!strip.box) return;
    const auto tax = showTaxPreview(
        strip, [&] { return gst::purchaseReturnTaxPreview(session.db(), session.login(), r); });
    if (tax) total->setText(amountText(tax->total));
}

}  // namespace quill::ui
