/*
 * Keeps two process-wide tables of window factories: one keyed by form name, one keyed by form
 * name and mode. findFormFor returns the whole-form factory unless a mode factory exists for that
 * form. In that case it returns a wrapper that picks a factory when the window opens, from the
 * request's mode, falling back to the whole-form factory or to null.
 */
#include "ui/app/form_registry.h"

#include <QHash>

#include "ui/app/window_runner.h"

namespace quill::ui {

namespace {
// A form's factory; a factory registered for one mode of a form opens that mode instead.
QHash<QString, FormFactory>& registry() {
    // Function-local statics are built on first use, so registrations from other files' static
    // initialisers never meet an unconstructed table.
    static QHash<QString, FormFactory> r;
    return r;
}
QHash<QString, FormFactory>& modeRegistry() {
    static QHash<QString, FormFactory> r;
    return r;
}
// A newline joins form and mode, e.g. "frmx" and "CB" give "frmx\nCB".
QString modeKey(const QString& formName, const QString& mode) { return formName + '\n' + mode; }
}  // namespace

bool registerFormMode(const QString& formName, const QString& mode, FormFactory factory) {
    // A later registration with the same key replaces the earlier one; the true result exists only
    // so callers can register from a static initialiser.
    modeRegistry().insert(modeKey(formName, mode), std::move(factory));
    return true;
}

bool registerForm(const QString& formName, FormFactory factory) {
    registry().insert(formName, std::move(factory));
    return true;
}

FormFactory findForm(const QString& formName) { return findFormFor(formName, QString()); }

FormFactory findFormFor(const QString& formName, const QString& mode) {
    const FormFactory whole = registry().value(formName);
    bool panels = false;
    for (auto it = modeRegistry().cbegin(); it != modeRegistry().cend() && !panels; ++it)
        panels = mode.isNull() ? it.key().startsWith(formName + '\n')
                               : it.key() == modeKey(formName, mode);
    if (!panels) return whole;
    // The wrapper looks up request.mode at opening time, not the mode passed here.
    return [formName, whole](app::Session& session, const FormRequest& request,
                             QWidget* parent) -> QWidget* {
        if (const FormFactory panel = modeRegistry().value(modeKey(formName, request.mode)))
            return panel(session, request, parent);
        return whole ? whole(session, request, parent) : nullptr;
    };
}

}  // namespace quill::ui
