/*
 * Shows a list of records in a modal dialog and lets the user type to jump through it and then
 * choose a row. LookupModel holds the rows as QSqlRecord values with their column descriptions,
 * formats cells for display and sorts stably by a list of fields. LookupDialog shows the model in
 * a table; typed characters reach typeCharacter from the event filter (grid and Text1) or from
 * keyPressEvent, and search finds a row by the search column's SearchSpec after sorting the rows
 * into that spec's order. Enter, a double click or OK choose the current row; searchSpec,
 * headingSort, choose and clearChoice decide what is searched, how a heading sorts and what a
 * choice hands back, and extraKey sees each key first.
 */
#include "ui/forms/lookup_dialog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlField>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "data/money.h"
#include "ui/forms/amounts.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"

namespace quill::ui {

namespace {

bool isNumber(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
            return true;
        default:
            return false;
    }
}

// Nulls sort before any value; two numbers compare as doubles when either is a Double and
// otherwise as 64-bit integers; two dates compare as dates; everything else, a number against a
// string too, compares as case-insensitive text. The result is negative, zero or positive.
int compareValues(const QVariant& a, const QVariant& b) {
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    if (isNumber(a) && isNumber(b)) {
        if (a.metaType().id() == QMetaType::Double || b.metaType().id() == QMetaType::Double) {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.metaType().id() == QMetaType::QDate && b.metaType().id() == QMetaType::QDate) {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

// The leading number of a typed text, as a code box reads it ("12A" is 12, "" is 0).
qlonglong leadingNumber(const QString& text) {
    // " 12A" is trimmed to "12A" and gives 12; "A12" gives 0 because the first character already
    // stops the loop.
    qlonglong n = 0;
    for (QChar c : text.trimmed()) {
        if (!c.isDigit()) break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

// Home and End count as navigation, but keyClearsText leaves them out, so they move the grid
// without wiping the typed text.
bool isNavigationKey(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Each field takes its type from its value, so a qint64 stays a number for isNumber and
// compareValues, is right-aligned and sorts numerically.
QSqlRecord lookupRow(std::initializer_list<std::pair<QString, QVariant>> fields) {
    QSqlRecord r;
    for (const auto& [name, value] : fields) {
        QSqlField f(name, value.metaType());
        f.setValue(value);
        r.append(f);
    }
    return r;
}

// --- LookupModel -------------------------------------------------------------------------

void LookupModel::reset(std::vector<QSqlRecord> rows, QList<LookupColumn> columns) {
    // The remembered sort order is cleared because the new rows' order is unknown; the next search
    // then sorts again instead of trusting it.
    beginResetModel();
    m_rows = std::move(rows);
    m_columns = std::move(columns);
    m_sortedBy.clear();
    endResetModel();
}

int LookupModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LookupModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant LookupModel::value(int row, const QString& field) const {
    // An out-of-range row or an empty field name gives a null QVariant, which text() shows as ""
    // and compareValues sorts first.
    if (row < 0 || row >= rowCount() || field.isEmpty()) return QVariant();
    return m_rows[size_t(row)].value(field);
}

bool LookupModel::isMoney(const QString& field) const {
    for (const auto& c : m_columns)
        if (c.money && c.field.compare(field, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString LookupModel::text(int row, const QString& field) const {
    const QVariant v = value(row, field);
    if (v.isNull()) return QString();
    // Money goes through data::Money::fromVariant and amountText; dates and date-times show as
    // dd-MM-yyyy, the time being dropped.
    if (isMoney(field)) return amountText(data::Money::fromVariant(v));
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString("dd-MM-yyyy");
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date().toString("dd-MM-yyyy");
    return v.toString();
}

QVariant LookupModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= m_columns.size()) return QVariant();
    const LookupColumn& c = m_columns[index.column()];
    if (role == Qt::DisplayRole) return text(index.row(), c.field);
    // Money columns are always right-aligned, other cells only when this row's value is a number,
    // so a column whose values differ in type can mix alignments.
    if (role == Qt::TextAlignmentRole && (c.money || isNumber(value(index.row(), c.field))))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant LookupModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns[section].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Stable, so rows equal on every field keep their earlier order; with {"Gard_Name", "It_Code"} the
// code decides only between rows of the same garden name.
void LookupModel::sortBy(const QStringList& fields) {
    if (fields.isEmpty()) return;
    // Wrapped in a model reset because any row may move; the selection is lost, so callers set the
    // current row again afterwards.
    beginResetModel();
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const QSqlRecord& a, const QSqlRecord& b) {
        for (const QString& f : fields) {
            const int c = compareValues(a.value(f), b.value(f));
            if (c != 0) return c < 0;
        }
        return false;
    });
    m_sortedBy = fields;
    endResetModel();
}

// --- LookupDialog ------------------------------------------------------------------------

LookupDialog::LookupDialog(QWidget* parent) : QDialog(parent) {
    setModal(true);
    m_model = new LookupModel(this);

    m_grid = new QTableView(this);
    m_grid->setObjectName("DataGrid1");
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the buttons instead of moving between cells.
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setAlternatingRowColors(false);
    // The filter sees keys before QTableView handles them, so typing searches through this dialog
    // rather than the view's own keyboard search.
    m_grid->installEventFilter(this);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { headingClicked(column); });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            setCurrentRow(index.row());
            chooseCurrent();
        }
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { currentRowChanged(current.row()); });

    m_text1 = new QLineEdit(this);
    m_text1->setObjectName("Text1");
    // Text1 only shows what has been typed; the keys it receives are handled by eventFilter.
    m_text1->setReadOnly(true);
    m_text1->installEventFilter(this);

    m_hint = new QLabel(this);
    m_hint->setObjectName("Lbl_Hint");

    m_ok = new QPushButton("&OK", this);
    m_ok->setObjectName("CmdOk");
    // Neither button is a default, so Enter is never taken as a button click; eventFilter handles
    // Enter as a choice.
    m_ok->setAutoDefault(false);
    m_cancel = new QPushButton("&Cancel", this);
    m_cancel->setObjectName("CmdCancel");
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_grid->setFocus();
        chooseCurrent();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // QDialog::reject is called directly, past this class's reject, so Cancel clears the
        // choice only when m_cancelIsEsc is set.
        if (m_cancelIsEsc) clearChoice();
        QDialog::reject();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_text1, 1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    m_column = new QVBoxLayout;
    m_column->addWidget(m_grid, 1);
    m_column->addLayout(buttons);
    m_column->addWidget(m_hint);

    m_outer = new QHBoxLayout(this);
    m_outer->setContentsMargins(6, 6, 6, 6);
    m_outer->addLayout(m_column, 1);
}

void LookupDialog::setRows(std::vector<QSqlRecord> rows, QList<LookupColumn> columns) {
    // The columns are copied into the model so the loop below can still read their widths, which
    // are given in twips and turned into pixels.
    m_model->reset(std::move(rows), columns);
    for (int i = 0; i < columns.size(); ++i)
        m_grid->setColumnWidth(i, lookupPixels(columns[i].widthTwips));
    m_typed.clear();
    showTyped();
    // A new list starts on its first row with nothing typed.
    setCurrentRow(0);
}

void LookupDialog::fitWidthToColumns(int extraTwips) {
    int twips = 0;
    for (int i = 0; i < m_model->columnCount(); ++i)
        if (!m_grid->isColumnHidden(i)) twips += m_model->columns()[i].widthTwips;
    // The frame, the grid's border and its scroll bar.
    resize(lookupPixels(twips + extraTwips) + 48, height());
}

int LookupDialog::currentRow() const {
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void LookupDialog::setCurrentRow(int row) {
    // On an empty list nothing is selected and currentRow stays -1.
    if (m_model->rowCount() == 0) return;
    // With 5 rows, row 9 becomes 4 and row -1 becomes 0.
    row = std::clamp(row, 0, m_model->rowCount() - 1);
    int column = 0;
    while (column < m_model->columnCount() - 1 && m_grid->isColumnHidden(column)) ++column;
    const QModelIndex index = m_model->index(row, column);
    m_grid->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_grid->scrollTo(index);
}

void LookupDialog::showTyped() { m_text1->setText(m_typed); }

void LookupDialog::ensureSorted(const QStringList& fields) {
    if (fields.isEmpty() || m_model->sortedBy() == fields) return;
    m_model->sortBy(fields);
    setCurrentRow(0);
}

void LookupDialog::typeCharacter(QChar c) {
    if (m_model->rowCount() == 0) return;
    // The first character searches from the top; each further one searches on from the current
    // row, so typing "B" lands on the first name beginning with B and then "a" looks from there
    // for "Ba".
    if (m_typed.isEmpty()) setCurrentRow(0);
    m_typed += c;
    search(false);
    showTyped();
}

void LookupDialog::typeBackspace() {
    if (m_model->rowCount() == 0) return;
    // Backspace goes back to row 0 because the shorter text may match rows above the current one;
    // with nothing left typed the cursor stays there.
    setCurrentRow(0);
    m_typed.chop(1);
    if (!m_typed.isEmpty()) search(true);
    showTyped();
}

void LookupDialog::search(bool afterBackspace) {
    const SearchSpec spec = searchSpec(m_searchColumn);
    ensureSorted(spec.sortFields);
    const int remembered = std::max(currentRow(), 0);
    const int count = m_model->rowCount();
    int found = -1;
    switch (spec.kind) {
        case SearchSpec::Kind::None:
            break;
        case SearchSpec::Kind::Prefix:
        case SearchSpec::Kind::PrefixOrAfter:
            // The rows are already in the spec's sort order; the search runs down from the current
            // row and does not wrap.
            for (int r = remembered; r < count && found < 0; ++r)
                if (m_model->text(r, spec.field).startsWith(m_typed, Qt::CaseInsensitive))
                    found = r;
            // A single letter that no row begins with lands on the first row whose text sorts at
            // or after it, or on the last row when none does; the letter is kept because a row was
            // found.
            if (found < 0 && spec.kind == SearchSpec::Kind::PrefixOrAfter && m_typed.size() == 1) {
                for (int r = 0; r < count && found < 0; ++r)
                    if (QString::compare(m_model->text(r, spec.field), m_typed,
                                         Qt::CaseInsensitive) >= 0)
                        found = r;
                if (found < 0) found = count - 1;
            }
            break;
        case SearchSpec::Kind::NumberAtLeast: {
            // The first row from the current one whose value is at least the typed number: typing
            // "12" over codes 5, 10, 15 lands on 15.
            const qlonglong wanted = leadingNumber(m_typed);
            for (int r = remembered; r < count && found < 0; ++r)
                if (m_model->value(r, spec.field).toLongLong() >= wanted) found = r;
            break;
        }
    }
    if (found >= 0) {
        setCurrentRow(found);
    } else {
        setCurrentRow(remembered);
        if (!afterBackspace) m_typed.chop(1);
    }
}

int LookupDialog::startAt(const QString& typed, int column) {
    // Reset first, so a single match found by an earlier call cannot make exec choose without
    // showing the list.
    m_uniqueRow = -1;
    const QString wanted = typed.trimmed();
    if (wanted.isEmpty() || m_model->rowCount() == 0) return 0;
    const SearchSpec spec = searchSpec(column);
    // Only prefix searches can start the list at a typed text; other columns return 0 and open the
    // list as usual.
    if (spec.kind != SearchSpec::Kind::Prefix && spec.kind != SearchSpec::Kind::PrefixOrAfter)
        return 0;
    int matches = 0;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->text(r, spec.field).startsWith(wanted, Qt::CaseInsensitive)) ++matches;
    if (matches == 0) return 0;  // the list opens as usual, nothing typed
    // Clicking the heading switches the search column and sorts by it before the characters are
    // replayed one by one through typeCharacter.
    if (column != m_searchColumn) headingClicked(column);
    m_typed.clear();
    for (QChar c : wanted) typeCharacter(c);  // stands on the first row it begins
    // The returned count covers the whole list; exactly one match makes exec take that row at
    // once.
    if (matches == 1) m_uniqueRow = currentRow();
    return matches;
}

int LookupDialog::exec() {
    if (m_uniqueRow >= 0) {
        // What was typed names one row only: it is the choice.
        setCurrentRow(m_uniqueRow);
        // The dialog is never shown here; exec returns whatever result choose left.
        choose(m_uniqueRow);
        return result();
    }
    return QDialog::exec();
}

void LookupDialog::headingClicked(int column) {
    const QStringList order = headingSort(column);
    // A heading with neither a sort order nor a search does nothing: the search column and the
    // typed text stay.
    if (order.isEmpty() && searchSpec(column).kind == SearchSpec::Kind::None) return;
    m_searchColumn = column;
    m_typed.clear();
    showTyped();
    // Without a sort order for the heading the rows keep their order and only the search column
    // changes.
    if (!order.isEmpty()) m_model->sortBy(order);
    setCurrentRow(0);
}

void LookupDialog::chooseCurrent() {
    // On an empty list the dialog says so and stays open.
    if (m_model->rowCount() == 0) {
        Messages::information(this, windowTitle(), "Record Not Found");
        return;
    }
    // With no current row the first row is chosen.
    choose(std::max(currentRow(), 0));
}

bool LookupDialog::keyClearsText(int key) const {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left ||
           key == Qt::Key_Right || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

bool LookupDialog::extraKey(QKeyEvent*) { return false; }

void LookupDialog::currentRowChanged(int) {}

bool LookupDialog::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_grid || watched == m_text1) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // extraKey sees each key first, so a key it takes overrides Esc, Enter and typing.
        if (extraKey(key)) return true;
        switch (key->key()) {
            case Qt::Key_Escape:
                reject();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                chooseCurrent();
                return true;
            case Qt::Key_Backspace:
                typeBackspace();
                return true;
            default:
                break;
        }
        if (isNavigationKey(key->key())) {
            // Arrow and page keys wipe the typed text because the cursor has left the row it led
            // to; the next character then searches from the top again.
            if (keyClearsText(key->key())) {
                m_typed.clear();
                showTyped();
            }
            if (watched == m_text1) {
                // A copy of the key goes to the grid and the original is consumed, so the arrows
                // move the list while the focus stays in Text1.
                QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
                QCoreApplication::sendEvent(m_grid, &copy);
                return true;
            }
            // On the grid the key falls through to QTableView's own cursor movement.
            return false;
        }
        const QString text = key->text();
        // Printable characters without Ctrl or Alt are typed (Shift is allowed, so capitals work);
        // every character of a multi-character text is typed in turn.
        if (!text.isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            text.at(0).isPrint()) {
            for (QChar c : text) typeCharacter(c);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LookupDialog::keyPressEvent(QKeyEvent* event) {
    // Handles keys that reach the dialog from children without the filter, such as the buttons:
    // Esc rejects and printable characters still search, while other keys, Enter among them, go on
    // to QDialog.
    if (extraKey(event)) return;
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    const QString text = event->text();
    if (!text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        text.at(0).isPrint()) {
        for (QChar c : text) typeCharacter(c);
        return;
    }
    QDialog::keyPressEvent(event);
}

void LookupDialog::reject() {
    // Every rejection through this method clears the choice, so Esc and closing the window hand
    // back nothing chosen.
    clearChoice();
    QDialog::reject();
}

}  // namespace quill::ui
