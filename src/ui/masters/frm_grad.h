#pragma once

#include <optional>

#include "ui/masters/code_master_form.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quill::ui {

// The grade a quick-add created, for the voucher that asked for it.
struct NewGrade {
    qint64 New_Grad_Code = 0;  // Code_Grad
    QString New_Grade_Text;    // Grad_Code
    QString New_Grad_Name;     // Grad_Name
};

// Grade Master: the grades (Grad_Mast). The list shows Grad_Code and Grad_Name (Code_Grad
// is the row's key); the entry boxes are Txt_Grad_Code and Txt_Grad_Name, which take
// letters (upper-cased), space, "(", ")" and "-" only. "&Help >>" (Cmd_Help) shows the help
// panel Fra_Help under the window.
class FrmGrad : public CodeMasterForm {
    Q_OBJECT

  public:
    explicit FrmGrad(app::Session& session, QWidget* parent = nullptr);

    // The stock vouchers' quick-add of a grade code not yet in the table (Grade_New with
    // New_Grade_Text): opens the grade master as a modal window, whose Add puts the typed
    // code into the grade-code box and moves to the name. Save hands the new grade back
    // (New_Grad_Code, New_Grade_Text, New_Grad_Name) and closes the window; Cancel (or
    // closing it) returns nothing.
    static std::optional<NewGrade> quickAdd(QWidget* parent, app::Session& session,
                                            const QString& typedCode);

    QLineEdit* codeBox() const { return m_code; }
    QLineEdit* nameBox() const { return m_name; }
    QPushButton* helpButton() const { return m_help; }
    bool helpShown() const;
    // Grade_Done: the quick-add's Add has taken the typed code.
    bool gradeDone() const { return m_gradeDone; }

    void add() override;
    void save() override;
    void toggleHelp();

  protected:
    std::vector<CodeRow> loadRows() override;
    void showCurrent() override;
    void modeEntered() override;
    bool previewKey(QWidget* receiver, QKeyEvent* event) override;
    bool dropsMenuOnClose() const override;
    void showEvent(QShowEvent* event) override;
    qint64 shownKey() const override { return m_gradeKey; }
    QLineEdit* changeFocus() const override { return m_code; }
    QString deleteQuestion() const override;
    masters::Outcome deleteRecord(qint64 key) override;

  private:
    bool checkCode();
    bool checkName();
    bool checkHsn();
    void showRate();

    QLineEdit* m_code;
    QLineEdit* m_name;
    // A year under GST: the grade's HSN code and the rate it takes today.
    QLineEdit* m_hsn = nullptr;  // txt_Hsn
    QLabel* m_rate = nullptr;    // Lbl_Rate
    QPushButton* m_help;
    QFrame* m_helpPanel;
    qint64 m_gradeKey = 0;   // Code_Grad of the shown grade
    qint64 m_proposed = 0;   // Code_Grad proposed by Add
    QString m_newGradeText;  // the quick-add's typed code
    bool m_gradeDone = false;
    bool m_placed = false;
    std::optional<NewGrade> m_created;
};

}  // namespace quill::ui
