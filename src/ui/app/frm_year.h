#pragma once

#include <QDate>
#include <QDialog>
#include <functional>

#include "ui/forms/lookup.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quill::ui {

// "Select Company Year": the year (TxtYear) and the company code (TxtCoCode) to work in.
// OK fills the company fields of the session's LoginInfo, emits companyChosen() and
// accepts; Cancel rejects. Shown modally at start-up and modeless from the menu.
class FrmYear : public QDialog {
    Q_OBJECT
  public:
    explicit FrmYear(app::Session& session, QWidget* parent = nullptr);

    // The date the year box is preset from (today unless set).
    void setToday(const QDate& today) { m_today = today; }
    // The company lookup opened for an unknown code (showHelp in COMPANY mode unless set).
    using CompanyLookup = std::function<HelpResult(QWidget* parent, const QString& year)>;
    void setCompanyLookup(CompanyLookup lookup) { m_lookup = std::move(lookup); }
    // The user deleted the last company he could see from the lookup: the program ends.
    bool mustEndProgram() const { return m_mustEnd; }

  signals:
    void companyChosen();
    void programMustEnd();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void presetYear();
    bool typeIntoYear(QChar c);
    // Leaving the code box: a known code stays, an unknown one opens the company lookup.
    // False when no code was chosen and the focus stays in the box.
    bool validateCode();
    void ok();

    app::Session& m_session;
    QDate m_today;
    CompanyLookup m_lookup;
    bool m_yearVisited = false;
    bool m_placed = false;
    bool m_mustEnd = false;
    bool m_validating = false;
    QLabel* m_title;
    QLabel* m_lblYear;
    QLabel* m_lblCode;
    QLineEdit* m_year;
    QLineEdit* m_code;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace quill::ui
