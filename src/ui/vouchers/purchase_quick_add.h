#pragma once

// Adding a garden or grade from a purchase line whose typed short name or code is not in
// the master: the garden/grade master's own quick-add dialog, started with the typed text.

#include <QString>
#include <optional>

#include "masters/gardens.h"
#include "masters/grades.h"

class QWidget;

namespace quill::app {
class Session;
}

namespace quill::ui {

// The garden added, or nothing when the user cancelled.
std::optional<masters::Garden> quickAddGarden(QWidget* parent, app::Session& session,
                                              const QString& typedShortName);
// The grade added, or nothing when the user cancelled.
std::optional<masters::Grade> quickAddGrade(QWidget* parent, app::Session& session,
                                            const QString& typedCode);

}  // namespace quill::ui
