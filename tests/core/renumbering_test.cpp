/*
 * Tests voucher renumbering, which rewrites the Vch text of one company's vouchers for one year as
 * five-digit numbers in date order, leaves Vch_No as it was, and carries the same Vch into the
 * matching Ledr_Data rows. The fixture inserts purchases together with their ledger rows and reads
 * pairs back as "Vch_No=Vch", so one comparison checks both columns and the row order. Kinds are
 * chosen per call; kinds not asked for, other companies and other years keep their numbers, and a
 * run is refused while another workstation is announced.
 */
#include "ledger/renumbering.h"

#include <gtest/gtest.h>

#include "data/exclusive_use.h"
#include "ledger/posting.h"
#include "support/test_database.h"

using namespace quill;
using ledger::RenumberKind;

namespace {

class Renumbering : public test::EngineTest {
  protected:
    // Each purchase gets a credit ledger row of the purchase type with the same keys, so a test
    // can check that renumbering reaches Ledr_Data too.
    void purchase(int co, const QString& year, int vchNo, const QString& vch, const QDate& date) {
        db().exec(
            "INSERT INTO Purchase (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Tot_Amt) "
            "VALUES (?, ?, ?, ?, ?, 0)",
            {co, year, vchNo, vch, data::dateValue(date)});
        ledgerRow(ledger::kPurchase, co, year, vchNo, vch, date);
    }
    // Every ledger row posts 100 to account 1; key and sign vary only for the cash and bank rows,
    // where key holds the book type.
    void ledgerRow(int type, int co, const QString& year, int vchNo, const QString& vch,
                   const QDate& date, const QString& key = "", int sign = ledger::kCredit) {
        db().exec(
            "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, Amt, "
            "Sign, Key) VALUES (?, ?, ?, ?, ?, ?, 1, 100, ?, ?)",
            {type, co, year, vchNo, vch, data::dateValue(date), sign, key});
    }
    // "Vch_No=Vch" of every row of the query, in its order.
    QStringList numbers(const QString& sql, const QVariantList& params = {}) {
        QStringList out;
        for (const QSqlRecord& r : db().rows(sql, params))
            out << data::text(r.value(0)) + "=" + data::text(r.value(1));
        return out;
    }
    QStringList purchases(int co) {
        return numbers("SELECT Vch_No, Vch FROM Purchase WHERE Co_Code = ? ORDER BY Vch_No", {co});
    }
    QStringList ledgerOf(int type, int co) {
        return numbers(
            "SELECT Vch_No, Vch FROM Ledr_Data WHERE Type = ? AND Co_Code = ? ORDER BY Vch_No, Vch",
            {type, co});
    }
};

// Dates of 3, 1 and 2 April give Vch_No 2 the first number: 1=00003, 2=00001, 3=00002.
TEST_P(Renumbering, ThreePurchasesTakeNumbersInDateOrderAndTheLedgerFollows) {
    purchase(1, "04-05", 1, "00001", QDate(2004, 4, 3));
    purchase(1, "04-05", 2, "00002", QDate(2004, 4, 1));
    purchase(1, "04-05", 3, "00003", QDate(2004, 4, 2));
    QStringList labels;
    ledger::renumberVouchers(db(), 1, "04-05", {RenumberKind::Purchase},
                             [&](const QString& label, int, int) {
                                 if (labels.isEmpty() || labels.last() != label) labels << label;
                             });
    EXPECT_EQ(purchases(1), (QStringList{"1=00003", "2=00001", "3=00002"}));
    EXPECT_EQ(ledgerOf(ledger::kPurchase, 1), (QStringList{"1=00003", "2=00001", "3=00002"}));
    EXPECT_EQ(labels,
              (QStringList{"Vouchar Renumbaring Starts....", "Purchase Renumbaring Starts....",
                           "Purchase Renumbering Complete..."}));
}

// Company 1's Vch_No 2, dated 1 April, goes before Vch_No 1 of 1 May; a second run over numbers
// already in order must give the same result.
TEST_P(Renumbering, EachCompanyKeepsItsOwnSequenceAndASecondRunSucceeds) {
    purchase(1, "04-05", 1, "00007", QDate(2004, 5, 1));
    purchase(1, "04-05", 2, "00009", QDate(2004, 4, 1));
    purchase(2, "04-05", 1, "00001", QDate(2004, 6, 1));
    purchase(2, "04-05", 2, "00004", QDate(2004, 4, 9));
    purchase(1, "05-06", 1, "00005", QDate(2005, 4, 1));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ledger::renumberVouchers(db(), 1, "04-05", {RenumberKind::Purchase});
        EXPECT_EQ(numbers("SELECT Vch_No, Vch FROM Purchase WHERE Co_Code = 1 AND Co_Year = "
                          "'04-05' ORDER BY Vch_No"),
                  (QStringList{"1=00002", "2=00001"}));
        // The other company and the other year are untouched.
        EXPECT_EQ(purchases(2), (QStringList{"1=00001", "2=00004"}));
        EXPECT_EQ(numbers("SELECT Vch_No, Vch FROM Purchase WHERE Co_Year = '05-06'"),
                  QStringList{"1=00005"});
    }
    // Company 2 starts its own sequence at 00001, with 9 April before 1 June.
    ledger::renumberVouchers(db(), 2, "04-05", {RenumberKind::Purchase});
    EXPECT_EQ(purchases(2), (QStringList{"1=00002", "2=00001"}));
    EXPECT_EQ(ledgerOf(ledger::kPurchase, 2), (QStringList{"1=00002", "2=00001"}));
}

// All lines of a journal voucher share one Vch_No, and all of them take the same new number;
// voucher 11 of 2 April becomes 00001, ahead of voucher 10 of 1 July.
TEST_P(Renumbering, AJournalVoucherKeepsOneNumberForAllItsLines) {
    auto line = [&](int vchNo, int sr, const QString& vch, const QDate& date) {
        db().exec(
            "INSERT INTO Trnj_Data (Co_Code, Co_Year, Code, Sign, Vch_No, Vch, Vch_Date, Sr_No, "
            "Code_Ac, Vch_Amt) VALUES (1, '04-05', 1, 'D', ?, ?, ?, ?, 1, 100)",
            {vchNo, vch, data::dateValue(date), sr});
    };
    for (int sr = 1; sr <= 3; ++sr) line(10, sr, "J-10", QDate(2004, 7, 1));
    for (int sr = 1; sr <= 2; ++sr) line(11, sr, "J-11", QDate(2004, 4, 2));
    ledgerRow(ledger::kJournal, 1, "04-05", 10, "J-10", QDate(2004, 7, 1));
    ledgerRow(ledger::kJournal, 1, "04-05", 11, "J-11", QDate(2004, 4, 2));
    ledger::renumberVouchers(db(), 1, "04-05", {RenumberKind::JournalVoucher});
    EXPECT_EQ(numbers("SELECT Vch_No, Vch FROM Trnj_Data ORDER BY Vch_No, Sr_No"),
              (QStringList{"10=00002", "10=00002", "10=00002", "11=00001", "11=00001"}));
    EXPECT_EQ(ledgerOf(ledger::kJournal, 1), (QStringList{"10=00002", "11=00001"}));
}

// Only book type B with sign C is renumbered: BR3 of 1 May becomes 00001 and BR9 of 1 June 00002,
// while the bank payment BP1 and the cash receipt CR1 keep their text. In the ledger check the
// debit sign renders as -1, so B-11 is the payment's row.
TEST_P(Renumbering, BankReceiptsAreRenumberedAloneWithTheirLedgerRows) {
    auto voucher = [&](const QString& type, const QString& sign, int vchNo, const QString& vch,
                       const QDate& date) {
        for (int sr = 1; sr <= 2; ++sr)
            db().exec(
                "INSERT INTO Tran_Data (Co_Code, Co_Year, Type, Sign, Cb_Code, Vch_No, Vch, "
                "Vch_Date, Sr_No, Code_Ac, Vch_Amt) VALUES (1, '04-05', ?, ?, 1, ?, ?, ?, ?, 1, 5)",
                {type, sign, vchNo, vch, data::dateValue(date), sr});
        ledgerRow(ledger::kCashBank, 1, "04-05", vchNo, vch, date, type,
                  sign == "C" ? ledger::kCredit : ledger::kDebit);
    };
    voucher("B", "C", 1, "BR9", QDate(2004, 6, 1));
    voucher("B", "C", 2, "BR3", QDate(2004, 5, 1));
    voucher("B", "D", 1, "BP1", QDate(2004, 4, 1));
    voucher("C", "C", 1, "CR1", QDate(2004, 4, 1));
    ledger::renumberVouchers(db(), 1, "04-05", {RenumberKind::BankReceipt});
    EXPECT_EQ(numbers("SELECT Type || Sign || CAST(Vch_No AS VARCHAR(5)), Vch FROM Tran_Data "
                      "ORDER BY Type, Sign, Vch_No, Sr_No"),
              (QStringList{"BC1=00002", "BC1=00002", "BC2=00001", "BC2=00001", "BD1=BP1", "BD1=BP1",
                           "CC1=CR1", "CC1=CR1"}));
    EXPECT_EQ(numbers("SELECT Key || CAST(Sign AS VARCHAR(3)) || CAST(Vch_No AS VARCHAR(5)), Vch "
                      "FROM Ledr_Data ORDER BY 1"),
              (QStringList{"B-11=BP1", "B11=00002", "B12=00001", "C11=CR1"}));
}

// None of these kinds has rows and Purchase is not asked for, so the purchase keeps 00009.
TEST_P(Renumbering, AKindWithoutVouchersChangesNothing) {
    purchase(1, "04-05", 1, "00009", QDate(2004, 4, 1));
    ledger::renumberVouchers(db(), 1, "04-05",
                             {RenumberKind::SalesReturn, RenumberKind::StockDamage,
                              RenumberKind::Consignment, RenumberKind::PurchaseReturn});
    EXPECT_EQ(purchases(1), QStringList{"1=00009"});
}

// Needs a second live connection, which this test opens only on PostgreSQL; the error must name
// the announced workstation, and no number may change.
TEST_P(Renumbering, RefusedWhileAnotherWorkstationIsSignedIn) {
    if (db().dialect() != data::Dialect::PostgreSQL) GTEST_SKIP() << "PostgreSQL only";
    purchase(1, "04-05", 1, "00009", QDate(2004, 4, 1));
    auto other = testDatabase().openAnother();
    data::announceWorkstation(*other, "CLERK on desk-2");
    try {
        ledger::renumberVouchers(db(), 1, "04-05", {RenumberKind::Purchase});
        ADD_FAILURE() << "renumbered";
    } catch (const data::DbError& e) {
        EXPECT_TRUE(e.message().contains("CLERK on desk-2")) << e.message().toStdString();
    }
    EXPECT_EQ(purchases(1), QStringList{"1=00009"});
}

// Instantiates the parameterized cases above.
QUILL_ON_BOTH_ENGINES(Renumbering);

}  // namespace
