#pragma once

#include <QStatusBar>

class QLabel;
class QTimer;
class QToolButton;

namespace quill::ui {

// StatusBar1 of the main window, nine panels: 1 user, 2 login date, 3 login time, 4 Caps
// Lock, 5 Insert, 6 Num Lock, 7 clock, 8 calculator, 9 about; and after panel 3 the database the
// program works on (PanelDatabase).
class MainStatusBar : public QStatusBar {
    Q_OBJECT

  public:
    explicit MainStatusBar(QWidget* parent = nullptr);

    QLabel* panel(int number) const;  // 1 to 7
    void setUser(const QString& fullName);
    void setLoginMoment(const QDateTime& when);
    // The company and year the user works in, in a panel of their own before the user's
    // (Panel_Company): "Company : PLOVER TEA TRADERS   Year : 03-04"; empty before a choice.
    void setCompany(const QString& name, const QString& year);
    void setDatabase(const QString& shown);
    QLabel* databasePanel() const { return m_database; }
    void refresh();

    // Lock states as last seen; Insert toggles with the Insert key.
    bool capsLock() const { return m_caps; }
    bool numLock() const { return m_num; }
    bool insertMode() const { return m_insert; }

  signals:
    void calculatorClicked();
    void aboutClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLabel* addPanel(const QString& name, int minimumWidth, int stretch = 0);
    void readLockLeds();

    QList<QLabel*> m_panels;
    QLabel* m_company = nullptr;
    QLabel* m_database = nullptr;
    QToolButton* m_calculator = nullptr;
    QToolButton* m_about = nullptr;
    QTimer* m_clock = nullptr;
    bool m_caps = false;
    bool m_num = false;
    bool m_insert = true;
};

// Starts the desktop's calculator (the first of gnome-calculator, kcalc, galculator, xcalc
// that is installed). False when none is found or it cannot be started.
bool startCalculator(QString* error);

}  // namespace quill::ui
