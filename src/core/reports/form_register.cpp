/*
 * Builds the 'F' form register from issued forms. Form numbers are parsed into a series and a
 * number, and the requested range is checked first. The rows come from Con_Status, joined to the
 * consignment, the sale amount and the party, and are kept only when they fall in the range's
 * series and bounds. The rows are then expanded number by number, with a blank line for each gap,
 * written to Form_Rpt and read back inside one unit of work. formRegisterReports binds that check,
 * those rows, the layout and the title under the code FFORM.
 */
#include "reports/form_register.h"

#include <QUuid>
#include <map>

#include "data/table_columns.h"
#include "reports/amount_widths.h"
#include "reports/report_definitions.h"

namespace quill::reports {

namespace {

using data::Money;
using data::Refusal;

// The most numbers one register may span.
constexpr qint64 kMostForms = 100000;

}  // namespace

// A text parses only if, after trimming, it has at least five characters with a space at index 3.
// The series is the first three characters, and the rest, trimmed, must be a non-negative integer.
// "ABC 0101" gives series "ABC" and number 101, while "AB 101" and "ABC101" give nothing.
std::optional<FormNumber> parseFormNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() < 5 || t.at(3) != QLatin1Char(' ')) return std::nullopt;
    bool ok = false;
    const qint64 n = t.mid(4).trimmed().toLongLong(&ok);
    if (!ok || n < 0) return std::nullopt;
    return FormNumber{t.left(3), n};
}

Refusal checkFormRange(const ReportRequest& r) {
    const auto from = parseFormNumber(r.itemFrom);
    const auto to = parseFormNumber(r.itemTo);
    if (!from) return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("Txt_ItemFrom"));
    // The range must be one series, must not run backwards, and must span fewer than kMostForms
    // numbers. ABC 1 to ABC 100000 spans 99999 and passes, while ABC 0 to ABC 100000 spans 100000
    // and is refused. An unparsable first number is reported against Txt_ItemFrom; every other
    // fault is reported against Txt_ItemTo.
    if (!to || to->series != from->series || to->number < from->number ||
        to->number - from->number >= kMostForms)
        return Refusal::invalid(report_texts::kChooseCodes, QStringLiteral("Txt_ItemTo"));
    return {};
}

RowSet formRegisterRows(data::Database& db, const ReportRequest& r) {
    RowSet set;
    set.fields = {"Sr_No", "Form_No", "Issue_Date", "Issue_To", "Place", "Amount"};
    const auto from = parseFormNumber(r.itemFrom);
    const auto to = parseFormNumber(r.itemTo);
    // Either end failing to parse gives the empty set, still carrying its field names. Series and
    // order are not rechecked here, so a reversed range simply makes the loop below produce no
    // lines.
    if (!from || !to) return set;

    // The issued forms of the series, by the number part compared as a number.
    std::multimap<qint64, QSqlRecord> issued;
    for (const QSqlRecord& f :
         db.rows("SELECT s.Form_No, s.Form_Date, a.Ac_Name, a.City, cs.c_Amt FROM Con_Status s "
                 "JOIN Consignment c ON c.Co_Code = s.Co_Code AND c.Co_Year = s.Co_Year AND "
                 "c.Vch_No = s.Vch_No LEFT JOIN C_Sale cs ON cs.Co_Code = s.Co_Code AND "
                 "cs.Co_Year = s.Co_Year AND cs.Vch_No = s.Vch_No LEFT JOIN Acct_Mast a ON "
                 "a.Code_Ac = c.Code_Ac WHERE s.Co_Code = ? AND s.Co_Year = ? "
                 "ORDER BY s.Form_Date, s.Vch_No",
                 {r.Co_Code, r.Co_Year})) {
        // Forms whose number does not parse, belongs to another series or lies outside the range
        // are dropped. The multimap keeps every form issued under one number, in the query's date
        // and voucher order.
        const auto number = parseFormNumber(data::text(f.value("Form_No")));
        if (number && number->series == from->series && number->number >= from->number &&
            number->number <= to->number)
            issued.emplace(number->number, f);
    }

    // The work table holds this run's rows only, under its own run id, written in multi-row
    // inserts and read back inside one transaction that is rolled back: they are never
    // committed, so nothing is left to delete.
    const QString run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::vector<QVariantList> lines;
    qint64 sr = 0;
    // Every number of the range is visited, so Sr_No counts lines, not forms. A gap gets one blank
    // line, and a number issued twice gets two lines.
    for (qint64 n = from->number; n <= to->number; ++n) {
        const auto [first, last] = issued.equal_range(n);
        if (first == last) {
            // The blank line's Form_No is rebuilt from the parsed number, so leading zeros are
            // lost: series ABC and number 7 give "ABC 7". It has no date, party or place.
            lines.push_back({run, ++sr, from->series + " " + QString::number(n), QVariant(),
                             QString(""), QString(""), Money().toVariant()});
            continue;
        }
        for (auto it = first; it != last; ++it)
            lines.push_back({run, ++sr, data::text(it->second.value("Form_No")).trimmed(),
                             it->second.value("Form_Date"),
                             data::text(it->second.value("Ac_Name")).trimmed(),
                             data::text(it->second.value("City")).trimmed(),
                             Money::fromVariant(it->second.value("c_Amt")).toVariant()});
    }
    data::UnitOfWork work(db);
    data::insertRows(db, "Form_Rpt",
                     {"Run_Id", "Sr_No", "Form_No", "Issue_Date", "Issue_To", "Place", "Amount"},
                     lines);
    // The read must run while work is still alive, before the return, or it would not see the
    // uncommitted inserts.
    db.read(
        "SELECT Sr_No, Form_No, Issue_Date, Issue_To, Place, Amount FROM Form_Rpt "
        "WHERE Run_Id = ? ORDER BY Sr_No",
        {run}, [&](const data::Row& f) {
            // Columns are taken by position, in the order of the SELECT.
            set.add({Value::count(f.integer(0)), Value::text(f.text(1)),
                     Value::date(data::toDate(f.value(2))), Value::text(f.text(3)),
                     Value::text(f.text(4)), Value::money(f.money(5))});
        });
    return set;
}

// The Amount column is totalled at the foot under the label "Total", and pages break after 60
// lines.
Layout formRegisterLayout() {
    Layout l;
    l.code = QStringLiteral("FFORM");
    Column amount{QStringLiteral("Amount"), QStringLiteral("Amount"), kAmountWidth, Align::Right};
    amount.total = true;
    amount.blankZero = true;
    l.columns = {Column{"Sr_No", "Sr.", 5, Align::Right},
                 Column{"Form_No", "Form No.", 12, Align::Left},
                 Column{"Issue_Date", "Date", 10, Align::Left},
                 Column{"Issue_To", "Issued To", 30, Align::Left},
                 Column{"Place", "Place", 16, Align::Left},
                 amount};
    l.labelColumn = 3;
    l.reportTotalLabel = QStringLiteral("Total");
    l.linesPerPage = 60;
    return l;
}

// Only one definition is returned. Its check validates the request's range before the rows are
// built from the context's database and request.
std::vector<ReportDefinition> formRegisterReports() {
    ReportDefinition d;
    d.code = QStringLiteral("FFORM");
    d.layout = formRegisterLayout;
    d.rows = [](const ReportContext& c) { return formRegisterRows(c.db, c.request); };
    d.check = [](const ReportContext& c) { return checkFormRange(c.request); };
    d.formulas = [](const ReportContext&, Formulas& f) {
        f.Title = QStringLiteral("F Form Report ");
    };
    return {d};
}

}  // namespace quill::reports
