/*
 * Runs the modal, frameless sign-in dialog: a user box prefilled with ADMIN, a password box, and
 * OK and Cancel buttons. An event filter on all four controls resends every typed letter in upper
 * case. It then routes Enter and editing keys through userBoxKey and passwordKey. Leaving the user
 * box queues checkUserBox, which clears an unknown name. OK passes both boxes to SignIn and turns
 * its result into the session login and m_outcome, so outcome() is settled once exec() returns.
 */
#include "ui/app/frm_login.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "app/session.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/focus_colour.h"
#include "ui/forms/messages.h"

namespace quill::ui {

namespace {

constexpr int kMaxLength = 50;

// Converts twips to pixels at 15 twips per pixel, rounded to nearest: twips(500) = 507 / 15 = 33,
// and twips(7260) = 484.
int twips(int t) { return (t + 7) / 15; }

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace

frmLogin::frmLogin(app::Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_session(session),
      m_signIn(session.db()) {
    setObjectName("frmLogin");
    setWindowTitle("User Authentication");
    setModal(true);

    auto* frame = new QGroupBox("User Authentication", this);
    frame->setObjectName("Frame1");

    auto* userLabel = new QLabel("&User Id", frame);
    // The text is selected below, so the first typed character replaces it.
    m_user = new QLineEdit("ADMIN", frame);
    m_user->setObjectName("txtUserName");
    m_user->setMaxLength(kMaxLength);
    userLabel->setBuddy(m_user);

    auto* passwordLabel = new QLabel("&Password", frame);
    m_password = new QLineEdit(frame);
    m_password->setObjectName("txtPassword");
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(kMaxLength);
    m_password->setContextMenuPolicy(Qt::NoContextMenu);  // no pasting into the middle
    passwordLabel->setBuddy(m_password);

    m_ok = new QPushButton("OK", frame);
    m_ok->setObjectName("cmdOK");
    m_ok->setDefault(true);
    m_cancel = new QPushButton("Cancel", frame);
    m_cancel->setObjectName("cmdCancel");
    m_cancel->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(8);
    fields->addWidget(userLabel, 0, 0);
    fields->addWidget(m_user, 0, 1);
    fields->addWidget(passwordLabel, 1, 0);
    fields->addWidget(m_password, 1, 1);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();

    auto* inner = new QHBoxLayout(frame);
    inner->setContentsMargins(12, 14, 12, 10);
    inner->setSpacing(16);
    inner->addLayout(fields, 1);
    inner->addLayout(buttons);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 8);
    outer->addWidget(frame);

    setStyleSheet(QString("QDialog#frmLogin { background: palette(window); border: 1px solid "
                          "palette(mid); }"
                          "QLineEdit:focus { background: rgb(%1, %2, %3); }")
                      .arg(focusColor().red())
                      .arg(focusColor().green())
                      .arg(focusColor().blue()));

    // With the values above this is 484 - 66 = 418 pixels wide and 332 / 4 + 47 - 12 = 118 high.
    // placeOver puts the left edge 33 px in, so the dialog sits 33 px from each side of a 484-wide
    // splash.
    setFixedSize(twips(7260) - 2 * twips(500), twips(4980) / 4 + twips(700) - 12);

    m_user->installEventFilter(this);
    m_password->installEventFilter(this);
    m_ok->installEventFilter(this);
    m_cancel->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &frmLogin::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &frmLogin::reject);

    setTabOrder(m_user, m_password);
    setTabOrder(m_password, m_ok);
    setTabOrder(m_ok, m_cancel);
    m_user->setFocus();
    m_user->selectAll();
    placeOver(nullptr);
}

void frmLogin::placeOver(const QWidget* splash) {
    if (splash && splash->isVisible()) {
        const QRect s = splash->geometry();
        // For a 332-high splash with its top at y, the dialog's top goes to y + 249 - 47 = y +
        // 202.
        move(s.left() + twips(500), s.top() + s.height() * 3 / 4 - twips(700));
        return;
    }
    // Used when there is no splash or the splash is hidden; with no primary screen the dialog
    // stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Every typed letter reaches the dialog's controls in upper case.
        const QString upper = key->text().toUpper();
        // Sending the copy runs this filter again with text that is already upper case, so the
        // copy goes on to the per-box handling. Returning true drops the original key.
        if (upper != key->text()) {
            QKeyEvent upperKey(QEvent::KeyPress, key->key(), key->modifiers(), upper,
                               key->isAutoRepeat(), ushort(key->count()));
            QCoreApplication::sendEvent(watched, &upperKey);
            return true;
        }
        // Keys for which a handler returns false go on to the box's own editing.
        if (watched == m_user) return userBoxKey(key);
        if (watched == m_password) return passwordKey(key);
    } else if (event->type() == QEvent::FocusOut && watched == m_user) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const bool leftForCancel = QApplication::focusWidget() == m_cancel;
        // Window switches, popups, a move to Cancel and an empty box skip the check. The check is
        // queued so its message box opens after the focus move has finished.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !leftForCancel && !m_user->text().isEmpty()) {
            // onOk clears this flag, so a queued check that has not run yet does nothing.
            m_userCheckPending = true;
            QTimer::singleShot(0, this, &frmLogin::checkUserBox);
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmLogin::userBoxKey(QKeyEvent* event) {
    if (!isEnter(event)) return false;
    if (!m_user->text().isEmpty()) m_password->setFocus();
    return true;
}

bool frmLogin::passwordKey(QKeyEvent* event) {
    // Enter moves focus to OK rather than pressing it. It is swallowed even when the user id is
    // empty, so the default button never fires from this box.
    if (isEnter(event)) {
        if (!m_user->text().isEmpty()) {
            m_ok->setEnabled(true);
            m_ok->setFocus();
        }
        return true;
    }
    switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
            return false;
        // Removes the last character wherever the caret is, because text is only ever added at the
        // end.
        case Qt::Key_Backspace: {
            QString text = m_password->text();
            text.chop(1);
            m_password->setText(text);
            return true;
        }
        default:
            break;
    }
    // The password is always built at its end, whatever the caret position.
    const QString typed = event->text();
    // Ctrl and Meta combinations and non-printing keys such as arrows and Delete fall through to
    // return true and are dropped. Pasting and caret moves therefore never edit the password.
    if (!typed.isEmpty() && typed.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        // Input that would take the text past 50 characters is ignored in full; at 50 characters
        // nothing more is added.
        if (m_password->text().size() + typed.size() <= kMaxLength)
            m_password->setText(m_password->text() + typed.toUpper());
    }
    return true;
}

void frmLogin::checkUserBox() {
    if (!m_userCheckPending) return;
    m_userCheckPending = false;
    const QString usr = m_user->text();
    if (usr.isEmpty()) return;
    bool found = false;
    try {
        found = app::findUser(m_session.db(), usr).has_value();
    } catch (const data::DbError& e) {
        Messages::critical(this, title(), e.message());
        return;
    }
    if (found) return;
    Messages::information(this, title(), "Invalid User");
    m_user->clear();
    m_user->setFocus();
}

void frmLogin::onOk() {
    m_userCheckPending = false;
    // The cursor is restored before any message box, so the wait cursor never shows over a
    // message.
    BusyCursor wait;
    app::SignIn::Result result;
    try {
        result = m_signIn.attempt(m_user->text(), m_password->text());
    } catch (const data::DbError& e) {
        wait.restore();
        Messages::critical(this, title(), e.message());
        return;
    }
    wait.restore();
    using R = app::SignIn::Result;
    switch (result) {
        case R::UnknownUser:
            Messages::critical(this, title(), "Not a Valid User Name");
            m_user->clear();
            m_user->setFocus();
            return;
        case R::Accepted: {
            const auto& user = *m_signIn.user();
            // Copied into the session before accept(), so the caller finds the signed-in user as
            // soon as exec() returns.
            m_session.login().Uid = user.uid;
            m_session.login().Usr_Name = user.usrName;
            m_outcome = Outcome::SignedIn;
            accept();
            return;
        }
        case R::Refused:
        case R::TooManyRefusals:
            m_password->clear();
            m_password->setFocus();
            Messages::warning(this, title(), "Access denied");
            // Calls the base reject directly, so the override never replaces this outcome with
            // Cancelled.
            if (result == R::TooManyRefusals) {
                m_outcome = Outcome::TooManyRefusals;
                QDialog::reject();
            }
            return;
    }
}

void frmLogin::reject() {
    // Reached by Cancel, Escape and closing the window; an outcome that is already set is kept.
    if (m_outcome == Outcome::Pending) m_outcome = Outcome::Cancelled;
    QDialog::reject();
}

}  // namespace quill::ui
