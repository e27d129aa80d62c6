/*
 * Checks the rotation of dated backup folders and the log of backup runs. The fixture writes one
 * real backup of a scratch SQLite book and copies its Quill.ini into forty dated folders under
 * root. planRotation returns each folder with its date, whether it is kept and whether it reads as
 * good; removeUnkept then deletes the unkept ones and returns their paths. kept and onDisk reduce
 * a plan and the folder tree to sets of dates that the tests compare. The BackupLog tests check,
 * on each engine, what backupAgeNotice and startUpNotices say from recorded runs.
 */
#include "ledger/backup_rotation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "app/startup_notices.h"
#include "ledger/backup.h"
#include "support/test_database.h"

using namespace quill;

namespace {

const QDate kToday(2026, 12, 13);

QByteArray readFile(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Truncate matters because the damage tests write a shorter copy over the file. Without it the old
// tail would remain and the file would be unchanged.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The dates of the 40 backups: the 30 days before kToday, and the 5th and 20th of the five
// months before those.
QList<QDate> fortyDates() {
    QList<QDate> dates;
    for (int i = 1; i <= 30; ++i) dates << kToday.addDays(-i);
    // Months ten down to six, the 20th before the 5th, so each earlier month has two folders: 30 +
    // 5 × 2 = 40.
    for (int m = 10; m >= 6; --m) dates << QDate(2026, m, 20) << QDate(2026, m, 5);
    return dates;
}

class BackupRotation : public ::testing::Test {
  protected:
    // The inserted row gives the backup some content. Every folder gets the same bytes, so the
    // folders differ only by their dates.
    void SetUp() override {
        books = std::make_unique<test::TestDatabase>(data::Dialect::SQLite);
        books->db().exec(
            "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (1, 'AB', 'ABBEY')");
        ledger::writeBackup(books->db(), source.path());
        const QByteArray file = readFile(source.filePath("Quill.ini"));
        for (const QDate& d : fortyDates()) {
            const QString folder = ledger::datedFolder(root.path(), d);
            ASSERT_TRUE(QDir().mkpath(folder));
            writeFile(QDir(folder).filePath("Quill.ini"), file);
        }
    }
    QSet<QDate> kept(const std::vector<ledger::DatedBackup>& plan) {
        QSet<QDate> dates;
        for (const auto& b : plan)
            if (b.kept) dates.insert(b.date);
        return dates;
    }
    // A folder name not in yyyy-MM-dd form becomes an invalid QDate and makes the set differ from
    // any expected one.
    QSet<QDate> onDisk() {
        QSet<QDate> dates;
        for (const QString& n : QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            dates.insert(QDate::fromString(n, "yyyy-MM-dd"));
        return dates;
    }

    std::unique_ptr<test::TestDatabase> books;
    QTemporaryDir source, root;
};

TEST_F(BackupRotation, FortyBackupsKeepThirtyDailyAndTheNewestOfEachMonth) {
    // Of the two folders in each earlier month, only the newer one, the 20th, is kept as that
    // month's backup. The five 5ths are therefore the five that are removed.
    const auto plan = ledger::planRotation(root.path(), {30, 12});
    ASSERT_EQ(plan.size(), 40u);
    EXPECT_EQ(plan.front().date, kToday.addDays(-1));  // newest first
    QSet<QDate> expected;
    for (int i = 1; i <= 30; ++i) expected.insert(kToday.addDays(-i));
    for (int m = 10; m >= 6; --m) expected.insert(QDate(2026, m, 20));
    EXPECT_EQ(kept(plan), expected);
    for (const auto& b : plan) EXPECT_TRUE(b.good) << b.fault.toStdString();

    const QStringList removed = ledger::removeUnkept(plan);
    EXPECT_EQ(removed.size(), 5);
    EXPECT_EQ(onDisk(), expected);
    // A second rotation removes nothing more.
    EXPECT_TRUE(ledger::removeUnkept(ledger::planRotation(root.path(), {30, 12})).isEmpty());
}

// The monthly count takes in the two months the dailies already cover, so {30, 4} leaves room for
// only the next two months' newest backups.
TEST_F(BackupRotation, MonthsBeyondTheMonthlyCountGo) {
    // December and November (the dailies), then October and September: four months.
    const auto plan = ledger::planRotation(root.path(), {30, 4});
    QSet<QDate> expected;
    for (int i = 1; i <= 30; ++i) expected.insert(kToday.addDays(-i));
    expected << QDate(2026, 10, 20) << QDate(2026, 9, 20);
    EXPECT_EQ(kept(plan), expected);
}

// The newest backup, cut to half its size, is still kept, so the kept set is the same 35 folders
// as before, but it is not counted as good.
TEST_F(BackupRotation, ADamagedNewestBackupIsReportedAndNotCountedAsGood) {
    const QString newest =
        QDir(ledger::datedFolder(root.path(), kToday.addDays(-1))).filePath("Quill.ini");
    const QByteArray whole = readFile(newest);
    writeFile(newest, whole.left(whole.size() / 2));
    const auto plan = ledger::planRotation(root.path(), {30, 12});
    ASSERT_EQ(plan.front().date, kToday.addDays(-1));
    EXPECT_FALSE(plan.front().good);
    EXPECT_FALSE(plan.front().fault.isEmpty());
    EXPECT_TRUE(plan.front().kept);  // kept for a look while it is among the newest
    int goodKept = 0;
    for (const auto& b : plan) goodKept += b.good && b.kept;
    // Thirty good daily backups still: the damaged one takes no place among them.
    QSet<QDate> expected;
    for (int i = 1; i <= 30; ++i) expected.insert(kToday.addDays(-i));
    for (int m = 10; m >= 6; --m) expected.insert(QDate(2026, m, 20));
    EXPECT_EQ(kept(plan), expected);
    EXPECT_EQ(goodKept, 34);  // 29 daily, October's 20th as the 30th, four more months
}

// One call writes today's folder, checks it, records the run and rotates. Six folders go: the five
// 5ths and kToday-30. The run is recorded at the now passed in, not at the clock's time.
TEST_F(BackupRotation, TheDailyRunWritesChecksRecordsAndRotates) {
    const QDateTime now(kToday, QTime(1, 30), Qt::UTC);
    const auto r = ledger::runDailyBackup(books->db(), root.path(), {30, 12}, kToday, now);
    EXPECT_TRUE(r.good) << r.fault.toStdString();
    EXPECT_TRUE(
        QFile::exists(QDir(ledger::datedFolder(root.path(), kToday)).filePath("Quill.ini")));
    EXPECT_EQ(r.backups.front().date, kToday);
    EXPECT_EQ(r.removed.size(), 6);  // kToday-30 leaves the dailies too
    const auto good = ledger::lastGoodBackup(books->db());
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->at, now);
    EXPECT_TRUE(good->message.contains("checked"));
}

// verifyBackup answers an empty string for a sound backup and a message otherwise. Losing the last
// 40 bytes gives a message, and so does a folder that does not exist.
TEST(BackupCheck, ADamagedBackupDoesNotRestoreIntoTheScratchBooks) {
    test::TestDatabase books(data::Dialect::SQLite);
    QTemporaryDir folder;
    ledger::writeBackup(books.db(), folder.path());
    EXPECT_EQ(ledger::verifyBackup(folder.path()), "");
    const QString file = folder.filePath("Quill.ini");
    const QByteArray whole = readFile(file);
    writeFile(file, whole.left(whole.size() - 40));
    EXPECT_NE(ledger::verifyBackup(folder.path()), "");
    EXPECT_NE(ledger::verifyBackup(folder.filePath("missing")), "");
}

// The log of runs, and what the start-up says of it, on both engines.
class BackupLog : public test::EngineTest {};

// A good run three days old gives the only start-up notice for this clerk. A later failed run adds
// its reason, but the age still counts from the last good run. A good run exactly 2 × 24 × 3600
// seconds old silences the notice, so only more than two days speaks.
TEST_P(BackupLog, TheNoticeSpeaksWhenTheLastGoodBackupIsOlderThanTwoDays) {
    const QDateTime now(kToday, QTime(9, 0), Qt::UTC);
    app::LoginInfo clerk;
    clerk.Uid = 2;
    clerk.Usr_Name = "CLERK";
    EXPECT_TRUE(ledger::backupAgeNotice(db(), now).isEmpty());  // no daily backup set up

    ledger::recordBackupRun(db(), {now.addDays(-3), true, "/b/2026-12-10", "checked"});
    const QString threeDays = ledger::backupAgeNotice(db(), now);
    EXPECT_TRUE(threeDays.contains("The last good backup of the books was made on "))
        << threeDays.toStdString();
    EXPECT_TRUE(threeDays.contains("(3 days ago)"));
    EXPECT_EQ(app::startUpNotices(db(), clerk, now), QStringList{threeDays});

    ledger::recordBackupRun(db(), {now.addDays(-1), false, "/b/2026-12-12", "disk full"});
    const QString failed = ledger::backupAgeNotice(db(), now);
    EXPECT_TRUE(failed.contains("(3 days ago)"));  // the failed run is not the last good one
    EXPECT_TRUE(failed.contains("failed: disk full")) << failed.toStdString();

    ledger::recordBackupRun(db(), {now.addSecs(-2 * 24 * 3600), true, "/b/2026-12-11", "ok"});
    EXPECT_TRUE(ledger::backupAgeNotice(db(), now).isEmpty());  // two days old: quiet
    EXPECT_TRUE(app::startUpNotices(db(), clerk, now).isEmpty());
}

// With only a failed run recorded, the notice leads with that fact and carries the run's message.
TEST_P(BackupLog, ARunThatNeverSucceededIsSaid) {
    const QDateTime now(kToday, QTime(9, 0), Qt::UTC);
    ledger::recordBackupRun(db(), {now.addSecs(-3600), false, "/b/x", "cannot write"});
    const QString notice = ledger::backupAgeNotice(db(), now);
    EXPECT_TRUE(notice.startsWith("No daily backup of the books has succeeded yet."));
    EXPECT_TRUE(notice.contains("cannot write"));
}

// Backup_Log is left out of backupTables, so a restore neither wipes nor duplicates the logged
// run, and the count stays at one.
TEST_P(BackupLog, TheLogIsNoPartOfTheBackup) {
    ledger::recordBackupRun(db(), {QDateTime::currentDateTimeUtc(), true, "/b", "ok"});
    EXPECT_FALSE(ledger::backupTables(db()).contains("Backup_Log", Qt::CaseInsensitive));
    QTemporaryDir folder;
    ledger::writeBackup(db(), folder.path());
    ledger::restoreBackup(db(), folder.path());
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Backup_Log")), 1);
}

QUILL_ON_BOTH_ENGINES(BackupLog);

}  // namespace
