/*
 * Saves, deletes and loads bank and cash vouchers by giving a generic row-voucher kind its
 * book-specific hooks, which runVoucher drives. rowTable maps one header plus one row to each
 * Tran_Data record. prepare runs the checks that need no database and drops rows without an
 * account. check verifies the book account's type, then locks and draws letter numbers. unpost
 * removes the stored postings and monthly share, and post builds the new ones. Letter numbers
 * (Ref_No) form one series per side across both books. A Letters value carries the lock state from
 * check or checkDelete to own, which records the series' highest number.
 */
#include "vouchers/cash_bank.h"

#include <algorithm>

#include "data/dialect.h"
#include "data/input_ranges.h"
#include "data/numbering.h"
#include "data/seed.h"
#include "data/table_columns.h"
#include "ledger/monthly_totals.h"
#include "ledger/posting.h"
#include "ledger/voucher_posting.h"
#include "vouchers/row_vouchers.h"
#include "vouchers/voucher_kernel.h"
#include "vouchers/voucher_kind.h"
#include "vouchers/voucher_parts.h"

namespace quill::vouchers {

namespace {

using Record = RowRecord<CashBankVoucher, CashBankRow>;

// The table is keyed by company, year, Type, Sign and Vch_No. Type and Sign are key columns only,
// so nothing here reads them back into the voucher.
const data::Table<Record>& rowTable() {
    using V = CashBankVoucher;
    using R = CashBankRow;
    auto head = [](const QString& name, auto V::*m) { return Record::head_(name, m); };
    auto row = [](const QString& name, auto R::*m) { return Record::row_(name, m); };
    // A row marked "N" keeps no letter number; its draft and letter texts are NULL then, or
    // when empty.
    auto letter = [](const QString& name, QString R::*m) {
        return data::Column<Record>{
            name,
            [m](const Record& s) {
                // An empty text is stored as a NULL string, and so is any text on a row marked
                // "N", whatever the row holds.
                return s.row.Print == "N" || (s.row.*m).isEmpty()
                           ? QVariant(QMetaType::fromType<QString>())
                           : QVariant(s.row.*m);
            },
            [m](Record& s, const QVariant& x) { s.row.*m = data::text(x); }};
    };
    // A row marked "N" is written with letter number 0 even when its Ref_No field is set.
    const data::Column<Record> refNo{
        "Ref_No", [](const Record& s) { return QVariant(s.row.Print == "N" ? 0 : s.row.Ref_No); },
        [](Record& s, const QVariant& x) { s.row.Ref_No = int(data::toInt(x)); }};
    static const data::Table<Record> table(
        "Tran_Data", {"Co_Code", "Co_Year", "Type", "Sign", "Vch_No"},
        {head("Cb_Code", &V::Cb_Code), head("Vch", &V::Vch), head("Vch_Date", &V::Vch_Date),
         Record::place(), row("Code_Ac", &R::Code_Ac), row("Chq_No", &R::Chq_No),
         row("Vch_Amt", &R::Vch_Amt), row("Vch_Desc", &R::Vch_Desc),
         row("Vch_Desc1", &R::Vch_Desc1), row("Print", &R::Print), refNo,
         letter("Bank_Name", &R::Bank_Name), letter("Pay_At", &R::Pay_At),
         letter("DD_No", &R::DD_No)});
    return table;
}

// The shown numbers of one book and side.
data::VoucherSeries bookSeries(int Co_Code, const QString& Co_Year, const QString& book,
                               const QString& sign) {
    // Each book and side gets its own series name: bank "B" with receipt "C" gives "Tran_Data BC".
    data::VoucherSeries series{"Tran_Data " + book + sign, "Tran_Data", Co_Code, Co_Year};
    series.where = "Type = ? AND Sign = ?";
    series.whereParams = {book, sign};
    return series;
}

// The letter numbers (Ref_No) of one side, shared by both books.
data::VoucherSeries letterSeries(int Co_Code, const QString& Co_Year, const QString& sign) {
    // There is no Type filter, so bank and cash vouchers of one side share the numbers. Rows with
    // Ref_No 0 are left out.
    data::VoucherSeries series{"Tran_Data Letter " + sign, "Tran_Data", Co_Code, Co_Year};
    series.where = "Sign = ? AND Ref_No > 0";
    series.whereParams = {sign};
    series.column = "Ref_No";
    return series;
}

// The letter number a row keeps (a row marked "N" keeps none).
int storedLetter(const CashBankRow& r) { return r.Print == "N" ? 0 : r.Ref_No; }

// The highest letter number of a voucher, as a number of its series (empty for none).
QString highestLetter(const std::optional<CashBankVoucher>& v) {
    // Rows with letters 4 and 7 give "7". A missing voucher, or one whose rows all hold 0 or are
    // marked "N", gives an empty string.
    int highest = 0;
    if (v)
        for (const CashBankRow& r : v->rows) highest = std::max(highest, storedLetter(r));
    return highest > 0 ? QString::number(highest) : QString();
}

// Whether a save touches the letter numbers of its side: it draws one, writes one or takes
// one away.
bool touchesLetters(const CashBankVoucher& v, const std::optional<CashBankVoucher>& stored) {
    // A "Y" row may draw a number and a stored non-zero letter is written. A stored voucher with
    // letters may lose them on change.
    for (const CashBankRow& r : v.rows)
        if (r.Print == "Y" || storedLetter(r) != 0) return true;
    return !highestLetter(stored).isEmpty();
}

// Parties are posted opposite the book: a receipt credits the party and debits the book account's
// monthly row.
int partySign(const CashBankVoucher& v) { return v.receipt() ? ledger::kCredit : ledger::kDebit; }

ledger::MonthlyTotal bookTotalRow(const CashBankVoucher& v) {
    return monthlyRow(ledger::kCashBank, v.Co_Code, v.Co_Year, v.receipt() ? "CR" : "CP", v.Cb_Code,
                      v.Vch_Date, v.receipt() ? ledger::kDebit : ledger::kCredit);
}

// The latest date of the other vouchers that the monthly row of `v` holds: the same side and
// book account in the same month, of either book.
QDate latestOtherVoucher(Database& db, const CashBankVoucher& v) {
    // The range runs from the first to the last day of the voucher's month. Excluding this voucher
    // by Type and Vch_No keeps the other book's vouchers of the same side and account in the
    // result.
    const QDate first(v.Vch_Date.year(), v.Vch_Date.month(), 1);
    return data::toDate(db.scalar(
        "SELECT MAX(Vch_Date) FROM Tran_Data WHERE Co_Code = ? AND Co_Year = ? AND Sign = ? AND "
        "Cb_Code = ? AND Vch_Date >= ? AND Vch_Date <= ? AND NOT (Type = ? AND Vch_No = ?)",
        {v.Co_Code, v.Co_Year, v.Sign, v.Cb_Code, data::dateValue(first),
         data::dateValue(first.addMonths(1).addDays(-1)), v.Type, v.Vch_No}));
}

void removePostings(Database& db, const CashBankVoucher& stored) {
    // Only the party postings of this voucher's side and book (Key = Type) are removed.
    db.exec(
        "DELETE FROM Ledr_Data WHERE Co_Code = ? AND Co_Year = ? AND Type = ? AND Vch_No = ? "
        "AND Sign = ? AND Key = ?",
        {stored.Co_Code, stored.Co_Year, int(ledger::kCashBank), stored.Vch_No, partySign(stored),
         stored.Type});
    // The voucher's total leaves its monthly row, which is given the latest date of the vouchers
    // still in it.
    ledger::subtractFromMonthlyTotal(db, bookTotalRow(stored), stored.total(), true,
                                     latestOtherVoucher(db, stored));
}

ledger::VoucherPosting posting(const CashBankVoucher& v) {
    ledger::VoucherPosting posting;
    for (const CashBankRow& r : v.rows) {
        // Each row with an account becomes one posting with trimmed narration, the party's sign,
        // and the book account passed alongside.
        ledger::PostingRow p =
            voucherRow(ledger::kCashBank, v.Co_Code, v.Co_Year, v.Vch_No, v.Vch, v.Vch_Date,
                       r.Code_Ac, r.Vch_Desc.trimmed(), r.Vch_Amt, partySign(v), v.Cb_Code);
        p.Description1 = r.Vch_Desc1.trimmed();
        p.Key = v.Type;
        posting.row(p);
    }
    // The book account gets one monthly entry for the whole voucher total, not one per row.
    posting.monthly(bookTotalRow(v), v.total());
    return posting;
}

bool digitsOnly(const QString& s) {
    // An empty cheque number passes, since all_of over no characters is true.
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

// Checks that need no database, in the order the window reports them.
void checkVoucher(const app::LoginInfo& login, CashBankVoucher& v) {
    checkRowVoucher(login, v, v.Cb_Code, "Bank Code cannot Be Empty");
    const QString noAmount = v.bank() ? " Amount Cannot Be Empty" : "Amount Cannot Be Empty";
    // The index i is the grid line as entered, because rows without an account are dropped only
    // after these checks.
    for (int i = 0; i < int(v.rows.size()); ++i) {
        const CashBankRow& r = v.rows[size_t(i)];
        if (!r.hasAccount()) continue;
        // A zero or negative amount is refused.
        if (r.Vch_Amt <= Money()) refuse(noAmount, "Amount", i);
        // A cheque number must be digits first, then at most 8 characters. The first narration
        // line is limited after trimming; the second is not trimmed.
        if (!digitsOnly(r.Chq_No)) refuse("Invalid Entry", "Chq No", i);
        data::checkText(r.Chq_No, 8, "Cheque No.", "Chq No", i);
        data::checkText(r.Vch_Desc.trimmed(), 49, "Narration", "Ac_desc", i);
        data::checkText(r.Vch_Desc1, 50, "Narration", "ac_desc2", i);
        data::checkText(r.DD_No, 8, "Draft No", "txt_draft1", i);
        data::checkText(r.Bank_Name, 50, "Bank", "txt_Bank", i);
        data::checkText(r.Pay_At, 30, "At", "txt_At", i);
    }
}

// The letter numbers a save or delete touches: their series, locked, and its kept highest.
struct Letters {
    // Whether this step locked the side's letter series; own writes the highest back only when it
    // is set.
    bool touched = false;
    // The highest that lockSeries returned for the series, handed to keepSeriesHighest in own.
    QString kept;
};
using CashBankStep = VoucherStep<CashBankVoucher, Letters>;

// Rows marked for a letter without a number get the next ones of the side.
void giveLetterNumbers(Database& db, CashBankVoucher& v) {
    // Letters already on the voucher are collected, and each new one is added as it is drawn, so
    // two new rows never draw the same number.
    std::vector<int> onVoucher;
    for (const CashBankRow& r : v.rows)
        if (r.Ref_No != 0) onVoucher.push_back(r.Ref_No);
    for (CashBankRow& r : v.rows) {
        if (r.Print != "Y" || r.Ref_No != 0) continue;
        r.Ref_No = nextLetterNumber(db, v.Co_Code, v.Co_Year, v.Sign, onVoucher);
        onVoucher.push_back(r.Ref_No);
    }
}

// After the book's series, the side's letters (every save and delete locks in that order).
void lockLetters(CashBankStep& s, const CashBankVoucher& v) {
    // A delete touches letters only when the stored voucher had one. A save uses touchesLetters.
    s.figures.touched =
        s.deleting() ? !highestLetter(s.stored).isEmpty() : touchesLetters(v, s.stored);
    if (s.figures.touched)
        s.figures.kept = data::lockSeries(s.db, letterSeries(v.Co_Code, v.Co_Year, v.Sign));
}

// Bank and cash: one book and side per series; rows are the voucher (no header table), each
// posted to the party with its share of the book's monthly row.
const VoucherKind<CashBankVoucher, Letters>& cashBankKind() {
    using V = CashBankVoucher;
    using Step = CashBankStep;
    static const VoucherKind<V, Letters> kind = [] {
        // Rows are matched by Type and Sign besides the serial; a bank voucher refused for
        // deletion uses kCantDelete, a cash one its own text.
        auto k = rowsKind<V, Letters>(
            rowTable(),
            [](const V& v) {
                return QVariantList{v.Type, v.Sign};
            },
            [](const V& stored) {
                return stored.Type == kBankBook ? kCantDelete : "You Can`t Delete This Item";
            });
        k.loadBook = [](const Step& s, const V& v) {
            return loadCashBank(s.db, s.login.Co_Code, s.login.Co_Year, v.Type, v.Sign, v.Vch_No);
        };
        k.series = [](const Step& s, const V& v) {
            return bookSeries(s.login.Co_Code, s.login.Co_Year, v.Type, v.Sign);
        };
        k.nextSerial = [](const Step& s, const V& v) {
            return nextCashBankSerial(s.db, s.login.Co_Code, s.login.Co_Year, v.Type, v.Sign);
        };
        k.vchTaken = [](const Step& s, const V& v, const QString& vch, qint64 except) {
            return cashBankNumberTaken(s.db, s.login.Co_Code, s.login.Co_Year, v.Type, v.Sign, vch,
                                       except == 0 ? -1 : except);
        };
        k.prepare = [](Step& s, V& v) {
            // Only books "B" or "C" and sides "C" or "D" are accepted.
            if (v.Type != kBankBook && v.Type != kCashBook) refuse("Invalid Entry");
            if (v.Sign != kReceipt && v.Sign != kPayment) refuse("Invalid Entry");
            checkVoucher(s.login, v);
            keepRowsWithAccount(v.rows);
            // Cash vouchers lose their cheque numbers after the digit check has already run on
            // them.
            if (!v.bank())
                for (CashBankRow& r : v.rows) r.Chq_No.clear();
        };
        k.check = [](Step& s, V& v) {
            const QVariant type =
                s.db.scalar("SELECT Ac_Type FROM Acct_Mast WHERE Code_Ac = ?", {v.Cb_Code});
            // A missing account gives an invalid value and is refused the same way as a wrong
            // type: bank needs type 6, cash 5.
            if (!type.isValid() || data::toInt(type) != bookAccountType(v.Type))
                refuse(v.bank() ? "Bank Code Is Not A Bank Account"
                                : "Cash Code Is Not A Cash Account",
                       "Txt_Ac_Code");
            checkRowAccounts(s.db, v.rows);
            // The series is locked before numbering, so the next numbers are drawn while the lock
            // is held.
            lockLetters(s, v);
            giveLetterNumbers(s.db, v);
        };
        // A delete only needs the letter lock; own then writes back the highest with an empty new
        // value.
        k.checkDelete = [](Step& s, const V& stored) { lockLetters(s, stored); };
        k.unpost = [](Step& s, const V& stored) { removePostings(s.db, stored); };
        k.post = [](Step&, const V& v, ledger::VoucherPosting& p) { p = posting(v); };
        // keepSeriesHighest is given the kept value, the stored voucher's highest and the new
        // voucher's highest, which is empty on delete.
        k.own = [](Step& s, const V& v) {
            if (s.figures.touched)
                data::keepSeriesHighest(s.db, letterSeries(v.Co_Code, v.Co_Year, v.Sign),
                                        s.figures.kept, highestLetter(s.stored),
                                        s.deleting() ? QString() : highestLetter(v));
        };
        return k;
    }();
    return kind;
}

}  // namespace

Money CashBankVoucher::total() const { return rowsTotal(rows); }

int bookAccountType(const QString& book) {
    // Any book other than "B" is given the cash type.
    return book == kBankBook ? data::reserved::kTypeBank : data::reserved::kTypeCash;
}

QString nextCashBankNumber(Database& db, int Co_Code, const QString& Co_Year, const QString& book,
                           const QString& sign) {
    return data::Max_Vch(db, bookSeries(Co_Code, Co_Year, book, sign));
}

int nextLetterNumber(Database& db, int Co_Code, const QString& Co_Year, const QString& sign,
                     const std::vector<int>& onVoucher) {
    // The kept highest letter number, checked against the rows; read whole when nothing is
    // kept or the number after it is taken.
    int next = 0;
    // With kept "41", 42 is tried. If a row of the side already holds 42, or the kept text does
    // not read as a positive number (toInt gives 0, so next is 1), the series is read whole from
    // Tran_Data.
    const QString kept = data::keptHighest(db, letterSeries(Co_Code, Co_Year, sign));
    if (!kept.isEmpty()) {
        next = kept.toInt() + 1;
        if (next <= 1 ||
            db.exists("SELECT 1 FROM Tran_Data WHERE Co_Code = ? AND Co_Year = ? AND Sign = ? "
                      "AND Ref_No = ?",
                      {Co_Code, Co_Year, sign, next}))
            next = 0;
    }
    if (next == 0)
        next = int(data::Max_code(
            db, "SELECT MAX(Ref_No) FROM Tran_Data WHERE Co_Code = ? AND Co_Year = ? AND Sign = ?",
            {Co_Code, Co_Year, sign}));
    // The candidate steps past numbers already on the voucher: next 42 with 42 on the voucher
    // gives 43.
    for (int taken : onVoucher)
        if (taken == next) ++next;
    return next;
}

CashBankSaveResult saveCashBank(Database& db, const app::LoginInfo& login, const CashBankVoucher& v,
                                CashBankMode mode, const QString& proposedVch) {
    // The mode is turned into the kind's operation, and the run's outcome becomes a
    // CashBankSaveResult.
    return runVoucher(db, login, cashBankKind(), addOrChange(mode), v, proposedVch)
        .result<CashBankSaveResult>();
}

std::optional<Refusal> deleteCashBank(Database& db, const app::LoginInfo& login,
                                      const QString& book, const QString& sign, qint64 Vch_No) {
    // Only the key fields are set; the rest of the voucher is left empty here.
    CashBankVoucher v;
    v.Type = book;
    v.Sign = sign;
    v.Vch_No = Vch_No;
    return runVoucher(db, login, cashBankKind(), VoucherOp::Delete, v).error;
}

std::optional<CashBankVoucher> loadCashBank(Database& db, int Co_Code, const QString& Co_Year,
                                            const QString& book, const QString& sign,
                                            qint64 Vch_No) {
    // The key values follow the table's key columns. Type and Sign are not mapped columns, so they
    // are set again after loading.
    auto v = loadRowVoucher(db, rowTable(), {Co_Code, Co_Year, book, sign, Vch_No});
    if (v) {
        v->Type = book;
        v->Sign = sign;
    }
    return v;
}

}  // namespace quill::vouchers
