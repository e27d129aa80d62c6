/*
 * Keeps monthly total rows in Ledr_Data: rows with Vch_No 0 and a nonzero Type, each found by a
 * key made of kind letters, account and month. addToMonthlyTotal first updates the row in place.
 * If there is no row, it inserts one with insertPosting's skipClash mode, and if that insert is
 * refused it updates once more. subtractFromMonthlyTotal only updates, and optionally deletes a
 * row left at zero.
 */
#include "ledger/monthly_totals.h"

#include <QLocale>

#include "ledger/posting.h"

namespace quill::ledger {

QString monthlyKey(const QString& letters, qint64 account, const QDate& date) {
    // The account is padded to at least four digits but never cut, so account 12345 yields five
    // digits and a longer key.
    return letters + QString::number(account).rightJustified(4, '0') + date.toString("MMyyyy");
}

namespace {
// Vch_No 0 keeps voucher postings out, and Type <> 0 keeps opening balance rows out.
const char* kRowCondition = "Co_Code = ? AND Co_Year = ? AND Key = ? AND Vch_No = 0 AND Type <> 0";
}

void addToMonthlyTotal(data::Database& db, const MonthlyTotal& t, data::Money amount) {
    const QString key = monthlyKey(t.letters, t.Code_Ac, t.Vch_Date);
    const QVariant date = data::dateValue(t.Vch_Date);
    // Updating in place keeps two workstations adding to the same month exact.
    auto addToRow = [&] {
        // The CASE only ever moves the row's date later. A count above zero means the row existed.
        return db.execAffected(
                   QString("UPDATE Ledr_Data SET Amt = Amt + ?, "
                           "Vch_Date = CASE WHEN Vch_Date < ? THEN ? ELSE Vch_Date END WHERE ") +
                       kRowCondition,
                   {amount.toVariant(), date, date, t.Co_Code, t.Co_Year, key}) > 0;
    };
    if (addToRow()) return;
    PostingRow row;
    row.Type = t.Type;
    row.Co_Code = t.Co_Code;
    row.Co_Year = t.Co_Year;
    row.Vch_Date = t.Vch_Date;
    row.Code_Ac = t.Code_Ac;
    // Month names are always English whatever the system locale: the full month name, a comma,
    // then the four-digit year.
    row.Description = "Total of " + QLocale(QLocale::English).toString(t.Vch_Date, "MMMM,yyyy");
    row.Amt = amount;
    row.Sign = t.Sign;
    row.Key = key;
    // Another workstation may create the same month's row meanwhile: the unique index leaves
    // the second insert out (without failing the transaction), which then adds to the row the
    // first one made.
    if (insertPosting(db, row, true) || addToRow()) return;
    // Reached only when the insert was refused and the row still could not be found to update.
    throw data::DbError(data::DbError::Kind::Other,
                        "The monthly total row " + key + " could be neither added nor updated");
}

void subtractFromMonthlyTotal(data::Database& db, const MonthlyTotal& t, data::Money amount,
                              bool deleteAtZero, const QDate& latestLeft) {
    const QString key = monthlyKey(t.letters, t.Code_Ac, t.Vch_Date);
    // Both updates match no row when the month's row is missing, so nothing is created.
    if (latestLeft.isValid())
        db.exec(QString("UPDATE Ledr_Data SET Amt = Amt - ?, Vch_Date = ? WHERE ") + kRowCondition,
                {amount.toVariant(), data::dateValue(latestLeft), t.Co_Code, t.Co_Year, key});
    else
        db.exec(QString("UPDATE Ledr_Data SET Amt = Amt - ? WHERE ") + kRowCondition,
                {amount.toVariant(), t.Co_Code, t.Co_Year, key});
    // The delete only takes a row whose amount is exactly 0 after the subtraction.
    if (deleteAtZero)
        db.exec(QString("DELETE FROM Ledr_Data WHERE Amt = 0 AND ") + kRowCondition,
                {t.Co_Code, t.Co_Year, key});
}

}  // namespace quill::ledger
