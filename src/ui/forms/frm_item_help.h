#pragma once

#include "ui/forms/lookup.h"
#include "ui/forms/lookup_dialog.h"

namespace quill::ui {

// The lot lookup over a voucher form's query: "Item Code", "Garden Name", "Grade_Name",
// "Type", "Tot Chest", "Pending".
class FrmItemHelp : public LookupDialog {
    Q_OBJECT
  public:
    FrmItemHelp(app::Session& session, const QString& Query_Text, const QVariantList& params,
                QWidget* parent = nullptr);
    ItemHelpResult result() const { return m_result; }

  protected:
    SearchSpec searchSpec(int column) const override;
    void choose(int row) override;
    void clearChoice() override { m_result = ItemHelpResult(); }

  private:
    ItemHelpResult m_result;
};

}  // namespace quill::ui
