#pragma once

// Shared pieces of the code master window tests: a SQLite database with a session, the
// recorder that answers message boxes, and small helpers to drive the windows.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/session.h"
#include "support/test_database.h"
#include "ui/forms/messages.h"
#include "ui/masters/code_list.h"

namespace quill::test {

class CodeMasterWindowTest : public ::testing::Test {
  protected:
    CodeMasterWindowTest()
        : m_db(data::Dialect::SQLite), m_folder(m_db.folder()), m_session(m_db.db(), m_folder) {
        m_session.login().Co_Code = 1;
        m_session.login().Co_Year = "03-04";
        m_session.login().Uid = 1;
        m_session.login().Usr_Name = "ADMINISTRATOR";
    }

    app::Session& session() { return m_session; }
    data::Database& db() { return m_db.db(); }

    static void activate(QWidget& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    template <typename T>
    static T* child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    static QString focusName() {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }

    // Alt and a button's access key: the button is pressed and clicks a moment later.
    static void altKey(QWidget& w, Qt::Key key) {
        QTest::keyClick(&w, key, Qt::AltModifier);
        const bool released = QTest::qWaitFor([&w] {
            for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
                if (b->isDown()) return false;
            return true;
        });
        ASSERT_TRUE(released);
    }

    // Lets queued work (focus returns, timers of 0 ms) run.
    static void settle() { QTest::qWait(1); }

    // The names the list shows, top to bottom.
    static QStringList listNames(ui::CodeList* list) {
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r) out << list->model()->row(r).name;
        return out;
    }

    // A lot of company 1 with the garden, grade and accounts given.
    void addLot(int codeIt, const QVariant& garden, const QVariant& grade, qint64 salesAccount,
                qint64 purchaseAccount, int category = 0) {
        db().exec(
            "INSERT INTO Item_Mast (Co_Code, Code_It, It_Code, Code_Gard, Code_Grad, Invoice, "
            "Per_Chest, "
            "Category, Sl_Code, Pr_Code, Flag) VALUES (1, ?, ?, ?, ?, 'INV', 500000, ?, ?, ?, 0)",
            {codeIt, QStringLiteral("LOT%1").arg(codeIt), garden, grade, category, salesAccount,
             purchaseAccount});
    }

    test::TestDatabase m_db;
    data::DataFolder m_folder;
    app::Session m_session;
    ui::MessageRecorder messages;
};

}  // namespace quill::test
