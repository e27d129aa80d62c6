#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/exclusive_use.h"
#include "data/schema.h"
#include "ledger/backup.h"
#include "support/books_dump.h"
#include "support/test_database.h"
#include "vouchers/generator.h"

using namespace quill;

namespace {

void generate(data::Database& db) {
    vouchers::GeneratorOptions options;
    options.companies = 2;
    options.vouchersPerCompany = 30;
    options.seed = 7;
    vouchers::generateTradingHouse(db, options);
    test::addAwkwardRows(db);
}

void expectSameBooks(const QMap<QString, QStringList>& a, const QMap<QString, QStringList>& b) {
    ASSERT_EQ(a.keys(), b.keys());
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const QStringList& other = b.value(it.key());
        ASSERT_EQ(it.value().size(), other.size()) << it.key().toStdString();
        for (qsizetype i = 0; i < other.size(); ++i)
            ASSERT_EQ(it.value()[i].toStdString(), other[i].toStdString())
                << it.key().toStdString();
    }
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class BackupRestore : public test::EngineTest {
  protected:
    QTemporaryDir folder;
};

TEST_P(BackupRestore, RoundTripGivesEveryRowBackExactly) {
    generate(db());
    const auto before = test::dumpBooks(db());
    EXPECT_GT(before.value("acct_mast").size(), 30);
    EXPECT_GE(before.value("sales_return").size(), 1);

    qint64 last = -1;
    const auto written = ledger::writeBackup(db(), folder.path(), [&](qint64 done, qint64 total) {
        EXPECT_LE(done, total);
        last = done;
    });
    EXPECT_EQ(written.file, QDir(folder.path()).filePath("Quill.ini"));
    EXPECT_GT(last, 0);
    // Nothing of the temporary file is left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Quill.ini"});

    // The books change after the backup; the restore brings them back.
    db().exec("DELETE FROM Ledr_Data WHERE Co_Code = 1");
    db().exec("UPDATE Acct_Mast SET Ac_Name = 'CHANGED' WHERE Code_Ac = 9001");
    db().exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (901, 'NEW', 'NEW')");

    const auto restored = ledger::restoreBackup(db(), folder.path());
    EXPECT_EQ(restored.rows, written.rows);
    EXPECT_EQ(restored.schemaVersion, data::kSchemaVersion);
    expectSameBooks(before, test::dumpBooks(db()));

    // A second backup of the restored books is the same file.
    QTemporaryDir again;
    ledger::writeBackup(db(), again.path());
    EXPECT_EQ(readFile(QDir(again.path()).filePath("Quill.ini")).size(),
              readFile(written.file).size());
}

TEST_P(BackupRestore, DamagedFilesAreRefusedAndTheBooksStayAsTheyWere) {
    generate(db());
    const auto written = ledger::writeBackup(db(), folder.path());
    const QByteArray good = readFile(written.file);
    db().exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (901, 'NEW', 'NEW')");
    const auto books = test::dumpBooks(db());

    const QList<QByteArray> lines = good.split('\n');
    auto joined = [](const QList<QByteArray>& l) { return l.join('\n'); };
    // Index of the first data line of Acct_Mast.
    qsizetype acct = lines.indexOf("Table_Names=Acct_MastBOF\r") + 1;
    ASSERT_GT(acct, 0);

    struct Case {
        const char* what;
        QByteArray bytes;
        qint64 line;  // expected line at fault; -1: any
        const char* says;
    };
    QList<QByteArray> oddByte = lines;
    oddByte[acct][3] = char(0x81);
    QList<QByteArray> tooMany = lines;
    for (int i = 0; i < 40; ++i) tooMany[acct].prepend(QByteArray(1, char(2 * '7')) + char(252));
    QList<QByteArray> notNumber = lines;
    notNumber[acct].replace(0, 2, QByteArray(1, char(2 * 'Z')) + char(2 * 'Z'));
    QList<QByteArray> unknown = lines;
    unknown[acct - 1] = "Table_Names=Nowhere_MastBOF\r";
    QList<QByteArray> cutAtBlock = lines.mid(0, lines.indexOf("Table_Names=Acct_OpblBOF\r"));
    cutAtBlock << "";
    QList<QByteArray> newer = lines;
    newer[1] = ledger::encodeRow({99}, {{"Version", data::ColumnInfo::Kind::Integer}}) + '\r';

    const Case cases[] = {
        {"cut in the middle of a line", good.left(good.size() / 2), -1, "cut short"},
        {"cut after a table block", joined(cutAtBlock), -1, "cut short"},
        {"cut before the table list", good.left(good.indexOf("Table_Names=TableSequenceBOF")), -1,
         "cut short"},
        {"a byte no backup holds", joined(oddByte), acct + 1, "not a backup line"},
        {"too many fields", joined(tooMany), acct + 1, "fields"},
        {"a code that is no number", joined(notNumber), acct + 1, "not a whole number"},
        {"a table these books lack", joined(unknown), acct, "no table Nowhere_Mast"},
        {"a file of a newer version", joined(newer), 2, "newer version"},
        {"not a backup at all", QByteArray("\x89PNG\r\n\x1a\n"), 1, "is not a backup file"},
        {"an empty file", QByteArray(), -1, "is not a backup file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(written.file, c.bytes);
        try {
            ledger::restoreBackup(db(), folder.path());
            ADD_FAILURE() << "restored";
        } catch (const ledger::BackupError& e) {
            EXPECT_TRUE(e.message().contains(c.says)) << e.message().toStdString();
            if (c.line >= 0) {
                EXPECT_EQ(e.line(), c.line) << e.message().toStdString();
            }
        }
        EXPECT_EQ(db().transactionDepth(), 0);
    }
    expectSameBooks(books, test::dumpBooks(db()));

    // The untouched file still restores.
    writeFile(written.file, good);
    ledger::restoreBackup(db(), folder.path());
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Gard_Mast WHERE Code_Gard = 901")), 0);
}

TEST_P(BackupRestore, FoldersThatAreNoFoldersAndAMissingFileAreRefused) {
    const QString missing = folder.filePath("not-there");
    EXPECT_THROW(ledger::writeBackup(db(), missing), ledger::BackupError);
    writeFile(folder.filePath("a-file"), "x");
    EXPECT_THROW(ledger::writeBackup(db(), folder.filePath("a-file")), ledger::BackupError);
    try {
        ledger::restoreBackup(db(), folder.path());
        ADD_FAILURE();
    } catch (const ledger::BackupError& e) {
        EXPECT_EQ(e.message(), "Backup not found");
    }
}

TEST_P(BackupRestore, AFileWrittenByThePlainRuleReadsAsThatRuleSays) {
    // "#$" is Null, every byte is twice the character's code, "~" (252) ends a field.
    auto plain = [](const QString& s) {
        QByteArray out;
        for (QChar c : s) out += char(c.unicode() * 2);
        return out;
    };
    const QStringList fields = ledger::decodeLine(plain("12~#$~A B~#$x~"));
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0], "12");
    EXPECT_TRUE(fields[1].isNull());
    EXPECT_EQ(fields[2], "A B");
    EXPECT_EQ(fields[3], "#$x");

    // Ours: an empty text is not a Null, and "#$" as a text stays a text.
    const std::vector<data::ColumnInfo> texts(3, {"t", data::ColumnInfo::Kind::Text});
    const QStringList back =
        ledger::decodeLine(ledger::encodeRow({QString(""), QString("#$"), QVariant()}, texts));
    ASSERT_EQ(back.size(), 3);
    EXPECT_FALSE(back[0].isNull());
    EXPECT_TRUE(back[0].isEmpty());
    EXPECT_EQ(back[1], "#$");
    EXPECT_TRUE(back[2].isNull());
    // No encoded line holds a line end or a marker text.
    const QByteArray line = ledger::encodeRow({QString("BOF EOF\r\n~\x05\x06")}, texts);
    EXPECT_FALSE(line.contains('\n'));
    EXPECT_FALSE(line.contains('\r'));
    EXPECT_FALSE(line.contains("BOF"));
    EXPECT_FALSE(line.contains("EOF"));
}

TEST_P(BackupRestore, RestoreWaitsForTheBooksToBeFree) {
    if (db().dialect() != data::Dialect::PostgreSQL) GTEST_SKIP() << "PostgreSQL only";
    ledger::writeBackup(db(), folder.path());
    auto other = testDatabase().openAnother();
    data::announceWorkstation(*other, "CLERK on desk-2");
    data::announceWorkstation(db(), "ADMIN on desk-1");
    EXPECT_EQ(data::otherWorkstations(db()).value(0).section(' ', 0, 2), "CLERK on desk-2");
    try {
        ledger::restoreBackup(db(), folder.path());
        ADD_FAILURE() << "restored while another workstation is signed in";
    } catch (const ledger::BackupError& e) {
        EXPECT_TRUE(e.message().contains("CLERK on desk-2")) << e.message().toStdString();
    }
    other.reset();
    ledger::restoreBackup(db(), folder.path());
}

QUILL_ON_BOTH_ENGINES(BackupRestore);

// SQLite -> PostgreSQL -> SQLite: an office moving its books to the server and back.
TEST(BackupMove, BooksMoveBetweenTheEnginesUnchanged) {
    test::TestDatabase lite(data::Dialect::SQLite);
    test::TestDatabase server(data::Dialect::PostgreSQL);
    if (!server.available()) GTEST_SKIP() << server.skipReason().toStdString();
    generate(lite.db());
    const auto books = test::dumpBooks(lite.db());

    QTemporaryDir one, two;
    ledger::writeBackup(lite.db(), one.path());
    ledger::restoreBackup(server.db(), one.path());
    expectSameBooks(books, test::dumpBooks(server.db()));

    ledger::writeBackup(server.db(), two.path());
    EXPECT_EQ(readFile(QDir(two.path()).filePath("Quill.ini")).size(),
              readFile(QDir(one.path()).filePath("Quill.ini")).size());
    test::TestDatabase back(data::Dialect::SQLite);
    ledger::restoreBackup(back.db(), two.path());
    expectSameBooks(books, test::dumpBooks(back.db()));
}

}  // namespace
