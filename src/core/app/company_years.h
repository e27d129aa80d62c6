#pragma once

#include <QDate>
#include <QStringList>
#include <optional>

#include "app/companies.h"

namespace quill::app {

// Create Company with the answer to "Balances Brought Forward ?": the same save as the
// window's Add, in one transaction; `broughtForward` leaves the first year without Flag 1, so
// it takes opening balances (a company that moves onto the books in the middle of its life).
// False is a new business, as saveCompany writes it.
std::optional<CompanyError> saveNewCompany(data::Database& db, Company& company,
                                           const LoginInfo& current, bool broughtForward);

// Create Year without a window (quillmere-cli year add): the same Year save as the window,
// copying the details of the company's latest year. saveCompany refuses a year text the
// company has and dates overlapping another of its years; an unknown company is refused here.
std::optional<CompanyError> addYear(data::Database& db, int coCode, const QDate& opening,
                                    const QDate& closing, Company& written);

// The company's years, oldest first (empty for an unknown company).
QStringList companyYears(data::Database& db, int coCode);

}  // namespace quill::app
