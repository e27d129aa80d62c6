#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "data/database.h"
#include "reports/report_request.h"

namespace quill::reports {

// One account of the multiple ledger's list: name, code and the name of its type.
struct LedgerChoice {
    qint64 Code_Ac = 0;
    QString Ac_Name;
    QString Tr_Name;
    qint64 Ac_Type = 0;
};
// Every account with its type, by name.
std::vector<LedgerChoice> ledgerChoices(data::Database& db);

// The order of the accounts: the grid column that has the focus.
enum class LedgerOrder { Name, Code, Type };

// The text ledger of the accounts chosen (the request's company, year, dates, destination and
// report date); empty when none of them has a row up to the to-date.
QByteArray multipleLedgerText(data::Database& db, const ReportRequest& request,
                              const std::vector<qint64>& accounts, LedgerOrder order);

}  // namespace quill::reports
