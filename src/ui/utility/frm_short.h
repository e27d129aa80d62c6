#pragma once

// Frmshort: the utility panel. One dialog, one panel chosen by its mode (Util_Mode):
//   OUTSTAND     parties over and near their credit limit (start-up, modal)
//   OUTSTANDING  parties marked for the outstanding reports
//   REPORTDATE   the report date
//   FUNCTION     function-key texts          SCHEDULE  schedule texts
//   MERGING      merge one account code into another
//   TRBL         accounts still in the dummy group (from the final statements, modal)
// Further panels (RNB, CP) plug in with registerUtilityPanel. Registered as "Frmshort": the
// start-up and dummy-group panels come back to the caller to run modally; the Utility menu's
// panels are shown without blocking (one per mode) and drop the Utility menu open on closing.
// Esc closes; Enter moves to the next field.

#include <QDialog>
#include <functional>

namespace quill::app {
class Session;
}

class QTableWidget;
class QCheckBox;

namespace quill::ui {

class Frmshort;

// Builds the contents of a further panel inside `frame` (the form's caption and size are
// already set from the panel table).
using UtilityPanelBuilder =
    std::function<void(app::Session& session, Frmshort& form, QWidget* frame)>;
bool registerUtilityPanel(const QString& mode, UtilityPanelBuilder builder);

class Frmshort : public QDialog {
    Q_OBJECT

  public:
    Frmshort(app::Session& session, const QString& mode, QWidget* parent = nullptr);

    QString mode() const { return m_mode; }
    // False when the panel has nothing to show (no sales party with ledger rows at start-up,
    // no account in the dummy group, a panel that does not exist yet): it is not shown then.
    bool hasContent() const { return m_hasContent; }

    // Caption and size of a mode's panel, in pixels.
    static QString captionOf(const QString& mode);
    static QSize sizeOf(const QString& mode);

    // The page the Print button of the start-up list previews (HTML).
    QString overLimitPrintout() const;

    void done(int result) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* frame(const QString& name);
    void buildOutstand(QWidget* frame);
    void buildOutstanding(QWidget* frame);
    void buildReportDate(QWidget* frame);
    void buildFunctions(QWidget* frame, bool schedules);
    void buildMerging(QWidget* frame);
    void buildDummyGroup(QWidget* frame);
    void fillDummyGroup();
    void openDummyAccount(int row);
    bool checkMarkedName();
    bool checkMergeCode(bool existing);
    void mergeCodes();
    void printOverLimit();

    app::Session& m_session;
    QString m_mode;
    bool m_hasContent = true;
    bool m_closing = false;
    QTableWidget* m_over = nullptr;
    QTableWidget* m_above = nullptr;
    QCheckBox* m_dontShow = nullptr;
    QTableWidget* m_grid = nullptr;
    qint64 m_chosenCode = 0;  // OUTSTANDING: the account in the name box
    bool m_checking = false;
};

}  // namespace quill::ui
