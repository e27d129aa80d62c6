/*
 * Joins the plain grade, account and company saves with their GST data, so that both are written
 * in one data::UnitOfWork. It also reports the GST checks in the form the masters use. Each save
 * runs its GST check before opening the work, so a refused HSN, party or state writes nothing. The
 * master row is then saved and its code keys the GST row, and commit() is reached only when every
 * step has succeeded.
 */
#include "gst/gst_master_saves.h"

#include "app/company_years.h"
#include "gst/gstin.h"

namespace quill::gst {

namespace {

// Keeps the refusal's kind, message and field, so the form can point at the box the GST check
// named.
masters::Outcome refused(const data::Refusal& r) {
    return masters::Outcome::refuse(r.kind, r.message, r.field);
}

// On Change Information: a number kept from before GST (a sales-tax number) stays as it is
// until it is typed anew or the year's state changes.
bool gstinOrStateChanged(data::Database& db, const app::LoginInfo& current, const QString& gstin,
                         const QString& state) {
    // With no open company there is nothing stored to compare with, so the number is treated as
    // changed and gets checked.
    if (current.Co_Code <= 0) return true;
    const auto stored = app::loadCompany(db, current.Co_Code, current.Co_Year);
    // A missing company row counts as changed. The caller passes gstin trimmed and upper case, so
    // the stored number is brought to the same form before the comparison.
    return !stored || stored->GST_No.trimmed().toUpper() != gstin ||
           yearTax(db, current.Co_Code, current.Co_Year).State != state;
}

}  // namespace

masters::Outcome checkHsnBox(data::Database& db, const QString& hsn, const QDate& date) {
    if (auto e = checkGradeHsn(loadRates(db), hsn.trimmed(), date)) return refused(*e);
    return masters::Outcome::success(0);
}

masters::Outcome saveGradeWithHsn(data::Database& db, masters::Mode mode,
                                  const masters::Grade& grade, const QString& hsn,
                                  const QDate& date) {
    // The HSN is checked before the transaction, so a bad HSN refuses without saving the grade.
    // saveGradeHsn checks the same trimmed text again.
    if (auto e = checkGradeHsn(loadRates(db), hsn.trimmed(), date)) return refused(*e);
    data::UnitOfWork work(db);
    // o.code is the grade's code (a new one on Add), and the HSN row is keyed by it.
    masters::Outcome o = masters::saveGrade(db, mode, grade);
    if (!o.ok()) return o;
    if (auto e = saveGradeHsn(db, o.code, hsn.trimmed(), date)) return refused(*e);
    work.commit();
    return o;
}

masters::Outcome saveAccountWithGst(data::Database& db, const app::LoginInfo& login,
                                    masters::Mode mode, const masters::AccountEntry& entry,
                                    masters::AccountForm form, const GstParty& party,
                                    const std::optional<ServiceChoice>& service,
                                    const QDate& date) {
    GstParty p = party;
    // Normalised before checkParty, so case and surrounding spaces do not fail the GSTIN check.
    p.Gstin = p.Gstin.trimmed().toUpper();
    if (auto e = checkParty(p)) return refused(*e);
    data::UnitOfWork work(db);
    masters::Outcome o = masters::saveAccount(db, login, mode, entry, form);
    if (!o.ok()) return o;
    // The party row is keyed by the code the account save returned, so it can only be set after
    // that save.
    p.Code_Ac = o.code;
    if (auto e = saveParty(db, p)) return refused(*e);
    if (service)
        if (auto e = saveServiceChoice(db, o.code, *service, date)) return refused(*e);
    work.commit();
    return o;
}

std::optional<app::CompanyError> saveCompanyWithTax(data::Database& db, app::CompanyMode mode,
                                                    app::Company& company,
                                                    const app::LoginInfo& current,
                                                    bool broughtForward,
                                                    const std::optional<GstYear>& choice) {
    // Without a choice, or with the old charges chosen, no state or GSTIN check runs.
    if (choice && choice->gst) {
        if (!isStateCode(choice->State))
            return data::Refusal::invalid("Select The State Of The Company", "cmb_State");
        const QString gstin = company.GST_No.trimmed().toUpper();
        // On Add a non-empty GST No. is always checked. In other modes it is checked only when it
        // or the state differs from what is stored, so a number kept from before GST can stay. An
        // empty GST No. is never checked.
        if (!gstin.isEmpty() && (mode == app::CompanyMode::Add ||
                                 gstinOrStateChanged(db, current, gstin, choice->State)))
            if (auto e = checkGstin(gstin, "GST_No", choice->State)) return e;
    }
    data::UnitOfWork work(db);
    const auto error = mode == app::CompanyMode::Add
                           ? app::saveNewCompany(db, company, current, broughtForward)
                           : app::saveCompany(db, mode, company, current);
    if (error) return error;
    if (choice) {
        // On Add the code is read from company after saveNewCompany has run; Year and Change use
        // the open company's code.
        const int code = mode == app::CompanyMode::Add ? company.Co_Code : current.Co_Code;
        // Change keeps the open year. Add and Year use the company's Co_Year, or the financial
        // year of its Op_Date when that is empty.
        const QString year = mode == app::CompanyMode::Change ? current.Co_Year
                             : company.Co_Year.isEmpty()
                                 ? app::currentFinancialYear(company.Op_Date)
                                 : company.Co_Year;
        // An existing year's choice changes only where that is safe.
        if (auto e = mode == app::CompanyMode::Change ? changeYearTax(db, code, year, *choice)
                                                      : setYearTax(db, code, year, *choice))
            return e;
    }
    work.commit();
    return std::nullopt;
}

QString rateText(data::Database& db, const QString& hsn, const QDate& date) {
    // rateOn matches by prefix, so an HSN with no row of its own can still show the rate of a
    // shorter code it starts with.
    const auto rate = rateOn(loadRates(db), hsn.trimmed(), date);
    return rate ? rate->toString(2) + " %" : QString();
}

}  // namespace quill::gst
