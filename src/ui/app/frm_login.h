#pragma once

#include <QDialog>

#include "app/users.h"

class QLineEdit;
class QPushButton;

namespace quill::app {
class Session;
}

namespace quill::ui {

// The sign-in dialog "User Authentication". Every typed key reaches its box in upper case.
// exec() returns Accepted when a user signed in (session.login() then holds Uid and
// Usr_Name); otherwise outcome() tells why it closed, and the caller ends the program.
class frmLogin : public QDialog {
    Q_OBJECT

  public:
    enum class Outcome { Pending, SignedIn, Cancelled, TooManyRefusals };

    explicit frmLogin(app::Session& session, QWidget* parent = nullptr);

    Outcome outcome() const { return m_outcome; }
    bool endsProgram() const {
        return m_outcome == Outcome::Cancelled || m_outcome == Outcome::TooManyRefusals;
    }
    // Places the dialog over the splash window (or centres it without one).
    void placeOver(const QWidget* splash);

  public slots:
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onOk();
    void checkUserBox();
    bool userBoxKey(QKeyEvent* event);
    bool passwordKey(QKeyEvent* event);
    QString title() const { return windowTitle(); }

    app::Session& m_session;
    app::SignIn m_signIn;
    Outcome m_outcome = Outcome::Pending;
    bool m_userCheckPending = false;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace quill::ui
