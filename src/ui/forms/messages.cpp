/*
 * Sends every message box through one static entry point: Messages::show hands the request to an
 * installed interceptor when there is one, and otherwise builds and runs a modal QMessageBox. The
 * named helpers only fill in a MessageRequest with an icon and buttons. MessageRecorder installs
 * an interceptor when it is constructed and removes it when it is destroyed, so the recorder must
 * outlive every box shown in between.
 */
#include "ui/forms/messages.h"

namespace quill::ui {

namespace {
// A function-local static, so the interceptor is built on first use and shared by every caller. An
// empty std::function tests false, and the real box is shown.
Messages::Interceptor& interceptor() {
    static Messages::Interceptor i;
    return i;
}
}  // namespace

QMessageBox::StandardButton Messages::show(QWidget* parent, const MessageRequest& request) {
    if (interceptor()) return interceptor()(request);
    QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    if (request.defaultButton != QMessageBox::NoButton) box.setDefaultButton(request.defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

void Messages::information(QWidget* parent, const QString& title, const QString& text) {
    show(parent, {QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok});
}

void Messages::warning(QWidget* parent, const QString& title, const QString& text) {
    show(parent, {QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok});
}

void Messages::critical(QWidget* parent, const QString& title, const QString& text) {
    show(parent, {QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok});
}

void Messages::plain(QWidget* parent, const QString& title, const QString& text) {
    show(parent, {QMessageBox::NoIcon, title, text, QMessageBox::Ok, QMessageBox::Ok});
}

bool Messages::question(QWidget* parent, const QString& title, const QString& text,
                        QMessageBox::StandardButton defaultButton, QMessageBox::Icon icon) {
    return show(parent, {icon, title, text, QMessageBox::Yes | QMessageBox::No, defaultButton}) ==
           QMessageBox::Yes;
}

void Messages::setInterceptor(Interceptor i) { interceptor() = std::move(i); }

MessageRecorder::MessageRecorder(QMessageBox::StandardButton answer) : m_answer(answer) {
    // The lambda captures this. The answer is the set one if the box offers it, else Ok if
    // offered, else the set one anyway. Example: with Yes as the answer, an Ok-only box returns
    // Ok.
    Messages::setInterceptor([this](const MessageRequest& r) {
        m_messages << r;
        if (r.buttons.testFlag(m_answer)) return m_answer;
        if (r.buttons.testFlag(QMessageBox::Ok)) return QMessageBox::Ok;
        return m_answer;
    });
}

MessageRecorder::~MessageRecorder() { Messages::setInterceptor({}); }

QStringList MessageRecorder::texts() const {
    QStringList out;
    for (const auto& m : m_messages) out << m.text;
    return out;
}

}  // namespace quill::ui
