#pragma once

#include <optional>

class QLabel;
class QLineEdit;
class QObject;
class QString;
class QWidget;

namespace quill::app {
class Session;
}

namespace quill::ui {

// The report form's range boxes that take codes other than accounts
// (reports::codeBoxLookup): a code that is found is put back as it is kept (with its name in
// `name` for gardens, grades and groups); one that is not found opens its list (the garden,
// grade or group lookup, or the find dialog over the vouchers) when `lookup` is set, and the
// choice goes into the box. Nothing chosen leaves the focus in the box and gives false.
// Receipt and letter numbers have no list: 0 is refused and the focus stays. These checks are
// made as the box is left by Enter (it has the focus); called from OK a code that is not found
// is left to the report's own checks.
// No value for a box this does not serve (accounts, or a box not shown).
std::optional<bool> resolveRangeCode(QWidget* form, app::Session& session,
                                     const QString& reportCode, QLineEdit* box, QLabel* name,
                                     bool lookup);

// The lot boxes Txt_ItemFrom/Txt_ItemTo (reports::itemBoxLookup): `watched` is checked when it
// is one of them and shown; an empty box stands for every lot. False when nothing was chosen.
bool resolveItemCode(QWidget* form, app::Session& session, const QString& reportCode,
                     QObject* watched, bool lookup);
// Both lot boxes, as OK checks them.
bool resolveItemCodes(QWidget* form, app::Session& session, const QString& reportCode);

}  // namespace quill::ui
