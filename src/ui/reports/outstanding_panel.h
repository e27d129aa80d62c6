#pragma once

#include <QWidget>
#include <array>

#include "reports/report_request.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace quill::app {
class Session;
}

namespace quill::ui {

class FrmTranRep;

// The boxes of the report form that the outstanding, credit-limit, confirmation and interest
// reports ask for beyond the common ones: the second choice (cmbType), the ageing limits
// (Frm_DueDays, Frm_Dton), the broker choice (Chk_Broker), one party or all (Frm_credit) and
// the interest details (FrmInt). Choosing a variant sets the form's heading, dates and ranges.
class OutstandingPanel : public QWidget {
    Q_OBJECT

  public:
    OutstandingPanel(app::Session& session, FrmTranRep& form);

    // True for the codes the panel serves.
    static bool serves(const QString& code);

    // Cmb_Detail changed: the choices of cmbType and what they ask for.
    void variantChanged();
    // The request's outstanding options as the boxes stand.
    void fill(reports::ReportRequest& request) const;
    // TxtType1: the party typed by name, found, or chosen in the sale-party list (with
    // `lookup`); false when nothing was chosen.
    bool resolveParty(bool lookup);

  private:
    void choiceChanged();

    app::Session& m_session;
    FrmTranRep& m_form;
    QGroupBox* m_dueFrame = nullptr;
    std::array<QLineEdit*, 5> m_dueDays{};
    QGroupBox* m_dateOnFrame = nullptr;
    QComboBox* m_dateOn = nullptr;
    QCheckBox* m_broker = nullptr;
    QGroupBox* m_creditFrame = nullptr;
    QLineEdit* m_party = nullptr;
    QCheckBox* m_allParties = nullptr;
    QCheckBox* m_aboveLimit = nullptr;
    QGroupBox* m_interestFrame = nullptr;
    QLineEdit* m_freeDays = nullptr;
    QLineEdit* m_creditRate = nullptr;
    QLineEdit* m_debitRate = nullptr;
    QLineEdit* m_perDays = nullptr;
    qint64 m_partyCode = 0;
    QString m_partyName;
};

}  // namespace quill::ui
