/*
 * Checks the sales window's two list queries on each database engine: the lot lookup that
 * salesLotQuery builds and the find list that salesFindRequest builds. SetUp stores a company
 * year, a supplier, a buyer, one garden and one grade, a purchase of two lots (10 and 8 chests of
 * 20 kg) and a sales bill that takes 4 chests of the first lot, so every pending count below
 * starts from 6 and 8. The lookup's counts are also compared with findPendingLot, the lot the
 * window itself takes, so the two must keep giving the same numbers.
 */
#include "ui/vouchers/sales_lists.h"

#include <gtest/gtest.h>

#include <QSqlRecord>

#include "data/money.h"
#include "support/test_database.h"
#include "vouchers/purchase_store.h"
#include "vouchers/sales_store.h"

using namespace quill;
using data::Money;
using ui::FindRequest;

namespace {

class SalesLists : public test::EngineTest {
  protected:
    app::LoginInfo login;
    // lot1 and lot2 hold the Code_It values the purchase save gives INV1's and INV2's lines, read
    // back after the save.
    qint64 lot1 = 0, lot2 = 0;

    void SetUp() override {
        test::EngineTest::SetUp();
        // When the base fixture skips this engine, none of the rows below are written.
        if (IsSkipped()) return;
        // The login's year must match the Comp_Mast row inserted next; the purchase and bill dates
        // below fall inside it.
        login.Co_Code = 1;
        login.Co_Year = "04-05";
        login.Op_Date = QDate(2004, 4, 1);
        login.Cl_Date = QDate(2005, 3, 31);
        db().exec(
            "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) VALUES "
            "(1, '04-05', 'TEST TRADERS', ?, ?)",
            {data::dateValue(login.Op_Date), data::dateValue(login.Cl_Date)});
        db().exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, City) "
            "VALUES (101, 'HILL ESTATES', 5, '0', 101, 3, 'SILIGURI')");
        db().exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, City) "
            "VALUES (201, 'CITY BLENDERS', 7, '0', 201, 2, 'KOLKATA')");
        db().exec(
            "INSERT INTO Gard_Mast (Code_Gard, Gard_Code, Gard_Name) VALUES (1, 'ABC', 'ABC "
            "ESTATE')");
        db().exec(
            "INSERT INTO Grad_Mast (Code_Grad, Grad_Code, Grad_Name) VALUES (1, 'BOP', 'BROKEN "
            "ORANGE PEKOE')");
        vouchers::PurchaseVoucher p;
        p.Vch = "0001";
        p.Vch_Date = QDate(2004, 5, 10);
        p.Code_Ac = 101;
        p.Pr_Code = 16;
        p.Category = 1;
        for (const char* invoice : {"INV1", "INV2"}) {
            vouchers::PurchaseLine l;
            l.Gard_Code = "ABC";
            l.Grad_Code = "BOP";
            l.Invoice = invoice;
            // INV1 gets 10 chests and INV2 gets 8; with Kg 20 they become the lots
            // ABC-BOP-INV1-20.0 and ABC-BOP-INV2-20.0 that the test expects.
            l.Pkg = QString(invoice) == "INV1" ? 10 : 8;
            l.Kg = Money::val("20");
            l.Rate = Money::val("10");
            p.lines.push_back(l);
        }
        const auto saved = vouchers::savePurchase(db(), login, p, vouchers::PurchaseMode::Add);
        ASSERT_TRUE(saved.ok());
        // lot1 is taken from the first saved line and lot2 from the second, in the order of
        // p.lines.
        lot1 = saved.saved.lines[0].Code_It;
        lot2 = saved.saved.lines[1].Code_It;
        // A stored bill takes 4 chests of the first lot.
        vouchers::SalesBill b;
        b.Vch = "0001";
        b.Bill_Date = QDate(2004, 6, 1);
        b.Code_Ac = 201;
        b.Sl_Code = 17;
        b.Category = 1;
        vouchers::SalesLine sl;
        sl.Code_It = lot1;
        sl.Pkg = 4;
        sl.Rate = Money::val("12");
        sl.Grad_Name = "-";
        sl.Invoice = "-";
        // Per_Chest matches the lot's 20 kg, so the find list's amount is 4 × 20 × 12 = 960.
        sl.Per_Chest = Money::val("20");
        b.lines = {sl};
        ASSERT_TRUE(vouchers::saveSalesBill(db(), login, b, vouchers::SalesMode::Add).ok());
    }

    // It_Code -> Pend_Qty of the item lookup's rows.
    QMap<QString, qint64> listed(vouchers::SalesCategory category,
                                 const vouchers::BillInHand& hand) {
        // Company 1 is queried; whatever category is asked for, each row must show the type O.G.S
        // and the garden's name, and a repeated It_Code would keep only its last Pend_Qty.
        const ui::SalesLotQuery q = ui::salesLotQuery(1, category, hand);
        QMap<QString, qint64> out;
        for (const QSqlRecord& r : db().rows(q.sql, q.params)) {
            out.insert(data::text(r.value("It_Code")), data::toInt(r.value("Pend_Qty")));
            EXPECT_EQ(data::text(r.value("Type")), "O.G.S");
            EXPECT_EQ(data::text(r.value("Gard_Name")), "ABC ESTATE");
        }
        return out;
    }
};

TEST_P(SalesLists, TheItemLookupCountsTheBillInHand) {
    // Each code joins the purchase line's garden, grade, invoice and kg per chest.
    const QString c1 = "ABC-BOP-INV1-20.0", c2 = "ABC-BOP-INV2-20.0";
    using vouchers::SalesCategory;
    // Resale with nothing in hand: INV1 shows 10 − 4 = 6 and INV2 its full 8. The next cases use
    // the same lots with Other and OGS: 3 chests of INV2 in hand leave 8 − 3 = 5, while all 8 in
    // hand drop INV2 from the list, and the stored bill's 4 chests of INV1, given as the bill
    // being changed, raise it back to 10.
    EXPECT_EQ(listed(SalesCategory::Resale, {}), (QMap<QString, qint64>{{c1, 6}, {c2, 8}}));
    // Lines on the bill being typed take their chests.
    EXPECT_EQ(listed(SalesCategory::Other, {{{lot2, 3, {}}}, {}}),
              (QMap<QString, qint64>{{c1, 6}, {c2, 5}}));
    // A lot taken whole drops out; in Change the stored bill gives its chests back.
    EXPECT_EQ(listed(SalesCategory::OGS, {{{lot2, 8, {}}}, {{lot1, 4, {}}}}),
              (QMap<QString, qint64>{{c1, 10}}));
    // Nothing is held on consignment.
    EXPECT_TRUE(listed(SalesCategory::Consignment, {}).isEmpty());
    // The lookup agrees with the lot the window takes.
    const auto lot =
        vouchers::findPendingLot(db(), 1, SalesCategory::Resale, c2, {{{lot2, 3, {}}}, {}});
    // Pend_Qty 5 is the same 8 − 3 that the lookup shows for INV2 with 3 chests in hand.
    ASSERT_TRUE(lot.has_value());
    EXPECT_EQ(lot->Pend_Qty, 5);
}

// Only bills of the given company and year are listed: the one bill from SetUp appears, and the
// year 05-06 finds none.
TEST_P(SalesLists, TheFindListShowsTheBillsOfTheYear) {
    const FindRequest r = ui::salesFindRequest(db().dialect(), 1, "04-05");
    const auto rows = db().rows(r.Query_Text, r.params);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(data::text(rows[0].value(r.Col_Fld1)), "0001");
    EXPECT_EQ(data::text(rows[0].value(r.Col_Fld2)), "CITY BLENDERS");
    EXPECT_EQ(data::text(rows[0].value(r.Col_Fld3)), "KOLKATA");
    // Field 4 carries the date as dd-MM-yyyy text, and field 6 carries the date itself.
    EXPECT_EQ(data::text(rows[0].value(r.Col_Fld4)), "01-06-2004");
    // 960.00 is 4 chests × 20 kg at 12.00.
    EXPECT_EQ(Money::fromVariant(rows[0].value(r.Col_Fld5)), Money::val("960"));
    EXPECT_EQ(data::toDate(rows[0].value(r.Col_Fld6)), QDate(2004, 6, 1));
    EXPECT_TRUE(db().rows(r.Query_Text, {1, "05-06"}).empty());
}

}  // namespace

// The TEST_P cases above run only once this macro instantiates the suite.
QUILL_ON_BOTH_ENGINES(SalesLists);
