/*
 * Checks the backup command when given keep options. It writes a dated folder for today and checks
 * it by restoring it into a scratch database. It reports damaged older backups, removes backups
 * beyond the kept counts and records the last good backup in the database. The first test plants
 * forty earlier dated folders copied from a real backup, the newest cut in half, plus one undated
 * folder. The second shows that wrong options are refused before any folder is written.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/commands.h"
#include "data/database.h"
#include "ledger/backup_rotation.h"

using namespace quill;

namespace {

struct CliOutcome {
    int rc = -1;
    QString out;
    QString err;
};

CliOutcome run(const QString& dataDir, const QStringList& args) {
    CliOutcome r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.rc = cli::run(QStringList{"--data-dir", dataDir} + args, out, err);
    out.flush();
    err.flush();
    return r;
}

QStringList folders(const QString& root) {
    // Returns subfolder names only, sorted by name, without "." and "..".
    return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(CliDailyBackup, DatedFolderCheckedRecordedAndRotated) {
    QTemporaryDir books, root, one;
    ASSERT_EQ(run(books.path(), {"init"}).rc, 0);
    ASSERT_EQ(run(books.path(), {"backup", one.path()}).rc, 0);
    QFile source(one.filePath("Quill.ini"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray file = source.readAll();
    // Forty earlier days, the newest of them damaged.
    const QDate today = QDate::currentDate();
    for (int i = 1; i <= 40; ++i) {
        const QString folder = ledger::datedFolder(root.path(), today.addDays(-i));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile f(QDir(folder).filePath("Quill.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Yesterday's folder gets half the file and is the damaged one; the others get the whole
        // backup.
        f.write(i == 1 ? file.left(file.size() / 2) : file);
    }
    QDir().mkpath(QDir(root.path()).filePath("notes"));  // not a dated folder: left alone

    const CliOutcome r =
        run(books.path(), {"backup", "--keep-daily", "30", "--keep-monthly", "12", root.path()});
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("Backup Completed Successfully: ")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Checked: restored into a scratch database"));
    const QString damaged = ledger::datedFolder(root.path(), today.addDays(-1));
    EXPECT_TRUE(r.err.contains("Damaged backup: " + QDir::toNativeSeparators(damaged)))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Removed ")) << r.out.toStdString();

    const QStringList left = folders(root.path());
    EXPECT_TRUE(left.contains(today.toString("yyyy-MM-dd")));
    EXPECT_TRUE(left.contains("notes"));
    EXPECT_TRUE(left.contains(today.addDays(-1).toString("yyyy-MM-dd")));  // the damaged one
    // Thirty good daily backups (today and 29 days besides the damaged one), the damaged one,
    // and at most the newest of the one or two months before; the oldest day has a newer one
    // of its month beside it unless the month turned there, and goes.
    const qsizetype dated = left.size() - 1;
    EXPECT_GE(dated, 31);
    EXPECT_LE(dated, 33);
    // Day -40 must go only when day -39 is in the same month; otherwise it may be the newest of
    // its month and kept.
    if (today.addDays(-40).month() == today.addDays(-39).month())
        EXPECT_FALSE(left.contains(today.addDays(-40).toString("yyyy-MM-dd")));

    data::Database db(data::ConnectionSpec::parse(QDir(books.path()).filePath("Quill.db")));
    // lastGoodBackup reads from the books' database, so it must name today's folder and not the
    // damaged one.
    const auto good = ledger::lastGoodBackup(db);
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->folder, ledger::datedFolder(root.path(), today));
}

TEST(CliDailyBackup, WrongKeepOptionsAreRefused) {
    QTemporaryDir books, root;
    ASSERT_EQ(run(books.path(), {"init"}).rc, 0);
    // Each list gives code 2 and the backup usage: zero daily, a non-number, a negative monthly
    // count, no folder, and an extra argument.
    for (const QStringList& args :
         {QStringList{"backup", "--keep-daily", "0", root.path()},
          QStringList{"backup", "--keep-daily", "x", root.path()},
          QStringList{"backup", "--keep-monthly", "-1", root.path()},
          QStringList{"backup", "--keep-daily", "30"},
          QStringList{"backup", "--keep-daily", "3", root.path(), "extra"}}) {
        const CliOutcome r = run(books.path(), args);
        EXPECT_EQ(r.rc, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("usage: quillmere-cli backup")) << r.err.toStdString();
    }
    // None of the refused runs created a folder.
    EXPECT_TRUE(folders(root.path()).isEmpty());
}

}  // namespace
