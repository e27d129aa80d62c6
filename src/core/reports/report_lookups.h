#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "data/database.h"
#include "data/money.h"

namespace quill::reports {

// What the report form looks a typed code up in when it is not found. Accounts are the form's
// own (the account lists); these are the other codes of its range boxes.
enum class RangeLookup {
    None,             // taken as typed (form numbers; codes with no list)
    Gardens,          // Gard_Code, the garden list
    Grades,           // Grad_Code, the grade list
    Groups,           // Gr_Code, the group list
    Lots,             // It_Code of the company's lots
    YearLots,         // It_Code of the company's lots bought or entered in the year
    SalesBills,       // Sales.Vch of the year
    JournalVouchers,  // Trnj_Data.Vch of the year
    BookPayments,     // Tran_Data.Vch of the year's payments of one bank or cash account
    StockDamages,     // Stok_Aduj.Vch of the year
    AccountSales,     // Con_Status.Ac_No of the year
    Consignments,     // Consignment.Vch of the year
    Purchases,        // Purchase.Vch of the year
    NonZeroNumber,    // no list: a number of 0 is refused
};

// The lookup of TxtFrom/TxtTo for a report code (None for accounts and typed boxes).
RangeLookup codeBoxLookup(const QString& reportCode);
// The lookup of Txt_ItemFrom/Txt_ItemTo for a report code (lots; None for form numbers).
RangeLookup itemBoxLookup(const QString& reportCode);
// The lookups that list vouchers (the find dialog), as against masters and lots.
bool listsVouchers(RangeLookup kind);

// Whose rows a lookup lists: the signed-in company and year, and for BookPayments the bank
// or cash account.
struct LookupScope {
    int Co_Code = 0;
    QString Co_Year;
    qint64 bookAccount = 0;
};

// One row of a lookup list. `code` is what goes back into the box.
struct LookupRow {
    QString code;
    QString name;  // masters: the name; vouchers: the party; lots: the garden
    QString city;
    QDate date;
    data::Money amount;
    QString other;      // consignments: the account-sale number; account sales: the consignment;
                        // lots: the grade
    int category = -1;  // lots: Item_Mast.Category
    qint64 totalChests = 0;
    qint64 pendingChests = 0;
};

// The rows of a voucher or lot list, in the order they are shown: vouchers by their number
// (Vch, then the serial), account sales by sale-account number, lots by code. Masters give
// none here (their lists are the garden, grade and group lookups).
std::vector<LookupRow> lookupRows(data::Database& db, RangeLookup kind, const LookupScope& scope);

// The row whose code is `typed` (trimmed, without regard to case), if any.
// NonZeroNumber finds any number but 0; None finds anything.
std::optional<LookupRow> findLookupCode(data::Database& db, RangeLookup kind,
                                        const LookupScope& scope, const QString& typed);

// The short name of a lot's category ("CON", "R.D", "O.G.S").
QString lotCategoryText(int category);

}  // namespace quill::reports
