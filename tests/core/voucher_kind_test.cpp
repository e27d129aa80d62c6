/*
 * A minimal voucher kind is declared here: an issue of chests taken from lots and charged to an
 * account. The tests then check that the generic runVoucher kernel adds, changes and deletes it
 * correctly. The kind gives the kernel its header table, a loader, and prepare and check hooks
 * that refuse bad input and enforce lot limits. It also gives line writers and ledger post and
 * unpost hooks. The fixture creates the two tables and two lots, builds issues from them, and
 * reads back the ledger rows to check amounts and balance.
 */
#include "vouchers/voucher_kind.h"

#include <gtest/gtest.h>

#include "data/numbering.h"
#include "sales_fixture.h"
#include "vouchers/stock_lines.h"

// The smallest voucher kind there is, declared here only: an issue of chests out of lots,
// charged to an account at a rate per chest. Everything else (locks, numbers, notices, the
// transaction, the order of the steps) is the kernel's.

using namespace quill;
using namespace quill::test::sales;
using data::Money;
using vouchers::SalesLine;

namespace {

// ---------------------------------------------------------------- the kind (its declaration)

struct Issue {
    int Co_Code = 0;
    QString Co_Year;
    // The serial; with Co_Code and Co_Year it forms the primary key of Test_Issue and
    // Test_Issue_Detl.
    qint64 Vch_No = 0;
    // The visible number, unique per company and year through the index Test_Issue_Vch.
    QString Vch;
    QDate Vch_Date;
    qint64 Code_Ac = 0;            // the account charged
    std::vector<SalesLine> lines;  // Code_It, Pkg and Rate (per chest)
};

constexpr int kIssueType = 9;         // its ledger rows
constexpr qint64 kStockAccount = 17;  // credited with what leaves the stock

// The table is built once and maps only Vch, Vch_Date and Code_Ac beyond the key; the lines live
// in Test_Issue_Detl and are read and written by the kind's own hooks.
const data::Table<Issue>& issueTable() {
    static const data::Table<Issue> t(
        "Test_Issue", {"Co_Code", "Co_Year", "Vch_No"},
        {data::column("Vch", &Issue::Vch), data::column("Vch_Date", &Issue::Vch_Date),
         data::column("Code_Ac", &Issue::Code_Ac)});
    return t;
}

// Rate times chests over all lines: 5 chests at 100.00 give 500.00, and 3 at 100.00 plus 2 at
// 50.00 give 400.00.
Money amount(const Issue& v) {
    Money sum;
    for (const SalesLine& l : v.lines) sum += l.Rate * int64_t(l.Pkg);
    return sum;
}

std::optional<Issue> loadIssue(data::Database& db, int Co_Code, const QString& Co_Year,
                               qint64 serial) {
    const QVariantList key{Co_Code, Co_Year, serial};
    const auto rows = db.rows(issueTable().selectSql(), key);
    // No header row means no voucher, and the lines are not queried.
    if (rows.empty()) return std::nullopt;
    Issue v;
    v.Co_Code = Co_Code;
    v.Co_Year = Co_Year;
    // The key fields come from the arguments because read() fills only the mapped columns.
    v.Vch_No = serial;
    issueTable().read(rows.front(), v);
    db.each(
        "SELECT Code_It, Chests, Rate FROM Test_Issue_Detl WHERE Co_Code = ? AND Co_Year = ? "
        "AND Vch_No = ? ORDER BY Sr_No",
        key, [&](const QSqlQuery& q) {
            SalesLine l;
            l.Code_It = data::toInt(q.value(0));
            // The Chests column is read into Pkg, matching what writeLines stores.
            l.Pkg = int(data::toInt(q.value(1)));
            l.Rate = Money::fromVariant(q.value(2));
            v.lines.push_back(l);
        });
    return v;
}

const vouchers::VoucherKind<Issue>& issueKind() {
    using Step = vouchers::VoucherStep<Issue>;
    static const vouchers::VoucherKind<Issue> kind = [] {
        vouchers::VoucherKind<Issue> k;
        k.header = &issueTable();
        k.table = "Test_Issue";
        k.serial = &Issue::Vch_No;
        k.vch = &Issue::Vch;
        k.load = &loadIssue;
        k.prepare = [](Step& s, Issue& v) {
            if (v.Vch.isEmpty()) data::refuse("Vch No Cannot Be Empty", "txt_Vch");
            vouchers::checkVoucherDate(s.login, v.Vch_Date, "dtp_Vch_Date");
            // The result is kept on the step and passed to takeFromLots in check. The empty test
            // comes after this call, so a voucher whose lines are all dropped is still refused.
            s.lineAt = vouchers::stock::keepLinesWithLot(v.lines);
            if (v.lines.empty()) data::refuse(" Atleast one Item must be entered ", "Item Code", 0);
        };
        // A line takes at most what its lot has pending, less what other issues took.
        k.check = [](Step& s, Issue& v) {
            const auto lots = vouchers::stock::readLots(s.db, s.login.Co_Code,
                                                        vouchers::stock::lotCodes(v.lines));
            // Chests still free per lot. Lot 1 starts at 20 pending; after issues of 5 and 3, an
            // Add sees 12. A Change of issue 2 excludes its own 3 through Vch_No <> ?, so it sees
            // 15.
            std::map<qint64, qint64> left;
            for (const auto& [code, lot] : lots)
                left[code] = lot.pending - data::toInt(s.db.scalar(
                                               "SELECT SUM(Chests) FROM Test_Issue_Detl WHERE "
                                               "Co_Code = ? AND Code_It = ? AND Vch_No <> ?",
                                               {s.login.Co_Code, code, v.Vch_No}));
            vouchers::stock::LotRule rule;
            // Only lots with a non-null Category are accepted.
            rule.fits = [](const vouchers::stock::Lot& lot) { return !lot.Category.isNull(); };
            rule.tooMany = [](const QString& it, qint64 n) {
                return vouchers::morethanPendingMessage(it, int(n));
            };
            vouchers::stock::takeFromLots(v.lines, s.lineAt, lots, left, rule);
        };
        // Old lines are deleted before inserting, so a Change replaces them. Sr_No starts at 1 so
        // loadIssue reads them back in the same order.
        k.writeLines = [](Step& s, const Issue& v) {
            const QVariantList key{v.Co_Code, v.Co_Year, v.Vch_No};
            s.db.exec(
                "DELETE FROM Test_Issue_Detl WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
                key);
            for (size_t i = 0; i < v.lines.size(); ++i)
                s.db.exec(
                    "INSERT INTO Test_Issue_Detl (Co_Code, Co_Year, Vch_No, Sr_No, Code_It, "
                    "Chests, Rate) VALUES (?, ?, ?, ?, ?, ?, ?)",
                    QVariantList(key) << int(i + 1) << v.lines[i].Code_It << v.lines[i].Pkg
                                      << v.lines[i].Rate.toVariant());
        };
        k.deleteLines = [](Step& s, const Issue& v) {
            s.db.exec(
                "DELETE FROM Test_Issue_Detl WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
                {v.Co_Code, v.Co_Year, v.Vch_No});
        };
        // Ledger rows are removed by type and serial, taken from the stored copy.
        k.unpost = [](Step& s, const Issue& stored) {
            s.db.exec(
                "DELETE FROM Ledr_Data WHERE Co_Code = ? AND Co_Year = ? AND Type = ? AND "
                "Vch_No = ?",
                {stored.Co_Code, stored.Co_Year, kIssueType, stored.Vch_No});
        };
        // The account charged is debited, the stock account credited.
        k.post = [](Step&, const Issue& v, ledger::VoucherPosting& p) {
            ledger::PostingRow r;
            r.Type = kIssueType;
            r.Co_Code = v.Co_Code;
            r.Co_Year = v.Co_Year;
            r.Vch_No = v.Vch_No;
            r.Vch = v.Vch;
            r.Vch_Date = v.Vch_Date;
            r.Description = "Issue";
            r.Amt = amount(v);
            // Both rows carry the same Amt, with account and contra swapped, so the voucher's
            // debits equal its credits.
            for (const auto& [account, contra, sign] :
                 {std::tuple{v.Code_Ac, kStockAccount, ledger::kDebit},
                  std::tuple{kStockAccount, v.Code_Ac, ledger::kCredit}}) {
                r.Code_Ac = account;
                r.P_Code = contra;
                r.Sign = sign;
                p.row(r);
            }
        };
        return k;
    }();
    return kind;
}

// ---------------------------------------------------------------- the tests

class VoucherKindTest : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // On a skipped engine there is no database to seed.
        if (IsSkipped()) return;
        seedMasters(db());
        db().exec(
            "CREATE TABLE Test_Issue (Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT NULL, "
            "Vch_No INTEGER NOT NULL, Vch VARCHAR(8), Vch_Date DATE, Code_Ac INTEGER, "
            "PRIMARY KEY (Co_Code, Co_Year, Vch_No))");
        db().exec("CREATE UNIQUE INDEX Test_Issue_Vch ON Test_Issue (Co_Code, Co_Year, Vch)");
        db().exec(
            "CREATE TABLE Test_Issue_Detl (Co_Code INTEGER NOT NULL, Co_Year VARCHAR(5) NOT "
            "NULL, Vch_No INTEGER NOT NULL, Sr_No INTEGER NOT NULL, Code_It INTEGER, Chests "
            "INTEGER, Rate BIGINT, PRIMARY KEY (Co_Code, Co_Year, Vch_No, Sr_No))");
        // Lot 1 holds 20 chests and lot 2 holds 8; the tests' limits are worked from these counts.
        addPurchasedLot(db(), 1, "ABC-BOP-INV1-10.0", "10.0", 20);
        addPurchasedLot(db(), 2, "ABC-BOP-INV2-20.0", "20.0", 8);
    }

    Issue issue(const QString& vch, int chests1, int chests2 = 0) {
        Issue v;
        v.Vch = vch;
        v.Vch_Date = QDate(2004, 6, 1);
        v.Code_Ac = kParty;
        v.lines = {lineFor(db(), 1, chests1, "0", "100.00")};
        // A second line is added only for a positive count, so issue("x", n) has one line.
        if (chests2 > 0) v.lines.push_back(lineFor(db(), 2, chests2, "0", "50.00"));
        return v;
    }

    vouchers::VoucherOutcome<Issue> run(vouchers::VoucherOp op, const Issue& v,
                                        const QString& proposed = QString()) {
        // With no proposed number the typed Vch must be free; with one, a taken number can move
        // on.
        return vouchers::runVoucher(db(), login(), issueKind(), op, v, proposed);
    }

    // The issue's ledger rows: each "account sign amount", and whether debits equal credits.
    QStringList postings(qint64 serial) {
        QStringList out;
        Money balance;
        for (const QSqlRecord& r :
             db().rows("SELECT Code_Ac, Sign, Amt FROM Ledr_Data WHERE Type = ? AND Vch_No = ? "
                       "ORDER BY Sign, Code_Ac",
                       {kIssueType, serial})) {
            const Money amt = Money::fromVariant(r.value(2));
            // Rows with a positive sign add and the rest subtract, so a balanced voucher leaves
            // zero.
            balance += data::toInt(r.value(1)) > 0 ? amt : -amt;
            out << QString("%1 %2 %3")
                       .arg(data::toInt(r.value(0)))
                       .arg(data::toInt(r.value(1)))
                       .arg(amt.toString(2));
        }
        EXPECT_TRUE(balance.isZero());
        return out;
    }

    QString nextNumber() {
        // The next number the series would give for company 1, year 04-05.
        return data::Max_Vch(db(), data::VoucherSeries("Test_Issue", "Test_Issue", 1, "04-05"));
    }
};

TEST_P(VoucherKindTest, AddChangeAndDeleteRunThroughTheKernel) {
    // Add: the proposed number taken meanwhile moves on, and the serial follows.
    auto first = run(vouchers::VoucherOp::Add, issue("0001", 5), "0001");
    ASSERT_TRUE(first.ok()) << first.error->message.toStdString();
    // 0001 is already taken, so the kernel moves this one to 0002 and reports it as a notice.
    auto second = run(vouchers::VoucherOp::Add, issue("0001", 3, 2), "0001");
    ASSERT_TRUE(second.ok()) << second.error->message.toStdString();
    EXPECT_EQ(second.saved.Vch, "0002");
    EXPECT_EQ(second.saved.Vch_No, 2);
    EXPECT_EQ(second.notices, QStringList{vouchers::movedNotice("0001", "0002")});
    EXPECT_EQ(nextNumber(), "0003");
    EXPECT_EQ(postings(1), (QStringList{"201 -1 500.00", "17 1 500.00"}));
    // 3 × 100.00 + 2 × 50.00 = 400.00.
    EXPECT_EQ(postings(2), (QStringList{"201 -1 400.00", "17 1 400.00"}));

    // A typed number that is taken is refused.
    auto typed = run(vouchers::VoucherOp::Add, issue("0001", 1));
    ASSERT_FALSE(typed.ok());
    EXPECT_EQ(typed.error->message, "Duplicate Entry");
    EXPECT_EQ(typed.error->field, "txt_Vch");

    // Lot checks: lot 1 has 20 chests, 8 issued; Change may take its own 3 again.
    auto tooMany = run(vouchers::VoucherOp::Add, issue("0003", 13));
    ASSERT_FALSE(tooMany.ok());
    EXPECT_EQ(tooMany.error->message,
              "Lot ABC-BOP-INV1-10.0: Pkg Cannot Be More Than Pending (12)");
    EXPECT_EQ(tooMany.error->field, "Pkg");
    EXPECT_EQ(tooMany.error->line, 0);
    // A refused Add takes no number.
    EXPECT_EQ(nextNumber(), "0003");
    Issue changed = issue("0002", 15);
    // The serial picks the voucher to change; at 15 chests it fits the 15 left once its own 3 are
    // excluded.
    changed.Vch_No = 2;
    auto change = run(vouchers::VoucherOp::Change, changed);
    ASSERT_TRUE(change.ok()) << change.error->message.toStdString();
    // 15 × 100.00.
    EXPECT_EQ(postings(2), (QStringList{"201 -1 1500.00", "17 1 1500.00"}));

    // Delete: rows, lines and postings go; the next number is the one the vouchers give.
    Issue gone;
    // Only the serial is set for a delete.
    gone.Vch_No = 2;
    ASSERT_TRUE(run(vouchers::VoucherOp::Delete, gone).ok());
    EXPECT_TRUE(postings(2).isEmpty());
    EXPECT_FALSE(db().exists("SELECT 1 FROM Test_Issue_Detl WHERE Vch_No = 2"));
    // Only 0001 remains, so the series gives 0002 again.
    EXPECT_EQ(nextNumber(), "0002");
    auto missing = run(vouchers::VoucherOp::Delete, gone);
    ASSERT_FALSE(missing.ok());
    // Deleting the same serial again finds nothing.
    EXPECT_EQ(missing.error->kind, data::Refusal::Kind::NotFound);
}

TEST_P(VoucherKindTest, AnUnbalancedOrRefusedSaveLeavesNothingBehind) {
    Issue bad = issue("0001", 2, 9);  // lot 2 has 8 chests
    auto out = run(vouchers::VoucherOp::Add, bad, "0001");
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.error->line, 1);
    // The refused Add leaves neither a header nor ledger rows.
    EXPECT_FALSE(db().exists("SELECT 1 FROM Test_Issue"));
    EXPECT_FALSE(db().exists("SELECT 1 FROM Ledr_Data WHERE Type = ?", {kIssueType}));
}

QUILL_ON_BOTH_ENGINES(VoucherKindTest);

}  // namespace
