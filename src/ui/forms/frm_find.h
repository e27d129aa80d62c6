#pragma once

#include "ui/forms/lookup.h"
#include "ui/forms/lookup_dialog.h"

namespace quill::ui {

// The voucher lookup of the voucher forms: columns Col_Fld1..Col_Fld5 headed by their
// field names ("_" shown as a space); Col_Fld6 is the sortable form of the date Col_Fld4.
class FrmFind : public LookupDialog {
    Q_OBJECT
  public:
    explicit FrmFind(const FindRequest& request, QWidget* parent = nullptr);
    FindResult result() const { return m_result; }

  protected:
    SearchSpec searchSpec(int column) const override;
    QStringList headingSort(int column) const override;
    void choose(int row) override;
    void clearChoice() override { m_result = FindResult(); }

  private:
    FindRequest m_request;
    FindResult m_result;
};

}  // namespace quill::ui
