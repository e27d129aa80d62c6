/*
 * Looks up accounts and account types for the report form's boxes, by exact trimmed name or by
 * code, and gives the first row's code and trimmed name.
 */
#include "reports/report_inputs.h"

namespace quill::reports {

namespace {

// No rows give no value. When a name matches several rows, the query's ORDER BY makes the lowest
// code win.
std::optional<NamedCode> first(const std::vector<QSqlRecord>& rows) {
    if (rows.empty()) return std::nullopt;
    return NamedCode{data::toInt(rows.front().value(0)),
                     data::text(rows.front().value(1)).trimmed()};
}

}  // namespace

std::optional<NamedCode> accountByName(data::Database& db, const QString& name) {
    // A blank name is refused without a query.
    if (name.trimmed().isEmpty()) return std::nullopt;
    return first(
        db.rows("SELECT Code_Ac, Ac_Name FROM Acct_Mast WHERE Ac_Name = ? ORDER BY Code_Ac",
                {name.trimmed()}));
}

std::optional<NamedCode> accountByCode(data::Database& db, qint64 code) {
    return first(db.rows("SELECT Code_Ac, Ac_Name FROM Acct_Mast WHERE Code_Ac = ?", {code}));
}

std::optional<NamedCode> accountTypeByName(data::Database& db, const QString& name) {
    if (name.trimmed().isEmpty()) return std::nullopt;
    return first(
        db.rows("SELECT Tr_Code, Tr_Name FROM Acct_Type WHERE Tr_Name = ? ORDER BY Tr_Code",
                {name.trimmed()}));
}

}  // namespace quill::reports
