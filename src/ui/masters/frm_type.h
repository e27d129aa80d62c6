#pragma once

#include "ui/masters/code_master_form.h"

class QLineEdit;

namespace quill::ui {

// Type Master: the account types (Acct_Type). The list shows Tr_Code and Tr_Name; the one
// entry box is the name Txt_Name.
class FrmType : public CodeMasterForm {
    Q_OBJECT

  public:
    explicit FrmType(app::Session& session, QWidget* parent = nullptr);

    QLineEdit* nameBox() const { return m_name; }
    qint64 rememberedCode() const { return m_code; }

    void add();
    void change();
    void save();
    void cancel();
    void remove();

  protected:
    std::vector<CodeRow> loadRows() override;
    void showCurrent() override;
    bool previewKey(QWidget* receiver, QKeyEvent* event) override;

  private:
    bool checkName();

    QLineEdit* m_name;
    qint64 m_code = 0;  // the shown type
    QString m_shownName;
};

}  // namespace quill::ui
