#pragma once

#include "app/login_info.h"
#include "data/database.h"
#include "support/report_books.h"

namespace quill::test {

// The money books (report_books.h) whose bank 30 STATE BANK OF INDIA the statements in
// tests/fixtures/bank reconcile, with a rule "CHG:" proposing BANK CHARGES left to the tests.
// Against the books the statements plant: cheque 400106 not presented, the receipt of
// 25-05-2003 (18,000.00) not credited, an SMS charge of 59.00 not in the books, and cheque
// 400104 debited as 5,200.25 (booked 5,000.25). Their closing balance is 46,090.00.
ReportBooks fillBankBooks(data::Database& db);

// A fixture statement of tests/fixtures/bank imported into bank 30 of company 1 through the
// profile its name tells (".csv" debit and credit, ".xlsx" signed, ".xls" Dr/Cr).
void importBankStatement(data::Database& db, const QString& file);
QString bankFixture(const QString& file);

app::LoginInfo bankLogin(const ReportBooks& b);

}  // namespace quill::test
