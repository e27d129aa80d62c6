/*
 * Drives vouchers::importVouchers with JSON files of purchases, sales, cash and journal vouchers
 * and checks what each save writes. Vouchers are applied in file order, so a sales bill can draw
 * on lots bought earlier in the same file, and an unnumbered voucher takes the next number after
 * those before it. A single bad voucher refuses the whole file, whether it is badly formed, out of
 * range or refused by its save. The tests then check the error text, the 1-based failedIndex, that
 * the six voucher tables stay empty and that no transaction is left open.
 */
#include "vouchers/voucher_import.h"

#include <gtest/gtest.h>

#include "purchase_fixture.h"

using namespace quill;
using data::Money;

namespace {

class VoucherImport : public test::EngineTest {
  protected:
    // Besides the purchase masters, adds broker 401, whose ST_No 'PKG' reappears as the brokerage
    // basis on its sales bill.
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        test::seedPurchaseMasters(db());
        db().exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, ST_No, "
            "Dep_Prc) "
            "VALUES (401, 'EAST BROKERS', 15, '0', 401, 1, 'PKG', 5000)");
    }
    qint64 count(const char* table) {
        return test::countRows(db(), QString("SELECT COUNT(*) FROM %1").arg(table));
    }
    // Rows across the six voucher tables; zero means an import left nothing behind.
    qint64 everything() {
        return count("Purchase") + count("Purchase_Detl") + count("Item_Mast") + count("Sales") +
               count("Sales_Detl") + count("Ledr_Data");
    }
};

// Lot codes follow the purchase lines, as the pending checks below bear out. ABC-BOP-INV1-20.0 (2
// chests) is lot 1 and the XYZ CTC line (10 chests) is lot 2, which S1 sells by lot_code. The two
// bills take 1 + 1 chests of lot 1 and all 10 of lot 2, and the second bill names lot 1 in lower
// case.
const char* kGoodFile = R"({
  "company": 1, "year": "04-05",
  "vouchers": [
    {"kind": "purchase", "number": "P001", "date": "2004-05-10", "party": 101,
     "party_bill_no": "HB-77", "category": "O.G.S",
     "charges": [{"description": "Sales Tax 4%"}, {"description": "10%"}],
     "lines": [{"garden": "ABC", "grade": "BOP", "invoice": "INV1", "pkg": 2, "kg": "20.0",
                "short": "1.5", "rate": "10.00"},
               {"garden": "XYZ", "grade": "CTC", "invoice": "77", "pkg": 10, "kg": "25.0",
                "rate": "8.00"}]},
    {"kind": "purchase", "date": "2004-05-12", "party": 102, "purchase_account": 301,
     "charges": [{"description": "HAMALI", "amount": "12.00"}], "round_off": "0.00",
     "lines": [{"garden": "XYZ", "grade": "BOP", "invoice": "9", "pkg": 4, "kg": "30.0", "rate": "5.00"}]},
    {"kind": "sales", "number": "S1", "date": "2004-06-01", "party": 201, "category": "Resale",
     "broker": 401,
     "lines": [{"lot": "ABC-BOP-INV1-20.0", "pkg": 1, "rate": "12.00"},
               {"lot_code": 2, "pkg": 10, "short": "0.0", "rate": "9.50"}]},
    {"kind": "sales", "date": "2004-06-02", "party": 201, "category": "O.G.S",
     "sales_tax_percent": "4", "surcharge_percent": "10",
     "lines": [{"lot": "abc-bop-inv1-20.0", "pkg": 1, "rate": "12.00"}]}
  ]
})";

TEST_P(VoucherImport, PostsEveryVoucherThroughTheSaves) {
    const auto r = vouchers::importVouchers(db(), kGoodFile);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The counts, like the report with one line per voucher, cover only what was posted.
    EXPECT_EQ(r.purchases, 2);
    EXPECT_EQ(r.sales, 2);
    EXPECT_EQ(r.report.size(), 4) << r.report.join("\n").toStdString();

    // Purchase 1: 385.00 + 250.0 kg x 8.00 = 2385.00; 4% 95.40; 10% of that 9.54;
    // 2489.94 rounds to 2490.00.
    const auto p1 = vouchers::loadPurchase(db(), 1, "04-05", 1);
    ASSERT_TRUE(p1.has_value());
    EXPECT_EQ(p1->Vch, "P001");
    EXPECT_EQ(p1->Category, 1);
    EXPECT_EQ(p1->Oth_Amt[0].toString(2), "95.40");
    EXPECT_EQ(p1->Oth_Amt[1].toString(2), "9.54");
    // The round-off brings the total to the whole rupee: 2490.00 - 2489.94 = 0.06.
    EXPECT_EQ(p1->Round_Off.toString(2), "0.06");
    EXPECT_EQ(p1->Tot_Amt.toString(2), "2490.00");
    EXPECT_EQ(p1->Duedays, 30);  // the party's
    // Purchase 2 took the next number after P001 and kept its round-off of 0.00.
    const auto p2 = vouchers::loadPurchase(db(), 1, "04-05", 2);
    ASSERT_TRUE(p2.has_value());
    EXPECT_EQ(p2->Vch, "P002");
    EXPECT_EQ(p2->Pr_Code, 301);
    // 4 chests x 30.0 kg x 5.00 = 600.00, plus HAMALI 12.00. The given round_off of 0.00 stands,
    // with no rounding added.
    EXPECT_EQ(p2->Tot_Amt.toString(2), "612.00");

    // The sales bills took chests out of the lots bought in the same file.
    EXPECT_EQ(test::countRows(db(),
                              "SELECT Tot_Qty - Tot_Sal_Qty FROM Pending_Item WHERE Co_Code = 1 "
                              "AND Code_It = 1"),
              0);
    EXPECT_EQ(test::countRows(db(),
                              "SELECT Tot_Qty - Tot_Sal_Qty FROM Pending_Item WHERE Co_Code = 1 "
                              "AND Code_It = 2"),
              0);
    const auto bills =
        db().rows("SELECT Vch, BK_Code, Brkg_Amt, Sl_Code FROM Sales ORDER BY Bill_No");
    ASSERT_EQ(bills.size(), 2u);
    EXPECT_EQ(data::text(bills[0].value("Vch")), "S1");
    EXPECT_EQ(data::toInt(bills[0].value("BK_Code")), 401);
    EXPECT_EQ(data::text(bills[0].value("Brkg_Amt")), "PKG");  // the broker's basis
    EXPECT_EQ(data::toInt(bills[0].value("Sl_Code")), 17);     // parameter 12
    // The unnumbered second bill took the number after S1.
    EXPECT_EQ(data::text(bills[1].value("Vch")), "S2");
    EXPECT_TRUE(test::ledgerBalance(db()).isZero());
}

TEST_P(VoucherImport, ASalesBillTakesTheSurchargeTheWindowStartsWith) {
    // With surcharge_percent dropped, the O.G.S bill still gets the starting surcharge of 10.00,
    // while the Resale bill carries none.
    QByteArray file = kGoodFile;
    file.replace(R"("sales_tax_percent": "4", "surcharge_percent": "10",)",
                 R"("sales_tax_percent": "4",)");
    const auto r = vouchers::importVouchers(db(), file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const auto bills = db().rows("SELECT Vch, Sur_Prc FROM Sales ORDER BY Bill_No");
    ASSERT_EQ(bills.size(), 2u);
    EXPECT_EQ(data::Money::fromVariant(bills[0].value(1)).toString(2), "0.00");   // Resale
    EXPECT_EQ(data::Money::fromVariant(bills[1].value(1)).toString(2), "10.00");  // O.G.S
}

TEST_P(VoucherImport, BankCashAndJournalVouchersGoThroughTheirSaves) {
    // The receipt and the payment each name only the party side; the cash side lands on account 1,
    // as balance(1) shows.
    const QByteArray file = R"({"company": 1, "year": "04-05", "vouchers": [
      {"kind": "cash_receipt", "date": "2004-05-11",
       "rows": [{"account": 201, "amount": "300.00", "narration": "ON ACCOUNT", "letter": true}]},
      {"kind": "cash_payment", "number": "CP01", "date": "2004-05-12",
       "rows": [{"account": 101, "amount": "120.50"}, {"account": 102, "amount": "9.50"}]},
      {"kind": "journal", "date": "2004-05-13", "account": 201, "side": "Debit",
       "rows": [{"account": 101, "amount": "75.00", "narration": "SET OFF"}]}
    ]})";
    const auto r = vouchers::importVouchers(db(), file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.moneyVouchers, 3);
    EXPECT_EQ(r.report.size(), 3) << r.report.join("\n").toStdString();
    // Net Sign * Amt for one account. Credits count positive and debits negative here, as the
    // figures below bear out.
    const auto balance = [&](int account) {
        return Money::fromVariant(
                   db().scalar("SELECT CAST(SUM(Sign * Amt) AS BIGINT) FROM Ledr_Data "
                               "WHERE Code_Ac = ?",
                               {account}))
            .toString(2);
    };
    EXPECT_EQ(balance(201), "225.00");  // receipt 300.00 credit, journal 75.00 debit
    EXPECT_EQ(balance(101), "-45.50");  // paid 120.50, journal 75.00 credit
    EXPECT_EQ(balance(1), "-170.00");   // cash: 300.00 in, 130.00 out
    EXPECT_EQ(test::countRows(db(), "SELECT Ref_No FROM Tran_Data WHERE Sign = 'C'"), 1);
    EXPECT_TRUE(test::ledgerBalance(db()).isZero());
}

TEST_P(VoucherImport, ABadVoucherRefusesTheWholeFile) {
    // The third voucher sells more chests than the lot holds.
    QByteArray file = kGoodFile;
    // Lot 2 holds 10 chests, so 11 fails on S1's second line, after both purchases have already
    // gone through their saves.
    file.replace(R"({"lot_code": 2, "pkg": 10,)", R"({"lot_code": 2, "pkg": 11,)");
    const auto r = vouchers::importVouchers(db(), file);
    ASSERT_FALSE(r.ok);
    // failedIndex and the voucher number in the message are both 1-based, and the voucher is named
    // by kind and number.
    EXPECT_EQ(r.failedIndex, 3);
    EXPECT_TRUE(r.error.startsWith("voucher 3 (sales S1): ")) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains("(line 2)")) << r.error.toStdString();
    // The purchases saved before the failure are not counted, and none of their rows stay in the
    // tables.
    EXPECT_EQ(r.purchases, 0);
    EXPECT_EQ(everything(), 0);
    EXPECT_EQ(db().transactionDepth(), 0);
}

// Faults in the file itself give failedIndex 0. Faults inside a voucher give its 1-based index and
// the prefix "voucher N (kind number)", with "new" when no number is given. Only the start of each
// message is compared, so the rest of the list of kinds is not checked.
TEST_P(VoucherImport, FormatFaultsAreNamed) {
    struct Case {
        const char* json;
        const char* error;  // the start of the error
        int index;
    } cases[] = {
        {"{\"company\": 1,", "the file is not valid JSON", 0},
        {"[1]", "the file must hold one object", 0},
        {R"({"company": 1, "year": "05-06", "vouchers": []})", "company 1 has no year 05-06", 0},
        {R"({"company": 1, "year": "04-05", "vouchers": []})", "the file holds no vouchers", 0},
        {R"({"company": 1, "year": "04-05", "vouchers": [], "extra": 1})",
         "the file: unknown member \"extra\"", 0},
        {R"({"company": 1, "year": "04-05", "vouchers": [{"kind": "contra"}]})",
         "voucher 1 (contra new): \"kind\" must be \"purchase\", \"sales\", \"bank_receipt\"", 1},
        {R"({"company": 1, "year": "04-05", "vouchers": [{"kind": "cash_payment",
             "date": "2004-05-10", "rows": [{"account": 101, "amount": "0"}]}]})",
         "voucher 1 (cash_payment new): Amount Cannot Be Empty (line 1)", 1},
        {R"({"company": 1, "year": "04-05", "vouchers": [{"kind": "cash_payment",
             "date": "2004-05-10", "rows": [{"account": 101, "amount": "5", "cheque_no": "1"}]}]})",
         "voucher 1 (cash_payment new): row 1: unknown member \"cheque_no\"", 1},
        {R"({"company": 1, "year": "04-05", "vouchers": [{"kind": "journal",
             "date": "2004-05-10", "account": 101, "rows": []}]})",
         "voucher 1 (journal new): \"side\" is missing", 1},
        {R"({"company": 1, "year": "04-05", "vouchers": [{"kind": "purchase", "party": 101, "lines": []}]})",
         "voucher 1 (purchase new): \"date\" is missing", 1},
        {R"({"company": 1, "year": "04-05", "vouchers": [{"kind": "purchase", "date": "10-05-2004"}]})",
         "voucher 1 (purchase new): \"date\" must be a date written YYYY-MM-DD", 1},
        {R"({"company": 1, "year": "04-05", "vouchers": [{"kind": "purchase", "date": "2004-05-10",
             "party": 101, "lines": [{"garden": "ABC", "grade": "BOP", "invoice": "1", "pkg": 1,
             "kg": 20.0, "rate": "1.00"}]}]})",
         "voucher 1 (purchase new): line 1: \"kg\" must be decimal text such as \"12.50\"", 1},
        {R"({"company": 1, "year": "04-05", "vouchers": [{"kind": "purchase", "date": "2004-05-10",
             "party": 101, "lines": [{"garden": "ABC", "grade": "BOP", "invoice": "1", "pkg": 1,
             "kg": "20.05", "rate": "1.00"}]}]})",
         "voucher 1 (purchase new): line 1: \"kg\" must be a number with at most 1 decimals", 1},
        {R"({"company": 1, "year": "04-05", "vouchers": [{"kind": "purchase", "date": "2004-05-10",
             "party": 101, "lines": [{"garden": "ABC", "grade": "BOP", "invoice": "1", "pkg": 1,
             "kg": "20.0", "rate": "1.00", "colour": "black"}]}]})",
         "voucher 1 (purchase new): line 1: unknown member \"colour\"", 1},
        {R"({"company": 1, "year": "04-05", "vouchers": [{"kind": "purchase", "date": "2004-05-10",
             "party": 101, "lines": [{"garden": "ABC", "invoice": "1", "pkg": 1, "kg": "20.0",
             "rate": "1.00"}]}]})",
         "voucher 1 (purchase new): Grade Code Be Empty (line 1)", 1},
        {R"({"company": 1, "year": "04-05", "vouchers": [{"kind": "purchase", "date": "2004-05-10",
             "party": 201, "lines": [{"garden": "ABC", "grade": "BOP", "invoice": "1", "pkg": 1,
             "kg": "20.0", "rate": "1.00"}]}]})",
         "voucher 1 (purchase new): Party Code Is Not A Purchase Party", 1},
        {R"({"company": 1, "year": "04-05", "vouchers": [{"kind": "sales", "number": "X",
             "date": "2004-05-10", "party": 201, "category": "Resale", "sales_tax_percent": "4",
             "lines": []}]})",
         "voucher 1 (sales X): \"sales_tax_percent\" is not used on a Resale bill", 1},
        {R"({"company": 1, "year": "04-05", "vouchers": [{"kind": "sales", "date": "2004-05-10",
             "party": 201, "brokerage_rate": "1.00", "lines": []}]})",
         "voucher 1 (sales new): brokerage is given without a \"broker\"", 1},
        {R"({"company": 1, "year": "04-05", "vouchers": [{"kind": "sales", "date": "2004-05-10",
             "party": 201, "lines": [{"lot": "NONE-1", "pkg": 1, "rate": "1.00"}]}]})",
         "voucher 1 (sales new): line 1: lot NONE-1 has no chests pending for a Resale bill", 1},
    };
    // Amounts and weights must be JSON strings (a bare 20.0 for kg fails), and a zero amount
    // counts as empty. Unknown members are refused at file, voucher, row and line level. The year
    // is checked before the voucher list, so the 05-06 case reports the year, not the empty list.
    for (const Case& c : cases) {
        const auto r = vouchers::importVouchers(db(), c.json);
        EXPECT_FALSE(r.ok) << c.error;
        EXPECT_TRUE(r.error.startsWith(c.error))
            << r.error.toStdString() << "\n  expected: " << c.error;
        EXPECT_EQ(r.failedIndex, c.index) << c.error;
    }
    EXPECT_EQ(everything(), 0);
}

// A file of one purchase (2 chests of 20.0 kg at 10.00 unless `line` says otherwise), with
// `header` added to its members, followed by `then` (more vouchers, each starting with ",").
QByteArray purchaseFile(const char* header, const char* line, const char* then = "") {
    // The three-argument arg() fills %1, %2 and %3 in one pass, so a "%" inside the given text, as
    // in the charge description 99999999999999%, is not taken for a marker. A header must start
    // with "," because it follows "party": 101 directly.
    return QString(R"({"company": 1, "year": "04-05", "vouchers": [
        {"kind": "purchase", "date": "2004-05-10", "party": 101%1,
         "lines": [{"garden": "ABC", "grade": "BOP", "invoice": "INV1", %2}]}%3]})")
        .arg(header, line, then)
        .toUtf8();
}

// 2 chests x 20.0 kg x 10.00; the check before the cases shows a file with this line imports.
const char* kLine = R"("pkg": 2, "kg": "20.0", "rate": "10.00")";

TEST_P(VoucherImport, FiguresAndTextsBeyondTheirColumnsRefuseTheFileAndWriteNothing) {
    // %1 takes members for the sales bill and %2 members for its only line. The bill sells 1 chest
    // of the lot that the purchase before it buys.
    const char* sale = R"(, {"kind": "sales", "date": "2004-05-11", "party": 201%1,
        "lines": [{"lot": "ABC-BOP-INV1-20.0", "pkg": 1, "rate": "12.00"%2}]})";
    auto sales = [&](const char* header, const char* line = "") {
        // The pointer from qPrintable lasts only to the end of this full expression, which covers
        // the purchaseFile call that uses it.
        return purchaseFile("", kLine, qPrintable(QString(sale).arg(header, line)));
    };
    // Where a case repeats a member the file already has, such as "party" or "invoice", the later
    // value is the one checked, as the expected errors show. The ranges are closed at both ends:
    // due_days refuses 1000, -1 and 3e9 alike, and 1 to 999 chests is the pkg range.
    struct Case {
        QByteArray json;
        const char* error;
        int index;
    } cases[] = {
        // Once stored as 776,627,963,145,214.00.
        {purchaseFile("", R"("pkg": 10, "kg": "99999999999999.9", "rate": "10.00")"),
         "voucher 1 (purchase new): line 1: \"kg\" must be from 0.0 to 9999.9", 1},
        {purchaseFile("", R"("pkg": 1000, "kg": "20.0", "rate": "10.00")"),
         "voucher 1 (purchase new): line 1: \"pkg\" must be from 1 to 999", 1},
        {purchaseFile("", R"("pkg": 2, "kg": "20.0", "rate": "100000.00")"),
         "voucher 1 (purchase new): line 1: \"rate\" must be from 0.00 to 99999.99", 1},
        {purchaseFile("", R"("pkg": 2, "kg": "20.0", "short": "45.0", "rate": "10.00")"),
         "voucher 1 (purchase new): Net Kg Must Be More Than 0 (line 1)", 1},
        // Once stored as 1,215,752,191.
        {purchaseFile(R"(, "due_days": 99999999999)", kLine),
         "voucher 1 (purchase new): \"due_days\" must be from 0 to 999", 1},
        {purchaseFile(R"(, "due_days": 3e9)", kLine),
         "voucher 1 (purchase new): \"due_days\" must be from 0 to 999", 1},
        {purchaseFile(R"(, "due_days": -1)", kLine),
         "voucher 1 (purchase new): \"due_days\" must be from 0 to 999", 1},
        {purchaseFile(R"(, "party": 99999999999)", kLine),
         "voucher 1 (purchase new): \"party\" must be from 1 to 2147483647", 1},
        {purchaseFile(R"(, "transport": "ROAD\u0000X")", kLine),
         "voucher 1 (purchase new): \"transport\" holds the control character U+0000", 1},
        {purchaseFile("", R"("pkg": 2, "kg": "20.0", "rate": "10.00", "invoice": "IN\tV")"),
         "voucher 1 (purchase new): line 1: \"invoice\" holds the control character U+0009", 1},
        {purchaseFile(R"(, "round_off": "10000000000000.00")", kLine),
         "voucher 1 (purchase new): \"round_off\" must be from -9999999999999.99 to "
         "9999999999999.99",
         1},
        {purchaseFile(R"(, "charges": [{"description": "99999999999999%"}])", kLine),
         "voucher 1 (purchase new): charge 1: the amount is too large", 1},
        {purchaseFile(R"(, "charges": [{"description": "X", "amount": "-10000000000000.00"}])",
                      kLine),
         "voucher 1 (purchase new): charge 1: \"amount\" must be from -9999999999999.99", 1},
        {purchaseFile(R"(, "charges": [{"amount": "9999999999999.99"}, {"amount": "9.99"}])",
                      kLine),
         "voucher 1 (purchase new): the total amount is too large", 1},
        // The purchase before is not kept either.
        {sales(R"(, "category": "O.G.S", "sales_tax_percent": "100")"),
         "voucher 2 (sales new): \"sales_tax_percent\" must be from 0.00 to 99.99", 2},
        {sales(R"(, "add_less": "-10000000000000")"),
         "voucher 2 (sales new): \"add_less\" must be from -9999999999999.99", 2},
        {sales(R"(, "due_days": 1000)"),
         "voucher 2 (sales new): \"due_days\" must be from 0 to 999", 2},
        {sales(R"(, "challan_no": "DC\u001b5")"),
         "voucher 2 (sales new): \"challan_no\" holds the control character U+001B", 2},
        {sales("", R"(, "short": "-100000.0")"),
         "voucher 2 (sales new): line 1: \"short\" must be from -99999.9 to 99999.9", 2},
        {sales("", R"(, "short": "20.0")"),
         "voucher 2 (sales new): Net Kg Must Be More Than 0 (line 1)", 2},
        {R"({"company": 99999999999, "year": "04-05", "vouchers": []})",
         "the file: \"company\" must be from 1 to 2147483647", 0},
    };
    // Both base files import first, so each refusal below comes from the one member a case
    // changes. Their rows are then deleted, details before their headers, to start from empty.
    ASSERT_TRUE(vouchers::importVouchers(db(), sales("")).ok);  // the file as it stands is good
    ASSERT_TRUE(vouchers::importVouchers(db(), purchaseFile("", kLine)).ok);
    db().exec("DELETE FROM Sales_Detl");
    db().exec("DELETE FROM Sales");
    db().exec("DELETE FROM Purchase_Detl");
    db().exec("DELETE FROM Item_Mast");
    db().exec("DELETE FROM Purchase");
    db().exec("DELETE FROM Ledr_Data");
    ASSERT_EQ(everything(), 0);
    // The tables and the transaction depth are checked after every case, so a case that left
    // anything behind shows up at that case.
    for (const Case& c : cases) {
        const auto r = vouchers::importVouchers(db(), c.json);
        EXPECT_FALSE(r.ok) << c.error;
        EXPECT_TRUE(r.error.startsWith(c.error))
            << r.error.toStdString() << "\n  expected: " << c.error;
        EXPECT_EQ(r.failedIndex, c.index) << c.error;
        EXPECT_EQ(everything(), 0) << c.error;
        EXPECT_EQ(db().transactionDepth(), 0) << c.error;
    }
}

}  // namespace

// Instantiates the fixture's TEST_P cases; without it they would not run.
QUILL_ON_BOTH_ENGINES(VoucherImport);
