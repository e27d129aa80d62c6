#include "reports/consignment_reports.h"

#include <map>

#include "reports/amount_widths.h"

namespace quill::reports {

namespace {

using data::Money;
using data::Refusal;

Column textColumn(const char* field, const char* caption, int width) {
    return Column{QLatin1String(field), QLatin1String(caption), width, Align::Left};
}
Column amountColumn(const char* field, const char* caption, int width, int decimals,
                    bool total = true) {
    Column c{QLatin1String(field), QLatin1String(caption), width, Align::Right};
    c.decimals = decimals;
    c.total = total;
    return c;
}
Column blankZero(Column c) {
    c.blankZero = true;
    return c;
}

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

RowSet consignmentLedgerRows(data::Database& db, const ReportRequest& r) {
    RowSet set;
    set.fields = {"Vch_No",    "Consignment", "Date", "Particulars", "Lot",
                  "Chests_In", "Chests_Out",  "Kg",   "Short",       "Amount"};
    // Kind 0: a lot received; 1: a sale or return; 2: damage. Lines join their lot by company
    // and lot number.
    const auto rows = db.rows(
        "SELECT h.Vch_No, h.Vch, h.Arrival_Date, a.Ac_Name, x.Kind, x.Date, x.Ref_No, "
        "x.Chests, x.Short, x.Amount, i.It_Code, i.Per_Chest, x.Sr FROM Consignment h "
        "JOIN (SELECT d.Co_Code, d.Co_Year, d.Vch_No, 0 AS Kind, c.Arrival_Date AS Date, "
        "NULL AS Ref_No, d.Code_It, d.Chest_Qty AS Chests, d.T_Qty AS Short, 0 AS Amount, "
        "d.Sr_No AS Sr FROM Consignment_Detl d JOIN Consignment c ON c.Co_Code = d.Co_Code AND "
        "c.Co_Year = d.Co_Year AND c.Vch_No = d.Vch_No "
        "UNION ALL SELECT s.Co_Code, s.Co_Year, s.Vch_No, 1 + s.type, s.Ref_Date, s.Ref_No, "
        "s.Code_It, s.Chest_Qty, s.Short_Qty, s.Amount, 0 FROM Cstatus s) x ON x.Co_Code = "
        "h.Co_Code AND x.Co_Year = h.Co_Year AND x.Vch_No = h.Vch_No "
        "JOIN Item_Mast i ON i.Co_Code = x.Co_Code AND i.Code_It = x.Code_It "
        "LEFT JOIN Acct_Mast a ON a.Code_Ac = h.Code_Ac "
        "WHERE h.Co_Code = ? AND h.Co_Year = ? AND h.Vch >= ? AND h.Vch <= ? "
        "ORDER BY h.Vch_No, CASE WHEN x.Kind = 0 THEN 0 ELSE 1 END, x.Date, x.Ref_No, x.Sr, "
        "i.It_Code",
        rangeParams(r));
    for (const QSqlRecord& row : rows) {
        const int kind = int(data::toInt(row.value("Kind")));
        const qint64 n = data::toInt(row.value("Chests"));
        const Money shortKg = Money::fromVariant(row.value("Short"));
        // Net kg signed as the chests: a return's chests and short come back negative.
        const Money kg = Money::fromVariant(row.value("Per_Chest")) * n - shortKg;
        QString particulars;
        Money in, out, amount;
        if (kind == 0) {
            particulars = QStringLiteral("Received");
            in = Money::fromInt(n);
        } else {
            const QString ref = serialNumber(name(row, "Ref_No"));
            if (kind == 2)
                particulars = "Damage " + ref;
            else
                particulars = (n < 0 ? "Sales Return " : "Sale Bill ") + ref;
            out = Money::fromInt(n);
            amount = Money::fromVariant(row.value("Amount"));
        }
        set.add({Value::count(data::toInt(row.value("Vch_No"))),
                 Value::text(consignmentHeading(row)), Value::date(data::toDate(row.value("Date"))),
                 Value::text(particulars), Value::text(name(row, "It_Code")), Value::money(in),
                 Value::money(out), Value::money(kg), Value::money(shortKg), Value::money(amount)});
    }
    return set;
}

Layout consignmentLedgerLayout() {
    Layout l;
    l.code = QStringLiteral("CONSIGN");
    Column date{QStringLiteral("Date"), QStringLiteral("Date"), 10, Align::Left};
    l.columns = {date,
                 textColumn("Particulars", "Particulars", 18),
                 textColumn("Lot", "Lot", 10),
                 blankZero(amountColumn("Chests_In", "Received", 8, 0)),
                 blankZero(amountColumn("Chests_Out", "Sold/Dmg.", 9, 0)),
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
    const auto rows = db.rows(
        "SELECT h.Vch_No, h.Vch, h.Arrival_Date, a.Ac_Name, s.Ref_No, s.Ref_Date, s.Chest_Qty, "
        "s.Short_Qty, s.Rate, s.Amount, i.It_Code, i.Per_Chest, g.Gard_Name, d.Grad_Name "
        "FROM Consignment h JOIN Cstatus s ON s.Co_Code = h.Co_Code AND s.Co_Year = h.Co_Year "
        "AND s.Vch_No = h.Vch_No AND s.type = 0 "
        "JOIN Item_Mast i ON i.Co_Code = s.Co_Code AND i.Code_It = s.Code_It "
        "LEFT JOIN Acct_Mast a ON a.Code_Ac = h.Code_Ac "
        "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
        "LEFT JOIN Grad_Mast d ON d.Code_Grad = i.Code_Grad "
        "WHERE h.Co_Code = ? AND h.Co_Year = ? AND h.Vch >= ? AND h.Vch <= ? "
        "ORDER BY h.Vch_No, s.Ref_Date, s.Ref_No, i.It_Code",
        rangeParams(r));
    for (const QSqlRecord& row : rows) {
        const qint64 n = data::toInt(row.value("Chest_Qty"));
        const Money shortKg = Money::fromVariant(row.value("Short_Qty"));
        // Net kg signed as the chests: a return's short comes back negative too.
        const Money net = Money::fromVariant(row.value("Per_Chest")) * n - shortKg;
        set.add({Value::count(data::toInt(row.value("Vch_No"))),
                 Value::text(consignmentHeading(row)), Value::text(name(row, "It_Code")),
                 Value::text(name(row, "Gard_Name")), Value::text(name(row, "Grad_Name")),
                 Value::text(serialNumber(name(row, "Ref_No"))),
                 Value::date(data::toDate(row.value("Ref_Date"))), Value::money(Money::fromInt(n)),
                 Value::money(shortKg), Value::money(net),
                 Value::money(Money::fromVariant(row.value("Rate"))),
                 Value::money(Money::fromVariant(row.value("Amount")))});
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
