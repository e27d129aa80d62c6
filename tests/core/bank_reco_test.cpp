/*
 * Checks bank reconciliation at two levels. First, proposeMatches is run on statement lines and
 * book rows built in memory by line and row, and joined renders each proposal as "lines>rows".
 * Then the BankReco fixture fills bank books on each engine. Its tests import a statement, load a
 * RecoView and accept proposals through matchLines. They then check clearing dates, refusals,
 * undoing, vouchers raised from rule proposals, locked periods, changed vouchers, and backup and
 * restore. The row indexes in a proposal point into the rows of the view that produced it.
 */
#include "vouchers/bank_reco.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

#include "data/book_lock.h"
#include "ledger/backup.h"
#include "reports/bank_reco_report.h"
#include "support/bank_books.h"
#include "support/books_dump.h"
#include "support/report_books.h"
#include "support/test_database.h"

using namespace quill;
using data::Money;
using vouchers::BookRow;
using vouchers::Proposal;
using vouchers::ProposalKind;
using vouchers::StatementLine;

namespace {

StatementLine line(qint64 id, QDate date, const char* amount, const char* ref = "",
                   const char* narration = "") {
    StatementLine l;
    l.Line_Id = id;
    l.Tr_Date = date;
    l.Amt = Money::val(amount);
    l.Ref_No = ref;
    l.Narration = narration;
    return l;
}

// The sign letter follows the amount text: a leading minus gives D and anything else gives C. Vch
// repeats the voucher number as text.
BookRow row(qint64 vch, int sr, QDate date, const char* amount, const char* cheque = "") {
    BookRow r;
    r.Tbl = "T";
    r.Co_Year = "03-04";
    r.Type = "B";
    r.Sign = QString(amount).startsWith('-') ? "D" : "C";
    r.Vch_No = vch;
    r.Sr_No = sr;
    r.Vch = QString::number(vch);
    r.Vch_Date = date;
    r.Amt = Money::val(amount);
    r.Chq_No = cheque;
    return r;
}

// What a proposal joins, as "lines > rows" with row indexes.
std::string joined(const Proposal& p) {
    QStringList l, r;
    for (qint64 id : p.lines) l << QString::number(id);
    for (size_t i : p.rows) r << QString::number(i);
    if (p.Code_Ac) r << "A" + QString::number(p.Code_Ac);
    return (l.join(',') + ">" + r.join(',')).toStdString();
}

TEST(BankMatching, ProposesByReferenceAmountAndSumsAndSaysWhy) {
    const QDate d(2003, 4, 10);
    const std::vector<BookRow> rows = {
        row(1, 1, d.addDays(-60), "-1000.25", "400100"),  // 0: an old cheque, presented late
        row(2, 1, d, "-1200.00", "400101"),               // 1: presented for another amount
        row(3, 1, d, "2500.00"),                          // 2: a receipt 5 days before
        row(4, 1, d, "-1000.00"),                         // 3: paid on three lines
        row(5, 1, d, "700.00"),                           // 4: a deposit of two receipts
        row(5, 2, d, "300.00"),                           // 5
        row(6, 1, d, "75.00"),                            // 6: the other side of a charge
    };
    const std::vector<StatementLine> lines = {
        line(1, d, "-1000.25", "000400100"),
        line(2, d, "-999.00", "400101"),
        line(3, d.addDays(5), "2500.00"),
        line(4, d.addDays(1), "-600.00"),
        line(5, d.addDays(2), "-300.00"),
        line(6, d.addDays(2), "-100.00"),
        line(7, d.addDays(1), "1000.00", "", "BY CLG"),
        line(8, d, "-75.00", "", "CHG: SMS ALERT"),
    };
    const std::vector<vouchers::BankRule> rules = {{1, 0, "chg", 32, "BANK CHARGES"}};
    const auto proposals = vouchers::proposeMatches(lines, rows, rules);
    std::vector<std::string> got;
    for (const auto& p : proposals) got.push_back(joined(p));
    EXPECT_EQ(got, (std::vector<std::string>{"1>0", "7>4,5", "4,5,6>3", "8>A32"}));
    EXPECT_EQ(proposals[0].kind, ProposalKind::Reference);
    EXPECT_EQ(proposals[0].reason, "cheque 400100 and amount");
    EXPECT_EQ(proposals[1].reason, "the 2 rows of voucher 5 add up to it");
    EXPECT_EQ(proposals[2].reason, "3 lines within 3 days add up to voucher 4");
    EXPECT_EQ(proposals[3].reason, "narration holds \"chg\": a voucher to BANK CHARGES");

    // Five days apart is an amount match only when the days allow it.
    vouchers::MatchOptions wide;
    wide.days = 5;
    const auto widened = vouchers::proposeMatches(lines, rows, {}, wide);
    ASSERT_GE(widened.size(), 2u);
    EXPECT_EQ(joined(widened[1]), "3>2");
    EXPECT_EQ(widened[1].reason, "amount 2500.00, 5 days apart");
}

class BankReco : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // The base SetUp may skip the engine; returning here fills no books for it.
        if (IsSkipped()) return;
        books = test::fillBankBooks(db());
    }
    vouchers::RecoView view() {
        return vouchers::loadReco(db(), 1, kBank, QDate(2003, 4, 1), QDate(2003, 5, 31));
    }
    // Accepts every proposal that joins lines to rows.
    void acceptAll(const vouchers::RecoView& v) {
        for (const Proposal& p : v.proposals) {
            if (p.kind == ProposalKind::Rule) continue;
            std::vector<BookRow> rows;
            for (size_t i : p.rows) rows.push_back(v.rows[i]);
            const auto m = vouchers::matchLines(db(), 1, kBank, p.lines, rows, p.reason);
            ASSERT_TRUE(m.ok()) << m.error.toStdString();
        }
    }
    static constexpr qint64 kBank = test::MoneyBooks::kBank;
    test::ReportBooks books;
};

TEST_P(BankReco, EachStatementLeavesExactlyThePlantedDifferences) {
    for (const char* file : {"sbi_debit_credit.csv", "sbi_signed.xlsx", "sbi_drcr.xls"}) {
        SCOPED_TRACE(file);
        // Every pass shares one database, so these statements undo the previous file's import,
        // matches and clearing dates.
        db().exec("DELETE FROM Bank_Match");
        db().exec("DELETE FROM Bank_Stmt");
        db().exec("UPDATE Tran_Data SET Clr_Date = NULL");
        db().exec("UPDATE Trnj_Data SET Clr_Date = NULL");
        test::importBankStatement(db(), file);
        acceptAll(view());
        const auto after = view();
        QStringList lines, rows;
        for (const auto& l : after.lines)
            if (l.Match_No == 0) lines << l.line.Amt.toString(2);
        for (const auto& r : after.rows) rows << r.Chq_No + " " + r.Amt.toString(2);
        // All three files hold one statement, so each must leave the same remainder. The -5200.25
        // line stays open against cheque 400104's -5000.25, which is 200.00 apart. The -59.00
        // charge stays open because no rule is set here.
        EXPECT_EQ(lines, QStringList({"-5200.25", "-59.00"}));
        EXPECT_EQ(rows, QStringList({"400104 -5000.25", "400106 -7000.25", "223344 18000.00"}));
        // The cleared rows carry the bank's dates.
        EXPECT_EQ(
            data::toDate(db().scalar(
                "SELECT Clr_Date FROM Tran_Data WHERE Cb_Code = ? AND Chq_No = '123457'", {kBank})),
            QDate(2003, 4, 7));
        // Two Trnj_Data rows are cleared as well, so matching reaches both transaction tables.
        EXPECT_EQ(
            data::toInt(db().scalar("SELECT COUNT(*) FROM Trnj_Data WHERE Clr_Date IS NOT NULL")),
            2);
    }
}

// The bank's clearing date is no change of the voucher: a locked period is reconciled too,
// while its amounts stay locked.
TEST_P(BankReco, ALockedPeriodIsReconciledButStaysLocked) {
    // setLockDate returns a value only on refusal, so an empty result means the lock through the
    // end of the window took effect.
    ASSERT_FALSE(data::setLockDate(db(), {1, QDate(2003, 5, 31), QString(), true}).has_value());
    test::importBankStatement(db(), "sbi_debit_credit.csv");
    acceptAll(view());
    EXPECT_EQ(
        data::toDate(db().scalar(
            "SELECT Clr_Date FROM Tran_Data WHERE Cb_Code = ? AND Chq_No = '123457'", {kBank})),
        QDate(2003, 4, 7));
    // Changing the amount, even alongside the clearing date, must be refused with a Locked
    // DbError. Reaching ADD_FAILURE means the update went through.
    try {
        db().exec(
            "UPDATE Tran_Data SET Vch_Amt = Vch_Amt + 1, Clr_Date = NULL WHERE Chq_No = '123457'");
        ADD_FAILURE() << "a locked row was changed";
    } catch (const data::DbError& e) {
        EXPECT_EQ(e.kind(), data::DbError::Kind::Locked) << e.message().toStdString();
    }
}

TEST_P(BankReco, AMatchMustAgreeAndCanBeUndone) {
    test::importBankStatement(db(), "sbi_debit_credit.csv");
    auto v = view();
    // The deposit of 07-04 against one of its two receipts: refused, nothing written.
    const auto deposit = v.lines[0].line;
    std::vector<BookRow> one;
    for (const auto& r : v.rows)
        if (r.Chq_No == "123456") one.push_back(r);
    // Matching the deposit to cheque 123456's receipt alone leaves the amounts 5000.50 apart, so
    // the match is refused whole and no Bank_Match row is written. Adding cheque 123457's row
    // makes them agree.
    auto refused = vouchers::matchLines(db(), 1, kBank, {deposit.Line_Id}, one, "by hand");
    EXPECT_EQ(refused.error, "The Amounts Differ By 5000.50");
    EXPECT_FALSE(db().exists("SELECT 1 FROM Bank_Match"));
    for (const auto& r : v.rows)
        if (r.Chq_No == "123457") one.push_back(r);
    const auto m = vouchers::matchLines(db(), 1, kBank, {deposit.Line_Id}, one, "by hand");
    ASSERT_TRUE(m.ok()) << m.error.toStdString();
    // A line that is already matched cannot be matched again, and the refusal leaves the two rows
    // the first match cleared.
    EXPECT_EQ(vouchers::matchLines(db(), 1, kBank, {deposit.Line_Id}, one, "again").error,
              "The Statement Line Is Already Matched");
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Tran_Data WHERE Clr_Date IS NOT NULL")),
              2);
    // unmatch by the returned Match_No removes the match and clears both rows' dates, so the view
    // lists its 15 open rows again.
    vouchers::unmatch(db(), 1, kBank, m.Match_No);
    EXPECT_FALSE(db().exists("SELECT 1 FROM Bank_Match"));
    EXPECT_FALSE(db().exists("SELECT 1 FROM Tran_Data WHERE Clr_Date IS NOT NULL"));
    EXPECT_EQ(view().rows.size(), 15u);
}

TEST_P(BankReco, AChargeBecomesABankPaymentMatchedToItsLine) {
    test::importBankStatement(db(), "sbi_debit_credit.csv");
    vouchers::BankRule rule{0, 0, "CHG:", test::MoneyBooks::kCharges, {}};
    // addBankRule answers an empty string when it stores the rule, which matches narrations
    // holding "CHG:" to the charges account.
    ASSERT_EQ(vouchers::addBankRule(db(), 1, rule), "");
    auto v = view();
    const Proposal* charge = nullptr;
    // When several rule proposals exist, the loop keeps the last one found.
    for (const auto& p : v.proposals)
        if (p.kind == ProposalKind::Rule) charge = &p;
    ASSERT_NE(charge, nullptr);
    StatementLine sms;
    for (const auto& l : v.lines)
        if (l.line.Line_Id == charge->lines[0]) sms = l.line;
    EXPECT_EQ(sms.Amt, Money::val("-59.00"));
    // voucherForLine builds the voucher from the line and the proposal's account, and
    // saveVoucherForLine stores it and matches it. The -59.00 line becomes a payment of a positive
    // 59.00 to the charges account, carrying the narration as its description. Its date and its
    // clearing date are the same day.
    const auto voucher = vouchers::voucherForLine(sms, kBank, charge->Code_Ac);
    const auto saved =
        vouchers::saveVoucherForLine(db(), test::bankLogin(books), kBank, sms, voucher);
    ASSERT_TRUE(saved.ok()) << saved.error->message.toStdString();
    EXPECT_EQ(saved.saved.Sign, vouchers::kPayment);
    const auto stored = vouchers::loadCashBank(db(), 1, "03-04", "B", "D", saved.saved.Vch_No);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Vch_Date, QDate(2003, 4, 30));
    EXPECT_EQ(stored->rows.at(0).Code_Ac, test::MoneyBooks::kCharges);
    EXPECT_EQ(stored->rows.at(0).Vch_Amt, Money::val("59.00"));
    EXPECT_EQ(stored->rows.at(0).Vch_Desc.trimmed(), "CHG: SMS ALERT CHARGES");
    // The line is matched to the new voucher's row, which the bank cleared that day.
    for (const auto& l : view().lines)
        if (l.line.Line_Id == sms.Line_Id) EXPECT_NE(l.Match_No, 0);
    EXPECT_EQ(data::toDate(db().scalar(
                  "SELECT Clr_Date FROM Tran_Data WHERE Sign = 'D' AND Vch_No = ? AND Cb_Code = ?",
                  {saved.saved.Vch_No, kBank})),
              QDate(2003, 4, 30));
}

// A matched voucher changed in its window loses its clearing date: the match no longer holds,
// for the statement as for the window.
TEST_P(BankReco, AChangedVoucherIsNoLongerMatched) {
    test::importBankStatement(db(), "sbi_debit_credit.csv");
    acceptAll(view());
    const QDate asOn(2003, 5, 31);
    // Before the change, the reconciled bank figure is 46090.00, the statement's closing balance.
    EXPECT_EQ(reports::bankRecoStatement(db(), 1, kBank, asOn).bank, Money::val("46090.00"));
    // The payment of 20-05-2003 (cheque 400108) is changed: its amount stays, its row is new.
    const qint64 serial = data::toInt(db().scalar(
        "SELECT Vch_No FROM Tran_Data WHERE Chq_No = '400108' AND Cb_Code = ?", {kBank}));
    auto v = vouchers::loadCashBank(db(), 1, "03-04", "B", "D", serial);
    ASSERT_TRUE(v);
    v->rows[0].Vch_Desc = "Advance for June";
    ASSERT_TRUE(
        vouchers::saveCashBank(db(), test::bankLogin(books), *v, vouchers::CashBankMode::Change)
            .ok());
    // The bank figure stays 46090.00 while the changed row's line reopens. Open lines go from the
    // two the statement always leaves to three, and the only proposal offers cheque 400108 again.
    const auto s = reports::bankRecoStatement(db(), 1, kBank, asOn);
    EXPECT_EQ(s.notPresented.size(), 3u);
    EXPECT_EQ(s.bankDebits.size(), 3u);
    EXPECT_EQ(s.bank, Money::val("46090.00"));
    const auto after = view();
    int open = 0;
    for (const auto& l : after.lines) open += l.Match_No == 0;
    EXPECT_EQ(open, 3);
    ASSERT_EQ(after.proposals.size(), 1u);
    EXPECT_EQ(after.proposals[0].reason, "cheque 400108 and amount");
}

// Backup and restore carry the statement, the profiles, the rules, the matches and the
// clearing dates.
TEST_P(BankReco, BackupAndRestoreKeepTheReconciliation) {
    test::importBankStatement(db(), "sbi_drcr.xls");
    vouchers::BankRule rule{0, 0, "CHG:", test::MoneyBooks::kCharges, {}};
    ASSERT_EQ(vouchers::addBankRule(db(), 1, rule), "");
    acceptAll(view());
    // The report books' own rows are postings without their other side, which a backup
    // refuses; the vouchers saved through their windows' saves stay.
    db().exec("DELETE FROM Ledr_Data WHERE Vch_No >= 100");
    // dumpBooks keys are lower-case table names. All four bank tables must hold rows, or the
    // comparison after the restore would prove nothing.
    const auto before = test::dumpBooks(db());
    for (const char* t : {"bank_stmt", "bank_match", "bank_rule", "bank_profile"})
        EXPECT_FALSE(before.value(t).isEmpty()) << t;
    QTemporaryDir folder;
    ledger::writeBackup(db(), folder.path());
    // Profiles stay in place, but matches, statement lines, rules and clearing dates are wiped, so
    // the restore must bring them back. The dump must then equal the earlier one, and 10 Tran_Data
    // rows must be cleared again.
    for (const char* t : {"Bank_Match", "Bank_Stmt", "Bank_Rule"})
        db().exec(QString("DELETE FROM ") + t);
    db().exec("UPDATE Tran_Data SET Clr_Date = NULL");
    db().exec("UPDATE Trnj_Data SET Clr_Date = NULL");
    ledger::restoreBackup(db(), folder.path());
    EXPECT_EQ(test::dumpBooks(db()), before);
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Tran_Data WHERE Clr_Date IS NOT NULL")),
              10);
}

QUILL_ON_BOTH_ENGINES(BankReco);

}  // namespace
