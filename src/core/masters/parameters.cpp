/*
 * Reads and saves Parm_Parm rows, each pointing one parameter at an account. parameterType picks
 * the row type from the utility mode, and loadParameters lists that type with account names.
 * saveParameters writes the typed accounts in one transaction and moves lots from a replaced
 * account to the new one.
 */
#include "masters/parameters.h"

namespace quill::masters {

QString parameterType(const QString& utilMode) {
    // Exact, case-sensitive match: any other text, empty included, gives "PURC".
    if (utilMode == QLatin1String("GST")) return QStringLiteral("GST");  // the tax accounts
    return utilMode == QLatin1String("SALE") ? QStringLiteral("SALE") : QStringLiteral("PURC");
}

std::vector<Parameter> loadParameters(data::Database& db, const QString& type) {
    std::vector<Parameter> out;
    // The left join keeps a parameter whose account is gone; its Found column is null, so
    // accountExists is false.
    const auto rows = db.rows(
        "SELECT p.Code, p.Description, p.Code_Ac, a.Code_Ac AS Found, a.Ac_Name FROM Parm_Parm p "
        "LEFT JOIN Acct_Mast a ON a.Code_Ac = p.Code_Ac WHERE p.Type = ? ORDER BY p.Code",
        {type});
    for (const auto& r : rows) {
        Parameter p;
        p.Code = data::toInt(r.value("Code"));
        p.Description = data::text(r.value("Description"));
        p.Code_Ac = data::toInt(r.value("Code_Ac"));
        p.accountExists = !r.value("Found").isNull();
        p.Ac_Name = data::text(r.value("Ac_Name"));
        out.push_back(p);
    }
    return out;
}

ParameterSaveResult saveParameters(data::Database& db, const std::vector<ParameterChoice>& rows) {
    ParameterSaveResult result;
    try {
        data::UnitOfWork work(db);
        for (const ParameterChoice& row : rows) {
            // A typed account missing from Acct_Mast is skipped without refusal: the row keeps its
            // stored account and is not counted.
            if (!db.exists("SELECT 1 FROM Acct_Mast WHERE Code_Ac = ?", {row.newAccount})) continue;
            if (db.execAffected("UPDATE Parm_Parm SET Code_Ac = ? WHERE Code = ?",
                                {row.newAccount, row.Code}) == 0)
                continue;
            ++result.parametersStored;
            // Lots move only when the account changed; e.g. parameter 10 changed from 501 to 502
            // moves every Category 0 lot whose Sl_Code is 501 to 502.
            if (row.newAccount == row.oldAccount) continue;
            switch (row.Code) {
                case 10:
                    result.lotsMoved += db.execAffected(
                        "UPDATE Item_Mast SET Sl_Code = ? WHERE Sl_Code = ? AND Category = 0",
                        {row.newAccount, row.oldAccount});
                    break;
                case 11:
                    result.lotsMoved +=
                        db.execAffected("UPDATE Item_Mast SET Pr_Code = ? WHERE Pr_Code = ?",
                                        {row.newAccount, row.oldAccount});
                    break;
                case 12:
                    result.lotsMoved += db.execAffected(
                        "UPDATE Item_Mast SET Sl_Code = ? WHERE Sl_Code = ? AND Category <> 0",
                        {row.newAccount, row.oldAccount});
                    break;
                default:
                    break;
            }
        }
        work.commit();
        result.outcome = Outcome::success(0, QString());
        result.outcome.message = parameter_texts::kSaved;
    } catch (const data::DbError& e) {
        // The counts are reset so a failed save reports nothing stored or moved.
        result = ParameterSaveResult{};
        // The same text is passed as cannotChange, so a unique or not-null refusal also shows the
        // native number; a foreign-key refusal shows the default referenced text.
        result.outcome = saveFailure(e, "You Can't Change Data Error No. : " + e.nativeCode());
    }
    return result;
}

}  // namespace quill::masters
