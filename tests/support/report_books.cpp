#include "support/report_books.h"

#include <gtest/gtest.h>

#include "app/companies.h"
#include "ledger/posting.h"
#include "masters/accounts.h"

namespace quill::test {

namespace {

void addAccount(data::Database& db, const app::LoginInfo& login, qint64 code, const QString& name,
                masters::AccountStatus status, qint64 mcode, qint64 type, const QString& city,
                data::Money opening) {
    masters::AccountEntry e;
    e.account.Code_Ac = code;
    e.account.Ac_Name = name;
    e.account.Gr_Code = 7;  // SUNDRY DEBTORS
    e.account.Status = status;
    e.account.Mcode = mcode;
    e.account.Ac_Type = type;
    e.account.City = city;
    e.Op_Bal = opening;
    e.Op_Sign = masters::OpeningSign::Debit;
    const masters::Outcome out = masters::saveAccount(db, login, masters::Mode::Add, e);
    ASSERT_TRUE(out.ok()) << out.message.toStdString();
}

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

    constexpr qint64 kSales = 17, kCash = 1, kDiscount = 12, kFreight = 3;
    for (int i = 0; i < mainRows; ++i) {
        const QDate date = b.Op_Date.addDays(4 * i);
        const Money amount = Money::fromRaw(10000000 + 370000 * i + 2500 * (i % 3));
        ledger::PostingRow r;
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
                r.Bill_No = QString(" %1 ").arg(70 + i);
                r.Bill_Date = date.addDays(-2);
                break;
        }
        ledger::insertPosting(db, r);
    }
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
    ledger::PostingRow otherCompany =
        row(b, ledger::kSales, 951, "S/951", branch, ReportBooks::kMain, ledger::kDebit,
            Money::fromInt(888), kSales, "Sales");
    otherCompany.Co_Code = b.Co_Code + 1;
    ledger::insertPosting(db, otherCompany);
    ledger::insertPosting(
        db, row(b, ledger::kSales, 952, "S/952", b.Cl_Date.addDays(1), ReportBooks::kMain,
                ledger::kDebit, Money::fromInt(777), kSales, "Sales"));
    return b;
}

}  // namespace quill::test
