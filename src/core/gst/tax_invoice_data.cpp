/*
 * Builds the contents of a tax invoice for one sales bill of a company year, and maps a shown
 * voucher number back to its bill serial. loadTaxInvoice starts from the tax saved with the
 * document and gives nothing without it or without the bill's Sales row. It then takes the house
 * from the company record, the buyer from the account master, and the lines by pairing the bill's
 * detail rows with the saved tax lines. The totals come from the Sales row and the saved tax.
 * salesBillSerial looks up Bill_No by the shown voucher.
 */
#include "gst/tax_invoice_data.h"

#include <QSqlRecord>

#include "gst/gst_documents.h"
#include "gst/gstin.h"
#include "reports/amount_words.h"

namespace quill::gst {

using data::Money;

namespace {

// An empty code gives an empty text rather than " ()"; otherwise the state's name is followed by
// its code in brackets.
QString stateText(const QString& code) {
    return code.isEmpty() ? QString() : stateName(code) + " (" + code + ")";
}

}  // namespace

std::optional<TaxInvoice> loadTaxInvoice(data::Database& db, const app::Company& co,
                                         qint64 Bill_No) {
    // Only the saved tax decides whether the bill has an invoice at all, so a bill without it
    // returns before any other query is run.
    const auto tax = loadDocumentTax(db, co.Co_Code, co.Co_Year, kSalesBill, Bill_No);
    if (!tax) return std::nullopt;
    const auto bills = db.rows(
        "SELECT Net_Amt, Disc_Amt, Del_Amt, Oth_Chg1, Oth_Chg2, Round_Off FROM Sales "
        "WHERE Co_Code = ? AND Co_Year = ? AND Bill_No = ?",
        {co.Co_Code, co.Co_Year, Bill_No});
    // Tax data whose Sales row is gone also yields nothing.
    if (bills.empty()) return std::nullopt;
    const QSqlRecord& bill = bills.front();
    auto money = [&](const char* field) { return Money::fromVariant(bill.value(field)); };

    TaxInvoice inv;
    inv.houseName = co.Co_Name.trimmed();
    // Blank address lines are dropped so the printed block has no gaps.
    for (const QString& l : {co.Co_Add1, co.Co_Add2, co.Co_Add3})
        if (!l.trimmed().isEmpty()) inv.houseAddress << l.trimmed();
    QString city = co.Co_City.trimmed();
    // The pin is joined to the city with a hyphen; with no city the line is just "-pin".
    if (!co.Co_Pin.trimmed().isEmpty()) city += "-" + co.Co_Pin.trimmed();
    if (!city.isEmpty()) inv.houseAddress << city;
    inv.houseGstin = co.GST_No.trimmed().toUpper();
    // The house state comes from the year's tax settings, not from the document.
    inv.houseState = stateText(yearTax(db, co.Co_Code, co.Co_Year).State);

    const auto party =
        db.rows("SELECT Ac_Name, Add1, Add2, Add3, City, Pin FROM Acct_Mast WHERE Code_Ac = ?",
                {tax->Code_Ac});
    // An account missing from the master leaves the buyer's name and address empty instead of
    // failing the invoice.
    if (!party.empty()) {
        const QSqlRecord& p = party.front();
        inv.buyerName = data::text(p.value(0)).trimmed();
        // Columns 1 to 4 are Add1 to Add3 and City; a non-zero Pin (column 5) is appended to the
        // city line only, so City "X" with Pin 123 gives "X-123".
        for (int i = 1; i < 5; ++i) {
            QString l = data::text(p.value(i)).trimmed();
            if (i == 4 && data::toInt(p.value(5)) != 0)
                l += "-" + QString::number(data::toInt(p.value(5)));
            if (!l.isEmpty()) inv.buyerAddress << l;
        }
    }
    // GSTIN and place of supply are taken from the saved tax, not from the account master.
    inv.buyerGstin = tax->Gstin.isEmpty() ? QStringLiteral("UNREGISTERED") : tax->Gstin;
    inv.placeOfSupply = stateText(tax->State);
    inv.number = tax->Vch;
    inv.date = tax->Vch_Date;
    inv.interState = tax->supply == Supply::InterState;

    const auto lines = db.rows(
        "SELECT g.Gard_Name, r.Grad_Name, i.Invoice, d.Chest_Qty, d.Rate FROM Sales_Detl d "
        "JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = d.Code_It "
        "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard LEFT JOIN Grad_Mast r ON "
        "r.Code_Grad = i.Code_Grad WHERE d.Co_Code = ? AND d.Co_Year = ? AND d.Bill_No = ? "
        "ORDER BY d.sr_no",
        {co.Co_Code, co.Co_Year, Bill_No});
    // Detail rows (in sr_no order) and saved tax lines are paired by position; when the counts
    // differ, only as many lines as the shorter list holds are shown.
    for (size_t i = 0; i < lines.size() && i < tax->tax.lines.size(); ++i) {
        const QSqlRecord& l = lines[i];
        const TaxLine& t = tax->tax.lines[i];
        TaxInvoiceLine out;
        out.goods = "TEA " + data::text(l.value(0)).trimmed() + " " +
                    data::text(l.value(1)).trimmed() + " " + data::text(l.value(2)).trimmed();
        out.hsn = t.hsn;
        out.chests = int(data::toInt(l.value(3)));
        // A missing quantity for a line shows as zero net kg.
        out.netKg = i < tax->quantities.size() ? tax->quantities[i] : Money();
        out.rate = Money::fromVariant(l.value(4));
        out.taxable = t.taxable;
        out.taxRate = t.rate;
        out.cgst = t.cgst;
        out.sgst = t.sgst;
        out.igst = t.igst;
        inv.lines.push_back(out);
    }
    // Goods value, discount and charges come from the Sales row; taxable value and tax heads come
    // from the saved tax.
    inv.goodsValue = money("Net_Amt");
    inv.discount = money("Disc_Amt");
    inv.delivery = money("Del_Amt");
    inv.otherCharges = money("Oth_Chg1");
    inv.addLess = money("Oth_Chg2");
    inv.roundOff = money("Round_Off");
    inv.taxable = tax->tax.taxable;
    inv.cgst = tax->tax.cgst;
    inv.sgst = tax->tax.sgst;
    inv.igst = tax->tax.igst;
    inv.total = tax->total;
    inv.totalInWords = reports::amountInWordsLong(tax->total);
    inv.taxInWords = reports::amountInWordsLong(tax->tax.tax());
    return inv;
}

// The voucher is trimmed before matching, and the first matching row is taken.
std::optional<qint64> salesBillSerial(data::Database& db, int Co_Code, const QString& Co_Year,
                                      const QString& vch) {
    const auto rows =
        db.rows("SELECT Bill_No FROM Sales WHERE Co_Code = ? AND Co_Year = ? AND Vch = ?",
                {Co_Code, Co_Year, vch.trimmed()});
    if (rows.empty()) return std::nullopt;
    return data::toInt(rows.front().value(0));
}

}  // namespace quill::gst
