/*
 * Text helpers for input and SQL: a key filter for digit-only boxes, the old doubling of quotes,
 * "*" and "%", LIKE escaping with "!" so that a bound pattern matches its text literally, and a
 * scan for control characters.
 */
#include "data/text_rules.h"

namespace quill::data {

int Digit_Key(int key) {
    if ((key >= '0' && key <= '9') || key == 8) return key;
    return 0;
}

QString Quote_Text(const QString& text) {
    QString out = text;
    out.replace(u'\'', QStringLiteral("''"));
    out.replace(u'*', QStringLiteral("**"));
    out.replace(u'%', QStringLiteral("%%"));
    return out;
}

QString likeEscaped(const QString& text) {
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        // Example: "5%_a!" becomes "5!%!_a!!". The escape character itself is doubled, or it would
        // escape whatever follows it.
        if (c == u'%' || c == u'_' || c == kLikeEscapeChar) out += kLikeEscapeChar;
        out += c;
    }
    return out;
}

QString likePrefix(const QString& text) { return likeEscaped(text) + u'%'; }

QString likeContains(const QString& text) { return u'%' + likeEscaped(text) + u'%'; }

qsizetype controlCharacterAt(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return i;
    }
    return -1;
}

}  // namespace quill::data
