#pragma once

#include <QWidget>
#include <memory>

#include "reports/report_frames.h"
#include "reports/report_request.h"

class QCheckBox;
class QComboBox;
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
struct ReportRun;
}  // namespace quill::reports

namespace quill::ui {

class OutstandingPanel;
class ItemRangeFrame;

// "Reports": the one form of every report code (Report_Code). It shows the code's heading
// (Lbl_RptHead), its variants (Frm_Type) and what the chosen variant asks for (FrmOption,
// Frm_Party), the dates the code asks for (Frm_Date), the output choice (Frm_OutPut) and
// the printer (Frame1); OK checks the request through the core and runs the report: Screen
// opens the preview (or the text viewer of a text report), Printer prints it, Text File and
// Excel File write the file.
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
    // CmdJson (GSTR1 only): the portal's JSON of the month of the From date, written into the
    // data folder as GSTR1-MMYYYY.json and named; the dates must lie in one month. The path
    // written, or empty.
    QString writeJson();
    // The account or type chosen in TxtType, the codes of TxtFrom/TxtTo (Help_Type).
    qint64 chosenAccount() const { return m_account; }
    qint64 chosenAccountType() const { return m_accountType; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    friend class OutstandingPanel;  // the outstanding and interest boxes set the form's own
    friend class RegisterPanel;     // the registers' choices set the form's own
    // The frames beyond the variant, dates and ranges (frm_tran_rep_inputs.cpp): items,
    // party or garden, interest, due days, bill or due date, broker, the book account.
    void buildInputFrames();
    void showCodeFrames();
    void fillInputs(reports::ReportRequest& r) const;
    // A box that takes only digits (and Backspace); true when the key was refused.
    bool refuseKey(QObject* watched, const QKeyEvent* key) const;
    // Leaving an interest box empty is refused with its message; true when refused.
    bool refuseLeaving(QObject* watched);
    void buildTypeFrames();
    void buildDateFrame();
    void buildOutputFrame();
    void buildPrinterFrame();
    void setDates();
    void showOutput(reports::Destination destination);
    void choosePrinter();
    void showVariantInputs();
    // A name or code typed in TxtType, TxtFrom or TxtTo: found, or chosen in its lookup (only
    // when `lookup`); false when nothing was chosen.
    bool resolveName(bool lookup);
    bool resolveCode(QLineEdit* box, QLabel* name, bool lookup);
    bool resolveInputs();
    void deliver(const reports::ReportRun& run, const reports::ReportRequest& request);
    QString printerName() const;
    void say(const QString& text);
    void focusControl(const QString& objectName);
    // After a preview closes: the form raised and active, the focus on OK.
    void comeBackToOk();
    QWidget* firstControl() const;

    app::Session& m_session;
    QString m_code;
    const reports::ReportInfo* m_info = nullptr;
    bool m_shown = false;

    QLabel* m_heading = nullptr;
    QGroupBox* m_typeFrame = nullptr;
    QComboBox* m_detail = nullptr;
    QComboBox* m_cmbType = nullptr;
    QGroupBox* m_optionFrame = nullptr;
    QLabel* m_typeLabel = nullptr;
    QLineEdit* m_txtType = nullptr;
    QGroupBox* m_partyFrame = nullptr;
    QLineEdit* m_txtFrom = nullptr;
    QLineEdit* m_txtTo = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label4 = nullptr;
    ItemRangeFrame* m_items = nullptr;  // Frm_Item
    qint64 m_account = 0;
    qint64 m_accountType = 0;
    QString m_resolvedName;  // the TxtType text that m_account or m_accountType stands for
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
    QPushButton* m_json = nullptr;  // CmdJson, GSTR1 only
    std::unique_ptr<QPrinter> m_printerSetup;
    OutstandingPanel* m_outstanding = nullptr;  // outstanding, credit limit, interest
    // The trial balance's and final statements' inputs (TRBL, TRAD, PANDL, BLSHT, SCHED).
    class FinalStatementsPanel* m_final = nullptr;
    class RegisterPanel* m_registers = nullptr;  // the registers' Detail and Summary

    reports::ReportFrames m_frames;
    QGroupBox* m_creditFrame = nullptr;  // Frm_credit
    QLineEdit* m_txtType1 = nullptr;
    QCheckBox* m_checkAll = nullptr;
    QCheckBox* m_checkCr = nullptr;
    QGroupBox* m_intFrame = nullptr;  // FrmInt
    QLineEdit* m_freeDays = nullptr;
    QLineEdit* m_creditRate = nullptr;
    QLineEdit* m_debitRate = nullptr;
    QLineEdit* m_perDays = nullptr;
    QGroupBox* m_dueFrame = nullptr;  // Frm_DueDays
    QList<QLineEdit*> m_dueDays;
    QGroupBox* m_dtonFrame = nullptr;  // Frm_Dton
    QComboBox* m_dateOn = nullptr;
    QCheckBox* m_broker = nullptr;  // Chk_Broker
    bool m_refusing = false;
};

}  // namespace quill::ui
