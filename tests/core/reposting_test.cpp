/*
 * Checks that rebuilding a company's ledger (Ledr_Data) from its voucher and master tables gives
 * back exactly the rows the individual saves posted. The fixture seeds masters, two company years
 * and extra accounts; makeBooks then enters, changes and deletes vouchers through the real save
 * functions. ledgerRows turns the ledger into a sorted list of text rows, so a snapshot taken
 * after the saves can be compared with the one after repostLedger. Other tests damage the ledger,
 * empty it, add a second company, make one insert fail through a trigger to see that nothing
 * changes and every step is reported, and write consignment and return tables directly.
 */
#include "ledger/reposting.h"

#include <gtest/gtest.h>

#include <QSqlRecord>
#include <algorithm>

#include "masters/accounts.h"
#include "purchase_fixture.h"
#include "sales_fixture.h"
#include "vouchers/cash_bank.h"
#include "vouchers/journal.h"
#include "vouchers/purchase_store.h"
#include "vouchers/sales_store.h"

using namespace quill;
using data::Money;
using test::sales::lineFor;
using test::sales::money;

// Books made only through the saves (purchases, sales bills of every shape of charge, consigned
// lots, brokers, bank, cash and journal vouchers, opening balances; several months, two years,
// changes and deletes); reposting must give back the very rows the saves posted.
namespace {

// Account codes created in SetUp: two banks, a second purchase account, an expense account and a
// second supplier.
constexpr int kBank = 601;
constexpr int kOtherBank = 602;
constexpr int kSecondPurchaseAccount = 301;
constexpr int kExpense = 701;
constexpr int kOtherSupplier = 102;

app::LoginInfo yearA() { return test::sales::login(); }  // 04-05

// The same company's following year, so vouchers and openings can fall in two years with the same
// voucher numbers.
app::LoginInfo yearB() {
    app::LoginInfo l = yearA();
    l.Co_Year = "05-06";
    l.Op_Date = QDate(2005, 4, 1);
    l.Cl_Date = QDate(2006, 3, 31);
    return l;
}

class Reposting : public test::EngineTest {
  protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        if (IsSkipped()) return;
        test::sales::seedMasters(db());
        // Both years go into Comp_Mast because saves and reposting need each year's opening and
        // closing dates, for example to date an opening row the day before its year opens.
        for (const app::LoginInfo& l : {yearA(), yearB()})
            db().exec(
                "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date, Flag) "
                "VALUES (1, ?, 'TEST TRADERS', ?, ?, 0)",
                {l.Co_Year, data::dateValue(l.Op_Date), data::dateValue(l.Cl_Date)});
        account(kBank, "STATE BANK", 2, 6);
        account(kOtherBank, "CITY BANK", 2, 6);
        account(kSecondPurchaseAccount, "PURCHASE O.G.S", 11, 9);
        account(kExpense, "OFFICE EXPENSES", 14, 9);
        account(kOtherSupplier, "RIVER GARDENS", 5, 3);
    }

    // Mcode is set to the account's own code, so each account added here is its own main account;
    // the group and type numbers are passed through as given.
    void account(int code, const char* name, int group, int type) {
        db().exec(
            "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, Ac_Type, Duedays, "
            "City) VALUES (?, ?, ?, '0', ?, ?, 15, 'KOLKATA')",
            {code, QString(name), group, code, type});
    }

    // Returns the query's single scalar as an integer, whatever the query selects.
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return data::toInt(db().scalar(sql, params));
    }

    // ---- Saves ----

    void opening(const app::LoginInfo& l, qint64 code, const char* amount,
                 masters::OpeningSign sign) {
        masters::AccountEntry e;
        e.account = *masters::findAccount(db(), code);
        e.Op_Bal = money(amount);
        e.Op_Sign = sign;
        // Opening balances are saved by changing the account master in Change mode; ASSERT inside
        // a void helper only leaves the helper, so callers check HasFatalFailure themselves.
        const auto o = masters::saveAccount(db(), l, masters::Mode::Change, e);
        ASSERT_TRUE(o.ok()) << o.message.toStdString();
    }

    vouchers::PurchaseVoucher purchase(const app::LoginInfo& l, const QString& vch, QDate date,
                                       qint64 account, int lines, const char* roundOff = "0") {
        // Starts from the sample voucher and replaces its account, round-off and lines. Lines
        // alternate by parity between two garden and grade pairs, and each gets its own invoice
        // number, vch plus "-i", so every line is a separate lot.
        vouchers::PurchaseVoucher v = test::samplePurchase(vch, date);
        v.Pr_Code = account;
        v.Round_Off = money(roundOff);
        v.lines.clear();
        for (int i = 0; i < lines; ++i)
            v.lines.push_back(test::purchaseLine(i % 2 ? "ABC" : "VAL", i % 2 ? "BOP" : "CTC",
                                                 qPrintable(vch + QString("-%1").arg(i)), 40,
                                                 "20.0", "0.5", i % 2 ? "11.25" : "9.80"));
        const auto r = vouchers::savePurchase(db(), l, v, vouchers::PurchaseMode::Add);
        EXPECT_TRUE(r.ok()) << (r.error ? r.error->message.toStdString() : "");
        // Returns the saved voucher with its assigned Vch_No and line item codes, which later
        // changes, deletes and sales use; after a failed save it is whatever r.saved holds.
        return r.saved;
    }

    vouchers::SalesBill sale(const app::LoginInfo& l, vouchers::SalesBill b) {
        const auto r = vouchers::saveSalesBill(db(), l, b, vouchers::SalesMode::Add);
        EXPECT_TRUE(r.ok()) << (r.error ? r.error->message.toStdString() : "");
        return r.saved;
    }

    vouchers::CashBankVoucher cashBank(const app::LoginInfo& l, const QString& book,
                                       const QString& side, const QString& vch, QDate date,
                                       qint64 bookAccount, const char* first, const char* second) {
        vouchers::CashBankVoucher v;
        v.Type = book;
        v.Sign = side;
        v.Vch = vch;
        v.Vch_Date = date;
        v.Cb_Code = bookAccount;
        vouchers::CashBankRow a;
        a.Code_Ac = test::sales::kParty;
        a.Vch_Amt = money(first);
        a.Vch_Desc = "CHQ " + vch;
        // The blanks around the second description are kept on purpose: whatever the save posts
        // from them, reposting must post the same text.
        a.Vch_Desc1 = " second line ";
        vouchers::CashBankRow b;
        b.Code_Ac = test::sales::kBroker;
        b.Vch_Amt = money(second);
        v.rows = {a, b};
        const auto r = vouchers::saveCashBank(db(), l, v, vouchers::CashBankMode::Add);
        EXPECT_TRUE(r.ok()) << (r.error ? r.error->message.toStdString() : "");
        return r.saved;
    }

    vouchers::JournalVoucher journal(const app::LoginInfo& l, const QString& vch, QDate date,
                                     const QString& side) {
        // Each journal posts 120.50 to the party and 79.50 to the bank against the expense account
        // on the given side, 200.00 in all.
        vouchers::JournalVoucher v;
        v.Vch = vch;
        v.Vch_Date = date;
        v.Code = kExpense;
        v.Sign = side;
        vouchers::JournalRow a;
        a.Code_Ac = test::sales::kParty;
        a.Vch_Amt = money("120.50");
        a.Vch_Desc = "TRANSFER " + vch;
        vouchers::JournalRow b;
        b.Code_Ac = kBank;
        b.Vch_Amt = money("79.50");
        b.Vch_Desc1 = "NOTE";
        v.rows = {a, b};
        const auto r = vouchers::saveJournal(db(), l, v, vouchers::JournalMode::Add);
        EXPECT_TRUE(r.ok()) << (r.error ? r.error->message.toStdString() : "");
        return r.saved;
    }

    // Two years of books, entered, changed and deleted through the saves.
    void makeBooks() {
        using masters::OpeningSign;
        using vouchers::SalesBill;
        const app::LoginInfo a = yearA();
        const app::LoginInfo b = yearB();

        opening(a, test::sales::kParty, "1500.00", OpeningSign::Debit);
        opening(b, kBank, "20000.00", OpeningSign::Debit);
        opening(a, test::sales::kSupplier, "730.25", OpeningSign::Credit);
        // The party's and supplier's openings are in the first year, the bank's in the second, so
        // opening rows of both years are rebuilt.
        opening(a, kExpense, "99.00", OpeningSign::Debit);  // an expense: Acct_Opbl only

        // Purchases in three months on two purchase accounts; one changed to another month
        // and account, one deleted.
        const auto p1 = purchase(a, "0001", QDate(2004, 5, 10), 16, 3, "0.30");
        purchase(a, "0002", QDate(2004, 5, 28), 16, 2);
        const auto p3 = purchase(a, "0003", QDate(2004, 6, 3), kSecondPurchaseAccount, 4);
        const auto p4 = purchase(a, "0004", QDate(2004, 6, 15), 16, 1);
        purchase(b, "0001", QDate(2005, 4, 20), 16, 2);
        {
            // Purchase 0004 is reloaded and moved from June to July and from account 16 to 301, so
            // both the old month's and the new month's totals must come out right.
            auto changed = *vouchers::loadPurchase(db(), 1, "04-05", p4.Vch_No);
            changed.Vch_Date = QDate(2004, 7, 2);
            changed.Pr_Code = kSecondPurchaseAccount;
            const auto r = vouchers::savePurchase(db(), a, changed, vouchers::PurchaseMode::Change);
            ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
        }
        // deletePurchase returns an error only on failure, so an empty optional means the delete
        // went through.
        ASSERT_FALSE(vouchers::deletePurchase(db(), a, p3.Vch_No).has_value());

        // Consigned lots: a consignment of this year and one of the year before.
        test::sales::addConsignedLot(db(), 9001, "VAL-CTC-CN1-20.0", "20.0", 40, 1, "04-05");
        // Lot 9002 belongs to a consignment of the year before (03-04); the consignor rows of
        // bills selling it must keep that year.
        test::sales::addConsignedLot(db(), 9002, "VAL-CTC-CN2-25.0", "25.0", 30, 2, "03-04");

        // Sales bills of every shape of charge, over several months.
        const qint64 lotA = p1.lines[0].Code_It;
        const qint64 lotB = p1.lines[1].Code_It;
        // Every bill built here sells two units of lotA and one of lotB, and the blocks below vary
        // only the charges.
        auto bill = [&](const char* vch, QDate date) {
            SalesBill s = test::sales::bill(vch, date, 2);
            s.lines = {lineFor(db(), lotA, 2, "0.5", "41.37"),
                       lineFor(db(), lotB, 1, "0", "38.05")};
            return s;
        };
        // Sets the broker, the basis of brokerage and its rate, and dates the brokerage on the
        // bill date.
        auto broker = [](SalesBill& s, const char* basis, const char* rate) {
            s.BK_Code = test::sales::kBroker;
            s.Brkg_Amt = basis;
            s.Bk_Prc = money(rate);
            s.Bk_Date = s.Bill_Date;
        };
        sale(a, bill("0001", QDate(2004, 5, 12)));
        {
            SalesBill s = bill("0002", QDate(2004, 5, 20));
            s.Disc_Prc = money("2.5");
            broker(s, "PKG", "0.50");
            sale(a, s);
        }
        {
            SalesBill s = bill("0003", QDate(2004, 6, 7));
            s.Disc_Prc = money("1");
            s.Oth_Chg1 = money("150");
            s.ST_Prc = money("4");
            s.Sur_Prc = money("10");
            sale(a, s);
        }
        {
            SalesBill s = bill("0004", QDate(2004, 6, 30));
            s.Category = 3;
            s.CST_Prc = money("3");
            s.Del_Per = money("2.75");
            broker(s, "AMT", "1.25");
            sale(a, s);
        }
        {
            SalesBill s = bill("0005", QDate(2004, 7, 1));
            s.Oth_Chg2 = money("-37.45");
            sale(a, s);
        }
        {
            SalesBill s = bill("0006", QDate(2004, 7, 9));
            s.Oth_Chg2 = money("0.39");  // rounded down
            sale(a, s);
        }
        {
            // The sales account is also the account of parameter 6 (other charges): both parts
            // add to one "SL" row.
            SalesBill s = bill("0007", QDate(2004, 7, 11));
            s.Sl_Code = 12;
            s.Oth_Chg1 = money("21.50");
            sale(a, s);
        }
        {
            SalesBill s = bill("0008", QDate(2004, 8, 2));
            s.Disc_Prc = money("3");
            s.Del_Per = money("1.10");
            s.Oth_Chg1 = money("12.5");
            s.ST_Prc = money("12.5");
            s.Sur_Prc = money("15");
            s.Oth_Chg2 = money("-3.33");
            broker(s, "AMT", "0.75");
            sale(a, s);
        }
        {
            // Bill 0009 sells only consigned lots: 9001 on two lines and 9002 on one, which later
            // gives two consignor rows in 04-05 and one in 03-04.
            SalesBill s = test::sales::bill("0009", QDate(2004, 8, 14), 0);
            s.ST_Prc = money("4");
            s.Sur_Prc = money("10");
            s.lines = {lineFor(db(), 9001, 3, "0.5", "31.17"), lineFor(db(), 9002, 2, "0", "29.99"),
                       lineFor(db(), 9001, 1, "0", "30.00")};
            sale(a, s);
        }
        {
            SalesBill s = test::sales::bill("0010", QDate(2004, 8, 25), 0);
            s.ST_Prc = money("4");
            s.lines = {lineFor(db(), 9002, 4, "0", "28.00")};
            const SalesBill saved = sale(a, s);
            // Changed to another month and rate.
            SalesBill changed = s;
            // Change mode finds the bill by its number, so the number assigned by the first save
            // is copied in before the date moves from August to September.
            changed.Bill_No = saved.Bill_No;
            changed.Bill_Date = QDate(2004, 9, 3);
            changed.lines[0].Rate = money("28.40");
            const auto r = vouchers::saveSalesBill(db(), a, changed, vouchers::SalesMode::Change);
            ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
        }
        {
            const SalesBill gone = sale(a, bill("0011", QDate(2004, 9, 4)));
            ASSERT_FALSE(vouchers::deleteSalesBill(db(), a, gone.Bill_No).has_value());
        }
        {
            // The second year's first bill reuses number 0001; its rows must not be confused with
            // the first year's.
            SalesBill s = bill("0001", QDate(2005, 5, 5));
            s.Disc_Prc = money("5");
            broker(s, "PKG", "1");
            sale(b, s);
        }

        // Bank and cash: a receipt and a payment of one bank in one month, two months, both
        // books, a change and a delete.
        using vouchers::kBankBook;
        using vouchers::kCashBook;
        using vouchers::kPayment;
        using vouchers::kReceipt;
        // Receipt R1 and payment P1 are on the same bank in May 2004, which later must give one
        // "CR" and one "CP" row rather than a single net row.
        cashBank(a, kBankBook, kReceipt, "R1", QDate(2004, 5, 3), kBank, "500.00", "250.50");
        cashBank(a, kBankBook, kPayment, "P1", QDate(2004, 5, 19), kBank, "100.00", "75.25");
        const auto moved =
            cashBank(a, kBankBook, kReceipt, "R2", QDate(2004, 5, 25), kBank, "60.00", "40.00");
        cashBank(a, kBankBook, kReceipt, "R3", QDate(2004, 6, 1), kOtherBank, "10.00", "20.00");
        cashBank(a, kCashBook, kReceipt, "C1", QDate(2004, 5, 8), 1, "15.00", "5.00");
        // C1 is used again as a payment number in the cash book, beside the receipt C1 of May.
        cashBank(a, kCashBook, kPayment, "C1", QDate(2004, 6, 8), 1, "12.00", "3.00");
        const auto gone =
            cashBank(a, kCashBook, kPayment, "C2", QDate(2004, 6, 28), 1, "2.00", "1.00");
        cashBank(b, kBankBook, kPayment, "P1", QDate(2005, 6, 30), kBank, "900.00", "1.00");
        {
            // The copy keeps the saved Vch_No, which Change mode needs; the receipt moves from May
            // to July and its first row from 60.00 to 65.00.
            auto changed = moved;
            changed.Vch_Date = QDate(2004, 7, 14);
            changed.rows[0].Vch_Amt = money("65.00");
            const auto r = vouchers::saveCashBank(db(), a, changed, vouchers::CashBankMode::Change);
            ASSERT_TRUE(r.ok()) << r.error->message.toStdString();
        }
        // Deleting a cash or bank voucher needs its book and side as well as its number.
        ASSERT_FALSE(
            vouchers::deleteCashBank(db(), a, kCashBook, kPayment, gone.Vch_No).has_value());

        // Journal vouchers on both sides and in both years.
        journal(a, "J1", QDate(2004, 5, 31), "C");
        journal(a, "J2", QDate(2004, 8, 31), "D");
        journal(b, "J1", QDate(2005, 4, 30), "C");
    }

    // Every ledger row of company `co` as text, NULL told apart from empty, in a fixed order
    // (a multiset). Descriptions of monthly total rows are left out.
    QStringList ledgerRows(int co = 1) {
        QStringList out;
        for (const QSqlRecord& r : db().rows(
                 "SELECT Type, Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, Description, "
                 "Description1, Amt, Sign, Cr_Days, Bill_No, Bill_Date, P_Code, Key "
                 "FROM Ledr_Data WHERE Co_Code = ?",
                 {co})) {
            // A monthly total row has no voucher number, a nonzero Type and a Key; only such rows
            // get their Description masked, because reposting words it differently from the saves.
            const bool total = data::toInt(r.value("Vch_No")) == 0 &&
                               data::toInt(r.value("Type")) != 0 &&
                               !data::text(r.value("Key")).isEmpty();
            QStringList fields;
            for (int i = 0; i < r.count(); ++i) {
                QString value = r.isNull(i) ? "NULL" : r.value(i).toString();
                if (r.fieldName(i).compare("Description", Qt::CaseInsensitive) == 0 && total)
                    value = "(total)";
                if (r.fieldName(i).compare("Vch_Date", Qt::CaseInsensitive) == 0 ||
                    r.fieldName(i).compare("Bill_Date", Qt::CaseInsensitive) == 0)
                    value = r.isNull(i) ? "NULL" : data::toDate(r.value(i)).toString(Qt::ISODate);
                // Field names are lowercased so rows compare alike whatever case the engine
                // reports names in.
                fields << r.fieldName(i).toLower() + "=" + value;
            }
            out << fields.join("|");
        }
        // Sorting makes the list independent of row order while keeping duplicate rows, so two
        // equal rows must both be rebuilt.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Sum(Sign x Amt) over the vouchers' rows (opening balances aside): 0 when they balance.
    Money voucherBalance() {
        // Type 0 rows, the opening balances, are left out; every other posting has Sign 1 or -1,
        // so the sum is zero only when credits match debits.
        return Money::fromVariant(db().scalar(
            "SELECT CAST(COALESCE(SUM(Sign * Amt), 0) AS BIGINT) FROM Ledr_Data WHERE Type <> 0"));
    }

    ledger::RepostingOutcome repost(int co = 1) {
        // The outcome is returned so tests can compare its row count with the snapshot.
        const auto outcome = ledger::repostLedger(db(), co);
        EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
        return outcome;
    }

    // Shows where two row lists differ.
    static std::string difference(const QStringList& expected, const QStringList& actual) {
        QStringList missing, extra;
        // Uses contains, so a row present on both sides but a different number of times is listed
        // under neither heading.
        for (const QString& s : expected)
            if (!actual.contains(s)) missing << s;
        for (const QString& s : actual)
            if (!expected.contains(s)) extra << s;
        return ("missing:\n  " + missing.join("\n  ") + "\nextra:\n  " + extra.join("\n  "))
            .toStdString();
    }
};

}  // namespace

TEST_P(Reposting, GivesBackTheRowsTheSavesPosted) {
    makeBooks();
    if (HasFatalFailure()) return;
    const QStringList saved = ledgerRows();
    // More than 60 rows shows makeBooks really posted; otherwise matching snapshots would prove
    // nothing.
    ASSERT_GT(saved.size(), 60);
    // The books hold every kind of row the saves write.
    for (const char* kind : {"PU%", "SL%", "SD%", "CS%", "CR%", "CP%", "CON_SAL%", "B", "C"})
        EXPECT_GT(count("SELECT COUNT(*) FROM Ledr_Data WHERE Key LIKE ?", {QString(kind)}), 0)
            << kind;
    for (int type : {0, 2, 3, 4, 7, 8})
        EXPECT_GT(count("SELECT COUNT(*) FROM Ledr_Data WHERE Type = ?", {type}), 0) << type;
    // Three years appear: 04-05 and 05-06 from the saves, and 03-04 from the consignor row of lot
    // 9002.
    EXPECT_GT(count("SELECT COUNT(DISTINCT Co_Year) FROM Ledr_Data"), 2);
    // The books balance before reposting, so a balanced result afterwards is not a side effect of
    // the rebuild.
    EXPECT_EQ(voucherBalance(), Money());

    const auto outcome = repost();
    // outcome.rows counts the rows written, which must equal the snapshot's size.
    EXPECT_EQ(outcome.rows, saved.size());
    const QStringList rebuilt = ledgerRows();
    EXPECT_EQ(rebuilt, saved) << difference(saved, rebuilt);

    // Only the total rows' descriptions differ: "Total For " where the saves write "Total of ".
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Vch_No = 0 AND Type <> 0 AND "
                    "Description NOT LIKE 'Total For %'"),
              0);
    // The May 2004 total of purchase account 16 sums purchases 0001 and 0002; its key joins the
    // kind, the four-digit account, the month and the year.
    EXPECT_EQ(data::text(db().scalar("SELECT Description FROM Ledr_Data WHERE Key = ?",
                                     {QString("PU0016052004")})),
              "Total For May,2004");

    // A second run changes nothing.
    repost();
    // Running again over a rebuilt ledger leaves the same rows.
    EXPECT_EQ(ledgerRows(), saved);
}

TEST_P(Reposting, KeepsTheShapesTheSavesMend) {
    makeBooks();
    if (HasFatalFailure()) return;
    repost();
    // The sales account that is also the charge account of parameter 6 holds one "SL" row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Key = 'SL0012072004'"), 1);
    // Debit parts of sales bills are on "SD" rows; consignors are keyed by their bill and keep
    // their consignment's year.
    EXPECT_GT(count("SELECT COUNT(*) FROM Ledr_Data WHERE Key LIKE 'SD%' AND Sign = -1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Key = 'CON_SAL000009' AND "
                    "Co_Year = '03-04'"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Key = 'CON_SAL000009' AND "
                    "Co_Year = '04-05'"),
              2);
    // A receipt and a payment of one bank in one month: two rows, not one net row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Key IN ('CR0601052004', "
                    "'CP0601052004')"),
              2);
    // The same month of two years never meets; the total row's date is its latest voucher's.
    EXPECT_EQ(
        data::toDate(db().scalar("SELECT Vch_Date FROM Ledr_Data WHERE Key = 'PU0016052004'")),
        QDate(2004, 5, 28));
    EXPECT_EQ(voucherBalance(), Money());
    // No amount is negative even though bills 0005 and 0008 carry negative other charges, so a
    // negative part must be posted on the opposite side.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Amt < 0"), 0);
    // The opening rows keep the year they were entered in; the expense account has none.
    EXPECT_EQ(data::text(db().scalar("SELECT Co_Year FROM Ledr_Data WHERE Type = 0 AND Code_Ac = ?",
                                     {kBank})),
              "05-06");
    // The bank's opening entered in 05-06 is dated 31 March 2005, the day before that year opens.
    EXPECT_EQ(data::toDate(db().scalar(
                  "SELECT Vch_Date FROM Ledr_Data WHERE Type = 0 AND Code_Ac = ?", {kBank})),
              QDate(2005, 3, 31));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Type = 0 AND Code_Ac = ?", {kExpense}),
              0);
}

TEST_P(Reposting, RestoresADamagedLedger) {
    makeBooks();
    if (HasFatalFailure()) return;
    const QStringList saved = ledgerRows();

    // Each statement damages a different kind of row: brokers, receipts and consignors removed,
    // sales totals raised, party rows moved to another account and side, journal dates shifted.
    db().exec("DELETE FROM Ledr_Data WHERE Type = 4 AND Sign = 1");  // brokers
    db().exec("DELETE FROM Ledr_Data WHERE Key LIKE 'CR%' OR Key LIKE 'CON_SAL%'");
    db().exec("UPDATE Ledr_Data SET Amt = Amt + 10000 WHERE Key LIKE 'SL%'");  // totals
    db().exec("UPDATE Ledr_Data SET Code_Ac = 202, Sign = 1 WHERE Type = 3");  // parties
    db().exec("UPDATE Ledr_Data SET Vch_Date = '2004-05-01' WHERE Type = 7");
    db().exec("DELETE FROM Ledr_Data WHERE Type = 0 AND Code_Ac = ?", {test::sales::kParty});
    // A stray row with no voucher behind it, which reposting must drop.
    db().exec(
        "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, Amt, "
        "Sign) VALUES (8, 1, '04-05', 77, 'X', '2004-05-05', 201, 999, 1)");
    // Guards that the damage really changed the snapshot, so the later equality shows a repair.
    ASSERT_NE(ledgerRows(), saved);

    repost();
    EXPECT_EQ(ledgerRows(), saved) << difference(saved, ledgerRows());
}

TEST_P(Reposting, AnOpeningRowWithoutAYearGoesToTheFirstYear) {
    opening(yearB(), kBank, "20000.00", masters::OpeningSign::Debit);
    // opening() stops only itself on a failed ASSERT, so the test must return here.
    if (HasFatalFailure()) return;
    // With the whole ledger emptied, the expected result is that the opening entered in 05-06 is
    // put into the first year, 04-05, dated 31 March 2004 with Sign -1 for a debit.
    db().exec("DELETE FROM Ledr_Data");
    repost();
    const auto rows = db().rows("SELECT Co_Year, Vch_Date, Amt, Sign FROM Ledr_Data");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(data::text(rows[0].value(0)), "04-05");
    EXPECT_EQ(data::toDate(rows[0].value(1)), QDate(2004, 3, 31));
    EXPECT_EQ(Money::fromVariant(rows[0].value(2)), money("20000"));
    EXPECT_EQ(data::toInt(rows[0].value(3)), -1);
}

TEST_P(Reposting, ACompanyWithoutVouchersKeepsOnlyItsOpeningRows) {
    opening(yearA(), test::sales::kParty, "1500.00", masters::OpeningSign::Debit);
    opening(yearA(), test::sales::kSupplier, "730.25", masters::OpeningSign::Credit);
    if (HasFatalFailure()) return;
    const QStringList saved = ledgerRows();
    // Only the two opening rows exist; the expense account posts none, and the saves add no
    // totals.
    ASSERT_EQ(saved.size(), 2);
    repost();
    EXPECT_EQ(ledgerRows(), saved);
}

TEST_P(Reposting, LeavesOtherCompaniesAlone) {
    makeBooks();
    if (HasFatalFailure()) return;
    db().exec(
        "INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date, Flag) "
        "VALUES (2, '04-05', 'OTHER TRADERS', '2004-04-01', '2005-03-31', 0)");
    app::LoginInfo other = yearA();
    other.Co_Code = 2;
    journal(other, "J1", QDate(2004, 6, 1), "D");
    cashBank(other, vouchers::kBankBook, vouchers::kReceipt, "R1", QDate(2004, 6, 2), kBank, "5.00",
             "6.00");
    const QStringList second = ledgerRows(2);
    // Company 2 gets its own Comp_Mast row so its saves can post; its seven rows are the snapshot
    // that must survive reposting company 1.
    ASSERT_EQ(second.size(), 7);
    // Company 1's ledger is emptied so the repost has to write every row while company 2 stays as
    // it is.
    db().exec("DELETE FROM Ledr_Data WHERE Co_Code = 1");

    repost(1);
    EXPECT_EQ(ledgerRows(2), second);
}

TEST_P(Reposting, AFailingStatementChangesNothing) {
    makeBooks();
    if (HasFatalFailure()) return;
    // The ledger is damaged first: a failed repost must leave even wrong rows as they were,
    // showing the whole rebuild is rolled back.
    db().exec("UPDATE Ledr_Data SET Amt = Amt + 1 WHERE Type = 3");  // a damaged ledger stays so
    const QStringList before = ledgerRows();
    // Each engine needs its own trigger syntax to abort any insert of a Type 7 row, which the
    // journal step writes.
    if (db().dialect() == data::Dialect::SQLite) {
        db().exec(
            "CREATE TRIGGER refuse_journal BEFORE INSERT ON Ledr_Data WHEN NEW.Type = 7 "
            "BEGIN SELECT RAISE(ABORT, 'journal refused'); END");
    } else {
        db().exec(
            "CREATE FUNCTION refuse_journal() RETURNS trigger AS $$ BEGIN "
            "IF NEW.Type = 7 THEN RAISE EXCEPTION 'journal refused'; END IF; RETURN NEW; END $$ "
            "LANGUAGE plpgsql");
        db().exec(
            "CREATE TRIGGER refuse_journal BEFORE INSERT ON Ledr_Data "
            "FOR EACH ROW EXECUTE FUNCTION refuse_journal()");
    }
    QStringList told;
    const auto outcome =
        ledger::repostLedger(db(), 1, [&](int step, int steps, const QString& what) {
            told << QString("%1/%2 %3").arg(step).arg(steps).arg(what);
        });
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.contains("journal refused")) << outcome.error.toStdString();
    // The last step reported is 9, the journal step whose insert failed; no later step is
    // announced.
    EXPECT_EQ(told.last(), QString("9/%1 Journal vouchers").arg(ledger::repostingSteps().size()));
    EXPECT_EQ(ledgerRows(), before);
    // A transaction depth of 0 means the failed run did not leave a transaction open.
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(ledger::reposting_texts::failure(outcome.error),
              "Problem found " + outcome.error + " in Ledger Reposting\nReposting is canceled");
}

TEST_P(Reposting, TellsEveryStepInOrder) {
    QList<int> steps;
    int total = 0;
    // Runs on a company with no books at all, so every step is still reported even when it has
    // nothing to write.
    const auto outcome = ledger::repostLedger(db(), 1, [&](int step, int count, const QString&) {
        steps << step;
        total = count;
    });
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(total, ledger::repostingSteps().size());
    ASSERT_EQ(steps.size(), total);
    // Steps are numbered from 1 up to the total, in order and without gaps.
    for (int i = 0; i < total; ++i) EXPECT_EQ(steps[i], i + 1);
}

// The vouchers whose windows come later (consignment, account sale, sales and purchase
// returns) are rebuilt from their tables: rows written here straight into those tables.
TEST_P(Reposting, RebuildsConsignmentsAccountSalesAndReturnsBalanced) {
    const int consignor = test::sales::kConsignor;
    // Consignment 4 posts freight of 120 to account 3 and a claim of 45.50 to account 4, each as
    // two rows on its arrival date.
    db().exec(
        "INSERT INTO Consignment (Co_Code, Co_Year, Vch_No, Vch, Arrival_Date, Code_Ac, Cn_No, "
        "Cn_Date, Freight, Fr_Codeac, Claim, Cl_Codeac) VALUES (1, '04-05', 4, 'C4', "
        "'2004-06-02', ?, 'LR9', '2004-05-30', ?, 3, ?, 4)",
        {consignor, money("120").toVariant(), money("45.50").toVariant()});
    // Without an arrival date nothing is posted.
    db().exec(
        "INSERT INTO Consignment (Co_Code, Co_Year, Vch_No, Vch, Code_Ac, Freight, Fr_Codeac) "
        "VALUES (1, '04-05', 5, 'C5', ?, ?, 3)",
        {consignor, money("80").toVariant()});
    // The account sale AS1 of consignment 4 supplies the number and date its hand-entered lines
    // are posted under.
    db().exec(
        "INSERT INTO Con_Status (Co_Code, Co_Year, Vch_No, Vch, Ac_No, Ac_Date) "
        "VALUES (1, '04-05', 4, 'C4', 'AS1', '2004-09-15')");
    const struct {
        int sr;
        int account;
        const char* amount;
        const char* sign;
        const char* sign1;
    } lines[] = {{1, 3, "120", "L", "Y"},    // the consignment's own freight line: not again
                 {2, 14, "30.25", "L", ""},  // a deduction
                 {1001, 4, "10", "A", ""},   // an addition
                 {3, 14, "0", "L", ""}};     // nothing to post
    // NULLIF stores an empty Sign1 as NULL, so only the first line carries "Y".
    for (const auto& l : lines)
        db().exec(
            "INSERT INTO Con_Status_Detl (Co_Code, Co_Year, Vch_No, Sr_No, Code_Ac, Amount, Sign, "
            "Sign1) VALUES (1, '04-05', 4, ?, ?, ?, ?, NULLIF(?, ''))",
            {l.sr, l.account, money(l.amount).toVariant(), QString(l.sign), QString(l.sign1)});

    // A sales return with charges, a discount above them and a broker.
    db().exec(
        "INSERT INTO Sales_Return (Co_Code, Co_Year, Bill_No, Vch, Bill_Date, Code_Ac, Sl_Code, "
        "Chl_No, Chl_Date, Duedays, Net_Amt, Disc_Amt, Oth_Chg1, ST_Amt, Round_Off, BK_Code, "
        "Bk_Amt, Bk_Date, Tot_Amt) VALUES (1, '04-05', 1, 'SR1', '2004-10-05', 201, 17, 'CH-7', "
        "'2004-09-01', 30, ?, ?, ?, ?, ?, ?, ?, '2004-10-05', ?)",
        {money("1000").toVariant(), money("50").toVariant(), money("20").toVariant(),
         money("38.80").toVariant(), money("-0.80").toVariant(), test::sales::kBroker,
         money("12").toVariant(), money("1008").toVariant()});
    // A purchase return whose supplier row names its account (301).
    db().exec(
        "INSERT INTO Purchase_Return (Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, Chl_No, "
        "Duedays, Net_Amt, Tot_Amt) VALUES (1, '04-05', 1, 'PR1', '2004-11-11', 101, '0001', 15, "
        "?, ?)",
        {money("395").toVariant(), money("400").toVariant()});
    // The existing supplier row of the purchase return carries P_Code 301; reposting reads the
    // account for the "PR" row from it.
    db().exec(
        "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Vch, Vch_Date, Code_Ac, Amt, "
        "Sign, P_Code) VALUES (5, 1, '04-05', 1, 'PR1', '2004-11-11', 101, ?, -1, ?)",
        {money("400").toVariant(), kSecondPurchaseAccount});

    repost();
    // Every rebuilt voucher still balances, and no rebuilt amount is negative.
    EXPECT_EQ(voucherBalance(), Money());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Amt < 0"), 0);
    for (int type : {1, 2, 5, 6})
        EXPECT_EQ(
            Money::fromVariant(db().scalar(
                "SELECT CAST(SUM(Sign * Amt) AS BIGINT) FROM Ledr_Data WHERE Type = ?", {type})),
            Money())
            << type;
    // Freight and claim: two rows each, on the arrival date.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Type = 1 AND Vch_Date = '2004-06-02' "
                    "AND Bill_No = 'LR9'"),
              4);
    // Only the four rows of consignment 4 exist, so consignment 5 without an arrival date posted
    // nothing.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Type = 1"), 4);
    // The account sale's hand-entered lines, dated and numbered as the account sale.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Type = 2 AND Bill_No = 'AS1' AND "
                    "Vch_No = 4 AND Vch_Date = '2004-09-15'"),
              4);
    // Two lines post for the consignor: the deduction 30.25 with Sign -1 and the addition 10 with
    // Sign 1, giving -30.25 + 10 = -20.25; the "Y" line and the zero line post nothing.
    EXPECT_EQ(Money::fromVariant(db().scalar(
                  "SELECT CAST(SUM(Sign * Amt) AS BIGINT) FROM Ledr_Data WHERE Type = 2 AND "
                  "Code_Ac = ?",
                  {consignor})),
              money("-20.25"));
    // The return: party credit, broker debit, its parts on "SR" (debits) and "RC" (credits).
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Type = 6 AND Code_Ac = 201 AND Sign = 1 "
                    "AND Amt = ?",
                    {money("1008").toVariant()}),
              1);
    // The other parts of the return land on five rows keyed by kind, account, month and year.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Key IN ('SR0017102004', "
                    "'SR0009102004', 'RC0012102004', 'RC0002102004', 'RC0014102004')"),
              5);
    // The purchase return: the supplier's debit and the "PR" row of the account it named.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ledr_Data WHERE Type = 5 AND Key = 'PR0301112004' "
                    "AND Sign = 1 AND Amt = ?",
                    {money("400").toVariant()}),
              1);
    // count() returns the scalar as an integer, so this reads the P_Code of the return's rows,
    // which must be the account 301 named earlier.
    EXPECT_EQ(count("SELECT P_Code FROM Ledr_Data WHERE Type = 5 AND Vch_No = 1"),
              kSecondPurchaseAccount);
}

QUILL_ON_BOTH_ENGINES(Reposting);
