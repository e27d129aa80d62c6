#pragma once

#include <optional>

#include "ui/masters/code_master_form.h"

class QLineEdit;

namespace quill::ui {

// The garden a quick-add created, for the voucher that asked for it.
struct NewGarden {
    qint64 Code_Gard = 0;
    QString Gard_Code;  // short name
    QString Gard_Name;
};

// Garden Master: the gardens (Gard_Mast) with their short names. The list shows Code_Gard
// and Gard_Name; the entry boxes are the short name Txt_Gard_Code and the name
// Txt_Gard_Name.
class FrmGard : public CodeMasterForm {
    Q_OBJECT

  public:
    explicit FrmGard(app::Session& session, QWidget* parent = nullptr);

    // The purchase and consignment vouchers' quick-add ("Record Does Not Found,Do You Want To
    // Add New Record" answered Yes): opens the garden master as a modal window already in
    // Add, with the typed short name in its box and the focus on the name. Save hands the
    // new garden back and closes the window; Cancel (or closing it) returns nothing.
    static std::optional<NewGarden> quickAdd(QWidget* parent, app::Session& session,
                                             const QString& typedShortName);

    QLineEdit* shortNameBox() const { return m_short; }
    QLineEdit* nameBox() const { return m_name; }

    void add() override;
    void save() override;

  protected:
    std::vector<CodeRow> loadRows() override;
    void showCurrent() override;
    qint64 shownKey() const override { return m_code; }
    QLineEdit* changeFocus() const override { return m_short; }
    QString deleteQuestion() const override;
    masters::Outcome deleteRecord(qint64 key) override;

  private:
    bool checkShortName();
    bool checkName();

    QLineEdit* m_short;
    QLineEdit* m_name;
    qint64 m_code = 0;  // the shown garden
    QString m_quickShortName;
    std::optional<NewGarden> m_created;
};

}  // namespace quill::ui
