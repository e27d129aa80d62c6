/*
 * Checks the tool's general commands in an empty data folder: status before and after init, a
 * repeated init, generate with no vouchers, and the usage shown for an unknown command. It also
 * checks that the README's command table matches cli::commands. The fixture's run adds --data-dir
 * for a temporary folder, so every test starts without a database. Between runs, companies are
 * written through app::saveCompany so that status can be seen listing them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/companies.h"
#include "app/login_info.h"
#include "cli/commands.h"
#include "data/database.h"
#include "data/schema.h"

using namespace quill;

namespace {

// One run of the tool in a data folder of its own, with what it wrote.
struct CliRun {
    int rc = -1;
    QString out;
    QString err;
};

class CliTest : public ::testing::Test {
  protected:
    CliRun run(const QStringList& args) {
        CliRun r;
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        r.rc = cli::run(QStringList{"--data-dir", m_dir.path()} + args, out, err);
        out.flush();
        err.flush();
        return r;
    }
    QString databaseFile() const { return QDir(m_dir.path()).filePath("Quill.db"); }
    // Messages name the database by ConnectionSpec::display of the file path, so the expectations
    // build the same text.
    QString shownDatabase() const { return data::ConnectionSpec::parse(databaseFile()).display(); }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(CliTest, InitThenStatusOnANewDatabase) {
    const QString schema = QString::number(data::kSchemaVersion);

    // Reading a folder without books creates nothing.
    CliRun status = run({"status"});
    // Status before init is refused with code 1 and writes nothing to stdout.
    EXPECT_EQ(status.rc, 1);
    EXPECT_EQ(status.err, "The database " + shownDatabase() +
                              " has no Quillmere schema; run quillmere-cli init first\n");
    EXPECT_TRUE(status.out.isEmpty());

    CliRun init = run({"init"});
    EXPECT_EQ(init.rc, 0) << init.err.toStdString();
    EXPECT_EQ(init.out,
              "Created the Quillmere database " + shownDatabase() + " (schema " + schema + ")\n");
    EXPECT_TRUE(QFile::exists(databaseFile()));

    status = run({"status"});
    EXPECT_EQ(status.rc, 0) << status.err.toStdString();
    EXPECT_EQ(status.out,
              "Database: " + shownDatabase() + "\nSchema version: " + schema + "\nCompanies: 0\n");

    // A company and two of its years, as the company window writes them.
    {
        data::Database db(data::ConnectionSpec::parse(databaseFile()));
        app::LoginInfo admin;
        admin.Uid = app::LoginInfo::kAdministratorUid;
        admin.Usr_Name = app::LoginInfo::kAdministratorName;
        app::Company c;
        c.Co_Name = "PLOVER TEA TRADERS";
        c.Fifo = "Y";
        c.Op_Date = QDate(2003, 4, 1);
        c.Cl_Date = QDate(2004, 3, 31);
        // saveCompany returns a value only when it refuses, so an empty optional means the company
        // was saved and c got its code and year.
        ASSERT_FALSE(app::saveCompany(db, app::CompanyMode::Add, c, admin).has_value());
        // The login must carry the new company and year, so that Year mode adds the following
        // year, 04-05, to the same company.
        admin.Co_Code = c.Co_Code;
        admin.Co_Year = c.Co_Year;
        app::Company next = c;
        next.Op_Date = QDate(2004, 4, 1);
        next.Cl_Date = QDate(2005, 3, 31);
        ASSERT_FALSE(app::saveCompany(db, app::CompanyMode::Year, next, admin).has_value());
    }
    status = run({"status"});
    EXPECT_EQ(status.rc, 0) << status.err.toStdString();
    EXPECT_EQ(status.out, "Database: " + shownDatabase() + "\nSchema version: " + schema +
                              "\nCompanies: 2 (company, year)\n"
                              "   1  PLOVER TEA TRADERS  03-04  01-04-2003 to 31-03-2004\n"
                              "   1  PLOVER TEA TRADERS  04-05  01-04-2004 to 31-03-2005\n");

    // A second init changes nothing and reports the database as up to date.
    init = run({"init"});
    EXPECT_EQ(init.rc, 0);
    EXPECT_EQ(init.out,
              "The database " + shownDatabase() + " is up to date (schema " + schema + ")\n");
}

// generate --years: every year of the company made; --vouchers 0: no voucher at all.
TEST_F(CliTest, GenerateYearsWithoutVouchers) {
    ASSERT_EQ(run({"init"}).rc, 0);
    // Zero years is refused as a usage error, code 2.
    EXPECT_EQ(run({"generate", "--years", "0"}).rc, 2);
    const CliRun r = run({"generate", "--vouchers", "0", "--years", "2", "--year", "2003"});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_TRUE(
        r.out.contains("company 1 year 03-04: 0 purchases (0 lots), 0 sales bills, 0 "
                       "bank, cash and journal vouchers, 0 consignments"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("company 1 year 04-05: 0 purchases")) << r.out.toStdString();
    data::Database db(data::ConnectionSpec::parse(databaseFile()));
    EXPECT_EQ(data::toInt(db.scalar("SELECT COUNT(*) FROM Comp_Mast")), 2);
    EXPECT_EQ(data::toInt(db.scalar("SELECT COUNT(*) FROM Consignment")), 0);
    EXPECT_EQ(data::toInt(db.scalar("SELECT COUNT(*) FROM Purchase")), 0);
    // The year end still closes each year (with nothing in stock).
    EXPECT_EQ(data::toInt(db.scalar("SELECT COUNT(*) FROM Trnj_Data WHERE Vch = 'STCL'")), 2);
}

TEST_F(CliTest, UnknownCommandShowsTheUsage) {
    const CliRun r = run({"frobnicate"});
    EXPECT_EQ(r.rc, 2);
    EXPECT_TRUE(r.out.isEmpty());
    const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "Unknown command: frobnicate");
    EXPECT_EQ(lines[1], "usage: quillmere-cli [--data-dir DIR] [--database URL] COMMAND [ARGS]");
    // The usage has three lines beyond one line per registered command, so adding a command
    // lengthens it.
    EXPECT_EQ(lines.size(), 3 + int(cli::commands().size()));
    // An unknown command does not create the database file.
    EXPECT_FALSE(QFile::exists(databaseFile()));
}

// The README's table of commands names exactly the commands the tool has.
TEST(CliReadme, CommandTableMatchesTheTool) {
    QFile readme(QStringLiteral(QUILL_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(readme.readAll());
    const int from = text.indexOf("## Command line");
    ASSERT_GE(from, 0);
    // The section runs up to the next level-2 heading. When there is none, to is negative and mid
    // takes the rest of the text.
    const int to = text.indexOf("\n## ", from + 1);
    const QString section = text.mid(from, to < 0 ? -1 : to - from);

    // "| `import accounts\|types... FILE.csv` | ..." names "import"; "import vouchers" and
    // "stock check" are commands of their own (as "gst gstr1").
    QSet<QString> documented;
    // The lookahead forbids a letter or digit after the second word, so backtracking cannot cut
    // "accounts" to "account". A second word followed by a backslash or pipe is dropped whole. For
    // example, "| `import accounts\|types..." gives "import", and "| `stock check ..." gives
    // "stock check".
    static const QRegularExpression row(
        QStringLiteral("^\\| `([a-z][a-z-]*)( [a-z][a-z0-9]*(?![a-z0-9\\\\|]))?"),
        QRegularExpression::MultilineOption);
    for (auto it = row.globalMatch(section); it.hasNext();) {
        const auto m = it.next();
        documented.insert(m.captured(1) + m.captured(2));
    }
    QSet<QString> registered;
    for (const auto& [name, info] : cli::commands()) registered.insert(name);
    EXPECT_EQ(documented, registered);
}
