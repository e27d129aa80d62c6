/*
 * Exercises saveSalesBill and deleteSalesBill end to end against a seeded database. The tests look
 * at the stored bill and its lines, the party and broker ledger rows, and the monthly total rows
 * keyed by letters, account and month. The fixture seeds masters and two purchased lots of 20 and
 * 8 chests. sampleBill builds a fully worked bill, figured out in its comment, and most tests
 * change one field of it. Refusal tests compare database snapshots taken before and after, so a
 * refused save or a failing database must leave everything as it was. Other tests cover Change
 * mode, clashing serials and voucher numbers, brokerage bases and rollback.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/input_ranges.h"
#include "ledger/monthly_totals.h"
#include "sales_fixture.h"
#include "vouchers/sales_pending.h"
#include "vouchers/sales_store.h"

using namespace quill;
using namespace quill::test::sales;
using data::Money;
using vouchers::SalesBill;
using vouchers::SalesMode;

namespace {

class SalesSave : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        seedMasters(db());
        addPurchasedLot(db(), 1, "ABC-BOP-INV1-10.0", "10.0", 20, 2);
        addPurchasedLot(db(), 2, "ABC-BOP-INV2-25.0", "25.0", 8, 2);
    }

    // An "O.G.S" bill of 10 May 2004: 3 chests of 10.0 kg, 1.0 short, at 12.00 = 348.00;
    // 2 % less 6.96, delivery 1.00 x 3, other charges 5.00, sales tax 4 % 13.96, surcharge
    // 10 % 1.40, add/less -0.25: 364.15, round-off -0.15, total 364.00; brokerage PKG 0.50 on
    // 29.0 kg = 14.50.
    SalesBill sampleBill(const QString& vch = "0001", QDate date = QDate(2004, 5, 10)) {
        // Category 2 with a sales-tax percentage given: the C.S.T. percentage set below is stored
        // as 0.00 once saved.
        SalesBill b = bill(vch, date, 2);
        b.lines = {lineFor(db(), 1, 3, "1.0", "12.00")};
        b.Disc_Prc = money("2");
        b.Del_Per = money("1");
        b.Oth_Chg1 = money("5");
        b.ST_Prc = money("4");
        b.CST_Prc = money("3");
        b.Sur_Prc = money("10");
        b.Oth_Chg2 = money("-0.25");
        b.BK_Code = kBroker;
        b.Bk_Prc = money("0.50");
        b.Brkg_Amt = "PKG";
        // The brokerage date matches the bill's, so the broker's monthly row lands in the bill's
        // month.
        b.Bk_Date = date;
        return b;
    }

    // proposedVch is the number the window offered. When Vch equals it, a number taken meanwhile
    // is moved to the next free one with a notice. When it differs, or none was proposed, the
    // number counts as typed and a clash is refused as Duplicate.
    vouchers::SalesSaveResult save(const SalesBill& b, SalesMode mode = SalesMode::Add,
                                   const QString& proposedVch = QString()) {
        return vouchers::saveSalesBill(db(), login(), b, mode, proposedVch);
    }

    // Counts company 1's ledger rows for one voucher type, serial and sign. Sales postings are
    // type 4, with the party on sign -1 and the broker on sign 1.
    qint64 rowsOf(int type, qint64 vchNo, int sign) {
        return count(db(),
                     "SELECT COUNT(*) FROM Ledr_Data WHERE Co_Code = 1 AND Type = ? AND "
                     "Vch_No = ? AND Sign = ?",
                     {type, vchNo, sign});
    }
};

// Builds a monthly total row's key through ledger::monthlyKey from the first day of the month
// given.
QString key(const char* letters, int account, int month, int year = 2004) {
    return ledger::monthlyKey(letters, account, QDate(year, month, 1));
}

}  // namespace

TEST_P(SalesSave, AddWritesTheBillAndItsPostings) {
    const auto r = save(sampleBill());
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    // Nothing was moved on this save, so no notices come back.
    EXPECT_TRUE(r.notices.isEmpty());
    EXPECT_EQ(r.saved.Bill_No, 1);

    const auto stored = vouchers::loadSalesBill(db(), 1, "04-05", 1);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Vch, "0001");
    EXPECT_EQ(stored->Net_Amt.toString(2), "348.00");
    EXPECT_EQ(stored->Disc_Amt.toString(2), "6.96");
    EXPECT_EQ(stored->Del_Amt.toString(2), "3.00");
    EXPECT_EQ(stored->ST_Amt.toString(2), "13.96");
    EXPECT_EQ(stored->CST_Prc.toString(2), "0.00");  // a sales-tax % is given
    EXPECT_EQ(stored->CST_Amt.toString(2), "0.00");
    EXPECT_EQ(stored->Sur_Amt.toString(2), "1.40");
    EXPECT_EQ(stored->Round_Off.toString(2), "-0.15");
    EXPECT_EQ(stored->Tot_Amt.toString(2), "364.00");
    EXPECT_EQ(stored->Bk_Amt.toString(2), "14.50");
    EXPECT_EQ(stored->Bk_Prc.toString(2), "0.50");
    EXPECT_EQ(stored->Bk_Date, QDate(2004, 5, 10));
    EXPECT_EQ(stored->Brkg_Amt, "PKG");
    ASSERT_EQ(stored->lines.size(), 1u);
    EXPECT_EQ(stored->lines[0].Code_It, 1);
    EXPECT_EQ(stored->lines[0].Pkg, 3);
    EXPECT_EQ(stored->lines[0].It_Code, "ABC-BOP-INV1-10.0");
    EXPECT_EQ(stored->lines[0].Gard_Name, "ABC ESTATE");
    // The line's own amount is kept in Sales_Detl: 29.0 kg × 12.00.
    EXPECT_EQ(Money::fromVariant(
                  db().scalar("SELECT Amount FROM Sales_Detl WHERE Bill_No = 1 AND sr_no = 1"))
                  .toString(2),
              "348.00");

    // The party's debit.
    const auto party =
        db().rows("SELECT * FROM Ledr_Data WHERE Type = 4 AND Vch_No = 1 AND Sign = -1");
    ASSERT_EQ(party.size(), 1u);
    EXPECT_EQ(data::toInt(party[0].value("Code_Ac")), kParty);
    EXPECT_EQ(Money::fromVariant(party[0].value("Amt")).toString(2), "364.00");
    EXPECT_EQ(data::text(party[0].value("Description")), "Sales");
    EXPECT_EQ(data::text(party[0].value("Vch")), "0001");
    EXPECT_EQ(data::toInt(party[0].value("Cr_Days")), 30);
    EXPECT_EQ(data::text(party[0].value("Bill_No")), "CH-0001");
    EXPECT_EQ(data::toDate(party[0].value("Bill_Date")), QDate(2004, 5, 10));
    // The party row's P_Code names the sales account the bill posts against.
    EXPECT_EQ(data::toInt(party[0].value("P_Code")), kSalesAccount);

    // The broker's credit against the brokerage account (parameter 8).
    const auto broker =
        db().rows("SELECT * FROM Ledr_Data WHERE Type = 4 AND Vch_No = 1 AND Sign = 1");
    ASSERT_EQ(broker.size(), 1u);
    EXPECT_EQ(data::toInt(broker[0].value("Code_Ac")), kBroker);
    EXPECT_EQ(Money::fromVariant(broker[0].value("Amt")).toString(2), "14.50");
    // P_Code 14 is the brokerage account, and the same account 14 carries the SD brokerage total
    // below.
    EXPECT_EQ(data::toInt(broker[0].value("P_Code")), 14);

    // Monthly totals: credits on "SL" rows, debits on "SD" rows.
    const struct {
        const char* letters;
        int account;
        const char* amt;
        int sign;
    } rows[] = {
        {"SL", kSalesAccount, "348.00", 1},  // goods
        {"SD", 2, "0.15", -1},               // rounded down
        {"SL", 9, "13.96", 1},               // sales tax
        {"SL", 10, "1.40", 1},               // surcharge
        {"SL", 11, "3.00", 1},               // delivery
        {"SD", 12, "2.21", -1},              // 5.00 - 0.25 - 6.96
        {"SD", 14, "14.50", -1},             // brokerage
    };
    for (const auto& row : rows) {
        const TotalRow t = totalRow(db(), key(row.letters, row.account, 5));
        ASSERT_TRUE(t.found) << row.letters << row.account;
        EXPECT_EQ(t.Amt.toString(2), row.amt) << row.letters << row.account;
        EXPECT_EQ(t.Sign, row.sign) << row.letters << row.account;
        EXPECT_EQ(t.Type, 4);
        EXPECT_EQ(t.Vch_Date, QDate(2004, 5, 10));
        EXPECT_EQ(t.Description, "Total of May,2004");
    }
    EXPECT_FALSE(totalRow(db(), key("SL", 13, 5)).found);  // no C.S.T.
    // Nine rows in all: party, broker and seven monthly totals, with no C.S.T. row.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Ledr_Data"), 9);
    // The signed amounts of every row cancel out.
    EXPECT_EQ(ledgerBalance(db()), Money());
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Temp_Sal"), 0);
}

// Saving the unchanged bill in Change mode, twice over, must reverse and re-post the same figures.
// The database then matches the state after Add, still with one party row and one broker row.
TEST_P(SalesSave, ResavingLeavesOneBrokerRowAndTheSameTotals) {
    ASSERT_TRUE(save(sampleBill()).ok());
    const QStringList first = snapshot(db());
    SalesBill again = sampleBill();
    // Change mode finds the stored bill by its serial Bill_No, not by Vch.
    again.Bill_No = 1;
    for (int i = 0; i < 2; ++i) {
        const auto r = save(again, SalesMode::Change);
        ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    }
    EXPECT_EQ(rowsOf(4, 1, 1), 1);
    EXPECT_EQ(rowsOf(4, 1, -1), 1);
    EXPECT_EQ(snapshot(db()), first);
}

TEST_P(SalesSave, ChangeMovesTheBillToItsNewMonthAndAccount) {
    ASSERT_TRUE(save(sampleBill()).ok());
    SalesBill changed = sampleBill("0001", QDate(2004, 6, 15));
    changed.Bill_No = 1;
    changed.Sl_Code = kOtherSalesAccount;
    changed.lines[0].Pkg = 20;  // every chest of the lot: its own 3 count as pending again
    changed.Oth_Chg2 = Money();
    // The bill moves to June and to another sales account, and its add/less is dropped.
    const auto r = save(changed, SalesMode::Change);
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();

    // Each May total the bill had posted is gone, not left at zero, because a monthly row that
    // falls to zero is removed.
    for (const auto& k : {key("SL", kSalesAccount, 5), key("SD", 2, 5), key("SL", 9, 5),
                          key("SL", 10, 5), key("SL", 11, 5), key("SD", 12, 5), key("SD", 14, 5)})
        EXPECT_FALSE(totalRow(db(), k).found) << k.toStdString();
    // 20 x 10.0 - 1.0 = 199.0 kg at 12.00 = 2388.00
    EXPECT_EQ(totalRow(db(), key("SL", kOtherSalesAccount, 6)).Amt.toString(2), "2388.00");
    EXPECT_EQ(totalRow(db(), key("SL", kOtherSalesAccount, 6)).Vch_Date, QDate(2004, 6, 15));
    EXPECT_EQ(totalRow(db(), key("SD", 14, 6)).Amt.toString(2), "99.50");  // 199.0 x 0.50
    EXPECT_EQ(
        r.saved.Tot_Amt,
        Money::fromVariant(db().scalar("SELECT Amt FROM Ledr_Data WHERE Type = 4 AND Sign = -1")));
    EXPECT_EQ(rowsOf(4, 1, 1), 1);
    EXPECT_EQ(ledgerBalance(db()), Money());
    // The changed bill's 20 chests exhaust lot 1, so only lot 2 stays pending.
    EXPECT_TRUE(vouchers::pendingLots(db(), 1, vouchers::SalesCategory::OGS).size() == 1);
}

TEST_P(SalesSave, MonthlyRowKeepsTheLatestDateAndGoesAtZero) {
    SalesBill later = sampleBill("0001", QDate(2004, 5, 20));
    later.BK_Code = 0;
    SalesBill earlier = sampleBill("0002", QDate(2004, 5, 10));
    earlier.BK_Code = 0;
    earlier.lines[0].Pkg = 2;  // 19.0 kg x 12.00 = 228.00
    ASSERT_TRUE(save(later).ok());
    // The earlier-dated bill is saved second, showing that the month row keeps the latest Vch_Date
    // rather than the last one saved.
    ASSERT_TRUE(save(earlier).ok());

    TotalRow goods = totalRow(db(), key("SL", kSalesAccount, 5));
    // 348.00 + 228.00 = 576.00.
    EXPECT_EQ(goods.Amt.toString(2), "576.00");
    EXPECT_EQ(goods.Vch_Date, QDate(2004, 5, 20));

    // deleteSalesBill returns no refusal on success. Deleting serial 1 takes its 348.00 back off
    // the month, leaving 228.00.
    ASSERT_FALSE(vouchers::deleteSalesBill(db(), login(), 1).has_value());
    goods = totalRow(db(), key("SL", kSalesAccount, 5));
    EXPECT_EQ(goods.Amt.toString(2), "228.00");
    EXPECT_EQ(ledgerBalance(db()), Money());

    ASSERT_FALSE(vouchers::deleteSalesBill(db(), login(), 2).has_value());
    // With both bills gone every monthly row reached zero and was removed, along with the bills
    // and their lines.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Ledr_Data"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Sales"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Sales_Detl"), 0);
}

TEST_P(SalesSave, DeleteOfAMissingBill) {
    // Serial 7 was never saved, so delete refuses with the same message Change mode gives for a
    // missing serial.
    const auto e = vouchers::deleteSalesBill(db(), login(), 7);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message, "Not On Proper Record");
}

TEST_P(SalesSave, RefusedBillsChangeNothing) {
    ASSERT_TRUE(save(sampleBill("0001")).ok());
    const QStringList before = snapshot(db());

    using Kind = data::Refusal::Kind;
    // Each case changes one thing on a fresh bill 0002 and expects a refusal kind, message, line
    // index and window field. The index is -1 for a header field and otherwise the index of the
    // offending line.
    const struct {
        const char* name;
        std::function<void(SalesBill&)> change;
        Kind kind;
        const char* message;
        int line;
        const char* field;
    } cases[] = {
        {"no party", [](SalesBill& b) { b.Code_Ac = 0; }, Kind::Invalid,
         "Account Code cannot Be Empty", -1, "Num_Ac_Code"},
        {"no lines", [](SalesBill& b) { b.lines.clear(); }, Kind::Invalid,
         " Atleast one Item must be entered ", 0, "Item Code"},
        {"first line empty",
         [](SalesBill& b) { b.lines.insert(b.lines.begin(), vouchers::SalesLine{}); },
         Kind::Invalid, " Atleast one Item must be entered ", 0, "Item Code"},
        {"no grade", [](SalesBill& b) { b.lines[0].Grad_Name.clear(); }, Kind::Invalid,
         "Grade Code Be Empty", 0, "Grade"},
        {"no invoice", [](SalesBill& b) { b.lines[0].Invoice.clear(); }, Kind::Invalid,
         "Invoice Be Empty", 0, "Invoice"},
        {"no pkg", [](SalesBill& b) { b.lines[0].Pkg = 0; }, Kind::Invalid, "Pkg Cannot Be Empty",
         0, "Pkg"},
        {"no kg", [](SalesBill& b) { b.lines[0].Per_Chest = Money(); }, Kind::Invalid,
         "Kg Cannot Be Empty", 0, "Kg"},
        {"no rate", [](SalesBill& b) { b.lines[0].Rate = Money(); }, Kind::Invalid,
         "Rate Cannot Be Empty", 0, "Rate"},
        {"all short", [](SalesBill& b) { b.lines[0].Short = money("30"); }, Kind::Invalid,
         "Net Kg Must Be More Than 0", 0, "Short"},
        {"above pending", [](SalesBill& b) { b.lines[0].Pkg = 18; }, Kind::Invalid,
         "Lot ABC-BOP-INV1-10.0: Pkg Cannot Be More Than Pending (17)", 0, "Pkg"},
        {"two lines of one lot",
         [this](SalesBill& b) {
             // Lot 1 has 17 pending after bill 0001. The second line's 15 leaves 2, so the third
             // line's 3 is refused at index 2: lines of one lot are counted together.
             b.lines = {lineFor(db(), 2, 2, "0", "9"), lineFor(db(), 1, 15, "0", "9"),
                        lineFor(db(), 1, 3, "0", "9")};
         },
         Kind::Invalid, "Lot ABC-BOP-INV1-10.0: Pkg Cannot Be More Than Pending (2)", 2, "Pkg"},
        {"consignment bill without sales tax",
         [](SalesBill& b) {
             // A category 0 bill is refused when its sales-tax percentage is empty. With one
             // given, a purchased lot is not pending for it, which the next case shows.
             b.Category = 0;
             b.ST_Prc = Money();
         },
         Kind::Invalid, "Enter Sales Tax Percentage", -1, "Txt_ST_Prc"},
        {"own lot on a consignment bill", [](SalesBill& b) { b.Category = 0; }, Kind::Invalid,
         "Item Not Found In Pending Items", 0, "Item Code"},
        {"discount above 99.99", [](SalesBill& b) { b.Disc_Prc = money("100"); }, Kind::Invalid,
         "Invalid Entry", -1, "Txt_Prc_Less"},
        {"date after the year", [](SalesBill& b) { b.Bill_Date = QDate(2005, 4, 1); },
         Kind::Invalid, "Bill Date Is Not Within The Year", -1, "dtp_Bill_Date"},
        {"date before the year", [](SalesBill& b) { b.Bill_Date = QDate(2004, 3, 31); },
         Kind::Invalid, "Bill Date Is Not Within The Year", -1, "dtp_Bill_Date"},
        {"supplier as party", [](SalesBill& b) { b.Code_Ac = kSupplier; }, Kind::Invalid,
         "Party Is Not A Sales Party", -1, "Num_Ac_Code"},
        {"no sales account", [](SalesBill& b) { b.Sl_Code = 0; }, Kind::Invalid,
         "Sales Code cannot Be Empty", -1, "Num_Sl_Code"},
        {"unknown broker", [](SalesBill& b) { b.BK_Code = 999; }, Kind::Invalid, "Broker Not Found",
         -1, "Txt_Broker"},
        {"bill number taken", [](SalesBill& b) { b.Vch = "0001"; }, Kind::Duplicate,
         "Duplicate Entry", -1, "txt_Vch"},
        {"no such category", [](SalesBill& b) { b.Category = 4; }, Kind::Invalid, "Invalid Entry",
         -1, "cmb_Category"},
        {"no bill number", [](SalesBill& b) { b.Vch = " "; }, Kind::Invalid,
         "Bill No Cannot Be Empty", -1, "txt_Vch"},
    };
    // Besides its refusal, each case must leave the database exactly as the snapshot shows.
    for (const auto& c : cases) {
        SalesBill b = sampleBill("0002");
        c.change(b);
        const auto r = save(b);
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.error->kind, c.kind) << c.name;
        EXPECT_EQ(r.error->message, c.message) << c.name;
        EXPECT_EQ(r.error->line, c.line) << c.name;
        EXPECT_EQ(r.error->field, c.field) << c.name;
        EXPECT_EQ(snapshot(db()), before) << c.name;
    }

    // A change that takes more chests than the lot has (its own 3 count as pending) changes
    // nothing either.
    SalesBill change = sampleBill("0001");
    change.Bill_No = 1;
    // In Change mode lot 1's pending is 17 plus the bill's own 3 = 20, so 21 is refused naming 20.
    change.lines[0].Pkg = 21;
    auto r = save(change, SalesMode::Change);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->message, "Lot ABC-BOP-INV1-10.0: Pkg Cannot Be More Than Pending (20)");
    EXPECT_EQ(snapshot(db()), before);

    // A serial that was never saved cannot be changed.
    change.Bill_No = 9;
    change.lines[0].Pkg = 1;
    r = save(change, SalesMode::Change);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->message, "Not On Proper Record");
    EXPECT_EQ(snapshot(db()), before);
}

// The bill takes its lots through the stock vouchers' routine, which reads the stock balance
// (Stok_Bal); the window's pending list reads Pending_Item. Both say the same for every lot,
// and the refusal names the pending chests as they stand, below zero too.
TEST_P(SalesSave, ThePendingListAndTheLotCheckAgree) {
    ASSERT_TRUE(save(sampleBill("0001")).ok());
    const auto pending = vouchers::pendingLots(db(), 1, vouchers::SalesCategory::OGS);
    ASSERT_EQ(pending.size(), 2u);
    for (const vouchers::PendingLot& lot : pending) {
        EXPECT_EQ(lot.Pend_Qty,
                  count(db(),
                        "SELECT Chest_In - Chest_Out FROM Stok_Bal WHERE Co_Code = 1 AND "
                        "Code_It = ?",
                        {lot.Code_It}))
            << lot.It_Code.toStdString();
        SalesBill b = sampleBill("0002");
        b.lines = {lineFor(db(), int(lot.Code_It), lot.Pend_Qty + 1, "0", "12.00")};
        const auto r = save(b);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error->message, QString("Lot %1: Pkg Cannot Be More Than Pending (%2)")
                                        .arg(lot.It_Code)
                                        .arg(lot.Pend_Qty));
        EXPECT_EQ(r.error->field, "Pkg");
        EXPECT_EQ(r.error->line, 0);
    }
    // A balance below zero (written by another tool) is named as it stands.
    db().exec("UPDATE Stok_Bal SET Chest_Out = Chest_In + 2 WHERE Co_Code = 1 AND Code_It = 2");
    SalesBill b = sampleBill("0002");
    b.lines = {lineFor(db(), 2, 1, "0", "12.00")};
    const auto r = save(b);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->message, "Lot ABC-BOP-INV2-25.0: Pkg Cannot Be More Than Pending (-2)");
}

TEST_P(SalesSave, FiguresAndTextsBeyondTheirColumnsAreRefusedAndChangeNothing) {
    ASSERT_TRUE(save(sampleBill("0001")).ok());
    const QStringList before = snapshot(db());
    // The largest figure an amount column holds; cases step one cent past it either way.
    const Money most = data::range::kAmountMax;
    const struct {
        const char* name;
        std::function<void(SalesBill&)> change;
        const char* message;
        int line;
        const char* field;
    } cases[] = {
        {"chests", [](SalesBill& b) { b.lines[0].Pkg = 1000; }, "Pkg Is Too Large", 0, "Pkg"},
        {"kg of the lot", [](SalesBill& b) { b.lines[0].Per_Chest = money("10000"); },
         "Kg Is Too Large", 0, "Kg"},
        {"short", [](SalesBill& b) { b.lines[0].Short = money("100000"); }, "Short Is Too Large", 0,
         "Short"},
        {"negative short", [](SalesBill& b) { b.lines[0].Short = money("-100000"); },
         "Short Is Too Small", 0, "Short"},
        {"rate", [](SalesBill& b) { b.lines[0].Rate = money("100000"); }, "Rate Is Too Large", 0,
         "Rate"},
        {"due days", [](SalesBill& b) { b.Duedays = 1000; }, "Due Days Is Too Large", -1,
         "Num_Duedays"},
        {"C.S.T. %", [](SalesBill& b) { b.CST_Prc = money("100"); }, "Invalid Entry", -1,
         "Txt_CST_Prc"},
        {"negative delivery", [](SalesBill& b) { b.Del_Per = money("-1"); },
         "Delivery Cannot Be Negative", -1, "Txt_Deli"},
        {"other charges", [&](SalesBill& b) { b.Oth_Chg1 = most + money("0.01"); },
         "Other Charges Is Too Large", -1, "Txt_Oth_Chg"},
        {"add/less", [&](SalesBill& b) { b.Oth_Chg2 = -most - money("0.01"); },
         "Add/Less Is Too Small", -1, "Txt_AddLess"},
        {"charges that add up beyond an amount",
         [&](SalesBill& b) {
             // Each charge fits on its own, but their sum passes the amount range. The refusal is
             // on the whole bill: index -1, reported against Item Code.
             b.Oth_Chg1 = most;
             b.Oth_Chg2 = most;
         },
         "Total Amount Is Too Large", -1, "Item Code"},
        {"delivery on every chest beyond an amount", [&](SalesBill& b) { b.Del_Per = most; },
         "Total Amount Is Too Large", -1, "Item Code"},
        {"NUL in a text", [](SalesBill& b) { b.Transport = QString("ROAD") + QChar(0) + "X"; },
         "Transport Holds A Control Character", -1, "txt_Transport"},
        {"line break in a text", [](SalesBill& b) { b.Lr_No = "LR\r\n5"; },
         "L.R. No. Holds A Control Character", -1, "txt_Lr_No"},
        {"long challan", [](SalesBill& b) { b.Chl_No = "1234567890123456"; },
         "Challan No. Is Too Long", -1, "txt_Chl_No"},
        {"long bill number", [](SalesBill& b) { b.Vch = "123456789"; }, "Bill No Is Too Long", -1,
         "txt_Vch"},
    };
    for (const auto& c : cases) {
        SalesBill b = sampleBill("0002");
        c.change(b);
        const auto r = save(b);
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.error->kind, data::Refusal::Kind::Invalid) << c.name;
        EXPECT_EQ(r.error->message, c.message) << c.name;
        EXPECT_EQ(r.error->line, c.line) << c.name;
        EXPECT_EQ(r.error->field, c.field) << c.name;
        EXPECT_EQ(snapshot(db()), before) << c.name;
    }

    // A lot whose kg per chest its column holds but no line may carry is refused when sold.
    addPurchasedLot(db(), 3, "ABC-BOP-INV3-12345.0", "12345.0", 4, 2, 2);
    // A new baseline, since adding the lot changed the database.
    const QStringList withLot = snapshot(db());
    SalesBill b = sampleBill("0002");
    b.lines = {lineFor(db(), 3, 1, "0", "1.00")};
    b.lines[0].Per_Chest = money("10.0");  // as a window would have shown it
    const auto r = save(b);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->message, "Kg Is Too Large");
    EXPECT_EQ(r.error->field, "Kg");
    EXPECT_EQ(snapshot(db()), withLot);
}

TEST_P(SalesSave, DatabaseFailureRollsEverythingBack) {
    ASSERT_TRUE(save(sampleBill("0001")).ok());
    const QStringList before = snapshot(db());
    // The brokerage row is the last one a save writes; make the database refuse it.
    if (db().dialect() == data::Dialect::SQLite) {
        db().exec(
            "CREATE TRIGGER refuse_broker BEFORE INSERT ON Ledr_Data "
            "WHEN NEW.Key LIKE 'SD0014%' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    } else {
        db().exec(
            "CREATE FUNCTION refuse_broker() RETURNS trigger AS $$ BEGIN "
            "IF NEW.Key LIKE 'SD0014%' THEN RAISE EXCEPTION 'refused'; END IF; "
            "RETURN NEW; END $$ LANGUAGE plpgsql");
        db().exec(
            "CREATE TRIGGER refuse_broker BEFORE INSERT ON Ledr_Data "
            "FOR EACH ROW EXECUTE FUNCTION refuse_broker()");
    }
    // A new bill in June needs a new brokerage row.
    EXPECT_THROW(save(sampleBill("0002", QDate(2004, 6, 1))), data::DbError);
    EXPECT_EQ(snapshot(db()), before);
    // So does moving the stored bill to June.
    SalesBill moved = sampleBill("0001", QDate(2004, 6, 2));
    moved.Bill_No = 1;
    EXPECT_THROW(save(moved, SalesMode::Change), data::DbError);
    EXPECT_EQ(snapshot(db()), before);
    // No transaction is left open after either failure.
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_P(SalesSave, SerialTakenMeanwhileMovesToTheNextOne) {
    // Bill_No is a serial per company and year, kept apart from the four-digit voucher number Vch.
    EXPECT_EQ(vouchers::nextSalesBillNo(db(), 1, "04-05"), 1);
    EXPECT_EQ(vouchers::nextSalesVch(db(), 1, "04-05"), "0001");
    // Another workstation saves serials 1 and 2 meanwhile under the numbers 0101 and 0102.
    for (int no : {1, 2})
        db().exec(
            "INSERT INTO Sales (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac, "
            "Sl_Code, Category, Tot_Amt) VALUES (1, '04-05', ?, ?, ?, ?, 17, 2, 0)",
            {no, QString("01%1").arg(no, 2, 10, QChar('0')), data::dateValue(QDate(2004, 5, 1)),
             kParty});
    // The clerk holds serial 1 and number 0001 as offered. Serial 1 is taken, so it moves to 3,
    // while 0001 is still free and is kept.
    SalesBill b = sampleBill("0001");
    b.Bill_No = 1;
    const auto r = save(b, SalesMode::Add, "0001");
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    EXPECT_EQ(r.saved.Bill_No, 3);
    EXPECT_EQ(r.saved.Vch, "0001");
    ASSERT_EQ(r.notices.size(), 1);
    EXPECT_EQ(r.notices[0], "Voucher No 1 is already Entered \rIt's Replace By 3");
    EXPECT_EQ(rowsOf(4, 3, -1), 1);
    EXPECT_EQ(vouchers::nextSalesBillNo(db(), 1, "04-05"), 4);
    // The next voucher number follows 0102, not this bill's 0001.
    EXPECT_EQ(vouchers::nextSalesVch(db(), 1, "04-05"), "0103");
}

TEST_P(SalesSave, ProposedNumberTakenMeanwhileMovesTypedOneIsRefused) {
    ASSERT_TRUE(save(sampleBill("0001"), SalesMode::Add, "0001").ok());
    // A second clerk was offered 0001 and serial 1 as well.
    SalesBill b = sampleBill("0001");
    b.Bill_No = 1;
    b.lines[0].Pkg = 1;
    // Serial 1 and number 0001 both belong to the first bill now, so both move, each with its own
    // notice.
    const auto r = save(b, SalesMode::Add, "0001");
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    EXPECT_EQ(r.saved.Bill_No, 2);
    EXPECT_EQ(r.saved.Vch, "0002");
    EXPECT_EQ(r.notices,
              QStringList({"Voucher No 1 is already Entered \rIt's Replace By 2",
                           "Voucher No 0001 is already Entered \rIt's Replace By 0002"}));
    // A number the clerk typed is not moved.
    SalesBill typed = sampleBill("0002");
    typed.lines[0].Pkg = 1;
    // Vch 0002 differs from the proposed 0003, so it counts as typed. Being taken, it is refused
    // rather than moved.
    const auto refused = save(typed, SalesMode::Add, "0003");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error->message, "Duplicate Entry");
}

TEST_P(SalesSave, BrokerageRulesOfTheHeader) {
    // AMT 1 % of 364.00 = 3.64, posted with a date.
    SalesBill amt = sampleBill("0001");
    amt.Brkg_Amt = "AMT";
    amt.Bk_Prc = money("1");
    auto r = save(amt);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.saved.Bk_Amt.toString(2), "3.64");
    EXPECT_EQ(r.saved.Brkg_Amt, "AMT");
    EXPECT_EQ(rowsOf(4, r.saved.Bill_No, 1), 1);

    // Without a brokerage date the brokerage takes the bill's date and is posted.
    SalesBill noDate = sampleBill("0002");
    // One chest: 10.0 - 1.0 = 9.0 kg net.
    noDate.lines[0].Pkg = 1;
    noDate.Bk_Date = QDate();
    r = save(noDate);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.saved.Bk_Amt.toString(2), "4.50");  // 9.0 kg x 0.50
    EXPECT_EQ(r.saved.Bk_Date, noDate.Bill_Date);
    EXPECT_EQ(rowsOf(4, r.saved.Bill_No, 1), 1);

    // A brokerage that rounds to 0 is not kept at all.
    SalesBill tiny = sampleBill("0003");
    tiny.lines[0].Pkg = 1;
    tiny.Bk_Prc = money("0.05");  // 9.0 kg x 0.05 = 0.45
    // 0.45 rounds to 0, so the rate and date are cleared too and no broker row is posted.
    r = save(tiny);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.saved.Bk_Amt, Money());
    EXPECT_EQ(r.saved.Bk_Prc, Money());
    EXPECT_FALSE(r.saved.Bk_Date.isValid());
    EXPECT_EQ(rowsOf(4, r.saved.Bill_No, 1), 0);

    // The ledger still balances across all three bills.
    EXPECT_EQ(ledgerBalance(db()), Money());
}

QUILL_ON_BOTH_ENGINES(SalesSave);
