#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "data/database.h"
#include "masters/outcome.h"

namespace quill::masters {

// Acct_Type: what role an account plays. Names such as "BROKER" are fixed vocabulary.
struct AccountType {
    qint64 Tr_Code = 0;
    QString Tr_Name;
};

namespace type_texts {
inline const QString kCaption = QStringLiteral("Type Master");
inline const QString kNameBlank = QStringLiteral("Item Group Name Blank Not Valid");
inline const QString kNameExists = QStringLiteral("Item Group Already Exists");
inline const QString kAlreadyEntered = QStringLiteral("Type Master Already Entered");
inline const QString kNotFound = QStringLiteral("Type Is Not Found");
inline const QString kDeleteRefused = QStringLiteral("You can not Delete this Record..........");
inline const QString kCannotChange = QStringLiteral("You can not Change this Record..........");
inline const QString kConfirmDelete = QStringLiteral("Do You Wan't To Delete This Record");
}  // namespace type_texts

// The type names the program recognises.
namespace type_names {
inline const QString kBroker = QStringLiteral("BROKER");
inline const QString kPurchaseParty = QStringLiteral("PURCHASE PARTY");
inline const QString kSalesParty = QStringLiteral("SALES PARTY");
inline const QString kFixSarafi = QStringLiteral("FIX SARAFI");
inline const QString kSarafi = QStringLiteral("SARAFI");
}  // namespace type_names

std::vector<AccountType> listAccountTypes(data::Database& db);  // by code
std::optional<AccountType> findAccountType(data::Database& db, qint64 code);
// Exact name, as the account master looks a typed type up.
std::optional<AccountType> findAccountTypeByName(data::Database& db, const QString& name);

// Leaving the name box (`code` 0 while adding): "Item Group Name Blank Not Valid" or
// "Item Group Already Exists" (another type has the name, compared trimmed and upper case).
Outcome checkAccountTypeName(data::Database& db, qint64 code, const QString& name);

// Save: "Name Is Empty", "Type Master Already Entered"; Add takes Max_code; Change of a
// type that is gone gives "Type Is Not Found". The trimmed name is stored.
Outcome saveAccountType(data::Database& db, Mode mode, const AccountType& type);

// Delete; a type that accounts still use: "You can not Delete this Record..........".
Outcome deleteAccountType(data::Database& db, qint64 code);

}  // namespace quill::masters
