#pragma once

// The stock balance of every lot (Stok_Bal): chests and shortage kg in and out, one row per lot,
// read by Pending_Item and every stock figure of one lot.
//
// The database keeps it itself: every table whose rows move a lot's chests carries triggers
// that add their rows to the lot's balance in the same statement, so a save, a delete, the item
// master, a company delete and rows written by any other tool keep it right within their own
// transaction. A lot entered in the item master (Flag 0) brings its opening chests and
// shortage in. A new kind of voucher that moves stock names its line table in stockTables() and
// creates the triggers in a schema upgrade (createStockTriggers).

#include <QString>
#include <QStringList>
#include <vector>

#include "data/database.h"

namespace quill::data {

// A table whose rows move the chests of lots: the lines of one kind of voucher.
struct StockTable {
    QString table;
    QString chests;   // chests column
    QString shortKg;  // shortage kg column
    int sign = 1;     // +1 brings chests in, -1 takes them out
    // When the movement happened: `date` is a column of `header` (joined on Co_Code, Co_Year
    // and `number`) or, with no header, of the line table itself.
    QString header;
    QString number;
    QString date;
};

// Purchases, consignments and sales returns in; sales, purchase returns, damage and the
// chests a Part A/c. carries forward out.
const std::vector<StockTable>& stockTables();

// The balance of every lot as the vouchers and the item master give it: Co_Code, Code_It,
// Chest_In, Chest_Out, Short_In, Short_Out. With `oneCompany` every part is narrowed by a
// "Co_Code = ?" (stockFromVouchersParams binds it).
QString stockFromVouchersSql(bool oneCompany);
QVariantList stockFromVouchersParams(int coCode);

// PostgreSQL: the AFTER INSERT, DELETE and UPDATE statement triggers of `table`, named
// `prefix` + Ins, Del and Upd, each running `function` over its transition tables (new_rows,
// old_rows).
QStringList statementTriggers(const QString& table, const QString& prefix, const QString& function);

// Creates (again) the triggers that keep Stok_Bal, for the item master and every stock table.
void createStockTriggers(Database& db);
// Removes them (used by tests that rebuild an older database).
void dropStockTriggers(Database& db);

}  // namespace quill::data
