#pragma once

#include <QString>

namespace quill::data {

// Key filter of the digit-only boxes: a digit (48-57) or Backspace (8) comes back unchanged,
// anything else becomes 0 (the key is swallowed).
int Digit_Key(int key);

// Doubles every "'" and then every "*" and "%". Kept for texts that are put into LIKE
// patterns the old way; values are always bound, so new code uses likePrefix() instead.
QString Quote_Text(const QString& text);

// The escape character used by likePrefix()/likeContains(); write the LIKE as
//   "... WHERE Gard_Name LIKE ? " + data::kLikeEscape
// and bind the pattern. "!" is an ordinary character on SQLite and PostgreSQL alike
// (unlike "\", whose meaning depends on PostgreSQL's string settings).
inline constexpr const char* kLikeEscape = "ESCAPE '!'";
inline constexpr QChar kLikeEscapeChar = u'!';

// Escapes "%", "_" and the escape character itself so that `text` matches literally.
QString likeEscaped(const QString& text);
// Bound pattern for "starts with text".
QString likePrefix(const QString& text);
// Bound pattern for "contains text".
QString likeContains(const QString& text);

// Index of the first control character (U+0000 to U+001F, U+007F to U+009F: NUL, tab, line
// breaks and the like) in `text`, or -1. Such characters are never stored in a text column.
qsizetype controlCharacterAt(const QString& text);

}  // namespace quill::data
