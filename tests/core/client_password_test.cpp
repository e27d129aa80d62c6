#include "data/client_password.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include "app/startup_notices.h"
#include "data/database.h"
#include "data/schema.h"

using namespace quill;

namespace {

// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

  private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

QString writePassFile(const QTemporaryDir& dir, const QByteArray& text,
                      QFileDevice::Permissions perms = QFileDevice::ReadOwner |
                                                       QFileDevice::WriteOwner) {
    const QString path = dir.filePath("pgpass");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    QFile::setPermissions(path, perms);
    return path;
}

TEST(ClientPassword, PasswordFileLinesMatchAsTheClientLibraryReadsThem) {
    QTemporaryDir dir;
    const QString file = writePassFile(dir,
                                       "# the office server\n"
                                       "server:5432:quill:clerk:first\n"
                                       "server:5432:quill:clerk:second\n"
                                       "server:*:books:*:any\\:colon\\\\end:tail\n"
                                       "localhost:5433:quill:clerk:local\n"
                                       "/tmp/sock:5434:*:clerk:socket\n"
                                       "broken:line\n");
    struct Case {
        const char* host;
        int port;
        const char* database;
        const char* user;
        const char* expected;  // nullptr: none
    } cases[] = {
        {"server", 5432, "quill", "clerk", "first"},  // the first matching line wins
        {"server", 5432, "quill", "admin", nullptr},
        {"server", 6000, "books", "anyone", "any:colon\\end"},
        {"other", 5432, "quill", "clerk", nullptr},
        {"localhost", 5433, "quill", "clerk", "local"},
        {"/var/run/postgresql", 5433, "quill", "clerk", "local"},  // the default socket folder
        {"/run/elsewhere", 5433, "quill", "clerk", nullptr},
        {"/tmp/sock", 5434, "x", "clerk", "socket"},
    };
    for (const Case& c : cases) {
        const auto got = data::passwordFromFile(file, c.host, c.port, c.database, c.user);
        if (c.expected) {
            ASSERT_TRUE(got.has_value()) << c.host << " " << c.user;
            EXPECT_EQ(got->toStdString(), c.expected);
        } else {
            EXPECT_FALSE(got.has_value()) << c.host << " " << c.user;
        }
    }
}

TEST(ClientPassword, AFileOthersMayReadIsPassedOver) {
    QTemporaryDir dir;
    const QString file = writePassFile(dir, "*:*:*:*:secret\n",
                                       QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_FALSE(data::passwordFromFile(file, "h", 5432, "d", "u").has_value());
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(data::passwordFromFile(file, "h", 5432, "d", "u").value_or(""), "secret");
    EXPECT_FALSE(data::passwordFromFile(dir.filePath("none"), "h", 5432, "d", "u").has_value());
}

// Which password the program sends for a URL, given the setting and the client's own ways.
TEST(ClientPassword, TheBuiltInPasswordGivesWayToTheClientsOwn) {
    QTemporaryDir dir;
    const QString file = writePassFile(dir, "server:5432:quill:clerk:fromfile\n");
    const QString url = "postgresql://clerk@server/quill";
    const QString builtIn = data::kBuiltInPassword;
    struct Case {
        const char* name;
        QString url;
        QString setting;
        QByteArray pgpassword;  // null: unset
        bool passFile;
        QString sent;
        bool builtInUsed;
    } cases[] = {
        {"nothing else: the built-in default", url, builtIn, QByteArray(), false, builtIn, true},
        {"PGPASSWORD", url, builtIn, "fromenv", false, "", false},
        {"password file", url, builtIn, QByteArray(), true, "", false},
        {"file for another user", "postgresql://admin@server/quill", builtIn, QByteArray(), true,
         builtIn, true},
        {"a password in the URL wins", "postgresql://clerk:inurl@server/quill", builtIn, "fromenv",
         true, "inurl", false},
        {"a setting of its own wins", url, "mine", "fromenv", true, "mine", false},
        {"no setting (tests)", url, "", QByteArray(), false, "", false},
    };
    for (const Case& c : cases) {
        ScopedEnv env("PGPASSWORD", c.pgpassword);
        ScopedEnv passFile("PGPASSFILE",
                           c.passFile ? file.toUtf8() : dir.filePath("none").toUtf8());
        const auto spec = data::ConnectionSpec::parse(c.url, c.setting);
        EXPECT_EQ(spec.password, c.sent) << c.name;
        EXPECT_EQ(spec.usesBuiltInPassword(), c.builtInUsed) << c.name;
        EXPECT_EQ(spec.display().contains(spec.password) && !spec.password.isEmpty(), false)
            << c.name;
    }
}

TEST(ClientPassword, TheStatusBarNamesServerAndDatabaseAndTheBuiltInPassword) {
    ScopedEnv env("PGPASSWORD", QByteArray());
    ScopedEnv passFile("PGPASSFILE", "/nonexistent/pgpass");
    EXPECT_EQ(app::databaseShown(data::ConnectionSpec::parse(
                  "postgresql://clerk@192.168.1.10:5433/quill", data::kBuiltInPassword)),
              "quill on 192.168.1.10:5433 (built-in password)");
    EXPECT_EQ(app::databaseShown(data::ConnectionSpec::parse(
                  "postgresql://clerk:own@192.168.1.10/quill", data::kBuiltInPassword)),
              "quill on 192.168.1.10:5432");
    EXPECT_EQ(app::databaseShown(data::ConnectionSpec::parse("/srv/books/Quill.db")),
              "/srv/books/Quill.db");
}

// A server reached with the built-in password: the administrator is told at start-up, a clerk
// is not (the status bar marks it for everyone).
TEST(ClientPassword, TheAdministratorIsToldOfTheBuiltInPassword) {
    const QString url = qEnvironmentVariable("QUILL_TEST_PG_URL");
    if (url.isEmpty()) GTEST_SKIP() << "PostgreSQL not available: QUILL_TEST_PG_URL is not set";
    ScopedEnv env("PGPASSWORD", QByteArray());
    ScopedEnv passFile("PGPASSFILE", "/nonexistent/pgpass");
    data::Database db(data::ConnectionSpec::parse(url, data::kBuiltInPassword));
    ASSERT_TRUE(db.spec().usesBuiltInPassword());
    const QString schema = "t_" + QUuid::createUuid().toString(QUuid::Id128).left(16);
    db.exec("CREATE SCHEMA " + schema);
    db.exec("SET search_path TO " + schema);
    data::ensureSchema(db);
    app::LoginInfo admin, clerk;
    admin.Uid = 1;
    admin.Usr_Name = "ADMINISTRATOR";
    clerk.Uid = 2;
    clerk.Usr_Name = "CLERK";
    EXPECT_EQ(app::startUpNotices(db, admin), QStringList{app::startup_texts::kBuiltInPassword});
    EXPECT_TRUE(app::startUpNotices(db, clerk).isEmpty());
    EXPECT_TRUE(app::databaseShown(db.spec()).endsWith(" (built-in password)"));
    db.exec("SET search_path TO public");
    db.exec("DROP SCHEMA " + schema + " CASCADE");
}

}  // namespace
