/*
 * Checks the text helpers used to build queries and to test paths: digit-key filtering, doubling
 * of ', % and *, LIKE patterns escaped with !, and File_Exists. The database test then shows that
 * a bound likePrefix pattern with the kLikeEscape clause matches literally on each engine.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/files.h"
#include "data/text_rules.h"
#include "support/test_database.h"

using namespace quill;

TEST(FormsTextRules, DigitKey) {
    // 8 passes through along with the ten digits. 0x2F and 0x3A are the codes on either side of
    // '0' to '9', so both ends of the range are checked.
    for (int k = '0'; k <= '9'; ++k) EXPECT_EQ(data::Digit_Key(k), k);
    EXPECT_EQ(data::Digit_Key(8), 8);
    for (int k : {int('.'), int('-'), int('a'), int('A'), int(' '), 13, 9, 0x2F, 0x3A, 127})
        EXPECT_EQ(data::Digit_Key(k), 0) << k;
}

TEST(FormsTextRules, QuoteText) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"O'Neil", "O''Neil"}, {"50%", "50%%"}, {"A*B", "A**B"},
        {"'*%'", "''**%%''"},  {"", ""},        {"PLAIN", "PLAIN"},
    };
    for (const Case& c : cases) EXPECT_EQ(data::Quote_Text(c.in), QString(c.out)) << c.in;
}

TEST(FormsTextRules, LikePatterns) {
    // ! escapes %, _ and itself, so "a!" becomes "a!!". likePrefix adds a trailing % and
    // likeContains one at each end.
    EXPECT_EQ(data::likeEscaped("50%_a!"), "50!%!_a!!");
    EXPECT_EQ(data::likePrefix("AB_"), "AB!_%");
    EXPECT_EQ(data::likeContains("x%"), "%x!%%");
}

TEST(FormsFiles, FileExists) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("Default.set");
    EXPECT_FALSE(data::File_Exists(file));
    EXPECT_FALSE(data::File_Exists(dir.filePath("missing/inner.set")));
    EXPECT_FALSE(data::File_Exists(QString()));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QString error;
    EXPECT_TRUE(data::File_Exists(file, &error));
    EXPECT_TRUE(error.isEmpty());
    // A directory counts as existing, as a file does.
    EXPECT_TRUE(data::File_Exists(dir.path()));
    // A file used as a folder on the way: not there.
    EXPECT_FALSE(data::File_Exists(file + "/below"));
}

class FormsLikeDb : public test::EngineTest {};

// The escaped prefix, bound with the escape clause, matches literally on both engines.
TEST_P(FormsLikeDb, BoundPrefixMatchesLiterally) {
    int code = 1;
    // Codes run 1 to 6; the comma expression increments code after each insert.
    for (const char* name : {"50%_A", "50XXA", "50%YA", "5!_Z", "5!XZ", "ABC"})
        db().exec("INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (?, ?, ?)",
                  {code, QString::number(code), QString(name)}),
            ++code;
    auto names = [&](const QString& prefix) {
        QStringList out;
        for (const auto& r : db().rows("SELECT Gard_Name FROM Gard_Mast WHERE Gard_Name LIKE ? " +
                                           QString(data::kLikeEscape) + " ORDER BY Gard_Name",
                                       {data::likePrefix(prefix)}))
            out << data::text(r.value(0));
        return out;
    };
    EXPECT_EQ(names("50%_"), QStringList{"50%_A"});
    // 50XXA is left out because the % is escaped. In byte order Y sorts before the underscore, so
    // 50%YA comes first.
    EXPECT_EQ(names("50%"), (QStringList{"50%YA", "50%_A"}));
    EXPECT_EQ(names("5!_"), QStringList{"5!_Z"});
    EXPECT_EQ(names("50"), (QStringList{"50%YA", "50%_A", "50XXA"}));
    // The quote travels as a bound value, so it simply matches nothing.
    EXPECT_EQ(names("'"), QStringList{});
}

QUILL_ON_BOTH_ENGINES(FormsLikeDb);
