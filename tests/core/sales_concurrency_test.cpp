#include <gtest/gtest.h>

#include <latch>
#include <set>
#include <thread>

#include "sales_fixture.h"
#include "vouchers/sales_store.h"

using namespace quill;
using namespace quill::test::sales;
using data::Money;
using vouchers::SalesBill;
using vouchers::SalesMode;

// Two workstations saving at the same moment, each on its own connection. A Qt SQL connection
// belongs to the thread that opened it, so each thread opens and closes its own.
namespace {

struct Outcome {
    bool ok = false;
    QString message;
    qint64 Bill_No = 0;
    QString Vch;
};

class SalesConcurrency : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        seedMasters(db());
        addPurchasedLot(db(), 1, "ABC-BOP-INV1-10.0", "10.0", 20, 2);
    }

    SalesBill billOf(int pkg, QDate date, qint64 proposedNo, const QString& vch) {
        SalesBill b = bill(vch, date, 2);
        b.Bill_No = proposedNo;
        b.lines = {lineFor(db(), 1, pkg, "0", "10.00")};
        return b;
    }

    // Saves both bills at once (each with its offered number) and returns what each got.
    std::vector<Outcome> saveTogether(const std::vector<std::pair<SalesBill, QString>>& bills) {
        std::vector<Outcome> outcomes(bills.size());
        std::latch start(std::ptrdiff_t(bills.size()));
        std::vector<std::thread> threads;
        for (size_t i = 0; i < bills.size(); ++i)
            threads.emplace_back([&, i] {
                try {
                    auto own = testDatabase().openAnother();
                    start.arrive_and_wait();
                    const auto r = vouchers::saveSalesBill(*own, login(), bills[i].first,
                                                           SalesMode::Add, bills[i].second);
                    outcomes[i].ok = r.ok();
                    outcomes[i].message = r.ok() ? QString() : r.error->message;
                    outcomes[i].Bill_No = r.saved.Bill_No;
                    outcomes[i].Vch = r.saved.Vch;
                } catch (const data::DbError& e) {
                    outcomes[i].message = e.message();
                }
            });
        for (auto& t : threads) t.join();
        return outcomes;
    }
};

}  // namespace

TEST_P(SalesConcurrency, TwoClerksOfferedTheSameNumberEndWithDistinctBills) {
    // Both were offered serial 1 and bill number 0001 when they pressed Add.
    const auto outcomes = saveTogether({{billOf(2, QDate(2004, 5, 3), 1, "0001"), "0001"},
                                        {billOf(3, QDate(2004, 5, 4), 1, "0001"), "0001"}});
    std::set<qint64> serials;
    std::set<QString> numbers;
    for (const Outcome& o : outcomes) {
        ASSERT_TRUE(o.ok) << o.message.toStdString();
        serials.insert(o.Bill_No);
        numbers.insert(o.Vch);
    }
    EXPECT_EQ(serials, (std::set<qint64>{1, 2}));
    EXPECT_EQ(numbers, (std::set<QString>{"0001", "0002"}));
    // 50.0 kg at 10.00 in May, on one monthly row.
    EXPECT_EQ(totalRow(db(), "SL0017052004").Amt.toString(2), "500.00");
    EXPECT_EQ(totalRow(db(), "SL0017052004").Vch_Date, QDate(2004, 5, 4));
    EXPECT_EQ(ledgerBalance(db()), Money());

    // Different serials and numbers, both opening the June row at the same moment.
    const auto june = saveTogether({{billOf(1, QDate(2004, 6, 3), 10, "0010"), "0010"},
                                    {billOf(1, QDate(2004, 6, 4), 20, "0020"), "0020"}});
    for (const Outcome& o : june) ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_EQ(totalRow(db(), "SL0017062004").Amt.toString(2), "200.00");
    EXPECT_EQ(ledgerBalance(db()), Money());
}

TEST_P(SalesConcurrency, TwoClerksCannotSellTheSameChestsTwice) {
    // 20 chests pending; each clerk sells 15.
    const auto outcomes = saveTogether({{billOf(15, QDate(2004, 5, 3), 1, "0001"), "0001"},
                                        {billOf(15, QDate(2004, 5, 3), 2, "0002"), "0002"}});
    int saved = 0;
    for (const Outcome& o : outcomes) {
        if (o.ok)
            ++saved;
        else
            EXPECT_EQ(o.message, "Lot ABC-BOP-INV1-10.0: Pkg Cannot Be More Than Pending (5)");
    }
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(count(db(), "SELECT SUM(Chest_Qty) FROM Sales_Detl"), 15);
    EXPECT_EQ(ledgerBalance(db()), Money());
}

QUILL_ON_BOTH_ENGINES(SalesConcurrency);
