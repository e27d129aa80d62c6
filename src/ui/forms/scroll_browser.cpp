/*
 * Holds the codes of the records in browsing order and a zero-based index into them, and mirrors
 * that index into the scroll bar, the position label and the navigation buttons. Every move
 * (setCodes, moveToCode, moveToPosition and the four step helpers) ends in apply(), which clamps
 * the index, updates the controls and emits currentChanged. Moves the user asks for (a scroll bar
 * change, a button click, go()) also emit browsed. m_active gates user input and button updates;
 * m_moving keeps apply()'s own scroll bar update from counting as a user move.
 */
#include "ui/forms/scroll_browser.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "ui/forms/record_form.h"  // positionText

namespace quill::ui {

ScrollBrowser::ScrollBrowser(const Controls& controls, QObject* parent)
    : QObject(parent), m_c(controls) {
    if (m_c.scrollBar) {
        // Steps of 1 make each click on the bar's arrows or track move exactly one record.
        m_c.scrollBar->setSingleStep(1);
        m_c.scrollBar->setPageStep(1);
        connect(m_c.scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
            // apply() sets m_moving while it sets the value, so its own setValue is not taken for
            // a user move that re-runs moveToPosition and emits browsed.
            if (m_moving || !m_active) return;
            moveToPosition(value);
            emit browsed();
        });
    }
    auto button = [this](QPushButton* b, RecordForm::Navigate where) {
        if (!b) return;
        connect(b, &QPushButton::clicked, this, [this, where] {
            if (m_active) go(where);
        });
    };
    button(m_c.first, RecordForm::Navigate::First);
    button(m_c.previous, RecordForm::Navigate::Previous);
    button(m_c.next, RecordForm::Navigate::Next);
    button(m_c.last, RecordForm::Navigate::Last);
}

void ScrollBrowser::setCodes(std::vector<qint64> codes, qint64 code) {
    m_codes = std::move(codes);
    const auto it = std::find(m_codes.begin(), m_codes.end(), code);
    // With codes {5, 8, 12}, code 8 gives index 1, and code 0 or 99 gives index 2 (the last). An
    // empty list gives -1, so there is no current record.
    const int index = it != m_codes.end() ? int(it - m_codes.begin()) : count() - 1;
    apply(index);
}

bool ScrollBrowser::moveToCode(qint64 code) {
    const auto it = std::find(m_codes.begin(), m_codes.end(), code);
    if (it == m_codes.end()) return false;
    apply(int(it - m_codes.begin()));
    return true;
}

void ScrollBrowser::moveToPosition(int position) {
    if (m_codes.empty()) return;
    // Clamping makes previous() on the first record and next() on the last land where they are:
    // with 10 codes, position 11 becomes 10, which is index 9. An empty list emits nothing.
    apply(std::clamp(position, 1, count()) - 1);
}

void ScrollBrowser::first() { moveToPosition(1); }
void ScrollBrowser::previous() { moveToPosition(position() - 1); }
void ScrollBrowser::next() { moveToPosition(position() + 1); }
void ScrollBrowser::last() { moveToPosition(count()); }

void ScrollBrowser::apply(int index) {
    m_index = m_codes.empty() ? -1 : std::clamp(index, 0, count() - 1);
    m_moving = true;
    if (m_c.scrollBar) {
        // An empty list sets the range 0..0 with value 0; otherwise the range is 1..count.
        m_c.scrollBar->setRange(m_codes.empty() ? 0 : 1, std::max(count(), 0));
        m_c.scrollBar->setValue(position());
    }
    m_moving = false;
    if (m_c.position)
        m_c.position->setText(hasCurrent() ? positionText(position(), count()) : QString());
    updateButtons();
    // Emitted on every apply, even when the index did not change.
    emit currentChanged(currentCode());
}

void ScrollBrowser::go(RecordForm::Navigate where) {
    switch (where) {
        case RecordForm::Navigate::First:
            first();
            break;
        case RecordForm::Navigate::Previous:
            previous();
            break;
        case RecordForm::Navigate::Next:
            next();
            break;
        case RecordForm::Navigate::Last:
            last();
            break;
    }
    emit browsed();
}

qint64 ScrollBrowser::codeAfter(qint64 code) const {
    // Compares values, not list positions: with {5, 8, 12}, code 8 gives 12 and code 12 gives 0.
    for (qint64 c : m_codes)
        if (c > code) return c;
    return 0;
}

void ScrollBrowser::showNewPosition() {
    if (m_c.position) m_c.position->setText(newPositionText(count()));
}

void ScrollBrowser::setActive(bool on) {
    m_active = on;
    // Switching off leaves the buttons as the window set them; switching on recomputes them from
    // the position.
    if (on) updateButtons();
}

void ScrollBrowser::updateButtons() {
    // With follow-ends off, as in the voucher windows, this changes nothing.
    if (!m_active || !m_followEnds) return;
    const bool any = hasCurrent();
    const bool atStart = !any || m_index == 0;
    // With 3 codes and index 0, First and Previous are disabled and Next and Last are enabled.
    // With one record or none, all four are off and the scroll bar is disabled.
    const bool atEnd = !any || m_index == count() - 1;
    if (m_c.first) m_c.first->setEnabled(!atStart);
    if (m_c.previous) m_c.previous->setEnabled(!atStart);
    if (m_c.next) m_c.next->setEnabled(!atEnd);
    if (m_c.last) m_c.last->setEnabled(!atEnd);
    if (m_c.scrollBar) m_c.scrollBar->setEnabled(count() > 1);
}

}  // namespace quill::ui
