/*
 * Produces the consignment ledger, the arrival register and the consignment-to-sale report for a
 * range of consignment numbers within one company and year. readConsignmentMovements builds one
 * SELECT per kind of movement asked for and joins them with UNION ALL. It passes each result row
 * to a callback as one Movement that it reuses from row to row. The ledger and consignment-to-sale
 * rows turn each movement into signed chests, kg and amounts, linked to the movement's voucher.
 * arrivalRows reads the consignment headers and their lots in two queries. consignmentReports
 * registers the three reports, all guarded by the same range check.
 */
#include "reports/consignment_reports.h"

#include <functional>
#include <map>

#include "ledger/posting.h"
#include "reports/amount_widths.h"
#include "reports/layout_columns.h"

namespace quill::reports {

namespace {

using data::Money;
using data::Refusal;

QString name(const QSqlRecord& row, const char* field) {
    return data::text(row.value(field)).trimmed();
}

// The order matches the placeholders of both queries in arrivalRows: company, year, then the first
// and last consignment number.
QVariantList rangeParams(const ReportRequest& r) {
    return {r.Co_Code, r.Co_Year, r.codeFrom.trimmed(), r.codeTo.trimmed()};
}

// Groups rows by consignment serial and heads each group with the Consignment text that
// readConsignmentMovements builds.
GroupLevel consignmentGroup() {
    GroupLevel g;
    g.keyField = QStringLiteral("Vch_No");
    g.headingField = QStringLiteral("Consignment");
    g.caption = QStringLiteral("Consignment");
    g.totalLabel = QStringLiteral("Total");
    return g;
}

// A serial number as a number (leading zeros dropped); a number that is not one stays as typed.
QString serialNumber(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : text.trimmed();
}

// Both ends of the range must be given. The ends are compared as text with QString ordering, and
// each refusal names the field to correct.
Refusal checkVoucherRange(const ReportContext& c) {
    const QString from = c.request.codeFrom.trimmed(), to = c.request.codeTo.trimmed();
    if (from.isEmpty())
        return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("TxtFrom"));
    if (to.isEmpty() || to < from)
        return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("TxtTo"));
    return {};
}

}  // namespace

namespace {

// What moved the chests of a consignment's lots.
enum MovementKind { kReceived = 0, kSold = 1, kReturned = 2, kDamaged = 3, kCarried = 4 };

// One movement of a consignment's chests, read by position.
struct Movement {
    // Also the key that tells the row callback a new consignment has begun.
    qint64 vchNo = 0;  // the consignment's
    QString vch, consignor, heading;
    QDate arrival;
    // Compared with the MovementKind values; it is read from the Kind literal that each branch
    // writes.
    int kind = kReceived;
    QString year, number, other, lot, garden, grade;
    // The voucher's serial number (V_No), which movementLink passes on with the year and number.
    qint64 serial = 0;
    QDate date;
    qint64 chests = 0;
    Money shortKg, rate, amount, perChest;
};

// The voucher a movement stands for.
RowLink movementLink(const Movement& m) {
    // Indexed by MovementKind, so this order must follow the enum. A kind outside the enum gets an
    // empty link.
    static const int types[] = {ledger::kConsignment, ledger::kSales, ledger::kSalesReturn,
                                kStockDamageLink, ledger::kConsignmentSale};
    if (m.kind < 0 || m.kind > kCarried) return {};
    return RowLink::voucher(types[m.kind], m.year, m.serial, m.number);
}

// Every movement of the chests of the consignments in the range: the lots received (a lot a
// Part A/c. brought in names the consignment it came from in Other), each sale, sales return
// and damage of a lot of the consignment (by the lot's own consignment, Item_Mast.PCo_Year and
// PVch_No), and the chests a Part A/c. carried out (Other: the consignment they went into).
// Each names its voucher by the voucher's own year, serial and number. Only the kinds asked
// for are read, each narrowed to the consignments of the range (k) in its own branch, and the
// Part A/c. that brought each lot in is found in one GROUP BY (not looked up lot by lot).
void readConsignmentMovements(data::Database& db, const ReportRequest& r,
                              const std::vector<int>& kinds,
                              const std::function<void(const Movement&)>& take) {
    // The consignment of the range that a branch's row belongs to.
    const auto chosen = [](const char* year, const char* number) {
        // Adds four placeholders (company, year, first and last number), so every branch must push
        // those four values in that order.
        return QStringLiteral(
                   " JOIN Consignment k ON k.Co_Code = s.Co_Code AND k.Co_Year = %1 AND "
                   "k.Vch_No = %2 AND k.Co_Code = ? AND k.Co_Year = ? AND k.Vch >= ? AND "
                   "k.Vch <= ?")
            .arg(QLatin1String(year), QLatin1String(number));
    };
    // Every branch starts with these columns so the outer query can key rows by consignment and
    // name the consignor from H_Ac.
    const QString consignmentColumns =
        "s.Co_Code, k.Vch_No AS H_No, k.Vch AS H_Vch, k.Arrival_Date AS H_Date, k.Code_Ac AS "
        "H_Ac, ";
    // A sale's or a return's columns after its kind. Every branch names its columns: the
    // first one read names those of the union.
    const QString saleColumns =
        " AS Kind, b.Co_Year AS V_Year, b.Bill_No AS V_No, b.Vch AS V_Vch, b.Bill_Date AS "
        "V_Date, s.Code_It, s.Chest_Qty AS Chests, s.Short_Qty AS Short, s.Rate, "
        "COALESCE(s.Amount, 0) AS Amount, s.sr_no AS Sr, NULL AS Other, ";
    // Limits sales, returns and damages to items of Category 0, and supplies the PCo_Year and
    // PVch_No through which chosen finds the lot's own consignment.
    const QString lotOfConsignment =
        " JOIN Item_Mast i ON i.Co_Code = s.Co_Code AND i.Code_It = s.Code_It AND "
        "i.Category = 0";
    // branches and params grow together; params must follow the placeholders in the order the
    // branches are joined.
    QStringList branches;
    QVariantList params;
    for (const int kind : kinds) {
        switch (kind) {
            case kReceived:
                // Other is the smallest Vch among the Cons_Detl_Part rows that name this lot as
                // their New_Code_It. A lot with none leaves Other null and reads as Received in
                // the ledger.
                branches << "SELECT " + consignmentColumns +
                                "0 AS Kind, s.Co_Year AS V_Year, s.Vch_No AS V_No, k.Vch AS "
                                "V_Vch, k.Arrival_Date AS V_Date, s.Code_It, s.Chest_Qty AS "
                                "Chests, s.T_Qty AS Short, 0 AS Rate, 0 AS Amount, s.Sr_No AS "
                                "Sr, o.Vch AS Other, k.Code_Ac AS Party_Ac FROM "
                                "Consignment_Detl s" +
                                chosen("s.Co_Year", "s.Vch_No") +
                                " LEFT JOIN (SELECT Co_Code, New_Code_It, MIN(Vch) AS Vch FROM "
                                "Cons_Detl_Part WHERE Co_Code = ? AND New_Code_It IS NOT NULL "
                                "GROUP BY Co_Code, New_Code_It) o ON o.Co_Code = s.Co_Code AND "
                                "o.New_Code_It = s.Code_It";
                // Five values: the four of chosen, then the Co_Code of the subquery, which comes
                // after chosen in the text. continue skips the common push below so these are not
                // added twice.
                params << r.Co_Code << r.Co_Year << r.codeFrom.trimmed() << r.codeTo.trimmed()
                       << r.Co_Code;
                continue;
            case kSold:
                // The literal 1, followed by saleColumns (which begins with AS Kind), forms the
                // Kind column.
                branches << "SELECT " + consignmentColumns + "1" + saleColumns +
                                "b.Code_Ac AS Party_Ac FROM Sales_Detl s JOIN Sales b ON "
                                "b.Co_Code = s.Co_Code AND b.Co_Year = s.Co_Year AND b.Bill_No "
                                "= s.Bill_No" +
                                lotOfConsignment + chosen("i.PCo_Year", "i.PVch_No");
                break;
            case kReturned:
                branches << "SELECT " + consignmentColumns + "2" + saleColumns +
                                "b.Code_Ac AS Party_Ac FROM Sales_Return_Detl s JOIN "
                                "Sales_Return b ON b.Co_Code = s.Co_Code AND b.Co_Year = "
                                "s.Co_Year AND b.Bill_No = s.Bill_No" +
                                lotOfConsignment + chosen("i.PCo_Year", "i.PVch_No");
                break;
            case kDamaged:
                branches << "SELECT " + consignmentColumns +
                                "3 AS Kind, b.Co_Year AS V_Year, b.Vch_No AS V_No, b.Vch AS V_Vch, "
                                "b.Vch_Date AS V_Date, s.Code_It, s.Chest_Qty AS Chests, "
                                "s.Short_Qty AS Short, s.Rate, COALESCE(s.Amount, 0) AS Amount, "
                                "s.sr_no AS Sr, NULL AS Other, NULL AS Party_Ac FROM "
                                "Stok_Aduj_Detl s JOIN Stok_Aduj b ON "
                                "b.Co_Code = s.Co_Code AND b.Co_Year = s.Co_Year AND b.Vch_No = "
                                "s.Vch_No" +
                                lotOfConsignment + chosen("i.PCo_Year", "i.PVch_No");
                break;
            case kCarried:
                // Other follows the new item made from these chests to the consignment named by
                // its PCo_Year and PVch_No. The LEFT JOINs keep the row when no such item or
                // consignment exists. Short here is T_Qty, as for a receipt.
                branches << "SELECT " + consignmentColumns +
                                "4 AS Kind, s.Co_Year AS V_Year, s.Vch_No AS V_No, s.Vch AS V_Vch, "
                                "s.Vch_Date AS V_Date, s.Code_It, s.Chest_Qty AS Chests, s.T_Qty "
                                "AS Short, 0 AS Rate, 0 AS Amount, s.Sr_No AS Sr, n.Vch AS Other, "
                                "s.Code_Ac AS Party_Ac FROM "
                                "Cons_Detl_Part s" +
                                chosen("s.Co_Year", "s.Vch_No") +
                                " LEFT JOIN Item_Mast m ON m.Co_Code = s.Co_Code AND m.Code_It "
                                "= s.New_Code_It LEFT JOIN Consignment n ON n.Co_Code = "
                                "m.Co_Code AND n.Co_Year = m.PCo_Year AND n.Vch_No = m.PVch_No";
                break;
        }
        // The four values of chosen, pushed for every branch except the received one.
        params << r.Co_Code << r.Co_Year << r.codeFrom.trimmed() << r.codeTo.trimmed();
    }
    // Sorts by consignment, with its receipts ahead of all other movements, then by date, kind,
    // voucher, serial and lot code. The callback relies on the rows of one consignment arriving
    // together.
    db.read(
        "SELECT x.H_No, x.H_Vch, x.H_Date, a.Ac_Name, x.Kind, x.V_Year, x.V_No, x.V_Vch, "
        "x.V_Date, x.Chests, x.Short, x.Rate, x.Amount, x.Other, i.It_Code, i.Per_Chest, "
        "g.Gard_Name, d.Grad_Name FROM (" +
            branches.join(QStringLiteral(" UNION ALL ")) +
            ") x JOIN Item_Mast i ON i.Co_Code = x.Co_Code AND i.Code_It = x.Code_It "
            "LEFT JOIN Acct_Mast a ON a.Code_Ac = x.H_Ac "
            "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
            "LEFT JOIN Grad_Mast d ON d.Code_Grad = i.Code_Grad "
            "ORDER BY x.H_No, CASE WHEN x.Kind = 0 THEN 0 ELSE 1 END, x.V_Date, x.Kind, "
            "x.V_Vch, x.Sr, i.It_Code",
        params, [&, m = Movement()](const data::Row& row) mutable {
            const qint64 vchNo = row.integer(0);
            if (m.heading.isEmpty() || m.vchNo != vchNo) {
                m.vchNo = vchNo;
                m.vch = row.text(1).trimmed();
                m.arrival = data::toDate(row.value(2));
                m.consignor = row.text(3).trimmed();
                m.heading = "Consignment " + m.vch + "  Dt. " + m.arrival.toString("dd-MM-yyyy") +
                            "  " + m.consignor;
            }
            // Columns are read by position, in the order of the outer SELECT.
            m.kind = int(row.integer(4));
            m.year = row.text(5).trimmed();
            m.serial = row.integer(6);
            m.number = row.text(7).trimmed();
            // The date of the movement's voucher. For a receipt this is the consignment's
            // Arrival_Date.
            m.date = data::toDate(row.value(8));
            m.chests = row.integer(9);
            m.shortKg = row.money(10);
            m.rate = row.money(11);
            m.amount = row.money(12);
            m.other = row.text(13).trimmed();
            m.lot = row.text(14).trimmed();
            m.perChest = row.money(15);
            m.garden = row.text(16).trimmed();
            m.grade = row.text(17).trimmed();
            take(m);
        });
}

}  // namespace

RowSet consignmentLedgerRows(data::Database& db, const ReportRequest& r, RowSink* sink) {
    RowSet set;
    set.fields = {"Vch_No",    "Consignment", "Date", "Particulars", "Lot",
                  "Chests_In", "Chests_Out",  "Kg",   "Short",       "Amount"};
    set.streamTo(sink);
    // The ledger reads all five kinds, so its query unions five branches.
    const std::vector<int> kinds = {kReceived, kSold, kReturned, kDamaged, kCarried};
    readConsignmentMovements(db, r, kinds, [&](const Movement& row) {
        const int kind = row.kind;
        const qint64 n = row.chests;
        const Money shortKg = row.shortKg;
        // Example: 10 chests of 25 kg with 2 kg short give 248 net kg for a receipt or a sale, and
        // 252 for a damage.
        const Money gross = row.perChest * n;
        // Net kg signed as the chests (a return's chests and short come back negative); a
        // damage's kg is its voucher's: the chests' kg and the shortage charged with them.
        const Money kg = kind == kDamaged ? gross + shortKg : gross - shortKg;
        QString particulars;
        Money in, out, amount;
        // Receipts fill Received; carries and all other movements fill Out. Only sales, returns
        // and damages carry an amount.
        switch (kind) {
            case kReceived:
                particulars =
                    row.other.isEmpty() ? QStringLiteral("Received") : "Brought from " + row.other;
                in = Money::fromInt(n);
                break;
            case kCarried:
                particulars = "Carried to " + row.other;
                out = Money::fromInt(n);
                break;
            default:
                particulars = (kind == kDamaged    ? "Damage "
                               : kind == kReturned ? "Sales Return "
                                                   : "Sale Bill ") +
                              row.number;
                // For a return, Out, Net Kg, Short and Amount all take the opposite sign of what
                // was read: 4 chests read give Out -4.
                out = Money::fromInt(kind == kReturned ? -n : n);
                amount = row.amount;
                if (kind == kReturned) amount = -amount;
                break;
        }
        const Money signedKg = kind == kReturned ? -kg : kg;
        const Money signedShort = kind == kReturned ? -shortKg : shortKg;
        set.add(
            {Value::count(row.vchNo), Value::text(row.heading), Value::date(row.date),
             Value::text(particulars), Value::text(row.lot), Value::money(in), Value::money(out),
             Value::money(signedKg), Value::money(signedShort), Value::money(amount)},
            movementLink(row));
    });
    return set;
}

Layout consignmentLedgerLayout() {
    Layout l;
    l.code = QStringLiteral("CONSIGN");
    Column date{QStringLiteral("Date"), QStringLiteral("Date"), 10, Align::Left};
    // Vch_No and Consignment have no column of their own; the group level reads them for its key
    // and heading. Chests print with no decimals and kg with one.
    l.columns = {date,
                 textColumn("Particulars", "Particulars", 21),
                 textColumn("Lot", "Lot", 10),
                 blankZero(amountColumn("Chests_In", "Received", 8, 0)),
                 blankZero(amountColumn("Chests_Out", "Out", 9, 0)),
                 amountColumn("Kg", "Net Kg", 9, 1),
                 blankZero(amountColumn("Short", "Short", 7, 1)),
                 blankZero(amountColumn("Amount", "Amount", kAmountWidth, 2))};
    l.groups = {consignmentGroup()};
    l.labelColumn = 1;
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.linesPerPage = 60;
    return l;
}

// Headers and lot totals come from separate queries and are joined in memory by Vch_No.
RowSet arrivalRows(data::Database& db, const ReportRequest& r) {
    RowSet set;
    set.fields = {"Vch_No", "Sr_No",   "Date",   "Consignor", "Desp_From", "Transport",
                  "Cn_No",  "Cn_Date", "Chests", "Kg",        "Short",     "Freight"};
    // The company, year and range narrow the headers exactly as they narrow the lot query below,
    // so both read the same consignments.
    const auto rows = db.rows(
        "SELECT h.Vch_No, h.Vch, h.Arrival_Date, a.Ac_Name, h.Desp_From, h.Transport, h.Cn_No, "
        "h.Cn_Date, h.Freight FROM Consignment h "
        "LEFT JOIN Acct_Mast a ON a.Code_Ac = h.Code_Ac "
        "WHERE h.Co_Code = ? AND h.Co_Year = ? AND h.Vch >= ? AND h.Vch <= ? ORDER BY h.Vch_No",
        rangeParams(r));
    // The chests, gross kg and shortage come from the consignment's lots.
    struct Sums {
        qint64 chests = 0;
        Money kg, shortKg;
    };
    std::map<qint64, Sums> sums;
    // Gross kg is Per_Chest times the chests of each lot; T_Qty is summed as the shortage.
    for (const QSqlRecord& d :
         db.rows("SELECT d.Vch_No, d.Chest_Qty, d.T_Qty, i.Per_Chest FROM Consignment h "
                 "JOIN Consignment_Detl d ON d.Co_Code = h.Co_Code AND d.Co_Year = h.Co_Year AND "
                 "d.Vch_No = h.Vch_No JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = "
                 "d.Code_It WHERE h.Co_Code = ? AND h.Co_Year = ? AND h.Vch >= ? AND h.Vch <= ?",
                 rangeParams(r))) {
        Sums& s = sums[data::toInt(d.value("Vch_No"))];
        const qint64 n = data::toInt(d.value("Chest_Qty"));
        s.chests += n;
        s.kg += Money::fromVariant(d.value("Per_Chest")) * n;
        s.shortKg += Money::fromVariant(d.value("T_Qty"));
    }
    for (const QSqlRecord& row : rows) {
        // A consignment with no lots default-inserts zero sums, so it prints 0 chests and 0 kg.
        const Sums s = sums[data::toInt(row.value("Vch_No"))];
        set.add({Value::count(data::toInt(row.value("Vch_No"))), Value::text(name(row, "Vch")),
                 Value::date(data::toDate(row.value("Arrival_Date"))),
                 Value::text(name(row, "Ac_Name")), Value::text(name(row, "Desp_From")),
                 Value::text(name(row, "Transport")), Value::text(name(row, "Cn_No")),
                 Value::date(data::toDate(row.value("Cn_Date"))),
                 Value::money(Money::fromInt(s.chests)), Value::money(s.kg),
                 Value::money(s.shortKg), Value::money(Money::fromVariant(row.value("Freight")))});
    }
    return set;
}

Layout arrivalLayout() {
    Layout l;
    l.code = QStringLiteral("ARRIVAL");
    l.columns = {textColumn("Sr_No", "Sr. No.", 8),
                 Column{QStringLiteral("Date"), QStringLiteral("Arrival"), 10, Align::Left},
                 textColumn("Consignor", "Consignor", 24),
                 textColumn("Desp_From", "From", 12),
                 textColumn("Transport", "Transport", 22),
                 textColumn("Cn_No", "C/N No.", 10),
                 Column{QStringLiteral("Cn_Date"), QStringLiteral("C/N Date"), 10, Align::Left},
                 amountColumn("Chests", "Chests", 6, 0),
                 amountColumn("Kg", "Gross Kg", 9, 1),
                 blankZero(amountColumn("Short", "Short", 7, 1)),
                 blankZero(amountColumn("Freight", "Freight", kAmountWidth, 2))};
    l.labelColumn = 2;
    l.reportTotalLabel = QStringLiteral("Total");
    l.linesPerPage = 60;
    return l;
}

// Only sales and returns are read. Example: a return of 3 chests of 20 kg with 1 kg short gives -3
// chests, -1 short and 20 × -3 - (-1) = -59 net kg.
RowSet consignmentToSaleRows(data::Database& db, const ReportRequest& r, RowSink* sink) {
    RowSet set;
    set.fields = {"Vch_No",    "Consignment", "Lot",   "Garden", "Grade", "Bill_No",
                  "Bill_Date", "Chests",      "Short", "Net_Kg", "Rate",  "Amount"};
    set.streamTo(sink);
    readConsignmentMovements(db, r, {kSold, kReturned}, [&](const Movement& row) {
        // A return counts as a sale of negative chests, short, kg and amount.
        const qint64 sign = row.kind == kReturned ? -1 : 1;
        const qint64 n = sign * row.chests;
        const Money shortKg = row.shortKg * sign;
        const Money net = row.perChest * n - shortKg;
        set.add({Value::count(row.vchNo), Value::text(row.heading), Value::text(row.lot),
                 Value::text(row.garden), Value::text(row.grade), Value::text(row.number),
                 Value::date(row.date), Value::money(Money::fromInt(n)), Value::money(shortKg),
                 Value::money(net), Value::money(row.rate), Value::money(row.amount * sign)},
                movementLink(row));
    });
    return set;
}

Layout consignmentToSaleLayout() {
    Layout l;
    l.code = QStringLiteral("CTOS");
    l.columns = {textColumn("Lot", "Lot", 10),
                 textColumn("Garden", "Garden", 14),
                 textColumn("Grade", "Grade", 8),
                 textColumn("Bill_No", "Bill No", 7),
                 Column{QStringLiteral("Bill_Date"), QStringLiteral("Bill Date"), 10, Align::Left},
                 amountColumn("Chests", "Chests", 6, 0),
                 blankZero(amountColumn("Short", "Short", 7, 1)),
                 amountColumn("Net_Kg", "Net Kg", 9, 1),
                 amountColumn("Rate", "Rate", 8, 2, false),
                 amountColumn("Amount", "Amount", kAmountWidth, 2)};
    l.groups = {consignmentGroup()};
    l.labelColumn = 0;
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.linesPerPage = 60;
    return l;
}

// All three reports use checkVoucherRange, so each refuses a range with an empty end or with its
// last number before its first.
std::vector<ReportDefinition> consignmentReports() {
    std::vector<ReportDefinition> out;
    ReportDefinition ledger;
    ledger.code = QStringLiteral("CONSIGN");
    ledger.layout = consignmentLedgerLayout;
    ledger.rows = [](const ReportContext& c) {
        return consignmentLedgerRows(c.db, c.request, c.rowSink);
    };
    ledger.check = checkVoucherRange;
    ledger.formulas = [](const ReportContext& c, Formulas& f) {
        f.Title = "Consignment Ledger From " + c.request.codeFrom.trimmed() + " TO " +
                  c.request.codeTo.trimmed();
    };
    out.push_back(ledger);

    ReportDefinition arrival;
    arrival.code = QStringLiteral("ARRIVAL");
    arrival.layout = arrivalLayout;
    arrival.rows = [](const ReportContext& c) { return arrivalRows(c.db, c.request); };
    arrival.check = checkVoucherRange;
    arrival.formulas = [](const ReportContext& c, Formulas& f) {
        // Leading zeros are dropped from both ends of the range in the title.
        f.Title = "Arrival Report For Sr. No. " + serialNumber(c.request.codeFrom) + " To Sr. No." +
                  serialNumber(c.request.codeTo);
    };
    out.push_back(arrival);

    ReportDefinition toSale;
    toSale.code = QStringLiteral("CTOS");
    toSale.layout = consignmentToSaleLayout;
    toSale.rows = [](const ReportContext& c) {
        return consignmentToSaleRows(c.db, c.request, c.rowSink);
    };
    toSale.check = checkVoucherRange;
    toSale.formulas = [](const ReportContext&, Formulas& f) { f.Title = QString(); };
    out.push_back(toSale);
    return out;
}

}  // namespace quill::reports
