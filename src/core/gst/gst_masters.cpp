/*
 * Keeps the GST master data: the dated rate table (Gst_Rate), each company year's GST choice and
 * home state (Gst_Year), each party's GSTIN and state (Gst_Party), each grade's HSN (Gst_Grade),
 * and the parameters 13-18 that name the tax accounts. Saves check their input first and return a
 * data::Refusal naming the form field before anything is written. saveRate, saveParty,
 * saveGradeHsn and deleteRate open their own data::UnitOfWork, while setYearTax, changeYearTax and
 * ensureGstAccounts write in the caller's transaction. loadRates feeds rateOn and checkGradeHsn,
 * and setYearTax calls ensureGstAccounts so that a year put under GST has its tax accounts.
 */
#include "gst/gst_masters.h"

#include <QSqlRecord>

#include "data/numbering.h"
#include "data/schema_gst.h"
#include "gst/gstin.h"

namespace quill::gst {

using data::Money;

std::vector<GstRate> loadRates(data::Database& db) {
    std::vector<GstRate> out;
    for (const QSqlRecord& r : db.rows(
             "SELECT Hsn, From_Date, Rate, Description FROM Gst_Rate ORDER BY Hsn, From_Date")) {
        GstRate g;
        g.Hsn = data::text(r.value(0));
        g.From_Date = data::toDate(r.value(1));
        g.Rate = Money::fromVariant(r.value(2));
        g.Description = data::text(r.value(3));
        out.push_back(g);
    }
    return out;
}

std::optional<Money> rateOn(const std::vector<GstRate>& rates, const QString& hsn,
                            const QDate& date) {
    const GstRate* best = nullptr;
    for (const GstRate& r : rates) {
        // A row cannot apply when its code is not a prefix of hsn or when it starts after date. An
        // empty code is skipped even though every string starts with it.
        if (!hsn.startsWith(r.Hsn) || r.Hsn.isEmpty() || r.From_Date > date) continue;
        // The longest matching code wins, and among rows of that code the latest start wins. With
        // rows 0902 from day A and 090240 from a later day B, hsn 09024000 takes 0902's rate
        // before B and 090240's rate from B on.
        if (!best || r.Hsn.size() > best->Hsn.size() ||
            (r.Hsn.size() == best->Hsn.size() && r.From_Date > best->From_Date))
            best = &r;
    }
    if (!best) return std::nullopt;
    return best->Rate;
}

bool isHsnCode(const QString& hsn) {
    // Nothing is trimmed here, so a code with spaces fails; callers trim first.
    if (hsn.size() != 4 && hsn.size() != 6 && hsn.size() != 8) return false;
    for (QChar c : hsn)
        if (!c.isDigit()) return false;
    return true;
}

std::optional<data::Refusal> saveRate(data::Database& db, const GstRate& rate) {
    if (!isHsnCode(rate.Hsn))
        return data::Refusal::invalid("HSN Code Must Be 4, 6 Or 8 Digits", "txt_Hsn");
    if (!rate.From_Date.isValid()) return data::Refusal::invalid("Invalid Date", "dtp_From_Date");
    // A rate equal to the upper bound passes; only a negative rate or a greater one is refused.
    if (rate.Rate.isNegative() || rate.Rate > Money::fromRaw(999900))
        return data::Refusal::invalid("Invalid Entry", "txt_Rate");
    data::UnitOfWork work(db);
    // Deleting and then inserting makes the save a replace on (Hsn, From_Date). Saving the same
    // key twice leaves one row holding the later rate.
    db.exec("DELETE FROM Gst_Rate WHERE Hsn = ? AND From_Date = ?",
            {rate.Hsn, data::dateValue(rate.From_Date)});
    db.exec("INSERT INTO Gst_Rate (Hsn, From_Date, Rate, Description) VALUES (?, ?, ?, ?)",
            {rate.Hsn, data::dateValue(rate.From_Date), rate.Rate.toVariant(), rate.Description});
    work.commit();
    return std::nullopt;
}

std::optional<data::Refusal> deleteRate(data::Database& db, const QString& hsn, const QDate& from) {
    data::UnitOfWork work(db);
    // The key is built once, so the existence check and the delete address the same row.
    const QVariantList key = {hsn, data::dateValue(from)};
    if (!db.exists("SELECT Hsn FROM Gst_Rate WHERE Hsn = ? AND From_Date = ?", key))
        return data::Refusal::of(data::Refusal::Kind::NotFound, "The Rate Is Not In The Table",
                                 "txt_Hsn");
    db.exec("DELETE FROM Gst_Rate WHERE Hsn = ? AND From_Date = ?", key);
    work.commit();
    return std::nullopt;
}

GstYear yearTax(data::Database& db, int Co_Code, const QString& Co_Year) {
    GstYear y;
    const auto rows =
        db.rows("SELECT State FROM Gst_Year WHERE Co_Code = ? AND Co_Year = ?", {Co_Code, Co_Year});
    // The presence of a row alone marks a GST year. With no row the year is under the old charges
    // and State stays empty.
    if (rows.empty()) return y;
    y.gst = true;
    y.State = data::text(rows.front().value(0));
    return y;
}

bool isGstYear(data::Database& db, int Co_Code, const QString& Co_Year) {
    return yearTax(db, Co_Code, Co_Year).gst;
}

std::optional<data::Refusal> setYearTax(data::Database& db, int Co_Code, const QString& Co_Year,
                                        const GstYear& choice) {
    if (choice.gst && !isStateCode(choice.State))
        return data::Refusal::invalid("Select The State", "cmb_State");
    // The row is always deleted first. Choosing the old charges therefore removes the year's row,
    // and choosing GST replaces it.
    db.exec("DELETE FROM Gst_Year WHERE Co_Code = ? AND Co_Year = ?", {Co_Code, Co_Year});
    if (!choice.gst) return std::nullopt;
    db.exec("INSERT INTO Gst_Year (Co_Code, Co_Year, State) VALUES (?, ?, ?)",
            {Co_Code, Co_Year, choice.State});
    // Runs every time a year is set under GST, so parameters whose accounts are missing get them
    // again.
    ensureGstAccounts(db);
    return std::nullopt;
}

std::optional<data::Refusal> changeYearTax(data::Database& db, int Co_Code, const QString& Co_Year,
                                           const GstYear& choice) {
    const GstYear now = yearTax(db, Co_Code, Co_Year);
    // Nothing changes when both sides are the old charges, or both are GST in the same state. A
    // change of state alone still counts as a change.
    if (now.gst == choice.gst && (!now.gst || now.State == choice.State)) return std::nullopt;
    const QVariantList key{Co_Code, Co_Year};
    if (now.gst) {
        // Under GST, any kept tax row of the year blocks the change, whether the change is to the
        // old charges or to another state.
        if (db.exists("SELECT 1 FROM Gst_Bill WHERE Co_Code = ? AND Co_Year = ?", key))
            return data::Refusal::invalid("The Year Has Bills Under GST: Its Tax Cannot Change",
                                          "cmb_Tax");
    } else {
        for (const char* table : {"Sales", "Sales_Return", "Purchase", "Purchase_Return"})
            if (db.exists(QString("SELECT 1 FROM %1 WHERE Co_Code = ? AND Co_Year = ?").arg(table),
                          key))
                return data::Refusal::invalid(
                    "The Year Has Bills Under The Old Charges: Its Tax Cannot Change", "cmb_Tax");
        // An account sale blocks the change only once it has an Ac_Date; undated Con_Status rows
        // do not.
        if (db.exists("SELECT 1 FROM Con_Status WHERE Co_Code = ? AND Co_Year = ? AND "
                      "Ac_Date IS NOT NULL",
                      key))
            return data::Refusal::invalid(
                "The Year Has Bills Under The Old Charges: Its Tax Cannot Change", "cmb_Tax");
    }
    // Once past the checks, the change is written as a fresh setting.
    return setYearTax(db, Co_Code, Co_Year, choice);
}

GstYear proposedYearTax(data::Database& db, int Co_Code, const QString& openYear) {
    return yearTax(db, Co_Code, openYear);
}

QString companyGstin(data::Database& db, int Co_Code, const QString& Co_Year) {
    return data::text(db.scalar("SELECT GST_No FROM Comp_Mast WHERE Co_Code = ? AND Co_Year = ?",
                                {Co_Code, Co_Year}))
        .trimmed()
        .toUpper();
}

GstParty loadParty(data::Database& db, qint64 Code_Ac) {
    GstParty p;
    p.Code_Ac = Code_Ac;
    const auto rows = db.rows("SELECT Gstin, State FROM Gst_Party WHERE Code_Ac = ?", {Code_Ac});
    if (!rows.empty()) {
        // Stored values are trimmed on read and the GSTIN is upper-cased. With no row, the party
        // comes back unregistered with no state.
        p.Gstin = data::text(rows.front().value(0)).trimmed().toUpper();
        p.State = data::text(rows.front().value(1)).trimmed();
    }
    return p;
}

std::optional<data::Refusal> checkParty(const GstParty& party) {
    // A state that is not a state code is reported before the GSTIN. A registered party must give
    // a state, because checkGstin compares the GSTIN against that state.
    if (!party.State.isEmpty() && !isStateCode(party.State))
        return data::Refusal::invalid("Select The State", "cmb_State");
    if (party.registered() && party.State.isEmpty())
        return data::Refusal::invalid("Select The State", "cmb_State");
    return checkGstin(party.Gstin, "txt_Gstin", party.State);
}

std::optional<data::Refusal> saveParty(data::Database& db, const GstParty& input) {
    GstParty party = input;
    party.Gstin = party.Gstin.trimmed().toUpper();
    party.State = party.State.trimmed();
    if (auto e = checkParty(party)) return e;
    data::UnitOfWork work(db);
    db.exec("DELETE FROM Gst_Party WHERE Code_Ac = ?", {party.Code_Ac});
    // An unregistered party with no state gets no row at all, and loadParty reads that back as the
    // same empty party. The delete above still clears any earlier row.
    if (party.registered() || !party.State.isEmpty())
        db.exec("INSERT INTO Gst_Party (Code_Ac, Gstin, State) VALUES (?, ?, ?)",
                {party.Code_Ac, party.Gstin, party.State});
    work.commit();
    return std::nullopt;
}

QString gradeHsn(data::Database& db, qint64 Code_Grad) {
    const QString hsn =
        data::text(db.scalar("SELECT Hsn FROM Gst_Grade WHERE Code_Grad = ?", {Code_Grad}));
    // A grade with no row and a grade with an empty stored HSN both fall back to kTeaHsn.
    return hsn.isEmpty() ? kTeaHsn : hsn;
}

std::optional<data::Refusal> checkGradeHsn(const std::vector<GstRate>& rates, const QString& hsn,
                                           const QDate& date) {
    // Only the empty check trims; isHsnCode below does not. Text with spaces around it therefore
    // gets the 4, 6 or 8 digits refusal.
    if (hsn.trimmed().isEmpty())
        return data::Refusal::invalid("HSN Code Cannot Be Empty", "txt_Hsn");
    if (!isHsnCode(hsn))
        return data::Refusal::invalid("HSN Code Must Be 4, 6 Or 8 Digits", "txt_Hsn");
    if (!rateOn(rates, hsn, date))
        return data::Refusal::invalid("No GST Rate For This HSN Code", "txt_Hsn");
    return std::nullopt;
}

std::optional<data::Refusal> saveGradeHsn(data::Database& db, qint64 Code_Grad,
                                          const QString& input, const QDate& date) {
    const QString hsn = input.trimmed();
    if (auto e = checkGradeHsn(loadRates(db), hsn, date)) return e;
    data::UnitOfWork work(db);
    // Replaced by delete and insert, so each grade holds one HSN row.
    db.exec("DELETE FROM Gst_Grade WHERE Code_Grad = ?", {Code_Grad});
    db.exec("INSERT INTO Gst_Grade (Code_Grad, Hsn) VALUES (?, ?)", {Code_Grad, hsn});
    work.commit();
    return std::nullopt;
}

namespace {

TaxAccounts accountsFrom(data::Database& db, int first) {
    TaxAccounts a{};
    // Reads three parameters in a row starting at first: 13, 14 and 15 for output, and 16, 17 and
    // 18 for input. They are stored in CGST, SGST, IGST order, as the enum lists them.
    for (int i = 0; i < 3; ++i)
        a[size_t(i)] =
            data::toInt(db.scalar("SELECT Code_Ac FROM Parm_Parm WHERE Code = ?", {first + i}));
    return a;
}

// These are the Gr_Code and the Ac_Type given to each tax account made below.
constexpr int kDutiesAndTaxes = 6;
constexpr int kTypeOthers = 9;

}  // namespace

TaxAccounts outputAccounts(data::Database& db) { return accountsFrom(db, kOutputCgst); }
TaxAccounts inputAccounts(data::Database& db) { return accountsFrom(db, kInputCgst); }

void ensureGstAccounts(data::Database& db) {
    data::seedGstRows(db);
    // Selects the parameters 13-18 whose Code_Ac matches no row of Acct_Mast, such as 0 or a code
    // with no account behind it.
    for (const QSqlRecord& r : db.rows(
             "SELECT p.Code, p.Description FROM Parm_Parm p LEFT JOIN Acct_Mast a ON a.Code_Ac = "
             "p.Code_Ac WHERE p.Code >= 13 AND p.Code <= 18 AND a.Code_Ac IS NULL ORDER BY "
             "p.Code")) {
        const QString name = data::text(r.value(1));
        // An account that already bears the parameter's description is reused, taking the lowest
        // code when names repeat. A result of 0 leads to a new account being made.
        qint64 code =
            data::toInt(db.scalar("SELECT MIN(Code_Ac) FROM Acct_Mast WHERE Ac_Name = ?", {name}));
        if (code == 0) {
            // The new account takes its code from data::Max_code and uses it for Mcode as well.
            // The other columns get zero or empty values, except Pending_Bill, which is 1.
            code = data::Max_code(db, "SELECT MAX(Code_Ac) FROM Acct_Mast");
            db.exec(
                "INSERT INTO Acct_Mast (Code_Ac, Ac_Name, Gr_Code, Status, Mcode, \"limit\", "
                "Ac_Type, Duedays, Pending_Bill, Dep_Prc, Add1, Add2, Add3, City) "
                "VALUES (?, ?, ?, '0', ?, 0, ?, 0, 1, 0, '', '', '', '')",
                {code, name, kDutiesAndTaxes, code, kTypeOthers});
        }
        // The parameter is pointed at the found or new account, so a later run finds nothing more
        // to do for it.
        db.exec("UPDATE Parm_Parm SET Code_Ac = ? WHERE Code = ?", {code, r.value(0)});
    }
}

}  // namespace quill::gst
