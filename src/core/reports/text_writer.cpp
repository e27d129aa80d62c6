/*
 * Provides the pieces the text reports are made of: a printer page-length sequence, plus
 * fixed-width cells, numbers and rules as strings. Its TextWriter appends Latin-1 text, CR LF line
 * ends and form feeds to one byte buffer while counting the lines of the current page.
 */
#include "reports/text_writer.h"

namespace quill::reports::text {

QByteArray pageLengthInches(int inches) {
    // The literal is split because "\x1bC" would be read as one hex escape; the NUL and the length
    // byte are appended as chars, so the zero is kept.
    QByteArray b(
        "\x1b"
        "C",
        2);
    b += char(0);
    b += char(inches);
    return b;
}

QString number(data::Money value, int decimals, int width) {
    const QString s = value.toString(decimals);
    // A number that is too wide is replaced, never cut: 1234567.89 with 2 decimals in width 8
    // gives "    ####".
    if (s.size() > width) return cell(QStringLiteral("####"), width, Align::Right);
    return s.rightJustified(width);
}

QString cell(const QString& text, int width, Align align) {
    if (width <= 0) return {};
    const QString t = text.left(width);
    // The text is cut first, so room is never negative. Centring "ab" in 5 gives two spaces, "ab",
    // then one space.
    const int room = width - int(t.size());
    switch (align) {
        case Align::Left:
            return t + QString(room, QLatin1Char(' '));
        case Align::Right:
            return QString(room, QLatin1Char(' ')) + t;
        case Align::Centre: {
            const int left = room - room / 2;
            return QString(left, QLatin1Char(' ')) + t + QString(room - left, QLatin1Char(' '));
        }
    }
    return t;
}

QString rule(int width, QChar c) { return QString(qMax(0, width), c); }

void TextWriter::text(const QString& text) {
    QString t = text;
    // Characters above U+00FF have no Latin-1 byte, so each one becomes "?" before conversion.
    for (QChar& c : t)
        if (c.unicode() > 0xff) c = QLatin1Char('?');
    m_bytes += t.toLatin1();
}

void TextWriter::endLine() {
    m_bytes += kLineEnd;
    ++m_lines;
}

void TextWriter::formFeed() {
    m_bytes += kFormFeed;
    m_lines = 0;
}

void TextWriter::companyHeading(const QString& name, const QString& add1, const QString& add2,
                                int width) {
    auto indent = [width](const QString& t) {
        // An empty line, a line as wide as the width or wider, or a width of 0 gets no indent.
        if (width <= 0 || t.isEmpty() || t.size() >= width) return QString();
        const int room = width - int(t.size());
        return QString(room - room / 2, QLatin1Char(' '));
    };
    text(indent(name));
    raw(kEmphasised);
    text(name);
    raw(kNormal);
    endLine();
    line(indent(add1) + add1);
    line(indent(add2) + add2);
    blank();
}

void TextWriter::heading(const QString& text, int indent) {
    // A negative indent writes no spaces.
    this->text(QString(qMax(0, indent), QLatin1Char(' ')));
    raw(kEmphasised);
    this->text(text);
    raw(kElite);
    endLine();
}

}  // namespace quill::reports::text
