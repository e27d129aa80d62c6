#include "gst/gstr1.h"

#include <QJsonArray>
#include <QSqlRecord>
#include <map>

#include "gst/gst_masters.h"

namespace quill::gst {

using data::Money;

namespace {

double rupees(Money m) { return m.roundHalfEven(2).toDouble(); }

struct Item {
    Money rate, taxable, igst, cgst, sgst, qty;
};

struct Document {
    QString type;  // SL or SR
    int year = 0;
    QString Co_Year;
    qint64 Vch_No = 0;
    QString Vch;
    QDate date;
    QString gstin;
    QString pos;
    bool inter = false;
    Money total;
    std::map<qint64, Item> items;                    // by rate (raw)
    std::map<std::pair<QString, qint64>, Item> hsn;  // by HSN and rate
};

QJsonObject itemJson(int num, const Item& i, bool inter) {
    QJsonObject det{{"txval", rupees(i.taxable)}, {"rt", rupees(i.rate)}, {"csamt", 0}};
    if (inter)
        det["iamt"] = rupees(i.igst);
    else {
        det["camt"] = rupees(i.cgst);
        det["samt"] = rupees(i.sgst);
    }
    return QJsonObject{{"num", num}, {"itm_det", det}};
}

QJsonArray itemsJson(const Document& d) {
    QJsonArray items;
    int num = 0;
    for (const auto& [rate, i] : d.items) items.append(itemJson(++num, i, d.inter));
    return items;
}

QString dmy(const QDate& d) { return d.toString("dd-MM-yyyy"); }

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
    const QDate d = QDate::fromString("01-" + text.trimmed(), "dd-MM-yyyy");
    return d.isValid() ? d : QDate();
}

QJsonObject gstr1(data::Database& db, int Co_Code, const QDate& month) {
    const QDate first(month.year(), month.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    std::vector<Document> docs;
    std::map<std::tuple<QString, QString, qint64>, size_t> index;
    for (const QSqlRecord& r : db.rows(
             "SELECT g.Vch_Type, g.Co_Year, g.Vch_No, g.Vch, g.Vch_Date, g.Gstin, g.State, "
             "g.Inter, g.Tot_Amt, d.Hsn, d.Rate, d.Qty, d.Taxable, d.CGST, d.SGST, d.IGST "
             "FROM Gst_Bill g JOIN Gst_Detl d ON d.Co_Code = g.Co_Code AND d.Co_Year = g.Co_Year "
             "AND d.Vch_Type = g.Vch_Type AND d.Vch_No = g.Vch_No WHERE g.Co_Code = ? AND "
             "g.Vch_Type IN ('SL', 'SR') AND g.Vch_Date >= ? AND g.Vch_Date <= ? "
             "ORDER BY g.Vch_Type, g.Vch_Date, g.Vch, g.Vch_No, d.Sr_No",
             {Co_Code, data::dateValue(first), data::dateValue(last)})) {
        const auto key = std::make_tuple(data::text(r.value(0)), data::text(r.value(1)),
                                         data::toInt(r.value(2)));
        auto found = index.find(key);
        if (found == index.end()) {
            Document d;
            d.type = std::get<0>(key);
            d.Co_Year = std::get<1>(key);
            d.Vch_No = std::get<2>(key);
            d.Vch = data::text(r.value(3));
            d.date = data::toDate(r.value(4));
            d.gstin = data::text(r.value(5));
            d.pos = data::text(r.value(6));
            d.inter = data::toInt(r.value(7)) != 0;
            d.total = Money::fromVariant(r.value(8));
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
        add(d.items[i.rate.raw()], i, 1);
        add(d.hsn[{data::text(r.value(9)), i.rate.raw()}], i, 1);
    }

    QString gstin;
    if (!docs.empty()) gstin = companyGstin(db, Co_Code, docs.front().Co_Year);
    if (gstin.isEmpty())
        gstin = data::text(db.scalar(
            "SELECT GST_No FROM Comp_Mast WHERE Co_Code = ? AND Op_Date <= ? AND Cl_Date >= ?",
            {Co_Code, data::dateValue(first), data::dateValue(first)}));

    std::map<QString, QJsonArray> b2b, cdnr, b2cl;
    std::map<std::tuple<bool, QString, qint64>, Item> b2cs;
    std::map<std::pair<QString, qint64>, Item> hsnB2b, hsnB2c;
    struct Range {
        QString from, to;
        int count = 0;
    } invoices, notes;
    for (const Document& d : docs) {
        const bool note = d.type == "SR";
        Range& range = note ? notes : invoices;
        if (range.count++ == 0) range.from = d.Vch;
        range.to = d.Vch;
        const bool registered = !d.gstin.isEmpty();
        auto& hsn = registered ? hsnB2b : hsnB2c;
        for (const auto& [key, i] : d.hsn) add(hsn[key], i, note ? -1 : 1);
        if (registered) {
            QJsonObject doc{{"val", rupees(d.total)},
                            {"pos", d.pos},
                            {"rchrg", "N"},
                            {"inv_typ", "R"},
                            {"itms", itemsJson(d)}};
            if (note) {
                doc["ntty"] = "C";
                doc["nt_num"] = d.Vch;
                doc["nt_dt"] = dmy(d.date);
                cdnr[d.gstin].append(doc);
            } else {
                doc["inum"] = d.Vch;
                doc["idt"] = dmy(d.date);
                b2b[d.gstin].append(doc);
            }
        } else if (!note && d.inter && d.total > kLargeInvoice) {
            b2cl[d.pos].append(QJsonObject{{"inum", d.Vch},
                                           {"idt", dmy(d.date)},
                                           {"val", rupees(d.total)},
                                           {"itms", itemsJson(d)}});
        } else {
            for (const auto& [rate, i] : d.items)
                add(b2cs[{d.inter, d.pos, rate}], i, note ? -1 : 1);
        }
    }

    QJsonObject out{{"gstin", gstin}, {"fp", first.toString("MMyyyy")}};
    QJsonArray b2bJson, cdnrJson, b2clJson, b2csJson;
    for (const auto& [ctin, inv] : b2b) b2bJson.append(QJsonObject{{"ctin", ctin}, {"inv", inv}});
    for (const auto& [ctin, nt] : cdnr) cdnrJson.append(QJsonObject{{"ctin", ctin}, {"nt", nt}});
    for (const auto& [pos, inv] : b2cl) b2clJson.append(QJsonObject{{"pos", pos}, {"inv", inv}});
    for (const auto& [key, i] : b2cs) {
        const auto& [inter, pos, rate] = key;
        QJsonObject row{
            {"sply_ty", inter ? "INTER" : "INTRA"}, {"pos", pos},           {"typ", "OE"},
            {"txval", rupees(i.taxable)},           {"rt", rupees(i.rate)}, {"csamt", 0}};
        if (inter)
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

    const std::vector<GstRate> rates = loadRates(db);
    auto hsnJson = [&](const std::map<std::pair<QString, qint64>, Item>& rows) {
        QJsonArray a;
        int num = 0;
        for (const auto& [key, i] : rows) {
            QString desc;
            for (const GstRate& r : rates)
                if (key.first.startsWith(r.Hsn)) desc = r.Description;
            a.append(QJsonObject{{"num", ++num},
                                 {"hsn_sc", key.first},
                                 {"desc", desc},
                                 {"uqc", "KGS"},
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
    out["hsn"] = QJsonObject{{"hsn_b2b", hsnJson(hsnB2b)}, {"hsn_b2c", hsnJson(hsnB2c)}};

    QJsonArray docDet;
    auto docs_ = [&](int num, const char* type, const Range& r) {
        if (r.count == 0) return;
        const QJsonObject range{{"num", 1},          {"from", r.from}, {"to", r.to},
                                {"totnum", r.count}, {"cancel", 0},    {"net_issue", r.count}};
        docDet.append(
            QJsonObject{{"doc_num", num}, {"doc_typ", type}, {"docs", QJsonArray{range}}});
    };
    docs_(1, "Invoices for outward supply", invoices);
    docs_(5, "Credit Note", notes);
    out["doc_issue"] = QJsonObject{{"doc_det", docDet}};
    return out;
}

}  // namespace quill::gst
