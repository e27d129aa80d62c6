#include <gtest/gtest.h>

#include <barrier>
#include <thread>

#include "purchase_fixture.h"
#include "vouchers/voucher_import.h"

using namespace quill;
using data::Money;
using vouchers::PurchaseMode;

namespace {

class PurchaseConcurrency : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        test::seedPurchaseMasters(db());
    }
    qint64 count(const QString& sql) { return test::countRows(db(), sql); }
    void race(qint64 serialGap);
    app::LoginInfo login = test::purchaseLogin();
};

// Two workstations draw the same proposed serial; the one saving second moves on.
TEST_P(PurchaseConcurrency, TwoConnectionsWithTheSameProposedSerial) {
    auto other = testDatabase().openAnother();
    auto mine = test::samplePurchase("A1");
    auto theirs = test::samplePurchase("B1");
    mine.Vch_No = vouchers::nextPurchaseSerial(db(), 1, "04-05");
    theirs.Vch_No = vouchers::nextPurchaseSerial(*other, 1, "04-05");
    ASSERT_EQ(mine.Vch_No, theirs.Vch_No);

    const auto first = vouchers::savePurchase(*other, login, theirs, PurchaseMode::Add);
    const auto second = vouchers::savePurchase(db(), login, mine, PurchaseMode::Add);
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(second.ok());
    EXPECT_FALSE(first.serialMoved());
    EXPECT_TRUE(second.serialMoved());
    EXPECT_EQ(second.saved.Vch_No, 2);
    EXPECT_NE(first.saved.lines[0].Code_It, second.saved.lines[0].Code_It);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Purchase"), 2);
    EXPECT_EQ(
        Money::fromVariant(db().scalar("SELECT Amt FROM Ledr_Data WHERE Key = 'PU0016052004'"))
            .toString(2),
        "804.00");
}

// Two threads, each with its own connection, save rounds of vouchers at the same moment.
// With the same proposed serial they meet on the voucher key; with different serials and
// purchase accounts they meet on the new lot codes. Every voucher is kept, under distinct
// serials and lots, and the monthly total holds all of them.
void PurchaseConcurrency::race(qint64 serialGap) {
    constexpr int kRounds = 6;
    std::barrier sync(2);
    struct Outcome {
        int saved = 0;
        int moved = 0;
        QStringList errors;
    } outcome[2];

    auto work = [&](int who) {
        std::unique_ptr<data::Database> conn;
        try {
            conn = testDatabase().openAnother();
        } catch (const data::DbError& e) {
            outcome[who].errors << e.message();
        }
        for (int round = 0; round < kRounds; ++round) {
            auto v = test::samplePurchase(QString("%1%2").arg(who ? "B" : "A").arg(round));
            v.lines.push_back(test::purchaseLine("XYZ", "CTC", "R", 1, "10.0", "0", "1.00"));
            v.Oth_Amt = {};
            v.Round_Off = {};
            if (serialGap != 0 && who == 1) v.Pr_Code = 301;  // its own monthly row
            if (conn)
                v.Vch_No = vouchers::nextPurchaseSerial(*conn, 1, "04-05") + (who ? serialGap : 0);
            sync.arrive_and_wait();  // both hold the same proposal now
            if (conn) {
                const auto r = vouchers::savePurchase(*conn, login, v, PurchaseMode::Add);
                if (r.ok()) {
                    ++outcome[who].saved;
                    outcome[who].moved += r.serialMoved() ? 1 : 0;
                } else {
                    outcome[who].errors << r.error->message;
                }
            }
            sync.arrive_and_wait();  // the round is over before the next proposal
        }
    };
    std::thread a(work, 0);
    std::thread b(work, 1);
    a.join();
    b.join();

    for (const Outcome& o : outcome) {
        EXPECT_TRUE(o.errors.isEmpty()) << o.errors.join("; ").toStdString();
        EXPECT_EQ(o.saved, kRounds);
    }
    // With one proposal, in every round exactly one of the two had to move to the next serial.
    EXPECT_EQ(outcome[0].moved + outcome[1].moved, serialGap == 0 ? kRounds : 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Purchase"), 2 * kRounds);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Vch_No) FROM Purchase"), 2 * kRounds);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Code_It) FROM Item_Mast"), 4 * kRounds);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Item_Mast"), 4 * kRounds);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Purchase_Detl"), 4 * kRounds);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Type = 3 AND Sign = 1"), 2 * kRounds);
    // Each voucher: 385.00 + 10.00
    const auto totals = db().rows("SELECT Key, Amt FROM Ledr_Data WHERE Type = 3 AND Sign = -1");
    ASSERT_EQ(totals.size(), serialGap == 0 ? 1u : 2u);
    Money sum;
    for (const auto& t : totals) sum += Money::fromVariant(t.value("Amt"));
    EXPECT_EQ(sum, Money::fromInt(395 * 2 * kRounds));
    EXPECT_TRUE(test::ledgerBalance(db()).isZero());
}

TEST_P(PurchaseConcurrency, RacingSavesWithTheSameSerialLoseNothing) { race(0); }

TEST_P(PurchaseConcurrency, RacingSavesWithDifferentSerialsLoseNothing) { race(1000); }

// Two workstations change the same voucher at the same moment: the second waits for the first
// and takes out what the first stored, so the monthly total holds exactly the voucher kept.
TEST_P(PurchaseConcurrency, TwoConnectionsChangingTheSameVoucher) {
    auto r = vouchers::savePurchase(db(), login, test::samplePurchase(), PurchaseMode::Add);
    ASSERT_TRUE(r.ok());
    const vouchers::PurchaseVoucher stored = r.saved;
    for (int round = 0; round < 4; ++round) {
        std::barrier sync(2);
        QStringList errors[2];
        auto work = [&](int who) {
            try {
                auto conn = testDatabase().openAnother();
                vouchers::PurchaseVoucher v = stored;
                v.lines[0].Pkg = 3 + who + 2 * round;
                sync.arrive_and_wait();
                const auto saved = vouchers::savePurchase(*conn, login, v, PurchaseMode::Change);
                if (!saved.ok()) errors[who] << saved.error->message;
            } catch (const data::DbError& e) {
                errors[who] << e.message();
            }
        };
        std::thread a(work, 0), b(work, 1);
        a.join();
        b.join();
        EXPECT_TRUE(errors[0].isEmpty()) << errors[0].join("; ").toStdString();
        EXPECT_TRUE(errors[1].isEmpty()) << errors[1].join("; ").toStdString();
        const auto kept = vouchers::loadPurchase(db(), 1, "04-05", stored.Vch_No);
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(
            Money::fromVariant(db().scalar("SELECT Amt FROM Ledr_Data WHERE Key = 'PU0016052004'")),
            kept->Tot_Amt)
            << round;
        EXPECT_EQ(test::ledgerBalance(db()), Money()) << round;
    }
}

// Two workstations save purchases without typing a number, each offered the next number of its
// own moment, at the same time and again and again: every voucher is kept under a number of its
// own, the one saving second moving on past the other's.
TEST_P(PurchaseConcurrency, UnnumberedSavesAtOnceBothSucceedWithDistinctNumbers) {
    constexpr int kRounds = 5;
    std::barrier sync(2);
    QStringList errors[2];
    QStringList numbers[2];
    auto work = [&](int who) {
        std::unique_ptr<data::Database> conn;
        try {
            conn = testDatabase().openAnother();
        } catch (const data::DbError& e) {
            errors[who] << e.message();
        }
        for (int round = 0; round < kRounds; ++round) {
            auto v = test::samplePurchase();
            QString offered;
            if (conn) v.Vch = offered = vouchers::nextPurchaseNumber(*conn, 1, "04-05");
            sync.arrive_and_wait();  // both were offered the same number
            if (!conn) continue;
            const auto r = vouchers::savePurchase(*conn, login, v, PurchaseMode::Add, offered);
            if (r.ok())
                numbers[who] << r.saved.Vch;
            else
                errors[who] << r.error->message;
            sync.arrive_and_wait();
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    EXPECT_TRUE(errors[0].isEmpty()) << errors[0].join("; ").toStdString();
    EXPECT_TRUE(errors[1].isEmpty()) << errors[1].join("; ").toStdString();
    QStringList all = numbers[0] + numbers[1];
    all.sort();
    all.removeDuplicates();
    EXPECT_EQ(all.size(), 2 * kRounds);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Vch) FROM Purchase"), 2 * kRounds);
    EXPECT_EQ(all.last(), QString("%1").arg(2 * kRounds, 4, 10, QChar('0')));
    EXPECT_EQ(vouchers::nextPurchaseNumber(db(), 1, "04-05"),
              QString("%1").arg(2 * kRounds + 1, 4, 10, QChar('0')));
}

// Two workstations import files of unnumbered purchases at the same moment: the second waits
// for the first, then both files are stored whole, every voucher under a number of its own.
TEST_P(PurchaseConcurrency, TwoImportsOfUnnumberedPurchasesAtOnceBothSucceed) {
    constexpr int kVouchers = 8;
    QString file = R"({"company": 1, "year": "04-05", "vouchers": [)";
    for (int i = 0; i < kVouchers; ++i)
        file += QString(R"(%1{"kind": "purchase", "date": "2004-05-%2", "party": 101,
            "lines": [{"garden": "ABC", "grade": "BOP", "invoice": "I%3", "pkg": 2,
                       "kg": "20.0", "rate": "10.00"}]})")
                    .arg(i ? "," : "")
                    .arg(10 + i)
                    .arg(i);
    file += "]}";
    std::barrier sync(2);
    vouchers::ImportOutcome outcome[2];
    auto work = [&](int who) {
        std::unique_ptr<data::Database> conn;
        try {
            conn = testDatabase().openAnother();
        } catch (const data::DbError& e) {
            outcome[who].error = e.message();
        }
        sync.arrive_and_wait();
        if (conn) outcome[who] = vouchers::importVouchers(*conn, file.toUtf8());
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    for (const auto& o : outcome) {
        EXPECT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_EQ(o.purchases, kVouchers);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Purchase"), 2 * kVouchers);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Vch) FROM Purchase"), 2 * kVouchers);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Code_It) FROM Item_Mast"), 2 * kVouchers);
    EXPECT_EQ(vouchers::nextPurchaseNumber(db(), 1, "04-05"),
              QString("%1").arg(2 * kVouchers + 1, 4, 10, QChar('0')));
    EXPECT_TRUE(test::ledgerBalance(db()).isZero());
}

}  // namespace

QUILL_ON_BOTH_ENGINES(PurchaseConcurrency);
