/*
 * Draws a GST tax invoice on A4 portrait PDF pages and writes it through QSaveFile, the same way
 * report PDFs are written. Page turns millimetres, measured from the top-left of a 12 mm margin,
 * into 300-dpi device pixels. writeTaxInvoicePdf walks down the page with one running y in
 * millimetres: title, house and particulars box, buyer box, the line table, totals beside the
 * amounts in words, then the declaration and signature. The table has either one IGST column or
 * CGST and SGST columns, chosen by interState, and the description column takes whatever width the
 * other columns leave.
 */
#include "ui/reports/output/tax_invoice_pdf.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "reports/amount_words.h"

namespace quill::ui {

using data::Money;
using reports::FileResult;

namespace {

constexpr int kDpi = 300;
constexpr double kMargin = 12;  // mm
// 210 − 24 = 186 mm, the A4 width inside the margins; every x and width below is measured in this
// space.
constexpr double kWidth = 210 - 2 * kMargin;

// There are 25.4 mm to an inch, so the 12 mm margin is 12 × 300 / 25.4 ≈ 141.7 pixels.
double px(double mm) { return mm * kDpi / 25.4; }

// Draws on the page in millimetres from the top-left corner of the margins.
class Page {
  public:
    // Holds a reference to the painter, so it must not outlive it; it keeps no drawing position of
    // its own.
    Page(QPainter& p) : m_p(p) {}

    // Each call replaces the painter's whole font, so size and boldness have to be given again for
    // every block; a missing family falls back through Qt's font matching.
    void font(double points, bool bold = false) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(points);
        f.setBold(bold);
        m_p.setFont(f);
    }
    void text(double x, double y, double w, double h, const QString& s,
              int flags = Qt::AlignLeft | Qt::AlignVCenter) {
        m_p.drawText(rect(x, y, w, h), flags, s);
    }
    void box(double x, double y, double w, double h) { m_p.drawRect(rect(x, y, w, h)); }
    void hline(double x, double y, double w) {
        m_p.drawLine(QPointF(px(kMargin + x), px(kMargin + y)),
                     QPointF(px(kMargin + x + w), px(kMargin + y)));
    }
    void vline(double x, double y, double h) {
        m_p.drawLine(QPointF(px(kMargin + x), px(kMargin + y)),
                     QPointF(px(kMargin + x), px(kMargin + y + h)));
    }

  private:
    // The margin is added to the position only; the width and height are converted without it.
    static QRectF rect(double x, double y, double w, double h) {
        return QRectF(px(kMargin + x), px(kMargin + y), px(w), px(h));
    }
    QPainter& m_p;
};

QString amount(Money m) { return reports::indianGrouped(m); }

struct Column {
    QString heading;
    // A width of 0 marks the description column, which is sized after the tax columns are added.
    double width;
    Qt::Alignment align;
};

}  // namespace

FileResult writeTaxInvoicePdf(const QString& path, const gst::TaxInvoice& inv) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return FileResult::failed(QStringLiteral("PDF output needs the graphical libraries"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::failed(reports::cannotWriteText(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setResolution(kDpi);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setTitle("Tax Invoice " + inv.number);
        writer.setCreator(QStringLiteral("Quillmere"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return FileResult::failed(
                reports::cannotWriteText(path, QStringLiteral("cannot start the PDF")));
        }
        // A 0.2 mm pen is about 2.4 pixels at 300 dpi; it draws every rule and box.
        QPen pen(Qt::black);
        pen.setWidthF(px(0.2));
        painter.setPen(pen);
        Page pg(painter);
        const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

        // Title.
        double y = 0;
        pg.font(16, true);
        pg.text(0, y, kWidth, 9, QStringLiteral("TAX INVOICE"), Qt::AlignCenter);
        y += 9;
        pg.font(8);
        pg.text(0, y, kWidth, 4, QStringLiteral("(Original for recipient)"), Qt::AlignCenter);
        y += 7;

        // The house, left; the invoice's particulars, right.
        const double half = kWidth / 2;
        // Remembered so the box and the dividing line cover both halves, whichever half runs
        // longer.
        const double top = y;
        pg.font(12, true);
        pg.text(2, y, half - 4, 6, inv.houseName, left);
        y += 6.5;
        pg.font(9);
        for (const QString& l : inv.houseAddress) {
            pg.text(2, y, half - 4, 4.5, l, left);
            y += 4.5;
        }
        pg.text(2, y, half - 4, 4.5, "GSTIN : " + inv.houseGstin, left);
        y += 4.5;
        pg.text(2, y, half - 4, 4.5, "State : " + inv.houseState, left);
        y += 6;
        // The right-hand column keeps its own y, starting 1 mm below the top, independent of the
        // left column's y.
        double ry = top + 1;
        const std::pair<QString, QString> particulars[] = {
            {"Invoice No.", inv.number},
            {"Invoice Date", inv.date.toString("dd/MM/yyyy")},
            {"Place of Supply", inv.placeOfSupply},
            {"Reverse Charge", "No"},
        };
        for (const auto& [label, value] : particulars) {
            pg.font(9);
            pg.text(half + 2, ry, 32, 5, label, left);
            pg.font(9, true);
            pg.text(half + 34, ry, half - 36, 5, ": " + value, left);
            ry += 5.5;
        }
        // The box ends below the taller half: four particulars leave ry at top + 23, so y is at
        // least top + 24.
        y = std::max(y, ry + 1);
        // The box starts 1 mm above top, and its height of y − top + 1 puts its bottom edge at y.
        pg.box(0, top - 1, kWidth, y - top + 1);
        pg.vline(half, top - 1, y - top + 1);

        // The buyer.
        const double buyerTop = y;
        y += 1;
        pg.font(8);
        pg.text(2, y, 40, 4, QStringLiteral("Bill to (Buyer)"), left);
        y += 4.5;
        pg.font(10, true);
        pg.text(2, y, kWidth - 4, 5.5, inv.buyerName, left);
        y += 5.5;
        pg.font(9);
        for (const QString& l : inv.buyerAddress) {
            pg.text(2, y, kWidth - 4, 4.5, l, left);
            y += 4.5;
        }
        pg.text(2, y, kWidth - 4, 4.5,
                "GSTIN : " + inv.buyerGstin + "      State : " + inv.placeOfSupply, left);
        y += 6;
        pg.box(0, buyerTop, kWidth, y - buyerTop);

        // The lines.
        std::vector<Column> cols = {{"Sr", 8, right},
                                    {"Description of Goods", 0, left},
                                    {"HSN", 14, left},
                                    {"Chests", 11, right},
                                    {"Net Kg", 15, right},
                                    {"Rate", 13, right},
                                    {"Taxable Value", 23, right},
                                    {"GST%", 10, right}};
        if (inv.interState) {
            cols.push_back({"IGST", 22, right});
        } else {
            cols.push_back({"CGST", 19, right});
            cols.push_back({"SGST", 19, right});
        }
        // Intra-state, the fixed columns sum to 94 + 38 = 132 mm, leaving 54 mm for the
        // description; inter-state they sum to 116 mm, leaving 70 mm.
        double used = 0;
        for (const Column& c : cols) used += c.width;
        cols[1].width = kWidth - used;
        const double rowH = 5.5;
        // Advances the shared y by one row; a missing cell draws as an empty string because
        // QStringList::value returns a default for indexes out of range.
        auto row = [&](const QStringList& cells, bool bold) {
            pg.font(7, bold);
            double x = 0;
            for (size_t i = 0; i < cols.size(); ++i) {
                pg.text(x + 1, y, cols[i].width - 2, rowH, cells.value(int(i)), cols[i].align);
                x += cols[i].width;
            }
            y += rowH;
        };
        const double tableTop = y;
        QStringList headings;
        for (const Column& c : cols) headings << c.heading;
        row(headings, true);
        pg.hline(0, y, kWidth);
        // 297 − 24 = 273 mm, the usable page height.
        const double bottom = 297 - 2 * kMargin;
        for (size_t i = 0; i < inv.lines.size(); ++i) {
            const gst::TaxInvoiceLine& l = inv.lines[i];
            // A row moves to a new page when its bottom would pass 273 − 75 = 198 mm; the finished
            // part's column lines and frame are drawn first, then the headings are repeated at the
            // top of the new page.
            if (y + rowH > bottom - 75) {  // the rest goes on the next page
                double x = 0;
                for (const Column& c : cols) {
                    pg.vline(x, tableTop, y - tableTop);
                    x += c.width;
                }
                pg.box(0, tableTop, kWidth, y - tableTop);
                writer.newPage();
                y = 0;
                row(headings, true);
                pg.hline(0, y, kWidth);
            }
            // Sr is 1-based; net kg is shown with one decimal, and rate and tax rate with two.
            QStringList cells = {QString::number(i + 1),
                                 l.goods,
                                 l.hsn,
                                 QString::number(l.chests),
                                 l.netKg.toString(1),
                                 l.rate.toString(2),
                                 amount(l.taxable),
                                 l.taxRate.toString(2)};
            if (inv.interState)
                cells << amount(l.igst);
            else
                cells << amount(l.cgst) << amount(l.sgst);
            row(cells, false);
        }
        pg.hline(0, y, kWidth);
        // Eight cells line up with the eight fixed columns: "Total" sits under the description and
        // the taxable value sits in its own column, followed by the same tax cells as the lines.
        QStringList sum = {QString(), QStringLiteral("Total"), QString(), QString(), QString(),
                           QString(), amount(inv.taxable),     QString()};
        if (inv.interState)
            sum << amount(inv.igst);
        else
            sum << amount(inv.cgst) << amount(inv.sgst);
        row(sum, true);
        {
            // Draws the left edge of every column; the right edge of the table comes from the
            // surrounding box.
            double x = 0;
            for (const Column& c : cols) {
                pg.vline(x, tableTop, y - tableTop);
                x += c.width;
            }
        }
        pg.box(0, tableTop, kWidth, y - tableTop);
        y += 3;

        // The totals, right; the words, left.
        const double totalsTop = y;
        // 186 − 80 = 106 mm, so the totals block is the right-hand 80 mm.
        const double labelX = kWidth - 80;
        // Zero amounts are skipped unless always is set, so only Goods Value and Taxable Value are
        // sure to appear.
        auto total = [&](const QString& label, Money m, bool always = false, bool bold = false) {
            if (m.isZero() && !always) return;
            pg.font(9, bold);
            pg.text(labelX, y, 50, 5, label, left);
            pg.text(labelX + 46, y, 32, 5, amount(m), right);
            y += 5;
        };
        total("Goods Value", inv.goodsValue, true);
        // Negated so the discount prints as a deduction.
        total("Less Discount", -inv.discount);
        total("Delivery Charges", inv.delivery);
        total("Other Charges", inv.otherCharges);
        total("Taxable Value", inv.taxable, true);
        total("CGST", inv.cgst);
        total("SGST", inv.sgst);
        total("IGST", inv.igst);
        total("Add / Less", inv.addLess);
        total("Rounding On / Off", inv.roundOff);
        pg.hline(labelX, y + 0.5, 80);
        y += 1;
        pg.font(11, true);
        pg.text(labelX, y, 45, 7, QStringLiteral("Invoice Total"), left);
        pg.text(labelX + 30, y, 48, 7, "Rs. " + amount(inv.total), right);
        y += 8;
        pg.box(labelX - 2, totalsTop - 1, 82, y - totalsTop + 1);

        // The words start level with the totals in the left 100 mm (labelX − 6), each in a 14 mm
        // wrapped box.
        double wy = totalsTop;
        pg.font(8);
        pg.text(0, wy, labelX - 6, 4, QStringLiteral("Invoice total in words"), left);
        wy += 4;
        pg.font(9, true);
        pg.text(0, wy, labelX - 6, 14, "Rupees " + inv.totalInWords,
                int(Qt::AlignLeft | Qt::AlignTop) | Qt::TextWordWrap);
        wy += 15;
        pg.font(8);
        pg.text(0, wy, labelX - 6, 4, QStringLiteral("Tax in words"), left);
        wy += 4;
        pg.font(9);
        pg.text(0, wy, labelX - 6, 14, "Rupees " + inv.taxInWords,
                int(Qt::AlignLeft | Qt::AlignTop) | Qt::TextWordWrap);
        // The words end at totalsTop + 38, so y moves to whichever of that and the totals is
        // lower, plus a 6 mm gap.
        y = std::max(y, wy + 15) + 6;

        // Declaration and signature.
        pg.font(8);
        pg.text(0, y, kWidth / 2, 12,
                QStringLiteral("Declaration: we declare that this invoice shows the actual price "
                               "of the goods described and that all particulars are true and "
                               "correct. E.&O.E."),
                int(Qt::AlignLeft | Qt::AlignTop) | Qt::TextWordWrap);
        pg.font(9, true);
        pg.text(kWidth / 2, y, kWidth / 2, 5, "For, " + inv.houseName, right);
        // Leaves 18 mm of room to sign between the two lines.
        y += 18;
        pg.font(8);
        pg.text(kWidth / 2, y, kWidth / 2, 5, QStringLiteral("Authorised Signatory"), right);
        // The painter is ended inside the scope so the writer finishes the PDF before commit.
        painter.end();
    }
    if (!file.commit())
        return FileResult::failed(reports::cannotWriteText(path, file.errorString()));
    return {};
}

}  // namespace quill::ui
