#pragma once

// The daily backup of an office server: a backup into a folder named by its date, checked by
// restoring it into a scratch database, its outcome written to Backup_Log, and the dated
// backups that the keep rule no longer needs removed.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/database.h"
#include "ledger/backup.h"

namespace quill::ledger {

// The newest `daily` good backups, and for each of the newest `monthly` months that has a good
// backup, the newest good backup of that month (one backup may be both).
struct KeepRule {
    int daily = 30;
    int monthly = 12;
};

// One dated backup folder (ROOT/yyyy-MM-dd).
struct DatedBackup {
    QDate date;
    QString folder;
    bool good = false;
    QString fault;  // why it is not good
    bool kept = false;
};

struct DailyBackupResult {
    BackupSummary written;
    bool good = false;                 // the new backup restored into a scratch database
    QString fault;                     // why it is not good
    std::vector<DatedBackup> backups;  // every dated backup of the folder, newest first
    QStringList removed;               // folders removed by the keep rule
};

// The folder of the backup of `date` under `root`.
QString datedFolder(const QString& root, const QDate& date);

// Restores the backup in `folder` into a new SQLite database in a temporary folder. Empty when
// every row it holds came back; else the reason.
QString verifyBackup(const QString& folder);

// The dated backups under `root`, newest first, each checked (the file read whole and every
// value parsed), those the rule keeps marked. A damaged backup never counts as good; it is kept
// only while it is among the newest `daily` folders. Other folders are not looked at.
std::vector<DatedBackup> planRotation(const QString& root, const KeepRule& keep);

// Removes the dated backups the plan does not keep; returns their folders.
QStringList removeUnkept(const std::vector<DatedBackup>& plan);

// The whole daily run: writes the backup of `today` into its dated folder under `root` (a
// backup of the same day is replaced), checks it by restoring it into a scratch database,
// records the outcome in Backup_Log at `now`, then applies the keep rule. Throws BackupError
// when the backup cannot be written (recorded as a failed run first).
DailyBackupResult runDailyBackup(data::Database& db, const QString& root, const KeepRule& keep,
                                 const QDate& today,
                                 const QDateTime& now = QDateTime::currentDateTimeUtc());

// One run of the daily backup as Backup_Log holds it.
struct BackupRun {
    QDateTime at;  // UTC
    bool good = false;
    QString folder;
    QString message;
};

// Writes one run to Backup_Log (the last 400 runs are kept).
void recordBackupRun(data::Database& db, const BackupRun& run);
std::optional<BackupRun> lastBackupRun(data::Database& db);
std::optional<BackupRun> lastGoodBackup(data::Database& db);

// What the start-up says about the daily backup at `now`: nothing while the last good backup is
// at most two days old or no daily backup was ever run; else its age (or that none succeeded)
// and the last failure.
QString backupAgeNotice(data::Database& db, const QDateTime& now);

}  // namespace quill::ledger
