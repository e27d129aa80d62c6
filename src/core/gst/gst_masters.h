#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "data/database.h"
#include "data/money.h"
#include "data/refusal.h"

namespace quill::gst {

// The HSN a grade takes when none is given: black tea in bulk (heading 0902, six digits as
// the HSN summary of the return asks).
inline const QString kTeaHsn = QStringLiteral("090240");

// One row of the rate table: the rate in force for an HSN (or SAC) code from a date on.
struct GstRate {
    QString Hsn;
    QDate From_Date;
    data::Money Rate;  // per cent
    QString Description;
};

std::vector<GstRate> loadRates(data::Database& db);

// The rate in force on `date` for `hsn`: the row of the longest table code that `hsn` starts
// with, latest From_Date not after `date`. Nothing when the table holds none.
std::optional<data::Money> rateOn(const std::vector<GstRate>& rates, const QString& hsn,
                                  const QDate& date);

// 4, 6 or 8 digits.
bool isHsnCode(const QString& hsn);

// Adds or replaces a row (key HSN and from-date). Refused: a code that is no HSN ("txt_Hsn"),
// no date ("dtp_From_Date"), a rate outside 0 to 99.99 ("txt_Rate").
std::optional<data::Refusal> saveRate(data::Database& db, const GstRate& rate);

// Deletes the row of `hsn` from `from`. Bills keep the tax they were saved with; a line saved
// later takes the rate then in force. Refused (NotFound) when the row is gone.
std::optional<data::Refusal> deleteRate(data::Database& db, const QString& hsn, const QDate& from);

// --- The year's choice -------------------------------------------------------------------

// Whether the company year is under GST, and the house's state in it.
struct GstYear {
    bool gst = false;
    QString State;  // two-digit state code
};
GstYear yearTax(data::Database& db, int Co_Code, const QString& Co_Year);
bool isGstYear(data::Database& db, int Co_Code, const QString& Co_Year);

// Puts a year under GST in `state` (checked: "cmb_State") or back under the old charges.
// Under GST the parameters 13-18 that have no account get one (see ensureGstAccounts).
// Writes in the caller's transaction.
std::optional<data::Refusal> setYearTax(data::Database& db, int Co_Code, const QString& Co_Year,
                                        const GstYear& choice);

// Changes the choice of a year that exists, where that is safe; the same choice again changes
// nothing. Refused on "cmb_Tax" when the year has documents saved under its present choice that
// the change would misstate: under GST any document whose tax is kept (Gst_Bill; a change of
// state too: "The Year Has Bills Under GST: Its Tax Cannot Change"), under the old charges any
// sales bill, sales return, purchase, purchase return or dated account sale ("The Year Has
// Bills Under The Old Charges: Its Tax Cannot Change"). Writes in the caller's transaction.
std::optional<data::Refusal> changeYearTax(data::Database& db, int Co_Code, const QString& Co_Year,
                                           const GstYear& choice);

// What Create Year proposes for a new year: the choice of the year it follows.
GstYear proposedYearTax(data::Database& db, int Co_Code, const QString& openYear);

// The company's GSTIN in a year (Comp_Mast.GST_No), upper case.
QString companyGstin(data::Database& db, int Co_Code, const QString& Co_Year);

// --- Parties and grades ------------------------------------------------------------------

struct GstParty {
    qint64 Code_Ac = 0;
    QString Gstin;  // empty: unregistered
    QString State;  // two-digit code; empty: not given
    bool registered() const { return !Gstin.isEmpty(); }
};
GstParty loadParty(data::Database& db, qint64 Code_Ac);
// Refused: a state that is no state ("cmb_State"), a GSTIN that fails its check or belongs to
// another state ("txt_Gstin"). An unregistered party may leave the state empty.
std::optional<data::Refusal> checkParty(const GstParty& party);
std::optional<data::Refusal> saveParty(data::Database& db, const GstParty& party);

// The grade's HSN; kTeaHsn when the grade has none stored.
QString gradeHsn(data::Database& db, qint64 Code_Grad);
// Refused: an empty HSN ("HSN Code Cannot Be Empty"), one that is not 4, 6 or 8 digits, or one
// with no rate in the table on `date` ("No GST Rate For This HSN Code"), all on "txt_Hsn".
std::optional<data::Refusal> checkGradeHsn(const std::vector<GstRate>& rates, const QString& hsn,
                                           const QDate& date);
std::optional<data::Refusal> saveGradeHsn(data::Database& db, qint64 Code_Grad, const QString& hsn,
                                          const QDate& date);

// --- Parameters ---------------------------------------------------------------------------

// Parm_Parm codes of the tax accounts.
enum GstParameter : int {
    kOutputCgst = 13,
    kOutputSgst = 14,
    kOutputIgst = 15,
    kInputCgst = 16,
    kInputSgst = 17,
    kInputIgst = 18,
};

// The accounts of one side: CGST, SGST, IGST (0 when not set).
using TaxAccounts = std::array<qint64, 3>;
TaxAccounts outputAccounts(data::Database& db);
TaxAccounts inputAccounts(data::Database& db);

// Gives each of the parameters 13-18 that has no account an account of its name in the group
// "DUTIES AND TAXES" (made when missing). Writes in the caller's transaction.
void ensureGstAccounts(data::Database& db);

}  // namespace quill::gst
