/*
 * Runs per-box validation callbacks when the focus leaves a box in entry mode, on Enter, and in
 * bulk on Save. Each registered box keeps its check, an optional after-leave action and the text
 * last accepted. m_order keeps the order of registration for runAll, runPending and acceptAll. The
 * event filter on each box decides whether a check runs. A refusal records the box and its text
 * and queues the focus back to it. Counters for a check or Enter in progress make the filter
 * ignore focus moves the checks themselves cause, such as message boxes or moving on to the next
 * control.
 */
#include "ui/forms/field_checks.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "app/login_info.h"
#include "ui/forms/messages.h"
#include "ui/forms/record_form.h"

namespace quill::ui {

namespace {

// What a box holds, to tell whether it changed since it was accepted.
QString valueOf(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* d = qobject_cast<const QDateTimeEdit*>(w)) return d->text();
    // Index and text together, so a change of either one marks the box as changed.
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return QString::number(c->currentIndex()) + QLatin1Char('|') + c->currentText();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text();
    return QString();
}

}  // namespace

void focusBox(QWidget* box) {
    if (!box) return;
    box->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        e->selectAll();
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(box)) {
        // Typing goes on from the first part, as when the box is entered by Tab.
        if (d->sectionCount() > 0) {
            d->setCurrentSectionIndex(0);
            d->setSelectedSection(d->sectionAt(0));
        }
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(box)) {
        s->selectAll();
    } else if (auto* c = qobject_cast<QComboBox*>(box)) {
        if (c->lineEdit()) c->lineEdit()->selectAll();
    }
}

bool checkDateInYear(RecordForm* form, const QDateEdit* box, const app::LoginInfo& login,
                     const QString& what) {
    const QDate d = box->date();
    // An invalid opening or closing date leaves that side of the year open, so with neither set
    // every date passes.
    if ((!login.Op_Date.isValid() || d >= login.Op_Date) &&
        (!login.Cl_Date.isValid() || d <= login.Cl_Date))
        return true;
    const QString format = QStringLiteral("dd-MM-yyyy");
    Messages::information(
        form, form->caption(),
        QStringLiteral("%1 Must Be Within The Year %2 To %3")
            .arg(what, login.Op_Date.toString(format), login.Cl_Date.toString(format)));
    return false;
}

FieldChecks::FieldChecks(RecordForm* form) : QObject(form), m_form(form) {}

void FieldChecks::add(QWidget* box, Check check, Action left) {
    // m_order holds guarded pointers, so the loops skip a box destroyed later instead of using it.
    m_order.emplace_back(box);
    m_checks.insert(box, std::move(check));
    if (left) m_left.insert(box, std::move(left));
    // The value at registration counts as accepted, so under Leave::WhenChanged an untouched box
    // is not checked on leaving.
    m_accepted.insert(box, valueOf(box));
    box->installEventFilter(this);
}

bool FieldChecks::run(QWidget* box) {
    const auto it = m_checks.constFind(box);
    if (it == m_checks.constEnd()) return true;
    // An empty check always passes and only records the present value as accepted.
    if (!it.value()) {
        m_accepted[box] = valueOf(box);
        return true;
    }
    // This skips calling the check, and with it its message. The memory is cleared by a passing
    // check, by enter, by a new leave, by suspension and by acceptAll.
    if (m_refused == box && valueOf(box) == m_refusedText) return false;
    // While m_checking is above zero the filter ignores focus changes the check causes, such as a
    // message box taking the focus.
    ++m_checking;
    const bool ok = it.value()();
    --m_checking;
    // A refusal leaves the accepted value as it was, so the box stays pending for runPending.
    if (ok) {
        if (m_refused == box) m_refused = nullptr;
        m_accepted[box] = valueOf(box);
    }
    return ok;
}

bool FieldChecks::runAll() {
    for (const QPointer<QWidget>& box : m_order) {
        // Destroyed, hidden or disabled boxes are passed over, so no check can stop on a box the
        // clerk cannot reach.
        if (!box || !box->isVisibleTo(m_form) || !box->isEnabled()) continue;
        if (!run(box)) {
            focusBox(box);
            return false;
        }
    }
    return true;
}

QWidget* FieldChecks::boxOf(QWidget* w) const {
    // Walks up the parents from w until the form, so a date box's inner line edit maps to the date
    // box.
    for (QWidget* p = w; p && p != m_form; p = p->parentWidget())
        if (m_checks.contains(p)) return p;
    return nullptr;
}

bool FieldChecks::enter(QWidget* box) {
    if (!m_checks.contains(box)) return false;
    // Clearing the memory first makes run call the check even though the text has not changed.
    if (m_refused == box) m_refused = nullptr;  // Enter asks again
    if (!run(box)) {
        if (box->isEnabled() && box->isVisible()) focusBox(box);
        // True even on refusal: the key has been used either way.
        return true;
    }
    // The check has run: moving on does not run it again.
    ++m_entering;
    // m_entering keeps the filter from checking this box again as focusNextControl takes the focus
    // from it.
    m_form->focusNextControl();
    --m_entering;
    return true;
}

void FieldChecks::acceptAll() {
    for (const QPointer<QWidget>& box : m_order)
        if (box) m_accepted[box] = valueOf(box);
    m_refused = nullptr;
}

bool FieldChecks::isPending(QWidget* box) const {
    return m_checks.contains(box) && valueOf(box) != m_accepted.value(box);
}

bool FieldChecks::runPending() {
    for (const QPointer<QWidget>& box : m_order) {
        if (!box || !box->isVisibleTo(m_form) || !box->isEnabled() || !isPending(box)) continue;
        if (!run(box)) {
            focusBox(box);
            return false;
        }
    }
    return true;
}

bool FieldChecks::skipsChecks(const QWidget* w) const {
    if (!w) return false;
    if (w->property("quillSkipsChecks").toBool()) return true;
    const QString n = w->objectName();
    return n == QLatin1String("Cmd_Cancel") || n == QLatin1String("Cmd_Exit");
}

void FieldChecks::refocus(QWidget* box) {
    QPointer<QWidget> guard(box);
    // The zero-time timer puts the focus back only after Qt has finished moving it, which would
    // otherwise undo the change. The guard and the entry-mode test skip a box destroyed, or a form
    // that left entry mode, in the meantime.
    QTimer::singleShot(0, this, [this, guard] {
        if (guard && m_form->isEntryMode() && guard->isVisible()) focusBox(guard);
    });
}

bool FieldChecks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut) return QObject::eventFilter(watched, event);
    auto* box = qobject_cast<QWidget*>(watched);
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // The filter only watches: it returns false throughout, so the box always receives its
    // FocusOut.
    if (!box || m_suspended || m_checking > 0 || m_entering > 0 || !m_form->isEntryMode())
        return false;
    // Losing the focus to another window becoming active or to a pop-up list is not treated as
    // leaving the box.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    QWidget* next = QApplication::focusWidget();
    if (next && next->window() != m_form->window()) return false;
    if (skipsChecks(next)) return false;
    if (m_leave == Leave::WhenChanged && !isPending(box)) return false;
    if (m_refused == box) m_refused = nullptr;  // a box left again is checked again
    if (!run(box)) {
        // Recorded so that an immediate run of this box with the same text, such as Save clicked
        // with the mouse, refuses without a second message.
        m_refused = box;
        m_refusedText = valueOf(box);
        refocus(box);
        return false;
    }
    const auto left = m_left.constFind(box);
    if (left != m_left.constEnd() && m_form->isEntryMode()) {
        // The after-leave action also runs under m_checking, so focus moves it causes start no
        // further checks.
        ++m_checking;
        left.value()();
        --m_checking;
    }
    return false;
}

}  // namespace quill::ui
