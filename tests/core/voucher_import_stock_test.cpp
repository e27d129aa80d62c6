/*
 * Imports one JSON file that buys a lot and then sells, takes back, damages and returns parts of
 * it, and checks that the stock and the ledger add up afterwards. Vouchers run in file order, so
 * each one sees the chests left by those before it. The second test makes the last voucher ask for
 * more than remains and expects the whole file to be refused with nothing written.
 */
#include <gtest/gtest.h>

#include "purchase_fixture.h"
#include "vouchers/stock_balance.h"
#include "vouchers/voucher_import.h"

using namespace quill;

namespace {

class StockVoucherImport : public test::EngineTest {
  protected:
    // When the base set-up skipped the test there is no database to seed, so the seeding is left
    // out.
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        test::seedPurchaseMasters(db());
    }
    // Chests still pending on a lot of company 1. The optional is dereferenced unchecked, so the
    // lot must exist.
    qint64 pending(int lot) { return vouchers::lotBalance(db(), 1, lot)->pending(); }
};

// Only the purchase carries the number P001. The returns and the damage refer back to it or to S1
// by number, and name the lot by its text, by lot_code 1, or in lower case, which still finds it.
const char* kFile = R"({
  "company": 1, "year": "04-05",
  "vouchers": [
    {"kind": "purchase", "number": "P001", "date": "2004-05-10", "party": 101,
     "lines": [{"garden": "ABC", "grade": "BOP", "invoice": "INV1", "pkg": 10, "kg": "20.0",
                "rate": "10.00"}]},
    {"kind": "sales", "number": "S1", "date": "2004-06-01", "party": 201,
     "lines": [{"lot": "ABC-BOP-INV1-20.0", "pkg": 4, "rate": "12.00"}]},
    {"kind": "sales_return", "date": "2004-06-05", "party": 201, "sales_bill": "S1",
     "lines": [{"lot": "ABC-BOP-INV1-20.0", "pkg": 1, "short": "1.0", "rate": "12.00"}]},
    {"kind": "stock_damage", "number": "D1", "date": "2004-06-06", "source": "P001",
     "lines": [{"lot_code": 1, "pkg": 2, "short": "0.5", "rate": "10.00"}]},
    {"kind": "purchase_return", "date": "2004-06-07", "party": 101, "purchase_voucher": "P001",
     "charges": [{"description": "CARTAGE", "amount": "5.00"}],
     "lines": [{"lot": "abc-bop-inv1-20.0", "pkg": 3, "rate": "10.00"}]}
  ]
})";

}  // namespace

TEST_P(StockVoucherImport, ReturnsAndDamageGoThroughTheirSaves) {
    const auto r = vouchers::importVouchers(db(), kFile);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Three of the five vouchers are stock vouchers: the sales return, the damage and the purchase
    // return. The report holds one line per voucher.
    EXPECT_EQ(r.stockVouchers, 3);
    EXPECT_EQ(r.report.size(), 5) << r.report.join("\n").toStdString();
    // 10 in, 4 sold, 1 back, 2 damaged, 3 returned to the supplier.
    EXPECT_EQ(pending(1), 2);
    EXPECT_TRUE(test::ledgerBalance(db()).isZero());
    EXPECT_EQ(test::countRows(db(), "SELECT COUNT(*) FROM Ledr_Data WHERE Type = 6"), 2);
    EXPECT_EQ(test::countRows(db(), "SELECT COUNT(*) FROM Ledr_Data WHERE Type = 5"), 2);
}

TEST_P(StockVoucherImport, MoreChestsThanPendingRefusesTheFile) {
    QByteArray file(kFile);
    // By the purchase return 5 chests remain (10 - 4 + 1 - 2), so 6 is refused where 3 fit.
    file.replace(R"("pkg": 3, "rate")", R"("pkg": 6, "rate")");
    const auto r = vouchers::importVouchers(db(), file);
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.error,
              "voucher 5 (purchase_return new): Lot ABC-BOP-INV1-20.0: Pkg Cannot Be More Than "
              "Pending (5) (line 1)");
    // Not even the purchase at the head of the file is kept.
    EXPECT_EQ(test::countRows(db(), "SELECT COUNT(*) FROM Item_Mast"), 0);
    EXPECT_EQ(test::countRows(db(), "SELECT COUNT(*) FROM Ledr_Data"), 0);
}

QUILL_ON_BOTH_ENGINES(StockVoucherImport);
