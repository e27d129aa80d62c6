/*
 * Builds the printable receipt text of one bank or cash voucher. voucherReceipts first loads the
 * company-year, then voucherReceiptRows selects the voucher's credit rows marked for printing, in
 * serial order, and documents::receiptText turns them into text. A missing company or an empty row
 * list ends with a refusal and no text; otherwise count is the number of rows read.
 */
#include "reports/receipt_by_voucher.h"

#include "app/companies.h"
#include "reports/documents.h"
#include "reports/report_request.h"

namespace quill::reports {

std::vector<QSqlRecord> voucherReceiptRows(data::Database& db, const ReceiptVoucher& v) {
    QString sql = documents::tranRowsSelect() +
                  " WHERE t.Co_Code = ? AND t.Co_Year = ? AND t.Type = ? AND t.Cb_Code = ? AND "
                  "t.Vch_No = ? AND t.Sign = 'C' AND t.Print = 'Y'";
    // A bank receipt prints only the rows that were given a receipt number.
    if (v.book == QLatin1String("B")) sql += " AND t.Ref_No <> 0";
    sql += " ORDER BY t.Sr_No";
    // Values are bound in placeholder order: company, year, book, book account, voucher number.
    return db.rows(sql, {v.Co_Code, v.Co_Year, v.book, v.bookAccount, v.Vch_No});
}

VoucherReceipts voucherReceipts(data::Database& db, const ReceiptVoucher& v) {
    VoucherReceipts out;
    const auto company = app::loadCompany(db, v.Co_Code, v.Co_Year.trimmed());
    if (!company) {
        out.refusal = data::Refusal::invalid(report_texts::kChooseCompany);
        return out;
    }
    const auto rows = voucherReceiptRows(db, v);
    if (rows.empty()) {
        out.refusal = data::Refusal::of(data::Refusal::Kind::NotFound, kNoReceiptInVoucher);
        return out;
    }
    out.text = documents::receiptText(*company, rows, 1);
    out.count = int(rows.size());
    return out;
}

}  // namespace quill::reports
