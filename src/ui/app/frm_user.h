#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace quill::app {
class Session;
}

namespace quill::ui {

// Frm_User, "User Creation": Create User, a three-step wizard (user id, formal name and password;
// companies; menu entries; then the finish page, whose Close writes the user), or Change
// Password for the signed-in user.
class Frm_User : public QWidget {
    Q_OBJECT
  public:
    enum class Mode { Create, Change };
    Frm_User(app::Session& session, Mode mode, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    // 0..2 the wizard's steps, 3 its finish page; 4 the change page, 5 its finish page.
    int page() const;
    int createdUid() const { return m_createdUid; }

    void next();
    void back();
    void selectAll();
    void save();
    void closeForm();

  signals:
    void userCreated(int uid);
    void passwordChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* buildStep1();
    QWidget* buildTreePage(QTreeWidget*& tree, const QString& name, const QString& frame);
    QWidget* buildFinishPage(const QString& name, const QStringList& lines);
    QWidget* buildChangePage();
    void showStep(int step);
    // The check when the focus leaves a box; false keeps the focus there.
    bool checkLeaving(QLineEdit* box);
    bool checkConfirmation();
    void writeUser();

    app::Session& m_session;
    Mode m_mode;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_title = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_confirm = nullptr;
    QLineEdit* m_oldPass = nullptr;
    QLineEdit* m_newPass = nullptr;
    QLineEdit* m_confPass = nullptr;
    QTreeWidget* m_companies = nullptr;
    QTreeWidget* m_menus = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_all = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cnl = nullptr;
    int m_createdUid = 0;
    bool m_checking = false;
    bool m_closing = false;
};

}  // namespace quill::ui
