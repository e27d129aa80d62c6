#pragma once

// Parts the voucher windows share: boxes, captions and names measured in twips, typed dates,
// the browsing row and the row of entry buttons, a core call whose database failure is told,
// the account a code box names (or the one chosen from its list), the garden and grade of a
// new lot (found, added on Yes, or chosen from the list), and a core save's result as the
// window hands it back.

#include <QDate>
#include <QList>
#include <QString>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

#include "app/session.h"
#include "data/database.h"
#include "masters/gardens.h"
#include "masters/grades.h"
#include "ui/app/form_registry.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/forms/voucher_form.h"

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QWidget;

namespace quill::app {
class Session;
struct LoginInfo;
}  // namespace quill::app

namespace quill::ui {

class GridEditor;
class RecordForm;

// A box of at most `maxLength` characters, `widthTwips` wide.
QLineEdit* twipsBox(const QString& name, int maxLength, int widthTwips, QWidget* parent);
// A group titled `title`, named `name`.
QGroupBox* namedGroup(const QString& title, const QString& name, QWidget* parent);
// The grid of a group's boxes: `horizontalSpacing` pixels apart across, 6 down.
QGridLayout* groupGrid(QWidget* group, int horizontalSpacing = 8);
// A caption standing right-aligned before its box.
QLabel* rightCaption(const QString& text, QWidget* parent);
// The sunken label showing the name of what a code box holds.
QLabel* sunkenName(const QString& name, QWidget* parent, int widthTwips = 3000);
// Widgets side by side from the left, `spacing` pixels apart, the rest of the room after them
// (unless not `stretch`).
QWidget* sideBySide(QWidget* parent, std::initializer_list<QWidget*> widgets, int spacing = 6,
                    bool stretch = true);
// Each widget followed by the next on Tab.
void chainTabOrder(const QList<QWidget*>& chain);

// A typed date as the windows show it ("dd-MM-yyyy"; empty for none) and read it back
// (also "d-M-yyyy", "dd/MM/yyyy", "d/M/yyyy" and "ddMMyyyy"; invalid when none fits).
QString dateText(const QDate& date);
QDate typedDate(const QString& text);
// The date a box shows as the window wrote it ("dd-MM-yyyy" only; invalid otherwise).
QDate shownDate(const QLineEdit* box);

// The date a new voucher starts with: today within the year, else the year's last day.
QDate dateInYear(const app::LoginInfo& login, const QDate& today);

// First, the scroll bar, Last and the position label Lbl_ScanCode, in one row.
struct BrowseRow {
    QHBoxLayout* layout = nullptr;
    QScrollBar* scan = nullptr;
    QLabel* position = nullptr;
};
BrowseRow buildBrowseRow(RecordForm* form);
// Add, Change, Save, Cancel, Delete, Find and Exit centred in one row, each 1300 twips at least.
QHBoxLayout* buildEntryButtons(RecordForm* form);

// The lot windows' one row under the grid (sales, the stock vouchers): Add, Change, Save,
// Cancel, Delete, Find and Exit (1150 twips each), `own` buttons after them, then First, the
// scroll bar, Last and the position label Lbl_Record.
struct ButtonRow {
    QWidget* widget = nullptr;
    QHBoxLayout* layout = nullptr;
    QScrollBar* scan = nullptr;
    QLabel* position = nullptr;
};
ButtonRow buildButtonRow(RecordForm* form, const QList<QPushButton*>& own = {});

// The grid filled with `rows` (no row at all when there are none).
void loadGridRows(GridEditor* grid, const QList<QStringList>& rows);

// Registers the window class W under its form name, made with the session and the parent.
template <class W>
bool registerWindow(const QString& formName) {
    return registerForm(formName,
                        [](app::Session& session, const FormRequest&, QWidget* parent) -> QWidget* {
                            return new W(session, parent);
                        });
}

// Runs a call of the core; a database failure is told in a warning box and gives false.
template <class F>
bool coreCall(QWidget* window, const QString& title, F&& call) {
    try {
        call();
        return true;
    } catch (const data::DbError& e) {
        Messages::warning(window, title, e.message());
        return false;
    }
}

// Loads a stored voucher through the core's `load(db, Co_Code, Co_Year, args...)` of the
// signed-in company and year into `found`; false when a database failure (told; `found` left as
// it was) or nothing was found.
template <class T, class Load, class... Args>
bool loadOfYear(QWidget* window, const QString& title, app::Session& session,
                std::optional<T>& found, Load load, const Args&... args) {
    const app::LoginInfo& login = session.login();
    return coreCall(window, title,
                    [&] { found = load(session.db(), login.Co_Code, login.Co_Year, args...); }) &&
           found.has_value();
}

// A shown number typed: refused with "Duplicate Entry" when `taken()` finds another voucher
// of the year with it (a database failure is told and refuses it too).
template <class Taken>
bool numberFree(QWidget* window, const QString& title, Taken taken) {
    bool isTaken = false;
    if (!coreCall(window, title, [&] { isTaken = taken(); })) return false;
    if (isTaken) Messages::information(window, title, QStringLiteral("Duplicate Entry"));
    return !isTaken;
}
// The same through the core's `taken(db, Co_Code, Co_Year, vch, except)` of the signed-in
// company and year (`except`: the voucher being changed).
template <class Taken>
bool numberFreeInYear(QWidget* window, const QString& title, app::Session& session, Taken taken,
                      const QString& vch, qint64 except) {
    const app::LoginInfo& login = session.login();
    return numberFree(window, title, [&] {
        return taken(session.db(), login.Co_Code, login.Co_Year, vch, except);
    });
}

// The account `code` names when the books hold one (of `type` unless `anyType`); else the
// `helpMode` list ("ACCOUNT", or "FIXACCT" with the type) is opened and the account chosen
// there is given. Nothing chosen, or a database failure (told), gives nothing.
std::optional<HelpResult> accountOrChosen(QWidget* window, app::Session& session, qint64 code,
                                          const QString& helpMode, int type = 0,
                                          bool anyType = false);

// The name of a stored voucher's account: empty for none, "### Not Found ###" when the books
// no longer hold it (or cannot be read).
QString storedAccountName(app::Session& session, qint64 code);

// The garden (or grade) typed as a new lot's: found in its master; not found, the question
// names it and Yes opens the master's quick-add (menu entry M104, M105), No the list. Nothing
// found, added or chosen (or a database failure, told) gives nothing.
std::optional<masters::Garden> gardenOrNew(QWidget* window, app::Session& session,
                                           const QString& typed);
std::optional<masters::Grade> gradeOrNew(QWidget* window, app::Session& session,
                                         const QString& typed);

// What a window's core save hands back, from the core's result of a save.
template <class Result>
VoucherSaved savedFrom(const Result& result, qint64 serial) {
    VoucherSaved saved;
    if (!result.ok()) {
        saved.refusal = *result.error;
        return saved;
    }
    saved.serial = serial;
    if constexpr (requires { result.notices; }) saved.notices = result.notices;
    return saved;
}

}  // namespace quill::ui
