/*
 * Runs the program's start as a chain of steps, each able to end it with an exit code. The steps
 * are: open the database, show the splash, make the administrator, sign in, show the main window
 * and its notices, make sure of a company, choose a year, then show the outstanding list. run()
 * calls them in that order and stops at the first that returns false. The database, session,
 * splash and main window are owned here; m_db points at the owned database or at one handed in by
 * a test.
 */
#include "ui/app/startup.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyleFactory>

#include "app/session.h"
#include "app/startup_notices.h"
#include "app/users.h"
#include "app/utility_panel.h"
#include "data/database.h"
#include "data/schema.h"
#include "ui/app/frm_login.h"
#include "ui/app/frm_splash.h"
#include "ui/app/mdi_main.h"
#include "ui/app/window_runner.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/messages.h"

namespace quill::ui {

namespace {
const QString kProgramTitle = QStringLiteral("Quillmere");
}

// The folder resolved here is the default; openDatabase resolves it again with any --data-dir
// option.
StartUp::StartUp(const QStringList& arguments)
    : m_arguments(arguments), m_folder(data::DataFolder::resolve()) {}

// No m_ownDb is made, so the test keeps ownership of the database.
StartUp::StartUp(data::Database& db, const data::DataFolder& folder) : m_folder(folder), m_db(&db) {
    m_session = std::make_unique<app::Session>(db, folder);
    m_session->login().Report_Date = QDate::currentDate();
}

// Released in this order because the main window and forms use the session, and the session was
// built over the database.
StartUp::~StartUp() {
    m_main.reset();
    m_splash.reset();
    m_session.reset();
    m_ownDb.reset();
}

bool StartUp::openDatabase() {
    // A bad command line ends the program with exit code 2, the same code as an unusable data
    // folder.
    const auto options = data::CommonOptions::parse(m_arguments);
    if (!options.error.isEmpty()) {
        Messages::critical(nullptr, kProgramTitle, options.error);
        m_exitCode = 2;
        return false;
    }
    m_folder = data::DataFolder::resolve(options.dataDir);
    QString error;
    if (!m_folder.ensure(&error)) {
        Messages::critical(nullptr, kProgramTitle, error);
        m_exitCode = 2;
        return false;
    }
    data::Settings settings(m_folder);
    // A --database URL given on the command line overrides the one in the settings.
    const QString url =
        options.databaseUrl.isEmpty() ? settings.databaseUrl() : options.databaseUrl;
    const auto spec = data::ConnectionSpec::parse(url, settings.databasePassword());
    try {
        m_ownDb = std::make_unique<data::Database>(spec);
        data::ensureSchema(*m_ownDb);
    } catch (const data::DbError& e) {
        // Dropped so that m_db stays null and nothing uses a half-made database; exit code 1.
        m_ownDb.reset();
        Messages::critical(nullptr, kProgramTitle,
                           "The database " + spec.display() + " could not be opened.\n\n" +
                               e.message() + "\n\nThe program will end.");
        m_exitCode = 1;
        return false;
    }
    m_db = m_ownDb.get();
    m_session = std::make_unique<app::Session>(*m_db, m_folder);
    m_session->login().Report_Date = QDate::currentDate();
    return true;
}

void StartUp::showSplash() {
    m_splash = std::make_unique<FrmSplash>(m_folder);
    m_splash->show();
    // repaint and processEvents make sure the splash is drawn before the next step blocks in a
    // modal dialog.
    m_splash->repaint();
    QApplication::processEvents();
}

bool StartUp::createAdministrator() {
    bool created = false;
    try {
        created = app::ensureAdministrator(*m_db);
    } catch (const data::DbError& e) {
        Messages::critical(nullptr, kProgramTitle, e.message());
        return false;
    }
    // The box appears only when the administrator was just added; an error also returns false, and
    // run() ignores the result either way.
    if (created)
        Messages::information(m_splash.get(), kProgramTitle,
                              "Program For Running First Time\nYour user name is Admin");
    return created;
}

bool StartUp::signIn() {
    frmLogin login(*m_session, m_splash.get());
    login.placeOver(m_splash.get());
    login.exec();
    // Any outcome other than a sign-in (a cancel or a refusal) ends the program with exit code 0.
    if (login.outcome() != frmLogin::Outcome::SignedIn) {
        m_exitCode = 0;
        return false;
    }
    return true;
}

void StartUp::showMainWindow() {
    // The window is made only once; a later call reuses it and only refreshes its rights, panels
    // and size.
    if (!m_main) {
        m_main = std::make_unique<MDIMain>(*m_session);
        QObject::connect(m_main.get(), &MDIMain::programEndRequested, qApp,
                         [] { QCoreApplication::exit(0); });
    }
    m_main->applyMenuRights();
    m_main->showSignedIn(QDateTime::currentDateTime());
    if (m_splash) m_splash->hide();
    // Without a window manager "maximised" means nothing: fill the screen ourselves.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_main->setGeometry(screen->availableGeometry());
    m_main->showMaximized();
}

void StartUp::showNotices(const QDateTime& now) {
    QStringList notices;
    // A database error does not stop the start; it becomes one more notice, and every notice gets
    // its own warning box.
    try {
        notices = app::startUpNotices(*m_db, m_session->login(), now);
    } catch (const data::DbError& e) {
        notices << "The state of the daily backup could not be read: " + e.message();
    }
    for (const QString& notice : notices)
        Messages::warning(m_main.get(), app::startup_texts::kTitle, notice);
}

bool StartUp::ensureCompany() {
    try {
        // When companies already exist, no right is granted here.
        if (app::hasCompanies(*m_db)) return true;
        // createWindow gives nullptr when the form is not registered or the user may not open it;
        // the form is then skipped and the check below ends the program.
        if (QWidget* form = createWindow(*m_session, {"frmcomp", "ADD", QString()}, m_main.get())) {
            execWindow(form);
            delete form;
        }
        if (!app::hasCompanies(*m_db)) {
            Messages::critical(m_main.get(), "No Company Found",
                               "No Company Found\nProgramme Will Be Terminated");
            m_exitCode = 1;
            return false;
        }
        // The right to the new company goes to the signed-in user only after the company form has
        // made it.
        app::grantFirstCompany(*m_db, m_session->login().Uid);
    } catch (const data::DbError& e) {
        Messages::critical(m_main.get(), kProgramTitle, e.message());
        m_exitCode = 1;
        return false;
    }
    return true;
}

bool StartUp::chooseYear() {
    m_session->login().Fifo = true;
    QWidget* form = createWindow(*m_session, {"FrmYear", QString(), QString()}, m_main.get());
    // execWindow returns Accepted only from a QDialog, so a year window that is not a dialog
    // always ends the program.
    const int result = execWindow(form);
    delete form;
    if (result != QDialog::Accepted) {
        m_exitCode = 0;
        return false;
    }
    if (m_main) m_main->refreshCaption();
    return true;
}

void StartUp::finish() {
    // The parties over or near their credit limit, unless the marker says not to show them
    // (or none has ledger rows); then the Masters menu.
    if (m_session && app::outstandingListWanted(m_session->folder())) {
        QWidget* list = nullptr;
        try {
            // The busy cursor covers only the building of the list, which reads the ledger, and is
            // gone before the list is run.
            BusyCursor wait;
            list = createWindow(*m_session, {"Frmshort", "OUTSTAND", QString()}, m_main.get());
        } catch (const data::DbError& e) {
            // After an error the list stays null and the Masters menu still drops open.
            Messages::critical(m_main.get(), kProgramTitle, e.message());
        }
        if (list) {
            execWindow(list);
            delete list;
        }
    }
    if (m_main) m_main->dropMenuOpen("M1");
}

int StartUp::run(QApplication& app) {
    if (!openDatabase()) return m_exitCode;
    showSplash();
    createAdministrator();
    if (!signIn()) return m_exitCode;
    showMainWindow();
    // The notices get the current time in UTC.
    showNotices(QDateTime::currentDateTimeUtc());
    if (!ensureCompany()) return m_exitCode;
    if (!chooseYear()) return m_exitCode;
    finish();
    return app.exec();
}

namespace {

// The program's icon: a green tile with a "Q", drawn so that no image file is needed.
QIcon programIcon() {
    QIcon icon;
    // Each of the sizes 16, 32 and 64 gets its own pixmap. At 32 the corner radius is 6.4 and the
    // letter is 24 pixels high (32 * 3 / 4).
    for (int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(38, 92, 66));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0, 0, size, size), size / 5.0, size / 5.0);
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(size * 3 / 4);
        p.setFont(font);
        p.setPen(QColor(245, 240, 220));
        p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, "Q");
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

int runProgram(QApplication& app) {
    // Fusion is used only where the platform provides it; otherwise the default style stays.
    if (QStyleFactory::keys().contains("Fusion", Qt::CaseInsensitive)) app.setStyle("Fusion");
    app.setWindowIcon(programIcon());
    // mid(1) drops the program's own path, leaving only the options for the parser.
    StartUp startUp(app.arguments().mid(1));
    return startUp.run(app);
}

}  // namespace quill::ui
