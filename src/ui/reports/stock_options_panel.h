#pragma once

#include <QGroupBox>
#include <QList>

#include "reports/report_request.h"

class QComboBox;

namespace quill::ui {

// The stock statement's options on the report form: the trial-balance option frame (FrmTrial,
// "Option") with its three lists relabelled and refilled. CmbSingle "Value By Effective/Master
// Rate" (" ", "Effective", "Master"), CmbGroup "Purc./Consig./ALL" ("Purc", "Consig", "All";
// "All" first chosen) and CmbClosing "RD/OGS/ALL" ("RD", "OGS", "All"; "All"), the last open
// only while "Purc" is chosen.
class StockOptionsPanel : public QGroupBox {
    Q_OBJECT

  public:
    // True for STKS.
    static bool handles(const QString& code);

    explicit StockOptionsPanel(QWidget* parent = nullptr);

    // The rate, source and kind chosen, into the request.
    void fill(reports::ReportRequest& request) const;
    // Puts the three lists into the form's Enter and Tab order between `after` and `before`.
    void placeInTabOrder(QWidget* after, QWidget* before);

    QComboBox* rate() const { return m_rate; }
    QComboBox* source() const { return m_source; }
    QComboBox* kind() const { return m_kind; }

  private:
    QComboBox* m_rate = nullptr;
    QComboBox* m_source = nullptr;
    QComboBox* m_kind = nullptr;
};

}  // namespace quill::ui
