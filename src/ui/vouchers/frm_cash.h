#pragma once

// FrmCash: cash receipts and cash payments (Vch_Sign "C" receipt, "D" payment), a
// CashBankForm on the cash book: no cheque and no draft; only receipts show the receipt box;
// Add keeps the cash account of the voucher shown before.

#include "ui/vouchers/cash_bank_form.h"

namespace quill::ui {

class FrmCash : public CashBankForm {
    Q_OBJECT

  public:
    static inline const QString kReceiptCaption = QStringLiteral("Cash Receipt");
    static inline const QString kPaymentCaption = QStringLiteral("Cash Payment");

    // `sign`: vouchers::kReceipt or vouchers::kPayment.
    FrmCash(app::Session& session, const QString& sign, QWidget* parent = nullptr);

    static CashBankVariant variantFor(const QString& sign);
};

}  // namespace quill::ui
