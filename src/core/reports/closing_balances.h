#pragma once

#include <QDate>
#include <vector>

#include "data/database.h"
#include "data/money.h"

namespace quill::reports {

// Closing balances read by parameterised queries, in place of views dropped and created with
// dates written into them on every run (which two workstations on one server would race for).
// Amounts are credit-positive: a positive closing balance is a credit.
struct ClosingBalance {
    int Co_Code = 0;  // 0 for balances over every company
    qint64 code = 0;  // Code_Ac, or the main code Mcode
    data::Money Op_Bal;
    data::Money Credit;
    data::Money Debit;
    data::Money Cl_Bal() const { return Op_Bal + Credit - Debit; }
};

// Acct_Clbal: per company and account, Op_Bal = the rows before `opDate` of accounts whose
// group is of liabilities or assets; Credit and Debit = the rows from `opDate` to `asOn`. For
// one company (`coCode` > 0) or every company (0), by company and account.
std::vector<ClosingBalance> accountClosingBalances(data::Database& db, int coCode,
                                                   const QDate& opDate, const QDate& asOn);

// Co_Clbal: per main code (Acct_Mast.Mcode) over every company, Op_Bal = the rows before
// `from`, Credit and Debit = the rows on or after it. By main code.
std::vector<ClosingBalance> mainCodeClosingBalances(data::Database& db, const QDate& from);

}  // namespace quill::reports
