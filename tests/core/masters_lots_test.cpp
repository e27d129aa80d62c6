/*
 * Checks the lot master against a seeded database: the stock panel built from purchase and sales
 * detail rows, the order in which a lot entry's checks fail, add/change/delete of lots, and how a
 * changed purchase parameter moves the accounts of existing lots. The fixture seeds one garden and
 * one grade and then offers three helpers: a valid entry, a bought lot written straight into the
 * tables, and a sale of that lot. Each test builds its own rows on top of that seed, and
 * QUILL_ON_BOTH_ENGINES registers the whole fixture.
 */
#include <gtest/gtest.h>

#include "masters/gardens.h"
#include "masters/grades.h"
#include "masters/lots.h"
#include "masters/parameters.h"
#include "support/test_database.h"

using namespace quill;
using data::Money;
using masters::Mode;
using masters::Status;

namespace {

// Unwraps the parsed value, so only texts that parse as money may be passed here.
Money kg(const char* text) { return Money::parse(text).value(); }

// One garden (AMB), one grade (BOP); seed accounts 15 CONSIGNMENT SALES, 16 PURCHASE,
// 17 SALES.
class Lots : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // A skipped engine has no usable database, so the seeding below must not run.
        if (IsSkipped()) return;
        // Added with code 0. boughtLot refers to this garden as Code_Gard 1 and to the grade as
        // Code_Grad 1.
        ASSERT_TRUE(masters::saveGarden(db(), Mode::Add, {0, "AMB", "AMBOOTIA"}).ok());
        ASSERT_TRUE(masters::saveGrade(db(), Mode::Add, {1, "BOP", "BROKEN ORANGE PEKOE"}).ok());
    }

    masters::LotEntry entry() {
        masters::LotEntry e;
        // The proposal counts only company 1's lots. With company 1 holding code 1 and company 2
        // holding code 3, AddChangeAndDelete expects 2.
        e.Code_It = masters::proposeLotCode(db(), 1);
        // Lower-case short names still pass checkLot, as SaveChecksComeInTheirOrder shows for the
        // unspoiled entry.
        e.gardenShortName = "amb";
        e.gradeCode = "bop";
        e.Invoice = "123";
        e.Per_Chest = kg("50");
        e.PVch_No = 7;
        e.PVch_Date = QDate(2004, 5, 10);
        e.Rate = kg("85.50");
        e.Category = 1;
        // 17 is the seeded SALES account and 16 the seeded PURCHASE account.
        e.Sl_Code = 17;
        e.Pr_Code = 16;
        return e;
    }

    // A bought lot: 10 chests of 50.0 kg with 3.5 kg short, as the purchase voucher makes it.
    qint64 boughtLot() {
        // The Item_Mast row carries the same 10 chests and 3.5 kg short as the purchase detail,
        // with Flag 1. The panel still reports 10 inward chests, not 20.
        db().exec(
            "INSERT INTO Item_Mast (Co_Code, Code_It, It_Code, Code_Gard, Code_Grad, Invoice, "
            "Per_Chest, "
            "PCo_Year, PVch_No, PVch_Date, Op_Chest, OP_Short, Flag, Category, Sl_Code, Pr_Code) "
            "VALUES (1, 1, 'AMB-BOP-123-50.0', 1, 1, '123', ?, '04-05', 1, '2004-05-10', 10, ?, 1, "
            "1, 17, 16)",
            {kg("50").toVariant(), kg("3.5").toVariant()});
        db().exec(
            "INSERT INTO Purchase (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, Pr_Code) "
            "VALUES (1, '04-05', 1, '0001', '2004-05-10', 16, 16)");
        db().exec(
            "INSERT INTO Purchase_Detl (Co_Code, Co_Year, Vch_No, sr_no, Code_It, Chest_Qty, "
            "Short_Qty, Rate) "
            "VALUES (1, '04-05', 1, 1, 1, 10, ?, ?)",
            {kg("3.5").toVariant(), kg("85.5").toVariant()});
        // The fixed code 1 matches the Code_It written in both inserts.
        return 1;
    }

    // The bill number serves as both Bill_No and Vch text, so each call needs a new billNo. The
    // sale always takes lot 1, at rate 0.
    void sell(int billNo, int chests, const char* shortKg) {
        db().exec(
            "INSERT INTO Sales (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac, Sl_Code) "
            "VALUES (1, '04-05', ?, ?, '2004-06-01', 17, 17)",
            {billNo, QString::number(billNo)});
        db().exec(
            "INSERT INTO Sales_Detl (Co_Code, Co_Year, Bill_No, sr_no, Code_It, Chest_Qty, "
            "Short_Qty, Rate) "
            "VALUES (1, '04-05', ?, 1, 1, ?, ?, 0)",
            {billNo, chests, kg(shortKg).toVariant()});
    }
};

// Inward kg is 10×50−3.5=496.5 and outward kg is 4×50−1.0=199.0. Closing is 496.5−199.0=297.5 kg
// over 6 chests.
TEST_P(Lots, StockPanelOfABoughtAndPartlySoldLot) {
    const qint64 lot = boughtLot();
    sell(1, 4, "1.0");
    auto s = masters::lotStock(db(), 1, lot);
    EXPECT_EQ(s.inwardChests, 10);
    EXPECT_EQ(s.outwardChests, 4);
    EXPECT_EQ(s.closingChests, 6);
    EXPECT_EQ(s.inwardKgText(), "496.5");
    EXPECT_EQ(s.outwardKgText(), "199.0");
    EXPECT_EQ(s.closingKgText(), "297.5");

    // Everything sold: closing 0 chests and "0.0" kg; the outward kg shown is the inward kg.
    sell(2, 6, "0.5");
    // All 10 chests are now out with 1.5 kg short, i.e. 498.5 kg. The panel still reports outward
    // as the inward 496.5 so that closing comes to 0.0.
    s = masters::lotStock(db(), 1, lot);
    EXPECT_EQ(s.closingChests, 0);
    EXPECT_EQ(s.closingKgText(), "0.0");
    EXPECT_EQ(s.outwardKgText(), "496.5");

    // A lot without movements.
    const auto none = masters::lotStock(db(), 1, 99);
    EXPECT_EQ(none.inwardChests, 0);
    EXPECT_EQ(none.closingKgText(), "0.0");
}

// computeLotStock needs no tables, so each case is a pure calculation. The second case shows a
// closed lot again: outward 5×40−2=198 is reported as the inward 199.0. The fourth case gives
// outward 1×20=20.0 and closing 39.8.
TEST_P(Lots, StockPanelArithmetic) {
    struct Case {
        qint64 in, out;
        const char *inShort, *outShort, *perChest;
        const char *inKg, *outKg, *closingKg;
    } cases[] = {
        {10, 4, "3.5", "1.0", "50", "496.5", "199.0", "297.5"},
        {5, 5, "1.0", "2.0", "40", "199.0", "199.0", "0.0"},
        {3, 0, "0", "0", "33.35", "100.0", "0.0", "100.0"},  // 100.05 rounds half to even
        {3, 1, "0.15", "0", "20", "59.8", "20.0", "39.8"},   // 59.85 rounds half to even
        {0, 0, "0", "0", "50", "0.0", "0.0", "0.0"},
    };
    for (const Case& c : cases) {
        const auto s =
            masters::computeLotStock(c.in, c.out, kg(c.inShort), kg(c.outShort), kg(c.perChest));
        EXPECT_EQ(s.inwardKgText(), c.inKg);
        EXPECT_EQ(s.outwardKgText(), c.outKg);
        EXPECT_EQ(s.closingKgText(), c.closingKg);
        EXPECT_EQ(s.closingChests, c.in - c.out);
    }
}

// Each spoiler also breaks the next field's check. The expected message therefore proves the
// earlier check fires first.
TEST_P(Lots, SaveChecksComeInTheirOrder) {
    using masters::LotEntry;
    struct Case {
        void (*spoil)(LotEntry&);
        const char* message;
        const char* field;
    } cases[] = {
        {[](LotEntry& e) {
             // Emptying the grade as well must still yield the garden message.
             e.gardenShortName = "";
             e.gradeCode = "";
         },
         "Garden Code Can't Empty", "TxtGCode"},
        {[](LotEntry& e) { e.gardenShortName = "XYZ"; }, "Garden Code Can't Empty", "TxtGCode"},
        {[](LotEntry& e) {
             // A single blank counts as empty.
             e.gradeCode = " ";
             e.Invoice = "";
         },
         "Grade Code Can't Empty", "TxtGRCode"},
        {[](LotEntry& e) {
             // An invoice of "0" counts as zero.
             e.Invoice = "0";
             e.Per_Chest = Money();
         },
         "Invoice Number Can't Empty or Zero", "TxtInvoiceNo"},
        {[](LotEntry& e) { e.Invoice = " "; }, "Invoice Number Can't Empty or Zero",
         "TxtInvoiceNo"},
        {[](LotEntry& e) {
             e.Per_Chest = Money();
             e.PVch_No = 0;
         },
         "Per Chest Can't Empty", "TxtPChest"},
        {[](LotEntry& e) {
             e.PVch_No = 0;
             e.PVch_Date = QDate();
         },
         "Purchase Voucher Number Can't Empty", "TxtPVNo"},
        {[](LotEntry& e) {
             e.PVch_Date = QDate();
             e.Category = -1;
         },
         "Purchase Voucher Date Can't Empty", "DVch_Date"},
        {[](LotEntry& e) {
             e.Category = -1;
             e.Sl_Code = 0;
         },
         "Category Can't Empty", "CmbCategory"},
        {[](LotEntry& e) {
             e.Sl_Code = 0;
             e.Pr_Code = 0;
         },
         "Sales A/C Code Can't Empty", "TxtSACode"},
        {[](LotEntry& e) { e.Pr_Code = 0; }, "Purchase A/C Code Can't Empty", "TxtPACode"},
        {[](LotEntry& e) { e.Pr_Code = 4321; }, "Purchase A/C Code Can't Empty", "TxtPACode"},
    };
    for (const Case& c : cases) {
        LotEntry e = entry();
        c.spoil(e);
        const auto o = masters::saveLot(db(), 1, "04-05", Mode::Add, e);
        EXPECT_EQ(o.kind, Status::Invalid);
        EXPECT_EQ(o.message, c.message);
        EXPECT_EQ(o.field, c.field);
    }
    // The unspoiled entry passes the same checks.
    EXPECT_TRUE(masters::checkLot(db(), entry()).ok());
    // No failed save leaves a lot behind.
    EXPECT_TRUE(masters::lotCodes(db(), 1).empty());
}

TEST_P(Lots, AddChangeAndDelete) {
    auto e = entry();
    // Per chest is stored as 49.8. Inward kg is then 12×49.8−1.5=596.1.
    e.Per_Chest = kg("49.75");
    e.Op_Chest = 12;
    e.OP_Short = kg("1.5");
    const auto saved = masters::saveLot(db(), 1, "04-05", Mode::Add, e);
    ASSERT_TRUE(saved.ok()) << saved.message.toStdString();
    EXPECT_EQ(saved.code, 1);
    auto lot = *masters::loadLot(db(), 1, 1);
    // The code joins garden, grade, invoice and the stored per-chest figure.
    EXPECT_EQ(lot.It_Code, "AMB-BOP-123-49.8");
    EXPECT_EQ(lot.Per_Chest, kg("49.8"));
    // An added lot starts with Flag 0, and PCo_Year comes from the year passed to saveLot.
    EXPECT_EQ(lot.Flag, 0);
    EXPECT_EQ(lot.PCo_Year, "04-05");
    EXPECT_EQ(lot.Category, 1);
    EXPECT_EQ(*lot.Op_Chest, 12);
    EXPECT_EQ(*lot.OP_Short, kg("1.5"));
    EXPECT_FALSE(lot.Op_Stock.has_value());
    EXPECT_FALSE(lot.Op_Val.has_value());
    EXPECT_EQ(lot.Gard_Name, "AMBOOTIA");
    EXPECT_EQ(lot.Grad_Code, "BOP");
    EXPECT_EQ(lot.Sl_Name, "SALES");
    EXPECT_EQ(lot.Pr_Name, "PURCHASE");
    // The lot's own opening stock is its inward movement.
    EXPECT_EQ(masters::lotStock(db(), 1, 1).inwardKgText(), "596.1");

    // Another user took the proposed code meanwhile; another company's lots do not count.
    db().exec("INSERT INTO Item_Mast (Co_Code, Code_It, Flag) VALUES (2, 3, 1)");
    // Company 2's code 3 is ignored, so the proposal is 2.
    auto second = entry();
    EXPECT_EQ(second.Code_It, 2);
    // Code 2 is taken after the proposal. The save moves to company 1's next free code, 3, and
    // explains the move in its notice.
    db().exec("INSERT INTO Item_Mast (Co_Code, Code_It, Flag) VALUES (1, 2, 1)");
    const auto moved = masters::saveLot(db(), 1, "04-05", Mode::Add, second);
    ASSERT_TRUE(moved.ok());
    EXPECT_EQ(moved.code, 3);
    EXPECT_EQ(moved.notice,
              "Your Item Code is Entered By Other User\rNow Your Code is Changed as 3");

    // Change: an empty opening figure leaves the stored one; Flag stays.
    db().exec("UPDATE Item_Mast SET Flag = 1 WHERE Co_Code = 1 AND Code_It = 1");
    // A change keeps the stored Op_Chest when the entry's value is empty, leaves Flag as stored,
    // and rewrites PCo_Year with the new year.
    e.Code_It = 1;
    e.Invoice = "456";
    e.Op_Chest.reset();
    e.Op_Val = kg("1000");
    ASSERT_TRUE(masters::saveLot(db(), 1, "05-06", Mode::Change, e).ok());
    lot = *masters::loadLot(db(), 1, 1);
    EXPECT_EQ(lot.It_Code, "AMB-BOP-456-49.8");
    EXPECT_EQ(*lot.Op_Chest, 12);
    EXPECT_EQ(*lot.Op_Val, kg("1000"));
    EXPECT_EQ(lot.Flag, 1);
    EXPECT_EQ(lot.PCo_Year, "05-06");
    // Changing a code that has no lot is refused with a message.
    e.Code_It = 50;
    EXPECT_EQ(masters::saveLot(db(), 1, "04-05", Mode::Change, e).message,
              "Your Item Code Is Not Found");

    // A lot that a voucher uses cannot be deleted.
    db().exec("INSERT INTO Sales (Co_Code, Co_Year, Bill_No, Vch) VALUES (1, '04-05', 1, '1')");
    // A sales detail row that uses lot 1 makes the lot undeletable.
    db().exec(
        "INSERT INTO Sales_Detl (Co_Code, Co_Year, Bill_No, sr_no, Code_It, Chest_Qty) VALUES (1, "
        "'04-05', 1, 1, 1, 2)");
    const auto refused = masters::deleteLot(db(), 1, 1);
    EXPECT_EQ(refused.kind, Status::Referenced);
    EXPECT_EQ(refused.message, "You can not Delete this Record..........");
    EXPECT_TRUE(masters::loadLot(db(), 1, 1).has_value());
    // Lot 3 has no voucher rows, so it deletes. Codes 1 and 2 remain, 2 being the raw insert.
    ASSERT_TRUE(masters::deleteLot(db(), 1, 3).ok());
    EXPECT_EQ(masters::lotCodes(db(), 1), (std::vector<qint64>{1, 2}));
}

// Parameters 10, 11 and 12 start on accounts 15, 16 and 17. Parameter 10 moves Sl_Code only on
// category-0 lots: lot 1 goes from 15 to 30 while lot 3 (category 2) keeps 15. Parameter 11 moves
// every Pr_Code of 16, whatever the category. Parameter 12 moves Sl_Code 17 on lots 2 and 4 but
// not on lot 5, which is category 0.
TEST_P(Lots, ParameterChangesMoveTheLotsOfTheirCategory) {
    // Lots: code, category, sales account, purchase account.
    const int lots[][4] = {
        {1, 0, 15, 16}, {2, 1, 17, 16}, {3, 2, 15, 16}, {4, 3, 17, 12}, {5, 0, 17, 16}};
    // Account 30 is the target the cases move lots to.
    db().exec("INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code) VALUES (30, 'NEW ACCOUNT', 10)");
    struct Case {
        int parameter;
        qint64 oldAccount, newAccount;
        // Expected (Sl_Code, Pr_Code) of lots 1..5 after the save.
        int expected[5][2];
        qint64 storedAccount;
    } cases[] = {
        {10, 15, 30, {{30, 16}, {17, 16}, {15, 16}, {17, 12}, {17, 16}}, 30},
        {11, 16, 30, {{15, 30}, {17, 30}, {15, 30}, {17, 12}, {17, 30}}, 30},
        {12, 17, 30, {{15, 16}, {30, 16}, {15, 16}, {30, 12}, {17, 16}}, 30},
        {12, 17, 17, {{15, 16}, {17, 16}, {15, 16}, {17, 12}, {17, 16}}, 17},   // unchanged
        {11, 16, 999, {{15, 16}, {17, 16}, {15, 16}, {17, 12}, {17, 16}}, 16},  // no such account
    };
    for (const Case& c : cases) {
        db().exec("DELETE FROM Item_Mast");
        // This restores accounts 15, 16 and 17 before each case, so the cases do not affect one
        // another.
        db().exec("UPDATE Parm_Parm SET Code_Ac = Code + 5 WHERE Code >= 10 AND Code <= 12");
        for (const auto& l : lots)
            db().exec(
                "INSERT INTO Item_Mast (Co_Code, Code_It, Flag, Category, Sl_Code, Pr_Code) VALUES "
                "(1, ?, 1, ?, ?, ?)",
                {l[0], l[1], l[2], l[3]});
        std::vector<masters::ParameterChoice> rows;
        // Only the tested parameter gets a new account. Every other row passes its current account
        // as both old and new.
        for (const auto& p : masters::loadParameters(db(), "PURC"))
            rows.push_back({p.Code, p.Code_Ac, p.Code == c.parameter ? c.newAccount : p.Code_Ac});
        const auto result = masters::saveParameters(db(), rows);
        ASSERT_TRUE(result.outcome.ok());
        EXPECT_EQ(result.outcome.message, "Record Save Sucessfully");
        for (int i = 0; i < 5; ++i) {
            const auto r =
                db().rows("SELECT Sl_Code, Pr_Code FROM Item_Mast WHERE Code_It = ?", {i + 1})
                    .front();
            EXPECT_EQ(data::toInt(r.value(0)), c.expected[i][0]) << c.parameter << " lot " << i + 1;
            EXPECT_EQ(data::toInt(r.value(1)), c.expected[i][1]) << c.parameter << " lot " << i + 1;
        }
        // An unchanged account and an unknown account (999) leave both the lots and the stored
        // parameter as they were.
        EXPECT_EQ(
            data::toInt(db().scalar("SELECT Code_Ac FROM Parm_Parm WHERE Code = ?", {c.parameter})),
            c.storedAccount);
    }
}

TEST_P(Lots, ParametersOfEachScreen) {
    // Only "PURCHASE" is shortened, to "PURC"; the other screen names pass through as they are.
    EXPECT_EQ(masters::parameterType("SALE"), "SALE");
    EXPECT_EQ(masters::parameterType("PURCHASE"), "PURC");
    EXPECT_EQ(masters::parameterType("GST"), "GST");
    const auto sale = masters::loadParameters(db(), "SALE");
    // The SALE rows begin at code 2, ROUND OFF, whose account exists.
    ASSERT_EQ(sale.size(), 7u);
    EXPECT_EQ(sale.front().Code, 2);
    EXPECT_EQ(sale.front().Ac_Name, "ROUND OFF");
    EXPECT_TRUE(sale.front().accountExists);
    const auto purc = masters::loadParameters(db(), "PURC");
    // The purchase screen has three rows, and its second row is parameter 11 on account 16.
    ASSERT_EQ(purc.size(), 3u);
    EXPECT_EQ(purc[1].Code, 11);
    EXPECT_EQ(purc[1].Code_Ac, 16);
    EXPECT_EQ(purc[1].Ac_Name, "PURCHASE");
}

// Registers every Lots test through the fixture's engine macro.
QUILL_ON_BOTH_ENGINES(Lots);

}  // namespace
