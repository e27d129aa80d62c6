/*
 * Builds the report books and the money books that sit on them. fillReportBooks saves the company
 * and its three parties through the normal saves, then writes the opening row and the ledger rows
 * straight through ledger::insertPosting. Those rows follow a four-way pattern for the main party,
 * add a few branch rows, and add three rows that reports of account 20 must leave out.
 * fillMoneyBooks runs afterwards on the same ReportBooks. It adds two banks and a charges account,
 * then saves cash, bank and journal vouchers whose numbers come from the next-number functions and
 * so follow call order.
 */
#include "support/report_books.h"

#include <gtest/gtest.h>

#include "app/companies.h"
#include "ledger/posting.h"
#include "masters/accounts.h"
#include "vouchers/cash_bank.h"
#include "vouchers/journal.h"

namespace quill::test {

namespace {

// Saves a party through masters::saveAccount in Add mode, always with a debit opening sign.
// Because the helper returns void, ASSERT_TRUE can be used, and a failure ends only this helper.
void addAccount(data::Database& db, const app::LoginInfo& login, qint64 code, const QString& name,
                masters::AccountStatus status, qint64 mcode, qint64 type, const QString& city,
                data::Money opening, int group = 7) {
    masters::AccountEntry e;
    e.account.Code_Ac = code;
    e.account.Ac_Name = name;
    e.account.Gr_Code = group;  // 7 SUNDRY DEBTORS unless told
    e.account.Status = status;
    e.account.Mcode = mcode;
    e.account.Ac_Type = type;
    e.account.City = city;
    e.Op_Bal = opening;
    e.Op_Sign = masters::OpeningSign::Debit;
    const masters::Outcome out = masters::saveAccount(db, login, masters::Mode::Add, e);
    ASSERT_TRUE(out.ok()) << out.message.toStdString();
}

// Fills the fields every posting needs. Callers set Bill_No, Bill_Date and Description1 afterwards
// where they want them.
ledger::PostingRow row(const ReportBooks& b, int type, qint64 serial, const QString& vch,
                       const QDate& date, qint64 account, int sign, data::Money amt, qint64 other,
                       const QString& description) {
    ledger::PostingRow r;
    r.Type = type;
    r.Co_Code = b.Co_Code;
    r.Co_Year = b.Co_Year;
    r.Vch_No = serial;
    r.Vch = vch;
    r.Vch_Date = date;
    r.Code_Ac = account;
    r.Description = description;
    r.Amt = amt;
    r.Sign = sign;
    r.P_Code = other;
    return r;
}

}  // namespace

ReportBooks fillReportBooks(data::Database& db, int mainRows) {
    ReportBooks b;
    app::LoginInfo admin;
    admin.Uid = app::LoginInfo::kAdministratorUid;
    admin.Usr_Name = app::LoginInfo::kAdministratorName;
    app::Company c;
    c.Co_Name = "PLOVER TEA TRADERS";
    c.Co_Add1 = "14 MISSION ROW";
    c.Co_Add2 = "KOLKATA 700001";
    c.Fifo = "Y";
    c.Op_Date = b.Op_Date;
    c.Cl_Date = b.Cl_Date;
    const auto error = app::saveCompany(db, app::CompanyMode::Add, c, admin);
    EXPECT_FALSE(error.has_value()) << (error ? error->message.toStdString() : "");
    // The company save fills Co_Code and Co_Year. They are copied to the books and to admin before
    // any account is saved, because the saves below run under that login.
    b.Co_Code = c.Co_Code;
    b.Co_Year = c.Co_Year;
    admin.Co_Code = c.Co_Code;
    admin.Co_Year = c.Co_Year;
    admin.Op_Date = c.Op_Date;
    admin.Cl_Date = c.Cl_Date;

    using data::Money;
    addAccount(db, admin, ReportBooks::kMain, "SHREE TEA HOUSE", masters::AccountStatus::Main, 0, 2,
               "SILIGURI", Money());
    addAccount(db, admin, ReportBooks::kBranch, "SHREE TEA HOUSE BRANCH",
               masters::AccountStatus::Sub, ReportBooks::kMain, 2, "JALPAIGURI", Money());
    addAccount(db, admin, ReportBooks::kOther, "HILL VIEW ESTATES", masters::AccountStatus::Main, 0,
               3, "DARJEELING", Money());

    // The opening balance, as the account master posts it for a company that carries them.
    ledger::PostingRow opening =
        row(b, ledger::kOpeningBalance, 0, "", b.Op_Date.addDays(-1), ReportBooks::kMain,
            ledger::kDebit, Money::fromInt(15000), 0, "Opening Balance");
    ledger::insertPosting(db, opening);

    // Contra accounts for the generated rows, kept in P_Code.
    constexpr qint64 kSales = 17, kCash = 1, kDiscount = 12, kFreight = 3;
    for (int i = 0; i < mainRows; ++i) {
        // Rows fall every 4 days from the opening date. In raw units the amount is 10000000 +
        // 370000 i + 2500 (i mod 3), so i = 0 to 3 gives 10000000, 10372500, 10745000 and
        // 11110000.
        const QDate date = b.Op_Date.addDays(4 * i);
        const Money amount = Money::fromRaw(10000000 + 370000 * i + 2500 * (i % 3));
        ledger::PostingRow r;
        // The type rotates with i mod 4, so four rows give one of each. They are S/100 (debit,
        // bill D/500), C/201 (credit, amount less 400), J/302 (credit 152, against bill S/100) and
        // CN/403 (debit 75, bill " 73 ").
        switch (i % 4) {
            case 0:  // a sales bill
                r = row(b, ledger::kSales, 100 + i, QString("S/%1").arg(100 + i), date,
                        ReportBooks::kMain, ledger::kDebit, amount, kSales, "Sales");
                r.Bill_No = QString("D/%1").arg(500 + i);
                r.Bill_Date = date;
                break;
            case 1:  // cash received
                r = row(b, ledger::kCashBank, 200 + i, QString("C/%1").arg(200 + i), date,
                        ReportBooks::kMain, ledger::kCredit, amount - Money::fromInt(400), kCash,
                        "Received with thanks");
                break;
            case 2:  // a journal: discount allowed
                r = row(b, ledger::kJournal, 300 + i, QString("J/%1").arg(300 + i), date,
                        ReportBooks::kMain, ledger::kCredit, Money::fromInt(150 + i), kDiscount,
                        "Discount allowed");
                r.Description1 = QString("Against bill S/%1").arg(98 + i);
                break;
            default:  // consignment freight
                r = row(b, ledger::kConsignment, 400 + i, QString("CN/%1").arg(400 + i), date,
                        ReportBooks::kMain, ledger::kDebit, Money::fromInt(75), kFreight,
                        "Freight");
                // Bill_No keeps its surrounding spaces, and Bill_Date falls two days before the
                // row. The sales rows instead use the row's own date as the bill date.
                r.Bill_No = QString(" %1 ").arg(70 + i);
                r.Bill_Date = date.addDays(-2);
                break;
        }
        ledger::insertPosting(db, r);
    }
    // Branch rows start 45 days after the opening date and follow 30, 60 and 200 days after that.
    // The journal has no contra account.
    const QDate branch = b.Op_Date.addDays(45);
    ledger::insertPosting(db, row(b, ledger::kSales, 900, "S/900", branch, ReportBooks::kBranch,
                                  ledger::kDebit, Money::fromInt(42000), kSales, "Sales"));
    ledger::insertPosting(
        db, row(b, ledger::kSales, 901, "S/901", branch.addDays(30), ReportBooks::kBranch,
                ledger::kDebit, Money::fromRaw(185025000), kSales, "Sales"));
    ledger::insertPosting(
        db, row(b, ledger::kCashBank, 902, "C/902", branch.addDays(60), ReportBooks::kBranch,
                ledger::kCredit, Money::fromInt(42000), kCash, "Received"));
    ledger::insertPosting(
        db, row(b, ledger::kJournal, 903, "J/903", branch.addDays(200), ReportBooks::kBranch,
                ledger::kCredit, Money::fromInt(25), 0, "Rate difference"));
    // Rows that a report of account 20 must not show.
    ledger::insertPosting(db, row(b, ledger::kSales, 950, "S/950", branch, ReportBooks::kOther,
                                  ledger::kDebit, Money::fromInt(999), kSales, "Sales"));
    // Same party, type and date as a real sale, but with Co_Code one above the books' company.
    ledger::PostingRow otherCompany =
        row(b, ledger::kSales, 951, "S/951", branch, ReportBooks::kMain, ledger::kDebit,
            Money::fromInt(888), kSales, "Sales");
    otherCompany.Co_Code = b.Co_Code + 1;
    ledger::insertPosting(db, otherCompany);
    // Dated one day after the closing date, so it falls outside the year.
    ledger::insertPosting(
        db, row(b, ledger::kSales, 952, "S/952", b.Cl_Date.addDays(1), ReportBooks::kMain,
                ledger::kDebit, Money::fromInt(777), kSales, "Sales"));
    return b;
}

namespace {

// An administrator login for the books' company, rebuilt for each save because only ReportBooks is
// passed around.
app::LoginInfo adminOf(const ReportBooks& b) {
    app::LoginInfo admin;
    admin.Uid = app::LoginInfo::kAdministratorUid;
    admin.Usr_Name = app::LoginInfo::kAdministratorName;
    admin.Co_Code = b.Co_Code;
    admin.Co_Year = b.Co_Year;
    admin.Op_Date = b.Op_Date;
    admin.Cl_Date = b.Cl_Date;
    return admin;
}

vouchers::CashBankRow moneyRow(qint64 account, data::Money amount, const QString& chq,
                               const QString& desc, const QString& desc1 = QString()) {
    vouchers::CashBankRow r;
    r.Code_Ac = account;
    r.Vch_Amt = amount;
    r.Chq_No = chq;
    r.Vch_Desc = desc;
    r.Vch_Desc1 = desc1;
    return r;
}

// The number is taken from the series for this book and sign just before saving, so vouchers of
// the same book and sign are numbered in call order.
void saveMoney(data::Database& db, const ReportBooks& b, const QString& book, const QString& sign,
               qint64 bookAccount, const QDate& date, std::vector<vouchers::CashBankRow> rows) {
    vouchers::CashBankVoucher v;
    v.Co_Code = b.Co_Code;
    v.Co_Year = b.Co_Year;
    v.Type = book;
    v.Sign = sign;
    v.Vch_Date = date;
    v.Cb_Code = bookAccount;
    v.Vch = vouchers::nextCashBankNumber(db, b.Co_Code, b.Co_Year, book, sign);
    v.rows = std::move(rows);
    const auto saved = vouchers::saveCashBank(db, adminOf(b), v, vouchers::CashBankMode::Add);
    ASSERT_TRUE(saved.ok()) << saved.error->message.toStdString();
}

// Numbered from the journal series. header goes into Code, and sign is "C" or "D" as the two calls
// use it.
void saveJournalVoucher(data::Database& db, const ReportBooks& b, qint64 header,
                        const QString& sign, const QDate& date,
                        std::vector<vouchers::JournalRow> rows) {
    vouchers::JournalVoucher v;
    v.Co_Code = b.Co_Code;
    v.Co_Year = b.Co_Year;
    v.Vch_Date = date;
    v.Code = header;
    v.Sign = sign;
    v.Vch = vouchers::nextJournalNumber(db, b.Co_Code, b.Co_Year);
    v.rows = std::move(rows);
    const auto saved = vouchers::saveJournal(db, adminOf(b), v, vouchers::JournalMode::Add);
    ASSERT_TRUE(saved.ok()) << saved.error->message.toStdString();
}

}  // namespace

void fillMoneyBooks(data::Database& db, const ReportBooks& b) {
    using data::Money;
    using namespace vouchers;
    const app::LoginInfo admin = adminOf(b);
    // Both banks get group 2 and Ac_Type 6; their openings are added below, not through the save.
    addAccount(db, admin, MoneyBooks::kBank, "STATE BANK OF INDIA", masters::AccountStatus::Main, 0,
               6, "KOLKATA", Money(), 2);
    addAccount(db, admin, MoneyBooks::kBank2, "UCO BANK", masters::AccountStatus::Main, 0, 6,
               "SILIGURI", Money(), 2);
    // The banks' opening balances (debit), as the account master keeps them for a company
    // that carries them: the company's opening entry and the ledger's opening row.
    for (const auto& [code, amount] :
         {std::pair{MoneyBooks::kBank, 50000}, std::pair{MoneyBooks::kBank2, 20000}}) {
        // Each bank's opening is written twice. It goes into Acct_Opbl with sign '1' and the Money
        // raw value, and into the ledger as a debit opening row dated the day before the year.
        db.exec(
            "INSERT INTO Acct_Opbl (Gr_Code, Op_Bal, Op_Sign, Co_Code, Code_Ac) "
            "VALUES (2, ?, '1', ?, ?)",
            {qint64(Money::fromInt(amount).raw()), b.Co_Code, code});
        ledger::PostingRow opening =
            row(b, ledger::kOpeningBalance, 0, "", b.Op_Date.addDays(-1), code, ledger::kDebit,
                Money::fromInt(amount), 0, "Opening Balance");
        ledger::insertPosting(db, opening);
    }
    addAccount(db, admin, MoneyBooks::kCharges, "BANK CHARGES", masters::AccountStatus::Main, 0, 9,
               "", Money(), 14);
    const qint64 bank = MoneyBooks::kBank;
    saveMoney(db, b, kBankBook, kReceipt, bank, QDate(2003, 4, 5),
              {moneyRow(ReportBooks::kMain, Money::fromInt(25000), "123456", "Against bill S/100"),
               moneyRow(ReportBooks::kBranch, Money::fromRaw(50005000), "123457", "On account")});
    // The seven payment rows alternate between kOther (even i) and account 3 (odd i). They carry
    // cheques 400100 to 400106 and raw amounts 10000000 (i + 1) + 2500, and only the fourth row (i
    // = 3) has a second narration.
    std::vector<CashBankRow> seven;
    for (int i = 0; i < 7; ++i)
        seven.push_back(moneyRow(i % 2 ? 3 : ReportBooks::kOther,
                                 Money::fromRaw(10000000 * (i + 1) + 2500),
                                 QString::number(400100 + i), QString("Payment %1").arg(i + 1),
                                 i == 3 ? QString("Lot 12 and 13") : QString()));
    saveMoney(db, b, kBankBook, kPayment, bank, QDate(2003, 4, 10), seven);
    // A cash receipt whose row is the bank, moving 8000.00 from the bank to cash.
    saveMoney(db, b, kCashBook, kReceipt, MoneyBooks::kCash, QDate(2003, 4, 15),
              {moneyRow(bank, Money::fromInt(8000), "", "Self cheque 400120")});
    saveMoney(db, b, kCashBook, kPayment, MoneyBooks::kCash, QDate(2003, 4, 16),
              {moneyRow(3, Money::fromInt(750), "", "Freight to godown"),
               moneyRow(14, Money::fromInt(1200), "", "Brokerage April")});
    JournalRow charge;
    charge.Code_Ac = MoneyBooks::kCharges;
    charge.Vch_Amt = Money::fromInt(150);
    charge.Vch_Desc = "Bank charges for April";
    // A journal headed by the bank with sign C and the charges account as its row, for 150.00.
    saveJournalVoucher(db, b, bank, "C", QDate(2003, 4, 28), {charge});
    // A payment from the second bank's book into the first bank, for 10000.00.
    saveMoney(db, b, kBankBook, kPayment, MoneyBooks::kBank2, QDate(2003, 5, 2),
              {moneyRow(bank, Money::fromInt(10000), "900001", "Transfer to SBI")});
    JournalRow returned;
    returned.Code_Ac = bank;
    returned.Vch_Amt = Money::fromInt(2500);
    returned.Vch_Desc = "Cheque 400101 returned";
    // A journal headed by kOther with sign D and the bank as its row, for 2500.00.
    saveJournalVoucher(db, b, ReportBooks::kOther, "D", QDate(2003, 5, 12), {returned});
    saveMoney(db, b, kBankBook, kPayment, bank, QDate(2003, 5, 20),
              {moneyRow(ReportBooks::kOther, Money::fromInt(12000), "400108", "Advance")});
    // The last bank receipt, 18000.00 from the main party, is the final voucher of the money
    // books.
    saveMoney(
        db, b, kBankBook, kReceipt, bank, QDate(2003, 5, 25),
        {moneyRow(ReportBooks::kMain, Money::fromInt(18000), "223344", "Against bill S/104")});
}

}  // namespace quill::test
