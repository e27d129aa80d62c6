#pragma once

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "data/money.h"

namespace quill::app {

// The rows the lookup dialogs list. Field names are those of the lists below; read them
// by name (QSqlRecord::value is case-insensitive).

// Whether `Help_Mode` names a list of the account/company lookup.
bool isHelpMode(const QString& Help_Mode);

// The account/company lookup:
//  COMPANY      coname, Co_Code, Co_Year, Co_Name, Co_Add1..Co_Pin, Op_Date, Cl_Date of the
//               year `companyYear` that the user may open, by name
//  GROUP        Gr_Code, Gr_Name by name
//  ACCOUNT      Code_Ac, Ac_Name, City, Tr_Name by name
//  ACCOUNTCASH  Ac_Name, Code_Ac of the cash accounts (type 5) by name
//  ACCOUNTBANK  Ac_Name, Code_Ac of the bank accounts (type 6) by name
//  ACTYPE       Tr_Code, Tr_Name by name
//  ITEM         Code_It, It_Code of the current company by code
//  FIXACCT      Code_Ac, Ac_Name, City, Duedays of the accounts of type `Help_Type` by code
// An unknown mode gives no rows.
std::vector<QSqlRecord> helpListRows(data::Database& db, const LoginInfo& login,
                                     const QString& Help_Mode, int Help_Type = 0,
                                     const QString& companyYear = QString());

// The garden/grade lookup: GARDEN Gard_Name, Gard_Code, Code_Gard; GRADE Grad_Name,
// Grad_Code, Code_Grad; both by name. An unknown mode gives no rows.
bool isCodeHelpMode(const QString& Help_Mode);
std::vector<QSqlRecord> codeHelpRows(data::Database& db, const QString& Help_Mode);

// Closing balance of every account with ledger rows of the company: the sum of Sign x Amt
// over all its Ledr_Data rows (credit positive).
QHash<qint64, data::Money> closingBalances(data::Database& db, int coCode);

// The balance the account lookup shows: the closing balance x -1 (a debit balance is
// positive), "####0.00"; "0.00" for an account without ledger rows.
QString shownBalance(const QHash<qint64, data::Money>& balances, qint64 codeAc);

}  // namespace quill::app
