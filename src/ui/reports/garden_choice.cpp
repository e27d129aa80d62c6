/*
 * Checks the garden typed in a report box. A name found in the garden master replaces the text;
 * any other text opens the GARDEN code help, whose choice fills the box.
 */
#include "ui/reports/garden_choice.h"

#include <QCheckBox>
#include <QLineEdit>

#include "app/session.h"
#include "reports/trade_summaries.h"
#include "ui/forms/lookup.h"

namespace quill::ui {

bool chooseGardenByName(QWidget* form, app::Session& session, QLineEdit* box,
                        const QCheckBox* allGardens) {
    if (!box || (allGardens && allGardens->isChecked())) return true;
    const QString text = box->text().trimmed();
    if (text.isEmpty()) return true;
    if (const auto found = reports::gardenByName(session.db(), text)) {
        box->setText(found->name);
        return true;
    }
    // Reached only for non-empty text that names no garden, and only when All Garden is not
    // ticked.
    const HelpResult h = showCodeHelp(form, session, QStringLiteral("GARDEN"));
    form->window()->activateWindow();  // back from the list
    if (!h.chosen()) {
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    box->setText(h.Help_Text.trimmed());
    return true;
}

}  // namespace quill::ui
