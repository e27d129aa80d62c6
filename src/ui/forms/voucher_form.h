#pragma once

// VoucherForm: the base of every voucher window (purchase, sales, returns, stock damage,
// consignment, cash, bank, journal).
//
// The window builds its boxes, its grid and the standard controls, hands them over, and
// answers a few hooks with the core's functions; the base runs the voucher's round:
//
//   class FrmStok_Aduj : public VoucherForm {
//   public:
//       FrmStok_Aduj(app::Session& s, QWidget* parent) : VoucherForm(s, parent) {
//           setWindowTitle("Stock Adjustment");
//           ...                                       // boxes named as the design names them
//           auto* grid = new GridEditor(this);        // MSF1 with its columns
//           grid->setColumns(columns);
//           setLinesGrid(grid);
//           for (auto b : {Add, Change, Save, Cancel, Delete, Find, Exit, First, Last})
//               createButton(b);                      // then lay everything out
//           setBrowseControls(createScrollBar(), positionLabel);   // Hsc_Scan, "Record 3 of 9"
//           checks()->add(txtVch, [this] { return checkNumber(); });   // leave-checks
//           setFirstBox(txtVch);                      // the focus on Add and Change
//           setFindColumns({"Vch", "Ac_Name", "City", "Vch_date", "Amount", "Vchdate"});
//           setReturnMenu("M2");                      // the menu dropped open on closing
//           startBrowsing();                          // view mode on the year's last voucher
//       }
//   protected:
//       std::vector<VoucherEntry> listVouchers() override;     // the core's list of the year
//       bool showVoucher(qint64 serial) override;               // the core's load, into the boxes
//       bool prepareAdd() override;                             // next numbers and defaults
//       VoucherSaved saveToCore(bool adding) override;          // gather, the core's one save
//       data::Refusal deleteInCore(qint64 serial) override;     // the core's one delete
//   };
//
// What the base does:
// - the list of the year (listVouchers()), browsed by the scroll bar Hsc_Scan (1 to the count,
//   standing at the voucher shown), Cmd_First/Cmd_Previous/Cmd_Next/Cmd_Last and PageUp,
//   PageDown, Home, End; the label reads "Record 3 of 9" ("Record 10(New) of 9" while adding).
//   Browsing by the user opens the lines grid for looking through.
// - a stored voucher without lines says "Record Not Found In Detail Table" and the label reads
//   "No Record Exist";
// - F&ind lists the year's vouchers in FrmFind (rows from the list, no query of its own) and
//   shows the one chosen; "No Record Found" when there is none;
// - Add, Change (refused with "Not On Proper Record" without a voucher), Save, Cancel and
//   Delete (asks "Do You Want To Delete This Record", No the default), with their modes
//   (AddMode/ViewMode); Save and Delete run under the wait cursor and call the window's one core
//   save/delete; a refusal is told (tellRefusal) and its box or grid cell focused (focusRefusal);
//   notices of a save ("Voucher No 5 is already Entered \r It's Replace By 6") are told after it;
// - the header leave-checks through one FieldChecks (checks()): a check runs when its box is
//   left with a changed value or on Enter, never while the window fills its boxes itself, and
//   Save re-runs the checks still pending;
// - closing: nothing is held open while the user types, so closing drops the entry; with
//   setReturnMenu() the main window's menu is dropped open.
// - F12 opens the Edit Log on the voucher's whole history (ui/utility/frm_edit_log.h);
// - a voucher dated on or before the company's lock date shows "Books Are Locked Up To
//   dd-mm-yyyy" (lbl_Locked, at the top of the window) and Change and Delete say so at once;
// Cancel after Add shows the last voucher, after Change the changed one again.
// Messages about the lines may carry a title of their own (setLinesTitle()).

#include <QDate>
#include <QPointer>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "data/money.h"
#include "data/refusal.h"
#include "ui/forms/record_form.h"

class QLabel;
class QScrollBar;

namespace quill::app {
class Session;
struct LoginInfo;
}  // namespace quill::app
namespace quill::data {
class Database;
}

namespace quill::ui {

class FieldChecks;
class GridEditor;
class ScrollBrowser;

// One voucher of the year as the window browses and finds it.
struct VoucherEntry {
    qint64 serial = 0;  // the internal number (Vch_No, Bill_No)
    QString number;     // the shown number (Vch)
    QDate date;
    QString partyName;
    QString city;
    data::Money amount;
};

// What the window's core save hands back.
struct VoucherSaved {
    data::Refusal refusal;  // Kind::None when the voucher was saved
    qint64 serial = 0;      // the voucher as saved
    QStringList notices;    // told once the save is done
};

class VoucherForm : public RecordForm {
    Q_OBJECT

  public:
    VoucherForm(app::Session& session, QWidget* parent = nullptr);
    ~VoucherForm() override;

    // The buttons' actions (also run by their clicks).
    void addVoucher();
    void changeVoucher();
    bool saveVoucher();
    void cancelEntry();
    void deleteVoucher();
    void findVoucher();
    // F12: the Edit Log on the whole history of the voucher shown (or being changed).
    void showHistory();
    // The company's lock date when the voucher shown is dated on or before it (the note
    // lbl_Locked says "Books Are Locked Up To dd-mm-yyyy"); null otherwise.
    QDate lockedUpTo() const { return m_lockedUpTo; }

    // The year's vouchers in browsing order and the one shown.
    const std::vector<VoucherEntry>& voucherList() const { return m_list; }
    int voucherCount() const { return int(m_list.size()); }
    int currentIndex() const;  // 0-based; -1 when none is shown
    qint64 currentSerial() const;
    // Shows the voucher at a position (0-based) of the list, as browsing does.
    void showAt(int index);
    // Shows the stored voucher `serial` (false when the year's list has no such voucher).
    bool showSerial(qint64 serial);
    // Puts the lines' current row on the row of the account `Code_Ac` (bank, cash and journal
    // vouchers, whose rows name accounts); false when no row does.
    bool showPartyRow(qint64 Code_Ac);
    // A voucher opened from a report line: closing the window goes back to that report
    // (raised and active, its line still chosen) instead of dropping the menu open.
    void setReturnWindow(QWidget* window) { m_returnWindow = window; }

    // The date Add starts from (today unless a test or a demo says otherwise).
    void setToday(const QDate& today) { m_today = today; }
    QDate today() const { return m_today; }

    GridEditor* grid() const { return m_grid; }
    FieldChecks* checks() const { return m_checks; }

  protected:
    // ---- set up by the window's constructor ----
    void setLinesGrid(GridEditor* grid) { m_grid = grid; }
    // Title of the messages about the lines ("Record Not Found In Detail Table", a refusal
    // naming the grid or one of its columns, the grid's delete question); default the caption.
    void setLinesTitle(const QString& title);
    QString linesTitle() const { return m_linesTitle.isEmpty() ? caption() : m_linesTitle; }
    void setBrowseControls(QScrollBar* scan, QLabel* position);
    void setFirstBox(QWidget* box) { m_firstBox = box; }
    // Field names of FrmFind's columns: number, party, city, date text, amount, sortable date.
    void setFindColumns(const QStringList& fields) { m_findColumns = fields; }
    void setReturnMenu(const QString& menu) { m_returnMenu = menu; }
    // The label's text when the year has no voucher ("Record 0 of 0" unless told).
    void setNoVoucherText(const QString& text) { m_noVoucherText = text; }
    // The core's delete of the window's kind, `remove(db, login, serial)` of the signed-in
    // company and year (nothing: deleted).
    using CoreDelete = std::function<std::optional<data::Refusal>(
        data::Database&, const app::LoginInfo&, qint64 serial)>;
    void setCoreDelete(CoreDelete remove) { m_coreDelete = std::move(remove); }
    // Connects the buttons, puts the window in view mode and shows the last voucher.
    void startBrowsing();

    // ---- the window's hooks ----
    // The year's vouchers in browsing order (the core's list function).
    virtual std::vector<VoucherEntry> listVouchers() = 0;
    // Loads the voucher from the core and fills the boxes and the grid; false when it is gone.
    virtual bool showVoucher(qint64 serial) = 0;
    // After ClearScreen() when no voucher is shown: labels, totals, default dates.
    virtual void showNoVoucher() {}
    // Add: draws the next numbers, clears the window (ClearScreen) and fills the defaults of a
    // new voucher. False (after telling why) leaves the window as it was.
    virtual bool prepareAdd() = 0;
    // Change: anything beyond the mode. False refuses it.
    virtual bool prepareChange() { return true; }
    // After the controls were switched for a mode (boxes that stay disabled, rules of a list).
    virtual void modeSwitched() {}
    // Gathers the voucher and calls the core's one save (a data::DbError it throws is told as a
    // failure).
    virtual VoucherSaved saveToCore(bool adding) = 0;
    // The core's one delete; by default the one setCoreDelete() gave.
    virtual data::Refusal deleteInCore(qint64 serial);
    // How a refusal is told: the database's in a warning box, one about the grid as a whole
    // in an error box, any other in an information box; titled with the caption, or with
    // linesTitle() when it names the grid or one of its columns.
    virtual void tellRefusal(const data::Refusal& refusal);
    // The rows FrmFind lists; by default one per voucher of the list with the fields of
    // setFindColumns() and "serial".
    virtual std::vector<QSqlRecord> findRows() const;

    // Focuses what a refusal names: a box by its objectName (its text selected), the grid as a
    // whole at the refusal's line, or the grid column whose field name it gives, at its line.
    void focusRefusal(const data::Refusal& refusal);
    // Reads the list again and shows the voucher `serial`, or the last one when it is gone.
    void reloadList(qint64 serial = 0);
    // True while the window fills its boxes itself (checks and reactions stay quiet).
    bool isFilling() const { return m_filling > 0; }
    void beginFilling();
    void endFilling();
    // The voucher being changed (Change), 0 otherwise.
    qint64 changeSerial() const { return mode() == kChange ? m_changeSerial : 0; }
    // True while Save runs the pending checks and the core's save (a check may leave an empty
    // box to the core's refusal instead of opening its lookup).
    bool isSaving() const { return m_saving; }
    QLabel* positionLabel() const { return m_position; }

    bool navigate(Navigate where) override;
    bool previewKey(QWidget* receiver, QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void display(qint64 serial);
    void showNothing();
    void enterEntryMode(const QString& mode);
    void enterViewMode();
    void openLinesForBrowsing();
    void focusAddButton();
    void showLockNote();
    bool refuseLocked();

    app::Session& m_session;
    CoreDelete m_coreDelete;
    GridEditor* m_grid = nullptr;
    FieldChecks* m_checks = nullptr;
    ScrollBrowser* m_browser = nullptr;
    QScrollBar* m_scan = nullptr;
    QLabel* m_position = nullptr;
    QPointer<QWidget> m_firstBox;
    QStringList m_findColumns;
    QString m_returnMenu;
    QPointer<QWidget> m_returnWindow;
    QString m_noVoucherText;
    QString m_linesTitle;

    std::vector<VoucherEntry> m_list;
    qint64 m_changeSerial = 0;
    int m_filling = 0;
    bool m_retrying = false;
    bool m_saving = false;
    QDate m_today;
    QLabel* m_lockNote = nullptr;
    QDate m_lockedUpTo;
};

}  // namespace quill::ui
