/*
 * Turns a layout and a stream of report rows into the lines and pages that renderers read. Rows
 * arrive through take or finish. addRow packs each row into large byte blocks through packRow, and
 * in the same pass records compact line entries for details, notes, group headings, totals and
 * closings, keeping the group sums and the running balance. finish closes the groups and adds the
 * report tail. Lines are rebuilt from the packed rows on demand, and pages are cut lazily by
 * countTo, which may count pages while rows still arrive but never past lines that could still
 * change.
 */
#include "reports/report_document.h"

#include <climits>
#include <cstring>
#include <tuple>

namespace quill::reports {

// Only group headings are emphasised; every other line kind prints plain.
bool DocLine::emphasised() const { return kind == LineKind::GroupHeading; }

// Builds the whole document at once: the rows are taken and the tail lines added before the
// constructor returns.
ReportDocument::ReportDocument(Layout layout, Formulas formulas, RowSet rows)
    : m_layout(std::move(layout)), m_formulas(std::move(formulas)) {
    finish(std::move(rows));
}

// Leaves the document open, so rows can be fed one at a time through take and closed later with
// finish.
ReportDocument::ReportDocument(Layout layout, Formulas formulas)
    : m_layout(std::move(layout)), m_formulas(std::move(formulas)) {}

// The first row's field list fixes the field indexes for the whole document; fields passed with
// later rows are ignored.
void ReportDocument::take(const QStringList& fields, ReportRow&& row) {
    if (!m_started) start(fields);
    addRow(row);
}

// A second call does nothing, so rows given to a finished document are dropped. If no row has been
// taken yet, rest.fields starts the document; otherwise the fields already set stay.
void ReportDocument::finish(RowSet rest) {
    if (m_finished) return;
    if (!m_started) start(rest.fields);
    for (const ReportRow& row : rest.rows) addRow(row);
    // Frees the unpacked rows, since their values now live in the packed blocks.
    rest.rows = {};
    finishLines();
    m_finished = true;
}

// ---- the rows, packed -----------------------------------------------------------------

namespace {

// Appends the raw bytes of a value. memcpy puts no alignment demand on the growing buffer.
template <typename T>
void put(std::vector<char>& bytes, const T& v) {
    const size_t at = bytes.size();
    bytes.resize(at + sizeof(T));
    std::memcpy(bytes.data() + at, &v, sizeof(T));
}

// Reads a value from a possibly unaligned position and moves the cursor past it. The caller must
// know which type is packed there.
template <typename T>
T get(const char*& p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    p += sizeof(T);
    return v;
}

// Whether every character of a text fits one byte.
bool isLatin1(const QString& t) {
    for (const QChar c : t)
        if (c.unicode() > 0xff) return false;
    return true;
}

// A text as its length and characters: one byte a character (the length negative) when
// every character fits one, else UTF-16.
void putText(std::vector<char>& bytes, const QString& t) {
    // For example, "Cash" packs as the length -4 followed by 4 bytes, while a four-character text
    // holding a character above 0xff packs as 4 followed by 8 bytes of UTF-16.
    if (isLatin1(t)) {
        put(bytes, qint32(-t.size()));
        for (const QChar c : t) bytes.push_back(char(c.unicode()));
        return;
    }
    put(bytes, qint32(t.size()));
    const size_t at = bytes.size();
    bytes.resize(at + size_t(t.size()) * sizeof(QChar));
    std::memcpy(bytes.data() + at, t.constData(), size_t(t.size()) * sizeof(QChar));
}

// The sign of the length tells which packing putText chose. The cursor ends just past the
// characters.
QString getText(const char*& p) {
    const auto n = get<qint32>(p);
    if (n < 0) {
        const char* chars = p;
        p += size_t(-n);
        return QString::fromLatin1(chars, -n);
    }
    // The UTF-16 units are copied straight into an uninitialised string of the packed length.
    QString t(n, Qt::Uninitialized);
    std::memcpy(t.data(), p, size_t(n) * sizeof(QChar));
    p += size_t(n) * sizeof(QChar);
    return t;
}

// A text of eight characters or more that the row before has in the same field is kept once:
// the later row keeps this mark and where the text is packed (its block and place in it).
constexpr char kRepeatedText = 0x40;
// Shorter texts are always packed in place, because the mark and two 32-bit positions already take
// nine bytes.
constexpr qsizetype kShortestRepeated = 8;

// Where a repeated text is packed, read at `p` (moved past it).
std::pair<quint32, quint32> repeatedAt(const char*& p) {
    // The block index comes first, then the byte offset within that block, in the order packRow
    // writes them.
    const auto block = get<quint32>(p);
    const auto offset = get<quint32>(p);
    return {block, offset};
}

// Whether the text packed at `p` is `t`.
bool samePackedText(const char* p, const QString& t) {
    // Compares against the packed form without building a QString: a Latin-1 text compares as
    // Latin-1, and a UTF-16 text compares by its raw units.
    const auto n = get<qint32>(p);
    if (n < 0) return t.size() == -n && QLatin1StringView(p, -n) == t;
    return t.size() == n && std::memcmp(p, t.constData(), size_t(n) * sizeof(QChar)) == 0;
}

// Moves `p` past the value packed there.
void skipValue(const char*& p) {
    // Must stay in step with unpack and packRow. Each value is a kind byte followed by its
    // payload, and a repeated text is the mark followed by two quint32 values.
    const char kind = *p++;
    if (kind == kRepeatedText) {
        p += 2 * sizeof(quint32);
        return;
    }
    switch (ValueType(kind)) {
        case ValueType::None:
            return;
        case ValueType::Text: {
            const auto n = get<qint32>(p);
            p += n < 0 ? size_t(-n) : size_t(n) * sizeof(QChar);
            return;
        }
        case ValueType::Money:
        case ValueType::Date:
        case ValueType::Count:
            p += sizeof(qint64);
            return;
    }
}

// Reads the value at `p` and moves past it; `skip` reads nothing but its size. A repeated
// text is read from the rows' `blocks`.
Value unpack(const char*& p, bool skip, const std::vector<std::vector<char>>& blocks) {
    // A repeated text is read from where it was first packed, which may be in an earlier block.
    if (*p == kRepeatedText) {
        ++p;
        const auto [block, offset] = repeatedAt(p);
        if (skip) return {};
        const char* text = blocks[block].data() + offset;
        return Value::text(getText(text));
    }
    const auto type = ValueType(*p++);
    switch (type) {
        case ValueType::None:
            return {};
        case ValueType::Text: {
            if (!skip) return Value::text(getText(p));
            const auto n = get<qint32>(p);
            p += n < 0 ? size_t(-n) : size_t(n) * sizeof(QChar);
            return {};
        }
        case ValueType::Money: {
            const auto raw = get<qint64>(p);
            return skip ? Value() : Value::money(data::Money::fromRaw(raw));
        }
        case ValueType::Date: {
            const auto day = get<qint64>(p);
            return skip ? Value() : Value::date(QDate::fromJulianDay(day));
        }
        case ValueType::Count: {
            const auto n = get<qint64>(p);
            return skip ? Value() : Value::count(n);
        }
    }
    return {};
}

// Each block reserves 1 << 20 = 1048576 bytes, or more when one row's bytes exceed that, so a row
// never straddles two blocks.
constexpr size_t kBlockBytes = 1 << 20;

}  // namespace

// Packs one row as one kind byte plus payload per field, for exactly the document's field count:
// missing values pack as None and extra values are dropped. The row's links go to the link store,
// its values to the row blocks, and its head records both.
void ReportDocument::packRow(const ReportRow& row) {
    RowHead head;
    std::vector<char>& bytes = m_packing;
    // m_packing is reused from row to row to avoid an allocation per row; finishLines releases it.
    bytes.clear();
    head.link = packLink(row.link);
    head.groupLink = packLink(row.groupLink);
    const size_t n = size_t(m_fields.size());
    static const Value none;
    // The row before, walked beside this one: a long text it has in the same field is kept once.
    const RowHead* before = m_rowHeads.size() > 0 ? &m_rowHeads[m_rowHeads.size() - 1] : nullptr;
    // p walks the previous row's packed values in step with f, so at each field it points at what
    // that row holds in the same field.
    const char* p = before ? rowStart(int(m_rowHeads.size() - 1)) : nullptr;
    for (size_t f = 0; f < n; ++f) {
        const Value& v = f < row.values.size() ? row.values[f] : none;
        if (p) {
            const char* at = p;
            skipValue(p);
            // For example, if rows 1 and 2 both hold an 18-character party name in field 0, row 1
            // packs it in place. Row 2 finds row 1's Text there, points at row 1's length prefix,
            // and packs only the mark with the block and offset. Row 3 meets row 2's mark and
            // follows it to the same place, so the text stays packed once however many consecutive
            // rows repeat it.
            if (v.type() == ValueType::Text && v.asText().size() >= kShortestRepeated) {
                std::pair<quint32, quint32> where;
                if (*at == kRepeatedText) {
                    ++at;
                    where = repeatedAt(at);
                } else if (ValueType(*at) == ValueType::Text) {
                    where = {before->block, quint32(at + 1 - m_rowBlocks[before->block].data())};
                } else {
                    where = {0, 0};
                    // A previous value that is not text cannot be shared; clearing at sends this
                    // value to the normal packing below.
                    at = nullptr;
                }
                // The previous row's text must match exactly; a shared prefix or a different value
                // in the same field packs anew.
                if (at &&
                    samePackedText(m_rowBlocks[where.first].data() + where.second, v.asText())) {
                    bytes.push_back(kRepeatedText);
                    put(bytes, where.first);
                    put(bytes, where.second);
                    continue;
                }
            }
        }
        // Each value is its kind byte followed by its payload, and None has no payload.
        bytes.push_back(char(v.type()));
        switch (v.type()) {
            case ValueType::None:
                break;
            case ValueType::Text:
                putText(bytes, v.asText());
                break;
            case ValueType::Money:
                put(bytes, qint64(v.asMoney().raw()));
                break;
            case ValueType::Date:
                // A date packs as its Julian day number and comes back through
                // QDate::fromJulianDay.
                put(bytes, qint64(v.asDate().toJulianDay()));
                break;
            case ValueType::Count:
                put(bytes, qint64(v.asCount()));
                break;
        }
    }
    // The head keeps only the block and offset; values are found again by walking from there.
    std::tie(head.block, head.offset) = append(m_rowBlocks, bytes);
    m_rowHeads.push_back(head);
}

// Appends `bytes` to the last block, or to a new one when they do not fit; returns where.
std::pair<quint32, quint32> ReportDocument::append(std::vector<std::vector<char>>& blocks,
                                                   const std::vector<char>& bytes) {
    // A new block starts when the bytes would pass the reserved capacity, so inserting into a
    // block never reallocates and a stored offset keeps pointing at the same bytes.
    if (blocks.empty() || blocks.back().size() + bytes.size() > blocks.back().capacity()) {
        blocks.emplace_back();
        blocks.back().reserve(qMax(kBlockBytes, bytes.size()));
    }
    std::vector<char>& block = blocks.back();
    // Positions are two 32-bit numbers: the block index and the offset within that block.
    const auto at = std::make_pair(quint32(blocks.size() - 1), quint32(block.size()));
    block.insert(block.end(), bytes.begin(), bytes.end());
    return at;
}

// Link positions are 1-based indexes into m_links, which leaves 0 for no link. Only the
// immediately previous link is compared, so consecutive rows with an equal link share one packed
// copy, while a link met again after a different one is packed anew.
quint32 ReportDocument::packLink(const RowLink& link) {
    if (link.isNone()) return 0;
    if (m_lastLinkAt != 0 && link == m_lastLink) return m_lastLinkAt;
    std::vector<char> bytes;
    bytes.push_back(char(link.kind));
    put(bytes, qint64(link.Code_Ac));
    put(bytes, qint64(link.fromDate.toJulianDay()));
    put(bytes, qint64(link.toDate.toJulianDay()));
    put(bytes, qint32(link.Type));
    putText(bytes, link.Co_Year);
    put(bytes, qint64(link.Vch_No));
    putText(bytes, link.Vch);
    putText(bytes, link.Book);
    putText(bytes, link.Side);
    // Links are stored in their own blocks, apart from the row values, in the field order
    // unpackLink reads back.
    const auto [block, offset] = append(m_linkBlocks, bytes);
    m_links.push_back({block, offset});
    m_lastLink = link;
    m_lastLinkAt = quint32(m_links.size());
    return m_lastLinkAt;
}

// Reads the fields in exactly the order packLink wrote them; position 0 gives an empty link.
RowLink ReportDocument::unpackLink(quint32 at) const {
    if (at == 0) return {};
    const auto [block, offset] = m_links[at - 1];
    const char* p = m_linkBlocks[block].data() + offset;
    RowLink link;
    link.kind = RowLink::Kind(*p++);
    link.Code_Ac = get<qint64>(p);
    link.fromDate = QDate::fromJulianDay(get<qint64>(p));
    link.toDate = QDate::fromJulianDay(get<qint64>(p));
    link.Type = get<qint32>(p);
    link.Co_Year = getText(p);
    link.Vch_No = get<qint64>(p);
    link.Vch = getText(p);
    link.Book = getText(p);
    link.Side = getText(p);
    return link;
}

// There is no bounds check, so callers must pass a row already checked against rowCount.
const char* ReportDocument::rowStart(int row) const {
    const RowHead& head = m_rowHeads[size_t(row)];
    return m_rowBlocks[head.block].data() + head.offset;
}

// An out-of-range row or field gives an empty value. Earlier fields are walked over with skip set,
// so reading field f costs a walk past f values.
Value ReportDocument::rowValue(int row, int field) const {
    if (row < 0 || row >= rowCount() || field < 0 || field >= m_fields.size()) return {};
    const char* p = rowStart(row);
    for (int f = 0; f < field; ++f) unpack(p, true, m_rowBlocks);
    return unpack(p, false, m_rowBlocks);
}

std::vector<Value> ReportDocument::rowValues(int row) const {
    std::vector<Value> values;
    if (row < 0 || row >= rowCount()) return values;
    values.reserve(size_t(m_fields.size()));
    const char* p = rowStart(row);
    for (int f = 0; f < m_fields.size(); ++f) values.push_back(unpack(p, false, m_rowBlocks));
    return values;
}

// Fills views that point into the packed blocks instead of decoding them. A text view carries the
// Latin-1 flag and the character count, not a byte count. The views stay valid only while the
// document exists, and for a document still taking rows only until finish, whose shrinking of the
// last block may move its bytes.
void ReportDocument::rowViews(int row, std::vector<ValueView>& out) const {
    out.resize(size_t(m_fields.size()));
    if (row < 0 || row >= rowCount()) {
        std::fill(out.begin(), out.end(), ValueView{});
        return;
    }
    const char* p = rowStart(row);
    for (ValueView& v : out) {
        v = ValueView{};
        // A repeated text's view points at its first packing; the field's own bytes are just the
        // mark and the position.
        if (*p == kRepeatedText) {
            ++p;
            const auto [block, offset] = repeatedAt(p);
            const char* text = m_rowBlocks[block].data() + offset;
            const auto n = get<qint32>(text);
            v.type = ValueType::Text;
            v.text = text;
            v.latin1 = n < 0;
            v.size = n < 0 ? -n : n;
            continue;
        }
        v.type = ValueType(*p++);
        switch (v.type) {
            case ValueType::None:
                break;
            case ValueType::Text: {
                const auto n = get<qint32>(p);
                v.text = p;
                v.latin1 = n < 0;
                v.size = n < 0 ? -n : n;
                p += n < 0 ? size_t(-n) : size_t(n) * sizeof(QChar);
                break;
            }
            case ValueType::Money:
            case ValueType::Date:
            case ValueType::Count:
                v.number = get<qint64>(p);
                break;
        }
    }
}

RowLink ReportDocument::rowLink(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    return unpackLink(m_rowHeads[size_t(row)].link);
}

RowLink ReportDocument::rowGroupLink(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    return unpackLink(m_rowHeads[size_t(row)].groupLink);
}

// Built once on the first call from the packed rows and cached, so later calls return the same
// set. It unpacks every row, so it takes as much memory as the rows did before packing.
const RowSet& ReportDocument::rows() const {
    if (!m_rowSet) {
        m_rowSet = std::make_unique<RowSet>();
        m_rowSet->fields = m_fields;
        m_rowSet->rows.reserve(m_rowHeads.size());
        for (int r = 0; r < rowCount(); ++r)
            m_rowSet->rows.push_back(ReportRow{rowValues(r), rowLink(r), rowGroupLink(r)});
    }
    return *m_rowSet;
}

// ---- building the lines ---------------------------------------------------------------

void ReportDocument::start(const QStringList& fields) {
    // Resolves every field name to its index once, so addRow works by index. A balance column maps
    // to -1 and shows the running balance instead of a field.
    m_started = true;
    m_fields = fields;
    const size_t columns = m_layout.columns.size();
    const size_t levels = m_layout.groups.size();
    for (const Column& c : m_layout.columns)
        m_columnField.push_back(c.field == kBalanceField ? -1 : fieldIndex(c.field));
    for (const GroupLevel& g : m_layout.groups) {
        m_keyField.push_back(fieldIndex(g.keyField));
        m_headingField.push_back(g.headingField.isEmpty() ? -1 : fieldIndex(g.headingField));
    }
    for (const NoteLine& n : m_layout.notes) m_noteField.push_back(fieldIndex(n.field));
    if (m_layout.balance) {
        m_debitField = fieldIndex(m_layout.balance->debitField);
        m_creditField = fieldIndex(m_layout.balance->creditField);
    }
    // Each group level gets one slot for its open group's id (-1 for none), its current key and
    // its per-column sums.
    m_open.assign(levels, -1);
    m_keys.assign(levels, Value());
    m_sums.assign(levels, std::vector<data::Money>(columns));
    m_reportSums.assign(columns, data::Money());
}

// Lines built in full, such as the report tail, are kept as DocLine values in m_madeLines. The
// entry's extra holds their index there, and whole marks them.
void ReportDocument::keepLine(DocLine line) {
    LineEntry e;
    e.kind = line.kind;
    e.inBalance = line.inBalance;
    e.group = line.group;
    e.balance = line.balance;
    e.whole = true;
    e.extra = int(m_madeLines.size());
    m_madeLines.push_back(std::move(line));
    m_lines.push_back(e);
}

void ReportDocument::addRow(const ReportRow& row) {
    const size_t columns = m_layout.columns.size();
    const size_t levels = m_layout.groups.size();
    // Taken before packing, because packRow makes the new row count.
    const int r = rowCount();
    packRow(row);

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

    // Finds the outermost level whose key differs from the open group's, or that has no open
    // group; that level and every deeper one are closed and reopened. For example, with the levels
    // party then month, (A, Jan) followed by (A, Feb) reopens only the month, and (B, Feb) next
    // reopens both.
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
            // Counts top-level groups so finishLines can tell whether the report has more than
            // one.
            if (l == 0) ++m_topGroups;
            m_keys[l] = valueAt(row, m_keyField[l]);
            // Each new group's parent is the group just opened one level up.
            openGroup(int(l), r, l > 0 ? m_open[l - 1] : -1);
        }
    }

    // Debit minus credit: a row with debit 500.00 and credit 200.00 moves the balance by +300.00.
    // A missing field or a non-Money value counts as zero.
    const data::Money movement = amountAt(row, m_debitField) - amountAt(row, m_creditField);
    // The balance moves only when the layout has one. m_balance resets at each group of the reset
    // level, while m_reportBalance never resets.
    if (m_layout.balance) {
        m_balance += movement;
        m_reportBalance += movement;
    }
    LineEntry line;
    line.kind = LineKind::Detail;
    line.row = r;
    // The line belongs to the deepest open group, or to -1 when no group is open.
    line.group = innermost();
    line.inBalance = inBalance();
    line.balance = m_balance;
    // A total column adds to every level's sums and to the report sums. The balance column adds
    // the running balance after this row, and non-money values add nothing.
    for (size_t c = 0; c < columns; ++c) {
        if (!m_layout.columns[c].total) continue;
        const Value v =
            m_columnField[c] < 0 ? Value::money(m_balance) : valueAt(row, m_columnField[c]);
        if (v.type() != ValueType::Money) continue;
        for (auto& sums : m_sums) sums[c] += v.asMoney();
        m_reportSums[c] += v.asMoney();
    }
    m_lines.push_back(line);

    // Each non-empty note field gives its own Note line straight after the detail, in layout
    // order.
    for (size_t n = 0; n < m_layout.notes.size(); ++n) {
        if (valueAt(row, m_noteField[n]).isEmpty()) continue;
        LineEntry note;
        note.kind = LineKind::Note;
        note.row = r;
        note.extra = int(n);
        note.group = innermost();
        note.inBalance = inBalance();
        note.balance = m_balance;
        m_lines.push_back(note);
    }
}

void ReportDocument::finishLines() {
    // Closing from level 0 closes every open group, adding their totals and closings.
    closeGroups(0);

    // With groups and at most one top-level group, that group's own total and closing already give
    // the report's figures, so the report tail is left out. An empty report gets no tail either.
    const bool oneGroup = !m_layout.groups.empty() && m_topGroups <= 1;
    auto addTail = [&](DocLine line) {
        // Tail lines are in the balance only when it runs through the whole report, that is, when
        // the reset level is below 0.
        line.inBalance = m_layout.balance && m_layout.balance->resetLevel < 0;
        line.balance = m_balance;
        keepLine(std::move(line));
    };
    const bool anyRows = rowCount() > 0;
    if (!m_layout.reportTotalLabel.isEmpty() && !oneGroup && anyRows) {
        addTail(amountLine(LineKind::TotalRule, -1, QString(), {}));
        addTail(amountLine(LineKind::ReportTotal, -1, m_layout.reportTotalLabel, m_reportSums));
    }
    if (!m_layout.reportClosingLabel.isEmpty() && m_layout.balance && !oneGroup && anyRows)
        addTail(balanceLine(LineKind::ReportClosing, m_layout.reportClosingLabel, m_reportBalance));
    // Packing is over, so spare capacity is handed back and m_packing is released entirely.
    m_lines.shrink_to_fit();
    m_rowHeads.shrink_to_fit();
    if (!m_rowBlocks.empty()) m_rowBlocks.back().shrink_to_fit();
    m_packing = {};
}

// Rebuilds one line from its compact entry: kept lines are copied, group lines are built by
// groupLine, and detail and note lines are decoded from the packed row. There is no bounds check
// on index.
DocLine ReportDocument::line(int index) const {
    const LineEntry& e = m_lines[size_t(index)];
    if (e.whole) return m_madeLines[size_t(e.extra)];
    if (e.kind != LineKind::Detail && e.kind != LineKind::Note) return groupLine(e);
    DocLine line;
    line.kind = e.kind;
    line.row = e.row;
    line.group = e.group;
    line.inBalance = e.inBalance;
    line.balance = e.balance;
    line.link = rowLink(e.row);
    if (e.kind == LineKind::Note) {
        const size_t n = size_t(e.extra);
        // A note is the text of its field, formatted with a default Column.
        line.text = cellText(Column{}, rowValue(e.row, m_noteField[n]));
        line.noteColumn = m_layout.notes[n].column;
        line.noteWidth = m_layout.notes[n].width;
        return line;
    }
    const std::vector<Value> values = rowValues(e.row);
    line.cells.reserve(m_layout.columns.size());
    for (size_t c = 0; c < m_layout.columns.size(); ++c) {
        const int f = m_columnField[c];
        // A balance column shows the running balance stored with the line, not a field.
        line.cells.push_back(f < 0                       ? Value::money(e.balance)
                             : size_t(f) < values.size() ? values[size_t(f)]
                                                         : Value());
    }
    return line;
}

const std::vector<DocLine>& ReportDocument::lines() const {
    // Cached like rows(): every line is built once on the first call.
    if (!m_allLines) {
        m_allLines = std::make_unique<std::vector<DocLine>>();
        m_allLines->reserve(m_lines.size());
        for (int i = 0; i < lineCount(); ++i) m_allLines->push_back(line(i));
    }
    return *m_allLines;
}

// Group ids are indexes into m_groups in opening order. Opening resets this level's sums, and when
// the balance resets at this level, it also sets the running balance to zero.
void ReportDocument::openGroup(int level, int row, int parent) {
    GroupRun run;
    run.level = level;
    run.parent = parent;
    run.firstLine = int(m_lines.size());
    const int id = int(m_groups.size());
    m_open[size_t(level)] = id;
    m_sums[size_t(level)].assign(m_layout.columns.size(), data::Money());
    if (m_layout.balance && m_layout.balance->resetLevel == level) m_balance = data::Money();

    // A heading line appears only when the level has a heading field. It stores the row, so its
    // text is read from that row later.
    if (m_headingField[size_t(level)] >= 0) {
        LineEntry heading;
        heading.kind = LineKind::GroupHeading;
        heading.level = qint8(level);
        heading.row = row;
        heading.group = id;
        heading.inBalance = m_layout.balance && (m_layout.balance->resetLevel < 0 ||
                                                 m_layout.balance->resetLevel <= level);
        heading.balance = m_balance;
        run.headingLine = int(m_lines.size());
        m_lines.push_back(heading);
    }
    m_groups.push_back(run);
}

// Closes from the innermost level outward to fromLevel, so inner totals come before outer ones.
// Levels without an open group are skipped.
void ReportDocument::closeGroups(int fromLevel) {
    for (int l = int(m_open.size()) - 1; l >= fromLevel; --l) {
        const int id = m_open[size_t(l)];
        if (id < 0) continue;
        const GroupLevel& g = m_layout.groups[size_t(l)];
        const bool running = m_layout.balance && (m_layout.balance->resetLevel < 0 ||
                                                  m_layout.balance->resetLevel <= l);
        auto add = [&](LineKind kind, int extra = -1) {
            LineEntry e;
            e.kind = kind;
            e.level = qint8(l);
            e.group = id;
            e.extra = extra;
            e.inBalance = running;
            e.balance = m_balance;
            m_lines.push_back(e);
        };
        // The level's sums are copied into m_sumPool, because m_sums is reset when the next group
        // at this level opens. The total line keeps the copy's start in extra.
        if (!g.totalLabel.isEmpty()) {
            add(LineKind::TotalRule);
            const int at = int(m_sumPool.size());
            m_sumPool.insert(m_sumPool.end(), m_sums[size_t(l)].begin(), m_sums[size_t(l)].end());
            add(LineKind::GroupTotal, at);
        }
        // A closing line needs a balance in the layout; without one the label is ignored.
        if (!g.closingLabel.isEmpty() && m_layout.balance) add(LineKind::GroupClosing);
        if (g.blankAfter) add(LineKind::Blank);
        // Marks the level closed, so addRow reopens it on the next row.
        m_open[size_t(l)] = -1;
    }
}

DocLine ReportDocument::groupLine(const LineEntry& e) const {
    const int level = e.level;
    const GroupLevel& g = m_layout.groups[size_t(level)];
    DocLine line;
    switch (e.kind) {
        case LineKind::GroupHeading: {
            line.kind = LineKind::GroupHeading;
            line.level = level;
            const Value v = rowValue(e.row, m_headingField[size_t(level)]);
            line.text = cellText(Column{}, v);
            line.cells = {v};  // the value itself, for the files that write values (CSV)
            line.link = rowGroupLink(e.row);
            break;
        }
        case LineKind::TotalRule:
            line = amountLine(LineKind::TotalRule, level, QString(), {});
            break;
        case LineKind::GroupTotal: {
            const size_t columns = m_layout.columns.size();
            // The group's sums are the values starting at extra in m_sumPool, one for each column.
            const auto first = m_sumPool.begin() + e.extra;
            line = amountLine(LineKind::GroupTotal, level, g.totalLabel,
                              std::vector<data::Money>(first, first + long(columns)));
            break;
        }
        case LineKind::GroupClosing:
            line = balanceLine(LineKind::GroupClosing, g.closingLabel, e.balance);
            break;
        default:
            line.kind = e.kind;
            break;
    }
    line.group = e.group;
    line.inBalance = e.inBalance;
    line.balance = e.balance;
    return line;
}

// Every column gets a cell, filled only where the column totals; a rule line keeps all its cells
// empty.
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

// The balance goes into the balance column when the layout has one; otherwise it is carried only
// in line.balance.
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

// Says whether a running balance carries across a break before line, after skipping blank lines.
// Both that line and the one before it must be in the balance, and with a reset level, the group
// at that level must have begun before it. With the balance reset per account, a break inside an
// account carries the balance, but a break just as a new account begins does not.
bool ReportDocument::runsOn(int line) const {
    const int n = int(m_lines.size());
    while (line < n && m_lines[size_t(line)].kind == LineKind::Blank) ++line;
    if (!m_layout.balance || line <= 0 || line >= n) return false;
    const LineEntry& l = m_lines[size_t(line)];
    if (!l.inBalance || !m_lines[size_t(line - 1)].inBalance) return false;
    const int level = m_layout.balance->resetLevel;
    if (level < 0) return true;
    int g = l.group;
    while (g >= 0 && m_groups[size_t(g)].level > level) g = m_groups[size_t(g)].parent;
    return g >= 0 && m_groups[size_t(g)].level == level && m_groups[size_t(g)].firstLine < line;
}

// Cuts the next page starting at from; blank lines are dropped from the top of a page.
ReportDocument::Span ReportDocument::nextSpan(int from) const {
    const int n = int(m_lines.size());
    int k = from;
    while (k < n && m_lines[size_t(k)].kind == LineKind::Blank) ++k;
    if (k >= n) return {n, n};
    int used = 0;
    // A continuing group's headings will be repeated at the top, one line for each group that
    // began earlier and has a heading.
    if (continues(k)) {
        for (int g = m_lines[size_t(k)].group; g >= 0; g = m_groups[size_t(g)].parent)
            if (m_groups[size_t(g)].firstLine < k)
                used += m_groups[size_t(g)].headingLine >= 0 ? 1 : 0;
    }
    // One more line goes to the brought-forward balance.
    if (runsOn(k)) ++used;
    const int room = bodyLines();
    int j = k;
    while (j < n) {
        // Each line costs one, plus one kept free for a carried-forward line when the line after
        // it continues the balance. The first line always goes in because j > k, so a page is
        // never empty even when room is too small. For example, with a body of 50 lines, a page
        // that begins inside a headed group with a running balance spends 2 lines before its first
        // body line.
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
        // Each page starts where the previous one ended.
        const int from = m_pages.empty() ? 0 : m_pages.back().end;
        const Span span = nextSpan(from);
        // While rows still come, a page counts once the lines after it could no longer change
        // where it ends (a page's end looks a line or two ahead).
        if (!m_finished && span.end + bodyLines() > int(m_lines.size())) return;
        if (span.first >= int(m_lines.size())) {
            if (m_pages.empty()) m_pages.push_back(span);  // an empty report has one page
            m_allCounted = true;
        } else {
            m_pages.push_back(span);
        }
    }
}

int ReportDocument::pageCount() const {
    // Counts every page, which needs the document finished; while rows still arrive, it returns
    // the pages counted so far.
    countTo(INT_MAX - 1);
    return int(m_pages.size());
}

bool ReportDocument::hasPage(int index) const {
    if (index < 0) return false;
    countTo(index);
    return index < int(m_pages.size());
}

// An index without a page gives a default Page.
Page ReportDocument::page(int index) const {
    Page p;
    if (!hasPage(index)) return p;
    p.number = index + 1;
    const Span span = m_pages[size_t(index)];
    if (span.first < span.end) {
        // Repeats the headings of groups that began before this page, outermost first, because
        // inserting at the front reverses the inward walk.
        if (continues(span.first)) {
            std::vector<int> chain;
            for (int g = m_lines[size_t(span.first)].group; g >= 0; g = m_groups[size_t(g)].parent)
                if (m_groups[size_t(g)].firstLine < span.first) chain.insert(chain.begin(), g);
            for (int g : chain)
                if (m_groups[size_t(g)].headingLine >= 0)
                    p.lines.push_back(line(m_groups[size_t(g)].headingLine));
        }
        // The brought-forward figure is the balance after the last line of the previous page.
        if (runsOn(span.first))
            p.lines.push_back(balanceLine(LineKind::BroughtForward, m_layout.balance->broughtLabel,
                                          m_lines[size_t(span.first - 1)].balance));
    }
    for (int i = span.first; i < span.end; ++i) p.lines.push_back(line(i));
    // A carried-forward line closes the page only when the next page's first line continues the
    // balance.
    if (span.end < int(m_lines.size()) && runsOn(span.end))
        p.lines.push_back(balanceLine(LineKind::CarriedForward, m_layout.balance->carriedLabel,
                                      m_lines[size_t(span.end - 1)].balance));
    return p;
}

// Builds nine heading lines in a fixed order, with the captions row framed by rules; pageNumber is
// printed as given.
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
            // For example, with two decimals and drCr set, -1234.567 rounds to -1234.57 and shows
            // as 1234.57 followed by " Cr". An amount of 0.004 rounds to zero and shows as zero
            // without Dr or Cr, or as nothing where blankZero is set.
            if (column.blankZero && m.roundHalfEven(column.decimals).isZero()) return {};
            // Without drCr, the unrounded amount goes to toString with the column's decimals.
            if (!column.drCr) return m.toString(column.decimals);
            const data::Money shown = m.roundHalfEven(column.decimals);
            if (shown.isZero()) return shown.toString(column.decimals);
            return shown.abs().toString(column.decimals) +
                   (shown.isNegative() ? QStringLiteral(" Cr") : QStringLiteral(" Dr"));
        }
    }
    return {};
}

// A column outside the line's cells or the layout gives an empty text.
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
