#pragma once

#include <QMap>
#include <QString>
#include <Qt>
#include <optional>
#include <vector>

namespace quill::data {
class Database;
}

namespace quill::app {

// Function-key texts (table Function: Fno, FDes). F3-F10 are numbers 3-10, Shift+F3-F10
// 13-20 and Alt+F3-F10 23-30.

// The function number of a key press, or 0 when the key is not F3-F10 alone, with Shift or
// with Alt (any other modifier, Ctrl included, gives 0). The keypad flag is ignored.
int functionNumber(int qtKey, Qt::KeyboardModifiers modifiers);

// The stored text of one function number; nothing when the table has no such row.
std::optional<QString> functionKeyText(data::Database& db, int fno);
// Every row of Function, Fno -> FDes.
QMap<int, QString> loadFunctionKeys(data::Database& db);

// One key stroke to play: a Qt key, its modifiers and the text it types ("" for keys that
// type nothing, such as Tab or a key held with Ctrl or Alt).
struct KeyStroke {
    int key = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;
    bool operator==(const KeyStroke&) const = default;
};

// Parses a text in send-keys notation into key strokes:
//   plain characters type themselves; "+" Shift, "^" Ctrl, "%" Alt apply to the next key
//   or to a group in parentheses; "~" is Enter; braces name keys: {ENTER} {TAB} {BS}
//   {BKSP} {BACKSPACE} {DEL} {DELETE} {INS} {INSERT} {ESC} {UP} {DOWN} {LEFT} {RIGHT} {HOME}
//   {END} {PGUP} {PGDN} {F1}..{F16} {BREAK} {CAPSLOCK} {NUMLOCK} {SCROLLLOCK} {PRTSC}
//   {HELP} {ADD} {SUBTRACT} {MULTIPLY} {DIVIDE}; a single character in braces is that
//   character literally ({+} {^} {%} {~} {(} {)} {{} {}} {[} {]}); "{KEY n}" repeats KEY
//   n times. On a malformed text (unclosed brace or group, unknown key name, a modifier
//   with nothing after it) the result is nothing and *error tells why.
std::optional<std::vector<KeyStroke>> parseSendKeys(const QString& text, QString* error = nullptr);

}  // namespace quill::app
