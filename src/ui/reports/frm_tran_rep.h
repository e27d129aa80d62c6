#pragma once

#include <QWidget>
#include <memory>

#include "reports/report_request.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace quill::app {
class Session;
}

namespace quill::reports {
struct ReportInfo;
}

namespace quill::ui {

// "Reports": the one form of every report code (Report_Code). It shows the code's heading
// (Lbl_RptHead), the dates the code asks for (Frm_Date), the output choice (Frm_OutPut) and
// the printer (Frame1); OK checks the request through the core and runs the report.
class FrmTranRep : public QWidget {
    Q_OBJECT

  public:
    FrmTranRep(app::Session& session, const QString& reportCode, QWidget* parent = nullptr);
    ~FrmTranRep() override;

    QString reportCode() const { return m_code; }
    const reports::ReportInfo* report() const { return m_info; }
    // The request as the controls stand.
    reports::ReportRequest request() const;
    reports::Destination destination() const;

    // CmdOk: checks the request; a refusal is shown and the focus goes back to its control.
    void ok();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildDateFrame();
    void buildOutputFrame();
    void buildPrinterFrame();
    void setDates();
    void showOutput(reports::Destination destination);
    void choosePrinter();
    void focusControl(const QString& objectName);
    QWidget* firstControl() const;

    app::Session& m_session;
    QString m_code;
    const reports::ReportInfo* m_info = nullptr;
    bool m_shown = false;

    QLabel* m_heading = nullptr;
    QGroupBox* m_dateFrame = nullptr;
    QLabel* m_fromLabel = nullptr;
    QLabel* m_toLabel = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QGroupBox* m_outputFrame = nullptr;
    QRadioButton* m_screen = nullptr;
    QRadioButton* m_printer = nullptr;
    QRadioButton* m_textFile = nullptr;
    QRadioButton* m_excelFile = nullptr;
    QLabel* m_fileLabel = nullptr;
    QLineEdit* m_file = nullptr;
    QLabel* m_copiesLabel = nullptr;
    QListWidget* m_copies = nullptr;
    QGroupBox* m_printerFrame = nullptr;
    QLabel* m_printerName = nullptr;
    QPushButton* m_property = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::unique_ptr<QPrinter> m_printerSetup;
};

}  // namespace quill::ui
