#pragma once

#include <QByteArray>
#include <QSqlRecord>
#include <QString>
#include <vector>

#include "data/database.h"
#include "data/refusal.h"

namespace quill::reports {

// The Print of a bank or cash receipt voucher: the money receipts (PRECEIPT) of that one
// voucher, chosen by the voucher rather than by a range of receipt numbers.

inline const QString kNoReceiptInVoucher =
    QStringLiteral("There Is No Receipt To Print In This Voucher...");

struct ReceiptVoucher {
    int Co_Code = 0;
    QString Co_Year;
    QString book;            // Tran_Data.Type: "B" bank, "C" cash
    qint64 bookAccount = 0;  // Cb_Code: the voucher's bank or cash account
    qint64 Vch_No = 0;       // the voucher's internal number
};

// The voucher's receipt rows to be printed (Sign "C", Print "Y"), in the voucher's order, as
// documents::tranRowsSelect() reads them. A bank receipt's rows without a receipt number
// (Ref_No 0) are left out; a cash receipt's are not.
std::vector<QSqlRecord> voucherReceiptRows(data::Database& db, const ReceiptVoucher& voucher);

struct VoucherReceipts {
    data::Refusal refusal;  // no such company-year, or kNoReceiptInVoucher
    QByteArray text;        // the receipts' text, once
    int count = 0;          // receipts in the text

    bool ok() const { return !refusal.refused(); }
};

// The PRECEIPT text of the voucher's receipts, one copy, for the printer.
VoucherReceipts voucherReceipts(data::Database& db, const ReceiptVoucher& voucher);

}  // namespace quill::reports
