#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace quill::app {
class Session;
}

namespace quill::ui {

// What a menu entry asks of the window it opens: the mode text it sets before opening
// (Util_Mode, Comp_Mode, Report_Code, Vch_Sign + Vch_Book as "CB", "DC", ..., Chg_Pwd as
// "CHANGE"/"CREATE") and a caption to set after opening, if any.
struct FormRequest {
    QString formName;  // e.g. "FrmAcct"
    QString mode;
    QString caption;
};

// Creates the window. A QDialog is shown modally by the caller; any other widget becomes
// a maximised child of the main window's MDI area.
using FormFactory =
    std::function<QWidget*(app::Session& session, const FormRequest& request, QWidget* parent)>;

// Windows register themselves from their own .cpp file:
//   static const bool registered = quill::ui::registerForm("FrmAcct", factory);
bool registerForm(const QString& formName, FormFactory factory);
// A window for one mode of a form only (a panel of a form of several panels). It opens that mode
// in place of the window registered for the whole form, which keeps the other modes.
bool registerFormMode(const QString& formName, const QString& mode, FormFactory factory);
// Empty function when no window of that name exists (yet).
FormFactory findForm(const QString& formName);

}  // namespace quill::ui
