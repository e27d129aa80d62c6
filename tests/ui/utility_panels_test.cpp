/*
 * Tests the renumbering and control panels by driving them with keys against a session seeded with
 * one user, one company and three purchase vouchers. Each test shows a panel, presses an access
 * key, waits for the messages the recorder captures, and checks their text along with the Vch
 * values read back in Vch_No order. Backup and restore round trips go through a temporary folder.
 * The last test overwrites a real backup with altered bytes to check that a damaged file is
 * refused and that an earlier file restores with a notice.
 */
#include "ui/ledger/utility_panels.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "data/schema.h"
#include "ledger/backup.h"
#include "ui/app_test_support.h"

using namespace quill;

namespace {

class UtilityPanels : public ::testing::Test {
  protected:
    // The login must name company 1 and year 04-05, the same pair the inserted purchases carry.
    void SetUp() override {
        f.addUser(1, "ADMIN", "ADMINISTRATOR");
        f.addCompany(1, "FIRST TRADERS", "04-05");
        f.session.login().Uid = 1;
        f.session.login().Usr_Name = "ADMINISTRATOR";
        f.session.login().Co_Code = 1;
        f.session.login().Co_Year = "04-05";
        // The dates run out of voucher order, so Vch_No 1, 2 and 3 fall on the 3rd, 1st and 2nd of
        // April.
        const int days[] = {3, 1, 2};
        for (int i = 0; i < 3; ++i)
            f.db().exec(
                "INSERT INTO Purchase (Co_Code, Co_Year, Vch_No, Vch, Vch_Date) "
                "VALUES (1, '04-05', ?, ?, ?)",
                {i + 1, QString("0000%1").arg(i + 1), data::dateValue(QDate(2004, 4, days[i]))});
    }
    // Ordering by Vch_No keeps the row order fixed, so any renumbering shows up only as changed
    // Vch values.
    QStringList shownNumbers() {
        QStringList out;
        for (const QSqlRecord& r : f.db().rows("SELECT Vch FROM Purchase ORDER BY Vch_No"))
            out << data::text(r.value(0));
        return out;
    }

    test::SessionFixture f;
    // Records each message box the panels raise, which the tests wait on and inspect.
    ui::MessageRecorder messages;
};

TEST_F(UtilityPanels, RenumberingByKeys) {
    ui::RenumberingPanel w(f.session);
    ASSERT_TRUE(test::showWindow(&w));
    EXPECT_EQ(w.windowTitle(), " Renumbering");
    QCheckBox* purchase = w.kindBox("Purchase");
    ASSERT_NE(purchase, nullptr);
    purchase->setFocus();
    test::typeKeys(" ");
    EXPECT_TRUE(purchase->isChecked());
    test::pressAccessKey(&w, Qt::Key_E);
    ASSERT_TRUE(test::waitForMessages(messages));
    EXPECT_EQ(messages.lastText(), "Renumbering Completed Successfully.");
    EXPECT_EQ(messages.messages().last().title, "Renumbaring Vouchers");
    // Renumbering by date gives Vch_No 1 (3 April) number 00003, Vch_No 2 (1 April) 00001, and
    // Vch_No 3 (2 April) 00002.
    EXPECT_EQ(shownNumbers(), (QStringList{"00003", "00001", "00002"}));
    EXPECT_FALSE(w.findChild<QWidget*>("PBar")->isVisible());
}

TEST_F(UtilityPanels, BackupAndRestoreFromTheControlPanel) {
    QTemporaryDir folder;
    ui::ControlPanel w(f.session);
    ASSERT_TRUE(test::showWindow(&w));
    EXPECT_EQ(w.windowTitle(), "Control Panel");

    // A folder that does not exist must be refused before any backup is written.
    w.setBackupFolder(folder.filePath("missing"));
    test::pressAccessKey(&w, Qt::Key_S);
    ASSERT_TRUE(test::waitForMessages(messages));
    EXPECT_TRUE(messages.lastText().contains("does not exist"))
        << messages.lastText().toStdString();

    w.setBackupFolder(QDir::toNativeSeparators(folder.path()));
    test::pressAccessKey(&w, Qt::Key_S);
    // The two messages so far are the refusal and this completion.
    ASSERT_TRUE(test::waitForMessages(messages, 2));
    EXPECT_EQ(messages.lastText(), "Backup Completed Successfully");
    EXPECT_TRUE(QFile::exists(folder.filePath("Quill.ini")));

    // Prefixing every number with X makes it visible whether the restore really replaced the rows.
    f.db().exec("UPDATE Purchase SET Vch = 'X' || Vch");
    w.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(1);
    w.setRestoreFolder(folder.path());
    test::pressAccessKey(&w, Qt::Key_T);
    // The earlier two backup messages plus the restore question and its result make four.
    ASSERT_TRUE(test::waitForMessages(messages, 4));  // the question, then the result
    EXPECT_EQ(messages.messages()[2].icon, QMessageBox::Question);
    EXPECT_EQ(messages.lastText(), "Restoring completed successfully");
    EXPECT_EQ(shownNumbers(), (QStringList{"00001", "00002", "00003"}));

    w.setRestoreFolder(folder.filePath("missing"));
    test::pressAccessKey(&w, Qt::Key_T);
    ASSERT_TRUE(test::waitForMessages(messages, 5));
    EXPECT_EQ(messages.lastText(), "Backup not found");
}

// A damaged file is refused with its reason and an earlier file restores with the notice that
// it was not verified. With QUILL_SCREENSHOT_DIR set, the boxes are shown for real over the
// panel and the screen is saved there.
TEST_F(UtilityPanels, TheRestoreSaysWhenAFileIsDamagedOrUnverified) {
    QTemporaryDir folder;
    const QString file = folder.filePath("Quill.ini");
    ledger::writeBackup(f.db(), folder.path());
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray good = in.readAll();
    in.close();
    const auto write = [&file](const QByteArray& bytes) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    };
    // A shown number raised by one: 00002 becomes 00003 in the Purchase block.
    QByteArray damaged = good;
    const QByteArray two = QByteArray(4, char(2 * '0')) + char(2 * '2');
    // The search starts after the Purchase block marker, so a matching sequence elsewhere in the
    // file is left alone. ASSERT_GT stops the test if nothing is found.
    const qsizetype at = damaged.indexOf(two, damaged.indexOf("Table_Names=PurchaseBOF"));
    ASSERT_GT(at, 0);
    damaged[at + 4] = char(2 * '3');
    QList<QByteArray> lines = good.split('\n');
    // Replaces the second line with a row holding only the schema version, keeping the carriage
    // return so the line ending matches the others.
    lines[1] =
        ledger::encodeRow({data::kSchemaVersion}, {{"Version", data::ColumnInfo::Kind::Integer}}) +
        '\r';
    const QByteArray earlier = lines.join('\n');

    const QString shots = qEnvironmentVariable("QUILL_SCREENSHOT_DIR");
    ui::ControlPanel w(f.session);
    w.resize(760, 520);
    ASSERT_TRUE(test::showWindow(&w));
    int shot = 0;
    // When screenshots are wanted, each message is shown as a real box and saved as restore-1.png,
    // restore-2.png and so on. Returning Yes answers the restore question.
    if (!shots.isEmpty())
        ui::Messages::setInterceptor([&](const ui::MessageRequest& r) {
            QMessageBox box(r.icon, r.title, r.text, QMessageBox::Ok, &w);
            box.show();
            test::waitFor([&] { return box.isVisible(); });
            QTest::qWait(200);  // painted
            const QString name = QString("restore-%1.png").arg(++shot);
            w.screen()->grabWindow(0).save(QDir(shots).filePath(name));
            return QMessageBox::Yes;
        });
    w.findChild<QTabWidget*>("SSTab1")->setCurrentIndex(1);
    w.setRestoreFolder(folder.path());
    f.db().exec("UPDATE Purchase SET Vch = 'X' || Vch");

    write(damaged);
    test::pressAccessKey(&w, Qt::Key_T);
    if (shots.isEmpty()) {
        ASSERT_TRUE(test::waitForMessages(messages, 2));
        EXPECT_EQ(messages.lastText(), ledger::backup_texts::kDamaged + "\n\nNothing was changed.");
    }
    // The refused restore must leave the X-prefixed numbers in place.
    EXPECT_EQ(shownNumbers(), (QStringList{"X00001", "X00002", "X00003"}));

    write(earlier);
    messages.clear();
    ASSERT_TRUE(test::showWindow(&w));
    test::pressAccessKey(&w, Qt::Key_T);
    if (shots.isEmpty()) {
        ASSERT_TRUE(test::waitForMessages(messages, 2));
        EXPECT_EQ(messages.lastText(),
                  ledger::backup_texts::kRestoreDone + "\n\n" + ledger::backup_texts::kNotVerified);
    }
    // Polls until the restored rows appear before the exact comparison.
    EXPECT_TRUE(test::waitFor([&] { return shownNumbers().first() == "00001"; }));
    EXPECT_EQ(shownNumbers(), (QStringList{"00001", "00002", "00003"}));
    // Clears the interceptor so later tests see recorded messages again.
    if (!shots.isEmpty()) ui::Messages::setInterceptor({});
}

}  // namespace
