#include <gtest/gtest.h>

#include "gst/gst_documents.h"
#include "gst/gst_masters.h"
#include "gst/gst_preview.h"
#include "gst/gst_reports.h"
#include "ledger/monthly_totals.h"
#include "ledger/posting.h"
#include "ledger/reposting.h"
#include "masters/parameters.h"
#include "sales_fixture.h"
#include "vouchers/sales_store.h"
#include "vouchers/stock_vouchers.h"

using namespace quill;
using namespace quill::test::sales;
using data::Money;
using vouchers::SalesBill;
using vouchers::SalesMode;

namespace {

constexpr const char* kHouseState = "19";
constexpr const char* kIntraGstin = "19AAACH1234K1ZP";  // kParty, West Bengal
constexpr const char* kInterGstin = "33AAACH7409R1Z8";  // kOtherParty, Tamil Nadu

// Year 04-05 of company 1 put under GST, with tea at 5 % from the year's first day.
class GstSales : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        seedMasters(db());
        addPurchasedLot(db(), 1, "ABC-BOP-INV1-25.0", "25.0", 40, 2);
        addPurchasedLot(db(), 2, "ABC-BOP-INV2-30.0", "30.0", 20, 2);
        ASSERT_FALSE(gst::saveRate(db(), {"0902", QDate(2004, 4, 1), money("5"), "TEA"}));
        {
            data::UnitOfWork work(db());
            ASSERT_FALSE(gst::setYearTax(db(), 1, "04-05", {true, kHouseState}));
            work.commit();
        }
        ASSERT_FALSE(gst::saveParty(db(), {kParty, kIntraGstin, "19"}));
        ASSERT_FALSE(gst::saveParty(db(), {kOtherParty, kInterGstin, "33"}));
        accounts = gst::outputAccounts(db());
    }

    // Worked by hand: 20 chests of 25.0 kg at 123.45 = 61,725.00 and 10 of 30.0 kg at 150.10 =
    // 45,030.00, net 106,755.00; 1 % less 1,067.55, delivery 2.00 x 30 = 60.00, other charges
    // 100.00: an adjustment of -907.55 shared -524.74 and -382.81, taxable 61,200.26 and
    // 44,647.19 (105,847.45); add/less 0.40; brokerage PKG 0.50 on 800.0 kg = 400.00.
    SalesBill sample(qint64 party, const QString& vch = "0001") {
        SalesBill b = bill(vch, QDate(2004, 5, 10), 2);
        b.Code_Ac = party;
        b.lines = {lineFor(db(), 1, 20, "0", "123.45"), lineFor(db(), 2, 10, "0", "150.10")};
        b.Disc_Prc = money("1");
        b.Del_Per = money("2");
        b.Oth_Chg1 = money("100");
        b.Oth_Chg2 = money("0.40");
        b.ST_Prc = money("4");  // a box hidden in a GST year: ignored
        b.BK_Code = kBroker;
        b.Bk_Prc = money("0.50");
        b.Brkg_Amt = "PKG";
        b.Bk_Date = b.Bill_Date;
        return b;
    }

    Money monthly(const char* letters, qint64 account) {
        return totalRow(db(), ledger::monthlyKey(letters, account, QDate(2004, 5, 1))).Amt;
    }

    // The sales rows of the ledger: account, key, side and amount.
    QString returnRows() { return salesRows(6); }
    QString salesRows(int type = 4) {
        QStringList out;
        for (const QSqlRecord& r :
             db().rows("SELECT Vch_No, Code_Ac, Key, Sign, Amt FROM Ledr_Data WHERE Type = ? "
                       "ORDER BY Vch_No, Code_Ac, Key, Sign",
                       {type}))
            out << QString("%1 %2 %3 %4 %5")
                       .arg(data::toInt(r.value(0)))
                       .arg(data::toInt(r.value(1)))
                       .arg(data::text(r.value(2)))
                       .arg(data::toInt(r.value(3)))
                       .arg(Money::fromVariant(r.value(4)).toString(2));
        return out.join('\n');
    }

    gst::TaxAccounts accounts{};
};

TEST_P(GstSales, IntraAndInterStateBillsPostTheirTaxByHead) {
    const struct {
        qint64 party;
        const char* cgst;
        const char* igst;
        const char* roundOff;
    } cases[] = {
        // CGST = SGST: 1,530.0065 -> 1,530.01 and 1,116.17975 -> 1,116.18; 105,847.45 + 5,292.38
        // + 0.40 = 111,140.23.
        {kParty, "2646.19", "0", "-0.23"},
        // IGST: 3,060.013 -> 3,060.01 and 2,232.3595 -> 2,232.36; 111,140.22.
        {kOtherParty, "0", "5292.37", "-0.22"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.party);
        const auto r = vouchers::saveSalesBill(
            db(), login(), sample(c.party, c.party == kParty ? "0001" : "0002"), SalesMode::Add);
        ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
        const SalesBill& s = r.saved;
        EXPECT_EQ(s.Tot_Amt, money("111140"));
        EXPECT_EQ(s.Round_Off, money(c.roundOff));
        EXPECT_EQ(s.ST_Amt, Money());
        EXPECT_EQ(s.Bk_Amt, money("400"));

        const auto tax = gst::loadDocumentTax(db(), 1, "04-05", gst::kSalesBill, s.Bill_No);
        ASSERT_TRUE(tax.has_value());
        EXPECT_EQ(tax->tax.taxable, money("105847.45"));
        EXPECT_EQ(tax->tax.cgst, money(c.cgst));
        EXPECT_EQ(tax->tax.sgst, money(c.cgst));
        EXPECT_EQ(tax->tax.igst, money(c.igst));
        EXPECT_EQ(tax->Gstin, c.party == kParty ? kIntraGstin : kInterGstin);
        ASSERT_EQ(tax->tax.lines.size(), 2u);
        EXPECT_EQ(tax->tax.lines[0].taxable, money("61200.26"));
        EXPECT_EQ(tax->tax.lines[1].taxable, money("44647.19"));
        EXPECT_EQ(tax->quantities[0], money("500"));
        EXPECT_EQ(tax->tax.lines[0].hsn, "090240");

        // The party's debit is the whole invoice.
        EXPECT_EQ(Money::fromVariant(db().scalar(
                      "SELECT Amt FROM Ledr_Data WHERE Type = 4 AND Vch_No = ? AND Code_Ac = ?",
                      {s.Bill_No, c.party})),
                  money("111140"));
    }
    // Both bills in the monthly rows: goods, delivery, charges, round-off, brokerage, the tax.
    EXPECT_EQ(monthly("SL", kSalesAccount), money("213510"));
    EXPECT_EQ(monthly("SL", 11), money("120"));
    EXPECT_EQ(monthly("SD", 12), money("1934.30"));  // 2 x (1,067.55 - 100 - 0.40)
    EXPECT_EQ(monthly("SD", 2), money("0.45"));
    EXPECT_EQ(monthly("SD", 14), money("800"));
    EXPECT_EQ(monthly("SL", accounts[0]), money("2646.19"));
    EXPECT_EQ(monthly("SL", accounts[1]), money("2646.19"));
    EXPECT_EQ(monthly("SL", accounts[2]), money("5292.37"));
    EXPECT_EQ(ledgerBalance(db()), Money());

    // Reposting gives back the very rows the saves posted.
    const QString before = salesRows();
    ledger::repostLedger(db(), 1);
    EXPECT_EQ(salesRows().toStdString(), before.toStdString());

    // A change to the other state moves the tax to IGST; a delete takes it all out.
    SalesBill changed = sample(kOtherParty);
    changed.Bill_No = 1;
    changed.Vch = "0001";
    ASSERT_TRUE(vouchers::saveSalesBill(db(), login(), changed, SalesMode::Change).ok());
    EXPECT_FALSE(totalRow(db(), ledger::monthlyKey("SL", accounts[0], QDate(2004, 5, 1))).found);
    EXPECT_EQ(monthly("SL", accounts[2]), money("10584.74"));
    EXPECT_EQ(ledgerBalance(db()), Money());
    EXPECT_FALSE(vouchers::deleteSalesBill(db(), login(), 1));
    EXPECT_FALSE(gst::loadDocumentTax(db(), 1, "04-05", gst::kSalesBill, 1).has_value());
    EXPECT_EQ(monthly("SL", accounts[2]), money("5292.37"));
    EXPECT_EQ(ledgerBalance(db()), Money());
}

// A return of 4 chests of the first lot (100.0 kg at 123.45 = 12,345.00), 1 % less 123.45:
// taxable 12,221.55, CGST = SGST = 305.53875 -> 305.54; 12,832.63, round-off 0.37, 12,833.00.
// It is the credit note of bill 0001: the bill's place of supply holds though the party has
// moved to another state meanwhile.
TEST_P(GstSales, AReturnReversesTheTaxOfTheBillItNames) {
    ASSERT_TRUE(vouchers::saveSalesBill(db(), login(), sample(kParty), SalesMode::Add).ok());
    ASSERT_FALSE(gst::saveParty(db(), {kParty, "", "33"}));
    vouchers::SalesReturn r = bill("R001", QDate(2004, 5, 20), 2);
    r.Chl_No = "0001";
    r.lines = {lineFor(db(), 1, 4, "0", "123.45")};
    r.Disc_Prc = money("1");
    r.ST_Prc = money("4");  // a box hidden in a GST year: ignored
    // What the window shows is what the save stores: the bill's place of supply, to the paisa.
    const auto preview = gst::salesReturnTaxPreview(db(), login(), r);
    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(preview->tax.taxable, money("12221.55"));
    EXPECT_EQ(preview->tax.cgst, money("305.54"));
    EXPECT_EQ(preview->tax.sgst, money("305.54"));
    EXPECT_EQ(preview->tax.igst, Money());
    EXPECT_EQ(preview->roundOff, money("0.37"));
    EXPECT_EQ(preview->total, money("12833"));
    const auto saved = vouchers::saveSalesReturn(db(), login(), r, vouchers::StockMode::Add);
    ASSERT_FALSE(saved.error.has_value()) << saved.error->message.toStdString();

    const auto tax = gst::loadDocumentTax(db(), 1, "04-05", gst::kSalesReturn, saved.serial);
    ASSERT_TRUE(tax.has_value());
    EXPECT_EQ(tax->Ref_No, 1);
    EXPECT_EQ(tax->Gstin, kIntraGstin);
    EXPECT_EQ(tax->State, "19");
    EXPECT_EQ(tax->tax.taxable, money("12221.55"));
    EXPECT_EQ(tax->tax.cgst, money("305.54"));
    EXPECT_EQ(tax->tax.sgst, money("305.54"));
    EXPECT_EQ(tax->tax.igst, Money());
    EXPECT_EQ(tax->total, money("12833"));

    auto returnRow = [&](const char* letters, qint64 account) {
        return totalRow(db(), ledger::monthlyKey(letters, account, QDate(2004, 5, 1)));
    };
    EXPECT_EQ(Money::fromVariant(db().scalar(
                  "SELECT Amt FROM Ledr_Data WHERE Type = 6 AND Vch_No = ? AND Code_Ac = ? "
                  "AND Sign = 1",
                  {saved.serial, kParty})),
              money("12833"));
    EXPECT_EQ(returnRow("SR", kSalesAccount).Amt, money("12345"));
    EXPECT_EQ(returnRow("RC", 12).Amt, money("123.45"));
    EXPECT_EQ(returnRow("SR", 2).Amt, money("0.37"));
    EXPECT_EQ(returnRow("SR", accounts[0]).Amt, money("305.54"));
    EXPECT_EQ(returnRow("SR", accounts[0]).Sign, -1);
    EXPECT_EQ(returnRow("SR", accounts[1]).Amt, money("305.54"));
    EXPECT_FALSE(returnRow("SR", accounts[2]).found);
    EXPECT_EQ(ledgerBalance(db()), Money());

    const QString before = salesRows() + returnRows();
    ledger::repostLedger(db(), 1);
    EXPECT_EQ((salesRows() + returnRows()).toStdString(), before.toStdString());

    // GSTR-1 of May: the bill under B2B, the return under CDNR, the net the difference.
    reports::ReportRequest q;
    q.Co_Code = 1;
    q.Co_Year = "04-05";
    q.fromDate = QDate(2004, 5, 1);
    q.toDate = QDate(2004, 5, 31);
    const reports::RowSet set = gst::gstr1Rows(db(), q);
    auto line = [&](const QString& label) {
        for (const reports::ReportRow& row : set.rows) {
            if (row.values[0].asText() != label) continue;
            QStringList out;
            for (size_t i = 6; i <= 10; ++i) out << row.values[i].asMoney().toString(2);
            return out.join(' ');
        }
        return QString("missing");
    };
    // The credit note's line opens the return (the first with its number: DOC ISSUE names it
    // too).
    bool linked = false;
    for (const reports::ReportRow& row : set.rows)
        if (!linked && row.values[1].asText() == "R001") {
            EXPECT_EQ(row.link, reports::RowLink::voucher(ledger::kSalesReturn, "04-05",
                                                          saved.serial, "R001"));
            linked = true;
        }
    EXPECT_TRUE(linked);
    EXPECT_EQ(line("Total B2B"), "111140.00 105847.45 0.00 2646.19 2646.19");
    EXPECT_EQ(line("Total CDNR"), "12833.00 12221.55 0.00 305.54 305.54");
    // The net and the HSN summary carry no invoice value.
    EXPECT_EQ(line("Net Outward Supplies"), "0.00 93625.90 0.00 2340.65 2340.65");
    EXPECT_EQ(line("Total HSN B2B"), "0.00 93625.90 0.00 2340.65 2340.65");

    EXPECT_FALSE(vouchers::deleteSalesReturn(db(), login(), saved.serial));
    EXPECT_FALSE(gst::loadDocumentTax(db(), 1, "04-05", gst::kSalesReturn, saved.serial));
    EXPECT_EQ(returnRow("SR", accounts[0]).Amt, Money());
    EXPECT_EQ(ledgerBalance(db()), Money());
}

TEST_P(GstSales, BadTaxDataIsRefusedNamingItsFieldAndNothingIsWritten) {
    db().exec("INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (3, 'CF', 'COFFEE')");
    const struct {
        const char* what;
        std::function<void()> arrange;
        const char* message;
        const char* field;
        int line;
    } cases[] = {
        {"party GSTIN of another state",
         [&] {
             db().exec("UPDATE Gst_Party SET Gstin = ? WHERE Code_Ac = ?", {kInterGstin, kParty});
         },
         "GSTIN Does Not Belong To The State", "Num_Ac_Code", -1},
        {"party GSTIN with a wrong check character",
         [&] {
             db().exec("UPDATE Gst_Party SET Gstin = ? WHERE Code_Ac = ?",
                       {"19AAACH1234K1ZQ", kParty});
         },
         "GSTIN Check Character Is Wrong", "Num_Ac_Code", -1},
        {"grade whose HSN has no rate",
         [&] { db().exec("INSERT INTO Gst_Grade (Code_Grad, Hsn) VALUES (1, '0901')"); },
         "No GST Rate For This HSN Code", "Grade", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = snapshot(db()).join('\n');
        c.arrange();
        const auto r = vouchers::saveSalesBill(db(), login(), sample(kParty), SalesMode::Add);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error->message.toStdString(), c.message);
        EXPECT_EQ(r.error->field.toStdString(), c.field);
        EXPECT_EQ(r.error->line, c.line);
        EXPECT_EQ(snapshot(db()).join('\n'), before);
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Gst_Bill"), 0);
        db().exec("UPDATE Gst_Party SET Gstin = ? WHERE Code_Ac = ?", {kIntraGstin, kParty});
        db().exec("DELETE FROM Gst_Grade");
    }
    // The masters refuse the same faults where they are typed.
    const auto party = gst::saveParty(db(), {kParty, "19AAACH1234K1ZQ", "19"});
    ASSERT_TRUE(party.has_value());
    EXPECT_EQ(party->field, "txt_Gstin");
    const auto state = gst::saveParty(db(), {kParty, kIntraGstin, "25"});
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->field, "cmb_State");
    const auto grade = gst::saveGradeHsn(db(), 3, "", QDate(2004, 5, 1));
    ASSERT_TRUE(grade.has_value());
    EXPECT_EQ(grade->message, "HSN Code Cannot Be Empty");
    EXPECT_EQ(grade->field, "txt_Hsn");
    EXPECT_EQ(gst::saveGradeHsn(db(), 3, "0901", QDate(2004, 5, 1))->message,
              "No GST Rate For This HSN Code");
    EXPECT_FALSE(gst::saveGradeHsn(db(), 3, "09023010", QDate(2004, 5, 1)));
    EXPECT_EQ(gst::gradeHsn(db(), 3), "09023010");
    EXPECT_EQ(gst::gradeHsn(db(), 1), "090240");
}

// Putting a year under GST gives the tax parameters their accounts, once.
TEST_P(GstSales, TheYearsChoiceGivesTheTaxAccounts) {
    const auto rows = masters::loadParameters(db(), masters::parameterType("GST"));
    ASSERT_EQ(rows.size(), 6u);
    const char* names[] = {"OUTPUT CGST", "OUTPUT SGST", "OUTPUT IGST",
                           "INPUT CGST",  "INPUT SGST",  "INPUT IGST"};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Code, qint64(13 + i));
        EXPECT_TRUE(rows[i].accountExists);
        EXPECT_EQ(rows[i].Ac_Name.toStdString(), names[i]);
    }
    const qint64 accountsBefore = count(db(), "SELECT COUNT(*) FROM Acct_Mast");
    data::UnitOfWork work(db());
    ASSERT_FALSE(gst::setYearTax(db(), 1, "05-06", {true, "19"}));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Acct_Mast"), accountsBefore);
    EXPECT_EQ(gst::setYearTax(db(), 1, "05-06", {true, "25"})->field, "cmb_State");
    work.commit();
    EXPECT_TRUE(gst::proposedYearTax(db(), 1, "05-06").gst);
    EXPECT_EQ(gst::proposedYearTax(db(), 1, "05-06").State, "19");
    EXPECT_FALSE(gst::proposedYearTax(db(), 1, "03-04").gst);

    // Books restored from a backup made before the GST tables lack their seed rows: choosing
    // GST for a year puts them back.
    db().exec("DELETE FROM Gst_Rate");
    db().exec("DELETE FROM Parm_Parm WHERE Code >= 13");
    data::UnitOfWork again(db());
    ASSERT_FALSE(gst::setYearTax(db(), 1, "06-07", {true, "19"}));
    again.commit();
    EXPECT_EQ(gst::outputAccounts(db()), accounts);
    EXPECT_EQ(gst::rateOn(gst::loadRates(db()), "090240", QDate(2020, 1, 1)), money("5"));
}

// A year's choice changes where no bill would be misstated: not once a bill keeps its tax under
// GST (nor the state), nor once a voucher was saved under the old charges.
TEST_P(GstSales, AYearsChoiceChangesOnlyWhereItsBillsAllow) {
    auto change = [&](bool gst, const char* state) {
        data::UnitOfWork work(db());
        const auto e = gst::changeYearTax(db(), 1, "04-05", {gst, state});
        if (!e) work.commit();
        return e ? e->message + " " + e->field : QString();
    };
    auto now = [&] {
        const gst::GstYear y = gst::yearTax(db(), 1, "04-05");
        return y.gst ? y.State : QString("OLD");
    };
    // No bill yet: the state changes, and the year goes back to the old charges.
    EXPECT_EQ(change(true, "33"), "");
    EXPECT_EQ(now(), "33");
    EXPECT_EQ(change(false, ""), "");
    EXPECT_EQ(now(), "OLD");
    // The fixture's purchases of the year were saved under the old charges.
    EXPECT_EQ(change(true, "19"),
              "The Year Has Bills Under The Old Charges: Its Tax Cannot Change cmb_Tax");
    EXPECT_EQ(now(), "OLD");
    {
        data::UnitOfWork work(db());
        ASSERT_FALSE(gst::setYearTax(db(), 1, "04-05", {true, "19"}));
        work.commit();
    }

    // A bill whose tax is kept holds the year under GST in its state.
    ASSERT_TRUE(vouchers::saveSalesBill(db(), login(), sample(kParty), SalesMode::Add).ok());
    const QString underGst = "The Year Has Bills Under GST: Its Tax Cannot Change cmb_Tax";
    EXPECT_EQ(change(false, ""), underGst);
    EXPECT_EQ(change(true, "33"), underGst);
    EXPECT_EQ(change(true, "19"), "");  // the same choice
    EXPECT_EQ(now(), "19");
    ASSERT_FALSE(vouchers::deleteSalesBill(db(), login(), 1).has_value());
    EXPECT_EQ(change(true, "33"), "");
    EXPECT_EQ(now(), "33");
}

TEST_P(GstSales, AYearUnderTheOldChargesKeepsThemAndWritesNoTax) {
    data::UnitOfWork work(db());
    ASSERT_FALSE(gst::setYearTax(db(), 1, "04-05", {false, ""}));
    work.commit();
    const auto r = vouchers::saveSalesBill(db(), login(), sample(kParty), SalesMode::Add);
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    EXPECT_EQ(r.saved.ST_Amt, money("4233.90"));  // 4 % of 105,847.45
    EXPECT_FALSE(gst::salesTaxPreview(db(), login(), sample(kParty)));
    EXPECT_FALSE(gst::salesReturnTaxPreview(db(), login(), sample(kParty)));
    EXPECT_EQ(r.saved.Gst_Amt[0], Money());
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Gst_Bill"), 0);
    // A consignment bill still needs its sales-tax %: the check of a GST year is not used.
    SalesBill consignment = sample(kParty);
    consignment.Category = 0;
    consignment.ST_Prc = Money();
    EXPECT_EQ(vouchers::checkSalesBill(consignment, login())->field, "Txt_ST_Prc");
    EXPECT_FALSE(vouchers::checkSalesBill(consignment, login(), true).has_value());
}

}  // namespace

QUILL_ON_BOTH_ENGINES(GstSales);
