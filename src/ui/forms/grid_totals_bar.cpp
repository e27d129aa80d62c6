#include "ui/forms/grid_totals_bar.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>

namespace quill::ui {

GridTotalsBar::GridTotalsBar(QTableWidget* table, QWidget* parent)
    : QWidget(parent), m_table(table) {
    setFixedHeight(fontMetrics().height() + 8);
    m_table->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { relayout(); });
    connect(m_table->horizontalHeader(), &QHeaderView::geometriesChanged, this,
            [this] { relayout(); });
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { relayout(); });
}

QLabel* GridTotalsBar::addTotal(int column, const QString& objectName, Look look) {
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
    relayout();
    return l;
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

int GridTotalsBar::columnX(int column) const {
    const QPoint inViewport(m_table->columnViewportPosition(column), 0);
    return mapFromGlobal(m_table->viewport()->mapToGlobal(inViewport)).x();
}

void GridTotalsBar::relayout() {
    const int h = height();
    for (const Placed& p : m_labels) {
        const bool shown =
            !m_table->isColumnHidden(p.column) && m_table->columnViewportPosition(p.column) >= 0;
        p.label->setVisible(shown);
        if (!shown) continue;
        const int x = columnX(p.column);
        const int w = m_table->columnWidth(p.column);
        if (p.look == Look::Framed)
            p.label->setGeometry(x, 1, w, h - 2);
        else
            p.label->setGeometry(x, 0, w - 3, h);
    }
    for (const auto& [column, label] : m_captions) {
        const int right = columnX(column) - 6;
        const int width = label->sizeHint().width();
        label->setGeometry(qMax(0, right - width), 1, width, h - 2);
    }
}

bool GridTotalsBar::eventFilter(QObject* watched, QEvent* event) {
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
