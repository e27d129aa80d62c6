/*
 * Tests the damage, sales return and purchase return vouchers against stock pending, consignment
 * claims and the ledger. The StockVouchers fixture seeds two purchased lots and one consigned lot,
 * and its helpers build vouchers with fixed chests, kg, shortage and rates so each test can trace
 * the expected amounts. Most tests save, change and delete a voucher and then check the lot's
 * pending chests, its ledger and monthly total rows, and that the ledger balance is zero. They
 * also check that a ledger repost gives the same rows and that a refused save or delete leaves
 * every stock table unchanged. A last test runs the same reconciliation over books built by the
 * generator.
 */
#include "vouchers/stock_vouchers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ledger/monthly_totals.h"
#include "ledger/reposting.h"
#include "sales_fixture.h"
#include "vouchers/generator.h"
#include "vouchers/sales_store.h"
#include "vouchers/stock_balance.h"

using namespace quill;
using namespace quill::test::sales;
using data::Money;
using vouchers::SalesBill;
using vouchers::StockMode;

namespace {

// Each test starts from the same seeded books, so the pending counts it expects follow only from
// its own saves.
class StockVouchers : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        // Lot 1 starts with 20 pending chests, lot 2 with 8 and the consigned lot 5 with 10, which
        // are the starting points of every pending() check below.
        seedMasters(db());
        // Lots 1 and 5 with 5.0 kg of shortage a damage may charge.
        addPurchasedLot(db(), 1, "ABC-BOP-INV1-10.0", "10.0", 20, 2, 1, "5.0");
        addPurchasedLot(db(), 2, "ABC-BOP-INV2-20.0", "20.0", 8, 2);
        addConsignedLot(db(), 5, "VAL-CTC-CN5-50.0", "50.0", 10);
        // The Co_Code = 1 filter updates every consignment line of lot 5 in the company, not only
        // one voucher.
        db().exec("UPDATE Consignment_Detl SET T_Qty = ? WHERE Co_Code = 1 AND Code_It = 5",
                  {money("5.0").toVariant()});
    }

    // A lot that lotBalance cannot find gives -999, a count no check expects, so a missing lot
    // fails the test instead of being dereferenced.
    qint64 pending(int codeIt) {
        const auto b = vouchers::lotBalance(db(), 1, codeIt);
        return b ? b->pending() : -999;
    }

    // A damage of `chests` of lot 1 against purchase P1 (2 chests of 10.0 kg, 1.5 short, 100.00).
    vouchers::StockDamage damage(int chests = 2) {
        vouchers::StockDamage d;
        d.Vch = "D1";
        d.Vch_Date = QDate(2004, 6, 1);
        d.Category = 1;
        d.Con_Vch = "P1";
        d.Con_Vchno = 1;
        // The damage test expects 21.5 kg and 2150.00 for this line: 2 chests × 10.0 kg + 1.5 =
        // 21.5, and 21.5 × 100.00 = 2150.00.
        d.lines = {lineFor(db(), 1, chests, "1.5", "100.00")};
        return d;
    }

    vouchers::StockDamage consignedDamage(int chests = 2, const char* rate = "100.00") {
        vouchers::StockDamage d;
        d.Vch = "D2";
        d.Vch_Date = QDate(2004, 6, 2);
        // Category 0 against consignment C1 is the case the claim test relies on; damage() uses
        // category 1 against purchase P1.
        d.Category = 0;
        d.Con_Vch = "C1";
        d.Con_Vchno = 1;
        // With 2 chests the expected claim is (2 × 50.0 + 1.5) × 100.00 = 10150.00, and with 1
        // chest it is (50.0 + 1.5) × 100.00 = 5150.00.
        d.lines = {lineFor(db(), 5, chests, "1.5", rate)};
        return d;
    }

    // Sells 5 chests of lot 1 on bill "S1".
    void sellFive() {
        SalesBill b = bill("S1", QDate(2004, 5, 10), 2);
        b.lines = {lineFor(db(), 1, 5, "0", "12.00")};
        const auto r = vouchers::saveSalesBill(db(), login(), b, vouchers::SalesMode::Add);
        // ASSERT_TRUE only returns from this helper, so every caller checks HasFatalFailure right
        // after calling it.
        ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    }

    // A return of 3 chests of lot 1 (10.0 kg, 1.0 short, 12.00): 348.00.
    vouchers::SalesReturn salesReturn(int chests = 3) {
        vouchers::SalesReturn r = bill("R1", QDate(2004, 5, 20), 2);
        // Chl_No links the return to bill S1 from sellFive. The return falls in May, the same
        // month as the sale, which is why the tests look up the SR key for month 5.
        r.Chl_No = "S1";
        r.lines = {lineFor(db(), 1, chests, "1.0", "12.00")};
        return r;
    }

    // A return of 2 chests of lot 2 (20.0 kg, 0.5 short, 10.00 = 395.00) + 5.00: 400.00.
    vouchers::PurchaseReturn purchaseReturn(int chests = 2) {
        vouchers::PurchaseReturn r;
        r.Vch = "PR1";
        r.Vch_Date = QDate(2004, 7, 3);
        r.Code_Ac = kSupplier;
        r.Pr_Code = 16;
        r.Chl_No = "P1";
        // The return is dated in July and Pr_Code is 16, so its monthly total is the PR row of
        // account 16 for month 7.
        r.Chl_Date = QDate(2004, 4, 5);
        r.Oth_Desc[0] = "CARTAGE";
        r.Oth_Amt[0] = money("5.00");
        r.lines = {lineFor(db(), 2, chests, "0.5", "10.00")};
        return r;
    }

    // Snapshots the books plus every stock voucher, consignment status and stock balance table as
    // text, so a refused save can be checked to have changed nothing.
    QStringList everything() {
        QStringList out = snapshot(db());
        for (const char* q : {"SELECT * FROM Stok_Aduj", "SELECT * FROM Stok_Aduj_Detl",
                              "SELECT * FROM Sales_Return", "SELECT * FROM Sales_Return_Detl",
                              "SELECT * FROM Purchase_Return", "SELECT * FROM Purchase_Return_Detl",
                              "SELECT * FROM Consignment", "SELECT * FROM Con_Status_Detl",
                              "SELECT * FROM Stok_Bal ORDER BY Code_It"})
            for (const QSqlRecord& r : db().rows(q)) {
                QStringList fields;
                for (int i = 0; i < r.count(); ++i) fields << r.value(i).toString();
                out << fields.join("|");
            }
        return out;
    }

    // The ledger rows of consignment charges and returns as text, monthly rows at 0 and total
    // descriptions left out.
    QStringList ledgerRows() {
        // Builds text rows of the ledger types 1, 5 and 6 for comparing saved rows with a repost.
        // Monthly rows with a zero amount are left out.
        QStringList out;
        for (const QSqlRecord& r : db().rows(
                 "SELECT Type, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, Description, Amt, Sign, "
                 "Cr_Days, Bill_No, Bill_Date, P_Code, Key FROM Ledr_Data WHERE Co_Code = 1 "
                 "AND Type IN (1, 5, 6) AND NOT (Vch_No = 0 AND Amt = 0)")) {
            const bool total = data::toInt(r.value("Vch_No")) == 0;
            QStringList fields;
            for (int i = 0; i < r.count(); ++i) {
                QString v = r.isNull(i) ? "NULL" : r.value(i).toString();
                if (r.fieldName(i).compare("Description", Qt::CaseInsensitive) == 0 && total)
                    v = "(total)";
                // Dates go through data::toDate and are printed as ISO text, so the comparison
                // does not depend on the form the engine returns a date in.
                if (r.fieldName(i).contains("Date", Qt::CaseInsensitive))
                    v = r.isNull(i) ? "NULL" : data::toDate(r.value(i)).toString(Qt::ISODate);
                fields << v;
            }
            out << fields.join("|");
        }
        // Sorting makes the comparison independent of the order the rows come back in.
        std::sort(out.begin(), out.end());
        return out;
    }

    QString key(const char* letters, int account, int month) {
        // Monthly keys are built for the first of a 2004 month, which matches the vouchers here
        // because they all fall in 2004.
        return ledger::monthlyKey(letters, account, QDate(2004, month, 1));
    }
};

}  // namespace

// Adds, changes and deletes a damage of lot 1 and follows the lot's pending chests through each
// step.
TEST_P(StockVouchers, DamageOfAPurchasedLotTakesItsChestsOut) {
    const auto totals = vouchers::computeDamageTotals(damage());
    EXPECT_EQ(totals.netKg, money("21.5"));
    EXPECT_EQ(totals.amount, money("2150.00"));
    const auto r = vouchers::saveDamage(db(), login(), damage(), StockMode::Add);
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    // 20 pending less the 2 damaged chests leaves 18.
    EXPECT_EQ(pending(1), 18);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Ledr_Data"), 0);  // no ledger rows of its own

    auto changed = damage(5);
    changed.Vch_No = r.serial;
    ASSERT_TRUE(vouchers::saveDamage(db(), login(), changed, StockMode::Change).ok());
    // The change replaces the first line rather than adding to it: 20 − 5 = 15, not 18 − 5.
    EXPECT_EQ(pending(1), 15);
    const auto loaded = vouchers::loadDamage(db(), 1, "04-05", r.serial);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->lines.size(), 1u);
    EXPECT_EQ(loaded->lines[0].Pkg, 5);

    // An empty optional means the delete went through, after which all 20 chests are pending
    // again.
    EXPECT_FALSE(vouchers::deleteDamage(db(), login(), r.serial).has_value());
    EXPECT_EQ(pending(1), 20);
    EXPECT_TRUE(vouchers::checkStockBalance(db(), 1).empty());
}

// Halves go up whatever the whole part is: 1234.50 gives 1235 and 1235.50 gives 1236, where
// rounding to even would give 1234 for the first.
TEST_P(StockVouchers, VoucherAmountRoundsHalvesUpwards) {
    EXPECT_EQ(vouchers::wholeAmountHalfUp(money("1234.50")), money("1235"));
    EXPECT_EQ(vouchers::wholeAmountHalfUp(money("1235.50")), money("1236"));
    EXPECT_EQ(vouchers::wholeAmountHalfUp(money("1234.49")), money("1234"));
}

TEST_P(StockVouchers, DamageOfAConsignedLotIsAClaimOnTheConsignment) {
    const auto r = vouchers::saveDamage(db(), login(), consignedDamage(), StockMode::Add);
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    // 10 consigned chests less the 2 damaged leaves 8.
    EXPECT_EQ(pending(5), 8);
    auto claim = [&] {
        return Money::fromVariant(
            db().scalar("SELECT Claim FROM Consignment WHERE Co_Code = 1 AND Co_Year = '04-05' AND "
                        "Vch_No = 1"));
    };
    EXPECT_EQ(claim(), money("10150.00"));
    // count() returns the single value the query selects, so this checks that the claim account
    // stored on the consignment is 4, the account debited below.
    EXPECT_EQ(count(db(), "SELECT Cl_Codeac FROM Consignment WHERE Vch_No = 1"), 4);
    auto line1001 = [&] {
        // The claim is kept as a consignment status line numbered above 1000, apart from the
        // consignment's own lines.
        return db().rows(
            "SELECT Amount, Sign, Sign1, Code_Ac FROM Con_Status_Detl WHERE "
            "Co_Code = 1 AND Vch_No = 1 AND Sr_No > 1000");
    };
    ASSERT_EQ(line1001().size(), 1u);
    EXPECT_EQ(Money::fromVariant(line1001()[0].value("Amount")), money("10150.00"));
    EXPECT_EQ(line1001()[0].value("Sign").toString(), "A");
    EXPECT_EQ(line1001()[0].value("Sign1").toString(), "Y");
    // The claim is posted: the consignor credited, the claim account debited.
    EXPECT_EQ(count(db(),
                    "SELECT COUNT(*) FROM Ledr_Data WHERE Type = 1 AND Vch_No = 1 AND Code_Ac = ? "
                    "AND Sign = 1 AND Amt = ?",
                    {kConsignor, money("10150").toVariant()}),
              1);
    EXPECT_EQ(count(db(),
                    "SELECT COUNT(*) FROM Ledr_Data WHERE Type = 1 AND Vch_No = 1 AND Code_Ac = 4 "
                    "AND Sign = -1 AND Amt = ?",
                    {money("10150").toVariant()}),
              1);
    // The consignor's credit and the claim account's debit of 10150 leave the ledger balance at
    // zero.
    EXPECT_EQ(ledgerBalance(db()), Money());

    // Saved again: one line 1001 with the latest amount.
    auto again = consignedDamage(1);
    again.Vch_No = r.serial;
    ASSERT_TRUE(vouchers::saveDamage(db(), login(), again, StockMode::Change).ok());
    ASSERT_EQ(line1001().size(), 1u);
    EXPECT_EQ(Money::fromVariant(line1001()[0].value("Amount")), money("5150.00"));
    EXPECT_EQ(claim(), money("5150.00"));
    EXPECT_EQ(pending(5), 9);
    EXPECT_EQ(ledgerBalance(db()), Money());

    // The ledger rebuild gives back the same claim rows.
    const QStringList saved = ledgerRows();
    ASSERT_TRUE(ledger::repostLedger(db(), 1).ok);
    EXPECT_EQ(ledgerRows().join("\n").toStdString(), saved.join("\n").toStdString());

    // Once an account sale closed the consignment, the damage stays.
    db().exec("UPDATE Con_Status SET Ac_No = 'AS1' WHERE Co_Code = 1 AND Vch_No = 1");
    const auto refused = vouchers::deleteDamage(db(), login(), r.serial);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->message, "You Can`t Delete This Record");
    EXPECT_EQ(pending(5), 9);
}

TEST_P(StockVouchers, SalesReturnCreditsThePartyAndBringsTheChestsBack) {
    sellFive();
    if (HasFatalFailure()) return;
    // Selling 5 of lot 1's 20 chests leaves 15.
    EXPECT_EQ(pending(1), 15);
    const auto r = vouchers::saveSalesReturn(db(), login(), salesReturn(), StockMode::Add);
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    // The 3 returned chests come back: 15 + 3 = 18.
    EXPECT_EQ(pending(1), 18);
    const auto party = db().rows(
        "SELECT Amt, Sign, P_Code, Bill_No FROM Ledr_Data WHERE Type = 6 AND Vch_No = ? AND "
        "Code_Ac = ?",
        {r.serial, kParty});
    ASSERT_EQ(party.size(), 1u);
    EXPECT_EQ(Money::fromVariant(party[0].value("Amt")), money("348"));
    EXPECT_EQ(data::toInt(party[0].value("Sign")), 1);
    EXPECT_EQ(data::text(party[0].value("Bill_No")), "S1");
    // The return posts a May SR total of 348 with sign -1 on the sales account, the opposite of
    // the party row's sign 1.
    const TotalRow sr = totalRow(db(), key("SR", kSalesAccount, 5));
    ASSERT_TRUE(sr.found);
    EXPECT_EQ(sr.Amt, money("348"));
    EXPECT_EQ(sr.Sign, -1);
    EXPECT_EQ(sr.Type, 6);
    EXPECT_EQ(ledgerBalance(db()), Money());
    // The sales bills' "SD" rows are not touched.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Ledr_Data WHERE Type = 6 AND Key LIKE 'SD%'"), 0);
}

TEST_P(StockVouchers, SalesReturnWithBrokerAndChargesBalancesAndMatchesTheRebuild) {
    sellFive();
    if (HasFatalFailure()) return;
    auto ret = salesReturn();
    ret.BK_Code = kBroker;
    ret.Bk_Prc = money("0.50");  // 29.0 kg: 14.50
    ret.Disc_Prc = money("2");
    ret.Oth_Chg2 = money("-0.37");
    const auto r = vouchers::saveSalesReturn(db(), login(), ret, StockMode::Add);
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    // The ledger must stay balanced with brokerage, a 2 percent discount and a negative other
    // charge of -0.37 all on the return.
    EXPECT_EQ(ledgerBalance(db()), Money());
    const auto broker = db().rows(
        "SELECT Amt, Sign, P_Code FROM Ledr_Data WHERE Type = 6 AND Vch_No = ? AND Code_Ac = ?",
        {r.serial, kBroker});
    ASSERT_EQ(broker.size(), 1u);
    EXPECT_EQ(Money::fromVariant(broker[0].value("Amt")), money("14.50"));
    EXPECT_EQ(data::toInt(broker[0].value("Sign")), -1);
    // The broker row carries account 14 as P_Code, the same account whose RC monthly row is
    // checked next.
    EXPECT_EQ(data::toInt(broker[0].value("P_Code")), 14);
    // The brokerage account is credited on its "RC" row where the broker is debited.
    const TotalRow rc = totalRow(db(), key("RC", 14, 5));
    ASSERT_TRUE(rc.found);
    EXPECT_EQ(rc.Amt, money("14.50"));
    EXPECT_EQ(rc.Sign, 1);

    // Re-saving leaves one broker row and the same totals.
    auto again = ret;
    // Bill_No holds the serial of the saved return, so the save below changes it rather than
    // adding a second one.
    again.Bill_No = r.serial;
    ASSERT_TRUE(vouchers::saveSalesReturn(db(), login(), again, StockMode::Change).ok());
    EXPECT_EQ(
        count(db(), "SELECT COUNT(*) FROM Ledr_Data WHERE Type = 6 AND Code_Ac = ?", {kBroker}), 1);
    EXPECT_EQ(totalRow(db(), key("RC", 14, 5)).Amt, money("14.50"));
    EXPECT_EQ(ledgerBalance(db()), Money());

    const QStringList saved = ledgerRows();
    ASSERT_TRUE(ledger::repostLedger(db(), 1).ok);
    EXPECT_EQ(ledgerRows().join("\n").toStdString(), saved.join("\n").toStdString());

    // Deleting the month's only return keeps its rows at 0.
    ASSERT_FALSE(vouchers::deleteSalesReturn(db(), login(), r.serial).has_value());
    // The SR and RC rows for May stay found with amount zero after the delete instead of being
    // removed.
    EXPECT_TRUE(totalRow(db(), key("SR", kSalesAccount, 5)).found);
    EXPECT_EQ(totalRow(db(), key("SR", kSalesAccount, 5)).Amt, Money());
    EXPECT_EQ(totalRow(db(), key("RC", 14, 5)).Amt, Money());
    // Deleting the return takes its 3 chests out again, back to the 15 left after the sale.
    EXPECT_EQ(pending(1), 15);
    EXPECT_EQ(ledgerBalance(db()), Money());
}

TEST_P(StockVouchers, SalesReturnCannotBeCutBelowWhatWentOutAgain) {
    sellFive();
    if (HasFatalFailure()) return;
    const auto r = vouchers::saveSalesReturn(db(), login(), salesReturn(), StockMode::Add);
    ASSERT_TRUE(r.ok());
    // Every chest of the lot sold again: 18.
    SalesBill b = bill("S2", QDate(2004, 6, 10), 2);
    b.lines = {lineFor(db(), 1, 18, "0", "12.00")};
    ASSERT_TRUE(vouchers::saveSalesBill(db(), login(), b, vouchers::SalesMode::Add).ok());
    // Before the sale the lot had 15 + 3 = 18 pending chests; selling all 18 leaves none.
    EXPECT_EQ(pending(1), 0);
    const QStringList before = everything();

    // Cutting the return to 1 chest would leave 0 − 2 = −2 pending, so the save is refused with 3
    // as the least allowed.
    auto fewer = salesReturn(1);
    fewer.Bill_No = r.serial;
    const auto refused = vouchers::saveSalesReturn(db(), login(), fewer, StockMode::Change);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error->message,
              "Lot ABC-BOP-INV1-10.0: Chests Already Sold, Pkg Cannot Be Less Than 3");
    // The refused change must leave every stock table, status row and balance as the snapshot had
    // them.
    EXPECT_EQ(everything(), before);

    // A delete would take out all 3 returned chests, so it is refused too, also naming the lot.
    const auto notDeleted = vouchers::deleteSalesReturn(db(), login(), r.serial);
    ASSERT_TRUE(notDeleted.has_value());
    EXPECT_TRUE(notDeleted->message.startsWith("Lot ABC-BOP-INV1-10.0: "));
    EXPECT_EQ(everything(), before);
    // After both refusals no lot of company 1 is below zero.
    EXPECT_TRUE(vouchers::lotsBelowZero(db(), 1).empty());
}

TEST_P(StockVouchers, PurchaseReturnDebitsTheSupplierOnItsOwnAccount) {
    const auto r = vouchers::savePurchaseReturn(db(), login(), purchaseReturn(), StockMode::Add);
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    // 8 pending chests of lot 2 less the 2 returned leaves 6.
    EXPECT_EQ(pending(2), 6);
    const auto supplier = db().rows(
        "SELECT Amt, Sign, P_Code FROM Ledr_Data WHERE Type = 5 AND Vch_No = ?", {r.serial});
    ASSERT_EQ(supplier.size(), 1u);
    EXPECT_EQ(Money::fromVariant(supplier[0].value("Amt")), money("400"));
    EXPECT_EQ(data::toInt(supplier[0].value("Sign")), -1);
    // The supplier is debited 400 (sign -1) and the PR total of account 16 for July is credited
    // the same 400.
    EXPECT_EQ(totalRow(db(), key("PR", 16, 7)).Amt, money("400"));
    EXPECT_EQ(totalRow(db(), key("PR", 16, 7)).Sign, 1);
    EXPECT_EQ(ledgerBalance(db()), Money());
    // count() returns the single stored value, so this checks that the return kept Pr_Code 16.
    EXPECT_EQ(count(db(), "SELECT Pr_Code FROM Purchase_Return WHERE Vch_No = ?", {r.serial}), 16);

    // Change to another account and month: the stored row loses it (kept at 0).
    auto moved = purchaseReturn(3);
    moved.Vch_No = r.serial;
    moved.Pr_Code = kOtherSalesAccount;
    moved.Vch_Date = QDate(2004, 8, 1);
    ASSERT_TRUE(vouchers::savePurchaseReturn(db(), login(), moved, StockMode::Change).ok());
    EXPECT_TRUE(totalRow(db(), key("PR", 16, 7)).found);
    EXPECT_EQ(totalRow(db(), key("PR", 16, 7)).Amt, Money());
    // Three chests give (3 × 20.0 − 0.5) × 10.00 + 5.00 = 600.00 on the August row of the new
    // account, and pending is 8 − 3 = 5.
    EXPECT_EQ(totalRow(db(), key("PR", kOtherSalesAccount, 8)).Amt, money("600"));
    EXPECT_EQ(pending(2), 5);
    EXPECT_EQ(ledgerBalance(db()), Money());

    const QStringList saved = ledgerRows();
    ASSERT_TRUE(ledger::repostLedger(db(), 1).ok);
    EXPECT_EQ(ledgerRows().join("\n").toStdString(), saved.join("\n").toStdString());

    ASSERT_FALSE(vouchers::deletePurchaseReturn(db(), login(), r.serial).has_value());
    EXPECT_EQ(totalRow(db(), key("PR", kOtherSalesAccount, 8)).Amt, Money());
    // After the delete the August row is kept at zero and all 8 chests of lot 2 are pending again.
    EXPECT_EQ(pending(2), 8);
    EXPECT_EQ(ledgerBalance(db()), Money());
}

TEST_P(StockVouchers, RefusedVouchersChangeNothing) {
    sellFive();
    if (HasFatalFailure()) return;
    // After the 5-chest sale and this 1-chest return, lot 1 has 16 pending and 4 chests still
    // sold. Those are the limits named in the first and sixth messages below.
    ASSERT_TRUE(vouchers::saveSalesReturn(db(), login(), salesReturn(1), StockMode::Add).ok());
    // Each case below is compared with this one snapshot, so every refusal must leave the tables
    // exactly as the accepted return left them.
    const QStringList before = everything();
    const struct {
        const char* name;
        std::function<vouchers::StockSaveResult()> save;
        const char* message;
        const char* field;
    } cases[] = {
        {"damage of more chests than pending",
         [&] { return vouchers::saveDamage(db(), login(), damage(17), StockMode::Add); },
         "Lot ABC-BOP-INV1-10.0: Pkg Cannot Be More Than Pending (16)", "Pkg"},
        {"damage of a lot not on the source",
         [&] {
             auto d = damage();
             d.lines = {lineFor(db(), 5, 1, "0", "1.00")};
             return vouchers::saveDamage(db(), login(), d, StockMode::Add);
         },
         "Item Not Found In Pending Items", "Item Code"},
        {"damage outside the year",
         [&] {
             auto d = damage();
             d.Vch_Date = QDate(2005, 4, 1);
             return vouchers::saveDamage(db(), login(), d, StockMode::Add);
         },
         "Voucher Date Must Be Within The Year 01-04-2004 To 31-03-2005", "dtp_Vch_Date"},
        {"damage without lines",
         [&] {
             auto d = damage();
             d.lines.clear();
             return vouchers::saveDamage(db(), login(), d, StockMode::Add);
         },
         " Atleast one Item must be entered ", "Item Code"},
        {"damage against a missing voucher",
         [&] {
             auto d = damage();
             d.Con_Vchno = 9;
             return vouchers::saveDamage(db(), login(), d, StockMode::Add);
         },
         "Tran No Not Found", "txt_Con"},
        {"sales return of more than sold",
         [&] { return vouchers::saveSalesReturn(db(), login(), salesReturn(5), StockMode::Add); },
         "Lot ABC-BOP-INV1-10.0: Pkg Cannot Be More Than Sold (4)", "Pkg"},
        {"sales return against a missing bill",
         [&] {
             auto r = salesReturn();
             r.Chl_No = "S9";
             return vouchers::saveSalesReturn(db(), login(), r, StockMode::Add);
         },
         "Sales Bill Not Found", "txt_Chl_No"},
        {"sales return numbered twice",
         [&] { return vouchers::saveSalesReturn(db(), login(), salesReturn(1), StockMode::Add); },
         "Duplicate Entry", "txt_Vch"},
        {"sales return without a party",
         [&] {
             auto r = salesReturn();
             r.Code_Ac = 0;
             return vouchers::saveSalesReturn(db(), login(), r, StockMode::Add);
         },
         "Account Code cannot Be Empty", "Txt_Ac_Code"},
        {"purchase return of more chests than pending",
         [&] {
             return vouchers::savePurchaseReturn(db(), login(), purchaseReturn(9), StockMode::Add);
         },
         "Lot ABC-BOP-INV2-20.0: Pkg Cannot Be More Than Pending (8)", "Pkg"},
        {"purchase return of a consigned lot",
         [&] {
             auto r = purchaseReturn();
             r.lines = {lineFor(db(), 5, 1, "0", "1.00")};
             return vouchers::savePurchaseReturn(db(), login(), r, StockMode::Add);
         },
         "Item Not Found In Pending Items", "Item Code"},
        {"purchase return against a missing purchase",
         [&] {
             auto r = purchaseReturn();
             r.Chl_No = "P9";
             return vouchers::savePurchaseReturn(db(), login(), r, StockMode::Add);
         },
         "Purchase Voucher Not Found", "txt_Chl_No"},
        {"purchase return to a buyer",
         [&] {
             auto r = purchaseReturn();
             r.Code_Ac = kParty;
             return vouchers::savePurchaseReturn(db(), login(), r, StockMode::Add);
         },
         "Party Is Not A Purchase Party", "Txt_Ac_Code"},
        {"purchase return outside the year",
         [&] {
             auto r = purchaseReturn();
             r.Vch_Date = QDate(2004, 3, 31);
             return vouchers::savePurchaseReturn(db(), login(), r, StockMode::Add);
         },
         "Voucher Date Must Be Within The Year 01-04-2004 To 31-03-2005", "dtp_Vch_Date"},
        {"purchase return without an account",
         [&] {
             auto r = purchaseReturn();
             r.Pr_Code = 0;
             return vouchers::savePurchaseReturn(db(), login(), r, StockMode::Add);
         },
         "Pu.Rt. Code cannot Be Empty", "Txt_Pr_Code"},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the case name to any failure inside the loop.
        SCOPED_TRACE(c.name);
        const auto r = c.save();
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error->message, c.message);
        EXPECT_EQ(r.error->field, c.field);
        // Besides the message and the form field it names, each refused save must leave the tables
        // unchanged.
        EXPECT_EQ(everything(), before);
    }
}

QUILL_ON_BOTH_ENGINES(StockVouchers);

namespace {
// Runs without seeded books; its one test fills the database with the generator.
class StockOnGeneratedBooks : public test::EngineTest {};
}  // namespace

TEST_P(StockOnGeneratedBooks, EveryLotReconcilesWithEveryVoucherKind) {
    vouchers::GeneratorOptions options;
    options.vouchersPerCompany = 60;
    options.seed = 7;
    options.stockVouchersPerCompany = 4;
    // With 4 stock vouchers per company, the counts below expect 4 of each of the three stock
    // voucher kinds in the one company generated.
    const auto summary = vouchers::generateTradingHouse(db(), options);
    ASSERT_EQ(summary.companies.size(), 1u);
    const auto& c = summary.companies.front();
    EXPECT_EQ(c.damages, 4);
    EXPECT_EQ(c.salesReturns, 4);
    EXPECT_EQ(c.purchaseReturns, 4);
    for (const char* table : {"Purchase_Detl", "Sales_Detl", "Stok_Aduj_Detl", "Sales_Return_Detl",
                              "Purchase_Return_Detl"})
        EXPECT_GT(count(db(), QString("SELECT COUNT(*) FROM %1").arg(table)), 0) << table;

    // For every lot: chests in - out (sales - returns + damage + purchase returns + carried
    // forward) = pending >= 0.
    const auto rows = db().rows(
        "SELECT i.Code_It, p.Tot_Qty - p.Tot_Sal_Qty AS Pending, "
        "COALESCE((SELECT SUM(Chest_Qty) FROM Purchase_Detl d WHERE d.Co_Code = i.Co_Code AND "
        "d.Code_It = i.Code_It), 0) "
        "+ COALESCE((SELECT SUM(Chest_Qty) FROM Consignment_Detl d WHERE d.Co_Code = i.Co_Code "
        "AND d.Code_It = i.Code_It), 0) "
        "- COALESCE((SELECT SUM(Chest_Qty) FROM Cons_Detl_Part d WHERE d.Co_Code = i.Co_Code "
        "AND d.Code_It = i.Code_It), 0) "
        "- COALESCE((SELECT SUM(Chest_Qty) FROM Sales_Detl d WHERE d.Co_Code = i.Co_Code AND "
        "d.Code_It = i.Code_It), 0) "
        "+ COALESCE((SELECT SUM(Chest_Qty) FROM Sales_Return_Detl d WHERE d.Co_Code = i.Co_Code "
        "AND d.Code_It = i.Code_It), 0) "
        "- COALESCE((SELECT SUM(Chest_Qty) FROM Stok_Aduj_Detl d WHERE d.Co_Code = i.Co_Code AND "
        "d.Code_It = i.Code_It), 0) "
        "- COALESCE((SELECT SUM(Chest_Qty) FROM Purchase_Return_Detl d WHERE d.Co_Code = "
        "i.Co_Code AND d.Code_It = i.Code_It), 0) AS Counted "
        "FROM Item_Mast i JOIN Pending_Item p ON p.Co_Code = i.Co_Code AND p.Code_It = i.Code_It "
        "WHERE i.Co_Code = ?",
        {c.Co_Code});
    // The inner join with Pending_Item must drop no item, so every item of the company needs a
    // pending row.
    EXPECT_EQ(qint64(rows.size()),
              count(db(), "SELECT COUNT(*) FROM Item_Mast WHERE Co_Code = ?", {c.Co_Code}));
    // The reconciliation covers consigned lots only if the generator made at least one
    // consignment.
    EXPECT_GT(c.consignments, 0);
    for (const QSqlRecord& r : rows) {
        // For each lot, the pending count from Pending_Item must equal the chests summed from
        // every detail table, and it must not be negative.
        EXPECT_EQ(data::toInt(r.value("Pending")), data::toInt(r.value("Counted")))
            << data::toInt(r.value("Code_It"));
        EXPECT_GE(data::toInt(r.value("Pending")), 0);
    }
    // Both balance checks of the stock module must also find nothing, and the ledger must be
    // balanced after all the generated vouchers.
    EXPECT_TRUE(vouchers::lotsBelowZero(db(), c.Co_Code).empty());
    EXPECT_TRUE(vouchers::checkStockBalance(db(), c.Co_Code).empty());
    EXPECT_EQ(ledgerBalance(db()), Money());
}

QUILL_ON_BOTH_ENGINES(StockOnGeneratedBooks);
