// The output tax on the house's services to a consignor: the commission and the charges an
// account sale of a GST year deducts.

#include "gst/gst_account_sales.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "gst/gst_documents.h"
#include "gst/gst_masters.h"
#include "gst/gst_reports.h"
#include "ledger/reposting.h"
#include "reports/report_document.h"
#include "reports/report_run.h"
#include "sales_fixture.h"
#include "vouchers/consignment.h"
#include "vouchers/sales_store.h"

using namespace quill;
using namespace quill::test::sales;
using data::Money;
using vouchers::AccountSale;
using vouchers::AccountSaleMode;

namespace {

constexpr int kCommission = 601;  // the default SAC, commission agents' services
constexpr int kGodownRent = 602;  // storage and warehousing, 996729
constexpr int kBrokerage = 14;    // passed on at cost: no SAC, no tax
constexpr int kDelivery = 11;     // an addition: no tax
constexpr const char* kInterGstin = "33AAACH7409R1Z8";

// Year 04-05 under GST in West Bengal; consignment 1 of VALLEY ESTATE (10 chests of 20.0 kg)
// sold whole on 2 May 2004 at 150.00 a kg: 30,000.00.
class GstAccountSales : public test::EngineTest {
  protected:
    // A skipped engine returns before the database is touched. Accounts 601 and 602 are added here
    // with their own code as Mcode. Brokerage 14 and delivery 11 come from seedMasters.
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        seedMasters(db());
        db().exec(
            "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) VALUES (1, "
            "'04-05', 'TEST TRADERS', ?, ?)",
            {data::dateValue(QDate(2004, 4, 1)), data::dateValue(QDate(2005, 3, 31))});
        for (const auto& [code, name] :
             {std::pair{kCommission, "COMMISSION"}, std::pair{kGodownRent, "GODOWN RENT"}})
            db().exec(
                "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, "
                "Duedays, City) VALUES (?, ?, 13, '0', ?, 9, 0, 'KOLKATA')",
                {code, QString(name), code});
        const QDate from(2004, 4, 1);
        // The gst save calls return an error value that is empty on success, hence ASSERT_FALSE.
        ASSERT_FALSE(gst::saveRate(db(), {"0902", from, money("5"), "TEA"}));
        ASSERT_FALSE(gst::saveRate(db(), {"996111", from, money("18"), "COMMISSION AGENTS"}));
        // 996729, the godown rent's SAC, has no rate row of its own. Deleting this 9967 row in a
        // later test makes the godown rent line fail, so it takes its rate from here.
        ASSERT_FALSE(gst::saveRate(db(), {"9967", from, money("18"), "SUPPORTING TRANSPORT"}));
        {
            // The year's GST setting, with home state 19, is written and committed before any
            // voucher is saved.
            data::UnitOfWork work(db());
            ASSERT_FALSE(gst::setYearTax(db(), 1, "04-05", {true, "19"}));
            work.commit();
        }
        ASSERT_FALSE(gst::saveServiceSac(db(), kGodownRent, "996729", from));
        // An empty SAC leaves brokerage untaxed. Commission gets no saveServiceSac and keeps its
        // default code.
        ASSERT_FALSE(gst::saveServiceSac(db(), kBrokerage, "", from));
        addConsignedLot(db(), 1, "VAL-CTC-CN1-20.0", "20.0", 10);
        db().exec("UPDATE Con_Status SET Tot_Chest = 10");
        // The bill sells all 10 chests, 10 x 20.0 kg x 150.00 = 30,000.00, giving the account sale
        // proceeds to deduct from.
        vouchers::SalesBill b = bill("S001", QDate(2004, 5, 2), 0);
        b.lines = {lineFor(db(), 1, 10, "0", "150.00")};
        const auto sold = vouchers::saveSalesBill(db(), login(), b, vouchers::SalesMode::Add);
        ASSERT_TRUE(sold.ok()) << sold.error->message.toStdString();
        // The checks below use the three output accounts as CGST, SGST and IGST, in that order.
        accounts = gst::outputAccounts(db());
    }

    // Commission 2,345.67, godown rent 1,000.25 and brokerage 57.00 taken off, delivery 12.50
    // given back, on 20 May 2004.
    AccountSale made() {
        // If the load fails, the EXPECT records it and an empty AccountSale is returned, so the
        // caller's checks fail instead of dereferencing nothing.
        auto a = vouchers::loadAccountSale(db(), 1, "04-05", 1);
        EXPECT_TRUE(a.has_value());
        if (!a) return {};
        a->Ac_No = "AS0001";
        a->Ac_Date = QDate(2004, 5, 20);
        // Each entry holds an account, an empty text, an amount and false. Of the deductions,
        // commission and godown rent carry tax and brokerage does not.
        a->less = {{kCommission, "", money("2345.67"), false},
                   {kGodownRent, "", money("1000.25"), false},
                   {kBrokerage, "", money("57"), false}};
        a->add = {{kDelivery, "", money("12.50"), false}};
        return *a;
    }
    Money consignorOwn() {
        // Sums the consignor's Type 2 rows whose Key is null or empty, so a negative result means
        // the consignor has been debited.
        return Money::fromVariant(
            db().scalar("SELECT CAST(COALESCE(SUM(Sign * Amt), 0) AS BIGINT) FROM Ledr_Data WHERE "
                        "Type = 2 AND Code_Ac = ? AND COALESCE(Key, '') = ''",
                        {kConsignor}));
    }
    Money credited(qint64 account) {
        // Unlike consignorOwn, this also counts rows that have a Key.
        return Money::fromVariant(
            db().scalar("SELECT CAST(COALESCE(SUM(Sign * Amt), 0) AS BIGINT) FROM Ledr_Data WHERE "
                        "Type = 2 AND Code_Ac = ?",
                        {account}));
    }
    QStringList ownRows() {
        // Writes one text line per unkeyed Type 2 row in a fixed order, so the ledger after a
        // repost can be compared row for row.
        QStringList out;
        for (const QSqlRecord& r : db().rows(
                 "SELECT Vch_No, Vch, Vch_Date, Code_Ac, Amt, Sign, Bill_No, P_Code FROM Ledr_Data "
                 "WHERE Type = 2 AND COALESCE(Key, '') = '' ORDER BY Code_Ac, Sign, Amt, P_Code"))
            out << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                               r.value(3).toString(), r.value(4).toString(), r.value(5).toString(),
                               r.value(6).toString(), r.value(7).toString()}
                       .join(' ');
        return out;
    }

    gst::TaxAccounts accounts{};
};

// Worked by hand. Within the state, 9 % + 9 %: commission 211.1103 -> 211.11, godown rent
// 90.0225 -> 90.02; CGST = SGST = 301.13. Across states, 18 %: 422.2206 -> 422.22 and
// 180.045 -> 180.04 (half to even); IGST 602.26. Taxable 3,345.92 either way; the brokerage,
// the freight and the addition carry none. Due to the consignor: 30,000.00 - 3,402.92 - 602.26
// + 12.50 = 26,007.32.
TEST_P(GstAccountSales, TheCommissionAndChargesCarryOutputTaxByTheConsignorsState) {
    const struct {
        const char* gstin;
        const char* state;
        const char* cgst;
        const char* igst;
    } cases[] = {{"", "19", "301.13", "0"}, {kInterGstin, "33", "0", "602.26"}};
    // The two cases share one database. Each case ends by deleting the account sale, so the next
    // one saves AS0001 again as serial 1, with only the consignor's GSTIN and state changed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        ASSERT_FALSE(gst::saveParty(db(), {kConsignor, c.gstin, c.state}));
        const AccountSale a = made();
        const auto preview = gst::accountSaleTaxPreview(db(), login(), a);
        ASSERT_TRUE(preview.has_value());
        EXPECT_EQ(preview->taxable, money("3345.92"));
        EXPECT_EQ(preview->cgst, money(c.cgst));
        EXPECT_EQ(preview->igst, money(c.igst));
        // The totals give 30,000.00 - 3,402.92 + 12.50 = 26,609.58. Taking off the tax of 602.26
        // leaves 26,007.32 in both cases, because 2 x 301.13 is also 602.26.
        EXPECT_EQ(vouchers::accountSaleTotals(a).total - preview->tax(), money("26007.32"));

        const auto saved = vouchers::saveAccountSale(db(), login(), a, AccountSaleMode::Add);
        ASSERT_TRUE(saved.ok()) << saved.error->message.toStdString();
        const auto tax = gst::loadDocumentTax(db(), 1, "04-05", gst::kAccountSale, 1);
        ASSERT_TRUE(tax.has_value());
        EXPECT_EQ(tax->Vch, "AS0001");
        EXPECT_EQ(tax->Gstin, c.gstin);
        EXPECT_EQ(tax->State, c.state);
        EXPECT_EQ(tax->tax.taxable, money("3345.92"));
        // SGST is checked against the CGST figure because the two halves are equal.
        EXPECT_EQ(tax->tax.sgst, money(c.cgst));
        EXPECT_EQ(tax->tax.igst, money(c.igst));
        // 3,345.92 + 602.26 = 3,948.18 in both cases.
        EXPECT_EQ(tax->total, money("3345.92") + preview->tax());
        ASSERT_EQ(tax->tax.lines.size(), 2u);
        EXPECT_EQ(tax->tax.lines[0].hsn, "996111");
        EXPECT_EQ(tax->tax.lines[1].hsn, "996729");

        // The consignor bears the deductions and the tax; the output accounts take the tax.
        EXPECT_EQ(consignorOwn(), -(money("3402.92") + preview->tax() - money("12.50")));
        // The consignor's own rows come to -(3,402.92 + 602.26 - 12.50) = -3,992.68 in both cases.
        // The CGST and SGST accounts each take one half.
        EXPECT_EQ(credited(accounts[0]), money(c.cgst));
        EXPECT_EQ(credited(accounts[1]), money(c.cgst));
        EXPECT_EQ(credited(accounts[2]), money(c.igst));
        EXPECT_EQ(ledgerBalance(db()), Money());
        // Across states, two rows of AS0001 name the IGST account, as Code_Ac or as P_Code; within
        // the state none do.
        EXPECT_EQ(count(db(),
                        "SELECT COUNT(*) FROM Ledr_Data WHERE Type = 2 AND "
                        "Bill_No = 'AS0001' AND (Code_Ac = ? OR P_Code = ?)",
                        {accounts[2], accounts[2]}),
                  QString(c.igst) == "0" ? 0 : 2);

        // GSTR-3B counts the services among the outward supplies.
        reports::ReportRequest q;
        q.Co_Code = 1;
        q.Co_Year = "04-05";
        // The range is 20 May alone, which keeps the tea bill of 2 May out so that only the
        // services count. Values 1, 2 and 3 are taxable, IGST and CGST.
        q.fromDate = QDate(2004, 5, 20);
        q.toDate = QDate(2004, 5, 20);
        const reports::RowSet r3b = gst::gstr3bRows(db(), q);
        EXPECT_EQ(r3b.rows.front().values[1].asMoney(), money("3345.92"));
        EXPECT_EQ(r3b.rows.front().values[2].asMoney(), money(c.igst));
        EXPECT_EQ(r3b.rows.front().values[3].asMoney(), money(c.cgst));

        // The statement charges the tax as the deductions are: 30,000.00 - 3,402.92 - the tax.
        reports::ReportRequest sa;
        sa.code = "ACSALE";
        sa.Co_Code = 1;
        sa.Co_Year = "04-05";
        sa.codeFrom = sa.codeTo = "AS0001";
        sa.fromDate = sa.reportDate = QDate(2004, 4, 1);
        sa.toDate = QDate(2005, 3, 31);
        sa.destination = reports::Destination::Printer;
        const auto printed = reports::runReport(db(), sa);
        ASSERT_TRUE(printed.ok()) << printed.refusal.message.toStdString();
        const QString statement = QString::fromLatin1(printed.text);
        // Looks, as whole words, for CGST 301.13 within the state and for IGST 602.26 across
        // states.
        EXPECT_TRUE(statement.contains(
            QRegularExpression(QString("\\b%1 +%2\\b")
                                   .arg(QString(c.igst) == "0" ? "CGST" : "IGST",
                                        QString(c.igst) == "0" ? c.cgst : c.igst))))
            << statement.toStdString();
        EXPECT_TRUE(statement.contains("26007.32")) << statement.toStdString();
        sa.destination = reports::Destination::Screen;
        const auto shown = reports::runReport(db(), sa);
        ASSERT_TRUE(shown.ok() && shown.document);
        QStringList rows;
        // Keeps the deduction and net lines of the screen document: the text of column 2 with the
        // amounts of columns 8 and 9 to two decimals.
        for (const reports::ReportRow& row : shown.document->rows().rows)
            if (row.values[2].asText().startsWith("Less : ") ||
                row.values[2].asText().startsWith("Net"))
                rows << row.values[2].asText() + " " + row.values[8].asMoney().toString(2) + " " +
                            row.values[9].asMoney().toString(2);
        EXPECT_EQ(rows.last(), "Net Proceeds Rs. 0.00 26007.32");
        // Within the state only the SGST line is looked for; its CGST twin is not checked.
        EXPECT_TRUE(rows.contains(QString(c.igst) == "0" ? "Less : SGST -301.13 0.00"
                                                         : "Less : IGST -602.26 0.00"))
            << rows.join(" | ").toStdString();

        // Reposting gives the same rows back.
        const QStringList before = ownRows();
        // ownRows leaves out keyed rows, so the repost must rebuild the same unkeyed rows exactly.
        ASSERT_TRUE(ledger::repostLedger(db(), 1).ok);
        EXPECT_EQ(ownRows(), before);

        // Cleared: the tax leaves with the account sale.
        ASSERT_FALSE(vouchers::deleteAccountSale(db(), login(), 1).has_value());
        // deleteAccountSale returned no error. The tax document goes with the sale, and the
        // consignor's rows and the tax accounts come back to nothing.
        EXPECT_FALSE(gst::loadDocumentTax(db(), 1, "04-05", gst::kAccountSale, 1));
        EXPECT_EQ(consignorOwn(), Money());
        EXPECT_EQ(credited(accounts[0]) + credited(accounts[2]), Money());
        EXPECT_EQ(ledgerBalance(db()), Money());
    }
}

// A change works the tax out again from its lines.
TEST_P(GstAccountSales, AChangeWorksTheTaxAgain) {
    ASSERT_TRUE(vouchers::saveAccountSale(db(), login(), made(), AccountSaleMode::Add).ok());
    auto a = vouchers::loadAccountSale(db(), 1, "04-05", 1).value();
    a.less.erase(a.less.begin() + 1);  // no godown rent
    const auto changed = vouchers::saveAccountSale(db(), login(), a, AccountSaleMode::Change);
    ASSERT_TRUE(changed.ok()) << changed.error->message.toStdString();
    const auto tax = gst::loadDocumentTax(db(), 1, "04-05", gst::kAccountSale, 1);
    ASSERT_TRUE(tax.has_value());
    // With the godown rent gone, only the commission is taxable: 2,345.67 x 9 % = 211.1103, which
    // gives 211.11.
    EXPECT_EQ(tax->tax.taxable, money("2345.67"));
    EXPECT_EQ(tax->tax.cgst, money("211.11"));
    EXPECT_EQ(credited(accounts[0]), money("211.11"));
    EXPECT_EQ(ledgerBalance(db()), Money());
}

TEST_P(GstAccountSales, ACodeWithoutARateIsRefusedAndNothingIsWritten) {
    // 99672 has five digits and is refused for its form. 998888 has a valid length but no rate.
    // Neither refusal changes the stored codes read next.
    EXPECT_EQ(gst::saveServiceSac(db(), kGodownRent, "99672", QDate(2004, 5, 1))->message,
              "SAC Code Must Be 4, 6 Or 8 Digits");
    EXPECT_EQ(gst::saveServiceSac(db(), kGodownRent, "998888", QDate(2004, 5, 1))->message,
              "No GST Rate For This SAC Code");
    EXPECT_EQ(gst::serviceSac(db(), kGodownRent), "996729");
    // Commission reports 996111 even though saveServiceSac was never called for it.
    EXPECT_EQ(gst::serviceSac(db(), kCommission), "996111");
    EXPECT_EQ(gst::serviceSac(db(), kBrokerage), "");

    // A rate of the table that is not yet in force on the account sale's date.
    db().exec("DELETE FROM Gst_Rate WHERE Hsn = '9967'");
    // The snapshot is taken after the delete, so the comparison covers only the refused save.
    const QStringList before = snapshot(db());
    const auto refused = vouchers::saveAccountSale(db(), login(), made(), AccountSaleMode::Add);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error->message, "No GST Rate For This SAC Code");
    EXPECT_EQ(refused.error->field, "MSF1");
    EXPECT_EQ(refused.error->line, 1);
    EXPECT_EQ(snapshot(db()), before);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Gst_Bill WHERE Vch_Type = 'AS'"), 0);
}

// Under the old charges the account sale posts its lines alone.
TEST_P(GstAccountSales, AYearUnderTheOldChargesCarriesNoTax) {
    {
        data::UnitOfWork work(db());
        // Turning GST off for the year is committed, just as turning it on was.
        ASSERT_FALSE(gst::setYearTax(db(), 1, "04-05", {false, ""}));
        work.commit();
    }
    const AccountSale a = made();
    EXPECT_FALSE(gst::accountSaleTaxPreview(db(), login(), a).has_value());
    ASSERT_TRUE(vouchers::saveAccountSale(db(), login(), a, AccountSaleMode::Add).ok());
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Gst_Bill WHERE Vch_Type = 'AS'"), 0);
    // Without tax the consignor bears 2,345.67 + 1,000.25 + 57.00 - 12.50 = 3,390.42.
    EXPECT_EQ(consignorOwn(), -money("3390.42"));
    EXPECT_EQ(ledgerBalance(db()), Money());
}

}  // namespace

QUILL_ON_BOTH_ENGINES(GstAccountSales);
