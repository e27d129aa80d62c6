/*
 * Checks that starting on a data folder creates the folder and its database file for the owner
 * only, keeps any permissions the owner sets later, and names a read-only folder or file in its
 * error. The helper start() runs the program's two start-up steps: ensure() on the folder, then
 * opening the database and writing a row. It returns the error text, or an empty text on success.
 * Each test compares that text and the mode bits left afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "data/database.h"
#include "data/paths.h"

using namespace quill;
using Permissions = QFileDevice::Permissions;

namespace {

// These short names for the owner's bits let an expected mode read like chmod, e.g. R | W | X is
// 0700.
constexpr auto R = QFileDevice::ReadOwner;
constexpr auto W = QFileDevice::WriteOwner;
constexpr auto X = QFileDevice::ExeOwner;

// The owner's and everybody's permission bits, the ones chmod sets.
Permissions modeOf(const QString& path) {
    return QFile::permissions(path) &
           (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// Opens the folder's database as both programs do at start: the folder first, then the file.
// Returns the reason it could not, or an empty text.
QString start(const data::DataFolder& folder) {
    QString error;
    // A failed ensure() with no reason still becomes a non-empty text, so an empty result always
    // means success.
    if (!folder.ensure(&error)) return error.isEmpty() ? QString("ensure failed") : error;
    try {
        // Creating a table and inserting a row make this a real write, so a read-only file or
        // folder surfaces as a DbError whose message is returned.
        data::Database db(data::ConnectionSpec::parse(folder.databaseFile()));
        db.exec("CREATE TABLE IF NOT EXISTS t (x INTEGER)");
        db.exec("INSERT INTO t (x) VALUES (1)");
    } catch (const data::DbError& e) {
        return e.message();
    }
    return QString();
}

TEST(DataFolder, CreatesItsOwnFilesForTheOwnerOnlyAndLeavesTheOwnersChoiceAlone) {
    QTemporaryDir tmp;
    const data::DataFolder folder(tmp.path() + "/books");
    ASSERT_EQ(start(folder), "");
    // A fresh start gives the folder 0700 and the database file 0600.
    EXPECT_EQ(modeOf(folder.dir()), R | W | X);
    EXPECT_EQ(modeOf(folder.databaseFile()), R | W);

    // The owner opens them up to the group: the next start leaves them so.
    const Permissions folderMode = R | W | X | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    const Permissions fileMode = R | W | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(folder.dir(), folderMode));
    ASSERT_TRUE(QFile::setPermissions(folder.databaseFile(), fileMode));
    ASSERT_EQ(start(folder), "");
    EXPECT_EQ(modeOf(folder.dir()), folderMode);
    EXPECT_EQ(modeOf(folder.databaseFile()), fileMode);
}

TEST(DataFolder, AReadOnlyFolderOrFileStaysReadOnlyAndOpeningNamesIt) {
    struct Case {
        const char* what;
        std::function<void(const data::DataFolder&)> prepare;  // on a folder that has started once
        Permissions folderMode;
        // An empty mode marks the case whose prepare step removed the file: its permissions are
        // then not set, and its absence is checked instead.
        Permissions fileMode;  // 0: no database file
        std::function<QString(const data::DataFolder&)> message;
    } cases[] = {
        {"read-only database file", [](const data::DataFolder&) {}, R | W | X, R,
         [](const data::DataFolder& f) {
             return "The database file " + f.databaseFile() + " is read-only";
         }},
        {"read-only folder", [](const data::DataFolder&) {}, R | X, R | W,
         [](const data::DataFolder& f) {
             return "The folder " + f.dir() + " of the database file Quill.db is read-only";
         }},
        {"read-only folder without its database",
         [](const data::DataFolder& f) { QFile::remove(f.databaseFile()); },
         R | X,
         {},
         [](const data::DataFolder& f) {
             return "Cannot create the database file " + f.databaseFile() + ": the folder " +
                    f.dir() + " is read-only";
         }},
        {"read-only folder without its sub-folders",
         [](const data::DataFolder& f) {
             // Both sub-folders are removed, yet the expected message names only setingsDir, so it
             // must be the first one the start tries to create.
             QDir(f.setingsDir()).removeRecursively();
             QDir(f.reportsDir()).removeRecursively();
         },
         R | X, R | W,
         [](const data::DataFolder& f) {
             return "Cannot create the folder " + f.setingsDir() + ": the folder " + f.dir() +
                    " is read-only";
         }},
    };
    for (const Case& c : cases) {
        QTemporaryDir tmp;
        const data::DataFolder folder(tmp.path() + "/books");
        ASSERT_EQ(start(folder), "") << c.what;
        c.prepare(folder);
        if (c.fileMode != Permissions{}) {
            ASSERT_TRUE(QFile::setPermissions(folder.databaseFile(), c.fileMode)) << c.what;
        }
        ASSERT_TRUE(QFile::setPermissions(folder.dir(), c.folderMode)) << c.what;

        // The start must fail with exactly the case's message and must leave both modes as they
        // were set.
        EXPECT_EQ(start(folder), c.message(folder)) << c.what;
        EXPECT_EQ(modeOf(folder.dir()), c.folderMode) << c.what;
        if (c.fileMode != Permissions{}) {
            EXPECT_EQ(modeOf(folder.databaseFile()), c.fileMode) << c.what;
        } else {
            EXPECT_FALSE(QFile::exists(folder.databaseFile())) << c.what;
        }
        // Without write permission on the folder, QTemporaryDir could not delete the folder's
        // contents when tmp goes out of scope.
        QFile::setPermissions(folder.dir(), R | W | X);  // for the clean-up
    }
}

}  // namespace
