/*
 * Chooses, for a report code, which list its code box or item box uses, and builds the SQL that
 * lists or finds masters, lots and vouchers within a company and year. listSql gives one query
 * shape for each kind. lookupRows runs it whole for the voucher and lot kinds. findLookupCode
 * checks a typed code, either by scanning that list (vouchers) or by adding a match condition
 * (masters and lots). toRow reads whichever of the shared column aliases a query has, so every
 * kind yields a LookupRow.
 */
#include "reports/report_lookups.h"

#include <QSqlRecord>
#include <QStringList>

namespace quill::reports {

namespace {

// Exact, case-sensitive comparison with each listed code.
bool oneOf(const QString& code, std::initializer_list<const char*> codes) {
    for (const char* c : codes)
        if (code == QLatin1String(c)) return true;
    return false;
}

// A list as SQL: `select` ends in its WHERE conditions (the scope's values bound in `params`),
// so that a search for one master or lot adds " AND <match> = ?"; `order` follows. Vouchers
// are searched in their list (numbers compare as numbers: "1" finds "0001").
struct ListSql {
    // Ends in WHERE conditions, with a constant 1 = 1 where there is no scope, so more can be
    // appended with AND.
    QString select;
    // The expression compared with the typed code; it is empty for voucher lists, which are
    // scanned instead.
    QString match;
    QString order;
    // Values for select's placeholders, in their order.
    QVariantList params;
    bool caseless = false;  // the code is matched without regard to case
};

// Every list gives the same columns: Code, Name, City, Dt, Amount, Other, Category, Tot_Qty,
// Pend_Qty.
ListSql listSql(RangeLookup kind, const LookupScope& s) {
    const QVariantList year = {s.Co_Code, s.Co_Year};
    switch (kind) {
        case RangeLookup::Gardens:
            return {"SELECT Gard_Code AS Code, Gard_Name AS Name FROM Gard_Mast WHERE 1 = 1",
                    "UPPER(Gard_Code)",
                    "Gard_Name",
                    {},
                    true};
        case RangeLookup::Grades:
            return {"SELECT Grad_Code AS Code, Grad_Name AS Name FROM Grad_Mast WHERE 1 = 1",
                    "UPPER(Grad_Code)",
                    "Grad_Name",
                    {},
                    true};
        case RangeLookup::Groups:
            // Group codes are matched as stored, and findLookupCode binds the typed text as a
            // number.
            return {"SELECT Gr_Code AS Code, Gr_Name AS Name FROM Bsgr_Mast WHERE 1 = 1",
                    "Gr_Code",
                    "Gr_Name",
                    {}};
        case RangeLookup::Lots:
        case RangeLookup::YearLots: {
            // COALESCE gives 0 chests for a lot with no Stok_Bal row.
            ListSql l{
                "SELECT i.It_Code AS Code, g.Gard_Name AS Name, r.Grad_Name AS Other, "
                "i.Category, COALESCE(b.Chest_In, 0) AS Tot_Qty, "
                "COALESCE(b.Chest_In - b.Chest_Out, 0) AS Pend_Qty FROM Item_Mast i "
                "LEFT JOIN Gard_Mast g ON g.Code_Gard = i.Code_Gard "
                "LEFT JOIN Grad_Mast r ON r.Code_Grad = i.Code_Grad "
                "LEFT JOIN Stok_Bal b ON b.Co_Code = i.Co_Code AND b.Code_It = i.Code_It "
                "WHERE i.Co_Code = ?",
                "UPPER(i.It_Code)",
                "i.It_Code, i.Code_It",
                {s.Co_Code},
                true};
            // YearLots keeps to the lots whose PCo_Year is the scope's year.
            if (kind == RangeLookup::YearLots) {
                l.select += " AND i.PCo_Year = ?";
                l.params << s.Co_Year;
            }
            return l;
        }
        case RangeLookup::SalesBills:
            return {
                "SELECT v.Vch AS Code, a.Ac_Name AS Name, a.City, v.Bill_Date AS Dt, "
                "v.Tot_Amt AS Amount FROM Sales v LEFT JOIN Acct_Mast a ON a.Code_Ac = "
                "v.Code_Ac WHERE v.Co_Code = ? AND v.Co_Year = ?",
                "", "v.Vch, v.Bill_No", year};
        case RangeLookup::Purchases:
            return {
                "SELECT v.Vch AS Code, a.Ac_Name AS Name, a.City, v.Vch_Date AS Dt, "
                "v.Tot_Amt AS Amount FROM Purchase v LEFT JOIN Acct_Mast a ON a.Code_Ac = "
                "v.Code_Ac WHERE v.Co_Code = ? AND v.Co_Year = ?",
                "", "v.Vch, v.Vch_No", year};
        case RangeLookup::StockDamages:
            // The party is that of the damaged lots' consignment or purchase.
            return {
                "SELECT v.Vch AS Code, a.Ac_Name AS Name, a.City, v.Vch_Date AS Dt, "
                "(SELECT CAST(SUM(d.Amount) AS BIGINT) FROM Stok_Aduj_Detl d WHERE "
                "d.Co_Code = v.Co_Code AND d.Co_Year = v.Co_Year AND d.Vch_No = v.Vch_No) "
                "AS Amount, v.Con_Vch AS Other FROM Stok_Aduj v "
                "LEFT JOIN Consignment c ON v.Category = 0 AND c.Co_Code = v.Co_Code AND "
                "c.Co_Year = v.Co_Year AND c.Vch_No = v.Con_Vchno "
                "LEFT JOIN Purchase p ON v.Category <> 0 AND p.Co_Code = v.Co_Code AND "
                "p.Co_Year = v.Co_Year AND p.Vch_No = v.Con_Vchno "
                "LEFT JOIN Acct_Mast a ON a.Code_Ac = COALESCE(c.Code_Ac, p.Code_Ac) "
                "WHERE v.Co_Code = ? AND v.Co_Year = ?",
                "", "v.Vch, v.Vch_No", year};
        case RangeLookup::Consignments:
            return {
                "SELECT v.Vch AS Code, a.Ac_Name AS Name, a.City, v.Arrival_Date AS Dt, "
                "s.Ac_No AS Other FROM Consignment v "
                "LEFT JOIN Acct_Mast a ON a.Code_Ac = v.Code_Ac "
                "LEFT JOIN Con_Status s ON s.Co_Code = v.Co_Code AND s.Co_Year = v.Co_Year "
                "AND s.Vch_No = v.Vch_No WHERE v.Co_Code = ? AND v.Co_Year = ?",
                "", "v.Vch, v.Vch_No", year};
        case RangeLookup::AccountSales:
            // Only statuses that carry an account-sale number are listed, and they are listed by
            // that number.
            return {
                "SELECT s.Ac_No AS Code, a.Ac_Name AS Name, a.City, c.Arrival_Date AS Dt, "
                "s.Vch AS Other FROM Con_Status s "
                "LEFT JOIN Consignment c ON c.Co_Code = s.Co_Code AND c.Co_Year = s.Co_Year "
                "AND c.Vch_No = s.Vch_No LEFT JOIN Acct_Mast a ON a.Code_Ac = c.Code_Ac "
                "WHERE s.Co_Code = ? AND s.Co_Year = ? AND s.Ac_No IS NOT NULL AND "
                "s.Ac_No <> ''",
                "", "s.Ac_No, s.Vch_No", year};
        case RangeLookup::JournalVouchers:
            // One row a voucher: its header account and the total of its rows.
            return {
                "SELECT v.Vch AS Code, a.Ac_Name AS Name, a.City, v.Dt, v.Amount FROM "
                "(SELECT Vch_No, MIN(Vch) AS Vch, MIN(Vch_Date) AS Dt, "
                "CAST(SUM(Vch_Amt) AS BIGINT) AS Amount, MIN(Code) AS Hd_Code FROM Trnj_Data "
                "WHERE Co_Code = ? AND Co_Year = ? GROUP BY Vch_No) v "
                "LEFT JOIN Acct_Mast a ON a.Code_Ac = v.Hd_Code WHERE 1 = 1",
                "", "v.Vch, v.Vch_No", year};
        case RangeLookup::BookPayments:
            // One row a voucher: its first party and the total paid.
            return {
                "SELECT v.Vch AS Code, a.Ac_Name AS Name, a.City, v.Dt, v.Amount FROM "
                "(SELECT Vch_No, MIN(Vch) AS Vch, MIN(Vch_Date) AS Dt, "
                "CAST(SUM(Vch_Amt) AS BIGINT) AS Amount, MIN(Sr_No) AS First_Sr FROM "
                "Tran_Data WHERE Co_Code = ? AND Co_Year = ? AND Cb_Code = ? AND Sign = 'D' "
                "GROUP BY Vch_No, Type) v "
                "LEFT JOIN Tran_Data t ON t.Co_Code = ? AND t.Co_Year = ? AND t.Cb_Code = ? "
                "AND t.Sign = 'D' AND t.Vch_No = v.Vch_No AND t.Sr_No = v.First_Sr "
                "LEFT JOIN Acct_Mast a ON a.Code_Ac = t.Code_Ac WHERE 1 = 1",
                "",
                "v.Vch, v.Vch_No",
                {s.Co_Code, s.Co_Year, s.bookAccount, s.Co_Code, s.Co_Year, s.bookAccount}};
        // Kinds without a list give an empty ListSql.
        case RangeLookup::None:
        case RangeLookup::NonZeroNumber:
            break;
    }
    return {};
}

// A field is read only when the query has that column, so a list without City or Amount leaves
// those at their defaults. A NULL Category leaves category as it was.
LookupRow toRow(const QSqlRecord& r) {
    LookupRow row;
    auto text = [&r](const char* field) {
        return r.indexOf(QLatin1String(field)) >= 0 ? data::text(r.value(field)).trimmed()
                                                    : QString();
    };
    row.code = text("Code");
    row.name = text("Name");
    row.city = text("City");
    row.other = text("Other");
    if (r.indexOf("Dt") >= 0) row.date = data::toDate(r.value("Dt"));
    if (r.indexOf("Amount") >= 0) row.amount = data::Money::fromVariant(r.value("Amount"));
    if (r.indexOf("Category") >= 0 && !r.isNull("Category"))
        row.category = int(data::toInt(r.value("Category")));
    if (r.indexOf("Tot_Qty") >= 0) row.totalChests = data::toInt(r.value("Tot_Qty"));
    if (r.indexOf("Pend_Qty") >= 0) row.pendingChests = data::toInt(r.value("Pend_Qty"));
    return row;
}

}  // namespace

// PRECEIPT and DDLETTER need only a non-zero number. Any code not named here takes the typed text
// as it is.
RangeLookup codeBoxLookup(const QString& code) {
    if (code == QLatin1String("GARDEN")) return RangeLookup::Gardens;
    if (code == QLatin1String("GRADE")) return RangeLookup::Grades;
    if (code == QLatin1String("GROUP")) return RangeLookup::Groups;
    if (code == QLatin1String("INVOICE")) return RangeLookup::SalesBills;
    if (oneOf(code, {"JVCH", "CRNT", "DBNT"})) return RangeLookup::JournalVouchers;
    if (oneOf(code, {"BPMT", "CPMT"})) return RangeLookup::BookPayments;
    if (code == QLatin1String("STDEMAGE")) return RangeLookup::StockDamages;
    if (code == QLatin1String("ACSALE")) return RangeLookup::AccountSales;
    if (oneOf(code, {"CONSIGN", "CONSIGNPEN", "ARRIVAL", "CTOS"})) return RangeLookup::Consignments;
    if (code == QLatin1String("PTOS")) return RangeLookup::Purchases;
    if (oneOf(code, {"PRECEIPT", "DDLETTER"})) return RangeLookup::NonZeroNumber;
    return RangeLookup::None;
}

RangeLookup itemBoxLookup(const QString& code) {
    // The item-wise shortage registers keep to the lots of the year.
    if (oneOf(code, {"IDAILY", "IMONTHLY", "IYEARLY"})) return RangeLookup::YearLots;
    if (oneOf(code,
              {"ITEM", "STKL", "STKS", "SALE", "SALERTN", "PURCHASE", "PURCHASERTN", "LOTTRACE"}))
        return RangeLookup::Lots;
    return RangeLookup::None;  // FFORM: form numbers are typed
}

// The kinds that findLookupCode checks by scanning their whole list.
bool listsVouchers(RangeLookup kind) {
    switch (kind) {
        case RangeLookup::SalesBills:
        case RangeLookup::JournalVouchers:
        case RangeLookup::BookPayments:
        case RangeLookup::StockDamages:
        case RangeLookup::AccountSales:
        case RangeLookup::Consignments:
        case RangeLookup::Purchases:
            return true;
        default:
            return false;
    }
}

// Gardens, Grades, Groups and the kinds without a list give an empty vector.
std::vector<LookupRow> lookupRows(data::Database& db, RangeLookup kind, const LookupScope& scope) {
    const bool listed =
        listsVouchers(kind) || kind == RangeLookup::Lots || kind == RangeLookup::YearLots;
    if (!listed) return {};
    const ListSql l = listSql(kind, scope);
    std::vector<LookupRow> out;
    for (const QSqlRecord& r : db.rows(l.select + " ORDER BY " + l.order, l.params))
        out.push_back(toRow(r));
    return out;
}

std::optional<LookupRow> findLookupCode(data::Database& db, RangeLookup kind,
                                        const LookupScope& scope, const QString& typed) {
    const QString text = typed.trimmed();
    LookupRow asTyped;
    asTyped.code = text;
    // None accepts any text, even an empty one, as the code.
    if (kind == RangeLookup::None) return asTyped;
    if (kind == RangeLookup::NonZeroNumber) {
        // toLongLong gives 0 for text that is not a number, so "abc", "0" and an empty box are
        // refused, while "12" is kept as typed.
        if (text.toLongLong() == 0) return std::nullopt;
        return asTyped;
    }
    if (text.isEmpty()) return std::nullopt;
    // Vouchers are checked by reading the whole list and returning the first row that matches, in
    // the list's order.
    if (listsVouchers(kind)) {
        bool typedNumber = false;
        const qint64 number = text.toLongLong(&typedNumber);
        for (LookupRow& row : lookupRows(db, kind, scope)) {
            bool rowNumber = false;
            const qint64 n = row.code.toLongLong(&rowNumber);
            // When both texts are numbers they compare as numbers ("1" finds "0001"); otherwise
            // they compare as text without regard to case, so "a12" finds "A12".
            if ((typedNumber && rowNumber) ? n == number
                                           : row.code.compare(text, Qt::CaseInsensitive) == 0)
                return std::move(row);
        }
        return std::nullopt;
    }
    ListSql l = listSql(kind, scope);
    // For caseless kinds the typed code is upper-cased to meet the UPPER() match expression.
    QVariant value = l.caseless ? QVariant(text.toUpper()) : QVariant(text);
    // A group code that is not a number finds nothing, and no query is run.
    if (kind == RangeLookup::Groups) {
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        if (!ok) return std::nullopt;
        value = number;
    }
    l.params << value;
    // The match follows the scope's conditions, and its value follows the scope's parameters. The
    // first row in order is returned.
    const auto rows = db.rows(l.select + " AND " + l.match + " = ? ORDER BY " + l.order, l.params);
    if (rows.empty()) return std::nullopt;
    return toRow(rows.front());
}

// 0, 1 and 2 have short texts of their own; every other number, negative ones included, gives
// OTHER.
QString lotCategoryText(int category) {
    switch (category) {
        case 0:
            return QStringLiteral("CON");
        case 1:
            return QStringLiteral("R.D");
        case 2:
            return QStringLiteral("O.G.S");
        default:
            return QStringLiteral("OTHER");
    }
}

}  // namespace quill::reports
