// The first sheet of a bank's spreadsheet as texts: .xlsx through minizip (the zip library
// libxlsxwriter already brings; see docs/bank-reconciliation.md on why not QuaZip) and Qt's XML
// stream reader, .xls (the older binary workbook) through libfreexl.

#include <freexl.h>
#include <unzip.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>

#include "vouchers/bank_statement.h"

namespace quill::vouchers {

namespace {

// A number cell as the bank meant it: whole numbers without decimals, others to four places
// without trailing zeros.
QString numberText(double d) {
    // Whole values below 1e15 print as integers, so 1250.0 gives "1250"; the bound keeps the cast
    // within qint64.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    // Other values print to four places and then lose trailing zeros and a bare point: 12.5 gives
    // "12.5000", then "12.5".
    QString s = QString::number(d, 'f', 4);
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    return s;
}

// An open zip file, closed on leaving.
class ZipFile {
  public:
    // unzOpen64 gives null on failure, which isOpen reports. Copying is deleted so the handle is
    // closed once, by the destructor.
    explicit ZipFile(const QString& path) : m_zip(unzOpen64(QFile::encodeName(path).constData())) {}
    ~ZipFile() {
        if (m_zip) unzClose(m_zip);
    }
    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;
    bool isOpen() const { return m_zip != nullptr; }
    unzFile handle() const { return m_zip; }

  private:
    unzFile m_zip;
};

// One member of the zip, found without regard to case (2: case-insensitive).
bool readEntry(ZipFile& zip, const QString& name, QByteArray& out) {
    // The final argument asks minizip for a case-insensitive name match.
    if (unzLocateFile(zip.handle(), name.toUtf8().constData(), 2) != UNZ_OK) return false;
    if (unzOpenCurrentFile(zip.handle()) != UNZ_OK) return false;
    out.clear();
    char buffer[16384];
    int n = 0;
    while ((n = unzReadCurrentFile(zip.handle(), buffer, sizeof buffer)) > 0) out.append(buffer, n);
    // The entry counts as whole only if the last read returned 0 (end of data, not an error) and
    // the close reports no error.
    const bool whole = unzCloseCurrentFile(zip.handle()) == UNZ_OK && n == 0;
    return whole;
}

// "BC12" -> column 54 (0-based).
int columnOf(const QString& ref) {
    // Letters are read as base-26 digits until the first non-letter. For "BC12", B=2 and C=3 give
    // 2*26+3 = 55, which is 54 once made 0-based.
    int col = 0;
    for (const QChar c : ref) {
        if (!c.isLetter()) break;
        col = col * 26 + (c.toUpper().unicode() - 'A' + 1);
    }
    return col - 1;
}

}  // namespace

bool readXlsxSheet(const QString& path, std::vector<QStringList>& rows, QString& error) {
    ZipFile zip(path);
    if (!zip.isOpen()) {
        error = "is not an .xlsx workbook (it cannot be opened as one)";
        return false;
    }
    QByteArray xml;
    // Shared texts.
    QStringList shared;
    // Shared texts are optional. Each si entry joins the text of all its t runs, so rich text
    // reads as one string.
    if (readEntry(zip, "xl/sharedStrings.xml", xml)) {
        QXmlStreamReader r(xml);
        QString current;
        bool inSi = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"si") {
                inSi = true;
                current.clear();
            } else if (r.isStartElement() && r.name() == u"t" && inSi) {
                current += r.readElementText();
            } else if (r.isStartElement() && r.name() == u"rPh") {
                r.skipCurrentElement();  // phonetic hints are not the text
            } else if (r.isEndElement() && r.name() == u"si") {
                shared << current;
                inSi = false;
            }
        }
        if (r.hasError()) {
            error = "holds broken shared texts: " + r.errorString();
            return false;
        }
    }
    // The first sheet of the workbook, through its relation.
    QString sheetPath = "xl/worksheets/sheet1.xml";
    QByteArray workbook, rels;
    if (readEntry(zip, "xl/workbook.xml", workbook) &&
        readEntry(zip, "xl/_rels/workbook.xml.rels", rels)) {
        QString firstId;
        QXmlStreamReader w(workbook);
        // The first sheet element's id attribute (local name "id") names the relation that holds
        // the sheet's path.
        while (!w.atEnd() && firstId.isEmpty()) {
            w.readNext();
            if (w.isStartElement() && w.name() == u"sheet")
                for (const auto& a : w.attributes())
                    if (a.name() == u"id") firstId = a.value().toString();
        }
        QXmlStreamReader rr(rels);
        while (!rr.atEnd()) {
            rr.readNext();
            if (rr.isStartElement() && rr.name() == u"Relationship" &&
                rr.attributes().value("Id") == firstId) {
                QString target = rr.attributes().value("Target").toString();
                // Targets are relative to xl/ unless they start with '/', which makes them
                // relative to the zip root.
                sheetPath = target.startsWith('/') ? target.mid(1) : "xl/" + target;
            }
        }
    }
    if (!readEntry(zip, sheetPath, xml)) {
        error = "holds no worksheet";
        return false;
    }
    QXmlStreamReader r(xml);
    int rowIndex = -1;
    QStringList row;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"row") {
            const int n = r.attributes().value("r").toInt();
            // The row's r attribute is 1-based. If it is missing or invalid, the row follows the
            // previous one.
            const int target = n > 0 ? n - 1 : rowIndex + 1;
            while (int(rows.size()) < target) rows.push_back({});
            rowIndex = target;
            row.clear();
        } else if (r.isEndElement() && r.name() == u"row") {
            rows.push_back(row);
        } else if (r.isStartElement() && r.name() == u"c") {
            const QString ref = r.attributes().value("r").toString();
            const QString type = r.attributes().value("t").toString();
            QString value;
            // The loop reads to the cell's end, joining v and t texts, so inline strings are read
            // like values.
            while (!(r.isEndElement() && r.name() == u"c") && !r.atEnd()) {
                r.readNext();
                if (r.isStartElement() && (r.name() == u"v" || r.name() == u"t"))
                    value += r.readElementText();
            }
            if (type == "s") {
                const int i = value.toInt();
                // A shared-text index out of range gives an empty cell.
                value = i >= 0 && i < shared.size() ? shared[i] : QString();
            } else if (type.isEmpty() || type == "n") {
                bool ok = false;
                const double d = value.toDouble(&ok);
                if (ok) value = numberText(d);
            } else if (type == "b") {
                value = value == "1" ? "TRUE" : "FALSE";
            }
            // Cells without a reference go after the last one. Gaps are padded with empty texts so
            // values land in their own columns.
            const int col = ref.isEmpty() ? int(row.size()) : columnOf(ref);
            while (row.size() < col) row << QString();
            if (col < row.size())
                row[col] = value;
            else
                row << value;
        }
    }
    if (r.hasError()) {
        error = "holds a broken worksheet: " + r.errorString();
        return false;
    }
    return true;
}

bool readXlsSheet(const QString& path, std::vector<QStringList>& rows, QString& error) {
    const void* handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (freexl_open(name.constData(), &handle) != FREEXL_OK) {
        // A handle returned by a failed open is still closed.
        if (handle) freexl_close(handle);
        error = "is not an .xls workbook (it cannot be opened as one)";
        return false;
    }
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    // Worksheet 0 is selected, and its dimensions fix the size of every row.
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rowCount, &columnCount) != FREEXL_OK) {
        freexl_close(handle);
        error = "holds no worksheet";
        return false;
    }
    for (unsigned int r = 0; r < rowCount; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue v;
            QString text;
            // A cell that cannot be read stays empty, so every row has columnCount entries.
            if (freexl_get_cell_value(handle, r, c, &v) == FREEXL_OK) {
                switch (v.type) {
                    case FREEXL_CELL_INT:
                        text = QString::number(v.value.int_value);
                        break;
                    case FREEXL_CELL_DOUBLE:
                        text = numberText(v.value.double_value);
                        break;
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT:
                    case FREEXL_CELL_DATE:
                    case FREEXL_CELL_DATETIME:
                    case FREEXL_CELL_TIME:
                        // Dates and times arrive as text from freexl and pass through unchanged.
                        text = QString::fromUtf8(v.value.text_value);
                        break;
                    default:
                        break;
                }
            }
            row << text;
        }
        rows.push_back(row);
    }
    freexl_close(handle);
    return true;
}

}  // namespace quill::vouchers
