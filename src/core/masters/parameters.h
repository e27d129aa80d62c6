#pragma once

#include <QString>
#include <vector>

#include "data/database.h"
#include "masters/outcome.h"

namespace quill::masters {

// One Parm_Parm row as FrmParame shows it.
struct Parameter {
    qint64 Code = 0;
    QString Description;
    qint64 Code_Ac = 0;  // the account stored when the rows were loaded
    QString Ac_Name;     // its name; empty when the account does not exist
    bool accountExists = false;
};

// A grid row on Save: the parameter, the account it had when loaded and the "AC Code" typed.
struct ParameterChoice {
    qint64 Code = 0;
    qint64 oldAccount = 0;
    qint64 newAccount = 0;
};

namespace parameter_texts {
inline const QString kSalesCaption = QStringLiteral("Sales Parameters");
inline const QString kPurchaseCaption = QStringLiteral("Purchase Parameter");
inline const QString kGstCaption = QStringLiteral("GST Parameters");
inline const QString kNoAccount = QStringLiteral("There is no Account");
inline const QString kNoAccountTitle = QStringLiteral("Input Error");
inline const QString kSaved = QStringLiteral("Record Save Sucessfully");
inline const QString kAskSave = QStringLiteral("Would you like to save");
}  // namespace parameter_texts

// Util_Mode "SALE" shows the "SALE" rows, "GST" the "GST" rows (the output and input tax
// accounts, 13-18); anything else ("PURCHASE") the "PURC" rows.
QString parameterType(const QString& utilMode);

// The rows of one type ("SALE" or "PURC") in table order, with their account names.
std::vector<Parameter> loadParameters(data::Database& db, const QString& type);

// What Save did.
struct ParameterSaveResult {
    Outcome outcome;
    int parametersStored = 0;  // rows whose account was written
    int lotsMoved = 0;         // Item_Mast rows moved to a new account
};

// Save, in one transaction: each row whose new account exists is stored in Code_Ac (a row
// naming no existing account keeps its account). When parameter 10, 11 or 12 got an account
// other than the one it had, the lots that still use the old one move: 10 the Sl_Code of
// Category 0 lots, 11 the Pr_Code of all lots, 12 the Sl_Code of the other lots.
ParameterSaveResult saveParameters(data::Database& db, const std::vector<ParameterChoice>& rows);

}  // namespace quill::masters
