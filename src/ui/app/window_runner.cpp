#include "ui/app/window_runner.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>

#include "app/menu_rights.h"
#include "app/session.h"
#include "ui/forms/messages.h"

namespace quill::ui {

namespace {
// Ends the loop when the watched window is closed or hidden.
class CloseWatcher : public QObject {
  public:
    CloseWatcher(QWidget* w, QEventLoop& loop) : m_loop(loop) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close) m_loop.quit();
        return false;
    }

  private:
    QEventLoop& m_loop;
};
}  // namespace

int execWindow(QWidget* window) {
    if (!window) return QDialog::Rejected;
    if (auto* dialog = qobject_cast<QDialog*>(window)) return dialog->exec();
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    CloseWatcher watcher(window, loop);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    if (!window->isWindow()) window->setWindowFlag(Qt::Window);
    window->show();
    loop.exec(QEventLoop::DialogExec);
    if (guard) guard->removeEventFilter(&watcher);
    return QDialog::Rejected;
}

QWidget* createWindow(app::Session& session, const FormRequest& request, QWidget* parent) {
    const FormFactory factory = findForm(request.formName);
    if (!factory) return nullptr;
    // Every way of opening a window comes here: the menu, its shortcuts, a report's
    // drill-down and the other windows. Each window asks for the right of its menu entry.
    QString refusal;
    if (!app::mayOpenWindow(session.db(), session.login(), request.formName, request.mode,
                            &refusal)) {
        Messages::information(parent, QStringLiteral("Quillmere"), refusal);
        return nullptr;
    }
    QWidget* w = factory(session, request, parent);
    if (w && !request.caption.isEmpty()) w->setWindowTitle(request.caption);
    return w;
}

}  // namespace quill::ui
