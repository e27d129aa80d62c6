/*
 * Checks the key helpers of the forms layer against fixed tables. functionNumber maps a function
 * key and its modifiers to a slot number. parseSendKeys turns a send-keys string into KeyStroke
 * values, or refuses it with a message. functionKeyText and loadFunctionKeys read slot texts from
 * the Function table, and that test runs once per engine through the fixture and
 * QUILL_ON_BOTH_ENGINES.
 */
#include <gtest/gtest.h>

#include "app/function_keys.h"
#include "support/test_database.h"

using namespace quill;
using app::KeyStroke;

// The cases expect F3 to F10 to give 3 to 10, Shift to add 10 and Alt to add 20, so Alt+F7 is 27.
// The keypad modifier is ignored. Control, Meta, Shift with Alt, F2, F11 and non-function keys all
// give 0.
TEST(FormsFunctionKeys, FunctionNumber) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        int fno;
    } cases[] = {
        {Qt::Key_F3, Qt::NoModifier, 3},
        {Qt::Key_F10, Qt::NoModifier, 10},
        {Qt::Key_F3, Qt::ShiftModifier, 13},
        {Qt::Key_F10, Qt::ShiftModifier, 20},
        {Qt::Key_F3, Qt::AltModifier, 23},
        {Qt::Key_F7, Qt::AltModifier, 27},
        {Qt::Key_F5, Qt::KeypadModifier, 5},
        {Qt::Key_F3, Qt::ControlModifier, 0},
        {Qt::Key_F3, Qt::ShiftModifier | Qt::AltModifier, 0},
        {Qt::Key_F4, Qt::MetaModifier, 0},
        {Qt::Key_F2, Qt::NoModifier, 0},
        {Qt::Key_F11, Qt::NoModifier, 0},
        {Qt::Key_A, Qt::NoModifier, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::functionNumber(c.key, c.mods), c.fno) << c.key << " " << int(c.mods);
}

namespace {
// Text defaults to empty, as the parser leaves it for named keys and for keys pressed with Control
// or Alt.
KeyStroke k(int key, const QString& text = QString(), Qt::KeyboardModifiers m = Qt::NoModifier) {
    return KeyStroke{key, m, text};
}
}  // namespace

// By these cases, + gives Shift and upper-cases the text, while ^ and % give Control and Alt with
// empty text. A parenthesised group applies the modifier to each key inside it. Brace names match
// in any case, and a number after the name repeats the key, with 0 giving nothing.
TEST(FormsFunctionKeys, ParseSendKeys) {
    const auto S = Qt::ShiftModifier;
    const auto C = Qt::ControlModifier;
    const auto A = Qt::AltModifier;
    struct Case {
        QString in;
        std::vector<KeyStroke> out;
    } cases[] = {
        {"ab1", {k(Qt::Key_A, "a"), k(Qt::Key_B, "b"), k(Qt::Key_1, "1")}},
        {"Ok ", {k(Qt::Key_O, "O"), k(Qt::Key_K, "k"), k(Qt::Key_Space, " ")}},
        {"+a", {k(Qt::Key_A, "A", S)}},
        {"^c", {k(Qt::Key_C, "", C)}},
        {"%m", {k(Qt::Key_M, "", A)}},
        {"+^x", {k(Qt::Key_X, "", S | C)}},
        {"+(ab)c", {k(Qt::Key_A, "A", S), k(Qt::Key_B, "B", S), k(Qt::Key_C, "c")}},
        {"~", {k(Qt::Key_Return, "\r")}},
        {"{ENTER}{tab}", {k(Qt::Key_Return, "\r"), k(Qt::Key_Tab, "\t")}},
        {"{BS}{BACKSPACE}{BKSP}",
         {k(Qt::Key_Backspace, "\b"), k(Qt::Key_Backspace, "\b"), k(Qt::Key_Backspace, "\b")}},
        {"{DEL}{ESC}", {k(Qt::Key_Delete), k(Qt::Key_Escape, QString(QChar(27)))}},
        {"{UP}{DOWN}{LEFT}{RIGHT}",
         {k(Qt::Key_Up), k(Qt::Key_Down), k(Qt::Key_Left), k(Qt::Key_Right)}},
        {"{HOME}{END}{PGUP}{PGDN}",
         {k(Qt::Key_Home), k(Qt::Key_End), k(Qt::Key_PageUp), k(Qt::Key_PageDown)}},
        {"{F1}{F12}+{F3}", {k(Qt::Key_F1), k(Qt::Key_F12), k(Qt::Key_F3, "", S)}},
        {"{+}{%}{^}{~}",
         {k(Qt::Key_Plus, "+"), k(Qt::Key_Percent, "%"), k(Qt::Key_AsciiCircum, "^"),
          k(Qt::Key_AsciiTilde, "~")}},
        {"{{}{}}{(}{)}",
         {k(Qt::Key_BraceLeft, "{"), k(Qt::Key_BraceRight, "}"), k(Qt::Key_ParenLeft, "("),
          k(Qt::Key_ParenRight, ")")}},
        {"{LEFT 3}", {k(Qt::Key_Left), k(Qt::Key_Left), k(Qt::Key_Left)}},
        {"{x 2}{TAB 0}", {k(Qt::Key_X, "x"), k(Qt::Key_X, "x")}},
        {"%{F4}", {k(Qt::Key_F4, "", A)}},
        {"", {}},
    };
    for (const Case& c : cases) {
        QString error;
        const auto got = app::parseSendKeys(c.in, &error);
        ASSERT_TRUE(got.has_value()) << c.in.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(*got, c.out) << c.in.toStdString();
    }
}

TEST(FormsFunctionKeys, ParseSendKeysRefusesMalformedText) {
    // Each string breaks one rule: an unclosed or unknown brace name, a modifier with nothing
    // after it, an unmatched parenthesis, a stray closing brace, or a count that is not a number.
    for (const char* bad : {"{ENTER", "{NOSUCHKEY}", "+", "(ab", "ab)", "}", "{LEFT x}"}) {
        QString error;
        EXPECT_FALSE(app::parseSendKeys(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
}

class FormsFunctionKeysDb : public test::EngineTest {};

TEST_P(FormsFunctionKeysDb, ReadsTheFunctionTable) {
    db().exec("UPDATE Function SET FDes = ? WHERE Fno = ?", {"BILL{TAB}", 13});
    // Slot 3 has a row with empty text and yields an empty string. 99 has no row and yields no
    // value at all.
    EXPECT_EQ(app::functionKeyText(db(), 13), std::optional<QString>("BILL{TAB}"));
    EXPECT_EQ(app::functionKeyText(db(), 3), std::optional<QString>(""));
    EXPECT_FALSE(app::functionKeyText(db(), 99).has_value());
    const auto all = app::loadFunctionKeys(db());
    // The 24 slots are the eight keys F3 to F10 times the three sets plain, Shift and Alt, so the
    // highest, 30 for Alt+F10, is present.
    EXPECT_EQ(all.size(), 24);
    EXPECT_EQ(all.value(13), "BILL{TAB}");
    EXPECT_TRUE(all.contains(30));
}

QUILL_ON_BOTH_ENGINES(FormsFunctionKeysDb);
