#pragma once

// FieldChecks: the checks a window runs when the focus leaves one of its boxes (the design's
// Validate), for the masters and the vouchers alike.
//
//   m_checks = new FieldChecks(this);                 // this: the RecordForm
//   m_checks->add(txtGroup, [this] { return checkGroup(); });
//
// A check runs when the box loses the focus while the window is in entry mode (Add or
// Change); when it refuses, the focus goes back to the box with its text selected (a date
// box's first part). Leaving for the window's Cancel or Exit button (or a control marked with
// the dynamic property "quillSkipsChecks") runs no check, and neither does the focus going to
// another window (a lookup dialog the check itself opened, a list's pop-up). While the window
// fills its boxes it suspends the checks.
//
// With setLeave(Leave::WhenChanged) (the vouchers) leaving a box checks it only when its value
// differs from the value last accepted: acceptAll() takes the values the window has just
// filled in, a passed check takes its box's value. enter() is Enter on a box: its check runs
// even for an unchanged value, and the focus moves on only when it passes. runPending()
// (Save) runs the checks of the boxes still changed.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QDateEdit;
class QWidget;

namespace quill::app {
struct LoginInfo;
}

namespace quill::ui {

class RecordForm;

// Focuses a box the user must type again: a text box with its whole text selected, a date
// box on its first part (so that typing replaces the day), a spin box selected whole.
void focusBox(QWidget* box);

// The date of `box` must lie within the signed-in year; otherwise "<what> Must Be Within The
// Year dd-MM-yyyy To dd-MM-yyyy" (information, titled with the form's caption) and false.
bool checkDateInYear(RecordForm* form, const QDateEdit* box, const app::LoginInfo& login,
                     const QString& what);

class FieldChecks : public QObject {
    Q_OBJECT

  public:
    using Check = std::function<bool()>;
    using Action = std::function<void()>;
    enum class Leave { Always, WhenChanged };

    explicit FieldChecks(RecordForm* form);

    // `left` runs after the check passed when the focus really left the box (not when Save
    // runs the checks).
    void add(QWidget* box, Check check, Action left = {});
    void setLeave(Leave leave) { m_leave = leave; }

    // Runs the check of one box now (Enter handlers, Save). True when it passes or the box
    // has none. A box whose check refused on leaving and that still holds the same text is
    // refused again without asking twice (Save pressed with the mouse right after).
    bool run(QWidget* box);
    // Runs the checks of every visible, enabled box in the order they were added; stops at
    // the first refusal with the focus on that box.
    bool runAll();

    // The checked box that is `w` or holds it (a date box's own line edit); null when none.
    QWidget* boxOf(QWidget* w) const;
    // Enter on a checked box: the check runs; passed, the focus moves to the next control,
    // refused, it stays on the box. False when `box` has no check.
    bool enter(QWidget* box);
    // The boxes' present values count as accepted.
    void acceptAll();
    // True when the box's value differs from the value last accepted.
    bool isPending(QWidget* box) const;
    // Runs the checks of the visible, enabled boxes still pending, in the order they were
    // added; stops at the first refusal with the focus on that box.
    bool runPending();

    void setSuspended(bool on) {
        m_suspended = on;
        if (on) m_refused = nullptr;
    }
    bool suspended() const { return m_suspended; }
    bool isChecking() const { return m_checking > 0; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool skipsChecks(const QWidget* newFocus) const;
    void refocus(QWidget* box);

    RecordForm* m_form;
    std::vector<QPointer<QWidget>> m_order;
    QHash<QWidget*, Check> m_checks;
    QHash<QWidget*, Action> m_left;
    QHash<QWidget*, QString> m_accepted;
    Leave m_leave = Leave::Always;
    bool m_suspended = false;
    int m_checking = 0;
    int m_entering = 0;
    QPointer<QWidget> m_refused;
    QString m_refusedText;
};

}  // namespace quill::ui
