/*
 * Keeps a strip of bold, sunken labels and plain captions lined up under the columns of a
 * QTableWidget. Each label or caption is stored with its column index, and relayout works out
 * every geometry again from the table's current column positions and widths. The constructor
 * watches the table and its viewport for resize and move events. It also listens to the header's
 * resize and geometry signals and to the horizontal scroll bar, so any change that shifts columns
 * leads to a relayout. Positions pass through global coordinates because the bar and the table's
 * viewport are different widgets.
 */
#include "ui/vouchers/sales_totals_bar.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>

namespace quill::ui {

SalesTotalsBar::SalesTotalsBar(QTableWidget* table, QWidget* parent)
    : QWidget(parent), m_table(table) {
    // One line of text plus 8 pixels; relayout places boxes at y 1 with height h - 2, which leaves
    // a pixel above and below.
    setFixedHeight(fontMetrics().height() + 8);
    // Both the table and its viewport are watched, because a resize or move of either can shift
    // where the columns fall under the bar.
    m_table->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { relayout(); });
    connect(m_table->horizontalHeader(), &QHeaderView::geometriesChanged, this,
            [this] { relayout(); });
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { relayout(); });
}

QLabel* SalesTotalsBar::addLabel(int column, const QString& objectName) {
    auto* l = new QLabel(this);
    l->setObjectName(objectName);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    m_labels.emplace_back(column, l);
    // Placed at once, so a label added after the bar is shown lands under its column without
    // waiting for an event.
    relayout();
    return l;
}

QLabel* SalesTotalsBar::addCaption(int column, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_captions.emplace_back(column, l);
    relayout();
    return l;
}

// The column's left edge in viewport coordinates, mapped to bar coordinates through global ones;
// e.g. viewport at global x 110, bar at global x 100 and column at 40 give 50.
int SalesTotalsBar::columnX(int column) const {
    const QPoint inViewport(m_table->columnViewportPosition(column), 0);
    return mapFromGlobal(m_table->viewport()->mapToGlobal(inViewport)).x();
}

void SalesTotalsBar::relayout() {
    const int h = height();
    for (const auto& [column, label] : m_labels) {
        // A label is hidden when its column is hidden or starts left of the viewport's edge (a
        // negative position), so it never hangs off the table's left side.
        const bool shown =
            !m_table->isColumnHidden(column) && m_table->columnViewportPosition(column) >= 0;
        label->setVisible(shown);
        if (shown) label->setGeometry(columnX(column), 1, m_table->columnWidth(column), h - 2);
    }
    for (const auto& [column, label] : m_captions) {
        // A caption ends 6 pixels left of its column and is as wide as its text wants; e.g. column
        // at 50 and width 60 give right 44, and x is clamped from -16 to 0. Captions stay shown
        // even when their column is hidden.
        const int right = columnX(column) - 6;
        const int width = label->sizeHint().width();
        label->setGeometry(qMax(0, right - width), 1, width, h - 2);
    }
}

bool SalesTotalsBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) relayout();
    // The filter only watches; the event goes on unchanged.
    return QWidget::eventFilter(watched, event);
}

void SalesTotalsBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A change in the bar's own size or place changes the mapped x of every column.
    relayout();
}

void SalesTotalsBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    relayout();
}

}  // namespace quill::ui
