#pragma once

#include <QGroupBox>
#include <QList>

#include "reports/report_request.h"

class QComboBox;
class QLineEdit;

namespace quill::ui {

// The stock ageing's boxes on the report form: the frame Frm_AgeDays ("Ageing (Days)") with the
// upper limits of the first four slots (TAgeDay1..TAgeDay4: 30 60 90 180), the days after which
// an open consignment is listed (TOpenDays "Open Consig. Over": 90) and the rate that values
// the chests (CmbSingle "Value By Effective/Master Rate", as the stock statement's). Digits
// only; the report refuses limits that do not rise.
class StockAgeingPanel : public QGroupBox {
    Q_OBJECT

  public:
    // True for STKAGE.
    static bool handles(const QString& code);

    explicit StockAgeingPanel(QWidget* parent = nullptr);

    void fill(reports::ReportRequest& request) const;
    // Puts the boxes into the form's Enter and Tab order between `after` and `before`.
    void placeInTabOrder(QWidget* after, QWidget* before);

    const QList<QLineEdit*>& limits() const { return m_limits; }
    QLineEdit* openDays() const { return m_open; }
    QComboBox* rate() const { return m_rate; }

  private:
    QList<QLineEdit*> m_limits;
    QLineEdit* m_open = nullptr;
    QComboBox* m_rate = nullptr;
};

}  // namespace quill::ui
