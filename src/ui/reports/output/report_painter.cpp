/*
 * Paints report pages with QPainter on a grid of character cells. gridFor turns the paper and the
 * layout into a printable area, a line height and a character width. paintReportPage paints the
 * page heading and then each page line in its own slot. reportLineRect and reportLineAt use the
 * same grid, so hit-testing matches what was painted. The paper is A4, turned when the layout is
 * landscape.
 */
#include "ui/reports/output/report_painter.h"

#include <QFontMetricsF>
#include <QPainter>

#include "reports/text_renderer.h"

namespace quill::ui {

using namespace quill::reports;

namespace {

// A margin of 12 mm on each side of the sheet, converted to the painter's units in gridFor.
constexpr double kMarginMm = 12.0;

// The grid a page is painted on: the printable area, the height of a line and the width of
// one character of the layout.
struct Grid {
    QRectF area;
    double line = 0;
    double unit = 0;
    QFont font;

    double y(int slot) const { return area.top() + slot * line; }
    double x(const Layout& l, int column) const {
        return area.left() + l.paintedStart(column) * unit;
    }
    double w(int chars) const { return chars * unit; }
};

// The margin is scaled by paper units per millimetre: a 210 mm wide sheet painted 2100 units wide
// gives 10 units per mm, so the margin is 120. The line height is the area's height divided by
// linesPerPage, and the unit is its width divided by the layout's painted width; both divisors are
// at least 1.
Grid gridFor(const ReportDocument& d, const QRectF& paper) {
    const QSizeF mm = paperSizeMm(d);
    const double margin = paper.width() * kMarginMm / mm.width();
    Grid g;
    g.area = paper.adjusted(margin, margin, -margin, -margin);
    g.line = g.area.height() / qMax(1, d.layout().linesPerPage);
    g.unit = g.area.width() / qMax(1, d.layout().paintedWidth());
    g.font = QFont(QStringLiteral("DejaVu Sans"));
    g.font.setStyleHint(QFont::SansSerif);
    // As large as a line allows, as long as a digit keeps within one character's width.
    double px = g.line * 0.64;
    g.font.setPixelSize(qMax(1, int(px)));
    const double digit = QFontMetricsF(g.font).horizontalAdvance(QLatin1Char('0'));
    if (digit > g.unit * 0.98) {
        px = px * g.unit * 0.98 / digit;
        g.font.setPixelSize(qMax(1, int(px)));
    }
    return g;
}

// A copy of the base font, made bold or italic, with its pixel size scaled and kept at 1 or more.
QFont styled(const QFont& base, bool bold, bool italic = false, double scale = 1.0) {
    QFont f = base;
    f.setBold(bold);
    f.setItalic(italic);
    if (scale != 1.0) f.setPixelSize(qMax(1, int(base.pixelSize() * scale)));
    return f;
}

// An amount as the Indian way groups its digits: the last three, then by twos
// ("709871.25" is "7,09,871.25", "-12345678.00 Cr" is "-1,23,45,678.00 Cr").
QString groupedIndian(const QString& text) {
    // Only the first run of digits is grouped; anything before it (a sign) and after it (decimals,
    // "Cr") is kept. "1234.56" gives "1,234.56". A run of three digits or fewer is returned
    // unchanged.
    int start = 0;
    while (start < text.size() && !text[start].isDigit()) ++start;
    int end = start;
    while (end < text.size() && text[end].isDigit()) ++end;
    if (end - start <= 3) return text;
    QString digits = text.mid(start, end - start);
    QString out = digits.right(3);
    digits.chop(3);
    while (!digits.isEmpty()) {
        out.prepend(digits.right(2) + ',');
        digits.chop(2);
    }
    return text.left(start) + out + text.mid(end);
}

// Text wider than its box (with half a unit of slack for rounding) is replaced. Numbers become
// "####", so a cut-off amount is never shown; other text is cut with a trailing ellipsis.
void drawText(QPainter& p, const QRectF& box, const QString& text, Qt::Alignment align,
              bool numeric) {
    const QFontMetricsF fm(p.font());
    QString shown = text;
    if (fm.horizontalAdvance(shown) > box.width() + 0.5)
        shown =
            numeric ? QStringLiteral("####") : fm.elidedText(shown, Qt::ElideRight, box.width());
    p.drawText(box, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

void drawRule(QPainter& p, double x0, double x1, double y) {
    p.drawLine(QPointF(x0, y), QPointF(x1, y));
}

// Each heading entry, including Blank and Rule, takes one line slot from the top of the area, in
// the order pageHeading gives them.
void paintHeading(QPainter& p, const ReportDocument& d, const Grid& g, int pageNumber) {
    using K = PageHeading::Kind;
    const Layout& l = d.layout();
    int slot = 0;
    for (const PageHeading& h : d.pageHeading(pageNumber)) {
        const QRectF row(g.area.left(), g.y(slot), g.area.width(), g.line);
        switch (h.kind) {
            case K::CompanyName:
                p.setFont(styled(g.font, true, false, 1.35));
                drawText(p, row, h.text, Qt::AlignHCenter, false);
                break;
            case K::Address:
                p.setFont(g.font);
                drawText(p, row, h.text, Qt::AlignHCenter, false);
                break;
            case K::Blank:
                break;
            case K::Title:
                p.setFont(styled(g.font, true, false, 1.15));
                drawText(p, row, h.text, Qt::AlignHCenter, false);
                break;
            case K::DateAndPage:
                p.setFont(g.font);
                drawText(p, row, h.text, Qt::AlignLeft, false);
                drawText(p, row, h.right, Qt::AlignRight, false);
                break;
            case K::Rule:
                drawRule(p, g.area.left(), g.area.right(), row.center().y());
                break;
            case K::Captions:
                p.setFont(styled(g.font, true));
                for (size_t c = 0; c < l.columns.size(); ++c) {
                    const Column& col = l.columns[c];
                    const QRectF box(g.x(l, int(c)), row.top(), g.w(col.paintedWidth()), g.line);
                    const Qt::Alignment a = col.align == Align::Right    ? Qt::AlignRight
                                            : col.align == Align::Centre ? Qt::AlignHCenter
                                                                         : Qt::AlignLeft;
                    drawText(p, box, col.caption, a, false);
                }
                break;
        }
        ++slot;
    }
}

// Blank, group-heading, note and total-rule lines are painted on their own and return early. All
// other kinds paint their cells and then their label text.
void paintLine(QPainter& p, const ReportDocument& d, const Grid& g, const DocLine& line, int slot) {
    const Layout& l = d.layout();
    const QRectF row(g.area.left(), g.y(slot), g.area.width(), g.line);
    switch (line.kind) {
        case LineKind::Blank:
            return;
        case LineKind::GroupHeading:
            p.setFont(styled(g.font, true, false, 1.1));
            drawText(p, row, line.text, Qt::AlignLeft, false);
            return;
        case LineKind::Note: {
            const double x = g.x(l, line.noteColumn);
            // A note with no width set runs from its column to the right edge of the area.
            const double w = line.noteWidth > 0 ? g.w(line.noteWidth) : g.area.right() - x;
            p.setFont(styled(g.font, false, true, 0.92));
            drawText(p, QRectF(x, row.top(), w, g.line), line.text, Qt::AlignLeft, false);
            return;
        }
        case LineKind::TotalRule:
            for (size_t c = 0; c < l.columns.size(); ++c)
                if (l.columns[c].total)
                    drawRule(p, g.x(l, int(c)), g.x(l, int(c)) + g.w(l.columns[c].paintedWidth()),
                             row.center().y());
            return;
        default:
            break;
    }
    // Total and closing lines are bold; brought-forward and carried-forward lines are italic.
    const bool total = line.kind == LineKind::GroupTotal || line.kind == LineKind::ReportTotal ||
                       line.kind == LineKind::GroupClosing || line.kind == LineKind::ReportClosing;
    const bool carried =
        line.kind == LineKind::BroughtForward || line.kind == LineKind::CarriedForward;
    p.setFont(styled(g.font, total, carried));
    double labelEnd = g.area.right();
    for (size_t c = 0; c < l.columns.size() && c < line.cells.size(); ++c) {
        const QString text = d.cellText(line, int(c));
        if (text.isEmpty()) continue;
        const Column& col = l.columns[c];
        const bool numeric =
            line.cells[c].type() == ValueType::Money || line.cells[c].type() == ValueType::Count;
        // Money and count cells are right-aligned whatever their column's alignment is.
        const Qt::Alignment a = numeric || col.align == Align::Right ? Qt::AlignRight
                                : col.align == Align::Centre         ? Qt::AlignHCenter
                                                                     : Qt::AlignLeft;
        const QRectF box(g.x(l, int(c)), row.top(), g.w(col.paintedWidth()), g.line);
        // Amounts with their digits grouped, where the column has room for the commas.
        const QString grouped =
            line.cells[c].type() == ValueType::Money ? groupedIndian(text) : text;
        // The grouped form is used only when it fits. Otherwise the plain text is drawn, which
        // drawText may still replace with "####".
        const bool roomy = QFontMetricsF(p.font()).horizontalAdvance(grouped) <= box.width() + 0.5;
        drawText(p, box, roomy ? grouped : text, a, numeric);
        // The label's box ends one character before the leftmost non-empty cell to the right of
        // the label column. With the label at x 100, a cell at x 300 and a unit of 10, the label
        // gets the 190 units from 100 to 290.
        if (int(c) > l.labelColumn && box.left() < labelEnd) labelEnd = box.left() - g.unit;
    }
    if (!line.text.isEmpty()) {
        const double x = g.x(l, l.labelColumn);
        drawText(p, QRectF(x, row.top(), qMax(0.0, labelEnd - x), g.line), line.text, Qt::AlignLeft,
                 false);
    }
}

}  // namespace

// Every report is printed on A4.
QPageSize::PageSizeId reportPaper() { return QPageSize::A4; }

QPageLayout::Orientation reportOrientation(const ReportDocument& d) {
    return d.layout().landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// A4 is 210 × 297 mm; a landscape layout swaps this to 297 × 210.
QSizeF paperSizeMm(const ReportDocument& d) {
    const QSizeF a4 = QPageSize(reportPaper()).size(QPageSize::Millimeter);
    return d.layout().landscape ? a4.transposed() : a4;
}

// The painter's state is saved and restored, so the caller's pen, font and hints are unchanged
// afterwards. The pen width follows the line height: a line of 30 gives 1.0, a line of 60 gives
// 2.0, and it is never less than 1.
void paintReportPage(QPainter& p, const ReportDocument& d, int pageIndex, const QRectF& paper,
                     int selectedLine) {
    const Page page = d.page(pageIndex);
    const Grid g = gridFor(d, paper);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QPen pen(Qt::black);
    pen.setWidthF(qMax(1.0, g.line / 30.0));
    p.setPen(pen);
    paintHeading(p, d, g, page.number);
    // Page lines always begin at slot kHeadingLines, however many heading entries were painted.
    int slot = ReportDocument::kHeadingLines;
    for (size_t i = 0; i < page.lines.size(); ++i, ++slot) {
        // The highlight is filled before the line is painted, so the text shows on top of it.
        if (int(i) == selectedLine) {
            p.fillRect(QRectF(g.area.left(), g.y(slot), g.area.width(), g.line),
                       QColor(187, 175, 243));
        }
        paintLine(p, d, g, page.lines[i], slot);
    }
    p.restore();
}

// Uses the same grid and the same kHeadingLines offset as paintReportPage, so the rectangle
// matches the painted line.
QRectF reportLineRect(const ReportDocument& d, const QRectF& paper, int line) {
    const Grid g = gridFor(d, paper);
    return QRectF(g.area.left(), g.y(ReportDocument::kHeadingLines + line), g.area.width(), g.line);
}

// Returns -1 for a point outside the area, on a heading slot, past the page's last line, or on a
// page that is not there. With the area top at 100, a line of 30 and y = 250, the slot is 5 and
// the index is 5 − kHeadingLines.
int reportLineAt(const ReportDocument& d, int pageIndex, const QRectF& paper,
                 const QPointF& point) {
    const Grid g = gridFor(d, paper);
    if (!g.area.contains(point) || g.line <= 0) return -1;
    const int slot = int((point.y() - g.area.top()) / g.line);
    const int index = slot - ReportDocument::kHeadingLines;
    if (index < 0 || !d.hasPage(pageIndex)) return -1;
    const Page page = d.page(pageIndex);
    return index < int(page.lines.size()) ? index : -1;
}

}  // namespace quill::ui
