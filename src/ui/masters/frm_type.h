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

    void add() override;
    void save() override;

  protected:
    std::vector<CodeRow> loadRows() override;
    void showCurrent() override;
    bool previewKey(QWidget* receiver, QKeyEvent* event) override;
    qint64 shownKey() const override { return m_code; }
    QLineEdit* changeFocus() const override { return m_name; }
    QString deleteQuestion() const override;
    masters::Outcome deleteRecord(qint64 key) override;

  private:
    bool checkName();

    QLineEdit* m_name;
    qint64 m_code = 0;  // the shown type
    QString m_shownName;
};

}  // namespace quill::ui
