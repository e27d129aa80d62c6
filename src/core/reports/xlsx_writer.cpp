/*
 * Writes a report document to an .xlsx workbook with libxlsxwriter, on one worksheet: a company
 * header, a row of column captions frozen at the top, then one row per document line. Formats
 * caches the workbook's cell formats by number format and weight, so each combination is added
 * once. writeValue chooses the cell type and format from each Value's type and its Column.
 * writeXlsx builds the workbook in a temporary file beside the target and renames it over the
 * target only after the workbook has closed without error.
 */
#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <map>

#include "reports/report_document.h"
#include "reports/report_files.h"

namespace quill::reports {

namespace {

// Excel conditional sections choose the comma grouping by size: values of at least 10000000 take
// the first pattern, values of at least 100000 the second, and all others the third.
const QString kIndianAmount =
    QStringLiteral("[>=10000000]##\\,##\\,##\\,##0.00;[>=100000]##\\,##\\,##0.00;##,##0.00");

// Number formats of the sheet, one per kind of cell and weight.
class Formats {
  public:
    // The formats belong to the workbook; this object only caches their pointers, so it must be
    // used with the same workbook and before workbook_close.
    explicit Formats(lxw_workbook* wb) : m_wb(wb) {}

    // "@" serves only as part of the cache key: text formats never get a number format set (see
    // isText in get).
    lxw_format* text(bool bold = false) { return get(QStringLiteral("@"), bold, false, true); }
    // With 3 decimals the format is "0.000" and with 0 it is "0"; 2 decimals without drCr takes
    // the Indian grouping instead.
    lxw_format* money(const Column& c, bool bold = false, bool border = false) {
        const QString zeros = c.decimals > 0 ? "." + QString(c.decimals, '0') : QString();
        QString f = "0" + zeros;
        // For 2 decimals this gives 0.00" Dr";0.00" Cr";0.00. Excel shows positives with Dr and
        // negatives with Cr, and no minus sign because the negative section was given.
        if (c.drCr) f = QStringLiteral("0%1\" Dr\";0%1\" Cr\";0%1").arg(zeros);
        // Amounts in rupees show their digits grouped the Indian way (7,09,871.25); the cell
        // stays a number.
        else if (c.decimals == 2)
            f = kIndianAmount;
        return get(f, bold, border, false);
    }
    lxw_format* date(const Column& c) {
        // Lowercased before use as an Excel number format; date formats share one cache entry per
        // format string.
        QString f = c.dateFormat.toLower();
        return get(f, false, false, false);
    }
    lxw_format* count() { return get(QStringLiteral("0"), false, false, false); }
    // Cached separately from get() under "bold<size>"; for example, bold(12) is stored as "bold12"
    // and bold() as "bold0".
    lxw_format* bold(int size = 0) {
        const QString key = QStringLiteral("bold%1").arg(size);
        auto it = m_named.find(key);
        if (it != m_named.end()) return it->second;
        lxw_format* f = workbook_add_format(m_wb);
        format_set_bold(f);
        if (size > 0) format_set_font_size(f, size);
        m_named[key] = f;
        return f;
    }
    // Captions are bold with a thin bottom border; only right-aligned columns get explicit
    // alignment.
    lxw_format* caption(bool right) {
        const QString key = right ? QStringLiteral("capR") : QStringLiteral("capL");
        auto it = m_named.find(key);
        if (it != m_named.end()) return it->second;
        lxw_format* f = workbook_add_format(m_wb);
        format_set_bold(f);
        format_set_bottom(f, LXW_BORDER_THIN);
        if (right) format_set_align(f, LXW_ALIGN_RIGHT);
        m_named[key] = f;
        return f;
    }

  private:
    // The key joins the format with one flag per option, for example "0.00|b|t" for a bold total
    // above a rule, so each distinct look is added to the workbook once.
    lxw_format* get(const QString& numFormat, bool bold, bool border, bool isText) {
        const QString key =
            numFormat + (bold ? "|b" : "") + (border ? "|t" : "") + (isText ? "|s" : "");
        auto it = m_named.find(key);
        if (it != m_named.end()) return it->second;
        lxw_format* f = workbook_add_format(m_wb);
        if (!isText) format_set_num_format(f, numFormat.toUtf8().constData());
        if (bold) format_set_bold(f);
        if (border) format_set_top(f, LXW_BORDER_THIN);
        m_named[key] = f;
        return f;
    }
    lxw_workbook* m_wb;
    std::map<QString, lxw_format*> m_named;
};

// Empty text leaves the cell unwritten; callers still advance the row, so blank header fields
// leave blank rows.
void writeText(lxw_worksheet* ws, int row, int col, const QString& t, lxw_format* f) {
    if (t.isEmpty()) return;
    worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(col), t.toUtf8().constData(), f);
}

// Writes one cell by the value's type; None writes nothing.
void writeValue(lxw_worksheet* ws, Formats& formats, int row, int col, const Column& c,
                const Value& v, bool bold, bool border) {
    switch (v.type()) {
        case ValueType::None:
            return;
        case ValueType::Text:
            writeText(ws, row, col, v.asText(), formats.text(bold));
            return;
        case ValueType::Money:
            // A zero amount is left blank only on detail rows (bold false) of blankZero columns,
            // so totals still show 0. The test uses the rounded value, so 0.004 at 2 decimals
            // counts as zero.
            if (c.blankZero && !bold && v.asMoney().roundHalfEven(c.decimals).isZero()) return;
            worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(col),
                                   v.asMoney().roundHalfEven(c.decimals).toDouble(),
                                   formats.money(c, bold, border));
            return;
        case ValueType::Date: {
            // Dates are written with a zero time of day.
            lxw_datetime dt{v.asDate().year(), v.asDate().month(), v.asDate().day(), 0, 0, 0};
            worksheet_write_datetime(ws, lxw_row_t(row), lxw_col_t(col), &dt, formats.date(c));
            return;
        }
        case ValueType::Count:
            worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(col), double(v.asCount()),
                                   formats.count());
            return;
    }
}

// Header rows 0 to 4 hold the company, address lines, title and date; row 5 stays empty, captions
// go on row 6 and data starts on row 7.
void fillSheet(lxw_workbook* wb, const ReportDocument& d) {
    const Layout& l = d.layout();
    const Formulas& f = d.formulas();
    const QString name = l.code.isEmpty() ? QStringLiteral("Report") : l.code;
    // Excel limits sheet names to 31 characters, so the code or "Report" is cut to that length.
    lxw_worksheet* ws = workbook_add_worksheet(wb, name.left(31).toUtf8().constData());
    Formats formats(wb);

    int row = 0;
    writeText(ws, row++, 0, f.co_name, formats.bold(12));
    writeText(ws, row++, 0, f.co_Add1, nullptr);
    writeText(ws, row++, 0, f.co_Add2, nullptr);
    writeText(ws, row++, 0, f.Title, formats.bold());
    writeText(ws, row++, 0, f.Cdate, nullptr);
    ++row;
    for (size_t c = 0; c < l.columns.size(); ++c) {
        const Column& col = l.columns[c];
        // Widths get 2 characters of padding beyond the column's own width.
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), double(col.width) + 2, nullptr);
        worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(c), col.caption.toUtf8().constData(),
                               formats.caption(col.align == Align::Right));
    }
    ++row;
    // Freezes everything above the first data row, so the header and captions stay visible while
    // scrolling.
    worksheet_freeze_panes(ws, lxw_row_t(row), 0);

    // Rule and brought/carried-forward lines have no row in the sheet; they are skipped by kind
    // before the line itself is fetched.
    for (int i = 0; i < d.lineCount(); ++i) {
        switch (d.lineKind(i)) {
            case LineKind::TotalRule:
            case LineKind::BroughtForward:
            case LineKind::CarriedForward:
                continue;
            default:
                break;
        }
        const DocLine line = d.line(i);
        switch (line.kind) {
            case LineKind::TotalRule:
            case LineKind::BroughtForward:
            case LineKind::CarriedForward:
                continue;
            case LineKind::Blank:
                ++row;
                continue;
            case LineKind::GroupHeading:
                writeText(ws, row++, 0, line.text, formats.bold());
                continue;
            case LineKind::Note:
                // Notes go in their own column without a format.
                writeText(ws, row++, line.noteColumn, line.text, nullptr);
                continue;
            default:
                break;
        }
        // Every line kind that reaches here other than Detail is a total: it is written bold, and
        // it gets a top rule unless it closes a group or the report.
        const bool total = line.kind != LineKind::Detail;
        // Stops at the shorter of the layout's columns and the line's cells.
        for (size_t c = 0; c < l.columns.size() && c < line.cells.size(); ++c)
            writeValue(ws, formats, row, int(c), l.columns[c], line.cells[c], total,
                       total && line.kind != LineKind::GroupClosing &&
                           line.kind != LineKind::ReportClosing);
        // Written after the cells, so a label lands in labelColumn on the same row.
        if (!line.text.isEmpty()) writeText(ws, row, l.labelColumn, line.text, formats.text(true));
        ++row;
    }
}

}  // namespace

// Lines above which a workbook is written row by row.
constexpr int kRowsHeldInMemory = 20000;

// Reports a failure for each failed step, removing the temporary file every time it was created.
FileResult writeXlsx(const QString& path, const ReportDocument& document) {
    const QFileInfo target(path);
    // Claims a temporary name beside the target; this is also the test that the folder can
    // be written before any work is done.
    QTemporaryFile temp(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
    // Kept after close, because libxlsxwriter later opens the file by name and the rename needs
    // it.
    temp.setAutoRemove(false);
    if (!temp.open()) return FileResult::failed(cannotWriteText(path, temp.errorString()));
    // Sets owner read/write and read for everyone else, in place of the owner-only mode that
    // QTemporaryFile creates.
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    const QString tempPath = temp.fileName();
    // Closed so that the workbook can create the file by path.
    temp.close();

    lxw_workbook_options options{};
    // A long report's rows go to the temporary folder as they are written instead of being
    // held until the end (its texts are then kept in their cells, not in a shared table).
    if (document.lineCount() > kRowsHeldInMemory) options.constant_memory = LXW_TRUE;
    // The options keep only a pointer, so this buffer must outlive workbook_close.
    QByteArray tmpdir = QDir::tempPath().toUtf8();
    options.tmpdir = tmpdir.data();
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(tempPath).constData(), &options);
    if (!wb) {
        QFile::remove(tempPath);
        return FileResult::failed(
            cannotWriteText(path, QStringLiteral("cannot start the workbook")));
    }
    fillSheet(wb, document);
    // workbook_close writes the whole file and frees the workbook, so wb must not be used after
    // it, even on error.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(tempPath);
        return FileResult::failed(cannotWriteText(path, QString::fromUtf8(lxw_strerror(rc))));
    }
    // The temporary file sits in the target's folder, so the rename never has to move data across
    // file systems.
    if (std::rename(QFile::encodeName(tempPath).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(tempPath);
        return FileResult::failed(
            cannotWriteText(path, QStringLiteral("cannot move the file into place")));
    }
    // A default-constructed result marks success.
    return {};
}

}  // namespace quill::reports
