#pragma once

// Shared pieces of the start-up and main window tests.

#include <QApplication>
#include <QTimer>
#include <functional>

#include "app/passwords.h"
#include "app/session.h"
#include "support/test_database.h"
#include "ui/app/form_registry.h"
#include "window_test_support.h"  // whenModal and the waits

namespace quill::test {

// Replaces a registered window for the length of a test and puts the old one back.
class FormOverride {
  public:
    FormOverride(const QString& name, ui::FormFactory factory)
        : m_name(name), m_saved(ui::findForm(name)) {
        ui::registerForm(name, std::move(factory));
    }
    ~FormOverride() { ui::registerForm(m_name, m_saved); }

  private:
    QString m_name;
    ui::FormFactory m_saved;
};

// A SQLite database with a session on it.
struct SessionFixture {
    TestDatabase database{data::Dialect::SQLite};
    app::Session session{database.db(), data::DataFolder(database.folder())};

    data::Database& db() { return database.db(); }

    void addUser(int uid, const QString& usr, const QString& name, const QString& password = {}) {
        db().exec("INSERT INTO usermast (uid, usr, USR_NAME, pwd, State) VALUES (?, ?, ?, ?, 'Y')",
                  {uid, usr, name, app::hashPassword(password)});
    }
    void grant(int uid, const QStringList& ids) {
        for (const QString& id : ids)
            db().exec("INSERT INTO Menu_Rights (Menuid, uid, coid, all_rht) VALUES (?, ?, 1, 'Y')",
                      {id, uid});
    }
    void addCompany(int code, const QString& name, const QString& year) {
        db().exec(
            "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date, Fifo) "
            "VALUES (?, ?, ?, ?, ?, 'Y')",
            {code, year, name, data::dateValue(QDate(2003, 4, 1)),
             data::dateValue(QDate(2004, 3, 31))});
    }
};

}  // namespace quill::test
