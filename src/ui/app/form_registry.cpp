#include "ui/app/form_registry.h"

#include <QHash>

namespace quill::ui {

namespace {
QHash<QString, FormFactory>& registry() {
    static QHash<QString, FormFactory> r;
    return r;
}
}  // namespace

bool registerForm(const QString& formName, FormFactory factory) {
    registry().insert(formName, std::move(factory));
    return true;
}

FormFactory findForm(const QString& formName) { return registry().value(formName); }

}  // namespace quill::ui
