#include "ui/vouchers/purchase_quick_add.h"

namespace quill::ui {

// Provisional until the garden and grade windows exist: nothing is added.
std::optional<masters::Garden> quickAddGarden(QWidget*, app::Session&, const QString&) { return std::nullopt; }
std::optional<masters::Grade> quickAddGrade(QWidget*, app::Session&, const QString&) { return std::nullopt; }

}  // namespace quill::ui
