/*
 * Drives the command-line tool through backing up and restoring a books folder, and checks what it
 * refuses. Each test runs init in a temporary data folder and writes rows straight through
 * data::Database. It then calls run, which passes the arguments to cli::run and keeps the return
 * code and both output streams. The first test backs up, empties a table, refuses a missing folder
 * and restores the row. The second edits the backup file Quill.ini byte by byte to make a damaged
 * file and a file of the earlier format.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/commands.h"
#include "data/database.h"
#include "data/schema.h"
#include "ledger/backup.h"

using namespace quill;

namespace {

struct CliOutcome {
    int rc = -1;
    QString out;
    QString err;
};

// Puts --data-dir in front of the arguments so every command works on the given folder. Both
// streams are flushed so all written text is in the strings before they are returned; rc stays -1
// only if cli::run never returned a value.
CliOutcome run(const QString& dataDir, const QStringList& args) {
    CliOutcome r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.rc = cli::run(QStringList{"--data-dir", dataDir} + args, out, err);
    out.flush();
    err.flush();
    return r;
}

TEST(CliBackup, BackupThenRestoreAndTheRefusals) {
    QTemporaryDir books, folder;
    ASSERT_EQ(run(books.path(), {"init"}).rc, 0);
    const QString db = QDir(books.path()).filePath("Quill.db");
    {
        data::Database d(data::ConnectionSpec::parse(db));
        // The name mixes a tilde, a hash and a dollar sign, so the check after restore shows these
        // characters survive the backup file.
        d.exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (1, 'AB', ?)",
               {QString("Tilde ~ and #$")});
    }
    const CliOutcome backup = run(books.path(), {"backup", folder.path()});
    EXPECT_EQ(backup.rc, 0) << backup.err.toStdString();
    EXPECT_TRUE(backup.out.startsWith("Backup Completed Successfully: "))
        << backup.out.toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath("Quill.ini")));

    {
        // With Gard_Mast emptied, the scalar query after restore can only find row 1 if the
        // restore put it back.
        data::Database d(data::ConnectionSpec::parse(db));
        d.exec("DELETE FROM Gard_Mast");
    }
    // A folder that does not exist gives return code 1 and leaves the books as they were.
    const CliOutcome missing = run(books.path(), {"restore", folder.filePath("nowhere")});
    EXPECT_EQ(missing.rc, 1);
    EXPECT_TRUE(missing.err.contains("does not exist")) << missing.err.toStdString();
    EXPECT_TRUE(missing.err.contains("Nothing was changed."));

    const CliOutcome restore = run(books.path(), {"restore", folder.path()});
    EXPECT_EQ(restore.rc, 0) << restore.err.toStdString();
    EXPECT_TRUE(restore.out.startsWith("Restoring completed successfully: "));
    data::Database d(data::ConnectionSpec::parse(db));
    EXPECT_EQ(data::text(d.scalar("SELECT Gard_Name FROM Gard_Mast WHERE Code_Gard = 1")),
              "Tilde ~ and #$");

    // A backup without a folder is a usage error, return code 2.
    EXPECT_EQ(run(books.path(), {"backup"}).rc, 2);
}

// The tool refuses a damaged file with the reason and says when a file of the earlier format
// (no digest) could not be verified, as the window does.
TEST(CliBackup, DamagedAndUnverifiedFiles) {
    QTemporaryDir books, folder;
    ASSERT_EQ(run(books.path(), {"init"}).rc, 0);
    ASSERT_EQ(run(books.path(), {"backup", folder.path()}).rc, 0);
    QFile file(folder.filePath("Quill.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    const auto write = [&file](const QByteArray& bytes) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
    };

    // A TableSequence number changed from 1 to 3.
    QByteArray damaged = good;
    const QByteArray one = QByteArray(1, char(2 * '~')) + char(2 * '1') + char(2 * '~');
    // The search starts at the TableSequence marker, so only a match inside that table counts.
    // indexOf returns -1 when either text is missing, and ASSERT_GT then stops the test before it
    // writes at a bad offset.
    const qsizetype at = damaged.indexOf(one, damaged.indexOf("Table_Names=TableSequenceBOF"));
    ASSERT_GT(at, 0);
    // Only the middle byte of the pattern changes, so the file keeps its size.
    damaged[at + 1] = char(2 * '3');
    write(damaged);
    const CliOutcome refused = run(books.path(), {"restore", folder.path()});
    EXPECT_EQ(refused.rc, 1);
    EXPECT_EQ(refused.err, ledger::backup_texts::kDamaged + "\nNothing was changed.\n");

    QList<QByteArray> lines = good.split('\n');
    // Splitting on '\n' leaves each line its trailing '\r', so the new second line gets one back.
    // The line holds only the schema version row, which is the earlier format without a digest.
    lines[1] =
        ledger::encodeRow({data::kSchemaVersion}, {{"Version", data::ColumnInfo::Kind::Integer}}) +
        '\r';
    write(lines.join('\n'));
    const CliOutcome earlier = run(books.path(), {"restore", folder.path()});
    EXPECT_EQ(earlier.rc, 0) << earlier.err.toStdString();
    EXPECT_TRUE(earlier.out.startsWith("Restoring completed successfully: "));
    EXPECT_TRUE(earlier.out.endsWith(ledger::backup_texts::kNotVerified + "\n"))
        << earlier.out.toStdString();

    // The untouched bytes must restore without the not-verified note.
    write(good);
    const CliOutcome verified = run(books.path(), {"restore", folder.path()});
    EXPECT_EQ(verified.rc, 0);
    EXPECT_FALSE(verified.out.contains(ledger::backup_texts::kNotVerified));
}

}  // namespace
