#pragma once

#include "ui/forms/lookup.h"
#include "ui/forms/lookup_dialog.h"

namespace quill::ui {

// The garden and grade lookup: "Name", "Code" (short code), "Code" (numeric code).
class FrmCodeHelp : public LookupDialog {
    Q_OBJECT
  public:
    FrmCodeHelp(app::Session& session, const QString& Help_Mode, QWidget* parent = nullptr);
    static QString captionFor(const QString& Help_Mode);
    HelpResult result() const { return m_result; }

  protected:
    SearchSpec searchSpec(int column) const override;
    void choose(int row) override;
    void clearChoice() override { m_result = HelpResult(); }

  private:
    QString m_nameField, m_shortField, m_codeField;
    HelpResult m_result;
};

}  // namespace quill::ui
