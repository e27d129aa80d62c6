#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

#include "app/login_info.h"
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
    int stockVouchers = 0;  // stock damage, sales returns and purchase returns
    QStringList report;     // one line per voucher stored, plus numbering notices
};

ImportOutcome importVouchers(data::Database& db, const QByteArray& json);

// The stock vouchers of a file ("stock_damage", "sales_return", "purchase_return"): one is
// saved through its window's save and reported in `report`; the refusal's text, or empty.
bool isStockVoucherKind(const QString& kind);
QString importStockVoucher(data::Database& db, const app::LoginInfo& login, const QJsonValue& v,
                           QStringList& report);

}  // namespace quill::vouchers
