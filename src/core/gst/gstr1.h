#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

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
//       txval and the tax by head, credit notes taken off;
//  doc_issue: invoices (doc_num 1) and credit notes (doc_num 5), first and last number, count.
// Amounts are rupees with two decimals, rates per cent. Documents of years under the old
// charges carry no tax data and are not reported.
QJsonObject gstr1(data::Database& db, int Co_Code, const QDate& month);

// "MM-YYYY" -> the month's first day; invalid for anything else.
QDate parseMonth(const QString& text);

}  // namespace quill::gst
