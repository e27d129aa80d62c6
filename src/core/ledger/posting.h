#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "data/database.h"
#include "data/money.h"

namespace quill::ledger {

// Voucher kinds of Ledr_Data.Type.
enum VoucherKind : int {
    kOpeningBalance = 0,
    kConsignment = 1,
    kConsignmentSale = 2,
    kPurchase = 3,
    kSales = 4,
    kPurchaseReturn = 5,
    kSalesReturn = 6,
    kJournal = 7,
    kCashBank = 8,
};

constexpr int kCredit = 1;
constexpr int kDebit = -1;

// One row of Ledr_Data: one posting to one account. Amt is always positive; Sign says
// the side (+1 credit, -1 debit).
struct PostingRow {
    int Type = 0;
    int Co_Code = 0;
    QString Co_Year;
    qint64 Vch_No = 0;
    QString Vch;
    QDate Vch_Date;
    qint64 Code_Ac = 0;
    QString Description;
    QString Description1;
    data::Money Amt;
    int Sign = kCredit;
    int Cr_Days = 0;
    QString Bill_No;
    QDate Bill_Date;
    qint64 P_Code = 0;
    QString Key;
};

// With `skipClash` a row that a unique index refuses (a monthly total row another workstation
// made meanwhile) is left out and false returned.
bool insertPosting(data::Database& db, const PostingRow& row, bool skipClash = false);
// Several rows in few statements.
void insertPostings(data::Database& db, const std::vector<PostingRow>& rows);

// Removes the rows one voucher posted on one side: Type, Vch_No and Sign within the company
// and year (e.g. a purchase's party row: Type 3, its serial, Sign +1). Returns the rows deleted.
int deleteVoucherPostings(data::Database& db, int Co_Code, const QString& Co_Year, int Type,
                          qint64 Vch_No, int Sign);

// Debit and credit of one row, and a balance as sum(Sign x Amt) (credit positive).
inline data::Money signedAmount(const PostingRow& r) { return r.Sign == kCredit ? r.Amt : -r.Amt; }

}  // namespace quill::ledger
