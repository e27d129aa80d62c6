/*
 * Shows a two-column code and description grid with type-ahead search. CodeListModel keeps CodeRow
 * entries stably sorted by code or by name, with the key breaking ties. CodeList wraps the model
 * in a QTableView and adds a read-only box that echoes the search text. An event filter on the
 * view sends Enter out as changeRequested, while printable keys and Backspace grow or shrink the
 * search text and jump to the first matching row. Typing in a different column re-sorts by that
 * column and restarts the search.
 */
#include "ui/masters/code_list.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/forms/record_form.h"

namespace quill::ui {

namespace {

// The leading number of a typed text, as a number box reads it ("12A" is 12, "A" is 0).
qint64 leadingNumber(const QString& text) {
    // Digits are added up until the first non-digit: "12A" gives 1, then 12, then stops.
    qint64 n = 0;
    for (QChar c : text.trimmed()) {
        if (!c.isDigit()) break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// ---- model ----

void CodeListModel::setRows(std::vector<CodeRow> rows) {
    // The reset around the re-sort makes attached views drop their old indexes.
    beginResetModel();
    m_rows = std::move(rows);
    sortRows();
    endResetModel();
}

void CodeListModel::sortBy(int column) {
    beginResetModel();
    // Any column other than 1 sorts by code.
    m_sortColumn = column == 1 ? 1 : 0;
    sortRows();
    endResetModel();
}

void CodeListModel::sortRows() {
    // In numeric mode a code sort compares keys only. Rows whose names or code texts compare equal
    // ignoring case are ordered by key, so "abc" with key 5 comes before "ABC" with key 9.
    const bool byName = m_sortColumn == 1;
    const bool numeric = m_numeric;
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [byName, numeric](const CodeRow& a, const CodeRow& b) {
                         if (byName) {
                             const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive);
                             if (c != 0) return c < 0;
                         } else if (!numeric) {
                             const int c = QString::compare(a.code, b.code, Qt::CaseInsensitive);
                             if (c != 0) return c < 0;
                         }
                         return a.key < b.key;
                     });
}

int CodeListModel::rowOfKey(qint64 key) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key) return int(i);
    return -1;
}

int CodeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CodeListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant CodeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return QVariant();
    const CodeRow& r = m_rows[size_t(index.row())];
    if (role == Qt::DisplayRole) return index.column() == 0 ? r.code : r.name;
    // Codes are right-aligned only when the list is numeric.
    if (role == Qt::TextAlignmentRole && index.column() == 0 && m_numeric)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant CodeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section == 0 ? QStringLiteral("Code") : QStringLiteral("Description");
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ---- list ----

CodeList::CodeList(CodeSearch codeSearch, int codeWidthTwips, int nameWidthTwips, QWidget* parent)
    : QWidget(parent), m_codeSearch(codeSearch) {
    // The model is numeric for both number search modes.
    m_model = new CodeListModel(codeSearch != CodeSearch::TextPrefix, this);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("DataGrid1"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row has a fixed height of the font height plus 6 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->setColumnWidth(0, twipsToPixels(codeWidthTwips));
    m_view->setColumnWidth(1, twipsToPixels(nameWidthTwips));
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Both columns, the frame and the scroll bar.
    m_view->setMinimumWidth(twipsToPixels(codeWidthTwips + nameWidthTwips) +
                            2 * m_view->frameWidth() +
                            m_view->verticalScrollBar()->sizeHint().width());
    // The filter catches key presses before the view's own keyboard search and navigation see
    // them.
    m_view->installEventFilter(this);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &CodeList::sortByHeading);
    connect(
        m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& now) { emit currentRowChanged(now.isValid() ? now.row() : -1); });
    // The current column outlives a re-sort (which leaves the list without a current cell).
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now) {
                // Invalid indexes are ignored, so m_column keeps the last real column.
                if (now.isValid()) m_column = now.column();
            });

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Text1"));
    // The box only echoes m_typed; focus stays on the grid.
    m_search->setReadOnly(true);
    m_search->setFocusPolicy(Qt::NoFocus);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(4);
    lay->addWidget(m_view, 1);
    lay->addWidget(m_search);
}

void CodeList::setRows(std::vector<CodeRow> rows) { m_model->setRows(std::move(rows)); }

int CodeList::rowCount() const { return m_model->rowCount(); }

int CodeList::currentRow() const {
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

std::optional<CodeRow> CodeList::current() const {
    const int r = currentRow();
    if (r < 0 || r >= rowCount()) return std::nullopt;
    return m_model->row(r);
}

int CodeList::currentColumn() const { return m_column; }

void CodeList::setCurrentRow(int row) {
    // An empty list does nothing. Otherwise the row is clamped, so 12 in a 10-row list becomes 9
    // and -1 becomes 0. The remembered column is kept.
    if (rowCount() == 0) return;
    row = std::clamp(row, 0, rowCount() - 1);
    const QModelIndex index = m_model->index(row, currentColumn());
    m_view->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
}

bool CodeList::selectKey(qint64 key) {
    const int r = m_model->rowOfKey(key);
    if (r < 0) return false;
    setCurrentRow(r);
    return true;
}

void CodeList::selectLast() { setCurrentRow(rowCount() - 1); }

void CodeList::sortByHeading(int column) {
    const std::optional<CodeRow> was = current();
    m_model->sortBy(column);
    // The current cell lands one row above the previously current account when possible: an
    // account sorted to row 4 leaves row 3 current, while row 0 stays at 0.
    int row = was ? m_model->rowOfKey(was->key) : 0;
    if (row > 0) --row;
    // Set before the empty check, so the chosen column holds even when there are no rows.
    m_column = column == 1 ? 1 : 0;
    if (rowCount() == 0) return;
    const QModelIndex index = m_model->index(row, column);
    m_view->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
}

void CodeList::showTyped() { m_search->setText(m_typed); }

bool CodeList::matches(const CodeRow& row, int column) const {
    if (column == 1) return row.name.startsWith(m_typed, Qt::CaseInsensitive);
    switch (m_codeSearch) {
        case CodeSearch::NumberPrefix:
            // Both sides are compared as decimal text, so typed "12" matches keys 12, 120 and
            // 1234, while NumberExact below matches only 12. Text without leading digits reads as
            // 0.
            return QString::number(row.key).startsWith(QString::number(leadingNumber(m_typed)));
        case CodeSearch::NumberExact:
            return row.key == leadingNumber(m_typed);
        case CodeSearch::TextPrefix:
            return row.code.startsWith(m_typed, Qt::CaseInsensitive);
    }
    return false;
}

bool CodeList::typed(int key, const QString& text) {
    const bool backspace = key == Qt::Key_Backspace;
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    // Any other key, such as an arrow, goes on to the view for navigation.
    if (!backspace && !printable) return false;

    const int column = m_column;
    // Typing in another column clears the search, re-sorts by that column and keeps the same
    // account current by key.
    if (column != m_searchColumn) {
        m_typed.clear();
        const std::optional<CodeRow> was = current();
        m_model->sortBy(column);
        m_searchColumn = column;
        if (was) selectKey(was->key);
    }
    if (backspace)
        m_typed.chop(1);
    else
        m_typed += text.toUpper();

    // Text emptied by Backspace leaves the current row where it is.
    if (!m_typed.isEmpty()) {
        const int remembered = currentRow();
        int found = -1;
        // The first match in the current sort order wins.
        for (int r = 0; r < rowCount() && found < 0; ++r)
            if (matches(m_model->row(r), column)) found = r;
        if (found >= 0) {
            setCurrentRow(found);
        } else {
            // With no match, the keys just typed are dropped and the row goes back. Typing "ABX"
            // where only "AB" matches leaves "AB"; a Backspace keeps its shortened text.
            if (!backspace) m_typed.chop(text.size());
            if (remembered >= 0) setCurrentRow(remembered);
        }
    }
    showTyped();
    return true;
}

bool CodeList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl and Alt combinations reach the view untouched.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        if (isEnter(key->key())) {
            emit changeRequested();
            return true;
        }
        return typed(key->key(), key->text());
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quill::ui
