// Flows of stock between vouchers that must add up: damage claims of a consignment, returns of
// consigned lots against the account sale and the consignor's ledger, sales bills whose chests
// came back on a return, and the shortage a damage or a sales line may take.

#include <gtest/gtest.h>

#include <functional>

#include "ledger/reposting.h"
#include "sales_fixture.h"
#include "support/books_dump.h"
#include "vouchers/consignment.h"
#include "vouchers/generator.h"
#include "vouchers/sales_store.h"
#include "vouchers/stock_balance.h"
#include "vouchers/stock_vouchers.h"

using namespace quill;
using namespace quill::test::sales;
using data::Money;
using vouchers::SalesBill;
using vouchers::SalesMode;
using vouchers::StockMode;

namespace {

class StockFlows : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        seedMasters(db());
        // 20 chests of 10.0 kg with 2.0 kg of shortage not yet charged.
        addPurchasedLot(db(), 1, "ABC-BOP-INV1-10.0", "10.0", 20, 2, 1, "2.0");
        addConsignedLot(db(), 5, "VAL-CTC-CN5-50.0", "50.0", 10);
    }

    qint64 pending(int codeIt) {
        const auto b = vouchers::lotBalance(db(), 1, codeIt);
        return b ? b->pending() : -999;
    }

    // A damage of one chest of the consigned lot: 50.0 kg at `rate`.
    vouchers::StockDamage consignedDamage(const QString& vch, const char* rate) {
        vouchers::StockDamage d;
        d.Vch = vch;
        d.Vch_Date = QDate(2004, 6, 2);
        d.Category = 0;
        d.Con_Vch = "C1";
        d.Con_Vchno = 1;
        d.lines = {lineFor(db(), 5, 1, "0", rate)};
        return d;
    }

    Money claim() {
        return Money::fromVariant(
            db().scalar("SELECT Claim FROM Consignment WHERE Co_Code = 1 AND Co_Year = '04-05' AND "
                        "Vch_No = 1"));
    }
    Money line1001() {
        return Money::fromVariant(
            db().scalar("SELECT SUM(Amount) FROM Con_Status_Detl WHERE Co_Code = 1 AND Vch_No = 1 "
                        "AND Sr_No > 1000 AND Sign1 = 'Y'"));
    }
    // The consignor's credit for consignment C1 (credits less debits).
    Money consignorCredit() {
        return Money::fromVariant(
            db().scalar("SELECT CAST(COALESCE(SUM(Sign * Amt), 0) AS BIGINT) FROM Ledr_Data "
                        "WHERE Co_Code = 1 AND Co_Year = '04-05' AND Vch_No = 1 AND Type IN (1, 2) "
                        "AND Code_Ac = ?",
                        {kConsignor}));
    }
    Money accountSaleTotal() {
        const auto a = vouchers::loadAccountSale(db(), 1, "04-05", 1);
        return a ? vouchers::accountSaleTotals(*a).total : Money::val("-1");
    }

    // Every ledger row but those of 0 (the fixture's purchase has none until a rebuild), sorted,
    // as text (dates as ISO, monthly descriptions left out).
    QStringList ledger() {
        QStringList out;
        for (const QSqlRecord& r : db().rows(
                 "SELECT Type, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, Amt, Sign, P_Code, Key "
                 "FROM Ledr_Data WHERE Co_Code = 1 AND Amt <> 0")) {
            QStringList f;
            for (int i = 0; i < r.count(); ++i)
                f << (r.fieldName(i).contains("Date", Qt::CaseInsensitive)
                          ? data::toDate(r.value(i)).toString(Qt::ISODate)
                          : r.value(i).toString());
            out << f.join("|");
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    void expectRebuildAgrees() {
        const QStringList saved = ledger();
        ASSERT_TRUE(ledger::repostLedger(db(), 1).ok);
        EXPECT_EQ(ledger().join("\n").toStdString(), saved.join("\n").toStdString());
    }

    SalesBill consignmentBill(const QString& vch, int chests) {
        SalesBill b = bill(vch, QDate(2004, 5, 12), 0);
        b.ST_Prc = money("4");
        b.Sur_Prc = money("10");
        b.lines = {lineFor(db(), 5, chests, "0", "20.00")};
        return b;
    }
    vouchers::SalesReturn consignmentReturn(const QString& vch, int chests, const QString& of) {
        vouchers::SalesReturn r = bill(vch, QDate(2004, 5, 20), 0);
        r.Chl_No = of;
        r.ST_Prc = money("4");
        r.Sur_Prc = money("10");
        r.lines = {lineFor(db(), 5, chests, "0", "20.00")};
        return r;
    }
};

}  // namespace

TEST_P(StockFlows, ConsignmentClaimIsTheSumOfItsDamages) {
    const auto d1 =
        vouchers::saveDamage(db(), login(), consignedDamage("D1", "25.02"), StockMode::Add);
    ASSERT_TRUE(d1.ok()) << d1.error->message.toStdString();
    EXPECT_EQ(claim(), money("1251.00"));
    const auto d2 =
        vouchers::saveDamage(db(), login(), consignedDamage("D2", "25.38"), StockMode::Add);
    ASSERT_TRUE(d2.ok()) << d2.error->message.toStdString();
    EXPECT_EQ(claim(), money("2520.00"));
    EXPECT_EQ(line1001(), money("2520.00"));
    EXPECT_EQ(consignorCredit(), money("2520.00"));
    EXPECT_EQ(accountSaleTotal(), consignorCredit());
    EXPECT_EQ(pending(5), 8);
    EXPECT_EQ(ledgerBalance(db()), Money());
    expectRebuildAgrees();

    // Changing D1 moves only its own share.
    auto changed = consignedDamage("D1", "30.00");
    changed.Vch_No = d1.serial;
    ASSERT_TRUE(vouchers::saveDamage(db(), login(), changed, StockMode::Change).ok());
    EXPECT_EQ(claim(), money("2769.00"));
    EXPECT_EQ(consignorCredit(), money("2769.00"));

    // Deleting a damage takes its share back out of the claim and the consignor's credit.
    ASSERT_FALSE(vouchers::deleteDamage(db(), login(), d1.serial).has_value());
    EXPECT_EQ(pending(5), 9);
    EXPECT_EQ(claim(), money("1269.00"));
    EXPECT_EQ(line1001(), money("1269.00"));
    EXPECT_EQ(consignorCredit(), money("1269.00"));
    EXPECT_EQ(accountSaleTotal(), consignorCredit());
    expectRebuildAgrees();
    ASSERT_FALSE(vouchers::deleteDamage(db(), login(), d2.serial).has_value());
    EXPECT_EQ(claim(), Money());
    EXPECT_EQ(line1001(), Money());
    EXPECT_EQ(consignorCredit(), Money());
    EXPECT_EQ(ledgerBalance(db()), Money());
}

TEST_P(StockFlows, ReturnOfAConsignedLotKeepsTheAccountSaleAndTheLedgerInAgreement) {
    const auto s =
        vouchers::saveSalesBill(db(), login(), consignmentBill("CS1", 4), SalesMode::Add);
    ASSERT_TRUE(s.ok()) << s.error->message.toStdString();
    EXPECT_EQ(consignorCredit(), money("4000.00"));
    EXPECT_EQ(accountSaleTotal(), consignorCredit());

    const auto r = vouchers::saveSalesReturn(db(), login(), consignmentReturn("CR1", 1, "CS1"),
                                             StockMode::Add);
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    EXPECT_EQ(pending(5), 7);
    EXPECT_EQ(consignorCredit(), money("3000.00"));
    EXPECT_EQ(accountSaleTotal(), consignorCredit());
    EXPECT_EQ(ledgerBalance(db()), Money());
    expectRebuildAgrees();

    // Changed to two chests, then deleted: the two stay in agreement.
    auto two = consignmentReturn("CR1", 2, "CS1");
    two.Bill_No = r.serial;
    ASSERT_TRUE(vouchers::saveSalesReturn(db(), login(), two, StockMode::Change).ok());
    EXPECT_EQ(consignorCredit(), money("2000.00"));
    EXPECT_EQ(accountSaleTotal(), consignorCredit());
    EXPECT_EQ(ledgerBalance(db()), Money());
    expectRebuildAgrees();
    ASSERT_FALSE(vouchers::deleteSalesReturn(db(), login(), r.serial).has_value());
    EXPECT_EQ(consignorCredit(), money("4000.00"));
    EXPECT_EQ(accountSaleTotal(), consignorCredit());
    EXPECT_EQ(ledgerBalance(db()), Money());
    expectRebuildAgrees();
}

TEST_P(StockFlows, RefusalsNameTheLotOrVoucherAndWriteNothing) {
    // Bill S1 sold 5 chests of lot 1 and return SR1 brought 2 of them back; consignment C1 sold
    // 4 chests on CS1, 1 came back on CR1, and account sale AS1 closed it.
    SalesBill s1 = bill("S1", QDate(2004, 5, 10), 2);
    s1.lines = {lineFor(db(), 1, 5, "0", "12.00")};
    const auto sold = vouchers::saveSalesBill(db(), login(), s1, SalesMode::Add);
    ASSERT_TRUE(sold.ok()) << sold.error->message.toStdString();
    vouchers::SalesReturn sr1 = bill("SR1", QDate(2004, 5, 20), 2);
    sr1.Chl_No = "S1";
    sr1.lines = {lineFor(db(), 1, 2, "0", "12.00")};
    ASSERT_TRUE(vouchers::saveSalesReturn(db(), login(), sr1, StockMode::Add).ok());
    // S2 sold 1 more; SR2 (naming no bill) brought 1 back.
    SalesBill s2 = bill("S2", QDate(2004, 5, 11), 2);
    s2.lines = {lineFor(db(), 1, 1, "0", "12.00")};
    const auto sold2 = vouchers::saveSalesBill(db(), login(), s2, SalesMode::Add);
    ASSERT_TRUE(sold2.ok());
    vouchers::SalesReturn sr2 = bill("SR2", QDate(2004, 5, 21), 2);
    sr2.Chl_No = "";
    sr2.lines = {lineFor(db(), 1, 2, "0", "12.00")};
    sr2.lines[0].Pkg = 1;
    ASSERT_TRUE(vouchers::saveSalesReturn(db(), login(), sr2, StockMode::Add).ok());
    EXPECT_EQ(pending(1), 17);
    ASSERT_TRUE(
        vouchers::saveSalesBill(db(), login(), consignmentBill("CS1", 4), SalesMode::Add).ok());
    const auto cr1 = vouchers::saveSalesReturn(db(), login(), consignmentReturn("CR1", 1, "CS1"),
                                               StockMode::Add);
    ASSERT_TRUE(cr1.ok());
    const auto d1 =
        vouchers::saveDamage(db(), login(), consignedDamage("D1", "25.02"), StockMode::Add);
    ASSERT_TRUE(d1.ok());
    db().exec("UPDATE Con_Status SET Ac_No = 'AS1', Ac_Date = ? WHERE Co_Code = 1 AND Vch_No = 1",
              {data::dateValue(QDate(2004, 6, 30))});
    const auto before = test::dumpBooks(db());

    using Refusal = std::optional<data::Refusal>;
    auto saved = [](auto r) -> Refusal { return r.error; };
    const struct {
        const char* name;
        std::function<Refusal()> run;
        const char* message;
        const char* field;
        int line;
    } cases[] = {
        {"deleting a bill a return names",
         [&] { return vouchers::deleteSalesBill(db(), login(), sold.saved.Bill_No); },
         "Lot ABC-BOP-INV1-10.0: 2 Chests Returned On SR1, You Can`t Delete This Record", "txt_Vch",
         -1},
        {"cutting a bill below the chests a return names",
         [&] {
             SalesBill b = sold.saved;
             b.lines[0].Pkg = 1;
             return saved(vouchers::saveSalesBill(db(), login(), b, SalesMode::Change));
         },
         "Lot ABC-BOP-INV1-10.0: 2 Chests Returned On SR1, Pkg Cannot Be Less Than 2", "Pkg", 0},
        {"a return of a lot whose consignment is closed",
         [&] {
             return saved(vouchers::saveSalesReturn(
                 db(), login(), consignmentReturn("CR2", 1, "CS1"), StockMode::Add));
         },
         "Lot VAL-CTC-CN5-50.0: Account Sale AS1 Already Done for This Consignment Stock",
         "Item Code", 0},
        {"deleting a return of a closed consignment",
         [&] { return vouchers::deleteSalesReturn(db(), login(), cr1.serial); },
         "Lot VAL-CTC-CN5-50.0: Account Sale AS1 Already Done for This Consignment Stock",
         "txt_Vch", -1},
        {"changing a damage of a closed consignment",
         [&] {
             auto d = consignedDamage("D1", "1.00");
             d.Vch_No = d1.serial;
             return saved(vouchers::saveDamage(db(), login(), d, StockMode::Change));
         },
         "Lot VAL-CTC-CN5-50.0: Account Sale AS1 Already Done for This Consignment Stock",
         "txt_Vch", -1},
        {"a damage's shortage beyond the lot's",
         [&] {
             vouchers::StockDamage d;
             d.Vch = "D9";
             d.Vch_Date = QDate(2004, 6, 1);
             d.Category = 1;
             d.Con_Vch = "P1";
             d.Con_Vchno = 1;
             d.lines = {lineFor(db(), 1, 1, "2.5", "10.00")};
             return saved(vouchers::saveDamage(db(), login(), d, StockMode::Add));
         },
         "Lot ABC-BOP-INV1-10.0: Short Cannot Be More Than The Lot's Shortage (2.0)", "Short", 0},
        {"a sales line shorter than its lot's kg",
         [&] {
             SalesBill b = bill("S9", QDate(2004, 5, 12), 2);
             b.lines = {lineFor(db(), 1, 3, "40.0", "12.00")};
             b.lines[0].Per_Chest = money("50.0");  // the kg the line came with
             return saved(vouchers::saveSalesBill(db(), login(), b, SalesMode::Add));
         },
         "Net Kg Must Be More Than 0", "Short", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Refusal r = c.run();
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->message.toStdString(), c.message);
        EXPECT_EQ(r->field.toStdString(), c.field);
        EXPECT_EQ(r->line, c.line);
        EXPECT_TRUE(test::dumpBooks(db()) == before);
    }

    // A bill may keep the chests the return names, no fewer.
    SalesBill two = sold.saved;
    two.lines[0].Pkg = 2;
    const auto kept = vouchers::saveSalesBill(db(), login(), two, SalesMode::Change);
    EXPECT_TRUE(kept.ok()) << kept.error->message.toStdString();
    EXPECT_EQ(pending(1), 20);
    EXPECT_TRUE(vouchers::lotsBelowZero(db(), 1).empty());

    // Now S1 and S2 sold 3 chests and SR1 and SR2 brought 3 back: S2 cannot go either, though
    // SR2 names no bill.
    const auto after = test::dumpBooks(db());
    const auto refused = vouchers::deleteSalesBill(db(), login(), sold2.saved.Bill_No);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->message.toStdString(),
              "Lot ABC-BOP-INV1-10.0: 1 Chests Returned On SR2, You Can`t Delete This Record");
    EXPECT_TRUE(test::dumpBooks(db()) == after);
}

QUILL_ON_BOTH_ENGINES(StockFlows);

namespace {
class StockFlowsOnGeneratedBooks : public test::EngineTest {};
}  // namespace

// Over generated books with every voucher kind, consignments sold through damage, returns (one
// deleted), a bill changed below its sale and one deleted, Part A/c.: every lot's chests and kg
// follow its vouchers and stay at zero or above; every consignment's account sale equals the
// consignor's ledger, and its chests received are sold + damaged + carried + in hand.
TEST_P(StockFlowsOnGeneratedBooks, LotsAndConsignmentsAddUp) {
    vouchers::GeneratorOptions options;
    options.vouchersPerCompany = 80;
    options.seed = 11;
    options.stockVouchersPerCompany = 4;
    options.consignmentFlows = true;
    const auto summary = vouchers::generateTradingHouse(db(), options);
    ASSERT_EQ(summary.companies.size(), 1u);
    const int co = summary.companies.front().Co_Code;
    for (const char* table : {"Purchase_Detl", "Sales_Detl", "Stok_Aduj_Detl", "Sales_Return_Detl",
                              "Purchase_Return_Detl", "Consignment_Detl", "Cons_Detl_Part"})
        EXPECT_GT(count(db(), QString("SELECT COUNT(*) FROM %1").arg(table)), 0) << table;
    // Damage and returns of consigned lots are among them.
    EXPECT_GT(count(db(), "SELECT COUNT(*) FROM Cstatus WHERE type = 1"), 0);
    EXPECT_GT(count(db(), "SELECT COUNT(*) FROM Cstatus WHERE Chest_Qty < 0"), 0);

    // Per lot: the kept balance is what the vouchers give, chests and shortage; pending chests
    // and the net kg in hand (chests x kg less the shortage not yet charged) are never below
    // zero. (A sales bill may charge more shortage than the lot has left, so that figure alone
    // may fall below zero; a damage may not, see above.)
    EXPECT_TRUE(vouchers::checkStockBalance(db(), co).empty());
    EXPECT_TRUE(vouchers::lotsBelowZero(db(), co).empty());
    for (const QSqlRecord& r : db().rows(
             "SELECT i.It_Code, b.Chest_In - b.Chest_Out AS Pending, b.Short_In - b.Short_Out AS "
             "Short, i.Per_Chest FROM Stok_Bal b JOIN Item_Mast i ON i.Co_Code = b.Co_Code AND "
             "i.Code_It = b.Code_It WHERE b.Co_Code = ?",
             {co})) {
        SCOPED_TRACE(data::text(r.value("It_Code")).toStdString());
        const qint64 chests = data::toInt(r.value("Pending"));
        const Money shortKg = Money::fromVariant(r.value("Short"));
        EXPECT_GE(chests, 0);
        if (chests > 0)
            EXPECT_FALSE(
                (Money::fromVariant(r.value("Per_Chest")) * chests - shortKg).isNegative());
    }

    // Per consignment.
    const auto consignments =
        db().rows("SELECT Co_Year, Vch_No, Vch, Code_Ac FROM Consignment WHERE Co_Code = ?", {co});
    ASSERT_GE(consignments.size(), 3u);
    for (const QSqlRecord& c : consignments) {
        const QString year = data::text(c.value("Co_Year"));
        const qint64 no = data::toInt(c.value("Vch_No"));
        SCOPED_TRACE(data::text(c.value("Vch")).toStdString());
        const auto sale = vouchers::loadAccountSale(db(), co, year, no);
        ASSERT_TRUE(sale.has_value());
        const Money ledgerCredit = Money::fromVariant(db().scalar(
            "SELECT CAST(COALESCE(SUM(Sign * Amt), 0) AS BIGINT) FROM Ledr_Data WHERE Co_Code = ? "
            "AND Co_Year = ? AND Vch_No = ? AND Type IN (1, 2) AND Code_Ac = ?",
            {co, year, no, c.value("Code_Ac")}));
        EXPECT_EQ(vouchers::accountSaleTotals(*sale).total.toString(2).toStdString(),
                  ledgerCredit.toString(2).toStdString());

        const QString lots =
            "SELECT Code_It FROM Consignment_Detl WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?";
        const QVariantList key{co, year, no};
        const qint64 received = count(db(),
                                      "SELECT COALESCE(SUM(Chest_Qty), 0) FROM Consignment_Detl "
                                      "WHERE Co_Code = ? AND Co_Year = ? AND Vch_No = ?",
                                      key);
        const qint64 sold = count(db(),
                                  "SELECT COALESCE(SUM(Chest_Qty), 0) FROM Cstatus WHERE "
                                  "Co_Code = ? AND Co_Year = ? AND Vch_No = ? AND type = 0",
                                  key);
        const qint64 damaged = count(db(),
                                     "SELECT COALESCE(SUM(Chest_Qty), 0) FROM Cstatus WHERE "
                                     "Co_Code = ? AND Co_Year = ? AND Vch_No = ? AND type = 1",
                                     key);
        const qint64 carried = count(db(),
                                     "SELECT COALESCE(SUM(Chest_Qty), 0) FROM Cons_Detl_Part WHERE "
                                     "Co_Code = ? AND Code_It IN (" +
                                         lots + ")",
                                     QVariantList{co} + key);
        const qint64 inHand = count(db(),
                                    "SELECT COALESCE(SUM(Chest_In - Chest_Out), 0) FROM Stok_Bal "
                                    "WHERE Co_Code = ? AND Code_It IN (" +
                                        lots + ")",
                                    QVariantList{co} + key);
        EXPECT_EQ(received, sold + damaged + carried + inHand)
            << "sold " << sold << ", damaged " << damaged << ", carried " << carried << ", in hand "
            << inHand;
    }
    EXPECT_EQ(ledgerBalance(db()), Money());

    // The ledger rebuild gives the same consignor figures.
    const auto before = db().rows(
        "SELECT Co_Year, Vch_No, CAST(SUM(Sign * Amt) AS BIGINT) AS Amt FROM Ledr_Data WHERE "
        "Co_Code = ? AND Type IN (1, 2) GROUP BY Co_Year, Vch_No ORDER BY Co_Year, Vch_No",
        {co});
    ASSERT_TRUE(ledger::repostLedger(db(), co).ok);
    const auto after = db().rows(
        "SELECT Co_Year, Vch_No, CAST(SUM(Sign * Amt) AS BIGINT) AS Amt FROM Ledr_Data WHERE "
        "Co_Code = ? AND Type IN (1, 2) GROUP BY Co_Year, Vch_No ORDER BY Co_Year, Vch_No",
        {co});
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(data::toInt(before[i].value("Amt")), data::toInt(after[i].value("Amt")));
}

QUILL_ON_BOTH_ENGINES(StockFlowsOnGeneratedBooks);
