#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/commands.h"
#include "data/database.h"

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

TEST(CliBackup, BackupThenRestoreAndTheRefusals) {
    QTemporaryDir books, folder;
    ASSERT_EQ(run(books.path(), {"init"}).rc, 0);
    const QString db = QDir(books.path()).filePath("Quill.db");
    {
        data::Database d(data::ConnectionSpec::parse(db));
        d.exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (1, 'AB', ?)",
               {QString("Tilde ~ and #$")});
    }
    const CliOutcome backup = run(books.path(), {"backup", folder.path()});
    EXPECT_EQ(backup.rc, 0) << backup.err.toStdString();
    EXPECT_TRUE(backup.out.startsWith("Backup Completed Successfully: "))
        << backup.out.toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath("Quill.ini")));

    {
        data::Database d(data::ConnectionSpec::parse(db));
        d.exec("DELETE FROM Gard_Mast");
    }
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

    EXPECT_EQ(run(books.path(), {"backup"}).rc, 2);
}

}  // namespace
