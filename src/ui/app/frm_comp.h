#pragma once

#include <QDate>
#include <QDialog>
#include <QHash>
#include <vector>

#include "app/companies.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace quill::app {
class Session;
}

namespace quill::ui {

// frmcomp, "Company Creation": the wizard that creates a company (ADD), changes the
// current company's details (CHANGE) or creates a further year of it (YEAR).
// Pages: 0 company detail, 1 address (two sub-pages: office, head office), 2 contact,
// 3 sale tax; then the finish page. Boxes carry their column names (Co_Name, ...,
// Fifo, Sal_Int; Bal_Bf, a new company's balances brought forward), the dates are Op_Date and
// Cl_Date, the buttons cmdBack, cmdNext and cmdFinish.
class FrmComp : public QDialog {
    Q_OBJECT
  public:
    FrmComp(app::Session& session, app::CompanyMode mode, QWidget* parent = nullptr);

    app::CompanyMode mode() const { return m_mode; }
    // Presets the dates from `today` again (new companies and years).
    void setToday(const QDate& today);

    int page() const { return m_page; }
    int addressSubPage() const;
    bool finished() const { return m_done; }
    // The row written by Finish.
    const app::Company& savedCompany() const { return m_saved; }
    QLineEdit* box(const QString& column) const { return m_boxes.value(column); }

    void next();
    void back();
    void finish();

  signals:
    void companySaved();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildPages();
    QWidget* buildCompanyPage();
    QWidget* buildAddressPage();
    QWidget* buildContactPage();
    QWidget* buildSaleTaxPage();
    QLineEdit* addBox(const QString& column, int width);
    void loadCurrent();
    void presetDates();
    app::Company gather() const;
    void showPage(int page, int sub, QWidget* focus);
    void tabChanged(int index);
    void moveOn(QWidget* from);
    bool refuseEmptyName();
    void askExit();
    void showFinishPage();
    void playFunctionKey(int fno);

    app::Session& m_session;
    app::CompanyMode m_mode;
    QDate m_today;
    QHash<QString, QLineEdit*> m_boxes;
    QLineEdit* m_code = nullptr;   // Co_Code, hidden
    QLineEdit* m_balBf = nullptr;  // Bal_Bf: a new company with balances brought forward (Y/N)
    QLabel* m_balBfLabel = nullptr;
    std::vector<QWidget*> m_balBfRow;
    QDateEdit* m_opDate = nullptr;
    QDateEdit* m_clDate = nullptr;
    // Add and Year: the year's tax (cmb_Tax: "GST", "Old Charges") and the house's state
    // (cmb_State) under GST.
    QComboBox* m_tax = nullptr;
    QComboBox* m_state = nullptr;
    QTabWidget* m_tabs = nullptr;
    QStackedWidget* m_body = nullptr;
    QStackedWidget* m_address = nullptr;
    QWidget* m_pages[4] = {};
    QLabel* m_title = nullptr;
    QWidget* m_picture = nullptr;
    QLabel* m_congrat = nullptr;
    QLabel* m_finish[3] = {};
    QPushButton* m_back = nullptr;
    QPushButton* m_nextButton = nullptr;
    QPushButton* m_finishButton = nullptr;
    int m_page = 0;
    bool m_switching = false;
    bool m_nameRefused = false;
    bool m_done = false;
    int m_playing = 0;
    app::Company m_saved;
};

}  // namespace quill::ui
