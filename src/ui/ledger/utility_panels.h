#pragma once

// Two panels of the utility form Frmshort: RNB (Renumbering) and CP (Control Panel: backup and
// restore). Each is a window of its own, opened by its menu entry.

#include <QWidget>

class QCheckBox;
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

  private:
    QWidget* buildTab(bool backup);
    void progress(qint64 done, qint64 total);

    app::Session& m_session;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_backupFolder = nullptr;
    QLineEdit* m_restoreFolder = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_label = nullptr;
};

}  // namespace quill::ui
