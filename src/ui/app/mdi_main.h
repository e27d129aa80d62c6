#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include "ui/app/form_registry.h"

class QAbstractButton;
class QKeyEvent;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace quill::app {
class Session;
struct MenuEntry;
}  // namespace quill::app

namespace quill::ui {

class MainStatusBar;

// The main window: an MDI area holding the other windows, the menu bar built from the
// menu catalogue (every QMenu and QAction is named as its entry, "M101" ...), and the
// status bar StatusBar1. Choosing an entry opens the window registered under the entry's
// form name; a QDialog runs modally, any other window becomes a maximised MDI child.
class MDIMain : public QMainWindow {
    Q_OBJECT

  public:
    explicit MDIMain(app::Session& session, QWidget* parent = nullptr);
    ~MDIMain() override;

    app::Session& session() const { return m_session; }
    QMdiArea* mdiArea() const { return m_mdi; }
    MainStatusBar* statusPanels() const { return m_status; }

    // The entry's action (for a menu: its menu action), or nullptr.
    QAction* entryAction(const QString& name) const;
    QMenu* entryMenu(const QString& name) const;
    bool isEntryEnabled(const QString& name) const;

    // Enables exactly the entries the signed-in user may use (once per sign-in).
    void applyMenuRights();
    void applyMenuRights(const QSet<QString>& enabledEntries);
    // Panels 1-3: the user, the date and the time of the sign-in.
    void showSignedIn(const QDateTime& when);
    // Caption: company name and year in brackets, or empty without a company.
    void refreshCaption();
    // Drops a top-level menu open, as Alt and its access key would ("M1" the Masters menu).
    void dropMenuOpen(const QString& menuName);
    // Does what choosing the entry does.
    void runEntry(const QString& name);
    // Opens a registered window as the menu does (an open MDI child of the same name and
    // mode is brought to the front). Returns the window, or nullptr when none is registered.
    QWidget* openForm(const FormRequest& request);
    // Caption of the report menu opened last ("&Reports" or "&Sp. Report").
    QString menuGroup() const { return m_menuGroup; }
    // Purchase and consignment windows open at the moment.
    int stockVouchersOpen() const { return m_stockVouchersOpen; }
  public slots:
    // Ends the program without asking (the Exit menu).
    void exitProgram();
    void showAbout();
    void startCalculator();

  public:
  signals:
    // The window has closed for good: the program ends.
    void programEndRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // Alt and a letter: a button of the active MDI child before the menu bar.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private slots:
    void onCompanyChosen();

  private:
    void buildMenus();
    void addEntry(const app::MenuEntry& entry);
    void openEntryForm(const app::MenuEntry& entry);
    void openYearDialog();
    void deleteOutstandingMarker();
    void showNotAvailable(const QString& caption);
    QWidget* showWindow(QWidget* window, const FormRequest& request, bool countsStockVoucher);
    // Brings an open window forward with the focus on the control it had last.
    void bringForward(QMdiSubWindow* sub);
    // Puts the focus on `preferred` when it can take it, else on the window's first control.
    void focusWindow(QMdiSubWindow* sub, QWidget* preferred);
    void rememberFocus(QWidget* now);
    // The enabled, visible button of the active MDI child whose access key is the key
    // pressed (Alt and a letter or digit), or nullptr.
    QAbstractButton* accessKeyButton(QObject* receiver, const QKeyEvent* key) const;

    app::Session& m_session;
    QMdiArea* m_mdi = nullptr;
    MainStatusBar* m_status = nullptr;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    // The control of each open window that had the focus last.
    QHash<QMdiSubWindow*, QPointer<QWidget>> m_lastFocus;
    // While the MDI area switches windows it moves the focus about on its own.
    bool m_switching = false;
    QPointer<QWidget> m_yearDialog;
    QString m_menuGroup;
    int m_stockVouchersOpen = 0;
    bool m_exiting = false;
};

// The main window of this run, or nullptr before it exists.
MDIMain* mainWindow();
// Shortcuts for other windows: see MDIMain.
int stockVouchersOpen();
QString menuGroup();
void dropMainMenuOpen(const QString& menuName);

}  // namespace quill::ui
