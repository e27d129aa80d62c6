#pragma once

// The bank reconciliation statement (BRS): the balance of a bank account as per the books on a
// date, the cheques issued but not presented, the deposits not yet credited and the bank's
// entries not in the books, and the balance as per the bank they give, beside the balance the
// bank's statement shows on that date.

#include <QDate>
#include <optional>
#include <vector>

#include "data/database.h"
#include "data/money.h"
#include "reports/report_definitions.h"
#include "vouchers/bank_reco.h"

namespace quill::reports {

struct BankRecoStatement {
    data::Money books;  // balance as per the books, debit positive (money in the bank)
    std::vector<vouchers::BookRow> notPresented;       // payments, amounts negative
    std::vector<vouchers::BookRow> notCredited;        // receipts
    std::vector<vouchers::StatementLine> bankCredits;  // lines the books do not hold yet
    std::vector<vouchers::StatementLine> bankDebits;
    data::Money bank;                      // the balance as per the bank these give
    std::optional<data::Money> statement;  // the statement's balance on the date, if it has one
};

BankRecoStatement bankRecoStatement(data::Database& db, int Co_Code, qint64 bank,
                                    const QDate& asOn);

std::vector<ReportDefinition> bankRecoReports();

}  // namespace quill::reports
