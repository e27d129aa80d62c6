/*
 * Checks that sales bills leave the ledger balanced when they are added, changed and deleted, on
 * each engine that QUILL_ON_BOTH_ENGINES sets up. Each test builds a bill with the fixture's
 * bill() and lineFor(), saves it through vouchers::saveSalesBill, and then reads Ledr_Data
 * directly. The first test takes a table of bill shapes through add and change, then deletes every
 * bill of 04-05 and expects an empty ledger. The others pin single postings: discount and
 * brokerage accounts, reversal after a charge parameter moves, a monthly row's date, and a missing
 * brokerage date.
 */
#include <gtest/gtest.h>

#include <functional>

#include "sales_fixture.h"
#include "vouchers/sales_postings.h"
#include "vouchers/sales_store.h"

using namespace quill;
using namespace quill::test::sales;
using data::Money;
using vouchers::SalesBill;
using vouchers::SalesMode;

// Every bill posts equal debits and credits: its party, broker and consignor rows and its
// share of the monthly total rows add up to 0 as sum(Sign x Amt), and no row holds a
// negative amount.
namespace {

// Seeds the masters and three lots of 500 chests each: purchased lots 1 and 2 (categories 2 and 3)
// and consigned lot 10.
class SalesBalance : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        seedMasters(db());
        addPurchasedLot(db(), 1, "ABC-BOP-INV1-10.0", "10.0", 500, 2);
        addPurchasedLot(db(), 2, "ABC-BOP-INV2-23.5", "23.5", 500, 3);
        addConsignedLot(db(), 10, "VAL-CTC-CN10-20.0", "20.0", 500);
    }

    // Runs after every save and delete. sum(Sign x Amt) over all rows must be zero and every Amt
    // non-negative, so direction is carried by Sign alone; `what` names the step and shape in a
    // failure.
    void expectBalanced(const std::string& what) {
        EXPECT_EQ(ledgerBalance(db()), Money()) << what;
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Ledr_Data WHERE Amt < 0"), 0) << what;
    }
};

struct Shape {
    const char* name;
    std::function<void(SalesBill&)> apply;
};

}  // namespace

TEST_P(SalesBalance, BillsOfEveryShapeBalance) {
    const Shape shapes[] = {
        {"plain", [](SalesBill&) {}},
        {"discount", [](SalesBill& b) { b.Disc_Prc = money("2.5"); }},
        {"discount below other charges",
         [](SalesBill& b) {
             b.Disc_Prc = money("1");
             b.Oth_Chg1 = money("150");
         }},
        {"brokerage PKG",
         [](SalesBill& b) {
             b.BK_Code = kBroker;
             b.Brkg_Amt = "PKG";
             b.Bk_Prc = money("0.50");
             b.Bk_Date = b.Bill_Date;
         }},
        {"brokerage AMT",
         [](SalesBill& b) {
             b.BK_Code = kBroker;
             b.Brkg_Amt = "AMT";
             b.Bk_Prc = money("1.25");
             b.Bk_Date = b.Bill_Date;
         }},
        {"C.S.T.",
         [](SalesBill& b) {
             b.Category = 3;
             b.CST_Prc = money("3");
             b.Del_Per = money("2.75");
         }},
        {"sales tax and surcharge",
         [](SalesBill& b) {
             b.ST_Prc = money("4");
             b.Sur_Prc = money("10");
         }},
        {"negative add/less", [](SalesBill& b) { b.Oth_Chg2 = money("-37.45"); }},
        {"rounded up", [](SalesBill& b) { b.Oth_Chg2 = money("0.61"); }},
        {"rounded down", [](SalesBill& b) { b.Oth_Chg2 = money("0.39"); }},
        {"consigned lots",
         [this](SalesBill& b) {
             b.Category = 0;
             b.ST_Prc = money("4");
             b.Sur_Prc = money("10");
             // Replaces the default purchased lines with two lines of consigned lot 10 (3 and 2
             // chests, shorts 0.5 and -0.3); this lambda captures `this` because lineFor needs
             // db().
             b.lines = {lineFor(db(), 10, 3, "0.5", "31.17"),
                        lineFor(db(), 10, 2, "-0.3", "29.99")};
         }},
        {"everything",
         [](SalesBill& b) {
             b.Disc_Prc = money("3");
             b.Del_Per = money("1.10");
             b.Oth_Chg1 = money("12.5");
             b.ST_Prc = money("12.5");
             b.Sur_Prc = money("15");
             b.Oth_Chg2 = money("-3.33");
             b.BK_Code = kBroker;
             b.Brkg_Amt = "AMT";
             b.Bk_Prc = money("0.75");
             b.Bk_Date = b.Bill_Date;
         }},
    };

    int n = 0;
    for (const Shape& shape : shapes) {
        ++n;
        // Each shape gets a distinct number and a date inside 04-05: n runs 1 to 12, the month is
        // 4 + n % 6 and the day is 3 + n. For n = 7 the number is "0007" and the date is 10 May
        // 2004; n = 6 and 12 fall in April.
        SalesBill b =
            bill(QString("%1").arg(n, 4, 10, QChar('0')), QDate(2004, 4 + n % 6, 3 + n), 2);
        // Every shape starts from 7 chests of lot 1 (short 1.3) and 3 of lot 2; apply runs
        // afterwards, so a shape may replace these lines.
        b.lines = {lineFor(db(), 1, 7, "1.3", "41.37"), lineFor(db(), 2, 3, "0", "38.05")};
        shape.apply(b);
        const auto r = vouchers::saveSalesBill(db(), login(), b, SalesMode::Add);
        // gtest evaluates the streamed message only when the assertion fails, so r.error is
        // dereferenced only after ok() returned false.
        ASSERT_TRUE(r.ok()) << shape.name << ": " << r.error->message.toStdString();
        expectBalanced(std::string("add ") + shape.name);

        // The bill's own share: its parts, party, broker and consignor rows.
        const auto parts = vouchers::salesBillParts(r.saved, vouchers::readSalesParameters(db()));
        // Starts from the negated Tot_Amt, adds each part that salesBillParts derives from the
        // saved bill and the current parameters, and adds Bk_Amt when brokerIsPosted; the test
        // expects the sum to be zero.
        Money share = r.saved.Tot_Amt.isNegative() ? r.saved.Tot_Amt.abs() : -r.saved.Tot_Amt;
        for (const auto& p : parts) share += p.amount;
        if (vouchers::brokerIsPosted(r.saved)) share += r.saved.Bk_Amt;
        EXPECT_EQ(share, Money()) << shape.name;

        // Changed to another month, rate and chests.
        SalesBill changed = b;
        changed.Bill_No = r.saved.Bill_No;
        // The change lands in January to March 2005 (month 1 + n % 3), a different month from the
        // add, and still before the year closes on 31 March 2005.
        changed.Bill_Date = QDate(2005, 1 + n % 3, 10);
        // Bk_Date follows the new bill date only when the shape set a broker; otherwise it stays
        // empty.
        changed.Bk_Date = changed.BK_Code ? changed.Bill_Date : QDate();
        changed.lines[0].Pkg += 1;
        changed.lines[0].Rate += money("0.07");
        const auto c = vouchers::saveSalesBill(db(), login(), changed, SalesMode::Change);
        ASSERT_TRUE(c.ok()) << shape.name << ": " << c.error->message.toStdString();
        expectBalanced(std::string("change ") + shape.name);
    }

    // Deletes every bill listSalesBills returns for (1, "04-05") and checks the balance after
    // each; deleteSalesBill returns a value only when it refuses. The ledger must end with no rows
    // at all.
    for (const auto& entry : vouchers::listSalesBills(db(), 1, "04-05")) {
        ASSERT_FALSE(vouchers::deleteSalesBill(db(), login(), entry.Bill_No).has_value());
        expectBalanced("delete " + entry.Vch.toStdString());
    }
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Ledr_Data"), 0);
}

TEST_P(SalesBalance, ADiscountAndABrokerageAreDebits) {
    // 10 x 10.0 kg at 10.00 = 1000.00; 5 % less 50.00; no other charges: the discount
    // account is debited 50.00. Brokerage PKG 1.00 on 100.0 kg = 100.00: broker credited,
    // brokerage account debited.
    SalesBill b = bill("0001", QDate(2004, 7, 1), 1);
    b.lines = {lineFor(db(), 1, 10, "0", "10.00")};
    b.Disc_Prc = money("5");
    b.BK_Code = kBroker;
    b.Brkg_Amt = "PKG";
    b.Bk_Prc = money("1");
    b.Bk_Date = b.Bill_Date;
    const auto r = vouchers::saveSalesBill(db(), login(), b, SalesMode::Add);
    ASSERT_TRUE(r.ok());
    // Returns sum(Sign x Amt) for one account; the expectations read it as negative for a debit
    // and positive for a credit.
    const auto debit = [&](int account) {
        return Money::fromVariant(db().scalar(
            "SELECT CAST(SUM(Sign * Amt) AS BIGINT) FROM Ledr_Data WHERE Code_Ac = ?", {account}));
    };
    // Worked: -50.00 discount, -100.00 brokerage, +100.00 broker, -950.00 party and +1000.00 sales
    // add up to zero.
    EXPECT_EQ(debit(12).toString(2), "-50.00");
    EXPECT_EQ(debit(14).toString(2), "-100.00");
    EXPECT_EQ(debit(kBroker).toString(2), "100.00");
    EXPECT_EQ(debit(kParty).toString(2), "-950.00");
    EXPECT_EQ(debit(kSalesAccount).toString(2), "1000.00");
    expectBalanced("discount and brokerage");
}

TEST_P(SalesBalance, ChangeAndDeleteReverseFromTheAccountsTheBillWasPostedTo) {
    SalesBill b = bill("0001", QDate(2004, 7, 1), 1);
    b.lines = {lineFor(db(), 1, 10, "0", "10.00")};
    b.Oth_Chg1 = money("21.50");
    const auto r = vouchers::saveSalesBill(db(), login(), b, SalesMode::Add);
    ASSERT_TRUE(r.ok());
    const qint64 before = r.saved.Parm_Ac[6];
    ASSERT_NE(before, 0);
    // Parameter 6 (other charges) moves to another account after the bill was posted.
    db().exec("UPDATE Parm_Parm SET Code_Ac = ? WHERE Code = 6", {kOtherSalesAccount});

    SalesBill changed = b;
    changed.Bill_No = r.saved.Bill_No;
    changed.lines[0].Rate = money("11.00");
    const auto c = vouchers::saveSalesBill(db(), login(), changed, SalesMode::Change);
    ASSERT_TRUE(c.ok()) << c.error->message.toStdString();
    expectBalanced("change after the parameters moved");
    EXPECT_EQ(c.saved.Parm_Ac[6], kOtherSalesAccount);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Ledr_Data WHERE Code_Ac = ?", {before}), 0);
    EXPECT_EQ(count(db(), "SELECT Ac_Parm6 FROM Sales WHERE Bill_No = ?", {c.saved.Bill_No}),
              kOtherSalesAccount);

    // Parm_Parm points back at the old account, yet the delete still clears the rows on
    // kOtherSalesAccount, so it reverses from the accounts the bill was last saved with.
    db().exec("UPDATE Parm_Parm SET Code_Ac = ? WHERE Code = 6", {before});
    ASSERT_FALSE(vouchers::deleteSalesBill(db(), login(), c.saved.Bill_No).has_value());
    expectBalanced("delete after the parameters moved back");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Ledr_Data"), 0);
}

TEST_P(SalesBalance, AMonthlyRowKeepsTheLatestDateOfTheBillsItHolds) {
    SalesBill early = bill("0001", QDate(2004, 7, 5), 1);
    early.lines = {lineFor(db(), 1, 2, "0", "10.00")};
    SalesBill late = bill("0002", QDate(2004, 7, 20), 1);
    late.lines = {lineFor(db(), 1, 3, "0", "10.00")};
    ASSERT_TRUE(vouchers::saveSalesBill(db(), login(), early, SalesMode::Add).ok());
    const auto r = vouchers::saveSalesBill(db(), login(), late, SalesMode::Add);
    ASSERT_TRUE(r.ok());
    const QString july = "SL0017072004";
    EXPECT_EQ(totalRow(db(), july).Vch_Date, QDate(2004, 7, 20));

    // The late bill moves to August: July's row now holds only the early bill.
    SalesBill moved = late;
    moved.Bill_No = r.saved.Bill_No;
    // Moving the later bill out of July must pull July's row date back to the remaining bill's 5
    // July, not keep the latest date it once held.
    moved.Bill_Date = QDate(2004, 8, 2);
    moved.Chl_Date = moved.Bill_Date;
    ASSERT_TRUE(vouchers::saveSalesBill(db(), login(), moved, SalesMode::Change).ok());
    EXPECT_EQ(totalRow(db(), july).Vch_Date, QDate(2004, 7, 5));
    EXPECT_EQ(totalRow(db(), july).Amt, money("200.00"));  // 2 x 10.0 kg at 10.00
    EXPECT_EQ(totalRow(db(), "SL0017082004").Vch_Date, QDate(2004, 8, 2));
    expectBalanced("moved to another month");
}

TEST_P(SalesBalance, ABrokerageWithoutADateIsPostedOnTheBillDate) {
    SalesBill b = bill("0001", QDate(2004, 7, 1), 1);
    b.lines = {lineFor(db(), 1, 10, "0", "10.00")};
    b.BK_Code = kBroker;
    b.Brkg_Amt = "PKG";
    b.Bk_Prc = money("1");
    const auto r = vouchers::saveSalesBill(db(), login(), b, SalesMode::Add);
    ASSERT_TRUE(r.ok());
    // bill() never sets Bk_Date; the test expects the save to fill in the bill date and to work
    // out 10 chests x 10.0 kg x 1.00 = 100.00.
    EXPECT_EQ(r.saved.Bk_Date, b.Bill_Date);
    EXPECT_EQ(r.saved.Bk_Amt, money("100.00"));
    // SUM(Amt) is cast to BIGINT and compared with raw(), so Amt is stored in Money's raw units.
    EXPECT_EQ(
        count(db(), "SELECT CAST(SUM(Amt) AS BIGINT) FROM Ledr_Data WHERE Code_Ac = ?", {kBroker}),
        money("100.00").raw());
    expectBalanced("brokerage without a date");
}

QUILL_ON_BOTH_ENGINES(SalesBalance);
