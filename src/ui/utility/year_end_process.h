#pragma once

// Year End Process (menu entry M612, registered as "YearEndProcess"): asks, asks which rate,
// writes the closing and opening stock vouchers and says what they hold.

#include <QWidget>

namespace quill::app {
class Session;
}

namespace quill::ui {

// Returns true when the vouchers were written.
bool runYearEndProcess(app::Session& session, QWidget* parent);

}  // namespace quill::ui
