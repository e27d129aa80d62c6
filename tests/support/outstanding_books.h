#pragma once

#include <QDate>
#include <QString>

#include "data/database.h"

namespace quill::test {

// Books for the outstanding, credit-limit, confirmation and interest tests, worked by hand.
// Year 03-04 (01-04-2003 to 31-03-2004); company 1 "PLOVER TEA TRADERS" (FIFO, with a second
// year 04-05 in Comp_Mast), company 2 "ALDER TEA COMPANY" (FIFO), company 3 "CEDAR TEA
// AGENCY" (no FIFO; the interest accounts).
//
// Company 1, party 30 ASHA TEA CO (limit 10000.00, due days 30):
//   opening bills #11 10-02-2003 1500.00 (30 days, broker 40), #12 05-03-2003 2000.00 (30
//   days, no broker), the opening row 3500.00 Dr;
//   sales S/1 10-04-2003 5000.00 (30 days, broker 40), S/2 15-05-2003 3000.00 (15 days, no
//   broker), S/3 20-06-2003 4000.00 (45 days, broker 40);
//   cash C/1 20-04-2003 2500.00, bank B/1 20-05-2003 3000.00, journal J/1 01-06-2003 500.00,
//   sales return R/1 25-06-2003 1000.00, a journal debit J/2 28-06-2003 200.00, cash C/2
//   15-10-2003 3000.00 (after the as-on date 30-09-2003).
// Party 31 BINA STORES (Show_Out "Y"): S/5 02-07-2003 800.00.
// Party 32 CHAND & SONS: S/4 01-07-2003 1000.00, bank B/2 05-07-2003 1500.00.
// Company 2: party 30 S/1 01-08-2003 2500.00 (broker 40), cash C/1 10-08-2003 1000.00;
//   party 33 ASHA TEA CO BRANCH (sub of 30) S/2 01-09-2003 500.00.
// Company 3, interest accounts (Ac_Type 3, no due days):
//   60 DEBIT PARTY: S/60 01-04-2003 10000.00 Dr, then B/60 16-04-2003 4000.00 Cr;
//   61 CREDIT PARTY: B/61 02-03-2003 5000.00 Cr, nothing in April;
//   62 FREE DAYS PARTY: S/62 20-03-2003 1000.00 Dr;
//   63 OPENING PARTY: its opening balance 2000.00 Dr (dated 31-03-2003, no voucher).
struct OutstandingBooks {
    QString Co_Year = QStringLiteral("03-04");
    QDate Op_Date{2003, 4, 1};
    QDate Cl_Date{2004, 3, 31};
    QDate asOn{2003, 9, 30};
};
OutstandingBooks fillOutstandingBooks(data::Database& db);

}  // namespace quill::test
