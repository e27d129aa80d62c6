/*
 * Runs the daily backup: runDailyBackup writes the books into a dated folder, checks the result by
 * restoring it into a throwaway SQLite database, records the outcome in Backup_Log, and then
 * rotates the dated folders. planRotation checks every dated folder with checkBackup against one
 * shared scratch database and marks the ones the keep rule wants, and removeUnkept deletes the
 * rest. Backup_Log is the state these functions share: recordBackupRun appends to it and trims it
 * to the newest runs, while lastBackupRun, lastGoodBackup and backupAgeNotice read its newest rows
 * back.
 */
#include "ledger/backup_rotation.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "data/schema.h"

namespace quill::ledger {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kRunAtFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ssZ");
constexpr int kRunsKept = 400;

// A scratch database: a new SQLite file in a temporary folder, gone with this object.
class ScratchBooks {
  public:
    // The temporary folder is checked before the database file is made inside it; if the folder
    // cannot be made, BackupError is thrown.
    ScratchBooks() {
        if (!m_dir.isValid())
            throw BackupError("Cannot make a temporary folder for the check: " +
                              m_dir.errorString());
        m_db = std::make_unique<data::Database>(
            data::ConnectionSpec::parse(m_dir.filePath("Scratch.db")));
        // Gives the empty file the books' tables, so restoreBackup and checkBackup have the same
        // schema to work against.
        data::ensureSchema(*m_db);
    }
    data::Database& db() { return *m_db; }

  private:
    QTemporaryDir m_dir;
    // Members are destroyed in reverse order of declaration, so declaring m_db after m_dir is what
    // closes the database before the folder is deleted.
    std::unique_ptr<data::Database> m_db;  // closed before the folder goes
};

// Reads the columns by position, in the order of newestRun's SELECT (Run_At, Good, Folder,
// Message); any nonzero Good counts as good.
BackupRun runOf(const QSqlRecord& r) {
    BackupRun run;
    run.at = QDateTime::fromString(data::text(r.value(0)), Qt::ISODate);
    run.good = data::toInt(r.value(1)) != 0;
    run.folder = data::text(r.value(2));
    run.message = data::text(r.value(3));
    return run;
}

// `where` is pasted into the SQL and is either empty or "WHERE Good = 1". Ordering on the Run_At
// text works for rows written by recordBackupRun, because it stores zero-padded, fixed-width UTC
// text, which sorts in time order.
std::optional<BackupRun> newestRun(data::Database& db, const QString& where) {
    const auto rows = db.rows("SELECT Run_At, Good, Folder, Message FROM Backup_Log " + where +
                              " ORDER BY Run_At DESC LIMIT 1");
    if (rows.empty()) return std::nullopt;
    return runOf(rows.front());
}

// Shows the moment in local time, as day-month-year followed by "at" and hours:minutes.
QString shownMoment(const QDateTime& at) {
    return at.toLocalTime().toString("dd-MM-yyyy") + " at " + at.toLocalTime().toString("hh:mm");
}

}  // namespace

QString datedFolder(const QString& root, const QDate& date) {
    return QDir(root).filePath(date.toString(kDateFormat));
}

// Any BackupError or DbError is returned as its message instead of being thrown, so a failed check
// never stops the daily run.
QString verifyBackup(const QString& folder) {
    try {
        ScratchBooks scratch;
        const BackupSummary restored = restoreBackup(scratch.db(), folder);
        // The edit log also holds the restore's own rows: its rows are counted as the file's.
        qint64 rows = restored.logRows;
        for (const QString& t : backupTables(scratch.db()))
            if (t.compare("Edit_Log", Qt::CaseInsensitive) != 0)
                rows += data::toInt(scratch.db().scalar("SELECT COUNT(*) FROM " + t));
        // For example, if a file holds 1200 rows and one table came back 5 short, this returns
        // "the file holds 1200 rows, 1195 came back".
        if (rows != restored.rows)
            return QString("the file holds %1 rows, %2 came back").arg(restored.rows).arg(rows);
        return QString();
    } catch (const BackupError& e) {
        return e.message();
    } catch (const data::DbError& e) {
        return e.message();
    }
}

std::vector<DatedBackup> planRotation(const QString& root, const KeepRule& keep) {
    // The pattern only filters the shape of the name; fromString below still rejects names that
    // are not real dates, such as a 13th month.
    static const QRegularExpression dated(R"(^\d{4}-\d{2}-\d{2}$)");
    std::vector<DatedBackup> plan;
    const QDir dir(root);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!dated.match(name).hasMatch()) continue;
        const QDate date = QDate::fromString(name, kDateFormat);
        if (!date.isValid()) continue;
        DatedBackup b;
        b.date = date;
        b.folder = dir.filePath(name);
        plan.push_back(b);
    }
    // Sorts newest first. The keep loop below depends on this order for both the daily count and
    // the choice of each month's newest backup.
    std::sort(plan.begin(), plan.end(),
              [](const DatedBackup& a, const DatedBackup& b) { return a.date > b.date; });
    if (plan.empty()) return plan;

    // One scratch database serves every folder, because checkBackup reads files without changing
    // the database.
    ScratchBooks scratch;
    for (DatedBackup& b : plan) {
        try {
            // Only BackupError marks a folder as damaged. A DbError escapes planRotation, and so
            // escapes runDailyBackup as well.
            checkBackup(scratch.db(), b.folder);
            b.good = true;
        } catch (const BackupError& e) {
            b.fault = e.message();
        }
    }
    int daily = 0;
    QSet<int> months;  // year * 100 + month of the monthly backups kept
    for (size_t i = 0; i < plan.size(); ++i) {
        DatedBackup& b = plan[i];
        // A damaged backup is kept only by its position among all folders, good or damaged. Good
        // backups count toward `daily` only by their own number.
        if (!b.good) {
            b.kept = int(i) < keep.daily;
            continue;
        }
        if (daily < keep.daily) {
            b.kept = true;
            ++daily;
        }
        const int month = b.date.year() * 100 + b.date.month();
        // Because the walk goes newest first, the first good backup seen in a month is that
        // month's newest. With monthly = 12, a 13th month gets nothing kept for the month.
        if (!months.contains(month) && months.size() < keep.monthly) {
            months.insert(month);
            b.kept = true;
        }
    }
    return plan;
}

QStringList removeUnkept(const std::vector<DatedBackup>& plan) {
    QStringList removed;
    for (const DatedBackup& b : plan) {
        if (b.kept) continue;
        // A folder that cannot be fully removed is left out of the returned list, and no error is
        // raised.
        if (QDir(b.folder).removeRecursively()) removed << b.folder;
    }
    return removed;
}

DailyBackupResult runDailyBackup(data::Database& db, const QString& root, const KeepRule& keep,
                                 const QDate& today, const QDateTime& now) {
    DailyBackupResult result;
    const QString folder = datedFolder(root, today);
    // The run starts out as failed, so each early exit below records a failure before it throws.
    BackupRun run{now.toUTC(), false, folder, QString()};
    try {
        if (!QDir().mkpath(folder))
            throw BackupError("Cannot create the folder " + QDir::toNativeSeparators(folder));
        result.written = writeBackup(db, folder);
    } catch (const BackupError& e) {
        run.message = e.message();
        recordBackupRun(db, run);
        throw;
    } catch (const data::DbError& e) {
        run.message = e.message();
        recordBackupRun(db, run);
        // The DbError is rethrown as BackupError, so callers only need to catch one type.
        throw BackupError(e.message());
    }
    // A failed check does not throw. It is recorded, and rotation still runs, with the new folder
    // counted as damaged.
    result.fault = verifyBackup(folder);
    result.good = result.fault.isEmpty();
    run.good = result.good;
    // For example, the message reads "12 tables, 3400 rows, checked".
    run.message = result.good ? QString("%1 tables, %2 rows, checked")
                                    .arg(result.written.tables)
                                    .arg(result.written.rows)
                              : "The check by restoring failed: " + result.fault;
    recordBackupRun(db, run);
    result.backups = planRotation(root, keep);
    result.removed = removeUnkept(result.backups);
    return result;
}

void recordBackupRun(data::Database& db, const BackupRun& run) {
    data::UnitOfWork work(db);
    // The folder and message are cut to 255 characters, and the time is stored as UTC text in
    // kRunAtFormat.
    db.exec("INSERT INTO Backup_Log (Run_At, Good, Folder, Message) VALUES (?, ?, ?, ?)",
            {run.at.toUTC().toString(kRunAtFormat), run.good ? 1 : 0, run.folder.left(255),
             run.message.left(255)});
    // Deletes every run older than the oldest of the newest 400. With 400 runs or fewer, MIN is
    // the oldest row, so nothing goes. The insert and the trim commit together.
    db.exec(
        "DELETE FROM Backup_Log WHERE Run_At < (SELECT MIN(Run_At) FROM (SELECT Run_At FROM "
        "Backup_Log ORDER BY Run_At DESC LIMIT ?) newest)",
        {kRunsKept});
    work.commit();
}

std::optional<BackupRun> lastBackupRun(data::Database& db) { return newestRun(db, QString()); }

std::optional<BackupRun> lastGoodBackup(data::Database& db) {
    return newestRun(db, "WHERE Good = 1");
}

QString backupAgeNotice(data::Database& db, const QDateTime& now) {
    const auto last = lastBackupRun(db);
    // Returns an empty notice when no run was ever logged.
    if (!last) return QString();
    const auto good = lastGoodBackup(db);
    QString notice;
    if (!good) {
        notice = "No daily backup of the books has succeeded yet.";
    } else {
        const qint64 seconds = good->at.secsTo(now);
        // Stays silent up to 172800 seconds, even when a later run failed. Days are floored, so
        // 3.9 days shows as 3.
        if (seconds <= 2 * 24 * 3600) return QString();
        notice = QString("The last good backup of the books was made on %1 (%2 days ago).")
                     .arg(shownMoment(good->at))
                     .arg(seconds / (24 * 3600));
    }
    if (!last->good)
        notice += QString("\nThe last daily backup, on %1, failed: %2")
                      .arg(shownMoment(last->at), last->message);
    return notice + "\nAsk the administrator to see to the daily backup on the server.";
}

}  // namespace quill::ledger
