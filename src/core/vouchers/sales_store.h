#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "data/table_columns.h"
#include "vouchers/sales_bill.h"
#include "vouchers/sales_totals.h"

namespace quill::vouchers {

enum class SalesMode { Add, Change };

// Next internal serial (Bill_No) and next shown bill number (Vch) of the company and year.
qint64 nextSalesBillNo(data::Database& db, int Co_Code, const QString& Co_Year);
QString nextSalesVch(data::Database& db, int Co_Code, const QString& Co_Year);

// The date a new bill starts with: today when it lies within the year, else the year's last day.
QDate defaultSalesBillDate(const app::LoginInfo& login, const QDate& today);

// The checks that need no database, in the order the bill is read: party, lines (lot,
// grade, invoice, Pkg, Kg, rate, net kg), the sales-tax % of a Consignment bill,
// percentages, bill number and date. The first fault, if any. A bill of a GST year needs no
// sales-tax %.
std::optional<data::Refusal> checkSalesBill(const SalesBill& bill, const app::LoginInfo& login,
                                            bool gstYear = false);

struct SalesSaveResult {
    std::optional<data::Refusal> error;
    qint64 proposedBill_No = 0;  // the serial the save started from
    QString proposedVch;
    SalesBill saved;  // as stored: serial, number, amounts, lines with lots only
    SalesTotals totals;
    // "Voucher No " + old + " is already Entered " + "\r" + "It's Replace By " + new, for a
    // serial and for a proposed bill number that another workstation took meanwhile.
    QStringList notices;

    bool ok() const { return !error.has_value(); }
};

// The header columns Sales and Sales_Return share (keyed by Co_Code, Co_Year, Bill_No).
std::vector<data::Column<SalesBill>> salesHeaderColumns();

// Writes a bill's header and lines as they stand (totals already applied), without checks
// or postings: for tools that fill large books quickly.
void writeSalesBillRows(data::Database& db, const SalesBill& bill, const SalesTotals& totals);

// Saves a bill in one transaction: header, lines, the party's debit, the broker's credit,
// the bill's parts in the monthly totals and the consignors' credits.
// Add: bill.Bill_No is the proposed serial (0: the next one); a serial taken meanwhile moves
// to the next free one. When bill.Vch is `proposedVch` (the number Add offered) and another
// bill took it meanwhile, it moves to the next free number as well; a number typed by the user
// that is taken is refused ("Duplicate Entry").
// Change: bill.Bill_No names the stored bill; inside the same transaction the stored bill is
// taken out of the ledger (its old month and accounts) before the new one is posted.
// Company and year come from `login`. Nothing is written when a check refuses; a database
// failure throws data::DbError with everything rolled back.
SalesSaveResult saveSalesBill(data::Database& db, const app::LoginInfo& login,
                              const SalesBill& bill, SalesMode mode,
                              const QString& proposedVch = QString());

// Deletes a bill, its postings, its parts of the monthly totals and its lines in one
// transaction. Refused ("You Can`t Delete This Record") when a consigned lot it sold belongs to
// a consignment already closed by an account sale; "Not On Proper Record" when there is no such
// bill.
std::optional<data::Refusal> deleteSalesBill(data::Database& db, const app::LoginInfo& login,
                                             qint64 Bill_No);

// The stored bill with its lines (lot codes, garden and grade names, invoice and kg filled in).
// The stored bill's header alone.
std::optional<SalesBill> loadSalesBillHeader(data::Database& db, int Co_Code,
                                             const QString& Co_Year, qint64 Bill_No);
std::optional<SalesBill> loadSalesBill(data::Database& db, int Co_Code, const QString& Co_Year,
                                       qint64 Bill_No);

// Change mode: each line's Pending becomes the lot's pending chests with the stored bill's
// own chests given back.
void setChangePending(data::Database& db, SalesBill& bill);

struct SalesListEntry {
    qint64 Bill_No = 0;
    QString Vch;
    QDate Bill_Date;
    qint64 Code_Ac = 0;
    QString Ac_Name;
    QString City;
    data::Money Tot_Amt;
};
// The bills of the year in browsing order (by shown number), with the find list's columns.
std::vector<SalesListEntry> listSalesBills(data::Database& db, int Co_Code, const QString& Co_Year);

// True when another bill of the year (not `exceptBill_No`) has the shown number.
bool salesVchTaken(data::Database& db, int Co_Code, const QString& Co_Year, const QString& Vch,
                   qint64 exceptBill_No = 0);

// True when the account exists and is a sales party (account type 2).
bool isSalesParty(data::Database& db, qint64 Code_Ac);

}  // namespace quill::vouchers
