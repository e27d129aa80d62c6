#pragma once

#include <QByteArray>
#include <QString>
#include <utility>

#include "data/money.h"
#include "reports/report_layout.h"

namespace quill::reports::text {

// Control sequences of the Epson-compatible dot-matrix printer the text reports are made for.
inline const QByteArray kElite("\x1b!\x01", 3);        // ESC "!" 1: elite pitch
inline const QByteArray kNormal("\x1b!\x00", 3);       // ESC "!" 0: pica, nothing else
inline const QByteArray kEmphasised("\x1b!\x18", 3);   // ESC "!" 24: emphasised, double-strike
inline const QByteArray kCondensed("\x1b!\x04", 3);    // ESC "!" 4
inline const QByteArray kDoubleWidth("\x1b!\x20", 3);  // ESC "!" 32
inline const QByteArray kLineEnd("\r\n", 2);
constexpr char kFormFeed = '\x0c';
// ESC "C" NUL n: a page of n inches.
QByteArray pageLengthInches(int inches);

// A number with `decimals` decimals ("#0.00"), right-aligned in `width`, or "####" (right-
// aligned) when it does not fit.
QString number(data::Money value, int decimals, int width);
// A text cut to `width` and aligned in it; centring puts the odd space on the left.
QString cell(const QString& text, int width, Align align);
// A run of `width` copies of `c`.
QString rule(int width, QChar c = QLatin1Char('-'));

// Writes a text report: lines end in CR LF, a page break is a form feed, and the lines of
// the current page are counted so a report can break its pages where its rules say. Text
// is written in Latin-1 (a character it lacks becomes "?").
class TextWriter {
  public:
    // Control codes or other bytes inside a line.
    void raw(const QByteArray& bytes) { m_bytes += bytes; }
    void text(const QString& text);
    void endLine();
    void line(const QString& text) {
        this->text(text);
        endLine();
    }
    void blank() { endLine(); }
    // A form feed; the line count starts again at 0.
    void formFeed();

    // The company heading: the name emphasised (ESC "!" 24 ... ESC "!" 0), the two address
    // lines and a blank line, 4 lines counted. With a width, each line is centred in it.
    void companyHeading(const QString& name, const QString& add1, const QString& add2,
                        int width = 0);
    // A heading line: ESC "!" 24 + text + ESC "!" 1 (after `indent` spaces).
    void heading(const QString& text, int indent = 0);

    int lineCount() const { return m_lines; }
    void setLineCount(int lines) { m_lines = lines; }
    const QByteArray& bytes() const { return m_bytes; }
    // The bytes written so far, leaving none (a long text is handed on part by part).
    QByteArray takeBytes() { return std::exchange(m_bytes, QByteArray()); }

  private:
    QByteArray m_bytes;
    int m_lines = 0;
};

}  // namespace quill::reports::text
