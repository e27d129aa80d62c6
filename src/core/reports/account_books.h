#pragma once

#include <QDate>

#include "data/database.h"
#include "reports/report_layout.h"
#include "reports/report_rows.h"

namespace quill::reports {

// General ledger, "Main": the ledger of every account that shares the chosen account's main
// code (Acct_Mast.Mcode; an account without one stands alone), for the company's ledger
// rows up to the to-date. Rows before the from-date make each account's opening balance.
// Fields: Code_Ac, Account, Date, Particulars, Vch, Debit, Credit, Narration, Narration1.
RowSet ledgerMainRows(data::Database& db, int coCode, qint64 account, const QDate& fromDate,
                      const QDate& toDate);
Layout ledgerMainLayout();

}  // namespace quill::reports
