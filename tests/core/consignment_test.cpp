/*
 * Checks consignment vouchers end to end: saving creates the lots and an open account-sale record,
 * sales bills use up the lots, and the account sale is made in full or in part. It also covers how
 * each step posts to the ledger and stock tables and how deletes and changes undo them.
 * ConsignmentFlow seeds the masters and builds one standard two-lot consignment. Its helpers read
 * the lots, their pending and sold chests and the account sale, and sell lots through
 * saveSalesBill. A full account sale needs every chest sold. A part account sale carries the
 * unsold chests into a new consignment, and must be deleted before that carried stock can return.
 * Further tests cover refusals, import, number series, a PostgreSQL lock order and a schema
 * upgrade.
 */
#include "vouchers/consignment.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/edit_log.h"
#include "data/schema.h"
#include "data/schema_sql.h"
#include "data/stock_tables.h"
#include "ledger/reposting.h"
#include "masters/lots.h"
#include "sales_fixture.h"
#include "support/workstation.h"
#include "vouchers/sales_store.h"
#include "vouchers/stock_balance.h"
#include "vouchers/stock_vouchers.h"
#include "vouchers/voucher_import.h"

using namespace quill;
using namespace quill::test::sales;
using data::Money;
using vouchers::AccountSale;
using vouchers::AccountSaleLine;
using vouchers::AccountSaleMode;
using vouchers::Consignment;
using vouchers::ConsignmentMode;
using vouchers::ConsignmentRow;

namespace {

// Codes of seeded accounts. Freight and claim become the automatic less and add lines; brokerage
// and delivery are entered by hand in the tests.
constexpr int kFreightAccount = 3;
constexpr int kClaimAccount = 4;
constexpr int kBrokerage = 14;
constexpr int kDelivery = 11;

// Builds one consignment line. The sample shortage goes to Smpl_Sort, transport chests to
// TChest_Qty and the total shortage in kg to T_Qty; all three default to zero.
ConsignmentRow row(const char* grade, const char* invoice, int pkg, const char* kg,
                   const char* sample = "0", int transport = 0, const char* totalShort = "0") {
    ConsignmentRow r;
    r.Grad_Code = grade;
    r.Invoice = invoice;
    r.Pkg = pkg;
    r.Kg = money(kg);
    r.Smpl_Sort = money(sample);
    r.TChest_Qty = transport;
    r.T_Qty = money(totalShort);
    return r;
}

// Every row the consignment and account-sale saves write, as text.
QStringList consignmentSnapshot(data::Database& db) {
    QStringList out;
    const char* queries[] = {
        "SELECT * FROM Consignment ORDER BY Co_Code, Co_Year, Vch_No",
        "SELECT * FROM Consignment_Detl ORDER BY Co_Code, Co_Year, Vch_No, Sr_No",
        "SELECT * FROM Con_Status ORDER BY Co_Code, Co_Year, Vch_No",
        "SELECT * FROM Con_Status_Detl ORDER BY Co_Code, Co_Year, Vch_No, Sr_No",
        "SELECT * FROM Cons_Detl_Part ORDER BY Co_Code, Co_Year, Vch_No, Sr_No",
        "SELECT * FROM Item_Mast ORDER BY Co_Code, Code_It",
        "SELECT * FROM Stok_Bal ORDER BY Co_Code, Code_It",
        "SELECT * FROM Ledr_Data ORDER BY Co_Code, Co_Year, Type, Vch_No, Code_Ac, Key, Sign, Amt",
        "SELECT * FROM Sales ORDER BY Co_Code, Co_Year, Bill_No",
    };
    // Rows are appended table by table in the query order, so the same data always gives the same
    // list.
    for (const char* q : queries)
        for (const QSqlRecord& r : db.rows(q)) {
            QStringList fields;
            for (int i = 0; i < r.count(); ++i)
                fields << r.fieldName(i).toLower() + "=" + r.value(i).toString();
            out << fields.join("|");
        }
    return out;
}

class ConsignmentFlow : public test::EngineTest {
  protected:
    // Seeds the masters that the account constants and kConsignor refer to.
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        seedMasters(db());
    }

    // Consignment "CN01" from VALLEY: 8 chests CTC of 20.0 kg (shortage 1.5 + 1 = 2.5 kg) and
    // 5 chests BOP of 25.0 kg; freight 100, claim 40, arrived 10 April 2004.
    Consignment consignment() {
        Consignment c;
        c.Vch = "CN01";
        c.Arrival_Date = QDate(2004, 4, 10);
        c.Code_Ac = kConsignor;
        c.Ref_No = "VE/77";
        c.Desp_From = "VALLEY";
        // Uses the receiving place the vouchers code itself supplies.
        c.Desp_To = vouchers::consignmentReceivingPlace();
        c.Transport = "ROAD CARRIERS";
        c.Cn_No = "LR-991";
        c.Cn_Date = QDate(2004, 4, 3);
        c.Freight = money("100");
        c.Claim = money("40");
        c.Reserve_Amt = money("0");
        c.Tot_Chest = 13;
        // 8 x 20 + 5 x 25 = 285 kg, less the 2.5 kg shortage of the first line.
        c.Tot_Qty = money("282.5");
        c.Gard_Code = "VAL";
        c.rows = {row("CTC", "V101", 8, "20.0", "1.5", 1, "2.5"), row("BOP", "V102", 5, "25.0")};
        return c;
    }

    // The lot created for line sr of a consignment, read from its detail row; the year defaults to
    // the test company's "04-05".
    qint64 lotOf(qint64 Vch_No, int sr, const QString& year = "04-05") {
        return data::toInt(db().scalar(
            "SELECT Code_It FROM Consignment_Detl WHERE Co_Code = 1 AND Co_Year = ? AND "
            "Vch_No = ? AND Sr_No = ?",
            {year, Vch_No, sr}));
    }
    // Chests of a lot still unsold: received minus sold, taken from Pending_Item for company 1.
    int pending(qint64 lot) {
        return int(count(db(),
                         "SELECT Tot_Qty - Tot_Sal_Qty FROM Pending_Item WHERE Co_Code = 1 AND "
                         "Code_It = ?",
                         {lot}));
    }
    // Chests counted as sold for one consignment. COALESCE makes a consignment with no sales read
    // 0.
    int sold(const QString& year, qint64 Vch_No) {
        return int(count(db(),
                         "SELECT COALESCE(SUM(Chest_Qty), 0) FROM Cstatus WHERE Co_Code = 1 AND "
                         "Co_Year = ? AND Vch_No = ?",
                         {year, Vch_No}));
    }
    // A consignment bill of the given lots (chests each) at 10.00 a kg.
    vouchers::SalesSaveResult sell(const QString& vch, QDate date,
                                   std::vector<std::pair<qint64, int>> lots) {
        vouchers::SalesBill b = bill(vch, date, 0);
        b.ST_Prc = money("4");
        for (const auto& [lot, chests] : lots)
            b.lines.push_back(lineFor(db(), int(lot), chests, "0", "10.00"));
        return vouchers::saveSalesBill(db(), login(), b, vouchers::SalesMode::Add);
    }
    // A missing record fails the test but still returns an empty AccountSale, so the calling test
    // can go on to its next assertion.
    AccountSale accountSale(qint64 Vch_No, const QString& year = "04-05") {
        auto a = vouchers::loadAccountSale(db(), 1, year, Vch_No);
        EXPECT_TRUE(a.has_value());
        return a ? *a : AccountSale();
    }
    // Type 2 ledger rows of this voucher with an empty Key: the rows the account sale's own
    // hand-entered lines post.
    qint64 ownRows(qint64 Vch_No) {
        return count(db(),
                     "SELECT COUNT(*) FROM Ledr_Data WHERE Type = 2 AND Vch_No = ? AND "
                     "COALESCE(Key, '') = ''",
                     {Vch_No});
    }
    // Rows keyed CON_SAL, one for each sale line of a consigned lot; two bills with three lines in
    // all give 3.
    qint64 consignorRows() {
        return count(db(), "SELECT COUNT(*) FROM Ledr_Data WHERE Key LIKE 'CON_SAL%'");
    }
};

}  // namespace

TEST_P(ConsignmentFlow, ConsignmentSalesCompleteAccountSaleAndItsDelete) {
    auto saved = vouchers::saveConsignment(db(), login(), consignment(), ConsignmentMode::Add);
    ASSERT_TRUE(saved.ok()) << saved.error->message.toStdString();
    // The first consignment of the year is numbered 1.
    const qint64 cn = saved.saved.Vch_No;
    EXPECT_EQ(cn, 1);
    const qint64 a = lotOf(cn, 1), b = lotOf(cn, 2);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    // The lots: consigned (Category 0), of this consignment, with their chests.
    const auto lot = db().rows(
        "SELECT It_Code, Category, PCo_Year, PVch_No, Op_Chest, OP_Short, Sl_Code, Pr_Code, Flag "
        "FROM Item_Mast WHERE Co_Code = 1 AND Code_It = ?",
        {a});
    ASSERT_EQ(lot.size(), 1u);
    // The lot code joins garden, grade, invoice and kg per chest: VAL, CTC, V101 and 20.0.
    EXPECT_EQ(data::text(lot[0].value(0)), "VAL-CTC-V101-20.0");
    EXPECT_EQ(data::toInt(lot[0].value(1)), 0);
    EXPECT_EQ(data::text(lot[0].value(2)), "04-05");
    EXPECT_EQ(data::toInt(lot[0].value(3)), cn);
    EXPECT_EQ(data::toInt(lot[0].value(4)), 8);
    // The lot opens with the line's 8 chests and its 2.5 kg total shortage.
    EXPECT_EQ(Money::fromVariant(lot[0].value(5)).toString(1), "2.5");
    EXPECT_EQ(data::toInt(lot[0].value(6)), 15);
    EXPECT_EQ(data::toInt(lot[0].value(7)), 16);
    EXPECT_EQ(pending(a), 8);
    EXPECT_EQ(pending(b), 5);
    // The transport shortage is stored as a whole number of chests.
    EXPECT_EQ(count(db(), "SELECT TChest_Qty FROM Consignment_Detl WHERE Code_It = ?", {a}), 1);

    // The account-sale record and its automatic lines.
    AccountSale open = accountSale(cn);
    EXPECT_EQ(open.Vch, "CN01");
    EXPECT_EQ(open.Tot_Chest, 13);
    EXPECT_EQ(open.Tot_Qty.toString(1), "282.5");
    // Freight appears as the only less line and is marked automatic, so a later change can rewrite
    // it.
    ASSERT_EQ(open.less.size(), 1u);
    EXPECT_EQ(open.less[0].Code_Ac, kFreightAccount);
    EXPECT_TRUE(open.less[0].automatic);
    ASSERT_EQ(open.add.size(), 1u);
    EXPECT_EQ(open.add[0].Code_Ac, kClaimAccount);
    // Add lines are numbered from 1001 and less lines from 1: the claim is 1001, and later the
    // delivery line is 1002 and the brokerage line is 2.
    EXPECT_EQ(count(db(), "SELECT Sr_No FROM Con_Status_Detl WHERE Sign = 'A'"), 1001);

    // Freight and claim, Type 1: freight account and consignor's claim credited.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Ledr_Data WHERE Type = 1 AND Vch_No = ?", {cn}), 4);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT SUM(Sign * Amt) FROM Ledr_Data WHERE "
                                             "Code_Ac = ? AND Type = 1",
                                             {kConsignor}))
                  .toString(2),
              "-60.00");
    // The ledger rows carry the consignment note number as Bill_No.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Ledr_Data WHERE Type = 1 AND Bill_No = 'LR-991'"),
              4);
    // A zero balance means the debits and credits of every posting cancel.
    EXPECT_EQ(ledgerBalance(db()), Money());

    // Not all sold: no account sale yet.
    AccountSale early = accountSale(cn);
    early.Ac_No = "AS0120";
    early.Ac_Date = QDate(2004, 5, 20);
    auto refused = vouchers::saveAccountSale(db(), login(), early, AccountSaleMode::Add);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error->message, "Consignment Stock Not Completed");

    // Sold in two bills.
    ASSERT_TRUE(sell("S001", QDate(2004, 5, 2), {{a, 5}, {b, 5}}).ok());
    // 5 + 5 chests sold by the first bill; lot a still has 3 chests, so the sale is not complete.
    EXPECT_EQ(sold("04-05", cn), 10);
    EXPECT_FALSE(vouchers::accountSaleComplete(accountSale(cn)));
    ASSERT_TRUE(sell("S002", QDate(2004, 5, 9), {{a, 3}}).ok());
    EXPECT_EQ(pending(a), 0);
    EXPECT_EQ(pending(b), 0);
    AccountSale complete = accountSale(cn);
    EXPECT_TRUE(vouchers::accountSaleComplete(complete));
    // Three sale lines: two from S001 and one from S002.
    ASSERT_EQ(complete.sales.size(), 3u);
    const auto totals = vouchers::accountSaleTotals(complete);
    EXPECT_EQ(totals.chests, 13);
    // 8 x 20 + 5 x 25 = 285 kg at 10.00.
    EXPECT_EQ(totals.amount.toString(2), "2850.00");
    EXPECT_EQ(consignorRows(), 3);

    // Part A/c. is no longer possible; the account sale is made.
    complete.Ac_No = "AS0120";
    complete.Ac_Date = QDate(2004, 5, 20);
    // A part account sale needs unsold chests, so it is refused once everything is sold.
    refused = vouchers::saveAccountSale(db(), login(), complete, AccountSaleMode::Part);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error->message, "Consignment Stock Is Completed Part A/c. Not Possible");
    // Hand-entered lines, marked not automatic: brokerage 57 as a less line and delivery 12.50 as
    // an add line.
    complete.less.push_back({kBrokerage, "", money("57"), false});
    complete.add.push_back({kDelivery, "", money("12.50"), false});
    auto made = vouchers::saveAccountSale(db(), login(), complete, AccountSaleMode::Add);
    ASSERT_TRUE(made.ok()) << made.error->message.toStdString();
    AccountSale numbered = accountSale(cn);
    EXPECT_EQ(numbered.Ac_No, "AS0120");
    // The number is split into a letter prefix, a digit width and a value: "AS0120" gives AS, 4
    // and 120. The next number keeps the prefix and width: AS0121.
    EXPECT_EQ(numbered.Ac1, "AS");
    EXPECT_EQ(numbered.Ac2, 4);
    EXPECT_EQ(numbered.No, 120);
    EXPECT_EQ(numbered.Flag, "");
    EXPECT_EQ(vouchers::nextAccountSaleNumber(db(), 1, "04-05").Ac_No, "AS0121");
    // 2850 - 100 - 57 + 40 + 12.50
    EXPECT_EQ(vouchers::accountSaleTotals(numbered).total.toString(2), "2745.50");
    ASSERT_EQ(numbered.less.size(), 2u);
    EXPECT_EQ(count(db(), "SELECT Sr_No FROM Con_Status_Detl WHERE Code_Ac = ?", {kBrokerage}), 2);
    EXPECT_EQ(count(db(), "SELECT Sr_No FROM Con_Status_Detl WHERE Code_Ac = ?", {kDelivery}),
              1002);
    // Only the hand-entered lines post: consignor charged 57, credited 12.50.
    EXPECT_EQ(ownRows(cn), 4);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT SUM(Sign * Amt) FROM Ledr_Data WHERE "
                                             "Type = 2 AND Code_Ac = ? AND COALESCE(Key, '') = ''",
                                             {kConsignor}))
                  .toString(2),
              "-44.50");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Ledr_Data WHERE Type = 2 AND Bill_No = 'AS0120'"),
              4);
    EXPECT_EQ(ledgerBalance(db()), Money());
    // Reposting rebuilds the same consignment and account-sale rows.
    const QString ownSql =
        "SELECT * FROM Ledr_Data WHERE Type IN (1, 2) AND Vch_No <> 0 ORDER BY Type, Vch_No, "
        "Code_Ac, Sign, Amt, Key";
    // Writes NULL explicitly so that a null and an empty value rebuilt differently would not
    // compare equal.
    auto text = [&] {
        QStringList out;
        for (const QSqlRecord& r : db().rows(ownSql)) {
            QStringList fields;
            for (int i = 0; i < r.count(); ++i)
                fields << r.fieldName(i).toLower() + "=" +
                              (r.value(i).isNull() ? "NULL" : r.value(i).toString());
            out << fields.join("|");
        }
        return out;
    };
    const QStringList posted = text();
    // Rebuilding the ledger of company 1 must give exactly the rows the saves posted.
    ASSERT_TRUE(ledger::repostLedger(db(), 1).ok);
    EXPECT_EQ(text(), posted);

    // Made: the consignment and the bills stay as they are.
    EXPECT_EQ(vouchers::saveConsignment(db(), login(),
                                        vouchers::loadConsignment(db(), 1, "04-05", cn).value(),
                                        ConsignmentMode::Change)
                  .error->message,
              "Account Sale Already Done for This Consignment Stock");
    EXPECT_EQ(vouchers::deleteConsignment(db(), login(), cn)->message,
              "You Can`t Delete This Record");
    made = vouchers::saveAccountSale(db(), login(), numbered, AccountSaleMode::Add);
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error->message, "Account Sale Already Done for This Consignment Stock");

    // Delete: back to open; only the account sale's own rows leave the ledger.
    ASSERT_FALSE(vouchers::deleteAccountSale(db(), login(), cn).has_value());
    AccountSale reopened = accountSale(cn);
    EXPECT_EQ(reopened.Ac_No, "");
    EXPECT_FALSE(reopened.Ac_Date.isValid());
    EXPECT_EQ(reopened.less.size(), 1u);
    EXPECT_EQ(reopened.add.size(), 1u);
    // Only the account sale's own rows leave the ledger; the sale rows and the consignment's Type
    // 1 rows stay.
    EXPECT_EQ(ownRows(cn), 0);
    EXPECT_EQ(consignorRows(), 3);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Ledr_Data WHERE Type = 1"), 4);
    EXPECT_EQ(ledgerBalance(db()), Money());
    EXPECT_TRUE(vouchers::checkStockBalance(db()).empty());
}

TEST_P(ConsignmentFlow, PartAccountCarriesTheUnsoldChestsIntoANewConsignment) {
    auto saved = vouchers::saveConsignment(db(), login(), consignment(), ConsignmentMode::Add);
    ASSERT_TRUE(saved.ok());
    const qint64 cn = saved.saved.Vch_No;
    const qint64 a = lotOf(cn, 1), b = lotOf(cn, 2);
    // This leaves 3 chests of lot a and 3 of lot b unsold.
    ASSERT_TRUE(sell("S001", QDate(2004, 5, 2), {{a, 5}, {b, 2}}).ok());
    EXPECT_EQ(sold("04-05", cn), 7);

    AccountSale part = accountSale(cn);
    part.Ac_No = "PA01";
    part.Ac_Date = QDate(2004, 6, 30);
    auto r = vouchers::saveAccountSale(db(), login(), part, AccountSaleMode::Add);
    // A full account sale is refused while chests remain; Part is accepted and reports the year
    // and number of the consignment it creates.
    ASSERT_FALSE(r.ok());
    r = vouchers::saveAccountSale(db(), login(), part, AccountSaleMode::Part);
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    EXPECT_EQ(r.newCo_Year, "04-05");
    const qint64 next = r.newVch_No;
    EXPECT_EQ(next, 2);
    EXPECT_EQ(accountSale(cn).Flag, "P");

    // The new consignment: same consignor, the day after, no freight or claim.
    const auto fresh = vouchers::loadConsignment(db(), 1, "04-05", next);
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(fresh->Code_Ac, kConsignor);
    // The new consignment arrives the day after the part account sale (30 June to 1 July) and
    // takes the next voucher text, CN02.
    EXPECT_EQ(fresh->Arrival_Date, QDate(2004, 7, 1));
    EXPECT_EQ(fresh->Vch, "CN02");
    EXPECT_TRUE(fresh->Freight.isZero());
    // 3 + 3 carried chests.
    EXPECT_EQ(fresh->Tot_Chest, 6);
    ASSERT_EQ(fresh->rows.size(), 2u);
    EXPECT_EQ(fresh->rows[0].Pkg, 3);
    EXPECT_EQ(fresh->rows[1].Pkg, 3);
    const qint64 a2 = fresh->rows[0].Code_It, b2 = fresh->rows[1].Code_It;
    EXPECT_EQ(accountSale(next).Tot_Chest, 6);

    // Stock: the carried chests left the old lots (3 + 3 pending in all, not 12).
    EXPECT_EQ(pending(a), 0);
    EXPECT_EQ(pending(b), 0);
    EXPECT_EQ(pending(a2), 3);
    EXPECT_EQ(pending(b2), 3);
    EXPECT_EQ(count(db(), "SELECT SUM(Tot_Qty - Tot_Sal_Qty) FROM Pending_Item WHERE Co_Code = 1"),
              6);
    // Lot a's movements cancel: 8 in, then 5 sold and 3 carried out.
    EXPECT_EQ(count(db(), "SELECT SUM(Sign * Chest_Qty) FROM Stok_Move WHERE Code_It = ?", {a}), 0);
    // The carried shortage goes with the chests.
    EXPECT_EQ(
        Money::fromVariant(db().scalar("SELECT ShortQty FROM Pending_Item WHERE Code_It = ?", {a2}))
            .toString(1),
        "2.5");
    EXPECT_EQ(count(db(), "SELECT ShortQty FROM Pending_Item WHERE Code_It = ?", {a}), 0);
    // The part record keeps 8 in TChest_Qty for the old lot, the chests it arrived with.
    EXPECT_EQ(count(db(), "SELECT TChest_Qty FROM Cons_Detl_Part WHERE Code_It = ?", {a}), 8);
    // The item master's panel reads the same: the old lot closed, the new one with 3 chests.
    const masters::LotStock oldPanel = masters::lotStock(db(), 1, a);
    EXPECT_EQ(oldPanel.inwardChests, 8);
    EXPECT_EQ(oldPanel.outwardChests, 8);
    EXPECT_EQ(oldPanel.closingChests, 0);
    const masters::LotStock newPanel = masters::lotStock(db(), 1, a2);
    EXPECT_EQ(newPanel.closingChests, 3);
    // 3 chests x 20 kg = 60, less the 2.5 kg carried shortage, gives 57.5.
    EXPECT_EQ(newPanel.closingKgText(), "57.5");
    EXPECT_TRUE(vouchers::checkStockBalance(db()).empty());
    // The new lots belong to the new consignment.
    EXPECT_EQ(count(db(), "SELECT PVch_No FROM Item_Mast WHERE Code_It = ?", {a2}), next);

    // Selling the new lots: their sales go to the new consignment's account.
    ASSERT_TRUE(sell("S002", QDate(2004, 7, 5), {{a2, 3}, {b2, 3}}).ok());
    // Sales of the new lots count to the new consignment only, which completes it; the old
    // consignment stays at 7.
    EXPECT_EQ(sold("04-05", cn), 7);
    EXPECT_EQ(sold("04-05", next), 6);
    EXPECT_TRUE(vouchers::accountSaleComplete(accountSale(next)));
    EXPECT_EQ(count(db(),
                    "SELECT COUNT(*) FROM Ledr_Data WHERE Key LIKE 'CON_SAL%' AND "
                    "Vch_No = ?",
                    {next}),
              2);
    // More than a lot has is refused.
    auto over = sell("S003", QDate(2004, 7, 6), {{a, 1}});
    EXPECT_FALSE(over.ok());
    EXPECT_EQ(ledgerBalance(db()), Money());

    // The part account sale cannot be undone while the new lots are sold...
    EXPECT_EQ(vouchers::deleteAccountSale(db(), login(), cn)->message,
              "You Can`t Delete This Record");
    // ...and can once their sale is gone: the chests come back to the old lots.
    const qint64 bill2 = count(db(), "SELECT Bill_No FROM Sales WHERE Vch = 'S002'");
    ASSERT_FALSE(vouchers::deleteSalesBill(db(), login(), bill2).has_value());
    ASSERT_FALSE(vouchers::deleteAccountSale(db(), login(), cn).has_value());
    // Deleting the part account sale removes the consignment it created and the new lots, returns
    // 3 chests to each old lot and clears the P flag.
    EXPECT_FALSE(vouchers::loadConsignment(db(), 1, "04-05", next).has_value());
    EXPECT_EQ(pending(a), 3);
    EXPECT_EQ(pending(b), 3);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Cons_Detl_Part"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Item_Mast WHERE Code_It IN (?, ?)", {a2, b2}), 0);
    EXPECT_EQ(accountSale(cn).Flag, "");
    EXPECT_TRUE(vouchers::checkStockBalance(db()).empty());
}

TEST_P(ConsignmentFlow, APartAccountOnTheYearsLastDayOpensTheNextYear) {
    auto saved = vouchers::saveConsignment(db(), login(), consignment(), ConsignmentMode::Add);
    ASSERT_TRUE(saved.ok());
    ASSERT_TRUE(sell("S001", QDate(2004, 5, 2), {{lotOf(1, 1), 5}}).ok());
    AccountSale part = accountSale(1);
    part.Ac_No = "PA01";
    // The last day of the year, 31 March 2005, so the next day falls in year "05-06".
    part.Ac_Date = QDate(2005, 3, 31);
    const auto r = vouchers::saveAccountSale(db(), login(), part, AccountSaleMode::Part);
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    EXPECT_EQ(r.newCo_Year, "05-06");
    const auto fresh = vouchers::loadConsignment(db(), 1, "05-06", r.newVch_No);
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(fresh->Arrival_Date, QDate(2005, 4, 1));
    // Lot a's 3 unsold chests plus lot b's 5.
    EXPECT_EQ(fresh->Tot_Chest, 8);
}

TEST_P(ConsignmentFlow, AReturnedLotCountsAsUnsoldAgain) {
    ASSERT_TRUE(vouchers::saveConsignment(db(), login(), consignment(), ConsignmentMode::Add).ok());
    const qint64 a = lotOf(1, 1), b = lotOf(1, 2);
    ASSERT_TRUE(sell("S001", QDate(2004, 5, 2), {{a, 8}, {b, 5}}).ok());
    EXPECT_TRUE(vouchers::accountSaleComplete(accountSale(1)));
    // The return is written straight into the tables, not through a return save. The sold count,
    // pending chests and account-sale totals must follow these rows alone.
    db().exec(
        "INSERT INTO Sales_Return (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac) VALUES "
        "(1, '04-05', 1, 'R1', ?, ?)",
        {data::dateValue(QDate(2004, 5, 10)), kParty});
    db().exec(
        "INSERT INTO Sales_Return_Detl (Co_Code, Co_Year, Bill_No, sr_no, Code_It, Chest_Qty, "
        "Short_Qty, Rate, Amount) VALUES (1, '04-05', 1, 1, ?, 2, 0, ?, ?)",
        {a, money("10").toVariant(), money("400").toVariant()});
    // 13 sold minus 2 returned gives 11; lot a has 2 pending again.
    EXPECT_EQ(sold("04-05", 1), 11);
    EXPECT_EQ(pending(a), 2);
    const AccountSale back = accountSale(1);
    EXPECT_FALSE(vouchers::accountSaleComplete(back));
    // 2850 less the returned 400 gives 2450, and C_Sale shows the same amount.
    EXPECT_EQ(vouchers::accountSaleTotals(back).amount.toString(2), "2450.00");
    EXPECT_EQ(count(db(), "SELECT c_Amt FROM C_Sale WHERE Vch_No = 1"), money("2450").raw());
}

TEST_P(ConsignmentFlow, ChangeKeepsLotsAndFollowsFreightAndClaim) {
    auto saved = vouchers::saveConsignment(db(), login(), consignment(), ConsignmentMode::Add);
    ASSERT_TRUE(saved.ok());
    const qint64 a = lotOf(1, 1), b = lotOf(1, 2);
    ASSERT_TRUE(sell("S001", QDate(2004, 5, 2), {{a, 6}}).ok());
    // A hand-entered line stays through a change.
    AccountSale open = accountSale(1);
    // A hand-entered brokerage line, saved in Change mode before the consignment changes.
    open.less.push_back({kBrokerage, "", money("5"), false});
    ASSERT_TRUE(vouchers::saveAccountSale(db(), login(), open, AccountSaleMode::Change).ok());

    Consignment c = saved.saved;
    c.Freight = Money();
    c.Claim = money("55");
    // Lowered to 6, the chests already sold; the row added next gives 6 + 5 + 2 = 13 chests.
    c.rows[0].Pkg = 6;  // what is sold
    c.rows.push_back(row("BOP", "V103", 2, "30.0"));
    auto changed = vouchers::saveConsignment(db(), login(), c, ConsignmentMode::Change);
    ASSERT_TRUE(changed.ok()) << changed.error->message.toStdString();
    // Existing lines keep their lots and the new line gets a new, higher lot code.
    EXPECT_EQ(changed.saved.rows[0].Code_It, a);
    EXPECT_EQ(changed.saved.rows[1].Code_It, b);
    EXPECT_GT(changed.saved.rows[2].Code_It, b);
    EXPECT_EQ(pending(a), 0);
    const AccountSale after = accountSale(1);
    // With freight at zero its automatic line disappears; the hand-entered brokerage line stays
    // and the claim line takes the new 55.
    ASSERT_EQ(after.less.size(), 1u);
    EXPECT_EQ(after.less[0].Code_Ac, kBrokerage);
    ASSERT_EQ(after.add.size(), 1u);
    EXPECT_EQ(after.add[0].Amount.toString(2), "55.00");
    EXPECT_EQ(after.Tot_Chest, 13);
    // Only the claim's two rows remain under Type 1.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Ledr_Data WHERE Type = 1"), 2);
    EXPECT_EQ(ledgerBalance(db()), Money());

    // Below what is sold, or dropping a sold lot: refused, naming the lot.
    c = changed.saved;
    // One chest below the 6 sold: refused, with a message that names the lot.
    c.rows[0].Pkg = 5;
    auto low = vouchers::saveConsignment(db(), login(), c, ConsignmentMode::Change);
    ASSERT_FALSE(low.ok());
    EXPECT_EQ(low.error->message,
              "Lot VAL-CTC-V101-20.0: 6 Chests Already Sold, Pkg Cannot Be Less Than 6");
    // Dropping the sold first line is refused against the grid field MSF1.
    c.rows.erase(c.rows.begin());
    low = vouchers::saveConsignment(db(), login(), c, ConsignmentMode::Change);
    ASSERT_FALSE(low.ok());
    EXPECT_EQ(low.error->field, "MSF1");
    // A consignment with sold lots cannot be deleted.
    EXPECT_EQ(vouchers::deleteConsignment(db(), login(), 1)->message,
              "You Can`t Delete This Record");
}

// PostgreSQL: a clerk makes the account sale of a consignment while another changes or deletes
// the consignment, or enters a damage of its lot (which writes the consignment's claim). The
// account sale is held just after it locked the consignment's record (a third connection holds the
// record's lines) until the other save waits for it. A Part A/c. writes stock after its record and
// a consignment save writes the record after its stock, so without one order the two deadlock; and
// a change that only waits for the record writes it after the account sale is made. Both take the
// company's stock lock first: the other save waits for the whole account sale and is then refused.
TEST_P(ConsignmentFlow, AnAccountSaleAndAChangeOfItsConsignmentTakeTheirLocksInOneOrder) {
    // The interleaving below needs row locks held across connections.
    if (db().dialect() != data::Dialect::PostgreSQL)
        GTEST_SKIP() << "SQLite writers take turns on the whole file";
    enum class Other { Change, Delete, Damage };
    struct Case {
        AccountSaleMode mode;
        // The chests sold of each lot before the account sale; zero means no bill.
        int soldA, soldB;  // chests sold of the two lots before
        Other other;       // what the other clerk does
        const char* refusal;
    };
    const Case cases[] = {
        {AccountSaleMode::Part, 5, 2, Other::Change,
         "Account Sale Already Done for This Consignment Stock"},
        {AccountSaleMode::Add, 8, 5, Other::Change,
         "Account Sale Already Done for This Consignment Stock"},
        {AccountSaleMode::Part, 0, 0, Other::Delete, "You Can`t Delete This Record"},
        // The damage finds the lot's chests carried into the new consignment.
        {AccountSaleMode::Part, 5, 2, Other::Damage,
         "Lot VAL-BOP-V1024-25.0: Pkg Cannot Be More Than Pending (0)"},
    };
    // A separate connection that only observes which backend waits for which.
    auto watcher = testDatabase().openAnother();
    int n = 0;
    for (const Case& k : cases) {
        ++n;
        SCOPED_TRACE(n);
        Consignment c = consignment();
        // A distinct voucher text and distinct invoices each time round, so the lot codes of
        // earlier cases do not clash. For example, case 4 turns V102 into V1024.
        c.Vch = QString("CN%1").arg(n * 10);
        for (ConsignmentRow& r : c.rows) r.Invoice += QString::number(n);
        auto saved = vouchers::saveConsignment(db(), login(), c, ConsignmentMode::Add);
        ASSERT_TRUE(saved.ok()) << saved.error->message.toStdString();
        const qint64 cn = saved.saved.Vch_No;
        std::vector<std::pair<qint64, int>> sold;
        if (k.soldA > 0) sold.push_back({lotOf(cn, 1), k.soldA});
        if (k.soldB > 0) sold.push_back({lotOf(cn, 2), k.soldB});
        if (!sold.empty()) {
            ASSERT_TRUE(sell(QString("S%1").arg(n), QDate(2004, 5, 2), sold).ok());
        }
        AccountSale sale = accountSale(cn);
        sale.Ac_No = QString("PA%1").arg(n);
        sale.Ac_Date = QDate(2004, 6, 30);
        Consignment change = saved.saved;
        change.Remarks = "CHANGED";
        // The damage of one chest of lot b refers to this consignment, so saving it would write
        // the consignment's claim.
        vouchers::StockDamage damage;
        damage.Vch = QString("D%1").arg(n);
        damage.Vch_Date = QDate(2004, 6, 2);
        damage.Category = 0;
        damage.Con_Vch = c.Vch;
        damage.Con_Vchno = cn;
        damage.lines = {lineFor(db(), int(lotOf(cn, 2)), 1, "0", "100.00")};

        // Opens a transaction on the main connection and locks the consignment's status lines. The
        // account sale started next blocks there, after it has locked the consignment's record.
        std::optional<data::UnitOfWork> hold(std::in_place, db());
        db().rows(
            "SELECT 1 FROM Con_Status_Detl WHERE Co_Code = 1 AND Co_Year = '04-05' AND "
            "Vch_No = ? FOR UPDATE",
            {cn});
        // The main connection's backend pid, which is used to check that the accountant waits on
        // it.
        const QVariant holder = db().scalar("SELECT pg_backend_pid()");
        // Runs the account sale on its own connection; an empty message means it saved.
        test::Workstation accountant(testDatabase(), [&](data::Database& other) {
            const auto r = vouchers::saveAccountSale(other, login(), sale, k.mode);
            return r.ok() ? QString() : r.error->message;
        });
        const QVariant accountantPid = accountant.pid();
        // Confirms that the accountant is blocked on the held lines before the second clerk
        // starts.
        EXPECT_TRUE(test::anotherWaitsFor(*watcher, holder));
        // The second clerk's save, on a third connection. It yields the refusal message, or an
        // empty string if the save went through.
        test::Workstation clerk(testDatabase(), [&](data::Database& other) {
            std::optional<data::Refusal> refused;
            if (k.other == Other::Delete)
                refused = vouchers::deleteConsignment(other, login(), cn);
            else if (k.other == Other::Change)
                refused = vouchers::saveConsignment(other, login(), change, ConsignmentMode::Change)
                              .error;
            else
                refused =
                    vouchers::saveDamage(other, login(), damage, vouchers::StockMode::Add).error;
            return refused ? refused->message : QString();
        });
        // The other save must wait for the accountant, through the company stock lock, not just
        // for the held lines. It then sees a finished account sale and is refused.
        EXPECT_TRUE(test::anotherWaitsFor(*watcher, accountantPid));
        // Ending the hold lets the accountant finish first.
        hold.reset();
        EXPECT_EQ(accountant.outcome().toStdString(), "");
        EXPECT_EQ(clerk.outcome().toStdString(), k.refusal);

        const auto after = vouchers::loadConsignment(db(), 1, "04-05", cn);
        ASSERT_TRUE(after.has_value());
        // Neither the remarks of a change nor the claim a damage would write reached the
        // consignment.
        EXPECT_EQ(after->Remarks, saved.saved.Remarks);
        EXPECT_EQ(after->Claim, saved.saved.Claim);
        EXPECT_EQ(accountSale(cn).Ac_No, sale.Ac_No);
        // A part account sale leaves the flag P; a full one leaves it empty.
        EXPECT_EQ(accountSale(cn).Flag, k.mode == AccountSaleMode::Part ? "P" : "");
        EXPECT_TRUE(vouchers::checkStockBalance(db()).empty());
        EXPECT_EQ(ledgerBalance(db()), Money());
    }
}

TEST_P(ConsignmentFlow, DeleteTakesEverythingAway) {
    auto saved = vouchers::saveConsignment(db(), login(), consignment(), ConsignmentMode::Add);
    ASSERT_TRUE(saved.ok());
    ASSERT_FALSE(vouchers::deleteConsignment(db(), login(), 1).has_value());
    for (const char* table : {"Consignment", "Consignment_Detl", "Con_Status", "Con_Status_Detl",
                              "Item_Mast", "Ledr_Data", "Stok_Bal"})
        EXPECT_EQ(count(db(), QString("SELECT COUNT(*) FROM %1").arg(table)), 0) << table;
    // With everything gone, numbering restarts at 0001.
    EXPECT_EQ(vouchers::nextConsignmentNumber(db(), 1, "04-05"), "0001");
}

TEST_P(ConsignmentFlow, WithoutAnArrivalDateNothingIsPosted) {
    Consignment c = consignment();
    c.Arrival_Date = QDate();
    ASSERT_TRUE(vouchers::saveConsignment(db(), login(), c, ConsignmentMode::Add).ok());
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Ledr_Data"), 0);
    // The two automatic account-sale lines are still written even though nothing posts.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Con_Status_Detl"), 2);
}

// One refusal case: a name for the failure output, the edit to apply, and the expected message and
// field. An empty message or field skips that check.
struct Refused {
    const char* name;
    std::function<void(Consignment&)> change;
    const char* message;
    const char* field;
};

TEST_P(ConsignmentFlow, RefusalsWriteNothing) {
    // CN01 exists, so each case saves CN02 and only the edit under test causes the refusal.
    ASSERT_TRUE(vouchers::saveConsignment(db(), login(), consignment(), ConsignmentMode::Add).ok());
    const std::vector<Refused> cases = {
        {"no consignor", [](Consignment& c) { c.Code_Ac = 0; }, "Account Code cannot Be Empty",
         "Txt_Ac_Code"},
        {"unknown consignor", [](Consignment& c) { c.Code_Ac = 999; }, "Party Code Not Found",
         "Txt_Ac_Code"},
        {"no garden", [](Consignment& c) { c.Gard_Code = ""; }, "Garden Code cannot Be Empty",
         "txt_Gard_Code"},
        {"no rows", [](Consignment& c) { c.rows.clear(); }, " Atleast one Item must be entered ",
         "MSF1"},
        {"no grade text",
         [](Consignment& c) {
             c.rows[1].Grad_Code = "";
             c.rows[1].Code_Grad = 1;
         },
         "Grade Code Be Empty", "Grade"},
        {"no invoice", [](Consignment& c) { c.rows[1].Invoice = ""; }, "Invoice Be Empty",
         "Invoice"},
        {"no chests", [](Consignment& c) { c.rows[1].Pkg = 0; }, "Pkg Cannot Be Empty", "Pkg"},
        {"no kg", [](Consignment& c) { c.rows[0].Kg = Money(); }, "Kg Cannot Be Empty", "Kg"},
        {"unknown grade", [](Consignment& c) { c.rows[0].Grad_Code = "XYZ"; },
         "Grade XYZ Not Found", "Grade"},
        {"shortage eats the lot", [](Consignment& c) { c.rows[0].T_Qty = money("160"); },
         "Net Kg Must Be More Than 0", "Total Short Kg"},
        {"date outside the year", [](Consignment& c) { c.Arrival_Date = QDate(2005, 4, 1); },
         "Voucher Date Must Be Within The Year 01-04-2004 To 31-03-2005", "dtp_Arrival_Date"},
        {"number taken", [](Consignment& c) { c.Vch = "CN01"; }, "Duplicate Entry", "txt_Vch"},
        {"no number", [](Consignment& c) { c.Vch = ""; }, "Voucher No. cannot Be Empty", "txt_Vch"},
    };
    const QStringList before = consignmentSnapshot(db());
    for (const Refused& k : cases) {
        Consignment c = consignment();
        c.Vch = "CN02";
        k.change(c);
        const auto r = vouchers::saveConsignment(db(), login(), c, ConsignmentMode::Add);
        ASSERT_FALSE(r.ok()) << k.name;
        if (*k.message) {
            EXPECT_EQ(r.error->message, k.message) << k.name;
        }
        if (*k.field) {
            EXPECT_EQ(r.error->field, k.field) << k.name;
        }
        EXPECT_EQ(consignmentSnapshot(db()), before) << k.name;
    }

    // Account sales.
    struct SaleCase {
        const char* name;
        std::function<void(AccountSale&)> change;
        AccountSaleMode mode;
        const char* message;
    };
    // Consignment 1 is sold out, so its account sale is complete.
    ASSERT_TRUE(sell("S001", QDate(2004, 5, 2), {{lotOf(1, 1), 8}, {lotOf(1, 2), 5}}).ok());
    // Another consignment numbered "AS0001" already.
    Consignment other = consignment();
    other.Vch = "CN02";
    ASSERT_TRUE(vouchers::saveConsignment(db(), login(), other, ConsignmentMode::Add).ok());
    ASSERT_TRUE(sell("S002", QDate(2004, 5, 3), {{lotOf(2, 1), 1}}).ok());
    AccountSale first = accountSale(2);
    first.Ac_No = "AS0001";
    first.Ac_Date = QDate(2004, 6, 1);
    // The part account sale of consignment 2 takes the number AS0001, which the duplicate case
    // reuses.
    ASSERT_TRUE(vouchers::saveAccountSale(db(), login(), first, AccountSaleMode::Part).ok());
    const std::vector<SaleCase> sales = {
        {"blank number", [](AccountSale& a) { a.Ac_No = ""; }, AccountSaleMode::Add,
         "Account Sale No. Not Valid Blank"},
        {"blank date", [](AccountSale& a) { a.Ac_Date = QDate(); }, AccountSaleMode::Add,
         "Account Sale Date Not Valid Blank"},
        {"numbered twice", [](AccountSale& a) { a.Ac_No = "AS0001"; }, AccountSaleMode::Add,
         "Duplicate Entry"},
        {"date outside the year", [](AccountSale& a) { a.Ac_Date = QDate(2004, 3, 31); },
         AccountSaleMode::Add, "Voucher Date Must Be Within The Year 01-04-2004 To 31-03-2005"},
        {"part of a complete one", [](AccountSale&) {}, AccountSaleMode::Part,
         "Consignment Stock Is Completed Part A/c. Not Possible"},
        {"unknown account",
         [](AccountSale& a) {
             a.less.push_back({999, "", money("1"), false});
         },
         AccountSaleMode::Add, "Account Not Found"},
    };
    const QStringList beforeSales = consignmentSnapshot(db());
    for (const SaleCase& k : sales) {
        // Each case starts from consignment 1 with the free number AS0002 and a date within the
        // year.
        AccountSale a = accountSale(1);
        a.Ac_No = "AS0002";
        a.Ac_Date = QDate(2004, 6, 2);
        k.change(a);
        const auto r = vouchers::saveAccountSale(db(), login(), a, k.mode);
        ASSERT_FALSE(r.ok()) << k.name;
        EXPECT_EQ(r.error->message, k.message) << k.name;
        EXPECT_EQ(consignmentSnapshot(db()), beforeSales) << k.name;
    }
    // No refused save took AS0002, so it is still the next number.
    EXPECT_EQ(vouchers::nextAccountSaleNumber(db(), 1, "04-05").Ac_No, "AS0002");
}

TEST_P(ConsignmentFlow, ImportedConsignmentsSalesAndAccountSales) {
    // Import needs the company's year to exist.
    db().exec(
        "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) VALUES (1, '04-05', "
        "'TEST TRADERS', ?, ?)",
        {data::dateValue(QDate(2004, 4, 1)), data::dateValue(QDate(2005, 3, 31))});
    const QByteArray consignmentJson = R"({"kind": "consignment", "number": "CN01",
        "arrival_date": "2004-04-10", "consignor": 501, "cn_no": "LR-991", "cn_date": "2004-04-03",
        "freight": "100.00", "garden": "VAL",
        "rows": [{"grade": "CTC", "invoice": "V101", "pkg": 8, "kg": "20.0",
                  "sample_short": "1.5", "transport_short": 1},
                 {"grade": "BOP", "invoice": "V102", "pkg": 5, "kg": "25.0"}]})";
    const QByteArray saleJson = R"({"kind": "sales", "number": "S001", "date": "2004-05-02",
        "party": 201, "category": "Consignment", "sales_tax_percent": "4.00",
        "lines": [{"lot": "VAL-CTC-V101-20.0", "pkg": 5, "rate": "10.00"},
                  {"lot": "VAL-BOP-V102-25.0", "pkg": 5, "rate": "10.00"}]})";
    const QByteArray partJson = R"({"kind": "account_sale", "consignment": "CN01",
        "number": "AS0001", "date": "2004-06-30", "part": true,
        "less": [{"account": 14, "amount": "25.00"}]})";
    // Wraps the vouchers, separated by commas, into one file for company 1, year "04-05".
    auto file = [](std::initializer_list<QByteArray> vouchers) {
        QByteArray out = R"({"company": 1, "year": "04-05", "vouchers": [)";
        bool first = true;
        for (const QByteArray& v : vouchers) {
            if (!first) out += ",";
            out += v;
            first = false;
        }
        return out + "]}";
    };
    // An account sale of a consignment not all sold, without "part": the whole file is refused.
    QByteArray whole = partJson;
    // Dropping "part" turns the part account sale into a full one, which the unsold chests refuse.
    whole.replace(R"("part": true,)", "");
    auto outcome = vouchers::importVouchers(db(), file({consignmentJson, saleJson, whole}));
    ASSERT_FALSE(outcome.ok);
    // The third voucher fails, so the index counts from 1. Nothing from the first two vouchers is
    // kept.
    EXPECT_EQ(outcome.failedIndex, 3);
    EXPECT_TRUE(outcome.error.contains("Consignment Stock Not Completed"))
        << outcome.error.toStdString();
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Consignment"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Item_Mast"), 0);

    outcome = vouchers::importVouchers(db(), file({consignmentJson, saleJson, partJson}));
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    // The consignment imported plus the one the part account sale created.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Consignment"), 2);
    EXPECT_EQ(count(db(),
                    "SELECT TChest_Qty FROM Consignment_Detl WHERE Vch_No = 1 AND "
                    "Sr_No = 1"),
              1);
    // Lot a has 8 - 5 = 3 unsold chests and lot b has none; the 3 now sit in the new consignment's
    // lot.
    EXPECT_EQ(count(db(), "SELECT SUM(Tot_Qty - Tot_Sal_Qty) FROM Pending_Item"), 3);
    EXPECT_EQ(data::text(db().scalar("SELECT Flag FROM Con_Status WHERE Vch_No = 1")), "P");
    EXPECT_EQ(ledgerBalance(db()), Money());
    EXPECT_TRUE(vouchers::checkStockBalance(db()).empty());

    outcome = vouchers::importVouchers(
        db(), file({R"({"kind": "account_sale", "consignment": "ZZ9", "date": "2004-06-30"})"}));
    ASSERT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.contains("consignment ZZ9 does not exist"))
        << outcome.error.toStdString();
}

TEST(AccountSaleNumber, SeriesOfATypedNumber) {
    // The letters form the prefix, the digit count the width and the digits the value. "77" has no
    // prefix, and "X" has no digits, so its value is 0.
    const auto n = vouchers::accountSaleSeries("AB0120");
    EXPECT_EQ(n.Ac1, "AB");
    EXPECT_EQ(n.Ac2, 4);
    EXPECT_EQ(n.No, 120);
    EXPECT_EQ(vouchers::accountSaleSeries("77").Ac1, "");
    EXPECT_EQ(vouchers::accountSaleSeries("77").No, 77);
    EXPECT_EQ(vouchers::accountSaleSeries("X").No, 0);
}

TEST_P(ConsignmentFlow, TheUpgradeMakesTransportChestsWholeNumbers) {
    auto saved = vouchers::saveConsignment(db(), login(), consignment(), ConsignmentMode::Add);
    ASSERT_TRUE(saved.ok());
    ASSERT_TRUE(sell("S001", QDate(2004, 5, 2), {{lotOf(1, 1), 5}}).ok());
    AccountSale part = accountSale(1);
    part.Ac_No = "PA01";
    part.Ac_Date = QDate(2004, 6, 30);
    // Creates a Cons_Detl_Part row and a second consignment, so both tables have TChest_Qty values
    // to convert.
    ASSERT_TRUE(vouchers::saveAccountSale(db(), login(), part, AccountSaleMode::Part).ok());

    // Back to the version before: fixed-point TChest_Qty, no New_Code_It, no carried chests in
    // the stock balance.
    for (const QString& view : data::sql::viewNames()) db().exec("DROP VIEW IF EXISTS " + view);
    data::dropStockTriggers(db());
    data::dropLogTriggers(db());  // they came with a later version
    for (const char* table : {"Consignment_Detl", "Cons_Detl_Part"}) {
        const QString t = table;
        db().exec("ALTER TABLE " + t + " RENAME COLUMN TChest_Qty TO TChest_New");
        db().exec("ALTER TABLE " + t + " ADD COLUMN TChest_Qty BIGINT");
        // Stores chests as fixed-point with four decimals, so 1 chest becomes 10000.
        db().exec("UPDATE " + t + " SET TChest_Qty = TChest_New * 10000");
        db().exec("ALTER TABLE " + t + " DROP COLUMN TChest_New");
    }
    db().exec("ALTER TABLE Cons_Detl_Part DROP COLUMN New_Code_It");
    // 5 is only the chests sold; the 3 carried chests are not counted here.
    db().exec("UPDATE Stok_Bal SET Chest_Out = 5 WHERE Code_It = ?", {lotOf(1, 1)});
    db().exec("UPDATE Schema_Info SET Version = 3");

    // After the upgrade, TChest_Qty reads as whole chests again: 1 transport chest, the old lot's
    // 8, and the 3 carried into consignment 2.
    EXPECT_EQ(data::ensureSchema(db()), 3);
    EXPECT_EQ(count(db(),
                    "SELECT TChest_Qty FROM Consignment_Detl WHERE Vch_No = 1 AND "
                    "Sr_No = 1"),
              1);
    EXPECT_EQ(count(db(), "SELECT TChest_Qty FROM Cons_Detl_Part WHERE Sr_No = 1"), 8);
    EXPECT_EQ(count(db(),
                    "SELECT TChest_Qty FROM Consignment_Detl WHERE Vch_No = 2 AND "
                    "Sr_No = 1"),
              3);
    // The pending figure and the stock balance agree again after the upgrade.
    EXPECT_EQ(pending(lotOf(1, 1)), 0);
    EXPECT_TRUE(vouchers::checkStockBalance(db()).empty());
    // The triggers count carried chests again.
    db().exec("DELETE FROM Cons_Detl_Part");
    // With the part record gone, lot a's 3 carried chests count as pending again.
    EXPECT_EQ(pending(lotOf(1, 1)), 3);
}

// Instantiates the parameterised flow tests once per database engine.
QUILL_ON_BOTH_ENGINES(ConsignmentFlow);
