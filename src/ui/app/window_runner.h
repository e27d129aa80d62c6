#pragma once

#include <QDialog>

#include "ui/app/form_registry.h"

namespace quill::ui {

// Shows a window modally and waits until it is closed. A QDialog runs exec() and its result
// is returned; any other widget is shown application-modal and QDialog::Rejected is returned
// once it closes.
int execWindow(QWidget* window);

// The factory of a form for one mode: empty when neither the form nor a window for that mode of
// it is registered (the menu then says the entry is not available yet). A null mode: any mode.
FormFactory findFormFor(const QString& formName, const QString& mode);

// Creates the window registered under request.formName (nullptr when none is registered or
// the factory made none) and sets request.caption on it when that is given. A user whose menu
// rights do not reach the window's entry is told so and gets no window (nullptr).
QWidget* createWindow(app::Session& session, const FormRequest& request, QWidget* parent);

}  // namespace quill::ui
