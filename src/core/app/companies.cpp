/*
 * Reads and writes Comp_Mast, where each row is one company in one financial year keyed by Co_Code
 * and Co_Year, and answers which company-years a user may open through COMP_RIGHTS. The
 * textColumns table drives row reading, the INSERT and the UPDATE alike, so a text column listed
 * there is carried by all three. saveCompany holds the checks and writes of the company window for
 * its three modes inside one unit of work, and saveNewCompany and addYear reuse it. saveCompany,
 * saveNewCompany and deleteCompany return a DbError as a refusal through databaseError; elsewhere
 * it reaches the caller.
 */
#include "app/companies.h"

#include "app/company_years.h"
#include "app/lookup_lists.h"
#include "data/edit_log.h"
#include "data/numbering.h"
#include "data/schema.h"

namespace quill::app {

using data::Database;
using data::DbError;

// The order of this list sets the column order of the INSERT and of the UPDATE SET list; the
// widths are only carried here, and nothing in this file cuts a value to its width.
const std::vector<Company::TextColumn>& Company::textColumns() {
    // Built once on the first call and shared by every caller; the member pointers let one loop
    // read or write any of the 23 text fields.
    static const std::vector<TextColumn> columns = {
        {"Co_Name", 50, &Company::Co_Name},     {"Co_Add1", 40, &Company::Co_Add1},
        {"Co_Add2", 40, &Company::Co_Add2},     {"Co_Add3", 40, &Company::Co_Add3},
        {"Co_City", 20, &Company::Co_City},     {"Co_Pin", 6, &Company::Co_Pin},
        {"Ho_Add1", 40, &Company::Ho_Add1},     {"Ho_Add2", 40, &Company::Ho_Add2},
        {"Ho_Add3", 40, &Company::Ho_Add3},     {"Ho_City", 20, &Company::Ho_City},
        {"Ho_Pin", 7, &Company::Ho_Pin},        {"Co_Phone", 40, &Company::Co_Phone},
        {"Co_Phone1", 40, &Company::Co_Phone1}, {"Co_Fax", 40, &Company::Co_Fax},
        {"Co_Mail", 35, &Company::Co_Mail},     {"Co_Web", 40, &Company::Co_Web},
        {"CST_No", 40, &Company::CST_No},       {"GST_No", 40, &Company::GST_No},
        {"Co_Logo", 50, &Company::Co_Logo},     {"Pan_No", 30, &Company::Pan_No},
        {"Tds_No", 30, &Company::Tds_No},       {"Fifo", 1, &Company::Fifo},
        {"Sal_Int", 6, &Company::Sal_Int},
    };
    return columns;
}

// The name match ignores case, so "co_name" finds Co_Name; the pointer is into this object and is
// valid only while the object lives.
QString* Company::textField(const QString& column) {
    for (const auto& c : textColumns())
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return &(this->*c.field);
    return nullptr;
}

// Same case-insensitive search as textField, but an unknown column yields an empty string, which
// looks the same as an empty field.
QString Company::textValue(const QString& column) const {
    for (const auto& c : textColumns())
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return this->*c.field;
    return QString();
}

CompanyMode companyModeFromText(const QString& mode) {
    // Trimmed and upper-cased first, so " year " selects Year; any other text, an empty one
    // included, falls back to Add.
    const QString m = mode.trimmed().toUpper();
    if (m == "CHANGE") return CompanyMode::Change;
    if (m == "YEAR") return CompanyMode::Year;
    return CompanyMode::Add;
}

namespace {

QString twoDigits(int year) {
    // Adding 100 before the second modulo keeps the result in 0..99 even for a negative year: 2004
    // gives 4 and "04", -1 gives -1 and then 99.
    const int yy = ((year % 100) + 100) % 100;
    return QString("%1").arg(yy, 2, 10, QChar('0'));
}

const QString kMsgEmptyName = QStringLiteral("Company Name Must Required");
const QString kMsgDatesOrder = QStringLiteral("Closing Date Cannot Be Greater Then Opening Date");
const QString kMsgNotAYear = QStringLiteral("Enter a proper year");
const QString kMsgBlankFifo = QStringLiteral("Enter Y Or N In The Fifo Box");
const QString kMsgDuplicateYear = QStringLiteral("Can not create duplicate year");
const QString kMsgDuplicateCompany = QStringLiteral("Can not create duplicate company");
const QString kMsgOverlap = QStringLiteral("The Dates Overlap The Year %1");
const QString kMsgAlreadyExists = QStringLiteral("Company and Year Already Exist");
const QString kMsgNotFound = QStringLiteral("Company Not Found");
const QString kMsgNotAllowed = QStringLiteral("Only The Administrator Can Delete A Company");

// A unique-key violation means the company-year row is already there and becomes a Duplicate
// refusal; any other failure becomes Failed with the driver's native code, or "0" when it has
// none, before the message.
CompanyError databaseError(const DbError& e) {
    if (e.kind() == DbError::Kind::Unique)
        return data::Refusal::of(data::Refusal::Kind::Duplicate, kMsgAlreadyExists);
    const QString code = e.nativeCode().isEmpty() ? QStringLiteral("0") : e.nativeCode();
    return data::Refusal::of(data::Refusal::Kind::Failed, code + " : " + e.message());
}

// Reads columns by name, so it works on SELECT * whatever the column order; the text columns
// follow textColumns.
Company companyFromRecord(const QSqlRecord& r) {
    Company c;
    c.Co_Code = int(data::toInt(r.value("Co_Code")));
    c.Co_Year = data::text(r.value("Co_Year"));
    for (const auto& col : Company::textColumns())
        c.*col.field = data::text(r.value(QLatin1String(col.name)));
    c.Op_Date = data::toDate(r.value("Op_Date"));
    c.Cl_Date = data::toDate(r.value("Cl_Date"));
    c.Flag = int(data::toInt(r.value("Flag")));
    return c;
}

// Column names and values are appended in step, and one "?" is added per name, so each placeholder
// lines up with its value.
void insertCompany(Database& db, const Company& c) {
    QStringList names = {"Co_Code", "Co_Year"};
    QVariantList values = {c.Co_Code, c.Co_Year};
    for (const auto& col : Company::textColumns()) {
        names << QLatin1String(col.name);
        values << c.*col.field;
    }
    names << "Op_Date"
          << "Cl_Date"
          << "Flag";
    // A Flag of 0 is bound as a null integer, so the column holds NULL rather than 0; any other
    // Flag is written as it is.
    values << data::dateValue(c.Op_Date) << data::dateValue(c.Cl_Date)
           << (c.Flag != 0 ? QVariant(c.Flag) : QVariant(QMetaType(QMetaType::Int)));
    QStringList marks;
    for (int i = 0; i < names.size(); ++i) marks << "?";
    db.exec("INSERT INTO Comp_Mast (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")",
            values);
}

// Rewrites the text columns and the two dates only; Co_Code, Co_Year and Flag stay as stored. The
// key values are appended after the SET values because the WHERE placeholders come last.
void updateCompany(Database& db, const Company& c) {
    QStringList sets;
    QVariantList values;
    for (const auto& col : Company::textColumns()) {
        sets << QLatin1String(col.name) + QStringLiteral(" = ?");
        values << c.*col.field;
    }
    sets << "Op_Date = ?"
         << "Cl_Date = ?";
    values << data::dateValue(c.Op_Date) << data::dateValue(c.Cl_Date) << c.Co_Code << c.Co_Year;
    db.exec("UPDATE Comp_Mast SET " + sets.join(", ") + " WHERE Co_Code = ? AND Co_Year = ?",
            values);
}

}  // namespace

// Crosses centuries as plain digits: 1999-04-01 to 2000-03-31 gives "99-00".
QString yearText(const QDate& opening, const QDate& closing) {
    return twoDigits(opening.year()) + "-" + twoDigits(closing.year());
}

YearDates addModeDates(const QDate& today) {
    // April starts the financial year: on 2005-02-10 the month is below 4, so first is 2004 and
    // the dates run 2004-04-01 to 2005-03-31; on 2005-04-01 first is 2005.
    const int first = today.month() >= 4 ? today.year() : today.year() - 1;
    return {QDate(first, 4, 1), QDate(first + 1, 3, 31)};
}

YearDates yearModeDates(const QDate& today) {
    return {QDate(today.year(), 4, 1), QDate(today.year() + 1, 3, 31)};
}

QDate closingDateFor(const QDate& opening) { return QDate(opening.year() + 1, 3, 31); }

QString currentFinancialYear(const QDate& today) {
    const YearDates d = addModeDates(today);
    return yearText(d.Op_Date, d.Cl_Date);
}

int nextCompanyCode(Database& db) {
    return int(data::Max_code(db, "SELECT MAX(Co_Code) FROM Comp_Mast"));
}

std::optional<CompanyError> checkYearDates(const QDate& opening, const QDate& closing) {
    // An invalid date on either side, equal dates or a closing date before the opening all give
    // the order refusal; both refusals focus Op_Date.
    if (!opening.isValid() || !closing.isValid() || !(opening < closing))
        return data::Refusal::of(data::Refusal::Kind::Invalid, kMsgDatesOrder, "Op_Date");
    // daysTo counts the days between, so 2004-04-01 to 2005-03-31 is 364, and 2003-04-01 to
    // 2004-03-31, spanning 29 February, is 365 and still passes; one day more is refused.
    if (opening.daysTo(closing) > 365)
        return data::Refusal::of(data::Refusal::Kind::Invalid, kMsgNotAYear, "Op_Date");
    return std::nullopt;
}

std::optional<Company> loadCompany(Database& db, int coCode, const QString& coYear) {
    const auto rows =
        db.rows("SELECT * FROM Comp_Mast WHERE Co_Code = ? AND Co_Year = ?", {coCode, coYear});
    if (rows.empty()) return std::nullopt;
    // Only the first row is used if more than one matches.
    return companyFromRecord(rows.front());
}

std::optional<CompanyError> saveCompany(Database& db, CompanyMode mode, Company& company,
                                        const LoginInfo& current) {
    // A Year save copies the name and Fifo from the current company-year, so only Add and Change
    // check them.
    if (mode != CompanyMode::Year && company.Co_Name.trimmed().isEmpty())
        return data::Refusal::of(data::Refusal::Kind::Invalid, kMsgEmptyName, "Co_Name");
    if (auto e = checkYearDates(company.Op_Date, company.Cl_Date)) return e;
    if (mode != CompanyMode::Year && company.Fifo.trimmed().isEmpty())
        return data::Refusal::of(data::Refusal::Kind::Invalid, kMsgBlankFifo, "Fifo");

    // Computed before the transaction; Year and Add use it as the new row's key and in their
    // duplicate checks.
    const QString year = yearText(company.Op_Date, company.Cl_Date);
    try {
        // Each refusal inside the switch returns before commit() and before the insert or update
        // of its branch.
        data::UnitOfWork work(db);
        switch (mode) {
            case CompanyMode::Year: {
                // The year text is checked for this company only; another company may hold the
                // same year.
                if (db.exists("SELECT 1 FROM Comp_Mast WHERE Co_Code = ? AND Co_Year = ?",
                              {current.Co_Code, year}))
                    return data::Refusal::of(data::Refusal::Kind::Duplicate, kMsgDuplicateYear,
                                             "Op_Date");
                // Two closed ranges overlap when each starts no later than the other ends: an
                // existing 2004-04-01 to 2005-03-31 year overlaps a new one opening 2005-03-31 but
                // not one opening 2005-04-01. The earliest overlapping year is named in the
                // message.
                const auto overlapping = db.rows(
                    "SELECT Co_Year FROM Comp_Mast WHERE Co_Code = ? AND Op_Date <= ? AND "
                    "Cl_Date >= ? ORDER BY Op_Date",
                    {current.Co_Code, data::dateValue(company.Cl_Date),
                     data::dateValue(company.Op_Date)});
                if (!overlapping.empty())
                    return data::Refusal::of(
                        data::Refusal::Kind::Duplicate,
                        kMsgOverlap.arg(data::text(overlapping.front().value(0)).trimmed()),
                        "Op_Date");
                // The details come from the company-year in current, not necessarily the latest
                // one; addYear passes the latest as current.
                auto source = loadCompany(db, current.Co_Code, current.Co_Year);
                if (!source)
                    return data::Refusal::of(data::Refusal::Kind::NotFound, kMsgNotFound,
                                             QString());
                Company row = *source;
                row.Co_Year = year;
                row.Op_Date = company.Op_Date;
                row.Cl_Date = company.Cl_Date;
                row.Flag = 0;
                insertCompany(db, row);
                // The caller's company is replaced by the row written, so it sees the copied
                // details, the new year and Flag 0.
                company = row;
                break;
            }
            case CompanyMode::Add: {
                const QString name = company.Co_Name.trimmed();
                // Compared on the trimmed name within the computed year only, so the same name may
                // be added again for another year.
                if (db.exists("SELECT 1 FROM Comp_Mast WHERE Co_Name = ? AND Co_Year = ?",
                              {name, year}))
                    return data::Refusal::of(data::Refusal::Kind::Duplicate, kMsgDuplicateCompany,
                                             "Co_Name");
                company.Co_Name = name;
                // Drawn inside the same unit of work as the insert; if the insert hits a unique
                // key, databaseError reports Duplicate.
                company.Co_Code = nextCompanyCode(db);
                company.Co_Year = year;
                company.Flag = 1;
                insertCompany(db, company);
                break;
            }
            case CompanyMode::Change: {
                // Checks the key in current, not company's own Co_Code and Co_Year, which are
                // overwritten next.
                if (!db.exists("SELECT 1 FROM Comp_Mast WHERE Co_Code = ? AND Co_Year = ?",
                               {current.Co_Code, current.Co_Year}))
                    return data::Refusal::of(data::Refusal::Kind::NotFound, kMsgNotFound,
                                             QString());
                company.Co_Name = company.Co_Name.trimmed();
                company.Co_Code = current.Co_Code;
                // The stored year text is kept even when the dates change, so the computed year is
                // not used in this mode.
                company.Co_Year = current.Co_Year;
                updateCompany(db, company);
                break;
            }
        }
        work.commit();
    } catch (const DbError& e) {
        return databaseError(e);
    }
    return std::nullopt;
}

std::optional<CompanyError> saveNewCompany(Database& db, Company& company, const LoginInfo& current,
                                           bool broughtForward) {
    try {
        data::UnitOfWork work(db);
        // A refusal from the Add save returns before commit(), so the brought-forward update never
        // runs for a refused company.
        if (auto refused = saveCompany(db, CompanyMode::Add, company, current)) return refused;
        if (broughtForward) {
            // Clears the Flag 1 that the Add save wrote, using the code and year it put back into
            // company; Flag 0 in memory matches the NULL stored.
            db.exec("UPDATE Comp_Mast SET Flag = NULL WHERE Co_Code = ? AND Co_Year = ?",
                    {company.Co_Code, company.Co_Year});
            company.Flag = 0;
        }
        work.commit();
    } catch (const DbError& e) {
        return databaseError(e);
    }
    return std::nullopt;
}

QStringList companyYears(Database& db, int coCode) {
    QStringList years;
    // Ordered by opening date so the last entry is the latest year, which addYear relies on;
    // Co_Year breaks ties.
    for (const QSqlRecord& r : db.rows(
             "SELECT Co_Year FROM Comp_Mast WHERE Co_Code = ? ORDER BY Op_Date, Co_Year", {coCode}))
        years << data::text(r.value(0)).trimmed();
    return years;
}

std::optional<CompanyError> addYear(Database& db, int coCode, const QDate& opening,
                                    const QDate& closing, Company& written) {
    const QStringList years = companyYears(db, coCode);
    // An empty list is taken as an unknown company and refused before any write.
    if (years.isEmpty())
        return data::Refusal::of(data::Refusal::Kind::NotFound, kMsgNotFound, QString());
    LoginInfo current;
    current.Co_Code = coCode;
    current.Co_Year = years.last();
    // Reset so that only the dates given here reach saveCompany; Year mode fills the rest from the
    // source row.
    written = Company();
    written.Op_Date = opening;
    written.Cl_Date = closing;
    return saveCompany(db, CompanyMode::Year, written, current);
}

bool chooseCompanyYear(Database& db, LoginInfo& login, int coCode, const QString& coYear) {
    QString sql =
        "SELECT Co_Code, Co_Year, Co_Name, Co_Add1, Co_Add2, Co_Add3, Co_City, Co_Pin, Op_Date, "
        "Cl_Date, Fifo FROM Comp_Mast WHERE Co_Code = ? AND Co_Year = ?";
    // The year is trimmed, so a year typed with spaces around it still matches a stored unpadded
    // one.
    QVariantList params = {coCode, coYear.trimmed()};
    if (!login.isAdministrator()) {
        sql += " AND Co_Code IN (SELECT Co_Code FROM COMP_RIGHTS WHERE uid = ?)";
        params << login.Uid;
    }
    sql += " ORDER BY Co_Name";
    const auto rows = db.rows(sql, params);
    // No row leaves login untouched, since every field is set only after this check.
    if (rows.empty()) return false;
    const QSqlRecord& r = rows.front();
    login.Co_Code = int(data::toInt(r.value("Co_Code")));
    login.Co_Name = data::text(r.value("Co_Name"));
    login.Co_Year = data::text(r.value("Co_Year"));
    // Address parts are joined with spaces and trimmed only at the ends: an empty Co_Add2 gives "X
    // " and then "X", but an empty Co_City between Co_Add3 and Co_Pin leaves two spaces inside.
    login.Co_Add1 =
        (data::text(r.value("Co_Add1")) + " " + data::text(r.value("Co_Add2"))).trimmed();
    login.Co_Add2 = (data::text(r.value("Co_Add3")) + " " + data::text(r.value("Co_City")) + " " +
                     data::text(r.value("Co_Pin")))
                        .trimmed();
    login.Op_Date = data::toDate(r.value("Op_Date"));
    login.Cl_Date = data::toDate(r.value("Cl_Date"));
    // A Fifo that was never set counts as "Y".
    const QVariant fifo = r.value("Fifo");
    // When the column is set, only the exact text "Y" counts as FIFO; "N", "y" or anything else is
    // false.
    login.Fifo = fifo.isNull() ? true : data::text(fifo) == "Y";
    return true;
}

bool companyExists(Database& db, int coCode) {
    return db.exists("SELECT 1 FROM Comp_Mast WHERE Co_Code = ?", {coCode});
}

std::vector<CompanyYears> openableCompanyYears(Database& db, const LoginInfo& login) {
    QString sql = "SELECT Co_Code, Co_Year, Co_Name FROM Comp_Mast";
    QVariantList params;
    if (!login.isAdministrator()) {
        sql += " WHERE Co_Code IN (SELECT Co_Code FROM COMP_RIGHTS WHERE uid = ?)";
        params << login.Uid;
    }
    // By date: the year texts of two centuries do not sort as text ("99-00", "00-01").
    sql += " ORDER BY Co_Code, Op_Date, Co_Year";
    std::vector<CompanyYears> out;
    for (const QSqlRecord& r : db.rows(sql, params)) {
        const int code = int(data::toInt(r.value("Co_Code")));
        // Rows arrive ordered by code, so a new entry starts each time the code changes.
        if (out.empty() || out.back().Co_Code != code) out.push_back({code, QString(), {}});
        // Overwritten on each row, so the name from the last row by opening date is the one kept.
        out.back().Co_Name = data::text(r.value("Co_Name")).trimmed();
        out.back().years << data::text(r.value("Co_Year")).trimmed();
    }
    return out;
}

std::vector<CompanyListRow> companyList(Database& db, const LoginInfo& login,
                                        const QString& coYear) {
    std::vector<CompanyListRow> out;
    // Rows come from the shared lookup query for "COMPANY"; the name is read from its coname
    // column, the other fields by their Comp_Mast names.
    for (const QSqlRecord& r : helpListRows(db, login, "COMPANY", 0, coYear)) {
        CompanyListRow row;
        row.coname = data::text(r.value("coname"));
        row.co_code = int(data::toInt(r.value("Co_Code")));
        row.Co_Year = data::text(r.value("Co_Year"));
        row.Co_Add1 = data::text(r.value("Co_Add1"));
        row.Co_Add2 = data::text(r.value("Co_Add2"));
        row.Co_Add3 = data::text(r.value("Co_Add3"));
        row.Co_City = data::text(r.value("Co_City"));
        row.Co_Pin = data::text(r.value("Co_Pin"));
        row.Op_Date = data::toDate(r.value("Op_Date"));
        row.Cl_Date = data::toDate(r.value("Cl_Date"));
        out.push_back(row);
    }
    return out;
}

void grantCompanyRight(Database& db, int uid, int coCode) {
    // The existence check and the insert share one unit of work, so this call adds no second row
    // for a pair already present; a DbError is not caught and reaches the caller.
    data::UnitOfWork work(db);
    if (!db.exists("SELECT 1 FROM COMP_RIGHTS WHERE uid = ? AND Co_Code = ?", {uid, coCode}))
        db.exec("INSERT INTO COMP_RIGHTS (uid, Co_Code, Opn) VALUES (?, ?, 'Y')", {uid, coCode});
    work.commit();
}

std::optional<CompanyError> deleteCompany(Database& db, const LoginInfo& who, int coCode) {
    // Checked before any database work, so a refused call touches nothing.
    if (!who.isAdministrator())
        return data::Refusal::of(data::Refusal::Kind::Protected, kMsgNotAllowed, QString());
    try {
        data::UnitOfWork work(db);
        // Logged inside the same unit of work, so the event is committed or lost together with the
        // deletes.
        data::logEvent(db, "Delete Company", {{"Co_Code", coCode}});
        // Each listed table is cleared of the code across all years; a failure on any table
        // returns before commit().
        for (const QString& table : data::companyTables())
            db.exec("DELETE FROM " + table + " WHERE Co_Code = ?", {coCode});
        work.commit();
    } catch (const DbError& e) {
        return databaseError(e);
    }
    return std::nullopt;
}

}  // namespace quill::app
