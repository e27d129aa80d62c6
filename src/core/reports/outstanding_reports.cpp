/*
 * Defines the outstanding family of reports: the OUTSTAND variants, the combined receivables
 * across companies, credit limits, companywise balances and account confirmation, with the
 * interest reports appended. Bill reports first build a BillSelection for the variant. readBills
 * then reads bills from the FIFO settlement, LOUT_DATA or Ledr_OpBl through one shared filter.
 * billRows sorts them by the report's order and works out days and ageing slots, and billLayout
 * lays them out. Balance reports aggregate the ledger per account in balanceRows and lay out
 * through balanceLayout. Each ReportDefinition's lambdas capture their variant and read the
 * request at run time.
 */
#include "reports/outstanding_reports.h"

#include <QHash>
#include <algorithm>
#include <map>

#include "reports/amount_widths.h"
#include "reports/interest_report.h"
#include "reports/outstanding_fifo.h"
#include "reports/report_definitions.h"

namespace quill::reports {

namespace {

using data::Money;

QString dmy(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// A trimmed Fifo flag of "Y" in any case makes receivables settle first in, first out instead of
// being read from LOUT_DATA.
bool fifoCompany(const ReportContext& c) {
    return c.company.Fifo.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

// The second choice of a request: its own, or the first of its list.
QString choiceOf(const ReportRequest& r) {
    const QStringList choices = outstandingChoices(r.code, effectiveVariant(r));
    if (r.outstanding.type.isEmpty()) return choices.isEmpty() ? QString() : choices.front();
    return r.outstanding.type;
}

// Either box typed counts as a range. An empty from reads as 0 and an empty to as the largest
// qint64, so one end can stay open. A text that is not a number reads as 0.
bool codeRangeGiven(const ReportRequest& r) {
    return !r.codeFrom.trimmed().isEmpty() || !r.codeTo.trimmed().isEmpty();
}
qint64 codeFrom(const ReportRequest& r) {
    return r.codeFrom.trimmed().isEmpty() ? 0 : r.codeFrom.trimmed().toLongLong();
}
qint64 codeTo(const ReportRequest& r) {
    return r.codeTo.trimmed().isEmpty() ? std::numeric_limits<qint64>::max()
                                        : r.codeTo.trimmed().toLongLong();
}

// Example: name "ABC " and city "Pune" give "ABC, Pune". An empty city gives the name alone.
QString partyHeading(const QString& name, const QString& city) {
    return city.trimmed().isEmpty() ? name.trimmed() : name.trimmed() + ", " + city.trimmed();
}

// ---- Bills: the outstanding rows of every receivable and payable variant -------------------

enum class Source {
    Fifo,         // this run's settled bills (OutStd)
    Ledger,       // LOUT_DATA, bill-wise rows of the ledger
    PayableOpBl,  // Ledr_OpBl, the payable ageing
};

enum class DateField { Bill, Due };

// Which bills a variant lists and how it ages them.
struct BillSelection {
    // Only receivable reports of a FIFO company use Fifo. Agening payable reads Ledr_OpBl, and
    // every other case reads the ledger.
    Source source = Source::Fifo;
    int Co_Code = 0;    // 0: every company
    int partyType = 2;  // Ac_Type of the parties (0: any)
    bool partyRange = false;
    bool brokerRange = false;
    // Set by the combined date reports when Broker is off: only bills without a broker are kept.
    bool brokerZeroOnly = false;
    DateField dateField = DateField::Bill;
    QDate from;   // invalid: no lower bound
    QDate to;     // the upper bound of the chosen date
    QDate ageAt;  // days are counted to this date
    DateField ageFrom = DateField::Bill;
    bool payable = false;  // amounts shown with a credit positive
    // The upper day limits of the first five ageing slots; anything beyond the fifth goes to
    // Slot6.
    std::array<int, 5> limits{};
    // When false, all six slot values are written as zero.
    bool ageSlots = false;
};

// The order of these names must match the values billRows appends for each row.
const QStringList kBillFields = {"Co_Code",  "Company", "Code_Ac",   "Party",    "Bk_Code",
                                 "Broker",   "Bill_No", "Bill_Date", "Due_Date", "Bill_Amt",
                                 "Pend_Amt", "Days",    "Slot1",     "Slot2",    "Slot3",
                                 "Slot4",    "Slot5",   "Slot6"};

struct BillLine {
    int Co_Code = 0;
    QString company;
    qint64 party = 0;
    QString partyName;
    qint64 broker = 0;
    QString brokerName;
    QString billNo;
    // FIFO bills leave this at 0, so their ties are broken by bill number.
    qint64 serial = 0;
    QDate billDate;
    QDate dueDate;
    Money billAmt;
    Money pendAmt;
};

std::vector<BillLine> readBills(const ReportContext& c, const BillSelection& s,
                                const std::vector<SettledBill>& settled) {
    const ReportRequest& r = c.request;
    std::vector<BillLine> out;
    // The checks every bill passes, whatever its source.
    auto keep = [&](BillLine&& b) {
        // Ledger and opening-balance rows with nothing pending are dropped. FIFO bills skip this
        // test, because settlement keeps only bills with something left.
        if (s.source != Source::Fifo && b.pendAmt.isZero()) return;
        // The code range is read as broker codes here, not party codes.
        if (s.brokerRange && codeRangeGiven(r) && (b.broker < codeFrom(r) || b.broker > codeTo(r)))
            return;
        if (s.brokerZeroOnly && b.broker != 0) return;
        // from and to bound whichever date the variant selects on: the bill date or the due date.
        const QDate d = s.dateField == DateField::Bill ? b.billDate : b.dueDate;
        if (s.from.isValid() && d < s.from) return;
        if (s.to.isValid() && d > s.to) return;
        out.push_back(std::move(b));
    };
    if (s.source == Source::Fifo) {
        // The settled bills with their party's, broker's and company's names, as the other
        // sources join them: a party that is no account, of another type (when one is asked)
        // or outside the code range is left out; in company and party order.
        // Each account's names as a bill shows them, made once, not once a bill.
        struct Account {
            QString heading;   // as a party: the name and city
            QString name;      // as a broker
            // A null Ac_Type becomes -1, so such an account matches no asked party type.
            qint64 type = -1;  // no type matches none
        };
        // All accounts are loaded once so each bill can look up its party and broker names in
        // memory.
        std::map<qint64, Account> accounts;
        c.db.read("SELECT Code_Ac, Ac_Name, City, Ac_Type FROM Acct_Mast", {},
                  [&](const data::Row& row) {
                      const QString name = row.text(1);
                      accounts[row.integer(0)] = {partyHeading(name, row.text(2)), name.trimmed(),
                                                  row.isNull(3) ? -1 : row.integer(3)};
                  });
        std::map<qint64, QString> companies;
        c.db.read("SELECT Co_Code, MAX(Co_Name) FROM Comp_Mast GROUP BY Co_Code", {},
                  [&](const data::Row& row) { companies[row.integer(0)] = row.text(1).trimmed(); });
        const bool range = s.partyRange && codeRangeGiven(r);
        std::vector<const SettledBill*> chosen;
        for (const SettledBill& b : settled) {
            const auto a = accounts.find(b.party);
            if (a == accounts.end()) continue;
            if (s.partyType > 0 && a->second.type != s.partyType) continue;
            if (range && (b.party < codeFrom(r) || b.party > codeTo(r))) continue;
            chosen.push_back(&b);
        }
        // A stable sort keeps the settlement's date and serial order within each party.
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](const SettledBill* x, const SettledBill* y) {
                             if (x->Co_Code != y->Co_Code) return x->Co_Code < y->Co_Code;
                             return x->party < y->party;
                         });
        const QString withoutBroker = QStringLiteral("WITHOUT BROKER");
        for (const SettledBill* p : chosen) {
            // The party is in the map, because bills with unknown parties were skipped above.
            const Account& party = accounts[p->party];
            BillLine b;
            b.Co_Code = p->Co_Code;
            const auto company = companies.find(p->Co_Code);
            b.company = company == companies.end() ? QString() : company->second;
            b.party = p->party;
            b.partyName = party.heading;
            b.broker = p->broker;
            // Broker 0 is shown as WITHOUT BROKER. A broker code with no account gets an empty
            // name.
            if (b.broker == 0) {
                b.brokerName = withoutBroker;
            } else {
                const auto broker = accounts.find(b.broker);
                b.brokerName = broker == accounts.end() ? QString() : broker->second.name;
            }
            b.billNo = p->billNo.trimmed();
            b.billDate = p->billDate;
            b.dueDate = p->dueDate;
            b.billAmt = p->amount;
            b.pendAmt = p->pending;
            keep(std::move(b));
        }
        return out;
    }
    QString sql;
    QVariantList params;
    const QString names =
        "JOIN Acct_Mast A ON A.Code_Ac = B.Code_Ac "
        "LEFT JOIN (SELECT Co_Code AS CC, MAX(Co_Name) AS Co_Name FROM Comp_Mast GROUP BY "
        "Co_Code) C ON C.CC = B.Co_Code ";
    {
        // A ledger row: its amount (a debit positive) pending in full, due after its credit
        // days; a sales row names its bill's broker.
        const QString table = s.source == Source::Ledger ? "LOUT_DATA" : "Ledr_OpBl";
        // Ledr_OpBl amounts are negated products of amount and sign, so a debit is positive as in
        // LOUT_DATA. The same expression fills both amounts, so a bill is pending in full.
        const QString amount = s.source == Source::Ledger ? "B.Out_Amt" : "-(B.Amt * B.Sign)";
        // Only sales rows (Type 4) join their Sales bill to get a broker. Other rows get 0.
        sql =
            "SELECT B.Co_Code, C.Co_Name, B.Code_Ac, A.Ac_Name, A.City, "
            "COALESCE(S.BK_Code, 0), K.Ac_Name, B.Vch, B.Vch_No, B.Vch_Date, B.Cr_Days, " +
            amount + ", " + amount + " FROM " + table + " B " + names +
            "LEFT JOIN Sales S ON B.Type = 4 AND S.Co_Code = B.Co_Code AND "
            "S.Co_Year = B.Co_Year AND S.Vch = B.Vch "
            "LEFT JOIN Acct_Mast K ON K.Code_Ac = S.BK_Code "
            "WHERE B.Vch_Date <= ?";
        // Due dates are computed below from Cr_Days and cannot be bounded in SQL. On due date, the
        // query therefore reads up to the company's closing date, and keep applies the due-date
        // bounds afterwards.
        params << data::dateValue(s.dateField == DateField::Bill ? s.to : c.company.Cl_Date);
        if (s.Co_Code > 0) {
            sql += " AND B.Co_Code = ?";
            params << s.Co_Code;
        }
    }
    if (s.partyType > 0) {
        sql += " AND A.Ac_Type = ?";
        params << s.partyType;
    }
    if (s.partyRange && codeRangeGiven(r)) {
        sql += " AND B.Code_Ac BETWEEN ? AND ?";
        params << codeFrom(r) << codeTo(r);
    }
    sql += " ORDER BY B.Co_Code, B.Code_Ac";

    c.db.read(sql, params, [&](const data::Row& row) {
        BillLine b;
        b.Co_Code = int(row.integer(0));
        b.company = row.text(1).trimmed();
        b.party = row.integer(2);
        b.partyName = partyHeading(row.text(3), row.text(4));
        b.broker = row.integer(5);  // no broker is 0
        b.brokerName = b.broker == 0 ? QStringLiteral("WITHOUT BROKER") : row.text(6).trimmed();
        b.billNo = row.text(7).trimmed();
        b.serial = row.integer(8);
        b.billDate = data::toDate(row.value(9));
        // The due date is the bill date plus the account's credit days in the row.
        b.dueDate = b.billDate.addDays(row.integer(10));
        b.billAmt = row.money(11);
        b.pendAmt = row.money(12);
        // Payable reports negate both amounts, so a credit bill shows positive.
        if (s.payable) {
            b.billAmt = -b.billAmt;
            b.pendAmt = -b.pendAmt;
        }
        keep(std::move(b));
    });
    return out;
}

// Returns the bills of the selection sorted by the fields in order. Remaining ties go by bill
// date, serial and bill number. Each row gets its days to ageAt and, for ageing, its pending
// amount in one of six slots.
RowSet billRows(const ReportContext& c, const BillSelection& s,
                const std::vector<SettledBill>& settled, const QStringList& order) {
    std::vector<BillLine> bills = readBills(c, s, settled);
    // The order's fields, looked up once: the comparison below runs some n log n times.
    enum class Key { CoCode, Party, CodeAc, BkCode, BillDate, DueDate, None };
    std::vector<Key> keys;
    for (const QString& f : order)
        keys.push_back(f == "Co_Code"     ? Key::CoCode
                       : f == "Party"     ? Key::Party
                       : f == "Code_Ac"   ? Key::CodeAc
                       : f == "Bk_Code"   ? Key::BkCode
                       : f == "Bill_Date" ? Key::BillDate
                       : f == "Due_Date"  ? Key::DueDate
                                          : Key::None);
    // -1, 0 or 1 as a is before, with or after b by one field.
    auto compare = [](const BillLine& a, const BillLine& b, Key k) -> int {
        auto three = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
        switch (k) {
            case Key::CoCode:
                return three(a.Co_Code, b.Co_Code);
            case Key::Party:
                return three(a.partyName, b.partyName);
            case Key::CodeAc:
                return three(a.party, b.party);
            case Key::BkCode:
                return three(a.broker, b.broker);
            case Key::BillDate:
                return three(a.billDate, b.billDate);
            case Key::DueDate:
                return three(a.dueDate, b.dueDate);
            case Key::None:
                return 0;
        }
        return 0;
    };
    // The bills are sorted as places in `bills`, not moved; a party's name is compared as its
    // place among the names (the same order, without comparing the texts each time).
    std::vector<int> nameRank;
    // Ranks are built only when Party is an order key. Example: names B, A, B give ranks 1, 0, 1,
    // so integer comparison keeps the order of the texts.
    if (std::find(keys.begin(), keys.end(), Key::Party) != keys.end()) {
        std::vector<QString> names;
        QHash<QString, int> seen;
        for (const BillLine& b : bills)
            if (!seen.contains(b.partyName)) {
                seen.insert(b.partyName, 0);
                names.push_back(b.partyName);
            }
        std::sort(names.begin(), names.end());
        for (size_t i = 0; i < names.size(); ++i) seen[names[i]] = int(i);
        nameRank.reserve(bills.size());
        for (const BillLine& b : bills) nameRank.push_back(seen.value(b.partyName));
    }
    // Positions 0..n-1 are sorted, leaving the bills in place.
    std::vector<int> sorted(bills.size());
    for (size_t i = 0; i < sorted.size(); ++i) sorted[i] = int(i);
    std::stable_sort(sorted.begin(), sorted.end(), [&](int x, int y) {
        const BillLine& a = bills[size_t(x)];
        const BillLine& b = bills[size_t(y)];
        for (const Key k : keys) {
            const int c = k == Key::Party ? (nameRank[size_t(x)] < nameRank[size_t(y)]   ? -1
                                             : nameRank[size_t(y)] < nameRank[size_t(x)] ? 1
                                                                                         : 0)
                                          : compare(a, b, k);
            if (c != 0) return c < 0;
        }
        if (a.billDate != b.billDate) return a.billDate < b.billDate;
        if (a.serial != b.serial) return a.serial < b.serial;
        return a.billNo < b.billNo;
    });
    RowSet set;
    set.fields = kBillFields;
    set.rows.reserve(bills.size());
    for (const int at : sorted) {
        const BillLine& b = bills[size_t(at)];
        // Days are counted from the bill or due date to ageAt. A date after ageAt gives negative
        // days.
        const QDate from = s.ageFrom == DateField::Bill ? b.billDate : b.dueDate;
        const qint64 days = from.daysTo(s.ageAt);
        std::vector<Value> values;
        values.reserve(size_t(kBillFields.size()));
        values.insert(values.end(),
                      {Value::count(b.Co_Code), Value::text(b.company), Value::count(b.party),
                       Value::text(b.partyName), Value::count(b.broker), Value::text(b.brokerName),
                       Value::text(b.billNo), Value::date(b.billDate), Value::date(b.dueDate),
                       Value::money(b.billAmt), Value::money(b.pendAmt), Value::count(days)});
        // Example with limits 30, 60, 90, 120, 150: 45 days goes to slot 1 (Slot2), 200 days falls
        // past every limit and stays in slot 5 (Slot6), and negative days go to slot 0.
        int slot = 5;
        for (int i = 0; i < 5; ++i) {
            if (days <= s.limits[size_t(i)]) {
                slot = i;
                break;
            }
        }
        for (int i = 0; i < 6; ++i)
            values.push_back(Value::money(s.ageSlots && i == slot ? b.pendAmt : Money()));
        // Both the row and its group open the party's account up to the ageing date.
        set.add(std::move(values), RowLink::account(b.party, QDate(), s.ageAt)).groupLink =
            RowLink::account(b.party, QDate(), s.ageAt);
    }
    return set;
}

// ---- Layouts ---------------------------------------------------------------------------------

Column money(const char* field, const char* caption, int width = kAmountWidth) {
    Column c{QLatin1String(field), QLatin1String(caption), width, Align::Right};
    c.total = true;
    return c;
}
Column date(const char* field, const char* caption) {
    return Column{QLatin1String(field), QLatin1String(caption), 10, Align::Left};
}
Column text(const char* field, const char* caption, int width) {
    return Column{QLatin1String(field), QLatin1String(caption), width, Align::Left};
}
Column count(const char* field, const char* caption, int width = 5) {
    Column c{QLatin1String(field), QLatin1String(caption), width, Align::Right};
    c.decimals = 0;
    return c;
}
GroupLevel group(const char* key, const char* heading, const char* caption) {
    GroupLevel g;
    g.keyField = QLatin1String(key);
    g.headingField = QLatin1String(heading);
    g.caption = QLatin1String(caption);
    g.totalLabel = QStringLiteral("Total");
    return g;
}

// byCompany adds an outer group per company. The ageing choice uses limits for the slot captions;
// other choices ignore them.
Layout billLayout(const QString& code, const QString& variant, const QString& choice,
                  const std::array<int, 5>& limits, bool byCompany) {
    Layout l;
    l.code = code;
    l.variant = variant;
    l.labelColumn = 1;
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.linesPerPage = 60;
    if (byCompany) l.groups.push_back(group("Co_Code", "Company", "Company"));
    if (choice == "Agening") {
        l.groups.push_back(group("Code_Ac", "Party", "Party"));
        l.columns = {text("Bill_No", "Bill No.", 10), date("Bill_Date", "Bill Date"),
                     date("Due_Date", "Due Date"), count("Days", "Days"),
                     money("Pend_Amt", "Pending")};
        // Captions run from one past the previous limit. With the default limits they read 0-30,
        // 31-60, 61-90, 91-120, 121-150, then Above 150.
        int previous = 0;
        for (int i = 0; i < 5; ++i) {
            Column c = money("", "");
            c.field = QStringLiteral("Slot%1").arg(i + 1);
            c.caption = QStringLiteral("%1-%2")
                            .arg(previous == 0 ? 0 : previous + 1)
                            .arg(limits[size_t(i)]);
            c.blankZero = true;
            l.columns.push_back(c);
            previous = limits[size_t(i)];
        }
        Column above = money("Slot6", "");
        above.caption = QStringLiteral("Above %1").arg(limits[4]);
        above.blankZero = true;
        l.columns.push_back(above);
        l.landscape = true;
        l.labelColumn = 0;
        return l;
    }
    if (choice == "Partywise" || choice == "Garden") {
        l.groups.push_back(group("Code_Ac", "Party", "Party"));
        l.columns = {text("Bill_No", "Bill No.", 10), date("Bill_Date", "Bill Date"),
                     date("Due_Date", "Due Date"),    money("Bill_Amt", "Bill Amount"),
                     money("Pend_Amt", "Pending"),    count("Days", "Days")};
        l.labelColumn = 0;
        return l;
    }
    if (choice == "Brokerwise") {
        l.groups.push_back(group("Bk_Code", "Broker", "Broker"));
    }
    // Due, which only the combined due-date reports pass, is laid out as Promptwise: the due date
    // leads and the bill date moves to the fourth column.
    const bool prompt = choice == "Promptwise" || choice == "Due";
    l.columns = {prompt ? date("Due_Date", "Due Date") : date("Bill_Date", "Bill Date"),
                 text("Bill_No", "Bill No.", 10),
                 text("Party", "Party", 30),
                 prompt ? date("Bill_Date", "Bill Date") : date("Due_Date", "Due Date"),
                 money("Bill_Amt", "Bill Amount"),
                 money("Pend_Amt", "Pending"),
                 count("Days", "Days")};
    l.labelColumn = 2;
    return l;
}

// ---- OUTSTAND ----------------------------------------------------------------------------------

// The dates a variant of the outstanding report runs on: its as-on date (the from-date of
// the form) or its range.
bool asOnChoice(const QString& choice) {
    return choice == "Partywise" || choice == "Garden" || choice == "Agening";
}

// Party types: receivable reads Ac_Type 2, payable 3, and Garden 4. Days are counted to the upper
// bound of the report's dates.
BillSelection outstandSelection(const ReportContext& c, const QString& variant,
                                const QString& choice, bool fifo) {
    const ReportRequest& r = c.request;
    BillSelection s;
    s.Co_Code = r.Co_Code;
    s.limits = r.outstanding.dueDays;
    const bool receivable = variant == "Receivable";
    s.payable = !receivable;
    s.source = receivable && fifo ? Source::Fifo : Source::Ledger;
    s.partyType = receivable ? 2 : (choice == "Garden" ? 4 : 3);
    s.to = asOnChoice(choice) ? r.fromDate : r.toDate;
    s.from = asOnChoice(choice) ? QDate() : r.fromDate;
    s.ageAt = s.to;
    s.ageFrom = DateField::Bill;
    if (choice == "Partywise" || choice == "Garden") s.partyRange = true;
    // Prompt-wise reports age from the due date but select on the bill date.
    if (choice == "Promptwise") {
        s.ageFrom = DateField::Due;
        if (!receivable || fifo) s.dateField = DateField::Bill;
    }
    if (choice == "Brokerwise") {
        s.brokerRange = true;
        if (!receivable) s.partyType = 3;
    }
    // Ageing selects and ages on the date chosen in Cmb_Dateon ('B' bill date, otherwise due date)
    // and fills the slots.
    if (choice == "Agening") {
        s.partyRange = true;
        s.ageSlots = true;
        s.dateField = r.outstanding.dateOn == QLatin1Char('B') ? DateField::Bill : DateField::Due;
        s.ageFrom = s.dateField;
        if (!receivable) s.source = Source::PayableOpBl;
    }
    return s;
}

QString outstandTitle(const ReportContext& c, const QString& variant, const QString& choice) {
    const ReportRequest& r = c.request;
    const QString from = dmy(r.fromDate);
    const QString to = dmy(r.toDate);
    if (variant == "General") return "Oustanding Report From " + from + " To " + to;
    const QString side = variant == "Receivable" ? "Receivable" : "Payable";
    if (choice == "Datewise")
        return side + " Outstanding Report (Date Wise) From " + from + " TO " + to;
    if (choice == "Promptwise")
        return side + " Outstanding Report (Prompt Wise) From " + from + " TO " + to;
    if (choice == "Brokerwise")
        return "Receivable Outstanding Report (Broker Wise) From " + from + " TO " + to;
    if (choice == "Garden") return "Consignment Payable As On " + from;
    if (choice == "Partywise")
        return variant == "Receivable"
                   ? "Receivable Outstanding Report (Party Wise) As On " + from
                   : "Payable Outstanding Report (Party Wise) From " + from + " TO " + to;
    return side + " Outstanding Report (Agening Wise) As On " +
           r.fromDate.toString(QStringLiteral("dd-MM-yyyy"));
}

// Sends the five limits as Day_1..Day_5, the above-caption, the as-on date as yyyy,MM,dd and the
// date-on letter as layout values.
void ageingValues(const ReportContext& c, Formulas& f) {
    const auto& limits = c.request.outstanding.dueDays;
    for (int i = 0; i < 5; ++i)
        f.values.append({QStringLiteral("Day_%1").arg(i + 1), QString::number(limits[size_t(i)])});
    f.values.append({"Abv_Day", " Above " + QString::number(limits[4])});
    f.values.append({"AS_On", c.request.fromDate.toString("yyyy,MM,dd")});
    f.values.append({"On_Date", QString(c.request.outstanding.dateOn)});
}

// General balances: opening before the from-date, debits and credits of the period and the
// closing balance of each account of the company (a debit positive).
RowSet balanceRows(const ReportContext& c, const QDate& from, const QDate& to, int Co_Code,
                   const QString& accountFilter, const QVariantList& filterParams,
                   bool perCompany) {
    // Sign 1 rows are credits and Sign -1 rows debits. The first sum nets everything before from,
    // and the other two split the period up to to. accountFilter and its params are appended after
    // the company test, so their placeholders follow in order.
    QString sql =
        "SELECT L.Co_Code, C.Co_Name, A.Code_Ac, A.Ac_Name, A.City, A.\"limit\", "
        "SUM(CASE WHEN L.Vch_Date < ? THEN L.Amt * L.Sign ELSE 0 END), "
        "SUM(CASE WHEN L.Vch_Date >= ? AND L.Sign = -1 THEN L.Amt ELSE 0 END), "
        "SUM(CASE WHEN L.Vch_Date >= ? AND L.Sign = 1 THEN L.Amt ELSE 0 END) "
        "FROM Ledr_Data L JOIN Acct_Mast A ON A.Code_Ac = L.Code_Ac "
        "LEFT JOIN (SELECT Co_Code AS CC, MAX(Co_Name) AS Co_Name FROM Comp_Mast GROUP BY "
        "Co_Code) C ON C.CC = L.Co_Code "
        "WHERE L.Vch_Date <= ?";
    QVariantList params{data::dateValue(from), data::dateValue(from), data::dateValue(from),
                        data::dateValue(to)};
    if (Co_Code > 0) {
        sql += " AND L.Co_Code = ?";
        params << Co_Code;
    }
    sql += accountFilter;
    params += filterParams;
    sql += " GROUP BY L.Co_Code, C.Co_Name, A.Code_Ac, A.Ac_Name, A.City, A.\"limit\"";
    // perCompany groups each account's companies together, for layouts that total an account
    // across companies.
    sql += perCompany ? " ORDER BY A.Code_Ac, L.Co_Code" : " ORDER BY L.Co_Code, A.Code_Ac";
    RowSet set;
    set.fields = {"Co_Code", "Company", "Code_Ac", "Account", "Limit",
                  "Opening", "Debit",   "Credit",  "Closing"};
    for (const QSqlRecord& r : c.db.rows(sql, params)) {
        // The net before from is negated so a debit is positive. Example: a net of -500 gives
        // opening 500; with debits 200 and credits 300 the closing is 400.
        const Money opening = -Money::fromVariant(r.value(6));
        const Money debit = Money::fromVariant(r.value(7));
        const Money credit = Money::fromVariant(r.value(8));
        const qint64 code = data::toInt(r.value(2));
        ReportRow& row = set.add(
            {Value::count(data::toInt(r.value(0))), Value::text(data::text(r.value(1)).trimmed()),
             Value::count(code),
             Value::text(partyHeading(data::text(r.value(3)), data::text(r.value(4)))),
             Value::money(Money::fromVariant(r.value(5))), Value::money(opening),
             Value::money(debit), Value::money(credit), Value::money(opening + debit - credit)},
            RowLink::account(code, from, to));
        row.groupLink = RowLink::account(code, from, to);
    }
    return set;
}

Column drCr(const char* field, const char* caption) {
    Column c = money(field, caption, kDrCrAmountWidth);
    c.drCr = true;
    return c;
}

Layout balanceLayout(const QString& code, const QString& variant, bool perCompany) {
    Layout l;
    l.code = code;
    l.variant = variant;
    l.linesPerPage = 60;
    if (perCompany) {
        l.groups.push_back(group("Code_Ac", "Account", "Account"));
        l.columns = {text("Company", "Company", 30), drCr("Opening", "Opening"),
                     money("Debit", "Debit"), money("Credit", "Credit"),
                     drCr("Closing", "Closing")};
        l.labelColumn = 0;
    } else {
        l.columns = {count("Code_Ac", "Code", 6), text("Account", "Account", 34),
                     drCr("Opening", "Opening"),  money("Debit", "Debit"),
                     money("Credit", "Credit"),   drCr("Closing", "Closing")};
        l.labelColumn = 1;
    }
    l.reportTotalLabel = QStringLiteral("Grand Total");
    return l;
}

// The accounts of an "All", "Type" or "Select" choice.
QString accountChoiceFilter(const ReportRequest& r, QVariantList& params) {
    // An empty type means All, which adds no filter. Select uses codeFrom and codeTo, so an empty
    // box leaves that end open.
    const QString choice =
        r.outstanding.type.isEmpty() ? QStringLiteral("All") : r.outstanding.type;
    if (choice == "Type") {
        params << r.accountType;
        return " AND A.Ac_Type = ?";
    }
    if (choice == "Select") {
        params << codeFrom(r) << codeTo(r);
        return " AND A.Code_Ac BETWEEN ? AND ?";
    }
    return {};
}

ReportDefinition outstandVariant(const QString& variant) {
    ReportDefinition d;
    d.code = QStringLiteral("OUTSTAND");
    d.variant = variant;
    // The static layout falls back to Datewise with the default limits. layoutFor builds the
    // layout from the actual request.
    d.layout = [variant] {
        return billLayout("OUTSTAND", variant, "Datewise", {30, 60, 90, 120, 150}, false);
    };
    d.layoutFor = [variant](const ReportContext& c) {
        if (variant == "General") return balanceLayout("OUTSTAND", variant, false);
        return billLayout("OUTSTAND", variant, choiceOf(c.request), c.request.outstanding.dueDays,
                          false);
    };
    d.rows = [variant](const ReportContext& c) {
        const ReportRequest& r = c.request;
        if (variant == "General") {
            QVariantList params;
            const QString filter = accountChoiceFilter(r, params);
            return balanceRows(c, r.fromDate, r.toDate, r.Co_Code, filter, params, false);
        }
        const QString choice = choiceOf(r);
        const bool fifo = variant == "Receivable" && fifoCompany(c);
        const BillSelection s = outstandSelection(c, variant, choice, fifo);
        QStringList order;
        // Party-grouped choices sort by name and then code, so two parties with the same name stay
        // apart.
        if (choice == "Partywise" || choice == "Garden" || choice == "Agening")
            order = {"Party", "Code_Ac"};
        else if (choice == "Brokerwise")
            order = {"Bk_Code", "Bill_Date"};
        else if (choice == "Promptwise")
            order = {"Due_Date"};
        else
            order = {"Bill_Date"};
        // Without FIFO, readBills reads the ledger and ignores the empty settlement.
        if (!fifo) return billRows(c, s, {}, order);
        // Settled with the payments up to the report's own last date: the as-on date of an
        // as-on variant, the to-date of a range.
        return billRows(c, s, settledReceivables(c.db, r.Co_Code, s.to), order);
    };
    d.formulas = [variant](const ReportContext& c, Formulas& f) {
        const QString choice = choiceOf(c.request);
        f.Title = outstandTitle(c, variant, choice);
        if (choice == "Promptwise")
            f.values.append({"Tdate", c.request.toDate.toString("yyyy,MM,dd")});
        if (choice == "Agening") ageingValues(c, f);
    };
    return d;
}

// ---- Combined receivables ----------------------------------------------------------------------

ReportDefinition combined(const char* code, const char* title, bool dueDates, bool brokers) {
    ReportDefinition d;
    d.code = QLatin1String(code);
    // The combined reports pass Due, Brokerwise or Datewise, so billLayout gives the broker group
    // or, with byCompany, the company group.
    const QString choice = brokers ? "Brokerwise" : (dueDates ? "Due" : "Datewise");
    d.layout = [code, choice, brokers] {
        return billLayout(QLatin1String(code), QString(), choice, {}, !brokers);
    };
    // Receivable parties of every company. With brokers on a FIFO company there is no lower date
    // bound, so every unpaid bill up to the to-date is listed.
    d.rows = [dueDates, brokers](const ReportContext& c) {
        const ReportRequest& r = c.request;
        const bool fifo = fifoCompany(c);
        BillSelection s;
        s.source = fifo ? Source::Fifo : Source::Ledger;
        s.Co_Code = 0;
        s.partyType = 2;
        s.dateField = dueDates ? DateField::Due : DateField::Bill;
        s.ageFrom = s.dateField;
        s.to = r.toDate;
        s.ageAt = r.toDate;
        if (brokers) {
            s.brokerRange = true;
            if (!fifo) s.from = r.fromDate;
        } else {
            s.from = r.fromDate;
            // Without "Broker" only the bills without a broker.
            s.brokerZeroOnly = !r.outstanding.withBroker;
        }
        const QStringList order = brokers
                                      ? QStringList{"Bk_Code", dueDates ? "Due_Date" : "Bill_Date"}
                                      : QStringList{"Co_Code", dueDates ? "Due_Date" : "Bill_Date"};
        // The FIFO case settles every company with payments up to the to-date.
        if (!fifo) return billRows(c, s, {}, order);
        return billRows(c, s, settledReceivables(c.db, 0, r.toDate), order);
    };
    d.formulas = [title](const ReportContext& c, Formulas& f) {
        f.Title = QStringLiteral(" Outstanding Report (%1) From %2 TO %3")
                      .arg(QLatin1String(title), dmy(c.request.fromDate), dmy(c.request.toDate));
    };
    return d;
}

// ---- Credit limits and closing balances ----------------------------------------------------

// Balances per main party over every company: opening before the year's first date, the
// year's debits and credits and the closing balance as on the as-on date.
RowSet limitRows(const ReportContext& c, bool overOnly) {
    // Only LIMIT may restrict to one party. COVDTWISE always lists every party over its limit.
    const bool onePartyAllowed = c.request.code == QLatin1String("LIMIT");
    const ReportRequest& r = c.request;
    // Each ledger row counts toward its account's main party: Mcode when it is nonzero, otherwise
    // the account itself. Sums run from the company's first day to the as-on date, which is the
    // form's from-date.
    QString sql =
        "SELECT M.Code_Ac, M.Ac_Name, M.City, M.\"limit\", "
        "SUM(CASE WHEN L.Vch_Date < ? THEN L.Amt * L.Sign ELSE 0 END), "
        "SUM(CASE WHEN L.Vch_Date >= ? AND L.Sign = -1 THEN L.Amt ELSE 0 END), "
        "SUM(CASE WHEN L.Vch_Date >= ? AND L.Sign = 1 THEN L.Amt ELSE 0 END) "
        "FROM Ledr_Data L JOIN Acct_Mast A ON A.Code_Ac = L.Code_Ac "
        "JOIN Acct_Mast M ON M.Code_Ac = COALESCE(NULLIF(A.Mcode, 0), A.Code_Ac) "
        "WHERE L.Vch_Date <= ? AND M.Ac_Type = 2";
    const QVariant first = data::dateValue(c.company.Op_Date);
    QVariantList params{first, first, first, data::dateValue(r.fromDate)};
    // The over-limit report lists every party.
    if (onePartyAllowed && !r.outstanding.allParties) {
        sql += " AND M.Code_Ac = ?";
        params << r.account;
    }
    sql += " GROUP BY M.Code_Ac, M.Ac_Name, M.City, M.\"limit\" ORDER BY M.Ac_Name, M.Code_Ac";
    RowSet set;
    set.fields = {"Code_Ac", "Account", "Limit", "Opening", "Debit", "Credit", "Closing", "Excess"};
    for (const QSqlRecord& row : c.db.rows(sql, params)) {
        const Money limit = Money::fromVariant(row.value(3));
        const Money opening = -Money::fromVariant(row.value(4));
        const Money debit = Money::fromVariant(row.value(5));
        const Money credit = Money::fromVariant(row.value(6));
        const Money closing = opening + debit - credit;  // a debit positive
        // Over the limit: a debit balance beyond it.
        const bool over = closing > Money() && closing > limit;
        if (overOnly && !over) continue;
        const qint64 code = data::toInt(row.value(0));
        set.add(
            {Value::count(code),
             Value::text(partyHeading(data::text(row.value(1)), data::text(row.value(2)))),
             Value::money(limit), Value::money(opening), Value::money(debit), Value::money(credit),
             Value::money(closing), Value::money(over ? closing - limit : Money())},
            RowLink::account(code, c.company.Op_Date, r.fromDate));
    }
    return set;
}

Layout limitLayout(const char* code) {
    Layout l;
    l.code = QLatin1String(code);
    Column limit = money("Limit", "Credit Limit");
    limit.total = false;
    Column excess = money("Excess", "Over Limit");
    excess.blankZero = true;
    l.columns = {count("Code_Ac", "Code", 6),
                 text("Account", "Party", 30),
                 limit,
                 drCr("Opening", "Opening"),
                 money("Debit", "Debit"),
                 money("Credit", "Credit"),
                 drCr("Closing", "Closing"),
                 excess};
    l.labelColumn = 1;
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.landscape = true;
    return l;
}

ReportDefinition limitReport(const char* code, bool overOnly) {
    ReportDefinition d;
    d.code = QLatin1String(code);
    d.layout = [code] { return limitLayout(code); };
    d.rows = [overOnly](const ReportContext& c) {
        // COVDTWISE always filters. LIMIT filters only when Above Credit Limit is ticked.
        if (overOnly) return limitRows(c, true);
        return limitRows(c, c.request.outstanding.aboveLimit);
    };
    d.formulas = [overOnly](const ReportContext& c, Formulas& f) {
        f.Title = overOnly ? QStringLiteral("Credit Limit Over Report ")
                           : "Outstanding Report For " + dmy(c.request.fromDate);
    };
    return d;
}

ReportDefinition companyBalances(const char* code, int group, const char* title) {
    ReportDefinition d;
    d.code = QLatin1String(code);
    d.layout = [code] { return balanceLayout(QLatin1String(code), QString(), true); };
    // group 0 is COCLBAL: Ac_Type 2 parties from the year's first day to the as-on date. Other
    // groups select accounts of that Gr_Code over the form's range. Every company is read, one row
    // per account and company.
    d.rows = [group](const ReportContext& c) {
        const ReportRequest& r = c.request;
        QVariantList params;
        QString filter;
        QDate from = r.fromDate;
        QDate to = r.toDate;
        if (group == 0) {
            // COCLBAL: the year up to the as-on date, one party or all.
            from = c.company.Op_Date;
            to = r.fromDate;
            filter = " AND A.Ac_Type = 2";
            if (!r.outstanding.allParties) {
                filter += " AND A.Code_Ac = ?";
                params << r.account;
            }
        } else {
            filter = " AND A.Gr_Code = ?";
            params << group;
        }
        RowSet all = balanceRows(c, from, to, 0, filter, params, true);
        if (group != 0 || !r.outstanding.aboveLimit) return all;
        // Above the credit limit: the party's debit balance over every company exceeds it.
        std::map<qint64, Money> closing;
        std::map<qint64, Money> limits;
        for (const ReportRow& row : all.rows) {
            const qint64 code = row.values[2].asCount();
            closing[code] += row.values[8].asMoney();
            limits[code] = row.values[4].asMoney();
        }
        RowSet over;
        over.fields = all.fields;
        for (ReportRow& row : all.rows) {
            const qint64 code = row.values[2].asCount();
            if (closing[code] > Money() && closing[code] > limits[code])
                over.rows.push_back(std::move(row));
        }
        return over;
    };
    d.formulas = [title](const ReportContext&, Formulas& f) { f.Title = QLatin1String(title); };
    return d;
}

// ---- Confirmation ----------------------------------------------------------------------------

ReportDefinition confirmation(const QString& variant) {
    ReportDefinition d;
    d.code = QStringLiteral("CONFIRM");
    d.variant = variant;
    // Single lists one closing balance per account. Double lists each account's ledger lines with
    // a running balance.
    const bool single = variant == "Single";
    d.layout = [single, variant] {
        Layout l;
        l.code = QStringLiteral("CONFIRM");
        l.variant = variant;
        if (single) {
            l.columns = {count("Code_Ac", "Code", 6), text("Account", "Account", 40),
                         drCr("Closing", "Balance")};
            l.labelColumn = 1;
            l.reportTotalLabel = QStringLiteral("Total");
            return l;
        }
        GroupLevel account = group("Code_Ac", "Account", "Account");
        account.closingLabel = QStringLiteral("Closing Balance");
        l.groups = {account};
        Column debit = money("Debit", "Debit");
        debit.blankZero = true;
        Column credit = money("Credit", "Credit");
        credit.blankZero = true;
        Column balance{kBalanceField, QStringLiteral("Balance"), kDrCrAmountWidth, Align::Right};
        balance.drCr = true;
        l.columns = {date("Date", "Date"),
                     text("Particulars", "Particulars", 30),
                     text("Vch", "Vch. No.", 10),
                     debit,
                     credit,
                     balance};
        l.balance = RunningBalance{QStringLiteral("Debit"), QStringLiteral("Credit"), 0};
        l.labelColumn = 1;
        return l;
    };
    d.rows = [single](const ReportContext& c) {
        const ReportRequest& r = c.request;
        QVariantList filterParams;
        const QString filter = accountChoiceFilter(r, filterParams);
        if (single) {
            // The balance of each account as on the to-date.
            RowSet all =
                balanceRows(c, r.fromDate, r.toDate, r.Co_Code, filter, filterParams, false);
            RowSet set;
            set.fields = {"Code_Ac", "Account", "Closing"};
            for (const ReportRow& row : all.rows) {
                // Accounts whose closing balance is zero are left out.
                if (row.values[8].asMoney().isZero()) continue;
                set.add({row.values[2], row.values[3], row.values[8]}, row.link);
            }
            return set;
        }
        RowSet set;
        set.fields = {"Code_Ac", "Account", "Date", "Particulars", "Vch", "Debit", "Credit"};
        QVariantList params{r.Co_Code, data::dateValue(r.toDate)};
        params += filterParams;
        const auto rows = c.db.rows(
            "SELECT L.Code_Ac, A.Ac_Name, A.City, L.Vch_Date, L.Vch, L.Sign, L.Amt, "
            "L.Description, P.Ac_Name FROM Ledr_Data L JOIN Acct_Mast A ON A.Code_Ac = L.Code_Ac "
            "LEFT JOIN Acct_Mast P ON P.Code_Ac = L.P_Code "
            "WHERE L.Co_Code = ? AND L.Vch_Date <= ?" +
                filter + " ORDER BY L.Code_Ac, L.Vch_Date, L.Vch_No, L.Type, L.Sign, L.Vch, L.Amt",
            params);
        size_t i = 0;
        // Rows arrive ordered by account, so each pass of the loop takes one account's run of
        // rows, [i, j).
        while (i < rows.size()) {
            const qint64 code = data::toInt(rows[i].value(0));
            const QString heading =
                partyHeading(data::text(rows[i].value(1)), data::text(rows[i].value(2)));
            Money opening;
            bool opened = false;
            // Only an account's first row carries the group link, the one that opens its ledger
            // over the period.
            auto add = [&](std::vector<Value> values, RowLink link) {
                ReportRow& row = set.add(std::move(values), std::move(link));
                if (!opened) row.groupLink = RowLink::account(code, r.fromDate, r.toDate);
                opened = true;
            };
            size_t j = i;
            for (; j < rows.size() && data::toInt(rows[j].value(0)) == code; ++j) {
                const QSqlRecord& row = rows[j];
                const QDate when = data::toDate(row.value(3));
                const bool debit = data::toInt(row.value(5)) == -1;
                const Money amt = Money::fromVariant(row.value(6));
                // Rows before the from-date are not listed. They build the opening balance, with
                // debits (Sign -1) positive.
                if (when < r.fromDate) {
                    opening += debit ? amt : -amt;
                    continue;
                }
                // A nonzero opening is added just before the account's first row in the period.
                if (!opened && !opening.isZero())
                    add({Value::count(code), Value::text(heading), Value::date(r.fromDate),
                         Value::text("Opening Balance"), Value::text(QString()),
                         Value::money(opening.isNegative() ? Money() : opening),
                         Value::money(opening.isNegative() ? -opening : Money())},
                        RowLink::account(code, QDate(), r.fromDate.addDays(-1)));
                const QString other = data::text(row.value(8)).trimmed();
                add({Value::count(code), Value::text(heading), Value::date(when),
                     Value::text(other.isEmpty() ? data::text(row.value(7)).trimmed()
                                                 : (debit ? "To " : "By ") + other),
                     Value::text(data::text(row.value(4)).trimmed()),
                     Value::money(debit ? amt : Money()), Value::money(debit ? Money() : amt)},
                    RowLink::account(code, when, when));
            }
            // Here the account had only rows before the from-date, so its opening balance becomes
            // its only row. An account with a zero opening and no rows in the period shows
            // nothing.
            if (!opened && !opening.isZero())
                add({Value::count(code), Value::text(heading), Value::date(r.fromDate),
                     Value::text("Opening Balance"), Value::text(QString()),
                     Value::money(opening.isNegative() ? Money() : opening),
                     Value::money(opening.isNegative() ? -opening : Money())},
                    RowLink::account(code, QDate(), r.fromDate.addDays(-1)));
            i = j;
        }
        return set;
    };
    d.formulas = [single](const ReportContext& c, Formulas& f) {
        const QString from = dmy(c.request.fromDate);
        const QString to = dmy(c.request.toDate);
        f.Title = "Account Confirmation Report From " + from + " TO " + to;
        if (single) {
            f.values = {{"E_date", c.request.toDate.toString("yyyy,MM,dd")}};
        } else {
            f.values = {{"period", from + " TO " + to},
                        {"S_DATE", c.request.fromDate.toString("yyyy,MM,dd")},
                        {"To_date", c.request.toDate.toString("yyyy,MM,dd")}};
        }
    };
    return d;
}

}  // namespace

// The first choice of each list is what an empty type stands for, both in the checks and in the
// reports.
QStringList outstandingChoices(const QString& code, const QString& variant) {
    if (code == "OUTSTAND") {
        if (variant == "Receivable")
            return {"Datewise", "Partywise", "Promptwise", "Brokerwise", "Agening"};
        if (variant == "Payable")
            return {"Datewise", "Partywise", "Promptwise", "Garden", "Agening"};
        if (variant == "General") return {"All", "Type", "Select"};
    }
    if (code == "INTCAL" || code == "CONFIRM") return {"All", "Type", "Select"};
    return {};
}

std::vector<ReportDefinition> outstandingReports() {
    std::vector<ReportDefinition> d = {
        outstandVariant("Receivable"),
        outstandVariant("Payable"),
        outstandVariant("General"),
        combined("CODTWISE", "Date Wise", false, false),
        combined("CODUEDWISE", "Due Date Wise", true, false),
        combined("COBKWISE", "Broker Wise", false, true),
        combined("CODUEBKWISE", "Broker Due Date Wise", true, true),
        limitReport("LIMIT", false),
        limitReport("COVDTWISE", true),
        companyBalances("COCLBAL", 0, "Companywise Closing Balance "),
        companyBalances("COCACLBAL", 1, "Companywise Cash Report "),
        companyBalances("COBACLBAL", 2, "Companywise Bank Report "),
        confirmation("Single"),
        confirmation("Double"),
    };
    // The interest reports are listed in this same family.
    for (ReportDefinition& r : interestReports()) d.push_back(std::move(r));
    return d;
}

}  // namespace quill::reports
