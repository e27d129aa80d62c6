#pragma once

// CodeMasterForm: what the small code masters (types, groups, gardens, grades) share: the
// list on the left (CodeList), a group box of entry boxes on the right with the button row
// under it, the checks that run when an entry box is left, and the message boxes.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "masters/outcome.h"
#include "ui/forms/record_form.h"
#include "ui/masters/code_list.h"

class QFocusEvent;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace quill::data {
class Database;
}

namespace quill::ui {

class CodeMasterForm : public RecordForm {
    Q_OBJECT

  public:
    ~CodeMasterForm() override;

    CodeList* list() const { return m_list; }

    // The window runs as a modal quick-add for a voucher: closing it does not open the
    // Masters menu.
    bool isQuickAdd() const { return m_quickAdd; }

    // The buttons of the window.
    virtual void add() = 0;
    void change();
    virtual void save() = 0;
    // Back to the stored record in browse mode (a quick-add closes instead).
    void cancel();
    // Deletes the list's current record after the question; the row that followed it (or
    // the last one) becomes current.
    void remove();

  protected:
    CodeMasterForm(app::Session& session, const QString& caption, const QString& boxTitle,
                   CodeSearch codeSearch, int codeWidthTwips, int nameWidthTwips, QWidget* parent);

    data::Database& db() const;

    // One line of the entry box: the caption on the left, the field (and an extra widget
    // such as a name label beside it). Returns the grid row.
    int addField(const QString& caption, QWidget* field, QWidget* extra = nullptr);
    QGridLayout* entryGrid() const { return m_grid; }
    QGroupBox* entryBox() const { return m_box; }
    QHBoxLayout* buttonRow() const { return m_buttons; }
    // The window's layout: the list and the entry box in one row; more may go below.
    QVBoxLayout* formLayout() const { return m_outer; }
    // The standard buttons in the order given, added to the button row.
    void addButtons(const std::vector<StandardButton>& which);
    // Add, Change, Save, Cancel, Delete and Exit wired to the window, the list wired to the
    // entry boxes, the Masters menu dropped on close.
    void addStandardButtons();
    // The list loaded, its first row shown, browse mode: the end of the construction.
    void showFirstInView();

    // Runs `check` when `box` loses the focus in ADD or CHANGE mode (not when the focus
    // goes to Cancel or Exit, or to another window). A check that refuses shows its
    // message and returns false; the focus then goes back to the box.
    void checkOnLeave(QWidget* box, std::function<bool()> check);
    // True right after a leave check refused (until the events of that moment are done):
    // a button pressed while the refusal is on screen does nothing.
    bool leaveJustRefused() const { return m_refused; }
    // Puts the focus on a box (its text selected) without running the check of the box
    // being left: the window itself sends the user there, after a refused save.
    void focusQuietly(QWidget* box);
    // Puts the focus on a box with its text selected.
    void focusBox(QLineEdit* box);

    // Messages titled with the caption unless a title is given.
    void inform(const QString& text, const QString& title = QString());
    void warn(const QString& text, const QString& title = QString());
    // A leave check's result: true when it passes, otherwise its message is shown.
    bool passes(const masters::Outcome& outcome);
    // A refused check or database refusal: information for checks, a critical box for a
    // record still in use (when `criticalWhenReferenced`), a warning otherwise.
    void showOutcome(const masters::Outcome& outcome, const QString& title = QString(),
                     bool criticalWhenReferenced = false);

    // The rows of the list from the database.
    virtual std::vector<CodeRow> loadRows() = 0;
    // Shows the list's current row in the entry boxes (nothing: empties them).
    virtual void showCurrent() = 0;

    // Reloads the list; the row of `key` becomes current (the last row when `key` is
    // absent or 0 and `lastWhenAbsent` is set, otherwise the first row).
    void reloadList(qint64 key, bool lastWhenAbsent = false);
    // The entry mode and the browse mode of these windows (AddMode/ViewMode plus the list's
    // search box, which only shows text).
    void enterEntryMode(const QString& mode);
    void enterViewMode();
    // Runs at the end of enterEntryMode() and enterViewMode().
    virtual void modeEntered() {}
    // Browse mode on the shown record, the list reloaded.
    void reshowInView();
    // Browse mode on the list's last row, the list reloaded.
    void showLastInView();

    // The key of the shown record (0: none).
    virtual qint64 shownKey() const = 0;
    // The box Change puts the focus in.
    virtual QLineEdit* changeFocus() const = 0;
    // Whether the shown record may be changed (a refusal shows its message).
    virtual bool changeAllowed() { return true; }
    // Whether the record may be deleted, before the question (a refusal shows its message).
    virtual bool deleteAllowed(qint64 /*key*/) { return true; }
    virtual QString deleteQuestion() const = 0;
    // The core delete of one record.
    virtual masters::Outcome deleteRecord(qint64 key) = 0;
    // A delete the database refused.
    virtual void showDeleteRefusal(const masters::Outcome& outcome) { showOutcome(outcome); }

    void setQuickAdd(bool on) { m_quickAdd = on; }
    // The menu dropped open when the window closes ("M1" Masters); empty: none.
    void setMenuOnClose(const QString& menuName) { m_menuOnClose = menuName; }
    virtual bool dropsMenuOnClose() const { return !m_quickAdd && !m_menuOnClose.isEmpty(); }

    void closeEvent(QCloseEvent* event) override;

  private:
    void boxLeft(QWidget* box, QFocusEvent* event);
    bool leaveCheckApplies(QWidget* box, QWidget* newFocus, Qt::FocusReason reason) const;

    CodeList* m_list;
    QGroupBox* m_box;
    QGridLayout* m_grid;
    QHBoxLayout* m_buttons;
    QVBoxLayout* m_outer;
    QHash<QWidget*, std::function<bool()>> m_leaveChecks;
    QList<QPointer<QObject>> m_watchers;
    bool m_checking = false;
    bool m_refused = false;
    bool m_quickAdd = false;
    QString m_menuOnClose;
};

}  // namespace quill::ui
