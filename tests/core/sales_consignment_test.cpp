/*
 * Tests how sales of consigned lots credit their consignors. Each consignment voucher on a bill
 * gets a Type 2 credit row in Ledr_Data under the bill's key, and the monthly "CS" row of the
 * sales account is debited with their sum. The fixture holds consignments of two years, 04-05 and
 * 03-04, so rows are told apart by Co_Year and Vch_No. The tests save, resave, shorten and delete
 * a bill, leave another year's row under the same key untouched, refuse a delete once an account
 * sale is recorded, and credit nobody for a lot without a consignment voucher.
 */
#include <gtest/gtest.h>

#include "ledger/monthly_totals.h"
#include "sales_fixture.h"
#include "vouchers/sales_store.h"

using namespace quill;
using namespace quill::test::sales;
using data::Money;
using vouchers::SalesBill;
using vouchers::SalesMode;

namespace {

class SalesConsignment : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        seedMasters(db());
        addConsignedLot(db(), 10, "VAL-CTC-CN10-20.0", "20.0", 12, 1, "04-05");
        // A consignment of the year before, still with chests in hand.
        addConsignedLot(db(), 11, "VAL-CTC-CN11-25.0", "25.0", 6, 2, "03-04");
    }

    // A consignment bill of 12 May 2004: 2 x 20.0 kg at 15.00 = 600.00 and 1 x 25.0 kg at
    // 10.00 = 250.00; sales tax 4 % 34.00, surcharge 10 % 3.40: 887.40, round-off -0.40.
    SalesBill consignmentBill() {
        SalesBill b = bill("0001", QDate(2004, 5, 12), 0);
        b.ST_Prc = money("4");
        b.Sur_Prc = money("10");
        b.lines = {lineFor(db(), 10, 2, "0", "15.00"), lineFor(db(), 11, 1, "0", "10.00")};
        return b;
    }

    // One consignor credit read back; amt is kept as two-decimal text so it can be compared as a
    // string.
    struct ConsignorRow {
        QString Co_Year;
        qint64 Vch_No;
        QString Vch;
        QString amt;
    };
    // The consignor rows of bill 1 of this year.
    std::vector<ConsignorRow> consignorRows() {
        std::vector<ConsignorRow> out;
        // Rows dated before Op_Date (1 April 2004) are left out, which hides the 03-04 row the
        // second test inserts. Ordering by Co_Year then Vch_No puts the 03-04 credit first.
        for (const auto& r :
             db().rows("SELECT * FROM Ledr_Data WHERE Type = 2 AND Key = 'CON_SAL000001' "
                       "AND Vch_Date >= ? ORDER BY Co_Year, Vch_No",
                       {data::dateValue(login().Op_Date)})) {
            // Each row must be a credit (Sign 1) to kConsignor, against the sales account, on the
            // bill date.
            EXPECT_EQ(data::toInt(r.value("Code_Ac")), kConsignor);
            EXPECT_EQ(data::toInt(r.value("Sign")), 1);
            EXPECT_EQ(data::text(r.value("Description")), "Consignment");
            EXPECT_EQ(data::toInt(r.value("P_Code")), kSalesAccount);
            EXPECT_EQ(data::toDate(r.value("Vch_Date")), QDate(2004, 5, 12));
            out.push_back({data::text(r.value("Co_Year")), data::toInt(r.value("Vch_No")),
                           data::text(r.value("Vch")),
                           Money::fromVariant(r.value("Amt")).toString(2)});
        }
        return out;
    }

    // Key of the "CS" monthly row for the sales account in May 2004, from ledger::monthlyKey.
    QString csKey() { return ledger::monthlyKey("CS", kSalesAccount, QDate(2004, 5, 1)); }
};

}  // namespace

TEST_P(SalesConsignment, ConsignorsAreCreditedWithTheirLots) {
    const auto r = vouchers::saveSalesBill(db(), login(), consignmentBill(), SalesMode::Add);
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    EXPECT_EQ(r.saved.Tot_Amt.toString(2), "887.00");

    auto rows = consignorRows();
    ASSERT_EQ(rows.size(), 2u);
    // 03-04 comes first: lot 11's 250.00 on voucher C2, then lot 10's 600.00 on C1.
    EXPECT_EQ(rows[0].Co_Year, "03-04");
    EXPECT_EQ(rows[0].Vch_No, 2);
    EXPECT_EQ(rows[0].Vch, "C2");
    EXPECT_EQ(rows[0].amt, "250.00");
    EXPECT_EQ(rows[1].Co_Year, "04-05");
    EXPECT_EQ(rows[1].Vch_No, 1);
    EXPECT_EQ(rows[1].Vch, "C1");
    EXPECT_EQ(rows[1].amt, "600.00");
    TotalRow cs = totalRow(db(), csKey());
    ASSERT_TRUE(cs.found);
    EXPECT_EQ(cs.Type, 2);
    EXPECT_EQ(cs.Sign, -1);
    // The CS row is a debit (Sign -1) of both credits, 600.00 + 250.00.
    EXPECT_EQ(cs.Amt.toString(2), "850.00");
    EXPECT_EQ(ledgerBalance(db()), Money());

    // Saving again leaves the same rows once.
    SalesBill again = consignmentBill();
    // The first bill added gets serial 1, so Change targets it.
    again.Bill_No = 1;
    ASSERT_TRUE(vouchers::saveSalesBill(db(), login(), again, SalesMode::Change).ok());
    EXPECT_EQ(consignorRows().size(), 2u);
    EXPECT_EQ(totalRow(db(), csKey()).Amt.toString(2), "850.00");

    // Dropping a line drops its consignor's credit.
    again.lines.pop_back();
    ASSERT_TRUE(vouchers::saveSalesBill(db(), login(), again, SalesMode::Change).ok());
    rows = consignorRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Co_Year, "04-05");
    EXPECT_EQ(totalRow(db(), csKey()).Amt.toString(2), "600.00");
    EXPECT_EQ(ledgerBalance(db()), Money());

    ASSERT_FALSE(vouchers::deleteSalesBill(db(), login(), 1).has_value());
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Ledr_Data"), 0);
}

TEST_P(SalesConsignment, AnotherYearsBillOfTheSameNumberIsLeftAlone) {
    // Bill 1 of 03-04 credited the same consignor under the same key.
    db().exec(
        "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, "
        "Description, Description1, Amt, Sign, Cr_Days, Bill_No, P_Code, Key) VALUES "
        "(2, 1, '03-04', 2, 'C2', ?, ?, 'Consignment', '', ?, 1, 0, '', 17, 'CON_SAL000001')",
        {data::dateValue(QDate(2004, 1, 20)), kConsignor, money("75").toVariant()});
    // The inserted row is dated 20 January 2004, before Op_Date, so consignorRows does not count
    // it; after add, change and delete it must remain the only row.
    SalesBill b = consignmentBill();
    ASSERT_TRUE(vouchers::saveSalesBill(db(), login(), b, SalesMode::Add).ok());
    b.Bill_No = 1;
    ASSERT_TRUE(vouchers::saveSalesBill(db(), login(), b, SalesMode::Change).ok());
    EXPECT_EQ(consignorRows().size(), 2u);
    EXPECT_EQ(totalRow(db(), csKey()).Amt.toString(2), "850.00");
    ASSERT_FALSE(vouchers::deleteSalesBill(db(), login(), 1).has_value());
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Ledr_Data"), 1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Ledr_Data WHERE Co_Year = '03-04' AND Amt = ?",
                    {money("75").toVariant()}),
              1);
}

TEST_P(SalesConsignment, AnAccountSaleStopsTheDelete) {
    ASSERT_TRUE(vouchers::saveSalesBill(db(), login(), consignmentBill(), SalesMode::Add).ok());
    // Recording an account sale against consignment 2 of 03-04 makes the delete refuse; the
    // snapshot shows nothing was written.
    db().exec("UPDATE Con_Status SET Ac_No = 'AS01' WHERE Co_Year = '03-04' AND Vch_No = 2");
    const QStringList before = snapshot(db());
    const auto e = vouchers::deleteSalesBill(db(), login(), 1);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->message, "You Can`t Delete This Record");
    EXPECT_EQ(e->kind, data::Refusal::Kind::Referenced);
    EXPECT_EQ(snapshot(db()), before);

    // Clearing the account sale lets the same delete go through.
    db().exec("UPDATE Con_Status SET Ac_No = '' WHERE Co_Year = '03-04' AND Vch_No = 2");
    EXPECT_FALSE(vouchers::deleteSalesBill(db(), login(), 1).has_value());
}

TEST_P(SalesConsignment, ALotWithoutItsConsignmentCreditsNobody) {
    // A consigned lot entered in the item master: no consignment voucher brought it.
    db().exec(
        "INSERT INTO Item_Mast (Co_Code, Code_It, It_Code, Code_Gard, Code_Grad, Invoice, "
        "Per_Chest, PCo_Year, PVch_No, Flag, Category, Op_Chest) "
        "VALUES (1, 12, 'VAL-CTC-OP-10.0', 2, 2, 'OP', ?, '04-05', 99, 0, 0, 5)",
        {money("10").toVariant()});
    SalesBill b = consignmentBill();
    // Lot 12 points at consignment voucher 99, which does not exist; only lot 10's 1 x 20.0 kg at
    // 10.00 = 200.00 is credited.
    b.lines = {lineFor(db(), 12, 5, "0", "10.00"), lineFor(db(), 10, 1, "0", "10.00")};
    const auto r = vouchers::saveSalesBill(db(), login(), b, SalesMode::Add);
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    ASSERT_EQ(consignorRows().size(), 1u);
    // Only what a consignor was credited with is debited to the "CS" row.
    EXPECT_EQ(totalRow(db(), csKey()).Amt.toString(2), "200.00");
    EXPECT_EQ(ledgerBalance(db()), Money());
}

QUILL_ON_BOTH_ENGINES(SalesConsignment);
