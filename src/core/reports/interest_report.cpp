/*
 * Builds the two INTCAL text reports, which charge interest on each account's running balance.
 * readAccounts reads the company's ledger rows up to the to-date, gives each row a due date (its
 * own credit days, or the free days), drops rows due after the period, and groups the rest by
 * account in due-date order. InterestWriter::account adds the rows due before the from-date into
 * an opening balance. It then charges interest on the balance for the days until the next row
 * falls due, or until the day after the period's last day. Detail prints every account this way,
 * with page headings and a footer of totals. Summary works each account out without printing and
 * writes one line per account. interestFor does the arithmetic exactly in 128-bit integers.
 */
#include "reports/interest_report.h"

#include "reports/outstanding_reports.h"
#include "reports/text_writer.h"

namespace quill::reports {

namespace {

using data::Money;
using text::cell;
using text::number;

// Every amount column holds 99,99,99,999.99 (13 characters without grouping); the side of a
// balance follows it as " Dr." or " Cr.".
constexpr int kAmt = 13;
// 26 for the bill number and two dates, three amount columns each after a space, 8 for the balance
// side and the days, and two interest columns: 26 + 42 + 8 + 26 = 102.
constexpr int kWidth = 26 + 3 * (1 + kAmt) + 8 + 2 * kAmt;  // 102
// Mirrors the rows built by amounts(): the 26-character lead, each amount column after one space,
// then "    Days" covering the 4-character side and the 4-character day count, then both interest
// columns under one centred caption.
const QString kHeader1 =
    text::cell(QStringLiteral("Bill No. Bill Dt.   Prompt"), 26, Align::Left) + ' ' +
    text::cell(QStringLiteral("Debit Amt"), kAmt, Align::Right) + ' ' +
    text::cell(QStringLiteral("Credit Amt"), kAmt, Align::Right) + ' ' +
    text::cell(QStringLiteral("Closing Amt"), kAmt, Align::Right) + QStringLiteral("    Days") +
    text::cell(QStringLiteral("<---- Interest ---->"), 2 * kAmt, Align::Centre);
// The summary line has no separating spaces: party 30, three amounts of kAmt, 4 for the side, then
// the two interest columns (99 characters).
const QString kSummary1 = text::cell(QStringLiteral("Party Name"), 30, Align::Left) +
                          text::cell(QStringLiteral("Debit"), kAmt, Align::Right) +
                          text::cell(QStringLiteral("Credit"), kAmt, Align::Right) +
                          text::cell(QStringLiteral("Closing"), kAmt, Align::Right) +
                          QString(4, ' ') +
                          text::cell(QStringLiteral("Interest"), kAmt, Align::Right) +
                          text::cell(QStringLiteral("Interest"), kAmt, Align::Right);
// endRow ends the page once more than this many lines are on it.
constexpr int kPageLines = 55;

// Lines end without trailing spaces.
QString trimEnd(QString l) {
    while (l.endsWith(QLatin1Char(' '))) l.chop(1);
    return l;
}

// Two-digit years keep a bill's date and its due date inside the 26-character lead.
QString yy(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yy")); }
// A zero balance counts as Dr. here, so callers that print a zero balance pass four spaces instead
// of calling this.
QString side(Money b) { return b.isNegative() ? QStringLiteral(" Cr.") : QStringLiteral(" Dr."); }

// One ledger row; `due` is its date plus its credit days (or the free days), and `debit` comes
// from a Sign of -1.
struct Entry {
    QString vch;
    QDate date;
    QDate due;
    Money amt;
    bool debit = false;
};

// One party's rows, gathered while its code stays the same in the ordered read.
struct Account {
    qint64 code = 0;
    QString name;
    QString city;
    std::vector<Entry> entries;  // by due date, then date
};

// Rates are whole per cent; the 365 default of perDays is always overwritten by settingsOf, even
// with 0 when the text is blank.
struct Settings {
    QDate from, to;
    int debitRate = 0;
    int creditRate = 0;
    int perDays = 365;
    int freeDays = 0;
};

// The interest figures of one account; `lines` receives the printed lines of the detail.
struct Worked {
    // Totals cover every row kept for the account, including those due before the from-date that
    // make its opening balance.
    Money totalDebit, totalCredit, balance, debitInterest, creditInterest;
    bool printed = false;  // the account appears in the report
};

// Only rows with a voucher number other than 0 and a non-blank Vch count. A row dated on or before
// the to-date but due after it is still read and is dropped here.
std::vector<Account> readAccounts(const ReportContext& c, const Settings& s) {
    const ReportRequest& r = c.request;
    QString sql =
        "SELECT B.Code_Ac, A.Ac_Name, A.City, B.Vch, B.Vch_Date, B.Cr_Days, B.Amt, B.Sign "
        "FROM Ledr_OpBl B JOIN Acct_Mast A ON A.Code_Ac = B.Code_Ac "
        "WHERE B.Co_Code = ? AND B.Vch_No <> 0 AND COALESCE(B.Vch, '') <> '' AND B.Vch_Date <= ?";
    QVariantList params{r.Co_Code, data::dateValue(s.to)};
    // A blank type is read as "All"; any value other than "Type" or "Select" adds no filter.
    const QString choice =
        r.outstanding.type.isEmpty() ? QStringLiteral("All") : r.outstanding.type;
    if (choice == "Type") {
        sql += " AND A.Ac_Type = ?";
        params << r.accountType;
    } else if (choice == "Select") {
        sql += " AND B.Code_Ac BETWEEN ? AND ?";
        params << r.codeFrom.trimmed().toLongLong() << r.codeTo.trimmed().toLongLong();
    }
    // A day's rows in the party ledger's order, to the last printed column, so that rows of
    // one date and number (a bank and a cash voucher both numbered 3) come in the same order
    // on every engine, and with them the running balance.
    sql += " ORDER BY B.Code_Ac, B.Vch_Date, B.Vch_No, B.Type, B.Sign, B.Vch, B.Amt, B.Cr_Days";
    std::vector<Account> accounts;
    // Read by position: a year's ledger rows are many.
    c.db.read(sql, params, [&](const data::Row& row) {
        const qint64 code = row.integer(0);
        // The account is pushed before its row's due date is checked, so an account whose rows all
        // fall due after the period stays with no entries, and account() later skips it.
        if (accounts.empty() || accounts.back().code != code) {
            Account a;
            a.code = code;
            a.name = row.text(1).trimmed();
            a.city = row.text(2).trimmed();
            accounts.push_back(std::move(a));
        }
        Entry e;
        e.date = data::toDate(row.value(4));
        // A row without credit days of its own has the free days.
        int days = int(row.integer(5));
        if (days == 0) days = s.freeDays;
        e.due = e.date.addDays(days);
        // A row due after the to-date takes no part at all: not in the balance, not in the totals.
        if (e.due > s.to) return;
        e.vch = row.text(3).trimmed();
        e.amt = Money::fromVariant(row.value(6));
        e.debit = row.integer(7) == -1;
        accounts.back().entries.push_back(std::move(e));
    });
    // Interest runs in due-date order, not posting order. The sort is stable, so rows with the
    // same due and bill dates keep the SQL order, and with it the same running balance on every
    // engine.
    for (Account& a : accounts)
        std::stable_sort(a.entries.begin(), a.entries.end(), [](const Entry& x, const Entry& y) {
            return x.due != y.due ? x.due < y.due : x.date < y.date;
        });
    return accounts;
}

class InterestWriter {
  public:
    InterestWriter(const ReportContext& c, const Settings& s) : m_c(c), m_s(s) {}

    // Works one account out; with `print` writes its lines.
    Worked account(const Account& a, bool print) {
        // Called once per account, with or without printing; interest is added into the Worked
        // totals either way, so the summary gets the same figures as the detail.
        Worked w;
        size_t i = 0;
        // Rows due before the from-date only build the opening balance; they earn no interest of
        // their own.
        for (; i < a.entries.size() && a.entries[i].due < m_s.from; ++i) add(w, a.entries[i]);
        const bool moves = i < a.entries.size();
        // An account with nothing due in the period and a zero opening balance is left out
        // (printed stays false).
        if (!moves && w.balance.isZero()) return w;
        w.printed = true;
        if (print) {
            openPage();
            m_w.blank();
            m_w.blank();
            put(a.city.isEmpty() ? a.name : a.name + "," + a.city);
            put(text::rule(kWidth));
            put(kHeader1);
            // 102 - 26 + 4 = 80 spaces set the rates over the Dr. and Cr. interest columns.
            put(QString(kWidth - 2 * kAmt + 4, ' ') +
                QStringLiteral("Dr. %1%    Cr. %2%").arg(m_s.debitRate).arg(m_s.creditRate));
            put(text::rule(kWidth));
        }
        if (!w.balance.isZero()) {
            // Days counted inside the period: from its first day to the first row due in it,
            // or to the day after its last day.
            const QDate until = moves ? a.entries[i].due : m_s.to.addDays(1);
            const qint64 days = m_s.from.daysTo(until);
            const Money interest = charge(w, days);
            if (print) {
                QString l = cell(QStringLiteral("Op. Balance : "), 26, Align::Left);
                // An opening debit balance shows in the debit column and a credit balance, made
                // positive, in the credit column.
                l += amounts(w.balance.isNegative() ? Money() : w.balance,
                             w.balance.isNegative() ? -w.balance : Money(), w.balance, days,
                             interest);
                put(l);
                endRow();
            }
        }
        for (; i < a.entries.size(); ++i) {
            const Entry& e = a.entries[i];
            add(w, e);
            const QDate until = i + 1 < a.entries.size() ? a.entries[i + 1].due : m_s.to.addDays(1);
            // Each row's balance earns interest from its own due date to the next row's due date.
            // Rows due on the same day give 0 days, so only the last of them charges anything.
            const qint64 days = e.due.daysTo(until);
            const Money interest = charge(w, days);
            if (print) {
                // Calling this each row reprints the page heading after endRow's form feed; the
                // account's own heading is not repeated.
                openPage();
                QString l = cell(e.vch, 8, Align::Left) + ' ' + yy(e.date) + ' ' + yy(e.due);
                l += amounts(e.debit ? e.amt : Money(), e.debit ? Money() : e.amt, w.balance, days,
                             interest);
                put(l);
                endRow();
            }
        }
        // The footer is written only when printing; summary reads the totals from the returned
        // Worked.
        if (print) footer(w);
        return w;
    }

    // Every line of the report goes through here, so none ends in spaces.
    void put(const QString& l) { m_w.line(trimEnd(l)); }

    void pageHeading() {
        const app::Company& co = m_c.company;
        m_w.companyHeading(co.Co_Name, co.Co_Add1, co.Co_Add2, kWidth);
        // A request without a report date prints today's date.
        const QDate reportDate =
            m_c.request.reportDate.isValid() ? m_c.request.reportDate : QDate::currentDate();
        m_w.text(cell("Interest Report From " + yy(m_s.from) + " to " + yy(m_s.to), kWidth - 30,
                      Align::Left) +
                 " Date : " + yy(reportDate));
        // The printer's elite pitch is switched on under each page heading.
        m_w.raw(text::kElite);
        m_w.endLine();
    }

    // The heading is printed once per page; m_pageOpen stays true until endRow or finish feeds the
    // page.
    void openPage() {
        if (m_pageOpen) return;
        pageHeading();
        m_pageOpen = true;
    }
    // Checked after each row and after the footer, so a page can run past 55 lines by the lines of
    // one row or one footer.
    void endRow() {
        if (m_w.lineCount() > kPageLines) {
            m_w.formFeed();
            m_pageOpen = false;
        }
    }
    // finish feeds the last page only if something was written on it.
    void finish() {
        if (m_pageOpen) m_w.formFeed();
        m_pageOpen = false;
    }
    text::TextWriter& writer() { return m_w; }

  private:
    // Credits lower the balance, so a negative balance is a credit balance.
    void add(Worked& w, const Entry& e) {
        if (e.debit) {
            w.balance += e.amt;
            w.totalDebit += e.amt;
        } else {
            w.balance -= e.amt;
            w.totalCredit += e.amt;
        }
    }
    // Interest on the balance for `days`: a debit balance at the debit rate, a credit
    // balance at the credit rate.
    Money charge(Worked& w, qint64 days) {
        // A zero balance or no days charges nothing and adds nothing to the totals.
        if (w.balance.isZero() || days <= 0) return Money();
        // A positive balance is charged at the debit rate and goes into debitInterest; a negative
        // one at the credit rate into creditInterest.
        const bool debit = !w.balance.isNegative();
        const Money interest =
            interestFor(w.balance, days, debit ? m_s.debitRate : m_s.creditRate, m_s.perDays);
        (debit ? w.debitInterest : w.creditInterest) += interest;
        return interest;
    }
    // Builds the 76 characters after the 26-character lead: debit, credit and balance, each after
    // a space, the balance's 4-character side, 4 for the days, and two interest columns.
    QString amounts(Money debit, Money credit, Money balance, qint64 days, Money interest) {
        QString l = ' ' + (debit.isZero() ? QString(kAmt, ' ') : number(debit, 2, kAmt));
        l += ' ' + (credit.isZero() ? QString(kAmt, ' ') : number(credit, 2, kAmt));
        l += ' ' + number(balance.abs(), 2, kAmt) +
             (balance.isZero() ? QString(4, ' ') : side(balance));
        l += QString::number(days).rightJustified(4);
        // Interest is printed under Dr. for a debit balance and under Cr. for a credit balance,
        // and left blank when either the interest or the balance is zero.
        if (interest.isZero() || balance.isZero())
            l += QString(2 * kAmt, ' ');
        else if (!balance.isNegative())
            l += number(interest, 2, kAmt) + QString(kAmt, ' ');
        else
            l += QString(kAmt, ' ') + number(interest, 2, kAmt);
        return l;
    }
    void footer(const Worked& w) {
        put(text::rule(kWidth));
        put(cell(QStringLiteral(" Total :"), 26, Align::Left) + ' ' +
            number(w.totalDebit, 2, kAmt) + ' ' + number(w.totalCredit, 2, kAmt) + ' ' +
            number(w.balance.abs(), 2, kAmt) +
            (w.balance.isZero() ? QString(4, ' ') : side(w.balance)) + QString(4, ' ') +
            number(w.debitInterest, 2, kAmt) + number(w.creditInterest, 2, kAmt));
        put(text::rule(kWidth));
        const QString shortRule = QString(41, ' ') + text::rule(kAmt + 4);
        auto total = [&](const char* label, Money amount, const QString& sideText,
                         const QString& tail = QString()) {
            put(QLatin1String(label) + number(amount, 2, kAmt) + sideText + tail);
            put(shortRule);
        };
        total("  Total Debit  Interest              :   ", w.debitInterest, " Dr.");
        total("  Total Credit Interest              :   ", w.creditInterest, " Cr.",
              ("For " + m_c.company.Co_Name).rightJustified(32));
        // Net interest takes its side from which interest is larger: 150.00 debit and 40.00 credit
        // give 110.00 Dr.
        const Money net = w.debitInterest - w.creditInterest;
        total("  Total Interest                     :   ", net.abs(), side(net));
        total("  Closing Balance                    :   ", w.balance.abs(), side(w.balance));
        // The closing balance with the interest added in: a 10,000.00 Dr. balance with 150.00
        // debit and 0 credit interest closes at 10,150.00 Dr.
        const Money closing = w.balance + w.debitInterest - w.creditInterest;
        total("  Total Closing Balance              :   ", closing.abs(), side(closing));
        // The footer's lines count toward the page, so the next account may start on a new page.
        endRow();
    }

    const ReportContext& m_c;
    const Settings& m_s;
    text::TextWriter m_w;
    bool m_pageOpen = false;
};

Settings settingsOf(const ReportContext& c) {
    const OutstandingOptions& o = c.request.outstanding;
    Settings s;
    s.from = c.request.fromDate;
    s.to = c.request.toDate;
    s.debitRate = wholeRate(o.debitRate);
    s.creditRate = wholeRate(o.creditRate);
    // QString::toInt gives 0 for blank or non-numeric text, and interestFor then charges nothing.
    s.perDays = o.perDays.trimmed().toInt();
    s.freeDays = o.freeDays.trimmed().toInt();
    return s;
}

QByteArray detail(const ReportContext& c) {
    const Settings s = settingsOf(c);
    InterestWriter w(c, s);
    bool any = false;
    // account() is called before `|| any`, so no account is skipped once one has printed.
    for (const Account& a : readAccounts(c, s)) any = w.account(a, true).printed || any;
    w.finish();
    // When no account was printed, the bytes written so far are dropped, and the notice (where the
    // caller gave one) says so.
    if (!any) {
        if (c.noticeTitle) *c.noticeTitle = QStringLiteral("Interest Report");
        if (c.notice) *c.notice = QStringLiteral("No Record Found");
        return {};
    }
    return w.writer().bytes();
}

QByteArray summary(const ReportContext& c) {
    const Settings s = settingsOf(c);
    InterestWriter w(c, s);
    // The pointers go into `accounts`, which lives until the function returns.
    std::vector<std::pair<const Account*, Worked>> lines;
    const std::vector<Account> accounts = readAccounts(c, s);
    for (const Account& a : accounts) {
        const Worked worked = w.account(a, false);
        if (worked.printed) lines.emplace_back(&a, worked);
    }
    // An empty summary returns no bytes and sets no notice.
    if (lines.empty()) return {};
    text::TextWriter& out = w.writer();
    // Goes through InterestWriter::put so that summary lines are trimmed the same way.
    auto put = [&](const QString& l) { w.put(l); };
    // The summary prints one page heading and no page breaks, whatever its length.
    w.pageHeading();
    put(kSummary1);
    put(QString(30, ' ') + cell("Amount", kAmt, Align::Right) + cell("Amount", kAmt, Align::Right) +
        cell("Amount", kAmt, Align::Right) + QString(4, ' ') + cell("(Dr.)", kAmt, Align::Right) +
        cell("(Cr.)", kAmt, Align::Right));
    put(text::rule(kWidth));
    Money debitInterest, creditInterest;
    for (const auto& [a, worked] : lines) {
        // Debit total less credit total equals the account's final balance; a zero net prints as
        // Dr.
        const Money net = worked.totalDebit - worked.totalCredit;
        put(cell(a->name, 30, Align::Left) + number(worked.totalDebit, 2, kAmt) +
            number(worked.totalCredit, 2, kAmt) + number(net.abs(), 2, kAmt) +
            (net.isNegative() ? QStringLiteral(" Cr ") : QStringLiteral(" Dr ")) +
            number(worked.debitInterest, 2, kAmt) + number(worked.creditInterest, 2, kAmt));
        debitInterest += worked.debitInterest;
        creditInterest += worked.creditInterest;
    }
    put(text::rule(kWidth));
    // The label is right-justified to 30 + 39 + 3 = 72 characters; with the space it fills the 73
    // characters before the two interest columns.
    put(QStringLiteral("T O T A L : ").rightJustified(30 + 3 * kAmt + 3) + ' ' +
        number(debitInterest, 2, kAmt) + number(creditInterest, 2, kAmt));
    out.formFeed();
    return out.bytes();
}

}  // namespace

// With raw = balance x kScale, num / den is |balance| x days x rate / perDays, which is the
// interest in hundredths. Any rate, period or day count of 0 or less gives 0, and the result is
// never negative.
Money interestFor(Money balance, qint64 days, int ratePercent, int perDays) {
    if (perDays <= 0 || days <= 0 || ratePercent <= 0) return Money();
    // In hundredths of the currency, exactly, then halves to even.
    const __int128 num = __int128(balance.abs().raw()) * days * ratePercent;
    const __int128 den = __int128(100) * perDays * (Money::kScale / 100);
    __int128 q = num / den;
    const __int128 rest = num - q * den;
    // Rounds half to even. 10,000.00 at 12% for 30 days of 365 is 3,600,000 / 365 = 9,863
    // hundredths with 5 left over; 10 < 365, so it stays 98.63. A remainder of exactly half goes
    // up only when q is odd.
    if (rest * 2 > den || (rest * 2 == den && (q % 2) != 0)) ++q;
    // Scales the hundredths back to raw units.
    return Money::fromRaw(int64_t(q * (Money::kScale / 100)));
}

// Both variants share the code INTCAL and produce text, not row sets.
std::vector<ReportDefinition> interestReports() {
    ReportDefinition d;
    d.code = QStringLiteral("INTCAL");
    d.variant = QStringLiteral("Detail");
    d.text = detail;
    ReportDefinition s;
    s.code = QStringLiteral("INTCAL");
    s.variant = QStringLiteral("Summary");
    s.text = summary;
    return {d, s};
}

}  // namespace quill::reports
