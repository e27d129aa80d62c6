/*
 * Builds three reports: credit and debit notes from journal rows of one sign, a depreciation
 * schedule from ledger rows, and consignment sale accounts with their lots, deductions and
 * additions. Notes are read by readNotes into Note records. Those records are then either printed
 * page by page through a TextWriter, or flattened into rows that a Layout groups by voucher for
 * the grid and the workbook. Depreciation and sale accounts produce RowSets whose Layouts name the
 * group key, heading and totals. notesReports registers both note kinds and depreciation as report
 * definitions keyed by code.
 */
#include "reports/notes_reports.h"

#include <algorithm>
#include <map>

#include "gst/gst_account_sales.h"
#include "reports/amount_widths.h"
#include "reports/amount_words.h"
#include "reports/documents.h"
#include "reports/text_writer.h"
#include "vouchers/journal.h"

namespace quill::reports {

namespace {

using data::Money;
using data::Refusal;
using text::TextWriter;

QString trimmed(const QSqlRecord& row, const char* field) {
    return data::text(row.value(field)).trimmed();
}
// An invalid or missing date prints as an empty string instead of a placeholder.
QString dmy(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}
// A negative count gives no padding, so a text wider than its space shifts the line instead of
// failing.
QString spaces(int n) { return QString(qMax(0, n), QLatin1Char(' ')); }

Column textColumn(const char* field, const char* caption, int width) {
    return Column{QLatin1String(field), QLatin1String(caption), width, Align::Left};
}
// The rate columns below pass total as false, so their values are not summed into group totals.
Column amountColumn(const char* field, const char* caption, int width, int decimals,
                    bool total = true, bool blankZero = false) {
    Column c{QLatin1String(field), QLatin1String(caption), width, Align::Right};
    c.decimals = decimals;
    c.total = total;
    c.blankZero = blankZero;
    return c;
}

// ---------------------------------------------------------------------------------------
// Credit and debit notes

// Voucher numbers compare as numbers when both are numbers, else as texts.
int compareNumbers(const QString& a, const QString& b) {
    // Compares as numbers only when both sides parse. "12" against "9" gives 1 here, where a text
    // compare would give -1. "A10" against "9" falls back to the trimmed text compare.
    bool okA = false, okB = false;
    const qint64 na = a.trimmed().toLongLong(&okA);
    const qint64 nb = b.trimmed().toLongLong(&okB);
    if (okA && okB) return na < nb ? -1 : (na > nb ? 1 : 0);
    return QString::compare(a.trimmed(), b.trimmed());
}

// These three journal codes share the notes' sign but are left out both here and in lastNote.
bool isYearEndVoucher(const QString& vch) {
    return vch == vouchers::kYearEndJournal || vch == vouchers::kClosingStockJournal ||
           vch == vouchers::kOpeningStockJournal;
}

// One journal row of a note: the name of its account (Code_Ac), its two narration lines and its
// amount.
struct NoteRow {
    QString account;
    QString desc, desc1;
    Money amount;
};

// A note's header fields come from its first journal row. The party details come from the account
// joined on j.Code, and partyFound is false when that join found no account.
struct Note {
    qint64 Vch_No = 0;
    QString Vch;
    QDate date;
    qint64 party = 0;
    bool partyFound = false;
    QString name, add1, add2, add3, city;
    qint64 pin = 0;
    std::vector<NoteRow> rows;
    Money total() const {
        Money t;
        for (const NoteRow& r : rows) t += r.amount;
        return t;
    }
};

// The notes of the range in number order, their rows in serial order.
std::vector<Note> readNotes(const ReportContext& c, const NoteKind& kind) {
    const ReportRequest& r = c.request;
    // The LEFT JOINs keep rows whose account or party is missing. Ordering by Vch_No, then Sr_No,
    // keeps each voucher's rows together, which the grouping below relies on.
    const auto rows = c.db.rows(
        "SELECT j.Vch_No, j.Vch, j.Vch_Date, j.Code, j.Vch_Amt, j.Vch_Desc, j.Vch_Desc1, "
        "a.Ac_Name AS Row_Name, p.Code_Ac AS Party, p.Ac_Name, p.Add1, p.Add2, p.Add3, p.City, "
        "p.Pin FROM Trnj_Data j LEFT JOIN Acct_Mast a ON a.Code_Ac = j.Code_Ac "
        "LEFT JOIN Acct_Mast p ON p.Code_Ac = j.Code "
        "WHERE j.Co_Code = ? AND j.Co_Year = ? AND j.Sign = ? ORDER BY j.Vch_No, j.Sr_No",
        {r.Co_Code, r.Co_Year, kind.sign});
    std::vector<Note> out;
    for (const QSqlRecord& row : rows) {
        const QString vch = trimmed(row, "Vch");
        // The range test uses compareNumbers on both bounds. With codeFrom "5" and codeTo "20",
        // Vch "12" is kept and "3" is skipped.
        if (isYearEndVoucher(vch) || compareNumbers(vch, r.codeFrom) < 0 ||
            compareNumbers(vch, r.codeTo) > 0)
            continue;
        const qint64 no = data::toInt(row.value("Vch_No"));
        // A new Note starts only when Vch_No differs from the previous row's. A voucher whose rows
        // were not adjacent would split into two notes.
        if (out.empty() || out.back().Vch_No != no) {
            Note n;
            n.Vch_No = no;
            n.Vch = vch;
            n.date = data::toDate(row.value("Vch_Date"));
            n.party = data::toInt(row.value("Code"));
            n.partyFound = !row.value("Party").isNull();
            n.name = trimmed(row, "Ac_Name");
            n.add1 = trimmed(row, "Add1");
            n.add2 = trimmed(row, "Add2");
            n.add3 = trimmed(row, "Add3");
            n.city = trimmed(row, "City");
            n.pin = data::toInt(row.value("Pin"));
            out.push_back(n);
        }
        out.back().rows.push_back({trimmed(row, "Row_Name"), trimmed(row, "Vch_Desc"),
                                   trimmed(row, "Vch_Desc1"),
                                   Money::fromVariant(row.value("Vch_Amt"))});
    }
    // Sorting by Vch through compareNumbers puts "9" before "10". The stable sort keeps the Vch_No
    // order among equal Vch values.
    std::stable_sort(out.begin(), out.end(),
                     [](const Note& a, const Note& b) { return compareNumbers(a.Vch, b.Vch) < 0; });
    return out;
}

Refusal checkNotes(const ReportContext& c, const NoteKind& kind) {
    // With an empty from-code, the refusal points at TxtFrom. With an empty to-code, or one below
    // the from-code (such as from "20" to "5"), it points at TxtTo.
    const QString from = c.request.codeFrom.trimmed(), to = c.request.codeTo.trimmed();
    if (from.isEmpty())
        return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("TxtFrom"));
    if (to.isEmpty() || compareNumbers(to, from) < 0)
        return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("TxtTo"));
    // The check reads the notes in full. The text and row builders read them again.
    const auto notes = readNotes(c, kind);
    if (notes.empty()) return Refusal::of(Refusal::Kind::NotFound, documents::kNothingInRange);
    // A single note whose party is not in Acct_Mast refuses the whole report.
    for (const Note& n : notes)
        if (!n.partyFound) return Refusal::of(Refusal::Kind::NotFound, documents::kPartyNotFound);
    return {};
}

const QString kIn(4, QLatin1Char(' '));
constexpr int kWidth = 80;         // the note's lines after the indent
constexpr int kLinesPerPage = 60;  // a page of 66 lines less the margins
constexpr int kFooterLines = 10;   // total, words and signatures

void noteHeading(TextWriter& w, const ReportContext& c, const NoteKind& kind, const Note& n) {
    const app::Company& co = c.company;
    w.companyHeading(co.Co_Name.trimmed(), co.Co_Add1.trimmed(), co.Co_Add2.trimmed(), 88);
    // The title as the house gives it, spaces and all, centred over the note.
    w.text(kIn + spaces((kWidth - int(kind.title.size())) / 2));
    // Only the title is wrapped in the emphasised and normal codes. For "CREDIT NOTE", 11
    // characters, the centring pad above is (80 - 11) / 2 = 34 spaces after the indent.
    w.raw(text::kEmphasised);
    w.text(kind.title);
    w.raw(text::kNormal);
    w.endLine();
    w.line(kIn + text::rule(kWidth));
    // A space is added only when the label lacks a trailing one. "CR.NOTE NO :" gets one; "
    // DR.NOTE NO : " does not.
    const QString number =
        kind.label + (kind.label.endsWith(QLatin1Char(' ')) ? QString() : QStringLiteral(" ")) +
        n.Vch;
    const int right = 50;  // where the number and date start
    w.line(kIn + text::cell(QStringLiteral("To,"), right, Align::Left) + number);
    // The party's name emphasised; the date beside it.
    w.text(kIn);
    w.raw(text::kEmphasised);
    // The name is padded to 48 and followed by two spaces, so the date line reaches column 50 like
    // the number. "Date" is then padded to the label's colon index (11 for credit, 12 for debit),
    // so both colons fall in the same column.
    w.text(text::cell(n.name, right - 2, Align::Left));
    w.raw(text::kNormal);
    // The date's colon under the number's.
    w.line(QStringLiteral("  ") +
           text::cell(QStringLiteral("Date"), int(kind.label.indexOf(':')), Align::Left) + ": " +
           dmy(n.date));
    // Blank address lines are skipped. The city gets " - " and the pin only when the pin is not
    // zero.
    QStringList address;
    for (const QString& l : {n.add1, n.add2, n.add3})
        if (!l.isEmpty()) address << l;
    if (!n.city.isEmpty())
        address << n.city + (n.pin != 0 ? " - " + QString::number(n.pin) : QString());
    for (const QString& l : address) w.line(kIn + l);
    w.line(kIn + text::rule(kWidth));
    // PARTICULARS takes the width left over after the amount column, so AMOUNT right-aligns over
    // the printed amounts.
    w.line(kIn + text::cell(QStringLiteral("PARTICULARS"), kWidth - kAmountWidth, Align::Left) +
           text::cell(QStringLiteral("AMOUNT"), kAmountWidth, Align::Right));
    w.line(kIn + text::rule(kWidth));
}

void writeNote(TextWriter& w, const ReportContext& c, const NoteKind& kind, const Note& n) {
    noteHeading(w, c, kind, n);
    // A full page ends with "Continued..." and the next starts with the heading again.
    auto runOn = [&] {
        w.line(kIn + spaces(kWidth - 12) + "Continued...");
        w.formFeed();
        noteHeading(w, c, kind, n);
    };
    // The account cell and the amount cell together fill the 80-column note width.
    const int textWidth = kWidth - kAmountWidth;
    for (const NoteRow& r : n.rows) {
        QStringList narration;
        for (const QString& d : {r.desc, r.desc1})
            if (!d.isEmpty()) narration << d;
        // The account line plus its narration lines must fit within 59 lines, leaving one for
        // "Continued...". At a line count of 57 with two narrations, 57 + 1 + 2 = 60 exceeds 59,
        // so the note runs on first.
        if (w.lineCount() + 1 + int(narration.size()) > kLinesPerPage - 1) runOn();
        w.line(kIn + text::cell(r.account, textWidth, Align::Left) +
               text::number(r.amount, 2, kAmountWidth));
        for (const QString& d : narration)
            w.line(kIn + "  " + text::cell(d, textWidth - 2, Align::Left).trimmed());
    }
    // The footer is exactly ten lines: rule, total, rule, words, two blanks, the company line, two
    // blanks and the signatures. It is moved whole to a new page when it would pass 60.
    if (w.lineCount() + kFooterLines > kLinesPerPage) runOn();
    const Money total = n.total();
    w.line(kIn + text::rule(kWidth));
    w.line(kIn + text::cell(QStringLiteral("Total"), textWidth, Align::Left) +
           text::number(total, 2, kAmountWidth));
    w.line(kIn + text::rule(kWidth));
    w.line(kIn + "Rupees : " + amountInWordsShort(total));
    w.blank();
    w.blank();
    const QString forCompany = "For, " + c.company.Co_Name.trimmed();
    // Padding by 80 less the text's length right-aligns "For, " and the company name with the
    // rules.
    w.text(kIn + spaces(kWidth - int(forCompany.size())));
    w.raw(text::kEmphasised);
    w.text(forCompany);
    w.raw(text::kNormal);
    w.endLine();
    w.blank();
    w.blank();
    // The three signature cells take 27 + 27 + 26 = 80 columns.
    w.line(kIn + text::cell(QStringLiteral("Prepared By"), 27, Align::Left) +
           text::cell(QStringLiteral("Checked By"), 27, Align::Left) +
           text::cell(QStringLiteral("Authorised Signatory"), 26, Align::Right));
    // Each note ends with a form feed, so the next note or copy starts on a fresh page.
    w.formFeed();
}

// Only the printer takes extra copies, and at least one. Every other destination gets one.
int copiesOf(const ReportRequest& r) {
    return r.destination == Destination::Printer ? qMax(1, r.copies) : 1;
}

// ---------------------------------------------------------------------------------------
// Account sales

std::vector<QSqlRecord> accountSales(const ReportContext& c) {
    // The sale-account range is filtered in SQL against the trimmed bounds, not through
    // compareNumbers. The inner join drops any status row without a matching consignment.
    return c.db.rows(
        "SELECT s.Vch_No, s.Ac_No, s.Ac_Date, s.Form_No, s.Form_Date, n.Vch, n.Cn_No, "
        "n.Cn_Date, a.Ac_Name FROM Con_Status s JOIN Consignment n ON n.Co_Code = s.Co_Code "
        "AND n.Co_Year = s.Co_Year AND n.Vch_No = s.Vch_No LEFT JOIN Acct_Mast a ON "
        "a.Code_Ac = n.Code_Ac WHERE s.Co_Code = ? AND s.Co_Year = ? AND s.Ac_No >= ? AND "
        "s.Ac_No <= ? ORDER BY s.Ac_No, s.Vch_No",
        {c.request.Co_Code, c.request.Co_Year, c.request.codeFrom.trimmed(),
         c.request.codeTo.trimmed()});
}

std::vector<QSqlRecord> accountSaleLots(const ReportContext& c, const QVariant& vchNo) {
    // The join to Item_Mast drops lots whose item is missing. Garden and grade names may be absent
    // and then print empty.
    return c.db.rows(
        "SELECT cs.type, g.Gard_Name, d.Grad_Name, i.Invoice, i.Per_Chest, cs.Chest_Qty, "
        "cs.Short_Qty, cs.Rate FROM Cstatus cs JOIN Item_Mast i ON i.Co_Code = cs.Co_Code AND "
        "i.Code_It = cs.Code_It LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard LEFT JOIN "
        "Grad_Mast d ON d.Code_Grad = i.Code_Grad WHERE cs.Co_Code = ? AND cs.Co_Year = ? AND "
        "cs.Vch_No = ? ORDER BY cs.type, i.It_Code, cs.Code_It, cs.Ref_Date",
        {c.request.Co_Code, c.request.Co_Year, vchNo});
}

// The remark for a proceeds figure below zero.
const QString kDueFromYou = QStringLiteral("Due From You");

}  // namespace

// ---------------------------------------------------------------------------------------

const NoteKind& creditNote() {
    static const NoteKind k{QStringLiteral("CRNT"), QStringLiteral("C"),
                            QStringLiteral("CREDIT NOTE"), QStringLiteral("CR.NOTE NO :")};
    return k;
}

const NoteKind& debitNote() {
    // The debit title and label carry their spaces on purpose. The title is centred with them, the
    // trailing space stops a second one being added before the number, and the leading space moves
    // the colon to index 12.
    static const NoteKind k{QStringLiteral("DBNT"), QStringLiteral("D"),
                            QStringLiteral(" DEBIT NOTE  "), QStringLiteral(" DR.NOTE NO : ")};
    return k;
}

QByteArray notesText(const ReportContext& c, const NoteKind& kind) {
    TextWriter w;
    // The elite code is written once, before any copy.
    w.raw(text::kElite);
    const auto notes = readNotes(c, kind);
    // Copies wrap the whole set of notes. Two copies of notes A and B print A, B, A, B.
    for (int copy = 0; copy < copiesOf(c.request); ++copy)
        for (const Note& n : notes) writeNote(w, c, kind, n);
    return w.bytes();
}

// Every row of a note repeats its heading so the layout can group by Vch_No. Only the last row
// carries the amount in words, and only the first links to the party's account over the company's
// year.
RowSet notesRows(const ReportContext& c, const NoteKind& kind) {
    RowSet set;
    set.fields = {"Vch_No", "Note", "Account", "Narration", "Narration2", "Amount", "Words"};
    for (const Note& n : readNotes(c, kind)) {
        const QString heading = kind.label.trimmed() + " " + n.Vch + "  Date : " + dmy(n.date) +
                                "  " + n.name + (n.city.isEmpty() ? QString() : ", " + n.city);
        for (size_t i = 0; i < n.rows.size(); ++i) {
            const NoteRow& r = n.rows[i];
            const bool last = i + 1 == n.rows.size();
            ReportRow& row = set.add(
                {Value::count(n.Vch_No), Value::text(heading), Value::text(r.account),
                 Value::text(r.desc), Value::text(r.desc1), Value::money(r.amount),
                 Value::text(last ? "Rupees : " + amountInWordsShort(n.total()) : QString())},
                RowLink::voucher(7, c.request.Co_Year, n.Vch_No, n.Vch));
            if (i == 0)
                row.groupLink = RowLink::account(n.party, c.company.Op_Date, c.company.Cl_Date);
        }
    }
    return set;
}

// One group per note, totalled under "Total". The second narration and the words are shown as note
// lines under the columns.
Layout notesLayout(const NoteKind& kind) {
    Layout l;
    l.code = kind.code;
    l.columns = {textColumn("Account", "Particulars", 34), textColumn("Narration", "Narration", 38),
                 amountColumn("Amount", "Amount", kAmountWidth, 2)};
    l.notes = {NoteLine{QStringLiteral("Narration2"), QStringLiteral("Narration 2"), 1, 0},
               NoteLine{QStringLiteral("Words"), QStringLiteral("In Words"), 0, 0}};
    GroupLevel g;
    g.keyField = QStringLiteral("Vch_No");
    g.headingField = QStringLiteral("Note");
    g.caption = QStringLiteral("Note");
    g.totalLabel = QStringLiteral("Total");
    l.groups = {g};
    l.labelColumn = 0;
    l.linesPerPage = 60;
    return l;
}

// "DBNT" selects debit notes; any other code selects credit notes. Returns the Vch of the highest
// Vch_No outside the year-end journals, or an empty string when there is none.
QString lastNote(data::Database& db, const QString& code, int coCode, const QString& coYear) {
    const NoteKind& kind = code == QLatin1String("DBNT") ? debitNote() : creditNote();
    const auto rows = db.rows(
        "SELECT Vch FROM Trnj_Data WHERE Co_Code = ? AND Co_Year = ? AND Sign = ? AND "
        "Vch NOT IN (?, ?, ?) ORDER BY Vch_No DESC LIMIT 1",
        {coCode, coYear, kind.sign, vouchers::kYearEndJournal, vouchers::kClosingStockJournal,
         vouchers::kOpeningStockJournal});
    return rows.empty() ? QString() : data::text(rows.front().value(0)).trimmed();
}

// ---------------------------------------------------------------------------------------
// Depreciation

RowSet depreciationRows(data::Database& db, int coCode, const QDate& opDate, const QDate& clDate) {
    RowSet set;
    set.fields = {"Gr_Code",   "Group",      "Account",      "Rate",    "Opening",
                  "Additions", "Deductions", "Depreciation", "Closing", "Posted"};
    // Sign: +1 credit, -1 debit. A credit whose other account is an income or expense
    // account (group types 3 to 6) writes the asset off; any other credit takes it out.
    const QVariant from = data::dateValue(opDate);
    const auto rows = db.rows(
        "SELECT a.Code_Ac, a.Ac_Name, a.Dep_Prc, g.Gr_Code, g.Gr_Name, "
        "SUM(CASE WHEN l.Vch_Date < ? THEN -l.Sign * l.Amt ELSE 0 END) AS Opening, "
        "SUM(CASE WHEN l.Vch_Date >= ? AND l.Sign = -1 THEN l.Amt ELSE 0 END) AS Additions, "
        "SUM(CASE WHEN l.Vch_Date >= ? AND l.Sign = 1 AND COALESCE(pg.Gr_Type, 0) NOT IN "
        "(3, 4, 5, 6) THEN l.Amt ELSE 0 END) AS Deductions, "
        "SUM(CASE WHEN l.Vch_Date >= ? AND l.Sign = 1 AND pg.Gr_Type IN (3, 4, 5, 6) "
        "THEN l.Amt ELSE 0 END) AS Posted "
        "FROM Ledr_Data l JOIN Acct_Mast a ON a.Code_Ac = l.Code_Ac "
        "JOIN Bsgr_Mast g ON g.Gr_Code = a.Gr_Code "
        "LEFT JOIN Acct_Mast pa ON pa.Code_Ac = l.P_Code "
        "LEFT JOIN Bsgr_Mast pg ON pg.Gr_Code = pa.Gr_Code "
        "WHERE l.Co_Code = ? AND l.Vch_Date <= ? AND g.Gr_Detail = 0 "
        "GROUP BY a.Code_Ac, a.Ac_Name, a.Dep_Prc, g.Gr_Code, g.Gr_Name "
        "ORDER BY g.Gr_Name, g.Gr_Code, a.Code_Ac",
        {from, from, from, from, coCode, data::dateValue(clDate)});
    // Accounts whose four sums are all zero get no row.
    for (const QSqlRecord& r : rows) {
        const Money opening = Money::fromVariant(r.value("Opening"));
        const Money additions = Money::fromVariant(r.value("Additions"));
        const Money deductions = Money::fromVariant(r.value("Deductions"));
        const Money posted = Money::fromVariant(r.value("Posted"));
        if (opening.isZero() && additions.isZero() && deductions.isZero() && posted.isZero())
            continue;
        const Money rate = Money::fromVariant(r.value("Dep_Prc"));
        // Take opening 10000, additions 2000, deductions 1000 and rate 10. The base is 11000, the
        // depreciation 1100 and the closing 9900. The amount written off is shown but not
        // subtracted from the closing.
        const Money base = opening + additions - deductions;
        // A negative base gives zero depreciation, so the closing then equals the base.
        const Money depreciation = base.isNegative() ? Money() : Money::percentOf(base, rate, 2);
        set.add({Value::count(data::toInt(r.value("Gr_Code"))), Value::text(trimmed(r, "Gr_Name")),
                 Value::text(trimmed(r, "Ac_Name")), Value::money(rate), Value::money(opening),
                 Value::money(additions), Value::money(deductions), Value::money(depreciation),
                 Value::money(base - depreciation), Value::money(posted)},
                RowLink::account(data::toInt(r.value("Code_Ac")), opDate, clDate));
    }
    return set;
}

Layout depreciationLayout() {
    Layout l;
    l.code = QStringLiteral("DEPRICIATION");
    // The rate column is not totalled. Additions, deductions and written-off pass blankZero as
    // true.
    l.columns = {textColumn("Account", "Particulars", 26),
                 amountColumn("Rate", "Rate %", 6, 2, false),
                 amountColumn("Opening", "Opening", kAmountWidth, 2),
                 amountColumn("Additions", "Additions", kAmountWidth, 2, true, true),
                 amountColumn("Deductions", "Deductions", kAmountWidth, 2, true, true),
                 amountColumn("Depreciation", "Depreciation", kAmountWidth, 2),
                 amountColumn("Closing", "Closing", kAmountWidth, 2),
                 amountColumn("Posted", "Written Off", kAmountWidth, 2, true, true)};
    GroupLevel g;
    g.keyField = QStringLiteral("Gr_Code");
    g.headingField = QStringLiteral("Group");
    g.caption = QStringLiteral("Group");
    g.totalLabel = QStringLiteral("Total");
    l.groups = {g};
    l.labelColumn = 0;
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.linesPerPage = 60;
    l.landscape = true;
    return l;
}

// ---------------------------------------------------------------------------------------
// Account sales on the screen

RowSet accountSaleRows(const ReportContext& c) {
    // A sale account with no lots is skipped. Every row carries the voucher key and the long
    // heading, so the layout groups the rows by sale account.
    RowSet set;
    set.fields = {"Vch_No", "Sale_Account", "Particulars", "Chests",   "Kg",    "Short",
                  "Nett",   "Rate",         "Amount",      "Proceeds", "Remark"};
    for (const QSqlRecord& s : accountSales(c)) {
        const auto lots = accountSaleLots(c, s.value("Vch_No"));
        if (lots.empty()) continue;
        const Value key = Value::count(data::toInt(s.value("Vch_No")));
        const QString form = trimmed(s, "Form_No");
        const Value heading = Value::text("Sale Account No.: " + trimmed(s, "Ac_No") +
                                          " Dt.: " + dmy(data::toDate(s.value("Ac_Date"))) + "  " +
                                          trimmed(s, "Ac_Name") + "  Consignment " +
                                          trimmed(s, "Vch") + "  C/N No. " + trimmed(s, "Cn_No") +
                                          " Dt. " + dmy(data::toDate(s.value("Cn_Date"))) +
                                          (form.isEmpty() ? QString() : "  'F' Form No.: " + form));
        auto add = [&](const QString& particulars, Money chests, Money kg, Money shortKg,
                       Money nett, Money rate, Money amount, Money proceeds,
                       const QString& remark) {
            set.add({key, heading, Value::text(particulars), Value::money(chests), Value::money(kg),
                     Value::money(shortKg), Value::money(nett), Value::money(rate),
                     Value::money(amount), Value::money(proceeds), Value::text(remark)});
        };
        Money lotAmount;
        for (const QSqlRecord& r : lots) {
            // For 20 chests at 25 kg each, the total is 500 kg. With 3 kg short the nett is 497,
            // and at rate 150 the amount is 74550.
            const qint64 n = data::toInt(r.value("Chest_Qty"));
            const Money total = Money::fromVariant(r.value("Per_Chest")) * n;
            const QString lot = trimmed(r, "Gard_Name") + " " + trimmed(r, "Grad_Name") + " Inv. " +
                                trimmed(r, "Invoice");
            // A lot whose type is not zero prints as a transport claim with chests and kilograms
            // only. It adds nothing to the lot amount.
            if (data::toInt(r.value("type")) != 0) {
                add(lot, Money::fromInt(n), total, {}, {}, {}, {}, {},
                    QStringLiteral("Transport Claim"));
                continue;
            }
            const Money shortKg = Money::fromVariant(r.value("Short_Qty"));
            const Money nett = total - shortKg;
            const Money rate = Money::fromVariant(r.value("Rate"));
            const Money value = Money::product(rate, nett, 2);
            lotAmount += value;
            add(lot, Money::fromInt(n), total, shortKg, nett, rate, value, {}, {});
        }
        // "L" rows print as negative amounts and count as expenses. "A" rows are held back and
        // listed after the sale proceeds. Rows with any other sign are ignored.
        Money expenses, additions;
        std::vector<std::pair<QString, Money>> added;
        for (const QSqlRecord& e : c.db.rows(
                 "SELECT e.Sign, e.Amount, a.Ac_Name FROM Con_Status_Detl e LEFT JOIN Acct_Mast "
                 "a ON a.Code_Ac = e.Code_Ac WHERE e.Co_Code = ? AND e.Co_Year = ? AND "
                 "e.Vch_No = ? ORDER BY e.Sr_No",
                 {c.request.Co_Code, c.request.Co_Year, s.value("Vch_No")})) {
            const QString sign = trimmed(e, "Sign");
            const Money amount = Money::fromVariant(e.value("Amount"));
            if (sign == QLatin1String("A")) {
                additions += amount;
                added.push_back({"Add : " + trimmed(e, "Ac_Name"), amount});
            } else if (sign == QLatin1String("L")) {
                expenses += amount;
                add("Less : " + trimmed(e, "Ac_Name"), {}, {}, {}, {}, {}, -amount, {}, {});
            }
        }
        // A year under GST: the tax on the house's services, charged as the deductions are.
        for (const auto& [head, amount] : gst::accountSaleTaxHeads(
                 c.db, c.request.Co_Code, c.request.Co_Year, data::toInt(s.value("Vch_No")))) {
            // Each tax head counts as an expense, just as an "L" deduction does.
            expenses += amount;
            add("Less : " + head, {}, {}, {}, {}, {}, -amount, {}, {});
        }
        // Lots of 74550 less expenses of 5000 give proceeds of 69550. A figure below zero is
        // remarked "Due From You".
        const Money proceeds = lotAmount - expenses;
        add(QStringLiteral("Sale Proceeds Rs."), {}, {}, {}, {}, {}, {}, proceeds,
            proceeds.isNegative() ? kDueFromYou : QString());
        for (const auto& [label, amount] : added) add(label, {}, {}, {}, {}, {}, amount, {}, {});
        // The net adds the held-back additions to the proceeds. It also takes the remark when it
        // falls below zero.
        const Money net = proceeds + additions;
        add(QStringLiteral("Net Proceeds Rs."), {}, {}, {}, {}, {}, {}, net,
            net.isNegative() ? kDueFromYou : QString());
    }
    return set;
}

Layout accountSaleLayout() {
    Layout l;
    l.code = QStringLiteral("ACSALE");
    l.columns = {textColumn("Particulars", "Particulars", 30),
                 amountColumn("Chests", "Pkg", 5, 0, true, true),
                 amountColumn("Kg", "Total Kg", 9, 1, true, true),
                 amountColumn("Short", "Short", 6, 1, true, true),
                 amountColumn("Nett", "Nett Kg", 9, 1, true, true),
                 amountColumn("Rate", "Rate", 7, 2, false, true),
                 amountColumn("Amount", "Amount", kAmountWidth, 2, true, true),
                 amountColumn("Proceeds", "Proceeds", kAmountWidth, 2, false, true),
                 textColumn("Remark", "Remark", 15)};
    GroupLevel g;
    g.keyField = QStringLiteral("Vch_No");
    g.headingField = QStringLiteral("Sale_Account");
    g.caption = QStringLiteral("Sale Account");
    // Lots less expenses plus additions: the net proceeds.
    g.totalLabel = QStringLiteral("Total");
    l.groups = {g};
    l.labelColumn = 0;
    l.reportTotalLabel = QStringLiteral("Grand Total");
    l.linesPerPage = 60;
    return l;
}

void accountSaleFormulas(const ReportContext& c, Formulas& f) {
    f.Title =
        "SALE ACCOUNT FROM " + c.request.codeFrom.trimmed() + " TO " + c.request.codeTo.trimmed();
    // The heading of each sale account already carries its own date.
    f.Cdate.clear();  // the sale account carries its own date
}

bool accountSaleAsText(const ReportContext& c) {
    // The screen takes the sale accounts as rows; every other destination takes text.
    return c.request.destination != Destination::Screen;
}

std::vector<ReportDefinition> notesReports() {
    std::vector<ReportDefinition> out;
    // The lambdas capture pointers to function-local statics, which stay valid after this function
    // returns.
    for (const NoteKind* kind : {&creditNote(), &debitNote()}) {
        ReportDefinition d;
        d.code = kind->code;
        d.text = [kind](const ReportContext& c) { return notesText(c, *kind); };
        // Copies are repeated inside notesText through copiesOf, not by the caller.
        d.copiesInText = true;
        d.check = [kind](const ReportContext& c) { return checkNotes(c, *kind); };
        // The workbook takes the notes as rows; every other output their text.
        d.textFor = [](const ReportContext& c) {
            return c.request.destination != Destination::ExcelFile;
        };
        d.layout = [kind] { return notesLayout(*kind); };
        d.rows = [kind](const ReportContext& c) { return notesRows(c, *kind); };
        d.formulas = [kind](const ReportContext&, Formulas& f) {
            f.Title = kind->title.trimmed();
            // The Note formula gets the label as it stands, spaces included.
            f.values = {{"Note", kind->label}};
        };
        out.push_back(d);
    }

    ReportDefinition depreciation;
    depreciation.code = QStringLiteral("DEPRICIATION");
    depreciation.layout = depreciationLayout;
    depreciation.rows = [](const ReportContext& c) {
        return depreciationRows(c.db, c.request.Co_Code, c.company.Op_Date, c.company.Cl_Date);
    };
    depreciation.formulas = [](const ReportContext& c, Formulas& f) {
        const QString format = QStringLiteral("dd/MM/yyyy");
        f.Title = "DEPRICIATION REPORT FROM " + c.company.Op_Date.toString(format) + " TO " +
                  c.company.Cl_Date.toString(format);
        // S_DATE takes the opening date as "yyyy,MM,dd", apart from the title's dd/MM/yyyy.
        f.values = {{"S_DATE", c.company.Op_Date.toString("yyyy,MM,dd")}};
    };
    out.push_back(depreciation);
    return out;
}

}  // namespace quill::reports
