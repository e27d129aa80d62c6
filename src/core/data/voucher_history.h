#pragma once

// A voucher's whole history in the edit log: the rows of its header, its lines and the ledger
// rows it posted, under its number, whatever their date. The voucher books name the tables of
// each kind of voucher as the log holds them.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "data/edit_log.h"

namespace quill::data {

struct VoucherBook {
    QString name;  // "Purchase", "Bank Receipt", ...
    // Its tables, each with the key parts its rows must hold (several books share a table).
    std::vector<std::pair<QString, QStringList>> tables;
};

// Every book of vouchers, in the order of the Transaction menu.
const std::vector<VoucherBook>& voucherBooks();
// The book of that name (any case), or nullptr.
const VoucherBook* findVoucherBook(const QString& name);

// The filter of the voucher numbered `serial` (its Vch_No or Bill_No) of the book in the company
// and year: every change of its rows, any date, any user.
LogFilter voucherHistory(const VoucherBook& book, int Co_Code, const QString& Co_Year,
                         qint64 serial);

// The users who appear in the log, sorted.
QStringList logUsers(Database& db);

}  // namespace quill::data
