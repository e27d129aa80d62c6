#include "ui/app/form_registry.h"

#include <QHash>

namespace quill::ui {

namespace {
QHash<QString, FormFactory>& registry() {
    static QHash<QString, FormFactory> r;
    return r;
}
QHash<QString, FormFactory>& modeRegistry() {
    static QHash<QString, FormFactory> r;
    return r;
}
QString modeKey(const QString& formName, const QString& mode) { return formName + '\n' + mode; }
}  // namespace

bool registerFormMode(const QString& formName, const QString& mode, FormFactory factory) {
    modeRegistry().insert(modeKey(formName, mode), std::move(factory));
    return true;
}

bool registerForm(const QString& formName, FormFactory factory) {
    registry().insert(formName, std::move(factory));
    return true;
}

FormFactory findForm(const QString& formName) {
    FormFactory whole = registry().value(formName);
    bool panels = false;
    for (auto it = modeRegistry().cbegin(); it != modeRegistry().cend() && !panels; ++it)
        panels = it.key().startsWith(formName + '\n');
    if (!panels) return whole;
    return [formName, whole](app::Session& session, const FormRequest& request,
                             QWidget* parent) -> QWidget* {
        if (FormFactory panel = modeRegistry().value(modeKey(formName, request.mode)))
            return panel(session, request, parent);
        return whole ? whole(session, request, parent) : nullptr;
    };
}

}  // namespace quill::ui
