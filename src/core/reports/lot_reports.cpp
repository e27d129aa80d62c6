/*
 * Builds three lot reports. LOTTRACE lists every movement of a range of lots (opening stock,
 * purchase, arrival, sales return, sale, purchase return, damage and Part A/c.) with a running
 * balance of chests and kilograms. STKAGE "Lots" puts the lots in hand on the from-date into age
 * slots, and STKAGE "Open Consignments" lists consignments still holding chests after more than
 * the open days. Both ageing reports take the stock statement as on the from-date (statementAsOn,
 * keeping only lots in hand). They date each lot by lotDates, which follows Part A/c. carries back
 * to the lot first bought or received. lotReports registers the three reports with their layouts,
 * input checks and titles.
 */
#include "reports/lot_reports.h"

#include <map>
#include <set>

#include "ledger/posting.h"
#include "reports/amount_widths.h"
#include "reports/layout_columns.h"
#include "reports/long_read.h"
#include "reports/stock_reports.h"

namespace quill::reports {

namespace {

using data::Money;
using data::Refusal;

QString name(const QSqlRecord& row, const char* field) {
    return data::text(row.value(field)).trimmed();
}
QString dmySlash(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The codes compare as text, not numbers: "9" to "10" is refused because "10" sorts before "9".
Refusal checkItemRange(const ReportContext& c) {
    const QString from = c.request.itemFrom.trimmed(), to = c.request.itemTo.trimmed();
    if (from.isEmpty())
        return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("Txt_ItemFrom"));
    if (to.isEmpty() || to < from)
        return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("Txt_ItemTo"));
    return {};
}

// The ageing's slot limits rise from 0 or more; the open days are 0 or more.
Refusal checkAgeDays(const ReportContext& c) {
    const auto& days = c.request.ageDays;
    for (int i = 0; i < 4; ++i)
        if (days[size_t(i)] < 0 || (i > 0 && days[size_t(i)] <= days[size_t(i - 1)]))
            return Refusal::invalid(QStringLiteral("Please Enter Proper Age Slots..."),
                                    QStringLiteral("TAgeDay%1").arg(i + 1));
    if (c.request.openDays < 0)
        return Refusal::invalid(QStringLiteral("Please Enter Proper Age Slots..."),
                                QStringLiteral("TOpenDays"));
    return {};
}

// What each movement is called on a lot's trace.
QString movementText(const QString& type, const QString& other) {
    if (type == QLatin1String("OP")) return QStringLiteral("Opening Stock");
    if (type == QLatin1String("PU")) return QStringLiteral("Purchase");
    if (type == QLatin1String("CN"))
        return other.isEmpty() ? QStringLiteral("Arrival") : "Brought from " + other;
    if (type == QLatin1String("SR")) return QStringLiteral("Sales Return");
    if (type == QLatin1String("SL")) return QStringLiteral("Sale");
    if (type == QLatin1String("PR")) return QStringLiteral("Purchase Return");
    if (type == QLatin1String("SD")) return QStringLiteral("Stock Damage");
    // A Part A/c. names the consignment the chests went into.
    if (type == QLatin1String("PA")) return "Carried to " + other;
    return type;
}

// The lots a lot's chests were carried into by a Part A/c. (New_Code_It), and back.
struct Carries {
    // Maps a lot made by a Part A/c. (New_Code_It) to the lot its chests came from (Code_It).
    std::map<qint64, qint64> parentOf;
    qint64 root(qint64 code) const {
        // Walks up at most 100 steps, so a loop in the links cannot hang; a lot with no parent is
        // its own root.
        for (int guard = 0; guard < 100; ++guard) {
            const auto up = parentOf.find(code);
            if (up == parentOf.end()) break;
            code = up->second;
        }
        return code;
    }
};
Carries carriesOf(data::Database& db, int company) {
    Carries c;
    for (const QSqlRecord& p :
         db.rows("SELECT Code_It, New_Code_It FROM Cons_Detl_Part WHERE Co_Code = ? AND "
                 "New_Code_It IS NOT NULL",
                 {company}))
        c.parentOf[data::toInt(p.value(1))] = data::toInt(p.value(0));
    return c;
}

// The slot of an age in days: 0 up to the first limit, ..., 4 over the last.
int slotOf(qint64 days, const std::array<int, 4>& limits) {
    for (int i = 0; i < 4; ++i)
        if (days <= limits[size_t(i)]) return i;
    return 4;
}

// The stock statement as on the date: its lots with chests in hand, by lot number.
std::map<qint64, const ReportRow*> inHand(const RowSet& statement) {
    std::map<qint64, const ReportRow*> lots;
    const int code = statement.index(QStringLiteral("Code_It"));
    const int closing = statement.index(QStringLiteral("Closing"));
    for (const ReportRow& row : statement.rows)
        if (!row.values[size_t(closing)].asMoney().isZero())
            lots[row.values[size_t(code)].asCount()] = &row;
    return lots;
}

// The stock statement of every lot as on the from-date, keeping only the lots in hand (the
// others are let go as the statement reads them).
RowSet statementAsOn(data::Database& db, const ReportRequest& r) {
    ReportRequest s = r;
    s.code = QStringLiteral("STKS");
    s.variant = QStringLiteral("All");
    s.toDate = r.fromDate;
    s.stockSource = QStringLiteral("All");
    s.stockKind = QStringLiteral("All");
    struct InHand : RowSink {
        RowSet kept;
        int closing = -1;
        // The first row fixes the field list and the index of Closing for all later rows.
        void take(const QStringList& fields, ReportRow&& row) override {
            if (kept.fields.isEmpty()) {
                kept.fields = fields;
                closing = fields.indexOf(QStringLiteral("Closing"));
            }
            if (!row.values[size_t(closing)].asMoney().isZero())
                kept.rows.push_back(std::move(row));
        }
    } hand;
    // Rows the statement streams to the sink are filtered as they arrive. Rows it returns in
    // `last` are put through the same filter next, so each row is filtered before it is kept.
    RowSet last = stockStatementRows(db, s, &hand);
    for (ReportRow& row : last.rows) hand.take(last.fields, std::move(row));
    // Set here as well, so the field list is there even when no row was kept.
    hand.kept.fields = last.fields;
    return std::move(hand.kept);
}

// The date each lot came into the house: its purchase or arrival date (PVch_Date), for a lot
// a Part A/c. carried on that of the lot it came from.
std::map<qint64, QDate> lotDates(data::Database& db, int company) {
    std::map<qint64, QDate> dates;
    db.read("SELECT Code_It, PVch_Date FROM Item_Mast WHERE Co_Code = ?", {company},
            [&](const data::Row& row) { dates[row.integer(0)] = data::toDate(row.value(1)); });
    const Carries carries = carriesOf(db, company);
    std::map<qint64, QDate> since;
    for (const auto& [code, date] : dates) {
        const auto root = dates.find(carries.root(code));
        since[code] = root != dates.end() && root->second.isValid() ? root->second : date;
    }
    return since;
}

}  // namespace

// Opening stock, unknown types and a serial of 0 or less give an empty link.
RowLink stockMoveLink(const QString& type, const QString& year, qint64 serial, const QString& vch) {
    static const std::map<QString, int> kinds = {
        {"PU", ledger::kPurchase},       {"CN", ledger::kConsignment},
        {"SR", ledger::kSalesReturn},    {"SL", ledger::kSales},
        {"PR", ledger::kPurchaseReturn}, {"SD", kStockDamageLink},
        {"PA", ledger::kConsignmentSale}};
    const auto it = kinds.find(type.trimmed());
    if (it == kinds.end() || serial <= 0) return {};
    return RowLink::voucher(it->second, year.trimmed(), serial, vch.trimmed());
}

// ---------------------------------------------------------------------------------------
// LOTTRACE

RowSet lotTraceRows(data::Database& db, const ReportRequest& r, RowSink* sink) {
    RowSet set;
    set.fields = {"Code_It", "Lot", "Date", "Particulars", "Vch",        "Party",
                  "In",      "Out", "Kg",   "Short",       "Chests_Bal", "Kg_Bal"};
    set.streamTo(sink);
    // Every movement of the range's lots is sorted: on SQLite in small runs (a little more CPU
    // than one sort in memory, and a hundred megabytes less at 100,000 vouchers).
    SmallCache smallCache(db);
    const QVariantList range = {r.itemFrom.trimmed(), r.itemTo.trimmed()};
    // A range of a few lots narrows every branch to them (found by their codes' index); a range
    // of most of the company's lots is kept by the join to the lot at the end, so that each
    // branch reads its table once instead of looking up every lot of the range in it.
    const QVariantList counts = {range[0], range[1], r.Co_Code};
    // It_Code is compared as text, the same way as checkItemRange compares it.
    qint64 all = 0, inRange = 0;
    db.read(
        "SELECT COUNT(*), SUM(CASE WHEN It_Code >= ? AND It_Code <= ? THEN 1 ELSE 0 END) FROM "
        "Item_Mast WHERE Co_Code = ?",
        counts, [&](const data::Row& row) {
            all = row.integer(0);
            inRange = row.integer(1);
        });
    // A range of more than a quarter of the lots counts as wide: 300 of 1,000 lots gives 1,200 >
    // 1,000.
    const bool wide = inRange * 4 > all;
    const QString lots =
        " IN (SELECT Code_It FROM Item_Mast WHERE Co_Code = ? AND It_Code >= ? AND It_Code <= "
        "?)";
    QVariantList params;
    // Placeholders are bound in the order they appear in the final SQL, so each branch pushes its
    // company code, and, when narrow, the company and range for its IN list, right after any
    // placeholders written before its WHERE.
    auto branch = [&](const QString& sql, const QString& alias) {
        params << r.Co_Code;
        if (wide) return sql + " WHERE " + alias + ".Co_Code = ?";
        params << r.Co_Code << range[0] << range[1];
        return sql + " WHERE " + alias + ".Co_Code = ? AND " + alias + ".Code_It" + lots;
    };
    QStringList branches;
    // Opening stock comes from the lot itself with Flag = 0; its column names name the whole UNION
    // ALL. Sign 1 marks chests coming in and -1 chests going out.
    branches << branch(
                    "SELECT i.Co_Code, i.Code_It, 'OP' AS Typ, 1 AS Sign, i.PVch_Date AS V_Date, "
                    "i.PCo_Year "
                    "AS V_Year, 0 AS V_No, '' AS V_Vch, 0 AS Party_Ac, COALESCE(i.Op_Chest, 0) AS "
                    "Chests, "
                    "COALESCE(i.OP_Short, 0) AS Short, '' AS Other FROM Item_Mast i",
                    "i") +
                    " AND i.Flag = 0";
    branches << branch(
        "SELECT d.Co_Code, d.Code_It, 'PU', 1, h.Vch_Date, h.Co_Year, h.Vch_No, h.Vch, "
        "h.Code_Ac, d.Chest_Qty, COALESCE(d.Short_Qty, 0), '' FROM Purchase_Detl d JOIN Purchase "
        "h ON h.Co_Code = d.Co_Code AND h.Co_Year = d.Co_Year AND h.Vch_No = d.Vch_No",
        "d");
    // The Part A/c. that brought a lot in, found for every lot in one GROUP BY (not looked up
    // lot by lot).
    params << r.Co_Code;
    branches << branch(
        "SELECT d.Co_Code, d.Code_It, 'CN', 1, h.Arrival_Date, h.Co_Year, h.Vch_No, h.Vch, "
        "h.Code_Ac, d.Chest_Qty, COALESCE(d.T_Qty, 0), COALESCE(o.Vch, '') FROM "
        "Consignment_Detl d JOIN Consignment h ON h.Co_Code = d.Co_Code AND h.Co_Year = "
        "d.Co_Year AND h.Vch_No = d.Vch_No LEFT JOIN (SELECT Co_Code, New_Code_It, MIN(Vch) AS "
        "Vch FROM Cons_Detl_Part WHERE Co_Code = ? AND New_Code_It IS NOT NULL GROUP BY Co_Code, "
        "New_Code_It) o ON o.Co_Code = d.Co_Code AND o.New_Code_It = d.Code_It",
        "d");
    branches << branch(
        "SELECT d.Co_Code, d.Code_It, 'SR', 1, h.Bill_Date, h.Co_Year, h.Bill_No, h.Vch, "
        "h.Code_Ac, d.Chest_Qty, COALESCE(d.Short_Qty, 0), '' FROM Sales_Return_Detl d JOIN "
        "Sales_Return h ON h.Co_Code = d.Co_Code AND h.Co_Year = d.Co_Year AND h.Bill_No = "
        "d.Bill_No",
        "d");
    branches << branch(
        "SELECT d.Co_Code, d.Code_It, 'SL', -1, h.Bill_Date, h.Co_Year, h.Bill_No, h.Vch, "
        "h.Code_Ac, d.Chest_Qty, COALESCE(d.Short_Qty, 0), '' FROM Sales_Detl d JOIN Sales h ON "
        "h.Co_Code = d.Co_Code AND h.Co_Year = d.Co_Year AND h.Bill_No = d.Bill_No",
        "d");
    branches << branch(
        "SELECT d.Co_Code, d.Code_It, 'PR', -1, h.Vch_Date, h.Co_Year, h.Vch_No, h.Vch, "
        "h.Code_Ac, d.Chest_Qty, COALESCE(d.Short_Qty, 0), '' FROM Purchase_Return_Detl d JOIN "
        "Purchase_Return h ON h.Co_Code = d.Co_Code AND h.Co_Year = d.Co_Year AND h.Vch_No = "
        "d.Vch_No",
        "d");
    // A damage has no party; its Other is the consignment voucher it names.
    branches << branch(
        "SELECT d.Co_Code, d.Code_It, 'SD', -1, h.Vch_Date, h.Co_Year, h.Vch_No, h.Vch, 0, "
        "d.Chest_Qty, COALESCE(d.Short_Qty, 0), COALESCE(h.Con_Vch, '') FROM Stok_Aduj_Detl d "
        "JOIN Stok_Aduj h ON h.Co_Code = d.Co_Code AND h.Co_Year = d.Co_Year AND h.Vch_No = "
        "d.Vch_No",
        "d");
    // A Part A/c. names its account sale and the consignment the chests went into.
    branches << branch(
        "SELECT p.Co_Code, p.Code_It, 'PA', -1, p.Vch_Date, p.Co_Year, p.Vch_No, "
        "COALESCE(NULLIF(s.Ac_No, ''), p.Vch), p.Code_Ac, p.Chest_Qty, COALESCE(p.T_Qty, 0), "
        "COALESCE(n.Vch, '') FROM Cons_Detl_Part p LEFT JOIN Con_Status s ON s.Co_Code = "
        "p.Co_Code AND s.Co_Year = p.Co_Year AND s.Vch_No = p.Vch_No LEFT JOIN Item_Mast m ON "
        "m.Co_Code = p.Co_Code AND m.Code_It = p.New_Code_It LEFT JOIN Consignment n ON "
        "n.Co_Code = m.Co_Code AND n.Co_Year = m.PCo_Year AND n.Vch_No = m.PVch_No",
        "p");
    // In the wide case the range is bound last, for the WHERE on It_Code after every branch.
    if (wide) params += range;
    // The running state is reset for each lot, since all rows of one Code_It arrive together under
    // the ORDER BY.
    qint64 lot = -1;
    qint64 chests = 0;
    Money perChest;
    QString heading;
    // Read by position, in the order of the columns selected; each row passed on as it is read.
    db.read(
        "SELECT x.Code_It, x.Typ, x.Sign, x.V_Date, x.V_Year, x.V_No, x.V_Vch, x.Chests, "
        "x.Short, x.Other, a.Ac_Name, i.It_Code, i.Per_Chest, i.Invoice, g.Gard_Name, "
        "d.Grad_Name, oc.Vch AS Con_Vch, op.Vch AS Pur_Vch FROM (" +
            branches.join(QStringLiteral(" UNION ALL ")) +
            ") x JOIN Item_Mast i ON i.Co_Code = x.Co_Code AND i.Code_It = x.Code_It "
            "LEFT JOIN Acct_Mast a ON a.Code_Ac = x.Party_Ac "
            "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
            "LEFT JOIN Grad_Mast d ON d.Code_Grad = i.Code_Grad "
            // The voucher that brought the lot in: its consignment or its purchase.
            "LEFT JOIN Consignment oc ON i.Category = 0 AND oc.Co_Code = i.Co_Code AND "
            "oc.Co_Year = i.PCo_Year AND oc.Vch_No = i.PVch_No "
            "LEFT JOIN Purchase op ON i.Category <> 0 AND op.Co_Code = i.Co_Code AND "
            "op.Co_Year = i.PCo_Year AND op.Vch_No = i.PVch_No " +
            (wide ? QStringLiteral("WHERE i.It_Code >= ? AND i.It_Code <= ? ") : QString()) +
            // A lot on two lines of one voucher: by number and chests, one order on every
            // engine, and with it the running balance.
            "ORDER BY i.It_Code, i.PVch_Date, x.Code_It, x.V_Date, x.Sign DESC, x.Typ, x.V_Vch, "
            "x.V_Year, x.V_No, x.Chests, x.Short",
        params, [&](const data::Row& row) {
            const qint64 code = row.integer(0);
            if (code != lot) {
                lot = code;
                chests = 0;
                perChest = row.money(12);
                heading = row.text(11).trimmed() + "  " + row.text(14).trimmed() + " " +
                          row.text(15).trimmed() + "  Inv. " + row.text(13).trimmed() + "  " +
                          perChest.toString(1) + " Kg/Chest";
                // A lot received on a consignment (Category 0) names it; otherwise the purchase
                // that brought it is named, if found.
                if (const QString c = row.text(16).trimmed(); !c.isEmpty())
                    heading += "  Consignment " + c;
                else if (const QString p = row.text(17).trimmed(); !p.isEmpty())
                    heading += "  Purchase " + p;
            }
            const QString type = row.text(1).trimmed();
            const qint64 n = row.integer(7);
            // Chests coming in add to the balance and those going out subtract from it; kilograms
            // are chests times the lot's per-chest weight.
            const bool in = row.integer(2) > 0;
            chests += in ? n : -n;
            const QString other = row.text(9).trimmed();
            const QString number = row.text(6).trimmed();
            // A damage naming a consignment shows "Of" and that voucher as its party; every other
            // movement shows the account's name.
            const QString party = type == QLatin1String("SD") && !other.isEmpty()
                                      ? "Of " + other
                                      : row.text(10).trimmed();
            set.add(
                {Value::count(code), Value::text(heading), Value::date(data::toDate(row.value(3))),
                 Value::text(movementText(type, other)), Value::text(number), Value::text(party),
                 Value::money(Money::fromInt(in ? n : 0)), Value::money(Money::fromInt(in ? 0 : n)),
                 Value::money(perChest * n), Value::money(row.money(8)),
                 Value::money(Money::fromInt(chests)), Value::money(perChest * chests)},
                stockMoveLink(type, row.text(4).trimmed(), row.integer(5), number));
        });
    return set;
}

Layout lotTraceLayout() {
    Layout l;
    l.code = QStringLiteral("LOTTRACE");
    l.columns = {Column{QStringLiteral("Date"), QStringLiteral("Date"), 10, Align::Left},
                 textColumn("Particulars", "Particulars", 21),
                 textColumn("Vch", "Vch. No.", 8),
                 textColumn("Party", "Party", 22),
                 blankZero(amountColumn("In", "In", 6, 0)),
                 blankZero(amountColumn("Out", "Out", 6, 0)),
                 amountColumn("Kg", "Kg", 9, 1, false),
                 blankZero(amountColumn("Short", "Short", 6, 1, false)),
                 amountColumn("Chests_Bal", "Chests", 7, 0, false),
                 amountColumn("Kg_Bal", "Kg In Hand", 10, 1, false)};
    // One group per lot, headed by the lot line built in lotTraceRows; only In and Out are
    // totalled.
    GroupLevel lot;
    lot.keyField = QStringLiteral("Code_It");
    lot.headingField = QStringLiteral("Lot");
    lot.caption = QStringLiteral("Lot");
    lot.totalLabel = QStringLiteral("Total");
    l.groups = {lot};
    l.labelColumn = 1;
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.linesPerPage = 60;
    l.landscape = true;
    return l;
}

// ---------------------------------------------------------------------------------------
// STKAGE

QStringList ageSlotNames(const std::array<int, 4>& limits) {
    // Limits of 30, 60, 90 and 120 name "0 - 30 Days", "31 - 60 Days", "61 - 90 Days", "91 - 120
    // Days" and "Over 120 Days": five names, one for each of slotOf's slots.
    QStringList names;
    int from = 0;
    for (int limit : limits) {
        names << QStringLiteral("%1 - %2 Days").arg(from).arg(limit);
        from = limit + 1;
    }
    names << QStringLiteral("Over %1 Days").arg(limits.back());
    return names;
}

RowSet stockAgeingRows(data::Database& db, const ReportRequest& r) {
    RowSet set;
    set.fields = {"Slot",  "Slot_Name", "Code_It", "Lot", "Garden", "Grade",
                  "Since", "Days",      "Chests",  "Kg",  "Rate",   "Value"};
    const RowSet statement = statementAsOn(db, r);
    const auto since = lotDates(db, r.Co_Code);
    const QStringList slotNames = ageSlotNames(r.ageDays);
    struct Line {
        int slot;
        qint64 days;
        const ReportRow* row;
        QDate since;
    };
    std::vector<Line> lines;
    for (const auto& [code, row] : inHand(statement)) {
        const auto found = since.find(code);
        const QDate date = found != since.end() ? found->second : QDate();
        // A lot with no known date counts as 0 days old and falls in the first slot.
        const qint64 days = date.isValid() ? date.daysTo(r.fromDate) : 0;
        lines.push_back({slotOf(days, r.ageDays), days, row, date});
    }
    // By slot, the oldest first within it, then by lot code.
    const int lotField = statement.index(QStringLiteral("It_Code"));
    // Within a slot the oldest lot comes first; lots of the same age sort by their It_Code text.
    std::stable_sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) {
        if (a.slot != b.slot) return a.slot < b.slot;
        if (a.days != b.days) return a.days > b.days;
        return a.row->values[size_t(lotField)].asText() < b.row->values[size_t(lotField)].asText();
    });
    // Looks each field up by name on the statement's field list every time it is used.
    auto field = [&](const Line& l, const char* f) {
        return l.row->values[size_t(statement.index(QLatin1String(f)))];
    };
    for (const Line& l : lines)
        set.add({Value::count(l.slot), Value::text(slotNames[l.slot]), field(l, "Code_It"),
                 field(l, "It_Code"), field(l, "Garden"), field(l, "Grade"), Value::date(l.since),
                 Value::count(l.days), field(l, "Closing"), field(l, "Closing_Kg"),
                 field(l, "Rate"), field(l, "Value")});
    return set;
}

Layout stockAgeingLayout() {
    Layout l;
    l.code = QStringLiteral("STKAGE");
    l.variant = QStringLiteral("Lots");
    // Days and Rate are not totalled; chests, kilograms and value are.
    const Column days = amountColumn("Days", "Days", 5, 0, false);
    l.columns = {textColumn("Lot", "Lot", 20),
                 textColumn("Garden", "Garden", 14),
                 textColumn("Grade", "Grade", 8),
                 Column{QStringLiteral("Since"), QStringLiteral("Since"), 10, Align::Left},
                 days,
                 amountColumn("Chests", "Chests", 7, 0),
                 amountColumn("Kg", "Kg", 10, 1),
                 amountColumn("Rate", "Rate", 8, 2, false),
                 amountColumn("Value", "Value", kAmountWidth, 2)};
    GroupLevel slot;
    slot.keyField = QStringLiteral("Slot");
    slot.headingField = QStringLiteral("Slot_Name");
    slot.caption = QStringLiteral("Age");
    slot.totalLabel = QStringLiteral("Total");
    l.groups = {slot};
    l.labelColumn = 0;
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.linesPerPage = 60;
    return l;
}

RowSet openConsignmentRows(data::Database& db, const ReportRequest& r) {
    RowSet set;
    set.fields = {"Vch_No", "Consignment", "Arrival", "Since", "Consignor",
                  "Days",   "Received",    "Chests",  "Kg",    "Value"};
    const RowSet statement = statementAsOn(db, r);
    const auto hand = inHand(statement);
    const auto since = lotDates(db, r.Co_Code);
    // Lines are ordered so that each consignment's lines come together, which the grouping below
    // needs.
    const auto rows = db.rows(
        "SELECT h.Co_Year, h.Vch_No, h.Vch, h.Arrival_Date, a.Ac_Name, d.Code_It, d.Chest_Qty "
        "FROM Consignment h JOIN Consignment_Detl d ON d.Co_Code = h.Co_Code AND d.Co_Year = "
        "h.Co_Year AND d.Vch_No = h.Vch_No LEFT JOIN Acct_Mast a ON a.Code_Ac = h.Code_Ac "
        "WHERE h.Co_Code = ? AND h.Arrival_Date <= ? ORDER BY h.Arrival_Date, h.Co_Year, "
        "h.Vch_No, d.Sr_No",
        {r.Co_Code, data::dateValue(r.fromDate)});
    struct Open {
        QString year, vch, consignor;
        qint64 vchNo = 0;
        QDate arrival, since;
        qint64 received = 0;
        Money chests, kg, value;
    };
    std::vector<Open> open;
    const int closing = statement.index(QStringLiteral("Closing"));
    const int kg = statement.index(QStringLiteral("Closing_Kg"));
    const int value = statement.index(QStringLiteral("Value"));
    for (const QSqlRecord& row : rows) {
        const QString year = name(row, "Co_Year");
        const qint64 vchNo = data::toInt(row.value("Vch_No"));
        // A new consignment starts whenever the year or voucher number changes from the previous
        // line.
        if (open.empty() || open.back().year != year || open.back().vchNo != vchNo) {
            Open o;
            o.year = year;
            o.vchNo = vchNo;
            o.vch = name(row, "Vch");
            o.consignor = name(row, "Ac_Name");
            // `since` starts at the arrival date and moves back to the oldest of its lots' dates,
            // so chests carried from an older lot age the consignment from that lot's date.
            o.arrival = o.since = data::toDate(row.value("Arrival_Date"));
            open.push_back(o);
        }
        Open& o = open.back();
        const qint64 code = data::toInt(row.value("Code_It"));
        o.received += data::toInt(row.value("Chest_Qty"));
        // Every line's chests count as received, even for lots no longer in hand.
        if (const auto s = since.find(code); s != since.end() && s->second.isValid())
            o.since = qMin(o.since, s->second);
        // Chests, kilograms and value in hand come only from the consignment's lots that the
        // statement still holds.
        if (const auto h = hand.find(code); h != hand.end()) {
            o.chests += h->second->values[size_t(closing)].asMoney();
            o.kg += h->second->values[size_t(kg)].asMoney();
            o.value += h->second->values[size_t(value)].asMoney();
        }
    }
    for (const Open& o : open) {
        // Consignments with nothing left in hand are not listed.
        if (o.chests.isZero()) continue;
        const qint64 days = o.since.isValid() ? o.since.daysTo(r.fromDate) : 0;
        // Only consignments older than the open days are listed: with 30 open days, 31 days is
        // listed and 30 is not.
        if (days <= r.openDays) continue;
        set.add({Value::count(o.vchNo), Value::text(o.vch), Value::date(o.arrival),
                 Value::date(o.since), Value::text(o.consignor), Value::count(days),
                 Value::money(Money::fromInt(o.received)), Value::money(o.chests),
                 Value::money(o.kg), Value::money(o.value)},
                RowLink::voucher(ledger::kConsignment, o.year, o.vchNo, o.vch));
    }
    return set;
}

Layout openConsignmentLayout() {
    Layout l;
    l.code = QStringLiteral("STKAGE");
    l.variant = QStringLiteral("Open Consignments");
    l.columns = {textColumn("Consignment", "Consignment", 11),
                 Column{QStringLiteral("Arrival"), QStringLiteral("Arrival"), 10, Align::Left},
                 Column{QStringLiteral("Since"), QStringLiteral("Since"), 10, Align::Left},
                 textColumn("Consignor", "Consignor", 24),
                 amountColumn("Days", "Days", 5, 0, false),
                 amountColumn("Received", "Received", 8, 0),
                 amountColumn("Chests", "In Hand", 7, 0),
                 amountColumn("Kg", "Kg", 10, 1),
                 amountColumn("Value", "Value", kAmountWidth, 2)};
    l.labelColumn = 0;
    l.reportTotalLabel = QStringLiteral("Total");
    l.linesPerPage = 60;
    return l;
}

std::vector<ReportDefinition> lotReports() {
    std::vector<ReportDefinition> out;
    ReportDefinition trace;
    trace.code = QStringLiteral("LOTTRACE");
    trace.layout = lotTraceLayout;
    // Only the lot trace streams its rows to the context's sink.
    trace.rows = [](const ReportContext& c) { return lotTraceRows(c.db, c.request, c.rowSink); };
    trace.check = checkItemRange;
    trace.formulas = [](const ReportContext& c, Formulas& f) {
        f.Title =
            "Lot Trace From " + c.request.itemFrom.trimmed() + " TO " + c.request.itemTo.trimmed();
    };
    out.push_back(trace);

    ReportDefinition ageing;
    ageing.code = QStringLiteral("STKAGE");
    ageing.variant = QStringLiteral("Lots");
    ageing.layout = stockAgeingLayout;
    ageing.rows = [](const ReportContext& c) { return stockAgeingRows(c.db, c.request); };
    // Both STKAGE variants share this check, so the open-consignment report also needs proper slot
    // limits.
    ageing.check = checkAgeDays;
    ageing.formulas = [](const ReportContext& c, Formulas& f) {
        f.Title = "Stock Ageing As On " + dmySlash(c.request.fromDate);
    };
    out.push_back(ageing);

    ReportDefinition open;
    open.code = QStringLiteral("STKAGE");
    open.variant = QStringLiteral("Open Consignments");
    open.layout = openConsignmentLayout;
    open.rows = [](const ReportContext& c) { return openConsignmentRows(c.db, c.request); };
    open.check = checkAgeDays;
    open.formulas = [](const ReportContext& c, Formulas& f) {
        f.Title = QStringLiteral("Consignments Open Over %1 Days As On ").arg(c.request.openDays) +
                  dmySlash(c.request.fromDate);
    };
    out.push_back(open);
    return out;
}

}  // namespace quill::reports
