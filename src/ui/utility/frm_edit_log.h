#pragma once

// "Edit Log" (Utility menu, M616): the changes the edit log holds, filtered by the date range
// of the change (DTP_Fdate, DTP_Tdate; the from-box's first date reads "Beginning"), the user
// (Cmb_User), the table (Cmb_Table) and one voucher (Cmb_Voucher and its number NUM_Vch_No).
// "&Show" reads them into Grd_Log: one line per column changed, its old and new value, the
// change's time, user, workstation, table, operation and row on its first line. "Pre&view" and
// "&Print" run the EDITLOG report of the same filter through the report engine. Enter moves
// from box to box, Esc or "E&xit" closes.
//
// F12 on a voucher window opens it on that voucher's whole history (openVoucherHistory).

#include <QDate>
#include <QString>
#include <vector>

#include "data/edit_log.h"
#include "reports/report_request.h"
#include "ui/forms/record_form.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace quill::app {
class Session;
}

namespace quill::ui {

class FrmEditLog : public RecordForm {
    Q_OBJECT

  public:
    static inline const QString kCaption = QStringLiteral("Edit Log");
    // The from-box's first date, shown as "Beginning": no lower limit.
    static inline const QDate kBeginning = QDate(2000, 1, 1);

    explicit FrmEditLog(app::Session& session, QWidget* parent = nullptr);

    // Sets the filter to one voucher (its book and number), from the beginning to today, and
    // shows its history.
    void showVoucher(const QString& book, qint64 serial);
    // "&Show": reads the log with the filter. False (after telling why) when the filter is
    // not complete.
    bool showLog();
    // The EDITLOG report of the filter to the screen (Pre&view) or the printer (&Print).
    void preview();
    void print();

    const std::vector<data::LogEntry>& entries() const { return m_entries; }
    // The filter and the report request as the boxes stand.
    data::LogFilter filter() const;
    reports::ReportRequest request(reports::Destination destination) const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    // The window opens with the focus in the from-date (after the log of a voucher: the grid).
    void showEvent(QShowEvent* event) override;

  private:
    bool checkFilter();
    void fillGrid();
    void run(reports::Destination destination);

    app::Session& m_session;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QComboBox* m_user = nullptr;
    QComboBox* m_table = nullptr;
    QComboBox* m_voucher = nullptr;
    QLineEdit* m_vchNo = nullptr;
    QTableWidget* m_grid = nullptr;
    QLabel* m_count = nullptr;
    std::vector<data::LogEntry> m_entries;
    bool m_fromVoucher = false;
    bool m_shown = false;  // opened by F12: closing goes back to the voucher
};

// The voucher book (data/voucher_history.h) of a voucher window: by its name, or for the bank
// and cash windows by their caption ("Bank Receipt"); empty when it is none.
QString voucherBookOf(const QWidget* voucherWindow);

// F12 of a voucher window: the Edit Log on the voucher's history, in the main window (or on
// its own when there is none). The menu right of the Edit Log applies. Returns the window, or
// nullptr when it was not opened.
FrmEditLog* openVoucherHistory(app::Session& session, QWidget* voucherWindow, qint64 serial);

}  // namespace quill::ui
