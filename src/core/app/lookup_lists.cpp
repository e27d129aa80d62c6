/*
 * Builds the row lists of the lookup dialogs by running one fixed query per mode, and computes
 * account balances for display. helpListRows and codeHelpRows each dispatch on the mode text, and
 * isHelpMode and isCodeHelpMode tell which of the two serves a mode. closingBalances sums one
 * company's ledger into a map that shownBalance then reads one account at a time.
 */
#include "app/lookup_lists.h"

namespace quill::app {

namespace {
// Must match the branches of helpListRows: a mode listed here but not handled there yields an
// empty list.
const QStringList kHelpModes = {"COMPANY",     "GROUP",  "ACCOUNT", "ACCOUNTCASH",
                                "ACCOUNTBANK", "ACTYPE", "ITEM",    "FIXACCT"};
}

bool isHelpMode(const QString& Help_Mode) { return kHelpModes.contains(Help_Mode); }

std::vector<QSqlRecord> helpListRows(data::Database& db, const LoginInfo& login,
                                     const QString& Help_Mode, int Help_Type,
                                     const QString& companyYear) {
    if (Help_Mode == "COMPANY") {
        QString sql =
            "SELECT Co_Name AS coname, Co_Code, Co_Year, Co_Name, Co_Add1, Co_Add2, Co_Add3, "
            "Co_City, Co_Pin, Op_Date, Cl_Date FROM Comp_Mast WHERE Co_Year = ?";
        // The year is trimmed so that spaces around it do not keep it from matching Co_Year.
        QVariantList params = {companyYear.trimmed()};
        // Non-administrators see only the companies that have a COMP_RIGHTS row for their uid; the
        // administrator sees every company of the year.
        if (!login.isAdministrator()) {
            sql += " AND Co_Code IN (SELECT Co_Code FROM COMP_RIGHTS WHERE uid = ?)";
            params << login.Uid;
        }
        return db.rows(sql + " ORDER BY Co_Name", params);
    }
    if (Help_Mode == "GROUP")
        return db.rows("SELECT Gr_Code, Gr_Name FROM Bsgr_Mast ORDER BY Gr_Name");
    if (Help_Mode == "ACCOUNT")
        return db.rows(
            "SELECT m.Code_Ac, m.Ac_Name, m.City, t.Tr_Name FROM Acct_Mast m, Acct_Type t "
            "WHERE m.Ac_Type = t.Tr_Code ORDER BY m.Ac_Name");
    if (Help_Mode == "ACCOUNTCASH")
        return db.rows("SELECT Ac_Name, Code_Ac FROM Acct_Mast WHERE Ac_Type = 5 ORDER BY Ac_Name");
    if (Help_Mode == "ACCOUNTBANK")
        return db.rows("SELECT Ac_Name, Code_Ac FROM Acct_Mast WHERE Ac_Type = 6 ORDER BY Ac_Name");
    if (Help_Mode == "ACTYPE")
        return db.rows("SELECT Tr_Code, Tr_Name FROM Acct_Type ORDER BY Tr_Name");
    if (Help_Mode == "ITEM")
        return db.rows("SELECT Code_It, It_Code FROM Item_Mast WHERE Co_Code = ? ORDER BY Code_It",
                       {login.Co_Code});
    if (Help_Mode == "FIXACCT")
        return db.rows(
            "SELECT Code_Ac, Ac_Name, City, Duedays FROM Acct_Mast WHERE Ac_Type = ? "
            "ORDER BY Code_Ac",
            {Help_Type});
    return {};
}

bool isCodeHelpMode(const QString& Help_Mode) {
    return Help_Mode == "GARDEN" || Help_Mode == "GRADE";
}

std::vector<QSqlRecord> codeHelpRows(data::Database& db, const QString& Help_Mode) {
    if (Help_Mode == "GARDEN")
        return db.rows("SELECT Gard_Name, Gard_Code, Code_Gard FROM Gard_Mast ORDER BY Gard_Name");
    if (Help_Mode == "GRADE")
        return db.rows("SELECT Grad_Name, Grad_Code, Code_Grad FROM Grad_Mast ORDER BY Grad_Name");
    return {};
}

QHash<qint64, data::Money> closingBalances(data::Database& db, int coCode) {
    QHash<qint64, data::Money> out;
    // Rows with Sign 1 add Amt and rows with any other sign subtract it, so amounts of 500 with
    // Sign 1 and 200 with another sign give 300; the sum is cast to BIGINT before Money reads it.
    const auto rows = db.rows(
        "SELECT Code_Ac, CAST(SUM(CASE WHEN Sign = 1 THEN Amt ELSE -Amt END) AS BIGINT) AS Cl_Bal "
        "FROM Ledr_Data WHERE Co_Code = ? GROUP BY Code_Ac",
        {coCode});
    for (const QSqlRecord& r : rows)
        out.insert(data::toInt(r.value("Code_Ac")), data::Money::fromVariant(r.value("Cl_Bal")));
    return out;
}

QString shownBalance(const QHash<qint64, data::Money>& balances, qint64 codeAc) {
    const auto it = balances.constFind(codeAc);
    if (it == balances.constEnd()) return QStringLiteral("0.00");
    // Negates before rounding half to even at two places, so a credit balance shows negative and a
    // debit balance positive.
    return (-it.value()).roundHalfEven(2).toString(2);
}

}  // namespace quill::app
