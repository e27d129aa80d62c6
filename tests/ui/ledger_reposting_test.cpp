/*
 * Drives the ledger reposting menu entry M615 of the main window end to end. The fixture makes
 * company 1 for year 03-04, logs in as the administrator, saves one journal voucher and opens the
 * main window, so Ledr_Data starts with that voucher's two postings. Each test damages those rows,
 * triggers the entry from the event loop and waits for the recorded message boxes. No leaves the
 * damage, Yes rebuilds the rows under a stepped progress dialog, and a database trigger that
 * aborts journal postings makes the run fail and roll back. ProgressWatcher observes the dialog
 * through an application-wide event filter.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

#include "ledger/reposting.h"
#include "ui/app/mdi_main.h"
#include "ui/app_test_support.h"
#include "ui/forms/messages.h"
#include "vouchers/journal.h"

using namespace quill;
namespace texts = ledger::reposting_texts;

namespace {

// Records what the progress dialog says each time its label changes.
class ProgressWatcher : public QObject {
  public:
    // Filtering on qApp sees the events of every object. The destructor removes the filter so it
    // cannot outlive the watcher.
    ProgressWatcher() { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }
    QStringList labels;
    bool shown = false;

  protected:
    // Only the dialog named LedgerRepostingProgress counts. Its label is read on each of its
    // events and stored only when it differs from the last one kept, so labels lists each change
    // once, in order. Returning false lets every event through unchanged.
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* dialog = qobject_cast<QProgressDialog*>(o);
        if (dialog && dialog->objectName() == "LedgerRepostingProgress") {
            if (e->type() == QEvent::Show) shown = true;
            if (const auto* label = dialog->findChild<QLabel*>();
                label && (labels.isEmpty() || labels.last() != label->text()))
                labels << label->text();
        }
        return false;
    }
};

class LedgerRepostingWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        f.addCompany(1, "TEST TRADERS", "03-04");
        app::LoginInfo& login = f.session.login();
        login.Uid = app::LoginInfo::kAdministratorUid;
        login.Usr_Name = app::LoginInfo::kAdministratorName;
        login.Co_Code = 1;
        login.Co_Name = "TEST TRADERS";
        login.Co_Year = "03-04";
        login.Op_Date = QDate(2003, 4, 1);
        login.Cl_Date = QDate(2004, 3, 31);
        vouchers::JournalVoucher v;
        v.Vch = "J1";
        v.Vch_Date = QDate(2003, 6, 1);
        // Account 2 debit, row account 3 for 250.00. Stored raw with four decimals, this gives the
        // rows 2 2500000 -1 and 3 2500000 1 that the first test expects.
        v.Code = 2;
        v.Sign = "D";
        vouchers::JournalRow r;
        r.Code_Ac = 3;
        r.Vch_Amt = data::Money::val("250.00");
        v.rows = {r};
        const auto saved = vouchers::saveJournal(f.db(), login, v, vouchers::JournalMode::Add);
        ASSERT_TRUE(saved.ok());
        window = std::make_unique<ui::MDIMain>(f.session);
        window->applyMenuRights();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The journal's two rows, as amount and sign.
    QStringList ledger() {
        QStringList out;
        for (const QSqlRecord& r :
             f.db().rows("SELECT Code_Ac, Amt, Sign FROM Ledr_Data ORDER BY Code_Ac"))
            out << QString("%1 %2 %3")
                       .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
        return out;
    }

    // Chooses the menu entry from the event loop, as a click would, and waits for `messages`.
    bool chooseRepostingAndWaitFor(int messages) {
        // singleShot(0) runs the trigger once qWaitFor is spinning the event loop; triggered
        // directly, the modal question would block this call. qWaitFor gives false if the count is
        // not reached before its timeout.
        QTimer::singleShot(0, window.get(),
                           [this] { window->findChild<QAction*>("M615")->trigger(); });
        return QTest::qWaitFor([&] { return recorder.messages().size() >= messages; });
    }

    test::SessionFixture f;
    ui::MessageRecorder recorder;
    std::unique_ptr<ui::MDIMain> window;
};

}  // namespace

TEST_F(LedgerRepostingWindow, NoChangesNothingAndYesRebuildsTheLedger) {
    const QStringList posted = ledger();
    ASSERT_EQ(posted, QStringList({"2 2500000 -1", "3 2500000 1"}));
    // Every ledger row gets amount 1, so a rebuild shows up as a change back to the posted rows.
    f.db().exec("UPDATE Ledr_Data SET Amt = 1");
    const QStringList damaged = ledger();
    ASSERT_TRUE(window->isEntryEnabled("M615"));

    ProgressWatcher watcher;
    recorder.setAnswer(QMessageBox::No);
    ASSERT_TRUE(chooseRepostingAndWaitFor(1));
    const ui::MessageRequest question = recorder.messages().at(0);
    EXPECT_EQ(question.icon, QMessageBox::Question);
    EXPECT_EQ(question.title, "Ledger Reposting");
    EXPECT_EQ(question.text, "Are You Sure To Rearange Genaral Ledger ?");
    EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(ledger(), damaged);
    EXPECT_FALSE(watcher.shown);

    recorder.clear();
    recorder.setAnswer(QMessageBox::Yes);
    // Yes brings the question and then the completion message, hence the wait for two.
    ASSERT_TRUE(chooseRepostingAndWaitFor(2));
    ASSERT_EQ(recorder.messages().size(), 2);
    const ui::MessageRequest done = recorder.messages().at(1);
    EXPECT_EQ(done.icon, QMessageBox::Information);
    EXPECT_EQ(done.title, "TEST TRADERS(03-04)");
    EXPECT_EQ(done.text, "Ledger Re-Posting Proccess Complited Successfully");
    EXPECT_EQ(ledger(), posted);

    // The progress dialog told each step as "Step n of m: ...", and is gone.
    EXPECT_TRUE(watcher.shown);
    // With n steps, the first label reads Step 1 of n and the last Step n of n, each followed by
    // that step's text.
    const int steps = int(ledger::repostingSteps().size());
    EXPECT_TRUE(watcher.labels.contains(
        QString("Step 1 of %1: %2").arg(steps).arg(ledger::repostingSteps().first())));
    EXPECT_TRUE(watcher.labels.contains(
        QString("Step %1 of %1: %2").arg(steps).arg(ledger::repostingSteps().last())));
    // Nothing modal stays open and the override cursor is gone.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(LedgerRepostingWindow, AFailureSaysSoAndChangesNothing) {
    f.db().exec("UPDATE Ledr_Data SET Amt = 1");
    const QStringList damaged = ledger();
    // SQLite's RAISE(ABORT) makes any Type 7 insert fail, so the rebuild fails on the journal
    // postings.
    f.db().exec(
        "CREATE TRIGGER refuse_journal BEFORE INSERT ON Ledr_Data WHEN NEW.Type = 7 "
        "BEGIN SELECT RAISE(ABORT, 'journal refused'); END");

    // No answer is set, yet a second message arrives, so the recorder's default answer lets the
    // reposting start.
    ASSERT_TRUE(chooseRepostingAndWaitFor(2));
    const ui::MessageRequest failed = recorder.messages().at(1);
    EXPECT_EQ(failed.icon, QMessageBox::Critical);
    EXPECT_EQ(failed.title, "ERROR : Ledger Reposting");
    EXPECT_TRUE(failed.text.startsWith("Problem found ")) << failed.text.toStdString();
    EXPECT_TRUE(failed.text.contains("journal refused"));
    EXPECT_TRUE(failed.text.endsWith(" in Ledger Reposting\nReposting is canceled"));
    // The ledger is back to its damaged state and no transaction is left open, so the failed run
    // was rolled back whole.
    EXPECT_EQ(ledger(), damaged);
    EXPECT_EQ(f.db().transactionDepth(), 0);
}
