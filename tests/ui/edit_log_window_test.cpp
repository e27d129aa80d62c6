// The Edit Log window, the history key (F12) and the lock note of the voucher windows, the lock
// date on the Control Panel: real widgets driven by keys on a real SQLite database.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "core/purchase_fixture.h"
#include "data/book_lock.h"
#include "data/edit_log.h"
#include "ui/app/mdi_main.h"
#include "ui/app_test_support.h"
#include "ui/forms/messages.h"
#include "ui/ledger/utility_panels.h"
#include "ui/reports/output/report_preview.h"
#include "ui/utility/frm_edit_log.h"
#include "ui/utility/year_end_process.h"
#include "ui/vouchers/frm_purchase.h"
#include "vouchers/purchase_store.h"
#include "window_test_support.h"

using namespace quill;
using data::Money;

namespace {

// Saves a picture only when QUILL_SCREENSHOT_DIR is set, creating the folder first; a failed save
// is recorded as a failure, but the test goes on.
void picture(QWidget* w, const QString& file) {
    const QString dir = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    EXPECT_TRUE(w->grab().save(QDir(dir).filePath(file)));
}

// Returns the first visible top-level widget of type T, or null; the waits use it to pick up
// windows opened by a key or a menu.
template <class T>
T* topLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

class EditLogWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        test::seedPurchaseMasters(f.db());
        app::LoginInfo& login = f.session.login();
        // The administrator's id and name are set over the purchase login; the Control Panel and
        // year-end tests depend on them.
        login = test::purchaseLogin();
        login.Uid = app::LoginInfo::kAdministratorUid;
        login.Usr_Name = app::LoginInfo::kAdministratorName;
        // Saves record this editor name and workstation, which the log grid shows as the user and
        // machine columns.
        f.db().setEditor("ASHA", "DESK-1");
    }
    void TearDown() override {
        // The windows a test opened on their own (deleting one takes its child windows along).
        QList<QPointer<QWidget>> opened;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget() &&
                (qobject_cast<ui::FrmEditLog*>(w) || qobject_cast<ui::ReportPreview*>(w)))
                opened << w;
        // A QPointer already cleared by an earlier deletion yields null, and deleting null does
        // nothing.
        for (const QPointer<QWidget>& w : opened) delete w.data();
    }

    // Purchase 0001 of 402.00, then changed by RAVI to 482.00.
    qint64 purchaseChangedByRavi() {
        auto added = vouchers::savePurchase(f.db(), f.session.login(), test::samplePurchase(),
                                            vouchers::PurchaseMode::Add);
        EXPECT_TRUE(added.ok());
        auto v = added.saved;
        // The changed rate, other amounts and round-off take the saved total from 402.00 to
        // 482.00.
        v.lines[0].Rate = Money::val("12.00");
        v.Oth_Amt = {Money::val("18.48"), Money::val("1.85"), {}, {}, {}};
        v.Round_Off = Money::val("-0.33");
        // The editor is RAVI only for the change, so the log holds the insert by ASHA and the
        // change by RAVI.
        f.db().setEditor("RAVI", "DESK-2");
        EXPECT_TRUE(
            vouchers::savePurchase(f.db(), f.session.login(), v, vouchers::PurchaseMode::Change)
                .ok());
        f.db().setEditor("ASHA", "DESK-1");
        // The serial that the log entries and the window's voucher number refer to.
        return v.Vch_No;
    }

    // The grid's line whose Column is `column` in a change (op) of `table` (the change's table
    // and op stand on its first line).
    static int lineOf(const QTableWidget* g, const QString& op, const QString& table,
                      const QString& column) {
        // Only a change's first line has the table in column 3 and the op in column 4, so both are
        // carried down to the lines below it. For rows "Purchase, Change, Vch_No", "(blank),
        // (blank), Tot_Amt", looking up Tot_Amt gives row 1. Returns -1 when no such line exists.
        QString current, currentOp;
        for (int r = 0; r < g->rowCount(); ++r) {
            if (g->item(r, 3) && !g->item(r, 3)->text().isEmpty() && g->item(r, 4)) {
                current = g->item(r, 3)->text();
                currentOp = g->item(r, 4)->text();
            }
            if (current == table && currentOp == op && g->item(r, 6) &&
                g->item(r, 6)->text() == column)
                return r;
        }
        return -1;
    }

    test::SessionFixture f;
    ui::MessageRecorder messages;
};

}  // namespace

// The clerk's way through the window: Enter from box to box, the voucher chosen by its first
// letter, Enter on Show; each column's old and new value; Esc closes.
TEST_F(EditLogWindows, AVoucherHistoryByKeysShowsOldToNewPerColumn) {
    const qint64 serial = purchaseChangedByRavi();
    auto* w = new ui::FrmEditLog(f.session);
    // The window deletes itself on close, and the QPointer tells whether it is gone.
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> alive(w);
    ASSERT_TRUE(test::showWindow(w));
    ASSERT_TRUE(test::waitForFocus("DTP_Fdate"));
    test::typeKeys("\n");
    ASSERT_TRUE(test::waitForFocus("DTP_Tdate"));
    // Three more Enters pass the boxes between the to-date and the voucher list.
    test::typeKeys("\n\n\n");
    ASSERT_TRUE(test::waitForFocus("Cmb_Voucher"));
    // Typing P picks the first entry starting with it, Purchase, and Enter moves on.
    test::typeKeys("P\n");
    EXPECT_EQ(w->findChild<QComboBox*>("Cmb_Voucher")->currentText(), "Purchase");
    ASSERT_TRUE(test::waitForFocus("NUM_Vch_No"));
    // The box takes digits only, so the leading x is dropped.
    test::typeKeys("x" + QString::number(serial) + "\n");  // digits only
    EXPECT_EQ(w->findChild<QLineEdit*>("NUM_Vch_No")->text(), QString::number(serial));
    ASSERT_TRUE(test::waitForFocus("Cmd_Show"));
    test::typeKeys("\n");
    ASSERT_TRUE(test::waitForFocus("Grd_Log"));

    auto* grid = w->findChild<QTableWidget*>("Grd_Log");
    ASSERT_FALSE(w->entries().empty());
    // Every entry belongs to this purchase and to one of the three tables a purchase save writes.
    for (const data::LogEntry& e : w->entries()) {
        EXPECT_EQ(e.Vch_No, serial);
        EXPECT_TRUE(QStringList({"purchase", "purchase_detl", "ledr_data"})
                        .contains(e.Table_Name.toLower()))
            << e.Table_Name.toStdString();
    }
    const int total = lineOf(grid, "Change", "Purchase", "Tot_Amt");
    ASSERT_GE(total, 0);
    // Column 7 holds the old value and column 8 the new one.
    EXPECT_EQ(grid->item(total, 7)->text(), "402.00");
    EXPECT_EQ(grid->item(total, 8)->text(), "482.00");
    EXPECT_EQ(grid->horizontalHeaderItem(8)->text(), QStringLiteral("\u2192 New Value"));
    // Who and when stand on the change's first line.
    int first = total;
    auto at = [&](int r, int c) { return grid->item(r, c) ? grid->item(r, c)->text() : QString(); };
    while (first > 0 && at(first, 0).isEmpty()) --first;
    EXPECT_EQ(grid->item(first, 1)->text(), "RAVI");
    EXPECT_EQ(grid->item(first, 2)->text(), "DESK-2");
    EXPECT_EQ(grid->item(first, 4)->text(), "Change");
    // The change was saved during this test, so the date column starts with today's ISO date.
    EXPECT_EQ(grid->item(first, 0)->text().left(10), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(w->findChild<QLabel*>("Lbl_Count")->text(),
              QStringLiteral("%1 Changes").arg(w->entries().size()));
    // The line is selected and centred so the picture shows it.
    grid->setCurrentCell(total, 6);
    grid->scrollToItem(grid->item(total, 6), QAbstractItemView::PositionAtCenter);
    picture(w, "edit-log.png");

    QTest::keyClick(test::focused(), Qt::Key_Escape);
    // With delete-on-close, Esc may leave a null pointer or a hidden window; either counts as
    // closed.
    EXPECT_TRUE(test::waitFor([&] { return alive.isNull() || !alive->isVisible(); }));
}

// User and table narrow the changes; a voucher without its number is refused.
TEST_F(EditLogWindows, FiltersByUserAndTableAndAsksForTheNumber) {
    purchaseChangedByRavi();
    ui::FrmEditLog w(f.session);
    ASSERT_TRUE(test::showWindow(&w));
    auto* user = w.findChild<QComboBox*>("Cmb_User");
    // RAVI is not at index 0, which holds the entry that setCurrentIndex(0) later uses to bring
    // back every user.
    ASSERT_GE(user->findText("RAVI"), 1);
    user->setCurrentText("RAVI");
    ASSERT_TRUE(w.showLog());
    ASSERT_FALSE(w.entries().empty());
    for (const auto& e : w.entries()) EXPECT_EQ(e.User_Name, "RAVI");

    user->setCurrentIndex(0);
    w.findChild<QComboBox*>("Cmb_Table")->setCurrentText("Purchase_Detl");
    ASSERT_TRUE(w.showLog());
    // With the user filter cleared, the table filter alone must still show both users' changes.
    QSet<QString> users;
    for (const auto& e : w.entries()) {
        if (e.Op != "E") {
            EXPECT_EQ(e.Table_Name.toLower(), "purchase_detl");
        }
        users.insert(e.User_Name);
    }
    EXPECT_TRUE(users.contains("ASHA") && users.contains("RAVI"));

    w.findChild<QComboBox*>("Cmb_Voucher")->setCurrentText("Sales");
    // A voucher kind with no number is refused with a message, and focus goes back to the number
    // box.
    EXPECT_FALSE(w.showLog());
    EXPECT_EQ(messages.lastText(), "Please Enter Voucher No...");
    EXPECT_EQ(test::focusName(), "NUM_Vch_No");
}

// Preview runs the EDITLOG report of the same filter through the report engine.
TEST_F(EditLogWindows, PreviewRunsTheReportOfTheFilter) {
    const qint64 serial = purchaseChangedByRavi();
    ui::FrmEditLog w(f.session);
    ASSERT_TRUE(test::showWindow(&w));
    // The request is EDITLOG even before a voucher is chosen; its voucher then follows the combo.
    const auto r = w.request(reports::Destination::Screen);
    EXPECT_EQ(r.code, "EDITLOG");
    w.findChild<QComboBox*>("Cmb_Voucher")->setCurrentText("Purchase");
    w.findChild<QLineEdit*>("NUM_Vch_No")->setText(QString::number(serial));
    EXPECT_EQ(w.request(reports::Destination::Screen).logVoucher, "Purchase");
    // The V access key runs the preview, which opens as a top-level window.
    test::pressAccessKey(&w, Qt::Key_V);
    ui::ReportPreview* preview = nullptr;
    ASSERT_TRUE(
        test::waitFor([&] { return (preview = topLevel<ui::ReportPreview>()) != nullptr; }));
    EXPECT_GE(preview->pageCount(), 1);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

// Each voucher window is a book of the log: by its name, the bank and cash ones by caption.
TEST_F(EditLogWindows, EveryVoucherWindowNamesItsBook) {
    // The bank and cash windows share object names, so only the title tells the book apart; the
    // trailing spaces in the bank titles still give the book, and a window that is not a voucher
    // gives an empty book.
    const struct {
        const char* name;
        const char* title;
        const char* book;
    } cases[] = {
        {"FrmPurchase", "Purchase", "Purchase"},
        {"FrmSales", "Sales", "Sales"},
        {"FrmSalesreturn", "Sales Return", "Sales Return"},
        {"FrmPurchasereturn", "Purchase Return", "Purchase Return"},
        {"FrmStok_Aduj", "Stock Adjustment", "Stock Adjustment"},
        {"FrmConsignmaent", "Consignment", "Consignment"},
        {"FrmCon_Status", "Account Sale", "Account Sale"},
        {"FrmJv", "Journal Voucher", "Journal"},
        {"FrmBank", "Bank Receipt  ", "Bank Receipt"},
        {"FrmBank", "Bank Payment  ", "Bank Payment"},
        {"FrmCash", "Cash Receipt", "Cash Receipt"},
        {"FrmCash", "Cash Payment", "Cash Payment"},
        {"FrmAcct", "Account Master", ""},
    };
    for (const auto& c : cases) {
        QWidget w;
        w.setObjectName(c.name);
        w.setWindowTitle(c.title);
        EXPECT_EQ(ui::voucherBookOf(&w), QString(c.book)) << c.name << " " << c.title;
    }
}

// F12 on the purchase window opens the Edit Log on that voucher's whole history.
TEST_F(EditLogWindows, F12OnAVoucherOpensItsHistory) {
    const qint64 serial = purchaseChangedByRavi();
    ui::FrmPurchase w(f.session);
    // A fixed today keeps the window's dates the same on every run.
    w.setToday(QDate(2004, 5, 10));
    ASSERT_TRUE(test::showWindow(&w));
    // The window opens at the last voucher, the one just changed.
    ASSERT_EQ(w.currentSerial(), serial);
    QTest::keyClick(test::focused(), Qt::Key_F12);
    ui::FrmEditLog* log = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (log = topLevel<ui::FrmEditLog>()) != nullptr; }));
    EXPECT_EQ(log->findChild<QComboBox*>("Cmb_Voucher")->currentText(), "Purchase");
    EXPECT_EQ(log->findChild<QLineEdit*>("NUM_Vch_No")->text(), QString::number(serial));
    // The from-date is set to kBeginning and shown as "Beginning", so the whole history is listed.
    EXPECT_EQ(log->findChild<QDateEdit*>("DTP_Fdate")->date(), ui::FrmEditLog::kBeginning);
    EXPECT_EQ(log->findChild<QDateEdit*>("DTP_Fdate")->text(), "Beginning");
    EXPECT_EQ(log->windowTitle(), QStringLiteral("Edit Log - Purchase No %1").arg(serial));
    bool deleteSeen = false, insertSeen = false;
    for (const auto& e : log->entries()) {
        EXPECT_EQ(e.Vch_No, serial);
        insertSeen = insertSeen || (e.Op == "I" && e.Table_Name == "Purchase");
        deleteSeen = deleteSeen || e.Op == "D";
    }
    EXPECT_TRUE(insertSeen);
    // Deletes are present because the change rewrote the lines and postings.
    EXPECT_TRUE(deleteSeen);  // the change rewrote the lines and postings
    // The log window is closed before the purchase window is used again.
    delete log;

    // A window with no voucher shown says so.
    messages.clear();
    test::reactivate(&w);
    // The A access key starts a new voucher, so no saved voucher is shown when F12 is pressed.
    test::pressAccessKey(&w, Qt::Key_A);
    QTest::keyClick(test::focused(), Qt::Key_F12);
    EXPECT_EQ(messages.lastText(), "Not On Proper Record");
}

// A voucher of a locked period: the note before anything is typed; Change and Delete refused
// at once; a lock set meanwhile by another workstation refuses the save, told as a refusal.
TEST_F(EditLogWindows, ALockedVoucherShowsTheNoteAndIsRefused) {
    // 0001 uses the sample's own date; 0002 is dated 15-06-2004, after the lock set below.
    auto first = vouchers::savePurchase(f.db(), f.session.login(), test::samplePurchase("0001"),
                                        vouchers::PurchaseMode::Add);
    auto second = vouchers::savePurchase(f.db(), f.session.login(),
                                         test::samplePurchase("0002", QDate(2004, 6, 15)),
                                         vouchers::PurchaseMode::Add);
    ASSERT_TRUE(first.ok() && second.ok());
    ASSERT_FALSE(data::setLockDate(f.db(), {1, QDate(2004, 5, 31), QString(), true}));

    ui::FrmPurchase w(f.session);
    w.setToday(QDate(2004, 6, 20));
    w.resize(1200, 760);
    ASSERT_TRUE(test::showWindow(&w));
    auto* note = w.findChild<QLabel*>("lbl_Locked");
    ASSERT_NE(note, nullptr);
    // The window opens on 0002, which lies after the 31-05-2004 lock.
    EXPECT_FALSE(note->isVisible());  // 0002 of 15-06-2004 is open
    // PageUp moves back to 0001, which the note shows is inside the locked period.
    QTest::keyClick(test::focused(), Qt::Key_PageUp);
    ASSERT_TRUE(test::waitFor([&] { return note->isVisible(); }));
    EXPECT_EQ(note->text(), "Books Are Locked Up To 31-05-2004");
    EXPECT_EQ(w.lockedUpTo(), QDate(2004, 5, 31));
    picture(&w, "locked-voucher.png");

    // The G and D access keys try Change and Delete; each is refused with the lock message, and
    // the mode stays VIEW.
    test::pressAccessKey(&w, Qt::Key_G);
    test::pressAccessKey(&w, Qt::Key_D);
    EXPECT_EQ(messages.texts(), (QStringList{"Books Are Locked Up To 31-05-2004",
                                             "Books Are Locked Up To 31-05-2004"}));
    EXPECT_EQ(w.mode(), "VIEW");

    // 0002 is open; while it is changed the lock moves past it.
    messages.clear();
    QTest::keyClick(test::focused(), Qt::Key_PageDown);
    ASSERT_TRUE(test::waitFor([&] { return !note->isVisible(); }));
    test::pressAccessKey(&w, Qt::Key_G);
    ASSERT_EQ(w.mode(), "CHANGE");
    // The lock is moved past 0002 while it is being changed, as another workstation would move it.
    ASSERT_FALSE(data::setLockDate(f.db(), {1, QDate(2004, 6, 30), QString(), true}));
    // The snapshot taken before saving shows that the refused save leaves the voucher tables
    // untouched.
    const QStringList locked = test::voucherTablesSnapshot(f.db());
    EXPECT_FALSE(w.saveVoucher());
    EXPECT_EQ(messages.lastText(), "Books Are Locked Up To 30-06-2004");
    // The form stays in CHANGE, so what was typed is not lost.
    EXPECT_EQ(w.mode(), "CHANGE");
    EXPECT_EQ(test::voucherTablesSnapshot(f.db()), locked);
}

// The lock date on the Control Panel: the administrator's tab; moving it back asks a reason
// and is logged.
TEST_F(EditLogWindows, TheControlPanelSetsTheLockDateAndAsksAReasonToMoveItBack) {
    ui::ControlPanel w(f.session);
    ASSERT_TRUE(test::showWindow(&w));
    auto* tabs = w.findChild<QTabWidget*>("SSTab1");
    // The administrator sees three tabs, the third being the lock date.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2), "Lock Date");
    tabs->setCurrentIndex(2);
    auto* now = w.findChild<QLabel*>("Lbl_LockNow");
    EXPECT_EQ(now->text(), "The Books Are Not Locked");
    auto* lock = w.findChild<QCheckBox*>("Chk_Lock");
    auto* date = w.findChild<QDateEdit*>("DTP_Lock");
    EXPECT_FALSE(date->isEnabled());
    lock->setFocus();
    // A space toggles the check box, which enables the date.
    test::typeKeys(" ");
    ASSERT_TRUE(date->isEnabled());
    date->setDate(QDate(2004, 6, 30));
    test::pressAccessKey(&w, Qt::Key_K);
    EXPECT_EQ(messages.lastText(), "Books Are Locked Up To 30-06-2004");
    EXPECT_EQ(data::lockDate(f.db(), 1), QDate(2004, 6, 30));
    picture(&w, "lock-date.png");

    // Moving the lock back needs a reason; without one the date stays at 30-06-2004 and focus goes
    // to the reason box.
    date->setDate(QDate(2004, 4, 30));
    test::pressAccessKey(&w, Qt::Key_K);
    EXPECT_EQ(messages.lastText(), "Give The Reason For Moving The Lock Date Back");
    EXPECT_EQ(test::focusName(), "Txt_Reason");
    EXPECT_EQ(data::lockDate(f.db(), 1), QDate(2004, 6, 30));
    // Typed into the reason box, which has the focus.
    test::typeKeys("HB-77 entered twice");
    test::pressAccessKey(&w, Qt::Key_K);
    EXPECT_EQ(messages.lastText(), "Books Are Locked Up To 30-04-2004");
    EXPECT_EQ(data::lockDate(f.db(), 1), QDate(2004, 4, 30));
    bool logged = false;
    // The move back is logged as an E entry whose Reason column holds the typed text.
    for (const auto& e : data::readEditLog(f.db(), {}))
        if (e.Op == "E" && e.Table_Name == "Lock Date Moved Back")
            for (const auto& c : e.changes)
                logged = logged || (c.column == "Reason" && c.after == "HB-77 entered twice");
    EXPECT_TRUE(logged);

    // Another user sees no such tab.
    f.session.login().Uid = 2;
    f.session.login().Usr_Name = "ASHA";
    ui::ControlPanel clerk(f.session);
    EXPECT_EQ(clerk.findChild<QTabWidget*>("SSTab1")->count(), 2);
}

// After the year end the administrator is offered to lock the year; No leaves it open.
TEST_F(EditLogWindows, TheYearEndOffersTheAdministratorToLockTheYear) {
    // No is both the answer given and the dialog's default button; the year stays unlocked.
    messages.setAnswer(QMessageBox::No);
    EXPECT_FALSE(ui::offerToLockTheYear(f.session, nullptr));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].defaultButton, QMessageBox::No);
    EXPECT_FALSE(data::lockDate(f.db(), 1).isValid());

    messages.setAnswer(QMessageBox::Yes);
    EXPECT_TRUE(ui::offerToLockTheYear(f.session, nullptr));
    // Yes locks the books up to 31-03-2005.
    EXPECT_EQ(data::lockDate(f.db(), 1), QDate(2005, 3, 31));
    // Locked already: nothing asked.
    messages.clear();
    // Once the year is locked, the offer returns false without asking.
    EXPECT_FALSE(ui::offerToLockTheYear(f.session, nullptr));
    EXPECT_TRUE(messages.messages().isEmpty());

    f.session.login().Uid = 2;
    f.session.login().Usr_Name = "ASHA";
    // The lock is cleared, so only the user, no longer the administrator, explains why nothing is
    // asked.
    ASSERT_FALSE(data::setLockDate(f.db(), {1, QDate(), "reopened", true}));
    messages.clear();
    EXPECT_FALSE(ui::offerToLockTheYear(f.session, nullptr));
    EXPECT_TRUE(messages.messages().isEmpty());
}

// Utility > Edit Log (M616) opens the window in the main window, for the administrator.
TEST_F(EditLogWindows, TheUtilityMenuOpensTheWindow) {
    ui::MDIMain main(f.session);
    main.applyMenuRights();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // Triggering the menu action opens a single MDI subwindow holding the Edit Log window.
    main.findChild<QAction*>("M616")->trigger();
    ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1);
    auto* log = qobject_cast<ui::FrmEditLog*>(main.mdiArea()->subWindowList()[0]->widget());
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->windowTitle(), "Edit Log");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}
