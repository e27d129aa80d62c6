// The kept closing stock: a kept valuation reads the same as a fresh one; every kind of stock
// change on or before the kept as-on date makes the next valuation fresh (and right), a change
// after it leaves the kept one in use; rates are read fresh every time; the edit log and
// backups leave the kept tables out and a restore empties them.

#include "data/kept_stock.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <future>
#include <thread>

#include "ledger/backup.h"
#include "purchase_fixture.h"
#include "support/test_database.h"
#include "vouchers/stock_valuation.h"
#include "vouchers/voucher_import.h"
#include "yearend_fixture.h"

using namespace quill;
using data::Money;
using vouchers::StockRate;

namespace {

const QDate kClosing(2005, 3, 31);

class KeptStock : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        test::yearend::seed(db());
    }

    // A valuation that sums the movements whatever is kept.
    vouchers::StockValuation fresh(const QDate& asOf, StockRate rate) {
        db().exec("DELETE FROM Kept_Stock_Lot");
        db().exec("DELETE FROM Kept_Stock");
        const quint64 before = vouchers::freshStockValuationCount();
        auto v = vouchers::valueStock(db(), 1, asOf, rate);
        EXPECT_EQ(vouchers::freshStockValuationCount(), before + 1);
        return v;
    }

    // Values and reports whether the valuation summed the movements.
    std::pair<vouchers::StockValuation, bool> value(const QDate& asOf, StockRate rate) {
        const quint64 before = vouchers::freshStockValuationCount();
        auto v = vouchers::valueStock(db(), 1, asOf, rate);
        return {v, vouchers::freshStockValuationCount() != before};
    }

    qint64 validKept() {
        return data::toInt(db().scalar("SELECT COUNT(*) FROM Kept_Stock WHERE Valid = 1"));
    }
};

void insertHeaderAndLine(data::Database& db, const QString& header, const QString& number,
                         const QString& dateColumn, const QString& lines, const QString& year,
                         int no, const QDate& date, int lot, int chests, const char* shortKg) {
    db.exec("INSERT INTO " + header + " (Co_Code, Co_Year, " + number + ", Vch, " + dateColumn +
                ", Code_Ac) VALUES (1, ?, ?, ?, ?, ?)",
            {year, no, QString("K%1").arg(no), data::dateValue(date), test::yearend::kSupplier});
    db.exec("INSERT INTO " + lines + " (Co_Code, Co_Year, " + number +
                ", sr_no, Code_It, Chest_Qty, Short_Qty) VALUES (1, ?, ?, 1, ?, ?, ?)",
            {year, no, lot, chests, test::yearend::money(shortKg)});
}

TEST_P(KeptStock, AKeptValuationReadsAsAFreshOne) {
    for (StockRate rate : {StockRate::Master, StockRate::Effective, StockRate::MasterElseEffective})
        for (const QDate& asOf : {kClosing, QDate(2005, 5, 31), QDate(2004, 4, 1)}) {
            const auto expected = fresh(asOf, rate);
            const auto [kept, summed] = value(asOf, rate);
            EXPECT_FALSE(summed) << asOf.toString().toStdString();
            EXPECT_EQ(kept.lots, expected.lots);
            EXPECT_EQ(kept.withoutRate, expected.withoutRate);
            EXPECT_EQ(kept.value, expected.value);
        }
    // 31-03-2005, effective rate: 148.8 x 120.333 + 600 x 0 + 20 x 60 (see stock_valuation_test).
    EXPECT_EQ(value(kClosing, StockRate::Effective).first.value, Money::val("19105.55"));
    // One kept valuation serves every rate choice.
    EXPECT_FALSE(value(kClosing, StockRate::Master).second);
    // Nothing of it is logged.
    EXPECT_FALSE(db().exists("SELECT 1 FROM Edit_Log WHERE lower(Table_Name) LIKE 'kept%'"));
}

TEST_P(KeptStock, EveryStockChangeOnOrBeforeTheDateValuesAfresh) {
    using test::yearend::addLot;
    using test::yearend::addPurchase;
    using test::yearend::addSale;
    struct Case {
        const char* what;
        std::function<void(data::Database&)> change;
        bool summed;  // the next valuation of 31-03-2005 sums the movements again
    };
    const Case cases[] = {
        {"purchase in the year",
         [](data::Database& d) {
             addLot(d, 6, "20", "80", "85", 1, 0, "0", QDate(2004, 9, 1));
             addPurchase(d, "04-05", 2, QDate(2004, 9, 1), 6, 12);
         },
         true},
        {"sale in the year",
         [](data::Database& d) {
             addSale(d, "04-05", 2, QDate(2005, 3, 1), {{2, 3}});
         },
         true},
        {"sales return in the year",
         [](data::Database& d) {
             d.exec(
                 "INSERT INTO Sales_Return (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac) "
                 "VALUES (1, '04-05', 1, 'R1', ?, 201)",
                 {data::dateValue(QDate(2005, 2, 15))});
             d.exec(
                 "INSERT INTO Sales_Return_Detl (Co_Code, Co_Year, Bill_No, sr_no, Code_It, "
                 "Chest_Qty, Short_Qty) VALUES (1, '04-05', 1, 1, 1, 2, 0)");
         },
         true},
        {"purchase return in the year",
         [](data::Database& d) {
             insertHeaderAndLine(d, "Purchase_Return", "Vch_No", "Vch_Date", "Purchase_Return_Detl",
                                 "04-05", 1, QDate(2004, 12, 1), 2, 3, "0");
         },
         true},
        {"stock damage in the year",
         [](data::Database& d) {
             d.exec(
                 "INSERT INTO Stok_Aduj (Co_Code, Co_Year, Vch_No, Vch, Vch_Date) VALUES (1, "
                 "'04-05', 1, 'D1', ?)",
                 {data::dateValue(QDate(2005, 1, 10))});
             d.exec(
                 "INSERT INTO Stok_Aduj_Detl (Co_Code, Co_Year, Vch_No, sr_no, Code_It, "
                 "Chest_Qty, Short_Qty) VALUES (1, '04-05', 1, 1, 2, 1, ?)",
                 {test::yearend::money("2.5")});
         },
         true},
        {"consignment in the year",
         [](data::Database& d) {
             d.exec(
                 "INSERT INTO Consignment (Co_Code, Co_Year, Vch_No, Vch, Arrival_Date, Code_Ac) "
                 "VALUES (1, '04-05', 1, 'C1', ?, 101)",
                 {data::dateValue(QDate(2004, 11, 1))});
             d.exec(
                 "INSERT INTO Consignment_Detl (Co_Code, Co_Year, Vch_No, Sr_No, Code_It, "
                 "Chest_Qty, T_Qty) VALUES (1, '04-05', 1, 1, 2, 4, 0)");
         },
         true},
        {"part account in the year",
         [](data::Database& d) {
             d.exec(
                 "INSERT INTO Cons_Detl_Part (Co_Code, Co_Year, Vch_No, Sr_No, Vch_Date, Code_It, "
                 "Chest_Qty, T_Qty) VALUES (1, '04-05', 1, 1, ?, 2, 2, 0)",
                 {data::dateValue(QDate(2005, 1, 5))});
         },
         true},
        {"sale of the year deleted",
         [](data::Database& d) {
             d.exec("DELETE FROM Sales_Detl WHERE Co_Year = '04-05' AND Bill_No = 1");
             d.exec("DELETE FROM Sales WHERE Co_Year = '04-05' AND Bill_No = 1");
         },
         true},
        {"purchase line of the year changed",
         [](data::Database& d) {
             d.exec(
                 "UPDATE Purchase_Detl SET Chest_Qty = 15 WHERE Co_Year = '04-05' AND Vch_No = 1");
         },
         true},
        {"sale moved out of the year",
         [](data::Database& d) {
             d.exec("UPDATE Sales SET Bill_Date = ? WHERE Co_Year = '04-05' AND Bill_No = 2",
                    {data::dateValue(QDate(2005, 4, 2))});
         },
         true},
        {"opening chests changed",
         [](data::Database& d) { d.exec("UPDATE Item_Mast SET Op_Chest = 12 WHERE Code_It = 1"); },
         true},
        {"undated opening lot deleted",
         [](data::Database& d) { d.exec("DELETE FROM Item_Mast WHERE Code_It = 5"); }, true},
        // Rates and kg per chest are read with the kept chests: right without summing again.
        {"rates changed",
         [](data::Database& d) {
             d.exec("UPDATE Item_Mast SET Eff_Srate = ?, Rate = ?, Per_Chest = ? WHERE Code_It = 1",
                    {test::yearend::money("130"), test::yearend::money("0"),
                     test::yearend::money("25")});
         },
         false},
        // After the date: the kept valuation stays.
        {"purchase of the next year",
         [](data::Database& d) {
             addLot(d, 7, "20", "80", "85", 1, 0, "0", QDate(2005, 6, 1));
             addPurchase(d, "05-06", 2, QDate(2005, 6, 1), 7, 9);
         },
         false},
        {"sale of the next year",
         [](data::Database& d) {
             addSale(d, "05-06", 2, QDate(2005, 6, 5), {{3, 2}});
         },
         false},
        {"sale of the next year deleted",
         [](data::Database& d) {
             d.exec("DELETE FROM Sales_Detl WHERE Co_Year = '05-06' AND Bill_No = 1");
             d.exec("DELETE FROM Sales WHERE Co_Year = '05-06' AND Bill_No = 1");
         },
         false},
        {"opening lot dated in the next year",
         [](data::Database& d) { addLot(d, 8, "20", "80", "85", 0, 4, "0", QDate(2005, 4, 10)); },
         false},
        {"sale of the year changed but not its stock",
         [](data::Database& d) {
             d.exec("UPDATE Sales SET Vch = 'S2X' WHERE Co_Year = '04-05' AND Bill_No = 2");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec("DELETE FROM Kept_Stock_Lot");
        db().exec("DELETE FROM Kept_Stock");
        const auto before = value(kClosing, StockRate::MasterElseEffective);
        EXPECT_TRUE(before.second);
        EXPECT_FALSE(value(kClosing, StockRate::MasterElseEffective).second);
        {
            data::UnitOfWork work(db());
            c.change(db());
            work.commit();
        }
        EXPECT_EQ(validKept(), c.summed ? 0 : 1);
        const auto [after, summed] = value(kClosing, StockRate::MasterElseEffective);
        EXPECT_EQ(summed, c.summed);
        const auto expected = fresh(kClosing, StockRate::MasterElseEffective);
        EXPECT_EQ(after.lots, expected.lots);
        EXPECT_EQ(after.value, expected.value);
        if (c.summed) EXPECT_NE(after.lots, before.first.lots);
    }
}

// A change on a later date keeps an earlier as-on date and marks a later one.
TEST_P(KeptStock, OnlyAsOnDatesOnOrAfterTheChangeAreMarked) {
    value(kClosing, StockRate::Master);
    value(QDate(2005, 5, 31), StockRate::Master);
    test::yearend::addSale(db(), "05-06", 2, QDate(2005, 5, 1), {{3, 2}});
    EXPECT_FALSE(value(kClosing, StockRate::Master).second);
    const auto [may, summed] = value(QDate(2005, 5, 31), StockRate::Master);
    EXPECT_TRUE(summed);
    EXPECT_EQ(may.lots, fresh(QDate(2005, 5, 31), StockRate::Master).lots);
}

// Another workstation's sale reaches the kept valuation of this one.
TEST_P(KeptStock, AChangeOnAnotherConnectionMarksIt) {
    value(kClosing, StockRate::Master);
    auto other = testDatabase().openAnother();
    test::yearend::addSale(*other, "04-05", 2, QDate(2005, 3, 30), {{1, 1}});
    const auto [after, summed] = value(kClosing, StockRate::Master);
    EXPECT_TRUE(summed);
    EXPECT_EQ(after.lots[0].chests, 5);
}

// Books that cannot be written are valued all the same, without keeping.
TEST_P(KeptStock, ReadOnlyBooksAreValuedWithoutKeeping) {
    const auto expected = fresh(kClosing, StockRate::Master);
    db().exec("DELETE FROM Kept_Stock_Lot");
    db().exec("DELETE FROM Kept_Stock");
    const bool sqlite = db().dialect() == data::Dialect::SQLite;
    db().exec(sqlite ? "PRAGMA query_only = ON" : "SET default_transaction_read_only = on");
    for (int run = 0; run < 2; ++run) {
        const auto [v, summed] = value(kClosing, StockRate::Master);
        EXPECT_TRUE(summed);
        EXPECT_EQ(v.lots, expected.lots);
        EXPECT_EQ(v.value, expected.value);
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    db().exec(sqlite ? "PRAGMA query_only = OFF" : "SET default_transaction_read_only = off");
    EXPECT_EQ(validKept(), 0);
}

// PostgreSQL: a keep that starts while another workstation's sale is not yet committed waits
// for it and keeps the sums with the sale, never without it.
TEST_P(KeptStock, AKeepWaitsForAStockChangeUnderWay) {
    if (db().dialect() != data::Dialect::PostgreSQL)
        GTEST_SKIP() << "SQLite writers take turns on the whole file";
    data::UnitOfWork sale(db());
    test::yearend::addSale(db(), "04-05", 2, QDate(2005, 3, 30), {{1, 1}});
    std::promise<qint64> kept;
    auto result = kept.get_future();
    std::thread keeper([&] {
        try {
            // Another workstation: a connection made and used in this thread only.
            auto other = testDatabase().openAnother();
            const auto v = vouchers::valueStock(*other, 1, kClosing, StockRate::Master);
            kept.set_value(v.lots.empty() ? -1 : v.lots[0].chests);
        } catch (...) {
            kept.set_exception(std::current_exception());
        }
    });
    // Waits until the keeper waits for the sale's transaction.
    const QVariant salePid = db().scalar("SELECT pg_backend_pid()");
    auto watcher = testDatabase().openAnother();
    EXPECT_TRUE(test::anotherWaitsFor(*watcher, salePid));
    sale.commit();
    keeper.join();
    // Lot 1: 6 chests on 31-03-2005, one more sold.
    EXPECT_EQ(result.get(), 5);
    EXPECT_EQ(validKept(), 1);
    const auto [now, summed] = value(kClosing, StockRate::Master);
    EXPECT_FALSE(summed);
    EXPECT_EQ(now.lots, fresh(kClosing, StockRate::Master).lots);
}

TEST_P(KeptStock, BackupsLeaveItOutAndARestoreEmptiesIt) {
    const auto before = value(kClosing, StockRate::Master).first;
    for (const QString& t : ledger::backupTables(db()))
        EXPECT_FALSE(t.startsWith("Kept_Stock", Qt::CaseInsensitive)) << t.toStdString();
    QTemporaryDir folder;
    ledger::writeBackup(db(), folder.path());
    EXPECT_EQ(validKept(), 1);
    ledger::restoreBackup(db(), folder.path());
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Kept_Stock")), 0);
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Kept_Stock_Lot")), 0);
    const auto [after, summed] = value(kClosing, StockRate::Master);
    EXPECT_TRUE(summed);
    EXPECT_EQ(after.lots, before.lots);
    // The triggers are back: a sale of the year marks the new kept valuation.
    test::yearend::addSale(db(), "04-05", 2, QDate(2005, 3, 30), {{1, 1}});
    EXPECT_EQ(validKept(), 0);
}

QUILL_ON_BOTH_ENGINES(KeptStock);

class KeptStockImport : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        test::seedPurchaseMasters(db());
    }
};

// Vouchers imported one by one through their saves: each marks the kept closing stock, and the
// next valuation sums them and agrees with a fresh one.
TEST_P(KeptStockImport, EachImportedStockVoucherOfTheYearValuesAfresh) {
    const char* const vouchers[] = {
        R"({"kind": "purchase", "number": "P001", "date": "2004-05-10", "party": 101,
            "lines": [{"garden": "ABC", "grade": "BOP", "invoice": "INV1", "pkg": 10,
                       "kg": "20.0", "rate": "10.00"}]})",
        R"({"kind": "sales", "number": "S1", "date": "2004-06-01", "party": 201,
            "lines": [{"lot": "ABC-BOP-INV1-20.0", "pkg": 4, "rate": "12.00"}]})",
        R"({"kind": "sales_return", "date": "2004-06-05", "party": 201, "sales_bill": "S1",
            "lines": [{"lot": "ABC-BOP-INV1-20.0", "pkg": 1, "short": "1.0",
                       "rate": "12.00"}]})",
        R"({"kind": "stock_damage", "number": "D1", "date": "2004-06-06", "source": "P001",
            "lines": [{"lot_code": 1, "pkg": 2, "short": "0.5", "rate": "10.00"}]})",
        R"({"kind": "purchase_return", "date": "2004-06-07", "party": 101,
            "purchase_voucher": "P001",
            "lines": [{"lot": "abc-bop-inv1-20.0", "pkg": 3, "rate": "10.00"}]})"};
    const QDate closing(2005, 3, 31);
    // 10 in; 6 after the sale; 7 back; 5 after the damage; 2 after the return.
    const qint64 chests[] = {10, 6, 7, 5, 2};
    vouchers::valueStock(db(), 1, closing, StockRate::Master);  // kept: no lots yet
    for (size_t i = 0; i < std::size(vouchers); ++i) {
        SCOPED_TRACE(i);
        const QByteArray file =
            QByteArray(R"({"company": 1, "year": "04-05", "vouchers": [)") + vouchers[i] + "]}";
        const auto r = vouchers::importVouchers(db(), file);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_FALSE(db().exists("SELECT 1 FROM Kept_Stock WHERE Valid = 1"));
        const quint64 before = vouchers::freshStockValuationCount();
        const auto v = vouchers::valueStock(db(), 1, closing, StockRate::Master);
        EXPECT_EQ(vouchers::freshStockValuationCount(), before + 1);
        ASSERT_EQ(v.lots.size(), 1u);
        EXPECT_EQ(v.lots[0].chests, chests[i]);
        // Kept now: read again without summing, the same lots.
        EXPECT_EQ(vouchers::valueStock(db(), 1, closing, StockRate::Master).lots, v.lots);
        EXPECT_EQ(vouchers::freshStockValuationCount(), before + 1);
    }
}

// PostgreSQL: one transaction imports a purchase and then a sale while another workstation saves
// a sale. The import holds the company's row of Kept_Stock_Gen from its purchase on; the clerk's
// sale takes the sales series, and would then wait for that row while the import waits for the
// series: a deadlock. A stock save takes the row before its series, so the clerk waits without
// holding the series, and both are kept.
TEST_P(KeptStockImport, AnImportOfSeveralKindsAndAClerksSaleTakeTheirLocksInOneOrder) {
    if (db().dialect() != data::Dialect::PostgreSQL)
        GTEST_SKIP() << "SQLite writers take turns on the whole file";
    auto file = [](const char* voucher) {
        return QByteArray(R"({"company": 1, "year": "04-05", "vouchers": [)") + voucher + "]}";
    };
    auto sale = [&](const char* number, int pkg) {
        return file(QString(R"({"kind": "sales", "number": "%1", "date": "2004-06-01",
            "party": 201, "lines": [{"lot": "ABC-BOP-INV1-20.0", "pkg": %2,
                                     "rate": "12.00"}]})")
                        .arg(number)
                        .arg(pkg)
                        .toUtf8());
    };
    auto purchase = [&](const char* number, const char* invoice) {
        return file(QString(R"({"kind": "purchase", "number": "%1", "date": "2004-05-10",
            "party": 101, "lines": [{"garden": "ABC", "grade": "BOP", "invoice": "%2",
                                     "pkg": 10, "kg": "20.0", "rate": "10.00"}]})")
                        .arg(number, invoice)
                        .toUtf8());
    };
    auto first = vouchers::importVouchers(db(), purchase("P001", "INV1"));
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    auto earlier = vouchers::importVouchers(db(), sale("S0", 1));  // the series has its row
    ASSERT_TRUE(earlier.ok) << earlier.error.toStdString();

    data::UnitOfWork batch(db());
    auto bought = vouchers::importVouchers(db(), purchase("P002", "INV2"));
    ASSERT_TRUE(bought.ok) << bought.error.toStdString();
    std::promise<QString> clerk;
    auto clerkDone = clerk.get_future();
    std::thread workstation([&] {
        try {
            auto other = testDatabase().openAnother();
            const auto r = vouchers::importVouchers(*other, sale("S1", 2));
            clerk.set_value(r.ok ? QString() : r.error);
        } catch (...) {
            clerk.set_exception(std::current_exception());
        }
    });
    // Waits until the clerk's sale waits for this transaction.
    const QVariant batchPid = db().scalar("SELECT pg_backend_pid()");
    auto watcher = testDatabase().openAnother();
    EXPECT_TRUE(test::anotherWaitsFor(*watcher, batchPid));
    // The clerk waits without holding the sales series.
    bool seriesFree = true;
    try {
        watcher->exists(
            "SELECT 1 FROM Vch_Series WHERE Series = 'Sales' AND Co_Code = 1 AND Co_Year = "
            "'04-05' FOR UPDATE NOWAIT");
    } catch (const data::DbError&) {
        seriesFree = false;
    }
    EXPECT_TRUE(seriesFree);
    auto sold = vouchers::importVouchers(db(), sale("S2", 1));
    EXPECT_TRUE(sold.ok) << sold.error.toStdString();
    batch.commit();
    workstation.join();
    const QString clerkError = clerkDone.get();
    EXPECT_TRUE(clerkError.isEmpty()) << clerkError.toStdString();
    EXPECT_EQ(test::countRows(db(), "SELECT COUNT(*) FROM Sales"), 3);
    EXPECT_EQ(test::countRows(db(), "SELECT COUNT(*) FROM Purchase"), 2);
    // 10 bought into each lot, 4 sold from the first.
    const auto v = vouchers::valueStock(db(), 1, QDate(2005, 3, 31), StockRate::Master);
    qint64 chests = 0;
    for (const auto& lot : v.lots) chests += lot.chests;
    EXPECT_EQ(chests, 16);
}

QUILL_ON_BOTH_ENGINES(KeptStockImport);

}  // namespace
