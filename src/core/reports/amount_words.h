#pragma once

#include <QString>

#include "data/money.h"

namespace quill::reports {

// An amount in words, the short form of the vouchers, receipts and letters (Indian system):
// " Twelve Thousand Three Hundred Fourty Five And Fifty Paise Only". Crores, lacs, thousands
// and hundreds of the rupees, then the paise; each word after one space, so the text starts
// with a space. An amount that rounds to 0 gives an empty text.
QString amountInWordsShort(data::Money amount);

}  // namespace quill::reports
