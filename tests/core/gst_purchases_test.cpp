/*
 * Checks how purchases and purchase returns carry input tax in a GST year. savePurchase and
 * savePurchaseReturn store a tax document per voucher, read back with loadDocumentTax, and post
 * the tax by head to the three input accounts while the purchase account takes the rest. The
 * fixture seeds the masters, a 5 % tea rate, the year's GST with home state 19, and two suppliers:
 * 101 within the state and 102 outside it. Helpers read May's monthly totals, list the ledger rows
 * of types 3 and 5 for comparison after a repost, and read one line of GSTR-3B.
 */
#include "gst/gst_purchases.h"

#include <gtest/gtest.h>

#include "gst/gst_documents.h"
#include "gst/gst_masters.h"
#include "gst/gst_preview.h"
#include "gst/gst_reports.h"
#include "ledger/monthly_totals.h"
#include "ledger/reposting.h"
#include "purchase_fixture.h"
#include "sales_fixture.h"
#include "vouchers/purchase_store.h"
#include "vouchers/stock_vouchers.h"

using namespace quill;
using data::Money;
using vouchers::PurchaseMode;
using vouchers::PurchaseVoucher;

namespace {

Money money(const char* text) { return Money::val(text); }

constexpr const char* kIntraGstin = "19AAACH1234K1ZP";  // supplier 101, West Bengal
constexpr const char* kInterGstin = "33AAACH7409R1Z8";  // supplier 102, Tamil Nadu
constexpr int kPurchaseAccount = 16;

// Year 04-05 under GST in West Bengal, tea at 5 % from the year's first day.
class GstPurchases : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        test::seedPurchaseMasters(db());
        // Each gst save returns an error value that is empty on success.
        ASSERT_FALSE(gst::saveRate(db(), {"0902", QDate(2004, 4, 1), money("5"), "TEA"}));
        {
            data::UnitOfWork work(db());
            // The year setting is committed before any save reads it.
            ASSERT_FALSE(gst::setYearTax(db(), 1, "04-05", {true, "19"}));
            work.commit();
        }
        ASSERT_FALSE(gst::saveParty(db(), {101, kIntraGstin, "19"}));
        ASSERT_FALSE(gst::saveParty(db(), {102, kInterGstin, "33"}));
        // The checks use the three input accounts as CGST, SGST and IGST, in that order.
        accounts = gst::inputAccounts(db());
    }

    // Worked by hand: 20 chests of 25.0 kg, 1.5 short, at 123.45: 498.5 kg, 61,539.825 ->
    // 61,539.82 (half to even); 10 of 30.0 kg at 150.10: 45,030.00; net 106,569.82. The old
    // sales tax "4%" is not used under GST; freight 250.00 and packing 60.50 belong to the
    // value: 310.50 shared 310.50 x 61,539.82 / 106,569.82 = 179.3013... -> 179.30 and 131.20,
    // taxable 61,719.12 and 45,161.20 (106,880.32). Within the state CGST = SGST = 1,542.978
    // -> 1,542.98 and 1,129.03 (2,672.01); across states IGST 3,085.956 -> 3,085.96 and
    // 2,258.06 (5,344.02). 106,880.32 + 5,344.02 = 112,224.34, round-off -0.34: 112,224.00.
    PurchaseVoucher sample(qint64 supplier, const QString& vch = "0001") {
        PurchaseVoucher v = test::samplePurchase(vch);
        v.Code_Ac = supplier;
        // The first slot holds the old sales tax, 4,262.79, which is 4 % of the net 106,569.82; a
        // GST year clears it on save. Freight and packing in slots 2 and 3 join the taxable value.
        v.Oth_Desc = {"4%", "", "FREIGHT", "PACKING", ""};
        v.Oth_Amt = {money("4262.79"), {}, money("250"), money("60.50"), {}};
        // -0.34 brings 112,224.34 down to 112,224.00. Because 2 x 2,672.01 = 5,344.02, the total
        // is the same within the state and across.
        v.Round_Off = money("-0.34");
        v.lines = {test::purchaseLine("ABC", "BOP", "INV1", 20, "25.0", "1.5", "123.45"),
                   test::purchaseLine("XYZ", "CTC", "INV2", 10, "30.0", "0", "150.10")};
        return v;
    }

    test::sales::TotalRow row(const char* letters, qint64 account) {
        // Reads the May 2004 monthly total for the given voucher letters and account. found is
        // false when no such row exists.
        return test::sales::totalRow(db(), ledger::monthlyKey(letters, account, QDate(2004, 5, 1)));
    }

    QString purchaseRows() {
        // Each row gives type, voucher number, account, key, sign and amount, in a fixed order, so
        // equal ledgers give equal text.
        QStringList out;
        for (const QSqlRecord& r : db().rows(
                 "SELECT Type, Vch_No, Code_Ac, Key, Sign, Amt FROM Ledr_Data WHERE Type IN (3, 5) "
                 "ORDER BY Type, Vch_No, Code_Ac, Key, Sign"))
            out << QString("%1 %2 %3 %4 %5 %6")
                       .arg(data::toInt(r.value(0)))
                       .arg(data::toInt(r.value(1)))
                       .arg(data::toInt(r.value(2)))
                       .arg(data::text(r.value(3)))
                       .arg(data::toInt(r.value(4)))
                       .arg(Money::fromVariant(r.value(5)).toString(2));
        return out.join('\n');
    }

    // GSTR-3B line `at` (0-based) as "taxable igst cgst sgst".
    QString gstr3b(int at) {
        reports::ReportRequest r;
        r.Co_Code = 1;
        r.Co_Year = "04-05";
        r.fromDate = QDate(2004, 5, 1);
        r.toDate = QDate(2004, 5, 31);
        const reports::RowSet set = gst::gstr3bRows(db(), r);
        QStringList out;
        // Takes columns 1 to 4 of the chosen row, as money to two decimals.
        for (int i = 1; i <= 4; ++i)
            out << set.rows.at(size_t(at)).values[size_t(i)].asMoney().toString(2);
        return out.join(' ');
    }

    gst::TaxAccounts accounts{};
};

TEST_P(GstPurchases, IntraAndInterStatePurchasesPostTheirInputTaxByHead) {
    const struct {
        qint64 supplier;
        const char* vch;
        const char* cgst;
        const char* igst;
    } cases[] = {
        {101, "0001", "2672.01", "0"},
        {102, "0002", "0", "5344.02"},
    };
    // Voucher 0001 goes to supplier 101, within the state, and 0002 to supplier 102, across. Both
    // stay on the books for the checks after the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vch);
        const auto r = vouchers::savePurchase(db(), test::purchaseLogin(),
                                              sample(c.supplier, c.vch), PurchaseMode::Add);
        ASSERT_FALSE(r.error.has_value()) << r.error->message.toStdString();
        const PurchaseVoucher& v = r.saved;
        EXPECT_EQ(v.Net_Amt, money("106569.82"));
        EXPECT_EQ(v.Tot_Amt, money("112224"));
        EXPECT_EQ(v.Oth_Amt[0], Money());  // the old sales tax is not used
        EXPECT_EQ(v.Oth_Desc[0], "");

        const auto tax = gst::loadDocumentTax(db(), 1, "04-05", gst::kPurchase, v.Vch_No);
        ASSERT_TRUE(tax.has_value());
        EXPECT_EQ(tax->Gstin, c.supplier == 101 ? kIntraGstin : kInterGstin);
        EXPECT_EQ(tax->tax.taxable, money("106880.32"));
        EXPECT_EQ(tax->tax.cgst, money(c.cgst));
        EXPECT_EQ(tax->tax.sgst, money(c.cgst));
        EXPECT_EQ(tax->tax.igst, money(c.igst));
        EXPECT_EQ(tax->total, money("112224"));
        ASSERT_EQ(tax->tax.lines.size(), 2u);
        EXPECT_EQ(tax->tax.lines[0].taxable, money("61719.12"));
        EXPECT_EQ(tax->tax.lines[1].taxable, money("45161.20"));
        // 20 chests of 25.0 kg, less 1.5 kg short, is 498.5 kg.
        EXPECT_EQ(tax->quantities[0], money("498.5"));

        // The supplier's credit is the whole bill.
        EXPECT_EQ(Money::fromVariant(db().scalar(
                      "SELECT Amt FROM Ledr_Data WHERE Type = 3 AND Vch_No = ? AND Code_Ac = ?",
                      {v.Vch_No, c.supplier})),
                  money("112224"));
        // The input tax is no cost of the lot: (112,224.00 - 5,344.02 - 106,569.82) / 798.5 kg
        // = 0.388... -> 0.39 on the rate.
        EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Eff_Rate FROM Item_Mast WHERE Code_It = ?",
                                                 {v.lines[0].Code_It})),
                  money("123.84"));
        // Loaded back, the voucher holds its heads.
        const auto loaded = vouchers::loadPurchase(db(), 1, "04-05", v.Vch_No);
        // inputTax is 5,344.02 for both bills, split by head or all IGST. The Eff_Rate above is
        // 123.45 plus the rounded 0.39.
        EXPECT_EQ(loaded->inputTax(), money("5344.02"));
    }
    // The purchase account takes the bills less their tax; each head its input account.
    EXPECT_EQ(row("PU", kPurchaseAccount).Amt, money("213759.96"));  // 2 x 106,879.98
    // CGST and SGST come only from 0001 and IGST only from 0002. The input accounts carry Sign -1
    // here, against +1 on a return.
    EXPECT_EQ(row("PU", accounts[0]).Amt, money("2672.01"));
    EXPECT_EQ(row("PU", accounts[0]).Sign, -1);
    EXPECT_EQ(row("PU", accounts[1]).Amt, money("2672.01"));
    EXPECT_EQ(row("PU", accounts[2]).Amt, money("5344.02"));
    // The ledger balances, and GSTR-3B row 4 adds the two bills: 2 x 106,880.32 = 213,760.64
    // taxable, with each bill's heads.
    EXPECT_EQ(test::ledgerBalance(db()), Money());
    // GSTR-3B's input tax (line 4(A)) agrees with the purchases.
    EXPECT_EQ(gstr3b(4).toStdString(), "213760.64 5344.02 2672.01 2672.01");

    // Reposting gives back the very rows the saves posted.
    const QString before = purchaseRows();
    // The result of repostLedger is not checked here; only the rows it leaves behind are compared.
    ledger::repostLedger(db(), 1);
    EXPECT_EQ(purchaseRows().toStdString(), before.toStdString());

    // A change to the other state moves the tax to IGST; a delete takes it all out.
    PurchaseVoucher changed = sample(102, "0001");
    changed.Vch_No = 1;
    changed.lines = vouchers::loadPurchase(db(), 1, "04-05", 1)->lines;
    const auto saved =
        vouchers::savePurchase(db(), test::purchaseLogin(), changed, PurchaseMode::Change);
    ASSERT_FALSE(saved.error.has_value()) << saved.error->message.toStdString();
    // With both bills now across states, no CGST total is left and IGST doubles to 2 x 5,344.02 =
    // 10,688.04.
    EXPECT_FALSE(row("PU", accounts[0]).found);
    EXPECT_EQ(row("PU", accounts[2]).Amt, money("10688.04"));
    EXPECT_EQ(test::ledgerBalance(db()), Money());
    // deletePurchase returns no error on success. After it only 0002 remains: 5,344.02 of IGST and
    // 106,879.98 on the purchase account.
    EXPECT_FALSE(vouchers::deletePurchase(db(), test::purchaseLogin(), 1));
    EXPECT_FALSE(gst::loadDocumentTax(db(), 1, "04-05", gst::kPurchase, 1).has_value());
    EXPECT_EQ(row("PU", accounts[2]).Amt, money("5344.02"));
    EXPECT_EQ(row("PU", kPurchaseAccount).Amt, money("106879.98"));
    EXPECT_EQ(test::ledgerBalance(db()), Money());
}

// A return of 4 chests of the first lot (100.0 kg at 123.45 = 12,345.00) with freight 20.00:
// taxable 12,365.00, CGST = SGST = 309.125 -> 309.12 (half to even); 12,983.24. It reverses
// the tax of purchase 0001 though the supplier has moved to another state meanwhile.
TEST_P(GstPurchases, AReturnReversesTheInputTaxOfThePurchaseItNames) {
    const auto bought =
        vouchers::savePurchase(db(), test::purchaseLogin(), sample(101), PurchaseMode::Add);
    ASSERT_FALSE(bought.error.has_value()) << bought.error->message.toStdString();
    // The supplier is moved to state 33 with no GSTIN before the return, so the return's tax has
    // to follow the purchase instead.
    ASSERT_FALSE(gst::saveParty(db(), {101, "", "33"}));

    vouchers::PurchaseReturn r;
    r.Vch = "R001";
    r.Vch_Date = QDate(2004, 5, 20);
    r.Code_Ac = 101;
    r.Pr_Code = kPurchaseAccount;
    // Chl_No names purchase 0001, which the stored tax records as Ref_No 1.
    r.Chl_No = "0001";
    r.Oth_Desc[0] = "4%";
    // 493.80 is 4 % of 12,345.00, placed in the old sales tax slot. It adds nothing to the tax or
    // to the total checked below.
    r.Oth_Amt[0] = money("493.80");
    r.Oth_Desc[2] = "FREIGHT";
    r.Oth_Amt[2] = money("20");
    // 4 chests of the first lot with no shortage: 4 x 25.0 = 100.0 kg at 123.45, which is
    // 12,345.00.
    r.lines = {test::sales::lineFor(db(), int(bought.saved.lines[0].Code_It), 4, "0", "123.45")};
    // What the window shows is what the save stores.
    const auto preview = gst::purchaseReturnTaxPreview(db(), test::purchaseLogin(), r);
    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(preview->tax.taxable, money("12365"));
    EXPECT_EQ(preview->tax.cgst, money("309.12"));
    EXPECT_EQ(preview->tax.sgst, money("309.12"));
    EXPECT_EQ(preview->tax.igst, Money());
    EXPECT_EQ(preview->total, money("12983.24"));
    const auto saved =
        vouchers::savePurchaseReturn(db(), test::purchaseLogin(), r, vouchers::StockMode::Add);
    ASSERT_FALSE(saved.error.has_value()) << saved.error->message.toStdString();

    const auto tax = gst::loadDocumentTax(db(), 1, "04-05", gst::kPurchaseReturn, saved.serial);
    ASSERT_TRUE(tax.has_value());
    EXPECT_EQ(tax->Ref_No, 1);
    EXPECT_EQ(tax->Gstin, kIntraGstin);
    EXPECT_EQ(tax->State, "19");
    EXPECT_EQ(tax->tax.taxable, money("12365"));
    EXPECT_EQ(tax->tax.cgst, money("309.12"));
    EXPECT_EQ(tax->tax.sgst, money("309.12"));
    EXPECT_EQ(tax->tax.igst, Money());
    EXPECT_EQ(tax->total, money("12983.24"));

    EXPECT_EQ(Money::fromVariant(db().scalar(
                  "SELECT Amt FROM Ledr_Data WHERE Type = 5 AND Vch_No = ? AND Code_Ac = 101",
                  {saved.serial})),
              money("12983.24"));
    EXPECT_EQ(row("PR", kPurchaseAccount).Amt, money("12365"));
    EXPECT_EQ(row("PR", accounts[0]).Amt, money("309.12"));
    // Sign 1 on the input account reverses the -1 the purchase posted.
    EXPECT_EQ(row("PR", accounts[0]).Sign, 1);
    EXPECT_EQ(row("PR", accounts[1]).Amt, money("309.12"));
    EXPECT_FALSE(row("PR", accounts[2]).found);
    EXPECT_EQ(test::ledgerBalance(db()), Money());
    // GSTR-3B: 4(B) the return, 4(C) the purchase's tax less the return's.
    EXPECT_EQ(gstr3b(5).toStdString(), "12365.00 0.00 309.12 309.12");
    // Row 6 is the purchase less the return: 106,880.32 - 12,365.00 = 94,515.32, and 2,672.01 -
    // 309.12 = 2,362.89 for each head.
    EXPECT_EQ(gstr3b(6).toStdString(), "94515.32 0.00 2362.89 2362.89");

    const QString before = purchaseRows();
    ledger::repostLedger(db(), 1);
    EXPECT_EQ(purchaseRows().toStdString(), before.toStdString());

    // deletePurchaseReturn returns no error on success, and the return's tax document and
    // input-account total go with it.
    EXPECT_FALSE(vouchers::deletePurchaseReturn(db(), test::purchaseLogin(), saved.serial));
    EXPECT_FALSE(gst::loadDocumentTax(db(), 1, "04-05", gst::kPurchaseReturn, saved.serial));
    EXPECT_EQ(row("PR", accounts[0]).Amt, Money());
    EXPECT_EQ(test::ledgerBalance(db()), Money());
}

TEST_P(GstPurchases, BadSupplierDataOrAGradeWithoutRateIsRefusedAndNothingIsWritten) {
    const struct {
        const char* what;
        // arrange introduces the one fault of its case, and it runs after the snapshot is taken.
        std::function<void()> arrange;
        const char* message;
        const char* field;
        int line;
    } cases[] = {
        {"supplier GSTIN of another state",
         [&] { db().exec("UPDATE Gst_Party SET Gstin = ? WHERE Code_Ac = 101", {kInterGstin}); },
         "GSTIN Does Not Belong To The State", "Num_Ac_Code", -1},
        {"grade whose HSN has no rate",
         [&] { db().exec("INSERT INTO Gst_Grade (Code_Grad, Hsn) VALUES (2, '0901')"); },
         "No GST Rate For This HSN Code", "Grade", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = test::voucherTablesSnapshot(db()).join('\n');
        c.arrange();
        const auto r =
            vouchers::savePurchase(db(), test::purchaseLogin(), sample(101), PurchaseMode::Add);
        ASSERT_TRUE(r.error.has_value());
        EXPECT_EQ(r.error->message.toStdString(), c.message);
        EXPECT_EQ(r.error->field.toStdString(), c.field);
        EXPECT_EQ(r.error->line, c.line);
        EXPECT_EQ(test::voucherTablesSnapshot(db()).join('\n'), before);
        EXPECT_EQ(test::countRows(db(), "SELECT COUNT(*) FROM Gst_Bill"), 0);
        // Both faults are undone after each case, so the next case meets only its own fault.
        db().exec("UPDATE Gst_Party SET Gstin = ? WHERE Code_Ac = 101", {kIntraGstin});
        db().exec("DELETE FROM Gst_Grade");
    }
}

TEST_P(GstPurchases, AYearUnderTheOldChargesKeepsThemAndWritesNoTax) {
    // The unit of work is committed before the save, as in the fixture.
    data::UnitOfWork work(db());
    ASSERT_FALSE(gst::setYearTax(db(), 1, "04-05", {false, ""}));
    work.commit();
    const auto r = vouchers::savePurchase(db(), test::purchaseLogin(), test::samplePurchase(),
                                          PurchaseMode::Add);
    ASSERT_FALSE(r.error.has_value());
    // With GST off, the sample purchase keeps its old charges: a total of 402.00 with 15.40 of
    // sales tax in the first slot, and no input tax.
    EXPECT_EQ(r.saved.Tot_Amt, money("402"));
    EXPECT_EQ(r.saved.Oth_Amt[0], money("15.40"));
    EXPECT_EQ(r.saved.inputTax(), Money());
    EXPECT_EQ(test::countRows(db(), "SELECT COUNT(*) FROM Gst_Bill"), 0);
    EXPECT_EQ(row("PU", kPurchaseAccount).Amt, money("402"));
}

}  // namespace

QUILL_ON_BOTH_ENGINES(GstPurchases);
