#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

namespace quill::ui {

// Every message box of the program goes through here, so tests can answer them instead of
// blocking on a modal box.
struct MessageRequest {
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

class Messages {
  public:
    using Interceptor = std::function<QMessageBox::StandardButton(const MessageRequest&)>;

    static QMessageBox::StandardButton show(QWidget* parent, const MessageRequest& request);

    static void information(QWidget* parent, const QString& title, const QString& text);
    static void warning(QWidget* parent, const QString& title, const QString& text);
    static void critical(QWidget* parent, const QString& title, const QString& text);
    static void plain(QWidget* parent, const QString& title, const QString& text);
    // Yes/No question; true on Yes.
    static bool question(QWidget* parent, const QString& title, const QString& text,
                         QMessageBox::StandardButton defaultButton = QMessageBox::Yes,
                         QMessageBox::Icon icon = QMessageBox::Question);

    // Replaces the real boxes (tests); an empty function restores them.
    static void setInterceptor(Interceptor interceptor);
};

// Test helper: records every message and answers with `answer` (Yes/Ok by default).
class MessageRecorder {
  public:
    explicit MessageRecorder(QMessageBox::StandardButton answer = QMessageBox::Yes);
    ~MessageRecorder();
    void setAnswer(QMessageBox::StandardButton answer) { m_answer = answer; }
    const QList<MessageRequest>& messages() const { return m_messages; }
    QStringList texts() const;
    QString lastText() const { return m_messages.isEmpty() ? QString() : m_messages.last().text; }
    void clear() { m_messages.clear(); }

  private:
    QList<MessageRequest> m_messages;
    QMessageBox::StandardButton m_answer;
};

}  // namespace quill::ui
