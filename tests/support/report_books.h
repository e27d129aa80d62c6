#pragma once

#include <QDate>

#include "data/database.h"

namespace quill::test {

// A small set of books for the report tests: company 1 "PLOVER TEA TRADERS", year 03-04
// (01-04-2003 to 31-03-2004), and the ledger of a sales party with a branch:
//  20 SHREE TEA HOUSE, SILIGURI (main, opening balance 15000.00 Dr) with `mainRows` rows
//     from 01-04-2003 on, one every four days: sales, receipts, journals, consignment freight;
//  21 SHREE TEA HOUSE BRANCH, JALPAIGURI (sub of 20) with four rows;
//  22 HILL VIEW ESTATES (another main account), and rows that no report of 20 may show:
//     company 2, and a date after the year.
struct ReportBooks {
    int Co_Code = 1;
    QString Co_Year = QStringLiteral("03-04");
    QDate Op_Date{2003, 4, 1};
    QDate Cl_Date{2004, 3, 31};
    static constexpr qint64 kMain = 20;
    static constexpr qint64 kBranch = 21;
    static constexpr qint64 kOther = 22;
};
ReportBooks fillReportBooks(data::Database& db, int mainRows = 70);

// Bank, cash and journal vouchers of April and May 2003 on those books, saved as the voucher
// windows save them (rows in Tran_Data and Trnj_Data and their postings):
//  30 STATE BANK OF INDIA (bank, opening 50000.00 Dr), 31 UCO BANK (bank, opening 20000.00 Dr),
//  32 BANK CHARGES, and the cash account 1. Bank 30: two receipts from 20 and 21, a payment of
//  seven rows (two printed pages) and one of one row, a cheque drawn for cash (a cash receipt
//  with bank 30 as the party), a transfer from UCO BANK (its payment to 30), a journal
//  charging it (header 30, credit) and a cheque returned (a journal debiting 22 with row 30).
//  Cash: a payment of two rows.
struct MoneyBooks {
    static constexpr qint64 kBank = 30;
    static constexpr qint64 kBank2 = 31;
    static constexpr qint64 kCharges = 32;
    static constexpr qint64 kCash = 1;
};
void fillMoneyBooks(data::Database& db, const ReportBooks& books);

}  // namespace quill::test
