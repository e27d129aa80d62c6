#pragma once

#include <QString>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "masters/accounts.h"
#include "masters/csv_transfer.h"

namespace quill::masters {

// quillmere-cli import openings: the opening balances of accounts, each with its Dr/Cr side,
// and the pending bills of parties as the Opening Detail panel stores them
// (docs/csv-format.md). Line 0 of a problem stands for the company and year.
struct OpeningsImport {
    bool ok = false;
    int balances = 0;
    int bills = 0;
    std::vector<CsvProblem> problems;  // "Field: reason" by the line of the file
};

// The company's opening balance of an account written as the full Account Master's Save
// writes it (Acct_Opbl, the ledger opening row of Liabilities and Assets groups, the pending
// bills of a party with a balance), for `login`'s company and year. No checks and no
// transaction of its own: the caller checks and holds the transaction. (accounts.cpp)
void writeAccountOpening(data::Database& db, const app::LoginInfo& login, qint64 code,
                         data::Money opBal, OpeningSign opSign,
                         const std::vector<PendingBill>& bills);

// The columns of the file.
QStringList openingsColumns();

// Checks every line; writes nothing unless the whole file is right, then writes every balance
// and its bills in one transaction, as the Account Master's Save does. The year must exist,
// be the company's first and take opening balances (not a new business).
OpeningsImport importOpenings(data::Database& db, int coCode, const QString& coYear,
                              const QString& text);

}  // namespace quill::masters
