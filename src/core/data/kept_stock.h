#pragma once

// The kept closing stock: the chests and shortage kg of every lot in hand on an as-on date, as
// the stock valuation sums them from the item master's openings and every stock table, kept
// per company and as-on date so that the trial balance, balance sheet and stock statement do
// not sum every movement again on each run.
//
// Kept_Stock holds one row per kept valuation (Co_Code, As_On, Valid); Kept_Stock_Lot its lots
// (Code_It, Chests, Short_Kg, only those with chests in hand). Kept_Stock_Gen counts the stock
// changes of each company: its row is the lock a keeper takes before it sums, and the one a
// stock change takes (bumping the count) before it marks the kept valuations it touches as no
// longer valid. Triggers of the item master, every stock table and its voucher headers mark
// every kept valuation whose as-on date is on or after the changed row's date (every one when
// the row has no date); the rows of other years leave it alone. Rates, kg per chest and lot
// codes are read from the item master when the kept valuation is read, so they need no mark.
//
// The tables are a cache: never logged, left out of backups and emptied by a restore.

#include <QStringList>

#include "data/database.h"

namespace quill::data {

// The kept tables, in delete order.
const QStringList& keptStockTables();

// Version 15: the kept tables and their triggers.
void upgradeTo15(Database& db);

// Whether rows of `table` move stock (a stock table, the header of one, or the item master), so
// that writing them takes the company's row of Kept_Stock_Gen.
bool movesStock(const QString& table);

// PostgreSQL: takes the company's row of Kept_Stock_Gen until the transaction ends, as a stock
// change's triggers do; SQLite holds the whole file for one writer and needs nothing. A save of
// a voucher that moves stock takes it before its number series (lockSeries does), so every
// transaction takes the row before any series of a stock voucher: one that changed stock and
// then locks such a series never waits for a save that holds the series and waits for the row.
// The account sale (its consignment's records) and the item master's lots take it first too.
void lockKeptStock(Database& db, int Co_Code);

// Creates (again) the triggers that mark kept valuations stale; drops them.
void createKeptStockTriggers(Database& db);
void dropKeptStockTriggers(Database& db);

}  // namespace quill::data
