/*
 * Runs the garden and grade masters' quick-add dialogs from a purchase line and turns what they
 * return into master records.
 */
#include "ui/vouchers/purchase_quick_add.h"

#include "ui/masters/frm_gard.h"
#include "ui/masters/frm_grad.h"

namespace quill::ui {

std::optional<masters::Garden> quickAddGarden(QWidget* parent, app::Session& session,
                                              const QString& typedShortName) {
    const std::optional<NewGarden> added = FrmGard::quickAdd(parent, session, typedShortName);
    // A zero code is treated like a cancel, so the caller gets nothing back.
    if (!added || added->Code_Gard == 0) return std::nullopt;
    return masters::Garden{added->Code_Gard, added->Gard_Code, added->Gard_Name};
}

std::optional<masters::Grade> quickAddGrade(QWidget* parent, app::Session& session,
                                            const QString& typedCode) {
    const std::optional<NewGrade> added = FrmGrad::quickAdd(parent, session, typedCode);
    if (!added || added->New_Grad_Code == 0) return std::nullopt;
    return masters::Grade{added->New_Grad_Code, added->New_Grade_Text, added->New_Grad_Name};
}

}  // namespace quill::ui
