/*
 * Defines the sales, sales return, purchase and purchase return registers, each with a detail and
 * a summary variant. Each variant has second choices that set the grouping, the date filter and
 * the code range. registerChoiceForm resolves code, variant and choice into a RegisterChoiceForm.
 * selectLines turns that form and the request into one SQL query. registerDetailRows places the
 * lines under group keys, and registerSummaryRows sums them per key. tradeRegisterReports ties
 * each kind and variant to its layout, rows, range check and title; all of these read the same
 * resolved form, so the rows and the layout agree on the grouping.
 */
#include "reports/trade_registers.h"

#include <map>
#include <tuple>

#include "data/seed.h"
#include "ledger/posting.h"
#include "reports/amount_widths.h"
#include "reports/report_definitions.h"

namespace quill::reports {

namespace {

using data::Money;
using data::Refusal;

// One register kind: its voucher tables and the texts of its headings and titles.
struct RegisterKind {
    const char* code;
    bool sales;
    const char* header;   // Sales, Sales_Return, Purchase, Purchase_Return
    const char* detail;   // their line tables
    const char* serial;   // Bill_No or Vch_No
    const char* date;     // Bill_Date or Vch_Date
    const char* heading;  // the kind in the form's heading
    const char* title;    // the kind in the report's title
    // The kind in the title of the Date Wise detail and the Party Wise summary.
    const char* dateOrPartyTitle;
    int ledgerType;  // the voucher a line opens
};

// kindOf finds a kind here by its code. The sales flag decides whether the broker join, the Broker
// Wise choice and the sales-party account type apply.
const RegisterKind kKinds[] = {
    {"SALE", true, "Sales", "Sales_Detl", "Bill_No", "Bill_Date", "Sale", "Sale", "Sale",
     ledger::kSales},
    {"SALERTN", true, "Sales_Return", "Sales_Return_Detl", "Bill_No", "Bill_Date", "Sales Return",
     "Sales Return", "Sales Return", ledger::kSalesReturn},
    {"PURCHASE", false, "Purchase", "Purchase_Detl", "Vch_No", "Vch_Date", "Purchase", "Purchse",
     "Purchase", ledger::kPurchase},
    {"PURCHASERTN", false, "Purchase_Return", "Purchase_Return_Detl", "Vch_No", "Vch_Date",
     "Purchase Return", "Purchse Return", "Purchase_Return", ledger::kPurchaseReturn},
};

// Searches the four kinds in turn; an unknown code gives null, which the callers below check
// before use.
const RegisterKind* kindOf(const QString& code) {
    for (const RegisterKind& k : kKinds)
        if (code == QLatin1String(k.code)) return &k;
    return nullptr;
}

// One second choice of a variant.
struct Choice {
    bool detail;       // a choice of "Detail " (else of "Summary")
    const char* text;  // cmbType
    const char* grouping;
    bool byDates;
    RegisterRange range;
    const char* headingWords;  // "Date & Party Wise"
    const char* titleWords;    // "(Party+Date Wise)"
    bool salesOnly;
};

using R = RegisterRange;
// The order matters: registerChoices lists choices in this order, and registerChoiceForm takes the
// first match. An empty choice therefore means Date Wise for detail and Party Wise for summary.
const Choice kChoices[] = {
    {true, "Date Wise", "Date", true, R::None, "Date Wise", "(Date Wise)", false},
    {true, "Party Wise", "Party", false, R::Parties, "Party Wise", "(Party Wise)", false},
    {true, "Item Wise", "Item", false, R::Items, "Item Wise", "(Item Wise)", false},
    {true, "Broker Wise", "Broker", true, R::Brokers, "Broker Wise", "(Broker Wise)", true},
    {true, "Date Wise + Party Wise", "Party", true, R::Parties, "Date & Party Wise",
     "(Party+Date Wise)", false},
    {true, "Date Wise + Item Wise", "Item", true, R::Items, "Date & Item Wise", "(Item+Date Wise)",
     false},
    {false, "Party Wise", "Party", false, R::Parties, "Party Wise", "(Party Wise)", false},
    {false, "Item Wise", "Item", false, R::Items, "Item Wise", "(Item Wise)", false},
    {false, "Category Wise", "Category", true, R::None, "Category Wise", "(Category Wise)", false},
    {false, "Date Wise + Party Wise", "DateParty", true, R::Parties, "Date & Party Wise",
     "(Party+Date Wise)", false},
    {false, "Date Wise + Item Wise", "DateItem", true, R::Items, "Date & Item Wise",
     "(Item+Date Wise)", false},
};

// Variants are matched as whole strings against the two register variant names.
bool isDetail(const QString& variant) { return variant == register_variants::kDetail; }
bool isSummary(const QString& variant) { return variant == register_variants::kSummary; }

std::vector<const Choice*> choicesOf(const RegisterKind& k, const QString& variant) {
    std::vector<const Choice*> out;
    // A variant other than detail or summary has no choices, so no form resolves and checkRange
    // refuses the request.
    if (!isDetail(variant) && !isSummary(variant)) return out;
    for (const Choice& c : kChoices)
        if (c.detail == isDetail(variant) && (k.sales || !c.salesOnly)) out.push_back(&c);
    return out;
}

QString dmySlash(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Every category other than 0 and 2 is shown as RD.
QString categoryName(int category) {
    return category == 0   ? QStringLiteral("Consignment")
           : category == 2 ? QStringLiteral("OGS")
                           : QStringLiteral("RD");
}

// One voucher line as the registers read it.
struct Line {
    qint64 serial = 0;
    QString vch;
    QDate date;
    qint64 party = 0;
    QString partyName;
    qint64 broker = 0;
    QString brokerName;
    qint64 lot = 0;  // Code_It
    QString lotCode;
    int category = 0;
    QString garden;
    QString grade;
    qint64 chests = 0;
    Money kg;
    Money rate;
    Money amount;
};

// The lines a request selects, in the order of its grouping. Every join of a line to its lot
// names the company: lot numbers are per company.
std::vector<Line> selectLines(data::Database& db, const RegisterKind& k,
                              const RegisterChoiceForm& f, const ReportRequest& r) {
    // Table and column names in the query come only from the kind table; values from the request
    // are passed as bound parameters.
    const QString h = QLatin1String("h.");
    const QString serial = h + QLatin1String(k.serial);
    const QString date = h + QLatin1String(k.date);
    // Purchase kinds have no broker column, so a zero code and a null name keep the later column
    // positions the same as for sales.
    QString sql = "SELECT " + serial + " AS Serial, h.Vch, " + date +
                  " AS Vch_Date, h.Code_Ac, a.Ac_Name, " +
                  (k.sales ? QStringLiteral("h.BK_Code, k.Ac_Name AS Bk_Name, ")
                           : QStringLiteral("0 AS BK_Code, NULL AS Bk_Name, ")) +
                  "d.sr_no, i.Code_It, i.It_Code, i.Category, i.Per_Chest, g.Gard_Name, "
                  "s.Grad_Name, d.Chest_Qty, d.Short_Qty, d.Rate, d.Amount FROM " +
                  QLatin1String(k.header) + " h JOIN " + QLatin1String(k.detail) +
                  " d ON d.Co_Code = h.Co_Code AND d.Co_Year = h.Co_Year AND d." +
                  QLatin1String(k.serial) + " = " + serial +
                  " JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = d.Code_It "
                  "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
                  "LEFT JOIN Grad_Mast s ON s.Code_Grad = i.Code_Grad "
                  "LEFT JOIN Acct_Mast a ON a.Code_Ac = h.Code_Ac ";
    if (k.sales) sql += "LEFT JOIN Acct_Mast k ON k.Code_Ac = h.BK_Code ";
    sql += "WHERE h.Co_Code = ? AND h.Co_Year = ?";
    QVariantList params{r.Co_Code, r.Co_Year};
    // Only Party Wise and Item Wise skip the date filter and cover all vouchers of the company and
    // year; every other choice limits the header date to the request's dates.
    if (f.byDates) {
        sql += " AND " + date + " >= ? AND " + date + " <= ?";
        params << data::dateValue(r.fromDate) << data::dateValue(r.toDate);
    }
    switch (f.range) {
        case R::None:
            break;
        case R::Parties:
            // The party range also requires the register's party account type, so a sales register
            // does not pick up purchase parties whose codes fall in the same range. Codes that do
            // not parse become 0.
            sql += " AND a.Ac_Type = ? AND h.Code_Ac >= ? AND h.Code_Ac <= ?";
            params << registerPartyType(r.code) << r.codeFrom.trimmed().toLongLong()
                   << r.codeTo.trimmed().toLongLong();
            break;
        case R::Brokers:
            sql += " AND h.BK_Code >= ? AND h.BK_Code <= ?";
            params << r.codeFrom.trimmed().toLongLong() << r.codeTo.trimmed().toLongLong();
            break;
        case R::Items:
            // Lot codes are compared as text, the same way checkRange compares them.
            sql += " AND i.It_Code >= ? AND i.It_Code <= ?";
            params << r.itemFrom.trimmed() << r.itemTo.trimmed();
            break;
    }
    // Every ordering ends in date, serial and line number, so the lines of one voucher stay
    // together in entry order. Item ordering adds Code_It after It_Code, so lots that share a code
    // do not interleave.
    const QString tail = date + ", " + serial + ", d.sr_no";
    const QString g = f.grouping;
    if (g == QLatin1String("Party") || g == QLatin1String("DateParty"))
        sql += " ORDER BY h.Code_Ac, " + tail;
    else if (g == QLatin1String("Item") || g == QLatin1String("DateItem"))
        sql += " ORDER BY i.It_Code, i.Code_It, " + tail;
    else if (g == QLatin1String("Broker"))
        sql += " ORDER BY h.BK_Code, " + tail;
    else
        sql += " ORDER BY " + tail;

    std::vector<Line> lines;
    // Read by position, in the order of the columns selected above.
    db.read(sql, params, [&](const data::Row& rec) {
        Line l;
        l.serial = rec.integer(0);
        l.vch = rec.text(1).trimmed();
        l.date = data::toDate(rec.value(2));
        l.party = rec.integer(3);
        l.partyName = rec.text(4).trimmed();
        l.broker = rec.integer(5);
        l.brokerName = rec.text(6).trimmed();
        l.lot = rec.integer(8);
        l.lotCode = rec.text(9).trimmed();
        l.category = int(rec.integer(10));
        l.garden = rec.text(12).trimmed();
        l.grade = rec.text(13).trimmed();
        l.chests = rec.integer(14);
        // Nett kg is kg per chest times chests, less the short quantity: 20 chests of 25.0 kg with
        // 3.5 short give 496.5.
        l.kg = rec.money(11) * l.chests - rec.money(15);
        l.rate = rec.money(16);
        l.amount = rec.money(17);
        lines.push_back(std::move(l));
    });
    return lines;
}

RegisterChoiceForm formOrEmpty(const ReportRequest& r) {
    // A request whose choice does not resolve gets an empty form. Its empty grouping makes both
    // row builders return no rows.
    return registerChoiceForm(r.code, r.variant, r.registerChoice).value_or(RegisterChoiceForm{});
}

Column text(const char* field, const char* caption, int width) {
    return Column{QLatin1String(field), QLatin1String(caption), width, Align::Left};
}
// Amount columns are totalled unless a caller passes false.
Column amount(const char* field, const char* caption, int width, int decimals, bool total = true) {
    Column c{QLatin1String(field), QLatin1String(caption), width, Align::Right};
    c.decimals = decimals;
    c.total = total;
    return c;
}
Column dateColumn() { return Column{"Date", "Date", 10, Align::Left}; }

Refusal checkRange(const ReportContext& c) {
    namespace t = report_texts;
    const ReportRequest& r = c.request;
    // Each refusal names the form field to point at: cmbType for an unknown choice, and the From
    // or To box for a bad range.
    const auto f = registerChoiceForm(r.code, r.variant, r.registerChoice);
    if (!f)
        return Refusal::of(Refusal::Kind::NotFound,
                           QStringLiteral("There is no choice %1 of the report %2 (%3)")
                               .arg(r.registerChoice, r.code, r.variant.trimmed()),
                           QStringLiteral("cmbType"));
    switch (f->range) {
        case R::None:
            break;
        case R::Parties:
        case R::Brokers: {
            bool fromOk = false;
            bool toOk = false;
            const qint64 from = r.codeFrom.trimmed().toLongLong(&fromOk);
            const qint64 to = r.codeTo.trimmed().toLongLong(&toOk);
            if (!fromOk) return Refusal::invalid(t::kChooseCodes, QStringLiteral("TxtFrom"));
            // A To code that does not parse, or one below From, is blamed on the To box: From 120
            // with To 80 is refused there.
            if (!toOk || to < from)
                return Refusal::invalid(t::kChooseCodes, QStringLiteral("TxtTo"));
            break;
        }
        case R::Items: {
            const QString from = r.itemFrom.trimmed();
            const QString to = r.itemTo.trimmed();
            if (from.isEmpty())
                return Refusal::invalid(t::kChooseCodes, QStringLiteral("Txt_ItemFrom"));
            // Compares as strings: From "B1" with To "A9" is refused, because "A9" sorts before
            // "B1".
            if (to.isEmpty() || to < from)
                return Refusal::invalid(t::kChooseCodes, QStringLiteral("Txt_ItemTo"));
            break;
        }
    }
    return {};
}

}  // namespace

// A code is a trade register exactly when it is one of the four kind codes.
bool isTradeRegister(const QString& code) { return kindOf(code) != nullptr; }

bool isSalesRegister(const QString& code) {
    const RegisterKind* k = kindOf(code);
    return k && k->sales;
}

// Any code that is not a sales kind, an unknown code included, gets the purchase-party type.
int registerPartyType(const QString& code) {
    return isSalesRegister(code) ? data::reserved::kTypeSalesParty
                                 : data::reserved::kTypePurchaseParty;
}

QStringList registerChoices(const QString& code, const QString& variant) {
    QStringList out;
    if (const RegisterKind* k = kindOf(code))
        for (const Choice* c : choicesOf(*k, variant)) out << QLatin1String(c->text);
    return out;
}

std::optional<RegisterChoiceForm> registerChoiceForm(const QString& code, const QString& variant,
                                                     const QString& choice) {
    const RegisterKind* k = kindOf(code);
    if (!k) return std::nullopt;
    const auto choices = choicesOf(*k, variant);
    for (const Choice* c : choices) {
        // An empty choice takes the variant's first choice; a named choice must match a choice's
        // text exactly.
        if (!choice.isEmpty() && choice != QLatin1String(c->text)) continue;
        RegisterChoiceForm f;
        f.variant = variant;
        f.choice = QLatin1String(c->text);
        f.grouping = QLatin1String(c->grouping);
        f.byDates = c->byDates;
        f.range = c->range;
        const QString words = QLatin1String(c->headingWords);
        // E.g. SALE gives "Sale Date Wise Report" for detail Date Wise and "Sale Summary Party
        // Wise Report" for summary Party Wise.
        f.heading = QLatin1String(k->heading) +
                    (c->detail ? QStringLiteral(" ") : QStringLiteral(" Summary ")) + words +
                    QStringLiteral(" Report");
        // Detail by Date and summary Party Wise take the kind's dateOrPartyTitle, and every other
        // choice takes its title. E.g. SALERTN summary Item Wise gives "Sales Return Summary
        // Report (Item Wise)".
        const bool special = (c->detail && f.grouping == QLatin1String("Date")) ||
                             (!c->detail && f.choice == QLatin1String("Party Wise"));
        f.title =
            QLatin1String(special ? k->dateOrPartyTitle : k->title) +
            (c->detail ? QStringLiteral(" Detail Report ") : QStringLiteral(" Summary Report ")) +
            QLatin1String(c->titleWords);
        return f;
    }
    return std::nullopt;
}

std::optional<NamedCode> registerRangeAccount(data::Database& db, const QString& code,
                                              RegisterRange range, qint64 accountCode) {
    // Only party and broker ranges name accounts. The account must exist with the matching type;
    // otherwise the result is none.
    int type = 0;
    if (range == R::Parties) type = registerPartyType(code);
    if (range == R::Brokers) type = data::reserved::kTypeBroker;
    if (type == 0) return std::nullopt;
    const auto rows =
        db.rows("SELECT Code_Ac, Ac_Name FROM Acct_Mast WHERE Code_Ac = ? AND Ac_Type = ?",
                {accountCode, type});
    if (rows.empty()) return std::nullopt;
    return NamedCode{data::toInt(rows.front().value(0)),
                     data::text(rows.front().value(1)).trimmed()};
}

RowSet registerDetailRows(data::Database& db, const ReportRequest& r) {
    RowSet set;
    set.fields = {"Group_Key", "Group_Name", "Date",   "Vch", "Party", "Broker", "Lot",
                  "Garden",    "Grade",      "Chests", "Kg",  "Rate",  "Amount"};
    const RegisterKind* k = kindOf(r.code);
    const RegisterChoiceForm f = formOrEmpty(r);
    // An unknown kind or an unresolved choice gives the field list with no rows.
    if (!k || f.grouping.isEmpty()) return set;
    for (const Line& l : selectLines(db, *k, f, r)) {
        QString key;
        QString name;
        Value heading;
        // Group_Key decides which lines fall together, and Group_Name is what the group heading
        // shows.
        if (f.grouping == QLatin1String("Party")) {
            key = QString::number(l.party);
            name = l.partyName;
        } else if (f.grouping == QLatin1String("Item")) {
            // Joins the lot code and Code_It with "#", so two lots that share a code but have
            // different numbers form separate groups, e.g. "TG45#17".
            key = l.lotCode + '#' + QString::number(l.lot);
            name = QStringList{l.lotCode, l.garden, l.grade}.join(QStringLiteral("  "));
        } else if (f.grouping == QLatin1String("Broker")) {
            key = QString::number(l.broker);
            // Broker code 0, which every purchase line carries, heads its group "No Broker".
            name = l.broker == 0 ? QStringLiteral("No Broker") : l.brokerName;
        } else {
            // A day's heading is a date, written as every date of its output is.
            key = l.date.toString(Qt::ISODate);
            heading = Value::date(l.date);
        }
        if (heading.isNone()) heading = Value::text(name);
        set.add(
            {Value::text(key), heading, Value::date(l.date), Value::text(l.vch),
             Value::text(l.partyName), Value::text(l.brokerName), Value::text(l.lotCode),
             Value::text(l.garden), Value::text(l.grade), Value::money(Money::fromInt(l.chests)),
             Value::money(l.kg), Value::money(l.rate), Value::money(l.amount)},
            RowLink::voucher(k->ledgerType, r.Co_Year, l.serial, l.vch));
    }
    return set;
}

RowSet registerSummaryRows(data::Database& db, const ReportRequest& r) {
    RowSet set;
    set.fields = {"Date", "Code", "Name", "Garden", "Grade", "Chests", "Kg", "Amount"};
    const RegisterKind* k = kindOf(r.code);
    const RegisterChoiceForm f = formOrEmpty(r);
    if (!k || f.grouping.isEmpty()) return set;
    const QString g = f.grouping;
    // The grouping names hold their parts: DateParty is by date and party, Party by party only,
    // DateItem and Item by lot, Category by neither.
    const bool byDate = g.startsWith(QLatin1String("Date"));
    const bool byParty = g.endsWith(QLatin1String("Party"));
    const bool byItem = g.endsWith(QLatin1String("Item"));

    // One line per key, in key order: (date, party code or lot code, lot or category).
    using Key = std::tuple<QDate, qint64, QString, qint64>;
    // Keeps the first line of each key for its names and date, and adds up the chests, kg and
    // amount of every line with that key.
    struct Sum {
        Line first;
        qint64 chests = 0;
        Money kg;
        Money amount;
    };
    std::map<Key, Sum> sums;
    for (const Line& l : selectLines(db, *k, f, r)) {
        // Parts the grouping does not use stay default. std::map then yields rows by date, then
        // party, then lot code, then lot number or category. E.g. Party Wise gathers every line of
        // a party into one key.
        const Key key{byDate ? l.date : QDate(), byParty ? l.party : 0,
                      byItem ? l.lotCode : QString(),
                      byItem ? l.lot : (g == QLatin1String("Category") ? l.category : 0)};
        // try_emplace adds a zero sum for a new key, and the line that made it supplies the names.
        auto [it, added] = sums.try_emplace(key);
        if (added) it->second.first = l;
        it->second.chests += l.chests;
        it->second.kg += l.kg;
        it->second.amount += l.amount;
    }
    for (const auto& [key, s] : sums) {
        const Line& l = s.first;
        const Value date = byDate ? Value::date(l.date) : Value();
        Value code;
        QString name;
        RowLink link;
        if (byParty) {
            code = Value::count(l.party);
            name = l.partyName;
            // A party row links to that party's account for its own day when dated, and otherwise
            // for the request's whole period.
            link =
                RowLink::account(l.party, byDate ? l.date : r.fromDate, byDate ? l.date : r.toDate);
        } else if (byItem) {
            // Item rows leave Code empty and have no link.
            name = l.lotCode;
        } else {
            name = categoryName(l.category);
        }
        // Garden and grade are filled only for item rows; category and party rows leave them
        // blank.
        set.add({date, code, Value::text(name), Value::text(byItem ? l.garden : QString()),
                 Value::text(byItem ? l.grade : QString()), Value::money(Money::fromInt(s.chests)),
                 Value::money(s.kg), Value::money(s.amount)},
                link);
    }
    return set;
}

// Each detail grouping drops the column its group heading already shows: Party for party, the lot
// columns for item, Date for date; broker keeps all of them.
Layout registerDetailLayout(const QString& code, const QString& grouping) {
    const bool sales = isSalesRegister(code);
    Layout l;
    l.code = code;
    l.variant = register_variants::kDetail;
    const Column vch = text("Vch", sales ? "Bill No." : "Vch No.", 8);
    const Column party = text("Party", "Party", 22);
    const std::vector<Column> lot = {text("Lot", "Lot", 12), text("Garden", "Garden", 14),
                                     text("Grade", "Grade", 8)};
    const std::vector<Column> figures = {
        amount("Chests", "Chests", 6, 0), amount("Kg", "Nett Kg", 9, 1),
        amount("Rate", "Rate", 8, 2, false), amount("Amount", "Amount", kAmountWidth, 2)};
    GroupLevel group;
    group.keyField = QStringLiteral("Group_Key");
    group.headingField = QStringLiteral("Group_Name");
    group.totalLabel = QStringLiteral("Total");
    if (grouping == QLatin1String("Party")) {
        group.caption = QStringLiteral("Party");
        l.columns = {dateColumn(), vch};
        l.columns.insert(l.columns.end(), lot.begin(), lot.end());
        // Line texts such as total labels start at column 2, the first after Date and Vch, and are
        // stopped before the next filled cell.
        l.labelColumn = 2;
    } else if (grouping == QLatin1String("Item")) {
        group.caption = QStringLiteral("Lot");
        l.columns = {dateColumn(), vch, party};
        l.labelColumn = 2;
    } else if (grouping == QLatin1String("Broker")) {
        group.caption = QStringLiteral("Broker");
        l.columns = {dateColumn(), vch, party};
        l.columns.insert(l.columns.end(), lot.begin(), lot.end());
        l.labelColumn = 2;
    } else {
        group.caption = QStringLiteral("Date");
        l.columns = {vch, party};
        l.columns.insert(l.columns.end(), lot.begin(), lot.end());
        // Without a Date column, Party is column 1, so labels start there.
        l.labelColumn = 1;
    }
    l.columns.insert(l.columns.end(), figures.begin(), figures.end());
    l.groups = {group};
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.linesPerPage = 60;
    l.landscape = true;
    return l;
}

// The summary columns follow the same grouping names as registerSummaryRows, so each row value
// lands in its field.
Layout registerSummaryLayout(const QString& code, const QString& grouping) {
    Layout l;
    l.code = code;
    l.variant = register_variants::kSummary;
    const std::vector<Column> figures = {amount("Chests", "Chests", 7, 0),
                                         amount("Kg", "Nett Kg", 10, 1),
                                         amount("Amount", "Amount", kAmountWidth, 2)};
    const bool byDate = grouping.startsWith(QLatin1String("Date"));
    if (byDate) l.columns.push_back(dateColumn());
    if (grouping.endsWith(QLatin1String("Party"))) {
        l.columns.push_back(Column{"Code", "Code", 6, Align::Right});
        l.columns.push_back(text("Name", "Party", 30));
    } else if (grouping.endsWith(QLatin1String("Item"))) {
        l.columns.push_back(text("Name", "Lot", 12));
        l.columns.push_back(text("Garden", "Garden", 16));
        l.columns.push_back(text("Grade", "Grade", 8));
    } else {
        l.columns.push_back(text("Name", "Category", 14));
    }
    // The label starts at the name column: three columns back (Lot) for item groupings, and
    // otherwise the last column before the figures. E.g. DateItem has Date, Lot, Garden, Grade, so
    // 4 - 3 = 1.
    l.labelColumn = int(l.columns.size()) - (grouping.endsWith(QLatin1String("Item")) ? 3 : 1);
    l.columns.insert(l.columns.end(), figures.begin(), figures.end());
    // Only dated groupings get a total per day; the others end with the grand total alone.
    if (byDate) {
        // A total for each day.
        GroupLevel day;
        day.keyField = QStringLiteral("Date");
        day.caption = QStringLiteral("Date");
        day.totalLabel = QStringLiteral("Total");
        l.groups = {day};
    }
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.linesPerPage = 60;
    return l;
}

// Makes two definitions per kind (detail and summary), eight in all.
std::vector<ReportDefinition> tradeRegisterReports() {
    std::vector<ReportDefinition> out;
    for (const RegisterKind& k : kKinds) {
        for (const QString& variant : {register_variants::kDetail, register_variants::kSummary}) {
            const QString code = QLatin1String(k.code);
            const bool detail = isDetail(variant);
            ReportDefinition d;
            d.code = code;
            d.variant = variant;
            // The default layout uses the grouping that an empty choice resolves to: Date for
            // detail, Party for summary.
            const QString first = detail ? QStringLiteral("Date") : QStringLiteral("Party");
            d.layout = [code, detail, first] {
                return detail ? registerDetailLayout(code, first)
                              : registerSummaryLayout(code, first);
            };
            // layoutFor follows the request's resolved grouping, so the columns match the rows
            // built for the same request.
            d.layoutFor = [detail](const ReportContext& c) {
                const QString grouping = formOrEmpty(c.request).grouping;
                return detail ? registerDetailLayout(c.request.code, grouping)
                              : registerSummaryLayout(c.request.code, grouping);
            };
            d.rows = [detail](const ReportContext& c) {
                return detail ? registerDetailRows(c.db, c.request)
                              : registerSummaryRows(c.db, c.request);
            };
            d.check = checkRange;
            d.formulas = [](const ReportContext& c, Formulas& f) {
                // The title is the form's title followed by " From " and " TO " with both dates as
                // dd/MM/yyyy; an unresolved choice leaves the title with only the dates.
                f.Title = formOrEmpty(c.request).title + QStringLiteral(" From ") +
                          dmySlash(c.request.fromDate) + QStringLiteral(" TO ") +
                          dmySlash(c.request.toDate);
            };
            out.push_back(d);
        }
    }
    return out;
}

}  // namespace quill::reports
