/*
 * Registers the "FrmCash" window with the form registry and builds its CashBankVariant, the
 * description that CashBankForm works from: the cash book, captions, lengths, grid column roles
 * and columns. The registry's factory picks receipt or payment from the menu's mode text,
 * variantFor turns that sign into the variant, and the constructor hands it to CashBankForm.
 */
#include "ui/vouchers/frm_cash.h"

#include "ui/app/form_registry.h"

namespace quill::ui {

namespace {

// The menu's mode text is Vch_Sign followed by Vch_Book ("CC", "DC").
const bool registered = registerForm(
    QStringLiteral("FrmCash"),
    [](app::Session& session, const FormRequest& request, QWidget* parent) -> QWidget* {
        // Only a first character equal to kPayment gives a payment. Any other mode text gives a
        // receipt, including an empty one.
        const QString sign =
            request.mode.left(1) == vouchers::kPayment ? vouchers::kPayment : vouchers::kReceipt;
        return new FrmCash(session, sign, parent);
    });

}  // namespace

// Receipts get the "Tran" captions and the receipt box. Payments get the "Vch" captions and no
// box.
CashBankVariant FrmCash::variantFor(const QString& sign) {
    const bool receipt = sign == vouchers::kReceipt;
    CashBankVariant v;
    v.book = vouchers::kCashBook;
    v.sign = receipt ? vouchers::kReceipt : vouchers::kPayment;
    v.caption = receipt ? kReceiptCaption : kPaymentCaption;
    v.headerHelpMode = QStringLiteral("ACCOUNTCASH");
    v.letterBox = receipt;
    v.letterCaption = QStringLiteral("Receipt");
    v.draftPanel = false;
    v.keepsAccountOnAdd = true;

    MoneyLayout& l = v.layout;
    l.numberCaption = receipt ? QStringLiteral("Tran No") : QStringLiteral("Vch No");
    l.dateCaption = receipt ? QStringLiteral("Tran Date") : QStringLiteral("Vch Date");
    l.accountCaption = QStringLiteral("Cash Code");
    l.linesTitle = QStringLiteral("Cash");
    l.narration1Length = 49;
    l.narration2Length = 50;
    // The cheque role is -1, which fits a form that has no cheque column. Every other role is a
    // column index from 0 to 9.
    l.roles = {.account = 0,
               .name = 1,
               .cheque = -1,
               .amount = 2,
               .adjusted = 3,
               .serial = 4,
               .chosen = 5,
               .print = 6,
               .refNo = 7,
               .desc1 = 8,
               .desc2 = 9};
    // These named columns follow the account-line columns that accountLineColumns builds.
    l.columns = accountLineColumns({"Sr No", "Code_Ac", "Yes No", "Ref No", "Desc1", "Desc2"});
    return v;
}

FrmCash::FrmCash(app::Session& session, const QString& sign, QWidget* parent)
    : CashBankForm(session, variantFor(sign), parent) {
    (void)registered;
    setObjectName(QStringLiteral("FrmCash"));
}

}  // namespace quill::ui
