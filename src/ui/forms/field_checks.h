#pragma once

// FieldChecks: the checks a master window runs when the focus leaves one of its boxes.
//
//   m_checks = new FieldChecks(this);                 // this: the RecordForm
//   m_checks->add(txtGroup, [this] { return checkGroup(); });
//
// A check runs when the box loses the focus while the window is in entry mode (Add or
// Change); when it refuses, the focus goes back to the box. Leaving for the window's Cancel
// or Exit button (or a control marked with the dynamic property "quillSkipsChecks") runs no
// check, and neither does the focus going to another window (a lookup dialog the check itself
// opened, a list's pop-up). While the window fills its boxes it suspends the checks.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace quill::ui {

class RecordForm;

class FieldChecks : public QObject {
    Q_OBJECT

  public:
    using Check = std::function<bool()>;
    using Action = std::function<void()>;

    explicit FieldChecks(RecordForm* form);

    // `left` runs after the check passed when the focus really left the box (not when Save
    // runs the checks).
    void add(QWidget* box, Check check, Action left = {});
    // Runs the check of one box now (Enter handlers, Save). True when it passes or the box
    // has none. A box whose check refused on leaving and that still holds the same text is
    // refused again without asking twice (Save pressed with the mouse right after).
    bool run(QWidget* box);
    // Runs the checks of every visible, enabled box in the order they were added; stops at
    // the first refusal with the focus on that box.
    bool runAll();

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
    bool m_suspended = false;
    int m_checking = 0;
    QPointer<QWidget> m_refused;
    QString m_refusedText;
};

}  // namespace quill::ui
