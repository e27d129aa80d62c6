#pragma once

// Ledger reposting: throws away every posting of a company (all its years) and rebuilds the
// ledger from the voucher tables, in one transaction, so that it holds what the saves of those
// vouchers post (see docs/posting.md, "Reposting"). Each kind of posting is read from one
// source, a SELECT over the voucher tables named as below, and written by one
// INSERT ... SELECT; monthly total rows are grouped in the database.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "data/database.h"

namespace quill::ledger {

// The sources of the rebuild. Row sources yield the 16 columns of Ledr_Data (Type ... P_Code,
// Key); line sources yield Type, Co_Code, Co_Year, Vch_Date1, Code_Ac1, Amt1, Sign1, one line
// per voucher share of a monthly total row.
namespace source {
inline constexpr const char* L_Op_Bal = "L_Op_Bal";          // opening balances
inline constexpr const char* L_Csbk_1CC = "L_Csbk_1CC";      // cash receipts, party rows
inline constexpr const char* L_Csbk_1CB = "L_Csbk_1CB";      // bank receipts, party rows
inline constexpr const char* L_Csbk_1DC = "L_Csbk_1DC";      // cash payments, party rows
inline constexpr const char* L_Csbk_1DB = "L_Csbk_1DB";      // bank payments, party rows
inline constexpr const char* L_Csbk_2C = "L_Csbk_2C";        // payment lines ("CP")
inline constexpr const char* L_Csbk_2D = "L_Csbk_2D";        // receipt lines ("CR")
inline constexpr const char* L_Jv_1 = "L_Jv_1";              // journal rows, header side
inline constexpr const char* L_Jv_2 = "L_Jv_2";              // journal rows, row side
inline constexpr const char* L_Pur_Cr = "L_Pur_Cr";          // purchase suppliers
inline constexpr const char* L_Pur_Dr_Itm = "L_Pur_Dr_Itm";  // purchase lines ("PU")
inline constexpr const char* L_Sal_Dr = "L_Sal_Dr";          // sales buyers
inline constexpr const char* Led_SlChg = "Led_SlChg";        // sales charge lines ("SL"/"SD")
inline constexpr const char* L_Sal_Cr_Itm = "L_Sal_Cr_Itm";  // sales goods lines ("SL"/"SD")
inline constexpr const char* L_Bkr_Cr = "L_Bkr_Cr";          // sales brokers
inline constexpr const char* L_Srt_Cr = "L_Srt_Cr";          // sales-return parties
inline constexpr const char* L_Bkr_Dr = "L_Bkr_Dr";          // sales-return brokers
inline constexpr const char* Led_SrChg = "Led_SrChg";        // sales-return lines ("SR"/"RC")
inline constexpr const char* Led_Con = "Led_Con";  // consignment, account sale, consignors
inline constexpr const char* L_Con_Dr_Itm = "L_Con_Dr_Itm";  // consigned-lot sale lines ("CS")
inline constexpr const char* L_Prt_Dr = "L_Prt_Dr";          // purchase-return suppliers
inline constexpr const char* L_Prt_Cr_Itm = "L_Prt_Cr_Itm";  // purchase-return lines ("PR")
}  // namespace source

// The SELECT of a source for a dialect, with one "?" (the company) per part it unions.
struct SourceQuery {
    QString sql;
    int companyParameters = 1;
};
SourceQuery sourceQuery(const QString& name, data::Dialect dialect);

// The texts of the command.
namespace reposting_texts {
inline const QString kTitle = QStringLiteral("Ledger Reposting");
inline const QString kConfirm = QStringLiteral("Are You Sure To Rearange Genaral Ledger ?");
inline const QString kDone = QStringLiteral("Ledger Re-Posting Proccess Complited Successfully");
inline const QString kErrorTitle = QStringLiteral("ERROR : Ledger Reposting");
// "Problem found " + error + " in Ledger Reposting" + line break + "Reposting is canceled".
QString failure(const QString& error);
}  // namespace reposting_texts

// Told before each step: step (1 ... steps) and what it rebuilds ("Sales bills").
using RepostingProgress = std::function<void(int step, int steps, const QString& what)>;

struct RepostingOutcome {
    bool ok = false;
    QString error;    // the database's description of the failure; nothing was changed then
    qint64 rows = 0;  // the company's ledger rows after the rebuild
    // The company's lock date: only the ledger after it was rebuilt (null: the whole ledger).
    QDate lockedUpTo;
};

// "Ledger Rebuilt After The Lock Date dd-mm-yyyy; Postings Up To It Were Kept", or empty.
QString lockNote(const RepostingOutcome& outcome);

// What the steps rebuild, in their order.
QStringList repostingSteps();

// Rebuilds the ledger of company Co_Code, all its years, in one transaction: all or nothing.
RepostingOutcome repostLedger(data::Database& db, int Co_Code,
                              const RepostingProgress& progress = {});

}  // namespace quill::ledger
