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

}  // namespace quill::test
