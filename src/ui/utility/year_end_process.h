#pragma once

// Year End Process (menu entry M612, registered as "YearEndProcess"): asks, asks which rate,
// writes the closing and opening stock vouchers and says what they hold; then offers the
// administrator to lock the closed year.

#include <QWidget>

namespace quill::app {
class Session;
}

namespace quill::ui {

// Returns true when the vouchers were written.
bool runYearEndProcess(app::Session& session, QWidget* parent);

// After a year end: asks the administrator (No the default) whether to lock the books up to
// the year's last day, and locks them on Yes. Asks nothing of another user or when the year is
// locked already. True when the books were locked.
bool offerToLockTheYear(app::Session& session, QWidget* parent);

}  // namespace quill::ui
