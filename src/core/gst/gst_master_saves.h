#pragma once

#include <QDate>
#include <QString>

#include "app/companies.h"
#include "data/database.h"
#include "gst/gst_account_sales.h"
#include "gst/gst_masters.h"
#include "masters/accounts.h"
#include "masters/grades.h"
#include "masters/outcome.h"

namespace quill::gst {

// The grade master of a GST year: the grade and its HSN saved together in one transaction.
// The HSN is checked first (checkGradeHsn on `date`: "txt_Hsn"); a refused grade writes no HSN.
masters::Outcome saveGradeWithHsn(data::Database& db, masters::Mode mode,
                                  const masters::Grade& grade, const QString& hsn,
                                  const QDate& date);

// The account master of a GST year: the account and the party's GSTIN and state saved together
// in one transaction. The GST data is checked first (checkParty: "txt_Gstin", "cmb_State");
// `service`, when given, is what the account's deductions on an account sale carry, checked
// on `date` ("txt_Sac").
masters::Outcome saveAccountWithGst(data::Database& db, const app::LoginInfo& login,
                                    masters::Mode mode, const masters::AccountEntry& entry,
                                    masters::AccountForm form, const GstParty& party,
                                    const std::optional<ServiceChoice>& service = std::nullopt,
                                    const QDate& date = QDate());

// The company window's Finish with the year's choice (Add: the new company's first year; Year:
// the new year; Change: the open year's, changed only where safe, changeYearTax; `choice` none
// leaves the tax as saveCompany leaves it). Under GST the state must
// be one of the list ("Select The State Of The Company", "cmb_State") and a GST No. given must be
// a GSTIN of that state ("GST_No"). The company row and the choice in one transaction.
std::optional<app::CompanyError> saveCompanyWithTax(data::Database& db, app::CompanyMode mode,
                                                    app::Company& company,
                                                    const app::LoginInfo& current,
                                                    bool broughtForward,
                                                    const std::optional<GstYear>& choice);

// The HSN check as a master's leave check gives it.
masters::Outcome checkHsnBox(data::Database& db, const QString& hsn, const QDate& date);

// The rate in force for `hsn` on `date`, as "5.00 %"; empty when the table has none.
QString rateText(data::Database& db, const QString& hsn, const QDate& date);

}  // namespace quill::gst
