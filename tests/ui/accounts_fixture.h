#pragma once

// Shared pieces of the account and item window tests: a SQLite database with one company
// (QUILL TRADERS, year 04-05 from 01-04-2004) signed in, helpers to find controls, to type
// into them and to answer the next modal dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/session.h"
#include "data/money.h"
#include "masters/accounts.h"
#include "support/test_database.h"

namespace quill::test {

class MastersWindowTest : public ::testing::Test {
  public:
    // Lets queued focus moves and checks run.
    static void settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    // Saves a picture of a window when QUILL_FORMS_PICTURES names a folder.
    static void picture(QWidget& w, const QString& file) {
        const QString dir = qEnvironmentVariable("QUILL_FORMS_PICTURES");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        EXPECT_TRUE(w.grab().save(QDir(dir).filePath(file)));
    }

  protected:
    MastersWindowTest()
        : m_database(data::Dialect::SQLite),
          m_folder(m_database.folder()),
          m_session(m_database.db(), m_folder) {
        db().exec(
            "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Co_City, Op_Date, Cl_Date, Fifo, "
            "Flag) VALUES (1, '04-05', 'QUILL TRADERS', 'KOLKATA', ?, ?, 'Y', 0)",
            {data::dateValue(QDate(2004, 4, 1)), data::dateValue(QDate(2005, 3, 31))});
        app::LoginInfo& login = m_session.login();
        login.Co_Code = 1;
        login.Co_Name = "QUILL TRADERS";
        login.Co_Year = "04-05";
        login.Op_Date = QDate(2004, 4, 1);
        login.Cl_Date = QDate(2005, 3, 31);
        login.Uid = 1;
        login.Usr_Name = "ADMINISTRATOR";
    }

    data::Database& db() { return m_database.db(); }
    app::Session& session() { return m_session; }

    static data::Money money(const char* text) { return data::Money::parse(text).value(); }

    // An account saved through the core, as FrmAcct saves it.
    qint64 addAccount(const QString& name, qint64 group, qint64 type, const char* opening = "0",
                      masters::OpeningSign sign = masters::OpeningSign::None,
                      std::vector<masters::PendingBill> bills = {}) {
        masters::AccountEntry e;
        e.account.Code_Ac = masters::proposeAccountCode(db());
        e.account.Ac_Name = name;
        e.account.Gr_Code = group;
        e.account.Ac_Type = type;
        e.account.City = "KOLKATA";
        e.Op_Bal = money(opening);
        e.Op_Sign = sign;
        e.bills = std::move(bills);
        const masters::Outcome o =
            masters::saveAccount(db(), m_session.login(), masters::Mode::Add, e);
        EXPECT_TRUE(o.ok()) << o.message.toStdString();
        return o.code;
    }

    static void activate(QWidget& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

  private:
    TestDatabase m_database;
    data::DataFolder m_folder;
    app::Session m_session;
};

template <typename T>
T* child(QWidget& w, const QString& name) {
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

// Focuses a box and types into it the way a user does (keys, then Enter).
inline void typeInto(QWidget& window, const QString& name, const QString& text, bool enter = true) {
    auto* box = window.findChild<QLineEdit*>(name);
    ASSERT_NE(box, nullptr) << name.toStdString();
    ASSERT_TRUE(box->isEnabled()) << name.toStdString();
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    QTest::keyClicks(box, text);
    if (enter) QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
}

// Runs `step` once a modal window whose class or objectName is `name` is up. Delete the
// returned timer to stop waiting.
inline QTimer* whenModalNamed(const QString& name, std::function<void(QWidget*)> step) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step, name] {
        QWidget* w = QApplication::activeModalWidget();
        if (w &&
            (w->objectName() == name || QString(w->metaObject()->className()).endsWith(name))) {
            timer->stop();
            timer->deleteLater();
            step(w);
        }
    });
    timer->start();
    return timer;
}

}  // namespace quill::test
