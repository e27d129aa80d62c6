#pragma once

#include <QDateTime>
#include <QStringList>
#include <memory>

#include "data/paths.h"

class QApplication;

namespace quill::app {
class Session;
}
namespace quill::data {
class Database;
}

namespace quill::ui {

class FrmSplash;
class MDIMain;

// The program's start, one step at a time: each step returns false when the program has to
// end (after telling the user why). run() does them all and then runs the event loop.
class StartUp {
  public:
    // The real program: options from the command line (--data-dir, --database).
    explicit StartUp(const QStringList& arguments);
    // An already open database (tests).
    StartUp(data::Database& db, const data::DataFolder& folder);
    ~StartUp();
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    // Resolves the data folder and the database, opens it and makes sure of its schema.
    // False after a critical box when it cannot be opened.
    bool openDatabase();
    void showSplash();
    // Adds the administrator to an empty user table and says so. True when he was added.
    bool createAdministrator();
    // The sign-in dialog, modal. False when the user cancelled or was refused three times.
    bool signIn();
    // The main window after a sign-in: menu rights, user panels, maximised.
    void showMainWindow();
    // What the signed-in user should know before work starts, one box each: a daily backup
    // more than two days old, and (to the administrator) the built-in database password.
    void showNotices(const QDateTime& now);
    // With no company: the company form in ADD mode; still none: "No Company Found" and
    // false. When one was created, the signed-in user gets the right to it.
    bool ensureCompany();
    // The year dialog, modal. False when it was cancelled.
    bool chooseYear();
    // The last step: the parties over their credit limit (Frmshort, OUTSTAND) unless the
    // marker Setings/OstGrdN.Set says not to show them, then the Masters menu dropped open.
    void finish();

    // Every step, then the event loop. Returns the exit code.
    int run(QApplication& app);

    app::Session* session() const { return m_session.get(); }
    MDIMain* mainWindow() const { return m_main.get(); }
    FrmSplash* splash() const { return m_splash.get(); }
    int exitCode() const { return m_exitCode; }

  private:
    QStringList m_arguments;
    data::DataFolder m_folder;
    std::unique_ptr<data::Database> m_ownDb;
    data::Database* m_db = nullptr;
    std::unique_ptr<app::Session> m_session;
    std::unique_ptr<FrmSplash> m_splash;
    std::unique_ptr<MDIMain> m_main;
    int m_exitCode = 0;
};

// Opens the database, signs a user in, chooses company and year and runs the main window.
// Returns the program's exit code.
int runProgram(QApplication& app);

}  // namespace quill::ui
