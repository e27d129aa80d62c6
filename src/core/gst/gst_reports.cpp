#include "gst/gst_reports.h"

#include <QSqlRecord>

#include "reports/amount_widths.h"
#include "reports/layout_columns.h"

namespace quill::gst {

using data::Money;
using reports::Value;

namespace {

struct Heads {
    Money taxable, igst, cgst, sgst;
    Heads operator-(const Heads& o) const {
        return {taxable - o.taxable, igst - o.igst, cgst - o.cgst, sgst - o.sgst};
    }
};

Heads sumOf(data::Database& db, const reports::ReportRequest& r, const char* type,
            const char* condition = "1 = 1") {
    const auto rows = db.rows(
        QString("SELECT CAST(COALESCE(SUM(Taxable), 0) AS BIGINT), "
                "CAST(COALESCE(SUM(IGST), 0) AS BIGINT), CAST(COALESCE(SUM(CGST), 0) AS BIGINT), "
                "CAST(COALESCE(SUM(SGST), 0) AS BIGINT) FROM Gst_Bill WHERE Co_Code = ? AND "
                "Vch_Type = ? AND Vch_Date >= ? AND Vch_Date <= ? AND %1")
            .arg(condition),
        {r.Co_Code, QString(type), data::dateValue(r.fromDate), data::dateValue(r.toDate)});
    const QSqlRecord& s = rows.front();
    return {Money::fromVariant(s.value(0)), Money::fromVariant(s.value(1)),
            Money::fromVariant(s.value(2)), Money::fromVariant(s.value(3))};
}

reports::Layout gstr3bLayout() {
    using reports::amountColumn;
    reports::Layout l;
    l.code = QStringLiteral("GSTR3B");
    l.columns = {reports::textColumn("Particulars", "Particulars", 44),
                 amountColumn("Taxable", "Taxable Value", reports::kAmountWidth, 2, false),
                 amountColumn("IGST", "IGST", reports::kAmountWidth, 2, false),
                 amountColumn("CGST", "CGST", reports::kAmountWidth, 2, false),
                 amountColumn("SGST", "SGST", reports::kAmountWidth, 2, false)};
    l.labelColumn = 0;
    l.linesPerPage = 60;
    return l;
}

}  // namespace

reports::RowSet gstr3bRows(data::Database& db, const reports::ReportRequest& r) {
    reports::RowSet set;
    set.fields = {"Particulars", "Taxable", "IGST", "CGST", "SGST"};
    auto line = [&](const QString& text, const Heads& h, bool taxable = true) {
        set.add({Value::text(text), taxable ? Value::money(h.taxable) : Value::text(QString()),
                 Value::money(h.igst), Value::money(h.cgst), Value::money(h.sgst)});
    };
    const Heads sales = sumOf(db, r, "SL");
    const Heads notes = sumOf(db, r, "SR");
    const Heads outward = sales - notes;
    const Heads unregistered = sumOf(db, r, "SL", "Inter = 1 AND COALESCE(Gstin, '') = ''") -
                               sumOf(db, r, "SR", "Inter = 1 AND COALESCE(Gstin, '') = ''");
    const Heads purchases = sumOf(db, r, "PU");
    const Heads purchaseReturns = sumOf(db, r, "PR");
    const Heads input = purchases - purchaseReturns;
    line("3.1(a) Outward taxable supplies", sales);
    line("       Less credit notes", notes);
    line("       Net outward taxable supplies", outward);
    line("3.2    Inter-state to unregistered persons", unregistered);
    line("4(A)   Input tax on purchases", purchases);
    line("4(B)   Less input tax of purchase returns", purchaseReturns);
    line("4(C)   Net input tax", input);
    line("6.1    Tax payable", outward - input, false);
    return set;
}

std::vector<reports::ReportDefinition> gstReports() {
    reports::ReportDefinition d;
    d.code = QStringLiteral("GSTR3B");
    d.layout = gstr3bLayout;
    d.rows = [](const reports::ReportContext& c) { return gstr3bRows(c.db, c.request); };
    d.formulas = [](const reports::ReportContext& c, reports::Formulas& f) {
        f.Title = "GSTR-3B Summary From " + c.request.fromDate.toString("dd/MM/yyyy") + " To " +
                  c.request.toDate.toString("dd/MM/yyyy");
    };
    return {d};
}

}  // namespace quill::gst
