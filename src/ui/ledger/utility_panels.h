#pragma once

// Two panels of the utility form Frmshort: RNB (Renumbering) and CP (Control Panel: backup and
// restore). Each is a window of its own, opened by its menu entry.

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace quill::app {
class Session;
}

namespace quill::ui {

class RenumberingPanel : public QWidget {
    Q_OBJECT
  public:
    explicit RenumberingPanel(app::Session& session, QWidget* parent = nullptr);
    QCheckBox* kindBox(const QString& caption) const;
    // R&eset: renumbers the ticked kinds. True when it completed.
    bool reset();

  private:
    app::Session& m_session;
    QList<QCheckBox*> m_kinds;
    QProgressBar* m_bar = nullptr;
    QLabel* m_label = nullptr;
};

class ControlPanel : public QWidget {
    Q_OBJECT
  public:
    explicit ControlPanel(app::Session& session, QWidget* parent = nullptr);
    void setBackupFolder(const QString& folder);
    void setRestoreFolder(const QString& folder);
    bool startBackup();
    bool startRestore();
    // The "Lock Date" tab (the administrator's only): Chk_Lock and DTP_Lock say up to which date
    // the company's books are locked, Txt_Reason why a date is moved back; "Set Loc&k Date"
    // (Cmd_Lock) sets it through the core, which logs it. True when it was set.
    bool setLock();

  private:
    QWidget* buildTab(bool backup);
    QWidget* buildLockTab();
    void showLock();
    void progress(qint64 done, qint64 total);

    app::Session& m_session;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_backupFolder = nullptr;
    QLineEdit* m_restoreFolder = nullptr;
    QLabel* m_lockNow = nullptr;
    QCheckBox* m_lock = nullptr;
    QDateEdit* m_lockDate = nullptr;
    QLineEdit* m_reason = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_label = nullptr;
};

}  // namespace quill::ui
