#pragma once

// CodeList: the two-column list of the small code masters ("Code", "Description") with the
// read-only box under it that shows the text typed into the list.
//
// Keys in the list: Enter emits changeRequested(). Any other key, when the current column is
// not the one the last search used, clears the search text and sorts the list by the
// current column. Backspace drops the last character of the search text, a printable key
// appends its upper-case character; with a search text the list looks for the first row
// (from the top) whose code or name begins with it. When none does, the character is
// dropped again and the list stays on its row. A click on a heading sorts by that column,
// makes it the current column and moves one row up.

#include <QAbstractTableModel>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QLineEdit;
class QTableView;

namespace quill::ui {

struct CodeRow {
    qint64 key = 0;  // the record's numeric code
    QString code;    // what the Code column shows
    QString name;
};

// How typing searches the Code column.
enum class CodeSearch {
    NumberPrefix,  // the code's digits begin with the typed number (code like n%)
    NumberExact,   // the code equals the typed number (code like n)
    TextPrefix,    // the code text begins with the typed text
};

class CodeListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit CodeListModel(bool numericCodes, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_numeric(numericCodes) {}

    void setRows(std::vector<CodeRow> rows);
    void sortBy(int column);
    int sortColumn() const { return m_sortColumn; }
    const CodeRow& row(int r) const { return m_rows[size_t(r)]; }
    int rowOfKey(qint64 key) const;  // -1 when absent

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    void sortRows();
    std::vector<CodeRow> m_rows;
    bool m_numeric;
    int m_sortColumn = 0;
};

class CodeList : public QWidget {
    Q_OBJECT
  public:
    CodeList(CodeSearch codeSearch, int codeWidthTwips, int nameWidthTwips,
             QWidget* parent = nullptr);

    // Replaces the rows, keeping the sort order. The current row is set by the caller.
    void setRows(std::vector<CodeRow> rows);
    int rowCount() const;
    int currentRow() const;  // -1 when none
    std::optional<CodeRow> current() const;
    void setCurrentRow(int row);  // clamped; nothing on an empty list
    bool selectKey(qint64 key);
    void selectLast();
    int currentColumn() const;

    QString searchText() const { return m_typed; }
    QTableView* view() const { return m_view; }        // DataGrid1
    QLineEdit* searchBox() const { return m_search; }  // Text1
    CodeListModel* model() const { return m_model; }

    // The heading click.
    void sortByHeading(int column);

  signals:
    void currentRowChanged(int row);
    void changeRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool typed(int key, const QString& text);
    bool matches(const CodeRow& row, int column) const;
    void showTyped();

    CodeSearch m_codeSearch;
    CodeListModel* m_model;
    QTableView* m_view;
    QLineEdit* m_search;
    QString m_typed;
    int m_searchColumn = -1;
    int m_column = 0;  // the current column
};

}  // namespace quill::ui
