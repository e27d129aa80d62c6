#pragma once

#include "masters/groups.h"
#include "ui/masters/code_master_form.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace quill::ui {

// Group Master: the account groups (Bsgr_Mast) that place accounts in the final statements.
// Groups 1 and 2 are shown but cannot be changed or deleted; 999 is never listed.
class FrmBsgr : public CodeMasterForm {
    Q_OBJECT

  public:
    explicit FrmBsgr(app::Session& session, QWidget* parent = nullptr);

    void add() override;
    void save() override;

  protected:
    std::vector<CodeRow> loadRows() override;
    void showCurrent() override;
    void modeEntered() override { scheduleChosen(); }
    bool previewKey(QWidget* receiver, QKeyEvent* event) override;
    qint64 shownKey() const override { return m_shown.Gr_Code; }
    QLineEdit* changeFocus() const override { return m_name; }
    bool changeAllowed() override;
    bool deleteAllowed(qint64 key) override;
    QString deleteQuestion() const override;
    masters::Outcome deleteRecord(qint64 key) override;
    void showDeleteRefusal(const masters::Outcome& outcome) override;

  private:
    bool checkName();
    bool checkScheduleNo();
    void fillUnderGroup();
    void scheduleChosen();
    masters::Group entered() const;

    QLineEdit* m_code;
    QLineEdit* m_name;
    QComboBox* m_type;
    QLineEdit* m_under;
    QLineEdit* m_underName;
    QRadioButton* m_yes;
    QRadioButton* m_no;
    QLineEdit* m_scheduleNo;
    QComboBox* m_detail;
    masters::Group m_shown;  // the group shown (Gr_Code 0: none)
};

}  // namespace quill::ui
