/*
 * Gives the voucher windows their shared behaviour: a ScrollBrowser over the serials from
 * listVouchers(), the Add/Change/Save/Cancel/Delete/Find buttons, and switching between view and
 * entry mode. startBrowsing() looks up buttons, browse controls and layout once, so a window calls
 * it after building them. Data flows from the list to the browser's codes, then through
 * currentChanged into display() and the window's showVoucher(). Programmatic filling is bracketed
 * by the nesting counter beginFilling()/endFilling(), which suspends field and grid checks. Saves
 * and deletes return Refusal values that tellRefusal() reports and focusRefusal() turns into a
 * focused box or grid cell.
 */
#include "ui/forms/voucher_form.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "app/session.h"
#include "data/book_lock.h"
#include "data/database.h"
#include "ui/app/mdi_main.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/field_checks.h"
#include "ui/forms/grid_editor.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/forms/scroll_browser.h"
#include "ui/utility/frm_edit_log.h"

namespace quill::ui {

using data::Refusal;

namespace {

// Shown when Change, Delete or the history key finds no voucher to act on.
const QString kNotOnRecord = QStringLiteral("Not On Proper Record");
// Key under which findRows() stores each voucher's serial; findVoucher() reads it back to move the
// browser.
const QString kSerialField = QStringLiteral("serial");

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// A database failure as the voucher windows tell it: its code (when it has one) and text.
QString failureText(const data::DbError& e) {
    const QString code = e.nativeCode().trimmed();
    // A code "E1" with message "X" gives "E1 : X". A blank or whitespace-only code gives the
    // message alone.
    return code.isEmpty() ? e.message() : code + QStringLiteral(" : ") + e.message();
}

}  // namespace

data::Refusal VoucherForm::deleteInCore(qint64 serial) {
    Q_ASSERT(m_coreDelete);  // set by every window that does not delete by itself
    // Q_ASSERT is compiled out in release builds; there a missing delete function gives a Failed
    // refusal with empty text.
    if (!m_coreDelete) return data::Refusal::of(data::Refusal::Kind::Failed, QString());
    // An empty optional from the delete function becomes a default-constructed Refusal.
    return m_coreDelete(m_session.db(), m_session.login(), serial).value_or(data::Refusal());
}

VoucherForm::VoucherForm(app::Session& session, QWidget* parent)
    : RecordForm(&session, parent),
      m_session(session),
      m_noVoucherText(positionText(0, 0)),
      m_today(QDate::currentDate()) {
    m_checks = new FieldChecks(this);
    m_checks->setLeave(FieldChecks::Leave::WhenChanged);
}

VoucherForm::~VoucherForm() = default;

void VoucherForm::setLinesTitle(const QString& title) {
    m_linesTitle = title;
    if (m_grid) m_grid->setMessageTitle(title);
}

void VoucherForm::setBrowseControls(QScrollBar* scan, QLabel* position) {
    // Only stored; startBrowsing() hands them to the browser, so they must be set before it runs.
    m_scan = scan;
    m_position = position;
}

void VoucherForm::startBrowsing() {
    m_browser = new ScrollBrowser(
        {m_scan, m_position, button(StandardButton::First), button(StandardButton::Previous),
         button(StandardButton::Next), button(StandardButton::Last)},
        this);
    // In the voucher windows, the modes enable and disable the navigation buttons, not the record
    // position.
    m_browser->setButtonsFollowEnds(false);
    connect(m_browser, &ScrollBrowser::currentChanged, this, &VoucherForm::display);
    // Browsing re-enables the lines grid that ViewMode() disabled, so its lines can be scrolled.
    connect(m_browser, &ScrollBrowser::browsed, this, &VoucherForm::openLinesForBrowsing);

    auto wire = [this](StandardButton which, void (VoucherForm::*action)()) {
        if (QPushButton* b = button(which)) connect(b, &QPushButton::clicked, this, action);
    };
    wire(StandardButton::Add, &VoucherForm::addVoucher);
    wire(StandardButton::Change, &VoucherForm::changeVoucher);
    wire(StandardButton::Cancel, &VoucherForm::cancelEntry);
    wire(StandardButton::Delete, &VoucherForm::deleteVoucher);
    wire(StandardButton::Find, &VoucherForm::findVoucher);
    // saveVoucher returns bool, so it does not fit the void member pointer that wire() takes and
    // needs a lambda.
    if (QPushButton* save = button(StandardButton::Save))
        connect(save, &QPushButton::clicked, this, [this] { saveVoucher(); });
    setNavigationKeys(true);

    // The note of a locked period, above everything else.
    m_lockNote = new QLabel(this);
    m_lockNote->setObjectName(QStringLiteral("lbl_Locked"));
    m_lockNote->setStyleSheet(QStringLiteral(
        "QLabel { color: rgb(150, 0, 0); background: rgb(255, 244, 204); font-weight: bold; "
        "padding: 3px 8px; border: 1px solid rgb(200, 160, 60); }"));
    m_lockNote->hide();
    // The note goes on top only when the window's layout is a QBoxLayout; otherwise it is in no
    // layout.
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(0, m_lockNote);

    beginFilling();
    // View mode is set before the list loads because display() and showLockNote() act differently
    // outside view mode.
    enterViewMode();
    reloadList();
    endFilling();
}

// ---- the list and showing ----

int VoucherForm::currentIndex() const {
    return m_browser && m_browser->hasCurrent() ? m_browser->position() - 1 : -1;
}

qint64 VoucherForm::currentSerial() const { return m_browser ? m_browser->currentCode() : 0; }

void VoucherForm::reloadList(qint64 serial) {
    std::vector<VoucherEntry> list;
    try {
        list = listVouchers();
    } catch (const data::DbError& e) {
        Messages::warning(this, caption(), e.message());
    }
    m_list = std::move(list);
    std::vector<qint64> serials;
    serials.reserve(m_list.size());
    for (const VoucherEntry& e : m_list) serials.push_back(e.serial);
    // With the default serial 0, the browser lands on the last voucher unless a voucher has serial
    // 0.
    m_browser->setCodes(std::move(serials), serial);  // shows it through display()
}

void VoucherForm::showAt(int index) {
    if (!isViewMode() || index < 0 || index >= voucherCount()) return;
    m_browser->moveToPosition(index + 1);
    // moveToPosition() emits currentChanged but not browsed, so the lines are opened here.
    openLinesForBrowsing();
}

void VoucherForm::display(qint64 serial) {
    beginFilling();
    if (serial == 0) {
        showNothing();
    } else if (!showVoucher(serial)) {
        // Deleted at another workstation meanwhile: the list again, on its last voucher.
        if (!m_retrying) {
            m_retrying = true;
            reloadList();
            m_retrying = false;
        } else {
            showNothing();
        }
    } else if (m_grid && m_grid->rowCount() == 0) {
        if (m_position) m_position->setText(QStringLiteral("No Record Exist"));
        Messages::information(this, linesTitle(),
                              QStringLiteral("Record Not Found In Detail Table"));
    }
    showLockNote();
    endFilling();
}

void VoucherForm::showLockNote() {
    // Reset on every call, so the note hides in entry mode and on vouchers outside the locked
    // period.
    m_lockedUpTo = QDate();
    const int at = currentIndex();
    if (isViewMode() && at >= 0 && at < voucherCount() && m_list[size_t(at)].date.isValid()) {
        QDate upto;
        try {
            upto = data::lockDate(m_session.db(), m_session.login().Co_Code);
        } catch (const data::DbError&) {
            upto = QDate();  // the note is a courtesy; the database refuses a save anyway
        }
        // A voucher dated on the lock date itself counts as locked.
        if (upto.isValid() && m_list[size_t(at)].date <= upto) m_lockedUpTo = upto;
    }
    if (!m_lockNote) return;
    m_lockNote->setText(m_lockedUpTo.isValid() ? data::lockedMessage(m_lockedUpTo) : QString());
    m_lockNote->setVisible(m_lockedUpTo.isValid());
}

// True tells Change and Delete to stop; the note is refreshed either way.
bool VoucherForm::refuseLocked() {
    showLockNote();
    if (!m_lockedUpTo.isValid()) return false;
    Messages::information(this, caption(), data::lockedMessage(m_lockedUpTo));
    return true;
}

void VoucherForm::showHistory() {
    // In entry mode this is the serial being changed, which is 0 while adding, so the message
    // shows.
    const qint64 serial = isViewMode() ? currentSerial() : changeSerial();
    if (serial == 0) {
        Messages::information(this, caption(), kNotOnRecord);
        return;
    }
    openVoucherHistory(m_session, this, serial);
}

void VoucherForm::showNothing() {
    ClearScreen();
    showNoVoucher();
    if (m_position) m_position->setText(m_noVoucherText);
}

void VoucherForm::beginFilling() {
    // Only the outermost call suspends checks, and only the outermost endFilling() resumes them,
    // so every begin needs exactly one end.
    if (m_filling++ > 0) return;
    m_checks->setSuspended(true);
    if (m_grid) m_grid->setChecksEnabled(false);
}

void VoucherForm::endFilling() {
    if (--m_filling > 0) return;
    // Values loaded while filling are accepted first, so they are not treated as user changes when
    // checks resume.
    m_checks->acceptAll();
    m_checks->setSuspended(false);
    if (m_grid) m_grid->setChecksEnabled(true);
}

// ---- browsing ----

bool VoucherForm::navigate(Navigate where) {
    // In entry mode or with no vouchers, the key is reported as not handled.
    if (!isViewMode() || m_list.empty()) return false;
    m_browser->go(where);  // the browser tells browsed(): the lines open for looking through
    return true;
}

void VoucherForm::openLinesForBrowsing() {
    if (m_grid && isViewMode()) m_grid->table()->setEnabled(true);
}

// ---- modes ----

void VoucherForm::enterEntryMode(const QString& mode) {
    setMode(mode);
    // AddMode() disables the navigation buttons; the browser is deactivated afterwards, so it
    // leaves them disabled.
    AddMode();
    m_browser->setActive(false);
    if (mode == kAdd) m_browser->showNewPosition();
    showLockNote();
    modeSwitched();
}

void VoucherForm::enterViewMode() {
    // An open cell editor is discarded before ViewMode() disables the grid.
    if (m_grid) m_grid->cancelEditor();
    setMode(kView);
    ViewMode();
    // Because follow-ends is off, updateButtons() leaves the buttons as ViewMode() set them.
    m_browser->setActive(true);
    modeSwitched();
}

void VoucherForm::focusAddButton() {
    if (QPushButton* add = button(StandardButton::Add)) add->setFocus(Qt::OtherFocusReason);
}

// ---- the buttons ----

void VoucherForm::addVoucher() {
    if (!isViewMode()) return;
    beginFilling();
    const bool ok = prepareAdd();
    // When prepareAdd() fails, the window stays in view mode.
    if (ok) enterEntryMode(kAdd);
    endFilling();
    // Focus moves only after filling ends, so checks are active again.
    if (ok) focusBox(m_firstBox);
}

void VoucherForm::changeVoucher() {
    if (!isViewMode()) return;
    if (currentSerial() == 0) {
        Messages::information(this, caption(), kNotOnRecord);
        return;
    }
    if (refuseLocked()) return;
    beginFilling();
    const bool ok = prepareChange();
    if (ok) {
        // Kept so Cancel returns to this voucher and F12 shows its history while changing.
        m_changeSerial = currentSerial();
        enterEntryMode(kChange);
    }
    endFilling();
    if (ok) focusBox(m_firstBox);
}

bool VoucherForm::saveVoucher() {
    if (!isEntryMode()) return false;
    // An open cell editor commits first; if it refuses its value, the save stops.
    if (m_grid && m_grid->isEditing() && !m_grid->closeEditor()) return false;
    // m_saving stays true through the pending checks and saveToCore().
    m_saving = true;
    if (!m_checks->runPending()) {
        m_saving = false;
        return false;
    }

    VoucherSaved saved;
    {
        BusyCursor busy;
        try {
            // True adds a new voucher; false changes the existing one.
            saved = saveToCore(mode() == kAdd);
        } catch (const data::DbError& e) {
            // A row of a locked period: the database's words are the whole refusal.
            saved.refusal = e.kind() == data::DbError::Kind::Locked
                                ? Refusal::invalid(e.message())
                                : Refusal::of(Refusal::Kind::Failed, failureText(e));
        }
    }
    m_saving = false;
    // On refusal the window stays in entry mode with the typed values, and the refused box or cell
    // gets the focus.
    if (saved.refusal.refused()) {
        tellRefusal(saved.refusal);
        focusRefusal(saved.refusal);
        return false;
    }
    for (const QString& notice : saved.notices) Messages::information(this, caption(), notice);

    beginFilling();
    enterViewMode();
    // The list reopens on the saved voucher, or on the last one when its serial is not listed.
    reloadList(saved.serial);
    endFilling();
    focusAddButton();
    return true;
}

void VoucherForm::cancelEntry() {
    if (!isEntryMode()) return;
    // Cancel after Add passes 0, which lands on the last voucher.
    const qint64 back = mode() == kChange ? m_changeSerial : 0;
    beginFilling();
    enterViewMode();
    reloadList(back);
    endFilling();
    focusAddButton();
}

void VoucherForm::deleteVoucher() {
    if (!isViewMode()) return;
    const qint64 serial = currentSerial();
    if (serial == 0) {
        Messages::information(this, caption(), kNotOnRecord);
        return;
    }
    if (refuseLocked()) return;
    // No is the default button, so Enter keeps the record.
    if (!Messages::question(this, caption(), QStringLiteral("Do You Want To Delete This Record"),
                            QMessageBox::No))
        return;
    Refusal refusal;
    {
        BusyCursor busy;
        try {
            refusal = deleteInCore(serial);
        } catch (const data::DbError& e) {
            refusal =
                Refusal::of(e.kind() == data::DbError::Kind::ForeignKey ? Refusal::Kind::Referenced
                                                                        : Refusal::Kind::Failed,
                            refusalText(e));
        }
    }
    if (refusal.refused()) {
        tellRefusal(refusal);
        return;
    }
    beginFilling();
    // After a delete the list shows the last voucher.
    reloadList();
    endFilling();
    focusAddButton();
}

std::vector<QSqlRecord> VoucherForm::findRows() const {
    const QStringList f = m_findColumns;
    std::vector<QSqlRecord> rows;
    rows.reserve(m_list.size());
    // Column names come from m_findColumns by position; a missing entry gives an empty name.
    // Column 3 holds the date as text for display, column 5 the date itself.
    for (const VoucherEntry& e : m_list)
        rows.push_back(lookupRow({{f.value(0), e.number},
                                  {f.value(1), e.partyName},
                                  {f.value(2), e.city},
                                  {f.value(3), e.date.toString(QStringLiteral("dd-MM-yyyy"))},
                                  {f.value(4), e.amount.toVariant()},
                                  {f.value(5), e.date},
                                  {kSerialField, e.serial}}));
    return rows;
}

void VoucherForm::findVoucher() {
    if (!isViewMode()) return;
    if (m_list.empty()) {
        Messages::information(this, caption(), QStringLiteral("No Record Found"));
        return;
    }
    FindRequest request;
    request.rows = findRows();
    request.Col_Fld1 = m_findColumns.value(0);
    request.Col_Fld2 = m_findColumns.value(1);
    request.Col_Fld3 = m_findColumns.value(2);
    request.Col_Fld4 = m_findColumns.value(3);
    request.Col_Fld5 = m_findColumns.value(4);
    request.Col_Fld6 = m_findColumns.value(5);
    // The fifth column is shown as money.
    request.moneyFields = {request.Col_Fld5};
    const FindResult found = showFind(this, request);
    if (!found.chosen()) return;
    // A serial not found leaves the position unchanged and the lines closed.
    if (m_browser->moveToCode(data::toInt(found.row.value(kSerialField)))) openLinesForBrowsing();
}

// ---- refusals ----

void VoucherForm::tellRefusal(const Refusal& refusal) {
    const bool wholeGrid = m_grid && refusal.field == m_grid->table()->objectName();
    // The refusal concerns the lines when it names the grid itself, or a field that is not a child
    // widget but is a grid column.
    const bool aboutLines =
        wholeGrid || (m_grid && !refusal.field.isEmpty() && !findChild<QWidget*>(refusal.field) &&
                      m_grid->columnOfField(refusal.field) >= 0);
    const QString title = aboutLines ? linesTitle() : caption();
    // Database refusals always warn under the window's caption; a whole-grid refusal is critical;
    // anything else is information.
    if (refusal.fromDatabase())
        Messages::warning(this, caption(), refusal.message);
    else if (wholeGrid)
        Messages::critical(this, title, refusal.message);
    else
        Messages::information(this, title, refusal.message);
}

void VoucherForm::focusRefusal(const Refusal& refusal) {
    if (refusal.field.isEmpty() && refusal.column < 0) return;
    QWidget* box = refusal.field.isEmpty() ? nullptr : findChild<QWidget*>(refusal.field);
    // A label that has the field's name cannot take focus; the field is then looked up as a grid
    // column.
    if (qobject_cast<QLabel*>(box)) box = nullptr;
    if (m_grid && box == m_grid->table()) {  // the grid as a whole
        if (m_grid->rowCount() == 0) m_grid->reset();
        m_grid->table()->setFocus(Qt::OtherFocusReason);
        m_grid->setCurrentCell(qBound(1, refusal.line + 1, m_grid->rowCount()),
                               m_grid->firstEditableColumn());
        return;
    }
    if (box) {
        // A disabled or hidden box is left unfocused.
        if (box->isEnabled() && box->isVisibleTo(this)) focusBox(box);
        return;
    }
    if (!m_grid) return;
    int column = m_grid->columnOfField(refusal.field);
    if (column < 0) column = refusal.column;
    if (column < 0 && refusal.line < 0) return;
    // A column that is out of range, read-only or hidden falls back to the first editable column.
    if (column < 0 || column >= m_grid->columnCount() || !m_grid->column(column).editable ||
        m_grid->column(column).hidden)
        column = m_grid->firstEditableColumn();
    if (m_grid->rowCount() == 0) m_grid->reset();
    m_grid->editCell(qBound(1, refusal.line + 1, m_grid->rowCount()), column);
}

// ---- keys and closing ----

bool VoucherForm::previewKey(QWidget* receiver, QKeyEvent* event) {
    // Plain F12 opens the voucher's history, but not while the window is filling.
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier && !isFilling()) {
        showHistory();
        return true;
    }
    if (isEntryMode() && !isFilling() && isEnter(event) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Enter in a checked box runs that box's check, and the check's result decides whether the
        // key is eaten; other receivers get the base handling.
        if (QWidget* box = m_checks->boxOf(receiver)) return m_checks->enter(box);
    }
    return RecordForm::previewKey(receiver, event);
}

void VoucherForm::closeEvent(QCloseEvent* event) {
    RecordForm::closeEvent(event);
    // A close the base class rejected goes no further.
    if (!event->isAccepted()) return;
    if (QWidget* back = m_returnWindow.data()) {
        // Back to the report line the voucher was opened from.
        back->raise();
        back->activateWindow();
        back->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Without a return window, the main-menu entry stored in m_returnMenu is opened.
    if (!m_returnMenu.isEmpty()) dropMainMenuOpen(m_returnMenu);
}

bool VoucherForm::showSerial(qint64 serial) {
    for (size_t i = 0; i < m_list.size(); ++i)
        if (m_list[i].serial == serial) {
            // Returns true when the serial is listed, even though showAt() does nothing in entry
            // mode.
            showAt(int(i));
            return true;
        }
    return false;
}

bool VoucherForm::showPartyRow(qint64 Code_Ac) {
    if (!m_grid || Code_Ac == 0) return false;
    // The account code column, shown or hidden.
    int column = -1;
    // The column is found by its trimmed heading "Code_Ac".
    for (int c = 0; c < m_grid->columnCount() && column < 0; ++c)
        if (m_grid->column(c).heading.trimmed() == QLatin1String("Code_Ac")) column = c;
    if (column < 0) return false;
    for (int r = 1; r <= m_grid->rowCount(); ++r) {
        // Non-numeric cells read as 0, which never matches because a code of 0 was rejected above.
        if (m_grid->cell(r, column).trimmed().toLongLong() != Code_Ac) continue;
        openLinesForBrowsing();
        // The first matching row is selected, at its first editable column.
        m_grid->setCurrentCell(r, m_grid->firstEditableColumn());
        return true;
    }
    return false;
}

}  // namespace quill::ui
