/*
 * Exercises the purchase voucher engine on a seeded company. savePurchase, in add and change mode,
 * validates a voucher, writes its header and its lines with one Item_Mast lot per line, and posts
 * a party row plus a monthly total row keyed by purchase account and month. The tests read the
 * tables back directly, reload with loadPurchase, delete with deletePurchase, and check that every
 * refusal or database failure leaves the tables exactly as they were. Each parameterised test runs
 * once per database engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "data/input_ranges.h"
#include "ledger/monthly_totals.h"
#include "purchase_fixture.h"

using namespace quill;
using data::Money;
using vouchers::PurchaseMode;
using vouchers::PurchaseVoucher;

namespace {

// Short form for writing exact decimal amounts in test cases.
Money m(const char* text) { return Money::val(text); }

// Each test starts from an engine test database with the purchase masters seeded, and uses the
// login of company 1, year 04-05.
class PurchaseSave : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // When the base setup skipped the test, seeding is skipped as well.
        if (IsSkipped()) return;
        test::seedPurchaseMasters(db());
    }

    vouchers::PurchaseSaveResult add(const PurchaseVoucher& v) {
        return vouchers::savePurchase(db(), login, v, PurchaseMode::Add);
    }
    // Returns r.saved even when the save failed; the EXPECT only reports the failure, so the test
    // carries on.
    PurchaseVoucher addOk(const PurchaseVoucher& v) {
        auto r = add(v);
        EXPECT_TRUE(r.ok()) << (r.error ? r.error->message.toStdString() : "");
        return r.saved;
    }
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return test::countRows(db(), sql, params);
    }
    // Expects exactly one matching row; when there is not exactly one, it yields an empty record
    // rather than reading past the result.
    QSqlRecord row(const QString& sql, const QVariantList& params = {}) {
        auto rows = db().rows(sql, params);
        EXPECT_EQ(rows.size(), 1u) << sql.toStdString();
        return rows.empty() ? QSqlRecord() : rows.front();
    }
    // The "PU" rows of the year: key -> (amount, date).
    std::map<QString, std::pair<Money, QDate>> totalRows() {
        // Keyed by the ledger Key, so each month-and-account row appears once.
        std::map<QString, std::pair<Money, QDate>> out;
        for (const auto& r :
             db().rows("SELECT Key, Amt, Vch_Date, Sign, Type, Vch_No FROM Ledr_Data "
                       "WHERE Co_Code = 1 AND Co_Year = '04-05' AND Key LIKE ?",
                       {"PU%"})) {
            // Every monthly total row is checked to be a credit (Sign -1) of type 3 with Vch_No 0,
            // so it belongs to no single voucher.
            EXPECT_EQ(data::toInt(r.value("Sign")), -1);
            EXPECT_EQ(data::toInt(r.value("Type")), 3);
            EXPECT_EQ(data::toInt(r.value("Vch_No")), 0);
            out[data::text(r.value("Key"))] = {Money::fromVariant(r.value("Amt")),
                                               data::toDate(r.value("Vch_Date"))};
        }
        return out;
    }
    // Covers only the four purchase-side tables; Sales rows inserted by some tests are not
    // counted.
    qint64 everyRowOfTheVoucherTables() {
        return count("SELECT COUNT(*) FROM Purchase") +
               count("SELECT COUNT(*) FROM Purchase_Detl") +
               count("SELECT COUNT(*) FROM Item_Mast") + count("SELECT COUNT(*) FROM Ledr_Data");
    }

    // The login shared by all save and delete calls in a test.
    app::LoginInfo login = test::purchaseLogin();
};

TEST_P(PurchaseSave, AddWritesHeaderLinesLotsAndPostings) {
    PurchaseVoucher v = test::samplePurchase();
    v.Chl_No = "CH-1";
    v.Chl_Date = QDate(2004, 5, 8);
    v.Lr_No = "LR-9";
    v.Transport = "ROAD WAYS";
    // Lowercase codes and a padded invoice: the stored lot code "XYZ-CTC-77-25.4" and the loaded
    // invoice "77" show they are upper-cased and trimmed on save.
    v.lines.push_back(test::purchaseLine("xyz", "ctc", " 77 ", 5, "25.4", "0", "12.34"));
    v.lines.push_back(test::purchaseLine("", "", "", 0, "0", "0", "0"));  // no garden: ignored
    // On an empty Purchase table the next serial for 04-05 is 1, and the next number is that
    // serial padded to four digits.
    v.Vch_No = vouchers::nextPurchaseSerial(db(), 1, "04-05");
    EXPECT_EQ(v.Vch_No, 1);
    EXPECT_EQ(vouchers::nextPurchaseNumber(db(), 1, "04-05"), "0001");
    // Replaces the sample's 0.06 so that the two-line total comes out whole.
    v.Round_Off = m("-0.12");
    // 385.00 + 127.0 kg x 12.34 = 1567.18 -> net 1952.18; + 16.94 charges - 0.12 = 1969.00
    const auto r = add(v);
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    // The proposed serial 1 was free, so it is kept and the result reports no move.
    EXPECT_FALSE(r.serialMoved());
    EXPECT_EQ(r.saved.Vch_No, 1);
    EXPECT_EQ(r.saved.Net_Amt.toString(2), "1952.18");
    EXPECT_EQ(r.saved.Tot_Amt.toString(2), "1969.00");

    const QSqlRecord h = row("SELECT * FROM Purchase WHERE Co_Code = 1 AND Co_Year = '04-05'");
    EXPECT_EQ(data::text(h.value("Vch")), "0001");
    EXPECT_EQ(data::toDate(h.value("Vch_Date")), QDate(2004, 5, 10));
    EXPECT_EQ(data::text(h.value("Pbill_No")), "HB-77");
    EXPECT_EQ(data::toInt(h.value("Code_Ac")), 101);
    EXPECT_EQ(data::toInt(h.value("Pr_Code")), 16);
    EXPECT_EQ(data::text(h.value("Chl_No")), "CH-1");
    EXPECT_EQ(data::toDate(h.value("Chl_Date")), QDate(2004, 5, 8));
    // Lr_No is set but Lr_Date is not, so the stored date stays NULL.
    EXPECT_TRUE(h.value("Lr_Date").isNull());
    EXPECT_EQ(data::text(h.value("Transport")), "ROAD WAYS");
    EXPECT_EQ(data::toInt(h.value("Category")), 1);
    EXPECT_EQ(data::toInt(h.value("Duedays")), 30);
    EXPECT_EQ(Money::fromVariant(h.value("Net_Amt")).toString(2), "1952.18");
    EXPECT_EQ(data::text(h.value("Oth_Desc1")), "4%");
    EXPECT_EQ(Money::fromVariant(h.value("Oth_Amt2")).toString(2), "1.54");
    EXPECT_EQ(Money::fromVariant(h.value("Round_Off")).toString(2), "-0.12");
    EXPECT_EQ(Money::fromVariant(h.value("Tot_Amt")).toString(2), "1969.00");

    // Lines and their lots: extra cost 1969.00 - 1952.18 = 16.82 over 165.5 kg = 0.10
    const auto lines = db().rows(
        "SELECT d.sr_no, d.Chest_Qty, d.Short_Qty, d.Rate, d.Amount, i.* FROM Purchase_Detl d "
        "JOIN Item_Mast i ON i.Co_Code = d.Co_Code AND i.Code_It = d.Code_It ORDER BY d.sr_no");
    ASSERT_EQ(lines.size(), 2u);
    // One row of expectations per saved line. The effective rate spreads the extra cost over net
    // kg, 38.5 + 127.0 = 165.5 kg: 16.82 / 165.5 is about 0.1016, rounded to 0.10, which gives
    // 10.00 + 0.10 = 10.10 and 12.34 + 0.10 = 12.44. Lot codes 1 and 2 follow line order.
    struct Expect {
        int sr, pkg, codeIt;
        const char *shortKg, *amount, *itCode, *kg, *eff;
        int gard, grad;
    } expect[] = {{1, 2, 1, "1.5", "385.00", "ABC-BOP-INV1-20.0", "20.0", "10.10", 1, 1},
                  {2, 5, 2, "0.0", "1567.18", "XYZ-CTC-77-25.4", "25.4", "12.44", 2, 2}};
    for (int i = 0; i < 2; ++i) {
        const QSqlRecord& l = lines[i];
        const Expect& e = expect[i];
        EXPECT_EQ(data::toInt(l.value("sr_no")), e.sr);
        EXPECT_EQ(data::toInt(l.value("Chest_Qty")), e.pkg);
        EXPECT_EQ(Money::fromVariant(l.value("Short_Qty")).toString(1), e.shortKg);
        EXPECT_EQ(Money::fromVariant(l.value("Amount")).toString(2), e.amount);
        EXPECT_EQ(data::toInt(l.value("Code_It")), e.codeIt);
        EXPECT_EQ(data::text(l.value("It_Code")), e.itCode);
        EXPECT_EQ(data::toInt(l.value("Code_Gard")), e.gard);
        EXPECT_EQ(data::toInt(l.value("Code_Grad")), e.grad);
        EXPECT_EQ(Money::fromVariant(l.value("Per_Chest")).toString(1), e.kg);
        EXPECT_EQ(Money::fromVariant(l.value("Eff_Rate")).toString(2), e.eff);
        EXPECT_EQ(Money::fromVariant(l.value("Eff_Srate")).toString(2), e.eff);
        EXPECT_EQ(data::toInt(l.value("Op_Chest")), e.pkg);
        EXPECT_EQ(Money::fromVariant(l.value("OP_Short")).toString(1), e.shortKg);
        EXPECT_EQ(data::text(l.value("PCo_Year")), "04-05");
        EXPECT_EQ(data::toInt(l.value("PVch_No")), 1);
        EXPECT_EQ(data::toDate(l.value("PVch_Date")), QDate(2004, 5, 10));
        EXPECT_EQ(data::toInt(l.value("Flag")), 1);
        EXPECT_EQ(data::toInt(l.value("Category")), 2);  // "O.G.S"
        EXPECT_EQ(data::toInt(l.value("Sl_Code")), 17);  // parameter 12
        EXPECT_EQ(data::toInt(l.value("Pr_Code")), 16);  // parameter 11
        EXPECT_EQ(r.saved.lines[i].Code_It, e.codeIt);
    }
    // The lots are in stock.
    EXPECT_EQ(count("SELECT SUM(Tot_Qty - Tot_Sal_Qty) FROM Pending_Item WHERE Co_Code = 1"), 7);

    // The party's credit and the purchase account's debit.
    const QSqlRecord p = row("SELECT * FROM Ledr_Data WHERE Type = 3 AND Sign = 1");
    // The Sign 1 row is the party's; it carries the voucher's serial, number, bill and due days.
    EXPECT_EQ(data::toInt(p.value("Co_Code")), 1);
    EXPECT_EQ(data::text(p.value("Co_Year")), "04-05");
    EXPECT_EQ(data::toInt(p.value("Vch_No")), 1);
    EXPECT_EQ(data::text(p.value("Vch")), "0001");
    EXPECT_EQ(data::toDate(p.value("Vch_Date")), QDate(2004, 5, 10));
    EXPECT_EQ(data::toInt(p.value("Code_Ac")), 101);
    EXPECT_EQ(data::text(p.value("Description")), "Purchase");
    EXPECT_EQ(data::text(p.value("Description1")), "");
    EXPECT_EQ(Money::fromVariant(p.value("Amt")).toString(2), "1969.00");
    EXPECT_EQ(data::toInt(p.value("Cr_Days")), 30);
    EXPECT_EQ(data::text(p.value("Bill_No")), "HB-77");
    EXPECT_EQ(data::toDate(p.value("Bill_Date")), QDate(2004, 5, 10));
    EXPECT_EQ(data::toInt(p.value("P_Code")), 16);
    // The total row's key is "PU", the purchase account 16 as four digits, then month 05 and year
    // 2004; it holds the whole 1969.00 because this is the only voucher in that month.
    const QSqlRecord t = row("SELECT * FROM Ledr_Data WHERE Type = 3 AND Sign = -1");
    EXPECT_EQ(data::text(t.value("Key")), "PU0016052004");
    EXPECT_EQ(data::text(t.value("Description")), "Total of May,2004");
    EXPECT_EQ(data::toInt(t.value("Code_Ac")), 16);
    EXPECT_EQ(Money::fromVariant(t.value("Amt")).toString(2), "1969.00");
    EXPECT_TRUE(test::ledgerBalance(db()).isZero());

    // Serials and numbers are counted per company year, so year 05-06 still starts at 1.
    EXPECT_EQ(vouchers::nextPurchaseSerial(db(), 1, "04-05"), 2);
    EXPECT_EQ(vouchers::nextPurchaseNumber(db(), 1, "04-05"), "0002");
    EXPECT_EQ(vouchers::nextPurchaseSerial(db(), 1, "05-06"), 1);

    // Loading gives back what was saved, lots and names included.
    const auto loaded = vouchers::loadPurchase(db(), 1, "04-05", 1);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->Tot_Amt, r.saved.Tot_Amt);
    EXPECT_EQ(loaded->Oth_Desc, r.saved.Oth_Desc);
    EXPECT_EQ(loaded->Oth_Amt, r.saved.Oth_Amt);
    ASSERT_EQ(loaded->lines.size(), 2u);
    EXPECT_EQ(loaded->lines[1].Code_It, 2);
    EXPECT_EQ(loaded->lines[1].Gard_Code, "XYZ");
    EXPECT_EQ(loaded->lines[1].Gard_Name, "XYZ GARDEN");
    EXPECT_EQ(loaded->lines[1].Grad_Code, "CTC");
    // The invoice comes back trimmed, as it was stored.
    EXPECT_EQ(loaded->lines[1].Invoice, "77");
    EXPECT_EQ(loaded->lines[1].Kg.toString(1), "25.4");
    EXPECT_EQ(loaded->lines[1].Rate.toString(2), "12.34");
    // Recomputing the totals from the loaded voucher reproduces the saved total.
    EXPECT_EQ(vouchers::purchaseTotals(*loaded).total, r.saved.Tot_Amt);
    // Serial 2 was never used, so nothing loads for it.
    EXPECT_FALSE(vouchers::loadPurchase(db(), 1, "04-05", 2).has_value());
}

TEST_P(PurchaseSave, ChecksRefuseWithTheirMessages) {
    // An existing header with number 'TAKEN' under serial 50, used by the duplicate-number case.
    db().exec(
        "INSERT INTO Purchase (Co_Code, Co_Year, Vch_No, Vch) VALUES (1, '04-05', 50, 'TAKEN')");
    // line is -1 for a header field and the zero-based line index otherwise. An empty first line
    // counts as no items at all, even though the sample's own line follows it.
    struct Case {
        const char* what;
        std::function<void(PurchaseVoucher&)> spoil;
        const char* message;
        const char* field;
        int line;
    } cases[] = {
        {"no party", [](PurchaseVoucher& v) { v.Code_Ac = 0; }, "Account Code cannot Be Empty",
         "Num_Ac_Code", -1},
        {"sales party", [](PurchaseVoucher& v) { v.Code_Ac = 201; },
         "Party Code Is Not A Purchase Party", "Num_Ac_Code", -1},
        {"unknown party", [](PurchaseVoucher& v) { v.Code_Ac = 999; },
         "Party Code Is Not A Purchase Party", "Num_Ac_Code", -1},
        {"no purchase account", [](PurchaseVoucher& v) { v.Pr_Code = 0; },
         "Purchase Code cannot Be Empty", "Num_Pr_Code", -1},
        {"no lines", [](PurchaseVoucher& v) { v.lines.clear(); },
         " Atleast one Item must be entered ", "MSF1", 0},
        {"first line empty",
         [](PurchaseVoucher& v) { v.lines.insert(v.lines.begin(), vouchers::PurchaseLine{}); },
         " Atleast one Item must be entered ", "MSF1", 0},
        {"grade",
         [](PurchaseVoucher& v) {
             v.lines.push_back(test::purchaseLine("ABC", "", "9", 1, "1", "0", "1"));
         },
         "Grade Code Be Empty", "Grade", 1},
        {"invoice", [](PurchaseVoucher& v) { v.lines[0].Invoice = "  "; }, "Invoice Be Empty",
         "Invoice", 0},
        {"pkg", [](PurchaseVoucher& v) { v.lines[0].Pkg = 0; }, "Pkg Cannot Be Empty", "Pkg", 0},
        {"kg", [](PurchaseVoucher& v) { v.lines[0].Kg = Money(); }, "Kg Cannot Be Empty", "Kg", 0},
        {"rate", [](PurchaseVoucher& v) { v.lines[0].Rate = Money(); }, "Rate Cannot Be Empty",
         "Rate", 0},
        {"unknown garden", [](PurchaseVoucher& v) { v.lines[0].Gard_Code = "QQQ"; },
         "Garden QQQ Not Found", "Garden", 0},
        {"unknown grade", [](PurchaseVoucher& v) { v.lines[0].Grad_Code = "ZZ"; },
         "Grade ZZ Not Found", "Grade", 0},
        {"date before the year", [](PurchaseVoucher& v) { v.Vch_Date = QDate(2004, 3, 31); },
         "Voucher Date Must Be Within The Year 01-04-2004 To 31-03-2005", "dtp_Vch_Date", -1},
        {"date after the year", [](PurchaseVoucher& v) { v.Vch_Date = QDate(2005, 4, 1); },
         "Voucher Date Must Be Within The Year 01-04-2004 To 31-03-2005", "dtp_Vch_Date", -1},
        {"no number", [](PurchaseVoucher& v) { v.Vch = " "; }, "Voucher No. cannot Be Empty",
         "txt_Vch", -1},
        {"duplicate number", [](PurchaseVoucher& v) { v.Vch = "TAKEN"; }, "Duplicate Entry",
         "txt_Vch", -1},
        {"long invoice", [](PurchaseVoucher& v) { v.lines[0].Invoice = "12345678901"; },
         "Invoice Is Too Long", "Invoice", 0},
    };
    // Measured once; each refused case must leave the same row total.
    const qint64 before = everyRowOfTheVoucherTables();
    for (const Case& c : cases) {
        PurchaseVoucher v = test::samplePurchase();
        c.spoil(v);
        const auto r = add(v);
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.error->message, c.message) << c.what;
        EXPECT_EQ(r.error->field, c.field) << c.what;
        EXPECT_EQ(r.error->line, c.line) << c.what;
        // These are check refusals, not errors raised by the database.
        EXPECT_FALSE(r.error->fromDatabase()) << c.what;
        EXPECT_EQ(everyRowOfTheVoucherTables(), before) << c.what;
    }
    // The first and last day of the year are within it.
    EXPECT_TRUE(add(test::samplePurchase("A", QDate(2004, 4, 1))).ok());
    EXPECT_TRUE(add(test::samplePurchase("B", QDate(2005, 3, 31))).ok());
}

TEST_P(PurchaseSave, FiguresAndTextsBeyondTheirColumnsAreRefusedAndChangeNothing) {
    // Saved first so the snapshot compares tables that already hold a voucher.
    addOk(test::samplePurchase("0001"));
    const QStringList before = test::voucherTablesSnapshot(db());
    // The largest amount accepted, used to build charges one cent over or under the limit.
    const Money most = data::range::kAmountMax;
    struct Case {
        const char* what;
        std::function<void(PurchaseVoucher&)> spoil;
        const char* message;
        const char* field;
        int line;
    } cases[] = {
        // Once posted as 776,627,963,145,214.00: the product wrapped round.
        {"kg beyond the arithmetic",
         [](PurchaseVoucher& v) {
             // The kg and chest figures are far beyond any column, and the refusal still names Kg,
             // as the plain out-of-range case does.
             v.lines[0].Kg = m("99999999999999.9");
             v.lines[0].Pkg = 10;
         },
         "Kg Is Too Large", "Kg", 0},
        {"kg", [](PurchaseVoucher& v) { v.lines[0].Kg = m("10000.0"); }, "Kg Is Too Large", "Kg",
         0},
        {"chests", [](PurchaseVoucher& v) { v.lines[0].Pkg = 1000; }, "Pkg Is Too Large", "Pkg", 0},
        {"rate", [](PurchaseVoucher& v) { v.lines[0].Rate = m("100000.00"); }, "Rate Is Too Large",
         "Rate", 0},
        {"negative short", [](PurchaseVoucher& v) { v.lines[0].Short = m("-0.5"); },
         "Short Cannot Be Negative", "Short", 0},
        {"short beyond its column", [](PurchaseVoucher& v) { v.lines[0].Short = m("100000.0"); },
         "Short Is Too Large", "Short", 0},
        // 2 chests of 20.0 kg: a shortage of all 40.0 kg or more leaves nothing.
        {"short of every kg", [](PurchaseVoucher& v) { v.lines[0].Short = m("40.0"); },
         "Net Kg Must Be More Than 0", "Short", 0},
        {"short above the gross kg",
         [](PurchaseVoucher& v) {
             v.lines.push_back(test::purchaseLine("XYZ", "CTC", "9", 1, "30.0", "45.5", "7.00"));
         },
         "Net Kg Must Be More Than 0", "Short", 1},
        {"due days", [](PurchaseVoucher& v) { v.Duedays = 1000; }, "Due Days Is Too Large",
         "Num_Duedays", -1},
        {"negative due days", [](PurchaseVoucher& v) { v.Duedays = -1; },
         "Due Days Cannot Be Negative", "Num_Duedays", -1},
        {"charge", [&](PurchaseVoucher& v) { v.Oth_Amt[2] = most + m("0.01"); },
         "Amount Is Too Large", "TxtOth_Amt3", -1},
        {"negative charge", [&](PurchaseVoucher& v) { v.Oth_Amt[4] = -most - m("0.01"); },
         "Amount Is Too Small", "TxtOth_Amt5", -1},
        {"round-off", [&](PurchaseVoucher& v) { v.Round_Off = most + m("0.01"); },
         "Rounding Is Too Large", "TxtRound", -1},
        {"charges that add up beyond an amount",
         [&](PurchaseVoucher& v) { v.Oth_Amt[2] = v.Oth_Amt[3] = most; },
         "Total Amount Is Too Large", "MSF1", -1},
        // Eleven lines of 999 chests of 9999.9 kg at 99999.99: each is 998,989,910,101.00.
        {"lines that add up beyond an amount",
         [](PurchaseVoucher& v) {
             // Each line alone stays within every per-line limit; only their sum exceeds the
             // amount limit.
             v.lines.clear();
             for (int i = 0; i < 11; ++i)
                 v.lines.push_back(test::purchaseLine("ABC", "BOP", qPrintable(QString::number(i)),
                                                      999, "9999.9", "0", "99999.99"));
         },
         "Total Amount Is Too Large", "MSF1", -1},
        {"NUL in a text",
         [](PurchaseVoucher& v) { v.Transport = QString("ROAD") + QChar(0) + "X"; },
         "Transport Holds A Control Character", "txt_Transport", -1},
        {"line break in a text", [](PurchaseVoucher& v) { v.Pbill_No = "HB\n77"; },
         "Purc Bill No Holds A Control Character", "TxtPbill_No", -1},
        {"tab in an invoice", [](PurchaseVoucher& v) { v.lines[0].Invoice = "IN\tV1"; },
         "Invoice Holds A Control Character", "Invoice", 0},
        {"escape in a description", [](PurchaseVoucher& v) { v.Oth_Desc[1] = "10%\x1b"; },
         "Description Holds A Control Character", "txt_Oth_Desc2", -1},
        {"long challan", [](PurchaseVoucher& v) { v.Chl_No = "1234567890123456"; },
         "Challan No. Is Too Long", "txt_Chl_No", -1},
    };
    // Each case starts from a fresh "0002" voucher, so only the spoiled field differs from a valid
    // voucher.
    for (const Case& c : cases) {
        PurchaseVoucher v = test::samplePurchase("0002");
        c.spoil(v);
        const auto r = add(v);
        ASSERT_FALSE(r.ok()) << c.what;
        // Every refusal here is of kind Invalid, and the snapshot must match byte for byte.
        EXPECT_EQ(r.error->kind, data::Refusal::Kind::Invalid) << c.what;
        EXPECT_EQ(r.error->message, c.message) << c.what;
        EXPECT_EQ(r.error->field, c.field) << c.what;
        EXPECT_EQ(r.error->line, c.line) << c.what;
        EXPECT_EQ(test::voucherTablesSnapshot(db()), before) << c.what;
    }

    // The edges themselves are taken, and their products come out exact.
    PurchaseVoucher v = test::samplePurchase("0002");
    // 999 due days, one below the refused 1000, is accepted.
    v.Duedays = 999;
    // Chests, kg, short and rate all sit at their largest accepted values.
    v.lines = {test::purchaseLine("ABC", "BOP", "BIG", 999, "9999.9", "99999.9", "99999.99")};
    // Charges and round-off are cleared so the total is the line amount alone.
    v.Oth_Amt = {};
    v.Round_Off = {};
    const PurchaseVoucher saved = addOk(v);
    // (999 x 9999.9 - 99999.9) kg = 9889900.2 kg at 99999.99 = 988,989,921,100.998
    EXPECT_EQ(saved.Tot_Amt.toString(2), "988989921101.00");
    // The ledger sums to exactly zero even at this size.
    EXPECT_EQ(test::ledgerBalance(db()), Money());
}

TEST_P(PurchaseSave, EveryShapeBalances) {
    struct Case {
        const char* what;
        std::function<void(PurchaseVoucher&)> shape;
        const char* total;
    } cases[] = {
        {"plain",
         [](PurchaseVoucher& v) {
             // With no charges or round-off, the total is 38.5 kg x 10.00 = 385.00.
             v.Oth_Amt = {};
             v.Round_Off = {};
         },
         "385.00"},
        {"charges and round-off", [](PurchaseVoucher&) {}, "402.00"},
        {"negative round-off",
         [](PurchaseVoucher& v) {
             // 385.00 + 15.40 + 1.54 + 3.00 - 0.57 = 404.37.
             v.Oth_Amt = {m("15.40"), m("1.54"), m("3.00"), Money(), m("-0.57")};
             // Cleared before proposing, so the sample's 0.06 does not enter the total the
             // round-off is proposed from.
             v.Round_Off = {};
             v.Round_Off = vouchers::proposeRoundOff(vouchers::purchaseTotals(v).total);  // 404.37
             EXPECT_EQ(v.Round_Off.toString(2), "-0.37");
         },
         "404.00"},
        {"several lines",
         [](PurchaseVoucher& v) {
             // (10 x 30.0 - 2.2) = 297.8 kg x 7.77 = 2313.906.
             v.lines.push_back(test::purchaseLine("XYZ", "CTC", "5", 10, "30.0", "2.2", "7.77"));
             // (44.4 - 0.4) = 44.0 kg x 101.01 = 4444.44; with 385.00 and 16.94 in charges, the
             // total is about 7160.29.
             v.lines.push_back(test::purchaseLine("ABC", "CTC", "6", 1, "44.4", "0.4", "101.01"));
             v.Round_Off = {};
             v.Round_Off = vouchers::proposeRoundOff(vouchers::purchaseTotals(v).total);  // 7160.29
         },
         "7160.00"},
    };
    // sum collects every saved total to compare with the single monthly row at the end.
    Money sum;
    int n = 0;
    for (const Case& c : cases) {
        // Numbers B1 to B4 keep the four vouchers distinct.
        PurchaseVoucher v = test::samplePurchase(QString("B%1").arg(++n));
        c.shape(v);
        const PurchaseVoucher saved = addOk(v);
        EXPECT_EQ(saved.Tot_Amt.toString(2), c.total) << c.what;
        sum += saved.Tot_Amt;
        // The party credit of each voucher must equal its total.
        const Money credit = Money::fromVariant(
            db().scalar("SELECT Amt FROM Ledr_Data WHERE Type = 3 AND Sign = 1 AND Vch_No = ?",
                        {saved.Vch_No}));
        EXPECT_EQ(credit, saved.Tot_Amt) << c.what;
        EXPECT_TRUE(test::ledgerBalance(db()).isZero()) << c.what;
    }
    // All four vouchers share the sample date 2004-05-10 and account 16, so one total row holds
    // them all.
    const auto totals = totalRows();
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals.begin()->second.first, sum);
}

TEST_P(PurchaseSave, OneMonthOneAccountShareOneTotalRow) {
    // The later-dated voucher is saved first, so the row's date cannot simply be that of the last
    // voucher saved.
    const PurchaseVoucher later = addOk(test::samplePurchase("0001", QDate(2004, 5, 20)));
    const PurchaseVoucher earlier = addOk(test::samplePurchase("0002", QDate(2004, 5, 3)));
    auto totals = totalRows();
    ASSERT_EQ(totals.size(), 1u);
    // Two vouchers of 402.00 each.
    EXPECT_EQ(totals["PU0016052004"].first.toString(2), "804.00");
    EXPECT_EQ(totals["PU0016052004"].second, QDate(2004, 5, 20));  // the later voucher date

    // deletePurchase returns an empty optional on success.
    ASSERT_FALSE(vouchers::deletePurchase(db(), login, later.Vch_No).has_value());
    totals = totalRows();
    EXPECT_EQ(totals["PU0016052004"].first.toString(2), "402.00");
    ASSERT_FALSE(vouchers::deletePurchase(db(), login, earlier.Vch_No).has_value());
    EXPECT_TRUE(totalRows().empty());
    // Deleting the last voucher removes its total row too, leaving every purchase table empty.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Item_Mast"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Purchase_Detl"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Purchase"), 0);
}

TEST_P(PurchaseSave, ChangeMovesTheTotalToTheNewMonthAndAccount) {
    // The three vouchers get lots 1, 2 and 3 in save order.
    const PurchaseVoucher first = addOk(test::samplePurchase("0001", QDate(2004, 5, 10)));
    addOk(test::samplePurchase("0002", QDate(2004, 5, 12)));  // shares May on account 16
    PurchaseVoucher third = addOk(test::samplePurchase("0003", QDate(2004, 6, 1)));

    // 0001 moves to July and to account 301, and changes its lines: line 1 keeps its lot with a
    // new rate, a second line gets a new lot.
    auto loaded = vouchers::loadPurchase(db(), 1, "04-05", first.Vch_No);
    ASSERT_TRUE(loaded.has_value());
    PurchaseVoucher changed = *loaded;
    changed.Vch_Date = QDate(2004, 7, 2);
    changed.Pr_Code = 301;
    changed.Code_Ac = 102;
    changed.Pbill_No = "NEW-1";
    // 38.5 kg at 11.00 = 423.50.
    changed.lines[0].Rate = m("11.00");
    // 10.0 kg at 5.00 = 50.00, for a total of 473.50 with no charges.
    changed.lines.push_back(test::purchaseLine("XYZ", "BOP", "N2", 1, "10.0", "0", "5.00"));
    changed.Oth_Amt = {};
    changed.Round_Off = {};
    auto r = vouchers::savePurchase(db(), login, changed, PurchaseMode::Change);
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    // A change keeps the voucher's serial.
    EXPECT_EQ(r.saved.Vch_No, first.Vch_No);
    EXPECT_EQ(r.saved.Tot_Amt.toString(2), "473.50");  // 38.5 x 11 + 10 x 5

    auto totals = totalRows();
    // May keeps only 0002's 402.00, June keeps 0003, and the new July row is under account 301.
    EXPECT_EQ(totals["PU0016052004"].first.toString(2), "402.00");  // 0002 alone
    EXPECT_EQ(totals["PU0016062004"].first.toString(2), "402.00");
    EXPECT_EQ(totals["PU0301072004"].first.toString(2), "473.50");
    EXPECT_EQ(totals["PU0301072004"].second, QDate(2004, 7, 2));
    EXPECT_EQ(totals.size(), 3u);
    const QSqlRecord party =
        row("SELECT * FROM Ledr_Data WHERE Type = 3 AND Sign = 1 AND Vch_No = ?", {first.Vch_No});
    EXPECT_EQ(data::toInt(party.value("Code_Ac")), 102);
    EXPECT_EQ(data::toInt(party.value("P_Code")), 301);
    EXPECT_EQ(data::text(party.value("Bill_No")), "NEW-1");
    EXPECT_EQ(Money::fromVariant(party.value("Amt")).toString(2), "473.50");
    EXPECT_TRUE(test::ledgerBalance(db()).isZero());

    // The first line kept its lot, updated; the new line has the next lot code.
    ASSERT_EQ(r.saved.lines.size(), 2u);
    EXPECT_EQ(r.saved.lines[0].Code_It, first.lines[0].Code_It);
    // The new line takes the next lot code after the highest, 3 + 1 = 4.
    EXPECT_EQ(r.saved.lines[1].Code_It, third.lines[0].Code_It + 1);
    // extra cost 0 -> effective rate = line rate
    EXPECT_EQ(Money::fromVariant(
                  db().scalar("SELECT Eff_Rate FROM Item_Mast WHERE Co_Code = 1 AND Code_It = ?",
                              {first.lines[0].Code_It}))
                  .toString(2),
              "11.00");
    // The kept lot carries the new voucher date.
    EXPECT_EQ(data::toDate(
                  db().scalar("SELECT PVch_Date FROM Item_Mast WHERE Co_Code = 1 AND Code_It = ?",
                              {first.lines[0].Code_It})),
              QDate(2004, 7, 2));

    // Changing the only voucher of a month away removes that month's row; a removed line's
    // unused lot goes with it.
    third = *vouchers::loadPurchase(db(), 1, "04-05", third.Vch_No);
    // Read before the lines are replaced, to check afterwards that this lot is gone.
    const qint64 thirdLot = third.lines[0].Code_It;
    // 3 chests x 10.0 kg x 10.00 = 300.00, so May becomes 402.00 + 300.00 = 702.00.
    third.lines = {test::purchaseLine("XYZ", "CTC", "R1", 3, "10.0", "0", "10.00")};
    third.Vch_Date = QDate(2004, 5, 31);
    third.Oth_Amt = {};
    third.Round_Off = {};
    r = vouchers::savePurchase(db(), login, third, PurchaseMode::Change);
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    totals = totalRows();
    // June had only this voucher, so its row is removed rather than left at zero.
    EXPECT_EQ(totals.count("PU0016062004"), 0u);
    EXPECT_EQ(totals["PU0016052004"].first.toString(2), "702.00");
    EXPECT_EQ(totals["PU0016052004"].second, QDate(2004, 5, 31));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Item_Mast WHERE Co_Code = 1 AND Code_It = ?", {thirdLot}),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Purchase_Detl WHERE Vch_No = ?", {third.Vch_No}), 1);
    // One party row for each of the three vouchers.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Type = 3 AND Sign = 1"), 3);
    EXPECT_TRUE(test::ledgerBalance(db()).isZero());
}

TEST_P(PurchaseSave, ChangeOfAMissingVoucherOrToATakenNumberIsRefused) {
    const PurchaseVoucher a = addOk(test::samplePurchase("0001"));
    addOk(test::samplePurchase("0002"));
    PurchaseVoucher v = a;
    // "0002" belongs to the other voucher, so changing to it is refused.
    v.Vch = "0002";
    auto r = vouchers::savePurchase(db(), login, v, PurchaseMode::Change);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->message, "Duplicate Entry");
    v.Vch = "0001";
    // No voucher has serial 99, so the change has nothing to update.
    v.Vch_No = 99;
    r = vouchers::savePurchase(db(), login, v, PurchaseMode::Change);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->message, "Not On Proper Record");
    // The voucher's own serial is excluded, so its own number does not count as taken.
    EXPECT_TRUE(vouchers::purchaseNumberTaken(db(), 1, "04-05", "0002", a.Vch_No));
    EXPECT_FALSE(vouchers::purchaseNumberTaken(db(), 1, "04-05", "0001", a.Vch_No));
    // The listing carries the party name from Acct_Mast, in number order.
    const auto list = vouchers::listPurchases(db(), 1, "04-05");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Vch, "0001");
    EXPECT_EQ(list[0].Ac_Name, "HILL ESTATES");
    EXPECT_EQ(list[0].Vch_Date, QDate(2004, 5, 10));
    EXPECT_EQ(list[0].Tot_Amt.toString(2), "402.00");
    EXPECT_EQ(list[1].Vch_No, 2);
}

TEST(PurchaseDates, ANewVoucherStartsTodayOrOnTheLastDayOfTheYear) {
    const app::LoginInfo login = test::purchaseLogin();
    // A date inside the year, including both ends, is returned unchanged.
    EXPECT_EQ(vouchers::defaultPurchaseDate(login, QDate(2004, 9, 1)), QDate(2004, 9, 1));
    EXPECT_EQ(vouchers::defaultPurchaseDate(login, QDate(2004, 4, 1)), QDate(2004, 4, 1));
    EXPECT_EQ(vouchers::defaultPurchaseDate(login, QDate(2005, 3, 31)), QDate(2005, 3, 31));
    // Any date outside the year, before or after it, gives the closing date.
    EXPECT_EQ(vouchers::defaultPurchaseDate(login, QDate(2005, 4, 1)), QDate(2005, 3, 31));
    EXPECT_EQ(vouchers::defaultPurchaseDate(login, QDate(2004, 3, 31)), QDate(2005, 3, 31));
}

TEST_P(PurchaseSave, TakenSerialMovesToTheNextFreeOne) {
    addOk(test::samplePurchase("0001"));  // serial 1
    PurchaseVoucher v = test::samplePurchase("0002");
    // The serial is already taken by the first voucher, so the save moves it to the next free one.
    v.Vch_No = 1;  // proposed before the other voucher was saved
    const auto r = add(v);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.serialMoved());
    EXPECT_EQ(r.saved.Vch_No, 2);
    EXPECT_EQ(r.saved.Vch, "0002");
    // The notice names the old and new serials, separated by a carriage return.
    EXPECT_EQ(r.notices, QStringList{"Voucher No 1 is already Entered \rIt's Replace By 2"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Purchase"), 2);
}

TEST_P(PurchaseSave, DeleteIsRefusedWhileASaleUsesALot) {
    const PurchaseVoucher v = addOk(test::samplePurchase());
    db().exec(
        "INSERT INTO Sales (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac) "
        "VALUES (1, '04-05', 1, 'S1', ?, 201)",
        {data::dateValue(QDate(2004, 6, 1))});
    // A sale line taking 1 chest from the purchase's only lot.
    db().exec(
        "INSERT INTO Sales_Detl (Co_Code, Co_Year, Bill_No, sr_no, Code_It, Chest_Qty, Short_Qty, "
        "Rate) "
        "VALUES (1, '04-05', 1, 1, ?, 1, 0, 150000)",
        {v.lines[0].Code_It});
    // A values-only snapshot of the four purchase-side tables, sorted so row order does not
    // matter.
    const auto snapshot = [&] {
        QStringList out;
        for (const char* t : {"Purchase", "Purchase_Detl", "Item_Mast", "Ledr_Data"})
            for (const auto& r : db().rows(QString("SELECT * FROM %1").arg(t))) {
                QStringList values;
                for (int i = 0; i < r.count(); ++i) values << r.value(i).toString();
                out << values.join('|');
            }
        out.sort();
        return out;
    };
    const QStringList before = snapshot();
    const auto error = vouchers::deletePurchase(db(), login, v.Vch_No);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message, "You Can`t Delete This Record");
    EXPECT_EQ(snapshot(), before);
    // Once the sale is gone the purchase can go.
    db().exec("DELETE FROM Sales_Detl");
    EXPECT_FALSE(vouchers::deletePurchase(db(), login, v.Vch_No).has_value());
    // The Sales header is outside these four tables, so the count drops to 0.
    EXPECT_EQ(everyRowOfTheVoucherTables(), 0);
    // A second delete of the same serial finds nothing to delete.
    const auto missing = vouchers::deletePurchase(db(), login, v.Vch_No);
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->message, "Not On Proper Record");
}

TEST_P(PurchaseSave, ChangeNeverLeavesALotBelowWhatWasSold) {
    PurchaseVoucher v = test::samplePurchase();
    // The second line holds 4 chests; the sale below takes 3 of them.
    v.lines.push_back(test::purchaseLine("XYZ", "CTC", "INV2", 4, "25.0", "0", "12.00"));
    v = addOk(v);
    db().exec(
        "INSERT INTO Sales (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac) "
        "VALUES (1, '04-05', 1, 'S1', ?, 201)",
        {data::dateValue(QDate(2004, 6, 1))});
    db().exec(
        "INSERT INTO Sales_Detl (Co_Code, Co_Year, Bill_No, sr_no, Code_It, Chest_Qty, Short_Qty, "
        "Rate) VALUES (1, '04-05', 1, 1, ?, 3, 0, 150000)",
        {v.lines[1].Code_It});
    const auto snapshot = [&] {
        QStringList out;
        for (const char* t : {"Purchase", "Purchase_Detl", "Item_Mast", "Ledr_Data"})
            for (const auto& r : db().rows(QString("SELECT * FROM %1").arg(t))) {
                QStringList values;
                for (int i = 0; i < r.count(); ++i) values << r.value(i).toString();
                out << values.join('|');
            }
        out.sort();
        return out;
    };
    const QStringList before = snapshot();
    // Both cases get the same message, which names the lot code and the sold count.
    const QString refused =
        "Lot XYZ-CTC-INV2-25.0: 3 Chests Already Sold, Pkg Cannot Be Less Than 3";
    struct Case {
        const char* what;
        std::function<void(PurchaseVoucher&)> change;
        const char* field;
        int line;
    } cases[] = {
        {"fewer chests than sold", [](PurchaseVoucher& c) { c.lines[1].Pkg = 2; }, "Pkg", 1},
        {"the line removed", [](PurchaseVoucher& c) { c.lines.pop_back(); }, "MSF1", -1},
    };
    for (const Case& c : cases) {
        PurchaseVoucher changed = v;
        c.change(changed);
        const auto r = vouchers::savePurchase(db(), login, changed, PurchaseMode::Change);
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.error->message, refused) << c.what;
        EXPECT_EQ(r.error->field, c.field) << c.what;
        EXPECT_EQ(r.error->line, c.line) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }
    // Down to exactly what was sold is allowed; the lot then has nothing pending.
    PurchaseVoucher exact = v;
    // 3 chests, equal to what was sold, is accepted.
    exact.lines[1].Pkg = 3;
    ASSERT_TRUE(vouchers::savePurchase(db(), login, exact, PurchaseMode::Change).ok());
    // 3 bought less 3 sold leaves 0 pending.
    EXPECT_EQ(count("SELECT Tot_Qty - Tot_Sal_Qty FROM Pending_Item WHERE Code_It = ?",
                    {v.lines[1].Code_It}),
              0);
}

TEST_P(PurchaseSave, AProposedNumberTakenMeanwhileMovesOnATypedOneIsRefused) {
    addOk(test::samplePurchase("0001"));
    // Add proposed "0001" before the other workstation saved it.
    auto r = vouchers::savePurchase(db(), login, test::samplePurchase("0001"), PurchaseMode::Add,
                                    "0001");
    ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
    EXPECT_EQ(r.saved.Vch, "0002");
    EXPECT_TRUE(r.notices.contains("Voucher No 0001 is already Entered \rIt's Replace By 0002"));
    // Typed by the user (or given by a file): refused.
    r = vouchers::savePurchase(db(), login, test::samplePurchase("0002"), PurchaseMode::Add,
                               "0003");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->message, "Duplicate Entry");
    EXPECT_EQ(r.error->field, "txt_Vch");
    // Only the first voucher and the moved one exist.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Purchase"), 2);
}

TEST_P(PurchaseSave, AMonthlyRowKeepsTheLatestDateOfTheVouchersItHolds) {
    addOk(test::samplePurchase("0001", QDate(2004, 5, 10)));
    PurchaseVoucher late = addOk(test::samplePurchase("0002", QDate(2004, 5, 25)));
    // The May row holds the later of 05-10 and 05-25.
    EXPECT_EQ(totalRows()["PU0016052004"].second, QDate(2004, 5, 25));
    late.Vch_Date = QDate(2004, 6, 3);
    ASSERT_TRUE(vouchers::savePurchase(db(), login, late, PurchaseMode::Change).ok());
    // Once 0002 leaves May, the row falls back to the remaining voucher's 05-10.
    EXPECT_EQ(totalRows()["PU0016052004"].second, QDate(2004, 5, 10));
    EXPECT_EQ(totalRows()["PU0016062004"].second, QDate(2004, 6, 3));
    PurchaseVoucher third = addOk(test::samplePurchase("0003", QDate(2004, 6, 1)));
    // Deleting the 06-03 voucher leaves June with only 0003, so the row takes its 06-01 date and
    // its amount.
    ASSERT_FALSE(vouchers::deletePurchase(db(), login, late.Vch_No).has_value());
    EXPECT_EQ(totalRows()["PU0016062004"].second, QDate(2004, 6, 1));
    EXPECT_EQ(totalRows()["PU0016062004"].first, third.Tot_Amt);
    EXPECT_EQ(test::ledgerBalance(db()), Money());
}

TEST_P(PurchaseSave, AFailingSaveLeavesNothingBehind) {
    const PurchaseVoucher kept = addOk(test::samplePurchase("0001"));
    const qint64 rowsBefore = everyRowOfTheVoucherTables();
    const auto totalsBefore = totalRows();
    // SQLite raises directly inside the trigger body; the other engine needs a plpgsql function
    // that the trigger calls for each row.
    if (db().dialect() == data::Dialect::SQLite) {
        db().exec(
            "CREATE TRIGGER refuse_lines BEFORE INSERT ON Purchase_Detl "
            "BEGIN SELECT RAISE(ABORT, 'lines refused'); END");
    } else {
        db().exec(
            "CREATE FUNCTION refuse_lines() RETURNS trigger AS $$ BEGIN "
            "RAISE EXCEPTION 'lines refused'; END $$ LANGUAGE plpgsql");
        db().exec(
            "CREATE TRIGGER refuse_lines BEFORE INSERT ON Purchase_Detl "
            "FOR EACH ROW EXECUTE FUNCTION refuse_lines()");
    }
    // Dated in August, so a failure that left rows behind would also show up as a new total row.
    auto r = add(test::samplePurchase("0002", QDate(2004, 8, 1)));
    ASSERT_FALSE(r.ok());
    // The failure comes from the database and is wrapped with the step that failed.
    EXPECT_TRUE(r.error->fromDatabase());
    EXPECT_TRUE(r.error->message.startsWith("Writing the voucher lines failed: "))
        << r.error->message.toStdString();
    EXPECT_TRUE(r.error->message.contains("lines refused")) << r.error->message.toStdString();
    EXPECT_EQ(everyRowOfTheVoucherTables(), rowsBefore);
    EXPECT_EQ(totalRows(), totalsBefore);

    // A failing change leaves the stored voucher and its totals as they were.
    PurchaseVoucher changed = *vouchers::loadPurchase(db(), 1, "04-05", kept.Vch_No);
    changed.Vch_Date = QDate(2004, 9, 9);
    changed.lines[0].Pkg = 9;
    // The trigger is still in place, so the change fails when it writes its lines.
    r = vouchers::savePurchase(db(), login, changed, PurchaseMode::Change);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(totalRows(), totalsBefore);
    const auto reloaded = vouchers::loadPurchase(db(), 1, "04-05", kept.Vch_No);
    ASSERT_TRUE(reloaded.has_value());
    // The stored voucher keeps its old date and its old 2 chests.
    EXPECT_EQ(reloaded->Vch_Date, QDate(2004, 5, 10));
    ASSERT_EQ(reloaded->lines.size(), 1u);
    EXPECT_EQ(reloaded->lines[0].Pkg, 2);
    // The connection is still usable.
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Purchase"), 1);
}

}  // namespace

// Instantiates every TEST_P of PurchaseSave once per engine.
QUILL_ON_BOTH_ENGINES(PurchaseSave);
