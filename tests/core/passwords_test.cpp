/*
 * Checks that Convert undoes itself, and that a stored argon2id hash accepts the password in
 * either letter case, with an empty hash matching only an empty password.
 */
#include "app/passwords.h"

#include <gtest/gtest.h>

using namespace quill::app;

TEST(Passwords, ConvertUndoesItself) {
    // The inputs cover empty, single-character, longer and non-printable Latin-1 strings.
    for (QString x :
         {QString(), QString("A"), QString("SECRET"), QString("abcdefghijklmnopqrstuvwxyz0123"),
          QString::fromLatin1("\x01\x7f\xff")})
        EXPECT_EQ(Convert(Convert(x)), x);
    EXPECT_EQ(Convert(""), "");
    // The first character meets the key's second character.
    EXPECT_EQ(Convert("A").at(0).unicode(), 'A' ^ 'q');
    EXPECT_NE(Convert("SECRET"), "SECRET");
}

TEST(Passwords, HashesAndVerifiesInUpperCase) {
    const QString stored = hashPassword("secret");
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    // The stored form must not reveal the password in any letter case.
    EXPECT_FALSE(stored.contains("SECRET", Qt::CaseInsensitive));
    EXPECT_TRUE(passwordMatches(stored, "SECRET"));
    EXPECT_TRUE(passwordMatches(stored, "secret"));
    EXPECT_FALSE(passwordMatches(stored, "SECRET1"));
    EXPECT_FALSE(passwordMatches(stored, ""));
    EXPECT_EQ(hashPassword(""), "");
    EXPECT_TRUE(passwordMatches("", ""));
    EXPECT_FALSE(passwordMatches("", "X"));
}
