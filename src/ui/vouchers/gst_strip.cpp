/*
 * Builds, fills and places the GST strip that voucher windows show in a GST year. buildGstStrip
 * makes a group of four caption and amount rows, and showGstStrip writes a tax total into them or
 * blanks them. A strip whose box is null, as the setup code returns outside a GST year, makes
 * showGstStrip do nothing. hideWithItsRow clears room for the strip by hiding an old tax box
 * together with its grid neighbours.
 */
#include "ui/vouchers/gst_strip.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "app/session.h"
#include "gst/gst_masters.h"
#include "ui/forms/amounts.h"
#include "ui/vouchers/voucher_parts.h"

namespace quill::ui {

namespace {

QLabel* headLabel(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    // Wide enough for a twelve-character amount such as 888888888.88 in this font, plus 12 pixels
    // for the frame.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("888888888.88")) + 12);
    return l;
}

}  // namespace

bool signedInYearIsGst(app::Session& session) {
    try {
        return gst::isGstYear(session.db(), session.login().Co_Code, session.login().Co_Year);
    } catch (const data::DbError&) {
        // A read failure counts as a non-GST year, so the window keeps its old charge boxes and
        // builds no strip.
        return false;
    }
}

GstStrip buildGstStrip(QWidget* parent) {
    GstStrip s;
    s.box = namedGroup(QStringLiteral("GST"), QStringLiteral("Fra_Gst"), parent);
    QGridLayout* g = groupGrid(s.box);
    s.Lbl_Taxable = headLabel("Lbl_Taxable", s.box);
    s.Lbl_CGST = headLabel("Lbl_CGST", s.box);
    s.Lbl_SGST = headLabel("Lbl_SGST", s.box);
    s.Lbl_IGST = headLabel("Lbl_IGST", s.box);
    const std::pair<const char*, QLabel*> rows[] = {{"Taxable Value", s.Lbl_Taxable},
                                                    {"CGST", s.Lbl_CGST},
                                                    {"SGST", s.Lbl_SGST},
                                                    {"IGST", s.Lbl_IGST}};
    int r = 0;
    for (const auto& [caption, label] : rows) {
        g->addWidget(new QLabel(QLatin1String(caption), s.box), r, 0);
        g->addWidget(label, r++, 1);
    }
    // Row 4, below the four amount rows, takes the spare height so the rows stay packed at the
    // top.
    g->setRowStretch(r, 1);
    return s;
}

void showGstStrip(const GstStrip& s, const gst::TaxTotals* tax) {
    // A default strip has no box and no labels, so there is nothing to write.
    if (!s.box) return;
    s.Lbl_Taxable->setText(tax ? amountText(tax->taxable) : QString());
    s.Lbl_CGST->setText(tax ? amountText(tax->cgst) : QString());
    s.Lbl_SGST->setText(tax ? amountText(tax->sgst) : QString());
    s.Lbl_IGST->setText(tax ? amountText(tax->igst) : QString());
}

void hideWithItsRow(QWidget* box) {
    box->hide();
    auto* grid =
        box->parentWidget() ? qobject_cast<QGridLayout*>(box->parentWidget()->layout()) : nullptr;
    if (!grid) return;
    const int at = grid->indexOf(box);
    if (at < 0) return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    // Only the cells directly left and right on the box's top row are hidden. For a box at row 2,
    // column 1 these are (2,0) and (2,2); column -1 is skipped for a box in column 0.
    for (int c : {column - 1, column + 1}) {
        if (c < 0) continue;
        if (QLayoutItem* item = grid->itemAtPosition(row, c); item && item->widget())
            item->widget()->hide();
    }
}

}  // namespace quill::ui
