// The numbers of bank, cash and journal vouchers come from their kept series (Vch_Series),
// kept by the saves in their own transaction.

#include <gtest/gtest.h>

#include <barrier>
#include <thread>

#include "ledger/renumbering.h"
#include "support/test_database.h"
#include "vouchers/cash_bank.h"
#include "vouchers/journal.h"

using namespace quill;
using data::Money;
using vouchers::CashBankMode;
using vouchers::CashBankRow;
using vouchers::CashBankVoucher;
using vouchers::JournalMode;
using vouchers::JournalVoucher;

namespace {

constexpr int kCash = 1;
constexpr int kBank = 601;
constexpr int kPartyA = 201;
constexpr int kPartyB = 202;

class MoneyNumbering : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        auto account = [&](int code, const char* name, int group, int type) {
            db().exec(
                "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, City) "
                "VALUES (?, ?, ?, '0', ?, ?, 'KOLKATA')",
                {code, QString(name), group, code, type});
        };
        account(kBank, "STATE BANK", 2, 6);
        account(kPartyA, "CITY BLENDERS", 7, 2);
        account(kPartyB, "HILL PACKERS", 7, 2);
        login.Co_Code = 1;
        login.Co_Year = "04-05";
        login.Op_Date = QDate(2004, 4, 1);
        login.Cl_Date = QDate(2005, 3, 31);
    }

    static CashBankVoucher voucher(const QString& book, const QString& sign, const QString& vch,
                                   bool letters = false) {
        CashBankVoucher v;
        v.Type = book;
        v.Sign = sign;
        v.Vch = vch;
        v.Vch_Date = QDate(2004, 5, 3);
        v.Cb_Code = book == vouchers::kBankBook ? kBank : kCash;
        for (qint64 party : {kPartyA, kPartyB}) {
            CashBankRow r;
            r.Code_Ac = party;
            r.Vch_Amt = Money::val("100.00");
            if (letters) r.Print = "Y";
            v.rows.push_back(r);
        }
        return v;
    }
    static JournalVoucher journal(const QString& vch) {
        JournalVoucher v;
        v.Vch = vch;
        v.Vch_Date = QDate(2004, 6, 1);
        v.Code = kPartyA;
        v.rows = {{kPartyB, {}, Money::val("50.00"), "TRANSFER", ""}};
        return v;
    }
    CashBankVoucher saved(const CashBankVoucher& v, CashBankMode mode = CashBankMode::Add,
                          data::Database* on = nullptr) {
        const auto r = vouchers::saveCashBank(on ? *on : db(), login, v, mode);
        EXPECT_TRUE(r.ok()) << (r.error ? r.error->message.toStdString() : "");
        return r.saved;
    }
    JournalVoucher saved(const JournalVoucher& v, JournalMode mode = JournalMode::Add) {
        const auto r = vouchers::saveJournal(db(), login, v, mode);
        EXPECT_TRUE(r.ok()) << (r.error ? r.error->message.toStdString() : "");
        return r.saved;
    }
    // The kept highest number of a series ("-" when the series has no row).
    QString kept(const QString& series, const QString& year = "04-05") {
        const auto rows =
            db().rows("SELECT Vch FROM Vch_Series WHERE Series = ? AND Co_Code = 1 AND Co_Year = ?",
                      {series, year});
        return rows.empty() ? QString("-") : data::text(rows.front().value(0));
    }
    void keep(const QString& series, const QString& vch) {
        db().exec("DELETE FROM Vch_Series WHERE Series = ? AND Co_Code = 1 AND Co_Year = '04-05'",
                  {series});
        db().exec(
            "INSERT INTO Vch_Series (Series, Co_Code, Co_Year, Vch) VALUES (?, 1, '04-05', ?)",
            {series, vch});
    }
    QString nextBank(const QString& book = "B", const QString& sign = "C") {
        return vouchers::nextCashBankNumber(db(), 1, "04-05", book, sign);
    }
    qint64 count(const QString& sql) { return data::toInt(db().scalar(sql)); }

    app::LoginInfo login;
};

// Each book and side keeps its own highest number; the next number continues the kept one
// (a kept number written here is what the next number follows), by numeric value; a kept
// number whose next is taken, or a delete of the highest, reads the vouchers again.
TEST_P(MoneyNumbering, EachBookAndSideKeepsItsHighestNumber) {
    saved(voucher("B", "C", "0001"));
    saved(voucher("B", "C", "999"));
    saved(voucher("B", "C", "0998"));
    EXPECT_EQ(kept("Tran_Data BC"), "999");
    EXPECT_EQ(nextBank(), "1000");
    const CashBankVoucher typed = saved(voucher("B", "C", "1000"));
    EXPECT_EQ(kept("Tran_Data BC"), "1000");
    EXPECT_EQ(nextBank(), "1001");
    // The other books and sides are series of their own.
    EXPECT_EQ(nextBank("B", "D"), "0001");
    EXPECT_EQ(nextBank("C", "C"), "0001");
    saved(voucher("C", "C", "CR07"));
    EXPECT_EQ(kept("Tran_Data CC"), "CR07");
    EXPECT_EQ(nextBank("C", "C"), "CR08");
    EXPECT_EQ(kept("Tran_Data BD"), "-");
    EXPECT_EQ(nextBank(), "1001");

    // The next number comes from the kept row, not from the vouchers.
    keep("Tran_Data BC", "0040");
    EXPECT_EQ(nextBank(), "0041");
    // ... checked against the vouchers: a taken next number reads them all again.
    saved(voucher("B", "C", "0041"));
    keep("Tran_Data BC", "0040");
    EXPECT_EQ(nextBank(), "1001");

    // Deleting the highest gives its number back; a change that renumbers follows too.
    keep("Tran_Data BC", "1000");
    ASSERT_FALSE(vouchers::deleteCashBank(db(), login, "B", "C", typed.Vch_No).has_value());
    EXPECT_EQ(kept("Tran_Data BC"), "999");
    EXPECT_EQ(nextBank(), "1000");
    CashBankVoucher first = *vouchers::loadCashBank(db(), 1, "04-05", "B", "C", 1);
    first.Vch = "2000";
    saved(first, CashBankMode::Change);
    EXPECT_EQ(kept("Tran_Data BC"), "2000");
    EXPECT_EQ(nextBank(), "2001");
}

// Letter numbers of a side are one series across both books, kept beside the shown numbers.
TEST_P(MoneyNumbering, LetterNumbersComeFromTheirKeptSeries) {
    saved(voucher("B", "C", "0001"));  // no letters: the letter series is not touched
    EXPECT_EQ(kept("Tran_Data Letter C"), "-");
    const CashBankVoucher bank = saved(voucher("B", "C", "0002", true));
    EXPECT_EQ(bank.rows[1].Ref_No, 2);
    EXPECT_EQ(kept("Tran_Data Letter C"), "2");
    EXPECT_EQ(vouchers::nextLetterNumber(db(), 1, "04-05", "C", {}), 3);
    keep("Tran_Data Letter C", "40");
    EXPECT_EQ(vouchers::nextLetterNumber(db(), 1, "04-05", "C", {}), 41);
    const CashBankVoucher cash = saved(voucher("C", "C", "0001", true));
    EXPECT_EQ(cash.rows[0].Ref_No, 41);
    EXPECT_EQ(cash.rows[1].Ref_No, 42);
    EXPECT_EQ(kept("Tran_Data Letter C"), "42");
    EXPECT_EQ(kept("Tran_Data Letter D"), "-");
    // Deleting the voucher with the highest letters reads the side again; so does a change
    // that takes them away.
    ASSERT_FALSE(vouchers::deleteCashBank(db(), login, "C", "C", cash.Vch_No).has_value());
    EXPECT_EQ(kept("Tran_Data Letter C"), "2");
    CashBankVoucher without = bank;
    without.rows[1].Print = "N";
    saved(without, CashBankMode::Change);
    EXPECT_EQ(kept("Tran_Data Letter C"), "1");
    EXPECT_EQ(vouchers::nextLetterNumber(db(), 1, "04-05", "C", {}), 2);
}

// Journals keep their series too; the year end's own vouchers are no part of it.
TEST_P(MoneyNumbering, JournalsKeepTheirSeriesWithoutTheYearEndVouchers) {
    saved(journal("0001"));
    const JournalVoucher second = saved(journal("0002"));
    EXPECT_EQ(kept("Trnj_Data"), "0002");
    for (const auto& [serial, vch] : {std::pair{9999, "TJV"}, std::pair{-1, "STCL"}})
        db().exec(
            "INSERT INTO Trnj_Data (Co_Code, Co_Year, Vch_No, Vch, Sr_No, Code_Ac) "
            "VALUES (1, '04-05', ?, ?, 1, 201)",
            {serial, QString(vch)});
    EXPECT_EQ(vouchers::nextJournalNumber(db(), 1, "04-05"), "0003");
    EXPECT_EQ(vouchers::nextJournalSerial(db(), 1, "04-05"), 3);
    ASSERT_FALSE(vouchers::deleteJournal(db(), login, second.Vch_No).has_value());
    EXPECT_EQ(kept("Trnj_Data"), "0001");
    EXPECT_EQ(vouchers::nextJournalNumber(db(), 1, "04-05"), "0002");
    keep("Trnj_Data", "0030");
    EXPECT_EQ(vouchers::nextJournalNumber(db(), 1, "04-05"), "0031");
    EXPECT_EQ(saved(journal("0031")).Vch, "0031");
    EXPECT_EQ(kept("Trnj_Data"), "0031");
}

// Renumbering a year clears every kept series of that year, so the next numbers follow the
// renumbered vouchers.
TEST_P(MoneyNumbering, RenumberingClearsTheKeptSeriesOfTheYear) {
    saved(voucher("B", "C", "BR9", true));
    saved(voucher("B", "C", "BR3"));
    saved(journal("J-7"));
    db().exec("INSERT INTO Vch_Series (Series, Co_Code, Co_Year, Vch) VALUES (?, 1, '05-06', ?)",
              {QString("Tran_Data BC"), QString("0005")});
    EXPECT_EQ(nextBank(), "BR10");
    ledger::renumberVouchers(
        db(), 1, "04-05",
        {ledger::RenumberKind::BankReceipt, ledger::RenumberKind::JournalVoucher});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Vch_Series WHERE Co_Year = '04-05'"), 0);
    EXPECT_EQ(kept("Tran_Data BC", "05-06"), "0005");
    EXPECT_EQ(nextBank(), "00003");
    EXPECT_EQ(vouchers::nextJournalNumber(db(), 1, "04-05"), "00002");
    EXPECT_EQ(saved(voucher("B", "C", nextBank(), true)).rows[0].Ref_No, 3);
    EXPECT_EQ(kept("Tran_Data BC"), "00003");
    EXPECT_EQ(kept("Tran_Data Letter C"), "4");
}

// Two workstations save unnumbered bank receipts with letters at the same moment, each offered
// the next number of its own moment: every voucher is kept under a number, a serial and letter
// numbers of its own. The same for journals.
TEST_P(MoneyNumbering, UnnumberedSavesAtOnceBothSucceedWithDistinctNumbers) {
    constexpr int kRounds = 5;
    std::barrier sync(2);
    QStringList errors[2];
    auto work = [&](int who) {
        std::unique_ptr<data::Database> conn;
        try {
            conn = testDatabase().openAnother();
        } catch (const data::DbError& e) {
            errors[who] << e.message();
        }
        for (int round = 0; round < kRounds; ++round) {
            CashBankVoucher v = voucher("B", "C", QString(), true);
            JournalVoucher j = journal(QString());
            if (conn) {
                v.Vch = vouchers::nextCashBankNumber(*conn, 1, "04-05", "B", "C");
                v.Vch_No = vouchers::nextCashBankSerial(*conn, 1, "04-05", "B", "C");
                j.Vch = vouchers::nextJournalNumber(*conn, 1, "04-05");
                j.Vch_No = vouchers::nextJournalSerial(*conn, 1, "04-05");
            }
            sync.arrive_and_wait();  // both were offered the same numbers
            if (conn) {
                const auto r = vouchers::saveCashBank(*conn, login, v, CashBankMode::Add, v.Vch);
                if (!r.ok()) errors[who] << r.error->message;
                const auto s = vouchers::saveJournal(*conn, login, j, JournalMode::Add, j.Vch);
                if (!s.ok()) errors[who] << s.error->message;
            }
            sync.arrive_and_wait();
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    EXPECT_TRUE(errors[0].isEmpty()) << errors[0].join("; ").toStdString();
    EXPECT_TRUE(errors[1].isEmpty()) << errors[1].join("; ").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Tran_Data"), 2 * 2 * kRounds);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Vch) FROM Tran_Data"), 2 * kRounds);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Vch_No) FROM Tran_Data"), 2 * kRounds);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Ref_No) FROM Tran_Data"), 2 * 2 * kRounds);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Vch) FROM Trnj_Data"), 2 * kRounds);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Vch_No) FROM Trnj_Data"), 2 * kRounds);
    const QString next = QString("%1").arg(2 * kRounds + 1, 4, 10, QChar('0'));
    EXPECT_EQ(nextBank(), next);
    EXPECT_EQ(vouchers::nextJournalNumber(db(), 1, "04-05"), next);
    EXPECT_EQ(vouchers::nextLetterNumber(db(), 1, "04-05", "C", {}), 4 * kRounds + 1);
    EXPECT_EQ(kept("Tran_Data Letter C"), QString::number(4 * kRounds));
}

}  // namespace

QUILL_ON_BOTH_ENGINES(MoneyNumbering);
