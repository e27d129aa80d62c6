#pragma once

// GridEditor: the line grid of the vouchers and of the account master's pending-bill panel.
//
// The window describes its columns and hands over the rules; the component does the rest:
//
//   auto* grid = new GridEditor(this);               // MSF1, Txt_Flex, cmd_adddtl, cmdDeldtl
//   using K = GridColumn::Kind;
//   std::vector<GridColumn> cols(13);
//   cols[0] = {.heading = "Code_It", .hidden = true};
//   cols[3] = {.heading = "Garden ", .width = 1100, .editable = true, .maxLength = 4,
//              .upperCase = true, .required = true,
//              .check = [this](int row, QString& text) { return checkGarden(row, text); }};
//   cols[6] = {.heading = "Pkg", .width = 500, .editable = true, .kind = K::Integer,
//              .maxLength = 3, .required = true};
//   cols[7] = {.heading = "Kg", .width = 600, .editable = true, .kind = K::Decimal,
//              .maxLength = 4, .decimals = 1, .enterStep = 2, .required = true};
//   cols[8] = {.heading = "Total Kg", .width = 1000, .kind = K::Decimal, .decimals = 1};
//   ...
//   grid->setColumns(cols);
//   grid->setTotals([this] { computeTotals(); });   // after every cell left and every delete
//
// Rows are numbered from 1 (row 0 is the heading), columns from 0, as in the design.
// Cells hold text: number columns the formatted number, an empty line "" in text (and
// code) columns and "0" in number columns.
//
// Keys: on the grid a typed key opens the editor over an editable cell with that key
// replacing the content; Enter opens it with the old value; hidden columns are skipped and
// computed columns never get the editor. In the editor number columns take digits (decimal
// columns one point, signed columns a leading "-"); Enter checks the value (required
// columns keep the focus on ""/0, then the column's check) and moves `enterStep` columns
// right; Enter on the last editable column moves to the next row, or on the last row
// focuses cmd_adddtl (a row is never added by itself); Esc drops the edit. Leaving the
// editor in any other way runs the check too, and a failing check keeps the focus, except
// for Cmd_Cancel, Cmd_Exit, cmdDeldtl and controls with the dynamic property
// "quillSkipsChecks" set to true, which drop the edit unchecked. In view
// mode (setViewMode, also set by RecordForm::setMode) the grid only browses.
//
// "&Add" (cmd_adddtl) appends a blank row unless the last row's key column (column 1 unless
// setKeyColumn says otherwise) is still empty, in which case that row is reused. "&Delete"
// (cmdDeldtl) asks "Do You Want To Delete Record" and removes the current row (the only row
// is blanked instead).
//
// The buttons and the row counter ("Sr No :" + "1 of 3") sit in a bar under the grid; a
// window may move them into its own layout (buttonBar(), addButton(), ...).
//
// Boxes under the grid can stand for a column of the current row (a narration kept in a
// hidden column): bindRowBox() shows the row's cell in the box whenever the current row
// changes, and what the user types in the box goes into that cell at once.

#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "data/money.h"

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QValidator;

namespace quill::ui {

class AmountValidator;

struct GridColumn {
    enum class Kind { Text, Integer, Decimal, SignedDecimal, Date };
    // Runs when the editor is left (Enter, Tab, a click elsewhere). `text` is what the user
    // typed and may be replaced (e.g. by the code as the master stores it); the check may
    // fill other cells of the row (hidden code columns). False keeps the focus in the editor.
    using Check = std::function<bool(int row, QString& text)>;

    QString heading = {};
    int width = 1000;       // twips (widened when the heading needs more)
    bool hidden = false;    // a code column: never shown, never entered
    bool editable = false;  // typed by the user; otherwise computed by the totals
    Kind kind = Kind::Text;
    int maxLength = 0;             // 0: no limit
    int decimals = 2;              // Decimal kinds: shown with this many decimals
    bool upperCase = false;        // typed letters become upper case
    Qt::Alignment alignment = {};  // default: text and dates left, numbers right
    int enterStep = 1;             // columns moved by Enter
    bool required = false;         // Enter on ""/0 keeps the focus; a number may not be left at 0
    Check check = {};
    // The name a refused save gives the column ("Pkg", "Rate"); default: the heading trimmed.
    QString field = {};
    // A text column that takes digits only and keeps them as typed (leading zeros too).
    bool digitsOnly = false;
    // A Decimal column of money: shown with Indian grouping (1,23,456.75) while not being
    // edited; the editor takes the amount with or without commas. The cell keeps the plain
    // text ("123456.75"), so cell() and money() read it as before.
    bool amount = false;
    // Whether the editor may open on this column's cell of `row` now; unset: always.
    std::function<bool(int row)> mayEdit = {};
    // Runs after Enter passed the check and wrote the cell back; true when it placed the focus
    // itself (the grid then moves nowhere), false for the usual move.
    std::function<bool(int row)> onEnter = {};

    bool isNumber() const {
        return kind == Kind::Integer || kind == Kind::Decimal || kind == Kind::SignedDecimal;
    }

    // Columns of the usual sorts, to be told more by the setters after them.
    // A hidden code column.
    static GridColumn code(QString heading, Kind kind = Kind::Text) {
        return {.heading = std::move(heading), .width = 0, .hidden = true, .kind = kind};
    }
    // A shown column the window fills.
    static GridColumn shown(QString heading, int width) {
        return {.heading = std::move(heading), .width = width};
    }
    // Figures the window works out, with `decimals`.
    static GridColumn figures(QString heading, int width, int decimals) {
        return {.heading = std::move(heading),
                .width = width,
                .kind = Kind::Decimal,
                .decimals = decimals};
    }
    // Typed by the user: at most `maxLength` characters of `kind` (figures with `decimals`).
    static GridColumn typed(QString heading, int width, int maxLength, Kind kind = Kind::Text,
                            int decimals = 2) {
        return {.heading = std::move(heading),
                .width = width,
                .editable = true,
                .kind = kind,
                .maxLength = maxLength,
                .decimals = decimals};
    }
    GridColumn needed() && { return std::move(set(&GridColumn::required, true)); }
    GridColumn upper() && { return std::move(set(&GridColumn::upperCase, true)); }
    GridColumn money() && { return std::move(set(&GridColumn::amount, true)); }
    GridColumn digits() && { return std::move(set(&GridColumn::digitsOnly, true)); }
    GridColumn steps(int columns) && { return std::move(set(&GridColumn::enterStep, columns)); }
    GridColumn checkedBy(Check c) && { return std::move(set(&GridColumn::check, std::move(c))); }
    GridColumn editableWhen(std::function<bool(int row)> may) && {
        return std::move(set(&GridColumn::mayEdit, std::move(may)));
    }
    GridColumn refusedAs(QString name) && {
        return std::move(set(&GridColumn::field, std::move(name)));
    }

  private:
    template <class T, class V>
    GridColumn& set(T GridColumn::*member, V&& value) {
        this->*member = std::forward<V>(value);
        return *this;
    }
};

class GridEditor : public QWidget {
    Q_OBJECT

  public:
    explicit GridEditor(QWidget* parent = nullptr);
    ~GridEditor() override;

    // Sets the columns and resets the grid (heading and one blank row).
    void setColumns(std::vector<GridColumn> columns);
    const GridColumn& column(int c) const { return m_columns.at(size_t(c)); }
    int columnCount() const { return int(m_columns.size()); }
    // The shown column a field name stands for (GridColumn::field); -1 when none.
    int columnOfField(const QString& field) const;
    int firstEditableColumn() const;
    int lastEditableColumn() const;
    // The column whose text decides whether "&Add" appends a row (default 1).
    void setKeyColumn(int c) { m_keyColumn = c; }
    int keyColumn() const { return m_keyColumn; }
    void setTotals(std::function<void()> totals) { m_totals = std::move(totals); }
    void runTotals();

    // Heading and one blank data row.
    void reset();
    // Heading only, no data row.
    void removeAllRows();
    // One grid row per entry, each value formatted as its column shows it.
    void loadRows(const QList<QStringList>& rows);
    QList<QStringList> rows() const;
    int appendRow();  // a blank row at the end; its number
    void blankRow(int row);
    void removeRow(int row);

    int rowCount() const;    // data rows
    int currentRow() const;  // 0 when none
    int currentColumn() const;
    void setCurrentCell(int row, int column);

    QString cell(int row, int column) const;
    // Writes the text formatted as the column shows it (numbers through their value).
    void setCell(int row, int column, const QString& text);
    // Writes the text exactly as given.
    void setCellText(int row, int column, const QString& text);
    data::Money money(int row, int column) const;
    void setMoney(int row, int column, data::Money value);
    qint64 integer(int row, int column) const;
    QDate date(int row, int column) const;  // cell "dd-MM-yyyy"; null when empty
    void setDate(int row, int column, const QDate& date);
    // `text` as column `column` shows it.
    QString formatted(int column, const QString& text) const;
    // What the cell shows on the screen: its text, grouped in an amount column.
    QString shownText(int row, int column) const;
    QString shownText(int column, const QString& text) const;

    // The title of the grid's own messages (the delete question); default the window's caption.
    void setMessageTitle(const QString& title) { m_messageTitle = title; }
    QString messageTitle() const;

    // A box that shows and edits `column` of the current row.
    void bindRowBox(QLineEdit* box, int column);

    // Browsing only: keys open no editor, the editor ignores keys.
    void setViewMode(bool view);
    bool isViewMode() const { return m_viewMode; }
    // Column checks are skipped while the window fills the grid itself.
    void setChecksEnabled(bool on) { m_checksEnabled = on; }

    bool isEditing() const { return m_editing; }
    // True while a column check runs for Enter in the editor (a check may stay silent then and
    // tell the user only when the cell is left in another way).
    bool checkingOnEnter() const { return m_inCheck && m_checkOnEnter; }
    // Opens the editor on a cell and focuses it (a save check pointing at a faulty cell).
    void editCell(int row, int column);
    // Closes the cell being edited: the check runs and the text is written back. False
    // when the check refused (the editor keeps the focus).
    bool closeEditor();
    // Drops the edit: the cell keeps its text.
    void cancelEditor();

    QTableWidget* table() const { return m_table; }            // MSF1
    QLineEdit* editor() const { return m_edit; }               // Txt_Flex
    QDateEdit* dateEditor() const { return m_dateEdit; }       // Dtp_Flex
    QPushButton* addButton() const { return m_add; }           // cmd_adddtl "&Add"
    QPushButton* deleteButton() const { return m_delete; }     // cmdDeldtl "&Delete"
    QLabel* rowCounter() const { return m_counter; }           // Lbl_SrNo, "1 of 3"
    QLabel* rowCounterCaption() const { return m_srCaption; }  // "Sr No :"
    QHBoxLayout* buttonBar() const { return m_bar; }

    // The detail buttons' actions (also run by their clicks).
    void addDetail();
    void deleteDetail();

  signals:
    void currentCellChanged(int row, int column);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool gridKey(QKeyEvent* e);
    bool editorKey(QKeyEvent* e);
    void editorFocusLost(QWidget* newFocus);
    void startEdit(int row, int column, QKeyEvent* typed);
    void placeEditor();
    bool acceptEditor(bool byEnter);  // required + check; true when the text may be written
    void writeBack();
    void hideEditors();
    void enterPressed();
    void onCurrentCellChanged(int row, int column);
    void updateCounter();
    void refreshRowBoxes();
    bool mayEditCell(int row, int column) const;
    QString editorText() const;
    void setEditorText(const QString& text);
    QString caption() const;
    bool isDateColumn(int c) const { return column(c).kind == GridColumn::Kind::Date; }
    QValidator* validatorFor(const GridColumn& c) const;
    Qt::Alignment alignmentOf(int c) const;

    std::vector<GridColumn> m_columns;
    std::function<void()> m_totals;
    int m_keyColumn = 1;
    bool m_viewMode = false;
    bool m_checksEnabled = true;

    bool m_editing = false;
    int m_editRow = 0;
    int m_editCol = -1;
    QString m_editOldText;
    bool m_closing = false;  // the component itself is moving the focus away
    bool m_inCheck = false;
    bool m_checkOnEnter = false;
    QString m_messageTitle;
    struct RowBox {
        QPointer<QLineEdit> box;
        int column;
    };
    std::vector<RowBox> m_rowBoxes;
    int m_resending = 0;
    QDate m_defaultDate;

    QTableWidget* m_table;
    QLineEdit* m_edit;
    QDateEdit* m_dateEdit;
    QPushButton* m_add;
    QPushButton* m_delete;
    QLabel* m_srCaption;
    QLabel* m_counter;
    QHBoxLayout* m_bar;
    QValidator* m_integerValidator;
    QValidator* m_decimalValidator;
    QValidator* m_signedValidator;
    AmountValidator* m_amountValidator;
    AmountValidator* m_signedAmountValidator;
};

}  // namespace quill::ui
