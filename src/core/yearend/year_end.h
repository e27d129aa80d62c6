#pragma once

// Year end: the stock in hand at the closing date is credited out of the closing year by a
// closing-stock journal voucher ("STCL", account 6 to 7) and brought into the next year by an
// opening-stock one ("STOP", account 7 to 8, the day after). Each run replaces the vouchers of
// the previous run and posts them, all in one transaction.

#include <QDate>
#include <QString>

#include "data/database.h"
#include "data/money.h"
#include "vouchers/stock_valuation.h"

namespace quill::yearend {

namespace texts {
inline const QString kTitle = QStringLiteral("Year End Process");
inline const QString kSure = QStringLiteral("Are You Sure ?");
inline const QString kRateQuestion = QStringLiteral(
    "Process With Effective Rate ?\n Select <<Yes>> for Effective Rate Select <<No>> For Master "
    "Rate and Select <<Cancel>> to Exit");
inline const QString kNoNextYear = QStringLiteral(
    "New Year Not Found For This Company.\nCreate It With Security > Create Year, Then Run The "
    "Year End Again To Carry The Balances Into It.");
inline const QString kBothDone =
    QStringLiteral("Closing Stock and Opening Stock J.V. Created Sucessfully");
inline const QString kClosingDone = QStringLiteral("Closing Stock J.V. Created Sucessfully");
}  // namespace texts

// Fixed accounts of the chart the stock vouchers use.
constexpr int kClosingStockAccount = 6;
constexpr int kStockAccount = 7;
constexpr int kOpeningStockAccount = 8;
// Serial numbers of the two vouchers (a year holds its own closing voucher and the opening
// voucher of the year before, so they differ).
constexpr qint64 kClosingSerial = -1;
constexpr qint64 kOpeningSerial = -2;

// "03-04" gives "04-05" (each half plus one, two digits; 99 gives 00). Empty when the text is
// not two two-digit halves.
QString nextYear(const QString& year);

struct YearEndOutcome {
    bool ok = false;
    QString error;  // why nothing was written (the database's words, or a missing year)
    data::Money value;
    QDate closingDate;
    QString nextYear;
    bool nextYearFound = false;
    vouchers::StockValuation stock;

    // "... Created Sucessfully" + line break + " Closing Stock : " + the value.
    QString message() const;
};

// Values the stock of `company` at the closing date of `year` and writes and posts the
// vouchers. Nothing is written when it fails; a second run replaces the first.
YearEndOutcome runYearEnd(data::Database& db, int company, const QString& year,
                          vouchers::StockRate rate);

}  // namespace quill::yearend
