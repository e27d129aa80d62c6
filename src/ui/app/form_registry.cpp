#include "ui/app/form_registry.h"

#include <QHash>

namespace quill::ui {

namespace {
// A factory and when it was registered: of a whole form and a panel of it, the later one wins.
struct Registration {
    FormFactory factory;
    quint64 order = 0;
};
quint64 nextOrder() {
    static quint64 order = 0;
    return ++order;
}
QHash<QString, Registration>& registry() {
    static QHash<QString, Registration> r;
    return r;
}
QHash<QString, Registration>& modeRegistry() {
    static QHash<QString, Registration> r;
    return r;
}
QString modeKey(const QString& formName, const QString& mode) { return formName + '\n' + mode; }
}  // namespace

bool registerFormMode(const QString& formName, const QString& mode, FormFactory factory) {
    modeRegistry().insert(modeKey(formName, mode), {std::move(factory), nextOrder()});
    return true;
}

bool registerForm(const QString& formName, FormFactory factory) {
    registry().insert(formName, {std::move(factory), nextOrder()});
    return true;
}

FormFactory findForm(const QString& formName) {
    const Registration whole = registry().value(formName);
    bool panels = false;
    for (auto it = modeRegistry().cbegin(); it != modeRegistry().cend() && !panels; ++it)
        panels = it.key().startsWith(formName + '\n');
    if (!panels) return whole.factory;
    return [formName, whole](app::Session& session, const FormRequest& request,
                             QWidget* parent) -> QWidget* {
        const Registration panel = modeRegistry().value(modeKey(formName, request.mode));
        if (panel.factory && (!whole.factory || panel.order > whole.order))
            return panel.factory(session, request, parent);
        return whole.factory ? whole.factory(session, request, parent) : nullptr;
    };
}

}  // namespace quill::ui
