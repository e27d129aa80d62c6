/*
 * Builds the two utility panels that open as modes of the "Frmshort" form. One renumbers the
 * vouchers of the chosen kinds for the signed-in company and year. The other backs the books up to
 * a folder, restores them from one and, for an administrator signed into a company, sets the lock
 * date. Both share one frame: a side picture, a right-hand column, and Exit with Esc. Long work is
 * reported through a label and a progress bar that stay hidden until a callback first reports.
 * Each long call runs under a busy cursor, and a thrown DbError or BackupError is turned into a
 * message box.
 */
#include "ui/ledger/utility_panels.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "data/book_lock.h"
#include "data/exclusive_use.h"
#include "ledger/backup.h"
#include "ledger/renumbering.h"
#include "ui/app/form_registry.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/focus_colour.h"
#include "ui/forms/messages.h"
#include "ui/masters/side_picture.h"

namespace quill::ui {

namespace {

// Converts twips to pixels at 15 twips a pixel, rounding to the nearest pixel; adding 7 makes a
// remainder of 8 or more round up. For example, 8700 gives 8707 / 15 = 580, and 2400 gives 160.
constexpr int px(int twips) { return (twips + 7) / 15; }

// Object name of a kind's check box: the caption with its spaces removed, after "Chk_", so "A B"
// gives "Chk_AB". kindBox() finds boxes again by this same name.
QString boxName(const QString& caption) { return "Chk_" + QString(caption).remove(' '); }

// The frame shared by the panels: picture on the left, the panel, Exit.
QVBoxLayout* panelFrame(QWidget* w, QWidget* picture, QPushButton*& exit) {
    // Both panels take the same object name and fixed size, 580 by 400 pixels. The focused line
    // edit, check box or button is painted in the program's focus colour.
    w->setObjectName("Frmshort");
    w->setFixedSize(px(8700), px(6000));
    const QColor focus = focusColor();
    w->setStyleSheet(QString("QLineEdit:focus, QCheckBox:focus, QPushButton:focus { "
                             "background-color: rgb(%1, %2, %3); }")
                         .arg(focus.red())
                         .arg(focus.green())
                         .arg(focus.blue()));
    picture->setFixedWidth(px(2400));
    exit = new QPushButton("E&xit", w);
    exit->setObjectName("CmdExit");
    exit->setAutoDefault(false);
    // Exit closes the MDI sub-window holding the panel when there is one, so that the frame goes
    // along with it. Otherwise it closes the panel itself.
    QObject::connect(exit, &QPushButton::clicked, w, [w] {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            frame->close();
        else
            w->close();
    });
    // Esc closes the panel, as Exit does.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), w);
    // With this context, Esc works while focus is anywhere inside the panel, but not elsewhere in
    // the main window.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(esc, &QShortcut::activated, exit, &QPushButton::click);
    auto* right = new QVBoxLayout;
    auto* layout = new QHBoxLayout(w);
    layout->addWidget(picture);
    layout->addLayout(right, 1);
    // The caller fills the returned column. Exit is handed back through the reference so each
    // panel can place it in its own button row.
    return right;
}

QProgressBar* progressBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName("PBar");
    // The bar stays hidden until the first progress report shows it, and the callers hide it again
    // when the work ends.
    bar->hide();
    return bar;
}

}  // namespace

// --- Renumbering ------------------------------------------------------------------------------

RenumberingPanel::RenumberingPanel(app::Session& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
    setWindowTitle(" Renumbering");
    auto* picture =
        new SidePicture(session.folder().reportsDir() + "/ResetVch.dll", "Renumbering", this);
    picture->setObjectName("Image1");
    QPushButton* exit = nullptr;
    QVBoxLayout* right = panelFrame(this, picture, exit);

    auto* frame = new QGroupBox(" Renumbering", this);
    frame->setObjectName("Fra_RNB");
    auto* grid = new QGridLayout(frame);
    int i = 0;
    // One check box is made per renumbering kind, in the order renumberKinds() gives, filling
    // columns of five from top to bottom. The seventh kind (i = 6) lands at row 1, column 1.
    for (const ledger::RenumberKindInfo& k : ledger::renumberKinds()) {
        auto* box = new QCheckBox(k.caption, frame);
        box->setObjectName(boxName(k.caption));
        grid->addWidget(box, i % 5, i / 5);
        m_kinds << box;
        ++i;
    }
    auto* reset = new QPushButton("R&eset", this);
    reset->setObjectName("Cmd_Reset");
    reset->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, [this] { this->reset(); });
    m_bar = progressBar(this);
    m_label = new QLabel(this);
    m_label->setObjectName("Lbl_Progress");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(reset);
    buttons->addWidget(exit);
    right->addWidget(frame);
    right->addStretch(1);
    right->addWidget(m_label);
    right->addWidget(m_bar);
    right->addLayout(buttons);
    // Focus starts on the first kind; when there are no kinds, nothing is focused.
    if (!m_kinds.isEmpty()) m_kinds.front()->setFocus();
}

// Looks the box up by its object name. reset() uses the result without checking it, so every
// kind's caption must match a box built in the constructor.
QCheckBox* RenumberingPanel::kindBox(const QString& caption) const {
    return findChild<QCheckBox*>(boxName(caption));
}

// Gathers the checked kinds in renumberKinds() order and renumbers them for the signed-in company
// and year; an empty selection is still passed to the core. It returns false after telling why
// when the core throws.
bool RenumberingPanel::reset() {
    std::vector<ledger::RenumberKind> kinds;
    for (const ledger::RenumberKindInfo& k : ledger::renumberKinds())
        if (kindBox(k.caption)->isChecked()) kinds.push_back(k.kind);
    const auto& login = m_session.login();
    {
        BusyCursor wait;
        try {
            ledger::renumberVouchers(m_session.db(), login.Co_Code, login.Co_Year, kinds,
                                     [this](const QString& label, int n, int count) {
                                         m_label->setText(label);
                                         if (count > 0) {
                                             m_bar->setRange(1, count == 1 ? 2 : count);
                                             m_bar->setValue(n < 1 ? 1 : n);
                                             m_bar->show();
                                         }
                                         QCoreApplication::processEvents();
                                     });
        } catch (const data::DbError& e) {
            // The cursor is restored and the progress cleared before the message box appears.
            wait.restore();
            m_bar->hide();
            m_label->clear();
            // A Busy error is shown with its own message; any other DbError reads as the cancelled
            // text.
            if (e.kind() == data::DbError::Kind::Busy)
                Messages::critical(this, windowTitle(), e.message());
            else
                Messages::plain(this, windowTitle(), ledger::renumbering_texts::kCancel);
            return false;
        }
    }
    Messages::information(this, ledger::renumbering_texts::kDoneTitle,
                          ledger::renumbering_texts::kDoneBox);
    m_label->setText(ledger::renumbering_texts::kDoneLabel);
    m_label->clear();
    m_bar->hide();
    return true;
}

// --- Control panel ----------------------------------------------------------------------------

ControlPanel::ControlPanel(app::Session& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
    setWindowTitle("Control Panel");
    // One picture per tab.
    auto* picture = new QStackedWidget(this);
    picture->setObjectName("Image1");
    picture->addWidget(
        new SidePicture(session.folder().reportsDir() + "/backup.dll", "Backup", picture));
    picture->addWidget(
        new SidePicture(session.folder().reportsDir() + "/restore.dll", "Restore", picture));
    QPushButton* exit = nullptr;
    QVBoxLayout* right = panelFrame(this, picture, exit);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("SSTab1");
    m_tabs->addTab(buildTab(true), "Backup");
    m_tabs->addTab(buildTab(false), "Restore");
    const app::LoginInfo& login = session.login();
    // The Lock Date tab is built only for an administrator signed into a company; otherwise none
    // of the lock widgets exist.
    if (login.isAdministrator() && login.hasCompany()) {
        m_tabs->addTab(buildLockTab(), "Lock Date");
        picture->addWidget(
            new SidePicture(session.folder().reportsDir() + "/lock.dll", "Lock Date", picture));
    }
    connect(m_tabs, &QTabWidget::currentChanged, picture, &QStackedWidget::setCurrentIndex);
    m_bar = progressBar(this);
    m_label = new QLabel(this);
    m_label->setObjectName("Lbl_Progress");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(exit);
    right->addWidget(m_tabs, 1);
    right->addWidget(m_label);
    right->addWidget(m_bar);
    right->addLayout(buttons);
}

// One builder serves both tabs, switched by backup. It names the widgets, stores the folder box in
// m_backupFolder or m_restoreFolder, and wires Browse and Start. The folder box starts at the
// user's home directory.
QWidget* ControlPanel::buildTab(bool backup) {
    auto* page = new QWidget(this);
    page->setObjectName(backup ? "Tab_Backup" : "Tab_Restore");
    auto* heading = new QLabel(backup ? "Select Your Backup Destination Folder"
                                      : "Select Your Backedup Destination Folder",
                               page);
    auto* folder = new QLineEdit(QDir::homePath(), page);
    folder->setObjectName(backup ? "Txt_BackupFolder" : "Txt_RestoreFolder");
    (backup ? m_backupFolder : m_restoreFolder) = folder;
    auto* browse = new QPushButton("&Browse...", page);
    browse->setObjectName(backup ? "Cmd_BrowseBackup" : "Cmd_BrowseRestore");
    browse->setAutoDefault(false);
    // Browse opens at the folder typed in the box. A cancelled dialog returns an empty string and
    // leaves the text as it was. A chosen folder is shown with native separators, which
    // startBackup and startRestore convert back.
    connect(browse, &QPushButton::clicked, this, [this, folder, backup] {
        const QString chosen =
            QFileDialog::getExistingDirectory(this,
                                              backup ? "Select Your Backup Destination Folder"
                                                     : "Select Your Backedup Destination Folder",
                                              folder->text());
        if (!chosen.isEmpty()) folder->setText(QDir::toNativeSeparators(chosen));
    });
    auto* hint = new QLabel(
        backup ? "Press <Start Backup> Button After Selecting Backup Destination Folder"
               : "Press <Start Restore> Button After Selecting Backedup Destination Folder",
        page);
    // Plain text keeps "<Start Backup>" from being read as a markup tag and disappearing.
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    auto* start = new QPushButton(backup ? "&Start Backup" : "Start Res&tore", page);
    start->setObjectName(backup ? "Cmd_Backup" : "Cmd_Restore");
    start->setAutoDefault(false);
    connect(start, &QPushButton::clicked, this, [this, backup] {
        if (backup)
            startBackup();
        else
            startRestore();
    });

    auto* row = new QHBoxLayout;
    row->addWidget(folder, 1);
    row->addWidget(browse);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading);
    layout->addLayout(row);
    layout->addStretch(1);
    layout->addWidget(hint);
    layout->addWidget(start, 0, Qt::AlignRight);
    return page;
}

// The date editor is enabled only while the check box is ticked. The showLock() call at the end
// fills the tab from the database.
QWidget* ControlPanel::buildLockTab() {
    auto* page = new QWidget(this);
    page->setObjectName("Tab_Lock");
    m_lockNow = new QLabel(page);
    m_lockNow->setObjectName("Lbl_LockNow");
    m_lock = new QCheckBox("Lock The Books Up To", page);
    m_lock->setObjectName("Chk_Lock");
    m_lockDate = new QDateEdit(page);
    m_lockDate->setObjectName("DTP_Lock");
    m_lockDate->setDisplayFormat("dd-MM-yyyy");
    m_lockDate->setCalendarPopup(true);
    connect(m_lock, &QCheckBox::toggled, m_lockDate, &QWidget::setEnabled);
    m_reason = new QLineEdit(page);
    m_reason->setObjectName("Txt_Reason");
    // The reason box accepts at most 100 characters.
    m_reason->setMaxLength(100);
    auto* hint = new QLabel(
        "No Voucher Dated On Or Before The Lock Date Can Be Added, Changed Or Deleted. Moving "
        "The Date Back Or Removing It Needs A Reason, And Is Written To The Edit Log.",
        page);
    hint->setWordWrap(true);
    auto* set = new QPushButton("Set Loc&k Date", page);
    set->setObjectName("Cmd_Lock");
    set->setAutoDefault(false);
    connect(set, &QPushButton::clicked, this, [this] { setLock(); });

    auto* row = new QHBoxLayout;
    row->addWidget(m_lock);
    row->addWidget(m_lockDate);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_lockNow);
    layout->addLayout(row);
    layout->addWidget(new QLabel("Reason For Moving The Date Back", page));
    layout->addWidget(m_reason);
    layout->addStretch(1);
    layout->addWidget(hint);
    layout->addWidget(set, 0, Qt::AlignRight);
    showLock();
    return page;
}

// An invalid lock date means the books are not locked: the check box is cleared and the editor
// disabled.
void ControlPanel::showLock() {
    const app::LoginInfo& login = m_session.login();
    QDate upto;
    try {
        upto = data::lockDate(m_session.db(), login.Co_Code);
    } catch (const data::DbError& e) {
        m_lockNow->setText(e.message());
    }
    m_lockNow->setText(upto.isValid() ? data::lockedMessage(upto)
                                      : QStringLiteral("The Books Are Not Locked"));
    m_lock->setChecked(upto.isValid());
    m_lockDate->setEnabled(upto.isValid());
    // Unlocked: the year's last day is the likely choice.
    m_lockDate->setDate(upto.isValid()            ? upto
                        : login.Cl_Date.isValid() ? login.Cl_Date
                                                  : QDate::currentDate());
}

// Sends the change to data::setLockDate. An unticked box sends a null date, which showLock() reads
// as no lock. The reason is trimmed, and the administrator flag is passed on for the core to
// judge. A refusal and a thrown DbError end in the same information box, with focus back on the
// reason box. On success the reason is cleared and the label is read again from the database, so
// the message shows the stored state.
bool ControlPanel::setLock() {
    // Returns false when the lock tab was never built.
    if (!m_lock) return false;
    const app::LoginInfo& login = m_session.login();
    data::LockChange change;
    change.Co_Code = login.Co_Code;
    change.upto = m_lock->isChecked() ? m_lockDate->date() : QDate();
    change.reason = m_reason->text().trimmed();
    change.administrator = login.isAdministrator();
    std::optional<QString> refused;
    try {
        refused = data::setLockDate(m_session.db(), change);
    } catch (const data::DbError& e) {
        refused = e.message();
    }
    if (refused) {
        Messages::information(this, windowTitle(), *refused);
        if (m_reason->isEnabled()) m_reason->setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_reason->clear();
    showLock();
    Messages::information(this, windowTitle(), m_lockNow->text());
    return true;
}

// These setters fill the folder boxes without the dialog.
void ControlPanel::setBackupFolder(const QString& folder) { m_backupFolder->setText(folder); }
void ControlPanel::setRestoreFolder(const QString& folder) { m_restoreFolder->setText(folder); }

// Maps the amount done onto a fixed range of 0 to 1000, so that qint64 totals still fit an int
// bar. For example, 3,000,000 of 12,000,000 gives 250. When the total is 0 or less, the bar shows
// full (1 of 1).
void ControlPanel::progress(qint64 done, qint64 total) {
    m_bar->setRange(0, total > 0 ? 1000 : 1);
    m_bar->setValue(total > 0 ? int(done * 1000 / total) : 1);
    m_bar->show();
    QCoreApplication::processEvents();
}

// Writes the backup into the typed folder after converting its separators. A BackupError's message
// is shown as it stands, and a DbError's message follows the general failure text. The bar and
// label are cleared in every outcome before the message, once the busy cursor's scope has ended.
bool ControlPanel::startBackup() {
    QString failure;
    {
        BusyCursor wait;
        m_label->setText("Backup Starts....");
        try {
            ledger::writeBackup(m_session.db(), QDir::fromNativeSeparators(m_backupFolder->text()),
                                [this](qint64 done, qint64 total) { progress(done, total); });
        } catch (const ledger::BackupError& e) {
            failure = e.message();
        } catch (const data::DbError& e) {
            failure = ledger::backup_texts::kFailed + "\n\n" + e.message();
        }
    }
    m_bar->hide();
    m_label->clear();
    if (!failure.isEmpty()) {
        Messages::information(this, windowTitle(), failure);
        return false;
    }
    Messages::information(this, windowTitle(), ledger::backup_texts::kBackupDone);
    return true;
}

bool ControlPanel::startRestore() {
    const QString folder = QDir::fromNativeSeparators(m_restoreFolder->text());
    // Refuses before asking when the folder holds no backup file of the expected name.
    if (!QFileInfo::exists(QDir(folder).filePath(ledger::backup_texts::kFileName))) {
        Messages::plain(this, windowTitle(), ledger::backup_texts::kNotFound);
        return false;
    }
    // No is the default answer, so pressing Enter alone does not replace the books.
    if (!Messages::question(this, windowTitle(),
                            "Restoring replaces every table of these books by the backup in " +
                                QDir::toNativeSeparators(folder) + ". Continue?",
                            QMessageBox::No))
        return false;
    QString failure;
    bool verified = false;
    {
        BusyCursor wait;
        m_label->setText("Restore Starts....");
        try {
            // When restoreBackup reports the result as not verified, the success message gains a
            // not-verified note. A BackupError adds "Nothing was changed." to its own message.
            verified =
                ledger::restoreBackup(m_session.db(), folder, [this](qint64 done, qint64 total) {
                    progress(done, total);
                }).verified;
        } catch (const ledger::BackupError& e) {
            failure = e.message() + "\n\nNothing was changed.";
        } catch (const data::DbError& e) {
            failure = ledger::backup_texts::kFailed + "\n\n" + e.message();
        }
    }
    m_bar->hide();
    m_label->clear();
    if (!failure.isEmpty()) {
        Messages::information(this, windowTitle(), failure);
        return false;
    }
    Messages::information(this, windowTitle(),
                          verified ? ledger::backup_texts::kRestoreDone
                                   : ledger::backup_texts::kRestoreDone + "\n\n" +
                                         ledger::backup_texts::kNotVerified);
    return true;
}

namespace {
// Both panels register as modes of "Frmshort", named RNB and CP, which matches the object name
// panelFrame gives them.
const bool renumbering = registerFormMode(
    "Frmshort", "RNB", [](app::Session& session, const FormRequest&, QWidget* parent) {
        return new RenumberingPanel(session, parent);
    });
const bool controlPanel = registerFormMode(
    "Frmshort", "CP", [](app::Session& session, const FormRequest&, QWidget* parent) {
        return new ControlPanel(session, parent);
    });
}  // namespace

}  // namespace quill::ui
