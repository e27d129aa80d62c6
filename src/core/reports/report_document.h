#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "data/money.h"
#include "reports/report_layout.h"
#include "reports/report_rows.h"

namespace quill::reports {

enum class LineKind {
    GroupHeading,    // a group's heading text, emphasised
    Detail,          // one row of the record source
    Note,            // a narration under a detail line
    TotalRule,       // a rule under the total columns
    GroupTotal,      // the sums of a group's total columns
    GroupClosing,    // the running balance at a group's end
    ReportTotal,     // the sums of the whole report
    ReportClosing,   // the balance at the report's end
    Blank,           // an empty line between groups
    BroughtForward,  // "Balance b/f" at the head of a page
    CarriedForward,  // "Balance c/f" at the foot of a page
};

// One line of a laid-out report. Cells follow the layout's columns (detail lines, totals
// and balances); a heading or note keeps its text in `text`.
struct DocLine {
    LineKind kind = LineKind::Detail;
    int level = -1;  // group level of a heading or total
    QString text;    // heading, note; label of a total or balance line
    int noteColumn = 0;
    int noteWidth = 0;
    std::vector<Value> cells;
    RowLink link;
    int row = -1;             // the record source's row of a detail or note line
    int group = -1;           // innermost group the line belongs to (see ReportDocument)
    data::Money balance;      // running balance after this line
    bool inBalance = false;   // the line lies inside a running balance
    bool emphasised() const;  // headings and totals
};

// One page: its number (1-based) and the lines of its body, with the headings repeated and
// "Balance b/f" at its head and "Balance c/f" at its foot where a group runs over.
struct Page {
    int number = 0;
    std::vector<DocLine> lines;
};

// The page heading every page carries, the same for the painted and the text pages.
struct PageHeading {
    enum class Kind { CompanyName, Address, Blank, Title, DateAndPage, Rule, Captions };
    Kind kind;
    QString text;
    QString right;  // DateAndPage: "Page n"
};

// A report laid out from its layout, formulas and rows: the lines in report order (for the
// CSV and the spreadsheet) and the pages (for the text report, the preview, the printer and
// PDF). Pages are worked out on demand, one after another, so the first page of a long
// ledger is ready before the rest have been counted.
//
// The rows are kept packed (each value in a few bytes, a long text the row before has in its
// field once, a link only where a row has one) and a line is kept as its kind, row and balance:
// a line's cells are made from its row when asked for, so a long report holds its rows once.
// A vector that grows a block at a time and never moves what it holds, so that a long report's
// lines are not held twice while the vector grows.
template <typename T, size_t kBlock = 16384>
class BlockVector {
  public:
    void push_back(T v) {
        if (m_size % kBlock == 0) m_blocks.emplace_back();
        m_blocks.back().push_back(std::move(v));
        ++m_size;
    }
    T& operator[](size_t i) { return m_blocks[i / kBlock][i % kBlock]; }
    const T& operator[](size_t i) const { return m_blocks[i / kBlock][i % kBlock]; }
    size_t size() const { return m_size; }
    void shrink_to_fit() {
        if (!m_blocks.empty()) m_blocks.back().shrink_to_fit();
    }

  private:
    std::vector<std::vector<T>> m_blocks;
    size_t m_size = 0;
};

// A value of a kept row read where it is kept, its text not copied: for writers that go through
// every row (CSV). Valid while the document lives.
struct ValueView {
    ValueType type = ValueType::None;
    qint64 number = 0;           // an amount's units, a date's Julian day, a count
    const char* text = nullptr;  // a text's characters: one byte each (Latin-1), else UTF-16
    qsizetype size = 0;          // characters of the text
    bool latin1 = true;
};

class ReportDocument : public RowSink {
  public:
    ReportDocument(Layout layout, Formulas formulas, RowSet rows);
    // A document whose rows arrive as its source reads them (take), then the rest (finish).
    ReportDocument(Layout layout, Formulas formulas);
    void take(const QStringList& fields, ReportRow&& row) override;
    void finish(RowSet rest);
    // False while rows still come: the pages counted are then those already whole.
    bool finished() const { return m_finished; }

    const Layout& layout() const { return m_layout; }
    const Formulas& formulas() const { return m_formulas; }

    // The rows of the record source.
    const QStringList& fields() const { return m_fields; }
    int fieldIndex(const QString& field) const { return m_fields.indexOf(field); }
    int rowCount() const { return int(m_rowHeads.size()); }
    Value rowValue(int row, int field) const;
    std::vector<Value> rowValues(int row) const;
    // The values of a row in field order, into `out` (its room kept from row to row).
    void rowViews(int row, std::vector<ValueView>& out) const;
    RowLink rowLink(int row) const;
    RowLink rowGroupLink(int row) const;
    // The rows as a set, made when first asked for (small reports and tests).
    const RowSet& rows() const;

    // The lines in report order.
    int lineCount() const { return int(m_lines.size()); }
    DocLine line(int index) const;
    LineKind lineKind(int index) const { return m_lines[size_t(index)].kind; }
    // The row of a detail or note line (-1 for others), and the running balance after a line.
    int lineRow(int index) const {
        const LineEntry& e = m_lines[size_t(index)];
        return e.kind == LineKind::Detail || e.kind == LineKind::Note ? e.row : -1;
    }
    data::Money lineBalance(int index) const { return m_lines[size_t(index)].balance; }
    // Every line, made when first asked for (small reports and tests).
    const std::vector<DocLine>& lines() const;

    // The page heading lines, 9 of them.
    std::vector<PageHeading> pageHeading(int pageNumber) const;
    static constexpr int kHeadingLines = 9;
    // Lines of a page's body.
    int bodyLines() const;

    int pageCount() const;          // counts every page (while rows come: those whole)
    bool hasPage(int index) const;  // counts only as far as `index`
    Page page(int index) const;     // 0-based

    // The shown text of a cell: an amount with its decimals ("Dr"/"Cr" when asked), a date
    // in its format, a count, a text; blank for an empty value or a blanked zero. Not padded.
    static QString cellText(const Column& column, const Value& value);
    QString cellText(const DocLine& line, int column) const;

  private:
    struct GroupRun {
        int level = 0;
        int parent = -1;
        int firstLine = 0;
        int headingLine = -1;  // its own heading, if it has one
    };
    struct Span {
        int first = 0;  // first line of the record
        int end = 0;    // one past the last
    };
    // A line as kept: a detail, note or group line is made again from its row, its group's
    // level of the layout and its sums; the lines of the report's end are kept whole in
    // m_madeLines.
    struct LineEntry {
        LineKind kind : 8 = LineKind::Detail;
        bool inBalance = false;
        bool whole = false;  // kept in m_madeLines[extra]
        qint8 level = -1;    // group lines: the level of the layout
        int row = -1;        // detail and note lines; a heading: the row that opened its group
        int group = -1;      // innermost group the line belongs to
        int extra = -1;      // note: its note of the layout; group total: its sums in m_sumPool
        data::Money balance;
    };
    // Where a packed row starts (its block and place in it) and where the links it carries are
    // packed (0: none; else one past their place in m_linkBlocks).
    struct RowHead {
        quint32 block = 0;
        quint32 offset = 0;
        quint32 link = 0;
        quint32 groupLink = 0;
    };
    const char* rowStart(int row) const;
    static std::pair<quint32, quint32> append(std::vector<std::vector<char>>& blocks,
                                              const std::vector<char>& bytes);
    quint32 packLink(const RowLink& link);
    RowLink unpackLink(quint32 at) const;

    void start(const QStringList& fields);
    void addRow(const ReportRow& row);
    void packRow(const ReportRow& row);
    void finishLines();
    void openGroup(int level, int row, int parent);
    void closeGroups(int fromLevel);
    void keepLine(DocLine line);
    DocLine groupLine(const LineEntry& e) const;
    DocLine amountLine(LineKind kind, int level, const QString& label,
                       const std::vector<data::Money>& sums) const;
    DocLine balanceLine(LineKind kind, const QString& label, data::Money balance) const;
    bool continues(int line) const;  // the line carries on what the line before began
    bool runsOn(int line) const;     // a running balance runs on into the line
    Span nextSpan(int from) const;
    void countTo(int index) const;

    Layout m_layout;
    Formulas m_formulas;
    QStringList m_fields;
    bool m_started = false;
    bool m_finished = false;
    BlockVector<RowHead> m_rowHeads;
    // The packed rows in blocks of about a megabyte, so that the rows are never moved (and
    // held twice) as they grow.
    std::vector<std::vector<char>> m_rowBlocks;
    std::vector<char> m_packing;  // the row being packed
    // The links, packed likewise (block and place of each); a link the row before also
    // carries is kept once.
    std::vector<std::vector<char>> m_linkBlocks;
    BlockVector<std::pair<quint32, quint32>> m_links;
    RowLink m_lastLink;
    quint32 m_lastLinkAt = 0;
    BlockVector<LineEntry> m_lines;
    std::vector<DocLine> m_madeLines;
    std::vector<data::Money> m_sumPool;  // the sums of each group total, a column each
    BlockVector<GroupRun> m_groups;

    // While building.
    std::vector<int> m_columnField;  // field of each column, -1 for the balance
    std::vector<int> m_keyField;
    std::vector<int> m_headingField;
    std::vector<int> m_noteField;
    std::vector<int> m_open;                       // open group per level
    std::vector<std::vector<data::Money>> m_sums;  // per level
    std::vector<data::Money> m_reportSums;
    std::vector<Value> m_keys;
    data::Money m_balance;
    data::Money m_reportBalance;
    int m_topGroups = 0;
    int m_debitField = -1;
    int m_creditField = -1;

    mutable std::vector<Span> m_pages;
    mutable bool m_allCounted = false;
    mutable std::unique_ptr<RowSet> m_rowSet;
    mutable std::unique_ptr<std::vector<DocLine>> m_allLines;
};

}  // namespace quill::reports
