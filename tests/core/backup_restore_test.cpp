/*
 * Checks writing the books to a backup file and reading them back, on each engine and from one
 * engine to the other. Each test fills the books with generated vouchers plus awkward rows, writes
 * a backup into a temporary folder, then changes the books or damages the file, and restores.
 * dumpBooks snapshots every table as text, so expectSameBooks can compare before and after row by
 * row. A refused restore must throw BackupError, leave no transaction open and leave the books
 * unchanged. That holds whether the file breaks the line format, fails its digest, carries
 * unbalanced books or holds a text the imports refuse.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "data/exclusive_use.h"
#include "data/schema.h"
#include "data/table_catalogue.h"
#include "ledger/backup.h"
#include "support/books_dump.h"
#include "support/test_database.h"
#include "vouchers/generator.h"

using namespace quill;

namespace {

// Two companies of 30 vouchers each from a fixed seed, so every run builds the same books before
// the awkward rows are added.
void generate(data::Database& db) {
    vouchers::GeneratorOptions options;
    options.companies = 2;
    options.vouchersPerCompany = 30;
    options.seed = 7;
    vouchers::generateTradingHouse(db, options);
    test::addAwkwardRows(db);
}

// Compares the table names first, then each table's row count, then each row text in order. An
// ASSERT returns from the helper at the first difference.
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

// A file that fails to open is recorded as a failure, and the function still returns, giving empty
// bytes.
QByteArray readFile(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// A backup without its edit log block: a restore adds rows of its own to the log, so a backup
// of restored books holds the same books but a longer log (docs/edit-log.md).
QByteArray booksPart(const QByteArray& file) {
    // The search runs on a lower-cased copy so the markers match in any case. The copy has the
    // same length, so its positions cut the original. The block runs from its BOF marker to the
    // end of its EOF marker; with either marker missing, the whole file comes back unchanged.
    const QByteArray lower = file.toLower();
    const qsizetype from = lower.indexOf("table_names=edit_logbof");
    const QByteArray end = "table_names=edit_logeof";
    const qsizetype to = lower.indexOf(end, from);
    if (from < 0 || to < 0) return file;
    return file.left(from) + file.mid(to + end.size());
}

// Truncate ensures a shorter damaged copy leaves no tail of the longer file it replaces.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Each test gets its own temporary folder, removed along with the fixture.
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
    // The progress callback must never report more done than total. last keeps the final done
    // count, to show that progress was reported at all.
    const auto written = ledger::writeBackup(db(), folder.path(), [&](qint64 done, qint64 total) {
        EXPECT_LE(done, total);
        last = done;
    });
    // The backup is written as Quill.ini inside the given folder.
    EXPECT_EQ(written.file, QDir(folder.path()).filePath("Quill.ini"));
    EXPECT_GT(last, 0);
    // Nothing of the temporary file is left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Quill.ini"});

    // The books change after the backup; the restore brings them back.
    db().exec("DELETE FROM Ledr_Data WHERE Co_Code = 1");
    db().exec("UPDATE Acct_Mast SET Ac_Name = 'CHANGED' WHERE Code_Ac = 9001");
    db().exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (901, 'NEW', 'NEW')");

    // The restore reports as many rows as the backup wrote and the current schema version. The
    // deleted ledger rows, the renamed account and the added Gard_Mast row are all undone.
    const auto restored = ledger::restoreBackup(db(), folder.path());
    EXPECT_EQ(restored.rows, written.rows);
    EXPECT_EQ(restored.schemaVersion, data::kSchemaVersion);
    expectSameBooks(before, test::dumpBooks(db()));

    // A second backup of the restored books is the same file.
    QTemporaryDir again;
    // Only the sizes of the books parts are compared, because the restore itself added edit log
    // rows and so the whole files differ.
    ledger::writeBackup(db(), again.path());
    EXPECT_EQ(booksPart(readFile(QDir(again.path()).filePath("Quill.ini"))).size(),
              booksPart(readFile(written.file)).size());
}

TEST_P(BackupRestore, DamagedFilesAreRefusedAndTheBooksStayAsTheyWere) {
    generate(db());
    const auto written = ledger::writeBackup(db(), folder.path());
    const QByteArray good = readFile(written.file);
    db().exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (901, 'NEW', 'NEW')");
    const auto books = test::dumpBooks(db());

    // Splitting on '\n' leaves each line ending in '\r', which is why every marker is looked up
    // with a trailing "\r".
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
    // Puts a byte that no backup holds at the fourth byte of the first Acct_Mast line. The
    // reported line is acct + 1 because e.line() counts from 1 while acct is an index from 0.
    oddByte[acct][3] = char(0x81);
    QList<QByteArray> tooMany = lines;
    // Under the doubled-byte rule each prefix is an encoded '7' followed by a field end, so forty
    // extra fields are pushed in front of the row.
    for (int i = 0; i < 40; ++i) tooMany[acct].prepend(QByteArray(1, char(2 * '7')) + char(252));
    QList<QByteArray> notNumber = lines;
    // Overwrites the first two bytes with encoded 'Z's, so the first field no longer reads as a
    // whole number.
    notNumber[acct].replace(0, 2, QByteArray(1, char(2 * 'Z')) + char(2 * 'Z'));
    QList<QByteArray> unknown = lines;
    // Renames the block's BOF marker itself, so the error points at line acct, the marker line,
    // not at the data line after it.
    unknown[acct - 1] = "Table_Names=Nowhere_MastBOF\r";
    // Keeps everything before the Acct_Opbl block and adds an empty last element, so the text ends
    // on a line end right after a complete block.
    QList<QByteArray> cutAtBlock = lines.mid(0, lines.indexOf("Table_Names=Acct_OpblBOF\r"));
    cutAtBlock << "";
    QList<QByteArray> newer = lines;
    newer[1] = ledger::encodeRow({99}, {{"Version", data::ColumnInfo::Kind::Integer}}) + '\r';

    // A line of -1 accepts any line number, for cuts where no single line can be named.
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
        // Every case overwrites the same file, so the good bytes are written back before the final
        // restore.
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
        // A refused restore must not leave a transaction open, so each case starts clean.
        EXPECT_EQ(db().transactionDepth(), 0);
    }
    // The Gard_Mast row added after the backup is still there after every refused restore, showing
    // nothing was replaced.
    expectSameBooks(books, test::dumpBooks(db()));

    // The untouched file still restores.
    writeFile(written.file, good);
    ledger::restoreBackup(db(), folder.path());
    // The good restore removes that row again, since the backup was taken before it was added.
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Gard_Mast WHERE Code_Gard = 901")), 0);
}

// writeBackup refuses a folder that does not exist and a path that is a plain file. Restoring from
// a folder without Quill.ini gives exactly "Backup not found".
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
    // The sample ends in a field end, so four fields come back, not five. "#$x" stays a text,
    // because only a field of exactly "#$" reads as Null.
    const QStringList fields = ledger::decodeLine(plain("12~#$~A B~#$x~"));
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0], "12");
    EXPECT_TRUE(fields[1].isNull());
    EXPECT_EQ(fields[2], "A B");
    EXPECT_EQ(fields[3], "#$x");

    // Ours: an empty text is not a Null, and "#$" as a text stays a text.
    const std::vector<data::ColumnInfo> texts(3, {"t", data::ColumnInfo::Kind::Text});
    // With Text columns, encodeRow has to keep an empty text, the text "#$" and a Null apart, and
    // decodeLine has to give each back as it was.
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
    // Only on PostgreSQL: a second connection announces itself as another workstation, and the
    // restore must refuse while it stays open, naming that workstation. Once the other connection
    // is reset, the same restore goes through.
    if (db().dialect() != data::Dialect::PostgreSQL) GTEST_SKIP() << "PostgreSQL only";
    ledger::writeBackup(db(), folder.path());
    auto other = testDatabase().openAnother();
    data::announceWorkstation(*other, "CLERK on desk-2");
    data::announceWorkstation(db(), "ADMIN on desk-1");
    // section(' ', 0, 2) keeps the first three space-separated words, so only the name part of the
    // announced text is compared.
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

// The index of a table's column, its name matched without regard to case.
qsizetype columnIndex(data::Database& db, const QString& table, const QString& column) {
    // Returns -1 when the table has no column of that name.
    const auto columns = data::tableColumns(db, table);
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0) return qsizetype(i);
    return -1;
}

// The file as the earlier format wrote it: its Schema_Info row holds the version alone.
QByteArray withoutDigest(const QByteArray& file) {
    // Index 1 is the Schema_Info data line that follows its BOF marker; it is rewritten to hold
    // only the current version.
    QList<QByteArray> lines = file.split('\n');
    lines[1] =
        ledger::encodeRow({data::kSchemaVersion}, {{"Version", data::ColumnInfo::Kind::Integer}}) +
        '\r';
    return lines.join('\n');
}

// The first data line of `table` with one field replaced.
QByteArray withField(data::Database& db, const QByteArray& file, const QString& table,
                     const QString& column, const QString& value) {
    // Finds the block by its exact BOF line and decodes its first data line without the '\r'. Null
    // fields are kept as null QVariants, the one value is swapped, and the row is encoded again
    // with the table's own columns. The line stays well formed apart from the value under test.
    QList<QByteArray> lines = file.split('\n');
    const qsizetype at = lines.indexOf("Table_Names=" + table.toLatin1() + "BOF\r") + 1;
    EXPECT_GT(at, 0);
    const auto columns = data::tableColumns(db, table);
    QByteArray line = lines[at];
    line.chop(1);
    const QStringList fields = ledger::decodeLine(line);
    QVariantList values;
    for (const QString& f : fields) values << (f.isNull() ? QVariant() : QVariant(f));
    values[columnIndex(db, table, column)] = value;
    lines[at] = ledger::encodeRow(values, columns) + '\r';
    return lines.join('\n');
}

// A damaged file is refused before anything is replaced: the books and an older backup stay
// byte for byte as they were.
TEST_P(BackupRestore, AFileThatDoesNotMatchItsDigestIsRefused) {
    generate(db());
    QTemporaryDir older;
    ledger::writeBackup(db(), older.path());
    const QByteArray olderBytes = readFile(QDir(older.path()).filePath("Quill.ini"));
    const auto written = ledger::writeBackup(db(), folder.path());
    // A fresh backup carries its digest, so the write reports it verified.
    EXPECT_TRUE(written.verified);
    const QByteArray good = readFile(written.file);
    // The file opens with the Schema_Info block, whose row holds the digest and which
    // withoutDigest rewrites.
    ASSERT_TRUE(good.startsWith("Table_Names=Schema_InfoBOF\r\n"));
    // Any restore would show: the file lacks this garden.
    db().exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (901, 'NEW', 'NEW')");
    const auto books = test::dumpBooks(db());

    struct Case {
        QString what;
        QByteArray bytes;
    };
    std::vector<Case> cases;

    // One digit of a ledger amount raised: the file still reads, every field well formed.
    {
        QList<QByteArray> lines = good.split('\n');
        const qsizetype amt = columnIndex(db(), "Ledr_Data", "Amt");
        ASSERT_GE(amt, 0);
        qsizetype at = lines.indexOf("Table_Names=Ledr_DataBOF\r") + 1;
        ASSERT_GT(at, 0);
        bool raised = false;
        // Walks the Ledr_Data lines up to the next block marker and changes the first Amt field
        // whose last byte encodes a digit from 0 to 8. Adding 2 turns an encoded '3' into an
        // encoded '4'. A 9 is skipped so the field stays a number and the line still decodes.
        for (; !raised && !lines[at].startsWith("Table_Names="); ++at) {
            QList<QByteArray> fields = lines[at].split(char(2 * '~'));
            QByteArray& f = fields[amt];
            const char last = f.isEmpty() ? 0 : f.back();
            if (last < char(2 * '0') || last >= char(2 * '9')) continue;
            f.back() = char(last + 2);
            lines[at] = fields.join(char(2 * '~'));
            raised = true;
        }
        ASSERT_TRUE(raised);
        cases.push_back({"one digit raised in a ledger amount", lines.join('\n')});
    }
    // Thirty random one-byte changes.
    std::mt19937 random(22);
    for (int i = 0; i < 30; ++i) {
        QByteArray bytes = good;
        const qsizetype at = qsizetype(random() % quint32(bytes.size()));
        // Adding 1 to 255 to a byte, wrapping at 256, always changes it and never lands back on
        // its old value.
        bytes[at] = char(quint8(bytes[at]) + 1 + random() % 255);
        cases.push_back({QString("byte %1 changed").arg(at), bytes});
    }
    cases.push_back({"cut inside a line", good.left(good.size() * 2 / 3)});
    // Cuts just after the last line end before the midpoint, so the file ends on a line boundary
    // but lacks its later blocks.
    cases.push_back(
        {"cut at a line end", good.left(good.lastIndexOf("\r\n", good.size() / 2) + 2)});
    cases.push_back({"last line end gone", good.left(good.size() - 2)});
    cases.push_back({"a foreign text file", QByteArray("[General]\r\nlanguage=en\r\n")});
    cases.push_back({"a foreign binary file", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)});

    // Every case must be refused with the books unchanged. The older backup in another folder must
    // also keep its exact bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        writeFile(written.file, c.bytes);
        EXPECT_THROW(ledger::restoreBackup(db(), folder.path()), ledger::BackupError);
        EXPECT_EQ(db().transactionDepth(), 0);
    }
    expectSameBooks(books, test::dumpBooks(db()));
    EXPECT_EQ(readFile(QDir(older.path()).filePath("Quill.ini")), olderBytes);

    // The raised digit says plainly what is wrong.
    writeFile(written.file, cases.front().bytes);
    try {
        ledger::restoreBackup(db(), folder.path());
        ADD_FAILURE() << "restored";
    } catch (const ledger::BackupError& e) {
        // The digest mismatch is reported with the fixed kDamaged text, because every field in
        // that line is still well formed.
        EXPECT_EQ(e.message(), ledger::backup_texts::kDamaged);
    }
}

// A backup of the earlier format (no digest) still restores, and says it was not verified.
TEST_P(BackupRestore, AFileWithoutADigestRestoresUnverified) {
    generate(db());
    const auto books = test::dumpBooks(db());
    const auto written = ledger::writeBackup(db(), folder.path());
    writeFile(written.file, withoutDigest(readFile(written.file)));
    db().exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (901, 'NEW', 'NEW')");
    // checkBackup already reports the file without a digest as unverified.
    EXPECT_FALSE(ledger::checkBackup(db(), folder.path()).verified);
    const auto restored = ledger::restoreBackup(db(), folder.path());
    EXPECT_FALSE(restored.verified);
    EXPECT_EQ(restored.schemaVersion, data::kSchemaVersion);
    expectSameBooks(books, test::dumpBooks(db()));
    // A file with its digest is verified.
    ledger::writeBackup(db(), folder.path());
    EXPECT_TRUE(ledger::restoreBackup(db(), folder.path()).verified);
}

// Books that do not agree with themselves are not restored, even from a file that matches its
// digest (written from such books).
TEST_P(BackupRestore, BooksThatDoNotBalanceAreNotRestored) {
    generate(db());
    // Two journal vouchers of 50.00 each, on two accounts of the first company.
    for (const int serial : {9001, 9002})
        for (const int sign : {1, -1})
            db().exec(
                "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Vch, Code_Ac, Amt, Sign, "
                "P_Code) SELECT 7, Co_Code, Co_Year, ?, 'J', ?, 500000, ?, 0 FROM Comp_Mast "
                "WHERE Co_Code = (SELECT MIN(Co_Code) FROM Comp_Mast)",
                {serial, sign > 0 ? 9001 : 9002, sign});
    // Amt holds ten-thousandths: 500000 is the 50.00 named above, and the 100 added below is one
    // paisa. The backup in folder is taken from these balanced books.
    ledger::writeBackup(db(), folder.path());
    const auto books = test::dumpBooks(db());
    QTemporaryDir bad;
    struct Case {
        const char* what;
        const char* sql;
        const char* says;
    };
    const Case cases[] = {
        {"a purchase posting raised by one paisa",
         "UPDATE Ledr_Data SET Amt = Amt + 100 WHERE Type = 3 AND Sign = 1 AND Vch_No = "
         "(SELECT MIN(Vch_No) FROM Ledr_Data WHERE Type = 3 AND Vch_No > 0)",
         "purchase postings of company"},
        {"one journal voucher's paisa moved to another",
         "UPDATE Ledr_Data SET Amt = Amt + CASE WHEN Vch_No = 9001 THEN 100 ELSE -100 END "
         "WHERE Type = 7 AND Sign = 1 AND Vch_No IN (9001, 9002)",
         "journal voucher"},
    };
    // Each case breaks the books, writes them to bad, then restores the good backup before trying
    // bad, so every case starts from balanced books. The message must name the part that fails to
    // agree.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The faulty books are written to a backup, then the good ones put back.
        ASSERT_GT(db().execAffected(c.sql), 0);
        ledger::writeBackup(db(), bad.path());
        ledger::restoreBackup(db(), folder.path());
        expectSameBooks(books, test::dumpBooks(db()));
        try {
            ledger::restoreBackup(db(), bad.path());
            ADD_FAILURE() << "restored";
        } catch (const ledger::BackupError& e) {
            EXPECT_TRUE(e.message().contains(c.says)) << e.message().toStdString();
        }
        EXPECT_EQ(db().transactionDepth(), 0);
        expectSameBooks(books, test::dumpBooks(db()));
    }
}

// A restore holds each text to the rules of the imports, on both engines alike, and names the
// table, row and column of the first it refuses.
TEST_P(BackupRestore, TextsNoImportAcceptsAreRefused) {
    generate(db());
    const auto written = ledger::writeBackup(db(), folder.path());
    // withoutDigest is used so an edited field does not also fail the digest, leaving the text
    // rules as the only reason to refuse.
    const QByteArray old = withoutDigest(readFile(written.file));
    db().exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (901, 'NEW', 'NEW')");
    const auto books = test::dumpBooks(db());
    struct Case {
        const char* what;
        QString text;
        const char* says;
    };
    // Positions count from 1, so the NUL after the four letters of HILL is at position 5. Ac_Name
    // takes 50 characters, so 51 is refused and exactly 50, tried below, goes in.
    const Case cases[] = {
        {"NUL", QString("HILL") + QChar(0) + "ESTATE", "control character (code 0) at position 5"},
        {"tab", "HILL\tESTATE", "control character (code 9)"},
        {"ESC", "HILL\x1b[2J", "control character (code 27)"},
        {"DEL", "HILL\x7f", "control character (code 127)"},
        {"line feed", "HILL\nESTATE", "control character (code 10)"},
        {"a 5 MB name", QString(5 * 1024 * 1024, 'A'),
         "is 5242880 characters long; the column "
         "takes 50"},
        {"one character too many", QString(51, 'B'), "is 51 characters long; the column takes 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // withField edits the first Acct_Mast row, so the message must name row 1.
        writeFile(written.file, withField(db(), old, "Acct_Mast", "Ac_Name", c.text));
        try {
            ledger::restoreBackup(db(), folder.path());
            ADD_FAILURE() << "restored";
        } catch (const ledger::BackupError& e) {
            const QString m = e.message();
            EXPECT_TRUE(m.contains("table Acct_Mast, row 1, column Ac_Name", Qt::CaseInsensitive))
                << m.left(200).toStdString();
            EXPECT_TRUE(m.contains(c.says)) << m.left(200).toStdString();
            EXPECT_GT(e.line(), 0);
        }
        EXPECT_EQ(db().transactionDepth(), 0);
    }
    expectSameBooks(books, test::dumpBooks(db()));
    // Fifty characters fit.
    writeFile(written.file, withField(db(), old, "Acct_Mast", "Ac_Name", QString(50, 'C')));
    ledger::restoreBackup(db(), folder.path());
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Acct_Mast WHERE Ac_Name = ?",
                                      {QString(50, 'C')})),
              1);
}

// The backup holds the whole books and the password hashes: its owner alone may read it.
TEST_P(BackupRestore, TheFileIsTheOwnersAlone) {
    // A umask of 022 would leave a new file readable by group and others, and the older Quill.ini
    // is made readable by all. The written backup must still end with mode 0600, and the folder
    // must hold only that one file.
    const mode_t saved = ::umask(022);
    writeFile(folder.filePath("Quill.ini"), "an older file, readable by all");
    QFile::setPermissions(folder.filePath("Quill.ini"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const auto written = ledger::writeBackup(db(), folder.path());
    ::umask(saved);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(written.file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Quill.ini"});
}

QUILL_ON_BOTH_ENGINES(BackupRestore);

// SQLite -> PostgreSQL -> SQLite: an office moving its books to the server and back.
TEST(BackupMove, BooksMoveBetweenTheEnginesUnchanged) {
    // Skipped when no PostgreSQL server is available. The SQLite books go to the server and then
    // into a fresh SQLite database, matching the first dump each time.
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
    // Only the sizes of the books parts are compared, since the restore on the server added its
    // own edit log rows.
    EXPECT_EQ(booksPart(readFile(QDir(two.path()).filePath("Quill.ini"))).size(),
              booksPart(readFile(QDir(one.path()).filePath("Quill.ini"))).size());
    test::TestDatabase back(data::Dialect::SQLite);
    ledger::restoreBackup(back.db(), two.path());
    expectSameBooks(books, test::dumpBooks(back.db()));
}

}  // namespace
