/*
 * Builds four printed documents as raw printer byte streams through TextWriter: sales bills
 * printed as credit memos, money receipts, demand-draft covering letters and sale account
 * statements. Each document has a query that selects the records of the request's company, year
 * and number range, a check that refuses a bad or empty range, and a text function that repeats
 * every record once per printer copy, each record ending in a form feed. Line lets a printed line
 * mix text with printer codes so that column padding counts only the characters that print.
 * documentReports binds each check and text function to its report code.
 */
#include "reports/documents.h"

#include <QRegularExpression>
#include <functional>

#include "gst/gst_account_sales.h"
#include "gst/tax_invoice.h"
#include "reports/amount_words.h"
#include "reports/notes_reports.h"
#include "reports/report_definitions.h"
#include "reports/text_writer.h"

namespace quill::reports {

namespace {

using data::Money;
using data::Refusal;
using text::TextWriter;

// Printer control sequences. They are only ever written through Line::c or TextWriter::raw, so
// they never count towards a line's printed width.
const QByteArray kEsc("\x1b", 1);
const QByteArray kDoubleOn = QByteArray("\x1bW\x01", 3);
const QByteArray kDoubleOff = QByteArray("\x1bW\x00", 3);
const QByteArray kBoldOn(
    "\x1b"
    "E",
    2);
const QByteArray kBoldOff(
    "\x1b"
    "F",
    2);
const QByteArray kUnderOn("\x1b-\x01", 3);
const QByteArray kUnderOff("\x1b-\x00", 3);

// A negative count gives an empty string, so padding past a column that is already filled adds
// nothing and never shortens the text.
QString spaces(int n) { return QString(qMax(0, n), QLatin1Char(' ')); }
QString dmy(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

// A line of text pieces and printer codes; padding counts only what is printed.
class Line {
  public:
    // Text pieces are the only ones counted in m_visible; an empty text piece is stored too and
    // later written as empty text.
    Line& t(const QString& s) {
        m_parts.push_back({s, {}});
        m_visible += int(s.size());
        return *this;
    }
    // A code piece is kept with an empty text and adds nothing to the visible width, so padTo
    // after it still aligns on printed columns.
    Line& c(const QByteArray& code) {
        m_parts.push_back({{}, code});
        return *this;
    }
    // Spaces up to `column` printed characters.
    Line& padTo(int column) { return t(spaces(column - m_visible)); }
    // Printed width so far: the sum of all text pieces, trailing spaces included.
    int visible() const { return m_visible; }
    void writeTo(TextWriter& w) const {
        // No trailing spaces: drop them from the last text piece(s) after the last code.
        std::vector<std::pair<QString, QByteArray>> parts = m_parts;
        // Walks back from the end. It stops at the first code piece, because spaces before a code
        // may still position what that code prints. It also stops at the first text piece that
        // keeps something after trimming. Pieces left holding only spaces become empty, so for
        // "ab" then "   " then "  " both of the space pieces are emptied and "ab" stays.
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            if (!it->second.isEmpty()) break;
            while (it->first.endsWith(QLatin1Char(' '))) it->first.chop(1);
            if (!it->first.isEmpty()) break;
        }
        // A piece with a code is written raw and its empty text is ignored; every other piece goes
        // out as text.
        for (const auto& [s, code] : parts) {
            if (!code.isEmpty())
                w.raw(code);
            else
                w.text(s);
        }
        w.endLine();
    }

  private:
    // Each entry holds either text (with an empty code) or a code (with an empty text); writeTo
    // tells them apart by the code being empty.
    std::vector<std::pair<QString, QByteArray>> m_parts;
    int m_visible = 0;
};

// Cuts a paragraph into lines of at most `width` characters at the last space that fits.
QStringList wrap(const QString& paragraph, int width) {
    // An empty paragraph gives an empty list; a paragraph of at most `width` characters comes back
    // as a single line.
    QStringList out;
    QString rest = paragraph;
    while (rest.size() > width) {
        // lastIndexOf searches backwards from index `width`, so a space just past the last allowed
        // character also counts. With width 5, "aaa bbb ccc" cuts at index 3 and gives "aaa", then
        // "bbb", then "ccc".
        qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), width);
        // No usable space: the line is cut hard at `width`. A space at index 0 is treated the
        // same, so the loop cannot stall on an empty line.
        if (cut <= 0) cut = width;
        out << rest.left(cut);
        // trimmed() drops the space at the cut and any run of spaces after it, so the next line
        // never starts with blanks.
        rest = rest.mid(cut).trimmed();
    }
    if (!rest.isEmpty()) out << rest;
    return out;
}

// Address lines with the empty ones closed up towards the end, `count` in all.
QStringList closedUp(const QStringList& lines, int count) {
    // Every line is trimmed and blank lines are dropped. A count of 0 only closes the lines up and
    // adds no padding; more than `count` non-blank lines are all kept.
    QStringList out;
    for (const QString& l : lines)
        if (!l.trimmed().isEmpty()) out << l.trimmed();
    while (out.size() < count) out << QString();
    return out;
}

// The document range of TxtFrom/TxtTo as numbers; a missing or reversed range is refused.
Refusal numberRange(const ReportRequest& r, qint64& from, qint64& to) {
    // Both bounds are always written, even when the range is refused; tranRows depends on this and
    // ignores the refusal.
    bool a = false, b = false;
    from = r.codeFrom.trimmed().toLongLong(&a);
    to = r.codeTo.trimmed().toLongLong(&b);
    // The refusal names the field that is wrong. "0" or text in TxtFrom points at TxtFrom; "10" to
    // "5" points at TxtTo.
    if (!a || from <= 0)
        return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("TxtFrom"));
    if (!b || to <= 0 || to < from)
        return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("TxtTo"));
    return {};
}

// ---------------------------------------------------------------------------------------
// Invoice

struct InvoiceLine {
    QString garden, grade, invoice;
    qint64 chests = 0;
    Money perChest, shortKg, rate;
};

struct Party {
    QString name, add1, add2, add3, city;
    qint64 pin = 0;
};

// Every address piece is trimmed. Pin is read as a number, and this code treats 0 as having no
// pin; nullopt means no account has this code.
std::optional<Party> loadParty(data::Database& db, qint64 code) {
    const auto rows = db.rows(
        "SELECT Ac_Name, Add1, Add2, Add3, City, Pin FROM Acct_Mast WHERE Code_Ac = ?", {code});
    if (rows.empty()) return std::nullopt;
    const QSqlRecord& r = rows.front();
    return Party{data::text(r.value(0)).trimmed(), data::text(r.value(1)).trimmed(),
                 data::text(r.value(2)).trimmed(), data::text(r.value(3)).trimmed(),
                 data::text(r.value(4)).trimmed(), data::toInt(r.value(5))};
}

// A voucher number (Vch) lies in the range: as numbers when all three are numbers, otherwise
// as texts.
bool vchInRange(const QString& vch, const QString& from, const QString& to) {
    bool a = false, b = false, c = false;
    const qint64 v = vch.trimmed().toLongLong(&a);
    const qint64 f = from.trimmed().toLongLong(&b);
    const qint64 t = to.trimmed().toLongLong(&c);
    // Numeric comparison is used only when the voucher and both bounds all parse. For example, Vch
    // "9" lies in "1".."10".
    if (a && b && c) return v >= f && v <= t;
    // Otherwise the trimmed texts are compared, where "9" falls outside "1".."10" because "9"
    // sorts after "10".
    return vch.trimmed() >= from.trimmed() && vch.trimmed() <= to.trimmed();
}

// The sales bills of the range that have lines, in Vch order.
std::vector<QSqlRecord> invoiceBills(const ReportContext& c) {
    // Only bills that have at least one Sales_Detl line are fetched. The range is then applied in
    // C++ on Vch rather than on Bill_No.
    std::vector<QSqlRecord> out;
    const auto rows = c.db.rows(
        "SELECT s.* FROM Sales s WHERE s.Co_Code = ? AND s.Co_Year = ? AND EXISTS (SELECT 1 "
        "FROM Sales_Detl d WHERE d.Co_Code = s.Co_Code AND d.Co_Year = s.Co_Year AND "
        "d.Bill_No = s.Bill_No) ORDER BY s.Bill_No",
        {c.request.Co_Code, c.request.Co_Year});
    for (const QSqlRecord& r : rows)
        if (vchInRange(data::text(r.value("Vch")), c.request.codeFrom, c.request.codeTo))
            out.push_back(r);
    // The rows arrive in Bill_No order and are re-sorted by Vch, numerically when both values
    // parse and as text otherwise. Because the sort is stable, bills with equal Vch keep their
    // Bill_No order.
    std::stable_sort(out.begin(), out.end(), [](const QSqlRecord& a, const QSqlRecord& b) {
        const QString x = data::text(a.value("Vch")).trimmed();
        const QString y = data::text(b.value("Vch")).trimmed();
        bool p = false, q = false;
        const qint64 nx = x.toLongLong(&p), ny = y.toLongLong(&q);
        if (p && q) return nx < ny;
        return x < y;
    });
    return out;
}

// Only checks that the bounds are not blank; their order is not checked. A reversed range simply
// selects no bills and is refused as nothing in range.
Refusal checkInvoice(const ReportContext& c) {
    if (c.request.codeFrom.trimmed().isEmpty())
        return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("TxtFrom"));
    if (c.request.codeTo.trimmed().isEmpty())
        return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("TxtTo"));
    const auto bills = invoiceBills(c);
    if (bills.empty()) return Refusal::of(Refusal::Kind::NotFound, documents::kNothingInRange);
    // Every selected bill must have a known party, because writeInvoice dereferences loadParty's
    // result without testing it.
    for (const QSqlRecord& b : bills)
        if (!loadParty(c.db, data::toInt(b.value("Code_Ac"))))
            return Refusal::of(Refusal::Kind::NotFound, documents::kPartyNotFound);
    return {};
}

// Writes the heading at a fixed four-space indent: the title, the company name in double width and
// bold, three blank lines, the logo, then four address lines with phone, fax, jurisdiction and GST
// number in the right-hand column, and a CST line.
void invoiceHeading(TextWriter& w, const app::Company& co) {
    const QString in = spaces(4);
    w.blank();
    w.line(spaces(40) + "CREDIT MEMO");
    w.blank();
    Line().t(in).c(kDoubleOn).c(kBoldOn).t(co.Co_Name).c(kBoldOff).c(kDoubleOff).writeTo(w);
    w.blank();
    w.blank();
    w.blank();
    Line().t(in + co.Co_Logo).writeTo(w);
    Line().t(in).padTo(4 + 53).t("Phone  : (O) " + co.Co_Phone).writeTo(w);

    // The address lines; the city line carries its printer codes.
    QStringList plain = closedUp({co.Co_Add1, co.Co_Add2, co.Co_Add3}, 3);
    // The city takes "-" and the pin only when a pin is set; without a city the pin is dropped as
    // well.
    const QString city =
        co.Co_City.trimmed().isEmpty()
            ? QString()
            : co.Co_City.trimmed() +
                  (co.Co_Pin.trimmed().isEmpty() ? QString() : "-" + co.Co_Pin.trimmed());
    // cityAt records which of the four address lines holds the city so that only that line is
    // emphasised; it stays -1 when there is no city.
    int cityAt = -1;
    QStringList lines;
    for (const QString& l : plain)
        if (!l.isEmpty()) lines << l;
    if (!city.isEmpty()) {
        cityAt = int(lines.size());
        lines << city;
    }
    while (lines.size() < 4) lines << QString();
    auto addressLine = [&](int i, int width) {
        Line l;
        l.t(in);
        if (i == cityAt)
            l.c(text::kEmphasised).t(lines[i].left(width)).c(text::kNormal);
        else
            l.t(lines[i].left(width));
        l.padTo(4 + width);
        return l;
    };
    addressLine(0, 53).t("Fax No.:     " + co.Co_Fax).writeTo(w);
    addressLine(1, 53).t("Phone  : (R) " + co.Co_Phone1).writeTo(w);
    addressLine(2, 67)
        .c(text::kCondensed)
        .t(documents::jurisdiction(co))
        .c(text::kNormal)
        .writeTo(w);
    // The fourth line is written even with no GST number, so the heading always has the same
    // number of lines.
    Line fourth = addressLine(3, 61);
    if (!co.GST_No.trimmed().isEmpty())
        fourth.c(text::kCondensed).t("G.S.T.No." + co.GST_No.trimmed()).c(text::kNormal);
    fourth.writeTo(w);
    // A blank line stands in for a missing CST number, keeping the rows below at the same place on
    // the page.
    if (co.CST_No.trimmed().isEmpty())
        w.blank();
    else
        Line()
            .t(spaces(65))
            .c(text::kCondensed)
            .t("C.S.T.No." + co.CST_No.trimmed())
            .c(text::kNormal)
            .writeTo(w);
}

// Prints the party's name, address and city on the left, cut to 40 characters, and the bill number
// and date, delivery-order number and date, and prompt date from column 44. The block is boxed by
// 83-character rules.
void invoicePartyBlock(TextWriter& w, const QSqlRecord& bill, const Party& p) {
    const QString in = spaces(4);
    w.line(in + text::rule(83));
    w.line(in + "To,");
    // A pin of 0 is not printed.
    const QString pinText = p.pin != 0 ? "-" + QString::number(p.pin) : QString();
    QStringList lines;
    int cityAt = -1;
    // Blank address pieces are skipped, and the city line follows straight after the last one
    // present.
    for (const QString& l : {p.add1, p.add2, p.add3})
        if (!l.isEmpty()) lines << l;
    if (!p.city.isEmpty()) {
        cityAt = int(lines.size());
        lines << p.city + pinText;
    }
    while (lines.size() < 4) lines << QString();
    auto left = [&](int i) {
        Line l;
        l.t(in);
        if (i == cityAt)
            l.c(text::kEmphasised).t(lines[i].left(40)).c(text::kNormal);
        else
            l.t(lines[i].left(40));
        return l;
    };
    // If the bill date is invalid, the prompt date below is invalid too and dmy prints it as
    // empty.
    const QDate billDate = data::toDate(bill.value("Bill_Date"));
    Line()
        .t(in)
        .c(text::kEmphasised)
        .t(p.name.left(40))
        .c(text::kNormal)
        .padTo(44)
        .t("Bill No. : " + text::cell(data::text(bill.value("Vch")).trimmed(), 13, Align::Left) +
           "  Date : " + dmy(billDate))
        .writeTo(w);
    left(0)
        .padTo(44)
        .t("D.O. No. : " + text::cell(data::text(bill.value("Chl_No")).trimmed(), 13, Align::Left) +
           "  Date : " + dmy(data::toDate(bill.value("Chl_Date"))))
        .writeTo(w);
    // The prompt date is the bill date plus Duedays; for example 01-04-2024 with 30 days prints as
    // 01-05-2024.
    left(1)
        .padTo(44)
        .t("Prompt   : ")
        .c(text::kEmphasised)
        .t(dmy(billDate.addDays(data::toInt(bill.value("Duedays")))))
        .c(text::kNormal)
        .writeTo(w);
    left(2).writeTo(w);
    // The fourth address line is printed only when it holds text, so a short address uses one line
    // less.
    if (!lines[3].isEmpty()) left(3).writeTo(w);
    w.line(in + text::rule(83));
}

// Prints one credit memo: the heading, the party block, the lot table, totals, the terms beside
// the charges, the total in words, and the delivery, LR and transport lines, ending with a form
// feed.
void writeInvoice(TextWriter& w, const ReportContext& c, const QSqlRecord& bill) {
    const app::Company& co = c.company;
    // Dereferenced unchecked: checkInvoice must already have refused any bill whose Code_Ac has no
    // account.
    const Party party = *loadParty(c.db, data::toInt(bill.value("Code_Ac")));
    const QString in = spaces(4);
    invoiceHeading(w, co);
    invoicePartyBlock(w, bill, party);

    w.line(in +
           "GARDEN        GRADE  INVOICE NO.OF WT.PER    TOTAL SHORT.   NETT   RATE     AMOUNT");
    w.line(in + "                       NO.   CHS.  CHS.      KG.          KG.");
    w.line(in + text::rule(83));

    // The lines are read in sr_no order. Garden and grade use left joins, so an item missing from
    // them prints blank names instead of dropping the line.
    std::vector<InvoiceLine> lines;
    for (const QSqlRecord& r : c.db.rows(
             "SELECT g.Gard_Name, r.Grad_Name, i.Invoice, i.Per_Chest, d.Chest_Qty, d.Short_Qty, "
             "d.Rate FROM Sales_Detl d JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND "
             "i.Code_It = d.Code_It LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
             "LEFT JOIN Grad_Mast r ON r.Code_Grad = i.Code_Grad WHERE d.Co_Code = ? AND "
             "d.Co_Year = ? AND d.Bill_No = ? ORDER BY d.sr_no",
             {c.request.Co_Code, c.request.Co_Year, bill.value("Bill_No")}))
        lines.push_back({data::text(r.value(0)).trimmed(), data::text(r.value(1)).trimmed(),
                         data::text(r.value(2)).trimmed(), data::toInt(r.value(4)),
                         Money::fromVariant(r.value(3)), Money::fromVariant(r.value(5)),
                         Money::fromVariant(r.value(6))});

    qint64 chests = 0;
    Money totalKg, shortKg, nettKg, amount;
    // Sets the writer's line count to where the table starts on the page, so the page-break test
    // below is measured from this point.
    w.setLineCount(23);
    for (const InvoiceLine& l : lines) {
        // Worked example: 10 chests at 30.0 kg each give 300.0 kg total; a shortage of 1.5 leaves
        // 298.5 nett kg; at a rate of 120.00 that is 35820.00, rounded to two places.
        const Money total = l.perChest * l.chests;
        const Money nett = total - l.shortKg;
        const Money value = Money::product(nett, l.rate, 2);
        chests += l.chests;
        totalKg += total;
        shortKg += l.shortKg;
        nettKg += nett;
        amount += value;
        Line()
            // Garden and grade keep a space after them, however long their names.
            .t(in + text::cell(l.garden, 13, Align::Left) + " " +
               text::cell(l.grade, 6, Align::Left) + " " + text::cell(l.invoice, 8, Align::Left) +
               text::number(Money::fromInt(l.chests), 0, 5) + " " + text::number(l.perChest, 1, 6) +
               text::number(total, 1, 8) + "  " + text::number(l.shortKg, 1, 5) +
               text::number(nett, 1, 8) + text::number(l.rate, 2, 7) + text::number(value, 2, 12))
            .writeTo(w);
        // Once the writer passes 41 lines, a continuation mark and a form feed close the page. The
        // next page has no repeated heading.
        if (w.lineCount() > 41) {
            w.line(in + "Continue......");
            w.formFeed();
        }
    }
    // Fewer than 17 lines are padded with blanks, so the totals sit at a fixed depth on a
    // single-page bill.
    for (size_t i = lines.size(); i < 17; ++i) w.blank();
    w.line(in + text::rule(83));
    // The totals are the sums of the printed lines. The Total Amount printed further down is
    // Tot_Amt from the bill instead.
    Line()
        .t(in + text::cell("Totals.", 29, Align::Left) +
           text::number(Money::fromInt(chests), 0, 5) + " " + spaces(6) +
           text::number(totalKg, 1, 8) + "  " + text::number(shortKg, 1, 5) +
           text::number(nettKg, 1, 8) + spaces(6) + text::number(amount, 2, 13))
        .writeTo(w);
    w.line(in + text::rule(83));

    // Terms on the left (condensed), charges on the right.
    auto money = [&](const char* field) { return Money::fromVariant(bill.value(field)); };
    auto pct = [](Money m) { return m.toString(2); };
    struct Charge {
        QString label;
        Money amount;
        bool always = false;
    };
    // A bill with neither a sales-tax nor a surcharge percentage is printed as a resale. It gets a
    // "Resale" label with no amount in place of the two tax rows.
    const bool resale = money("ST_Prc").isZero() && money("Sur_Prc").isZero();
    std::vector<std::pair<QString, Charge>> rows = {
        {"1. We will charge 21% P.A. interest after Prompt Date.",
         {"Less : " + pct(money("Disc_Prc")) + "%", money("Disc_Amt")}},
        {"2. We certify that the goods mentioned in this invoice are warranted",
         {"Delivery Charges", money("Del_Amt")}},
        {"   to be of the same nature and quality which these purport to be",
         {"Other Charges  ", money("Oth_Chg1")}},
    };
    if (resale) {
        rows.push_back({"   as demanded by the buyer.", {"Resale", Money(), true}});
    } else {
        rows.push_back({"   as demanded by the buyer.",
                        {"Sales Tax.  " + pct(money("ST_Prc")) + "%", money("ST_Amt")}});
        rows.push_back(
            {QString(), {"Surcharge  " + pct(money("Sur_Prc")) + "%", money("Sur_Amt")}});
    }
    rows.push_back({"3. Payment should be made by ~A/c. Payee~ Cheque / Draft Only.",
                    {"C.S.T.  " + pct(money("CST_Prc")) + "%", money("CST_Amt")}});
    rows.push_back(
        {"   i.e '" + co.Co_Name.trimmed() + "' payable at '" + co.Co_City.trimmed() + "'.", {}});
    rows.push_back({"4. Our responsibility ceases once the goods left our godown.",
                    {"Other Charges", money("Oth_Chg2")}});
    rows.push_back({"5. No Claim will be entertained up to 300 gms.",
                    {"Rounding On / Off.", money("Round_Off")}});
    // Each row prints its term in condensed type at a fixed width. A charge with a zero amount
    // prints nothing beside its term, unless it is marked always, which prints the label only. The
    // row after the payment term has an empty charge and so carries the term alone.
    for (const auto& [term, charge] : rows) {
        Line l;
        l.t(in)
            .c(text::kCondensed)
            .t(text::cell(term, documents::kTermWidth, Align::Left))
            .c(text::kNormal);
        if (charge.always)
            l.t(charge.label);
        else if (!charge.amount.isZero())
            l.t(text::cell(charge.label, 22, Align::Left) + text::number(charge.amount, 2, 11));
        l.writeTo(w);
    }
    // The charges start after the indent and the printed width of the condensed terms. The
    // 11-character rule is placed under the amount, past the 22-character label.
    const int chargeAt = 4 + documents::kTermWidthPrinted;
    Line().padTo(chargeAt + 22).t(text::rule(11)).writeTo(w);
    Line()
        .padTo(chargeAt)
        .c(text::kEmphasised)
        .t(text::cell("Total Amount", 22, Align::Left) + text::number(money("Tot_Amt"), 2, 11))
        .c(text::kNormal)
        .writeTo(w);
    w.blank();
    // The words are for Tot_Amt, the same figure as the total line above.
    w.line(in + "Rupees : " + amountInWordsLong(money("Tot_Amt")));
    w.blank();
    w.line(in + text::cell(documents::deliveryCaption(co), 50, Align::Left) + spaces(19) +
           "E.&.O.E.");
    const QDate lrDate = data::toDate(bill.value("Lr_Date"));
    QString lr = "LR/RR. No. :  " + data::text(bill.value("Lr_No")).trimmed();
    if (lrDate.isValid()) lr += " Dt." + dmy(lrDate);
    Line()
        .t(in + text::cell(lr, 46, Align::Left))
        .c(text::kEmphasised)
        .t(text::cell("For, " + co.Co_Name.trimmed(), 37, Align::Right))
        .c(text::kNormal)
        .writeTo(w);
    w.line(in + "Transport  :  " + data::text(bill.value("Transport")).trimmed());
    w.formFeed();
}

// Output is collated by copy: with 2 copies every bill prints once, then every bill again. kElite
// is sent only once, at the start.
QByteArray invoiceText(const ReportContext& c) {
    TextWriter w;
    w.raw(text::kElite);
    const auto bills = invoiceBills(c);
    // Copies are repeated only when printing; any other destination gets a single copy, and a copy
    // count below 1 prints one.
    const int copies =
        c.request.destination == Destination::Printer ? qMax(1, c.request.copies) : 1;
    for (int copy = 0; copy < copies; ++copy)
        for (const QSqlRecord& b : bills) {
            // A bill of a GST year is printed as a tax invoice.
            if (const auto tax =
                    gst::taxInvoiceText(c.db, c.company, data::toInt(b.value("Bill_No"))))
                w.raw(*tax);
            else
                writeInvoice(w, c, b);
        }
    return w.bytes();
}

// ---------------------------------------------------------------------------------------
// Money receipts and demand-draft letters

std::vector<QSqlRecord> tranRows(const ReportContext& c, bool receipts) {
    // The refusal is ignored here. An unparsable bound is left at 0, so a bad range selects
    // nothing and checkTran reports it.
    qint64 from = 0, to = 0;
    numberRange(c.request, from, to);
    // Receipts take every credit entry; letters take only bank-type debit entries. Both are
    // limited to rows whose Print flag is 'Y'.
    const QString kind =
        receipts ? QStringLiteral("Sign = 'C'") : QStringLiteral("Type = 'B' AND Sign = 'D'");
    return c.db.rows(documents::tranRowsSelect() +
                         " WHERE t.Ref_No >= ? AND t.Ref_No <= ? AND t.Co_Code = ? AND "
                         "t.Co_Year = ? AND t.Print = 'Y' AND t." +
                         kind + " ORDER BY t.Ref_No, t.Vch_No, t.Sr_No",
                     {from, to, c.request.Co_Code, c.request.Co_Year});
}

// A bad range is refused with its field before the query runs. A valid range with no printable
// entries is refused as nothing in range.
Refusal checkTran(const ReportContext& c, bool receipts) {
    qint64 from = 0, to = 0;
    if (const Refusal r = numberRange(c.request, from, to); r.refused()) return r;
    if (tranRows(c, receipts).empty())
        return Refusal::of(Refusal::Kind::NotFound, documents::kNothingInRange);
    return {};
}

// Copies count only for the printer; any other destination prints once, and a count below 1 is
// taken as 1.
int copiesOf(const ReportRequest& r) {
    return r.destination == Destination::Printer ? qMax(1, r.copies) : 1;
}

QByteArray writeReceipts(const app::Company& co, const std::vector<QSqlRecord>& rows, int copies) {
    TextWriter w;
    // The page length is set once for the whole stream, so each receipt's form feed moves on by
    // that length.
    w.raw(text::pageLengthInches(6));
    w.raw(text::kElite);
    const QString in = spaces(7);
    for (int copy = 0; copy < copies; ++copy) {
        for (const QSqlRecord& r : rows) {
            w.blank();
            w.blank();
            w.blank();
            w.line(in + "Hello : (O)" + co.Co_Phone + "(R)" + co.Co_Phone1 + " Fax :" + co.Co_Fax);
            Line().t(in).c(text::kEmphasised).t(co.Co_Name).c(text::kNormal).writeTo(w);
            Line()
                .t(in + spaces(52))
                .c(text::kEmphasised)
                .t("MONEY RECEIPT")
                .c(text::kNormal)
                .writeTo(w);
            w.line(in + co.Co_Logo);
            if (!co.Co_Add1.trimmed().isEmpty()) w.line(in + co.Co_Add1.trimmed());
            if (!co.Co_Add2.trimmed().isEmpty()) w.line(in + co.Co_Add2.trimmed());
            const QString city =
                co.Co_City.trimmed() +
                (co.Co_Pin.trimmed().isEmpty() ? QString() : "-" + co.Co_Pin.trimmed());
            Line()
                .t(in)
                .c(text::kEmphasised)
                .c(kUnderOn)
                .t(city)
                .c(kUnderOff)
                .c(text::kNormal)
                .writeTo(w);
            w.line(in + text::rule(81));
            w.line(in + spaces(52) + "No :" + data::text(r.value("Ref_No")).trimmed());
            w.line(in + spaces(52) + "Date :" + dmy(data::toDate(r.value("Vch_Date"))));
            const Money amount = Money::fromVariant(r.value("Vch_Amt"));
            // The "Received with thanks" paragraph is printed only when Vch_Desc has text; without
            // it the receipt goes from the date straight to the amount line.
            if (!data::text(r.value("Vch_Desc")).trimmed().isEmpty()) {
                const QString partyCity = data::text(r.value("City")).trimmed();
                QString p = "Received with thanks from " +
                            data::text(r.value("Ac_Name")).trimmed() +
                            (partyCity.isEmpty() ? QStringLiteral(" ") : "," + partyCity + ". ") +
                            "a sum of Rupees " + amountInWordsShort(amount);
                // A bank-type entry adds its cheque or draft number and Vch_Desc1; any other type
                // ends with " on Account.".
                if (data::text(r.value("Type")).trimmed() == QLatin1String("B"))
                    p += " by chq./DD No." + data::text(r.value("Chq_No")).trimmed() + " On " +
                         data::text(r.value("Vch_Desc1")).trimmed() + " on Account.";
                else
                    p += " on Account.";
                // The paragraph is wrapped at 80 characters, and every wrapped line keeps the
                // seven-space indent.
                for (const QString& l : wrap(p, 80)) w.line(in + l);
                w.blank();
                w.blank();
            }
            w.line(in + text::cell("Rs." + amount.toString(2), 41, Align::Left) +
                   "Subject to Realisation. of Cheque/Draft.");
            w.blank();
            Line().t(in + "For, ").c(text::kEmphasised).t(co.Co_Name).c(text::kNormal).writeTo(w);
            w.formFeed();
        }
    }
    return w.bytes();
}

QByteArray receiptText(const ReportContext& c) {
    return writeReceipts(c.company, tranRows(c, true), copiesOf(c.request));
}

// Writes one covering letter per bank-type debit entry, with the company address on the right, the
// payee on the left, and a paragraph describing the draft.
QByteArray letterText(const ReportContext& c) {
    const app::Company& co = c.company;
    TextWriter w;
    w.raw(text::kElite);
    const QString in = spaces(6);
    // The right-hand block starts at column 52, and its lines are cut to 36 characters.
    const QString right = spaces(6 + 46);
    const auto rows = tranRows(c, false);
    for (int copy = 0; copy < copiesOf(c.request); ++copy) {
        for (const QSqlRecord& r : rows) {
            Line()
                .t(right)
                .c(text::kEmphasised)
                .t(co.Co_Name.trimmed().left(36))
                .c(text::kNormal)
                .writeTo(w);
            w.line(right + co.Co_Add1.trimmed().left(36));
            w.line(right + co.Co_Add2.trimmed().left(36));
            if (!co.Co_Add3.trimmed().isEmpty()) w.line(right + co.Co_Add3.trimmed().left(36));
            const QString city = co.Co_City.trimmed();
            // With a pin the city is cut to 28 characters, leaving room in the 36-character block
            // for "-" and the pin. The city line is left out entirely when there is no city.
            if (!city.isEmpty()) {
                const QString pin = co.Co_Pin.trimmed();
                Line()
                    .t(right)
                    .c(kUnderOn)
                    .t(pin.isEmpty() ? city.left(36) : city.left(28) + "-" + pin)
                    .c(kUnderOff)
                    .writeTo(w);
            }
            w.blank();
            w.blank();
            const QDate date = data::toDate(r.value("Vch_Date"));
            w.line(right + "Date    :  " + dmy(date));
            w.line(right + "Ref No. :  " + data::text(r.value("Ref_No")).trimmed());
            w.blank();
            w.blank();
            w.line(in + "To");
            Line()
                .t(in)
                .c(text::kEmphasised)
                .t(data::text(r.value("Ac_Name")).trimmed())
                .c(text::kNormal)
                .writeTo(w);
            Line()
                .t(in)
                .c(kUnderOn)
                .t(data::text(r.value("City")).trimmed())
                .c(kUnderOff)
                .writeTo(w);
            w.blank();
            w.line(in + "Dear Sir");
            w.line(in + spaces(30) + "Enclosed herewith please find one Demand Draft");
            const Money amount = Money::fromVariant(r.value("Vch_Amt"));
            const QVariant dd = r.value("DD_No");
            const QString desc = data::text(r.value("Vch_Desc")).trimmed();
            // A null DD_No prints a dotted blank to fill in by hand; Vch_Desc, when set, follows
            // the number after " /". The amount appears both with indianGrouped digits and in
            // words.
            const QString p = (dd.isNull() ? QStringLiteral("No. .........")
                                           : "No. " + data::text(dd).trimmed()) +
                              (desc.isEmpty() ? QString() : " /" + desc) + " Dtd." + dmy(date) +
                              " for Rs." + indianGrouped(amount) + "/-" + "(" + "Rupees " +
                              amountInWordsShort(amount) + ")" + " On " +
                              data::text(r.value("Bank_Name")).trimmed() + " payable at " +
                              data::text(r.value("Pay_At")).trimmed() + documents::kDraftClause;
            for (const QString& l : wrap(p, 80)) w.line(in + l);
            w.blank();
            w.line(in + "Thanking You.");
            w.blank();
            w.line(in + "Yours Faithfully.");
            w.blank();
            Line()
                .t(in + "For,  ")
                .c(text::kEmphasised)
                .t(co.Co_Name.trimmed())
                .c(text::kNormal)
                .writeTo(w);
            w.formFeed();
        }
    }
    return w.bytes();
}

// ---------------------------------------------------------------------------------------
// Sale account statements

// The account sales whose number lies in the range (compared as texts), in number order.
std::vector<QSqlRecord> accountSales(const ReportContext& c) {
    // Each statement joins Con_Status to its Consignment on company, year and Vch_No. A status row
    // with no matching consignment is not selected.
    return c.db.rows(
        "SELECT s.Vch_No, s.Ac_No, s.Ac_Date, s.Form_No, s.Form_Date, s.Reserve_Amt, n.Vch, "
        "n.Code_Ac, n.Cn_No, n.Cn_Date, n.Arrival_Date, n.Desp_From, n.Desp_To, n.Transport, "
        "n.Tot_Chest FROM Con_Status s JOIN Consignment n ON n.Co_Code = s.Co_Code AND "
        "n.Co_Year = s.Co_Year AND n.Vch_No = s.Vch_No WHERE s.Co_Code = ? AND s.Co_Year = ? AND "
        "s.Ac_No >= ? AND s.Ac_No <= ? ORDER BY s.Ac_No, s.Vch_No",
        {c.request.Co_Code, c.request.Co_Year, c.request.codeFrom.trimmed(),
         c.request.codeTo.trimmed()});
}

// Lots of type 0 are sales. lotTable prints any other type as a claim line, and the ORDER BY puts
// the type-0 lots first.
std::vector<QSqlRecord> accountSaleLots(const ReportContext& c, const QVariant& vchNo) {
    return c.db.rows(
        "SELECT cs.type, g.Gard_Name, d.Grad_Name, i.Invoice, i.Per_Chest, cs.Chest_Qty, "
        "cs.Short_Qty, cs.Rate FROM Cstatus cs JOIN Item_Mast i ON i.Co_Code = cs.Co_Code AND "
        "i.Code_It = cs.Code_It LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard LEFT JOIN "
        "Grad_Mast d ON d.Code_Grad = i.Code_Grad WHERE cs.Co_Code = ? AND cs.Co_Year = ? AND "
        "cs.Vch_No = ? ORDER BY cs.type, i.It_Code, cs.Code_It, cs.Ref_Date",
        {c.request.Co_Code, c.request.Co_Year, vchNo});
}

// Bounds are compared as trimmed texts, the same way the query compares Ac_No.
Refusal checkAccountSale(const ReportContext& c) {
    if (c.request.codeFrom.trimmed().isEmpty())
        return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("TxtFrom"));
    if (c.request.codeTo.trimmed().isEmpty() ||
        c.request.codeTo.trimmed() < c.request.codeFrom.trimmed())
        return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("TxtTo"));
    // Succeeds at the first sale that has lots. Only the sales up to that one have their party
    // checked; earlier sales with no lots are passed over.
    for (const QSqlRecord& s : accountSales(c)) {
        if (!loadParty(c.db, data::toInt(s.value("Code_Ac"))))
            return Refusal::of(Refusal::Kind::NotFound, documents::kPartyNotFound);
        if (!accountSaleLots(c, s.value("Vch_No")).empty()) return {};
    }
    return Refusal::of(Refusal::Kind::NotFound, documents::kNothingInRange);
}

const QString kLotHeader = QStringLiteral(
    "GARDEN        GRADE    INV.   PKG    KG    TOTAL SHORT    NETT   RATE     AMOUNT");

// The lot table with its totals; returns the amount of the lots sold.
Money lotTable(TextWriter& w, const std::vector<QSqlRecord>& lots, const QString& in,
               const std::function<void()>& newPage) {
    // Prints the lots under a header and rule and returns the amount of the sold lots. newPage
    // prints the page heading again after each 70 lots.
    w.line(in + kLotHeader);
    w.line(in + text::rule(79));
    qint64 chests = 0;
    Money totalKg, shortKg, nettKg, amount;
    int written = 0;
    for (const QSqlRecord& r : lots) {
        // After 70 lot lines a continuation mark and form feed end the page; newPage and the
        // header start the next one, and the count restarts.
        if (written == 70) {
            w.line(in + spaces(75) + "Cont.");
            w.formFeed();
            newPage();
            w.line(in + kLotHeader);
            w.line(in + text::rule(79));
            written = 0;
        }
        const qint64 n = data::toInt(r.value("Chest_Qty"));
        const Money perChest = Money::fromVariant(r.value("Per_Chest"));
        const Money total = perChest * n;
        QString row =
            text::cell(data::text(r.value("Gard_Name")).trimmed().left(13), 14, Align::Left) +
            text::cell(data::text(r.value("Grad_Name")).trimmed().left(6), 9, Align::Left) +
            text::cell(data::text(r.value("Invoice")).trimmed(), 7, Align::Left) +
            text::number(Money::fromInt(n), 0, 3) + " " + text::number(perChest, 1, 5) +
            text::number(total, 1, 8);
        chests += n;
        totalKg += total;
        // A type-0 lot is a sale: nett = total − short, and value = rate × nett rounded to two
        // places. Its shortage, nett kg and value go into the totals.
        if (data::toInt(r.value("type")) == 0) {
            const Money shortQty = Money::fromVariant(r.value("Short_Qty"));
            const Money nett = total - shortQty;
            const Money rate = Money::fromVariant(r.value("Rate"));
            const Money value = Money::product(rate, nett, 2);
            row += " " + text::number(shortQty, 1, 5) + " " + text::number(nett, 1, 7) + " " +
                   text::number(rate, 2, 6) + " " + text::number(value, 2, 10);
            shortKg += shortQty;
            nettKg += nett;
            amount += value;
        } else {
            row += " CLAIM RECEIVED FROM TRANSPORTER";
        }
        w.line(in + row);
        ++written;
    }
    // Fewer than ten lots are padded with blanks, so the totals stay at a fixed depth. Claim lots
    // still add to the chest and total-kg totals.
    for (size_t i = lots.size(); i < 10; ++i) w.blank();
    w.line(in + text::rule(79));
    w.line(in + text::cell("Total", 30, Align::Left) + text::number(Money::fromInt(chests), 0, 3) +
           spaces(6) + text::number(totalKg, 1, 8) + " " + text::number(shortKg, 1, 5) + " " +
           text::number(nettKg, 1, 7) + spaces(8) + text::number(amount, 2, 10));
    w.line(in + text::rule(79));
    return amount;
}

// The amount with its direction: a negative net is owed by the consignor.
QString signedAmount(Money m) {
    // A negative amount is printed with its sign and the "(Due From You)" note.
    return text::number(m, 2, 12) +
           (m.isNegative() ? QStringLiteral("  (Due From You)") : QString());
}

// Prints one sale account: the heading, party and tax numbers, the arrival paragraph, the lots (or
// an annexure note), expenses, proceeds, net in words, and the form line. When the lots go to an
// annexure, it follows on its own pages.
void writeAccountSale(TextWriter& w, const ReportContext& c, const QSqlRecord& s,
                      const std::vector<QSqlRecord>& lots) {
    const app::Company& co = c.company;
    const Party party = *loadParty(c.db, data::toInt(s.value("Code_Ac")));
    // The tax numbers are read in a separate query; a missing account leaves both blank.
    const auto taxNumbers =
        c.db.rows("SELECT ST_No, CST_No FROM Acct_Mast WHERE Code_Ac = ?", {s.value("Code_Ac")});
    const QString in = spaces(4);
    const QString acNo = data::text(s.value("Ac_No")).trimmed();
    const QString acDate = dmy(data::toDate(s.value("Ac_Date")));
    auto heading = [&](const QString& title) {
        w.line(in + "Phone : (O) " + co.Co_Phone + "  (R) " + co.Co_Phone1 +
               "  Fax : " + co.Co_Fax);
        Line().t(in).padTo(4 + 33).c(text::kEmphasised).t(title).c(text::kNormal).writeTo(w);
        Line().t(in).c(text::kEmphasised).t(co.Co_Name.trimmed()).c(text::kNormal).writeTo(w);
        for (const QString& l : closedUp({co.Co_Add1, co.Co_Add2, co.Co_Add3}, 0)) w.line(in + l);
        w.line(in + co.Co_City.trimmed() +
               (co.Co_Pin.trimmed().isEmpty() ? QString() : " - " + co.Co_Pin.trimmed()));
        Line().t(in).c(text::kCondensed).t(documents::jurisdiction(co)).c(text::kNormal).writeTo(w);
        w.line(in + text::rule(79));
    };
    heading(QStringLiteral("SALE ACCOUNT"));
    w.line(in + "To,");
    Line().t(in).c(text::kEmphasised).t(party.name).c(text::kNormal).writeTo(w);
    for (const QString& l : closedUp({party.add1, party.add2, party.add3}, 0)) w.line(in + l);
    if (!party.city.isEmpty())
        w.line(in + party.city + (party.pin ? " - " + QString::number(party.pin) : QString()));
    const QString st =
        taxNumbers.empty() ? QString() : data::text(taxNumbers[0].value(0)).trimmed();
    const QString cst =
        taxNumbers.empty() ? QString() : data::text(taxNumbers[0].value(1)).trimmed();
    Line().t(in + " G.S.T.No. : " + st).writeTo(w);
    Line().t(in + " C.S.T.No. : " + cst).writeTo(w);
    w.line(in + spaces(44) + "Sale Account No.: " + acNo + " Dt.: " + acDate);
    w.blank();
    w.line(in + "Dear Sirs,");
    const QString paragraph =
        "     We have pleasure in giving here under the sale proceeds for Rs." +
        Money::fromVariant(s.value("Reserve_Amt")).toString(2) + " for " +
        QString::number(data::toInt(s.value("Tot_Chest"))) +
        " packages of tea despatched by you on your account from " +
        data::text(s.value("Desp_From")).trimmed() + " to " +
        data::text(s.value("Desp_To")).trimmed() + " under C/N No. " +
        data::text(s.value("Cn_No")).trimmed() + " dated " + dmy(data::toDate(s.value("Cn_Date"))) +
        " through " + data::text(s.value("Transport")).trimmed() + " arrived" +
        " and received by us on " + dmy(data::toDate(s.value("Arrival_Date"))) + ".";
    for (const QString& l : wrap(paragraph, 80)) w.line(in + l);
    w.blank();

    // More than nine lots are moved to an annexure, so the statement page keeps its fixed layout.
    const bool annexure = lots.size() > 9;
    Money lotAmount;
    if (annexure) {
        // The lots go to the annexure; their amount is still the sale's.
        for (const QSqlRecord& r : lots)
            if (data::toInt(r.value("type")) == 0) {
                // The same type-0 sum that lotTable makes, so the proceeds on the statement match
                // the annexure total.
                const Money total =
                    Money::fromVariant(r.value("Per_Chest")) * data::toInt(r.value("Chest_Qty"));
                lotAmount += Money::product(Money::fromVariant(r.value("Rate")),
                                            total - Money::fromVariant(r.value("Short_Qty")), 2);
            }
        w.line(in + "Encl. Annexure");
        w.blank();
    } else {
        lotAmount = lotTable(w, lots, in, [&] { heading(QStringLiteral("SALE ACCOUNT")); });
    }

    // Expenses, padded to ten lines.
    Money expenses, additions;
    int expenseLines = 0;
    // Only sign 'A' (added to additions, with no line) and sign 'L' (printed as an expense) count;
    // rows with any other sign are skipped.
    for (const QSqlRecord& e :
         c.db.rows("SELECT e.Sign, e.Sign1, e.Amount, a.Ac_Name FROM Con_Status_Detl e LEFT JOIN "
                   "Acct_Mast a ON a.Code_Ac = e.Code_Ac WHERE e.Co_Code = ? AND e.Co_Year = ? AND "
                   "e.Vch_No = ? ORDER BY e.Sr_No",
                   {c.request.Co_Code, c.request.Co_Year, s.value("Vch_No")})) {
        const Money amount = Money::fromVariant(e.value("Amount"));
        if (data::text(e.value("Sign")).trimmed() == QLatin1String("A")) {
            additions += amount;
            continue;
        }
        if (data::text(e.value("Sign")).trimmed() != QLatin1String("L")) continue;
        expenses += amount;
        // Sign1 'Y' marks the line that carries the "Less :" caption; the other expense lines are
        // indented to match it.
        const bool first = data::text(e.value("Sign1")).trimmed() == QLatin1String("Y");
        w.line(in + (first ? "Less :  " : "     :  ") +
               text::cell(data::text(e.value("Ac_Name")).trimmed(), 50, Align::Left) +
               text::number(amount, 2, 12));
        ++expenseLines;
    }
    // A year under GST: the tax on the house's services, charged as the deductions are.
    for (const auto& [head, amount] : gst::accountSaleTaxHeads(
             c.db, c.request.Co_Code, c.request.Co_Year, data::toInt(s.value("Vch_No")))) {
        expenses += amount;
        w.line(in + "     :  " + text::cell(head, 50, Align::Left) + text::number(amount, 2, 12));
        ++expenseLines;
    }
    // Fewer than ten expense lines, GST heads included, are padded to ten; more than ten are all
    // printed.
    for (int i = expenseLines; i < 10; ++i) w.blank();
    // Example: lots 50000.00 with expenses 3200.00 give proceeds of 46800.00; additions of 500.00
    // make the net 47300.00.
    const Money proceeds = lotAmount - expenses;
    const Money net = proceeds + additions;
    w.line(in + "Remark :" + spaces(50) + text::rule(12));
    w.line(in + text::cell("Total Expenses :", 58, Align::Right) + text::number(expenses, 2, 12));
    w.line(in + text::cell("Sale Proceeds Rs. :", 58, Align::Right) + signedAmount(proceeds));
    w.line(in + "Add : " + text::cell("CLAIM RECEIVED FROM TRANSPORT :", 52, Align::Right) +
           text::number(additions, 2, 12));
    w.line(in + spaces(58) + text::rule(12));
    Line()
        .t(in)
        .c(text::kEmphasised)
        .t(text::cell("Net Proceeds Rs. :", 58, Align::Right) + signedAmount(net))
        .c(text::kNormal)
        .writeTo(w);
    w.blank();
    // The words are for the absolute value, so a negative net reads as a positive sum followed by
    // "(Due From You)".
    QString words = amountInWordsShort(net.abs());
    if (net.isNegative()) words += " (Due From You)";
    w.line(in + "Rupees : " + words);
    w.blank();
    w.line(in + "'F' Form No.: " + data::text(s.value("Form_No")).trimmed() +
           " Dt.: " + dmy(data::toDate(s.value("Form_Date"))));
    Line()
        .t(in)
        .padTo(4 + 42)
        .c(text::kEmphasised)
        .t(text::cell("For, " + co.Co_Name.trimmed(), 37, Align::Right))
        .c(text::kNormal)
        .writeTo(w);
    w.formFeed();

    // The annexure repeats the heading under its own title, names the party and sale account, and
    // prints the full lot table.
    if (annexure) {
        heading(QStringLiteral("ANNEXURE"));
        w.line(in + text::cell(party.name, 44, Align::Left) + "Sale Account No.: " + acNo +
               " Dt.: " + acDate);
        w.blank();
        lotTable(w, lots, in, [&] { heading(QStringLiteral("ANNEXURE")); });
        w.blank();
        Line()
            .t(in)
            .padTo(4 + 42)
            .c(text::kEmphasised)
            .t(text::cell("For, " + co.Co_Name.trimmed(), 37, Align::Right))
            .c(text::kNormal)
            .writeTo(w);
        w.formFeed();
    }
}

// Copies are collated, as for invoices. A sale with no lots prints nothing, matching the lots
// checkAccountSale looks for.
QByteArray accountSaleText(const ReportContext& c) {
    TextWriter w;
    w.raw(text::kElite);
    const auto sales = accountSales(c);
    for (int copy = 0; copy < copiesOf(c.request); ++copy)
        for (const QSqlRecord& s : sales) {
            const auto lots = accountSaleLots(c, s.value("Vch_No"));
            if (!lots.empty()) writeAccountSale(w, c, s, lots);
        }
    return w.bytes();
}

}  // namespace

namespace documents {

// Trims the company city and puts it into a fixed sentence; a blank city leaves a double space.
QString jurisdiction(const app::Company& co) {
    return "Subject to " + co.Co_City.trimmed() + " Jurisdiction.";
}

QString deliveryCaption(const app::Company& co) {
    return "Goods delivered ex-godown " + co.Co_City.trimmed() + ".";
}

QString tranRowsSelect() {
    return QStringLiteral(
        "SELECT t.*, a.Ac_Name, a.City FROM Tran_Data t LEFT JOIN Acct_Mast a ON "
        "a.Code_Ac = t.Code_Ac");
}

// Prints receipts for rows a caller has already selected. The rows must carry the fields that
// tranRowsSelect provides.
QByteArray receiptText(const app::Company& co, const std::vector<QSqlRecord>& rows, int copies) {
    return writeReceipts(co, rows, copies);
}

}  // namespace documents

// Registers the four document reports under their codes. Each text function repeats copies itself
// through copiesOf or an equivalent test, which is why every definition sets copiesInText.
std::vector<ReportDefinition> documentReports() {
    ReportDefinition invoice;
    invoice.code = QStringLiteral("INVOICE");
    invoice.text = invoiceText;
    invoice.copiesInText = true;
    invoice.check = checkInvoice;

    ReportDefinition receipt;
    receipt.code = QStringLiteral("PRECEIPT");
    receipt.text = receiptText;
    receipt.copiesInText = true;
    receipt.check = [](const ReportContext& c) { return checkTran(c, true); };

    ReportDefinition letter;
    letter.code = QStringLiteral("DDLETTER");
    letter.text = letterText;
    letter.copiesInText = true;
    letter.check = [](const ReportContext& c) { return checkTran(c, false); };
    ReportDefinition accountSale;
    accountSale.code = QStringLiteral("ACSALE");
    accountSale.text = accountSaleText;
    accountSale.copiesInText = true;
    accountSale.check = checkAccountSale;
    // To the screen the account sales are a layout; the printer gets the text.
    accountSale.textFor = accountSaleAsText;
    accountSale.layout = accountSaleLayout;
    accountSale.rows = accountSaleRows;
    accountSale.formulas = accountSaleFormulas;
    // The order of this list is the order in which the definitions are returned to the caller.
    return {invoice, receipt, letter, accountSale};
}

}  // namespace quill::reports
