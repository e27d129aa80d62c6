#pragma once

#include <QObject>

#include "reports/report_request.h"
#include "reports/trade_registers.h"

class QLabel;
class QLineEdit;

namespace quill::app {
class Session;
}

namespace quill::ui {

class FrmTranRep;

// The Detail and Summary choices of the trade registers (SALE, SALERTN, PURCHASE,
// PURCHASERTN) on the report form: Cmb_Detail fills cmbType with the variant's choices, and
// the choice sets the heading (Lbl_RptHead) and shows the range it asks for: the party or
// broker codes in Frm_Party (TxtFrom/TxtTo, looked up among the register's parties or the
// brokers) or the lot codes in Frm_Item (Txt_ItemFrom/Txt_ItemTo). The panel has no boxes of
// its own; it works the form's.
class RegisterPanel : public QObject {
    Q_OBJECT

  public:
    RegisterPanel(app::Session& session, FrmTranRep& form);

    // True for the codes the panel serves.
    static bool serves(const QString& code);

    // The request's second choice as cmbType stands.
    void fill(reports::ReportRequest& request) const;
    // TxtFrom or TxtTo: a code of the range's accounts, shown by name in Label3/Label4, or
    // chosen in their list (with `lookup`); false when nothing was chosen.
    bool resolveCode(QLineEdit* box, QLabel* name, bool lookup);

  private:
    void variantChanged();
    void choiceChanged();

    app::Session& m_session;
    FrmTranRep& m_form;
    reports::RegisterRange m_range = reports::RegisterRange::None;
};

}  // namespace quill::ui
