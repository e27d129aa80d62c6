#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "app/companies.h"
#include "data/database.h"
#include "data/money.h"

namespace quill::gst {

// What a tax invoice shows, read from a sales bill of a GST year and the tax it was saved with
// (the party's GSTIN and the place of supply as they stood then). The A4 PDF lays it out.
struct TaxInvoiceLine {
    QString goods;  // "TEA <garden> <grade> <invoice>"
    QString hsn;
    int chests = 0;
    data::Money netKg;
    data::Money rate;     // per kg
    data::Money taxable;  // after its share of discount and charges
    data::Money taxRate;  // per cent
    data::Money cgst, sgst, igst;
};

struct TaxInvoice {
    QString houseName;
    QStringList houseAddress;  // lines, the last "city-pin"
    QString houseGstin;
    QString houseState;  // "WEST BENGAL (19)"
    QString buyerName;
    QStringList buyerAddress;
    QString buyerGstin;  // "UNREGISTERED" when none
    QString placeOfSupply;
    QString number;
    QDate date;
    bool interState = false;
    std::vector<TaxInvoiceLine> lines;
    data::Money goodsValue;  // the lines' amounts before discount and charges
    data::Money discount, delivery, otherCharges;
    data::Money taxable, cgst, sgst, igst;
    data::Money addLess, roundOff, total;
    QString totalInWords, taxInWords;
};

// Nothing for a bill without tax data (a bill of a year under the old charges).
std::optional<TaxInvoice> loadTaxInvoice(data::Database& db, const app::Company& co,
                                         qint64 Bill_No);

// The serial of the bill shown as `vch` in the company year; none when there is no such bill.
std::optional<qint64> salesBillSerial(data::Database& db, int Co_Code, const QString& Co_Year,
                                      const QString& vch);

}  // namespace quill::gst
