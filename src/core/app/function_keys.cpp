/*
 * Maps F-key presses to the numbers stored as Fno in the Function table and parses key-script text
 * such as "+a", "{LEFT 3}" or "^(ab)" into KeyStroke values. functionNumber gives the number that
 * functionKeyText and loadFunctionKeys look up. The parser walks the text with one shared
 * position: parseSequence reads items until the end or a closing parenthesis, parseItem gathers
 * modifier marks and reads one key or group, and parseBraces handles named keys and repeat counts.
 * A group's modifiers apply to every key inside it, and a failure stops parsing with a message
 * that gives a 1-based position where it can.
 */
#include "app/function_keys.h"

#include <QHash>

#include "data/database.h"

namespace quill::app {

int functionNumber(int qtKey, Qt::KeyboardModifiers modifiers) {
    // Only F3 to F10 have numbers; F1, F2, F11 and above give 0 like any other key. The Qt F-key
    // codes are consecutive, so the subtraction gives 3 for F3.
    if (qtKey < Qt::Key_F3 || qtKey > Qt::Key_F10) return 0;
    const int base = qtKey - Qt::Key_F1 + 1;  // 3..10
    // The keypad flag is dropped so it cannot block a match; Control, or any two modifiers
    // together, gives 0.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) return base;
    // Shift+F5 gives 15 and Alt+F5 gives 25, so the three layers are 3..10, 13..20 and 23..30.
    if (mods == Qt::ShiftModifier) return base + 10;
    if (mods == Qt::AltModifier) return base + 20;
    return 0;
}

std::optional<QString> functionKeyText(data::Database& db, int fno) {
    // No row gives nothing, while a row with an empty FDes gives an empty text, so the two stay
    // apart.
    const auto rows = db.rows("SELECT FDes FROM Function WHERE Fno = ?", {fno});
    if (rows.empty()) return std::nullopt;
    return data::text(rows.front().value(0));
}

QMap<int, QString> loadFunctionKeys(data::Database& db) {
    QMap<int, QString> out;
    // A repeated Fno keeps the last row read, since insert replaces the value.
    for (const auto& r : db.rows("SELECT Fno, FDes FROM Function ORDER BY Fno"))
        out.insert(int(data::toInt(r.value(0))), data::text(r.value(1)));
    return out;
}

namespace {

const QHash<QString, int>& namedKeys() {
    // The lambda runs once, on the first call; the names are stored upper-case to match the
    // upper-cased lookup.
    static const QHash<QString, int> keys = [] {
        QHash<QString, int> k{
            {"ENTER", Qt::Key_Return},
            {"TAB", Qt::Key_Tab},
            {"BS", Qt::Key_Backspace},
            {"BKSP", Qt::Key_Backspace},
            {"BACKSPACE", Qt::Key_Backspace},
            {"DEL", Qt::Key_Delete},
            {"DELETE", Qt::Key_Delete},
            {"INS", Qt::Key_Insert},
            {"INSERT", Qt::Key_Insert},
            {"ESC", Qt::Key_Escape},
            {"UP", Qt::Key_Up},
            {"DOWN", Qt::Key_Down},
            {"LEFT", Qt::Key_Left},
            {"RIGHT", Qt::Key_Right},
            {"HOME", Qt::Key_Home},
            {"END", Qt::Key_End},
            {"PGUP", Qt::Key_PageUp},
            {"PGDN", Qt::Key_PageDown},
            {"BREAK", Qt::Key_Pause},
            {"CAPSLOCK", Qt::Key_CapsLock},
            {"NUMLOCK", Qt::Key_NumLock},
            {"SCROLLLOCK", Qt::Key_ScrollLock},
            {"PRTSC", Qt::Key_Print},
            {"HELP", Qt::Key_Help},
            {"ADD", Qt::Key_Plus},
            {"SUBTRACT", Qt::Key_Minus},
            {"MULTIPLY", Qt::Key_Asterisk},
            {"DIVIDE", Qt::Key_Slash},
        };
        // Adds F1 to F16 as Qt::Key_F1 plus i-1, since the Qt F-key codes are consecutive.
        for (int i = 1; i <= 16; ++i) k.insert(QStringLiteral("F%1").arg(i), Qt::Key_F1 + i - 1);
        return k;
    }();
    return keys;
}

// Text typed by the keypad-like named keys.
QString namedKeyText(int key) {
    switch (key) {
        case Qt::Key_Return:
            return QStringLiteral("\r");
        case Qt::Key_Tab:
            return QStringLiteral("\t");
        case Qt::Key_Backspace:
            return QStringLiteral("\b");
        case Qt::Key_Escape:
            return QString(QChar(27));
        case Qt::Key_Plus:
            return QStringLiteral("+");
        case Qt::Key_Minus:
            return QStringLiteral("-");
        case Qt::Key_Asterisk:
            return QStringLiteral("*");
        case Qt::Key_Slash:
            return QStringLiteral("/");
        // Arrows, Home, Delete, the lock keys and the rest type nothing, so their strokes carry a
        // key but no text.
        default:
            return QString();
    }
}

// The Qt key of a typed character (the shifted punctuation keys have keys of their own).
int keyOfChar(QChar c) {
    // ASCII letters of either case map to Key_A..Key_Z; a non-ASCII letter falls through to its
    // upper-case code point.
    if (c.isLetter() && c.unicode() < 128) return Qt::Key_A + (c.toUpper().unicode() - 'A');
    if (c == u'\n' || c == u'\r') return Qt::Key_Return;
    if (c == u'\t') return Qt::Key_Tab;
    // Qt codes for printable Latin-1 characters equal their code points, so '5' gives Key_5 and '
    // ' gives Key_Space.
    return int(c.toUpper().unicode());  // digits, space and punctuation share their code
}

KeyStroke strokeOf(int key, const QString& text, Qt::KeyboardModifiers mods) {
    KeyStroke s;
    s.key = key;
    s.modifiers = mods;
    // Control or Alt chords carry no text; Shift upper-cases it, so "+a" types "A" while "+1"
    // still types "1".
    if (mods & (Qt::ControlModifier | Qt::AltModifier))
        s.text.clear();
    else if (mods & Qt::ShiftModifier)
        s.text = text.toUpper();
    else
        s.text = text;
    return s;
}

class Parser {
  public:
    // Keeps a reference to the text, so the string must outlive the parser; parseSendKeys keeps
    // both within one call.
    explicit Parser(const QString& t) : m_t(t) {}

    bool parse(std::vector<KeyStroke>& out, QString* error) {
        // The top level starts with no modifiers and outside any group, so a stray ")" is an error
        // there.
        if (!parseSequence(out, Qt::NoModifier, false)) {
            if (error) *error = m_error;
            return false;
        }
        return true;
    }

  private:
    bool fail(const QString& why) {
        m_error = why;
        return false;
    }

    // Reads keys until the end or, inside a group, a ")".
    bool parseSequence(std::vector<KeyStroke>& out, Qt::KeyboardModifiers outer, bool inGroup) {
        while (m_pos < m_t.size()) {
            // Inside a group the ")" is consumed and ends the group; at top level it is reported
            // with its 1-based position.
            if (m_t[m_pos] == u')') {
                if (!inGroup)
                    return fail(QStringLiteral("\")\" without \"(\" at %1").arg(m_pos + 1));
                ++m_pos;
                return true;
            }
            if (!parseItem(out, outer)) return false;
        }
        // Reaching the end with a group still open, as in "+(ab", is an error.
        if (inGroup) return fail(QStringLiteral("\"(\" not closed"));
        return true;
    }

    // One key, with the modifiers that precede it, or one group.
    bool parseItem(std::vector<KeyStroke>& out, Qt::KeyboardModifiers outer) {
        // Starts from the group's modifiers and adds its own, so "+(ab)" types "AB" and "^+a" is
        // Control and Shift on A.
        Qt::KeyboardModifiers mods = outer;
        while (m_pos < m_t.size()) {
            const QChar c = m_t[m_pos];
            if (c == u'+')
                mods |= Qt::ShiftModifier;
            else if (c == u'^')
                mods |= Qt::ControlModifier;
            else if (c == u'%')
                mods |= Qt::AltModifier;
            else
                break;
            ++m_pos;
        }
        // Modifier marks at the very end, as in "ab+", have no key to apply to.
        if (m_pos >= m_t.size()) return fail(QStringLiteral("a modifier without a key at the end"));
        const QChar c = m_t[m_pos];
        if (c == u'(') {
            ++m_pos;
            // Every key of the group inherits mods; the recursive call consumes up to and
            // including the matching ")".
            return parseSequence(out, mods, true);
        }
        if (c == u')') return fail(QStringLiteral("a modifier without a key at %1").arg(m_pos + 1));
        if (c == u'{') return parseBraces(out, mods);
        if (c == u'}') return fail(QStringLiteral("\"}\" without \"{\" at %1").arg(m_pos + 1));
        ++m_pos;
        // "~" stands for Return, with the same "\r" text as {ENTER}.
        if (c == u'~') {
            out.push_back(strokeOf(Qt::Key_Return, QStringLiteral("\r"), mods));
            return true;
        }
        // Any other character is a key of its own; a literal "+", "^", "%", "~" or "(" needs
        // braces, as in "{+}", since bare ones are read as marks.
        out.push_back(strokeOf(keyOfChar(c), QString(c), mods));
        return true;
    }

    // {NAME}, {NAME n}, {c} with c any single character (also "}" as in "{}}").
    bool parseBraces(std::vector<KeyStroke>& out, Qt::KeyboardModifiers mods) {
        const int open = m_pos;
        ++m_pos;
        if (m_pos >= m_t.size())
            return fail(QStringLiteral("\"{\" not closed at %1").arg(open + 1));
        // The first character is always part of the name, so "{}}" and "{{}" work.
        int close = m_t.indexOf(u'}', m_pos + 1);
        // "{}" alone also ends here: the search starts past the end of the text, so it is reported
        // as not closed.
        if (close < 0) return fail(QStringLiteral("\"{\" not closed at %1").arg(open + 1));
        const QString inside = m_t.mid(m_pos, close - m_pos);
        m_pos = close + 1;

        QString name = inside;
        int repeat = 1;
        // The last space splits off a repeat count, so "{LEFT 3}" gives LEFT three times; a space
        // at index 0, as in "{ }", is not a split, and that name is the space key.
        const int space = inside.lastIndexOf(u' ');
        if (space > 0) {
            bool ok = false;
            repeat = inside.mid(space + 1).toInt(&ok);
            // A count that is not a number, or is negative, is refused; 0 is accepted and adds no
            // strokes.
            if (!ok || repeat < 0)
                return fail(QStringLiteral("bad repeat count in {%1}").arg(inside));
            name = inside.left(space);
        }

        KeyStroke stroke;
        // A one-character name is taken literally, so "{+}" is the plus key with text "+", not
        // Shift.
        if (name.size() == 1) {
            stroke = strokeOf(keyOfChar(name[0]), name, mods);
        } else {
            // Named keys ignore case: "{pgdn}" and "{PGDN}" both give Page Down.
            const auto it = namedKeys().constFind(name.toUpper());
            if (it == namedKeys().constEnd())
                return fail(QStringLiteral("unknown key {%1}").arg(name));
            stroke = strokeOf(it.value(), namedKeyText(it.value()), mods);
        }
        // The same stroke, modifiers included, is pushed repeat times.
        for (int i = 0; i < repeat; ++i) out.push_back(stroke);
        return true;
    }

    const QString& m_t;
    int m_pos = 0;
    QString m_error;
};

}  // namespace

std::optional<std::vector<KeyStroke>> parseSendKeys(const QString& text, QString* error) {
    // Cleared first because the parser writes the error only on failure, so a success leaves it
    // empty.
    if (error) error->clear();
    std::vector<KeyStroke> out;
    Parser p(text);
    if (!p.parse(out, error)) return std::nullopt;
    return out;
}

}  // namespace quill::app
