/*
 * Prints a saved sales bill as an 80-column text tax invoice. loadTaxInvoice supplies the figures,
 * and TextWriter lays out the house header, then the buyer beside the invoice details, then the
 * goods lines and adjustments. After those come a tax summary by HSN and rate, the totals, the
 * amounts in words and a form feed. Nothing is returned when the bill cannot be loaded.
 */
#include "gst/tax_invoice.h"

#include <map>

#include "gst/tax_invoice_data.h"
#include "reports/text_writer.h"

namespace quill::gst {

using data::Money;
using reports::Align;
namespace text = reports::text;

namespace {

// A negative width gives an empty string instead of an error.
QString spaces(int n) { return QString(qMax(0, n), QLatin1Char(' ')); }
QString dmy(const QDate& d) { return d.toString("dd/MM/yyyy"); }
QString pad(const QString& s, int width) { return text::cell(s, width, Align::Left); }

}  // namespace

std::optional<QByteArray> taxInvoiceText(data::Database& db, const app::Company& co,
                                         qint64 Bill_No) {
    const auto found = loadTaxInvoice(db, co, Bill_No);
    if (!found) return std::nullopt;
    const TaxInvoice& inv = *found;

    text::TextWriter w;
    const int width = 80;
    auto rule = [&] { w.line(text::rule(width)); };
    w.raw(text::kNormal);
    w.heading(text::cell("TAX INVOICE", 62, Align::Centre), 0);
    w.raw(text::kNormal);
    w.line(text::cell("(Original for recipient)", width, Align::Centre));
    w.raw(text::kEmphasised);
    w.text(text::cell(inv.houseName, width, Align::Centre));
    w.raw(text::kNormal);
    w.endLine();
    for (const QString& l : inv.houseAddress) w.line(text::cell(l, width, Align::Centre));
    w.line(text::cell("GSTIN : " + inv.houseGstin + "   State : " + inv.houseState, width,
                      Align::Centre));
    rule();

    QStringList buyer = inv.buyerAddress;
    // The buyer's name, when present, becomes the first line of the left column.
    if (!inv.buyerName.isEmpty()) buyer.prepend(inv.buyerName);
    const QStringList right = {
        "Invoice No. : " + inv.number,
        "Date        : " + dmy(inv.date),
        "Place of Supply : " + inv.placeOfSupply,
        "Reverse Charge  : No",
    };
    w.line("Bill to :");
    // There are as many rows as the longer of the two columns. The left column is padded to 44
    // characters, so the invoice details always start at the same column.
    for (int i = 0; i < std::max<int>(int(buyer.size()), int(right.size())); ++i)
        w.line(pad(i < buyer.size() ? buyer[i] : QString(), 44) +
               (i < right.size() ? right[i] : QString()));
    w.line("GSTIN : " + inv.buyerGstin + "   State : " + inv.placeOfSupply);
    rule();

    w.line("Sr Description          HSN      Chests     Net Kg    Rate  Taxable Value");
    rule();
    for (size_t i = 0; i < inv.lines.size(); ++i) {
        const TaxInvoiceLine& l = inv.lines[i];
        // Chests print with no decimals, net kg with one, and the rate and taxable value with two.
        // The widths are fixed so the figures line up under the heading above.
        w.line(text::cell(QString::number(i + 1), 2, Align::Right) + " " + pad(l.goods, 20) + " " +
               pad(l.hsn, 8) + text::number(Money::fromInt(l.chests), 0, 7) +
               text::number(l.netKg, 1, 11) + text::number(l.rate, 2, 8) +
               text::number(l.taxable, 2, 15));
    }
    rule();
    w.line(pad("Goods value (after discount and charges)", 65) + text::number(inv.taxable, 2, 15));
    // The discount is negated so it prints as a deduction. Adjustments that are zero are left out.
    const struct {
        const char* label;
        Money amount;
    } charges[] = {{"  of which discount", -inv.discount},
                   {"  of which delivery charges", inv.delivery},
                   {"  of which other charges", inv.otherCharges}};
    for (const auto& c : charges)
        if (!c.amount.isZero()) w.line(pad(c.label, 50) + text::number(c.amount, 2, 15));
    rule();

    // The tax by HSN and rate.
    w.line(inv.interState
               ? "HSN      Rate %     Taxable Value                          IGST"
               : "HSN      Rate %     Taxable Value     CGST %      CGST     SGST %      SGST");
    // Lines are summed by HSN and tax rate, in map order by HSN then raw rate. TaxInvoiceLine
    // serves as the accumulator, and only its HSN, rate, taxable and tax fields are filled.
    std::map<std::pair<QString, qint64>, TaxInvoiceLine> byHsn;
    for (const TaxInvoiceLine& l : inv.lines) {
        TaxInvoiceLine& s = byHsn[{l.hsn, l.taxRate.raw()}];
        s.hsn = l.hsn;
        s.taxRate = l.taxRate;
        s.taxable += l.taxable;
        s.cgst += l.cgst;
        s.sgst += l.sgst;
        s.igst += l.igst;
    }
    for (const auto& [key, s] : byHsn) {
        QString l = pad(s.hsn, 8) + text::number(s.taxRate, 2, 7) + text::number(s.taxable, 2, 18);
        if (inv.interState)
            l += text::number(s.igst, 2, 30);
        else
            l += text::number(s.taxRate / 2, 2, 11) + text::number(s.cgst, 2, 10) +
                 text::number(s.taxRate / 2, 2, 11) + text::number(s.sgst, 2, 10);
        w.line(l);
    }
    rule();
    const struct {
        const char* label;
        Money amount;
    } totals[] = {{"Taxable Value", inv.taxable},
                  {"CGST", inv.cgst},
                  {"SGST", inv.sgst},
                  {"IGST", inv.igst},
                  {"Add / Less", inv.addLess},
                  {"Rounding On / Off", inv.roundOff}};
    // Zero totals are skipped, except Taxable Value, which always prints. So an intra-state
    // invoice shows no IGST line, and a bill with no round-off shows no rounding line.
    for (const auto& t : totals)
        if (!t.amount.isZero() || QLatin1String(t.label) == QLatin1String("Taxable Value"))
            w.line(spaces(45) + pad(t.label, 20) + text::number(t.amount, 2, 15));
    // The rule spans only the 15-character amount column, under the figures it totals.
    w.line(spaces(65) + text::rule(15));
    w.raw(text::kEmphasised);
    w.text(spaces(45) + pad("Invoice Total", 20) + text::number(inv.total, 2, 15));
    w.raw(text::kNormal);
    w.endLine();
    w.blank();
    w.line("Rupees : " + inv.totalInWords);
    w.line("Tax    : " + inv.taxInWords);
    w.blank();
    w.line(pad("E.&.O.E.", 40) + text::cell("For, " + inv.houseName, 40, Align::Right));
    w.blank();
    w.line(text::cell("Authorised Signatory", width, Align::Right));
    w.formFeed();
    return w.bytes();
}

}  // namespace quill::gst
