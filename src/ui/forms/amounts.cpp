/*
 * Shows money as Indian-grouped text and reads typed amounts back by dropping every comma before
 * parsing. The validator accepts digits, commas and at most one point, plus a leading minus for
 * signed boxes. Its length limit ignores commas, so grouping never uses up the limit.
 */
#include "ui/forms/amounts.h"

#include <QLineEdit>
#include <QRegularExpression>

#include "reports/amount_words.h"

namespace quill::ui {

QString amountText(data::Money amount) { return reports::indianGrouped(amount); }

QString groupedAmount(const QString& plain) {
    // Blank text stays blank instead of becoming "0.00".
    return plain.trimmed().isEmpty() ? QString() : amountText(typedAmount(plain));
}

data::Money typedAmount(const QString& text) {
    QString plain = text;
    plain.remove(QLatin1Char(','));
    return data::Money::val(plain);
}

AmountValidator::AmountValidator(QObject* parent, bool signedAmount)
    : QValidator(parent), m_signed(signedAmount) {}

QValidator::State AmountValidator::validate(QString& input, int& /*pos*/) const {
    static const QRegularExpression plain(QStringLiteral("^[0-9,]*\\.?[0-9]*$"));
    static const QRegularExpression withSign(QStringLiteral("^-?[0-9,]*\\.?[0-9]*$"));
    if (!(m_signed ? withSign : plain).match(input).hasMatch()) return Invalid;
    // Example: "1,23,456.75" with a limit of 9 has 11 characters less 2 commas, which is 9, so it
    // passes.
    if (m_maxLength > 0 && input.size() - input.count(QLatin1Char(',')) > m_maxLength)
        return Invalid;
    return Acceptable;
}

void takesAmounts(QLineEdit* box, bool signedAmount) {
    box->setValidator(new AmountValidator(box, signedAmount));
}

}  // namespace quill::ui
