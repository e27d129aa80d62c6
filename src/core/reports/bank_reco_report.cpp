/*
 * Reconciles one bank account's book balance with its bank statement on a date and lays the result
 * out as the BRS report. bankRecoStatement takes the ledger balance and splits the outstanding
 * book rows into payments and receipts. It keeps the statement lines not matched to a book row
 * dated on or before the date, and from these derives the balance the bank should show, set beside
 * the statement's own last balance. brsRows prints those parts as captioned sections with totals.
 * bankRecoReports ties the rows, and a title built from the account name, into the report
 * definition.
 */
#include "reports/bank_reco_report.h"

#include <QHash>
#include <QSet>

#include "ledger/year_balances.h"
#include "reports/amount_widths.h"

namespace quill::reports {

using data::Money;

BankRecoStatement bankRecoStatement(data::Database& db, int Co_Code, qint64 bank,
                                    const QDate& asOn) {
    BankRecoStatement s;
    // Asking for the opening balance of the day after asOn counts the rows dated asOn itself in
    // the book balance.
    s.books = ledger::openingBalance(db, Co_Code, bank, asOn.addDays(1));
    Money payments, receipts, credits, debits;
    for (const vouchers::BookRow& r :
         vouchers::bankBookRows(db, Co_Code, bank, QDate(), asOn, asOn)) {
        // Book amounts are signed: a negative row is a payment, and subtracting it keeps payments
        // positive, so an amount of -500 adds 500.
        if (r.Amt.isNegative()) {
            s.notPresented.push_back(r);
            payments -= r.Amt;
        } else {
            s.notCredited.push_back(r);
            receipts += r.Amt;
        }
    }
    // Lines up to the date whose match holds no book row of that date or earlier.
    QHash<qint64, QDate> firstRow;  // Match_No -> earliest book row
    // Read with both dates left empty, because a match's earliest book row, of any date, decides
    // whether the books held a line on asOn.
    for (const vouchers::BookRow& r : vouchers::bankBookRows(db, Co_Code, bank, QDate(), QDate()))
        if (r.Match_No != 0 &&
            (!firstRow.contains(r.Match_No) || r.Vch_Date < firstRow[r.Match_No]))
            firstRow[r.Match_No] = r.Vch_Date;
    // A statement line is dropped only when its match holds a book row dated on or before asOn.
    // Unmatched lines, and lines matched only to later rows, stay as bank entries not in the
    // books.
    for (const vouchers::RecoLine& l : vouchers::recoLines(db, Co_Code, bank, QDate(), asOn)) {
        if (l.Match_No != 0 && firstRow.contains(l.Match_No) && firstRow[l.Match_No] <= asOn)
            continue;
        if (l.line.Amt.isNegative()) {
            s.bankDebits.push_back(l.line);
            debits -= l.line.Amt;
        } else {
            s.bankCredits.push_back(l.line);
            credits += l.line.Amt;
        }
    }
    // Example: books 10,000, cheques not presented 2,000, deposits not credited 500, bank credits
    // 100 and bank debits 50 give 10,000 + 2,000 - 500 + 100 - 50 = 11,550.
    s.bank = s.books + payments - receipts + credits - debits;
    // Takes the latest statement line on or before asOn, with the highest Line_Id breaking a tie
    // of dates. A null Balance leaves statement unset.
    const auto last = db.rows(
        "SELECT Balance FROM Bank_Stmt WHERE Co_Code = ? AND Code_Ac = ? AND Tr_Date <= ? ORDER BY "
        "Tr_Date DESC, Line_Id DESC",
        {Co_Code, bank, data::dateValue(asOn)});
    if (!last.empty() && !last.front().value(0).isNull())
        s.statement = Money::fromVariant(last.front().value(0));
    return s;
}

namespace {

Column amountColumn(const char* field, const char* caption) {
    Column c{QLatin1String(field), QLatin1String(caption), kAmountWidth, Align::Right};
    c.blankZero = true;
    return c;
}

Layout brsLayout() {
    Layout l;
    l.code = QStringLiteral("BRS");
    l.columns = {
        Column{"Date", "Date", 10, Align::Left},
        Column{"Vch", "Vch. No.", 8, Align::Left},
        Column{"Ref", "Chq./Ref.", 10, Align::Left},
        Column{"Particulars", "Particulars", 48, Align::Left},
        amountColumn("Amount", "Amount"),
        amountColumn("Total", "Total"),
    };
    l.labelColumn = 3;
    l.linesPerPage = 60;
    return l;
}

QString dmy(const QDate& d) { return d.toString("dd-MM-yyyy"); }

RowSet brsRows(data::Database& db, int Co_Code, qint64 bank, const QDate& asOn) {
    const BankRecoStatement s = bankRecoStatement(db, Co_Code, bank, asOn);
    RowSet set;
    set.fields = {"Date", "Vch", "Ref", "Particulars", "Amount", "Total"};
    // A caption or total line: empty date, voucher and reference, a zero Amount that the
    // blank-zero column hides, and the total, when one is given, in Total.
    auto line = [&](const QString& text, std::optional<Money> total = std::nullopt) {
        set.add({Value::date(QDate()), Value::text(QString()), Value::text(QString()),
                 Value::text(text), Value::money(Money()),
                 total ? Value::money(*total) : Value::text(QString())});
    };
    auto blank = [&] { line(QString()); };
    // Amounts print as magnitudes because the caption says whether they add or subtract. Rows of
    // table T link to their cash-bank voucher; all other rows link through RowLink::voucher.
    auto bookPart = [&](const QString& caption, const std::vector<vouchers::BookRow>& rows) {
        line(caption);
        Money sum;
        for (const vouchers::BookRow& r : rows) {
            sum += r.Amt.abs();
            const RowLink link = r.Tbl == "T"
                                     ? RowLink::cashBank(r.Type, r.Sign, r.Co_Year, r.Vch_No, r.Vch)
                                     : RowLink::voucher(7, r.Co_Year, r.Vch_No, r.Vch);
            set.add({Value::date(r.Vch_Date), Value::text(r.Vch), Value::text(r.Chq_No),
                     Value::text("  " + r.Particulars.left(46)), Value::money(r.Amt.abs()),
                     Value::text(QString())},
                    link);
        }
        // The caption prints even for an empty section, but its Total line only when there are
        // rows.
        if (!rows.empty()) line(QStringLiteral("  Total"), sum);
        return sum;
    };
    auto bankPart = [&](const QString& caption, const std::vector<vouchers::StatementLine>& lines) {
        line(caption);
        Money sum;
        for (const vouchers::StatementLine& l : lines) {
            sum += l.Amt.abs();
            set.add({Value::date(l.Tr_Date), Value::text(QString()), Value::text(l.Ref_No),
                     Value::text("  " + l.Narration.left(46)), Value::money(l.Amt.abs()),
                     Value::text(QString())});
        }
        if (!lines.empty()) line(QStringLiteral("  Total"), sum);
    };
    line(QStringLiteral("Balance as per books on ") + dmy(asOn), s.books);
    blank();
    bookPart(QStringLiteral("Add: Cheques issued but not presented"), s.notPresented);
    bookPart(QStringLiteral("Less: Deposits not yet credited"), s.notCredited);
    bankPart(QStringLiteral("Add: Credits by the bank not in the books"), s.bankCredits);
    bankPart(QStringLiteral("Less: Debits by the bank not in the books"), s.bankDebits);
    blank();
    line(QStringLiteral("Balance as per bank"), s.bank);
    if (s.statement) {
        line(QStringLiteral("Balance as per bank statement on ") + dmy(asOn), *s.statement);
        // Difference is the statement balance less the derived balance, and is shown only when the
        // two differ.
        if (*s.statement != s.bank) line(QStringLiteral("Difference"), *s.statement - s.bank);
    } else {
        line(QStringLiteral("No statement balance on or before ") + dmy(asOn));
    }
    return set;
}

}  // namespace

std::vector<ReportDefinition> bankRecoReports() {
    ReportDefinition d;
    d.code = QStringLiteral("BRS");
    d.layout = brsLayout;
    // request.account names the bank, and toDate is the as-on date used for both the rows and the
    // title.
    d.rows = [](const ReportContext& x) {
        return brsRows(x.db, x.request.Co_Code, x.request.account, x.request.toDate);
    };
    d.formulas = [](const ReportContext& x, Formulas& f) {
        const QString name =
            data::text(
                x.db.scalar("SELECT Ac_Name FROM Acct_Mast WHERE Code_Ac = ?", {x.request.account}))
                .trimmed();
        f.Title = "BANK RECONCILIATION STATEMENT OF " + name + " AS ON " + dmy(x.request.toDate);
        f.values = {{"AS_ON", x.request.toDate.toString("yyyy,MM,dd")}};
    };
    return {d};
}

}  // namespace quill::reports
