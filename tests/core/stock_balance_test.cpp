// The stock balance of the lots (Stok_Bal) against the vouchers: after saves, changes and
// deletes of purchases and sales bills, rows other tables hold (consignments, returns, damage,
// lots of the item master), a company delete, and a rebuild.

#include "vouchers/stock_balance.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "app/companies.h"
#include "data/schema.h"
#include "data/schema_sql.h"
#include "data/stock_tables.h"
#include "masters/lots.h"
#include "sales_fixture.h"
#include "support/test_database.h"
#include "support/workstation.h"
#include "vouchers/purchase_store.h"
#include "vouchers/sales_pending.h"
#include "vouchers/sales_store.h"

using namespace quill;
using data::Money;
using vouchers::LotBalance;

namespace {

// Chests in and out and shortage in and out of one lot, as the test expects them.
struct Expected {
    qint64 in = 0;
    qint64 out = 0;
    const char* shortIn = "0";
    const char* shortOut = "0";
};

class StockBalance : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        test::sales::seedMasters(db());
    }

    // The lot code of line `line` of the stored purchase `serial`.
    qint64 lotOf(qint64 serial, int line) {
        return data::toInt(
            db().scalar("SELECT Code_It FROM Purchase_Detl WHERE Co_Code = 1 AND Co_Year = '04-05' "
                        "AND Vch_No = ? AND sr_no = ?",
                        {serial, line}));
    }

    // The kept balances agree with the vouchers, and the named lots hold what is expected.
    void expectBalances(const std::map<qint64, Expected>& lots, const char* step) {
        const auto differences = vouchers::checkStockBalance(db());
        EXPECT_TRUE(differences.empty()) << step << ": " << differences.size() << " lots differ";
        for (const auto& [code, e] : lots) {
            const auto b = vouchers::lotBalance(db(), 1, code);
            ASSERT_TRUE(b.has_value()) << step << ", lot " << code;
            EXPECT_EQ(b->Chest_In, e.in) << step << ", lot " << code;
            EXPECT_EQ(b->Chest_Out, e.out) << step << ", lot " << code;
            EXPECT_EQ(b->Short_In, Money::val(e.shortIn)) << step << ", lot " << code;
            EXPECT_EQ(b->Short_Out, Money::val(e.shortOut)) << step << ", lot " << code;
            // The pending view reads the same row.
            EXPECT_EQ(data::toInt(db().scalar("SELECT Tot_Qty - Tot_Sal_Qty FROM Pending_Item "
                                              "WHERE Co_Code = 1 AND Code_It = ?",
                                              {code})),
                      e.in - e.out)
                << step << ", lot " << code;
        }
    }

    vouchers::PurchaseVoucher purchase() {
        vouchers::PurchaseVoucher v;
        v.Vch = "0001";
        v.Vch_Date = QDate(2004, 5, 10);
        v.Code_Ac = test::sales::kSupplier;
        v.Pr_Code = 16;
        v.Category = 0;
        auto line = [](const char* garden, const char* invoice, int pkg, const char* shortKg) {
            vouchers::PurchaseLine l;
            l.Gard_Code = garden;
            l.Grad_Code = "BOP";
            l.Invoice = invoice;
            l.Pkg = pkg;
            l.Kg = Money::val("20.0");
            l.Short = Money::val(shortKg);
            l.Rate = Money::val("10.00");
            return l;
        };
        v.lines = {line("ABC", "A1", 10, "1.5"), line("ABC", "B1", 5, "0"),
                   line("VAL", "C1", 8, "0.5")};
        return v;
    }

    // An item-master lot with 9 chests (1.0 kg short) in hand at the opening of the year.
    static masters::LotEntry openingLot() {
        masters::LotEntry entry;
        entry.gardenShortName = "ABC";
        entry.gradeCode = "CTC";
        entry.Invoice = "OP1";
        entry.Per_Chest = Money::val("30.0");
        entry.PVch_No = 1;
        entry.PVch_Date = QDate(2004, 4, 1);
        entry.Op_Chest = 9;
        entry.OP_Short = Money::val("1.0");
        entry.Category = 1;
        entry.Sl_Code = 17;
        entry.Pr_Code = 16;
        return entry;
    }

    app::LoginInfo login = test::sales::login();
};

TEST_P(StockBalance, FollowsEverySaveChangeAndDeleteAndTheRowsOfOtherTables) {
    // A purchase brings three lots in.
    auto p = vouchers::savePurchase(db(), login, purchase(), vouchers::PurchaseMode::Add);
    ASSERT_TRUE(p.ok()) << p.error->message.toStdString();
    const qint64 a = lotOf(1, 1), b = lotOf(1, 2), c = lotOf(1, 3);
    expectBalances({{a, {10, 0, "1.5"}}, {b, {5, 0}}, {c, {8, 0, "0.5"}}}, "purchase saved");

    // A sales bill takes chests out of two of them.
    vouchers::SalesBill s = test::sales::bill("0001", QDate(2004, 6, 1));
    s.lines = {test::sales::lineFor(db(), int(a), 4, "0.5", "12.00"),
               test::sales::lineFor(db(), int(b), 5, "0", "12.00")};
    auto sold = vouchers::saveSalesBill(db(), login, s, vouchers::SalesMode::Add);
    ASSERT_TRUE(sold.ok()) << sold.error->message.toStdString();
    expectBalances({{a, {10, 4, "1.5", "0.5"}}, {b, {5, 5}}, {c, {8, 0, "0.5"}}}, "bill saved");

    // The purchase changes: more chests on the first lot, the third line gone, a new line.
    vouchers::PurchaseVoucher changed = p.saved;
    changed.lines[0].Pkg = 12;
    changed.lines.pop_back();
    changed.lines.push_back(purchase().lines[2]);
    changed.lines.back().Invoice = "D1";
    changed.lines.back().Pkg = 3;
    p = vouchers::savePurchase(db(), login, changed, vouchers::PurchaseMode::Change);
    ASSERT_TRUE(p.ok()) << p.error->message.toStdString();
    const qint64 d = lotOf(1, 3);
    EXPECT_FALSE(vouchers::lotBalance(db(), 1, c).has_value());
    expectBalances({{a, {12, 4, "1.5", "0.5"}}, {b, {5, 5}}, {d, {3, 0, "0.5"}}},
                   "purchase changed");

    // The bill changes: more from the first lot, the second line gone, one from the new lot.
    s = sold.saved;
    s.lines = {test::sales::lineFor(db(), int(a), 6, "1.0", "12.00"),
               test::sales::lineFor(db(), int(d), 1, "0", "12.00")};
    sold = vouchers::saveSalesBill(db(), login, s, vouchers::SalesMode::Change);
    ASSERT_TRUE(sold.ok()) << sold.error->message.toStdString();
    expectBalances({{a, {12, 6, "1.5", "1.0"}}, {b, {5, 0}}, {d, {3, 1, "0.5"}}}, "bill changed");

    // Rows that other tables hold: a consigned lot, a sales return, a purchase return, damage,
    // and a lot of the item master with its opening stock; then some of them change.
    auto exec = [&](const QString& sql, const QVariantList& params = {}) {
        db().exec(sql, params);
    };
    test::sales::addConsignedLot(db(), 50, "VAL-CTC-CN50-25.0", "25.0", 7);
    exec("UPDATE Consignment_Detl SET T_Qty = ? WHERE Code_It = 50",
         {Money::val("2.0").toVariant()});
    exec("INSERT INTO Sales_Return (Co_Code, Co_Year, Bill_No, Vch) VALUES (1, '04-05', 1, 'R1')");
    exec(
        "INSERT INTO Sales_Return_Detl (Co_Code, Co_Year, Bill_No, sr_no, Code_It, Chest_Qty, "
        "Short_Qty) VALUES (1, '04-05', 1, 1, ?, 2, 0)",
        {a});
    exec(
        "INSERT INTO Purchase_Return (Co_Code, Co_Year, Vch_No, Vch) VALUES (1, '04-05', 1, "
        "'PR1')");
    exec(
        "INSERT INTO Purchase_Return_Detl (Co_Code, Co_Year, Vch_No, sr_no, Code_It, Chest_Qty, "
        "Short_Qty) VALUES (1, '04-05', 1, 1, ?, 2, ?)",
        {b, Money::val("0.3").toVariant()});
    exec("INSERT INTO Stok_Aduj (Co_Code, Co_Year, Vch_No, Vch) VALUES (1, '04-05', 1, 'D1')");
    exec(
        "INSERT INTO Stok_Aduj_Detl (Co_Code, Co_Year, Vch_No, sr_no, Code_It, Chest_Qty) VALUES "
        "(1, '04-05', 1, 1, 50, 1)");
    masters::LotEntry entry = openingLot();
    const auto opened = masters::saveLot(db(), 1, "04-05", masters::Mode::Add, entry);
    ASSERT_TRUE(opened.ok()) << opened.message.toStdString();
    const qint64 f = opened.code;
    expectBalances({{a, {14, 6, "1.5", "1.0"}},
                    {b, {5, 2, "0", "0.3"}},
                    {50, {7, 1, "2.0"}},
                    {f, {9, 0, "1.0"}}},
                   "rows of other tables");

    exec("UPDATE Consignment_Detl SET Chest_Qty = 6 WHERE Code_It = 50");
    exec("UPDATE Sales_Return_Detl SET Code_It = ? WHERE Bill_No = 1", {b});
    exec("UPDATE Purchase_Return_Detl SET Chest_Qty = 1, Short_Qty = 0");
    entry.Code_It = f;
    entry.Op_Chest = 11;
    ASSERT_TRUE(masters::saveLot(db(), 1, "04-05", masters::Mode::Change, entry).ok());
    exec("UPDATE Item_Mast SET Flag = 1 WHERE Code_It = 50");  // no opening stock either way
    expectBalances(
        {{a, {12, 6, "1.5", "1.0"}}, {b, {7, 1}}, {50, {6, 1, "2.0"}}, {f, {11, 0, "1.0"}}},
        "rows of other tables changed");
    // An item-master lot that becomes a voucher's lot loses its opening stock.
    exec("UPDATE Item_Mast SET Flag = 1 WHERE Code_It = ?", {f});
    expectBalances({{f, {0, 0}}}, "opening lot flagged");
    exec("UPDATE Item_Mast SET Flag = 0 WHERE Code_It = ?", {f});
    expectBalances({{f, {11, 0, "1.0"}}}, "opening lot back");

    // Deletes of every kind.
    for (const char* table : {"Stok_Aduj_Detl", "Purchase_Return_Detl", "Sales_Return_Detl"})
        exec(QString("DELETE FROM %1").arg(table));
    ASSERT_TRUE(masters::deleteLot(db(), 1, f).ok());
    EXPECT_FALSE(vouchers::lotBalance(db(), 1, f).has_value());
    expectBalances({{a, {12, 6, "1.5", "1.0"}}, {b, {5, 0}}, {50, {6, 0, "2.0"}}},
                   "hand rows deleted");
    ASSERT_FALSE(vouchers::deleteSalesBill(db(), login, sold.saved.Bill_No).has_value());
    expectBalances({{a, {12, 0, "1.5"}}, {d, {3, 0, "0.5"}}}, "bill deleted");
    ASSERT_FALSE(vouchers::deletePurchase(db(), login, p.saved.Vch_No).has_value());
    for (qint64 lot : {a, b, d}) EXPECT_FALSE(vouchers::lotBalance(db(), 1, lot).has_value());
    expectBalances({{50, {6, 0, "2.0"}}}, "purchase deleted");

    // Deleting the company takes its balances with its lots.
    app::LoginInfo admin;
    admin.Uid = app::LoginInfo::kAdministratorUid;
    admin.Usr_Name = app::LoginInfo::kAdministratorName;
    ASSERT_FALSE(app::deleteCompany(db(), admin, 1).has_value());
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Stok_Bal")), 0);
}

// PostgreSQL: a clerk sells from an opening lot of the item master while another changes the
// lot's opening chests. The sale is held after it took the company's stock lock (a third
// connection holds the sales series) until the change waits for it. The change locks the lot
// when it writes it and the stock lock after (its triggers mark the stock changed); the sale
// locks the lot after the stock lock: without one order the two deadlock. The item master
// takes the stock lock first, so it waits for the whole sale, and both are kept.
TEST_P(StockBalance, AnOpeningChangeAndASaleOfTheLotTakeTheirLocksInOneOrder) {
    if (db().dialect() != data::Dialect::PostgreSQL)
        GTEST_SKIP() << "SQLite writers take turns on the whole file";
    masters::LotEntry entry = openingLot();
    const auto opened = masters::saveLot(db(), 1, "04-05", masters::Mode::Add, entry);
    ASSERT_TRUE(opened.ok()) << opened.message.toStdString();
    const qint64 f = opened.code;
    auto sale = [&](data::Database& on, const char* vch) {
        vouchers::SalesBill b = test::sales::bill(vch, QDate(2004, 5, 2));
        b.lines.push_back(test::sales::lineFor(on, int(f), 2, "0", "40.00"));
        const auto r = vouchers::saveSalesBill(on, login, b, vouchers::SalesMode::Add);
        return r.ok() ? QString() : r.error->message;
    };
    ASSERT_EQ(sale(db(), "S1").toStdString(), "");  // the sales series has its row

    auto watcher = testDatabase().openAnother();
    std::optional<data::UnitOfWork> hold(std::in_place, db());
    db().rows(
        "SELECT 1 FROM Vch_Series WHERE Series = 'Sales' AND Co_Code = 1 AND Co_Year = '04-05' "
        "FOR UPDATE");
    const QVariant holder = db().scalar("SELECT pg_backend_pid()");
    test::Workstation clerk(testDatabase(),
                            [&](data::Database& other) { return sale(other, "S2"); });
    const QVariant clerkPid = clerk.pid();
    EXPECT_TRUE(test::anotherWaitsFor(*watcher, holder));
    masters::LotEntry changed = entry;
    changed.Code_It = f;
    changed.Op_Chest = 11;
    test::Workstation master(testDatabase(), [&](data::Database& other) {
        const auto r = masters::saveLot(other, 1, "04-05", masters::Mode::Change, changed);
        return r.ok() ? QString() : r.message;
    });
    EXPECT_TRUE(test::anotherWaitsFor(*watcher, clerkPid));
    hold.reset();
    EXPECT_EQ(clerk.outcome().toStdString(), "");
    EXPECT_EQ(master.outcome().toStdString(), "");
    expectBalances({{f, {11, 4, "1.0"}}}, "sold and opening changed at once");
}

// The check finds balances that went astray and the rebuild sets them from the vouchers, for
// one company or for all; a second rebuild finds nothing to do.
TEST_P(StockBalance, TheCheckFindsWhatWentAstrayAndTheRebuildSetsItRight) {
    auto p = vouchers::savePurchase(db(), login, purchase(), vouchers::PurchaseMode::Add);
    ASSERT_TRUE(p.ok());
    const qint64 a = lotOf(1, 1), b = lotOf(1, 2), c = lotOf(1, 3);
    db().exec("INSERT INTO Item_Mast (Co_Code, Code_It, Flag, Op_Chest) VALUES (2, 1, 0, 4)");
    ASSERT_TRUE(vouchers::checkStockBalance(db()).empty());

    db().exec("UPDATE Stok_Bal SET Chest_Out = 99 WHERE Co_Code = 1 AND Code_It = ?", {a});
    db().exec("DELETE FROM Stok_Bal WHERE Co_Code = 1 AND Code_It = ?", {b});
    db().exec("INSERT INTO Stok_Bal (Co_Code, Code_It, Chest_In) VALUES (1, 999, 5)");
    db().exec("UPDATE Stok_Bal SET Chest_In = 3 WHERE Co_Code = 2");

    const auto differences = vouchers::checkStockBalance(db(), 1);
    ASSERT_EQ(differences.size(), 3u);
    std::map<qint64, vouchers::StockDifference> byLot;
    for (const auto& d : differences) byLot[d.kept ? d.kept->Code_It : d.fromVouchers->Code_It] = d;
    EXPECT_EQ(byLot[a].kept->Chest_Out, 99);
    EXPECT_EQ(byLot[a].fromVouchers->Chest_Out, 0);
    EXPECT_FALSE(byLot[b].kept.has_value());
    EXPECT_EQ(byLot[b].fromVouchers->Chest_In, 5);
    EXPECT_FALSE(byLot[999].fromVouchers.has_value());
    EXPECT_EQ(vouchers::checkStockBalance(db()).size(), 4u);

    EXPECT_EQ(vouchers::rebuildStockBalance(db(), 1), 3);
    EXPECT_TRUE(vouchers::checkStockBalance(db(), 1).empty());
    EXPECT_EQ(vouchers::checkStockBalance(db(), 2).size(), 1u);  // the other company is left
    EXPECT_EQ(vouchers::rebuildStockBalance(db()), 1);
    EXPECT_TRUE(vouchers::checkStockBalance(db()).empty());
    EXPECT_EQ(vouchers::rebuildStockBalance(db()), 0);
    EXPECT_EQ(vouchers::lotBalance(db(), 1, c)->Chest_In, 8);
    EXPECT_EQ(vouchers::lotBalance(db(), 2, 1)->Chest_In, 4);
    EXPECT_EQ(db().transactionDepth(), 0);
}

// A database of the second version, whose stock was read from the vouchers, gets its balances
// and its kept voucher numbers from what it holds.
TEST_P(StockBalance, AnUpgradeFillsTheBalancesAndTheNumberSeriesFromTheVouchers) {
    auto p = vouchers::savePurchase(db(), login, purchase(), vouchers::PurchaseMode::Add);
    ASSERT_TRUE(p.ok());
    const qint64 a = lotOf(1, 1);
    vouchers::SalesBill s = test::sales::bill("S0007", QDate(2004, 6, 1));
    s.lines = {test::sales::lineFor(db(), int(a), 4, "0.5", "12.00")};
    ASSERT_TRUE(vouchers::saveSalesBill(db(), login, s, vouchers::SalesMode::Add).ok());

    // Back to the second version: no balances, no triggers, no kept numbers.
    for (const QString& view : data::sql::viewNames()) db().exec("DROP VIEW IF EXISTS " + view);
    data::dropStockTriggers(db());
    db().exec("DROP TABLE Stok_Bal");
    db().exec("DROP TABLE Vch_Series");
    db().exec("DROP INDEX Item_Mast_ItCode_Upper");
    db().exec("UPDATE Schema_Info SET Version = 2");
    // Written meanwhile by the older program.
    db().exec(
        "INSERT INTO Purchase (Co_Code, Co_Year, Vch_No, Vch) VALUES (1, '04-05', 2, '0009')");
    db().exec(
        "INSERT INTO Purchase_Detl (Co_Code, Co_Year, Vch_No, sr_no, Code_It, Chest_Qty) "
        "VALUES (1, '04-05', 2, 1, ?, 3)",
        {a});

    EXPECT_EQ(data::ensureSchema(db()), 2);
    EXPECT_EQ(data::schemaVersion(db()), data::kSchemaVersion);
    EXPECT_TRUE(vouchers::checkStockBalance(db()).empty());
    EXPECT_EQ(vouchers::lotBalance(db(), 1, a)->Chest_In, 13);
    EXPECT_EQ(vouchers::lotBalance(db(), 1, a)->Chest_Out, 4);
    EXPECT_EQ(data::text(db().scalar("SELECT Vch FROM Vch_Series WHERE Series = 'Purchase'")),
              "0009");
    EXPECT_EQ(vouchers::nextPurchaseNumber(db(), 1, "04-05"), "0010");
    EXPECT_EQ(vouchers::nextSalesVch(db(), 1, "04-05"), "S0008");
    // The triggers are back: a new line moves the balance.
    db().exec(
        "INSERT INTO Purchase_Detl (Co_Code, Co_Year, Vch_No, sr_no, Code_It, Chest_Qty) "
        "VALUES (1, '04-05', 2, 2, ?, 1)",
        {a});
    EXPECT_EQ(vouchers::lotBalance(db(), 1, a)->Chest_In, 14);
    // Upgrading again changes nothing.
    EXPECT_EQ(data::ensureSchema(db()), data::kSchemaVersion);
    EXPECT_TRUE(vouchers::checkStockBalance(db()).empty());
}

}  // namespace

QUILL_ON_BOTH_ENGINES(StockBalance);
