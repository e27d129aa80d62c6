#pragma once

#include <QString>

#include "data/money.h"

namespace quill::reports {

// Amounts in words in the Indian system, as the documents print them. Both forms round the
// amount to paise (half away from zero) and write one space between words, with no space
// before the first or after "Only". A negative amount is written "Minus" + the words of its
// size. See docs/amounts_in_words.md for the cases.

// The long form of the invoice: Arab, Crore, Lacs, Thousand, Hundred; "Tweleve" and "Fourty"
// as the house prints them; 0 gives "Zero Only". Digits above the Arab pair are read from
// the right: 1,000 Arab is "One Thousand Arab".
QString amountInWordsLong(data::Money amount);

// The short form of vouchers, receipts, letters and sale accounts: Crores, Lacs, Thousand,
// Hundred; "Fourty" and "sixty" as the house prints them; an amount that rounds to 0 gives an
// empty text. Crores of 100 and more are read from the right: "One Hundred Crores".
QString amountInWordsShort(data::Money amount);

// The amount with two decimals grouped in the Indian manner: the last three digits before
// the point, then groups of two (1,23,45,678.00); below 1,000 no comma; a minus sign first.
QString indianGrouped(data::Money amount);

}  // namespace quill::reports
