#pragma once

#include <QWidget>
#include <utility>
#include <vector>

class QLabel;
class QTableWidget;

namespace quill::ui {

// A row of labels kept under the columns of a grid: each label takes the width and the
// place of its column and follows the grid when columns are resized or scrolled.
class SalesTotalsBar : public QWidget {
  public:
    SalesTotalsBar(QTableWidget* table, QWidget* parent = nullptr);

    // A right-aligned label under `column`.
    QLabel* addLabel(int column, const QString& objectName);
    // A caption ending at the left edge of `column`.
    QLabel* addCaption(int column, const QString& text);
    void relayout();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    int columnX(int column) const;

    QTableWidget* m_table;
    std::vector<std::pair<int, QLabel*>> m_labels;
    std::vector<std::pair<int, QLabel*>> m_captions;
};

}  // namespace quill::ui
