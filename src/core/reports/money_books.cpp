// The bank and cash books (BNBK, CSBK), the journal book (JVBK) and the four book lists
// (BOOKLIST1 to BOOKLIST4).

#include "ledger/year_balances.h"
#include "reports/account_books.h"
#include "reports/amount_widths.h"
#include "reports/report_definitions.h"

namespace quill::reports {

namespace {

// Caption of the first row of every bank or cash book, set in the Particulars field of the opening
// line.
const QString kOpening = QStringLiteral("Opening Balance");

// Day, month and year with slashes: 5 April 2024 gives "05/04/2024".
QString dmySlash(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
// The period as the titles print it, e.g. "01/04/2024 TO 31/03/2025".
QString fromTo(const QDate& from, const QDate& to) {
    return dmySlash(from) + QStringLiteral(" TO ") + dmySlash(to);
}

// An amount column of the shared amount width, right-aligned, summed into the group and report
// totals and printed blank where the value is zero.
Column moneyColumn(const char* field, const char* caption) {
    Column c{QLatin1String(field), QLatin1String(caption), kAmountWidth, Align::Right};
    c.total = true;
    c.blankZero = true;
    return c;
}

// Joins the two description fields with one space and trims the result, so an empty second part
// leaves no trailing space and two empty parts give an empty narration.
QString narration(const QSqlRecord& r) {
    return (data::text(r.value("Vch_Desc")).trimmed() + ' ' +
            data::text(r.value("Vch_Desc1")).trimmed())
        .trimmed();
}

// One layout serves BNBK and CSBK; only the code differs. The running balance is taken over the
// Receipt and Payment fields, and because moneyBookRows puts the opening balance on the first row
// as a receipt or a payment, the balance starts from that opening.
Layout moneyBookLayout(const QString& code) {
    Layout l;
    l.code = code;
    Column balance{kBalanceField, QStringLiteral("Balance"), kDrCrAmountWidth, Align::Right};
    balance.drCr = true;
    l.columns = {
        Column{"Date", "Date", 10, Align::Left},
        Column{"Vch", "Vch. No.", 8, Align::Left},
        Column{"Particulars", "Particulars", 30, Align::Left},
        Column{"Chq_No", "Chq. No.", 8, Align::Left},
        moneyColumn("Receipt", "Receipt"),
        moneyColumn("Payment", "Payment"),
        balance,
    };
    l.notes = {NoteLine{"Narration", "Narration", 2, 50}};
    // moneyBookRows fills the Book field with one account for the whole run, so there is a single
    // group, closed with its total and closing balance.
    GroupLevel book;
    book.keyField = QStringLiteral("Book");
    book.headingField = QStringLiteral("BookName");
    book.caption = QStringLiteral("Book");
    book.totalLabel = QStringLiteral("Total");
    book.closingLabel = QStringLiteral("Closing Balance");
    l.groups = {book};
    l.balance = RunningBalance{QStringLiteral("Receipt"), QStringLiteral("Payment"), 0};
    // Index 2 is the Particulars column, where group labels and totals are written.
    l.labelColumn = 2;
    l.linesPerPage = 60;
    return l;
}

// Grouped on the voucher serial with no heading, so each voucher ends with its own total and a
// blank line.
Layout journalBookLayout() {
    Layout l;
    l.code = QStringLiteral("JVBK");
    l.columns = {
        Column{"Date", "Date", 10, Align::Left},
        Column{"Vch", "Vch. No.", 8, Align::Left},
        Column{"Particulars", "Particulars", 40, Align::Left},
        moneyColumn("Debit", "Debit"),
        moneyColumn("Credit", "Credit"),
    };
    l.notes = {NoteLine{"Narration", "Narration", 2, 0}};
    GroupLevel voucher;
    voucher.keyField = QStringLiteral("Voucher");
    voucher.headingField = QString();
    voucher.totalLabel = QStringLiteral("Voucher Total");
    voucher.blankAfter = true;
    l.groups = {voucher};
    l.labelColumn = 2;
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.linesPerPage = 60;
    return l;
}

// A list holds one side only (receipts or payments), so a single Amount column, totalled per book
// and over the report.
Layout bookListLayout(const QString& code) {
    Layout l;
    l.code = code;
    l.columns = {
        Column{"Date", "Date", 10, Align::Left},
        Column{"Vch", "Vch. No.", 8, Align::Left},
        Column{"Particulars", "Particulars", 35, Align::Left},
        Column{"Chq_No", "Chq. No.", 8, Align::Left},
        moneyColumn("Amount", "Amount"),
    };
    l.notes = {NoteLine{"Narration", "Narration", 2, 0}};
    GroupLevel book;
    book.keyField = QStringLiteral("Book");
    book.headingField = QStringLiteral("BookName");
    book.caption = QStringLiteral("Book");
    book.totalLabel = QStringLiteral("Total");
    l.groups = {book};
    l.labelColumn = 2;
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.linesPerPage = 60;
    return l;
}

// Each journal voucher prints as its header account with the voucher total, then one indented line
// per row for the other side. Rows are read in date, Vch, Vch_No and Sr_No order, so the rows of
// one voucher must come together for the grouping below to work.
RowSet journalBookRows(data::Database& db, int coCode, const QString& coYear, const QDate& from,
                       const QDate& to) {
    RowSet set;
    set.fields = {"Voucher", "Date", "Vch", "Particulars", "Debit", "Credit", "Narration"};
    const auto rows = db.rows(
        "SELECT J.Co_Year, J.Vch_No, J.Vch, J.Vch_Date, J.Code, H.Ac_Name AS H_Name, J.Sign, "
        "J.Code_Ac, P.Ac_Name AS P_Name, J.Vch_Amt, J.Vch_Desc, J.Vch_Desc1 "
        "FROM Trnj_Data J LEFT JOIN Acct_Mast H ON H.Code_Ac = J.Code "
        "LEFT JOIN Acct_Mast P ON P.Code_Ac = J.Code_Ac "
        "WHERE J.Co_Code = ? AND J.Co_Year = ? AND J.Vch_Date >= ? AND J.Vch_Date <= ? "
        "ORDER BY J.Vch_Date, J.Vch, J.Vch_No, J.Sr_No",
        {coCode, coYear, data::dateValue(from), data::dateValue(to)});
    // Walks the rows in runs that share one Vch_No; each run is one voucher.
    size_t begin = 0;
    while (begin < rows.size()) {
        const qint64 serial = data::toInt(rows[begin].value("Vch_No"));
        size_t end = begin;
        data::Money total;
        // Sums the run's amounts for the header line: rows of 500 and 300 give a total of 800.
        while (end < rows.size() && data::toInt(rows[end].value("Vch_No")) == serial) {
            total += data::Money::fromVariant(rows[end].value("Vch_Amt"));
            ++end;
        }
        const QSqlRecord& h = rows[begin];
        const QDate date = data::toDate(h.value("Vch_Date"));
        const QString vch = data::text(h.value("Vch")).trimmed();
        // Every line of the voucher, header included, links to the same voucher, in the same way
        // as the other-voucher lines of the money books.
        const RowLink link = RowLink::voucher(7, data::text(h.value("Co_Year")), serial, vch);
        // The header account takes the voucher's total on its side, each row the other side.
        const bool headerDebit = data::text(h.value("Sign")).trimmed() == QLatin1String("D");
        // Header line: the account name with " Dr" or " Cr", and the total in Debit or in Credit.
        // With a debit header and rows of 500 and 300, the header shows Debit 800 and the two "To"
        // lines show Credit 500 and 300, so the voucher's debits equal its credits.
        set.add(
            {Value::count(serial), Value::date(date), Value::text(vch),
             Value::text(data::text(h.value("H_Name")).trimmed() + (headerDebit ? " Dr" : " Cr")),
             Value::money(headerDebit ? total : data::Money()),
             Value::money(headerDebit ? data::Money() : total), Value::text(QString())},
            link);
        // Other-side lines carry the serial only, leaving date and Vch blank, and put each row's
        // own narration in the note.
        for (size_t i = begin; i < end; ++i) {
            const QSqlRecord& r = rows[i];
            const data::Money amt = data::Money::fromVariant(r.value("Vch_Amt"));
            set.add({Value::count(serial), Value(), Value(),
                     Value::text((headerDebit ? "    To " : "    By ") +
                                 data::text(r.value("P_Name")).trimmed()),
                     Value::money(headerDebit ? data::Money() : amt),
                     Value::money(headerDebit ? amt : data::Money()), Value::text(narration(r))},
                    link);
        }
        begin = end;
    }
    return set;
}

// Lists one side (sign) of the cash and bank rows whose book account is in the given group. The
// plain JOIN leaves out rows whose book has no Acct_Mast entry. Ordering by book name and then by
// code keeps each book's rows together, which the group link below depends on.
RowSet bookListRows(data::Database& db, int coCode, const QString& coYear, const QDate& from,
                    const QDate& to, const QString& sign, int group) {
    RowSet set;
    set.fields = {"Book",        "BookName", "Date",   "Vch",
                  "Particulars", "Chq_No",   "Amount", "Narration"};
    const auto rows = db.rows(
        "SELECT T.Cb_Code, B.Ac_Name AS B_Name, T.Type, T.Sign, T.Co_Year, T.Vch_No, T.Vch, "
        "T.Vch_Date, P.Ac_Name AS P_Name, T.Chq_No, T.Vch_Amt, T.Vch_Desc, T.Vch_Desc1 "
        "FROM Tran_Data T JOIN Acct_Mast B ON B.Code_Ac = T.Cb_Code "
        "LEFT JOIN Acct_Mast P ON P.Code_Ac = T.Code_Ac "
        "WHERE T.Co_Code = ? AND T.Co_Year = ? AND T.Vch_Date >= ? AND T.Vch_Date <= ? "
        "AND T.Sign = ? AND B.Gr_Code = ? "
        "ORDER BY B.Ac_Name, T.Cb_Code, T.Vch_Date, T.Vch, T.Vch_No, T.Sr_No",
        {coCode, coYear, data::dateValue(from), data::dateValue(to), sign, group});
    for (const QSqlRecord& r : rows) {
        const qint64 book = data::toInt(r.value("Cb_Code"));
        ReportRow& row = set.add(
            {Value::count(book), Value::text(data::text(r.value("B_Name")).trimmed()),
             Value::date(data::toDate(r.value("Vch_Date"))),
             Value::text(data::text(r.value("Vch")).trimmed()),
             Value::text(data::text(r.value("P_Name")).trimmed()),
             Value::text(data::text(r.value("Chq_No")).trimmed()),
             Value::money(data::Money::fromVariant(r.value("Vch_Amt"))), Value::text(narration(r))},
            RowLink::cashBank(data::text(r.value("Type")).trimmed(), sign,
                              data::text(r.value("Co_Year")), data::toInt(r.value("Vch_No")),
                              data::text(r.value("Vch")).trimmed()));
        // The row just added is last, so size() - 2 is the one before it. Only the first row of
        // each book, where the Book value changes, gets the link to that book's ledger for the
        // period.
        if (set.rows.size() == 1 || set.rows[set.rows.size() - 2].values.front().asCount() != book)
            row.groupLink = RowLink::account(book, from, to);
    }
    return set;
}

// The book's opening for this run: worked out once and kept in the run's memo, for the first
// row and the formula Acctopbl.
data::Money runBookOpening(const ReportContext& x) {
    // Without a memo the opening is worked out on every call. With one, it is keyed by company,
    // account and from-date, so the rows and the formulas of one run share a single computation.
    const auto work = [&] {
        return moneyBookOpening(x.db, x.request.Co_Code, x.request.Co_Year, x.request.account,
                                x.request.fromDate);
    };
    if (!x.memo) return work();
    const auto key = std::make_tuple(x.request.Co_Code, qint64(x.request.account),
                                     x.request.fromDate.toJulianDay());
    const auto kept = x.memo->bookOpening.find(key);
    if (kept != x.memo->bookOpening.end()) return kept->second;
    const data::Money opening = work();
    x.memo->bookOpening.emplace(key, opening);
    return opening;
}

}  // namespace

// Bank books are accounts of Ac_Type 6 and cash books of Ac_Type 5, listed by name, then by code.
std::vector<BookAccount> bookAccounts(data::Database& db, bool bank) {
    std::vector<BookAccount> out;
    for (const QSqlRecord& r : db.rows(
             "SELECT Code_Ac, Ac_Name FROM Acct_Mast WHERE Ac_Type = ? ORDER BY Ac_Name, Code_Ac",
             {bank ? 6 : 5}))
        out.push_back({data::toInt(r.value(0)), data::text(r.value(1)).trimmed()});
    return out;
}

data::Money moneyBookOpening(data::Database& db, int coCode, const QString&, qint64 book,
                             const QDate& fromDate) {
    // The book opens at its account's ledger balance: the opening entry, and the rows of every
    // voucher of every earlier year and of this year before the from-date.
    return ledger::openingBalance(db, coCode, book, fromDate);
}

// Builds one book: an opening line, then every row of the book between the dates. Rows are taken
// from the given year, and also from any year where Type is 8. When knownOpening is given it is
// used instead of computing the opening again.
RowSet moneyBookRows(data::Database& db, int coCode, const QString& coYear, qint64 book,
                     const QDate& fromDate, const QDate& toDate,
                     std::optional<data::Money> knownOpening) {
    RowSet set;
    set.fields = {"Book",   "BookName", "Date",    "Vch",      "Particulars",
                  "Chq_No", "Receipt",  "Payment", "Narration"};
    const QString bookName =
        data::text(db.scalar("SELECT Ac_Name FROM Acct_Mast WHERE Code_Ac = ?", {book})).trimmed();
    const RowLink bookLink = RowLink::account(book, fromDate, toDate);
    // Only the book's first row, the opening line, carries the link to the book's ledger.
    auto add = [&](std::vector<Value> values, RowLink link) {
        ReportRow& row = set.add(std::move(values), std::move(link));
        if (set.rows.size() == 1) row.groupLink = bookLink;
    };
    const data::Money opening =
        knownOpening ? *knownOpening : moneyBookOpening(db, coCode, coYear, book, fromDate);
    // A positive opening goes in Receipt and a negative one in Payment as its absolute value: an
    // opening of -1200 shows Payment 1200. The line links to the ledger from the start up to the
    // day before the from-date.
    add({Value::count(book), Value::text(bookName), Value::date(fromDate), Value::text(QString()),
         Value::text(kOpening), Value::text(QString()),
         Value::money(opening.isNegative() ? data::Money() : opening),
         Value::money(opening.isNegative() ? -opening : data::Money()), Value::text(QString())},
        RowLink::account(book, QDate(), fromDate.addDays(-1)));
    // Read by position, in the order of the columns selected.
    db.read(
        "SELECT T.Src, T.Co_Year, T.Book, T.Sign, T.Vch_No, T.Vch, T.Vch_Date, T.Sign1, "
        "T.Chq_No, T.Vch_Amt, T.Vch_Desc, T.Vch_Desc1, P.Ac_Name AS P_Name "
        "FROM TRAN T LEFT JOIN Acct_Mast P ON P.Code_Ac = T.Code_Ac "
        "WHERE T.Co_Code = ? AND T.Cb_Code = ? AND T.Vch_Date >= ? AND T.Vch_Date <= ? "
        "AND (T.Type = 8 OR T.Co_Year = ?) "
        // A receipt and a payment of one day may carry the same number and row: the side
        // orders them (receipts first), so that both engines list them alike.
        "ORDER BY T.Vch_Date, T.Src, T.Vch, T.Vch_No, T.Book, T.Sign, T.Sr_No",
        {coCode, book, data::dateValue(fromDate), data::dateValue(toDate), coYear},
        [&](const data::Row& r) {
            // Rows with Src 1 or 4 link to their cash or bank voucher through the Book and Sign
            // columns. All other rows link in the same way as journal vouchers.
            const int src = int(r.integer(0));
            const QString year = r.text(1);
            const qint64 serial = r.integer(4);
            const QString vch = r.text(5).trimmed();
            const RowLink link =
                src == 1 || src == 4
                    ? RowLink::cashBank(r.text(2).trimmed(), r.text(3).trimmed(), year, serial, vch)
                    : RowLink::voucher(7, year, serial, vch);
            const data::Money amt = r.money(9);
            // A positive Sign1 makes the row a receipt; zero or a negative value puts it in
            // Payment.
            const bool receipt = r.integer(7) > 0;
            add({Value::count(book), Value::text(bookName), Value::date(data::toDate(r.value(6))),
                 Value::text(vch), Value::text(r.text(12).trimmed()),
                 Value::text(r.text(8).trimmed()), Value::money(receipt ? amt : data::Money()),
                 Value::money(receipt ? data::Money() : amt),
                 Value::text((r.text(10).trimmed() + ' ' + r.text(11).trimmed()).trimmed())},
                link);
        });
    return set;
}

// Builds the definitions of the two money books, the journal book and the four lists. Each lambda
// captures its code, title, sign and group by value, because the definitions are used after the
// loop that builds them has ended.
std::vector<ReportDefinition> moneyBookReports() {
    std::vector<ReportDefinition> list;
    for (const char* code : {"BNBK", "CSBK"}) {
        ReportDefinition d;
        d.code = QLatin1String(code);
        const QString c = d.code;
        d.layout = [c] { return moneyBookLayout(c); };
        // Passing runBookOpening means the opening is not worked out a second time when the
        // formulas ask for it.
        d.rows = [](const ReportContext& x) {
            return moneyBookRows(x.db, x.request.Co_Code, x.request.Co_Year, x.request.account,
                                 x.request.fromDate, x.request.toDate, runBookOpening(x));
        };
        d.formulas = [c](const ReportContext& x, Formulas& f) {
            const QDate from = x.request.fromDate;
            const QDate to = x.request.toDate;
            f.Title = (c == QLatin1String("BNBK") ? QStringLiteral("BANK BOOK FROM ")
                                                  : QStringLiteral("CASH BOOK FROM ")) +
                      fromTo(from, to);
            // Both dates are formatted as "yyyy,MM,dd", e.g. "2024,04,01". Acctopbl is the negated
            // opening to two decimals, so a book opening at -1200 gives "1200.00".
            const data::Money opening = runBookOpening(x);
            // Acctopbl is a credit balance positive.
            f.values = {{"F_DATE", from.toString("yyyy,MM,dd")},
                        {"CL_DATE", to.toString("yyyy,MM,dd")},
                        {"Acctopbl", (-opening).toString(2)}};
        };
        list.push_back(std::move(d));
    }

    ReportDefinition jv;
    jv.code = QStringLiteral("JVBK");
    jv.layout = journalBookLayout;
    jv.rows = [](const ReportContext& x) {
        return journalBookRows(x.db, x.request.Co_Code, x.request.Co_Year, x.request.fromDate,
                               x.request.toDate);
    };
    jv.formulas = [](const ReportContext& x, Formulas& f) {
        f.Title = "Journal Book From " + fromTo(x.request.fromDate, x.request.toDate);
    };
    list.push_back(std::move(jv));

    // Sign C takes receipts and D takes payments. Group 2 selects the bank books and group 1 the
    // cash books, as the titles show.
    const struct {
        const char* code;
        const char* title;
        const char* sign;
        int group;
    } lists[] = {
        {"BOOKLIST1", "BANK RECEIPT LIST", "C", 2},
        {"BOOKLIST2", "BANK PAYMENT LIST", "D", 2},
        {"BOOKLIST3", "CASH RECEIPT LIST", "C", 1},
        {"BOOKLIST4", "CASH PAYMENT LIST", "D", 1},
    };
    for (const auto& b : lists) {
        ReportDefinition d;
        d.code = QLatin1String(b.code);
        const QString c = d.code;
        const QString title = QLatin1String(b.title);
        const QString sign = QLatin1String(b.sign);
        const int group = b.group;
        d.layout = [c] { return bookListLayout(c); };
        d.rows = [sign, group](const ReportContext& x) {
            return bookListRows(x.db, x.request.Co_Code, x.request.Co_Year, x.request.fromDate,
                                x.request.toDate, sign, group);
        };
        d.formulas = [title](const ReportContext& x, Formulas& f) {
            f.Title = title + ' ' + fromTo(x.request.fromDate, x.request.toDate);
        };
        list.push_back(std::move(d));
    }
    return list;
}

}  // namespace quill::reports
