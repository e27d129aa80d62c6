#pragma once

// FrmBank: bank receipts and bank payments (the menu hands over the side as Vch_Sign: "C"
// receipt, "D" payment), a CashBankForm on the bank book. Rows carry a cheque number; a
// receipt row may carry a receipt letter, a payment row a demand draft.

#include "ui/vouchers/cash_bank_form.h"

namespace quill::ui {

class FrmBank : public CashBankForm {
    Q_OBJECT

  public:
    static inline const QString kReceiptCaption = QStringLiteral("Bank Receipt  ");
    static inline const QString kPaymentCaption = QStringLiteral("Bank Payment  ");

    // `sign`: vouchers::kReceipt or vouchers::kPayment.
    FrmBank(app::Session& session, const QString& sign, QWidget* parent = nullptr);

    static CashBankVariant variantFor(const QString& sign);
};

}  // namespace quill::ui
