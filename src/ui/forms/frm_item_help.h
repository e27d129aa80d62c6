#pragma once

#include "ui/forms/lookup.h"
#include "ui/forms/lookup_dialog.h"

namespace quill::ui {

// The lot lookup over the lots a voucher form lists: "Item Code", "Garden Name",
// "Grade_Name", "Type", "Tot Chest", "Pending", each column wide enough for its longest text.
class FrmItemHelp : public LookupDialog {
    Q_OBJECT
  public:
    explicit FrmItemHelp(std::vector<QSqlRecord> rows, QWidget* parent = nullptr);
    ItemHelpResult result() const { return m_result; }

  protected:
    SearchSpec searchSpec(int column) const override;
    void choose(int row) override;
    void clearChoice() override { m_result = ItemHelpResult(); }

  private:
    void fitColumnsToContents();
    ItemHelpResult m_result;
};

}  // namespace quill::ui
