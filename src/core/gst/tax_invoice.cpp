#include "gst/tax_invoice.h"

#include <QSqlRecord>
#include <map>

#include "gst/gst_documents.h"
#include "gst/gstin.h"
#include "reports/amount_words.h"
#include "reports/text_writer.h"

namespace quill::gst {

using data::Money;
using reports::Align;
namespace text = reports::text;

namespace {

QString spaces(int n) { return QString(qMax(0, n), QLatin1Char(' ')); }
QString dmy(const QDate& d) { return d.toString("dd/MM/yyyy"); }
QString pad(const QString& s, int width) { return text::cell(s, width, Align::Left); }
QString stateText(const QString& code) {
    return code.isEmpty() ? QString() : stateName(code) + " (" + code + ")";
}

}  // namespace

std::optional<QByteArray> taxInvoiceText(data::Database& db, const app::Company& co,
                                         qint64 Bill_No) {
    const auto tax = loadDocumentTax(db, co.Co_Code, co.Co_Year, kSalesBill, Bill_No);
    if (!tax) return std::nullopt;
    const auto bills = db.rows(
        "SELECT * FROM Sales WHERE Co_Code = ? AND Co_Year = ? AND "
        "Bill_No = ?",
        {co.Co_Code, co.Co_Year, Bill_No});
    if (bills.empty()) return std::nullopt;
    const QSqlRecord& bill = bills.front();
    auto money = [&](const char* field) { return Money::fromVariant(bill.value(field)); };
    const auto party =
        db.rows("SELECT Ac_Name, Add1, Add2, Add3, City, Pin FROM Acct_Mast WHERE Code_Ac = ?",
                {tax->Code_Ac});
    const QString houseState = yearTax(db, co.Co_Code, co.Co_Year).State;

    text::TextWriter w;
    const int width = 80;
    auto rule = [&] { w.line(text::rule(width)); };
    w.raw(text::kNormal);
    w.heading(text::cell("TAX INVOICE", 62, Align::Centre), 0);
    w.raw(text::kNormal);
    w.line(text::cell("(Original for recipient)", width, Align::Centre));
    w.raw(text::kEmphasised);
    w.text(text::cell(co.Co_Name.trimmed(), width, Align::Centre));
    w.raw(text::kNormal);
    w.endLine();
    for (const QString& l : {co.Co_Add1, co.Co_Add2, co.Co_Add3})
        if (!l.trimmed().isEmpty()) w.line(text::cell(l.trimmed(), width, Align::Centre));
    QString city = co.Co_City.trimmed();
    if (!co.Co_Pin.trimmed().isEmpty()) city += "-" + co.Co_Pin.trimmed();
    if (!city.isEmpty()) w.line(text::cell(city, width, Align::Centre));
    w.line(text::cell(
        "GSTIN : " + co.GST_No.trimmed().toUpper() + "   State : " + stateText(houseState), width,
        Align::Centre));
    rule();

    QStringList buyer;
    if (!party.empty()) {
        const QSqlRecord& p = party.front();
        for (int i = 0; i < 5; ++i) {
            QString l = data::text(p.value(i)).trimmed();
            if (i == 4 && data::toInt(p.value(5)) != 0)
                l += "-" + QString::number(data::toInt(p.value(5)));
            if (!l.isEmpty()) buyer << l;
        }
    }
    const QStringList right = {
        "Invoice No. : " + tax->Vch,
        "Date        : " + dmy(tax->Vch_Date),
        "Place of Supply : " + stateText(tax->State),
        "Reverse Charge  : No",
    };
    w.line("Bill to :");
    for (int i = 0; i < std::max<int>(int(buyer.size()), int(right.size())); ++i)
        w.line(pad(i < buyer.size() ? buyer[i] : QString(), 44) +
               (i < right.size() ? right[i] : QString()));
    w.line("GSTIN : " + (tax->Gstin.isEmpty() ? QStringLiteral("UNREGISTERED") : tax->Gstin) +
           "   State : " + stateText(tax->State));
    rule();

    w.line("Sr Description          HSN      Chests     Net Kg    Rate  Taxable Value");
    rule();
    const auto lines = db.rows(
        "SELECT g.Gard_Name, r.Grad_Name, i.Invoice, d.Chest_Qty, d.Rate FROM Sales_Detl d "
        "JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = d.Code_It "
        "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard LEFT JOIN Grad_Mast r ON "
        "r.Code_Grad = i.Code_Grad WHERE d.Co_Code = ? AND d.Co_Year = ? AND d.Bill_No = ? "
        "ORDER BY d.sr_no",
        {co.Co_Code, co.Co_Year, Bill_No});
    for (size_t i = 0; i < lines.size() && i < tax->tax.lines.size(); ++i) {
        const QSqlRecord& l = lines[i];
        const TaxLine& t = tax->tax.lines[i];
        const QString goods = "TEA " + data::text(l.value(0)).trimmed() + " " +
                              data::text(l.value(1)).trimmed() + " " +
                              data::text(l.value(2)).trimmed();
        w.line(text::cell(QString::number(i + 1), 2, Align::Right) + " " + pad(goods, 20) + " " +
               pad(t.hsn, 8) + text::number(Money::fromInt(data::toInt(l.value(3))), 0, 7) +
               text::number(i < tax->quantities.size() ? tax->quantities[i] : Money(), 1, 11) +
               text::number(Money::fromVariant(l.value(4)), 2, 8) + text::number(t.taxable, 2, 15));
    }
    rule();
    w.line(pad("Goods value (after discount and charges)", 65) +
           text::number(tax->tax.taxable, 2, 15));
    const struct {
        const char* label;
        Money amount;
    } charges[] = {{"  of which discount", -money("Disc_Amt")},
                   {"  of which delivery charges", money("Del_Amt")},
                   {"  of which other charges", money("Oth_Chg1")}};
    for (const auto& c : charges)
        if (!c.amount.isZero()) w.line(pad(c.label, 50) + text::number(c.amount, 2, 15));
    rule();

    // The tax by HSN and rate.
    const bool inter = tax->supply == Supply::InterState;
    w.line(inter ? "HSN      Rate %     Taxable Value                          IGST"
                 : "HSN      Rate %     Taxable Value     CGST %      CGST     SGST %      SGST");
    std::map<std::pair<QString, qint64>, TaxLine> byHsn;
    for (const TaxLine& t : tax->tax.lines) {
        TaxLine& s = byHsn[{t.hsn, t.rate.raw()}];
        s.hsn = t.hsn;
        s.rate = t.rate;
        s.taxable += t.taxable;
        s.cgst += t.cgst;
        s.sgst += t.sgst;
        s.igst += t.igst;
    }
    for (const auto& [key, s] : byHsn) {
        QString l = pad(s.hsn, 8) + text::number(s.rate, 2, 7) + text::number(s.taxable, 2, 18);
        if (inter)
            l += text::number(s.igst, 2, 30);
        else
            l += text::number(s.rate / 2, 2, 11) + text::number(s.cgst, 2, 10) +
                 text::number(s.rate / 2, 2, 11) + text::number(s.sgst, 2, 10);
        w.line(l);
    }
    rule();
    const struct {
        const char* label;
        Money amount;
    } totals[] = {{"Taxable Value", tax->tax.taxable},
                  {"CGST", tax->tax.cgst},
                  {"SGST", tax->tax.sgst},
                  {"IGST", tax->tax.igst},
                  {"Add / Less", money("Oth_Chg2")},
                  {"Rounding On / Off", money("Round_Off")}};
    for (const auto& t : totals)
        if (!t.amount.isZero() || QLatin1String(t.label) == QLatin1String("Taxable Value"))
            w.line(spaces(45) + pad(t.label, 20) + text::number(t.amount, 2, 15));
    w.line(spaces(65) + text::rule(15));
    w.raw(text::kEmphasised);
    w.text(spaces(45) + pad("Invoice Total", 20) + text::number(tax->total, 2, 15));
    w.raw(text::kNormal);
    w.endLine();
    w.blank();
    w.line("Rupees : " + reports::amountInWordsLong(tax->total));
    w.line("Tax    : " + reports::amountInWordsLong(tax->tax.tax()));
    w.blank();
    w.line(pad("E.&.O.E.", 40) + text::cell("For, " + co.Co_Name.trimmed(), 40, Align::Right));
    w.blank();
    w.line(text::cell("Authorised Signatory", width, Align::Right));
    w.formFeed();
    return w.bytes();
}

}  // namespace quill::gst
