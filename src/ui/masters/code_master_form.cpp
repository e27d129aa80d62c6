/*
 * Builds the window shared by the small code masters: a CodeList on the left and, on the right, a
 * group box whose grid gets one caption-and-field line per addField call, with the button row
 * under it. Subclasses supply the rows, the shown record, the allowed changes and the delete
 * through the virtual hooks, and the browse transitions call reloadList, showCurrent and
 * enterViewMode in that order. Leave checks are kept per box in m_leaveChecks and fired by a
 * LeaveWatcher event filter on focus-out. m_checking keeps a running check, or a quiet refocus,
 * from setting off further checks, and m_refused stays set until the events of that moment are
 * done.
 */
#include "ui/masters/code_master_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

#include "app/session.h"
#include "ui/app/mdi_main.h"
#include "ui/forms/messages.h"

namespace quill::ui {

CodeMasterForm::CodeMasterForm(app::Session& session, const QString& caption,
                               const QString& boxTitle, CodeSearch codeSearch, int codeWidthTwips,
                               int nameWidthTwips, QWidget* parent)
    : RecordForm(&session, parent) {
    setWindowTitle(caption);

    m_list = new CodeList(codeSearch, codeWidthTwips, nameWidthTwips, this);
    // The list is held to the width its view asks for, so spare width in the row goes to the
    // stretch after the entry side instead of widening the list.
    m_list->setMaximumWidth(m_list->view()->minimumWidth());
    m_list->setMinimumHeight(twipsToPixels(4200));
    // The main window focuses a window it opens: the list takes it.
    setFocusProxy(m_list->view());

    m_box = new QGroupBox(boxTitle, this);
    m_grid = new QGridLayout(m_box);
    m_grid->setContentsMargins(14, 16, 14, 14);
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(10);
    m_grid->setColumnStretch(1, 1);

    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(6);

    auto* right = new QVBoxLayout;
    right->setSpacing(14);
    right->addWidget(m_box);
    right->addLayout(m_buttons);
    right->addStretch(1);

    auto* row = new QHBoxLayout;
    row->setSpacing(18);
    row->addWidget(m_list);
    row->addLayout(right);
    row->addStretch(1);

    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(12, 12, 12, 12);
    m_outer->setSpacing(10);
    m_outer->addLayout(row, 1);
}

data::Database& CodeMasterForm::db() const { return session()->db(); }

int CodeMasterForm::addField(const QString& caption, QWidget* field, QWidget* extra) {
    // The grid reports one row while its first cell is still empty, so the first field takes row
    // 0; from then on each field takes the next row, e.g. the second field gets row 1 because
    // rowCount is 1 and cell (0,0) is filled.
    const int row =
        m_grid->rowCount() == 1 && !m_grid->itemAtPosition(0, 0) ? 0 : m_grid->rowCount();
    auto* label = new QLabel(caption, m_box);
    // The buddy lets the caption's mnemonic move the focus to the field.
    label->setBuddy(field);
    m_grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    if (extra) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(field);
        line->addWidget(extra, 1);
        m_grid->addLayout(line, row, 1);
    } else {
        m_grid->addWidget(field, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    }
    return row;
}

void CodeMasterForm::addButtons(const std::vector<StandardButton>& which) {
    for (StandardButton b : which) {
        QPushButton* button = createButton(b, this);
        button->setMinimumWidth(twipsToPixels(1100));
        m_buttons->addWidget(button);
    }
    // The stretch keeps the buttons packed to the left; buttons from a later call would land after
    // this stretch.
    m_buttons->addStretch(1);
}

namespace {
// Hands an entry box's loss of the focus to its window.
class LeaveWatcher : public QObject {
  public:
    // Parented to the box, the watcher is destroyed with the box; the form's destructor deletes
    // the ones that are still alive.
    LeaveWatcher(QWidget* box, std::function<void(QFocusEvent*)> left)
        : QObject(box), m_left(std::move(left)) {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) m_left(static_cast<QFocusEvent*>(event));
        // Returning false lets the box still receive its focus-out event.
        return false;
    }

  private:
    std::function<void(QFocusEvent*)> m_left;
};
}  // namespace

void CodeMasterForm::checkOnLeave(QWidget* box, std::function<bool()> check) {
    m_leaveChecks.insert(box, std::move(check));
    // A second call for the same box replaces the check in the hash but installs one more watcher.
    m_watchers.append(new LeaveWatcher(box, [this, box](QFocusEvent* e) { boxLeft(box, e); }));
}

// m_watchers holds QPointers, so a watcher already destroyed with its box is null here and
// deleting it does nothing.
CodeMasterForm::~CodeMasterForm() {
    // The boxes outlive this part of the window: they must not call back into it.
    for (QObject* w : m_watchers) delete w;
}

bool CodeMasterForm::leaveCheckApplies(QWidget* box, QWidget* newFocus,
                                       Qt::FocusReason reason) const {
    // No check while another check or a quiet refocus is running, outside ADD or CHANGE mode, or
    // for a box the user cannot have edited.
    if (m_checking || !isEntryMode() || !box->isEnabled() || !box->isVisible()) return false;
    // A window switch or an opening popup is not a move to another field, so the check waits until
    // the user really leaves the box.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    if (auto* e = qobject_cast<QLineEdit*>(box); e && e->isReadOnly()) return false;
    if (newFocus) {
        const QString n = newFocus->objectName();
        // Leaving a field to cancel or exit must not be blocked by that field's check.
        if (n == QLatin1String("Cmd_Cancel") || n == QLatin1String("Cmd_Exit")) return false;
        // The check applies when the focus moves within this form, or when no widget takes it
        // (null newFocus).
        if (!isAncestorOf(newFocus)) return false;
    }
    return true;
}

void CodeMasterForm::boxLeft(QWidget* box, QFocusEvent* event) {
    auto it = m_leaveChecks.find(box);
    // Boxes without a registered check are ignored; the new focus is whatever the application
    // reports as focused when the focus-out arrives.
    if (it == m_leaveChecks.end() ||
        !leaveCheckApplies(box, QApplication::focusWidget(), event->reason()))
        return;
    // The check and the return of the focus run without further checks: the box that was
    // about to get the focus loses it again unchecked.
    m_checking = true;
    const bool ok = it.value()();
    // m_refused is cleared by a zero-delay timer, so it stays true only for the events already
    // queued, such as the click that caused the focus change.
    if (!ok) {
        m_refused = true;
        QTimer::singleShot(0, this, [this] { m_refused = false; });
        // Taking the focus back makes the other widget lose it while m_checking is still set, so
        // that widget's own check does not run.
        box->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(box)) e->selectAll();
    }
    m_checking = false;
}

// The old value is restored instead of cleared, so a call made while a check runs leaves the flag
// set for that check.
void CodeMasterForm::focusQuietly(QWidget* box) {
    const bool was = m_checking;
    m_checking = true;
    box->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(box)) e->selectAll();
    m_checking = was;
}

// Unlike focusQuietly, m_checking is not set: the box being left runs its leave check as usual.
void CodeMasterForm::focusBox(QLineEdit* box) {
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void CodeMasterForm::inform(const QString& text, const QString& title) {
    Messages::information(this, title.isEmpty() ? caption() : title, text);
}

void CodeMasterForm::warn(const QString& text, const QString& title) {
    Messages::warning(this, title.isEmpty() ? caption() : title, text);
}

bool CodeMasterForm::passes(const masters::Outcome& outcome) {
    if (outcome.ok()) return true;
    inform(outcome.message);
    return false;
}

// An empty title falls back to the window caption, as in inform() and warn().
void CodeMasterForm::showOutcome(const masters::Outcome& outcome, const QString& title,
                                 bool criticalWhenReferenced) {
    using masters::Status;
    const QString t = title.isEmpty() ? caption() : title;
    switch (outcome.kind) {
        // None means nothing went wrong, so nothing is shown.
        case Status::None:
            return;
        case Status::Invalid:
        case Status::Duplicate:
        case Status::NotFound:
        case Status::Protected:
            Messages::information(this, t, outcome.message);
            return;
        // A record still in use gets a critical box only when the caller asks for it; otherwise it
        // gets a warning.
        case Status::Referenced:
            if (criticalWhenReferenced)
                Messages::critical(this, t, outcome.message);
            else
                Messages::warning(this, t, outcome.message);
            return;
        case Status::Failed:
            Messages::warning(this, t, outcome.message);
            return;
    }
}

void CodeMasterForm::reloadList(qint64 key, bool lastWhenAbsent) {
    std::vector<CodeRow> rows;
    try {
        // On a database error the warning is shown and the list is filled with no rows.
        rows = loadRows();
    } catch (const data::DbError& e) {
        warn(e.message());
    }
    // The rows change under the list: it shows nothing until a row is chosen.
    const QSignalBlocker block(m_list->view()->selectionModel());
    m_list->setRows(std::move(rows));
    if (m_list->rowCount() > 0) {
        // Key 0 means no record to keep; a key that is no longer in the list, such as a just
        // deleted one, falls back to the last or the first row.
        if (key == 0 || !m_list->selectKey(key)) {
            if (lastWhenAbsent)
                m_list->selectLast();
            else
                m_list->setCurrentRow(0);
        }
    }
}

void CodeMasterForm::enterEntryMode(const QString& mode) {
    setMode(mode);
    // The mode string tells ADD from CHANGE; AddMode() sets up the entry state for both.
    AddMode();
    // The search box is disabled in entry mode and enabled again by enterViewMode().
    m_list->searchBox()->setEnabled(false);
    modeEntered();
}

void CodeMasterForm::enterViewMode() {
    setMode(kView);
    ViewMode();
    m_list->searchBox()->setEnabled(true);
    modeEntered();
}

void CodeMasterForm::addStandardButtons() {
    addButtons({StandardButton::Add, StandardButton::Change, StandardButton::Save,
                StandardButton::Cancel, StandardButton::Delete, StandardButton::Exit});
    setMenuOnClose(QStringLiteral("M1"));

    connect(button(StandardButton::Add), &QPushButton::clicked, this, &CodeMasterForm::add);
    connect(button(StandardButton::Change), &QPushButton::clicked, this, &CodeMasterForm::change);
    connect(button(StandardButton::Save), &QPushButton::clicked, this, &CodeMasterForm::save);
    connect(button(StandardButton::Cancel), &QPushButton::clicked, this, &CodeMasterForm::cancel);
    connect(button(StandardButton::Delete), &QPushButton::clicked, this, &CodeMasterForm::remove);
    // Only browse mode follows the list, so moving in the list during entry does not overwrite
    // what has been typed.
    connect(m_list, &CodeList::currentRowChanged, this, [this] {
        if (isViewMode()) showCurrent();
    });
    // Enter in the list starts a change only in browse mode.
    connect(m_list, &CodeList::changeRequested, this, [this] {
        if (isViewMode()) change();
    });
}

void CodeMasterForm::showFirstInView() {
    reloadList(0);
    showCurrent();
    enterViewMode();
}

void CodeMasterForm::reshowInView() {
    reloadList(shownKey());
    showCurrent();
    enterViewMode();
}

void CodeMasterForm::showLastInView() {
    reloadList(0, true);
    m_list->selectLast();
    showCurrent();
    enterViewMode();
}

void CodeMasterForm::change() {
    // current() is empty when the list has no current row, e.g. an empty list.
    if (!m_list->current()) {
        inform(masters::texts::kNotOnProperRecordChange);
        return;
    }
    if (!changeAllowed()) return;
    enterEntryMode(kChange);
    focusBox(changeFocus());
}

void CodeMasterForm::cancel() {
    // A quick-add window closes instead of going back to browsing.
    if (isQuickAdd()) {
        exitForm();
        return;
    }
    reshowInView();
    button(StandardButton::Add)->setFocus(Qt::OtherFocusReason);
}

void CodeMasterForm::remove() {
    const std::optional<CodeRow> row = m_list->current();
    if (!row) {
        inform(masters::texts::kNotOnProperRecordDelete);
        return;
    }
    if (!deleteAllowed(row->key)) return;
    // The question defaults to No, so pressing Enter does not delete.
    if (!Messages::question(this, caption(), deleteQuestion(), QMessageBox::No)) return;
    // The position is kept before the reload: deleting row 2 of 5 makes the former row 3 current
    // at row 2; deleting row 4 of 5 clamps to the new last row, 3.
    const int position = m_list->currentRow();
    const masters::Outcome o = deleteRecord(row->key);
    if (!o.ok()) {
        showDeleteRefusal(o);
        // A refused delete reloads the list on the same record and shows it again.
        reloadList(row->key);
        showCurrent();
        return;
    }
    reloadList(0);
    m_list->setCurrentRow(position);  // the row that followed, or the last one
    showCurrent();
}

void CodeMasterForm::closeEvent(QCloseEvent* event) {
    RecordForm::closeEvent(event);
    if (event->isAccepted() && dropsMenuOnClose()) {
        const QString menu = m_menuOnClose;
        // The menu name is copied into the lambda, which has no context object, so the menu still
        // opens after the close has finished even if the form is gone.
        QTimer::singleShot(0, [menu] { dropMainMenuOpen(menu); });
    }
}

}  // namespace quill::ui
