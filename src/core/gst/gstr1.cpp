/*
 * Builds GSTR-1 for a company in two stages. gstr1Figures reads the saved tax of sales bills (SL),
 * sales returns (SR) and account sales (AS) from Gst_Bill joined with Gst_Detl. It groups the
 * joined rows into documents and sorts each document into b2b, cdnr, b2cl or b2cs, while also
 * building HSN summaries and number ranges. gstr1Json then lays those figures out as the portal's
 * JSON. gstr1 runs both stages over a whole calendar month, and writeGstr1 saves the result to a
 * file.
 */
#include "gst/gstr1.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSqlRecord>
#include <map>

#include "gst/gst_masters.h"

namespace quill::gst {

using data::Money;

namespace {

// Every amount goes out as a double, after rounding half to even to two decimals.
double rupees(Money m) { return m.roundHalfEven(2).toDouble(); }

using Item = Gstr1Item;

// This is the working record for one voucher while rows are read. items is keyed by raw rate, so
// the lines of one rate merge and later come out in ascending rate order. hsn is keyed by HSN and
// raw rate, for the HSN summaries.
struct Document {
    QString type;  // SL or SR
    QString Co_Year;
    Gstr1Document doc;
    std::map<qint64, Item> items;                    // by rate (raw)
    std::map<std::pair<QString, qint64>, Item> hsn;  // by HSN and rate
};

QJsonObject itemJson(int num, const Item& i, bool inter) {
    // csamt is always written as 0. Inter-state items carry iamt only, and intra-state items carry
    // camt and samt.
    QJsonObject det{{"txval", rupees(i.taxable)}, {"rt", rupees(i.rate)}, {"csamt", 0}};
    if (inter)
        det["iamt"] = rupees(i.igst);
    else {
        det["camt"] = rupees(i.cgst);
        det["samt"] = rupees(i.sgst);
    }
    return QJsonObject{{"num", num}, {"itm_det", det}};
}

QJsonArray itemsJson(const Gstr1Document& d) {
    QJsonArray items;
    int num = 0;
    for (const Item& i : d.items) items.append(itemJson(++num, i, d.inter));
    return items;
}

QString dmy(const QDate& d) { return d.toString("dd-MM-yyyy"); }

// Adds an item into an accumulator, or subtracts it when sign is negative; callers subtract credit
// notes. The rate is copied rather than summed, because the map key already fixes it.
void add(Item& to, const Item& i, int sign) {
    to.rate = i.rate;
    to.taxable += sign > 0 ? i.taxable : -i.taxable;
    to.igst += sign > 0 ? i.igst : -i.igst;
    to.cgst += sign > 0 ? i.cgst : -i.cgst;
    to.sgst += sign > 0 ? i.sgst : -i.sgst;
    to.qty += sign > 0 ? i.qty : -i.qty;
}

}  // namespace

QDate parseMonth(const QString& text) {
    // Text such as "03-2024" becomes "01-03-2024" before parsing, and surrounding spaces are
    // trimmed first.
    const QDate d = QDate::fromString("01-" + text.trimmed(), "dd-MM-yyyy");
    return d.isValid() ? d : QDate();
}

Gstr1 gstr1Figures(data::Database& db, int Co_Code, const QDate& from, const QDate& to) {
    std::vector<Document> docs;
    // index maps type, year and number to a position in docs. The join returns one row per detail
    // line, so this gathers a voucher's rows into a single Document while docs keeps the query's
    // order.
    std::map<std::tuple<QString, QString, qint64>, size_t> index;
    for (const QSqlRecord& r : db.rows(
             "SELECT g.Vch_Type, g.Co_Year, g.Vch_No, g.Vch, g.Vch_Date, g.Gstin, g.State, "
             "g.Inter, g.Tot_Amt, d.Hsn, d.Rate, d.Qty, d.Taxable, d.CGST, d.SGST, d.IGST "
             "FROM Gst_Bill g JOIN Gst_Detl d ON d.Co_Code = g.Co_Code AND d.Co_Year = g.Co_Year "
             "AND d.Vch_Type = g.Vch_Type AND d.Vch_No = g.Vch_No WHERE g.Co_Code = ? AND "
             "g.Vch_Type IN ('SL', 'SR', 'AS') AND g.Vch_Date >= ? AND g.Vch_Date <= ? "
             "ORDER BY g.Vch_Type, g.Vch_Date, g.Vch, g.Vch_No, d.Sr_No",
             {Co_Code, data::dateValue(from), data::dateValue(to)})) {
        const auto key = std::make_tuple(data::text(r.value(0)), data::text(r.value(1)),
                                         data::toInt(r.value(2)));
        auto found = index.find(key);
        if (found == index.end()) {
            Document d;
            d.type = std::get<0>(key);
            d.Co_Year = std::get<1>(key);
            d.doc.Co_Year = d.Co_Year;
            d.doc.Vch_No = std::get<2>(key);
            d.doc.Vch = data::text(r.value(3));
            d.doc.date = data::toDate(r.value(4));
            d.doc.gstin = data::text(r.value(5));
            d.doc.pos = data::text(r.value(6));
            d.doc.inter = data::toInt(r.value(7)) != 0;
            d.doc.total = Money::fromVariant(r.value(8));
            d.doc.service = d.type == "AS";
            docs.push_back(d);
            found = index.emplace(key, docs.size() - 1).first;
        }
        Document& d = docs[found->second];
        Item i;
        i.rate = Money::fromVariant(r.value(10));
        i.qty = Money::fromVariant(r.value(11));
        i.taxable = Money::fromVariant(r.value(12));
        i.cgst = Money::fromVariant(r.value(13));
        i.sgst = Money::fromVariant(r.value(14));
        i.igst = Money::fromVariant(r.value(15));
        // Each detail line is counted twice: into the document's per-rate items and into its
        // per-HSN-and-rate summary.
        add(d.items[i.rate.raw()], i, 1);
        add(d.hsn[{data::text(r.value(9)), i.rate.raw()}], i, 1);
    }
    // Once every row has been read, each document's per-rate map becomes its item list, in
    // ascending raw rate.
    for (Document& d : docs)
        for (const auto& [rate, i] : d.items) d.doc.items.push_back(i);

    Gstr1 g;
    g.first = QDate(from.year(), from.month(), 1);
    // The company's GSTIN is looked up for the first document's year. When there are no documents,
    // or that lookup is empty, the Comp_Mast row whose open and close dates cover `from` is used
    // instead.
    if (!docs.empty()) g.gstin = companyGstin(db, Co_Code, docs.front().Co_Year);
    if (g.gstin.isEmpty())
        g.gstin = data::text(db.scalar(
            "SELECT GST_No FROM Comp_Mast WHERE Co_Code = ? AND Op_Date <= ? AND Cl_Date >= ?",
            {Co_Code, data::dateValue(from), data::dateValue(from)}));

    std::map<std::tuple<bool, QString, qint64>, Item> b2cs;
    std::map<std::pair<QString, qint64>, Item> hsnB2b, hsnB2c;
    for (const Document& d : docs) {
        const bool note = d.type == "SR";
        // SR goes to notes, AS to services and the rest to invoices. The first document of a range
        // sets its from, and every document moves its to.
        Gstr1Range& range = note ? g.notes : d.doc.service ? g.services : g.invoices;
        if (range.count++ == 0) range.from = d.doc.Vch;
        range.to = d.doc.Vch;
        const bool registered = !d.doc.gstin.isEmpty();
        // A buyer counts as registered when the document has a GSTIN. Its HSN lines go to the b2b
        // or b2c summary, with credit notes subtracted.
        auto& hsn = registered ? hsnB2b : hsnB2c;
        for (const auto& [key, i] : d.hsn) add(hsn[key], i, note ? -1 : 1);
        // Registered notes go to cdnr and registered invoices to b2b, both by GSTIN. An
        // unregistered invoice that is inter-state and strictly above kLargeInvoice goes to b2cl,
        // so a total of exactly 250000 falls into b2cs. Everything else, including unregistered
        // returns, is netted into b2cs by supply type, place of supply and rate.
        if (registered)
            (note ? g.cdnr : g.b2b)[d.doc.gstin].push_back(d.doc);
        else if (!note && d.doc.inter && d.doc.total > kLargeInvoice)
            g.b2cl[d.doc.pos].push_back(d.doc);
        else
            for (const auto& [rate, i] : d.items)
                add(b2cs[{d.doc.inter, d.doc.pos, rate}], i, note ? -1 : 1);
    }
    // The map's order puts intra-state (false) before inter-state, then orders by place of supply,
    // then by rate.
    for (const auto& [key, i] : b2cs) g.b2cs.push_back({std::get<0>(key), std::get<1>(key), i});

    const std::vector<GstRate> rates = loadRates(db);
    auto hsnRows = [&](const std::map<std::pair<QString, qint64>, Item>& rows,
                       std::vector<Gstr1Hsn>& out) {
        for (const auto& [key, i] : rows) {
            QString desc;
            // Every rate entry whose Hsn prefixes the code overwrites desc, so the last match in
            // loadRates' order wins. The description is empty when nothing matches.
            for (const GstRate& r : rates)
                if (key.first.startsWith(r.Hsn)) desc = r.Description;
            out.push_back({key.first, desc, i});
        }
    };
    hsnRows(hsnB2b, g.hsnB2b);
    hsnRows(hsnB2c, g.hsnB2c);
    return g;
}

QJsonObject gstr1Json(const Gstr1& g) {
    // fp is the two-digit month followed by the four-digit year of the first day.
    QJsonObject out{{"gstin", g.gstin}, {"fp", g.first.toString("MMyyyy")}};
    // One builder serves both b2b invoices and cdnr notes, with fixed rchrg "N" and inv_typ "R". A
    // note takes ntty "C", nt_num and nt_dt; an invoice takes inum and idt.
    auto document = [](const Gstr1Document& d, bool note) {
        QJsonObject doc{{"val", rupees(d.total)},
                        {"pos", d.pos},
                        {"rchrg", "N"},
                        {"inv_typ", "R"},
                        {"itms", itemsJson(d)}};
        if (note) {
            doc["ntty"] = "C";
            doc["nt_num"] = d.Vch;
            doc["nt_dt"] = dmy(d.date);
        } else {
            doc["inum"] = d.Vch;
            doc["idt"] = dmy(d.date);
        }
        return doc;
    };
    QJsonArray b2bJson, cdnrJson, b2clJson, b2csJson;
    for (const auto& [ctin, docs] : g.b2b) {
        QJsonArray inv;
        for (const Gstr1Document& d : docs) inv.append(document(d, false));
        b2bJson.append(QJsonObject{{"ctin", ctin}, {"inv", inv}});
    }
    for (const auto& [ctin, docs] : g.cdnr) {
        QJsonArray nt;
        for (const Gstr1Document& d : docs) nt.append(document(d, true));
        cdnrJson.append(QJsonObject{{"ctin", ctin}, {"nt", nt}});
    }
    for (const auto& [pos, docs] : g.b2cl) {
        QJsonArray inv;
        // b2cl invoices carry no pos of their own; the place of supply is given once for the
        // group.
        for (const Gstr1Document& d : docs)
            inv.append(QJsonObject{{"inum", d.Vch},
                                   {"idt", dmy(d.date)},
                                   {"val", rupees(d.total)},
                                   {"itms", itemsJson(d)}});
        b2clJson.append(QJsonObject{{"pos", pos}, {"inv", inv}});
    }
    for (const Gstr1Summary& s : g.b2cs) {
        const Item& i = s.item;
        QJsonObject row{{"sply_ty", s.inter ? "INTER" : "INTRA"},
                        {"pos", s.pos},
                        {"typ", "OE"},
                        {"txval", rupees(i.taxable)},
                        {"rt", rupees(i.rate)},
                        {"csamt", 0}};
        if (s.inter)
            row["iamt"] = rupees(i.igst);
        else {
            row["camt"] = rupees(i.cgst);
            row["samt"] = rupees(i.sgst);
        }
        b2csJson.append(row);
    }
    out["b2b"] = b2bJson;
    out["b2cl"] = b2clJson;
    out["b2cs"] = b2csJson;
    out["cdnr"] = cdnrJson;

    auto hsnJson = [&](const std::vector<Gstr1Hsn>& rows) {
        QJsonArray a;
        int num = 0;
        for (const Gstr1Hsn& h : rows) {
            const Item& i = h.item;
            a.append(QJsonObject{{"num", ++num},
                                 {"hsn_sc", h.hsn},
                                 {"desc", h.description},
                                 {"uqc", h.hsn.startsWith("99") ? "NA" : "KGS"},
                                 {"qty", i.qty.roundHalfEven(2).toDouble()},
                                 {"rt", rupees(i.rate)},
                                 {"txval", rupees(i.taxable)},
                                 {"iamt", rupees(i.igst)},
                                 {"camt", rupees(i.cgst)},
                                 {"samt", rupees(i.sgst)},
                                 {"csamt", 0}});
        }
        return a;
    };
    out["hsn"] = QJsonObject{{"hsn_b2b", hsnJson(g.hsnB2b)}, {"hsn_b2c", hsnJson(g.hsnB2c)}};

    QJsonArray docDet;
    // Adds one doc_det entry per document type, numbering each series within it from 1 and only
    // for series with a count. cancel is 0 and net_issue equals the count. A type whose series are
    // all empty is left out.
    auto docs_ = [&](int num, const char* type, std::vector<const Gstr1Range*> ranges) {
        QJsonArray docs;
        for (const Gstr1Range* r : ranges)
            if (r->count > 0)
                docs.append(QJsonObject{{"num", docs.size() + 1},
                                        {"from", r->from},
                                        {"to", r->to},
                                        {"totnum", r->count},
                                        {"cancel", 0},
                                        {"net_issue", r->count}});
        if (!docs.isEmpty())
            docDet.append(QJsonObject{{"doc_num", num}, {"doc_typ", type}, {"docs", docs}});
    };
    // Sales bills and account sales are reported as two separate series under doc_num 1.
    docs_(1, "Invoices for outward supply", {&g.invoices, &g.services});
    docs_(5, "Credit Note", {&g.notes});
    out["doc_issue"] = QJsonObject{{"doc_det", docDet}};
    return out;
}

QJsonObject gstr1(data::Database& db, int Co_Code, const QDate& month) {
    const QDate first(month.year(), month.month(), 1);
    // The month ends on the first day plus one month, minus one day.
    return gstr1Json(gstr1Figures(db, Co_Code, first, first.addMonths(1).addDays(-1)));
}

QString writeGstr1(data::Database& db, int Co_Code, const QDate& month, const QString& path) {
    const QByteArray json = QJsonDocument(gstr1(db, Co_Code, month)).toJson();
    QSaveFile file(path);
    // A failed open, a short write or a failed commit all return the error. QSaveFile touches the
    // target file only at commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
        return "Cannot write " + path;
    return QString();
}

}  // namespace quill::gst
