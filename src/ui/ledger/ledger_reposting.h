#pragma once

// Ledger Reposting (menu entry M615, registered as "LedgerReposting"): asks first, rebuilds the
// ledger of the company signed into (all its years) while a progress dialog shows each step,
// and says how it ended. Cancelling the question changes nothing; a failure changes nothing.

#include <QWidget>

namespace quill::app {
class Session;
}

namespace quill::ui {

// Returns true when the ledger was rebuilt.
bool runLedgerReposting(app::Session& session, QWidget* parent);

}  // namespace quill::ui
