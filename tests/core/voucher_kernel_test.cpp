/*
 * Covers three things: a ledger posting built from rows and monthly totals is written only when
 * its debits and credits match; data::insertUnderFreeNumber walks to a free key and recovers from
 * clashes on insert; and data::ensureSchema brings a version 1 database up to kSchemaVersion. The
 * posting and numbering tests work inside a data::UnitOfWork. One is opened for each posting case
 * and never committed, so a case leaves nothing behind for the next one.
 */
#include <gtest/gtest.h>

#include "data/edit_log.h"
#include "data/numbering.h"
#include "data/refusal.h"
#include "data/schema.h"
#include "ledger/voucher_posting.h"
#include "support/test_database.h"

using namespace quill;
using data::Money;

namespace {

class VoucherKernel : public test::EngineTest {
  protected:
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return data::toInt(db().scalar(sql, params));
    }
};

// A row of purchase voucher 7 ("0007") for company 1, year 04-05; only the account, the amount and
// the side vary.
ledger::PostingRow partyRow(qint64 account, const char* amount, int sign) {
    ledger::PostingRow r;
    r.Type = ledger::kPurchase;
    r.Co_Code = 1;
    r.Co_Year = "04-05";
    r.Vch_No = 7;
    r.Vch = "0007";
    r.Vch_Date = QDate(2004, 5, 10);
    r.Code_Ac = account;
    r.Amt = Money::val(amount);
    r.Sign = sign;
    return r;
}

// A debit monthly purchase total for an account, under the letters PU. Its amount is passed
// separately to VoucherPosting::monthly.
ledger::MonthlyTotal purchaseTotal(qint64 account) {
    ledger::MonthlyTotal t;
    t.Type = ledger::kPurchase;
    t.Co_Code = 1;
    t.Co_Year = "04-05";
    t.letters = "PU";
    t.Code_Ac = account;
    t.Vch_Date = QDate(2004, 5, 10);
    t.Sign = ledger::kDebit;
    return t;
}

}  // namespace

TEST_P(VoucherKernel, APostingWhoseDebitsAndCreditsDifferIsRefusedAndWritesNothing) {
    struct Case {
        const char* what;
        const char* credit;
        const char* debit;
        bool balanced;
    } cases[] = {
        {"equal", "402.00", "402.00", true},
        {"a paisa short", "402.00", "401.99", false},
        {"no debit", "402.00", "0", false},
    };
    // A gap of 0.01 is enough to refuse: 402.00 against 401.99 is unbalanced.
    for (const Case& c : cases) {
        ledger::VoucherPosting posting;
        posting.row(partyRow(16, c.credit, ledger::kCredit));
        posting.monthly(purchaseTotal(16), Money::val(c.debit));
        EXPECT_EQ(posting.balanced(), c.balanced) << c.what;
        // Never committed: the equal case's two rows are gone by the time the next case counts
        // Ledr_Data, which is why the refused cases can expect 0.
        data::UnitOfWork work(db());
        if (c.balanced) {
            posting.post(db());
            EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data"), 2) << c.what;
            // The credit row and the monthly debit cancel out in Sign * Amt.
            EXPECT_EQ(count("SELECT SUM(Sign * Amt) FROM Ledr_Data"), 0) << c.what;
        } else {
            // An unbalanced post() throws data::Refused rather than returning a result, and only
            // the start of its message is checked.
            try {
                posting.post(db());
                ADD_FAILURE() << c.what << ": posted";
            } catch (const data::Refused& r) {
                EXPECT_TRUE(r.refusal.message.startsWith("Debit And Credit Are Not Equal"))
                    << r.refusal.message.toStdString();
            }
            EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data"), 0) << c.what;
        }
    }
}

TEST_P(VoucherKernel, TheNextFreeNumberMovesOnOverTakenNumbersAndClashes) {
    db().exec("CREATE TABLE Numbered (Code INTEGER PRIMARY KEY, Name VARCHAR(10) UNIQUE)");
    db().exec("INSERT INTO Numbered (Code, Name) VALUES (3, 'A'), (4, 'B'), (7, 'C')");
    data::UnitOfWork work(db());
    auto taken = [&](qint64 n) {
        return db().exists("SELECT 1 FROM Numbered WHERE Code = ?", {n});
    };
    // Moves past 3 and 4 to 5.
    EXPECT_EQ(data::insertUnderFreeNumber(
                  db(), 3, taken,
                  [&](qint64 n) { db().exec("INSERT INTO Numbered VALUES (?, 'D')", {n}); }),
              5);
    // A clash on the look-up's blind side (the look-up says free, the key says taken).
    int lookups = 0;
    // The first look-up at 7 wrongly reports it free and the insert clashes on the primary key.
    // The search moves to 8, where the look-up, now real, finds it free.
    EXPECT_EQ(data::insertUnderFreeNumber(
                  db(), 7, [&](qint64 n) { return ++lookups > 1 && taken(n); },
                  [&](qint64 n) { db().exec("INSERT INTO Numbered VALUES (?, 'E')", {n}); }),
              8);
    // A clash on another key goes to the caller, who mends the record and tries again.
    QString name = "A";
    // 9 is free, but Name 'A' clashes with the unique column. The mender renames the record to F
    // and the retry lands on the same number, 9.
    EXPECT_EQ(data::insertUnderFreeNumber(
                  db(), 9, taken,
                  [&](qint64 n) {
                      db().exec("INSERT INTO Numbered VALUES (?, ?)", {n, name});
                  },
                  [&] { name = "F"; }),
              9);
    // Without a mender the clash is thrown, and the transaction is still usable.
    EXPECT_THROW(data::insertUnderFreeNumber(
                     db(), 10, taken,
                     [&](qint64 n) { db().exec("INSERT INTO Numbered VALUES (?, 'A')", {n}); }),
                 data::DbError);
    // The 3 seeded rows plus D, E and F make 6; the attempt at 10 threw and added none. The count
    // still runs in the same transaction.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Numbered"), 6);
}

TEST_P(VoucherKernel, AnOlderDatabaseIsUpgradedAndItsBillsKeepTodaysParameterAccounts) {
    // Back to the first version: no posted accounts on the bills, the company name key, no log.
    data::dropLogTriggers(db());
    // Drops Ac_Parm2 to Ac_Parm8, the columns the upgrade has to add back.
    for (int code = 2; code <= 8; ++code)
        db().exec(QString("ALTER TABLE Sales DROP COLUMN Ac_Parm%1").arg(code));
    db().exec("CREATE UNIQUE INDEX Comp_Mast_Name ON Comp_Mast (Co_Name, Co_Year)");
    db().exec("DELETE FROM Schema_Info");
    db().exec("INSERT INTO Schema_Info (Version) VALUES (1)");
    // A bill that already exists before the upgrade, so its parameter accounts must be filled in
    // by it.
    db().exec("INSERT INTO Sales (Co_Code, Co_Year, Bill_No, Vch) VALUES (1, '04-05', 1, '0001')");

    // For this version 1 database, ensureSchema returns 1.
    EXPECT_EQ(data::ensureSchema(db()), 1);
    EXPECT_EQ(data::schemaVersion(db()), data::kSchemaVersion);
    // Each restored column on the old bill holds the account that Parm_Parm gives for that code
    // now; the scalar reads the single Sales row.
    for (int code = 2; code <= 8; ++code)
        EXPECT_EQ(count(QString("SELECT Ac_Parm%1 FROM Sales").arg(code)),
                  count("SELECT Code_Ac FROM Parm_Parm WHERE Code = ?", {code}))
            << code;
    const QVariant op = data::dateValue(QDate(2004, 4, 1));
    const QVariant cl = data::dateValue(QDate(2005, 3, 31));
    // Two companies with the same name and year can both be added, so the upgrade removed the
    // unique name index created above.
    db().exec(
        "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) VALUES "
        "(1, '04-05', 'SAME', ?, ?), (2, '04-05', 'SAME', ?, ?)",
        {op, cl, op, cl});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Comp_Mast WHERE Co_Name = 'SAME'"), 2);
}

QUILL_ON_BOTH_ENGINES(VoucherKernel);
