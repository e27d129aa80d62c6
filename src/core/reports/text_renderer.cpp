/*
 * Turns a ReportDocument into the dot-matrix text report. plainTextLine places each cell at its
 * column's start in a space-filled buffer as wide as the layout. renderText walks the pages and,
 * through one TextWriter, writes the company heading, the page headings, the captions and each
 * line, ending every page with a form feed. Bytes reach the ByteSink at a page end once at least 1
 * MiB has built up, and the remainder goes after the last page. The one-argument renderText
 * gathers every part into one array.
 */
#include "reports/text_renderer.h"

#include "reports/text_writer.h"

namespace quill::reports {

namespace {

// A cell in its column's width: amounts and counts that do not fit become "####".
QString padded(const Column& column, const Value& value, const QString& shown) {
    // Only money and count values get the overflow mark and right alignment; other values keep the
    // column's alignment and are cut to the width by text::cell. E.g. "12345.00" in a width of 7
    // becomes "   ####".
    const bool numeric = value.type() == ValueType::Money || value.type() == ValueType::Count;
    if (numeric && shown.size() > column.width)
        return text::cell(QStringLiteral("####"), column.width, Align::Right);
    return text::cell(shown, column.width, numeric ? Align::Right : column.align);
}

void put(QString& buffer, int at, const QString& s) {
    // Clips at the buffer's end, so a cell or label never makes the line wider than the layout; a
    // start outside the buffer writes nothing.
    if (at < 0 || at >= buffer.size()) return;
    const int n = qMin(int(s.size()), int(buffer.size()) - at);
    buffer.replace(at, n, s.left(n));
}

QString trimmedRight(QString s) {
    int n = int(s.size());
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    s.truncate(n);
    return s;
}

// Where a label written from `column` must stop: before the next cell that has a value.
int labelEnd(const ReportDocument& d, const DocLine& line, int column) {
    // Looks rightwards from the label's own column for the first other column whose cell shows
    // text, and ends the label one gap before that cell's start; with none, the label may run to
    // the full layout width. E.g. with gap 1 and the first filled cell starting at 60, the label
    // ends at 59.
    const Layout& l = d.layout();
    for (size_t c = size_t(column); c < l.columns.size(); ++c)
        if (c < line.cells.size() && !d.cellText(line, int(c)).isEmpty() && int(c) != column)
            return l.columnStart(int(c)) - l.gap;
    return l.width();
}

}  // namespace

QString captionLine(const Layout& layout) {
    // Each caption is cut to its column width and placed at its column's start; the trailing
    // spaces of the last columns are trimmed.
    QString buffer(layout.width(), QLatin1Char(' '));
    for (size_t c = 0; c < layout.columns.size(); ++c) {
        const Column& col = layout.columns[c];
        const bool numeric = col.align == Align::Right;
        put(buffer, layout.columnStart(int(c)),
            text::cell(col.caption, col.width, numeric ? Align::Right : col.align));
    }
    return trimmedRight(buffer);
}

QString plainTextLine(const ReportDocument& d, const DocLine& line) {
    const Layout& l = d.layout();
    const int width = l.width();
    QString buffer(width, QLatin1Char(' '));
    switch (line.kind) {
        // Blank lines are empty, and group headings are their text cut to the layout width, not
        // placed in columns.
        case LineKind::Blank:
            return {};
        case LineKind::GroupHeading:
            return line.text.left(width);
        case LineKind::Note: {
            const int start = l.columnStart(line.noteColumn);
            // A note starts at its column and runs noteWidth characters, or to the line's end when
            // noteWidth is zero or negative.
            const int w = line.noteWidth > 0 ? line.noteWidth : width - start;
            put(buffer, start, line.text.left(w));
            return trimmedRight(buffer);
        }
        case LineKind::TotalRule:
            // A total rule underlines only the columns marked for totals, each in its own width.
            for (size_t c = 0; c < l.columns.size(); ++c)
                if (l.columns[c].total)
                    put(buffer, l.columnStart(int(c)), text::rule(l.columns[c].width));
            return trimmedRight(buffer);
        default:
            break;
    }
    // Stops at whichever is shorter, the layout's columns or the line's cells. An empty shown text
    // leaves the column blank.
    for (size_t c = 0; c < l.columns.size() && c < line.cells.size(); ++c) {
        const QString shown = d.cellText(line, int(c));
        if (shown.isEmpty()) continue;
        put(buffer, l.columnStart(int(c)), padded(l.columns[c], line.cells[c], shown));
    }
    // The line's text goes in after the cells, from the label column, and is cut so it stops
    // before the next filled cell; when that cell starts before the label column, the room is 0
    // and nothing is written.
    if (!line.text.isEmpty()) {
        const int start = l.columnStart(l.labelColumn);
        const int end = labelEnd(d, line, l.labelColumn);
        put(buffer, start, line.text.left(qMax(0, end - start)));
    }
    return trimmedRight(buffer);
}

QByteArray renderText(const ReportDocument& d) {
    QByteArray all;
    // This sink always returns true, so the streaming overload never stops early here.
    renderText(d, [&all](const QByteArray& part) {
        all += part;
        return true;
    });
    return all;
}

bool renderText(const ReportDocument& d, const ByteSink& sink) {
    constexpr qsizetype kPart = 1 << 20;
    const Layout& l = d.layout();
    const int width = l.width();
    text::TextWriter w;
    // Elite pitch is selected once, at the start; TextWriter::heading returns to elite after each
    // emphasised heading.
    w.raw(text::kElite);
    const int pages = d.pageCount();
    for (int p = 0; p < pages; ++p) {
        const Page page = d.page(p);
        const Formulas& f = d.formulas();
        // The company heading is written anew on every page, which is why the CompanyName, Address
        // and Blank page headings are skipped below: writing them too would print them twice.
        w.companyHeading(f.co_name, f.co_Add1, f.co_Add2, width);
        for (const PageHeading& h : d.pageHeading(page.number)) {
            using K = PageHeading::Kind;
            switch (h.kind) {
                case K::CompanyName:
                case K::Address:
                case K::Blank:
                    break;  // written by the company heading
                case K::Title: {
                    // Centres the title with the odd space on the left: a 20-character title in
                    // 101 columns gets 41 spaces before it.
                    const int room = qMax(0, width - int(h.text.size()));
                    w.heading(h.text, room - room / 2);
                    break;
                }
                case K::DateAndPage: {
                    QString line = h.text;
                    // Pushes the right-hand text to the right edge. When the two parts do not fit,
                    // one space still separates them and the line runs past the width.
                    const int gap = width - int(line.size()) - int(h.right.size());
                    line += QString(qMax(1, gap), QLatin1Char(' ')) + h.right;
                    w.line(line);
                    break;
                }
                case K::Rule:
                    w.line(text::rule(width));
                    break;
                case K::Captions:
                    w.line(captionLine(l));
                    break;
            }
        }
        for (const DocLine& line : page.lines) {
            // Emphasised lines are written as headings, showing only their text and no cells.
            if (line.emphasised()) {
                w.heading(line.text.left(width));
                continue;
            }
            w.line(plainTextLine(d, line));
        }
        w.formFeed();
        // Bytes are handed on only at page ends, once 1 MiB or more has built up. A false from the
        // sink stops rendering and is returned.
        if (w.bytes().size() >= kPart && !sink(w.takeBytes())) return false;
    }
    // Sends what remains after the last page; with nothing left, returns true without calling the
    // sink.
    return w.bytes().isEmpty() || sink(w.takeBytes());
}

}  // namespace quill::reports
