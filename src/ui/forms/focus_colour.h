#pragma once

#include <QColor>

namespace quill::ui {

// Colour of the control that has the focus.
inline QColor focusColor() { return QColor(187, 175, 243); }

}  // namespace quill::ui
