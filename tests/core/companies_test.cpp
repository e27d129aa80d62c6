/*
 * Tests company and financial-year handling. Pure functions come first: the default dates for
 * adding a company or a year, the year texts, and the date checks. The database tests then save
 * companies in Add, Change and Year mode, choose a year subject to user rights, list the years
 * each user can open, delete a company from every table that carries Co_Code, read closing
 * balances, set the first year's Flag and add years without a window. Helpers build the logins and
 * a fully filled Company. fillCompanyRows seeds one row per company table, and tablesWithCompany
 * finds the tables by their Co_Code column.
 */
#include "app/companies.h"

#include <gtest/gtest.h>

#include <QSqlRecord>

#include "app/company_years.h"
#include "app/lookup_lists.h"
#include "data/schema.h"
#include "support/test_database.h"

using namespace quill;
using app::Company;
using app::CompanyError;
using app::CompanyMode;

namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

// The administrator needs both Uid 1 and this exact upper-case name; a later case shows that Uid 1
// named "Administrator" is refused.
app::LoginInfo administrator() {
    app::LoginInfo login;
    login.Uid = 1;
    login.Usr_Name = "ADMINISTRATOR";
    return login;
}

// The default uid 2 matches the usermast row and the COMP_RIGHTS grants that the rights tests
// insert.
app::LoginInfo clerk(int uid = 2) {
    app::LoginInfo login;
    login.Uid = uid;
    login.Usr_Name = "CLERK";
    return login;
}

// Fills every text field, so Year mode's copy can be compared column by column. Co_Add3 is left
// empty to test how the address lines are joined. Co_Code and Co_Year are left for the save to
// fill in.
Company newCompany(const QString& name, QDate op, QDate cl) {
    Company c;
    c.Co_Name = name;
    c.Co_Add1 = "12 MISSION ROW";
    c.Co_Add2 = "2ND FLOOR";
    c.Co_Add3 = "";
    c.Co_City = "KOLKATA";
    c.Co_Pin = "700001";
    c.Ho_City = "SILIGURI";
    c.Co_Phone = "2248 1234";
    c.GST_No = "G-77";
    c.Pan_No = "AAACQ1234Q";
    c.Fifo = "N";
    c.Sal_Int = "QM";
    c.Op_Date = op;
    c.Cl_Date = cl;
    return c;
}

}  // namespace

// Add-mode dates are the April-to-March year containing today: 10 Feb 2004 comes before April, so
// it falls in 2003-04, "03-04". Year-mode dates always start on 1 April of today's calendar year,
// so the same day gives 2004-04-01 to 2005-03-31.
TEST(CompanyYears, YearTextAndPresets) {
    struct Case {
        QDate today;
        QDate addOp, addCl;
        const char* addYear;
        QDate yearOp, yearCl;
    } cases[] = {
        {d(2004, 2, 10), d(2003, 4, 1), d(2004, 3, 31), "03-04", d(2004, 4, 1), d(2005, 3, 31)},
        {d(2004, 6, 15), d(2004, 4, 1), d(2005, 3, 31), "04-05", d(2004, 4, 1), d(2005, 3, 31)},
        {d(2004, 3, 31), d(2003, 4, 1), d(2004, 3, 31), "03-04", d(2004, 4, 1), d(2005, 3, 31)},
        {d(2004, 4, 1), d(2004, 4, 1), d(2005, 3, 31), "04-05", d(2004, 4, 1), d(2005, 3, 31)},
        {d(2004, 12, 31), d(2004, 4, 1), d(2005, 3, 31), "04-05", d(2004, 4, 1), d(2005, 3, 31)},
        {d(2000, 1, 5), d(1999, 4, 1), d(2000, 3, 31), "99-00", d(2000, 4, 1), d(2001, 3, 31)},
        {d(2009, 7, 1), d(2009, 4, 1), d(2010, 3, 31), "09-10", d(2009, 4, 1), d(2010, 3, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString("dd-MM-yyyy").toStdString());
        const auto add = app::addModeDates(c.today);
        EXPECT_EQ(add.Op_Date, c.addOp);
        EXPECT_EQ(add.Cl_Date, c.addCl);
        EXPECT_EQ(app::yearText(add.Op_Date, add.Cl_Date), QString(c.addYear));
        // The current financial year text must agree with the add-mode year in every case.
        EXPECT_EQ(app::currentFinancialYear(c.today), QString(c.addYear));
        const auto year = app::yearModeDates(c.today);
        EXPECT_EQ(year.Op_Date, c.yearOp);
        EXPECT_EQ(year.Cl_Date, c.yearCl);
    }
    // Both dates give 31 March of the next calendar year, whatever the month.
    EXPECT_EQ(app::closingDateFor(d(2006, 7, 19)), d(2007, 3, 31));
    EXPECT_EQ(app::closingDateFor(d(2006, 1, 1)), d(2007, 3, 31));
    // Built from the dates, not from a shown text.
    EXPECT_EQ(app::yearText(d(2010, 4, 1), d(2011, 3, 31)), "10-11");
}

// The length is op.daysTo(cl). Anything from 1 to 365 passes (2004-04-01 to 2005-03-31 is 364, and
// the leap February of 2004 makes 2003-04-01 to 2004-03-31 equal 365). 366 is refused, and zero or
// negative is refused with the closing-date text. Both refusals name the field Op_Date.
TEST(CompanyYears, DateChecks) {
    struct Case {
        QDate op, cl;
        std::optional<QString> refusal;
    } cases[] = {
        {d(2004, 4, 1), d(2005, 3, 31), std::nullopt},                   // 364 days
        {d(2003, 4, 1), d(2004, 3, 31), std::nullopt},                   // 365 days (leap year)
        {d(2004, 4, 1), d(2005, 4, 1), std::nullopt},                    // 365 days
        {d(2004, 4, 1), d(2005, 4, 2), QString("Enter a proper year")},  // 366 days
        {d(2004, 4, 1), d(2004, 4, 1), QString("Closing Date Cannot Be Greater Then Opening Date")},
        {d(2005, 3, 31), d(2004, 4, 1),
         QString("Closing Date Cannot Be Greater Then Opening Date")},
    };
    for (const Case& c : cases) {
        const auto e = app::checkYearDates(c.op, c.cl);
        // The day count is printed when a case fails.
        ASSERT_EQ(e.has_value(), c.refusal.has_value()) << c.op.daysTo(c.cl);
        if (e) {
            EXPECT_EQ(e->message, *c.refusal);
            EXPECT_EQ(e->field, "Op_Date");
        }
    }
    EXPECT_EQ(app::checkYearDates(d(2004, 4, 1), d(2004, 4, 1))->message,
              "Closing Date Cannot Be Greater Then Opening Date");
    EXPECT_EQ(app::checkYearDates(d(2004, 4, 1), d(2005, 4, 2))->message, "Enter a proper year");
}

class CompaniesDb : public test::EngineTest {};

// saveCompany returns an error that is empty on success, and it fills Co_Code and Co_Year into the
// Company it is given.
TEST_P(CompaniesDb, CreateCompanyDrawsCodesAndRefusesDuplicates) {
    EXPECT_EQ(app::nextCompanyCode(db()), 1);
    const auto login = administrator();

    Company first = newCompany("  QUILL TRADERS ", d(2004, 4, 1), d(2005, 3, 31));
    ASSERT_FALSE(app::saveCompany(db(), CompanyMode::Add, first, login));
    // The first company on an empty table gets code 1, and the year text comes from the dates.
    EXPECT_EQ(first.Co_Code, 1);
    EXPECT_EQ(first.Co_Year, "04-05");
    EXPECT_EQ(app::nextCompanyCode(db()), 2);

    const auto stored = app::loadCompany(db(), 1, "04-05");
    ASSERT_TRUE(stored);
    // The leading and trailing spaces of "  QUILL TRADERS " are trimmed before storing.
    EXPECT_EQ(stored->Co_Name, "QUILL TRADERS");
    EXPECT_EQ(stored->Co_City, "KOLKATA");
    EXPECT_EQ(stored->Fifo, "N");
    // Add mode stores Flag 1.
    EXPECT_EQ(stored->Flag, 1);
    EXPECT_EQ(stored->Op_Date, d(2004, 4, 1));

    // Same trimmed name, same year: refused.
    Company again = newCompany("QUILL TRADERS", d(2004, 4, 1), d(2005, 3, 31));
    // Compared after trimming: the stored trimmed name is equal to this one within 04-05.
    auto e = app::saveCompany(db(), CompanyMode::Add, again, login);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, CompanyError::Kind::Duplicate);
    EXPECT_EQ(e->message, "Can not create duplicate company");

    // Same name in another year: allowed, and it is a new company code.
    Company otherYear = newCompany("QUILL TRADERS", d(2005, 4, 1), d(2006, 3, 31));
    // Add mode always draws a fresh code, so the same name in 05-06 becomes company 2.
    ASSERT_FALSE(app::saveCompany(db(), CompanyMode::Add, otherYear, login));
    EXPECT_EQ(otherYear.Co_Code, 2);

    // Codes continue from the highest, wherever the gaps are.
    db().exec("UPDATE Comp_Mast SET Co_Code = 9 WHERE Co_Code = 2");
    Company third = newCompany("LEAF HOUSE", d(2004, 4, 1), d(2005, 3, 31));
    ASSERT_FALSE(app::saveCompany(db(), CompanyMode::Add, third, login));
    EXPECT_EQ(third.Co_Code, 10);
}

// Each case is valid in every check that comes before the one it fails, so the texts show the
// order: name, then dates in order, then length, then Fifo.
TEST_P(CompaniesDb, ChecksComeInOrderWithTheirTexts) {
    const auto login = administrator();
    struct Case {
        const char* name;
        QDate op, cl;
        const char* fifo;
        CompanyMode mode;
        const char* message;
    } cases[] = {
        {"", d(2004, 4, 1), d(2005, 3, 31), "Y", CompanyMode::Add, "Company Name Must Required"},
        {"A", d(2005, 4, 1), d(2004, 4, 1), "", CompanyMode::Add,
         "Closing Date Cannot Be Greater Then Opening Date"},
        {"A", d(2004, 4, 1), d(2005, 4, 2), "", CompanyMode::Add, "Enter a proper year"},
        {"A", d(2004, 4, 1), d(2005, 3, 31), " ", CompanyMode::Add, "Enter Y Or N In The Fifo Box"},
    };
    for (const Case& c : cases) {
        Company co = newCompany(c.name, c.op, c.cl);
        co.Fifo = c.fifo;
        const auto e = app::saveCompany(db(), c.mode, co, login);
        ASSERT_TRUE(e) << c.message;
        EXPECT_EQ(e->message, QString(c.message));
    }
    // No refusal wrote a row.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Comp_Mast").toInt(), 0);
}

TEST_P(CompaniesDb, CreateYearCopiesTheCompanyAndRefusesDuplicates) {
    auto login = administrator();
    Company co = newCompany("QUILL TRADERS", d(2004, 4, 1), d(2005, 3, 31));
    co.Fifo = "Y";
    // Ho_Pin is not set by newCompany, so the copy check also covers a field beyond the helper's.
    co.Ho_Pin = "7340011";
    ASSERT_FALSE(app::saveCompany(db(), CompanyMode::Add, co, login));
    // Choosing the year puts the company into login; Year mode copies from that company.
    ASSERT_TRUE(app::chooseCompanyYear(db(), login, co.Co_Code, "04-05"));

    // Only the dates count; whatever else the window holds is ignored, and a blank Fifo
    // is no refusal for a year.
    Company year;
    year.Op_Date = d(2005, 4, 1);
    year.Cl_Date = d(2006, 3, 31);
    ASSERT_FALSE(app::saveCompany(db(), CompanyMode::Year, year, login));
    const auto next = app::loadCompany(db(), co.Co_Code, "05-06");
    ASSERT_TRUE(next);
    // Every text column of the new year must equal the company it was copied from.
    for (const auto& col : Company::textColumns())
        EXPECT_EQ(next->textValue(col.name), co.textValue(col.name)) << col.name;
    EXPECT_EQ(next->Op_Date, d(2005, 4, 1));
    EXPECT_EQ(next->Cl_Date, d(2006, 3, 31));
    // A later year gets Flag 0 even though the first year has 1.
    EXPECT_EQ(next->Flag, 0);

    Company dup;
    dup.Op_Date = d(2005, 4, 1);
    dup.Cl_Date = d(2006, 3, 31);
    // The same dates give the same year text again.
    auto e = app::saveCompany(db(), CompanyMode::Year, dup, login);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, CompanyError::Kind::Duplicate);
    EXPECT_EQ(e->message, "Can not create duplicate year");
    // Only 04-05 and 05-06 exist.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Comp_Mast").toInt(), 2);
}

// Change mode rewrites only the chosen company's current row; the other company keeps KOLKATA.
TEST_P(CompaniesDb, ChangeUpdatesTheCurrentRowAndAnotherCompanysNameIsNoRefusal) {
    auto login = administrator();
    Company a = newCompany("ALPHA", d(2004, 4, 1), d(2005, 3, 31));
    Company b = newCompany("BETA", d(2004, 4, 1), d(2005, 3, 31));
    ASSERT_FALSE(app::saveCompany(db(), CompanyMode::Add, a, login));
    ASSERT_FALSE(app::saveCompany(db(), CompanyMode::Add, b, login));
    ASSERT_TRUE(app::chooseCompanyYear(db(), login, b.Co_Code, "04-05"));

    Company changed = *app::loadCompany(db(), b.Co_Code, "04-05");
    changed.Co_City = "DARJEELING";
    changed.Fifo = "Y";
    ASSERT_FALSE(app::saveCompany(db(), CompanyMode::Change, changed, login));
    EXPECT_EQ(app::loadCompany(db(), b.Co_Code, "04-05")->Co_City, "DARJEELING");
    EXPECT_EQ(app::loadCompany(db(), a.Co_Code, "04-05")->Co_City, "KOLKATA");

    // Only a new company's name must differ from the others of its year: a change, and a
    // further year of a company that shares its name with another, are saved.
    changed.Co_Name = "ALPHA";
    ASSERT_FALSE(app::saveCompany(db(), CompanyMode::Change, changed, login));
    EXPECT_EQ(app::loadCompany(db(), b.Co_Code, "04-05")->Co_Name, "ALPHA");
    // The empty name is ignored in Year mode; the year copies the chosen company, b, which is now
    // named ALPHA.
    Company alphaNext = newCompany("", d(2005, 4, 1), d(2006, 3, 31));
    ASSERT_FALSE(app::saveCompany(db(), CompanyMode::Year, alphaNext, login));
    ASSERT_TRUE(app::chooseCompanyYear(db(), login, a.Co_Code, "04-05"));
    Company alsoNext = newCompany("", d(2005, 4, 1), d(2006, 3, 31));
    ASSERT_FALSE(app::saveCompany(db(), CompanyMode::Year, alsoNext, login));
    // Four rows: a in 04-05, b renamed in 04-05, b's 05-06 and a's 05-06.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Comp_Mast WHERE Co_Name = 'ALPHA'").toInt(), 4);
}

TEST_P(CompaniesDb, ChoosingAYearFollowsTheRights) {
    auto admin = administrator();
    Company co = newCompany("QUILL TRADERS", d(2004, 4, 1), d(2005, 3, 31));
    ASSERT_FALSE(app::saveCompany(db(), CompanyMode::Add, co, admin));
    Company other = newCompany("LEAF HOUSE", d(2004, 4, 1), d(2005, 3, 31));
    other.Fifo = "Y";
    ASSERT_FALSE(app::saveCompany(db(), CompanyMode::Add, other, admin));
    db().exec("UPDATE Comp_Mast SET Fifo = NULL WHERE Co_Code = ?", {other.Co_Code});

    ASSERT_TRUE(app::chooseCompanyYear(db(), admin, co.Co_Code, "04-05"));
    EXPECT_EQ(admin.Co_Code, co.Co_Code);
    EXPECT_EQ(admin.Co_Name, "QUILL TRADERS");
    EXPECT_EQ(admin.Co_Year, "04-05");
    // Co_Add1 joins the first two address lines with a space. Co_Add2 joins Add3, city and pin,
    // skipping the empty Add3.
    EXPECT_EQ(admin.Co_Add1, "12 MISSION ROW 2ND FLOOR");
    EXPECT_EQ(admin.Co_Add2, "KOLKATA 700001");  // empty Co_Add3 leaves no leading space
    EXPECT_EQ(admin.Op_Date, d(2004, 4, 1));
    EXPECT_EQ(admin.Cl_Date, d(2005, 3, 31));
    // co was saved with Fifo "N".
    EXPECT_FALSE(admin.Fifo);
    // No 05-06 exists, so the choice fails.
    EXPECT_FALSE(app::chooseCompanyYear(db(), admin, co.Co_Code, "05-06"));
    EXPECT_EQ(admin.Co_Year, "04-05");  // a refusal changes nothing
    ASSERT_TRUE(app::chooseCompanyYear(db(), admin, other.Co_Code, "04-05"));
    EXPECT_TRUE(admin.Fifo);  // unreadable Fifo counts as "Y"

    // Somebody else may open only what COMP_RIGHTS lists for him.
    db().exec("INSERT INTO usermast (uid, usr, USR_NAME, State) VALUES (2, 'CLERK', 'CLERK', 'Y')");
    auto user = clerk();
    EXPECT_FALSE(app::chooseCompanyYear(db(), user, co.Co_Code, "04-05"));
    EXPECT_TRUE(app::companyList(db(), user, "04-05").empty());
    app::grantCompanyRight(db(), 2, co.Co_Code);
    // The list of size 1 below shows the repeated grant adds no second entry.
    app::grantCompanyRight(db(), 2, co.Co_Code);  // twice is harmless
    EXPECT_TRUE(app::chooseCompanyYear(db(), user, co.Co_Code, "04-05"));
    EXPECT_FALSE(app::chooseCompanyYear(db(), user, other.Co_Code, "04-05"));
    // A user id 1 whose name is not ADMINISTRATOR is no administrator.
    app::LoginInfo impostor;
    impostor.Uid = 1;
    impostor.Usr_Name = "Administrator";
    // The name check is case-sensitive, and this user has no rights of its own.
    EXPECT_FALSE(app::chooseCompanyYear(db(), impostor, other.Co_Code, "04-05"));

    // The year text is trimmed before use.
    const auto mine = app::companyList(db(), user, " 04-05 ");
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].co_code, co.Co_Code);
    const auto all = app::companyList(db(), administrator(), "04-05");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].coname, "LEAF HOUSE");  // by name
    EXPECT_EQ(all[1].coname, "QUILL TRADERS");
    // The COMPANY help list is filtered by the same rights.
    EXPECT_EQ(app::helpListRows(db(), user, "COMPANY", 0, "04-05").size(), 1u);
}

// Starts empty. co begins in 2099 so that its added years cross a century: "98-99", "99-00" and
// "00-01".
TEST_P(CompaniesDb, OpenableYearsFollowTheRightsOldestFirst) {
    auto admin = administrator();
    EXPECT_TRUE(app::openableCompanyYears(db(), admin).empty());
    Company co = newCompany("QUILL TRADERS", d(2099, 4, 1), d(2100, 3, 31));
    ASSERT_FALSE(app::saveCompany(db(), CompanyMode::Add, co, admin));
    Company other = newCompany("LEAF HOUSE", d(2004, 4, 1), d(2005, 3, 31));
    ASSERT_FALSE(app::saveCompany(db(), CompanyMode::Add, other, admin));
    // Two more years of the first company, the later one renamed.
    admin.Co_Code = co.Co_Code;
    admin.Co_Year = "99-00";
    // Only the dates of this copy matter in Year mode.
    Company next = co;
    next.Op_Date = d(2100, 4, 1);
    next.Cl_Date = d(2101, 3, 31);
    ASSERT_FALSE(app::saveCompany(db(), CompanyMode::Year, next, admin));
    Company before = co;
    before.Op_Date = d(2098, 4, 1);
    before.Cl_Date = d(2099, 3, 31);
    ASSERT_FALSE(app::saveCompany(db(), CompanyMode::Year, before, admin));
    // Renames only the 2100-01 year; the list shows that latest year's name.
    db().exec("UPDATE Comp_Mast SET Co_Name = 'QUILL TEA' WHERE Co_Year = '00-01'");

    const auto all = app::openableCompanyYears(db(), administrator());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Co_Code, co.Co_Code);
    EXPECT_EQ(all[0].Co_Name, "QUILL TEA");
    // Years run by date, so "00-01" (2100) comes last; plain text order would put it first.
    EXPECT_EQ(all[0].years, QStringList({"98-99", "99-00", "00-01"}));
    EXPECT_EQ(all[1].Co_Code, other.Co_Code);
    EXPECT_EQ(all[1].Co_Name, "LEAF HOUSE");
    EXPECT_EQ(all[1].years, QStringList{"04-05"});

    db().exec("INSERT INTO usermast (uid, usr, USR_NAME, State) VALUES (2, 'CLERK', 'CLERK', 'Y')");
    EXPECT_TRUE(app::openableCompanyYears(db(), clerk()).empty());
    app::grantCompanyRight(db(), 2, other.Co_Code);
    // After the grant, only the granted company and its single year appear.
    const auto mine = app::openableCompanyYears(db(), clerk());
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].Co_Code, other.Co_Code);
    EXPECT_EQ(mine[0].years, QStringList{"04-05"});
}

namespace {

// One row in every company table for company `co`.
void fillCompanyRows(data::Database& db, int co) {
    const QString y = "04-05";
    auto ins = [&](const QString& sql, QVariantList params) { db.exec(sql, params); };
    app::Company c = newCompany(QString("COMPANY %1").arg(co), d(2004, 4, 1), d(2005, 3, 31));
    c.Co_Code = co;
    c.Co_Year = y;
    // Locked up to a day before every row here: the company's delete takes the lock away too.
    ins("INSERT INTO Book_Lock (Co_Code, Lock_Upto) VALUES (?, '1990-01-01')", {co});
    ins("INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) VALUES (?, ?, ?, ?, "
        "?)",
        {co, y, c.Co_Name, data::dateValue(c.Op_Date), data::dateValue(c.Cl_Date)});
    ins("INSERT INTO Comp_Mast (Co_Code, Co_Year, Co_Name, Op_Date, Cl_Date) VALUES (?, ?, ?, ?, "
        "?)",
        {co, "05-06", c.Co_Name, data::dateValue(d(2005, 4, 1)), data::dateValue(d(2006, 3, 31))});
    ins("INSERT INTO COMP_RIGHTS (uid, Co_Code, Opn) VALUES (1, ?, 'Y')", {co});
    ins("INSERT INTO Item_Mast (Co_Code, Code_It, It_Code) VALUES (?, 1, 'LOT')", {co});
    // These voucher tables are keyed on Vch_No.
    for (const char* t : {"Purchase", "Purchase_Return", "Stok_Aduj", "Consignment"})
        ins(QString("INSERT INTO %1 (Co_Code, Co_Year, Vch_No, Vch) VALUES (?, ?, 1, '0001')")
                .arg(t),
            {co, y});
    // The sales tables use Bill_No.
    for (const char* t : {"Sales", "Sales_Return"})
        ins(QString("INSERT INTO %1 (Co_Code, Co_Year, Bill_No, Vch) VALUES (?, ?, 1, '0001')")
                .arg(t),
            {co, y});
    for (const char* t : {"Purchase_Detl", "Purchase_Return_Detl", "Stok_Aduj_Detl"})
        ins(QString(
                "INSERT INTO %1 (Co_Code, Co_Year, Vch_No, sr_no, Code_It) VALUES (?, ?, 1, 1, 1)")
                .arg(t),
            {co, y});
    for (const char* t : {"Sales_Detl", "Sales_Return_Detl"})
        ins(QString(
                "INSERT INTO %1 (Co_Code, Co_Year, Bill_No, sr_no, Code_It) VALUES (?, ?, 1, 1, 1)")
                .arg(t),
            {co, y});
    ins("INSERT INTO Consignment_Detl (Co_Code, Co_Year, Vch_No, Sr_No, Code_It) VALUES (?, ?, 1, "
        "1, 1)",
        {co, y});
    ins("INSERT INTO Con_Status (Co_Code, Co_Year, Vch_No) VALUES (?, ?, 1)", {co, y});
    ins("INSERT INTO Con_Status_Detl (Co_Code, Co_Year, Vch_No, Sr_No, Code_Ac) VALUES (?, ?, 1, "
        "1, 1)",
        {co, y});
    ins("INSERT INTO Cons_Detl_Part (Co_Code, Co_Year, Vch_No, Sr_No, Code_It) VALUES (?, ?, 1, 1, "
        "1)",
        {co, y});
    ins("INSERT INTO Tran_Data (Co_Code, Co_Year, Type, Sign, Vch_No, Sr_No, Code_Ac) "
        "VALUES (?, ?, 'B', 'C', 1, 1, 1)",
        {co, y});
    ins("INSERT INTO Trnj_Data (Co_Code, Co_Year, Vch_No, Sr_No, Code_Ac) VALUES (?, ?, 1, 1, 1)",
        {co, y});
    // Amounts are raw integers; the closing-balance test shows 10,000 raw per unit.
    ins("INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Code_Ac, Amt, Sign) "
        "VALUES (3, ?, ?, 1, 1, 50000, 1)",
        {co, y});
    ins("INSERT INTO Aduj_Data (Co_Code, Co_Year, Code_Ac, Amt, Sign) VALUES (?, ?, 1, 10000, 1)",
        {co, y});
    ins("INSERT INTO Acct_Opbl (Co_Code, Code_Ac, Op_Bal, Op_Sign) VALUES (?, 1, 10000, 1)", {co});
    ins("INSERT INTO Acct_Odetl (Co_Code, Co_Year, Code_Ac, Amount) VALUES (?, ?, 1, 10000)",
        {co, y});
    ins("INSERT INTO Temp_Sal (Session_Id, Co_Code, Code_It) VALUES ('S', ?, 1)", {co});
    ins("INSERT INTO OutStd (Code_Ac, Co_Code) VALUES (1, ?)", {co});
    ins("INSERT INTO Gst_Year (Co_Code, Co_Year, State) VALUES (?, ?, '19')", {co, y});
    ins("INSERT INTO Gst_Bill (Co_Code, Co_Year, Vch_Type, Vch_No) VALUES (?, ?, 'SL', 1)",
        {co, y});
    ins("INSERT INTO Gst_Detl (Co_Code, Co_Year, Vch_Type, Vch_No, Sr_No) VALUES (?, ?, 'SL', 1, "
        "1)",
        {co, y});
    // Line_Id and Rule_No take the company code, so each company's rows get their own ids.
    ins("INSERT INTO Bank_Stmt (Line_Id, Co_Code, Code_Ac, Tr_Date, Amt, Line_Key) "
        "VALUES (?, ?, 1, '2004-04-01', 10000, 'K')",
        {co, co});
    ins("INSERT INTO Bank_Rule (Rule_No, Co_Code, Cb_Code, Narr_Text, Code_Ac) "
        "VALUES (?, ?, 0, 'CHG', 1)",
        {co, co});
    // Line_Id refers to the statement line inserted just above for the same company.
    ins("INSERT INTO Bank_Match (Match_No, Co_Code, Cb_Code, Line_Id) VALUES (1, ?, 1, ?)",
        {co, co});
}

// Every table that has a Co_Code column.
QStringList tablesWithCompany(data::Database& db) {
    QStringList out;
    for (const QString& t : data::tableOrder())
        if (t != "Edit_Log" &&  // the log keeps a deleted company's history
            db.handle()
                .record(db.dialect() == data::Dialect::PostgreSQL ? t.toLower() : t)
                .contains("Co_Code"))
            out << t;
    return out;
}

}  // namespace

// Both companies are filled, and every table must hold rows for company 1, so an empty table
// cannot pass the delete check by accident.
TEST_P(CompaniesDb, DeleteCompanyRemovesEveryRowOfItAndNothingElse) {
    fillCompanyRows(db(), 1);
    fillCompanyRows(db(), 2);
    const QStringList tables = tablesWithCompany(db());
    // At least 20 tables must be found, so a broken lookup cannot pass with a short list.
    ASSERT_GE(tables.size(), 20);
    for (const QString& t : tables)
        ASSERT_GT(db().scalar("SELECT COUNT(*) FROM " + t + " WHERE Co_Code = 1").toInt(), 0)
            << t.toStdString();

    // Nobody but the administrator may delete a company.
    auto refused = app::deleteCompany(db(), clerk(), 1);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, CompanyError::Kind::Protected);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Comp_Mast WHERE Co_Code = 1").toInt(), 2);

    ASSERT_FALSE(app::deleteCompany(db(), administrator(), 1));
    for (const QString& t : tables) {
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM " + t + " WHERE Co_Code = 1").toInt(), 0)
            << t.toStdString();
        EXPECT_GT(db().scalar("SELECT COUNT(*) FROM " + t + " WHERE Co_Code = 2").toInt(), 0)
            << t.toStdString();
    }
    // A company created afterwards with the code again starts clean.
    EXPECT_EQ(app::nextCompanyCode(db()), 3);
    // The ledger rows of company 1 are gone, so its balance map is empty.
    EXPECT_TRUE(app::closingBalances(db(), 1).isEmpty());
}

// Account 9 nets a 100.00 debit from 03-04 against a 25.50 credit: −1,000,000 + 255,000 = −745,000
// raw. It is shown as "74.50", so the shown sign makes debit positive, and both years of company 1
// count. Account 10's 1.00 credit shows as "-1.00". Company 2's row is left out.
TEST_P(CompaniesDb, ClosingBalancesOfTheAccountList) {
    auto post = [&](int co, const char* year, int ac, qint64 raw, int sign, QDate when) {
        db().exec(
            "INSERT INTO Ledr_Data (Type, Co_Code, Co_Year, Vch_No, Vch_Date, Code_Ac, Amt, Sign) "
            "VALUES (8, ?, ?, 1, ?, ?, ?, ?)",
            {co, year, data::dateValue(when), ac, raw, sign});
    };
    post(1, "03-04", 9, 1'000'000, -1, d(2003, 6, 1));  // earlier year, debit 100.00
    post(1, "04-05", 9, 255'000, 1, d(2004, 6, 1));     // credit 25.50
    post(1, "04-05", 10, 10'000, 1, d(2004, 6, 1));     // credit 1.00
    post(2, "04-05", 9, 990'000, 1, d(2004, 6, 1));     // another company
    const auto balances = app::closingBalances(db(), 1);
    EXPECT_EQ(app::shownBalance(balances, 9), "74.50");
    EXPECT_EQ(app::shownBalance(balances, 10), "-1.00");
    // An account with no rows shows zero.
    EXPECT_EQ(app::shownBalance(balances, 11), "0.00");
}

// Instantiates the CompaniesDb tests; the TEST_P below is registered under it as well.
QUILL_ON_BOTH_ENGINES(CompaniesDb);

// A new company is a new business (Flag 1: its first year takes no opening balances) unless
// it starts with balances brought forward; later years never hide them.
TEST_P(CompaniesDb, BalancesBroughtForwardDecideTheFirstYearsFlag) {
    auto login = administrator();
    struct Case {
        const char* name;
        bool broughtForward;
        int flag;
    } cases[] = {{"NEW LEAF", false, 1}, {"OLD LEAF", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Company co = newCompany(c.name, d(2004, 4, 1), d(2005, 3, 31));
        // broughtForward false gives Flag 1 and true gives 0; the flag is also written back into
        // co.
        ASSERT_FALSE(app::saveNewCompany(db(), co, login, c.broughtForward));
        EXPECT_EQ(co.Flag, c.flag);
        const auto saved = app::loadCompany(db(), co.Co_Code, "04-05");
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->Flag, c.flag);
        Company next;
        // addYear writes the new year into next and returns an error that is empty on success.
        ASSERT_FALSE(app::addYear(db(), co.Co_Code, d(2005, 4, 1), d(2006, 3, 31), next));
        EXPECT_EQ(next.Co_Year, "05-06");
        EXPECT_EQ(app::loadCompany(db(), co.Co_Code, "05-06")->Flag, 0);
    }
}

// Create Year without a window: the latest year's details are copied; a year text that exists,
// dates overlapping another year, bad dates and an unknown company are refused with nothing
// written.
TEST_P(CompaniesDb, AddYearCopiesTheLatestYearAndRefusesOverlaps) {
    auto login = administrator();
    Company co = newCompany("QUILL TRADERS", d(2004, 4, 1), d(2005, 3, 31));
    ASSERT_FALSE(app::saveCompany(db(), CompanyMode::Add, co, login));
    Company written;
    // The first addYear copies 04-05. The second copies 05-06, whose city has been changed, which
    // shows that the latest year is the source.
    ASSERT_FALSE(app::addYear(db(), co.Co_Code, d(2005, 4, 1), d(2006, 3, 31), written));
    db().exec("UPDATE Comp_Mast SET Co_City = 'SILIGURI' WHERE Co_Year = '05-06'");
    ASSERT_FALSE(app::addYear(db(), co.Co_Code, d(2006, 4, 1), d(2007, 3, 31), written));
    EXPECT_EQ(written.Co_City, "SILIGURI");
    EXPECT_EQ(written.Co_Name, "QUILL TRADERS");
    // Years are listed oldest first.
    EXPECT_EQ(app::companyYears(db(), co.Co_Code), QStringList({"04-05", "05-06", "06-07"}));

    struct Case {
        int code;
        QDate op, cl;
        const char* message;
    } cases[] = {
        {co.Co_Code, d(2005, 4, 1), d(2006, 3, 31), "Can not create duplicate year"},
        {co.Co_Code, d(2006, 1, 1), d(2006, 12, 31), "The Dates Overlap The Year 05-06"},
        {co.Co_Code, d(2007, 3, 31), d(2008, 3, 30), "The Dates Overlap The Year 06-07"},
        {co.Co_Code, d(2003, 4, 2), d(2004, 4, 1), "The Dates Overlap The Year 04-05"},
        {co.Co_Code, d(2008, 4, 1), d(2008, 4, 1),
         "Closing Date Cannot Be Greater Then Opening Date"},
        {co.Co_Code, d(2008, 4, 1), d(2009, 4, 2), "Enter a proper year"},
        {99, d(2008, 4, 1), d(2009, 3, 31), "Company Not Found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto e = app::addYear(db(), c.code, c.op, c.cl, written);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->message, c.message);
        // Every refusal leaves the three rows as they were.
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Comp_Mast").toInt(), 3);
    }
    // The day after the last year closes is free.
    EXPECT_FALSE(app::addYear(db(), co.Co_Code, d(2007, 4, 1), d(2008, 3, 31), written));
}
