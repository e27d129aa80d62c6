/*
 * Builds the GSTR-1 and GSTR-3B report rows from stored GST documents and registers both reports.
 * gstr3bRows sums Gst_Bill columns per voucher kind over the request's dates, then nets sales
 * against their returns and purchases against theirs. gstr1Rows lays out the figures of
 * gstr1Figures section by section, each with a total. It adds a net outward line, HSN summaries
 * and document number ranges. In each report the row fields follow its layout's column codes in
 * the same order, and gstReports pairs each layout with its rows and title formula.
 */
#include "gst/gst_reports.h"

#include <QSqlRecord>

#include "gst/gstr1.h"
#include "ledger/posting.h"
#include "reports/amount_widths.h"
#include "reports/layout_columns.h"

namespace quill::gst {

using data::Money;
using reports::Value;

namespace {

// Works head by head, so totals of different voucher kinds can be added and netted.
struct Heads {
    Money taxable, igst, cgst, sgst;
    Heads operator-(const Heads& o) const {
        return {taxable - o.taxable, igst - o.igst, cgst - o.cgst, sgst - o.sgst};
    }
    Heads operator+(const Heads& o) const {
        return {taxable + o.taxable, igst + o.igst, cgst + o.cgst, sgst + o.sgst};
    }
};

// `condition` is spliced into the SQL text rather than bound; the default "1 = 1" adds no filter.
// The aggregate without GROUP BY always returns one row, and COALESCE turns a period with no
// documents into zeros, so front() always has a row to read.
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
    // The five columns are in the order of gstr3bRows' fields.
    l.columns = {reports::textColumn("Particulars", "Particulars", 44),
                 amountColumn("Taxable", "Taxable Value", reports::kAmountWidth, 2, false),
                 amountColumn("IGST", "IGST", reports::kAmountWidth, 2, false),
                 amountColumn("CGST", "CGST", reports::kAmountWidth, 2, false),
                 amountColumn("SGST", "SGST", reports::kAmountWidth, 2, false)};
    l.labelColumn = 0;
    l.linesPerPage = 60;
    return l;
}

reports::Layout gstr1Layout() {
    using reports::amountColumn;
    reports::Layout l;
    l.code = QStringLiteral("GSTR1");
    // The eleven columns follow gstr1Rows' fields in order. The Date column's "Date/To" caption
    // covers both a document's date and the end of a number range.
    l.columns = {reports::textColumn("Particulars", "Particulars", 20),
                 reports::textColumn("Number", "Number", 8),
                 reports::textColumn("Date", "Date/To", 10),
                 reports::textColumn("POS", "POS", 3),
                 amountColumn("Rate", " Rate", 5, 2, false),
                 amountColumn("Qty", "Qty (KGS)", reports::kAmountWidth, 2, false),
                 amountColumn("Value", "Value", reports::kAmountWidth, 2, false),
                 amountColumn("Taxable", "Taxable Value", reports::kAmountWidth, 2, false),
                 amountColumn("IGST", "IGST", reports::kAmountWidth, 2, false),
                 amountColumn("CGST", "CGST", reports::kAmountWidth, 2, false),
                 amountColumn("SGST", "SGST", reports::kAmountWidth, 2, false)};
    l.columns[3].paintWidth = 5;  // the caption whole on the painted pages
    l.labelColumn = 0;
    l.linesPerPage = 60;
    return l;
}

// The sums of a section: the documents' value, the taxable value and the heads.
struct SectionTotal {
    Money value;
    Heads heads;
    void add(const Gstr1Item& i) {
        heads.taxable += i.taxable;
        heads.igst += i.igst;
        heads.cgst += i.cgst;
        heads.sgst += i.sgst;
    }
};

}  // namespace

reports::RowSet gstr1Rows(data::Database& db, const reports::ReportRequest& r) {
    const Gstr1 g = gstr1Figures(db, r.Co_Code, r.fromDate, r.toDate);
    reports::RowSet set;
    set.fields = {"Particulars", "Number",  "Date", "POS",  "Rate", "Qty",
                  "Value",       "Taxable", "IGST", "CGST", "SGST"};
    // A blank text cell for each column a row leaves empty.
    const Value none = Value::text(QString());
    auto heading = [&](const QString& text) {
        set.add({Value::text(text), none, none, none, none, none, none, none, none, none, none});
    };
    // `value` is false for sections that have no document value, which prints a blank Value cell.
    auto total = [&](const QString& text, const SectionTotal& t, bool value) {
        set.add({Value::text(text), none, none, none, none, none,
                 value ? Value::money(t.value) : none, Value::money(t.heads.taxable),
                 Value::money(t.heads.igst), Value::money(t.heads.cgst),
                 Value::money(t.heads.sgst)});
    };
    auto item = [&](const Gstr1Item& i, const Value& label, const Value& number, const Value& date,
                    const Value& pos, const Value& qty, const Value& value,
                    reports::RowLink link = {}) {
        set.add(
            {label, number, date, pos, Value::money(i.rate), qty, value, Value::money(i.taxable),
             Value::money(i.igst), Value::money(i.cgst), Value::money(i.sgst)},
            link);
    };
    // A document: its first line carries the party, number, date, place and value.
    // The first line opens the bill (or the return) on the screen.
    auto documents = [&](const QString& label, const std::vector<Gstr1Document>& docs,
                         SectionTotal& t, int type) {
        for (const Gstr1Document& d : docs) {
            // The document value is counted once, while its heads are counted item by item below.
            t.value += d.total;
            bool first = true;
            for (const Gstr1Item& i : d.items) {
                t.add(i);
                if (first)
                    item(i, Value::text(label), Value::text(d.Vch),
                         Value::text(d.date.toString("dd-MM-yyyy")), Value::text(d.pos), none,
                         Value::money(d.total),
                         reports::RowLink::voucher(d.service ? int(ledger::kConsignmentSale) : type,
                                                   d.Co_Year, d.Vch_No, d.Vch));
                else
                    item(i, none, none, none, none, none, none);
                first = false;
            }
        }
    };

    SectionTotal b2b, b2cl, b2cs, cdnr, hsnB2b, hsnB2c;
    heading("B2B");
    // Each key of g.b2b is printed as the label on the first line of each of its documents.
    for (const auto& [ctin, docs] : g.b2b) documents(ctin, docs, b2b, ledger::kSales);
    total("Total B2B", b2b, true);
    heading("B2CL");
    // B2CL documents carry no label.
    for (const auto& [pos, docs] : g.b2cl) documents(QString(), docs, b2cl, ledger::kSales);
    total("Total B2CL", b2cl, true);
    heading("B2CS");
    for (const Gstr1Summary& s : g.b2cs) {
        // Summary rows have no number, date or value, only the INTER or INTRA label and the place.
        b2cs.add(s.item);
        item(s.item, Value::text(s.inter ? "INTER" : "INTRA"), none, none, Value::text(s.pos), none,
             none);
    }
    total("Total B2CS", b2cs, false);
    heading("CDNR");
    for (const auto& [ctin, docs] : g.cdnr) documents(ctin, docs, cdnr, ledger::kSalesReturn);
    total("Total CDNR", cdnr, true);
    // Net = B2B + B2CL + B2CS − CDNR, head by head: taxable 1000 + 200 + 300 − 100 gives 1400. It
    // has no document value.
    SectionTotal net;
    net.heads = b2b.heads;
    for (const SectionTotal* t : {&b2cl, &b2cs}) {
        net.heads.taxable += t->heads.taxable;
        net.heads.igst += t->heads.igst;
        net.heads.cgst += t->heads.cgst;
        net.heads.sgst += t->heads.sgst;
    }
    net.heads = net.heads - cdnr.heads;
    total("Net Outward Supplies", net, false);
    auto hsn = [&](const char* name, const std::vector<Gstr1Hsn>& rows, SectionTotal& t) {
        heading(name);
        for (const Gstr1Hsn& h : rows) {
            t.add(h.item);
            // The HSN code and description are cut to 20 characters, the width of the Particulars
            // column.
            item(h.item, Value::text((h.hsn + " " + h.description).left(20)), none, none, none,
                 Value::money(h.item.qty), none);
        }
        total(QString("Total ") + name, t, false);
    };
    hsn("HSN B2B", g.hsnB2b, hsnB2b);
    hsn("HSN B2C", g.hsnB2c, hsnB2c);
    heading("DOC ISSUE");
    for (const auto& [name, range] :
         {std::pair{"Invoices", &g.invoices}, std::pair{"Account Sales", &g.services},
          std::pair{"Credit Notes", &g.notes}}) {
        // A document kind with no numbers issued in the period gets no row.
        if (range->count == 0) continue;
        set.add({Value::text(QString("%1: %2").arg(name).arg(range->count)),
                 Value::text(range->from), Value::text(range->to), none, none, none, none, none,
                 none, none, none});
    }
    return set;
}

reports::RowSet gstr3bRows(data::Database& db, const reports::ReportRequest& r) {
    reports::RowSet set;
    set.fields = {"Particulars", "Taxable", "IGST", "CGST", "SGST"};
    auto line = [&](const QString& text, const Heads& h, bool taxable = true) {
        set.add({Value::text(text), taxable ? Value::money(h.taxable) : Value::text(QString()),
                 Value::money(h.igst), Value::money(h.cgst), Value::money(h.sgst)});
    };
    // The goods sold and the house's services on account sales ("AS").
    const Heads sales = sumOf(db, r, "SL") + sumOf(db, r, "AS");
    const Heads notes = sumOf(db, r, "SR");
    const Heads outward = sales - notes;
    // Inter-state documents with no GSTIN: sales and account sales, less their sales returns.
    const Heads unregistered = sumOf(db, r, "SL", "Inter = 1 AND COALESCE(Gstin, '') = ''") +
                               sumOf(db, r, "AS", "Inter = 1 AND COALESCE(Gstin, '') = ''") -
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
    // Tax payable is outward tax less input tax in each head: IGST 180 out and 50 in leave 130.
    // The taxable cell stays blank.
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
    reports::ReportDefinition one;
    one.code = QStringLiteral("GSTR1");
    one.layout = gstr1Layout;
    one.rows = [](const reports::ReportContext& c) { return gstr1Rows(c.db, c.request); };
    one.formulas = [](const reports::ReportContext& c, reports::Formulas& f) {
        f.Title = "GSTR-1 Outward Supplies From " + c.request.fromDate.toString("dd/MM/yyyy") +
                  " To " + c.request.toDate.toString("dd/MM/yyyy");
    };
    // The GSTR-3B definition comes first and GSTR-1 second.
    return {d, one};
}

}  // namespace quill::gst
