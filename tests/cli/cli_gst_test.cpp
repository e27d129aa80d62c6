/*
 * Runs the command-line GST outputs against one shared set of generated books and checks them
 * against those books' own tables. The suite builds its data directory once in SetUpTestSuite, and
 * every test reads it through run() and file() without changing it. gstr1() writes a month's
 * GSTR-1 JSON and parses it back. checkDocument and Heads total each document's taxable value and
 * tax heads so they can be compared with sums taken directly from Gst_Bill and Sales. Golden files
 * pin the text reports and the invoice, and the PDF invoice is read back with pdftotext when that
 * tool is installed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <map>

#include "cli/commands.h"
#include "cli/golden_files.h"
#include "data/database.h"
#include "data/money.h"
#include "gst/gstin.h"

using namespace quill;
using data::Money;

namespace {

// One command's exit code and what it wrote to its out and err streams; rc holds -1 until cli::run
// returns.
struct CliRun {
    int rc = -1;
    QString out;
    QString err;
};

// Books made by `generate --gst` (seed 1, 120 vouchers, the year 24-25): buyers registered in
// West Bengal, registered elsewhere and unregistered.
class CliGstTest : public ::testing::Test {
  protected:
    // Runs once for the whole suite, so every test reads the same generated books; if generation
    // fails, the ASSERT reports it with the command's error text.
    static void SetUpTestSuite() {
        s_dir = new QTemporaryDir;
        CliRun r = runIn(s_dir->path(), {"generate", "--gst", "--vouchers", "120"});
        ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir removes the directory and the database the tests shared.
        delete s_dir;
        s_dir = nullptr;
    }
    // Points cli::run at the given directory with --data-dir and captures both streams into
    // QStrings; the flushes push buffered text into r.out and r.err before r is returned.
    static CliRun runIn(const QString& dir, const QStringList& args) {
        CliRun r;
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        r.rc = cli::run(QStringList{"--data-dir", dir} + args, out, err);
        out.flush();
        err.flush();
        return r;
    }
    CliRun run(const QStringList& args) { return runIn(s_dir->path(), args); }
    QString file(const QString& name) { return QDir(s_dir->path()).filePath(name); }

    // Writes the month's GSTR-1 to its own gstr1-MM-yyyy.json and parses it. If the file can't be
    // opened it returns an empty object, so the caller's contains() checks fail instead of the
    // test crashing.
    QJsonObject gstr1(const QString& month) {
        const QString out = file("gstr1-" + month + ".json");
        const CliRun r = run({"gst", "gstr1", "--company", "1", "--month", month, "--out", out});
        EXPECT_EQ(r.rc, 0) << r.err.toStdString();
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    // Owned by the suite: created in SetUpTestSuite, deleted and nulled in TearDownTestSuite.
    static QTemporaryDir* s_dir;
};
QTemporaryDir* CliGstTest::s_dir = nullptr;

// Formats the JSON number to two decimals before parsing, so a double such as 1234.5 reaches Money
// as "1234.50" and not as a binary fraction; value() is taken without a check, so an unparsable
// figure stops the test.
Money money(const QJsonValue& v) {
    return Money::parse(QString::number(v.toDouble(), 'f', 2)).value();
}

// Running totals of taxable value and the three tax heads, the same four figures the registers and
// the CSV total lines carry.
struct Heads {
    Money taxable, igst, cgst, sgst;
    void add(const QJsonObject& det, int sign) {
        const Money s = Money::fromInt(sign);
        taxable += money(det["txval"]) * s;
        igst += money(det["iamt"]) * s;
        cgst += money(det["camt"]) * s;
        sgst += money(det["samt"]) * s;
    }
};

// Portal dates are dd-mm-yyyy, anchored so nothing else may surround them.
const QRegularExpression kDate("^\\d{2}-\\d{2}-\\d{4}$");

// Adding 1 to both sides makes qFuzzyCompare usable at 0.0, where comparing against zero directly
// never matches; the list holds the rates a document item may carry.
bool isGstRate(double rate) {
    for (double r : {0.0, 0.1, 0.25, 1.0, 1.5, 3.0, 5.0, 6.0, 7.5, 12.0, 18.0, 28.0, 40.0})
        if (qFuzzyCompare(rate + 1, r + 1)) return true;
    return false;
}

// The fields every document of b2b, b2cl and cdnr carries, checked; its items added to `heads`.
void checkDocument(const QJsonObject& doc, const QStringList& keys, Heads& heads, int sign,
                   bool inter) {
    for (const QString& k : keys) EXPECT_TRUE(doc.contains(k)) << k.toStdString();
    for (const char* k : {"idt", "nt_dt"})
        if (doc.contains(k)) EXPECT_TRUE(kDate.match(doc[k].toString()).hasMatch());
    if (doc.contains("pos")) EXPECT_TRUE(gst::isStateCode(doc["pos"].toString()));
    EXPECT_GT(doc["val"].toDouble(), 0);
    const QJsonArray items = doc["itms"].toArray();
    // An ASSERT in this void helper returns only from checkDocument, so the calling test goes on
    // to the next document.
    ASSERT_FALSE(items.isEmpty());
    for (const QJsonValue& i : items) {
        const QJsonObject det = i.toObject()["itm_det"].toObject();
        EXPECT_TRUE(i.toObject().contains("num"));
        EXPECT_TRUE(isGstRate(det["rt"].toDouble())) << det["rt"].toDouble();
        for (const char* k : {"txval", "rt", "csamt"}) EXPECT_TRUE(det.contains(k)) << k;
        // Inter-state items must carry IGST and intra-state items CGST and SGST; the caller
        // decides which from the place of supply.
        if (inter)
            EXPECT_TRUE(det.contains("iamt"));
        else
            EXPECT_TRUE(det.contains("camt") && det.contains("samt"));
        heads.add(det, sign);
    }
}

}  // namespace

// Every month of the year: the portal's fields in their formats, and the taxable value and tax
// of the invoices less the credit notes equal to what the sales bills and returns of the month
// were saved with (and the house's services on the month's account sales); the bills' invoice
// values and taxable values are those of the sales register (Sales: Tot_Amt; Net_Amt + delivery +
// other charges - discount).
TEST_F(CliGstTest, Gstr1OfEveryMonthHasThePortalsFieldsAndTheRegistersTotals) {
    // Opens the same database the CLI generated, so the register sums below read the very bills
    // the returns were built from.
    data::Database db(data::ConnectionSpec::parse(file("Quill.db")));
    int b2b = 0, b2cl = 0, b2cs = 0, cdnr = 0, services = 0;
    for (int m = 0; m < 12; ++m) {
        // The months run from April 2024 to March 2025; last is the month's final day, e.g. first
        // 01-02-2025 gives last 28-02-2025.
        const QDate first = QDate(2024, 4, 1).addMonths(m);
        const QDate last = first.addMonths(1).addDays(-1);
        SCOPED_TRACE(first.toString("MM-yyyy").toStdString());
        const QJsonObject j = gstr1(first.toString("MM-yyyy"));
        for (const char* k : {"gstin", "fp", "b2b", "b2cl", "b2cs", "cdnr", "hsn", "doc_issue"})
            EXPECT_TRUE(j.contains(k)) << k;
        EXPECT_FALSE(gst::gstinFault(j["gstin"].toString()).has_value());
        // fp is the return period with no separator, e.g. "052024" for May 2024.
        EXPECT_EQ(j["fp"].toString(), first.toString("MMyyyy"));

        Heads heads;
        // Every registered buyer's GSTIN must pass gstinFault, and each of their invoices is
        // counted toward the year's b2b total.
        for (const QJsonValue& party : j["b2b"].toArray()) {
            EXPECT_FALSE(gst::gstinFault(party.toObject()["ctin"].toString()).has_value());
            for (const QJsonValue& inv : party.toObject()["inv"].toArray()) {
                const QJsonObject o = inv.toObject();
                // Place of supply "19" is the house's own state (WEST BENGAL (19) on the invoice),
                // so any other code makes the document inter-state.
                checkDocument(o, {"inum", "idt", "val", "pos", "rchrg", "inv_typ", "itms"}, heads,
                              1, o["pos"].toString() != "19");
                ++b2b;
            }
        }
        for (const QJsonValue& place : j["b2cl"].toArray())
            for (const QJsonValue& inv : place.toObject()["inv"].toArray()) {
                // b2cl is always passed as inter-state, and its invoices must exceed 250000 in
                // value.
                checkDocument(inv.toObject(), {"inum", "idt", "val", "itms"}, heads, 1, true);
                EXPECT_GT(inv.toObject()["val"].toDouble(), 250000);
                ++b2cl;
            }
        for (const QJsonValue& row : j["b2cs"].toArray()) {
            const QJsonObject o = row.toObject();
            for (const char* k : {"sply_ty", "pos", "typ", "txval", "rt", "csamt"})
                EXPECT_TRUE(o.contains(k)) << k;
            EXPECT_TRUE(gst::isStateCode(o["pos"].toString()));
            // A b2cs row is INTRA exactly when its place of supply is the house's state code.
            EXPECT_EQ(o["sply_ty"].toString(), o["pos"].toString() == "19" ? "INTRA" : "INTER");
            heads.add(o, 1);
            ++b2cs;
        }
        for (const QJsonValue& party : j["cdnr"].toArray())
            for (const QJsonValue& nt : party.toObject()["nt"].toArray()) {
                const QJsonObject o = nt.toObject();
                // Credit notes go in with sign -1, so heads ends up as invoices less notes,
                // matching the register query that negates SR.
                checkDocument(o, {"ntty", "nt_num", "nt_dt", "val", "pos", "itms"}, heads, -1,
                              o["pos"].toString() != "19");
                ++cdnr;
            }
        // The house's services on account sales: their SAC, no quantity.
        for (const char* part : {"hsn_b2b", "hsn_b2c"})
            for (const QJsonValue& row : j["hsn"].toObject()[part].toArray())
                if (row.toObject()["hsn_sc"].toString().startsWith("99")) {
                    // Codes starting 99 are service (SAC) rows; these must have unit "NA" and zero
                    // quantity.
                    EXPECT_EQ(row.toObject()["uqc"].toString(), "NA");
                    EXPECT_EQ(row.toObject()["qty"].toDouble(), 0.0);
                    ++services;
                }

        // Binds the month's first and last day to the two ? placeholders, so every query below
        // covers the same closed date range.
        auto sum = [&](const char* sql) {
            return Money::fromVariant(
                db.scalar(sql, {data::dateValue(first), data::dateValue(last)}));
        };
        // %1 is replaced with a column name. Sales returns (SR) are negated while SL and AS add,
        // and COALESCE gives 0 for a month with no bills, so an empty month still compares equal
        // to an empty JSON.
        const char* const gst =
            "SELECT CAST(COALESCE(SUM(CASE WHEN Vch_Type = 'SR' THEN -%1 ELSE %1 END), 0) AS "
            "BIGINT) FROM Gst_Bill WHERE Co_Code = 1 AND Vch_Type IN ('SL', 'SR', 'AS') AND "
            "Vch_Date >= ? AND Vch_Date <= ?";
        // The JSON's totals must equal the register's for each of the four heads.
        EXPECT_EQ(heads.taxable, sum(QString(gst).arg("Taxable").toUtf8()));
        EXPECT_EQ(heads.igst, sum(QString(gst).arg("IGST").toUtf8()));
        EXPECT_EQ(heads.cgst, sum(QString(gst).arg("CGST").toUtf8()));
        EXPECT_EQ(heads.sgst, sum(QString(gst).arg("SGST").toUtf8()));
        // Each sales bill's invoice value in Sales must equal what its SL voucher carries in
        // Gst_Bill.
        EXPECT_EQ(sum("SELECT CAST(COALESCE(SUM(Tot_Amt), 0) AS BIGINT) FROM Sales WHERE "
                      "Co_Code = 1 AND Bill_Date >= ? AND Bill_Date <= ?"),
                  sum("SELECT CAST(COALESCE(SUM(Tot_Amt), 0) AS BIGINT) FROM Gst_Bill WHERE "
                      "Co_Code = 1 AND Vch_Type = 'SL' AND Vch_Date >= ? AND Vch_Date <= ?"));
        // The taxable value Gst_Bill saved for SL vouchers must be net amount plus delivery and
        // other charges less discount from Sales.
        EXPECT_EQ(sum("SELECT CAST(COALESCE(SUM(Net_Amt + Del_Amt + Oth_Chg1 - Disc_Amt), 0) AS "
                      "BIGINT) FROM Sales WHERE Co_Code = 1 AND Bill_Date >= ? AND Bill_Date <= ?"),
                  sum("SELECT CAST(COALESCE(SUM(Taxable), 0) AS BIGINT) FROM Gst_Bill WHERE "
                      "Co_Code = 1 AND Vch_Type = 'SL' AND Vch_Date >= ? AND Vch_Date <= ?"));
    }
    // The year has documents of every kind.
    EXPECT_GT(b2b, 0);
    // These counters accumulate over all twelve months, so a kind only has to appear in some month
    // of the year.
    EXPECT_GT(b2cl, 0);
    EXPECT_GT(b2cs, 0);
    EXPECT_GT(cdnr, 0);
    EXPECT_GT(services, 0);
}

// May 2024's GSTR-3B text is pinned by a golden file, followed by exit codes for bad months and a
// missing option.
TEST_F(CliGstTest, Gstr3bOfAMonthAndBadInput) {
    const QString out = file("gstr3b.txt");
    const CliRun r = run({"report", "GSTR3B", "--company", "1", "--month", "05-2024",
                          "--report-date", "31-05-2024", "--out", out});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    test::expectGolden(f.readAll(), "gstr3b_generated_05-2024.txt");

    // The report command returns 2 both for month 13 and for May 2030.
    EXPECT_EQ(run({"report", "GSTR3B", "--company", "1", "--month", "13-2024"}).rc, 2);
    EXPECT_EQ(run({"report", "GSTR3B", "--company", "1", "--month", "05-2030"}).rc, 2);
    // gst gstr1 without --out returns 2; with --out but the 2030 month it returns 1.
    EXPECT_EQ(run({"gst", "gstr1", "--company", "1", "--month", "05-2024"}).rc, 2);
    EXPECT_EQ(
        run({"gst", "gstr1", "--company", "1", "--month", "05-2030", "--out", file("x.json")}).rc,
        1);
}

// The GSTR1 report through the report engine: the May text as a golden file; for every month
// its CSV's section totals are those of the JSON written for the month (b2b, b2cl, b2cs, cdnr,
// the HSN summary), its net outward supplies those of the sales bills less their returns as
// saved, and the xlsx and PDF are written.
TEST_F(CliGstTest, Gstr1ReportAgreesWithTheJsonAndTheRegisters) {
    // The May text report goes to a golden file first; then each month's CSV is checked against
    // that month's JSON and registers.
    const QString text = file("gstr1.txt");
    CliRun r = run({"report", "GSTR1", "--company", "1", "--month", "05-2024", "--report-date",
                    "31-05-2024", "--out", text});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    test::expectGolden(f.readAll(), "gstr1_generated_05-2024.txt");

    data::Database db(data::ConnectionSpec::parse(file("Quill.db")));
    for (int m = 0; m < 12; ++m) {
        const QDate first = QDate(2024, 4, 1).addMonths(m);
        const QDate last = first.addMonths(1).addDays(-1);
        const QString month = first.toString("MM-yyyy");
        SCOPED_TRACE(month.toStdString());
        const QString csvFile = file("gstr1-" + month + ".csv");
        r = run({"report", "GSTR1", "--company", "1", "--month", month, "--format", "csv", "--out",
                 csvFile});
        ASSERT_EQ(r.rc, 0) << r.err.toStdString();
        QFile c(csvFile);
        ASSERT_TRUE(c.open(QIODevice::ReadOnly));
        // A total line: the taxable value and the heads (IGST, CGST, SGST), as the JSON's sums.
        std::map<QString, Heads> totals;
        // Only lines of exactly 11 cells whose first cell starts with "Total" or "Net" are kept,
        // keyed by that label; cells 7 to 10 hold taxable, IGST, CGST and SGST.
        for (const QByteArray& line : c.readAll().split('\n')) {
            const QStringList cells = QString::fromLatin1(line).trimmed().split(',');
            // && binds tighter than ||, so a line is skipped when its cell count is wrong or it is
            // neither a Total nor a Net line.
            if (cells.size() != 11 || !cells[0].startsWith("Total") && !cells[0].startsWith("Net"))
                continue;
            totals[cells[0]] = {Money::parse(cells[7]).value(), Money::parse(cells[8]).value(),
                                Money::parse(cells[9]).value(), Money::parse(cells[10]).value()};
        }
        const QJsonObject j = gstr1(month);
        // Sums the item details of every document in a section's list ("inv" or "nt"), with credit
        // notes added positively here, as the CSV's own Total CDNR line shows them.
        auto documents = [&](const char* section, const char* list) {
            Heads h;
            for (const QJsonValue& party : j[section].toArray())
                for (const QJsonValue& d : party.toObject()[list].toArray())
                    for (const QJsonValue& i : d.toObject()["itms"].toArray())
                        h.add(i.toObject()["itm_det"].toObject(), 1);
            return h;
        };
        Heads b2cs, hsn, net;
        for (const QJsonValue& row : j["b2cs"].toArray()) b2cs.add(row.toObject(), 1);
        for (const char* part : {"hsn_b2b", "hsn_b2c"})
            for (const QJsonValue& row : j["hsn"].toObject()[part].toArray())
                hsn.add(row.toObject(), 1);
        // The ASSERT returns only from this lambda, so one missing total line doesn't stop the
        // other checks of the month.
        auto expectHeads = [&](const QString& line, const Heads& want) {
            ASSERT_TRUE(totals.count(line)) << line.toStdString();
            const Heads& got = totals[line];
            EXPECT_EQ(got.taxable, want.taxable) << line.toStdString();
            EXPECT_EQ(got.igst, want.igst) << line.toStdString();
            EXPECT_EQ(got.cgst, want.cgst) << line.toStdString();
            EXPECT_EQ(got.sgst, want.sgst) << line.toStdString();
        };
        expectHeads("Total B2B", documents("b2b", "inv"));
        expectHeads("Total B2CL", documents("b2cl", "inv"));
        expectHeads("Total B2CS", b2cs);
        expectHeads("Total CDNR", documents("cdnr", "nt"));
        auto sum = [&](const char* head) {
            return Money::fromVariant(db.scalar(
                QString("SELECT CAST(COALESCE(SUM(CASE WHEN Vch_Type = 'SR' THEN -%1 ELSE %1 "
                        "END), 0) AS BIGINT) FROM Gst_Bill WHERE Co_Code = 1 AND Vch_Type IN "
                        "('SL', 'SR', 'AS') AND Vch_Date >= ? AND Vch_Date <= ?")
                    .arg(head)
                    .toUtf8(),
                {data::dateValue(first), data::dateValue(last)}));
        };
        // The net line must match the registers (SR negated), the JSON's HSN rows, and the CSV's
        // own two HSN totals added together.
        net = {sum("Taxable"), sum("IGST"), sum("CGST"), sum("SGST")};
        expectHeads("Net Outward Supplies", net);
        expectHeads("Net Outward Supplies", hsn);
        // operator[] on the map gives a default-built Heads when a HSN total line is absent, so
        // the sum below then fails the comparison rather than throwing.
        Heads hsnTotal = totals["Total HSN B2B"];
        const Heads& b2c = totals["Total HSN B2C"];
        hsnTotal.taxable += b2c.taxable;
        hsnTotal.igst += b2c.igst;
        hsnTotal.cgst += b2c.cgst;
        hsnTotal.sgst += b2c.sgst;
        expectHeads("Net Outward Supplies", hsnTotal);
    }
    // For xlsx and PDF only size is checked: more than 1000 bytes shows a real document was
    // written.
    for (const char* format : {"xlsx", "pdf"}) {
        const QString out = file(QString("gstr1.") + format);
        r = run({"report", "GSTR1", "--company", "1", "--month", "05-2024", "--format", format,
                 "--out", out});
        ASSERT_EQ(r.rc, 0) << r.err.toStdString();
        EXPECT_GT(QFileInfo(out).size(), 1000) << format;
    }
}

// The printed bill of a GST year is a tax invoice: the house's and the buyer's GSTIN, the place
// of supply, HSN, taxable value and the tax by head, the total in figures and words.
TEST_F(CliGstTest, TheInvoiceOfAGstYearIsATaxInvoice) {
    // Prints bill 00007 of year 24-25 alone as text; the parts checked are the fields a tax
    // invoice must show, then the whole is pinned by a golden file.
    const QString out = file("invoice.txt");
    const CliRun r = run({"report", "INVOICE", "--company", "1", "--year", "24-25", "--code-from",
                          "00007", "--code-to", "00007", "--format", "text", "--out", out});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    for (const char* part : {"TAX INVOICE", "GSTIN : 19", "Place of Supply : WEST BENGAL (19)",
                             "090240", "CGST", "SGST", "Invoice Total", "Rupees : "})
        EXPECT_TRUE(bytes.contains(part)) << part;
    test::expectGolden(bytes, "tax_invoice_generated_00007.txt");
}

// The A4 PDF of the same bill (what the buyer gets by e-mail): read back with pdftotext, it
// holds what the law asks and the dot-matrix invoice's figures.
TEST_F(CliGstTest, TheTaxInvoiceAsAnA4Pdf) {
    const QString text = file("invoice-7.txt");
    ASSERT_EQ(run({"report", "INVOICE", "--company", "1", "--year", "24-25", "--code-from", "00007",
                   "--code-to", "00007", "--format", "text", "--out", text})
                  .rc,
              0);
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    const QString dotMatrix = QString::fromLatin1(t.readAll());
    // Takes the figure after "Invoice Total" from the dot-matrix text, so the PDF can be checked
    // against the same amount.
    const auto total = QRegularExpression("Invoice Total\\s+([0-9,.]+)").match(dotMatrix);
    ASSERT_TRUE(total.hasMatch());

    const QString pdf = file("invoice-7.pdf");
    const CliRun r = run(
        {"gst", "invoice", "--company", "1", "--year", "24-25", "--bill", "00007", "--out", pdf});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    QFile p(pdf);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    // "%PDF-" is the PDF file signature.
    EXPECT_TRUE(p.read(5) == "%PDF-");
    QProcess extract;
    // -layout keeps the page's columns in the text, and "-" sends it to standard output.
    extract.start("pdftotext", {"-layout", pdf, "-"});
    // waitForStarted fails when the program can't be launched, and the test is then skipped, not
    // failed.
    if (!extract.waitForStarted()) GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(extract.waitForFinished());
    const QString words = QString::fromUtf8(extract.readAllStandardOutput());
    for (const char* part : {"TAX INVOICE", "GSTIN : 19", "Invoice No.", ": 00007",
                             "Place of Supply", "WEST BENGAL (19)", "090240", "Taxable Value",
                             "CGST", "SGST", "Invoice Total", "Rupees ", "Authorised Signatory"})
        EXPECT_TRUE(words.contains(part)) << part << "\n" << words.toStdString();
    // Commas are stripped from both the figure and the PDF text, so digit grouping can't cause a
    // mismatch: "1,234.00" in one is compared as "1234.00".
    QString figure = total.captured(1);
    figure.remove(',');
    QString shown = words;
    shown.remove(',');
    EXPECT_TRUE(shown.contains("Rs. " + figure)) << figure.toStdString();

    // A bill of no such number, and a missing option.
    EXPECT_EQ(run({"gst", "invoice", "--company", "1", "--year", "24-25", "--bill", "99999",
                   "--out", pdf})
                  .rc,
              1);
    // Without --out the command returns 2, while the unknown bill 99999 above returns 1.
    EXPECT_EQ(run({"gst", "invoice", "--company", "1", "--year", "24-25", "--bill", "00007"}).rc,
              2);
}
