/*
 * Places bold totals and captions in a strip under a QTableWidget so that each stands under its
 * column and moves with it. Each add call stores the label with its column and then calls
 * relayout, which works out every geometry again from the table's column positions mapped into
 * this widget. Header resize and geometry signals, the horizontal scroll bar, Resize and Move
 * events of the table and its viewport, and this widget's own resize, show and layout requests all
 * run relayout. Labels of hidden columns, or of columns that start left of the visible area, are
 * hidden.
 */
#include "ui/forms/grid_totals_bar.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>

namespace quill::ui {

GridTotalsBar::GridTotalsBar(QTableWidget* table, QWidget* parent)
    : QWidget(parent), m_table(table) {
    // One line of text plus a few pixels, so that a framed label placed at y 1 with height h - 2
    // keeps its sunken border.
    setFixedHeight(fontMetrics().height() + 8);
    // The table and its viewport are both watched because their Resize and Move events shift where
    // the columns start on screen without any header signal.
    m_table->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { relayout(); });
    connect(m_table->horizontalHeader(), &QHeaderView::geometriesChanged, this,
            [this] { relayout(); });
    // Horizontal scrolling moves the columns without resizing them, so only this signal tells the
    // bar to follow.
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { relayout(); });
}

QLabel* GridTotalsBar::addTotal(int column, const QString& objectName, Look look,
                                const QString& widest) {
    auto* l = new QLabel(this);
    l->setObjectName(objectName);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (look == Look::Framed) {
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
    }
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    m_labels.push_back({column, l, look});
    // Widening only ever grows the column: if the widest text needs 60 pixels, a 50-pixel column
    // becomes 60 and a 90-pixel one stays as it is.
    if (!widest.isEmpty()) {
        const int need = neededWidth(l, widest);
        if (m_table->columnWidth(column) < need) m_table->setColumnWidth(column, need);
    }
    relayout();
    return l;
}

int GridTotalsBar::neededWidth(const QLabel* label, const QString& text) const {
    // The text, the frame and the inset the cells above keep.
    return label->fontMetrics().horizontalAdvance(text) + 2 * label->frameWidth() + 8;
}

QLabel* GridTotalsBar::addLabel(int column, const QString& objectName, Qt::Alignment alignment) {
    auto* l = new QLabel(this);
    l->setObjectName(objectName);
    l->setAlignment(alignment);
    m_labels.push_back({column, l, Look::Plain});
    relayout();
    return l;
}

QLabel* GridTotalsBar::addCaption(int column, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_captions.emplace_back(column, l);
    relayout();
    return l;
}

// Goes through global coordinates because the bar and the table's viewport are separate widgets
// with unrelated origins; the result is the column's left edge in the bar's own coordinates,
// already shifted by scrolling.
int GridTotalsBar::columnX(int column) const {
    const QPoint inViewport(m_table->columnViewportPosition(column), 0);
    return mapFromGlobal(m_table->viewport()->mapToGlobal(inViewport)).x();
}

void GridTotalsBar::relayout() {
    const int h = height();
    for (const Placed& p : m_labels) {
        // A negative viewport position means the column starts left of the visible area, so its
        // label is hidden rather than drawn off the bar.
        const bool shown =
            !m_table->isColumnHidden(p.column) && m_table->columnViewportPosition(p.column) >= 0;
        p.label->setVisible(shown);
        if (!shown) continue;
        const int right = columnX(p.column) + m_table->columnWidth(p.column);
        // Plain labels stop 3 pixels short of the column's right edge so their text lines up with
        // the cell text; framed ones fill the column.
        const int inset = p.look == Look::Framed ? 0 : 3;
        // Never fewer digits than the value has: a text wider than its column grows leftwards.
        const int w =
            qMax(m_table->columnWidth(p.column) - inset,
                 p.label->alignment() & Qt::AlignRight ? neededWidth(p.label, p.label->text()) : 0);
        // For a plain right-aligned label in a 100-pixel column whose text needs 120, w is 120 and
        // x is right - 3 - 120, so the label reaches 23 pixels into its left neighbour;
        // left-aligned labels just take the column width.
        if (p.look == Look::Framed)
            p.label->setGeometry(right - w, 1, w, h - 2);
        else
            p.label->setGeometry(right - inset - w, 0, w, h);
        // Each label is raised over its siblings in turn, so labels stay above the captions and
        // the last one placed is on top where two overlap.
        p.label->raise();
    }
    for (const auto& [column, label] : m_captions) {
        // The caption ends 6 pixels left of the column and is as wide as its size hint, so it is
        // never cut; the clamp at 0 keeps one under the first columns from starting off the bar.
        const int right = columnX(column) - 6;
        const int width = label->sizeHint().width();
        label->setGeometry(qMax(0, right - width), 1, width, h - 2);
    }
}

bool GridTotalsBar::event(QEvent* event) {
    // A label's text changed (its size hint with it): place it again.
    if (event->type() == QEvent::LayoutRequest) relayout();
    return QWidget::event(event);
}

bool GridTotalsBar::eventFilter(QObject* watched, QEvent* event) {
    // The filter only watches: returning the base result lets the table and viewport handle every
    // event as usual.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) relayout();
    return QWidget::eventFilter(watched, event);
}

void GridTotalsBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void GridTotalsBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    relayout();
}

}  // namespace quill::ui
