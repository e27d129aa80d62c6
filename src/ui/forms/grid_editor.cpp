/*
 * Implements an editable detail grid: a QTableWidget whose cells are typed into through one shared
 * line edit or date edit laid over the current cell, with Add/Delete buttons and an "n of m" row
 * counter. The public API numbers rows from 1; the table numbers them from 0. Keys and focus
 * changes of the table, editors and buttons all pass through eventFilter. gridKey opens an edit,
 * editorKey handles Enter and Escape, and losing focus commits the edit or refuses it. A commit
 * goes through acceptEditor (required flag and column check), then writeBack formats the text into
 * the cell and runs the totals callback.
 */
#include "ui/forms/grid_editor.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/forms/amounts.h"
#include "ui/forms/messages.h"
#include "ui/forms/record_form.h"

namespace quill::ui {

namespace {

// Date cells hold text in this format; parsing and display share it, so text in any other format
// reads as an invalid date.
const QString kDateFormat = QStringLiteral("dd-MM-yyyy");

bool isEnterKey(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// True only for printable text with no Ctrl, Alt or Meta. Shift+A gives "A" and counts; Ctrl+C
// does not; Backspace yields a control character below 32 and does not.
bool typesText(const QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = e->text();
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c.unicode() < 32 || c.unicode() == 127) return false;
    return true;
}

// Focus leaving for these does not check the cell: the edit is dropped (the window is
// being cancelled or left, or the line deleted). Other controls join them with the dynamic
// property "quillSkipsChecks".
bool skipsChecks(const QWidget* w) {
    // A null widget (focus left the application) still gets the checks.
    if (!w) return false;
    if (w->property("quillSkipsChecks").toBool()) return true;
    const QString n = w->objectName();
    return n == QLatin1String("Cmd_Cancel") || n == QLatin1String("Cmd_Exit") ||
           n == QLatin1String("cmdDeldtl");
}

// Shows the cells of amount columns grouped; the cells keep their plain text.
class AmountCells : public QStyledItemDelegate {
  public:
    // Parented to the table, so it is deleted with it.
    AmountCells(const GridEditor* grid) : QStyledItemDelegate(grid->table()), m_grid(grid) {}

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only the drawn text changes; the item keeps plain text, so cell() and the checks never
        // see grouping.
        option->text = m_grid->shownText(index.column(), option->text);
    }

  private:
    const GridEditor* m_grid;
};

// The editor of a cell: keys it does not use stay with it instead of moving the grid.
class FlexLineEdit : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        QLineEdit::keyPressEvent(e);
        // The base class handles the key first. Every key except Tab/Backtab is then accepted, so
        // keys the line edit ignores (such as Up/Down) do not reach the table and move its current
        // cell. Tab stays unaccepted so focus can move on.
        if (e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab) e->accept();
    }
};

class FlexDateEdit : public QDateEdit {
  public:
    using QDateEdit::QDateEdit;

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        QDateEdit::keyPressEvent(e);
        // Same rule as FlexLineEdit, for the date editor.
        if (e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab) e->accept();
    }
};

}  // namespace

GridEditor::GridEditor(QWidget* parent) : QWidget(parent) {
    setProperty("quillOwnEnter", true);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("MSF1"));
    // Qt's built-in editors never open; every edit goes through m_edit or m_dateEdit, started by
    // startEdit.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid for the next control instead of moving between cells.
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionsClickable(false);
    m_table->horizontalHeader()->setSectionsMovable(false);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setMinimumSectionSize(0);
    m_table->verticalHeader()->setMinimumSectionSize(0);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at the font height plus 6 pixels.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->setWordWrap(false);
    m_table->installEventFilter(this);

    // The editors are children of the viewport, so visualItemRect, which gives viewport
    // coordinates, places them straight over a cell.
    m_edit = new FlexLineEdit(m_table->viewport());
    m_edit->setObjectName(QStringLiteral("Txt_Flex"));
    m_edit->setFrame(false);
    m_edit->hide();
    m_edit->installEventFilter(this);

    m_dateEdit = new FlexDateEdit(m_table->viewport());
    m_dateEdit->setObjectName(QStringLiteral("Dtp_Flex"));
    m_dateEdit->setDisplayFormat(kDateFormat);
    m_dateEdit->setFrame(false);
    m_dateEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_dateEdit->hide();
    m_dateEdit->installEventFilter(this);
    // The date edit's inner widgets receive keys and focus themselves, so they are filtered too;
    // eventFilter treats any descendant of m_dateEdit as the date editor.
    for (QWidget* inner : m_dateEdit->findChildren<QWidget*>()) inner->installEventFilter(this);

    // Digits only. The empty string is accepted, so a cell can be cleared while typing.
    m_integerValidator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    // One optional point: "12.5" passes, "-3" does not.
    m_decimalValidator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), this);
    // Like the decimal validator, with an optional leading minus: "-3.5" passes.
    m_signedValidator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*\\.?\\d*")), this);
    m_amountValidator = new AmountValidator(this);
    // This instance serves signed amount columns (see validatorFor).
    m_signedAmountValidator = new AmountValidator(this, true);
    m_table->setItemDelegate(new AmountCells(this));

    m_add = new QPushButton(QStringLiteral("&Add"), this);
    m_add->setObjectName(QStringLiteral("cmd_adddtl"));
    m_add->setAutoDefault(false);
    m_delete = new QPushButton(QStringLiteral("&Delete"), this);
    m_delete->setObjectName(QStringLiteral("cmdDeldtl"));
    m_delete->setAutoDefault(false);
    m_srCaption = new QLabel(QStringLiteral("Sr No :"), this);
    m_srCaption->setObjectName(QStringLiteral("Label_SrNo"));
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("Lbl_SrNo"));
    m_counter->setMinimumWidth(twipsToPixels(900));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(4);
    lay->addWidget(m_table, 1);
    m_bar = new QHBoxLayout;
    m_bar->addWidget(m_add);
    m_bar->addWidget(m_delete);
    m_bar->addSpacing(12);
    m_bar->addWidget(m_srCaption);
    m_bar->addWidget(m_counter);
    m_bar->addStretch(1);
    lay->addLayout(m_bar);

    // Enter presses the detail buttons (also where no record window does it).
    m_add->installEventFilter(this);
    m_delete->installEventFilter(this);

    connect(m_add, &QPushButton::clicked, this, &GridEditor::addDetail);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        // A double-click while an edit is open does nothing; the row is converted to 1-based.
        if (!m_editing) editCell(row + 1, col);
    });
    connect(m_delete, &QPushButton::clicked, this, &GridEditor::deleteDetail);
    connect(m_table, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { onCurrentCellChanged(row, col); });
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { placeEditor(); });
    // Empty date cells open on this date, which is fixed when the grid is built.
    m_defaultDate = QDate::currentDate();
}

GridEditor::~GridEditor() = default;

// ---- columns and rows ----

void GridEditor::setColumns(std::vector<GridColumn> columns) {
    // Any open editor is hidden first because m_editCol refers to the old columns; reset() then
    // clears m_editing.
    hideEditors();
    m_columns = std::move(columns);
    m_table->setColumnCount(columnCount());
    QStringList headings;
    for (const GridColumn& c : m_columns) headings << c.heading;
    m_table->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < columnCount(); ++c) {
        const GridColumn& col = m_columns[size_t(c)];
        // A width of zero or less also hides the column.
        m_table->setColumnHidden(c, col.hidden || col.width <= 0);
        // A shown column is never narrower than its heading.
        if (!col.hidden)
            m_table->setColumnWidth(
                c, qMax(twipsToPixels(col.width), m_table->horizontalHeader()->sectionSizeHint(c)));
        if (auto* h = m_table->horizontalHeaderItem(c))
            h->setTextAlignment(alignmentOf(c) | Qt::AlignVCenter);
    }
    // Every change of columns leaves exactly one blank row.
    reset();
}

int GridEditor::columnOfField(const QString& field) const {
    // Matches the field name or, for a column with no field, its trimmed heading, ignoring case. A
    // blank name and hidden columns never match. For example, a heading " Qty " with no field
    // matches "qty".
    if (field.trimmed().isEmpty()) return -1;
    for (int c = 0; c < columnCount(); ++c) {
        const GridColumn& col = m_columns[size_t(c)];
        if (col.hidden) continue;
        const QString name = col.field.isEmpty() ? col.heading.trimmed() : col.field;
        if (name.compare(field.trimmed(), Qt::CaseInsensitive) == 0) return c;
    }
    return -1;
}

int GridEditor::firstEditableColumn() const {
    // Returns -1 when no column is editable; setCurrentCell ignores -1.
    for (int c = 0; c < columnCount(); ++c)
        if (m_columns[size_t(c)].editable && !m_columns[size_t(c)].hidden) return c;
    return -1;
}

int GridEditor::lastEditableColumn() const {
    for (int c = columnCount() - 1; c >= 0; --c)
        if (m_columns[size_t(c)].editable && !m_columns[size_t(c)].hidden) return c;
    return -1;
}

Qt::Alignment GridEditor::alignmentOf(int c) const {
    const GridColumn& col = column(c);
    // Only the horizontal bits are kept, because callers add AlignVCenter themselves.
    if (col.alignment) return col.alignment & Qt::AlignHorizontal_Mask;
    return col.isNumber() ? Qt::AlignRight : Qt::AlignLeft;
}

void GridEditor::runTotals() {
    if (m_totals) m_totals();
}

void GridEditor::reset() {
    hideEditors();
    m_editing = false;
    m_table->setRowCount(0);
    // Unlike removeAllRows, reset leaves one blank row, current at its first editable column.
    appendRow();
    setCurrentCell(1, firstEditableColumn());
    updateCounter();
}

void GridEditor::removeAllRows() {
    hideEditors();
    m_editing = false;
    // Leaves zero rows; the counter goes blank.
    m_table->setRowCount(0);
    updateCounter();
}

void GridEditor::loadRows(const QList<QStringList>& rows) {
    hideEditors();
    m_editing = false;
    m_table->setRowCount(0);
    for (const QStringList& values : rows) {
        const int r = appendRow();
        // Values beyond the columns are ignored, and a short row keeps the blanks from appendRow.
        // Each value goes through setCell, so it is formatted for its column.
        for (int c = 0; c < columnCount() && c < values.size(); ++c) setCell(r, c, values[c]);
    }
    if (rowCount() > 0) setCurrentCell(1, firstEditableColumn());
    updateCounter();
}

QList<QStringList> GridEditor::rows() const {
    QList<QStringList> out;
    for (int r = 1; r <= rowCount(); ++r) {
        QStringList values;
        // Cells are returned as stored, without the display grouping of amount columns.
        for (int c = 0; c < columnCount(); ++c) values << cell(r, c);
        out << values;
    }
    return out;
}

int GridEditor::appendRow() {
    const int r = m_table->rowCount();
    m_table->insertRow(r);
    for (int c = 0; c < columnCount(); ++c) {
        // Every cell gets an item, so cell(), setCellText and visualItemRect always find one.
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(alignmentOf(c) | Qt::AlignVCenter);
        m_table->setItem(r, c, item);
    }
    blankRow(r + 1);
    updateCounter();
    // Returns the new 1-based row; with 3 rows, the row is inserted at table index 3 and 4 is
    // returned.
    return r + 1;
}

void GridEditor::blankRow(int row) {
    if (row < 1 || row > rowCount()) return;
    for (int c = 0; c < columnCount(); ++c)
        setCellText(row, c,
                    column(c).isNumber() && !column(c).hidden ? QStringLiteral("0") : QString());
}

void GridEditor::removeRow(int row) {
    if (row < 1 || row > rowCount()) return;
    // An edit open on the deleted row is discarded, not committed.
    if (m_editing && m_editRow == row) cancelEditor();
    m_table->removeRow(row - 1);
    updateCounter();
}

int GridEditor::rowCount() const { return m_table->rowCount(); }

// With no current row the table gives -1, so this returns 0.
int GridEditor::currentRow() const { return m_table->currentRow() + 1; }

int GridEditor::currentColumn() const { return m_table->currentColumn(); }

void GridEditor::setCurrentCell(int row, int column) {
    // Out-of-range cells are silently ignored, as in cell() and setCellText.
    if (row < 1 || row > rowCount() || column < 0 || column >= columnCount()) return;
    m_table->setCurrentCell(row - 1, column);
}

QString GridEditor::cell(int row, int column) const {
    if (row < 1 || row > rowCount() || column < 0 || column >= columnCount()) return QString();
    const QTableWidgetItem* item = m_table->item(row - 1, column);
    return item ? item->text() : QString();
}

void GridEditor::setCellText(int row, int column, const QString& text) {
    if (row < 1 || row > rowCount() || column < 0 || column >= columnCount()) return;
    QTableWidgetItem* item = m_table->item(row - 1, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(alignmentOf(column) | Qt::AlignVCenter);
        m_table->setItem(row - 1, column, item);
    }
    item->setText(text);
}

void GridEditor::setCell(int row, int column, const QString& text) {
    if (column < 0 || column >= columnCount()) return;
    // setCellText stores text as given; setCell formats it for the column first.
    setCellText(row, column, formatted(column, text));
}

QString GridEditor::formatted(int c, const QString& text) const {
    const GridColumn& col = column(c);
    switch (col.kind) {
        case GridColumn::Kind::Text:
            return text;
        case GridColumn::Kind::Integer:
            // Integer columns keep only the whole part of the parsed amount.
            return QString::number(data::Money::val(text).wholePart());
        case GridColumn::Kind::Decimal:
        case GridColumn::Kind::SignedDecimal:
            return data::Money::val(text).toString(col.decimals);
        case GridColumn::Kind::Date: {
            const QDate d = QDate::fromString(text.trimmed(), kDateFormat);
            // Text not in the dd-MM-yyyy format becomes an empty cell.
            return d.isValid() ? d.toString(kDateFormat) : QString();
        }
    }
    return text;
}

QString GridEditor::shownText(int row, int column) const {
    return shownText(column, cell(row, column));
}

QString GridEditor::shownText(int c, const QString& text) const {
    // Only amount columns are regrouped, and blank text stays blank.
    if (c < 0 || c >= columnCount() || !column(c).amount || text.trimmed().isEmpty()) return text;
    return amountText(data::Money::val(text));
}

data::Money GridEditor::money(int row, int column) const {
    return data::Money::val(cell(row, column));
}

void GridEditor::setMoney(int row, int c, data::Money value) {
    if (c < 0 || c >= columnCount()) return;
    const GridColumn& col = column(c);
    // Writes directly rather than through formatted: integer columns get the whole part, others
    // the column's decimals.
    setCellText(row, c,
                col.kind == GridColumn::Kind::Integer ? QString::number(value.wholePart())
                                                      : value.toString(col.decimals));
}

qint64 GridEditor::integer(int row, int column) const {
    return data::Money::val(cell(row, column)).wholePart();
}

QDate GridEditor::date(int row, int column) const {
    // Gives an invalid QDate for an empty or badly formatted cell.
    return QDate::fromString(cell(row, column).trimmed(), kDateFormat);
}

void GridEditor::setDate(int row, int column, const QDate& date) {
    setCellText(row, column, date.isValid() ? date.toString(kDateFormat) : QString());
}

void GridEditor::setViewMode(bool view) {
    // Entering view mode discards an open edit rather than committing it.
    if (view && m_editing) cancelEditor();
    m_viewMode = view;
    m_edit->setReadOnly(view);
    m_dateEdit->setReadOnly(view);
}

void GridEditor::updateCounter() {
    const int row = currentRow();
    // For example "2 of 5"; with no current row "0 of 5"; with no rows the counter is blank.
    m_counter->setText(rowCount() == 0
                           ? QString()
                           : QStringLiteral("%1 of %2").arg(row < 1 ? 0 : row).arg(rowCount()));
    // The bound boxes follow every counter update, including every change of the current cell.
    refreshRowBoxes();
}

void GridEditor::bindRowBox(QLineEdit* box, int column) {
    // Binds an outside line edit to one column of the current row.
    m_rowBoxes.push_back({box, column});
    // Only the user's typing goes into the row; the grid filling the box does not.
    connect(box, &QLineEdit::textEdited, this, [this, column](const QString& text) {
        const int row = currentRow();
        if (row >= 1 && row <= rowCount()) setCellText(row, column, text);
    });
    refreshRowBoxes();
}

void GridEditor::refreshRowBoxes() {
    const int row = currentRow();
    for (const RowBox& b : m_rowBoxes) {
        if (!b.box) continue;
        const QString text = row >= 1 && row <= rowCount() ? cell(row, b.column) : QString();
        // Writing only on a difference keeps the cursor of a box being typed in, whose text
        // already matches the cell.
        if (b.box->text() != text) b.box->setText(text);
    }
}

QString GridEditor::caption() const {
    // The caption of the nearest RecordForm ancestor, otherwise the window title.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* form = qobject_cast<RecordForm*>(p)) return form->caption();
    return window()->windowTitle();
}

QString GridEditor::messageTitle() const {
    return m_messageTitle.isEmpty() ? caption() : m_messageTitle;
}

bool GridEditor::mayEditCell(int row, int c) const {
    const GridColumn& col = column(c);
    if (!col.editable || col.hidden) return false;
    // The mayEdit callback is optional; when it is absent, the column is editable on every row.
    return !col.mayEdit || col.mayEdit(row);
}

// ---- the current cell ----

void GridEditor::onCurrentCellChanged(int row, int col) {
    // Landing on a hidden column moves to the first editable column. The move is deferred with a
    // zero timer so the current cell is not changed inside its own change signal, and the row is
    // rechecked in case rows were removed meanwhile.
    if (row >= 0 && col >= 0 && col < columnCount() && column(col).hidden) {
        const int first = firstEditableColumn();
        if (first >= 0 && first != col) {
            QTimer::singleShot(0, this, [this, row, first] {
                if (row < m_table->rowCount()) m_table->setCurrentCell(row, first);
            });
        }
    }
    updateCounter();
    // Listeners receive a 1-based row.
    emit currentCellChanged(row + 1, col);
}

// ---- editing ----

QValidator* GridEditor::validatorFor(const GridColumn& c) const {
    switch (c.kind) {
        case GridColumn::Kind::Integer:
            return m_integerValidator;
        case GridColumn::Kind::Text:
            return c.digitsOnly ? m_integerValidator : nullptr;
        case GridColumn::Kind::Decimal:
            return c.amount ? m_amountValidator : m_decimalValidator;
        case GridColumn::Kind::SignedDecimal:
            return c.amount ? m_signedAmountValidator : m_signedValidator;
        // Date columns get no validator; text columns get one only when digitsOnly is set.
        default:
            return nullptr;
    }
}

QString GridEditor::editorText() const {
    if (m_editCol >= 0 && isDateColumn(m_editCol)) return m_dateEdit->date().toString(kDateFormat);
    // An amount typed with grouping commas reaches the checks and the cell without them.
    if (m_editCol >= 0 && column(m_editCol).amount) return QString(m_edit->text()).remove(',');
    return m_edit->text();
}

void GridEditor::setEditorText(const QString& text) {
    if (m_editCol >= 0 && isDateColumn(m_editCol)) {
        const QDate d = QDate::fromString(text, kDateFormat);
        // Invalid text leaves the date editor unchanged.
        if (d.isValid()) m_dateEdit->setDate(d);
    } else {
        m_edit->setText(text);
    }
}

void GridEditor::placeEditor() {
    if (!m_editing) return;
    const QRect r = m_table->visualItemRect(m_table->item(m_editRow - 1, m_editCol));
    QWidget* ed = isDateColumn(m_editCol) ? static_cast<QWidget*>(m_dateEdit) : m_edit;
    ed->setGeometry(r);
}

void GridEditor::startEdit(int row, int col, QKeyEvent* typed) {
    if (m_viewMode || row < 1 || row > rowCount() || col < 0 || col >= columnCount()) return;
    const GridColumn& c = column(col);
    // Returns without change if the cell is read-only, the grid is in view mode or the cell is out
    // of range.
    if (!mayEditCell(row, col)) return;
    if (m_editing) {
        // An edit open on another cell must commit first; if it is refused, the new edit does not
        // start.
        if (!closeEditor()) return;
    }
    m_table->setCurrentCell(row - 1, col);
    m_table->scrollToItem(m_table->item(row - 1, col));
    m_editing = true;
    m_editRow = row;
    m_editCol = col;
    // Kept for the checks and for cancelling.
    m_editOldText = cell(row, col);

    if (c.kind == GridColumn::Kind::Date) {
        const QDate d = QDate::fromString(m_editOldText.trimmed(), kDateFormat);
        m_dateEdit->setDate(d.isValid() ? d : m_defaultDate);
        m_dateEdit->setFont(m_table->font());
        placeEditor();
        m_dateEdit->show();
        m_dateEdit->raise();
        m_dateEdit->setEnabled(true);
        m_dateEdit->setFocus(Qt::OtherFocusReason);
        // The day section is selected so that typing starts with the day.
        m_dateEdit->setCurrentSection(QDateTimeEdit::DaySection);
        if (typed) {
            QKeyEvent copy(QEvent::KeyPress, typed->key(), typed->modifiers(), typed->text());
            QWidget* target = QApplication::focusWidget();
            QCoreApplication::sendEvent(
                target && m_dateEdit->isAncestorOf(target) ? target : m_dateEdit, &copy);
        }
        return;
    }

    m_edit->setValidator(nullptr);
    // An amount's limit counts its digits: the validator takes it, the commas come free.
    m_edit->setMaxLength(c.maxLength > 0 && !c.amount ? c.maxLength : 32767);
    m_amountValidator->setMaxLength(c.maxLength);
    m_signedAmountValidator->setMaxLength(c.maxLength);
    m_edit->setAlignment(alignmentOf(col) | Qt::AlignVCenter);
    m_edit->setFont(m_table->font());
    // When a key opened the edit, the editor starts empty and that key becomes its first
    // character; number cells are shown reformatted.
    m_edit->setText(typed ? QString()
                          : (c.isNumber() ? formatted(col, m_editOldText) : m_editOldText));
    // The validator is set after the text is placed.
    m_edit->setValidator(validatorFor(c));
    placeEditor();
    m_edit->show();
    m_edit->raise();
    m_edit->setEnabled(true);
    m_edit->setFocus(Qt::OtherFocusReason);
    if (typed) {
        QKeyEvent copy(QEvent::KeyPress, typed->key(), typed->modifiers(), typed->text());
        QCoreApplication::sendEvent(m_edit, &copy);
    } else {
        // Without a typed key, all text is selected so the next key replaces it.
        m_edit->selectAll();
    }
}

void GridEditor::editCell(int row, int column) {
    if (m_viewMode || column < 0 || column >= columnCount()) return;
    m_table->setFocus(Qt::OtherFocusReason);
    startEdit(row, column, nullptr);
}

bool GridEditor::acceptEditor(bool byEnter) {
    // With checks off or in view mode, every edit is accepted.
    if (!m_checksEnabled || m_viewMode) return true;
    const GridColumn& c = column(m_editCol);
    QString text = editorText();
    if (c.required) {
        if (c.isNumber()) {
            // A required number of zero clears the editor and is refused.
            if (data::Money::val(text).isZero()) {
                m_edit->clear();
                return false;
            }
        } else if (byEnter && text.trimmed().isEmpty()) {
            return false;
        }
    }
    if (c.check) {
        const int row = m_editRow;
        // m_inCheck keeps focus loss during the check (for example to a message box) out of
        // editorFocusLost; m_checkOnEnter tells the check how it was reached.
        m_inCheck = true;
        m_checkOnEnter = byEnter;
        const bool ok = c.check(row, text);
        m_inCheck = false;
        m_checkOnEnter = false;
        // A check that closed the edit counts as a refusal, so nothing is written back.
        if (!ok || !m_editing) return false;
        // The editor is refilled from text after the check passes.
        setEditorText(text);
    }
    return true;
}

void GridEditor::writeBack() {
    if (!m_editing) return;
    const int row = m_editRow;
    const int col = m_editCol;
    const QString text = editorText();
    // m_editing is cleared before hiding so the editor's focus-out cannot commit a second time.
    m_editing = false;
    hideEditors();
    setCell(row, col, text);
    // Totals rerun after every committed cell.
    runTotals();
}

void GridEditor::hideEditors() {
    const bool was = m_closing;
    // Hiding a focused editor sends FocusOut; m_closing makes editorFocusLost ignore it. The
    // previous value is restored so nested calls keep their own setting.
    m_closing = true;
    m_edit->hide();
    m_dateEdit->hide();
    m_closing = was;
}

bool GridEditor::closeEditor() {
    if (!m_editing) return true;
    QWidget* ed = isDateColumn(m_editCol) ? static_cast<QWidget*>(m_dateEdit) : m_edit;
    if (!acceptEditor(false)) {
        // A refused edit keeps the focus in its editor.
        if (m_editing) ed->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const bool hadFocus = ed->hasFocus() || ed->isAncestorOf(QApplication::focusWidget());
    m_closing = true;
    // Focus moves to the table only if the editor had it, so a click elsewhere is not undone.
    if (hadFocus) m_table->setFocus(Qt::OtherFocusReason);
    writeBack();
    m_closing = false;
    return true;
}

void GridEditor::cancelEditor() {
    // The editor text is dropped; the cell keeps its old value.
    if (!m_editing) return;
    QWidget* ed = isDateColumn(m_editCol) ? static_cast<QWidget*>(m_dateEdit) : m_edit;
    const bool hadFocus = ed->hasFocus() || ed->isAncestorOf(QApplication::focusWidget());
    m_editing = false;
    m_closing = true;
    if (hadFocus) m_table->setFocus(Qt::OtherFocusReason);
    hideEditors();
    m_closing = false;
}

void GridEditor::enterPressed() {
    if (m_viewMode || !m_editing) return;
    const int row = m_editRow;
    const int col = m_editCol;
    if (!acceptEditor(true)) return;  // the editor keeps the focus
    if (const auto& onEnter = column(col).onEnter) {
        m_closing = true;
        m_table->setFocus(Qt::OtherFocusReason);
        writeBack();
        m_closing = false;
        // onEnter receives the committed row. Returning true means it handled the move, so the
        // default navigation below is skipped.
        if (onEnter(row)) return;
    }
    const int first = firstEditableColumn();
    int newRow = row;
    int newCol = col;
    QWidget* target = m_table;
    // From the last editable column, Enter goes to the first editable column of the next row; on
    // the last row it focuses Add instead.
    if (col >= lastEditableColumn()) {
        newCol = first;
        if (row >= rowCount())
            target = m_add;
        else
            newRow = row + 1;
    } else {
        // Otherwise Enter steps enterStep columns (at least 1), capped at the last column. With 6
        // columns, column 2 with step 2 goes to column 4. A hidden target is then moved on by
        // onCurrentCellChanged.
        newCol = qMin(col + qMax(1, column(col).enterStep), columnCount() - 1);
    }
    m_closing = true;
    // Focus moves before writeBack under m_closing, so the editor's focus-out does not commit a
    // second time.
    target->setFocus(Qt::OtherFocusReason);
    writeBack();
    m_closing = false;
    setCurrentCell(newRow, newCol);
}

void GridEditor::editorFocusLost(QWidget* newFocus) {
    if (!m_editing || m_closing || m_inCheck) return;
    // Focus moving within the date editor's own parts is not a loss.
    if (newFocus &&
        (newFocus == m_edit || newFocus == m_dateEdit || m_dateEdit->isAncestorOf(newFocus)))
        return;
    // Cancel, Exit, delete and flagged controls drop the edit without checks.
    if (skipsChecks(newFocus)) {
        m_editing = false;
        hideEditors();
        return;
    }
    if (acceptEditor(false)) {
        writeBack();
        return;
    }
    // A check that closed the edit itself leaves nothing to restore.
    if (!m_editing) return;
    // Refused: back into the editor, on its own cell.
    const int row = m_editRow;
    const int col = m_editCol;
    // Refocusing is deferred until the current focus change finishes. The timer rechecks that the
    // same cell is still being edited.
    QTimer::singleShot(0, this, [this, row, col] {
        if (!m_editing || m_editRow != row || m_editCol != col) return;
        m_table->setCurrentCell(row - 1, col);
        placeEditor();
        QWidget* ed = isDateColumn(col) ? static_cast<QWidget*>(m_dateEdit) : m_edit;
        ed->setFocus(Qt::OtherFocusReason);
    });
}

// ---- keys ----

bool GridEditor::gridKey(QKeyEvent* e) {
    // In view mode every key goes to the table untouched.
    if (m_viewMode) return false;
    const int row = currentRow();
    const int col = currentColumn();
    if (row < 1 || col < 0 || col >= columnCount()) return false;
    const bool editable = mayEditCell(row, col);
    // Enter and printable keys are consumed even on read-only cells, so the table never acts on
    // them; other keys such as arrows still move it.
    if (isEnterKey(e)) {
        if (editable) startEdit(row, col, nullptr);
        return true;
    }
    if (typesText(e)) {
        if (editable) startEdit(row, col, e);
        return true;
    }
    return false;
}

bool GridEditor::editorKey(QKeyEvent* e) {
    // An uppercased key replayed below passes through without being handled again.
    if (m_resending > 0) return false;
    // Tab is not consumed, so focus moves on and the focus-out commits the edit.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) return false;
    // Keys reaching an editor that is not editing are swallowed.
    if (m_viewMode || !m_editing) return true;
    if (isEnterKey(e)) {
        enterPressed();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        cancelEditor();
        return true;
    }
    // Ctrl and Alt combinations go to the editor unchanged.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (!isDateColumn(m_editCol) && column(m_editCol).upperCase && typesText(e) &&
        e->text() != e->text().toUpper()) {
        QKeyEvent upper(QEvent::KeyPress, e->key(), e->modifiers(), e->text().toUpper(),
                        e->isAutoRepeat(), ushort(e->count()));
        ++m_resending;
        QCoreApplication::sendEvent(m_edit, &upper);
        --m_resending;
        return true;
    }
    return false;
}

bool GridEditor::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only key presses and focus changes are handled here.
    if (type != QEvent::KeyPress && type != QEvent::FocusOut && type != QEvent::FocusIn)
        return QWidget::eventFilter(watched, event);

    if (watched == m_table) {
        if (type == QEvent::KeyPress) return gridKey(static_cast<QKeyEvent*>(event));
        if (type == QEvent::FocusIn && rowCount() > 0) {
            // Entering the grid lands on an editable column of a row.
            const int first = firstEditableColumn();
            if (m_table->currentRow() < 0) {
                setCurrentCell(1, first);
            } else if (currentColumn() < 0 || column(currentColumn()).hidden) {
                setCurrentCell(currentRow(), first);
            }
        }
        return false;
    }

    if (watched == m_add || watched == m_delete) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (type == QEvent::KeyPress && isEnterKey(e)) {
            // Enter clicks Add or Delete even where no record window does it.
            static_cast<QPushButton*>(watched)->click();
            return true;
        }
        return false;
    }

    const bool isEdit = watched == m_edit;
    const bool isDate =
        watched == m_dateEdit || m_dateEdit->isAncestorOf(qobject_cast<QWidget*>(watched));
    if (!isEdit && !isDate) return QWidget::eventFilter(watched, event);

    if (type == QEvent::KeyPress) return editorKey(static_cast<QKeyEvent*>(event));
    if (type == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching windows or opening a popup does not end the edit.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            editorFocusLost(QApplication::focusWidget());
    }
    return false;
}

// ---- detail buttons ----

void GridEditor::addDetail() {
    // An open edit must commit before a row is added; if it is refused, nothing happens.
    if (m_editing && !closeEditor()) return;
    m_table->setEnabled(true);
    // A new row is appended only when the last row's key column is filled; otherwise the last
    // blank row is reused and blanked again.
    if (rowCount() == 0 || !cell(rowCount(), m_keyColumn).trimmed().isEmpty()) appendRow();
    const int r = rowCount();
    blankRow(r);
    setCurrentCell(r, firstEditableColumn());
    hideEditors();
    m_table->setFocus(Qt::OtherFocusReason);
    updateCounter();
}

void GridEditor::deleteDetail() {
    // An open edit is discarded before asking.
    cancelEditor();
    if (rowCount() > 0) {
        int row = currentRow();
        // With no current row, the last row is deleted.
        if (row < 1) row = rowCount();
        // The default answer is No.
        if (Messages::question(this, messageTitle(), QStringLiteral("Do You Want To Delete Record"),
                               QMessageBox::No)) {
            // The last remaining row is blanked instead of removed, so the grid keeps one row;
            // after a deletion the current row is clamped to the new count.
            if (rowCount() > 1) {
                m_table->removeRow(row - 1);
                setCurrentCell(qMin(row, rowCount()), firstEditableColumn());
            } else {
                blankRow(1);
            }
        }
    }
    hideEditors();
    // Totals run and focus returns to Add even when the deletion is declined.
    runTotals();
    m_add->setFocus(Qt::OtherFocusReason);
    updateCounter();
}

}  // namespace quill::ui
