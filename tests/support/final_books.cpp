/*
 * Builds a company for the final statement tests. fillFinalBooks saves the company and its
 * accounts through the application's own save calls and adds two schedule groups by SQL. It then
 * posts opening balances and the year's vouchers, each as a matching debit and credit posting.
 * addSecondFinalYear takes the books of the first call: it adds a lot, opens the next year, runs
 * the year end and a balance sheet on the first year, and posts four vouchers into the new year.
 */
#include "support/final_books.h"

#include <gtest/gtest.h>

#include "app/companies.h"
#include "ledger/posting.h"
#include "masters/accounts.h"
#include "reports/final_statements.h"
#include "reports/report_run.h"
#include "yearend/year_end.h"

namespace quill::test {

namespace {

// The login carries whatever company, year and dates b holds at the time of the call.
app::LoginInfo adminOf(const FinalBooks& b) {
    app::LoginInfo admin;
    admin.Uid = app::LoginInfo::kAdministratorUid;
    admin.Usr_Name = app::LoginInfo::kAdministratorName;
    admin.Co_Code = b.Co_Code;
    admin.Co_Year = b.Co_Year;
    admin.Op_Date = b.Op_Date;
    admin.Cl_Date = b.Cl_Date;
    return admin;
}

}  // namespace

// Saves a main account of type 9 in Add mode. A failed ASSERT leaves only this helper, and the
// caller goes on.
void addFinalAccount(data::Database& db, const FinalBooks& b, qint64 code, const QString& name,
                     qint64 group) {
    masters::AccountEntry e;
    e.account.Code_Ac = code;
    e.account.Ac_Name = name;
    e.account.Gr_Code = group;
    e.account.Status = masters::AccountStatus::Main;
    e.account.Ac_Type = 9;  // OTHERS
    const masters::Outcome out = masters::saveAccount(db, adminOf(b), masters::Mode::Add, e);
    ASSERT_TRUE(out.ok()) << out.message.toStdString();
}

FinalBooks fillFinalBooks(data::Database& db) {
    FinalBooks b;
    app::Company c;
    c.Co_Name = "PLOVER TEA TRADERS";
    c.Co_Add1 = "14 MISSION ROW";
    c.Co_Add2 = "KOLKATA 700001";
    c.Fifo = "Y";
    c.Op_Date = b.Op_Date;
    c.Cl_Date = b.Cl_Date;
    // The company code and year are taken from c after the save.
    const auto error = app::saveCompany(db, app::CompanyMode::Add, c, adminOf(b));
    EXPECT_FALSE(error.has_value()) << (error ? error->message.toStdString() : "");
    b.Co_Code = c.Co_Code;
    b.Co_Year = c.Co_Year;

    // Two groups shown as one line each, under schedules A and B.
    db.exec(
        "INSERT INTO Bsgr_Mast (Gr_Code, Gr_Name, Gr_Type, Gr_Under, Schedule, Schedule_No, "
        "Gr_Detail) VALUES (20, 'ADMINISTRATIVE EXPENSES', 6, 20, 0, 'A', 2), "
        "(21, 'LOANS FROM FRIENDS', 1, 21, 0, 'B', 1)");
    addFinalAccount(db, b, FinalBooks::kPartnerA, "RAM PRASAD CAPITAL", 3);
    addFinalAccount(db, b, FinalBooks::kPartnerB, "SHYAM LAL CAPITAL", 3);
    addFinalAccount(db, b, FinalBooks::kBuyer, "TEA BUYERS LTD", 7);
    addFinalAccount(db, b, FinalBooks::kSupplier, "ESTATE SUPPLIERS", 5);
    addFinalAccount(db, b, FinalBooks::kBank, "STATE BANK", 2);
    addFinalAccount(db, b, FinalBooks::kRent, "OFFICE RENT", 14);
    addFinalAccount(db, b, FinalBooks::kInterest, "INTEREST RECEIVED", 13);
    addFinalAccount(db, b, FinalBooks::kFurniture, "FURNITURE", 8);
    addFinalAccount(db, b, FinalBooks::kTelephone, "TELEPHONE", 20);
    addFinalAccount(db, b, FinalBooks::kLoan, "GOPAL DAS LOAN", 21);

    using data::Money;
    // Accounts 1, 3, 4, 16 and 17 are used without being created here.
    constexpr qint64 kCash = 1, kFreight = 3, kClaim = 4, kPurchase = 16, kSales = 17;
    int serial = 0;
    // One voucher: `amount` from `credit` to `debit`.
    auto post = [&](int type, const QDate& date, qint64 debit, qint64 credit, Money amount,
                    const QString& text) {
        ++serial;
        ledger::PostingRow r;
        r.Type = type;
        r.Co_Code = b.Co_Code;
        r.Co_Year = b.Co_Year;
        // Opening balance rows get serial 0 and no Vch, yet the counter still moves. The three
        // opening posts use up 1 to 3, so the purchase of 5 April is V/4 with serial 4.
        r.Vch_No = type == ledger::kOpeningBalance ? 0 : serial;
        r.Vch = type == ledger::kOpeningBalance ? QString() : QString("V/%1").arg(serial);
        r.Vch_Date = date;
        r.Description = text;
        r.Amt = amount;
        // The debit row names the credit account in P_Code and the credit row the reverse. Both
        // rows carry the same amount, so each voucher nets to zero.
        r.Code_Ac = debit;
        r.Sign = ledger::kDebit;
        r.P_Code = credit;
        ledger::insertPosting(db, r);
        r.Code_Ac = credit;
        r.Sign = ledger::kCredit;
        r.P_Code = debit;
        ledger::insertPosting(db, r);
    };
    // Opening balances are dated one day before the opening date.
    const QDate before = b.Op_Date.addDays(-1);
    post(ledger::kOpeningBalance, before, kCash, FinalBooks::kPartnerA, Money::fromInt(20000),
         "Opening Balance");
    post(ledger::kOpeningBalance, before, FinalBooks::kBank, FinalBooks::kPartnerA,
         Money::fromInt(30000), "Opening Balance");
    post(ledger::kOpeningBalance, before, FinalBooks::kBank, FinalBooks::kPartnerB,
         Money::fromInt(30000), "Opening Balance");
    auto d = [&](int month, int day) { return QDate(2003, month, day); };
    post(ledger::kPurchase, d(4, 5), kPurchase, FinalBooks::kSupplier, Money::fromInt(40000),
         "Purchase");
    post(ledger::kSales, d(4, 20), FinalBooks::kBuyer, kSales, Money::fromInt(65000), "Sales");
    post(ledger::kCashBank, d(4, 22), kFreight, kCash, Money::fromInt(1500), "Freight paid");
    post(ledger::kJournal, d(4, 28), FinalBooks::kBuyer, kClaim, Money::fromInt(500), "Claim");
    post(ledger::kCashBank, d(5, 3), FinalBooks::kBank, FinalBooks::kBuyer, Money::fromInt(50000),
         "Received");
    post(ledger::kCashBank, d(5, 10), FinalBooks::kSupplier, FinalBooks::kBank,
         Money::fromInt(30000), "Paid");
    post(ledger::kCashBank, d(5, 15), FinalBooks::kRent, FinalBooks::kBank, Money::fromInt(6000),
         "Rent for April and May");
    post(ledger::kCashBank, d(5, 20), FinalBooks::kBank, FinalBooks::kInterest,
         Money::fromRaw(7505000), "Interest on deposit");
    post(ledger::kCashBank, d(5, 25), FinalBooks::kTelephone, kCash, Money::fromRaw(12342500),
         "Telephone bills");
    post(ledger::kCashBank, d(5, 28), FinalBooks::kFurniture, FinalBooks::kBank,
         Money::fromInt(12000), "Office furniture");
    post(ledger::kCashBank, d(5, 30), FinalBooks::kBank, FinalBooks::kLoan, Money::fromInt(10000),
         "Loan received");
    return b;
}

FinalBooks addSecondFinalYear(data::Database& db, const FinalBooks& first) {
    using data::Money;
    // Gives the year end stock to value: lot 1 with 12 opening chests, Per_Chest 25 and every rate
    // 55.
    db.exec(
        "INSERT INTO Item_Mast (Co_Code, Code_It, It_Code, Invoice, Per_Chest, PCo_Year, PVch_No, "
        "PVch_Date, Rate, Eff_Rate, Eff_Srate, Op_Chest, OP_Short, Flag, Category) VALUES (?, 1, "
        "'LOT1', 'INV1', ?, ?, 0, ?, ?, ?, ?, 12, 0, 0, 1)",
        {first.Co_Code, Money::fromInt(25).toVariant(), first.Co_Year,
         data::dateValue(QDate(2003, 5, 1)), Money::fromInt(55).toVariant(),
         Money::fromInt(55).toVariant(), Money::fromInt(55).toVariant()});
    FinalBooks b = first;
    // The copy keeps company code and accounts and moves to the following year's dates.
    b.Op_Date = QDate(2004, 4, 1);
    b.Cl_Date = QDate(2005, 3, 31);
    app::Company next;
    next.Op_Date = b.Op_Date;
    next.Cl_Date = b.Cl_Date;
    const auto refused = app::saveCompany(db, app::CompanyMode::Year, next, adminOf(first));
    EXPECT_FALSE(refused.has_value()) << (refused ? refused->message.toStdString() : "");
    // The year text is computed from the new dates with yearText rather than read back from the
    // save.
    b.Co_Year = app::yearText(b.Op_Date, b.Cl_Date);
    // The year end runs on the first year after the next year exists, so it has a year to write
    // the opening voucher into.
    const auto ended =
        yearend::runYearEnd(db, first.Co_Code, first.Co_Year, vouchers::StockRate::Effective);
    EXPECT_TRUE(ended.ok) << ended.error.toStdString();

    // A balance sheet of the first year at its closing date, splitting between the partners 60 and
    // 40. The run must succeed.
    reports::ReportRequest r;
    r.code = "BLSHT";
    r.Co_Code = first.Co_Code;
    r.Co_Year = first.Co_Year;
    r.fromDate = r.toDate = first.Cl_Date;
    r.statements.shares = {{FinalBooks::kPartnerA, Money::fromInt(60)},
                           {FinalBooks::kPartnerB, Money::fromInt(40)}};
    const auto run = reports::runBalanceSheet(db, r);
    EXPECT_TRUE(run.ok()) << run.refusal.message.toStdString();

    constexpr qint64 kPurchase = 16, kSales = 17;
    // Starting at 100 numbers these vouchers V/101 to V/104.
    int serial = 100;
    // Unlike the first year's helper, this one has no opening balance case: every voucher gets a
    // serial and a number.
    auto post = [&](int type, const QDate& date, qint64 debit, qint64 credit, Money amount,
                    const QString& text) {
        ++serial;
        ledger::PostingRow p;
        p.Type = type;
        p.Co_Code = b.Co_Code;
        p.Co_Year = b.Co_Year;
        p.Vch_No = serial;
        p.Vch = QString("V/%1").arg(serial);
        p.Vch_Date = date;
        p.Description = text;
        p.Amt = amount;
        p.Code_Ac = debit;
        p.Sign = ledger::kDebit;
        p.P_Code = credit;
        ledger::insertPosting(db, p);
        p.Code_Ac = credit;
        p.Sign = ledger::kCredit;
        p.P_Code = debit;
        ledger::insertPosting(db, p);
    };
    post(ledger::kPurchase, QDate(2004, 5, 6), kPurchase, FinalBooks::kSupplier,
         Money::fromInt(30000), "Purchase");
    post(ledger::kSales, QDate(2004, 6, 10), FinalBooks::kBuyer, kSales, Money::fromInt(48000),
         "Sales");
    post(ledger::kCashBank, QDate(2004, 8, 1), FinalBooks::kRent, FinalBooks::kBank,
         Money::fromInt(6000), "Rent");
    post(ledger::kCashBank, QDate(2004, 9, 15), FinalBooks::kBank, FinalBooks::kBuyer,
         Money::fromInt(40000), "Received");
    return b;
}

}  // namespace quill::test
