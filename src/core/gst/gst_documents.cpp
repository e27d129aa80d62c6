/*
 * Builds, stores and reads the GST of sales bills and sales returns, and the Gst_Bill header and
 * Gst_Detl line storage that other document kinds share. prepareSalesTax and prepareReturnTax
 * settle the party's GSTIN, its state and the date the rates are taken on. documentTax then prices
 * each line through taxLinesOn, writes the totals into the bill and picks the output accounts.
 * writeDocumentTax replaces any stored rows with new ones, and loadDocumentTax and readSalesTax
 * read them back. A year not under GST yields no tax.
 */
#include "gst/gst_documents.h"

#include <QSqlRecord>

#include "gst/gstin.h"

namespace quill::gst {

using data::Money;

namespace {

std::vector<TaxLineInput> taxLinesOn(data::Database& db, const vouchers::SalesBill& bill,
                                     const vouchers::SalesTotals& goods, const QDate& rateDate) {
    // The rate table is loaded once per call and searched for each line.
    const std::vector<GstRate> rates = loadRates(db);
    std::vector<TaxLineInput> lines;
    for (size_t i = 0; i < bill.lines.size(); ++i) {
        const vouchers::SalesLine& l = bill.lines[i];
        TaxLineInput in;
        // Bill lines are matched to goods.lines by index. A bill line with no matching totals
        // entry is taxed on a value of zero.
        in.value = i < goods.lines.size() ? goods.lines[i].amount : Money();
        in.hsn = gradeHsn(db, l.Code_Grad);
        const auto rate = rateOn(rates, in.hsn, rateDate);
        // A single line whose grade's HSN has no rate on the date refuses the whole document,
        // naming field "Grade" and line i.
        if (!rate)
            data::refuse(data::Refusal::invalid("No GST Rate For This HSN Code", "Grade", int(i)));
        in.rate = *rate;
        lines.push_back(in);
    }
    return lines;
}

// Works out and applies the tax of a bill or return whose party data and place are known.
DocumentTax documentTax(data::Database& db, vouchers::SalesBill& bill,
                        const vouchers::SalesTotals& goods, DocumentTax tax, const QString& house,
                        const QDate& rateDate) {
    tax.Vch_Date = bill.Bill_Date;
    tax.Code_Ac = bill.Code_Ac;
    // The supply type compares the house's state with tax.State, so callers must set State before
    // calling.
    tax.supply = supplyBetween(house, tax.State);
    const GstSalesTotals totals =
        computeGstSalesTotals(bill, goods, taxLinesOn(db, bill, goods, rateDate), tax.supply);
    applyGstTotals(bill, totals);
    tax.total = totals.total;
    tax.tax = totals.tax;
    // One quantity per goods line, its net. These are stored as Qty in Gst_Detl.
    for (const vouchers::SalesLineTotals& l : goods.lines) tax.quantities.push_back(l.net);
    tax.accounts = outputAccounts(db);
    bill.Gst_Ac = tax.accounts;
    // A head whose amount on the bill is zero keeps no account. For example, an intra-state bill
    // ends with IGST account 0.
    for (int i = 0; i < 3; ++i)
        if (bill.Gst_Amt[size_t(i)].isZero()) bill.Gst_Ac[size_t(i)] = 0;
    return tax;
}

}  // namespace

std::vector<TaxLineInput> salesTaxLines(data::Database& db, const vouchers::SalesBill& bill,
                                        const vouchers::SalesTotals& goods) {
    // A sales bill is priced at the rates on its own date.
    return taxLinesOn(db, bill, goods, bill.Bill_Date);
}

std::optional<DocumentTax> prepareSalesTax(data::Database& db, const app::LoginInfo& login,
                                           vouchers::SalesBill& bill,
                                           const vouchers::SalesTotals& goods) {
    const GstYear year = yearTax(db, login.Co_Code, login.Co_Year);
    if (!year.gst) return std::nullopt;
    const GstParty party = loadParty(db, bill.Code_Ac);
    // A party whose GST data fails its check refuses the save on field Num_Ac_Code.
    if (auto e = checkParty(party)) data::refuse(e->message, "Num_Ac_Code");

    DocumentTax tax;
    tax.Vch_Type = kSalesBill;
    tax.Gstin = party.Gstin;
    // A party with no state counts as being in the house's state.
    tax.State = party.State.isEmpty() ? year.State : party.State;
    return documentTax(db, bill, goods, tax, year.State, bill.Bill_Date);
}

std::optional<DocumentTax> prepareReturnTax(data::Database& db, const app::LoginInfo& login,
                                            vouchers::SalesBill& r,
                                            const vouchers::SalesTotals& goods) {
    const GstYear year = yearTax(db, login.Co_Code, login.Co_Year);
    if (!year.gst) return std::nullopt;
    DocumentTax tax;
    tax.Vch_Type = kSalesReturn;
    QDate rateDate = r.Bill_Date;
    // Looks for the original sales bill by its number within the company, in any year, dated on or
    // before the return; the latest match comes first. The query runs even when Chl_No is blank,
    // but its result is then ignored.
    const auto bill = db.rows(
        "SELECT g.Co_Year, g.Vch_No, g.Vch_Date, g.Gstin, g.State FROM Gst_Bill g "
        "WHERE g.Co_Code = ? AND g.Vch_Type = ? AND g.Vch = ? AND g.Vch_Date <= ? "
        "ORDER BY g.Vch_Date DESC",
        {login.Co_Code, kSalesBill, r.Chl_No.trimmed(), data::dateValue(r.Bill_Date)});
    // With a matched bill, the return takes that bill's Vch_No as Ref_No, and also its date for
    // rates, its GSTIN and its state. A return dated after a rate change therefore still uses the
    // bill's rate. Otherwise the party's current data is used.
    if (!r.Chl_No.trimmed().isEmpty() && !bill.empty()) {
        tax.Ref_No = data::toInt(bill.front().value(1));
        rateDate = data::toDate(bill.front().value(2));
        tax.Gstin = data::text(bill.front().value(3));
        tax.State = data::text(bill.front().value(4));
    } else {
        const GstParty party = loadParty(db, r.Code_Ac);
        if (auto e = checkParty(party)) data::refuse(e->message, "Txt_Ac_Code");
        tax.Gstin = party.Gstin;
        tax.State = party.State.isEmpty() ? year.State : party.State;
    }
    return documentTax(db, r, goods, tax, year.State, rateDate);
}

void removeDocumentTax(data::Database& db, const app::LoginInfo& login, const QString& Vch_Type,
                       qint64 Vch_No) {
    // Both tables are cleared for the login's company and year, the document type and the number.
    for (const char* table : {"Gst_Detl", "Gst_Bill"})
        db.exec(QString("DELETE FROM %1 WHERE Co_Code = ? AND Co_Year = ? AND Vch_Type = ? AND "
                        "Vch_No = ?")
                    .arg(table),
                {login.Co_Code, login.Co_Year, Vch_Type, Vch_No});
}

void writeDocumentTax(data::Database& db, const app::LoginInfo& login, DocumentTax tax,
                      qint64 Vch_No, const QString& Vch) {
    tax.Vch_No = Vch_No;
    tax.Vch = Vch;
    // The old rows go first, so saving again replaces rather than duplicates. Company and year
    // come from the login, not from the document.
    removeDocumentTax(db, login, tax.Vch_Type, Vch_No);
    // A head with zero tax stores a null account instead of the configured one.
    auto account = [&](int head) {
        const Money amount = head == 0 ? tax.tax.cgst : head == 1 ? tax.tax.sgst : tax.tax.igst;
        return amount.isZero() ? QVariant() : QVariant(tax.accounts[size_t(head)]);
    };
    db.exec(
        "INSERT INTO Gst_Bill (Co_Code, Co_Year, Vch_Type, Vch_No, Vch, Vch_Date, Code_Ac, Gstin, "
        "State, Inter, Ref_No, Taxable, CGST, SGST, IGST, Tot_Amt, Ac_CGST, Ac_SGST, Ac_IGST) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {login.Co_Code, login.Co_Year, tax.Vch_Type, tax.Vch_No, tax.Vch,
         data::dateValue(tax.Vch_Date), tax.Code_Ac, tax.Gstin, tax.State,
         tax.supply == Supply::InterState ? 1 : 0, tax.Ref_No, tax.tax.taxable.toVariant(),
         tax.tax.cgst.toVariant(), tax.tax.sgst.toVariant(), tax.tax.igst.toVariant(),
         tax.total.toVariant(), account(0), account(1), account(2)});
    // Sr_No numbers the lines from 1 in tax-line order. Qty is taken from quantities by the same
    // index, or zero where that list is shorter.
    for (size_t i = 0; i < tax.tax.lines.size(); ++i) {
        const TaxLine& l = tax.tax.lines[i];
        db.exec(
            "INSERT INTO Gst_Detl (Co_Code, Co_Year, Vch_Type, Vch_No, Sr_No, Hsn, Rate, Qty, "
            "Taxable, CGST, SGST, IGST) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {login.Co_Code, login.Co_Year, tax.Vch_Type, tax.Vch_No, int(i + 1), l.hsn,
             l.rate.toVariant(),
             (i < tax.quantities.size() ? tax.quantities[i] : Money()).toVariant(),
             l.taxable.toVariant(), l.cgst.toVariant(), l.sgst.toVariant(), l.igst.toVariant()});
    }
}

std::optional<DocumentTax> loadDocumentTax(data::Database& db, int Co_Code, const QString& Co_Year,
                                           const QString& Vch_Type, qint64 Vch_No) {
    const auto head = db.rows(
        "SELECT Vch, Vch_Date, Code_Ac, Gstin, State, Inter, Ref_No, Taxable, CGST, SGST, IGST, "
        "Tot_Amt, Ac_CGST, Ac_SGST, Ac_IGST FROM Gst_Bill WHERE Co_Code = ? AND Co_Year = ? AND "
        "Vch_Type = ? AND Vch_No = ?",
        {Co_Code, Co_Year, Vch_Type, Vch_No});
    // With no header row the result is none, and the lines are not read.
    if (head.empty()) return std::nullopt;
    const QSqlRecord& r = head.front();
    DocumentTax t;
    t.Vch_Type = Vch_Type;
    t.Vch_No = Vch_No;
    t.Vch = data::text(r.value("Vch"));
    t.Vch_Date = data::toDate(r.value("Vch_Date"));
    t.Code_Ac = data::toInt(r.value("Code_Ac"));
    t.Gstin = data::text(r.value("Gstin"));
    t.State = data::text(r.value("State"));
    t.supply = data::toInt(r.value("Inter")) ? Supply::InterState : Supply::IntraState;
    t.Ref_No = data::toInt(r.value("Ref_No"));
    t.tax.taxable = Money::fromVariant(r.value("Taxable"));
    t.tax.cgst = Money::fromVariant(r.value("CGST"));
    t.tax.sgst = Money::fromVariant(r.value("SGST"));
    t.tax.igst = Money::fromVariant(r.value("IGST"));
    t.total = Money::fromVariant(r.value("Tot_Amt"));
    t.accounts = {data::toInt(r.value("Ac_CGST")), data::toInt(r.value("Ac_SGST")),
                  data::toInt(r.value("Ac_IGST"))};
    // Lines are read in Sr_No order, so quantities and tax.lines stay aligned by index.
    for (const QSqlRecord& d :
         db.rows("SELECT Hsn, Rate, Qty, Taxable, CGST, SGST, IGST FROM Gst_Detl WHERE Co_Code = ? "
                 "AND Co_Year = ? AND Vch_Type = ? AND Vch_No = ? ORDER BY Sr_No",
                 {Co_Code, Co_Year, Vch_Type, Vch_No})) {
        TaxLine l;
        l.hsn = data::text(d.value(0));
        l.rate = Money::fromVariant(d.value(1));
        t.quantities.push_back(Money::fromVariant(d.value(2)));
        l.taxable = Money::fromVariant(d.value(3));
        l.cgst = Money::fromVariant(d.value(4));
        l.sgst = Money::fromVariant(d.value(5));
        l.igst = Money::fromVariant(d.value(6));
        t.tax.lines.push_back(l);
    }
    return t;
}

void readSalesTax(data::Database& db, vouchers::SalesBill& bill, const QString& Vch_Type) {
    // Both arrays are cleared first, so a bill with no stored tax ends with zero amounts and no
    // accounts.
    bill.Gst_Amt = {};
    bill.Gst_Ac = {};
    // The bill's Bill_No is the Vch_No key of its tax rows.
    const auto rows = db.rows(
        "SELECT CGST, SGST, IGST, Ac_CGST, Ac_SGST, Ac_IGST FROM Gst_Bill WHERE Co_Code = ? AND "
        "Co_Year = ? AND Vch_Type = ? AND Vch_No = ?",
        {bill.Co_Code, bill.Co_Year, Vch_Type, bill.Bill_No});
    if (rows.empty()) return;
    for (int i = 0; i < 3; ++i) {
        // Columns 0 to 2 are the amounts and columns 3 to 5 the accounts, each in the order CGST,
        // SGST, IGST.
        bill.Gst_Amt[size_t(i)] = Money::fromVariant(rows.front().value(i));
        bill.Gst_Ac[size_t(i)] = data::toInt(rows.front().value(i + 3));
    }
}

}  // namespace quill::gst
