#include "reports/closing_balances.h"

#include <gtest/gtest.h>

#include "reports/form_register_rows.h"
#include "support/final_books.h"
#include "support/test_database.h"

using namespace quill;
using data::Money;
using reports::ClosingBalance;

namespace {

class ClosingBalances : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        books = test::fillFinalBooks(db());
        // A second company's rows, and a row after the as-on date.
        db().exec(
            "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, Amt, "
            "Sign) VALUES (7, 2, '03-04', 1, 'J/1', '2003-05-01', 32, 1230000, 1), "
            "(7, 1, '03-04', 2, 'J/2', '2003-12-01', 32, 4560000, -1)");
    }
    // The rows a view built with the dates written into it gives, as the reports once made it.
    std::vector<ClosingBalance> viewRows(const QString& select, bool withCompany) {
        db().exec("DROP VIEW IF EXISTS Clbal_Probe");
        db().exec("CREATE VIEW Clbal_Probe AS " + select);
        std::vector<ClosingBalance> out;
        for (const QSqlRecord& r : db().rows("SELECT * FROM Clbal_Probe")) {
            ClosingBalance b;
            int i = 0;
            if (withCompany) b.Co_Code = int(data::toInt(r.value(i++)));
            b.code = data::toInt(r.value(i++));
            b.Op_Bal = Money::fromVariant(r.value(i++));
            b.Credit = Money::fromVariant(r.value(i++));
            b.Debit = Money::fromVariant(r.value(i++));
            EXPECT_EQ(b.Cl_Bal(), Money::fromVariant(r.value(i))) << b.code;
            out.push_back(b);
        }
        db().exec("DROP VIEW Clbal_Probe");
        return out;
    }
    static void expectSame(const std::vector<ClosingBalance>& a,
                           const std::vector<ClosingBalance>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].Co_Code, b[i].Co_Code);
            EXPECT_EQ(a[i].code, b[i].code);
            EXPECT_EQ(a[i].Op_Bal, b[i].Op_Bal) << a[i].code;
            EXPECT_EQ(a[i].Credit, b[i].Credit) << a[i].code;
            EXPECT_EQ(a[i].Debit, b[i].Debit) << a[i].code;
        }
    }
    test::FinalBooks books;
};

TEST_P(ClosingBalances, AccountBalancesAreTheRowsOfTheOldView) {
    const QString view =
        "SELECT L.Co_Code, L.Code_Ac, "
        "SUM(CASE WHEN L.Vch_Date < '2003-04-01' AND B.Gr_Type IN (1, 2) THEN "
        "CASE WHEN L.Sign = 1 THEN L.Amt ELSE -L.Amt END ELSE 0 END) AS Op_Bal, "
        "SUM(CASE WHEN L.Vch_Date >= '2003-04-01' AND L.Vch_Date <= '2003-09-30' AND L.Sign = 1 "
        "THEN L.Amt ELSE 0 END) AS Credit, "
        "SUM(CASE WHEN L.Vch_Date >= '2003-04-01' AND L.Vch_Date <= '2003-09-30' AND L.Sign = -1 "
        "THEN L.Amt ELSE 0 END) AS Debit, "
        "SUM(CASE WHEN L.Vch_Date < '2003-04-01' AND B.Gr_Type IN (1, 2) THEN "
        "CASE WHEN L.Sign = 1 THEN L.Amt ELSE -L.Amt END ELSE 0 END) + "
        "SUM(CASE WHEN L.Vch_Date >= '2003-04-01' AND L.Vch_Date <= '2003-09-30' AND L.Sign = 1 "
        "THEN L.Amt ELSE 0 END) - "
        "SUM(CASE WHEN L.Vch_Date >= '2003-04-01' AND L.Vch_Date <= '2003-09-30' AND L.Sign = -1 "
        "THEN L.Amt ELSE 0 END) AS Cl_Bal "
        "FROM Ledr_Data L, Acct_Mast A, Bsgr_Mast B WHERE L.Code_Ac = A.Code_Ac AND "
        "A.Gr_Code = B.Gr_Code GROUP BY L.Co_Code, L.Code_Ac ORDER BY L.Co_Code, L.Code_Ac";
    const auto all = reports::accountClosingBalances(db(), 0, books.Op_Date, QDate(2003, 9, 30));
    expectSame(all, viewRows(view, true));
    const auto one =
        reports::accountClosingBalances(db(), books.Co_Code, books.Op_Date, QDate(2003, 9, 30));
    EXPECT_EQ(one.size() + 1, all.size());  // company 2's one account left out
    for (const ClosingBalance& b : one)
        if (b.code == test::FinalBooks::kBuyer) EXPECT_EQ(b.Cl_Bal(), Money::fromInt(-15500));
}

TEST_P(ClosingBalances, MainCodeBalancesAreTheRowsOfTheOldView) {
    const QString view =
        "SELECT A.Mcode, "
        "SUM(CASE WHEN L.Vch_Date < '2003-05-01' THEN CASE WHEN L.Sign = 1 THEN L.Amt ELSE "
        "-L.Amt END ELSE 0 END) AS Op_Bal, "
        "SUM(CASE WHEN L.Vch_Date >= '2003-05-01' AND L.Sign = 1 THEN L.Amt ELSE 0 END) AS Credit, "
        "SUM(CASE WHEN L.Vch_Date >= '2003-05-01' AND L.Sign = -1 THEN L.Amt ELSE 0 END) AS "
        "Debit, 0 AS Cl_Bal FROM Ledr_Data L, Acct_Mast A WHERE L.Code_Ac = A.Code_Ac "
        "GROUP BY A.Mcode ORDER BY A.Mcode";
    db().exec("DROP VIEW IF EXISTS Clbal_Probe");
    db().exec("CREATE VIEW Clbal_Probe AS " + view);
    const auto rows = db().rows("SELECT * FROM Clbal_Probe");
    const auto balances = reports::mainCodeClosingBalances(db(), QDate(2003, 5, 1));
    ASSERT_EQ(balances.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(balances[i].code, data::toInt(rows[i].value(0)));
        EXPECT_EQ(balances[i].Op_Bal, Money::fromVariant(rows[i].value(1)));
        EXPECT_EQ(balances[i].Credit, Money::fromVariant(rows[i].value(2)));
        EXPECT_EQ(balances[i].Debit, Money::fromVariant(rows[i].value(3)));
    }
    db().exec("DROP VIEW Clbal_Probe");
}

TEST_P(ClosingBalances, FormRegisterRunsNeverSeeEachOthersRows) {
    auto other = testDatabase().openAnother();
    reports::FormRegisterRow a{1,          "ABC 101",           QDate(2003, 5, 2), "TEA BUYERS LTD",
                               "SILIGURI", Money::fromInt(5000)};
    reports::FormRegisterRow b{1, "XYZ 7", QDate(), "", "", Money()};
    {
        reports::FormRegisterRun mine(db());
        reports::FormRegisterRun theirs(*other);
        mine.add(a);
        theirs.add(b);
        ASSERT_EQ(mine.rows(), std::vector<reports::FormRegisterRow>{a});
        ASSERT_EQ(theirs.rows(), std::vector<reports::FormRegisterRow>{b});
        EXPECT_NE(mine.id(), theirs.id());
    }
    EXPECT_EQ(data::toInt(db().scalar("SELECT COUNT(*) FROM Form_Rpt")), 0);
}

QUILL_ON_BOTH_ENGINES(ClosingBalances);

}  // namespace
