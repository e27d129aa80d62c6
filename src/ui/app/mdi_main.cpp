/*
 * Runs the main MDI window. It builds the menu bar from the menu catalogue, and runEntry
 * dispatches the chosen entry: a form opens in a maximized sub-window or, if it is a dialog, runs
 * modally; commands run through the form registry; the year dialog stays as one modeless instance.
 * Each shown window is tagged with its form name and mode so that opening it again brings it
 * forward, and the last focused control of each sub-window is remembered and restored. An
 * application-wide filter gives Alt access keys to the active window's buttons before the menu
 * bar. Closing asks first, closes every sub-window, then emits programEndRequested. The free
 * functions at the end reach the window through g_mainWindow.
 */
#include "ui/app/mdi_main.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QTimer>

#include "app/menu_catalogue.h"
#include "app/menu_rights.h"
#include "app/session.h"
#include "app/startup_notices.h"
#include "ui/app/about_us.h"
#include "ui/app/main_status_bar.h"
#include "ui/app/window_runner.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/messages.h"

namespace quill::ui {

namespace {

// The constructor sets it and the destructor clears it; the free functions return defaults while
// it is null.
MDIMain* g_mainWindow = nullptr;

// Each shown window is tagged with these properties; openEntryForm compares both to find a window
// that is already open.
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

    // The filter serves the access keys; focusChanged feeds rememberFocus for every focus move in
    // the application.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { rememberFocus(now); });

    try {
        // A failure is reported, and the window is still built.
        app::seedMenuMast(m_session.db());
    } catch (const data::DbError& e) {
        Messages::critical(this, "Quillmere", "The menu list could not be written: " + e.message());
    }
}

MDIMain::~MDIMain() {
    if (g_mainWindow == this) g_mainWindow = nullptr;
    // Disconnecting first means focus changes during the teardown below no longer reach
    // rememberFocus.
    disconnect(qApp, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
    // The open windows go while the members their handlers use are still there.
    delete m_mdi;
    m_mdi = nullptr;
}

void MDIMain::buildMenus() {
    // Catalogue order matters: a menu must come before its entries, or addEntry drops them.
    for (const app::MenuEntry& e : app::menuCatalogue()) addEntry(e);
}

void MDIMain::addEntry(const app::MenuEntry& e) {
    QMenu* parentMenu = e.isTopLevel() ? nullptr : m_menus.value(e.parent);
    // An entry whose parent is not a known menu is skipped without notice.
    if (!e.isTopLevel() && !parentMenu) return;

    if (e.isMenu()) {
        QMenu* menu = parentMenu ? parentMenu->addMenu(e.caption) : menuBar()->addMenu(e.caption);
        menu->setObjectName(e.name);
        menu->menuAction()->setObjectName(e.name);
        m_menus.insert(e.name, menu);
        m_actions.insert(e.name, menu->menuAction());
        if (e.setsMenuGroup) {
            const QString caption = e.caption;
            // Each time this menu is about to show, its caption becomes the menu group that
            // menuGroup() returns.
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
        // The name is captured by value; runEntry looks the entry up in the catalogue again when
        // the action fires.
        connect(action, &QAction::triggered, this, [this, name] { runEntry(name); });
    }
    action->setObjectName(e.name);
    // Separators are stored by name too, so applyMenuRights enables or disables them as well.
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
        // After a read error the set stays empty, so every entry and menu is disabled.
        enabled = app::enabledMenuEntries(m_session.db(), m_session.login());
    } catch (const data::DbError& e) {
        Messages::critical(this, "Quillmere", "The menu rights could not be read: " + e.message());
    }
    applyMenuRights(enabled);
}

void MDIMain::applyMenuRights(const QSet<QString>& enabledEntries) {
    // Every stored action missing from the set is disabled, menu actions included; dropMenuOpen
    // refuses a disabled menu.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setEnabled(enabledEntries.contains(it.key()));
}

void MDIMain::showSignedIn(const QDateTime& when) {
    m_status->setUser(m_session.login().Usr_Name);
    m_status->setLoginMoment(when);
    m_status->setDatabase(app::databaseShown(m_session.db().spec()));
}

void MDIMain::refreshCaption() {
    const app::LoginInfo& login = m_session.login();
    // With a company, the caption reads like "Name(03-04)"; without one it is empty.
    setWindowTitle(login.hasCompany() ? login.Co_Name + "(" + login.Co_Year + ")" : QString());
    m_status->setCompany(login.hasCompany() ? login.Co_Name : QString(), login.Co_Year);
}

void MDIMain::dropMenuOpen(const QString& menuName) {
    QMenu* menu = m_menus.value(menuName);
    // The menu drops open only when it exists, is enabled and the window is visible;
    // setActiveAction opens it on the menu bar.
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
            // Quitting asks first, as closing the window does.
            close();
            return;
    }
}

void MDIMain::openEntryForm(const app::MenuEntry& e) {
    // The year dialog has a path of its own: one modeless instance, not an MDI window.
    if (e.formName == "FrmYear") {
        openYearDialog();
        return;
    }
    if (!findFormFor(e.formName, e.mode)) {
        showNotAvailable(e.displayCaption());
        return;
    }
    const FormRequest request{e.formName, e.mode, e.captionAfterOpen};
    // A window with the same form name and mode is brought forward instead of opened a second
    // time.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        QWidget* w = sub->widget();
        if (w && w->property(kFormNameProperty).toString() == request.formName &&
            w->property(kFormModeProperty).toString() == request.mode) {
            bringForward(sub);
            return;
        }
    }
    BusyCursor wait;
    QWidget* w = createWindow(m_session, request, this);
    // The busy cursor is restored before showing, so a modal dialog or the new window does not
    // open under it.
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
    // Dialogs run modally. The guard covers a dialog that deletes itself during exec; otherwise it
    // is deleted later.
    if (auto* dialog = qobject_cast<QDialog*>(w)) {
        QPointer<QDialog> guard(dialog);
        dialog->exec();
        if (guard) guard->deleteLater();
        return dialog;
    }
    if (countsStockVoucher) {
        ++m_stockVouchersOpen;
        // The count drops when the window is destroyed, however it closes.
        connect(w, &QObject::destroyed, this, [this] { --m_stockVouchersOpen; });
    }
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The control the window chose for itself.
    QPointer<QWidget> chosen = w->focusWidget();
    QMdiSubWindow* sub = nullptr;
    {
        // While m_switching is true, rememberFocus ignores the focus moves the area makes; the
        // rollback restores the old value.
        const QScopedValueRollback<bool> switching(m_switching, true);
        sub = m_mdi->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->showMaximized();
    }
    // The frame's remembered focus is dropped when the frame is destroyed.
    connect(sub, &QObject::destroyed, this, [this, sub] { m_lastFocus.remove(sub); });
    // A window that closes itself takes its frame with it.
    connect(w, &QObject::destroyed, sub, &QMdiSubWindow::close, Qt::QueuedConnection);
    focusWindow(sub, chosen);
    return w;
}

void MDIMain::rememberFocus(QWidget* now) {
    // Walks up to the nearest sub-window and stops there. The control is recorded only if that
    // frame belongs to this area and the control lies inside its form.
    if (m_switching || !now) return;
    for (QWidget* p = now->parentWidget(); p; p = p->parentWidget()) {
        auto* sub = qobject_cast<QMdiSubWindow*>(p);
        if (!sub) continue;
        if (sub->mdiArea() == m_mdi && sub->widget() && sub->widget()->isAncestorOf(now))
            m_lastFocus.insert(sub, now);
        return;
    }
}

void MDIMain::bringForward(QMdiSubWindow* sub) {
    // Read before activation, because activating the frame moves the focus.
    const QPointer<QWidget> last = m_lastFocus.value(sub);
    {
        const QScopedValueRollback<bool> switching(m_switching, true);
        m_mdi->setActiveSubWindow(sub);
        sub->showMaximized();
    }
    focusWindow(sub, last);
}

void MDIMain::focusWindow(QMdiSubWindow* sub, QWidget* preferred) {
    QWidget* form = sub->widget();
    if (!form) return;
    // A control qualifies when it lies inside the form, is enabled, visible and focusable, and has
    // no focus proxy.
    const auto canTake = [form](QWidget* c) {
        return c && form->isAncestorOf(c) && c->isEnabled() && c->isVisible() &&
               c->focusPolicy() != Qt::NoFocus && !c->focusProxy();
    };
    QWidget* control = canTake(preferred) ? preferred : nullptr;
    // Without a usable preferred control, the first tab-focusable control in the form's focus
    // chain is taken; the loop stops when the chain returns to the form.
    for (QWidget* c = form->nextInFocusChain(); !control && c && c != form;
         c = c->nextInFocusChain())
        if ((c->focusPolicy() & Qt::TabFocus) && canTake(c)) control = c;
    if (!control) {
        form->setFocus();
        return;
    }
    control->setFocus(Qt::OtherFocusReason);
    // The menu whose entry ran hands the focus back to where it took it from, after this.
    QPointer<QMdiSubWindow> frame(sub);
    QPointer<QWidget> target(control);
    // The deferred check runs only while this frame is still the active one, and only if the focus
    // has ended up outside the form's controls.
    QTimer::singleShot(0, this, [this, frame, target] {
        if (!frame || !target || !m_mdi || m_mdi->activeSubWindow() != frame) return;
        // No control of the window has it (the frame or the window itself is no control).
        QWidget* focus = QApplication::focusWidget();
        if (!frame->widget() || !frame->widget()->isAncestorOf(focus))
            target->setFocus(Qt::OtherFocusReason);
    });
}

void MDIMain::openYearDialog() {
    // An existing year dialog is only shown again and raised, never created twice.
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
    // String-based connections are used because the factory returns a plain QWidget*; a widget
    // without companyChosen() falls back to a dialog's accepted signal.
    if (w->metaObject()->indexOfSignal("companyChosen()") >= 0)
        connect(w, SIGNAL(companyChosen()), this, SLOT(onCompanyChosen()));
    else if (auto* d = qobject_cast<QDialog*>(w))
        connect(d, &QDialog::accepted, this, &MDIMain::onCompanyChosen);
    // The year dialog can find that no company is left to work in.
    if (w->metaObject()->indexOfSignal("programMustEnd()") >= 0)
        connect(w, SIGNAL(programMustEnd()), this, SLOT(exitProgram()));
    // Shown modeless, so the main window stays usable while the year dialog is open.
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
    // After a company is chosen, the caption and company panel are updated and menu M1 drops open.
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
    // There is no question when exitProgram started the close or when a modal widget is active.
    const bool ask = !m_exiting && QApplication::activeModalWidget() == nullptr;
    if (ask &&
        !Messages::question(this, windowTitle(), "Do You really want to exit the Application?",
                            QMessageBox::Yes)) {
        event->ignore();
        return;
    }
    m_mdi->closeAllSubWindows();
    // When exitProgram started the close, it goes ahead even if some sub-windows stayed open.
    if (!m_exiting && !m_mdi->subWindowList().isEmpty()) {
        // A window refused to close (it asked and was told No).
        event->ignore();
        return;
    }
    event->accept();
    // Emitted only once the close is accepted.
    emit programEndRequested();
}

bool MDIMain::event(QEvent* event) {
    // Each activation refreshes the caption, which picks up a company chosen in another window.
    if (event->type() == QEvent::WindowActivate) refreshCaption();
    return QMainWindow::event(event);
}

// A window's buttons and the menu bar both claim Alt and their access letter ("&Save" and
// "&Sp. Report"), and Qt takes such a shared key as ambiguous: each press goes to one
// claimant in turn, and a button only takes the focus without being pressed. While a
// window of the MDI area is active its own buttons win: the key is kept from the shortcut
// map (ShortcutOverride) and presses the button as a click would, focus first, so that
// the control being left runs its checks. Letters that no enabled, visible button of the
// window carries open their menu as always.
QAbstractButton* MDIMain::accessKeyButton(QObject* receiver, const QKeyEvent* key) const {
    // Only Alt alone with a letter or digit counts, and only for a receiver inside this main
    // window.
    if (key->modifiers() != Qt::AltModifier || !receiver || !receiver->isWidgetType())
        return nullptr;
    const int k = key->key();
    if (!((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))) return nullptr;
    auto* w = static_cast<QWidget*>(receiver);
    if (!m_mdi || (w != this && !isAncestorOf(w))) return nullptr;
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    QWidget* form = sub ? sub->widget() : nullptr;
    if (!form) return nullptr;
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(k)));
    // The first matching button among the active form's descendants wins; the window() check
    // leaves out buttons in separate top-level windows.
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
        if (b->window() == this && b->isVisible() && b->isEnabled() &&
            QKeySequence::mnemonic(b->text()) == pressed)
            return b;
    }
    return nullptr;
}

bool MDIMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    QAbstractButton* b = accessKeyButton(watched, key);
    if (!b) return QMainWindow::eventFilter(watched, event);
    // Accepting the ShortcutOverride keeps the key from the menu bar's shortcut and lets it arrive
    // as a key press; both event types are consumed.
    key->accept();
    // An auto-repeated key does not click again.
    if (type == QEvent::KeyPress && !key->isAutoRepeat()) {
        QPointer<QAbstractButton> guard(b);
        // Focusing the button first makes the control being left run its focus-out checks before
        // the click.
        if (b->focusPolicy() != Qt::NoFocus) b->setFocus(Qt::ShortcutFocusReason);
        // The check of the control left may have taken the button away.
        if (guard && guard->isEnabled() && guard->isVisible()) guard->click();
    }
    return true;
}

MDIMain* mainWindow() { return g_mainWindow; }

// Without a main window, no stock voucher counts as open.
int stockVouchersOpen() { return g_mainWindow ? g_mainWindow->stockVouchersOpen() : 0; }

QString menuGroup() { return g_mainWindow ? g_mainWindow->menuGroup() : QString(); }

void dropMainMenuOpen(const QString& menuName) {
    if (g_mainWindow) g_mainWindow->dropMenuOpen(menuName);
}

}  // namespace quill::ui
