/*
 * Serves the utility panel's queries and small writes against Acct_Mast, Ledr_Data and Function,
 * plus the marker file in the data folder. creditLimitLists sums the ledger per master party and
 * sorts each party into a list through creditLimitList. The remaining functions are single reads
 * or updates.
 */
#include "app/utility_panel.h"

#include <QDir>
#include <QFile>

#include "app/menu_catalogue.h"

namespace quill::app {

using data::Money;

int creditLimitList(Money outstanding, Money limit) {
    // A zero limit puts any positive balance in the over list. A balance of zero or less is never
    // listed while the limit is zero or more.
    if (outstanding > limit) return 1;
    // More than 85 % of the limit, compared exactly: B x 100 > L x 85.
    if (__int128(outstanding.raw()) * 100 > __int128(limit.raw()) * 85) return 2;
    return 0;
}

CreditLimitLists creditLimitLists(data::Database& db, int company) {
    CreditLimitLists out;
    const auto rows = db.rows(
        "SELECT m.Code_Ac, m.Ac_Name, m.City, m.\"limit\", b.Cl_Bal FROM Acct_Mast m JOIN "
        "(SELECT a.Mcode, SUM(l.Amt * l.Sign) AS Cl_Bal FROM Ledr_Data l JOIN Acct_Mast a ON "
        "a.Code_Ac = l.Code_Ac WHERE l.Co_Code = ? GROUP BY a.Mcode) b ON b.Mcode = m.Code_Ac "
        "WHERE m.Status = ? AND m.Ac_Type = ? ORDER BY m.Ac_Name, m.Code_Ac",
        {company, QString("0"), 2});
    out.anyParty = !rows.empty();
    for (const QSqlRecord& r : rows) {
        CreditLimitRow row;
        row.Code_Ac = r.value(0).toLongLong();
        row.Ac_Name = data::text(r.value(1));
        row.City = data::text(r.value(2));
        row.limit = Money::fromVariant(r.value(3));
        // The balance is negated so that what the party owes comes out positive, as
        // CreditLimitRow::outstanding expects.
        row.outstanding = -Money::fromVariant(r.value(4));
        switch (creditLimitList(row.outstanding, row.limit)) {
            case 1:
                out.overLimit.push_back(row);
                break;
            case 2:
                out.nearLimit.push_back(row);
                break;
            default:
                break;
        }
    }
    return out;
}

bool outstandingListWanted(const data::DataFolder& folder) {
    return !QFile::exists(folder.markerFile(kOutstandingMarker));
}

bool setOutstandingListWanted(const data::DataFolder& folder, bool wanted, QString* error) {
    const QString marker = folder.markerFile(kOutstandingMarker);
    if (wanted) {
        // Wanted means there is no marker, so there is nothing to do when it is already gone.
        if (!QFile::exists(marker) || QFile::remove(marker)) return true;
        if (error) *error = "The file " + marker + " could not be deleted.";
        return false;
    }
    if (QFile::exists(marker)) return true;
    // The settings folder may not exist yet; opening for writing then creates the empty marker.
    QDir().mkpath(folder.setingsDir());
    QFile file(marker);
    if (file.open(QIODevice::WriteOnly)) return true;
    if (error) *error = "The file " + marker + " could not be created: " + file.errorString();
    return false;
}

std::vector<MarkedParty> markedParties(data::Database& db) {
    std::vector<MarkedParty> out;
    for (const QSqlRecord& r : db.rows(
             "SELECT Code_Ac, Ac_Name FROM Acct_Mast WHERE Show_Out = ? ORDER BY Ac_Name, Code_Ac",
             {QString("Y")}))
        out.push_back({r.value(0).toLongLong(), data::text(r.value(1))});
    return out;
}

std::optional<MarkedParty> findMarkedParty(data::Database& db, const QString& name) {
    const auto rows = db.rows(
        "SELECT Code_Ac, Ac_Name FROM Acct_Mast WHERE Show_Out = ? AND Ac_Name = ? ORDER "
        "BY Code_Ac",
        {QString("Y"), name});
    if (rows.empty()) return std::nullopt;
    return MarkedParty{rows.front().value(0).toLongLong(), data::text(rows.front().value(1))};
}

bool setPartyMarked(data::Database& db, qint64 code, bool marked) {
    return db.execAffected(
               "UPDATE Acct_Mast SET Show_Out = ? WHERE Code_Ac = ?",
               {marked ? QVariant(QString("Y")) : QVariant(QMetaType::fromType<QString>()), code}) >
           0;
}

std::vector<FunctionText> functionTexts(data::Database& db, bool schedules) {
    std::vector<FunctionText> out;
    // Only these two literals reach the query text.
    const QString where = schedules ? "Fno > 100" : "Fno <= 100";
    for (const QSqlRecord& r :
         db.rows("SELECT Fno, Fkey, FDes FROM Function WHERE " + where + " ORDER BY Fno"))
        out.push_back(
            {int(r.value(0).toLongLong()), data::text(r.value(1)), data::text(r.value(2))});
    return out;
}

void setFunctionDescription(data::Database& db, int fno, const QString& description) {
    db.exec("UPDATE Function SET FDes = ? WHERE Fno = ?", {description, fno});
}

std::vector<DummyGroupAccount> dummyGroupAccounts(data::Database& db) {
    std::vector<DummyGroupAccount> out;
    for (const QSqlRecord& r : db.rows(
             "SELECT Code_Ac, Ac_Name FROM Acct_Mast WHERE Gr_Code = ? ORDER BY Ac_Name, Code_Ac",
             {kDummyGroup}))
        out.push_back({r.value(0).toLongLong(), data::text(r.value(1))});
    return out;
}

std::optional<QString> accountName(data::Database& db, qint64 code) {
    const QVariant v = db.scalar("SELECT Ac_Name FROM Acct_Mast WHERE Code_Ac = ?", {code});
    // Only an invalid result counts as no account.
    if (!v.isValid()) return std::nullopt;
    return data::text(v);
}

}  // namespace quill::app
