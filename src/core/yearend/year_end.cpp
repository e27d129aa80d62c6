/*
 * Closes a company year by valuing its stock at the year's closing date. It replaces the
 * closing-stock journal voucher in that year and, when the next year from nextYear exists, the
 * opening-stock voucher in that year too. runYearEnd runs everything in one unit of work: it locks
 * the company-year row, reads the closing date and values the stock. Then, for each voucher,
 * removeVoucher clears the previous one with its ledger rows before writeVoucher inserts the
 * single row and posts it. A database error or a refusal discards the outcome and keeps only its
 * message.
 */
#include "yearend/year_end.h"

#include <QRegularExpression>

#include "data/dialect.h"
#include "data/edit_log.h"
#include "ledger/posting.h"
#include "vouchers/journal.h"

namespace quill::yearend {

using data::Money;

QString nextYear(const QString& year) {
    // Only exactly two two-digit halves match, after trimming, so "3-4" or "2003-04" gives an
    // empty string.
    static const QRegularExpression form("^(\\d{2})-(\\d{2})$");
    const auto m = form.match(year.trimmed());
    if (!m.hasMatch()) return QString();
    auto up = [](const QString& half) {
        // Each half wraps within two digits: "99-00" gives "00-01", since (99 + 1) % 100 is 0 and
        // rightJustified pads it to "00".
        return QString::number((half.toInt() + 1) % 100).rightJustified(2, '0');
    };
    return up(m.captured(1)) + "-" + up(m.captured(2));
}

QString YearEndOutcome::message() const {
    // The headline depends only on whether the next year was found; the value always shows two
    // decimals.
    return (nextYearFound ? texts::kBothDone : texts::kClosingDone) +
           "\n Closing Stock : " + value.toString(2);
}

namespace {

// Builds a one-row voucher signed "C". `header` becomes the voucher's Code, and `account` the only
// row's account with the whole value and text.
vouchers::JournalVoucher stockVoucher(int company, const QString& year, qint64 serial,
                                      const QString& vch, const QDate& date, int header,
                                      int account, Money value, const QString& text) {
    vouchers::JournalVoucher v;
    v.Co_Code = company;
    v.Co_Year = year;
    v.Vch_No = serial;
    v.Vch = vch;
    v.Vch_Date = date;
    v.Code = header;
    v.Sign = "C";
    vouchers::JournalRow r;
    r.Code_Ac = account;
    r.Vch_Amt = value;
    r.Vch_Desc = text;
    v.rows.push_back(r);
    return v;
}

// Removes a stock voucher of a year with its ledger rows.
void removeVoucher(data::Database& db, int company, const QString& year, const QString& vch) {
    // The serials are gathered first because ledger rows are matched by serial, not by the shown
    // number; deleting Trnj_Data first would lose the link to them.
    const auto serials = db.rows(
        "SELECT DISTINCT Vch_No FROM Trnj_Data WHERE Co_Code = ? AND Co_Year = ? AND Vch = ?",
        {company, year, vch});
    for (const QSqlRecord& r : serials)
        db.exec(
            "DELETE FROM Ledr_Data WHERE Co_Code = ? AND Co_Year = ? AND Type = ? AND Vch_No = ?",
            {company, year, int(ledger::kJournal), r.value(0)});
    db.exec("DELETE FROM Trnj_Data WHERE Co_Code = ? AND Co_Year = ? AND Vch = ?",
            {company, year, vch});
}

void writeVoucher(data::Database& db, const vouchers::JournalVoucher& v) {
    // Only the first row is written, with Sr_No fixed at 1 and an empty second description; the
    // vouchers built by stockVoucher have exactly one row.
    const vouchers::JournalRow& r = v.rows.front();
    db.exec(
        "INSERT INTO Trnj_Data (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code, Sign, Sr_No, "
        "Code_Ac, Vch_Amt, Vch_Desc, Vch_Desc1) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, '')",
        {v.Co_Code, v.Co_Year, v.Vch_No, v.Vch, data::dateValue(v.Vch_Date), v.Code, v.Sign,
         r.Code_Ac, r.Vch_Amt.toVariant(), r.Vch_Desc});
    // Posts the voucher once its row is stored.
    vouchers::postJournal(db, v);
}

}  // namespace

YearEndOutcome runYearEnd(data::Database& db, int company, const QString& year,
                          vouchers::StockRate rate) {
    YearEndOutcome out;
    try {
        data::UnitOfWork work(db);
        // The event is logged inside the same unit of work as the vouchers.
        data::logEvent(db, "Year End", {{"Co_Code", company}, {"Co_Year", year}});
        // One run at a time per company year: the second waits here and then replaces.
        data::lockRows(db, "Comp_Mast", "Co_Code = ? AND Co_Year = ?", {company, year});
        const auto years = db.rows(
            "SELECT Cl_Date FROM Comp_Mast WHERE Co_Code = ? AND Co_Year = ?", {company, year});
        // A missing company year returns with only the error set; ok stays false.
        if (years.empty()) {
            out.error = QString("The company %1 has no year %2").arg(company).arg(year);
            return out;
        }
        out.closingDate = data::toDate(years.front().value(0));
        out.stock = vouchers::valueStock(db, company, out.closingDate, rate);
        out.value = out.stock.value;
        out.nextYear = nextYear(year);
        // The opening voucher is written only when the year text has a valid successor and that
        // year exists in Comp_Mast.
        out.nextYearFound = !out.nextYear.isEmpty() &&
                            db.exists("SELECT 1 FROM Comp_Mast WHERE Co_Code = ? AND Co_Year = ?",
                                      {company, out.nextYear});

        // Removing before writing is what lets a second run replace the first instead of adding a
        // duplicate.
        removeVoucher(db, company, year, vouchers::kClosingStockJournal);
        // Dated at the closing date, with header account 6, row account 7 and serial -1.
        writeVoucher(db, stockVoucher(company, year, kClosingSerial, vouchers::kClosingStockJournal,
                                      out.closingDate, kClosingStockAccount, kStockAccount,
                                      out.value, "Closing Stock Transferd"));
        if (out.nextYearFound) {
            removeVoucher(db, company, out.nextYear, vouchers::kOpeningStockJournal);
            // Dated the day after the closing date, with header account 7, row account 8 and
            // serial -2, so it cannot collide with that year's own closing voucher.
            writeVoucher(
                db,
                stockVoucher(company, out.nextYear, kOpeningSerial, vouchers::kOpeningStockJournal,
                             out.closingDate.addDays(1), kStockAccount, kOpeningStockAccount,
                             out.value, "Opening Stock Transferd"));
        }
        work.commit();
        out.ok = true;
    } catch (const data::DbError& e) {
        // Resetting drops fields already filled, such as the closing date and value, so a failed
        // outcome carries only its error.
        out = YearEndOutcome{};
        out.error = e.message();
    } catch (const data::Refused& r) {
        out = YearEndOutcome{};
        out.error = r.refusal.message;
    }
    return out;
}

}  // namespace quill::yearend
