/*
 * Checks the pending-lot queries behind sales billing. Each query answers which lots a company and
 * sales category may draw on, and how many chests and how much shortage each lot still has. A bill
 * being entered or changed shifts those figures without writing anything. The fixture seeds
 * masters and two purchased lots of company 1: 20 chests with 2.0 kg short, and 8 chests. lots()
 * keys each query's result by Code_It so a test can reach a lot directly. sell() saves a real
 * one-line bill through saveSalesBill, so later reads see a stored sale.
 */
#include "vouchers/sales_pending.h"

#include <gtest/gtest.h>

#include <map>

#include "sales_fixture.h"
#include "vouchers/sales_store.h"

using namespace quill;
using namespace quill::test::sales;
using data::Money;
using vouchers::BillInHand;
using vouchers::PendingLot;
using vouchers::SalesCategory;

namespace {

class SalesPending : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // When the base setup has skipped the test for this engine, nothing is seeded.
        if (IsSkipped()) return;
        seedMasters(db());
        addPurchasedLot(db(), 1, "ABC-BOP-INV1-10.0", "10.0", 20, 1, 1, "2.0");
        addPurchasedLot(db(), 2, "ABC-BOP-INV2-25.0", "25.0", 8, 3);
    }

    // Always queries company 1. Keying the map by Code_It lets the tests use at(), which fails the
    // test with an exception when a lot they expect is missing from the list.
    std::map<qint64, PendingLot> lots(SalesCategory category, const BillInHand& hand = {}) {
        std::map<qint64, PendingLot> out;
        for (const PendingLot& l : vouchers::pendingLots(db(), 1, category, hand))
            out[l.Code_It] = l;
        return out;
    }

    // Saves a one-line bill dated 10 May 2004 in Add mode and returns its serial Bill_No. A
    // refused save is reported by EXPECT_TRUE with the refusal's message and does not stop the
    // test, so the return value is then meaningless.
    qint64 sell(int codeIt, int pkg, const char* shortKg, int category = 1,
                const QString& vch = "0001") {
        vouchers::SalesBill b = bill(vch, QDate(2004, 5, 10), category);
        // A category 0 bill is refused without a sales-tax percentage (see the save test's
        // consignment case), so one is supplied here.
        if (category == 0) b.ST_Prc = money("4");
        b.lines = {lineFor(db(), codeIt, pkg, shortKg, "10.00")};
        const auto r = vouchers::saveSalesBill(db(), login(), b, vouchers::SalesMode::Add);
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error->message.toStdString());
        return r.saved.Bill_No;
    }
};

}  // namespace

TEST_P(SalesPending, LotsWithTheirChestsAndShortage) {
    auto own = lots(SalesCategory::Resale);
    ASSERT_EQ(own.size(), 2u);
    const PendingLot& a = own.at(1);
    EXPECT_EQ(a.It_Code, "ABC-BOP-INV1-10.0");
    EXPECT_EQ(a.Code_Gard, 1);
    EXPECT_EQ(a.Gard_Code, "ABC");
    EXPECT_EQ(a.Gard_Name, "ABC ESTATE");
    EXPECT_EQ(a.Code_Grad, 1);
    EXPECT_EQ(a.Grad_Code, "BOP");
    EXPECT_EQ(a.Grad_Name, "BROKEN ORANGE PEKOE");
    EXPECT_EQ(a.Invoice, "INV1");
    EXPECT_EQ(a.Per_Chest.toString(1), "10.0");
    EXPECT_EQ(a.Tot_Qty, 20);
    EXPECT_EQ(a.Tot_Sal_Qty, 0);
    EXPECT_EQ(a.Pend_Qty, 20);
    EXPECT_EQ(a.ShortQty.toString(1), "2.0");
    EXPECT_EQ(a.Category, 1);  // the lot's own category, for the item lookup's "Type"
    EXPECT_EQ(own.at(2).Category, 3);
    // toLine carries the lot's code, pending chests, remaining shortage and kg per chest into a
    // bill line.
    const auto line = a.toLine();
    EXPECT_EQ(line.Code_It, 1);
    EXPECT_EQ(line.Pending, 20);
    EXPECT_EQ(line.Short.toString(1), "2.0");
    EXPECT_EQ(line.Per_Chest.toString(1), "10.0");

    // A sale of 3 chests charging 1.5 kg of the shortage.
    sell(1, 3, "1.5");
    // A different category is asked for here and still sees both own lots. The sale of 3 chests
    // shows up: 20 - 3 = 17 pending, and the 2.0 kg shortage less the 1.5 kg charged leaves 0.5.
    own = lots(SalesCategory::Other);
    EXPECT_EQ(own.at(1).Tot_Sal_Qty, 3);
    EXPECT_EQ(own.at(1).Pend_Qty, 17);
    EXPECT_EQ(own.at(1).ShortQty.toString(1), "0.5");
    // Selling the last chests of a lot takes it off the list.
    sell(2, 8, "0", 1, "0002");
    own = lots(SalesCategory::OGS);
    EXPECT_EQ(own.size(), 1u);
    EXPECT_FALSE(vouchers::findPendingLot(db(), 1, SalesCategory::OGS, "ABC-BOP-INV2-25.0"));
    // Temp_Sal stays empty, so neither the reads nor the saves leave rows behind in it.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Temp_Sal"), 0);
}

// Consigned and purchased lots are kept apart: Consignment bills see only consigned lots, and the
// other three categories see only purchased ones.
TEST_P(SalesPending, ConsignedLotsOnlyOnConsignmentBills) {
    EXPECT_FALSE(vouchers::hasPendingLots(db(), 1, SalesCategory::Consignment));
    EXPECT_TRUE(vouchers::hasPendingLots(db(), 1, SalesCategory::Resale));
    EXPECT_TRUE(lots(SalesCategory::Consignment).empty());

    addConsignedLot(db(), 10, "VAL-CTC-CN10-20.0", "20.0", 12);
    EXPECT_TRUE(vouchers::hasPendingLots(db(), 1, SalesCategory::Consignment));
    const auto consigned = lots(SalesCategory::Consignment);
    ASSERT_EQ(consigned.size(), 1u);
    EXPECT_EQ(consigned.begin()->first, 10);
    // A consigned lot reports category 0, the value the save tests give a consignment bill.
    EXPECT_EQ(consigned.begin()->second.Category, 0);
    for (SalesCategory c : {SalesCategory::Resale, SalesCategory::OGS, SalesCategory::Other}) {
        const auto own = lots(c);
        EXPECT_EQ(own.size(), 2u);
        EXPECT_EQ(own.count(10), 0u);
        EXPECT_FALSE(vouchers::findPendingLot(db(), 1, c, "VAL-CTC-CN10-20.0"));
    }
    // Looked up without regard to case.
    const auto found =
        vouchers::findPendingLot(db(), 1, SalesCategory::Consignment, " val-ctc-cn10-20.0 ");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Code_It, 10);
    EXPECT_EQ(found->Pend_Qty, 12);
    // An empty code finds no lot.
    EXPECT_FALSE(vouchers::findPendingLot(db(), 1, SalesCategory::Consignment, ""));
    // Another company sees none of them.
    EXPECT_TRUE(vouchers::pendingLots(db(), 2, SalesCategory::Consignment).empty());
    // Every query is limited to the company passed in, so company 2 sees nothing under either kind
    // of category.
    EXPECT_TRUE(vouchers::pendingLots(db(), 2, SalesCategory::Resale).empty());
}

TEST_P(SalesPending, TheBillInHandCountsItsOwnLines) {
    // Add: the lines already on the bill count as sold, nothing is written anywhere.
    BillInHand adding;
    // Lines on the bill are given as {Code_It, chests, short kg}. Lot 1 gives 20 - 5 = 15 pending
    // and 2.0 - 0.5 = 1.5 short. Lot 2 gives 8 - 8 = 0, so it drops from the list.
    adding.onBill = {{1, 5, money("0.5")}, {2, 8, Money()}};
    auto own = lots(SalesCategory::Resale, adding);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own.at(1).Pend_Qty, 15);
    EXPECT_EQ(own.at(1).Tot_Sal_Qty, 5);
    EXPECT_EQ(own.at(1).ShortQty.toString(1), "1.5");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Temp_Sal"), 0);
    // A second workstation reading at the same time sees the lots untouched.
    EXPECT_EQ(lots(SalesCategory::Resale).at(2).Pend_Qty, 8);

    // Change: the stored bill's own chests count as pending again.
    const qint64 billNo = sell(2, 8, "0");
    EXPECT_EQ(lots(SalesCategory::Resale).count(2), 0u);
    BillInHand changing;
    // storedBillLots returns the saved bill's own lines for company 1, year 04-05 and this serial.
    // Adding them back makes lot 2 pending again even though the stored sale took all 8 chests.
    changing.storedBill = vouchers::storedBillLots(db(), 1, "04-05", billNo);
    ASSERT_EQ(changing.storedBill.size(), 1u);
    EXPECT_EQ(lots(SalesCategory::Resale, changing).at(2).Pend_Qty, 8);
    // With both sets, the stored chests are added and the bill's current chests taken away: 0 + 8
    // - 3 = 5.
    changing.onBill = {{2, 3, Money()}};
    EXPECT_EQ(lots(SalesCategory::Resale, changing).at(2).Pend_Qty, 5);
    const auto found =
        vouchers::findPendingLot(db(), 1, SalesCategory::Other, "ABC-BOP-INV2-25.0", changing);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Pend_Qty, 5);

    // The loaded bill's lines in Change mode: the lot's pending chests plus their own.
    auto stored = vouchers::loadSalesBill(db(), 1, "04-05", billNo);
    ASSERT_TRUE(stored.has_value());
    // setChangePending gives each loaded line the lot's current pending, 0, plus the line's own 8
    // chests. A Change can therefore keep or lower the stored quantity.
    vouchers::setChangePending(db(), *stored);
    EXPECT_EQ(stored->lines.at(0).Pending, 8);
}

// checkChests refuses any chest count below 1, and any count above the pending one, naming the
// pending figure. A count equal to pending is allowed.
TEST_P(SalesPending, ChestCheck) {
    const struct {
        int pkg, pending;
        bool refused;
        const char* message;
    } cases[] = {
        {0, 5, true, "Pkg Cannot Be Empty"},
        {-1, 5, true, "Pkg Cannot Be Empty"},
        {6, 5, true, "Pkg Cannot Be More Than Pending (5)"},
        {5, 5, false, ""},
        {1, 5, false, ""},
    };
    for (const auto& c : cases) {
        // The third argument is the line index, which the refusal echoes back together with the
        // field Pkg.
        const auto e = vouchers::checkChests(c.pkg, c.pending, 3);
        EXPECT_EQ(e.has_value(), c.refused) << c.pkg;
        if (e) {
            EXPECT_EQ(e->message, c.message);
            EXPECT_EQ(e->line, 3);
            EXPECT_EQ(e->field, "Pkg");
        }
    }
}

// Runs the suite once for each database engine.
QUILL_ON_BOTH_ENGINES(SalesPending);
