#pragma once

// GridTotalsBar: the totals row under a line grid. Each label stands right under its column,
// takes the column's width and follows the grid when columns are resized or scrolled:
//
//   auto* totals = new GridTotalsBar(grid->table(), grid);
//   totals->addCaption(ColPkg, "Total");                    // ends at the column's left edge
//   totals->addTotal(ColPkg, "Lbl_Tot_Pkg", Look::Framed, widest::kChests);  // bold, sunken
//   totals->addTotal(ColAmount, "Lbl_Net_Amt", Look::Plain, widest::kAmount);
//   totals->addLabel(ColInvoice, "Label_Total")->setText("Total :");
//   qobject_cast<QVBoxLayout*>(grid->layout())->insertWidget(1, totals);

#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class QLabel;
class QTableWidget;

namespace quill::ui {

// The largest values a total under a grid shows whole: its column is widened to hold them.
namespace widest {
inline const QString kChests = QStringLiteral("99,999");
inline const QString kChestsTenths = QStringLiteral("99,999.0");
inline const QString kKg = QStringLiteral("9,99,99,999.9");
inline const QString kSignedKg = QStringLiteral("-9,99,99,999.9");        // a sales line's shortage
inline const QString kAmount = QStringLiteral("-99,99,99,99,99,999.99");  // the amount range
}  // namespace widest

class GridTotalsBar : public QWidget {
    Q_OBJECT

  public:
    // Framed: a sunken panel the width of the column. Plain: text only, inset so that it
    // lines up with the cell text above it.
    enum class Look { Framed, Plain };

    explicit GridTotalsBar(QTableWidget* table, QWidget* parent = nullptr);

    // A bold, right-aligned total under `column`. `widest` is the longest text it can show:
    // the column is widened at once to hold it whole. A text that is wider still grows the
    // label leftwards over its neighbour rather than losing digits.
    QLabel* addTotal(int column, const QString& objectName, Look look = Look::Framed,
                     const QString& widest = QString());
    // A plain label under `column` (a caption standing in a column of its own).
    QLabel* addLabel(int column, const QString& objectName,
                     Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
    // A caption ending at the left edge of `column`.
    QLabel* addCaption(int column, const QString& text);
    void relayout();
    // Width a label needs to show `text` whole.
    int neededWidth(const QLabel* label, const QString& text) const;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    struct Placed {
        int column;
        QLabel* label;
        Look look;
    };
    int columnX(int column) const;

    QTableWidget* m_table;
    std::vector<Placed> m_labels;
    std::vector<std::pair<int, QLabel*>> m_captions;
};

}  // namespace quill::ui
