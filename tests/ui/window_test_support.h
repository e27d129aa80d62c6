#pragma once

// The window test kit: drive a real window by keys and wait for what a user would wait for
// (the focus reaching a box, a dialog coming up, rows appearing, a message shown), never for
// a fixed time.
//
//   test::showWindow(w.get());                    // shown and active
//   test::typeKeys("abc\nbop\n");                 // key by key into the focused control
//   test::pressAccessKey(w.get(), Qt::Key_S);     // Alt+S: &Save clicks once its press shows
//   ASSERT_TRUE(test::waitForFocus("Txt_Flex"));
//   test::whenModal([](QWidget* d) { ... });      // drives the next modal dialog
//
// Every wait gives up after a few seconds and returns false, so a test asserts on it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "ui/forms/grid_editor.h"
#include "ui/forms/messages.h"

namespace quill::test {

constexpr int kWaitMs = 5000;

// Waits for a condition, letting events run meanwhile.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = kWaitMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

inline QWidget* focused() { return QApplication::focusWidget(); }
inline QString focusName() { return focused() ? focused()->objectName() : QString(); }

// The focus has reached the control named `objectName`.
inline bool waitForFocus(const QString& objectName, int timeoutMs = kWaitMs) {
    return waitFor([&] { return focusName() == objectName; }, timeoutMs);
}

// Shows the window and waits until it is the active window.
inline bool showWindow(QWidget* w) {
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// Gives the window the keyboard back once a dialog is gone (the offscreen platform does not
// hand it back by itself).
inline bool reactivate(QWidget* w) {
    if (!waitFor([] { return QApplication::activeModalWidget() == nullptr; })) return false;
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// The active modal dialog once one is up; null when none came.
inline QWidget* waitForModal(int timeoutMs = kWaitMs) {
    QWidget* modal = nullptr;
    waitFor(
        [&] {
            modal = QApplication::activeModalWidget();
            return modal != nullptr;
        },
        timeoutMs);
    return modal;
}

// Runs `step` on the next modal dialog once it is up (for driving a dialog's exec()).
inline void whenModal(std::function<void(QWidget*)> step) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            step(w);
        }
    });
    timer->start();
}

// The grid holds `rows` data rows.
inline bool waitForRows(const ui::GridEditor* grid, int rows, int timeoutMs = kWaitMs) {
    return waitFor([&] { return grid->rowCount() == rows; }, timeoutMs);
}

// The recorder has seen `count` message boxes (at least).
inline bool waitForMessages(const ui::MessageRecorder& messages, int count = 1,
                            int timeoutMs = kWaitMs) {
    return waitFor([&] { return messages.messages().size() >= count; }, timeoutMs);
}

// Types into whatever has the focus, key by key; "\n" is Enter, "\t" is Tab, "\b" Backspace.
inline void typeKeys(const QString& typed) {
    for (QChar c : typed) {
        QWidget* f = focused();
        ASSERT_NE(f, nullptr) << "nothing has the focus before " << QString(c).toStdString();
        if (c == '\n')
            QTest::keyClick(f, Qt::Key_Return);
        else if (c == '\t')
            QTest::keyClick(f, Qt::Key_Tab);
        else if (c == '\b')
            QTest::keyClick(f, Qt::Key_Backspace);
        else
            QTest::keyClicks(f, QString(c));
        QCoreApplication::processEvents();
    }
}

// Alt+`key` in the window. A button that the key stands for (its caption's "&" letter)
// clicks once its press has been shown; this waits until it has clicked (and whatever the
// click runs is done). Without such a button the key is only sent.
inline void pressAccessKey(QWidget* window, Qt::Key key) {
    auto clicked = std::make_shared<bool>(false);
    QList<QMetaObject::Connection> connections;
    const QString letter = QString(QChar(key)).toLower();
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled()) continue;
        const QString text = b->text().toLower();
        const int amp = text.indexOf('&');
        if (amp < 0 || text.mid(amp + 1, 1) != letter) continue;
        connections << QObject::connect(b, &QAbstractButton::clicked,
                                        [clicked] { *clicked = true; });
    }
    QTest::keyClick(focused() ? focused() : window, key, Qt::AltModifier);
    if (!connections.isEmpty()) {
        EXPECT_TRUE(waitFor([&] { return *clicked; }));
    }
    for (const auto& c : connections) QObject::disconnect(c);
}

}  // namespace quill::test
