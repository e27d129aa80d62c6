#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "data/refusal.h"

namespace quill::app {

// One Comp_Mast row: a company in one year.
struct Company {
    int Co_Code = 0;
    QString Co_Year;
    QString Co_Name;
    QString Co_Add1, Co_Add2, Co_Add3, Co_City, Co_Pin;
    QString Ho_Add1, Ho_Add2, Ho_Add3, Ho_City, Ho_Pin;
    QString Co_Phone, Co_Phone1, Co_Fax, Co_Mail, Co_Web;
    QString CST_No, GST_No, Co_Logo, Pan_No, Tds_No;
    QString Fifo;
    QString Sal_Int;
    QDate Op_Date;
    QDate Cl_Date;
    int Flag = 0;  // 1 on a company created as a new company; 0 (NULL) otherwise

    // The text columns the wizard binds to its boxes, in page order, with their widths.
    struct TextColumn {
        const char* name;
        int width;
        QString Company::*field;
    };
    static const std::vector<TextColumn>& textColumns();
    // Access to a text column by name; nullptr for an unknown name.
    QString* textField(const QString& column);
    QString textValue(const QString& column) const;
};

// How the company window runs: a new company, a change of the current company-year,
// or a further year of the current company.
enum class CompanyMode { Add, Change, Year };
// "ADD", "CHANGE", "YEAR" (any other text is ADD).
CompanyMode companyModeFromText(const QString& mode);

// Opening and closing date of a financial year.
struct YearDates {
    QDate Op_Date;
    QDate Cl_Date;
};

// Year text: the last two digits of each date's year joined by a hyphen ("03-04").
QString yearText(const QDate& opening, const QDate& closing);
// A new company: April-December 01-04 this year to 31-03 next; January-March 01-04 last
// year to 31-03 this year.
YearDates addModeDates(const QDate& today);
// A further year: 01-04 of this calendar year to 31-03 of the next, whatever the month.
YearDates yearModeDates(const QDate& today);
// 31-03 of the year after the opening date's year.
QDate closingDateFor(const QDate& opening);
// The financial year `today` lies in, as a year text ("04-05" from April 2004 to March 2005).
QString currentFinancialYear(const QDate& today);

// Highest company code plus 1; 1 for the first company.
int nextCompanyCode(data::Database& db);

// A refusal of the company window (data::Refusal) names the box to focus: "Co_Name" for a
// missing or duplicate name, "Op_Date" for the dates and a duplicate year, "Fifo" for a blank
// FIFO mark.
using CompanyError = data::Refusal;

// Date checks of Finish: opening before closing, at most 365 days apart.
std::optional<CompanyError> checkYearDates(const QDate& opening, const QDate& closing);

// The current company-year row, or nothing.
std::optional<Company> loadCompany(data::Database& db, int coCode, const QString& coYear);

// Finish of the company window. Runs every check in order and writes the row in one
// transaction:
//  Add    - a new company: Co_Code is drawn afresh (highest + 1), Co_Year from the dates,
//           Flag 1. `company` receives the code and year written.
//  Change - updates every detail and the dates of (current.Co_Code, current.Co_Year).
//  Year   - a new year of (current.Co_Code): every detail of the current company-year is
//           copied, only the dates (and so the year text) come from `company`.
// Returns the refusal, or nothing when the row was written.
std::optional<CompanyError> saveCompany(data::Database& db, CompanyMode mode, Company& company,
                                        const LoginInfo& current);

// Chooses a company-year for the signed-in user: the administrator may open any company,
// everybody else only those listed for him in COMP_RIGHTS. Fills the company fields of
// `login` and returns true; false (nothing changed) when there is no such row the user may
// open.
bool chooseCompanyYear(data::Database& db, LoginInfo& login, int coCode, const QString& coYear);

// Whether the company code exists in any year.
bool companyExists(data::Database& db, int coCode);

// A company with the years it has.
struct CompanyYears {
    int Co_Code = 0;
    QString Co_Name;    // as in its latest year
    QStringList years;  // oldest first
};
// Every company that `login`'s user may open (the administrator: all), by code, each with
// its years: what the year dialog offers when the typed year does not exist.
std::vector<CompanyYears> openableCompanyYears(data::Database& db, const LoginInfo& login);

// One line of the company lookup.
struct CompanyListRow {
    QString coname;
    int co_code = 0;
    QString Co_Year;
    QString Co_Add1, Co_Add2, Co_Add3, Co_City, Co_Pin;
    QDate Op_Date, Cl_Date;
};
// The companies of one year (trimmed) that `login`'s user may open, ordered by name.
std::vector<CompanyListRow> companyList(data::Database& db, const LoginInfo& login,
                                        const QString& coYear);

// Gives a user the right to open a company (a COMP_RIGHTS row), unless he has it already.
void grantCompanyRight(data::Database& db, int uid, int coCode);

// Deletes every row of the company, every year, from every table, in one transaction.
// Only the administrator may; anybody else gets a NotAllowed refusal and nothing changes.
std::optional<CompanyError> deleteCompany(data::Database& db, const LoginInfo& who, int coCode);

}  // namespace quill::app
