#include "ui/app/mdi_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/menu_catalogue.h"
#include "app/menu_rights.h"
#include "app/session.h"
#include "ui/app/about_us.h"
#include "ui/app/main_status_bar.h"
#include "ui/app/window_runner.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/messages.h"

namespace quill::ui {

namespace {

MDIMain* g_mainWindow = nullptr;

const char* kFormNameProperty = "quillFormName";
const char* kFormModeProperty = "quillFormMode";

}  // namespace

MDIMain::MDIMain(app::Session& session, QWidget* parent) : QMainWindow(parent), m_session(session) {
    setObjectName("MDIMain");
    g_mainWindow = this;

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName("MDIArea");
    QLinearGradient background(0, 0, 0, 900);
    background.setColorAt(0.0, QColor(232, 237, 233));
    background.setColorAt(1.0, QColor(205, 214, 207));
    m_mdi->setBackground(background);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);

    m_status = new MainStatusBar(this);
    setStatusBar(m_status);
    connect(m_status, &MainStatusBar::calculatorClicked, this, &MDIMain::startCalculator);
    connect(m_status, &MainStatusBar::aboutClicked, this, &MDIMain::showAbout);

    buildMenus();
    refreshCaption();
    resize(1024, 720);

    try {
        app::seedMenuMast(m_session.db());
    } catch (const data::DbError& e) {
        Messages::critical(this, "Quillmere", "The menu list could not be written: " + e.message());
    }
}

MDIMain::~MDIMain() {
    if (g_mainWindow == this) g_mainWindow = nullptr;
}

void MDIMain::buildMenus() {
    for (const app::MenuEntry& e : app::menuCatalogue()) addEntry(e);
}

void MDIMain::addEntry(const app::MenuEntry& e) {
    QMenu* parentMenu = e.isTopLevel() ? nullptr : m_menus.value(e.parent);
    if (!e.isTopLevel() && !parentMenu) return;

    if (e.isMenu()) {
        QMenu* menu = parentMenu ? parentMenu->addMenu(e.caption) : menuBar()->addMenu(e.caption);
        menu->setObjectName(e.name);
        menu->menuAction()->setObjectName(e.name);
        m_menus.insert(e.name, menu);
        m_actions.insert(e.name, menu->menuAction());
        if (e.setsMenuGroup) {
            const QString caption = e.caption;
            connect(menu, &QMenu::aboutToShow, this, [this, caption] { m_menuGroup = caption; });
        }
        return;
    }
    QAction* action = nullptr;
    if (e.isSeparator()) {
        action = parentMenu->addSeparator();
    } else {
        action = parentMenu ? parentMenu->addAction(e.caption) : menuBar()->addAction(e.caption);
        if (!e.shortcut.isEmpty()) action->setShortcut(QKeySequence(e.shortcut));
        const QString name = e.name;
        connect(action, &QAction::triggered, this, [this, name] { runEntry(name); });
    }
    action->setObjectName(e.name);
    m_actions.insert(e.name, action);
}

QAction* MDIMain::entryAction(const QString& name) const { return m_actions.value(name); }

QMenu* MDIMain::entryMenu(const QString& name) const { return m_menus.value(name); }

bool MDIMain::isEntryEnabled(const QString& name) const {
    const QAction* a = entryAction(name);
    return a && a->isEnabled();
}

void MDIMain::applyMenuRights() {
    QSet<QString> enabled;
    try {
        enabled = app::enabledMenuEntries(m_session.db(), m_session.login());
    } catch (const data::DbError& e) {
        Messages::critical(this, "Quillmere", "The menu rights could not be read: " + e.message());
    }
    applyMenuRights(enabled);
}

void MDIMain::applyMenuRights(const QSet<QString>& enabledEntries) {
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(enabledEntries.contains(it.key()));
}

void MDIMain::showSignedIn(const QDateTime& when) {
    m_status->setUser(m_session.login().Usr_Name);
    m_status->setLoginMoment(when);
}

void MDIMain::refreshCaption() {
    const app::LoginInfo& login = m_session.login();
    setWindowTitle(login.hasCompany() ? login.Co_Name + "(" + login.Co_Year + ")" : QString());
}

void MDIMain::dropMenuOpen(const QString& menuName) {
    QMenu* menu = m_menus.value(menuName);
    if (!menu || !menu->menuAction()->isEnabled() || !isVisible()) return;
    activateWindow();
    menuBar()->setActiveAction(menu->menuAction());
}

void MDIMain::runEntry(const QString& name) {
    const app::MenuEntry* e = app::findMenuEntry(name);
    if (!e) return;
    switch (e->action) {
        case app::MenuAction::Menu:
        case app::MenuAction::Separator:
        case app::MenuAction::None:
            return;
        case app::MenuAction::OpenForm:
            openEntryForm(*e);
            return;
        case app::MenuAction::YearEnd:
        case app::MenuAction::LedgerReposting:
            // Commands register under their name; the factory runs the command and may
            // return a window to show, or nothing.
            if (!findForm(e->formName)) {
                showNotAvailable(e->displayCaption());
                return;
            }
            openForm({e->formName, e->mode, e->captionAfterOpen});
            return;
        case app::MenuAction::DeleteOutstandingMarker:
            deleteOutstandingMarker();
            return;
        case app::MenuAction::Exit:
            exitProgram();
            return;
    }
}

void MDIMain::openEntryForm(const app::MenuEntry& e) {
    if (e.formName == "FrmYear") {
        openYearDialog();
        return;
    }
    if (!findForm(e.formName)) {
        showNotAvailable(e.displayCaption());
        return;
    }
    const FormRequest request{e.formName, e.mode, e.captionAfterOpen};
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        QWidget* w = sub->widget();
        if (w && w->property(kFormNameProperty).toString() == request.formName &&
            w->property(kFormModeProperty).toString() == request.mode) {
            m_mdi->setActiveSubWindow(sub);
            sub->showMaximized();
            return;
        }
    }
    BusyCursor wait;
    QWidget* w = createWindow(m_session, request, this);
    wait.restore();
    showWindow(w, request, e.countsStockVoucher);
}

QWidget* MDIMain::openForm(const FormRequest& request) {
    BusyCursor wait;
    QWidget* w = createWindow(m_session, request, this);
    wait.restore();
    return showWindow(w, request, false);
}

QWidget* MDIMain::showWindow(QWidget* w, const FormRequest& request, bool countsStockVoucher) {
    if (!w) return nullptr;
    w->setProperty(kFormNameProperty, request.formName);
    w->setProperty(kFormModeProperty, request.mode);
    if (auto* dialog = qobject_cast<QDialog*>(w)) {
        QPointer<QDialog> guard(dialog);
        dialog->exec();
        if (guard) guard->deleteLater();
        return dialog;
    }
    if (countsStockVoucher) {
        ++m_stockVouchersOpen;
        connect(w, &QObject::destroyed, this, [this] { --m_stockVouchersOpen; });
    }
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = m_mdi->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A window that closes itself takes its frame with it.
    connect(w, &QObject::destroyed, sub, &QMdiSubWindow::close, Qt::QueuedConnection);
    sub->showMaximized();
    w->setFocus();
    return w;
}

void MDIMain::openYearDialog() {
    if (m_yearDialog) {
        m_yearDialog->show();
        m_yearDialog->raise();
        m_yearDialog->activateWindow();
        return;
    }
    if (!findForm("FrmYear")) {
        showNotAvailable(app::findMenuEntry("M505")->displayCaption());
        return;
    }
    BusyCursor wait;
    QWidget* w = createWindow(m_session, {"FrmYear", QString(), QString()}, this);
    wait.restore();
    if (!w) return;
    m_yearDialog = w;
    if (w->metaObject()->indexOfSignal("companyChosen()") >= 0)
        connect(w, SIGNAL(companyChosen()), this, SLOT(onCompanyChosen()));
    else if (auto* d = qobject_cast<QDialog*>(w))
        connect(d, &QDialog::accepted, this, &MDIMain::onCompanyChosen);
    // The year dialog can find that no company is left to work in.
    if (w->metaObject()->indexOfSignal("programMustEnd()") >= 0)
        connect(w, SIGNAL(programMustEnd()), this, SLOT(exitProgram()));
    if (auto* d = qobject_cast<QDialog*>(w)) {
        d->setModal(false);
        d->show();
        d->raise();
        d->activateWindow();
    } else {
        showWindow(w, {"FrmYear", QString(), QString()}, false);
    }
}

void MDIMain::onCompanyChosen() {
    refreshCaption();
    dropMenuOpen("M1");
}

void MDIMain::deleteOutstandingMarker() {
    const QString marker = m_session.folder().markerFile(app::kOutstandingMarker);
    // A marker that is not there is as good as deleted.
    if (QFile::exists(marker) && !QFile::remove(marker))
        Messages::critical(this, "Quillmere", "The file " + marker + " could not be deleted.");
}

void MDIMain::showNotAvailable(const QString& caption) {
    Messages::information(this, "Quillmere", caption + " is not available yet.");
}

void MDIMain::showAbout() {
    AboutUS about(m_session, this);
    about.exec();
}

void MDIMain::startCalculator() {
    QString error;
    if (!ui::startCalculator(&error)) Messages::information(this, "Quillmere", error);
}

void MDIMain::exitProgram() {
    m_exiting = true;
    close();
}

void MDIMain::closeEvent(QCloseEvent* event) {
    const bool ask = !m_exiting && QApplication::activeModalWidget() == nullptr;
    if (ask &&
        !Messages::question(this, windowTitle(), "Do You really want to exit the Application?",
                            QMessageBox::Yes)) {
        event->ignore();
        return;
    }
    m_mdi->closeAllSubWindows();
    if (!m_exiting && !m_mdi->subWindowList().isEmpty()) {
        // A window refused to close (it asked and was told No).
        event->ignore();
        return;
    }
    event->accept();
    emit programEndRequested();
}

bool MDIMain::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) refreshCaption();
    return QMainWindow::event(event);
}

MDIMain* mainWindow() { return g_mainWindow; }

int stockVouchersOpen() { return g_mainWindow ? g_mainWindow->stockVouchersOpen() : 0; }

QString menuGroup() { return g_mainWindow ? g_mainWindow->menuGroup() : QString(); }

void dropMainMenuOpen(const QString& menuName) {
    if (g_mainWindow) g_mainWindow->dropMenuOpen(menuName);
}

}  // namespace quill::ui
