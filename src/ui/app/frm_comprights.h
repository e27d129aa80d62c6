#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quill::app {
class Session;
}

namespace quill::ui {

// frmComprights, "Menu Rights": for one user at a time, the companies he may open and the menu
// entries he may use. Choosing a user (Enter or Tab in Dc_usrid) loads his rights; Grant writes
// the ticked nodes, Grant All and Revoke All tick or untick everything and write; Cancel goes
// back to choosing a user without writing.
class frmComprights : public QWidget {
    Q_OBJECT
  public:
    explicit frmComprights(app::Session& session, QWidget* parent = nullptr);

    bool userChosen() const { return m_uid != 0; }
    int chosenUid() const { return m_uid; }

    void chooseUser();
    void grant();
    void grantAll();
    void revokeAll();
    void cancel();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void idle();
    void refreshUsers();
    void itemChanged(QTreeWidgetItem* item);

    app::Session& m_session;
    QComboBox* m_user = nullptr;
    QLabel* m_name = nullptr;
    QTreeWidget* m_companies = nullptr;
    QTreeWidget* m_menus = nullptr;
    QPushButton* m_revokeAll = nullptr;
    QPushButton* m_grant = nullptr;
    QPushButton* m_grantAll = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_exit = nullptr;
    int m_uid = 0;
    bool m_choosing = false;
    bool m_unticking = false;
};

}  // namespace quill::ui
