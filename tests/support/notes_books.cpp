/*
 * Extends the report books with notes and fixed assets. After fillReportBooks with four main rows,
 * it adds an address for account 20 and inserts a BUILDINGS group. It saves the asset accounts
 * through masters::saveAccount and posts their openings straight into the ledger. Last come five
 * journals saved through vouchers::saveJournal. Those journals take consecutive numbers from
 * nextJournalNumber, so their call order fixes the numbers 0001 to 0005.
 */
#include "support/notes_books.h"

#include <gtest/gtest.h>

#include "app/login_info.h"
#include "ledger/posting.h"
#include "masters/accounts.h"
#include "vouchers/journal.h"

namespace quill::test {

namespace {

using data::Money;

// One journal row. The amount text must parse, because the optional returned by Money::parse is
// dereferenced.
vouchers::JournalRow row(qint64 account, const char* amount, const QString& desc,
                         const QString& desc1 = QString()) {
    vouchers::JournalRow r;
    r.Code_Ac = account;
    r.Vch_Amt = *Money::parse(QLatin1String(amount));
    r.Vch_Desc = desc;
    r.Vch_Desc1 = desc1;
    return r;
}

}  // namespace

ReportBooks fillNotesBooks(data::Database& db) {
    // The four main rows come first, so account 20's ledger starts the same as in the plain report
    // books.
    ReportBooks books = fillReportBooks(db, 4);
    app::LoginInfo login;
    login.Uid = app::LoginInfo::kAdministratorUid;
    login.Usr_Name = app::LoginInfo::kAdministratorName;
    login.Co_Code = books.Co_Code;
    login.Co_Year = books.Co_Year;
    login.Op_Date = books.Op_Date;
    login.Cl_Date = books.Cl_Date;

    db.exec(
        "UPDATE Acct_Mast SET Add1 = '12 HILL CART ROAD', Add2 = 'NEAR TOWN STATION', "
        "Pin = 734001 WHERE Code_Ac = 20");
    db.exec(
        "INSERT INTO Bsgr_Mast (Gr_Code, Gr_Name, Gr_Type, Gr_Under, Schedule, Schedule_No, "
        "Gr_Detail) VALUES (18, 'BUILDINGS', 2, 18, 1, '', 0)");
    // Every asset account gets Ac_Type 9, and the rate text (for example "2.5") becomes Dep_Prc.
    auto account = [&](qint64 code, const char* name, qint64 group, const char* rate) {
        masters::AccountEntry e;
        e.account.Code_Ac = code;
        e.account.Ac_Name = QLatin1String(name);
        e.account.Gr_Code = group;
        e.account.Ac_Type = 9;
        e.account.Dep_Prc = *Money::parse(QLatin1String(rate));
        const masters::Outcome out = masters::saveAccount(db, login, masters::Mode::Add, e);
        EXPECT_TRUE(out.ok()) << out.message.toStdString();
    };
    account(40, "FURNITURE AND FIXTURES", 8, "10");
    account(41, "MOTOR VEHICLE", 8, "15");
    account(42, "OFFICE BUILDING", 18, "2.5");
    account(43, "COMPUTERS", 8, "40");
    account(45, "DEPRECIATION", 14, "0");

    // Posts one ledger row directly, always on the debit side. Only opening rows get the "Opening
    // Balance" description.
    auto posting = [&](int type, const QDate& date, qint64 code, const char* amount, qint64 other) {
        ledger::PostingRow r;
        r.Type = type;
        r.Co_Code = books.Co_Code;
        r.Co_Year = books.Co_Year;
        r.Vch_Date = date;
        r.Code_Ac = code;
        r.Description = type == ledger::kOpeningBalance ? "Opening Balance" : "";
        r.Amt = *Money::parse(QLatin1String(amount));
        r.Sign = ledger::kDebit;
        r.P_Code = other;
        ledger::insertPosting(db, r);
    };
    // Openings are dated the day before the year starts, as the report books date theirs.
    const QDate opening = books.Op_Date.addDays(-1);
    posting(ledger::kOpeningBalance, opening, 40, "50000", 0);
    posting(ledger::kOpeningBalance, opening, 41, "80000", 0);
    posting(ledger::kOpeningBalance, opening, 42, "123456.78", 0);

    auto journal = [&](qint64 header, const char* sign, const QDate& date,
                       std::vector<vouchers::JournalRow> rows) {
        vouchers::JournalVoucher v;
        v.Co_Code = books.Co_Code;
        v.Co_Year = books.Co_Year;
        v.Vch_Date = date;
        v.Code = header;
        v.Sign = QLatin1String(sign);
        v.Vch = vouchers::nextJournalNumber(db, books.Co_Code, books.Co_Year);
        v.rows = std::move(rows);
        const auto saved = vouchers::saveJournal(db, login, v, vouchers::JournalMode::Add);
        EXPECT_TRUE(saved.ok()) << saved.error->message.toStdString();
    };
    // Header 20 with sign C and rows 12 and 17 becomes credit note 0001, for 1250.50 + 300.00 =
    // 1550.50.
    journal(20, "C", QDate(2003, 6, 5),
            {row(12, "1250.50", "Rate difference on bill S/104", "Lot AR/101"),
             row(17, "300", "Short weight allowed")});
    journal(22, "D", QDate(2003, 6, 9), {row(11, "400", "Delivery charges")});
    // These three asset journals become 0003 to 0005, in this order.
    journal(22, "C", QDate(2003, 7, 1), {row(40, "20000", "Office tables")});
    journal(40, "C", QDate(2003, 9, 15), {row(1, "5000", "Old almirah sold")});
    journal(41, "C", QDate(2004, 3, 31), {row(45, "12000", "Depreciation 15%")});
    // After the year: no statement of this year shows it.
    posting(7, QDate(2004, 4, 2), 40, "999", 22);
    return books;
}

}  // namespace quill::test
