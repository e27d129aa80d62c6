#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <map>
#include <vector>

#include "data/database.h"
#include "data/money.h"

namespace quill::gst {

// An unregistered buyer's inter-state invoice above this value is reported invoice by invoice
// (b2cl); the others are summed by place of supply and rate (b2cs).
inline const data::Money kLargeInvoice = data::Money::fromInt(250000);

// The month's outward supplies of a company as the portal's offline tool takes them (GSTR-1):
//  gstin, fp ("MMYYYY");
//  b2b: per registered buyer (ctin) its invoices (inum, idt "dd-mm-yyyy", val, pos, rchrg "N",
//       inv_typ "R", itms: num and itm_det with txval, rt, iamt, camt, samt, csamt), the lines
//       of one rate of an invoice summed into one item;
//  b2cl: per place of supply the large inter-state invoices of unregistered buyers;
//  b2cs: the other invoices of unregistered buyers, less their returns, summed by supply type
//        (INTRA, INTER), place of supply and rate (typ "OE");
//  cdnr: per registered buyer its credit notes (the sales returns; ntty "C", nt_num, nt_dt,
//        val, pos, rchrg, inv_typ, itms);
//  hsn: hsn_b2b and hsn_b2c, per HSN and rate: num, hsn_sc, desc, uqc "KGS", qty (net kg),
//       txval and the tax by head, credit notes taken off; a service's SAC (99...) with uqc
//       "NA" and qty 0;
//  doc_issue: invoices (doc_num 1: the sales bills, then the account sales' series) and credit
//       notes (doc_num 5), first and last number, count.
// The house's services on account sales (commission and charges, Gst_Bill "AS") are invoices
// of their consignor as the sales bills are of their buyer.
// Amounts are rupees with two decimals, rates per cent. Documents of years under the old
// charges carry no tax data and are not reported.
QJsonObject gstr1(data::Database& db, int Co_Code, const QDate& month);

// The figures of GSTR-1 for the documents dated from..to, before they are written as JSON
// (gstr1Json) or as report rows (the GSTR1 report, gst_reports.h).
struct Gstr1Item {
    data::Money rate, taxable, igst, cgst, sgst, qty;
};
struct Gstr1Document {
    QString Co_Year;  // the document's year and serial (Gst_Bill)
    qint64 Vch_No = 0;
    QString Vch;
    QDate date;
    QString gstin;
    QString pos;
    bool inter = false;
    data::Money total;
    std::vector<Gstr1Item> items;  // one per rate
    bool service = false;          // the house's services on an account sale (Gst_Bill "AS")
};
struct Gstr1Summary {  // b2cs: by supply type, place of supply and rate
    bool inter = false;
    QString pos;
    Gstr1Item item;
};
struct Gstr1Hsn {
    QString hsn, description;
    Gstr1Item item;
};
struct Gstr1Range {
    QString from, to;
    int count = 0;
};
struct Gstr1 {
    QString gstin;
    QDate first;                                         // gives fp
    std::map<QString, std::vector<Gstr1Document>> b2b;   // by ctin
    std::map<QString, std::vector<Gstr1Document>> b2cl;  // by place of supply
    std::vector<Gstr1Summary> b2cs;
    std::map<QString, std::vector<Gstr1Document>> cdnr;  // by ctin
    std::vector<Gstr1Hsn> hsnB2b, hsnB2c;
    Gstr1Range invoices, notes;
    Gstr1Range services;  // the account sales' invoices of services: their own series
};
Gstr1 gstr1Figures(data::Database& db, int Co_Code, const QDate& from, const QDate& to);
QJsonObject gstr1Json(const Gstr1& g);

// The month's JSON written to `path` (replaced whole or not at all); empty, or the error.
QString writeGstr1(data::Database& db, int Co_Code, const QDate& month, const QString& path);

// "MM-YYYY" -> the month's first day; invalid for anything else.
QDate parseMonth(const QString& text);

}  // namespace quill::gst
