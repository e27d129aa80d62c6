#include "reports/consignment_reports.h"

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

QVariantList rangeParams(const ReportRequest& r) {
    return {r.Co_Code, r.Co_Year, r.codeFrom.trimmed(), r.codeTo.trimmed()};
}

// The group heading of a consignment: its number, arrival date and consignor.
QString consignmentHeading(const QSqlRecord& row) {
    return "Consignment " + name(row, "Vch") + "  Dt. " +
           data::toDate(row.value("Arrival_Date")).toString("dd-MM-yyyy") + "  " +
           name(row, "Ac_Name");
}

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

// Every movement of the chests of the consignments in the range: the lots received (a lot a
// Part A/c. brought in names the consignment it came from in Other), each sale, sales return
// and damage of a lot of the consignment (by the lot's own consignment, Item_Mast.PCo_Year and
// PVch_No), and the chests a Part A/c. carried out (Other: the consignment they went into).
// Each names its voucher by the voucher's own year, serial and number.
std::vector<QSqlRecord> consignmentMovements(data::Database& db, const ReportRequest& r,
                                             const QString& kinds) {
    const QString lotOfConsignment =
        " JOIN Item_Mast i ON i.Co_Code = s.Co_Code AND i.Code_It = s.Code_It AND "
        "i.Category = 0";
    return db.rows(
        "SELECT h.Vch_No, h.Vch, h.Arrival_Date, a.Ac_Name, x.Kind, x.V_Year, x.V_No, x.V_Vch, "
        "x.V_Date, x.Chests, x.Short, x.Rate, x.Amount, x.Other, i.It_Code, i.Per_Chest, "
        "g.Gard_Name, d.Grad_Name, p.Ac_Name AS Party FROM Consignment h JOIN ("
        "SELECT s.Co_Code, s.Co_Year AS C_Year, s.Vch_No AS C_No, 0 AS Kind, s.Co_Year AS "
        "V_Year, s.Vch_No AS V_No, c.Vch AS V_Vch, c.Arrival_Date AS V_Date, s.Code_It, "
        "s.Chest_Qty AS Chests, s.T_Qty AS Short, 0 AS Rate, 0 AS Amount, s.Sr_No AS Sr, "
        "(SELECT MIN(o.Vch) FROM Cons_Detl_Part o WHERE o.Co_Code = s.Co_Code AND "
        "o.New_Code_It = s.Code_It) AS Other, c.Code_Ac AS Party_Ac FROM Consignment_Detl s "
        "JOIN Consignment c ON c.Co_Code = s.Co_Code AND c.Co_Year = s.Co_Year AND c.Vch_No = "
        "s.Vch_No "
        "UNION ALL SELECT s.Co_Code, i.PCo_Year, i.PVch_No, 1, b.Co_Year, b.Bill_No, b.Vch, "
        "b.Bill_Date, s.Code_It, s.Chest_Qty, s.Short_Qty, s.Rate, COALESCE(s.Amount, 0), "
        "s.sr_no, NULL, b.Code_Ac FROM Sales_Detl s JOIN Sales b ON b.Co_Code = s.Co_Code AND "
        "b.Co_Year = s.Co_Year AND b.Bill_No = s.Bill_No" +
            lotOfConsignment +
            " UNION ALL SELECT s.Co_Code, i.PCo_Year, i.PVch_No, 2, b.Co_Year, b.Bill_No, b.Vch, "
            "b.Bill_Date, s.Code_It, s.Chest_Qty, s.Short_Qty, s.Rate, COALESCE(s.Amount, 0), "
            "s.sr_no, NULL, b.Code_Ac FROM Sales_Return_Detl s JOIN Sales_Return b ON "
            "b.Co_Code = s.Co_Code AND b.Co_Year = s.Co_Year AND b.Bill_No = s.Bill_No" +
            lotOfConsignment +
            " UNION ALL SELECT s.Co_Code, i.PCo_Year, i.PVch_No, 3, b.Co_Year, b.Vch_No, b.Vch, "
            "b.Vch_Date, s.Code_It, s.Chest_Qty, s.Short_Qty, s.Rate, COALESCE(s.Amount, 0), "
            "s.sr_no, NULL, NULL FROM Stok_Aduj_Detl s JOIN Stok_Aduj b ON b.Co_Code = "
            "s.Co_Code AND b.Co_Year = s.Co_Year AND b.Vch_No = s.Vch_No" +
            lotOfConsignment +
            " UNION ALL SELECT s.Co_Code, s.Co_Year, s.Vch_No, 4, s.Co_Year, s.Vch_No, s.Vch, "
            "s.Vch_Date, s.Code_It, s.Chest_Qty, s.T_Qty, 0, 0, s.Sr_No, n.Vch, s.Code_Ac FROM "
            "Cons_Detl_Part s LEFT JOIN Item_Mast m ON m.Co_Code = s.Co_Code AND m.Code_It = "
            "s.New_Code_It LEFT JOIN Consignment n ON n.Co_Code = m.Co_Code AND n.Co_Year = "
            "m.PCo_Year AND n.Vch_No = m.PVch_No"
            ") x ON x.Co_Code = h.Co_Code AND x.C_Year = h.Co_Year AND x.C_No = h.Vch_No "
            "JOIN Item_Mast i ON i.Co_Code = x.Co_Code AND i.Code_It = x.Code_It "
            "LEFT JOIN Acct_Mast a ON a.Code_Ac = h.Code_Ac "
            "LEFT JOIN Acct_Mast p ON p.Code_Ac = x.Party_Ac "
            "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
            "LEFT JOIN Grad_Mast d ON d.Code_Grad = i.Code_Grad "
            "WHERE h.Co_Code = ? AND h.Co_Year = ? AND h.Vch >= ? AND h.Vch <= ? AND x.Kind IN (" +
            kinds +
            ") ORDER BY h.Vch_No, CASE WHEN x.Kind = 0 THEN 0 ELSE 1 END, x.V_Date, x.Kind, "
            "x.V_Vch, x.Sr, i.It_Code",
        rangeParams(r));
}

// The voucher a movement stands for.
RowLink movementLink(const QSqlRecord& row) {
    static const int types[] = {ledger::kConsignment, ledger::kSales, ledger::kSalesReturn,
                                kStockDamageLink, ledger::kConsignmentSale};
    const int kind = int(data::toInt(row.value("Kind")));
    if (kind < 0 || kind > kCarried) return {};
    return RowLink::voucher(types[kind], name(row, "V_Year"), data::toInt(row.value("V_No")),
                            name(row, "V_Vch"));
}

}  // namespace

RowSet consignmentLedgerRows(data::Database& db, const ReportRequest& r) {
    RowSet set;
    set.fields = {"Vch_No",    "Consignment", "Date", "Particulars", "Lot",
                  "Chests_In", "Chests_Out",  "Kg",   "Short",       "Amount"};
    for (const QSqlRecord& row : consignmentMovements(db, r, QStringLiteral("0, 1, 2, 3, 4"))) {
        const int kind = int(data::toInt(row.value("Kind")));
        const qint64 n = data::toInt(row.value("Chests"));
        const Money shortKg = Money::fromVariant(row.value("Short"));
        const Money gross = Money::fromVariant(row.value("Per_Chest")) * n;
        // Net kg signed as the chests (a return's chests and short come back negative); a
        // damage's kg is its voucher's: the chests' kg and the shortage charged with them.
        const Money kg = kind == kDamaged ? gross + shortKg : gross - shortKg;
        const QString number = name(row, "V_Vch");
        QString particulars;
        Money in, out, amount;
        switch (kind) {
            case kReceived: {
                const QString from = name(row, "Other");
                particulars = from.isEmpty() ? QStringLiteral("Received") : "Brought from " + from;
                in = Money::fromInt(n);
                break;
            }
            case kCarried:
                particulars = "Carried to " + name(row, "Other");
                out = Money::fromInt(n);
                break;
            default:
                particulars = (kind == kDamaged    ? "Damage "
                               : kind == kReturned ? "Sales Return "
                                                   : "Sale Bill ") +
                              number;
                out = Money::fromInt(kind == kReturned ? -n : n);
                amount = Money::fromVariant(row.value("Amount"));
                if (kind == kReturned) amount = -amount;
                break;
        }
        const Money signedKg = kind == kReturned ? -kg : kg;
        const Money signedShort = kind == kReturned ? -shortKg : shortKg;
        set.add(
            {Value::count(data::toInt(row.value("Vch_No"))), Value::text(consignmentHeading(row)),
             Value::date(data::toDate(row.value("V_Date"))), Value::text(particulars),
             Value::text(name(row, "It_Code")), Value::money(in), Value::money(out),
             Value::money(signedKg), Value::money(signedShort), Value::money(amount)},
            movementLink(row));
    }
    return set;
}

Layout consignmentLedgerLayout() {
    Layout l;
    l.code = QStringLiteral("CONSIGN");
    Column date{QStringLiteral("Date"), QStringLiteral("Date"), 10, Align::Left};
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

RowSet arrivalRows(data::Database& db, const ReportRequest& r) {
    RowSet set;
    set.fields = {"Vch_No", "Sr_No",   "Date",   "Consignor", "Desp_From", "Transport",
                  "Cn_No",  "Cn_Date", "Chests", "Kg",        "Short",     "Freight"};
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

RowSet consignmentToSaleRows(data::Database& db, const ReportRequest& r) {
    RowSet set;
    set.fields = {"Vch_No",    "Consignment", "Lot",   "Garden", "Grade", "Bill_No",
                  "Bill_Date", "Chests",      "Short", "Net_Kg", "Rate",  "Amount"};
    for (const QSqlRecord& row : consignmentMovements(db, r, QStringLiteral("1, 2"))) {
        // A return counts as a sale of negative chests, short, kg and amount.
        const qint64 sign = data::toInt(row.value("Kind")) == kReturned ? -1 : 1;
        const qint64 n = sign * data::toInt(row.value("Chests"));
        const Money shortKg = Money::fromVariant(row.value("Short")) * sign;
        const Money net = Money::fromVariant(row.value("Per_Chest")) * n - shortKg;
        set.add({Value::count(data::toInt(row.value("Vch_No"))),
                 Value::text(consignmentHeading(row)), Value::text(name(row, "It_Code")),
                 Value::text(name(row, "Gard_Name")), Value::text(name(row, "Grad_Name")),
                 Value::text(name(row, "V_Vch")), Value::date(data::toDate(row.value("V_Date"))),
                 Value::money(Money::fromInt(n)), Value::money(shortKg), Value::money(net),
                 Value::money(Money::fromVariant(row.value("Rate"))),
                 Value::money(Money::fromVariant(row.value("Amount")) * sign)},
                movementLink(row));
    }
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

std::vector<ReportDefinition> consignmentReports() {
    std::vector<ReportDefinition> out;
    ReportDefinition ledger;
    ledger.code = QStringLiteral("CONSIGN");
    ledger.layout = consignmentLedgerLayout;
    ledger.rows = [](const ReportContext& c) { return consignmentLedgerRows(c.db, c.request); };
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
        f.Title = "Arrival Report For Sr. No. " + serialNumber(c.request.codeFrom) + " To Sr. No." +
                  serialNumber(c.request.codeTo);
    };
    out.push_back(arrival);

    ReportDefinition toSale;
    toSale.code = QStringLiteral("CTOS");
    toSale.layout = consignmentToSaleLayout;
    toSale.rows = [](const ReportContext& c) { return consignmentToSaleRows(c.db, c.request); };
    toSale.check = checkVoucherRange;
    toSale.formulas = [](const ReportContext&, Formulas& f) { f.Title = QString(); };
    out.push_back(toSale);
    return out;
}

}  // namespace quill::reports
