/*
 * Adds the `gst gstr1` and `gst invoice` commands, and the --month handling used by `report`.
 * Arguments are pulled out with take, which removes each option and its value, so anything left
 * over is a usage fault. gstr1 checks that the month lies within a year of the company, then calls
 * gst::writeGstr1. invoice loads the company year, finds the bill's serial, loads its tax invoice
 * and writes it as a PDF. takeMonthOption rewrites --month into --year, --from, --to and a default
 * --format.
 */
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

#include "app/companies.h"
#include "cli/commands.h"
#include "data/database.h"
#include "gst/gstr1.h"
#include "gst/tax_invoice_data.h"
#include "ui/reports/output/tax_invoice_pdf.h"

namespace quill::cli {

namespace {

const char* const kGstr1Usage =
    "gst gstr1 --company N --month MM-YYYY --out FILE.json   the month's outward supplies in "
    "the portal's JSON (docs/gst.md)";

const char* const kInvoiceUsage =
    "gst invoice --company N --year YY-YY --bill NUMBER --out FILE.pdf   the tax invoice of a "
    "sales bill of a GST year as an A4 PDF";

// The value after `name` in args (taken out of them), or empty.
QString take(QStringList& args, const QString& name, bool* given = nullptr) {
    // Only the first occurrence is taken. If the name is last, nothing is removed, empty is
    // returned and `given` stays false; `given` separates an absent option from an empty value.
    const int at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size()) return QString();
    if (given) *given = true;
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

// The year of the company in which the month lies.
QString yearOfMonth(data::Database& db, int company, const QDate& month) {
    // The year found is the one whose Op_Date to Cl_Date range contains the month's date. An empty
    // text means there is none.
    return data::text(db.scalar(
        "SELECT Co_Year FROM Comp_Mast WHERE Co_Code = ? AND Op_Date <= ? AND Cl_Date >= ?",
        {company, data::dateValue(month), data::dateValue(month)}));
}

int gstr1Command(CommandContext& ctx) {
    QStringList args = ctx.args;
    bool ok = false;
    const int company = take(args, "--company").toInt(&ok);
    const QDate month = gst::parseMonth(take(args, "--month"));
    const QString out = take(args, "--out");
    // Leftover arguments, such as a misspelt "--mont", remain in args and make this a usage fault.
    if (!ok || company <= 0 || !month.isValid() || out.isEmpty() || !args.isEmpty()) {
        ctx.err << "usage: quillmere-cli " << kGstr1Usage << "\n";
        return 2;
    }
    if (yearOfMonth(ctx.db, company, month).isEmpty()) {
        ctx.err << "There is no year of company " << company << " with the month "
                << month.toString("MM-yyyy") << "\n";
        return 1;
    }
    const QString error = gst::writeGstr1(ctx.db, company, month, out);
    if (!error.isEmpty()) {
        ctx.err << error << "\n";
        return 1;
    }
    ctx.out << "Written " << out << "\n";
    return 0;
}

int invoiceCommand(CommandContext& ctx) {
    QStringList args = ctx.args;
    bool ok = false;
    const int company = take(args, "--company").toInt(&ok);
    const QString year = take(args, "--year");
    const QString bill = take(args, "--bill");
    const QString out = take(args, "--out");
    if (!ok || company <= 0 || year.isEmpty() || bill.isEmpty() || out.isEmpty() ||
        !args.isEmpty()) {
        ctx.err << "usage: quillmere-cli " << kInvoiceUsage << "\n";
        return 2;
    }
    const auto co = app::loadCompany(ctx.db, company, year);
    if (!co) {
        ctx.err << "There is no year " << year << " of company " << company << "\n";
        return 1;
    }
    const auto serial = gst::salesBillSerial(ctx.db, company, year, bill);
    if (!serial) {
        ctx.err << "There is no sales bill " << bill << " in " << year << "\n";
        return 1;
    }
    const auto invoice = gst::loadTaxInvoice(ctx.db, *co, *serial);
    // Per the message, no invoice comes back for a bill of a year without GST.
    if (!invoice) {
        ctx.err << "Bill " << bill << " carries no GST: its year is under the old charges\n";
        return 1;
    }
    const auto written = ui::writeTaxInvoicePdf(out, *invoice);
    if (!written.ok) {
        ctx.err << written.error << "\n";
        return 1;
    }
    ctx.out << "Written " << out << "\n";
    return 0;
}

}  // namespace

QString takeMonthOption(data::Database& db, QStringList& args) {
    bool given = false;
    const QString text = take(args, "--month", &given);
    // Without --month the arguments are left as they are.
    if (!given) return QString();
    const QDate month = gst::parseMonth(text);
    if (!month.isValid()) return "Give the month as --month MM-YYYY";
    // --company is read but not removed, since the report parser still needs it.
    const int at = args.indexOf("--company");
    const int company = at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : 0;
    if (company <= 0) return "--month needs the company: --company N";
    const QString year = yearOfMonth(db, company, month);
    if (year.isEmpty())
        return QStringLiteral("There is no year of company %1 with the month %2")
            .arg(company)
            .arg(text);
    // A --year or --format already given is kept, and text is the default format.
    if (!args.contains("--year")) args << "--year" << year;
    if (!args.contains("--format"))
        args << "--format"
             << "text";
    // The date range covers the month. For the date 01-03-2024 it runs from 01-03-2024 to
    // 31-03-2024 (addMonths(1).addDays(-1)). These values are appended, so when the parser assigns
    // options in order they override any --from or --to typed earlier.
    args << "--from" << month.toString("dd-MM-yyyy") << "--to"
         << month.addMonths(1).addDays(-1).toString("dd-MM-yyyy");
    return QString();
}

void registerGstCommands() {
    registerCommand("gst gstr1", kGstr1Usage, gstr1Command);
    registerCommand("gst invoice", kInvoiceUsage, invoiceCommand);
}

}  // namespace quill::cli
