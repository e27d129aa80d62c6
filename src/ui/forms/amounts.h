#pragma once

// Amounts as the windows show them and read them back. Every amount a window works out and
// shows (totals strips, amount cells of the grids, balances, totals and charges in labels and
// read-only boxes) is shown with Indian grouping (7,09,871.25). A box the clerk types an amount
// into keeps the plain form and its length limit while it is filled, and takes what is typed
// with or without commas:
//
//   m_netAmt->setText(amountText(t.netAmount));            // "1,23,456.75"
//   takesAmounts(box, true);                              // digits, commas, one point, "-"
//   v.Round_Off = typedAmount(m_c.TxtRound->text());      // "1,23,456.75" or "123456.75"
//
// Quantities, kilograms, rates and percentages keep their plain form.

#include <QString>
#include <QValidator>

class QLineEdit;

#include "data/money.h"

namespace quill::ui {

// Two decimals, grouped in the Indian manner; a minus sign first.
QString amountText(data::Money amount);
// A plain amount text that the core gives ("-1500.00") as the windows show it ("-1,500.00");
// an empty text stays empty.
QString groupedAmount(const QString& plain);
// The exact value of a typed amount, grouping commas or none; empty or invalid text is 0.
data::Money typedAmount(const QString& text);
// The longest text an amount box may hold: the amount range with its commas and sign.
constexpr int kAmountTextLength = 22;

// Takes what a clerk types into an amount box: digits with commas anywhere in the whole
// part, one decimal point, and a leading minus sign when `signedAmount`.
class AmountValidator : public QValidator {
  public:
    explicit AmountValidator(QObject* parent, bool signedAmount = false);
    // At most `length` characters besides the commas (0: no limit), so that the commas
    // never cost the clerk a digit.
    void setMaxLength(int length) { m_maxLength = length; }
    State validate(QString& input, int& pos) const override;

  private:
    bool m_signed;
    int m_maxLength = 0;
};

}  // namespace quill::ui

namespace quill::ui {

// Makes `box` take amounts typed with or without commas (AmountValidator); its length limit
// stays as it is.
void takesAmounts(QLineEdit* box, bool signedAmount = false);

}  // namespace quill::ui
