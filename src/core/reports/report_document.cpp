#include "reports/report_document.h"

#include <climits>

namespace quill::reports {

bool DocLine::emphasised() const { return kind == LineKind::GroupHeading; }

ReportDocument::ReportDocument(Layout layout, Formulas formulas, RowSet rows)
    : m_layout(std::move(layout)), m_formulas(std::move(formulas)), m_rows(std::move(rows)) {
    build();
}

// ---- building the lines ---------------------------------------------------------------

void ReportDocument::build() {
    const size_t columns = m_layout.columns.size();
    const size_t levels = m_layout.groups.size();
    for (const Column& c : m_layout.columns)
        m_columnField.push_back(c.field == kBalanceField ? -1 : m_rows.index(c.field));
    for (const GroupLevel& g : m_layout.groups) {
        m_keyField.push_back(m_rows.index(g.keyField));
        m_headingField.push_back(g.headingField.isEmpty() ? -1 : m_rows.index(g.headingField));
    }
    for (const NoteLine& n : m_layout.notes) m_noteField.push_back(m_rows.index(n.field));
    if (m_layout.balance) {
        m_debitField = m_rows.index(m_layout.balance->debitField);
        m_creditField = m_rows.index(m_layout.balance->creditField);
    }
    m_open.assign(levels, -1);
    m_keys.assign(levels, Value());
    m_sums.assign(levels, std::vector<data::Money>(columns));
    m_reportSums.assign(columns, data::Money());
    data::Money reportBalance;
    int topGroups = 0;

    auto valueAt = [](const ReportRow& row, int field) {
        return field >= 0 && size_t(field) < row.values.size() ? row.values[size_t(field)]
                                                               : Value();
    };
    auto amountAt = [&](const ReportRow& row, int field) {
        const Value v = valueAt(row, field);
        return v.type() == ValueType::Money ? v.asMoney() : data::Money();
    };
    auto inBalance = [this] {
        if (!m_layout.balance) return false;
        const int level = m_layout.balance->resetLevel;
        return level < 0 || (size_t(level) < m_open.size() && m_open[size_t(level)] >= 0);
    };
    auto innermost = [this] {
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it)
            if (*it >= 0) return *it;
        return -1;
    };

    for (size_t r = 0; r < m_rows.rows.size(); ++r) {
        const ReportRow& row = m_rows.rows[r];
        size_t changed = levels;
        for (size_t l = 0; l < levels; ++l) {
            if (m_open[l] < 0 || !(valueAt(row, m_keyField[l]) == m_keys[l])) {
                changed = l;
                break;
            }
        }
        if (changed < levels) {
            closeGroups(int(changed));
            for (size_t l = changed; l < levels; ++l) {
                if (l == 0) ++topGroups;
                m_keys[l] = valueAt(row, m_keyField[l]);
                openGroup(int(l), row, l > 0 ? m_open[l - 1] : -1);
            }
        }

        const data::Money movement = amountAt(row, m_debitField) - amountAt(row, m_creditField);
        if (m_layout.balance) {
            m_balance += movement;
            reportBalance += movement;
        }
        DocLine line;
        line.kind = LineKind::Detail;
        line.row = int(r);
        line.link = row.link;
        line.group = innermost();
        line.inBalance = inBalance();
        line.balance = m_balance;
        for (size_t c = 0; c < columns; ++c) {
            const Value v =
                m_columnField[c] < 0 ? Value::money(m_balance) : valueAt(row, m_columnField[c]);
            line.cells.push_back(v);
            if (m_layout.columns[c].total && v.type() == ValueType::Money) {
                for (auto& sums : m_sums) sums[c] += v.asMoney();
                m_reportSums[c] += v.asMoney();
            }
        }
        m_lines.push_back(std::move(line));

        for (size_t n = 0; n < m_layout.notes.size(); ++n) {
            const Value v = valueAt(row, m_noteField[n]);
            if (v.isEmpty()) continue;
            DocLine note;
            note.kind = LineKind::Note;
            note.row = int(r);
            note.link = row.link;
            note.text = cellText(Column{}, v);
            note.noteColumn = m_layout.notes[n].column;
            note.noteWidth = m_layout.notes[n].width;
            note.group = innermost();
            note.inBalance = inBalance();
            note.balance = m_balance;
            m_lines.push_back(std::move(note));
        }
    }
    closeGroups(0);

    const bool oneGroup = !m_layout.groups.empty() && topGroups <= 1;
    auto addTail = [&](DocLine line) {
        line.inBalance = m_layout.balance && m_layout.balance->resetLevel < 0;
        line.balance = m_balance;
        m_lines.push_back(std::move(line));
    };
    if (!m_layout.reportTotalLabel.isEmpty() && !oneGroup && !m_rows.rows.empty()) {
        addTail(amountLine(LineKind::TotalRule, -1, QString(), {}));
        addTail(amountLine(LineKind::ReportTotal, -1, m_layout.reportTotalLabel, m_reportSums));
    }
    if (!m_layout.reportClosingLabel.isEmpty() && m_layout.balance && !oneGroup &&
        !m_rows.rows.empty())
        addTail(balanceLine(LineKind::ReportClosing, m_layout.reportClosingLabel, reportBalance));
}

void ReportDocument::openGroup(int level, const ReportRow& row, int parent) {
    GroupRun run;
    run.level = level;
    run.parent = parent;
    run.firstLine = int(m_lines.size());
    const int id = int(m_groups.size());
    m_open[size_t(level)] = id;
    m_sums[size_t(level)].assign(m_layout.columns.size(), data::Money());
    if (m_layout.balance && m_layout.balance->resetLevel == level) m_balance = data::Money();

    const int headingField = m_headingField[size_t(level)];
    if (headingField >= 0) {
        DocLine heading;
        heading.kind = LineKind::GroupHeading;
        heading.level = level;
        const Value v =
            size_t(headingField) < row.values.size() ? row.values[size_t(headingField)] : Value();
        heading.text = cellText(Column{}, v);
        heading.cells = {v};  // the value itself, for the files that write values (CSV)
        heading.link = row.groupLink;
        heading.group = id;
        heading.inBalance = m_layout.balance && (m_layout.balance->resetLevel < 0 ||
                                                 m_layout.balance->resetLevel <= level);
        heading.balance = m_balance;
        run.headingLines.push_back(int(m_lines.size()));
        m_lines.push_back(std::move(heading));
    }
    m_groups.push_back(std::move(run));
}

void ReportDocument::closeGroups(int fromLevel) {
    for (int l = int(m_open.size()) - 1; l >= fromLevel; --l) {
        const int id = m_open[size_t(l)];
        if (id < 0) continue;
        const GroupLevel& g = m_layout.groups[size_t(l)];
        const bool running = m_layout.balance && (m_layout.balance->resetLevel < 0 ||
                                                  m_layout.balance->resetLevel <= l);
        auto add = [&](DocLine line) {
            line.group = id;
            line.inBalance = running;
            line.balance = m_balance;
            m_lines.push_back(std::move(line));
        };
        if (!g.totalLabel.isEmpty()) {
            add(amountLine(LineKind::TotalRule, l, QString(), {}));
            add(amountLine(LineKind::GroupTotal, l, g.totalLabel, m_sums[size_t(l)]));
        }
        if (!g.closingLabel.isEmpty() && m_layout.balance)
            add(balanceLine(LineKind::GroupClosing, g.closingLabel, m_balance));
        if (g.blankAfter) {
            DocLine blank;
            blank.kind = LineKind::Blank;
            add(std::move(blank));
        }
        m_open[size_t(l)] = -1;
    }
}

DocLine ReportDocument::amountLine(LineKind kind, int level, const QString& label,
                                   const std::vector<data::Money>& sums) const {
    DocLine line;
    line.kind = kind;
    line.level = level;
    line.text = label;
    line.cells.resize(m_layout.columns.size());
    if (kind == LineKind::TotalRule) return line;
    for (size_t c = 0; c < m_layout.columns.size() && c < sums.size(); ++c)
        if (m_layout.columns[c].total) line.cells[c] = Value::money(sums[c]);
    return line;
}

DocLine ReportDocument::balanceLine(LineKind kind, const QString& label,
                                    data::Money balance) const {
    DocLine line;
    line.kind = kind;
    line.text = label;
    line.balance = balance;
    line.cells.resize(m_layout.columns.size());
    const int c = m_layout.columnIndex(kBalanceField);
    if (c >= 0) line.cells[size_t(c)] = Value::money(balance);
    return line;
}

// ---- pages ----------------------------------------------------------------------------

int ReportDocument::bodyLines() const { return qMax(3, m_layout.linesPerPage - kHeadingLines); }

bool ReportDocument::continues(int line) const {
    return line > 0 && line < int(m_lines.size()) && m_lines[size_t(line)].group >= 0 &&
           m_groups[size_t(m_lines[size_t(line)].group)].firstLine < line;
}

bool ReportDocument::runsOn(int line) const {
    const int n = int(m_lines.size());
    while (line < n && m_lines[size_t(line)].kind == LineKind::Blank) ++line;
    if (!m_layout.balance || line <= 0 || line >= n) return false;
    const DocLine& l = m_lines[size_t(line)];
    if (!l.inBalance || !m_lines[size_t(line - 1)].inBalance) return false;
    const int level = m_layout.balance->resetLevel;
    if (level < 0) return true;
    int g = l.group;
    while (g >= 0 && m_groups[size_t(g)].level > level) g = m_groups[size_t(g)].parent;
    return g >= 0 && m_groups[size_t(g)].level == level && m_groups[size_t(g)].firstLine < line;
}

ReportDocument::Span ReportDocument::nextSpan(int from) const {
    const int n = int(m_lines.size());
    int k = from;
    while (k < n && m_lines[size_t(k)].kind == LineKind::Blank) ++k;
    if (k >= n) return {n, n};
    int used = 0;
    if (continues(k)) {
        for (int g = m_lines[size_t(k)].group; g >= 0; g = m_groups[size_t(g)].parent)
            if (m_groups[size_t(g)].firstLine < k)
                used += int(m_groups[size_t(g)].headingLines.size());
    }
    if (runsOn(k)) ++used;
    const int room = bodyLines();
    int j = k;
    while (j < n) {
        const int need = 1 + (runsOn(j + 1) ? 1 : 0);
        if (used + need > room && j > k) break;
        ++used;
        ++j;
    }
    // A detail line keeps its notes; a heading or a rule goes over with what it stands above.
    while (j < n && j - 1 > k && m_lines[size_t(j)].kind == LineKind::Note) --j;
    while (j < n && j - 1 > k &&
           (m_lines[size_t(j - 1)].kind == LineKind::GroupHeading ||
            m_lines[size_t(j - 1)].kind == LineKind::TotalRule))
        --j;
    return {k, j};
}

void ReportDocument::countTo(int index) const {
    while (!m_allCounted && int(m_pages.size()) <= index) {
        const int from = m_pages.empty() ? 0 : m_pages.back().end;
        const Span span = nextSpan(from);
        if (span.first >= int(m_lines.size())) {
            if (m_pages.empty()) m_pages.push_back(span);  // an empty report has one page
            m_allCounted = true;
        } else {
            m_pages.push_back(span);
        }
    }
}

int ReportDocument::pageCount() const {
    countTo(INT_MAX - 1);
    return int(m_pages.size());
}

bool ReportDocument::hasPage(int index) const {
    if (index < 0) return false;
    countTo(index);
    return index < int(m_pages.size());
}

Page ReportDocument::page(int index) const {
    Page p;
    if (!hasPage(index)) return p;
    p.number = index + 1;
    const Span span = m_pages[size_t(index)];
    if (span.first < span.end) {
        if (continues(span.first)) {
            std::vector<int> chain;
            for (int g = m_lines[size_t(span.first)].group; g >= 0; g = m_groups[size_t(g)].parent)
                if (m_groups[size_t(g)].firstLine < span.first) chain.insert(chain.begin(), g);
            for (int g : chain)
                for (int h : m_groups[size_t(g)].headingLines)
                    p.lines.push_back(m_lines[size_t(h)]);
        }
        if (runsOn(span.first))
            p.lines.push_back(balanceLine(LineKind::BroughtForward, m_layout.balance->broughtLabel,
                                          m_lines[size_t(span.first - 1)].balance));
    }
    for (int i = span.first; i < span.end; ++i) p.lines.push_back(m_lines[size_t(i)]);
    if (span.end < int(m_lines.size()) && runsOn(span.end))
        p.lines.push_back(balanceLine(LineKind::CarriedForward, m_layout.balance->carriedLabel,
                                      m_lines[size_t(span.end - 1)].balance));
    return p;
}

std::vector<PageHeading> ReportDocument::pageHeading(int pageNumber) const {
    using K = PageHeading::Kind;
    std::vector<PageHeading> h;
    h.push_back({K::CompanyName, m_formulas.co_name, {}});
    h.push_back({K::Address, m_formulas.co_Add1, {}});
    h.push_back({K::Address, m_formulas.co_Add2, {}});
    h.push_back({K::Blank, {}, {}});
    h.push_back({K::Title, m_formulas.Title, {}});
    h.push_back({K::DateAndPage, m_formulas.Cdate, QStringLiteral("Page %1").arg(pageNumber)});
    h.push_back({K::Rule, {}, {}});
    h.push_back({K::Captions, {}, {}});
    h.push_back({K::Rule, {}, {}});
    return h;
}

// ---- cell texts -----------------------------------------------------------------------

QString ReportDocument::cellText(const Column& column, const Value& value) {
    switch (value.type()) {
        case ValueType::None:
            return {};
        case ValueType::Text:
            return value.asText();
        case ValueType::Date:
            return value.asDate().toString(column.dateFormat);
        case ValueType::Count:
            return QString::number(value.asCount());
        case ValueType::Money: {
            const data::Money m = value.asMoney();
            if (column.blankZero && m.roundHalfEven(column.decimals).isZero()) return {};
            if (!column.drCr) return m.toString(column.decimals);
            const data::Money shown = m.roundHalfEven(column.decimals);
            if (shown.isZero()) return shown.toString(column.decimals);
            return shown.abs().toString(column.decimals) +
                   (shown.isNegative() ? QStringLiteral(" Cr") : QStringLiteral(" Dr"));
        }
    }
    return {};
}

QString ReportDocument::cellText(const DocLine& line, int column) const {
    if (column < 0 || size_t(column) >= line.cells.size() ||
        size_t(column) >= m_layout.columns.size())
        return {};
    // Only detail lines leave a zero amount blank; a total of 0.00 is shown.
    Column c = m_layout.columns[size_t(column)];
    if (line.kind != LineKind::Detail) c.blankZero = false;
    return cellText(c, line.cells[size_t(column)]);
}

}  // namespace quill::reports
