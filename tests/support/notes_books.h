#pragma once

#include "data/database.h"
#include "support/report_books.h"

namespace quill::test {

// The report books (four rows of the main party) with notes and fixed assets:
//  credit note 0001: SHREE TEA HOUSE (20, with its address) credited with a rate difference
//  (1250.50, two narrations) and a short weight (300.00); debit note 0002: HILL VIEW ESTATES
//  (22) debited with delivery charges (400.00); then the asset journals 0003 to 0005:
//  FURNITURE AND FIXTURES (40, 10 %): opening 50000.00, bought 20000.00 (0003), 5000.00 sold
//  for cash (0004), and 999.00 posted after the year;
//  MOTOR VEHICLE (41, 15 %): opening 80000.00, 12000.00 written off to DEPRECIATION (45,
//  indirect expenses) on 31-03-2004 (0005);
//  OFFICE BUILDING (42, 2.5 %, group 18 BUILDINGS, a depreciation group): opening 123456.78;
//  COMPUTERS (43, 40 %): nothing in its ledger.
ReportBooks fillNotesBooks(data::Database& db);

}  // namespace quill::test
