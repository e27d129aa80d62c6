#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QSqlRecord>
#include <QStringList>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QHBoxLayout;
class QVBoxLayout;

namespace quill::ui {

// One shown column of a lookup list.
struct LookupColumn {
    QString title;
    QString field;
    int widthTwips = 1000;
    bool money = false;  // BIGINT ten-thousandths shown "#####0.00"
};

// The rows of a lookup list, held in memory (the lists are small), with the shown columns.
class LookupModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit LookupModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void reset(std::vector<QSqlRecord> rows, QList<LookupColumn> columns);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QSqlRecord& record(int row) const { return m_rows[size_t(row)]; }
    QVariant value(int row, const QString& field) const;
    // The field's value as the list shows it.
    QString text(int row, const QString& field) const;
    const QList<LookupColumn>& columns() const { return m_columns; }

    // Stable sort by the fields in order (texts without regard to case, numbers by value).
    void sortBy(const QStringList& fields);
    QStringList sortedBy() const { return m_sortedBy; }

  private:
    bool isMoney(const QString& field) const;
    std::vector<QSqlRecord> m_rows;
    QList<LookupColumn> m_columns;
    QStringList m_sortedBy;
};

// How typing searches a column.
struct SearchSpec {
    enum class Kind {
        None,           // nothing matches: every typed character is refused
        Prefix,         // rows whose field begins with the text
        PrefixOrAfter,  // Prefix; a single character that begins nothing goes to the first
                        // row sorting at or after it, or to the last row
        NumberAtLeast,  // the first row whose (numeric) field is at least the text's value
    };
    Kind kind = Kind::None;
    QString field;
    QStringList sortFields;  // the order the search needs
};

// What the four lookup dialogs share: the grid DataGrid1 over the rows, the typed text in
// Text1 with the search by typing, the heading click that sorts, OK (CmdOk), Cancel
// (CmdCancel), Enter and double click to choose, Esc to leave without a choice.
class LookupDialog : public QDialog {
    Q_OBJECT
  public:
    explicit LookupDialog(QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    QLineEdit* searchBox() const { return m_text1; }
    LookupModel* model() const { return m_model; }
    int rowCount() const { return m_model->rowCount(); }
    int currentRow() const;
    void setCurrentRow(int row);
    QString typedText() const { return m_typed; }
    int searchColumn() const { return m_searchColumn; }

    // The search by typing (also what the keys do).
    void typeCharacter(QChar c);
    void typeBackspace();
    // Clicking a column heading.
    void headingClicked(int column);
    // Enter, double click or OK.
    void chooseCurrent();

    // Opens at what the caller's box held: when rows begin with the text, it is typed into
    // the search of `column` (sorting the list by it), so the list stands on the first of them
    // and further typing goes on from it; when exactly one row does, exec() takes that row
    // without showing the list. When none does, the list opens as usual. Returns the number
    // of rows that begin with the text.
    int startAt(const QString& typed, int column = 0);
    int exec() override;

  protected:
    void setRows(std::vector<QSqlRecord> rows, QList<LookupColumn> columns);
    // Width of the dialog: the shown columns plus the frame.
    void fitWidthToColumns(int extraTwips = 0);

    // The search and the sort of one column (heading click and typing).
    virtual SearchSpec searchSpec(int column) const = 0;
    // The order a heading click gives; by default that of the search.
    virtual QStringList headingSort(int column) const { return searchSpec(column).sortFields; }
    // Sets the hand-back values from the row and accepts.
    virtual void choose(int row) = 0;
    // Clears the hand-back values (Esc, Cancel, closing).
    virtual void clearChoice() = 0;
    // Keys that empty the typed text when they move in the grid.
    virtual bool keyClearsText(int key) const;
    // A key the dialog handles itself before the search (F2, Ctrl+Del); true eats it.
    virtual bool extraKey(QKeyEvent* event);
    virtual void currentRowChanged(int row);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

    QVBoxLayout* mainColumn() const { return m_column; }  // grid, Text1, buttons
    QHBoxLayout* outerRow() const { return m_outer; }     // a side panel may go first
    QLabel* hintLabel() const { return m_hint; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    // Cancel acts as Esc (the default) or only closes.
    bool m_cancelIsEsc = true;

  private:
    void search(bool afterBackspace);
    void ensureSorted(const QStringList& fields);
    void showTyped();

    LookupModel* m_model;
    QTableView* m_grid;
    QLineEdit* m_text1;
    QLabel* m_hint;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QVBoxLayout* m_column;
    QHBoxLayout* m_outer;
    QString m_typed;
    int m_searchColumn = 0;
    int m_uniqueRow = -1;  // startAt() found one row only
};

// Sizes in twips become pixels at 15 twips per pixel.
constexpr int lookupPixels(int twips) { return (twips + 7) / 15; }

}  // namespace quill::ui
