/*
 * Spells Money amounts in Indian-system words and formats them with Indian digit grouping. split
 * rounds to paise and separates the sign, rupees and paise. whole breaks the rupees into crores,
 * lacs, thousands and the last three digits, passing each chunk to belowThousand or pair; all of
 * them append words to one QStringList, which the public functions join with single spaces. The
 * long and short forms differ only in their word table, their crore word and whether crores of 100
 * or more are split at Arab. indianGrouped works on the text of the rounded amount, not on its
 * value.
 */
#include "reports/amount_words.h"

#include <QStringList>

namespace quill::reports {

namespace {

// The words of each form; index = the number.
struct Words {
    const char* units[20];
    const char* tens[10];
};

const Words kLong = {
    {"",         "One",     "Two",     "Three",     "Four",     "Five",    "Six",
     "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Tweleve", "Thirteen",
     "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"},
    {"", "Ten", "Twenty", "Thirty", "Fourty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"}};

const Words kShort = {
    {"",         "One",     "Two",     "Three",     "Four",     "Five",    "Six",
     "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",  "Thirteen",
     "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"},
    {"", "Ten", "Twenty", "Thirty", "Fourty", "Fifty", "sixty", "Seventy", "Eighty", "Ninety"}};

// 1..99 in words.
void pair(QStringList& out, int n, const Words& w) {
    // A zero chunk adds nothing, so callers can pass crores % 100 or n % 100 without testing it
    // first: 300 gives just Three Hundred.
    if (n <= 0) return;
    if (n < 20) {
        out << QLatin1String(w.units[n]);
        return;
    }
    // From 20 up the tens word comes first, then the unit word: 47 gives Fourty Seven. A multiple
    // of ten such as 40 stops after the tens word.
    out << QLatin1String(w.tens[n / 10]);
    if (n % 10) out << QLatin1String(w.units[n % 10]);
}

// 1..999 in words.
void belowThousand(QStringList& out, int n, const Words& w) {
    // n / 100 is 1..9 because n is below 1,000: 305 gives Three Hundred Five.
    if (n >= 100) out << QLatin1String(w.units[n / 100]) << QStringLiteral("Hundred");
    pair(out, n % 100, w);
}

// A whole number in the Indian system: crores (any size, read from the right), lacs,
// thousand, hundred and the last two digits. `arab` splits the crores once more into Arab.
void whole(QStringList& out, qint64 n, const Words& w, const char* crore, const char* lacs,
           bool arab) {
    // Example with arab, n = 1234567890: crores is 123, giving One Arab Twenty Three Crore; lakhs
    // 45 gives Fourty Five Lacs; thousands 67 gives Sixty Seven Thousand; 890 gives Eight Hundred
    // Ninety.
    const qint64 crores = n / 10000000;
    if (arab && crores >= 100) {
        // The count above Arab is read as a whole number by this same function, so it can carry
        // lacs and thousands of its own.
        whole(out, crores / 100, w, crore, lacs, arab);
        out << QStringLiteral("Arab");
        pair(out, int(crores % 100), w);
        if (crores % 100) out << QLatin1String(crore);
    } else if (crores > 0) {
        if (crores >= 100)
            whole(out, crores, w, crore, lacs, arab);
        else
            pair(out, int(crores), w);
        out << QLatin1String(crore);
    }
    const int lakhs = int(n / 100000 % 100);
    if (lakhs) {
        pair(out, lakhs, w);
        out << QLatin1String(lacs);
    }
    const int thousands = int(n / 1000 % 100);
    if (thousands) {
        pair(out, thousands, w);
        out << QStringLiteral("Thousand");
    }
    belowThousand(out, int(n % 1000), w);
}

struct Split {
    bool negative = false;
    qint64 rupees = 0;
    int paise = 0;
};

Split split(data::Money amount) {
    const data::Money r = amount.roundHalfUp(2);
    Split s;
    s.negative = r.isNegative();
    const qint64 raw = r.isNegative() ? -r.raw() : r.raw();
    s.rupees = raw / data::Money::kScale;
    s.paise = int(raw % data::Money::kScale / 100);
    return s;
}

}  // namespace

QString amountInWordsLong(data::Money amount) {
    const Split s = split(amount);
    if (s.rupees == 0 && s.paise == 0) return QStringLiteral("Zero Only");
    QStringList words;
    if (s.negative) words << QStringLiteral("Minus");
    whole(words, s.rupees, kLong, "Crore", "Lacs", true);
    if (s.paise) {
        // And only joins rupees to paise: 5.50 gives Five And Fifty Paise Only, while 0.50 gives
        // Fifty Paise Only.
        if (s.rupees) words << QStringLiteral("And");
        pair(words, s.paise, kLong);
        words << QStringLiteral("Paise");
    }
    words << QStringLiteral("Only");
    return words.join(QLatin1Char(' '));
}

QString amountInWordsShort(data::Money amount) {
    const Split s = split(amount);
    if (s.rupees == 0 && s.paise == 0) return {};
    QStringList words;
    if (s.negative) words << QStringLiteral("Minus");
    whole(words, s.rupees, kShort, "Crores", "Lacs", false);
    if (s.paise) {
        if (s.rupees) words << QStringLiteral("And");
        pair(words, s.paise, kShort);
        words << QStringLiteral("Paise");
    }
    words << QStringLiteral("Only");
    return words.join(QLatin1Char(' '));
}

// Example -1234567.5: the text is -1234567.50, the digits 1234567 and the decimals .50. The last
// three digits, 567, stay; 34 and then 12 are prepended, each with a comma, giving -12,34,567.50.
QString indianGrouped(data::Money amount) {
    const QString plain = amount.roundHalfUp(2).toString(2);
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString digits =
        plain.mid(negative ? 1 : 0, plain.indexOf(QLatin1Char('.')) - (negative ? 1 : 0));
    const QString decimals = plain.mid(plain.indexOf(QLatin1Char('.')));
    QString grouped = digits.right(3);
    for (qsizetype end = digits.size() - 3; end > 0; end -= 2)
        grouped.prepend(digits.mid(qMax<qsizetype>(0, end - 2), end - qMax<qsizetype>(0, end - 2)) +
                        QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + grouped + decimals;
}

}  // namespace quill::reports
