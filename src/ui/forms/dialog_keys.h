#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace quill::ui {

// Enter on a button of `dialog` that has the focus presses it (when enabled); true when the
// focus was on such a button, so the key is used.
inline bool pressFocusedButton(QWidget* dialog) {
    auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (!b || !dialog->isAncestorOf(b)) return false;
    if (b->isEnabled()) b->click();
    return true;
}

}  // namespace quill::ui
