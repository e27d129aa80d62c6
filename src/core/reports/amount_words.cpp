#include "reports/amount_words.h"

namespace quill::reports {

namespace {

const char* const kUnits[] = {"",      " One", " Two",   " Three", " Four",
                              " Five", " Six", " Seven", " Eight", " Nine"};
const char* const kTeens[] = {" Ten",     " Eleven",  " Twelve",    " Thirteen", " Fourteen",
                              " Fifteen", " Sixteen", " Seventeen", " Eighteen", " Nineteen"};
const char* const kTens[] = {"",       "",       " Twenty",  " Thirty", " Fourty",
                             " Fifty", " sixty", " Seventy", " Eighty", " Ninety"};

// Words of a number below 100.
QString pair(int n) {
    if (n < 10) return QLatin1String(kUnits[n]);
    if (n < 20) return QLatin1String(kTeens[n - 10]);
    return QLatin1String(kTens[n / 10]) + QLatin1String(kUnits[n % 10]);
}

}  // namespace

QString amountInWordsShort(data::Money amount) {
    // "#000000000.00": nine digits of rupees, a point, two of paise.
    const QString digits = amount.abs().toString(2).rightJustified(12, QLatin1Char('0'));
    if (digits.size() > 12) return {};
    auto at = [&](int position, int count) { return digits.mid(position - 1, count).toInt(); };
    QString words;
    const struct {
        int position;
        const char* name;
    } groups[] = {{1, " Crores"}, {3, " Lacs"}, {5, " Thousand"}};
    for (const auto& g : groups) {
        const int n = at(g.position, 2);
        if (n != 0) words += pair(n) + QLatin1String(g.name);
    }
    if (const int hundreds = at(7, 1); hundreds != 0)
        words += QLatin1String(kUnits[hundreds]) + QStringLiteral(" Hundred");
    words += pair(at(8, 2));
    if (const int paise = at(11, 2); paise != 0) words += " And" + pair(paise) + " Paise";
    if (!words.isEmpty()) words += QStringLiteral(" Only");
    return words;
}

}  // namespace quill::reports
