#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "data/database.h"

namespace quill::vouchers {

// Posts a file of purchases, sales bills, bank and cash vouchers and journal vouchers (format in
// docs/voucher-import.md) through the same saves as the windows, all in one transaction: either
// every voucher of the file is stored or none is.
struct ImportOutcome {
    bool ok = false;
    QString error;         // why the file was refused: "voucher 3 (purchase 0012): ..."
    int failedIndex = -1;  // 1-based index of the voucher that caused it; 0 for the file itself
    int purchases = 0;
    int sales = 0;
    int moneyVouchers = 0;  // bank, cash and journal vouchers
    QStringList report;     // one line per voucher stored, plus numbering notices
};

ImportOutcome importVouchers(data::Database& db, const QByteArray& json);

}  // namespace quill::vouchers
