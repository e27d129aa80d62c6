/*
 * Works out the trial balance, the trading account, the profit and loss account, the balance sheet
 * and the schedules from per-account ledger sums. ledgerSums and accountMasters are combined by
 * figuresFrom into AccountFigures. These are split into TwoSides lists, which become either report
 * rows (statementRows) or the printer text of the T-shaped statements (TShapeWriter). A
 * ReportRunMemo shares one summed set of figures and one closing-stock value across all the
 * definitions of a run. runBalanceSheet locks the company-year and rewrites the profit transfer
 * inside a unit of work. It then patches the sums already read and seeds the memo before the
 * report runs, and commits only if the report succeeds.
 */
#include "reports/final_statements.h"

#include <algorithm>
#include <atomic>
#include <map>

#include "data/dialect.h"
#include "data/seed.h"
#include "data/table_columns.h"
#include "ledger/posting.h"
#include "ledger/year_balances.h"
#include "reports/report_catalogue.h"
#include "reports/report_definitions.h"
#include "reports/report_run.h"
#include "reports/text_writer.h"
#include "vouchers/journal.h"
#include "vouchers/stock_valuation.h"

namespace quill::reports {

namespace {

using data::Money;

const QString kClosingStock = QStringLiteral("CLOSING STOCK");
const QString kStockInTrade = QStringLiteral("STOCK IN TRADE");
const QString kGrossProfit = QStringLiteral("GROSS PROFIT");
const QString kGrossLoss = QStringLiteral("GROSS LOSS");
const QString kNetProfit = QStringLiteral("NET PROFIT");
const QString kNetLoss = QStringLiteral("NET LOSS");
// The voucher serial and voucher kind under which the profit transfer is written to Trnj_Data and
// Ledr_Data. transferSums and replaceProfitTransfer find the previous transfer by these values.
constexpr qint64 kTransferSerial = 9999;
const QString kTransferVch = QStringLiteral("TJV");

Money money2(const QVariant& v) { return Money::fromVariant(v).roundHalfEven(2); }

QString date(const QDate& d, const char* format) { return d.toString(QLatin1String(format)); }

// The account masters with their group and type, by code.
std::map<qint64, AccountFigures> accountMasters(data::Database& db) {
    std::map<qint64, AccountFigures> out;
    for (const QSqlRecord& r :
         db.rows("SELECT A.Code_Ac, A.Ac_Name, A.Ac_Type, T.Tr_Name, A.Gr_Code, B.Gr_Name, "
                 "B.Gr_Type, B.Schedule, B.Schedule_No FROM Acct_Mast A "
                 "LEFT JOIN Bsgr_Mast B ON B.Gr_Code = A.Gr_Code "
                 "LEFT JOIN Acct_Type T ON T.Tr_Code = A.Ac_Type")) {
        AccountFigures f;
        f.Code_Ac = data::toInt(r.value(0));
        f.Ac_Name = data::text(r.value(1)).trimmed();
        f.Ac_Type = data::toInt(r.value(2));
        f.Tr_Name = data::text(r.value(3)).trimmed();
        f.Gr_Code = data::toInt(r.value(4));
        f.Gr_Name = data::text(r.value(5)).trimmed();
        f.Gr_Type = int(data::toInt(r.value(6)));
        f.Schedule = int(data::toInt(r.value(7)));
        f.Schedule_No = data::text(r.value(8)).trimmed();
        out.emplace(f.Code_Ac, f);
    }
    return out;
}

// Counts the calls to ledgerSums, and accountFiguresCount reads it. It is atomic so it can be read
// from another thread, and it shows whether the memo spared a run from summing the ledger again.
std::atomic<quint64> g_ledgerSums{0};

// An account's ledger rows summed as stored (not yet taken to two decimals), and how many.
struct LedgerSums {
    // figuresFrom drops any account whose count is 0 or below. This happens, for example, when
    // subtract has removed every row the account had.
    qint64 rows = 0;
    Money opening;  // Sign x Amt before the year's first day
    Money credit;   // of the year
    Money debit;    // of the year
};
using AccountSums = std::map<qint64, LedgerSums>;

// The company's ledger rows up to `asOn` summed per account, leaving out the year end's
// closing-stock voucher of this year (the statements put the closing stock in themselves,
// closingStockOf, so it counts once).
AccountSums ledgerSums(data::Database& db, int coCode, const QDate& opDate, const QDate& asOn) {
    ++g_ledgerSums;
    AccountSums out;
    // Sign 1 counts as credit and Sign -1 as debit. For example, a row dated before opDate with
    // Sign -1 and Amt 100 adds -100 to opening and nothing to the year's debit or credit. The NOT
    // clause leaves out only the closing-stock journals dated in this year; closing-stock journals
    // of earlier years still reach the opening. COALESCE makes a NULL Vch compare as an empty
    // string instead of dropping the row from the NOT test.
    db.read(
        "SELECT Code_Ac, "
        "SUM(CASE WHEN Vch_Date < ? THEN Sign * Amt ELSE 0 END), "
        "SUM(CASE WHEN Vch_Date >= ? AND Sign = 1 THEN Amt ELSE 0 END), "
        "SUM(CASE WHEN Vch_Date >= ? AND Sign = -1 THEN Amt ELSE 0 END), COUNT(*) "
        "FROM Ledr_Data WHERE Co_Code = ? AND Vch_Date <= ? "
        "AND NOT (Type = ? AND COALESCE(Vch, '') = ? AND Vch_Date >= ?) "
        "GROUP BY Code_Ac ORDER BY Code_Ac",
        {data::dateValue(opDate), data::dateValue(opDate), data::dateValue(opDate), coCode,
         data::dateValue(asOn), int(ledger::kJournal), vouchers::kClosingStockJournal,
         data::dateValue(opDate)},
        [&](const data::Row& r) {
            LedgerSums& s = out[r.integer(0)];
            s.opening = Money::fromVariant(r.value(1));
            s.credit = Money::fromVariant(r.value(2));
            s.debit = Money::fromVariant(r.value(3));
            s.rows = r.integer(4);
        });
    return out;
}

// Adds ledger rows to the sums as ledgerSums counts them.
void add(AccountSums& sums, const std::vector<ledger::PostingRow>& rows, const QDate& opDate,
         const QDate& asOn) {
    for (const ledger::PostingRow& r : rows) {
        // Rows dated after asOn are skipped, and so are rows with no valid date, just as the SQL's
        // Vch_Date <= ? leaves them out.
        if (!asOn.isValid() || !r.Vch_Date.isValid() || r.Vch_Date > asOn) continue;
        LedgerSums& s = sums[r.Code_Ac];
        ++s.rows;
        if (!opDate.isValid()) continue;  // no date compares: in no sum (SQL's null)
        // A Sign other than 1 or -1 adds nothing to any sum, but the row is still counted.
        const Money signedAmt = r.Sign == 1 ? r.Amt : r.Sign == -1 ? -r.Amt : Money();
        if (r.Vch_Date < opDate)
            s.opening += signedAmt;
        else if (r.Sign == 1)
            s.credit += r.Amt;
        else if (r.Sign == -1)
            s.debit += r.Amt;
    }
}

// The ledger rows of the company-year's profit transfer (the rows writeProfitTransfer
// replaces) up to `asOn`, summed per account as ledgerSums sums them. The rows are read one by
// one through the index of the vouchers' kinds (a GROUP BY would walk the accounts' index).
AccountSums transferSums(data::Database& db, int coCode, const QString& coYear, const QDate& opDate,
                         const QDate& asOn) {
    // Reads the individual rows and sums them with add, so the result matches ledgerSums row for
    // row and can be subtracted from its output.
    std::vector<ledger::PostingRow> rows;
    db.read(
        "SELECT Code_Ac, Vch_Date, Sign, Amt FROM Ledr_Data WHERE Co_Code = ? AND Co_Year = ? "
        "AND Type = ? AND Vch = ? AND Vch_Date <= ?",
        {coCode, coYear, int(ledger::kJournal), kTransferVch, data::dateValue(asOn)},
        [&](const data::Row& r) {
            ledger::PostingRow p;
            p.Code_Ac = r.integer(0);
            p.Vch_Date = data::toDate(r.value(1));
            p.Sign = int(r.integer(2));
            p.Amt = Money::fromVariant(r.value(3));
            rows.push_back(p);
        });
    AccountSums out;
    add(out, rows, opDate, asOn);
    return out;
}

// Any account in the part that is missing from sums is created there, with negative figures.
// figuresFrom skips it because its row count is 0 or below.
void subtract(AccountSums& sums, const AccountSums& part) {
    for (const auto& [code, p] : part) {
        LedgerSums& s = sums[code];
        s.rows -= p.rows;
        s.opening -= p.opening;
        s.credit -= p.credit;
        s.debit -= p.debit;
    }
}

// The accounts' figures of the sums, in code order. Rows before the year's first day count
// only for the balance-sheet groups; what the others add up to there (the result of the years
// before) is carried by the profit and loss account.
std::vector<AccountFigures> figuresFrom(const AccountSums& sums,
                                        const std::map<qint64, AccountFigures>& masters) {
    // Relies on the sums map being ordered by code, so out comes out in code order. earlier
    // gathers the rounded openings of the accounts whose groups do not carry a balance. For
    // example, an expense opening of -500 and an income opening of 800 leave 300, which is added
    // to the profit transfer account's opening.
    std::vector<AccountFigures> out;
    Money earlier;
    for (const auto& [code, s] : sums) {
        if (s.rows <= 0) continue;
        const auto m = masters.find(code);
        AccountFigures f;
        // An account with no master row is still listed, with the default fields and only its code
        // set.
        if (m != masters.end()) f = m->second;
        f.Code_Ac = code;
        if (ledger::carriesBalance(f.Gr_Type))
            f.opening = s.opening.roundHalfEven(2);
        else
            earlier += s.opening.roundHalfEven(2);
        f.credit = s.credit.roundHalfEven(2);
        f.debit = s.debit.roundHalfEven(2);
        out.push_back(f);
    }
    if (!earlier.isZero()) {
        const qint64 pl = data::reserved::kProfitTransferAccount;
        auto it = std::find_if(out.begin(), out.end(),
                               [pl](const AccountFigures& f) { return f.Code_Ac == pl; });
        // If the profit transfer account had no ledger rows, it is inserted at its place in code
        // order (lower_bound), which keeps out sorted for the callers.
        if (it == out.end()) {
            AccountFigures f;
            if (const auto m = masters.find(pl); m != masters.end()) f = m->second;
            f.Code_Ac = pl;
            it = out.insert(std::lower_bound(out.begin(), out.end(), pl,
                                             [](const AccountFigures& a, qint64 code) {
                                                 return a.Code_Ac < code;
                                             }),
                            f);
        }
        it->opening += earlier;
    }
    return out;
}

// An invalid date is keyed as 0, so repeated requests with the same missing date still find the
// same memo entry.
std::tuple<int, qint64, qint64> figuresKey(int coCode, const QDate& opDate, const QDate& asOn) {
    return {coCode, opDate.isValid() ? opDate.toJulianDay() : 0,
            asOn.isValid() ? asOn.toJulianDay() : 0};
}

// One side of a statement: an entry's name, amount and what it stands for.
struct Entry {
    QString name;
    Money amount;
    RowLink link;
};

// The entries of accounts of the given group types, by the T-shaped statements' rule: the
// accounts of a group whose Schedule is not 0 one by one, a group whose Schedule is 0 as one
// line (its name and schedule number), in name order. Amounts are credit-positive.
std::vector<Entry> scheduledEntries(const std::vector<AccountFigures>& figures,
                                    std::initializer_list<int> types, const QDate& from,
                                    const QDate& to, bool schedules) {
    // Entries are keyed by name, so two accounts with the same Ac_Name merge into one line and
    // keep the first account's link. The NUL character separates the group name from the schedule
    // number in the key. The output follows the QString order of the keys.
    std::map<QString, Entry> byName;
    for (const AccountFigures& f : figures) {
        if (std::find(types.begin(), types.end(), f.Gr_Type) == types.end()) continue;
        const bool asGroup = schedules && f.Schedule == 0;
        const QString key = asGroup ? f.Gr_Name + QChar(0) + f.Schedule_No : f.Ac_Name;
        Entry& e = byName[key];
        if (asGroup) {
            // The group name is padded or cut to exactly 40 characters, so " SCH " and the
            // schedule number line up under each other.
            e.name = f.Gr_Name.leftJustified(40, QLatin1Char(' '), true) + QStringLiteral(" SCH ") +
                     f.Schedule_No;
        } else {
            e.name = f.Ac_Name;
            if (e.link.isNone()) e.link = RowLink::account(f.Code_Ac, from, to);
        }
        e.amount += f.closing();
    }
    std::vector<Entry> out;
    for (auto& [key, e] : byName) out.push_back(e);
    return out;
}

// Left (debit) and right (credit) lists of a statement, and their totals.
struct TwoSides {
    std::vector<Entry> left;
    std::vector<Entry> right;
    Money leftTotal() const {
        Money m;
        for (const Entry& e : left) m += e.amount;
        return m;
    }
    Money rightTotal() const {
        Money m;
        for (const Entry& e : right) m += e.amount;
        return m;
    }
    // A credit-positive amount: a credit to the right, a debit to the left; 0 nowhere.
    void place(const Entry& e) {
        // For example, an amount of -250 goes to the left list as 250, an amount of 250 goes to
        // the right list, and 0 is dropped.
        if (e.amount.isZero()) return;
        if (e.amount.isNegative())
            left.push_back({e.name, -e.amount, e.link});
        else
            right.push_back(e);
    }
};

TwoSides tradingSides(const std::vector<AccountFigures>& figures, const QDate& opDate,
                      const QDate& asOn, Money stock) {
    TwoSides t;
    for (const AccountFigures& f : figures)
        if (f.Gr_Type == kSales || f.Gr_Type == kPurchases)
            t.place({f.Ac_Name, f.closing(), RowLink::account(f.Code_Ac, opDate, asOn)});
    // The closing stock is credited only when it is positive.
    if (stock > Money()) t.right.push_back({kClosingStock, stock, {}});
    // For example, sales of 1000 on the right, purchases of 700 on the left and a stock of 200
    // give a balance of 500. GROSS PROFIT 500 then goes on the left, and both sides total 1200.
    const Money balance = t.rightTotal() - t.leftTotal();
    if (balance > Money())
        t.left.push_back({kGrossProfit, balance, {}});
    else if (balance < Money())
        t.right.push_back({kGrossLoss, -balance, {}});
    return t;
}

TwoSides profitAndLossSides(const std::vector<AccountFigures>& figures, const QDate& opDate,
                            const QDate& asOn, Money gross) {
    TwoSides t;
    // The gross result comes in as an argument, from FinalTotals, and is placed on the side
    // opposite to the trading account: a profit is credited here.
    if (gross > Money())
        t.right.push_back({kGrossProfit, gross, {}});
    else if (gross < Money())
        t.left.push_back({kGrossLoss, -gross, {}});
    for (const Entry& e : scheduledEntries(figures, {kIncome, kExpenses}, opDate, asOn, true))
        t.place(e);
    // NET PROFIT or NET LOSS closes the account in the same way the trading account's gross result
    // does, so the two sides end equal.
    const Money balance = t.rightTotal() - t.leftTotal();
    if (balance > Money())
        t.left.push_back({kNetProfit, balance, {}});
    else if (balance < Money())
        t.right.push_back({kNetLoss, -balance, {}});
    return t;
}

// The balance sheet: liabilities as summed (a line of 0 listed too), assets debit-positive
// (a line of 0 left out), the closing stock as stock in trade. The year's result stands in
// the profit and loss account (account 5) until it is transferred to the partners.
TwoSides balanceSheetSides(std::vector<AccountFigures> figures, const QDate& asOn, Money stock,
                           Money net, const std::map<qint64, AccountFigures>& masters) {
    // figures is taken by value, so adding the year's net result to the profit transfer account's
    // credit changes only this copy. If that account has neither sums nor a master row, the net
    // result is not shown anywhere.
    const qint64 pl = data::reserved::kProfitTransferAccount;
    auto it = std::find_if(figures.begin(), figures.end(),
                           [pl](const AccountFigures& f) { return f.Code_Ac == pl; });
    if (it == figures.end() && !net.isZero()) {
        const auto m = masters.find(pl);
        if (m != masters.end()) {
            figures.push_back(m->second);
            it = figures.end() - 1;
        }
    }
    if (it != figures.end()) it->credit += net;

    TwoSides t;
    const QDate none;
    // An empty `none` date gives the balance-sheet lines links that have no start date.
    for (const Entry& e : scheduledEntries(figures, {kLiabilities}, none, asOn, true))
        t.left.push_back(e);
    for (const Entry& e : scheduledEntries(figures, {kAssets}, none, asOn, true))
        if (!e.amount.isZero()) t.right.push_back({e.name, -e.amount, e.link});
    if (stock > Money()) t.right.push_back({kStockInTrade, stock, {}});
    return t;
}

// A statement's two lists as report rows: the left list under its heading, then the right.
RowSet statementRows(const TwoSides& t, const QString& leftHeading, const QString& rightHeading) {
    // The Side cell ("Dr" or "Cr") is the key statementLayout groups on. Each entry fills only its
    // own side's amount column and leaves the other at 0.
    RowSet set;
    set.fields = {"Side", "Heading", "Particulars", "Debit", "Credit"};
    for (const Entry& e : t.left)
        set.add({Value::text(QStringLiteral("Dr")), Value::text(leftHeading), Value::text(e.name),
                 Value::money(e.amount), Value::money(Money())},
                e.link);
    for (const Entry& e : t.right)
        set.add({Value::text(QStringLiteral("Cr")), Value::text(rightHeading), Value::text(e.name),
                 Value::money(Money()), Value::money(e.amount)},
                e.link);
    return set;
}

// ---- T-shaped text ----

constexpr int kIndent = 6;
// The width of the T-shaped rules and totals lines, not counting the indent.
constexpr int kRuleWidth = 127;

// Writes the T-shaped text. A row is a 48-character name and a 15-wide amount, a 3-space gap, then
// a 46-character name and a 15-wide amount. The right-hand amount therefore starts at column
// 48+15+3+46 = 112, and totals puts its right-hand figure at 48+15+49 = 112 too.
class TShapeWriter {
  public:
    // Each address line is trimmed and the joined result trimmed again, so an empty line leaves no
    // stray space.
    TShapeWriter(const QString& name, const QString& add1, const QString& add2)
        : m_name(name), m_address((add1.trimmed() + ' ' + add2.trimmed()).trimmed()) {}

    // Writes four lines: the double-width name, the address, a rule and a blank line. The page
    // counters in tShapeStatementsOf count these four lines.
    void companyBlock() {
        indent();
        w.raw(text::kDoubleWidth);
        w.text(m_name);
        w.raw(text::kNormal);
        w.endLine();
        put(m_address);
        put(text::rule(kRuleWidth));
        w.blank();
    }
    // Trailing spaces are chopped, so a row with an empty right side is not padded out to full
    // width.
    void put(const QString& line) {
        QString t = QString(kIndent, ' ') + line;
        while (t.endsWith(' ')) t.chop(1);
        w.line(t);
    }
    void indent() { w.text(QString(kIndent, ' ')); }
    static QString sp(int n) { return QString(n, ' '); }

    void row(const std::vector<Entry>& left, const std::vector<Entry>& right, size_t n) {
        QString line;
        if (n < left.size())
            line += text::cell(left[n].name, 48, Align::Left) + text::number(left[n].amount, 2, 15);
        else
            line += sp(63);
        line += sp(3);
        if (n < right.size())
            line +=
                text::cell(right[n].name, 46, Align::Left) + text::number(right[n].amount, 2, 15);
        put(line);
    }
    void totals(Money left, Money right) {
        // Writes three lines: single rules, the two totals, then double rules.
        put(sp(48) + text::rule(15) + sp(49) + text::rule(15));
        put(sp(48) + text::number(left, 2, 15) + sp(49) + text::number(right, 2, 15));
        put(sp(48) + text::rule(15, '=') + sp(49) + text::rule(15, '='));
    }
    void formFeed() { w.formFeed(); }

    text::TextWriter w;

  private:
    QString m_name;
    QString m_address;
};

}  // namespace

std::vector<AccountFigures> accountFigures(data::Database& db, int coCode, const QDate& opDate,
                                           const QDate& asOn) {
    // Sums the ledger afresh on every call; only statementFigures(const ReportContext&) consults
    // the memo.
    return figuresFrom(ledgerSums(db, coCode, opDate, asOn), accountMasters(db));
}

quint64 accountFiguresCount() { return g_ledgerSums.load(); }

StatementFigures statementFigures(data::Database& db, int coCode, const QDate& opDate,
                                  const QDate& asOn) {
    StatementFigures out;
    // The masters are kept with the figures so the trial balance and the balance sheet can add
    // accounts that have no ledger rows.
    out.masters = accountMasters(db);
    out.accounts = figuresFrom(ledgerSums(db, coCode, opDate, asOn), out.masters);
    return out;
}

std::shared_ptr<const StatementFigures> statementFigures(const ReportContext& c) {
    const int co = c.request.Co_Code;
    const QDate opDate = c.company.Op_Date;
    // The as-on date comes from the request's fromDate.
    const QDate asOn = c.request.fromDate;
    auto sum = [&] {
        return std::make_shared<const StatementFigures>(statementFigures(c.db, co, opDate, asOn));
    };
    // Without a memo the ledger is summed on each call. With one, the first call for a given
    // company, opening date and as-on date fills the entry, and later calls share that same const
    // object.
    if (!c.memo) return sum();
    auto& kept = c.memo->statementFigures[figuresKey(co, opDate, asOn)];
    if (!kept) kept = sum();
    return kept;
}

Money postedClosingStock(data::Database& db, int coCode, const QDate& opDate, const QDate& asOn) {
    // Sums Sign x Amt of the closing-stock journal rows of the trading account's closing-stock
    // entry dated within opDate..asOn, then rounds the result to two decimals.
    return money2(db.scalar(
        "SELECT SUM(Sign * Amt) FROM Ledr_Data WHERE Co_Code = ? AND Code_Ac = ? AND Type = ? "
        "AND Vch = ? AND Vch_Date >= ? AND Vch_Date <= ?",
        {coCode, data::reserved::kClosingStockTradingAccount, int(ledger::kJournal),
         vouchers::kClosingStockJournal, data::dateValue(opDate), data::dateValue(asOn)}));
}

bool closingStockPosted(data::Database& db, int coCode, const QDate& opDate, const QDate& asOn) {
    // Named by the company's years, the rows are found through the index of the vouchers'
    // kinds (the journals of each year); SQLite is kept off the accounts' index by the dates
    // (`+`), where it walked every account's rows of the year.
    const QString date = db.dialect() == data::Dialect::SQLite ? QStringLiteral("+Vch_Date")
                                                               : QStringLiteral("Vch_Date");
    return db.exists(
        "SELECT 1 FROM Ledr_Data WHERE Co_Code = ? AND Co_Year IN (SELECT Co_Year FROM Comp_Mast "
        "WHERE Co_Code = ?) AND Type = ? AND Vch = ? AND " +
            date + " >= ? AND " + date + " <= ?",
        {coCode, coCode, int(ledger::kJournal), vouchers::kClosingStockJournal,
         data::dateValue(opDate), data::dateValue(asOn)});
}

// The closing stock is rounded to two decimals. Sales and income are added credit-positive, while
// purchases and expenses are negated so they come out as positive costs. For example, a purchases
// account closing at -700 adds 700 to purchases. Accounts of any other group type are ignored.
FinalTotals finalTotals(const std::vector<AccountFigures>& figures, Money closingStock) {
    FinalTotals t;
    t.closingStock = closingStock.roundHalfEven(2);
    for (const AccountFigures& f : figures) {
        switch (f.Gr_Type) {
            case kSales:
                t.sales += f.closing();
                break;
            case kPurchases:
                t.purchases -= f.closing();
                break;
            case kIncome:
                t.income += f.closing();
                break;
            case kExpenses:
                t.expenses -= f.closing();
                break;
            default:
                break;
        }
    }
    return t;
}

// Lists the accounts still in the reserved placeholder group, in code order.
std::vector<NamedCode> ungroupedAccounts(data::Database& db) {
    std::vector<NamedCode> out;
    for (const QSqlRecord& r :
         db.rows("SELECT Code_Ac, Ac_Name FROM Acct_Mast WHERE Gr_Code = ? ORDER BY Code_Ac",
                 {data::reserved::kDummyGroup}))
        out.push_back({data::toInt(r.value(0)), data::text(r.value(1)).trimmed()});
    return out;
}

data::Refusal ungroupedRefusal(const std::vector<NamedCode>& accounts) {
    // An empty list gives no refusal. Otherwise each account becomes one line of the form "code
    // name" in the message.
    if (accounts.empty()) return {};
    QStringList names;
    for (const NamedCode& a : accounts) names << QString::number(a.code) + ' ' + a.name;
    return data::Refusal::invalid(
        QStringLiteral("These accounts are not yet placed in a group:\n%1\nPlace them in a "
                       "group (Account Master) before the final statements.")
            .arg(names.join('\n')));
}

data::Money valueClosingStock(data::Database& db, int coCode, const QDate& asOn,
                              StockRateChoice rate) {
    const vouchers::StockRate r = rate == StockRateChoice::Master ? vouchers::StockRate::Master
                                  : rate == StockRateChoice::Effective
                                      ? vouchers::StockRate::Effective
                                      : vouchers::StockRate::MasterElseEffective;
    return vouchers::valueStock(db, coCode, asOn, r).value.roundHalfEven(2);
}

// A closing-stock journal posted in the year takes precedence over any valuation, and that posted
// figure is not memoized. When opDate is invalid the posted check is skipped. The memo key leaves
// out opDate because the valuation does not use it.
data::Money statementClosingStock(data::Database& db, int coCode, const QDate& opDate,
                                  const QDate& asOn, StockRateChoice rate, ReportRunMemo* memo) {
    if (opDate.isValid() && closingStockPosted(db, coCode, opDate, asOn))
        return postedClosingStock(db, coCode, opDate, asOn);
    if (!memo) return valueClosingStock(db, coCode, asOn, rate);
    const auto key = std::make_tuple(coCode, asOn.toJulianDay(), static_cast<int>(rate));
    const auto kept = memo->closingStock.find(key);
    if (kept != memo->closingStock.end()) return kept->second;
    const Money stock = valueClosingStock(db, coCode, asOn, rate);
    memo->closingStock.emplace(key, stock);
    return stock;
}

data::Money closingStockOf(data::Database& db, const ReportRequest& request, ReportRunMemo* memo) {
    // An amount typed in (TxtClos) overrides both the posted figure and the valuation.
    if (request.statements.closingStock) return request.statements.closingStock->roundHalfEven(2);
    const QVariant opened =
        db.scalar("SELECT Op_Date FROM Comp_Mast WHERE Co_Code = ? AND Co_Year = ?",
                  {request.Co_Code, request.Co_Year.trimmed()});
    // If the company-year has no row, or its Op_Date is NULL, the opening date stays invalid.
    // statementClosingStock then values the stock without checking for a posted journal.
    return statementClosingStock(db, request.Co_Code,
                                 opened.isNull() ? QDate() : data::toDate(opened), request.fromDate,
                                 request.statements.stockRate, memo);
}

// ---- Trial balance ----

namespace {

RowSet trialBalanceRowsOf(const StatementFigures& sums, const QDate& opDate, const QDate& asOn,
                          const FinalStatementOptions& o, Money stock) {
    // Works on a copy, so adding the stock does not change the shared memo figures. An account
    // missing from both the figures and the masters is skipped silently.
    std::vector<AccountFigures> figures = sums.accounts;
    stock = stock.roundHalfEven(2);
    if (!stock.isZero()) {
        // The closing stock: a debit of the closing-stock account, a credit of trading's.
        const auto& masters = sums.masters;
        auto add = [&](qint64 code, bool debit) {
            auto it = std::find_if(figures.begin(), figures.end(),
                                   [code](const AccountFigures& f) { return f.Code_Ac == code; });
            if (it == figures.end()) {
                const auto m = masters.find(code);
                if (m == masters.end()) return;
                figures.push_back(m->second);
                it = figures.end() - 1;
            }
            (debit ? it->debit : it->credit) += stock;
        };
        add(data::reserved::kClosingStockAccount, true);
        add(data::reserved::kClosingStockTradingAccount, false);
    }
    // full means the single-sided form with opening, period and closing columns. In the other
    // forms only closing balances are shown.
    const bool full = !o.doubleSide && !o.closingOnly;
    // The sort is by group name when groupWise is set, otherwise by account type, then by code
    // within each. The Group and Heading cells below follow the same choice, so the layout's group
    // breaks match this order.
    std::stable_sort(figures.begin(), figures.end(),
                     [&o](const AccountFigures& a, const AccountFigures& b) {
                         if (o.groupWise) {
                             if (a.Gr_Name != b.Gr_Name) return a.Gr_Name < b.Gr_Name;
                         } else if (a.Ac_Type != b.Ac_Type) {
                             return a.Ac_Type < b.Ac_Type;
                         }
                         return a.Code_Ac < b.Code_Ac;
                     });

    RowSet set;
    if (o.doubleSide) {
        // Debit balances on the left, credit balances on the right, side by side.
        std::vector<Entry> left, right;
        // Group-wise lines come out in the order their groups first appear, which is alphabetical
        // after the sort. An account with a zero closing balance is skipped before it is added to
        // its group.
        std::map<QString, Money> groups;  // group-wise: one line per group
        std::vector<QString> order;
        for (const AccountFigures& f : figures) {
            const Money bal = f.closing();
            if (bal.isZero()) continue;
            if (o.groupWise) {
                if (!groups.count(f.Gr_Name)) order.push_back(f.Gr_Name);
                groups[f.Gr_Name] += bal;
                continue;
            }
            const Entry e{f.Ac_Name, bal, RowLink::account(f.Code_Ac, opDate, asOn)};
            (bal.isNegative() ? left : right).push_back({e.name, bal.abs(), e.link});
        }
        for (const QString& g : order) {
            const Money bal = groups[g];
            if (!bal.isZero()) (bal.isNegative() ? left : right).push_back({g, bal.abs(), {}});
        }
        set.fields = {"DrParticulars", "Debit", "CrParticulars", "Credit"};
        // For example, 3 debit lines and 5 credit lines give 5 rows; the last two have an empty
        // Value in the debit cells. A row links to the left entry's account when there is one,
        // otherwise to the right entry's.
        for (size_t n = 0; n < std::max(left.size(), right.size()); ++n) {
            const bool l = n < left.size();
            const bool r = n < right.size();
            set.add({Value::text(l ? left[n].name : QString()),
                     l ? Value::money(left[n].amount) : Value(),
                     Value::text(r ? right[n].name : QString()),
                     r ? Value::money(right[n].amount) : Value()},
                    l ? left[n].link : right[n].link);
        }
        return set;
    }
    set.fields = {"Group",    "Heading", "Code_Ac", "Account", "OpDebit",
                  "OpCredit", "Debit",   "Credit",  "ClDebit", "ClCredit"};
    for (const AccountFigures& f : figures) {
        const Money bal = f.closing();
        // The full form keeps an account with any opening or movement even when its closing is 0.
        // The other form keeps only non-zero closings.
        if (full ? (f.opening.isZero() && f.debit.isZero() && f.credit.isZero()) : bal.isZero())
            continue;
        // For example, an opening of -300 gives OpDebit 300 and OpCredit 0, and an opening of 300
        // gives the reverse.
        auto drCr = [](Money m, bool debit) {
            return Value::money(debit ? (m.isNegative() ? -m : Money())
                                      : (m.isNegative() ? Money() : m));
        };
        set.add({Value::count(o.groupWise ? f.Gr_Code : f.Ac_Type),
                 Value::text(o.groupWise ? f.Gr_Name : f.Tr_Name), Value::count(f.Code_Ac),
                 Value::text(f.Ac_Name), drCr(f.opening, true), drCr(f.opening, false),
                 Value::money(full ? f.debit : (bal.isNegative() ? -bal : Money())),
                 Value::money(full ? f.credit : (bal.isNegative() ? Money() : bal)),
                 drCr(bal, true), drCr(bal, false)},
                RowLink::account(f.Code_Ac, opDate, asOn));
    }
    return set;
}

}  // namespace

RowSet trialBalanceRows(data::Database& db, int coCode, const QDate& opDate, const QDate& asOn,
                        const FinalStatementOptions& o, Money stock) {
    return trialBalanceRowsOf(statementFigures(db, coCode, opDate, asOn), opDate, asOn, o, stock);
}

// The double-sided form returns early with no group level. The closing-only form's Debit and
// Credit columns hold the closing balances, because trialBalanceRowsOf fills them that way when
// full is false. blankZero prints zero amounts as blanks.
Layout trialBalanceLayout(const FinalStatementOptions& o) {
    Layout l;
    l.code = QStringLiteral("TRBL");
    auto amount = [](const char* field, const char* caption, int width) {
        Column c{QLatin1String(field), QLatin1String(caption), width, Align::Right};
        c.total = true;
        c.blankZero = true;
        return c;
    };
    l.reportTotalLabel = QStringLiteral("Total");
    l.linesPerPage = 60;
    if (o.doubleSide) {
        l.columns = {Column{"DrParticulars", "Particulars (Debit)", 40, Align::Left},
                     amount("Debit", "Debit", 15),
                     Column{"CrParticulars", "Particulars (Credit)", 40, Align::Left},
                     amount("Credit", "Credit", 15)};
        l.labelColumn = 0;
        return l;
    }
    l.columns = {Column{"Code_Ac", "Code", 6, Align::Right},
                 Column{"Account", "Account", 40, Align::Left}};
    if (o.closingOnly) {
        l.columns.push_back(amount("Debit", "Debit", 15));
        l.columns.push_back(amount("Credit", "Credit", 15));
    } else {
        l.columns.push_back(amount("OpDebit", "Opening Dr", 13));
        l.columns.push_back(amount("OpCredit", "Opening Cr", 13));
        l.columns.push_back(amount("Debit", "Debit", 13));
        l.columns.push_back(amount("Credit", "Credit", 13));
        l.columns.push_back(amount("ClDebit", "Closing Dr", 13));
        l.columns.push_back(amount("ClCredit", "Closing Cr", 13));
        // Six 13-wide amount columns need the landscape page.
        l.landscape = true;
    }
    l.labelColumn = 1;
    if (o.groupWise) {
        GroupLevel g;
        g.keyField = QStringLiteral("Group");
        g.headingField = QStringLiteral("Heading");
        g.caption = QStringLiteral("Group");
        g.totalLabel = QStringLiteral("Group Total");
        l.groups = {g};
    }
    return l;
}

// ---- Trading, profit and loss, balance sheet ----

namespace {

RowSet tradingRowsOf(const StatementFigures& sums, const QDate& opDate, const QDate& asOn,
                     Money stock) {
    // Only the trading account rounds the stock here; the other two statements get it rounded by
    // finalTotals.
    return statementRows(tradingSides(sums.accounts, opDate, asOn, stock.roundHalfEven(2)),
                         QStringLiteral("DEBIT"), QStringLiteral("CREDIT"));
}

RowSet profitAndLossRowsOf(const StatementFigures& sums, const QDate& opDate, const QDate& asOn,
                           Money stock) {
    const FinalTotals totals = finalTotals(sums.accounts, stock);
    return statementRows(profitAndLossSides(sums.accounts, opDate, asOn, totals.gross()),
                         QStringLiteral("EXPENSES"), QStringLiteral("INCOME"));
}

RowSet balanceSheetRowsOf(const StatementFigures& sums, const QDate& asOn, Money stock) {
    const FinalTotals totals = finalTotals(sums.accounts, stock);
    return statementRows(
        balanceSheetSides(sums.accounts, asOn, totals.closingStock, totals.net(), sums.masters),
        QStringLiteral("LIABILITIES"), QStringLiteral("ASSETS"));
}

}  // namespace

RowSet tradingRows(data::Database& db, int coCode, const QDate& opDate, const QDate& asOn,
                   Money stock) {
    return tradingRowsOf(statementFigures(db, coCode, opDate, asOn), opDate, asOn, stock);
}

RowSet profitAndLossRows(data::Database& db, int coCode, const QDate& opDate, const QDate& asOn,
                         Money stock) {
    return profitAndLossRowsOf(statementFigures(db, coCode, opDate, asOn), opDate, asOn, stock);
}

RowSet balanceSheetRows(data::Database& db, int coCode, const QDate& opDate, const QDate& asOn,
                        Money stock) {
    return balanceSheetRowsOf(statementFigures(db, coCode, opDate, asOn), asOn, stock);
}

// The Side group level keeps the Dr entries and the Cr entries in separate blocks, each under its
// Heading.
Layout statementLayout(const QString& code, const QString& debitCaption,
                       const QString& creditCaption) {
    Layout l;
    l.code = code;
    auto amount = [](const QString& field, const QString& caption) {
        Column c{field, caption, 15, Align::Right};
        c.total = true;
        c.blankZero = true;
        return c;
    };
    l.columns = {Column{"Particulars", "Particulars", 50, Align::Left},
                 amount(QStringLiteral("Debit"), debitCaption),
                 amount(QStringLiteral("Credit"), creditCaption)};
    GroupLevel side;
    side.keyField = QStringLiteral("Side");
    side.headingField = QStringLiteral("Heading");
    side.caption = QStringLiteral("Side");
    l.groups = {side};
    l.labelColumn = 0;
    l.reportTotalLabel = QStringLiteral("Total");
    l.linesPerPage = 60;
    return l;
}

// ---- Schedules ----

RowSet scheduleRows(data::Database& db, int coCode, const QDate& opDate, const QDate& asOn,
                    const QString& from, const QString& to) {
    // Sums the ledger directly with accountFigures, without going through the memo.
    auto figures = accountFigures(db, coCode, opDate, asOn);
    std::stable_sort(figures.begin(), figures.end(),
                     [](const AccountFigures& a, const AccountFigures& b) {
                         if (a.Schedule_No != b.Schedule_No) return a.Schedule_No < b.Schedule_No;
                         if (a.Gr_Name != b.Gr_Name) return a.Gr_Name < b.Gr_Name;
                         return a.Code_Ac < b.Code_Ac;
                     });
    RowSet set;
    set.fields = {"Group", "Heading", "Code_Ac", "Account", "Debit", "Credit"};
    for (const AccountFigures& f : figures) {
        // Lists only the accounts whose group has Schedule 0, which are the groups the statements
        // print as a single "SCH" line. Schedule numbers compare as text, so with from "1" and to
        // "2" the schedule "10" is included.
        if (f.Schedule != 0 || f.Schedule_No < from || f.Schedule_No > to) continue;
        const Money bal = f.closing();
        if (bal.isZero()) continue;
        set.add({Value::count(f.Gr_Code),
                 Value::text(QStringLiteral("SCHEDULE ") + f.Schedule_No + QStringLiteral(" : ") +
                             f.Gr_Name),
                 Value::count(f.Code_Ac), Value::text(f.Ac_Name),
                 Value::money(bal.isNegative() ? -bal : Money()),
                 Value::money(bal.isNegative() ? Money() : bal)},
                RowLink::account(f.Code_Ac, opDate, asOn));
    }
    return set;
}

Layout scheduleLayout() {
    // The options are doubleSide false, groupWise true and closingOnly true. This gives the Code,
    // Account, Debit and Credit columns with one Group level, which scheduleRows fills under the
    // same field names, so groups.front() exists.
    Layout l = trialBalanceLayout(FinalStatementOptions{false, true, true});
    l.code = QStringLiteral("SCHED");
    l.groups.front().totalLabel = QStringLiteral("Schedule Total");
    return l;
}

// ---- T shape ----

namespace {

// count tracks the lines on the current page. A company block with a trading or balance-sheet
// heading fills 8 lines, and one with the 5-line profit and loss heading fills 9, which is where
// the counter is reset after each page break. Before each totals block, a page break is taken if
// the totals would not fit. Each copy starts with its own company block and ends with a form feed.
QByteArray tShapeStatementsOf(const StatementFigures& sums, const QString& coName,
                              const QString& add1, const QString& add2, const QDate& opDate,
                              const QDate& asOn, Money stock, int copies) {
    const auto& figures = sums.accounts;
    const FinalTotals totals = finalTotals(figures, stock);
    const TwoSides trading = tradingSides(figures, opDate, asOn, totals.closingStock);
    const TwoSides pl = profitAndLossSides(figures, opDate, asOn, totals.gross());
    const TwoSides bs =
        balanceSheetSides(figures, asOn, totals.closingStock, totals.net(), sums.masters);
    const QString day = date(asOn, "dd-MM-yyyy");
    using W = TShapeWriter;

    TShapeWriter t(coName.trimmed(), add1, add2);
    // Elite pitch is set once for the whole text, before the first copy.
    t.w.raw(text::kElite);
    auto tradingHead = [&] {
        t.put(W::sp(41) + QStringLiteral("TRADING ACCOUNT FOR THE YEAR ENDED ") + day);
        t.w.blank();
        t.put(W::sp(8) + "Debit" + W::sp(44) + "AMOUNT" + W::sp(11) + "CREDIT" + W::sp(41) +
              "AMOUNT");
        t.put(text::rule(kRuleWidth));
    };
    auto plHead = [&] {
        t.put(W::sp(38) + QStringLiteral("PROFIT & LOSS ACCOUNT FOR THE YEAR ENDED ") + day);
        t.w.blank();
        t.put(W::sp(8) + "EXPENSES" + W::sp(41) + "AMOUNT" + W::sp(11) + "INCOME" + W::sp(41) +
              "AMOUNT");
        t.put(W::sp(9) + "(DEBIT)" + W::sp(57) + "(CREDIT)");
        t.put(text::rule(kRuleWidth));
    };
    auto bsHead = [&] {
        t.put(W::sp(50) + QStringLiteral("BALANCE SHEET AS AT ") + day);
        t.w.blank();
        t.put(W::sp(8) + "LIABILITIES" + W::sp(38) + "AMOUNT" + W::sp(11) + "ASSETS" + W::sp(41) +
              "AMOUNT");
        t.put(text::rule(kRuleWidth));
    };
    auto newPage = [&](const std::function<void()>& head) {
        t.formFeed();
        t.companyBlock();
        head();
    };

    // A copy count below 1 still prints one copy.
    for (int copy = 0; copy < std::max(1, copies); ++copy) {
        // Trading account.
        t.companyBlock();
        tradingHead();
        int count = 8;
        const size_t tradingRows = std::max(trading.left.size(), trading.right.size());
        for (size_t n = 0; n < tradingRows; ++n) {
            t.row(trading.left, trading.right, n);
            if (count == 56) {
                newPage(tradingHead);
                count = 8;
            } else {
                ++count;
            }
        }
        // The blank line and three totals lines need 4 lines, so the break comes above 53.
        if (count > 53) {
            newPage(tradingHead);
            count = 8;
        }
        t.w.blank();
        t.totals(trading.leftTotal(), trading.rightTotal());
        count += 4;
        // The profit and loss account may continue on the trading account's page. Here it moves to
        // a new page, under just the company block.
        if (count > 51) {
            t.formFeed();
            t.companyBlock();
            count = 4;
        }

        // Profit and loss account.
        t.w.blank();
        plHead();
        count += 6;
        const size_t plRows = std::max(pl.left.size(), pl.right.size());
        for (size_t n = 0; n < plRows; ++n) {
            // In the profit and loss and balance-sheet loops, the line is counted before it is
            // written, so a page break comes before the row that would overflow.
            ++count;
            if (count > 57) {
                newPage(plHead);
                count = 9;
            }
            t.row(pl.left, pl.right, n);
        }
        if (count > 54) {
            newPage(plHead);
            count = 9;
        }
        t.totals(pl.leftTotal(), pl.rightTotal());
        count += 3;
        if (count > 52) {
            t.formFeed();
            t.companyBlock();
            count = 4;
        }

        // Balance sheet.
        t.w.blank();
        bsHead();
        count += 5;
        const size_t bsRows = std::max(bs.left.size(), bs.right.size());
        for (size_t n = 0; n < bsRows; ++n) {
            ++count;
            if (count > 57) {
                newPage(bsHead);
                count = 8;
            }
            t.row(bs.left, bs.right, n);
        }
        if (count > 54) newPage(bsHead);
        t.totals(bs.leftTotal(), bs.rightTotal());
        t.formFeed();
    }
    return t.w.bytes();
}

}  // namespace

QByteArray tShapeStatements(data::Database& db, int coCode, const QString& coName,
                            const QString& add1, const QString& add2, const QDate& opDate,
                            const QDate& asOn, Money stock, int copies) {
    return tShapeStatementsOf(statementFigures(db, coCode, opDate, asOn), coName, add1, add2,
                              opDate, asOn, stock, copies);
}

bool textHoldsCopies(const ReportRequest& request) {
    // Only the T-shaped balance sheet repeats its copies inside the text, as blsht.text does with
    // the printer's copy count.
    return request.code == QLatin1String("BLSHT") && request.statements.tShape;
}

// ---- Profit transfer ----

data::Refusal checkProfitShares(const std::vector<ProfitShare>& shares) {
    // Grid rows with account 0 are ignored. Every other share must be positive, and the shares
    // must total exactly 100. For example, 60 and 40 pass, while 60 and 30 are refused. An empty
    // grid totals 0 and is refused too.
    Money total;
    for (const ProfitShare& s : shares) {
        if (s.Code_Ac == 0) continue;
        if (s.percent <= Money()) return data::Refusal::invalid(kSharesNot100, "TxtClos");
        total += s.percent;
    }
    if (total != Money::fromInt(100)) return data::Refusal::invalid(kSharesNot100, "TxtClos");
    return {};
}

// For example, a net result of -1000 (a loss) at 25 gives 250. The sign of net, not of the value,
// decides the direction of the postings.
Money shareValue(Money percent, Money net) { return Money::percentOf(net.abs(), percent, 2); }

namespace {

// Replaces the company-year's profit transfer (the caller holds the company-year's row) and
// returns the ledger rows written.
std::vector<ledger::PostingRow> replaceProfitTransfer(data::Database& db, int coCode,
                                                      const QString& coYear, const QDate& asOn,
                                                      const std::vector<ProfitShare>& shares,
                                                      Money net) {
    // The previous transfer's ledger and journal rows are always deleted. When net is 0 every
    // share is worth 0, so nothing new is written and the year ends with no transfer.
    db.exec("DELETE FROM Ledr_Data WHERE Co_Code = ? AND Co_Year = ? AND Type = ? AND Vch = ?",
            {coCode, coYear, int(ledger::kJournal), kTransferVch});
    db.exec("DELETE FROM Trnj_Data WHERE Co_Code = ? AND Co_Year = ? AND Vch = ?",
            {coCode, coYear, kTransferVch});
    // A profit (net of 0 or more) debits the profit transfer account and credits each partner. A
    // loss does the reverse. Each share becomes one journal line and two postings that mirror each
    // other.
    const bool profit = !net.isNegative();
    const qint64 pl = data::reserved::kProfitTransferAccount;
    std::vector<QVariantList> journal;
    std::vector<ledger::PostingRow> postings;
    // Sr_No numbers only the lines actually written, so skipped shares leave no gaps.
    int srNo = 0;
    for (const ProfitShare& s : shares) {
        const Money value = shareValue(s.percent, net);
        if (s.Code_Ac == 0 || value.isZero()) continue;
        const QString desc = s.percent.toString(2) + QStringLiteral(" % Profit Transfer");
        journal.push_back({coCode, coYear, kTransferSerial, kTransferVch, data::dateValue(asOn), pl,
                           profit ? QStringLiteral("D") : QStringLiteral("C"), ++srNo, s.Code_Ac,
                           value.toVariant(), desc, QString()});
        ledger::PostingRow p;
        p.Type = ledger::kJournal;
        p.Co_Code = coCode;
        p.Co_Year = coYear;
        p.Vch_No = kTransferSerial;
        p.Vch = kTransferVch;
        p.Vch_Date = asOn;
        p.Description = desc;
        p.Amt = value;
        p.Code_Ac = pl;
        p.Sign = profit ? ledger::kDebit : ledger::kCredit;
        p.P_Code = s.Code_Ac;
        postings.push_back(p);
        p.Code_Ac = s.Code_Ac;
        p.Sign = -p.Sign;
        p.P_Code = pl;
        postings.push_back(p);
    }
    if (!journal.empty()) {
        static const QStringList columns = {"Co_Code",  "Co_Year", "Vch_No",   "Vch",
                                            "Vch_Date", "Code",    "Sign",     "Sr_No",
                                            "Code_Ac",  "Vch_Amt", "Vch_Desc", "Vch_Desc1"};
        data::insertRows(db, "Trnj_Data", columns, journal);
    }
    if (!postings.empty()) ledger::insertPostings(db, postings);
    // The postings are returned so runBalanceSheet can add them to the sums it already holds
    // instead of reading the ledger again.
    return postings;
}

}  // namespace

void writeProfitTransfer(data::Database& db, int coCode, const QString& coYear, const QDate& asOn,
                         const std::vector<ProfitShare>& shares, Money net) {
    // Locks the company-year's row first, so two transfers of the same year run one after the
    // other.
    data::lockRows(db, "Comp_Mast", "Co_Code = ? AND Co_Year = ?", {coCode, coYear});
    replaceProfitTransfer(db, coCode, coYear, asOn, shares, net);
}

ReportRun runBalanceSheet(data::Database& db, const ReportRequest& request) {
    // The transfer and the report share one unit of work, which is committed only when the report
    // succeeds. A failed report therefore leaves the previous transfer in place.
    data::UnitOfWork work(db);
    // The profit transfer and the statement share one valuation and one sum of the ledger.
    ReportRunMemo memo;
    const auto sharesKnown = [&] {
        for (const ProfitShare& share : request.statements.shares)
            if (share.Code_Ac != 0 && !accountByCode(db, share.Code_Ac)) return false;
        return true;
    };
    // If any of these checks fails, no transfer is written. runReport still runs with an empty
    // memo, and the definitions' own checks report the refusal.
    if (const auto company = app::loadCompany(db, request.Co_Code, request.Co_Year.trimmed());
        company && !checkProfitShares(request.statements.shares).refused() && sharesKnown() &&
        ungroupedAccounts(db).empty() &&
        !checkReportRequest(request, company->Op_Date, company->Cl_Date).refused()) {
        const int co = request.Co_Code;
        const QDate opDate = company->Op_Date;
        const QDate asOn = request.fromDate;
        // Taken before the ledger is summed: another workstation's transfer of the year is
        // either committed before the sums or waits for this one.
        data::lockRows(db, "Comp_Mast", "Co_Code = ? AND Co_Year = ?", {co, company->Co_Year});
        auto figures = std::make_shared<StatementFigures>();
        figures->masters = accountMasters(db);
        AccountSums sums = ledgerSums(db, co, opDate, asOn);
        // The net result is taken from the sums as read, before the transfer is replaced.
        const Money net =
            finalTotals(figuresFrom(sums, figures->masters), closingStockOf(db, request, &memo))
                .net();
        // The statement's figures are the same sums with this transfer in place of the one it
        // replaces, worked out here instead of summing the ledger again.
        subtract(sums, transferSums(db, co, company->Co_Year, opDate, asOn));
        add(sums,
            replaceProfitTransfer(db, co, company->Co_Year, asOn, request.statements.shares, net),
            opDate, asOn);
        figures->accounts = figuresFrom(sums, figures->masters);
        // Keyed the same way statementFigures(const ReportContext&) keys its lookup (company,
        // Op_Date, fromDate), so the report reuses these figures instead of summing again.
        memo.statementFigures[figuresKey(co, opDate, asOn)] = std::move(figures);
    }
    ReportRun run = runReport(db, request, &memo);
    if (run.ok()) work.commit();
    return run;
}

// ---- Definitions ----

std::vector<ReportDefinition> finalStatementReports() {
    // These helpers are captured by value in each definition. stock goes through the memo, so the
    // repeated calls in rows and formulas value the stock only once per run.
    auto asOn = [](const ReportContext& c) { return c.request.fromDate; };
    auto dmy = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    auto stock = [](const ReportContext& c) { return closingStockOf(c.db, c.request, c.memo); };
    auto grouped = [](const ReportContext& c) { return ungroupedRefusal(ungroupedAccounts(c.db)); };
    std::vector<ReportDefinition> out;

    ReportDefinition trbl;
    trbl.code = QStringLiteral("TRBL");
    // layout gives the default options' layout, while layoutFor follows the options of the
    // request.
    trbl.layout = [] { return trialBalanceLayout({}); };
    trbl.layoutFor = [](const ReportContext& c) {
        return trialBalanceLayout(c.request.statements);
    };
    trbl.rows = [=](const ReportContext& c) {
        return trialBalanceRowsOf(*statementFigures(c), c.company.Op_Date, asOn(c),
                                  c.request.statements, stock(c));
    };
    trbl.formulas = [=](const ReportContext& c, Formulas& f) {
        const FinalStatementOptions& o = c.request.statements;
        f.Title = QStringLiteral("TRIAL BALANCE AS ON ") + dmy(asOn(c));
        // Flgy and gRt both carry the group-wise choice. Op_Date is passed in "yyyy,MM,dd" form.
        f.values = {{"Flgy", o.groupWise ? "Y" : "N"},
                    {"gRt", o.groupWise ? "Y" : "N"},
                    {"Cl_Value", stock(c).toString(2)},
                    {"Op_Date", c.company.Op_Date.toString("yyyy,MM,dd")}};
    };
    out.push_back(trbl);

    ReportDefinition trad;
    trad.code = QStringLiteral("TRAD");
    trad.check = grouped;
    trad.layout = [] { return statementLayout("TRAD", "Debit", "Credit"); };
    trad.rows = [=](const ReportContext& c) {
        return tradingRowsOf(*statementFigures(c), c.company.Op_Date, asOn(c), stock(c));
    };
    trad.formulas = [=](const ReportContext& c, Formulas& f) {
        const FinalTotals t = finalTotals(statementFigures(c)->accounts, stock(c));
        f.Title = QStringLiteral("Trading Account For The Year Ended ") + dmy(asOn(c));
        f.values = {{"Cl_Amt", t.closingStock.toString(2)}, {"Gross_Amt", t.gross().toString(2)}};
    };
    out.push_back(trad);

    ReportDefinition pandl;
    pandl.code = QStringLiteral("PANDL");
    pandl.check = grouped;
    pandl.layout = [] { return statementLayout("PANDL", "Expenses (Debit)", "Income (Credit)"); };
    pandl.rows = [=](const ReportContext& c) {
        return profitAndLossRowsOf(*statementFigures(c), c.company.Op_Date, asOn(c), stock(c));
    };
    pandl.formulas = [=](const ReportContext& c, Formulas& f) {
        const FinalTotals t = finalTotals(statementFigures(c)->accounts, stock(c));
        f.Title = QStringLiteral("Profit & Loss Account For The Year Ended ") + dmy(asOn(c));
        f.values = {{"Gross_Amt", t.gross().toString(2)}, {"Net_Amt", t.net().toString(2)}};
    };
    out.push_back(pandl);

    ReportDefinition blsht;
    blsht.code = QStringLiteral("BLSHT");
    blsht.check = [grouped](const ReportContext& c) {
        // The checks run in order: ungrouped accounts first, then partner accounts that do not
        // exist (the focus is the MSF1 grid), then the total of the shares.
        if (const data::Refusal r = grouped(c); r.refused()) return r;
        for (const ProfitShare& share : c.request.statements.shares)
            if (share.Code_Ac != 0 && !accountByCode(c.db, share.Code_Ac))
                return data::Refusal::invalid(
                    QStringLiteral("Account %1 Not Found").arg(share.Code_Ac), "MSF1");
        return checkProfitShares(c.request.statements.shares);
    };
    blsht.textFor = [](const ReportContext& c) { return c.request.statements.tShape; };
    blsht.text = [=](const ReportContext& c) {
        // The copy count is used only when printing; other destinations always get a single copy.
        const int copies = c.request.destination == Destination::Printer ? c.request.copies : 1;
        return tShapeStatementsOf(*statementFigures(c), c.company.Co_Name, c.company.Co_Add1,
                                  c.company.Co_Add2, c.company.Op_Date, asOn(c), stock(c), copies);
    };
    blsht.layout = [] { return statementLayout("BLSHT", "Liabilities", "Assets"); };
    blsht.rows = [=](const ReportContext& c) {
        return balanceSheetRowsOf(*statementFigures(c), asOn(c), stock(c));
    };
    blsht.formulas = [=](const ReportContext& c, Formulas& f) {
        f.Title = QStringLiteral("BALANCESHEET AS ON ") + dmy(asOn(c));
        f.values = {{"Cl_Value", stock(c).toString(2)}};
    };
    out.push_back(blsht);

    ReportDefinition sched;
    sched.code = QStringLiteral("SCHED");
    sched.layout = scheduleLayout;
    // Both schedule bounds must be entered; each refusal points at its own field.
    sched.check = [](const ReportContext& c) {
        const FinalStatementOptions& o = c.request.statements;
        if (o.scheduleFrom.trimmed().isEmpty())
            return data::Refusal::invalid(kEnterFromSchedule, QStringLiteral("TxtFSched"));
        if (o.scheduleTo.trimmed().isEmpty())
            return data::Refusal::invalid(kEnterToSchedule, QStringLiteral("TxttoSched"));
        return data::Refusal();
    };
    sched.rows = [=](const ReportContext& c) {
        return scheduleRows(c.db, c.request.Co_Code, c.company.Op_Date, asOn(c),
                            c.request.statements.scheduleFrom, c.request.statements.scheduleTo);
    };
    sched.formulas = [=](const ReportContext& c, Formulas& f) {
        f.Title = QStringLiteral("Schedule Report For ") + dmy(asOn(c));
    };
    out.push_back(sched);
    return out;
}

}  // namespace quill::reports
