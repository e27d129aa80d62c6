#include "ui/forms/field_checks.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "ui/forms/record_form.h"

namespace quill::ui {

FieldChecks::FieldChecks(RecordForm* form) : QObject(form), m_form(form) {}

void FieldChecks::add(QWidget* box, Check check, Action left) {
    m_order.emplace_back(box);
    m_checks.insert(box, std::move(check));
    if (left) m_left.insert(box, std::move(left));
    box->installEventFilter(this);
}

namespace {
QString textOf(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    return QString();
}
}  // namespace

bool FieldChecks::run(QWidget* box) {
    const auto it = m_checks.constFind(box);
    if (it == m_checks.constEnd() || !it.value()) return true;
    if (m_refused == box && textOf(box) == m_refusedText) return false;
    ++m_checking;
    const bool ok = it.value()();
    --m_checking;
    if (ok && m_refused == box) m_refused = nullptr;
    return ok;
}

bool FieldChecks::runAll() {
    for (const QPointer<QWidget>& box : m_order) {
        if (!box || !box->isVisibleTo(m_form) || !box->isEnabled()) continue;
        if (!run(box)) {
            box->setFocus(Qt::OtherFocusReason);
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
    QTimer::singleShot(0, this, [this, guard] {
        if (guard && m_form->isEntryMode() && guard->isVisible()) {
            guard->setFocus(Qt::OtherFocusReason);
            if (auto* e = qobject_cast<QLineEdit*>(guard.data())) e->selectAll();
        }
    });
}

bool FieldChecks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut) return QObject::eventFilter(watched, event);
    auto* box = qobject_cast<QWidget*>(watched);
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (!box || m_suspended || m_checking > 0 || !m_form->isEntryMode()) return false;
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    QWidget* next = QApplication::focusWidget();
    if (next && next->window() != m_form->window()) return false;
    if (skipsChecks(next)) return false;
    if (m_refused == box) m_refused = nullptr;  // a box left again is checked again
    if (!run(box)) {
        m_refused = box;
        m_refusedText = textOf(box);
        refocus(box);
        return false;
    }
    const auto left = m_left.constFind(box);
    if (left != m_left.constEnd() && m_form->isEntryMode()) {
        ++m_checking;
        left.value()();
        --m_checking;
    }
    return false;
}

}  // namespace quill::ui
